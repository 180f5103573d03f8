/*
 * Drives the person window the way a user would: it picks tabs and types, enters text, triggers
 * actions by name, then compares the messages and table rows with what is expected. The fixture
 * seeds people, types and phones, opens the window on person 500, and gives the tests small
 * helpers for the widgets. Writes go through the window's actions, while the checks mostly read
 * the database directly, so they cover what was stored and not just what is displayed. A test has
 * to show a sub-tab before it triggers an action on it.
 */
#include "frame/dados.h"
#include "platform/util/validationerror.h"
#include "tests/pessoas/janelapessoa.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

using pessoatest::JanelaPessoaTeste;

// Person 500 with phones 1 and 3 (2 was deleted), on the window's address tab.
class ContatosTest : public janelatest::JanelaTest
{
protected:
    void SetUp() override
    {
        JanelaTest::SetUp();
        // Rows go in with the referenced ones first: people before staff, types before phones. The
        // two type names are the texts that tipo() later looks up in the combos. The gap at phone
        // 2 matters: a new phone numbered by row count plus one would get 3, and by first free
        // number 2, while the largest plus one gives 4.
        for (const char* sql : {
                 "INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa) VALUES (500, 'Ana Teste')",
                 "INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa) VALUES (501, 'Bia Servidora')",
                 "INSERT INTO ADMINI.SERVIDOR (MatriculaServidor, CodPessoa) VALUES (9, 501)",
                 "INSERT INTO ADMINI.DADOFUNCIONAL (MatriculaServidor, NrVinculo) VALUES (9, 1)",
                 "INSERT INTO ADMINI.TIPOENDERECO (CodTipoEndereco, DenominacaoTipoEndereco) "
                 "VALUES (1, 'Residencial')",
                 "INSERT INTO ADMINI.TIPOENDERECO (CodTipoEndereco, DenominacaoTipoEndereco) "
                 "VALUES (2, 'Comercial')",
                 "INSERT INTO ADMINI.TELEFONEALTERNATIVO (NrSeqTelefone, CodPessoa, "
                 "CodTipoEndereco, Telefone) VALUES (1, 500, 1, '4830000001')",
                 "INSERT INTO ADMINI.TELEFONEALTERNATIVO (NrSeqTelefone, CodPessoa, "
                 "CodTipoEndereco, Telefone) VALUES (3, 500, 1, '4830000003')",
             })
            exec(QString::fromUtf8(sql));
        // janela is still null here; the call has to set it, since the following lines use it as
        // the open window.
        principal->CriaJanela(janela);
        settle();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against
        // the wrong window.
        ASSERT_EQ(ativa(), janela);
        janela->AbrePessoa(500);
    }

    // The person shows the address tab and one of its sub-tabs.
    void mostra(const char* subAba)
    {
        auto* abas = janela->findChild<QTabWidget*>(QStringLiteral("PageControlPessoa"));
        abas->setCurrentWidget(janela->FrameContatos);
        auto* sub = janela->findChild<QTabWidget*>(QStringLiteral("PageControlContatos"));
        sub->setCurrentWidget(janela->findChild<QWidget*>(QString::fromUtf8(subAba)));
        settle();
    }
    // Selects a type by its visible text. A missing text ends this helper only; the calling test
    // goes on with the failure recorded.
    void tipo(const char* combo, const QString& nome)
    {
        auto* c = janela->findChild<QComboBox*>(QString::fromUtf8(combo));
        const int i = c->findText(nome);
        ASSERT_GE(i, 0) << combo;
        c->setCurrentIndex(i);
        // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so it is
        // emitted by hand to let handlers of that signal run.
        emit c->activated(i);
    }
    void digita(const char* edit, const QString& texto)
    {
        auto* e = janela->findChild<QLineEdit*>(QString::fromUtf8(edit));
        // With the old text selected, the first key replaces it; otherwise the typed digits would
        // be added to the number already in the field.
        e->selectAll();
        QTest::keyClicks(e, texto);
    }
    // Reads person 500's phones from the table as "number:phone", ordered by number, so one
    // comparison covers both the numbering and the contents.
    QStringList telefones()
    {
        const db::RowSet rs = db::select(
            db, QStringLiteral("SELECT NrSeqTelefone, Telefone FROM ADMINI.TELEFONEALTERNATIVO "
                               "WHERE CodPessoa = 500 ORDER BY NrSeqTelefone"));
        QStringList out;
        for (int r = 0; r < rs.size(); ++r)
            out << rs.value(r, 0).toString() + QLatin1Char(':') + rs.value(r, 1).toString();
        return out;
    }

    JanelaPessoaTeste* janela = nullptr;
};

TEST_F(ContatosTest, ANewPhoneTakesTheLargestNumberPlusOneAndAnEditedOneKeepsItsNumber)
{
    mostra("TabTelefoneAlternativo");
    aciona("ActionNovo");
    tipo("ComboTipoTelefone", QStringLiteral("Comercial"));
    digita("EditTelefoneAlt", QStringLiteral("4830000004"));
    aciona("ActionSalvar");
    EXPECT_TRUE(novasMensagens().isEmpty());
    EXPECT_EQ(telefones(),
              (QStringList{QStringLiteral("1:4830000001"), QStringLiteral("3:4830000003"),
                           QStringLiteral("4:4830000004")}));

    // Moves to phone 1, the row ActionAlterar is then expected to edit. After saving, 1 holds the
    // new digits, while 3 and 4 stay as they were.
    janela->FrameContatos->QueryTelefoneAlternativo.first();
    aciona("ActionAlterar");
    digita("EditTelefoneAlt", QStringLiteral("4830000009"));
    aciona("ActionSalvar");
    EXPECT_TRUE(novasMensagens().isEmpty());
    EXPECT_EQ(telefones(),
              (QStringList{QStringLiteral("1:4830000009"), QStringLiteral("3:4830000003"),
                           QStringLiteral("4:4830000004")}));
}

TEST_F(ContatosTest, ARowMissingWhatItNeedsIsRefusedAndNothingIsWritten)
{
    QString emailInvalido;
    // The expected text is taken from the validator itself, so the test doesn't repeat its
    // wording. If nothing is thrown the string stays empty and the assertion below stops the test.
    try {
        frame::ValidaEmail(QStringLiteral("ana@@exemplo"));
    } catch (const util::ValidationError& e) {
        emailInvalido = e.message();
    }
    ASSERT_FALSE(emailInvalido.isEmpty());
    const struct
    {
        const char* subAba;
        // Null leaves the type unselected, which is the omission the first two cases test. The
        // other two choose a type and fail on a malformed address or a missing city.
        const char* combo;
        const char* edit;
        const char* texto;
        QString mensagem;
        const char* tabela;
    } casos[] = {
        {"TabTelefoneAlternativo", nullptr, "EditTelefoneAlt", "4830000005",
         QStringLiteral("É necessário preencher o campo ''Tipo de Telefone''."),
         "TELEFONEALTERNATIVO"},
        {"TabEmailAlternativo", nullptr, "EditEMailAlt", "ana@exemplo.com",
         QStringLiteral("É necessário preencher o campo ''Tipo de E-Mail''."), "EMAILALTERNATIVO"},
        {"TabEmailAlternativo", "ComboTipoEmail", "EditEMailAlt", "ana@@exemplo", emailInvalido,
         "EMAILALTERNATIVO"},
        {"TabEnderecoAlternativo", "ComboTipoEnderecoAlt", "EditLogradouroAlt", "Rua A",
         QStringLiteral("É necessário preencher o campo Cidade."), "ENDERECOALTERNATIVO"},
    };
    for (const auto& c : casos) {
        // Counted afresh for each case, because two of the cases share a table and the phone table
        // already has rows from SetUp.
        const int antes =
            count(QStringLiteral("SELECT COUNT(*) FROM ADMINI.%1").arg(QLatin1String(c.tabela)));
        mostra(c.subAba);
        aciona("ActionNovo");
        if (c.combo)
            tipo(c.combo, QStringLiteral("Residencial"));
        digita(c.edit, QString::fromUtf8(c.texto));
        aciona("ActionSalvar");
        // Compares the whole list, so a second message would fail the case just as a missing one
        // would.
        EXPECT_EQ(novasMensagens(), QStringList{c.mensagem}) << c.texto;
        EXPECT_EQ(
            count(QStringLiteral("SELECT COUNT(*) FROM ADMINI.%1").arg(QLatin1String(c.tabela))),
            antes)
            << c.texto;
        // Drops the refused entry before the next case starts a new one.
        aciona("ActionCancelar");
    }

    // An e-mail row with a type and no address is kept, as the first one.
    mostra("TabEmailAlternativo");
    aciona("ActionNovo");
    tipo("ComboTipoEmail", QStringLiteral("Comercial"));
    aciona("ActionSalvar");
    EXPECT_TRUE(novasMensagens().isEmpty());
    // The query selects NrSeqEMail, so the value compared is the row's sequence number and not a
    // number of rows. It is 1 because none of the refused e-mails was stored.
    EXPECT_EQ(count(QStringLiteral("SELECT NrSeqEMail FROM ADMINI.EMAILALTERNATIVO "
                                   "WHERE CodPessoa = 500 AND EMail IS NULL")),
              1);
}

// An address without a state or a country is listed with those names empty:
// one typed here without either, one stored with a state alone.
TEST_F(ContatosTest, AnAddressWithoutStateOrCountryIsListed)
{
    exec(QStringLiteral("INSERT INTO ADMINI.UF (UF, NomeEstado) VALUES ('SC', 'Santa Catarina')"));
    exec(QStringLiteral("INSERT INTO ADMINI.ENDERECOALTERNATIVO (CodPessoa, NrSeqEndereco, "
                        "Logradouro, Cidade, UF, CodTipoEndereco) VALUES (500, 1, 'Rua B', "
                        "'Qorva', 'SC', 1)"));
    // The address was inserted after SetUp had opened person 500, so the person is opened again to
    // load it.
    janela->AbrePessoa(500);
    mostra("TabEnderecoAlternativo");
    aciona("ActionNovo");
    tipo("ComboTipoEnderecoAlt", QStringLiteral("Residencial"));
    digita("EditLogradouroAlt", QStringLiteral("Rua A"));
    digita("EditCidadeAlt", QStringLiteral("Qorva"));
    aciona("ActionSalvar");
    EXPECT_TRUE(novasMensagens().isEmpty());
    // Opening once more reads both addresses back from the database, with the state and country
    // names looked up.
    janela->AbrePessoa(500);
    db::DataSet& q = janela->FrameContatos->QueryEnderecoAlternativo;
    QStringList listados;
    // Empty names keep their place between the separators: a state without a country gives "Rua
    // B|Santa Catarina|", and neither gives "Rua A||".
    for (q.first(); !q.eof(); q.next())
        listados << QStringList{q.field(QStringLiteral("Logradouro")).asString(),
                                q.field(QStringLiteral("NomeEstado")).asString(),
                                q.field(QStringLiteral("NomePais")).asString()}
                        .join(QLatin1Char('|'));
    EXPECT_EQ(listados,
              (QStringList{QStringLiteral("Rua B|Santa Catarina|"), QStringLiteral("Rua A||")}));
}

TEST_F(ContatosTest, TheContactsOfActiveStaffAreShownWithoutActions)
{
    mostra("TabTelefoneAlternativo");
    EXPECT_EQ(barra(), QStringLiteral("11100"));
    // Unlike person 500, 501 has staff and employment rows from SetUp, and the expected bar goes
    // from 11100 to all zeros.
    janela->AbrePessoa(501);
    mostra("TabEmailAlternativo");
    EXPECT_EQ(barra(), QStringLiteral("00000"));
}

} // namespace
