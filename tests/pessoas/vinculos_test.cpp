/*
 * Tests the window that shows a person's bonds and the library's answer about debts. An action
 * opens the person search, a queued script picks someone, and the window then queries a fake
 * library server and loads the bonds through the routine pr_vinculos_pessoa, with one card for
 * each bond. The clock is fixed, so the active or ended answers depend on the seeded dates and not
 * on the day the tests run. The library settings and the registered routine outlive a test, so the
 * fixture resets both when it is torn down.
 */
#include "frame/biblioteca.h"
#include "pessoas/formvinculoqorva.h"
#include "pessoas/framevinculos.h"
#include "pessoas/janelas.h"
#include "platform/db/routines.h"
#include "platform/ui/dbgrid.h"
#include "schema/routines.h"
#include "tests/support/bibliotecafake.h"
#include "tests/support/construtores.h"
#include "tests/support/fixedclock.h"
#include "tests/support/janelafixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using Resposta = testsupport::BibliotecaFake::Resposta;
// Stands for today in the window's date checks; the student links below end relative to it.
const QDate kHojeVinculos(2026, 6, 15);

class VinculosTest : public janelatest::JanelaTest
{
protected:
    void SetUp() override
    {
        JanelaTest::SetUp();
        pessoas::RegistraJanelas(*principal);
        principal->acao(QStringLiteral("ActionVinculoQorva"))->setEnabled(true);
        // The port is the one the fake listens on; the fake is a member, so it already exists when
        // SetUp runs.
        frame::ConfiguraBiblioteca({QStringLiteral("127.0.0.1"), biblioteca.porta(), 500});
        pessoa(2001, "ANA CLARA VIDAL");
    }
    void TearDown() override
    {
        // Done before the members are destroyed, so the settings no longer point at the fake's
        // port once it is gone.
        frame::ConfiguraBiblioteca({});
        schema::registerServerRoutines(); // a test may have replaced the bonds routine
        JanelaTest::TearDown();
    }

    // The same text fills the name and the search name, so callers pass it in capitals and without
    // accents, the form the search name has.
    void pessoa(qlonglong codigo, const char* nome)
    {
        db::exec(db,
                 QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, NomeConsulta, "
                                "Telefone) VALUES (:C, :N, :N, '3222-1000')"),
                 {{QStringLiteral("C"), codigo}, {QStringLiteral("N"), QString::fromUtf8(nome)}});
    }

    // The person picked in the action's search, as a person would.
    pessoas::TFormVinculoQorva* abreCartao(const char* nome)
    {
        // Queued before the action is triggered, because the search dialog opens inside aciona.
        // The script clicks the first row found, so the typed text must match the wanted person
        // first.
        dialogos->addScript([nome](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("EditAcha"))->setText(QString::fromUtf8(nome));
            d.findChild<QPushButton*>(QStringLiteral("btLocaliza"))->click();
            auto* grid = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->visualRect(grid->model()->index(0, 0)).center());
            d.findChild<QPushButton*>(QStringLiteral("btOk"))->click();
        });
        aciona("ActionVinculoQorva");
        return janela();
    }

    // subWindowList gives windows in creation order by default, so the last is the newest. Null
    // means there is no window or the newest is of another type.
    pessoas::TFormVinculoQorva* janela() const
    {
        const auto subs = principal->mdiArea()->subWindowList();
        return subs.isEmpty() ? nullptr
                              : qobject_cast<pessoas::TFormVinculoQorva*>(subs.last()->widget());
    }

    // Finds a child by object name at any depth. A missing one fails the test with its name, but
    // EXPECT does not stop the test, so the null still reaches the caller.
    template <class T> T* filho(QWidget* w, const char* nome)
    {
        T* f = w->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(f, nullptr) << nome;
        return f;
    }

    // Every card's title and its "Ativo:" answer.
    QStringList cartoes(pessoas::TFormVinculoQorva* j)
    {
        // Gives texts such as "Servidor=não" in the order the cards are held, so one comparison
        // covers titles, answers and order.
        QStringList s;
        for (pessoas::TFrameVinculoPessoa* c : j->FrameVinculos->Cartoes())
            s << filho<QGroupBox>(c, "GroupBoxVinculo")->title() + QLatin1Char('=') +
                     filho<QLabel>(c, "LabelAtivoValor")->text();
        return s;
    }

    // Members are built before SetUp and destroyed after TearDown, so the dialogs and the clock
    // stay replaced during the base fixture's own steps too.
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
    util::ScopedSeam<db::Clock, testsupport::FixedClock> relogio{
        QDateTime(kHojeVinculos, QTime(10, 0))};
    testsupport::BibliotecaFake biblioteca;
};

// A query that fails must read as unavailable and raise one message, because "Não" would state
// that the person has no debt. Red and bold are reserved for "Sim". The short answer is expected
// to read as a plain no, without a message.
TEST_F(VinculosTest, TheLibraryAnswerIsShownAndAFailureIsNeverNo)
{
    const struct
    {
        Resposta resposta;
        const char* texto;
        bool destaque;
        int mensagens;
    } casos[] = {
        {Resposta::Sim, "Sim", true, 0},
        {Resposta::Nao, "Não", false, 0},
        {Resposta::Silencio, "Indisponível", false, 1},
        {Resposta::Interrompida, "Indisponível", false, 1},
        {Resposta::Curta, "Não", false, 0},
    };
    for (const auto& c : casos) {
        // Set before the card opens, since opening it is what sends the query.
        biblioteca.responde(c.resposta);
        // The result is dropped on purpose: messages from earlier cases are taken out here, so the
        // count below belongs to this case.
        novasMensagens();
        auto* janela = abreCartao("ANA");
        ASSERT_NE(janela, nullptr);
        auto* r = filho<QLabel>(janela, "LabelDebitoResposta");
        EXPECT_EQ(r->text(), QString::fromUtf8(c.texto));
        EXPECT_EQ(r->styleSheet().contains(QLatin1String("red")), c.destaque) << c.texto;
        EXPECT_EQ(r->styleSheet().contains(QLatin1String("bold")), c.destaque) << c.texto;
        EXPECT_EQ(novasMensagens().size(), c.mensagens) << c.texto;
    }
    // One card at a time, for the person chosen, asked with the person's code.
    EXPECT_EQ(principal->mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(biblioteca.pedidos().value(0), QByteArray("2001$"));
    EXPECT_EQ(janela()->windowTitle(), QStringLiteral("Vínculo Qorva: 2001 - ANA CLARA VIDAL"));
    EXPECT_EQ(filho<QLineEdit>(janela(), "EditTelefone")->text(), QStringLiteral("3222-1000"));
}

TEST_F(VinculosTest, OnlyTheSearchIsOnInTheToolbar)
{
    auto* janela = abreCartao("ANA");
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(barra(), QStringLiteral("00000"));
    EXPECT_TRUE(habilitada("ActionLocaliza"));
}

// The card's search asks for another person and opens a new card.
TEST_F(VinculosTest, TheSearchOpensAnotherPersonsCard)
{
    pessoa(2002, "BRUNO TAVARES LIMA");
    ASSERT_NE(abreCartao("ANA"), nullptr);
    abreCartao("BRUNO");
    settle();
    // A new card replaces the open one.
    EXPECT_EQ(principal->mdiArea()->subWindowList().size(), 1);
    ASSERT_NE(janela(), nullptr);
    EXPECT_EQ(janela()->CodPessoaVinculo, 2002);
    // This second search is cancelled. No pending script proves that the dialog was shown, and the
    // empty window list shows that the old card closes even when nobody new is chosen.
    dialogos->addScript([](QDialog& d) { d.reject(); });
    aciona("ActionLocaliza");
    settle();
    EXPECT_EQ(dialogos->pendingScripts(), 0);
    EXPECT_TRUE(principal->mdiArea()->subWindowList().isEmpty());
}

TEST_F(VinculosTest, NoBondShowsOnlyTheNoBondText)
{
    auto* janela = abreCartao("ANA");
    ASSERT_NE(janela, nullptr);
    EXPECT_TRUE(janela->FrameVinculos->Cartoes().isEmpty());
    // isHidden reports the label's own hidden state, so the check does not depend on the window
    // being visible on screen.
    EXPECT_FALSE(filho<QLabel>(janela, "LabelSemVinculo")->isHidden());
    EXPECT_TRUE(filho<QLabel>(janela, "LabelVinculosIncompletos")->isHidden());
}

// Bonds read from the schema: a student link that ended today is over, one
// ending tomorrow is not; a servant retired in the past is not active.
TEST_F(VinculosTest, BondsAreJudgedAgainstTheReferenceDate)
{
    // Both courses belong to programme 1, which sits in unit 200. They differ in level, 2 for the
    // master's and 1 for the doctorate, and are expected to give two different kinds of card.
    testsupport::insere(db, testsupport::Unidade{.codigo = 200, .nome = QStringLiteral("PPGMAT")});
    testsupport::insere(db, testsupport::Programa{.codigo = 1, .orgao = 200});
    exec(
        QStringLiteral("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
                       "AmbitoNivelCursoPG, SiglaNivelCursoPG) VALUES (1, 'Doutorado', 'S', 'DO'), "
                       "(2, 'Mestrado Acadêmico', 'S', 'ME')"));
    testsupport::insere(
        db, testsupport::Curso{
                .codigo = 10, .nome = QStringLiteral("Mestrado"), .programa = 1, .nivel = 2});
    testsupport::insere(
        db, testsupport::Curso{
                .codigo = 11, .nome = QStringLiteral("Doutorado"), .programa = 1, .nivel = 1});
    exec(QStringLiteral("INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, NomeRegistroAluno, "
                        "SitAluDecorrenteRegistro) VALUES (90, 'Desligamento', 'DESLIGADO')"));
    // Link 1 leaves on 2026-06-15, the fixed date, and link 2 on 2026-06-16. The exit day itself
    // no longer counts as active, so the expected answers are "não" and "sim".
    for (const auto& [seq, curso, saida] :
         {std::tuple{1, 10, kHojeVinculos}, std::tuple{2, 11, kHojeVinculos.addDays(1)}}) {
        // One set of values serves both inserts, each naming just the parameters it needs.
        const db::Params p{{QStringLiteral("S"), seq},
                           {QStringLiteral("C"), curso},
                           {QStringLiteral("I"), QDate(2020 + seq, 3, 1)},
                           {QStringLiteral("F"), saida}};
        db::exec(db,
                 QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, "
                                "DataIngresso) VALUES (2001, :S, :C, :I)"),
                 p);
        // The exit is the start of a registration that ends the link.
        db::exec(db,
                 QStringLiteral("INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                "NrSeqRegistroAlunoPG, CodRegistroAluno, DataInicio) VALUES "
                                "(2001, :S, 1, 90, :F)"),
                 p);
    }
    exec(QStringLiteral("INSERT INTO ADMINI.SERVIDOR (MatriculaServidor, CodPessoa) VALUES "
                        "(50001, 2001)"));
    exec(QStringLiteral("INSERT INTO ADMINI.DADOFUNCIONAL (MatriculaServidor, NrVinculo, "
                        "DataEfetivoExercicioQorva, DataAposentadoria) VALUES "
                        "(50001, 1, '2000-01-10', '2019-05-01')"));
    // These names become the card titles. The cards are expected in the order 1, 6, 7, which is
    // why position 1 below is the master's card.
    exec(QStringLiteral("INSERT INTO ADMINI.TIPOVINCULOPESSOA (TipoVinculo, "
                        "DenominacaoTipoVinculo) VALUES (1, 'Servidor'), (6, 'Aluno de Mestrado'), "
                        "(7, 'Aluno de Doutorado')"));
    auto* janela = abreCartao("ANA");
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(cartoes(janela),
              (QStringList{QStringLiteral("Servidor=não"), QStringLiteral("Aluno de Mestrado=não"),
                           QStringLiteral("Aluno de Doutorado=sim")}));
    auto* mestrado = janela->FrameVinculos->Cartoes().at(1);
    // PPGMAT is the name of unit 200, reached from course 10 through programme 1.
    EXPECT_EQ(filho<QLineEdit>(mestrado, "EditPrograma")->text(), QStringLiteral("PPGMAT"));
    EXPECT_FALSE(filho<QWidget>(mestrado, "PanelPrograma")->isHidden());
}

// The routine stands for the administrative database: a foundation servant
// and a routine that fails part-way.
TEST_F(VinculosTest, FoundationCardAndAFailedLoadAreShown)
{
    exec(QStringLiteral("INSERT INTO ADMINI.TIPOVINCULOPESSOA (TipoVinculo, "
                        "DenominacaoTipoVinculo) VALUES (12, 'Servidor de Fundação')"));
    // Replaced before the card opens, so the load reads this single row instead of the schema
    // tables.
    db::registerRoutine(QStringLiteral("pr_vinculos_pessoa"),
                        [](const QSqlDatabase&, const QVariantList&) {
                            const QStringList colunas{QStringLiteral("TipoVinculo"),
                                                      QStringLiteral("Matricula"),
                                                      QStringLiteral("Curso"),
                                                      QStringLiteral("ProgramaPG"),
                                                      QStringLiteral("OrgaoExercicio"),
                                                      QStringLiteral("DataIngresso"),
                                                      QStringLiteral("DataAfastamento"),
                                                      QStringLiteral("AnoSemIngressoGrad"),
                                                      QStringLiteral("AnoSemAfastamentoGrad"),
                                                      QStringLiteral("MotivoAfastamentoGrad"),
                                                      QStringLiteral("NrVinculoServidor"),
                                                      QStringLiteral("CategoriaFuncional"),
                                                      QStringLiteral("DataAposentadoria"),
                                                      QStringLiteral("SiglaFundacao")};
                            // Cells left unset stay null. Positions follow colunas: 0 is the bond
                            // type, 5 the start date and 13 the foundation. With no leaving or
                            // retirement date, the bond is expected to show as active.
                            QVariantList linha(colunas.size());
                            linha[0] = 12;
                            linha[5] = QDate(2010, 1, 1);
                            linha[13] = QStringLiteral("FUNDAQ");
                            return db::RowSet(colunas, {linha});
                        });
    auto* janela = abreCartao("ANA");
    ASSERT_NE(janela, nullptr);
    // Asserted and not just expected, because first() needs a list that is not empty.
    ASSERT_EQ(janela->FrameVinculos->Cartoes().size(), 1);
    auto* c = janela->FrameVinculos->Cartoes().first();
    EXPECT_EQ(filho<QLabel>(c, "LabelFundacao")->text(), QStringLiteral("Fundação:"));
    EXPECT_FALSE(filho<QWidget>(c, "PanelFundacao")->isHidden());
    EXPECT_TRUE(filho<QWidget>(c, "PanelAposentadoria")->isHidden());
    EXPECT_EQ(filho<QLineEdit>(c, "EditFundacao")->text(), QStringLiteral("FUNDAQ"));
    EXPECT_EQ(cartoes(janela), QStringList{QStringLiteral("Servidor de Fundação=sim")});

    // Registering under the same name replaces the routine again. The return type is written out
    // because a lambda that just throws would otherwise be deduced as returning void.
    db::registerRoutine(QStringLiteral("pr_vinculos_pessoa"),
                        [](const QSqlDatabase&, const QVariantList&) -> db::RowSet {
                            throw std::runtime_error("administrative database unreachable");
                        });
    // Reloads in the window that already shows the foundation card. The exception must not escape
    // this call, the old card must go, and the incomplete notice must appear in place of the
    // no-bond text, since a failed load says nothing about whether the person has bonds.
    janela->FrameVinculos->CarregaVinculos();
    EXPECT_TRUE(janela->FrameVinculos->Cartoes().isEmpty());
    EXPECT_FALSE(filho<QLabel>(janela, "LabelVinculosIncompletos")->isHidden());
    EXPECT_TRUE(filho<QLabel>(janela, "LabelSemVinculo")->isHidden());
}

} // namespace
