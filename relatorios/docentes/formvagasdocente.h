#pragma once

// The selection windows of the faculty vacancy reports: a year, all
// programs (departments) or one, the two options and the sort panel.

#include "frame/selecaorelatorio.h"

class QAbstractButton;
class QLineEdit;
class QRadioButton;

namespace components {
class TPanelOrdenacao;
}

namespace localiza {
class TLocalizaBDDialog;
}

namespace reldocentes {

struct OpcoesVagasDocente;

class TFormVagasDocente : public frame::TFormSelecaoRelatorio
{
    Q_OBJECT

protected:
    // The per-department twin: its code, the department list of the held
    // year, no option for classes without students.
    TFormVagasDocente(const frame::Contexto& contexto, bool porOrgao, QWidget* parent);

    bool consiste() override;
    void Solicita(bool imprime) override;

private:
    void RBGeralClick();
    void RBProgramaClick();
    void EditAnoButtonClick();
    void EditAnoChange();
    void EditProgramaButtonClick();
    void escolhePrograma();
    void escolheOrgao();
    void pegaOrgao(localiza::TLocalizaBDDialog& d);
    OpcoesVagasDocente opcoes() const;

    bool m_porOrgao;
    qlonglong m_orgao = 0;
    int m_ano = 0;
    QLineEdit *m_editAno = nullptr, *m_editPrograma = nullptr;
    QRadioButton *m_geral = nullptr, *m_programa = nullptr;
    QRadioButton *m_semAlunosNao = nullptr, *m_canceladasNao = nullptr;
    components::TPanelOrdenacao* m_ordenacao = nullptr;
    QAbstractButton *m_visualizar = nullptr, *m_imprimir = nullptr, *m_botaoPrograma = nullptr;
};

// "Relatório para Vagas Docente por Programa".
class TFormVagasDocentePorProfessor : public TFormVagasDocente
{
    Q_OBJECT

public:
    explicit TFormVagasDocentePorProfessor(const frame::Contexto& contexto,
                                           QWidget* parent = nullptr);
};

// "Relatório para Vagas Docente por Órgão".
class TFormVagasDocentePorOrgao : public TFormVagasDocente
{
    Q_OBJECT

public:
    explicit TFormVagasDocentePorOrgao(const frame::Contexto& contexto, QWidget* parent = nullptr);
};

} // namespace reldocentes
