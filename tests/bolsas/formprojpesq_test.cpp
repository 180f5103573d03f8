// The research project window, opened as the program window opens it and
// driven through its pages, pickers and the main window's record actions.
#include "bolsas/dadosprojeto.h"
#include "bolsas/formprojpesq.h"
#include "bolsas/janelas.h"
#include "cursos/aberturapesquisa.h"
#include "cursos/formprogramapg.h"
#include "cursos/janelas.h"
#include "frame/dados.h"
#include "frame/formlocareaconhec.h"
#include "platform/db/clock.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/opener.h"
#include "platform/util/text.h"
#include "schema/demodata.h"
#include "tests/bolsas/janelapesquisa.h"
#include "tests/bolsas/textos.h"
#include "tests/support/diassemmeianoite.h"
#include "tests/support/falhasimulada.h"
#include "tests/support/fixedclock.h"
#include "tests/support/janelafixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using bolsas::TFormProjPesq;
using bolsastest::u8;

// The first text is expected when a changed end leaves days without a coordinator, the second when
// a participation is deleted.
const QString kSemCoordenador = u8("O Projeto de Pesquisa não pode ficar sem coordenador!");
const QString kSemCoordenadorNoPeriodo =
    u8("O Projeto de Pesquisa não pode ficar sem coordenador durante qualquer período de sua "
       "existência!");

// Project 901 of the first program's first line started on 01/02/2023 and is
// open; today is 10/10/2023.
class FormProjPesqTest : public pesquisatest::JanelaPesquisaTest
{
protected:
    void SetUp() override
    {
        JanelaPesquisaTest::SetUp();
        // The four people are added to the demonstration's own, with codes that the tests use
        // directly in participa and in the team lists.
        const struct
        {
            int codigo;
            const char* nome;
            const char* fora;
        } pessoas[] = {{501, "Ana Coordenadora", "N"},
                       {502, "Bruno Coordenador", "N"},
                       {503, "Carla Pesquisadora", "N"},
                       {504, "Davi Técnico", "N"}};
        // NomeConsulta holds the name without accents and in capitals: "Davi Técnico" is stored as
        // "DAVI TECNICO". The tests can then type "ana coord" or "carla" in the search and find
        // the person.
        for (const auto& p : pessoas)
            db::exec(db,
                     QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, "
                                    "NomeConsulta, IndicadorForaQorva) VALUES (:C, :N, :NC, :F)"),
                     {{QStringLiteral("C"), p.codigo},
                      {QStringLiteral("N"), u8(p.nome)},
                      {QStringLiteral("NC"), util::removeAccents(u8(p.nome)).toUpper()},
                      {QStringLiteral("F"), QLatin1String(p.fora)}});
        exec(QStringLiteral(
            "INSERT INTO PROJETOPESQUISA (CodProjeto, TituloProjeto, TituloConsulta, "
            "IndicadorVinculoProjeto, CodLinha, SitProjetoPesquisa, DataInicio, DataPrevisaoFim, "
            "CodAreaConhecimento, LocalOrigem, UnidadeOrigem) VALUES (901, 'Grupos finitos', "
            "'GRUPOS FINITOS', 'L', 1, 0, '2023-02-01', '2024-12-31', '10100008', 200, 100)"));
    }

    // A participation in project 901; an invalid end leaves it open.
    void participa(int pessoa, const char* forma, const QDate& inicio, const QDate& fim = {})
    {
        // The row goes straight to the table, past the window's rules, so a test can start from
        // any team. An open end is bound as a null that still carries the date type.
        db::exec(db,
                 QStringLiteral("INSERT INTO ATIVIDADEPESQUISA (CodProjeto, CodPessoa, "
                                "DataInicio, DataFim, FormaParticipacao) VALUES (901, :P, :I, "
                                ":F, :Fo)"),
                 {{QStringLiteral("P"), pessoa},
                  {QStringLiteral("I"), inicio},
                  {QStringLiteral("F"),
                   fim.isValid() ? QVariant(fim) : QVariant(QMetaType::fromType<QDate>())},
                  {QStringLiteral("Fo"), QLatin1String(forma)}});
    }

    // The window as the program window opens it: a project, or a new one of
    // the first program (in a line when given).
    TFormProjPesq* abre(qlonglong projeto, std::optional<qlonglong> linha = {})
    {
        // The project's code chooses the mode: 0 opens a new project with mode 1, any other code
        // opens that project with mode 2. Unit 200 and program 1 are passed both ways.
        cursos::AberturaProjeto a;
        a.ModoAbertura = projeto ? 2 : 1;
        a.CodProjeto = projeto;
        a.CodOrgao = 200;
        a.CodPrograma = 1;
        a.CodLinha = linha;
        cursos::AberturaPesquisaRegistrada().ProjPesq(a);
        settle();
        auto* janela = qobject_cast<TFormProjPesq*>(ativa());
        EXPECT_NE(janela, nullptr);
        if (janela)
            janela->resize(900, 700);
        // The helpers called without a window, such as filho, digita and clicaLinha, work on
        // m_janela. A test that moves to another window has to set it by hand.
        m_janela = janela;
        return janela;
    }

    // In the and/or search: the term searched and the first row picked.
    void escolheNoLocaliza(const QString& termo)
    {
        // The script is queued now and runs when the dialog opens, after this function has
        // returned, so the term is captured by value.
        dialogos->addScript([termo](QDialog& d) {
            // Without a term the list as it opened.
            if (!termo.isEmpty()) {
                d.findChild<QLineEdit*>(QStringLiteral("EditAcha"))->setText(termo);
                QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("btLocaliza")),
                                  Qt::LeftButton);
            }
            auto* grade = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
            // An empty result ends the script here, before a row that does not exist is clicked.
            ASSERT_GE(grade->model()->rowCount(), 1);
            // The new size and the short wait let the grid lay out its rows, so that the rectangle
            // of the first one is a real place to click.
            d.resize(500, 400);
            QTest::qWait(10);
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                              grade->visualRect(grade->model()->index(0, 0)).center());
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("btOk")), Qt::LeftButton);
        });
    }

    // A click on the situation's option, on its circle.
    void situacaoClicada(int situacao)
    {
        // The situation's number is used as the index of its button, so the order of the options
        // in the form matters here.
        QRadioButton* b = filho<ui::DBRadioGroup>("RadioSituacao")->button(situacao);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
        EXPECT_TRUE(b->isChecked());
    }

    // A new project's identification, typed; the area picked.
    void preencheNovo(const QString& titulo, int situacao, const QString& inicio)
    {
        // Fills what a new project needs apart from its coordinator, which each test picks or
        // leaves out. The situation is chosen before the dates are typed.
        digita(filho<QLineEdit>("EditTitulo"), titulo);
        situacaoClicada(situacao);
        digita(filho<QLineEdit>("EditInicio"), inicio);
        digita(filho<QLineEdit>("EditPrevisaoFim"), QStringLiteral("31/12/2025"));
        // The area's search is not driven: the script writes the choice into the form's two result
        // fields and accepts. The cast relies on BotaoArea opening that form and no other.
        dialogos->addScript([](QDialog& d) {
            auto& area = static_cast<frame::TFormLocAreaConhec&>(d);
            area.CodAreaEscolhida = QStringLiteral("10100008");
            area.NomeAreaEscolhida = u8("Matemática");
            d.done(QDialog::Accepted);
        });
        QTest::mouseClick(filho<QToolButton>("BotaoArea"), Qt::LeftButton);
        voltaDoDialogo();
    }

    // "person start/end" of the project's team, by person.
    QStringList equipe(int projeto = 901)
    {
        // Read from the database and not from the window, so it shows what was stored. An open
        // participation has no end and its text stops at the slash, as in "501 2023-02-01/".
        const db::RowSet rs = db::select(
            db,
            QStringLiteral("SELECT CodPessoa, DataInicio, DataFim FROM ATIVIDADEPESQUISA "
                           "WHERE CodProjeto = :P ORDER BY CodPessoa, DataInicio"),
            {{QStringLiteral("P"), projeto}});
        QStringList out;
        for (int r = 0; r < rs.size(); ++r)
            out << QStringLiteral("%1 %2/%3")
                       .arg(rs.integer(r, QStringLiteral("CodPessoa")))
                       .arg(rs.date(r, QStringLiteral("DataInicio")).toString(Qt::ISODate),
                            rs.date(r, QStringLiteral("DataFim")).toString(Qt::ISODate));
        return out;
    }

    // Being a member, the clock is already fixed when SetUp runs. The tests rely on this day both
    // as a limit, as for a proposal's start, and as a date typed into a new project.
    util::ScopedSeam<db::Clock, testsupport::FixedClock> relogio{
        QDateTime(QDate(2023, 10, 10), QTime(9, 0))};
};

TEST_F(FormProjPesqTest, TheTeamPageKeepsACoordinatorOnEveryDay)
{
    // Both coordinators are open at first and overlap from May on, so one of them can be ended
    // without leaving a gap, but not both.
    participa(501, "C", QDate(2023, 2, 1));
    participa(502, "C", QDate(2023, 5, 1));
    TFormProjPesq* janela = abre(901);
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Projeto de Pesquisa: Grupos finitos"));
    mostra("pg0124");
    EXPECT_EQ(janela->IDENTIFICACAO(), QStringLiteral("pg0124"));
    // Ends a participation through the page: the row is chosen, opened for change, given its end
    // and saved. It checks no outcome, because the same steps are accepted once and refused once
    // below.
    const auto encerra = [&](int pessoa, const char* fim) {
        clicaLinha("GridEquipe", "CodPessoa", pessoa);
        aciona("ActionAlterar");
        // A stored participation changes only its end.
        EXPECT_FALSE(filho<QWidget>("EditInicioParticipante")->isEnabled());
        digita(filho<QLineEdit>("EditFimParticipante"), QLatin1String(fim));
        aciona("ActionSalvar");
    };
    // C2 covers C1's days from August on.
    encerra(501, "31/07/2023");
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(equipe(), (QStringList{QStringLiteral("501 2023-02-01/2023-07-31"),
                                     QStringLiteral("502 2023-05-01/")}));

    // Person 501 already ended on 31/07/2023, so ending 502 on 30/09/2023 would leave the still
    // open project without a coordinator from October on.
    encerra(502, "30/09/2023");
    EXPECT_EQ(novasMensagens(), QStringList{kSemCoordenador});
    // The refused change stays open for correction, so it has to be cancelled before another row
    // is chosen.
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
    aciona("ActionCancelar");

    clicaLinha("GridEquipe", "CodPessoa", 502);
    // The answer is queued before the action, because the question is asked inside it.
    messages->answer(QMessageBox::Yes);
    aciona("ActionExcluir");
    // The question comes first and the refusal after the Yes. Without 502 no coordinator would
    // remain from 1 August on, and the team below is unchanged.
    EXPECT_EQ(novasMensagens(), (QStringList{u8("Confirma Exclusão?"), kSemCoordenadorNoPeriodo}));
    EXPECT_EQ(equipe(), (QStringList{QStringLiteral("501 2023-02-01/2023-07-31"),
                                     QStringLiteral("502 2023-05-01/")}));
}

// Another desk saves the project's objective and expected end while this
// window changes its title: the stale copy is refused as a deleted project is,
// the other desk's values stay, and the typed title stays in the window.
TEST_F(FormProjPesqTest, AStaleProjectNeverOverwritesWhatAnotherDeskSaved)
{
    // With a coordinator in place, the missing coordinator cannot be what refuses the save.
    participa(501, "C", QDate(2023, 2, 1));
    TFormProjPesq* janela = abre(901);
    ASSERT_NE(janela, nullptr);
    aciona("ActionAlterar");
    digita(filho<QLineEdit>("EditTitulo"), QStringLiteral("Grupos finitos simples"));
    // A second connection plays the other desk. It writes after Alterar, when the window already
    // holds its copy of the project, which is what makes that copy stale.
    db::exec(tdb->openConnection(QStringLiteral("outra")),
             QStringLiteral("UPDATE PROJETOPESQUISA SET ObjetivoProjeto = 'Classificar', "
                            "DataPrevisaoFim = '2025-06-30' WHERE CodProjeto = 901"));
    // Empties the list of messages, so that the one counted below comes from the save.
    novasMensagens();
    aciona("ActionSalvar");
    const QStringList caixas = novasMensagens();
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_TRUE(
        caixas.first().contains(u8("O registro foi alterado ou excluído por outro usuário")))
        << caixas.first().toStdString();
    // One count checks three things in the same row: the other desk's objective, its expected end,
    // and the old title, which shows that nothing of this window's change was written.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PROJETOPESQUISA WHERE CodProjeto = 901 "
                                   "AND ObjetivoProjeto = 'Classificar' AND DataPrevisaoFim = "
                                   "'2025-06-30' AND TituloProjeto = 'Grupos finitos'")),
              1);
    // The window stays in edition with the text as typed, so the person can still copy it before
    // cancelling.
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
    EXPECT_EQ(filho<QLineEdit>("EditTitulo")->text(), QStringLiteral("Grupos finitos simples"));
    aciona("ActionCancelar");
}

// The end and start of the project, changed on its identification: the
// questions come before the save's transaction, the team follows inside it.
TEST_F(FormProjPesqTest, ProjectDatesMoveTheTeamOrNothing)
{
    // Three kinds of member for a change of dates: an open coordinator, one who ended before the
    // new end, and an open one who started later.
    participa(501, "C", QDate(2023, 2, 1));
    participa(503, "P", QDate(2023, 3, 1), QDate(2023, 7, 31));
    participa(504, "T", QDate(2023, 4, 1));
    exec(QStringLiteral("UPDATE ATIVIDADEPESQUISA SET CodAtividadeTecnica = 'LAB' WHERE "
                        "CodPessoa = 504"));
    TFormProjPesq* janela = abre(901);
    ASSERT_NE(janela, nullptr);
    // Changes one date and saves, with a Yes ready for the question about the team. As in encerra,
    // the outcome is left to the caller, who may find the window still in edition.
    const auto muda = [&](const char* campo, const char* valor) {
        aciona("ActionAlterar");
        digita(filho<QLineEdit>(campo), QLatin1String(valor));
        messages->answer(QMessageBox::Yes);
        aciona("ActionSalvar");
    };

    // A member starting after the new end stops it, nothing written.
    participa(502, "P", QDate(2023, 10, 1));
    // Person 502 starts on 1 October, after the new end of 30 September, so ending the
    // participation on that day would put its end before its start.
    muda("EditFim", "30/09/2023");
    const QStringList recusa = novasMensagens();
    // The question and then the refusal: the Yes is not enough when a member does not fit the new
    // end.
    ASSERT_EQ(recusa.size(), 2);
    EXPECT_TRUE(recusa[1].startsWith(u8("Atualização não permitida!\r")))
        << recusa[1].toStdString();
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
    aciona("ActionCancelar");
    // Removed directly in the table, so that the same change can be tried again without the
    // obstacle.
    exec(QStringLiteral("DELETE FROM ATIVIDADEPESQUISA WHERE CodPessoa = 502"));

    // Yes ends the open members that day and keeps the earlier end.
    muda("EditFim", "30/09/2023");
    // Just the question this time. Person 503 keeps the end of 31 July, while 501 and 504, both
    // open, receive 30 September.
    EXPECT_EQ(novasMensagens().size(), 1);
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
    EXPECT_EQ(equipe(), (QStringList{QStringLiteral("501 2023-02-01/2023-09-30"),
                                     QStringLiteral("503 2023-03-01/2023-07-31"),
                                     QStringLiteral("504 2023-04-01/2023-09-30")}));

    // A later start that a quota link refuses leaves every start as it was.
    exec(QStringLiteral("INSERT INTO BOLSAPROJETO (CodBolsa, CodProjeto, DataInicio) VALUES "
                        "(9, 901, '2023-03-01')"));
    // The quota link starts on 1 March, before the new start of 15 April. All three members also
    // started before that day, so each of their dates would show a change that was not undone.
    muda("EditInicio", "15/04/2023");
    // The last message is the one compared, so the test does not fix how many boxes come before
    // the refusal.
    EXPECT_EQ(novasMensagens().last(),
              u8("Alteração não permitida. Existe solicitação de bolsa para este \r\nprojeto com "
                 "inicio anterior ao inicio informado."));
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
    // The typed date stays in the field although the database keeps the old one, as the two checks
    // below confirm.
    EXPECT_EQ(filho<QLineEdit>("EditInicio")->text(), QStringLiteral("15/04/2023"));
    EXPECT_EQ(equipe(), (QStringList{QStringLiteral("501 2023-02-01/2023-09-30"),
                                     QStringLiteral("503 2023-03-01/2023-07-31"),
                                     QStringLiteral("504 2023-04-01/2023-09-30")}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PROJETOPESQUISA WHERE CodProjeto = 901 "
                                   "AND DataInicio = '2023-02-01'")),
              1);
    aciona("ActionCancelar");
}

// Each day typed into the project's start (a DATE column) is saved as typed,
// the team following.
TEST_F(FormProjPesqTest, ADayTypedIntoTheStartIsSavedAsTyped)
{
    participa(501, "C", QDate(2023, 2, 1));
    TFormProjPesq* janela = abre(901);
    ASSERT_NE(janela, nullptr);
    // The same window goes through all the days, so each save starts from the date that the one
    // before it stored.
    for (const QDate& d : testsupport::kDiasSemMeiaNoite) {
        const QString iso = d.toString(Qt::ISODate);
        SCOPED_TRACE(iso.toStdString());
        aciona("ActionAlterar");
        digita(filho<QLineEdit>("EditInicio"), d.toString(QStringLiteral("dd/MM/yyyy")));
        // The Yes answers the question about moving the team, which follows the project's start.
        messages->answer(QMessageBox::Yes);
        novasMensagens();
        aciona("ActionSalvar");
        const QStringList vistas = novasMensagens();
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando)
            << vistas.join(u'|').toStdString();
        // The database itself turns the date into text, so the comparison does not pass through a
        // date conversion on the program's side that could hide a shifted day.
        EXPECT_EQ(db::selectValue(db, QStringLiteral("SELECT CAST(DataInicio AS VARCHAR(40)) FROM "
                                                     "PROJETOPESQUISA WHERE CodProjeto = 901"))
                      .toString(),
                  iso);
        // The coordinator's start has to be the same day as the project's, with the end still
        // open.
        EXPECT_EQ(equipe(), QStringList{QStringLiteral("501 %1/").arg(iso)});
    }
}

// Walks through the refusals in the order the window raises them, then a failure in the middle of
// the save, and last the save that works, all on the same typed project.
TEST_F(FormProjPesqTest, ANewProjectIsSavedWithItsCoordinatorOrNotAtAll)
{
    const QString contaNovos =
        QStringLiteral("SELECT COUNT(*) FROM PROJETOPESQUISA WHERE TituloProjeto = 'Genética'");
    TFormProjPesq* janela = abre(0, 1);
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Inclusao);
    EXPECT_TRUE(filho<QWidget>("EditCoordenador")->isVisible());

    // A proposal must start after today.
    preencheNovo(u8("Genética"), 3, QStringLiteral("10/10/2023"));
    // The typed start is today's date, 10/10/2023. For situation 3 that is already refused, since
    // the start has to be later than today and not equal to it.
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("A Data de Inicio deve ser maior que o dia de hoje!")});

    // With situation 0 the same date is accepted, so the next save gets as far as the missing
    // coordinator.
    situacaoClicada(0);
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Campo 'Coordenador' deve ter um valor.")});
    EXPECT_EQ(count(contaNovos), 0);

    escolheNoLocaliza(QStringLiteral("ana coord"));
    QTest::mouseClick(filho<QToolButton>("BotaoCoordenador"), Qt::LeftButton);
    voltaDoDialogo();
    EXPECT_EQ(filho<QLineEdit>("EditCoordenador")->text(), QStringLiteral("Ana Coordenadora"));
    {
        // Inserts into the team's table fail while this object lives. The project and its
        // coordinator belong to one save, so the project must not remain when the coordinator
        // cannot be written.
        testsupport::FalhaAoInserir falha(principalDb, QStringLiteral("ATIVIDADEPESQUISA"));
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens().size(), 1);
    }
    EXPECT_EQ(count(contaNovos), 0);
    // The window is still in inclusion with its fields filled, which lets the next Salvar succeed
    // without anything being typed again.
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Inclusao);

    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
    // The join gives one row for each member of each project with this title, so a single row
    // proves one project with one member.
    const db::RowSet rs =
        db::select(db,
                   QStringLiteral("SELECT P.CodProjeto, P.TituloConsulta, P.LocalOrigem, "
                                  "P.UnidadeOrigem, P.CodLinha, A.CodPessoa, A.FormaParticipacao, "
                                  "A.DataInicio FROM PROJETOPESQUISA P JOIN ATIVIDADEPESQUISA A ON "
                                  "A.CodProjeto = P.CodProjeto WHERE P.TituloProjeto = :T"),
                   {{QStringLiteral("T"), u8("Genética")}});
    ASSERT_EQ(rs.size(), 1);
    // The title for searches is made from the typed one, without the accent and in capitals.
    EXPECT_EQ(rs.text(0, QStringLiteral("TituloConsulta")), QStringLiteral("GENETICA"));
    // LocalOrigem is the unit passed by abre. UnidadeOrigem, 100, is not among the values passed,
    // so the save has to find it.
    EXPECT_EQ(rs.integer(0, QStringLiteral("LocalOrigem")), 200);
    EXPECT_EQ(rs.integer(0, QStringLiteral("UnidadeOrigem")), 100);
    EXPECT_EQ(rs.integer(0, QStringLiteral("CodLinha")), 1);
    EXPECT_EQ(rs.integer(0, QStringLiteral("CodPessoa")), 501);
    EXPECT_EQ(rs.text(0, QStringLiteral("FormaParticipacao")), QStringLiteral("C"));
    // The coordinator starts on the project's own start date.
    EXPECT_EQ(rs.date(0, QStringLiteral("DataInicio")), QDate(2023, 10, 10));
    // A new project has no code until it is saved; the window then shows the one that was stored.
    EXPECT_EQ(filho<QLineEdit>("EditCodProjeto")->text(),
              rs.value(0, QStringLiteral("CodProjeto")).toString());
    // The coordinator's field is there for a new project. Once that is saved, the coordinator is
    // handled on the team's page.
    EXPECT_FALSE(filho<QWidget>("EditCoordenador")->isVisible());
}

// The session ends at the first reading after the new project's commit: it
// is stored once with its coordinator, the person reads that it was saved and
// not to save again, and the window shows it on every page, not an empty
// project to be typed again; Alterar and Salvar of its title store the
// change, and Novo starts another project.
TEST_F(FormProjPesqTest, ASessionLostAfterTheNewProjectIsStoredIsToldAsASaveStored)
{
    if (testsupport::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "a SQLite connection has no server session to lose";
    // Arranged before the window opens. What was stored is then looked up in
    // PROJETOPESQUISA_GUARDADA, both for the count and for the code.
    cortaAposGravar(QStringLiteral("PROJETOPESQUISA"));
    // The pattern also matches "Genética de Populações", the title given later, so the count would
    // show a second project under either title.
    const QString gravados =
        u8("SELECT COUNT(*) FROM PROJETOPESQUISA_GUARDADA WHERE TituloProjeto LIKE 'Genética%'");
    TFormProjPesq* janela = abre(0, 1);
    ASSERT_NE(janela, nullptr);
    preencheNovo(u8("Genética"), 0, QStringLiteral("10/10/2023"));
    escolheNoLocaliza(QStringLiteral("ana coord"));
    QTest::mouseClick(filho<QToolButton>("BotaoCoordenador"), Qt::LeftButton);
    voltaDoDialogo();
    novasMensagens();
    // The session is cut when this condition becomes true, which is when the stored project can
    // first be counted. The save itself has then succeeded, and what fails is the reading that
    // follows it.
    cortaQuando(QStringLiteral("SELECT (%1) > 0").arg(gravados));
    aciona("ActionSalvar");
    // A single message is expected, and it tells of a save that was stored. A plain error here
    // would lead the person to save the project a second time.
    EXPECT_EQ(novasMensagens(), QStringList{janelatest::kSalvoSemAtualizar});
    EXPECT_EQ(count(gravados), 1);
    const QString codigo =
        db::selectValue(db, u8("SELECT CodProjeto FROM PROJETOPESQUISA_GUARDADA WHERE "
                               "TituloProjeto = 'Genética'"))
            .toString();
    // Back to browsing and no longer including, so another Salvar has no new project to insert.
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
    EXPECT_FALSE(janela->IncluindoMestre());
    EXPECT_EQ(barra(), QStringLiteral("11100"));
    // The code shown has to be the stored one, although the reading after the save was lost.
    EXPECT_EQ(filho<QLineEdit>("EditCodProjeto")->text(), codigo);
    EXPECT_EQ(filho<QLineEdit>("EditTitulo")->text(), u8("Genética"));
    mostra("pg0124");
    // Opening another page reads the database again and must do so without a message, which shows
    // that the window works on after the lost session.
    EXPECT_EQ(novasMensagens(), QStringList());
    // The coordinator, on the team's page.
    auto* equipe = filho<ui::DBGrid>("GridEquipe");
    ASSERT_EQ(equipe->model()->rowCount(), 1);
    EXPECT_EQ(equipe->dataSource()->dataSet()->field(QStringLiteral("CodPessoa")).asInteger(), 501);

    mostra("pg0122");
    aciona("ActionAlterar");
    ASSERT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
    digita(filho<QLineEdit>("EditTitulo"), u8("Genética de Populações"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
    // Still one project: the second save changed the stored row and did not insert another.
    EXPECT_EQ(count(gravados), 1);
    // The change is looked up by code, so it must have reached the same project and not a copy.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM PROJETOPESQUISA WHERE CodProjeto = %1 AND "
                       "TituloProjeto = 'Genética de Populações'")
                        .arg(codigo)),
              1);
    // Novo has to leave the saved project behind: the window is including again and the title is
    // empty.
    aciona("ActionNovo");
    EXPECT_TRUE(janela->IncluindoMestre());
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Inclusao);
    EXPECT_TRUE(filho<QLineEdit>("EditTitulo")->text().isEmpty());
}

TEST_F(FormProjPesqTest, KeywordsAreKeptInCapitalsOncePerProject)
{
    // Reads the stored words in order, so that the expected lists can be compared directly.
    const auto palavras = [this] {
        const db::RowSet rs = db::select(db, QStringLiteral("SELECT PalavraChave FROM "
                                                            "PALAVRACHPROJETO WHERE CodProjeto "
                                                            "= 901 ORDER BY PalavraChave"));
        QStringList out;
        for (int r = 0; r < rs.size(); ++r)
            out << rs.value(r, 0).toString();
        return out;
    };
    ASSERT_NE(abre(901), nullptr);
    mostra("pg0128");
    // The panel for typing is hidden until Novo opens it, which the lambda below checks at each
    // use.
    EXPECT_FALSE(filho<QWidget>("PanelPalavra")->isVisible());
    // Types and saves one word. It expects no particular outcome, since one of its calls is meant
    // to be refused.
    const auto nova = [&](const char* palavra) {
        aciona("ActionNovo");
        EXPECT_TRUE(filho<QWidget>("PanelPalavra")->isVisible());
        digita(filho<QLineEdit>("EditPalavra"), u8(palavra));
        aciona("ActionSalvar");
    };
    nova("genética");
    EXPECT_EQ(novasMensagens(), QStringList());
    // Capitals are applied to the accented letter as well.
    EXPECT_EQ(palavras(), QStringList{u8("GENÉTICA")});
    // Typed in small letters, the word still meets the stored "GENÉTICA", so the comparison is
    // made after the change to capitals.
    nova("genética");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Palavra-Chave já existe")});
    // The refused word leaves the inclusion open, and it must be cancelled before the next Novo.
    aciona("ActionCancelar");

    // A changed keyword is the old one gone and the new one stored.
    nova("evolução");
    clicaLinha("GridPalavras", "PalavraChave", u8("GENÉTICA"));
    aciona("ActionAlterar");
    // The word exists already, stored just above, so the change is refused and "GENÉTICA" must
    // survive the attempt. The same edition then goes on with another word.
    digita(filho<QLineEdit>("EditPalavra"), u8("evolução"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Palavra-Chave já existe")});
    digita(filho<QLineEdit>("EditPalavra"), u8("população"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    // Two words and not three: the change left no copy of "GENÉTICA" behind.
    EXPECT_EQ(palavras(), (QStringList{u8("EVOLUÇÃO"), u8("POPULAÇÃO")}));

    // A keyword another desk removed meanwhile refuses its change, told as
    // the change it is though the old row's delete met it.
    clicaLinha("GridPalavras", "PalavraChave", u8("EVOLUÇÃO"));
    aciona("ActionAlterar");
    // Removed after Alterar, when the window has already read the row it is going to replace.
    db::exec(tdb->openConnection(QStringLiteral("outra")),
             u8("DELETE FROM PALAVRACHPROJETO WHERE PalavraChave = 'EVOLUÇÃO'"));
    digita(filho<QLineEdit>("EditPalavra"), u8("ecologia"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{u8("O registro foi alterado ou excluído por outro "
                                               "usuário; nenhuma linha foi afetada pela "
                                               "alteração.")});
    // Neither the old word nor "ECOLOGIA" is there, so the refused change did not leave its new
    // half stored.
    EXPECT_EQ(palavras(), QStringList{u8("POPULAÇÃO")});
}

TEST_F(FormProjPesqTest, AnExternalResearcherThatFailsToSaveStaysTyped)
{
    participa(501, "C", QDate(2023, 2, 1));
    TFormProjPesq* janela = abre(901);
    ASSERT_NE(janela, nullptr);
    mostra("pg0125");
    aciona("ActionNovo");
    // Researchers of the other projects, searched by name.
    dialogos->addScript([](QDialog& d) {
        // The search is narrowed to the name before the row is chosen by its field's value, so the
        // position of the row does not matter.
        d.findChild<QLineEdit*>(QStringLiteral("EditAcha"))->setText(QStringLiteral("HELENA"));
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("btLocaliza")), Qt::LeftButton);
        escolheNaPesquisa(d, QStringLiteral("NomePesquisador"),
                          QStringLiteral("HELENA MARQUES DUARTE"));
    });
    QTest::mouseClick(filho<QToolButton>("BotaoPesquisador"), Qt::LeftButton);
    voltaDoDialogo();
    EXPECT_EQ(dialogos->pendingScripts(), 0);
    // The institution was not typed: it comes with the chosen researcher. Its expected name is
    // read from unit 9001.
    EXPECT_EQ(filho<QLineEdit>("EditInstituicao")->text(),
              db::selectValue(db, QStringLiteral("SELECT NomeOrgao FROM ADMINI.ORGAO WHERE "
                                                 "CodOrgao = 9001"))
                  .toString());
    digita(filho<QLineEdit>("EditInicioExterno"), QStringLiteral("01/03/2023"));
    {
        // The insert fails just inside this block. The save after it runs with the same typed
        // values and without the failure.
        testsupport::FalhaAoInserir falha(principalDb, QStringLiteral("PESQUISADOREXTERNO"));
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens().size(), 1);
    }
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Inclusao);
    // The researcher's name is still in the field, so a failed save does not send the person back
    // to the search.
    EXPECT_EQ(filho<QLineEdit>("EditPesquisador")->text(), QStringLiteral("HELENA MARQUES DUARTE"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    const db::RowSet rs = db::select(
        db, QStringLiteral("SELECT NrSeq, CodOrgao, FormaParticipacao FROM PESQUISADOREXTERNO "
                           "WHERE CodProjeto = 901"));
    ASSERT_EQ(rs.size(), 1);
    // The first number of the project, so the failed attempt used none up.
    EXPECT_EQ(rs.integer(0, QStringLiteral("NrSeq")), 1);
    EXPECT_EQ(rs.integer(0, QStringLiteral("CodOrgao")), 9001);
    // The test never chooses a form of participation; "P" is what the page gives a new researcher.
    EXPECT_EQ(rs.text(0, QStringLiteral("FormaParticipacao")), QStringLiteral("P"));
}

TEST_F(FormProjPesqTest, OnlyWebAddressesAreOpened)
{
    util::ScopedSeam<ui::Opener, ui::RecordingOpener> abridor;
    ASSERT_NE(abre(4), nullptr);
    mostra("pg0130");
    // The button is tried on an address being typed, before anything is saved, so the check cannot
    // be left to the save.
    aciona("ActionNovo");
    // The refused entries cover a local file's address, a bare path without a scheme and a script;
    // the accepted one has a web scheme.
    const struct
    {
        const char* digitado;
        bool abre;
    } casos[] = {{"file:///etc/passwd", false},
                 {"/etc/passwd", false},
                 {"javascript:alert(1)", false},
                 {"https://www.qorva.edu.br/fis", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        digita(filho<QLineEdit>("EditURL"), QLatin1String(c.digitado));
        QTest::mouseClick(filho<QToolButton>("BotaoURL"), Qt::LeftButton);
        // A refused address gives one message and an accepted one gives none.
        EXPECT_EQ(novasMensagens().size(), c.abre ? 0 : 1);
    }
    // Counted over all four cases, so none of the refused ones reached the opener.
    ASSERT_EQ(abridor->opened().size(), 1);
    EXPECT_EQ(abridor->opened()[0], QUrl(QStringLiteral("https://www.qorva.edu.br/fis")));
    // Leaves the inclusion without saving, so that closing the window has nothing to ask.
    aciona("ActionCancelar");
}

TEST_F(FormProjPesqTest, EvaluationsAndAnAttachmentThatBlocksTheDelete)
{
    // The type is stored first because the attachment below refers to it.
    exec(QStringLiteral("INSERT INTO TIPOANEXOPROJETO (CodTipoAnexoProjeto) VALUES (9)"));
    exec(QStringLiteral("INSERT INTO ANEXOPROJETO (CodProjeto, CodTipoAnexoProjeto, "
                        "LocalizacaoAnexo) VALUES (901, 9, 'projetos/901/plano.pdf')"));
    // Situation 1 is the one shown as "Visto em", with the date of DataParecer, 2 May, and not
    // that of the sending in March.
    exec(QStringLiteral("INSERT INTO AVALIACAOPROJETO (CodComissao, CodProjeto, Situacao, "
                        "DataEncaminhamento, DataParecer) VALUES (102, 901, 1, '2023-03-01', "
                        "'2023-05-02')"));
    participa(501, "C", QDate(2023, 2, 1));
    ASSERT_NE(abre(901), nullptr);
    mostra("pg0203");
    auto* grade = filho<ui::DBGrid>("GridAvaliacoes");
    ASSERT_EQ(grade->model()->rowCount(), 1);
    // Collects the texts of the shown columns, so that the situation can be looked for without
    // fixing its column.
    QStringList linha;
    for (int c = 0; c < grade->model()->columnCount(); ++c)
        if (!grade->isColumnHidden(c))
            linha << grade->model()->index(0, c).data().toString();
    EXPECT_TRUE(linha.contains(QStringLiteral("Visto em 02/05/2023")))
        << linha.join('|').toStdString();

    // The evaluation refuses the delete first; without it the attachment does.
    mostra("pg0122");
    // No answer is queued here, because the evaluation is met before any question is asked.
    aciona("ActionExcluir");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Exclusão não permitida. Existe(m) referência(s) ao "
                                               "projeto em comissão(ões) de avaliação.")});
    exec(QStringLiteral("DELETE FROM AVALIACAOPROJETO WHERE CodProjeto = 901"));
    // With the evaluation gone the question is asked, and the attachment refuses the deletion
    // after the Yes.
    messages->answer(QMessageBox::Yes);
    aciona("ActionExcluir");
    EXPECT_EQ(novasMensagens(),
              (QStringList{u8("Confirma exclusão?"),
                           u8("Existe(m) referência(s) a este registro. Não é possível "
                              "excluí-lo!")}));
    // The project and its team are both still there, so the refused deletion did not take the
    // participations with it.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PROJETOPESQUISA WHERE CodProjeto = 901")),
              1);
    EXPECT_EQ(equipe(), QStringList{QStringLiteral("501 2023-02-01/")});
}

// The program window's tree opens a new project in the chosen line; saved
// and closed, the project is in the program's list and under its line.
TEST_F(FormProjPesqTest, ANewProjectOfTheTreesLineReachesTheProgramWindow)
{
    cursos::AbreProgramaPG(*principal, 1, false);
    settle();
    auto* programa = qobject_cast<cursos::TFormProgramaPG*>(ativa());
    ASSERT_NE(programa, nullptr);
    // From here on the helpers work on the program window; m_janela is changed again when the
    // project's window opens and when it closes.
    m_janela = programa;
    mostra("pg0030");
    auto* arvore = filho<QTreeWidget>("TreeViewArea");
    QTreeWidgetItem* area = arvore->topLevelItem(0);
    // The area is expanded before its lines are counted, as a person would have to do before
    // choosing one.
    area->setExpanded(true);
    ASSERT_GT(area->childCount(), 0);
    QTreeWidgetItem* linha = area->child(0);
    arvore->setCurrentItem(linha);
    // Triggering a disabled action does nothing, so this check keeps the failure close to its
    // cause.
    ASSERT_TRUE(programa->IncluirProjeto1()->isEnabled());
    programa->IncluirProjeto1()->trigger();
    settle();
    auto* janela = qobject_cast<TFormProjPesq*>(ativa());
    ASSERT_NE(janela, nullptr);
    m_janela = janela;
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Inclusao);
    // The label names the line chosen in the tree, which shows that the line reached the new
    // project's window.
    EXPECT_EQ(filho<QLabel>("LabelVinculo")->text(),
              QStringLiteral("da linha de pesquisa ") + linha->text(0));

    preencheNovo(QStringLiteral("Simetrias"), 0, QStringLiteral("01/10/2023"));
    escolheNoLocaliza(QStringLiteral("bruno"));
    QTest::mouseClick(filho<QToolButton>("BotaoCoordenador"), Qt::LeftButton);
    voltaDoDialogo();
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    // The parent is the subwindow of the main window's area; closing it closes the project's
    // window as a person would.
    janela->parentWidget()->close();
    settle();
    m_janela = programa;

    // The project is looked for in the program window's own query, so the list must have been read
    // again after the new project was saved.
    EXPECT_TRUE(programa->Dados().QueryProgramaProjeto.locate(QStringLiteral("TituloProjeto"),
                                                              QStringLiteral("Simetrias")));
    // The area and the line are taken from the tree again, because a tree that was filled anew no
    // longer has the items the earlier pointers led to.
    area = arvore->topLevelItem(0);
    area->setExpanded(true);
    linha = area->child(0);
    linha->setExpanded(true);
    QStringList projetos;
    // The title is then looked for among the line's children, wherever it stands.
    for (int i = 0; i < linha->childCount(); ++i)
        projetos << linha->child(i)->text(0);
    EXPECT_TRUE(projetos.contains(QStringLiteral("Simetrias"))) << projetos.join('|').toStdString();
}

// A concluded project entered with its end: choosing the coordinator posts
// the project and leaves it open to typing; its save asks nothing about a
// team it does not have yet.
TEST_F(FormProjPesqTest, ANewConcludedProjectAsksNoTeamQuestion)
{
    TFormProjPesq* janela = abre(0, 1);
    ASSERT_NE(janela, nullptr);
    preencheNovo(QStringLiteral("Encerrado"), 2, QStringLiteral("01/10/2023"));
    // The end is typed after the other fields because preencheNovo leaves it out. It lies after
    // today, 10/10/2023, and is accepted for situation 2.
    digita(filho<QLineEdit>("EditFim"), QStringLiteral("31/12/2023"));
    escolheNoLocaliza(QStringLiteral("bruno"));
    QTest::mouseClick(filho<QToolButton>("BotaoCoordenador"), Qt::LeftButton);
    voltaDoDialogo();
    aciona("ActionSalvar");
    // No answer was queued, and a question about the team would appear in this list.
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
    // The coordinator chosen for a concluded project gets the project's end, 31/12/2023, and not
    // an open participation.
    EXPECT_EQ(db::selectValue(db, QStringLiteral("SELECT A.DataFim FROM ATIVIDADEPESQUISA A JOIN "
                                                 "PROJETOPESQUISA P ON P.CodProjeto = "
                                                 "A.CodProjeto WHERE P.TituloProjeto = "
                                                 "'Encerrado'"))
                  .toDate(),
              QDate(2023, 12, 31));
}

TEST_F(FormProjPesqTest, SupportingInstitutionsAreStoredAndRemovedAtOnce)
{
    // The user's code is set because the removal below writes it on the project as the last one to
    // change it.
    principal->usuario.CodPessoa = QStringLiteral("1001");
    exec(QStringLiteral("INSERT INTO APOIOEXTERNOPROJETO (CodProjeto, CodOrgao) VALUES (901, "
                        "9001)"));
    // The search works by name, so the units' names are read by code instead of being written
    // here.
    const auto nome = [this](int orgao) {
        return db::selectValue(db,
                               QStringLiteral("SELECT NomeOrgao FROM ADMINI.ORGAO WHERE "
                                              "CodOrgao = :O"),
                               {{QStringLiteral("O"), orgao}})
            .toString();
    };
    const QString apoios =
        QStringLiteral("SELECT COUNT(*) FROM APOIOEXTERNOPROJETO WHERE CodProjeto = 901");
    TFormProjPesq* janela = abre(901);
    ASSERT_NE(janela, nullptr);
    mostra("pg0126");
    // Only the registered outside units not yet supporting the project are
    // offered: 9003 is outside but not registered, so the page would not show it.
    int achadas = -1;
    // Both counts start at -1, so a zero afterwards proves that the search ran and found nothing.
    int naoRegistradas = -1;
    // The locals are captured by reference, which works because the script runs inside aciona,
    // while they still exist.
    dialogos->addScript([&](QDialog& d) {
        auto* acha = d.findChild<QLineEdit*>(QStringLiteral("EditAcha"));
        auto* localiza = d.findChild<QPushButton*>(QStringLiteral("btLocaliza"));
        // Three searches in the same dialog: 9001 already supports the project, 9003 is not
        // registered, and 9002 is the one that can be chosen.
        acha->setText(nome(9001));
        QTest::mouseClick(localiza, Qt::LeftButton);
        achadas = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"))->model()->rowCount();
        acha->setText(nome(9003));
        QTest::mouseClick(localiza, Qt::LeftButton);
        naoRegistradas = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"))->model()->rowCount();
        acha->setText(nome(9002));
        QTest::mouseClick(localiza, Qt::LeftButton);
        escolheNaPesquisa(d, QStringLiteral("CodOrgao"), 9002);
    });
    // Novo opens the search directly, and the chosen institution is stored without a Salvar.
    aciona("ActionNovo");
    voltaDoDialogo();
    EXPECT_EQ(achadas, 0);
    EXPECT_EQ(naoRegistradas, 0);
    EXPECT_EQ(count(apoios), 2);
    // The table and the window's own list must agree, so the page was read again after the
    // insertion.
    EXPECT_EQ(janela->Dados().QueryApoioExternoProjeto.recordCount(), 2);
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);

    clicaLinha("GridApoio", "CodOrgao", 9001);
    messages->answer(QMessageBox::Yes);
    aciona("ActionExcluir");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Confirma Exclusão de Instituição selecionada?")});
    EXPECT_EQ(count(apoios), 1);
    // Checks that the right one is left: 9001 was removed and 9002 stays.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM APOIOEXTERNOPROJETO WHERE CodOrgao = "
                                   "9002 AND CodProjeto = 901")),
              1);
    // The helper is used here to read a number and not to count: the value is the code of the user
    // who last changed the project.
    EXPECT_EQ(count(QStringLiteral("SELECT UsuarioUltimaAtu FROM PROJETOPESQUISA WHERE "
                                   "CodProjeto = 901")),
              1001);
}

// Removing a supporting institution stamps the project the window holds:
// the window reads it again, so that its next save is not taken for another
// desk's change.
TEST_F(FormProjPesqTest, TheProjectIsSavedAfterAnInstitutionWasRemoved)
{
    principal->usuario.CodPessoa = QStringLiteral("1001");
    participa(501, "C", QDate(2023, 2, 1));
    // Two institutions are needed, because the second removal starts from a project that the first
    // one has already stamped.
    for (int orgao : {9001, 9002})
        db::exec(db,
                 QStringLiteral("INSERT INTO APOIOEXTERNOPROJETO (CodProjeto, CodOrgao) VALUES "
                                "(901, :O)"),
                 {{QStringLiteral("O"), orgao}});
    TFormProjPesq* janela = abre(901);
    ASSERT_NE(janela, nullptr);
    mostra("pg0126");
    // One after the other: each stamps the project as the last one left it.
    for (int orgao : {9001, 9002}) {
        clicaLinha("GridApoio", "CodOrgao", orgao);
        messages->answer(QMessageBox::Yes);
        aciona("ActionExcluir");
        // Just the question. A window still holding the project as it was before the first removal
        // would get a refusal at the second.
        EXPECT_EQ(novasMensagens(),
                  QStringList{u8("Confirma Exclusão de Instituição selecionada?")})
            << orgao;
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM APOIOEXTERNOPROJETO WHERE CodProjeto = "
                                   "901")),
              0);

    mostra("pg0122");
    aciona("ActionAlterar");
    digita(filho<QLineEdit>("EditTitulo"), QStringLiteral("Grupos finitos simples"));
    // The save compares the project with the window's copy, which has to include the stamp of the
    // last removal.
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
    // The new title and the user's stamp are looked for in the same row.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PROJETOPESQUISA WHERE CodProjeto = 901 "
                                   "AND TituloProjeto = 'Grupos finitos simples' AND "
                                   "UsuarioUltimaAtu = 1001")),
              1);
}

// The institution is removed as the page read it, and the project stamped
// as the window read it: another desk's removal or move of the institution,
// or its change of the project, refuses the removal whole, told as the
// removal it is also when the project's stamp met the change.
TEST_F(FormProjPesqTest, AnInstitutionIsRemovedOnlyAsItWasRead)
{
    // A user code is set so that a stamp, had one been stored, would be seen; the check at the end
    // of each case expects none.
    principal->usuario.CodPessoa = QStringLiteral("1001");
    participa(501, "C", QDate(2023, 2, 1));
    const struct
    {
        const char* nome;
        // The statement the other desk runs between this window's reading and its removal.
        const char* outra;
        const char* apoios; // the project's institutions after the removal
    } casos[] = {
        {"another desk removed it",
         "DELETE FROM APOIOEXTERNOPROJETO WHERE CodProjeto = 901 AND CodOrgao = 9001", ""},
        {"another desk moved it to another unit",
         "UPDATE APOIOEXTERNOPROJETO SET CodOrgao = 9002 WHERE CodProjeto = 901 AND CodOrgao = "
         "9001",
         "9002"},
        {"another desk changed the project",
         "UPDATE PROJETOPESQUISA SET ObjetivoProjeto = 'Classificar' WHERE CodProjeto = 901",
         "9001"},
    };
    // Joins the remaining units with commas; a project without institutions gives an empty text,
    // as the first case expects.
    const auto apoios = [this] {
        const db::RowSet rs =
            db::select(db, QStringLiteral("SELECT CodOrgao FROM APOIOEXTERNOPROJETO WHERE "
                                          "CodProjeto = 901 ORDER BY CodOrgao"));
        QStringList out;
        for (int r = 0; r < rs.size(); ++r)
            out << rs.value(r, 0).toString();
        return out.join(QLatin1Char(','));
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts from the same state: one institution, 9001, and no objective, whatever
        // the case before it left.
        exec(QStringLiteral("DELETE FROM APOIOEXTERNOPROJETO WHERE CodProjeto = 901"));
        exec(QStringLiteral("UPDATE PROJETOPESQUISA SET ObjetivoProjeto = NULL WHERE CodProjeto "
                            "= 901"));
        exec(QStringLiteral("INSERT INTO APOIOEXTERNOPROJETO (CodProjeto, CodOrgao) VALUES "
                            "(901, 9001)"));
        // Opened after the reset, so the window reads the state that the other desk then changes.
        TFormProjPesq* janela = abre(901);
        ASSERT_NE(janela, nullptr);
        mostra("pg0126");
        clicaLinha("GridApoio", "CodOrgao", 9001);
        // Runs after the row is chosen and before Excluir, so the window still shows the
        // institution as it first read it.
        db::exec(tdb->openConnection(QStringLiteral("outra")), QString::fromUtf8(c.outra));
        novasMensagens();
        messages->answer(QMessageBox::Yes);
        aciona("ActionExcluir");
        const QStringList caixas = novasMensagens();
        // The question and then the refusal, since the change is noticed after the Yes.
        ASSERT_EQ(caixas.size(), 2);
        EXPECT_EQ(caixas[1], u8("O registro foi alterado ou excluído por outro usuário; nenhuma "
                                "linha foi afetada pela exclusão."));
        // In the third case the institution itself was untouched and the project's stamp is what
        // meets the change, so finding 9001 here shows that its removal was undone.
        EXPECT_EQ(apoios(), QLatin1String(c.apoios));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PROJETOPESQUISA WHERE CodProjeto = "
                                       "901 AND UsuarioUltimaAtu IS NULL")),
                  1);
        // Closing the window makes the next turn open one that reads the project anew.
        principal->mdiArea()->closeAllSubWindows();
        settle();
    }
}

TEST_F(FormProjPesqTest, ClosingAsksAboutWhatIsNotSaved)
{
    const QString novos =
        QStringLiteral("SELECT COUNT(*) FROM PROJETOPESQUISA WHERE TituloProjeto = 'Rascunho'");
    TFormProjPesq* janela = abre(0, 1);
    ASSERT_NE(janela, nullptr);
    digita(filho<QLineEdit>("EditTitulo"), QStringLiteral("Rascunho"));
    // The guarded pointer becomes null if the subwindow is deleted on closing, so the checks below
    // hold both for a hidden window and for a deleted one.
    QPointer<QWidget> sub = janela->parentWidget();
    // Cancel keeps the window open, so the same inclusion can be closed again with another answer.
    EXPECT_EQ(fecha(sub, QMessageBox::Cancel),
              QStringList{u8("A inclusão do Projeto de Pesquisa não foi salva. Deseja salvá-la?")});
    ASSERT_TRUE(sub && sub->isVisible());
    // No closes the window and drops the project: nothing with this title is stored.
    EXPECT_EQ(fecha(sub, QMessageBox::No).size(), 1);
    EXPECT_FALSE(sub && sub->isVisible());
    EXPECT_EQ(count(novos), 0);

    // A changed title is saved by Yes.
    janela = abre(901);
    ASSERT_NE(janela, nullptr);
    aciona("ActionAlterar");
    digita(filho<QLineEdit>("EditTitulo"), QStringLiteral("Grupos finitos e simetrias"));
    sub = janela->parentWidget();
    // A changed project is asked about with a different text from a new one.
    EXPECT_EQ(fecha(sub, QMessageBox::Yes),
              QStringList{u8("Existem informações não salvas. Deseja salvá-las?")});
    EXPECT_FALSE(sub && sub->isVisible());
    // The title for searches is compared because the save makes it from the typed title, so it
    // proves that the Yes went through a full save.
    EXPECT_EQ(db::selectValue(db, QStringLiteral("SELECT TituloConsulta FROM PROJETOPESQUISA "
                                                 "WHERE CodProjeto = 901"))
                  .toString(),
              QStringLiteral("GRUPOS FINITOS E SIMETRIAS"));
}

TEST_F(FormProjPesqTest, AMemberIsAddedWithThePersonAndActivityPickers)
{
    participa(501, "C", QDate(2023, 2, 1));
    ASSERT_NE(abre(901), nullptr);
    mostra("pg0124");
    aciona("ActionNovo");
    escolheNoLocaliza(QStringLiteral("carla"));
    QTest::mouseClick(filho<QToolButton>("BotaoParticipante"), Qt::LeftButton);
    voltaDoDialogo();
    // The participant is shown as the name is kept for searches, in capitals, although the person
    // was stored as "Carla Pesquisadora".
    EXPECT_EQ(filho<QLineEdit>("EditParticipante")->text(), QStringLiteral("CARLA PESQUISADORA"));
    digita(filho<QLineEdit>("EditInicioParticipante"), QStringLiteral("01/03/2023"));
    // Button 2 is the technician; the row read below has "T" as its form.
    QRadioButton* tecnico = filho<ui::DBRadioGroup>("RadioForma")->button(2);
    QTest::mouseClick(tecnico, Qt::LeftButton, {}, QPoint(6, tecnico->height() / 2));
    // The form decides which activity field is shown, so the picker used below belongs to the
    // technical activities.
    EXPECT_TRUE(filho<QWidget>("EditAtividadeTecnica")->isVisible());
    EXPECT_FALSE(filho<QWidget>("EditOutraAtividade")->isVisible());
    // The technical activities are listed whole; the first is picked.
    escolheNoLocaliza(QString());
    QTest::mouseClick(filho<QToolButton>("BotaoAtividade"), Qt::LeftButton);
    voltaDoDialogo();
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    // The join with the technical activities gives a row just when the stored code exists there,
    // so it checks the picked activity as well as the member.
    const db::RowSet rs = db::select(
        db, QStringLiteral("SELECT A.FormaParticipacao, T.NomeAtividadeTecnica FROM "
                           "ATIVIDADEPESQUISA A JOIN ATIVIDADETECNICA T ON "
                           "T.CodAtividadeTecnica = A.CodAtividadeTecnica WHERE A.CodProjeto = "
                           "901 AND A.CodPessoa = 503"));
    ASSERT_EQ(rs.size(), 1);
    EXPECT_EQ(rs.text(0, QStringLiteral("FormaParticipacao")), QStringLiteral("T"));
    EXPECT_EQ(filho<QLineEdit>("EditAtividadeTecnica")->text(),
              rs.text(0, QStringLiteral("NomeAtividadeTecnica")));
}

// The line of an isolated project, and the project it belongs to, are
// chosen in their searches and stored with the project.
TEST_F(FormProjPesqTest, LineAndParentProjectAreChosenInTheirSearches)
{
    // The project is turned into an isolated one before the window opens: no line, and a thematic
    // line in its place.
    exec(u8("UPDATE PROJETOPESQUISA SET IndicadorVinculoProjeto = 'I', CodLinha = NULL, "
            "LinhaTematica = 'Álgebra' WHERE CodProjeto = 901"));
    // A project under a line with indicator "C", other than 901 itself, is taken as the parent.
    // The lowest code makes the choice the same each time.
    const qlonglong pai =
        db::selectValue(db, QStringLiteral("SELECT MIN(P.CodProjeto) FROM PROJETOPESQUISA P JOIN "
                                           "LINHAPESQUISA L ON L.CodLinha = P.CodLinha WHERE "
                                           "L.IndicadorVinculoLinha = 'C' AND P.CodProjeto <> 901"))
            .toLongLong();
    ASSERT_NE(abre(901), nullptr);
    EXPECT_EQ(filho<QLabel>("LabelVinculo")->text(), QStringLiteral("isolado"));
    aciona("ActionAlterar");
    dialogos->addScript([](QDialog& d) { escolheNaPesquisa(d, QStringLiteral("CodLinha"), 2); });
    QTest::mouseClick(filho<QToolButton>("BotaoLinha"), Qt::LeftButton);
    voltaDoDialogo();
    const QString linha =
        db::selectValue(db, QStringLiteral("SELECT NomeLinhaPesquisa FROM LINHAPESQUISA WHERE "
                                           "CodLinha = 2"))
            .toString();
    // The label follows the chosen line at once, before the save.
    EXPECT_EQ(filho<QLabel>("LabelVinculo")->text(),
              QStringLiteral("da linha de pesquisa ") + linha);
    // The answer that the project is a subproject comes before the search for its parent.
    QRadioButton* sim = filho<QRadioButton>("RadioSimSubprojeto");
    QTest::mouseClick(sim, Qt::LeftButton, {}, QPoint(6, sim->height() / 2));
    dialogos->addScript(
        [pai](QDialog& d) { escolheNaPesquisa(d, QStringLiteral("CodProjeto"), pai); });
    QTest::mouseClick(filho<QToolButton>("BotaoProjetoPai"), Qt::LeftButton);
    voltaDoDialogo();
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    const db::RowSet rs = db::select(
        db, QStringLiteral("SELECT IndicadorVinculoProjeto, CodLinha, CodProjetoPai FROM "
                           "PROJETOPESQUISA WHERE CodProjeto = 901"));
    // Choosing a line turned the isolated project, "I", into one bound to a line, "L", without the
    // test touching that indicator.
    EXPECT_EQ(rs.text(0, QStringLiteral("IndicadorVinculoProjeto")), QStringLiteral("L"));
    EXPECT_EQ(rs.integer(0, QStringLiteral("CodLinha")), 2);
    EXPECT_EQ(rs.integer(0, QStringLiteral("CodProjetoPai")), pai);
    // The parent's field is still filled after the save.
    EXPECT_FALSE(filho<QLineEdit>("EditProjetoPai")->text().isEmpty());
}

} // namespace
