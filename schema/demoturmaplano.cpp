// Demonstration teaching plans and didactic resources of the classes offered
// in several periods, an aggregating class with its own slot and credentialed
// teachers that one of them practises within, and the class calendar of the
// period after the newest offering, for a copy of the offerings into it.
#include "platform/db/sql.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

namespace schema {

using demo::u8;

namespace {

// Columns 0, 1 and 2 of ofertas must be activity, class and period, as the caller's SELECT lists
// them; a new column there has to go after these. The row index i must be within the set.
void plano(const QSqlDatabase& c, const db::RowSet& ofertas, int i)
{
    // Selecting from the offering, instead of inserting plain values, lets the plan take the
    // activity's current credits from ATIVIDADEENSINO. If no offering matches the three keys, the
    // statement inserts no row. The sequence is fixed at 1, the one class B is created with.
    db::exec(c,
             QStringLiteral(
                 "INSERT INTO PLANOENSINOTURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                 "PeriodoLetivoValidade, NrCreditos, Objetivos, Sumula, Bibliografia, "
                 "ConteudoProgramatico, Avaliacao, MetodoTrabalho) SELECT H.CodAtividadeEnsino, "
                 "H.CodTurma, H.NrSeqTurma, H.PeriodoLetivoValidade, AE.NrCreditosVigente, :Obj, "
                 ":Sum, :Bib, :Con, :Ava, :Met FROM HISTORICOTURMA H JOIN ATIVIDADEENSINO AE ON "
                 "AE.CodAtividadeEnsino = H.CodAtividadeEnsino WHERE H.CodAtividadeEnsino = :A "
                 "AND H.CodTurma = :T AND H.NrSeqTurma = 1 AND H.PeriodoLetivoValidade = :P"),
             {{QStringLiteral("A"), ofertas.value(i, 0)},
              {QStringLiteral("T"), ofertas.value(i, 1)},
              {QStringLiteral("P"), ofertas.value(i, 2)},
              {QStringLiteral("Obj"), u8("Apresentar os fundamentos da área e preparar o aluno "
                                         "para a pesquisa.")},
              {QStringLiteral("Sum"), u8("Conceitos fundamentais, métodos e aplicações.")},
              {QStringLiteral("Bib"), u8("Livro-texto da disciplina e artigos indicados em "
                                         "aula.")},
              {QStringLiteral("Con"), u8("1. Introdução\n2. Métodos\n3. Estudos de caso\n4. "
                                         "Seminários")},
              {QStringLiteral("Ava"), u8("Duas provas e um seminário.")},
              {QStringLiteral("Met"), u8("Aulas expositivas e discussão de artigos.")}});
}

} // namespace

// This needs the class B rows of insertDemoTurmas. The parts run in order and an early return ends
// everything after it: no offerings means nothing is written, and fewer than two activities means
// plans and resources are written but neither class Z nor the calendar.
void insertDemoTurmaPlano(const QSqlDatabase& c)
{
    // The offerings of the classes offered in several periods (class B).
    const db::RowSet ofertas = db::select(
        c, QStringLiteral("SELECT H.CodAtividadeEnsino, H.CodTurma, H.PeriodoLetivoValidade, "
                          "AE.CodOrgao FROM HISTORICOTURMA H JOIN ATIVIDADEENSINO AE ON "
                          "AE.CodAtividadeEnsino = H.CodAtividadeEnsino WHERE H.CodTurma = 'B' "
                          "AND H.IndicadorCancelamento = 'N' ORDER BY H.CodAtividadeEnsino, "
                          "H.PeriodoLetivoValidade"));
    if (ofertas.isEmpty())
        return;
    for (int i = 0; i < ofertas.size(); ++i)
        if (i % 3 != 0) // the oldest offering of each class has no plan
            plano(c, ofertas, i);
    // This set differs from ofertas: it has one row per activity and does not look at
    // cancellation. The resources belong to the class as a whole and carry no period, so one row
    // per activity is what the loop needs.
    const db::RowSet turmas = db::select(
        c, QStringLiteral("SELECT DISTINCT CodAtividadeEnsino FROM HISTORICOTURMA WHERE CodTurma "
                          "= 'B' ORDER BY CodAtividadeEnsino"));
    for (int t = 0; t < turmas.size(); ++t) {
        // The types are codes of TIPORECURSO, filled by insereListas: "1" a projector, "2" the
        // computer laboratory, "3" a board. A null fim marks a resource still in use, so the rows
        // show both an ended resource and open ones.
        const struct
        {
            const char* tipo;
            const char* inicio;
            const char* fim;
            int quantidade;
        } recursos[] = {{"1", "2025-03-02", nullptr, 1},
                        {"2", "2025-03-02", "2025-07-10", 20},
                        {"3", "2025-08-03", nullptr, 1}};
        // The end date is wrapped in a QVariant so that both branches of the choice have one type,
        // and a missing fim reaches the database as NULL and not as an invalid date.
        for (const auto& r : recursos)
            db::exec(c,
                     QStringLiteral("INSERT INTO RECURSOTURMA (DataInicio, TipoRecurso, "
                                    "CodTurma, NrSeqTurma, CodAtividadeEnsino, DataFim, "
                                    "QuantidadeTurma) VALUES (:I, :T, 'B', 1, :A, :F, :Q)"),
                     {{QStringLiteral("I"), QDate::fromString(u8(r.inicio), Qt::ISODate)},
                      {QStringLiteral("T"), u8(r.tipo)},
                      {QStringLiteral("A"), turmas.value(t, 0)},
                      {QStringLiteral("F"),
                       r.fim ? QVariant(QDate::fromString(u8(r.fim), Qt::ISODate)) : demo::nulo()},
                      {QStringLiteral("Q"), r.quantidade}});
    }

    // The first class B practises within an aggregating class Z of the
    // second activity, offered in the same periods with a laboratory slot
    // and two credentialed teachers.
    if (turmas.size() < 2)
        return;
    // The set is ordered by activity code, so the lowest code supplies the class that practises
    // and the second lowest the class that aggregates it.
    const qlonglong pratica = turmas.integer(0, QStringLiteral("CodAtividadeEnsino"));
    const qlonglong agregadora = turmas.integer(1, QStringLiteral("CodAtividadeEnsino"));
    // One parameter set serves the next four statements: :A is the aggregating activity and :B the
    // practising one. The first and the last of them name :A alone.
    const db::Params chave{{QStringLiteral("A"), agregadora}, {QStringLiteral("B"), pratica}};
    // Class Z takes its start period and number of weeks from class B of the same activity, so
    // that class must exist or nothing is inserted. 'S' marks it as aggregating, and '02' is the
    // code insereListas names "Turma agregada".
    db::exec(c,
             QStringLiteral("INSERT INTO TURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                            "PeriodoLetivoInicio, NrSemanas, IndicadorAgregacao, CodOcorrencia, "
                            "IndicadorCargaHorariaCompleta, IndicadorPeriodoEspecial) SELECT "
                            "CodAtividadeEnsino, 'Z', 1, PeriodoLetivoInicio, NrSemanas, 'S', "
                            "'02', 'N', 'N' FROM TURMA WHERE CodAtividadeEnsino = :A AND "
                            "CodTurma = 'B' AND NrSeqTurma = 1"),
             chave);
    // The practising class now points at class Z through the three Agregada columns. This follows
    // the insert of Z so that the key it names already exists.
    db::exec(c,
             QStringLiteral("UPDATE TURMA SET AgregadaCodAtividadeEnsino = :A, AgregadaCodTurma "
                            "= 'Z', AgregadaNrSeqTurma = 1 WHERE CodAtividadeEnsino = :B AND "
                            "CodTurma = 'B' AND NrSeqTurma = 1"),
             chave);
    // The periods come from the practising class, not from class B of the aggregating activity, so
    // both are offered together. Cancellation is not looked at and 'N' is written for Z, so Z is
    // also offered in a period where the practising class was cancelled.
    db::exec(c,
             QStringLiteral("INSERT INTO HISTORICOTURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                            "PeriodoLetivoValidade, NrVagasOferecidas, VagasSuplementares, "
                            "IndicadorCancelamento, IndicadorOferOutrosProgs, "
                            "IndicadorPeriodoEspecial, IndicadorFechamentoTurma, IndicadorEAD, "
                            "SubTitulo) SELECT :A, 'Z', 1, PeriodoLetivoValidade, 40, 0, 'N', "
                            "'N', 'N', 'N', 'N', 'Laboratório comum' FROM HISTORICOTURMA WHERE "
                            "CodAtividadeEnsino = :B AND CodTurma = 'B' AND NrSeqTurma = 1"),
             chave);
    // Reading back the offerings just inserted gives one slot per period of Z. Start, end and
    // validity are the same period, so no slot carries over to another one. Day '7' is Saturday in
    // DIASEMANA, and 800 to 1000 makes the 2 periods.
    db::exec(c,
             QStringLiteral("INSERT INTO HORARIOTURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                            "NrSlotTurma, PeriodoLetivoInicio, PeriodoLetivoFim, "
                            "PeriodoLetivoValidade, DiaSemana, HoraInicio, HoraFim, NrPeriodos, "
                            "SemanaInicial, SemanaFinal) SELECT :A, 'Z', 1, 1, "
                            "PeriodoLetivoValidade, PeriodoLetivoValidade, PeriodoLetivoValidade, "
                            "'7', 800, 1000, 2, 1, 15 FROM HISTORICOTURMA WHERE "
                            "CodAtividadeEnsino = :A AND CodTurma = 'Z'"),
             chave);
    // Two credentialed persons, each with the staff bond they have, if any.
    const db::RowSet docentes = db::select(
        c, QStringLiteral("SELECT DISTINCT C.CodPessoa FROM v_CREDENCIAMENTO C WHERE C.CodPessoa "
                          "IS NOT NULL ORDER BY C.CodPessoa LIMIT 2"));
    for (int d = 0; d < docentes.size(); ++d) {
        // The dates come from the type 1 event of the unit and period. As that is an inner join, a
        // period of Z without such an event gets no teacher row. MIN over no rows gives NULL, so a
        // person with no staff record is still inserted, with registration and bond left empty.
        db::exec(c,
                 QStringLiteral(
                     "INSERT INTO DOCENTETURMA (CodPessoa, NrSeqDocente, CodAtividadeEnsino, "
                     "CodTurma, NrSeqTurma, PeriodoLetivoValidade, DataInicio, DataFim, "
                     "CargaHorSemTeorica, CargaHorSemPratica, CodTipoAtividadeDocente, "
                     "IndicadorResponsavelConceitos, MatriculaServidor, NrVinculo) SELECT :P, 1, "
                     "H.CodAtividadeEnsino, 'Z', 1, H.PeriodoLetivoValidade, E.DataHoraInicio, "
                     "E.DataHoraFim, :Teo, :Pra, '3', :R, (SELECT MIN(S.MatriculaServidor) FROM "
                     "ADMINI.SERVIDOR S WHERE S.CodPessoa = :P), (SELECT MIN(F.NrVinculo) FROM "
                     "ADMINI.SERVIDOR S JOIN ADMINI.DADOFUNCIONAL F ON F.MatriculaServidor = "
                     "S.MatriculaServidor WHERE S.CodPessoa = :P) FROM HISTORICOTURMA H JOIN "
                     "ATIVIDADEENSINO AE ON AE.CodAtividadeEnsino = H.CodAtividadeEnsino JOIN "
                     "EVENTOACADEMICO E ON E.CodPeriodoLetivo = H.PeriodoLetivoValidade AND "
                     "E.CodOrgao = AE.CodOrgao AND E.CodTipoEvento = 1 WHERE "
                     "H.CodAtividadeEnsino = :A AND H.CodTurma = 'Z'"),
                 {{QStringLiteral("P"), docentes.value(d, 0)},
                  {QStringLiteral("A"), agregadora},
                  {QStringLiteral("Teo"), d == 0 ? 2 : 0},
                  {QStringLiteral("Pra"), 2},
                  {QStringLiteral("R"), u8(d == 0 ? "S" : "N")}});
    }
    // The first teacher alone is tied to the slot. Copying from DOCENTETURMA means a link arises
    // just for periods where the teacher row was really made, which is why this runs after the
    // loop. The literal 1 is the slot number given to class Z above.
    if (!docentes.isEmpty())
        db::exec(c,
                 QStringLiteral("INSERT INTO DOCENTEHORARIOTURMA (CodPessoa, CodAtividadeEnsino, "
                                "CodTurma, NrSeqTurma, PeriodoLetivoValidade, NrSeqDocente, "
                                "NrSlotTurma) SELECT CodPessoa, CodAtividadeEnsino, CodTurma, "
                                "NrSeqTurma, PeriodoLetivoValidade, NrSeqDocente, 1 FROM "
                                "DOCENTETURMA WHERE CodAtividadeEnsino = :A AND CodTurma = 'Z' "
                                "AND CodPessoa = :P"),
                 {{QStringLiteral("A"), agregadora}, {QStringLiteral("P"), docentes.value(0, 0)}});

    // The class calendar of the period after the newest offering, for its unit.
    const db::RowSet proximo = db::select(
        c, QStringLiteral("SELECT P.CodPeriodoLetivo, P.AnoPeriodo, P.OrdemPeriodo FROM "
                          "PERIODOLETIVO P WHERE P.SiglaPeriodo = 'S' AND P.CodPeriodoLetivo > "
                          "(SELECT MAX(PeriodoLetivoValidade) FROM HISTORICOTURMA WHERE "
                          "CodTurma = 'B') ORDER BY P.CodPeriodoLetivo LIMIT 1"));
    // With no later 'S' period registered there is nothing to copy offerings into, and no calendar
    // is made.
    if (proximo.isEmpty())
        return;
    // Column 3 of ofertas is CodOrgao, so the calendar is made for the unit of the first activity.
    // Column 0 of proximo is the period code.
    const db::Params evento{{QStringLiteral("P"), proximo.value(0, 0)},
                            {QStringLiteral("O"), ofertas.value(0, 3)}};
    // A type 1 event already present for this period and unit is kept as it stands, and a second
    // one is not added beside it.
    if (db::selectValue(c,
                        QStringLiteral("SELECT COUNT(*) FROM EVENTOACADEMICO WHERE "
                                       "CodPeriodoLetivo = :P AND CodOrgao = :O AND "
                                       "CodTipoEvento = 1"),
                        evento)
            .toInt() > 0)
        return;
    // Year and term are read from the period's own columns here, where insertDemoTurmaAbas works
    // them out from the digits of the code.
    const int ano = int(proximo.integer(0, QStringLiteral("AnoPeriodo")));
    const bool primeiro = proximo.integer(0, QStringLiteral("OrdemPeriodo")) == 1;
    // A copy keeps the period and unit already bound and adds the two dates, since the insert
    // needs all four and evento is const.
    db::Params p = evento;
    // For term 1 of 2026 this gives 2 March 2026 at 00:00, and the entry below gives 10 July 2026
    // at 23:59. The end is set to the last minute so that the closing day falls inside the range.
    p.insert(QStringLiteral("I"),
             QDateTime(QDate(ano, primeiro ? 3 : 8, primeiro ? 2 : 3), QTime(0, 0)));
    p.insert(QStringLiteral("F"),
             QDateTime(QDate(ano, primeiro ? 7 : 12, primeiro ? 10 : 11), QTime(23, 59)));
    db::exec(c,
             QStringLiteral("INSERT INTO EVENTOACADEMICO (CodPeriodoLetivo, CodOrgao, "
                            "CodTipoEvento, DataHoraInicio, DataHoraFim, "
                            "IndicadorEventoEfetivado) VALUES (:P, :O, 1, :I, :F, 'N')"),
             p);
}

} // namespace schema
