#pragma once

#include "components/ordenacao/campoordenacao.h"

#include <QFrame>
#include <QList>
#include <QString>
#include <memory>

namespace Ui {
class TfrmPanelOrdenacao;
}

namespace components {

// Which text of each field MontaOrderBy uses.
enum class TTextoOrdenacao { OrdemCampoNoSELECT, NomeCampo, NomeCompletoCampo };

// Lets the user put a fixed list of sort fields in order and choose the
// direction of each, and turns that into the text of an ORDER BY list. The
// list (GridClassificacao) shows the position, the direction's arrow (a click
// toggles it) and the name; BTCima and BTBaixo move the selected field.
class TPanelOrdenacao : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE setReadOnly)
    Q_PROPERTY(QString HintOrdem READ HintOrdem WRITE setHintOrdem)
    Q_PROPERTY(QString HintTipoOrdenacao READ HintTipoOrdenacao WRITE setHintTipoOrdenacao)
    Q_PROPERTY(QString HintCampo READ HintCampo WRITE setHintCampo)

public:
    explicit TPanelOrdenacao(QWidget* parent = nullptr);
    ~TPanelOrdenacao() override;

    const QList<TCampoOrdenacao>& Campos() const { return m_campos; }
    void setCampos(const QList<TCampoOrdenacao>& campos);
    void AdicionaCampo(const TCampoOrdenacao& campo);
    // Throws std::out_of_range for an index outside the list.
    void setTipoOrdenacao(int indice, TTipoOrdenacao tipo);

    // The chosen text of each field in list order, with " ASC" or " DESC"
    // after each of its top-level parts (never inside parentheses), joined by
    // commas; empty for an empty list.
    QString MontaOrderBy(TTextoOrdenacao texto = TTextoOrdenacao::NomeCompletoCampo) const;

    // The sort list of the report selection windows: each entry a direction
    // ("0" ascending, "1" descending), then the caption, the SQL column and
    // the field, joined by ";". The columns go into the report's SQL: only a
    // window's fixed entries, each a column of its select list. A malformed
    // entry throws util::ValidationError.
    void setListaClassificacao(const QStringList& lista);
    QStringList ListaClassificacao() const;
    // " ORDER BY ", then per entry in list order a blank, its column with its
    // direction and a comma, the last comma dropped; empty for an empty list.
    QString ClausulaOrderBy() const;

    // Directions cannot be toggled nor fields moved; MontaOrderBy still works.
    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);
    QString HintOrdem() const { return m_hintOrdem; }
    void setHintOrdem(const QString& hint);
    QString HintTipoOrdenacao() const { return m_hintTipo; }
    void setHintTipoOrdenacao(const QString& hint);
    QString HintCampo() const { return m_hintCampo; }
    void setHintCampo(const QString& hint);

signals:
    // After a field changed (its index) or the order changed (-1), before
    // the list is redrawn.
    void OnChange(int indice);

private:
    QStringList ItensOrderBy(TTextoOrdenacao texto) const;
    void CliqueGrid(int linha, int coluna);
    void Move(int deslocamento);
    void Mostra();
    void AtualizaBotoes();

    std::unique_ptr<Ui::TfrmPanelOrdenacao> ui;
    QList<TCampoOrdenacao> m_campos;
    bool m_readOnly = false;
    QString m_hintOrdem = QStringLiteral("Ordem do item");
    QString m_hintTipo = QStringLiteral("Ordem Ascendente ou Descendente");
    QString m_hintCampo = QStringLiteral("Nome do Item");
};

} // namespace components
