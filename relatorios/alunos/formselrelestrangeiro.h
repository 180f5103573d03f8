#pragma once

#include "relatorios/alunos/relestrangeiros.h"
#include "relatorios/alunos/selecaoalunos.h"

class QGroupBox;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace components {
class TFrameSelecaoTipoDeAfastamento;
class TPanelOrdenacao;
} // namespace components

namespace relalunos {

// The foreign students of one family of courses: active or not, full or
// short, by scope, country, ingress and, for those who left, leave dates
// and types.
class TFormSelRelEstrangeiro : public TFormSelecaoAlunos
{
    Q_OBJECT

protected:
    TFormSelRelEstrangeiro(const frame::Contexto& contexto, OpcoesEstrangeiros::Ambito ambito,
                           QWidget* parent);

    void Solicita(bool imprime) override;

private:
    using Escopo = OpcoesEstrangeiros::Escopo;
    bool stricto() const { return m_ambito == OpcoesEstrangeiros::Ambito::StrictoSensu; }
    bool ativos() const;
    Escopo escopo() const;
    void MudaRelatorio();
    void RGTipoRelClick();
    void ComboEdit1ButtonClick();
    void ComboEdit2ButtonClick();
    void EscolheCurso();
    void EscolheEdicao();
    void EscolheAluno();
    // Leaving an empty start date is refused where the window asks for one.
    bool eventFilter(QObject* objeto, QEvent* evento) override;

    OpcoesEstrangeiros::Ambito m_ambito;
    QRadioButton *m_ativoCompleto, *m_ativoSimples, *m_naoAtivoCompleto, *m_naoAtivoSimples;
    QList<std::pair<Escopo, QRadioButton*>> m_escopos;
    QLineEdit *ComboEdit1, *ComboEdit2, *DtI1, *DtI2, *DtA1, *DtA2;
    QToolButton *ComboEdit1Botao, *ComboEdit2Botao;
    QGroupBox* m_afastamento;
    components::TFrameSelecaoTipoDeAfastamento* m_tipos;
    components::TPanelOrdenacao* m_ordenacao;
    qlonglong m_orgao = 0, m_curso = 0, m_edicao = 0, m_anoInicio = 0, m_pessoa = 0, m_pais = 0;
};

// "Aluno Stricto Sensu Estrangeiro".
class TFormSelRelEstrangeiroSS : public TFormSelRelEstrangeiro
{
    Q_OBJECT
public:
    explicit TFormSelRelEstrangeiroSS(const frame::Contexto& contexto, QWidget* parent = nullptr);
};

// "Aluno Lato Sensu Estrangeiro".
class TFormSelRelEstrangeiroLS : public TFormSelRelEstrangeiro
{
    Q_OBJECT
public:
    explicit TFormSelRelEstrangeiroLS(const frame::Contexto& contexto, QWidget* parent = nullptr);
};

} // namespace relalunos
