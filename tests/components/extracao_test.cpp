/*
 * Extracts the rows of SQL statements into text files and compares the bytes, messages and return
 * values. A test gives the dialog object a statement, which builds its list of columns, then
 * adjusts those columns, the kind of file and the options, and finally writes. It writes straight
 * to a path, through a scripted save dialog, or after running the options window from a script.
 * The fixture supplies the table, a temporary folder and a recorder for messages. The database
 * name must be set before the statement, and the statement before any column is touched.
 */
#include "components/extracao/codificacao.h"
#include "components/extracao/extracaobd.h"
#include "components/extracao/formextracaobd.h"
#include "platform/db/querydataset.h"
#include "platform/db/sql.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/widgets.h"
#include "schema/demodata.h"
#include "tests/support/seamfakes.h"
#include "tests/support/testdatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

namespace extracaotest {

using namespace extracao;

namespace {

const QString kSucesso = QStringLiteral("O Arquivo foi criado com sucesso.");
const QString kSemRegistros = QStringLiteral("Não há registros para extração!");

// Gives each test its own twelve-row EXTRAI table, an empty folder and a dialog connected to the
// test database. Changes to rows or to dialog settings therefore don't pass from one test to the
// next.
class ExtracaoTest : public testsupport::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        db::exec(db, QStringLiteral("CREATE TABLE EXTRAI (Cod INTEGER NOT NULL PRIMARY KEY, "
                                    "Nome VARCHAR(10), Obs VARCHAR(20))"));
        // Record 1 has quotes to be doubled, and record 2 has an accent and a null Obs. Records 3
        // to 12 are named N3 to N12 and have a null Obs too.
        const char* const linhas[][2] = {{"Ana", "diz \"oi\""}, {"José", nullptr}};
        for (int cod = 1; cod <= 12; ++cod) {
            // Guards the index into linhas, which has two rows.
            const bool fixa = cod <= 2;
            db::exec(db, QStringLiteral("INSERT INTO EXTRAI VALUES (:C, :N, :O)"),
                     {{QStringLiteral("C"), cod},
                      {QStringLiteral("N"), fixa ? QString::fromUtf8(linhas[cod - 1][0])
                                                 : QStringLiteral("N%1").arg(cod)},
                      {QStringLiteral("O"), fixa && linhas[cod - 1][1]
                                                ? QVariant(QString::fromUtf8(linhas[cod - 1][1]))
                                                : QVariant()}});
        }
        // setInstance hands back the service that was installed, and TearDown needs it to undo the
        // change.
        previas = ui::MessageService::setInstance(std::make_unique<ui::RecordingMessageService>());
        dlg = std::make_unique<TExtracaoBDDialog>();
        dlg->DatabaseName = tdb->connectionName();
        // The expected bytes, such as \xe9 for é, depend on this character set; tests that need
        // another one set it themselves.
        dlg->CodificacaoArquivo = QLatin1String(kCodificacaoPadrao);
    }

    void TearDown() override
    {
        // Undoes SetUp in reverse: the dialog goes while its message service and its database are
        // still there.
        dlg.reset();
        ui::MessageService::setInstance(std::move(previas));
        DatabaseTest::TearDown();
    }

    QStringList mensagens() const
    {
        // The cast holds because SetUp installed this type. The list covers the whole test so far,
        // so callers look at the last entry or skip the ones they have already seen.
        return static_cast<ui::RecordingMessageService&>(ui::MessageService::instance()).texts();
    }

    QString caminho(const char* nome) const { return pasta.filePath(QString::fromLatin1(nome)); }

    static QByteArray conteudo(const QString& arquivo)
    {
        QFile f(arquivo);
        // The marker keeps a missing file apart from an empty one in a failed comparison.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sem arquivo>");
    }

    // The record codes of a delimited file without title, in order.
    static QList<int> codigos(const QByteArray& bytes)
    {
        QList<int> r;
        // A line reads "12"; and a CR once split. The closing quote is found at index 3, so mid(1,
        // 2) gives 12. The empty piece after the last line break is skipped.
        for (const QByteArray& l : bytes.split('\n'))
            if (!l.isEmpty())
                r << l.mid(1, l.indexOf('"', 1) - 1).toInt();
        return r;
    }

    QTemporaryDir pasta;
    std::unique_ptr<ui::MessageService> previas;
    std::unique_ptr<TExtracaoBDDialog> dlg;
};

QByteArray espacos(int n)
{
    return QByteArray(n, ' ');
}

// Each kind laid out byte for byte: quotes doubled where values are quoted,
// fixed columns as wide as the larger of display width and name plus one,
// every line ending in CR LF.
TEST_F(ExtracaoTest, WritesEachKindByteForByte)
{
    // In the fixed layout Cod and Nome take 11 characters and Obs 21, from its 20 plus one: "Obs"
    // and 18 spaces, the 8 characters of diz "oi" and 13 spaces, or 21 spaces for the null. Quotes
    // are not doubled there, since values are not quoted. In the other kinds a null is written as
    // an empty quoted value, and the delimiter also follows the last value of a line.
    const struct
    {
        const char* nome;
        TTipoExtracao tipo;
        bool titulo;
        bool obsVisivel;
        QByteArray esperado;
    } casos[] = {
        {"delimited", teDelimitado, true, true,
         "\"Cod\";\"Nome\";\"Obs\";\r\n\"1\";\"Ana\";\"diz \"\"oi\"\"\";\r\n"
         "\"2\";\"Jos\xe9\";\"\";\r\n"},
        {"tabular", teTabular, true, true,
         "\"Cod\"\t\"Nome\"\t\"Obs\"\t\r\n\"1\"\t\"Ana\"\t\"diz \"\"oi\"\"\"\t\r\n"
         "\"2\"\t\"Jos\xe9\"\t\"\"\t\r\n"},
        {"fixed", teEspacamentoFixo, true, true,
         "Cod" + espacos(8) + "Nome" + espacos(7) + "Obs" + espacos(18) + "\r\n" + "1" +
             espacos(10) + "Ana" + espacos(8) + "diz \"oi\"" + espacos(13) + "\r\n" + "2" +
             espacos(10) + "Jos\xe9" + espacos(7) + espacos(21) + "\r\n"},
        {"hidden field, no title", teDelimitado, false, false,
         "\"1\";\"Ana\";\r\n\"2\";\"Jos\xe9\";\r\n"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        dlg->setSQL({QStringLiteral("SELECT Cod, Nome, Obs"),
                     QStringLiteral("FROM EXTRAI WHERE Cod <= 2 ORDER BY Cod")});
        // Stops the test before index 2 is used if the columns were not read.
        ASSERT_EQ(dlg->CamposDeExtracao.size(), 3);
        // The same dialog serves all the cases and a column keeps its settings when the statement
        // is set again, so visibility, kind and title are set in each round.
        dlg->CamposDeExtracao[2].setVisible(c.obsVisivel);
        dlg->TipoExtracao = c.tipo;
        dlg->Opcoes.setFlag(oeLinhaTitulo, c.titulo);
        const QString arquivo = caminho(c.nome);
        EXPECT_TRUE(dlg->GravaArquivoExtracao(arquivo));
        EXPECT_EQ(conteudo(arquivo), c.esperado);
        EXPECT_EQ(mensagens().last(), kSucesso);
    }
}

// A value longer than its column is written whole; a text handler sees the
// field and may change what is written.
TEST_F(ExtracaoTest, FixedWidthKeepsLongTextWhole)
{
    dlg->setSQL({QStringLiteral("SELECT Nome FROM EXTRAI WHERE Cod = 1")});
    dlg->TipoExtracao = teEspacamentoFixo;
    // The result has 18 characters, 5 + 3 + 10, against a column of 11. It must come out neither
    // cut nor padded.
    dlg->CamposDeExtracao[0].OnGetText = [](const TCampoDeExtracao&, QString& texto,
                                            const db::Field& f) {
        // The handler receives the text already made from the field, and what it leaves in texto
        // is what gets written.
        EXPECT_EQ(f.asString(), texto);
        texto = QStringLiteral("Nome:") + texto + QStringLiteral("-123456789");
    };
    const QString arquivo = caminho("longo.txt");
    ASSERT_TRUE(dlg->GravaArquivoExtracao(arquivo));
    // No title line is expected, because the test leaves the options at their initial value.
    EXPECT_EQ(conteudo(arquivo), QByteArray("Nome:Ana-123456789\r\n"));
}

TEST_F(ExtracaoTest, TellsTheOutcomeAndWritesNoFileWithoutRows)
{
    auto arquivos = std::make_unique<ui::ScriptedFileDialogProvider>();
    // Ownership moves to the provider registry on the next line; this plain pointer stays usable
    // until the previous provider is put back at the end.
    auto* dialogos = arquivos.get();
    auto previo = ui::FileDialogProvider::setInstance(std::move(arquivos));
    const struct
    {
        const char* nome;
        const char* sql;
        QString arquivo;     // answered by the save dialog; empty cancels
        QString escrito;     // where the file lands, or empty
        QStringList mostrou; // messages shown
    } casos[] = {
        {"no row", "SELECT Cod FROM EXTRAI WHERE Cod > 99", caminho("vazio"), {}, {kSemRegistros}},
        {"default extension",
         "SELECT Cod FROM EXTRAI",
         caminho("saida"),
         caminho("saida.txt"),
         {kSucesso}},
        {"cancelled", "SELECT Cod FROM EXTRAI", {}, {}, {}},
        {"folder missing",
         "SELECT Cod FROM EXTRAI",
         caminho("nao/existe.txt"),
         {},
         {QStringLiteral(
             "Erro. O Arquivo não pode ser adequadamente criado. Por favor, verifique.")}},
        // Refused before it is opened, as a file that cannot be created: it
        // is neither written to nor replaced.
        {"a FIFO",
         "SELECT Cod FROM EXTRAI",
         caminho("fila.txt"),
         {},
         {QStringLiteral(
             "Erro. O Arquivo não pode ser adequadamente criado. Por favor, verifique.")}},
        {"a folder",
         "SELECT Cod FROM EXTRAI",
         caminho("pasta.txt"),
         {},
         {QStringLiteral(
             "Erro. O Arquivo não pode ser adequadamente criado. Por favor, verifique.")}},
        {"a device",
         "SELECT Cod FROM EXTRAI",
         caminho("nulo.txt"),
         {},
         {QStringLiteral(
             "Erro. O Arquivo não pode ser adequadamente criado. Por favor, verifique.")}},
    };
    // Three destinations that exist but are not regular files. Their names already end in .txt, so
    // the default extension does not turn them into other paths. A plain open for writing on a
    // FIFO waits for a reader, so a writer that opened this one would hang the test instead of
    // failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(caminho("fila.txt")).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkdir(caminho("pasta.txt")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), caminho("nulo.txt")));
    dlg->svd_DefaultExt = QStringLiteral("txt");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Marks where this case's messages begin, so a case that shows none can be told from one
        // that repeats the previous message.
        const qsizetype antes = mensagens().size();
        dlg->setSQL({QString::fromLatin1(c.sql)});
        dialogos->answer(c.arquivo);
        EXPECT_EQ(dlg->ExtraiParaArquivo(), !c.escrito.isEmpty());
        EXPECT_EQ(mensagens().mid(antes), c.mostrou);
        // The link to the device is no file written here.
        EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::NoSymLinks),
                  c.escrito.isEmpty() ? QStringList() : QStringList{QStringLiteral("saida.txt")});
        // Each case must start from a folder without regular files, or the listing of the next one
        // would include this file.
        if (!c.escrito.isEmpty())
            QFile::remove(c.escrito);
    }
    // The refusals must also leave the three destinations as they were, not replaced by regular
    // files.
    EXPECT_FALSE(QFileInfo(caminho("fila.txt")).isFile());
    EXPECT_TRUE(QFileInfo(caminho("pasta.txt")).isDir());
    EXPECT_EQ(QFileInfo(caminho("nulo.txt")).symLinkTarget(), QStringLiteral("/dev/null"));
    ui::FileDialogProvider::setInstance(std::move(previo));
}

// The handler steers each record; the total is what the statement returns,
// also for a UNION that removes duplicates.
TEST_F(ExtracaoTest, ProgressHandlerSkipsAndStops)
{
    // The print flag carries over from one record to the next: switched off on 3 and left alone on
    // 4, it drops both until 5 switches it on again. The record that asks to stop is still
    // written, so stopping on 10 gives ten lines. The UNION reads 2 + 3 rows but returns 3, and 3
    // is the total.
    const struct
    {
        const char* nome;
        const char* sql;
        std::function<void(qlonglong, bool&, bool&)> passo;
        QList<int> escritos;
        qlonglong total;
    } casos[] = {
        {"print off on 3, on again on 5",
         "SELECT Cod FROM EXTRAI ORDER BY Cod",
         [](qlonglong n, bool& imprimir, bool&) {
             if (n == 3)
                 imprimir = false;
             if (n == 5)
                 imprimir = true;
         },
         {1, 2, 5, 6, 7, 8, 9, 10, 11, 12},
         12},
        {"stop on 10",
         "SELECT Cod FROM EXTRAI ORDER BY Cod",
         [](qlonglong n, bool&, bool& parar) { parar = n == 10; },
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         12},
        {"union counted as returned",
         "SELECT Cod FROM EXTRAI WHERE Cod <= 2 UNION SELECT Cod FROM EXTRAI WHERE Cod <= 3 "
         "ORDER BY 1",
         [](qlonglong, bool&, bool&) {},
         {1, 2, 3},
         3},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        dlg->setSQL({QString::fromLatin1(c.sql)});
        // With the title option on, the handler is also called for the title line, as record 0.
        dlg->Opcoes = oeLinhaTitulo;
        QList<qlonglong> correntes;
        QList<qlonglong> totais;
        bool tituloPedido = false;
        dlg->OnProgress = [&](TExtracaoBDDialog& d, qlonglong total, qlonglong corrente,
                              bool& imprimir, bool& parar) {
            EXPECT_EQ(&d, dlg.get());
            totais << total;
            if (corrente == 0) {
                tituloPedido = true;
                imprimir = false; // no title line
                return;
            }
            // Needed because the flag switched off for the title would otherwise stay off for the
            // records.
            if (corrente == 1)
                imprimir = true;
            correntes << corrente;
            c.passo(corrente, imprimir, parar);
        };
        const QString arquivo = caminho("progresso.txt");
        // A handler that stops early does not make the extraction a failure: the call returns true
        // in that case as well.
        ASSERT_TRUE(dlg->GravaArquivoExtracao(arquivo));
        EXPECT_TRUE(tituloPedido);
        EXPECT_EQ(codigos(conteudo(arquivo)), c.escritos);
        // Skipped records still reach the handler, so the number of calls equals the last code
        // written: 12 when 3 and 4 are dropped, 10 when the handler stops there.
        EXPECT_EQ(correntes.size(), c.escritos.last());
        // The total is the same in each call, the one for the title included, so it is known
        // before the first line is written.
        EXPECT_EQ(totais, QList<qlonglong>(totais.size(), c.total));
    }
}

// A new column joins active and titled with its name; the others keep their
// settings and follow the statement's order; a gone column leaves.
TEST_F(ExtracaoTest, NewStatementKeepsSettingsOfRemainingColumns)
{
    dlg->setSQL({QStringLiteral("SELECT Cod, Nome FROM EXTRAI")});
    dlg->CamposDeExtracao[1].Title = QStringLiteral("Nome da pessoa");
    dlg->CamposDeExtracao[1].setActive(false);
    dlg->CamposDeExtracao[1].setFieldName(QStringLiteral("Outro")); // named once
    // Nome is recognised again despite the table prefix and keeps its title and its inactive
    // state. Cod comes back under the alias CodPessoa, so it counts as a new column and the old
    // one leaves.
    dlg->setSQL({QStringLiteral("SELECT Obs, e.Nome, e.Cod AS CodPessoa FROM EXTRAI e")});
    ASSERT_EQ(dlg->CamposDeExtracao.size(), 3);
    EXPECT_EQ(dlg->CamposDeExtracao[2].Title, QStringLiteral("CodPessoa"));
    // These references point into the list and are not used after the next setSQL.
    const TCampoDeExtracao& obs = dlg->CamposDeExtracao[0];
    const TCampoDeExtracao& nome = dlg->CamposDeExtracao[1];
    EXPECT_EQ(obs.FieldName(), QStringLiteral("Obs"));
    EXPECT_TRUE(obs.Active() && obs.Enabled() && obs.Visible());
    EXPECT_EQ(obs.Title, QStringLiteral("Obs"));
    EXPECT_EQ(obs.Caption, QStringLiteral("Obs"));
    EXPECT_EQ(nome.FieldName(), QStringLiteral("Nome"));
    EXPECT_EQ(nome.Title, QStringLiteral("Nome da pessoa"));
    EXPECT_FALSE(nome.Active());
    EXPECT_TRUE(mensagens().isEmpty());

    // A statement the database refuses leaves the list as it was.
    dlg->setSQL({QStringLiteral("SELECT Nada FROM EXTRAI")});
    // The comparison with a one-entry list also shows that the two statements before it raised no
    // message.
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Problema na execução da Query!")});
    EXPECT_EQ(dlg->CamposDeExtracao.size(), 3);

    // Without a database name the statement can't be examined: the message says so and no column
    // is listed.
    TExtracaoBDDialog semBanco;
    semBanco.setSQL({QStringLiteral("SELECT Cod FROM EXTRAI")});
    EXPECT_EQ(mensagens().last(), QStringLiteral("Propriedade DatabaseName não preenchida!"));
    EXPECT_TRUE(semBanco.CamposDeExtracao.isEmpty());
}

// Accented text comes out in the configured character set.
TEST_F(ExtracaoTest, WritesInTheConfiguredEncoding)
{
    db::exec(db, QStringLiteral("UPDATE EXTRAI SET Obs = :O WHERE Cod = 3"),
             {{QStringLiteral("O"), QString::fromUtf8("Ação – 5€ “ok” 😀")}});
    // The letters ç and ã exist in all three sets. The dash, the euro sign and the curly quotes
    // exist in windows-1252 but not in ISO-8859-1, and the emoji in neither. What a set lacks
    // becomes one question mark, even for the emoji, which takes two UTF-16 units in a QString.
    const struct
    {
        const char* codificacao;
        QByteArray esperado;
    } casos[] = {
        {"windows-1252", "A\xe7\xe3o \x96 5\x80 \x93ok\x94 ?"},
        {"ISO-8859-1", "A\xe7\xe3o ? 5? ?ok? ?"},
        {"utf-8", QString::fromUtf8("Ação – 5€ “ok” 😀").toUtf8()},
    };
    dlg->setSQL({QStringLiteral("SELECT Obs FROM EXTRAI WHERE Cod = 3")});
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codificacao);
        dlg->CodificacaoArquivo = QString::fromLatin1(c.codificacao);
        const QString arquivo = caminho("acentos.txt");
        ASSERT_TRUE(dlg->GravaArquivoExtracao(arquivo));
        // The curly quotes are ordinary characters here and are not doubled; the quotes and
        // delimiter around the value are the same bytes in the three sets.
        EXPECT_EQ(conteudo(arquivo), "\"" + c.esperado + "\";\r\n");
    }
    EXPECT_EQ(QString::fromLatin1(kCodificacaoPadrao), CodificacaoPadrao());
    EXPECT_FALSE(Codificacao::NomeValido(QStringLiteral("não-existe")));
}

// A fixed-width row stays one line whatever breaks its values hold.
TEST_F(ExtracaoTest, FixedWidthRowStaysOneLine)
{
    // CR LF counts as one break and becomes one space, while two LFs become two. Vertical tab,
    // form feed, U+0085, U+2028 and U+2029 are breaks as well; a tab is not and stays.
    const struct
    {
        QString valor;
        QString escrito;
    } casos[] = {
        {QStringLiteral("a\r\nb"), QStringLiteral("a b")},
        {QStringLiteral("a\n\nb"), QStringLiteral("a  b")},
        {QStringLiteral("a\rb\n"), QStringLiteral("a b ")},
        {QStringLiteral("a\vb\fc"), QStringLiteral("a b c")},
        {QStringLiteral("a\u0085b"), QStringLiteral("a b")},
        {QStringLiteral("a\u2028b\u2029c"), QStringLiteral("a b c")},
        {QStringLiteral("a\tb"), QStringLiteral("a\tb")},
    };
    // Set once, outside the loop: each write runs the statement again and so sees the value just
    // updated.
    dlg->setSQL({QStringLiteral("SELECT Cod, Obs FROM EXTRAI WHERE Cod = 3")});
    dlg->TipoExtracao = teEspacamentoFixo;
    // UTF-8 can hold U+0085 and the two Unicode separators, so a space in the file comes from the
    // replacement of breaks and not from a character the set lacks.
    dlg->CodificacaoArquivo = QStringLiteral("utf-8");
    for (const auto& c : casos) {
        SCOPED_TRACE(qPrintable(c.escrito));
        db::exec(db, QStringLiteral("UPDATE EXTRAI SET Obs = :O WHERE Cod = 3"),
                 {{QStringLiteral("O"), c.valor}});
        const QString arquivo = caminho("fixo.txt");
        ASSERT_TRUE(dlg->GravaArquivoExtracao(arquivo));
        // Padding counts the text after replacement: "a b" has 3 characters, so 18 spaces fill the
        // 21 of Obs. The expected texts are plain ASCII, so characters and bytes agree.
        EXPECT_EQ(conteudo(arquivo), "3" + espacos(10) + c.escrito.toUtf8() +
                                         espacos(21 - int(c.escrito.size())) + "\r\n");
    }
}

// A delimiter that would make the file unreadable is refused, on the window
// and when set by code; the window stays open for another one.
TEST_F(ExtracaoTest, UnreadableDelimiterIsRefused)
{
    const QString vazio = QStringLiteral("Informe o delimitador dos campos.");
    const QString aspas =
        QStringLiteral("O delimitador não pode conter aspas nem quebra de linha. Escolha outro.");
    dlg->setSQL({QStringLiteral("SELECT Cod, Nome FROM EXTRAI WHERE Cod = 1")});
    // The last case hides the quote behind a valid semicolon, so the whole delimiter must be
    // examined and not just its first character.
    const struct
    {
        QString delimitador;
        QString mensagem;
    } casos[] = {
        {QString(), vazio},
        {QStringLiteral("\""), aspas},
        {QStringLiteral("\n"), aspas},
        {QStringLiteral("\r"), aspas},
        {QStringLiteral(";\""), aspas},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(qPrintable(c.delimitador));
        dlg->Delimitador = c.delimitador;
        const QString arquivo = caminho("recusado.txt");
        EXPECT_FALSE(dlg->GravaArquivoExtracao(arquivo));
        EXPECT_EQ(mensagens().last(), c.mensagem);
        // The refusal must come before the file is created.
        EXPECT_FALSE(QFile::exists(arquivo));
    }

    auto runner = std::make_unique<ui::ScriptedDialogRunner>();
    auto* dialogos = runner.get();
    auto previo = ui::DialogRunner::setInstance(std::move(runner));
    // The loop above left a refused delimiter in the dialog; the window starts from a valid one.
    dlg->Delimitador = QStringLiteral(";");
    // The script runs inside Execute, while the window is open, and has to close the window itself
    // with its last click.
    dialogos->addScript([&](QDialog& d) {
        auto* delimitador = ui::requireChild<QLineEdit>(d, QStringLiteral("edDelimitador"));
        auto* ok = ui::requireChild<QPushButton>(d, QStringLiteral("btnOK"));
        for (const auto& [texto, mensagem] :
             {std::pair{QString(), vazio}, std::pair{QStringLiteral("\""), aspas}}) {
            delimitador->setText(texto);
            QTest::mouseClick(ok, Qt::LeftButton);
            // A refused OK keeps the window open, which is what lets the same script try the next
            // delimiter.
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(mensagens().last(), mensagem);
        }
        delimitador->setText(QStringLiteral("|"));
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    EXPECT_TRUE(dlg->Execute());
    EXPECT_EQ(dlg->Delimitador, QStringLiteral("|"));
    // Shows that the script was really run; without this its checks could be skipped unnoticed.
    EXPECT_EQ(dialogos->pendingScripts(), 0);
    ui::DialogRunner::setInstance(std::move(previo));
    const QString arquivo = caminho("barra.txt");
    ASSERT_TRUE(dlg->GravaArquivoExtracao(arquivo));
    EXPECT_EQ(conteudo(arquivo), QByteArray("\"1\"|\"Ana\"|\r\n"));
}

// The window: choices made on it become the dialog's on OK only; the preview
// shows one column per active field under its title.
TEST_F(ExtracaoTest, FormChoicesReachTheDialogOnOk)
{
    auto runner = std::make_unique<ui::ScriptedDialogRunner>();
    auto* dialogos = runner.get();
    auto previo = ui::DialogRunner::setInstance(std::move(runner));
    dlg->setSQL({QStringLiteral("SELECT Cod, Nome, Obs FROM EXTRAI ORDER BY Cod")});
    // Cod is hidden, so the window's list starts at Nome: row 0 of the list is column 1 of the
    // dialog, and row 1 is column 2.
    dlg->CamposDeExtracao[0].setVisible(false);
    dlg->Opcoes = oeLinhaTitulo | oePermitirEditarTitulo | oePermitirEscolherTipoExtracao;

    // Cancel comes first on purpose of the checks: the second round expects the title Nome and the
    // same two entries again, which holds only if the cancelled choices were discarded.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        dialogos->addScript([ok](QDialog& d) {
            auto* lista = ui::requireChild<QListWidget>(d, QStringLiteral("lbCamposDeExtracao"));
            ASSERT_EQ(lista->count(), 2); // the hidden field is not offered
            EXPECT_EQ(lista->item(0)->text(), QStringLiteral("Nome"));
            // Makes Obs inactive. With Cod hidden, Nome is then the one column left for the
            // preview.
            lista->item(1)->setCheckState(Qt::Unchecked);
            lista->setCurrentRow(0);
            auto* titulo = ui::requireChild<QLineEdit>(d, QStringLiteral("edTitulo"));
            EXPECT_TRUE(titulo->isEnabled());
            EXPECT_EQ(titulo->text(), QStringLiteral("Nome"));
            titulo->setText(QStringLiteral("Pessoa"));
            // Moving to another row stores the edited title for the row being left, and the
            // preview header below depends on it.
            lista->setCurrentRow(1); // leaving the field keeps its title
            ui::requireChild<QRadioButton>(d, QStringLiteral("rbEspacamentoFixo"))->click();
            EXPECT_FALSE(
                ui::requireChild<QLineEdit>(d, QStringLiteral("edDelimitador"))->isEnabled());
            // Opens the preview after the choices are made, so it has to reflect the window's
            // state and not the dialog's, which is still unchanged.
            ui::requireChild<QCheckBox>(d, QStringLiteral("cbVisualizar"))->click();
            auto* grade = ui::requireChild<ui::DBGrid>(d, QStringLiteral("gridVisualizacao"));
            ASSERT_EQ(grade->model()->columnCount(), 1);
            EXPECT_EQ(grade->model()->headerData(0, Qt::Horizontal).toString(),
                      QStringLiteral("Pessoa"));
            // Row 1 is the second record, José, by the order of Cod.
            EXPECT_EQ(grade->model()->data(grade->model()->index(1, 0)).toString(),
                      QStringLiteral("José"));
            // Without a title line the titles have no use, so the preview header disappears and
            // the title can no longer be edited, although the option to edit it was granted.
            ui::requireChild<QCheckBox>(d, QStringLiteral("cbLinhaTitulo"))->click();
            EXPECT_FALSE(grade->horizontalHeader()->isVisible());
            EXPECT_FALSE(titulo->isEnabled());
            QTest::mouseClick(ui::requireChild<QPushButton>(d, ok ? QStringLiteral("btnOK")
                                                                  : QStringLiteral("btnCancelar")),
                              Qt::LeftButton);
        });
        EXPECT_EQ(dlg->Execute(), ok);
        // After Cancel the values are those from before the window opened; after OK they are the
        // ones chosen in the script.
        EXPECT_EQ(dlg->TipoExtracao, ok ? teEspacamentoFixo : teDelimitado);
        EXPECT_EQ(dlg->Opcoes.testFlag(oeLinhaTitulo), !ok);
        EXPECT_EQ(dlg->CamposDeExtracao[1].Title,
                  ok ? QStringLiteral("Pessoa") : QStringLiteral("Nome"));
        EXPECT_EQ(dlg->CamposDeExtracao[2].Active(), !ok);
    }
    EXPECT_EQ(dialogos->pendingScripts(), 0);
    ui::DialogRunner::setInstance(std::move(previo));
}

// The window's preview on the demonstration data shows the active columns.
TEST_F(ExtracaoTest, FormPreviewsTheActiveColumns)
{
    schema::loadDemoData(db, QStringLiteral("demo-senha"));
    dlg->setSQL({QStringLiteral("SELECT CodPessoa, NomePessoa, Sexo, DataNascimento"),
                 QStringLiteral("FROM ADMINI.PESSOA ORDER BY NomePessoa")});
    dlg->Opcoes = oeLinhaTitulo | oePermitirEditarTitulo | oePermitirEscolherTipoExtracao;
    // Titles and the inactive column are set before the window is built, because it takes its
    // starting state from the dialog.
    dlg->CamposDeExtracao[0].Title = QStringLiteral("Código");
    dlg->CamposDeExtracao[1].Title = QStringLiteral("Nome");
    dlg->CamposDeExtracao[3].setActive(false);
    // Built directly on the dialog object rather than through Execute, so no script is needed. As
    // a local it is destroyed before TearDown releases the dialog it refers to.
    TExtracaoBDForm form(*dlg);
    form.resize(680, 460);
    form.show();
    ui::requireChild<QCheckBox>(form, QStringLiteral("cbVisualizar"))->click();
    auto* grade = ui::requireChild<ui::DBGrid>(form, QStringLiteral("gridVisualizacao"));
    // Four columns are selected and DataNascimento is inactive, which leaves three.
    ASSERT_EQ(grade->model()->columnCount(), 3);
    EXPECT_GT(grade->model()->rowCount(), 0);
}

} // namespace

} // namespace extracaotest
