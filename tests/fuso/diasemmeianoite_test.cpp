// Days whose midnight some zones skipped (America/Sao_Paulo's clocks went from
// 00:00 to 01:00 on the first day of summer time until 2018) are days like any
// other: typed, saved, read, shown, compared and sorted, in any zone.
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/querydataset.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/updatesql.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbwidgets.h"
#include "platform/ui/messages.h"
#include "platform/util/seam.h"
#include "tests/fuso/caixas.h"
#include "tests/support/diassemmeianoite.h"
#include "tests/support/seamfakes.h"
#include "tests/support/testdatabase.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using fusotest::digita;
using fusotest::liga;
using testsupport::kDiasSemMeiaNoite;
using testsupport::meiaNoiteGuardada;

class DiaSemMeiaNoiteTest : public testsupport::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The same day is kept both as a plain DATE and as a TIMESTAMP at midnight; the second is
        // the one a zone's missing hour can disturb.
        db::exec(db, QStringLiteral("CREATE TABLE T_DIAS (Cod INTEGER NOT NULL PRIMARY KEY, "
                                    "Nome VARCHAR(20), Dia DATE, Momento TIMESTAMP(3), "
                                    "Valor NUMERIC(12,2), Horas NUMERIC(8,3))"));
    }

    // An open dataset over the whole table, in order of Cod, whose posted changes wait for
    // saveUpdates(). The caller owns it and must keep it alive longer than the sources and boxes
    // bound to it.
    std::unique_ptr<db::QueryDataSet> dias()
    {
        auto ds = std::make_unique<db::QueryDataSet>(
            db, QStringLiteral(
                    "SELECT Cod, Nome, Dia, Momento, Valor, Horas FROM T_DIAS ORDER BY Cod"));
        ds->setCachedUpdates(true);
        ds->setUpdateObject(db::UpdateSql::forTable(
            db::Dialect::of(db), QStringLiteral("T_DIAS"), {QStringLiteral("Cod")},
            {QStringLiteral("Nome"), QStringLiteral("Dia"), QStringLiteral("Momento"),
             QStringLiteral("Valor"), QStringLiteral("Horas")}));
        ds->open();
        return ds;
    }

    // A column as the engine keeps it: SQLite's text, PostgreSQL's text form.
    QString guardado(int cod, const char* coluna)
    {
        // The cast makes the engine write the value out as text, so no conversion to a Qt date can
        // hide a shifted hour or day.
        return db::selectValue(db,
                               QStringLiteral("SELECT CAST(%1 AS VARCHAR(40)) FROM T_DIAS WHERE "
                                              "Cod = :Cod")
                                   .arg(QLatin1String(coluna)),
                               {{QStringLiteral("Cod"), cod}})
            .toString();
    }

    util::ScopedSeam<ui::MessageService, ui::RecordingMessageService> mensagens;
};

TEST_F(DiaSemMeiaNoiteTest, ADayTypedIntoADateBoxIsSavedAsTyped)
{
    auto ds = dias();
    ui::DataSource fonte(ds.get());
    ui::DBDateEdit dia;
    liga(dia, fonte, "Dia");
    ui::DBDateEdit momento;
    liga(momento, fonte, "Momento");
    // Counts along with the days, so that each new row can be read back by its own code.
    int cod = 0;
    for (const QDate& d : kDiasSemMeiaNoite) {
        SCOPED_TRACE(d.toString(Qt::ISODate).toStdString());
        ds->append();
        ds->field(QStringLiteral("Cod")).setValue(++cod);
        // Digits only, as 03101999 for 3 October 1999; the box supplies the slashes.
        const QString digitado = d.toString(QStringLiteral("ddMMyyyy"));
        digita(dia, digitado);
        digita(momento, digitado);
        ds->post();
        db::saveUpdates(db, {ds.get()});
        EXPECT_EQ(guardado(cod, "Dia"), d.toString(Qt::ISODate));
        // The timestamp box takes a day without an hour, and what is stored must be that day's
        // midnight, not the first hour the zone has.
        EXPECT_EQ(guardado(cod, "Momento"), meiaNoiteGuardada(d));
        EXPECT_EQ(momento.text(), d.toString(QStringLiteral("dd/MM/yyyy")));
    }
    EXPECT_EQ(mensagens->texts(), QStringList());
}

TEST_F(DiaSemMeiaNoiteTest, AStoredMidnightShowsComparesAndStaysAsStored)
{
    int cod = 0;
    // Codes follow the array from 1, so row n of the dataset holds kDiasSemMeiaNoite[n]. The
    // midnight is written as the dialect's own literal, while the plain day is bound.
    for (const QDate& d : kDiasSemMeiaNoite)
        db::exec(db,
                 QStringLiteral("INSERT INTO T_DIAS (Cod, Nome, Dia, Momento) VALUES (:Cod, "
                                "'x', :Dia, %1)")
                     .arg(db::Dialect::of(db).quote(QDateTime(d, QTime(0, 0)))),
                 {{QStringLiteral("Cod"), ++cod}, {QStringLiteral("Dia"), d}});
    auto ds = dias();
    // In this display format mm is the month; in the Qt formats used below the month is MM, and mm
    // would be minutes.
    ds->field(QStringLiteral("Momento")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    ui::DataSource fonte(ds.get());
    ui::DBDateEdit momento;
    liga(momento, fonte, "Momento");
    ui::DBGrid grade;
    grade.setDataSource(&fonte);
    // Its place in the SELECT of dias(), counted from 0: Cod, Nome, Dia, Momento.
    const int colunaMomento = 3;

    QList<QDateTime> lidos;
    // The dataset's cursor moves along with linha, so the field, the box and the grid's row all
    // speak of the same record.
    for (int linha = 0; linha < 5; ++linha) {
        const QDate d = kDiasSemMeiaNoite[linha];
        SCOPED_TRACE(d.toString(Qt::ISODate).toStdString());
        const QString mostrado = d.toString(QStringLiteral("dd/MM/yyyy"));
        const QDateTime lido = ds->field(QStringLiteral("Momento")).asDateTime();
        EXPECT_EQ(lido, QDateTime(d, QTime(0, 0)));
        EXPECT_EQ(ds->field(QStringLiteral("Momento")).displayText(), mostrado);
        EXPECT_EQ(momento.text(), mostrado);
        EXPECT_EQ(grade.model()->index(linha, colunaMomento).data().toString(), mostrado);
        lidos.append(lido);
        ds->next();
    }
    // Two days are never one: neither as values nor in order.
    for (int i = 0; i < lidos.size(); ++i)
        for (int j = i + 1; j < lidos.size(); ++j)
            EXPECT_NE(lidos[i], lidos[j]) << i << " " << j;
    ds->sortBy(QStringLiteral("Momento"));
    QStringList ordem;
    for (ds->first(); !ds->eof(); ds->next())
        ordem.append(ds->field(QStringLiteral("Momento")).displayText());
    // By time and not by text, which would put 02/11/2004 before 03/10/1999. 18 and 19 October
    // 2008 are neighbours, so a midnight that slipped back an hour would show the same day twice.
    EXPECT_EQ(ordem,
              (QStringList{"03/10/1999", "02/11/2004", "18/10/2008", "19/10/2008", "21/10/2012"}));

    // Another column's change leaves the day as stored, and compares it.
    ds->sortBy(QStringLiteral("Cod"));
    // Sorted by Cod again, the second record is Cod 2, the row all the checks below read.
    ds->first();
    ds->next();
    ds->edit();
    ds->field(QStringLiteral("Nome")).setValue(QStringLiteral("outro"));
    ds->post();
    db::saveUpdates(db, {ds.get()});
    EXPECT_EQ(guardado(2, "Nome"), QStringLiteral("outro"));
    // The save went through, so the day read earlier was recognised as equal to the stored one,
    // and it was not rewritten as another hour.
    EXPECT_EQ(guardado(2, "Momento"), meiaNoiteGuardada(kDiasSemMeiaNoite[1]));

    // Moved by another desk to the next such day: a change, refused.
    db::exec(db, QStringLiteral("UPDATE T_DIAS SET Momento = %1 WHERE Cod = 2")
                     .arg(db::Dialect::of(db).quote(QDateTime(kDiasSemMeiaNoite[3], QTime(0, 0)))));
    // The dataset has not been read again: it still holds the old day for Cod 2, and its cursor is
    // still there.
    ds->edit();
    ds->field(QStringLiteral("Nome")).setValue(QStringLiteral("terceiro"));
    ds->post();
    // Only Nome was edited, yet the save must fail, because the stored Momento no longer matches
    // the one this dataset read.
    EXPECT_THROW(db::saveUpdates(db, {ds.get()}), db::DbError);
    // The refused save wrote nothing: the name is still the one from the save before.
    EXPECT_EQ(guardado(2, "Nome"), QStringLiteral("outro"));
    // The conflict reaches the caller as an exception; no message is shown on the way.
    EXPECT_EQ(mensagens->texts(), QStringList());
}

} // namespace
