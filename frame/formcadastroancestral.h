#pragma once

#include "frame/formancestral.h"
#include "platform/db/dberror.h"
#include "platform/db/querydataset.h"

#include <QSize>
#include <memory>

class QLineEdit;

namespace ui {
class DBGrid;
}
namespace Ui {
class TFormCadastroAncestral;
}

namespace frame {

// The window of one small table: a locator, a read-only grid and one
// cached-update query. Descendants give the query's SQL, its update object
// and the field editors (placed in Campos); a table of a code and a name
// needs only its layout and CodigoENome.
class TFormCadastroAncestral : public TFormAncestral
{
    Q_OBJECT

public:
    explicit TFormCadastroAncestral(const Contexto& contexto, QWidget* parent = nullptr);
    ~TFormCadastroAncestral() override;

    // Moves to the first row whose second field begins with the text, in
    // any case; an empty text does nothing.
    void EditLocalizadorChange(const QString& texto);

    void AlteraEstadoForm(EstadoForm estado) override;

protected:
    void FormCreate() override;
    void FormActivate() override;
    void FormClose() override;
    void showEvent(QShowEvent* event) override;

    // Where descendants put their field editors.
    QWidget* Campos() const;
    // A new widget filling Campos, for a layout's setupUi.
    QWidget* NovosCampos();
    // The table is one of a code and a name: the code is given at save
    // (largest plus one) and hidden, the name is required (a blank one is
    // refused naming `rotulo`). While editing, the grid and the locator are
    // off and the name's control (the one whose dataField is `nome`) has the
    // focus; the main window's title names the window while it is active.
    void CodigoENome(const QString& tabela, const QString& codigo, const QString& nome,
                     const QString& rotulo);
    QLineEdit* EditLocalizador() const;
    ui::DBGrid* Grid() const;

private:
    std::unique_ptr<Ui::TFormCadastroAncestral> ui;

protected:
    db::QueryDataSet Query;
    ui::DataSource* DataSource = nullptr;
    // The least size of the window's frame in the main window's area at its
    // first showing; empty keeps the ancestor's.
    QSize TamanhoInicial;
    // The window opens centred on the main window instead of at the area's
    // top-left corner.
    bool CentradaNaPrincipal = false;

private:
    QWidget* controleDoNome() const;
    void exigeNome(db::DataSet& query);
    // The fields whole and ten grid rows.
    QSize TamanhoNecessario() const;
    // The widest columns give up width, never below their headings, until
    // every heading of the grid is in sight; headings that need more widen
    // the window within the area's width.
    void ColunasAVista(int larguraLivre);

    bool m_posicionada = false;
    QString m_campoNome, m_rotuloNome; // a code-and-name table's
};

} // namespace frame
