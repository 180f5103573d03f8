// "Correção da Solicitação de Credenciamento" from the main window: a
// request awaiting the Chamber chosen, corrected, confirmed and printed, or
// cancelled.
#include "credenciamento/formcorrecaosolicitacao.h"
#include "credenciamento/frameanexocredenciamento.h"
#include "credenciamento/janelas.h"
#include "frame/formpreview.h"
#include "platform/db/clock.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "tests/credenciamento/relatoriosfixture.h"
#include "tests/ensino/outramesa.h"
#include "tests/support/digita.h"
#include "tests/support/fixedclock.h"
#include "tests/support/janelafixture.h"
#include "tests/ui/printers.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <functional>

namespace {

using credenciamento::TFormCorrecaoSolicitacao;
using credtest::quando;
using credtest::u8;

// On 10/03/2012 in the Music program, all filed on 01/03/2012: Beatriz's
// renewal 120 (an active servant), Carlos's 123 (retired on 31/12/2011),
// Fábio's 122 (a reviewer spoke within a diligence); not offered: Davi's
// 121 (a reviewer spoke outside any diligence) and Beatriz's approved 124.
class CorrecaoTest : public janelatest::JanelaTest
{
protected:
    void SetUp() override
    {
        JanelaTest::SetUp();
        credtest::cenario(db);
        servidor(9, 501, QVariant());
        servidor(10, 502, QDate(2011, 12, 31));
        credtest::diploma(db, "PG00000001", "03/2012", QDate(2012, 3, 1), 16);
        const auto pedido = [this](int codigo, qlonglong pessoa, int situacao) {
            credtest::pedido(db, {.codigo = codigo, .pessoa = pessoa, .grupo = 2});
            credtest::historico(db, {.pedido = codigo,
                                     .data = quando(2012, 3, 1),
                                     .situacao = situacao,
                                     .inicio = quando(2012, 7, 1),
                                     .fim = quando(2016, 6, 30),
                                     .atoComissao = u8("PG00000001")});
        };
        pedido(120, 501, 5);
        pedido(121, 503, 1);
        pedido(122, 505, 1);
        pedido(123, 502, 1);
        pedido(124, 501, 2);
        credtest::exec(db, "UPDATE HISTORICOSOLCREDENCIAMENTO SET PropostaAtuacao = 'Renovação'");
        credtest::exec(db, "INSERT INTO MANIFESTOPARECERISTACREDENC (CodSolCredenciamento, "
                           "CodPessoaParecerista, NrSeqDiligenciaCredenciamento) VALUES (121, "
                           "602, NULL), (122, 602, 1)");

        db::Clock::setInstance(std::make_unique<testsupport::FixedClock>(
            QDateTime(QDate(2012, 3, 10), QTime(10, 30))));
        credenciamento::RegistraJanelas(*principal);
        principal->acao(u8("ActionCorrecaoSolicitacao"))->setEnabled(true);
        principal->usuario.EscopoTotal = true;
        principal->usuario.CodPessoa = u8("7");
    }

    void TearDown() override
    {
        janela = nullptr;
        db::Clock::setInstance(nullptr);
        JanelaTest::TearDown();
    }

    void servidor(int matricula, qlonglong pessoa, const QVariant& aposentadoria)
    {
        credtest::exec(db,
                       "INSERT INTO ADMINI.SERVIDOR (MatriculaServidor, CodPessoa) VALUES (:M, :P)",
                       {{u8("M"), matricula}, {u8("P"), pessoa}});
        credtest::exec(
            db,
            "INSERT INTO ADMINI.DADOFUNCIONAL (MatriculaServidor, NrVinculo, "
            "DataEfetivoExercicioQorva, DataAposentadoria) VALUES (:M, 1, :E, :A)",
            {{u8("M"), matricula}, {u8("E"), QDate(2000, 1, 1)}, {u8("A"), aposentadoria}});
    }

    void abre(const QVariant& escolha, QStringList* oferecidos = nullptr)
    {
        dialogos->addScript([escolha, oferecidos](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), u8("Selecione a Solicitação"));
            db::DataSet& linhas = *d.findChild<ui::DBGrid*>(u8("Grid"))->dataSource()->dataSet();
            if (oferecidos)
                for (linhas.first(); !linhas.eof(); linhas.next())
                    *oferecidos << linhas.field(u8("CodSolCredenciamento")).asString();
            escolheNaPesquisa(d, u8("CodSolCredenciamento"), escolha);
        });
        aciona("ActionCorrecaoSolicitacao");
        janela = qobject_cast<TFormCorrecaoSolicitacao*>(ativa());
        ASSERT_NE(janela, nullptr) << mensagens().join(u'|').toStdString();
    }

    template <class T> T* filho(const char* nome) { return ui::requireChild<T>(*janela, u8(nome)); }

    // The box emptied, then the text typed from the place `desde` (reached
    // with the arrow key).
    void digita(const char* campo, const char* texto, int desde = 0)
    {
        auto* edit = filho<QLineEdit>(campo);
        testsupport::foca(edit);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        for (int i = 0; i < desde; ++i)
            QTest::keyClick(edit, Qt::Key_Right);
        QTest::keyClicks(edit, u8(texto));
    }

    // Salvar, the summary answered with OK or Cancel.
    void salva(bool confirma)
    {
        dialogos->addScript([confirma](QDialog& d) {
            EXPECT_EQ(d.windowTitle(),
                      u8("Confirmação de Solicitação de Credenciamento de Docente"));
            d.findChild<QPushButton*>(confirma ? u8("OKBtn") : u8("CancelBtn"))->click();
        });
        aciona("ActionSalvar");
    }

    // The current row's state and end of a request.
    QString historico(int pedido)
    {
        const db::RowSet h =
            db::select(db,
                       u8("SELECT SitCredenciamento, DataFim FROM HISTORICOSOLCREDENCIAMENTO WHERE "
                          "CodSolCredenciamento = :P"),
                       {{u8("P"), pedido}});
        return h.value(0, 0).toString() + u8(" ") +
               h.dateTime(0, u8("DataFim")).date().toString(u8("dd/MM/yyyy"));
    }

    frame::TFormPreview* preview() const { return principal->findChild<frame::TFormPreview*>(); }

    QVariant valor120(const char* coluna)
    {
        return db::selectValue(db, u8("SELECT %1 FROM SOLICITACAOCREDENCIAMENTO WHERE "
                                      "CodSolCredenciamento = 120")
                                       .arg(u8(coluna)));
    }

    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
    TFormCorrecaoSolicitacao* janela = nullptr;
};

// Closed after a request was read with its attachments, the window goes
// whole: the attachments' list closes after the frame's form and controls
// and reaches none of them.
TEST_F(CorrecaoTest, ClosedAfterARequestWasReadTheWindowGoesWhole)
{
    abre(120);
    ASSERT_TRUE(janela->FrameAnexo->QueryAnexo.isActive());
    QPointer<TFormCorrecaoSolicitacao> j = janela;
    janela = nullptr;
    principal->mdiArea()->closeActiveSubWindow();
    settle();
    EXPECT_TRUE(j.isNull());
    EXPECT_EQ(novasMensagens(), QStringList());
}

// Offered: requests awaiting the Chamber that no reviewer judged outside a
// diligence. A renewal corrected stays a renewal and is printed as one;
// "Cancel" at the summary saves nothing and keeps what was typed.
TEST_F(CorrecaoTest, ARenewalCorrectedStaysARenewal)
{
    QStringList oferecidos;
    abre(120, &oferecidos);
    oferecidos.sort();
    EXPECT_EQ(oferecidos, (QStringList{u8("120"), u8("122"), u8("123")}));
    EXPECT_EQ(filho<QLabel>("LabelDadosCredenciamento")->text(), u8("Dados do Credenciamento 120"));
    EXPECT_EQ(filho<QLineEdit>("EditVinculo")->text(), u8("Colaborador"));
    EXPECT_EQ(barra(), u8("01100"));

    aciona("ActionAlterar");
    digita("DBEditFim", "31122015");
    salva(false);
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
    EXPECT_EQ(historico(120), u8("5 30/06/2016"));
    EXPECT_EQ(filho<QLineEdit>("DBEditFim")->text(), u8("31/12/2015"));

    salva(true);
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
    EXPECT_EQ(historico(120), u8("5 31/12/2015"));
    frame::TFormPreview* p = preview();
    ASSERT_NE(p, nullptr);
    p->aguardaRelatorio();
    EXPECT_TRUE(credtest::textoCorrido(p->documento())
                    .contains(u8("Solicitação de Recredenciamento de Professor")));
}

// The minutes' number is refused only left blank or with its first place
// blank ("/2012", or typed from the second place), before the summary; a
// short one ("05/") is saved whole as minutes of its own, and the minutes
// request 120 shares with the others keep their date and subject.
TEST_F(CorrecaoTest, AMinutesNumberIsRefusedOnlyBlankOrBeginningBlank)
{
    credtest::exec(db, "UPDATE ADMINI.DIPLOMALEGAL SET OrgaoEmissor = 200, "
                       "AssuntoDiplomaLegal = IdentificacaoDocumento");
    const auto atas = [this] { return credtest::diplomas(db); };
    abre(120);
    aciona("ActionAlterar");
    const struct
    {
        const char* digitado;
        int desde;
        const char* mostrado;
    } recusados[] = {{"", 0, "____/____"}, {"/2012", 0, "____/2012"}, {"5", 1, "_5__/____"}};
    for (const auto& ata : recusados) {
        SCOPED_TRACE(ata.mostrado);
        digita("DBEditAta", ata.digitado, ata.desde);
        EXPECT_EQ(filho<QLineEdit>("DBEditAta")->displayText(), u8(ata.mostrado));
        digita("DBEditDataAta", "05032012");
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(),
                  QStringList{u8("Campo 'Número da Ata da Comissão' deve ser preenchido! "
                                 "Verifique.")});
        EXPECT_EQ(dialogos->pendingScripts(), 0) << "no summary";
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
        EXPECT_EQ(atas(), QStringList{u8("PG00000001 03/2012 01/03/2012")});
    }
    digita("DBEditAta", "05");
    EXPECT_EQ(filho<QLineEdit>("DBEditAta")->text(), u8("05/"));
    salva(true);
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
    EXPECT_EQ(atas(),
              (QStringList{u8("PG00000001 03/2012 01/03/2012"), u8("PG00000002 05/ 05/03/2012")}));
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM HISTORICOSOLCREDENCIAMENTO WHERE "
                       "AtoLegalComissaoPG = 'PG00000001'")),
              4);
}

// Minutes stored in a shape the mask does not give, kept as read, are the
// request's own: the correction saves them as stored, bound to the same
// instrument, whatever the mask shows of them.
TEST_F(CorrecaoTest, MinutesReadWithTheRequestAndKeptAreSavedAsStored)
{
    for (const char* ata : {"Ata 5/2009", "123/2009"}) {
        SCOPED_TRACE(ata);
        credtest::exec(db,
                       "UPDATE ADMINI.DIPLOMALEGAL SET OrgaoEmissor = 200, IdentificacaoDocumento "
                       "= :A, AssuntoDiplomaLegal = :A",
                       {{u8("A"), u8(ata)}});
        abre(120);
        aciona("ActionAlterar");
        digita("DBEditFim", "31122015");
        salva(true);
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
        EXPECT_EQ(historico(120), u8("5 31/12/2015"));
        EXPECT_EQ(credtest::diplomas(db), QStringList{u8("PG00000001 %1 01/03/2012").arg(u8(ata))});
        EXPECT_EQ(count(u8("SELECT COUNT(*) FROM HISTORICOSOLCREDENCIAMENTO WHERE "
                           "AtoLegalComissaoPG = 'PG00000001'")),
                  5);
        if (preview())
            preview()->parentWidget()->close();
        janela->parentWidget()->close();
        settle();
    }
}

// The request's minutes as the window read them: this desk's own new date
// is saved (and a second correction in the same window compares what it
// saved), minutes kept as read are given their identification as subject
// (and still save again), and minutes another desk dated again or retitled
// after the window read them refuse the whole correction, what was typed
// kept. Other minutes typed in their place leave the ones read alone.
TEST_F(CorrecaoTest, TheMinutesAreSavedOnlyAsTheWindowReadThem)
{
    const QString assunto = u8("Ata da comissão");
    const auto outraData = [](const QSqlDatabase& base) {
        db::exec(base,
                 u8("UPDATE ADMINI.DIPLOMALEGAL SET DataEmissao = :D WHERE DiplomaLegal = "
                    "'PG00000001'"),
                 {{u8("D"), QDate(2012, 3, 2)}});
    };
    const auto outroAssunto = [](const QSqlDatabase& base) {
        db::exec(base, u8("UPDATE ADMINI.DIPLOMALEGAL SET AssuntoDiplomaLegal = 'Ata revista' "
                          "WHERE DiplomaLegal = 'PG00000001'"));
    };
    const struct
    {
        const char* caso;
        const char* ata;     // typed over the minutes read; null: kept
        const char* dataAta; // null: kept
        std::function<void(const QSqlDatabase&)> outra;
        QStringList atas; // the instruments after the save
        const char* ato;  // the request's minutes then
    } casos[] = {
        {"own new date",
         nullptr,
         "05032012",
         {},
         {u8("PG00000001 03/2012 05/03/2012")},
         "PG00000001"},
        {"kept", nullptr, nullptr, {}, {u8("PG00000001 03/2012 01/03/2012")}, "PG00000001"},
        {"dated again by another desk",
         nullptr,
         nullptr,
         outraData,
         {u8("PG00000001 Ata da comissão 02/03/2012")},
         nullptr},
        {"dated again by both desks",
         nullptr,
         "05032012",
         outraData,
         {u8("PG00000001 Ata da comissão 02/03/2012")},
         nullptr},
        {"retitled by another desk",
         nullptr,
         nullptr,
         outroAssunto,
         {u8("PG00000001 Ata revista 01/03/2012")},
         nullptr},
        {"other minutes typed",
         "04/2012",
         nullptr,
         outroAssunto,
         {u8("PG00000001 Ata revista 01/03/2012"), u8("PG00000002 04/2012 01/03/2012")},
         "PG00000002"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        credtest::exec(db, "DELETE FROM ADMINI.DIPLOMALEGAL WHERE DiplomaLegal <> 'PG00000001'");
        credtest::exec(db,
                       "UPDATE ADMINI.DIPLOMALEGAL SET OrgaoEmissor = 200, DataEmissao = :D, "
                       "AssuntoDiplomaLegal = :A",
                       {{u8("D"), QDate(2012, 3, 1)}, {u8("A"), assunto}});
        abre(120);
        aciona("ActionAlterar");
        digita("DBEditFim", "31122015");
        if (c.ata)
            digita("DBEditAta", c.ata);
        if (c.dataAta)
            digita("DBEditDataAta", c.dataAta);
        const QString dataAta = filho<QLineEdit>("DBEditDataAta")->text();
        if (c.outra) {
            ensinotest::OutraMesa outra(tdb->entry());
            outra.grava(c.outra);
        }
        salva(true);
        EXPECT_EQ(credtest::diplomas(db), c.atas);
        if (c.ato) {
            EXPECT_EQ(novasMensagens(), QStringList());
            EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
            EXPECT_EQ(historico(120), u8("5 31/12/2015"));
            EXPECT_EQ(db::selectValue(db, u8("SELECT AtoLegalComissaoPG FROM "
                                             "HISTORICOSOLCREDENCIAMENTO WHERE "
                                             "CodSolCredenciamento = 120"))
                          .toString(),
                      u8(c.ato));
            // What this desk saved is what the next correction compares.
            while (frame::TFormPreview* p = preview()) {
                p->parentWidget()->close();
                settle();
            }
            aciona("ActionAlterar");
            digita("DBEditFim", "30112015");
            salva(true);
            EXPECT_EQ(novasMensagens(), QStringList());
            EXPECT_EQ(historico(120), u8("5 30/11/2015"));
            EXPECT_EQ(credtest::diplomas(db), c.atas);
        } else {
            const QStringList vistas = novasMensagens();
            EXPECT_EQ(vistas.size(), 1);
            EXPECT_TRUE(vistas.value(0).startsWith(
                u8("O registro foi alterado ou excluído por outro usuário; nenhuma linha foi "
                   "afetada pela ")))
                << vistas.join(u'|').toStdString();
            EXPECT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
            EXPECT_EQ(filho<QLineEdit>("DBEditFim")->text(), u8("31/12/2015"));
            EXPECT_EQ(filho<QLineEdit>("DBEditDataAta")->text(), dataAta);
            EXPECT_EQ(historico(120), u8("5 30/06/2016"));
            EXPECT_TRUE(valor120("DataUltimaAtu").isNull()) << "the request row is not written";
            EXPECT_EQ(preview(), nullptr);
            aciona("ActionCancelar");
        }
        while (frame::TFormPreview* p = preview()) {
            p->parentWidget()->close();
            settle();
        }
        janela->parentWidget()->close();
        settle();
        credtest::exec(db,
                       "UPDATE HISTORICOSOLCREDENCIAMENTO SET AtoLegalComissaoPG = 'PG00000001', "
                       "DataFim = :F WHERE CodSolCredenciamento = 120",
                       {{u8("F"), quando(2016, 6, 30)}});
        credtest::exec(db, "UPDATE SOLICITACAOCREDENCIAMENTO SET DataUltimaAtu = NULL WHERE "
                           "CodSolCredenciamento = 120");
    }
}

// What the window cannot show as stored is left as stored when the
// correction does not touch it: a start with its time of day and, on SQLite,
// Latin-1 bytes in the proposal. The corrected end is saved, twice in the
// same window; a change another desk made since the read is refused.
TEST_F(CorrecaoTest, ACorrectionLeavesWhatItDidNotTouchAsStored)
{
    const bool sqlite = testsupport::testEngine() == db::Engine::Sqlite;
    credtest::exec(db,
                   "UPDATE HISTORICOSOLCREDENCIAMENTO SET DataInicio = :I WHERE "
                   "CodSolCredenciamento = 120",
                   {{u8("I"), QDateTime(QDate(2012, 7, 1), QTime(10, 0))}});
    if (sqlite)
        credtest::exec(db, "UPDATE HISTORICOSOLCREDENCIAMENTO SET PropostaAtuacao = "
                           "CAST(X'52656E6F7661E7E36F' AS TEXT) WHERE CodSolCredenciamento = 120");
    const auto guardado = [this, sqlite] {
        QString s = db::selectValue(db, u8("SELECT DataInicio FROM HISTORICOSOLCREDENCIAMENTO "
                                           "WHERE CodSolCredenciamento = 120"))
                        .toDateTime()
                        .toString(u8("dd/MM/yyyy HH:mm"));
        if (sqlite)
            s += u8(" ") + db::selectValue(db, u8("SELECT typeof(PropostaAtuacao) || ' ' || "
                                                  "hex(CAST(PropostaAtuacao AS BLOB)) FROM "
                                                  "HISTORICOSOLCREDENCIAMENTO WHERE "
                                                  "CodSolCredenciamento = 120"))
                               .toString();
        return s;
    };
    const QString antes = guardado();
    EXPECT_EQ(antes,
              sqlite ? u8("01/07/2012 10:00 text 52656E6F7661E7E36F") : u8("01/07/2012 10:00"));
    abre(120);
    for (const char* fim : {"31122015", "30112015"}) {
        SCOPED_TRACE(fim);
        aciona("ActionAlterar");
        digita("DBEditFim", fim);
        salva(true);
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
        EXPECT_EQ(historico(120),
                  u8("5 ") + QDate::fromString(u8(fim), u8("ddMMyyyy")).toString(u8("dd/MM/yyyy")));
        EXPECT_EQ(guardado(), antes);
        EXPECT_EQ(valor120("UsuarioUltimaAtu").toInt(), 7);
        while (frame::TFormPreview* p = preview()) {
            p->parentWidget()->close();
            settle();
        }
    }

    aciona("ActionAlterar");
    digita("DBEditFim", "31102015");
    credtest::exec(db, "UPDATE SOLICITACAOCREDENCIAMENTO SET CodAtividadeEnsino = 77 WHERE "
                       "CodSolCredenciamento = 120");
    salva(true);
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("A solicitação de credenciamento 120 foi alterada por outro usuário "
                             "depois que esta janela a leu. Nada foi gravado; localize a "
                             "solicitação novamente para ver como está agora.")});
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
    EXPECT_EQ(historico(120), u8("5 30/11/2015"));
    EXPECT_EQ(valor120("CodAtividadeEnsino").toInt(), 77);
    aciona("ActionCancelar");
}

// A proposal another program stored with CR LF line ends stays byte for
// byte when the correction saves the end typed; the proposal typed is
// written as its box gives it.
TEST_F(CorrecaoTest, TheProposalKeepsItsLineEndsUnlessTyped)
{
    const QString guardada = u8("Linha 1\r\nLinha 2");
    credtest::exec(db,
                   "UPDATE HISTORICOSOLCREDENCIAMENTO SET PropostaAtuacao = :T WHERE "
                   "CodSolCredenciamento = 120",
                   {{u8("T"), guardada}});
    const struct
    {
        const char* fim;
        const char* digitada; // at the proposal's end; none: left as shown
        QString fica;
    } casos[] = {
        {"31122015", nullptr, guardada},
        {"30112015", " mais", u8("Linha 1\nLinha 2 mais")},
    };
    abre(120);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fim);
        aciona("ActionAlterar");
        digita("DBEditFim", c.fim);
        if (c.digitada) {
            auto* memo = filho<QPlainTextEdit>("MemoOutrasInformacoes");
            testsupport::foca(memo);
            QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClicks(memo, u8(c.digitada));
        }
        salva(true);
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(historico(120),
                  u8("5 ") +
                      QDate::fromString(u8(c.fim), u8("ddMMyyyy")).toString(u8("dd/MM/yyyy")));
        EXPECT_EQ(db::selectValue(db, u8("SELECT PropostaAtuacao FROM HISTORICOSOLCREDENCIAMENTO "
                                         "WHERE CodSolCredenciamento = 120"))
                      .toString(),
                  c.fica);
        while (frame::TFormPreview* p = preview()) {
            p->parentWidget()->close();
            settle();
        }
    }
}

// A servant retired before the start is refused with the office's box;
// nothing is written.
TEST_F(CorrecaoTest, ARetiredServantIsRefused)
{
    abre(123);
    aciona("ActionAlterar");
    digita("DBEditFim", "31122015");
    aciona("ActionSalvar");
    EXPECT_EQ(
        novasMensagens(),
        QStringList{u8("Professor deve ser ativo no periodo selcionado para o credenciamento!")});
    EXPECT_EQ(dialogos->pendingScripts(), 0);
    EXPECT_EQ(historico(123), u8("1 30/06/2016"));
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
}

// Deleting cancels: the current row goes to state 9, the request stays.
TEST_F(CorrecaoTest, DeletingCancelsTheRequest)
{
    abre(122);
    messages->answer(QMessageBox::Yes);
    aciona("ActionExcluir");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Confirma Exclusão?")});
    EXPECT_EQ(historico(122), u8("9 30/06/2016"));
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM SOLICITACAOCREDENCIAMENTO WHERE "
                       "CodSolCredenciamento = 122")),
              1);
}

// The Chamber approves the request after this desk read it: neither a
// correction nor a cancellation is written over the approval; the typed
// correction stays in the window.
TEST_F(CorrecaoTest, AStaleCorrectionOrCancellationLeavesTheApprovalAsItIs)
{
    const QString recusa = u8("A solicitação de credenciamento 120 foi alterada por outro usuário "
                              "depois que esta janela a leu. Nada foi gravado; localize a "
                              "solicitação novamente para ver como está agora.");
    for (const bool exclui : {false, true}) {
        SCOPED_TRACE(exclui);
        credtest::exec(db,
                       "UPDATE HISTORICOSOLCREDENCIAMENTO SET SitCredenciamento = 5, DataFim = "
                       ":F WHERE CodSolCredenciamento = 120",
                       {{u8("F"), quando(2016, 6, 30)}});
        abre(120);
        ensinotest::OutraMesa outra(tdb->entry());
        if (exclui) {
            outra.grava([](const QSqlDatabase& base) {
                db::exec(base,
                         u8("UPDATE HISTORICOSOLCREDENCIAMENTO SET SitCredenciamento = 6, DataFim "
                            "= :F WHERE CodSolCredenciamento = 120"),
                         {{u8("F"), quando(2015, 6, 30)}});
            });
            messages->answer(QMessageBox::Yes);
            aciona("ActionExcluir");
            EXPECT_EQ(novasMensagens(),
                      (QStringList{u8("Confirma Exclusão?"),
                                   u8("Não foi possível excluir o registro."), recusa}));
        } else {
            aciona("ActionAlterar");
            digita("DBEditFim", "31122015");
            outra.grava([](const QSqlDatabase& base) {
                db::exec(base,
                         u8("UPDATE HISTORICOSOLCREDENCIAMENTO SET SitCredenciamento = 6, DataFim "
                            "= :F WHERE CodSolCredenciamento = 120"),
                         {{u8("F"), quando(2015, 6, 30)}});
            });
            salva(true);
            EXPECT_EQ(novasMensagens(), QStringList{recusa});
            EXPECT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
            EXPECT_EQ(filho<QLineEdit>("DBEditFim")->text(), u8("31/12/2015"));
            EXPECT_EQ(preview(), nullptr);
            aciona("ActionCancelar");
        }
        EXPECT_EQ(historico(120), u8("6 30/06/2015"));
        EXPECT_TRUE(valor120("DataUltimaAtu").isNull()) << "the request row is not written";
    }
}

// A document row added by hand in the administrative view names no file:
// the correction saves it as it is, and needs no document server for it.
TEST_F(CorrecaoTest, ADocumentRowWithoutAFileDoesNotStopTheCorrection)
{
    credtest::exec(db, "INSERT INTO ANEXOSOLCREDENCIAMENTO (CodSolCredenciamento, "
                       "DataSolicitacao, NrSeq, DenominacaoAnexo) VALUES (120, "
                       "'2012-03-01', 1, 'Parecer à mão')");
    abre(120);
    aciona("ActionAlterar");
    digita("DBEditFim", "31122015");
    salva(true);
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
    EXPECT_EQ(historico(120), u8("5 31/12/2015"));
    const db::RowSet a = db::select(
        db, u8("SELECT NrSeq, DenominacaoAnexo, NomeArquivoDocumento FROM ANEXOSOLCREDENCIAMENTO"));
    ASSERT_EQ(a.size(), 1);
    EXPECT_EQ(a.value(0, 0).toInt(), 1);
    EXPECT_EQ(a.value(0, 1).toString(), u8("Parecer à mão"));
    EXPECT_TRUE(a.value(0, 2).isNull());
}

} // namespace

namespace {

// A correction's or a cancellation's own write that touches no stored row
// (here a trigger skips it) fails the save and writes nothing, instead of
// reporting success.
TEST_F(CorrecaoTest, AWriteThatTouchesNoRowFailsTheSave)
{
    const bool pg = testsupport::testEngine() == db::Engine::Postgres;
    if (pg) {
        credtest::exec(db, "CREATE FUNCTION t_pula_historico() RETURNS trigger LANGUAGE plpgsql "
                           "AS $$ BEGIN RETURN NULL; END $$");
        credtest::exec(db, "CREATE TRIGGER t_pula BEFORE UPDATE ON HISTORICOSOLCREDENCIAMENTO "
                           "FOR EACH ROW EXECUTE FUNCTION t_pula_historico()");
    } else {
        credtest::exec(db, "CREATE TRIGGER t_pula BEFORE UPDATE ON HISTORICOSOLCREDENCIAMENTO "
                           "BEGIN SELECT RAISE(IGNORE); END");
    }
    const auto tiraGatilho = qScopeGuard([this, pg] {
        credtest::exec(db, pg ? "DROP TRIGGER t_pula ON HISTORICOSOLCREDENCIAMENTO"
                              : "DROP TRIGGER t_pula");
        if (pg)
            credtest::exec(db, "DROP FUNCTION t_pula_historico()");
    });
    for (const bool exclui : {false, true}) {
        SCOPED_TRACE(exclui);
        // Worded by the person's act.
        const QString recusa = u8("O registro foi alterado ou excluído por outro usuário; nenhuma "
                                  "linha foi afetada pela %1.")
                                   .arg(exclui ? u8("exclusão") : u8("alteração"));
        abre(120);
        if (exclui) {
            messages->answer(QMessageBox::Yes);
            aciona("ActionExcluir");
            EXPECT_EQ(novasMensagens(),
                      (QStringList{u8("Confirma Exclusão?"),
                                   u8("Não foi possível excluir o registro."), recusa}));
        } else {
            aciona("ActionAlterar");
            digita("DBEditFim", "31122015");
            salva(true);
            EXPECT_EQ(novasMensagens(), QStringList{recusa});
            EXPECT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
            EXPECT_EQ(preview(), nullptr);
            aciona("ActionCancelar");
        }
        EXPECT_EQ(historico(120), u8("5 30/06/2016"));
        EXPECT_TRUE(valor120("DataUltimaAtu").isNull()) << "the request row is not written";
    }
}

// A student's registration ends the request's history row on another desk
// while this desk saves a correction: the correction waits for it and then
// refuses, instead of writing over the end the registration set.
TEST_F(CorrecaoTest, ACorrectionDoesNotOverwriteAHistoryRowSavedMeanwhile)
{
    const QString recusa = u8("A solicitação de credenciamento 120 foi alterada por outro usuário "
                              "depois que esta janela a leu. Nada foi gravado; localize a "
                              "solicitação novamente para ver como está agora.");
    abre(120);
    aciona("ActionAlterar");
    digita("DBEditFim", "31122015");
    ensinotest::OutraMesa outra(tdb->entry());
    outra.segura(
        [](const QSqlDatabase& base) {
            db::exec(base,
                     u8("UPDATE HISTORICOSOLCREDENCIAMENTO SET DataFim = :F WHERE "
                        "CodSolCredenciamento = 120"),
                     {{u8("F"), quando(2014, 2, 28)}});
        },
        700);
    salva(true);
    outra.espera();
    EXPECT_EQ(novasMensagens(), QStringList{recusa});
    EXPECT_EQ(historico(120), u8("5 28/02/2014"));
    EXPECT_TRUE(valor120("DataUltimaAtu").isNull()) << "the request row is not written";
    aciona("ActionCancelar");
}

// Another program stored the history's date as another text of the same
// instant: the correction and the cancellation still find the row.
class CorrecaoDataEmOutroTextoTest : public CorrecaoTest
{
protected:
    void SetUp() override
    {
        CorrecaoTest::SetUp();
        credtest::exec(db,
                       "UPDATE HISTORICOSOLCREDENCIAMENTO SET DataSolicitacao = :D WHERE "
                       "CodSolCredenciamento = 120",
                       {{u8("D"), testsupport::testEngine() == db::Engine::Sqlite
                                      ? QVariant(u8("2012-03-01T00:00:00"))
                                      : QVariant(quando(2012, 3, 1))}});
        abre(120);
    }
};

TEST_F(CorrecaoDataEmOutroTextoTest, IsCorrected)
{
    aciona("ActionAlterar");
    digita("DBEditFim", "31122015");
    salva(true);
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(historico(120), u8("5 31/12/2015"));
    frame::TFormPreview* p = preview();
    ASSERT_NE(p, nullptr);
    p->aguardaRelatorio();
}

TEST_F(CorrecaoDataEmOutroTextoTest, IsCancelled)
{
    messages->answer(QMessageBox::Yes);
    aciona("ActionExcluir");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Confirma Exclusão?")});
    EXPECT_EQ(historico(120), u8("9 30/06/2016"));
}

} // namespace
