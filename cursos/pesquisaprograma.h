#pragma once

#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace ui {
class DBGrid;
}

namespace cursos {

struct AberturaLinha;
struct AberturaProjeto;
class TDadosPrograma;

// The program window's research part: the tree of concentration areas with
// their lines and projects, the lists of lines and projects (current or
// closed), the research windows they open, and the research groups that keep
// a program. Lines and projects themselves are written in the research
// windows.
class TPesquisaPrograma : public QObject
{
    Q_OBJECT

public:
    struct Controles
    {
        QTreeWidget* arvore;
        ui::DBGrid* linhas;
        ui::DBGrid* projetos;
        QRadioButton* linhasEncerradas;
        QRadioButton* projetosEncerrados;
    };

    TPesquisaPrograma(TDadosPrograma& dados, const Controles& controles, QWidget* janela);

    // The tree again from the program's areas; lines and projects load as
    // their nodes open.
    void CriaArvore();
    void MostraLinhas();
    void MostraProjetos();

    // The research window registered for lines (or for projects).
    bool PodeAbrir(bool linhas) const;
    // The research windows on the selected line (mode as the line window
    // takes it) or project (its record window, or the project window that a
    // double click opens).
    void AbreLinhaSelecionada(int modo);
    void AbreProjetoSelecionado(bool registro);
    // A new line or project of the program, from the tree's node or the list.
    void IncluiLinha(bool daArvore);
    void IncluiProjeto(bool daArvore);

    // The project list and the tree read again (a project window closed).
    void ReleProjetos();
    // The line list and the tree read again (a line window closed).
    void ReleLinhas();

    // Why the program may not go: a line with a project or a line that is a
    // research group's only one; empty when its lines allow it.
    QString RecusaExclusao() const;

    QAction* IncluirLinha() const { return m_incluirLinha; }
    QAction* IncluirProjeto() const { return m_incluirProjeto; }

private:
    // The program's part of what a project window is opened with.
    AberturaProjeto aberturaProjeto();
    AberturaLinha aberturaLinha(int modo);
    void itemExpandido(QTreeWidgetItem* item);
    void itemSelecionado(QTreeWidgetItem* item);
    void habilitaMenu(QTreeWidgetItem* item);
    // The tree's selected node when it is of the level, else none.
    QTreeWidgetItem* noSelecionado(int nivel) const;
    void filtraLinhas(bool encerradas);
    void filtraProjetos(bool encerrados);

    TDadosPrograma& m_dados;
    Controles m_controles;
    QMenu* m_menu = nullptr;
    QAction* m_incluirLinha = nullptr;
    QAction* m_incluirProjeto = nullptr;
};

} // namespace cursos
