/*
 * Exercises the activities tab of the student window, where each page holds one kind: individual
 * work (pg0103), qualification exam (pg0104), teaching internship (pg0151), publication (pg0179)
 * and recital (pg0180). A test calls abre() first, then tipo() to show a page, and then types,
 * picks and saves through the window's own actions. Results are read from messages, controls, the
 * tab's data set while a row is being typed, and the database once it is saved. Searches and
 * dialogs are answered by scripts queued on dialogos before the click that opens them.
 */
#include "alunos/formbanca.h"
#include "alunos/formpessoa.h"
#include "alunos/frameatividades.h"
#include "alunos/janelas.h"
#include "components/diplomalegal/formdiplomalegal.h"
#include "frame/atividadeensinosumula.h"
#include "frame/direitos.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/dbwidgets.h"
#include "tests/alunos/janelaaluno.h"
#include "tests/alunos/textos.h"
#include "tests/support/construtores.h"
#include "tests/support/digita.h"
#include "tests/support/fixedclock.h"
#include "tests/support/janelafixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

using alunos::TFormPessoa;

using alunostest::u8;

// Ana (501) studies in course 100 of unit 10, whose program starts in
// 2023/1; two classes are offered in 2025/1 (period 20251). Carla (503) is a
// teacher (a servant of group 60), Davi (504) a collaborator, Edu (505) a
// servant of another group.
class OutrasAtividadesTest : public alunostest::JanelaAlunoTest
{
protected:
    // The base has already stored the units, program 1, course 100 and student type 1. This adds
    // the people, periods, situations and classes that the activities refer to.
    void SetUp() override
    {
        JanelaAlunoTest::SetUp();
        exec(u8("INSERT INTO TIPORECITAL (CodTipoRecital, DenominacaoTipoRecital) "
                "VALUES (1, 'Solo')"));
        exec(u8("INSERT INTO TIPOMODALIDADEEXAMEQUALIFICA (CodModalidadeExameQualificacao, "
                "DenominaModalidadeExameQualifi) VALUES (1, 'Oral')"));
        exec(u8("INSERT INTO TIPOPERIODO (CodTipoPeriodo, SiglaPeriodo, OrdemPeriodo, "
                "DenominacaoTipoPeriodo) VALUES (1, 'S', 1, '1º Semestre'), "
                "(2, 'S', 2, '2º Semestre'), (3, 'T', 1, '1º Trimestre')"));
        // Two periods are there to be left out of the searches: 20222 comes before the program's
        // first one, and 20253 is a trimester while the program counts in semesters.
        exec(u8("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, AnoPeriodo, SiglaPeriodo, "
                "OrdemPeriodo, CodTipoPeriodo) VALUES (20222, 2022, 'S', 2, 2), "
                "(20231, 2023, 'S', 1, 1), (20251, 2025, 'S', 1, 1), (20252, 2025, 'S', 2, 2), "
                "(20253, 2025, 'T', 1, 3)"));
        // No WHERE is needed, as the base stores a single program. This period gives the searches
        // both their starting point and their kind, the semester.
        exec(u8("UPDATE PROGRAMAPG SET PeriodoLetivoPrograma = 20231"));
        // The tests rely on these codes: 6 is stored when no situation is chosen, 2 and 3 follow
        // from a grade, and 10 takes the grade away.
        for (const auto& [codigo, nome] : {std::pair{1, "Aprovado"},
                                           {2, "Aprovado com conceito"},
                                           {3, "Reprovado"},
                                           {6, "Matriculado"},
                                           {10, "Dispensado"}})
            db::exec(db,
                     u8("INSERT INTO TIPORELACAO (TipoRelacao, DenominacaoTipoRelacao) "
                        "VALUES (:C, :N)"),
                     {{QStringLiteral("C"), codigo}, {QStringLiteral("N"), u8(nome)}});
        for (const auto& [codigo, nome] : {std::pair{501, "ANA ALUNA"},
                                           {503, "CARLA DOCENTE"},
                                           {504, "DAVI COLABORADOR"},
                                           {505, "EDU TECNICO"}})
            db::exec(db,
                     u8("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, NomeConsulta) VALUES "
                        "(:C, :N, :N)"),
                     {{QStringLiteral("C"), codigo}, {QStringLiteral("N"), u8(nome)}});
        // Carla and Edu are both servants and differ in the group given below, 60 and 70, so the
        // advisor search can tell them apart only by the group.
        exec(u8("INSERT INTO ADMINI.SERVIDOR (MatriculaServidor, CodPessoa) VALUES "
                "(7001, 503), (7002, 505)"));
        exec(u8("INSERT INTO ADMINI.DADOFUNCIONAL (MatriculaServidor, NrVinculo, CodGrupo) "
                "VALUES (7001, 1, 60), (7002, 1, 70)"));
        // Davi has no servant row; he can reach the advisor search only through this one, which
        // has no end date.
        exec(u8("INSERT INTO COLABORADOR (CodPessoa, NrSeq, DataInicio, CodOrgao) VALUES "
                "(504, 1, '2020-01-01', 10)"));
        // The credits differ, 4 and 2, so the value copied to an internship shows which activity
        // it came from.
        exec(u8("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, NomeAtividadeEnsino, "
                "SiglaAtividadeEnsino, NrCreditosVigente) VALUES (900, 'Harmonia', 'MUS900', 4), "
                "(901, 'Contraponto', 'MUS901', 2)"));
        // Both classes belong to 2025/1. No class is stored for 2025/2, though that period can be
        // chosen.
        exec(u8("INSERT INTO HISTORICOTURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                "PeriodoLetivoValidade) VALUES (900, 'A', 1, 20251), (901, 'U', 1, 20251)"));
        exec(u8("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, DataIngresso, "
                "CodTipoAluno) VALUES (501, 1, 100, '2023-03-01', 1)"));
        exec(u8("INSERT INTO ALUNO (CodPessoa) VALUES (501)"));
    }

    // Opens Ana's window. It hides the base's abre, which takes a code and a name, and it has to
    // run before any helper that uses janela().
    void abre()
    {
        dialogos->addScript([](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("EditAcha"))->setText(u8("ANA"));
            d.findChild<QPushButton*>(QStringLiteral("btLocaliza"))->click();
            escolheNaPesquisa(d, QStringLiteral("CodPessoa"), 501);
        });
        aciona("ActionPessoa");
        voltaDoDialogo();
        ASSERT_NE(janela(), nullptr);
    }

    // Shows the activities tab and then the page with the given object name. The page shown
    // decides which kind the actions work on.
    void tipo(const char* pagina)
    {
        janela()->PageControlAluno()->setCurrentIndex(TFormPessoa::AbaAtividades);
        controle<QTabWidget>("PageControlAtividade")->setCurrentWidget(controle<QWidget>(pagina));
        settle();
    }

    static void digita(QWidget* campo, const QString& texto)
    {
        testsupport::foca(campo);
        // Without a mask the old text is selected, so typing replaces it; with one, the cursor
        // goes to the start and the keys fill the mask from there. Unlike the base's digita, an
        // empty text types nothing and clears nothing.
        if (auto* e = qobject_cast<QLineEdit*>(campo)) {
            if (e->inputMask().isEmpty())
                e->selectAll();
            else
                e->home(false);
        }
        QTest::keyClicks(campo, texto);
    }

    // A pick button's search, answered with the row whose field holds the value.
    void escolhe(const char* botao, const char* campo, const QVariant& valor)
    {
        // The field and the value are captured by copy, so the script does not depend on this
        // function's arguments.
        dialogos->addScript([campo, valor](QDialog& d) {
            escolheNaPesquisa(d, QString::fromLatin1(campo), valor);
        });
        controle<QToolButton>(botao)->click();
        voltaDoDialogo();
    }

    // A drop-down's item chosen as a click would.
    void opcao(const char* combo, const QString& texto)
    {
        auto* c = controle<QComboBox>(combo);
        // findText gives -1 for an unknown text, and the assertion then leaves the combo
        // untouched.
        const int i = c->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        // The index is set first so that whatever listens to activated already finds the new item.
        // Setting it in code does not send that signal, hence the emit.
        c->setCurrentIndex(i);
        emit c->activated(i);
        settle();
    }

    // A whole internship typed through its pickers, for the enrolment period.
    void novoEstagio(int periodoMatricula)
    {
        // The class period is picked before the activity, whose button refuses to search without
        // it. The row is left unsaved so that the caller can check it or change it first.
        aciona("ActionNovo");
        escolhe("BotaoPeriodoMatricula", "CodPeriodoLetivo", periodoMatricula);
        escolhe("BotaoOrientadorEstagio", "CodPessoa", 503);
        escolhe("BotaoPeriodoAtividade", "CodPeriodoLetivo", 20251);
        escolhe("BotaoAtividadeEnsino", "CodAtividadeEnsino", 900);
    }

    // A column name cannot be bound as a parameter, so it is put into the statement's text; the
    // activity number is bound. By default it reads the student's first activity.
    QVariant estagio(const char* coluna, int atividade = 1)
    {
        return db::selectValue(db,
                               QStringLiteral("SELECT %1 FROM ESTAGIODOCENCIA WHERE CodPessoa = "
                                              "501 AND NrSeqAcompanhaAtividade = :A")
                                   .arg(QLatin1String(coluna)),
                               {{QStringLiteral("A"), atividade}});
    }

    // The tab's own data set, which shows a row still being typed, while estagio() sees only what
    // was saved.
    db::DataSet& estagios() const { return janela()->Atividades()->QueryEstagio; }

    // These two hide the base's members of the same names and are constructed after them. Scripts
    // queued in this class go to this dialogos, while the base's abre queues on its own.
    util::ScopedSeam<db::Clock, testsupport::FixedClock> relogio{
        QDateTime(QDate(2026, 6, 15), QTime(10, 0))};
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
};

// Picked through its searches and saved without a situation, an internship is
// stored as situation 6 with the class's credits; a second one alike is
// refused, the same class in another enrolment period is accepted.
TEST_F(OutrasAtividadesTest, InternshipPickedSavedAndItsDuplicateRefused)
{
    abre();
    tipo("pg0151");
    novoEstagio(20251);
    EXPECT_EQ(controle("EditPeriodoMatricula")->text(), QStringLiteral("2025/1"));
    EXPECT_EQ(controle("EditOrientadorEstagio")->text(), u8("CARLA DOCENTE"));
    EXPECT_EQ(controle("EditAtividadeEnsino")->text(), u8("Harmonia"));
    // The class was not picked: it came with activity 900, whose only class is A.
    EXPECT_EQ(controle("EditTurmaEstagio")->text(), QStringLiteral("A"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(estagio("TipoRelacao").toInt(), 6);
    EXPECT_TRUE(estagio("Conceito").isNull());
    // The cast gives toInt a whole number whatever decimals the column keeps. The 4 is the credit
    // value of activity 900.
    EXPECT_EQ(estagio("CAST(NrCreditos AS INTEGER)").toInt(), 4);
    EXPECT_EQ(estagio("CodPessoaOrientador").toInt(), 503);
    EXPECT_EQ(estagio("PeriodoLetivoValidadeTurma").toInt(), 20251);
    EXPECT_EQ(estagio("UsuarioUltimaAtu").toInt(), 501);
    // The list names the internship by its periods, activity and class.
    auto* grade = controle<ui::DBGrid>("DBGridEstagio");
    QStringList colunas;
    // Goes through the header in visual order and skips hidden columns, so the list holds what a
    // user reads from left to right, each title with the first row's value.
    for (int v = 0; v < grade->horizontalHeader()->count(); ++v) {
        const int c = grade->horizontalHeader()->logicalIndex(v);
        if (!grade->isColumnHidden(c))
            colunas << grade->model()->headerData(c, Qt::Horizontal).toString() + u8("=") +
                           grade->model()->index(0, c).data().toString();
    }
    EXPECT_EQ(colunas, (QStringList{u8("Periodo Matricula=2025/1"), u8("Periodo Atividade=2025/1"),
                                    u8("Nome Atividade de Ensino=Harmonia"), u8("Turma=A")}));

    // The same four picks as before. The refusal comes at the save and leaves the row in
    // insertion, so below only the enrolment period has to be picked again.
    novoEstagio(20251);
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Estágio já existente!")});
    EXPECT_EQ(janela()->Estado(), frame::EstadoForm::Inclusao);
    escolhe("BotaoPeriodoMatricula", "CodPeriodoLetivo", 20252);
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ESTAGIODOCENCIA")), 2);

    // Edited and saved again, an internship is not its own duplicate.
    aciona("ActionAlterar");
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    // Back in navigation, the save is known to have gone through and not merely to have stayed
    // silent.
    EXPECT_EQ(janela()->Estado(), frame::EstadoForm::Navegando);
}

// The searches offer what the internship may take: teachers of group 60 and
// collaborators; enrolment periods of the program's kind from its first one;
// semesters from its first year.
TEST_F(OutrasAtividadesTest, InternshipSearchesListTheirCandidates)
{
    abre();
    tipo("pg0151");
    aciona("ActionNovo");
    // The lists are compared in the order shown, so the periods must come newest first. Edu (505)
    // is missing for his group, 20222 for being too early and 20253 for being a trimester.
    const struct
    {
        const char* botao;
        const char* campo;
        QList<int> listados;
    } casos[] = {{"BotaoOrientadorEstagio", "CodPessoa", {503, 504}},
                 {"BotaoPeriodoMatricula", "CodPeriodoLetivo", {20252, 20251, 20231}},
                 {"BotaoPeriodoAtividade", "CodPeriodoLetivo", {20252, 20251, 20231}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.botao);
        QList<int> listados;
        // The script refers to the loop's variables, so each dialog has to finish within its own
        // turn.
        dialogos->addScript([&](QDialog& d) {
            db::DataSet& linhas =
                *d.findChild<ui::DBGrid*>(QStringLiteral("Grid"))->dataSource()->dataSet();
            for (linhas.first(); !linhas.eof(); linhas.next())
                listados << int(linhas.field(QString::fromLatin1(c.campo)).asInteger());
            // Closed without a choice, so the next search starts from the same empty row.
            d.reject();
        });
        controle<QToolButton>(c.botao)->click();
        voltaDoDialogo();
        EXPECT_EQ(listados, c.listados);
    }
    aciona("ActionCancelar");
}

// Follows one row through the rules that tie situation and grade: a grade sets the situation, a
// situation that contradicts the grade is refused, exemption removes the grade, and a new class
// period clears what depended on the class. The row is never saved.
TEST_F(OutrasAtividadesTest, InternshipSituationAndGradeFollowEachOther)
{
    abre();
    tipo("pg0151");
    aciona("ActionNovo");
    // Without a class nothing is chosen.
    escolhe("BotaoPeriodoMatricula", "CodPeriodoLetivo", 20251);
    // Only the enrolment period is set, so the click must give the message without opening a
    // search; no script is queued for it.
    controle<QToolButton>("BotaoAtividadeEnsino")->click();
    EXPECT_EQ(novasMensagens(), QStringList{u8("Selecione um período letivo para a atividade!")});
    opcao("ComboSituacao", u8("Reprovado"));
    EXPECT_EQ(novasMensagens(), QStringList{u8("Selecione um atividade!")});
    // The refused choice must not reach the row, whatever the combo shows.
    EXPECT_TRUE(estagios().field(QStringLiteral("TipoRelacao")).isNull());
    escolhe("BotaoOrientadorEstagio", "CodPessoa", 504);
    escolhe("BotaoPeriodoAtividade", "CodPeriodoLetivo", 20251);
    escolhe("BotaoAtividadeEnsino", "CodAtividadeEnsino", 901);

    db::DataSet& q = estagios();
    // Grade B alone moves the situation to 2, "Aprovado com conceito".
    opcao("ComboConceitoEstagio", QStringLiteral("B"));
    EXPECT_EQ(q.field(QStringLiteral("TipoRelacao")).asInteger(), 2);
    // Failing contradicts grade B: the choice is refused and the row keeps situation 2.
    opcao("ComboSituacao", u8("Reprovado"));
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("   Conceito não corresponde à situação selecionada!")});
    EXPECT_EQ(q.field(QStringLiteral("TipoRelacao")).asInteger(), 2);
    // The other way round, the grade wins: FF moves the situation from 2 to 3 without a message.
    opcao("ComboConceitoEstagio", QStringLiteral("FF"));
    EXPECT_EQ(q.field(QStringLiteral("TipoRelacao")).asInteger(), 3);
    opcao("ComboSituacao", u8("Dispensado"));
    // Either a null or an empty text counts as no grade here.
    EXPECT_TRUE(q.field(QStringLiteral("Conceito")).isNull() ||
                q.field(QStringLiteral("Conceito")).asString().isEmpty());
    EXPECT_FALSE(controle<QComboBox>("ComboConceitoEstagio")->isEnabled());
    // Another class period takes the class, situation and grade away.
    escolhe("BotaoPeriodoAtividade", "CodPeriodoLetivo", 20252);
    // The class belonged to 2025/1, so it cannot stay once the period is 2025/2; the situation
    // goes with it.
    EXPECT_TRUE(q.field(QStringLiteral("CodAtividadeEnsino")).isNull());
    EXPECT_TRUE(q.field(QStringLiteral("TipoRelacao")).isNull());
    EXPECT_EQ(controle("EditTurmaEstagio")->text(), QString());
    // The save confirms that the activity is gone from the row itself, while the enrolment period
    // and the advisor picked earlier raise no complaint.
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("Campo 'Atividade Ensino' deve ser preenchido! Verifique.")});
    aciona("ActionCancelar");
}

// Each kind's checks, first failing one shown, the save refused and the row
// still being typed.
TEST_F(OutrasAtividadesTest, EachKindRefusesItsFirstMissingField)
{
    abre();
    // Each case fills the fields up to the one expected to fail, so the cases of a page show the
    // order of its checks: for pg0180 title, then date, then type. The messages are compared
    // character by character.
    const struct
    {
        const char* pagina;
        std::vector<std::pair<const char*, const char*>> digitados;
        const char* mensagem;
    } casos[] = {{"pg0103", {}, "Campo 'Título' deve ser preenchido! Verifique."},
                 {"pg0103",
                  {{"EditTituloTrabalho", "Ensaio"}},
                  "Campo 'Início' deve ser preenchido! Verifique."},
                 {"pg0104",
                  {{"EditTituloExame", "Exame"}, {"EditDataExame", "01/04/2026"}},
                  "Campo 'Modalidade' deve ser preenchido! Verifique."},
                 {"pg0151", {}, "Campo 'Período Matrícula' deve ser preenchido! Verifique."},
                 {"pg0179",
                  {{"EditTituloPublicacao", "Artigo"}, {"EditDataPublicacao", "01/04/2026"}},
                  "Campo 'Local' deve ser preenchido! Verifique."},
                 {"pg0180", {}, "'Campo 'Título' deve ser preenchido! Verifique."},
                 {"pg0180",
                  {{"EditTituloRecital", "Sonatas"}},
                  "Campo 'Data' deve ser preenchido! Verifique."},
                 {"pg0180",
                  {{"EditTituloRecital", "Sonatas"}, {"EditDataRecital", "20/05/2026"}},
                  "Campo 'Tipo Recital' deve ser preenchido! Verifique."}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        tipo(c.pagina);
        // Throws away whatever changing pages may have shown, so that only the save's message is
        // compared.
        novasMensagens();
        aciona("ActionNovo");
        for (const auto& [campo, texto] : c.digitados)
            digita(controle(campo), u8(texto));
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList{u8(c.mensagem)});
        EXPECT_EQ(janela()->Estado(), frame::EstadoForm::Inclusao);
        // The refused row is still open; cancelling it lets the next case start with a new one.
        aciona("ActionCancelar");
    }
    // None of the refused saves may leave a row behind in the table common to all kinds.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ACOMPANHAATIVIDADEENSINOPG")), 0);
}

// What each kind keeps besides the common row, typed on its tab; a new line
// starts on its title.
TEST_F(OutrasAtividadesTest, EachKindStoresItsOwnFields)
{
    abre();
    tipo("pg0103");
    // A control has the focus only while its window is the active one, so the focus check below
    // has to wait for the activation.
    principal->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
    aciona("ActionNovo");
    EXPECT_TRUE(controle("EditTituloTrabalho")->hasFocus());
    digita(controle("EditTituloTrabalho"), u8("Ensaio"));
    digita(controle("EditInicioTrabalho"), QStringLiteral("01/04/2026"));
    opcao("ComboConceitoTrabalho", QStringLiteral("B"));
    digita(controle("EditCreditoTrabalho"), QStringLiteral("3"));
    aciona("ActionSalvar");
    tipo("pg0104");
    aciona("ActionNovo");
    digita(controle("EditTituloExame"), u8("Exame oral"));
    digita(controle("EditDataExame"), QStringLiteral("02/04/2026"));
    opcao("ComboModalidade", u8("Oral"));
    // Only the approval is ticked. The exemption from the defence stays untouched and is expected
    // to be NULL below.
    controle<QAbstractButton>("CheckAprovadoExame")->click();
    aciona("ActionSalvar");
    tipo("pg0180");
    aciona("ActionNovo");
    digita(controle("EditTituloRecital"), u8("Sonatas"));
    digita(controle("EditDataRecital"), QStringLiteral("20/05/2026"));
    opcao("ComboTipoRecital", u8("Solo"));
    controle<ui::DBRadioGroup>("RadioAprovadoRecital")->button(0)->click();
    aciona("ActionSalvar");
    // One reading for all three saves: none of them may have complained.
    EXPECT_EQ(novasMensagens(), QStringList());
    // The inner cast drops decimals and the outer one makes text, so 3 reads as "3". A missing
    // grade or credit would make the whole expression NULL and the comparison fail.
    EXPECT_EQ(db::selectValue(db, u8("SELECT Conceito || '/' || CAST(CAST(Credito AS INTEGER) AS "
                                     "VARCHAR(4)) FROM TRABALHOINDIVIDUALPG"))
                  .toString(),
              QStringLiteral("B/3"));
    // COALESCE turns the untouched indicator into "-"; without it one NULL would blank the whole
    // text. "1S-" is modality 1, favourable, no exemption recorded.
    EXPECT_EQ(db::selectValue(db, u8("SELECT CAST(CodModalidadeExameQualificacao AS VARCHAR(4)) "
                                     "|| ParecerFavoravel || COALESCE(IndicadorDispensaDefesa, "
                                     "'-') FROM EXAMEQUALIFICACAOPG"))
                  .toString(),
              QStringLiteral("1S-"));
    // Activities are numbered across kinds: the work is 1, the exam 2 and the recital 3, while the
    // recital's own sequence is 1. Hence "3/1S", the S for approved.
    EXPECT_EQ(db::selectValue(db, u8("SELECT CAST(NrSeqAcompanhaAtividade AS VARCHAR(4)) || '/' "
                                     "|| CAST(NrSeqRecital AS VARCHAR(4)) || IndicadorAprovado "
                                     "FROM RECITAL"))
                  .toString(),
              QStringLiteral("3/1S"));
}

// The exam's two memos open the long text on their own field, editable while
// the exam is, each in a window of its own: the window on the first keeps
// what was typed there while the second opens, and each gives its text to
// its own memo when it closes.
TEST_F(OutrasAtividadesTest, ExamMemosOpenTheLongTextOnTheirField)
{
    abre();
    tipo("pg0104");
    aciona("ActionNovo");
    const struct
    {
        const char* memo;
        const char* titulo;
        const char* digitado;
    } memos[] = {{"MemoObservacao", "Observação", "Ver anexo"},
                 {"MemoRecomendacao", "Recomendação", "Refazer"}};
    QList<frame::TFAtividadeEnsinoSumula*> textos;
    for (const auto& m : memos) {
        SCOPED_TRACE(m.memo);
        // The window opened for the first memo is now the active one, so the student window is
        // brought back before the second double click.
        principal->mdiArea()->setActiveSubWindow(
            qobject_cast<QMdiSubWindow*>(janela()->parentWidget()));
        // A text edit receives mouse events on its viewport, so the double click is sent there.
        QTest::mouseDClick(controle<QPlainTextEdit>(m.memo)->viewport(), Qt::LeftButton);
        settle();
        // The window just opened is taken to be the active one; the cast gives null if another
        // kind of window is in front, and the test then stops.
        auto* texto = qobject_cast<frame::TFAtividadeEnsinoSumula*>(
            principal->mdiArea()->activeSubWindow()->widget());
        ASSERT_NE(texto, nullptr);
        EXPECT_EQ(texto->windowTitle(), u8("Atividade de Ensino -  ") + u8(m.titulo));
        EXPECT_EQ(texto->Modo(), frame::TFAtividadeEnsinoSumula::Editavel);
        QTest::keyClicks(texto->findChild<QPlainTextEdit*>(QStringLiteral("edCampo")),
                         u8(m.digitado));
        textos.append(texto);
    }
    // Closed in the order they were opened, with the second still open when the first hands over
    // its text. A text that went to the wrong memo would show in this comparison.
    for (int i = 0; i < textos.size(); ++i) {
        textos[i]->findChild<QPushButton*>(QStringLiteral("BotaoFechar"))->click();
        settle();
        EXPECT_EQ(controle<QPlainTextEdit>(memos[i].memo)->toPlainText(), u8(memos[i].digitado));
    }
    // The student window is made active again so that the cancel acts on it.
    principal->mdiArea()->setActiveSubWindow(
        qobject_cast<QMdiSubWindow*>(janela()->parentWidget()));
    aciona("ActionCancelar");
}

// The grade decides the approval and locks it; with no grade it is chosen by hand.
TEST_F(OutrasAtividadesTest, PublicationGradeSetsAndLocksItsApproval)
{
    abre();
    tipo("pg0179");
    aciona("ActionNovo");
    digita(controle("EditTituloPublicacao"), u8("Artigo"));
    digita(controle("EditDataPublicacao"), QStringLiteral("10/05/2025"));
    digita(controle("EditLocalPublicacao"), u8("Revista"));
    auto* aprovado = controle<ui::DBRadioGroup>("RadioAprovadoPublicacao");
    EXPECT_FALSE(aprovado->isReadOnly());
    // C gives approval and D takes it away, so the value is seen to follow the grade both ways.
    opcao("ComboConceitoPublicacao", QStringLiteral("C"));
    EXPECT_EQ(aprovado->value(), QStringLiteral("S"));
    opcao("ComboConceitoPublicacao", QStringLiteral("D"));
    EXPECT_EQ(aprovado->value(), QStringLiteral("N"));
    EXPECT_TRUE(aprovado->isReadOnly());
    // Button 0 stands for approval; on a locked group the click must leave the N that grade D
    // gave.
    aprovado->button(0)->click();
    EXPECT_EQ(aprovado->value(), QStringLiteral("N"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    // "ND" is approval N followed by grade D.
    EXPECT_EQ(
        db::selectValue(db, u8("SELECT IndicadorAprovado || Conceito FROM PUBLICACAO")).toString(),
        QStringLiteral("ND"));
    // Editing a graded publication keeps the approval locked.
    aciona("ActionAlterar");
    // The lock has to be worked out again from the stored grade, since no grade is chosen in this
    // edit.
    EXPECT_TRUE(aprovado->isReadOnly());
    aciona("ActionCancelar");
}

// The publication's instrument is written by its dialog and named by the row,
// which its save stores; a dialog not confirmed changes nothing.
TEST_F(OutrasAtividadesTest, PublicationTakesTheInstrumentConfirmedInItsDialog)
{
    // Stored before the window opens. The script below fills four fields of the instrument and
    // none of them is the type.
    exec(u8("INSERT INTO ADMINI.TIPODIPLOMALEGAL (TipoDiplomaLegal, DenominacaoTipoDiplomaLegal) "
            "VALUES (16, 'Ata de Comissão')"));
    abre();
    tipo("pg0179");
    // Outside an insertion or edit the instrument cannot be changed.
    EXPECT_FALSE(controle<QToolButton>("BotaoDiplomaLegal")->isEnabled());
    aciona("ActionNovo");
    digita(controle("EditTituloPublicacao"), u8("Artigo"));
    digita(controle("EditDataPublicacao"), QStringLiteral("10/05/2025"));
    digita(controle("EditLocalPublicacao"), u8("Revista"));
    dialogos->addScript([](QDialog& d) { d.reject(); });
    controle<QToolButton>("BotaoDiplomaLegal")->click();
    voltaDoDialogo();
    EXPECT_EQ(controle("EditDiplomaLegal")->text(), QString());
    dialogos->addScript([](QDialog& d) {
        // The cast is not checked at run time; it relies on this button opening that dialog. The
        // values go straight into the dialog's data set and not through its controls.
        auto& dialogo = static_cast<diplomalegal::TFCompDiplomaLegal&>(d);
        d.findChild<QAbstractButton*>(QStringLiteral("BBNovo"))->click();
        db::DataSet& m = dialogo.MDDipLegal;
        m.field(QStringLiteral("DataEmissao")).setValue(QDate(2025, 3, 2));
        m.field(QStringLiteral("IdentificacaoDocumento")).setValue(u8("Ata 7"));
        m.field(QStringLiteral("OrgaoEmissor")).setValue(1);
        m.field(QStringLiteral("AssuntoDiplomaLegal")).setValue(u8("Publicação"));
        d.findChild<QAbstractButton*>(QStringLiteral("BBOk"))->click();
    });
    controle<QToolButton>("BotaoDiplomaLegal")->click();
    voltaDoDialogo();
    // The instrument is already in its table before the publication is saved: confirming the
    // dialog writes it, and the row holds only its key.
    const QString chave =
        db::selectValue(db, u8("SELECT DiplomaLegal FROM ADMINI.DIPLOMALEGAL WHERE "
                               "IdentificacaoDocumento = 'Ata 7'"))
            .toString();
    // If nothing was stored, the failure prints the messages shown so far.
    ASSERT_FALSE(chave.isEmpty()) << mensagens().join(u8("|")).toStdString();
    EXPECT_EQ(controle("EditDiplomaLegal")->text(), chave);
    aciona("ActionSalvar");
    EXPECT_EQ(db::selectValue(db, u8("SELECT DiplomaLegal FROM PUBLICACAO")).toString(), chave);
}

// "Banca" opens the committee of the current activity, says so when there
// is none, and is offered only to who may save the kind.
TEST_F(OutrasAtividadesTest, BancaOpensTheCommitteeOrSaysThereIsNone)
{
    abre();
    // Opening the student already ran one dialog, so the count is compared with this starting
    // value and not with zero.
    const qsizetype dialogosAntes = dialogos->ran().size();
    const struct
    {
        const char* pagina;
        const char* botao;
        const char* mensagem;
    } casos[] = {{"pg0103", "BotaoBancaTrabalho", "Não há trabalho individual para o aluno!"},
                 {"pg0104", "BotaoBancaExame", "Não há exame qualificação para o aluno!"},
                 {"pg0180", "BotaoBancaRecital", "Não há recital para o aluno!"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pagina);
        tipo(c.pagina);
        novasMensagens();
        auto* banca = controle<QPushButton>(c.botao);
        // With no activity the button is still enabled, because the user has the right; the click
        // itself finds that there is nothing to open.
        ASSERT_TRUE(banca->isEnabled());
        banca->click();
        EXPECT_EQ(novasMensagens(), QStringList{u8(c.mensagem)});
    }
    EXPECT_EQ(dialogos->ran().size(), dialogosAntes);

    tipo("pg0103");
    aciona("ActionNovo");
    digita(controle("EditTituloTrabalho"), u8("Ensaio"));
    digita(controle("EditInicioTrabalho"), QStringLiteral("01/04/2026"));
    // While the activity is still being typed its committee is not offered; after the save the
    // button works.
    EXPECT_FALSE(controle<QPushButton>("BotaoBancaTrabalho")->isEnabled());
    aciona("ActionSalvar");
    QString aberta;
    // The name is noted from inside the dialog, so an empty value below means that none was
    // opened.
    dialogos->addScript([&aberta](QDialog& d) {
        aberta = d.objectName();
        d.reject();
    });
    controle<QPushButton>("BotaoBancaTrabalho")->click();
    EXPECT_EQ(aberta, QStringLiteral("FormBanca"));
    EXPECT_EQ(novasMensagens(), QStringList());
}

// The committee confirmed, the session lost at the first reading of the
// activities once it is committed (PostgreSQL): told as stored, once, the
// activity read again where the connection is back and the committee
// opened again on what was stored.
TEST_F(OutrasAtividadesTest, ACommitteeStoredWhoseActivityCannotBeReadIsToldAsStored)
{
    if (testsupport::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "a SQLite connection has no server session to lose";
    abre();
    tipo("pg0103");
    aciona("ActionNovo");
    digita(controle("EditTituloTrabalho"), u8("Ensaio"));
    digita(controle("EditInicioTrabalho"), QStringLiteral("01/04/2026"));
    aciona("ActionSalvar");
    // Both cuts are prepared after the activity is saved, so they cannot strike its own save.
    cortaAposGravar(u8("ACOMPANHAATIVIDADEENSINOPG"));
    cortaQuando(u8("SELECT COUNT(*) > 0 FROM BANCACURSOPG"));
    novasMensagens();
    dialogos->addScript(
        [](QDialog& d) { d.findChild<QPushButton*>(QStringLiteral("BotaoConfirma"))->click(); });
    controle<QPushButton>("BotaoBancaTrabalho")->click();
    // The whole list is compared: one message only, and it says that the data was stored.
    EXPECT_EQ(novasMensagens(), QStringList{salvosSemSessao()});
    // Counts the committee on the database itself: one row, neither lost with the session nor
    // written twice.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM BANCACURSOPG")), 1);
    EXPECT_EQ(janela()->Estado(), frame::EstadoForm::Navegando);
    // The next act: the committee opens again, as stored.
    int bancas = -1;
    // The count starts at -1, so a dialog that never opens is told apart from one that opens
    // without a committee.
    dialogos->addScript([&bancas](QDialog& d) {
        bancas = static_cast<alunos::TFormBanca&>(d).QueryBanca.recordCount();
        d.reject();
    });
    controle<QPushButton>("BotaoBancaTrabalho")->click();
    EXPECT_EQ(bancas, 1);
    EXPECT_EQ(novasMensagens(), QStringList());
    // Opening the committee again and closing it must not add a second one.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM BANCACURSOPG")), 1);
}

// Runs the same opening twice with rights that differ in one flag, the second one of pg0103, and
// expects the button's state to equal that flag.
TEST_F(OutrasAtividadesTest, BancaNeedsTheSaveRightOfTheKind)
{
    for (const bool grava : {false, true}) {
        SCOPED_TRACE(grava ? "may save" : "may not save");
        QList<frame::Permissao> direitos;
        // The other pages keep full rights in both turns, so only the flag of pg0103 can make the
        // difference.
        for (const char* c : {"pg0025", "pg0074", "pg0076", "pg0101", "pg0106", "pg0104"})
            direitos << frame::Permissao{QString::fromLatin1(c), true, true, true};
        direitos << frame::Permissao{QStringLiteral("pg0103"), true, grava, true};
        // Management and total scope are switched off, SetUp having turned the latter on, so that
        // the list of permissions decides.
        principal->usuario.Gerencia = false;
        principal->usuario.EscopoTotal = false;
        principal->usuario.Permissoes = direitos;
        // The table exists from SetUp or from the turn before and is dropped before it is made
        // again; an error from the drop is ignored.
        db::execIgnoringError(principalDb, QStringLiteral("DROP TABLE DIREITOSORGAOPG"));
        frame::criaTabelaDireitos(principalDb, {frame::EscopoOrgao{10, QStringLiteral("E")}},
                                  direitos);
        // The window is opened after the rights have changed, so that it starts with those of this
        // turn.
        abre();
        tipo("pg0103");
        EXPECT_EQ(controle<QPushButton>("BotaoBancaTrabalho")->isEnabled(), grava);
        // Closed so that the next turn gets a new window and janela() does not find this one,
        // which was opened under the earlier rights.
        janela()->parentWidget()->close();
        settle();
    }
}

} // namespace
