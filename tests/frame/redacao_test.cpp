// Every database error reaches the person in the program's words: a duplicate
// key met by a save or by a button's own statement reads the same.
#include "frame/formancestral.h"
#include "frame/verificaerro.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/querydataset.h"
#include "platform/db/sql.h"
#include "platform/db/transaction.h"
#include "platform/ui/messages.h"
#include "tests/support/janelafixture.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Both paths are compared with this one constant, so a wording that differs between the save and
// the button fails the test.
const QString kDuplicadaRedacao = QStringLiteral("Existe um registro que usa esse código!");

// A record window over TIPOALUNO with no error handler of its own, and a
// button that inserts a row by its own statement.
class JanelaRedacao : public frame::TFormAncestral
{
    Q_OBJECT

public:
    // The query gets its SQL and its update statements before `open()`. `SetDataSetAtivo` then
    // hands it to the base, and `FormCreate` runs last, once the dataset and the button exist.
    explicit JanelaRedacao(const frame::Contexto& contexto)
        : TFormAncestral(contexto), query(contexto.db)
    {
        setObjectName(QStringLiteral("JanelaRedacao"));
        query.setCachedUpdates(true);
        query.setSql(QStringLiteral("SELECT CodTipoAluno, NomeTipoAluno FROM TIPOALUNO"));
        query.setUpdateObject(db::UpdateSql::forTable(
            db::Dialect::of(query.database()), QStringLiteral("TIPOALUNO"),
            {QStringLiteral("CodTipoAluno")}, {QStringLiteral("NomeTipoAluno")}));
        query.open();
        botao = new QPushButton(QStringLiteral("Insere"), this);
        botao->setObjectName(QStringLiteral("BotaoInsere"));
        (new QVBoxLayout(this))->addWidget(botao);
        connect(botao, &QPushButton::clicked, this, [this] {
            // A database error thrown by the insert is caught inside the slot and shown as a
            // message. Qt does not support exceptions leaving a slot through signal delivery.
            ui::reportErrors([this] {
                // Code 1 is the row the test has already stored, so a click always meets the key.
                db::exec(query.database(), QStringLiteral("INSERT INTO TIPOALUNO (CodTipoAluno, "
                                                          "NomeTipoAluno) VALUES (1, 'Outro')"));
            });
        });
        SetDataSetAtivo(&query);
        SetIDENTIFICACAO(QStringLiteral("pg0035"));
        FormCreate();
    }

    // Its address goes to the base through `SetDataSetAtivo`, yet as a member of the derived class
    // it is destroyed before the base's destructor runs.
    db::QueryDataSet query;
    QPushButton* botao = nullptr;
};

class RedacaoTest : public janelatest::JanelaTest
{
};

TEST_F(RedacaoTest, ADuplicateKeyReadsAsTheProgramsMessageFromASaveOrAButton)
{
    exec(QStringLiteral(
        "INSERT INTO TIPOALUNO (CodTipoAluno, NomeTipoAluno) VALUES (1, 'Regular')"));
    // `CriaJanela` fills the pointer by reference. It starts null so that the assertion below
    // stops the test if no window was made.
    JanelaRedacao* janela = nullptr;
    principal->CriaJanela(janela);
    settle();
    ASSERT_NE(janela, nullptr);

    aciona("ActionNovo");
    janela->query.field(QStringLiteral("CodTipoAluno")).setValue(1);
    janela->query.field(QStringLiteral("NomeTipoAluno")).setValue(QStringLiteral("Repetido"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{kDuplicadaRedacao});
    // The refused save leaves the record in insertion, so the cancel that follows has something to
    // undo before the button is tried.
    EXPECT_EQ(janela->query.state(), db::DataSetState::Insert);
    aciona("ActionCancelar");
    // The result is dropped on purpose: it takes away whatever the cancel showed, so that the list
    // after the click holds the button's message alone.
    novasMensagens();

    QTest::mouseClick(janela->botao, Qt::LeftButton);
    settle();
    EXPECT_EQ(novasMensagens(), QStringList{kDuplicadaRedacao});
    EXPECT_EQ(messages->shown().last().kind, ui::MessageKind::Error);
}

// A window's own save tells another desk's change by what the person did,
// whatever statement of it met the change (freeing or stamping other rows
// first), and rolls back whole; any other error leaves it as it came.
TEST_F(RedacaoTest, AnOwnSaveTellsAnotherDesksChangeByThePersonsAct)
{
    // `%1` takes the noun of the act, so the three refusals differ in one word: exclusão, inclusão
    // or alteração.
    const QString kRecusa = QStringLiteral("O registro foi alterado ou excluído por outro "
                                           "usuário; nenhuma linha foi afetada pela %1.");
    // The WHERE repeats the name as first read. Once the other connection has written 'Dela', it
    // matches no row, which `execOneRow` reports as an error.
    const QString mudaRegular =
        QStringLiteral("UPDATE TIPOALUNO SET NomeTipoAluno = 'Regular II' WHERE "
                       "CodTipoAluno = 1 AND NomeTipoAluno = 'Regular'");
    const QString excluiRegular = QStringLiteral(
        "DELETE FROM TIPOALUNO WHERE CodTipoAluno = 1 AND NomeTipoAluno = 'Regular'");
    const QString excluiEspecial = QStringLiteral(
        "DELETE FROM TIPOALUNO WHERE CodTipoAluno = 2 AND NomeTipoAluno = 'Especial'");
    const QString insereNovo =
        QStringLiteral("INSERT INTO TIPOALUNO (CodTipoAluno, NomeTipoAluno) VALUES (3, 'Novo')");
    const struct
    {
        const char* nome;
        // Decides the word in the refusal. In the third case a DELETE fails, but the act is
        // Modify, so the text must say alteração.
        db::UpdateKind ato;
        QStringList comandos; // compared, one row each
        QString recusa;
    } casos[] = {
        {"a delete that first updates another row",
         db::UpdateKind::Delete,
         {mudaRegular, excluiEspecial},
         kRecusa.arg(QStringLiteral("exclusão"))},
        {"a new record whose update of another row meets it",
         db::UpdateKind::Insert,
         {insereNovo, mudaRegular},
         kRecusa.arg(QStringLiteral("inclusão"))},
        {"an edit written as a delete and an insert",
         db::UpdateKind::Modify,
         {excluiRegular, insereNovo},
         kRecusa.arg(QStringLiteral("alteração"))},
    };
    const auto tipos = [this] {
        // `db` is both a namespace and the fixture's connection: before `::` the compiler looks up
        // the namespace, as an argument the variable.
        const db::RowSet rs = db::select(
            db, QStringLiteral("SELECT CodTipoAluno, NomeTipoAluno FROM TIPOALUNO ORDER BY 1"));
        QStringList out;
        for (int r = 0; r < rs.size(); ++r)
            out << rs.value(r, 0).toString() + QLatin1Char(' ') + rs.value(r, 1).toString();
        return out;
    };
    // A second connection plays the other desk, so its change is made outside the session that
    // saves.
    QSqlDatabase outra = tdb->openConnection(QStringLiteral("outra"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        exec(QStringLiteral("DELETE FROM TIPOALUNO"));
        exec(QStringLiteral("INSERT INTO TIPOALUNO (CodTipoAluno, NomeTipoAluno) VALUES "
                            "(1, 'Regular'), (2, 'Especial')"));
        // What the window read of the first type, changed at another desk.
        db::exec(outra, QStringLiteral("UPDATE TIPOALUNO SET NomeTipoAluno = 'Dela' WHERE "
                                       "CodTipoAluno = 1"));
        // Read after the other desk's update, so it holds "1 Dela" and "2 Especial". In the second
        // case 'Novo' is inserted before the update fails, and a partial rollback would show here
        // as a third row.
        const QStringList antes = tipos();
        try {
            frame::SalvaPeloAto(db, c.ato, [&] {
                for (const QString& sql : c.comandos)
                    db::execOneRow(db, sql);
            });
            ADD_FAILURE() << "saved";
        } catch (const db::DbError& e) {
            // The kind stays that of the failed statement; it is the text that follows the act.
            EXPECT_EQ(e.kind(), db::DbError::Kind::NoRowAffected);
            EXPECT_EQ(e.text(), c.recusa);
        }
        EXPECT_EQ(tipos(), antes);
        // A transaction left open would take in the statements of the next case.
        EXPECT_FALSE(db::Transaction(db).isRunning());
    }

    // Not another desk's change: the error as the engine gave it.
    try {
        // Code 2 is still stored, because the last case was rolled back, so this insert meets the
        // key. Its act is Delete, yet the kind must stay DuplicateKey.
        frame::SalvaPeloAto(db, db::UpdateKind::Delete, [&] {
            db::exec(db, QStringLiteral("INSERT INTO TIPOALUNO (CodTipoAluno, NomeTipoAluno) "
                                        "VALUES (2, 'Outro')"));
        });
        ADD_FAILURE() << "saved";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), db::DbError::Kind::DuplicateKey);
    }
}

} // namespace

#include "redacao_test.moc"
