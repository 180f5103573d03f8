// Which rows each kind of "Extrair Arquivos" takes, in which order, under
// scope, situation, leave types and rights, on a small fixture where today
// is 14/12/2026.
#include "relatorios/geral/extracaoarquivos.h"
#include "tests/support/construtores.h"
#include "tests/support/testdatabase.h"
#include "tests/ui/printers.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace relgeral;

// Runs the SQL built for each extraction kind against a small seeded database and compares the
// rows it returns. SetUp lays out people whose enrolments, leaves and credentialings fall on
// either side of this fixed day, criterios builds criteria that carry it, and linhas executes the
// statement and flattens its rows into strings. The tests vary situation, scope and filters first,
// then sort order and unit rights, and finally the separate query that offers people to pick. The
// day itself is a boundary: one student's leaving is dated exactly on it.
const QDate kHoje(2026, 12, 14);

// The literals hold accented names, so the text is decoded as UTF-8 before it reaches the
// database.
void sql(const QSqlDatabase& db, const char* texto)
{
    db::exec(db, QString::fromUtf8(texto));
}

// Each test starts from the rows of SetUp, chosen so that active and not active give different
// people, or different enrolments of the same person.
class ExtracaoArquivosTest : public testsupport::DatabaseTest
{
protected:
    // Rows go in before the rows that refer to them: units before courses, people before
    // enrolments, registration types before registrations, credentialings before advisings. Keep
    // that order when adding data.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        using namespace testsupport;
        insere(db, Unidade{.codigo = 10, .nome = QStringLiteral("PPG Física")});
        insere(db, Unidade{.codigo = 20, .nome = QStringLiteral("PPG Química")});
        sql(db, "INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG) VALUES "
                "(1, 'Doutorado'), (2, 'Mestrado')");
        insere(db, Curso{.codigo = 1, .nome = QStringLiteral("Física"), .nivel = 1, .orgao = 10});
        insere(db, Curso{.codigo = 2, .nome = QStringLiteral("Química"), .nivel = 2, .orgao = 20});
        sql(db, "INSERT INTO ADMINI.PAIS (CodPais, NomePais) VALUES (1, 'Brasil'), "
                "(2, 'Argentina')");
        // 1 active in Física; 2 leaving Química today; 5 on leave, then gone
        // from Física; 3 a special student; 4 and 6 faculty.
        sql(db, "INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, CodPais, CPF) VALUES "
                "(1, 'Ana', 1, 5), (2, 'Bruno', 2, NULL), (3, 'Carla', 1, NULL), "
                "(4, 'Dora', 1, NULL), (5, 'Eva', 2, NULL), (6, 'Fábio', 1, NULL)");
        // Bruno's admission on 01/03/2023 is the very date used by the admission filter, which
        // shows that the filter includes its first day; Eva, admitted a year earlier, falls out.
        sql(db, "INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, DataIngresso) "
                "VALUES (1, 1, 1, '2024-03-01'), (2, 1, 2, '2023-03-01'), (5, 1, 1, "
                "'2022-03-01')");
        // The doubled apostrophe is SQL's way of writing one, so the stored name is "Trancamento
        // d'Ávila". The three types lead to three different situations, which is what tells a
        // leave or a leaving from a return.
        sql(db, "INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, NomeRegistroAluno, "
                "SitAluDecorrenteRegistro) VALUES (1, 'Abandono', 'DESLIGADO'), "
                "(5, 'Trancamento d''Ávila', 'AFASTADO'), (6, 'Retorno', 'ATIVO')");
        // Eva has a leave, a return and a leaving. The not active listing shows the first and the
        // last but not the return, so she takes two lines there. Bruno's only registration starts
        // on kHoje.
        sql(db, "INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqRegistroAlunoPG, "
                "CodRegistroAluno, DataInicio) VALUES (2, 1, 1, 1, '2026-12-14'), "
                "(5, 1, 1, 5, '2024-01-01'), (5, 1, 2, 6, '2024-07-01'), "
                "(5, 1, 3, 1, '2025-06-01')");
        // Carla's sequence 1 is open and sequence 2 ended in 2020, so she counts as active through
        // one enrolment and as not active through the other.
        sql(db, "INSERT INTO ALUNODISCIPLINAPG (CodPessoa, NrSeqAlunoDisciplinaPG, DataInicio, "
                "DataFim, CodOrgao) VALUES (3, 1, '2026-03-01', NULL, 10), "
                "(3, 2, '2020-03-01', '2020-07-01', 10)");
        sql(db, "INSERT INTO TIPOVINCULOCREDENCIADO (CodTipoVinculoCredenciado, "
                "DenominacaoVinculoCredenciado) VALUES (1, 'Permanente')");
        sql(db, "INSERT INTO ESCOPOCREDENCIAMENTO (CodEscopoCredenc, DenominacaEscopoCredenc) "
                "VALUES (1, 'Programa')");
        sql(db, "INSERT INTO SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento, CodPessoa, CodOrgao, "
                "CodTipoVinculoCredenciado, EscopoCredenciamento) VALUES (1, 4, 10, 1, 1), "
                "(2, 6, 20, 1, 1)");
        // Dora's credentialing in unit 10 has no end; Fábio's in unit 20 ended on 31/12/2024,
        // before kHoje. That splits faculty into one person for each kind.
        sql(db, "INSERT INTO HISTORICOSOLCREDENCIAMENTO (CodSolCredenciamento, DataSolicitacao, "
                "SitCredenciamento, DataInicio, DataFim) VALUES "
                "(1, '2020-01-01', 2, '2020-01-01', NULL), "
                "(2, '2020-01-01', 2, '2020-01-01', '2024-12-31')");
        // Ana's advising points to credentialing 1, which is how Dora comes out as her
        // NomeOrientador. Bruno's, under Fábio, has ended.
        sql(db, "INSERT INTO ORIENTACAOPG (CodPessoa, NrSeqAlunoCursoPG, CodSolCredenciamento, "
                "NrSeqOrientacao, DataInicio, DataFim) VALUES "
                "(1, 1, 1, 1, '2024-03-01', NULL), "
                "(2, 1, 2, 1, '2023-03-01', '2024-12-31')");
        sql(db, "INSERT INTO IDIOMA (CodIdioma, NomeIdioma) VALUES (1, 'Inglês')");
        // Eva has no proficiency on purpose: the extraction lists Ana and Bruno only, while the
        // person pick of the same kind offers her too.
        sql(db, "INSERT INTO PROFICIENCIAIDIOMAPG (CodPessoa, NrSeqAlunoCursoPG, CodIdioma, "
                "NrSeqProficienciaPG, DataProva) VALUES (1, 1, 1, 1, '2024-05-01'), "
                "(2, 1, 1, 1, '2023-05-01')");
        // The activities case expects this period as "2024/1", without its letter S.
        sql(db, "INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, AnoPeriodo, SiglaPeriodo, "
                "OrdemPeriodo) VALUES (20241, 2024, 'S', 1)");
        sql(db, "INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, NomeAtividadeEnsino) VALUES "
                "(100, 'Mecânica')");
        sql(db, "INSERT INTO DISCIPLINATEMPORAL (CodAtividadeEnsino, PeriodoLetivoInicio, "
                "NomeDisciplina, NrCreditos) VALUES (100, 20241, 'Mecânica', 4)");
        // All three students took the same class, so what separates them in the activities cases
        // is their situation alone. Bruno, leaving today, is in neither the active nor the not
        // active list.
        sql(db, "INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, PeriodoLetivoValidade, "
                "CodAtividadeEnsino, CodTurma, NrSeqTurma, Conceito) VALUES "
                "(1, 20241, 100, 'A', 1, 'A'), (2, 20241, 100, 'A', 1, 'B'), "
                "(5, 20241, 100, 'A', 1, 'C')");
    }

    // The rows, each as the given columns joined by "|".
    QStringList linhas(const CriteriosExtracao& c, const QStringList& colunas)
    {
        // Statement and parameters come from the criteria together and are run as they are. Rows
        // keep the order of the query, so comparing the list also checks the sort, and a null
        // column gives an empty part, as in "Carla|".
        const db::Statement st = SqlExtracao(c);
        const db::RowSet rs = db::select(db, st.sql, st.params);
        QStringList r;
        for (int i = 0; i < rs.size(); ++i) {
            QStringList v;
            for (const QString& col : colunas)
                v << rs.text(i, col);
            r << v.join(QLatin1Char('|'));
        }
        return r;
    }
};

// Criteria with everything else at its default. The faculty and advising kinds carry their state
// in tipo: DocenteNaoAtivo is built here with situacao Ativos and still takes the ended
// credentialing.
CriteriosExtracao criterios(TipoExtracao tipo, SituacaoExtracao situacao = SituacaoExtracao::Ativos)
{
    CriteriosExtracao c;
    c.tipo = tipo;
    c.situacao = situacao;
    // A fixed day keeps the expected rows the same whenever the tests run.
    c.hoje = kHoje;
    return c;
}

TEST_F(ExtracaoArquivosTest, EachVariantTakesItsRows)
{
    using T = TipoExtracao;
    using S = SituacaoExtracao;
    const QStringList nome{QStringLiteral("NomePessoa")};
    struct Caso
    {
        const char* nome;
        CriteriosExtracao c;
        QStringList colunas;
        QStringList esperado;
    };
    // Takes the criteria by value, lets f change that copy and returns it, so a case can set extra
    // fields inside the initializer of the table.
    auto com = [](CriteriosExtracao c, const std::function<void(CriteriosExtracao&)>& f) {
        f(c);
        return c;
    };
    // Bruno's leaving on kHoje sets the kinds apart: Alunos lists him as not active, because the
    // registration itself is listed, while AtividadeAluno and AlunosEEspeciais ask for a leaving
    // before today and omit him.
    const Caso casos[] = {
        {"faculty: the open credentialing", criterios(T::DocenteAtivo), nome, {"Dora"}},
        {"faculty: an open credentialing is never ended",
         criterios(T::DocenteNaoAtivo),
         nome,
         {"Fábio"}},
        {"students leaving today are not active", criterios(T::Alunos), nome, {"Ana"}},
        {"every student under Todos",
         criterios(T::Alunos, S::Todos),
         nome,
         {"Ana", "Bruno", "Eva"}},
        // Bruno leaves today: listed by his leaving; Eva by both her leave
        // and her leaving.
        {"not active: every leave and leaving registration",
         criterios(T::Alunos, S::NaoAtivos),
         {QStringLiteral("NomePessoa"), QStringLiteral("NomeRegistroAluno")},
         {"Bruno|Abandono", "Eva|Abandono", "Eva|Trancamento d'Ávila"}},
        {"not active: the chosen type with an apostrophe",
         com(criterios(T::Alunos, S::NaoAtivos), [](auto& c) { c.tiposAfastamento = {5}; }),
         {QStringLiteral("NomePessoa"), QStringLiteral("NomeRegistroAluno")},
         {"Eva|Trancamento d'Ávila"}},
        {"activities: not active is strictly before today",
         criterios(T::AtividadeAluno, S::NaoAtivos),
         {QStringLiteral("NomePessoa"), QStringLiteral("NomeAtividadeEnsino"),
          QStringLiteral("Validade")},
         {"Eva|Mecânica|2024/1"}},
        {"activities: active", criterios(T::AtividadeAluno), nome, {"Ana"}},
        {"both: active students and the open special enrolment",
         criterios(T::AlunosEEspeciais),
         {QStringLiteral("NomePessoa"), QStringLiteral("NomeCurso")},
         {"Ana|Física", "Carla|"}},
        {"both: not active strictly before today",
         criterios(T::AlunosEEspeciais, S::NaoAtivos),
         nome,
         {"Carla", "Eva"}},
        {"both: a course has no special student",
         com(criterios(T::AlunosEEspeciais, S::Todos),
             [](auto& c) {
                 c.escopo = EscopoExtracao::Terceiro;
                 c.codCurso = 2;
             }),
         nome,
         {"Bruno"}},
        {"special: the open enrolment",
         criterios(T::AlunosEspeciais),
         {QStringLiteral("NomePessoa"), QStringLiteral("DataFim")},
         {"Carla|"}},
        {"special: the ended one", criterios(T::AlunosEspeciais, S::NaoAtivos), nome, {"Carla"}},
        {"advisings: open",
         criterios(T::OrientacoesAtivas),
         {QStringLiteral("NomePessoa"), QStringLiteral("NomeOrientador")},
         {"Ana|Dora"}},
        {"advisings: ended", criterios(T::OrientacoesNaoAtivas), nome, {"Bruno"}},
        {"advisings: a course keeps its own",
         com(criterios(T::OrientacoesNaoAtivas),
             [](auto& c) {
                 // The only ended advising is Bruno's, in course 2, so asking for course 1 must
                 // return nothing.
                 c.escopo = EscopoExtracao::Terceiro;
                 c.codCurso = 1;
             }),
         nome,
         {}},
        {"proficiency: every record", criterios(T::Proficiencia), nome, {"Ana", "Bruno"}},
        {"country filter",
         com(criterios(T::Alunos, S::Todos), [](auto& c) { c.pais = 2; }),
         nome,
         {"Bruno", "Eva"}},
        {"admission from a date on",
         com(criterios(T::Alunos, S::Todos), [](auto& c) { c.ingressoDe = QDate(2023, 3, 1); }),
         nome,
         {"Ana", "Bruno"}},
        {"program scope",
         com(criterios(T::Alunos, S::Todos),
             [](auto& c) {
                 // Unit 20 owns only course 2, which leaves Bruno.
                 c.escopo = EscopoExtracao::Programa;
                 c.codOrgao = 20;
             }),
         nome,
         {"Bruno"}},
    };
    for (const Caso& caso : casos) {
        QStringList esperado;
        for (const QString& e : caso.esperado)
            esperado << e;
        // The comparison is positional: the right people in another order fail too. The case name
        // tells which entry of the table broke.
        EXPECT_EQ(linhas(caso.c, caso.colunas), esperado) << caso.nome;
    }
}

TEST_F(ExtracaoArquivosTest, SortListOrdersTheRows)
{
    // "País" moved up and "Nome da Pessoa" flipped: by country, then name
    // descending.
    CriteriosExtracao c = criterios(TipoExtracao::Alunos, SituacaoExtracao::Todos);
    // The swap must come before the flip: only after it does index 1 hold the name. Argentina
    // sorts ahead of Brasil, and within it Eva comes before Bruno because names run downwards.
    c.classificacao.swapItemsAt(0, 1);
    c.classificacao[1].descendente = true;
    EXPECT_EQ(linhas(c, {QStringLiteral("NomePessoa")}),
              (QStringList{QStringLiteral("Eva"), QStringLiteral("Bruno"), QStringLiteral("Ana")}));
    // Special students ignore the course entries wherever they stand.
    c.classificacao = classificacaoInicial();
    // Puts a course entry in first place, where it would lead the ORDER BY if it were not left
    // out.
    c.classificacao.move(3, 0);
    EXPECT_EQ(GeraOrderBy(c.classificacao, false),
              QStringLiteral(" ORDER BY NomePessoa ASC,NomePais ASC"));
    // The list still starts with the course entry, so this checks that SqlExtracao leaves it out
    // for special students by itself.
    c.tipo = TipoExtracao::AlunosEspeciais;
    EXPECT_FALSE(SqlExtracao(c).sql.contains(QLatin1String("NomeCurso ASC")));
}

TEST_F(ExtracaoArquivosTest, RightsLimitARestrictedUserToHisUnits)
{
    CriteriosExtracao c = criterios(TipoExtracao::Alunos, SituacaoExtracao::Todos);
    // With escopoTotal at its default, the statement must not mention the rights table for these
    // kinds. They are only built here, not run; the table is created further down.
    for (TipoExtracao t : {TipoExtracao::Alunos, TipoExtracao::AlunosEEspeciais,
                           TipoExtracao::AtividadeAluno, TipoExtracao::DocenteAtivo,
                           TipoExtracao::OrientacoesAtivas, TipoExtracao::Proficiencia}) {
        c.tipo = t;
        EXPECT_FALSE(SqlExtracao(c).sql.contains(QLatin1String("DIREITOSORGAOPG")));
    }
    sql(db, "CREATE TEMP TABLE DIREITOSORGAOPG (CodOrgao INTEGER, Escopo VARCHAR(1), "
            "Aplicacao VARCHAR(8))");
    // The two rows share the scope H and differ in unit and Aplicacao. Only the pg0001 row is
    // expected to count, so unit 20 is visible and unit 10 is not, although both units are in the
    // table.
    sql(db, "INSERT INTO DIREITOSORGAOPG VALUES (20, 'H', 'pg0001'), (10, 'H', 'pg0002')");
    c.escopoTotal = false;
    c.tipo = TipoExtracao::Alunos;
    EXPECT_EQ(linhas(c, {QStringLiteral("NomePessoa")}), QStringList{QStringLiteral("Bruno")});
    // Fábio's credentialing belongs to unit 20, so he remains visible; Dora's belongs to unit 10,
    // which is why the active kind comes back empty below.
    c.tipo = TipoExtracao::DocenteNaoAtivo;
    EXPECT_EQ(linhas(c, {QStringLiteral("NomePessoa")}), QStringList{QStringLiteral("Fábio")});
    c.tipo = TipoExtracao::DocenteAtivo;
    EXPECT_TRUE(linhas(c, {QStringLiteral("NomePessoa")}).isEmpty());
}

} // namespace

namespace {

// Each kind's person pick lists whom its extraction takes, with the row's
// sequence, the person's country and the variant's situation.
TEST_F(ExtracaoArquivosTest, PersonPicksOfEachKind)
{
    using T = TipoExtracao;
    using S = SituacaoExtracao;
    // The sequence shows which enrolment was picked: Carla comes with 1 while active and with 2
    // when not active. Faculty have no enrolment and carry 0.
    struct Caso
    {
        T tipo;
        S situacao;
        QStringList esperado; // name|sequence|country
    } casos[] = {
        {T::DocenteAtivo, S::Ativos, {"Dora|0|Brasil"}},
        {T::DocenteNaoAtivo, S::Ativos, {"Fábio|0|Brasil"}},
        {T::Alunos, S::Ativos, {"Ana|1|Brasil"}},
        {T::Alunos, S::Todos, {"Ana|1|Brasil", "Bruno|1|Argentina", "Eva|1|Argentina"}},
        {T::Alunos, S::NaoAtivos, {"Bruno|1|Argentina", "Eva|1|Argentina"}},
        {T::AlunosEspeciais, S::Ativos, {"Carla|1|Brasil"}},
        {T::AlunosEspeciais, S::NaoAtivos, {"Carla|2|Brasil"}},
        // Both kinds: Bruno leaves today, not yet before today.
        {T::AlunosEEspeciais, S::Ativos, {"Ana|1|Brasil", "Carla|1|Brasil"}},
        {T::AlunosEEspeciais, S::NaoAtivos, {"Carla|2|Brasil", "Eva|1|Argentina"}},
        {T::AtividadeAluno, S::Todos, {"Ana|1|Brasil", "Bruno|1|Argentina", "Eva|1|Argentina"}},
        {T::Proficiencia, S::Ativos, {"Ana|1|Brasil", "Bruno|1|Argentina", "Eva|1|Argentina"}},
    };
    for (const Caso& c : casos) {
        // The cases have no name, so kind and situation as numbers identify the one that failed.
        SCOPED_TRACE(testing::Message() << int(c.tipo) << '/' << int(c.situacao));
        // Uses the same criteria as the extraction but a query of its own, which offers a person
        // once per enrolment: Eva appears once under not active students, where the extraction
        // gives her two lines.
        const db::Statement st = SqlEscolhaPessoa(criterios(c.tipo, c.situacao));
        const db::RowSet rs = db::select(db, st.sql, st.params);
        QStringList r;
        for (int i = 0; i < rs.size(); ++i)
            r << rs.text(i, QStringLiteral("NomePessoa")) + QLatin1Char('|') +
                     rs.text(i, QStringLiteral("NrSeqAluno")) + QLatin1Char('|') +
                     rs.text(i, QStringLiteral("NomePais"));
        EXPECT_EQ(r, c.esperado);
    }
}

} // namespace
