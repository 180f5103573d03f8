// What saving and deleting a registration on the "Situação Acadêmica" tab
// does to the committees, projects, advising, credentialings, scholarships,
// course links and schooling, driven through the tab and the toolbar.
#include "alunos/abaingresso.h"
#include "alunos/abasituacao.h"
#include "alunos/formpessoa.h"
#include "alunos/janelas.h"
#include "frame/direitos.h"
#include "platform/db/dialect.h"
#include "platform/ui/dbgrid.h"
#include "tests/alunos/textos.h"
#include "tests/support/construtores.h"
#include "tests/support/digita.h"
#include "tests/support/falhasimulada.h"
#include "tests/support/fixedclock.h"
#include "tests/support/janelafixture.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

using alunos::TFormPessoa;
using Button = QMessageBox::StandardButton;

using alunostest::u8;

// Reads an ISO day such as "2026-05-10". Text in another form gives an invalid QDate instead of
// stopping the test, so a mistyped literal shows up later, in what is stored or compared.
QDate dia(const char* iso)
{
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// A null that still carries the QDateTime type, so a parameter bound with it says what kind of
// value is missing; a plain QVariant() would have no type to offer.
QVariant nulo()
{
    return QVariant(QMetaType::fromType<QDateTime>());
}

// Midnight at the start of the day. The committee, advising and credentialing dates are bound in
// this form, while registro binds bare dates through dia; datas reduces both to the day before
// they are compared.
QVariant momento(const char* iso)
{
    return QDateTime(dia(iso), QTime(0, 0));
}

// The day the whole fixture lives on, through relogio. DeleteGuards leans on it: a link of 1 March
// 2022 with 48 months and 3 more runs out on 1 June 2026, two weeks before this day, so a date
// before June would turn that case round.
const QDate kHoje(2026, 6, 15);
// Compared character by character with the box the save shows, line break included, so a change of
// wording in the window has to be made here too.
const QString kPerguntaBanca =
    u8("Data de Defesa em Banca de Projeto será modificada!\r\nDeseja continuar?");
// Shared by the defence that ends the advising and by the deletion of a defence, which opens it
// again; both ask with the same words.
const QString kPerguntaOrientacao =
    u8("A Data de Fim em Orientação será alterada!\r\nDejesa continuar?");

// Ana (501) studies for a doctorate in course 100 since March 2022, advised
// under credentialing 70; credentialing 71 (scope 7) was made for her link.
// Her thesis project (activity 1) has a final and a project committee.
class EfeitosRegistroTest : public janelatest::JanelaTest
{
protected:
    // Runs the base set-up first, since principal and db come from it, and then fills the tables
    // from the outside in: units, levels and courses, the lists of kinds, persons with their
    // links, and last the activity, committees and advising that hang on Ana's link. Tests that
    // need another starting point change rows before they open the window.
    void SetUp() override
    {
        JanelaTest::SetUp();
        alunos::RegistraJanelas(*principal);
        principal->acao(QStringLiteral("ActionPessoa"))->setEnabled(true);
        principal->usuario.EscopoTotal = true;
        principal->usuario.CodPessoa = QStringLiteral("501");
        // The rights table is made on principalDb, while the rows of data go through db. One scope
        // row over unit 1 and one right with its three flags set are enough for the actions these
        // tests press.
        frame::criaTabelaDireitos(principalDb, {frame::EscopoOrgao{1, QStringLiteral("H")}},
                                  {{QStringLiteral("gerencia"), true, true, true}});
        using namespace testsupport;
        insere(db, Unidade{.codigo = 1, .nome = u8("Universidade")});
        insere(db, Unidade{.codigo = 10, .nome = u8("Unidade A"), .superior = 1});
        // The institution that the level change picks. Its NomeConsulta holds the word
        // mudancaDeNivel types in the picker's search before it takes the row.
        exec(u8("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao, NomeConsulta, AmbitoOrgao) VALUES "
                "(900, 'Universidade Externa', 'UNIVERSIDADE EXTERNA', 'E')"));
        insere(db, Programa{.codigo = 1, .orgao = 10});
        // The 48 months of level 1 are the time limit DeleteGuards counts from Ana's ingress.
        // Course 100 is on level 1 and course 101 on level 2, which gives the level change a
        // destination on another level.
        exec(u8("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
                "AmbitoNivelCursoPG, NrMesesMaximo) VALUES (1, 'Doutorado', 'S', 48), "
                "(2, 'Mestrado Acadêmico', 'S', 24)"));
        insere(
            db,
            Curso{
                .codigo = 100, .nome = u8("Doutorado A"), .programa = 1, .nivel = 1, .orgao = 10});
        insere(
            db,
            Curso{.codigo = 101, .nome = u8("Mestrado A"), .programa = 1, .nivel = 2, .orgao = 10});
        exec(u8("INSERT INTO TIPOALUNO (CodTipoAluno, NomeTipoAluno) VALUES (1, 'Regular')"));
        // The names are part of the expectations: EditRegistro shows them, and the refusals in
        // DeleteGuards carry those of kinds 18 and 31. Rename one here and the expected texts must
        // follow.
        exec(u8("INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, NomeRegistroAluno, "
                "SitAluDecorrenteRegistro, AmbitoNivelCursoPG) VALUES "
                "(8, 'Trancamento', 'AFASTADO', 'S'), (9, 'Mudança de Nível', 'DESLIGADO', 'S'), "
                "(10, 'Desligado do Curso por Limite de Prazo', 'DESLIGADO', 'S'), "
                "(15, 'Data de Defesa', NULL, 'S'), (16, 'Data de Homologação', NULL, 'S'), "
                "(17, 'Registro de Diploma', NULL, 'S'), "
                "(18, 'Retorno de Trancamento', NULL, 'S'), "
                "(31, 'Retorno de Desligamento', NULL, 'S'), "
                "(32, 'Prorrogação do tempo de curso', NULL, 'S')"));
        exec(u8("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, AnoPeriodo, SiglaPeriodo, "
                "OrdemPeriodo) VALUES (20261, 2026, 'S', 1)"));
        exec(u8("INSERT INTO ADMINI.ESTADOCIVIL (EstadoCivil, DenominacaoEstadoCivil) "
                "VALUES (1, 'Solteiro(a)')"));
        // The three persons start alike, with schooling 12 and one link into course 100, so estado
        // ends in 3 links until a level change adds one. The links get no MatriculaAluno, which
        // the level change test relies on.
        for (const auto& [codigo, nome] :
             {std::pair{501, "ANA ALUNA"}, std::pair{502, "BRUNO"}, std::pair{503, "CARLA"}}) {
            db::exec(db,
                     u8("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, NomeConsulta, CPF, "
                        "DataNascimento, Sexo, EstadoCivil, Escolaridade, Nacionalidade, "
                        "Logradouro, Cidade) VALUES (:C, :N, :N, 52998224725, '1990-05-10', "
                        "'F', 1, 12, 'B', 'Rua das Flores', 'Qorva')"),
                     {{QStringLiteral("C"), codigo}, {QStringLiteral("N"), u8(nome)}});
            db::exec(db,
                     u8("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, "
                        "DataIngresso, CodTipoAluno) VALUES (:C, 1, 100, '2022-03-01', 1)"),
                     {{QStringLiteral("C"), codigo}});
            db::exec(db, u8("INSERT INTO ALUNO (CodPessoa) VALUES (:C)"),
                     {{QStringLiteral("C"), codigo}});
        }
        // Ana alone gets an activity, a project and committees. The project committee is number 1
        // and the final one number 2, and estado sorts by that number, so its first two entries
        // read project, then final.
        exec(u8("INSERT INTO ACOMPANHAATIVIDADEENSINOPG (CodPessoa, NrSeqAlunoCursoPG, "
                "NrSeqAcompanhaAtividade) VALUES (501, 1, 1)"));
        exec(u8("INSERT INTO PROJETOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                "NrSeqAcompanhaAtividade) VALUES (501, 1, 1)"));
        exec(u8("INSERT INTO BANCACURSOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, "
                "NrSeqBancaCursoPG, TipoBanca) VALUES (501, 1, 1, 1, 'P'), (501, 1, 1, 2, 'F')"));
        exec(u8("INSERT INTO ESCOPOCREDENCIAMENTO (CodEscopoCredenc) VALUES (4), (7)"));
        // Credentialing 70 has no student and covers the advising; 71 is tied to Ana's link. Their
        // different ends show which of the two an effect has reached.
        credenciamento(70, 4, 0, "2020-01-01", "2030-12-31");
        credenciamento(71, 7, 501, "2023-01-01", "2027-12-31");
        // No DataFim is given, so this advising is open, and both a defence and a homologation
        // have something to end.
        db::exec(db,
                 u8("INSERT INTO ORIENTACAOPG (CodPessoa, NrSeqAlunoCursoPG, CodSolCredenciamento, "
                    "NrSeqOrientacao, DataInicio) VALUES (501, 1, 70, 1, :I)"),
                 {{QStringLiteral("I"), momento("2022-03-01")}});
    }

    // Writes a credentialing and its one history row. An aluno of 0 leaves both student columns
    // null, typed as int; another value ties it to that person's link 1. The start also serves as
    // the request date, and the ends that estado reads are those of the history row.
    void credenciamento(int codigo, int escopo, int aluno, const char* inicio, const char* fim)
    {
        db::exec(
            db,
            u8("INSERT INTO SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento, CodPessoa, "
               "CodOrgao, EscopoCredenciamento, CodPessoaAlunoPG, NrSeqAlunoCursoPG) VALUES "
               "(:C, 600, 10, :E, :A, :N)"),
            {{QStringLiteral("C"), codigo},
             {QStringLiteral("E"), escopo},
             {QStringLiteral("A"), aluno ? QVariant(aluno) : QVariant(QMetaType::fromType<int>())},
             {QStringLiteral("N"), aluno ? QVariant(1) : QVariant(QMetaType::fromType<int>())}});
        db::exec(db,
                 u8("INSERT INTO HISTORICOSOLCREDENCIAMENTO (CodSolCredenciamento, "
                    "DataSolicitacao, SitCredenciamento, DataInicio, DataFim) VALUES "
                    "(:C, :I, 2, :I, :F)"),
                 {{QStringLiteral("C"), codigo},
                  {QStringLiteral("I"), momento(inicio)},
                  {QStringLiteral("F"), momento(fim)}});
    }

    // Puts a registration straight into the table, for link 1 and period 20261. Nothing of the tab
    // runs, so the committee, project and advising dates it would have brought stay as they were;
    // a test that wants them writes them itself, as DeletesTakeTheDatesBack does. The caller keeps
    // seq apart within a link.
    void registro(qlonglong pessoa, int seq, int codigo, const char* inicio,
                  const char* fim = nullptr)
    {
        db::exec(db,
                 u8("INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                    "NrSeqRegistroAlunoPG, CodRegistroAluno, DataInicio, DataFim, "
                    "CodPeriodoLetivo) VALUES (:P, 1, :S, :C, :I, :F, 20261)"),
                 {{QStringLiteral("P"), pessoa},
                  {QStringLiteral("S"), seq},
                  {QStringLiteral("C"), codigo},
                  {QStringLiteral("I"), dia(inicio)},
                  {QStringLiteral("F"), fim ? QVariant(dia(fim)) : nulo()}});
    }

    // Looks the window up afresh on every call instead of keeping a pointer that would outlive a
    // closed window. Null when no student window is open.
    TFormPessoa* janela() const
    {
        for (QMdiSubWindow* sub : principal->mdiArea()->subWindowList())
            if (auto* j = qobject_cast<TFormPessoa*>(sub->widget()))
                return j;
        return nullptr;
    }

    // The student picked in the action's search, on the registrations tab.
    void abreSituacao(qlonglong pessoa = 501)
    {
        const QString nome = pessoa == 501 ? u8("ANA") : pessoa == 502 ? u8("BRUNO") : u8("CARLA");
        // Queued before the action, because the search it answers opens while the action runs. The
        // name fills the list and the row is then taken by its code.
        dialogos->addScript([pessoa, nome](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("EditAcha"))->setText(nome);
            d.findChild<QPushButton*>(QStringLiteral("btLocaliza"))->click();
            escolheNaPesquisa(d, QStringLiteral("CodPessoa"), pessoa);
        });
        aciona("ActionPessoa");
        voltaDoDialogo();
        ASSERT_NE(janela(), nullptr);
        janela()->PageControlAluno()->setCurrentIndex(TFormPessoa::AbaSituacao);
        // Empties the list of boxes, so that the next vistas shows what the step under test said
        // and nothing from the opening.
        novasMensagens();
    }

    // Searches below the tab and not in the whole window. A missing control is noted as a failure
    // with its name, and null goes back to the caller.
    template <class T = QLineEdit> T* campo(const char* nome) const
    {
        T* c = janela()->Situacao()->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }

    // The tab's own dataset, not a copy: its state tells whether a registration is still being
    // typed, and moving it, as exclui does, moves the row the toolbar acts on.
    db::DataSet& lista() { return janela()->Situacao()->QueryRegistrosAcademicos; }

    // The row of the picker behind the button, found by the text given
    // when the picker lists nothing as it opens.
    void escolhe(const char* botao, const char* chave, const QVariant& valor,
                 const QString& busca = {})
    {
        // With busca empty the picker is expected to list its rows as it opens, as those for
        // kinds, periods and courses do; the institution needs a search first.
        dialogos->addScript([chave, valor, busca](QDialog& d) {
            if (!busca.isEmpty()) {
                d.findChild<QLineEdit*>(QStringLiteral("EditAcha"))->setText(busca);
                d.findChild<QPushButton*>(QStringLiteral("btLocaliza"))->click();
            }
            escolheNaPesquisa(d, QString::fromLatin1(chave), valor);
        });
        campo<QToolButton>(botao)->click();
        voltaDoDialogo();
    }

    // Novo, the kind, the period and the start date, as a person types them.
    void novoRegistro(int codigo, const char* inicio)
    {
        // The kind is picked first because the date box asks for one before it takes a date. At
        // the end the focus goes to the notes, so the date box has been left, and its content
        // checked, before Salvar.
        aciona("ActionNovo");
        escolhe("BotaoRegistro", "CodRegistroAluno", codigo);
        campo<QRadioButton>("RadioNao")->click();
        escolhe("BotaoPeriodo", "CodPeriodoLetivo", 20261);
        digita(campo("EditDataInicio"), u8(inicio));
        campo<QPlainTextEdit>("MemoObs")->setFocus();
    }

    // Types Ana's move from course 100 to course 101 on 1 May 2026 and leaves it unsaved, so that
    // one test can save it and another can make the save fail.
    void mudancaDeNivel()
    {
        novoRegistro(9, "01/05/2026");
        escolhe("BotaoOrgao", "CodOrgao", 900, u8("UNIVERSIDADE"));
        escolhe("BotaoCursoDestino", "CodCurso", 101);
    }

    // Replaces the content by selecting it all and sending keys, which go through the box's own
    // key handling; setText would skip that.
    static void digita(QLineEdit* edit, const QString& texto)
    {
        testsupport::foca(edit);
        edit->selectAll();
        QTest::keyClicks(edit, texto);
    }

    // The answers are queued in the order the questions will come. None may be left at the end: a
    // question that was not asked is a failure here, and an unexpected box shows in vistas.
    void salva(std::initializer_list<Button> respostas = {})
    {
        for (Button b : respostas)
            messages->answer(b);
        aciona("ActionSalvar");
        EXPECT_EQ(messages->pendingAnswers(), 0);
    }

    // The row with the start date chosen in the list, then Excluir.
    void exclui(const QDate& inicio, std::initializer_list<Button> respostas = {})
    {
        // Rows are told apart by their start date, so the registrations of one test need different
        // ones. When the date is not found the helper stops before Excluir, and no other row is
        // deleted in its place.
        ASSERT_TRUE(lista().locate(QStringLiteral("DataInicio"), inicio));
        for (Button b : respostas)
            messages->answer(b);
        aciona("ActionExcluir");
        EXPECT_EQ(messages->pendingAnswers(), 0);
    }

    // The boxes shown since the last call, one a line, readable in failures.
    std::string vistas() { return novasMensagens().join(u'\n').toStdString(); }

    static std::string linhas(const QStringList& textos)
    {
        return textos.join(u'\n').toStdString();
    }

    // A date column as "yyyy-MM-dd", "-" when null, one per row.
    QString datas(const QString& sql)
    {
        // Goes row by row and, within a row, column by column. Two credentialings with end and
        // previous end come out as "2030-12-31 - 2026-05-10 -"; no rows give an empty text.
        const db::RowSet rs = db::select(db, sql);
        QStringList r;
        for (int i = 0; i < rs.size(); ++i)
            for (int c = 0; c < rs.columns().size(); ++c)
                r << (rs.value(i, c).isNull()
                          ? QStringLiteral("-")
                          : db::Dialect::toDate(rs.value(i, c)).toString(Qt::ISODate));
        return r.join(u' ');
    }

    // Every row these effects may touch.
    QString estado()
    {
        // Five groups parted by bars: committees by number, project, advising, credentialings 70
        // and 71 with end and previous end, then the numbers of registrations and links. The
        // untouched fixture reads "- - | - | - | 2030-12-31 - 2027-12-31 - | 0 3", so comparing
        // the whole text also catches a write nobody expected.
        return datas(u8("SELECT DataDefesa FROM BANCACURSOPG ORDER BY NrSeqBancaCursoPG")) +
               u8(" | ") + datas(u8("SELECT DataHomologacao FROM PROJETOALUNOPG")) + u8(" | ") +
               datas(u8("SELECT DataFim FROM ORIENTACAOPG")) + u8(" | ") +
               datas(u8("SELECT DataFim, DataFimAnterior FROM HISTORICOSOLCREDENCIAMENTO ORDER "
                        "BY CodSolCredenciamento")) +
               u8(" | ") + QString::number(count(u8("SELECT COUNT(*) FROM REGISTROALUNOPG"))) +
               u8(" ") + QString::number(count(u8("SELECT COUNT(*) FROM ALUNOCURSOPG")));
    }

    // While this lives, code that asks db::Clock for the time gets 10:00 on kHoje, so limits
    // counted from today do not move with the calendar.
    util::ScopedSeam<db::Clock, testsupport::FixedClock> relogio{QDateTime(kHoje, QTime(10, 0))};
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
};

// A defence asks both questions; Yes to both dates every committee of the
// final committee's activity and ends the open advising and the
// credentialing made for the link on that day.
TEST_F(EfeitosRegistroTest, DefenceDatesTheCommitteesAndEndsAdvising)
{
    abreSituacao();
    novoRegistro(15, "10/05/2026");
    salva({Button::Yes, Button::Yes});
    EXPECT_EQ(vistas(), linhas((QStringList{kPerguntaBanca, kPerguntaOrientacao})));
    // Credentialing 70 keeps 2030-12-31, as it was not made for the link; 71 moves from 2027-12-31
    // to the day of the defence, with no previous end noted. One registration is new and the 3
    // links are unchanged.
    EXPECT_EQ(estado(), u8("2026-05-10 2026-05-10 | - | 2026-05-10 | 2030-12-31 - 2026-05-10 - "
                           "| 1 3"));
    EXPECT_EQ(lista().state(), db::DataSetState::Browse);
    EXPECT_EQ(lista().recordCount(), 1);
}

// No to either question is silent, writes nothing and keeps the typed
// registration for the person to change or cancel.
TEST_F(EfeitosRegistroTest, NoToADefenceQuestionChangesNothing)
{
    const struct
    {
        const char* nome;
        std::initializer_list<Button> respostas;
        QStringList perguntas;
    } casos[] = {
        {"committee", {Button::No}, {kPerguntaBanca}},
        {"advising", {Button::Yes, Button::No}, {kPerguntaBanca, kPerguntaOrientacao}},
    };
    // Each refusal must leave this same text. In the second case the committee question gets a Yes
    // and the committees still stay undated, so the accepted part is not written on its own.
    const QString antes = estado();
    abreSituacao();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        novoRegistro(15, "10/05/2026");
        salva(c.respostas);
        EXPECT_EQ(vistas(), linhas(c.perguntas));
        EXPECT_EQ(estado(), antes);
        EXPECT_EQ(lista().state(), db::DataSetState::Insert);
        EXPECT_EQ(campo("EditRegistro")->text(), u8("Data de Defesa"));
        // Takes the list out of Insert, so that the Novo of the next case starts from a browsing
        // list.
        aciona("ActionCancelar");
    }
}

// A homologation dates the project and ends the open advising when its
// credentialing ends earlier, the scope-7 credentialing of the link that ran
// past it (keeping the end it had) and the link's open scholarship.
TEST_F(EfeitosRegistroTest, HomologationEndsAdvisingCredentialingAndScholarship)
{
    registro(501, 1, 15, "2026-03-01");
    // Credentialing 70 now ends on 30 April, before the homologation of 20 May, so the advising
    // under it is expected to end on 30 April too.
    db::exec(db,
             u8("UPDATE HISTORICOSOLCREDENCIAMENTO SET DataFim = :F WHERE "
                "CodSolCredenciamento = 70"),
             {{QStringLiteral("F"), momento("2026-04-30")}});
    exec(u8("INSERT INTO BOLSASNOVO.MOTIVOFIMOCUPACAO (CodMotivoFimOcupacao, "
            "DenominacaoMotivoFimOcupacao) VALUES (1, 'Desligamento do curso')"));
    exec(u8("INSERT INTO BOLSASNOVO.PROGRAMAFOMENTO (CodProgramaFomento, CodOrgaoGestor, "
            "DataInicio) VALUES (1, 900, '2000-01-01')"));
    exec(u8("INSERT INTO BOLSASNOVO.PROGRAMABOLSA (CodProgramaBolsa, CodProgramaFomento, "
            "DataInicio) VALUES (1, 1, '2000-01-01')"));
    exec(u8("INSERT INTO BOLSASNOVO.BOLSA (NrSeqBolsa, CodProgramaBolsa, DataInicio) VALUES "
            "(11, 1, '2022-03-01')"));
    // The occupation has no DataFim and belongs to Ana's link 1, which makes it the open
    // scholarship the homologation must end.
    exec(u8("INSERT INTO BOLSASNOVO.OCUPACAOBOLSA (NrSeqBolsa, NrSeqOcupacaoBolsa, "
            "CodPessoaBolsista, NrSeqAlunoCursoPG, DataInicio) VALUES "
            "(11, 1, 501, 1, '2022-03-01')"));
    abreSituacao();
    novoRegistro(16, "20/05/2026");
    // One question covers the whole save: the ends of advising, credentialing and scholarship are
    // not asked about separately.
    salva({Button::Yes});
    EXPECT_EQ(vistas(),
              linhas(QStringList{
                  u8("Data de Homologação em Projeto será alterada!\r\nDeseja continuar?")}));
    // The committees stay undated because the defence was seeded directly. Credentialing 70 keeps
    // 30 April with no previous end, while 71 goes from 2027-12-31 to 20 May and keeps the old
    // date beside it.
    EXPECT_EQ(estado(), u8("- - | 2026-05-20 | 2026-04-30 | 2026-04-30 - 2026-05-20 2027-12-31 "
                           "| 2 3"));
    EXPECT_EQ(datas(u8("SELECT DataFim FROM BOLSASNOVO.OCUPACAOBOLSA")), u8("2026-05-20"));
    // The homologation answers the defence.
    EXPECT_EQ(count(u8("SELECT NrSeqRegistroAlunoPGRelaciona FROM REGISTROALUNOPG WHERE "
                       "CodRegistroAluno = 16")),
              1);
}

// Deleting a homologation, then a defence, takes their dates back out of the
// project, the final committee and the advising that ended on it; the
// defence is not deleted while the homologation stands.
TEST_F(EfeitosRegistroTest, DeletesTakeTheDatesBack)
{
    registro(501, 1, 15, "2026-03-01");
    registro(501, 2, 16, "2026-04-01");
    exec(u8("UPDATE PROJETOALUNOPG SET DataHomologacao = '2026-04-01'"));
    // The dates the two registrations would have left are written by hand. The project committee
    // gets none, so its "-" stays first through all three deletions.
    for (const char* tabela : {"BANCACURSOPG SET DataDefesa = :D WHERE TipoBanca = 'F'",
                               "ORIENTACAOPG SET DataFim = :D"})
        db::exec(db, u8("UPDATE ") + QString::fromLatin1(tabela),
                 {{QStringLiteral("D"), momento("2026-03-01")}});
    const QString confirma = u8("Confirma Exclusão?");
    abreSituacao();

    // The refusal comes after the person has confirmed, so the one Yes is used up and both rows
    // stay.
    exclui(QDate(2026, 3, 1), {Button::Yes});
    EXPECT_EQ(vistas(), linhas({confirma, u8("Data de Defesa não pode ser excluida pois existe "
                                             "\r\nData de Homologação!")}));
    EXPECT_EQ(estado(), u8("- 2026-03-01 | 2026-04-01 | 2026-03-01 | 2030-12-31 - 2027-12-31 - "
                           "| 2 3"));

    exclui(QDate(2026, 4, 1), {Button::Yes, Button::Yes});
    EXPECT_EQ(vistas(), linhas({confirma, u8("Data de Homologação será retirada do projeto do "
                                             "aluno!\r\nDeseja continuar?")}));
    // The advising keeps 1 March: it ended on the defence's date, not on the homologation's, so it
    // waits for the defence to go.
    EXPECT_EQ(estado(), u8("- 2026-03-01 | - | 2026-03-01 | 2030-12-31 - 2027-12-31 - | 1 3"));

    // Confirmation, project and advising are three separate questions. Afterwards the dates and
    // counts are those of the fixture as it was set up.
    exclui(QDate(2026, 3, 1), {Button::Yes, Button::Yes, Button::Yes});
    EXPECT_EQ(vistas(),
              linhas({confirma,
                      u8("Data de Defesa será retirada do projeto do aluno!\r\nDeseja continuar?"),
                      kPerguntaOrientacao}));
    EXPECT_EQ(estado(), u8("- - | - | - | 2030-12-31 - 2027-12-31 - | 0 3"));
    EXPECT_EQ(lista().recordCount(), 0);
}

// A level change of a link without a registration number makes the new link
// without one; its delete asks before removing that link, and a No keeps both.
TEST_F(EfeitosRegistroTest, LevelChangeMakesTheNewLinkAndItsDeleteRemovesIt)
{
    const QString aviso = u8("    Será Excluido também o Ingresso que foi\r\ncriado por este "
                             "registro de Mudança de Nível\r\n                     Deseja "
                             "Continuar?");
    abreSituacao();
    mudancaDeNivel();
    // No answer is queued: the level change is expected to save without a question.
    salva();
    EXPECT_EQ(vistas(), linhas(QStringList()));
    // The new link takes number 2, the next one of the person, and its ingress is the start date
    // of the registration.
    const QString novo = u8("SELECT CodCurso, DataIngresso, MatriculaAluno, CodTipoAluno FROM "
                            "ALUNOCURSOPG WHERE CodPessoa = 501 AND NrSeqAlunoCursoPG = 2");
    const db::RowSet vinculo = db::select(db, novo);
    ASSERT_EQ(vinculo.size(), 1);
    EXPECT_EQ(vinculo.integer(0, QStringLiteral("CodCurso")), 101);
    EXPECT_EQ(db::Dialect::toDate(vinculo.value(0, QStringLiteral("DataIngresso"))),
              QDate(2026, 5, 1));
    EXPECT_TRUE(vinculo.value(0, QStringLiteral("MatriculaAluno")).isNull());
    EXPECT_EQ(vinculo.integer(0, QStringLiteral("CodTipoAluno")), 1);
    // The window lists the new link and stays on the one it was on.
    EXPECT_EQ(janela()->Ingresso()->QueryAlunoCursoPG.recordCount(), 2);
    EXPECT_EQ(janela()->Situacao()->Vinculo().NrSeqAlunoCursoPG, 1);
    EXPECT_EQ(lista().recordCount(), 1);

    // Yes to the deletion and No to the loss of the link leave the whole request undone:
    // registration and link are both still counted.
    exclui(QDate(2026, 5, 1), {Button::Yes, Button::No});
    EXPECT_EQ(vistas(), linhas((QStringList{u8("Confirma Exclusão?"), aviso})));
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM REGISTROALUNOPG WHERE CodRegistroAluno = 9")), 1);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ALUNOCURSOPG WHERE CodPessoa = 501")), 2);

    exclui(QDate(2026, 5, 1), {Button::Yes, Button::Yes});
    EXPECT_EQ(vistas(), linhas((QStringList{u8("Confirma Exclusão?"), aviso})));
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM REGISTROALUNOPG WHERE CodRegistroAluno = 9")), 0);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ALUNOCURSOPG WHERE CodPessoa = 501")), 1);
}

// A registration another one answers, and an extension the student still
// needs, are not deleted: returns saved here answer a lock and a withdrawal
// for the time limit alike.
TEST_F(EfeitosRegistroTest, DeleteGuards)
{
    // A lock of 2024, a withdrawal for the time limit in January 2025 and an extension of March
    // 2025. NrMeses is set afterwards, as registro has no parameter for it.
    registro(501, 1, 8, "2024-01-01", "2024-06-30");
    registro(501, 2, 10, "2025-01-01");
    registro(501, 3, 32, "2025-03-01");
    exec(u8("UPDATE REGISTROALUNOPG SET NrMeses = 3 WHERE CodRegistroAluno = 32"));
    abreSituacao();
    // The two returns go through the tab and not through registro, so that the save itself ties
    // each one to the registration it answers.
    novoRegistro(18, "01/07/2024");
    salva();
    novoRegistro(31, "01/02/2025");
    salva();
    ASSERT_EQ(novasMensagens(), QStringList());
    ASSERT_EQ(lista().recordCount(), 5);
    const struct
    {
        const char* inicio;
        QString mensagem;
    } casos[] = {
        {"2024-01-01", u8("Impossível excluir! O registro Retorno de Trancamento\r\ndeve ser "
                          "excluido antes!")},
        {"2025-01-01", u8("Impossível excluir! O registro Retorno de Desligamento\r\ndeve ser "
                          "excluido antes!")},
        // March 2022 plus 48 and 3 months is before today.
        {"2025-03-01",
         u8("Não é possível excluir. O aluno excedeu o tempo do curso e não tem registro "
            "'Desligado do Curso por Limite de Prazo'! Para excluir, inclua em Situação "
            "Acadêmica, um registro 'Desligado do Curso por Limite de Prazo'!")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.inicio);
        // No answer is queued: these refusals come before "Confirma Exclusão?", unlike the one for
        // a defence that has a homologation.
        exclui(dia(c.inicio));
        EXPECT_EQ(vistas(), linhas(QStringList{c.mensagem}));
        EXPECT_EQ(count(u8("SELECT COUNT(*) FROM REGISTROALUNOPG")), 5);
    }
}

// A diploma raises the schooling to the level's (14 for a doctorate) only
// for a person who was never staff, and never lowers it.
TEST_F(EfeitosRegistroTest, DiplomaRaisesTheSchoolingOfNonStaff)
{
    // SituacaoTest expects the diploma kind to be refused to group 2, so the user is put in group
    // 54 here.
    principal->usuario.Grupo = 54;
    exec(u8("INSERT INTO ADMINI.SERVIDOR (MatriculaServidor, CodPessoa) VALUES (1, 503)"));
    exec(u8("UPDATE ADMINI.PESSOA SET Escolaridade = 15 WHERE CodPessoa = 502"));
    // Person 501 goes from 12 up to 14, 502 stays at 15 because that is higher, and 503 stays at
    // 12 because of the staff row written above.
    const struct
    {
        qlonglong pessoa;
        int escolaridade;
    } casos[] = {{501, 14}, {502, 15}, {503, 12}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pessoa);
        registro(c.pessoa, 1, 16, "2026-03-01");
        abreSituacao(c.pessoa);
        novoRegistro(17, "01/04/2026");
        salva();
        EXPECT_EQ(vistas(), linhas(QStringList()));
        EXPECT_EQ(count(u8("SELECT COUNT(*) FROM REGISTROALUNOPG WHERE CodRegistroAluno = 17 AND "
                           "CodPessoa = %1")
                            .arg(c.pessoa)),
                  1);
        EXPECT_EQ(
            count(u8("SELECT Escolaridade FROM ADMINI.PESSOA WHERE CodPessoa = %1").arg(c.pessoa)),
            c.escolaridade);
        // The window shows it.
        EXPECT_EQ(janela()->QueryPessoa.field(QStringLiteral("Escolaridade")).asInteger(),
                  c.escolaridade);
    }
}

// A save that fails inside its transaction (an insert refused by the
// database, a process number not on file) says why, writes nothing and
// keeps the typed registration.
TEST_F(EfeitosRegistroTest, FailedSaveWritesNothingAndKeepsTheTyped)
{
    abreSituacao();
    const QString antes = estado();
    {
        // Inserts into ALUNOCURSOPG fail until the block ends. The level change has to insert the
        // new link, so the save breaks midway; the count of registrations in estado shows that
        // nothing of it stayed.
        const testsupport::FalhaAoInserir falha(principalDb, QStringLiteral("ALUNOCURSOPG"));
        mudancaDeNivel();
        salva();
    }
    const QStringList m = novasMensagens();
    ASSERT_EQ(m.size(), 1);
    EXPECT_TRUE(m.first().contains(u8("falha simulada"))) << m.first().toStdString();
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(lista().state(), db::DataSetState::Insert);
    EXPECT_EQ(campo("EditRegistro")->text(), u8("Mudança de Nível"));
    EXPECT_EQ(campo("EditCursoDestino")->text(), u8("Mestrado A(Mestrado Acadêmico)"));

    // The same registration is still in Insert and the simulated failure is over, so the process
    // number 99999 is the reason left for a refusal.
    digita(campo("DBEdit5"), u8("99999"));
    salva();
    EXPECT_EQ(vistas(), linhas(QStringList{u8("Número de Processo Inexistente! Tente outro "
                                              "Número de \r\nProcesso.")}));
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(lista().state(), db::DataSetState::Insert);
}

} // namespace
