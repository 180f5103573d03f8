#pragma once

#include "frame/formcadastroancestral.h"

#include <memory>

class QComboBox;
class QGroupBox;

namespace Ui {
class TFormPeriodo;
}

namespace cursos {

// The academic periods (PERIODOLETIVO): the code comes from year, order and
// periodicity letter; a stored period changes only its number of weeks.
class TFormPeriodo : public frame::TFormCadastroAncestral
{
    Q_OBJECT

public:
    explicit TFormPeriodo(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormPeriodo() override;

    void AlteraEstadoForm(EstadoForm estado) override;
    void Salvamento() override;
    // The checks before a save; false (after its message) stops the save.
    bool FazConsistenciaPeriodoLetivo();

    // "Anual", "Semestral", ... for A, S, Q, T, B, M; empty otherwise.
    static QString Periodicidade(const QString& letra);

protected:
    void FormCreate() override;
    void FormActivate() override;
    bool PassouConsistenciaAntesExclusao(QString& mensagem, bool& pergunta) override;
    void showEvent(QShowEvent* event) override;

private:
    void QueryAfterInsert(db::DataSet& query);
    void QueryBeforePost(db::DataSet& query);
    void mostraRegistro();
    void anoDigitado(const QString& texto);
    void periodicidadeEscolhida();
    QString letraEscolhida() const;

    std::unique_ptr<Ui::TFormPeriodo> ui;
    bool m_mostrando = false;
    bool m_dimensionada = false;
};

} // namespace cursos
