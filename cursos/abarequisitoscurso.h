#pragma once

#include "frame/contexto.h"

#include <QWidget>
#include <memory>

class QLabel;
class QTabWidget;
class QToolButton;

namespace db {
class DataSet;
class QueryDataSet;
} // namespace db
namespace localiza {
class TLocalizaBDDialog;
}
namespace ui {
class DataSource;
class DBEdit;
class DBGrid;
class DBLookupComboBox;
} // namespace ui

namespace cursos {

class TDadosCurso;
class TFormCursoPG;

// Tab "Requisitos" of the course window: the course's title requirements
// ("Geral") and the languages of a language requirement ("Proficiências").
class TAbaRequisitosCurso : public QWidget
{
    Q_OBJECT

public:
    using EstadoForm = frame::EstadoForm;

    TAbaRequisitosCurso(TDadosCurso& dados, TFormCursoPG& janela, QWidget* parent);
    ~TAbaRequisitosCurso() override;

    // The tab became the window's current one (or is shown again).
    void Ativa();
    // The tab was left: it starts on "Geral" when it comes back.
    void VoltaAoInicio();
    // A sub-tab is shown: coming to "Geral" rereads the requirements, to
    // "Proficiências" reads the languages of the current requirement.
    void MostraSubAba(int indice);
    // "Geral" is left for "Proficiências" only browsing a language
    // requirement (silently refused otherwise).
    bool PodeSairDeGeral(QString& recusa) const;
    QTabWidget* PageControl2 = nullptr;
    QWidget* TabSheet4 = nullptr;
    QWidget* TabSheet5 = nullptr;
    void AlteraEstado(EstadoForm estado);
    // Inside a requirement's save, before its row is posted: the language
    // rows waiting in their list are written in its transaction (a save of
    // the languages' own list writes them itself).
    void GravaIdiomasComRequisito();
    // That save committed: the languages it wrote are stored, their list
    // read again.
    void IdiomasGravados();
    // After a save with no requirement's transaction to join: the language
    // rows still pending are written in one of their own, and the window
    // browses them as stored.
    void AplicaIdiomas();

    // True when the course asks for less than its level (the current row).
    bool ValidaCredito() const;

    // The pickers' buttons and what their choices write.
    void BotaoRequisitoClick();
    void BotaoPeriodoInicioClick();
    void BotaoPeriodoFimClick();
    void BotaoIdiomaClick();
    void EscolheRequisito(qlonglong codigo, const QString& nome);
    void EscolhePeriodoInicio(qlonglong codigo, const QString& texto);
    void EscolhePeriodoFim(qlonglong codigo, const QString& texto);
    void EscolheIdioma(qlonglong codigo, const QString& nome);

    // A double-click on a row of a requirement list: that row's requirement
    // is the one whose languages are shown.
    void SelecionaRequisito(db::DataSet& lista, int linha);

private:
    bool proficiencias() const;
    db::QueryDataSet& ativo() const;
    void atualizaAviso();
    void mostraGeral();
    void mostraProficiencias();
    void abreIdiomas(const QVariant& tipo, const QVariant& sequencia);
    // The pending languages were committed: their cache cleared, the list read again.
    void idiomasGuardados();
    // Runs the period search between the bounds; true when one was chosen.
    bool escolhePeriodo(bool inicio, const QVariantMap& parametros);
    void criaControles();
    void criaPesquisas();

    TDadosCurso& m_dados;
    TFormCursoPG& m_janela;
    ui::DataSource* dsReqCurso = nullptr;
    ui::DataSource* DataSourceReqIdioma = nullptr;
    ui::DataSource* DataSourceCarater = nullptr;
    ui::DBEdit* EditRequisito = nullptr;
    ui::DBEdit* ComboPInicio = nullptr;
    ui::DBEdit* ComboPFim = nullptr;
    ui::DBLookupComboBox* ComboCarater = nullptr;
    ui::DBEdit* EditValorRequisito = nullptr;
    ui::DBEdit* EditDescricao = nullptr;
    QLabel* Label34 = nullptr;
    ui::DBGrid* DBGridRequisitoCurso = nullptr;
    QLabel* DBText5 = nullptr;
    ui::DBEdit* RxDBComboEdit5 = nullptr;
    ui::DBEdit* RxDBComboEdit3 = nullptr;
    ui::DBEdit* RxDBComboEdit4 = nullptr;
    ui::DBLookupComboBox* DBLookupComboBox3 = nullptr;
    ui::DBEdit* DBEdit1 = nullptr;
    QLabel* Label67 = nullptr;
    ui::DBGrid* DBGrid1 = nullptr;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaRequisito;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaPeriodo;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaIdioma;
    int m_subAba = 0;
    // The running save's transaction holds the pending languages.
    bool m_idiomasNaTransacao = false;
};

} // namespace cursos
