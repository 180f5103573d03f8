/*
 * Builds what the instrument window's search dialogs run on: field lists and options on one side,
 * SQL on the other. The definitions for organs and templates carry a statement of their own, while
 * the instrument one leaves it empty because its text depends on kind, system and scope.
 * SQLPesquisaDiploma and SQLPesquisaOrgao build such texts as lists of lines. Column names and
 * aliases in the SQL have to match the Campo names, so a change to one side needs the same change
 * on the other.
 */
#include "components/diplomalegal/pesquisasdiplomalegal.h"

namespace diplomalegal {

using localiza::Campo;

namespace {
constexpr qlonglong kTipoAta = 16;
} // namespace

// The statement needs no kind or scope, so it can run as soon as the dialog opens.
// SQLPesquisaOrgao returns the same three columns under the same OG alias, so these fields fit its
// statements as well.
localiza::DefinicaoLocaliza DefinicaoLocalizaOrgaoEmissor()
{
    localiza::DefinicaoLocaliza d;
    d.SQL = {QStringLiteral("select OG.CodOrgao, OG.SiglaOrgao, OG.NomeOrgao from ADMINI.ORGAO OG "
                            "order by OG.SiglaOrgao")};
    d.Opcoes |= localiza::olCarregarAoAbrir;
    d.TamMinimoCampoPesquisa = 1;
    d.TamInicialJanela = QSize(526, 397);
    d.CamposDeConsulta = {
        Campo("SiglaOrgao", "Sigla Órgão")
            .tipo("VARCHAR(8)")
            .largura(100)
            .sql("OG.SiglaOrgao")
            .visivel()
            .consulta()
            .atual(),
        Campo("NomeOrgao", "Nome Órgão")
            .tipo("VARCHAR(72)")
            .largura(501)
            .sql("OG.NomeOrgao")
            .visivel()
            .consulta(),
        Campo("CodOrgao").tipo("INTEGER").largura(60).sql("OG.CodOrgao"),
    };
    return d;
}

// Sets no SQL: the statement comes from SQLPesquisaDiploma. The sql() expressions use that
// statement's DI and OG aliases, and the LP_ fields are named after its aliases for the
// premium-leave columns. Renaming an alias there breaks the match here.
localiza::DefinicaoLocaliza DefinicaoLocalizaDiploma()
{
    localiza::DefinicaoLocaliza d;
    d.TamMinimoCampoPesquisa = 1;
    d.TamInicialJanela = QSize(597, 372);
    d.CamposDeConsulta = {
        Campo("IdentificacaoDocumento", "Documento")
            .tipo("VARCHAR(25)")
            .largura(187)
            .sql("DI.IdentificacaoDocumento")
            .visivel()
            .consulta()
            .atual(),
        Campo("NomeOrgao", "Órgão Emissor")
            .tipo("VARCHAR(72)")
            .largura(372)
            .sql("OG.NomeOrgao")
            .visivel()
            .consulta(),
        Campo("AssuntoDiplomaLegal")
            .tipo("VARCHAR(254)")
            .largura(100)
            .sql("DI.AssuntoDiplomaLegal")
            .visivel()
            .consulta(),
        Campo("DiplomaLegal").tipo("VARCHAR(10)").largura(80),
        Campo("CodOrgao").tipo("INTEGER").largura(60),
        Campo("TipoDiplomaLegal").tipo("INTEGER").largura(60),
        Campo("DataEmissao").tipo("DATE").largura(80),
        Campo("DataPublicacao").tipo("DATE").largura(80),
        Campo("DataVigencia").tipo("DATE").largura(80),
        Campo("DataEfeitoFinanceiro").tipo("DATE").largura(80),
        Campo("LP_NrDiasAdquiridos").tipo("INTEGER").largura(60),
        Campo("LP_DataInicioAquisicao").tipo("DATE").largura(80),
        Campo("LP_DataFimAquisicao").tipo("DATE").largura(80),
        Campo("LP_NrDiasUsadosAbono").tipo("INTEGER").largura(60),
    };
    return d;
}

// The kind's code is selected along with the template's because the filter below compares it. The
// parameter decides only whether the list is loaded on opening; the statement is the same either
// way.
localiza::DefinicaoLocaliza DefinicaoLocalizaMascara(bool carregarAoAbrir)
{
    localiza::DefinicaoLocaliza d;
    d.TxtTitulo = QStringLiteral("Selecione um Modelo");
    d.SQL = {QStringLiteral("select M.CodMascaraDiploma, M.TipoDiplomaLegal, "
                            "TD.DenominacaoTipoDiplomaLegal, M.DescricaoMascara"),
             QStringLiteral("from ADMINI.MASCARADIPLOMALEGAL M"),
             QStringLiteral("inner join ADMINI.TIPODIPLOMALEGAL TD on "
                            "(TD.TipoDiplomaLegal = M.TipoDiplomaLegal)"),
             QStringLiteral("order by M.DescricaoMascara")};
    if (carregarAoAbrir)
        d.Opcoes |= localiza::olCarregarAoAbrir;
    d.Opcoes |= localiza::olPanelVisualizacaoVisivel;
    d.TamInicialJanela = QSize(619, 345);
    d.CamposDeConsulta = {
        Campo("DescricaoMascara", "Máscara")
            .tipo("VARCHAR(72)")
            .largura(314)
            .sql("M.DescricaoMascara")
            .visivel()
            .consulta()
            .atual(),
        Campo("CodMascaraDiploma").tipo("INTEGER").largura(60),
        Campo("TipoDiplomaLegal").tipo("INTEGER").largura(60),
    };
    // The filter starts switched off, so templates of all kinds are listed at first. Its condition
    // holds a field name in braces, not a value: the kind has to be put there before the text is
    // valid SQL.
    localiza::DefinicaoFiltro f;
    f.NomeFiltro = QStringLiteral("FiltroTipoDiploma");
    f.NomeExibicao = QStringLiteral("Conforme Tipo Doc.");
    f.Hint = QStringLiteral("Máscaras para o Tipo Doc. selecionado");
    f.SQLFiltro = QStringLiteral("M.TipoDiplomaLegal={TipoDiplomaLegal}");
    f.Active = false;
    d.Filtros = {f};
    return d;
}

// Outside system 5 this is one select by kind. With system 5 it is a union of two: instruments
// whose issuer is a committee of a program, and instruments matched by issuer alone. For kind 3,
// scope 200 and no default issuer, the first half asks for PG.CodOrgao = 200 and the second for
// DI.OrgaoEmissor = 200.
QStringList SQLPesquisaDiploma(qlonglong tipo, qlonglong TipoSistemaQorva, qlonglong CodOrgaoEscopo,
                               qlonglong Default_OrgaoEmissor)
{
    const QString colunas = QStringLiteral(
        "select DI.DiplomaLegal, DI.IdentificacaoDocumento, DI.DataEmissao, DI.DataPublicacao, "
        "DI.AssuntoDiplomaLegal, DI.DataVigencia, DI.DataEfeitoFinanceiro, DI.TipoDiplomaLegal, "
        "OG.NomeOrgao, OG.CodOrgao, DILP.NrDiasAdquiridos AS LP_NrDiasAdquiridos, "
        "DILP.DataInicioAquisicao AS LP_DataInicioAquisicao, "
        "DILP.DataFimAquisicao AS LP_DataFimAquisicao, "
        "DILP.NrDiasUsadosAbonoPermanencia AS LP_NrDiasUsadosAbono");
    // An outer join, so that instruments with no premium-leave row still appear, with nulls in the
    // LP_ columns.
    const QString licenca = QStringLiteral("left outer join ADMINI.DIPLOMALEGALLICENCAPREMIO DILP "
                                           "on (DILP.DiplomaLegal = DI.DiplomaLegal)");
    // The required organ type follows each row's kind: 23 for kind 16, 9 for the others. The last
    // parenthesis closes the "on (" opened where this text is appended, in both halves of the
    // union.
    const QString tipoOrgao =
        QStringLiteral("OU.TipoOrgao = CASE WHEN DI.TipoDiplomaLegal = %1 THEN 23 ELSE 9 END)")
            .arg(kTipoAta);
    const QString doTipo = QStringLiteral("where DI.TipoDiplomaLegal = ") + QString::number(tipo);
    const bool camara = Default_OrgaoEmissor == kCamara;
    if (TipoSistemaQorva != 5) {
        QStringList sql{colunas, QStringLiteral("from ADMINI.DIPLOMALEGAL DI"),
                        QStringLiteral("inner join ADMINI.ORGAO OG on (DI.OrgaoEmissor = "
                                       "OG.CodOrgao)"),
                        licenca, doTipo};
        if (camara)
            sql.append(QStringLiteral("and OG.CodOrgao = 1340"));
        return sql;
    }
    const QString escopo = QString::number(CodOrgaoEscopo);
    QStringList sql{colunas,
                    QStringLiteral("from ADMINI.DIPLOMALEGAL DI"),
                    QStringLiteral("inner join ADMINI.ORGAO OG on (DI.OrgaoEmissor = OG.CodOrgao)"),
                    QStringLiteral("inner join COMISSAOTRELMOSIS CPG on (CPG.CodOrgao = "
                                   "DI.OrgaoEmissor)"),
                    QStringLiteral("inner join ADMINI.ORGAOQORVA OU on (OU.CodOrgao = "
                                   "CPG.CodOrgao and ") +
                        tipoOrgao,
                    QStringLiteral("inner join PROGRAMAPG PG on (PG.CodPrograma = "
                                   "CPG.CodPrograma)"),
                    licenca,
                    doTipo};
    // Opinions are not held to the scope organ. For kind 14 with scope 200 and default issuer
    // 1340, the 200 appears nowhere and only the 1340 conditions remain. These lines start with
    // "and", so they must come after the where in doTipo.
    if (tipo != kTipoParecer)
        sql.append(QStringLiteral("and PG.CodOrgao = ") + escopo);
    if (camara)
        sql.append(QStringLiteral("and PG.CodOrgao = 1340"));
    // Plain union, not union all: an instrument found by both halves is listed once. Both halves
    // must select the same columns in the same order, which is why they share colunas.
    sql.append(QStringLiteral("union"));
    sql.append(colunas);
    sql.append(QStringLiteral("from ADMINI.DIPLOMALEGAL DI"));
    sql.append(QStringLiteral("inner join ADMINI.ORGAO OG on (DI.OrgaoEmissor = OG.CodOrgao)"));
    sql.append(
        QStringLiteral("inner join ADMINI.ORGAOQORVA OU on (OU.CodOrgao = OG.CodOrgao and ") +
        tipoOrgao);
    sql.append(licenca);
    sql.append(doTipo);
    if (tipo != kTipoParecer)
        sql.append(QStringLiteral("and DI.OrgaoEmissor = ") + escopo);
    // The chamber's users see only the chamber's own instruments here too.
    if (camara)
        sql.append(QStringLiteral("and DI.OrgaoEmissor = 1340"));
    return sql;
}

// Each statement uses distinct because the joins can match an organ more than once, for example a
// committee linked to several programs.
QStringList SQLPesquisaOrgao(qlonglong tipo)
{
    if (tipo == kTipoParecer)
        return {QStringLiteral("select distinct OG.CodOrgao, OG.SiglaOrgao, OG.NomeOrgao"),
                QStringLiteral("from ADMINI.ORGAO OG"),
                QStringLiteral("inner join ADMINI.ORGAOQORVA OU on (OU.CodOrgao = OG.CodOrgao)"),
                QStringLiteral("where 1=1 and OU.TipoOrgao = 9"),
                QStringLiteral("order by OG.SiglaOrgao")};
    // The joined tables add no columns but do filter: an organ is offered only if it has a
    // committee row, an ORGAOQORVA row and an existing program.
    return {QStringLiteral("select distinct OG.CodOrgao, OG.SiglaOrgao, OG.NomeOrgao"),
            QStringLiteral("from ADMINI.ORGAO OG"),
            QStringLiteral("inner join COMISSAOTRELMOSIS CPG on (CPG.CodOrgao = OG.CodOrgao)"),
            QStringLiteral("inner join ADMINI.ORGAOQORVA OU on (OU.CodOrgao = CPG.CodOrgao)"),
            QStringLiteral("inner join PROGRAMAPG PG on (PG.CodPrograma = CPG.CodPrograma)"),
            QStringLiteral("where 1=1"),
            QStringLiteral("order by OG.SiglaOrgao")};
}

} // namespace diplomalegal
