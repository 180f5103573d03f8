// "Imprimir Pareceres ..." and "Imprimir Respostas ..." from the main
// window: the date range, the requests with their marks, and the printouts.
#include "credenciamento/formimprimediligencia.h"
#include "credenciamento/janelas.h"
#include "credenciamento/qrlistagem.h"
#include "platform/db/clock.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "tests/credenciamento/relatoriosfixture.h"
#include "tests/ensino/outramesa.h"
#include "tests/support/fixedclock.h"
#include "tests/support/janelafixture.h"
#include "tests/ui/printers.h"

#include <QLineEdit>
#include <QMessageBox>

namespace {

using credenciamento::TFormImprimeDiligencia;
using credtest::quando;
using credtest::u8;

// Awaiting the Chamber: Beatriz's 140 (latest statement closed, outside any
// diligence), Carlos's 141 (latest statement open), Davi's 142 (latest
// statement tied to a diligence), Irene's 144 (none); Fábio's 143 is
// approved. In diligence: 145 answered by the program last, 146 by the
// Chamber last.
class ImprimeDiligenciaTest : public janelatest::JanelaTest
{
protected:
    void SetUp() override
    {
        JanelaTest::SetUp();
        credtest::cenario(db);
        const struct
        {
            int codigo;
            qlonglong pessoa;
            int situacao;
            int dia;
        } pedidos[] = {{140, 501, 1, 1}, {141, 502, 5, 2}, {142, 503, 10, 3},
                       {143, 505, 2, 4}, {145, 501, 7, 5}, {146, 502, 3, 6}};
        for (const auto& p : pedidos) {
            credtest::pedido(db, {.codigo = p.codigo, .pessoa = p.pessoa, .grupo = 2});
            credtest::historico(
                db, {.pedido = p.codigo, .data = quando(2012, 3, p.dia), .situacao = p.situacao});
        }
        credtest::pedido(db,
                         {.codigo = 144, .externa = 1, .vinculo = 6, .escopo = 7, .aluno = 504});
        credtest::historico(db, {.pedido = 144, .data = quando(2012, 3, 7), .situacao = 1});
        manifesto(140, 1, QVariant(), "S");
        manifesto(141, 1, QVariant(), "S");
        manifesto(141, 2, QVariant(), "N");
        manifesto(142, 1, QVariant(), "S");
        manifesto(142, 2, 1, "S");
        turno(145, 1, 1340);
        turno(145, 2, 200);
        turno(146, 1, 200);
        turno(146, 2, 1340);

        db::Clock::setInstance(std::make_unique<testsupport::FixedClock>(
            QDateTime(QDate(2012, 3, 10), QTime(10, 30))));
        credenciamento::RegistraJanelas(*principal);
        for (const char* acao : {"ActionImprimeDiligencia", "ActionImprimeResDiligencia"})
            principal->acao(u8(acao))->setEnabled(true);
        principal->usuario.EscopoTotal = true;
    }

    void TearDown() override
    {
        janela = nullptr;
        db::Clock::setInstance(nullptr);
        JanelaTest::TearDown();
    }

    void manifesto(int pedido, int hora, const QVariant& turno, const char* fechado)
    {
        credtest::exec(db,
                       "INSERT INTO MANIFESTOPARECERISTACREDENC (CodSolCredenciamento, "
                       "CodPessoaParecerista, DataHoraUltimaAtu, NrSeqDiligenciaCredenciamento, "
                       "IndicadorParecerFechado) VALUES (:P, 602, :H, :T, :F)",
                       {{u8("P"), pedido},
                        {u8("H"), QDateTime(QDate(2012, 3, 9), QTime(hora, 0))},
                        {u8("T"), turno},
                        {u8("F"), u8(fechado)}});
    }

    void turno(int pedido, int nr, int orgao)
    {
        credtest::exec(db,
                       "INSERT INTO DILIGENCIACREDENCIAMENTO (CodSolCredenciamento, "
                       "NrSeqDiligenciaCredenciamento, CodOrgaoDiligencia) VALUES (:P, :N, :O)",
                       {{u8("P"), pedido}, {u8("N"), nr}, {u8("O"), orgao}});
    }

    // The action with the dates typed (none: the dialog cancelled).
    void abre(const char* acao, const char* inicio = nullptr)
    {
        dialogos->addScript([inicio](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), u8("Selecione um intervalo de datas"));
            if (!inicio) {
                d.findChild<QPushButton*>(u8("CancelBtn"))->click();
                return;
            }
            QTest::keyClicks(d.findChild<QLineEdit*>(u8("EditInicio")), u8(inicio));
            d.findChild<QPushButton*>(u8("OKBtn"))->click();
        });
        aciona(acao);
        const QList<TFormImprimeDiligencia*> abertas = janelas<TFormImprimeDiligencia>();
        ASSERT_EQ(abertas.size(), 1);
        janela = abertas.front();
    }

    // Each listed request, with "*" when marked.
    QStringList linhas()
    {
        db::DataSet& q = janela->Query1;
        QStringList r;
        for (q.first(); !q.eof(); q.next()) {
            const qlonglong codigo = q.field(u8("CodSolCredenciamento")).asInteger();
            r << QString::number(codigo) + (janela->Marcado(codigo) ? u8("*") : QString());
        }
        q.first();
        return r;
    }

    void clicaLinha(int linha)
    {
        auto* g = ui::requireChild<ui::DBGrid>(*janela, u8("DBGrid1"));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                          g->visualRect(g->model()->index(linha, 0)).center());
        settle();
    }

    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
    util::ScopedSeam<ui::PrintDialogProvider, ui::ScriptedPrintDialogProvider> impressao;
    TFormImprimeDiligencia* janela = nullptr;
};

// Every request awaiting the Chamber, newest first, marked exactly when its
// latest statement is closed and tied to no diligence; a click unmarks or
// marks; "Não" prints nothing, "Sim" prints each marked request.
TEST_F(ImprimeDiligenciaTest, OpinionsMarksAndPrinting)
{
    abre("ActionImprimeDiligencia");
    EXPECT_EQ(linhas(), (QStringList{u8("144"), u8("142"), u8("141"), u8("140*")}));
    clicaLinha(2);
    EXPECT_EQ(linhas(), (QStringList{u8("144"), u8("142"), u8("141*"), u8("140*")}));

    auto* pareceres = ui::requireChild<QPushButton>(*janela, u8("BtnImprimePareceres"));
    messages->answer(QMessageBox::No);
    QTest::mouseClick(pareceres, Qt::LeftButton);
    EXPECT_EQ(novasMensagens(), QStringList{u8("Confirma impressão?")});
    EXPECT_TRUE(impressao->requests().isEmpty());

    messages->answer(QMessageBox::Yes);
    QTest::mouseClick(pareceres, Qt::LeftButton);
    EXPECT_EQ(novasMensagens(), QStringList{u8("Confirma impressão?")})
        << mensagens().join(u'|').toStdString();
    EXPECT_EQ(impressao->requests().size(), 2);
}

// The programs' answers: in diligence with the program's turn last; a start
// date lists the requests from that day on.
TEST_F(ImprimeDiligenciaTest, AnswersFromAStartDate)
{
    abre("ActionImprimeResDiligencia");
    EXPECT_EQ(linhas(), QStringList{u8("145")});
    abre("ActionImprimeDiligencia", "03032012");
    EXPECT_EQ(linhas(), (QStringList{u8("144"), u8("142")}));
}

// A date typed in part is no date to leave out: "OK" refuses it with
// "Data inválida!" and the dialog stays for the person to correct it; an
// empty date still means no limit.
TEST_F(ImprimeDiligenciaTest, AHalfTypedDateIsRefused)
{
    dialogos->addScript([this](QDialog& d) {
        auto* inicio = d.findChild<QLineEdit*>(u8("EditInicio"));
        auto* fim = d.findChild<QLineEdit*>(u8("EditFim"));
        auto* ok = d.findChild<QPushButton*>(u8("OKBtn"));
        QTest::keyClicks(inicio, u8("0303"));
        ok->click();
        EXPECT_EQ(novasMensagens(), QStringList{u8("Data inválida!")});
        EXPECT_TRUE(d.isVisible()) << "the dialog stays";
        inicio->selectAll();
        QTest::keyClick(inicio, Qt::Key_Backspace);
        QTest::keyClicks(inicio, u8("03032012"));
        QTest::keyClicks(fim, u8("3112"));
        ok->click();
        EXPECT_EQ(novasMensagens(), QStringList{u8("Data inválida!")});
        EXPECT_TRUE(d.isVisible()) << "the dialog stays";
        fim->selectAll();
        QTest::keyClick(fim, Qt::Key_Backspace);
        ok->click();
        EXPECT_EQ(novasMensagens(), QStringList());
    });
    aciona("ActionImprimeDiligencia");
    EXPECT_EQ(dialogos->pendingScripts(), 0);
    const QList<TFormImprimeDiligencia*> abertas = janelas<TFormImprimeDiligencia>();
    ASSERT_EQ(abertas.size(), 1);
    janela = abertas.front();
    EXPECT_EQ(janela->PeriodoInicio, std::optional<QDate>(QDate(2012, 3, 3)));
    EXPECT_EQ(janela->PeriodoFim, std::nullopt);
    EXPECT_EQ(linhas(), (QStringList{u8("144"), u8("142")}));
}

// The list of the marked requests, by search name.
TEST_F(ImprimeDiligenciaTest, TheListReport)
{
    db::Clock::setInstance(nullptr);
    testsupport::GoldenClock relogio;
    credenciamento::TQRListagem rel(db);
    rel.CarregaLogotipoOrgao(-1);
    rel.InicializaRelatorio(false, {141, 140, 142});
    testsupport::ExpectGolden(rel, u8("listagem_pareceres"));
}

// Another desk decides or answers a marked request after the list was
// read: nothing is printed as awaiting or answered that no longer is.
TEST_F(ImprimeDiligenciaTest, ARequestAnotherDeskChangedAfterTheListWasReadIsNotPrinted)
{
    const struct
    {
        const char* acao;
        const char* botao;
        const char* outra;
        int pedido;
    } casos[] = {
        {"ActionImprimeDiligencia", "BtnImprimePareceres",
         "UPDATE HISTORICOSOLCREDENCIAMENTO SET SitCredenciamento = 2 WHERE "
         "CodSolCredenciamento = 140",
         140},
        {"ActionImprimeDiligencia", "BtnImprimeLista",
         "UPDATE HISTORICOSOLCREDENCIAMENTO SET SitCredenciamento = 3 WHERE "
         "CodSolCredenciamento = 140",
         140},
        // The Chamber returned the answered diligence again: its state stays.
        {"ActionImprimeResDiligencia", "BtnImprimeLista",
         "INSERT INTO DILIGENCIACREDENCIAMENTO (CodSolCredenciamento, "
         "NrSeqDiligenciaCredenciamento, CodOrgaoDiligencia) VALUES (145, 3, 1340)",
         145},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.botao);
        credtest::exec(db, "UPDATE HISTORICOSOLCREDENCIAMENTO SET SitCredenciamento = 1 WHERE "
                           "CodSolCredenciamento = 140");
        credtest::exec(db, "DELETE FROM DILIGENCIACREDENCIAMENTO WHERE CodSolCredenciamento = "
                           "145 AND NrSeqDiligenciaCredenciamento = 3");
        abre(c.acao, "01012012");
        if (c.pedido == 145)
            clicaLinha(0); // marked by hand: no statement marks an answer
        ASSERT_TRUE(janela->Marcado(c.pedido));
        ensinotest::OutraMesa outra(tdb->entry());
        outra.grava([&c](const QSqlDatabase& base) { db::exec(base, u8(c.outra)); });
        messages->answer(QMessageBox::Yes);
        QTest::mouseClick(ui::requireChild<QPushButton>(*janela, u8(c.botao)), Qt::LeftButton);
        EXPECT_EQ(novasMensagens(),
                  (QStringList{u8("Confirma impressão?"),
                               u8("A solicitação de credenciamento %1 foi alterada por outro "
                                  "usuário depois que a lista foi lida. Nada foi impresso; abra a "
                                  "lista novamente.")
                                   .arg(c.pedido)}));
        EXPECT_TRUE(impressao->requests().isEmpty());
        janela->parentWidget()->close();
        settle();
    }
}

} // namespace
