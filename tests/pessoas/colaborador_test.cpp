/*
 * Drives the windows for collaborators and their periods from the main window's actions down to
 * the rows they write. The fixture prepares two units and the person 2001 under a fixed clock, and
 * each test adds the periods, rights or scholarships it needs before it opens a window. Searches
 * and other dialogs are answered by scripts, which have to be queued before the action or click
 * that brings the dialog up. Messages gather until novasMensagens takes them, so tests also call
 * it just to drop old ones before a step they check. Outcomes are read from the messages, the
 * state of the window's data sets and direct queries on the tables.
 */
#include "frame/direitos.h"
#include "pessoas/abanecessidades.h"
#include "pessoas/formcolaborador.h"
#include "pessoas/janelas.h"
#include "platform/db/engine.h"
#include "platform/image/jpeg.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/util/text.h"
#include "tests/pessoas/texto.h"
#include "tests/support/construtores.h"
#include "tests/support/digita.h"
#include "tests/support/falhasimulada.h"
#include "tests/support/fixedclock.h"
#include "tests/support/janelafixture.h"
#include "tests/support/salvapor.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <optional>

// Texts shown as text when a comparison fails.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

using pessoas::TFormColaborador;

const QString kFimAntesDoInicio = u8("Campo 'Data de Fim' deve ser maior que Início Colaboração!");
// The messages are compared whole, so the line breaks and runs of spaces inside these texts belong
// to what is expected.
const QString kCredenciadoAntes = u8("Professor com credenciamento anterior à data de início da "
                                     "\r\ncolaboração! Favor verificar!");
const QString kUltimoPeriodo = u8("Por excluir o último período de colaboração você estará "
                                  "excluindo a \r\n      pessoa do cadastro de colaboradores, "
                                  "deseja continuar?");

// GoogleTest builds a new object for each test, so the queued scripts, the fixed clock and the
// simulated failure never carry over from one test to the next. Rounds of a loop inside one test
// do share them, along with the database, and must tidy up for themselves.
class ColaboradorTest : public janelatest::JanelaTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, because the lines below already use principal and db.
        JanelaTest::SetUp();
        principal->usuario.EscopoTotal = true;
        principal->usuario.CodPessoa = QStringLiteral("1001");
        pessoas::RegistraJanelas(*principal);
        // A disabled QAction does not fire when triggered. With these enabled by hand, a test that
        // restricts the user still reaches the search or the refusal it wants to see.
        for (const char* a : {"ActionColaborador", "ActionProfissionalExterno",
                              "ActionDocenteConvidado", "ActionBolsistaColaborador"})
            principal->acao(QString::fromLatin1(a))->setEnabled(true);
        testsupport::insereReferenciasPessoa(db);
        // The tests pair each type with the window that opens it: 1 with ActionDocenteConvidado, 2
        // with ActionColaborador, 4 with ActionBolsistaColaborador and 6 with
        // ActionProfissionalExterno.
        exec(u8("INSERT INTO TIPOCOLABORADOR (CodTipoColaborador, DenominacaoTipoColaborador) "
                "VALUES (1, 'Servidor aposentado convidado'), (2, 'Professor visitante'), "
                "(4, 'Bolsista docente'), (6, 'Profissional de outra instituição')"));
        for (const auto& [codigo, nome] :
             {std::pair{100, "Departamento de Matemática"}, {101, "Departamento de Física"}}) {
            testsupport::insere(
                db, testsupport::Unidade{.codigo = codigo, .nome = u8(nome), .tipo = 4});
            // The search name is kept without accents and in capitals, so 'Departamento de Física'
            // becomes 'DEPARTAMENTO DE FISICA' and is found by the text escolheUnidade types. This
            // and the next statement are updates, so they have to follow the insert of the unit.
            db::exec(db, u8("UPDATE ADMINI.ORGAO SET NomeConsulta = :Q WHERE CodOrgao = :C"),
                     {{u8("Q"), util::removeAccents(u8(nome)).toUpper()}, {u8("C"), codigo}});
            exec(QStringLiteral("UPDATE ADMINI.ORGAOQORVA SET StatusOrgao = 'A' WHERE CodOrgao = "
                                "%1")
                     .arg(codigo));
        }
        // The person most tests open, by typing "ANA" in the search. She has no period yet: each
        // test gives her the one it needs.
        pessoa(2001, "Ana Clara Vidal");
    }

    void pessoa(qlonglong codigo, const char* nome)
    {
        testsupport::insere(db, testsupport::PessoaCadastrada{codigo, u8(nome)});
    }

    // Writes the period straight into the table, past the rules the window applies on saving.
    // Without fim the end is bound as a null of type date, which makes an open period; with it,
    // the period is closed on that day.
    void periodo(qlonglong pessoa, int seq, int tipo, int orgao, const QDate& inicio,
                 const QDate& fim = {})
    {
        db::exec(
            db,
            u8("INSERT INTO COLABORADOR (CodPessoa, NrSeq, CodTipoColaborador, CodOrgao, "
               "DataInicio, DataFim) VALUES (:P, :S, :T, :O, :I, :F)"),
            {{u8("P"), pessoa},
             {u8("S"), seq},
             {u8("T"), tipo},
             {u8("O"), orgao},
             {u8("I"), inicio},
             {u8("F"), fim.isValid() ? QVariant(fim) : QVariant(QMetaType::fromType<QDate>())}});
    }

    void TearDown() override
    {
        // The failure was set up on principalDb, so it is lifted before the base class takes its
        // own things down.
        falha.reset();
        JanelaTest::TearDown();
    }

    // The inserts into the table fail until falha is reset.
    void falhaAoInserir(const char* tabela) { falha.emplace(principalDb, u8(tabela)); }

    // An approved credentialing of the person in the unit, from a date.
    void credenciamento(qlonglong pessoa, int orgao, const QDate& inicio)
    {
        // One parameter list serves both statements, each using just the names it needs. The
        // request is dated 30 days before the start at 9:00: a start on 2004-08-01 gives
        // 2004-07-02 09:00. The request's code is fixed at 1, so a test should call this once.
        const db::Params p{{u8("P"), pessoa},
                           {u8("O"), orgao},
                           {u8("I"), inicio},
                           {u8("S"), QDateTime(inicio.addDays(-30), QTime(9, 0))}};
        db::exec(db,
                 u8("INSERT INTO SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento, CodPessoa, "
                    "CodOrgao) VALUES (1, :P, :O)"),
                 p);
        db::exec(db,
                 u8("INSERT INTO HISTORICOSOLCREDENCIAMENTO (CodSolCredenciamento, "
                    "DataSolicitacao, SitCredenciamento, DataInicio) VALUES (1, :S, 2, :I)"),
                 p);
    }

    // A scholarship programme (7) the collaborator windows offer.
    void programaBolsa()
    {
        // The rows go in from the outside inwards: the financing body and the purpose first, then
        // the funding programme that names the body, its link to the system, and last the
        // scholarship programme that names both purpose and funding programme.
        exec(u8("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao, AmbitoOrgao) VALUES (9001, "
                "'Agência de Fomento', 'E')"));
        exec(u8("INSERT INTO BOLSASNOVO.FINALIDADEBOLSA (CodFinalidadeBolsa, "
                "DenominacaoFinalidadeBolsa) VALUES (1, 'Docência')"));
        db::exec(
            db,
            u8("INSERT INTO BOLSASNOVO.PROGRAMAFOMENTO (CodProgramaFomento, NomeProgramaFomento, "
               "CodOrgaoFinanciador, CodOrgaoGestor, DataInicio) VALUES (1, 'Apoio', 9001, 1, :D)"),
            {{u8("D"), QDateTime(QDate(2008, 1, 1), QTime(0, 0))}});
        exec(u8("INSERT INTO BOLSASNOVO.PROGRAMAFOMENTOSISTEMA (CodProgramaFomento, cd_sistema) "
                "VALUES (1, 'trelmosis')"));
        // The programme starts in 2008, well before the scholarship periods of 2019, 2021 and 2024
        // that the tests use. Its code 7 is the one they pick in the search or pass directly.
        db::exec(
            db,
            u8("INSERT INTO BOLSASNOVO.PROGRAMABOLSA (CodProgramaBolsa, NomeProgramaBolsa, "
               "DataInicio, CodFinalidadeBolsa, CodProgramaFomento) VALUES (7, 'Bolsa Docente', "
               ":D, 1, 1)"),
            {{u8("D"), QDateTime(QDate(2008, 1, 1), QTime(0, 0))}});
    }

    // The action's search: the person found by name and chosen.
    template <class T> T* abre(const char* acao, const char* nome, qlonglong codigo)
    {
        // The script is only stored here; it runs when aciona opens the search. It keeps the
        // pointer nome, not a copy of the text, which works because callers pass literals.
        dialogos->addScript([nome, codigo](QDialog& d) {
            d.findChild<QLineEdit*>(u8("EditAcha"))->setText(u8(nome));
            d.findChild<QPushButton*>(u8("btLocaliza"))->click();
            escolheNaPesquisa(d, u8("CodPessoa"), codigo);
        });
        aciona(acao);
        // Looked up after the action has ended, so it is null when no window opened, and callers
        // assert on it. If the action reuses a window already open, that same one comes back.
        return janela<T>();
    }

    // The open window of the class.
    template <class T> T* janela() const
    {
        // Takes the first match in the list. qobject_cast also accepts derived classes, so asking
        // for TFormColaborador finds whichever collaborator window comes first; a test that asks
        // this way must not leave older ones open.
        for (QMdiSubWindow* sub : principal->mdiArea()->subWindowList())
            if (auto* j = qobject_cast<T*>(sub->widget()))
                return j;
        return nullptr;
    }

    // The rows the action's search lists as it opens (restricted user).
    QList<qlonglong> listados(const char* acao)
    {
        QList<qlonglong> codigos;
        // The script fills a local list by reference, which holds because the search opens and
        // closes inside aciona, before this method returns.
        dialogos->addScript([&codigos](QDialog& d) {
            db::DataSet& linhas = *d.findChild<ui::DBGrid*>(u8("Grid"))->dataSource()->dataSet();
            // Nothing is typed or searched first: these are the rows shown on opening, in the
            // order of the data set, so a comparison with a QList checks the order too.
            for (linhas.first(); !linhas.eof(); linhas.next())
                codigos << linhas.field(u8("CodPessoa")).asInteger();
            // Left without a choice, so the search opens no window and an open one keeps its
            // person.
            d.reject();
        });
        aciona(acao);
        return codigos;
    }

    // Replaces the whole text by typing key by key, so the control's own handling of keys takes
    // part, unlike with setText. Dates are typed as day, month and year without separators:
    // "27022007" is stored as 2007-02-27. The assertion leaves only this helper, and the calling
    // test goes on with the failure recorded.
    static void digita(QLineEdit* e, const QString& texto)
    {
        ASSERT_NE(e, nullptr);
        testsupport::foca(e);
        e->selectAll();
        QTest::keyClicks(e, texto);
    }
    // Null when the window has no such field. digita checks for that, but callers that use the
    // result directly rely on the name being right.
    static QLineEdit* edit(QWidget& w, const char* nome)
    {
        return w.findChild<QLineEdit*>(u8(nome));
    }
    static void clica(QWidget& w, const char* botao)
    {
        // Searched as QAbstractButton so that push buttons, tool buttons and radio buttons are all
        // reached by name. A click on a disabled button does nothing and raises no failure here.
        auto* b = w.findChild<QAbstractButton*>(u8(botao));
        ASSERT_NE(b, nullptr) << botao;
        b->click();
    }
    // A unit picker: the unit found by its name and chosen.
    void escolheUnidade(QWidget& janela, const char* botao, int codigo)
    {
        dialogos->addScript([codigo](QDialog& d) {
            // The text matches both units made in SetUp, so it is the code, 100 or 101, that
            // decides which one is chosen.
            d.findChild<QLineEdit*>(u8("EditAcha"))->setText(u8("DEPARTAMENTO"));
            d.findChild<QPushButton*>(u8("btLocaliza"))->click();
            escolheNaPesquisa(d, u8("CodOrgao"), codigo);
        });
        clica(janela, botao);
    }
    void salva() { aciona("ActionSalvar"); }

    // "Novo" in the collaborator's search, then a person nobody has
    // registered, with the CPF given (none: without one): the new person's
    // window.
    pessoas::TFormPessoaColaborador* novaPessoa(const QString& cpf)
    {
        // Two dialogs follow each other, and their scripts are queued in the order they appear:
        // the search, left by its new-person button, then the registration dialog. Swapping them
        // would send the typing to the search.
        dialogos->addScript([](QDialog& d) { clica(d, "SBNovo"); });
        dialogos->addScript([cpf, this](QDialog& d) {
            // The name is typed in small letters on purpose; the test of a new person expects it
            // back as "Bruno Tavares Leme".
            digita(edit(d, "EditNome"), u8("bruno tavares leme"));
            if (!cpf.isEmpty())
                digita(edit(d, "EditCPF"), cpf);
            digita(edit(d, "EditRG"), u8("4455667"));
            digita(edit(d, "EditDataNascimento"), u8("01011970"));
            digita(edit(d, "EditNomeMae"), u8("clara tavares"));
            clica(d, "BotaoConsultar");
            // The Yes is set between consulting and including, so it is ready for a question the
            // include may ask.
            messages->answer(QMessageBox::Yes);
            clica(d, "BotaoIncluirNovo");
        });
        aciona("ActionColaborador");
        return janela<pessoas::TFormPessoaColaborador>();
    }

    // The person holds the needs 1 'Visual' ("Primeira") and 2 'Auditiva'
    // ("Segunda"); 'Motora' (3) is the type left to add.
    void necessidades()
    {
        // The types and the period are inserted only on the first call of a test, recognised by
        // the type table being empty. Tests call this once per round of a loop, and a second
        // insert would repeat the same rows.
        if (count(u8("SELECT COUNT(*) FROM ADMINI.TIPONECESSIDADEESPECIAL")) == 0) {
            periodo(2001, 1, 2, 100, QDate(2005, 3, 1), QDate(2006, 2, 28));
            exec(u8("INSERT INTO ADMINI.TIPONECESSIDADEESPECIAL (TipoNecessidadeEspecial, "
                    "DenominacaoTipoNecessidadeEsp) VALUES (1, 'Visual'), (2, 'Auditiva'), "
                    "(3, 'Motora')"));
        }
        // The person's needs are put back on every call, so a 'Segunda leve' or a third need saved
        // in one round is gone in the next.
        exec(u8("DELETE FROM ADMINI.NECESSIDADEESPECIALPESSOA"));
        exec(u8("INSERT INTO ADMINI.NECESSIDADEESPECIALPESSOA (CodPessoa, "
                "NrSeqNecessidadeEspecial, TipoNecessidadeEspecial, Descricao) VALUES "
                "(2001, 1, 1, 'Primeira'), (2001, 2, 2, 'Segunda')"));
    }
    // The collaborator window on its needs tab.
    struct AbaNecessidades
    {
        // The three pointers start null, and the two controls stay null if the window did not
        // open. Tests therefore assert on each of them before use.
        pessoas::TFormPessoaColaborador* janela = nullptr;
        ui::DBGrid* grade = nullptr;
        QPlainTextEdit* memo = nullptr;
    };
    AbaNecessidades abreNecessidades()
    {
        AbaNecessidades aba;
        aba.janela = abre<pessoas::TFormPessoaColaborador>("ActionColaborador", "ANA", 2001);
        if (!aba.janela)
            return aba;
        // The enumerator needs its class in front: inside this fixture the bare name
        // AbaNecessidades means the struct above.
        aba.janela->MostraAba(TFormColaborador::AbaNecessidades);
        settle();
        aba.grade = aba.janela->findChild<ui::DBGrid*>(u8("GridNecessidades"));
        aba.memo = aba.janela->findChild<QPlainTextEdit*>(u8("MemoDescricao"));
        // Drops whatever was shown while opening, so the tests compare only the messages of their
        // own steps.
        novasMensagens();
        return aba;
    }
    // "Adiciona Necessidade", 'Motora' chosen in its search.
    void adicionaMotora(QWidget& janela)
    {
        // The window has to be editing already, by ActionNovo or ActionAlterar, when this is
        // called; the tests start one of them first.
        dialogos->addScript([](QDialog& d) {
            d.findChild<QLineEdit*>(u8("EditAcha"))->setText(u8("Motora"));
            d.findChild<QPushButton*>(u8("btLocaliza"))->click();
            escolheNaPesquisa(d, u8("TipoNecessidadeEspecial"), 3);
        });
        clica(janela, "BotaoAdicionaNecessidade");
        settle();
    }
    // Typed at the end of the description, the window active.
    void digitaNaDescricao(QPlainTextEdit* memo, const QString& texto)
    {
        // Qt gives keyboard focus only to widgets of the active window, and activation may arrive
        // later, so it is waited for. Without it the focus check below could fail on some runs.
        principal->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
        testsupport::foca(memo);
        ASSERT_TRUE(memo->hasFocus());
        // Unlike digita, this keeps the text already there and adds to it: 'Segunda' followed by "
        // leve" gives 'Segunda leve'.
        memo->moveCursor(QTextCursor::End);
        QTest::keyClicks(memo, texto);
    }

    // Holds a value only while an insert is meant to fail. emplace starts the failure and reset
    // ends it, so a loop must reset it before its next round writes.
    std::optional<testsupport::FalhaAoInserir> falha;
    // Stands in for the real dialog runner as long as the fixture lives. Being a member, it is in
    // place before SetUp runs and still there in TearDown.
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
    // Windows that ask for the time get 15 June 2026, 10:00, so nothing tested depends on the day
    // the tests run.
    util::ScopedSeam<db::Clock, testsupport::FixedClock> relogio{
        QDateTime(QDate(2026, 6, 15), QTime(10, 0))};
};

// --- A new person with its first period -----------------------------------

struct NovaPessoa
{
    const char* caso;
    const char* cpf;   // typed in the person search
    const char* falha; // the table whose insert fails; none: the save goes through
};

// Fills in a new person and a first period and saves once. The same two counts then prove both
// outcomes: each must show one row written, or none when either insert fails. The second failure
// is the telling one, since the person's row must vanish although its own insert worked.
TEST_F(ColaboradorTest, ANewPersonAndItsFirstPeriodAreWrittenTogetherOrNotAtAll)
{
    const NovaPessoa casos[] = {
        {"with a CPF", "52998224725", nullptr},
        {"without a CPF", "", nullptr},
        {"the person's insert fails", "", "ADMINI.PESSOA"},
        {"the period's insert fails", "", "COLABORADOR"},
    };
    for (const NovaPessoa& c : casos) {
        SCOPED_TRACE(c.caso);
        // Counted afresh each round, as the table already holds other people and only the
        // difference matters.
        const int pessoasAntes = count(u8("SELECT COUNT(*) FROM ADMINI.PESSOA"));
        const QString cpf = u8(c.cpf);
        auto* janela = novaPessoa(cpf);
        ASSERT_NE(janela, nullptr) << dialogos->ran().join(u' ').toStdString() << " | "
                                   << mensagens().join(u'|').toStdString();
        // Both data sets are inserting at once, so one save has to carry the person and the
        // period.
        EXPECT_EQ(janela->QueryPessoa.state(), db::DataSetState::Insert);
        EXPECT_EQ(janela->QueryColaborador.state(), db::DataSetState::Insert);
        // A CPF that found nobody comes locked; none stays to be typed.
        EXPECT_EQ(edit(*janela, "EditCPFBrasileiro")->isReadOnly(), !cpf.isEmpty());
        EXPECT_EQ(janela->QueryPessoa.field(u8("NomePessoa")).asString(), u8("Bruno Tavares Leme"));
        // Without a CPF from the search it is typed in the window, so that every round saves the
        // same number and only the way it came in differs.
        if (cpf.isEmpty())
            digita(edit(*janela, "EditCPFBrasileiro"), u8("52998224725"));

        dialogos->addScript([](QDialog& d) { escolheNaPesquisa(d, u8("EstadoCivil"), 1); });
        clica(*janela, "BotaoEstadoCivil");
        dialogos->addScript([](QDialog& d) { escolheNaPesquisa(d, u8("Escolaridade"), 1); });
        clica(*janela, "BotaoEscolaridade");
        clica(*janela, "RadioGroupSexo0");
        janela->MostraAba(TFormColaborador::AbaEndereco);
        digita(edit(*janela, "EditLogradouro"), u8("Rua Sete"));
        digita(edit(*janela, "EditCidade"), u8("Qorva"));
        // The period is typed on its tab while the person is new.
        janela->MostraAba(TFormColaborador::AbaColaboracao);
        // Even on the period's tab the active data set is the person's, so Salvar goes through the
        // person and takes the period along. After a successful save the same call answers with
        // the period's data set.
        EXPECT_EQ(janela->DataSetAtivo(), &janela->QueryPessoa);
        digita(edit(*janela, "EditInicioColaboracao"), u8("01022005"));
        escolheUnidade(*janela, "BotaoOrgao", 100);
        // The type is set on the data set directly, without going through a control of the window.
        janela->QueryColaborador.field(u8("CodTipoColaborador")).setValue(2);
        // The failure starts only when everything is filled in, so nothing but the save can run
        // into it.
        if (c.falha)
            falhaAoInserir(c.falha);
        novasMensagens();
        salva();
        const int escritos = c.falha ? 0 : 1;
        EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ADMINI.PESSOA")), pessoasAntes + escritos);
        EXPECT_EQ(count(u8("SELECT COUNT(*) FROM COLABORADOR C JOIN ADMINI.PESSOA P ON "
                           "P.CodPessoa = C.CodPessoa WHERE P.NomeConsulta = 'BRUNO TAVARES LEME' "
                           "AND C.NrSeq = 1 AND C.CodOrgao = 100")),
                  escritos);
        if (c.falha) {
            EXPECT_TRUE(novasMensagens().join(u'\n').contains(u8("falha simulada")));
            // Still typed on, and a cancel leaves nothing behind.
            EXPECT_EQ(janela->DataSetAtivo(), &janela->QueryPessoa);
            // A refused save must leave the data set out of browsing, or what was typed could no
            // longer be corrected and saved again.
            EXPECT_NE(janela->QueryPessoa.state(), db::DataSetState::Browse);
            // Lifted before the cancel, so that the rest of this round and the next ones write
            // normally.
            falha.reset();
            aciona("ActionCancelar");
            EXPECT_EQ(ativa(), nullptr);
            continue;
        }
        EXPECT_EQ(novasMensagens(), QStringList{});
        // The new person is loaded with the period list.
        EXPECT_EQ(janela->DataSetAtivo(), &janela->QueryColaborador);
        EXPECT_EQ(janela->QueryColaborador.recordCount(), 1);
        janela->close();
        settle();
        // The period goes before the person it refers to. Both must go, or the next round would
        // find this person in the search and in its counts, and would no longer be testing a new
        // one.
        exec(u8("DELETE FROM COLABORADOR WHERE NrSeq = 1 AND CodOrgao = 100"));
        exec(u8("DELETE FROM ADMINI.PESSOA WHERE NomeConsulta = 'BRUNO TAVARES LEME'"));
    }
}

// The main window's title names the person after a dash, as it names every
// window: the person opened, then a new one as the search gives it, each
// title written on the way alike.
TEST_F(ColaboradorTest, TheMainTitleNamesThePersonAfterADash)
{
    periodo(2001, 1, 2, 100, QDate(2005, 3, 1));
    QStringList titulos;
    const QObject escuta; // goes before the titles do
    // The connection belongs to escuta, which is declared after the list and so destroyed before
    // it. The main window outlives the body of the test and may change its title while being taken
    // down; without this the lambda would write to a list that is gone.
    QObject::connect(principal.get(), &QWidget::windowTitleChanged, &escuta,
                     [&titulos](const QString& titulo) { titulos << titulo; });
    auto* janela = abre<pessoas::TFormPessoaColaborador>("ActionColaborador", "ANA", 2001);
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(principal->windowTitle(), u8("Sistema Trelmo - Colaborador: 2001 - Ana Clara Vidal"));
    janela->close();
    settle();
    ASSERT_NE(novaPessoa(QString()), nullptr);
    // A new person has no code yet, so the title goes straight to the name, where the one above
    // had "2001 - " before it.
    EXPECT_EQ(principal->windowTitle(), u8("Sistema Trelmo - Colaborador: Bruno Tavares Leme"));
    // Titles set for a moment on the way count as well: each must be the bare system name or
    // continue it with the dash.
    for (const QString& titulo : titulos)
        EXPECT_TRUE(titulo == u8("Sistema Trelmo") || titulo.startsWith(u8("Sistema Trelmo - ")))
            << titulo.toStdString();
    aciona("ActionCancelar");
}

// --- The searches' day -----------------------------------------------------

TEST_F(ColaboradorTest, APeriodStartingOnTheFirstOfMarch2007IsListedByNoSearch)
{
    pessoa(2002, "Bruno Leme");
    pessoa(2003, "Carla Dias");
    pessoa(2004, "Davi Souza");
    // The starts stand on both sides of the day: 28 February for 2001, 1 March for 2002 and 2
    // March for 2003. The collaborators' search is expected to list the first, the external
    // professionals' search the third, and 2002 appears in neither.
    periodo(2001, 1, 2, 100, QDate(2007, 2, 28), QDate(2007, 2, 28));
    periodo(2002, 1, 6, 100, QDate(2007, 3, 1));
    periodo(2003, 1, 6, 100, QDate(2007, 3, 2));
    periodo(2004, 1, 2, 101, QDate(2005, 1, 1)); // a unit the user does not manage
    // Both flags go off, so the user's reach comes from the rights table and not from a general
    // permission.
    principal->usuario.EscopoTotal = false;
    principal->usuario.Gerencia = false;
    const QList<frame::Permissao> direitos = {{u8("pg0054"), true, true, true},
                                              {u8("pg0256"), true, true, true}};
    principal->usuario.Permissoes = direitos;
    // The two codes are granted on unit 100 alone. That keeps 2004, whose only period is in 101,
    // out of the first list although the start would fit.
    frame::criaTabelaDireitos(principalDb, {{100, u8("E")}}, direitos);
    EXPECT_EQ(listados("ActionColaborador"), QList<qlonglong>{2001});
    EXPECT_EQ(listados("ActionProfissionalExterno"), QList<qlonglong>{2003});
}

// The window's own Localizar keeps to the units the user manages, as the
// searches that open it.
TEST_F(ColaboradorTest, LocalizarListsOnlyTheCollaboratorsOfTheUsersUnits)
{
    pessoa(2002, "Bruno Leme");
    pessoa(2003, "Carla Dias");
    pessoa(2004, "Davi Souza");
    periodo(2001, 1, 2, 100, QDate(2005, 1, 1));
    periodo(2002, 1, 2, 102, QDate(2005, 1, 1));
    periodo(2003, 1, 6, 101, QDate(2008, 1, 1), QDate(2008, 12, 31));
    periodo(2003, 2, 6, 100, QDate(2009, 1, 1)); // one period in a managed unit is enough
    periodo(2004, 1, 2, 101, QDate(2005, 1, 1));
    principal->usuario.Gerencia = false;
    // The window's code on 100, "gerencia" on 102; another code on 101 does not count.
    frame::criaTabelaDireitos(principalDb, {{100, u8("E")}}, {{u8("pg0054"), true, true, true}});
    // Added by hand because these two units need rights different from those of unit 100. The
    // result is 2001 through the window's own code on 100, 2002 through "gerencia" on 102, 2003
    // through the second period, and 2004 left out because 101 has only pg0256.
    db::exec(principalDb, u8("INSERT INTO DIREITOSORGAOPG (CodOrgao, Escopo, Aplicacao) VALUES "
                             "(101, 'E', 'pg0256'), (102, 'E', 'gerencia')"));
    // The user still has the total scope from SetUp at this point; it is taken away only inside
    // the loop.
    auto* janela = abre<pessoas::TFormPessoaColaborador>("ActionColaborador", "ANA", 2001);
    ASSERT_NE(janela, nullptr);
    const struct
    {
        bool escopoTotal;
        QList<qlonglong> listados;
    } casos[] = {{false, {2001, 2002, 2003}}, {true, {2001, 2002, 2003, 2004}}};
    for (const auto& c : casos) {
        // Changed while the same window stays open, so Localizar has to look at the user's scope
        // at each search, not once when the window is created.
        principal->usuario.EscopoTotal = c.escopoTotal;
        EXPECT_EQ(listados("ActionLocaliza"), c.listados) << c.escopoTotal;
    }
}

// --- Periods ---------------------------------------------------------------

TEST_F(ColaboradorTest, PeriodRulesOnSaving)
{
    pessoa(2002, "Bruno Leme");
    periodo(2001, 1, 2, 100, QDate(2005, 3, 1), QDate(2006, 2, 28));
    // Starts on 2004-08-01 in the period's own unit, seven months before the period does. That is
    // why the saves of this first period all show the credentialing warning.
    credenciamento(2001, 100, QDate(2004, 8, 1));
    auto* janela = abre<pessoas::TFormPessoaColaborador>("ActionColaborador", "ANA", 2001);
    ASSERT_NE(janela, nullptr);
    janela->MostraAba(TFormColaborador::AbaColaboracao);
    ASSERT_EQ(janela->QueryColaborador.recordCount(), 1);

    // An end before the start is refused.
    aciona("ActionAlterar");
    EXPECT_FALSE(edit(*janela, "EditFimColaboracao")->isReadOnly()) << "the latest period's end";
    // 1 January 2005 lies before the start of 1 March 2005, which is what the save refuses.
    digita(edit(*janela, "EditFimColaboracao"), u8("01012005"));
    salva();
    // The order counts: the warning comes first, then the refusal. The window stays in editing, so
    // the next values are typed without another Alterar.
    EXPECT_EQ(novasMensagens(), (QStringList{kCredenciadoAntes, kFimAntesDoInicio}));
    // The earlier credentialing only warns: the edit is saved, with an
    // opinion and its unit.
    digita(edit(*janela, "EditFimColaboracao"), u8("28022007"));
    digita(edit(*janela, "EditParecer"), u8("123/2005"));
    escolheUnidade(*janela, "BotaoOrgaoParecer", 101);
    salva();
    EXPECT_EQ(novasMensagens(), QStringList{kCredenciadoAntes});
    EXPECT_EQ(db::selectValue(db, u8("SELECT CodOrgaoParecer FROM COLABORADOR WHERE CodPessoa = "
                                     "2001 AND NrSeq = 1"))
                  .toInt(),
              101);
    // The stored opinion keeps its unit: the period is edited again.
    aciona("ActionAlterar");
    // One day is taken off the end, so the query below can tell this save from the one before.
    digita(edit(*janela, "EditFimColaboracao"), u8("27022007"));
    salva();
    EXPECT_EQ(novasMensagens(), QStringList{kCredenciadoAntes});
    EXPECT_EQ(
        db::selectValue(db, u8("SELECT DataFim FROM COLABORADOR WHERE CodPessoa = 2001")).toDate(),
        QDate(2007, 2, 27));

    // A new period: the bare prefix of the process number is stored null.
    aciona("ActionNovo");
    // Everything that is not a digit is removed first, so the comparison does not depend on the
    // separators shown. The field is then left as it came, which is the case stored as null.
    EXPECT_EQ(edit(*janela, "EditNrProcesso")->text().remove(QRegularExpression(u8("\\D"))),
              u8("61874"));
    // Starts after the first period's end of 27 February 2007. The save is expected to show no
    // message at all, so the credentialing warning of the earlier saves must not come up here.
    digita(edit(*janela, "EditInicioColaboracao"), u8("01032007"));
    escolheUnidade(*janela, "BotaoOrgao", 100);
    janela->QueryColaborador.field(u8("CodTipoColaborador")).setValue(2);
    salva();
    EXPECT_EQ(novasMensagens(), QStringList{});
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM COLABORADOR WHERE CodPessoa = 2001 AND NrSeq = 2 "
                       "AND NrProcesso IS NULL AND cd_sistema = 'trelmosis'")),
              1);
    // Only the latest period's end may change.
    janela->QueryColaborador.last();
    aciona("ActionAlterar");
    EXPECT_TRUE(edit(*janela, "EditFimColaboracao")->isReadOnly());
    aciona("ActionCancelar");
}

// --- Scholarship holders ---------------------------------------------------

// The identification shows the photo of the person opened, also of one
// opened (by Localizar) while another tab was shown.
TEST_F(ColaboradorTest, TheIdentificationShowsTheOpenedPersonsPhoto)
{
    pessoa(2002, "Bruno Leme");
    QImage imagem(8, 8, QImage::Format_RGB32);
    imagem.fill(Qt::darkGreen);
    // Only 2001 receives a photo. The test looks at whether one is shown, not at its content, so a
    // small plain image is enough.
    db::exec(db, u8("UPDATE ADMINI.PESSOA SET Foto = :F WHERE CodPessoa = 2001"),
             {{u8("F"), image::encodeJpeg(imagem)}});
    periodo(2001, 1, 4, 100, QDate(2019, 3, 1));
    periodo(2002, 1, 4, 100, QDate(2019, 3, 1));
    auto* janela =
        abre<pessoas::TFormBolsistaColaborador>("ActionBolsistaColaborador", "ANA", 2001);
    ASSERT_NE(janela, nullptr);
    auto* foto = janela->findChild<QLabel*>(u8("ImagemFoto"));
    // isVisibleTo answers as if the window itself were shown, but a page behind another tab still
    // counts as hidden. The identification tab must therefore be in front when this is called.
    const auto mostraFoto = [&] { return foto->isVisibleTo(janela) && !foto->pixmap().isNull(); };
    EXPECT_TRUE(mostraFoto());
    const struct
    {
        const char* nome;
        qlonglong codigo;
        bool temFoto;
    } casos[] = {{"BRUNO", 2002, false}, {"ANA", 2001, true}};
    // First to the person without a photo, then back: the old picture has to be cleared, and then
    // loaded again, both times while the period's tab hides the label.
    for (const auto& c : casos) {
        janela->PageControlPessoa()->setCurrentIndex(TFormColaborador::AbaColaboracao);
        dialogos->addScript([&c](QDialog& d) {
            d.findChild<QLineEdit*>(u8("EditAcha"))->setText(u8(c.nome));
            d.findChild<QPushButton*>(u8("btLocaliza"))->click();
            escolheNaPesquisa(d, u8("CodPessoa"), c.codigo);
        });
        aciona("ActionLocaliza");
        // Without the right person loaded, the photo check would say nothing about the case, so
        // the test stops here.
        ASSERT_EQ(janela->CodPessoa(), c.codigo);
        janela->PageControlPessoa()->setCurrentIndex(TFormColaborador::AbaIdent);
        EXPECT_EQ(mostraFoto(), c.temFoto) << c.nome;
    }
}

// Opens a period with an existing scholarship to see that its programme is shown, then saves a new
// one whose last insert fails. The counts return to the single rows set up at the start only if
// everything is undone together.
TEST_F(ColaboradorTest, AScholarshipHolderPeriodIsWrittenWithItsScholarship)
{
    // Goes first, because the scholarship inserted below names programme 7.
    programaBolsa();
    periodo(2001, 1, 4, 100, QDate(2019, 3, 1), QDate(2020, 2, 28));
    db::exec(db,
             u8("INSERT INTO BOLSASNOVO.BOLSA (NrSeqBolsa, CodProgramaBolsa, DataInicio) "
                "VALUES (1, 7, :I)"),
             {{u8("I"), QDateTime(QDate(2019, 3, 1), QTime(0, 0))}});
    // The occupation ties the scholarship to the person and the unit, and starts on the same day
    // as the period, 2019-03-01. The window is expected to find the programme's name from there.
    db::exec(db,
             u8("INSERT INTO BOLSASNOVO.OCUPACAOBOLSA (NrSeqBolsa, NrSeqOcupacaoBolsa, "
                "CodPessoaBolsista, CodOrgaoExercicio, DataInicio, CargaHorariaSemanal) "
                "VALUES (1, 1, 2001, 100, :I, 20)"),
             {{u8("I"), QDateTime(QDate(2019, 3, 1), QTime(0, 0))}});
    auto* janela =
        abre<pessoas::TFormBolsistaColaborador>("ActionBolsistaColaborador", "ANA", 2001);
    ASSERT_NE(janela, nullptr);
    janela->MostraAba(TFormColaborador::AbaColaboracao);
    ASSERT_EQ(janela->QueryColaborador.recordCount(), 1);
    EXPECT_EQ(edit(*janela, "EditBolsa")->text(), u8("Bolsa Docente"));

    // Goes through all the steps of a new period up to the save. The start of 1 March 2021 falls
    // after the first period's end of 28 February 2020.
    const auto novoPeriodo = [&] {
        aciona("ActionNovo");
        digita(edit(*janela, "EditInicioColaboracao"), u8("01032021"));
        escolheUnidade(*janela, "BotaoOrgao", 100);
        digita(edit(*janela, "EditCargaHoraria"), u8("12"));
        dialogos->addScript([](QDialog& d) { escolheNaPesquisa(d, u8("CodProgramaBolsa"), 7); });
        clica(*janela, "BotaoBolsa");
        salva();
    };
    // The occupation's insert fails: neither the period nor the scholarship stays.
    falhaAoInserir("BOLSASNOVO.OCUPACAOBOLSA");
    // The simulated failure stays on for the rest of the test and is lifted in TearDown. The
    // cancel and the delete that follow insert nothing into that table.
    novoPeriodo();
    EXPECT_TRUE(novasMensagens().join(u'\n').contains(u8("falha simulada")));
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM COLABORADOR")), 1);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM BOLSASNOVO.BOLSA")), 1);
    aciona("ActionCancelar");

    // Deleting the only period asks first; No keeps it.
    messages->answer(QMessageBox::No);
    aciona("ActionExcluir");
    EXPECT_EQ(novasMensagens(), QStringList{kUltimoPeriodo});
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM COLABORADOR")), 1);
}

// An open scholarship period keeps an open (null) end.
TEST_F(ColaboradorTest, AnOpenScholarshipPeriodStoresANullEnd)
{
    programaBolsa();
    // Calls the two functions directly, without a window. fim is left unset, and a QDate built by
    // default is invalid; that is the open end which must reach both tables as null.
    pessoas::BolsaDoPeriodo b;
    b.pessoa = 2001;
    b.orgao = 100;
    b.programa = 7;
    b.inicio = QDate(2024, 3, 1);
    b.cargaHoraria = 20;
    // The time is handed over by the caller; it is the same moment the fixture's clock shows.
    b.agora = QDateTime(QDate(2026, 6, 15), QTime(10, 0));
    pessoas::InsereBolsa(db, b);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM BOLSASNOVO.BOLSA WHERE DataFim IS NULL")), 1);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM BOLSASNOVO.OCUPACAOBOLSA WHERE DataFim IS NULL")), 1);
    // The same values are passed again with an end added, and the occupation must now carry one.
    // Only the occupation is checked at this point, not the scholarship's own row.
    b.fim = QDate(2025, 2, 28);
    pessoas::AtualizaBolsa(db, b);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM BOLSASNOVO.OCUPACAOBOLSA WHERE DataFim IS NOT NULL")),
              1);
}

// --- The special-needs tab --------------------------------------------------

TEST_F(ColaboradorTest, TheNeedsTabFollowsTheRightsOfItsOwnCode)
{
    periodo(2001, 1, 2, 100, QDate(2005, 3, 1), QDate(2006, 2, 28));
    const struct
    {
        const char* caso;
        // An empty list and a row with all three flags off are different cases: without the row
        // the tab is hidden, with it the tab shows but Alterar stays disabled.
        QList<frame::Permissao> pg0147; // the group's row for the tab, if any
        bool visivel;
        bool altera;
    } casos[] = {
        {"no right", {}, false, false},
        {"entry only", {{u8("pg0147"), false, false, false}}, true, false},
        {"full", {{u8("pg0147"), true, true, true}}, true, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        principal->usuario.Gerencia = false;
        // pg0054 is granted in full in every round, so the window itself always opens and only the
        // row for the tab varies.
        principal->usuario.Permissoes =
            QList<frame::Permissao>{{u8("pg0054"), true, true, true}} + c.pg0147;
        auto* janela = abre<pessoas::TFormPessoaColaborador>("ActionColaborador", "ANA", 2001);
        ASSERT_NE(janela, nullptr);
        EXPECT_EQ(janela->PageControlPessoa()->isTabVisible(TFormColaborador::AbaNecessidades),
                  c.visivel);
        if (c.visivel) {
            janela->MostraAba(TFormColaborador::AbaNecessidades);
            EXPECT_EQ(habilitada("ActionAlterar"), c.altera);
            // With the tab in front, the window answers with the tab's code instead of its own, so
            // the actions follow the rights of pg0147.
            EXPECT_EQ(janela->IDENTIFICACAO(), u8("pg0147"));
        }
        // Closed so that the next round opens a window under its own rights instead of finding
        // this one.
        janela->close();
        settle();
    }
}

// The need the person was on stays current after a save, a new one too, and
// after Cancelar drops an edit another desk's change refused.
TEST_F(ColaboradorTest, TheNeedsTabComesBackToTheNeedChosen)
{
    enum class Ato { Altera, Novo, Recusada };
    const struct
    {
        const char* nome;
        Ato ato;
        // Counted from 0: row 1 is the second need, and the one added by Novo lands on row 2.
        int linha;             // current after it
        const char* descricao; // shown after it
    } casos[] = {
        {"Alterar on the second, saved", Ato::Altera, 1, "Segunda leve"},
        {"Novo, a third need saved", Ato::Novo, 2, ""},
        {"Alterar on the second, refused, Cancelar", Ato::Recusada, 1, "Outra"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        necessidades();
        const auto [janela, grade, memo] = abreNecessidades();
        ASSERT_NE(janela, nullptr);
        ASSERT_NE(grade, nullptr);
        ASSERT_NE(memo, nullptr);
        // The lists are worked on only while editing.
        aciona(c.ato == Ato::Novo ? "ActionNovo" : "ActionAlterar");
        // The click picks row 1, so a save that fell back to the top of the list would show row 0
        // and fail.
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                          grade->visualRect(grade->model()->index(1, 0)).center());
        ASSERT_EQ(grade->currentIndex().row(), 1);
        if (c.ato == Ato::Novo) {
            adicionaMotora(*janela);
        } else {
            digitaNaDescricao(memo, u8(" leve"));
            // Moving the focus away from the box completes the typing before the save. Saving with
            // the focus still in the box has a test of its own below.
            grade->setFocus();
            settle();
        }
        // Changes the stored row after the window has read it, as another user would. The window's
        // update then finds no row that matches what it read, and its save is refused.
        if (c.ato == Ato::Recusada)
            exec(u8("UPDATE ADMINI.NECESSIDADEESPECIALPESSOA SET Descricao = 'Outra' WHERE "
                    "NrSeqNecessidadeEspecial = 2"));
        salva();
        if (c.ato == Ato::Recusada) {
            EXPECT_EQ(novasMensagens(),
                      QStringList{u8("O registro foi alterado ou excluído por outro usuário; "
                                     "nenhuma linha foi afetada pela alteração.")});
            // Cancelling has to read the row again: 'Outra', the other user's text, is expected in
            // the box, not the ' leve' typed here.
            aciona("ActionCancelar");
        }
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(grade->currentIndex().row(), c.linha) << "the need chosen stays current";
        EXPECT_EQ(memo->toPlainText(), u8(c.descricao));
        janela->close();
        settle();
    }
}

// A description typed and saved at once, the focus still in its box, is
// written: Salvar from the toolbar, the menu or Ctrl+S, for a new need and
// an edited one.
TEST_F(ColaboradorTest, TheNeedsTabWritesTheDescriptionTypedLast)
{
    using testsupport::ViaSalvar;
    // Two kinds of edit by three ways of saving make six rounds, each starting from the same two
    // needs.
    for (const bool nova : {true, false})
        for (const ViaSalvar via : {ViaSalvar::Barra, ViaSalvar::Menu, ViaSalvar::Atalho}) {
            SCOPED_TRACE(std::string(nova ? "a new need, " : "an edited need, ") +
                         testsupport::nomeDaVia(via));
            necessidades();
            const auto [janela, grade, memo] = abreNecessidades();
            ASSERT_NE(janela, nullptr);
            ASSERT_NE(grade, nullptr);
            ASSERT_NE(memo, nullptr);
            aciona(nova ? "ActionNovo" : "ActionAlterar");
            if (nova)
                adicionaMotora(*janela);
            else
                QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                                  grade->visualRect(grade->model()->index(1, 0)).center());
            // The new need starts with an empty description, so the text stands alone; the edited
            // one is added to 'Segunda'. The focus is deliberately left in the box, as the save
            // itself must collect the text.
            digitaNaDescricao(memo, nova ? u8("Cadeira de rodas") : u8(" leve"));
            testsupport::salvaPor(*principal, via);
            settle();
            EXPECT_EQ(novasMensagens(), QStringList());
            EXPECT_FALSE(habilitada("ActionSalvar")) << "the tab still edits";
            const QString esperada = nova ? u8("Cadeira de rodas") : u8("Segunda leve");
            // The row is found by its type, 3 for 'Motora' just added and 2 for the need edited.
            // The database is asked first and the box afterwards, since either could be right
            // without the other.
            EXPECT_EQ(db::selectValue(db,
                                      u8("SELECT Descricao FROM ADMINI.NECESSIDADEESPECIALPESSOA "
                                         "WHERE CodPessoa = 2001 AND TipoNecessidadeEspecial = :T"),
                                      {{u8("T"), nova ? 3 : 2}})
                          .toString(),
                      esperada);
            EXPECT_EQ(memo->toPlainText(), esperada) << "the box shows what was written";
            janela->close();
            settle();
        }
}

// The needs list shows the type's name under its caption, no key nor code,
// as it opens and after a save.
TEST_F(ColaboradorTest, TheNeedsListShowsTheTypesName)
{
    necessidades();
    // A support resource tied to need 1, so that the second grid has a row to show as well.
    exec(u8("INSERT INTO ADMINI.TIPORECURSOAPOIO (TipoRecursoApoio, "
            "DenominacaoTipoRecursoApoio) VALUES (5, 'Lupa')"));
    exec(u8("INSERT INTO ADMINI.RECURSOAPOIOUTILIZADO (CodPessoa, NrSeqNecessidadeEspecial, "
            "TipoRecursoApoio) VALUES (2001, 1, 5)"));
    auto* janela = abreNecessidades().janela;
    ASSERT_NE(janela, nullptr);
    // Turns a grid into one flat list: the captions, a bar, then the cells row by row. A key or
    // code column would add a caption and cells and break the equality. A missing grid gives an
    // empty list, which fails the comparison instead of crashing.
    const auto mostra = [janela](const char* nome) {
        auto* grade = janela->findChild<ui::DBGrid*>(u8(nome));
        QStringList colunas;
        QStringList linhas;
        if (!grade)
            return colunas;
        const QAbstractItemModel& m = *grade->model();
        for (int c = 0; c < m.columnCount(); ++c)
            colunas << m.headerData(c, Qt::Horizontal).toString();
        for (int r = 0; r < m.rowCount(); ++r)
            for (int c = 0; c < m.columnCount(); ++c)
                linhas << m.index(r, c).data().toString();
        return colunas + QStringList{u8("|")} + linhas;
    };
    const QStringList listaNecessidades{u8("Tipo Necessidade"), u8("|"), u8("Visual"),
                                        u8("Auditiva")};
    const QStringList listaRecursos{u8("Recurso Apoio"), u8("|"), u8("Lupa")};
    EXPECT_EQ(mostra("GridNecessidades"), listaNecessidades) << "as the tab opens";
    EXPECT_EQ(mostra("GridRecursos"), listaRecursos) << "as the tab opens";
    // Nothing is changed in between; the point is that the lists loaded again after the save keep
    // the same columns.
    aciona("ActionAlterar");
    salva();
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(mostra("GridNecessidades"), listaNecessidades) << "after a save";
    EXPECT_EQ(mostra("GridRecursos"), listaRecursos) << "after a save";
}

} // namespace

namespace {

// --- Rights and the invited servants ----------------------------------------

TEST_F(ColaboradorTest, NovoWithoutTheRightOpensNoWindow)
{
    principal->usuario.Gerencia = false;
    // The first of the three flags is the one switched off, and the other two stay on, so the
    // refusal depends on that flag alone.
    principal->usuario.Permissoes = {{u8("pg0054"), false, true, true}};
    // Only the search has a script. The refusal must come before the registration dialog, for
    // which nothing is prepared.
    dialogos->addScript([](QDialog& d) { clica(d, "SBNovo"); });
    aciona("ActionColaborador");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Operação não permitida para usuário!")});
    EXPECT_EQ(janela<pessoas::TFormPessoaColaborador>(), nullptr);
}

// A new period of an invited servant takes the loaded person's own
// retirement, not the one chosen last in the retired-staff search.
TEST_F(ColaboradorTest, AnInvitedServantsPeriodTakesThePersonsOwnRetirement)
{
    pessoa(2002, "Bruno Leme");
    pessoa(2003, "Carla Dias");
    exec(u8("INSERT INTO ADMINI.CATEGORIAFUNCIONAL (CodCategoria, NomeCategoria) VALUES "
            "(1, 'Professor Titular')"));
    // Registration 7 belongs to Bruno and 8 to Carla. Their bond numbers differ as well, 2 and 1,
    // so a mix-up shows in both fields checked at the end.
    exec(u8("INSERT INTO ADMINI.SERVIDOR (MatriculaServidor, CodPessoa) VALUES (7, 2002), "
            "(8, 2003)"));
    exec(u8("INSERT INTO ADMINI.DADOFUNCIONAL (MatriculaServidor, NrVinculo, "
            "DataEfetivoExercicioQorva, DataAposentadoria, CodCategoria) VALUES "
            "(7, 2, '1980-01-01', '2012-06-30', 1), (8, 1, '1985-01-01', '2015-01-31', 1)"));
    periodo(2002, 1, 1, 100, QDate(2013, 1, 1), QDate(2014, 12, 31));
    // Needs no WHERE: Bruno's period is the only one in the table at this point.
    exec(u8("UPDATE COLABORADOR SET MatriculaServidor = 7, NrVinculo = 2"));
    auto* janela = abre<pessoas::TFormServidorConvidado>("ActionDocenteConvidado", "BRUNO", 2002);
    ASSERT_NE(janela, nullptr);
    // Another servant is chosen in the retired-staff search...
    dialogos->addScript([](QDialog& d) {
        d.findChild<QLineEdit*>(u8("EditAcha"))->setText(u8("CARLA"));
        d.findChild<QPushButton*>(u8("btLocaliza"))->click();
        escolheNaPesquisa(d, u8("CodPessoa"), 2003);
    });
    aciona("ActionNovo");
    // Choosing Carla turns the same window to her, so her retirement is now the last one picked in
    // that search.
    EXPECT_EQ(janela->CodPessoa(), 2003);
    // ...then the first person is opened again from the main window.
    ASSERT_EQ(abre<pessoas::TFormServidorConvidado>("ActionDocenteConvidado", "BRUNO", 2002),
              janela);
    EXPECT_EQ(janela->CodPessoa(), 2002);
    EXPECT_EQ(janela->QueryColaborador.recordCount(), 1);
    janela->MostraAba(TFormColaborador::AbaColaboracao);
    EXPECT_EQ(janela->findChild<QLabel*>(u8("LabelCategoriaServidor"))->text(),
              u8("Categoria: Professor Titular - Data Aposentadoria: 30/06/2012"));
    aciona("ActionNovo");
    ASSERT_EQ(janela->QueryColaborador.state(), db::DataSetState::Insert);
    // 7 and 2 are Bruno's own values. Had the earlier choice been kept, they would be Carla's 8
    // and 1.
    EXPECT_EQ(janela->QueryColaborador.field(u8("MatriculaServidor")).asInteger(), 7);
    EXPECT_EQ(janela->QueryColaborador.field(u8("NrVinculo")).asInteger(), 2);
    aciona("ActionCancelar");
}

} // namespace

namespace {

// "Não" for the employment bond clears the institution when the period is saved.
TEST_F(ColaboradorTest, NoEmploymentBondClearsTheInstitution)
{
    exec(u8("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao, AmbitoOrgao) VALUES (9002, "
            "'Instituto Serra Alta', 'E')"));
    periodo(2001, 1, 2, 100, QDate(2005, 3, 1), QDate(2006, 2, 28));
    // Sets the bond and its institution on the only period there is, so the window opens with the
    // institution visible.
    exec(u8("UPDATE COLABORADOR SET VinculoEmpregoExterno = 1, InstituicaoEmprego = 9002"));
    auto* janela = abre<pessoas::TFormPessoaColaborador>("ActionColaborador", "ANA", 2001);
    ASSERT_NE(janela, nullptr);
    janela->MostraAba(TFormColaborador::AbaColaboracao);
    EXPECT_TRUE(edit(*janela, "EditInstituicao")->isVisibleTo(janela));
    aciona("ActionAlterar");
    // The buttons are numbered from 0 and the stored values from 1: button 1, the second, is saved
    // as 2.
    clica(*janela, "RadioGroupVinculo1");
    // The field disappears as soon as the button is clicked, while the stored institution is
    // checked only after the save.
    EXPECT_FALSE(edit(*janela, "EditInstituicao")->isVisibleTo(janela));
    salva();
    EXPECT_EQ(novasMensagens(), QStringList{});
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM COLABORADOR WHERE VinculoEmpregoExterno = 2 AND "
                       "InstituicaoEmprego IS NULL")),
              1);
}

} // namespace

namespace {

// CEP is a number: the leading zero lost in storage comes back on screen.
TEST_F(ColaboradorTest, AStoredCepWithALeadingZeroShowsEightDigits)
{
    // Seven digits are stored and eight expected, so one zero is put in front: 1310100 shows as
    // 01310100.
    exec(u8("UPDATE ADMINI.PESSOA SET CEP = 1310100 WHERE CodPessoa = 2001"));
    periodo(2001, 1, 2, 100, QDate(2005, 3, 1), QDate(2006, 2, 28));
    auto* janela = abre<pessoas::TFormPessoaColaborador>("ActionColaborador", "ANA", 2001);
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(edit(*janela, "EditCEP")->text(), u8("01310100"));
}

} // namespace

namespace {

// A person the save refuses for a field on another tab: the window turns to
// that field itself, with no word about changing tabs, and the save goes
// through once the field is typed.
struct FaltaEmOutraAba
{
    const char* acao;
    int tipo;    // of the person's period, which the window's search lists
    QDate desde; // the period's start
};

// Runs the same three saves in each of the four windows that share the base class: one refused for
// the address, one refused for the RG, and the last going through.
TEST_F(ColaboradorTest, ASaveRefusedForAFieldOnAnotherTabTurnsToItAndGoesThroughOnceTyped)
{
    // The starts follow the searches' day tested above: the collaborator's period lies before 1
    // March 2007 and the external professional's after it, so that each search lists Ana.
    const FaltaEmOutraAba casos[] = {
        {"ActionColaborador", 2, QDate(2005, 3, 1)},
        {"ActionProfissionalExterno", 6, QDate(2009, 3, 1)},
        {"ActionDocenteConvidado", 1, QDate(2009, 3, 1)},
        {"ActionBolsistaColaborador", 4, QDate(2009, 3, 1)},
    };
    for (const FaltaEmOutraAba& c : casos) {
        SCOPED_TRACE(c.acao);
        // The previous round left its own period behind and filled in the address and RG.
        // Everything is set back, so that Ana has a single period, of the type this window lists.
        exec(u8("DELETE FROM COLABORADOR"));
        periodo(2001, 1, c.tipo, 100, c.desde);
        // Neither an address nor an RG, as most older records.
        exec(u8("UPDATE ADMINI.PESSOA SET Logradouro = NULL, NrRegistroGeral = NULL, "
                "CPF = '52998224725' WHERE CodPessoa = 2001"));
        // Asked for by the base class, so one loop serves all four kinds of window.
        auto* janela = abre<TFormColaborador>(c.acao, "ANA", 2001);
        ASSERT_NE(janela, nullptr);
        auto* abas = janela->findChild<QTabWidget*>(u8("PageControlPessoa"));
        janela->MostraAba(TFormColaborador::AbaIdent);
        novasMensagens();
        aciona("ActionAlterar");
        digita(edit(*janela, "EditNomePai"), u8("Paulo Vidal"));
        // Saved from the identification: the address, on its own tab, is asked for.
        salva();
        EXPECT_EQ(novasMensagens(), QStringList{u8("Endereço deve ser preenchido! Verifique.")});
        EXPECT_EQ(abas->currentWidget()->objectName(), u8("TabSheetEnd"));
        EXPECT_EQ(QApplication::focusWidget(), edit(*janela, "EditLogradouro"));
        // Typed into whatever has the focus, without selecting the field first, as a person would
        // go on typing right after the message.
        QTest::keyClicks(QApplication::focusWidget(), u8("Rua Nova"));
        // Saved from the address: the RG, back on the identification, is asked for.
        salva();
        EXPECT_EQ(novasMensagens(),
                  QStringList{u8("Campo 'Número do Registro Geral' deve ser preenchido! "
                                 "Verifique.")});
        EXPECT_EQ(abas->currentWidget()->objectName(), u8("TabSheetIdent"));
        EXPECT_EQ(QApplication::focusWidget(), edit(*janela, "EditNrRegistroGeral"));
        QTest::keyClicks(QApplication::focusWidget(), u8("4455667"));
        salva();
        EXPECT_EQ(novasMensagens(), QStringList{});
        // Browsing again means the save was completed. The query then checks the two fields asked
        // for along with the father's name typed at the start, which had to survive both refusals
        // and is stored in capitals.
        EXPECT_EQ(janela->QueryPessoa.state(), db::DataSetState::Browse);
        EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ADMINI.PESSOA WHERE CodPessoa = 2001 AND "
                           "Logradouro = 'Rua Nova' AND NrRegistroGeral = '4455667' AND "
                           "NomePai = 'PAULO VIDAL'")),
                  1);
        // A window left open would be found first by the next round, since the lookup accepts any
        // window of the base class.
        fechaTodasJanelas();
    }
}

} // namespace
