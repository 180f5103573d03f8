#pragma once

#include "bolsas/qrrelbolsistas.h"
#include "frame/selecaorelatorio.h"

#include <memory>

class QLineEdit;

namespace Ui {
class TFormRelatorioBolsista;
}

namespace bolsas {

// "Relatório Bolsista": the holders of every unit the user may see, of one
// graduate program or of one course, with optional criteria and the order
// of the sort list.
class TFormRelatorioBolsista : public frame::TFormSelecaoRelatorio
{
    Q_OBJECT

public:
    explicit TFormRelatorioBolsista(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormRelatorioBolsista() override;

    qlonglong CodOrgao() const { return m_orgao; }

protected:
    bool consiste() override;
    void Solicita(bool imprime) override;

private:
    OpcoesBolsistas::Escopo escopo() const;
    void MudaEscopo();
    void ComboEdit1ButtonClick();
    void ComboEdit2ButtonClick();
    void ComboEdit3ButtonClick();
    void ComboEdit4ButtonClick();
    void ComboEdit5ButtonClick();
    // Without full scope the scholarship-program, agency and holder lists
    // keep to scholarships whose responsible unit the scope allows.
    QString CondicaoResponsavel(const QString& colunaResponsavel) const;
    db::Params ParametrosResponsavel() const;
    QStringList SqlProgramas() const;

    std::unique_ptr<Ui::TFormRelatorioBolsista> ui;
    qlonglong m_orgao = 0, m_programa = 0, m_curso = 0;
    qlonglong m_programaBolsa = 0, m_agencia = 0, m_bolsista = 0, m_pais = 0;
};

} // namespace bolsas
