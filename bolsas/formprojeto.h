#pragma once

#include "frame/contexto.h"
#include "platform/db/querydataset.h"

#include <QWidget>
#include <memory>

class QMdiSubWindow;

namespace frame {
class TFormPrincipal;
}
namespace ui {
class DataSource;
}
namespace Ui {
class TFormProjeto;
}

namespace bolsas {

// The card of one research project: everything attached to it, read only.
// One card serves every project (the program window's double click shows
// the chosen one in it); a member's identification card, a web reference
// and an attached document open from it.
class TFormProjeto : public QWidget
{
    Q_OBJECT

public:
    explicit TFormProjeto(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormProjeto() override;

    // Shows the project; the details follow it.
    void Abre(qlonglong codProjeto);

private:
    std::unique_ptr<Ui::TFormProjeto> ui;

public:
    db::QueryDataSet QueryProjeto;
    db::QueryDataSet QueryEquipeQorva;
    db::QueryDataSet QueryEquipeExterna;
    db::QueryDataSet QueryApoioExterno;
    db::QueryDataSet QueryPalavraChave;
    db::QueryDataSet QueryURL;
    db::QueryDataSet QueryAvaliacoes;
    db::QueryDataSet QueryAnexos;

    // The dataset the current tab shows.
    db::DataSet* QueryAtual() const { return m_atual; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void configuraConsultas();
    void criaFontes();
    void ligaControles();
    void mostraColunas();
    void abreDetalhes();
    // The current tab's dataset on the main window's navigator, its record
    // actions off but Localizar, and the tab's browse look.
    void MudaAba();
    void mostraSituacao();
    void mostraSubprojeto();
    void mostraAtividade(db::DataSet& equipe, QWidget* edit);
    void GridEquipeDblClick();
    void BotaoURLClick();
    void GridAnexosDblClick();

    frame::Contexto m_contexto;
    db::DataSet* m_atual = nullptr;
    QMdiSubWindow* m_subJanela = nullptr;

public:
    ui::DataSource* DtSProjeto = nullptr;
    ui::DataSource* DtSEquipeQorva = nullptr;
    ui::DataSource* DtSEquipeExterna = nullptr;
    ui::DataSource* DtSApoioExterno = nullptr;
    ui::DataSource* DtSPalavraChave = nullptr;
    ui::DataSource* DtSURL = nullptr;
    ui::DataSource* DtSAvaliacoes = nullptr;
    ui::DataSource* DtSAnexos = nullptr;
};

// The program window's double click on a project shows it in the card.
void RegistraCartaoProjeto(frame::TFormPrincipal& principal);

} // namespace bolsas
