// Which admissions, registrations and bonds each category of the yearly
// summary takes for 2007, with and without duplicates.
#include "relatorios/geral/categoriasresumo.h"
#include "tests/support/construtores.h"
#include "tests/support/testdatabase.h"

#include <gtest/gtest.h>

namespace {

using namespace relgeral;

// Each condition under test is a piece of SQL text. The fixture runs it against a small set of
// rows and compares the keys it lets through, so a failure shows which person was wrongly taken or
// left out.
class CategoriasResumoTest : public testsupport::DatabaseTest
{
protected:
    // The rows sit on both sides of the limits of 2007, so that each rule has something to take
    // and something to refuse.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        testsupport::insere(
            db, testsupport::Curso{
                    .codigo = 1, .nome = QStringLiteral("Física"), .nivel = 1, .orgao = 10});
        // The third value is the situation a registration leaves the student in. Types 1 and 5 put
        // the student out, as DESLIGADO or AFASTADO, and the other three leave the student ATIVO,
        // which is what tells a leave from a return.
        for (const auto& [tipo, nome, situacao] :
             {std::tuple{1, "Abandono", "DESLIGADO"}, std::tuple{5, "Trancamento", "AFASTADO"},
              std::tuple{6, "Retorno", "ATIVO"}, std::tuple{15, "Defesa", "ATIVO"},
              std::tuple{16, "Homologação", "ATIVO"}})
            db::exec(db,
                     QStringLiteral("INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, "
                                    "NomeRegistroAluno, SitAluDecorrenteRegistro) VALUES (:C, :N, "
                                    ":S)"),
                     {{QStringLiteral("C"), tipo},
                      {QStringLiteral("N"), QString::fromUtf8(nome)},
                      {QStringLiteral("S"), QString::fromLatin1(situacao)}});
        // 1 admitted in 2007; 2 left in 2006; 3 on leave and back in 2007;
        // 4 defended in 2006, homologated in 2007; 5 defended in 2007; 6
        // admitted twice to the course; 7 admitted and gone in 2007.
        const struct
        {
            int pessoa, seq;
            const char* ingresso;
        } admissoes[] = {{1, 1, "2007-03-01"}, {2, 1, "2005-03-01"}, {3, 1, "2005-03-01"},
                         {4, 1, "2004-03-01"}, {5, 1, "2005-03-01"}, {6, 1, "2006-03-01"},
                         {6, 2, "2007-08-01"}, {7, 1, "2007-04-01"}};
        // The course is fixed at 1, so the two admissions of person 6 are in the same course,
        // which the rule for the latest admission needs.
        for (const auto& a : admissoes)
            db::exec(db,
                     QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                    "CodCurso, DataIngresso) VALUES (:P, :S, 1, :D)"),
                     {{QStringLiteral("P"), a.pessoa},
                      {QStringLiteral("S"), a.seq},
                      {QStringLiteral("D"), QString::fromLatin1(a.ingresso)}});
        const struct
        {
            int pessoa, registro, tipo;
            const char* data;
        } registros[] = {{2, 1, 1, "2006-05-01"},  {3, 1, 5, "2007-02-01"},
                         {3, 2, 6, "2007-08-01"},  {4, 1, 15, "2006-11-01"},
                         {4, 2, 16, "2007-02-10"}, {5, 1, 15, "2007-06-01"},
                         {7, 1, 1, "2007-09-01"}};
        // The admission is fixed at 1 in the statement. That is enough because person 6, the one
        // with a second admission, has no registration.
        for (const auto& r : registros)
            db::exec(db,
                     QStringLiteral("INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                    "NrSeqRegistroAlunoPG, CodRegistroAluno, DataInicio) VALUES "
                                    "(:P, 1, :R, :T, :D)"),
                     {{QStringLiteral("P"), r.pessoa},
                      {QStringLiteral("R"), r.registro},
                      {QStringLiteral("T"), r.tipo},
                      {QStringLiteral("D"), QString::fromLatin1(r.data)}});
        // Person 8: a bond ending and one beginning in 2007, one of 2008;
        // person 9: a bond of another type.
        const struct
        {
            // Dates and types are kept as text, and a null end means the bond is still open.
            int pessoa, seq;
            const char *tipo, *inicio, *fim;
        } vinculos[] = {{8, 1, "1", "2006-03-01", "2007-02-01"},
                        {8, 2, "1", "2007-08-01", nullptr},
                        {8, 3, "1", "2008-03-01", nullptr},
                        {9, 1, "2", "2007-03-01", nullptr}};
        // A null pointer becomes a null QString in fromLatin1 and then goes through textoOuNulo,
        // so an open bond is not given a date text as its end.
        for (const auto& v : vinculos)
            db::exec(db,
                     QStringLiteral("INSERT INTO ALUNODISCIPLINAPG (CodPessoa, "
                                    "NrSeqAlunoDisciplinaPG, CodTipoVinculo, DataInicio, DataFim, "
                                    "CodOrgao) VALUES (:P, :S, :T, :I, :F, 10)"),
                     {{QStringLiteral("P"), v.pessoa},
                      {QStringLiteral("S"), v.seq},
                      {QStringLiteral("T"), QString::fromLatin1(v.tipo)},
                      {QStringLiteral("I"), QString::fromLatin1(v.inicio)},
                      {QStringLiteral("F"), testsupport::textoOuNulo(QString::fromLatin1(v.fim))}});
        // Classes: 1 of organ 10 in 2007; 3 of organ 20 in 2007 and 2006;
        // 5 of organ 20 in 2007 in a relation that does not count.
        db::exec(db, QStringLiteral("INSERT INTO TIPORELACAO (TipoRelacao) VALUES (2), (4)"));
        db::exec(db, QStringLiteral("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, AnoPeriodo, "
                                    "SiglaPeriodo, OrdemPeriodo) VALUES (2006101, 2006, 'S', 1), "
                                    "(2007101, 2007, 'S', 1)"));
        // Activity 100 stands for the organ asked about and 200 for another one. The organ of a
        // class is known through its activity, since the class row itself has no organ.
        db::exec(db, QStringLiteral("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, CodOrgao) "
                                    "VALUES (100, 10), (200, 20)"));
        // Person, period, activity and relation. The third row puts person 3 in activity 100, of
        // organ 10, but in 2006: the year alone keeps that person out of the classes of the organ
        // in 2007.
        const int turmas[][4] = {
            {1, 2007101, 100, 2}, {3, 2007101, 200, 2}, {3, 2006101, 100, 2}, {5, 2007101, 200, 4}};
        for (const auto& t : turmas)
            db::exec(db,
                     QStringLiteral("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, "
                                    "PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, "
                                    "NrSeqTurma, NrSeqAlunoCursoPG, TipoRelacao) VALUES (:P, :L, "
                                    ":A, 'A', 1, 1, :T)"),
                     {{QStringLiteral("P"), t[0]},
                      {QStringLiteral("L"), t[1]},
                      {QStringLiteral("A"), t[2]},
                      {QStringLiteral("T"), t[3]}});
    }

    // The keys the condition takes: person.admission, person.registration
    // or person.bond, in order.
    QStringList chaves(const QString& de, const QString& chave, const QString& condicao)
    {
        // The rules name their dates and years as parameters, and this builds the values for 2007,
        // the year the whole data set is arranged around.
        db::Params p = ParametrosAno(2007);
        // Bound only when the text mentions it, so the other conditions do not receive a parameter
        // they never name. The value 10 is the organ of activity 100.
        if (condicao.contains(QLatin1String(":OrgaoAtividade")))
            p.insert(QStringLiteral("OrgaoAtividade"), 10);
        // The table, key and condition are pasted in unchanged, so the aliases in the table text
        // must be the ones the condition uses. The sort is by position and needs a key of exactly
        // two columns; both are numbers, so 6.1 comes before 6.2.
        const db::RowSet linhas =
            db::select(db,
                       QStringLiteral("SELECT DISTINCT ") + chave + QStringLiteral(" FROM ") + de +
                           QStringLiteral(" WHERE ") + condicao + QStringLiteral(" ORDER BY 1, 2"),
                       p);
        QStringList out;
        for (const QVariantList& r : linhas.rows())
            out << r.at(0).toString() + QLatin1Char('.') + r.at(1).toString();
        return out;
    }
};

// Where a rule takes a flag, both values are tried on the same rows, so the difference between two
// expected lists is the effect of the flag.
TEST_F(CategoriasResumoTest, EachCategoryTakesItsRowsOfTheYear)
{
    const QString admissoes = QStringLiteral("ALUNOPG APG");
    const QString chaveAdmissao = QStringLiteral("APG.CodPessoa, APG.NrSeqAlunoCursoPG");
    // Joined on person and admission, so that a registration is matched to its own admission and
    // not to another one of the same person.
    const QString registros =
        QStringLiteral("ALUNOPG APG JOIN REGISTROALUNOPG R ON R.CodPessoa = APG.CodPessoa AND "
                       "R.NrSeqAlunoCursoPG = APG.NrSeqAlunoCursoPG");
    const QString chaveRegistro = QStringLiteral("R.CodPessoa, R.NrSeqRegistroAlunoPG");
    const QString vinculos = QStringLiteral("ALUNODISCIPLINAPG AD");
    const QString chaveVinculo = QStringLiteral("AD.CodPessoa, AD.NrSeqAlunoDisciplinaPG");
    // Person 7 shows how the rules differ: admitted in April and gone in September, so counted as
    // admitted, enrolled, evaded and still out, but not as admitted and still open. For the bonds,
    // 8.1 ended in February 2007 and 8.2 began in August, so both touch the year; 8.3 begins in
    // 2008, so 8.2 remains the latest one, and 9.1 fails on its type.
    const struct
    {
        const char* caso;
        QString de, chave, condicao;
        QStringList esperado;
    } casos[] = {
        {"admitted", admissoes, chaveAdmissao, regras::Ingressantes(true), {"1.1", "6.2", "7.1"}},
        {"admitted, still open",
         admissoes,
         chaveAdmissao,
         regras::Ingressantes(false),
         {"1.1", "6.2"}},
        // 2 left before 2007, 4 defended before it; 3's leave ended in 2007.
        {"enrolled",
         admissoes,
         chaveAdmissao,
         regras::Matriculados(true),
         {"1.1", "3.1", "5.1", "6.1", "6.2", "7.1"}},
        {"enrolled, latest admission",
         admissoes,
         chaveAdmissao,
         regras::Matriculados(false),
         {"1.1", "3.1", "5.1", "6.2", "7.1"}},
        {"defended", registros, chaveRegistro, regras::RegistroNoAno(regras::kDefesa), {"5.1"}},
        {"homologated",
         registros,
         chaveRegistro,
         regras::RegistroNoAno(regras::kHomologacao),
         {"4.2"}},
        {"evaded", registros, chaveRegistro, regras::Evasoes(true), {"3.1", "7.1"}},
        {"evaded, latest registration", registros, chaveRegistro, regras::Evasoes(false), {"7.1"}},
        // 2 is still out since 2006; 3 came back within the year.
        {"still out at the year's end",
         admissoes,
         chaveAdmissao,
         regras::AindaForaNoFimDoAno(),
         {"2.1", "7.1"}},
        {"special", vinculos, chaveVinculo, regras::Especiais(true), {"8.1", "8.2"}},
        {"special, latest bond", vinculos, chaveVinculo, regras::Especiais(false), {"8.2"}},
        {"classes of the organ", admissoes, chaveAdmissao, regras::CursouTurmaNoAno(true), {"1.1"}},
        {"classes elsewhere", admissoes, chaveAdmissao, regras::CursouTurmaNoAno(false), {"3.1"}},
    };
    // EXPECT and not ASSERT, so one wrong category does not hide the result of those after it.
    for (const auto& c : casos)
        EXPECT_EQ(chaves(c.de, c.chave, c.condicao), c.esperado) << c.caso;
}

// The last column's registration: none for 1; for 3, the return of 2007,
// or the later withdrawal when the year's end does not bound it.
TEST_F(CategoriasResumoTest, TheLatestRegistrationUpToTheYearsEnd)
{
    // Dated one day after the end of 2007, to fall just outside the bound. It is added here and
    // not in SetUp, so that the return of August 2007 stays the latest registration of person 3 in
    // the other test.
    db::exec(db, QStringLiteral("INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                "NrSeqRegistroAlunoPG, CodRegistroAluno, DataInicio) VALUES (3, 1, "
                                "3, 1, '2008-01-01')"));
    // The rule gives an expression for the column list, not a condition, so it is placed in the
    // SELECT and correlated with the admission through APG. Ordering by person puts 1 before 3,
    // which the expected lists rely on.
    const auto nomes = [&](bool ateOFimDoAno) {
        const db::RowSet linhas = db::select(
            db,
            QStringLiteral("SELECT APG.CodPessoa, ") +
                regras::UltimoRegistro(QStringLiteral("TRL.NomeRegistroAluno"), ateOFimDoAno) +
                QStringLiteral(" FROM ALUNOPG APG WHERE APG.CodPessoa IN (1, 3) ORDER BY 1"),
            ParametrosAno(2007));
        QStringList out;
        for (const QVariantList& r : linhas.rows())
            out << r.at(1).toString();
        return out;
    };
    // Person 1 has no registration, so the column is NULL. Its text is a null QString, which
    // compares equal to the empty one expected here, and the row itself is still returned.
    EXPECT_EQ(nomes(true), QStringList({"", "Retorno"}));
    // Without the bound, the withdrawal of 2008-01-01 is later than the return of 2007-08-01 and
    // wins.
    EXPECT_EQ(nomes(false), QStringList({"", "Abandono"}));
}

} // namespace
