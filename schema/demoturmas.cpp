// Demonstration classes: the weekdays and the lists a class names
// (occurrence types, teachers' work, resources, campuses and rooms), a TURMA
// row for every offering the histories made, and a second class of a few
// activities offered in several periods, one offering closed and one
// cancelled, with timetable slots in rooms and enrolments of several kinds.
#include "platform/db/sql.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

namespace schema {

using demo::u8;

namespace {

// These lists go in before any class because later rows use their codes: occurrences '02' and
// '06', the teachers' activity types, the weekdays and the rooms. Changing a code here means
// changing it in the three demonstration sources that write it as a literal.
void insereListas(const QSqlDatabase& c)
{
    // The order of the names sets their codes, since the loop stores index + 1: Sunday becomes
    // "1", Monday "2" and Saturday "7". Moving a name would shift the meaning of the day codes
    // used in the timetables.
    const char* dias[] = {"Domingo",      "Segunda-feira", "Terça-feira", "Quarta-feira",
                          "Quinta-feira", "Sexta-feira",   "Sábado"};
    for (int i = 0; i < 7; ++i)
        db::exec(
            c,
            QStringLiteral("INSERT INTO DIASEMANA (DiaSemana, DenominacaoDiaSemana) "
                           "VALUES (:D, :N)"),
            {{QStringLiteral("D"), QString::number(i + 1)}, {QStringLiteral("N"), u8(dias[i])}});
    // Each entry describes a table with a code column and a name column, so another list of that
    // shape needs just a new entry and no new statement.
    const struct
    {
        const char* tabela;
        const char* codigo;
        const char* nome;
        // An initializer_list does not own its pairs; it refers to an array that lives as long as
        // listas does. Reading it in the loop below is fine, but a copy must not outlive this
        // function.
        std::initializer_list<std::pair<const char*, const char*>> linhas;
    } listas[] = {
        {"TIPOOCORRENCIA",
         "CodOcorrencia",
         "DenominacaoOcorrencia",
         {{"01", "Turma regular"}, {"02", "Turma agregada"}, {"06", "Turma nova"}}},
        {"TIPOATIVIDADEDOCENTE",
         "CodTipoAtividadeDocente",
         "TipoAtividadeDocente",
         {{"1", "Aulas teóricas"},
          {"2", "Aulas práticas"},
          {"3", "Aulas teóricas e práticas"},
          {"4", "Orientação de trabalhos"},
          {"5", "Seminários"}}},
        {"TIPORECURSO",
         "TipoRecurso",
         "DenominacaoTipoRecurso",
         {{"1", "Projetor multimídia"}, {"2", "Laboratório de informática"}, {"3", "Quadro"}}},
    };
    // Table and column names cannot be bound as parameters, so they are put into the text from the
    // literals above, while codes and names are bound. The three-argument form of arg replaces the
    // markers in one pass.
    for (const auto& l : listas)
        for (const auto& [codigo, nome] : l.linhas)
            db::exec(
                c,
                QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (:C, :N)")
                    .arg(QLatin1String(l.tabela), QLatin1String(l.codigo), QLatin1String(l.nome)),
                {{QStringLiteral("C"), u8(codigo)}, {QStringLiteral("N"), u8(nome)}});
    // Campuses come before the rooms, whose second column refers to them.
    db::exec(c, QStringLiteral("INSERT INTO ADMINI.CAMPUS (Campus, DenominacaoCampus) VALUES "
                               "(1, 'Campus Central'), (2, 'Campus do Vale')"));
    // insertDemoTurmas names these four room codes in its own array, and insereHorario looks up
    // campus and building here, so a code missing from this list would leave a slot out.
    db::exec(c, QStringLiteral("INSERT INTO ADMINI.ESPACOFISICO (CodEspacoFisico, Campus, "
                               "CodPredio, DenominacaoEspacoFisico) VALUES "
                               "(101, 1, 10, 'Sala 101'), (102, 1, 10, 'Sala 102'), "
                               "(201, 2, 20, 'Auditório do Vale'), "
                               "(202, 2, 20, 'Laboratório 2')"));
}

// A class row for every offering without one: created in its activity's
// start period, so that it follows the activity's period letter.
void insereTurmasDosOferecimentos(const QSqlDatabase& c)
{
    // DISTINCT folds the offerings of a class into one row, so a class offered in three periods
    // still gets a single TURMA row. NOT EXISTS leaves classes that already have one alone. The
    // join needs the activity's start period to be in PERIODOLETIVO, or the class is passed over;
    // where that period has no number of weeks, 18 is used.
    db::exec(
        c, QStringLiteral("INSERT INTO TURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                          "PeriodoLetivoInicio, PeriodoLetivoFim, NrSemanas, IndicadorAgregacao, "
                          "CodOcorrencia, IndicadorCargaHorariaCompleta, IndicadorPeriodoEspecial) "
                          "SELECT DISTINCT H.CodAtividadeEnsino, H.CodTurma, H.NrSeqTurma, "
                          "AE.PeriodoLetivoInicio, AE.PeriodoLetivoFim, COALESCE(P.NrSemanas, 18), "
                          "'N', '06', 'N', 'N' FROM HISTORICOTURMA H JOIN ATIVIDADEENSINO AE ON "
                          "AE.CodAtividadeEnsino = H.CodAtividadeEnsino JOIN PERIODOLETIVO P ON "
                          "P.CodPeriodoLetivo = AE.PeriodoLetivoInicio WHERE NOT EXISTS (SELECT 1 "
                          "FROM TURMA T WHERE T.CodAtividadeEnsino = H.CodAtividadeEnsino AND "
                          "T.CodTurma = H.CodTurma AND T.NrSeqTurma = H.NrSeqTurma)"));
    // The flags the histories left unset.
    for (const char* coluna : {"IndicadorOferOutrosProgs", "IndicadorPeriodoEspecial",
                               "IndicadorEAD", "IndicadorCancelamento", "IndicadorFechamentoTurma"})
        db::exec(c, QStringLiteral("UPDATE HISTORICOTURMA SET %1 = 'N' WHERE %1 IS NULL")
                        .arg(QLatin1String(coluna)));
    // Like the flags above, this reaches the rows present at this moment. The class B offerings
    // come later and bring their own values. The fill matters to queries, because NULL does not
    // match a test such as = 'N' and would drop the offering.
    db::exec(c, QStringLiteral("UPDATE HISTORICOTURMA SET VagasSuplementares = 0 WHERE "
                               "VagasSuplementares IS NULL"));
}

// The slot is tied to one period: start, end and validity are all bound to periodo. The hours are
// read as hour and minute, and inicio must leave room for the periods before midnight, as the sum
// is not wrapped.
void insereHorario(const QSqlDatabase& c, qlonglong atividade, const char* turma, int slot,
                   qlonglong periodo, const char* dia, int inicio, int periodos, int sala)
{
    // The insert selects from the room so that campus and building always agree with it. An
    // unknown sala matches nothing, and then no slot is written and no row signals it. The end is
    // the start plus 100 per period: 1900 with 2 gives 2100, and 1830 with 1 gives 1930.
    db::exec(c,
             QStringLiteral("INSERT INTO HORARIOTURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                            "NrSlotTurma, PeriodoLetivoInicio, PeriodoLetivoFim, "
                            "PeriodoLetivoValidade, DiaSemana, HoraInicio, HoraFim, NrPeriodos, "
                            "SemanaInicial, SemanaFinal, Campus, CodEspacoFisico, CodPredio) "
                            "SELECT :A, :T, 1, :N, :P, :P, :P, :D, :HI, :HF, :NP, 1, 15, "
                            "E.Campus, E.CodEspacoFisico, E.CodPredio FROM ADMINI.ESPACOFISICO "
                            "E WHERE E.CodEspacoFisico = :E"),
             {{QStringLiteral("A"), atividade},
              {QStringLiteral("T"), u8(turma)},
              {QStringLiteral("N"), slot},
              {QStringLiteral("P"), periodo},
              {QStringLiteral("D"), u8(dia)},
              {QStringLiteral("HI"), inicio},
              {QStringLiteral("HF"), inicio + periodos * 100},
              {QStringLiteral("NP"), periodos},
              {QStringLiteral("E"), sala}});
}

} // namespace

// The periods, activities, students and earlier offerings must already be in the database. Where
// the queries below find none, the loops simply do nothing. insertDemoTurmaAbas and
// insertDemoTurmaPlano both start from the class B rows made here, so this has to run before them.
void insertDemoTurmas(const QSqlDatabase& c)
{
    insereListas(c);
    insereTurmasDosOferecimentos(c);

    // Class B of three current level-2 activities, offered in the last three
    // semesters: the oldest offering closed, one of the newest cancelled.
    const db::RowSet periodos = db::select(
        c, QStringLiteral("SELECT CodPeriodoLetivo FROM PERIODOLETIVO WHERE SiglaPeriodo = 'S' "
                          "AND AnoPeriodo BETWEEN 2025 AND 2026 ORDER BY CodPeriodoLetivo "
                          "LIMIT 3"));
    // A null PeriodoLetivoFim is what makes an activity current. Its start period must be an 'S'
    // period, like the periods class B is offered in. Fewer than three matches are accepted, and
    // the index in this set later decides which variant an activity gets.
    const db::RowSet atividades = db::select(
        c, QStringLiteral("SELECT AE.CodAtividadeEnsino, AE.PeriodoLetivoInicio, P.NrSemanas "
                          "FROM ATIVIDADEENSINO AE JOIN PERIODOLETIVO P ON P.CodPeriodoLetivo = "
                          "AE.PeriodoLetivoInicio WHERE AE.CodNivelCurso = 2 AND "
                          "AE.PeriodoLetivoFim IS NULL AND P.SiglaPeriodo = 'S' "
                          "ORDER BY AE.CodAtividadeEnsino LIMIT 3"));
    // The key of a student is the pair of person and sequence, so one person with two course
    // records can fill two of the six places. Both columns are read by position below.
    const db::RowSet alunos = db::select(
        c, QStringLiteral("SELECT AC.CodPessoa, AC.NrSeqAlunoCursoPG FROM ALUNOCURSOPG AC "
                          "ORDER BY AC.CodPessoa DESC, AC.NrSeqAlunoCursoPG LIMIT 6"));
    // Codes of Monday to Friday in DIASEMANA; the weekend is left out.
    const char* dias[] = {"2", "3", "4", "5", "6"};
    const int salas[] = {101, 102, 201, 202};
    for (int a = 0; a < atividades.size(); ++a) {
        const qlonglong atividade = atividades.integer(a, QStringLiteral("CodAtividadeEnsino"));
        // The class row is written once per activity, before the offerings and slots that repeat
        // its key.
        db::exec(c,
                 QStringLiteral("INSERT INTO TURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                                "PeriodoLetivoInicio, NrSemanas, IndicadorAgregacao, "
                                "CodOcorrencia, IndicadorCargaHorariaCompleta, "
                                "IndicadorPeriodoEspecial) VALUES (:A, 'B', 1, :I, :S, 'N', "
                                "'06', 'N', 'N')"),
                 {{QStringLiteral("A"), atividade},
                  {QStringLiteral("I"), atividades.value(a, QStringLiteral("PeriodoLetivoInicio"))},
                  {QStringLiteral("S"), atividades.value(a, QStringLiteral("NrSemanas"))}});
        for (int p = 0; p < periodos.size(); ++p) {
            const qlonglong periodo = periodos.integer(p, QStringLiteral("CodPeriodoLetivo"));
            // The periods are sorted, so index 0 is the oldest. The cancelled case needs the last
            // period and the first activity. If just one period were found, that activity's
            // offering would be both closed and cancelled.
            const bool fechada = p == 0;
            const bool cancelada = p == periodos.size() - 1 && a == 0;
            // The index makes the activities differ: places are 15, 20 and 25, the second one is
            // open to other programmes, and the third has its own subtitle. The remark is filled
            // in for the cancelled offering and NULL elsewhere.
            db::exec(c,
                     QStringLiteral("INSERT INTO HISTORICOTURMA (CodAtividadeEnsino, CodTurma, "
                                    "NrSeqTurma, PeriodoLetivoValidade, NrVagasOferecidas, "
                                    "VagasSuplementares, IndicadorCancelamento, "
                                    "IndicadorOferOutrosProgs, IndicadorPeriodoEspecial, "
                                    "IndicadorFechamentoTurma, IndicadorEAD, SubTitulo, "
                                    "Observacao) VALUES (:A, 'B', 1, :P, :V, 0, :C, :O, 'N', "
                                    ":F, 'N', :Sub, :Obs)"),
                     {{QStringLiteral("A"), atividade},
                      {QStringLiteral("P"), periodo},
                      {QStringLiteral("V"), 15 + 5 * a},
                      {QStringLiteral("C"), u8(cancelada ? "S" : "N")},
                      {QStringLiteral("O"), u8(a == 1 ? "S" : "N")},
                      {QStringLiteral("F"), u8(fechada ? "S" : "N")},
                      {QStringLiteral("Sub"), u8(a == 2 ? "Tópicos avançados" : "Turma noturna")},
                      {QStringLiteral("Obs"), cancelada ? QVariant(u8("Cancelada por falta de "
                                                                      "docente"))
                                                        : demo::nulo()}});
            // Adding a and p moves day and room along with both activity and period. For a = 2 and
            // p = 2 the sum is 4: day "6", and room index 4 % 4 = 0, which is 101.
            insereHorario(c, atividade, "B", 1, periodo, dias[(a + p) % 5], 1900, 2,
                          salas[(a + p) % 4]);
            // The second activity keeps a single slot. For the others the shift of 2 days and 1
            // room keeps this slot off the first one's day and room. Within a period, the first
            // activity's second slot shares a day and half an hour with the third one's first
            // slot, but their rooms are (p + 1) % 4 and (p + 2) % 4 and so differ.
            if (a != 1)
                insereHorario(c, atividade, "B", 2, periodo, dias[(a + p + 2) % 5], 1830, 1,
                              salas[(a + p + 1) % 4]);
            // A cancelled offering keeps its timetable but gets no students.
            if (cancelada)
                continue;
            // Graded rows in the closed offering, enrolled and cancelled ones after.
            for (int s = 0; s < alunos.size(); ++s) {
                // Half of the students are taken, alternating by activity and period. With six of
                // them, a = 0 and p = 0 takes indexes 0, 2 and 4, and p = 1 takes 1, 3 and 5.
                if ((s + a + p) % 2 == 1)
                    continue;
                // In the closed offering every third index gets 3 and the rest 2; in the open ones
                // index 4 gets 4 and the rest 6. For a = 0 and p = 0 the indexes 0, 2 and 4 give
                // 3, 2 and 2.
                const int relacao = fechada ? (s % 3 == 0 ? 3 : 2) : (s == 4 ? 4 : 6);
                // The grade follows from the relation: 3 brings "FF", 2 brings "B", and the values
                // of an open offering bring NULL. Attendance depends on closure alone, so a row
                // with "FF" also has 85.
                db::exec(c,
                         QStringLiteral("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, "
                                        "NrSeqAlunoCursoPG, CodAtividadeEnsino, "
                                        "PeriodoLetivoValidade, CodTurma, NrSeqTurma, "
                                        "TipoRelacao, Conceito, Frequencia, CodTipoVaga) "
                                        "VALUES (:P, :N, :A, :Per, 'B', 1, :R, :C, :F, 10)"),
                         {{QStringLiteral("P"), alunos.value(s, 0)},
                          {QStringLiteral("N"), alunos.value(s, 1)},
                          {QStringLiteral("A"), atividade},
                          {QStringLiteral("Per"), periodo},
                          {QStringLiteral("R"), relacao},
                          {QStringLiteral("C"), relacao == 3   ? QVariant(u8("FF"))
                                                : relacao == 2 ? QVariant(u8("B"))
                                                               : demo::nulo()},
                          {QStringLiteral("F"), fechada ? QVariant(85) : demo::nulo()}});
                // The sequence is the person's highest plus one, counted over all course records
                // of that person. MAX without grouping returns a row even when nothing matches, so
                // a first entry gets 0 + 1 = 1. The next insert for the same person sees this one,
                // so the inserts have to run one after another. :N fills both the course record
                // and its origin.
                db::exec(c,
                         QStringLiteral("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, "
                                        "NrSeqAlunoCursoPG, NrSeqHistoricoCurso, "
                                        "PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, "
                                        "NrSeqTurma, UsuarioUltimaAtu, DataUltimaAtu, "
                                        "TipoInclusao, IndicadorFechado, NrSeqAlunoCursoPGOrigem) "
                                        "SELECT :P, :N, COALESCE(MAX(NrSeqHistoricoCurso), 0) + "
                                        "1, :Per, :A, 'B', 1, :U, :D, 'A', 'N', :N FROM "
                                        "HISTORICOCURSOALUNOPG WHERE CodPessoa = :P"),
                         {{QStringLiteral("P"), alunos.value(s, 0)},
                          {QStringLiteral("N"), alunos.value(s, 1)},
                          {QStringLiteral("A"), atividade},
                          {QStringLiteral("Per"), periodo},
                          {QStringLiteral("U"), kDemoAdminCode},
                          {QStringLiteral("D"), demo::dt(QDate(2026, 3, 2))}});
            }
        }
    }
}

} // namespace schema
