/*
 * Checks how a person record is validated, given its code and saved, how the search finds it
 * afterwards, and who counts as active staff. The dataset uses cached updates, so post validates
 * the row and keeps it in memory, and saveUpdates writes it to the database. The message and
 * dialog services are replaced by test doubles, which lets a queued script work the modal search.
 * The saving tests open the dataset by code, change it, post and save, then read the table or the
 * search result.
 */
#include "components/localiza/pesquisa.h"
#include "frame/dadoslocaliza.h"
#include "pessoas/registropessoa.h"
#include "platform/db/querydataset.h"
#include "platform/db/sql.h"
#include "platform/ui/dbgrid.h"
#include "platform/util/validationerror.h"
#include "tests/support/seamfakes.h"
#include "tests/support/testdatabase.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class RegistroPessoaTest : public testsupport::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        previas = ui::MessageService::setInstance(std::make_unique<ui::RecordingMessageService>());
        auto r = std::make_unique<ui::ScriptedDialogRunner>();
        // Taken before the move below hands ownership to DialogRunner. The plain pointer is kept
        // for queuing scripts and is good until TearDown puts the previous runner back.
        runner = r.get();
        previo = ui::DialogRunner::setInstance(std::move(r));
        pessoa = std::make_unique<db::QueryDataSet>(
            db, QStringLiteral("SELECT * FROM ADMINI.v_PESSOA WHERE CodPessoa = :Codigo"));
        pessoa->setCachedUpdates(true);
        pessoas::PreparaGravacaoPessoa(*pessoa);
        // The codes matter: 1200 is the highest, so the next new person is expected to get 1201.
        // The 'S' mark is what the outside-the-university test expects a save to change.
        for (qlonglong c : {1001, 1002, 1003, 1200})
            db::exec(db,
                     QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, "
                                    "IndicadorForaQorva) VALUES (:C, :N, 'S')"),
                     {{QStringLiteral("C"), c},
                      {QStringLiteral("N"), QStringLiteral("Pessoa %1").arg(c)}});
    }
    void TearDown() override
    {
        // The dataset is released first, while the connection it was built on is still there; the
        // base fixture is torn down last.
        pessoa.reset();
        ui::DialogRunner::setInstance(std::move(previo));
        ui::MessageService::setInstance(std::move(previas));
        DatabaseTest::TearDown();
    }

    void abre(qlonglong codigo)
    {
        // The parameter takes effect when the query opens, hence the close and reopen for each
        // person. Code -1 matches nobody and gives an empty dataset to append to.
        pessoa->close();
        pessoa->setParam(QStringLiteral("Codigo"), codigo);
        pessoa->open();
    }

    // A new person of that name, saved; its code.
    qlonglong inclui(const QString& nome)
    {
        abre(-1);
        pessoa->append();
        pessoa->field(QStringLiteral("NomePessoa")).setValue(nome);
        pessoa->post();
        db::saveUpdates(db, {pessoa.get()});
        // Read after saving, because saveUpdates can replace the code the row had after post.
        return pessoa->field(QStringLiteral("CodPessoa")).asInteger();
    }

    // The names the person search lists for what was typed.
    QStringList achados(const QString& digitado)
    {
        QStringList nomes;
        // The script runs while Escolhe has the dialog open, so it must be queued beforehand. Its
        // captures by reference hold because Escolhe returns before this function does. Cancelling
        // ends the dialog with nothing chosen, hence the empty callback.
        runner->addScript([&](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("EditAcha"))->setText(digitado);
            d.findChild<QPushButton*>(QStringLiteral("btLocaliza"))->click();
            auto* grid = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
            for (int i = 0; i < grid->model()->rowCount(); ++i)
                nomes << grid->model()->index(i, 0).data().toString();
            d.findChild<QPushButton*>(QStringLiteral("btCancelar"))->click();
        });
        auto busca =
            localiza::CriaPesquisa(db, nullptr, "LocalizaPessoa", frame::DefinicaoLocalizaPessoa());
        busca->Escolhe([](db::DataSet&) {});
        return nomes;
    }

    std::unique_ptr<db::QueryDataSet> pessoa;
    ui::ScriptedDialogRunner* runner = nullptr;
    std::unique_ptr<ui::DialogRunner> previo;
    std::unique_ptr<ui::MessageService> previas;
};

// Every person writer refuses a NUL or a direction override pasted into a
// name, naming the field, before anything is stored.
TEST_F(RegistroPessoaTest, AControlCharacterInANameIsRefusedNamingTheField)
{
    const struct
    {
        const char* campo;
        // The inserted characters are U+0000, U+202E (right-to-left override) and U+200F
        // (right-to-left mark).
        QString valor;
        const char* legenda;
    } casos[] = {
        {"NomePessoa", QStringLiteral("ANA") + QChar(u'\0') + QStringLiteral(" LIMA"), "Nome"},
        {"NomeMae", QStringLiteral("RITA ") + QChar(0x202E) + QStringLiteral("AMIL"),
         "Nome da Mãe"},
        {"NomePai", QStringLiteral("JOAO") + QChar(0x200F) + QStringLiteral(" LIMA"),
         "Nome do Pai"},
    };
    for (const auto& c : casos) {
        abre(-1);
        pessoa->append();
        // A valid name goes in first, so the two parent cases cannot be refused for a missing
        // name; the NomePessoa case overwrites it on the next line.
        pessoa->field(QStringLiteral("NomePessoa")).setValue(QStringLiteral("ANA LIMA"));
        pessoa->field(QLatin1String(c.campo)).setValue(c.valor);
        try {
            pessoa->post();
            ADD_FAILURE() << c.campo << ": posted";
        } catch (const util::ValidationError& e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("Campo '%1' contém caractere de controle! Verifique.")
                          .arg(QString::fromUtf8(c.legenda)));
        }
        // Drops the refused row, so the next case does not start with an insert still pending.
        pessoa->cancel();
    }
    EXPECT_EQ(db::selectValue(db, QStringLiteral("SELECT COUNT(*) FROM ADMINI.PESSOA")).toInt(), 4);
}

TEST_F(RegistroPessoaTest, AnAccentedNameIsFoundTypedWithoutAccentsAndARenameOnlyByTheNewName)
{
    const qlonglong codigo = inclui(QStringLiteral("João Estêvão Conceição"));
    EXPECT_EQ(codigo, 1201);
    EXPECT_EQ(achados(QStringLiteral("Joao Estevao Conc")),
              QStringList{QStringLiteral("João Estêvão Conceição")});

    // The rename must refresh the stored search name too: the old name has to stop matching, and
    // the new one has to match without its accent.
    abre(codigo);
    pessoa->edit();
    pessoa->field(QStringLiteral("NomePessoa")).setValue(QStringLiteral("Zuleica Brandão"));
    pessoa->post();
    db::saveUpdates(db, {pessoa.get()});
    EXPECT_TRUE(achados(QStringLiteral("Joao Estevao")).isEmpty());
    EXPECT_EQ(achados(QStringLiteral("Zuleica Brandao")),
              QStringList{QStringLiteral("Zuleica Brandão")});
}

// The edit touches just the telephone of a person seeded with 'S', so the 'N' read back comes from
// saving and not from the edit.
TEST_F(RegistroPessoaTest, APersonMarkedOutsideTheUniversityIsSavedAsInside)
{
    abre(1200);
    pessoa->edit();
    pessoa->field(QStringLiteral("Telefone")).setValue(QStringLiteral("4833330000"));
    pessoa->post();
    db::saveUpdates(db, {pessoa.get()});
    EXPECT_EQ(db::selectValue(db, QStringLiteral("SELECT IndicadorForaQorva FROM ADMINI.PESSOA "
                                                 "WHERE CodPessoa = 1200"))
                  .toString(),
              QStringLiteral("N"));
}

TEST_F(RegistroPessoaTest, TheNewKeyIsReadAgainWhenSaved)
{
    abre(-1);
    pessoa->append();
    pessoa->field(QStringLiteral("NomePessoa")).setValue(QStringLiteral("Renata Falcão"));
    pessoa->post();
    // The code seen after post is provisional. If it is 1201, the second connection stores 1201
    // first and the save must land on 1202 instead of colliding.
    const qlonglong provisoria = pessoa->field(QStringLiteral("CodPessoa")).asInteger();
    // Another desk takes that code before this one saves.
    QSqlDatabase outra = tdb->openConnection(QStringLiteral("outra"));
    db::exec(outra,
             QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa) VALUES (:C, 'X')"),
             {{QStringLiteral("C"), provisoria}});
    db::saveUpdates(db, {pessoa.get()});
    EXPECT_EQ(db::selectValue(db, QStringLiteral("SELECT CodPessoa FROM ADMINI.PESSOA "
                                                 "WHERE NomeConsulta = 'RENATA FALCAO'"))
                  .toLongLong(),
              provisoria + 1);
}

TEST_F(RegistroPessoaTest, OnlyAServantWithoutALeavingDateIsActiveStaff)
{
    // Registrations 50001 to 50003 go to persons 1001 to 1003, and 1200 gets none. The next insert
    // gives functional data to the first two, which leaves 50003 as a servant without a bond.
    for (int m : {1, 2, 3})
        db::exec(db,
                 QStringLiteral("INSERT INTO ADMINI.SERVIDOR (MatriculaServidor, CodPessoa) "
                                "VALUES (:M, :C)"),
                 {{QStringLiteral("M"), 50000 + m}, {QStringLiteral("C"), 1000 + m}});
    db::exec(db,
             QStringLiteral("INSERT INTO ADMINI.DADOFUNCIONAL (MatriculaServidor, NrVinculo, "
                            "DataDesligamento) VALUES (50001, 1, NULL), (50002, 1, '2020-03-01')"));
    EXPECT_TRUE(pessoas::Servidor(db, 1001));  // registration 50001
    EXPECT_FALSE(pessoas::Servidor(db, 1002)); // 50002 left
    EXPECT_FALSE(pessoas::Servidor(db, 1003)); // no functional data
    EXPECT_FALSE(pessoas::Servidor(db, 1200)); // not a servant
}

} // namespace
