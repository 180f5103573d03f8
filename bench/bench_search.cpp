// Measures the record search dialog on a generated ADMINI.PESSOA of 200,000
// persons: from the search button to the grid showing its rows with the
// count, for an initial-term and an any-term search on the searched name,
// against a forward-only QSqlQuery reading the same SQL whole on the same
// connection. Prints the plans of both searches.
#include "bench/benchengines.h"
#include "components/localiza/formlocalizabd.h"
#include "frame/dadoslocaliza.h"
#include "platform/db/dialect.h"
#include "platform/db/querydataset.h"
#include "platform/db/sql.h"
#include "platform/util/text.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int kPersons = 200000;
constexpr int kRuns = 7; // the median of several runs steadies a loaded machine
constexpr int kBatchRows = 400;

const char* const kFirst[] = {"Ana",    "Álvaro", "Beatriz", "Bruno",  "Cecília", "César",
                              "Débora", "Diego",  "Élida",   "Fábio",  "Helena",  "João",
                              "Júlia",  "Luís",   "Lúcia",   "Márcio", "Maria",   "Otávio",
                              "Paulo",  "Renata", "Sérgio",  "Tânia",  "Vítor",   "Zélia"};
const char* const kLast[] = {
    "Almeida", "Araújo", "Barbosa",   "Brandão", "Cardoso", "Conceição", "Costa",    "Dias",
    "Falcão",  "Lima",   "Magalhães", "Martins", "Melo",    "Nogueira",  "Oliveira", "Peçanha",
    "Ribeiro", "Romão",  "Santos",    "Silva",   "Souza",   "Teixeira",  "Vieira",   "Xavier"};

void fill(const QSqlDatabase& c)
{
    QRandomGenerator rng(20261212);
    const int nf = int(std::size(kFirst));
    const int nl = int(std::size(kLast));
    QList<db::Statement> batch;
    for (int first = 0; first < kPersons; first += kBatchRows) {
        QStringList values;
        db::Params p;
        for (int i = first; i < std::min(kPersons, first + kBatchRows); ++i) {
            const QString name = QString::fromUtf8(kFirst[rng.bounded(nf)]) + QLatin1Char(' ') +
                                 QString::fromUtf8(kLast[rng.bounded(nl)]) + QLatin1Char(' ') +
                                 QString::fromUtf8(kLast[rng.bounded(nl)]);
            const QString n = QString::number(i);
            values << QStringLiteral("(:C%1, :N%1, :Q%1)").arg(n);
            p.insert(QStringLiteral("C") + n, i + 1);
            p.insert(QStringLiteral("N") + n, name);
            p.insert(QStringLiteral("Q") + n, util::removeAccents(name).toUpper());
        }
        batch.append({QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, "
                                     "NomeConsulta) VALUES ") +
                          values.join(QLatin1Char(',')),
                      p});
    }
    db::runBatch(c, batch);
    if (db::Dialect::of(c).engine() == db::Engine::Postgres)
        db::exec(c, QStringLiteral("ANALYZE ADMINI.PESSOA"));
    else
        db::exec(c, QStringLiteral("ANALYZE ADMINI"));
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The bare query read whole: every column of every row.
double floorRead(const QSqlDatabase& c, const QString& sql, int* rows)
{
    QElapsedTimer t;
    t.start();
    QSqlQuery q(c);
    q.setForwardOnly(true);
    if (!q.exec(sql))
        throw std::runtime_error(q.lastError().text().toStdString());
    const int columns = q.record().count();
    int n = 0;
    qsizetype sink = 0;
    while (q.next()) {
        for (int col = 0; col < columns; ++col)
            sink += q.value(col).toString().size();
        ++n;
    }
    *rows = n + int(sink & 0);
    return double(t.nsecsElapsed()) / 1e6;
}

void printPlan(const QSqlDatabase& c, const QString& engine, const QString& what,
               const QString& sql)
{
    const bool pg = db::Dialect::of(c).engine() == db::Engine::Postgres;
    QSqlQuery q(c);
    q.setForwardOnly(true);
    if (!q.exec((pg ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) + sql))
        throw std::runtime_error(q.lastError().text().toStdString());
    QStringList lines;
    while (q.next())
        lines << q.value(pg ? 0 : 3).toString();
    const QString plan = lines.join(QLatin1Char('\n'));
    const bool index = plan.contains(QStringLiteral("ix_pessoa_nomeconsulta"));
    std::printf("plan %s %s (index %s):\n%s\n", qPrintable(engine), qPrintable(what),
                index ? "used" : "not used", qPrintable(plan));
}

void runEngine(const QSqlDatabase& c)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QElapsedTimer load;
    load.start();
    fill(c);
    std::printf("%s: %d persons generated in %.1f s\n", qPrintable(engine), kPersons,
                double(load.elapsed()) / 1000.0);

    frame::TDadosLocaliza dados(c);
    localiza::TLocalizaBDDialog& dlg = dados.LocalizaPessoa;
    localiza::TFormLocalizaBD form(dlg);
    form.Configura();
    form.show(); // at the size the window opens with
    QApplication::processEvents();
    auto* edit = form.findChild<QLineEdit*>(QStringLiteral("EditAcha"));
    auto* button = form.findChild<QPushButton*>(QStringLiteral("btLocaliza"));
    auto* count = form.findChild<QLabel*>(QStringLiteral("PainelRegistros"));
    const QList<QRadioButton*> kinds =
        form.findChild<QGroupBox*>(QStringLiteral("rgOpcoes"))->findChildren<QRadioButton*>();

    const struct
    {
        const char* what;
        const char* text;
        int kind;
    } searches[] = {{"initial term", "maria", 0}, {"any term", "lima", 1}};
    for (const auto& s : searches) {
        QList<double> dialog;
        QList<double> paint;
        QList<double> bare;
        int rows = 0;
        for (int run = 0; run < kRuns; ++run) {
            kinds[s.kind]->click();
            edit->setText(QString::fromUtf8(s.text));
            QApplication::processEvents();
            QElapsedTimer t;
            t.start();
            button->click();
            const double searched = double(t.nsecsElapsed()) / 1e6;
            QApplication::processEvents(); // the grid paints its rows
            dialog << double(t.nsecsElapsed()) / 1e6;
            paint << dialog.last() - searched;
            if (!count->text().startsWith(QStringLiteral("Registros: ")))
                throw std::runtime_error("the search showed no count");
            bare << floorRead(c, dlg.SQLExecutado, &rows);
            if (count->text() != QStringLiteral("Registros: %1").arg(rows))
                throw std::runtime_error("the dialog and the bare query disagree");
        }
        std::printf("search %s %s: dialog %.1f ms (painting %.1f ms of it), bare query %.1f ms "
                    "(%d rows; runs dialog/bare:",
                    qPrintable(engine), s.what, median(dialog), median(paint), median(bare), rows);
        for (int run = 0; run < kRuns; ++run)
            std::printf(" %.1f/%.1f", dialog[run], bare[run]);
        std::printf(")\n");
        printPlan(c, engine, QString::fromUtf8(s.what), dlg.SQLExecutado);
        std::printf("ratio %s %s: %.2f\n", qPrintable(engine), s.what,
                    median(dialog) / median(bare));
    }
    dlg.TerminaUso();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    return bench::runOnEngines("bench_search", runEngine);
}
