// Measures the student search before insertion on 200,000 generated persons:
// from "&Consultar" to the scored rows in the grid (Qt's repaint after it
// printed apart), searching by initial term, against the same criteria's
// statements (with the same values) read whole by forward-only QSqlQuery on
// the same connection. Prints each criterion's plan.
#include "bench/benchjanelas.h"
#include "bench/geradorpessoas.h"
#include "bench/medidas.h"
#include "bench/pisojanela.h"
#include "bench/tamanho.h"
#include "pessoas/forminclusaopessoa.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/db/statementrecorder.h"
#include "platform/ui/messages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <stdexcept>

namespace {

// Persons past the 101st, whose CPF and registration the search types.
const int kPersons = bench::tamanho(200000, 3000);
const int kRuns = bench::corridas(7);

// No box may wait for a person during the measurement.
class SemCaixas : public ui::MessageService
{
protected:
    Button present(ui::MessageKind, const QString&, const QString& text, Buttons) override
    {
        throw std::runtime_error("unexpected box: " + text.toStdString());
    }
};

void runEngine(const QSqlDatabase& c)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QElapsedTimer load;
    load.start();
    bench::geraPessoas(c, kPersons, true);
    std::printf("%s: %d persons generated in %.1f s\n", qPrintable(engine), kPersons,
                double(load.elapsed()) / 1000.0);
    auto anterior = ui::MessageService::setInstance(std::make_unique<SemCaixas>());
    auto relogio = db::Clock::setInstance(std::make_unique<db::DatabaseClock>(c.connectionName()));

    pessoas::TFormInclusaoPessoa d(nullptr, c);
    d.show();
    QApplication::processEvents();
    const std::pair<const char*, const char*> criterios[] = {{"EditNome", "MARIA SILVA SANTOS"},
                                                             {"EditCPF", "10000791900"},
                                                             {"EditRG", "1000100"},
                                                             {"EditDataNascimento", "15/03/1970"},
                                                             {"EditNomeMae", "ANA SILVA COSTA"}};
    for (const auto& [nome, texto] : criterios)
        d.findChild<QLineEdit*>(QLatin1String(nome))->setText(QString::fromUtf8(texto));
    auto* consultar = d.findChild<QPushButton*>(QStringLiteral("BotaoConsultar"));

    // The criteria's statements as the dialog runs them, with the values
    // written in (fixed bench values), in the order the dialog runs them.
    const db::Dialect dialeto = db::Dialect::of(c);
    const QString colunas = QStringLiteral(
        "SELECT P.CodPessoa, P.NomePessoa, P.CPF, P.DataNascimento, P.NrRegistroGeral, "
        "P.NomeMae, P.NomePai, P.NomeConsulta FROM ADMINI.v_PESSOA P WHERE ");
    // The birth date by the instant it stands for, as the dialog asks it.
    const QString nascimento = dialeto.sameInstant(QStringLiteral("P.DataNascimento"),
                                                   dialeto.dateLiteral(QDate(1970, 3, 15)));
    const std::pair<const char*, QString> base[] = {
        {"name",
         dialeto.like(QStringLiteral("P.NomeConsulta"), QStringLiteral("'MARIA SILVA SANTOS%'"))},
        {"cpf", QStringLiteral("P.CPF = 10000791900")},
        {"registration", QStringLiteral("P.NrRegistroGeral = '1000100'")},
        {"name and birth",
         dialeto.like(QStringLiteral("P.NomeConsulta"), QStringLiteral("'MARIA SI%'")) +
             QStringLiteral(" AND ") + nascimento},
        {"name and mother",
         dialeto.like(QStringLiteral("P.NomeConsulta"), QStringLiteral("'MARIA SI%'")) +
             QStringLiteral(" AND ") +
             dialeto.upperLike(QStringLiteral("P.NomeMae"), QStringLiteral("'ANA SILV%'"))},
    };

    // The dialog's work is timed up to the scored rows in its grid; Qt's
    // repaint that follows is timed apart, and whatever the dialog still
    // reads while it runs counts as its work.
    QList<double> dialogo;
    QList<double> pinta;
    QList<double> nua;
    QList<double> pintada;
    bench::Piso piso;
    int linhas = 0;
    for (int run = 0; run < kRuns; ++run) {
        db::StatementRecorder gravador;
        QElapsedTimer t;
        t.start();
        consultar->click();
        double trabalho = double(t.nsecsElapsed()) / 1e6;
        const qsizetype antes = gravador.statements().size();
        t.restart();
        QApplication::processEvents();
        const double pintura = double(t.nsecsElapsed()) / 1e6;
        // Against the floor, which paints its table, the repaint counts too.
        pintada << trabalho + pintura;
        if (gravador.statements().size() != antes)
            trabalho += pintura;
        dialogo << trabalho;
        pinta << pintura;
        double soma = 0;
        linhas = 0;
        bench::Linhas lidas;
        for (const auto& [what, condicao] : base) {
            int n = 0;
            soma += bench::floorRead(c, colunas + condicao, &n, &lidas);
            linhas += n;
        }
        nua << soma;
        piso.soma(soma, lidas);
    }
    std::printf("search %s initial term: dialog %.2f ms, bare criteria %.2f ms (%d rows read by "
                "the criteria, %d listed), then repainted in %.2f ms\n",
                qPrintable(engine), bench::median(dialogo), bench::median(nua), linhas,
                d.Resultados(), bench::median(pinta));
    for (const auto& [what, condicao] : base)
        std::printf("plan %s %s:\n%s\n", qPrintable(engine), what,
                    qPrintable(bench::plan(c, colunas + condicao)));
    // The dialog runs the criteria in one statement, each person once with
    // the first criterion that found it, the last two in one pass over the
    // name index; each criterion keeps its index.
    const QString juntos[] = {
        base[0].second, base[1].second, base[2].second,
        dialeto.like(QStringLiteral("P.NomeConsulta"), QStringLiteral("'MARIA SI%'")) +
            QStringLiteral(" AND (") + nascimento + QStringLiteral(" OR ") +
            dialeto.upperLike(QStringLiteral("P.NomeMae"), QStringLiteral("'ANA SILV%'")) +
            QLatin1Char(')')};
    QStringList ramos;
    for (const QString& condicao : juntos)
        ramos << QStringLiteral("SELECT %1 AS Ordem, ").arg(ramos.size()) + colunas.mid(7) +
                     condicao;
    std::printf("plan %s criteria in one statement:\n%s\n", qPrintable(engine),
                qPrintable(bench::plan(
                    c, QStringLiteral("SELECT * FROM (SELECT C.*, ROW_NUMBER() OVER (PARTITION BY "
                                      "C.CodPessoa ORDER BY C.Ordem) AS Vez FROM (%1) C) W "
                                      "WHERE W.Vez = 1")
                           .arg(ramos.join(QStringLiteral(" UNION ALL "))))));
    std::printf("ratio %s initial term search: %.2f\n", qPrintable(engine),
                bench::median(dialogo) / bench::median(nua));
    bench::imprimeRazaoPiso(engine, "initial term search", pintada, piso);
    ui::MessageService::setInstance(std::move(anterior));
    db::Clock::setInstance(std::move(relogio));
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runWindowsOnEngines(argc, argv, "bench_pessoa", runEngine);
}
