#pragma once

// A person's bonds with the university, one card per bond, judged against a
// reference date read once when the list is created.

#include "platform/db/rowset.h"

#include <QDate>
#include <QFrame>
#include <QMetaObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QWidget>
#include <memory>

class QLabel;
class QVBoxLayout;
namespace ui {
class DataSource;
}
namespace Ui {
class TFrameVinculoPessoa;
}

namespace pessoas {

// One bond: the panels of its kind (student, collaborator, servant), its
// dates and whether it is active on the reference date.
class TFrameVinculoPessoa : public QFrame
{
    Q_OBJECT

public:
    TFrameVinculoPessoa(const QDate& referencia, const QSqlDatabase& base,
                        QWidget* parent = nullptr);
    ~TFrameVinculoPessoa() override;

    // Fills the card from one row of pr_vinculos_pessoa.
    void MostraVinculo(const db::RowSet& vinculos, int linha);
    // The bond type's name as the card's title.
    void MostraTipoVinculo();
    qlonglong TipoVinculo() const { return m_tipo; }

private:
    void mostraAtivo(bool ativo);

    std::unique_ptr<Ui::TFrameVinculoPessoa> ui;
    QDate m_referencia;
    QSqlDatabase m_base;
    qlonglong m_tipo = 0;
};

// The list of a person's bonds, rebuilt whenever the linked record changes.
class TFrameVinculosPessoa : public QWidget
{
    Q_OBJECT

public:
    // The reference date is "today" of the program's clock, read here once.
    explicit TFrameVinculosPessoa(QWidget* parent = nullptr);
    ~TFrameVinculosPessoa() override;

    void SetDataSource(ui::DataSource* fonte);
    void SetDataField(const QString& campo);
    // Rebuilds the cards for the linked field's person.
    void CarregaVinculos();
    // For a host that keeps the list on a tab: while hidden, a change of the
    // linked record is only noted, and the cards are built when the list is
    // next shown.
    void CarregaSomenteVisivel();

    QDate DataReferencia() const { return m_referencia; }
    QList<TFrameVinculoPessoa*> Cartoes() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void liga();
    void limpa();

    QDate m_referencia;
    QPointer<ui::DataSource> m_fonte;
    QString m_campo;
    QList<QMetaObject::Connection> m_ligacoes;
    QVBoxLayout* m_cartoes = nullptr;
    QLabel* m_semVinculo = nullptr;
    QLabel* m_incompleto = nullptr;
    bool m_somenteVisivel = false;
    bool m_pendente = false;
};

} // namespace pessoas
