// Demonstration rows of the programs: concentration areas, research lines
// and projects, evaluations, associated units, commissions, approval indices
// and the directors that name each program's coordinator.
#include "platform/db/sql.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace schema {

namespace {

using demo::dt;
using demo::nulo;
using demo::u8;

// The seed of one program. Whatever isn't listed here, such as line numbers, people and dates, is
// computed from codigo or from the loop positions.
struct Programa
{
    // codigo also serves as the number of the program's commission and of its director function,
    // so it must be free in those tables as well.
    int codigo, orgao, superior;
    const char* area; // knowledge area of its lines and projects
    // The sizes of these two arrays are repeated as the loop bounds 2 and 3 below; change them
    // together.
    const char* areas[2];
    const char* linhas[3];
};

// The order matters: lines and projects are numbered across the whole table, so moving a program
// gives its lines and projects other codes.
const Programa kProgramas[] = {
    {1,
     200,
     100,
     "10100008",
     {"Álgebra e Geometria", "Análise e Equações Diferenciais"},
     {"Teoria de Grupos", "Geometria Diferencial", "Equações Diferenciais Parciais"}},
    {2,
     201,
     101,
     "10500006",
     {"Física da Matéria Condensada", "Física de Partículas"},
     {"Materiais Magnéticos", "Supercondutividade", "Física de Altas Energias"}},
    {3,
     202,
     102,
     "10300007",
     {"Sistemas de Computação", "Inteligência Computacional"},
     {"Bancos de Dados", "Redes de Computadores", "Aprendizado de Máquina"}},
};

} // namespace

// Inserts without looking for existing rows, so it expects a database that doesn't hold them yet.
// The agency goes in first because the evaluations of every program below name organ 727.
void insertDemoPrograma(const QSqlDatabase& c)
{
    // The national evaluation agency, which grades programs by years.
    db::exec(
        c,
        QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao, SiglaOrgao, "
                       "NomeConsulta) VALUES (727, :N, 'CAPES', :C)"),
        {{QStringLiteral("N"), u8("Coordenação de Aperfeiçoamento de Pessoal de Nível Superior")},
         {QStringLiteral("C"),
          QStringLiteral("COORDENACAO DE APERFEICOAMENTO DE PESSOAL DE NIVEL SUPERIOR")}});

    // Type 1 is the one the grade values and the minimum below refer to. Type 2 is defined without
    // values here.
    db::exec(c, u8("INSERT INTO TIPOINDICEAPROVEITAMENTO (TipoIndiceAproveitamento, "
                   "DenominacaoTipoIndice, Sigla) VALUES (1, 'Coeficiente de Rendimento', "
                   "'CR'), (2, 'Índice de Aprovação', 'IA')"));

    int linha = 0;
    // Advances in step with linha, so a project has the same number as its line. The demonstration
    // of projects counts on project 4 being the second program's first and on 10 being free; an
    // extra line here would break both.
    int projeto = 0;
    for (const Programa& p : kProgramas) {
        // Shared by the statements that need just the program and its unit.
        const db::Params programa{{QStringLiteral("P"), p.codigo}, {QStringLiteral("O"), p.orgao}};
        // The commission every program receives, under its superior unit.
        db::exec(c,
                 QStringLiteral("INSERT INTO COMISSAO (CodComissao, CategoriaComissao, "
                                "CodOrgaoPai) VALUES (:P, 2, :S)"),
                 {{QStringLiteral("P"), p.codigo}, {QStringLiteral("S"), p.superior}});
        // :P is bound twice on purpose, as the commission has the number of its program. That
        // takes numbers 1 to 3 for commissions.
        db::exec(c,
                 QStringLiteral("INSERT INTO COMISSAOTRELMOSIS (CodComissao, CodPrograma, "
                                "CodOrgao) VALUES (:P, :P, :O)"),
                 programa);
        // Associates the superior unit, not the program's own, from 1995-03-01, with an empty date
        // passed as the end.
        db::exec(c,
                 QStringLiteral("INSERT INTO ORGAOASSOCIADO (CodPrograma, CodOrgao, DataInicio, "
                                "DataFim) VALUES (:P, :S, :I, :F)"),
                 {{QStringLiteral("P"), p.codigo},
                  {QStringLiteral("S"), p.superior},
                  {QStringLiteral("I"), dt(QDate(1995, 3, 1))},
                  {QStringLiteral("F"), dt({})}});

        // The director's function of the program's unit, held by a servant.
        db::exec(c,
                 QStringLiteral("INSERT INTO ADMINI.QUADROFUNCOES (NrSeqFuncao, CodOrgao, "
                                "DirigenteOrgao) VALUES (:P, :O, 'S')"),
                 programa);
        // The servant's number is 50010 plus the program code, giving 50011 to 50013, and those
        // servants have to match people loaded elsewhere. A null DataFim leaves the occupation
        // open.
        db::exec(c,
                 QStringLiteral("INSERT INTO ADMINI.HISTORICOOCUPACAOFUNCAO (NrSeqFuncao, "
                                "MatriculaServidor, DataFim) VALUES (:P, :M, NULL)"),
                 {{QStringLiteral("P"), p.codigo}, {QStringLiteral("M"), 50010 + p.codigo}});

        // Graded by years, one four-year period after the other.
        const struct
        {
            // Both years are included: 2013 and 2016 become 2013-01-01 to 2016-12-31, and the next
            // period starts the day after, so grades neither overlap nor leave a gap.
            int inicio, fim;
            const char* conceito;
        } avaliacoes[] = {{2013, 2016, "5"}, {2017, 2020, "6"}};
        for (const auto& a : avaliacoes)
            db::exec(c,
                     QStringLiteral("INSERT INTO HISTORICOAVALIAPROGRAMAPG (CodPrograma, "
                                    "DataInicioConceito, DataFimConceito, Conceito, CodOrgao) "
                                    "VALUES (:P, :I, :F, :C, 727)"),
                     {{QStringLiteral("P"), p.codigo},
                      {QStringLiteral("I"), dt(QDate(a.inicio, 1, 1))},
                      {QStringLiteral("F"), dt(QDate(a.fim, 12, 31))},
                      {QStringLiteral("C"), u8(a.conceito)}});

        // Area numbers restart at 1 in each program, so an area is identified by program and
        // number together. Its CodCAPES is the same number as text.
        for (int a = 0; a < 2; ++a)
            db::exec(c,
                     QStringLiteral("INSERT INTO AREACONCENTRACAO (CodPrograma, "
                                    "CodAreaConcentracao, NomeAreaConcentracao, DataInicio, "
                                    "CodCAPES) VALUES (:P, :A, :N, :I, :C)"),
                     {{QStringLiteral("P"), p.codigo},
                      {QStringLiteral("A"), a + 1},
                      {QStringLiteral("N"), u8(p.areas[a])},
                      {QStringLiteral("I"), dt(QDate(1995, 3, 1))},
                      {QStringLiteral("C"), QString::number(a + 1)}});

        // The last line of each program is closed, with its project concluded.
        for (int l = 0; l < 3; ++l) {
            // Incremented before use, so codes start at 1 and linha holds the current line for the
            // rest of this pass.
            ++linha;
            // Governs the status and end date of both the line and its project, so the two are
            // closed together.
            const bool encerrada = l == 2;
            // The first line belongs to area 1 and the other two to area 2, so both areas have
            // lines. Starts are 2005, 2006 and 2007. An open line has status 1 and a null end; the
            // closed one has status 2 and ends on 2020-12-31.
            db::exec(c,
                     QStringLiteral("INSERT INTO LINHAPESQUISA (CodLinha, NomeLinhaPesquisa, "
                                    "DataInicio, DataFim, SitLinhaPesquisa, "
                                    "IndicadorVinculoLinha, CodPrograma, CodAreaConcentracao, "
                                    "CodOrgao) VALUES (:L, :N, :I, :F, :S, 'C', :P, :A, :O)"),
                     {{QStringLiteral("L"), linha},
                      {QStringLiteral("N"), u8(p.linhas[l])},
                      {QStringLiteral("I"), QDate(2005 + l, 3, 1)},
                      {QStringLiteral("F"), encerrada ? QVariant(QDate(2020, 12, 31))
                                                      : QVariant(QMetaType::fromType<QDate>())},
                      {QStringLiteral("S"), encerrada ? 2 : 1},
                      {QStringLiteral("P"), p.codigo},
                      {QStringLiteral("A"), l == 0 ? 1 : 2},
                      {QStringLiteral("O"), p.orgao}});
            // Gives the line its knowledge area; the project below repeats the same code.
            db::exec(c,
                     QStringLiteral("INSERT INTO AREALINHA (CodLinha, CodAreaConhecimento) "
                                    "VALUES (:L, :A)"),
                     {{QStringLiteral("L"), linha}, {QStringLiteral("A"), u8(p.area)}});
            ++projeto;
            // An open project has status 0, unlike an open line, which has 1; both use 2 when
            // closed. Project dates stay within those of the line: the third line runs from
            // 2007-03-01 to 2020-12-31 and its project from 2012-03-01 to 2019-12-31.
            db::exec(c,
                     QStringLiteral("INSERT INTO PROJETOPESQUISA (CodProjeto, TituloProjeto, "
                                    "IndicadorVinculoProjeto, CodLinha, SitProjetoPesquisa, "
                                    "DataInicio, DataFim, CodAreaConhecimento, LocalOrigem, "
                                    "UnidadeOrigem) VALUES (:J, :T, 'L', :L, :S, :I, :F, :A, :O, "
                                    ":U)"),
                     {{QStringLiteral("J"), projeto},
                      {QStringLiteral("T"), u8("Projeto: ") + u8(p.linhas[l])},
                      {QStringLiteral("L"), linha},
                      {QStringLiteral("S"), encerrada ? 2 : 0},
                      {QStringLiteral("I"), QDate(2010 + l, 3, 1)},
                      {QStringLiteral("F"), encerrada ? QVariant(QDate(2019, 12, 31))
                                                      : QVariant(QMetaType::fromType<QDate>())},
                      {QStringLiteral("A"), u8(p.area)},
                      {QStringLiteral("O"), p.orgao},
                      {QStringLiteral("U"), p.superior}});
            // Makes person 1010 plus the program code the coordinator ('C'), so 1011 to 1013, from
            // the day the project starts. These people must be among the demonstration people.
            db::exec(c,
                     QStringLiteral("INSERT INTO ATIVIDADEPESQUISA (CodProjeto, CodPessoa, "
                                    "DataInicio, FormaParticipacao) VALUES (:J, :C, :I, 'C')"),
                     {{QStringLiteral("J"), projeto},
                      {QStringLiteral("C"), 1010 + p.codigo},
                      {QStringLiteral("I"), QDate(2010 + l, 3, 1)}});
        }

        // Approval indices of the program's unit from the first period of 2025.
        const struct
        {
            // Grade and value are both text; the value becomes a number in the SQL cast.
            const char* conceito;
            const char* valor;
        } indices[] = {{"A", "4.00"}, {"B", "3.00"}, {"C", "2.00"}, {"D", "1.00"}, {"FF", "0.00"}};
        // Casting the text to NUMERIC(5,2) keeps the two decimals exact, with no floating-point
        // value on the way. The null end leaves the values open from period 2025012.
        for (const auto& i : indices)
            db::exec(c,
                     QStringLiteral("INSERT INTO INDICEAPROVEITAMENTOPG (CodOrgao, "
                                    "TipoIndiceAproveitamento, Conceito, PeriodoLetivoInicio, "
                                    "PeriodoLetivoFim, Valor) VALUES (:O, 1, :C, 2025012, :F, "
                                    "CAST(:V AS NUMERIC(5,2)))"),
                     {{QStringLiteral("O"), p.orgao},
                      {QStringLiteral("C"), u8(i.conceito)},
                      {QStringLiteral("F"), nulo()},
                      {QStringLiteral("V"), u8(i.valor)}});
        // Starts in the same period and uses the same index type as the values above, so the two
        // can be compared. The minimum of 2 equals the value of grade C.
        db::exec(c,
                 QStringLiteral("INSERT INTO APROVEITAMENTOMINIMOPG (CodOrgao, "
                                "TipoIndiceAproveitamento, PeriodoLetivoInicio, "
                                "ValorMinimoAproveitamento) VALUES (:O, 1, 2025012, 2)"),
                 {{QStringLiteral("O"), p.orgao}});
    }
}

} // namespace schema
