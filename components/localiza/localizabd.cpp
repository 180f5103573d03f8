#include "components/localiza/localizabd.h"

#include "components/localiza/formlocalizabd.h"

#include "platform/db/querydataset.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "platform/util/validationerror.h"

#include <QRegularExpression>

namespace localiza {

TOpcoesLocaliza OpcoesPadrao()
{
    return olPermitirRedimensionarJanela | olGradeH | olGradeV | olMostrarTituloDosCampos |
           olAcoesAnimadas | olOrdenarNoClickDoTitulo | olIndicarOrdenacao | olPermitirSelecao |
           olPermitirTrocarTipoSelecaoCampos | olSelecionadoListaRefleteSelecao;
}

TLocalizaBDDialog::TLocalizaBDDialog(const QSqlDatabase& database, const DefinicaoLocaliza& d,
                                     QObject* parent)
    : QObject(parent),
      TxtTitulo(d.TxtTitulo),
      SQL(d.SQL),
      TamMinimoCampoPesquisa(d.TamMinimoCampoPesquisa),
      TipoDoBancoDeDados(TipoBancoDaConexao(database)),
      CamposDeConsulta(d.CamposDeConsulta),
      TiposDePesquisaPadrao(d.TiposDePesquisaPadrao),
      TamInicialJanela(d.TamInicialJanela),
      m_query(std::make_unique<db::QueryDataSet>(database))
{
    setOpcoes(d.Opcoes);
    Parametros.ReconstroiParametros(SQL.join(QLatin1Char('\n')));
    for (const DefinicaoFiltro& f : d.Filtros) {
        TFiltro& novo = Filtros.Adiciona(f.NomeFiltro, f.SQLFiltro, f.Enabled, f.Active, f.Visible,
                                         f.NomeExibicao);
        novo.Hint = f.Hint;
    }
}

TLocalizaBDDialog::~TLocalizaBDDialog()
{
    delete m_form;
}

void TLocalizaBDDialog::setOpcoes(TOpcoesLocaliza opcoes)
{
    if (opcoes & olPosicionarAoDigitar)
        opcoes |= olPermitirPosicionarAoDigitar;
    if (opcoes & olFecharSeUnicoRegistroOuVazio)
        opcoes |= olCarregarAoAbrir;
    m_opcoes = opcoes;
    if (m_form)
        m_form->Configura();
}

TFormLocalizaBD& TLocalizaBDDialog::FormLocalizaBD() const
{
    if (!m_form)
        throw util::ValidationError(QStringLiteral(
            "A FormLocalizaBD só é instanciada ao se executar o método EXECUTE!, Por enquanto ela "
            "não existe!"));
    return *m_form;
}

void TLocalizaBDDialog::TerminaUso()
{
    m_query->close();
    if (OnTerminouUso)
        OnTerminouUso();
}

bool TLocalizaBDDialog::Execute()
{
    if (m_executando)
        return false;
    m_executando = true;
    m_form = new TFormLocalizaBD(*this);
    bool resultado = false;
    int modal = mrNenhum;
    m_fechouPorVazio = m_fechouPorUnico = false;
    try {
        if (OnAfterCreateForm)
            OnAfterCreateForm();
        if (OnBeforeExecute)
            OnBeforeExecute();
        // The placeholders may have changed with the lines of SQL.
        Parametros.ReconstroiParametros(SQL.join(QLatin1Char('\n')));
        m_form->Configura();
        const bool repete = (m_opcoes & olManterUltimaPesquisa) && Ultima.existe &&
                            TxtInicialDePesquisa.isEmpty();
        if (repete) {
            m_form->SelecionaCampo(Ultima.indiceCampo);
            m_form->DefineTextoBusca(Ultima.texto);
            m_form->DefineTipoComum(Ultima.comum);
            m_form->DefineTipoData(Ultima.data);
        }
        m_form->MarcaPesquisarAntesDeMostrar(repete);
        modal = m_form->DecideAntesDeMostrar();
        if (modal < 0) {
            if (OnShow)
                OnShow();
            modal = ui::DialogRunner::instance().run(*m_form);
        } else {
            m_fechouPorVazio = modal == mrCancelar;
            m_fechouPorUnico = modal == mrOk;
        }
        resultado = modal == mrOk || modal == mrNovo;
        if (resultado)
            m_ultimoCampo = m_form->CampoAtual();
        m_novoClicado = modal == mrNovo;
        m_primeiroTermo = m_form->TextoBusca().section(QRegularExpression(QStringLiteral("[&|]")), 0, 0).trimmed();
        if (!resultado)
            TerminaUso();
    } catch (const util::ValidationError& e) {
        ui::MessageService::instance().error(QStringLiteral("Erro: ") + e.message());
        TerminaUso();
        resultado = false;
    } catch (...) {
        TerminaUso();
        m_executando = false;
        delete m_form;
        throw;
    }
    m_executando = false;
    m_selecionados = m_query->isActive() ? m_query->selectedBookmarks() : QList<db::Bookmark>{};
    if (OnBeforeFreeForm)
        OnBeforeFreeForm();
    delete m_form;
    Filtros.RemoveExcluirAposUso();
    return resultado;
}

} // namespace localiza
