/*
 * Tests the copying of a class's offering, timetable and teachers from one teaching period to a
 * later one, run against a real test database. The fixture stores one class offered in the source
 * period; each database test adds the calendar, credentialings, bonds or destination rows its case
 * needs, calls the cloner and compares what is stored afterwards. Stored rows are read back as
 * short texts, so one comparison covers offering, slots and teachers together. The cloner learns
 * the organ from an owner object that the tests can alter between calls. Option checks are tested
 * apart, without a database, and several cases look at how a copy behaves inside a transaction the
 * caller already holds.
 */
#include "ensino/clonagemturma.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/transaction.h"
#include "tests/ensino/ensinofixture.h"
#include "tests/support/falhasimulada.h"
#include "tests/support/fixedclock.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using namespace ensinotest;
using ensino::ChaveTurma;
using ensino::TClonagemTurma;

// The organ under which calendario() and credenciamento() store their rows; the owner must answer
// the same number for the cloner to find that calendar.
constexpr qlonglong kOrgao = 200;
// Source and destination of most copies. The destination has to be the greater number, since equal
// or descending periods are refused.
constexpr int kOrigem = 2005012;
constexpr int kDestino = 2006012;

// Answers the cloner's question about the organ. The field is public and writable so that a test
// can switch organ halfway and see the next call follow it.
class Dono : public ensino::DonoClonagem
{
public:
    qlonglong OrgaoClonagem() const override { return orgao; }
    qlonglong orgao = kOrgao;
};

// Midnight at the start of the given day, which is why copied calendar dates read back as
// T00:00:00.
QDateTime dia(int a, int m, int d)
{
    return QDateTime(QDate(a, m, d), QTime(0, 0));
}

// The program's clock shows a fixed moment for the scope's lifetime.
class RelogioFixo
{
public:
    // setInstance hands back the clock it replaces; holding it here is what makes the restoration
    // possible.
    explicit RelogioFixo(const QDateTime& agora)
        : m_anterior(db::Clock::setInstance(std::make_unique<testsupport::FixedClock>(agora)))
    {
    }
    // Runs also when a failed ASSERT leaves the test early, so the fixed time does not leak into
    // the tests that follow.
    ~RelogioFixo() { db::Clock::setInstance(std::move(m_anterior)); }

private:
    std::unique_ptr<db::Clock> m_anterior;
};

// Gives each test a fresh cloner and class 10/A/1, offered in kOrigem only. There are no teachers,
// calendar or credentialings until a test adds them, so the destination starts empty.
class ClonagemTest : public testsupport::DatabaseTest
{
protected:
    void SetUp() override
    {
        // The base comes first because it opens the database; the cloner and every insert below
        // depend on it.
        DatabaseTest::SetUp();
        clonador.emplace(db, dono);
        periodos(db, 'S', 2004, 2007);
        diasDaSemana(db);
        atividade(db, 10, 'D', {{2004012}});
        turma(db, 10, "A", 2004012);
        oferecimento(db, 10, kOrigem);
        // The only slot of the source, with campus and room filled in. They have to be there for a
        // test to show that the copy leaves them out.
        horario(db, {.atividade = 10,
                     .slot = 1,
                     .inicio = kOrigem,
                     .fim = kOrigem,
                     .dia = "4",
                     .horaInicio = 1400,
                     .horaFim = 1700,
                     .periodos = 3,
                     .campus = 1,
                     .sala = 7});
        // Codes and names matter: the teacher rows refer to the codes, and the warning about
        // missing bonds is compared with the names.
        for (const auto& [codigo, nome] :
             {std::pair{501, "Ana Prado"}, std::pair{502, "Bruno Reis"},
              std::pair{503, "Carla Dias"}})
            testsupport::insere(db, testsupport::Pessoa{codigo, QString::fromLatin1(nome)});
    }

    // Stores the start and end of classes for kOrgao in a period. When the cloner finds this
    // event, its two dates become the copied teachers' DataInicio and DataFim; without it the
    // cloner falls back on the clock.
    void calendario(int periodo, const QDateTime& inicio, const QDateTime& fim)
    {
        db::exec(db,
                 QStringLiteral("INSERT INTO EVENTOACADEMICO (CodPeriodoLetivo, CodOrgao, "
                                "CodTipoEvento, DataHoraInicio, DataHoraFim) VALUES (:P, :O, 1, "
                                ":I, :F)"),
                 {{QStringLiteral("P"), periodo},
                  {QStringLiteral("O"), kOrgao},
                  {QStringLiteral("I"), inicio},
                  {QStringLiteral("F"), fim}});
    }

    // A granted credentialing of the person; an invalid end is open.
    void credenciamento(qlonglong pessoa, const QDateTime& inicio, const QDateTime& fim = {})
    {
        // Counted from 1 within each test, so one person can hold several credentialings without
        // clashing codes.
        const qlonglong codigo = ++m_credenciamentos;
        db::exec(db,
                 QStringLiteral("INSERT INTO SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento, "
                                "CodPessoa, CodOrgao) VALUES (:C, :P, 200)"),
                 {{QStringLiteral("C"), codigo}, {QStringLiteral("P"), pessoa}});
        // The request date repeats the start. An open end is bound as a null that still carries
        // the date-time type, not as an untyped value.
        db::exec(db,
                 QStringLiteral("INSERT INTO HISTORICOSOLCREDENCIAMENTO (CodSolCredenciamento, "
                                "DataSolicitacao, SitCredenciamento, DataInicio, DataFim) "
                                "VALUES (:C, :S, 2, :I, :F)"),
                 {{QStringLiteral("C"), codigo},
                  {QStringLiteral("S"), inicio},
                  {QStringLiteral("I"), inicio},
                  {QStringLiteral("F"),
                   fim.isValid() ? QVariant(fim) : QVariant(QMetaType::fromType<QDateTime>())}});
    }

    // One teacher row, with defaults that put person 501-style calls on the source class.
    // Matricula and vinculo together point to a servant's bond, colaborador to a collaborator's;
    // left out, they are stored as NULL and the teacher has no bond to be judged by.
    struct Docente
    {
        qlonglong pessoa;
        int seq = 1;
        int periodo = kOrigem;
        qlonglong atividade = 10;
        QVariant matricula = {};
        QVariant vinculo = {};
        QVariant colaborador = {};
    };

    void docente(const Docente& d)
    {
        // A default QVariant is invalid and has no type; this turns it into a typed integer null
        // for binding and passes real values through.
        const auto nulo = [](const QVariant& v) {
            return v.isValid() ? v : QVariant(QMetaType::fromType<int>());
        };
        // The class is fixed as 'A', sequence 1, to match turmaA. The dates are fixed in 2005
        // whatever the period, so a copied row showing 2006 dates must have had them set by the
        // cloner.
        db::exec(db,
                 QStringLiteral("INSERT INTO DOCENTETURMA (CodPessoa, NrSeqDocente, "
                                "CodAtividadeEnsino, CodTurma, NrSeqTurma, PeriodoLetivoValidade, "
                                "DataInicio, DataFim, CargaHorSemTeorica, CargaHorSemPratica, "
                                "IndicadorResponsavelConceitos, MatriculaServidor, NrVinculo, "
                                "NrSeqColaborador) VALUES (:P, :N, :A, 'A', 1, :L, :I, :F, 30, "
                                "15, 'S', :M, :V, :C)"),
                 {{QStringLiteral("P"), d.pessoa},
                  {QStringLiteral("N"), d.seq},
                  {QStringLiteral("A"), d.atividade},
                  {QStringLiteral("L"), d.periodo},
                  {QStringLiteral("I"), dia(2005, 3, 1)},
                  {QStringLiteral("F"), dia(2005, 7, 1)},
                  {QStringLiteral("M"), nulo(d.matricula)},
                  {QStringLiteral("V"), nulo(d.vinculo)},
                  {QStringLiteral("C"), nulo(d.colaborador)}});
    }

    // "person seq start end" of the class's teachers in a period.
    QStringList docentes(int periodo, qlonglong atividade = 10)
    {
        // Ordered by person and sequence, because the tests compare the list as a whole and a
        // teacher copied twice must show up as an extra entry.
        const db::RowSet r = db::select(
            db,
            QStringLiteral("SELECT CodPessoa, NrSeqDocente, DataInicio, DataFim FROM "
                           "DOCENTETURMA WHERE CodAtividadeEnsino = :A AND "
                           "PeriodoLetivoValidade = :P ORDER BY CodPessoa, NrSeqDocente"),
            {{QStringLiteral("A"), atividade}, {QStringLiteral("P"), periodo}});
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(r.value(i, 0).toString(), r.value(i, 1).toString(),
                            db::Dialect::toDateTime(r.value(i, 2)).toString(Qt::ISODate),
                            db::Dialect::toDateTime(r.value(i, 3)).toString(Qt::ISODate));
        return out;
    }

    // Offering, slots and teachers of the class in a period, as one text.
    QString destino(int periodo, qlonglong atividade = 10)
    {
        // Both queries take the same activity and period. When nothing is stored there the result
        // is an empty string, which tests use as proof that no offering, slot or teacher exists.
        const db::Params p{{QStringLiteral("A"), atividade}, {QStringLiteral("P"), periodo}};
        const db::RowSet o =
            db::select(db,
                       QStringLiteral("SELECT NrVagasOferecidas, VagasSuplementares, "
                                      "IndicadorCancelamento, SubTitulo FROM HISTORICOTURMA WHERE "
                                      "CodAtividadeEnsino = :A AND PeriodoLetivoValidade = :P"),
                       p);
        const db::RowSet h = db::select(
            db,
            QStringLiteral("SELECT NrSlotTurma, DiaSemana, HoraInicio, HoraFim, "
                           "PeriodoLetivoInicio, PeriodoLetivoFim, Campus, CodEspacoFisico "
                           "FROM HORARIOTURMA WHERE CodAtividadeEnsino = :A AND "
                           "PeriodoLetivoValidade = :P ORDER BY NrSlotTurma"),
            p);
        QStringList out;
        // Seats, supplementary seats, cancellation and subtitle. A null subtitle reads as nothing
        // after the last slash, as in "oferta 20/0/N/".
        for (int i = 0; i < o.size(); ++i)
            out << QStringLiteral("oferta %1/%2/%3/%4")
                       .arg(o.value(i, 0).toString(), o.value(i, 1).toString(),
                            o.value(i, 2).toString(), o.value(i, 3).toString());
        for (int i = 0; i < h.size(); ++i) {
            QStringList c;
            // Nulls are written as "-" here, so a slot without campus and room ends in "/-/-" and
            // cannot be mistaken for one holding empty text.
            for (int j = 0; j < 8; ++j)
                c << (h.value(i, j).isNull() ? QStringLiteral("-") : h.value(i, j).toString());
            out << QStringLiteral("slot ") + c.join(QLatin1Char('/'));
        }
        out << docentes(periodo, atividade);
        return out.join(QStringLiteral("; "));
    }

    // Declared before the cloner and therefore destroyed after it; the cloner still consults this
    // object in later calls, so keep the order.
    Dono dono;
    // Made in SetUp, once the database is open.
    std::optional<TClonagemTurma> clonador;
    // Must name the same class as the rows made in SetUp and docente(): activity 10, class A,
    // sequence 1.
    const ChaveTurma turmaA{10, QStringLiteral("A"), 1};

private:
    qlonglong m_credenciamentos = 0;
};

// The check returns its complaints joined by CRLF, or an empty text when all is well. Room without
// timetable is reported first, then teachers without timetable, then the periods, whatever the
// order of the flags.
TEST(ValidaOpcoes, ChecksOptionsThenPeriodsInOrder)
{
    using ensino::ocAtividadeDocente;
    using ensino::ocEspacoFisico;
    using ensino::ocHorarios;
    const QString espaco =
        QStringLiteral("* Opção ocHorarios deve estar informada ao se informar ocEspacoFisico");
    const QString docente =
        QStringLiteral("* Opção ocHorarios deve estar informada ao se informar ocAtividadeDocente");
    const QString periodo = QStringLiteral("* Período Letivo Destino deve ser superior ao de "
                                           "Origem.");
    const QString crlf = QStringLiteral("\r\n");
    const struct
    {
        ensino::TOpcoesClonagem opcoes;
        int origem, destino;
        // True collects every complaint; false stops at the first. The second and third cases
        // differ in this alone: three messages against only the one about rooms.
        bool todas;
        QString esperado;
    } casos[] = {
        {ocAtividadeDocente, 2007012, 2006022, true, docente + crlf + periodo},
        {ocAtividadeDocente | ocEspacoFisico, 2006012, 2006012, true,
         espaco + crlf + docente + crlf + periodo},
        {ocAtividadeDocente | ocEspacoFisico, 2006012, 2006012, false, espaco},
        {ocEspacoFisico, 2006012, 2006022, true, espaco},
        {ocHorarios | ocEspacoFisico | ocAtividadeDocente, 2006012, 2006022, true, {}},
        {0, 2006012, 2006022, true, {}},
    };
    // EXPECT rather than ASSERT lets the remaining cases run after a failure, and the streamed
    // values tell which case it was.
    for (const auto& c : casos)
        EXPECT_EQ(TClonagemTurma::ValidaOpcoes(c.origem, c.destino, c.opcoes, c.todas), c.esperado)
            << int(c.opcoes) << " " << c.origem << " " << c.destino;
}

// Clona applies the same option check before touching anything and raises all the complaints in
// one exception with Codigo 1.
TEST_F(ClonagemTest, RefusedOptionsRaiseCodeOneAndWriteNothing)
{
    // Gives the destination something to lose. The first call below aims at 2006022, the second at
    // kDestino itself, whose rows are compared before and after.
    oferecimento(db, 10, kDestino);
    docente({.pessoa = 501, .periodo = kDestino});
    const QString antes = destino(kDestino);
    try {
        clonador->Clona(turmaA, 2007012, 2006022, ensino::ocAtividadeDocente);
        // Reached only if Clona returns normally; without it a missing refusal would pass
        // unnoticed.
        FAIL() << "no refusal";
    } catch (const ensino::ExcecaoClonagem& e) {
        EXPECT_EQ(e.Codigo, 1);
        EXPECT_EQ(e.Texto, QStringLiteral("* Opção ocHorarios deve estar informada ao se informar "
                                          "ocAtividadeDocente\r\n* Período Letivo Destino deve ser "
                                          "superior ao de Origem."));
    }
    EXPECT_THROW(clonador->Clona(turmaA, kDestino, kDestino, 0), ensino::ExcecaoClonagem);
    EXPECT_EQ(destino(kDestino), antes);
    // Clona's own transaction object is out of reach, so a new one is asked: a refusal must leave
    // none open on the connection.
    EXPECT_FALSE(db::Transaction(db).isRunning());
}

// It is enough that a credentialing covers the first or the last day of the destination's
// calendar, both days included. One lying wholly between them does not count: 503's runs from 1
// April to 30 June, inside 6 March to 7 July, and that teacher is left out.
TEST_F(ClonagemTest, TeachersTakeTheCalendarWhenACredentialingCoversItOnce)
{
    calendario(kDestino, dia(2006, 3, 6), dia(2006, 7, 7));
    docente({.pessoa = 501});
    docente({.pessoa = 502});
    docente({.pessoa = 503});
    // 501 covered at the start only, twice; 502 open-ended from the end's
    // day; 503 by neither date.
    credenciamento(501, dia(2004, 1, 1), dia(2006, 4, 1));
    // Overlaps the previous one on the calendar's first day, so a copy that made one row per
    // matching credentialing would insert 501 twice.
    credenciamento(501, dia(2005, 1, 1), dia(2006, 5, 1));
    credenciamento(502, dia(2006, 7, 7));
    credenciamento(503, dia(2006, 4, 1), dia(2006, 6, 30));
    clonador->Clona(turmaA, kOrigem, kDestino, ensino::ocHorarios | ensino::ocAtividadeDocente);
    EXPECT_EQ(docentes(kDestino),
              (QStringList{QStringLiteral("501 1 2006-03-06T00:00:00 2006-07-07T00:00:00"),
                           QStringLiteral("502 1 2006-03-06T00:00:00 2006-07-07T00:00:00")}));
}

// With no calendar for the destination, teaching runs from the clock's present moment for 108
// days, keeping the time of day: 1 February 2006 09:30 plus 27 days is 28 February, plus 31 is 31
// March, plus 30 is 30 April, and the last 20 give 20 May 09:30.
TEST_F(ClonagemTest, WithoutCalendarTeachersTeachFromNowFor108Days)
{
    // Has to live until the copy is done, since the start date is taken from the clock during the
    // call.
    const RelogioFixo relogio(QDateTime(QDate(2006, 2, 1), QTime(9, 30)));
    docente({.pessoa = 501});
    credenciamento(501, dia(2006, 1, 1));
    bool impedido = true;
    EXPECT_FALSE(clonador->VerificaOferecimento(impedido, turmaA, kOrigem, kDestino,
                                                ensino::ocHorarios | ensino::ocAtividadeDocente,
                                                true));
    clonador->Clona(turmaA, kOrigem, kDestino, ensino::ocHorarios | ensino::ocAtividadeDocente);
    EXPECT_EQ(docentes(kDestino),
              QStringList{QStringLiteral("501 1 2006-02-01T09:30:00 2006-05-20T09:30:00")});
}

// A copy replaces the destination whole instead of merging into it. The offering keeps its 20
// seats and subtitle, while the cancellation goes back to N and the supplementary seats to 0.
TEST_F(ClonagemTest, AnOfferedDestinationIsReplacedWithoutRoomsOrSupplements)
{
    db::exec(db, QStringLiteral("UPDATE HISTORICOTURMA SET IndicadorCancelamento = 'S', "
                                "VagasSuplementares = 5, SubTitulo = 'Tópicos' WHERE "
                                "PeriodoLetivoValidade = 2005012"));
    calendario(kDestino, dia(2006, 3, 6), dia(2006, 7, 7));
    docente({.pessoa = 501});
    credenciamento(501, dia(2004, 1, 1));
    // What the destination had: another slot and another teacher.
    oferecimento(db, 10, kDestino);
    horario(db, {.atividade = 10, .slot = 2, .inicio = kDestino, .fim = kDestino});
    docente({.pessoa = 502, .periodo = kDestino});
    clonador->Clona(turmaA, kOrigem, kDestino,
                    ensino::ocHorarios | ensino::ocEspacoFisico | ensino::ocAtividadeDocente);
    // Slot 2 and teacher 502 are gone. Slot 1 keeps its day and hours but has both periods moved
    // to 2006012, and campus and room are empty although ocEspacoFisico was asked for.
    EXPECT_EQ(destino(kDestino),
              QStringLiteral("oferta 20/0/N/Tópicos; slot 1/4/1400/1700/2006012/2006012/-/-; "
                             "501 1 2006-03-06T00:00:00 2006-07-07T00:00:00"));
    // Without the timetable option only the offering comes over.
    clonador->Clona(turmaA, kOrigem, kDestino, 0);
    // The slot and teacher of the first copy are removed too: an option left out means the
    // destination ends without those rows, not that the old ones are kept.
    EXPECT_EQ(destino(kDestino), QStringLiteral("oferta 20/0/N/Tópicos"));
}

// The copy is all or nothing: when inserting teachers fails, the destination's former offering and
// teacher must still be there, both when the cloner works alone and when it joins a caller's
// transaction.
TEST_F(ClonagemTest, AFailedTeacherCopyChangesNothing)
{
    calendario(kDestino, dia(2006, 3, 6), dia(2006, 7, 7));
    docente({.pessoa = 501});
    credenciamento(501, dia(2004, 1, 1));
    oferecimento(db, 10, kDestino);
    docente({.pessoa = 502, .periodo = kDestino});
    const QString antes = destino(kDestino);
    // Set up only after docente() has stored 502, because that insert goes into the same table and
    // would fail as well.
    testsupport::FalhaAoInserir falha(db, QStringLiteral("DOCENTETURMA"));
    const ensino::TOpcoesClonagem tudo = ensino::ocHorarios | ensino::ocAtividadeDocente;
    EXPECT_ANY_THROW(clonador->Clona(turmaA, kOrigem, kDestino, tudo));
    EXPECT_FALSE(db::Transaction(db).isRunning());
    EXPECT_EQ(destino(kDestino), antes);

    // Inside a caller's transaction: the caller's work stays, its
    // transaction is neither ended nor spoilt.
    db::Transaction tx(db);
    ASSERT_TRUE(tx.start());
    // Uncommitted work of the caller, made before the failing copy, to show that only the copy's
    // own part is undone.
    db::exec(db, QStringLiteral("UPDATE HISTORICOTURMA SET Observacao = 'antes' WHERE "
                                "PeriodoLetivoValidade = 2005012"));
    EXPECT_ANY_THROW(clonador->Clona(turmaA, kOrigem, kDestino, tudo));
    ASSERT_TRUE(tx.isRunning());
    // Also shows the transaction still usable: in PostgreSQL a failed statement blocks all later
    // ones until the work is rolled back, at least to a savepoint, so this read would fail
    // otherwise.
    EXPECT_EQ(destino(kDestino), antes);
    tx.commit();
    EXPECT_EQ(db::selectValue(db, QStringLiteral("SELECT Observacao FROM HISTORICOTURMA WHERE "
                                                 "PeriodoLetivoValidade = 2005012"))
                  .toString(),
              QStringLiteral("antes"));
}

// Inside a caller's transaction neither Clona nor ExcluiDestino commits for itself; the caller's
// rollback takes the whole copy away.
TEST_F(ClonagemTest, AJoinedCopyCommitsWithTheCaller)
{
    db::Transaction tx(db);
    ASSERT_TRUE(tx.start());
    clonador->Clona(turmaA, kOrigem, kDestino, ensino::ocHorarios);
    // Nothing is offered in 2007012, so this also covers an exclusion that finds no rows: it
    // neither throws nor ends the transaction.
    clonador->ExcluiDestino(turmaA, 2007012);
    ASSERT_TRUE(tx.isRunning());
    tx.rollback();
    EXPECT_EQ(destino(kDestino), QString());
}

// Copying class 10 also copies the offering and slots of the activity 20 that aggregates it, but
// only while 20 has no offering in the destination.
TEST_F(ClonagemTest, TheAggregatingClassComesFirstOnlyWhenNotOfferedThere)
{
    agrega(db, 10, 20, 2004012);
    oferecimento(db, 20, kOrigem);
    horario(db, {.atividade = 20, .slot = 1, .inicio = kOrigem, .fim = kOrigem});
    clonador->Clona(turmaA, kOrigem, kDestino, ensino::ocHorarios);
    EXPECT_EQ(destino(kDestino, 20),
              QStringLiteral("oferta 20/0/N/; slot 1/2/800/1000/2006012/2006012/-/-"));

    // Offered there now: a second copy of the class leaves it alone.
    db::exec(db, QStringLiteral("UPDATE HISTORICOTURMA SET NrVagasOferecidas = 3 WHERE "
                                "CodAtividadeEnsino = 20 AND PeriodoLetivoValidade = 2006012"));
    clonador->Clona(turmaA, kOrigem, kDestino, ensino::ocHorarios);
    // Copying 20 again would have brought back the source's 20 seats; the 3 set by hand shows that
    // its destination rows were not replaced.
    EXPECT_EQ(destino(kDestino, 20),
              QStringLiteral("oferta 3/0/N/; slot 1/2/800/1000/2006012/2006012/-/-"));
}

// A teacher whose bond ends before the classes do, here 7 July 2006, is named in a warning and
// skipped by the copy. 501 retires on 1 May and 502's period ends on 30 June; 503 has no end date
// and stays.
TEST_F(ClonagemTest, TeachersWithoutBondAreWarnedAndLeftOut)
{
    calendario(kDestino, dia(2006, 3, 6), dia(2006, 7, 7));
    // 501 a servant retired before the classes end; 502 a collaborator whose
    // period ends before; 503 a collaborator still in time.
    db::exec(db, QStringLiteral("INSERT INTO ADMINI.SERVIDOR (MatriculaServidor, CodPessoa) "
                                "VALUES (9001, 501)"));
    db::exec(db, QStringLiteral("INSERT INTO ADMINI.DADOFUNCIONAL (MatriculaServidor, NrVinculo, "
                                "DataEfetivoExercicioQorva, DataAposentadoria, CodCategoria) "
                                "VALUES (9001, 1, '1990-01-01', '2006-05-01', 15)"));
    db::exec(db, QStringLiteral("INSERT INTO COLABORADOR (CodPessoa, NrSeq, DataInicio, DataFim, "
                                "CodOrgao) VALUES (502, 1, '2005-01-01', '2006-06-30', 200), "
                                "(503, 1, '2005-01-01', NULL, 200)"));
    docente({.pessoa = 501, .matricula = 9001, .vinculo = 1});
    docente({.pessoa = 502, .colaborador = 1});
    docente({.pessoa = 503, .colaborador = 1});
    // All three are credentialed throughout, so the bond alone can be what leaves a teacher out.
    for (qlonglong p : {501, 502, 503})
        credenciamento(p, dia(2004, 1, 1));

    // Starts as true so that the check below proves the call itself sets it to false when there
    // are only warnings.
    bool impedido = true;
    ASSERT_TRUE(clonador->VerificaOferecimento(impedido, turmaA, kOrigem, kDestino,
                                               ensino::ocHorarios | ensino::ocAtividadeDocente,
                                               true));
    EXPECT_FALSE(impedido);
    // The return value says there is something to tell, impedido whether it forbids the copy. The
    // period 2006012 is shown to the user as 2006/1.
    EXPECT_EQ(clonador->Mensagens(),
              QStringLiteral("Avisos:\r\n    * O(s) seguinte(s) docente(s) não mantém(êm) "
                             "vínculo funcional válido para 2006/1 e, portanto, não será(ão) "
                             "incluído(s): \r\n       - Ana Prado\r\n       - Bruno Reis"));
    clonador->Clona(turmaA, kOrigem, kDestino, ensino::ocHorarios | ensino::ocAtividadeDocente);
    // Warnings do not stop Clona: it goes ahead without 501 and 502.
    EXPECT_EQ(docentes(kDestino),
              QStringList{QStringLiteral("503 1 2006-03-06T00:00:00 2006-07-07T00:00:00")});

    // Impediments and warnings together, each under its heading.
    ASSERT_TRUE(clonador->VerificaOferecimento(impedido, turmaA, kOrigem, kDestino,
                                               ensino::ocAtividadeDocente, true));
    EXPECT_TRUE(impedido);
    // Only the beginning is compared, enough to fix the order of the headings and the blank line
    // between them; the list of teachers follows.
    EXPECT_TRUE(clonador->Mensagens().startsWith(
        QStringLiteral("Impedimentos:\r\n    * Opção ocHorarios deve estar informada ao se "
                       "informar ocAtividadeDocente\r\n\r\nAvisos:\r\n    * O(s)")))
        << clonador->Mensagens().toStdString();
    // Another organ has no calendar there: nothing to warn about.
    dono.orgao = 300;
    // calendario() stored the dates for organ 200 only, so there is no end of classes to hold the
    // bonds against. The empty text afterwards shows that each check starts its messages afresh
    // instead of adding to the last ones.
    EXPECT_FALSE(clonador->VerificaOferecimento(impedido, turmaA, kOrigem, kDestino,
                                                ensino::ocHorarios | ensino::ocAtividadeDocente,
                                                true));
    EXPECT_EQ(clonador->Mensagens(), QString());
}

} // namespace
