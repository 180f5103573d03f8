#pragma once

#include "frame/contexto.h"
#include "platform/db/sql.h"

#include <QSqlDatabase>
#include <QString>
#include <QWidget>
#include <memory>

class QMdiArea;
class QTreeWidgetItem;

namespace Ui {
class TFormUniDepDisTur;
}

namespace ensino {

// "Seleção de Turma": teaching units, their departments, the departments'
// activities, the activities' classes and the classes' offerings, each level
// read when its parent first expands. From it the class window opens on a
// class or an offering, or on a new class or offering (ensino/aberturaturma.h).
// A user who does not see every unit gets only the units his rights on
// pg0069 reach, fully expanded.
class TFormUniDepDisTur : public QWidget
{
    Q_OBJECT

public:
    // Node levels of the tree.
    enum Nivel { Unidade = 0, Departamento = 1, Atividade = 2, Turma = 3, Oferecimento = 4 };

    explicit TFormUniDepDisTur(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormUniDepDisTur() override;

    // The open tree of the area, or null.
    static TFormUniDepDisTur* Aberta(QMdiArea* area);
    // Shows the tree again (it is hidden after "Confirma") and brings it up.
    void Mostra();
    // Closes the tree (the class window closes it when it closes itself).
    void Fecha();

    // Clears the tree and reads the units again (also after a click on
    // either choice, then in descending name order).
    void MontaArvore(bool decrescente = false);
    void btConfirmaClick();
    void btNovoClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void expande(QTreeWidgetItem* item);
    void expandeTudo(QTreeWidgetItem* item);
    void carregaDepartamentos(QTreeWidgetItem* item);
    void carregaAtividades(QTreeWidgetItem* item);
    void carregaTurmas(QTreeWidgetItem* item);
    void carregaOferecimentos(QTreeWidgetItem* item);
    void mostraTipo(QTreeWidgetItem* item);
    // For a restricted user: the join of the rights table on unit O for pg0069.
    QString juncaoDireitos(db::Params& params) const;
    void ligaBotoes();
    void desligaBarra();
    QWidget* moldura();

    std::unique_ptr<Ui::TFormUniDepDisTur> ui;
    frame::Contexto m_contexto;
    bool m_escopoTotal = true;
    bool m_ligadaAoArea = false; // activations of the tree's frame turn the toolbar off
};

} // namespace ensino
