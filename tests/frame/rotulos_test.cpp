/*
 * Types into a database-bound edit in a small window and checks that two messages call the field
 * by the label beside the edit: one for a value that cannot be converted, one for a required value
 * left empty. The edit names its data source by object name, so source, label and edit are in
 * place before bindControls runs, and the query is opened after it.
 */
#include "platform/db/dberror.h"
#include "platform/db/querydataset.h"
#include "platform/db/sql.h"
#include "platform/ui/binding.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbwidgets.h"
#include "platform/util/seam.h"
#include "tests/support/seamfakes.h"
#include "tests/support/testdatabase.h"

#include <QGridLayout>
#include <QLabel>
#include <QTest>

namespace {

// A record window's field row on a real table: messages about what is typed
// name the field by its label, the same on both engines (PostgreSQL hands the
// column's name back in lower case).
class RotulosTest : public testsupport::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        db::exec(db, QStringLiteral("CREATE TABLE CARENCIA (Cod INTEGER PRIMARY KEY, "
                                    "PrazoCarencia INTEGER)"));
        db::exec(db, QStringLiteral("INSERT INTO CARENCIA (Cod, PrazoCarencia) VALUES (1, 6)"));
    }

    util::ScopedSeam<ui::MessageService, ui::RecordingMessageService> mensagens;
};

TEST_F(RotulosTest, TypedValueAndMissingValueNameTheFieldAsTheWindowShowsIt)
{
    db::QueryDataSet query(db, QStringLiteral("SELECT Cod, PrazoCarencia FROM CARENCIA"));
    QWidget janela;
    ui::DataSource fonte(&query, &janela);
    fonte.setObjectName(QStringLiteral("dsCarencia"));
    auto* grade = new QGridLayout(&janela);
    grade->addWidget(new QLabel(QStringLiteral("Prazo de Carência:"), &janela), 0, 0);
    auto* prazo = new ui::DBEdit(&janela);
    prazo->setProperty("dataSource", QStringLiteral("dsCarencia"));
    prazo->setProperty("dataField", QStringLiteral("PrazoCarencia"));
    grade->addWidget(prazo, 0, 1);
    ui::bindControls(janela);
    query.open();
    // The column itself accepts NULL, so the refusal of an empty value comes from this flag and
    // not from the database engine.
    query.field(QStringLiteral("PrazoCarencia")).setRequired(true);
    janela.show();

    // Selecting first makes the x replace the 6 of the record. This error goes to the message
    // service, while the missing value surfaces later, as an exception from post().
    prazo->selectAll();
    QTest::keyClicks(prazo, QStringLiteral("x"));
    QTest::keyClick(prazo, Qt::Key_Return);
    prazo->selectAll();
    QTest::keyClick(prazo, Qt::Key_Backspace);
    QTest::keyClick(prazo, Qt::Key_Return);
    try {
        query.post();
        ADD_FAILURE() << "posted without the required value";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Campo 'Prazo de Carência' deve ser preenchido!"));
    }
    EXPECT_EQ(mensagens->texts().value(0),
              QStringLiteral("'x' não é um valor válido para o campo Prazo de Carência."));
    // The refused post leaves the edit pending, so it is dropped before the query and the window
    // are destroyed.
    query.cancel();
}

} // namespace
