/*
 * Checks the date helpers of util with fixed dates: moving a date, measuring the gap between two,
 * calendar rules and the texts made from a date. Most checks run from tables whose columns follow
 * the argument order of the call. Nothing here reads the current date, so the results do not
 * depend on the day of the run.
 */
#include "platform/util/dateutils.h"
#include "platform/util/validationerror.h"
#include "tests/util/utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Dates, MovingByMonthsAndYearsCutsTheDay)
{
    using namespace util;
    const struct
    {
        // A day missing from the target month is cut to its last day and does not spill over: 31
        // January 2005 plus one month is 28 February.
        int dias, meses, anos;
        QDate de;
        QDate para;
    } casos[] = {
        {0, 1, 0, QDate(2005, 1, 31), QDate(2005, 2, 28)},
        {0, 1, 0, QDate(2004, 1, 31), QDate(2004, 2, 29)},
        {0, -1, 0, QDate(2005, 1, 15), QDate(2004, 12, 15)},
        {0, 0, 1, QDate(2004, 2, 29), QDate(2005, 2, 28)},
        {0, 13, 0, QDate(2005, 12, 10), QDate(2007, 1, 10)},
        {0, -13, 0, QDate(2005, 1, 10), QDate(2003, 12, 10)},
        {0, 12, 0, QDate(2005, 6, 30), QDate(2006, 6, 30)},
        {3, 1, 0, QDate(2005, 1, 31), QDate(2005, 3, 3)},
        {-1, 0, 0, QDate(2005, 3, 1), QDate(2005, 2, 28)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.de.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(IncrementaData(c.dias, c.meses, c.anos, c.de), c.para);
    }
    EXPECT_EQ(IncrementaAno(1, QDate(2004, 2, 29)), QDate(2005, 2, 28));
    // The milliseconds are set so that a move which dropped part of the time would show.
    const QDateTime momento(QDate(2005, 1, 31), QTime(13, 45, 10, 5));
    EXPECT_EQ(IncrementaData(1, 1, 0, momento), QDateTime(QDate(2005, 3, 1), QTime(13, 45, 10, 5)));
    EXPECT_EQ(ParteData(momento), QDateTime(QDate(2005, 1, 31), QTime(0, 0)));
}

TEST(Dates, DifferencesInEitherOrder)
{
    using namespace util;
    const struct
    {
        QDate a;
        QDate b;
        // Days that fall short borrow 31 in the two rows that need it: 5 - 10 + 31 = 26.
        int anos, meses, dias;
        // Leftover days count as quarters of a month: 5 days add 0.25, 10 add 0.5, 15 add 0.75,
        // and 21 or 26 a whole month, while 1 day adds nothing.
        double meses_;
    } casos[] = {
        {QDate(2005, 3, 10), QDate(2004, 1, 5), 1, 2, 5, 14.25},
        {QDate(2005, 1, 5), QDate(2004, 3, 10), 0, 9, 26, 10},
        {QDate(2005, 3, 5), QDate(2004, 3, 10), 0, 11, 26, 12},
        {QDate(2005, 2, 11), QDate(2005, 1, 1), 0, 1, 10, 1.5},
        {QDate(2005, 1, 1), QDate(2005, 1, 2), 0, 0, 1, 0},
        {QDate(2005, 1, 1), QDate(2005, 1, 16), 0, 0, 15, 0.75},
        {QDate(2005, 1, 1), QDate(2005, 1, 22), 0, 0, 21, 1},
        {QDate(2005, 1, 1), QDate(2005, 1, 1), 0, 0, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.a.toString(Qt::ISODate).toStdString());
        // Each pair is measured both ways round, and the parts must come out equal and without a
        // sign.
        for (const bool troca : {false, true}) {
            const DiferencaDatas d =
                troca ? DiferencaEntreDatas(c.b, c.a) : DiferencaEntreDatas(c.a, c.b);
            EXPECT_EQ(d.anos, c.anos);
            EXPECT_EQ(d.meses, c.meses);
            EXPECT_EQ(d.dias, c.dias);
        }
        EXPECT_DOUBLE_EQ(MesesEntreDatas(c.a, c.b), c.meses_);
    }
    // Both end days are counted and the later date goes first: 1 March back to 27 February 2005 is
    // 3 days, and the reverse order gives 0.
    EXPECT_EQ(DiasEntreDatas(QDate(2005, 3, 1), QDate(2005, 3, 1)), 1);
    EXPECT_EQ(DiasEntreDatas(QDate(2005, 3, 1), QDate(2005, 2, 27)), 3);
    EXPECT_EQ(DiasEntreDatas(QDate(2005, 2, 27), QDate(2005, 3, 1)), 0);
}

TEST(Dates, CalendarRules)
{
    using namespace util;
    const struct
    {
        // 1900 and 2000 are both divisible by 100, but only 2000 by 400, so only it is a leap
        // year.
        int ano;
        bool bissexto;
    } anos[] = {{2004, true}, {2005, false}, {1900, false}, {2000, true}};
    for (const auto& a : anos) {
        EXPECT_EQ(AnoBissexto(a.ano), a.bissexto) << a.ano;
        EXPECT_EQ(DiasDoMes(a.ano, 2), a.bissexto ? 29 : 28) << a.ano;
    }
    EXPECT_EQ(DiasDoMes(2005, 4), 30);
    EXPECT_EQ(DiasDoMes(2005, 12), 31);
}

TEST(Dates, Texts)
{
    using namespace util;
    const QDate dia(2005, 3, 5);
    // The capitals style leaves the ç in lower case, and the expected text holds that exact form.
    EXPECT_EQ(NomeDoMes(3, 0), u8("MARçO"));
    EXPECT_EQ(NomeDoMes(3, 1), u8("Março"));
    EXPECT_EQ(NomeDoMes(3, 2), u8("março"));
    EXPECT_EQ(NomeDoMes(3, 3), QString());
    // The months just outside 1 to 12 throw, whereas an unknown style, as above, gives a null or
    // empty text.
    for (const int mes : {0, 13}) {
        try {
            NomeDoMes(mes, 1);
            FAIL() << mes;
        } catch (const ValidationError& e) {
            EXPECT_EQ(e.message(), u8("Mês %1 é um mês inválido!").arg(mes));
        }
    }
    // With no place name, the comma and blank before the date go as well.
    EXPECT_EQ(DataPorExtenso(QString(), 2, dia), u8("5 de março de 2005"));
    EXPECT_EQ(DataPorExtenso(QStringLiteral("Brasília"), 1, dia),
              u8("Brasília, 5 de Março de 2005"));

    const struct
    {
        // Style 0 puts the month first, 1 the day and 2 the year; an unknown style gives an empty
        // text. On 5 March 2005 styles 1 and 2 read the same with two-digit years, as day and year
        // are both 05.
        int estilo;
        bool quatro;
        const char* esperado;
    } formatos[] = {{0, true, "03/05/2005"}, {1, true, "05/03/2005"}, {2, true, "2005/03/05"},
                    {1, false, "05/03/05"},  {2, false, "05/03/05"},  {7, true, ""}};
    for (const auto& f : formatos)
        EXPECT_EQ(FormataData(f.estilo, f.quatro, dia), u8(f.esperado)) << f.estilo;

    EXPECT_EQ(DataParaSQL(QDate(2005, 3, 25)), QStringLiteral("2005-03-25"));
    EXPECT_EQ(DataParaSQL(QDateTime(QDate(2005, 3, 25), QTime(9, 5, 0, 30))),
              QStringLiteral("2005-03-25 09:05:00.030"));
}

} // namespace
