/*
 * Describes the search dialog for units and keeps the one instance the windows share, besides
 * checking a process number against the register. The definition is plain data, built when Conecta
 * creates the dialog. Conecta has to run before the dialog is asked for, since the accessor throws
 * without it.
 */
#include "frame/dmlocalizacoes.h"

#include "frame/clausuladireitos.h"
#include "frame/dadoslocaliza.h"
#include "platform/db/sql.h"
#include "platform/util/validationerror.h"

namespace frame {

localiza::DefinicaoLocaliza DefinicaoLocalizaBDOrgao()
{
    using namespace localiza;
    DefinicaoLocaliza d;
    d.TxtTitulo = QStringLiteral("Selecione a Instituição de Proficiência");
    // The left join keeps units that have no row in ORGAOQORVA; their Qorva column is null.
    d.SQL = {QStringLiteral("select O.NomeOrgao, O.CodOrgao, O.NomeConsulta, O.SiglaOrgao,"),
             QStringLiteral("       OU.CodOrgao Qorva"), QStringLiteral("from ADMINI.ORGAO O"),
             QStringLiteral(" left join ADMINI.ORGAOQORVA OU on (O.CodOrgao = OU.CodOrgao)")};
    d.Opcoes = olGradeH | olGradeV | olMostrarTituloDosCampos | olAcoesAnimadas |
               olOrdenarNoClickDoTitulo | olIndicarOrdenacao | olPermitirSelecao |
               olPermitirTrocarTipoSelecaoCampos | olSelecionadoListaRefleteSelecao;
    d.TamInicialJanela = QSize(621, 394);
    d.TamMinimoCampoPesquisa = 2;
    // Each sql() expression carries its table alias because CodOrgao exists in both joined tables,
    // and the bare name would be ambiguous in a condition.
    d.CamposDeConsulta = {
        CampoSiglaOrgao("O.SiglaOrgao"),
        Campo("NomeOrgao", "Nome").tipo("VARCHAR(72)").largura(455).sql("O.NomeOrgao").visivel(),
        CampoNomeConsulta("Nome", "O.NomeConsulta").atual(),
        Campo("CodOrgao").tipo("INTEGER").largura(100).sql("O.CodOrgao"),
        Campo("Qorva").tipo("INTEGER").largura(50).sql("OU.CodOrgao").visivel().consulta(),
    };
    // A fixed rights filter, off: a caller that needs it sets {aplicacao}
    // with ValorTexto and activates it.
    d.Filtros = {
        {QStringLiteral("EscopoUsuario"),
         existeDireitoDaAplicacao({QStringLiteral("O.CodOrgao")}, QStringLiteral("{aplicacao}")),
         false, false, false}};
    return d;
}

bool ProcessoCadastrado(const QSqlDatabase& database, const QString& numero)
{
    return db::selectValue(database,
                           QStringLiteral("select Count(*) from ADMINI.PROCESSO where "
                                          "CodProcesso = :Numero"),
                           {{QStringLiteral("Numero"), numero}})
               .toLongLong() != 0;
}

void TdmLocalizacoes::Conecta(const QSqlDatabase& database)
{
    // A second call destroys the earlier dialog, so references to it must not be kept across
    // calls. The dialog also has this object as its QObject parent, but the unique_ptr, a member,
    // deletes it before the QObject base would delete its children.
    m_localizaBDOrgao =
        std::make_unique<localiza::TLocalizaBDDialog>(database, DefinicaoLocalizaBDOrgao(), this);
    m_localizaBDOrgao->setObjectName(QStringLiteral("LocalizaBDOrgao"));
}

localiza::TLocalizaBDDialog& TdmLocalizacoes::LocalizaBDOrgao() const
{
    if (!m_localizaBDOrgao)
        throw util::ValidationError(QStringLiteral("dmLocalizacoes sem conexão"));
    return *m_localizaBDOrgao;
}

} // namespace frame
