#pragma once

#include "ensino/registroprereq.h"

#include <QDialog>
#include <QSqlDatabase>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace localiza {
class TLocalizaBDDialog;
}

namespace ensino {

struct VarianteAtividade;

// The components of one prerequisite set, edited in a list: "Novo", "Salva"
// (the whole list rewritten), "Deleta", "Cancelar", and the set read as an
// expression with the help text of its reading.
class TComponentesPreReq : public QWidget
{
    Q_OBJECT

public:
    // `deletaNaBase`: "Deleta" deletes at once (the frames); otherwise it
    // only leaves the list, written at the next "Salva".
    TComponentesPreReq(const QSqlDatabase& database, const VarianteAtividade& variante,
                       bool deletaNaBase, QWidget* parent = nullptr);
    ~TComponentesPreReq() override;

    // The set shown (inicio 0 none) and the unit whose activities may be
    // required.
    void Carrega(qlonglong atividade, int inicio, qlonglong orgao);
    void Habilita(bool habilitado);
    bool temLinhas() const { return !m_lista.isEmpty(); }
    const QList<ComponentePreReq>& lista() const { return m_lista; }

    void Novo();
    void Salva();
    void Deleta();
    void Cancela();
    void Visualiza(bool comSigla);

private:
    // What each place lets a person do with the components, beyond "Novo".
    struct Regra
    {
        bool deletaSemLinhas = false; // "Deleta" with a set but no component
        bool trocaNaLinha = false;    // the activity picker, "Salva" and "Cancelar" while browsing
        bool gradeAoIncluir = false;  // the list stays usable while a component is added
        bool visualizaSemLinhas = false; // the expression with a set but no component
    };

    void mostraLista();
    void linhaMudou(int linha);
    void escolheAtividade();
    void estadoBotoes();

    QSqlDatabase m_db;
    const VarianteAtividade& m_variante;
    bool m_deletaNaBase;
    Regra m_regra;
    qlonglong m_atividade = 0;
    int m_inicio = 0;
    qlonglong m_orgao = 0;
    QList<ComponentePreReq> m_lista;
    // The set's components as read.
    QList<ComponentePreReq> m_lidos;
    bool m_inserindo = false;
    bool m_trocada = false; // the current component's activity was replaced, not yet written
    bool m_habilitado = true;
    ComponentePreReq m_novo;

    QTableWidget* GridComponentes = nullptr;
    QLabel* LabelGrupo = nullptr;
    QLineEdit* edGrupo = nullptr;
    QLineEdit* edAtividadePreReq = nullptr;
    QToolButton* BtAtividadePreReq = nullptr;
    QPushButton* BtNovo = nullptr;
    QPushButton* BtSalva = nullptr;
    QPushButton* BtDeleta = nullptr;
    QPushButton* BtCancela = nullptr;
    QPushButton* BtAjuda = nullptr;
    QPushButton* BtVisualizaNome = nullptr;
    QPushButton* BtVisualizaSigla = nullptr;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaAtividade;
};

// "Visualiza Grupo": a set's expression, read only.
class TFormVisualizaExpressao : public QDialog
{
    Q_OBJECT
public:
    explicit TFormVisualizaExpressao(QWidget* parent = nullptr);
    void AdicionaLinha(const QString& linha);
    QString texto() const;

private:
    QPlainTextEdit* Memo = nullptr;
};

// Runs a database step of a prerequisite save, then `mostra` (what the
// window reads again): a refusal is said, then every failure but another
// desk's change and a save whose outcome is not known (passed on, to be said
// in their own words) reads "Não foi possível realizar salvamento!" with its
// cause, and aborts. Stored, the save is told so whatever failed after it
// (frame::SalvaComoFeito), `mostra` run once more.
void SalvaPreReq(const QSqlDatabase& base, const std::function<void()>& passo,
                 const std::function<void()>& mostra);

} // namespace ensino
