// The Chamber's opinion on a credentialing request, from the main window's
// two actions, as a person gives it: the search, "Alterar", a verdict
// button, its panel, "Salvar" and the question before the save.
#include "components/diplomalegal/dbdiplomalegal.h"
#include "components/diplomalegal/formdiplomalegal.h"
#include "credenciamento/formparecersolicitacaodocente.h"
#include "frame/atividadeensinosumula.h"
#include "frame/direitos.h"
#include "pessoas/formvinculoqorva.h"
#include "platform/report/exports.h"
#include "tests/credenciamento/parecerfixture.h"
#include "tests/ensino/outramesa.h"
#include "tests/support/digita.h"
#include "tests/support/falhasimulada.h"

#include <QRadioButton>
#include <QScopeGuard>
#include <QToolButton>

namespace {

using credenciamento::TFormParecerSolicitacaoDocente;
using credtest::quando;
using credtest::u8;

// The action decides both the list the search offers and the mode of the window: this one lists
// requests waiting for the Chamber's opinion, and kResposta lists those whose diligence the
// program has answered.
const char* const kParecer = "ActionParecerSolicitacaoDocente";
const char* const kResposta = "ActionParecerDiligencia";

// The helpers below work on the window kept in janela, so abreParecer, or a direct assignment as
// in the tests on ending a credentialing, has to come before them.
class ParecerDocenteTest : public credtest::ParecerTest
{
protected:
    // Triggers the action and picks codigo in the search it opens. A window already open is turned
    // to the new request and not doubled, so janela may keep the same value after a second call.
    TFormParecerSolicitacaoDocente* abreParecer(int codigo, const char* acao = kParecer)
    {
        janela = abre<TFormParecerSolicitacaoDocente>(acao, codigo);
        return janela;
    }

    QPushButton* botao(const char* nome) { return filho<QPushButton>(janela, nome); }
    QLineEdit* edit(const char* nome) { return filho<QLineEdit>(janela, nome); }
    void clica(const char* nome)
    {
        QTest::mouseClick(botao(nome), Qt::LeftButton);
        settle();
    }
    // A click on the round box of the choice.
    void marca(const char* nome)
    {
        auto* r = filho<QRadioButton>(janela, nome);
        // The default click point is the centre of the widget, which misses the sensitive area
        // when the widget is wider than its label. Six pixels from the left at half height lands
        // on the round box.
        QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(6, r->height() / 2));
        ASSERT_TRUE(r->isChecked()) << nome;
    }
    // Reads the state from the window's own dataset, so it shows a verdict that is chosen but not
    // yet saved. The stored state is read from the table through valor.
    int situacao()
    {
        return int(janela->QueryHistorico.field(u8("SitCredenciamento")).asInteger());
    }

    // The question before the save answered; then the search that follows a
    // save picks `seguinte`, or is cancelled (the window closes).
    void salva(const char* resposta = "BitBtnSim", int seguinte = 0)
    {
        // Two scripts are queued and used in this order: the question before the save, then the
        // search that follows a save that worked. A refused save does not reach the search and
        // would leave the second script waiting, so the tests of refused saves queue the answer to
        // the question themselves.
        dialogos->addScript(
            [resposta](QDialog& d) { d.findChild<QPushButton*>(u8(resposta))->click(); });
        dialogos->addScript([seguinte](QDialog& d) {
            if (seguinte)
                escolheNaPesquisa(d, u8("CodSolCredenciamento"), seguinte);
            else
                d.findChild<QPushButton*>(u8("btCancelar"))->click();
        });
        aciona("ActionSalvar");
    }

    void numeroEData(const char* painel, const char* numero, const char* data)
    {
        // The panel's name completes the field names: "Aprovado" leads to DBEditNumeroAprovado and
        // DBEditDataAprovado. The temporary string lives until the end of the statement, so the
        // pointer from c_str stays valid during the lookup.
        digita(edit((std::string("DBEditNumero") + painel).c_str()), numero);
        digita(edit((std::string("DBEditData") + painel).c_str()), data);
    }

    // The approval with a whole number and date, the formal opinion not printed.
    void aprova()
    {
        // The verdict comes first because it shows the panel that holds the number, the date and
        // the print choice. The digits 20082012 are stored as 20/08/2012.
        clica("BtnAprovado");
        numeroEData("Aprovado", "00007/2012", "20082012");
        marca("RadioImprimirNaoAprovado");
    }

    // A save whose statement on `tabela` (`comando`) fails, the question
    // answered "Sim": one message says so.
    void salvaQueFalha(const char* tabela, const char* comando = "INSERT")
    {
        // The failure ends with this function, so a save made afterwards finds the table working
        // again. No script is queued for a search, since a failed save does not open one.
        testsupport::FalhaAoInserir falha(principalDb, u8(tabela), comando);
        dialogos->addScript(
            [](QDialog& d) { d.findChild<QPushButton*>(u8("BitBtnSim"))->click(); });
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens().size(), 1);
    }

    void manifesto(int pedido, qlonglong parecerista, const QVariant& quando, const char* fechado,
                   const QVariant& turno = {})
    {
        // The name :P is bound once and used twice, as reviewer and as last user. Without a turno
        // the empty QVariant is bound as NULL, which makes a statement tied to no diligence turn.
        // The parameter quando hides the credtest function of the same name here.
        credtest::exec(db,
                       "INSERT INTO MANIFESTOPARECERISTACREDENC (CodSolCredenciamento, "
                       "CodPessoaParecerista, ManifestoParecerista, DataHoraUltimaAtu, "
                       "UsuarioUltimaAtu, NrSeqDiligenciaCredenciamento, "
                       "IndicadorParecerFechado) VALUES (:S, :P, 'Favorável.', :D, :P, :T, :F)",
                       {{u8("S"), pedido},
                        {u8("P"), parecerista},
                        {u8("D"), quando},
                        {u8("T"), turno},
                        {u8("F"), u8(fechado)}});
    }

    // The committees of the programs of Music (250) and Letters (260), each
    // with a minutes of its own.
    void atasDasComissoes()
    {
        // Two committees are needed so that a search narrowed by unit can be told from one that is
        // not: the narrowed one must find the minutes of 250 and miss those of 260.
        for (const auto& [codigo, nome] : {std::pair{250, "Comissão do PPG em Música"},
                                           std::pair{260, "Comissão do PPG em Letras"}})
            testsupport::insere(db,
                                testsupport::Unidade{
                                    .codigo = codigo, .nome = u8(nome), .superior = 1, .tipo = 23});
        // Program 21 is created here for unit 210, while program 20, named in the next insert, has
        // to be there already.
        exec(u8("INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao) VALUES (21, 210)"));
        // This table links a program to its committee's unit, program 20 to 250 and program 21 to
        // 260, and so connects a request's program with the minutes of its committee.
        exec(u8("INSERT INTO COMISSAOTRELMOSIS (CodComissao, CodPrograma, CodOrgao) VALUES "
                "(1, 20, 250), (2, 21, 260)"));
        exec(u8("INSERT INTO ADMINI.TIPODIPLOMALEGAL (TipoDiplomaLegal, "
                "DenominacaoTipoDiplomaLegal) VALUES (16, 'Ata de Comissão')"));
        // Both texts begin with "Ata", the word typed in the search, so the text alone does not
        // separate them and the issuing unit has to.
        for (const auto& [chave, ata, orgao] : {std::tuple{"PG00000031", "Ata 4/2012", 250},
                                                std::tuple{"PG00000032", "Ata 9/2012", 260}})
            credtest::exec(db,
                           "INSERT INTO ADMINI.DIPLOMALEGAL (DiplomaLegal, TipoDiplomaLegal, "
                           "IdentificacaoDocumento, AssuntoDiplomaLegal, OrgaoEmissor, "
                           "DataEmissao) VALUES (:K, 16, :I, 'Reunião da comissão', :O, :D)",
                           {{u8("K"), u8(chave)},
                            {u8("I"), u8(ata)},
                            {u8("O"), orgao},
                            {u8("D"), QDate(2012, 2, 20)}});
    }

    diplomalegal::TDBDiplomaLegal* ato()
    {
        return filho<diplomalegal::TDBDiplomaLegal>(janela, "DBDiplomaAtoComissao");
    }
    // The act's button; its dialog closed, the desktop gives the main window
    // its focus back.
    void usaOAto()
    {
        // The button opens the instrument dialog during this click, so the scripts that answer it
        // have to be queued before usaOAto is called.
        QTest::mouseClick(ato()->Botao(), Qt::LeftButton);
        devolveOFoco();
    }
    // Brings the main window forward first and then the request's own sub-window, which is the
    // parent widget of janela. The next action has to find that window active.
    void devolveOFoco()
    {
        principal->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
        principal->mdiArea()->setActiveSubWindow(
            qobject_cast<QMdiSubWindow*>(janela->parentWidget()));
        settle();
    }
    // Counts type 16, the committees' minutes. The Chamber's opinions are stored with type 14 and
    // do not change this number.
    int atas()
    {
        return valor("SELECT COUNT(*) FROM ADMINI.DIPLOMALEGAL WHERE TipoDiplomaLegal = 16")
            .toInt();
    }

    // The window belongs to the main window, not to the test. After a save followed by a cancelled
    // search it closes, and the pointer must not be used until a window has been opened again.
    TFormParecerSolicitacaoDocente* janela = nullptr;
};

TEST_F(ParecerDocenteTest, ListsByModeNewestClosedStatementAndTheUsersUnits)
{
    // Newest closed and untied: shown; newest still open, or already tied
    // to a turn: nothing.
    manifesto(81, 602, quando(2012, 3, 2), "S");
    // The later of the two closed statements wins: 601's from 05/03 is listed, with its date, and
    // 602's from 02/03 is not.
    manifesto(81, 601, quando(2012, 3, 5), "S");
    manifesto(82, 601, quando(2012, 4, 2), "S");
    // The open statement of 09/04 is newer than the closed one of 02/04. The list does not fall
    // back to the older one and leaves the reviewer blank.
    manifesto(82, 602, quando(2012, 4, 9), "N");
    manifesto(85, 601, quando(2012, 6, 9), "S", 1);

    // The order is compared together with the names; 87 stands before 83, so the list is not
    // sorted by the request's code.
    EXPECT_EQ(lista(kParecer, "NomeParecerista"),
              (QStringList{u8("81:Helena Duarte"), u8("82:"), u8("87:"), u8("83:")}));
    EXPECT_EQ(lista(kParecer, "DataParecer").first(), u8("81:05/03/2012"));
    // 84 waits for the program, 86 likewise; 85 was answered.
    EXPECT_EQ(lista(kResposta, "NomeParecerista"), QStringList{u8("85:")});
    EXPECT_EQ(principal->findChildren<TFormParecerSolicitacaoDocente*>().size(), 0)
        << "a cancelled search closes the window";

    principal->usuario.EscopoTotal = false;
    frame::criaTabelaDireitos(principalDb, {}, {});
    // Whatever the call above put in the table is cleared, so the two rows inserted next are the
    // user's whole scope.
    db::exec(principalDb, u8("DELETE FROM DIREITOSORGAOPG"));
    // The two grants name different applications. The list then holds 87 alone, which shows that
    // the row for pg0088 counts for this action and the one for pg0070 does not.
    db::exec(principalDb, u8("INSERT INTO DIREITOSORGAOPG (CodOrgao, Escopo, Aplicacao) VALUES "
                             "(210, 'E', 'pg0088'), (200, 'E', 'pg0070')"));
    EXPECT_EQ(lista(kParecer), QStringList{u8("87")});
}

TEST_F(ParecerDocenteTest, TheSecondActionTurnsTheOpenWindowToAnswers)
{
    abreParecer(81);
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->windowTitle(),
              u8("Parecer sobre Solicitação de Credenciamento/Alteração/Recredenciamento de "
                 "Docente"));
    EXPECT_EQ(edit("DBEditNome")->text(), u8("Beatriz Lima"));
    EXPECT_EQ(edit("DBEditPrograma")->text(), u8("Música"));
    EXPECT_FALSE(edit("DBEditOrigem")->isVisible());
    // Kept for the comparison below, because abreParecer overwrites janela.
    TFormParecerSolicitacaoDocente* primeira = janela;
    abreParecer(85, kResposta);
    EXPECT_EQ(janela, primeira);
    EXPECT_TRUE(janela->ModoRespostaDiligencia());
    EXPECT_EQ(janela->windowTitle(), u8("Resposta do Programa sobre Credenciamento em Diligência"));
    EXPECT_EQ(edit("DBEditNome")->text(), u8("Helena Duarte"));
    EXPECT_TRUE(botao("BtnHistoricoDiligencia")->isVisible());
    abreParecer(83);
    // Request 83 alters 79 and so shows its origin, while 81, opened first, has none and hides the
    // field.
    EXPECT_TRUE(edit("DBEditOrigem")->isVisible());
    EXPECT_EQ(edit("DBEditOrigem")->text(), u8("79"));
    // The button for the diligence history goes with the answer mode and is hidden again once the
    // window is back to opinions.
    EXPECT_FALSE(botao("BtnHistoricoDiligencia")->isVisible());
}

// Each verdict by the state the request was read in, whatever was chosen before.
TEST_F(ParecerDocenteTest, VerdictsFollowTheStateAsRead)
{
    turno(84, 2, 200); // 84 answered: listed for the Chamber again
    // The three numbers are the states expected for approval, diligence and refusal. Read in state
    // 1 (81) or 10 (83), a request goes to 2, 3 or 4; read in state 5 (82) or 7 (85), it goes to
    // 6, 7 or 8.
    const struct
    {
        int pedido;
        const char* acao;
        int aprovado, diligencia, indeferido;
    } casos[] = {{81, kParecer, 2, 3, 4},
                 {83, kParecer, 2, 3, 4},
                 {82, kParecer, 6, 7, 8},
                 {84, kResposta, 6, 7, 8},
                 {85, kResposta, 6, 7, 8}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pedido);
        abreParecer(c.pedido, c.acao);
        ASSERT_NE(janela, nullptr);
        EXPECT_FALSE(botao("BtnAprovado")->isEnabled());
        // The verdict buttons stay off while the request is only shown and come on with the edit.
        aciona("ActionAlterar");
        EXPECT_TRUE(botao("BtnAprovado")->isEnabled());
        clica("BtnAprovado");
        EXPECT_EQ(situacao(), c.aprovado);
        EXPECT_TRUE(filho<QWidget>(janela, "PanelAprovado")->isVisible());
        // The field already holds the approval's state when this is clicked. The new state is
        // still derived from the state as read, so request 81 gets 3, the diligence that follows
        // state 1.
        clica("BtnDiligencia");
        EXPECT_EQ(situacao(), c.diligencia);
        clica("BtnIndeferido");
        EXPECT_EQ(situacao(), c.indeferido);
        // Cancelling gives 9 in the five cases, whatever state the request was read in.
        clica("BtnCancelar");
        EXPECT_EQ(situacao(), 9);
        EXPECT_TRUE(filho<QWidget>(janela, "PanelCancelado")->isVisible());
        // Leaving the edit releases the chosen button and hides the panels, so the next case
        // starts without a verdict.
        aciona("ActionCancelar");
        EXPECT_FALSE(botao("BtnCancelar")->isChecked());
        EXPECT_FALSE(filho<QWidget>(janela, "PageControlParecer")->isVisible());
    }
}

// The verdicts are tried one after another in the same edit, and the database is read once at the
// end: state 1 as at the start, no diligence turn and no instrument.
TEST_F(ParecerDocenteTest, ChecksBeforeTheSaveWriteNothing)
{
    abreParecer(81);
    aciona("ActionAlterar");
    // The dialogs run so far include the search that opened the window. The same count later means
    // that the question before the save was not asked.
    const qsizetype perguntas = dialogos->ran().size();
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("É necessário definir um parecer para a Solicitação Escolhida!")});
    EXPECT_EQ(dialogos->ran().size(), perguntas);

    clica("BtnIndeferido");
    // The number is checked before the question, so no answer is queued here.
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("Campo 'Número do Parecer' deve ser preenchido! Verifique.")});

    clica("BtnCancelar");
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Campo 'Motivo' deve ser preenchido! Verifique.")});

    // Refused once the question was answered, before anything is written.
    clica("BtnDiligencia");
    dialogos->addScript([](QDialog& d) { d.findChild<QPushButton*>(u8("BitBtnSim"))->click(); });
    aciona("ActionSalvar");
    // One dialog more: the missing text of a diligence is noticed after the question has been
    // answered, unlike the number and the reason, which are refused before it.
    EXPECT_EQ(dialogos->ran().size(), perguntas + 1);
    EXPECT_EQ(novasMensagens(), QStringList{u8("O campo 'Parecer' é obrigatório!")});

    // "Não" keeps the window in edit, silently.
    clica("BtnAprovado");
    numeroEData("Aprovado", "00007/2012", "20082012");
    // Answering no ends the save without a message and without the search, so a single script is
    // queued.
    dialogos->addScript([](QDialog& d) { d.findChild<QPushButton*>(u8("BitBtnNao"))->click(); });
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
    EXPECT_TRUE(botao("BtnAprovado")->isChecked());

    EXPECT_EQ(valor("SELECT SitCredenciamento FROM HISTORICOSOLCREDENCIAMENTO WHERE "
                    "CodSolCredenciamento = 81")
                  .toInt(),
              1);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM DILIGENCIACREDENCIAMENTO WHERE "
                    "CodSolCredenciamento = 81")
                  .toInt(),
              0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ADMINI.DIPLOMALEGAL").toInt(), 0);
}

// Only a number left blank is refused, before the question: nothing is
// written and the verdict stays. A short number is the opinion's number as
// typed, saved whole.
TEST_F(ParecerDocenteTest, OnlyABlankOpinionNumberIsRefused)
{
    abreParecer(81);
    ASSERT_NE(janela, nullptr);
    aciona("ActionAlterar");
    const qsizetype perguntas = dialogos->ran().size();
    // The second verdict is chosen in the same edit, after the first one was refused, so the loop
    // also shows that a refusal does not block a change of verdict.
    for (const auto& [veredito, painel] :
         {std::pair{"BtnAprovado", "Aprovado"}, std::pair{"BtnIndeferido", "Indeferido"}}) {
        SCOPED_TRACE(veredito);
        clica(veredito);
        numeroEData(painel, "", "20082012");
        // With nothing typed the field still shows the slash between number and year, so its text
        // is not empty and the check for a blank number has to allow for that.
        EXPECT_EQ(edit((std::string("DBEditNumero") + painel).c_str())->text(), u8("/"));
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(),
                  QStringList{u8("Campo 'Número do Parecer' deve ser preenchido! Verifique.")});
        EXPECT_EQ(dialogos->ran().size(), perguntas) << "refused before the question";
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
        EXPECT_TRUE(botao(veredito)->isChecked());
        EXPECT_EQ(valor("SELECT COUNT(*) FROM ADMINI.DIPLOMALEGAL").toInt(), 0);
        EXPECT_EQ(valor("SELECT SitCredenciamento FROM HISTORICOSOLCREDENCIAMENTO WHERE "
                        "CodSolCredenciamento = 81")
                      .toInt(),
                  1);
    }
    // A refusal numbered 15/2011, then the approval of the next request
    // numbered 07/2012.
    numeroEData("Indeferido", "15/2011", "20082012");
    // The number is not padded to the five digits of 00007/2012; what is typed is what the field
    // holds and what is stored.
    EXPECT_EQ(edit("DBEditNumeroIndeferido")->text(), u8("15/2011"));
    marca("RadioImprimirNaoIndeferido");
    // The search after the save is cancelled and the window closes, so request 82 needs a window
    // of its own and janela is set again.
    salva();
    EXPECT_EQ(novasMensagens(), QStringList());
    abreParecer(82);
    ASSERT_NE(janela, nullptr);
    aciona("ActionAlterar");
    clica("BtnAprovado");
    numeroEData("Aprovado", "07/2012", "20082012");
    marca("RadioImprimirNaoAprovado");
    salva();
    EXPECT_EQ(novasMensagens(), QStringList());
    // The join goes through the key of the Chamber's opinion in the history row, so a request
    // appears here if its verdict was stored together with a link to its instrument.
    const db::RowSet numeros = db::select(
        db, u8("SELECT H.CodSolCredenciamento, H.SitCredenciamento, D.IdentificacaoDocumento FROM "
               "HISTORICOSOLCREDENCIAMENTO H JOIN ADMINI.DIPLOMALEGAL D ON D.DiplomaLegal = "
               "H.DiplomaLegalCamaraPG ORDER BY H.CodSolCredenciamento"));
    ASSERT_EQ(numeros.size(), 2);
    EXPECT_EQ(numeros.value(0, 0).toInt(), 81);
    // State 4 is a refusal from state 1; below, 6 is an approval from state 5. Both follow the
    // state in which the request was read.
    EXPECT_EQ(numeros.value(0, 1).toInt(), 4);
    EXPECT_EQ(numeros.value(0, 2).toString(), u8("15/2011"));
    EXPECT_EQ(numeros.value(1, 0).toInt(), 82);
    EXPECT_EQ(numeros.value(1, 1).toInt(), 6);
    EXPECT_EQ(numeros.value(1, 2).toString(), u8("07/2012"));
}

// An approved alteration ends the credentialing it alters where it begins;
// a failed save keeps nothing and sends nothing, and the verdict stays to
// be saved again.
TEST_F(ParecerDocenteTest, ApprovingAnAlterationEndsItsOrigin)
{
    // Receives the notices on the local machine. It is declared ahead of the saves and lives to
    // the end of the test, so its list covers the failed save and the good one.
    testsupport::LoopbackSmtpSink sink;
    avisos(sink);
    // The statement starts open, marked N, so the S read at the end must have been written by the
    // approval.
    manifesto(83, 601, quando(2012, 9, 10), "N");
    abreParecer(83);
    aciona("ActionAlterar");
    aprova();
    // The failing statement is the update of the request's row. Afterwards neither the instrument
    // nor the new state is there, so the save keeps all of its writes or none.
    salvaQueFalha("SOLICITACAOCREDENCIAMENTO", "UPDATE");
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
    EXPECT_TRUE(botao("BtnAprovado")->isChecked());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ADMINI.DIPLOMALEGAL").toInt(), 0);
    EXPECT_EQ(valor("SELECT SitCredenciamento FROM HISTORICOSOLCREDENCIAMENTO WHERE "
                    "CodSolCredenciamento = 83")
                  .toInt(),
              10);
    // A failed save sends nothing; the one message counted further down belongs to the save that
    // worked.
    EXPECT_EQ(sink.mensagens().size(), 0);

    salva();
    EXPECT_EQ(novasMensagens(), QStringList());
    // History and instrument are read together: the approval from state 10 gives 2, and the
    // instrument is of type 14, issued by unit 1340, with the number as typed and the date
    // 20/08/2012.
    const db::RowSet h =
        db::select(db, u8("SELECT H.SitCredenciamento, D.TipoDiplomaLegal, D.OrgaoEmissor, "
                          "D.IdentificacaoDocumento, D.DataEmissao FROM HISTORICOSOLCREDENCIAMENTO "
                          "H JOIN ADMINI.DIPLOMALEGAL D ON D.DiplomaLegal = H.DiplomaLegalCamaraPG "
                          "WHERE H.CodSolCredenciamento = 83"));
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h.value(0, 0).toInt(), 2);
    EXPECT_EQ(h.value(0, 1).toInt(), 14);
    EXPECT_EQ(h.value(0, 2).toInt(), 1340);
    EXPECT_EQ(h.value(0, 3).toString(), u8("00007/2012"));
    EXPECT_EQ(h.value(0, 4).toDate(), QDate(2012, 8, 20));
    // Request 79 has two history rows and both are ended. The former end, 30/06/2014, moves to
    // DataFimAnterior, and DataFim becomes 01/09/2012, where the alteration begins.
    const db::RowSet origem =
        db::select(db, u8("SELECT DataFimAnterior, DataFim FROM HISTORICOSOLCREDENCIAMENTO WHERE "
                          "CodSolCredenciamento = 79"));
    ASSERT_EQ(origem.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(origem.value(i, 0).toDate(), QDate(2014, 6, 30));
        EXPECT_EQ(origem.value(i, 1).toDate(), QDate(2012, 9, 1));
    }
    EXPECT_EQ(valor("SELECT IndicadorParecerFechado FROM MANIFESTOPARECERISTACREDENC WHERE "
                    "CodSolCredenciamento = 83")
                  .toString(),
              u8("S"));
    const auto mensagens = sink.mensagens();
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_EQ(mensagens.first().assunto, u8("Solicitação Credenciamento"));
    // The beginning of the text is compared; it carries the request's code, the teacher and the
    // decision.
    EXPECT_TRUE(mensagens.first().corpo.startsWith(
        u8("A Solicitação de Credenciamento 83 de Davi Rocha foi aprovada. ")));
    EXPECT_EQ(principal->findChildren<TFormParecerSolicitacaoDocente*>().size(), 0)
        << "the search after the save was cancelled";
}

TEST_F(ParecerDocenteTest, ADiligenceTakesTheChambersTurnWithTheRequestsDocuments)
{
    // The attachment carries the date 01/04/2012 besides the request's code, since the window
    // finds a request's documents by that date too.
    credtest::exec(db,
                   "INSERT INTO ANEXOSOLCREDENCIAMENTO (CodSolCredenciamento, "
                   "DataSolicitacao, NrSeq, DenominacaoAnexo, NomeArquivoOriginal, "
                   "NomeArquivoDocumento) VALUES (82, :D, 3, 'Plano', 'plano.pdf', "
                   "'Anexo-82-01042012-3-0.pdf')",
                   {{u8("D"), quando(2012, 4, 1)}});
    abreParecer(82);
    aciona("ActionAlterar");
    clica("BtnDiligencia");
    // The text holds an apostrophe, which would end a quoted SQL literal; reading it back whole
    // from the turn shows that it did not disturb the statement.
    testsupport::digita(filho<QPlainTextEdit>(janela, "MemoParecer"), u8("Falta o plano d'obra."));
    // A save that fails keeps the typed opinion for the next try.
    salvaQueFalha("DILIGENCIACREDENCIAMENTO");
    EXPECT_EQ(filho<QPlainTextEdit>(janela, "MemoParecer")->toPlainText(),
              u8("Falta o plano d'obra."));
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
    QString copia;
    // The question shows the opinion in a memo of its own. It is copied out before the click,
    // because the answer closes the dialog.
    dialogos->addScript([&copia](QDialog& d) {
        copia = d.findChild<QPlainTextEdit*>(u8("MemoParecer"))->toPlainText();
        d.findChild<QPushButton*>(u8("BitBtnSim"))->click();
    });
    // The search that follows the good save is cancelled. The failed save before it used up its
    // own script, so these two meet the right dialogs.
    dialogos->addScript([](QDialog& d) { d.findChild<QPushButton*>(u8("btCancelar"))->click(); });
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(copia, u8("Falta o plano d'obra."));
    EXPECT_EQ(valor("SELECT SitCredenciamento FROM HISTORICOSOLCREDENCIAMENTO WHERE "
                    "CodSolCredenciamento = 82")
                  .toInt(),
              7);
    // The turn is a copy of the request at this moment: the text comes from the window, while the
    // start 01/08/2012 and the group 2 come from the stored request. It is the first turn, hence
    // 1, and it is held by unit 1340, the Chamber.
    const db::RowSet t = db::select(
        db, u8("SELECT NrSeqDiligenciaCredenciamento, CodOrgaoDiligencia, Parecer, "
               "DataInicioCredenciamento, CodGrupoNivelCredenciado FROM DILIGENCIACREDENCIAMENTO "
               "WHERE CodSolCredenciamento = 82"));
    ASSERT_EQ(t.size(), 1);
    EXPECT_EQ(t.value(0, 0).toInt(), 1);
    EXPECT_EQ(t.value(0, 1).toInt(), 1340);
    EXPECT_EQ(t.value(0, 2).toString(), u8("Falta o plano d'obra."));
    EXPECT_EQ(t.value(0, 3).toDate(), QDate(2012, 8, 1));
    EXPECT_EQ(t.value(0, 4).toInt(), 2);
    // The documents are copied under the number of the turn, so that what was attached when the
    // Chamber wrote its opinion can be found again.
    EXPECT_EQ(valor("SELECT NomeArquivoOriginal FROM DILIGENCIAANEXOSOLCREDENCIAMEN WHERE "
                    "CodSolCredenciamento = 82 AND NrSeqDiligenciaCredenciamento = 1")
                  .toString(),
              u8("plano.pdf"));
}

// The opinion typed for a diligence belongs to that edit: after Cancelar,
// also of a save that failed, a later diligence saved with nothing typed
// writes nothing of it and the request stays as stored.
TEST_F(ParecerDocenteTest, ACancelledOpinionIsNotWrittenByALaterDiligence)
{
    // The two cases reach Cancelar by different paths, from an edit that was just typed and from
    // one whose save failed and kept the text.
    const struct
    {
        const char* nome;
        bool falha; // a save that failed before Cancelar
    } casos[] = {{"typed and cancelled", false}, {"a failed save cancelled", true}};
    abreParecer(82);
    ASSERT_NE(janela, nullptr);
    // The pointer serves both cases: no save succeeds in this test, so the window is not closed in
    // between.
    auto* memo = filho<QPlainTextEdit>(janela, "MemoParecer");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Empties the message list, so the comparison at the end of the round sees what this round
        // produced.
        novasMensagens();
        aciona("ActionAlterar");
        clica("BtnDiligencia");
        testsupport::digita(memo, u8("Falta o plano d'obra."));
        if (c.falha) {
            salvaQueFalha("DILIGENCIACREDENCIAMENTO");
            ASSERT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
        }
        aciona("ActionCancelar");
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
        // The memo is checked here and once more after the diligence is chosen again, because
        // showing the panel anew could bring the old text back.
        EXPECT_EQ(memo->toPlainText(), QString());
        aciona("ActionAlterar");
        clica("BtnDiligencia");
        EXPECT_EQ(memo->toPlainText(), QString());
        dialogos->addScript(
            [](QDialog& d) { d.findChild<QPushButton*>(u8("BitBtnSim"))->click(); });
        aciona("ActionSalvar");
        // With the memo empty the save is refused after the question, which proves that nothing of
        // the cancelled text reached it. The state stays 5 and no turn is written.
        EXPECT_EQ(novasMensagens(), QStringList{u8("O campo 'Parecer' é obrigatório!")});
        EXPECT_EQ(valor("SELECT SitCredenciamento FROM HISTORICOSOLCREDENCIAMENTO WHERE "
                        "CodSolCredenciamento = 82")
                      .toInt(),
                  5);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM DILIGENCIACREDENCIAMENTO WHERE "
                        "CodSolCredenciamento = 82")
                      .toInt(),
                  0);
        // The refused save left the window in edit, and the next round begins with Alterar, which
        // needs the request to be merely shown.
        aciona("ActionCancelar");
    }
}

TEST_F(ParecerDocenteTest, TheFormalOpinionIsPrintedWhenAsked)
{
    // The answered turn puts 86 in the list of answers, so the search after the save of 85 can
    // find it.
    turno(86, 2, 200); // answered: listed after 85 is decided
    // Without a radio named, the window's default applies: a refusal previews the formal opinion
    // (85) unless printing is declined (82), and a diligence previews none (81).
    const struct
    {
        int pedido;
        const char* acao;
        const char* veredito;
        const char* imprimir; // radio clicked; none: the default
        bool previa;
        int seguinte; // chosen in the search after the save: the window stays
    } casos[] = {{85, kResposta, "BtnIndeferido", nullptr, true, 86},
                 {82, kParecer, "BtnIndeferido", "RadioImprimirNaoIndeferido", false, 87},
                 {81, kParecer, "BtnDiligencia", nullptr, false, 87}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pedido);
        abreParecer(c.pedido, c.acao);
        ASSERT_NE(janela, nullptr);
        aciona("ActionAlterar");
        clica(c.veredito);
        // A diligence takes a text, while a refusal takes a number and a date, so the fields
        // filled depend on the verdict.
        if (QString::fromUtf8(c.veredito) == u8("BtnDiligencia"))
            QTest::keyClicks(filho<QPlainTextEdit>(janela, "MemoParecer"), u8("Falta a ata."));
        else
            numeroEData("Indeferido", "00009/2012", "10102012");
        if (c.imprimir)
            marca(c.imprimir);
        // The next request is chosen in the search so that the window stays open. It has to be in
        // the list of the current mode: 86 among the answers, 87 among the opinions.
        salva("BitBtnSim", c.seguinte);
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(preview() != nullptr, c.previa);
        // A preview left open would be found again in the next round, where none is expected, so
        // it is closed here.
        if (frame::TFormPreview* p = preview()) {
            p->parentWidget()->close();
            settle();
        }
    }
}

// A user of some units picks the committee's act in the instrument dialog
// while the Chamber edits: the minutes found are those of the request's
// unit; the one chosen is stored with the opinion.
TEST_F(ParecerDocenteTest, TheCommitteesActIsChosenAmongTheRequestsUnitsMinutes)
{
    // The minutes have to be stored before the dialog looks for them, and the count of 2 at the
    // end refers to these two.
    atasDasComissoes();
    principal->usuario.EscopoTotal = false;
    frame::criaTabelaDireitos(principalDb, {}, {});
    db::exec(principalDb, u8("DELETE FROM DIREITOSORGAOPG"));
    // The user is given both programs' units, 200 and 210, so the user's scope would admit the
    // minutes of either committee. That just one is found comes from the unit of the request.
    db::exec(principalDb, u8("INSERT INTO DIREITOSORGAOPG (CodOrgao, Escopo, Aplicacao) VALUES "
                             "(200, 'E', 'pg0088'), (210, 'E', 'pg0088')"));
    abreParecer(81);
    ASSERT_NE(janela, nullptr);
    EXPECT_TRUE(ato()->text().isEmpty());
    aciona("ActionAlterar");
    QStringList achadas;
    // The first script opens the search from inside the instrument dialog, so the second script
    // runs while this one is still at BBLocaliza. BBOk is clicked after the search has returned
    // with the act chosen.
    dialogos->addScript([](QDialog& d) {
        d.findChild<QAbstractButton*>(u8("BBLocaliza"))->click();
        d.findChild<QAbstractButton*>(u8("BBOk"))->click();
    });
    // The list is walked before the choice is made, to record what the search found; achadas is
    // filled by reference and compared once the dialogs are closed.
    dialogos->addScript([&achadas](QDialog& d) {
        d.findChild<QLineEdit*>(u8("EditAcha"))->setText(u8("Ata"));
        QTest::mouseClick(d.findChild<QPushButton*>(u8("btLocaliza")), Qt::LeftButton);
        db::DataSet& linhas = *d.findChild<ui::DBGrid*>(u8("Grid"))->dataSource()->dataSet();
        for (linhas.first(); !linhas.eof(); linhas.next())
            achadas << linhas.field(u8("DiplomaLegal")).asString();
        escolheNaPesquisa(d, u8("DiplomaLegal"), u8("PG00000031"));
    });
    usaOAto();
    EXPECT_EQ(achadas, QStringList{u8("PG00000031")});
    EXPECT_EQ(ato()->text(), u8("Ata 4/2012"));
    aprova();
    salva();
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(valor("SELECT AtoLegalComissaoPG FROM HISTORICOSOLCREDENCIAMENTO WHERE "
                    "CodSolCredenciamento = 81")
                  .toString(),
              u8("PG00000031"));
    // Choosing an act that exists adds none: there are still two minutes, and the approval's own
    // instrument is of another type.
    EXPECT_EQ(atas(), 2);
}

// Who sees every unit registers the act as the Chamber's; a save that fails
// keeps none of it, and the next one writes it once, named by the opinion.
TEST_F(ParecerDocenteTest, ANewCommitteesActIsTheChambersAndIsWrittenOnceWithTheOpinion)
{
    atasDasComissoes();
    abreParecer(81);
    ASSERT_NE(janela, nullptr);
    aciona("ActionAlterar");
    // The cast is not checked at run time. It holds because the next dialog to open is the
    // instrument dialog, so no other dialog may come between this script and the click on the
    // act's button.
    dialogos->addScript([](QDialog& d) {
        db::DataSet& m = static_cast<diplomalegal::TFCompDiplomaLegal&>(d).MDDipLegal;
        d.findChild<QAbstractButton*>(u8("BBNovo"))->click();
        // A new act starts with the Chamber, 1340, as its issuer and with a prepared beginning for
        // its name. The values set below replace the name and leave the issuer as proposed.
        EXPECT_EQ(m.field(u8("OrgaoEmissor")).asInteger(), 1340);
        EXPECT_EQ(m.field(u8("IdentificacaoDocumento")).asString(), u8("Parecer Nº "));
        m.field(u8("IdentificacaoDocumento")).setValue(u8("Ata 12/2012"));
        m.field(u8("DataEmissao")).setValue(QDate(2012, 9, 28));
        m.field(u8("AssuntoDiplomaLegal")).setValue(u8("Credenciamento de Beatriz Lima"));
        d.findChild<QAbstractButton*>(u8("BBOk"))->click();
    });
    // Closing the dialog with BBOk leaves the act waiting in the window: the field shows its name
    // while the table still holds the two earlier minutes.
    usaOAto();
    EXPECT_EQ(ato()->text(), u8("Ata 12/2012"));
    EXPECT_EQ(atas(), 2) << "written with the opinion, not before";
    aprova();
    // The update of the request's row fails, and the new act must disappear with the rest of the
    // save although the window still holds it.
    salvaQueFalha("SOLICITACAOCREDENCIAMENTO", "UPDATE");
    // The failure's message took the focus away, and the next save needs the request's window to
    // be active again.
    devolveOFoco();
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
    EXPECT_EQ(atas(), 2);
    EXPECT_EQ(ato()->text(), u8("Ata 12/2012")) << "kept for the next save";
    salva();
    EXPECT_EQ(novasMensagens(), QStringList());
    // The act is reached through AtoLegalComissaoPG, the committee's link, and not through the one
    // for the Chamber's opinion; type 16 confirms that it was stored as minutes.
    const db::RowSet r = db::select(
        db, u8("SELECT D.IdentificacaoDocumento, D.OrgaoEmissor FROM HISTORICOSOLCREDENCIAMENTO H "
               "JOIN ADMINI.DIPLOMALEGAL D ON D.DiplomaLegal = H.AtoLegalComissaoPG WHERE "
               "H.CodSolCredenciamento = 81 AND D.TipoDiplomaLegal = 16"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.value(0, 0).toString(), u8("Ata 12/2012"));
    EXPECT_EQ(r.value(0, 1).toInt(), 1340);
    // Two minutes were there and one was added, although the save ran twice.
    EXPECT_EQ(atas(), 3);
}

TEST_F(ParecerDocenteTest, SideButtonsOpenTheTeachersCardAndTheFixedCvPage)
{
    // Request 87 comes from an external examiner and is opened before an address is set, so both
    // side buttons are off.
    abreParecer(87);
    EXPECT_FALSE(botao("BtnVinculosQorva")->isEnabled()) << "an external examiner has no card";
    EXPECT_FALSE(botao("BtnCurriculoLattes")->isEnabled()) << "no address set";
    // The address is set before the next request is opened, and the button for the page is then
    // used on that request.
    credenciamento::DefineUrlCurriculo(QUrl(u8("https://cv.example.org/buscatextual")));
    abreParecer(81);
    ASSERT_TRUE(botao("BtnVinculosQorva")->isEnabled());
    clica("BtnCurriculoLattes");
    // The page opened is the address exactly as set, with nothing of the teacher added to it.
    EXPECT_EQ(abridor->opened(), QList<QUrl>{QUrl(u8("https://cv.example.org/buscatextual"))});
    clica("BtnVinculosQorva");
    auto* cartao = qobject_cast<pessoas::TFormVinculoQorva*>(ativa());
    ASSERT_NE(cartao, nullptr);
    // The card belongs to the person of request 81, code 501.
    EXPECT_EQ(cartao->CodPessoaVinculo, 501);

    // An address without https is not merely ignored: the earlier valid one is dropped too, and
    // the result is empty.
    credenciamento::DefineUrlCurriculo(QUrl(u8("http://cv.example.org/buscatextual")));
    EXPECT_TRUE(credenciamento::UrlCurriculo().isEmpty()) << "https only";
}

} // namespace

// The bonds offered by the request's date; an external examiner's request
// the non-teaching bond only.
TEST_F(ParecerDocenteTest, TheBondPickerOffersTheRequestsBonds)
{
    // Request 81 is offered three bonds and request 87, from an external examiner, just bond 6.
    // Bond 6 is in both lists, so the same choice serves both rounds.
    const struct
    {
        int pedido;
        QStringList vinculos;
    } casos[] = {{81, {u8("1"), u8("4"), u8("6")}}, {87, {u8("6")}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pedido);
        abreParecer(c.pedido);
        ASSERT_NE(janela, nullptr);
        aciona("ActionAlterar");
        clica("BtnAprovado");
        QStringList oferecidos;
        // The script first notes the codes in the order listed and then picks one, because the
        // dialog closes with the choice.
        dialogos->addScript([&oferecidos](QDialog& d) {
            db::DataSet& linhas = *d.findChild<ui::DBGrid*>(u8("Grid"))->dataSource()->dataSet();
            for (linhas.first(); !linhas.eof(); linhas.next())
                oferecidos << linhas.field(u8("CodTipoVinculoCredenciado")).asString();
            escolheNaPesquisa(d, u8("CodTipoVinculoCredenciado"), 6);
        });
        QTest::mouseClick(filho<QToolButton>(janela, "BotaoVinculoAprovado"), Qt::LeftButton);
        settle();
        EXPECT_EQ(oferecidos, c.vinculos);
        EXPECT_EQ(edit("EditVinculoAprovado")->text(), u8("Não-Docente"));
        // The bond is a single value of the request shown in both panels, so a choice made in the
        // approval panel also appears in the diligence panel.
        EXPECT_EQ(edit("EditVinculoDiligencia")->text(), u8("Não-Docente"));
        // The bond chosen is dropped, so the window can turn to the next request without an open
        // edit.
        aciona("ActionCancelar");
    }
}

// The lists beside the request open from its buttons, each click a window
// of its own; the long text opens read only in the long-text window.
TEST_F(ParecerDocenteTest, SideListsOpenFromTheirButtons)
{
    // This statement gives the reviewers' list a row for request 85.
    manifesto(85, 601, quando(2012, 6, 9), "S");
    // An earlier credentialing of the same person, 601, from 01/02/2008 to 31/01/2012, gives the
    // list of credentialings a row.
    credtest::pedido(db, {.codigo = 60, .pessoa = 601, .grupo = 2});
    credtest::historico(db, {.pedido = 60,
                             .data = quando(2008, 1, 10),
                             .situacao = 2,
                             .inicio = quando(2008, 2, 1),
                             .fim = quando(2012, 1, 31)});
    exec(u8("UPDATE HISTORICOSOLCREDENCIAMENTO SET PropostaAtuacao = 'Orientar no mestrado.' "
            "WHERE CodSolCredenciamento = 85"));
    abreParecer(85, kResposta);
    ASSERT_NE(janela, nullptr);
    // The first name is the button clicked and the second the object name of the window it must
    // open.
    const struct
    {
        const char* botao;
        const char* janela;
    } casos[] = {{"BtnHistoricoDiligencia", "FormHistoricoDiligencia"},
                 {"BtnManifestoParecerista", "FormPareceristas"},
                 {"BtnCredenciamentos", "FormCredenciamentos"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.botao);
        ASSERT_TRUE(botao(c.botao)->isEnabled());
        // Clicked twice on purpose of the count below: the second click has to open another window
        // and not bring the first one forward.
        clica(c.botao);
        clica(c.botao);
        QWidget* aberta = ativa();
        ASSERT_NE(aberta, nullptr);
        EXPECT_EQ(aberta->objectName(), u8(c.janela));
        // A true comparison adds one. The test on widget comes first, so a sub-window without
        // content is skipped and not dereferenced.
        int abertas = 0;
        for (QMdiSubWindow* sub : principal->mdiArea()->subWindowList())
            abertas += sub->widget() && sub->widget()->objectName() == u8(c.janela);
        EXPECT_EQ(abertas, 2);
        auto* grade = aberta->findChildren<ui::DBGrid*>().value(0);
        ASSERT_NE(grade, nullptr);
        EXPECT_GE(grade->model()->rowCount(), 1);
        // The list just opened is the active window, so the request's window is brought back
        // before its next button is used.
        principal->mdiArea()->setActiveSubWindow(
            qobject_cast<QMdiSubWindow*>(janela->parentWidget()));
        settle();
    }
    auto* memo = filho<QPlainTextEdit>(janela, "DBMemoOutrasInformacoes");
    // The memo is a scroll area and receives mouse events on its viewport, so the double click is
    // sent there.
    QTest::mouseDClick(memo->viewport(), Qt::LeftButton);
    settle();
    auto* texto = principal->findChild<frame::TFAtividadeEnsinoSumula*>();
    ASSERT_NE(texto, nullptr);
    EXPECT_TRUE(texto->windowTitle().endsWith(u8("Outras Informações")));
    EXPECT_EQ(texto->Modo(), frame::TFAtividadeEnsinoSumula::SoLeitura);
}

namespace {

// Request 90 asks to end Beatriz's credentialing 91 (to 31/12/2016) on
// 15/04/2015; 92 asks to end 93.
class ParecerDescredenciamentoTest : public ParecerDocenteTest
{
protected:
    void SetUp() override
    {
        ParecerDocenteTest::SetUp();
        principal->acao(u8("ActionParecerDescredenciamento"))->setEnabled(true);
        for (const auto& [origem, pedido] : {std::pair{91, 90}, std::pair{93, 92}}) {
            // The credentialing to be ended is stored before the request that names it, 91 before
            // 90 and 93 before 92. Its period runs from 01/01/2013 to 31/12/2016.
            credtest::pedido(db, {.codigo = origem, .pessoa = 501, .grupo = 2});
            credtest::historico(db, {.pedido = origem,
                                     .data = quando(2012, 1, 10),
                                     .situacao = 2,
                                     .inicio = quando(2013, 1, 1),
                                     .fim = quando(2016, 12, 31)});
            credtest::pedido(db, {.codigo = pedido, .pessoa = 501, .grupo = 2, .origem = origem});
            // The request is stored in state 11, with a time of day in its date. Its end,
            // 15/04/2015, is the day on which the origin is to stop.
            credtest::historico(db, {.pedido = pedido,
                                     .data = QDateTime(QDate(2012, 10, 2), QTime(9, 41, 7)),
                                     .situacao = 11,
                                     .inicio = quando(2013, 1, 1),
                                     .fim = quando(2015, 4, 15)});
        }
    }
};

TEST_F(ParecerDescredenciamentoTest, ApprovingEndsTheOriginOnTheDateAskedRefusingRegistersNothing)
{
    testsupport::LoopbackSmtpSink sink;
    avisos(sink);
    auto* w = abre<credenciamento::TFormParecerSolicitacaoDescredenciamento>(
        "ActionParecerDescredenciamento", 90);
    ASSERT_NE(w, nullptr);
    // The helpers of the base fixture work on janela, so this window, which converts to that
    // pointer type, can be driven by them too.
    janela = w;
    EXPECT_EQ(w->windowTitle(), u8("Parecer sobre Solicitação de Descredenciamento de Docente"));
    EXPECT_EQ(edit("DBEditOrigem")->text(), u8("91"));
    aciona("ActionAlterar");
    // The approval comes last, so the loop leaves it chosen for the save that follows. From state
    // 11 the verdicts give 13, 14 and 12, and cancelling gives 9 as in the other window.
    for (const auto& [nome, esperado] :
         {std::pair{"BtnDiligencia", 13}, std::pair{"BtnIndeferido", 14},
          std::pair{"BtnCancelar", 9}, std::pair{"BtnAprovado", 12}}) {
        clica(nome);
        EXPECT_EQ(situacao(), esperado) << nome;
    }
    EXPECT_FALSE(filho<QWidget>(janela, "FrameEscopoAprovado")->isVisible());
    numeroEData("Aprovado", "00011/2012", "10102012");
    // Request 92 is picked in the search after the save, which keeps this window open for the
    // second half of the test.
    salva("BitBtnSim", 92);
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_NE(preview(), nullptr) << "the formal opinion";
    // No print choice was made, so the approval previewed its opinion. It is closed here, which
    // gives way to the request's window again.
    preview()->parentWidget()->close();
    settle();
    EXPECT_EQ(valor("SELECT SitCredenciamento FROM HISTORICOSOLCREDENCIAMENTO WHERE "
                    "CodSolCredenciamento = 90")
                  .toInt(),
              12);
    // The former end, 31/12/2016, is kept in DataFimAnterior, and the date asked for, 15/04/2015,
    // takes its place.
    const db::RowSet origem =
        db::select(db, u8("SELECT DataFimAnterior, DataFim FROM HISTORICOSOLCREDENCIAMENTO WHERE "
                          "CodSolCredenciamento = 91"));
    ASSERT_EQ(origem.size(), 1);
    EXPECT_EQ(origem.value(0, 0).toDate(), QDate(2016, 12, 31));
    EXPECT_EQ(origem.value(0, 1).toDate(), QDate(2015, 4, 15));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ADMINI.DIPLOMALEGAL WHERE TipoDiplomaLegal = 14 AND "
                    "OrgaoEmissor = 1340")
                  .toInt(),
              1);
    const auto mensagens = sink.mensagens();
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens.first().corpo.startsWith(
        u8("A Solicitação de Descredenciamento 90 de Beatriz Lima foi aprovada. ")));

    // The next request, refused with a number and date typed.
    ASSERT_EQ(janela->QueryHistorico.field(u8("CodSolCredenciamento")).asInteger(), 92);
    // The window already shows 92, so the edit starts without another search.
    aciona("ActionAlterar");
    clica("BtnIndeferido");
    numeroEData("Indeferido", "12/2012", "10102012");
    marca("RadioImprimirNaoIndeferido");
    salva();
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(valor("SELECT SitCredenciamento FROM HISTORICOSOLCREDENCIAMENTO WHERE "
                    "CodSolCredenciamento = 92")
                  .toInt(),
              14);
    // The one instrument is that of the approval; the refusal added none although a number and a
    // date were typed. The origin 93 also keeps its end, 31/12/2016.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ADMINI.DIPLOMALEGAL").toInt(), 1);
    EXPECT_EQ(valor("SELECT DataFim FROM HISTORICOSOLCREDENCIAMENTO WHERE "
                    "CodSolCredenciamento = 93")
                  .toDate(),
              QDate(2016, 12, 31));
}

// The approval refuses a number left blank and saves a short one as typed;
// the refusal, which registers no instrument, saves with the number left
// blank.
TEST_F(ParecerDescredenciamentoTest, ApprovalRefusesABlankNumberRefusalNeedsNone)
{
    janela = abre<credenciamento::TFormParecerSolicitacaoDescredenciamento>(
        "ActionParecerDescredenciamento", 90);
    ASSERT_NE(janela, nullptr);
    aciona("ActionAlterar");
    clica("BtnAprovado");
    // The date is filled in, so the blank number is the one thing that can stop this save.
    numeroEData("Aprovado", "", "10102012");
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("Campo 'Número do Parecer' deve ser preenchido! Verifique.")});
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ADMINI.DIPLOMALEGAL").toInt(), 0);
    numeroEData("Aprovado", "11/2012", "10102012");
    marca("RadioImprimirNaoAprovado");
    // The search after the save takes the window on to 92, where the refusal is tried.
    salva("BitBtnSim", 92);
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(valor("SELECT D.IdentificacaoDocumento FROM HISTORICOSOLCREDENCIAMENTO H JOIN "
                    "ADMINI.DIPLOMALEGAL D ON D.DiplomaLegal = H.DiplomaLegalCamaraPG WHERE "
                    "H.CodSolCredenciamento = 90")
                  .toString(),
              u8("11/2012"));

    ASSERT_EQ(janela->QueryHistorico.field(u8("CodSolCredenciamento")).asInteger(), 92);
    aciona("ActionAlterar");
    clica("BtnIndeferido");
    // Number and date are both emptied; the same blank number that stopped the approval does not
    // stop the refusal.
    numeroEData("Indeferido", "", "");
    marca("RadioImprimirNaoIndeferido");
    salva();
    EXPECT_EQ(novasMensagens(), QStringList());
    const db::RowSet h = db::select(db, u8("SELECT SitCredenciamento, DiplomaLegalCamaraPG FROM "
                                           "HISTORICOSOLCREDENCIAMENTO WHERE "
                                           "CodSolCredenciamento = 92"));
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h.value(0, 0).toInt(), 14);
    // The link to an instrument stays null, and the count below stays at the one the approval
    // registered.
    EXPECT_TRUE(h.value(0, 1).isNull());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ADMINI.DIPLOMALEGAL").toInt(), 1);
}

} // namespace

namespace {

// The placeholder takes the request's code. The text is compared whole with the message shown, so
// a change of wording in the window has to be made here as well.
const char* const kAlteradaPorOutro =
    "A solicitação de credenciamento %1 foi alterada por outro usuário depois que esta janela a "
    "leu. Nada foi gravado; localize a solicitação novamente para ver como está agora.";

// Another desk decides the request between this desk's reading and its
// save: this desk's verdict is refused whole and stays typed, the other
// desk's decision stays as it wrote it.
TEST_F(ParecerDocenteTest, AVerdictOnARequestAnotherDeskDecidedMeanwhileIsRefused)
{
    testsupport::LoopbackSmtpSink sink;
    avisos(sink);
    // A null outra means that the other desk changes no state and just adds a turn. A turnos above
    // zero is both the number of the turn inserted and the count expected afterwards: 82 goes from
    // none to 1, and 85 from 2 to 3.
    const struct
    {
        int pedido;
        const char* acao;
        const char* outra; // the other desk's decision
        const char* veredito;
        int situacaoOutra;
        int turnos; // after the other desk's decision
    } casos[] = {
        // An approval is not replaced by a second approval.
        {81, kParecer,
         "UPDATE HISTORICOSOLCREDENCIAMENTO SET SitCredenciamento = 2, DataFim = :Fim, "
         "DiplomaLegalCamaraPG = 'OUTRAMESA1' WHERE CodSolCredenciamento = 81",
         "BtnAprovado", 2, 0},
        // A diligence given meanwhile is not overwritten by a refusal.
        {82, kParecer,
         "UPDATE HISTORICOSOLCREDENCIAMENTO SET SitCredenciamento = 7 WHERE "
         "CodSolCredenciamento = 82",
         "BtnIndeferido", 7, 1},
        // A cancelled request gets no diligence turn.
        {87, kParecer,
         "UPDATE HISTORICOSOLCREDENCIAMENTO SET SitCredenciamento = 9, TextoSitCredenciamento "
         "= 'Desistência' WHERE CodSolCredenciamento = 87",
         "BtnDiligencia", 9, 0},
        // An answered diligence the Chamber returned again (the state stays 7).
        {85, kResposta, nullptr, "BtnCancelar", 7, 3},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pedido);
        abreParecer(c.pedido, c.acao);
        ASSERT_NE(janela, nullptr);
        aciona("ActionAlterar");
        clica(c.veredito);
        // Held as a QString so that the comparisons below go by text; two char pointers would be
        // compared by address.
        const QString veredito = u8(c.veredito);
        if (veredito == u8("BtnDiligencia"))
            QTest::keyClicks(filho<QPlainTextEdit>(janela, "MemoParecer"), u8("Falta a ata."));
        else if (veredito == u8("BtnCancelar"))
            digita(edit("DBEditMotivo"), "Pedido em duplicidade");
        else
            numeroEData(veredito == u8("BtnAprovado") ? "Aprovado" : "Indeferido", "00009/2012",
                        "10102012");

        // The other desk works through an object of its own on the same database entry, so what it
        // writes does not pass through this window's dataset.
        ensinotest::OutraMesa outra(tdb->entry());
        // This runs after the verdict is typed and before the save, so the window has read the
        // request as it was before the change.
        outra.grava([&c](const QSqlDatabase& base) {
            if (c.outra)
                db::exec(base, u8(c.outra), {{u8("Fim"), quando(2014, 7, 31)}});
            if (c.turnos)
                db::exec(base,
                         u8("INSERT INTO DILIGENCIACREDENCIAMENTO (CodSolCredenciamento, "
                            "NrSeqDiligenciaCredenciamento, CodOrgaoDiligencia, Parecer) VALUES "
                            "(:S, :N, 1340, 'Da outra mesa.')"),
                         {{u8("S"), c.pedido}, {u8("N"), c.turnos}});
        });
        // A single script is queued, since a refused save is not followed by the search.
        dialogos->addScript(
            [](QDialog& d) { d.findChild<QPushButton*>(u8("BitBtnSim"))->click(); });
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList{u8(kAlteradaPorOutro).arg(c.pedido)});
        // No script is left over, so the question was asked and the refusal came after the answer.
        EXPECT_EQ(dialogos->pendingScripts(), 0);

        // This desk's verdict stays in the window, to be saved on a fresh reading.
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
        EXPECT_TRUE(botao(c.veredito)->isChecked());
        if (veredito == u8("BtnDiligencia")) {
            EXPECT_EQ(filho<QPlainTextEdit>(janela, "MemoParecer")->toPlainText(),
                      u8("Falta a ata."));
        }
        // The other desk's decision is as it wrote it; nothing of this desk's.
        const db::Params p{{u8("S"), c.pedido}};
        // The state must be the other desk's. For 85 it is 7 both before and after, and there the
        // extra turn is what gives the change away.
        EXPECT_EQ(valor("SELECT SitCredenciamento FROM HISTORICOSOLCREDENCIAMENTO WHERE "
                        "CodSolCredenciamento = :S",
                        p)
                      .toInt(),
                  c.situacaoOutra);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM DILIGENCIACREDENCIAMENTO WHERE "
                        "CodSolCredenciamento = :S",
                        p)
                      .toInt(),
                  c.turnos)
            << "no turn of this desk";
        EXPECT_EQ(valor("SELECT COUNT(*) FROM ADMINI.DIPLOMALEGAL").toInt(), 0);
        EXPECT_TRUE(valor("SELECT DataUltimaAtu FROM SOLICITACAOCREDENCIAMENTO WHERE "
                          "CodSolCredenciamento = :S",
                          p)
                        .isNull())
            << "the request row is not written";
        // The refused verdict is still being edited and has to be dropped before the window can
        // turn to the next request.
        aciona("ActionCancelar");
    }
    // The approval of 81 by the other desk carried an end and an instrument key of its own; both
    // must outlast the refused approval of this desk.
    EXPECT_EQ(valor("SELECT DataFim FROM HISTORICOSOLCREDENCIAMENTO WHERE "
                    "CodSolCredenciamento = 81")
                  .toDate(),
              QDate(2014, 7, 31));
    EXPECT_EQ(valor("SELECT DiplomaLegalCamaraPG FROM HISTORICOSOLCREDENCIAMENTO WHERE "
                    "CodSolCredenciamento = 81")
                  .toString(),
              u8("OUTRAMESA1"));
    EXPECT_EQ(sink.mensagens().size(), 0) << "no notice of a refused verdict";
}

// A verdict writes what it decides and leaves the rest of the request as
// stored, also what the window could not show: an end the reader does not
// decode (another program's text on SQLite, infinity on PostgreSQL) and, on
// SQLite, Latin-1 bytes in the proposal and text in the course's number. A
// change another desk made since the read is refused.
TEST_F(ParecerDocenteTest, AVerdictLeavesWhatItDidNotDecideAsStored)
{
    // The two engines can hold different odd values, so the values stored, the query that reads
    // them and the text expected are chosen by engine.
    const bool sqlite = testsupport::testEngine() == db::Engine::Sqlite;
    if (sqlite) {
        // The hexadecimal literal cast to text puts these bytes in the column unchanged, so the
        // later comparison can show whether a save rewrote them.
        exec(u8("UPDATE HISTORICOSOLCREDENCIAMENTO SET DataFim = '31/07/2016', PropostaAtuacao "
                "= CAST(X'52656E6F7661E7E36F' AS TEXT) WHERE CodSolCredenciamento IN (81, 82)"));
        exec(u8("UPDATE SOLICITACAOCREDENCIAMENTO SET CodCurso = 'sem curso' WHERE "
                "CodSolCredenciamento IN (81, 82)"));
    } else {
        exec(u8("UPDATE HISTORICOSOLCREDENCIAMENTO SET DataFim = 'infinity' WHERE "
                "CodSolCredenciamento IN (81, 82)"));
    }
    // On SQLite the type name and the hexadecimal form are read besides the value, so a date
    // rewritten in another form or a text converted on the way would show. On PostgreSQL the date
    // is compared as text, where infinity stays visible.
    const char* colunas =
        sqlite ? "SELECT H.SitCredenciamento || ' ' || typeof(H.DataFim) || ' ' || H.DataFim || "
                 "' ' || hex(CAST(H.PropostaAtuacao AS BLOB)) || ' ' || typeof(S.CodCurso) || "
                 "' ' || S.CodCurso FROM HISTORICOSOLCREDENCIAMENTO H JOIN "
                 "SOLICITACAOCREDENCIAMENTO S ON S.CodSolCredenciamento = "
                 "H.CodSolCredenciamento WHERE H.CodSolCredenciamento = :S"
               : "SELECT CAST(SitCredenciamento AS VARCHAR(4)) || ' ' || CAST(DataFim AS "
                 "VARCHAR(20)) FROM HISTORICOSOLCREDENCIAMENTO WHERE CodSolCredenciamento = :S";
    const auto guardado = [&](int pedido) {
        return valor(colunas, {{u8("S"), pedido}}).toString();
    };
    // What must follow the state in the reading, before and after the verdict. For 81 the whole
    // reading goes from 1 plus this text to 4 plus the same text.
    const QString resto =
        sqlite ? u8(" text 31/07/2016 52656E6F7661E7E36F text sem curso") : u8(" infinity");
    EXPECT_EQ(guardado(81), u8("1") + resto);

    abreParecer(81);
    ASSERT_NE(janela, nullptr);
    aciona("ActionAlterar");
    clica("BtnIndeferido");
    numeroEData("Indeferido", "00011/2012", "10102012");
    marca("RadioImprimirNaoIndeferido");
    salva();
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(guardado(81), u8("4") + resto);
    // The last user is now 7, so the row was in fact written, and the unchanged columns are not
    // the result of a save that did nothing.
    EXPECT_EQ(valor("SELECT UsuarioUltimaAtu FROM HISTORICOSOLCREDENCIAMENTO WHERE "
                    "CodSolCredenciamento = 81")
                  .toInt(),
              7);

    abreParecer(82);
    ASSERT_NE(janela, nullptr);
    aciona("ActionAlterar");
    clica("BtnIndeferido");
    numeroEData("Indeferido", "00012/2012", "10102012");
    // Another desk changes a column that the verdict does not decide, after this desk has read 82.
    // The save is refused all the same, so the comparison with the reading covers the request's
    // own row as well.
    exec(u8("UPDATE SOLICITACAOCREDENCIAMENTO SET CodCurso = 100 WHERE CodSolCredenciamento = "
            "82"));
    dialogos->addScript([](QDialog& d) { d.findChild<QPushButton*>(u8("BitBtnSim"))->click(); });
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{u8(kAlteradaPorOutro).arg(82)});
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
    EXPECT_EQ(valor("SELECT SitCredenciamento FROM HISTORICOSOLCREDENCIAMENTO WHERE "
                    "CodSolCredenciamento = 82")
                  .toInt(),
              5);
    // The other desk's 100 stays, and the history row of 82 keeps state 5.
    EXPECT_EQ(valor("SELECT CodCurso FROM SOLICITACAOCREDENCIAMENTO WHERE "
                    "CodSolCredenciamento = 82")
                  .toInt(),
              100);
    aciona("ActionCancelar");
}

// The other desk saves its verdict while this desk's save begins: this desk
// waits for it, then finds the request decided and writes nothing.
TEST_F(ParecerDocenteTest, AVerdictSavedWhileAnotherDesksSaveRunsWaitsAndIsRefused)
{
    abreParecer(81);
    ASSERT_NE(janela, nullptr);
    aciona("ActionAlterar");
    clica("BtnAprovado");
    numeroEData("Aprovado", "00009/2012", "10102012");
    ensinotest::OutraMesa outra(tdb->entry());
    // The other desk's work is begun and held open while this test goes on to its own save, so the
    // two saves meet. The lambda captures nothing and does not depend on the locals of the test.
    outra.segura(
        [](const QSqlDatabase& base) {
            // The other desk's window checks the request first, as this one does.
            credenciamento::VersaoSolicitacao::Le(base, 81).Exige(base);
            db::exec(base, u8("UPDATE HISTORICOSOLCREDENCIAMENTO SET SitCredenciamento = 4 WHERE "
                              "CodSolCredenciamento = 81"));
        },
        300);
    dialogos->addScript([](QDialog& d) { d.findChild<QPushButton*>(u8("BitBtnSim"))->click(); });
    aciona("ActionSalvar");
    // The other desk has to be finished before the tables are read; otherwise its decision might
    // not be there yet.
    outra.espera();
    // The wait ends in the ordinary refusal for a changed request, and that is the sole message.
    EXPECT_EQ(novasMensagens(), QStringList{u8(kAlteradaPorOutro).arg(81)});
    // State 4 is the other desk's refusal; this desk's approval would have stored 2.
    EXPECT_EQ(valor("SELECT SitCredenciamento FROM HISTORICOSOLCREDENCIAMENTO WHERE "
                    "CodSolCredenciamento = 81")
                  .toInt(),
              4);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ADMINI.DIPLOMALEGAL").toInt(), 0);
}

// The request's printout from the main window's toolbar, as a person asks
// for it: both print commands are on with the window, the toolbar's button
// previews the request with its reviewers. Once another desk has decided
// the request, nothing is printed, and the message says so.
TEST_F(ParecerDocenteTest, TheToolbarPrintsTheRequestAsRead)
{
    // The statement is closed and holds the text "Favorável.", which the printout is expected to
    // show later.
    manifesto(81, 601, quando(2012, 9, 10), "S");
    abreParecer(81);
    ASSERT_NE(janela, nullptr);
    EXPECT_TRUE(habilitada("ActionImprime"));
    EXPECT_TRUE(habilitada("ActionVisualizaImpressao"));
    auto* botaoImprime = principal->findChild<QToolButton*>(u8("bbImprime"));
    ASSERT_NE(botaoImprime, nullptr);
    ASSERT_TRUE(botaoImprime->isEnabled());
    QTest::mouseClick(botaoImprime, Qt::LeftButton);
    settle();
    EXPECT_EQ(novasMensagens(), QStringList());
    ASSERT_NE(preview(), nullptr);
    // The report may still be in the making when the preview appears, so the text is read after
    // this wait.
    preview()->aguardaRelatorio();
    const QString texto = report::documentText(preview()->documento());
    EXPECT_TRUE(texto.contains(u8("Beatriz Lima"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(u8("Favorável."))) << texto.toStdString();
    preview()->parentWidget()->close();
    settle();
    // With the preview closed, the request's window is made active again so that the print action
    // below addresses it.
    principal->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(janela->parentWidget()));
    settle();

    ensinotest::OutraMesa outra(tdb->entry());
    // The decision is written while the window still shows the request as it was, so the printout
    // would no longer match what is stored.
    outra.grava([](const QSqlDatabase& base) {
        db::exec(base, u8("UPDATE HISTORICOSOLCREDENCIAMENTO SET SitCredenciamento = 4 WHERE "
                          "CodSolCredenciamento = 81"));
    });
    aciona("ActionImprime");
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("A solicitação de credenciamento 81 foi alterada por outro usuário "
                             "depois que esta janela a leu. Nada foi impresso; localize a "
                             "solicitação novamente para ver como está agora.")});
    // The earlier preview was closed above, so a null here means that the refused print made no
    // new one.
    EXPECT_EQ(preview(), nullptr);
}

// The search after a save, cancelled while the request's printout is still
// open, leaves the window open without a request: its print says there is
// nothing to print and makes no report.
TEST_F(ParecerDocenteTest, ThePrintWithoutARequestSaysThereIsNothingToPrint)
{
    abreParecer(81);
    ASSERT_NE(janela, nullptr);
    auto* botaoImprime = principal->findChild<QToolButton*>(u8("bbImprime"));
    ASSERT_NE(botaoImprime, nullptr);
    QTest::mouseClick(botaoImprime, Qt::LeftButton);
    settle();
    ASSERT_NE(preview(), nullptr);
    // The preview is left open on purpose of this case; the focus alone moves back to the request.
    principal->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(janela->parentWidget()));
    settle();
    aciona("ActionAlterar");
    clica("BtnIndeferido");
    numeroEData("Indeferido", "15/2011", "20082012");
    marca("RadioImprimirNaoIndeferido");
    // The search after the save is cancelled, which would close the window, but the open printout
    // stops that.
    salva();
    settle();
    // The save itself went through; the message is about the window that could not be closed.
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("Feche o relatório antes de fechar a janela de parâmetros!")});
    ASSERT_EQ(principal->findChildren<TFormParecerSolicitacaoDocente*>().size(), 1);
    ASSERT_TRUE(botaoImprime->isEnabled());
    // The button stays enabled without a request, so the print has to check for itself whether
    // there is something to print.
    QTest::mouseClick(botaoImprime, Qt::LeftButton);
    settle();
    EXPECT_EQ(novasMensagens(), QStringList{u8("Não há dados para impressão.")});
    // The one preview is the one opened at the beginning of the test.
    EXPECT_EQ(principal->findChildren<frame::TFormPreview*>().size(), 1);
}

// A history row that holds a time of day: the Chamber's diligence takes
// the request's period, its other information, its committee act and its
// documents into the turn.
TEST_F(ParecerDocenteTest, ADiligenceOnARowWithATimeOfDayKeepsTheRequestInTheTurn)
{
    // The same value, 14:35:12 included, goes into the history row and the attachment, which
    // belong together by that date.
    const QDateTime hora(QDate(2012, 9, 20), QTime(14, 35, 12));
    // The act is stored before the history row that names it, and it is of type 16, like the
    // committees' minutes in the other tests.
    credtest::diploma(db, "PG00000009", "05/2012", QDate(2012, 9, 1), 16);
    credtest::pedido(db, {.codigo = 89, .pessoa = 505, .grupo = 2});
    credtest::historico(db, {.pedido = 89,
                             .data = hora,
                             .situacao = 1,
                             .inicio = quando(2012, 10, 1),
                             .fim = quando(2016, 9, 30),
                             .atoComissao = u8("PG00000009")});
    exec(u8("UPDATE HISTORICOSOLCREDENCIAMENTO SET PropostaAtuacao = 'Orientar no doutorado.' "
            "WHERE CodSolCredenciamento = 89"));
    credtest::exec(db,
                   "INSERT INTO ANEXOSOLCREDENCIAMENTO (CodSolCredenciamento, DataSolicitacao, "
                   "NrSeq, DenominacaoAnexo, NomeArquivoOriginal, NomeArquivoDocumento) VALUES "
                   "(89, :D, 1, 'Ata', 'ata.pdf', 'Anexo-89-20092012-1-0.pdf')",
                   {{u8("D"), hora}});
    abreParecer(89);
    ASSERT_NE(janela, nullptr);
    aciona("ActionAlterar");
    clica("BtnDiligencia");
    QTest::keyClicks(filho<QPlainTextEdit>(janela, "MemoParecer"), u8("Falta o plano."));
    salva();
    EXPECT_EQ(novasMensagens(), QStringList());
    // Period, other information and committee act are read from the turn and not from the request,
    // so they were copied there. A lookup of the history row by the day alone would miss a row
    // stored at 14:35:12.
    const db::RowSet t =
        db::select(db, u8("SELECT DataInicioCredenciamento, DataFimCredenciamento, "
                          "PropostaAtuacao, AtoLegalComissaoPG FROM DILIGENCIACREDENCIAMENTO "
                          "WHERE CodSolCredenciamento = 89"));
    ASSERT_EQ(t.size(), 1);
    EXPECT_EQ(t.value(0, 0).toDate(), QDate(2012, 10, 1));
    EXPECT_EQ(t.value(0, 1).toDate(), QDate(2016, 9, 30));
    EXPECT_EQ(t.value(0, 2).toString(), u8("Orientar no doutorado."));
    EXPECT_EQ(t.value(0, 3).toString(), u8("PG00000009"));
    EXPECT_EQ(valor("SELECT NomeArquivoOriginal FROM DILIGENCIAANEXOSOLCREDENCIAMEN WHERE "
                    "CodSolCredenciamento = 89")
                  .toString(),
              u8("ata.pdf"));
}

// Another program stored the request's date as another text of the same
// instant: the opinion window lists its attachments and writes the verdict.
TEST_F(ParecerDocenteTest, ARequestDateStoredInAnotherTextIsListedAndDecided)
{
    // On SQLite the date is written with a T and the time, a text of its own for midnight of
    // 01/04/2012; elsewhere the plain value is used and the case is the ordinary one.
    const QVariant outroTexto = testsupport::testEngine() == db::Engine::Sqlite
                                    ? QVariant(u8("2012-04-01T00:00:00"))
                                    : QVariant(quando(2012, 4, 1));
    credtest::exec(db,
                   "UPDATE HISTORICOSOLCREDENCIAMENTO SET DataSolicitacao = :D WHERE "
                   "CodSolCredenciamento = 82",
                   {{u8("D"), outroTexto}});
    // The attachment gets the same text as the history row, so the two agree with each other while
    // differing from the form used elsewhere in these tests.
    credtest::exec(db,
                   "INSERT INTO ANEXOSOLCREDENCIAMENTO (CodSolCredenciamento, DataSolicitacao, "
                   "NrSeq, DenominacaoAnexo, NomeArquivoOriginal, NomeArquivoDocumento) VALUES "
                   "(82, :D, 1, 'Ata', 'ata.pdf', 'Anexo-82-01042012-1-0.pdf')",
                   {{u8("D"), outroTexto}});
    abreParecer(82);
    ASSERT_NE(janela, nullptr);
    // One row in the attachments' grid shows that the document was found through the date as it is
    // stored.
    EXPECT_EQ(filho<ui::DBGrid>(janela, "DBGridAnexo")->model()->rowCount(), 1);
    aciona("ActionAlterar");
    aprova();
    salva();
    EXPECT_EQ(novasMensagens(), QStringList());
    // The approval from state 5 gives 6, so the row stored under the other text was found and
    // updated.
    EXPECT_EQ(valor("SELECT SitCredenciamento FROM HISTORICOSOLCREDENCIAMENTO WHERE "
                    "CodSolCredenciamento = 82")
                  .toInt(),
              6);
}

// Another desk removes the request's row between this desk's reading and its
// save (a trigger that drops the write stands for it): the verdict is refused
// whole, with the request's history, the origin's end, the acts and the
// reviewers' statements as they were.
TEST_F(ParecerDocenteTest, AVerdictWhoseRequestRowIsGoneWritesNothing)
{
    const bool pg = testsupport::testEngine() == db::Engine::Postgres;
    const QString recusa = u8("O registro foi alterado ou excluído por outro usuário; nenhuma "
                              "linha foi afetada pela alteração.");
    const struct
    {
        int pedido;
        const char* veredito;
    } casos[] = {
        {83, "BtnAprovado"}, // an alteration: its origin (79) would be ended too
        {82, "BtnIndeferido"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pedido);
        // An open statement, marked N, is added so that closing it would show; after the refused
        // save it must still read N.
        manifesto(c.pedido, 601, quando(2012, 9, 10), "N");
        // The origin 79 is read together with the two requests, so one comparison shows that
        // neither the verdict nor the end of the origin was kept. The sorting makes both readings
        // comparable line by line.
        const auto historicos = [this] {
            const db::RowSet h =
                db::select(db, u8("SELECT CodSolCredenciamento, SitCredenciamento, DataFim, "
                                  "DataFimAnterior FROM HISTORICOSOLCREDENCIAMENTO WHERE "
                                  "CodSolCredenciamento IN (79, 82, 83) ORDER BY 1, 2, 3"));
            QStringList linhas;
            for (int i = 0; i < h.size(); ++i)
                linhas << u8("%1 %2 %3 %4")
                              .arg(h.value(i, 0).toString(), h.value(i, 1).toString(),
                                   h.value(i, 2).toString(), h.value(i, 3).toString());
            return linhas;
        };
        const QStringList antes = historicos();
        abreParecer(c.pedido);
        ASSERT_NE(janela, nullptr);
        aciona("ActionAlterar");
        clica(c.veredito);
        numeroEData(QString::fromLatin1(c.veredito) == u8("BtnAprovado") ? "Aprovado"
                                                                         : "Indeferido",
                    "00007/2012", "20082012");
        if (QString::fromLatin1(c.veredito) == u8("BtnAprovado"))
            marca("RadioImprimirNaoAprovado");
        // Both triggers drop the update without an error: PostgreSQL skips a row when a BEFORE
        // trigger returns null, and SQLite does so on RAISE(IGNORE). The statement then reports no
        // affected row, just as if the request were gone.
        if (pg) {
            credtest::exec(db, "CREATE FUNCTION t_pula_pedido() RETURNS trigger LANGUAGE plpgsql "
                               "AS $$ BEGIN RETURN NULL; END $$");
            credtest::exec(db, "CREATE TRIGGER t_pula BEFORE UPDATE ON "
                               "SOLICITACAOCREDENCIAMENTO FOR EACH ROW EXECUTE FUNCTION "
                               "t_pula_pedido()");
        } else {
            credtest::exec(db, "CREATE TRIGGER t_pula BEFORE UPDATE ON SOLICITACAOCREDENCIAMENTO "
                               "BEGIN SELECT RAISE(IGNORE); END");
        }
        // The guard removes the trigger at the end of the round, also when an assertion leaves the
        // test early, so the next round can create it again. On PostgreSQL the trigger goes before
        // its function, which cannot be dropped while the trigger uses it.
        const auto tiraGatilho = qScopeGuard([this, pg] {
            credtest::exec(db, pg ? "DROP TRIGGER t_pula ON SOLICITACAOCREDENCIAMENTO"
                                  : "DROP TRIGGER t_pula");
            if (pg)
                credtest::exec(db, "DROP FUNCTION t_pula_pedido()");
        });
        dialogos->addScript(
            [](QDialog& d) { d.findChild<QPushButton*>(u8("BitBtnSim"))->click(); });
        aciona("ActionSalvar");
        // An update that affects no row is treated as a failure of the whole save and is told to
        // the user; the verdict stays chosen and the window in edit.
        EXPECT_EQ(novasMensagens(), QStringList{recusa});
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
        EXPECT_TRUE(botao(c.veredito)->isChecked());
        EXPECT_EQ(historicos(), antes);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM ADMINI.DIPLOMALEGAL").toInt(), 0);
        EXPECT_EQ(valor("SELECT IndicadorParecerFechado FROM MANIFESTOPARECERISTACREDENC WHERE "
                        "CodSolCredenciamento = :S",
                        {{u8("S"), c.pedido}})
                      .toString(),
                  u8("N"));
        EXPECT_TRUE(valor("SELECT DataUltimaAtu FROM SOLICITACAOCREDENCIAMENTO WHERE "
                          "CodSolCredenciamento = :S",
                          {{u8("S"), c.pedido}})
                        .isNull());
        // Drops the verdict kept after the refusal, so the window can be turned to the next
        // request.
        aciona("ActionCancelar");
    }
}

} // namespace
