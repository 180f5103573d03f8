// Measures the record search dialog on a generated ADMINI.PESSOA of 200,000
// persons: from the search button to the grid showing its rows with the
// count, for an initial-term and an any-term search on the searched name,
// against a forward-only QSqlQuery reading the same SQL whole on the same
// connection. Prints the plans of both searches.
#include "bench/benchjanelas.h"
#include "bench/geradorpessoas.h"
#include "bench/medidas.h"
#include "bench/pisojanela.h"
#include "bench/tamanho.h"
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
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>

namespace {

// Every search is timed over the same generated table, so this count sets how much both the dialog
// and the bare query have to read.
const int kPersons = bench::tamanho(200000, 2000);
const int kRuns = bench::corridas(7); // the median of several runs steadies a loaded machine

using bench::floorRead;
using bench::median;

// Prints the engine's plan for the SQL and tells whether the name index serves it by looking for
// the index's name in the plan text. That needs no knowledge of how each engine words its plans,
// but the literal must follow the index if it is renamed, or the line will say "not used".
void printPlan(const QSqlDatabase& c, const QString& engine, const QString& what,
               const QString& sql)
{
    const QString plan = bench::plan(c, sql);
    const bool index = plan.contains(QStringLiteral("ix_pessoa_nomeconsulta"));
    std::printf("plan %s %s (index %s):\n%s\n", qPrintable(engine), qPrintable(what),
                index ? "used" : "not used", qPrintable(plan));
}

void runEngine(const QSqlDatabase& c)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QElapsedTimer load;
    load.start();
    bench::geraPessoas(c, kPersons);
    std::printf("%s: %d persons generated in %.1f s\n", qPrintable(engine), kPersons,
                double(load.elapsed()) / 1000.0);

    // The dialog component belongs to dados and the form works on it by reference, so dados is
    // declared first and outlives the form.
    frame::TDadosLocaliza dados(c);
    localiza::TLocalizaBDDialog& dlg = dados.LocalizaPessoa;
    localiza::TFormLocalizaBD form(dlg);
    form.Configura();
    form.show(); // at the size the window opens with
    QApplication::processEvents();
    // The controls are found by object name, and findChild gives null for a name that is absent,
    // so these strings must stay equal to the names the form sets.
    auto* edit = form.findChild<QLineEdit*>(QStringLiteral("EditAcha"));
    auto* button = form.findChild<QPushButton*>(QStringLiteral("btLocaliza"));
    auto* count = form.findChild<QLabel*>(QStringLiteral("PainelRegistros"));
    const QList<QRadioButton*> kinds =
        form.findChild<QGroupBox*>(QStringLiteral("rgOpcoes"))->findChildren<QRadioButton*>();

    // The last member is the position of the radio button within the group: 0 is clicked for the
    // initial term and 1 for any term.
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
        bench::Piso floor;
        int rows = 0;
        for (int run = 0; run < kRuns; ++run) {
            // The option and the text are set and their events handled before the clock starts, so
            // only the search and its painting are timed.
            kinds[s.kind]->click();
            edit->setText(QString::fromUtf8(s.text));
            QApplication::processEvents();
            QElapsedTimer t;
            t.start();
            button->click();
            // Taken when click() returns, before the pending paint events run. If it returns at 40
            // ms and painting ends at 52 ms, the dialog counts 52 ms and painting 12 ms.
            const double searched = double(t.nsecsElapsed()) / 1e6;
            QApplication::processEvents(); // the grid paints its rows
            dialog << double(t.nsecsElapsed()) / 1e6;
            paint << dialog.last() - searched;
            // A search that ended without a count would give a meaningless time, so it stops the
            // benchmark instead of entering the medians.
            if (!count->text().startsWith(QStringLiteral("Registros: ")))
                throw std::runtime_error("the search showed no count");
            bench::Linhas read;
            // Replays the very SQL the dialog has just run, outside the timed stretch, and sets
            // rows to the number of rows read.
            bare << floorRead(c, dlg.SQLExecutado, &rows, &read);
            floor.soma(bare.last(), read);
            // Both sides must have read the same rows for the ratio to mean anything. The label is
            // compared whole, so 1234 rows must show as "Registros: 1234", without a thousands
            // separator.
            if (count->text() != QStringLiteral("Registros: %1").arg(rows))
                throw std::runtime_error("the dialog and the bare query disagree");
        }
        // Each median is taken on its own list, so the painting time shown may come from another
        // run than the dialog time beside it.
        std::printf("search %s %s: dialog %.1f ms (painting %.1f ms of it), bare query %.1f ms "
                    "(%d rows; runs dialog/bare:",
                    qPrintable(engine), s.what, median(dialog), median(paint), median(bare), rows);
        for (int run = 0; run < kRuns; ++run)
            std::printf(" %.1f/%.1f", dialog[run], bare[run]);
        std::printf(")\n");
        // SQLExecutado still holds the statement of this search's last run, so the plan has to be
        // printed before the next search replaces it.
        printPlan(c, engine, QString::fromUtf8(s.what), dlg.SQLExecutado);
        std::printf("ratio %s %s: %.2f\n", qPrintable(engine), s.what,
                    median(dialog) / median(bare));
        bench::imprimeRazaoPiso(engine, s.what, dialog, floor);
    }
    dlg.TerminaUso();
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runWindowsOnEngines(argc, argv, "bench_search", runEngine);
}
