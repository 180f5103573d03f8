#pragma once

#include "components/localiza/camposconsulta.h"
#include "components/localiza/filtros.h"

#include <QFlags>
#include <QPoint>
#include <QSize>
#include <QString>

namespace localiza {

// What a dialog remembers between runs; no dialog of this system asks for any.
enum TOpcaoPersistenciaLocaliza : quint16 {
    oplTamanhoEPosicaoJanela = 1 << 0,
    oplTipoVisualCampos = 1 << 1,
    oplEstadosDosFiltros = 1 << 2,
    oplVisibilidadePainelFiltros = 1 << 3,
    oplVisibilidadePainelVisualizacaoReg = 1 << 4,
    oplCampoConsultaAtual = 1 << 5,
    oplCampoOrdenacao = 1 << 6,
    oplVisibilidadeOpcoesAvancadas = 1 << 7,
    oplTipoDePesquisa = 1 << 8
};
Q_DECLARE_FLAGS(TOpcoesPersistenciaLocaliza, TOpcaoPersistenciaLocaliza)

// The remembered state: the items it holds and their values.
struct TEstadoLocalizaBD
{
    TOpcoesPersistenciaLocaliza itens;
    QPoint JanelaPos{-1, -1};
    QSize JanelaTam{200, 200};
    int TipoVisualizacaoCampos = 0; // 0 buttons, 1 combo box
    QString FiltrosAsString;
    int PanelFiltros_Largura = 200;
    bool PanelFiltros_Visivel = false;
    int PanelVisualReg_Largura = 200;
    bool PanelVisualReg_Visivel = false;
    QString NomeCampoConsultaAtual;
    QString CamposOrdenacao;
    bool OpcoesAvancadas_Visivel = false;
    TTipoPesquisaComum TipoPesquisaComum = tpcDefault;
    TTipoPesquisaData TipoPesquisaData = tpdDefault;

    // Reads the items asked for from the group of the settings file; an item
    // with any value missing or unreadable drops out.
    static TEstadoLocalizaBD Le(const QString& arquivo, const QString& grupo,
                                TOpcoesPersistenciaLocaliza itens);
    // Writes the values of its items.
    void Grava(const QString& arquivo, const QString& grupo) const;
};

// The states of the filters as one text: section "EstadosFiltros", one value
// per filter (its name, or IDX_ and its index) holding the filter's own
// Enabled, Active and Visible joined by "@*1*@".
QString EstadosComoTexto(const TFiltros& filtros);
// Restores Active from such a text, for the filters that are by now Enabled
// and Visible; a filter without a state is left as it is.
void AplicaEstadosAtivos(TFiltros& filtros, const QString& texto);

} // namespace localiza

Q_DECLARE_OPERATORS_FOR_FLAGS(localiza::TOpcoesPersistenciaLocaliza)
