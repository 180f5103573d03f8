#pragma once

#include "frame/formancestral.h"
#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"

#include <QString>
#include <QVariantList>
#include <memory>
#include <vector>

namespace Ui {
class TFormFechaTurma;
}
namespace ui {
class DataSource;
}

namespace ensino {

// "Fecha Turma": closes and reopens the offerings of a program's activities
// in one academic period. A closed offering ('S' in IndicadorFechamentoTurma)
// can no longer be changed, enrolled in or graded. The marks are kept in the
// list beside the flags as read; "Salvar" writes in one transaction only the
// offerings whose mark differs from the stored flag.
class TFormFechaTurma : public frame::TFormAncestral
{
    Q_OBJECT

public:
    explicit TFormFechaTurma(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormFechaTurma() override;

    void AlteraEstadoForm(EstadoForm estado) override;

    // The program and period searches.
    void BotaoProgramaClick();
    void BotaoPeriodoClick();
    // Toggles the current row's mark.
    void GridDblClick();
    // Marks every row closed ("Sim") or open ("Não").
    void FecharTodasClick(bool fecha);
    // Writes the changed marks; false when nothing could be written.
    bool BotaoSalvarClick();
    // Whether some mark differs from the flag stored.
    bool HaAlteracoes() const;

private:
    std::unique_ptr<Ui::TFormFechaTurma> ui;

public:
    // IndicadorFechamentoTurma (the mark), SiglaAtividadeEnsino,
    // NomeAtividadeEnsino, CodTurma, then the hidden offering key and the
    // row's place in the list as read (Linha).
    db::MemoryDataSet QueryTurma;

protected:
    bool FormCloseQuery() override;
    // The window saves with its own buttons: the record toolbar stays off.
    void FormActivate() override { AlteraEstadoForm(EstadoForm::Navegando); }

private:
    void abreTurmas();
    // The offerings as stored now, on the one chosen, each keeping the mark
    // the person changed.
    void releTurmas();
    void marcaTodas(const QString& valor);

    // The offerings as stored (texts as their bytes, a value the reader
    // could not hold by its form), in the list's order: what a save compares.
    db::QueryDataSet m_lidas;
    ui::DataSource* m_fonte = nullptr;
    qlonglong m_orgao = 0;
    qlonglong m_periodo = 0;
    // The rows as shown, with their marks, and the flag of each as read
    // (null kept), both by Linha; a save makes its marks the stored ones.
    std::vector<QVariantList> m_linhas;
    std::vector<QVariant> m_gravadas;
};

} // namespace ensino
