// "Solicitação de Recredenciamento de Docentes" from the main window: the
// credentialing chosen in its search, the new period and minutes typed, the
// documents picked, saved and printed.
#include "credenciamento/formalteracredencaprovado.h"
#include "credenciamento/formdescredenciamento.h"
#include "credenciamento/formrecredenciamentodocente.h"
#include "credenciamento/janelas.h"
#include "frame/direitos.h"
#include "frame/formpreview.h"
#include "frame/servidordocumentos.h"
#include "platform/db/clock.h"
#include "platform/ui/dbwidgets.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "tests/credenciamento/relatoriosfixture.h"
#include "tests/ensino/outramesa.h"
#include "tests/support/digita.h"
#include "tests/support/fixedclock.h"
#include "tests/support/ftpserver.h"
#include "tests/support/janelafixture.h"
#include "tests/ui/printers.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <functional>

namespace {

using credenciamento::TFormRecredenciamentoDocente;
using credtest::quando;
using credtest::u8;

// The alteration's list has a title of its own; the renewal's and the
// decredentialing's ask for the teacher.
const char* const kTituloAlteracao = "Selecione";

// On 10/03/2012, in the Music program (200): Beatriz's credentialing 90 ends
// on 30/06/2012 and Irene's (external, co-advising) 95 on 28/02/2014, both
// on offer. Not on offer: Carlos's 91 of scope 5, Davi's 92 already renewed
// by the pending 93, Fábio's 94 ended on 31/12/2011.
class RecredenciamentoTest : public janelatest::JanelaTest
{
protected:
    // Puts the whole scene in place before a test acts: credentialings, document server, clock, a
    // document on disk, and the user's rights. A failed ASSERT here ends SetUp, and googletest
    // then skips the test body but still runs TearDown.
    void SetUp() override
    {
        // Has to come first: the lines below use db and principal, which the base fixture
        // provides.
        JanelaTest::SetUp();
        credtest::cenario(db);
        credtest::exec(db, "INSERT INTO ESCOPOCREDENCIAMENTO (CodEscopoCredenc, "
                           "DenominacaEscopoCredenc) VALUES (5, 'Disciplina Isolada')");
        // Writes one history row per request, dated 01/12/2007, with state 2 unless another is
        // passed. SetUp therefore leaves six requests and six history rows, the baseline that
        // later tests compare with after a refused save.
        const auto vigente = [this](int codigo, const QVariant& inicio, const QVariant& fim,
                                    int situacao = 2) {
            credtest::historico(db, {.pedido = codigo,
                                     .data = quando(2007, 12, 1),
                                     .situacao = situacao,
                                     .inicio = inicio,
                                     .fim = fim});
        };
        // The codes run from 90 to 95, so the first request a window saves is expected under 96. A
        // new credentialing added here would move that code and the counts of 6 used below.
        credtest::pedido(db, {.codigo = 90, .pessoa = 501, .grupo = 2});
        vigente(90, quando(2008, 7, 1), quando(2012, 6, 30));
        credtest::pedido(db, {.codigo = 91, .pessoa = 502, .escopo = 5});
        vigente(91, quando(2010, 1, 1), quando(2013, 12, 31));
        credtest::pedido(db, {.codigo = 92, .pessoa = 503, .grupo = 2});
        vigente(92, quando(2011, 1, 1), quando(2014, 12, 31), 6);
        // The origin 92 is what takes Davi's credentialing out of the renewal list. The period
        // continues the old one without a gap: 92 ends on 31/12/2014 and 93 starts on 01/01/2015.
        credtest::pedido(db, {.codigo = 93, .pessoa = 503, .grupo = 2, .origem = 92});
        vigente(93, quando(2015, 1, 1), quando(2018, 12, 31), 5);
        credtest::pedido(db, {.codigo = 94, .pessoa = 505, .grupo = 2});
        vigente(94, quando(2008, 1, 1), quando(2011, 12, 31));
        credtest::pedido(db, {.codigo = 95, .externa = 1, .vinculo = 6, .escopo = 7, .aluno = 504});
        vigente(95, quando(2010, 3, 1), quando(2014, 2, 28));

        // The server must be up before its settings are read and handed to the application two
        // statements below; without it the uploads made by the saves could not work.
        ASSERT_TRUE(servidor.started()) << "pyftpdlib did not start";
        QDir(servidor.root()).mkpath(u8("Teste"));
        frame::ConfiguraServidorDocumentos(
            {servidor.settings(), u8("producao"), pastaLocal.filePath(u8("baixados"))});
        frame::ServidorAtual() = u8("teste");
        // Today is fixed because the lists and date checks depend on it: with 10/03/2012, a
        // credentialing ended on 31/12/2011 is over and one ending on 30/06/2012 is in force. The
        // time of 10:30 shows that the saved request date drops the hour.
        db::Clock::setInstance(std::make_unique<testsupport::FixedClock>(
            QDateTime(QDate(2012, 3, 10), QTime(10, 30))));
        // The document that anexa picks. It is closed here so that its bytes are on disk before a
        // save sends it; two tests delete it again to make the sending fail.
        QFile f(local(u8("ata.pdf")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF ata");
        f.close();

        // The windows are registered first and then their three actions are enabled, so that the
        // tests can open them. With EscopoTotal the lists are not cut by unit, and CodPessoa 7 is
        // the user the saved rows must carry.
        credenciamento::RegistraJanelas(*principal);
        principal->acao(u8("ActionSolRecredenciamentoDocente"))->setEnabled(true);
        principal->acao(u8("ActionSolDescredenciamento"))->setEnabled(true);
        principal->acao(u8("ActionAlteraCredencAprovado"))->setEnabled(true);
        principal->usuario.EscopoTotal = true;
        principal->usuario.CodPessoa = u8("7");
    }

    // Undoes what SetUp changed outside the fixture object, the clock and the current server, so
    // that the next test in the process does not inherit them. The base goes last, as it did the
    // first work.
    void TearDown() override
    {
        janela = nullptr;
        db::Clock::setInstance(nullptr);
        frame::ServidorAtual().clear();
        JanelaTest::TearDown();
    }

    // The next search lists its credentialings into `oferecidos` and takes
    // `escolha` (none: cancelled).
    void naPesquisa(QVariant escolha, QStringList* oferecidos = nullptr,
                    const char* titulo = "Selecione o Docente")
    {
        // The script only waits here and runs when the next dialog opens, so naPesquisa must be
        // called before the action that starts the search. It keeps the pointer oferecidos, not a
        // copy, so the caller's list has to outlive that search.
        dialogos->addScript([escolha, oferecidos, titulo](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), u8(titulo));
            // Rows are read through the grid's own data source, so the codes collected are those
            // the dialog lists, in its order. The tests compare that order too, and it is not the
            // order of the codes.
            db::DataSet& linhas = *d.findChild<ui::DBGrid*>(u8("Grid"))->dataSource()->dataSet();
            if (oferecidos)
                for (linhas.first(); !linhas.eof(); linhas.next())
                    *oferecidos << linhas.field(u8("CodSolCredenciamento")).asString();
            // A default QVariant() is not valid and stands for cancelling; a code such as 90 is
            // valid and gets chosen by its column.
            if (escolha.isValid())
                escolheNaPesquisa(d, u8("CodSolCredenciamento"), escolha);
            else
                d.reject();
        });
    }

    // Opens the renewal window through the main window's action, with the search answered
    // beforehand, and keeps it in janela. The cast gives null when another kind of window, or
    // none, is active, and the assertion reports it.
    void abre(const QVariant& escolha, QStringList* oferecidos = nullptr)
    {
        naPesquisa(escolha, oferecidos);
        aciona("ActionSolRecredenciamentoDocente");
        janela = qobject_cast<TFormRecredenciamentoDocente*>(ativa());
        ASSERT_NE(janela, nullptr);
    }

    // Looks inside the window that is active at the moment of the call, so the same helper serves
    // the renewal, decredentialing and alteration windows, whose boxes share names such as
    // DBEditFim. Opening another window changes what it finds.
    template <class T> T* filho(const char* nome)
    {
        return ui::requireChild<T>(*ativa(), u8(nome));
    }

    // Types with real key events rather than setting the text, so the box's mask and its checks
    // take part: "30062012" becomes 30/06/2012. The old content is selected and erased first; with
    // an empty text the box is just left cleared.
    void digita(const char* campo, const char* texto)
    {
        auto* edit = filho<QLineEdit>(campo);
        testsupport::foca(edit);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, u8(texto));
    }

    // Fills the boxes the renewal and alteration windows have in common. The end comes first, so
    // moving on to the minutes' number leaves its box and brings out the message on a partial
    // date. The minutes' date is 01/03/2012 in every call, which later shows up in the saved
    // instrument.
    void preenche(const char* fim, const char* ata, const char* outras)
    {
        digita("DBEditFim", fim);
        digita("DBEditAta", ata);
        digita("DBEditDataAta", "01032012");
        auto* memo = filho<ui::DBMemo>("DBMemoOutrasInformacoes");
        testsupport::foca(memo);
        memo->selectAll();
        QTest::keyClick(memo, Qt::Key_Backspace);
        memo->insertPlainText(u8(outras));
    }

    // The decredentialing window, after its search took `escolha`.
    credenciamento::TFormDescredenciamento* abreDescredenciamento(const QVariant& escolha,
                                                                  QStringList* oferecidos)
    {
        naPesquisa(escolha, oferecidos);
        aciona("ActionSolDescredenciamento");
        // Null when the search was cancelled or another window is active; the callers assert on it
        // before using the window.
        return qobject_cast<credenciamento::TFormDescredenciamento*>(ativa());
    }

    // The alteration window, after its search took `escolha`.
    credenciamento::TFormAlteraCredencAprovado* abreAlteracao(const QVariant& escolha,
                                                              QStringList* oferecidos = nullptr)
    {
        naPesquisa(escolha, oferecidos, kTituloAlteracao);
        aciona("ActionAlteraCredencAprovado");
        return qobject_cast<credenciamento::TFormAlteraCredencAprovado*>(ativa());
    }

    // Attaches ata.pdf and types its description. The file dialog's answer is queued before the
    // click that opens it. Nothing is sent yet: the sending belongs to the save, which is why a
    // test can delete the file after this call and still see the save fail.
    void anexa()
    {
        arquivos->answer(local(u8("ata.pdf")));
        QTest::mouseClick(filho<QPushButton>("BtnInserirAnexo"), Qt::LeftButton);
        settle();
        QTest::keyClicks(filho<ui::DBMemo>("DBRichEditConteudo"), u8("Ata da comissao"));
    }

    // Null when no printout is open under the main window, which the refused saves rely on to show
    // that nothing was printed.
    frame::TFormPreview* preview() const { return principal->findChild<frame::TFormPreview*>(); }
    QString local(const QString& nome) const { return pastaLocal.filePath(nome); }
    int requests() { return count(u8("SELECT COUNT(*) FROM SOLICITACAOCREDENCIAMENTO")); }

    // Members are destroyed in reverse order, so the three scripted services go before the
    // temporary folder and the server.
    testsupport::LoopbackFtpServer servidor;
    QTemporaryDir pastaLocal;
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
    util::ScopedSeam<ui::FileDialogProvider, ui::ScriptedFileDialogProvider> arquivos;
    util::ScopedSeam<ui::ProgressService, ui::ScriptedProgressService> progresso;
    // Set by abre and not owned here. The decredentialing and alteration tests leave it null and
    // use the pointer their own helper returns.
    TFormRecredenciamentoDocente* janela = nullptr;
};

// Only credentialings in force that were not renewed yet and may be renewed
// are offered; the new period starts the day after the chosen one ends, and
// an external person's bonds stay closed.
TEST_F(RecredenciamentoTest, TheListAndTheProposedStart)
{
    QStringList oferecidos;
    abre(90, &oferecidos);
    EXPECT_EQ(oferecidos, (QStringList{u8("95"), u8("90")}));
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Inclusao);
    EXPECT_EQ(filho<QLineEdit>("EditFimAtual")->text(), u8("30/06/2012"));
    EXPECT_EQ(filho<QLineEdit>("EditEscopo")->text(), u8("Grupo de Níveis - Mestrado"));
    // The end of 30/06/2012 plus one day. The box is disabled, since the start is derived from the
    // chosen credentialing and not typed.
    EXPECT_EQ(filho<QLineEdit>("DBEditInicio")->text(), u8("01/07/2012"));
    EXPECT_FALSE(filho<QLineEdit>("DBEditInicio")->isEnabled());
    EXPECT_EQ(filho<QLineEdit>("DBEditDataSolicitacao")->text(), u8("10/03/2012"));
    EXPECT_TRUE(filho<QPushButton>("BtnVinculosQorva")->isEnabled());

    aciona("ActionCancelar");
    EXPECT_EQ(barra(), u8("10000"));
    // Irene has no search name of her own: the list gives her one.
    naPesquisa(95);
    // Cancelling left the window open, and a new request starts with another search in it, so
    // janela still points to the window being checked. That search had to be scripted before this
    // action.
    aciona("ActionNovo");
    EXPECT_EQ(janela->VinculoEscolhido(), u8("Externo"));
    EXPECT_EQ(filho<QLineEdit>("EditEscopo")->text(),
              u8("Co-Orientação - Elisa Prado - Mestrado Acadêmico"));
    // 28/02/2014 plus one day; 2014 is not a leap year, so the start moves into March.
    EXPECT_EQ(filho<QLineEdit>("DBEditInicio")->text(), u8("01/03/2014"));
    EXPECT_FALSE(filho<QPushButton>("BtnVinculosQorva")->isEnabled());
    EXPECT_TRUE(filho<QPushButton>("BtnCurriculoLattes")->isEnabled());

    // Nothing chosen: the window goes.
    aciona("ActionCancelar");
    naPesquisa(QVariant());
    aciona("ActionLocaliza");
    EXPECT_TRUE(janelas<TFormRecredenciamentoDocente>().isEmpty());
}

// A user without every unit sees the credentialings of the units where it
// may file renewals (or manages); none closes the window.
TEST_F(RecredenciamentoTest, ARestrictedUserSeesItsUnitsOnly)
{
    // Without EscopoTotal the list depends on the rights table, which lives in the main window's
    // database and not in the one holding the credentialings.
    principal->usuario.EscopoTotal = false;
    frame::criaTabelaDireitos(principalDb, {}, {});
    // Each row gives the user one right in unit 200 and the codes the search must then list. The
    // unit and the scope 'E' are the same in the three rows, so the application name alone
    // decides: pg0255 opens nothing, the other two show both credentialings.
    const struct
    {
        const char* aplicacao;
        QStringList oferecidos;
    } casos[] = {
        {"pg0255", {}},
        {"pg0087", {u8("95"), u8("90")}},
        {"gerencia", {u8("95"), u8("90")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.aplicacao);
        // Clears the right of the previous row, so that a list can come only from the application
        // under test.
        db::exec(principalDb, u8("DELETE FROM DIREITOSORGAOPG"));
        db::exec(principalDb,
                 u8("INSERT INTO DIREITOSORGAOPG (CodOrgao, Escopo, Aplicacao) VALUES (200, 'E', "
                    ":A)"),
                 {{u8("A"), u8(c.aplicacao)}});
        QStringList oferecidos;
        naPesquisa(QVariant(), &oferecidos);
        aciona("ActionSolRecredenciamentoDocente");
        // Shows that the search really opened. For pg0255 the expected list is empty, and an empty
        // oferecidos would also result if the dialog had not been shown at all.
        EXPECT_EQ(dialogos->pendingScripts(), 0);
        EXPECT_EQ(oferecidos, c.oferecidos);
        EXPECT_TRUE(janelas<TFormRecredenciamentoDocente>().isEmpty());
    }
}

// The checks before the save, each refusing with its message and writing
// nothing. A date typed in part is said on leaving its box too.
TEST_F(RecredenciamentoTest, TheChecksRefuseTheSave)
{
    // Six digits fill the mask as far as 30/06/20. The same text is expected twice: on leaving the
    // box and again on the save.
    const QString parcial = u8("'30/06/20' não é um valor válido para o campo Fim.");
    // The start is 01/07/2012 throughout. An end of 01/07/2018 is six years later, over the limit
    // of five; 30/06/2012 is the day before the start. The end 30/06/2016 passes the date checks,
    // so those rows reach the checks on the minutes and on the other information, where two blanks
    // count as empty.
    const struct
    {
        const char* fim;
        const char* ata;
        const char* outras;
        QString recusa;
        QStringList aoSair; // said while the fields are typed
    } casos[] = {
        {"", "032012", "Renovação", u8("Campo 'Fim' deve ser preenchido! Verifique."), {}},
        // A date typed in part is the person's mistake, not an internal error.
        {"300620", "032012", "Renovação", parcial, {parcial}},
        {"01072018",
         "032012",
         "Renovação",
         u8("Credenciamento não pode ter prazo maior que 5 anos!"),
         {}},
        {"30062016",
         "",
         "Renovação",
         u8("Campo 'Número da Ata da Comissão' deve ser preenchido! Verifique."),
         {}},
        // Typed past the slash: the first place is left blank.
        {"30062016",
         "/2012",
         "Renovação",
         u8("Campo 'Número da Ata da Comissão' deve ser preenchido! Verifique."),
         {}},
        {"30062016",
         "032012",
         "  ",
         u8("Campo 'Outras Informações' deve ser preenchido! Verifique."),
         {}},
        {"30062012",
         "032012",
         "Renovação",
         u8("Data de Início deve ser anterior a Data de Fim! Verifique."),
         {}},
    };
    // One window serves the whole table: a refusal leaves it in Inclusao, and preenche overwrites
    // what the previous row typed.
    abre(90);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.recusa.toStdString());
        preenche(c.fim, c.ata, c.outras);
        // Read before the save, so that messages given while typing are not mixed with the one the
        // save gives. The next comparison then expects exactly one message, so a save stops at its
        // first failed check.
        EXPECT_EQ(novasMensagens(), c.aoSair);
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList{c.recusa});
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Inclusao);
        EXPECT_EQ(requests(), 6);
    }
}

// The new request copies its origin, with one history row of a requested
// renewal, the minutes and the document; it is printed and the list comes
// back without the credentialing just renewed.
TEST_F(RecredenciamentoTest, TheSaveCopiesTheOriginPrintsAndOffersTheRest)
{
    abre(90);
    // The apostrophe checks that the text reaches the database as a value: it must come back
    // unchanged below and not cut an SQL statement short.
    preenche("30062016", "032012", "Renovação de D'Ávila");
    anexa();
    QStringList depois;
    // A successful save searches again by itself, so this answer must be waiting before
    // ActionSalvar. Cancelling it here does not close the window, unlike a cancelled search with
    // nothing printed.
    naPesquisa(QVariant(), &depois);
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(depois, QStringList{u8("95")});
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
    EXPECT_EQ(janelas<TFormRecredenciamentoDocente>().size(), 1) << "kept under its printout";

    // Read by the literal code 96, the one after SetUp's highest, 95. The six values are person,
    // unit, bond, scope, level group and origin; the first five must equal those of 90 and the
    // last must be 90 itself.
    const db::RowSet s = db::select(
        db, u8("SELECT N.CodPessoa, N.CodOrgao, N.CodTipoVinculoCredenciado, "
               "N.EscopoCredenciamento, N.CodGrupoNivelCredenciado, N.SolCredenciamentoOrigem "
               "FROM SOLICITACAOCREDENCIAMENTO N WHERE N.CodSolCredenciamento = 96"));
    ASSERT_EQ(s.size(), 1) << "the next code";
    QStringList valores;
    for (int col = 0; col < 6; ++col)
        valores << s.value(0, col).toString();
    EXPECT_EQ(valores.join(u8(" ")), u8("501 200 4 4 2 90"));
    // The join makes one row prove two things: the request has a single history row, and that row
    // points to minutes that were really stored. With the instrument missing there would be no row
    // at all.
    const db::RowSet h = db::select(
        db, u8("SELECT H.SitCredenciamento, H.DataSolicitacao, H.DataInicio, H.DataFim, "
               "H.PropostaAtuacao, D.IdentificacaoDocumento, D.TipoDiplomaLegal, "
               "H.UsuarioUltimaAtu FROM HISTORICOSOLCREDENCIAMENTO H JOIN ADMINI.DIPLOMALEGAL D "
               "ON D.DiplomaLegal = H.AtoLegalComissaoPG WHERE H.CodSolCredenciamento = 96"));
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h.value(0, 0).toInt(), 5);
    // Midnight, although the clock says 10:30: the request date is kept as a plain day.
    EXPECT_EQ(h.dateTime(0, u8("DataSolicitacao")), QDateTime(QDate(2012, 3, 10), QTime(0, 0)));
    EXPECT_EQ(h.dateTime(0, u8("DataInicio")).date(), QDate(2012, 7, 1));
    EXPECT_EQ(h.dateTime(0, u8("DataFim")).date(), QDate(2016, 6, 30));
    EXPECT_EQ(h.value(0, 4).toString(), u8("Renovação de D'Ávila"));
    // Typed as 032012; the slash comes from the box's mask and is stored with the number.
    EXPECT_EQ(h.value(0, 5).toString(), u8("03/2012"));
    EXPECT_EQ(h.value(0, 6).toInt(), 16);
    EXPECT_EQ(h.value(0, 7).toInt(), 7);
    EXPECT_EQ(
        count(u8("SELECT COUNT(*) FROM ANEXOSOLCREDENCIAMENTO WHERE CodSolCredenciamento = 96")),
        1);

    frame::TFormPreview* p = preview();
    ASSERT_NE(p, nullptr);
    // The report has to be finished before its text is read from the document.
    p->aguardaRelatorio();
    const QString texto = credtest::textoCorrido(p->documento());
    EXPECT_TRUE(texto.contains(u8("Solicitação de Recredenciamento de Professor")))
        << texto.toStdString();
}

// The document is gone from the disk when it is sent: nothing is written.
TEST_F(RecredenciamentoTest, AFailedUploadWritesNothing)
{
    abre(90);
    preenche("30062016", "032012", "Renovação");
    anexa();
    // Deleted after it was attached and before the save, so the fields pass their checks and the
    // failure comes from sending the document.
    QFile::remove(local(u8("ata.pdf")));
    aciona("ActionSalvar");
    const QStringList vistas = novasMensagens();
    ASSERT_EQ(vistas.size(), 1);
    EXPECT_TRUE(vistas.front().contains(u8("ata.pdf"))) << vistas.front().toStdString();
    // The request, its history and the minutes must be absent together. SetUp stores no minutes,
    // so a count of 0 shows that those typed here were not left behind by the failed save.
    EXPECT_EQ(requests(), 6);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM HISTORICOSOLCREDENCIAMENTO")), 6);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ADMINI.DIPLOMALEGAL")), 0);
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Inclusao);
    EXPECT_EQ(preview(), nullptr);
}

// The credentialing a request is filed from is read again inside the save:
// one another desk ended, changed or filed from since it was chosen is
// refused whole, and what was typed stays.
TEST_F(RecredenciamentoTest, AnOriginAnotherDeskChangedMeanwhileIsRefused)
{
    // The order of the rows matters because their changes stay in the database. The second moves
    // the end of 90 to 31/03/2012, still after today, so the third can choose 90 again. The third
    // gives 90 a derived request, which takes it off the list, so no later row may open it; the
    // last one uses 92.
    const struct
    {
        const char* janela;
        int origem;
        const char* outra; // the other desk's change
    } casos[] = {
        {"alteração", 90,
         "UPDATE SOLICITACAOCREDENCIAMENTO SET CodTipoVinculoCredenciado = 1 WHERE "
         "CodSolCredenciamento = 90"},
        {"renovação", 90,
         "UPDATE HISTORICOSOLCREDENCIAMENTO SET DataFim = :Fim WHERE CodSolCredenciamento = 90"},
        // Renewed from another desk: the credentialing's own rows stay as they were.
        {"renovação", 90,
         "INSERT INTO SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento, CodPessoa, CodOrgao, "
         "SolCredenciamentoOrigem) VALUES (97, 501, 200, 90)"},
        {"descredenciamento", 92,
         "UPDATE HISTORICOSOLCREDENCIAMENTO SET DataFim = :Fim WHERE CodSolCredenciamento = 92"},
    };
    // Starts at SetUp's six and grows with the other desk's own INSERT, so that the comparison
    // after the save counts just what this window might have written.
    int pedidos = requests();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.outra);
        const QString janelaDoCaso = u8(c.janela);
        frame::TFormAncestral* aberta = nullptr;
        if (janelaDoCaso == u8("renovação")) {
            abre(c.origem);
            aberta = janela;
            preenche("30062016", "03/2012", "Renovação");
        } else if (janelaDoCaso == u8("alteração")) {
            aberta = abreAlteracao(c.origem);
            ASSERT_NE(aberta, nullptr);
            preenche("31122011", "03/2012", "Encerramento antecipado");
        } else {
            aberta = abreDescredenciamento(c.origem, nullptr);
            ASSERT_NE(aberta, nullptr);
            // Between today and the end of 92, 31/12/2014, so the day itself is accepted and the
            // refusal can come only from the other desk's change.
            digita("EditDataDescredenciamento", "31122013");
        }
        anexa();
        // Remembered because it differs by window: the renewal and the alteration are in Inclusao
        // here, the decredentialing in Edicao. The refusal must leave it as it was.
        const frame::EstadoForm estado = aberta->Estado();
        // The other desk writes through a connection of its own, after the window has read the
        // origin and before the save reads it again. Any earlier and the window would already show
        // the changed data.
        ensinotest::OutraMesa outra(tdb->entry());
        outra.grava([&c](const QSqlDatabase& base) {
            // The end is passed only to the statements that name :Fim; the others have no
            // placeholder to fill.
            db::exec(base, u8(c.outra),
                     u8(c.outra).contains(u8(":Fim")) ? db::Params{{u8("Fim"), quando(2012, 3, 31)}}
                                                      : db::Params{});
        });
        if (u8(c.outra).startsWith(u8("INSERT")))
            ++pedidos;
        aciona("ActionSalvar");
        // The code in the message is the origin's, 90 or 92, and not that of the request being
        // filed.
        EXPECT_EQ(novasMensagens(),
                  QStringList{u8("A solicitação de credenciamento %1 foi alterada por outro "
                                 "usuário depois que esta janela a leu. Nada foi gravado; "
                                 "localize a solicitação novamente para ver como está agora.")
                                  .arg(c.origem)});
        EXPECT_EQ(aberta->Estado(), estado);
        EXPECT_EQ(requests(), pedidos);
        EXPECT_EQ(count(u8("SELECT COUNT(*) FROM HISTORICOSOLCREDENCIAMENTO")), 6);
        EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ADMINI.DIPLOMALEGAL")), 0);
        EXPECT_EQ(preview(), nullptr);
        aciona("ActionCancelar");
    }
}

// A credentialing whose decredentialing waits (11, or 13 in diligence) is
// not offered; one refused (14) is offered again, and so is one being renewed.
TEST_F(RecredenciamentoTest, DecredentialingOffersTheCredentialingsNotBeingEnded)
{
    // Both derived requests start in state 11 on 05/01/2012 and differ in the row of 05/02/2012:
    // 13 for 97, 14 for 98. The latest row decides, so 90 is withheld and 95 is offered; judging
    // by the older row would drop both.
    credtest::pedido(db, {.codigo = 97, .pessoa = 501, .grupo = 2, .origem = 90});
    credtest::historico(db, {.pedido = 97, .data = quando(2012, 1, 5), .situacao = 11});
    credtest::historico(db, {.pedido = 97, .data = quando(2012, 2, 5), .situacao = 13});
    credtest::pedido(
        db, {.codigo = 98, .externa = 1, .vinculo = 6, .escopo = 7, .aluno = 504, .origem = 95});
    credtest::historico(db, {.pedido = 98, .data = quando(2012, 1, 5), .situacao = 11});
    credtest::historico(db, {.pedido = 98, .data = quando(2012, 2, 5), .situacao = 14});
    QStringList oferecidos;
    auto* descred = abreDescredenciamento(95, &oferecidos);
    ASSERT_NE(descred, nullptr);
    // 92 is here although its renewal 93 waits, and 91 although its scope cannot be renewed. 94 is
    // missing because it ended on 31/12/2011.
    EXPECT_EQ(oferecidos, (QStringList{u8("92"), u8("95"), u8("91")}));
    EXPECT_EQ(descred->VinculoEscolhido(), u8("Externo"));
    EXPECT_FALSE(filho<QPushButton>("BtnVinculosQorva")->isEnabled());
    EXPECT_EQ(filho<QLineEdit>("DBEditDataSolicitacao")->text(), u8("10/03/2012"));
    EXPECT_EQ(filho<QLineEdit>("DBEditFim")->text(), u8("28/02/2014"));
}

// The day must lie between today and the credentialing's end, both
// included; a failed save writes nothing and keeps the day typed; a passing
// one files the request and the credentialing leaves the list.
TEST_F(RecredenciamentoTest, DecredentialingChecksAndSave)
{
    auto* descred = abreDescredenciamento(92, nullptr);
    ASSERT_NE(descred, nullptr);
    // Credentialing 92 runs from 01/01/2011 to 31/12/2014. The day 09/03/2012 lies after that
    // start and is still refused, so the lower limit is today, 10/03/2012; 01/01/2015 is one day
    // past the end.
    const struct
    {
        const char* dia;
        QString recusa;
    } casos[] = {
        {"", u8("Campo 'Data de Descredenciamento' deve ser preenchido! Verifique.")},
        {"09032012", u8("Data de Descredenciamento deve ser maior que Data de Início! Verifique.")},
        {"01012015", u8("Data de Descredenciamento deve ser menor que Data de Fim! Verifique.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.recusa.toStdString());
        digita("EditDataDescredenciamento", c.dia);
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList{c.recusa});
        EXPECT_EQ(descred->Estado(), frame::EstadoForm::Edicao);
    }

    // The last day allowed, so the checks let it through and the save goes on to the document,
    // deleted just below, where it fails.
    digita("EditDataDescredenciamento", "31122014");
    anexa();
    QFile::remove(local(u8("ata.pdf")));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens().size(), 1);
    EXPECT_EQ(requests(), 6);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM HISTORICOSOLCREDENCIAMENTO")), 6);
    EXPECT_EQ(filho<QLineEdit>("EditDataDescredenciamento")->text(), u8("31/12/2014"));
    EXPECT_EQ(descred->Estado(), frame::EstadoForm::Edicao);

    aciona("ActionCancelar");
    QStringList depois;
    // The cancelled window is used again: ActionLocaliza runs its search, and descred remains the
    // same window. This time the day is today, the lower limit, and no document is attached again.
    naPesquisa(92);
    aciona("ActionLocaliza");
    digita("EditDataDescredenciamento", "10032012");
    naPesquisa(QVariant(), &depois);
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_FALSE(depois.contains(u8("92"))) << depois.join(u8(" ")).toStdString();
    const db::RowSet h = db::select(
        db, u8("SELECT S.SolCredenciamentoOrigem, S.CodPessoa, S.UsuarioUltimaAtu, "
               "H.SitCredenciamento, H.DataSolicitacao, H.DataInicio, H.DataFim FROM "
               "SOLICITACAOCREDENCIAMENTO S JOIN HISTORICOSOLCREDENCIAMENTO H ON "
               "H.CodSolCredenciamento = S.CodSolCredenciamento WHERE S.CodSolCredenciamento = "
               "96"));
    // One request 96 with one history row. It keeps the person and the start of 92, 01/01/2011,
    // while its end becomes the day typed, 10/03/2012; state 11 is that of a decredentialing
    // waiting for its answer.
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h.value(0, 0).toInt(), 92);
    EXPECT_EQ(h.value(0, 1).toInt(), 503);
    EXPECT_EQ(h.value(0, 2).toInt(), 7);
    EXPECT_EQ(h.value(0, 3).toInt(), 11);
    EXPECT_EQ(h.dateTime(0, u8("DataSolicitacao")).date(), QDate(2012, 3, 10));
    EXPECT_EQ(h.dateTime(0, u8("DataInicio")).date(), QDate(2011, 1, 1));
    EXPECT_EQ(h.dateTime(0, u8("DataFim")).date(), QDate(2012, 3, 10));
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM HISTORICOSOLCREDENCIAMENTO WHERE "
                       "CodSolCredenciamento = 92")),
              1)
        << "the credentialing's own rows stay";
}

// Offered: credentialings in force of every scope whose derived requests
// were refused; not one whose renewal waits (92), nor an external person's
// once a request derives from it (95). Fábio's 100 fills the new request
// from its current row (01/06/2009), not from the older one listed first.
TEST_F(RecredenciamentoTest, AlterationOffersAndFillsFromTheCurrentRow)
{
    // Requests 99 and 98 both derive from a credentialing and both carry state 8, a refusal. That
    // leaves 90 on the list, but not 95, because its person is external and there the mere
    // existence of a derived request counts.
    credtest::pedido(db, {.codigo = 99, .pessoa = 501, .grupo = 2, .origem = 90});
    credtest::historico(db, {.pedido = 99, .data = quando(2011, 5, 2), .situacao = 8});
    credtest::pedido(
        db, {.codigo = 98, .externa = 1, .vinculo = 6, .escopo = 7, .aluno = 504, .origem = 95});
    credtest::historico(db, {.pedido = 98, .data = quando(2011, 5, 2), .situacao = 8});
    credtest::diploma(db, "PG00000001", "01/2009", QDate(2009, 1, 20), 16);
    credtest::diploma(db, "PG00000002", "05/2009", QDate(2009, 5, 20), 16);
    credtest::pedido(db, {.codigo = 100, .pessoa = 505, .vinculo = 1, .escopo = 3, .curso = 300});
    // The two rows of 100 differ in period, minutes and, further down, text, so a box filled from
    // the wrong row is noticed. Both are in state 2; the later request date, 01/06/2009, makes the
    // second one current.
    credtest::historico(db, {.pedido = 100,
                             .data = quando(2009, 2, 1),
                             .situacao = 2,
                             .inicio = quando(2009, 3, 1),
                             .fim = quando(2013, 2, 28),
                             .atoComissao = u8("PG00000001")});
    credtest::historico(db, {.pedido = 100,
                             .data = quando(2009, 6, 1),
                             .situacao = 2,
                             .inicio = quando(2009, 7, 1),
                             .fim = quando(2013, 6, 30),
                             .atoComissao = u8("PG00000002")});
    // The limit of 01/03/2009 falls between the two request dates: the row of 01/02/2009 gets
    // 'Primeira' and that of 01/06/2009 gets 'Segunda'.
    credtest::exec(db,
                   "UPDATE HISTORICOSOLCREDENCIAMENTO SET PropostaAtuacao = CASE WHEN "
                   "DataSolicitacao < :D THEN 'Primeira' ELSE 'Segunda' END WHERE "
                   "CodSolCredenciamento = 100",
                   {{u8("D"), quando(2009, 3, 1)}});

    QStringList oferecidos;
    auto* alteracao = abreAlteracao(100, &oferecidos);
    ASSERT_NE(alteracao, nullptr);
    EXPECT_EQ(oferecidos, (QStringList{u8("91"), u8("100"), u8("90")}));
    EXPECT_EQ(alteracao->Estado(), frame::EstadoForm::Inclusao);
    EXPECT_EQ(filho<QLineEdit>("DBEditDataSolicitacao")->text(), u8("10/03/2012"));
    EXPECT_EQ(filho<QLineEdit>("DBEditInicio")->text(), u8("01/07/2009"));
    EXPECT_EQ(filho<QLineEdit>("DBEditFim")->text(), u8("30/06/2013"));
    EXPECT_EQ(filho<ui::DBMemo>("DBMemoOutrasInformacoes")->toPlainText(), u8("Segunda"));
    EXPECT_EQ(filho<QLineEdit>("DBEditAta")->text(), u8("05/2009"));
    EXPECT_EQ(filho<QLineEdit>("DBEditDataAta")->text(), u8("20/05/2009"));
    EXPECT_EQ(filho<QLineEdit>("EditVinculoPrograma")->text(), u8("Permanente"));
    EXPECT_EQ(filho<QLineEdit>("EditCurso")->text(), u8("Mestrado em Música"));
    EXPECT_TRUE(filho<QPushButton>("BtnVinculosQorva")->isEnabled());

    // This button answers with advice instead of filing anything: a credentialing is ended in this
    // window by changing its end date, as the last test does.
    QTest::mouseClick(filho<QPushButton>("BtnParaDescredenciar"), Qt::LeftButton);
    EXPECT_EQ(novasMensagens(), QStringList{u8("Para descredenciar altere a Data de Fim!")});

    // A start before the credentialing's own is refused.
    digita("DBEditInicio", "30062009");
    // 30/06/2009 is one day before the current start, 01/07/2009, but after the older row's
    // 01/03/2009, so the refusal also shows that the comparison uses the current row.
    aciona("ActionSalvar");
    EXPECT_EQ(
        novasMensagens(),
        QStringList{
            u8("Data de Início do novo credenciamento deve ser maior que o antigo! Verifique.")});
    EXPECT_EQ(alteracao->Estado(), frame::EstadoForm::Inclusao);
    // SetUp's six plus 99, 98 and 100 inserted above.
    EXPECT_EQ(requests(), 9);
}

// In the alteration window the minutes' number is refused only left blank
// or with its first place blank ("/2012"); a short one ("05/") is saved
// whole as minutes of its own, and the committee's minutes that merely
// contain it keep their date and subject.
TEST_F(RecredenciamentoTest, AlterationRefusesOnlyAMinutesNumberBeginningBlank)
{
    // Chosen so that a search by part of the number would hit them: "05/2009" contains the short
    // "05/", and "07/2012" contains "/2012". Neither may be taken for the minutes typed.
    credtest::diploma(db, "PG00000001", "05/2009", QDate(2009, 5, 20), 16);
    credtest::diploma(db, "PG00000002", "07/2012", QDate(2012, 2, 1), 16);
    credtest::exec(db, "UPDATE ADMINI.DIPLOMALEGAL SET OrgaoEmissor = 200, "
                       "AssuntoDiplomaLegal = IdentificacaoDocumento");
    // The listing gives code, subject and date. The update above set each subject to the number,
    // so a retitled or newly dated instrument would show in the comparison.
    const auto atas = [this] { return credtest::diplomas(db); };
    const QStringList antes = atas();
    auto* alteracao = abreAlteracao(90);
    ASSERT_NE(alteracao, nullptr);
    // Attached once before the loop: the refusals leave the request being filled, and only the
    // boxes are typed again.
    anexa();
    for (const char* ata : {"", "/2012"}) {
        SCOPED_TRACE(ata);
        preenche("31122011", ata, "Encerramento antecipado");
        // The slash belongs to the mask and stays when nothing is typed, so an empty number reads
        // "/" and not an empty text.
        EXPECT_EQ(filho<QLineEdit>("DBEditAta")->text(), u8(*ata ? "/2012" : "/"));
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(),
                  QStringList{u8("Campo 'Número da Ata da Comissão' deve ser preenchido! "
                                 "Verifique.")});
        EXPECT_EQ(alteracao->Estado(), frame::EstadoForm::Inclusao);
        EXPECT_EQ(requests(), 6);
        EXPECT_EQ(atas(), antes);
    }
    preenche("31122011", "05", "Encerramento antecipado");
    EXPECT_EQ(filho<QLineEdit>("DBEditAta")->text(), u8("05/"));
    // Queued only now, because the refused saves above do not reach the search that follows a
    // successful one.
    naPesquisa(QVariant(), nullptr, kTituloAlteracao);
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(requests(), 7);
    // The two earlier instruments must be unchanged, with one added. Its number is the incomplete
    // "05/" as typed, and its date is the 01/03/2012 that preenche gives.
    EXPECT_EQ(atas(), antes + QStringList{u8("PG00000003 05/ 01/03/2012")});
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM HISTORICOSOLCREDENCIAMENTO WHERE "
                       "CodSolCredenciamento = 96 AND AtoLegalComissaoPG = 'PG00000003'")),
              1);
}

// Minutes read with the credentialing in a shape the mask does not give
// ("Ata 5/2009" shows as 5/2009), and kept, are saved as stored: the new
// request points at the same instrument.
TEST_F(RecredenciamentoTest, AlterationKeepsMinutesReadWithTheCredentialing)
{
    credtest::diploma(db, "PG00000001", "Ata 5/2009", QDate(2009, 5, 20), 16);
    credtest::exec(db, "UPDATE ADMINI.DIPLOMALEGAL SET OrgaoEmissor = 200, "
                       "AssuntoDiplomaLegal = IdentificacaoDocumento");
    // Links the minutes to the history row of 90, so that the alteration window reads them
    // together with the credentialing.
    credtest::exec(db, "UPDATE HISTORICOSOLCREDENCIAMENTO SET AtoLegalComissaoPG = 'PG00000001' "
                       "WHERE CodSolCredenciamento = 90");
    auto* alteracao = abreAlteracao(90);
    ASSERT_NE(alteracao, nullptr);
    EXPECT_EQ(filho<QLineEdit>("DBEditAta")->text(), u8("5/2009"));
    // preenche is not used because it would type the minutes again; this test needs their boxes
    // untouched between reading and saving.
    digita("DBEditFim", "31122011");
    filho<ui::DBMemo>("DBMemoOutrasInformacoes")->insertPlainText(u8("Encerramento antecipado"));
    anexa();
    naPesquisa(QVariant(), nullptr, kTituloAlteracao);
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(alteracao->Estado(), frame::EstadoForm::Navegando);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM HISTORICOSOLCREDENCIAMENTO WHERE "
                       "CodSolCredenciamento = 96 AND AtoLegalComissaoPG = 'PG00000001'")),
              1);
    // Still a single instrument with its full text: the shortened 5/2009 on the screen neither
    // replaced "Ata 5/2009" nor created minutes of its own.
    EXPECT_EQ(credtest::diplomas(db), QStringList{u8("PG00000001 Ata 5/2009 20/05/2009")});
}

// The minutes read with the credentialing, in the alteration: this desk's
// own new date is saved, minutes kept as read are given their identification
// as subject, and minutes another desk dated again or retitled after the
// window read them refuse the whole filing, what was typed kept.
TEST_F(RecredenciamentoTest, AlterationSavesTheMinutesOnlyAsTheWindowReadThem)
{
    // 22/05/2009 differs from the stored 20/05/2009 and from the 21/05/2009 this desk types, so
    // the date found after the save tells whose change stands.
    const auto outraData = [](const QSqlDatabase& base) {
        db::exec(base,
                 u8("UPDATE ADMINI.DIPLOMALEGAL SET DataEmissao = :D WHERE DiplomaLegal = "
                    "'PG00000001'"),
                 {{u8("D"), QDate(2009, 5, 22)}});
    };
    const auto outroAssunto = [](const QSqlDatabase& base) {
        db::exec(base, u8("UPDATE ADMINI.DIPLOMALEGAL SET AssuntoDiplomaLegal = 'Ata revista' "
                          "WHERE DiplomaLegal = 'PG00000001'"));
    };
    // The subject in ata shows the outcome too. A save turns 'Ata da comissão' into the number,
    // 05/2009, even when the date is kept; a refusal leaves the subject as the other desk left it.
    // An empty outra means that no other desk writes.
    const struct
    {
        const char* caso;
        const char* dataAta; // null: kept
        std::function<void(const QSqlDatabase&)> outra;
        QString ata; // the instrument after the save
        bool grava;
    } casos[] = {
        {"own new date", "21052009", {}, u8("PG00000001 05/2009 21/05/2009"), true},
        {"kept", nullptr, {}, u8("PG00000001 05/2009 20/05/2009"), true},
        {"dated again by another desk", nullptr, outraData,
         u8("PG00000001 Ata da comissão 22/05/2009"), false},
        {"dated again by both desks", "21052009", outraData,
         u8("PG00000001 Ata da comissão 22/05/2009"), false},
        {"retitled by another desk", nullptr, outroAssunto, u8("PG00000001 Ata revista 20/05/2009"),
         false},
    };
    credtest::diploma(db, "PG00000001", "05/2009", QDate(2009, 5, 20), 16);
    credtest::exec(db, "UPDATE HISTORICOSOLCREDENCIAMENTO SET AtoLegalComissaoPG = 'PG00000001' "
                       "WHERE CodSolCredenciamento = 90");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Puts date and subject back before each case, since the case before may have changed
        // either of them. This must precede the opening of the window, which reads them.
        credtest::exec(db,
                       "UPDATE ADMINI.DIPLOMALEGAL SET OrgaoEmissor = 200, DataEmissao = :D, "
                       "AssuntoDiplomaLegal = 'Ata da comissão'",
                       {{u8("D"), QDate(2009, 5, 20)}});
        auto* alteracao = abreAlteracao(90);
        ASSERT_NE(alteracao, nullptr);
        EXPECT_EQ(filho<QLineEdit>("DBEditAta")->text(), u8("05/2009"));
        digita("DBEditFim", "31122011");
        filho<ui::DBMemo>("DBMemoOutrasInformacoes")
            ->insertPlainText(u8("Encerramento antecipado"));
        if (c.dataAta)
            digita("DBEditDataAta", c.dataAta);
        // Taken before the save to compare after a refusal: 21/05/2009 where this desk typed a
        // date, 20/05/2009 where it kept the one read.
        const QString dataAta = filho<QLineEdit>("DBEditDataAta")->text();
        anexa();
        if (c.outra) {
            ensinotest::OutraMesa outra(tdb->entry());
            outra.grava(c.outra);
        }
        // Only a successful save searches again. After a refusal this answer would be left in the
        // queue, ahead of the one for the next case's search.
        if (c.grava)
            naPesquisa(QVariant(), nullptr, kTituloAlteracao);
        aciona("ActionSalvar");
        EXPECT_EQ(credtest::diplomas(db), QStringList{c.ata});
        if (c.grava) {
            EXPECT_EQ(novasMensagens(), QStringList());
            EXPECT_EQ(alteracao->Estado(), frame::EstadoForm::Navegando);
            EXPECT_EQ(count(u8("SELECT COUNT(*) FROM HISTORICOSOLCREDENCIAMENTO WHERE "
                               "CodSolCredenciamento = 96 AND AtoLegalComissaoPG = "
                               "'PG00000001'")),
                      1);
        } else {
            const QStringList vistas = novasMensagens();
            EXPECT_EQ(vistas.size(), 1);
            // Only the beginning is compared; the text after it is left open.
            EXPECT_TRUE(vistas.value(0).startsWith(
                u8("O registro foi alterado ou excluído por outro usuário; nenhuma linha foi "
                   "afetada pela ")))
                << vistas.join(u'|').toStdString();
            EXPECT_EQ(alteracao->Estado(), frame::EstadoForm::Inclusao);
            EXPECT_EQ(filho<QLineEdit>("DBEditFim")->text(), u8("31/12/2011"));
            EXPECT_EQ(filho<QLineEdit>("DBEditDataAta")->text(), dataAta);
            EXPECT_EQ(requests(), 6);
            EXPECT_EQ(count(u8("SELECT COUNT(*) FROM HISTORICOSOLCREDENCIAMENTO")), 6);
            EXPECT_EQ(preview(), nullptr);
            aciona("ActionCancelar");
        }
        // One preview is closed per pass, through the window that holds it. settle lets the
        // closing take effect before the next look, and the loop ends when none is left.
        while (frame::TFormPreview* p = preview()) {
            p->parentWidget()->close();
            settle();
        }
        alteracao->parentWidget()->close();
        settle();
        // Rows that refer to request 96 are deleted before the request itself. With it gone, 90
        // has no derived request and is offered again, and the next save can take code 96 once
        // more; the cases that wrote nothing simply delete no rows.
        for (const char* tabela :
             {"ANEXOSOLCREDENCIAMENTO", "HISTORICOSOLCREDENCIAMENTO", "SOLICITACAOCREDENCIAMENTO"})
            db::exec(db, u8("DELETE FROM %1 WHERE CodSolCredenciamento = 96").arg(u8(tabela)));
    }
}

// Changing only the end (decredentialing through an alteration) files a
// state-10 request with the same program, bond and scope, the origin's
// documents kept with the new one, and prints it; the credentialing then
// leaves the list.
TEST_F(RecredenciamentoTest, AlterationSavesPrintsAndLeavesTheList)
{
    // The date is that of the history row of 90, 01/12/2007, to which the document belongs. Just
    // the row is inserted, with no file behind it, so the copy has to be made from its name.
    credtest::exec(db,
                   "INSERT INTO ANEXOSOLCREDENCIAMENTO (CodSolCredenciamento, DataSolicitacao, "
                   "NrSeq, DenominacaoAnexo, NomeArquivoOriginal, NomeArquivoDocumento) VALUES "
                   "(90, :D, 1, 'Ata antiga', 'antiga.pdf', 'Anexo-90-01122007-1-0.pdf')",
                   {{u8("D"), quando(2007, 12, 1)}});
    auto* alteracao = abreAlteracao(90);
    ASSERT_NE(alteracao, nullptr);
    EXPECT_EQ(filho<QLineEdit>("EditNivel")->text(), u8("Mestrado"));
    // An end before today is accepted here, unlike in the decredentialing window, and it is what
    // takes 90 off the list afterwards. The number may be typed with its slash: 04/2012 is stored
    // the same way as 042012 would be.
    preenche("31122011", "04/2012", "Encerramento antecipado");
    anexa();
    QStringList depois;
    naPesquisa(QVariant(), &depois, kTituloAlteracao);
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    // 90 is gone because a request now derives from it. 95 is listed, though its person is
    // external, since nothing derives from it in this test.
    EXPECT_EQ(depois, (QStringList{u8("95"), u8("91")}));
    EXPECT_EQ(alteracao->Estado(), frame::EstadoForm::Navegando);

    const db::RowSet s = db::select(
        db, u8("SELECT N.CodPessoa, N.CodOrgao, N.CodTipoVinculoCredenciado, "
               "N.EscopoCredenciamento, N.CodGrupoNivelCredenciado, N.SolCredenciamentoOrigem, "
               "N.UsuarioUltimaAtu, H.SitCredenciamento, H.DataInicio, H.DataFim, "
               "H.PropostaAtuacao, D.IdentificacaoDocumento FROM SOLICITACAOCREDENCIAMENTO N "
               "JOIN HISTORICOSOLCREDENCIAMENTO H ON H.CodSolCredenciamento = "
               "N.CodSolCredenciamento JOIN ADMINI.DIPLOMALEGAL D ON D.DiplomaLegal = "
               "H.AtoLegalComissaoPG WHERE N.CodSolCredenciamento = 96"));
    ASSERT_EQ(s.size(), 1);
    QStringList valores;
    for (int col = 0; col < 8; ++col)
        valores << s.value(0, col).toString();
    // In the order of the query: person, unit, bond, scope, level group and origin, as in the
    // renewal, then user 7 and state 10.
    EXPECT_EQ(valores.join(u8(" ")), u8("501 200 4 4 2 90 7 10"));
    // The start stays that of 90, as preenche does not touch it; the end is the one typed.
    EXPECT_EQ(s.dateTime(0, u8("DataInicio")).date(), QDate(2008, 7, 1));
    EXPECT_EQ(s.dateTime(0, u8("DataFim")).date(), QDate(2011, 12, 31));
    EXPECT_EQ(s.value(0, 10).toString(), u8("Encerramento antecipado"));
    EXPECT_EQ(s.value(0, 11).toString(), u8("04/2012"));
    // The origin's document and the one attached here. The next count tells them apart by the
    // stored file name.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ANEXOSOLCREDENCIAMENTO WHERE CodSolCredenciamento = "
                       "96")),
              2);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ANEXOSOLCREDENCIAMENTO WHERE CodSolCredenciamento = "
                       "96 AND NomeArquivoDocumento = 'Anexo-90-01122007-1-0.pdf'")),
              1)
        << "the origin's document is named, not sent again";

    frame::TFormPreview* p = preview();
    ASSERT_NE(p, nullptr);
    p->aguardaRelatorio();
    const QString texto = credtest::textoCorrido(p->documento());
    EXPECT_TRUE(texto.contains(u8("Solicitação de Credenciamento Alterada de Professor")))
        << texto.toStdString();
}

} // namespace
