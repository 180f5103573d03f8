// Measures the scholarship reports on generated data: 200,000 persons, 400
// units with their programs, 200 funding programs of two agencies, 2,000
// scholarship programs, 60,000 scholarships and 150,000 occupations. The
// measured program (unit 100) is responsible for 5,000 scholarships of the
// funding program it manages, each with one holder. Each report is made from
// its window's request to a PDF, against the same statements run by a bare
// prepared query plus its text painted straight onto a PDF; it prints the
// ratios and the plans of the statements.
#include "bench/benchjanelas.h"
#include "bench/geradorpessoas.h"
#include "bench/mederelatorio.h"
#include "bench/medidas.h"
#include "bench/tamanho.h"
#include "bolsas/qrbolsa.h"
#include "bolsas/qrconferenciavalores.h"
#include "bolsas/qrrelbolsistas.h"
#include "components/ordenacao/panelordenacao.h"
#include "frame/direitos.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/statementrecorder.h"
#include "platform/report/exports.h"
#include "platform/report/report.h"
#include "platform/util/product.h"

#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <stdexcept>

namespace {

// Holders are persons 1 to kOcupacoes; funding program f's manager unit
// 100 + f - 1 is one of the units; the scholarship programs a multiple of the
// funding ones.
const int kPessoas = bench::tamanho(200000, 2000);
const int kUnidades = bench::tamanho(400, 20);
const int kFomentos = bench::tamanho(200, 10);
const int kProgramasBolsa = bench::tamanho(2000, 100);
const int kBolsas = bench::tamanho(60000, 600);
const int kOcupacoes = bench::tamanho(150000, 1500);
const int kBolsasMedidas = bench::tamanho(5000, 50);
constexpr int kUnidadeMedida = 100;
const int kRuns = bench::corridas(5);

// The day's first instant as the program writes a date-time.
QString dia(const QDate& d)
{
    return db::Dialect::formatDateTime(QDateTime(d, QTime(0, 0)));
}

// The unit of a scholarship: the measured one's first, then two units per
// scholarship program.
int unidadeDaBolsa(int n, int programa)
{
    if (n < kBolsasMedidas)
        return kUnidadeMedida;
    return 101 + (programa * 3 + (n / kProgramasBolsa) % 2) % (kUnidades - 1);
}

// The measured unit's scholarships are of the programs of funding program 1,
// which it manages.
int programaDaBolsa(int n)
{
    if (n < kBolsasMedidas)
        return kFomentos * (n % (kProgramasBolsa / kFomentos));
    return n % kProgramasBolsa;
}

void gera(const QSqlDatabase& c)
{
    const auto p = bench::parametros;
    db::save(c, [&] {
        bench::geraUnidadesComMestrado(c, kUnidades);
        db::exec(c, QStringLiteral("UPDATE NIVELCURSOPG SET SiglaNivelCursoPG = 'ME'"));
        // The reports group and sort by the unit's name.
        db::exec(c, QStringLiteral("UPDATE ADMINI.ORGAO SET NomeOrgao = 'Unidade ' || "
                                   "CAST(CodOrgao AS VARCHAR(8)) WHERE CodOrgao >= 100"));
        db::exec(c, QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao, SiglaOrgao) "
                                   "VALUES (9001, 'Agência Federal', 'AF')"));
        db::exec(c, QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao, SiglaOrgao) "
                                   "VALUES (9002, 'Fundação Estadual', 'FE')"));
        QList<db::Params> fomentos, sistema, programas;
        for (int f = 0; f < kFomentos; ++f) {
            // Program f is managed by unit 100 + f.
            fomentos << p({{"F", f + 1}, {"A", 9001 + f % 2}, {"G", kUnidadeMedida + f}});
            sistema << p({{"F", f + 1}});
        }
        for (int b = 0; b < kProgramasBolsa; ++b)
            programas << p({{"B", b + 1}, {"F", b % kFomentos + 1}});
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMAFOMENTO "
                                            "(CodProgramaFomento, NomeProgramaFomento, "
                                            "CodOrgaoFinanciador, CodOrgaoGestor, DataInicio) "
                                            "VALUES"),
                             QStringLiteral("(:F, 'Fomento ' || CAST(:F AS VARCHAR(8)), :A, :G, "
                                            "'2020-01-01')"),
                             fomentos);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMAFOMENTOSISTEMA "
                                            "(CodProgramaFomento, cd_sistema) VALUES"),
                             QStringLiteral("(:F, 'trelmosis')"), sistema);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMABOLSA "
                                            "(CodProgramaBolsa, NomeProgramaBolsa, "
                                            "SiglaProgramaBolsa, DataInicio, CodFinalidadeBolsa, "
                                            "CodProgramaFomento) VALUES"),
                             QStringLiteral("(:B, 'Bolsa ' || CAST(:B AS VARCHAR(8)), 'B' || "
                                            "CAST(:B AS VARCHAR(8)), '2020-01-01', "
                                            "NULL, :F)"),
                             programas);
        QList<db::Params> bolsas, ocupacoes, vinculos;
        const QDate inicio(2023, 3, 1);
        for (int n = 0; n < kBolsas; ++n) {
            const int programa = programaDaBolsa(n);
            bolsas << p({{"N", n + 1},
                         {"P", programa + 1},
                         {"O", unidadeDaBolsa(n, programa)},
                         {"I", dia(inicio.addDays(n % 700))}});
        }
        // One occupation for each measured scholarship, then two or three for
        // each of the others; every holder's own course link.
        for (int k = 0; k < kOcupacoes; ++k) {
            const int n = k < kBolsasMedidas
                              ? k
                              : kBolsasMedidas + (k - kBolsasMedidas) % (kBolsas - kBolsasMedidas);
            const int seq =
                k < kBolsasMedidas ? 1 : 1 + (k - kBolsasMedidas) / (kBolsas - kBolsasMedidas);
            const int unidade = unidadeDaBolsa(n, programaDaBolsa(n));
            ocupacoes << p({{"N", n + 1},
                            {"S", seq},
                            {"P", k + 1},
                            {"I", dia(inicio.addDays(n % 700))},
                            {"F", k % 2 == 0 ? QVariant(QMetaType::fromType<QString>())
                                             : QVariant(dia(inicio.addDays(n % 700 + 300)))}});
            vinculos << p({{"P", k + 1}, {"C", 1000 + unidade - 100}});
        }
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO BOLSASNOVO.BOLSA (NrSeqBolsa, "
                                            "CodProgramaBolsa, CodOrgaoResponsavel, DataInicio) "
                                            "VALUES"),
                             QStringLiteral("(:N, :P, :O, :I)"), bolsas);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO BOLSASNOVO.OCUPACAOBOLSA (NrSeqBolsa, "
                                            "NrSeqOcupacaoBolsa, CodPessoaBolsista, "
                                            "NrSeqAlunoCursoPG, DataInicio, DataFim) VALUES"),
                             QStringLiteral("(:N, :S, :P, 1, :I, :F)"), ocupacoes);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, CodCurso) VALUES"),
                             QStringLiteral("(:P, 1, :C)"), vinculos);
    });
    bench::geraPessoas(c, kPessoas);
    db::exec(c, QStringLiteral("ANALYZE"));
}

void mede(const QSqlDatabase& c, const char* oque,
          const std::function<std::unique_ptr<report::Report>()>& faz)
{
    bench::medeRelatorio(c, oque, kRuns, faz);
}

void runEngine(const QSqlDatabase& c)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QElapsedTimer load;
    load.start();
    gera(c);
    std::printf("%s: %d persons, %d scholarship programs, %d scholarships, %d occupations "
                "generated in %.1f s\n",
                qPrintable(engine), kPessoas, kProgramasBolsa, kBolsas, kOcupacoes,
                double(load.elapsed()) / 1000.0);
    auto anterior = ui::MessageService::setInstance(std::make_unique<bench::SemCaixas>());
    auto relogio = db::Clock::setInstance(std::make_unique<db::DatabaseClock>(c.connectionName()));
    frame::criaTabelaDireitos(c, {}, {});

    components::TPanelOrdenacao ordem;
    ordem.setListaClassificacao(bolsas::kClassificacaoBolsistas);
    mede(c, "holders report of a program", [&] {
        auto rel = std::make_unique<bolsas::TQRRelBolsistas>(c);
        rel->CarregaLogotipoOrgao(kUnidadeMedida);
        bolsas::OpcoesBolsistas o;
        o.escopo = bolsas::OpcoesBolsistas::Escopo::Programa;
        o.programa = kUnidadeMedida;
        o.escopoTotal = true;
        o.ordem = ordem.ClausulaOrderBy();
        if (!rel->InicializaRelatorio(o))
            throw std::runtime_error("no holders");
        return rel;
    });
    mede(c, "scholarships report", [&] {
        auto rel = std::make_unique<bolsas::TQRBolsa>(c);
        rel->CarregaLogotipoOrgao(-1);
        if (!rel->InicializaRelatorio({}))
            throw std::runtime_error("no agencies");
        return rel;
    });
    mede(c, "values check", [&] {
        auto rel = std::make_unique<bolsas::TQRConferenciaValores>(c);
        rel->CarregaLogotipoOrgao(0);
        if (!rel->InicializaRelatorio({}))
            throw std::runtime_error("no rows");
        return rel;
    });
    db::Clock::setInstance(std::move(relogio));
    ui::MessageService::setInstance(std::move(anterior));
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runWindowsOnEngines(argc, argv, "bench_relbolsas", runEngine);
}
