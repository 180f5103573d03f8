#pragma once

#include "frame/selecaorelatorio.h"

#include <memory>

class QLineEdit;

namespace Ui {
class TFormRelTempoMedioOrientador;
}

namespace reldocentes {

// "Relatório de Tempo Médio por Orientador": a program's, a course's or an
// advisor's students with their time to degree.
class TFormRelTempoMedioOrientador : public frame::TFormSelecaoRelatorio
{
    Q_OBJECT

public:
    explicit TFormRelTempoMedioOrientador(const frame::Contexto& contexto,
                                          QWidget* parent = nullptr);
    ~TFormRelTempoMedioOrientador() override;

protected:
    bool consiste() override;
    void Solicita(bool imprime) override;

private:
    void MudaModo();
    void ComboEdit2Change();
    void ComboEdit2ButtonClick();

    std::unique_ptr<Ui::TFormRelTempoMedioOrientador> ui;
    qlonglong m_orgao = 0, m_curso = 0, m_orientador = 0;
};

} // namespace reldocentes
