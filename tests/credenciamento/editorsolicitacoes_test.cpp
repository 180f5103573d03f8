// "Credenciamento de Professor" from the main window: a person chosen among
// those with requests, then the requests, their history rows and
// attachments edited and deleted by hand.
#include "credenciamento/formcredenciamentodocente.h"
#include "credenciamento/janelas.h"
#include "platform/db/clock.h"
#include "platform/db/dberror.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbwidgets.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "tests/credenciamento/relatoriosfixture.h"
#include "tests/ensino/outramesa.h"
#include "tests/support/digita.h"
#include "tests/support/fixedclock.h"
#include "tests/support/janelafixture.h"
#include "tests/ui/printers.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QTabBar>
#include <QTabWidget>

namespace {

using credenciamento::TFormCredenciamentoDocente;
using credtest::quando;
using credtest::u8;

// Beatriz (501) has three requests in the Music program: 110 with rows of
// 10/04/2008 (two documents, a diligence listing, the Chamber's texts) and
// 01/09/2008; 111, named by an advising; 112 in diligence, with a turn, its
// listing, a document and a reviewer's statement. Irene (external) has 113.
class EditorSolicitacoesTest : public janelatest::JanelaTest
{
protected:
    void SetUp() override
    {
        JanelaTest::SetUp();
        credtest::cenario(db);
        for (const auto& [codigo, nome] :
             {std::pair{1, "Solicitado"}, std::pair{2, "Aprovado"}, std::pair{3, "Em Diligência"}})
            credtest::exec(db,
                           "INSERT INTO SITUACAOCREDENCIAMENTO (SitCredenciamento, "
                           "DenominacaoSitCredenciamento) VALUES (:C, :N)",
                           {{u8("C"), codigo}, {u8("N"), u8(nome)}});
        credtest::pedido(db, {.codigo = 110, .pessoa = 501, .grupo = 2});
        credtest::historico(db, {.pedido = 110,
                                 .data = quando(2008, 4, 10),
                                 .situacao = 1,
                                 .inicio = quando(2008, 5, 1),
                                 .fim = quando(2012, 4, 30),
                                 .texto = u8("Texto da Câmara")});
        // The condition names the request alone, so this has to run while 110 has a single history
        // row. After the next insert it would fill both rows.
        credtest::exec(db,
                       "UPDATE HISTORICOSOLCREDENCIAMENTO SET DataFimAnterior = :F, "
                       "TextoSitCredenciamento = 'Prazo encurtado' WHERE CodSolCredenciamento = "
                       "110",
                       {{u8("F"), quando(2012, 12, 31)}});
        credtest::historico(db, {.pedido = 110, .data = quando(2008, 9, 1), .situacao = 2});
        // Two documents hang on the April row and one on the September row. The tests below count
        // on this split: 3 for the request, 2 and 1 by date.
        anexo(110, quando(2008, 4, 10), 1);
        anexo(110, quando(2008, 4, 10), 2);
        anexo(110, quando(2008, 9, 1), 1);
        turno(110, quando(2008, 4, 10));
        credtest::pedido(db, {.codigo = 111, .pessoa = 501, .grupo = 2});
        credtest::historico(db, {.pedido = 111, .data = quando(2009, 2, 1), .situacao = 2});
        // This advising names request 111, and it is what makes the window refuse to delete it.
        credtest::exec(db, "INSERT INTO ORIENTACAOPG (CodPessoa, NrSeqAlunoCursoPG, "
                           "CodSolCredenciamento, NrSeqOrientacao) VALUES (504, 1, 111, 1)");
        credtest::pedido(db, {.codigo = 112, .pessoa = 501, .grupo = 2});
        credtest::historico(db, {.pedido = 112, .data = quando(2010, 3, 1), .situacao = 3});
        anexo(112, quando(2010, 3, 1), 1);
        turno(112, quando(2010, 3, 1));
        // The statement refers to turn 1, which the call to turno just above has inserted.
        credtest::exec(db, "INSERT INTO MANIFESTOPARECERISTACREDENC (CodSolCredenciamento, "
                           "CodPessoaParecerista, ManifestoParecerista, "
                           "NrSeqDiligenciaCredenciamento) VALUES (112, 602, 'De acordo', 1)");
        // Belongs to the external person, so its absence from Beatriz's list shows that the list
        // is limited to the person chosen.
        credtest::pedido(db,
                         {.codigo = 113, .externa = 1, .vinculo = 6, .escopo = 7, .aluno = 504});
        credtest::historico(db, {.pedido = 113, .data = quando(2010, 3, 1), .situacao = 2});

        // The clock takes the fixed instance over and holds it beyond this function, so TearDown
        // has to put it back.
        db::Clock::setInstance(std::make_unique<testsupport::FixedClock>(
            QDateTime(QDate(2012, 3, 10), QTime(10, 30))));
        credenciamento::RegistraJanelas(*principal);
        principal->acao(u8("ActionCredenciamentoDocente"))->setEnabled(true);
        principal->usuario.EscopoTotal = true;
        // This code is expected later as the last user to update a history row: "7" here, 7 in
        // UsuarioUltimaAtu.
        principal->usuario.CodPessoa = u8("7");
    }

    void TearDown() override
    {
        // The fixture holds a plain pointer to the window, which is dropped before the base takes
        // its part down.
        janela = nullptr;
        // Ends the fixed time, which would otherwise still hold for tests that run later in the
        // same process.
        db::Clock::setInstance(nullptr);
        JanelaTest::TearDown();
    }

    // The date says which history row the document hangs on. Numbers may repeat between dates:
    // request 110 has a document 1 on both of its rows.
    void anexo(int pedido, const QVariant& data, int nr)
    {
        credtest::exec(db,
                       "INSERT INTO ANEXOSOLCREDENCIAMENTO (CodSolCredenciamento, "
                       "DataSolicitacao, NrSeq, DenominacaoAnexo) VALUES (:P, :D, :N, 'Ata')",
                       {{u8("P"), pedido}, {u8("D"), data}, {u8("N"), nr}});
    }

    // A diligence turn listing the documents of the row of `data`.
    void turno(int pedido, const QVariant& data)
    {
        // The turn and its listing both carry the fixed number 1, so this is meant to be called
        // once for each request.
        credtest::exec(db,
                       "INSERT INTO DILIGENCIACREDENCIAMENTO (CodSolCredenciamento, "
                       "NrSeqDiligenciaCredenciamento, CodOrgaoDiligencia) VALUES (:P, 1, 1340)",
                       {{u8("P"), pedido}});
        // The listing points at document 1 of the given date, so SetUp adds that document before
        // it calls turno.
        credtest::exec(db,
                       "INSERT INTO DILIGENCIAANEXOSOLCREDENCIAMEN (CodSolCredenciamento, "
                       "NrSeqDiligenciaCredenciamento, NrSeqDiligenciaAnexoSolCredenc, "
                       "DataSolicitacao, NrSeqAnexoSolCredenciamento) VALUES (:P, 1, 1, :D, 1)",
                       {{u8("P"), pedido}, {u8("D"), data}});
    }

    // GoogleTest allows ASSERT_ in functions that return void, so the window is handed over
    // through janela instead of being returned.
    void abre(qlonglong pessoa)
    {
        dialogos->addScript([pessoa](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), u8("Selecione a Pessoa"));
            escolheNaPesquisa(d, u8("Codigo"), pessoa);
        });
        aciona("ActionCredenciamentoDocente");
        // The cast gives null when the active window is of another type, and the check below then
        // shows the messages seen so far.
        janela = qobject_cast<TFormCredenciamentoDocente*>(ativa());
        ASSERT_NE(janela, nullptr) << mensagens().join(u'|').toStdString();
    }

    // Looks the name up inside janela, so abre must have run first.
    template <class T> T* filho(const char* nome) { return ui::requireChild<T>(*janela, u8(nome)); }

    // A click on the row of the grid whose field holds the value.
    void clicaLinha(const char* grade, const char* campo, const QVariant& valor)
    {
        // The dataset serves to find the row, then the mouse does the choosing. recNo counts from
        // 1 and the model from 0: request 112, third of three, has recNo 3 and is clicked at row
        // 2.
        auto* g = filho<ui::DBGrid>(grade);
        db::DataSet& linhas = *g->dataSource()->dataSet();
        ASSERT_TRUE(linhas.locate(u8(campo), valor)) << campo;
        const int linha = linhas.recNo() - 1;
        // Moves the cursor away from the row just located, so that it is the click that brings it
        // back there.
        linhas.first();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                          g->visualRect(g->model()->index(linha, 0)).center());
        settle();
        // Confirms that the click landed on the row wanted, before a test edits or deletes the
        // current one.
        ASSERT_EQ(linhas.field(u8(campo)).value().toString(), valor.toString());
    }

    // Index 0 is the requests tab, 1 the history and 2 the documents.
    void mostraAba(int indice)
    {
        auto* abas = filho<QTabWidget>("PageControlSolicit");
        QTest::mouseClick(abas->tabBar(), Qt::LeftButton, {},
                          abas->tabBar()->tabRect(indice).center());
        settle();
    }

    QStringList colunaDaGrade(const char* grade, const char* campo)
    {
        db::DataSet& linhas = *filho<ui::DBGrid>(grade)->dataSource()->dataSet();
        QStringList valores;
        for (linhas.first(); !linhas.eof(); linhas.next())
            valores << linhas.field(u8(campo)).asString();
        // Reading the column moves the shared cursor, so it is put back on the first row. A test
        // that needs another row has to click it after this call.
        linhas.first();
        return valores;
    }

    int linhasDe(const char* tabela, int pedido)
    {
        // A table name cannot be bound, so it goes into the text. The table passed must have a
        // CodSolCredenciamento column.
        return count(u8("SELECT COUNT(*) FROM %1 WHERE CodSolCredenciamento = %2")
                         .arg(QLatin1String(tabela))
                         .arg(pedido));
    }

    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
    TFormCredenciamentoDocente* janela = nullptr;
};

// The person's requests, not another's; one named by an advising stays; one
// deleted takes its history, documents, turns, listings and statements with
// it, and "Não" keeps everything.
TEST_F(EditorSolicitacoesTest, DeletingARequest)
{
    abre(501);
    // 113 exists in the same table but belongs to someone else, so it must not appear.
    EXPECT_EQ(colunaDaGrade("DBGridSolicitacoes", "CodSolCredenciamento"),
              (QStringList{u8("110"), u8("111"), u8("112")}));
    EXPECT_EQ(filho<QLineEdit>("DBEditNomePessoa")->text(), u8("Beatriz Lima"));
    EXPECT_EQ(barra(), u8("01100")) << "no request is added here";

    clicaLinha("DBGridSolicitacoes", "CodSolCredenciamento", 111);
    aciona("ActionExcluir");
    // The refusal is the single message, which shows that no confirmation was asked for first.
    EXPECT_EQ(novasMensagens(),
              QStringList{u8(
                  "Este Professor envolvido em uma orientação! Exclua primeiro sua orientação.")});
    EXPECT_EQ(linhasDe("SOLICITACAOCREDENCIAMENTO", 111), 1);

    clicaLinha("DBGridSolicitacoes", "CodSolCredenciamento", 112);
    // The answer is set before the action, because the question is put while the action runs.
    messages->answer(QMessageBox::No);
    aciona("ActionExcluir");
    ASSERT_EQ(novasMensagens().size(), 1);
    EXPECT_EQ(linhasDe("SOLICITACAOCREDENCIAMENTO", 112), 1);

    messages->answer(QMessageBox::Yes);
    // There is no new click after "Não": the row of 112 is expected to be still the current one.
    aciona("ActionExcluir");
    const QStringList vistas = novasMensagens();
    ASSERT_EQ(vistas.size(), 1);
    EXPECT_TRUE(vistas.front().contains(u8("Confirma Exclusão de Solicitação?")));
    // Counts what is left of 112 in each table that SetUp filled for it, down to the reviewer's
    // statement.
    for (const char* tabela : {"SOLICITACAOCREDENCIAMENTO", "HISTORICOSOLCREDENCIAMENTO",
                               "ANEXOSOLCREDENCIAMENTO", "DILIGENCIACREDENCIAMENTO",
                               "DILIGENCIAANEXOSOLCREDENCIAMEN", "MANIFESTOPARECERISTACREDENC"})
        EXPECT_EQ(linhasDe(tabela, 112), 0) << tabela;
    // The history of 110 must be untouched, so a delete that forgot the request's code in one of
    // these tables would be caught here.
    EXPECT_EQ(linhasDe("HISTORICOSOLCREDENCIAMENTO", 110), 2);
    EXPECT_EQ(colunaDaGrade("DBGridSolicitacoes", "CodSolCredenciamento"),
              (QStringList{u8("110"), u8("111")}));
}

// A post-doctoral or sandwich supervision another desk gave through a
// request after the window listed it keeps the request from being deleted,
// as an advising does; the database refuses it too.
TEST_F(EditorSolicitacoesTest, ARequestASupervisionNamesIsNotDeleted)
{
    abre(501);
    clicaLinha("DBGridSolicitacoes", "CodSolCredenciamento", 110);
    // The other desk writes after the window has read its list. The window can know of the
    // supervision only by asking the database again when it deletes.
    ensinotest::OutraMesa outra(tdb->entry());
    outra.grava([](const QSqlDatabase& base) {
        db::exec(base, u8("INSERT INTO ORIENTACAOALUNODISCIPLINAPG (CodPessoa, "
                          "NrSeqAlunoDisciplinaPG, CodSolCredenciamento, "
                          "NrSeqOrientacaoAlunoDisciplina) VALUES (504, 1, 110, 1)"));
    });
    aciona("ActionExcluir");
    EXPECT_EQ(novasMensagens(),
              QStringList{u8(
                  "Este Professor envolvido em uma orientação! Exclua primeiro sua orientação.")});
    // A refusal must leave nothing half done: the request, both history rows and the supervision
    // are all counted.
    EXPECT_EQ(linhasDe("SOLICITACAOCREDENCIAMENTO", 110), 1);
    EXPECT_EQ(linhasDe("HISTORICOSOLCREDENCIAMENTO", 110), 2);
    EXPECT_EQ(linhasDe("ORIENTACAOALUNODISCIPLINAPG", 110), 1);

    // The second part goes past the window, straight to the database. Request 114 gets no history
    // or documents, so the supervision is the one row here that refers to it and the one that can
    // cause the refusal.
    credtest::pedido(db, {.codigo = 114, .pessoa = 501, .grupo = 2});
    credtest::exec(db, "INSERT INTO ORIENTACAOALUNODISCIPLINAPG (CodPessoa, "
                       "NrSeqAlunoDisciplinaPG, CodSolCredenciamento, "
                       "NrSeqOrientacaoAlunoDisciplina) VALUES (504, 1, 114, 1)");
    try {
        credtest::exec(db, "DELETE FROM SOLICITACAOCREDENCIAMENTO WHERE CodSolCredenciamento = "
                           "114");
        // Reached only when the delete raises no error, which is the failure this looks for.
        ADD_FAILURE() << "a request a supervision names was deleted";
    } catch (const db::DbError& erro) {
        // The kind matters: another database error, such as a mistake in the statement, must not
        // pass for the refusal.
        EXPECT_EQ(erro.kind(), db::DbError::Kind::StillReferenced);
    }
    EXPECT_EQ(linhasDe("SOLICITACAOCREDENCIAMENTO", 114), 1);
}

// A history row given the next day keeps every column it had, its
// documents and the diligence listing of its date; the other row and its
// document stay as they were.
TEST_F(EditorSolicitacoesTest, AMovedHistoryRowKeepsWhatHangsOnIt)
{
    abre(501);
    mostraAba(1);
    EXPECT_EQ(janela->IDENTIFICACAO(), u8("pg0091"));
    ASSERT_EQ(colunaDaGrade("DBGridHistorico", "DataSolicitacao").size(), 2);
    // The first row is the current one when the tab opens, so the edit that follows applies to the
    // row of 10/04/2008.
    EXPECT_EQ(filho<QLineEdit>("DBEditDataSolicitacao")->text(), u8("10/04/2008"));
    aciona("ActionAlterar");
    auto* data = filho<QLineEdit>("DBEditDataSolicitacao");
    testsupport::foca(data);
    // The old date is cleared before typing, and the digits go in without separators: 11042008
    // stands for 11/04/2008.
    data->selectAll();
    QTest::keyClick(data, Qt::Key_Backspace);
    QTest::keyClicks(data, u8("11042008"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    // Back in browsing with no message means that the save went through, so the checks below read
    // a finished change.
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);

    // Searches by the new date, so a row left on the old one gives an empty result and stops the
    // test at the size check.
    const db::RowSet h = db::select(
        db,
        u8("SELECT SitCredenciamento, DataInicio, DataFim, TextoComplementar, "
           "TextoSitCredenciamento, DataFimAnterior, UsuarioUltimaAtu FROM "
           "HISTORICOSOLCREDENCIAMENTO WHERE CodSolCredenciamento = 110 AND DataSolicitacao "
           "= :D"),
        {{u8("D"), quando(2008, 4, 11)}});
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h.value(0, 0).toInt(), 1);
    // From here on the expected values are those SetUp stored, including the two that came from
    // the separate UPDATE.
    EXPECT_EQ(h.dateTime(0, u8("DataInicio")).date(), QDate(2008, 5, 1));
    EXPECT_EQ(h.dateTime(0, u8("DataFim")).date(), QDate(2012, 4, 30));
    EXPECT_EQ(h.value(0, 3).toString(), u8("Texto da Câmara"));
    EXPECT_EQ(h.value(0, 4).toString(), u8("Prazo encurtado"));
    EXPECT_EQ(h.dateTime(0, u8("DataFimAnterior")).date(), QDate(2012, 12, 31));
    // The one column expected to differ: it takes the code of the user signed in.
    EXPECT_EQ(h.value(0, 6).toInt(), 7);
    // Still two rows: the one of 10/04 was moved and not left behind beside its copy.
    EXPECT_EQ(linhasDe("HISTORICOSOLCREDENCIAMENTO", 110), 2);
    // Counts the rows of request 110 in a table on one day of 2008, to tell where the documents
    // and listings ended up.
    const auto naData = [this](const char* tabela, int mes, int dia) {
        return db::selectValue(db,
                               u8("SELECT COUNT(*) FROM %1 WHERE CodSolCredenciamento = 110 AND "
                                  "DataSolicitacao = :D")
                                   .arg(QLatin1String(tabela)),
                               {{u8("D"), quando(2008, mes, dia)}})
            .toInt();
    };
    // Both documents of April are on the 11th and none on the 10th, while the one of September has
    // not moved.
    EXPECT_EQ(naData("ANEXOSOLCREDENCIAMENTO", 4, 11), 2);
    EXPECT_EQ(naData("ANEXOSOLCREDENCIAMENTO", 4, 10), 0);
    EXPECT_EQ(naData("ANEXOSOLCREDENCIAMENTO", 9, 1), 1);
    EXPECT_EQ(naData("DILIGENCIAANEXOSOLCREDENCIAMEN", 4, 11), 1);
}

// What another program stored in the history row, which the window cannot
// show, moves with it to its new date as stored, byte for byte.
TEST_F(EditorSolicitacoesTest, AMovedHistoryRowKeepsWhatTheWindowCouldNotShowAsStored)
{
    const bool sqlite = testsupport::testEngine() == db::Engine::Sqlite;
    // Values that the column accepts but that do not read back as ordinary text or dates. SQLite
    // takes any text in a date column, so it gets two of them; the other engine gets a timestamp
    // that has no calendar day.
    const QStringList plantados =
        sqlite ? QStringList{u8("TextoComplementar = CAST(X'4AE96F' AS TEXT)"),
                             u8("DataFimAnterior = '31/12/2012'")}
               : QStringList{u8("DataFimAnterior = 'infinity'")};
    // Picks the row by its state and not by its date, since the date is what the test changes. The
    // same fragment then finds it before and after the move.
    const QString linha = u8("FROM HISTORICOSOLCREDENCIAMENTO WHERE CodSolCredenciamento = 110 "
                             "AND SitCredenciamento = 1");
    for (const QString& p : plantados)
        credtest::exec(db, (u8("UPDATE HISTORICOSOLCREDENCIAMENTO SET ") + p +
                            u8(" WHERE CodSolCredenciamento = 110 AND SitCredenciamento = 1"))
                               .toUtf8()
                               .constData());
    const QStringList colunas{u8("TextoComplementar"), u8("DataFimAnterior")};
    // Read before the window opens, so nothing the window does can have touched these values yet.
    QStringList antes;
    for (const QString& c : colunas)
        antes << testsupport::storedForm(db, c, linha);
    abre(501);
    mostraAba(1);
    aciona("ActionAlterar");
    auto* data = filho<QLineEdit>("DBEditDataSolicitacao");
    testsupport::foca(data);
    data->selectAll();
    QTest::keyClick(data, Qt::Key_Backspace);
    QTest::keyClicks(data, u8("11042008"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    // Shows first that the row did move; without this, a save that did nothing would also leave
    // the stored values equal.
    EXPECT_EQ(db::selectValue(db, u8("SELECT COUNT(*) ") + linha + u8(" AND DataSolicitacao = :D"),
                              {{u8("D"), quando(2008, 4, 11)}})
                  .toInt(),
              1);
    QStringList depois;
    for (const QString& c : colunas)
        depois << testsupport::storedForm(db, c, linha);
    // The two lists follow the same order of columns, so each value is compared with its own
    // earlier form.
    EXPECT_EQ(depois, antes);
}

// Another desk changes the history row after this desk began giving it
// another date: the move is refused instead of copying the row as this desk
// read it, nothing of it is written, and the date typed stays.
TEST_F(EditorSolicitacoesTest, AHistoryRowAnotherDeskChangedIsNotMoved)
{
    abre(501);
    mostraAba(1);
    aciona("ActionAlterar");
    auto* data = filho<QLineEdit>("DBEditDataSolicitacao");
    testsupport::foca(data);
    data->selectAll();
    QTest::keyClick(data, Qt::Key_Backspace);
    QTest::keyClicks(data, u8("11042008"));
    // Comes after the edit began and the date was typed, but before the save, so the window is
    // holding an outdated copy of the row.
    credtest::exec(db,
                   "UPDATE HISTORICOSOLCREDENCIAMENTO SET DataFim = :F WHERE "
                   "CodSolCredenciamento = 110 AND SitCredenciamento = 1",
                   {{u8("F"), quando(2013, 4, 30)}});
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("O registro foi alterado ou excluído por outro usuário; nenhuma "
                             "linha foi afetada pela alteração.")});
    // The edit stays open after the refusal, with the typed date still in the field.
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
    EXPECT_EQ(data->text(), u8("11/04/2008"));
    const db::RowSet h =
        db::select(db, u8("SELECT DataSolicitacao, DataFim FROM HISTORICOSOLCREDENCIAMENTO WHERE "
                          "CodSolCredenciamento = 110 ORDER BY DataSolicitacao"));
    ASSERT_EQ(h.size(), 2);
    // The row keeps its old date and has the end date of the other desk, 30/04/2013, not the one
    // of 2012 that this window had read.
    EXPECT_EQ(h.dateTime(0, u8("DataSolicitacao")).date(), QDate(2008, 4, 10));
    EXPECT_EQ(h.dateTime(0, u8("DataFim")).date(), QDate(2013, 4, 30));
    // Two documents of April plus one of September: none was copied to the new date or lost.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ANEXOSOLCREDENCIAMENTO WHERE "
                       "CodSolCredenciamento = 110")),
              3);
    // Ends the edit left open by the refusal, before TearDown.
    aciona("ActionCancelar");
}

// A history row deleted takes its attachments along though another program
// stored their date as another text of the same instant (SQLite keeps the
// text): they are found by the instant, and the row is not refused as still
// referenced.
TEST_F(EditorSolicitacoesTest, ADeletedHistoryRowTakesAttachmentsOfItsDateInAnyText)
{
    if (testsupport::testEngine() == db::Engine::Sqlite) {
        // The row and its attachment both, as the other program wrote them.
        credtest::exec(db, "PRAGMA foreign_keys = OFF");
        for (const char* tabela : {"HISTORICOSOLCREDENCIAMENTO", "ANEXOSOLCREDENCIAMENTO"})
            credtest::exec(db, QStringLiteral("UPDATE %1 SET DataSolicitacao = "
                                              "'2008-09-01T00:00:00' WHERE CodSolCredenciamento "
                                              "= 110 AND DataSolicitacao = '2008-09-01'")
                                   .arg(QLatin1String(tabela))
                                   .toUtf8()
                                   .constData());
        // Turned on again before the window opens, because the delete under test has to face the
        // reference checks.
        credtest::exec(db, "PRAGMA foreign_keys = ON");
    }
    ASSERT_EQ(count(u8("SELECT COUNT(*) FROM ANEXOSOLCREDENCIAMENTO WHERE CodSolCredenciamento "
                       "= 110")),
              3);
    if (testsupport::testEngine() == db::Engine::Sqlite) {
        // Shows that the updates above matched a row; otherwise the test would go on with dates in
        // the usual text and prove nothing.
        ASSERT_EQ(count(u8("SELECT COUNT(*) FROM ANEXOSOLCREDENCIAMENTO WHERE DataSolicitacao = "
                           "'2008-09-01T00:00:00'")),
                  1);
    }
    abre(501);
    mostraAba(1);
    // Asks for the row by its instant, whichever text is stored for it.
    clicaLinha("DBGridHistorico", "DataSolicitacao", quando(2008, 9, 1));
    messages->answer(QMessageBox::Yes);
    aciona("ActionExcluir");
    const QStringList vistas = novasMensagens();
    ASSERT_EQ(vistas.size(), 1) << vistas.join(u'|').toStdString();
    EXPECT_TRUE(vistas.front().contains(u8("Confirma Exclusão de Historico de Solicitação?")));
    // One of the two history rows is left, and with it the two documents of April out of the
    // three.
    EXPECT_EQ(linhasDe("HISTORICOSOLCREDENCIAMENTO", 110), 1);
    EXPECT_EQ(linhasDe("ANEXOSOLCREDENCIAMENTO", 110), 2) << "the other row's stay";
}

// Rights on the requests' code only: the requests are edited and deleted,
// the history and documents tabs are not there to edit.
TEST_F(EditorSolicitacoesTest, RequestRightsAloneEditRequestsOnly)
{
    // Without this flag the rights come from the list below, which names the requests' code and
    // leaves out pg0091, the code of the history tab.
    principal->usuario.Gerencia = false;
    principal->usuario.Permissoes = {{u8("pg0090"), true, true, true}};
    abre(501);
    auto* abas = filho<QTabWidget>("PageControlSolicit");
    EXPECT_TRUE(abas->isTabVisible(0));
    EXPECT_FALSE(abas->isTabVisible(1));
    EXPECT_FALSE(abas->isTabVisible(2));
    // All three flags are true, yet Novo stays at 0, as it does for a user with full scope.
    EXPECT_EQ(barra(), u8("01100"));
    aciona("ActionAlterar");
    // During an edit just Salvar and Cancelar are on.
    EXPECT_EQ(barra(), u8("00011"));
    EXPECT_TRUE(filho<QWidget>("ComboVinculo")->isEnabled());
    aciona("ActionCancelar");
}

} // namespace
