/*
 * Sets up a database with credentialing requests in several states and gives tests the means to
 * work the windows through the main window's actions, as a user would. SetUp writes the scene,
 * then fixes the clock, the server name and the user. The helpers that open a search queue a
 * dialog script first, trigger the action next and then let pending events settle, because the
 * script has to be waiting when the search appears. Clock, server name, notice settings and
 * curriculum address are shared beyond the fixture, so TearDown puts them back before the base
 * closes.
 */
#pragma once

// The Chamber's windows on a scene of requests in every state they list,
// driven from the main window's actions.

#include "credenciamento/avisocredenciamento.h"
#include "credenciamento/curriculo.h"
#include "credenciamento/janelas.h"
#include "frame/formpreview.h"
#include "platform/db/clock.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/opener.h"
#include "platform/ui/widgets.h"
#include "tests/credenciamento/relatoriosfixture.h"
#include "tests/support/digita.h"
#include "tests/support/fixedclock.h"
#include "tests/support/janelafixture.h"
#include "tests/support/smtpsink.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace credtest {

// Requests of the program of Music (200): 81 Beatriz asks (1), 82 Carlos
// asks again (5), 83 Davi alters (10) the approved 79, 84 Fábio in diligence
// (3) waiting for the program, 85 Helena in diligence (7) answered by the
// program, 86 Marcos in diligence (7) waiting for the program; 87 the external
// Irene asks (1) at the program of Letters (210). The user is person 7 on
// 12/10/2012; notices go to a loopback sink.
class ParecerTest : public janelatest::JanelaTest
{
protected:
    void SetUp() override
    {
        // The base scene comes first here and goes last in TearDown, so everything added below
        // lives inside it.
        JanelaTest::SetUp();
        cenario(db);
        testsupport::insere(db,
                            testsupport::Unidade{.codigo = 210,
                                                 .nome = u8("Programa de Pós-Graduação em Letras"),
                                                 .superior = 1});
        exec(u8("UPDATE ADMINI.ORGAO SET EMail = 'ppgmusica@qorva.br' WHERE CodOrgao = 200"));
        exec(u8("UPDATE PESSOAEXTERNAENSINO SET NomeConsulta = 'IRENE CASTRO'"));
        // The position gives the code: the insert stores i + 1, so the first name is 1 and
        // "Alteração Solicitada", at index 9, is 10. Moving a name changes the state of the
        // requests below that use its number.
        const char* situacoes[] = {"Credenciamento Solicitado",
                                   "Credenciamento Aprovado",
                                   "Credenciamento em Diligência",
                                   "Credenciamento Indeferido",
                                   "Recredenciamento Solicitado",
                                   "Recredenciamento Aprovado",
                                   "Recredenciamento em Diligência",
                                   "Recredenciamento Indeferido",
                                   "Cancelado",
                                   "Alteração Solicitada",
                                   "Descredenciamento Solicitado",
                                   "Descredenciamento Aprovado",
                                   "Descredenciamento em Diligência",
                                   "Descredenciamento Indeferido"};
        // The bound repeats the length of the list above, so both have to change together.
        for (int i = 0; i < 14; ++i)
            credtest::exec(db,
                           "INSERT INTO SITUACAOCREDENCIAMENTO (SitCredenciamento, "
                           "DenominacaoSitCredenciamento) VALUES (:C, :N)",
                           {{u8("C"), i + 1}, {u8("N"), u8(situacoes[i])}});
        // The filing dates are a month apart, so an order by date has a single right answer.
        const struct
        {
            int codigo;
            qlonglong pessoa;
            int situacao;
            QVariant data;
        } pedidos[] = {{81, 501, 1, quando(2012, 3, 1)},
                       {82, 502, 5, quando(2012, 4, 1)},
                       {84, 505, 3, quando(2012, 5, 1)},
                       {85, 601, 7, quando(2012, 6, 1)},
                       {86, 602, 7, quando(2012, 7, 1)}};
        // The state is given only to the history row, so each request needs both inserts, the
        // request before its history.
        for (const auto& p : pedidos) {
            pedido(db, {.codigo = p.codigo, .pessoa = p.pessoa, .grupo = 2});
            historico(db, {.pedido = p.codigo,
                           .data = p.data,
                           .situacao = p.situacao,
                           .inicio = quando(2012, 8, 1),
                           .fim = quando(2016, 7, 31)});
        }
        // The origin of the alteration: two rows to the end of June 2014.
        pedido(db, {.codigo = 79, .pessoa = 503, .grupo = 2});
        // Both rows belong to request 79 and differ by date and state: 2 from May 2008, then 6
        // from May 2010. A query that joins the history on the code alone meets 79 twice.
        historico(db, {.pedido = 79,
                       .data = quando(2008, 5, 1),
                       .situacao = 2,
                       .inicio = quando(2008, 7, 1),
                       .fim = quando(2014, 6, 30)});
        historico(db, {.pedido = 79,
                       .data = quando(2010, 5, 1),
                       .situacao = 6,
                       .inicio = quando(2010, 7, 1),
                       .fim = quando(2014, 6, 30)});
        // `origem` ties 83 to 79. It has the same person, 503, and its validity stops on the same
        // day as the origin's, 30/06/2014.
        pedido(db, {.codigo = 83, .pessoa = 503, .grupo = 2, .origem = 79});
        historico(db, {.pedido = 83,
                       .data = quando(2012, 9, 1),
                       .situacao = 10,
                       .inicio = quando(2012, 9, 1),
                       .fim = quando(2014, 6, 30)});
        // An external's request sets `externa` and leaves `pessoa` out. Its history row gives no
        // validity either, so the defaults of `historico` apply.
        pedido(db,
               {.codigo = 87, .externa = 1, .orgao = 210, .vinculo = 6, .escopo = 7, .aluno = 504});
        historico(db, {.pedido = 87, .data = quando(2012, 8, 1), .situacao = 1});
        // Unit 1340 speaks for the Chamber and 200 for the program, and the highest turn number
        // tells who spoke last. 85 has turn 2 from 200, so it awaits the Chamber; 84 and 86 stop
        // at turn 1 from 1340, so they await the program.
        turno(84, 1, 1340);
        turno(85, 1, 1340);
        turno(85, 2, 200);
        turno(86, 1, 1340);

        // The clock that was in place is kept for TearDown. The fixed day lies after every filing
        // above, the latest being 01/09/2012.
        anterior = db::Clock::setInstance(std::make_unique<testsupport::FixedClock>(
            QDateTime(QDate(2012, 10, 12), QTime(10, 30))));
        frame::ServidorAtual() = u8("producao");
        // A screen where the verdict's panel shows whole.
        principal->resize(1400, 1300);
        credenciamento::RegistraJanelas(*principal);
        for (const char* a : {"ActionParecerSolicitacaoDocente", "ActionParecerDiligencia"})
            principal->acao(u8(a))->setEnabled(true);
        // The user is filled in directly, without a login; CodPessoa is text, even for a numeric
        // code.
        principal->usuario.EscopoTotal = true;
        principal->usuario.CodPessoa = u8("7");
    }

    void TearDown() override
    {
        // An empty configuration drops the settings of the sink, which a test may hold as a local
        // that is gone by now.
        credenciamento::ConfiguraAvisos({});
        credenciamento::DefineUrlCurriculo({});
        frame::ServidorAtual().clear();
        db::Clock::setInstance(std::move(anterior));
        JanelaTest::TearDown();
    }

    // Callers number the turns themselves, from 1 upwards in the order they were spoken.
    void turno(int pedido, int nr, int orgao, const char* texto = "Falta o plano de trabalho.")
    {
        credtest::exec(db,
                       "INSERT INTO DILIGENCIACREDENCIAMENTO (CodSolCredenciamento, "
                       "NrSeqDiligenciaCredenciamento, CodOrgaoDiligencia, Parecer) VALUES "
                       "(:S, :N, :O, :T)",
                       {{u8("S"), pedido}, {u8("N"), nr}, {u8("O"), orgao}, {u8("T"), u8(texto)}});
    }

    // Notices go to the sink from now on.
    void avisos(testsupport::LoopbackSmtpSink& sink)
    {
        // A failed ASSERT leaves only this helper: the calling test goes on, with its notices not
        // configured.
        ASSERT_TRUE(sink.started());
        credenciamento::ConfiguraAvisos(
            {sink.settings(), u8("producao"), u8("teste@qorva.br"), u8("teste@qorva.br")});
    }

    // The request codes the action's search lists, with what `coluna` shows
    // for each ("codigo:valor"); the search is cancelled.
    QStringList lista(const char* acao, const char* coluna = nullptr)
    {
        QStringList linhas;
        // The list is captured by reference, which holds because the action and `settle` both run
        // before this function returns.
        dialogos->addScript([&linhas, coluna](QDialog& d) {
            auto* grade = d.findChild<ui::DBGrid*>(u8("Grid"));
            ASSERT_NE(grade, nullptr);
            db::DataSet& q = *grade->dataSource()->dataSet();
            // Walking the rows moves the search's own cursor, which does not matter since the
            // search is cancelled right after.
            for (q.first(); !q.eof(); q.next()) {
                QString l = q.field(u8("CodSolCredenciamento")).asString();
                // The code is the raw value, the extra column the formatted text: with `coluna`
                // given, a row of 81 reads "81:" and then the value as displayed.
                if (coluna)
                    l += u8(":") + q.field(u8(coluna)).displayText();
                linhas << l;
            }
            d.findChild<QPushButton*>(u8("btCancelar"))->click();
        });
        aciona(acao);
        settle();
        return linhas;
    }

    // The action, then the request chosen in its search.
    template <class Janela> Janela* abre(const char* acao, int codigo)
    {
        // The script is consumed by the search it answers, so the check for no pending scripts
        // proves that the search did open. The cast gives null when the active window is of
        // another class, so callers check the result before using it.
        dialogos->addScript(
            [codigo](QDialog& d) { escolheNaPesquisa(d, u8("CodSolCredenciamento"), codigo); });
        aciona(acao);
        settle();
        EXPECT_EQ(dialogos->pendingScripts(), 0);
        return qobject_cast<Janela*>(ativa());
    }

    template <class T> T* filho(QWidget* janela, const char* nome)
    {
        return ui::requireChild<T>(*janela, u8(nome));
    }

    static void digita(QLineEdit* edit, const char* texto)
    {
        // Real keystrokes pass through the field's validator and its editing signals, which
        // `setText` would skip. The old content is selected and erased first, so an empty `texto`
        // leaves the field blank.
        testsupport::foca(edit);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, u8(texto));
    }

    // Null while no preview is open.
    frame::TFormPreview* preview() const { return principal->findChild<frame::TFormPreview*>(); }

    QVariant valor(const char* sql, const db::Params& p = {})
    {
        return db::selectValue(db, u8(sql), p);
    }

    // Owns the replaced clock from SetUp until TearDown moves it back.
    std::unique_ptr<db::Clock> anterior;
    // As members, both seams are in place before SetUp runs and stay until after TearDown, so
    // windows opened or closed in either still meet the scripted versions.
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
    util::ScopedSeam<ui::Opener, ui::RecordingOpener> abridor;
};

} // namespace credtest
