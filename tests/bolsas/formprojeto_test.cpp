// The research project card, opened as the program window opens it and read
// through its tabs, grids and buttons.
#include "bolsas/formprojeto.h"
#include "bolsas/janelas.h"
#include "cursos/aberturapesquisa.h"
#include "cursos/formprogramapg.h"
#include "cursos/janelas.h"
#include "frame/dados.h"
#include "frame/servidordocumentos.h"
#include "frame/sessao.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/opener.h"
#include "schema/demodata.h"
#include "tests/bolsas/textos.h"
#include "tests/support/ftpserver.h"
#include "tests/support/janelafixture.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

using bolsas::TFormProjeto;
using bolsastest::u8;

// The demonstration's line project 4 has every tab filled; 901 is a bare
// project of the same program's unit.
class FormProjetoTest : public janelatest::JanelaTest
{
protected:
    // Each test gets the same base: the demonstration data, the windows of both modules registered
    // on one main window, and the bare project 901, to which a test adds just the rows it checks.
    void SetUp() override
    {
        // The base fixture runs first because db and principal, used by the lines below, come from
        // it.
        JanelaTest::SetUp();
        schema::loadDemoData(db, QStringLiteral("demo-senha"));
        cursos::RegistraJanelas(*principal);
        bolsas::RegistraJanelas(*principal);
        // No line, end date or reason is given here, and no team, evaluation, attachment or
        // address row goes with the project, so its card opens with those parts empty.
        exec(QStringLiteral("INSERT INTO PROJETOPESQUISA (CodProjeto, TituloProjeto, "
                            "IndicadorVinculoProjeto, SitProjetoPesquisa, DataInicio, "
                            "CodAreaConhecimento, LocalOrigem) VALUES (901, 'Grupos finitos', "
                            "'I', 0, '2023-02-01', '10100008', 201)"));
    }

    void TearDown() override
    {
        // The windows are closed and the pending events handled while the main window and the
        // database are still there; the base TearDown comes last.
        principal->mdiArea()->closeAllSubWindows();
        settle();
        // The registered opening is kept outside the fixture. Putting an empty one in its place
        // stops a later test from reaching this test's main window through it.
        cursos::RegistraAberturaPesquisa({});
        JanelaTest::TearDown();
    }

    // The card as the program window's double click opens it.
    TFormProjeto* abre(qlonglong projeto)
    {
        // The opening returns no window, so the card is looked up as the active window after the
        // events have settled. If another kind of window is active the cast gives null, the
        // failure is recorded, and the caller's ASSERT_NE ends the test.
        cursos::AberturaPesquisaRegistrada().Projeto(projeto);
        settle();
        auto* cartao = qobject_cast<TFormProjeto*>(ativa());
        EXPECT_NE(cartao, nullptr);
        // A known size gives the grids room, because clicaLinha clicks at the coordinates of a
        // row.
        if (cartao)
            cartao->resize(900, 700);
        return cartao;
    }

    // Looks for the object name at any depth below w. A missing child is reported by its name, but
    // null is still returned and the callers use the result at once, so renaming a widget of the
    // form means renaming it here too.
    template <class T = QWidget> static T* filho(QWidget* w, const char* nome)
    {
        auto* f = w->findChild<T*>(QLatin1String(nome));
        EXPECT_NE(f, nullptr) << nome;
        return f;
    }

    // The page is chosen by its object name and not by its position, so moving a tab does not
    // disturb the tests.
    static void mostra(QWidget* cartao, const char* aba)
    {
        filho<QTabWidget>(cartao, "PageControl")->setCurrentWidget(filho(cartao, aba));
        settle();
    }

    // The grid's shown columns, row by row, left to right, joined by "|".
    static QStringList linhas(QWidget* cartao, const char* grade)
    {
        // The inner loop counts visible positions and logicalIndex turns each into a model column,
        // so a column dragged elsewhere is read where it is shown. Hidden columns are skipped, but
        // an empty cell still adds its empty text: a unit name beside an empty situation gives the
        // name followed by "|".
        auto* g = filho<ui::DBGrid>(cartao, grade);
        QStringList out;
        for (int r = 0; r < g->model()->rowCount(); ++r) {
            QStringList linha;
            for (int v = 0; v < g->model()->columnCount(); ++v)
                if (const int c = g->horizontalHeader()->logicalIndex(v); !g->isColumnHidden(c))
                    linha << g->model()->index(r, c).data().toString();
            out << linha.join(QLatin1Char('|'));
        }
        return out;
    }

    // A click (or a double click) on the grid's row whose field holds the value.
    static void clicaLinha(QWidget* cartao, const char* grade, const char* campo,
                           const QVariant& valor, bool duplo = false)
    {
        // The row is found through the data set and then turned into a point of the grid. An
        // ASSERT that fails here leaves just this helper, so the test goes on with its next line.
        auto* g = filho<ui::DBGrid>(cartao, grade);
        db::DataSet& ds = *g->dataSource()->dataSet();
        ASSERT_TRUE(ds.locate(QLatin1String(campo), valor)) << campo;
        // recNo counts from one and the model's rows from zero, so record 3 is model row 2. The
        // leftmost shown column is used because a hidden one has no rectangle to click.
        const QPoint ponto =
            g->visualRect(g->model()->index(ds.recNo() - 1, g->leftmostColumn())).center();
        // The single click is sent for a double click too, so the row is already the current one
        // when the double click arrives.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, ponto);
        if (duplo)
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, ponto);
        settle();
    }

    // Asks whether the widget would show if the card did, which depends on the widget and its
    // parents up to the card. A widget on a tab page that is not the current one therefore answers
    // false.
    static bool visivel(QWidget* cartao, const char* nome)
    {
        return filho(cartao, nome)->isVisibleTo(cartao);
    }

    // Takes the place of the dialog runner for the life of the fixture. A test that opens a dialog
    // has to queue its script before the click, since the dialog runs inside that click.
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
};

TEST_F(FormProjetoTest, TheSituationShowsTheReasonAndTheEndItCalls)
{
    // The same end date and reason are stored in each case, so what appears or disappears can come
    // from the situation alone and not from an empty field. Situation 4 shows both, 2 shows the
    // end without the reason, and 3 shows neither.
    const struct
    {
        int situacao;
        const char* texto;
        bool justificativa, fim;
    } casos[] = {{4, "Cancelado", true, true},
                 {2, "Concluído", false, true},
                 {3, "Não Iniciado", false, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // The row changes before the card is asked for. From the second turn on the previous card
        // is still open, so the opening has to read project 901 again for the new situation to be
        // seen.
        db::exec(db,
                 QStringLiteral("UPDATE PROJETOPESQUISA SET SitProjetoPesquisa = :S, DataFim = "
                                "'2024-06-30', JustificativaDesativacao = 'Sem recursos' WHERE "
                                "CodProjeto = 901"),
                 {{QStringLiteral("S"), c.situacao}});
        TFormProjeto* cartao = abre(901);
        ASSERT_NE(cartao, nullptr);
        auto* situacao = filho<ui::DBRadioGroup>(cartao, "RadioSituacao");
        // Without a chosen button the index is -1, and button(-1) could not be asked for its text.
        ASSERT_GE(situacao->itemIndex(), 0);
        EXPECT_EQ(situacao->button(situacao->itemIndex())->text(), u8(c.texto));
        EXPECT_EQ(visivel(cartao, "MemoJustificativa"), c.justificativa);
        EXPECT_EQ(visivel(cartao, "LabelJustificativa"), c.justificativa);
        EXPECT_EQ(visivel(cartao, "EditFim"), c.fim);
        EXPECT_EQ(visivel(cartao, "LabelFim"), c.fim);
        if (c.fim) {
            // The stored 2024-06-30 is shown day first.
            EXPECT_EQ(filho<QLineEdit>(cartao, "EditFim")->text(), QStringLiteral("30/06/2024"));
        }
        if (c.justificativa) {
            EXPECT_EQ(filho<QPlainTextEdit>(cartao, "MemoJustificativa")->toPlainText(),
                      QStringLiteral("Sem recursos"));
        }
    }
}

// The date shown is that of DataParecer, not of DataEncaminhamento: the first row was sent on
// 2023-03-01 and reads 12/04/2023. Situation 9 gives an empty text even though its row has both
// dates.
TEST_F(FormProjetoTest, EvaluationsAreNamedByCategoryAndDatedBySituation)
{
    // 101 is a research commission of unit 101, 103 an internal one.
    exec(QStringLiteral("INSERT INTO AVALIACAOPROJETO (CodComissao, CodProjeto, Situacao, "
                        "DataEncaminhamento, DataParecer) VALUES "
                        "(103, 901, 2, '2023-03-01', '2023-04-12'), "
                        "(101, 901, 6, '2023-05-01', '2023-06-20'), "
                        "(101, 901, 9, '2023-07-01', '2023-08-02')"));
    // The unit's name is read from the data and not written here, so the expected rows follow the
    // demonstration data. It must not be empty, or the last two rows would no longer prove that a
    // name is shown.
    const QString unidade = db::selectValue(db, QStringLiteral("SELECT NomeOrgao FROM "
                                                               "ADMINI.ORGAO WHERE CodOrgao = 101"))
                                .toString();
    ASSERT_FALSE(unidade.isEmpty());
    TFormProjeto* cartao = abre(901);
    ASSERT_NE(cartao, nullptr);
    mostra(cartao, "TabAvaliacoes");
    // The lists are compared in order, so the order of the rows is checked as well: commission
    // 103, sent in March, stands before the two rows of 101, sent in May and July. It also shows
    // that 103 is named by its category and 101 by its unit.
    EXPECT_EQ(linhas(cartao, "GridAvaliacoes"),
              (QStringList{u8("Comissão Interna de Avaliação de Projetos|Aprovado em 12/04/2023"),
                           unidade + u8("|Re-encaminhado à comissão em 20/06/2023"),
                           unidade + QLatin1Char('|')}));
}

TEST_F(FormProjetoTest, AnAttachmentTypeWithValidityShowsItsPeriod)
{
    TFormProjeto* cartao = abre(4);
    ASSERT_NE(cartao, nullptr);
    mostra(cartao, "TabAnexos");
    EXPECT_EQ(filho<QLabel>(cartao, "LabelAnexos")->text(),
              QStringLiteral("Anexos: Clique duas vezes no anoxe para abri-lo"));
    // The type with validity adds its start and end after the name; the other type shows its name
    // and nothing more.
    EXPECT_EQ(linhas(cartao, "GridAnexos"),
              (QStringList{u8("Parecer do comitê de ética - Período: 05/02/2010 - 04/02/2030"),
                           QStringLiteral("Plano de trabalho")}));
}

TEST_F(FormProjetoTest, TheActivityFollowsTheFormOfParticipation)
{
    TFormProjeto* cartao = abre(4);
    ASSERT_NE(cartao, nullptr);
    mostra(cartao, "TabEquipeQorva");
    EXPECT_TRUE(linhas(cartao, "GridEquipeQorva").join('\n').contains(u8("Aluno de doutorado|")));
    auto* forma = filho<ui::DBRadioGroup>(cartao, "RadioFormaQorva");
    auto* atividade = filho<QLineEdit>(cartao, "EditAtividadeQorva");
    // The order of the cases matters. Person 1030 comes right after one whose activity is filled
    // and enabled, so a text or a state left over from the row before would be noticed.
    const struct
    {
        int pessoa;
        int escolha; // the form's button, -1 none
        bool habilitada;
        const char* texto;
    } casos[] = {{1033, -1, false, ""},
                 {1032, 2, true, "Técnico de laboratório"},
                 {1034, 3, true, "Divulgação científica"},
                 {1030, 1, false, ""}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pessoa);
        // The click moves the team's data set to the person, and the radio group and the activity
        // field are then read from that row. Buttons 2 and 3 enable the activity; button 1 and no
        // button leave it disabled and empty.
        clicaLinha(cartao, "GridEquipeQorva", "CodPessoa", c.pessoa);
        EXPECT_EQ(forma->itemIndex(), c.escolha);
        EXPECT_EQ(atividade->isEnabled(), c.habilitada);
        EXPECT_EQ(atividade->text(), u8(c.texto));
    }
}

TEST_F(FormProjetoTest, OneCardShowsEachProjectAndLeavesTheRecordActionsOff)
{
    TFormProjeto* cartao = abre(4);
    ASSERT_NE(cartao, nullptr);
    const QString titulo = filho<QLineEdit>(cartao, "EditTitulo")->text();
    EXPECT_EQ(cartao->windowTitle(), QStringLiteral("Projeto de Pesquisa: ") + titulo);
    // These are lower bounds, so the form may ask for a larger minimum without breaking the test.
    EXPECT_GE(cartao->minimumWidth(), 666);
    EXPECT_GE(cartao->minimumHeight(), 524);
    // Just the beginning is compared, since the rest of the text depends on the demonstration
    // data.
    EXPECT_TRUE(filho<QLineEdit>(cartao, "EditVinculo")
                    ->text()
                    .startsWith(QStringLiteral("Projeto da linha de pesquisa ")));
    EXPECT_EQ(filho<QLineEdit>(cartao, "EditTipoProjeto")->text(),
              QStringLiteral("Sem envolvimento de seres humanos ou animais"));

    // Each tab puts its rows on the navigator ("Anexos" leaves the previous
    // tab's); the record actions stay off.
    const struct
    {
        const char* aba;
        // The source expected on the navigator after the tab is shown. The entries depend on their
        // order: TabAnexos sets no source of its own, so its expected value is that of the entry
        // before it.
        ui::DataSource* fonte;
    } abas[] = {{"TabEquipeQorva", cartao->DtSEquipeQorva},
                {"TabAvaliacoes", cartao->DtSAvaliacoes},
                {"TabAnexos", cartao->DtSAvaliacoes}};
    for (const auto& a : abas) {
        SCOPED_TRACE(a.aba);
        mostra(cartao, a.aba);
        EXPECT_EQ(principal->navigator()->dataSource(), a.fonte);
        EXPECT_EQ(barra(), QStringLiteral("00000"));
    }

    // Another project reuses the card.
    EXPECT_EQ(abre(10), cartao);
    // The same pointer alone would not rule out a second window left open, so the windows are
    // counted too.
    EXPECT_EQ(principal->mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(cartao->windowTitle(),
              u8("Projeto de Pesquisa: Ensino de Matemática em Escolas Rurais"));
    EXPECT_EQ(filho<QLineEdit>(cartao, "EditVinculo")->text(),
              u8("Projeto Isolado com Linha Temática Educação Matemática"));
    EXPECT_FALSE(visivel(cartao, "EditProjetoPai"));
    // Project 4 has two attachments and this one has none, so an empty list shows that the reused
    // card dropped the rows of the project before.
    EXPECT_EQ(linhas(cartao, "GridAnexos"), QStringList());
}

TEST_F(FormProjetoTest, AMembersDoubleClickOpensTheIdentificationCard)
{
    TFormProjeto* cartao = abre(4);
    ASSERT_NE(cartao, nullptr);
    mostra(cartao, "TabEquipeQorva");
    const QString nome = db::selectValue(db, QStringLiteral("SELECT NomePessoa FROM "
                                                            "ADMINI.PESSOA WHERE CodPessoa = 1030"))
                             .toString();
    QString visto;
    // The script runs inside the double click below and writes the name through a reference, so
    // visto is filled by the time that click returns.
    dialogos->addScript([&visto](QDialog& d) {
        visto = d.findChild<QLineEdit*>(QStringLiteral("EditNome"))->text();
        d.accept();
    });
    clicaLinha(cartao, "GridEquipeQorva", "CodPessoa", 1030, true);
    // No script left over proves that the dialog did open.
    EXPECT_EQ(dialogos->pendingScripts(), 0);
    EXPECT_EQ(visto, nome);

    // An empty team opens nothing.
    abre(901);
    mostra(cartao, "TabEquipeQorva");
    auto* grade = filho<ui::DBGrid>(cartao, "GridEquipeQorva");
    // With no rows there is no cell to aim at, so a fixed point near the top left of the grid is
    // used. No script is queued for it either.
    QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    settle();
    EXPECT_EQ(mensagens(), QStringList());
}

TEST_F(FormProjetoTest, OnlyAWebAddressReachesTheBrowser)
{
    // Addresses handed to the opener are recorded instead of being opened, and just for this test.
    util::ScopedSeam<ui::Opener, ui::RecordingOpener> abridor;
    exec(QStringLiteral("INSERT INTO URLPROJETOPESQUISA (CodProjeto, NrSeqURL, URLProjeto) "
                        "VALUES (901, 1, 'file:///etc/passwd'), (901, 2, "
                        "'https://www.qorva.edu.br/algebra')"));
    TFormProjeto* cartao = abre(901);
    ASSERT_NE(cartao, nullptr);
    mostra(cartao, "TabReferenciasWeb");
    // The button works on the grid's current row, so the row is clicked first.
    clicaLinha(cartao, "GridURL", "NrSeqURL", 1);
    QTest::mouseClick(filho<QToolButton>(cartao, "BotaoURL"), Qt::LeftButton);
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("Só é possível abrir endereços da web (http ou https).")});
    EXPECT_TRUE(abridor->opened().isEmpty());
    clicaLinha(cartao, "GridURL", "NrSeqURL", 2);
    QTest::mouseClick(filho<QToolButton>(cartao, "BotaoURL"), Qt::LeftButton);
    EXPECT_EQ(novasMensagens(), QStringList());
    // The whole list is compared, so the refused address of the first row cannot have been passed
    // on later either.
    EXPECT_EQ(abridor->opened(),
              QList<QUrl>{QUrl(QStringLiteral("https://www.qorva.edu.br/algebra"))});
}

TEST_F(FormProjetoTest, TheProgramWindowsDoubleClickShowsTheProjectOnTheCard)
{
    // The program window needs a data module. It is a local object whose address is registered
    // globally, so the registration has to be undone before this function ends.
    frame::TDados modulo;
    modulo.setConnectionName(QLatin1String(frame::kConexaoPrincipal));
    frame::setDados(&modulo);
    cursos::AbreProgramaPG(*principal, 2, false);
    settle();
    auto* programa = qobject_cast<cursos::TFormProgramaPG*>(ativa());
    ASSERT_NE(programa, nullptr);
    programa->resize(900, 700);
    mostra(programa, "pg0047");
    clicaLinha(programa, "DBGrid1", "CodProjeto", 4, true);
    auto* cartao = qobject_cast<TFormProjeto*>(ativa());
    ASSERT_NE(cartao, nullptr);
    EXPECT_EQ(filho<QLineEdit>(cartao, "EditCodProjeto")->text(), QStringLiteral("4"));
    EXPECT_EQ(novasMensagens(), QStringList());
    // The windows are closed here and not left to TearDown, which runs when modulo no longer
    // exists.
    principal->mdiArea()->closeAllSubWindows();
    settle();
    frame::setDados(nullptr);
}

// Attachments come from the document server's folder of the entry.
class AnexosProjetoTest : public FormProjetoTest
{
protected:
    // The server must be running before its settings are handed over, and project 901 must exist
    // before its attachments are added, so the parent's SetUp comes first.
    void SetUp() override
    {
        FormProjetoTest::SetUp();
        ASSERT_TRUE(servidor.started()) << "pyftpdlib did not start";
        // The last value is a folder inside the temporary directory. It does not exist yet, which
        // the refusal test uses to see whether anything was fetched.
        frame::ConfiguraServidorDocumentos(
            {servidor.settings(), QStringLiteral("producao"), local.filePath("documentos")});
        frame::ServidorAtual() = QStringLiteral("teste");
        // One ordinary document, one place that climbs out of its folder and one executable, all
        // on the same project.
        exec(QStringLiteral("INSERT INTO ANEXOPROJETO (CodProjeto, CodTipoAnexoProjeto, "
                            "LocalizacaoAnexo) VALUES (901, 2, 'projetos/901/plano.pdf'), "
                            "(901, 1, '../Teste/plano.pdf'), (901, 2, 'projetos/901/setup.exe')"));
    }
    void TearDown() override
    {
        // ServidorAtual gives a reference to a value that outlives the fixture, so it is emptied
        // for the tests that follow.
        frame::ServidorAtual().clear();
        FormProjetoTest::TearDown();
    }

    // Writes a file under the server's root, creating the folders on the way. The path starts at
    // that root, so it carries the "Teste" folder that the ordinary attachment row leaves out.
    void grava(const QString& caminho, const QByteArray& dados)
    {
        const QString arquivo = QDir(servidor.root()).filePath(caminho);
        QDir().mkpath(QFileInfo(arquivo).absolutePath());
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dados);
    }

    testsupport::LoopbackFtpServer servidor;
    QTemporaryDir local;
    util::ScopedSeam<ui::Opener, ui::RecordingOpener> abridor;
};

TEST_F(AnexosProjetoTest, APdfInASubfolderArrivesWholeAndOpens)
{
    // The length is given because the text holds a zero byte, at which a plain C string would end.
    // The mix of carriage returns and line feeds would come back changed from a transfer made in
    // text mode.
    QByteArray pdf("%PDF-1.4\r\n\0\n\r", 13);
    // 4096 bytes are sixteen rounds of the 256 byte values, which makes 4109 bytes with the 13
    // above.
    for (int i = 0; i < 4096; ++i)
        pdf.append(char(i % 256));
    grava(QStringLiteral("Teste/projetos/901/plano.pdf"), pdf);
    TFormProjeto* cartao = abre(901);
    ASSERT_NE(cartao, nullptr);
    mostra(cartao, "TabAnexos");
    clicaLinha(cartao, "GridAnexos", "LocalizacaoAnexo", QStringLiteral("projetos/901/plano.pdf"),
               true);
    EXPECT_EQ(novasMensagens(), QStringList());
    ASSERT_EQ(abridor->opened().size(), 1);
    const QString aberto = abridor->opened()[0].toLocalFile();
    // The local copy keeps the document's file name, wherever it is placed.
    EXPECT_EQ(QFileInfo(aberto).fileName(), QStringLiteral("plano.pdf"));
    QFile f(aberto);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), pdf);
}

TEST_F(AnexosProjetoTest, AClimbingOrExecutableAttachmentNeverReachesTheOpener)
{
    grava(QStringLiteral("plano.pdf"), "fora da pasta");
    // This file does exist on the server, so its refusal cannot be mistaken for a missing file.
    grava(QStringLiteral("Teste/projetos/901/setup.exe"), "MZ");
    TFormProjeto* cartao = abre(901);
    ASSERT_NE(cartao, nullptr);
    mostra(cartao, "TabAnexos");
    // Counted after the tab is open, so that just what the double clicks send would change it. An
    // equal count afterwards means that the refusal comes before the server is asked for anything.
    const qsizetype antes = servidor.commands().size();
    for (const char* lugar : {"../Teste/plano.pdf", "projetos/901/setup.exe"}) {
        SCOPED_TRACE(lugar);
        clicaLinha(cartao, "GridAnexos", "LocalizacaoAnexo", QLatin1String(lugar), true);
        EXPECT_EQ(novasMensagens().size(), 1);
    }
    EXPECT_EQ(servidor.commands().size(), antes)
        << servidor.commands().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(abridor->opened().isEmpty());
    // The folder for local copies was not even created.
    EXPECT_FALSE(QFileInfo::exists(local.filePath("documentos")));
}

} // namespace
