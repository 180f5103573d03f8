#include "seguranca/localizaseguranca.h"

#include "frame/dadoslocaliza.h"
#include "platform/util/product.h"

namespace seguranca {

using localiza::DefinicaoLocaliza;
using localiza::NovoCampo;
using localiza::TRegCampoConsulta;

namespace {

const QString kCdSistema = QStringLiteral("CD_SISTEMA");

// The groups of this system, as a sub-select.
const QString kGruposDoSistema =
    QStringLiteral("(SELECT cd_grupo FROM ADMINI.grupo WHERE cd_sistema = {CD_SISTEMA})");

// The accent-free capitals of a name, searched in place of it.
TRegCampoConsulta nomeSemAcento(const char* expressao)
{
    TRegCampoConsulta c =
        NovoCampo("NomeConsulta", "Nome", "VARCHAR(72)", 100, false, true, expressao);
    c.CampoConsultaAtual = true;
    c.ConteudoMaiusculo = true;
    c.ConteudoSemAcento = true;
    return c;
}

} // namespace

bool executaLocalizaSistema(localiza::TLocalizaBDDialog& dialogo)
{
    if (localiza::TParametroFiltro* sistema = dialogo.Parametros.BuscaParametro(kCdSistema))
        sistema->ValorTexto(QLatin1String(util::kSystemCode), dialogo.TipoDoBancoDeDados);
    return dialogo.Execute();
}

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

DefinicaoLocaliza DefinicaoLocalizaBDUsuario()
{
    DefinicaoLocaliza d;
    d.SQL = ListaUsuarios(false);
    d.CamposDeConsulta = {
        NovoCampo("NomePessoa", "Nome", "VARCHAR(72)", 400, true, true, "P.NomePessoa"),
        NovoCampo("MatriculaServidor", "Matrícula", "INTEGER", 90, true, true,
                  "S.MatriculaServidor"),
        NovoCampo("CodPessoa", "Cartão Qorva", "INTEGER", 90, true, true, "P.CodPessoa"),
        nomeSemAcento("P.NomeConsulta"),
    };
    d.TiposDePesquisaPadrao.CamposAlfaNumericos = localiza::tpcTermoInicial;
    d.TiposDePesquisaPadrao.CamposNumericos = localiza::tpcFraseExata;
    return d;
}

void LigaTrocaDeLista(localiza::TLocalizaBDDialog& dialogo)
{
    dialogo.OnCampoConsultaAtualChange = [](const TRegCampoConsulta& campo, QString& sql) {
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
        NovoCampo("cd_grupo", "Código", "SMALLINT", 60, false, false),
        NovoCampo("ds_grupo", "Grupo", "VARCHAR(35)", 300, true, true),
    };
    d.CamposDeConsulta[1].CampoConsultaAtual = true;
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
    d.CamposDeConsulta = {
        NovoCampo("CodPessoa", "Código", "INTEGER", 80, true, false, "P.CodPessoa"),
        NovoCampo("NomePessoa", "Nome", "VARCHAR(72)", 350, true, true, "P.NomePessoa"),
        NovoCampo("ds_grupo", "Grupo", "VARCHAR(35)", 200, true, false, "G.ds_grupo"),
        NovoCampo("cd_grupo", "Grupo", "SMALLINT", 60, false, false, "PP.cd_grupo"),
    };
    d.CamposDeConsulta[1].CampoConsultaAtual = true;
    d.TiposDePesquisaPadrao.CamposAlfaNumericos = localiza::tpcTermoInicial;
    return d;
}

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
        NovoCampo("CodPessoa", "Código", "INTEGER", 80, false, false, "P.CodPessoa"),
        NovoCampo("NomePessoa", "Nome", "VARCHAR(72)", 400, true, false, "P.NomePessoa"),
        nomeSemAcento("P.NomeConsulta"),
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
        NovoCampo("cd_aplicacao", "Aplicação", "VARCHAR(8)", 90, true, true),
        NovoCampo("ds_aplicacao", "Descrição", "VARCHAR(35)", 300, true, true),
    };
    d.CamposDeConsulta[0].CampoConsultaAtual = true;
    d.TiposDePesquisaPadrao.CamposAlfaNumericos = localiza::tpcTermoInicial;
    return d;
}

DefinicaoLocaliza DefinicaoLocalizaBDOrgaoSeguranca()
{
    DefinicaoLocaliza d = frame::DefinicaoLocalizaOrgao();
    d.TxtTitulo = QStringLiteral("Selecione");
    return d;
}

} // namespace seguranca
