// Demonstration data of the proficiency reports: the registrations of the
// 2026/2 semester in each payment state (paid, unpaid, exempt twice, two
// languages), a non-degree student and two external persons, their vouchers
// and the fees of the period; and class enrolments across programs for the
// cross-program reports: two students of the first program (unit 200) in
// another program's class, one with a blank grade, and one of another
// program in a class of the first.
#include "platform/db/sql.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

namespace schema {

using demo::u8;

namespace {

// Fills the registration, voucher, language and fee tables for one period, then adds class
// enrolments that cross units. The main function picks students and languages by query and hands
// each case to inscreve, which writes the voucher, then the registration, then its languages.
// External persons are inserted just before their own registrations. matriculaCruzada works apart
// from those picks: it looks up its own class and student and writes the enrolment together with a
// history row. This constant ties registrations, languages and fees to the same period.
constexpr int kPeriodo = 2026022;

// A registration: the voucher is paid, unpaid or none (exempt); its link
// is 0 for none.
void inscreve(const QSqlDatabase& c, int numero, const QVariant& pessoa, const QVariant& vinculo,
              char pagamento, const QList<QVariant>& idiomas)
{
    // Any letter other than 'I' gets a voucher, and among those just 'P' gets a payment date. The
    // 'F' of registration 3 leaves a typed null date, so its voucher exists but is unpaid.
    const bool isento = pagamento == 'I';
    // Voucher and registration numbers both derive from numero: 3 gives voucher 748003 and
    // registration 7483. Each call therefore needs a numero of its own.
    const int guia = 748000 + numero;
    if (!isento)
        db::exec(
            c,
            QStringLiteral("INSERT INTO ADMINI.GUIAEMITIDAFUNDACAO (NrSeqGuia, DataPagamento) "
                           "VALUES (:G, :D)"),
            {{QStringLiteral("G"), guia},
             {QStringLiteral("D"), pagamento == 'P' ? QVariant(QDate(2026, 7, 20))
                                                    : QVariant(QMetaType::fromType<QDate>())}});
    // The voucher number stored here is the one inserted just above. An exempt registration has
    // none and stores a typed null beside IsentoPagamento 'S'.
    db::exec(
        c,
        QStringLiteral("INSERT INTO INSCRICAOPROFICIENCIAIDIOMAPG (PeriodoLetivoValidade, "
                       "NrSeqInscricao, CodPessoa, NrSeqAlunoCursoPG, IsentoPagamento, "
                       "NrSeqGuiaPagamento) VALUES (:Per, :N, :P, :V, :I, :G)"),
        {{QStringLiteral("Per"), kPeriodo},
         {QStringLiteral("N"), 7480 + numero},
         {QStringLiteral("P"), pessoa},
         {QStringLiteral("V"), vinculo},
         {QStringLiteral("I"), isento ? QStringLiteral("S") : QStringLiteral("N")},
         {QStringLiteral("G"), isento ? QVariant(QMetaType::fromType<int>()) : QVariant(guia)}});
    // One row per language under the same registration number, so registration 2 with its two
    // languages gets two rows.
    for (const QVariant& idioma : idiomas)
        db::exec(c,
                 QStringLiteral("INSERT INTO IDIOMAINSCRICAOPROFICIENCIAPG (PeriodoLetivoValidade, "
                                "NrSeqInscricao, CodIdioma) VALUES (:Per, :N, :I)"),
                 {{QStringLiteral("Per"), kPeriodo},
                  {QStringLiteral("N"), 7480 + numero},
                  {QStringLiteral("I"), idioma}});
}

// The student (course link) of a program in a class of an activity of
// another program, when both exist.
void matriculaCruzada(const QSqlDatabase& c, bool doPrimeiro, int qual, const char* conceito)
{
    // The class filter is the reverse of the student filter below: with doPrimeiro the class is
    // outside unit 200 and the student inside it. Operator and constant are spliced in as text
    // because an operator cannot be a bound value.
    const QString unidade = doPrimeiro ? QStringLiteral("<> 200") : QStringLiteral("= 200");
    // The lookup depends on doPrimeiro but not on qual, so the two calls for the first program
    // look for their class with the same query. The join to PROGRAMAPG drops activities whose unit
    // has no program.
    const db::RowSet turma = db::select(
        c, QStringLiteral("SELECT HT.CodAtividadeEnsino, HT.PeriodoLetivoValidade, HT.CodTurma, "
                          "HT.NrSeqTurma FROM HISTORICOTURMA HT JOIN ATIVIDADEENSINO AE ON "
                          "AE.CodAtividadeEnsino = HT.CodAtividadeEnsino JOIN PROGRAMAPG PPG ON "
                          "PPG.CodOrgao = AE.CodOrgao WHERE AE.CodOrgao %1 ORDER BY "
                          "HT.PeriodoLetivoValidade, HT.CodAtividadeEnsino LIMIT 1")
               .arg(unidade));
    // The offset counts course links in order of person and link, not persons. Leaving out unit 1
    // matters just for the '<> 200' side, as '= 200' already rules it out.
    const db::RowSet aluno = db::select(
        c,
        QStringLiteral("SELECT A.CodPessoa, A.NrSeqAlunoCursoPG FROM ALUNOCURSOPG A JOIN CURSOPG "
                       "C ON C.CodCurso = A.CodCurso WHERE C.CodOrgao %1 AND C.CodOrgao <> 1 "
                       "ORDER BY A.CodPessoa, A.NrSeqAlunoCursoPG LIMIT 1 OFFSET :Q")
            .arg(doPrimeiro ? QStringLiteral("= 200") : QStringLiteral("<> 200")),
        {{QStringLiteral("Q"), qual}});
    if (turma.isEmpty() || aluno.isEmpty())
        return;
    // One map serves the check and both inserts. The history sequence number is missing from it
    // because the last insert works it out as the link's highest plus one, or 1 for a link without
    // history.
    const db::Params p{
        {QStringLiteral("P"), aluno.value(0, QStringLiteral("CodPessoa"))},
        {QStringLiteral("N"), aluno.value(0, QStringLiteral("NrSeqAlunoCursoPG"))},
        {QStringLiteral("A"), turma.value(0, QStringLiteral("CodAtividadeEnsino"))},
        {QStringLiteral("Pe"), turma.value(0, QStringLiteral("PeriodoLetivoValidade"))},
        {QStringLiteral("T"), turma.value(0, QStringLiteral("CodTurma"))},
        {QStringLiteral("S"), turma.value(0, QStringLiteral("NrSeqTurma"))},
        {QStringLiteral("C"), u8(conceito)}};
    // The check looks at person and class but not at link or grade, so a student already enrolled
    // in this class keeps the existing row and gets no second one.
    if (db::selectValue(c,
                        QStringLiteral("SELECT COUNT(*) FROM HISTORICOMATRICULATURMAPG WHERE "
                                       "CodPessoa = :P AND PeriodoLetivoValidade = :Pe AND "
                                       "CodAtividadeEnsino = :A AND CodTurma = :T AND NrSeqTurma "
                                       "= :S"),
                        p)
            .toInt() > 0)
        return;
    // MIN without GROUP BY makes this SELECT return exactly one row however many relation types
    // there are, so one enrolment is inserted, with the lowest type.
    db::exec(c,
             QStringLiteral("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, "
                            "PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                            "NrSeqAlunoCursoPG, TipoRelacao, Conceito, Frequencia) SELECT :P, :Pe, "
                            ":A, :T, :S, :N, MIN(TipoRelacao), :C, 90 FROM TIPORELACAO"),
             p);
    // A course link's class enrolment stands in its course history.
    db::exec(
        c,
        QStringLiteral("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                       "NrSeqHistoricoCurso, PeriodoLetivoValidade, CodAtividadeEnsino, "
                       "CodTurma, NrSeqTurma) SELECT :P, :N, COALESCE(MAX(NrSeqHistoricoCurso), "
                       "0) + 1, :Pe, :A, :T, :S FROM HISTORICOCURSOALUNOPG WHERE CodPessoa = :P "
                       "AND NrSeqAlunoCursoPG = :N"),
        p);
}

} // namespace

// Registrations 1 to 7 go to the six students, 8 to the non-degree student and 9 and 10 to the
// external persons. The numbers are fixed, so when no non-degree student is found, 8 stays free
// and the others keep theirs.
void insertDemoInscricoesProficiencia(const QSqlDatabase& c)
{
    // Students of stricto-sensu courses with a unit, one link each.
    const db::RowSet alunos = db::select(
        c, QStringLiteral("SELECT A.CodPessoa, MIN(A.NrSeqAlunoCursoPG) AS NrSeqAlunoCursoPG FROM "
                          "ALUNOCURSOPG A JOIN CURSOPG C ON C.CodCurso = A.CodCurso WHERE "
                          "C.CodOrgao IS NOT NULL GROUP BY A.CodPessoa ORDER BY A.CodPessoa "
                          "LIMIT 6"));
    const db::RowSet idiomas =
        db::select(c, QStringLiteral("SELECT CodIdioma FROM IDIOMA ORDER BY CodIdioma LIMIT 2"));
    // The calls below read student rows 0 to 5 and language rows 0 and 1. With fewer rows the
    // function leaves before its first insert, so the fees and the cross enrolments are skipped
    // too.
    if (alunos.size() < 6 || idiomas.size() < 2)
        return;
    // The order by code decides which language plays which part: the lowest code becomes ingles
    // and the next one outro.
    const QVariant ingles = idiomas.value(0, QStringLiteral("CodIdioma"));
    const QVariant outro = idiomas.value(1, QStringLiteral("CodIdioma"));
    const auto aluno = [&](int i) { return alunos.value(i, QStringLiteral("CodPessoa")); };
    const auto vinculo = [&](int i) {
        return alunos.value(i, QStringLiteral("NrSeqAlunoCursoPG"));
    };
    inscreve(c, 1, aluno(0), vinculo(0), 'P', {ingles});
    inscreve(c, 2, aluno(1), vinculo(1), 'P', {ingles, outro});
    inscreve(c, 3, aluno(2), vinculo(2), 'F', {ingles});
    // Exempt twice: only the latest counts.
    inscreve(c, 4, aluno(3), vinculo(3), 'I', {outro});
    // Same student and link as registration 4 but another language. The higher number is what
    // makes this one the later of the two, since no date is stored.
    inscreve(c, 5, aluno(3), vinculo(3), 'I', {ingles});
    inscreve(c, 6, aluno(4), vinculo(4), 'I', {ingles});
    inscreve(c, 7, aluno(5), vinculo(5), 'P', {outro});

    // A non-degree student whose bond runs in the period.
    const db::RowSet avulso = db::select(
        c,
        QStringLiteral("SELECT CodPessoa FROM ALUNODISCIPLINAPG WHERE CodTipoVinculo = '1' AND "
                       "CodOrgao IS NOT NULL AND (PeriodoLetivoInicio IS NULL OR "
                       "PeriodoLetivoInicio <= :Per) AND (DataFim IS NULL OR DataFim >= "
                       "'2026-07-01') ORDER BY CodPessoa LIMIT 1"),
        {{QStringLiteral("Per"), kPeriodo}});
    // Shared by the non-degree student and the external persons, whose registrations store a null
    // course link.
    const QVariant semVinculo(QMetaType::fromType<int>());
    if (!avulso.isEmpty())
        inscreve(c, 8, avulso.value(0, QStringLiteral("CodPessoa")), semVinculo, 'P', {ingles});

    // Two external persons.
    const struct
    {
        int codigo;
        const char* nome;
    } externos[] = {{7480, "Lívia Andrade Prates"}, {7481, "Otávio Reis Carvalho"}};
    // The person row goes in before the registration that refers to its code. The search name is
    // upper-cased as a QString, so accented letters change too: "Lívia" becomes "LÍVIA".
    for (const auto& e : externos) {
        db::exec(c,
                 QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, NomeConsulta, "
                                "Nacionalidade) VALUES (:C, :N, :Q, 'B')"),
                 {{QStringLiteral("C"), e.codigo},
                  {QStringLiteral("N"), u8(e.nome)},
                  {QStringLiteral("Q"), u8(e.nome).toUpper()}});
        // Code 7480 gives 9 and 7481 gives 10, following on from the number kept for the
        // non-degree student.
        inscreve(c, 9 + e.codigo - 7480, e.codigo, semVinculo, 'P', {ingles});
    }

    // The fees of the period by payer: paying, external, exempt, non-degree.
    const std::pair<int, const char*> taxas[] = {
        {1, "120.00"}, {2, "200.00"}, {3, "50.00"}, {4, "87.50"}};
    // The amount is spliced in as literal text, so "87.50" reaches the database as written,
    // without passing through a floating-point value.
    for (const auto& [tipo, valor] : taxas)
        db::exec(c,
                 QStringLiteral("INSERT INTO ADMINI.VENCIMENTOPAGAMENTO "
                                "(TipoFinalidadeGuiaPagamento, PeriodoLetivoValidade, "
                                "TipoPessoaPagador, ValorPagamento) VALUES (1, :Per, :T, %1)")
                     .arg(QLatin1String(valor)),
                 {{QStringLiteral("Per"), kPeriodo}, {QStringLiteral("T"), tipo}});

    matriculaCruzada(c, true, 0, "A");
    // The single space is the blank grade. Offset 1 takes the link after the one used by the call
    // above.
    matriculaCruzada(c, true, 1, " ");
    // The reverse case: a student from outside unit 200 in a class of that unit.
    matriculaCruzada(c, false, 0, "B");
}

} // namespace schema
