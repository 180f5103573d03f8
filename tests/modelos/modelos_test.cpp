/*
 * Checks the routines that turn stored templates into documents, from the merge data file through
 * to the file handed to the word processor. Templates are built in memory as OpenDocument or Word
 * packages, stored in a test database, merged, and read back as text, by the program's own reader
 * and in places by an outside one. The database tests share a fixture that swaps the message and
 * opener services for recorders and redirects the documents and temporary folders, so a test sees
 * what was shown, opened and left on disk. Tests that click through menus and dialogs must queue
 * their answers first, because the click does not return until the dialogs are done.
 */
#include "components/diplomalegal/compdiplomalegal.h"
#include "components/diplomalegal/dadosmesclagem.h"
#include "components/diplomalegal/dadosparamodelo.h"
#include "components/diplomalegal/documentomodelo.h"
#include "components/diplomalegal/fdadosdocumento.h"
#include "components/diplomalegal/formdiplomalegal.h"
#include "components/diplomalegal/geradordocumento.h"
#include "platform/db/sql.h"
#include "platform/office/cp1252.h"
#include "platform/office/package.h"
#include "platform/office/storedobject.h"
#include "platform/office/templatemerge.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/printdialog.h"
#include "platform/util/seam.h"
#include "platform/util/validationerror.h"
#include "schema/demodata.h"
#include "tests/support/helperprocess.h"
#include "tests/support/seamfakes.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testpaths.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>
#include <string>
#include <vector>
#include <zlib.h>

using namespace diplomalegal;

namespace {

QByteArray odtPadrao()
{
    // Holds the three standard fields and one own field, "Assunto do Documento". A test that wants
    // text in the own field has to add it to the template's field list and give it a value.
    return office::buildOpenDocumentText(
        {QStringLiteral("Ata «DipLegal_IdentificacaoDocumento» de «DipLegal_DataEmissao»."),
         QStringLiteral("Em «DipLegal_DataEmissaoExt»: «Assunto do Documento»")});
}

// A docx of the given paragraphs, whole enough for other readers to open.
QByteArray docx(const QByteArray& paragraphs)
{
    // Shared by the document and settings parts, which have to declare the same namespace for
    // their w: elements.
    const QByteArray w = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
    office::Package p;
    p.add(QStringLiteral("[Content_Types].xml"),
          "<?xml version=\"1.0\"?><Types "
          "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"rels\" "
          "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
          "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
          "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
          "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>");
    p.add(QStringLiteral("_rels/.rels"),
          "<?xml version=\"1.0\"?><Relationships "
          "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
          "2006/relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>");
    // The paragraphs go in as raw XML, so the caller passes complete w:p elements with special
    // characters already escaped.
    p.add(QStringLiteral("word/document.xml"),
          "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><w:document xmlns:w=\"" +
              w + "\"><w:body>" + paragraphs + "</w:body></w:document>");
    // WordprocessingML keeps document protection in the settings part; the view-content test looks
    // for that mark in the copy of a document built here.
    p.add(QStringLiteral("word/settings.xml"),
          "<?xml version=\"1.0\"?><w:settings xmlns:w=\"" + w +
              "\"><w:zoom w:percent=\"100\"/><w:defaultTabStop w:val=\"708\"/></w:settings>");
    return p.write();
}

// A docx whose fields are one simple field and one field split over runs.
QByteArray docxPadrao()
{
    // The second field's instruction is split over two instrText runs, with its name in quotes, so
    // the merge has to join the runs before it can recognise the field. Its result run is bold,
    // which lets a test check that the formatting survives the new value.
    return docx(
        "<w:p><w:r><w:t xml:space=\"preserve\">Ata </w:t></w:r>"
        "<w:fldSimple w:instr=\" MERGEFIELD DipLegal_IdentificacaoDocumento \\* "
        "MERGEFORMAT \"><w:r><w:t>«DipLegal_IdentificacaoDocumento»</w:t></w:r></w:fldSimple>"
        "<w:r><w:t xml:space=\"preserve\"> de </w:t></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"
        "<w:r><w:instrText xml:space=\"preserve\"> MERGEFIELD </w:instrText></w:r>"
        "<w:r><w:instrText>\"DipLegal_DataEmissaoExt\"</w:instrText></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"
        "<w:r><w:rPr><w:b/></w:rPr><w:t>«DipLegal_DataEmissaoExt»</w:t></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>");
}

// Raw deflate of `bytes` zeros: one 64 KB block, fully flushed so that it
// stands alone, repeated; the test never holds the inflated bytes.
struct Zeros
{
    // A raw deflate stream with no zlib header or trailer, in the form a zip entry stores.
    QByteArray deflated;
    // CRC-32 of the inflated bytes. The zip entry needs it from the caller because the data is
    // written already compressed.
    quint32 crc = 0;
};
// The size must be a multiple of 64 KB, since the division below drops a remainder. For 300 MB the
// one compressed block is appended 4,800 times, so time and memory follow the compressed size and
// not the inflated one.
Zeros zerosDeflated(qint64 bytes)
{
    constexpr qint64 kBloco = 64 * 1024;
    const QByteArray zeros(kBloco, '\0');
    // Negative window bits ask zlib for raw deflate, without the header and checksum that a zip
    // entry does not carry.
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    QByteArray bloco(kBloco, '\0');
    // Runs one deflate call into the shared buffer and returns a copy of the bytes produced, which
    // is the buffer size less what is left free. A single call is enough because 64 KB of zeros
    // shrinks to far less than the 64 KB buffer.
    auto passo = [&](const QByteArray& entrada, int flush) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(entrada.constData()));
        z.avail_in = uInt(entrada.size());
        z.next_out = reinterpret_cast<Bytef*>(bloco.data());
        z.avail_out = uInt(bloco.size());
        deflate(&z, flush);
        return bloco.left(bloco.size() - z.avail_out);
    };
    // A full flush ends on a byte boundary and resets the dictionary. The block therefore refers
    // to nothing before it and can be repeated; with a plain flush, later copies could point back
    // into earlier data.
    const QByteArray um = passo(zeros, Z_FULL_FLUSH);
    // With no input left, this yields just the closing block. It is appended once, after the
    // repeated blocks, to end the stream.
    const QByteArray fim = passo(QByteArray(), Z_FINISH);
    deflateEnd(&z);
    const uLong crcBloco = crc32(0, reinterpret_cast<const Bytef*>(zeros.constData()), kBloco);
    Zeros r;
    for (qint64 n = 0; n < bytes / kBloco; ++n) {
        r.deflated += um;
        // Joins the checksum so far with that of one more block by arithmetic alone, so the
        // inflated zeros need not be gone through again. Zero is the CRC of no data, which makes
        // it the right start.
        r.crc = quint32(crc32_combine(r.crc, crcBloco, kBloco));
    }
    r.deflated += fim;
    return r;
}

// An OpenDocument text whose picture parts are runs of zeros, each declared
// in its headers as `declarado` bytes (its true size when negative).
QByteArray odtComZeros(qint64 bytes, int partes = 1, qint64 declarado = -1)
{
    const auto base = office::Package::read(odtPadrao());
    EXPECT_TRUE(base);
    const Zeros z = zerosDeflated(bytes);
    QByteArray out;
    QBuffer buffer(&out);
    QuaZip zip(&buffer);
    EXPECT_TRUE(zip.open(QuaZip::mdCreate));
    // The ordinary parts are copied first, so the result is still a text document that merges
    // normally when its picture parts are accepted.
    for (const auto& e : base->entries()) {
        QuaZipFile f(&zip);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly, QuaZipNewInfo(e.name)));
        f.write(e.data);
        f.close();
    }
    for (int i = 0; i < partes; ++i) {
        QuaZipNewInfo info(QStringLiteral("Pictures/zeros%1.png").arg(i));
        // This size goes into the headers as given and is not compared with the data, which lets a
        // test declare 1,024 bytes for a part that inflates to 300 MB.
        info.uncompressedSize = quint64(declarado < 0 ? bytes : declarado);
        QuaZipFile f(&zip);
        // The last argument selects raw mode: QuaZip stores the bytes as they come and takes the
        // CRC and the inflated size from the caller. Without it the data would be deflated a
        // second time.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly, info, nullptr, z.crc, Z_DEFLATED, 9, true));
        f.write(z.deflated);
        f.close();
        // Read after closing, because finishing the entry can fail as well as writing its data.
        EXPECT_EQ(f.getZipError(), 0);
    }
    zip.close();
    return out;
}

// The most memory the process held while `work` ran, beyond what it held before.
qint64 picoDeMemoria(const std::function<void()>& work)
{
    // Reads one field of the Linux process status, given in kB, and returns bytes. "VmRSS:   1234
    // kB" is cut after the label, trimmed and split at the blank, giving 1234 * 1024 = 1,263,616.
    // A file that won't open or a field not found gives -1.
    auto status = [](const char* campo) {
        QFile f(QStringLiteral("/proc/self/status"));
        if (!f.open(QIODevice::ReadOnly))
            return qint64(-1);
        for (const QByteArray& linha : f.readAll().split('\n'))
            if (linha.startsWith(campo))
                return linha.mid(qstrlen(campo)).trimmed().split(' ').value(0).toLongLong() * 1024;
        return qint64(-1);
    };
    // Writing 5 to clear_refs brings the peak resident size down to the current one. Without this
    // the peak could date from an earlier test. When the reset fails the function returns -1 and
    // does not run the work, so callers should check for a negative result.
    QFile limpa(QStringLiteral("/proc/self/clear_refs"));
    if (!limpa.open(QIODevice::WriteOnly) || limpa.write("5") != 1)
        return -1;
    limpa.close();
    // Taken after the reset and just before the work, so memory already held, such as the test's
    // own packages, is not counted.
    const qint64 antes = status("VmRSS:");
    work();
    return status("VmHWM:") - antes;
}

QByteArray arquivo(const QString& caminho)
{
    // A file that cannot be opened reads as empty, so a missing file and an empty one look the
    // same to the caller.
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList entradas(const QString& pasta)
{
    // The System flag makes Qt list links whose target does not exist, and Hidden adds dot files.
    // Without them such leftovers would escape the clean-up check and the test that removes its
    // own link.
    return QDir(pasta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                 QDir::System);
}

// The database with the seams replaced, a private documents folder and the
// temporary folder redirected, so that every file the routines leave is seen.
class ModelosTest : public testsupport::DatabaseTest
{
protected:
    // The base fixture comes first because it prepares the database. The private folder is created
    // with the fixture object, before TMPDIR changes, so it lies outside the temporary folder
    // being watched.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        ASSERT_TRUE(casa.isValid());
        pastaTemp = casa.filePath(QStringLiteral("tmp"));
        pastaDocs = casa.filePath(QStringLiteral("docs"));
        // Just the temporary folder is made here. The documents folder is left for the generating
        // routine to create, so its permissions can be checked as that routine set them.
        ASSERT_TRUE(QDir().mkpath(pastaTemp));
        // Saved so that TearDown can put it back; the environment belongs to the whole test
        // process.
        tmpAnterior = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(pastaTemp));
        // The second setting is the password for protected copies. It starts empty, and the
        // view-content test sets it case by case.
        ConfiguraDocumentosModelo({pastaDocs, {}});
        // Installing a service returns the one it replaces. The old one is kept in the fixture,
        // which owns it until TearDown hands it back.
        mensagensPrevias =
            ui::MessageService::setInstance(std::make_unique<ui::RecordingMessageService>());
        openerPrevio = ui::Opener::setInstance(std::make_unique<ui::RecordingOpener>());
    }
    void TearDown() override
    {
        // Runs for each fixture test, before the environment is restored, so a routine that leaves
        // a temporary file fails the test that called it. A test that plants files there has to
        // remove them itself.
        EXPECT_EQ(entradas(pastaTemp), QStringList()) << "temporary files left behind";
        ui::Opener::setInstance(std::move(openerPrevio));
        ui::MessageService::setInstance(std::move(mensagensPrevias));
        ConfiguraDocumentosModelo({});
        qputenv("TMPDIR", tmpAnterior);
        DatabaseTest::TearDown();
    }

    ui::RecordingMessageService& mensagens()
    {
        // The cast is valid just between SetUp and TearDown, while the recorder is the installed
        // service. The same holds for the opener below.
        return static_cast<ui::RecordingMessageService&>(ui::MessageService::instance());
    }
    ui::RecordingOpener& opener()
    {
        return static_cast<ui::RecordingOpener&>(ui::Opener::instance());
    }

    // Adds a template of type 16. Content without data must be passed as a null of byte-array
    // type. With camposPadrao the standard fields are added too, numbered from 1, so a test's own
    // field takes the next number, 4. The quotes in the description show up again in the captions
    // checked by the frame and picker tests.
    void insereMascara(int cod, const QVariant& conteudo, bool camposPadrao = true)
    {
        db::exec(db,
                 QStringLiteral("INSERT INTO ADMINI.MASCARADIPLOMALEGAL (CodMascaraDiploma, "
                                "TipoDiplomaLegal, DescricaoMascara, EspecificacaoMascara) "
                                "VALUES (:C, 16, 'Ata \"oficial\"', :E)"),
                 {{QStringLiteral("C"), cod}, {QStringLiteral("E"), conteudo}});
        if (!camposPadrao)
            return;
        int seq = 0;
        for (const TRegCampoMesclagemPadrao& p : TRegsCampoMesclagemPadrao())
            insereCampo(cod, ++seq, p.DenominacaoCampo, p.NomeCampoMesclagem);
    }
    // Adds one field to a template: its label and the name by which the template text refers to
    // it. The template code and sequence number are the caller's to keep distinct.
    void insereCampo(int cod, int seq, const QString& denominacao, const QString& nome)
    {
        db::exec(db,
                 QStringLiteral("INSERT INTO CAMPOMASCARA (CodMascaraDiploma, NrSeqCampo, "
                                "DenominacaoCampo, NomeCampoMesclagem) VALUES (:C, :S, :D, :N)"),
                 {{QStringLiteral("C"), cod},
                  {QStringLiteral("S"), seq},
                  {QStringLiteral("D"), denominacao},
                  {QStringLiteral("N"), nome}});
    }

    // Removes the folder and its contents when the fixture is destroyed, which covers generated
    // documents as well as the files tests write here.
    QTemporaryDir casa;
    QString pastaTemp;
    QString pastaDocs;
    QByteArray tmpAnterior;
    std::unique_ptr<ui::MessageService> mensagensPrevias;
    std::unique_ptr<ui::Opener> openerPrevio;
};

// --- the merge data file ---------------------------------------------------

TEST_F(ModelosTest, StandardFieldsFillTheFileFromTheInstrument)
{
    // Null content is enough, since this test reads the field list and does not open the template.
    insereMascara(7, QVariant(QMetaType::fromType<QByteArray>()));
    // A missing date and 30 December 1899 both give date columns filled with blanks, not empty
    // ones. With mask 99/9999;_ the stored 122005 gains its slash and becomes 12/2005; with mask
    // 99/9999 the stored value already has the slash and gets no second one.
    struct Caso
    {
        const char* nome;
        ValoresPadraoMesclagem valores;
        // Written as UTF-8 in the source and converted to Windows-1252 before the comparison,
        // because the file holds that encoding and "março" differs between the two.
        QByteArray registro;
    } casos[] = {
        {"no date of issue",
         {QStringLiteral("12/2005"), QDate(), {}},
         "\"        \",\"                      \",\"12/2005\""},
        {"zero date",
         {QStringLiteral("12/2005"), QDate(1899, 12, 30), {}},
         "\"        \",\"                      \",\"12/2005\""},
        {"dated, identification masked",
         {QStringLiteral("122005"), QDate(2004, 12, 31), QStringLiteral("99/9999;_")},
         "\"31/12/2004\",\"31 de dezembro de 2004\",\"12/2005\""},
        {"mask literal already stored",
         {QStringLiteral("12/2005"), QDate(2005, 3, 1), QStringLiteral("99/9999")},
         "\"01/03/2005\",\"1 de março de 2005\",\"12/2005\""},
        {"blank identification",
         {QStringLiteral("  "), QDate(2005, 3, 1), {}},
         "\"01/03/2005\",\"1 de março de 2005\",\"          \""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TDadosMesclagem mesclagem;
        // Loads the field list of template 7 and fills the standard fields from the values. The
        // pointer may be null, as in the own-fields test, when there are no standard values to
        // give.
        mesclagem.InicializaConformeMascara(&c.valores, db, 7);
        TDadosParaModelo dados;
        dados.CarregaDeMesclagem(mesclagem);
        // The name row comes first and both rows end in CR LF.
        EXPECT_EQ(dados.ConteudoArquivo(),
                  "\"DipLegal_DataEmissao\",\"DipLegal_DataEmissaoExt\","
                  "\"DipLegal_IdentificacaoDocumento\"\r\n" +
                      office::toWindows1252(QString::fromUtf8(c.registro)) + "\r\n");
    }
}

TEST(DadosParaModelo, FileBytes)
{
    using Valores = QList<std::pair<QString, QString>>;
    // Ordering: b, C, a must come out as a, b, C, where plain character order would put C first.
    // Blank values: when no field has a value the second row is left out altogether. Encoding: the
    // euro sign has to become the single byte 0x80 and ç the byte 0xE7.
    struct Caso
    {
        const char* nome;
        // A list and not a map, so that a name can be given twice. The 40-letter name is stored
        // cut to 38, so the second call, searching with all 40, finds no match and adds a second
        // column instead of replacing the first value.
        Valores valores;
        QByteArray esperado;
    } casos[] = {
        {"no field: the unnamed column only", {}, "\"\"\r\n"},
        {"all blank: the name row only",
         {{QStringLiteral("A"), QStringLiteral(" ")}, {QStringLiteral("B"), {}}},
         "\"A\",\"B\"\r\n"},
        {"sorted without regard to case",
         {{QStringLiteral("b"), QStringLiteral("2")},
          {QStringLiteral("C"), QStringLiteral("3")},
          {QStringLiteral("a"), QStringLiteral("1")}},
         "\"a\",\"b\",\"C\"\r\n\"1\",\"2\",\"3\"\r\n"},
        {"blank and stop become underscores in the header only",
         {{QStringLiteral("Nome do.Campo"), QStringLiteral("valor com. ponto")}},
         "\"Nome_do_Campo\"\r\n\"valor com. ponto\"\r\n"},
        {"inner quotes doubled",
         {{QStringLiteral("Q\"n"), QStringLiteral("diz \"sim\"")}},
         "\"Q\"\"n\"\r\n\"diz \"\"sim\"\"\"\r\n"},
        {"Windows-1252",
         {{QStringLiteral("Ação"), QStringLiteral("“Mês” – €")}},
         QByteArray("\"A\xe7\xe3o\"\r\n\"\x93M\xeas\x94 \x96 \x80\"\r\n")},
        {"a name beyond 38 characters is cut and never found again",
         {{QString(40, QLatin1Char('N')), QStringLiteral("1")},
          {QString(40, QLatin1Char('N')), QStringLiteral("2")}},
         "\"" + QByteArray(38, 'N') + "\",\"" + QByteArray(38, 'N') + "\"\r\n\"1\",\"2\"\r\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TDadosParaModelo dados;
        for (const auto& [nome, valor] : c.valores)
            dados.DefineValor(nome, valor);
        EXPECT_EQ(dados.ConteudoArquivo(), c.esperado);
    }
}

// The second argument picks the letter case: 0 gives MARÇO, 1 gives Março, and the date in words
// uses the lower-case form.
TEST(DadosMesclagem, MonthsAndDatesInWords)
{
    EXPECT_EQ(NomeDoMes(3, 0), QStringLiteral("MARÇO"));
    EXPECT_EQ(NomeDoMes(3, 1), QStringLiteral("Março"));
    EXPECT_EQ(DataPorExtenso(QStringLiteral("Natal"), 2, QDate(2004, 12, 31)),
              QStringLiteral("Natal, 31 de dezembro de 2004"));
    // The two values just outside the range 1 to 12. Both must throw; reaching the line after the
    // call is itself the failure.
    for (const int mes : {0, 13}) {
        try {
            NomeDoMes(mes, 2);
            ADD_FAILURE() << mes;
        } catch (const util::ValidationError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Mês %1 é um mês inválido!").arg(mes));
        }
    }
}

TEST_F(ModelosTest, OwnFieldsAreSetByNameAndUnknownOnesRefused)
{
    // The standard fields are left out, so the template has a single field and index 0 is the one
    // valid index.
    insereMascara(3, QVariant(QMetaType::fromType<QByteArray>()), false);
    insereCampo(3, 1, QStringLiteral("Assunto"), QStringLiteral("Assunto do Documento"));
    TDadosMesclagem m;
    m.InicializaConformeMascara(nullptr, db, 3);
    // Names match with outer blanks trimmed and case ignored, so this odd spelling still finds
    // "Assunto do Documento".
    EXPECT_TRUE(m.DefineValorCampo(QStringLiteral("  assunto DO documento "), QStringLiteral("x")));
    // Setting an unknown name or an index past the end returns false and leaves the stored values
    // as they were, which the check of Valores() confirms: one row holding x.
    EXPECT_FALSE(m.DefineValorCampo(QStringLiteral("Outro"), QStringLiteral("y")));
    EXPECT_FALSE(m.DefineValorCampoPorIndice(1, QStringLiteral("y")));
    EXPECT_EQ(m.Valores(), QList<QStringList>{{QStringLiteral("x")}});
    try {
        // Unlike the setters, the index lookup throws. Its message carries the name as it was
        // searched for, trimmed and in capitals: " outro " is reported as OUTRO.
        m.IndiceCampo(QStringLiteral(" outro "));
        ADD_FAILURE();
    } catch (const util::ValidationError& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Campo de Mesclagem com nome mesclagem: OUTRO não achado"));
    }
}

// --- documents from templates ----------------------------------------------

TEST_F(ModelosTest, TemplateMergesWithTheStandardFieldsAndReachesTheOpener)
{
    insereMascara(1, office::wrapStoredObject(odtPadrao()));
    // Sequence 4 follows the three standard fields that insereMascara added.
    insereCampo(1, 4, QStringLiteral("Assunto"), QStringLiteral("Assunto do Documento"));
    const ValoresPadraoMesclagem valores{QStringLiteral("12/2005"), QDate(2004, 12, 31), {}};
    // The callback runs before the merge and fills the template's own field. Its result decides
    // whether generation goes on, so returning the setter's result stops the run if the field is
    // unknown. The value holds quotes and a comma, the characters that have meaning in the data
    // file, and must arrive unchanged.
    const QString caminho = GeraDocumentoDoDiploma(db, 1, valores, [](TDadosMesclagem& m) {
        return m.DefineValorCampo(QStringLiteral("Assunto do Documento"),
                                  QStringLiteral("Aprovação \"ad referendum\", com vírgula"));
    });
    ASSERT_FALSE(caminho.isEmpty());
    EXPECT_EQ(opener().opened(), QList<QUrl>{QUrl::fromLocalFile(caminho)});
    EXPECT_TRUE(caminho.startsWith(pastaDocs));
    // In Qt's permission flags 0x0077, a hexadecimal mask, covers group and others. A result of no
    // flags means that just the owner can enter the folder.
    EXPECT_EQ(QFile::permissions(pastaDocs) & 0x0077, QFileDevice::Permissions());
    const QByteArray documento = arquivo(caminho);
    EXPECT_EQ(office::packageKind(documento), office::PackageKind::OpenDocumentText);
    EXPECT_EQ(
        office::plainText(documento),
        QStringLiteral("Ata 12/2005 de 31/12/2004.\n"
                       "Em 31 de dezembro de 2004: Aprovação \"ad referendum\", com vírgula"));
    EXPECT_TRUE(mensagens().shown().isEmpty());
}

TEST_F(ModelosTest, DemonstrationTemplateMerges)
{
    schema::insertDemoModelos(db);
    const QString caminho =
        GeraDocumentoDoDiploma(db, 1, {QStringLiteral("7/2024"), QDate(2024, 5, 2), {}});
    const QString texto = office::plainText(arquivo(caminho));
    for (const QString& valor : {QStringLiteral("7/2024"), QStringLiteral("02/05/2024"),
                                 QStringLiteral("2 de maio de 2024")})
        EXPECT_TRUE(texto.contains(valor)) << qPrintable(texto);
    // A field left unmerged would still show its name, so this catches a standard field the checks
    // above do not look for.
    EXPECT_FALSE(texto.contains(QStringLiteral("DipLegal_"))) << qPrintable(texto);
}

TEST_F(ModelosTest, InstrumentWindowGeneratesItsDocumentThroughTheInstalledRoutine)
{
    schema::insertDemoModelos(db);
    TCompDipLegal componente(db);
    componente.setSiglaSistema(QStringLiteral("PG"));
    int pedidos = 0;
    // The window passes in the data object by reference. Returning whether it is set makes
    // generation fail if the window called back without one, and the counter shows that it asked
    // exactly once.
    componente.OnRequisitaDadosMesclagem = [&](QObject*, TDadosMesclagem*& dados) {
        ++pedidos;
        return dados != nullptr;
    };
    TFCompDiplomaLegal janela(componente, db);
    janela.MDDipLegal.append();
    janela.MDDipLegal.field(QStringLiteral("IdentificacaoDocumento"))
        .setValue(QStringLiteral("7/2024"));
    janela.MDDipLegal.field(QStringLiteral("DataEmissao")).setValue(QDate(2024, 5, 2));
    // The record is posted so that the generator finds stored values rather than an edit in
    // progress.
    janela.MDDipLegal.post();
    InstalaGeradorDocumento();
    TFCompDiplomaLegal::GeradorDocumento()(janela, 1, TFCompDiplomaLegal::eiGeraDocumento);
    // The installed routine is held in a static slot that outlives this window, so it is cleared
    // for the tests that follow.
    TFCompDiplomaLegal::GeradorDocumento() = nullptr;
    EXPECT_EQ(pedidos, 1);
    ASSERT_EQ(opener().opened().size(), 1);
    const QString texto = office::plainText(arquivo(opener().opened().first().toLocalFile()));
    for (const QString& valor : {QStringLiteral("7/2024"), QStringLiteral("2 de maio de 2024")})
        EXPECT_TRUE(texto.contains(valor)) << qPrintable(texto);
}

// Picks an item of a popup menu with the mouse once the menu runs.
void escolheNoMenuQuandoAbrir(QMenu* menu, const char* item)
{
    // The menu runs its own event loop inside the click that opens it, so this must be called
    // before that click. The timer fires as soon as the loop runs. Passing the menu as context
    // drops the timer if the menu is destroyed first.
    QTimer::singleShot(0, menu, [menu, item] {
        QAction* a = menu->findChild<QAction*>(QString::fromLatin1(item));
        // An assertion inside a lambda leaves the lambda, not the test, so on failure the menu
        // would stay open with nothing picked.
        ASSERT_NE(a, nullptr) << item;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
    });
}

TEST_F(ModelosTest, PrintMenuShowsEachTemplateInThePickerAndTellsWhetherItPrinted)
{
    schema::insertDemoModelos(db);
    // A second template beside the demonstration one, with the text "sem campos" to tell the two
    // previews apart.
    insereMascara(2, office::wrapStoredObject(office::buildOpenDocumentText(
                         {QStringLiteral("Modelo de ata sem campos")})));
    db::exec(db, QStringLiteral("INSERT INTO ADMINI.TIPODIPLOMALEGAL (TipoDiplomaLegal, "
                                "DenominacaoTipoDiplomaLegal) VALUES (16, 'Ata de Comissão')"));
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
    util::ScopedSeam<ui::PrintDialogProvider, ui::ScriptedPrintDialogProvider> impressao;
    InstalaGeradorDocumento();
    // A guard and not a plain statement at the end, because a failed assertion returns from the
    // test early and would leave the routine installed.
    const auto semGerador = qScopeGuard([] { TFCompDiplomaLegal::GeradorDocumento() = nullptr; });
    TCompDipLegal componente(db);
    componente.setSiglaSistema(QStringLiteral("PG"));
    // Document generation is an option of the component; the print button is expected to be
    // enabled further down with it set.
    componente.setOpcoes(TOpcoesDipLegal(odPermitirGerarDocumentoWord));
    componente.OnRequisitaDadosMesclagem = [](QObject*, TDadosMesclagem*&) { return true; };
    TFCompDiplomaLegal& janela = componente.Janela();
    janela.MDDipLegal.append();
    const auto f = [&](const char* nome) {
        return janela.MDDipLegal.field(QString::fromLatin1(nome));
    };
    f("DiplomaLegal").setValue(QStringLiteral("PG0000001"));
    f("TipoDiplomaLegal").setValue(16);
    f("IdentificacaoDocumento").setValue(QStringLiteral("7/2024"));
    f("DataEmissao").setValue(QDate(2024, 5, 2));
    janela.MDDipLegal.post();
    janela.Configura();
    janela.show();
    auto* imprime = janela.findChild<QPushButton*>(QStringLiteral("BBImprime"));
    ASSERT_TRUE(imprime && imprime->isEnabled());
    auto* menu = janela.findChild<QMenu*>(QStringLiteral("PMenuImpressao"));
    ASSERT_NE(menu, nullptr);

    // In the picker, the frame beside the list follows the row clicked.
    const auto escolheAtaDeReuniao = [](QDialog& d) {
        auto* quadro = d.findChild<TFDadosDocumento*>(QStringLiteral("FDadosDocumento"));
        ASSERT_NE(quadro, nullptr);
        EXPECT_TRUE(quadro->isVisible());
        auto* grade = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
        ASSERT_NE(grade, nullptr);
        // Gives the grid a real layout before the clicks, which are aimed by row rectangles.
        d.resize(800, 500);
        QApplication::processEvents();
        ASSERT_EQ(grade->model()->rowCount(), 2);
        auto* texto = quadro->findChild<QPlainTextEdit*>(QStringLiteral("DocumentoOle"));
        ASSERT_NE(texto, nullptr);
        int escolhida = -1;
        // Clicks both rows and checks that caption and preview change with them. The second
        // comparison works both ways: the marker text must appear for its own template and be
        // absent for the other. The wanted row is remembered by its description, so the order of
        // the list does not matter.
        for (int linha = 0; linha < 2; ++linha) {
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                              grade->visualRect(grade->model()->index(linha, 0)).center());
            const QString descricao = grade->model()->index(linha, 0).data().toString();
            EXPECT_EQ(quadro->Caption(), QStringLiteral("Trelmo (%1)").arg(descricao));
            EXPECT_EQ(texto->toPlainText().contains(QStringLiteral("sem campos")),
                      descricao == QStringLiteral("Ata \"oficial\""));
            if (descricao == QStringLiteral("Ata de reunião de comissão"))
                escolhida = linha;
        }
        ASSERT_GE(escolhida, 0);
        // The loop ended on the last row, so the wanted one has to be selected again before
        // confirming.
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                          grade->visualRect(grade->model()->index(escolhida, 0)).center());
        d.findChild<QPushButton*>(QStringLiteral("btOk"))->click();
    };

    // Printed to a PDF file: the note says so, no box.
    const QString pdf = casa.filePath(QStringLiteral("ata.pdf"));
    // The scripted print dialog answers with an output file, so printing needs no printer. This
    // answer, the picker script and the menu click are all queued before the button is pressed,
    // since the push returns when the whole sequence is over.
    impressao->answerPrint({.outputFile = pdf});
    dialogos->addScript(escolheAtaDeReuniao);
    escolheNoMenuQuandoAbrir(menu, "MIImprime");
    imprime->click();
    EXPECT_EQ(janela.findChild<QLabel*>(QStringLiteral("LMsg"))->text(),
              QStringLiteral("Impressão efetuada com sucesso."));
    EXPECT_TRUE(mensagens().shown().isEmpty());
    EXPECT_TRUE(arquivo(pdf).startsWith("%PDF"));
    EXPECT_TRUE(opener().opened().isEmpty());

    // The print dialog cancelled: the error note.
    impressao->answerCancel();
    dialogos->addScript(escolheAtaDeReuniao);
    escolheNoMenuQuandoAbrir(menu, "MIImprime");
    imprime->click();
    // The recorder is not reset between the parts of this test; the preview below expects the
    // count to stay at this one message.
    EXPECT_EQ(mensagens().texts(),
              QStringList{QStringLiteral("Impressão NÃO EFETUADA, ou cancelada!")});

    // Previewing opens the document in the word processor, with no note.
    dialogos->addScript(escolheAtaDeReuniao);
    escolheNoMenuQuandoAbrir(menu, "MIVisualiza");
    imprime->click();
    ASSERT_EQ(opener().opened().size(), 1);
    EXPECT_TRUE(office::plainText(arquivo(opener().opened().first().toLocalFile()))
                    .contains(QStringLiteral("Ata nº 7/2024")));
    EXPECT_EQ(mensagens().texts().size(), 1);
    // One picker for each of the three runs. No print answer is left over, and the preview used
    // none.
    EXPECT_EQ(dialogos->ran().size(), 3);
    EXPECT_EQ(impressao->pendingAnswers(), 0);
}

TEST_F(ModelosTest, CallerMayStopTheGeneration)
{
    insereMascara(1, office::wrapStoredObject(odtPadrao()));
    // Stopping is not an error: the call returns an empty path, throws nothing and opens nothing.
    EXPECT_TRUE(
        GeraDocumentoDoDiploma(db, 1, {}, [](TDadosMesclagem&) { return false; }).isEmpty());
    EXPECT_TRUE(opener().opened().isEmpty());
}

TEST_F(ModelosTest, TemplatesThatCannotBeMergedSayWhy)
{
    // A well-formed package that declares itself a spreadsheet, so the refusal comes from its type
    // and not from damage.
    office::Package planilha;
    planilha.add(QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet");
    planilha.add(QStringLiteral("content.xml"), "<x/>");
    // The damaged content is given with an explicit length of 14 because its bytes include zeros,
    // at which a plain string would end. It declares more data than the two bytes that follow its
    // header.
    struct Caso
    {
        const char* nome;
        std::optional<QVariant> conteudo; // nothing: no template row
        QString mensagem;
    } casos[] = {
        {"no template", std::nullopt, QStringLiteral("Documento Modelo Inexistente")},
        {"null template", QVariant(QMetaType::fromType<QByteArray>()),
         QStringLiteral("Documento Modelo sem conteúdo")},
        {"no signature", QByteArray("PK\x03\x04 not stored"),
         QStringLiteral("Formato de fluxo inválido")},
        {"size beyond the content", QByteArray("BDOC\x01\0\0\0\xff\0\0\0ab", 14),
         QStringLiteral("Formato de fluxo inválido")},
        {"not a text document", office::wrapStoredObject(planilha.write()),
         QStringLiteral("Objeto não é um documento de texto (OpenDocument .odt ou Office Open XML "
                        ".docx).")},
    };
    int cod = 100;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The code moves on even when no row is inserted, so the first case asks for 101, which
        // does not exist, and later cases do not meet each other's templates.
        ++cod;
        if (c.conteudo)
            insereMascara(cod, *c.conteudo);
        try {
            GeraDocumentoDoDiploma(db, cod, {QStringLiteral("1/2005"), QDate(2005, 1, 1), {}});
            ADD_FAILURE() << "generated";
        } catch (const util::ValidationError& e) {
            EXPECT_EQ(e.message(), c.mensagem);
        }
        EXPECT_TRUE(opener().opened().isEmpty());
        // Checked inside the loop as well as in TearDown, so a leftover is reported under the case
        // that caused it.
        EXPECT_EQ(entradas(pastaTemp), QStringList());
    }
    EXPECT_EQ(entradas(pastaDocs), QStringList());
}

TEST_F(ModelosTest, TemplatesThatInflateBeyondAnyDocumentAreRefusedEarly)
{
    const QString prefixo =
        QStringLiteral("O modelo de documento está corrompido ou é grande demais: ");
    // The cases sit around the limits. 300 MB passes the 64 MB allowed for a part; 2 MB stays
    // under that but expands too much. Eighty parts of 960 KB are small one by one yet come to 75
    // MB, so the package as a whole is refused. 896 KB of zeros compresses just as hard but counts
    // as a small part and still generates its document.
    struct Caso
    {
        const char* nome;
        QByteArray pacote;
        QString motivo; // empty: the template generates its document
    } casos[] = {
        {"a 300 MB part of zeros", odtComZeros(300LL << 20),
         QStringLiteral("a parte \"Pictures/zeros0.png\" passa de 64 MB ao descompactar.")},
        {"2 MB of zeros, about 1000:1", odtComZeros(2LL << 20),
         QStringLiteral("a parte \"Pictures/zeros0.png\" se expande mais de 200 vezes ao "
                        "descompactar.")},
        {"many parts under 1 MB", odtComZeros(960LL << 10, 80),
         QStringLiteral("o pacote se expande mais de 200 vezes ao descompactar.")},
        {"a header that understates 300 MB as 1 KB", odtComZeros(300LL << 20, 1, 1024),
         QStringLiteral("a parte \"Pictures/zeros0.png\" não confere com o que o pacote "
                        "declara.")},
        {"900 KB of zeros is still a small part", odtComZeros(896LL << 10), {}},
    };
    int cod = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        insereMascara(++cod, office::wrapStoredObject(c.pacote));
        QString erro;
        // The template is already built and stored at this point, so the figure covers reading and
        // merging alone. The exception is caught inside the measured work so that the peak is
        // still read after a refusal.
        const qint64 pico = picoDeMemoria([&] {
            try {
                GeraDocumentoDoDiploma(db, cod, {QStringLiteral("1/2005"), QDate(2005, 1, 1), {}});
            } catch (const util::ValidationError& e) {
                erro = e.message();
            }
        });
        EXPECT_EQ(erro, c.motivo.isEmpty() ? QString() : prefixo + c.motivo);
        // A negative value means the peak could not be measured, in which case the work did not
        // run and the upper bound below would prove nothing.
        EXPECT_GE(pico, 0);
        // 100 MB leaves room for a part of up to 64 MB but not for the 300 MB ones, so a reader
        // that inflated first and checked afterwards would fail here.
        EXPECT_LT(pico, 100LL << 20) << "bytes held while reading";
    }
}

TEST_F(ModelosTest, FailureAfterTheDataFileLeavesNothingBehind)
{
    insereMascara(1, office::wrapStoredObject(odtPadrao()));
    // The opener is the last step, so its failure comes when the merge is already done and the
    // temporary files have served their purpose.
    opener().setResult(false);
    EXPECT_THROW(GeraDocumentoDoDiploma(db, 1, {QStringLiteral("1/2005"), QDate(), {}}),
                 util::ValidationError);
    EXPECT_EQ(entradas(pastaTemp), QStringList());
}

TEST_F(ModelosTest, TemporaryNamesAreCreatedExclusively)
{
    // Takes the first name, so the routine has to move on to the next number without touching the
    // user's file.
    QFile ocupado(QDir(pastaTemp).filePath(QStringLiteral("ARQTEMP1.tmp")));
    ASSERT_TRUE(ocupado.open(QIODevice::WriteOnly));
    ocupado.write("do usuário");
    ocupado.close();
    // The link's target is not created. An ordinary existence test follows the link and reports
    // the second name as free, and a plain open would then create the target; exclusive creation
    // refuses the name, and the routine goes on to 3.
    const QString alvo = casa.filePath(QStringLiteral("alvo"));
    ASSERT_TRUE(QFile::link(alvo, QDir(pastaTemp).filePath(QStringLiteral("ARQTEMP2.tmp"))));

    const QString nome = NomeArquivoTemporario(pastaTemp, QStringLiteral("tmp"));
    EXPECT_EQ(QFileInfo(nome).fileName(), QStringLiteral("ARQTEMP3.tmp"));
    EXPECT_FALSE(QFileInfo::exists(alvo)) << "a planted link was followed";
    EXPECT_EQ(arquivo(ocupado.fileName()), QByteArray("do usuário"));
    EXPECT_EQ(QFile::permissions(nome) & 0x0077, QFileDevice::Permissions());
    // Clears the planted file, the link and the new file, which would otherwise trip the leftover
    // check in TearDown.
    for (const QString& f : entradas(pastaTemp))
        QFile::remove(QDir(pastaTemp).filePath(f));
}

TEST(ModelosOffice, WordFieldsMergeSimpleAndSplit)
{
    // Covers both ways Word stores a field. Keys go through mergeKey, as they do in the other
    // direct merges, so that they match names read from the template.
    const QByteArray docx = office::mergeFields(
        docxPadrao(), {{office::mergeKey(QStringLiteral("DipLegal_IdentificacaoDocumento")),
                        QStringLiteral("12/2005")},
                       {office::mergeKey(QStringLiteral("DipLegal_DataEmissaoExt")),
                        QStringLiteral("31 de dezembro de 2004")}});
    EXPECT_EQ(office::plainText(docx), QStringLiteral("Ata 12/2005 de 31 de dezembro de 2004"));
    const auto package = office::Package::read(docx);
    ASSERT_TRUE(package);
    EXPECT_TRUE(package->entry(QStringLiteral("word/document.xml"))->contains("<w:b/>"))
        << "the field's look is kept";
}

// A value's line ends, vertical tabs and form feeds each become a line break of
// the document; characters XML cannot hold are left out, and the part stays
// readable.
TEST(ModelosOffice, ValueLinesBecomeLineBreaksInBothFormats)
{
    // CR LF counts as one break, and a lone CR or LF as one each, so "a\nb\r\nc\rd" becomes four
    // lines. A tab is a control character too, but XML allows it and it is kept.
    const struct
    {
        const char* nome;
        QString valor;
        QString linhas;
    } casos[] = {
        {"form feed", QStringLiteral("linha\fquebrada"), QStringLiteral("linha\nquebrada")},
        {"vertical tab", QStringLiteral("a\vb"), QStringLiteral("a\nb")},
        {"line feed and CR LF", QStringLiteral("a\nb\r\nc\rd"), QStringLiteral("a\nb\nc\nd")},
        {"other controls left out", QStringLiteral("x\x01y\x1Fz\tw"), QStringLiteral("xyz\tw")},
    };
    const QString campo = office::mergeKey(QStringLiteral("DipLegal_IdentificacaoDocumento"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Just one field gets a value, so the comparison stops at " de", before the text of the
        // others.
        const QString odt = office::plainText(office::mergeFields(odtPadrao(), {{campo, c.valor}}));
        EXPECT_TRUE(odt.startsWith(QStringLiteral("Ata ") + c.linhas + QStringLiteral(" de")))
            << qPrintable(odt);
        const QString docx =
            office::plainText(office::mergeFields(docxPadrao(), {{campo, c.valor}}));
        EXPECT_TRUE(docx.startsWith(QStringLiteral("Ata ") + c.linhas + QStringLiteral(" de")))
            << qPrintable(docx);
    }
}

// The paragraphs of a document as another program reads them
// (tests/support/officetext.py: python-docx, and odfpy with the white-space
// rule of OpenDocument).
std::vector<std::string> paragrafosDeOutroLeitor(const QString& caminho)
{
    QProcess leitor;
    testsupport::startHelper(leitor, {testsupport::testPath("TRELMO_OFFICETEXT_SCRIPT"), caminho});
    // A timeout of a minute, a crash and a non-zero exit are treated alike. The kill ends a reader
    // that is still running, and the empty result cannot match the paragraphs a caller expects.
    if (!leitor.waitForFinished(60000) || leitor.exitStatus() != QProcess::NormalExit ||
        leitor.exitCode() != 0) {
        leitor.kill();
        ADD_FAILURE() << "the other reader failed on " << qPrintable(caminho);
        return {};
    }
    std::vector<std::string> paragrafos;
    // The reader prints one JSON array of strings, one per paragraph. Output that is not valid
    // JSON parses to an empty array and so gives no paragraphs.
    for (const QJsonValue& p : QJsonDocument::fromJson(leitor.readAllStandardOutput()).array())
        paragrafos.push_back(p.toString().toStdString());
    return paragrafos;
}

// A merged value keeps its blanks and tabs in both formats as another reader
// shows them: runs of blanks, a tab, blanks that start a paragraph or a line,
// and a blank that ends the value beside the template's own.
TEST_F(ModelosTest, MergedBlanksAndTabsReachAnotherReader)
{
    const QString campo = QStringLiteral("DipLegal_IdentificacaoDocumento");
    // The field stands once at the start of a paragraph and once between other text, because
    // leading blanks and blanks beside the template's own are the ones white-space rules tend to
    // drop.
    insereMascara(
        1, office::wrapStoredObject(office::buildOpenDocumentText(
               {QStringLiteral("«%1» fim").arg(campo), QStringLiteral("Ata «%1».").arg(campo)})));
    const QByteArray campoWord = "<w:fldSimple w:instr=\" MERGEFIELD " + campo.toLatin1() +
                                 " \"><w:r><w:t>campo</w:t></w:r></w:fldSimple>";
    // The same two paragraphs as Word fields, so both formats share one set of expected results.
    insereMascara(
        2, office::wrapStoredObject(docx("<w:p>" + campoWord +
                                         "<w:r><w:t xml:space=\"preserve\"> fim</w:t></w:r></w:p>"
                                         "<w:p><w:r><w:t xml:space=\"preserve\">Ata </w:t></w:r>" +
                                         campoWord + "<w:r><w:t>.</w:t></w:r></w:p>")));
    const struct
    {
        const char* nome;
        QString valor;
    } casos[] = {
        {"runs of blanks and a tab", QStringLiteral("a  b   c\td")},
        {"blanks that start the value, one that ends it", QStringLiteral("   recuado ")},
        {"a tab first and blanks last", QStringLiteral("\t tab  ")},
        {"blanks that start a line", QStringLiteral("linha\n  dois")},
        {"one blank between words", QStringLiteral("um só")},
        // Longer than one count of blanks may be.
        {"a run of 1,200 blanks", QStringLiteral("a") + QString(1200, u' ') + QStringLiteral("b")},
    };
    for (const int mascara : {1, 2}) {
        for (const auto& [nome, valor] : casos) {
            SCOPED_TRACE(std::string(mascara == 1 ? "odt: " : "docx: ") + nome);
            const QString caminho =
                GeraDocumentoDoDiploma(db, mascara, {valor, QDate(2024, 5, 2), {}});
            ASSERT_FALSE(caminho.isEmpty());
            const std::string texto = valor.toStdString();
            // A line break inside the value must stay within its paragraph, so there are two
            // paragraphs even for the value with two lines.
            EXPECT_EQ(paragrafosDeOutroLeitor(caminho),
                      (std::vector<std::string>{texto + " fim", "Ata " + texto + "."}));
            // The program's own reader has to agree with the outside one; it puts a line feed
            // between paragraphs.
            EXPECT_EQ(office::plainText(arquivo(caminho)).toStdString(),
                      texto + " fim\nAta " + texto + ".");
        }
    }
}

// A text whose elements take the default namespace has no prefix for the
// count of blanks: each blank is then an element of its own.
TEST(ModelosOffice, BlanksOfAValueInATextWithoutPrefixes)
{
    auto pacote = office::Package::read(odtPadrao());
    ASSERT_TRUE(pacote);
    // Points into the package, so the replacements change the part in place and the merge below
    // receives the edited package directly.
    QByteArray* conteudo = pacote->entry(QStringLiteral("content.xml"));
    // Makes the text namespace the default one and strips its prefix from tags and attributes. In
    // XML an attribute without a prefix belongs to no namespace, so a default namespace alone
    // cannot name the attribute that holds a count of blanks.
    conteudo->replace("xmlns:text=", "xmlns=")
        .replace("<text:", "<")
        .replace("</text:", "</")
        .replace(" text:", " ");
    const QByteArray documento = office::mergeFields(
        *pacote, {{office::mergeKey(QStringLiteral("DipLegal_IdentificacaoDocumento")),
                   QStringLiteral("  a   b")}});
    QTemporaryDir pasta;
    QFile arquivo(pasta.filePath(QStringLiteral("sem-prefixo.odt")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly) && arquivo.write(documento) == documento.size());
    arquivo.close();
    // Three blanks follow "Ata": one from the template and two from the value. Nothing stands
    // between "de" and the full stop because the date was given no value and merges as empty text.
    EXPECT_EQ(paragrafosDeOutroLeitor(arquivo.fileName()).at(0), "Ata   a   b de .");
}

// --- the document frame ----------------------------------------------------

TEST_F(ModelosTest, FrameShowsTheTemplateOrNoContent)
{
    insereMascara(1, office::wrapStoredObject(odtPadrao()));
    insereMascara(2, QVariant(QMetaType::fromType<QByteArray>()));
    TFDadosDocumento frame;
    frame.setDatabase(db);
    // A child widget of a hidden parent reports itself as not visible, so the checks on
    // isVisible() need the frame shown.
    frame.show();
    auto* vazio = frame.findChild<QLabel*>(QStringLiteral("LDocVazio"));
    auto* documento = frame.findChild<QWidget*>(QStringLiteral("DocumentoOle"));
    ASSERT_TRUE(vazio && documento);
    // Template 2 exists without content, so it keeps its caption while showing the empty label.
    // Codes -1 and 999 match no row and must clear the caption too, which is tested on the same
    // frame right after one was set.
    struct Caso
    {
        int cod;
        bool vazio;
        QString caption;
    } casos[] = {{1, false, QStringLiteral("Trelmo (Ata \"oficial\")")},
                 {2, true, QStringLiteral("Trelmo (Ata \"oficial\")")},
                 {-1, true, {}},
                 {999, true, {}}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cod);
        frame.Carrega(c.cod);
        EXPECT_EQ(vazio->isVisible(), c.vazio);
        EXPECT_EQ(vazio->text(), QStringLiteral("Sem Conteúdo"));
        EXPECT_EQ(documento->isVisible(), !c.vazio);
        EXPECT_EQ(frame.AVerConteudo->isEnabled(), !c.vazio);
        EXPECT_EQ(frame.Caption(), c.caption);
    }
}

TEST_F(ModelosTest, ViewContentOpensAProtectedCopyOrWarns)
{
    const QString aviso =
        QStringLiteral("Quaisquer alterações no conteúdo do Documento serão DESCARTADAS.");
    // A sound package of a kind that cannot be protected. It should open all the same, but with
    // the warning.
    office::Package planilha;
    planilha.add(QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet");
    planilha.add(QStringLiteral("content.xml"), "<x/>");
    struct Caso
    {
        const char* nome;
        QByteArray pacote;
        QString senha;
        bool avisa;
        // Empty where the copy is opened unprotected. The mark differs by format: an attribute on
        // the text for OpenDocument, an element for Word.
        QByteArray marca; // what protection leaves in the copy
    } casos[] = {
        {"text document, password set", odtPadrao(), QStringLiteral("segredo"), false,
         "text:protected=\"true\""},
        {"Word document, password set", docxPadrao(), QStringLiteral("segredo"), false,
         "w:documentProtection w:edit=\"comments\""},
        {"no password: nothing protected", odtPadrao(), {}, true, {}},
        {"a spreadsheet cannot be protected",
         planilha.write(),
         QStringLiteral("segredo"),
         true,
         {}},
    };
    int cod = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        insereMascara(++cod, office::wrapStoredObject(c.pacote));
        // Set anew for each case, since the password is part of the global settings and would
        // carry over from the previous one.
        ConfiguraDocumentosModelo({pastaDocs, c.senha});
        TFDadosDocumento frame;
        frame.setDatabase(db);
        frame.Carrega(cod);
        // The recorder gathers messages over the whole test, so the check is on how many this case
        // added.
        const qsizetype antes = mensagens().shown().size();
        frame.AVerConteudo->trigger();
        const auto& shown = mensagens().shown();
        ASSERT_EQ(shown.size() - antes, c.avisa ? 1 : 0);
        if (c.avisa) {
            EXPECT_EQ(shown.last().text, aviso);
            EXPECT_EQ(shown.last().title, QStringLiteral("Atenção"));
            EXPECT_EQ(shown.last().kind, ui::MessageKind::Warning);
        }
        ASSERT_FALSE(opener().opened().isEmpty());
        const QByteArray copia = arquivo(opener().opened().last().toLocalFile());
        const auto p = office::Package::read(copia);
        ASSERT_TRUE(p);
        // Joins the inflated parts, as the mark lies in a different part in each format and could
        // not be found in the compressed file. It also lets the password be searched for in the
        // whole copy at once.
        QByteArray tudo;
        for (const auto& e : p->entries())
            tudo += e.data;
        if (!c.marca.isEmpty()) {
            EXPECT_TRUE(tudo.contains(c.marca));
        }
        EXPECT_FALSE(tudo.contains("segredo")) << "the password is stored only as a hash";
    }
}

} // namespace
