/*
 * Tests the search that comes before registering a new person, in its student, collaborator and
 * external forms. Criteria are typed or pasted into the dialog, BotaoConsultar runs the search,
 * and the rows of GridResultado are compared as text joined with bars. The fixture seeds two
 * people and one external person and replaces the message service and the clock, so messages are
 * recorded and questions get prepared answers. Several tests also check that a search leaves no
 * transaction running on the shared connection, even after an error, a rollback or a lost session.
 */
#include "pessoas/forminclusaopessoa.h"
#include "platform/db/sql.h"
#include "platform/db/transaction.h"
#include "platform/util/seam.h"
#include "platform/util/text.h"
#include "tests/support/digita.h"
#include "tests/support/falhasimulada.h"
#include "tests/support/fixedclock.h"
#include "tests/support/seamfakes.h"
#include "tests/support/testdatabase.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Two valid CPFs.
const QString kCPF1 = QStringLiteral("52998224725");
const QString kCPF2 = QStringLiteral("11144477735");

struct Pessoa
{
    qlonglong codigo;
    const char* nome;
    QString cpf;
    const char* rg;
    QDate nascimento;
    const char* mae;
};

// A student window as the search sees it.
class Anfitriao : public pessoas::IAbrePessoa
{
public:
    // Both calls go into the same list, so a test can check their order as well as their
    // arguments.
    void MostraAbaPessoa() override { passos << QStringLiteral("aba"); }
    void AbrePessoa(qlonglong codPessoa) override { passos << QString::number(codPessoa); }
    QStringList passos;
};

class InclusaoTest : public testsupport::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The two people share no name, CPF, registration, birth date or mother, so a criterion
        // taken from one of them cannot find the other.
        for (const Pessoa& p : {Pessoa{501, "José Álvaro Pereira", kCPF1, "1234567",
                                       QDate(1990, 3, 15), "MARIA PEREIRA DA SILVA"},
                                Pessoa{502, "Beatriz Nunes Costa", kCPF2, "7654321",
                                       QDate(1985, 7, 2), "HELENA NUNES COSTA"}})
            insere(p);
        // External people live in a table of their own. The search key is written out here in
        // capitals and without accents, the form that insere computes for the others.
        db::exec(db, QStringLiteral("INSERT INTO PESSOAEXTERNAENSINO (CodPessoaExterna, "
                                    "NomePessoaExterna, NomeConsulta, RegistroGeral) VALUES "
                                    "(7, 'Otávio Brandão Leme', 'OTAVIO BRANDAO LEME', '99')"));
    }

    // NomeConsulta is derived from the name as the search expects it: 'José Álvaro Pereira' is
    // stored as 'JOSE ALVARO PEREIRA'. The CPF is bound as a number, not as text.
    void insere(const Pessoa& p)
    {
        const QString nome = QString::fromUtf8(p.nome);
        db::exec(db,
                 QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, NomeConsulta, "
                                "CPF, NrRegistroGeral, DataNascimento, NomeMae) "
                                "VALUES (:C, :N, :Q, :CPF, :RG, :D, :M)"),
                 {{QStringLiteral("C"), p.codigo},
                  {QStringLiteral("N"), nome},
                  {QStringLiteral("Q"), util::removeAccents(nome).toUpper()},
                  {QStringLiteral("CPF"), p.cpf.toLongLong()},
                  {QStringLiteral("RG"), QString::fromUtf8(p.rg)},
                  {QStringLiteral("D"), p.nascimento},
                  {QStringLiteral("M"), QString::fromUtf8(p.mae)}});
    }

    // The criteria typed as a person types them.
    struct Criterios
    {
        // The order matters, since the tests fill this by position. Members left off at the end
        // stay empty, as in the searches by name alone.
        QString nome, cpf, rg, nascimento, mae, cartao;
    };
    // Finds each edit by its object name and types the matching criterion. It can be called again
    // on the same dialog, and then replaces all the criteria of the search before.
    static void digita(QDialog& d, const Criterios& c)
    {
        const std::pair<const char*, QString> campos[] = {
            {"EditNome", c.nome},   {"EditCPF", c.cpf},       {"EditRG", c.rg},
            {"EditNomeMae", c.mae}, {"EditCartao", c.cartao}, {"EditDataNascimento", c.nascimento}};
        for (const auto& [nome, texto] : campos) {
            auto* e = d.findChild<QLineEdit*>(QLatin1String(nome));
            // The search forms do not all show the same edits; a hidden one is skipped, so one set
            // of criteria can serve several dialogs.
            if (!e->isVisibleTo(&d))
                continue;
            // Cleared even when there is nothing to type; otherwise a value from the search before
            // would remain as a criterion.
            e->clear();
            if (!texto.isEmpty()) {
                testsupport::foca(e);
                // Starts at the first position, which matters for an edit with a mask, such as one
                // taking 15031990 as a birth date.
                e->setCursorPosition(0);
                tecla(e, texto);
            }
        }
    }
    // Typed key by key; letters outside ASCII as the keyboard sends them.
    static void tecla(QWidget* e, const QString& texto)
    {
        // The char form of keyClick covers plain ASCII only. Other letters, such as the Á in
        // ÁLVARO, go as an event that carries the text itself and no known key.
        for (QChar c : texto)
            if (c.unicode() < 128)
                QTest::keyClick(e, char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // Pasted from the clipboard, replacing what the edit held.
    static void cola(QDialog& d, const char* edit, const QString& texto)
    {
        auto* e = d.findChild<QLineEdit*>(QLatin1String(edit));
        testsupport::foca(e);
        // With everything selected, the paste replaces the old text instead of being inserted into
        // it.
        e->selectAll();
        QApplication::clipboard()->setText(texto);
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        // Makes sure the edit took the text unchanged; otherwise the search would be tested with
        // something else than the characters meant. The failure leaves only this helper.
        ASSERT_EQ(e->text(), texto) << edit;
    }
    static void clica(QDialog& d, const char* botao)
    {
        QTest::mouseClick(d.findChild<QPushButton*>(QLatin1String(botao)), Qt::LeftButton);
    }
    static bool habilitado(QDialog& d, const char* botao)
    {
        return d.findChild<QPushButton*>(QLatin1String(botao))->isEnabled();
    }
    // Clicks the middle of the row's first cell through the viewport, which is the widget that
    // receives a grid's mouse events.
    static void clicaLinha(QDialog& d, int linha)
    {
        auto* g = d.findChild<QTableWidget*>(QStringLiteral("GridResultado"));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                          g->visualRect(g->model()->index(linha, 0)).center());
    }
    // The complementary data of a result row as its tab shows them: the rows
    // named, in the tab's order.
    static QStringList complementares(QDialog& d, int linha, const QStringList& dados)
    {
        // The results tab must be in front before the row can be clicked, and the second tab reads
        // its data when it is shown. Hence the order: first tab, row, second tab. Going back to
        // the first tab each time also makes the second one load again for another row.
        auto* abas = d.findChild<QTabWidget*>(QStringLiteral("PageControl"));
        auto* grade = d.findChild<QTableWidget*>(QStringLiteral("GridComplementares"));
        abas->setCurrentIndex(0);
        clicaLinha(d, linha);
        QTest::mouseClick(abas->tabBar(), Qt::LeftButton, {}, abas->tabBar()->tabRect(1).center());
        EXPECT_EQ(abas->currentIndex(), 1);
        QStringList s;
        // Walks the grid and filters, so the result keeps the tab's order and not the order of
        // dados. A row without a value still appears, as in 'Pai='.
        for (int r = 0; r < grade->rowCount(); ++r)
            if (dados.contains(grade->item(r, 0)->text()))
                s << grade->item(r, 0)->text() + QLatin1Char('=') + grade->item(r, 1)->text();
        return s;
    }
    // One string per row with the cells joined by bars. A cell without an item counts as empty
    // text, so the number of bars stays the same: 'Otávio Brandão Leme|||99|' is five columns with
    // the second, third and fifth empty.
    static QStringList linhas(QDialog& d)
    {
        auto* g = d.findChild<QTableWidget*>(QStringLiteral("GridResultado"));
        QStringList s;
        for (int r = 0; r < g->rowCount(); ++r) {
            QStringList c;
            for (int k = 0; k < g->columnCount(); ++k)
                c << (g->item(r, k) ? g->item(r, k)->text() : QString());
            s << c.join(QLatin1Char('|'));
        }
        return s;
    }

    // Records each text shown and gives the answers queued with answer, so no message box waits
    // for a person.
    util::ScopedSeam<ui::MessageService, ui::RecordingMessageService> messages;
    // Holds the time still, so nothing in these tests depends on the day they run.
    util::ScopedSeam<db::Clock, testsupport::FixedClock> relogio{
        QDateTime(QDate(2026, 6, 15), QTime(10, 0))};
};

// Typed without accents (and with an accent where the stored key has none),
// found by name and by CPF, the person is listed once, by the first criterion.
TEST_F(InclusaoTest, APersonFoundTwiceIsListedOnceAsSimilarNames)
{
    Anfitriao host;
    pessoas::TFormInclusaoPessoa d(&host, db);
    d.show();
    // The name and the CPF both belong to person 501, so two criteria find the same person. The
    // other values match nobody.
    digita(d, {QStringLiteral("jose álvaro pereira"), kCPF1, QStringLiteral("555"),
               QStringLiteral("01011980"), QStringLiteral("ALGUMA MAE QUALQUER")});
    clica(d, "BotaoConsultar");
    EXPECT_EQ(linhas(d), QStringList{QStringLiteral("José Álvaro Pereira|52998224725|"
                                                    "Nomes semelhantes")});
    // The dialog puts the name in capitals but keeps the accent; dropping accents concerns only
    // the comparison with the stored key.
    EXPECT_EQ(d.Nome(), QStringLiteral("JOSE ÁLVARO PEREIRA"));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'\n').toStdString();

    // A clicked row, confirmed, opens in the window that asked.
    auto* g = d.findChild<QTableWidget*>(QStringLiteral("GridResultado"));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                      g->visualRect(g->model()->index(0, 0)).center());
    // The answer is queued before the click, because the question is asked while the click is
    // still being handled.
    messages->answer(QMessageBox::Yes);
    clica(d, "BotaoConfirmar");
    EXPECT_EQ(d.ResultadoConsulta, 1);
    // The host is told to show its person tab first and only then to open the person.
    EXPECT_EQ(host.passos, (QStringList{QStringLiteral("aba"), QStringLiteral("501")}));
}

// The student search's score: 3.5 or more is the same person.
TEST_F(InclusaoTest, OnlyARowScoringThreeAndAHalfBlocksANewPerson)
{
    // The last two cases differ only in the mother's name, which lifts the score from 2.5 to 3.5
    // and so over the limit. The first shows that even an equal CPF beside an equal name stays
    // below it, at 3.0.
    const struct
    {
        const char* caso;
        Criterios criterios;
        // Whether a new person may still be added after the search.
        bool novo;
    } casos[] = {
        {"name and CPF (3.0)",
         {QStringLiteral("JOSE ALVARO PEREIRA"), kCPF1, QStringLiteral("555"),
          QStringLiteral("01011980"), QStringLiteral("OUTRA MAE QUALQUER")},
         true},
        {"name, mother and birth date (3.5)",
         {QStringLiteral("JOSE ALVARO PEREIRA"), QString(), QStringLiteral("555"),
          QStringLiteral("15031990"), QStringLiteral("MARIA PEREIRA DA SILVA")},
         false},
        {"name and birth date (2.5)",
         {QStringLiteral("JOSE ALVARO PEREIRA"), QString(), QStringLiteral("555"),
          QStringLiteral("15031990"), QStringLiteral("OUTRA MAE QUALQUER")},
         true},
    };
    for (const auto& c : casos) {
        // A fresh dialog for each case, so the button is checked in its starting state too. No
        // host is needed, since no row is confirmed here.
        pessoas::TFormInclusaoPessoa d(nullptr, db);
        d.show();
        digita(d, c.criterios);
        // Before a search nobody may be added, whatever has been typed.
        EXPECT_FALSE(habilitado(d, "BotaoIncluirNovo")) << c.caso;
        clica(d, "BotaoConsultar");
        EXPECT_EQ(d.Resultados(), 1) << c.caso;
        EXPECT_EQ(habilitado(d, "BotaoIncluirNovo"), c.novo) << c.caso;
        // A changed criterion makes the result stale.
        tecla(d.findChild<QLineEdit*>(QStringLiteral("EditRG")), QStringLiteral("1"));
        // One more key in the registration is enough: the rows go and the button is disabled, so a
        // person cannot be added on the strength of a search made with other criteria.
        EXPECT_FALSE(habilitado(d, "BotaoIncluirNovo")) << c.caso;
        EXPECT_EQ(d.Resultados(), 0) << c.caso;
    }
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'\n').toStdString();
}

TEST_F(InclusaoTest, TheCollaboratorSearchAsksBeforeANewPersonOnAnEmptyResult)
{
    pessoas::TFormInclusaoPessoaPadrao d(db);
    // Lets the search run with the CPF left empty.
    d.SetCPFObrigatorio(false);
    d.show();
    digita(d, {QStringLiteral("NINGUEM CADASTRADO AQUI"), QString(), QString(),
               QStringLiteral("01011970"), QStringLiteral("MAE DESCONHECIDA")});
    clica(d, "BotaoConsultar");
    EXPECT_EQ(d.Resultados(), 0);
    EXPECT_EQ(messages->texts(),
              QStringList{QStringLiteral("A pesquisa não resultou em nenhum registro.")});
    // The two clicks differ only in the answer: No leaves the dialog open with its criteria, and
    // Yes closes it.
    messages->answer(QMessageBox::No);
    clica(d, "BotaoIncluirNovo");
    EXPECT_TRUE(d.isVisible());
    messages->answer(QMessageBox::Yes);
    clica(d, "BotaoIncluirNovo");
    EXPECT_EQ(d.result(), 6);
    // The first message, about the empty result, is skipped; what remains is the same question
    // once for each click.
    EXPECT_EQ(messages->texts().mid(1),
              (QStringList{QStringLiteral("Confirma INCLUSÃO de PESSOA?"),
                           QStringLiteral("Confirma INCLUSÃO de PESSOA?")}));
}

// A statement of the search that fails, from the button or from Enter in the
// name or the CPF, is told through the message service; the dialog stays and
// searches again once the failure is gone.
TEST_F(InclusaoTest, AFailingSearchIsToldAndTheDialogGoesOn)
{
    pessoas::TFormInclusaoPessoaPadrao d(db);
    d.SetCPFObrigatorio(false);
    d.show();
    digita(d, {QStringLiteral("JOSE ALVARO PEREIRA"), QString(), QString(),
               QStringLiteral("15031990"), QStringLiteral("MARIA PEREIRA DA SILVA")});
    // A search that works comes first. It shows that the criteria are good, so the errors that
    // follow can come only from the simulated failure.
    clica(d, "BotaoConsultar");
    ASSERT_EQ(d.Resultados(), 1);
    // From here on, inserting into TEMP_PESSOA fails. The object is held by pointer so that the
    // failure can be ended in the middle of the test, while the dialog is still open.
    auto falha = std::make_unique<testsupport::FalhaAoInserir>(db, QStringLiteral("TEMP_PESSOA"));
    // The three ways to start the same search. Each must handle the error by itself, since each
    // goes in through a different event.
    const std::pair<const char*, std::function<void()>> modos[] = {
        {"Consultar", [&] { clica(d, "BotaoConsultar"); }},
        {"Enter in the name",
         [&] {
             QTest::keyClick(d.findChild<QLineEdit*>(QStringLiteral("EditNome")), Qt::Key_Return);
         }},
        {"Enter in the CPF",
         [&] {
             QTest::keyClick(d.findChild<QLineEdit*>(QStringLiteral("EditCPF")), Qt::Key_Return);
         }},
    };
    for (const auto& [modo, consulta] : modos) {
        // Counted afresh for each way, so that each has to add exactly one message: an error
        // neither swallowed nor told twice.
        const qsizetype antes = messages->texts().size();
        consulta();
        EXPECT_EQ(messages->texts().size(), antes + 1) << modo;
        EXPECT_TRUE(messages->texts().join(u'\n').contains(QStringLiteral("falha simulada")))
            << modo;
        EXPECT_TRUE(d.isVisible()) << modo;
        // The failed search must also have closed what it opened, or the next save on this
        // connection would land inside its transaction.
        EXPECT_FALSE(db::Transaction(db).isRunning()) << modo;
    }
    // The failure ends here, and the same dialog finds the person again without being reopened.
    falha.reset();
    clica(d, "BotaoConsultar");
    EXPECT_EQ(d.Resultados(), 1);
}

// The complementary tab names the civil state and the schooling, after the
// father and after the passport; a person without them is shown all the same.
TEST_F(InclusaoTest, TheComplementaryTabNamesCivilStateAndSchooling)
{
    // The two descriptions go in before the person is made to refer to them. Person 502 is left
    // without any of this data for the comparison further down.
    for (const char* sql :
         {"INSERT INTO ADMINI.ESTADOCIVIL (EstadoCivil, DenominacaoEstadoCivil) VALUES (2, "
          "'Casado')",
          "INSERT INTO ADMINI.ESCOLARIDADE (Escolaridade, DenominacaoEscolaridade) VALUES "
          "(5, 'Doutorado')",
          "UPDATE ADMINI.PESSOA SET EstadoCivil = 2, Escolaridade = 5, Passaporte = 'X1' "
          "WHERE CodPessoa = 501"})
        db::exec(db, QString::fromUtf8(sql));
    pessoas::TFormInclusaoPessoaPadrao d(db);
    d.SetCPFObrigatorio(false);
    d.show();
    // The name belongs to person 501 and the CPF to person 502, so both are listed: 501 in row 0
    // by name and 502 in row 1 by CPF.
    digita(d, {QStringLiteral("JOSE ALVARO PEREIRA"), kCPF2, QStringLiteral("555"),
               QStringLiteral("01011980"), QStringLiteral("ALGUMA MAE QUALQUER")});
    clica(d, "BotaoConsultar");
    ASSERT_EQ(d.Resultados(), 2);
    const QStringList dados{QStringLiteral("Pai"), QStringLiteral("Estado Civil"),
                            QStringLiteral("Passaporte"), QStringLiteral("Escolaridade")};
    EXPECT_EQ(
        complementares(d, 0, dados),
        (QStringList{QStringLiteral("Pai="), QStringLiteral("Estado Civil=Casado"),
                     QStringLiteral("Passaporte=X1"), QStringLiteral("Escolaridade=Doutorado")}));
    // The labels are there with empty values. A person who has no civil state or schooling must
    // not vanish because the lookup finds nothing.
    EXPECT_EQ(complementares(d, 1, dados),
              (QStringList{QStringLiteral("Pai="), QStringLiteral("Estado Civil="),
                           QStringLiteral("Passaporte="), QStringLiteral("Escolaridade=")}));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'\n').toStdString();
}

// A name pasted with a letter decomposed (E and a combining accent) or with
// a character outside the basic plane finds the person already registered.
TEST_F(InclusaoTest, APastedNameFindsThePersonWhateverItsUnicodeForm)
{
    // One character, but two UTF-16 units in a QString, so code that works on single units could
    // split it.
    const QString raro = QString::fromUcs4(U"\U00020BB7");
    db::exec(db,
             QStringLiteral("INSERT INTO PESSOAEXTERNAENSINO (CodPessoaExterna, NomePessoaExterna, "
                            "NomeConsulta) VALUES (8, :N, :Q)"),
             {{QStringLiteral("N"), QStringLiteral("Ana %1no Souza").arg(raro)},
              {QStringLiteral("Q"), QStringLiteral("ANA %1NO SOUZA").arg(raro)}});
    pessoas::TFormInclusaoPessoaPadrao padrao(db);
    padrao.SetCPFObrigatorio(false);
    padrao.show();
    // Everything but the name is typed; the name has to be pasted, because typing would not
    // deliver the decomposed letters.
    digita(padrao, {QString(), QString(), QString(), QStringLiteral("01011980"),
                    QStringLiteral("ALGUMA MAE QUALQUER")});
    // E and A are each followed by a combining accent, so the text is two units longer than 'JOSÉ
    // ÁLVARO PEREIRA' although it looks the same.
    cola(padrao, "EditNome", QString::fromUtf8("JOSE\u0301 A\u0301LVARO PEREIRA"));
    padrao.findChild<QRadioButton*>(QStringLiteral("RadioCompleta"))->click();
    clica(padrao, "BotaoConsultar");
    EXPECT_EQ(linhas(padrao), QStringList{QStringLiteral("José Álvaro Pereira|52998224725|"
                                                         "Nomes semelhantes")});

    pessoas::TFormInclusaoPessoaExterna externa(db);
    externa.show();
    cola(externa, "EditNome", QStringLiteral("ANA %1NO SOUZA").arg(raro));
    clica(externa, "BotaoConsultar");
    // Only the name is filled for this external person, so the four remaining columns are empty.
    EXPECT_EQ(linhas(externa), QStringList{QStringLiteral("Ana %1no Souza||||").arg(raro)});
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'\n').toStdString();
}

// A NUL pasted into "Registro Geral" is refused before any statement runs,
// in every search, and the dialog goes on.
TEST_F(InclusaoTest, AControlCharacterInACriterionIsRefusedBeforeTheSearch)
{
    pessoas::TFormInclusaoPessoa aluno(nullptr, db);
    pessoas::TFormInclusaoPessoaPadrao padrao(db);
    padrao.SetCPFObrigatorio(false);
    pessoas::TFormInclusaoPessoaExterna externa(db);
    // Joined from three pieces so that the NUL ends up inside the string: five characters, not a
    // text that stops after '12'.
    const QString rg = QStringLiteral("12") + QChar(u'\0') + QStringLiteral("34");
    for (pessoas::TFormInclusaoPessoaBase* d :
         std::initializer_list<pessoas::TFormInclusaoPessoaBase*>{&aluno, &padrao, &externa}) {
        d->show();
        // Name, mother and birth date all fit person 501. Had the search run in spite of the NUL,
        // it would have found a row.
        digita(*d, {QStringLiteral("JOSE ALVARO PEREIRA"), QString(), QString(),
                    QStringLiteral("15031990"), QStringLiteral("MARIA PEREIRA DA SILVA")});
        cola(*d, "EditRG", rg);
        // The three dialogs share one message list, so each compares only what was added after
        // this point.
        const qsizetype antes = messages->texts().size();
        clica(*d, "BotaoConsultar");
        EXPECT_EQ(messages->texts().mid(antes),
                  QStringList{QStringLiteral(
                      "Campo 'Registro Geral' contém caractere de controle! Verifique.")})
            << d->metaObject()->className();
        EXPECT_EQ(d->Resultados(), 0) << d->metaObject()->className();
        EXPECT_TRUE(d->isVisible()) << d->metaObject()->className();
        // The refusal must leave the connection as it was, with no transaction opened on the way.
        EXPECT_FALSE(db::Transaction(db).isRunning()) << d->metaObject()->className();
    }
}

// Typed numbers reach SQL only as bound values.
TEST_F(InclusaoTest, AQuoteInjectionInTheRegistrationFindsNothing)
{
    // Pasted into a statement, the quote would close the text and the condition would hold for
    // each row. Bound as a value, it is merely a registration nobody has.
    const QString injecao = QStringLiteral("1' OR '1'='1");
    pessoas::TFormInclusaoPessoa aluno(nullptr, db);
    aluno.show();
    digita(aluno, {QStringLiteral("NINGUEM CADASTRADO AQUI"), QString(), injecao,
                   QStringLiteral("01011970"), QStringLiteral("MAE DESCONHECIDA")});
    clica(aluno, "BotaoConsultar");
    EXPECT_EQ(aluno.Resultados(), 0);
    pessoas::TFormInclusaoPessoaExterna externa(db);
    externa.show();
    digita(externa, {QStringLiteral("NINGUEM CADASTRADO"), QString(), injecao});
    clica(externa, "BotaoConsultar");
    EXPECT_EQ(externa.Resultados(), 0);
    // One message from each dialog, with the same words.
    EXPECT_EQ(messages->texts(),
              QStringList(2, QStringLiteral("A pesquisa não resultou em nenhum registro! "
                                            "Verifique.")));
    // The same search by the stored number finds the external person.
    digita(externa, {QStringLiteral("NINGUEM CADASTRADO"), QString(), QStringLiteral("99")});
    // The name still matches nobody, so the row can come only from the registration 99. That shows
    // the searches above found nothing because of the value and not because the field is ignored.
    clica(externa, "BotaoConsultar");
    EXPECT_EQ(linhas(externa), QStringList{QStringLiteral("Otávio Brandão Leme|||99|")});
}

// The search's table stays on the connection between searches: a search lists
// its own rows only, whichever family searched on the connection before, in a
// transaction rolled back since, or in a session the server ended since.
TEST_F(InclusaoTest, EachSearchListsItsOwnRowsWhateverSearchedBeforeOnTheConnection)
{
    // Both dialogs stay open on the same connection for the whole test, as each must cope with
    // what the other leaves behind there.
    pessoas::TFormInclusaoPessoa aluno(nullptr, db);
    aluno.show();
    pessoas::TFormInclusaoPessoaExterna externa(db);
    externa.show();
    // Searches by name; the registration, date and mother given match nobody, so a row of another
    // person could only be left over from an earlier search.
    const auto buscaAluno = [&](const char* nome) {
        digita(aluno, {QString::fromUtf8(nome), QString(), QStringLiteral("555"),
                       QStringLiteral("01011980"), QStringLiteral("ALGUMA MAE QUALQUER")});
        clica(aluno, "BotaoConsultar");
        return linhas(aluno);
    };
    const auto buscaExterna = [&] {
        digita(externa, {QStringLiteral("OTAVIO BRANDAO LEME")});
        clica(externa, "BotaoConsultar");
        return linhas(externa);
    };
    const QStringList jose{QStringLiteral("José Álvaro Pereira|52998224725|Nomes semelhantes")};
    const QStringList beatriz{QStringLiteral("Beatriz Nunes Costa|11144477735|Nomes semelhantes")};
    const QStringList otavio{QStringLiteral("Otávio Brandão Leme|||99|")};

    // Changes the person first and then the family, in both directions, so that leftovers of
    // either kind would show in the next list.
    EXPECT_EQ(buscaAluno("JOSE ALVARO PEREIRA"), jose);
    EXPECT_EQ(buscaAluno("BEATRIZ NUNES COSTA"), beatriz);
    EXPECT_EQ(buscaExterna(), otavio);
    EXPECT_EQ(buscaAluno("JOSE ALVARO PEREIRA"), jose);
    EXPECT_EQ(buscaExterna(), otavio);
    {
        // Never committed on purpose: what the search writes inside it is undone when the block
        // ends, and the next search must not count on finding it.
        db::TransactionGuard desfeita(db); // rolled back when it leaves
        EXPECT_EQ(buscaAluno("BEATRIZ NUNES COSTA"), beatriz);
    }
    EXPECT_EQ(buscaExterna(), otavio);
    EXPECT_EQ(buscaAluno("JOSE ALVARO PEREIRA"), jose);
    if (testsupport::testEngine() == db::Engine::Postgres) {
        // A second connection is needed, because the session being ended is the one the dialogs
        // use.
        const QSqlDatabase admin = tdb->openConnection(QStringLiteral("admin"));
        const QVariant pid = db::selectValue(db, QStringLiteral("SELECT pg_backend_pid()"));
        // The second argument is a wait in milliseconds. The call answers true once the session
        // has really ended, so the next search cannot still reach the old one.
        ASSERT_TRUE(db::selectValue(admin, QStringLiteral("SELECT pg_terminate_backend(:P, 5000)"),
                                    {{QStringLiteral("P"), pid.toInt()}})
                        .toBool());
        // Nothing reopens the connection here; the search itself has to notice that the session is
        // gone and start again on a new one.
        EXPECT_EQ(buscaAluno("BEATRIZ NUNES COSTA"), beatriz);
        EXPECT_EQ(buscaExterna(), otavio);
    }
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'\n').toStdString();
}

// Criteria run in the order 1, 2, 3, 6, 4, 5, and a person found by several
// is listed once, by the first; the list is ordered by criterion.
TEST_F(InclusaoTest, EachPersonIsListedByTheFirstCriterionInTheSearchOrder)
{
    // The columns that stay the same whatever the criterion; each case adds the text of the
    // criterion that found the person.
    const QString jose = QStringLiteral("José Álvaro Pereira|52998224725|");
    // SOUZA in place of PEREIRA makes the full name fail while part of it still fits, which lets
    // the later criteria be seen. Where two criteria fit, the text shows which one ran first: with
    // 15031990 and MARIA PEREIRA both birth date and mother match, and the row names the birth
    // date. The card adds no text, so its row ends at the bar.
    const struct
    {
        const char* caso;
        Criterios criterios;
        QStringList esperado;
    } casos[] = {
        {"name before CPF, each person once",
         {QStringLiteral("JOSE ALVARO PEREIRA"), kCPF2, QStringLiteral("555"),
          QStringLiteral("01011980"), QStringLiteral("ALGUMA MAE QUALQUER")},
         {jose + QStringLiteral("Nomes semelhantes"),
          QStringLiteral("Beatriz Nunes Costa|11144477735|CPF iguais")}},
        {"registration before name and birth date",
         {QStringLiteral("JOSE ALVARO SOUZA"), QString(), QStringLiteral("1234567"),
          QStringLiteral("15031990"), QStringLiteral("ALGUMA MAE QUALQUER")},
         {jose + QStringLiteral("RG iguais")}},
        {"card before name and birth date",
         {QStringLiteral("JOSE ALVARO SOUZA"), QString(), QStringLiteral("555"),
          QStringLiteral("15031990"), QStringLiteral("ALGUMA MAE QUALQUER"), QStringLiteral("501")},
         {jose}},
        {"name and birth date, another mother",
         {QStringLiteral("JOSE ALVARO SOUZA"), QString(), QStringLiteral("555"),
          QStringLiteral("15031990"), QStringLiteral("OUTRA MAE QUALQUER")},
         {jose + QStringLiteral("Parte Nome e Data Nascimento iguais")}},
        {"name and birth date before name and mother",
         {QStringLiteral("JOSE ALVARO SOUZA"), QString(), QStringLiteral("555"),
          QStringLiteral("15031990"), QStringLiteral("MARIA PEREIRA")},
         {jose + QStringLiteral("Parte Nome e Data Nascimento iguais")}},
        {"name and mother alone",
         {QStringLiteral("JOSE ALVARO SOUZA"), QString(), QStringLiteral("555"),
          QStringLiteral("01011980"), QStringLiteral("MARIA PEREIRA")},
         {jose + QStringLiteral("Parte Nome e Parte Nome Mãe iguais")}},
    };
    // One dialog serves all the cases; digita clears each visible edit first, so the card typed in
    // one case does not reach the next.
    pessoas::TFormInclusaoPessoa d(nullptr, db);
    d.show();
    for (const auto& c : casos) {
        digita(d, c.criterios);
        clica(d, "BotaoConsultar");
        EXPECT_EQ(linhas(d), c.esperado) << c.caso;
    }
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'\n').toStdString();
}

// Another program stored the birth date as another text of the day: part of
// the name and the birth date still find the person.
TEST_F(InclusaoTest, ABirthDateStoredInAnotherTextIsFound)
{
    // SQLite keeps a date as whatever text was written, so only there can the same day be stored
    // in a second form. On the other engine the test runs with the date as seeded.
    if (testsupport::testEngine() == db::Engine::Sqlite)
        db::exec(db, QStringLiteral("UPDATE ADMINI.PESSOA SET DataNascimento = "
                                    "'1990-03-15T00:00:00' WHERE CodPessoa = 501"));
    pessoas::TFormInclusaoPessoa d(nullptr, db);
    d.show();
    // Part of the name and the birth date are the only criteria that fit, so the person is lost if
    // the two date texts are compared letter by letter.
    digita(d, {QStringLiteral("JOSE ALVARO SOUZA"), QString(), QStringLiteral("555"),
               QStringLiteral("15031990"), QStringLiteral("OUTRA MAE QUALQUER")});
    clica(d, "BotaoConsultar");
    EXPECT_EQ(linhas(d), QStringList{QStringLiteral("José Álvaro Pereira|52998224725|Parte Nome e "
                                                    "Data Nascimento iguais")});
}

// A search leaves nothing running on the connection: no transaction counts
// as open after it (in every family, searched again, and with the
// complementary data read), and a later save commits on its own.
TEST_F(InclusaoTest, ASearchLeavesNoTransactionRunningForTheNextSave)
{
    // Gives person 501 a father and a nationality, so the complementary tab has something to read;
    // 502 stays without them.
    db::exec(db, QStringLiteral("UPDATE ADMINI.PESSOA SET NomePai = 'PAULO PEREIRA', "
                                "Nacionalidade = 'B' WHERE CodPessoa = 501"));
    pessoas::TFormInclusaoPessoa aluno(nullptr, db);
    pessoas::TFormInclusaoPessoaPadrao padrao(db);
    padrao.SetCPFObrigatorio(false);
    pessoas::TFormInclusaoPessoaExterna externa(db);
    // The name of one person with the CPF of the other, which makes two rows in the person
    // searches.
    const Criterios pessoa{QStringLiteral("JOSE ALVARO PEREIRA"), kCPF2, QStringLiteral("555"),
                           QStringLiteral("01011980"), QStringLiteral("ALGUMA MAE QUALQUER")};
    // The student dialog comes twice, so a repeated search is covered, with searches of the other
    // families in between.
    for (QDialog* d : std::initializer_list<QDialog*>{&aluno, &padrao, &externa, &aluno}) {
        d->show();
        digita(*d, d == &externa ? Criterios{QStringLiteral("OTAVIO BRANDAO LEME")} : pessoa);
        clica(*d, "BotaoConsultar");
        EXPECT_EQ(d->findChild<QTableWidget*>(QStringLiteral("GridResultado"))->rowCount(),
                  d == &externa ? 1 : 2)
            << d->objectName().toStdString();
        EXPECT_FALSE(db::Transaction(db).isRunning()) << d->objectName().toStdString();
    }

    // The complementary data are read when their tab is shown, for the row
    // clicked before.
    const QStringList paiNacionalidade{QStringLiteral("Pai"), QStringLiteral("Nacionalidade")};
    // Row 1 is read before row 0, so the tab must follow the row clicked and not simply show the
    // first one.
    EXPECT_EQ(complementares(aluno, 1, paiNacionalidade),
              (QStringList{QStringLiteral("Pai="), QStringLiteral("Nacionalidade=")}));
    EXPECT_EQ(complementares(aluno, 0, paiNacionalidade),
              (QStringList{QStringLiteral("Pai=PAULO PEREIRA"),
                           QStringLiteral("Nacionalidade=Brasileira")}));
    // Reading the complementary data runs a statement too, and it must end as cleanly as the
    // search did.
    EXPECT_FALSE(db::Transaction(db).isRunning());

    // An ordinary save, made as the program would make it after a search. It commits by itself
    // only if the connection does not count a transaction as already open.
    db::runBatch(db, {{QStringLiteral("UPDATE ADMINI.PESSOA SET NomePai = 'OUTRO PAI' "
                                      "WHERE CodPessoa = 501"),
                       {}}});
    EXPECT_FALSE(db::Transaction(db).isRunning());
    // Read through another connection, which sees committed data only; the connection that wrote
    // the value would see it either way.
    const QSqlDatabase outra = tdb->openConnection(QStringLiteral("outra"));
    EXPECT_EQ(db::selectValue(outra, QStringLiteral("SELECT NomePai FROM ADMINI.PESSOA WHERE "
                                                    "CodPessoa = 501"))
                  .toString(),
              QStringLiteral("OUTRO PAI"));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'\n').toStdString();
}

// The statements a dialog prepared go with a session the server ended: a
// search run in the program's transaction on the new session lists its rows,
// and a dialog closed in it frees its statements, leaving the transaction able
// to commit.
TEST_F(InclusaoTest, ASearchAfterAReconnectionKeepsTheProgramsTransactionSound)
{
    if (testsupport::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "only a server session ends under the program";
    pessoas::TFormInclusaoPessoa aluno(nullptr, db);
    aluno.show();
    const auto busca = [&](const char* nome) {
        digita(aluno, {QString::fromUtf8(nome), QString(), QStringLiteral("555"),
                       QStringLiteral("01011980"), QStringLiteral("ALGUMA MAE QUALQUER")});
        clica(aluno, "BotaoConsultar");
        return linhas(aluno);
    };
    const QStringList jose{QStringLiteral("José Álvaro Pereira|52998224725|Nomes semelhantes")};
    // Run once before the session ends, so that the dialog has statements prepared on the old
    // session.
    EXPECT_EQ(busca("JOSE ALVARO PEREIRA"), jose);
    // Held by pointer so that it can be closed in the middle of the transaction below.
    auto externa = std::make_unique<pessoas::TFormInclusaoPessoaExterna>(db);
    externa->show();
    digita(*externa, {QStringLiteral("OTAVIO BRANDAO LEME")});
    clica(*externa, "BotaoConsultar");
    EXPECT_EQ(externa->Resultados(), 1);

    const QSqlDatabase admin = tdb->openConnection(QStringLiteral("admin"));
    const QVariant pid = db::selectValue(db, QStringLiteral("SELECT pg_backend_pid()"));
    // Waits until the session has ended, so that the guard below has to meet a lost connection.
    ASSERT_TRUE(db::selectValue(admin, QStringLiteral("SELECT pg_terminate_backend(:P, 5000)"),
                                {{QStringLiteral("P"), pid.toInt()}})
                    .toBool());
    {
        db::TransactionGuard transacao(db); // opens the connection again first
        // The statements prepared earlier died with the old session; the dialog must prepare them
        // again without disturbing the transaction it now runs in.
        EXPECT_EQ(busca("JOSE ALVARO PEREIRA"), jose);
        // Closing the dialog frees statements that the new session never had. PostgreSQL aborts a
        // transaction after any failing statement, so a failed release here would make the update
        // and the commit below fail.
        externa.reset();
        db::exec(db, QStringLiteral("UPDATE ADMINI.PESSOA SET NomePai = 'PAULO PEREIRA' "
                                    "WHERE CodPessoa = 501"));
        transacao.commit();
    }
    // Read from the other connection, so the value counts only if the commit really took place.
    EXPECT_EQ(db::selectValue(admin, QStringLiteral("SELECT NomePai FROM ADMINI.PESSOA WHERE "
                                                    "CodPessoa = 501"))
                  .toString(),
              QStringLiteral("PAULO PEREIRA"));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'\n').toStdString();
}

} // namespace
