// Demonstration rows of the activity reports: special-period offerings of
// program 200 in the newest period it offers classes in, with their calendar
// (event 52), an observation and a slot, and the persons responsible for the
// program's activities.
#include "platform/db/sql.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

namespace schema {

using demo::u8;

// Finds the newest period in which the program offers classes of level 2, then adds up to two
// special-period classes, the calendar event of that period and the persons responsible. Each
// later part is skipped on its own when the data it needs is absent, and the rows already inserted
// stay.
void insertDemoRelAtividades(const QSqlDatabase& c)
{
    // Shared by the first and the last lookup; the statements between them need further parameters
    // and build their own maps.
    const db::Params orgao{{QStringLiteral("O"), kDemoLogoProgram}};
    const QVariant periodo = db::selectValue(
        c,
        QStringLiteral("SELECT MAX(H.PeriodoLetivoValidade) FROM HISTORICOTURMA H JOIN "
                       "ATIVIDADEENSINO AE ON AE.CodAtividadeEnsino = H.CodAtividadeEnsino "
                       "WHERE AE.CodOrgao = :O AND AE.CodNivelCurso = 2"),
        orgao);
    // MAX over no rows gives NULL, so a program without such classes gets no demonstration rows at
    // all.
    if (periodo.isNull())
        return;
    // Two of the period's activities also run a class in the special period.
    const db::RowSet atividades = db::select(
        c,
        QStringLiteral("SELECT DISTINCT H.CodAtividadeEnsino FROM HISTORICOTURMA H JOIN "
                       "ATIVIDADEENSINO AE ON AE.CodAtividadeEnsino = H.CodAtividadeEnsino "
                       "WHERE AE.CodOrgao = :O AND AE.CodNivelCurso = 2 AND "
                       "H.PeriodoLetivoValidade = :P AND NOT EXISTS (SELECT 1 FROM TURMA T "
                       "WHERE T.CodAtividadeEnsino = H.CodAtividadeEnsino AND T.CodTurma = 'E') "
                       "ORDER BY H.CodAtividadeEnsino LIMIT 2"),
        {{QStringLiteral("O"), kDemoLogoProgram}, {QStringLiteral("P"), periodo}});
    // Activities that already have a class 'E' were filtered out before the limit of two, so the
    // inserts below do not repeat that class for them. The loop may run twice, once or not at all,
    // and its index also selects the observation and the weekday.
    for (int i = 0; i < atividades.size(); ++i) {
        // The activity and the period are the varying part of the key; class 'E' and sequence 1
        // are literals in all three inserts and must agree.
        const db::Params chave{{QStringLiteral("A"), atividades.value(i, 0)},
                               {QStringLiteral("P"), periodo}};
        // The class itself comes first, since the offering and the slot below refer to it by
        // activity, class code and sequence.
        db::exec(c,
                 QStringLiteral("INSERT INTO TURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                                "PeriodoLetivoInicio, NrSemanas, IndicadorAgregacao, "
                                "CodOcorrencia, IndicadorCargaHorariaCompleta, "
                                "IndicadorPeriodoEspecial) VALUES (:A, 'E', 1, :P, 7, 'N', "
                                "'06', 'N', 'S')"),
                 chave);
        // Works on a copy because chave is constant and is used again for the slot, whose
        // statement has no :Obs.
        db::Params oferta = chave;
        oferta.insert(QStringLiteral("Obs"),
                      u8(i == 0 ? "Turma intensiva de verão." : "Aulas concentradas em janeiro."));
        db::exec(c,
                 QStringLiteral("INSERT INTO HISTORICOTURMA (CodAtividadeEnsino, CodTurma, "
                                "NrSeqTurma, PeriodoLetivoValidade, NrVagasOferecidas, "
                                "VagasSuplementares, IndicadorCancelamento, "
                                "IndicadorOferOutrosProgs, IndicadorPeriodoEspecial, "
                                "IndicadorFechamentoTurma, IndicadorEAD, Observacao) VALUES (:A, "
                                "'E', 1, :P, 15, 0, 'N', 'N', 'S', 'N', 'N', :Obs)"),
                 oferta);
        // The period fills both the start and the validity column. Weeks 1 to 7 cover the whole
        // class, which was created above with NrSemanas 7, and the four periods fill 8:00 to
        // 12:00, written as 800 and 1200.
        db::exec(c,
                 QStringLiteral("INSERT INTO HORARIOTURMA (CodAtividadeEnsino, CodTurma, "
                                "NrSeqTurma, NrSlotTurma, PeriodoLetivoInicio, "
                                "PeriodoLetivoValidade, DiaSemana, HoraInicio, HoraFim, "
                                "NrPeriodos, SemanaInicial, SemanaFinal) VALUES (:A, 'E', 1, 1, "
                                ":P, :P, :D, 800, 1200, 4, 1, 7)"),
                 [&] {
                     // Extends a copy of the key in place, so the weekday does not leak into
                     // chave.
                     db::Params h = chave;
                     // The first class gets weekday 2 and the second weekday 3, as text, so the
                     // two slots fall on different days.
                     h.insert(QStringLiteral("D"), QString::number(2 + i));
                     return h;
                 }());
    }
    // Only the year is needed, to place the dates of the event in the right calendar year.
    const db::RowSet p = db::select(
        c, QStringLiteral("SELECT AnoPeriodo FROM PERIODOLETIVO WHERE CodPeriodoLetivo = :P"),
        {{QStringLiteral("P"), periodo}});
    const db::Params evento{{QStringLiteral("P"), periodo},
                            {QStringLiteral("O"), kDemoLogoProgram}};
    // The emptiness test comes first, so the event lookup and the year read below happen only when
    // the period is registered. An event 52 that this unit already has for the period is kept and
    // no second one is added.
    if (!p.isEmpty() &&
        db::selectValue(c,
                        QStringLiteral("SELECT COUNT(*) FROM EVENTOACADEMICO WHERE "
                                       "CodPeriodoLetivo = :P AND CodOrgao = :O AND "
                                       "CodTipoEvento = 52"),
                        evento)
                .toInt() == 0) {
        // For a period whose AnoPeriodo is 2026 the event runs from 8 January 2026 at 8:00 to 24
        // February 2026 at 18:00, close to the seven weeks of the classes.
        const int ano = int(p.integer(0, QStringLiteral("AnoPeriodo")));
        db::Params e = evento;
        e.insert(QStringLiteral("I"), QDateTime(QDate(ano, 1, 8), QTime(8, 0)));
        e.insert(QStringLiteral("F"), QDateTime(QDate(ano, 2, 24), QTime(18, 0)));
        db::exec(c,
                 QStringLiteral("INSERT INTO EVENTOACADEMICO (CodPeriodoLetivo, CodOrgao, "
                                "CodTipoEvento, DataHoraInicio, DataHoraFim, "
                                "IndicadorEventoEfetivado) VALUES (:P, :O, 52, :I, :F, 'N')"),
                 e);
    }
    // A credentialed teacher answers for the program's activities.
    const QVariant docente = db::selectValue(
        c, QStringLiteral("SELECT MIN(C.CodPessoa) FROM v_CREDENCIAMENTO C WHERE C.CodOrgao = :O"),
        orgao);
    // Without a credentialed person in the program nobody can be named, so both updates are
    // skipped while the classes and the event remain.
    if (docente.isNull())
        return;
    const db::Params responsavel{{QStringLiteral("O"), kDemoLogoProgram},
                                 {QStringLiteral("R"), docente}};
    // Only rows without a responsible person are filled, so names set by other demonstration data
    // survive, and running the update again changes nothing more.
    db::exec(c,
             QStringLiteral("UPDATE DISCIPLINATEMPORAL SET CodPessoaResponsavel = :R WHERE "
                            "CodPessoaResponsavel IS NULL AND CodAtividadeEnsino IN (SELECT "
                            "CodAtividadeEnsino FROM ATIVIDADEENSINO WHERE CodOrgao = :O)"),
             responsavel);
    // The same rule applies to the activities themselves, here limited to those of type 'S'.
    db::exec(c,
             QStringLiteral("UPDATE ATIVIDADEENSINO SET CodPessoa = :R WHERE CodPessoa IS NULL "
                            "AND CodTipoAtivEnsino = 'S' AND CodOrgao = :O"),
             responsavel);
}

} // namespace schema
