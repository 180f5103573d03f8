#pragma once

#include "relatorios/alunos/relingressoafastamento.h"
#include "relatorios/alunos/selecaoalunos.h"

#include <QList>
#include <QString>

class QGroupBox;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace components {
class TFrameSelecaoTipoDeAfastamento;
class TPanelOrdenacao;
} // namespace components

namespace relalunos {

// "Aluno Stricto Sensu Ingresso/Afastamento": the stricto-sensu students by
// status, scope, nationality, admission attributes, dates and registration
// types, in a full or a short report.
class TFormSelRelAlunoIngressoAfastamento : public TFormSelecaoAlunos
{
    Q_OBJECT

public:
    explicit TFormSelRelAlunoIngressoAfastamento(const frame::Contexto& contexto,
                                                 QWidget* parent = nullptr);

protected:
    void Solicita(bool imprime) override;

private:
    using Escopo = OpcoesIngressoAfastamento::Escopo;
    using Situacao = OpcoesIngressoAfastamento::Situacao;
    // A pick of an attribute: its edit, its code and the search it runs.
    struct Atributo
    {
        QLineEdit* edit = nullptr;
        qlonglong codigo = 0;
    };
    Situacao situacao() const;
    Escopo escopo() const;
    QString nacionalidade() const;
    void MudaSituacao();
    void RGTipoRelClick();
    void RGNacionalidadeClick();
    void ComboEdit1ButtonClick();
    void ComboEdit1Change();
    void EscolheAtributo(Atributo& atributo, const char* nome, const char* titulo,
                         const QString& sql, const char* campoCodigo, const char* campoNome);
    void EscolheDedicacao();
    // An end before its start is emptied.
    void ConfereFim(QLineEdit* inicio, QLineEdit* fim);

    QList<std::pair<Situacao, QRadioButton*>> m_completos, m_simples;
    QList<std::pair<Escopo, QRadioButton*>> m_escopos;
    QList<std::pair<QString, QRadioButton*>> m_nacionalidades;
    QLineEdit *ComboEdit1, *DtI1, *DtI2, *DtA1, *DtA2;
    QToolButton* ComboEdit1Botao;
    QGroupBox* m_afastamento;
    Atributo m_pais, m_modalidade, m_sanduiche, m_origem, m_vinculo, m_atividade, m_tipoAluno;
    QLineEdit* EditDedicacao;
    QString m_dedicacao;
    components::TFrameSelecaoTipoDeAfastamento* m_tipos;
    components::TPanelOrdenacao* m_ordenacao;
    Escopo m_ultimoEscopo;
    bool m_escopoDefinido = false; // the first scope counts as a change
    qlonglong m_orgao = 0, m_curso = 0, m_pessoa = 0, m_nrSeq = 0;
};

} // namespace relalunos
