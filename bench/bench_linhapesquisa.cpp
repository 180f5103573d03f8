// Measures the research line window and the project card on 200,000
// generated persons, 3,000 lines of 60 programs, 30,000 projects (15,000 of
// them isolated) and 60,000 participations:
// - "Selecione Projeto" of the line's projects page, a word that begins
//   2,000 isolated titles searched, from Novo to the rows shown;
// - "Selecione a Pessoa" of its researchers page, the start of a name that
//   1,500 persons share searched, from the person button to the rows shown;
// each against the same statements replayed bare plus their rows once in a
// plain table. A line of 40 researchers opened and a project card with every
// page filled: times and plans only.
#include "bench/benchjanelas.h"
#include "bench/geradorpessoas.h"
#include "bench/medebusca.h"
#include "bench/medidas.h"
#include "bench/tamanho.h"
#include "bolsas/dadoslinha.h"
#include "bolsas/formlinhapesquisa.h"
#include "bolsas/formprojeto.h"
#include "cursos/aberturapesquisa.h"
#include "frame/contexto.h"
#include "frame/dados.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/statementrecorder.h"
#include "platform/util/text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <stdexcept>

namespace {

// The persons come in two parts: geraPessoas is asked for the first kPersons - kNamesake, and
// geraLinhas adds the namesakes with the codes after them. At the full size that is 198,500
// persons, then codes 198501 to 200000.
const int kPersons = bench::tamanho(200000, 3000);
// Persons whose name starts with kTermoPessoa.
const int kNamesake = bench::tamanho(1500, 100);
const int kPrograms = bench::tamanho(60, 6);
const int kLinesPerProgram = bench::tamanho(50, 10); // 3,000 lines
const int kLines = kPrograms * kLinesPerProgram;
// Half of the projects are isolated, and kWordProjects has to stay within that half, or fewer
// titles would begin with the searched word than the constant says. Both sizes keep to it: 2,000
// of 15,000 and 100 of 300.
const int kProjects = bench::tamanho(30000, 600); // the odd ones isolated
// Isolated titles starting with kTermoProjeto.
const int kWordProjects = bench::tamanho(2000, 100);
constexpr int kResearchersPerLine = 20;
constexpr int kLine = 1;        // 40 researchers
constexpr int kFullProject = 2; // every page of the card filled
// The full project's team: ten persons from here on.
const int kEquipe = kPersons / 40;
const int kRuns = bench::corridas(7);

const QString kTermoProjeto = QStringLiteral("cristais");
// In lower case and without the accent, while the generated name is "Quitéria Prado 0" and its
// NomeConsulta "QUITERIA PRADO 0". The name in geraLinhas and this word have to change together.
const QString kTermoPessoa = QStringLiteral("quiteria");

QString engineOf(const QSqlDatabase& c)
{
    return db::engineName(db::Dialect::of(c).engine());
}

// Inserts the rows that others refer to by code first: the knowledge area, organs, programs and
// concentration areas, then the lines, their researchers and the projects. It has to run before
// geraProjetoCompleto, which hangs its rows on one of these projects.
void geraLinhas(const QSqlDatabase& c)
{
    db::exec(c, QStringLiteral("INSERT INTO AREACONHECIMENTO (CodAreaConhecimento, "
                               "NomeAreaConhecimento, NivelHierarquico) VALUES ('10000003', "
                               "'Ciências Exatas e da Terra', '1')"));
    QList<db::Params> namesakes;
    for (int p = 0; p < kNamesake; ++p) {
        const QString nome = QStringLiteral("Quitéria Prado %1").arg(p);
        namesakes.append({{QStringLiteral("C"), kPersons - kNamesake + 1 + p},
                          {QStringLiteral("N"), nome},
                          {QStringLiteral("Q"), util::removeAccents(nome).toUpper()}});
    }
    bench::insereEmLotes(c,
                         QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, "
                                        "NomeConsulta) VALUES"),
                         QStringLiteral("(:C, :N, :Q)"), namesakes);

    QList<db::Params> orgaos, programas, areas;
    // A program's organ has the program's number plus 100, so programs 1 to 60 use organs 101 to
    // 160. The external institutions of geraProjetoCompleto start at 9000 and do not meet them.
    for (int p = 1; p <= kPrograms; ++p) {
        const QString nome = QStringLiteral("Programa de Pós-Graduação %1").arg(p);
        orgaos.append({{QStringLiteral("O"), 100 + p},
                       {QStringLiteral("N"), nome},
                       {QStringLiteral("Q"), util::removeAccents(nome).toUpper()}});
        programas.append({{QStringLiteral("P"), p}, {QStringLiteral("O"), 100 + p}});
        // Each program gets areas 1 and 2, the two values that l % 2 + 1 gives the lines below.
        // With fewer areas some lines would name one that their program does not have.
        for (int a = 1; a <= 2; ++a)
            areas.append(
                {{QStringLiteral("P"), p},
                 {QStringLiteral("A"), a},
                 {QStringLiteral("N"), QStringLiteral("Área %1 do programa %2").arg(a).arg(p)}});
    }
    bench::insereEmLotes(c,
                         QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao, "
                                        "NomeConsulta, AmbitoOrgao) VALUES"),
                         QStringLiteral("(:O, :N, :Q, 'I')"), orgaos);
    bench::insereEmLotes(c, QStringLiteral("INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao) VALUES"),
                         QStringLiteral("(:P, :O)"), programas);
    bench::insereEmLotes(c,
                         QStringLiteral("INSERT INTO AREACONCENTRACAO (CodPrograma, "
                                        "CodAreaConcentracao, NomeAreaConcentracao) VALUES"),
                         QStringLiteral("(:P, :A, :N)"), areas);

    QList<db::Params> linhas;
    for (int l = 1; l <= kLines; ++l) {
        const int programa = (l - 1) / kLinesPerProgram + 1;
        linhas.append({{QStringLiteral("L"), l},
                       {QStringLiteral("N"), QStringLiteral("Linha de pesquisa %1").arg(l)},
                       {QStringLiteral("P"), programa},
                       {QStringLiteral("A"), l % 2 + 1},
                       {QStringLiteral("O"), 100 + programa}});
    }
    bench::insereEmLotes(c,
                         QStringLiteral("INSERT INTO LINHAPESQUISA (CodLinha, NomeLinhaPesquisa, "
                                        "DataInicio, SitLinhaPesquisa, IndicadorVinculoLinha, "
                                        "CodPrograma, CodAreaConcentracao, CodOrgao) VALUES"),
                         QStringLiteral("(:L, :N, '2005-03-01', 1, 'C', :P, :A, :O)"), linhas);

    // Persons dealt in turn; the measured line has twice its share.
    QList<db::Params> pesquisadores;
    int pessoa = 0;
    for (int l = 1; l <= kLines; ++l)
        for (int k = 0; k < (l == kLine ? 2 : 1) * kResearchersPerLine; ++k)
            pesquisadores.append({{QStringLiteral("L"), l},
                                  {QStringLiteral("P"), pessoa++ % kPersons + 1},
                                  {QStringLiteral("V"), k == 0 ? 1 : 0},
                                  {QStringLiteral("I"), QDate(2005, 3, 1).addDays(k)}});
    bench::insereEmLotes(c,
                         QStringLiteral("INSERT INTO PESQUISADORLINHA (CodLinha, CodPessoa, "
                                        "VinculoLinha, DataInicio) VALUES"),
                         QStringLiteral("(:L, :P, :V, :I)"), pesquisadores);

    QList<db::Params> projetos;
    projetos.reserve(kProjects);
    int comPalavra = 0;
    for (int p = 1; p <= kProjects; ++p) {
        const bool isolado = p % 2 == 1;
        // The word goes to the first isolated projects until kWordProjects have it: at the full
        // size the odd numbers 1 to 3999, after which the isolated ones are titled "Estudo
        // isolado".
        const bool palavra = isolado && comPalavra < kWordProjects;
        comPalavra += palavra ? 1 : 0;
        const QString titulo = palavra   ? QStringLiteral("Cristais e simetrias %1").arg(p)
                               : isolado ? QStringLiteral("Estudo isolado %1").arg(p)
                                         : QStringLiteral("Projeto de linha %1").arg(p);
        projetos.append({{QStringLiteral("J"), p},
                         {QStringLiteral("T"), titulo},
                         {QStringLiteral("Q"), titulo.toUpper()},
                         {QStringLiteral("V"), isolado ? QStringLiteral("I") : QStringLiteral("L")},
                         {QStringLiteral("L"), isolado ? QVariant(QMetaType::fromType<int>())
                                                       : QVariant(p % kLines + 1)},
                         {QStringLiteral("I"), QDate(2010, 1, 1).addDays(p % 4000)}});
    }
    bench::insereEmLotes(c,
                         QStringLiteral("INSERT INTO PROJETOPESQUISA (CodProjeto, TituloProjeto, "
                                        "TituloConsulta, IndicadorVinculoProjeto, CodLinha, "
                                        "SitProjetoPesquisa, DataInicio, CodAreaConhecimento, "
                                        "LocalOrigem) VALUES"),
                         QStringLiteral("(:J, :T, :Q, :V, :L, 0, :I, '10000003', 101)"), projetos);
}

// Every page of one project's card: its team, external researchers with
// their institutions, supporting institutions, keywords, web references,
// evaluations and attachments.
void geraProjetoCompleto(const QSqlDatabase& c)
{
    const db::Params j{{QStringLiteral("J"), kFullProject}};
    // The first person takes part as 'C', the other nine as 'P'. runEngine checks that the card
    // lists ten, so the two numbers have to change together.
    for (int k = 0; k < 10; ++k)
        db::exec(c,
                 QStringLiteral("INSERT INTO ATIVIDADEPESQUISA (CodProjeto, CodPessoa, DataInicio, "
                                "FormaParticipacao) VALUES (:J, :P, '2010-03-01', :F)"),
                 {{QStringLiteral("J"), kFullProject},
                  {QStringLiteral("P"), kEquipe + k},
                  {QStringLiteral("F"), k == 0 ? QStringLiteral("C") : QStringLiteral("P")}});
    for (int o = 0; o < 5; ++o) {
        // One set of values serves the round's inserts, each naming those it needs. S, from 1 to
        // 5, is at once the external researcher's number, the web reference's number and the
        // committee's code, and N names the institution, its researcher and the keyword.
        const db::Params p{{QStringLiteral("O"), 9000 + o},
                           {QStringLiteral("N"), QStringLiteral("Universidade Externa %1").arg(o)},
                           {QStringLiteral("J"), kFullProject},
                           {QStringLiteral("S"), o + 1}};
        db::exec(c,
                 QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao, AmbitoOrgao) "
                                "VALUES (:O, :N, 'E')"),
                 p);
        db::exec(c, QStringLiteral("INSERT INTO ADMINI.ORGAOEXTERNO (CodOrgao) VALUES (:O)"), p);
        db::exec(c,
                 QStringLiteral("INSERT INTO APOIOEXTERNOPROJETO (CodProjeto, CodOrgao) VALUES "
                                "(:J, :O)"),
                 p);
        db::exec(c,
                 QStringLiteral("INSERT INTO PESQUISADOREXTERNO (CodProjeto, NrSeq, "
                                "NomePesquisador, CodOrgao, DataInicio, FormaParticipacao) "
                                "VALUES (:J, :S, :N, :O, '2011-03-01', 'P')"),
                 p);
        db::exec(c,
                 QStringLiteral("INSERT INTO PALAVRACHPROJETO (CodProjeto, PalavraChave) VALUES "
                                "(:J, :N)"),
                 p);
        db::exec(c,
                 QStringLiteral("INSERT INTO URLPROJETOPESQUISA (CodProjeto, NrSeqURL, URLProjeto) "
                                "VALUES (:J, :S, 'https://www.qorva.edu.br/projeto')"),
                 p);
        // The committee, its internal committee row and the evaluation share the code :S, and go
        // in from the row referred to towards the one that refers to it.
        db::exec(c,
                 QStringLiteral("INSERT INTO COMISSAO (CodComissao, Descricao, CategoriaComissao) "
                                "VALUES (:S, 'Comissão', 3)"),
                 p);
        db::exec(c,
                 QStringLiteral("INSERT INTO COMISSAOINTERNA (CodComissao, NomeComissao) VALUES "
                                "(:S, 'Comissão interna')"),
                 p);
        db::exec(c,
                 QStringLiteral("INSERT INTO AVALIACAOPROJETO (CodComissao, CodProjeto, Situacao, "
                                "DataEncaminhamento) VALUES (:S, :J, 3, '2012-03-01')"),
                 p);
    }
    db::exec(c, QStringLiteral("INSERT INTO TIPOANEXOPROJETO (CodTipoAnexoProjeto) VALUES (1)"));
    db::exec(c,
             QStringLiteral("INSERT INTO ANEXOPROJETO (CodProjeto, CodTipoAnexoProjeto, "
                            "LocalizacaoAnexo) VALUES (:J, 1, 'projetos/2/plano.pdf')"),
             j);
}

// Refreshes the planner's statistics once the rows are in, since plans chosen without them could
// differ from those a filled database gets. PostgreSQL is given the tables by name; the other
// branch names whole schemas, main and ADMINI.
void analisa(const QSqlDatabase& c)
{
    if (db::Dialect::of(c).engine() == db::Engine::Postgres) {
        for (const char* t : {"ADMINI.PESSOA", "ADMINI.ORGAO", "LINHAPESQUISA", "PESQUISADORLINHA",
                              "PROJETOPESQUISA", "ATIVIDADEPESQUISA"})
            db::exec(c, QStringLiteral("ANALYZE ") + QLatin1String(t));
    } else {
        for (const char* s : {"main", "ADMINI"})
            db::exec(c, QStringLiteral("ANALYZE ") + QLatin1String(s));
    }
}

// Looks a widget up by object name and type among all descendants. A wrong name or type ends the
// run with the name in the message, before a null pointer can be used.
template <class T> T* filho(const QWidget& janela, const char* nome)
{
    T* w = janela.findChild<T*>(QLatin1String(nome));
    if (!w)
        throw std::runtime_error(std::string("no widget ") + nome);
    return w;
}

void mostra(bolsas::TFormLinhaPesquisa& janela, const char* pagina)
{
    // The events are handled here so that the page's first painting is over before a caller starts
    // its clock.
    filho<QTabWidget>(janela, "PageControl")->setCurrentWidget(filho<QWidget>(janela, pagina));
    QApplication::processEvents();
}

void abreLinha(bolsas::TFormLinhaPesquisa& janela, int linha)
{
    cursos::AberturaLinha a;
    a.CodLinha = linha;
    janela.Abre(a);
}

// The projects page's Novo: the isolated projects searched by a word.
void medeProjetos(const QSqlDatabase& c, bolsas::TFormLinhaPesquisa& janela)
{
    // The page has to be shown first: medePessoas calls the same Inclusao, and the current page
    // tells it whether a project or a researcher is meant.
    mostra(janela, "pg0136");
    bench::medeAteMostrar(c, "line's project search of a word", kTermoProjeto, kRuns,
                          [&] { janela.Inclusao(); });
}

// A new researcher's person button: the persons outside the line searched
// by the start of their name.
void medePessoas(const QSqlDatabase& c, bolsas::TFormLinhaPesquisa& janela)
{
    mostra(janela, "pg0133");
    // Starts the new researcher once, outside the measured runs, so that these time only the
    // person button. Cancelamento below drops the unfinished record before runEngine opens the
    // line again.
    janela.Inclusao();
    auto* botao = filho<QAbstractButton>(janela, "BotaoParticipante");
    bench::medeAteMostrar(c, "line's person search of a name's start", kTermoPessoa, kRuns,
                          [&] { botao->click(); });
    janela.Cancelamento();
}

// A step's median time over the runs, its shown rows painted, and the plans
// of its statements.
void medePasso(const QSqlDatabase& c, const char* what, const std::function<void()>& passo)
{
    const QString engine = engineOf(c);
    QList<double> tempos;
    QList<db::RecordedStatement> comandos;
    for (int run = 0; run < kRuns; ++run) {
        // A new recorder for each run keeps the runs' statements apart. The count and the plans
        // printed below are therefore those of the last run, while the median covers all of them.
        db::StatementRecorder gravador;
        QElapsedTimer t;
        t.start();
        passo();
        QApplication::processEvents();
        tempos << double(t.nsecsElapsed()) / 1e6;
        comandos = gravador.statements();
    }
    std::printf("%s %s: median %.2f ms over %d runs, %lld statements (no goal)\n",
                qPrintable(engine), what, bench::median(tempos), kRuns,
                static_cast<long long>(comandos.size()));
    bench::imprimePlanos(engine, c, comandos);
}

void runEngine(const QSqlDatabase& c)
{
    const QString engine = engineOf(c);
    QElapsedTimer carga;
    carga.start();
    // The namesakes are left out of this count because geraLinhas inserts them itself; asking for
    // all kPersons here would make the total too large.
    bench::geraPessoas(c, kPersons - kNamesake);
    db::save(c, [&] {
        geraLinhas(c);
        geraProjetoCompleto(c);
    });
    analisa(c);
    // Puts the table and the condition into the SQL as text, so it is meant for the literals
    // below. The default 1 = 1 keeps the WHERE valid when all rows are counted.
    const auto conta = [&](const char* tabela, const char* condicao = "1 = 1") {
        return db::selectValue(c, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2")
                                      .arg(QLatin1String(tabela), QLatin1String(condicao)))
            .toInt();
    };
    std::printf("%s: %d persons, %d lines of %d programs, %d projects (%d isolated), %d "
                "participations generated in %.1f s\n",
                qPrintable(engine), conta("ADMINI.PESSOA"), conta("LINHAPESQUISA"),
                conta("PROGRAMAPG"), conta("PROJETOPESQUISA"),
                conta("PROJETOPESQUISA", "IndicadorVinculoProjeto = 'I'"),
                conta("PESQUISADORLINHA"), double(carga.elapsed()) / 1000.0);
    auto anterior = ui::MessageService::setInstance(std::make_unique<bench::SemCaixas>());
    auto relogio = db::Clock::setInstance(std::make_unique<db::DatabaseClock>(c.connectionName()));
    // The global pointer set below refers to this local object. It is cleared at the end of the
    // function, after the blocks have destroyed the windows and before dados goes out of scope.
    frame::TDados dados;
    dados.setConnectionName(c.connectionName());
    frame::setDados(&dados);
    frame::Usuario usuario;
    usuario.CodPessoa = QStringLiteral("1");
    usuario.EscopoTotal = true;
    usuario.Gerencia = true;
    const frame::Contexto contexto{&usuario, c, nullptr};
    {
        bolsas::TFormLinhaPesquisa janela(contexto);
        janela.resize(640, 440);
        janela.show();
        abreLinha(janela, kLine);
        QApplication::processEvents();
        medeProjetos(c, janela);
        medePessoas(c, janela);
        // Leaves the researchers page, so that the opening is measured with pg0131 in front. The
        // line is already open by then, so each run is a reopening.
        mostra(janela, "pg0131");
        medePasso(c, "line of 40 researchers opened", [&] { abreLinha(janela, kLine); });
        const int pesquisadores = janela.Dados().QueryPesquisadorLinha.recordCount();
        if (pesquisadores != 2 * kResearchersPerLine)
            throw std::runtime_error("the line opened without its researchers");
    }
    {
        bolsas::TFormProjeto cartao(contexto);
        cartao.resize(760, 720);
        cartao.show();
        medePasso(c, "full project card shown", [&] { cartao.Abre(kFullProject); });
        if (cartao.QueryEquipeQorva.recordCount() != 10)
            throw std::runtime_error("the card opened without its team");
    }
    // Undoes the globals set above, so that a run on another engine starts with the services that
    // were there before this one.
    frame::setDados(nullptr);
    db::Clock::setInstance(std::move(relogio));
    ui::MessageService::setInstance(std::move(anterior));
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runWindowsOnEngines(argc, argv, "bench_linhapesquisa", runEngine);
}
