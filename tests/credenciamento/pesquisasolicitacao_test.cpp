// The searches over the credentialing history: "Situação da Solicitação"
// by name, date range and code, with the status of each row.
#include "credenciamento/formconsultasolicitacao.h"
#include "credenciamento/janelas.h"
#include "credenciamento/pesquisasolicitacao.h"
#include "platform/db/clock.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/widgets.h"
#include "tests/credenciamento/relatoriosfixture.h"
#include "tests/support/digita.h"
#include "tests/support/fixedclock.h"
#include "tests/support/janelafixture.h"
#include "tests/ui/printers.h"

#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>

namespace {

using credenciamento::TFormLocalizaSolicitacao;
using credtest::quando;
using credtest::u8;

// In 2012, in the Music program: Rui D'Ávila's renewal 130 awaits the
// Chamber; Beatriz's 131, Carlos's 132 and Davi's 133 are renewals in
// diligence whose latest turn is the Chamber's, the program's, none;
// Fábio's 134 is approved.
class PesquisaSolicitacaoTest : public janelatest::JanelaTest
{
protected:
    void SetUp() override
    {
        JanelaTest::SetUp();
        credtest::cenario(db);
        // The doubled quote is SQL's way of writing one apostrophe. NomeConsulta holds the name in
        // capitals without accents, the form that the search by name shows in its field.
        credtest::exec(db, "INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, NomeConsulta) "
                           "VALUES (506, 'Rui D''Ávila', 'RUI D''AVILA')");
        // Only the states used by the five requests below are stored; the test that needs 1 and 9
        // adds them itself.
        for (const auto& [codigo, nome] :
             {std::pair{2, "Credenciamento Aprovado"}, std::pair{5, "Recredenciamento Solicitado"},
              std::pair{7, "Recredenciamento em Diligência"}})
            credtest::exec(db,
                           "INSERT INTO SITUACAOCREDENCIAMENTO (SitCredenciamento, "
                           "DenominacaoSitCredenciamento) VALUES (:C, :N)",
                           {{u8("C"), codigo}, {u8("N"), u8(nome)}});
        // Each request is filed on the first day of its own month, March to July, so the order by
        // date is the order of the codes.
        const struct
        {
            int codigo;
            qlonglong pessoa;
            int situacao;
            int mes;
        } pedidos[] = {{130, 506, 5, 3},
                       {131, 501, 7, 4},
                       {132, 502, 7, 5},
                       {133, 503, 7, 6},
                       {134, 505, 2, 7}};
        for (const auto& p : pedidos) {
            credtest::pedido(db, {.codigo = p.codigo, .pessoa = p.pessoa, .grupo = 2});
            credtest::historico(
                db, {.pedido = p.codigo, .data = quando(2012, p.mes, 1), .situacao = p.situacao});
        }
        // 131 and 132 have the same two speakers in opposite order, 1340 being the Chamber and 200
        // the program. A status taken from the first turn instead of the latest would swap the
        // two.
        turno(131, 1, 200);
        turno(131, 2, 1340);
        turno(132, 1, 1340);
        turno(132, 2, 200);

        // The fixed day comes after all the filings, the last of them on 01/07/2012.
        db::Clock::setInstance(std::make_unique<testsupport::FixedClock>(
            QDateTime(QDate(2012, 12, 10), QTime(10, 30))));
        credenciamento::RegistraJanelas(*principal);
        principal->acao(u8("ActionConsultaSolicitacao"))->setEnabled(true);
        principal->usuario.EscopoTotal = true;
        aciona("ActionConsultaSolicitacao");
        janela = qobject_cast<TFormLocalizaSolicitacao*>(ativa());
        // A fatal failure in SetUp keeps the test body from running, so the tests use `janela`
        // without checking it.
        ASSERT_NE(janela, nullptr);
    }

    void TearDown() override
    {
        // The fixture does not own the window, so the pointer is only dropped here, never deleted.
        janela = nullptr;
        // The clock is shared by the whole process; the fixed one must not reach the next test.
        db::Clock::setInstance(nullptr);
        JanelaTest::TearDown();
    }

    // Writes a turn without its text, since the status depends only on the turn's number and unit.
    void turno(int pedido, int nr, int orgao)
    {
        credtest::exec(db,
                       "INSERT INTO DILIGENCIACREDENCIAMENTO (CodSolCredenciamento, "
                       "NrSeqDiligenciaCredenciamento, CodOrgaoDiligencia) VALUES (:P, :N, :O)",
                       {{u8("P"), pedido}, {u8("N"), nr}, {u8("O"), orgao}});
    }

    template <class T> T* filho(const char* nome) { return ui::requireChild<T>(*janela, u8(nome)); }

    void digita(const char* campo, const char* texto)
    {
        // Replaces the whole content by keystrokes. With an empty `texto` the field ends up blank,
        // which is how a test takes the end date away.
        auto* edit = filho<QLineEdit>(campo);
        testsupport::foca(edit);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, u8(texto));
    }

    // Each listed row as "code: status".
    QStringList linhas()
    {
        // Reads the grid's data set rather than its painted cells, so rows scrolled out of view
        // count too.
        db::DataSet& q = *filho<ui::DBGrid>("DBGrid1")->dataSource()->dataSet();
        QStringList r;
        // A query that is not open counts as no rows, so comparing with an empty list holds for a
        // closed query and for an open one without results.
        if (!q.isActive())
            return r;
        for (q.first(); !q.eof(); q.next())
            r << q.field(u8("CodSolCredenciamento")).asString() + u8(": ") +
                     q.field(u8("SituacaoCredenciamento")).asString();
        // Goes back to the first row, because the window's label and fields follow the current one
        // and tests read them after this call.
        q.first();
        return r;
    }

    TFormLocalizaSolicitacao* janela = nullptr;
};

// Each row says where it stands: awaiting the Chamber, in diligence on the
// side that must answer the latest turn, or the state alone.
TEST_F(PesquisaSolicitacaoTest, TheStatusOfEachRow)
{
    // Dates are typed as digits alone, day, month and year. This range takes in the whole of 2012
    // and so all five requests.
    digita("EditDataInicio", "01012012");
    digita("EditDataFim", "31122012");
    QTest::mouseClick(filho<QPushButton>("BtnLocalizaData"), Qt::LeftButton);
    EXPECT_EQ(novasMensagens(), QStringList());
    // The newest filing comes first. 131 heard the Chamber last, so the program must answer; 132
    // heard the program last, so it is the Chamber's turn; 133 has no turn and shows the bare
    // state. 130, in state 5, gains "pela Câmara".
    EXPECT_EQ(linhas(), (QStringList{u8("134: Credenciamento Aprovado"),
                                     u8("133: Recredenciamento em Diligência"),
                                     u8("132: Recredenciamento em Diligência na Câmara"),
                                     u8("131: Recredenciamento em Diligência no Programa de Pós"),
                                     u8("130: Recredenciamento Solicitado pela Câmara")}));
    // The label describes the current row, which is 134 after the list was read.
    EXPECT_EQ(filho<QLabel>("TextoSituacao")->text(), u8("Credenciamento Aprovado"));

    // The start day alone without an end; an end before the start is refused.
    digita("EditDataInicio", "01052012");
    digita("EditDataFim", "");
    QTest::mouseClick(filho<QPushButton>("BtnLocalizaData"), Qt::LeftButton);
    // A blank end does not mean "until today": 132, filed on 01/05/2012 itself, is listed, while
    // 133 and 134, filed in June and July, are not.
    EXPECT_EQ(linhas(), QStringList{u8("132: Recredenciamento em Diligência na Câmara")});
    // One day before the start, the smallest range that runs backwards.
    digita("EditDataFim", "30042012");
    QTest::mouseClick(filho<QPushButton>("BtnLocalizaData"), Qt::LeftButton);
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("Período inválido! Início deve ser maior que fim!")});
}

// A name typed in lower case with an apostrophe finds the person; a search
// that finds nothing says so and empties the list.
TEST_F(PesquisaSolicitacaoTest, ByNameAndNothingFound)
{
    // The fragment stands in the middle of the stored name, so the search must match inside it and
    // not only at its beginning.
    digita("EditProfessor", "d'avila");
    // Return in the field has to do the same as the button beside it; the name and the code are
    // each searched both ways in this test.
    QTest::keyClick(filho<QLineEdit>("EditProfessor"), Qt::Key_Return);
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(linhas(), QStringList{u8("130: Recredenciamento Solicitado pela Câmara")});
    // The fields take the values of the row found: the full name replaces the typed fragment, and
    // the code field, untouched so far, shows 130.
    EXPECT_EQ(filho<QLineEdit>("EditProfessor")->text(), u8("RUI D'AVILA"));
    EXPECT_EQ(filho<QLineEdit>("EditCodigo")->text(), u8("130"));

    // The list still holds 130 at this point, so the empty list below proves that it was cleared.
    digita("EditProfessor", "zuleica");
    QTest::mouseClick(filho<QPushButton>("BtnLocalizaProfessor"), Qt::LeftButton);
    EXPECT_EQ(novasMensagens(), QStringList{u8("Pesquisa sem resultados!")});
    EXPECT_EQ(linhas(), QStringList());

    // Letters in the code field get the message for a blank one, whether the field rejects them as
    // typed or the search discards them.
    digita("EditCodigo", "abc");
    QTest::mouseClick(filho<QPushButton>("BtnLocalizaCodigo"), Qt::LeftButton);
    EXPECT_EQ(novasMensagens(), QStringList{u8("Campo 'Credenciamento' deve ser preenchido!")});
    digita("EditCodigo", "131");
    QTest::keyClick(filho<QLineEdit>("EditCodigo"), Qt::Key_Return);
    EXPECT_EQ(linhas(), QStringList{u8("131: Recredenciamento em Diligência no Programa de Pós")});
}

// "Visualizar" shows the chosen row in the status view: the upper part
// alone while the Chamber has not spoken, the reason of a cancellation; a
// second row replaces the first; group 100 reads no reviewers' statements.
TEST_F(PesquisaSolicitacaoTest, TheStatusViewFollowsTheState)
{
    credtest::exec(db, "INSERT INTO SITUACAOCREDENCIAMENTO (SitCredenciamento, "
                       "DenominacaoSitCredenciamento) VALUES (1, 'Credenciamento Solicitado'), "
                       "(9, 'Cancelado')");
    credtest::pedido(db, {.codigo = 135, .pessoa = 501, .grupo = 2});
    credtest::historico(db, {.pedido = 135, .data = quando(2012, 8, 1), .situacao = 9});
    // The code alone is enough to pick the row, as 135 has a single history row.
    credtest::exec(db, "UPDATE HISTORICOSOLCREDENCIAMENTO SET TextoSitCredenciamento = "
                       "'Desistência do programa' WHERE CodSolCredenciamento = 135");
    credtest::pedido(db, {.codigo = 136, .pessoa = 502, .grupo = 2});
    credtest::historico(db, {.pedido = 136, .data = quando(2012, 8, 2), .situacao = 1});
    // The group is set before the first view opens, so both passes of the loop run with it.
    principal->usuario.Grupo = 100;

    // A null `painel` skips the page check: with the lower part hidden, its current page says
    // nothing.
    const struct
    {
        const char* codigo;
        bool inferior;
        const char* painel;
    } casos[] = {{"135", true, "PanelMotivo"}, {"136", false, nullptr}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        // On the second pass the view opened by the first is in front, so the search window is
        // made active again before anything is typed into it. The subwindow to activate sits two
        // parents above the form.
        janela->activateWindow();
        principal->mdiArea()->setActiveSubWindow(
            qobject_cast<QMdiSubWindow*>(janela->parentWidget()->parentWidget()));
        digita("EditCodigo", c.codigo);
        QTest::mouseClick(filho<QPushButton>("BtnLocalizaCodigo"), Qt::LeftButton);
        QTest::mouseClick(filho<QPushButton>("BtnVisualizar"), Qt::LeftButton);
        settle();
        EXPECT_EQ(novasMensagens(), QStringList());
        // One view is expected on both passes: showing 136 must not leave the view of 135 open
        // beside it.
        const QList<credenciamento::TFormConsultaSolicitacao*> vistas =
            janelas<credenciamento::TFormConsultaSolicitacao>();
        ASSERT_EQ(vistas.size(), 1);
        auto* vista = vistas.front();
        EXPECT_EQ(ui::requireChild<QLineEdit>(*vista, u8("DBEditCodigo"))->text(), u8(c.codigo));
        EXPECT_EQ(ui::requireChild<QWidget>(*vista, u8("PainelInferior"))->isVisible(), c.inferior);
        // The page is told by the object name of the stack's current widget, "PanelMotivo" for the
        // cancelled 135.
        if (c.painel) {
            EXPECT_EQ(ui::requireChild<QStackedWidget>(*vista, u8("PaginasSituacao"))
                          ->currentWidget()
                          ->objectName(),
                      u8(c.painel));
        }
        EXPECT_FALSE(ui::requireChild<QWidget>(*vista, u8("BtnManifesto"))->isVisible());
        EXPECT_FALSE(ui::requireChild<QWidget>(*vista, u8("BtnHistoricoDiligencia"))->isVisible());
    }
    // The loop ended on 136, so 135 is opened again on the same view, this time by a direct call.
    // The date belongs to the key and must be that of the history row, 01/08/2012.
    auto* vista = janelas<credenciamento::TFormConsultaSolicitacao>().front();
    vista->Abre(135, quando(2012, 8, 1).toDateTime());
    EXPECT_EQ(ui::requireChild<QLineEdit>(*vista, u8("DBEditMotivo"))->text(),
              u8("Desistência do programa"));
}

// Another program stored the history row's date as another text of the same
// instant (SQLite keeps the text): the consultation still shows the row.
TEST_F(PesquisaSolicitacaoTest, TheConsultationFindsARowWhoseDateIsStoredInAnotherText)
{
    // The "T" form names the same midnight of 01/07/2012 that SetUp stored for 134, so a lookup
    // comparing dates as text would miss the row. On other engines the update is skipped and the
    // plain consultation is still checked.
    if (testsupport::testEngine() == db::Engine::Sqlite)
        credtest::exec(db, "UPDATE HISTORICOSOLCREDENCIAMENTO SET DataSolicitacao = "
                           "'2012-07-01T00:00:00' WHERE CodSolCredenciamento = 134");
    digita("EditCodigo", "134");
    QTest::mouseClick(filho<QPushButton>("BtnLocalizaCodigo"), Qt::LeftButton);
    QTest::mouseClick(filho<QPushButton>("BtnVisualizar"), Qt::LeftButton);
    settle();
    EXPECT_EQ(novasMensagens(), QStringList());
    const QList<credenciamento::TFormConsultaSolicitacao*> vistas =
        janelas<credenciamento::TFormConsultaSolicitacao>();
    ASSERT_EQ(vistas.size(), 1);
    EXPECT_EQ(ui::requireChild<QLineEdit>(*vistas.front(), u8("DBEditCodigo"))->text(), u8("134"));
}

} // namespace
