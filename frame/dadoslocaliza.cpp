#include "frame/dadoslocaliza.h"

namespace frame {

using localiza::DefinicaoLocaliza;
using localiza::TRegCampoConsulta;

namespace {

// The accent-free capitals column searched in place of the shown name.
TRegCampoConsulta nomeConsulta(const QString& titulo)
{
    TRegCampoConsulta c;
    c.NomeCampo = QStringLiteral("NomeConsulta");
    c.TituloColuna = titulo;
    c.TituloBotao = titulo;
    c.TipoDeclarado = QStringLiteral("VARCHAR(72)");
    c.VisivelNaGrade = false;
    c.CampoConsultaAtual = true;
    c.ConteudoMaiusculo = true;
    c.ConteudoSemAcento = true;
    return c;
}

DefinicaoLocaliza orgaos(const QString& titulo, const QStringList& sql)
{
    DefinicaoLocaliza d;
    d.TxtTitulo = titulo;
    d.SQL = sql;
    d.TamInicialJanela = QSize(632, 445);
    d.CamposDeConsulta = {
        localiza::NovoCampo("CodOrgao", "CodOrgao", "INTEGER", 100, false, false),
        localiza::NovoCampo("SiglaOrgao", "Sigla", "VARCHAR(8)", 78, true, true),
        localiza::NovoCampo("NomeOrgao", "Nome do Órgão", "VARCHAR(72)", 501, true, false),
        nomeConsulta(QStringLiteral("Nome do Órgão")),
    };
    return d;
}

} // namespace

DefinicaoLocaliza DefinicaoLocalizaPessoa()
{
    DefinicaoLocaliza d;
    d.TxtTitulo = QStringLiteral("Selecione Pessoa Desejada");
    d.SQL = {QStringLiteral("SELECT P.NomePessoa, P.CodPessoa, P.NomeConsulta"),
             QStringLiteral("FROM ADMINI.v_PESSOA P"), QStringLiteral("ORDER BY P.NomePessoa")};
    d.CamposDeConsulta = {
        localiza::NovoCampo("NomePessoa", "Nome", "VARCHAR(72)", 455, true, false, "P.NomePessoa"),
        localiza::NovoCampo("CodPessoa", "Código", "INTEGER", 90, true, true, "P.CodPessoa"),
        nomeConsulta(QStringLiteral("Nome")),
    };
    d.CamposDeConsulta[2].NomeCompletoCampo = QStringLiteral("P.NomeConsulta");
    d.TiposDePesquisaPadrao.CamposAlfaNumericos = localiza::tpcTermoInicial;
    d.TiposDePesquisaPadrao.CamposNumericos = localiza::tpcFraseExata;
    return d;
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
