/*
 * Exercises the life of a teaching activity against a test database: creating it, opening a new
 * version, closing and reopening it, deleting a version or the whole activity, and the syllabus
 * versions that form the same kind of chain. The fixture registers the academic periods first,
 * because closing a version needs the period before the new start. The tests then plant rows with
 * the ensinotest helpers, call ensino or frame functions, and compare the stored rows, read back
 * as short strings. Refusals are checked by their text, and several are followed by a look at the
 * rows to show that nothing changed.
 */
#include "ensino/registroatividade.h"
#include "frame/dados.h"
#include "platform/db/dberror.h"
#include "platform/util/validationerror.h"
#include "tests/ensino/ensinofixture.h"

#include <gtest/gtest.h>

namespace {

using namespace ensinotest;
using ensino::kDisciplina;
using ensino::kSeminario;
using ensino::kTopico;

// Period codes are a year, a two-digit order and a final digit for the kind of period: 2006044 is
// the fourth trimester of 2006. Within one kind, later periods are therefore greater integers, and
// the expected results below follow that order.
class RegistroTest : public testsupport::DatabaseTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first because the calls after it already write through db.
        DatabaseTest::SetUp();
        // Tests depend on the gaps between these ranges. Months exist only in 2006, so 2006016 has
        // no predecessor, and trimesters begin in 2004, so 2004014 has none. Widening a range
        // would turn those expected failures into successes.
        periodos(db, 'S', 2000, 2008);
        periodos(db, 'T', 2004, 2006);
        periodos(db, 'B', 2007, 2008);
        periodos(db, 'M', 2006, 2006);
        periodos(db, 'A', 2005, 2006);
    }

    // The refusal's text, or empty when the work went through.
    template <typename F> QString recusa(F&& trabalho)
    {
        // Only a ValidationError becomes text. Any other exception leaves this helper and fails
        // the test, so a database error cannot pass for a refusal.
        try {
            trabalho();
        } catch (const util::ValidationError& e) {
            return e.message();
        }
        return {};
    }

    // The statement must take the activity as :A. A null is returned as "-", which keeps it apart
    // from an empty text in the comparisons.
    QString valor(const char* sql, qlonglong atividade)
    {
        const QVariant v =
            db::selectValue(db, QString::fromUtf8(sql), {{QStringLiteral("A"), atividade}});
        return v.isNull() ? QStringLiteral("-") : v.toString();
    }

    // The tests check what becomes of these values: est01 is stored as EST01, 3 credits give 45
    // hours, and the two levels give two level rows. An activity of 0 is passed when CriaAtividade
    // is to supply the number.
    ensino::VersaoAtividade versao(qlonglong atividade, int inicio)
    {
        ensino::VersaoAtividade v;
        v.atividade = atividade;
        v.inicio = inicio;
        v.codigo = QStringLiteral("est01");
        v.nome = QStringLiteral("Estatística");
        v.creditos = 3;
        v.orgao = 200;
        v.sumula = QStringLiteral("Súmula");
        v.objetivo = QStringLiteral("Objetivo");
        v.niveis = {ensino::kDoutorado, ensino::kMestradoAcademico};
        return v;
    }
};

TEST_F(RegistroTest, PeriodCodesFormatAndStepBack)
{
    // The order keeps its leading zero and the final digit is not printed, so codes of different
    // kinds share one format.
    const struct
    {
        int codigo;
        const char* texto;
    } formatos[] = {{2009126, "2009/12"}, {2005011, "2005/01"}, {2005022, "2005/02"}};
    for (const auto& f : formatos)
        EXPECT_EQ(frame::FormataPeriodoLetivo(f.codigo), QString::fromLatin1(f.texto)) << f.codigo;

    periodo(db, 2006032); // a third semester, registered by hand
    // Order 1 steps to the last order of the year before, which depends on the kind: 6 for
    // bimesters, 4 for trimesters. A higher order drops by one within its year. If the period
    // reached is not registered, the answer is 0.
    const struct
    {
        int codigo, anterior;
    } casos[] = {
        {2008015, 2007065}, // first bimester: the sixth of the year before
        {2006106, 2006096}, // order 10 steps to 9, not by its first digit
        {2006014, 2005044}, // first trimester: the fourth of the year before
        {2006016, 0},       // the twelfth month of 2005 is not registered
        {2006011, 2005011}, // yearly
        {2006032, 2006022}, // order 3 of a semester letter
        {2000012, 0},       // nothing before the first semester
        {1999012, 0},       // not a registered period
    };
    for (const auto& c : casos)
        EXPECT_EQ(frame::PeriodoAnterior(db, c.codigo), c.anterior) << c.codigo;

    const frame::TPeriodoLetivo periodoLetivo(db);
    EXPECT_EQ(periodoLetivo.GetSigla(2006044), QStringLiteral("T"));
    // The code ends like a semester, yet no letter comes back: an unregistered period has none,
    // whatever its last digit.
    EXPECT_EQ(periodoLetivo.GetSigla(1999012), QString());
}

TEST_F(RegistroTest, MissingPreviousPeriodStopsTheNewVersion)
{
    // Trimesters start in 2004: before 2004/1 T only a semester is registered.
    atividade(db, 10, kSeminario, {{2003012}});
    EXPECT_EQ(frame::PeriodoAnterior(db, 2004014), 0);
    EXPECT_EQ(recusa([&] { ensino::NovaVersao(db, kSeminario, versao(10, 2004014)); }),
              QStringLiteral("O Periodo Letivo anterior ao atual precisa ser cadastrado! "
                             "Verifique!"));
    // The call is repeated to check the exception's type, which recusa hides. Since recusa caught
    // the same failure, that type must derive from util::ValidationError.
    EXPECT_THROW(ensino::NovaVersao(db, kSeminario, versao(10, 2004014)),
                 frame::PeriodoAnteriorNaoCadastrado);
    // The old version is still open and the name is still the planted one, not Estatística, so the
    // failed calls left no partial write.
    EXPECT_EQ(versoes(db, 10), QStringLiteral("2003012--"));
    EXPECT_EQ(valor("SELECT NomeAtividadeEnsino FROM ATIVIDADEENSINO WHERE "
                    "CodAtividadeEnsino = :A",
                    10),
              QStringLiteral("Atividade 10"));
}

TEST_F(RegistroTest, NewVersionClosesTheOpenOneAndClearsEveryEnd)
{
    // A trimester seminar open since 2004/1 whose two classes carry an end.
    atividade(db, 10, kSeminario, {{2004014}});
    turma(db, 10, "A", 2004014, 2004044);
    turma(db, 10, "B", 2004024, 2005014);
    // With the two classes this makes three ends to clear. The update has no WHERE, which is
    // harmless here because activity 10 is the only one.
    db::exec(db, QStringLiteral("UPDATE ATIVIDADEENSINO SET PeriodoLetivoFim = 2005014"));

    ensino::NovaVersao(db, kSeminario, versao(10, 2005034));

    // The period before 2005034 is 2005024, so the old version ends there and the new one stays
    // open. An open end is shown as a second dash.
    EXPECT_EQ(versoes(db, 10), QStringLiteral("2004014-2005024 2005034--"));
    // One mark for the activity row and one for each of its two classes.
    EXPECT_EQ(fins(db, 10), QStringLiteral("- - -"));
    // The activity row repeats the start, code and credits of its newest version, so it has to
    // move along with the chain.
    EXPECT_EQ(valor("SELECT PeriodoLetivoInicio || ' ' || SiglaAtividadeEnsino || ' ' || "
                    "NrCreditosVigente FROM ATIVIDADEENSINO WHERE CodAtividadeEnsino = :A",
                    10),
              QStringLiteral("2005034 EST01 3"));
    // The null end selects the new version alone, as the old one has just been closed.
    EXPECT_EQ(valor("SELECT CargaHorariaTotal FROM DISCIPLINATEMPORAL WHERE "
                    "CodAtividadeEnsino = :A AND PeriodoLetivoFim IS NULL",
                    10),
              QStringLiteral("45"));
    EXPECT_EQ(conta(db,
                    QStringLiteral("SELECT COUNT(*) FROM DISCIPLINATEMPORALNIVELCURSOPG WHERE "
                                   "CodAtividadeEnsino = :A AND PeriodoLetivoInicio = 2005034"),
                    10),
              2);

    // A start not after the latest one is refused and writes nothing.
    EXPECT_EQ(recusa([&] { ensino::NovaVersao(db, kSeminario, versao(10, 2005024)); }),
              QStringLiteral("Periodo Letivo de Inicio Novo deve ser maior do que Periodo Letivo "
                             "de Inicio! Verifique."));
    // Period 2005024 is registered and so is its predecessor 2005014, so what refuses it is the
    // order: it comes before 2005034, the latest start.
    EXPECT_EQ(versoes(db, 10), QStringLiteral("2004014-2005024 2005034--"));
}

TEST_F(RegistroTest, DeactivationChecksLaterOfferingsOfDisciplinesOnly)
{
    atividade(db, 10, kDisciplina, {{2005012}});
    atividade(db, 20, kSeminario, {{2005012}});
    // Both activities get the same class and the same offering in 2006/2, later than the 2006012
    // chosen below. Only their type differs, so the type explains the different outcomes.
    for (qlonglong a : {10, 20}) {
        turma(db, a, "A", 2005012);
        oferecimento(db, a, 2006022);
    }
    const QString posterior = QStringLiteral(
        "Atividade não pode ser desativada pois tem oferecimento posterior ao período "
        "selecionado!");

    EXPECT_EQ(
        recusa([&] { ensino::DesativaAtividade(db, ensino::LeVersao(db, 10, 2005012), 2006012); }),
        posterior);
    // The refusal leaves the version, the activity and its class all open.
    EXPECT_EQ(versoes(db, 10), QStringLiteral("2005012--"));
    EXPECT_EQ(fins(db, 10), QStringLiteral("- -"));

    EXPECT_EQ(
        recusa([&] { ensino::DesativaAtividade(db, ensino::LeVersao(db, 20, 2005012), 2006012); }),
        QString());
    EXPECT_EQ(versoes(db, 20), QStringLiteral("2005012-2006012"));
    // Deactivating closes the activity row and its class at the same period as the version.
    EXPECT_EQ(fins(db, 20), QStringLiteral("2006012 2006012"));

    // The version is read again because its stored row now has an end. Reactivating empties that
    // end in all three places.
    ensino::ReativaAtividade(db, ensino::LeVersao(db, 20, 2005012));
    EXPECT_EQ(versoes(db, 20), QStringLiteral("2005012--"));
    EXPECT_EQ(fins(db, 20), QStringLiteral("- -"));

    // Later than the chosen period by code: month 10 comes after month 9.
    atividade(db, 30, kDisciplina, {{2006016}});
    oferecimento(db, 30, 2006106);
    EXPECT_EQ(
        recusa([&] { ensino::DesativaAtividade(db, ensino::LeVersao(db, 30, 2006016), 2006096); }),
        posterior);
    // An offering in the closing period itself is not later, so 2006106 is accepted where 2006096
    // was refused.
    EXPECT_EQ(
        recusa([&] { ensino::DesativaAtividade(db, ensino::LeVersao(db, 30, 2006016), 2006106); }),
        QString());

    // Activity 10 still has its 2006022 offering, which is also later than 2004022. Getting this
    // message rather than the offering one shows that the end is compared with the start first.
    EXPECT_EQ(
        recusa([&] { ensino::DesativaAtividade(db, ensino::LeVersao(db, 10, 2005012), 2004022); }),
        QStringLiteral("Periodo Letivo de Encerramento da Disciplina deve ser maior que o "
                       "Periodo Letivo de Início!"));
}

TEST_F(RegistroTest, NewActivitiesGetTheirRowsAndNationalNumber)
{
    // Level 2 ends at 7 while a level-1 activity holds a greater number.
    atividade(db, 5, kDisciplina, {{2004012}}, 200, 2, 7);
    atividade(db, 6, kDisciplina, {{2004012}}, 200, 1, 50);
    // One above the greatest number of level 2, so 7 gives 8. Counting the level-1 activity would
    // give 51.
    EXPECT_EQ(ensino::ProximoCodCAPES(db), 8);

    const struct
    {
        char tipo;
        const char* capes;
    } casos[] = {{kDisciplina, "8"}, {kSeminario, "-"}, {kTopico, "-"}, {kDisciplina, "9"}};
    // Codes 5 and 6 are taken, so the four activities get 7 to 10. Only a discipline uses up a
    // CAPES number: the first takes 8, the seminar and the topic take none, and the last takes 9
    // with no gap.
    qlonglong esperado = 7;
    for (const auto& c : casos) {
        ensino::VersaoAtividade v = versao(0, 2005012);
        const qlonglong codigo = ensino::CriaAtividade(db, c.tipo, v);
        EXPECT_EQ(codigo, esperado) << c.tipo;
        // CriaAtividade both returns the new code and writes it into v, replacing the 0 it came
        // with.
        EXPECT_EQ(v.atividade, codigo);
        EXPECT_EQ(
            valor("SELECT CodCAPES FROM ATIVIDADEENSINO WHERE CodAtividadeEnsino = :A", codigo),
            QString::fromLatin1(c.capes))
            << c.tipo;
        EXPECT_EQ(valor("SELECT CodTipoAtivEnsino || ' ' || CodNivelCurso || ' ' || "
                        "ModalidadeEnsino || ' ' || NrCreditosVigente FROM ATIVIDADEENSINO "
                        "WHERE CodAtividadeEnsino = :A",
                        codigo),
                  QStringLiteral("%1 2 1 3").arg(QLatin1Char(c.tipo)));
        // The DISCIPLINA row is expected for every type in the table, not just for disciplines.
        EXPECT_EQ(conta(db,
                        QStringLiteral("SELECT COUNT(*) FROM DISCIPLINA WHERE "
                                       "CodAtividadeEnsino = :A"),
                        codigo),
                  1);
        EXPECT_EQ(valor("SELECT CargaHorariaTotal FROM DISCIPLINATEMPORAL WHERE "
                        "CodAtividadeEnsino = :A",
                        codigo),
                  QStringLiteral("45"));
        EXPECT_EQ(versoes(db, codigo), QStringLiteral("2005012--"));
        ++esperado;
    }
}

TEST_F(RegistroTest, DeletingTheLastVersionReopensThePreviousOne)
{
    atividade(db, 10, kDisciplina, {{2001012, 2003022}, {2004012}});
    // The class ends together with the first version, so deleting the second must reopen the class
    // as well as the version and the activity.
    turma(db, 10, "A", 2001012, 2003022);
    EXPECT_EQ(ensino::ExcluiUltimaVersao(db, ensino::LeVersao(db, 10, 2004012)),
              ensino::VersaoExcluida::Versao);
    EXPECT_EQ(versoes(db, 10), QStringLiteral("2001012--"));
    EXPECT_EQ(fins(db, 10), QStringLiteral("- -"));
    // The activity row goes back to the start of the version that is left.
    EXPECT_EQ(valor("SELECT PeriodoLetivoInicio FROM ATIVIDADEENSINO WHERE "
                    "CodAtividadeEnsino = :A",
                    10),
              QStringLiteral("2001012"));
    EXPECT_EQ(conta(db,
                    QStringLiteral("SELECT COUNT(*) FROM DISCIPLINATEMPORALNIVELCURSOPG WHERE "
                                   "CodAtividadeEnsino = :A"),
                    10),
              1);
}

TEST_F(RegistroTest, OnlyTheLastVersionMayGoAndTheOnlyOneTakesItsActivity)
{
    const QString ultima = QStringLiteral("Você só pode excluir a última ocorrência da "
                                          "disciplina!!!");
    atividade(db, 10, kDisciplina, {{2001012, 2002022}, {2003012, 2004022}});
    EXPECT_EQ(recusa([&] { ensino::ExcluiUltimaVersao(db, ensino::LeVersao(db, 10, 2001012)); }),
              ultima);
    EXPECT_EQ(versoes(db, 10), QStringLiteral("2001012-2002022 2003012-2004022"));
    // Here the last version is open, while both were closed for activity 10. The earlier one is
    // refused either way, so an open end is not what decides it.
    atividade(db, 11, kDisciplina, {{2001012, 2002022}, {2003012}});
    EXPECT_EQ(recusa([&] { ensino::ExcluiUltimaVersao(db, ensino::LeVersao(db, 11, 2001012)); }),
              ultima);

    // The only version of an activity with a class: refused, nothing deleted.
    atividade(db, 20, kDisciplina, {{2001012}});
    turma(db, 20, "A", 2001012);
    EXPECT_EQ(recusa([&] { ensino::ExcluiUltimaVersao(db, ensino::LeVersao(db, 20, 2001012)); }),
              QStringLiteral("Esta atividade de ensino possui Turma! Antes de continuar é "
                             "necessário excluir Turma!"));
    EXPECT_EQ(versoes(db, 20), QStringLiteral("2001012--"));

    // Without classes the only version takes its whole activity.
    atividade(db, 30, kSeminario, {{2001012}});
    // The return value tells the caller that the activity itself is gone, not just a version. The
    // loop then looks for leftovers in the four tables that held it.
    EXPECT_EQ(ensino::ExcluiUltimaVersao(db, ensino::LeVersao(db, 30, 2001012)),
              ensino::VersaoExcluida::Atividade);
    for (const char* tabela :
         {"ATIVIDADEENSINO", "DISCIPLINA", "DISCIPLINATEMPORAL", "DISCIPLINATEMPORALNIVELCURSOPG"})
        EXPECT_EQ(conta(db,
                        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CodAtividadeEnsino = :A")
                            .arg(QLatin1String(tabela)),
                        30),
                  0)
            << tabela;
}

TEST_F(RegistroTest, ActivityDeleteRefusals)
{
    const char* const kReferencia =
        "Existe(m) referência(s) a este registro. Não é possível excluí-lo!";
    // The type picks the wording for classes and decides whether prerequisites matter: discipline
    // 12 is refused, while topic 13 is deleted with the same rows. An empty recusa means the
    // delete must succeed.
    const struct
    {
        qlonglong codigo;
        char tipo;
        bool turma, prerequisito;
        const char* recusa;
        const char* nomeadaPor = nullptr; // a row of a course history or a validation
    } casos[] = {
        {10, kDisciplina, true, false,
         "Esta atividade de ensino possui Turma! Antes de continuar é necessário excluir Turma!"},
        {11, kSeminario, true, false,
         "Esta atividade de ensino possui turma! Antes de continuar é necessário excluir turma!"},
        {12, kDisciplina, false, true,
         "Esta atividade de ensino possui Pré-Requisito! Antes de continuar é necessário "
         "excluir!"},
        {13, kTopico, false, true, ""},
        {14, kDisciplina, false, false, ""},
        {15, kDisciplina, false, false, kReferencia,
         "INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqHistoricoCurso, "
         "CodAtividadeEnsino) VALUES (:N, 1, 1, :A)"},
        {16, kTopico, false, false, kReferencia,
         "INSERT INTO EQUIVALENCIAATIVIDADEENSINOPG (NrSeqEquivalenciaAtivEnsinoPG, CodPessoa, "
         "NrSeqAlunoCursoPG, NrSeqHistoricoCurso, CodAtividadeEnsino) VALUES (:N, 1, 1, 1, :A)"},
    };
    for (const auto& c : casos) {
        atividade(db, c.codigo, c.tipo, {{2004012}});
        // Every case gets a syllabus row, so the successful deletes of 13 and 14 have to get past
        // it too.
        db::exec(db,
                 QStringLiteral("INSERT INTO CONTEUDOPROGRAMATICO (CodAtividadeEnsino, "
                                "PeriodoLetivoInicio) VALUES (:A, 2004012)"),
                 {{QStringLiteral("A"), c.codigo}});
        if (c.turma)
            turma(db, c.codigo, "A", 2004012);
        if (c.prerequisito) {
            const db::Params p = {{QStringLiteral("A"), c.codigo}};
            db::exec(db,
                     QStringLiteral("INSERT INTO PREREQPG (CodAtividadeEnsino, "
                                    "PeriodoLetivoInicio) VALUES (:A, 2004012)"),
                     p);
            db::exec(db,
                     QStringLiteral("INSERT INTO GRUPOPREREQPG (CodAtividadeEnsino, "
                                    "PeriodoLetivoInicio, CodGrupoPreRequisitoPG) VALUES (:A, "
                                    "2004012, 1)"),
                     p);
        }
        // With N as 1, the validation of case 16 names person 1, link 1, history row 1. That is
        // the row case 15 inserted, still there because its delete was refused.
        if (c.nomeadaPor)
            db::exec(db, QString::fromUtf8(c.nomeadaPor),
                     {{QStringLiteral("N"), 1}, {QStringLiteral("A"), c.codigo}});
        EXPECT_EQ(
            recusa([&] { ensino::ExcluiAtividade(db, ensino::LeVersao(db, c.codigo, 2004012)); }),
            QString::fromUtf8(c.recusa))
            << c.codigo;
        // A non-empty refusal text means the activity must still exist, and an empty one that it
        // is gone.
        EXPECT_EQ(conta(db,
                        QStringLiteral("SELECT COUNT(*) FROM ATIVIDADEENSINO WHERE "
                                       "CodAtividadeEnsino = :A"),
                        c.codigo),
                  *c.recusa ? 1 : 0)
            << c.codigo;
    }

    // The keys refuse it as well, whoever deletes the activity row.
    for (const auto& c : casos) {
        if (!c.nomeadaPor)
            continue;
        // Adding 10 gives new activities 25 and 26, and N becomes 2 so that the numbers used in
        // the first loop are not repeated.
        const db::Params a{{QStringLiteral("A"), c.codigo + 10}};
        db::exec(db, QStringLiteral("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino) VALUES (:A)"),
                 a);
        db::exec(db, QString::fromUtf8(c.nomeadaPor),
                 {{QStringLiteral("N"), 2}, {QStringLiteral("A"), c.codigo + 10}});
        // A plain DELETE does not pass through ExcluiAtividade, so the refusal has to come from
        // the database's own keys.
        try {
            db::exec(
                db, QStringLiteral("DELETE FROM ATIVIDADEENSINO WHERE CodAtividadeEnsino = :A"), a);
            ADD_FAILURE() << "deleted " << c.codigo + 10;
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.kind(), db::DbError::Kind::StillReferenced) << c.codigo + 10;
        }
    }
}

TEST_F(RegistroTest, SyllabusVersionsFollowEachOther)
{
    atividade(db, 10, kDisciplina, {{2004012}});
    ensino::ConteudoProgramatico c;
    c.atividade = 10;
    c.inicio = 2004012;
    c.conteudo = QStringLiteral("Conteúdo");
    ensino::NovoConteudo(db, c, true);
    c.inicio = 2005012;
    ensino::NovoConteudo(db, c, false);
    // Reads the whole table without an activity filter, which works because the test has a single
    // activity. An open end is shown as 0.
    const auto conteudos = [&] {
        const db::RowSet r = db::select(
            db, QStringLiteral("SELECT PeriodoLetivoInicio, COALESCE(PeriodoLetivoFim, 0) FROM "
                               "CONTEUDOPROGRAMATICO ORDER BY PeriodoLetivoInicio"));
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << r.value(i, 0).toString() + QLatin1Char('-') + r.value(i, 1).toString();
        return out.join(QLatin1Char(' '));
    };
    // The second syllabus closes the first at 2004022, the semester before 2005012. Deleting it
    // opens the first again.
    EXPECT_EQ(conteudos(), QStringLiteral("2004012-2004022 2005012-0"));
    ensino::ExcluiUltimoConteudo(db, ensino::LeConteudo(db, 10, 2005012));
    EXPECT_EQ(conteudos(), QStringLiteral("2004012-0"));
    // The activity's levels are not a syllabus's business.
    EXPECT_EQ(conta(db,
                    QStringLiteral("SELECT COUNT(*) FROM DISCIPLINATEMPORALNIVELCURSOPG WHERE "
                                   "CodAtividadeEnsino = :A"),
                    10),
              1);
}

} // namespace
