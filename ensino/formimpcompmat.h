#pragma once

#include "frame/formancestral.h"

#include <functional>
#include <memory>

namespace report {
class Report;
}
namespace Ui {
class TFormImpCompMat;
}

namespace ensino {

// "Impressão do Comprovante de Matrícula": the receipt of any active regular
// or special student for a chosen period, previewed or printed, without an
// enrolment.
class TFormImpCompMat : public frame::TFormAncestral
{
    Q_OBJECT

public:
    explicit TFormImpCompMat(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormImpCompMat() override;

    void AlteraEstadoForm(EstadoForm estado) override;
    // Where a preview goes; by default the main window's preview.
    std::function<void(report::Report&)> OnPreviewRelatorio;

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;

private:
    void EditAlunoButtonClick();
    void EditPeriodoButtonClick();
    // Preview (true) or print.
    void Comprovante(bool visualiza);

    std::unique_ptr<Ui::TFormImpCompMat> ui;
    QString m_codPessoa;
    QString m_vinculo;
    QString m_codCurso;
    QString m_codOrgao;
    QString m_codPrograma;
    QString m_periodo = QStringLiteral("0");
    bool m_especial = false;
};

} // namespace ensino
