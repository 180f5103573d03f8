// Demonstration rows of the research projects: the second program's first
// line project with every detail, an isolated project, the activities of team
// members (one of each kind past its validity), commissions of several
// categories and a quota scholarship held by the project.
#include "platform/db/sql.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

#include <QDate>
#include <QString>

namespace schema {

namespace {

using demo::run;
using demo::u8;

// Wraps a date for binding. An absent date goes through semData() instead, as this function makes
// no null.
QVariant dataProjeto(int y, int m, int d)
{
    return QDate(y, m, d);
}

// A null that keeps the date type, bound where a participation has no end.
QVariant semData()
{
    return QVariant(QMetaType::fromType<QDate>());
}

// The second program's first line project (unit 201 under 101), and the
// isolated one added here in the first program's unit.
constexpr int kProjetoLinha = 4;
// Follows the nine projects that insertDemoPrograma numbers from 1 (three programs of three lines
// each). Both constants have to move if that count changes.
constexpr int kProjetoIsolado = 10;

// Creates the rows that the later steps refer to by fixed code: activities, group, attachment
// types, commissions and the scholarship. The codes written here are repeated in those steps.
void insereReferencias(const QSqlDatabase& c)
{
    // 'DIG' expired on 2010-12-31 and the team below has a member using it from 2011-08-01, which
    // gives a case of an activity past its validity. 'LAB' has no limit.
    run(c, "INSERT INTO ATIVIDADETECNICA (CodAtividadeTecnica, NomeAtividadeTecnica, "
           "DataValidade) VALUES ('LAB', 'Técnico de laboratório', NULL), "
           "('DIG', 'Digitação de dados', '2010-12-31')");
    // The same pair for other activities: number 2 expired on 2012-06-30 and is used from
    // 2016-01-01, number 1 is open.
    run(c, "INSERT INTO OUTRASATIVIDADES (CodOutraAtividade, NomeOutraAtividade, DataValidade) "
           "VALUES (1, 'Divulgação científica', NULL), (2, 'Apoio administrativo', '2012-06-30')");
    run(c, "INSERT INTO GRUPOPESQUISA (CodGrupo, NomeGrupo) VALUES (1, 'Grupo de Magnetismo "
           "e Materiais')");
    // The flag agrees with the attachments added later: type 1 ('S') gets validity dates, type 2
    // ('N') gets nulls.
    run(c, "INSERT INTO TIPOANEXOPROJETO (CodTipoAnexoProjeto, DenominacaoTipoAnexoProjeto, "
           "IndicadorPeriodoValidade) VALUES (1, 'Parecer do comitê de ética', 'S'), "
           "(2, 'Plano de trabalho', 'N')");

    // One commission per category that names projects' evaluations.
    run(c, "INSERT INTO COMISSAO (CodComissao, Descricao, CategoriaComissao) VALUES "
           "(101, 'Comissão de pesquisa do centro', 1), (102, 'Comitê de ética', 8), "
           "(103, 'Comissão interna de avaliação', 3), (104, 'Câmara de pesquisa', 7)");
    // Each commission also has a row under the same code in the table of its category: 1 here, 8
    // for ethics, 3 for the internal one and 7 for the chamber. Keep category and table in step
    // when adding one. Numbers from 101 avoid those that the programs' commissions take.
    run(c, "INSERT INTO COMISSAOPESQUISA (CodComissao, CodOrgao) VALUES (101, 101)");
    run(c, "INSERT INTO COMISSAOETICA (CodComissao, CodOrgao) VALUES (102, 101)");
    run(c, "INSERT INTO COMISSAOINTERNA (CodComissao, NomeComissao) VALUES "
           "(103, 'Comissão Interna de Avaliação de Projetos')");
    run(c, "INSERT INTO CAMARA (CodComissao, CodOrgao) VALUES (104, 1340)");

    // A quota scholarship of the program's own database.
    run(c, "INSERT INTO TIPOBOLSA (CodTipoBolsa, NomeBolsa) VALUES (1, 'Iniciação Científica')");
    run(c, "INSERT INTO PROGRAMAFOMENTO (CodProgramaFomento, NomeProgramaFomento) VALUES "
           "(1, 'Programa Institucional de Bolsas de Iniciação Científica')");
    // Organ 727 is the agency inserted by insertDemoPrograma.
    run(c, "INSERT INTO PROGRAMABOLSAS (CodProgramaBolsas, CodOrgao, CodTipoBolsa, "
           "IndicadorAtualizacao) VALUES (1, 727, 1, 0)");
    // Comes last in this chain because it names the scholarship program and the funding program
    // created just above.
    run(c, "INSERT INTO BOLSA (CodBolsa, CodProgramaBolsas, CodProgramaFomento, StatusBolsa, "
           "SitBolsa, Quota, IndicadorVinculoBolsa) VALUES (1, 1, 1, 1, 1, 2, 1)");
}

// Extends a project that must already exist. On a missing row the UPDATE would change nothing and
// raise no error, while the inserts after it would still name project 4.
void completaProjetoDaLinha(const QSqlDatabase& c)
{
    // Shared by the statements below whose one parameter is the project; those with more values
    // build their own list.
    const db::Params p{{QStringLiteral("J"), kProjetoLinha}};
    // The search title is computed in SQL from the title already stored, "Projeto: " plus the name
    // of the line, so the two agree. Group 1 and commission 101 come from insereReferencias.
    db::exec(c,
             QStringLiteral("UPDATE PROJETOPESQUISA SET ObjetivoProjeto = :Ob, Descricao = :De, "
                            "MotivacaoProjeto = :Mo, MetodologiaProjeto = :Me, "
                            "Bibliografia = :Bi, DataPrevisaoFim = :Pr, CodGrupo = 1, "
                            "CodComissao = 101, LocalRealizacao = 201, TituloConsulta = "
                            "UPPER(TituloProjeto) WHERE CodProjeto = :J"),
             {{QStringLiteral("J"), kProjetoLinha},
              {QStringLiteral("Ob"), u8("Medir a anisotropia de filmes finos magnéticos.")},
              {QStringLiteral("De"), u8("Crescimento de amostras e medidas de magnetização.")},
              {QStringLiteral("Mo"), u8("Memórias magnéticas de baixo consumo.")},
              {QStringLiteral("Me"),
               u8("Magnetometria de amostra vibrante e simulação micromagnética.")},
              {QStringLiteral("Bi"), u8("Cullity, Introduction to Magnetic Materials.")},
              {QStringLiteral("Pr"), dataProjeto(2027, 12, 31)}});

    // Beside the coordinator (from the program's demonstration): a
    // researcher, a technician whose activity is past its validity, a
    // doctoral student, another activity and a participation that ended.
    const struct
    {
        int pessoa;
        // An empty initializer gives an invalid QDate, which the loop stores as null, a
        // participation still open.
        QDate inicio, fim;
        const char* forma;
        // Filled for form 'T' alone, with a code from ATIVIDADETECNICA; nullptr is stored as null.
        const char* tecnica;
        // Filled for form 'X' alone. 0 stands for no activity and becomes null, so a real code
        // can't be 0.
        int outra;
    } equipe[] = {
        {1030, {2010, 3, 1}, {}, "P", nullptr, 0},
        {1031, {2011, 8, 1}, {}, "T", "DIG", 0},
        {1032, {2012, 3, 1}, {}, "T", "LAB", 0},
        {1033, {2014, 3, 1}, {2018, 2, 28}, "D", nullptr, 0},
        {1034, {2015, 1, 1}, {}, "X", nullptr, 1},
        {1035, {2016, 1, 1}, {}, "X", nullptr, 2},
    };
    // Adds six members to the coordinator, person 1012, who already has a row for this project.
    // None of them repeats that person.
    for (const auto& m : equipe)
        db::exec(c,
                 QStringLiteral("INSERT INTO ATIVIDADEPESQUISA (CodProjeto, CodPessoa, DataInicio, "
                                "DataFim, FormaParticipacao, CodAtividadeTecnica, "
                                "CodOutraAtividade) VALUES (:J, :P, :I, :F, :Fo, :T, :O)"),
                 {{QStringLiteral("J"), kProjetoLinha},
                  {QStringLiteral("P"), m.pessoa},
                  {QStringLiteral("I"), m.inicio},
                  {QStringLiteral("F"), m.fim.isValid() ? QVariant(m.fim) : semData()},
                  {QStringLiteral("Fo"), u8(m.forma)},
                  {QStringLiteral("T"),
                   m.tecnica ? QVariant(u8(m.tecnica)) : QVariant(QMetaType::fromType<QString>())},
                  {QStringLiteral("O"), m.outra ? QVariant(m.outra) : demo::nulo()}});

    // NrSeq numbers the external researchers within the project, and DataFim is null for the one
    // still taking part.
    run(c,
        "INSERT INTO PESQUISADOREXTERNO (CodProjeto, NrSeq, NomePesquisador, CodOrgao, "
        "DataInicio, DataFim, FormaParticipacao, CodAtividadeTecnica, CodOutraAtividade) VALUES "
        "(:J, 1, 'HELENA MARQUES DUARTE', 9001, '2010-03-01', NULL, 'P', NULL, NULL), "
        "(:J, 2, 'JOÃO PEDRO LACERDA', 9002, '2013-03-01', '2016-12-31', 'D', NULL, NULL)",
        p);
    run(c, "INSERT INTO APOIOEXTERNOPROJETO (CodProjeto, CodOrgao) VALUES (:J, 9001)", p);
    run(c,
        "INSERT INTO PALAVRACHPROJETO (CodProjeto, PalavraChave) VALUES (:J, 'MAGNETISMO'), "
        "(:J, 'FILMES FINOS'), (:J, 'ANISOTROPIA')",
        p);
    run(c,
        "INSERT INTO URLPROJETOPESQUISA (CodProjeto, NrSeqURL, URLProjeto) VALUES "
        "(:J, 1, 'https://www.qorva.edu.br/fis/magnetismo'), "
        "(:J, 2, 'https://www.qorva.edu.br/fis/magnetismo/amostras')",
        p);
    // One evaluation per commission from 101 to 104, with four different situations. The one from
    // 103 has no opinion date, which gives a case still waiting for its opinion.
    run(c,
        "INSERT INTO AVALIACAOPROJETO (CodComissao, CodProjeto, Situacao, DataEncaminhamento, "
        "DataParecer) VALUES (101, :J, 2, '2010-01-15', '2010-02-20'), "
        "(102, :J, 1, '2010-01-15', '2010-02-05'), (103, :J, 0, '2025-09-01', NULL), "
        "(104, :J, 5, '2024-04-10', '2024-05-02')",
        p);
    run(c,
        "INSERT INTO ANEXOPROJETO (CodProjeto, CodTipoAnexoProjeto, LocalizacaoAnexo, "
        "DataInicioValidade, DataFimValidade) VALUES (:J, 1, 'projetos/4/etica.pdf', "
        "'2010-02-05', '2030-02-04'), (:J, 2, 'projetos/4/plano.pdf', NULL, NULL)",
        p);
    // Links scholarship 1 to the project for a single year, 2015-03-01 to 2016-02-28, requested
    // before it began.
    run(c,
        "INSERT INTO BOLSAPROJETO (CodBolsa, CodProjeto, DataSolicitacao, DataInicio, DataFim) "
        "VALUES (1, :J, '2015-01-20', '2015-03-01', '2016-02-28')",
        p);
}

// Creates a whole project instead of completing one, so the project row must precede its team,
// keyword and external researcher.
void insereProjetoIsolado(const QSqlDatabase& c)
{
    // Born in the first program's unit (200, under 100), with no line.
    const db::Params p{{QStringLiteral("J"), kProjetoIsolado}};
    // 'I' marks the project as isolated where line projects have 'L'. CodLinha is left out and a
    // free-text LinhaTematica is given in its place. The search title is written out in capitals
    // without accents.
    run(c,
        "INSERT INTO PROJETOPESQUISA (CodProjeto, TituloProjeto, TituloConsulta, "
        "ObjetivoProjeto, IndicadorVinculoProjeto, LinhaTematica, SitProjetoPesquisa, "
        "DataInicio, DataPrevisaoFim, CodAreaConhecimento, LocalOrigem, UnidadeOrigem, "
        "LocalRealizacao) VALUES (:J, 'Ensino de Matemática em Escolas Rurais', "
        "'ENSINO DE MATEMATICA EM ESCOLAS RURAIS', 'Materiais para classes multisseriadas.', "
        "'I', 'Educação Matemática', 0, '2024-03-01', '2026-12-31', '10100008', 200, 100, 200)",
        p);
    // Person 1011 also coordinates the first program's line projects, so one person has projects
    // of both kinds.
    run(c,
        "INSERT INTO ATIVIDADEPESQUISA (CodProjeto, CodPessoa, DataInicio, DataFim, "
        "FormaParticipacao) VALUES (:J, 1011, '2024-03-01', NULL, 'C'), "
        "(:J, 1036, '2024-03-01', NULL, 'M')",
        p);
    run(c, "INSERT INTO PALAVRACHPROJETO (CodProjeto, PalavraChave) VALUES (:J, 'ENSINO')", p);
    run(c,
        "INSERT INTO PESQUISADOREXTERNO (CodProjeto, NrSeq, NomePesquisador, CodOrgao, "
        "DataInicio, FormaParticipacao) VALUES (:J, 1, 'CARLA MENDES ROCHA', 9002, "
        "'2024-03-01', 'P')",
        p);
}

// The card's optional information of the line project: where it is carried
// out (set above), its additional purpose and its ethical aspect.
void insereInformacoesOpcionais(const QSqlDatabase& c)
{
    run(c, "INSERT INTO TIPOPROJETOPESQUISA (CodTipoProjeto, DenominacaoTipoProjeto) VALUES "
           "(1, 'Sem envolvimento de seres humanos ou animais'), "
           "(2, 'Pesquisa envolvendo seres humanos')");
    run(c, "INSERT INTO FINALIDADEPROJETOPESQUISA (CodFinalidadeProjeto, "
           "DenominacaoFinalidadeProjeto) VALUES (1, 'Desenvolvimento tecnológico'), "
           "(2, 'Formação de recursos humanos')");
    // Runs after the two inserts above, since it points at type 1 and purpose 1. The second row of
    // each table stays unused by the projects here.
    run(c,
        "UPDATE PROJETOPESQUISA SET CodTipoProjeto = 1, CodFinalidadeProjeto = 1 WHERE "
        "CodProjeto = :J",
        {{QStringLiteral("J"), kProjetoLinha}});
}

} // namespace

// Expects insertDemoPrograma to have run, for project 4 and organ 727. The references come first
// because the next two steps use their codes; the optional information needs project 4 and brings
// its own lookup rows.
void insertDemoProjetos(const QSqlDatabase& c)
{
    insereReferencias(c);
    completaProjetoDaLinha(c);
    insereProjetoIsolado(c);
    insereInformacoesOpcionais(c);
}

} // namespace schema
