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

// A long text as a double click on its memo opens it.
struct TextoLongo
{
    // The memo double-clicked: the one window on the text is known by it.
    QPlainTextEdit* memo = nullptr;
    QString titulo;
    // The field the text goes back to; none: the memo's own text.
    db::DataSet* dataSet = nullptr;
    QString campo;
    int modo = 1; // TFAtividadeEnsinoSumula::Modo
};

// Shows one long text of a caller in a large memo, to read (mode 1) or to
// edit (mode 2): a field of a dataset it does not own, or a memo of the
// caller's. It runs beside the caller, not modal. In mode 2 the text typed
// goes back when it closes, or earlier when the caller saves (EntregaTextos):
// into the row it came from while that row is still being edited (left so for
// the caller's own save), or into its memo while that is writable. A text
// typed that can no longer go back (its row saved, cancelled or freed
// meanwhile) is never dropped without the person's word. The record toolbar
// is off while the window is active; on close the caller's state and rights
// set it again.
//
// Every opener goes through Abre: one window per text, and while an editable
// one is open the memo the text came from is read-only, so that the text is
// typed in one place only.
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
    // Loads the memo's text: the text goes back to the memo.
    void CarregaMemo(QPlainTextEdit* memo);
    void DefineModo(int modo);
    int Modo() const { return m_modo; }

    // Shows the window, not modal: a child of the main window's area when
    // there is one, else a window of its own.
    void Mostra();

    // The window on the text: the one already open on its memo, brought
    // forward (loaded again when nothing was typed there, in the mode
    // given), or a new one (`chamador` and `parent` as for the constructor).
    // While it is editable the memo is read-only; it gets its own state back
    // when the window closes. None when a text the memo holds was refused by
    // its field (said).
    static TFAtividadeEnsinoSumula* Abre(const Contexto& contexto, TFormAncestral* chamador,
                                         QWidget* parent, const TextoLongo& texto);

    // Puts the text typed into the row or memo it came from, as closing does.
    // False when it stays here: the field refused it (said), or it can no
    // longer go back and the person keeps it rather than drop it (asked).
    bool Devolve();

    // The windows opened by `dono` (the caller given, else the window they
    // were opened over). Each editable one whose text can still go back
    // closes, giving it; false when one was refused (it stays open, the
    // refusal shown), which stops the caller's save.
    static bool EntregaTextos(const QObject* dono);
    // Each editable one whose text can no longer go back (the caller
    // cancelled) closes without giving it.
    static void DescartaTextos(const QObject* dono);
    // One of them holds a text typed there.
    static bool TemTextoDigitado(const QObject* dono);
    // All of them close without giving their text and without asking: the
    // owner is closing and the person said to drop what was typed.
    static void FechaSemDevolver(const QObject* dono);
    // A long-text window whose owner is still open: it closes with that
    // window, which asks for both.
    static bool SegueODono(const QWidget* janela);

protected:
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void stateChanged(db::DataSet& dataSet) override;
    void dataSetDestroyed(db::DataSet& dataSet) override;
    static QList<QPointer<TFAtividadeEnsinoSumula>> doDono(const QObject* dono);
    bool editavel() const;
    bool digitado() const;
    // The row or memo the text came from still takes it.
    bool podeDevolver() const;
    void devolveTexto();
    bool fecha();
    void desligaBarra();
    void restauraBarra();
    void soltaDataSet();
    void soltaMemo();
    void carrega(const TextoLongo& texto);
    void trazParaFrente();
    // The memo the text came from is read-only while the window is editable.
    void travaOrigem();
    void soltaOrigem();
    void defineSomenteLeitura(bool somenteLeitura);
    bool memoEditavel() const;

    Contexto m_contexto;
    QPointer<TFormAncestral> m_chamador;
    QPointer<QObject> m_dono;
    db::DataSet* m_dataSet = nullptr;
    QString m_campo;
    QPointer<QPlainTextEdit> m_memo;
    // The memo the window was opened from, read-only while it is edited here,
    // and the state it goes back to (the last its window gave it).
    QPointer<QPlainTextEdit> m_origem;
    bool m_origemSomenteLeitura = false;
    bool m_travada = false;
    bool m_travando = false;
    // The text as loaded or last given back: anything else was typed here.
    QString m_carregado;
    // The row or memo has stayed in edit since the text was loaded.
    bool m_ligado = false;
    bool m_descarta = false;
    bool m_fechada = false;
    int m_modo = SoLeitura;
    QLabel* LTitulo = nullptr;
    QPlainTextEdit* edCampo = nullptr;
    QPushButton* BotaoFechar = nullptr;
    QPushButton* BotaoEditar = nullptr;
};

} // namespace frame
