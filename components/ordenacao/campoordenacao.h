#pragma once

#include <QString>

namespace components {

enum class TTipoOrdenacao { toAscendente, toDescendente };

// One sort field of a TPanelOrdenacao. A field text may name several fields
// separated by commas ("PL.AnoPeriodo, PL.OrdemPeriodo"); one direction
// applies to all of them.
class TCampoOrdenacao
{
public:
    TCampoOrdenacao() = default;
    // Throws util::ValidationError as the setters do.
    TCampoOrdenacao(const QString& nomeExibicao, const QString& nomeCampo,
                    TTipoOrdenacao tipo = TTipoOrdenacao::toAscendente,
                    const QString& ordemCampoNoSelect = {});

    QString NomeExibicao() const { return m_nomeExibicao; }
    void setNomeExibicao(const QString& nome) { m_nomeExibicao = nome; }
    TTipoOrdenacao TipoOrdenacao() const { return m_tipo; }
    void setTipoOrdenacao(TTipoOrdenacao tipo) { m_tipo = tipo; }

    // The texts go into an ORDER BY as they are, so a ";" is refused
    // (util::ValidationError, value not stored). Each one fills the other
    // while that is still empty.
    QString NomeCampo() const { return m_nomeCampo; }
    void setNomeCampo(const QString& nome);
    QString NomeCompletoCampo() const { return m_nomeCompletoCampo; }
    void setNomeCompletoCampo(const QString& nome);
    // Positions in the select list separated by commas; anything but
    // integers is refused (util::ValidationError, value not stored).
    QString OrdemCampoNoSELECT() const { return m_ordemNoSelect; }
    void setOrdemCampoNoSELECT(const QString& ordem);

    int Tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

private:
    QString m_nomeExibicao;
    TTipoOrdenacao m_tipo = TTipoOrdenacao::toAscendente;
    QString m_nomeCampo;
    QString m_nomeCompletoCampo;
    QString m_ordemNoSelect;
    int m_tag = 0;
};

} // namespace components
