/*
 * Checks how the dates of an academic event in one organ bound those of the same event in others,
 * upward and downward through the tree of units. Each test starts from the tree that the fixture
 * stores, adds event rows through its helper and then calls the ensino functions on the same
 * database. One function looks up the superiors for the limiting span; the other compares the
 * events of the organs below with a given span and reports one that leaves it. In both directions
 * the organ asked about is left out of the comparison.
 */
#include "ensino/eventos.h"
#include "tests/ensino/ensinofixture.h"

#include <gtest/gtest.h>

namespace {

using testsupport::Unidade;

constexpr int kPeriodoEventos = 2009021;

// The university (1) over two centres (10, 20); centre 10 over department
// 100 over programme 1000.
class EventosTest : public testsupport::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        for (const Unidade& u :
             {Unidade{.codigo = 1, .nome = QStringLiteral("Universidade")},
              Unidade{.codigo = 10, .nome = QStringLiteral("Centro A"), .superior = 1},
              Unidade{.codigo = 20, .nome = QStringLiteral("Centro B"), .superior = 1},
              Unidade{.codigo = 100, .nome = QStringLiteral("Departamento"), .superior = 10},
              Unidade{.codigo = 1000, .nome = QStringLiteral("Programa"), .superior = 100}})
            testsupport::insere(db, u);
    }

    // Day first, then month, always midnight in 2009: dia(3, 8) is 3 August.
    static QDateTime dia(int d, int m) { return QDateTime(QDate(2009, m, d), QTime(0, 0)); }

    // Stores one event row for the organ, always in kPeriodoEventos and with the effected flag
    // 'N', so tests vary only organ, type and dates.
    void evento(qlonglong orgao, int tipo, const QDateTime& inicio, const QDateTime& fim)
    {
        db::exec(db,
                 QStringLiteral("INSERT INTO EVENTOACADEMICO (CodPeriodoLetivo, CodOrgao, "
                                "CodTipoEvento, DataHoraInicio, DataHoraFim, "
                                "IndicadorEventoEfetivado) VALUES (:P, :O, :T, :I, :F, 'N')"),
                 {{QStringLiteral("P"), kPeriodoEventos},
                  {QStringLiteral("O"), orgao},
                  {QStringLiteral("T"), tipo},
                  {QStringLiteral("I"), inicio},
                  {QStringLiteral("F"), fim}});
    }
};

TEST_F(EventosTest, TheNearestOrganAboveWithAnEventGivesTheSpanNeverTheOrganItself)
{
    const int tipo = ensino::kEventoCalendarioAulas;
    evento(1000, tipo, dia(1, 9), dia(1, 10)); // its own: never its limit
    evento(10, tipo, dia(3, 8), dia(11, 12));  // the grandparent
    // Wider than the centre's span and also above 1000. Organ 100 has no event, so the search
    // passes it and stops at 10 before reaching this one.
    evento(1, tipo, dia(1, 7), dia(31, 12));
    const ensino::Limites l = ensino::LimitesEventoOrgaoSuperior(db, kPeriodoEventos, 1000, tipo);
    EXPECT_EQ(l.inicio, dia(3, 8));
    EXPECT_EQ(l.fim, dia(11, 12));

    // Another type, another period, or no organ: nothing limits.
    EXPECT_TRUE(ensino::LimitesEventoOrgaoSuperior(db, kPeriodoEventos, 1000, 52).vazio());
    EXPECT_TRUE(ensino::LimitesEventoOrgaoSuperior(db, kPeriodoEventos + 10, 1000, tipo).vazio());
    EXPECT_TRUE(ensino::LimitesEventoOrgaoSuperior(db, kPeriodoEventos, 0, tipo).vazio());
    // Organ 1 has an event of this type, but no superior to take a limit from.
    EXPECT_TRUE(ensino::LimitesEventoOrgaoSuperior(db, kPeriodoEventos, 1, tipo).vazio());
}

TEST_F(EventosTest, AnOrganBelowWhoseEventLeavesTheSpanIsNamed)
{
    const int tipo = ensino::kEventoCalendarioAulas;
    const ensino::Limites span{dia(3, 8), dia(11, 12)};
    evento(10, tipo, dia(1, 7), dia(31, 12));   // the centre itself: not below it
    evento(20, tipo, dia(1, 7), dia(31, 12));   // another centre: not below it
    // Equal to the span at both ends, so the bounds themselves count as inside.
    evento(100, tipo, dia(3, 8), dia(11, 12));  // inside
    evento(1000, tipo, dia(3, 8), dia(18, 12)); // the grandchild ends later

    ensino::EventoForaDosLimites fora;
    EXPECT_FALSE(
        ensino::OrgaosDescendentesForaDosLimites(db, kPeriodoEventos, 10, tipo, span, &fora));
    EXPECT_EQ(fora.CodOrgao, 1000);
    EXPECT_EQ(fora.NomeOrgao, QStringLiteral("Programa"));
    EXPECT_EQ(fora.evento.fim, dia(18, 12));

    // A wider span holds them all; the department has nothing below out of it.
    EXPECT_TRUE(ensino::OrgaosDescendentesForaDosLimites(db, kPeriodoEventos, 10, tipo,
                                                         {dia(1, 8), dia(31, 12)}));
    // Organ 1000 has none beneath it, and its own event, ending on 18/12 after the span's 11/12,
    // is not compared.
    EXPECT_TRUE(ensino::OrgaosDescendentesForaDosLimites(db, kPeriodoEventos, 1000, tipo, span));
}

TEST_F(EventosTest, ForTheUniversityEveryOtherOrganCounts)
{
    const int tipo = ensino::kEventoCalendarioAulas;
    const ensino::Limites span{dia(3, 8), dia(11, 12)};
    evento(1, tipo, dia(1, 7), dia(31, 12)); // its own is not compared
    EXPECT_TRUE(ensino::OrgaosDescendentesForaDosLimites(db, kPeriodoEventos, 1, tipo, span));
    // An organ with no parent in the table still lies below the university.
    testsupport::insere(db, Unidade{.codigo = 30, .nome = QStringLiteral("Solto")});
    // Starts on 1/8, two days before the span, and ends exactly on its limit, so the start alone
    // puts it outside.
    evento(30, tipo, dia(1, 8), dia(11, 12));
    ensino::EventoForaDosLimites fora;
    EXPECT_FALSE(
        ensino::OrgaosDescendentesForaDosLimites(db, kPeriodoEventos, 1, tipo, span, &fora));
    EXPECT_EQ(fora.CodOrgao, 30);
}

} // namespace
