#pragma once

#include "ensino/historicoversoes.h"
#include "ensino/registroatividade.h"

#include <memory>

namespace Ui {
class TFormHistoricoAtividade;
}

namespace localiza {
class TLocalizaBDDialog;
}

namespace ensino {

// "Histórico": every version of an activity's data, where a version is
// corrected or the last one deleted.
class TFormHistoricoAtividade : public THistoricoVersoes
{
    Q_OBJECT

public:
    explicit TFormHistoricoAtividade(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormHistoricoAtividade() override;

protected:
    QList<Linha> LeLinhas() override;
    void MostraLinha(int linha) override;
    void HabilitaCampos(bool edicao) override;
    void IniciaCorrecao(int linha, bool inicioEditavel) override;
    bool GravaCorrecao(int linha) override;
    void ExcluiUltima(int linha) override;

private:
    struct Dados
    {
        VersaoAtividade versao;
        QString inicio;
        QString fim;
        QString orgao;
        QString responsavel;
    };

    // Both uniqueness checks run; false when either fails.
    bool consiste(const VersaoAtividade& v);
    VersaoAtividade versaoDosCampos(int linha) const;
    void escolheInicio();
    void escolheResponsavel();
    void atualizaCarga();

    std::unique_ptr<Ui::TFormHistoricoAtividade> ui;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaResponsavel;
    QList<Dados> m_dados;
    // The correction under way.
    int m_inicio = 0;
    qlonglong m_responsavel = 0;
    bool m_nomeAlterado = false;
    bool m_codigoAlterado = false;
    bool m_inicioEditavel = false;
};

} // namespace ensino
