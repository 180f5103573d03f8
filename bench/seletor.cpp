/*
 * Drives the real search form and sets its time against the statement it ran, read bare on the
 * same connection. In each run the form lists its rows under a timer, the dialog then gives the
 * SQL it executed, and that SQL is read whole, its rows kept and shown in a plain table. This
 * gives two ratios, one against the bare query and one against the query plus the table. The plan
 * printed is that of the last run's statement.
 */
#include "bench/seletor.h"

#include "bench/benchjanelas.h"
#include "bench/medidas.h"
#include "bench/pisojanela.h"
#include "components/localiza/formlocalizabd.h"
#include "components/localiza/pesquisa.h"
#include "platform/db/dialect.h"
#include "platform/ui/dbgrid.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cstdio>

namespace bench {

namespace {

// The statement with the bench's own values written in, longest names first
// (":DiaSeguinte" before ":Dia").
QString comValores(const QSqlDatabase& c, QString sql, const db::Params& valores)
{
    // Values must be dates or whole numbers: whatever is not a QDate goes through toLongLong(), so
    // 7 is written as 7.
    QStringList nomes = valores.keys();
    std::sort(nomes.begin(), nomes.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    const db::Dialect& d = db::Dialect::of(c);
    for (const QString& nome : nomes) {
        const QVariant v = valores.value(nome);
        sql.replace(QLatin1Char(':') + nome, v.typeId() == QMetaType::QDate
                                                 ? d.dateLiteral(v.toDate())
                                                 : QString::number(v.toLongLong()));
    }
    return sql;
}

} // namespace

void medeSeletor(const QSqlDatabase& c, const localiza::DefinicaoLocaliza& definicao,
                 const db::Params& valores, int runs, const char* what, const char* plano,
                 const char* razao)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    // The service in place is held here and put back at the end, so the replacement serves only
    // while the picker is measured.
    auto anterior = ui::MessageService::setInstance(std::make_unique<SemCaixas>());
    QList<double> dialogo;
    QList<double> nua;
    Piso piso;
    int linhas = 0;
    int mostradas = 0;
    QString sql;
    for (int run = 0; run < runs; ++run) {
        localiza::TLocalizaBDDialog dlg(c, definicao);
        localiza::ParametrosPesquisa(dlg, valores);
        localiza::TFormLocalizaBD form(dlg);
        form.Configura();
        form.show();
        // Handles the events left by showing the form before the timer starts; the second call,
        // inside the timing, lets the grid paint its rows.
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        form.DecideAntesDeMostrar(); // lists the rows, as the dialog opens
        QApplication::processEvents();
        dialogo << double(t.nsecsElapsed()) / 1e6;
        auto* grade = form.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
        // A grid that is not found counts as 0 rows shown, which ends in the exception below.
        mostradas = grade ? grade->model()->rowCount() : 0;
        sql = comValores(c, dlg.SQLExecutado, valores);
        Linhas lidas;
        nua << floorRead(c, sql, &linhas, &lidas);
        // Reuses the bare time just taken and adds the showing of the same rows: 12 ms bare and 8
        // ms in the table make a floor of 20 ms.
        piso.soma(nua.last(), lidas);
        form.close();
        dlg.TerminaUso();
    }
    if (mostradas == 0 || linhas == 0)
        throw std::runtime_error(std::string("the picker listed nothing: ") + what);
    std::printf("picker %s %s: dialog %.1f ms (%d rows shown), bare query %.1f ms (%d rows)\n",
                qPrintable(engine), what, median(dialogo), mostradas, median(nua), linhas);
    std::printf("plan %s %s:\n%s\n", qPrintable(engine), plano, qPrintable(plan(c, sql)));
    imprimeRazao(engine, razao, dialogo, nua);
    imprimeRazaoPiso(engine, razao, dialogo, piso);
    ui::MessageService::setInstance(std::move(anterior));
}

void medePesquisa(const QSqlDatabase& c, const localiza::DefinicaoLocaliza& definicao,
                  const QString& termo, int runs, const char* quem, const char* razao)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    // One dialog and form serve all the runs, so building them is never timed. There must be at
    // least one run, since the medians need a value.
    localiza::TLocalizaBDDialog dlg(c, definicao, nullptr);
    localiza::TFormLocalizaBD form(dlg);
    form.Configura();
    form.show();
    QApplication::processEvents();
    auto* edit = form.findChild<QLineEdit*>(QStringLiteral("EditAcha"));
    auto* botao = form.findChild<QPushButton*>(QStringLiteral("btLocaliza"));
    QList<double> janela, nua;
    Piso piso;
    int linhas = 0;
    for (int run = 0; run < runs; ++run) {
        // Typing the term and the events it sets off stay outside the timing, which starts at the
        // click.
        edit->setText(termo);
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        botao->click();
        QApplication::processEvents();
        janela << double(t.nsecsElapsed()) / 1e6;
        Linhas lidas;
        // The executed SQL is run as it stands, with nothing bound, so it must already carry its
        // values.
        nua << floorRead(c, dlg.SQLExecutado, &linhas, &lidas);
        piso.soma(nua.last(), lidas);
    }
    std::printf("search %s: %d %s listed\n", qPrintable(engine), linhas, quem);
    imprimeRazao(engine, razao, janela, nua);
    imprimeRazaoPiso(engine, razao, janela, piso);
    std::printf("plan %s %s:\n%s\n", qPrintable(engine), razao,
                qPrintable(plan(c, dlg.SQLExecutado)));
    dlg.TerminaUso();
}

} // namespace bench
