// Demonstration data of the thesis, internship and special needs reports:
// a thesis enrolment of another level in the newest thesis period with its
// advisor, co-advisor and a committee of two, an excluded enrolment beside
// it, internships with and without grade and credits, and the needs of a
// student who left.
#include "platform/db/sql.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

namespace schema {

using demo::u8;

namespace {

// Appends a tracked activity to the link; its sequence number.
qlonglong novaAtividadeFormacao(const QSqlDatabase& c, const QVariant& pessoa,
                                const QVariant& vinculo, const char* titulo)
{
    // Numbers run separately for each person and link. MAX over no rows is null, so COALESCE makes
    // the first activity 1, and a link that already has 1 and 2 gets 3.
    const qlonglong seq =
        db::selectValue(c,
                        QStringLiteral("SELECT COALESCE(MAX(NrSeqAcompanhaAtividade), 0) + 1 FROM "
                                       "ACOMPANHAATIVIDADEENSINOPG WHERE CodPessoa = :P AND "
                                       "NrSeqAlunoCursoPG = :N"),
                        {{QStringLiteral("P"), pessoa}, {QStringLiteral("N"), vinculo}})
            .toLongLong();
    // A null titulo pointer is stored as a null Titulo, not as empty text. teses() passes a real
    // title, estagios() passes nullptr.
    db::exec(c,
             QStringLiteral("INSERT INTO ACOMPANHAATIVIDADEENSINOPG (CodPessoa, NrSeqAlunoCursoPG, "
                            "NrSeqAcompanhaAtividade, Titulo) VALUES (:P, :N, :A, :T)"),
             {{QStringLiteral("P"), pessoa},
              {QStringLiteral("N"), vinculo},
              {QStringLiteral("A"), seq},
              {QStringLiteral("T"), titulo ? u8(titulo) : demo::nulo()}});
    // Callers put this number into the keys of the rows that hang from the activity, so the
    // activity row has to exist before those rows are written.
    return seq;
}

// Reads all its source rows first and writes only when they suffice, so a database without enough
// students, advisors or examiners is left as it was. Of the two students found, the first gets the
// complete thesis enrolment and the second the excluded one.
void teses(const QSqlDatabase& c)
{
    // Columns 0, 1 and 2 are the period, the level and the unit, and they are read by position
    // below, so the order of the select list matters. The sort names only the period: when several
    // rows share the newest one, which of them supplies level and unit is not fixed.
    const db::RowSet base = db::select(
        c, QStringLiteral("SELECT H.PeriodoLetivoValidade, CP.CodNivelCursoPG, CP.CodOrgao FROM "
                          "HISTORICOPROJETOALUNOPG H JOIN ALUNOCURSOPG A ON A.CodPessoa = "
                          "H.CodPessoa AND A.NrSeqAlunoCursoPG = H.NrSeqAlunoCursoPG JOIN CURSOPG "
                          "CP ON CP.CodCurso = A.CodCurso ORDER BY H.PeriodoLetivoValidade DESC "
                          "LIMIT 1"));
    // Without an existing thesis enrolment there is no period, level or unit to start from.
    if (base.isEmpty())
        return;
    // Both new enrolments go into this same period.
    const QVariant periodo = base.value(0, 0);
    // Two links of another level of the same unit, without activities.
    const db::RowSet alunos = db::select(
        c,
        QStringLiteral("SELECT A.CodPessoa, A.NrSeqAlunoCursoPG FROM ALUNOCURSOPG A JOIN CURSOPG "
                       "CP ON CP.CodCurso = A.CodCurso JOIN NIVELCURSOPG N ON N.CodNivelCursoPG = "
                       "CP.CodNivelCursoPG WHERE N.AmbitoNivelCursoPG = 'S' AND "
                       "CP.CodNivelCursoPG <> :Nivel AND CP.CodOrgao = :Orgao AND "
                       "A.DataIngresso IS NOT NULL AND NOT EXISTS (SELECT 1 FROM "
                       "ACOMPANHAATIVIDADEENSINOPG K WHERE K.CodPessoa = A.CodPessoa AND "
                       "K.NrSeqAlunoCursoPG = A.NrSeqAlunoCursoPG) AND NOT EXISTS (SELECT 1 FROM "
                       "ORIENTACAOPG O WHERE O.CodPessoa = A.CodPessoa) ORDER BY A.CodPessoa "
                       "LIMIT 2"),
        {{QStringLiteral("Nivel"), base.value(0, 1)}, {QStringLiteral("Orgao"), base.value(0, 2)}});
    // Current credentialings of the unit that may advise, and any persons
    // of the university with a request as examiners.
    const db::RowSet orientadores = db::select(
        c,
        QStringLiteral("SELECT V.CodSolCredenciamento, V.DataInicio FROM v_CREDENCIAMENTO V WHERE "
                       "V.CodOrgao = :Orgao AND V.EscopoCredenciamento >= 4 AND "
                       "V.EscopoCredenciamento <> 7 AND V.CodExaminadorExterno IS NULL AND "
                       "V.CodPessoa IS NOT NULL AND V.DataFim IS NULL ORDER BY "
                       "V.CodSolCredenciamento LIMIT 2"),
        {{QStringLiteral("Orgao"), base.value(0, 2)}});
    // DISTINCT is needed because one person may have several requests. Without it the two rows
    // could be the same person, who would then take both places of the committee.
    const db::RowSet examinadores = db::select(
        c, QStringLiteral("SELECT DISTINCT CodPessoa FROM SOLICITACAOCREDENCIAMENTO WHERE "
                          "CodPessoa IS NOT NULL ORDER BY CodPessoa LIMIT 2"));
    // Two students and two examiners are required because the loops below read rows 0 and 1 of
    // each. One advisor is enough: the co-advisor is then simply left out. The test stands before
    // the first insert, so no half-built thesis remains.
    if (alunos.size() < 2 || orientadores.isEmpty() || examinadores.size() < 2)
        return;
    // Matched to the students by index: the first title goes to the row in alunos with the lower
    // person code.
    const char* const titulos[] = {"Escoamentos turbulentos em canais de rugosidade variável",
                                   "Métodos espectrais para a equação de ondas"};
    // Pass 0 writes the full enrolment. Pass 1 writes only the activity and its excluded history
    // row, then leaves the loop.
    for (int i = 0; i < 2; ++i) {
        const QVariant pessoa = alunos.value(i, 0), vinculo = alunos.value(i, 1);
        // The activity comes first because its number completes the key used by the history,
        // committee and examiner rows.
        const qlonglong atividade = novaAtividadeFormacao(c, pessoa, vinculo, titulos[i]);
        // Key shared by the rows below the activity. It stays constant, and each statement extends
        // its own copy, so the values added for one do not reach the next.
        const db::Params chave{{QStringLiteral("P"), pessoa},
                               {QStringLiteral("N"), vinculo},
                               {QStringLiteral("A"), atividade}};
        db::Params h = chave;
        h.insert(QStringLiteral("PL"), periodo);
        // This flag is what sets the two enrolments apart: N keeps the first one, S marks the
        // second as excluded.
        h.insert(QStringLiteral("X"), i == 0 ? QStringLiteral("N") : QStringLiteral("S"));
        // Only the first enrolment has a planned defence date and a note. The second binds nulls
        // for both, so that a single INSERT serves the two cases.
        h.insert(QStringLiteral("D"), i == 0 ? QVariant(QDate(2026, 11, 30)) : demo::nulo());
        h.insert(QStringLiteral("O"),
                 i == 0 ? u8("Defesa prevista para o fim do ano.") : demo::nulo());
        // The history number can be a fixed 1 because the activity was created a moment ago and
        // has no earlier history rows.
        db::exec(c,
                 QStringLiteral("INSERT INTO HISTORICOPROJETOALUNOPG (CodPessoa, "
                                "NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, "
                                "NrSeqHistoricoProjeto, PeriodoLetivoValidade, "
                                "IndicadorExclusaoMatriculado, DataPrevisaoDefesa, Anotacao) "
                                "VALUES (:P, :N, :A, 1, :PL, :X, :D, :O)"),
                 h);
        if (i == 1)
            break; // the excluded enrolment has nothing more
        // The first advises, the second co-advises.
        for (int t = 0; t < orientadores.size(); ++t)
            db::exec(c,
                     QStringLiteral("INSERT INTO ORIENTACAOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                    "CodSolCredenciamento, NrSeqOrientacao, DataInicio, "
                                    "CodTipoOrientacao) VALUES (:P, :N, :S, 1, :I, :T)"),
                     {{QStringLiteral("P"), pessoa},
                      {QStringLiteral("N"), vinculo},
                      {QStringLiteral("S"), orientadores.value(t, 0)},
                      {QStringLiteral("I"), orientadores.value(t, 1)},
                      {QStringLiteral("T"), t + 1}});
        db::Params b = chave;
        b.insert(QStringLiteral("R"), u8("Trabalho aprovado; a banca recomenda publicação."));
        // The committee is written before its examiners, which refer to it by the activity key and
        // by committee number 1.
        db::exec(c,
                 QStringLiteral("INSERT INTO BANCACURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                "NrSeqAcompanhaAtividade, NrSeqBancaCursoPG, ParecerBanca) "
                                "VALUES (:P, :N, :A, 1, :R)"),
                 b);
        // The counter starts at 1 because it is stored as the examiner's sequence number, while
        // result rows start at 0. Examiner 1 therefore takes row 0 and examiner 2 takes row 1.
        for (int e = 1; e <= 2; ++e) {
            db::Params x = chave;
            x.insert(QStringLiteral("E"), e);
            x.insert(QStringLiteral("Q"), examinadores.value(e - 1, 0));
            db::exec(c,
                     QStringLiteral("INSERT INTO EXAMINADORBANCACURSOPG (CodPessoa, "
                                    "NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, "
                                    "NrSeqBancaCursoPG, NrSeqExaminadorBancaCursoPG, "
                                    "CodPessoaExaminadorQorva) VALUES (:P, :N, :A, 1, :E, :Q)"),
                     x);
        }
    }
}

// Two more internships in the period of the first: one with grade and
// credits in one of the period's classes, one with neither.
void estagios(const QSqlDatabase& c)
{
    // The internship with the lowest person code serves as the model. Columns 0 to 3 are its
    // period, advisor, relation type and the unit of the course, read by position below.
    const db::RowSet base = db::select(
        c, QStringLiteral("SELECT E.PeriodoLetivoValidade, E.CodPessoaOrientador, E.TipoRelacao, "
                          "CP.CodOrgao FROM ESTAGIODOCENCIA E JOIN ALUNOCURSOPG A ON A.CodPessoa "
                          "= E.CodPessoa AND A.NrSeqAlunoCursoPG = E.NrSeqAlunoCursoPG JOIN "
                          "CURSOPG CP ON CP.CodCurso = A.CodCurso ORDER BY E.CodPessoa LIMIT 1"));
    // The period, advisor and relation type are copied from an existing internship, so without one
    // there is nothing to build on.
    if (base.isEmpty())
        return;
    const QVariant periodo = base.value(0, 0);
    // The first class of that period, by activity and class code. The period may have none: the
    // internships are still written then, with null class columns and no grade.
    const db::RowSet turma = db::select(
        c,
        QStringLiteral("SELECT CodAtividadeEnsino, CodTurma, NrSeqTurma FROM HISTORICOTURMA "
                       "WHERE PeriodoLetivoValidade = :PL ORDER BY CodAtividadeEnsino, "
                       "CodTurma LIMIT 1"),
        {{QStringLiteral("PL"), periodo}});
    // The check for earlier internships is made by person, not by link, so a student with an
    // internship on another link is passed over. The descending order picks the highest person
    // codes, where teses() picks the lowest.
    const db::RowSet alunos = db::select(
        c,
        QStringLiteral("SELECT A.CodPessoa, A.NrSeqAlunoCursoPG FROM ALUNOCURSOPG A JOIN CURSOPG "
                       "CP ON CP.CodCurso = A.CodCurso JOIN NIVELCURSOPG N ON N.CodNivelCursoPG = "
                       "CP.CodNivelCursoPG WHERE N.AmbitoNivelCursoPG = 'S' AND CP.CodOrgao = :O "
                       "AND A.DataIngresso IS NOT NULL AND NOT EXISTS (SELECT 1 FROM "
                       "ESTAGIODOCENCIA E WHERE E.CodPessoa = A.CodPessoa) ORDER BY A.CodPessoa "
                       "DESC LIMIT 2"),
        {{QStringLiteral("O"), base.value(0, 3)}});
    // Runs over what was found. With a single student only the first case is written, and with
    // none nothing is.
    for (int i = 0; i < alunos.size(); ++i) {
        const QVariant pessoa = alunos.value(i, 0), vinculo = alunos.value(i, 1);
        // These activities carry no title, hence the null pointer.
        const qlonglong atividade = novaAtividadeFormacao(c, pessoa, vinculo, nullptr);
        // Grade and credits go together, and only to the first student when a class was found.
        // With a class, i = 0 gives B and 4 credits, and i = 1 gives a null grade and 0 credits.
        // Without a class both students get null and 0.
        const bool comNota = i == 0 && !turma.isEmpty();
        // PL stands twice in the values, so the internship and its class share one period. The
        // class columns are filled for both students when a class exists, including the one
        // without a grade.
        db::exec(c,
                 QStringLiteral("INSERT INTO ESTAGIODOCENCIA (CodPessoa, NrSeqAlunoCursoPG, "
                                "NrSeqAcompanhaAtividade, PeriodoLetivoValidade, "
                                "CodPessoaOrientador, TipoRelacao, Conceito, "
                                "PeriodoLetivoValidadeTurma, CodAtividadeEnsino, CodTurma, "
                                "NrSeqTurma, NrCreditos) VALUES (:P, :N, :A, :PL, :O, :T, :C, "
                                ":PL, :AE, :TU, :S, :CR)"),
                 {{QStringLiteral("P"), pessoa},
                  {QStringLiteral("N"), vinculo},
                  {QStringLiteral("A"), atividade},
                  {QStringLiteral("PL"), periodo},
                  {QStringLiteral("O"), base.value(0, 1)},
                  {QStringLiteral("T"), base.value(0, 2)},
                  {QStringLiteral("C"), comNota ? u8("B") : demo::nulo()},
                  {QStringLiteral("AE"), turma.isEmpty() ? demo::nulo() : turma.value(0, 0)},
                  {QStringLiteral("TU"), turma.isEmpty() ? demo::nulo() : turma.value(0, 1)},
                  {QStringLiteral("S"), turma.isEmpty() ? demo::nulo() : turma.value(0, 2)},
                  {QStringLiteral("CR"), comNota ? 4 : 0}});
    }
}

// A student who left, with a need, a resource and a support.
void necessidades(const QSqlDatabase& c)
{
    // MIN over no rows gives null, so a missing candidate shows up as a null value and is tested
    // below. Students who already have a need are left out, which keeps the fixed sequence number
    // 1 free.
    const QVariant pessoa = db::selectValue(
        c, QStringLiteral("SELECT MIN(A.CodPessoa) FROM ALUNOPG A WHERE A.DataSaida IS NOT NULL "
                          "AND NOT EXISTS (SELECT 1 FROM ADMINI.NECESSIDADEESPECIALPESSOA N WHERE "
                          "N.CodPessoa = A.CodPessoa)"));
    // Three subselects without an outer FROM give exactly one row, so row 0 can be read even when
    // the tables are empty. An empty table leaves null in its own column.
    const db::RowSet tipos = db::select(
        c, QStringLiteral("SELECT (SELECT MIN(TipoNecessidadeEspecial) FROM "
                          "ADMINI.TIPONECESSIDADEESPECIAL), (SELECT MIN(TipoRecursoApoio) FROM "
                          "ADMINI.TIPORECURSOAPOIO), (SELECT MIN(TipoApoioNecessidade) FROM "
                          "ADMINI.TIPOAPOIONECESSIDADE)"));
    // The student and the type of need are indispensable. The resource and the support are
    // optional and are tested one by one below.
    if (pessoa.isNull() || tipos.value(0, 0).isNull())
        return;
    // One set of values for the three inserts, each of which uses P and one of T, R or A. R and A
    // may be null here, and the inserts that need them are then skipped.
    const db::Params chave{{QStringLiteral("P"), pessoa},
                           {QStringLiteral("T"), tipos.value(0, 0)},
                           {QStringLiteral("R"), tipos.value(0, 1)},
                           {QStringLiteral("A"), tipos.value(0, 2)}};
    // The need goes first, as number 1 of this person, because the resource and support rows refer
    // to it by that number.
    db::exec(c,
             QStringLiteral("INSERT INTO ADMINI.NECESSIDADEESPECIALPESSOA (CodPessoa, "
                            "NrSeqNecessidadeEspecial, TipoNecessidadeEspecial) VALUES (:P, 1, "
                            ":T)"),
             chave);
    // Without any resource type the need stands alone, and no row with a null type is written.
    if (!tipos.value(0, 1).isNull())
        db::exec(c,
                 QStringLiteral("INSERT INTO ADMINI.RECURSOAPOIOUTILIZADO (CodPessoa, "
                                "NrSeqNecessidadeEspecial, TipoRecursoApoio) VALUES (:P, 1, :R)"),
                 chave);
    // Independent of the resource: a support is added even when no resource type was found.
    if (!tipos.value(0, 2).isNull())
        db::exec(c,
                 QStringLiteral("INSERT INTO ADMINI.APOIOPORTADORNECESSIDADEESP (CodPessoa, "
                                "NrSeqNecessidadeEspecial, TipoApoioNecessidade) VALUES (:P, 1, "
                                ":A)"),
                 chave);
}

} // namespace

// Each step looks for its own source rows and returns by itself when they are missing, so a
// skipped step does not stop the next. teses() goes before estagios() because it accepts only
// links without activities, and estagios() adds activities to links it could otherwise have
// chosen.
void insertDemoFormacao(const QSqlDatabase& c)
{
    teses(c);
    estagios(c);
    necessidades(c);
}

} // namespace schema
