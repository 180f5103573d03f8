/*
 * Drives the person window through its own widgets on a test database, then checks both the
 * messages shown and the rows left in the tables. The fixture seeds person 500, creates the window
 * through the main window and loads that person; the helpers click buttons, script the modal
 * searches and type into edits. A test reads novasMensagens after a save, because reading also
 * takes the messages away and the next read must see only newer ones. The saves under test come in
 * two kinds: ActionSalvar for the person's own fields, which need ActionAlterar first, and
 * BotaoSalvaNecessidades for the needs with their resources and support.
 */
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "tests/pessoas/janelapessoa.h"
#include "tests/support/digita.h"
#include "tests/support/seamfakes.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <functional>

namespace {

using pessoatest::JanelaPessoaTeste;

// A person window on person 500, a Brazilian whose stored CPF is invalid and
// who has need 1 (visual) with a reader and extra time.
class FramesPessoaTest : public janelatest::JanelaTest
{
protected:
    // The base SetUp has to come first, since the steps here use its database and its main window.
    // The rows are inserted before the window exists, so the window never reads a half-filled
    // table. Person 500 is loaded last, and a test may rely on that person's single need being the
    // current one.
    void SetUp() override
    {
        JanelaTest::SetUp();
        auto r = std::make_unique<ui::ScriptedDialogRunner>();
        // The raw pointer is taken before the move, since the installed instance owns the runner
        // from then on. It stays usable until TearDown swaps the runner out.
        runner = r.get();
        previo = ui::DialogRunner::setInstance(std::move(r));
        // Parents go in before the rows that point to them: states before cities, person and types
        // before the need, the need before its resource and support. Need type 2 and resource type
        // 2 are left unassigned so that tests have something new to add to person 500.
        for (const char* sql : {
                 "INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, Nacionalidade, CPF, "
                 "NrRegistroGeral) VALUES (500, 'Ana Teste', 'B', 12345678900, '123')",
                 "INSERT INTO ADMINI.UF (UF, NomeEstado) VALUES ('SC', 'Santa Catarina')",
                 "INSERT INTO ADMINI.UF (UF, NomeEstado) VALUES ('PR', 'Paraná')",
                 "INSERT INTO ADMINI.MUNICIPIO (CodMunicipio, NomeMunicipio, UFMunicipio) "
                 "VALUES (1, 'Joinville', 'SC')",
                 "INSERT INTO ADMINI.MUNICIPIO (CodMunicipio, NomeMunicipio, UFMunicipio) "
                 "VALUES (2, 'Londrina', 'PR')",
                 "INSERT INTO ADMINI.TIPONECESSIDADEESPECIAL (TipoNecessidadeEspecial, "
                 "DenominacaoTipoNecessidadeEsp) VALUES (1, 'Visual')",
                 "INSERT INTO ADMINI.TIPONECESSIDADEESPECIAL (TipoNecessidadeEspecial, "
                 "DenominacaoTipoNecessidadeEsp) VALUES (2, 'Auditiva')",
                 "INSERT INTO ADMINI.TIPORECURSOAPOIO (TipoRecursoApoio, "
                 "DenominacaoTipoRecursoApoio) VALUES (1, 'Ledor')",
                 "INSERT INTO ADMINI.TIPORECURSOAPOIO (TipoRecursoApoio, "
                 "DenominacaoTipoRecursoApoio) VALUES (2, 'Prova ampliada')",
                 "INSERT INTO ADMINI.TIPOAPOIONECESSIDADE (TipoApoioNecessidade, "
                 "DenominacaoTipoApoioNecessid) VALUES (1, 'Tempo adicional')",
                 "INSERT INTO ADMINI.NECESSIDADEESPECIALPESSOA (CodPessoa, "
                 "NrSeqNecessidadeEspecial, TipoNecessidadeEspecial, Descricao) "
                 "VALUES (500, 1, 1, 'Baixa visão')",
                 "INSERT INTO ADMINI.RECURSOAPOIOUTILIZADO (CodPessoa, NrSeqNecessidadeEspecial, "
                 "TipoRecursoApoio) VALUES (500, 1, 1)",
                 "INSERT INTO ADMINI.APOIOPORTADORNECESSIDADEESP (CodPessoa, "
                 "NrSeqNecessidadeEspecial, TipoApoioNecessidade) VALUES (500, 1, 1)",
             })
            exec(QString::fromUtf8(sql));
        // janela is null until this call fills it in.
        principal->CriaJanela(janela);
        settle();
        // A fatal failure here leaves SetUp before the person is loaded, and GoogleTest then skips
        // the test body, so no test runs on a window that is not the active one.
        ASSERT_EQ(ativa(), janela);
        janela->AbrePessoa(500);
    }
    void TearDown() override
    {
        // Putting the earlier runner back drops the scripted one that is returned, so runner must
        // not be used after this. It happens before the base fixture takes its own pieces down.
        ui::DialogRunner::setInstance(std::move(previo));
        JanelaTest::TearDown();
    }

    // Looks a control up by its object name anywhere under the person window. ASSERT macros need a
    // function returning void, so a missing name is reported with EXPECT and null is returned. The
    // default type is enough for callers that only ask about visibility or set the focus.
    template <class W = QWidget> W* controle(const char* nome)
    {
        auto* w = janela->findChild<W*>(QString::fromUtf8(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    // Looks the button up as QAbstractButton so that push buttons and tool buttons both match. The
    // events are settled before returning, so a caller can look at the result at once.
    void clica(const char* botao)
    {
        controle<QAbstractButton>(botao)->click();
        settle();
    }
    // The person picks, in the search that the button opens, the row showing
    // that text.
    void escolhe(const char* botao, const QString& texto)
    {
        // The script must be queued before the click: the search is modal, and the click does not
        // return until something closes the dialog. The text is captured by value because the
        // script runs later, from inside the dialog.
        runner->addScript([texto](QDialog& d) {
            auto* grid = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
            // Some searches open already filled and others wait for btLocaliza, so the button is
            // pressed only when the grid is empty.
            if (grid->model()->rowCount() == 0)
                d.findChild<QPushButton*>(QStringLiteral("btLocaliza"))->click();
            // Each cell is compared, whatever its column, so a caller may name a row by its code
            // ('SC') or by its description ('Joinville'). The click goes to the middle of the
            // matching cell, as a mouse would, and btOk is pressed once the scan ends.
            for (int i = 0; i < grid->model()->rowCount(); ++i)
                for (int c = 0; c < grid->model()->columnCount(); ++c)
                    if (grid->model()->index(i, c).data().toString() == texto)
                        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                                          grid->visualRect(grid->model()->index(i, c)).center());
            d.findChild<QPushButton*>(QStringLiteral("btOk"))->click();
        });
        clica(botao);
        // The main window and the person window active again once the
        // dialog closed, as the platform does for a person.
        principal->activateWindow();
        // Focus events reach only an active window, and later steps that type or move the focus
        // depend on them. A failure here leaves this helper, not the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
        principal->mdiArea()->setActiveSubWindow(
            qobject_cast<QMdiSubWindow*>(janela->parentWidget()));
    }
    // Selecting everything first makes the first key replace the old text. The text goes in as key
    // events rather than through setText, so the edit handles it as typed input.
    void digita(const char* edit, const QString& texto)
    {
        auto* e = controle<QLineEdit>(edit);
        e->selectAll();
        QTest::keyClicks(e, texto);
    }
    // Reads a single value. A query that finds no row gives an invalid QVariant, while a stored
    // NULL gives a valid one that is null; gravado further down depends on that difference.
    QVariant valor(const char* sql) { return db::selectValue(db, QString::fromUtf8(sql)); }

    JanelaPessoaTeste* janela = nullptr;
    // Not owned: it points into the instance installed in SetUp and is used to queue scripts.
    ui::ScriptedDialogRunner* runner = nullptr;
    // Keeps the runner that was installed before the test alive until TearDown hands it back.
    std::unique_ptr<ui::DialogRunner> previo;
};

TEST_F(FramesPessoaTest, AStateOfBirthWithoutCityIsRefusedUntilTheCityIsPicked)
{
    // The fields can be changed only after ActionAlterar, so the state is picked with the window
    // already in edit mode.
    aciona("ActionAlterar");
    escolhe("BotaoUFNaturalidade", QStringLiteral("SC"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(),
              QStringList{QStringLiteral("Campo 'Cidade Naturalidade' deve ser preenchido! "
                                         "Verifique.")});
    // The refusal has to stop the whole save: the state alone must not reach the table.
    EXPECT_TRUE(valor("SELECT UFNaturalidade FROM ADMINI.PESSOA WHERE CodPessoa = 500").isNull());

    // Only the state's cities are offered.
    escolhe("BotaoMunicipio", QStringLiteral("Joinville"));
    // There is no second ActionAlterar, because the refused save is expected to leave the window
    // in edit mode with the picked state still in place.
    aciona("ActionSalvar");
    EXPECT_TRUE(novasMensagens().isEmpty());
    EXPECT_EQ(
        valor("SELECT CidadeNaturalidade FROM ADMINI.PESSOA WHERE CodPessoa = 500").toString(),
        QStringLiteral("Joinville"));
    // Picking a city fills two columns, its name and its code, and they must agree: Joinville is
    // city 1 in the seeded rows.
    EXPECT_EQ(
        valor("SELECT CodMunicipioNaturalidade FROM ADMINI.PESSOA WHERE CodPessoa = 500").toInt(),
        1);
}

TEST_F(FramesPessoaTest, AStoredCpfIsCheckedOnlyWhenChanged)
{
    // For the first nine digits 123456789 the weighted sums are 210 and 255. 210 mod 11 is 1,
    // which gives check digit 0; 255 mod 11 is 2, which gives 11 - 2 = 9. So 12345678909 is valid,
    // while the stored ...00 and the typed ...01 are not. Eleven equal ones would pass this
    // arithmetic, so they need a rule of their own, and its message is worded differently.
    const struct
    {
        const char* what;
        const char* edit;
        const char* texto;
        // Empty means the save must go through without a message.
        QString mensagem;
        // The value expected in the table after the save; a refused case keeps the seeded
        // 12345678900.
        qlonglong cpfGravado;
    } casos[] = {
        {"stored invalid CPF left unchanged",
         "EditRegistroProfissional",
         "CRM 123",
         {},
         12345678900},
        {"eleven equal digits", "EditCPFBrasileiro", "11111111111",
         QStringLiteral("CPF inválido. Verifique."), 12345678900},
        {"wrong check digits", "EditCPFBrasileiro", "12345678901",
         QStringLiteral("CPF Inválido! Verifique."), 12345678900},
        {"a valid CPF", "EditCPFBrasileiro", "12345678909", {}, 12345678909},
    };
    for (const auto& c : casos) {
        // Loading the person again starts each case from the stored row and not from what the case
        // before typed.
        janela->AbrePessoa(500);
        aciona("ActionAlterar");
        digita(c.edit, QString::fromUtf8(c.texto));
        aciona("ActionSalvar");
        const QStringList vistas = novasMensagens();
        EXPECT_EQ(vistas, c.mensagem.isEmpty() ? QStringList{} : QStringList{c.mensagem}) << c.what;
        // Read as a 64-bit number, since eleven digits do not fit in an int.
        EXPECT_EQ(valor("SELECT CPF FROM ADMINI.PESSOA WHERE CodPessoa = 500").toLongLong(),
                  c.cpfGravado)
            << c.what;
        // A refused save leaves the edit open, so it is cancelled before the next case loads the
        // person again.
        aciona("ActionCancelar");
    }
    // Shows that the first case really saved: the registration was written although the CPF beside
    // it is invalid. The later cases do not touch this column, so it can be checked after the
    // loop.
    EXPECT_EQ(
        valor("SELECT RegistroProfissional FROM ADMINI.PESSOA WHERE CodPessoa = 500").toString(),
        QStringLiteral("CRM 123"));
}

// A date typed in part is refused naming the field as the frame's label
// does, in either panel that shows it.
TEST_F(FramesPessoaTest, AHalfTypedDateIsRefusedUnderItsCaption)
{
    // The nationality decides which panel holds the date: 'N' gives person 500 the naturalised
    // one, and the new person 501 stays on the Brazilian one. The window already has person 500
    // loaded from SetUp, so the change is seen only when AbrePessoa reads the row again.
    exec(QStringLiteral("UPDATE ADMINI.PESSOA SET Nacionalidade = 'N' WHERE CodPessoa = 500"));
    exec(QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, Nacionalidade) "
                        "VALUES (501, 'Bia Teste', 'B')"));
    // Both edits write the same column, DataEmissaoRG, which is why one message and one count
    // serve both cases.
    const struct
    {
        int pessoa;
        const char* edit;
    } casos[] = {{501, "EditDataEmissaoRG"}, {500, "EditDataEmissaoNaturalizado"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.edit);
        janela->AbrePessoa(c.pessoa);
        aciona("ActionAlterar");
        auto* data = controle<QLineEdit>(c.edit);
        testsupport::foca(data);
        // The edit is masked, so typing has to start at the first position. The four digits fill
        // day and month and leave the year blank, which is the '12/05/' quoted in the message.
        data->home(false);
        QTest::keyClicks(data, QStringLiteral("1205"));
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(),
                  QStringList{QStringLiteral("'12/05/' não é um valor válido para o campo Data de "
                                             "Emissão do RG.")});
        // Counts over the whole table, so a date written to the wrong person would be noticed too.
        EXPECT_TRUE(
            valor("SELECT COUNT(*) FROM ADMINI.PESSOA WHERE DataEmissaoRG IS NOT NULL").toInt() ==
            0);
        aciona("ActionCancelar");
        // Takes away whatever the cancel may have shown, so that the next case compares only its
        // own messages.
        novasMensagens();
    }
}

TEST_F(FramesPessoaTest, DeletingASavedNeedRemovesItsResourcesAndSupport)
{
    // Need 1 is the only one and therefore current, so nothing has to be selected. The removal is
    // held in the window until BotaoSalvaNecessidades writes it.
    clica("BotaoRemoveNecessidade");
    clica("BotaoSalvaNecessidades");
    EXPECT_TRUE(novasMensagens().isEmpty());
    // SetUp put exactly one row for person 500 in each of these tables, so a zero in the last two
    // shows that the rows below the need went with it.
    for (const char* tabela :
         {"NECESSIDADEESPECIALPESSOA", "RECURSOAPOIOUTILIZADO", "APOIOPORTADORNECESSIDADEESP"})
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ADMINI.%1 WHERE CodPessoa = 500")
                            .arg(QLatin1String(tabela))),
                  0)
            << tabela;
}

TEST_F(FramesPessoaTest, AResourceOfANeedDeletedMeanwhileIsNotWritten)
{
    // The resource is only pending here; it reaches the table with the save below.
    escolhe("BotaoAdicionaRecurso", QStringLiteral("Prova ampliada"));
    // A second connection plays the other desk, and deletes the need between the reading and the
    // saving. Resource and support go before the need they belong to.
    QSqlDatabase outra = tdb->openConnection(QStringLiteral("outra"));
    for (const char* tabela :
         {"RECURSOAPOIOUTILIZADO", "APOIOPORTADORNECESSIDADEESP", "NECESSIDADEESPECIALPESSOA"})
        db::exec(outra, QStringLiteral("DELETE FROM ADMINI.%1 WHERE CodPessoa = 500")
                            .arg(QLatin1String(tabela)));
    clica("BotaoSalvaNecessidades");
    // No refusal is expected here, because this desk changed nothing in the need's own row; it
    // only added a resource to it.
    EXPECT_TRUE(novasMensagens().isEmpty());
    // Zero over the whole table covers both resources: the seeded one stays deleted and the
    // pending one is not written without its need.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ADMINI.RECURSOAPOIOUTILIZADO")), 0);
}

TEST_F(FramesPessoaTest, AResourceOnceInANeedAndAgainInANewNeedSavedUnderTheNextNumber)
{
    // Need 1 already has 'Ledor' from SetUp, so the same resource is refused when it is picked,
    // before any save.
    escolhe("BotaoAdicionaRecurso", QStringLiteral("Ledor"));
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Recurso apoio já inserido!")});

    escolhe("BotaoAdicionaNecessidade", QStringLiteral("Visual"));
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Necessidade já inserida!")});
    // The new need becomes the current one, so the resource and the support picked next belong to
    // it. 'Ledor' is accepted this time because repetition is checked within one need only.
    escolhe("BotaoAdicionaNecessidade", QStringLiteral("Auditiva"));
    escolhe("BotaoAdicionaRecurso", QStringLiteral("Ledor"));
    escolhe("BotaoAdicionaApoio", QStringLiteral("Tempo adicional"));
    EXPECT_TRUE(novasMensagens().isEmpty());
    clica("BotaoSalvaNecessidades");
    EXPECT_TRUE(novasMensagens().isEmpty());
    // count returns the integer the query selects, so this reads the type stored under number 2,
    // not a number of rows. The new need took 2 because the seeded one holds 1.
    EXPECT_EQ(count(QStringLiteral("SELECT TipoNecessidadeEspecial FROM "
                                   "ADMINI.NECESSIDADEESPECIALPESSOA WHERE CodPessoa = 500 "
                                   "AND NrSeqNecessidadeEspecial = 2")),
              2);
    // One 'Ledor' belongs to need 1 and the other to need 2.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ADMINI.RECURSOAPOIOUTILIZADO "
                                   "WHERE CodPessoa = 500 AND TipoRecursoApoio = 1")),
              2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ADMINI.APOIOPORTADORNECESSIDADEESP "
                                   "WHERE CodPessoa = 500 AND NrSeqNecessidadeEspecial = 2")),
              1);
}

TEST_F(FramesPessoaTest, AForeignersPanelFollowsTheNationalityAndTheRegistration)
{
    // The two foreigners differ in one thing: 502 has a permanence visa number and 503 has none.
    // That alone decides which of the two registration panels opens.
    exec(QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, Nacionalidade, "
                        "NrVistoPermanencia) VALUES (502, 'Ines Estrangeira', 'E', 'V123456')"));
    exec(QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, Nacionalidade) "
                        "VALUES (503, 'Olga Estrangeira', 'E')"));
    // isVisibleTo asks whether the control would show if the person window did, so the answer does
    // not depend on what lies above that window.
    const auto mostrado = [this](const char* nome) { return controle(nome)->isVisibleTo(janela); };
    EXPECT_TRUE(mostrado("PanelBrasileiro"));
    EXPECT_FALSE(mostrado("PanelEstrangeiro"));

    janela->AbrePessoa(502);
    EXPECT_FALSE(mostrado("PanelBrasileiro"));
    EXPECT_TRUE(mostrado("PanelEstrangeiro"));
    // The radio button is set from the stored row on loading; nobody clicks it in this test.
    EXPECT_TRUE(controle<QRadioButton>("RadioIdentidadeEstrangeiro")->isChecked());
    EXPECT_TRUE(mostrado("PanelRNE"));
    EXPECT_FALSE(mostrado("PanelProtocolo"));

    janela->AbrePessoa(503);
    EXPECT_TRUE(controle<QRadioButton>("RadioProtocolo")->isChecked());
    EXPECT_FALSE(mostrado("PanelRNE"));
    EXPECT_TRUE(mostrado("PanelProtocolo"));
}

// The protocol number is typed and shown through its mask, and only its
// digits are stored.
TEST_F(FramesPessoaTest, TheProtocolNumberIsTypedThroughItsMaskAndStoredAsDigits)
{
    // Country and visa type go in first because the person refers to them. The other details of
    // the foreigner are filled in too, so the protocol is the one thing left to type.
    for (const char* sql :
         {"INSERT INTO ADMINI.PAIS (CodPais, NomePais) VALUES (32, 'Argentina')",
          "INSERT INTO ADMINI.TIPOVISTOESTRANGEIRO (CodTipoVisto, DenominacaoTipoVisto) "
          "VALUES (2, 'Temporário')",
          "INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, Nacionalidade, Passaporte, "
          "CodPaisOrigem, CidadeNaturalidade, CodTipoVisto, DataValidadeVistoEstrangeiro) "
          "VALUES (503, 'Olga Estrangeira', 'E', 'AR123', 32, 'ROSARIO', 2, '2030-01-01')"})
        exec(QString::fromUtf8(sql));
    janela->AbrePessoa(503);
    auto* protocolo = controle<QLineEdit>("EditProtocoloEstrangeiro");
    aciona("ActionAlterar");
    testsupport::foca(protocolo);
    // Typing has to begin at the first position of the mask.
    protocolo->home(false);
    QTest::keyClicks(protocolo, QStringLiteral("123456789012345"));
    // The mask groups the fifteen digits as 5, 6, 2 and 2 and puts in the separators itself: 12345
    // . 678901 / 23 - 45.
    EXPECT_EQ(protocolo->text(), QStringLiteral("12345.678901/23-45"));
    aciona("ActionSalvar");
    EXPECT_TRUE(novasMensagens().isEmpty());
    EXPECT_EQ(
        valor("SELECT ProtocoloEstrangeiro FROM ADMINI.PESSOA WHERE CodPessoa = 503").toString(),
        QStringLiteral("123456789012345"));
    // Read again, it is shown through the mask.
    janela->AbrePessoa(500);
    // Person 500 is opened in between so that 503 is read from the table again and the text cannot
    // simply be left over from the typing.
    janela->AbrePessoa(503);
    EXPECT_EQ(protocolo->text(), QStringLiteral("12345.678901/23-45"));
}

// A protocol that does not fill its mask is refused, however it was typed
// over the stored one; the stored number stays and what was typed is kept.
TEST_F(FramesPessoaTest, AProtocolThatDoesNotFillItsMaskIsRefused)
{
    // The same foreigner as in the test above, but with a full protocol already stored, so there
    // is a number that a refused save could damage.
    for (const char* sql :
         {"INSERT INTO ADMINI.PAIS (CodPais, NomePais) VALUES (32, 'Argentina')",
          "INSERT INTO ADMINI.TIPOVISTOESTRANGEIRO (CodTipoVisto, DenominacaoTipoVisto) "
          "VALUES (2, 'Temporário')",
          "INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, Nacionalidade, Passaporte, "
          "CodPaisOrigem, CidadeNaturalidade, CodTipoVisto, DataValidadeVistoEstrangeiro, "
          "ProtocoloEstrangeiro) VALUES (503, 'Olga Estrangeira', 'E', 'AR123', 32, 'ROSARIO', "
          "2, '2030-01-01', '123456789012345')"})
        exec(QString::fromUtf8(sql));
    const struct
    {
        const char* como;
        // The way the stored number is got out of the edit before the new one is typed.
        std::function<void(QLineEdit*)> apaga;
    } casos[] = {
        {"selected and typed over", [](QLineEdit* e) { e->selectAll(); }},
        {"erased, then typed",
         [](QLineEdit* e) {
             e->selectAll();
             QTest::keyClick(e, Qt::Key_Backspace);
             // Puts the cursor back at the mask's first position, so the digits fill it from the
             // left.
             e->home(false);
         }},
    };
    janela->AbrePessoa(503);
    auto* protocolo = controle<QLineEdit>("EditProtocoloEstrangeiro");
    // The person is loaded once, before the loop; the cancel at the end of each case brings the
    // stored number back for the next one.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.como);
        aciona("ActionAlterar");
        testsupport::foca(protocolo);
        c.apaga(protocolo);
        QTest::keyClicks(protocolo, QStringLiteral("9876543210987"));
        // Thirteen digits fill the groups of 5, 6 and 2; the last two places stay blank and only
        // the separator before them shows.
        EXPECT_EQ(protocolo->text(), QStringLiteral("98765.432109/87-"));
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(),
                  QStringList{QStringLiteral("Campo 'Número do Protocolo' deve ser preenchido "
                                             "corretamente! Verifique.")});
        EXPECT_EQ(valor("SELECT ProtocoloEstrangeiro FROM ADMINI.PESSOA WHERE CodPessoa = 503")
                      .toString(),
                  QStringLiteral("123456789012345"));
        // The refusal leaves the typed text in the edit, so it can be completed instead of typed
        // again.
        EXPECT_EQ(protocolo->text(), QStringLiteral("98765.432109/87-"));
        aciona("ActionCancelar");
        novasMensagens();
    }
}

TEST_F(FramesPessoaTest, ANeedAddedAndRemovedBeforeSavingWritesNothing)
{
    escolhe("BotaoAdicionaNecessidade", QStringLiteral("Auditiva"));
    escolhe("BotaoAdicionaRecurso", QStringLiteral("Ledor"));
    // The new need is the current one, so this drops it together with its pending resource and
    // leaves need 1 alone.
    clica("BotaoRemoveNecessidade");
    clica("BotaoSalvaNecessidades");
    EXPECT_TRUE(novasMensagens().isEmpty());
    // Counts over the whole table, where the seeded row must be the only one left.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ADMINI.NECESSIDADEESPECIALPESSOA")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ADMINI.RECURSOAPOIOUTILIZADO")), 1);
}

// A saved need is written as it was read: a description edited or a need
// removed here is refused when another desk changed or removed the need
// meanwhile, with the usual message, and nothing of the save is written;
// this desk's own edit and removal go through.
TEST_F(FramesPessoaTest, ANeedAnotherDeskChangedIsRefusedNotWrittenOver)
{
    // Listed children first. The same statements serve two purposes: clearing the tables in refaz
    // and playing the desk that removed the need.
    const char* const removida[] = {
        "DELETE FROM ADMINI.RECURSOAPOIOUTILIZADO WHERE CodPessoa = 500",
        "DELETE FROM ADMINI.APOIOPORTADORNECESSIDADEESP WHERE CodPessoa = 500",
        "DELETE FROM ADMINI.NECESSIDADEESPECIALPESSOA WHERE CodPessoa = 500"};
    // Deletes and inserts again, so it works from whatever state the case before left. Loading the
    // person afterwards drops pending changes and makes the fresh row the one that later saves are
    // compared with.
    const auto refaz = [&] {
        for (const char* sql : removida)
            exec(QString::fromUtf8(sql));
        for (const char* sql :
             {"INSERT INTO ADMINI.NECESSIDADEESPECIALPESSOA (CodPessoa, "
              "NrSeqNecessidadeEspecial, TipoNecessidadeEspecial, Descricao) "
              "VALUES (500, 1, 1, 'Baixa visão')",
              "INSERT INTO ADMINI.RECURSOAPOIOUTILIZADO (CodPessoa, NrSeqNecessidadeEspecial, "
              "TipoRecursoApoio) VALUES (500, 1, 1)",
              "INSERT INTO ADMINI.APOIOPORTADORNECESSIDADEESP (CodPessoa, "
              "NrSeqNecessidadeEspecial, TipoApoioNecessidade) VALUES (500, 1, 1)"})
            exec(QString::fromUtf8(sql));
        janela->AbrePessoa(500);
        settle();
    };
    // "description resources supports", "-" for no need.
    const auto gravado = [&] {
        // With no need in the table the value is invalid, and that becomes '-', so a removed need
        // cannot be mistaken for an empty description.
        const QVariant descricao = valor("SELECT Descricao FROM ADMINI.NECESSIDADEESPECIALPESSOA "
                                         "WHERE CodPessoa = 500");
        return QStringLiteral("%1 %2 %3")
            .arg(descricao.isValid() ? descricao.toString() : QStringLiteral("-"))
            .arg(count(QStringLiteral("SELECT COUNT(*) FROM ADMINI.RECURSOAPOIOUTILIZADO")))
            .arg(count(QStringLiteral("SELECT COUNT(*) FROM ADMINI.APOIOPORTADORNECESSIDADEESP")));
    };
    // Typed into the description, which is written once the focus leaves it.
    const auto edita = [&] {
        // The window must be active for the focus to move, and the edit reaches the pending data
        // only through that move. An ASSERT in here leaves only the lambda.
        principal->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
        auto* memo = controle<QPlainTextEdit>("MemoDescricao");
        testsupport::foca(memo);
        memo->moveCursor(QTextCursor::End);
        QTest::keyClicks(memo, QStringLiteral(" leve"));
        // Any other control would do; the point is to take the focus off the description before
        // the save is clicked.
        controle("GridNecessidades")->setFocus();
        settle();
    };
    // remove says what this desk does and removidaLa what the other one does. fica is what the
    // other desk left, which must still be there after the refused save.
    const struct
    {
        const char* nome;
        bool remove;
        bool removidaLa;
        QString fica;
    } casos[] = {
        {"edited here, changed there", false, false, QStringLiteral("Cegueira 1 1")},
        {"edited here, removed there", false, true, QStringLiteral("- 0 0")},
        {"removed here, changed there", true, false, QStringLiteral("Cegueira 1 1")},
        {"removed here and there", true, true, QStringLiteral("- 0 0")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        refaz();
        if (c.remove)
            clica("BotaoRemoveNecessidade");
        else
            edita();
        // The other desk acts after this one has read and changed the need but before it saves;
        // that is the moment the check has to catch.
        if (c.removidaLa)
            for (const char* sql : removida)
                exec(QString::fromUtf8(sql));
        else
            exec(QStringLiteral("UPDATE ADMINI.NECESSIDADEESPECIALPESSOA SET Descricao = "
                                "'Cegueira' WHERE CodPessoa = 500"));
        clica("BotaoSalvaNecessidades");
        const QStringList caixas = novasMensagens();
        // Fatal, because the next check takes the first message of the list.
        ASSERT_EQ(caixas.size(), 1);
        EXPECT_TRUE(caixas.first().contains(
            QStringLiteral("O registro foi alterado ou excluído por outro usuário")))
            << caixas.first().toStdString();
        // In 'Cegueira 1 1' the counts matter as much as the text: when a removal is refused, the
        // resource and the support must not have been deleted either.
        EXPECT_EQ(gravado(), c.fica);
    }

    refaz();
    edita();
    clica("BotaoSalvaNecessidades");
    EXPECT_TRUE(novasMensagens().isEmpty());
    EXPECT_EQ(gravado(), QStringLiteral("Baixa visão leve 1 1"));
    // The person is not loaded again after the first save, so the window must now compare with the
    // text it has just written. Comparing with the old text would refuse this desk's own removal.
    clica("BotaoRemoveNecessidade");
    clica("BotaoSalvaNecessidades");
    EXPECT_TRUE(novasMensagens().isEmpty());
    EXPECT_EQ(gravado(), QStringLiteral("- 0 0"));
}

} // namespace

namespace {

// A description another program stored in Latin-1 bytes is compared by the
// bytes read: editing it and removing the need are saved, not blamed on
// another desk.
TEST_F(FramesPessoaTest, ANeedWhoseTextIsNotUtf8IsEditedAndRemoved)
{
    if (testsupport::testEngine() != db::Engine::Sqlite)
        GTEST_SKIP() << "PostgreSQL stores only valid UTF-8";
    // The CAST of a blob literal puts the bytes into the text column without converting them. The
    // person is loaded again so that the window holds what was read from those bytes.
    const auto latin1 = [&] {
        exec(QStringLiteral("UPDATE ADMINI.NECESSIDADEESPECIALPESSOA SET Descricao = "
                            "CAST(X'426169786120766973E36F' AS TEXT) WHERE CodPessoa = 500"));
        janela->AbrePessoa(500);
        settle();
    };
    latin1();
    // Activation and focus follow the same order as in the test before: the description counts as
    // edited only once the focus has left it.
    principal->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
    auto* memo = controle<QPlainTextEdit>("MemoDescricao");
    testsupport::foca(memo);
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo, QStringLiteral(" leve"));
    controle("GridNecessidades")->setFocus();
    settle();
    clica("BotaoSalvaNecessidades");
    EXPECT_EQ(novasMensagens(), QStringList{});
    // Only the ending is compared, since the text before it came from bytes that are not valid
    // UTF-8.
    EXPECT_TRUE(
        valor("SELECT Descricao FROM ADMINI.NECESSIDADEESPECIALPESSOA WHERE CodPessoa = 500")
            .toString()
            .endsWith(QStringLiteral(" leve")));

    // The edit just saved has replaced the stored text, so the bytes are put back before the
    // removal is tried.
    latin1();
    clica("BotaoRemoveNecessidade");
    clica("BotaoSalvaNecessidades");
    EXPECT_EQ(novasMensagens(), QStringList{});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ADMINI.NECESSIDADEESPECIALPESSOA")), 0);
}

} // namespace
