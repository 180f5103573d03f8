#pragma once

#include <QString>
#include <QWidget>

class QPushButton;
class QRadioButton;
class QTabWidget;

namespace db {
class DataSet;
class QueryDataSet;
} // namespace db
namespace ui {
class DataSource;
class DBEdit;
class DBDateEdit;
class DBGrid;
} // namespace ui

namespace cursos {

class TDadosCurso;
class TFormCursoPG;

// The course window's tab of curricula and their curricular activities, on
// the course data's datasets.
class TAbaEstruturaCurso : public QWidget
{
    Q_OBJECT

public:
    TAbaEstruturaCurso(TFormCursoPG& janela, TDadosCurso& dados, QWidget* pagina);

    // The dataset of the sub-tab shown.
    db::QueryDataSet* DataSetAtivo() const;
    void AlteraEstado(int estado);
    void Salva();
    // Asks, then deletes the current curriculum (its activities first) or
    // the current activity row.
    void Exclui();

    // The pickers' choices on the current row.
    void EscolheAreaConcentracao(qlonglong codArea, const QString& nome);
    void EscolhePeriodoCurriculo(bool inicio, qlonglong codigo, const QString& texto);
    // False when the activity already starts in that period in the curriculum.
    bool EscolhePeriodoAtividade(bool inicio, qlonglong codigo, const QString& texto);
    void EscolheAtividade(qlonglong codAtividade, const QString& nome, qlonglong codOrgao,
                          const QString& nomeOrgao);
    void EscolheLinha(qlonglong codLinha, const QString& nome);
    void AbreAtividade();
    void VisualizaCurriculo();

    QTabWidget* PageControl1 = nullptr;

private:
    void trocaSubAba(int indice);
    bool consisteCurriculo();
    void salvaCurriculo();
    void salvaAtividade();
    void excluiCurriculo();
    void excluiAtividade();
    void reabre(db::QueryDataSet& q);
    bool emEdicao() const;
    bool emAtualizacao();

    TFormCursoPG& m_janela;
    TDadosCurso& m_dados;
    ui::DataSource* DataSourceCurriculo = nullptr;
    ui::DataSource* DataSourceAtividadeCurricular = nullptr;
    ui::DBEdit* edNomeCurriculoPG = nullptr;
    ui::DBEdit* edAreaConcentracao = nullptr;
    ui::DBEdit* edPeriodoInicio = nullptr;
    ui::DBEdit* edPeriodoFim = nullptr;
    ui::DBDateEdit* deDataInicio = nullptr;
    ui::DBDateEdit* deDataFim = nullptr;
    ui::DBGrid* DBGridCurriculo = nullptr;
    ui::DBEdit* edNomeAtividade = nullptr;
    ui::DBEdit* EditOrgao = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    ui::DBEdit* RxDBComboEdit1 = nullptr;
    ui::DBEdit* RxDBComboEdit2 = nullptr;
    ui::DBEdit* edEtapa = nullptr;
    ui::DBEdit* EditLinha = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button1 = nullptr;
    ui::DBGrid* DBGridAtividadeCurricular = nullptr;
    int m_subAba = 0;
    bool m_trocando = false;
};

} // namespace cursos
