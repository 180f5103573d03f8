/*
 * Stands in for the toolbar by turning each call a window makes into plain state that a test reads
 * back. Button requests and rights write to the same six flags, so the later call wins, and
 * botoes() gives the result as text.
 */
#pragma once

// A record toolbar without a main window: it keeps what a window sets on it,
// so that a window test needs no shown main window.

#include "frame/contexto.h"

#include <QString>
#include <QStringList>

namespace testsupport {

class BarraFalsa : public frame::BarraRegistro
{
public:
    void Estado_dos_Botoes(const frame::BotoesBarra& botoes) override
    {
        // This order fixes the meaning of each index in m_ligados; AplicaDireitos and botoes()
        // rely on it.
        const frame::Botao pedidos[] = {botoes.novo,   botoes.alterar,  botoes.excluir,
                                        botoes.salvar, botoes.cancelar, botoes.localizar};
        // Mantem leaves a flag as it was: from "100000", Liga for salvar and Mantem for the rest
        // give "100100".
        for (int i = 0; i < 6; ++i)
            if (pedidos[i] != frame::Botao::Mantem)
                m_ligados[i] = pedidos[i] == frame::Botao::Liga;
    }
    void AplicaDireitos(const frame::Direitos& direitos) override
    {
        // Rights overwrite the first three flags outright, even ones just switched on or off; the
        // other three stay.
        m_ligados[0] = direitos.novo;
        m_ligados[1] = direitos.alterar;
        m_ligados[2] = direitos.excluir;
    }
    void ConfiguraBarra(ui::DataSource* dataSource) override { fonte = dataSource; }
    void HabilitaNavegador(bool habilitado) override { navegador = habilitado; }
    void Escreve_na_TitleBar(const QString& texto) override { titulo = texto; }
    void Escreve_na_StatusBar(const QString& texto) override { status = texto; }
    void ResetStatusBar() override { status.clear(); }
    int BuscaMdiChildCount() const override { return 0; }
    QMdiArea* mdiArea() const override { return nullptr; }
    void Aciona(const QString& nomeAcao) override { acionadas << nomeAcao; }
    void MostraJanela(const QString& chave, const std::function<QWidget*()>&) override
    {
        // The factory is not called, so no widget is created; the key joins the action names in
        // call order.
        acionadas << chave;
    }

    // Novo, Alterar, Excluir, Salvar, Cancelar and Localizar as "1"/"0".
    QString botoes() const
    {
        QString s;
        for (bool ligado : m_ligados)
            s += ligado ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }

    ui::DataSource* fonte = nullptr;
    bool navegador = false;
    QString titulo;
    QString status;
    QStringList acionadas;

private:
    bool m_ligados[6] = {};
};

} // namespace testsupport
