#pragma once

#include "frame/formancestral.h"
#include "platform/db/querydataset.h"

#include <functional>
#include <memory>

namespace report {
class Report;
}
namespace Ui {
class TFormNovaMatriculaTese;
}
namespace ui {
class DataSource;
}

namespace ensino {

class TFormBancaProjeto2;
class TFormMatriculaTeseDissertacao;

// "Matrícula Tese/Dissertação": one student's thesis enrolment of a period
// at a time, chosen in the chooser, which opens again after each save or
// cancel until it is cancelled itself (the window then closes).
class TFormNovaMatriculaTese : public frame::TFormAncestral
{
    Q_OBJECT

public:
    explicit TFormNovaMatriculaTese(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormNovaMatriculaTese() override;

    void Localiza() override;
    void Salvamento() override;
    void Cancelamento() override;
    void AlteraEstadoForm(EstadoForm estado) override;

    // Where the receipt's preview goes; by default the main window's preview.
    std::function<void(report::Report&)> OnPreviewRelatorio;

private:
    std::unique_ptr<Ui::TFormNovaMatriculaTese> ui;

public:
    db::QueryDataSet QueryMatricula;
    TFormMatriculaTeseDissertacao* FormMatriculaTeseDissertacao = nullptr;
    TFormBancaProjeto2* FormBancaProjeto2 = nullptr;

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
    bool PassouConsistenciaAntesSalvamento(QWidget*& controle, QString& mensagem) override;
    void ProcedimentosAntesPostDatasetAtivo(bool inclusao) override;

private:
    // Runs the chooser and loads its choice; false when it was cancelled.
    bool escolhe();
    void carrega();
    void comprovante();
    void fecha();
    void bbOkClick();
    void bbCancelaClick();
    void CheckBox1Click();
    void DBCheckBox2Click();
    void Button1Click();
    void Button2Click();
    void mostraPainel();
    // After the committee dialog linked the enrolment: the row read again,
    // with what the person changed in it put back.
    void releMantendoDigitado();

    ui::DataSource* m_fonte = nullptr;
    bool m_localizando = false;
};

} // namespace ensino
