#pragma once

#include "components/extracao/extracaobd.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TExtracaoBDForm;
}
namespace db {
class QueryDataSet;
}
namespace ui {
class DBGrid;
class DataSource;
} // namespace ui

namespace extracao {

// The field-choice window of TExtracaoBDDialog ("Opções de Extração"). It
// works on its own copy of the field list; the dialog takes the choices when
// the user presses OK.
class TExtracaoBDForm : public QDialog
{
    Q_OBJECT

public:
    explicit TExtracaoBDForm(TExtracaoBDDialog& dialogo, QWidget* parent = nullptr);
    ~TExtracaoBDForm() override;

    QString Delimitador() const;
    TOpcoesExtracao Opcoes() const { return m_opcoes; }
    TTipoExtracao TipoExtracao() const;
    const TCamposDeExtracao& Campos() const { return m_campos; }

    // Shows the statement's rows in the preview grid, or empties it.
    void Visualiza(bool mostra);

protected:
    void done(int resultado) override;

private:
    void preencheLista();
    void campoMarcado(int linha, bool marcado);
    void campoSelecionado(int linha);
    void guardaTitulo();
    void linhaTituloMudou(bool marcada);
    void tipoMudou();
    void atualizaTitulo();
    void ajustaColunas();

    std::unique_ptr<Ui::TExtracaoBDForm> ui;
    TExtracaoBDDialog& m_dialogo;
    TCamposDeExtracao m_campos;
    QList<qsizetype> m_indices; // list line -> item of m_campos
    TOpcoesExtracao m_opcoes;
    qsizetype m_atual = -1; // item whose title the edit shows
    std::unique_ptr<db::QueryDataSet> m_query;
    ui::DataSource* m_fonte = nullptr;
    ui::DBGrid* m_grade = nullptr;
};

} // namespace extracao
