// Demonstration histories: class offerings of the last periods with the
// students' enrolments and their course-history rows, academic activities,
// external credits, and a test of the proficiency office passed before an
// ingress.
#include "platform/db/sql.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

namespace schema {

using demo::nulo;
using demo::u8;

namespace {

// The situations the class history treats, added where missing.
void insereSituacoesHistorico(const QSqlDatabase& c)
{
    // Codes 2, 3 and 6 are the ones the enrolments below are given, so they must keep their
    // meaning here.
    const struct
    {
        int codigo;
        const char* nome;
        // Goes into IndicadorOcupaVaga: S for situations such as Matriculado (6), N for those such
        // as Cancelamento (4) and Trancamento (8).
        const char* ocupa;
    } situacoes[] = {{1, "Sem conceito", "S"}, {2, "Aprovado", "S"},    {3, "Reprovado", "S"},
                     {4, "Cancelamento", "N"}, {5, "Dispensa", "N"},    {6, "Matriculado", "S"},
                     {7, "Em andamento", "S"}, {8, "Trancamento", "N"}, {9, "Desistência", "N"},
                     {10, "Incompleto", "S"}};
    for (const auto& s : situacoes) {
        const db::Params p{{QStringLiteral("C"), s.codigo}};
        // An existing code is never inserted again. Only its missing indicator is filled in.
        if (db::selectValue(c,
                            QStringLiteral("SELECT COUNT(*) FROM TIPORELACAO WHERE "
                                           "TipoRelacao = :C"),
                            p)
                .toInt() > 0) {
            // The IS NULL condition protects an indicator that is already set, and the name of an
            // existing situation is not touched at all.
            db::exec(c,
                     QStringLiteral("UPDATE TIPORELACAO SET IndicadorOcupaVaga = :V WHERE "
                                    "TipoRelacao = :C AND IndicadorOcupaVaga IS NULL"),
                     {{QStringLiteral("C"), s.codigo}, {QStringLiteral("V"), u8(s.ocupa)}});
            continue;
        }
        db::exec(c,
                 QStringLiteral("INSERT INTO TIPORELACAO (TipoRelacao, DenominacaoTipoRelacao, "
                                "IndicadorOcupaVaga) VALUES (:C, :N, :V)"),
                 {{QStringLiteral("C"), s.codigo},
                  {QStringLiteral("N"), u8(s.nome)},
                  {QStringLiteral("V"), u8(s.ocupa)}});
    }
}

// Numbers run per person across all links: someone with rows 1 to 3 on one link gets 4 on another.
// A person without history starts at 1.
qlonglong proximoHistorico(const QSqlDatabase& c, qlonglong pessoa)
{
    return db::selectValue(c,
                           QStringLiteral("SELECT COALESCE(MAX(NrSeqHistoricoCurso), 0) + 1 FROM "
                                          "HISTORICOCURSOALUNOPG WHERE CodPessoa = :P"),
                           {{QStringLiteral("P"), pessoa}})
        .toLongLong();
}

// The caller supplies P, N, U and D, and may add Per, A, T and X. The parameters are taken by
// value, so the keys filled in here do not show up in the caller's set.
void insereHistorico(const QSqlDatabase& c, db::Params p)
{
    // The number is read again for each row, so successive calls for the same person give 1, 2, 3
    // and so on.
    p.insert(QStringLiteral("H"), proximoHistorico(c, p.value(QStringLiteral("P")).toLongLong()));
    // The presence of T tells a class row from an external credit. It has to be read before the
    // loop below, which adds T where it is missing and would make this true for every row.
    const bool turma = p.contains(QStringLiteral("T"));
    // Class rows point to sequence 1, the only one the classes here are created with. Other rows
    // get null.
    p.insert(QStringLiteral("S"), turma ? QVariant(1) : nulo());
    // Every placeholder of the INSERT needs a value, so the absent ones are bound as null. The
    // test on the first letter works because T alone begins with it: the class code gets a null of
    // string type, the others the general one.
    for (const char* opcional : {"Per", "A", "T", "X"})
        if (!p.contains(QString::fromLatin1(opcional)))
            p.insert(QString::fromLatin1(opcional),
                     opcional[0] == 'T' ? QVariant(QMetaType::fromType<QString>()) : nulo());
    // N is used twice, so the link is also recorded as its own origin.
    db::exec(c,
             QStringLiteral("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                            "NrSeqHistoricoCurso, PeriodoLetivoValidade, CodAtividadeEnsino, "
                            "CodTurma, NrSeqTurma, CodAtividadeExtra, UsuarioUltimaAtu, "
                            "DataUltimaAtu, TipoInclusao, IndicadorFechado, "
                            "NrSeqAlunoCursoPGOrigem) VALUES (:P, :N, :H, :Per, :A, :T, :S, :X, "
                            ":U, :D, 'A', 'N', :N)"),
             p);
}

} // namespace

// The order of the steps matters: situations before the enrolments that use their codes, activity
// types before the external credits, and each class before its enrolments and history rows. The
// proficiency test comes last and depends on none of these.
void insertDemoHistorico(const QSqlDatabase& c)
{
    insereSituacoesHistorico(c);
    // Type 1 is the one the external credits below refer to.
    db::exec(c, QStringLiteral("INSERT INTO TIPOATIVIDADEEXTRA (CodTipoAtividadeExtra, "
                               "TipoAtividadeExtra) VALUES (1, 'Disciplina em outra "
                               "instituição'), (2, 'Curso de extensão'), (3, 'Estágio no "
                               "exterior')"));
    // A fixed moment instead of the current time, so the update stamps are the same whenever the
    // data is built.
    const QDateTime carimbo(QDate(2026, 3, 2), QTime(9, 30));
    // The ascending order is relied on below: index 0 is the oldest period and the last index is
    // taken as the current one.
    const db::RowSet periodos = db::select(
        c, QStringLiteral("SELECT CodPeriodoLetivo FROM PERIODOLETIVO WHERE SiglaPeriodo = 'S' "
                          "AND AnoPeriodo BETWEEN 2025 AND 2026 ORDER BY CodPeriodoLetivo"));
    // The first twelve stricto-sensu students' newest links, with their
    // course's unit.
    const db::RowSet vinculos = db::select(
        c,
        QStringLiteral("SELECT AC.CodPessoa, AC.NrSeqAlunoCursoPG, AC.CodCurso, AC.DataIngresso, "
                       "C.CodOrgao FROM ALUNOCURSOPG AC JOIN CURSOPG C ON C.CodCurso = "
                       "AC.CodCurso JOIN NIVELCURSOPG N ON N.CodNivelCursoPG = C.CodNivelCursoPG "
                       "WHERE N.AmbitoNivelCursoPG = 'S' AND AC.NrSeqAlunoCursoPG = (SELECT "
                       "MAX(X.NrSeqAlunoCursoPG) FROM ALUNOCURSOPG X WHERE X.CodPessoa = "
                       "AC.CodPessoa) AND C.CodOrgao <> 1 ORDER BY AC.CodPessoa LIMIT 12"));
    // The grades are handed out in rotation. A stands twice, so it comes up more often, and FF is
    // the failing one.
    const char* conceitos[] = {"A", "B", "C", "A", "FF"};
    for (int v = 0; v < vinculos.size(); ++v) {
        const qlonglong pessoa = vinculos.integer(v, QStringLiteral("CodPessoa"));
        const qlonglong nr = vinculos.integer(v, QStringLiteral("NrSeqAlunoCursoPG"));
        // Activities of the link's unit first.
        const db::RowSet atividades = db::select(
            c,
            QStringLiteral("SELECT CodAtividadeEnsino, CASE WHEN CodOrgao = :O THEN 0 ELSE 1 END "
                           "AS Outra FROM ATIVIDADEENSINO WHERE CodNivelCurso = 2 AND "
                           "PeriodoLetivoFim IS NULL ORDER BY Outra, CodAtividadeEnsino LIMIT 3"),
            {{QStringLiteral("O"), vinculos.value(v, QStringLiteral("CodOrgao"))}});
        // One pass per period and activity, creating the class if needed, then the enrolment, then
        // the history row.
        for (int p = 0; p < periodos.size(); ++p) {
            for (int a = 0; a < atividades.size(); ++a) {
                // Drops one of three activities in each period, a different one each time: period
                // 0 leaves out activity 2, period 1 leaves out activity 1 and period 2 leaves out
                // activity 0.
                if ((a + p) % 3 == 2)
                    continue; // not every activity every period
                const qlonglong periodo = periodos.integer(p, QStringLiteral("CodPeriodoLetivo"));
                const db::Params turma{{QStringLiteral("A"),
                                        atividades.value(a, QStringLiteral("CodAtividadeEnsino"))},
                                       {QStringLiteral("Per"), periodo}};
                // Students of the same unit are given the same activities, so the class may have
                // been created for an earlier student. Only the first one to need it inserts it,
                // and the others join it.
                if (db::selectValue(c,
                                    QStringLiteral("SELECT COUNT(*) FROM HISTORICOTURMA WHERE "
                                                   "CodAtividadeEnsino = :A AND CodTurma = 'A' "
                                                   "AND NrSeqTurma = 1 AND PeriodoLetivoValidade "
                                                   "= :Per"),
                                    turma)
                        .toInt() == 0)
                    db::exec(c,
                             QStringLiteral("INSERT INTO HISTORICOTURMA (CodAtividadeEnsino, "
                                            "CodTurma, NrSeqTurma, PeriodoLetivoValidade, "
                                            "NrVagasOferecidas, IndicadorCancelamento, "
                                            "IndicadorFechamentoTurma, SubTitulo) VALUES (:A, "
                                            "'A', 1, :Per, 30, 'N', 'N', :Sub)"),
                             {{QStringLiteral("A"), turma.value(QStringLiteral("A"))},
                              {QStringLiteral("Per"), periodo},
                              {QStringLiteral("Sub"),
                               p == 0 ? QVariant(u8("Turma de verão"))
                                      : QVariant(QMetaType::fromType<QString>())}});
                // The current period's enrolments have no grade yet.
                const bool corrente = p == periodos.size() - 1;
                // The sum shifts the grade from one student, activity and period to the next.
                // Student 0, activity 0, period 0 gives index 0, an A; student 3, activity 1,
                // period 0 gives index 4, an FF. With a single period that one is current, and no
                // grade is given.
                const char* conceito = corrente ? nullptr : conceitos[(v + a + p) % 5];
                // Current enrolments are 6, FF becomes 3 and any other grade 2. The current case
                // is tested first, so the null grade pointer is never compared with FF.
                const int relacao = corrente ? 6 : (QLatin1String(conceito) == "FF" ? 3 : 2);
                // Starts from the class key, so the enrolment carries the same activity and period
                // as the class checked above.
                db::Params m = turma;
                m.insert(QStringLiteral("P"), pessoa);
                m.insert(QStringLiteral("N"), nr);
                m.insert(QStringLiteral("R"), relacao);
                m.insert(QStringLiteral("C"), conceito ? QVariant(u8(conceito)) : nulo());
                // Attendance stays between 90 and 99: student 9 with activity 0 gets 99, and
                // student 11 with activity 0 wraps round to 91.
                m.insert(QStringLiteral("F"), corrente ? nulo() : QVariant(90 + (v + a) % 10));
                // Class A and sequence 1 are literals that match the class inserted above, so they
                // must change together with it.
                db::exec(c,
                         QStringLiteral("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, "
                                        "NrSeqAlunoCursoPG, CodAtividadeEnsino, "
                                        "PeriodoLetivoValidade, CodTurma, NrSeqTurma, "
                                        "TipoRelacao, Conceito, Frequencia, CodTipoVaga) VALUES "
                                        "(:P, :N, :A, :Per, 'A', 1, :R, :C, :F, 10)"),
                         m);
                // Built from the class key and not from the enrolment's set, because the history
                // row has no columns for situation, grade or attendance.
                db::Params h = turma;
                h.insert(QStringLiteral("P"), pessoa);
                h.insert(QStringLiteral("N"), nr);
                // Supplying T is what makes insereHistorico() treat this as a class row and set
                // its sequence to 1.
                h.insert(QStringLiteral("T"), QStringLiteral("A"));
                h.insert(QStringLiteral("U"), kDemoAdminCode);
                h.insert(QStringLiteral("D"), carimbo);
                insereHistorico(c, h);
            }
        }
        // Only the first four links get an academic activity. It stands outside the period loop,
        // so each of them gets just one, with the fixed number 1.
        if (v < 4) {
            // Starts six months after the ingress and lasts four: an ingress on 2024-03-01 gives
            // 2024-09-01 to 2025-01-01.
            const QDate inicio = vinculos.date(v, QStringLiteral("DataIngresso")).addMonths(6);
            db::exec(
                c,
                QStringLiteral("INSERT INTO HISTORIATIVIDACADEMICA (CodPessoa, "
                               "NrSeqAlunoCursoPG, NrSeqHistAtivAcademica, CodCurso, "
                               "DataIngresso, DataInicio, DataFim, Sequencia, NomeAtividade, "
                               "PeriodoLetivoValidade, Conceito, TipoRelacao, CodOrgao, "
                               "Observacao, UsuarioUltimaAtu, DataUltimaAtu) VALUES (:P, :N, "
                               "1, :C, :I, :D, :F, 1, :Nome, :Per, 'A', 2, :O, :Obs, :U, "
                               ":T)"),
                {{QStringLiteral("P"), pessoa},
                 {QStringLiteral("N"), nr},
                 {QStringLiteral("C"), vinculos.value(v, QStringLiteral("CodCurso"))},
                 {QStringLiteral("I"), vinculos.date(v, QStringLiteral("DataIngresso"))},
                 {QStringLiteral("D"), inicio},
                 {QStringLiteral("F"), inicio.addMonths(4)},
                 {QStringLiteral("Nome"),
                  u8(v % 2 ? "Monitoria de graduação" : "Estudo dirigido em arquivo")},
                 {QStringLiteral("Per"), periodos.integer(0, QStringLiteral("CodPeriodoLetivo"))},
                 {QStringLiteral("O"), vinculos.value(v, QStringLiteral("CodOrgao"))},
                 {QStringLiteral("Obs"), u8("Acompanhada pelo orientador.")},
                 {QStringLiteral("U"), kDemoAdminCode},
                 {QStringLiteral("T"), carimbo}});
        }
        // The first three links get an external credit besides their academic activity.
        if (v < 3) {
            // Written before the history row, which refers to it as number 1 of this person.
            db::exec(
                c,
                QStringLiteral("INSERT INTO HISTORICOATIVIDADEEXTRA (CodPessoa, "
                               "CodAtividadeExtra, CodCurso, NomeAtividadeExtra, NomeDocente, "
                               "NomeInstituicao, Conceito, NrCreditos, CargaHoraria, "
                               "IndicadorHistorico, IndicadorConceito, IndicadorCredito, "
                               "DataInicio, DataFim, PeriodoLetivoValidade, "
                               "CodTipoAtividadeExtra, UsuarioUltimaAtu, DataUltimaAtu) "
                               "VALUES (:P, 1, :C, :Nome, :Doc, :Inst, 'B', 2, 30, 'S', 'S', "
                               "'S', :D, :F, :Per, 1, :U, :T)"),
                {{QStringLiteral("P"), pessoa},
                 {QStringLiteral("C"), vinculos.value(v, QStringLiteral("CodCurso"))},
                 {QStringLiteral("Nome"), u8("Tópicos de Acústica")},
                 {QStringLiteral("Doc"), u8("Helena Ravasco")},
                 {QStringLiteral("Inst"), u8("Universidade do Vale")},
                 {QStringLiteral("D"), QDate(2025, 3, 3)},
                 {QStringLiteral("F"), QDate(2025, 7, 4)},
                 {QStringLiteral("Per"), periodos.integer(0, QStringLiteral("CodPeriodoLetivo"))},
                 {QStringLiteral("U"), kDemoAdminCode},
                 {QStringLiteral("T"), carimbo}});
            // No T, A or Per is given, so class, activity and period stay null, and X alone ties
            // the history row to the external credit.
            insereHistorico(c, {{QStringLiteral("P"), pessoa},
                                {QStringLiteral("N"), nr},
                                {QStringLiteral("X"), 1},
                                {QStringLiteral("U"), kDemoAdminCode},
                                {QStringLiteral("D"), carimbo}});
        }
    }
    // A test of the proficiency office passed before a student's ingress: a
    // new stricto-sensu link of hers receives it.
    const db::RowSet semProva = db::select(
        c, QStringLiteral("SELECT AC.CodPessoa, AC.DataIngresso FROM ALUNOCURSOPG AC WHERE "
                          "AC.DataIngresso >= '2022-01-01' AND NOT EXISTS (SELECT 1 FROM "
                          "PROFICIENCIAIDIOMAPG P WHERE P.CodPessoa = AC.CodPessoa) ORDER BY "
                          "AC.CodPessoa LIMIT 1"));
    // Any language will do, so the lowest code is taken. It is null when the table is empty.
    const QVariant idioma = db::selectValue(c, QStringLiteral("SELECT MIN(CodIdioma) FROM IDIOMA"));
    // Leaving here gives up only the proficiency test, since the histories are already written.
    if (semProva.isEmpty() || idioma.isNull())
        return;
    // Forty days back put the test before the ingress: for 2024-03-01 it falls on 2024-01-21.
    const QDate dia = semProva.date(0, QStringLiteral("DataIngresso")).addDays(-40);
    // Builds the code as year, half-year and a final 2, from the date of the test and not of the
    // ingress. 2024-01-21 gives 2024012, while an ingress on 2022-01-10 has its test on 2021-12-01
    // and gives 2021022.
    const int periodo = dia.year() * 1000 + (dia.month() <= 6 ? 1 : 2) * 10 + 2;
    // Shared by the three inserts, each of which uses the part it needs.
    const db::Params p{{QStringLiteral("Per"), periodo},
                       {QStringLiteral("P"), semProva.value(0, QStringLiteral("CodPessoa"))},
                       {QStringLiteral("I"), idioma},
                       {QStringLiteral("D"), QDateTime(dia, QTime(9, 0))}};
    // Number 901 is repeated in the language row below, and together with the period it joins the
    // two.
    db::exec(c,
             QStringLiteral("INSERT INTO INSCRICAOPROFICIENCIAIDIOMAPG (PeriodoLetivoValidade, "
                            "NrSeqInscricao, CodPessoa, IsentoPagamento) VALUES (:Per, 901, :P, "
                            "'S')"),
             p);
    // The S in IndicadorProficiente is what makes this a passed test. The enrolment it belongs to
    // is written first.
    db::exec(c,
             QStringLiteral("INSERT INTO IDIOMAINSCRICAOPROFICIENCIAPG (PeriodoLetivoValidade, "
                            "NrSeqInscricao, CodIdioma, IndicadorProficiente, CodPessoa) VALUES "
                            "(:Per, 901, :I, 'S', :P)"),
             p);
    // The day of the test is tied to the enrolment only by period and language. It names no
    // person.
    db::exec(c,
             QStringLiteral("INSERT INTO DIAPROVAPROFICIENCIA (PeriodoLetivoValidade, CodIdioma, "
                            "DataHoraProva) VALUES (:Per, :I, :D)"),
             p);
}

} // namespace schema
