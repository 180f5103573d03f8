#pragma once

// A holder's scholarship bonds, one panel per bond of pr_rastreador_bolsista,
// rebuilt whenever the host's record changes.

#include "platform/db/rowset.h"
#include "platform/ui/datasource.h"

#include <QColor>
#include <QFrame>
#include <QSqlDatabase>
#include <QWidget>
#include <memory>

class QLabel;
class QVBoxLayout;
namespace Ui {
class TFrameVinculoBolsista;
}

namespace bolsas {

// One bond: its type as the heading, its program, responsible and unit of
// exercise, whether it runs, and its dates.
class TFrameVinculoBolsista : public QFrame
{
    Q_OBJECT

public:
    TFrameVinculoBolsista(const QColor& cor, const QSqlDatabase& base, QWidget* parent = nullptr);
    ~TFrameVinculoBolsista() override;

    // Fills the panel from one row of pr_rastreador_bolsista.
    void Preenche(const db::RowSet& vinculos, int linha);
    // The bond type's name as the heading.
    void CarregaTipoVinculo();
    void SetCor(const QColor& cor);
    qlonglong TipoVinculo() const { return m_tipo; }

private:
    std::unique_ptr<Ui::TFrameVinculoBolsista> ui;
    QSqlDatabase m_base;
    qlonglong m_tipo = 0;
};

class TFrameVinculosBolsista : public QWidget, private ui::DataControl
{
    Q_OBJECT

public:
    explicit TFrameVinculosBolsista(QWidget* parent = nullptr);
    ~TFrameVinculosBolsista() override;

    void SetDataSource(ui::DataSource* fonte);
    // The host field that holds the person code.
    void SetDataField(const QString& campo);
    // The colour of the bonds' edits; silver until set.
    void SetCor(const QColor& cor);
    // Rebuilds the panels for the linked field's person.
    void CarregaVinculos();

    QList<TFrameVinculoBolsista*> Vinculos() const;

private:
    // A new record or a change of the person: the bonds are read again.
    void loadField() override { CarregaVinculos(); }
    bool commitField() override { return true; }

    QColor m_cor;
    ui::FieldLink m_ligacao;
    QVBoxLayout* m_vinculos = nullptr;
    QLabel* m_semVinculo = nullptr;
    QLabel* m_erro = nullptr;
};

} // namespace bolsas
