// Measures the research project's pickers on 200,000 generated persons,
// 20,000 projects with 200,000 team rows, 50,000 external researchers in 500
// institutions and 100,000 evaluations, each against the same statements
// replayed bare plus their rows once in a plain table:
// - the team's person list (TFormLocaliza over every person), from its
//   showing to its rows shown;
// - an any-term (OU) search of two first names in it, thousands of rows,
//   from the click on "Localizar" to the rows shown;
// - the external researcher picker (researchers of the other projects with
//   their institution), a name prefix typed and searched, from its opening
//   to the rows shown.
// Prints the plans of opening a project and of saving a date change.
#include "bench/benchjanelas.h"
#include "bench/geradorpessoas.h"
#include "bench/medebusca.h"
#include "bench/medidas.h"
#include "bench/pisojanela.h"
#include "bench/tamanho.h"
#include "bolsas/dadosprojeto.h"
#include "bolsas/formlocaliza.h"
#include "bolsas/formprojpesq.h"
#include "components/localiza/localizabd.h"
#include "components/localiza/pesquisa.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/querydataset.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/statementrecorder.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/util/text.h"

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <stdexcept>

namespace {

// Each pair gives tamanho the full size and a much smaller one. Values derived below must hold for
// both: the team rows come to 20,000 * 10 = 200,000 or 200 * 4 = 800, so they do not outnumber the
// persons either way.
const int kPersons = bench::tamanho(200000, 2000);
const int kProjects = bench::tamanho(20000, 200);
const int kTeamPerProject = bench::tamanho(10, 4); // 200,000 team rows
const int kExternals = bench::tamanho(50000, 500);
const int kInstitutions = bench::tamanho(500, 20); // units 9000 on, outside the university
constexpr int kCommissions = 5;                    // 101 .. 105, one evaluation of each per project
// Must stay between 1 and kProjects: 1234 of 20,000 or 123 of 200. Its own external researchers, x
// = 1233, 21233 and 41233 in geraProjetos, are an OTTO, an IVO and a PEDRO, so leaving this
// project out costs the picker's search for MARTA no rows.
const int kProject = bench::tamanho(1234, 123);    // one of kProjects
const int kRuns = bench::corridas(7);

const QString kPessoas = QStringLiteral("SELECT NomeConsulta NomePessoa, CodPessoa FROM "
                                        "ADMINI.v_PESSOA");

QString engineOf(const QSqlDatabase& c)
{
    return db::engineName(db::Dialect::of(c).engine());
}

// Rows carry explicit codes and go in parents first: area and institutions, then projects, then
// team and external researchers, then commissions and their evaluations. Persons 1 to kPersons
// must exist already, since the team rows name them by code; runEngine generates them first.
void geraProjetos(const QSqlDatabase& c)
{
    db::exec(c, QStringLiteral("INSERT INTO AREACONHECIMENTO (CodAreaConhecimento, "
                               "NomeAreaConhecimento, NivelHierarquico) VALUES ('10000003', "
                               "'Ciências Exatas e da Terra', '1')"));
    QList<db::Params> orgaos;
    for (int o = 0; o < kInstitutions; ++o) {
        const QString nome = QStringLiteral("Universidade Externa %1").arg(o);
        orgaos.append({{QStringLiteral("O"), 9000 + o},
                       {QStringLiteral("N"), nome},
                       {QStringLiteral("Q"), nome.toUpper()}});
    }
    bench::insereEmLotes(c,
                         QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao, "
                                        "NomeConsulta, AmbitoOrgao) VALUES"),
                         QStringLiteral("(:O, :N, :Q, 'E')"), orgaos);

    QList<db::Params> projetos;
    projetos.reserve(kProjects);
    for (int p = 1; p <= kProjects; ++p) {
        const QString titulo = QStringLiteral("Projeto de pesquisa %1").arg(p);
        // The start moves one day per project and wraps after 5,000, so the latest is 4,999 days
        // after 1 January 2005, 9 September 2018. That keeps the starts before the end of 30 June
        // 2020 set in planosDoProjeto.
        projetos.append({{QStringLiteral("J"), p},
                         {QStringLiteral("T"), titulo},
                         {QStringLiteral("Q"), titulo.toUpper()},
                         {QStringLiteral("I"), QDate(2005, 1, 1).addDays(p % 5000)}});
    }
    bench::insereEmLotes(c,
                         QStringLiteral("INSERT INTO PROJETOPESQUISA (CodProjeto, TituloProjeto, "
                                        "TituloConsulta, SitProjetoPesquisa, DataInicio, "
                                        "CodAreaConhecimento) VALUES"),
                         QStringLiteral("(:J, :T, :Q, 0, :I, '10000003')"), projetos);

    // A coordinator and nine researchers each, persons dealt in turn.
    QList<db::Params> equipe;
    equipe.reserve(kProjects * kTeamPerProject);
    // Project 1 takes persons 1 to 10, project 2 takes 11 to 20 and project 20,000 ends at person
    // 200,000, so no person is in two teams. Member k starts k days after the project, and k = 0
    // gets 'C'. DataFim is left out, which keeps the memberships open for planosDoProjeto to end.
    for (int p = 1; p <= kProjects; ++p)
        for (int k = 0; k < kTeamPerProject; ++k)
            equipe.append(
                {{QStringLiteral("J"), p},
                 {QStringLiteral("P"), ((p - 1) * kTeamPerProject + k) % kPersons + 1},
                 {QStringLiteral("I"), QDate(2005, 1, 1).addDays(p % 5000 + k)},
                 {QStringLiteral("F"), k == 0 ? QStringLiteral("C") : QStringLiteral("P")}});
    bench::insereEmLotes(c,
                         QStringLiteral("INSERT INTO ATIVIDADEPESQUISA (CodProjeto, CodPessoa, "
                                        "DataInicio, FormaParticipacao) VALUES"),
                         QStringLiteral("(:J, :P, :I, :F)"), equipe);

    // The first name changes with each x and the surname every six, so the pairs repeat after 30;
    // the number x at the end keeps the full names distinct. x = 7 gives "PEDRO BORGES 7". Every
    // sixth name begins with MARTA, the prefix BuscaNoSeletor searches: 8,334 of 50,000.
    const char* const nomes[] = {"MARTA", "PEDRO", "RITA", "OTTO", "SOFIA", "IVO"};
    const char* const sobrenomes[] = {"AMARAL", "BORGES", "CUNHA", "DUARTE", "ESTEVES"};
    QList<db::Params> externos;
    externos.reserve(kExternals);
    // The externals are dealt over the projects in rounds, and the round gives NrSeq, so
    // CodProjeto and NrSeq form a unique pair: x = 0 is number 1 of project 1 and x = 20,000 is
    // its number 2.
    for (int x = 0; x < kExternals; ++x)
        externos.append({{QStringLiteral("J"), x % kProjects + 1},
                         {QStringLiteral("S"), x / kProjects + 1},
                         {QStringLiteral("N"), QStringLiteral("%1 %2 %3")
                                                   .arg(QLatin1String(nomes[x % 6]),
                                                        QLatin1String(sobrenomes[(x / 6) % 5]))
                                                   .arg(x)},
                         {QStringLiteral("O"), 9000 + x % kInstitutions},
                         {QStringLiteral("I"), QDate(2010, 3, 1).addDays(x % 3000)}});
    bench::insereEmLotes(c,
                         QStringLiteral("INSERT INTO PESQUISADOREXTERNO (CodProjeto, NrSeq, "
                                        "NomePesquisador, CodOrgao, DataInicio, "
                                        "FormaParticipacao) VALUES"),
                         QStringLiteral("(:J, :S, :N, :O, :I, 'P')"), externos);

    // Internal commissions, named by their own row.
    for (int k = 1; k <= kCommissions; ++k) {
        const db::Params p{{QStringLiteral("K"), 100 + k}};
        db::exec(c,
                 QStringLiteral("INSERT INTO COMISSAO (CodComissao, Descricao, "
                                "CategoriaComissao) VALUES (:K, 'Comissão', 3)"),
                 p);
        db::exec(c,
                 QStringLiteral("INSERT INTO COMISSAOINTERNA (CodComissao, NomeComissao) "
                                "VALUES (:K, 'Comissão interna')"),
                 p);
    }
    QList<db::Params> avaliacoes;
    avaliacoes.reserve(kProjects * kCommissions);
    for (int p = 1; p <= kProjects; ++p)
        for (int k = 1; k <= kCommissions; ++k)
            avaliacoes.append({{QStringLiteral("K"), 100 + k},
                               {QStringLiteral("J"), p},
                               {QStringLiteral("S"), k % 3},
                               {QStringLiteral("D"), QDate(2006, 1, 1).addDays((p + k) % 4000)}});
    bench::insereEmLotes(c,
                         QStringLiteral("INSERT INTO AVALIACAOPROJETO (CodComissao, CodProjeto, "
                                        "Situacao, DataEncaminhamento) VALUES"),
                         QStringLiteral("(:K, :J, :S, :D)"), avaliacoes);
}

// Refreshes the planner's statistics after the bulk load, so that times and plans rest on the real
// row counts. PostgreSQL is given five of the loaded tables by name; the other branch names two
// whole schemas.
void analisa(const QSqlDatabase& c)
{
    if (db::Dialect::of(c).engine() == db::Engine::Postgres) {
        for (const char* t : {"ADMINI.ORGAO", "PROJETOPESQUISA", "ATIVIDADEPESQUISA",
                              "PESQUISADOREXTERNO", "AVALIACAOPROJETO"})
            db::exec(c, QStringLiteral("ANALYZE ") + QLatin1String(t));
    } else {
        for (const char* s : {"main", "ADMINI"})
            db::exec(c, QStringLiteral("ANALYZE ") + QLatin1String(s));
    }
}

// Counts the records of the data set behind the grid, not painted lines. A window without a child
// named "Grid" counts as 0, while a grid that is found must already have its data source and data
// set.
int mostradas(const QWidget& janela)
{
    auto* grade = janela.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
    return grade ? grade->dataSource()->dataSet()->recordCount() : 0;
}

// Throws where findChild would give null, so a renamed or missing widget stops the benchmark with
// its name and the callers can use the result unchecked.
template <class T> T* filho(const QWidget& janela, const char* nome)
{
    T* w = janela.findChild<T*>(QLatin1String(nome));
    if (!w)
        throw std::runtime_error(std::string("no widget ") + nome);
    return w;
}

using Medida = bench::MedidaBusca;

// The team's person button: the list prepared and shown on every person.
void medePessoas(const QSqlDatabase& c)
{
    const char* what = "team person list shown whole";
    Medida m;
    // Each run builds a new form, so preparing and filling the list is paid every time. The inner
    // block destroys the form and the recorder before ocioso and soma run, so neither is still
    // around then.
    for (int run = 0; run < kRuns; ++run) {
        double ms = 0;
        int linhas = 0;
        QList<db::RecordedStatement> comandos;
        {
            // The recorder comes before the form, so that statements run by its constructor and by
            // Prepara are recorded too.
            db::StatementRecorder gravador;
            QElapsedTimer t;
            t.start();
            bolsas::TFormLocaliza form(c);
            form.Prepara(QStringLiteral("Selecione a Pessoa"), kPessoas);
            form.show();
            // Lets the events queued by show run while the clock is still going; stopping right
            // after show would leave their work out of the time.
            QApplication::processEvents();
            ms = double(t.nsecsElapsed()) / 1e6;
            comandos = gravador.statements();
            linhas = mostradas(form);
        }
        bench::ocioso();
        m.soma(c, ms, comandos, linhas, what);
    }
    m.imprime(c, what);
}

// An OU search in the same list: "zelia" OU "otavio", typed as a person does,
// about 16,000 persons.
void medeBuscaOu(const QSqlDatabase& c)
{
    // One form serves all runs, built and filled outside the timing; from the second run on, the
    // search starts from the rows of the previous one.
    const char* what = "team person OU search";
    bolsas::TFormLocaliza form(c);
    form.Prepara(QStringLiteral("Selecione a Pessoa"), kPessoas);
    form.show();
    QApplication::processEvents();
    auto* edit = filho<QLineEdit>(form, "EditAcha");
    auto* ou = filho<QPushButton>(form, "btOr");
    auto* localiza = filho<QPushButton>(form, "btLocaliza");
    Medida m;
    for (int run = 0; run < kRuns; ++run) {
        edit->setText(QStringLiteral("zelia"));
        ou->click();
        // The text is read again after the click on btOr, so whatever that button put into the
        // edit stays between the two names.
        edit->setText(edit->text() + QStringLiteral("otavio"));
        QApplication::processEvents();
        db::StatementRecorder gravador;
        QElapsedTimer t;
        t.start();
        localiza->click();
        QApplication::processEvents();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        const QList<db::RecordedStatement> comandos = gravador.statements();
        m.soma(c, ms, comandos, mostradas(form), what);
    }
    m.imprime(c, what);
}

// Answers the picker as a person does: the name prefix typed and searched;
// notes the time since `relogio` started once the rows are shown.
class BuscaNoSeletor : public ui::DialogRunner
{
public:
    // Stands in for the dialog's modal loop: it drives the widgets itself, and Rejected reports
    // that no row was chosen. The caller starts relogio before the dialog is built and reads ms
    // and linhas afterwards.
    int run(QDialog& d) override
    {
        d.show();
        QApplication::processEvents();
        filho<QLineEdit>(d, "EditAcha")->setText(QStringLiteral("marta"));
        filho<QPushButton>(d, "btLocaliza")->click();
        QApplication::processEvents();
        ms = double(relogio.nsecsElapsed()) / 1e6;
        linhas = mostradas(d);
        d.reject();
        return QDialog::Rejected;
    }

    QElapsedTimer relogio;
    double ms = 0;
    int linhas = 0;
};

void medePesquisadorExterno(const QSqlDatabase& c)
{
    const char* what = "external researcher picker of a name prefix";
    // setInstance takes ownership of the runner, so a reference is taken before the move; the
    // object itself stays where it is. The reference is good until the former runner is put back
    // at the end.
    auto medidor = std::make_unique<BuscaNoSeletor>();
    BuscaNoSeletor& b = *medidor;
    auto dialogos = ui::DialogRunner::setInstance(std::move(medidor));
    Medida m;
    for (int run = 0; run < kRuns; ++run) {
        QList<db::RecordedStatement> comandos;
        {
            db::StatementRecorder gravador;
            // Started before the dialog is constructed, so the time covers its construction, the
            // parameter and the opening as well as the search that run performs.
            b.relogio.start();
            // Cleared so that a run in which the picker did not open reports 0 rows, not the count
            // of the run before.
            b.linhas = 0;
            localiza::TLocalizaBDDialog dlg(c, bolsas::DefinicaoLocalizaPesquisadorExterno());
            localiza::ParametrosPesquisa(dlg, {{QStringLiteral("Projeto"), kProject}});
            dlg.Execute();
            dlg.TerminaUso();
            comandos = gravador.statements();
        }
        bench::ocioso();
        m.soma(c, b.ms, comandos, b.linhas, what);
    }
    m.imprime(c, what);
    ui::DialogRunner::setInstance(std::move(dialogos));
}

// Answers Yes to every question.
class Sim : public ui::MessageService
{
protected:
    // Yes is returned only where the box offers it. A box without it, such as a plain error
    // message, throws with its text, so a failure during the save is not answered away.
    Button present(ui::MessageKind, const QString&, const QString& text, Buttons botoes) override
    {
        if (!(botoes & QMessageBox::Yes))
            throw std::runtime_error("unexpected box: " + text.toStdString());
        return QMessageBox::Yes;
    }
};

// The plans of opening one project with every detail and of saving its end.
void planosDoProjeto(const QSqlDatabase& c)
{
    const QString engine = engineOf(c);
    bolsas::TDadosProjeto dados(c);
    dados.QueryProjetoPesq.setParam(QStringLiteral("CodProjeto"), kProject);
    {
        db::StatementRecorder gravador;
        dados.AbreProjetoPesquisa();
        std::printf("%s project opened: %d team rows, %d external, %d evaluations\n",
                    qPrintable(engine), dados.QueryAtivPesqProjeto.recordCount(),
                    dados.QueryPesquisadorExternoProjeto.recordCount(),
                    dados.QueryAvaliacoes.recordCount());
        std::printf("plans %s opening a project:\n", qPrintable(engine));
        bench::imprimePlanos(engine, c, gravador.statements());
    }
    // Ending the project: its open members end with it (Yes to the question).
    auto semCaixas = ui::MessageService::setInstance(std::make_unique<Sim>());
    // Later than the last generated membership start, 18 September 2018, so no member would end
    // before starting.
    const QDate fim(2020, 6, 30);
    QList<db::RecordedStatement> comandos;
    {
        db::StatementRecorder gravador;
        dados.QueryProjetoPesq.edit();
        dados.QueryProjetoPesq.field(QStringLiteral("DataFim")).setValue(fim);
        dados.QueryProjetoPesq.post();
        // The writes of the save do not pass the recorder: the project's by
        // its key and the team's left by the question are planned as written.
        QList<db::RecordedStatement> escritas{
            {QStringLiteral("UPDATE PROJETOPESQUISA SET DataFim = :Novo WHERE CodProjeto = "
                            ":OLD_CodProjeto"),
             {{QStringLiteral("Novo"), fim}, {QStringLiteral("OLD_CodProjeto"), kProject}}}};
        // Read after the post, which queues the team's updates, and before Salva, which writes
        // what is pending.
        for (const db::Statement& pendente : dados.AtualizacoesPendentes())
            escritas.append({pendente.sql, pendente.params});
        dados.Salva();
        comandos = gravador.statements() + escritas;
    }
    ui::MessageService::setInstance(std::move(semCaixas));
    // The generated members have no DataFim, so after the save all kTeamPerProject rows of the
    // project, 10 at full size, must carry fim. Despite its name, abertos counts the members now
    // ended.
    const int abertos =
        db::selectValue(c,
                        QStringLiteral("SELECT COUNT(*) FROM ATIVIDADEPESQUISA "
                                       "WHERE CodProjeto = :J AND DataFim = :F"),
                        {{QStringLiteral("J"), kProject}, {QStringLiteral("F"), fim}})
            .toInt();
    if (abertos != kTeamPerProject)
        throw std::runtime_error("the project's end did not reach its team");
    std::printf("plans %s saving a date change (the project's end, %d members ended with it):\n",
                qPrintable(engine), abertos);
    bench::imprimePlanos(engine, c, comandos);
}

void runEngine(const QSqlDatabase& c)
{
    const QString engine = engineOf(c);
    QElapsedTimer carga;
    carga.start();
    bench::geraPessoas(c, kPersons);
    db::save(c, [&] { geraProjetos(c); });
    analisa(c);
    // The counts are read back from the tables, so the printed sizes are what was loaded, not what
    // was asked for.
    const auto conta = [&](const char* tabela) {
        return db::selectValue(c, QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabela))
            .toInt();
    };
    std::printf("%s: %d persons, %d projects, %d team rows, %d external researchers, %d "
                "evaluations generated in %.1f s\n",
                qPrintable(engine), conta("ADMINI.PESSOA"), conta("PROJETOPESQUISA"),
                conta("ATIVIDADEPESQUISA"), conta("PESQUISADOREXTERNO"), conta("AVALIACAOPROJETO"),
                double(carga.elapsed()) / 1000.0);
    // The message service and the clock serve the whole process, so the former ones are kept and
    // put back after the measures; this clock is tied by name to the connection passed in.
    auto anterior = ui::MessageService::setInstance(std::make_unique<bench::SemCaixas>());
    auto relogio = db::Clock::setInstance(std::make_unique<db::DatabaseClock>(c.connectionName()));
    medePessoas(c);
    medeBuscaOu(c);
    medePesquisadorExterno(c);
    // Comes last because it changes the data: it ends kProject and its team, while the measures
    // before it read the project rows as generated.
    planosDoProjeto(c);
    db::Clock::setInstance(std::move(relogio));
    ui::MessageService::setInstance(std::move(anterior));
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runWindowsOnEngines(argc, argv, "bench_projetopesquisa", runEngine);
}
