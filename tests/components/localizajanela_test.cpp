/*
 * Drives the database search window through its own controls and compares the codes listed, the
 * messages raised and the state kept with a small table of known rows. The base fixture creates
 * the table, the search dialog and a visible form on it; its helpers choose a field, a kind and a
 * text, press search, and read the codes from the dialog's query. A derived fixture drops that
 * form and lets Execute open its own window under a scripted runner, and a third adds a named
 * owner and a state file in a temporary directory. Scripts are queued before the Execute that uses
 * them, and a form goes before the dialog it refers to.
 */
#include "components/localiza/formlocalizabd.h"
#include "components/localiza/localizabd.h"
#include "platform/db/querydataset.h"
#include "platform/db/sql.h"
#include "platform/ui/dbgrid.h"
#include "platform/util/text.h"
#include "schema/schema.h"
#include "tests/support/digita.h"
#include "tests/support/seamfakes.h"
#include "tests/support/testdatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace localizajanelatest {

using namespace localiza;

namespace {

// Sets what the searches depend on; the other members keep their defaults. The declared type
// decides how the text typed for the field is compared.
TRegCampoConsulta campo(const char* nome, const char* tipo, bool atual = false)
{
    TRegCampoConsulta c;
    c.NomeCampo = QString::fromUtf8(nome);
    c.TipoDeclarado = QString::fromUtf8(tipo);
    c.CampoConsultaAtual = atual;
    return c;
}

// The statement reads Cod first while the field list starts with Nome, a difference the tests of
// column order rely on.
DefinicaoLocaliza definicao()
{
    DefinicaoLocaliza d;
    d.TxtTitulo = QStringLiteral("Selecione Busca");
    d.SQL = {QStringLiteral("SELECT Cod, Nome, NomeConsulta, Valor, Dia, Momento"),
             QStringLiteral("FROM BUSCA"), QStringLiteral("ORDER BY Cod")};
    // No minimum length, so empty and one-character searches run. The tests of the length messages
    // raise it to 3.
    d.TamMinimoCampoPesquisa = 0;
    d.CamposDeConsulta = {campo("Nome", "VARCHAR(40)", true),
                          campo("NomeConsulta", "VARCHAR(40)"),
                          campo("Cod", "INTEGER"),
                          campo("Valor", "DOUBLE PRECISION"),
                          campo("Dia", "DATE"),
                          campo("Momento", "TIMESTAMP(3)")};
    // Matches how SetUp fills this column, in capitals and without accents, so "josé" typed for it
    // finds "JOSE SILVA".
    d.CamposDeConsulta[1].ConteudoMaiusculo = true;
    d.CamposDeConsulta[1].ConteudoSemAcento = true;
    // Added to the default options instead of replacing them.
    d.Opcoes |= olMultiSelecao;
    return d;
}

// A search as typed and the codes it lists.
struct CasoBusca
{
    const char* campo;
    const char* texto;
    TTipoPesquisaComum tipo;
    // In listing order too, which is by Cod unless a title was clicked, because the lists are
    // compared position by position.
    QList<int> esperados;
};

// An invalid dia or momento stands for a null in the table.
struct Linha
{
    int cod;
    const char* nome;
    double valor;
    QDate dia;
    QDateTime momento;
};

// Holds the dialog, a form shown on it and the messages it raised. The form refers to the dialog,
// so a test that replaces dlg resets form first.
class LocalizaJanelaTest : public testsupport::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Declared as the program's name columns are: a name in Portuguese
        // order, its search form in binary order.
        db::exec(db, schema::parseStatements(
                         QStringLiteral("CREATE TABLE BUSCA (Cod INTEGER PRIMARY KEY, Nome "
                                        "VARCHAR(40) ${PTBR}, NomeConsulta VARCHAR(40) ${BINARY}, "
                                        "Valor DOUBLE PRECISION, Dia DATE, Momento TIMESTAMP(3))"),
                         db::engineOf(db))
                         .first());
        const QDate d(2024, 5, 10);
        // Each group of rows serves some tests. Codes 4 to 8 hold characters that LIKE treats
        // specially; the Momento of 2 is midnight and that of 3 the last millisecond of its day,
        // for the date limits; 11 shares its first digit with 1, for searches by the beginning of
        // a number.
        const Linha linhas[] = {
            {1, "José Silva", 12.5, d, QDateTime(d, QTime(8, 30))},
            {2, "Jose Santos", 7.25, d.addDays(1), QDateTime(d.addDays(1), QTime(0, 0))},
            {3, "O'Brien", 100, d.addDays(2), QDateTime(d.addDays(2), QTime(23, 59, 59, 999))},
            {4, "100% algodão", 1, d.addDays(-1), QDateTime(d.addDays(-1), QTime(12, 0))},
            {5, "a_b", 2, {}, {}},
            {6, "C:\\x", 3, {}, {}},
            {7, "fim\\", 4, {}, {}},
            {8, "\\%lit", 5, {}, {}},
            {11, "Ana Paula", 12, {}, {}},
        };
        for (const Linha& l : linhas) {
            const QString nome = QString::fromUtf8(l.nome);
            // The values are bound, so the apostrophe and backslashes arrive as written.
            // NomeConsulta is derived from the name: "José Silva" becomes "JOSE SILVA".
            db::exec(
                db, QStringLiteral("INSERT INTO BUSCA VALUES (:C, :N, :Q, :V, :D, :M)"),
                {{QStringLiteral("C"), l.cod},
                 {QStringLiteral("N"), nome},
                 {QStringLiteral("Q"), util::removeAccents(nome).toUpper()},
                 {QStringLiteral("V"), l.valor},
                 {QStringLiteral("D"), l.dia.isValid() ? QVariant(l.dia) : QVariant()},
                 {QStringLiteral("M"), l.momento.isValid() ? QVariant(l.momento) : QVariant()}});
        }
        // Keeps message boxes from waiting for an answer and records their texts for erros().
        previas = ui::MessageService::setInstance(std::make_unique<ui::RecordingMessageService>());
        dlg = std::make_unique<TLocalizaBDDialog>(db, definicao());
        // While this event is set, the search's messages come here instead of going to the status
        // bar.
        dlg->OnMsgUsuario = [this](const QString& m, TTiposMsgUsuario) { mensagens << m; };
        form = std::make_unique<TFormLocalizaBD>(*dlg);
        form->Configura();
        form->show();
    }

    // The form goes before the dialog it was built on, and both before the former message service
    // is back.
    void TearDown() override
    {
        form.reset();
        dlg.reset();
        ui::MessageService::setInstance(std::move(previas));
        DatabaseTest::TearDown();
    }

    // The cast holds while the recording service from SetUp is installed. These are the message
    // boxes; the search's own messages are in mensagens.
    QStringList erros() const
    {
        return static_cast<ui::RecordingMessageService&>(ui::MessageService::instance()).texts();
    }

    // Finds a control by its object name. A missing one is recorded as a failure, but the test
    // goes on and gets null.
    template <typename W> W* w(const char* nome)
    {
        W* widget = form->findChild<W*>(QString::fromLatin1(nome));
        EXPECT_NE(widget, nullptr) << nome;
        return widget;
    }

    void escolheCampo(const char* nome)
    {
        // The button's name is the prefix plus the field's name. The text behind qPrintable lives
        // until the end of the full expression, so it is still there when w() reads it.
        w<QToolButton>(qPrintable(QStringLiteral("BtCampo_") + QString::fromLatin1(nome)))->click();
    }

    // The index counts the radio buttons in the order findChildren returns them, so it depends on
    // the order they have within the group.
    void escolheTipo(const char* grupo, int i)
    {
        w<QGroupBox>(grupo)->findChildren<QRadioButton*>().at(i)->click();
    }

    // Searches as the user does and returns the codes listed, in order.
    QList<int> busca(const QString& texto, TTipoPesquisaComum tipo, bool porEnter = false)
    {
        w<QLineEdit>("EditAcha")->setText(texto);
        // The kinds are counted from 1 and the buttons from 0: tpcFraseExata picks button 2, the
        // one other tests click to get it.
        escolheTipo("rgOpcoes", int(tipo) - 1);
        if (porEnter) // Enter searches even below the minimum length, and is told why not
            QTest::keyClick(w<QLineEdit>("EditAcha"), Qt::Key_Return);
        else
            w<QPushButton>("btLocaliza")->click();
        return codigos();
    }

    // The field is chosen before the text is set, because a change of category empties the search
    // box.
    void confereBuscas(std::initializer_list<CasoBusca> casos)
    {
        for (const CasoBusca& c : casos) {
            escolheCampo(c.campo);
            EXPECT_EQ(busca(QString::fromUtf8(c.texto), c.tipo), c.esperados)
                << c.campo << " " << c.texto;
        }
    }

    QList<int> buscaData(const QDate& d1, const QDate& d2, TTipoPesquisaData tipo)
    {
        // Maps a kind to its button: kinds 1 to 4 have the button of the same number and kind 5
        // has button 0. Kind 0 has none, and its -1 would fail in at().
        static const int botao[] = {-1, 1, 2, 3, 4, 0};
        escolheTipo("RgOpcoesData", botao[int(tipo)]);
        w<QDateEdit>("Data1")->setDate(d1);
        w<QDateEdit>("Data2")->setDate(d2);
        w<QPushButton>("btLocaliza")->click();
        return codigos();
    }

    // Reads the dialog's own query, the one the grid shows, and leaves it on the first row, so a
    // call moves the current row. A closed query gives an empty list just as one without rows
    // does; tests that care check isActive().
    QList<int> codigos()
    {
        QList<int> r;
        db::QueryDataSet& q = *dlg->Query();
        if (!q.isActive())
            return r;
        for (q.first(); !q.eof(); q.next())
            r << int(q.field(QStringLiteral("Cod")).asInteger());
        q.first();
        return r;
    }

    std::unique_ptr<ui::MessageService> previas;
    std::unique_ptr<TLocalizaBDDialog> dlg;
    // Declared after dlg so that, if TearDown does not get to it, it is still destroyed first.
    std::unique_ptr<TFormLocalizaBD> form;
    QStringList mensagens;
};

TEST_F(LocalizaJanelaTest, UserTextNeverChangesTheStatement)
{
    // The percent sign and underscore typed by the user keep working as wildcards, so either alone
    // lists all nine rows. The backslash is an ordinary character: "\%" finds the names that
    // contain a backslash, 6, 7 and 8. Apostrophes and semicolons are plain text, as is text typed
    // for a number field.
    const struct
    {
        const char* campo;
        QString texto;
        TTipoPesquisaComum tipo;
        QList<int> esperados;
    } casos[] = {
        {"Nome", QStringLiteral("O'Brien"), tpcFraseExata, {3}},
        {"Nome", QStringLiteral("o'b"), tpcTermoInicial, {3}},
        {"Nome", QStringLiteral("%"), tpcQualquerTermo, {1, 2, 3, 4, 5, 6, 7, 8, 11}},
        {"Nome", QStringLiteral("_"), tpcTermoInicial, {1, 2, 3, 4, 5, 6, 7, 8, 11}},
        {"Nome", QStringLiteral("a\\"), tpcTermoInicial, {}},
        {"Nome", QStringLiteral("fim\\"), tpcFraseExata, {7}},
        {"Nome", QStringLiteral("\\%"), tpcQualquerTermo, {6, 7, 8}},
        {"Nome", QStringLiteral("C:\\x"), tpcFraseExata, {6}},
        {"Nome", QStringLiteral("'; DROP TABLE BUSCA; --"), tpcQualquerTermo, {}},
        {"Nome", QString(5000, QLatin1Char('a')), tpcQualquerTermo, {}},
        {"Cod", QStringLiteral("1' OR '1'='1"), tpcTermoInicial, {}},
        {"Valor", QStringLiteral("1'); DROP TABLE BUSCA; --"), tpcQualquerTermo, {}},
    };
    for (const auto& c : casos) {
        escolheCampo(c.campo);
        EXPECT_EQ(busca(c.texto, c.tipo), c.esperados) << qPrintable(c.texto.left(40));
    }
    // An engine error would have come up as a message box, so an empty list here means that each
    // statement was well formed.
    EXPECT_TRUE(erros().isEmpty()) << qPrintable(erros().join(QLatin1Char('\n')));
    // All nine rows are still there, so the text with DROP TABLE was searched for and not
    // executed.
    EXPECT_EQ(db::selectValue(db, QStringLiteral("SELECT COUNT(*) FROM BUSCA")).toInt(), 9);
}

TEST_F(LocalizaJanelaTest, TextKindsAccentsAndNumbers)
{
    // "josé" finds 1 and 2, but "jose" just 2, since the plain spelling does not look for accents
    // in Nome. "s&s" asks for both terms in one name, "ana|o'b" for either. A number can be
    // searched by its first digits, 1 giving 1 and 11, and a decimal is typed with a comma: "12,5"
    // finds 12.5, while "12" as an exact phrase finds just the row with 12.
    confereBuscas({
        // An accent typed also finds the name written without it.
        {"Nome", "josé", tpcQualquerTermo, {1, 2}},
        {"Nome", "jose", tpcQualquerTermo, {2}},
        {"Nome", "JOS", tpcTermoInicial, {1, 2}},
        {"Nome", "s&s", tpcQualquerTermo, {1, 2}},
        {"Nome", "ana|o'b", tpcTermoInicial, {3, 11}},
        {"Nome", "jose santos", tpcFraseExata, {2}},
        {"Nome", "ALGODÃO", tpcQualquerTermo, {4}},
        {"NomeConsulta", "jose", tpcTermoInicial, {1, 2}},
        {"NomeConsulta", "josé", tpcTermoInicial, {1, 2}},
        {"Cod", "1", tpcTermoInicial, {1, 11}},
        {"Cod", "11|3", tpcFraseExata, {3, 11}},
        {"Valor", "12,5", tpcFraseExata, {1}},
        {"Valor", "12", tpcFraseExata, {11}},
    });
    // Describes the last search of the table above, "12" in Valor, so a case added at the end
    // changes these two expectations.
    EXPECT_EQ(dlg->DescricaoPesquisa.first(), QStringLiteral("\"Valor\" igual a "));
    EXPECT_EQ(w<QLabel>("PainelRegistros")->text(), QStringLiteral("Registros: 1"));
}

// The typed text and the column are put in capitals by one rule, so a name
// typed as stored, or in other case, is found on both engines.
TEST_F(LocalizaJanelaTest, NamesOutsideLatin1AreFoundAsTyped)
{
    const char* const nomes[] = {"Dvořák", "straße", "Ærø"};
    // The rows get codes 21, 22 and 23. The columns not named stay null.
    for (int i = 0; i < 3; ++i) {
        const QString nome = QString::fromUtf8(nomes[i]);
        db::exec(db,
                 QStringLiteral("INSERT INTO BUSCA (Cod, Nome, NomeConsulta) VALUES (:C, :N, :Q)"),
                 {{QStringLiteral("C"), 21 + i},
                  {QStringLiteral("N"), nome},
                  {QStringLiteral("Q"), util::removeAccents(nome).toUpper()}});
    }
    // The capital form of "ß" is "SS", which is why "STRASSE" finds row 22 and why a plain
    // comparison of letters one by one would not do.
    confereBuscas({
        {"Nome", "Dvořák", tpcFraseExata, {21}},
        {"Nome", "dvořák", tpcTermoInicial, {21}},
        {"Nome", "DVOŘÁK", tpcFraseExata, {21}},
        {"Nome", "straße", tpcFraseExata, {22}},
        {"Nome", "Straße", tpcTermoInicial, {22}},
        {"Nome", "STRASSE", tpcFraseExata, {22}},
        {"Nome", "raße", tpcQualquerTermo, {22}},
        {"Nome", "Ærø", tpcFraseExata, {23}},
        {"Nome", "ærø", tpcTermoInicial, {23}},
        {"Nome", "José Silva", tpcFraseExata, {1}},
        {"Nome", "JOSÉ SILVA", tpcFraseExata, {1}},
        {"NomeConsulta", "Dvořák", tpcFraseExata, {21}},
        {"NomeConsulta", "straße", tpcFraseExata, {22}},
        {"NomeConsulta", "ærø", tpcTermoInicial, {23}},
        {"NomeConsulta", "José Silva", tpcFraseExata, {1}},
    });
    EXPECT_TRUE(erros().isEmpty()) << qPrintable(erros().join(QLatin1Char('\n')));
}

// Text typed into the criterion is never read as one of the program's alias
// markers.
TEST_F(LocalizaJanelaTest, TypedAliasMarkersAreSearchedLiterally)
{
    // The stored name holds the marker's own characters around a real field name, so a marker
    // replaced inside the typed text would no longer match it.
    db::exec(db, QStringLiteral("INSERT INTO BUSCA (Cod, Nome) VALUES (31, 'x:@:Cod:@:y')"));
    escolheCampo("Nome");
    EXPECT_EQ(busca(QStringLiteral(":@:Cod:@:"), tpcQualquerTermo), QList<int>{31});
    // Found in lower case too: the typed text goes through the usual comparison without case.
    EXPECT_EQ(busca(QStringLiteral("x:@:cod:@:y"), tpcFraseExata), QList<int>{31});
    // Neither part occurs in the row: it holds the marker around Cod, not Nome, and its last
    // marker is followed by y, not x.
    EXPECT_EQ(busca(QStringLiteral(":@:Nome:@:|:@:x"), tpcQualquerTermo), QList<int>{});
    EXPECT_TRUE(erros().isEmpty()) << qPrintable(erros().join(QLatin1Char('\n')));
}

// A search the engines could not run is refused with the program's message;
// one inside the bound runs on both engines.
TEST_F(LocalizaJanelaTest, TooManyTermsAreRefusedBeforeTheEngine)
{
    escolheCampo("Nome");
    QStringList termos;
    // 199 terms that match no name, plus "o'b" below, make 200, the largest number this test
    // expects to run. They carry an accent, which is also matched without it.
    for (int i = 0; i < 199; ++i)
        termos << QStringLiteral("né%1x").arg(i);
    termos << QStringLiteral("o'b");
    // Row 3, "O'Brien", is found by the last term, so the search ran through to its end and was
    // not cut short.
    EXPECT_EQ(busca(termos.join(QLatin1Char('|')), tpcTermoInicial), QList<int>{3});
    EXPECT_TRUE(mensagens.isEmpty()) << qPrintable(mensagens.join(QLatin1Char('\n')));

    // One term more than the accepted search, 201 in all, to hold the limit at its exact place.
    const QString muitos = termos.join(QLatin1Char('|')) + QStringLiteral("|ana");
    QStringList milhares;
    for (int i = 0; i < 5000; ++i)
        milhares << QStringLiteral("t%1").arg(i);
    // The limit on terms holds for both connectives. The last case is a single term, so it is its
    // length that is refused; 5000 letters are accepted in the first test, 20000 are not.
    const struct
    {
        QString texto;
        const char* mensagem;
    } casos[] = {
        {muitos, "A pesquisa tem termos demais; refine-a."},
        {milhares.join(QLatin1Char('|')), "A pesquisa tem termos demais; refine-a."},
        {milhares.join(QLatin1Char('&')), "A pesquisa tem termos demais; refine-a."},
        {QString(20000, QLatin1Char('a')), "A pesquisa é longa demais; refine-a."},
    };
    for (const auto& c : casos) {
        mensagens.clear();
        busca(c.texto, tpcQualquerTermo);
        // Exactly one message: the refusal comes in place of a search and is not followed by a
        // message about finding no rows.
        EXPECT_EQ(mensagens, QStringList{QString::fromUtf8(c.mensagem)})
            << qPrintable(c.texto.left(40));
    }
    EXPECT_TRUE(erros().isEmpty()) << qPrintable(erros().join(QLatin1Char('\n')));
}

TEST_F(LocalizaJanelaTest, DateKindsOnADateAndADateTimeColumn)
{
    const QDate d10(2024, 5, 10);
    // Kinds other than the period ignore the second date: tpdIgual with an earlier d2 still finds
    // row 2. Days are compared whole also where there is a time: row 1, at 8:30 on the 10th, is
    // not later than the 10th, and row 3, in the last millisecond of the 12th, is inside a period
    // that ends on the 12th.
    const struct
    {
        TTipoPesquisaData tipo;
        QDate d1, d2;
        QList<int> esperados;
    } casos[] = {
        {tpdAPartirDe, d10, d10, {1, 2, 3}},
        {tpdMaiorQue, d10, d10, {2, 3}},
        {tpdMenorQue, d10, d10, {4}},
        {tpdNoPeriodo, d10, d10.addDays(1), {1, 2}},
        {tpdIgual, d10, d10, {1}},
        {tpdIgual, d10.addDays(1), d10, {2}},
        {tpdNoPeriodo, d10.addDays(2), d10.addDays(2), {3}},
    };
    // One table for both columns, since a date with a time has to give the same rows as a plain
    // date.
    for (const char* coluna : {"Dia", "Momento"}) {
        escolheCampo(coluna);
        for (const auto& c : casos)
            EXPECT_EQ(buscaData(c.d1, c.d2, c.tipo), c.esperados)
                << coluna << " kind " << int(c.tipo) << " " << qPrintable(c.d1.toString());
    }
    EXPECT_TRUE(mensagens.isEmpty()) << qPrintable(mensagens.join(QLatin1Char('\n')));
    // The dates are in the wrong order, which is a message for a period and for no other kind in
    // the table.
    buscaData(d10.addDays(1), d10, tpdNoPeriodo);
    EXPECT_EQ(mensagens.value(0),
              QStringLiteral("A Segunda Data deve ser superior ou igual à Primeira."));
}

TEST_F(LocalizaJanelaTest, MessagesOfTheSearch)
{
    // Three characters, counted for each operand: "abc&de" is refused for its "de" although the
    // whole text is longer.
    dlg->TamMinimoCampoPesquisa = 3;
    // Each text meets one condition, so the table also fixes which check answers first: an open
    // operator before the number of characters, and an empty text with a message of its own.
    const struct
    {
        const char* campo;
        const char* texto;
        TTipoPesquisaComum tipo;
        const char* mensagem;
    } casos[] = {
        {"Nome", "abc|", tpcQualquerTermo, "Especifique o segundo operando do operador lógico OU."},
        {"Nome", "abc&", tpcQualquerTermo, "Especifique o segundo operando do operador lógico E."},
        {"Nome", "abc&def", tpcFraseExata,
         "Conetivo \"E\" não aplicável à pesquisa por \"Frase Exata\"."},
        {"Nome", "", tpcQualquerTermo, "Uma sequência de busca deve ser fornecida. Verifique."},
        {"Nome", "ab", tpcQualquerTermo, "Busca exige no mínimo 3 caracteres. Verifique."},
        {"Nome", "abc&de", tpcQualquerTermo, "Operando [de] não tem o mínimo de 3 caracteres."},
        {"Nome", "zzzz", tpcQualquerTermo,
         "A pesquisa não resultou em nenhum registro. Verifique."},
        {"Cod", "123 OR 1=1", tpcFraseExata,
         "Operando [123 OR 1=1] não é um número válido. Verifique."},
    };
    for (const auto& c : casos) {
        mensagens.clear();
        escolheCampo(c.campo);
        // Sent with Enter because that way the search is tried even below the minimum length and
        // says why it does not run.
        busca(QString::fromUtf8(c.texto), c.tipo, true);
        EXPECT_EQ(mensagens, QStringList{QString::fromUtf8(c.mensagem)}) << c.texto;
    }
    // The connective buttons check the text first.
    escolheCampo("Nome");
    // A kind other than the exact phrase, button 2, which does not take the E connective.
    escolheTipo("rgOpcoes", 1);
    mensagens.clear();
    w<QLineEdit>("EditAcha")->clear();
    // With an empty box there is no first operand, so the connective is refused with the first of
    // the two messages compared below.
    w<QPushButton>("btAnd")->click();
    w<QLineEdit>("EditAcha")->setText(QStringLiteral("ana"));
    w<QPushButton>("btOr")->click();
    EXPECT_EQ(w<QLineEdit>("EditAcha")->text(), QStringLiteral("ana|"));
    // The text is now "ana|" and lacks its second operand, so a further connective is refused and
    // the box keeps its text.
    w<QPushButton>("btAnd")->click();
    EXPECT_EQ(
        mensagens,
        (QStringList{QStringLiteral("Operador utiliza dois operandos. Especifique o primeiro."),
                     QStringLiteral("Especifique o segundo operando do operador lógico OU.")}));
    // Without an event the status bar carries the message.
    dlg->OnMsgUsuario = nullptr;
    // Four characters pass the minimum of 3 still in force, so the search runs and finds nothing.
    busca(QStringLiteral("zzzz"), tpcQualquerTermo);
    EXPECT_EQ(w<QLabel>("PainelMensagem")->text(),
              QStringLiteral("A pesquisa não resultou em nenhum registro. Verifique."));
}

TEST_F(LocalizaJanelaTest, ASlowSearchShowsItsWaitAndStopsOnRequest)
{
    // A view that takes minutes to scan; only a stop ends the search early.
    db::exec(db, QStringLiteral("CREATE VIEW LENTA AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                "SELECT i + 1 FROM n WHERE i < 200000000) "
                                "SELECT i AS Cod, 'x' || i AS Nome FROM n"));
    // A definition of its own, since the view has just two columns. It has no ORDER BY, so nothing
    // has to be sorted before the first row comes.
    DefinicaoLocaliza d;
    d.SQL = {QStringLiteral("SELECT Cod, Nome FROM LENTA")};
    d.TamMinimoCampoPesquisa = 0;
    d.CamposDeConsulta = {campo("Nome", "VARCHAR(40)", true), campo("Cod", "INTEGER")};
    // The form holds a reference to the old dialog, so it goes before dlg is replaced.
    form.reset();
    dlg = std::make_unique<TLocalizaBDDialog>(db, d);
    dlg->OnMsgUsuario = [this](const QString& m, TTiposMsgUsuario) { mensagens << m; };
    form = std::make_unique<TFormLocalizaBD>(*dlg);
    form->Configura();
    form->show();
    const struct
    {
        const char* como;
        bool pelaTecla;
    } casos[] = {{"button", false}, {"Esc", true}};
    for (const auto& c : casos) {
        mensagens.clear();
        bool esperaVisivel = false;
        bool fechouNaEspera = false;
        // Fires inside Localiza, which handles events while it waits. The locals captured by
        // reference are still alive then, because Localiza returns after the stop asked for here.
        // What the timer sees is kept in them and checked after the return.
        QTimer::singleShot(600, form.get(), [&] {
            esperaVisivel = w<QWidget>("PAguarde2")->isVisible() &&
                            w<QLabel>("PainelAguarde")->text() == QStringLiteral("Aguarde...");
            // Other controls take no input while the read runs.
            QTest::mouseClick(w<QPushButton>("btCancelar"), Qt::LeftButton);
            // A click on Cancel during the wait must not close the form, or the read would go on
            // for a window that is gone.
            fechouNaEspera = !form->isVisible();
            if (c.pelaTecla)
                QTest::keyClick(form.get(), Qt::Key_Escape);
            else
                QTest::mouseClick(w<QPushButton>("btInterrompe"), Qt::LeftButton);
        });
        QElapsedTimer relogio;
        relogio.start();
        // The names are an x and a number, so "zzz" matches none and the scan cannot end early on
        // a found row.
        w<QLineEdit>("EditAcha")->setText(QStringLiteral("zzz"));
        escolheTipo("rgOpcoes", int(tpcQualquerTermo) - 1);
        // Called directly, and not through the button, to see the result: a stopped search returns
        // false.
        EXPECT_FALSE(form->Localiza()) << c.como;
        // A wide bound. The whole scan takes minutes, so ending within 20 seconds shows that the
        // stop reached the engine.
        EXPECT_LT(relogio.elapsed(), 20000) << c.como;
        EXPECT_TRUE(esperaVisivel) << c.como;
        EXPECT_FALSE(fechouNaEspera) << c.como;
        EXPECT_TRUE(form->isVisible()) << c.como;
        // One message for the stop, without another about finding no rows.
        EXPECT_EQ(mensagens, QStringList{QStringLiteral("Pesquisa interrompida.")}) << c.como;
        EXPECT_FALSE(w<QWidget>("PAguarde2")->isVisible()) << c.como;
        EXPECT_FALSE(dlg->Query()->isActive()) << c.como;
        // The connection serves the next statement.
        EXPECT_EQ(db::selectValue(db, QStringLiteral("SELECT COUNT(*) FROM BUSCA")).toInt(), 9);
    }
    EXPECT_TRUE(erros().isEmpty()) << erros().join(QLatin1Char('\n')).toStdString();
}

TEST_F(LocalizaJanelaTest, FieldBarScrollsAndTheAdvancedBarGrows)
{
    // Six field buttons do not fit a narrow window: the right arrow shows,
    // and after scrolling the left one too.
    form->resize(300, 400);
    // The new layout, and with it the visibility of the arrows, is worked out when events are
    // processed.
    QApplication::processEvents();
    // The buttons are seen whole.
    const QToolButton* primeiro = w<QToolButton>("BtCampo_Nome");
    EXPECT_TRUE(primeiro->isVisible());
    // The visible region is what remains after the parents clip the button, so equal heights mean
    // that no part of it is cut off.
    EXPECT_EQ(primeiro->visibleRegion().boundingRect().height(), primeiro->height());
    EXPECT_GE(primeiro->height(), primeiro->sizeHint().height());
    auto* esq = w<QToolButton>("BtEsq");
    auto* dir = w<QToolButton>("BtDir");
    EXPECT_FALSE(esq->isVisible());
    EXPECT_TRUE(dir->isVisible());
    dir->click();
    EXPECT_TRUE(esq->isVisible());
    esq->click();
    EXPECT_FALSE(esq->isVisible());
    // Wide enough for all six buttons, so there is nothing left to scroll to.
    form->resize(1400, 400);
    QApplication::processEvents();
    EXPECT_FALSE(dir->isVisible());

    // Animated: the bar grows a pixel at a time to 26, and shrinks away.
    auto* barra = w<QWidget>("pnConec");
    // The mode is set explicitly both times, so the test does not depend on whether animation is
    // among the default options.
    for (const bool animada : {false, true}) {
        dlg->setOpcoes(animada ? dlg->Opcoes() | olAcoesAnimadas
                               : dlg->Opcoes() & ~TOpcoesLocaliza(olAcoesAnimadas));
        w<QToolButton>("btConec")->click();
        if (animada) {
            // Checked right after the click, before events run. An animated bar cannot have
            // reached its full height by then.
            EXPECT_LT(barra->height(), 26);
        }
        // Keeps processing events until the height is reached, which the animation needs in order
        // to advance.
        QTRY_COMPARE(barra->height(), 26);
        EXPECT_TRUE(barra->isVisible());
        w<QToolButton>("btConec")->click();
        QTRY_VERIFY(!barra->isVisible());
    }
}

// The field list puts "Nome" first though the statement reads "Cod" first: a
// narrow window lists its rows from the "Nome" column, not scrolled sideways.
TEST_F(LocalizaJanelaTest, RowsStartAtTheFieldListsFirstColumn)
{
    form->resize(300, 400);
    w<QPushButton>("SBListarTodos")->click();
    QApplication::processEvents();
    auto* grid = w<ui::DBGrid>("Grid");
    EXPECT_EQ(grid->horizontalScrollBar()->value(), 0);
    // The current column is given as the model numbers it and translated to its place on screen:
    // it must be the leftmost one, whatever its place in the statement.
    EXPECT_EQ(grid->horizontalHeader()->visualIndex(grid->currentIndex().column()), 0);
    EXPECT_EQ(grid->model()->headerData(grid->currentIndex().column(), Qt::Horizontal).toString(),
              QStringLiteral("Nome"));
}

// Opened without rows at its smallest, the window grows when the advanced bar
// and then the rows appear: nothing above the rows is squeezed.
TEST_F(LocalizaJanelaTest, RowsInASmallWindowSqueezeNothingAboveThem)
{
    QApplication::processEvents();
    // The height the window has before any rows. The test starts from this smallest size so that
    // the growth it checks is really needed.
    EXPECT_EQ(form->height(), 243);
    w<QToolButton>("btConec")->click();
    // The bar may open by animation, so the test waits for it before listing rows.
    QTRY_VERIFY(w<QWidget>("pnConec")->isVisible());
    w<QPushButton>("SBListarTodos")->click();
    QApplication::processEvents();
    for (const char* nome : {"EditAcha", "rgOpcoes", "SBListarTodos", "BtCampo_Nome"}) {
        const QWidget* c = w<QWidget>(nome);
        // Below its minimum size hint a control would be drawn cut off, which is what happens when
        // a layout has too little height.
        EXPECT_GE(c->height(), c->minimumSizeHint().height()) << nome;
    }
    auto* grid = w<ui::DBGrid>("Grid");
    EXPECT_GE(grid->viewport()->height(), grid->rowHeight(0)) << "a row shows";
}

TEST_F(LocalizaJanelaTest, KeysAndPasteOfTheSearchBox)
{
    QLineEdit* edit = w<QLineEdit>("EditAcha");
    escolheCampo("Valor");
    // For a number field the letter and the second comma are dropped as they are typed: "1a2,3,4"
    // leaves "12,34".
    testsupport::digita(edit, QStringLiteral("1a2,3,4"));
    EXPECT_EQ(edit->text(), QStringLiteral("12,34"));
    escolheCampo("Nome"); // another category empties the box
    EXPECT_EQ(edit->text(), QString());
    // Pasted connectives are taken out, so pasted text makes a single term. The other tests put
    // them in with setText, which does not go through this filter.
    QApplication::clipboard()->setText(QStringLiteral("ana&bia|caio"));
    QTest::keySequence(edit, QKeySequence::Paste);
    EXPECT_EQ(edit->text(), QStringLiteral("anabiacaio"));
}

TEST_F(LocalizaJanelaTest, FiltersWithParametersAndTheirDescription)
{
    // This filter is active from the start and not offered to the user; the second one is the
    // reverse, inactive and shown with a check box.
    TFiltro& fixo =
        dlg->Filtros.Adiciona(QStringLiteral("Minimo"), QStringLiteral("Valor >= {minimo}"), false,
                              true, false, QStringLiteral("Valor mínimo"));
    // The parameter is found without regard to case: the text says {minimo}, the lookup MINIMO.
    fixo.Parametros.ParametroPorNome(QStringLiteral("MINIMO")).ValorNumero(5);
    TFiltro& usuario =
        dlg->Filtros.Adiciona(QStringLiteral("Nomes"), QStringLiteral("Nome LIKE {p}"), true, false,
                              true, QStringLiteral("Começa com J"));
    usuario.Parametros.ParametroPorNome(QStringLiteral("p"))
        .ValorTexto(QStringLiteral("J%"), dlg->TipoDoBancoDeDados);
    dlg->setOpcoes(dlg->Opcoes() | olFiltrosHabilitados | olFiltrosVisivel);
    // The form was already configured in SetUp, so it has to be configured again to take in the
    // filters and options added since.
    form->Configura();
    // Before any rows the panel already stands at the window's right side.
    QApplication::processEvents();
    const QWidget* painel = w<QWidget>("GBFiltros");
    EXPECT_GE(painel->geometry().right(), form->width() - 8);
    // An empty text with no minimum length leaves just the active filter. Valor is at least 5 in
    // rows 1, 2, 3, 8 and 11; row 8 holds exactly 5, so the limit is included.
    EXPECT_EQ(busca(QString(), tpcQualquerTermo), (QList<int>{1, 2, 3, 8, 11}));
    EXPECT_EQ(dlg->DescricaoFiltros,
              QStringLiteral("Filtros aplicados (conjunção \"e\"):\n - Valor mínimo"));
    EXPECT_TRUE(w<QWidget>("PAplicarFiltro")->isHidden());
    // Ticking the user's filter waits for "Aplicar".
    auto* cb = w<QWidget>("FrameFiltro1")->findChild<QCheckBox*>(QStringLiteral("CBHabilitacao"));
    ASSERT_NE(cb, nullptr);
    cb->click();
    EXPECT_FALSE(w<QWidget>("PAplicarFiltro")->isHidden());
    // The listing stays as it was: ticking the box changes the filter's state but does not search
    // again.
    EXPECT_EQ(codigos(), (QList<int>{1, 2, 3, 8, 11}));
    w<QPushButton>("SBAplicaFiltros")->click();
    // Both filters now apply together: of the five rows, just 1 and 2 begin with J.
    EXPECT_EQ(codigos(), (QList<int>{1, 2}));
    EXPECT_EQ(dlg->DescricaoFiltros,
              QStringLiteral("Filtros aplicados (conjunção \"e\"):\n - Valor mínimo\nAlém de "
                             "(conjunção \"e\"):\n - Começa com J"));
    EXPECT_EQ(w<QLabel>("PainelFiltro")->text(), QStringLiteral("Filtro Aplicado"));
    EXPECT_EQ(form->findChild<QWidget*>(QStringLiteral("FrameFiltro0")), nullptr); // not visible
}

TEST_F(LocalizaJanelaTest, TitleClicksOrderOnTheServer)
{
    escolheCampo("Nome");
    busca(QStringLiteral("jos"), tpcTermoInicial);
    // The order of the definition's own ORDER BY Cod, before any title is clicked.
    EXPECT_EQ(codigos(), (QList<int>{1, 2}));
    auto* grid = w<ui::DBGrid>("Grid");
    int colunaValor = -1;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (grid->model()->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Valor"))
            colunaValor = c;
    ASSERT_GE(colunaValor, 0);
    // The header's signal is emitted directly in place of a mouse click, so no scrolling or layout
    // is involved. The test of the dragged column uses real clicks.
    emit grid->horizontalHeader()->sectionClicked(colunaValor);
    // By Valor ascending, 7.25 of row 2 comes before 12.5 of row 1; the second click turns it
    // round.
    EXPECT_EQ(codigos(), (QList<int>{2, 1}));
    emit grid->horizontalHeader()->sectionClicked(colunaValor);
    EXPECT_EQ(codigos(), (QList<int>{1, 2}));
    // Descending Valor gives the same 1, 2 as the first listing by Cod, so the statement is
    // checked as well to tell the two apart.
    EXPECT_TRUE(dlg->SQLExecutado.contains(QStringLiteral("ORDER BY Valor DESC")));
    // The columns stand in the field list's order, not the statement's.
    QStringList titulos;
    // Goes through the places on screen and asks for the column at each, because the model keeps
    // the statement's order.
    for (int v = 0; v < grid->model()->columnCount(); ++v)
        titulos << grid->model()
                       ->headerData(grid->horizontalHeader()->logicalIndex(v), Qt::Horizontal)
                       .toString();
    EXPECT_EQ(titulos.join(QLatin1Char(',')),
              QStringLiteral("Nome,NomeConsulta,Cod,Valor,Dia,Momento"));
}

// The column titled titulo, as the grid shows it.
int colunaTitulada(ui::DBGrid& grid, const QString& titulo)
{
    for (int c = 0; c < grid.model()->columnCount(); ++c)
        if (grid.model()->headerData(c, Qt::Horizontal).toString() == titulo)
            return c;
    // No column has this title; callers check for it before using the result as an index.
    return -1;
}

// The centre in the header viewport's coordinates. It has to be asked for again after a column
// moved or the listing was rebuilt.
QPoint centroDoTitulo(ui::DBGrid& grid, int coluna)
{
    QHeaderView* h = grid.horizontalHeader();
    return {h->sectionViewportPosition(coluna) + h->sectionSize(coluna) / 2, h->height() / 2};
}

TEST_F(LocalizaJanelaTest, GridContextMenuListsEveryRow)
{
    escolheCampo("Nome");
    busca(QStringLiteral("jos"), tpcTermoInicial);
    ASSERT_EQ(codigos(), (QList<int>{1, 2}));
    auto* grid = w<ui::DBGrid>("Grid");
    const QPoint p = grid->viewport()->rect().center();
    // Built by hand with both positions, the local one and the global one, since a menu is placed
    // by global coordinates.
    QContextMenuEvent clique(QContextMenuEvent::Mouse, p, grid->viewport()->mapToGlobal(p));
    QApplication::sendEvent(grid->viewport(), &clique);
    auto* menu = w<QMenu>("PopupGrid");
    ASSERT_TRUE(menu->isVisible());
    // value(0) gives null for an empty menu, which the next check reports instead of going out of
    // range.
    QAction* listar = menu->actions().value(0);
    ASSERT_NE(listar, nullptr);
    EXPECT_EQ(listar->text(), QStringLiteral("&Listar todos os registros"));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(listar).center());
    // All nine rows come back, so the earlier criterion "jos" no longer takes part, and the
    // description says so too.
    EXPECT_EQ(codigos(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 11}));
    EXPECT_EQ(dlg->DescricaoPesquisa, QStringList{QStringLiteral("Todos Registros")});
}

TEST_F(LocalizaJanelaTest, ADraggedColumnStaysAndItsTitleClickDoesNotOrder)
{
    // Wide enough for the titles used in the drag to be on screen, since a mouse event has to hit
    // them.
    form->resize(900, 500);
    escolheCampo("Nome");
    busca(QStringLiteral("jos"), tpcTermoInicial);
    ASSERT_EQ(codigos(), (QList<int>{1, 2}));
    auto* grid = w<ui::DBGrid>("Grid");
    QHeaderView* titulos = grid->horizontalHeader();
    const int valor = colunaTitulada(*grid, QStringLiteral("Valor"));
    ASSERT_GE(valor, 0);
    const int antes = titulos->visualIndex(valor);
    // The column must not already be first, or the drag would prove nothing.
    ASSERT_GT(antes, 0);

    // "Valor" dragged onto the first column's place.
    QTest::mousePress(titulos->viewport(), Qt::LeftButton, {}, centroDoTitulo(*grid, valor));
    // Three pixels inside the first title, so the release falls in its left half and the column
    // goes before it.
    const QPoint destino(titulos->sectionViewportPosition(titulos->logicalIndex(0)) + 3,
                         titulos->height() / 2);
    // Ten even steps from the title to the target, step 5 being half way. The header follows the
    // moves of a drag; a single jump would not look like a person's.
    for (int passo = 1; passo <= 10; ++passo)
        QTest::mouseMove(titulos->viewport(),
                         centroDoTitulo(*grid, valor) +
                             (destino - centroDoTitulo(*grid, valor)) * passo / 10);
    QTest::mouseRelease(titulos->viewport(), Qt::LeftButton, {}, destino);
    ASSERT_EQ(titulos->visualIndex(valor), 0);

    // Its title click does not reorder, not even when the pause has passed.
    QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {}, centroDoTitulo(*grid, valor));
    // Longer than the pause after a drag, and it also keeps the two clicks from counting as a
    // double click.
    QTest::qWait(700);
    QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {}, centroDoTitulo(*grid, valor));
    // Still in order of Cod; a click that ordered would have given 2, 1.
    EXPECT_EQ(codigos(), (QList<int>{1, 2}));
    EXPECT_FALSE(dlg->SQLExecutado.contains(QStringLiteral("Valor DESC")));
    EXPECT_FALSE(dlg->SQLExecutado.contains(QStringLiteral("ORDER BY Valor")));

    // A new search keeps the dragged order; once it has settled, title clicks order again.
    w<QPushButton>("btLocaliza")->click();
    // The column's number is looked up again, as a new search may have set the grid's columns up
    // anew.
    EXPECT_EQ(titulos->visualIndex(colunaTitulada(*grid, QStringLiteral("Valor"))), 0);
    // Each attempt clicks and then compares, because a click before the header has settled is
    // ignored. The first one that counts orders ascending and ends the loop, so no further click
    // can turn the order round.
    QTRY_VERIFY_WITH_TIMEOUT(
        (QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                           centroDoTitulo(*grid, colunaTitulada(*grid, QStringLiteral("Valor")))),
         codigos() == (QList<int>{2, 1})),
        2000);
    EXPECT_TRUE(dlg->SQLExecutado.contains(QStringLiteral("ORDER BY Valor ASC")));
}

// For tests that go through Execute: the window is the one the dialog opens itself, and a queued
// script works on it in place of the user.
class LocalizaExecuteTest : public LocalizaJanelaTest
{
protected:
    void SetUp() override
    {
        LocalizaJanelaTest::SetUp();
        // The form from the base fixture goes, so that it does not share the dialog with the
        // window Execute opens.
        form.reset();
        auto r = std::make_unique<ui::ScriptedDialogRunner>();
        // Taken before ownership passes on; valid until TearDown puts the former runner back.
        runner = r.get();
        previo = ui::DialogRunner::setInstance(std::move(r));
    }
    void TearDown() override
    {
        ui::DialogRunner::setInstance(std::move(previo));
        LocalizaJanelaTest::TearDown();
    }
    // Static, so scripts can call it without capturing the fixture. Unlike w(), it returns null
    // for a missing control without recording a failure.
    template <typename W> static W* filho(QDialog& d, const char* nome)
    {
        return d.findChild<W*>(QString::fromLatin1(nome));
    }
    // Adds a script to the queue. A test that runs Execute several times queues one before each
    // run that opens a window.
    void script(const std::function<void(QDialog&)>& s) { runner->addScript(s); }

    ui::ScriptedDialogRunner* runner = nullptr;
    std::unique_ptr<ui::DialogRunner> previo;
};

TEST_F(LocalizaExecuteTest, ChoosingOneRowOrSeveralOrNovo)
{
    // One row: a click on it enables OK.
    script([](QDialog& d) {
        filho<QLineEdit>(d, "EditAcha")->setText(QStringLiteral("ana"));
        filho<QPushButton>(d, "btLocaliza")->click();
        auto* ok = filho<QPushButton>(d, "btOk");
        // Rows are listed but none is chosen yet, so there is nothing to confirm.
        EXPECT_FALSE(ok->isEnabled());
        auto* grid = filho<ui::DBGrid>(d, "Grid");
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(0, 0)).center());
        EXPECT_TRUE(ok->isEnabled());
        ok->click();
    });
    ASSERT_TRUE(dlg->Execute());
    // The query stands on the chosen row after Execute, and the field is found without regard to
    // case.
    EXPECT_EQ(dlg->Query()->field(QStringLiteral("cod")).asInteger(), 11);
    EXPECT_FALSE(dlg->NovoClicado());
    // The name in the chosen row, not the "ana" that was typed.
    EXPECT_EQ(dlg->PrimeiroTermoPesquisa(), QStringLiteral("Ana Paula"));
    dlg->TerminaUso();
    EXPECT_FALSE(dlg->Query()->isActive());

    // Several rows with Ctrl.
    script([](QDialog& d) {
        filho<QLineEdit>(d, "EditAcha")->setText(QStringLiteral("jos"));
        filho<QPushButton>(d, "btLocaliza")->click();
        d.resize(800, 600); // lay the shown rows out before clicking them
        QApplication::processEvents();
        auto* grid = filho<ui::DBGrid>(d, "Grid");
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(0, 0)).center());
        // Ctrl keeps the first row selected. It works because definicao() turns on olMultiSelecao.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          grid->visualRect(grid->model()->index(1, 0)).center());
        filho<QPushButton>(d, "btOk")->click();
    });
    ASSERT_TRUE(dlg->Execute());
    EXPECT_EQ(dlg->RegistrosSelecionados().size(), 2);
    dlg->TerminaUso();

    // Novo: kept open when the event says so, then closed as new.
    dlg->setOpcoes(dlg->Opcoes() | olBotaoNovo);
    int pedidos = 0;
    // The first request is answered with trelbdNaoFechar and keeps the window open; the second
    // leaves r as it came, and the window closes.
    dlg->OnBotaoNovoClick = [&](TTipoRetornoEventoLBD& r) {
        if (++pedidos == 1)
            r = trelbdNaoFechar;
    };
    script([](QDialog& d) {
        filho<QPushButton>(d, "SBNovo")->click();
        EXPECT_TRUE(d.isVisible());
        filho<QPushButton>(d, "SBNovo")->click();
    });
    // True although no row was chosen, so a caller has to look at NovoClicado() before reading the
    // query.
    EXPECT_TRUE(dlg->Execute());
    EXPECT_TRUE(dlg->NovoClicado());
    EXPECT_EQ(pedidos, 2);

    // Cancel.
    script([](QDialog& d) { filho<QPushButton>(d, "btCancelar")->click(); });
    EXPECT_FALSE(dlg->Execute());
    EXPECT_FALSE(dlg->Query()->isActive());
}

TEST_F(LocalizaExecuteTest, CustomButtonPreviewPanelAndRowColours)
{
    dlg->BotaoCustom.Mostrar = true;
    dlg->BotaoCustom.Caption = QStringLiteral("Imprimir");
    // With this result the click closes the window as OK does, so Execute returns true.
    dlg->BotaoCustom.ModalResultNoClick = mrOk;
    int cliques = 0;
    dlg->BotaoCustom.OnClick = [&] { ++cliques; };
    // Several rows at a time are switched off here, so that one focused row is left to be
    // coloured.
    dlg->setOpcoes((dlg->Opcoes() | olPermitirOcultarPanelVisualizacao | olPermitirSelecao) &
                   ~TOpcoesLocaliza(olMultiSelecao));
    dlg->LarguraPanelVisualizacao = 120;
    script([&](QDialog& d) {
        auto* custom = filho<QPushButton>(d, "SBCustomizavel");
        EXPECT_TRUE(custom->isVisibleTo(&d));
        EXPECT_EQ(custom->text(), QStringLiteral("Imprimir"));
        // Enabled only once rows are listed.
        EXPECT_FALSE(custom->isEnabled());
        d.resize(800, 600);
        filho<QLineEdit>(d, "EditAcha")->setText(QStringLiteral("jos"));
        filho<QPushButton>(d, "btLocaliza")->click();
        QApplication::processEvents();
        EXPECT_TRUE(custom->isEnabled());

        // The preview panel starts hidden and follows its button.
        auto* painel = filho<QWidget>(d, "PVisualizacaoReg");
        EXPECT_FALSE(painel->isVisibleTo(&d));
        filho<QToolButton>(d, "SBVisualizaDados")->click();
        EXPECT_TRUE(painel->isVisibleTo(&d));

        // The current field's column is tinted; the focused row takes the
        // "matching" colour only while it holds the search box's text.
        auto& janela = static_cast<TFormLocalizaBD&>(d);
        auto* grid = filho<ui::DBGrid>(d, "Grid");
        int colunaNome = 0;
        // Looks for the column by its title, as its number follows the statement and not the field
        // list. The loop counts on the column being there.
        while (grid->model()->headerData(colunaNome, Qt::Horizontal).toString() !=
               QStringLiteral("Nome"))
            ++colunaNome;
        const QModelIndex nome = grid->model()->index(1, colunaNome);
        // Makes the search box equal to the cell's text, which is the condition for the "matching"
        // colour.
        filho<QLineEdit>(d, "EditAcha")->setText(nome.data().toString());
        QStyleOptionViewItem opcao;
        // The painting is called directly with an option of the test's own, so colours are read
        // from the option and not from pixels. Without the selected state just the column's tint
        // applies.
        janela.PintaCelula(opcao, nome);
        EXPECT_EQ(opcao.backgroundBrush.color(), dlg->CorDaColunaDoCampoDeConsultaAtual);
        // Starts from a fresh option, so a colour left by the call before cannot pass for the
        // result of this one.
        opcao = {};
        opcao.state |= QStyle::State_Selected;
        janela.PintaCelula(opcao, nome);
        EXPECT_EQ(opcao.palette.color(QPalette::Highlight), dlg->CorDoFocoSelecionado);
        // The same row and state with another text in the box: the colour has to depend on the
        // match, not just on the selection.
        filho<QLineEdit>(d, "EditAcha")->setText(QStringLiteral("outra"));
        opcao = {};
        opcao.state |= QStyle::State_Selected;
        janela.PintaCelula(opcao, nome);
        EXPECT_NE(opcao.palette.color(QPalette::Highlight), dlg->CorDoFocoSelecionado);
        custom->click();
    });
    EXPECT_TRUE(dlg->Execute());
    EXPECT_EQ(cliques, 1);
    EXPECT_TRUE(dlg->BotaoCustomClicado());
    dlg->TerminaUso();

    // A custom button with no result keeps the window open.
    dlg->BotaoCustom.ModalResultNoClick = mrNenhum;
    script([&](QDialog& d) {
        // No rows are listed in this run, so the button would be disabled and is enabled by hand
        // to test its click alone.
        filho<QPushButton>(d, "SBCustomizavel")->setEnabled(true);
        filho<QPushButton>(d, "SBCustomizavel")->click();
        EXPECT_TRUE(d.isVisible());
        filho<QPushButton>(d, "btCancelar")->click();
    });
    EXPECT_FALSE(dlg->Execute());
    EXPECT_EQ(cliques, 2);
    // The click was counted, but the run ended by Cancel, so it is not reported as the way the
    // window was left.
    EXPECT_FALSE(dlg->BotaoCustomClicado());
}

TEST_F(LocalizaExecuteTest, FiltersMarkedForOneUseAreGoneAfterEachRun)
{
    const auto nomes = [this] {
        QStringList r;
        for (int i = 0; i < dlg->Filtros.Quantidade(); ++i)
            r << dlg->Filtros.ItemPorIndice(i).NomeFiltro;
        return r;
    };
    // The mark is set through the reference that Adiciona returns. The filter has to be added
    // again for each run, since it goes after one use.
    const auto adicionaDescartavel = [this] {
        dlg->Filtros
            .Adiciona(QStringLiteral("SoJose"), QStringLiteral("Cod IN (1, 2)"), false, true, false)
            .ExcluirFiltroAposUso = true;
    };
    // Takes code 11 out of the nine rows, leaving eight. Together with "SoJose" two are left.
    dlg->Filtros.Adiciona(QStringLiteral("Fixo"), QStringLiteral("Cod < 10"), false, true, false);
    adicionaDescartavel();
    dlg->setOpcoes(dlg->Opcoes() | olFiltrosHabilitados);

    // Chosen: the one-use filter narrowed this listing, then is gone.
    const auto listaTudo = [](QDialog& d) {
        filho<QPushButton>(d, "btLocaliza")->click();
        return filho<ui::DBGrid>(d, "Grid");
    };
    script([&](QDialog& d) {
        auto* grid = listaTudo(d);
        // An ASSERT inside a lambda leaves the lambda alone, so Execute still returns and the test
        // goes on.
        ASSERT_EQ(grid->model()->rowCount(), 2);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(0, 0)).center());
        filho<QPushButton>(d, "btOk")->click();
    });
    ASSERT_TRUE(dlg->Execute());
    dlg->TerminaUso();
    // The filter not marked for one use is still there, so the removal goes by the mark and does
    // not clear the list.
    EXPECT_EQ(nomes(), QStringList{QStringLiteral("Fixo")});

    // Cancelled: gone as well; the next run lists without it.
    adicionaDescartavel();
    script([](QDialog& d) { filho<QPushButton>(d, "btCancelar")->click(); });
    EXPECT_FALSE(dlg->Execute());
    // A cancelled run counts as a use as well: the filter is gone although nothing was listed with
    // it.
    EXPECT_EQ(nomes(), QStringList{QStringLiteral("Fixo")});
    script([&](QDialog& d) {
        // Codes 1 to 8, by the lasting filter alone.
        EXPECT_EQ(listaTudo(d)->model()->rowCount(), 8);
        filho<QPushButton>(d, "btCancelar")->click();
    });
    EXPECT_FALSE(dlg->Execute());
}

// The caller's text waits in the search box with the caret at its end,
// nothing selected, so that typing goes on from it; the text of the row a
// listing starts on and the last search repeated are whole and selected
// (typing replaces them), shown from their beginning.
TEST_F(LocalizaExecuteTest, TextPutInTheSearchBoxIsExtendedOrReplacedByTyping)
{
    // 42 characters, cut below to the 40 that the column Nome holds. A long name is needed to see
    // which end of it the box shows.
    const QString programa = QStringLiteral("PPG em Ciência da Computação e Estatística");
    db::exec(db, QStringLiteral("INSERT INTO BUSCA (Cod, Nome, NomeConsulta) VALUES (20, :N, :Q)"),
             {{QStringLiteral("N"), programa.left(40)},
              {QStringLiteral("Q"), util::removeAccents(programa.left(40)).toUpper()}});
    const QString inicial = QStringLiteral("Programa de Pós-Graduação em Ciência da Computação");
    const QString ultima = QStringLiteral("Ciência&Computação&Pós-Graduação&Programa");
    // Each case prepares a new dialog and says what the box shows and whether it is selected. The
    // preparations capture dlg by reference, so they work on the dialog that is current when they
    // run.
    const struct
    {
        const char* como;
        std::function<void()> prepara;
        QString mostrado;
        bool selecionado;
    } casos[] = {
        {"the caller's text", [&] { dlg->TxtInicialDePesquisa = inicial; }, inicial, false},
        {"the row the listing starts on",
         [&] {
             dlg->setOpcoes(dlg->Opcoes() | olCarregarAoAbrir);
             dlg->StrRestricaoParaClausulaWhere = QStringLiteral("Cod = 20");
         },
         programa.left(40), true},
        {"the last search repeated",
         [&] {
             // The last search has to exist first, so this case makes a whole run of its own and
             // cancels it. The run checked afterwards is the second on the same dialog.
             dlg->setOpcoes(dlg->Opcoes() | olManterUltimaPesquisa);
             script([&](QDialog& d) {
                 filho<QLineEdit>(d, "EditAcha")->setText(ultima);
                 filho<QPushButton>(d, "btLocaliza")->click();
                 filho<QPushButton>(d, "btCancelar")->click();
             });
             dlg->Execute();
         },
         ultima, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.como);
        // A dialog of its own for each case, so that options and a remembered search do not pass
        // from one to the next.
        dlg = std::make_unique<TLocalizaBDDialog>(db, definicao());
        c.prepara();
        script([&](QDialog& d) {
            d.activateWindow();
            // The keys and the selection depend on the focus, which the box has when its window is
            // active.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
            auto* caixa = filho<QLineEdit>(d, "EditAcha");
            EXPECT_EQ(caixa->text(), c.mostrado);
            // Position 0 for a selected text keeps its beginning in view; for the caller's text
            // the caret stands after its last character.
            EXPECT_EQ(caixa->cursorPosition(), c.selecionado ? 0 : int(c.mostrado.size()));
            EXPECT_EQ(caixa->selectedText(), c.selecionado ? c.mostrado : QString());
            // Typed without moving the caret first: it extends the caller's text and replaces a
            // selected one, leaving just " e".
            QTest::keyClicks(caixa, QStringLiteral(" e"));
            EXPECT_EQ(caixa->text(),
                      (c.selecionado ? QString() : c.mostrado) + QStringLiteral(" e"));
            filho<QPushButton>(d, "btCancelar")->click();
        });
        dlg->Execute();
    }
}

TEST_F(LocalizaExecuteTest, SingleRowOrEmptyListingClosesWithoutShowing)
{
    dlg->StrRestricaoParaClausulaWhere = QStringLiteral("Cod = 3");
    dlg->setOpcoes(dlg->Opcoes() | olFecharSeUnicoRegistroOuVazio);
    // Setting the option to close on a single row turns on loading at opening too, as there would
    // be nothing to count without it.
    EXPECT_TRUE(dlg->Opcoes() & olCarregarAoAbrir);
    EXPECT_TRUE(dlg->Execute());
    EXPECT_TRUE(dlg->FechouPorRegistroUnico());
    EXPECT_EQ(dlg->Query()->field(QStringLiteral("Nome")).asString(), QStringLiteral("O'Brien"));
    dlg->StrRestricaoParaClausulaWhere = QStringLiteral("Cod = 99");
    // No row has code 99. An empty listing closes as well, but as a run without a choice.
    EXPECT_FALSE(dlg->Execute());
    EXPECT_TRUE(dlg->FechouPorVazio());
    // Neither run reached the dialog runner, so no window was shown and no script was needed.
    EXPECT_TRUE(runner->ran().isEmpty());
}

} // namespace

namespace {

// Adds what keeping state between runs takes: an owner, whose name goes into the group of the
// file, and a temporary file to keep it in.
class LocalizaEstadoTest : public LocalizaExecuteTest
{
protected:
    // Each call makes a separate dialog on the same file, as a later run of the program would. A
    // test names dono first: the group is owner and dialog together, "FormBusca.LocalizaBusca".
    std::unique_ptr<TLocalizaBDDialog> novoDialogo(TOpcoesPersistenciaLocaliza itens)
    {
        auto d = std::make_unique<TLocalizaBDDialog>(db, definicao(), &dono);
        d->setObjectName(QStringLiteral("LocalizaBusca"));
        d->OpcoesPersistencia = itens;
        d->ArquivoEstado = arquivo();
        return d;
    }
    QString arquivo() const { return pasta.filePath(QStringLiteral("trelmo.ini")); }

    // Outlives the dialogs, which are locals of the tests, as they are given a pointer to it.
    QObject dono;
    // The directory and the file in it are removed when the fixture is destroyed.
    QTemporaryDir pasta;
};

TEST_F(LocalizaEstadoTest, NothingIsWrittenWithoutItems)
{
    dono.setObjectName(QStringLiteral("FormBusca"));
    auto d = novoDialogo({});
    script([](QDialog& j) { filho<QPushButton>(j, "btCancelar")->click(); });
    d->Execute();
    // The dialog is destroyed before the file is read, so that anything written at its end would
    // be seen too.
    d.reset();
    EXPECT_TRUE(QSettings(arquivo(), QSettings::IniFormat).childGroups().isEmpty());
}

TEST_F(LocalizaEstadoTest, ChosenFieldKindAndSizeComeBackOnTheNextRun)
{
    dono.setObjectName(QStringLiteral("FormBusca"));
    const TOpcoesPersistenciaLocaliza itens =
        oplTamanhoEPosicaoJanela | oplCampoConsultaAtual | oplTipoDePesquisa;
    auto d = novoDialogo(itens);
    script([](QDialog& j) {
        filho<QToolButton>(j, "BtCampo_Cod")->click();
        // Button 2 is the exact phrase, so the text "3" finds the one row with that code.
        filho<QGroupBox>(j, "rgOpcoes")->findChildren<QRadioButton*>().at(2)->click();
        j.resize(700, 500);
        filho<QLineEdit>(j, "EditAcha")->setText(QStringLiteral("3"));
        filho<QPushButton>(j, "btLocaliza")->click();
        QApplication::processEvents();
        auto* grid = filho<ui::DBGrid>(j, "Grid");
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(0, 0)).center());
        filho<QPushButton>(j, "btOk")->click();
    });
    ASSERT_TRUE(d->Execute());
    d.reset();
    // Reads the file directly, to check the names and values stored apart from the code that loads
    // them again.
    QSettings s(arquivo(), QSettings::IniFormat);
    s.beginGroup(QStringLiteral("FormBusca.LocalizaBusca"));
    EXPECT_EQ(s.value(QStringLiteral("JanelaTam.x")).toInt(), 700);
    EXPECT_EQ(s.value(QStringLiteral("NomeCampoConsultaAtual")).toString(), QStringLiteral("Cod"));
    EXPECT_EQ(s.value(QStringLiteral("TipoPesquisaComum")).toInt(), int(tpcFraseExata));

    // A second dialog with the same names and items finds the group the first one wrote.
    auto outro = novoDialogo(itens);
    // Presses nothing: the field, the kind and the size have to be in place as soon as the window
    // opens.
    script([](QDialog& j) {
        auto& f = static_cast<TFormLocalizaBD&>(j);
        EXPECT_EQ(f.CampoAtual().NomeCampo, QStringLiteral("Cod"));
        EXPECT_EQ(f.TipoComum(), tpcFraseExata);
        EXPECT_EQ(j.size(), QSize(700, 500));
    });
    outro->Execute();
}

TEST_F(LocalizaEstadoTest, AMissingValueDropsItsItemAndFilterStatesFollowNames)
{
    {
        // The inner block ends the QSettings object, which writes its values out before Le opens
        // the file. JanelaTam.y is left out on purpose.
        QSettings s(arquivo(), QSettings::IniFormat);
        s.beginGroup(QStringLiteral("G"));
        for (const char* k : {"JanelaPos.x", "JanelaPos.y", "JanelaTam.x"})
            s.setValue(QString::fromLatin1(k), 300);
        s.setValue(QStringLiteral("TipoVisualizacaoCampos"), 1);
    }
    // Asks for two items. The window's size and position need four values and one is missing, so
    // that item is dropped whole, while the other is kept.
    const TEstadoLocalizaBD e = TEstadoLocalizaBD::Le(
        arquivo(), QStringLiteral("G"), oplTamanhoEPosicaoJanela | oplTipoVisualCampos);
    EXPECT_EQ(e.itens, TOpcoesPersistenciaLocaliza(oplTipoVisualCampos));
    // The defaults, not the 300 that was stored: values found for an item that is dropped are not
    // used in part.
    EXPECT_EQ(e.JanelaPos, QPoint(-1, -1));
    EXPECT_EQ(e.JanelaTam, QSize(200, 200));

    // Both filters are inactive when their states are stored, so a state that is applied shows as
    // an active filter turned off.
    TFiltros antes;
    antes.Adiciona(QStringLiteral("Direitos"), QStringLiteral("1=1"), true, false);
    antes.Adiciona(QString(), QStringLiteral("2=2"), true, false);
    const QString texto = EstadosComoTexto(antes);
    TFiltros depois;
    // All start active. "Novo" has no stored state and keeps its own; "Direitos" is found by name
    // though it moved from first to second place.
    depois.Adiciona(QStringLiteral("Novo"), QStringLiteral("3=3"), true, true);
    depois.Adiciona(QStringLiteral("Direitos"), QStringLiteral("1=1"), true, true);
    AplicaEstadosAtivos(depois, texto);
    EXPECT_TRUE(depois.ItemPorIndice(0).Active);  // no state of its own
    EXPECT_FALSE(depois.ItemPorIndice(1).Active); // found by name
    // Filters without a name are matched by position, and a position is stored just for one that
    // had no name when the states were written.
    TFiltros semNome;
    semNome.Adiciona(QString(), QStringLiteral("9=9"), true, true);
    semNome.Adiciona(QString(), QStringLiteral("8=8"), true, true);
    AplicaEstadosAtivos(semNome, texto);
    EXPECT_TRUE(semNome.ItemPorIndice(0).Active);  // IDX_0 is not stored: the first was named
    EXPECT_FALSE(semNome.ItemPorIndice(1).Active); // IDX_1
}

} // namespace

namespace {

// A listing in the window at its first size shows up to eight rows whole,
// growing within the screen: also when its columns are wider than the screen
// and when the rows are listed before the window shows.
TEST_F(LocalizaExecuteTest, AListingShowsUpToEightWholeRowsWithinTheScreen)
{
    // Adds codes 101 to 120, six with "Gisele" and fourteen with "Gilda". "Gis" then finds 6 and
    // "Gi" 20, and with the nine rows of SetUp the table holds 29.
    for (int i = 1; i <= 20; ++i)
        db::exec(db, QStringLiteral("INSERT INTO BUSCA (Cod, Nome) VALUES (:C, :N)"),
                 {{QStringLiteral("C"), 100 + i},
                  {QStringLiteral("N"),
                   QStringLiteral("%1 %2")
                       .arg(i <= 6 ? QStringLiteral("Gisele") : QStringLiteral("Gilda"))
                       .arg(i)}});
    const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
    // Fewer rows than eight, more than eight, a column three times as wide as the screen, and a
    // listing made before the window shows.
    const struct
    {
        const char* texto; // none: listed as the window opens
        int largura;       // of the name's column
        int listadas;
    } casos[] = {
        {"Gis", 100, 6}, {"Gi", 100, 20}, {"Gi", 3 * tela.width(), 20}, {nullptr, 100, 29}};
    for (const auto& c : casos) {
        dlg->CamposDeConsulta[0].LarguraColuna = c.largura;
        // The option is set or cleared explicitly, because the same dialog serves all the cases
        // and keeps its options between runs.
        dlg->setOpcoes(c.texto ? dlg->Opcoes() & ~TOpcoesLocaliza(olCarregarAoAbrir)
                               : dlg->Opcoes() | olCarregarAoAbrir);
        script([&](QDialog& d) {
            if (c.texto) {
                filho<QLineEdit>(d, "EditAcha")->setText(QString::fromLatin1(c.texto));
                filho<QRadioButton>(d, "RbTermoInicial")->click();
                filho<QPushButton>(d, "btLocaliza")->click();
            }
            QApplication::processEvents();
            auto* grid = filho<ui::DBGrid>(d, "Grid");
            // The count comes first: the number of whole rows says nothing if the search listed
            // something else.
            ASSERT_EQ(dlg->Query()->recordCount(), c.listadas);
            int inteiras = 0;
            for (int r = 0; r < grid->model()->rowCount(); ++r) {
                const int topo = grid->rowViewportPosition(r);
                // A row counts when its top is not above the viewport and its bottom not below it,
                // so a row cut at the edge is left out.
                inteiras += topo >= 0 && topo + grid->rowHeight(r) <= grid->viewport()->height();
            }
            // With 6 rows listed all 6 must be whole; with 20 or 29 it is 8.
            EXPECT_GE(inteiras, std::min(c.listadas, 8)) << c.listadas << " " << c.largura;
            // Columns that fit the screen are seen whole.
            EXPECT_EQ(grid->horizontalScrollBar()->isVisible(), c.largura > tela.width())
                << c.listadas << " " << c.largura;
            // The frame is included, so the title bar and borders have to fit the screen too.
            EXPECT_TRUE(tela.contains(d.frameGeometry())) << c.listadas << " " << c.largura;
        });
        dlg->Execute();
        // Closes the query before the next case changes the column's width and the options.
        dlg->TerminaUso();
    }
}

TEST_F(LocalizaExecuteTest, RepeatsTheLastSearchAndRefusesANestedRun)
{
    dlg->setOpcoes(dlg->Opcoes() | olManterUltimaPesquisa);
    // Starts as true, so the check below fails if the nested call was not made.
    bool aninhado = true;
    script([&](QDialog& d) {
        // The dialog is already in use, so this returns false at once, without opening a window or
        // taking a script.
        aninhado = dlg->Execute(); // from inside its own window
        filho<QToolButton>(d, "BtCampo_Cod")->click();
        filho<QGroupBox>(d, "rgOpcoes")->findChildren<QRadioButton*>().at(2)->click();
        filho<QLineEdit>(d, "EditAcha")->setText(QStringLiteral("11|3"));
        filho<QPushButton>(d, "btLocaliza")->click();
        filho<QPushButton>(d, "btCancelar")->click();
    });
    EXPECT_FALSE(dlg->Execute());
    EXPECT_FALSE(aninhado);
    script([&](QDialog& d) {
        auto& f = static_cast<TFormLocalizaBD&>(d);
        EXPECT_EQ(f.CampoAtual().NomeCampo, QStringLiteral("Cod"));
        EXPECT_EQ(f.TipoComum(), tpcFraseExata);
        // The listing is there before anything is pressed: the last search was run again, not just
        // put back in the box.
        EXPECT_EQ(codigos(), (QList<int>{3, 11})); // already searched
    });
    dlg->Execute();
    // A text to start with wins over the last search.
    dlg->TxtInicialDePesquisa = QStringLiteral("ana");
    script([&](QDialog& d) {
        EXPECT_EQ(filho<QLineEdit>(d, "EditAcha")->text(), QStringLiteral("ana"));
        // The caller's text is put in the box but not searched for, so the query stays closed
        // until the user asks.
        EXPECT_FALSE(dlg->Query()->isActive());
    });
    dlg->Execute();
}

} // namespace

} // namespace localizajanelatest
