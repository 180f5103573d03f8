#pragma once

#include "frame/formancestral.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QTabWidget;

namespace Ui {
class TFormCadastroMestreDetalhe;
}

namespace frame {

// The window of a master record with detail lists on tabs. A new master and
// its first details are entered together: the details are kept in the cache
// until the master is saved (SalvarInclusaoMestre, which the descendant
// fills) or cancelled.
class TFormCadastroMestreDetalhe : public TFormAncestral
{
    Q_OBJECT

public:
    explicit TFormCadastroMestreDetalhe(const Contexto& contexto, QWidget* parent = nullptr);
    ~TFormCadastroMestreDetalhe() override;

    void Inclusao() override;
    void Salvamento() override;
    void Cancelamento() override;
    void Exclusao() override;

    // Deletes every row of the dataset.
    void Cascata(db::DataSet* dataSet);

    bool IncluindoMestre() const { return m_incluindoMestre; }

protected:
    virtual void SalvarInclusaoMestre();
    virtual void CancelarInclusaoMestre();
    virtual void ExclusaoMestre() {}

    // The close questions of a record window: an unsaved insertion of
    // `mestre` asks `inclusao`, else any of `pendentes` being written asks
    // once and each is saved or dropped in the order given, by `resolve`
    // (which throws when it fails). False keeps the window open: Cancel, or a
    // failed save, reported, with what was typed.
    bool ResolvePendentesAoFechar(db::DataSet& mestre, const QString& inclusao,
                                  const QList<db::DataSet*>& pendentes,
                                  const std::function<void(db::DataSet&, bool)>& resolve);

    QTabWidget* APageControl() const;
    // The pages of the descendant's own tab widget (laid out in its form)
    // take the place of the ancestor's two; `abas` is left empty.
    void AdotaAbas(QTabWidget* abas);
    QWidget* TabSheetMestre() const;
    QWidget* TabSheetDet() const;

    db::DataSet* DataSetMestre = nullptr;
    bool m_incluindoMestre = false;

private:
    // The datasets of the window that follow the master, directly or through
    // another detail, deepest first.
    QList<db::DataSet*> detalhesDoMestre() const;

    std::unique_ptr<Ui::TFormCadastroMestreDetalhe> ui;
};

} // namespace frame
