#include "credenciamento/regrascredenciamento.h"

#include <gtest/gtest.h>

namespace {

// The short-stay rule: bond 5 with scope 2 may last 30 days, both counted;
// any other pair is not limited here.
TEST(PrazoEstadaCurta, ThirtyDaysCountingBothEnds)
{
    const QString recusa =
        QStringLiteral("Início e Fim não podem ter intervalo maior que 30 dias! Verifique.");
    const struct
    {
        int vinculo, escopo;
        QDate inicio, fim;
        QString esperado;
    } casos[] = {
        {5, 2, QDate(2011, 2, 10), QDate(2011, 3, 11), {}},
        {5, 2, QDate(2011, 2, 10), QDate(2011, 3, 12), recusa},
        {5, 2, QDate(2012, 2, 10), QDate(2012, 3, 10), {}}, // a leap February
        {5, 2, QDate(2012, 2, 10), QDate(2012, 3, 11), recusa},
        {5, 2, QDate(2011, 2, 10), QDate(2011, 2, 10), {}},
        {5, 2, QDate(2011, 3, 12), QDate(2011, 2, 10), {}}, // the order is checked elsewhere
        {5, 2, QDate(2011, 2, 10), QDate(), {}},
        {5, 1, QDate(2011, 2, 10), QDate(2015, 2, 10), {}},
        {4, 2, QDate(2011, 2, 10), QDate(2015, 2, 10), {}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(credenciamento::RecusaPrazoEstadaCurta(c.vinculo, c.escopo, c.inicio, c.fim),
                  c.esperado)
            << c.vinculo << "/" << c.escopo << " " << c.inicio.toString(Qt::ISODate).toStdString()
            << " - " << c.fim.toString(Qt::ISODate).toStdString();
}

} // namespace
