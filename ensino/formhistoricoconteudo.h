#pragma once

#include "ensino/historicoversoes.h"
#include "ensino/registroatividade.h"

#include <memory>

namespace Ui {
class TFormHistoricoConteudo;
}

namespace ensino {

// "Histórico de Conteúdo Programático": every syllabus version of an
// activity, where one is corrected or the last one deleted.
class TFormHistoricoConteudo : public THistoricoVersoes
{
    Q_OBJECT

public:
    explicit TFormHistoricoConteudo(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormHistoricoConteudo() override;

protected:
    QList<Linha> LeLinhas() override;
    void MostraLinha(int linha) override;
    void HabilitaCampos(bool edicao) override;
    void IniciaCorrecao(int linha, bool inicioEditavel) override;
    bool GravaCorrecao(int linha) override;
    void ExcluiUltima(int linha) override;

private:
    void escolheInicio();

    std::unique_ptr<Ui::TFormHistoricoConteudo> ui;
    QList<ConteudoProgramatico> m_conteudos;
    int m_inicio = 0;
    bool m_inicioEditavel = false;
};

} // namespace ensino
