/*
 * Builds the definitions (title, query lines, field list) from which the shared search dialogs for
 * people and units are made, and constructs those dialogs on one connection. The two unit searches
 * share one builder and differ only in their SQL. A municipality dialog owned elsewhere can be
 * narrowed to one state here, by replacing its query and options.
 */
#include "frame/dadoslocaliza.h"

#include "components/localiza/pesquisa.h"

namespace frame {

using localiza::Campo;
using localiza::CampoNomeConsulta;
using localiza::DefinicaoLocaliza;

namespace {

// Holds what both unit searches have in common, so their windows and columns stay alike. The sql
// passed in must select CodOrgao, SiglaOrgao, NomeOrgao and NomeConsulta, because the fields below
// refer to those columns by name.
DefinicaoLocaliza orgaos(const QString& titulo, const QStringList& sql)
{
    DefinicaoLocaliza d;
    d.TxtTitulo = titulo;
    d.SQL = sql;
    d.TamInicialJanela = QSize(632, 445);
    d.CamposDeConsulta = {
        Campo("CodOrgao").tipo("INTEGER").largura(100),
        CampoSiglaOrgao(),
        Campo("NomeOrgao", "Nome do Órgão").tipo("VARCHAR(72)").largura(501).visivel(),
        CampoNomeConsulta("Nome do Órgão").atual(),
    };
    return d;
}

} // namespace

localiza::Campo CampoSiglaOrgao(const char* expressao)
{
    return Campo("SiglaOrgao", "Sigla")
        .tipo("VARCHAR(8)")
        .largura(78)
        .sql(expressao)
        .visivel()
        .consulta();
}

DefinicaoLocaliza DefinicaoLocalizaPessoa()
{
    DefinicaoLocaliza d;
    d.TxtTitulo = QStringLiteral("Selecione Pessoa Desejada");
    d.SQL = {QStringLiteral("SELECT P.NomePessoa, P.CodPessoa, P.NomeConsulta"),
             QStringLiteral("FROM ADMINI.v_PESSOA P"), QStringLiteral("ORDER BY P.NomePessoa")};
    d.CamposDeConsulta = {
        Campo("NomePessoa", "Nome").tipo("VARCHAR(72)").largura(455).sql("P.NomePessoa").visivel(),
        Campo("CodPessoa", "Código")
            .tipo("INTEGER")
            .largura(90)
            .sql("P.CodPessoa")
            .visivel()
            .consulta(),
        CampoNomeConsulta("Nome").atual(),
    };
    // The index depends on the order of the list above: position 2 is the CampoNomeConsulta entry.
    // Inserting or moving a field before it would give the qualified name to the wrong one.
    d.CamposDeConsulta[2].NomeCompletoCampo = QStringLiteral("P.NomeConsulta");
    d.TiposDePesquisaPadrao.CamposAlfaNumericos = localiza::tpcTermoInicial;
    d.TiposDePesquisaPadrao.CamposNumericos = localiza::tpcFraseExata;
    return d;
}

void RestringeMunicipiosDaUF(localiza::TLocalizaBDDialog& d, const QString& uf)
{
    QStringList sql{QStringLiteral("SELECT CodMunicipio, NomeMunicipio, UFMunicipio FROM "
                                   "ADMINI.MUNICIPIO")};
    // The load-on-open flag is cleared first and the other options are kept, so a dialog that was
    // narrowed to a state earlier does not go on loading at once when it is now called without
    // one.
    localiza::TOpcoesLocaliza opcoes =
        d.Opcoes() & ~localiza::TOpcoesLocaliza(localiza::olCarregarAoAbrir);
    // With "SP" the query gains its WHERE line and the dialog loads on opening; with an empty uf
    // neither happens.
    if (!uf.isEmpty()) {
        sql.append(QStringLiteral("WHERE UFMunicipio = :UF"));
        opcoes |= localiza::olCarregarAoAbrir;
    }
    d.SQL = sql;
    d.setOpcoes(opcoes);
    localiza::ParametrosPesquisa(d, {{QStringLiteral("UF"), uf}});
}

DefinicaoLocaliza DefinicaoLocalizaOrgao()
{
    return orgaos(QStringLiteral("Selecione o Orgao"),
                  {QStringLiteral("SELECT CodOrgao, NomeOrgao, SiglaOrgao, NomeConsulta"),
                   QStringLiteral("FROM ADMINI.ORGAO"), QStringLiteral("ORDER BY NomeOrgao")});
}

DefinicaoLocaliza DefinicaoLocalizaOrgaoExterno()
{
    return orgaos(QStringLiteral("Selecione o Orgao"),
                  {QStringLiteral("SELECT CodOrgao, NomeOrgao, SiglaOrgao, NomeConsulta"),
                   QStringLiteral("FROM ADMINI.ORGAO"), QStringLiteral("WHERE AmbitoOrgao = 'E'"),
                   QStringLiteral("ORDER BY NomeOrgao")});
}

// The dialogs are members and also children of this object. That is sound because members are
// destroyed before the QObject base, and each one leaves the parent's child list as it goes, so
// the base finds nothing left to delete.
TDadosLocaliza::TDadosLocaliza(const QSqlDatabase& database, QObject* parent)
    : QObject(parent), LocalizaPessoa(database, DefinicaoLocalizaPessoa(), this),
      LocalizaOrgao(database, DefinicaoLocalizaOrgao(), this),
      LocalizaOrgaoExterno(database, DefinicaoLocalizaOrgaoExterno(), this)
{
    LocalizaPessoa.setObjectName(QStringLiteral("LocalizaPessoa"));
    LocalizaOrgao.setObjectName(QStringLiteral("LocalizaOrgao"));
    LocalizaOrgaoExterno.setObjectName(QStringLiteral("LocalizaOrgaoExterno"));
}

} // namespace frame
