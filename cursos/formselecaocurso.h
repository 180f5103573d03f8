#pragma once

#include "frame/contexto.h"
#include "platform/db/sql.h"

#include <QDialog>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>

class QTreeWidgetItem;

namespace Ui {
class TFormSelecaoCurso;
}

namespace cursos {

// What a choosable node of the picker holds.
struct TEstruturaNodo
{
    qlonglong CodCurso = 0; // programs scope: the program's unit code
    QString NomeCurso;
    QString TextoNodo;
    qlonglong CodNivelCursoPG = 0;
    qlonglong EdicaoCurso = 0; // 0: the course has no edition
    QString TurmaEdicaoCurso;
    QString SiglaTurmaEdicao;
    QString AnoInicio;
    QString NomeNivelCursoPG;
};

// Picks a program, or a course with one class of one of its editions, from
// a tree of units. Modal results: 1 chosen, 2 cancelled, 6 "Novo".
class TFormSelecaoCurso : public QDialog
{
    Q_OBJECT

public:
    // Scope 0 programs, 1 lato-sensu courses, 2 all courses; buttons 0 hides
    // Confirma, Cancela and Novo (choice by double-click only).
    TFormSelecaoCurso(const frame::Contexto& contexto, QWidget* owner, int escopo, int botoes);
    ~TFormSelecaoCurso() override;

    // The application codes tested against the rights table for a user who
    // does not see every unit; a caller may replace them after construction.
    QStringList CondicaoAplicacao;
    static bool SoProgramas;

    // Results, set only by a choice.
    qlonglong CodCurso = 0;
    QString NomeCurso;
    QString NomeNivelCursoPG;
    qlonglong CodNivelCursoPG = 0;
    qlonglong EdicaoCurso = 0;
    QString TurmaEdicaoCurso;
    QString SiglaTurmaEdicao;
    QString AnoInicio;
    int Selecionou = 0;

    // The user sees every unit: no rights join, the tree loads lazily.
    bool EscopoTotal() const { return m_escopoTotal; }
    // The node's record, or null when it is not choosable.
    const TEstruturaNodo* Nodo(const QTreeWidgetItem* item) const;

    void TreeViewCursoDblClick();
    void btConfirmaClick();
    // Rebuilds the tree from its roots (also on a change of "Classificado por:").
    void MontaArvore();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void expande(QTreeWidgetItem* item);
    void carregaUnidades(QTreeWidgetItem* item);
    void carregaCursos(QTreeWidgetItem* item);
    void expandeTudo(QTreeWidgetItem* item);
    // The rights condition of a restricted user, its codes bound into params.
    QString condicaoDireitos(db::Params& params) const;
    bool escolhivel(const QTreeWidgetItem* item) const;

    std::unique_ptr<Ui::TFormSelecaoCurso> ui;
    QSqlDatabase m_db;
    int m_escopo = 0;
    bool m_escopoTotal = true;
    QString m_condicaoTipoOrgao;
    QString m_condicaoAmbitoNivel;
    std::deque<TEstruturaNodo> m_nodos;
};

} // namespace cursos
