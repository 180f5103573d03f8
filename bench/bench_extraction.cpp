// Measures the extraction file writer on a generated 200,000-row, eight-column
// statement written as a delimited file, against a forward-only QSqlQuery on
// the same SQL and connection writing the same bytes through one buffered file.
#include "bench/benchengines.h"
#include "bench/tamanho.h"
#include "components/extracao/extracaobd.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/ui/messages.h"
#include "platform/util/walltime.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace {

const int kRows = bench::tamanho(200000, 1000);
const int kRuns = bench::corridas(3);
// Rows per INSERT. Eight values each make 3200 bound parameters in a full statement, and engines
// limit that number, so a larger batch has to be checked against each of them.
constexpr int kBatchRows = 400;

// One name contains double quotes, so both writers have to double them, and the accents exercise
// the encoding.
const char* const kNomes[] = {"Ana Lúcia",   "João \"Jota\" Melo", "Cecília Araújo",
                              "Sérgio Dias", "Zélia Peçanha",      "Otávio Brandão",
                              "Maria",       "Vítor Conceição"};
const char* const kCidades[] = {"Porto Alegre",  "Santa Maria",  "Pelotas",
                                "Caxias do Sul", "São Leopoldo", "Rio Grande"};

// The order by key is needed for the final comparison, which expects both files to list the rows
// in the same sequence.
const QString kSql = QStringLiteral("SELECT Cod, Nome, Cidade, Numero, Sigla, Email, Ano, Obs "
                                    "FROM BENCH_EXTRACAO ORDER BY Cod");

void fill(const QSqlDatabase& c)
{
    db::exec(c,
             QStringLiteral("CREATE TABLE BENCH_EXTRACAO (Cod INTEGER NOT NULL PRIMARY KEY, "
                            "Nome VARCHAR(60), Cidade VARCHAR(40), Numero INTEGER, "
                            "Sigla VARCHAR(4), Email VARCHAR(60), Ano INTEGER, Obs VARCHAR(40))"));
    // A fixed seed gives the same rows in every run and on every engine.
    QRandomGenerator rng(20261212);
    QList<db::Statement> batch;
    for (int first = 0; first < kRows; first += kBatchRows) {
        QStringList values;
        db::Params p;
        // The upper bound shortens the last batch when kRows is not a multiple of kBatchRows.
        for (int i = first; i < std::min(kRows, first + kBatchRows); ++i) {
            const QString n = QString::number(i);
            const QString nome = QString::fromUtf8(kNomes[rng.bounded(int(std::size(kNomes)))]);
            // The row number is part of each parameter name, which keeps names unique within the
            // statement: row 7 binds :C7, :N7 and so on.
            values << QStringLiteral("(:C%1, :N%1, :D%1, :U%1, :S%1, :E%1, :A%1, :O%1)").arg(n);
            p.insert(QStringLiteral("C") + n, i + 1);
            p.insert(QStringLiteral("N") + n, nome);
            p.insert(QStringLiteral("D") + n,
                     QString::fromUtf8(kCidades[rng.bounded(int(std::size(kCidades)))]));
            p.insert(QStringLiteral("U") + n, rng.bounded(100000));
            p.insert(QStringLiteral("S") + n, QStringLiteral("PG%1").arg(rng.bounded(10)));
            p.insert(QStringLiteral("E") + n, QStringLiteral("pessoa%1@exemplo.br").arg(i));
            p.insert(QStringLiteral("A") + n, 1990 + rng.bounded(36));
            // Every fifth row has a null note, so empty values are written too. The others repeat
            // after 97 texts: row 98 gets "observação 1".
            p.insert(QStringLiteral("O") + n,
                     i % 5 == 0 ? QVariant()
                                : QVariant(QStringLiteral("observação %1").arg(i % 97)));
        }
        batch.append(
            {QStringLiteral("INSERT INTO BENCH_EXTRACAO VALUES ") + values.join(QLatin1Char(',')),
             p});
    }
    db::runBatch(c, batch);
    db::exec(c, QStringLiteral("ANALYZE BENCH_EXTRACAO"));
}

// Sorts its own copy, so the caller's list keeps the order of the runs. With three values it
// returns the second, with an even count the upper of the middle two. The list must not be empty.
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The bare query written as the same delimited lines (the data is all in
// Latin-1, where Windows-1252 agrees).
double floorWrite(const QSqlDatabase& c, const QString& path)
{
    QElapsedTimer t;
    t.start();
    QSqlQuery q(c);
    // Must be set before exec. It spares the driver from keeping rows already read.
    q.setForwardOnly(true);
    if (!q.exec(kSql))
        throw std::runtime_error(q.lastError().text().toStdString());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the floor's file");
    const int columns = q.record().count();
    QByteArray buffer;
    QString line;
    while (q.next()) {
        line.truncate(0);
        for (int col = 0; col < columns; ++col) {
            QString v = q.value(col).toString();
            // Every value is quoted and followed by a semicolon, the last one included. Inner
            // quotes are doubled, so João "Jota" Melo becomes "João ""Jota"" Melo"; and a null
            // becomes "";
            line += QLatin1Char('"') + v.replace(QLatin1Char('"'), QLatin1String("\"\"")) +
                    QLatin1String("\";");
        }
        buffer += line.toLatin1();
        buffer += "\r\n";
        // Writes in pieces of a little over 256 KiB, so memory use does not grow with the row
        // count. The remainder is written after the loop.
        if (buffer.size() > 256 * 1024) {
            f.write(buffer);
            buffer.truncate(0);
        }
    }
    f.write(buffer);
    f.close();
    return double(t.nsecsElapsed()) / 1e6;
}

class SilentMessages : public ui::MessageService
{
protected:
    // Answers every message with OK, so no box can wait for a person during a timed run.
    Button present(ui::MessageKind, const QString&, const QString&, Buttons) override
    {
        return QMessageBox::Ok;
    }
};

void runEngine(const QSqlDatabase& c)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QElapsedTimer load;
    load.start();
    fill(c);
    std::printf("%s: %d rows generated in %.1f s\n", qPrintable(engine), kRows,
                double(load.elapsed()) / 1000.0);

    QTemporaryDir dir;
    const QString writerPath = dir.filePath(QStringLiteral("extracao.txt"));
    const QString floorPath = dir.filePath(QStringLiteral("piso.txt"));
    extracao::TExtracaoBDDialog dlg;
    dlg.DatabaseName = c.connectionName();
    dlg.setSQL({kSql});
    // Kind and delimiter must match what floorWrite produces, or the byte comparison below fails.
    dlg.TipoExtracao = extracao::teDelimitado;
    dlg.Delimitador = QStringLiteral(";");

    QList<double> writer;
    QList<double> bare;
    // Writer and floor alternate within each run, so a slow spell of the machine is likelier to
    // affect both. Each overwrites its own file from the run before.
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        t.start();
        if (!dlg.GravaArquivoExtracao(writerPath))
            throw std::runtime_error("the writer wrote nothing");
        writer << double(t.nsecsElapsed()) / 1e6;
        bare << floorWrite(c, floorPath);
    }
    QFile a(writerPath);
    QFile b(floorPath);
    // Compares the files of the last run in full before any figure is printed, because the ratio
    // means something only if both sides did the same work.
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.readAll() != b.readAll())
        throw std::runtime_error("the writer and the bare query wrote different bytes");
    std::printf("extraction %s: writer %.1f ms, bare query %.1f ms (%d rows, %lld bytes; runs "
                "writer/bare:",
                qPrintable(engine), median(writer), median(bare), kRows,
                static_cast<long long>(a.size()));
    for (int run = 0; run < kRuns; ++run)
        std::printf(" %.1f/%.1f", writer[run], bare[run]);
    std::printf(")\n");
    // Above 1 the writer is slower than the bare query: 300 ms against 200 ms gives 1.50.
    std::printf("ratio %s extraction: %.2f\n", qPrintable(engine), median(writer) / median(bare));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    util::holdWallTimes();
    // Set before any engine runs, since it applies to every QLocale created later without a
    // language of its own.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    ui::MessageService::setInstance(std::make_unique<SilentMessages>());
    return bench::runOnEngines("bench_extraction", runEngine);
}
