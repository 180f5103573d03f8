/*
 * Tests two printed reports, the activities offered in a period and the catalogue of activities,
 * both by direct configuration and through their parameter windows. A first fixture stores program
 * 200's classes of 2024/1 with a teacher, slots, notes and event dates; the second builds on it
 * with activities that differ in type, credits and validity. Direct tests fill a config, pass it
 * to Configura and read the open query or the laid-out pages. Window tests trigger an action,
 * press buttons by name and compare the messages collected since the last check, so the clicks
 * depend on their order.
 */
#include "ensino/relatividadesensino.h"
#include "ensino/relatividadesoferecidas.h"
#include "frame/direitos.h"
#include "frame/formpreview.h"
#include "platform/db/statementrecorder.h"
#include "tests/ensino/conceitosfixture.h"
#include "tests/support/golden.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using namespace conceitostest;
using ensino::ConfigAtividadesEnsino;
using ensino::ConfigOferecidas;
using ensino::SituacaoAtividades;
using ensino::TRelAtividadesEnsino;
using ensino::TRelAtividadesOferecidas;

// Program 200's classes of 2024/1: activity 10 with a teacher, a timetable
// and an observation; activity 11 with a subtitle and a teaching plan of its
// own súmula; activity 12 offered in the special period only.
class RelAtividadesTest : public ConceitosTest
{
protected:
    void SetUp() override
    {
        ConceitosTest::SetUp();
        // The window tests open their windows through these two actions, so both are enabled here.
        for (const char* acao : {"ActionAtividadesOferecidas", "ActionRelAtividadeEnsino"})
            principal->acao(QString::fromLatin1(acao))->setEnabled(true);
        diasDaSemana(db);
        // Hours are stored as hour times 100 plus minutes: 830 prints as 08:30 and 1210 as 12:10.
        // Day "3" prints as Terça-feira.
        horario(
            db,
            {.atividade = 10, .inicio = 2024012, .dia = "3", .horaInicio = 830, .horaFim = 1210});
        // A slot of an earlier timetable is not the class's of this period.
        horario(db, {.atividade = 10, .slot = 2, .inicio = 2023012, .fim = 2023022, .dia = "5"});
        exec(QStringLiteral("INSERT INTO DOCENTETURMA (CodPessoa, NrSeqDocente, "
                            "CodAtividadeEnsino, CodTurma, NrSeqTurma, PeriodoLetivoValidade, "
                            "DataInicio) VALUES (9, 1, 10, 'A', 1, 2024012, "
                            "'2024-03-01')"));
        exec(QStringLiteral("UPDATE HISTORICOTURMA SET Observacao = 'Aulas no laboratório' "
                            "WHERE CodAtividadeEnsino = 10"));
        exec(QStringLiteral("UPDATE HISTORICOTURMA SET SubTitulo = 'Tópicos de óptica' "
                            "WHERE CodAtividadeEnsino = 11"));
        // A plan for activity 11 alone lets the tests see the plan's súmula replace the version's,
        // while 10 and 12 fall back on theirs.
        exec(QStringLiteral("INSERT INTO PLANOENSINOTURMA (CodAtividadeEnsino, CodTurma, "
                            "NrSeqTurma, PeriodoLetivoValidade, Sumula) VALUES (11, 'A', 1, "
                            "2024012, 'Súmula do plano da turma')"));
        exec(QStringLiteral("INSERT INTO CONTEUDOPROGRAMATICO (CodAtividadeEnsino, "
                            "PeriodoLetivoInicio, Bibliografia) VALUES (10, 2023012, "
                            "'Livro de física')"));
        atividade(db, 12, 'D', {{2023012}});
        turma(db, 12, "B", 2023012);
        oferecimento(db, 12, kPeriodo, "B");
        // An UPDATE changes rows that already exist, so this has to come after activity 12's class
        // is inserted. The 'S' adds the class to the special choice without taking it out of the
        // ordinary one, which still lists all three classes.
        exec(QStringLiteral("UPDATE HISTORICOTURMA SET IndicadorPeriodoEspecial = 'S' "
                            "WHERE CodAtividadeEnsino = 12"));
        // Both events lie in the same period and program, so the type alone decides the class
        // dates printed: type 1 gives 04/03/2024 a 13/07/2024, type 52 the special period's
        // 08/01/2024 a 24/02/2024.
        for (const auto& [tipo, inicio, fim] :
             {std::tuple{1, "2024-03-04 08:00:00.000", "2024-07-13 18:00:00.000"},
              std::tuple{52, "2024-01-08 08:00:00.000", "2024-02-24 18:00:00.000"}})
            db::exec(db,
                     QStringLiteral("INSERT INTO EVENTOACADEMICO (CodPeriodoLetivo, CodOrgao, "
                                    "CodTipoEvento, DataHoraInicio, DataHoraFim) VALUES "
                                    "(2024012, 200, :T, :I, :F)"),
                     {{QStringLiteral("T"), tipo},
                      {QStringLiteral("I"), QString::fromLatin1(inicio)},
                      {QStringLiteral("F"), QString::fromLatin1(fim)}});
    }

    // Each call lays the report out again. The dashed line keeps a page's last line apart from the
    // next page's first when the text is searched.
    static QString texto(report::Report& rel)
    {
        QStringList out;
        for (const report::Page& p : report::layOut(rel).pages)
            out << p.textLines().join(QLatin1Char('\n'));
        return out.join(QStringLiteral("\n----\n"));
    }

    // The common starting point: with no class named and no option changed, the report takes the
    // program's classes of the period. Tests alter their own copy.
    static ConfigOferecidas oferecidas()
    {
        ConfigOferecidas c;
        c.orgao = 200;
        c.periodo = kPeriodo;
        return c;
    }

    // Searching for QAbstractButton lets one helper press push, tool, radio and check buttons. A
    // failed ASSERT leaves only this function, so the calling test goes on after a missing button.
    void clica(QWidget& janela, const char* botao)
    {
        auto* b = janela.findChild<QAbstractButton*>(QString::fromLatin1(botao));
        ASSERT_NE(b, nullptr) << botao;
        b->click();
    }
};

TEST_F(RelAtividadesTest, OfferedActivitiesPrintEachClassWithItsBlocks)
{
    testsupport::GoldenClock relogio;
    TRelAtividadesOferecidas rel(db);
    ConfigOferecidas c = oferecidas();
    // These three blocks are options, so they are switched on together to have their texts appear
    // in the pages.
    c.observacao = c.sumula = c.bibliografia = true;
    ASSERT_TRUE(rel.Configura(c));
    const QString t = texto(rel);
    for (const char* linha :
         {"Atividades Oferecidas em 2024/1 - Classificado por Atividades de Ensino",
          "Período de Aula: 04/03/2024 a 13/07/2024", "Instituto de Física", "PROGRAMA DE FÍSICA",
          "Prof. Igor Nunes", "Terça-feira", "08:30", "12:10", "Aulas no laboratório",
          "Livro de física", "Tópicos de óptica", "Súmula do plano da turma", "Atividade 12"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(linha))) << linha;
    // Day "5" would print as Quinta-feira; its slot ran from 2023012 to 2023022 and so ended
    // before 2024012.
    EXPECT_FALSE(t.contains(QStringLiteral("Quinta-feira"))) << "a slot of an ended timetable";
    // Activity 10 has no plan: the version's súmula; 11's plan wins over it.
    EXPECT_EQ(t.count(QStringLiteral("Súmula do plano da turma")), 1);
    // With MultilineOption the anchors hold at each line, so a line must be exactly this word:
    // "Súmula do plano da turma" is not counted.
    EXPECT_EQ(t.count(QRegularExpression(QStringLiteral("^Súmula$"),
                                         QRegularExpression::MultilineOption)),
              2)
        << "activities 10 and 12 print their version's";
    EXPECT_EQ(t.count(QStringLiteral("Horário")), 1) << "only the class with a timetable";
    EXPECT_EQ(t.count(QStringLiteral("Professores")), 1) << "only the class with teachers";
    EXPECT_EQ(t.count(QStringLiteral("Sub Título:")), 1);
    // The comparison with the stored result covers what the single checks above leave out.
    testsupport::ExpectGolden(rel, QStringLiteral("atividades_oferecidas"));
}

TEST_F(RelAtividadesTest, TheTitleAndTheClassesFollowTheChoices)
{
    struct Caso
    {
        const char* nome;
        // Changes the basic config for one case, so a case states just what differs.
        std::function<void(ConfigOferecidas&)> muda;
        const char* titulo;
        // The dates expected after the fixed label, which also show which event type was read.
        const char* dias;
        QStringList atividades;
        // Cases that give no page count expect one page; the page break case sets 3, a page for
        // each of its classes.
        int paginas = 1;
    };
    // By code the activity's own code counts (12's sorts first), not the version's.
    exec(QStringLiteral("UPDATE ATIVIDADEENSINO SET SiglaAtividadeEnsino = 'AA12' "
                        "WHERE CodAtividadeEnsino = 12"));
    const std::vector<Caso> casos{
        {"by code",
         [](ConfigOferecidas& c) { c.porCodigo = true; },
         "Atividades Oferecidas em 2024/1 - Classificado por Código",
         "04/03/2024 a 13/07/2024",
         {"Atividade 12", "Atividade 10", "Atividade 11"}},
        {"a page per class",
         [](ConfigOferecidas& c) { c.quebraPagina = true; },
         "Atividades Oferecidas em 2024/1 - Classificado por Atividades de Ensino",
         "04/03/2024 a 13/07/2024",
         {"Atividade 10", "Atividade 11", "Atividade 12"},
         3},
        {"special period",
         [](ConfigOferecidas& c) { c.especial = true; },
         "Atividades Oferecidas em 2024/1 - <Especial> - Classificado por Atividades de Ensino",
         "08/01/2024 a 24/02/2024",
         {"Atividade 12"}},
        {"one class",
         [](ConfigOferecidas& c) {
             // A class is named by activity, code and sequence together. With a single class there
             // is nothing to sort, and the title loses its "Classificado por" part.
             c.atividade = 11;
             c.turma = QStringLiteral("A");
             c.nrSeqTurma = 1;
         },
         "Atividades Oferecidas em 2024/1",
         "04/03/2024 a 13/07/2024",
         {"Atividade 11"}},
    };
    testsupport::GoldenClock relogio;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A new report for each case keeps the query and labels of one choice out of the next.
        TRelAtividadesOferecidas rel(db);
        ConfigOferecidas c = oferecidas();
        caso.muda(c);
        ASSERT_TRUE(rel.Configura(c));
        // The labels are read before the layout, so Configura itself must have filled them.
        EXPECT_EQ(rel.control(QStringLiteral("LTitulo"))->text, QString::fromUtf8(caso.titulo));
        EXPECT_EQ(rel.control(QStringLiteral("QRLabelPeriodoAula"))->text,
                  QStringLiteral("Período de Aula: ") + QLatin1String(caso.dias));
        QStringList achadas;
        // Configura leaves the query open for this walk. The walk ends at eof, and the layout
        // below must still give the full page count, so the report has to start from the first row
        // by itself.
        for (rel.QueryAtividadesOferecidas.first(); !rel.QueryAtividadesOferecidas.eof();
             rel.QueryAtividadesOferecidas.next())
            achadas
                << rel.QueryAtividadesOferecidas.field(QStringLiteral("NomeAtividade")).asString();
        EXPECT_EQ(achadas, caso.atividades);
        EXPECT_EQ(report::layOut(rel).pageCount(), caso.paginas);
    }
}

// The teachers and timetables of all the classes are read in one statement
// each, and every class prints its own: a statement a class made long
// reports slow on a server.
TEST_F(RelAtividadesTest, OfferedActivitiesReadTeachersAndTimetablesOnceForAllClasses)
{
    testsupport::GoldenClock relogio;
    // Gives 12 a teacher too, so two classes have teachers and reading them class by class would
    // show up as more than one statement.
    exec(QStringLiteral("INSERT INTO DOCENTETURMA (CodPessoa, NrSeqDocente, CodAtividadeEnsino, "
                        "CodTurma, NrSeqTurma, PeriodoLetivoValidade, DataInicio) VALUES (9, 1, "
                        "12, 'B', 1, 2024012, '2024-03-01')"));
    // Recording starts after the insert above, whose own text names DOCENTETURMA and would be
    // counted, and before Configura, so that reads made there are seen.
    db::StatementRecorder gravador;
    TRelAtividadesOferecidas rel(db);
    ASSERT_TRUE(rel.Configura(oferecidas()));
    // The layout has to come before the count: a statement run while a class prints would show up
    // only then.
    const report::Document doc = report::layOut(rel);
    for (const char* tabela : {"DOCENTETURMA", "HORARIOTURMA"}) {
        int vezes = 0;
        // A statement counts once however often it names the table, as contains() yields 0 or 1.
        // The match is on part of a name, so a read of DOCENTEHORARIOTURMA would count for
        // HORARIOTURMA as well.
        for (const db::RecordedStatement& comando : gravador.statements())
            vezes += comando.sql.contains(QLatin1String(tabela), Qt::CaseInsensitive);
        EXPECT_EQ(vezes, 1) << tabela;
    }
    QStringList linhas;
    for (const report::Page& p : doc.pages)
        linhas << p.textLines();
    // Activity 10's teacher and slot under it, 12's teacher under 12, none under 11.
    // Lines are matched whole: the first at or after `de` that starts so.
    const auto linha = [&linhas](const char* inicio, qsizetype de = 0) {
        // escape() keeps characters of the text from acting as pattern signs; the added .* stands
        // for the rest of the line.
        return linhas.indexOf(
            QRegularExpression(QRegularExpression::escape(QString::fromUtf8(inicio)) +
                               QStringLiteral(".*")),
            de);
    };
    const auto atividade = [&linhas](int codigo) {
        // The name may stand anywhere in the line; \b ends the number, so 10 would not match 100.
        return linhas.indexOf(
            QRegularExpression(QStringLiteral(".*Atividade %1\\b.*").arg(codigo)));
    };
    const qsizetype a10 = atividade(10), a11 = atividade(11), a12 = atividade(12);
    // indexOf gives -1 when nothing matches. A found a10 with the two others in rising order
    // proves that all three exist, which the comparisons below rely on.
    ASSERT_TRUE(a10 >= 0 && a10 < a11 && a11 < a12) << linhas.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(linhas.filter(QRegularExpression(QStringLiteral("^Professores"))).size(), 2);
    EXPECT_LT(linha("Professores", a10), a11);
    EXPECT_LT(linha("Terça-feira", a10), a11);
    // Searching from 11 on, the first heading found lies past 12, so 11 printed no teachers of its
    // own.
    EXPECT_GT(linha("Professores", a11), a12);
}

TEST_F(RelAtividadesTest, OfferedActivitiesWithoutClassesShowNoPreview)
{
    testsupport::GoldenClock relogio;
    // With no special class left, ticking the special box below must give an empty result.
    exec(QStringLiteral("UPDATE HISTORICOTURMA SET IndicadorPeriodoEspecial = 'N'"));
    aciona("ActionAtividadesOferecidas");
    QWidget* janela = ativa();
    ASSERT_NE(janela, nullptr);
    // The program is asked for first and, once it is chosen, the period. The two buttons are used
    // in turn to show that both stop at a missing choice.
    clica(*janela, "BVisualizar");
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Você deve selecionar um Programa!")});
    escolhe(*janela, "EditProgramaBotao", "CodOrgao", 200);
    clica(*janela, "BImprimir");
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Você deve selecionar um Periodo!")});
    escolhe(*janela, "EditPeriodoBotao", "CodPeriodoLetivo", kPeriodo);
    clica(*janela, "CBPeriodoEspecial");
    clica(*janela, "BVisualizar");
    settle();
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Não há dados para a consulta!")});
    // The message alone would not prove it: a preview could still have opened beside it.
    EXPECT_EQ(principal->findChild<frame::TFormPreview*>(), nullptr);
    // With the special classes the same choice previews, and the window waits for it.
    exec(QStringLiteral("UPDATE HISTORICOTURMA SET IndicadorPeriodoEspecial = 'S' "
                        "WHERE CodAtividadeEnsino = 12"));
    // The window kept its program, period and tick after the empty result, so this click needs no
    // new choices.
    clica(*janela, "BVisualizar");
    settle();
    // The report is looked up under the main window, not under the parameter window.
    auto* rel = principal->findChild<TRelAtividadesOferecidas*>();
    ASSERT_NE(rel, nullptr) << novasMensagens().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(
        rel->control(QStringLiteral("LTitulo"))->text.contains(QStringLiteral("<Especial>")));
    clica(*janela, "BFechar");
    settle();
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral(
                                    "Feche o relatório antes de fechar a janela de parâmetros!")});
}

// A user bound to programs starts both windows on the first program the
// rights give under the window's application.
TEST_F(RelAtividadesTest, AUserOfSomeProgramsStartsOnTheFirstOfThem)
{
    // A second program beside 200, so that the starting program is a real choice.
    testsupport::insere(db, testsupport::Unidade{.codigo = 300,
                                                 .nome = QStringLiteral("Programa de Astronomia"),
                                                 .superior = 100,
                                                 .sigla = QStringLiteral("PPGAST")});
    testsupport::insere(db, testsupport::Programa{2, 300});
    // The rights table lives on the windows' own connection.
    frame::criaTabelaDireitos(principalDb, {}, {});
    // Program 300 is granted under pg0110 alone, so a window that ignored the application could
    // start on it. 200 has rows under pg0114 and pg0116, and both windows must start there.
    for (const auto& [orgao, aplicacao] :
         {std::pair{300, "pg0110"}, std::pair{200, "pg0114"}, std::pair{200, "pg0116"}})
        db::exec(
            principalDb,
            QStringLiteral("INSERT INTO DIREITOSORGAOPG (CodOrgao, Escopo, Aplicacao) "
                           "VALUES (:O, 'H', :A)"),
            {{QStringLiteral("O"), orgao}, {QStringLiteral("A"), QString::fromLatin1(aplicacao)}});
    // Turns the full scope off, so that the rights rows decide which programs the user has.
    principal->usuario.EscopoTotal = false;
    for (const char* acao : {"ActionAtividadesOferecidas", "ActionRelAtividadeEnsino"}) {
        SCOPED_TRACE(acao);
        aciona(acao);
        QWidget* janela = ativa();
        ASSERT_NE(janela, nullptr);
        // The field is filled on opening, before a search button is pressed.
        EXPECT_EQ(janela->findChild<QLineEdit*>(QStringLiteral("EditPrograma"))->text(),
                  QStringLiteral("PROGRAMA DE FÍSICA"));
        // The period search then runs on that program.
        escolhe(*janela, "EditPeriodoBotao", "CodPeriodoLetivo", kPeriodo);
        EXPECT_TRUE(janela->findChild<QLineEdit*>(QStringLiteral("EditPeriodo"))
                        ->text()
                        .startsWith(QStringLiteral("2024/1")));
        // The first window is closed so that ativa() returns the window of the second action.
        clica(*janela, "BFechar");
        settle();
    }
}

// The catalogue: disciplines 10 and 11 (4 credits), seminar 20 (2 credits),
// special topics 21, discipline 22 of 2 credits, discipline 23 whose only
// version ended in 2023/2 and discipline 24 whose version ends in 2024/1.
class CatalogoTest : public RelAtividadesTest
{
protected:
    void SetUp() override
    {
        RelAtividadesTest::SetUp();
        atividade(db, 20, 'S', {{2023012}});
        atividade(db, 21, 'C', {{2023012}});
        atividade(db, 22, 'D', {{2023012}});
        // Set against the period 2024012, 23 ended too early and 24 ends in the period itself: the
        // two sides of the validity limit.
        atividade(db, 23, 'D', {{2023012, 2023022}});
        atividade(db, 24, 'D', {{2023012, 2024012}});
        // The seminar's own credits make its workload; its version's are not read then.
        exec(QStringLiteral("UPDATE ATIVIDADEENSINO SET NrCreditosVigente = 2, CodPessoa = 9 "
                            "WHERE CodAtividadeEnsino = 20"));
        // 99 marks a workload read from the version. Activity 22 shows it as 2:99, while the
        // seminar shows 2:30 when its own 2 credits are used, 15 for each credit, and 2:99 when
        // the version is read.
        exec(QStringLiteral("UPDATE DISCIPLINATEMPORAL SET NrCreditos = 2, "
                            "CargaHorariaTotal = 99 WHERE CodAtividadeEnsino IN (20, 22)"));
        // The responsible of 10 is stored in its version, while the seminar's stands in
        // ATIVIDADEENSINO above; a filter on person 9 can thus tell the two sources apart.
        exec(QStringLiteral("UPDATE DISCIPLINATEMPORAL SET CodPessoaResponsavel = 9, "
                            "ModalidadeEnsino = 2 WHERE CodAtividadeEnsino = 10"));
        exec(QStringLiteral("UPDATE ATIVIDADEENSINO SET ModalidadeEnsino = 2 "
                            "WHERE CodAtividadeEnsino = 10"));
        // There is no WHERE, so each content row present gets the same texts.
        exec(QStringLiteral("UPDATE CONTEUDOPROGRAMATICO SET Conteudo = 'Mecânica', "
                            "MetodoTrabalho = 'Aulas expositivas', Avaliacao = 'Provas'"));
    }

    // The report takes the program and the period twice: as codes for the query and as text to
    // print.
    static ConfigAtividadesEnsino catalogo(SituacaoAtividades s)
    {
        ConfigAtividadesEnsino c;
        c.orgao = 200;
        c.periodo = kPeriodo;
        c.programa = QStringLiteral("PROGRAMA DE FÍSICA");
        c.periodoTexto = QStringLiteral("2024/1");
        c.situacao = s;
        return c;
    }

    // "code:credits:workload" of each row.
    static QStringList linhas(TRelAtividadesEnsino& rel)
    {
        QStringList out;
        db::DataSet& q = rel.QueryAtividade;
        // Reading the query directly skips the layout and keeps the row order, so a wrong sort
        // fails the comparison too.
        for (q.first(); !q.eof(); q.next())
            out << QStringLiteral("%1:%2:%3")
                       .arg(q.field(QStringLiteral("Cod")).asInteger())
                       .arg(q.field(QStringLiteral("Creditos")).asString(),
                            q.field(QStringLiteral("CargaHoraria")).asString());
        return out;
    }
};

TEST_F(CatalogoTest, AllWithoutFiltersListsSeminarsAndDisciplinesButNoSpecialTopics)
{
    testsupport::GoldenClock relogio;
    TRelAtividadesEnsino rel(db);
    rel.Configura(catalogo(SituacaoAtividades::Todas));
    // 21 is left out as special topics, and 23 because its version ended in 2023022; 24, valid up
    // to 2024012, stays. The seminar shows 30, made from its own credits.
    EXPECT_EQ(linhas(rel),
              (QStringList{"10:4:60", "11:4:60", "12:4:60", "20:2:30", "22:2:99", "24:4:60"}));
    const QString t = texto(rel);
    for (const char* linha :
         {"Relação de Atividades de Ensino", "Período Selecionado:", "2024/1", "Seminário",
          "Disciplina", "À distância", "Prof. Igor Nunes", "Conteúdo Programático:", "Mecânica",
          "Método de Trabalho:", "Avaliação:", "Bibliografia:", "Objetivo:"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(linha))) << linha;
    EXPECT_EQ(t.count(QStringLiteral("Responsável:")), 2) << "10's version and the seminar";
    // One label for each of the six rows listed above.
    EXPECT_EQ(t.count(QStringLiteral("Modalidade de Ensino:")), 6);
    testsupport::ExpectGolden(rel, QStringLiteral("atividades_ensino"));
}

// Each case gives one choice and the rows it must leave. Rows here come from the versions: the
// seminar shows its version's 99 as workload, where the unfiltered list showed 30.
TEST_F(CatalogoTest, TheFiltersGoThroughTheVersions)
{
    struct Caso
    {
        const char* nome;
        SituacaoAtividades situacao;
        std::function<void(ConfigAtividadesEnsino&)> muda;
        QStringList linhas;
    };
    // An empty std::function would throw when called, so cases without a filter pass a function
    // that does nothing.
    const auto nada = [](ConfigAtividadesEnsino&) {};
    // Under Ativas the special topics 21 are listed without being asked for, unlike under Todas.
    // Person 9 stands both in 10's version and in the seminar's own row, yet that case expects 10
    // alone, because the filter looks at the versions' responsible. Activity 23 appears in the
    // last case and in no other.
    const std::vector<Caso> casos{
        {"all special topics",
         SituacaoAtividades::Todas,
         [](ConfigAtividadesEnsino& c) { c.tipo = 3; },
         {"21:4:60"}},
        {"active",
         SituacaoAtividades::Ativas,
         nada,
         {"10:4:60", "11:4:60", "12:4:60", "20:2:99", "21:4:60", "22:2:99", "24:4:60"}},
        {"active of 4 credits",
         SituacaoAtividades::Ativas,
         [](ConfigAtividadesEnsino& c) { c.creditos = 4; },
         {"10:4:60", "11:4:60", "12:4:60", "21:4:60", "24:4:60"}},
        {"all of a responsible",
         SituacaoAtividades::Todas,
         [](ConfigAtividadesEnsino& c) { c.responsavel = 9; },
         {"10:4:60"}},
        {"distance teaching",
         SituacaoAtividades::Ativas,
         [](ConfigAtividadesEnsino& c) { c.modalidade = 2; },
         {"10:4:60"}},
        // Ended before the period, none valid in it: a version ending in the
        // period itself is still active.
        {"no longer active", SituacaoAtividades::NaoAtivas, nada, {"23:4:60"}},
    };
    testsupport::GoldenClock relogio;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TRelAtividadesEnsino rel(db);
        ConfigAtividadesEnsino c = catalogo(caso.situacao);
        caso.muda(c);
        rel.Configura(c);
        EXPECT_EQ(linhas(rel), caso.linhas);
    }
}

TEST_F(CatalogoTest, TheWindowPassesTheTypeAndCredits)
{
    testsupport::GoldenClock relogio;
    aciona("ActionRelAtividadeEnsino");
    QWidget* janela = ativa();
    ASSERT_NE(janela, nullptr);
    clica(*janela, "BVisualizar");
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("É preciso selecionar um Programa!")});
    // The period search needs a program and the activity search needs a period, so program,
    // period, activity is the order in which the choices can be made.
    clica(*janela, "EditPeriodoBotao");
    // The doubled spaces are part of the message, and the comparison is exact.
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("É  preciso selecionar um  programa")});
    escolhe(*janela, "EditProgramaBotao", "CodOrgao", 200);
    clica(*janela, "EditAtividadeBotao");
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("É preciso selecionar um Periodo!")});
    escolhe(*janela, "EditPeriodoBotao", "CodPeriodoLetivo", kPeriodo);
    EXPECT_TRUE(janela->findChild<QLineEdit*>(QStringLiteral("EditPeriodo"))
                    ->text()
                    .startsWith(QStringLiteral("2024/1")));
    clica(*janela, "RbTodas");
    EXPECT_TRUE(janela->findChild<QLineEdit*>(QStringLiteral("EditPrograma"))->text().isEmpty())
        << "another choice of activities starts over";
    // The program field was emptied by the radio button, so program and period are chosen again
    // before an activity is searched for.
    escolhe(*janela, "EditProgramaBotao", "CodOrgao", 200);
    escolhe(*janela, "EditPeriodoBotao", "CodPeriodoLetivo", kPeriodo);
    escolhe(*janela, "EditAtividadeBotao", "Cod", 10);
    escolhe(*janela, "EditResponsavelBotao", "CodPessoa", 9);
    EXPECT_EQ(janela->findChild<QLineEdit*>(QStringLiteral("EditResponsavel"))->text(),
              QStringLiteral("Prof. Igor Nunes"));
    // The responsible goes with another activity.
    escolhe(*janela, "EditAtividadeBotao", "Cod", 21);
    EXPECT_TRUE(janela->findChild<QLineEdit*>(QStringLiteral("EditResponsavel"))->text().isEmpty());
    // Activity 21 fits both choices, the type and the 4 credits, so it is the one row expected
    // from the report at the end.
    clica(*janela, "RbTopicos");
    janela->findChild<QLineEdit*>(QStringLiteral("EditCreditos"))->setText(QStringLiteral("4"));
    clica(*janela, "BVisualizar");
    settle();
    // The report stays alive under the main window with its query open, so its rows can be read
    // after the click.
    auto* rel = principal->findChild<TRelAtividadesEnsino*>();
    ASSERT_NE(rel, nullptr) << novasMensagens().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(linhas(*rel), QStringList{"21:4:60"});
}

} // namespace
