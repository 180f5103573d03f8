// The performance index routine: which lines count, the value each takes,
// and both names the windows call it by.
#include "platform/db/routines.h"
#include "schema/indiceaproveitamento.h"
#include "tests/relatorios_alunos/aproveitamentodados.h"
#include "tests/support/testdatabase.h"

#include <gtest/gtest.h>

namespace {

class IndiceAproveitamentoTest : public testsupport::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        aproveitamento::insere(db);
    }

    QVariant iag(const char* rotina, int pessoa, int vinculo = 1)
    {
        const db::RowSet rs =
            db::callRoutine(db, QLatin1String(rotina), {QVariant(pessoa), QVariant(vinculo)});
        EXPECT_EQ(rs.size(), 1);
        return rs.value(0, QStringLiteral("IAG"));
    }
};

TEST_F(IndiceAproveitamentoTest, CreditsTimesValueOverTheGradedCredits)
{
    const struct
    {
        int pessoa;
        QVariant esperado;
    } casos[] = {
        // A 5x1 + B 3x2 over 3 credits; S has no value.
        {501, 11.0 / 3},
        // C 4x2 (2023/2) + C 5x1 (2024/2, the later value) + extra A 5x1 +
        // internship B 3x1 + individual work A 6x2 (the latest value); the
        // class kept for the other link is left out.
        {502, 33.0 / 7},
        // No grade: no index.
        {503, QVariant()},
    };
    for (const char* rotina : {"fn_TotaisAtividadesCursoPG", "pr_TotaisAtividadesCursoPG"})
        for (const auto& c : casos) {
            const QVariant v = iag(rotina, c.pessoa);
            if (c.esperado.isValid())
                EXPECT_NEAR(v.toDouble(), c.esperado.toDouble(), 1e-9) << rotina << c.pessoa;
            else
                EXPECT_TRUE(v.isNull()) << rotina << c.pessoa;
        }
}

TEST_F(IndiceAproveitamentoTest, LinesOfALinkInPeriodOrderWithTheirPeriodsValue)
{
    const QList<schema::LinhaAproveitamento> linhas = schema::LinhasAproveitamento(
        db, QStringLiteral("H.CodPessoa = :P"), {{QStringLiteral("P"), 502}});
    QStringList vistas;
    for (const auto& l : linhas)
        vistas << QStringLiteral("%1|%2|%3|%4|%5|%6")
                      .arg(l.atividade, l.conceito,
                           l.valor ? QString::number(*l.valor) : QStringLiteral("-"),
                           QString::number(l.creditos), l.periodo, l.sigla);
    // Individual work before every period of its start year.
    EXPECT_EQ(vistas, QStringList({QString::fromUtf8("Análise|C|4|2|2023/2|ANA"),
                                   QString::fromUtf8("Trabalho Individual|A|6|2|10/03/2024|"),
                                   QString::fromUtf8("Curso de Verão|A|5|1|2024/1|"),
                                   QString::fromUtf8("Estágio Docente|B|3|1|2024/1|"),
                                   QString::fromUtf8("Harmonia|C|5|1|2024/2|HAR")}));
}

} // namespace
