/*
 * Drives the two windows that register a situation for many students at once, stricto-sensu and
 * lato-sensu, the way a person would: keys, clicks and scripted pickers. The fixture fills the
 * database, fixes the clock and offers helpers; a test opens a window, builds its student list,
 * chooses a registration, marks rows and saves. Results are read back from the rows of
 * REGISTROALUNOPG, the messages shown and the state of the toolbar. Choosing the registration
 * comes before marking, since the marking controls are disabled until then, and a successful save
 * takes the window back to that disabled state.
 */
#include "alunos/formafastamentodesligamento.h"
#include "alunos/formsitacademicalato.h"
#include "alunos/janelas.h"
#include "platform/ui/dialogs.h"
#include "tests/alunos/commitincerto.h"
#include "tests/alunos/textos.h"
#include "tests/support/construtores.h"
#include "tests/support/digita.h"
#include "tests/support/fixedclock.h"
#include "tests/support/janelafixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <functional>

namespace {

using alunos::TFormAfastamentoDesligamentoAlunoSS;
using alunos::TFormRegistroEmLote;
using alunos::TFormSitAcademicaAlunoLatoSensu;

using alunostest::u8;

// The dates registered in the stricto-sensu tests, 10 to 12 June 2026, fall just before this
// instant, while Carla's entry on 2026-07-01 falls after it.
const QDateTime kAgoraLote(QDate(2026, 6, 15), QTime(10, 30));

// Stricto-sensu course 100: Ana (501, entered 2024-03), Bruno (502, 2024-08)
// and Carla (503, who enters 2026-07) are active; Davi (504) left.
// Lato-sensu course 300, edition 1, class "T1" ending 2025-12-20: Eva (505)
// is active, Fábio (506) left and Gil (507) has the lato-sensu situation 30.
class RegistrosEmLoteTest : public janelatest::JanelaTest
{
protected:
    // Rows go in from parent to child: units, programs and courses, then people, then the links of
    // people to courses, then the registrations on those links. Tests count on these exact rows,
    // so one more registration here would change the totals they expect.
    void SetUp() override
    {
        JanelaTest::SetUp();
        alunos::RegistraJanelas(*principal);
        for (const char* acao :
             {"ActionSitAcademicaAlunoLactoSensu", "ActionAfastDesligAlunoStrictoSensu"})
            principal->acao(QString::fromLatin1(acao))->setEnabled(true);
        principal->usuario.EscopoTotal = true;
        // Saved rows carry this code as their user. It is also Ana's code, so the 501 that ends an
        // expected line such as "1 5 2026-06-10 - 501" is the person who saved, on Bruno's and
        // Carla's rows as well.
        principal->usuario.CodPessoa = QStringLiteral("501");
        using namespace testsupport;
        insere(db, Unidade{.codigo = 1, .nome = u8("Universidade")});
        insere(db, Unidade{.codigo = 10, .nome = u8("Unidade A"), .superior = 1});
        insere(db, Programa{.codigo = 1, .orgao = 10});
        exec(u8("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
                "AmbitoNivelCursoPG) VALUES (2, 'Mestrado Acadêmico', 'S'), (4, 'Especialização', "
                "'L')"));
        insere(db,
               Curso{.codigo = 100, .nome = u8("Música"), .programa = 1, .nivel = 2, .orgao = 10});
        insere(db, Curso{.codigo = 300, .nome = u8("Gestão"), .nivel = 4, .orgao = 10});
        exec(u8("INSERT INTO CURSOPGEDICAO (CodCurso, EdicaoCurso, AnoInicio) VALUES (300, 1, "
                "2025)"));
        exec(u8("INSERT INTO TURMAPGEDICAO (CodCurso, EdicaoCurso, TurmaEdicaoCurso, "
                "SiglaTurmaEdicao, DataInicio, DataFim) VALUES (300, 1, 'A', 'T1', "
                "'2025-03-01', '2025-12-20')"));
        // Kinds 5 and 6 carry a resulting status and the other three have none. In this data that
        // is what separates Davi and Fábio, who count as gone, from Gil, who with kind 30 is still
        // listed as active.
        exec(u8("INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, NomeRegistroAluno, "
                "SitAluDecorrenteRegistro, AmbitoNivelCursoPG) VALUES "
                "(5, 'Desligamento', 'DESLIGADO', 'S'), (6, 'Afastamento', 'AFASTADO', NULL), "
                "(27, 'Concluinte', NULL, 'L'), (30, 'Desistente', NULL, 'L'), "
                "(33, 'Retorno de Afastamento', NULL, 'S')"));
        exec(u8("INSERT INTO TIPOPERIODO (CodTipoPeriodo, SiglaPeriodo, OrdemPeriodo, "
                "DenominacaoTipoPeriodo) VALUES (1, 'S', 1, 'Semestre')"));
        // The period combo shows this row as "2026/1 - Semestre": the year, the order and the name
        // of the period type.
        exec(u8("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, AnoPeriodo, SiglaPeriodo, "
                "OrdemPeriodo, CodTipoPeriodo) VALUES (2026012, 2026, 'S', 1, 1)"));
        exec(u8("INSERT INTO TIPOALUNO (CodTipoAluno, NomeTipoAluno) VALUES (1, 'Regular')"));
        for (const auto& [codigo, nome] : {std::pair{501, "ANA ALUNA"},
                                           {502, "BRUNO ALUNO"},
                                           {503, "CARLA ALUNA"},
                                           {504, "DAVI ALUNO"},
                                           {505, "EVA ALUNA"},
                                           {506, "FÁBIO ALUNO"},
                                           {507, "GIL ALUNO"}})
            insere(db, Pessoa{.codigo = codigo, .nome = u8(nome)});
        // The stricto-sensu links leave edition and class null; the lato-sensu ones name edition 1
        // and class 'A', which the window shows by its short name T1.
        exec(u8("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, DataIngresso, "
                "CodTipoAluno, EdicaoCurso, TurmaEdicaoCurso) VALUES "
                "(501, 1, 100, '2024-03-01', 1, NULL, NULL), "
                "(502, 1, 100, '2024-08-01', 1, NULL, NULL), "
                "(503, 1, 100, '2026-07-01', 1, NULL, NULL), "
                "(504, 1, 100, '2022-03-01', 1, NULL, NULL), "
                "(505, 1, 300, '2025-03-01', 1, 1, 'A'), (506, 1, 300, '2025-03-01', 1, 1, 'A'), "
                "(507, 1, 300, '2025-03-01', 1, 1, 'A')"));
        exec(u8("INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqRegistroAlunoPG, "
                "CodRegistroAluno, DataInicio) VALUES (504, 1, 1, 5, '2025-01-10'), "
                "(506, 1, 1, 5, '2025-06-01'), (507, 1, 1, 30, '2025-09-01')"));
    }

    // Walks the open MDI windows and gives the first whose widget is a J, or null when there is
    // none, which the callers check before going on.
    template <class J> J* janela() const
    {
        for (QMdiSubWindow* sub : principal->mdiArea()->subWindowList())
            if (auto* j = qobject_cast<J*>(sub->widget()))
                return j;
        return nullptr;
    }

    // A wrong name is reported by EXPECT, which lets the test go on, because a function that
    // returns a value cannot use ASSERT. The caller then holds a null pointer.
    template <class T = QLineEdit> T* controle(QWidget* j, const char* nome) const
    {
        T* c = j->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }

    // The caret goes to the start and the text is typed over what is there; nothing is cleared
    // first. Tests type a full date into a filled field, 31/12/2024 over 01/01/2024, so the helper
    // counts on the field replacing characters instead of inserting them.
    static void digita(QLineEdit* campo, const QString& texto)
    {
        testsupport::foca(campo);
        campo->home(false);
        QTest::keyClicks(campo, texto);
    }

    // Chooses the item by keyboard, as a person does on a closed list.
    static void escolhe(QComboBox* combo, const QString& texto)
    {
        testsupport::foca(combo);
        // With nothing selected, one Down gives the loop below a current item to start from.
        if (combo->currentIndex() < 0)
            QTest::keyClick(combo, Qt::Key_Down);
        // Goes down to the last item, then Home wraps to the first, so the starting point does not
        // matter. In a list of three, going from the last item to the middle one takes two keys:
        // Home, then Down. The bound of count() + 1 steps ends the walk when the text is not in
        // the list, and the check below reports it. Items passed on the way become current for a
        // moment, so the window sees those changes too.
        for (int i = 0; i <= combo->count() && combo->currentText() != texto; ++i)
            QTest::keyClick(combo, combo->currentIndex() + 1 < combo->count() ? Qt::Key_Down
                                                                              : Qt::Key_Home);
        ASSERT_EQ(combo->currentText(), texto);
    }

    // A click on the picker's button and a row chosen by its code.
    void escolhePeloBotao(QWidget* j, const char* botao, const char* campo, int codigo)
    {
        // The script is queued before the click because the click itself opens the picker, which
        // has to find its answer waiting.
        dialogos->addScript([campo, codigo](QDialog& d) {
            escolheNaPesquisa(d, QString::fromLatin1(campo), codigo);
        });
        controle<QToolButton>(j, botao)->click();
        voltaDoDialogo();
    }

    // The stricto-sensu window on course 100, listed for the date.
    TFormAfastamentoDesligamentoAlunoSS* abreStricto(const char* data = "10/06/2026")
    {
        // The course comes first and the date after it: Return in the date field asks for the
        // list, and without a course that is refused.
        aciona("ActionAfastDesligAlunoStrictoSensu");
        auto* j = janela<TFormAfastamentoDesligamentoAlunoSS>();
        // ASSERT needs a void function, so here a missing window ends the test with an exception.
        if (!j)
            throw std::runtime_error("no stricto-sensu window");
        escolhePeloBotao(j, "BotaoCurso", "CodCurso", 100);
        QLineEdit* data_ = controle(j, "EditData");
        digita(data_, QString::fromLatin1(data));
        QTest::keyClick(data_, Qt::Key_Return);
        settle();
        return j;
    }

    // The names listed, in order, with their marks.
    static QStringList listados(TFormRegistroEmLote& j)
    {
        QStringList nomes;
        db::DataSet& md = j.MDPessoa;
        // The walk moves the window's own cursor, so the row number is kept and set back;
        // otherwise reading the list would change which row the next mark goes to.
        const int atual = md.recNo();
        for (md.first(); !md.eof(); md.next())
            nomes << md.field(QStringLiteral("NomePessoa")).asString() + QLatin1Char(' ') +
                         md.field(QStringLiteral("Ingressar")).asString();
        md.setRecNo(atual);
        return nomes;
    }

    // Moves to the student's row by a click on the grid and marks it.
    void marca(TFormRegistroEmLote& j, int pessoa, const QString& valor)
    {
        auto* grade = controle<ui::DBGrid>(&j, "GridPessoa");
        // Locating the student serves just to learn the row's position; the cursor then goes back,
        // so that the click is what moves it. Record numbers start at 1 and grid rows at 0: Bruno,
        // record 2, is row 1.
        const int atual = j.MDPessoa.recNo();
        ASSERT_TRUE(j.MDPessoa.locate(QStringLiteral("CodPessoa"), pessoa));
        const int linha = j.MDPessoa.recNo() - 1;
        j.MDPessoa.setRecNo(atual);
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                          grade->visualRect(grade->model()->index(linha, 0)).center());
        settle();
        // The combo writes to the current row, so a click that missed would mark another student.
        // This check stops the helper before that.
        ASSERT_EQ(j.MDPessoa.field(QStringLiteral("CodPessoa")).asInteger(), pessoa);
        escolhe(controle<QComboBox>(&j, "ComboAtualiza"), valor);
    }

    // The registrations of a person: number, kind, start, period, user.
    QStringList registros(int pessoa)
    {
        const db::RowSet r = db::select(
            db,
            QStringLiteral("SELECT NrSeqRegistroAlunoPG, CodRegistroAluno, DataInicio, "
                           "CodPeriodoLetivo, UsuarioUltimaAtu FROM REGISTROALUNOPG WHERE "
                           "CodPessoa = :P ORDER BY NrSeqRegistroAlunoPG"),
            {{QStringLiteral("P"), pessoa}});
        QStringList linhas;
        // A null period or user is shown as "-". The line "2 6 2026-06-10 - 501" reads: number 2,
        // kind 6, starting on 10 June, no period, saved by 501.
        for (int i = 0; i < r.size(); ++i)
            linhas << QStringLiteral("%1 %2 %3 %4 %5")
                          .arg(r.text(i, QStringLiteral("NrSeqRegistroAlunoPG")),
                               r.text(i, QStringLiteral("CodRegistroAluno")),
                               r.date(i, QStringLiteral("DataInicio")).toString(Qt::ISODate),
                               r.value(i, QStringLiteral("CodPeriodoLetivo")).isNull()
                                   ? QStringLiteral("-")
                                   : r.text(i, QStringLiteral("CodPeriodoLetivo")),
                               r.value(i, QStringLiteral("UsuarioUltimaAtu")).isNull()
                                   ? QStringLiteral("-")
                                   : r.text(i, QStringLiteral("UsuarioUltimaAtu")));
        return linhas;
    }

    int todosRegistros() { return count(QStringLiteral("SELECT COUNT(*) FROM REGISTROALUNOPG")); }

    // The marks come from the window's own constants, so the expectations follow the value it
    // stores in Ingressar.
    const QString sim = TFormRegistroEmLote::kSim;
    const QString nao = TFormRegistroEmLote::kNao;
    // Both seams are members, so they are in place before SetUp runs and stay until the fixture is
    // destroyed; a window opened by a test already meets the fixed clock and the scripted dialogs.
    util::ScopedSeam<db::Clock, testsupport::FixedClock> relogio{kAgoraLote};
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
};

// Only the rows marked "SIM" are written, each under the number read with
// the list or, that number taken by a registration another desk added after
// the list was built, past it.
TEST_F(RegistrosEmLoteTest, StrictoWritesOnlyMarkedRowsPastARegistrationAddedMeanwhile)
{
    auto* j = abreStricto();
    // Davi is left out by his registration of kind 5. Carla is listed although she enters after
    // the chosen date; her entry counts against her at the save, not here.
    EXPECT_EQ(listados(*j), (QStringList{u8("ANA ALUNA ") + nao, u8("BRUNO ALUNO ") + nao,
                                         u8("CARLA ALUNA ") + nao}));
    EXPECT_EQ(barra(), QStringLiteral("00000"));
    // Listing alone leaves the window browsing. The choice of a registration moves the toolbar
    // from 00000 to 00011 and frees the marking controls.
    EXPECT_FALSE(controle<QPushButton>(j, "BotaoMarcaSim")->isEnabled());
    escolhePeloBotao(j, "BotaoRegistro", "CodRegistroAluno", 6);
    EXPECT_EQ(barra(), QStringLiteral("00011"));
    // Marks the whole list, after which Bruno is taken out by hand, so Ana and Carla stay marked.
    controle<QPushButton>(j, "BotaoMarcaSim")->click();
    marca(*j, 502, nao);
    EXPECT_EQ(listados(*j), (QStringList{u8("ANA ALUNA ") + sim, u8("BRUNO ALUNO ") + nao,
                                         u8("CARLA ALUNA ") + sim}));
    // Ana had no registration when the list was built, so number 1 was the one read for her. This
    // row takes it, and the save has to move on to 2.
    exec(u8("INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqRegistroAlunoPG, "
            "CodRegistroAluno, DataInicio) VALUES (501, 1, 1, 33, '2026-05-01')"));
    // Drops what was said so far, so the next call returns just the messages of the save.
    novasMensagens();

    aciona("ActionSalvar");
    // Carla enters after the date: skipped without a word.
    EXPECT_EQ(registros(501), (QStringList{QStringLiteral("1 33 2026-05-01 - -"),
                                           QStringLiteral("2 6 2026-06-10 - 501")}));
    EXPECT_TRUE(registros(502).isEmpty());
    EXPECT_TRUE(registros(503).isEmpty());
    // Two students were marked and one is counted; the one skipped for her entry date is not named
    // as a failure.
    EXPECT_EQ(novasMensagens(), QStringList{u8("Registros gravados: 1.")});
    EXPECT_EQ(barra(), QStringLiteral("00000"));
    EXPECT_FALSE(controle<QPushButton>(j, "BotaoMarcaSim")->isEnabled());
}

// A registration, a date and a marked student are required; a refusal
// writes nothing and keeps the window in insert.
TEST_F(RegistrosEmLoteTest, StrictoRefusesWithoutRegistrationDateOrMarkedStudent)
{
    auto* j = abreStricto();
    // The picker opened and closed without a choice.
    dialogos->addScript([](QDialog& d) { d.reject(); });
    // Opening the picker is enough to start the insert even when it is cancelled: the toolbar goes
    // to 00011 with no kind chosen, which is how a save without a registration can be reached.
    controle<QToolButton>(j, "BotaoRegistro")->click();
    voltaDoDialogo();
    EXPECT_EQ(barra(), QStringLiteral("00011"));
    controle<QPushButton>(j, "BotaoMarcaSim")->click();
    novasMensagens();
    aciona("ActionSalvar");
    // The date and the marks are in place here, so the missing registration is the one reason to
    // refuse. The next two steps supply what was missing and take away something else, so each
    // refusal is reached alone.
    EXPECT_EQ(novasMensagens(), QStringList{u8("Selecione a situação a ser registrada!")});

    escolhePeloBotao(j, "BotaoRegistro", "CodRegistroAluno", 5);
    controle(j, "EditData")->clear();
    novasMensagens();
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Informe a data do registro!")});

    digita(controle(j, "EditData"), QStringLiteral("10/06/2026"));
    // The kind and the date are valid again; now the marks are what is missing.
    controle<QPushButton>(j, "BotaoMarcaNao")->click();
    novasMensagens();
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("Nenhum aluno está marcado com SIM para atualização!")});
    // Still the three rows of the fixture: no refusal wrote a part of the batch.
    EXPECT_EQ(todosRegistros(), 3);
    EXPECT_EQ(barra(), QStringLiteral("00011"));
}

// A student whose insert fails is rolled back alone and named at the end;
// the students around it are written, with the chosen period.
TEST_F(RegistrosEmLoteTest, AFailingStudentIsNamedAndTheOthersAreWritten)
{
    // Moves Carla's entry before the chosen date, so that she is written rather than skipped.
    exec(u8("UPDATE ALUNOCURSOPG SET DataIngresso = '2024-01-01' WHERE CodPessoa = 503"));
    auto* j = abreStricto();
    escolhePeloBotao(j, "BotaoRegistro", "CodRegistroAluno", 5);
    escolhe(controle<QComboBox>(j, "ComboPeriodo"), u8("2026/1 - Semestre"));
    controle<QPushButton>(j, "BotaoMarcaSim")->click();
    // Another desk removes Bruno's link after the list was built.
    exec(u8("DELETE FROM ALUNOCURSOPG WHERE CodPessoa = 502"));
    novasMensagens();

    aciona("ActionSalvar");
    // One message carries both the count and the names of those not written.
    EXPECT_EQ(novasMensagens(), QStringList{u8("Registros gravados: 2.\nNão foram gravados os "
                                               "registros de:\nBRUNO ALUNO")});
    EXPECT_EQ(registros(501), QStringList{QStringLiteral("1 5 2026-06-10 2026012 501")});
    EXPECT_EQ(registros(503), QStringList{QStringLiteral("1 5 2026-06-10 2026012 501")});

    // Only the student not written is still marked: saving again, his link
    // back, writes him alone.
    EXPECT_EQ(listados(*j), (QStringList{u8("ANA ALUNA ") + nao, u8("BRUNO ALUNO ") + sim,
                                         u8("CARLA ALUNA ") + nao}));
    exec(u8("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, DataIngresso, "
            "CodTipoAluno) VALUES (502, 1, 100, '2024-08-01', 1)"));
    // The save left the window browsing, so the kind has to be picked again. The period does not:
    // Bruno's row below still gets 2026012 from the first choice.
    escolhePeloBotao(j, "BotaoRegistro", "CodRegistroAluno", 5);
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Registros gravados: 1.")});
    // Ana and Carla still have one registration: the first save cleared their marks, so the second
    // passed them by.
    for (const int pessoa : {501, 502, 503})
        EXPECT_EQ(registros(pessoa), QStringList{QStringLiteral("1 5 2026-06-10 2026012 501")})
            << pessoa;
}

// The COMMIT's answer lost with the session (PostgreSQL), each student's as
// the server did it: Ana's comes back, Bruno's session is ended by the COMMIT
// itself (nothing stored) and Carla's is stored but the server cannot be
// asked again. Ana is written; Bruno is named as not written and Carla apart,
// as not known, both keeping their mark. Saved again, Bruno is written and
// Carla's registration is found by the number read with the list: one
// registration each.
TEST_F(RegistrosEmLoteTest, ACommitNotKnownIsToldApartAndSavingAgainRegistersOnce)
{
    if (testsupport::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "a SQLite connection has no server session to lose";
    exec(u8("UPDATE ALUNOCURSOPG SET DataIngresso = '2024-01-01' WHERE CodPessoa = 503"));
    // Bruno's earlier registration: his is numbered after it.
    exec(u8("INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqRegistroAlunoPG, "
            "CodRegistroAluno, DataInicio) VALUES (502, 1, 1, 33, '2026-05-01')"));
    // The function and the trigger are created in the schema that holds the table, looked up at
    // run time. PostgreSQL keeps unquoted names in lower case, hence the spelling in the query.
    const QString esquema =
        db::selectValue(db, QStringLiteral("SELECT table_schema FROM information_schema.tables "
                                           "WHERE table_name = 'registroalunopg'"))
            .toString();
    // For Bruno's row the function ends the very session that runs it; for other students it lets
    // the row through.
    exec(QStringLiteral("CREATE FUNCTION %1.CORTA_NO_COMMIT() RETURNS trigger LANGUAGE plpgsql "
                        "AS $$ BEGIN IF NEW.CodPessoa = 502 THEN PERFORM "
                        "pg_terminate_backend(pg_backend_pid()); END IF; RETURN NEW; END $$")
             .arg(esquema));
    // Deferred to the end of the transaction, the trigger fires inside COMMIT; fired at the
    // INSERT, it would give an ordinary failed insert. It is created after Bruno's earlier
    // registration went in, since that insert would have set it off as well.
    exec(QStringLiteral("CREATE CONSTRAINT TRIGGER CORTA_NO_COMMIT AFTER INSERT ON "
                        "%1.REGISTROALUNOPG DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE "
                        "FUNCTION %1.CORTA_NO_COMMIT()")
             .arg(esquema));
    auto* j = abreStricto();
    escolhePeloBotao(j, "BotaoRegistro", "CodRegistroAluno", 5);
    controle<QPushButton>(j, "BotaoMarcaSim")->click();
    novasMensagens();

    {
        // Carla's COMMIT, the second to come back: answered by the server,
        // then its session and the way back to it are gone.
        const alunostest::CommitIncerto incerto(principalDb, db, 2);
        // Ana's COMMIT is the first to come back and Bruno's brings no answer, so Carla's is
        // number 2, the count given to the guard. The guard lives for this one save, and the next
        // save runs without it.
        aciona("ActionSalvar");
    }
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("Registros gravados: 1.\nNão foram gravados os registros de:\nBRUNO "
                             "ALUNO\nA conexão com o servidor foi perdida enquanto a gravação era "
                             "confirmada, e não foi possível saber se foram gravados os registros "
                             "de:\nCARLA ALUNA\nEsses alunos continuam marcados: escolha a "
                             "situação e salve de novo. Um registro que já foi gravado é "
                             "encontrado pelo seu número e não é gravado outra vez.")});
    EXPECT_EQ(listados(*j), (QStringList{u8("ANA ALUNA ") + nao, u8("BRUNO ALUNO ") + sim,
                                         u8("CARLA ALUNA ") + sim}));
    // Stored under number 1 although the window could not confirm it. This is the row the second
    // save has to recognise instead of adding a number 2.
    EXPECT_EQ(registros(503), QStringList{QStringLiteral("1 5 2026-06-10 - 501")});

    // With the trigger still there, the second save would lose Bruno's session at COMMIT again.
    exec(QStringLiteral("DROP TRIGGER CORTA_NO_COMMIT ON %1.REGISTROALUNOPG").arg(esquema));
    escolhePeloBotao(j, "BotaoRegistro", "CodRegistroAluno", 5);
    aciona("ActionSalvar");
    // Carla is counted together with Bruno although no new row is added for her; the checks below
    // show her single registration.
    EXPECT_EQ(novasMensagens(), QStringList{u8("Registros gravados: 2.")});
    for (const int pessoa : {501, 503})
        EXPECT_EQ(registros(pessoa), QStringList{QStringLiteral("1 5 2026-06-10 - 501")}) << pessoa;
    EXPECT_EQ(registros(502), (QStringList{QStringLiteral("1 33 2026-05-01 - -"),
                                           QStringLiteral("2 5 2026-06-10 - 501")}));
    EXPECT_EQ(listados(*j), (QStringList{u8("ANA ALUNA ") + nao, u8("BRUNO ALUNO ") + nao,
                                         u8("CARLA ALUNA ") + nao}));
}

// The list for the date left by Tab, as for Return and the calendar: refused
// without a course or with the ingress limits the wrong way round, built
// otherwise; a date left unchanged asks nothing again.
TEST_F(RegistrosEmLoteTest, StrictoDateLeftByTabBuildsTheListThroughTheSameChecks)
{
    // Opened directly and not through abreStricto(), which would choose a course and press Return.
    aciona("ActionAfastDesligAlunoStrictoSensu");
    auto* j = janela<TFormAfastamentoDesligamentoAlunoSS>();
    ASSERT_NE(j, nullptr);
    QLineEdit* data = controle(j, "EditData");
    // The cases run in order on one window and build on each other: the course chosen in the third
    // is still there for the fourth. The date differs in each case that types one, because a date
    // left unchanged would ask for nothing.
    const struct
    {
        const char* caso;
        // Runs before the date is typed; an empty function means there is nothing to prepare.
        std::function<void()> antes;
        // Null means that the field is entered and left without typing.
        const char* data;
        QStringList ditas;
        QStringList lista;
    } casos[] = {
        {"no course", {}, "10/06/2026", {u8("É preciso selecionar um curso!")}, {}},
        {"left again unchanged", {}, nullptr, {}, {}},
        {"limits the wrong way round",
         [&] {
             escolhePeloBotao(j, "BotaoCurso", "CodCurso", 100);
             digita(controle(j, "EditIngressoDe"), QStringLiteral("01/06/2024"));
             digita(controle(j, "EditIngressoAte"), QStringLiteral("01/01/2024"));
         },
         "11/06/2026",
         {u8("Erros nos limites das datas de ingresso no curso!")},
         {}},
        {"listed",
         [&] { digita(controle(j, "EditIngressoAte"), QStringLiteral("31/12/2024")); },
         "12/06/2026",
         {},
         {u8("BRUNO ALUNO ") + nao}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        if (c.antes)
            c.antes();
        // Cleared after the preparation, so that the messages compared come from leaving the date.
        novasMensagens();
        if (c.data)
            digita(data, QString::fromLatin1(c.data));
        else
            testsupport::foca(data);
        QTest::keyClick(data, Qt::Key_Tab);
        settle();
        // A refusal does not hold the focus in the field: Tab moves on in the refused cases as
        // well.
        EXPECT_FALSE(data->hasFocus());
        EXPECT_EQ(novasMensagens(), c.ditas);
        // In the case "listed" the limits run from 01/06/2024 to 31/12/2024, which keeps Bruno
        // (2024-08-01) and drops Ana (2024-03-01) and Carla (2026-07-01).
        EXPECT_EQ(listados(*j), c.lista);
    }
}

// After a save the window browses: no row takes a mark until a registration
// is chosen again, and then the mark is saved.
TEST_F(RegistrosEmLoteTest, AfterASaveNoMarkIsTakenUntilARegistrationIsChosenAgain)
{
    auto* j = abreStricto();
    auto* atualiza = controle<QComboBox>(j, "ComboAtualiza");
    EXPECT_FALSE(atualiza->isEnabled()) << "listed, no registration chosen";
    escolhePeloBotao(j, "BotaoRegistro", "CodRegistroAluno", 6);
    marca(*j, 501, sim);
    aciona("ActionSalvar");
    EXPECT_EQ(barra(), QStringLiteral("00000"));

    // Bruno's row, the mark tried by keyboard and mouse while browsing.
    ASSERT_TRUE(j->MDPessoa.locate(QStringLiteral("CodPessoa"), 502));
    // Bruno's row was reached through the data set because marca() would go on to use the combo,
    // which is disabled here.
    EXPECT_FALSE(atualiza->isEnabled());
    QTest::keyClick(atualiza, Qt::Key_Down);
    QTest::mouseClick(atualiza, Qt::LeftButton);
    settle();
    // Neither event gets through to the disabled combo, and Ana's own SIM was taken back by the
    // save.
    EXPECT_EQ(listados(*j), (QStringList{u8("ANA ALUNA ") + nao, u8("BRUNO ALUNO ") + nao,
                                         u8("CARLA ALUNA ") + nao}));

    escolhePeloBotao(j, "BotaoRegistro", "CodRegistroAluno", 6);
    EXPECT_TRUE(atualiza->isEnabled());
    marca(*j, 502, sim);
    novasMensagens();
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Registros gravados: 1.")});
    // Ana keeps the one registration of the first save; the second wrote Bruno alone.
    EXPECT_EQ(registros(501), QStringList{QStringLiteral("1 6 2026-06-10 - 501")});
    EXPECT_EQ(registros(502), QStringList{QStringLiteral("1 6 2026-06-10 - 501")});
}

// The same checks asked for with Return. Unlike leaving by Tab, Return asks again with the date
// unchanged: 10/06/2026 is typed once and the key pressed three times, for two refusals and then a
// list.
TEST_F(RegistrosEmLoteTest, StrictoListIsRefusedWithoutCourseOrWithReversedLimits)
{
    aciona("ActionAfastDesligAlunoStrictoSensu");
    auto* j = janela<TFormAfastamentoDesligamentoAlunoSS>();
    ASSERT_NE(j, nullptr);
    digita(controle(j, "EditData"), QStringLiteral("10/06/2026"));
    QTest::keyClick(controle(j, "EditData"), Qt::Key_Return);
    EXPECT_EQ(novasMensagens(), QStringList{u8("É preciso selecionar um curso!")});

    escolhePeloBotao(j, "BotaoCurso", "CodCurso", 100);
    digita(controle(j, "EditIngressoDe"), QStringLiteral("01/06/2024"));
    digita(controle(j, "EditIngressoAte"), QStringLiteral("01/01/2024"));
    QTest::keyClick(controle(j, "EditData"), Qt::Key_Return);
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("Erros nos limites das datas de ingresso no curso!")});
    // A refused request leaves no rows in the list.
    EXPECT_TRUE(j->MDPessoa.isEmpty());

    digita(controle(j, "EditIngressoAte"), QStringLiteral("31/12/2024"));
    QTest::keyClick(controle(j, "EditData"), Qt::Key_Return);
    EXPECT_EQ(listados(*j), QStringList{u8("BRUNO ALUNO ") + nao});
}

// The class's active students, or those with situation 30; the date is the
// class's end.
TEST_F(RegistrosEmLoteTest, LatoWritesTheChosenSituationForTheClassStudents)
{
    aciona("ActionSitAcademicaAlunoLactoSensu");
    auto* j = janela<TFormSitAcademicaAlunoLatoSensu>();
    ASSERT_NE(j, nullptr);
    escolhePeloBotao(j, "BotaoCurso", "CodCurso", 300);
    // The choices depend on each other: the edition is offered by its starting year, 2025, and not
    // by its number 1, and the class after it by its short name.
    escolhe(controle<QComboBox>(j, "ComboEdicao"), QStringLiteral("2025"));
    escolhe(controle<QComboBox>(j, "ComboTurma"), QStringLiteral("T1"));
    // Filled from the class's DataFim, 2025-12-20, with nothing typed.
    EXPECT_EQ(controle(j, "EditData")->text(), QStringLiteral("20/12/2025"));
    QComboBox* populacao = controle<QComboBox>(j, "ComboSituacaoAlunos");
    escolhe(populacao, QStringLiteral("Desistente"));
    EXPECT_EQ(listados(*j), QStringList{u8("GIL ALUNO ") + nao});
    // Gil appears here too, since his kind 30 has no resulting status. Fábio, gone with kind 5, is
    // in neither list.
    escolhe(populacao, QStringLiteral("Ativo"));
    EXPECT_EQ(listados(*j), (QStringList{u8("EVA ALUNA ") + nao, u8("GIL ALUNO ") + nao}));

    QComboBox* situacao = controle<QComboBox>(j, "ComboSituacao");
    // Kind 30 comes ahead of kind 27, an order that follows neither ascending code nor name.
    EXPECT_EQ(situacao->itemText(0), QStringLiteral("Desistente"));
    escolhe(situacao, QStringLiteral("Concluinte"));
    // In this window a situation chosen in the combo starts the insert, as the picker does in the
    // other one.
    EXPECT_EQ(barra(), QStringLiteral("00011"));
    controle<QPushButton>(j, "BotaoMarcaSim")->click();
    novasMensagens();
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Registros gravados: 2.")});
    EXPECT_EQ(registros(505), QStringList{QStringLiteral("1 27 2025-12-20 - 501")});
    // Gil's earlier registration stays as it was and the new one follows it as number 2.
    EXPECT_EQ(registros(507), (QStringList{QStringLiteral("1 30 2025-09-01 - -"),
                                           QStringLiteral("2 27 2025-12-20 - 501")}));
    // Three from the fixture and the two written now.
    EXPECT_EQ(todosRegistros(), 5);
}

} // namespace
