// Demonstration rows of an offering's pages: a class C whose open-ended
// slots of its first period are inherited by its later offerings, the
// teachers of the class B offerings (a servant and a collaborator, both
// credentialed through the activity's unit) and an external speaker.
#include "platform/db/sql.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

namespace schema {

using demo::dt;
using demo::nulo;
using demo::u8;

namespace {

// A credentialing of the person through the unit, approved and open-ended.
void credenciaNaUnidade(const QSqlDatabase& c, int codigo, qlonglong pessoa,
                        const QVariant& colaborador, qlonglong orgao, const QDate& inicio)
{
    // The request row is written before its history row, which carries the same
    // CodSolCredenciamento. The number comes from the caller, so two calls must pass different
    // ones. For a servant colaborador is null; for a collaborator it is the NrSeq that goes with
    // pessoa.
    db::exec(c,
             QStringLiteral("INSERT INTO SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento, "
                            "CodPessoa, NrSeqColaborador, CodOrgao, CodTipoVinculoCredenciado, "
                            "EscopoCredenciamento, DataUltimaAtu, UsuarioUltimaAtu) VALUES (:S, "
                            ":P, :C, :O, 1, 1, :D, :U)"),
             {{QStringLiteral("S"), codigo},
              {QStringLiteral("P"), pessoa},
              {QStringLiteral("C"), colaborador},
              {QStringLiteral("O"), orgao},
              {QStringLiteral("D"), dt(inicio)},
              {QStringLiteral("U"), kDemoAdminCode}});
    // One bound value, :D, fills the request date, the start and the update stamp, so the
    // credentialing runs from the day it was asked for. DataFim is NULL, which leaves it without
    // an end.
    db::exec(c,
             QStringLiteral("INSERT INTO HISTORICOSOLCREDENCIAMENTO (CodSolCredenciamento, "
                            "DataSolicitacao, SitCredenciamento, DataInicio, DataFim, "
                            "DataUltimaAtu, UsuarioUltimaAtu) VALUES (:S, :D, 2, :D, NULL, :D, "
                            ":U)"),
             {{QStringLiteral("S"), codigo},
              {QStringLiteral("D"), dt(inicio)},
              {QStringLiteral("U"), kDemoAdminCode}});
}

} // namespace

// Run this after insertDemoTurmas, whose class B offerings are the input here: with none of them
// it returns before writing anything. The inserts use fixed keys such as class 'C', sequence 1, so
// a second run over the same data would try to add the same class again.
void insertDemoTurmaAbas(const QSqlDatabase& c)
{
    // The order matters to the code below. Row 0 is the oldest uncancelled offering of the lowest
    // activity code, and the rows of one activity stand together by rising period. The class C
    // start, its first period and the speaker's offering are all taken from that order. A
    // cancelled class B offering is filtered out, so it leads to no class C offering and no
    // teachers.
    const db::RowSet ofertas = db::select(
        c, QStringLiteral("SELECT H.CodAtividadeEnsino, H.PeriodoLetivoValidade, AE.CodOrgao, "
                          "T.PeriodoLetivoInicio, T.NrSemanas FROM HISTORICOTURMA H "
                          "JOIN ATIVIDADEENSINO AE ON AE.CodAtividadeEnsino = "
                          "H.CodAtividadeEnsino JOIN TURMA T ON T.CodAtividadeEnsino = "
                          "H.CodAtividadeEnsino AND T.CodTurma = H.CodTurma AND T.NrSeqTurma = "
                          "H.NrSeqTurma WHERE H.CodTurma = 'B' AND H.IndicadorCancelamento = 'N' "
                          "ORDER BY H.CodAtividadeEnsino, H.PeriodoLetivoValidade"));
    if (ofertas.isEmpty())
        return;
    const qlonglong atividade = ofertas.integer(0, QStringLiteral("CodAtividadeEnsino"));
    // Both credentialings below go through this unit, the one of the activity that also gets class
    // C.
    const qlonglong orgao = ofertas.integer(0, QStringLiteral("CodOrgao"));

    // Class C of the first activity: two slots of its first offering, open
    // ended, are the timetable of the two offerings after it.
    db::exec(c,
             QStringLiteral("INSERT INTO TURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                            "PeriodoLetivoInicio, NrSemanas, IndicadorAgregacao, CodOcorrencia, "
                            "IndicadorCargaHorariaCompleta, IndicadorPeriodoEspecial) VALUES "
                            "(:A, 'C', 1, :I, :S, 'N', '06', 'N', 'N')"),
             {{QStringLiteral("A"), atividade},
              {QStringLiteral("I"), ofertas.value(0, QStringLiteral("PeriodoLetivoInicio"))},
              {QStringLiteral("S"), ofertas.value(0, QStringLiteral("NrSemanas"))}});
    // Zero stands for no period seen yet. Rows come by rising period, so the first match sets this
    // to the activity's oldest period and later ones leave it alone. Row 0 belongs to the
    // activity, so a value is there when the slots are inserted after the loop.
    qlonglong primeiro = 0;
    for (int i = 0; i < ofertas.size(); ++i) {
        if (ofertas.integer(i, QStringLiteral("CodAtividadeEnsino")) != atividade)
            continue;
        const qlonglong periodo = ofertas.integer(i, QStringLiteral("PeriodoLetivoValidade"));
        if (!primeiro)
            primeiro = periodo;
        // These rows name the class by the same three key columns as the TURMA row just inserted,
        // which is why that one comes first. The periods are copied from class B, so both classes
        // run side by side.
        db::exec(c,
                 QStringLiteral("INSERT INTO HISTORICOTURMA (CodAtividadeEnsino, CodTurma, "
                                "NrSeqTurma, PeriodoLetivoValidade, NrVagasOferecidas, "
                                "VagasSuplementares, IndicadorCancelamento, "
                                "IndicadorOferOutrosProgs, IndicadorPeriodoEspecial, "
                                "IndicadorFechamentoTurma, IndicadorEAD, SubTitulo) VALUES (:A, "
                                "'C', 1, :P, 25, 0, 'N', 'N', 'N', 'N', 'N', :S)"),
                 {{QStringLiteral("A"), atividade},
                  {QStringLiteral("P"), periodo},
                  {QStringLiteral("S"), u8("Turma da manhã")}});
    }
    // Hours are whole numbers read as hour and minute, and a period counts as one hour: 830 with 2
    // periods ends at 830 + 2 * 100 = 1030, and 1030 ends at 1230. The day codes are those
    // insereListas writes, "2" for Monday and "4" for Wednesday.
    const struct
    {
        int slot;
        const char* dia;
        int inicio, periodos;
    } herdados[] = {{1, "2", 830, 2}, {2, "4", 1030, 2}};
    // The slots are written for the first period alone, with that period as start and validity and
    // NULL as end. Code that shows a later offering has to look back to them, as no row carries
    // the later period. Slots made by insereHorario differ: they end in the period they start in.
    for (const auto& h : herdados)
        db::exec(c,
                 QStringLiteral("INSERT INTO HORARIOTURMA (CodAtividadeEnsino, CodTurma, "
                                "NrSeqTurma, NrSlotTurma, PeriodoLetivoInicio, PeriodoLetivoFim, "
                                "PeriodoLetivoValidade, DiaSemana, HoraInicio, HoraFim, "
                                "NrPeriodos, SemanaInicial, SemanaFinal) VALUES (:A, 'C', 1, :N, "
                                ":P, NULL, :P, :D, :HI, :HF, :NP, 1, 15)"),
                 {{QStringLiteral("A"), atividade},
                  {QStringLiteral("N"), h.slot},
                  {QStringLiteral("P"), primeiro},
                  {QStringLiteral("D"), u8(h.dia)},
                  {QStringLiteral("HI"), h.inicio},
                  {QStringLiteral("HF"), h.inicio + h.periodos * 100},
                  {QStringLiteral("NP"), h.periodos}});

    // A servant and a collaborator credentialed through the activity's unit.
    const db::RowSet servidor = db::select(
        c,
        QStringLiteral("SELECT S.CodPessoa, DF.MatriculaServidor, DF.NrVinculo FROM "
                       "ADMINI.SERVIDOR S JOIN ADMINI.DADOFUNCIONAL DF ON "
                       "DF.MatriculaServidor = S.MatriculaServidor WHERE DF.CodCategoria IN "
                       "(15, 16, 17, 18) AND DF.DataDesligamento IS NULL AND "
                       "DF.DataAposentadoria IS NULL AND S.CodPessoa <> :Admin "
                       "ORDER BY S.CodPessoa LIMIT 1"),
        {{QStringLiteral("Admin"), kDemoAdminCode}});
    // The ordering makes the pick repeatable on the same data. With no current collaborator the
    // set is empty and the size test below skips that teacher.
    const db::RowSet colaborador = db::select(
        c, QStringLiteral("SELECT CodPessoa, NrSeq FROM COLABORADOR WHERE DataFim IS NULL "
                          "ORDER BY CodPessoa, NrSeq LIMIT 1"));
    // The highest code is read once, before either insert, and the two requests take fixed offsets
    // from it. With a maximum of 40 they are 41 and 42, and 41 stays unused if no servant is
    // found. An empty table gives 0, so numbering starts at 1.
    const int proximo = int(db::selectValue(c, QStringLiteral("SELECT COALESCE(MAX("
                                                              "CodSolCredenciamento), 0) FROM "
                                                              "SOLICITACAOCREDENCIAMENTO"))
                                .toLongLong());
    // This lies before the 2025 and 2026 periods in which insertDemoTurmas offers class B, so the
    // credentialings have already begun when those offerings start.
    const QDate desde(2020, 3, 1);
    // One shape for two kinds of teacher: a servant fills matricula and vinculo and leaves
    // colaborador null, a collaborator does the reverse. Since a QVariant can hold null, a single
    // insert serves both.
    struct Docente
    {
        QVariant pessoa, matricula, vinculo, colaborador;
    };
    // Position in this list decides the role: index 0 gets the larger load and answers for the
    // grades. The servant is appended first; if there is none, the collaborator moves up to index
    // 0 and takes that role.
    QList<Docente> docentes;
    if (servidor.size()) {
        credenciaNaUnidade(c, proximo + 1, servidor.value(0, 0).toLongLong(), nulo(), orgao, desde);
        // The columns are read by position, so this depends on the SELECT list staying person,
        // registration, bond.
        docentes.append({servidor.value(0, 0), servidor.value(0, 1), servidor.value(0, 2), nulo()});
    }
    if (colaborador.size()) {
        credenciaNaUnidade(c, proximo + 2, colaborador.value(0, 0).toLongLong(),
                           colaborador.value(0, 1), orgao, desde);
        docentes.append({colaborador.value(0, 0), nulo(), nulo(), colaborador.value(0, 1)});
    }
    // MIN over an empty table still returns one row, holding NULL. A missing external person
    // therefore shows up as a null value, which is tested before the speaker is inserted.
    const QVariant externo =
        db::selectValue(c, QStringLiteral("SELECT MIN(CodPessoaExterna) FROM PESSOAEXTERNAENSINO"));
    for (int i = 0; i < ofertas.size(); ++i) {
        const QVariant a = ofertas.value(i, QStringLiteral("CodAtividadeEnsino"));
        const QVariant periodo = ofertas.value(i, QStringLiteral("PeriodoLetivoValidade"));
        // The period code holds the year, two digits for the term and one last digit. For 2025010,
        // dividing by 1000 gives 2025, and 2025010 / 10 % 100 gives 1, the first semester. A code
        // with 02 in that place gives 2.
        const int ano = int(periodo.toLongLong() / 1000);
        const bool primeiroSemestre = periodo.toLongLong() / 10 % 100 == 1;
        // The first semester runs from 2 March to 10 July, and any other term from 3 August to 11
        // December. insertDemoTurmaPlano builds its calendar from the same days, so a change here
        // belongs there too.
        const QDate inicio(ano, primeiroSemestre ? 3 : 8, primeiroSemestre ? 2 : 3);
        const QDate fim(ano, primeiroSemestre ? 7 : 12, primeiroSemestre ? 10 : 11);
        // The hours agree with the activity type from insereListas: the first teacher has 30 and
        // 15 with type "3", theory and practice, while the next has 15 and 0 with type "1",
        // theory. Just one teacher per offering is marked as responsible for grades.
        for (int d = 0; d < docentes.size(); ++d)
            db::exec(c,
                     QStringLiteral("INSERT INTO DOCENTETURMA (CodPessoa, NrSeqDocente, "
                                    "CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                                    "PeriodoLetivoValidade, DataInicio, DataFim, "
                                    "CargaHorSemTeorica, CargaHorSemPratica, "
                                    "CodTipoAtividadeDocente, IndicadorResponsavelConceitos, "
                                    "MatriculaServidor, NrVinculo, NrSeqColaborador) VALUES (:P, "
                                    "1, :A, 'B', 1, :Per, :I, :F, :T, :Pr, :Tipo, :R, :M, :V, "
                                    ":C)"),
                     {{QStringLiteral("P"), docentes[d].pessoa},
                      {QStringLiteral("A"), a},
                      {QStringLiteral("Per"), periodo},
                      {QStringLiteral("I"), dt(inicio)},
                      {QStringLiteral("F"), dt(fim)},
                      {QStringLiteral("T"), d == 0 ? 30.0 : 15.0},
                      {QStringLiteral("Pr"), d == 0 ? 15.0 : 0.0},
                      {QStringLiteral("Tipo"), u8(d == 0 ? "3" : "1")},
                      {QStringLiteral("R"), u8(d == 0 ? "S" : "N")},
                      {QStringLiteral("M"), docentes[d].matricula},
                      {QStringLiteral("V"), docentes[d].vinculo},
                      {QStringLiteral("C"), docentes[d].colaborador}});
        if (i == 0 && !externo.isNull())
            db::exec(c,
                     QStringLiteral("INSERT INTO PALESTRANTETURMA (CodAtividadeEnsino, CodTurma, "
                                    "NrSeqTurma, PeriodoLetivoValidade, NrSeqPalestrante, "
                                    "CodPalestranteExterno, DataInicio, DataFim) VALUES (:A, "
                                    "'B', 1, :Per, 1, :E, :I, :I)"),
                     {{QStringLiteral("A"), a},
                      {QStringLiteral("Per"), periodo},
                      {QStringLiteral("E"), externo},
                      {QStringLiteral("I"), dt(inicio.addDays(14))}});
    }
}

} // namespace schema
