/*
 * Defines search dialogs of the security windows: the SQL of each list, its columns and how they
 * are searched. Lists limited to this system carry the {CD_SISTEMA} placeholder, which
 * escolheNoSistema fills in just before the dialog runs. The person list of
 * DefinicaoLocalizaBDUsuario has no system filter; LigaTrocaDeLista makes it switch its SQL with
 * the search field instead.
 */
#include "seguranca/localizaseguranca.h"

#include "frame/dadoslocaliza.h"
#include "platform/util/product.h"

namespace seguranca {

using localiza::Campo;
using localiza::DefinicaoLocaliza;
using localiza::TRegCampoConsulta;

namespace {

// Must match the placeholder's name in the SQL texts; under another name the parameter would not
// be found and the filter would get no value.
const QString kCdSistema = QStringLiteral("CD_SISTEMA");

// The groups of this system, as a sub-select.
const QString kGruposDoSistema =
    QStringLiteral("(SELECT cd_grupo FROM ADMINI.grupo WHERE cd_sistema = {CD_SISTEMA})");

} // namespace

bool escolheNoSistema(localiza::TLocalizaBDDialog& dialogo,
                      const std::function<void(db::DataSet&)>& aoEscolher)
{
    // A dialog without this parameter gives null here and runs as it is.
    if (localiza::TParametroFiltro* sistema = dialogo.Parametros.BuscaParametro(kCdSistema))
        sistema->ValorTexto(QLatin1String(util::kSystemCode), dialogo.TipoDoBancoDeDados);
    return dialogo.Escolhe(aoEscolher);
}

// Both texts select the same four columns, so one set of column definitions serves either. The
// inner join with its test keeps persons who have a staff number; the left join keeps everyone,
// with a null number where there is no SERVIDOR row.
QStringList ListaUsuarios(bool soServidores)
{
    QStringList sql{
        QStringLiteral("SELECT P.NomePessoa, S.MatriculaServidor, P.CodPessoa, P.NomeConsulta")};
    if (soServidores)
        sql << QStringLiteral("FROM ADMINI.v_PESSOA P JOIN ADMINI.SERVIDOR S ON S.CodPessoa = "
                              "P.CodPessoa")
            << QStringLiteral("WHERE S.MatriculaServidor IS NOT NULL");
    else
        sql << QStringLiteral("FROM ADMINI.v_PESSOA P LEFT JOIN ADMINI.SERVIDOR S ON S.CodPessoa "
                              "= P.CodPessoa");
    sql << QStringLiteral("ORDER BY P.NomePessoa");
    return sql;
}

// Not limited to this system, since a new profile may be for a person who has none here yet.
DefinicaoLocaliza DefinicaoLocalizaBDUsuario()
{
    DefinicaoLocaliza d;
    d.SQL = ListaUsuarios(false);
    d.CamposDeConsulta = {
        Campo("NomePessoa", "Nome")
            .tipo("VARCHAR(72)")
            .largura(400)
            .sql("P.NomePessoa")
            .visivel()
            .consulta(),
        Campo("MatriculaServidor", "Matrícula")
            .tipo("INTEGER")
            .largura(90)
            .sql("S.MatriculaServidor")
            .visivel()
            .consulta(),
        Campo("CodPessoa", "Cartão Qorva")
            .tipo("INTEGER")
            .largura(90)
            .sql("P.CodPessoa")
            .visivel()
            .consulta(),
        localiza::CampoNomeConsulta("Nome", "P.NomeConsulta").atual(),
    };
    d.TiposDePesquisaPadrao.CamposAlfaNumericos = localiza::tpcTermoInicial;
    d.TiposDePesquisaPadrao.CamposNumericos = localiza::tpcFraseExata;
    return d;
}

void LigaTrocaDeLista(localiza::TLocalizaBDDialog& dialogo)
{
    dialogo.OnCampoConsultaAtualChange = [](const TRegCampoConsulta& campo, QString& sql) {
        // MatriculaServidor as the search field, in upper or lower case, gives the servants' list;
        // NomePessoa or CodPessoa gives everyone. The lines are joined with a line break, which
        // keeps the last word of one apart from the first word of the next.
        sql = ListaUsuarios(campo.NomeCampo.compare(QLatin1String("MatriculaServidor"),
                                                    Qt::CaseInsensitive) == 0)
                  .join(QLatin1Char('\n'));
    };
}

DefinicaoLocaliza DefinicaoLocalizaGrupo()
{
    DefinicaoLocaliza d;
    d.SQL = {QStringLiteral("SELECT cd_grupo, ds_grupo FROM ADMINI.grupo"),
             QStringLiteral("WHERE cd_sistema = {CD_SISTEMA}"),
             QStringLiteral("ORDER BY ds_grupo")};
    d.CamposDeConsulta = {
        Campo("cd_grupo", "Código").tipo("SMALLINT").largura(60),
        Campo("ds_grupo", "Grupo").tipo("VARCHAR(35)").largura(300).visivel().consulta().atual(),
    };
    d.Opcoes |= localiza::olCarregarAoAbrir;
    return d;
}

DefinicaoLocaliza DefinicaoLocalizaPerfil()
{
    DefinicaoLocaliza d;
    d.SQL = {QStringLiteral("SELECT P.NomePessoa, P.CodPessoa, PP.cd_grupo, G.ds_grupo"),
             QStringLiteral("FROM ADMINI.v_PESSOA P JOIN ADMINI.perfil_pessoa PP ON PP.CodPessoa "
                            "= P.CodPessoa JOIN ADMINI.grupo G ON G.cd_grupo = PP.cd_grupo"),
             QStringLiteral("WHERE G.cd_sistema = {CD_SISTEMA}"),
             QStringLiteral("ORDER BY P.NomePessoa")};
    // CodPessoa and cd_grupo exist in more than one of the joined tables, so the columns name
    // their table in sql(); a bare name would be ambiguous in a condition.
    d.CamposDeConsulta = {
        Campo("CodPessoa", "Código").tipo("INTEGER").largura(80).sql("P.CodPessoa").visivel(),
        Campo("NomePessoa", "Nome")
            .tipo("VARCHAR(72)")
            .largura(350)
            .sql("P.NomePessoa")
            .visivel()
            .consulta()
            .atual(),
        Campo("ds_grupo", "Grupo").tipo("VARCHAR(35)").largura(200).sql("G.ds_grupo").visivel(),
        Campo("cd_grupo", "Grupo").tipo("SMALLINT").largura(60).sql("PP.cd_grupo"),
    };
    d.TiposDePesquisaPadrao.CamposAlfaNumericos = localiza::tpcTermoInicial;
    return d;
}

// EXISTS lists a person once however many profiles they hold: someone in two groups of this system
// has two rows in DefinicaoLocalizaPerfil and one here.
DefinicaoLocaliza DefinicaoLocalizaUsuarioSistema()
{
    DefinicaoLocaliza d;
    d.SQL = {QStringLiteral("SELECT P.CodPessoa, P.NomePessoa, P.NomeConsulta"),
             QStringLiteral("FROM ADMINI.v_PESSOA P"),
             QStringLiteral("WHERE EXISTS (SELECT 1 FROM ADMINI.perfil_pessoa PP WHERE "
                            "PP.CodPessoa = P.CodPessoa AND PP.cd_grupo IN ") +
                 kGruposDoSistema + QLatin1Char(')'),
             QStringLiteral("ORDER BY P.NomePessoa")};
    d.CamposDeConsulta = {
        Campo("CodPessoa", "Código").tipo("INTEGER").largura(80).sql("P.CodPessoa"),
        Campo("NomePessoa", "Nome").tipo("VARCHAR(72)").largura(400).sql("P.NomePessoa").visivel(),
        localiza::CampoNomeConsulta("Nome", "P.NomeConsulta").atual(),
    };
    d.TiposDePesquisaPadrao.CamposAlfaNumericos = localiza::tpcTermoInicial;
    return d;
}

DefinicaoLocaliza DefinicaoLocalizaAplicacao()
{
    DefinicaoLocaliza d;
    d.SQL = {QStringLiteral("SELECT cd_aplicacao, ds_aplicacao FROM ADMINI.aplicacao"),
             QStringLiteral("WHERE cd_sistema = {CD_SISTEMA}"),
             QStringLiteral("ORDER BY cd_aplicacao")};
    d.CamposDeConsulta = {
        Campo("cd_aplicacao", "Aplicação")
            .tipo("VARCHAR(8)")
            .largura(90)
            .visivel()
            .consulta()
            .atual(),
        Campo("ds_aplicacao", "Descrição").tipo("VARCHAR(35)").largura(300).visivel().consulta(),
    };
    d.TiposDePesquisaPadrao.CamposAlfaNumericos = localiza::tpcTermoInicial;
    return d;
}

DefinicaoLocaliza DefinicaoLocalizaBDOrgaoSeguranca()
{
    // Starts from the frame's organ list and changes the title alone, so SQL and columns follow
    // that definition.
    DefinicaoLocaliza d = frame::DefinicaoLocalizaOrgao();
    d.TxtTitulo = QStringLiteral("Selecione");
    return d;
}

} // namespace seguranca
