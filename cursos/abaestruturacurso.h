#pragma once

#include "frame/contexto.h"
#include "frame/releitura.h"

#include <QString>
#include <QVariant>
#include <QWidget>
#include <memory>
#include <optional>

class QPushButton;
class QRadioButton;
class QTabWidget;

namespace localiza {
class TLocalizaBDDialog;
}
namespace db {
class DataSet;
class QueryDataSet;
} // namespace db
namespace ui {
class DataSource;
class DBEdit;
class DBDateEdit;
class DBGrid;
class DBLookupComboBox;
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
    using EstadoForm = frame::EstadoForm;

    TAbaEstruturaCurso(TFormCursoPG& janela, TDadosCurso& dados, QWidget* pagina);
    ~TAbaEstruturaCurso() override;

    // On coming to the tab: the lists reread and on their last rows.
    void Ativa();
    // The tab was left: it starts on the curricula when it comes back.
    void VoltaAoInicio();
    // The sub-tab of curricula (0), of activities (1) or a later one is
    // shown: the first two reread their list when they come to view.
    void MostraSubAba(int indice);
    // Leaving a sub-tab drops its pending edit, with a notice.
    bool SaiDaSubAba(QString& recusa);
    // The dataset of the sub-tab shown.
    db::QueryDataSet* DataSetAtivo() const;
    void AlteraEstado(EstadoForm estado);
    void Salva();
    // The sub-tab's list read again on the row just saved, browsing: after
    // its save, and once more when that failed after the commit (the next
    // reading opens a lost connection again).
    void MostraSalvo();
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
    // After the window's edit: an empty end period shows no separators.
    void AposAlteracao();

    // The pickers' buttons.
    void BotaoAreaClick();
    void BotaoPeriodoCurriculoClick(bool inicio);
    void BotaoAtividadeClick();
    void BotaoPeriodoAtividadeClick(bool inicio);
    void BotaoLinhaClick();

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;

private:
    bool consisteCurriculo();
    void salvaCurriculo();
    void salvaAtividade();
    void excluiCurriculo();
    void excluiAtividade();
    void reabre(db::QueryDataSet& q);
    void criaPesquisas();
    // Runs the period search between the bounds (null: open); true and the
    // code and text of the chosen period when one was chosen.
    bool escolhePeriodo(const QVariant& minimo, const QVariant& maximo, qlonglong& codigo,
                        QString& texto);
    // The radio buttons follow the activity's unit.
    void marcaOrigemAtividade(qlonglong codOrgao);
    bool emEdicao() const;
    bool emAtualizacao();

    TFormCursoPG& m_janela;
    TDadosCurso& m_dados;
    ui::DataSource* DataSourceCurriculo = nullptr;
    ui::DataSource* DataSourceAtividadeCurricular = nullptr;
    ui::DataSource* DataSourceCarater = nullptr;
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
    ui::DBLookupComboBox* DBLookupComboBox1 = nullptr;
    ui::DBEdit* edEtapa = nullptr;
    ui::DBEdit* EditLinha = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button1 = nullptr;
    ui::DBGrid* DBGridAtividadeCurricular = nullptr;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaAreaConcentracao;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaPeriodo;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaAtividade;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaLinha;
    int m_subAba = 0;
    // The row the last save stored, until its list is read again.
    std::optional<frame::LinhaEscolhida> m_salva;
};

} // namespace cursos
