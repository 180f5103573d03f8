#pragma once

#include "frame/selecaorelatorio.h"
#include "relatorios/geral/extracaoarquivos.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace components {
class TFrameSelecaoTipoDeAfastamento;
class TPanelOrdenacao;
} // namespace components

namespace frame {
class TFormPrincipal;
}

namespace relgeral {

// "Extrair Arquivos": the rows of one kind of record (students, special
// students, their activities, credentialed faculty, advisings, proficiency)
// with the fields, order, filters and sort the user chooses, for a text file.
class TFormExtracaodeArquivos : public frame::TFormSelecaoRelatorio
{
    Q_OBJECT

public:
    explicit TFormExtracaodeArquivos(const frame::Contexto& contexto, QWidget* parent = nullptr);

    int VarianteExtracao() const { return m_variante; }
    // Runs the variant again and writes the chosen fields of its rows to
    // the file the user names.
    void ExtrairArquivo();
    // The criteria as they stand.
    CriteriosExtracao Criterios() const;

protected:
    void Solicita(bool) override {}
    bool event(QEvent* event) override;

private:
    void ComboBoxExtrairDeChange();
    void RadioGroup1Click();
    void AtualizaExtracao();
    void SetaRGTipoExt(const QString& terceiro, bool quarto);
    void ComboEdit1ButtonClick();
    void ComboEdit2ButtonClick();
    void SetaFiltroGeral();
    void DataInicialMudou(QLineEdit* de, QLineEdit* ate);
    void DataFinalMudou(QLineEdit* de, QLineEdit* ate);
    void SpeedButtonInsTodosCamposClick();
    void SpeedButtonInsCamposClick();
    void SpeedButtonRemCamposClick();
    void SpeedButtonRemTodosCamposClick();
    bool NaoExistente(const QString& rotulo) const;
    // Binds each chosen label to the refreshed offered field; false after
    // dropping, with a message, a label the variant no longer offers.
    bool AtualizaObjSel();

    void EscolhePrograma();
    void EscolheCurso();
    void EscolhePessoa();

    EscopoExtracao escopo() const;
    TipoExtracao tipo() const;
    SituacaoExtracao situacao() const;

    int m_variante = 0;
    qlonglong m_codOrgao = 0, m_codCurso = 0, m_codPessoa = 0, m_nrSeqAluno = 0, m_codPais = 0;

    QComboBox* ComboBoxExtrairDe;
    QGroupBox* RadioGroup1;
    QRadioButton *m_ativos, *m_naoAtivos, *m_todos;
    QGroupBox* RGTipoExt;
    QList<QRadioButton*> m_escopos;
    QLineEdit *ComboEdit1, *ComboEdit2, *DtI1, *DtI2, *DtA1, *DtA2;
    QToolButton *ComboEdit1Botao, *ComboEdit2Botao;
    QGroupBox* GroupBox3;
    components::TFrameSelecaoTipoDeAfastamento* FrameSelecaoTipoDeAfastamento;
    QListWidget *ListBoxDisponiveis, *ListBoxSelecionados;
    components::TPanelOrdenacao* GridClassificacao;
    QPushButton* BitBtnExtrair;
};

void RegistraExtracaoArquivos(frame::TFormPrincipal& principal);

} // namespace relgeral
