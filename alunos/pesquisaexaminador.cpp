/*
 * Builds one picker over three sources of people, united into a derived table X, and hands the
 * chosen row on as a plain struct. The definition supplies the SQL and the grid columns,
 * CriaPesquisa makes a dialog of it, and the chosen row is translated into an ExaminadorEscolhido
 * before the caller's function runs. The caller thus depends on the struct's fields and not on the
 * column names of the query.
 */
#include "alunos/pesquisaexaminador.h"

#include "components/localiza/pesquisa.h"

namespace alunos {

using localiza::Campo;

// UNION ALL matches columns by position and takes their names from the first branch, so the three
// select lists must keep the same order and compatible types; the typed NULLs fill columns a
// source lacks. A collaborator also has Tipo 'P', because its Codigo is a CodPessoa, and only a
// filled NrSeq tells it from a plain person.
localiza::DefinicaoLocaliza DefinicaoPesquisaExaminador()
{
    // Each source filters on its own name column (the outer criterion is
    // pushed into the branches), so every branch reads a name index.
    localiza::DefinicaoLocaliza definicao = localiza::DefinicaoPesquisa(
        "Selecione",
        {QStringLiteral("SELECT X.Tipo, X.Vinculo, X.Codigo, X.Nome, X.CPF, X.SiglaOrgao, "
                        "X.NrSeq, X.NomeConsulta"),
         QStringLiteral(
             "FROM (SELECT 'P' AS Tipo, 'Qorva' AS Vinculo, P.CodPessoa AS Codigo, "
             "P.NomePessoa AS Nome, P.CPF AS CPF, CAST(NULL AS VARCHAR(72)) AS SiglaOrgao, "
             "CAST(NULL AS INTEGER) AS NrSeq, P.NomeConsulta AS NomeConsulta "
             "FROM ADMINI.PESSOA P "
             "UNION ALL SELECT 'E', 'Externo', E.CodPessoaExterna, E.NomePessoaExterna, E.CPF, "
             "E.Instituicao, CAST(NULL AS INTEGER), E.NomeConsulta "
             "FROM PESSOAEXTERNAENSINO E "
             "UNION ALL SELECT 'P', 'Colaborador', C.CodPessoa, V.NomePessoa, V.CPF, "
             "O.SiglaOrgao, C.NrSeq, V.NomeConsulta "
             "FROM COLABORADOR C JOIN ADMINI.v_PESSOA V ON (V.CodPessoa = C.CodPessoa) "
             "LEFT JOIN ADMINI.ORGAO O ON (O.CodOrgao = C.InstituicaoEmprego)) X"),
         QStringLiteral("ORDER BY X.Nome")},
        {Campo("Vinculo", "Vinculo").tipo("VARCHAR(12)").largura(80).sql("X.Vinculo").visivel(),
         Campo("Codigo", "Cartão Qorva").tipo("INTEGER").largura(80).sql("X.Codigo").visivel(),
         Campo("Nome", "Nome").tipo("VARCHAR(72)").largura(300).sql("X.Nome").visivel(),
         Campo("CPF", "CPF").tipo("BIGINT").largura(90).sql("X.CPF").visivel(),
         Campo("SiglaOrgao", "SiglaOrgao")
             .tipo("VARCHAR(72)")
             .largura(70)
             .sql("X.SiglaOrgao")
             .visivel(),
         Campo("Tipo").tipo("VARCHAR(1)").sql("X.Tipo"),
         Campo("NrSeq").tipo("INTEGER").sql("X.NrSeq"),
         localiza::CampoNomeConsulta("Nome", "X.NomeConsulta").atual()},
        false);
    definicao.TiposDePesquisaPadrao.CamposAlfaNumericos = localiza::tpcTermoInicial;
    return definicao;
}

void PesquisaExaminador(const QSqlDatabase& base, QObject* dono,
                        const std::function<void(const ExaminadorEscolhido&)>& escolhe)
{
    auto d = localiza::CriaPesquisa(base, dono, "LocalizaExaminadorBanca",
                                    DefinicaoPesquisaExaminador());
    // The lambda borrows `escolhe` by reference and the dialog is a local, so the choice has to be
    // delivered before this call returns.
    d->Escolhe([&](db::DataSet& escolha) {
        ExaminadorEscolhido e;
        e.nome = escolha.field(QStringLiteral("Nome")).asString();
        e.codigo = escolha.field(QStringLiteral("Codigo")).asInteger();
        e.externo = escolha.field(QStringLiteral("Tipo")).asString() != QLatin1String("P");
        const db::Field nr = escolha.field(QStringLiteral("NrSeq"));
        // NrSeq is NULL in the first two branches. The QVariant then stays invalid, which keeps
        // "no collaboration period" distinct from a period number.
        if (!nr.isNull())
            e.nrSeqColaborador = nr.asInteger();
        escolhe(e);
    });
}

} // namespace alunos
