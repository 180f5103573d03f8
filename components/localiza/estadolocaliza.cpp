/*
 * Saves a search dialog's remembered state to a group of an INI file and reads it back, and turns
 * the switches of the filters into one text and back. Reading and writing share one table from
 * item to key names and pair keys with values by position. An item counts as read only when its
 * flag ends up in itens, and writing skips items without a flag. The filter text travels as the
 * value of one item; applying it to the filters is a separate call.
 */
#include "components/localiza/estadolocaliza.h"

#include <QHash>
#include <QSettings>
#include <QStringList>

namespace localiza {

namespace {

// Joins the lines of a filter's own small section into one value, so that a filter takes a single
// line of the outer text. Texts already saved were joined with it, so a changed separator would no
// longer find their Active part.
const QString kSeparador = QStringLiteral("@*1*@");
const QString kSecao = QStringLiteral("[EstadosFiltros]");

// A filter with a blank name goes by its position: the third one becomes IDX_2. Its state then
// follows the position and not the filter when the list is reordered.
QString chaveDoFiltro(const TFiltro& f, int i)
{
    return f.NomeFiltro.trimmed().isEmpty() ? QStringLiteral("IDX_%1").arg(i) : f.NomeFiltro;
}

// The values of the keys each item needs, in the settings file's names.
const QHash<TOpcaoPersistenciaLocaliza, QStringList>& chavesPorItem()
{
    // The order inside each key list is a contract: Le reads k[0], k[1] and so on, and Grava pairs
    // its values by the same index.
    static const QHash<TOpcaoPersistenciaLocaliza, QStringList> h{
        {oplTamanhoEPosicaoJanela,
         {QStringLiteral("JanelaPos.x"), QStringLiteral("JanelaPos.y"),
          QStringLiteral("JanelaTam.x"), QStringLiteral("JanelaTam.y")}},
        {oplTipoVisualCampos, {QStringLiteral("TipoVisualizacaoCampos")}},
        {oplEstadosDosFiltros, {QStringLiteral("FiltrosAsString")}},
        {oplVisibilidadePainelFiltros,
         {QStringLiteral("PanelFiltros_Largura"), QStringLiteral("PanelFiltros_Visivel")}},
        {oplVisibilidadePainelVisualizacaoReg,
         {QStringLiteral("PanelVisualReg_Largura"), QStringLiteral("PanelVisualReg_Visivel")}},
        {oplCampoConsultaAtual, {QStringLiteral("NomeCampoConsultaAtual")}},
        {oplCampoOrdenacao, {QStringLiteral("CamposOrdenacao")}},
        {oplVisibilidadeOpcoesAvancadas, {QStringLiteral("OpcoesAvancadas_Visivel")}},
        {oplTipoDePesquisa,
         {QStringLiteral("TipoPesquisaComum"), QStringLiteral("TTipoPesquisaData")}},
    };
    return h;
}

} // namespace

TEstadoLocalizaBD TEstadoLocalizaBD::Le(const QString& arquivo, const QString& grupo,
                                        TOpcoesPersistenciaLocaliza itens)
{
    TEstadoLocalizaBD e;
    QSettings s(arquivo, QSettings::IniFormat);
    s.beginGroup(grupo);
    // Leaves the target alone when the value is not a whole number, so the struct's default
    // survives a bad entry.
    const auto inteiro = [&](const QString& k, int* v) {
        bool ok = false;
        const int n = s.value(k).toInt(&ok);
        if (ok)
            *v = n;
        return ok;
    };
    for (auto it = chavesPorItem().begin(); it != chavesPorItem().end(); ++it) {
        if (!(itens & it.key()))
            continue;
        bool ok = true;
        for (const QString& k : it.value())
            ok = ok && s.contains(k);
        int a = 0;
        int b = 0;
        int c = 0;
        int d = 0;
        const QStringList& k = it.value();
        switch (it.key()) {
        case oplTamanhoEPosicaoJanela:
            ok = ok && inteiro(k[0], &a) && inteiro(k[1], &b) && inteiro(k[2], &c) &&
                 inteiro(k[3], &d);
            // The four numbers wait in temporaries until all have converted, so a position and
            // size are never half taken over.
            if (ok) {
                e.JanelaPos = {a, b};
                e.JanelaTam = {c, d};
            }
            break;
        case oplTipoVisualCampos:
            ok = ok && inteiro(k[0], &e.TipoVisualizacaoCampos);
            break;
        case oplEstadosDosFiltros:
            e.FiltrosAsString = s.value(k[0]).toString();
            break;
        case oplVisibilidadePainelFiltros:
            ok = ok && inteiro(k[0], &e.PanelFiltros_Largura) && inteiro(k[1], &a);
            // Grava writes 0 or 1 here; a value that could not be read leaves the temporary at 0,
            // which gives false.
            e.PanelFiltros_Visivel = a != 0;
            break;
        case oplVisibilidadePainelVisualizacaoReg:
            ok = ok && inteiro(k[0], &e.PanelVisualReg_Largura) && inteiro(k[1], &a);
            e.PanelVisualReg_Visivel = a != 0;
            break;
        case oplCampoConsultaAtual:
            e.NomeCampoConsultaAtual = s.value(k[0]).toString();
            break;
        case oplCampoOrdenacao:
            e.CamposOrdenacao = s.value(k[0]).toString();
            break;
        case oplVisibilidadeOpcoesAvancadas:
            ok = ok && inteiro(k[0], &a);
            e.OpcoesAvancadas_Visivel = a != 0;
            break;
        case oplTipoDePesquisa:
            // Numbers outside these ranges cost the item its flag: with 4 for the text kind ok
            // becomes false, and a caller that goes by itens does not use the values cast below.
            ok = ok && inteiro(k[0], &a) && inteiro(k[1], &b) && a >= 0 && a <= 3 && b >= 0 &&
                 b <= 5;
            e.TipoPesquisaComum = TTipoPesquisaComum(a);
            e.TipoPesquisaData = TTipoPesquisaData(b);
            break;
        }
        if (ok)
            e.itens |= it.key();
    }
    if (!(e.itens & oplTamanhoEPosicaoJanela)) {
        e.JanelaPos = {-1, -1};
        e.JanelaTam = {200, 200};
    }
    return e;
}

void TEstadoLocalizaBD::Grava(const QString& arquivo, const QString& grupo) const
{
    QSettings s(arquivo, QSettings::IniFormat);
    s.beginGroup(grupo);
    const auto grava = [&](TOpcaoPersistenciaLocaliza item, const QVariantList& valores) {
        if (!(itens & item))
            return;
        // The const lookup returns the list by value, and the reference keeps that temporary alive
        // to the end of the lambda.
        const QStringList& k = chavesPorItem()[item];
        for (int i = 0; i < k.size(); ++i)
            s.setValue(k[i], valores[i]);
    };
    grava(oplTamanhoEPosicaoJanela,
          {JanelaPos.x(), JanelaPos.y(), JanelaTam.width(), JanelaTam.height()});
    grava(oplTipoVisualCampos, {TipoVisualizacaoCampos});
    grava(oplEstadosDosFiltros, {FiltrosAsString});
    grava(oplVisibilidadePainelFiltros, {PanelFiltros_Largura, int(PanelFiltros_Visivel)});
    grava(oplVisibilidadePainelVisualizacaoReg,
          {PanelVisualReg_Largura, int(PanelVisualReg_Visivel)});
    grava(oplCampoConsultaAtual, {NomeCampoConsultaAtual});
    grava(oplCampoOrdenacao, {CamposOrdenacao});
    grava(oplVisibilidadeOpcoesAvancadas, {int(OpcoesAvancadas_Visivel)});
    grava(oplTipoDePesquisa, {int(TipoPesquisaComum), int(TipoPesquisaData)});
}

QString EstadosComoTexto(const TFiltros& filtros)
{
    QStringList linhas{kSecao};
    for (int i = 0; i < filtros.Quantidade(); ++i) {
        const TFiltro& f = filtros.ItemPorIndice(i);
        const QString chave = chaveDoFiltro(f, i);
        const QStringList proprio{QLatin1Char('[') + chave + QLatin1Char(']'),
                                  QStringLiteral("Enabled=%1").arg(int(f.Enabled)),
                                  QStringLiteral("Active=%1").arg(int(f.Active)),
                                  QStringLiteral("Visible=%1").arg(int(f.Visible))};
        // An enabled, active and visible filter named org gives
        // org=[org]@*1*@Enabled=1@*1*@Active=1@*1*@Visible=1@*1*@.
        linhas << chave + QLatin1Char('=') + proprio.join(kSeparador) + kSeparador;
    }
    return linhas.join(QLatin1Char('\n'));
}

void AplicaEstadosAtivos(TFiltros& filtros, const QString& texto)
{
    QHash<QString, QString> valores;
    for (const QString& linha : texto.split(QLatin1Char('\n'))) {
        // Only the first equal sign splits the line, because the value holds more of them. The
        // section heading starts with a bracket and is passed over.
        const int igual = linha.indexOf(QLatin1Char('='));
        if (igual > 0 && !linha.startsWith(QLatin1Char('[')))
            valores.insert(linha.left(igual), linha.mid(igual + 1));
    }
    for (int i = 0; i < filtros.Quantidade(); ++i) {
        TFiltro& f = filtros.ItemPorIndice(i);
        // The name is tried first and the positional key second, which also finds the state of a
        // filter that had no name when the text was written.
        QString valor = valores.value(f.NomeFiltro);
        if (valor.isEmpty())
            valor = valores.value(QStringLiteral("IDX_%1").arg(i));
        if (valor.isEmpty())
            continue;
        // Only the part Active= counts, read from behind its seven characters. Whether the filter
        // may be switched depends on its present Enabled and Visible, not on the stored ones.
        for (const QString& parte : valor.split(kSeparador, Qt::SkipEmptyParts))
            if (parte.startsWith(QLatin1String("Active=")) && f.Enabled && f.Visible)
                f.Active = parte.mid(7).toInt() != 0;
    }
}

} // namespace localiza
