/*
 * Runs the research part of a program window: a tree of areas, lines and projects filled as it is
 * opened, two lists split by end date, and the opening of line and project windows through
 * registered callbacks. The datasets are shared by reference with TDadosPrograma, so pending edits
 * are checked before a reread. An opening goes from a signal or a caller to a method that fills an
 * opening record; its AoFechar rereads the list and rebuilds the tree. CriaArvore has to run
 * before there are nodes to expand or select.
 */
#include "cursos/pesquisaprograma.h"

#include "cursos/aberturapesquisa.h"
#include "cursos/colunasgrade.h"
#include "cursos/dadosprograma.h"
#include "cursos/emedicao.h"
#include "cursos/texto.h"
#include "platform/db/dataset.h"
#include "platform/db/sql.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QTreeWidget>

namespace cursos {

namespace {

constexpr int kCodigoNodoRole = Qt::UserRole; // the node's area, line or project code
constexpr int kNivelRole = Qt::UserRole + 1;
// The values must stay consecutive from the root down, as itemExpandido gives a child its parent's
// level plus one: an area (0) gets lines (1), a line gets projects (2). The level also tells which
// table a node's code belongs to.
enum Nivel { NivelArea = 0, NivelLinha = 1, NivelProjeto = 2 };

} // namespace

// Keeps a reference to dados and copies of the widget pointers, so these must live as long as this
// object, which janela owns as a child. Passing this as the connections' context ends them when
// the object goes.
TPesquisaPrograma::TPesquisaPrograma(TDadosPrograma& dados, const Controles& controles,
                                     QWidget* janela)
    : QObject(janela), m_dados(dados), m_controles(controles)
{
    connect(m_controles.linhas, &QAbstractItemView::doubleClicked, this,
            [this] { ui::reportErrors([&] { AbreLinhaSelecionada(0); }); });
    connect(m_controles.projetos, &QAbstractItemView::doubleClicked, this,
            [this] { ui::reportErrors([&] { AbreProjetoSelecionado(false); }); });
    // toggled fires on checking and on unchecking, so one connection covers both directions: true
    // shows the closed lines, false the current ones.
    connect(m_controles.linhasEncerradas, &QRadioButton::toggled, this,
            [this](bool marcado) { ui::reportErrors([&] { filtraLinhas(marcado); }); });
    connect(m_controles.projetosEncerrados, &QRadioButton::toggled, this,
            [this](bool marcado) { ui::reportErrors([&] { filtraProjetos(marcado); }); });

    QTreeWidget* arvore = m_controles.arvore;
    m_menu = new QMenu(janela);
    m_menu->setObjectName(QStringLiteral("pmLinhaProjeto"));
    m_incluirLinha = m_menu->addAction(QStringLiteral("Incluir &Linha da Area"));
    m_incluirLinha->setObjectName(QStringLiteral("IncluirLInha1"));
    m_incluirProjeto = m_menu->addAction(QStringLiteral("Incluir &Projeto da Linha"));
    m_incluirProjeto->setObjectName(QStringLiteral("IncluirProjeto1"));
    // Needs both actions to exist already. With no node they start disabled.
    habilitaMenu(nullptr);
    connect(m_incluirLinha, &QAction::triggered, this,
            [this] { ui::reportErrors([&] { IncluiLinha(true); }); });
    connect(m_incluirProjeto, &QAction::triggered, this,
            [this] { ui::reportErrors([&] { IncluiProjeto(true); }); });
    connect(arvore, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* item) { ui::reportErrors([&] { itemExpandido(item); }); });
    connect(arvore, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { ui::reportErrors([&] { itemSelecionado(item); }); });
    connect(arvore, &QWidget::customContextMenuRequested, this, [this, arvore](const QPoint& p) {
        // A right click selects the node under it.
        if (QTreeWidgetItem* item = arvore->itemAt(p))
            arvore->setCurrentItem(item);
        // Setting the current item has already run itemSelecionado through currentItemChanged, so
        // the actions fit the node when the menu appears. A click on empty space leaves the
        // earlier selection and its actions.
        m_menu->popup(arvore->viewport()->mapToGlobal(p));
    });
}

// --- the research windows

bool TPesquisaPrograma::PodeAbrir(bool linhas) const
{
    // For projects this asks for ProjPesq, which takes a full opening record, and not for Projeto,
    // which takes only a code.
    const AberturaPesquisa& a = AberturaPesquisaRegistrada();
    return linhas ? bool(a.Linha) : bool(a.ProjPesq);
}

void TPesquisaPrograma::AbreLinhaSelecionada(int modo)
{
    const AberturaPesquisa& a = AberturaPesquisaRegistrada();
    db::DataSet& linhas = m_dados.QueryProgramaLinha;
    // Does nothing, without a message, when no line window is registered or the list has no row to
    // open.
    if (!a.Linha || !linhas.isActive() || linhas.isEmpty())
        return;
    AberturaLinha l = aberturaLinha(modo);
    l.CodLinha = linhas.field(QStringLiteral("CodLinha")).asInteger();
    a.Linha(l);
}

void TPesquisaPrograma::AbreProjetoSelecionado(bool registro)
{
    const AberturaPesquisa& a = AberturaPesquisaRegistrada();
    db::DataSet& projetos = m_dados.QueryProgramaProjeto;
    if (!projetos.isActive() || projetos.isEmpty())
        return;
    const qlonglong codigo = projetos.field(QStringLiteral("CodProjeto")).asInteger();
    // The double click's route hands over the code alone, so it carries no AoFechar and its
    // window's closing rereads nothing from here.
    if (!registro) {
        if (a.Projeto)
            a.Projeto(codigo);
        return;
    }
    if (!a.ProjPesq)
        return;
    AberturaProjeto p = aberturaProjeto();
    // Mode 2 goes with an existing project's code; IncluiProjeto sends mode 1 and sets no code.
    p.ModoAbertura = 2;
    p.CodProjeto = codigo;
    a.ProjPesq(p);
}

AberturaProjeto TPesquisaPrograma::aberturaProjeto()
{
    db::DataSet& programa = m_dados.QueryPrograma;
    AberturaProjeto p;
    p.CodOrgao = programa.field(QStringLiteral("CodOrgao")).asInteger();
    p.CodPrograma = programa.field(QStringLiteral("CodPrograma")).asInteger();
    // The project window may outlive this one.
    p.AoFechar = [eu = QPointer<TPesquisaPrograma>(this)] {
        // eu turns null when this object is destroyed, and a later closing of the project window
        // then does nothing.
        if (eu)
            ui::reportErrors([&] { eu->ReleProjetos(); });
    };
    return p;
}

AberturaLinha TPesquisaPrograma::aberturaLinha(int modo)
{
    AberturaLinha l;
    l.ModoAbertura = modo;
    // The line window may outlive this one.
    l.AoFechar = [eu = QPointer<TPesquisaPrograma>(this)] {
        if (eu)
            ui::reportErrors([&] { eu->ReleLinhas(); });
    };
    return l;
}

void TPesquisaPrograma::ReleLinhas()
{
    db::DataSet& linhas = m_dados.QueryProgramaLinha;
    // Closing the dataset would drop changes still being edited or waiting in its cache, so it is
    // reread only without them. The tree is rebuilt in either case.
    if (linhas.isActive() && !linhas.updatesPending() && !EmEdicao(linhas)) {
        linhas.close();
        linhas.open();
        MostraLinhas();
    }
    CriaArvore();
}

void TPesquisaPrograma::ReleProjetos()
{
    db::DataSet& projetos = m_dados.QueryProgramaProjeto;
    if (projetos.isActive() && !projetos.updatesPending() && !EmEdicao(projetos)) {
        projetos.refresh();
        MostraProjetos();
    }
    CriaArvore();
}

QTreeWidgetItem* TPesquisaPrograma::noSelecionado(int nivel) const
{
    QTreeWidgetItem* item = m_controles.arvore->currentItem();
    return item && item->data(0, kNivelRole).toInt() == nivel ? item : nullptr;
}

void TPesquisaPrograma::IncluiLinha(bool daArvore)
{
    const AberturaPesquisa& a = AberturaPesquisaRegistrada();
    db::DataSet& programa = m_dados.QueryPrograma;
    if (!a.Linha || programa.isEmpty())
        return;
    AberturaLinha l = aberturaLinha(1);
    l.CodProgramaNovaLinha = programa.field(QStringLiteral("CodPrograma")).asInteger();
    l.CodOrgao = programa.field(QStringLiteral("CodOrgao")).asInteger();
    l.NomeOrgao = programa.field(QStringLiteral("NomeOrgao")).asString();
    // From the tree the new line also gets the area of the selected node, and nothing opens unless
    // that node is an area. From the list the area fields keep their defaults.
    if (daArvore) {
        const QTreeWidgetItem* item = noSelecionado(NivelArea);
        if (!item)
            return;
        l.CodAreaConcentracao = item->data(0, kCodigoNodoRole).toLongLong();
        l.NomeAreaConcentracao = item->text(0);
    }
    a.Linha(l);
}

void TPesquisaPrograma::IncluiProjeto(bool daArvore)
{
    const AberturaPesquisa& a = AberturaPesquisaRegistrada();
    db::DataSet& programa = m_dados.QueryPrograma;
    if (!a.ProjPesq || programa.isEmpty())
        return;
    AberturaProjeto p = aberturaProjeto();
    p.ModoAbertura = 1;
    if (daArvore) {
        const QTreeWidgetItem* item = noSelecionado(NivelLinha);
        if (!item)
            return;
        const db::RowSet linha =
            db::select(programa.database(),
                       QStringLiteral("SELECT NomeLinhaPesquisa, CodLinha FROM LINHAPESQUISA "
                                      "WHERE CodLinha = :L"),
                       {{QStringLiteral("L"), item->data(0, kCodigoNodoRole).toLongLong()}});
        // The line is looked up in the database and not taken from the node, which may be older:
        // if it has been deleted since the tree was filled, no window opens.
        if (linha.isEmpty())
            return;
        p.CodLinha = linha.integer(0, QStringLiteral("CodLinha"));
        p.NomeLinhaPesquisa = linha.text(0, QStringLiteral("NomeLinhaPesquisa"));
    }
    a.ProjPesq(p);
}

// --- the concentration-area tree

void TPesquisaPrograma::CriaArvore()
{
    QTreeWidget* arvore = m_controles.arvore;
    // Deletes every node, so the open branches and the selection are lost and the areas come back
    // closed.
    arvore->clear();
    db::DataSet& areas = m_dados.QueryAreaConcentracao;
    if (!areas.isActive())
        return;
    // Read again, unless areas entered with a new program are only in the cache.
    if (!areas.updatesPending() && !EmEdicao(areas)) {
        areas.close();
        areas.open();
    }
    // The result is not used; the call stands before the loop because the loop runs on
    // fetchedCount, the rows already fetched.
    areas.recordCount();
    const int codigo = areas.fieldIndex(QStringLiteral("CodAreaConcentracao"));
    const int nome = areas.fieldIndex(QStringLiteral("NomeAreaConcentracao"));
    for (int r = 0; r < areas.fetchedCount(); ++r) {
        auto* item = new QTreeWidgetItem(arvore, {areas.valueAt(r, nome).toString()});
        item->setData(0, kCodigoNodoRole, areas.valueAt(r, codigo));
        item->setData(0, kNivelRole, NivelArea);
        // The node has no children yet, and without a forced indicator it could not be opened by
        // its arrow, so itemExpandido would not get to load them.
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    // The new nodes are unselected, so the actions must not stay enabled for a node that is gone.
    habilitaMenu(nullptr);
}

void TPesquisaPrograma::itemExpandido(QTreeWidgetItem* item)
{
    // A node with children was loaded before and is not queried again; CriaArvore is what makes it
    // load afresh.
    if (!item || item->childCount() > 0)
        return;
    const int nivel = item->data(0, kNivelRole).toInt();
    if (nivel == NivelProjeto)
        return;
    const QSqlDatabase base = m_dados.QueryPrograma.database();
    const QVariant codigo = item->data(0, kCodigoNodoRole);
    // Closed lines and projects are in the tree as well.
    const db::RowSet filhos =
        nivel == NivelArea
            ? db::select(base,
                         QStringLiteral("SELECT CodLinha, NomeLinhaPesquisa FROM LINHAPESQUISA "
                                        "WHERE CodAreaConcentracao = :A AND CodPrograma = :P "
                                        "ORDER BY NomeLinhaPesquisa"),
                         {{QStringLiteral("A"), codigo},
                          {QStringLiteral("P"),
                           m_dados.QueryPrograma.field(QStringLiteral("CodPrograma")).value()}})
            : db::select(base,
                         QStringLiteral("SELECT CodProjeto, TituloProjeto FROM PROJETOPESQUISA "
                                        "WHERE CodLinha = :L ORDER BY TituloProjeto"),
                         {{QStringLiteral("L"), codigo}});
    // Both queries put the code in column 0 and the name or title in column 1, so one loop serves
    // lines and projects.
    for (int r = 0; r < filhos.size(); ++r) {
        auto* filho = new QTreeWidgetItem(item, {filhos.value(r, 1).toString()});
        filho->setData(0, kCodigoNodoRole, filhos.value(r, 0));
        filho->setData(0, kNivelRole, nivel + 1);
        filho->setChildIndicatorPolicy(nivel == NivelArea ? QTreeWidgetItem::ShowIndicator
                                                          : QTreeWidgetItem::DontShowIndicator);
    }
    // The indicator was shown before anyone knew whether there were children; with none found it
    // is withdrawn.
    if (item->childCount() == 0)
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

void TPesquisaPrograma::itemSelecionado(QTreeWidgetItem* item)
{
    // An area node also moves the shared area dataset to its record, except during an edit, when
    // moving would leave the record being edited. A line or project node leaves the dataset where
    // it is.
    habilitaMenu(item);
    db::DataSet& areas = m_dados.QueryAreaConcentracao;
    if (item && item->data(0, kNivelRole).toInt() == NivelArea && areas.isActive() &&
        !EmEdicao(areas))
        areas.locate(QStringLiteral("CodAreaConcentracao"), item->data(0, kCodigoNodoRole));
}

void TPesquisaPrograma::habilitaMenu(QTreeWidgetItem* item)
{
    // Without a node the level is -1, which equals no real level, so both actions are disabled.
    const int nivel = item ? item->data(0, kNivelRole).toInt() : -1;
    m_incluirLinha->setEnabled(nivel == NivelArea && PodeAbrir(true));
    m_incluirProjeto->setEnabled(nivel == NivelLinha && PodeAbrir(false));
}

// --- the lists

void TPesquisaPrograma::MostraLinhas()
{
    // Sets the columns only; the filter stays as filtraLinhas last set it.
    MostraColunas(m_controles.linhas, {{"NomeLinhaPesquisa"}});
}

void TPesquisaPrograma::MostraProjetos()
{
    // Goes through the filter so that the rows and the end date column both follow the radio
    // button.
    filtraProjetos(m_controles.projetosEncerrados->isChecked());
}

void TPesquisaPrograma::filtraLinhas(bool encerradas)
{
    db::DataSet& q = m_dados.QueryProgramaLinha;
    q.setFilter([encerradas](db::DataSet& ds) {
        // With encerradas false, a null DataFim gives true != false and the line is shown, while a
        // filled one is hidden; with true the two cases swap. Only the presence of the date
        // counts, so a line with an end date still to come is listed as closed.
        return ds.field(QStringLiteral("DataFim")).isNull() != encerradas;
    });
    q.setFiltered(true);
    MostraLinhas();
}

void TPesquisaPrograma::filtraProjetos(bool encerrados)
{
    db::DataSet& q = m_dados.QueryProgramaProjeto;
    q.setFilter([encerrados](db::DataSet& ds) {
        return ds.field(QStringLiteral("DataFim")).isNull() != encerrados;
    });
    q.setFiltered(true);
    // A current project has no DataFim under the filter above, so the expected end takes that
    // column's place.
    const Coluna fim =
        encerrados ? Coluna{"DataFim", "Fim"} : Coluna{"DataPrevisaoFim", "Previsão Fim"};
    MostraColunas(m_controles.projetos,
                  {{"DataInicio", "Início"}, fim, {"TituloProjeto", "Projeto de Pesquisa"}});
}

// --- the program's delete

QString TPesquisaPrograma::RecusaExclusao() const
{
    const QSqlDatabase base = m_dados.QueryPrograma.database();
    // The lines in the list as shown.
    db::DataSet& linhas = m_dados.QueryProgramaLinha;
    linhas.recordCount();
    const int colunaLinha = linhas.fieldIndex(QStringLiteral("CodLinha"));
    // The checks run line by line and the first reason found is returned: a project on the line,
    // then a group that depends on it.
    for (int r = 0; r < linhas.fetchedCount(); ++r) {
        const db::Params linha{{QStringLiteral("L"), linhas.valueAt(r, colunaLinha)}};
        if (db::selectValue(base,
                            QStringLiteral("SELECT COUNT(*) FROM PROJETOPESQUISA PR JOIN "
                                           "LINHAPESQUISA LP ON LP.CodLinha = PR.CodLinha "
                                           "WHERE LP.CodLinha = :L"),
                            linha)
                .toLongLong() > 0)
            return u8("Exclusão não permitida, pois existe Linha de Pesquisa deste Programa "
                      "vinculada a Projeto de Pesquisa.");
        const db::RowSet grupos = db::select(
            base,
            QStringLiteral("SELECT GP.CodGrupo FROM LINHAPESQUISA LP JOIN LINHAGRUPO GP ON "
                           "GP.CodLinha = LP.CodLinha WHERE LP.CodLinha = :L"),
            linha);
        // Counts all the lines of the group, this one included. A count of 1 means this line is
        // the group's only one and refuses the delete; with 2 the group would still keep another.
        for (int g = 0; g < grupos.size(); ++g)
            if (db::selectValue(
                    base, QStringLiteral("SELECT COUNT(*) FROM LINHAGRUPO WHERE CodGrupo = :G"),
                    {{QStringLiteral("G"), grupos.value(g, 0)}})
                    .toLongLong() == 1)
                return u8("Exclusão não permitida, pois Linha de Pesquisa do Programa é a única "
                          "Linha de um Grupo de Pesquisa.");
    }
    // Lines that pass both checks still block the delete, with a text that sends the user to the
    // line module. The result is empty only when no line was fetched.
    if (linhas.fetchedCount() > 0)
        return QStringLiteral("Exclua as Linhas de Pesquisa vinculadas a este Programa através "
                              "do módulo de Linha");
    return {};
}

} // namespace cursos
