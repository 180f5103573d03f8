/*
 * Tests an editor bound to one row of an in-memory dataset that refers to a stored legal
 * instrument by key and also keeps copies of its identification, kind, issuing body and date. The
 * fixture stores two instruments, tells the editor which row field takes which value and binds it
 * through a data source. The tests then drive it by key press, button and dialog, and check the
 * row, the displayed text and the database table. A newly entered instrument is saved while the
 * row is still being inserted, so that the key written to the row is posted with it.
 */
#include "components/diplomalegal/dbdiplomalegal.h"
#include "platform/db/memorydataset.h"
#include "tests/diplomalegal/diplomalegalfixture.h"

#include <QTest>
#include <QToolButton>

using namespace diplomalegal;
using diplomalegaltest::DipLegalTest;

namespace {

// A record window's row that refers to an instrument, with the editor on it.
class CampoTest : public DipLegalTest
{
protected:
    void SetUp() override
    {
        DipLegalTest::SetUp();
        insereDiploma(QStringLiteral("PG00000001"), 16, QStringLiteral("Ata 1/2005"), 300);
        // Stored without an identification, to make the editor fall back on its substitute text.
        insereDiploma(QStringLiteral("PG00000002"), 16, QString(), 300);
        // The order matters: acrescenta gives its values by position, so a field added or moved
        // here must be matched there.
        const struct
        {
            const char* nome;
            db::FieldType tipo;
        } campos[] = {
            {"CodDiploma", db::FieldType::String}, {"Identificacao", db::FieldType::String},
            {"Tipo", db::FieldType::Integer},      {"Orgao", db::FieldType::Integer},
            {"NomeOrgao", db::FieldType::String},  {"Emissao", db::FieldType::Date}};
        for (const auto& c : campos) {
            db::FieldDef d;
            d.name = QString::fromLatin1(c.nome);
            d.type = c.tipo;
            linha.addField(d);
        }
        linha.open();
        // The window is the editor's parent, but the unique_ptr owns it; deleting the editor first
        // also takes it off the window's children, so it is not deleted twice.
        editor = std::make_unique<TDBDiplomaLegal>(db, &janela);
        editor->setObjectName(QStringLiteral("DBDiplomaLegal"));
        editor->CampoASerExibido = QStringLiteral("IdentificacaoDocumento");
        editor->CampoAtualizacaoDiplomaLegal = QStringLiteral("CodDiploma");
        editor->CampoAtualizacaoIdentificacaoDocumento = QStringLiteral("Identificacao");
        editor->CampoAtualizacaoTipoDiplomaLegal = QStringLiteral("Tipo");
        editor->CampoAtualizacaoOrgaoEmissor = QStringLiteral("Orgao");
        editor->CampoAtualizacaoNomeOrgaoEmissor = QStringLiteral("NomeOrgao");
        editor->CampoAtualizacaoDataEmissao = QStringLiteral("Emissao");
        editor->DipLegal().setSiglaSistema(QStringLiteral("PG"));
        editor->DipLegal().setTiposDiplomaLegal(QStringLiteral("16"));
        // Bound last, once the field names are set and the dataset is open.
        editor->setDataSource(&fonte);
        editor->setDataField(QStringLiteral("CodDiploma"));
    }

    void TearDown() override
    {
        // The editor was built on the fixture's connection, so it goes before the base class tears
        // down.
        editor.reset();
        DipLegalTest::TearDown();
    }

    // Only the key varies; the copies always describe "Ata 1/2005", even beside another key or
    // none.
    void acrescenta(const QVariant& chave)
    {
        linha.appendRecord({chave, QStringLiteral("Ata 1/2005"), 16, 300,
                            QStringLiteral("Comissão do PPGMAT"), QDate(2005, 4, 14)});
    }

    QWidget janela;
    db::MemoryDataSet linha;
    ui::DataSource fonte{&linha};
    std::unique_ptr<TDBDiplomaLegal> editor;
};

TEST_F(CampoTest, BackspaceClearsOnlyAnEditedRow)
{
    for (const bool editando : {false, true}) {
        linha.emptyDataSet();
        acrescenta(QStringLiteral("PG00000001"));
        if (editando)
            linha.edit();
        QTest::keyClick(editor.get(), Qt::Key_Backspace);
        // All six fields, not just the key, must be cleared when the row is in edit, and none of
        // them when it is only being browsed.
        for (int i = 0; i < linha.fieldCount(); ++i)
            EXPECT_EQ(linha.field(i).isNull(), editando) << linha.field(i).name().toStdString();
        EXPECT_EQ(editor->Vazio(), editando);
        EXPECT_EQ(editor->text().isEmpty(), editando);
        if (editando)
            linha.cancel();
    }
}

TEST_F(CampoTest, ShowsTheInstrumentsIdentification)
{
    // The text follows the key and not the row's copy: with PG00000002 the row still says "Ata
    // 1/2005", yet the substitute text is shown, and a null key shows nothing.
    const struct
    {
        QVariant chave;
        const char* texto;
    } casos[] = {{QStringLiteral("PG00000001"), "Ata 1/2005"},
                 {QStringLiteral("PG00000002"), "Dip. Legal Informado"},
                 {QVariant(), ""}};
    for (const auto& caso : casos) {
        linha.emptyDataSet();
        acrescenta(caso.chave);
        EXPECT_EQ(editor->text(), QString::fromUtf8(caso.texto)) << caso.texto;
    }
    editor->TxtQuandoCampoASerExibidoEmBranco = QStringLiteral("(sem número)");
    // The row is put in again so that the editor works out its text with the new substitute.
    linha.emptyDataSet();
    acrescenta(QStringLiteral("PG00000002"));
    EXPECT_EQ(editor->text(), QStringLiteral("(sem número)"));
}

TEST_F(CampoTest, ChosenInstrumentIsSavedWithTheRow)
{
    // Without an instrument there is nothing to save.
    linha.append();
    EXPECT_FALSE(editor->SalvaEAtualizaCampo());
    EXPECT_TRUE(linha.field(QStringLiteral("CodDiploma")).isNull());

    // Queued before the click below, which opens the dialog the script answers.
    dialogs->addScript([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Selecione o Diploma Legal"));
        filho(d, "BBNovo")->click();
        db::MemoryDataSet& r = editor->DipLegal().Janela().MDDipLegal;
        r.field(QStringLiteral("DataEmissao")).setValue(QDate(2005, 9, 1));
        r.field(QStringLiteral("IdentificacaoDocumento")).setValue(QStringLiteral("Ata 9/2005"));
        r.field(QStringLiteral("OrgaoEmissor")).setValue(300);
        r.field(QStringLiteral("NomeOrgao")).setValue(QStringLiteral("Comissão do PPGMAT"));
        r.field(QStringLiteral("AssuntoDiplomaLegal")).setValue(QStringLiteral("Bancas"));
        filho(d, "BBOk")->click();
    });
    editor->Botao()->click();
    EXPECT_EQ(linha.field(QStringLiteral("Identificacao")).asString(),
              QStringLiteral("Ata 9/2005"));
    // The script sets no kind; 16 is the only one SetUp allows the editor.
    EXPECT_EQ(linha.field(QStringLiteral("Tipo")).asInteger(), 16);
    EXPECT_EQ(linha.field(QStringLiteral("Orgao")).asInteger(), 300);
    EXPECT_EQ(linha.field(QStringLiteral("Emissao")).asDate(), QDate(2005, 9, 1));
    EXPECT_EQ(editor->text(), QStringLiteral("Ata 9/2005"));

    ASSERT_TRUE(editor->SalvaEAtualizaCampo());
    // The key follows PG00000001 and PG00000002, stored in SetUp, with the prefix given to
    // setSiglaSistema.
    EXPECT_EQ(linha.field(QStringLiteral("CodDiploma")).asString(), QStringLiteral("PG00000003"));
    linha.post();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ADMINI.DIPLOMALEGAL WHERE "
                                   "IdentificacaoDocumento = 'Ata 9/2005'")),
              1);
    // The row naming this instrument exists only in memory, so no stored row stands in the way of
    // the delete.
    EXPECT_TRUE(editor->ExcluiPorChave(QStringLiteral("PG00000003")));
}

} // namespace
