// The and/or pick-list as the project window uses it: terms typed, joined
// with the E and OU buttons, searched, and a row picked.
#include "bolsas/formlocaliza.h"
#include "platform/db/sql.h"
#include "platform/ui/dbgrid.h"
#include "platform/util/seam.h"
#include "platform/util/text.h"
#include "tests/support/seamfakes.h"
#include "tests/support/testdatabase.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <algorithm>

namespace {

// Has a condition of its own, which the search terms must be added to and not replace. It leaves
// out the line stored with bond "I".
const QString kLinhasDoPrograma =
    QStringLiteral("SELECT NomeLinhaPesquisa, CodLinha FROM LINHAPESQUISA WHERE "
                   "IndicadorVinculoLinha = 'C' ORDER BY NomeLinhaPesquisa");
// The same columns without a condition, so a search has to supply the whole WHERE, placed before
// the ORDER BY.
const QString kTodasAsLinhas =
    QStringLiteral("SELECT NomeLinhaPesquisa, CodLinha FROM LINHAPESQUISA ORDER BY "
                   "NomeLinhaPesquisa");
// Shows the stored search form under the name NomePessoa, so the list reads "ANA D'AVILA" without
// accents.
const QString kPessoas =
    QStringLiteral("SELECT NomeConsulta NomePessoa, CodPessoa FROM ADMINI.v_PESSOA");

// Gives each test six lines and three persons, and helpers that work the dialog by its widgets'
// names, with clicks and keys where these matter.
class FormLocalizaTest : public testsupport::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        int codigo = 0;
        // The lines get codes 1 to 6. The values of a braced list are evaluated from left to
        // right, so the comparison with 6 sees the code already raised, and just the last line,
        // "ENSINO ISOLADO", gets bond "I".
        for (const char* nome :
             {"ENSINO", "FISICA APLICADA", "FISICA TEORICA", "FÍSICA", "FISICA", "ENSINO ISOLADO"})
            db::exec(
                db,
                QStringLiteral("INSERT INTO LINHAPESQUISA (CodLinha, NomeLinhaPesquisa, "
                               "SitLinhaPesquisa, IndicadorVinculoLinha) VALUES (:C, :N, 0, "
                               ":V)"),
                {{QStringLiteral("C"), ++codigo},
                 {QStringLiteral("N"), QString::fromUtf8(nome)},
                 {QStringLiteral("V"), codigo == 6 ? QStringLiteral("I") : QStringLiteral("C")}});
        // Starts again at 0, so the persons are 1 to 3 in the order listed; "D'Ávila Souza" is 2,
        // the code expected from the pick further down.
        codigo = 0;
        for (const char* nome : {"Ana D'Ávila", "D'Ávila Souza", "Bruno Costa"}) {
            const QString n = QString::fromUtf8(nome);
            db::exec(db,
                     QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, "
                                    "NomeConsulta) VALUES (:C, :N, :NC)"),
                     {{QStringLiteral("C"), ++codigo},
                      {QStringLiteral("N"), n},
                      {QStringLiteral("NC"), util::removeAccents(n).toUpper()}});
        }
    }

    // The dialog as its caller shows it.
    std::unique_ptr<bolsas::TFormLocaliza> abre(const QString& titulo, const QString& sql)
    {
        auto form = std::make_unique<bolsas::TFormLocaliza>(db);
        form->Prepara(titulo, sql);
        // Shown without exec, which would hold the test until the dialog closed; this way the test
        // goes on clicking and reads the result afterwards.
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return form;
    }

    // A name that finds nothing is reported with the name itself, since the null pointer returned
    // would otherwise say little about which widget is missing.
    template <class T> static T* w(const QWidget& form, const char* nome)
    {
        T* filho = form.findChild<T*>(QLatin1String(nome));
        EXPECT_NE(filho, nullptr) << nome;
        return filho;
    }

    // Types the terms, joined by clicks on the connective buttons.
    static void digita(const QWidget& form, const QStringList& partes)
    {
        auto* edit = w<QLineEdit>(form, "EditAcha");
        for (const QString& parte : partes) {
            // "E" and "OU" in capitals stand for the buttons; other parts are typed as text, so a
            // term spelt exactly like one of these cannot be typed here.
            if (parte == QLatin1String("E") || parte == QLatin1String("OU")) {
                auto* mais = w<QToolButton>(form, "btDemaisOpcoes");
                // The connective buttons are reached through btDemaisOpcoes, which stays pressed.
                // It is clicked just when it is not, because a second click would release it.
                if (!mais->isChecked())
                    QTest::mouseClick(mais, Qt::LeftButton);
                QTest::mouseClick(
                    w<QPushButton>(form, parte == QLatin1String("E") ? "btAnd" : "btOr"),
                    Qt::LeftButton);
            } else {
                QTest::keyClicks(edit, parte);
            }
        }
    }

    // What the grid shows: its one column, row by row.
    static QStringList listadas(const QWidget& form)
    {
        auto* grade = w<ui::DBGrid>(form, "Grid");
        QAbstractItemModel* m = grade->model();
        // The grid's model may bring its rows in batches, and rowCount knows those already
        // brought; without this loop a long list would look shorter than it is.
        while (m->canFetchMore({}))
            m->fetchMore({});
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r) {
            // The code column is in the query but not shown: one column on screen, while field(1)
            // still gives the code of a picked row.
            EXPECT_EQ(m->columnCount(), 1);
            out << m->index(r, 0).data().toString();
        }
        return out;
    }

    // Compares without the database's collation, which may differ between engines. By character
    // value "FISICA" comes before "FÍSICA", and the expected lists are written in that order.
    static QStringList ordenadas(QStringList lista)
    {
        std::sort(lista.begin(), lista.end());
        return lista;
    }

    // Records the messages, so no box waits for a click and the tests can compare the texts.
    util::ScopedSeam<ui::MessageService, ui::RecordingMessageService> messages;
};

// E before OU in the database's order: "ens OU fis E apl" is ENS or (FIS and
// APL), inside the statement's own condition when it has one.
TEST_F(FormLocalizaTest, AndOrSearchKeepsTheTermsOrderAndTheStatementsCondition)
{
    const struct
    {
        const QString& sql;
        QStringList esperadas;
    } casos[] = {
        {kLinhasDoPrograma, {QStringLiteral("ENSINO"), QStringLiteral("FISICA APLICADA")}},
        {kTodasAsLinhas,
         {QStringLiteral("ENSINO"), QStringLiteral("ENSINO ISOLADO"),
          QStringLiteral("FISICA APLICADA")}},
    };
    // Grouping from left to right, (ENS or FIS) and APL, would drop "ENSINO" from the result.
    // "ENSINO ISOLADO" matches the terms too, but appears just with the statement that has no
    // condition on the bond.
    for (const auto& c : casos) {
        auto form = abre(QStringLiteral("Selecione a Linha de Pesquisa"), c.sql);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Selecione a Linha de Pesquisa"));
        // Lines wait for a search.
        EXPECT_TRUE(listadas(*form).isEmpty());
        EXPECT_FALSE(w<QAction>(*form, "ListarTodos")->isEnabled());
        digita(*form, {QStringLiteral("ens"), QStringLiteral("OU"), QStringLiteral("fis"),
                       QStringLiteral("E"), QStringLiteral("apl")});
        // The buttons write their connective into the text itself: OU as "|" and E as "&". The
        // option for any term is then found checked without a click on it.
        EXPECT_EQ(w<QLineEdit>(*form, "EditAcha")->text(), QStringLiteral("ens|fis&apl"));
        EXPECT_TRUE(w<QRadioButton>(*form, "RbQualquerTermo")->isChecked());
        // Return runs the search and must not accept the dialog, hence the check that it is still
        // visible.
        QTest::keyClick(w<QLineEdit>(*form, "EditAcha"), Qt::Key_Return);
        EXPECT_EQ(ordenadas(listadas(*form)), c.esperadas) << qPrintable(c.sql);
        EXPECT_TRUE(form->isVisible());
    }
    EXPECT_TRUE(messages->texts().isEmpty());
}

// With the complete option the term has to be the whole name: "física" finds the two spellings in
// capitals, and neither "FISICA APLICADA" nor "FISICA TEORICA".
TEST_F(FormLocalizaTest, CompleteTermWithAnAccentFindsBothSpellingsOnly)
{
    auto form = abre(QStringLiteral("Selecione a Linha de Pesquisa"), kLinhasDoPrograma);
    QTest::mouseClick(w<QRadioButton>(*form, "RbCompleta"), Qt::LeftButton);
    w<QLineEdit>(*form, "EditAcha")->setText(QStringLiteral("física"));
    QTest::mouseClick(w<QPushButton>(*form, "btLocaliza"), Qt::LeftButton);
    EXPECT_EQ(ordenadas(listadas(*form)),
              (QStringList{QStringLiteral("FISICA"), QStringLiteral("FÍSICA")}));
    EXPECT_TRUE(messages->texts().isEmpty());
}

// A short term before a connective stops the search, the list as it was.
TEST_F(FormLocalizaTest, ShortTermBeforeAConnectiveIsRefused)
{
    const struct
    {
        const QString& sql;
        const char* conectivo;
    } casos[] = {{kLinhasDoPrograma, "E"}, {kTodasAsLinhas, "OU"}};
    for (const auto& c : casos) {
        auto form = abre(QStringLiteral("Selecione"), c.sql);
        // "en" has two characters and the minimum is three. "sino" is long enough, so the refusal
        // is about the first term alone, with either connective and either statement.
        digita(*form, {QStringLiteral("en"), QLatin1String(c.conectivo), QStringLiteral("sino")});
        QTest::mouseClick(w<QPushButton>(*form, "btLocaliza"), Qt::LeftButton);
        EXPECT_EQ(messages->texts().takeLast(),
                  QStringLiteral("String de busca 'en' deve ter no mínimo 3 caracteres."));
        EXPECT_TRUE(listadas(*form).isEmpty());
    }
}

// Presses the connectives out of turn. Those with no term before them, and those after a
// connective still waiting, must leave the text alone, so six steps end in just "fis&".
TEST_F(FormLocalizaTest, ConnectiveButtonsAskForTheirOperands)
{
    auto form = abre(QStringLiteral("Selecione"), kLinhasDoPrograma);
    auto* edit = w<QLineEdit>(*form, "EditAcha");
    digita(*form, {QStringLiteral("E"), QStringLiteral("OU"), QStringLiteral("fis"),
                   QStringLiteral("E"), QStringLiteral("E"), QStringLiteral("OU")});
    EXPECT_EQ(edit->text(), QStringLiteral("fis&"));
    // Searching with the second operand still due is refused as well, with a text of its own.
    QTest::mouseClick(w<QPushButton>(*form, "btLocaliza"), Qt::LeftButton);
    // A typed operand ends the wait for it.
    QTest::keyClicks(edit, QStringLiteral("apl"));
    QTest::mouseClick(w<QPushButton>(*form, "btLocaliza"), Qt::LeftButton);
    EXPECT_EQ(listadas(*form), QStringList{QStringLiteral("FISICA APLICADA")});
    // Five messages in order: E and OU with no first operand, then E and OU after "fis&", and the
    // search. The fourth names AND although OU was pressed, because the operand awaited is that of
    // the AND already written.
    EXPECT_EQ(
        messages->texts(),
        (QStringList{QStringLiteral("Operador AND utiliza dois operandos. Especifique o primeiro."),
                     QStringLiteral("Operador OR utiliza dois operandos. Especifique o primeiro."),
                     QStringLiteral("Especifique o segundo operando do operador AND."),
                     QStringLiteral("Especifique o segundo operando do operador AND."),
                     QStringLiteral("Especifique o segundo operando do operador lógico AND.")}));
}

// The person list opens whole; a name with an apostrophe is found and picked.
TEST_F(FormLocalizaTest, PersonListOpensWholeAndFindsANameWithAnApostrophe)
{
    auto form = abre(QStringLiteral("Selecione a Pessoa"), kPessoas);
    EXPECT_EQ(ordenadas(listadas(*form)),
              (QStringList{QStringLiteral("ANA D'AVILA"), QStringLiteral("BRUNO COSTA"),
                           QStringLiteral("D'AVILA SOUZA")}));
    auto* edit = w<QLineEdit>(*form, "EditAcha");
    // Two characters, the apostrophe included, are below the three asked for persons.
    edit->setText(QStringLiteral("d'"));
    QTest::mouseClick(w<QPushButton>(*form, "btLocaliza"), Qt::LeftButton);
    EXPECT_EQ(messages->texts(),
              QStringList{QStringLiteral("Busca por pessoa exige três caracteres. Verifique.")});
    edit->setText(QStringLiteral("d'ávila"));
    QTest::mouseClick(w<QPushButton>(*form, "btLocaliza"), Qt::LeftButton);
    // "ANA D'AVILA" also holds the term but is not listed: without the option for any term, the
    // name has to begin with it. The accent typed does not matter against the unaccented search
    // form.
    ASSERT_EQ(listadas(*form), QStringList{QStringLiteral("D'AVILA SOUZA")});

    auto* ok = w<QPushButton>(*form, "btOk");
    // The row found is not yet a choice; OK opens when it is clicked, and the click also copies
    // its name to the search field.
    EXPECT_FALSE(ok->isEnabled());
    auto* grade = w<ui::DBGrid>(*form, "Grid");
    // Item views receive the mouse on their viewport, and visualRect is in the viewport's
    // coordinates.
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                      grade->visualRect(grade->model()->index(0, 0)).center());
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(edit->text(), QStringLiteral("D'AVILA SOUZA"));
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    // The caller reads the choice from the query, left on the picked row: 2 is the code of
    // "D'Ávila Souza".
    EXPECT_EQ(form->Query().field(1).asInteger(), 2);
    EXPECT_EQ(messages->texts().size(), 1);
}

// A short list opens whole; after a search the menu lists it all again, and a
// double click takes a row. A person list refuses to list all.
TEST_F(FormLocalizaTest, ListAllFromTheMenuAndDoubleClickToPick)
{
    // Each text is split at the colon into code and name, so "3:BIOQUIMICA" gives code "3".
    for (const char* a : {"1:BIOLOGIA", "2:QUIMICA", "3:BIOQUIMICA"})
        db::exec(db,
                 QStringLiteral("INSERT INTO AREACONHECIMENTO (CodAreaConhecimento, "
                                "NomeAreaConhecimento, NivelHierarquico) VALUES (:C, :N, 'G')"),
                 {{QStringLiteral("C"), QString::fromLatin1(a).section(QLatin1Char(':'), 0, 0)},
                  {QStringLiteral("N"), QString::fromLatin1(a).section(QLatin1Char(':'), 1)}});
    auto form = abre(QStringLiteral("Selecione a Área"),
                     QStringLiteral("SELECT NomeAreaConhecimento, CodAreaConhecimento FROM "
                                    "AREACONHECIMENTO ORDER BY NomeAreaConhecimento"));
    const QStringList todas{QStringLiteral("BIOLOGIA"), QStringLiteral("BIOQUIMICA"),
                            QStringLiteral("QUIMICA")};
    EXPECT_EQ(listadas(*form), todas);
    w<QLineEdit>(*form, "EditAcha")->setText(QStringLiteral("qui"));
    QTest::mouseClick(w<QPushButton>(*form, "btLocaliza"), Qt::LeftButton);
    // "qui" leaves out "BIOQUIMICA", which holds it further in: a plain search goes by the
    // beginning of the name.
    EXPECT_EQ(listadas(*form), QStringList{QStringLiteral("QUIMICA")});
    w<QAction>(*form, "ListarTodos")->trigger();
    ASSERT_EQ(listadas(*form), todas);

    auto* grade = w<ui::DBGrid>(*form, "Grid");
    // A double click begins with a click.
    const QPoint segunda = grade->visualRect(grade->model()->index(1, 0)).center();
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, segunda);
    QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, segunda);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    // The second row by name is "BIOQUIMICA", stored third, so "3" shows that the row under the
    // mouse was taken and not the second one stored.
    EXPECT_EQ(form->Query().field(1).asString(), QStringLiteral("3"));

    auto pessoas = abre(QStringLiteral("Selecione a Pessoa"), kPessoas);
    w<QAction>(*pessoas, "ListarTodos")->trigger();
    EXPECT_EQ(messages->texts(),
              QStringList{QStringLiteral("Impossível listar todos os registros desta tabela.")});
}

// The list is still waiting for a search, so there is no row under the mouse. The dialog must say
// so and stay open rather than accept without a record.
TEST_F(FormLocalizaTest, DoubleClickOnAnEmptyListPicksNothing)
{
    auto form = abre(QStringLiteral("Selecione"), kLinhasDoPrograma);
    auto* grade = w<ui::DBGrid>(*form, "Grid");
    QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(messages->texts(),
              QStringList{QStringLiteral("Não Existe Registro Selecionado. Verifique.")});
}

// The coordinator's list waits for a search, still made on the stored
// search form of the names.
TEST_F(FormLocalizaTest, PersonNamesListWaitsAndIsSearchedWithoutAccents)
{
    // Unlike kPessoas, this statement reads NomePessoa itself, and the list opens empty. The names
    // are shown with their accents although the search goes by NomeConsulta.
    auto form = abre(QStringLiteral("Selecione o Coordenador do Projeto"),
                     QStringLiteral("SELECT NomePessoa, CodPessoa FROM ADMINI.v_PESSOA "));
    EXPECT_TRUE(listadas(*form).isEmpty());
    QTest::mouseClick(w<QRadioButton>(*form, "RbQualquerTermo"), Qt::LeftButton);
    // The blanks around the term are dropped, but the apostrophe counts: "davila" finds nothing,
    // while "d'avila" finds both persons, one of them in the middle of the name thanks to the
    // option for any term.
    w<QLineEdit>(*form, "EditAcha")->setText(QStringLiteral("  davila "));
    QTest::mouseClick(w<QPushButton>(*form, "btLocaliza"), Qt::LeftButton);
    EXPECT_TRUE(listadas(*form).isEmpty());
    w<QLineEdit>(*form, "EditAcha")->setText(QStringLiteral(" d'avila "));
    QTest::mouseClick(w<QPushButton>(*form, "btLocaliza"), Qt::LeftButton);
    EXPECT_EQ(ordenadas(listadas(*form)),
              (QStringList{QStringLiteral("Ana D'Ávila"), QStringLiteral("D'Ávila Souza")}));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral(
                                     "A pesquisa não resultou em nenhum registro. Verifique.")});
}

} // namespace
