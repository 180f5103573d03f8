// Measures the windows of students without a course link on 200,000
// generated persons, 20,000 of them with enrolment rows of the three kinds
// (special, post-doctoral, sandwich) in 30 program units, forty class rows
// each, and 50,000 credentialings, each against the same statements read
// whole by a bare query on the same connection:
// - the supervisor picker of "Orientação" for a user restricted to one unit:
//   the dialog's listing of the unit's credentialings valid on the start,
//   up to its grid showing them;
// - the pg0172 search by initial term for a user of four units, and the
//   post-doctoral window's AbrePessoa up to its lists (medeJanelas).
// Prints the plan of the picker's statement.
#include "alunos/abaorientacaodisciplina.h"
#include "alunos/formalunodisciplina.h"
#include "bench/benchjanelas.h"
#include "bench/geradorpessoas.h"
#include "bench/medidas.h"
#include "bench/pisojanela.h"
#include "bench/seletor.h"
#include "bench/tamanho.h"
#include "components/localiza/localizabd.h"
#include "frame/direitos.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/statementrecorder.h"
#include "platform/ui/messages.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <cstdio>
#include <stdexcept>

namespace {

const int kPersons = bench::tamanho(200000, 3000);
const int kStudents = bench::tamanho(20000, 1200); // persons 1 .. 20,000
// Units 100 .. 129, program units; the user's four (from kUnidade) among them.
const int kUnits = bench::tamanho(30, 12);
constexpr int kActivities = 20;                // per unit
constexpr int kPeriods = 10;                   // half-years 2022/1 .. 2026/2
const int kClassRows = bench::tamanho(40, 10); // per student, at most two per activity
const int kCredentialings = bench::tamanho(50000, 1200);
const int kCredenciados = bench::tamanho(20000, 600); // persons after the students
const int kRuns = bench::corridas(9);
// Values bound per statement: the binding looks each name up among the
// statement's, so much wider statements cost more than they save.
constexpr int kBatchValues = 120;

constexpr int kUnidade = 107;
const QDate kInicio(2024, 3, 1);

int periodo(int k)
{
    return (2022 + k / 2) * 1000 + (k % 2 + 1) * 10 + 2;
}

int atividade(int unidade, int k)
{
    return 10000 + unidade * 100 + k;
}

QDateTime meiaNoite(const QDate& d)
{
    return QDateTime(d, QTime(0, 0));
}

// Inserts the rows several at a time, one statement each, the values bound:
// fast on both engines inside the caller's transaction.
void insereEmLotes(const QSqlDatabase& c, const QString& tabela, const QStringList& colunas,
                   const QList<QVariantList>& linhas)
{
    const qsizetype porLote = std::max<qsizetype>(1, kBatchValues / colunas.size());
    QList<db::Statement> lote;
    for (qsizetype first = 0; first < linhas.size(); first += porLote) {
        QStringList valores;
        db::Params p;
        for (qsizetype i = first; i < std::min(linhas.size(), first + porLote); ++i) {
            QStringList nomes;
            for (qsizetype k = 0; k < colunas.size(); ++k) {
                const QString nome = QStringLiteral("v%1_%2").arg(i - first).arg(k);
                nomes << QLatin1Char(':') + nome;
                p.insert(nome, linhas[i][k]);
            }
            valores << QLatin1Char('(') + nomes.join(QLatin1Char(',')) + QLatin1Char(')');
        }
        lote.append({QStringLiteral("INSERT INTO %1 (%2) VALUES ")
                             .arg(tabela, colunas.join(QLatin1Char(','))) +
                         valores.join(QLatin1Char(',')),
                     p});
    }
    db::runBatch(c, lote);
}

// Units with their program and activities; every activity offered in class
// "A" in every period.
void geraUnidades(const QSqlDatabase& c)
{
    QList<QVariantList> orgaos = {{1, QStringLiteral("Universidade"), QVariant()}};
    QList<QVariantList> programas, atividades, turmas, periodos;
    for (int u = 0; u < kUnits; ++u) {
        const int unidade = 100 + u;
        orgaos.append({unidade, QStringLiteral("Unidade %1").arg(unidade), 1});
        programas.append({unidade, unidade});
        for (int a = 0; a < kActivities; ++a) {
            atividades.append({atividade(unidade, a), QStringLiteral("Atividade %1").arg(a),
                               QStringLiteral("AT%1").arg(a), unidade, 2});
            for (int k = 0; k < kPeriods; ++k)
                turmas.append({atividade(unidade, a), QStringLiteral("A"), 1, periodo(k), 40,
                               QStringLiteral("N"), QStringLiteral("N")});
        }
    }
    for (int k = 0; k < kPeriods; ++k)
        periodos.append({periodo(k), 2022 + k / 2, QStringLiteral("S"), k % 2 + 1});
    insereEmLotes(c, QStringLiteral("ADMINI.ORGAO"),
                  {QStringLiteral("CodOrgao"), QStringLiteral("NomeOrgao"),
                   QStringLiteral("CodOrgaoHierarquicamSuperior")},
                  orgaos);
    insereEmLotes(c, QStringLiteral("PROGRAMAPG"),
                  {QStringLiteral("CodPrograma"), QStringLiteral("CodOrgao")}, programas);
    insereEmLotes(c, QStringLiteral("PERIODOLETIVO"),
                  {QStringLiteral("CodPeriodoLetivo"), QStringLiteral("AnoPeriodo"),
                   QStringLiteral("SiglaPeriodo"), QStringLiteral("OrdemPeriodo")},
                  periodos);
    insereEmLotes(c, QStringLiteral("ATIVIDADEENSINO"),
                  {QStringLiteral("CodAtividadeEnsino"), QStringLiteral("NomeAtividadeEnsino"),
                   QStringLiteral("SiglaAtividadeEnsino"), QStringLiteral("CodOrgao"),
                   QStringLiteral("CodNivelCurso")},
                  atividades);
    insereEmLotes(c, QStringLiteral("HISTORICOTURMA"),
                  {QStringLiteral("CodAtividadeEnsino"), QStringLiteral("CodTurma"),
                   QStringLiteral("NrSeqTurma"), QStringLiteral("PeriodoLetivoValidade"),
                   QStringLiteral("NrVagasOferecidas"), QStringLiteral("IndicadorCancelamento"),
                   QStringLiteral("IndicadorFechamentoTurma")},
                  turmas);
}

// One enrolment row per student, the kinds in turn, in the units in turn;
// forty classes under it: twenty activities of its unit in two periods.
void geraMatriculas(const QSqlDatabase& c)
{
    QList<QVariantList> alunos, matriculas, classes;
    const QVariantList situacoes[] = {{2, QStringLiteral("Aprovado"), QStringLiteral("S")},
                                      {6, QStringLiteral("Matriculado"), QStringLiteral("S")}};
    insereEmLotes(c, QStringLiteral("TIPORELACAO"),
                  {QStringLiteral("TipoRelacao"), QStringLiteral("DenominacaoTipoRelacao"),
                   QStringLiteral("IndicadorOcupaVaga")},
                  {situacoes[0], situacoes[1]});
    const char* tipos[] = {"1", "4", "5"};
    for (int i = 0; i < kStudents; ++i) {
        const int pessoa = 1 + i;
        const int unidade = 100 + i % kUnits;
        const int primeiro = (i / kUnits) % (kPeriods - 1);
        alunos.append(QVariantList{pessoa});
        matriculas.append({pessoa, 1, QString::fromLatin1(tipos[i % 3]),
                           QDate(2022 + primeiro / 2, primeiro % 2 ? 8 : 3, 1), periodo(primeiro),
                           unidade});
        for (int k = 0; k < kClassRows; ++k) {
            const bool corrente = k % 2 == 1;
            classes.append({pessoa, 1, atividade(unidade, k / 2), periodo(primeiro + k % 2),
                            QStringLiteral("A"), 1, corrente ? 6 : 2,
                            corrente ? QVariant() : QVariant(QStringLiteral("A")), 10});
        }
    }
    insereEmLotes(c, QStringLiteral("ALUNO"), {QStringLiteral("CodPessoa")}, alunos);
    insereEmLotes(c, QStringLiteral("ALUNODISCIPLINAPG"),
                  {QStringLiteral("CodPessoa"), QStringLiteral("NrSeqAlunoDisciplinaPG"),
                   QStringLiteral("CodTipoVinculo"), QStringLiteral("DataInicio"),
                   QStringLiteral("PeriodoLetivoInicio"), QStringLiteral("CodOrgao")},
                  matriculas);
    insereEmLotes(c, QStringLiteral("HISTORICOMATRICULATURMAPG"),
                  {QStringLiteral("CodPessoa"), QStringLiteral("NrSeqAlunoDisciplinaPG"),
                   QStringLiteral("CodAtividadeEnsino"), QStringLiteral("PeriodoLetivoValidade"),
                   QStringLiteral("CodTurma"), QStringLiteral("NrSeqTurma"),
                   QStringLiteral("TipoRelacao"), QStringLiteral("Conceito"),
                   QStringLiteral("CodTipoVaga")},
                  classes);
}

// Credentialings of persons after the students, the units in turn; one
// current history row each, half of them ended after four years.
void geraCredenciamentos(const QSqlDatabase& c)
{
    QList<QVariantList> escopos, pedidos, historicos;
    for (int e = 1; e <= 7; ++e)
        escopos.append({e, QStringLiteral("Escopo %1").arg(e)});
    insereEmLotes(c, QStringLiteral("ESCOPOCREDENCIAMENTO"),
                  {QStringLiteral("CodEscopoCredenc"), QStringLiteral("DenominacaEscopoCredenc")},
                  escopos);
    for (int i = 0; i < kCredentialings; ++i) {
        pedidos.append({i + 1, kStudents + 1 + i % kCredenciados, 100 + i % kUnits, 4});
        const QDate inicio = QDate(2010, 1, 1).addDays((i * 37) % 5000);
        historicos.append({i + 1, meiaNoite(inicio), 2, meiaNoite(inicio),
                           i % 2 ? QVariant(meiaNoite(inicio.addYears(4))) : QVariant()});
    }
    insereEmLotes(c, QStringLiteral("SOLICITACAOCREDENCIAMENTO"),
                  {QStringLiteral("CodSolCredenciamento"), QStringLiteral("CodPessoa"),
                   QStringLiteral("CodOrgao"), QStringLiteral("EscopoCredenciamento")},
                  pedidos);
    insereEmLotes(c, QStringLiteral("HISTORICOSOLCREDENCIAMENTO"),
                  {QStringLiteral("CodSolCredenciamento"), QStringLiteral("DataSolicitacao"),
                   QStringLiteral("SitCredenciamento"), QStringLiteral("DataInicio"),
                   QStringLiteral("DataFim")},
                  historicos);
}

// The supervisor picker of a sandwich row of unit 107 starting on kInicio,
// for a user who may manage that unit only.
void medeSeletorOrientador(const QSqlDatabase& c)
{
    frame::criaTabelaDireitos(c, {frame::EscopoOrgao{kUnidade, QStringLiteral("E")}},
                              {frame::Permissao{QStringLiteral("pg0196"), true, true, true}});
    bench::medeSeletor(
        c, alunos::DefinicaoLocalizaOrientadorDisciplina(QStringLiteral("pg0196"), false),
        {{QStringLiteral("Orgao"), kUnidade},
         {QStringLiteral("Inicio"), kInicio},
         {QStringLiteral("DiaSeguinte"), kInicio.addDays(1)}},
        kRuns, "supervisor", "the unit's credentialings valid on the start", "supervisor picker");
}

// The pg0172 search for a user of four units (persons with a post-doctoral
// row there), by initial term, against its statement read bare; then
// AbrePessoa of the post-doctoral window up to its lists, against every
// statement it ran.
void medeJanelas(const QSqlDatabase& c)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    auto anterior = ui::MessageService::setInstance(std::make_unique<bench::SemCaixas>());
    auto relogio = db::Clock::setInstance(std::make_unique<db::DatabaseClock>(c.connectionName()));
    frame::Usuario usuario;
    usuario.CodPessoa = QStringLiteral("1");
    usuario.Grupo = 2;
    for (const char* codigo : {"pg0172", "pg0173", "pg0174", "pg0175", "pg0176", "pg0236"})
        usuario.Permissoes.append({QString::fromLatin1(codigo), true, true, true});
    QList<frame::EscopoOrgao> escopos;
    for (int u = 0; u < 4; ++u)
        escopos.append({kUnidade + u, QStringLiteral("E")});
    // The picker's user had one unit: this one has four.
    db::exec(c, QStringLiteral("DROP TABLE DIREITOSORGAOPG"));
    frame::criaTabelaDireitos(c, escopos, usuario.Permissoes);

    bench::medePesquisa(c,
                        alunos::DefinicaoPesquisaAlunoDisciplina(
                            alunos::TipoAlunoDisciplina::PosDoutorado, false, true),
                        QStringLiteral("MARIA"), kRuns, "post-doctoral persons",
                        "pg0172 search initial term");

    // A post-doctoral person of the user's units.
    const qlonglong pessoa =
        db::selectValue(c,
                        QStringLiteral("SELECT MIN(CodPessoa) FROM ALUNODISCIPLINAPG WHERE "
                                       "CodTipoVinculo = '4' AND CodOrgao = :U"),
                        {{QStringLiteral("U"), kUnidade}})
            .toLongLong();
    if (pessoa == 0)
        throw std::runtime_error("no post-doctoral person in the user's units");
    const frame::Contexto contexto{.usuario = &usuario, .db = c};
    alunos::TFormAlunoPosDoutorado janela(contexto);
    janela.show();
    QApplication::processEvents();
    QList<double> abre, nua, pintada;
    bench::Piso piso;
    QList<db::RecordedStatement> comandos;
    for (int run = 0; run < kRuns; ++run) {
        db::StatementRecorder gravador;
        QElapsedTimer t;
        t.start();
        janela.AbrePessoa(pessoa);
        double trabalho = double(t.nsecsElapsed()) / 1e6;
        const qsizetype antes = gravador.statements().size();
        t.restart();
        QApplication::processEvents();
        const double pintura = double(t.nsecsElapsed()) / 1e6;
        // Against the floor, which paints its table, the repaint counts too.
        pintada << trabalho + pintura;
        // Whatever the window still reads while it repaints counts as its work.
        if (gravador.statements().size() != antes)
            trabalho += pintura;
        abre << trabalho;
        comandos = gravador.statements();
        int n = 0;
        bench::Linhas lidas;
        nua << bench::floorReplay(c, comandos, &n, &lidas);
        piso.soma(nua.last(), lidas);
    }
    if (janela.QueryDisciplina.isEmpty())
        throw std::runtime_error("the person's enrolment rows are not listed");
    std::printf("%s open post-doctoral person: %lld statements\n", qPrintable(engine),
                static_cast<long long>(comandos.size()));
    bench::imprimeRazao(engine, "open post-doctoral person to its lists", abre, nua);
    bench::imprimeRazaoPiso(engine, "open post-doctoral person to its lists", pintada, piso);
    bench::imprimePlanos(engine, c, comandos);
    ui::MessageService::setInstance(std::move(anterior));
    db::Clock::setInstance(std::move(relogio));
}

void runEngine(const QSqlDatabase& c)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QElapsedTimer carga;
    carga.start();
    bench::geraPessoas(c, kPersons);
    db::save(c, [&] {
        geraUnidades(c);
        geraMatriculas(c);
        geraCredenciamentos(c);
    });
    db::exec(c, QStringLiteral("ANALYZE"));
    std::printf("%s: %d persons, %d with enrolment rows and %d class rows, %d credentialings "
                "generated in %.1f s\n",
                qPrintable(engine), kPersons, kStudents, kStudents * kClassRows, kCredentialings,
                double(carga.elapsed()) / 1000.0);
    medeSeletorOrientador(c);
    medeJanelas(c);
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runWindowsOnEngines(argc, argv, "bench_alunodisciplina", runEngine);
}
