/*
 * Drives a master-detail window through its toolbar actions and checks that a new master and its
 * details reach the database as one unit or not at all. Both datasets cache their updates, so a
 * post changes memory and a single save call writes master and details together. The fixture
 * creates the tables, opens the window and renders the stored rows as one string, which the tests
 * compare before and after saving, cancelling, a key conflict, a lost session and closing. Cache
 * state, form state, toolbar and message boxes are checked alongside, since the window must still
 * allow another try after a failed save.
 */
#include "frame/formcadastromestredetalhe.h"
#include "frame/verificaerro.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/querydataset.h"
#include "platform/ui/datasource.h"
#include "tests/support/janelafixture.h"

#include <QPointer>
#include <QTabWidget>

namespace {

using janelatest::JanelaTest;

// A master (T_MESTRE) with its details (T_DETALHE) on the second tab; a new
// master and its details are saved together.
class JanelaMestreDetalhe : public frame::TFormCadastroMestreDetalhe
{
    Q_OBJECT

public:
    // Both datasets are fully configured before they are opened, and FormCreate() runs last, once
    // DataSetMestre and the tab connection are in place.
    explicit JanelaMestreDetalhe(const frame::Contexto& contexto)
        : TFormCadastroMestreDetalhe(contexto)
    {
        const QSqlDatabase base = contexto.db;
        const db::Dialect dialeto = db::Dialect::of(base);
        mestre.setDatabase(base);
        mestre.setSql(QStringLiteral("SELECT Cod, Nome FROM T_MESTRE ORDER BY Cod"));
        // With cached updates post() leaves the row in memory; SalvarInclusaoMestre() later sends
        // it together with the details.
        mestre.setCachedUpdates(true);
        mestre.setUpdateObject(db::UpdateSql::forTable(dialeto, QStringLiteral("T_MESTRE"),
                                                       {QStringLiteral("Cod")},
                                                       {QStringLiteral("Nome")}));
        // Supplies Cod for a new master. With master 1 stored the tests expect 2, and that number
        // must be set before a detail is added, because the detail copies it.
        mestre.addKeyGenerator({.field = "Cod", .table = "T_MESTRE"});
        detalhe.setDatabase(base);
        detalhe.setSql(QStringLiteral(
            "SELECT CodMestre, Seq, Texto FROM T_DETALHE WHERE CodMestre = :Cod ORDER BY Seq"));
        detalhe.setCachedUpdates(true);
        detalhe.setUpdateObject(db::UpdateSql::forTable(
            dialeto, QStringLiteral("T_DETALHE"),
            {QStringLiteral("CodMestre"), QStringLiteral("Seq")}, {QStringLiteral("Texto")}));
        // Feeds the master's current Cod to the :Cod parameter of the detail query, so the detail
        // dataset holds the rows of one master.
        detalhe.setMasterSource(&mestre, {QStringLiteral("Cod")});
        // Fills both key columns of a new detail: CodMestre from the master's current row, Seq
        // from the counter. For new master 2 with the counter at 0, the first detail becomes 2.1
        // and the second 2.2.
        detalhe.events().newRecord = [this](db::DataSet& d) {
            d.field(QStringLiteral("CodMestre"))
                .setValue(mestre.field(QStringLiteral("Cod")).value());
            d.field(QStringLiteral("Seq")).setValue(++ultimaSeq);
        };
        // Master and details share one error rule: report the database error, then abort the
        // update. The conflict case relies on this to find the rows still pending afterwards.
        for (db::DataSet* ds :
             {static_cast<db::DataSet*>(&mestre), static_cast<db::DataSet*>(&detalhe)})
            ds->events().updateError = [](db::DataSet&, const db::DbError& e, db::UpdateKind) {
                frame::VerificaErro(e);
                return db::UpdateAction::Abort;
            };
        new ui::DataSource(&mestre, this);
        new ui::DataSource(&detalhe, this);
        DataSetMestre = &mestre;
        connect(APageControl(), &QTabWidget::currentChanged, this, &JanelaMestreDetalhe::mostra);
        // The master opens first because the detail query takes its parameter from the master's
        // current row.
        mestre.open();
        detalhe.open();
        SetIDENTIFICACAO(QStringLiteral("pg0026"));
        FormCreate();
    }

    // Makes the tab's dataset the active one and derives the form state from it. The dataset state
    // alone is not enough: once a new master is posted to the cache it is in Browse, yet tab 0
    // must still show Inclusao while IncluindoMestre() holds. On tab 1 the same moment gives
    // Navegando, so further details can be added.
    void mostra(int aba)
    {
        SetDataSetAtivo(aba == 0 ? static_cast<db::DataSet*>(&mestre) : &detalhe);
        const db::DataSetState s = DataSetAtivo()->state();
        // A new master waits on its tab for Salvar or Cancelar.
        const bool mestreNovo = aba == 0 && IncluindoMestre();
        AlteraEstadoForm(s == db::DataSetState::Insert || mestreNovo ? EstadoForm::Inclusao
                         : s == db::DataSetState::Edit               ? EstadoForm::Edicao
                                                                     : EstadoForm::Navegando);
    }

    db::QueryDataSet mestre;
    db::QueryDataSet detalhe;
    // Last Seq handed out. It is not read from the table and does not restart for another master,
    // so a test that expects particular numbers resets it.
    int ultimaSeq = 0;

protected:
    void FormActivate() override { mostra(APageControl()->currentIndex()); }

    // The master is listed before the details so its row is written first. The inherited step
    // comes after the write; when the write fails, the tests expect IncluindoMestre() to remain
    // true so that Salvar can be repeated.
    void SalvarInclusaoMestre() override
    {
        ConfirmaEdicaoCorrente();
        mestre.post();
        db::saveUpdates(mestre.database(), {&mestre, &detalhe});
        TFormCadastroMestreDetalhe::SalvarInclusaoMestre();
    }
};

class MestreDetalheTest : public JanelaTest
{
protected:
    // The tables and their first rows must exist before CriaJanela(), since the window's
    // constructor opens both queries.
    void SetUp() override
    {
        JanelaTest::SetUp();
        exec(QStringLiteral(
            "CREATE TABLE T_MESTRE (Cod INTEGER NOT NULL PRIMARY KEY, Nome VARCHAR(40) NOT NULL)"));
        exec(QStringLiteral("CREATE TABLE T_DETALHE (CodMestre INTEGER NOT NULL, Seq INTEGER NOT "
                            "NULL, Texto VARCHAR(40), PRIMARY KEY (CodMestre, Seq))"));
        exec(QStringLiteral("INSERT INTO T_MESTRE (Cod, Nome) VALUES (1, 'Um')"));
        exec(QStringLiteral("INSERT INTO T_DETALHE (CodMestre, Seq, Texto) VALUES (1, 1, 'a')"));
        principal->CriaJanela(janela);
        settle();
        ASSERT_EQ(ativa(), janela);
    }

    // QTabWidget emits currentChanged only when the index really changes, so selecting the tab
    // already on view does not run mostra() again.
    void aba(int indice)
    {
        janela->findChild<QTabWidget*>(QStringLiteral("APageControl"))->setCurrentIndex(indice);
    }

    // Reads the tables with fresh queries instead of the window's datasets, so cached rows do not
    // appear. Masters come first, then details: the initial rows give "1 Um,1.1 a".
    QString gravado()
    {
        const db::RowSet m =
            db::select(db, QStringLiteral("SELECT Cod, Nome FROM T_MESTRE ORDER BY Cod"));
        const db::RowSet d = db::select(
            db,
            QStringLiteral("SELECT CodMestre, Seq, Texto FROM T_DETALHE ORDER BY CodMestre, Seq"));
        QStringList out;
        for (int r = 0; r < m.size(); ++r)
            out << QStringLiteral("%1 %2").arg(m.value(r, 0).toInt()).arg(m.value(r, 1).toString());
        for (int r = 0; r < d.size(); ++r)
            out << QStringLiteral("%1.%2 %3")
                       .arg(d.value(r, 0).toInt())
                       .arg(d.value(r, 1).toInt())
                       .arg(d.value(r, 2).toString());
        return out.join(QLatin1Char(','));
    }

    // A new master with details n1 and n2, n2 then deleted in the cache.
    void novoMestreComDetalhes()
    {
        const QString antes = gravado();
        aba(0);
        aciona("ActionNovo");
        ASSERT_TRUE(janela->IncluindoMestre());
        janela->mestre.field(QStringLiteral("Nome")).setValue(QStringLiteral("Novo"));
        aba(1);
        for (const char* texto : {"n1", "n2"}) {
            aciona("ActionNovo");
            // The master went into the cache before its first detail.
            EXPECT_EQ(janela->mestre.state(), db::DataSetState::Browse);
            EXPECT_TRUE(janela->mestre.updatesPending());
            EXPECT_EQ(janela->detalhe.state(), db::DataSetState::Insert);
            janela->detalhe.field(QStringLiteral("Texto")).setValue(QLatin1String(texto));
            aciona("ActionSalvar");
            EXPECT_EQ(janela->detalhe.state(), db::DataSetState::Browse);
            EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
        }
        // The answer is queued before the action because the confirmation is asked while
        // ActionExcluir runs.
        messages->answer(QMessageBox::Yes);
        // The current row is n2, the last one added. Its removal leaves n1 as the one detail to
        // store, which is why the saved result has 2.1 and no 2.2.
        aciona("ActionExcluir");
        EXPECT_EQ(messages->shown().last().title, QStringLiteral("Confirmação!"));
        EXPECT_EQ(janela->detalhe.recordCount(), 1);
        // Nothing reached the database.
        EXPECT_EQ(gravado(), antes);
        // Returning to the master's tab runs mostra(), which finds the posted master still being
        // included and shows the toolbar of an insertion.
        aba(0);
        EXPECT_EQ(barra(), QStringLiteral("00011"));
    }

    JanelaMestreDetalhe* janela = nullptr;
};

TEST_F(MestreDetalheTest, ANewMasterAndItsDetailsAreSavedOrCancelledTogether)
{
    // The cases share one window and database, so their order matters: the first two leave master
    // 2 unstored and its key free again, and the saving case comes last because it takes that key.
    const struct
    {
        const char* caso;
        bool conflito; // a detail row of the master's future key already exists
        const char* fim;
        QStringList mensagens;
        const char* gravado;
    } casos[] = {
        {"cancelar", false, "ActionCancelar", {}, "1 Um,1.1 a"},
        {"conflito",
         true,
         "ActionSalvar",
         {QStringLiteral("Existe um registro que usa esse código!")},
         "1 Um,1.1 a,2.1 x"},
        {"salvar", false, "ActionSalvar", {}, "1 Um,2 Novo,1.1 a,2.1 n1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        novasMensagens();
        // Restarts the numbering so that n1 gets Seq 1 in each case; the conflict depends on it
        // colliding with the row (2, 1).
        janela->ultimaSeq = 0;
        novoMestreComDetalhes();
        // Drops the deletion prompt raised by the helper, so the next check sees just the messages
        // of the final action.
        novasMensagens();
        // Another station wrote a detail row under the master's future key.
        if (c.conflito)
            exec(
                QStringLiteral("INSERT INTO T_DETALHE (CodMestre, Seq, Texto) VALUES (2, 1, 'x')"));
        aciona(c.fim);
        EXPECT_EQ(novasMensagens(), c.mensagens);
        // In the conflict case master 2 must be missing too, although it is written before the
        // detail that fails: the whole save is undone, leaving only the other station's 2.1 x.
        EXPECT_EQ(gravado(), QLatin1String(c.gravado));
        if (c.conflito) {
            // Everything stays in the cache; Cancelar on the master drops it all.
            EXPECT_TRUE(janela->IncluindoMestre());
            EXPECT_TRUE(janela->mestre.updatesPending());
            EXPECT_TRUE(janela->detalhe.updatesPending());
            aciona("ActionCancelar");
            // Frees the key (2, 1) for the saving case that follows.
            exec(QStringLiteral("DELETE FROM T_DETALHE WHERE CodMestre = 2"));
        }
        EXPECT_FALSE(janela->IncluindoMestre());
        EXPECT_FALSE(janela->mestre.updatesPending());
        EXPECT_FALSE(janela->detalhe.updatesPending());
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
        EXPECT_EQ(barra(), QStringLiteral("11100"));
    }
    EXPECT_EQ(janela->mestre.recordCount(), 2);
}

// The session ends while a new master's details are written: the box waits
// with no transaction running, master and details stay in the cache, and the
// next Salvar stores them.
TEST_F(MestreDetalheTest, ASessionLostWhileSavingANewMasterLeavesNoTransactionWhileTheBoxWaits)
{
    if (testsupport::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "a SQLite connection has no server session to lose";
    bool perde = true;
    janela->detalhe.events().updateRecord = [&](db::DataSet& d, db::UpdateKind tipo) {
        // std::exchange returns the old value and stores false, so the session is dropped at the
        // first detail write only. By then the master, listed first in the save, has already been
        // sent, which makes this a loss halfway through.
        if (std::exchange(perde, false))
            perdeSessaoPrincipal();
        d.applyUpdateObject(tipo);
        // Applied tells the dataset that the handler has written the row itself.
        return db::UpdateAction::Applied;
    };
    novoMestreComDetalhes();
    novasMensagens();
    aciona("ActionSalvar");
    const QStringList caixas = novasMensagens();
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_TRUE(caixas.first().startsWith(QStringLiteral("A conexão com o servidor foi perdida")))
        << caixas.first().toStdString();
    EXPECT_EQ(gravado(), QStringLiteral("1 Um,1.1 a"));
    EXPECT_TRUE(janela->IncluindoMestre());
    EXPECT_TRUE(janela->mestre.updatesPending());
    EXPECT_TRUE(janela->detalhe.updatesPending());

    // The flag is now false, so the same cached rows go through without being typed again.
    aciona("ActionSalvar");
    EXPECT_TRUE(novasMensagens().isEmpty());
    EXPECT_EQ(gravado(), QStringLiteral("1 Um,2 Novo,1.1 a,2.1 n1"));
    EXPECT_FALSE(janela->IncluindoMestre());
}

// The session ends while a changed master is saved: the box says the save
// was lost, the window keeps what was typed with the master's details, and
// the next Salvar reconnects and stores it. SQLite has no session to lose:
// the same steps save at once.
TEST_F(MestreDetalheTest, ASessionLostWhileSavingAChangedMasterKeepsWhatWasTyped)
{
    const bool pg = testsupport::testEngine() == db::Engine::Postgres;
    // On SQLite the flag starts false: the handler just applies the update, the first Salvar
    // succeeds and the block for the lost session is skipped.
    bool perde = pg;
    janela->mestre.events().updateRecord = [&](db::DataSet& d, db::UpdateKind tipo) {
        if (std::exchange(perde, false))
            perdeSessaoPrincipal();
        d.applyUpdateObject(tipo);
        return db::UpdateAction::Applied;
    };
    aba(0);
    aciona("ActionAlterar");
    janela->mestre.field(QStringLiteral("Nome")).setValue(QStringLiteral("Um alterado"));
    novasMensagens();
    aciona("ActionSalvar");
    if (pg) {
        const QStringList caixas = novasMensagens();
        ASSERT_EQ(caixas.size(), 1);
        EXPECT_TRUE(caixas.first().startsWith(
            QStringLiteral("A conexão com o servidor foi perdida durante a gravação")))
            << caixas.first().toStdString();
        EXPECT_EQ(gravado(), QStringLiteral("1 Um,1.1 a"));
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
        EXPECT_EQ(janela->mestre.field(QStringLiteral("Nome")).asString(),
                  QStringLiteral("Um alterado"));
        EXPECT_TRUE(janela->detalhe.isActive());
        EXPECT_EQ(janela->detalhe.recordCount(), 1);
        aciona("ActionSalvar");
    }
    // On Postgres the box of the failed save was already consumed above, so this covers the second
    // Salvar; on SQLite it covers the single one.
    EXPECT_TRUE(novasMensagens().isEmpty());
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
    EXPECT_EQ(gravado(), QStringLiteral("1 Um alterado,1.1 a"));
    // Every dataset of the window opens again.
    janela->detalhe.close();
    janela->detalhe.open();
    EXPECT_EQ(janela->detalhe.recordCount(), 1);
}

TEST_F(MestreDetalheTest, ClosingWithANewMasterInTheCacheAsksFirst)
{
    novoMestreComDetalhes();
    // The master is in Browse, so its state alone would not reveal unsaved work; the question has
    // to come from what is still pending.
    ASSERT_EQ(janela->mestre.state(), db::DataSetState::Browse);
    // QPointer turns null when the window is destroyed, whereas janela would keep the old address;
    // the loop therefore tests viva before using the window.
    QPointer<JanelaMestreDetalhe> viva(janela);
    // No goes first because it keeps the window open for the second round; Yes destroys it.
    for (const auto resposta : {QMessageBox::No, QMessageBox::Yes}) {
        novasMensagens();
        messages->answer(resposta);
        janela->parentWidget()->close();
        settle();
        EXPECT_EQ(novasMensagens().size(), 1);
        EXPECT_EQ(bool(viva), resposta == QMessageBox::No);
        if (viva) {
            EXPECT_TRUE(janela->detalhe.updatesPending());
        }
    }
    // Closing with Yes discards the cached master and detail instead of saving them.
    EXPECT_EQ(gravado(), QStringLiteral("1 Um,1.1 a"));
}

} // namespace

#include "mestredetalhe_test.moc"
