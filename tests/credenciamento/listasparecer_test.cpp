// The lists beside the Chamber's opinion and the question before a verdict.
#include "credenciamento/formconfirmasolcred.h"
#include "credenciamento/formcredenciamentos.h"
#include "credenciamento/formhistoricodiligencia.h"
#include "credenciamento/formpareceristas.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbwidgets.h"
#include "platform/ui/widgets.h"
#include "tests/credenciamento/relatoriosfixture.h"
#include "tests/support/janelafixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>

namespace {

using credtest::quando;
using credtest::u8;

// Request 70 of Beatriz (501) in diligence: the Chamber's turn 1 listing one
// document, the program's answer (turn 2) listing another.
class ListasParecerTest : public janelatest::JanelaTest
{
protected:
    // The base fixture's SetUp runs first because db is inherited from it and the rows below are
    // written through it. The scenario comes next, since request 70 names person 501 from it.
    void SetUp() override
    {
        JanelaTest::SetUp();
        credtest::cenario(db);
        credtest::pedido(db, {.codigo = 70, .pessoa = 501, .grupo = 2});
        credtest::historico(db, {.pedido = 70, .data = quando(2012, 3, 1), .situacao = 3});
        // The body code decides how a turn is titled: 1340 shows as "Parecer Câmara:" and 200 as
        // "Parecer Programa:". Each turn gets its own text and file name, so a pane still showing
        // the other turn is noticed.
        turno(70, 1, 1340, "Falta o plano de trabalho.");
        turno(70, 2, 200, "Plano anexado.");
        anexo(70, 1, "ata.pdf");
        anexo(70, 2, "plano.pdf");
    }

    // Inserts one turn of a diligence. The caller picks the sequence number, which also sets the
    // order in the history. Scope, group and link are fixed at 4, 2 and 4, so turns differ by
    // number, body and text alone.
    void turno(int pedido, int nr, int orgao, const char* texto)
    {
        credtest::exec(db,
                       "INSERT INTO DILIGENCIACREDENCIAMENTO (CodSolCredenciamento, "
                       "NrSeqDiligenciaCredenciamento, CodOrgaoDiligencia, CodEscopoCredenc, "
                       "CodGrupoNivelCredenciado, CodTipoVinculoCredenciado, Parecer) VALUES "
                       "(:S, :N, :O, 4, 2, 4, :T)",
                       {{u8("S"), pedido}, {u8("N"), nr}, {u8("O"), orgao}, {u8("T"), u8(texto)}});
    }

    // Attaches one document to a turn. The attachment number is fixed at 1, so a second call for
    // the same turn would repeat it. The name is bound once and fills both file name columns, so a
    // grid showing it does not tell which of the two it reads.
    void anexo(int pedido, int nr, const char* nome)
    {
        credtest::exec(db,
                       "INSERT INTO DILIGENCIAANEXOSOLCREDENCIAMEN (CodSolCredenciamento, "
                       "NrSeqDiligenciaCredenciamento, NrSeqDiligenciaAnexoSolCredenc, "
                       "NomeArquivoOriginal, NomeArquivoDocumento, DenominacaoAnexo) VALUES "
                       "(:S, :N, 1, :A, :A, 'Documento')",
                       {{u8("S"), pedido}, {u8("N"), nr}, {u8("A"), u8(nome)}});
    }

    // The texts of a grid's column, top to bottom, separated by "|".
    static std::string coluna(QWidget& janela, const char* grade, int col = 0)
    {
        auto* g = ui::requireChild<ui::DBGrid>(janela, u8(grade));
        QStringList textos;
        // Reads the model rather than the painted cells, so rows scrolled out of view count too.
        // One row gives its bare text, no rows give an empty string, and two rows give "Diligência
        // 2|Diligência 1".
        for (int r = 0; r < g->model()->rowCount(); ++r)
            textos << g->model()->index(r, col).data().toString();
        return textos.join(QLatin1Char('|')).toStdString();
    }

    // Selects a row, counted from 0, as a user would. The click goes to the viewport, which is
    // where an item view receives its mouse events, and the row must be in view for its rectangle
    // to be a usable target.
    static void clicaLinha(QWidget& janela, const char* grade, int linha)
    {
        auto* g = ui::requireChild<ui::DBGrid>(janela, u8(grade));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                          g->visualRect(g->model()->index(linha, 0)).center());
        settle();
    }

    static QString texto(QWidget& janela, const char* nome)
    {
        // Single-line fields are tried first; a name that matches none is then required to be a
        // memo. This lets the tests read "DBEdit..." and "DBMemo..." controls through one helper.
        if (auto* e = janela.findChild<QLineEdit*>(u8(nome)))
            return e->text();
        return ui::requireChild<QPlainTextEdit>(janela, u8(nome))->toPlainText();
    }
};

TEST_F(ListasParecerTest, HistoryListsTurnsNewestFirstTitledByWhoWroteThem)
{
    credenciamento::TFormHistoricoDiligencia::Abre(principal->contexto(), 70);
    settle();
    QWidget* janela = ativa();
    // An assertion that stops the test, because the pointer is dereferenced from here on.
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->windowTitle(), u8("Histórico Solicitação Credenciamento Diligência"));
    EXPECT_EQ(coluna(*janela, "DBGridDiligencia"), "Diligência 2|Diligência 1");
    auto* parecer = ui::requireChild<QGroupBox>(*janela, u8("GroupBoxParecer"));
    // No row has been clicked yet, so these values also show that the window opens on the newest
    // turn, number 2.
    EXPECT_EQ(parecer->title(), u8("Parecer Programa:"));
    EXPECT_EQ(texto(*janela, "DBMemoParecer"), u8("Plano anexado."));
    EXPECT_EQ(texto(*janela, "DBEditNome"), u8("Beatriz Lima"));
    EXPECT_EQ(texto(*janela, "DBEditEscopo"), u8("Grupo de Níveis - Mestrado"));
    EXPECT_EQ(coluna(*janela, "DBGridAnexo"), "plano.pdf");

    // With the newest turn on top, row 1 is turn 1. The group box pointer is kept and its title
    // read again, since the same window must retitle itself and reload the attachments.
    clicaLinha(*janela, "DBGridDiligencia", 1);
    EXPECT_EQ(parecer->title(), u8("Parecer Câmara:"));
    EXPECT_EQ(texto(*janela, "DBEditOrgao"), u8("Câmara de Pós-Graduação"));
    EXPECT_EQ(coluna(*janela, "DBGridAnexo"), "ata.pdf");

    // Not reused: a second opening is a second window.
    credenciamento::TFormHistoricoDiligencia::Abre(principal->contexto(), 70);
    settle();
    // The count of two below adds that the first window still exists under the main window instead
    // of having been replaced.
    EXPECT_NE(ativa(), janela);
    EXPECT_EQ(principal->findChildren<credenciamento::TFormHistoricoDiligencia*>().size(), 2);
}

TEST_F(ListasParecerTest, ReviewersNewestFirstOnlyKnownPersons)
{
    const struct
    {
        // The person who gave the statement and the person who recorded it; both must exist in the
        // person table for the row to be listed.
        int parecerista, responsavel;
        QVariant quando;
        const char* texto;
    } manifestos[] = {{601, 7, quando(2012, 3, 5), "Favorável."},
                      {602, 601, quando(2012, 3, 9), "Pede o plano."},
                      {999, 601, quando(2012, 3, 12), "De alguém desconhecido."}};
    // Person 999 has the latest date, 12 March, so if unknown reviewers were kept that row would
    // come first and change the checks below.
    for (const auto& m : manifestos)
        credtest::exec(db,
                       "INSERT INTO MANIFESTOPARECERISTACREDENC (CodSolCredenciamento, "
                       "CodPessoaParecerista, ManifestoParecerista, DataHoraUltimaAtu, "
                       "UsuarioUltimaAtu) VALUES (70, :P, :T, :D, :R)",
                       {{u8("P"), m.parecerista},
                        {u8("T"), u8(m.texto)},
                        {u8("D"), m.quando},
                        {u8("R"), m.responsavel}});
    credenciamento::TFormPareceristas::Abre(principal->contexto(), 70);
    settle();
    QWidget* janela = ativa();
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->windowTitle(), u8("Pareceristas"));
    // Person 7 is no one: the first statement is left out too.
    EXPECT_EQ(coluna(*janela, "DBGridPareceristas"), "Marcos Vieira");
    // Reviewer 602 is Marcos Vieira, but the statement was recorded by 601, so this field must
    // show the second name and not repeat the grid's.
    EXPECT_EQ(texto(*janela, "DBEditResponsavel"), u8("Helena Duarte"));
    EXPECT_EQ(texto(*janela, "DBMemoParecer"), u8("Pede o plano."));

    // Once person 7 exists, the statement of 5 March qualifies and lands below the one of 9 March.
    // The one by 999 stays out, as that person is still missing.
    exec(u8("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa) VALUES (7, 'Ana Souto')"));
    credenciamento::TFormPareceristas::Abre(principal->contexto(), 70);
    settle();
    EXPECT_EQ(coluna(*ativa(), "DBGridPareceristas"), "Marcos Vieira|Helena Duarte");
}

TEST_F(ListasParecerTest, CredentialingsOncePerHistoryRowWithTheLatestTurnThatListedDocuments)
{
    // Request 60: approved, then recredentialed (two rows); a third turn
    // without documents after turn 2 with one. Request 61 of another person.
    credtest::pedido(db, {.codigo = 60, .pessoa = 501, .grupo = 2});
    // The two history rows have different start dates, 2005 and 2007, so the grid check can tell
    // which of them is displayed.
    credtest::historico(db, {.pedido = 60,
                             .data = quando(2005, 1, 10),
                             .situacao = 2,
                             .inicio = quando(2005, 2, 1),
                             .fim = quando(2007, 1, 31)});
    credtest::historico(db, {.pedido = 60,
                             .data = quando(2007, 1, 5),
                             .situacao = 6,
                             .inicio = quando(2007, 2, 1),
                             .fim = quando(2011, 1, 31)});
    // A control row: the window is opened for a request of person 501, so this one of 502 must not
    // appear.
    credtest::pedido(db, {.codigo = 61, .pessoa = 502, .grupo = 2});
    credtest::historico(db, {.pedido = 61, .data = quando(2006, 1, 10), .situacao = 2});
    turno(60, 1, 1340, "Pede currículo.");
    turno(60, 2, 200, "Currículo enviado.");
    turno(60, 3, 1340, "Aprovado.");
    anexo(60, 2, "curriculo.pdf");

    credenciamento::TFormCredenciamentos::Abre(principal->contexto(), 70);
    settle();
    QWidget* janela = ativa();
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->windowTitle(), u8("Credenciamentos"));
    // Two rows for the two history entries of request 60, yet both show the later start, 1
    // February 2007. Request 70 itself, still in diligence, adds no row.
    EXPECT_EQ(coluna(*janela, "DBGridCredenciamentos"), "01/02/2007|01/02/2007");
    EXPECT_EQ(texto(*janela, "DBEditCodigo"), u8("60"));
    // The opinion comes from turn 3, the last one, while the attachment below comes from turn 2,
    // the last turn that has any.
    EXPECT_EQ(texto(*janela, "DBMemoParecer"), u8("Aprovado."));
    EXPECT_EQ(coluna(*janela, "DBGridAnexo"), "curriculo.pdf");
}

TEST_F(ListasParecerTest, TheQuestionBeforeAVerdict)
{
    const struct
    {
        char tipo;
        const char* primeiro;
        const char* segundo;
        // An empty colour means the second label must carry no colour at all.
        const char* cor;
        bool memo;
        QSize tamanho;
    } casos[] = {{'A', "Parecer", "aprovado.", "#008000", false, {313, 116}},
                 {'C', "Solicitação", "cancelada.", "#800000", false, {313, 116}},
                 {'I', "Parecer", "indeferido.", "#800000", false, {313, 116}},
                 {'D', "Parecer em", "diligência.", "", true, {465, 342}}};
    // Both dialog classes go through the same four cases, eight runs in total; the trace names the
    // failing one, for example "D descred".
    for (bool descredenciamento : {false, true})
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(1, c.tipo) + (descredenciamento ? " descred" : " cred"));
            std::unique_ptr<credenciamento::TFormConfirmaSolCred> d;
            if (descredenciamento)
                d = std::make_unique<credenciamento::TFormConfirmaSolDescred>();
            else
                d = std::make_unique<credenciamento::TFormConfirmaSolCred>();
            // The opinion text is passed for each verdict, though the panel holding it is expected
            // to show for 'D' alone.
            d->DefineTela(QChar::fromLatin1(c.tipo), u8("Falta o plano.\nE a ata."));
            d->show();
            settle();
            EXPECT_EQ(d->windowTitle(), u8("Confirmação"));
            EXPECT_EQ(ui::requireChild<QLabel>(*d, u8("Label1"))->text(), u8(c.primeiro));
            auto* segundo = ui::requireChild<QLabel>(*d, u8("Label2"));
            EXPECT_EQ(segundo->text(), u8(c.segundo));
            EXPECT_EQ(segundo->styleSheet().contains(u8("color")), *c.cor != 0);
            // Skipped for an empty colour, because a search for an empty string succeeds on any
            // style sheet.
            if (*c.cor) {
                EXPECT_TRUE(segundo->styleSheet().contains(u8(c.cor)));
            }
            // isVisible() is true only while the parent is shown too, which is why the dialog is
            // shown before this check.
            EXPECT_EQ(ui::requireChild<QWidget>(*d, u8("PanelParecer"))->isVisible(), c.memo);
            if (c.memo) {
                EXPECT_EQ(ui::requireChild<QPlainTextEdit>(*d, u8("MemoParecer"))->toPlainText(),
                          u8("Falta o plano.\nE a ata."));
            }
            EXPECT_EQ(d->size(), c.tamanho);
            QTest::mouseClick(ui::requireChild<QPushButton>(*d, u8("BitBtnNao")), Qt::LeftButton);
            EXPECT_EQ(d->result(), credenciamento::TFormConfirmaSolCred::kNao);
            // A dialog that has been answered is hidden, so it is shown again before the other
            // button is clicked. The result must then change from kNao to Accepted.
            d->show();
            QTest::mouseClick(ui::requireChild<QPushButton>(*d, u8("BitBtnSim")), Qt::LeftButton);
            EXPECT_EQ(d->result(), QDialog::Accepted);
        }
}

} // namespace
