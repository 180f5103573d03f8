#pragma once

#include "frame/contexto.h"
#include "platform/db/dataset.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace frame {

class TFormAncestral;

// Shows one long text field of a caller's dataset in a large memo, to read
// (mode 1) or to edit (mode 2), and writes the text back when it closes. It
// does not own the dataset: the text goes back only in mode 2, into a dataset
// still open and editing, left so for the caller's own save; a dataset freed
// meanwhile is not touched. The record toolbar is off while the window is
// active; on close the caller's state and rights set it again.
class TFAtividadeEnsinoSumula : public QWidget, private db::DataSetObserver
{
    Q_OBJECT

public:
    enum Modo { SoLeitura = 1, Editavel = 2 };

    // The caller's toolbar is restored on close; a caller closed meanwhile
    // leaves the toolbar off.
    TFAtividadeEnsinoSumula(const Contexto& contexto, TFormAncestral* chamador,
                            QWidget* parent = nullptr);
    ~TFAtividadeEnsinoSumula() override;

    void DefineTitulo(const QString& titulo);
    void DefineDataSet(db::DataSet* dataSet);
    // Loads the field's text; throws util::ProgramError without a dataset.
    void CarregaCampo(const QString& campo);
    void DefineModo(int modo);
    int Modo() const { return m_modo; }

    // Shows the window, not modal: a child of the main window's area when
    // there is one.
    void Mostra();

protected:
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void dataSetDestroyed(db::DataSet& dataSet) override;
    void desligaBarra();
    void devolveTexto();
    void restauraBarra();
    void soltaDataSet();

    Contexto m_contexto;
    QPointer<TFormAncestral> m_chamador;
    db::DataSet* m_dataSet = nullptr;
    QString m_campo;
    int m_modo = SoLeitura;
    QLabel* LTitulo = nullptr;
    QPlainTextEdit* edCampo = nullptr;
    QPushButton* BotaoFechar = nullptr;
    QPushButton* BotaoEditar = nullptr;
};

} // namespace frame
