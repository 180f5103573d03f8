/*
 * Writes the academic rows that tests start from, reads some back as short strings, and makes
 * chosen saves fail through triggers. The helpers keep no state of their own: each works on the
 * connection it is given, and rows are tied together by activity, class code and sequence number.
 * A usual order is periods and relation types, then an activity, its classes, their offerings, and
 * last enrolments and timetable slots. Optional ends, links, rooms and grades that aren't given
 * are written as NULL.
 */
#pragma once

// Periods, activities with their versions, classes and offerings, written the
// way the activity records keep them.

#include "ensino/registroatividade.h"
#include "platform/db/sql.h"
#include "tests/support/construtores.h"
#include "tests/support/testdatabase.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <initializer_list>

namespace ensinotest {

// PERIODOLETIVO of a code (year, order and letter read from it).
inline void periodo(const QSqlDatabase& db, int codigo)
{
    // The code is split by division: 2024012 / 1000 is 2024, 2024012 / 10 % 100 is 1, and 2024012
    // % 10 is 2, the second letter, S.
    const int ano = codigo / 1000;
    const int ordem = codigo / 10 % 100;
    // The last digit counts from 1, hence the subtraction. It must lie between 1 and 6, or at()
    // reads outside the string.
    const QChar letra = QStringLiteral("ASQTBM").at(codigo % 10 - 1);
    db::exec(db,
             QStringLiteral("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, NrSemanas, AnoPeriodo, "
                            "SiglaPeriodo, OrdemPeriodo) VALUES (:C, 18, :A, :S, :O)"),
             {{QStringLiteral("C"), codigo},
              {QStringLiteral("A"), ano},
              {QStringLiteral("S"), QString(letra)},
              {QStringLiteral("O"), ordem}});
}

// Every period of a letter from one year to another.
inline void periodos(const QSqlDatabase& db, char letra, int de, int ate)
{
    // Counts from 1, as the last digit of a period code does. The letter must be one of the six:
    // for another, indexOf gives -1 and the lookup below gets an invalid index.
    const int posicao = int(QByteArray("ASQTBM").indexOf(letra)) + 1;
    // The bytes go in the same order as the letters above, each being the number of periods in a
    // year. The escapes are octal, so a changed count must be written in octal too.
    const int porAno = QByteArray("\1\2\3\4\6\14").at(posicao - 1);
    // Both years are included; when de is after ate nothing is written. For S in 2024, order 1
    // gives 2024 * 1000 + 10 + 2 = 2024012.
    for (int ano = de; ano <= ate; ++ano)
        for (int ordem = 1; ordem <= porAno; ++ordem)
            periodo(db, ano * 1000 + ordem * 10 + posicao);
}

// The braces {{2023012}} passed to atividade make a list of one version with fim left at 0, while
// {{2004012, 2005022}} makes one that has ended.
struct Versao
{
    int inicio;
    int fim = 0; // open
};

// An activity of the kind with its rows as the records keep them: the
// activity row mirrors the last version.
inline void atividade(const QSqlDatabase& db, qlonglong codigo, char tipo,
                      std::initializer_list<Versao> versoes, qlonglong orgao = 200, int nivel = 2,
                      QVariant capes = {})
{
    // The list must hold at least one version and run from oldest to newest, since its last
    // element is taken as the current one.
    const Versao ultima = *(versoes.end() - 1);
    // A default QVariant of type int binds NULL, so an open end isn't stored as period 0. The same
    // form is used for optional columns in the other helpers.
    db::exec(
        db,
        QStringLiteral("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, CodTipoAtivEnsino, "
                       "NomeAtividadeEnsino, SiglaAtividadeEnsino, NrCreditosVigente, "
                       "CodOrgao, PeriodoLetivoInicio, PeriodoLetivoFim, CodNivelCurso, "
                       "ModalidadeEnsino, CodCAPES) VALUES (:A, :T, :N, :S, 4, :O, :I, :F, "
                       ":L, 1, :K)"),
        {{QStringLiteral("A"), codigo},
         {QStringLiteral("T"), QString(QLatin1Char(tipo))},
         {QStringLiteral("N"), QStringLiteral("Atividade %1").arg(codigo)},
         {QStringLiteral("S"), QStringLiteral("AT%1").arg(codigo)},
         {QStringLiteral("O"), orgao},
         {QStringLiteral("I"), ultima.inicio},
         {QStringLiteral("F"),
          ultima.fim ? QVariant(ultima.fim) : QVariant(QMetaType::fromType<int>())},
         {QStringLiteral("L"), nivel},
         {QStringLiteral("K"), capes.isValid() ? capes : QVariant(QMetaType::fromType<int>())}});
    // One row per activity, however many versions follow.
    db::exec(db, QStringLiteral("INSERT INTO DISCIPLINA (CodAtividadeEnsino) VALUES (:A)"),
             {{QStringLiteral("A"), codigo}});
    // Versions differ in their start and end only: name, code, credits and texts are repeated in
    // each.
    for (const Versao& v : versoes) {
        db::exec(
            db,
            QStringLiteral("INSERT INTO DISCIPLINATEMPORAL (CodAtividadeEnsino, "
                           "PeriodoLetivoInicio, PeriodoLetivoFim, CodSemanticoDisciplina, "
                           "NomeDisciplina, NrCreditos, CargaHorariaTotal, Sumula, Objetivo, "
                           "CodOrgao, ModalidadeEnsino, IndicadorOferecimento, "
                           "IndicadorCompartilhamento) VALUES (:A, :I, :F, :S, :N, 4, 60, "
                           "'Súmula', 'Objetivo', :O, 1, 'N', 'S')"),
            {{QStringLiteral("A"), codigo},
             {QStringLiteral("I"), v.inicio},
             {QStringLiteral("F"), v.fim ? QVariant(v.fim) : QVariant(QMetaType::fromType<int>())},
             {QStringLiteral("S"), QStringLiteral("AT%1").arg(codigo)},
             {QStringLiteral("N"), QStringLiteral("Atividade %1").arg(codigo)},
             {QStringLiteral("O"), orgao}});
        // The level of each version is always 2. The nivel argument reaches the activity row
        // alone, so a test that needs another level here must write it itself.
        db::exec(db,
                 QStringLiteral("INSERT INTO DISCIPLINATEMPORALNIVELCURSOPG (CodAtividadeEnsino, "
                                "PeriodoLetivoInicio, CodNivelCursoPG) VALUES (:A, :I, 2)"),
                 {{QStringLiteral("A"), codigo}, {QStringLiteral("I"), v.inicio}});
    }
}

// A class of the activity created in a period, with its end.
inline void turma(const QSqlDatabase& db, qlonglong atividade, const char* codigo, int inicio,
                  int fim = 0, int seq = 1)
{
    // The default sequence 1 agrees with the defaults of oferecimento, Matricula and Horario, so
    // rows made without naming it meet on the same class. A test that passes another seq must pass
    // it to those too.
    db::exec(db,
             QStringLiteral("INSERT INTO TURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                            "PeriodoLetivoInicio, PeriodoLetivoFim, NrSemanas, "
                            "IndicadorAgregacao, CodOcorrencia) VALUES (:A, :T, :S, :I, :F, 18, "
                            "'N', '06')"),
             {{QStringLiteral("A"), atividade},
              {QStringLiteral("T"), QString::fromLatin1(codigo)},
              {QStringLiteral("S"), seq},
              {QStringLiteral("I"), inicio},
              {QStringLiteral("F"), fim ? QVariant(fim) : QVariant(QMetaType::fromType<int>())}});
}

// Class A of the activity practises within class A of the aggregating
// activity (created, in the period, and flagged as aggregating).
inline void agrega(const QSqlDatabase& db, qlonglong atividade, qlonglong agregadora, int inicio)
{
    // The name is qualified because the parameter atividade hides the function inside this body.
    ensinotest::atividade(db, agregadora, 'D', {{inicio}});
    turma(db, agregadora, "A", inicio);
    // One set of values serves both updates, though the first uses :G alone.
    const db::Params p{{QStringLiteral("A"), atividade}, {QStringLiteral("G"), agregadora}};
    db::exec(db,
             QStringLiteral("UPDATE TURMA SET IndicadorAgregacao = 'S' WHERE "
                            "CodAtividadeEnsino = :G"),
             p);
    // The activity's class must already exist, as an update without a matching row changes
    // nothing. The filter is the activity alone, so if it has several classes they all point to
    // class A, sequence 1, of the aggregating one.
    db::exec(db,
             QStringLiteral("UPDATE TURMA SET AgregadaCodAtividadeEnsino = :G, AgregadaCodTurma = "
                            "'A', AgregadaNrSeqTurma = 1 WHERE CodAtividadeEnsino = :A"),
             p);
}

// An offering of the activity's class (by default "A") in a period.
inline void oferecimento(const QSqlDatabase& db, qlonglong atividade, int periodo,
                         const char* codigo = "A", int seq = 1, const char* fechada = "N")
{
    // Every offering has 20 vacancies and no extra ones. Pass "S" as fechada for a closed class.
    db::exec(db,
             QStringLiteral("INSERT INTO HISTORICOTURMA (CodAtividadeEnsino, CodTurma, "
                            "NrSeqTurma, PeriodoLetivoValidade, NrVagasOferecidas, "
                            "VagasSuplementares, IndicadorCancelamento, IndicadorOferOutrosProgs, "
                            "IndicadorPeriodoEspecial, IndicadorFechamentoTurma, IndicadorEAD) "
                            "VALUES (:A, :T, :S, :P, 20, 0, 'N', 'N', 'N', :F, 'N')"),
             {{QStringLiteral("A"), atividade},
              {QStringLiteral("T"), QString::fromLatin1(codigo)},
              {QStringLiteral("S"), seq},
              {QStringLiteral("P"), periodo},
              {QStringLiteral("F"), QString::fromLatin1(fechada)}});
}

// Relation types 1, 2, 3, 6 take a vacancy, 4 does not.
inline void tiposRelacao(const QSqlDatabase& db)
{
    // Types 5 and 10 are left out here, and ConceitosTest inserts them after this call; adding
    // them to this list would write them twice there.
    for (const auto& [tipo, ocupa] : {std::pair{1, "S"}, std::pair{2, "S"}, std::pair{3, "S"},
                                      std::pair{4, "N"}, std::pair{6, "S"}})
        db::exec(db,
                 QStringLiteral("INSERT INTO TIPORELACAO (TipoRelacao, DenominacaoTipoRelacao, "
                                "IndicadorOcupaVaga) VALUES (:T, :N, :O)"),
                 {{QStringLiteral("T"), tipo},
                  {QStringLiteral("N"), QStringLiteral("Relação %1").arg(tipo)},
                  {QStringLiteral("O"), QString::fromLatin1(ocupa)}});
}

// An enrolment of a person in an offering (a course link's row unless
// `especial` names a special link).
struct Matricula
{
    // Person and activity have no usable default and must be named; the other fields describe a
    // regular student of class A without a grade.
    qlonglong pessoa;
    qlonglong atividade;
    const char* turma = "A";
    // Unlike an optional end, 0 is stored as it stands, so callers must give the period.
    int periodo = 0;
    // With the rows of tiposRelacao, this default type takes a vacancy.
    int tipo = 6;
    int seq = 1;
    const char* conceito = nullptr;
    // Ignored when especial is not 0.
    int vinculo = 1;
    int especial = 0;
};

inline void matricula(const QSqlDatabase& db, const Matricula& m)
{
    // Exactly one of the two link columns is filled: with especial 0 and vinculo 1 the course link
    // is 1 and the special link NULL; with especial 1 it is the other way round. A null conceito
    // is stored as NULL, which keeps "no grade yet" apart from an empty grade.
    db::exec(db,
             QStringLiteral("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, "
                            "PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                            "NrSeqAlunoCursoPG, NrSeqAlunoDisciplinaPG, TipoRelacao, Conceito) "
                            "VALUES (:P, :L, :A, :T, :S, :V, :E, :R, :C)"),
             {{QStringLiteral("P"), m.pessoa},
              {QStringLiteral("L"), m.periodo},
              {QStringLiteral("A"), m.atividade},
              {QStringLiteral("T"), QString::fromLatin1(m.turma)},
              {QStringLiteral("S"), m.seq},
              {QStringLiteral("V"),
               m.especial ? QVariant(QMetaType::fromType<int>()) : QVariant(m.vinculo)},
              {QStringLiteral("E"),
               m.especial ? QVariant(m.especial) : QVariant(QMetaType::fromType<int>())},
              {QStringLiteral("R"), m.tipo},
              {QStringLiteral("C"), m.conceito ? QVariant(QString::fromLatin1(m.conceito))
                                               : QVariant(QMetaType::fromType<QString>())}});
}

// A timetable slot of a class.
struct Horario
{
    qlonglong atividade;
    const char* turma = "A";
    int seq = 1;
    int slot = 1;
    // Must be given: it's written as it stands, 0 included.
    int inicio = 0;
    int fim = 0; // open
    // A text code from "1", Domingo, to "7", Sábado, as diasDaSemana writes them.
    const char* dia = "2";
    // Hours and minutes as one whole number: 800 is 8:00 and 1415 is 14:15.
    int horaInicio = 800;
    int horaFim = 1000;
    // Not worked out from the times, so a slot with other hours keeps 2 unless told otherwise.
    int periodos = 2;
    int semanaInicial = 1;
    int semanaFinal = 15;
    QVariant campus = {};
    QVariant sala = {};
};

inline void horario(const QSqlDatabase& db, const Horario& h)
{
    db::exec(
        db,
        QStringLiteral("INSERT INTO HORARIOTURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                       "NrSlotTurma, PeriodoLetivoInicio, PeriodoLetivoFim, "
                       "PeriodoLetivoValidade, DiaSemana, HoraInicio, HoraFim, NrPeriodos, "
                       "SemanaInicial, SemanaFinal, Campus, CodEspacoFisico) VALUES (:A, "
                       ":T, :S, :N, :I, :F, :I, :D, :HI, :HF, :NP, :SI, :SF, :C, :E)"),
        {{QStringLiteral("A"), h.atividade},
         {QStringLiteral("T"), QString::fromLatin1(h.turma)},
         {QStringLiteral("S"), h.seq},
         {QStringLiteral("N"), h.slot},
         {QStringLiteral("I"), h.inicio},
         {QStringLiteral("F"), h.fim ? QVariant(h.fim) : QVariant(QMetaType::fromType<int>())},
         {QStringLiteral("D"), QString::fromLatin1(h.dia)},
         {QStringLiteral("HI"), h.horaInicio},
         {QStringLiteral("HF"), h.horaFim},
         {QStringLiteral("NP"), h.periodos},
         {QStringLiteral("SI"), h.semanaInicial},
         {QStringLiteral("SF"), h.semanaFinal},
         {QStringLiteral("C"),
          h.campus.isValid() ? h.campus : QVariant(QMetaType::fromType<int>())},
         {QStringLiteral("E"), h.sala.isValid() ? h.sala : QVariant(QMetaType::fromType<int>())}});
}

inline void diasDaSemana(const QSqlDatabase& db)
{
    // The order matters: the name at index i is stored under code i + 1, so index 1,
    // Segunda-feira, gets "2". The accented names are UTF-8 and are converted as such.
    const char* nomes[] = {"Domingo",      "Segunda-feira", "Terça-feira", "Quarta-feira",
                           "Quinta-feira", "Sexta-feira",   "Sábado"};
    for (int i = 0; i < 7; ++i)
        db::exec(db,
                 QStringLiteral("INSERT INTO DIASEMANA (DiaSemana, DenominacaoDiaSemana) "
                                "VALUES (:D, :N)"),
                 {{QStringLiteral("D"), QString::number(i + 1)},
                  {QStringLiteral("N"), QString::fromUtf8(nomes[i])}});
}

// "start-end" of each version, oldest first ("-" for an open end).
inline QString versoes(const QSqlDatabase& db, qlonglong atividade)
{
    // Ordering by start makes the result fit for comparison with a fixed string, whatever the
    // order of insertion.
    const db::RowSet r = db::select(
        db,
        QStringLiteral("SELECT PeriodoLetivoInicio, PeriodoLetivoFim FROM DISCIPLINATEMPORAL "
                       "WHERE CodAtividadeEnsino = :A ORDER BY PeriodoLetivoInicio"),
        {{QStringLiteral("A"), atividade}});
    QStringList out;
    for (int i = 0; i < r.size(); ++i) {
        const QVariant fim = r.value(i, 1);
        // The separator comes before the mark for an open end, so an open version has two dashes:
        // a version ended in 2005022 followed by an open one reads "2004012-2005022 2006012--".
        out << QStringLiteral("%1-%2")
                   .arg(r.integer(i, QStringLiteral("PeriodoLetivoInicio")))
                   .arg(fim.isNull() ? QStringLiteral("-") : fim.toString());
    }
    // An activity without versions gives an empty string.
    return out.join(QLatin1Char(' '));
}

// The ends of the activity row and of its classes, "-" for none.
inline QString fins(const QSqlDatabase& db, qlonglong atividade)
{
    // Tells a NULL end from a stored number, so a 0 written by mistake would show as "0" and not
    // as "-".
    const auto texto = [](const QVariant& v) {
        return v.isNull() ? QStringLiteral("-") : v.toString();
    };
    // The activity's own end comes first, then one per class: "- 2005022 -" is an open activity
    // whose first class has ended and whose second is open.
    QString out = texto(db::selectValue(db,
                                        QStringLiteral("SELECT PeriodoLetivoFim FROM "
                                                       "ATIVIDADEENSINO WHERE "
                                                       "CodAtividadeEnsino = :A"),
                                        {{QStringLiteral("A"), atividade}}));
    // Sorted by class code alone, so classes that share a code and differ in sequence have no
    // fixed order between them.
    const db::RowSet r = db::select(db,
                                    QStringLiteral("SELECT PeriodoLetivoFim FROM TURMA WHERE "
                                                   "CodAtividadeEnsino = :A ORDER BY CodTurma"),
                                    {{QStringLiteral("A"), atividade}});
    for (int i = 0; i < r.size(); ++i)
        out += QLatin1Char(' ') + texto(r.value(i, 0));
    return out;
}

inline int conta(const QSqlDatabase& db, const QString& sql, qlonglong atividade)
{
    // The statement must use :A for the activity. Its first value is turned into a number, and a
    // NULL counts as 0.
    return db::selectValue(db, sql, {{QStringLiteral("A"), atividade}}).toInt();
}

// The messages a save showed: none, or only the refusal for another desk's
// change.
inline void confereRecusa(const QStringList& mostradas, bool recusada)
{
    if (!recusada) {
        // Comparing with an empty list, rather than testing its size, makes a failure print the
        // messages that were shown.
        EXPECT_EQ(mostradas, QStringList());
        return;
    }
    // The size is asserted first because first() needs a nonempty list. The assertion leaves this
    // function only, and the calling test goes on.
    ASSERT_EQ(mostradas.size(), 1);
    // A part of the message is enough, so text around it may vary.
    EXPECT_TRUE(mostradas.first().contains(
        QStringLiteral("O registro foi alterado ou excluído por outro usuário")))
        << mostradas.first().toStdString();
}

// What the program says of a duplicate key.
inline const QString kChaveDuplicada = QStringLiteral("Existe um registro que usa esse código!");

// Each row the `evento` ("UPDATE", "INSERT OR UPDATE OR DELETE") writes in
// the table, where `quando` (a condition on NEW) holds, fails on a duplicate
// key, as when another desk took the number meanwhile. The statements
// returned put the table back.
inline QStringList chaveDuplicadaAoGravar(const QSqlDatabase& db, const QString& tabela,
                                          const QString& evento, const QString& quando = {})
{
    // The engine decides the trigger syntax and where the helper table lives. On PostgreSQL the
    // table is looked up in lower case, the way unquoted names are stored there, so tabela must
    // come without a schema; if that schema is admini, dobra becomes "admini.DOBRA".
    const bool postgres = db::engineOf(db) == db::Engine::Postgres;
    // Beside the table, so that the trigger finds it whatever the session's path.
    const QString dobra =
        postgres ? db::selectValue(db,
                                   QStringLiteral("SELECT table_schema FROM "
                                                  "information_schema.tables WHERE table_name = "
                                                  "lower(:T)"),
                                   {{QStringLiteral("T"), tabela}})
                           .toString() +
                       QStringLiteral(".DOBRA")
                 : QStringLiteral("DOBRA");
    // The statements returned drop the trigger and leave this table behind, so a later call may
    // find it already there.
    db::exec(db,
             QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (K INTEGER PRIMARY KEY)").arg(dobra));
    // Emptied first, since a row 1 left by an earlier call would make the insert below fail by
    // itself.
    db::exec(db, QStringLiteral("DELETE FROM %1").arg(dobra));
    // This row is the trap: the trigger inserts 1 again, breaks the primary key, and the error
    // makes the tested write fail.
    db::exec(db, QStringLiteral("INSERT INTO %1 VALUES (1)").arg(dobra));
    // The text starts with a space because its placeholder follows the word before it directly.
    // Without a condition it is empty, and the trigger fires for each row.
    const QString condicao =
        quando.isEmpty() ? QString() : QStringLiteral(" WHEN (%1)").arg(quando);
    if (!postgres) {
        // This is SQLite syntax, where a trigger takes a single event; a list joined with OR is
        // for PostgreSQL.
        db::exec(db, QStringLiteral("CREATE TRIGGER dobra_chave BEFORE %1 ON %2%3 BEGIN INSERT "
                                    "INTO DOBRA VALUES (1); END")
                         .arg(evento, tabela, condicao));
        // Run this before calling the function again: the trigger name is fixed, and creating it
        // twice fails.
        return {QStringLiteral("DROP TRIGGER dobra_chave")};
    }
    // PostgreSQL triggers need a function, created beside the table: "admini.DOBRA" gives
    // "admini.DOBRA_CHAVE". Its RETURN is not reached, as the insert before it fails.
    db::exec(db, QStringLiteral("CREATE OR REPLACE FUNCTION %1_CHAVE() RETURNS trigger LANGUAGE "
                                "plpgsql AS $$ BEGIN INSERT INTO %1 VALUES (1); RETURN NEW; END $$")
                     .arg(dobra));
    db::exec(db, QStringLiteral("CREATE TRIGGER dobra_chave BEFORE %1 ON %2 FOR EACH ROW%3 "
                                "EXECUTE FUNCTION %4_CHAVE()")
                     .arg(evento, tabela, condicao, dobra));
    // PostgreSQL names a trigger together with its table, so the statement to drop it must name
    // both. The function stays, and CREATE OR REPLACE accepts it next time.
    return {QStringLiteral("DROP TRIGGER dobra_chave ON %1").arg(tabela)};
}

// What a save says of a session lost before its commit (PostgreSQL).
inline const QString kSessaoPerdidaAoGravar = QStringLiteral(
    "A conexão com o servidor foi perdida durante a gravação; nada do que estava sendo gravado "
    "foi salvo. Tente novamente: a conexão será refeita. Se o problema continuar, feche e abra o "
    "programa.");

// Each row the `evento` writes in the table ends the writing session first,
// as a lost network would before the save's commit (PostgreSQL). The
// statements returned put the table back.
inline QStringList sessaoPerdidaAoGravar(const QSqlDatabase& db, const QString& tabela,
                                         const QString& evento)
{
    // The function ends the very session that runs it, so the write fails by losing its connection
    // and not by an SQL error that leaves the session usable. PERFORM discards the result of the
    // call, as plpgsql requires.
    db::exec(db, QStringLiteral("CREATE OR REPLACE FUNCTION encerra_sessao() RETURNS trigger "
                                "LANGUAGE plpgsql AS $$ BEGIN PERFORM "
                                "pg_terminate_backend(pg_backend_pid()); RETURN NEW; END $$"));
    // BEFORE makes the session end before the row is stored, and its open transaction is rolled
    // back by the server.
    db::exec(db, QStringLiteral("CREATE TRIGGER encerra BEFORE %1 ON %2 FOR EACH ROW EXECUTE "
                                "FUNCTION encerra_sessao()")
                     .arg(evento, tabela));
    // The session that fired the trigger is gone, so this has to run on a live connection. The
    // function itself is left in place.
    return {QStringLiteral("DROP TRIGGER encerra ON %1").arg(tabela)};
}

} // namespace ensinotest
