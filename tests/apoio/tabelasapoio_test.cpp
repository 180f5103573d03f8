/*
 * Drives the windows that maintain the small reference tables the way a user does: a main-window
 * action opens one, keys and clicks fill it, and the test then compares the messages shown, the
 * state of the window's data set and the stored rows. The shared tests loop over kItens and take
 * the names, titles and rules of each window from cursos::membro(), while the other tests cover
 * rules of single windows. Cases share one main window and one database, so they close their
 * windows, and where needed empty the tables, before the next case starts. A call to
 * novasMensagens() takes the messages since the call before it, so calling it also clears them for
 * the next check.
 */
#include "credenciamento/janelas.h"
#include "cursos/janelas.h"
#include "cursos/tabelaapoio.h"
#include "platform/db/clock.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/dbwidgets.h"
#include "platform/ui/titulodajanela.h"
#include "platform/ui/widgets.h"
#include "schema/demodata.h"
#include "tests/support/digita.h"
#include "tests/support/fixedclock.h"
#include "tests/support/janelafixture.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

using janelatest::JanelaTest;

// The main-window item of each reference window.
const struct
{
    // Name of the main-window action, passed to abre() and aciona().
    const char* acao;
    // Key for cursos::membro(), and also the name the opened window must report as its own.
    const char* classe;
} kItens[] = {
    {"ActionTipoSituacaoAluno", "TFormTipoSituacaoAluno"},
    {"ActionTipoAtivPretendeTarvolo", "TFormTipoAtivPretendeTarvolo"},
    {"ActionTipoVinculoEmprego", "TFormTipoVinculoEmprego"},
    {"ActionTipoColaborador", "TFormTipoColaborador"},
    {"ActionTipoVistoEstrangeiro", "TFormTipoVistoEstrangeiro"},
    {"ActionTipoEndereco", "TFormTipoEndereco"},
    {"ActionEscopoCredenciamento", "TFormEscopoCredenciamento"},
    {"ActionTipoVinculoCredenciado", "TFormTipoVinculoCredenciado"},
    {"ActionTipoOrientacao", "TFormTipoOrientacao"},
    {"ActionTipoSituacaoTarvolo", "TFormTipoSituacaoTarvolo"},
    {"ActionSituacaoEdicaoCursoPG", "TFormSituacaoEdicaoCursoPG"},
    {"ActionNivelCurso", "TFormNivelCurso"},
    {"ActionNivelCursoPG", "TFormNivelCursoPG"},
    {"ActionTipoRequisitoTitulo", "TFormTipoRequisitoTitulo"},
    {"ActionRegimeCurso", "TFormRegimeCurso"},
    {"ActionTipoModalIngressoTarvolo", "TFormTipoModalIngressoTarvolo"},
    {"ActionMantenedor", "TFormMantenedor"},
    {"ActionPeriodicidade", "TFormPeriodicidade"},
    {"ActionMes", "TFormMes"},
    {"ActionIdioma", "TFormIdioma"},
    {"ActionCarater", "TFormCarater"},
    {"ActionTipoAvaliacao", "TFormTipoAvaliacao"},
    {"ActionTipoNecessidadeEspecial", "TFormTipoNecessidadeEspecial"},
    {"ActionTipoRecursoApoio", "TFormTipoRecursoApoio"},
    {"ActionTipoApoioNecessidade", "TFormTipoApoioNecessidade"},
    {"ActionTipoRecital", "TFormTipoRecital"},
    {"ActionInstrumentoMusical", "TFormInstrumentoMusical"},
    {"ActionTipoEvento", "TFormTipoEvento"},
};

// Adds to the main-window fixture the steps for opening, filling and closing a reference window.
// The pointers and references its helpers return belong to the open window and must not be used
// after fechaTodas().
class TabelasApoioTest : public JanelaTest
{
protected:
    void SetUp() override
    {
        JanelaTest::SetUp();
        // Both modules register their windows on the main window first, because the actions used
        // by the tests open windows from either of them.
        cursos::RegistraJanelas(*principal);
        credenciamento::RegistraJanelas(*principal);
    }

    // The window the item opens, as a user with the right to enter it would.
    QWidget* abre(const char* acao)
    {
        // Enabled by hand because Qt does not fire a disabled action, and the user of a test may
        // lack the right that enables it. The result is whichever window is active afterwards, so
        // callers check it against null.
        principal->acao(QString::fromUtf8(acao))->setEnabled(true);
        aciona(acao);
        return ativa();
    }

    // Run between cases so that the next one starts with no window open. settle() follows so that
    // the closing has taken effect before windows are counted or opened again.
    void fechaTodas()
    {
        principal->mdiArea()->closeAllSubWindows();
        settle();
    }

    // Reaches the data set through the grid, so it works for windows whose grid is named "Grid".
    // The reference is to the window's live data: its current row and state change with each
    // action.
    static db::DataSet& dados(QWidget* janela)
    {
        return *ui::requireChild<ui::DBGrid>(*janela, QStringLiteral("Grid"))
                    ->dataSource()
                    ->dataSet();
    }

    static ui::DBEdit* edit(QWidget* janela, const char* nome)
    {
        return ui::requireChild<ui::DBEdit>(*janela, QString::fromUtf8(nome));
    }

    // Clicks the button instead of setting an index, so the group reacts as it does to a user. The
    // item counts from 0.
    static void escolhe(QWidget* janela, const char* grupo, int item)
    {
        ui::requireChild<ui::DBRadioGroup>(*janela, QString::fromUtf8(grupo))
            ->button(item)
            ->click();
    }

    // Novo, the name typed, then whatever the member requires besides, Salvar.
    void incluiPelaJanela(QWidget* janela, const cursos::Membro& m, const QString& nome)
    {
        // Nothing is checked here: when the save is refused the window stays in insert state, and
        // the caller sees that from the messages or from dados().
        aciona("ActionNovo");
        // Members whose code is typed cannot be saved without one; for the others the window finds
        // the code itself.
        if (m.codigo == cursos::NovoCodigo::Digitado)
            QTest::keyClicks(edit(janela, "DBEditCodigo"), QStringLiteral("X"));
        QTest::keyClicks(edit(janela, m.nomeEdit), nome);
        // Required groups get their first option, and optional ones stay untouched so that their
        // defaults are what is saved.
        for (const cursos::Extra& e : m.extras)
            if (e.obrigatorio)
                escolhe(janela, e.nomeControle, 0);
        aciona("ActionSalvar");
    }

    // One value as text. A query that finds no row gives an empty string, which the refusal checks
    // rely on.
    QString texto(const QString& sql, const db::Params& p = {})
    {
        return db::selectValue(db, sql, p).toString();
    }
};

TEST_F(TabelasApoioTest, EveryWindowOpensFromItsItemAndFollowsItsRights)
{
    // With Gerencia off, the bars expected below follow from the Permissoes rows.
    principal->usuario.Gerencia = false;
    const struct
    {
        bool novo, salvar, excluir;
        // The first three digits follow novo, salvar and excluir in that order, so {true, false,
        // true} gives "10100". The two rows are opposites, which shows each right both granted and
        // denied.
        const char* barra;
    } direitos[] = {{true, false, true, "10100"}, {false, true, false, "01000"}};
    for (const auto& item : kItens) {
        const cursos::Membro& m = cursos::membro(item.classe);
        for (const auto& d : direitos) {
            SCOPED_TRACE(std::string(item.classe) + " " + d.barra);
            // Replaces the whole list with one row for this window's own code before the window
            // opens, so no right of an earlier case remains.
            principal->usuario.Permissoes = {
                {QString::fromUtf8(m.aplicacao), d.novo, d.salvar, d.excluir}};
            QWidget* janela = abre(item.acao);
            ASSERT_NE(janela, nullptr);
            auto* tabela = qobject_cast<cursos::TFormTabelaApoio*>(janela);
            ASSERT_NE(tabela, nullptr);
            // The cast alone would accept another window of the same base class, so the name it
            // reports is compared too.
            EXPECT_STREQ(tabela->MembroDaJanela().janela, item.classe);
            EXPECT_EQ(janela->windowTitle(), QString::fromUtf8(m.titulo));
            EXPECT_EQ(barra(), QString::fromUtf8(d.barra));
            // The item brings the open window forward instead of a second one.
            aciona(item.acao);
            EXPECT_EQ(principal->mdiArea()->subWindowList().size(), 1);
            fechaTodas();
        }
    }
    // Without a row for its code a user may open the window but not change it.
    principal->usuario.Permissoes.clear();
    abre("ActionTipoEndereco");
    EXPECT_EQ(barra(), QStringLiteral("00000"));
}

// Covers the members whose code is the largest stored plus one. On an empty table the first save
// gives 1, and the second, made in the same open window, must count the row just saved and give 2.
TEST_F(TabelasApoioTest, FirstRowOfAnEmptyTableGetsCodeOneAndTheNextLargestPlusOne)
{
    for (const auto& item : kItens) {
        const cursos::Membro& m = cursos::membro(item.classe);
        if (m.codigo != cursos::NovoCodigo::MaisUm)
            continue;
        SCOPED_TRACE(item.classe);
        QWidget* janela = abre(item.acao);
        ASSERT_NE(janela, nullptr);
        // Table and column names cannot be bound as parameters, so they are put into the text;
        // they come from the member's own description.
        const QString codigos = QStringLiteral("SELECT %1 FROM %2 ORDER BY 1")
                                    .arg(QString::fromUtf8(m.chave), QString::fromUtf8(m.tabela));
        incluiPelaJanela(janela, m, QStringLiteral("Primeiro"));
        incluiPelaJanela(janela, m, QStringLiteral("Segundo"));
        EXPECT_TRUE(novasMensagens().isEmpty());
        const db::RowSet rs = db::select(db, codigos);
        ASSERT_EQ(rs.size(), 2);
        EXPECT_EQ(rs.value(0, 0).toInt(), 1);
        EXPECT_EQ(rs.value(1, 0).toInt(), 2);
        fechaTodas();
    }
}

// Every reference table opens with its fields whole and ten rows of its grid.
TEST_F(TabelasApoioTest, WindowsOpenWithTheirFieldsWholeAndTenRows)
{
    for (const auto& item : kItens) {
        SCOPED_TRACE(item.classe);
        QWidget* janela = abre(item.acao);
        ASSERT_NE(janela, nullptr);
        confereTamanhoInicial(*janela);
        fechaTodas();
    }
    // Read once after the loop, so a message shown while opening one of the windows fails the
    // test.
    EXPECT_TRUE(novasMensagens().isEmpty());
}

// Whether the window's title bar draws its title whole, as the window paints
// itself: its style, its title font, the buttons beside it.
bool desenhaOTituloInteiro(QMdiSubWindow& sub)
{
    // Painting goes to a painter that records the texts it is given. A title too long for its bar
    // is drawn shortened with an ellipsis, so the full title is then not among them.
    return ui::TextosDesenhados(sub, [&](QPainter& pintor) { sub.render(&pintor); })
        .contains(sub.windowTitle());
}

// Every reference window's grid, opened from its item in a main window of the
// size it starts with: its columns under the headings of its kind (the
// column's own name where the window gives none), each heading drawn whole in
// sight at the window's opening size (a long text's column gives up width for
// the columns after it), a short text drawn whole, the window's title whole,
// and the window inside the main window's area, so that the grid's scroll
// bars are in reach.
TEST_F(TabelasApoioTest, EveryGridTitlesItsColumns)
{
    // Only the first two fields are set in most rows; the rest default to the grid named "Grid"
    // with no rows stored beforehand. The window with two grids appears twice, once for each grid,
    // and the row stored for the first is still there for the second.
    const struct
    {
        const char* acao;
        // Compared as a whole list, so a column that is missing, added, or in another place fails
        // the case.
        QStringList titulos;
        const char* grade = "Grid"; // the grid's name in the window
        // Rows stored first, and texts of theirs drawn whole.
        const char* linhas = nullptr;
        // Looked for as displayed, not as stored: the scopes 'L' and 'S' are expected as "Latu
        // Sensu" and "Strictu Sensu".
        QStringList inteiros = {};
    } casos[] = {
        {"ActionTipoAlunoTarvolo", {"Denominação"}},
        {"ActionTipoAtivPretendeTarvolo", {"Denominação"}},
        {"ActionTipoModalIngressoTarvolo", {"Denominação"}},
        {"ActionNivelCurso", {"Denominação"}},
        {"ActionNivelCursoPG",
         {"Denominação", "Âmbito", "Sigla"},
         "Grid",
         "INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, AmbitoNivelCursoPG, "
         "SiglaNivelCursoPG, NrMesesMaximo) VALUES (5, 'Aperfeiçoamento', 'L', 'APERF', 12), "
         "(6, 'Mestrado Acadêmico', 'S', 'MWMWM', 24)",
         {"APERF", "MWMWM", "Latu Sensu", "Strictu Sensu"}},
        {"ActionTipoVinculoEmprego", {"Denominação"}},
        {"ActionTipoSituacaoTarvolo", {"Denominação"}},
        {"ActionMes", {"Denominação"}},
        {"ActionRegimeCurso", {"Denominação"}},
        {"ActionIdioma", {"Denominação"}},
        {"ActionCarater", {"Denominação", "Sigla"}},
        {"ActionTipoRequisitoTitulo", {"Denominação", "Cálculo"}},
        {"ActionTipoEndereco", {"Denominação"}},
        {"ActionTipoAvaliacao", {"Código", "Denominação"}},
        {"ActionPeriodicidade", {"Denominação"}},
        {"ActionMantenedor", {"Denominação"}},
        {"ActionSituacaoEdicaoCursoPG", {"Denominacao da Situação da Edição"}},
        {"ActionTipoColaborador", {"CodTipoColaborador", "DenominacaoTipoColaborador"}},
        {"ActionTipoVinculoCredenciado", {"Código", "Denominação", "IndicadorQorva"}},
        {"ActionTipoVistoEstrangeiro", {"CodTipoVisto", "DenominacaoTipoVisto"}},
        {"ActionTipoSituacaoAluno", {"Denominação", "Situação", "Âmbito", "Pos / Neg"}},
        {"ActionEscopoCredenciamento", {"CodEscopoCredenc", "DenominacaEscopoCredenc"}},
        {"ActionTipoOrientacao",
         {"CodTipoOrientacao", "DenominacaoOrientacao", "DescricaoOrientacao"}},
        {"ActionTipoNecessidadeEspecial",
         {"TipoNecessidadeEspecial", "DenominacaoTipoNecessidadeEsp"}},
        {"ActionTipoRecursoApoio", {"TipoRecursoApoio", "DenominacaoTipoRecursoApoio"}},
        {"ActionTipoApoioNecessidade", {"TipoApoioNecessidade", "DenominacaoTipoApoioNecessid"}},
        {"ActionTipoRecital", {"Denominação"}},
        {"ActionInstrumentoMusical", {"Denominação"}},
        {"ActionTipoEvento", {"Código", "Denominação", "Exibir", "Atualização Restrita"}},
        {"ActionTextoAjuda", {"IdCampo", "TextoCompacto"}},
        {"ActionGrupoNivelCredenciado",
         {"Grupo de Nível de Credenciamento"},
         "DBGridGrupos",
         "INSERT INTO GRUPONIVELCREDENCIADO (CodGrupoNivelCredenciado, "
         "DenominacaoGrupoNivelCredencia) VALUES (1, 'Doutorado')",
         {"Doutorado"}},
        {"ActionGrupoNivelCredenciado", {"Nível de Credenciamento"}, "DBGridNiveis"},
    };
    // Set once before the loop, because the room for the windows, and with it the columns that
    // fit, depends on this size.
    principal->resize(1024, 700);
    settle();
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.acao) + " " + c.grade);
        if (c.linhas)
            exec(QString::fromUtf8(c.linhas));
        QWidget* janela = abre(c.acao);
        ASSERT_NE(janela, nullptr);
        auto* grade = ui::requireChild<ui::DBGrid>(*janela, QString::fromUtf8(c.grade));
        const QHeaderView* cabecalho = grade->horizontalHeader();
        ASSERT_TRUE(cabecalho->isVisible());
        // The columns as drawn, left to right.
        QStringList titulos;
        QList<int> colunas;
        for (int v = 0; v < cabecalho->count(); ++v) {
            // Goes by place on the screen and turns it into the model's column, so the titles come
            // out in the order a user sees. Hidden columns are left out of both lists.
            const int col = cabecalho->logicalIndex(v);
            if (cabecalho->isSectionHidden(col))
                continue;
            colunas << col;
            titulos << grade->model()->headerData(col, Qt::Horizontal).toString();
        }
        EXPECT_EQ(titulos, c.titulos);
        const int vista = cabecalho->viewport()->width();
        const QFontMetrics metricas(cabecalho->font());
        // The header draws its text this far from the section's edge when it is aligned left, so
        // the margin is part of where the text begins.
        const int margem = cabecalho->style()->pixelMetric(QStyle::PM_HeaderMargin);
        const bool aEsquerda = cabecalho->defaultAlignment() & Qt::AlignLeft;
        // Works out where each heading's text is drawn. A text of 80 pixels centred in a section
        // of 200 starting at 0 runs from 60 to 140. In a section of 60 it would start at -10 and
        // fail the first check.
        for (int i = 0; i < colunas.size(); ++i) {
            const int inicio = cabecalho->sectionViewportPosition(colunas[i]);
            const int tamanho = cabecalho->sectionSize(colunas[i]);
            const int largura = metricas.horizontalAdvance(titulos[i]);
            const int texto = inicio + (aEsquerda ? margem : (tamanho - largura) / 2);
            EXPECT_GE(texto, 0) << titulos[i].toStdString();
            // The right end must stay inside both the section and the visible part of the header,
            // since a wide enough section may still reach beyond the grid's edge.
            EXPECT_LE(texto + largura, std::min(inicio + tamanho, vista))
                << titulos[i].toStdString() << " in a section of " << tamanho << " at " << inicio
                << ", the grid showing " << vista;
        }
        // A cell shows its text whole and in sight where the cell is as wide
        // as the view lays it out for that text.
        for (const QString& inteiro : c.inteiros) {
            // Without this flag a text that appears in no cell would pass, because the width
            // checks would never run.
            bool achado = false;
            for (int r = 0; r < grade->model()->rowCount(); ++r)
                for (const int col : colunas) {
                    const QModelIndex celula = grade->model()->index(r, col);
                    if (celula.data().toString() != inteiro)
                        continue;
                    achado = true;
                    const QRect onde = grade->visualRect(celula);
                    // The width the view itself asks for, with the cell's margins, so it is
                    // stricter than the width of the text alone.
                    const int precisa = grade->sizeHintForIndex(celula).width();
                    EXPECT_GE(onde.width(), precisa)
                        << inteiro.toStdString() << " in a cell of " << onde.width();
                    EXPECT_LE(onde.left() + precisa, grade->viewport()->width())
                        << inteiro.toStdString();
                }
            EXPECT_TRUE(achado) << inteiro.toStdString();
        }
        QMdiSubWindow* sub = principal->mdiArea()->activeSubWindow();
        // The geometry of a subwindow is relative to the area's viewport, so the two rectangles
        // can be compared directly.
        EXPECT_TRUE(principal->mdiArea()->viewport()->rect().contains(sub->geometry()))
            << "the window at " << sub->x() << "," << sub->y() << " of " << sub->width() << "x"
            << sub->height() << " beyond the area";
        EXPECT_TRUE(desenhaOTituloInteiro(*sub))
            << sub->windowTitle().toStdString() << " in a window of " << sub->width();
        fechaTodas();
    }
    EXPECT_TRUE(novasMensagens().isEmpty());
}

// A delete refused because another desk changed the row says so as a delete
// and reads the rows again: the row the person chose stays current, wherever
// it stands, showing what is stored.
TEST_F(TabelasApoioTest, ARefusedDeleteKeepsTheChosenRow)
{
    // Two different rows are tried, so keeping the choice cannot succeed just because one fixed
    // position becomes current after the rows are read again.
    for (const char* escolhido : {"Fevereiro", "Março"}) {
        SCOPED_TRACE(escolhido);
        // The previous round left one name changed, so the three rows are stored afresh.
        exec(QStringLiteral("DELETE FROM MES"));
        exec(QStringLiteral("INSERT INTO MES (CodMes, DenominacaoMes) VALUES (1, 'Janeiro'), "
                            "(2, 'Fevereiro'), (3, 'Março')"));
        QWidget* janela = abre("ActionMes");
        ASSERT_NE(janela, nullptr);
        auto* grade = ui::requireChild<ui::DBGrid>(*janela, QStringLiteral("Grid"));
        // The cell is found by its text, because the order of the grid's rows is not assumed.
        QModelIndex celula;
        for (int r = 0; r < grade->model()->rowCount(); ++r)
            for (int c = 0; c < grade->model()->columnCount(); ++c)
                if (grade->model()->index(r, c).data() == QString::fromUtf8(escolhido))
                    celula = grade->model()->index(r, c);
        ASSERT_TRUE(celula.isValid());
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                          grade->visualRect(celula).center());
        // The change comes from a second connection after the window has read the row. The window
        // still holds "Fevereiro" while "Fevereiro." is stored, so its delete matches no row.
        db::exec(tdb->openConnection(QStringLiteral("outra")),
                 QStringLiteral("UPDATE MES SET DenominacaoMes = DenominacaoMes || '.' WHERE "
                                "DenominacaoMes = :N"),
                 {{QStringLiteral("N"), QString::fromUtf8(escolhido)}});
        messages->answer(QMessageBox::Yes);
        aciona("ActionExcluir");
        // The question is among these messages too, so the refusal is looked for in the list and
        // not compared with the whole of it.
        const QStringList caixas = novasMensagens();
        EXPECT_TRUE(caixas.contains(
            QStringLiteral("O registro foi alterado ou excluído por outro usuário; nenhuma "
                           "linha foi afetada pela exclusão.")))
            << caixas.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(dados(janela).recordCount(), 3);
        // The added dot proves the row was read again: the old text would mean the window still
        // shows what it had before.
        EXPECT_EQ(dados(janela).field(QStringLiteral("DenominacaoMes")).asString(),
                  QString::fromUtf8(escolhido) + u'.');
        // recNo() counts from 1 and the grid's rows from 0.
        EXPECT_EQ(grade->currentIndex().row(), dados(janela).recNo() - 1);
        // The index was taken before the rows were read again, so only its column is used,
        // together with the grid's current row.
        EXPECT_EQ(grade->model()->index(grade->currentIndex().row(), celula.column()).data(),
                  QString::fromUtf8(escolhido) + u'.');
        fechaTodas();
    }
}

// The next code is the largest plus one within a single digit. With 1 to 8 stored it is 9; with 3
// and 9 stored the save is refused, although 4 is free, because gaps are not filled.
TEST_F(TabelasApoioTest, SituationCodesAreOneDigitAndNoneFollowsNine)
{
    const QString kRecusa =
        QStringLiteral("Não é possível incluir outro Tipo de Situação: os códigos vão de 1 a 9 e "
                       "o código 9 já está em uso.");
    const struct
    {
        QStringList existentes;
        const char* novo; // nullptr: refused
    } casos[] = {
        {{}, "1"},
        {{QStringLiteral("0")}, "1"},
        {{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
          QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")},
         "9"},
        {{QStringLiteral("3"), QStringLiteral("9")}, nullptr},
    };
    const cursos::Membro& m = cursos::membro("TFormTipoSituacaoTarvolo");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.existentes.join(QLatin1Char(',')).toStdString());
        // Emptied for each case, since the row saved by the one before would change the largest
        // code.
        exec(QStringLiteral("DELETE FROM TIPOSITUACAO"));
        for (const QString& codigo : c.existentes)
            db::exec(db,
                     QStringLiteral("INSERT INTO TIPOSITUACAO (CodTipoSituacao, "
                                    "DenominacaoTipoSituacao) VALUES (:C, 'Existente')"),
                     {{QStringLiteral("C"), codigo}});
        QWidget* janela = abre("ActionTipoSituacaoTarvolo");
        ASSERT_NE(janela, nullptr);
        incluiPelaJanela(janela, m, QStringLiteral("Nova"));
        // The new row is found by its name, which differs from 'Existente' on the rows stored
        // beforehand.
        const QString gravado = texto(QStringLiteral(
            "SELECT CodTipoSituacao FROM TIPOSITUACAO WHERE DenominacaoTipoSituacao = 'Nova'"));
        if (c.novo) {
            EXPECT_TRUE(novasMensagens().isEmpty());
            EXPECT_EQ(gravado, QString::fromUtf8(c.novo));
        } else {
            EXPECT_EQ(novasMensagens(), QStringList{kRecusa});
            EXPECT_TRUE(gravado.isEmpty());
            // After the refusal the new row is still being edited, so it is cancelled before the
            // window closes.
            EXPECT_EQ(dados(janela).state(), db::DataSetState::Insert);
            aciona("ActionCancelar");
        }
        fechaTodas();
    }
}

// Each window has its own wording for the same rule, so the exact text is compared. One of them
// also names its edit differently, which is why the table carries the edit's name.
TEST_F(TabelasApoioTest, BlankNameIsRefusedWithTheMembersMessage)
{
    const QString kA = QStringLiteral("É necessário preencher o campo Denominação");
    const struct
    {
        const char* acao;
        const char* edit;
        QString mensagem;
    } casos[] = {
        {"ActionMes", "DBEditDenominacao", kA},
        {"ActionTipoEndereco", "DBEditDenominacao", kA},
        {"ActionTipoColaborador", "DBEditDenominacao",
         QStringLiteral("Campo 'Tipo de Colaborador' deve ser preenchido! Verifique.")},
        {"ActionTipoVistoEstrangeiro", "EditDenominacaoTipoVisto",
         QStringLiteral("Campo 'Tipo de Visto' deve ser preenchido! Verifique.")},
        {"ActionMantenedor", "DBEditDenominacao",
         QStringLiteral("Campo Manutenção de Curso deve ser preenchido! Verifique!")},
        {"ActionSituacaoEdicaoCursoPG", "DBEditDenominacao",
         QStringLiteral("Campo Denominação deve ser preenchido! Verifique!")},
        {"ActionTipoOrientacao", "DBEditDenominacao",
         QStringLiteral("Campo 'Tipo de Orientação' deve ser preenchido! Verifique.")},
    };
    for (const auto& c : casos) {
        // A name made only of spaces has to be refused like one left empty.
        for (const char* branco : {"", "   "}) {
            SCOPED_TRACE(std::string(c.acao) + " '" + branco + "'");
            QWidget* janela = abre(c.acao);
            ASSERT_NE(janela, nullptr);
            aciona("ActionNovo");
            QTest::keyClicks(edit(janela, c.edit), QLatin1String(branco));
            aciona("ActionSalvar");
            EXPECT_EQ(novasMensagens(), QStringList{c.mensagem});
            EXPECT_EQ(dados(janela).state(), db::DataSetState::Insert);
            // Checks that the refusal came before the row was posted: nothing is waiting to be
            // written, and the insert can be cancelled.
            EXPECT_FALSE(dados(janela).updatesPending());
            aciona("ActionCancelar");
            fechaTodas();
        }
    }
}

// The table starts empty, so both edits are disabled until Novo. The code can be typed while the
// row is new, and Alterar then opens the name alone.
TEST_F(TabelasApoioTest, EvaluationTypeCodeIsTypedOnceAndLockedOnStoredRows)
{
    QWidget* janela = abre("ActionTipoAvaliacao");
    ASSERT_NE(janela, nullptr);
    ui::DBEdit* codigo = edit(janela, "DBEditCodigo");
    ui::DBEdit* nome = edit(janela, "DBEditDenominacao");
    EXPECT_FALSE(codigo->isEnabled());
    EXPECT_FALSE(nome->isEnabled());

    aciona("ActionNovo");
    EXPECT_TRUE(codigo->isEnabled());
    // The empty fields are reported one at a time, the code first: the save gives a single message
    // although the name is empty too.
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Código deve ser preenchido.")});
    QTest::keyClicks(codigo, QStringLiteral("N"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Denominação deve ser preenchido.")});
    QTest::keyClicks(nome, QStringLiteral("Nota"));
    aciona("ActionSalvar");
    EXPECT_TRUE(novasMensagens().isEmpty());

    // Works on the row just saved, which is still the current one.
    aciona("ActionAlterar");
    EXPECT_FALSE(codigo->isEnabled());
    EXPECT_TRUE(nome->isEnabled());
    nome->clear();
    QTest::keyClicks(nome, QStringLiteral("Nota final"));
    aciona("ActionSalvar");
    // Code and name are read together, so the check also shows that the code kept its first value
    // through the change.
    EXPECT_EQ(texto(QStringLiteral("SELECT CodTipoAvaliacao || '=' || DenominacaoTipoAvaliacao "
                                   "FROM TIPOAVALIACAO")),
              QStringLiteral("N=Nota final"));
}

TEST_F(TabelasApoioTest, MemberRulesBeyondTheName)
{
    // A course level needs its scope; a null scope reads "Latu Sensu".
    exec(QStringLiteral("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG) "
                        "VALUES (1, 'Antigo')"));
    // The row stored above has no scope at all, so this reads what the window shows for a null.
    QWidget* janela = abre("ActionNivelCursoPG");
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(dados(janela).field(QStringLiteral("NomeAmbito")).asString(),
              QStringLiteral("Latu Sensu"));
    aciona("ActionNovo");
    QTest::keyClicks(edit(janela, "DBEditDenominacao"), QStringLiteral("Mestrado"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(),
              QStringList{QStringLiteral("É necessário preencher o campo Âmbito")});
    escolhe(janela, "RadioGroupAmbito", 0);
    aciona("ActionSalvar");
    // The new row has code 2 because 'Antigo' holds 1, and the first option of the group is stored
    // as 'S'.
    EXPECT_EQ(texto(QStringLiteral("SELECT AmbitoNivelCursoPG FROM NIVELCURSOPG "
                                   "WHERE CodNivelCursoPG = 2")),
              QStringLiteral("S"));
    fechaTodas();

    // The separator records no resulting situation.
    janela = abre("ActionTipoSituacaoAluno");
    ASSERT_NE(janela, nullptr);
    aciona("ActionNovo");
    QTest::keyClicks(edit(janela, "DBEditDenominacao"), QStringLiteral("Aproveitamento"));
    auto* combo = ui::requireChild<ui::DBComboBox>(*janela, QStringLiteral("ComboSituacao"));
    // Setting the index from code does not emit activated(), which Qt sends for a user's choice,
    // so the signal is sent by hand to run the window's reaction to it.
    combo->setCurrentIndex(2);
    emit combo->activated(2);
    aciona("ActionSalvar");
    EXPECT_TRUE(novasMensagens().isEmpty());
    // Null and not an empty string or a zero: the query counts just the rows where the column
    // holds no value.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TIPOREGISTROALUNO "
                                   "WHERE SitAluDecorrenteRegistro IS NULL")),
              1);
    fechaTodas();

    // A new program tie starts as exclusive to servants.
    janela = abre("ActionTipoVinculoCredenciado");
    ASSERT_NE(janela, nullptr);
    aciona("ActionNovo");
    QTest::keyClicks(edit(janela, "DBEditDenominacao"), QStringLiteral("Permanente"));
    aciona("ActionSalvar");
    // No option was touched, so the value stored is the one the new row started with.
    EXPECT_EQ(texto(QStringLiteral("SELECT ServidorQorva FROM TIPOVINCULOCREDENCIADO")),
              QStringLiteral("S"));
}

// Adds a known user and a fixed clock, because the level-2 row of TIPOEVENTONIVELCURSO is stamped
// with both. Rows stored by tipo() carry user 7 and a date in 2020, so a row written by the
// window, with 1001 and the test's time, can be told apart.
class TipoEventoTest : public TabelasApoioTest
{
protected:
    void SetUp() override
    {
        TabelasApoioTest::SetUp();
        // Set after the base SetUp(), before a window is opened that would write it.
        principal->usuario.CodPessoa = QStringLiteral("1001");
        anterior = db::Clock::setInstance(std::make_unique<testsupport::FixedClock>(agora));
    }
    void TearDown() override
    {
        // The earlier clock goes back before the base class tears down, so later tests do not run
        // on this one.
        db::Clock::setInstance(std::move(anterior));
        TabelasApoioTest::TearDown();
    }

    void tipo(int codigo, const char* nome, const char* restrita)
    {
        db::exec(db,
                 QStringLiteral("INSERT INTO TIPOEVENTO (CodTipoEvento, DenominacaoTipoEvento, "
                                "IndicadorExibicao) VALUES (:C, :N, 'S')"),
                 {{QStringLiteral("C"), codigo}, {QStringLiteral("N"), QString::fromUtf8(nome)}});
        // A null flag means no level-2 row, which is different from a row with 'N': the window
        // shows nothing for the first and "Não" for the second. The values go in by position, as
        // type, level, user, time and flag.
        if (restrita)
            db::exec(db,
                     QStringLiteral("INSERT INTO TIPOEVENTONIVELCURSO VALUES (:C, 2, 7, :D, :F)"),
                     {{QStringLiteral("C"), codigo},
                      {QStringLiteral("D"), QDateTime(QDate(2020, 1, 1), QTime(8, 0))},
                      {QStringLiteral("F"), QString::fromUtf8(restrita)}});
    }

    // The level-2 row: "flag user" when stamped with the test's clock, else "flag old".
    QString nivel2(int codigo)
    {
        // A row from tipo(1, ..., "S") reads "S 7 antes". A null time compares as neither equal
        // nor different in SQL, so it falls to the ELSE and reads "antes" as well.
        const db::RowSet rs = db::select(
            db,
            QStringLiteral("SELECT IndicadorAtualizacaoRestrita, UsuarioUltimaAtualizacao, "
                           "CASE WHEN DataHoraUltimaAtualizacao = :D THEN 'agora' ELSE 'antes' "
                           "END FROM TIPOEVENTONIVELCURSO WHERE CodTipoEvento = :C "
                           "AND CodNivelCurso = 2"),
            {{QStringLiteral("C"), codigo}, {QStringLiteral("D"), agora}});
        // An empty string stands for no row, which the cases write as "".
        if (rs.size() == 0)
            return {};
        return QStringLiteral("%1 %2 %3")
            .arg(rs.value(0, 0).toString(), rs.value(0, 1).toString(), rs.value(0, 2).toString());
    }

    // The same value feeds the clock and the query in nivel2(), so a stamp matches only if it was
    // taken from the clock.
    const QDateTime agora{QDate(2026, 5, 4), QTime(10, 15, 30)};
    std::unique_ptr<db::Clock> anterior;
};

// The flag is not a column of TIPOEVENTO: it is kept in the level-2 row, which a save has to
// insert, update or delete together with the type.
TEST_F(TipoEventoTest, RestrictedFlagKeepsTheLevelTwoRowInStep)
{
    tipo(1, "Matrícula", "S");
    tipo(2, "Lançamento de notas", nullptr);
    tipo(3, "Defesa", "N");
    QWidget* janela = abre("ActionTipoEvento");
    ASSERT_NE(janela, nullptr);
    // The window stays open for all the cases, so this reference holds and each case finds its row
    // again with locate().
    db::DataSet& q = dados(janela);
    auto* restrita = ui::requireChild<ui::DBRadioGroup>(
        *janela, QStringLiteral("RadioGroupAtualizacaoRestrita"));
    const struct
    {
        int codigo;
        // Index in the radio group: 0 is "Sim", 1 is "Não" and 2 is "Não definir".
        int escolha;          // -1: only the name changes
        const char* mostrado; // the grid's text before
        const char* depois;   // the level-2 row after the save
    } casos[] = {
        {1, 2, "Sim", ""},              // "Não definir" deletes it
        {2, 1, "", "N 1001 agora"},     // "Não" inserts one stamped now
        {3, -1, "Não", "N 1001 agora"}, // a rename restamps it
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        ASSERT_TRUE(q.locate(QStringLiteral("CodTipoEvento"), c.codigo));
        EXPECT_EQ(q.field(QStringLiteral("RestritoSimNao")).asString(),
                  QString::fromUtf8(c.mostrado));
        if (c.codigo == 2) {
            EXPECT_EQ(restrita->itemIndex(), 2); // "Não definir"
        }
        aciona("ActionAlterar");
        if (c.escolha >= 0)
            escolhe(janela, "RadioGroupAtualizacaoRestrita", c.escolha);
        else
            QTest::keyClicks(edit(janela, "DBEditDenominacao"), QStringLiteral(" final"));
        aciona("ActionSalvar");
        EXPECT_TRUE(novasMensagens().isEmpty());
        EXPECT_EQ(nivel2(c.codigo), QString::fromUtf8(c.depois));
    }

    // Deleting a type takes its rows of every course level.
    exec(QStringLiteral("INSERT INTO TIPOEVENTONIVELCURSO VALUES (3, 1, 7, NULL, 'S')"));
    ASSERT_TRUE(q.locate(QStringLiteral("CodTipoEvento"), 3));
    messages->answer(QMessageBox::Yes);
    aciona("ActionExcluir");
    // Takes the question off the list; the counts below say whether the delete worked.
    novasMensagens();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TIPOEVENTONIVELCURSO "
                                   "WHERE CodTipoEvento = 3")),
              0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TIPOEVENTO WHERE CodTipoEvento = 3")), 0);
}

// Another desk renamed the type since the window read it: this desk's change
// of the flag is refused whole, the level-2 row included, and stays typed.
TEST_F(TipoEventoTest, AChangeOverAnotherDesksRenameWritesNothing)
{
    // User 7 and the old time of this row are what must be found again after the refused save.
    tipo(1, "Matrícula", "S");
    QWidget* janela = abre("ActionTipoEvento");
    ASSERT_NE(janela, nullptr);
    ASSERT_TRUE(dados(janela).locate(QStringLiteral("CodTipoEvento"), 1));
    aciona("ActionAlterar");
    escolhe(janela, "RadioGroupAtualizacaoRestrita", 1);
    // The name changes after the edit has begun, so the window compares with a value that is no
    // longer stored. The flag chosen above is valid by itself and is refused only because the
    // type's row is.
    db::exec(tdb->openConnection(QStringLiteral("outra")),
             QStringLiteral("UPDATE TIPOEVENTO SET DenominacaoTipoEvento = 'Rematrícula' WHERE "
                            "CodTipoEvento = 1"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(),
              QStringList{QStringLiteral("O registro foi alterado ou excluído por outro usuário; "
                                         "nenhuma linha foi afetada pela alteração.")});
    // Neither the flag nor the stamp has moved, so the level-2 row was not written ahead of the
    // type's row and left that way.
    EXPECT_EQ(nivel2(1), QStringLiteral("S 7 antes"));
    EXPECT_EQ(texto(QStringLiteral("SELECT DenominacaoTipoEvento FROM TIPOEVENTO")),
              QStringLiteral("Rematrícula"));
    EXPECT_EQ(dados(janela).state(), db::DataSetState::Edit);
}

// The level-2 row is written as the window read it: another desk's flag set,
// changed or deleted since is refused whole with the usual message (a row
// added where none was read meets its key), and the type stays as typed.
TEST_F(TipoEventoTest, TheLevelTwoRowOverAnotherDesksChangeIsRefused)
{
    // The two refusals differ in the last word alone, which tells a failed change from a failed
    // delete.
    const QString alterado = QStringLiteral(
        "O registro foi alterado ou excluído por outro usuário; nenhuma linha foi afetada pela "
        "alteração.");
    const QString excluido = QStringLiteral(
        "O registro foi alterado ou excluído por outro usuário; nenhuma linha foi afetada pela "
        "exclusão.");
    // Leaves the time of the row as it was and sets user 9, so the other desk's row reads "N 9
    // antes" in nivel2().
    const QString outraN = QStringLiteral(
        "UPDATE TIPOEVENTONIVELCURSO SET IndicadorAtualizacaoRestrita = 'N', "
        "UsuarioUltimaAtualizacao = 9 WHERE CodTipoEvento = %1 AND CodNivelCurso = 2");
    const struct
    {
        const char* nome;
        int codigo;  // 1 reads "Sim", 2 no level-2 row
        int escolha; // -1: only the name changes; -2: the type is deleted
        // Run after the window has read its rows; empty when no other desk takes part.
        QString outraMesa;
        const char* depois; // the level-2 row after
        QString mensagem;   // none: saved
    } casos[] = {
        {"own edit", 1, 1, {}, "N 1001 agora", {}},
        {"own edit where none was", 2, 0, {}, "S 1001 agora", {}},
        {"the flag changed", 1, 1, outraN.arg(1), "N 9 antes", alterado},
        {"the row deleted", 1, 1,
         QStringLiteral("DELETE FROM TIPOEVENTONIVELCURSO WHERE CodTipoEvento = 1"), "", alterado},
        {"the flag changed, a rename", 1, -1, outraN.arg(1), "N 9 antes", alterado},
        {"the flag changed, its row dropped", 1, 2, outraN.arg(1), "N 9 antes", alterado},
        {"a row added where none was", 2, 0,
         QStringLiteral("INSERT INTO TIPOEVENTONIVELCURSO VALUES (2, 2, 9, NULL, 'N')"),
         "N 9 antes", QStringLiteral("Existe um registro que usa esse código!")},
        {"the flag changed, the type deleted", 1, -2, outraN.arg(1), "N 9 antes", excluido},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Both tables are filled afresh, level rows emptied before the types they belong to, so
        // each case starts from the same two types.
        exec(QStringLiteral("DELETE FROM TIPOEVENTONIVELCURSO"));
        exec(QStringLiteral("DELETE FROM TIPOEVENTO"));
        tipo(1, "Matrícula", "S");
        tipo(2, "Lançamento de notas", nullptr);
        QWidget* janela = abre("ActionTipoEvento");
        ASSERT_NE(janela, nullptr);
        db::DataSet& q = dados(janela);
        ASSERT_TRUE(q.locate(QStringLiteral("CodTipoEvento"), c.codigo));
        novasMensagens();
        if (c.escolha == -2) {
            // For a delete there is no editing step, so the other desk's change goes in just
            // before the command.
            exec(c.outraMesa);
            messages->answer(QMessageBox::Yes);
            aciona("ActionExcluir");
            // After the question, why the delete failed and that it did.
            EXPECT_EQ(
                novasMensagens().mid(1),
                (QStringList{c.mensagem, QStringLiteral("Não foi possível excluir o registro.")}));
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TIPOEVENTO WHERE "
                                           "CodTipoEvento = 1")),
                      1);
        } else {
            aciona("ActionAlterar");
            if (c.escolha >= 0)
                escolhe(janela, "RadioGroupAtualizacaoRestrita", c.escolha);
            // Typed at the name's end.
            ui::DBEdit* nome = edit(janela, "DBEditDenominacao");
            testsupport::foca(nome);
            // Puts the cursor at the end with nothing selected, so the typed text is added to the
            // name and does not replace it.
            nome->end(false);
            QTest::keyClicks(nome, QStringLiteral(" final"));
            // By now the window holds both what it read and what was typed, so the save has to
            // notice a change made in between.
            if (!c.outraMesa.isEmpty())
                exec(c.outraMesa);
            aciona("ActionSalvar");
            EXPECT_EQ(novasMensagens(),
                      c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem});
            // The type's own row goes with the level-2 row, or stays.
            const QString gravado = texto(QStringLiteral("SELECT DenominacaoTipoEvento FROM "
                                                         "TIPOEVENTO WHERE CodTipoEvento = :C"),
                                          {{QStringLiteral("C"), c.codigo}});
            // The name in the table ends in " final" exactly when the case expects no message: one
            // half of the save may not go through without the other. Trimming first keeps trailing
            // blanks from hiding the ending.
            EXPECT_EQ(gravado.trimmed().endsWith(QLatin1String(" final")), c.mensagem.isEmpty());
            if (!c.mensagem.isEmpty()) {
                EXPECT_EQ(q.state(), db::DataSetState::Edit);
                // The typed name is still in the window after the refusal, so the user loses
                // nothing by it.
                EXPECT_TRUE(q.field(QStringLiteral("DenominacaoTipoEvento"))
                                .asString()
                                .trimmed()
                                .endsWith(QLatin1String(" final")));
                // The refused edit is given up before the window closes, and messages that this
                // may bring are dropped so the next case does not count them.
                aciona("ActionCancelar");
                novasMensagens();
            }
        }
        // Holds for changes and deletes alike. Where another desk interfered, its row is what
        // remains: "N 9 antes", or "" where it deleted the row.
        EXPECT_EQ(nivel2(c.codigo), QString::fromUtf8(c.depois));
        fechaTodas();
    }
}

TEST_F(TipoEventoTest, NewTypeNeedsBothChoicesAndStartsWithNoExecution)
{
    // An existing code 4 makes the new type number 5, which the queries below look for.
    tipo(4, "Matrícula", nullptr);
    QWidget* janela = abre("ActionTipoEvento");
    ASSERT_NE(janela, nullptr);
    aciona("ActionNovo");
    QTest::keyClicks(edit(janela, "DBEditDenominacao"), QStringLiteral("Rematricula"));
    // The choices are asked for one at a time: Exibição first, and Atualização Restrita only once
    // that is set.
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(),
              QStringList{QStringLiteral("É necessário preencher o campo Exibição")});
    escolhe(janela, "RadioGroupExibir", 0);
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral(
                                    "É necessário preencher o campo de Atualização Restrita")});
    escolhe(janela, "RadioGroupAtualizacaoRestrita", 0);
    aciona("ActionSalvar");
    EXPECT_TRUE(novasMensagens().isEmpty());
    // Four 'N' for the indicators nobody chose and an 'S' for Exibir, whose first option was
    // clicked.
    EXPECT_EQ(texto(QStringLiteral(
                  "SELECT IndicadorExecucaoFuturo || IndicadorExecucaoPresente || "
                  "IndicadorExecucaoPassado || IndicadorVerificarHierarquia || IndicadorExibicao "
                  "FROM TIPOEVENTO WHERE CodTipoEvento = 5")),
              QStringLiteral("NNNNS"));
    EXPECT_EQ(nivel2(5), QStringLiteral("S 1001 agora"));
}

TEST_F(TipoEventoTest, OpensOnTheDemonstrationData)
{
    schema::insertDemoApoio(db);
    QWidget* janela = abre("ActionTipoEvento");
    ASSERT_NE(janela, nullptr);
    // The window must read the demonstration rows as they are stored and show all four of its
    // types.
    EXPECT_EQ(dados(janela).recordCount(), 4);
}

// The help texts share their table with other systems, told apart by cd_sistema, so these helpers
// and tests look at the rows of 'trelmosis' and check that the others stay out of it.
class TextoAjudaTest : public TabelasApoioTest
{
protected:
    // Uses EXPECT because an ASSERT cannot leave a function that returns a value. A null is passed
    // on, so the callers assert it again before using the window.
    QWidget* abreTextos()
    {
        QWidget* janela = abre("ActionTextoAjuda");
        EXPECT_NE(janela, nullptr);
        if (janela) {
            EXPECT_EQ(janela->windowTitle(), QStringLiteral("Textos de Ajuda"));
        }
        return janela;
    }

    // Types only the identification. After a refusal the new row is still open, and the caller has
    // to cancel it.
    void inclui(QWidget* janela, const QString& id)
    {
        aciona("ActionNovo");
        QTest::keyClicks(edit(janela, "EditIdCampo"), id);
        aciona("ActionSalvar");
    }

    // One string such as "1=Campo1,2=O'Brien", in code order, so numbering and identifications are
    // compared together.
    QString textos()
    {
        const db::RowSet rs =
            db::select(db, QStringLiteral("SELECT CodAjuda, IdCampo FROM ADMINI.TEXTOAJUDA "
                                          "WHERE cd_sistema = 'trelmosis' ORDER BY CodAjuda"));
        QStringList out;
        for (int r = 0; r < rs.size(); ++r)
            out << rs.value(r, 0).toString() + QLatin1Char('=') + rs.value(r, 1).toString();
        return out.join(QLatin1Char(','));
    }
};

TEST_F(TextoAjudaTest, TextsAreNumberedAndCheckedWithinThisSystemOnly)
{
    // Codes 1 to 3 of the other system would push the first new code to 4 if the numbering looked
    // at the whole table; it is expected to be 1.
    for (int i = 1; i <= 3; ++i)
        db::exec(
            db,
            QStringLiteral("INSERT INTO ADMINI.TEXTOAJUDA (cd_sistema, CodAjuda, IdCampo) "
                           "VALUES ('outrosis', :C, :I)"),
            {{QStringLiteral("C"), i}, {QStringLiteral("I"), QStringLiteral("Campo%1").arg(i)}});
    QWidget* janela = abreTextos();
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(dados(janela).recordCount(), 0);

    // The order matters, since a duplicate is the same text as the saved case before it. The
    // apostrophe checks that such a name can be both stored and found again.
    const struct
    {
        const char* id;
        const char* mensagem; // nullptr: saved
    } casos[] = {
        {"Campo1", nullptr}, // another system's identification is no duplicate
        {"Campo1", "Campo já cadastrado!"},
        {"", "Campo de identificação precisa ser preenchido!"},
        {"O'Brien", nullptr},
        {"O'Brien", "Campo já cadastrado!"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.id);
        inclui(janela, QString::fromUtf8(c.id));
        if (c.mensagem) {
            ASSERT_EQ(messages->shown().size() > 0, true);
            // The title is read before novasMensagens() takes the messages, which gives their
            // texts alone.
            EXPECT_EQ(messages->shown().last().title, QStringLiteral("Sistema Trelmo"));
            EXPECT_EQ(novasMensagens(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_EQ(dados(janela).state(), db::DataSetState::Insert);
            aciona("ActionCancelar");
        } else {
            const QStringList m = novasMensagens();
            EXPECT_TRUE(m.isEmpty()) << m.join(QLatin1Char('|')).toStdString();
        }
    }
    // The refused attempts used up no code: the second saved text is number 2.
    EXPECT_EQ(textos(), QStringLiteral("1=Campo1,2=O'Brien"));

    // Its own identification kept is no duplicate; another text's is.
    ASSERT_TRUE(dados(janela).locate(QStringLiteral("CodAjuda"), 2));
    aciona("ActionAlterar");
    // Only the compact text changes, so the save compares the identification with the stored rows,
    // its own among them.
    QTest::keyClicks(edit(janela, "EditTextoCompacto"), QStringLiteral("Sobrenome"));
    aciona("ActionSalvar");
    EXPECT_TRUE(novasMensagens().isEmpty());
    // The same row, number 2, now tries to take the name that number 1 holds.
    aciona("ActionAlterar");
    edit(janela, "EditIdCampo")->clear();
    QTest::keyClicks(edit(janela, "EditIdCampo"), QStringLiteral("Campo1"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Campo já cadastrado!")});
    aciona("ActionCancelar");
    // The refused name was not written, so the list reads as it did before.
    EXPECT_EQ(textos(), QStringLiteral("1=Campo1,2=O'Brien"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ADMINI.TEXTOAJUDA "
                                   "WHERE cd_sistema = 'outrosis'")),
              3);
}

// The window opens centred on the main window, whole in its area, and its
// identification field shows an identification of 20 characters whole.
TEST_F(TextoAjudaTest, OpensCentredWithAWholeIdentification)
{
    // Twenty characters, checked below so that a later change of the text cannot make the test
    // easier unnoticed.
    const QString id = QStringLiteral("DataPeriodoLetivoFim");
    ASSERT_EQ(id.size(), 20);
    db::exec(db,
             QStringLiteral("INSERT INTO ADMINI.TEXTOAJUDA (cd_sistema, CodAjuda, IdCampo) "
                            "VALUES ('trelmosis', 1, :I)"),
             {{QStringLiteral("I"), id}});
    QWidget* janela = abreTextos();
    ASSERT_NE(janela, nullptr);
    confereTamanhoInicial(*janela);
    const QMdiArea* area = principal->mdiArea();
    const QMdiSubWindow* sub = area->activeSubWindow();
    EXPECT_TRUE(area->viewport()->rect().contains(sub->geometry()));
    // The main window's centre is turned into the viewport's coordinates, the ones the subwindow's
    // geometry uses. Menus and bars around the area make the two centres differ.
    const QPoint centro = area->viewport()->mapFrom(principal.get(), principal->rect().center());
    // Halving odd sizes rounds to whole pixels, so a distance of up to 2, both directions added,
    // still counts as centred.
    EXPECT_LE((sub->geometry().center() - centro).manhattanLength(), 2)
        << "centred at " << sub->geometry().center().x() << "," << sub->geometry().center().y()
        << ", the main window's centre at " << centro.x() << "," << centro.y();

    ui::DBEdit* campo = edit(janela, "EditIdCampo");
    EXPECT_EQ(campo->text(), id);
    // Builds the option the style needs to say how much of the edit is left for text once the
    // frame is drawn.
    QStyleOptionFrame opcao;
    opcao.initFrom(campo);
    opcao.rect = campo->rect();
    opcao.lineWidth = campo->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcao, campo);
    const QMargins margens = campo->textMargins();
    // From the contents width come off the edit's text margins and 2 pixels on each side. Contents
    // of 200 with no text margins leave 196 for the text.
    const int livre =
        campo->style()->subElementRect(QStyle::SE_LineEditContents, &opcao, campo).width() -
        margens.left() - margens.right() - 2 * 2; // the edit's own margin each side
    // Twenty times 'W' is the harder case, since it is among the widest letters: if it fits,
    // ordinary identifications of 20 characters do too.
    for (const QString& texto : {id, QString(20, QLatin1Char('W'))})
        EXPECT_LE(campo->fontMetrics().horizontalAdvance(texto), livre) << texto.toStdString();
}

} // namespace
