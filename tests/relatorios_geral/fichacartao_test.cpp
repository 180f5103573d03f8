// The identification-card sheets: the name boxes, the photo box, the barcode
// of the person code and whom each of the three sheets lists.
#include "relatorios/geral/fichacartao.h"
#include "tests/relatorios_geral/textos.h"
#include "tests/support/construtores.h"
#include "tests/support/golden.h"
#include "tests/support/imagebytes.h"
#include "tests/support/testdatabase.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

using relgeraltest::u8;

// The digits an Interleaved 2 of 5 picture encodes, and whether every wide
// element is three narrow ones; empty when the picture does not read.
struct Leitura
{
    // Two digits for each group of ten elements; a pattern that matches no digit gives '?'.
    QString digitos;
    // False by default, so a picture that does not read fails this check as well.
    bool razaoTres = false;
};

// Paints the picture into an image, cuts the middle row into runs of black and white, and decodes
// the run widths. runs begins with a bar and then alternates, so even positions are bars and odd
// ones spaces.
Leitura le(const QPicture& figura)
{
    const QRect caixa = figura.boundingRect();
    QImage img(caixa.size(), QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter p(&img);
        // The bounding box need not start at the origin; without the shift part of the bars could
        // fall outside the image.
        p.translate(-caixa.topLeft());
        p.drawPicture(0, 0, figura);
    }
    const int y = img.height() / 2;
    QList<int> runs;
    bool preto = false;
    int x = 0;
    // Skips the white margin, so that the first run is the first bar of the start pattern.
    while (x < img.width() && qGray(img.pixel(x, y)) > 128)
        ++x;
    int inicio = x;
    preto = true;
    // Runs one step past the last pixel, so that a bar touching the right edge is closed too. The
    // width is tested before the pixel is read.
    for (; x <= img.width(); ++x) {
        const bool p = x < img.width() && qGray(img.pixel(x, y)) <= 128;
        if (x == img.width() || p != preto) {
            // A white run that reaches the edge is margin, not an element, and is left out.
            if (preto || x < img.width())
                runs << x - inicio;
            inicio = x;
            preto = p;
        }
    }
    // Start (four narrow), pairs of ten elements, stop (wide, narrow, narrow).
    if (runs.size() < 7 || (runs.size() - 7) % 10 != 0)
        return {};
    // The start pattern opens with a narrow bar, so its width is the unit. Six digits give 4 + 3 *
    // 10 + 3 = 37 runs, which the length check above lets through.
    const int estreito = runs[0];
    Leitura l{QString(), true};
    // Besides telling wide from narrow, it clears razaoTres for any width that is neither one nor
    // three units. With a unit of 2, a run of 5 still counts as wide but spoils the ratio.
    const auto largo = [&](int r) {
        if (r != estreito && r != 3 * estreito)
            l.razaoTres = false;
        return r > 2 * estreito;
    };
    // The index is the digit and '1' marks a wide element; each pattern has two wide ones out of
    // five.
    const char* const padroes[] = {"00110", "10001", "01001", "11000", "00101",
                                   "10100", "01100", "00011", "10010", "01010"};
    const auto digito = [&](const QString& p) {
        for (int d = 0; d < 10; ++d)
            if (p == QLatin1String(padroes[d]))
                return QChar(u'0' + d);
        return QChar(u'?');
    };
    // Starts behind the four start elements and leaves the last three for the stop pattern.
    for (int i = 4; i + 10 <= runs.size() - 3; i += 10) {
        QString barras, espacos;
        for (int k = 0; k < 5; ++k) {
            // The two digits are interleaved: the five bars of the group carry the first and the
            // five spaces between them the second.
            barras += largo(runs[i + 2 * k]) ? u'1' : u'0';
            espacos += largo(runs[i + 2 * k + 1]) ? u'1' : u'0';
        }
        l.digitos += digito(barras);
        l.digitos += digito(espacos);
    }
    // Called only for its check of the ratio; the answer is not used.
    largo(runs[runs.size() - 3]);
    return l;
}

class FichaCartaoTest : public testsupport::DatabaseTest
{
protected:
    // Laying a report out reads the clock.
    testsupport::GoldenClock relogio;

    void SetUp() override
    {
        DatabaseTest::SetUp();
        testsupport::insere(
            db, testsupport::Unidade{.codigo = 10, .nome = u8("Central de Atendimento")});
        testsupport::insere(db, testsupport::Unidade{.codigo = 20, .nome = u8("Escola de Música")});
        // Unit 20 refers to unit 10, so the link is set once both rows exist.
        db::exec(db, QStringLiteral(
                         "UPDATE ADMINI.ORGAO SET CodOrgaoReferencia = 10 WHERE CodOrgao = 20"));
        testsupport::insere(db, testsupport::Curso{.codigo = 300,
                                                   .nome = u8("Especialização em Regência"),
                                                   .orgao = 20});
        // The edition is there before the students that aluno() puts in it.
        db::exec(db, QStringLiteral(
                         "INSERT INTO CURSOPGEDICAO (CodCurso, EdicaoCurso) VALUES (300, 2)"));
    }

    // A student of course 300's edition 2, class A unless told.
    void aluno(qlonglong codigo, const QString& nome, const QVariant& foto = {},
               const char* turma = "A")
    {
        // An omitted photo is an invalid QVariant and is bound as a null byte array, so NULL is
        // stored. QByteArray("") is valid and goes in as an empty value; the two cases are kept
        // apart for the photo tests.
        db::exec(db,
                 QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, NomeMae, "
                                "NrRegistroGeral, CPF, Foto) VALUES (:C, :N, :M, '1234567', "
                                "4567890, :F)"),
                 {{QStringLiteral("C"), codigo},
                  {QStringLiteral("N"), nome},
                  {QStringLiteral("M"), u8("Lúcia Prado")},
                  {QStringLiteral("F"),
                   foto.isValid() ? foto : QVariant(QMetaType::fromType<QByteArray>())}});
        // The number is built from the last three digits of the code: 4567 gives 20240567. Codes
        // that end alike share it.
        db::exec(db,
                 QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, "
                                "MatriculaAluno, EdicaoCurso, TurmaEdicaoCurso) VALUES (:C, 1, "
                                "300, :M, 2, :T)"),
                 {{QStringLiteral("C"), codigo},
                  {QStringLiteral("M"), 20240000 + codigo % 1000},
                  {QStringLiteral("T"), QLatin1String(turma)}});
    }

    static QByteArray jpeg()
    {
        QImage foto(30, 40, QImage::Format_RGB32);
        foto.fill(QColor(120, 90, 60));
        return testsupport::imageBytes(foto, "JPEG");
    }

    // The single sheet of one student.
    report::Document ficha(qlonglong codigo)
    {
        // A new report for each call, with both parameters set before the query opens.
        relgeral::TQRFichaCartao rel(db);
        rel.Query.setParam(QStringLiteral("CodPessoa"), codigo);
        rel.Query.setParam(QStringLiteral("CodCurso"), 300);
        rel.Query.open();
        // Names the student when the query finds nobody, but goes on to lay the report out.
        EXPECT_FALSE(rel.Query.isEmpty()) << codigo;
        return report::layOut(rel);
    }

    // True only if the document has exactly one page and the control is on it; no page or several
    // also give false.
    static bool mostra(const report::Document& d, const char* controle)
    {
        return d.pageCount() == 1 && d.pages[0].find(QLatin1String(controle)) != nullptr;
    }
};

TEST_F(FichaCartaoTest, OneStudentsSheet)
{
    // The name has 40 characters, so the reference sheet shows the boxes and the note together
    // with a photo.
    aluno(4567, u8("Heitor Villas Boas de Andrade Figueiredo"), jpeg());
    relgeral::TQRFichaCartao rel(db);
    rel.Query.setParam(QStringLiteral("CodPessoa"), 4567);
    rel.Query.setParam(QStringLiteral("CodCurso"), 300);
    rel.Query.open();
    testsupport::ExpectGolden(rel, QStringLiteral("ficha_cartao"));
}

// One page per student of the class, on Letter paper; another class stays out.
TEST_F(FichaCartaoTest, AClassSheetsOnLetter)
{
    aluno(501, u8("Ana Ribeiro"));
    aluno(502, u8("Bernardo Cavalcanti de Albuquerque Neto"), jpeg());
    // Same course and edition as the other two; only the class differs.
    aluno(503, u8("Carla Souza"), {}, "B");
    relgeral::TQRFichaCartaoTurma rel(db);
    rel.Query.setParam(QStringLiteral("TurmaEdicaoCurso"), QStringLiteral("A"));
    rel.Query.setParam(QStringLiteral("EdicaoCurso"), 2);
    rel.Query.setParam(QStringLiteral("CodCurso"), 300);
    rel.Query.open();
    testsupport::ExpectGolden(rel, QStringLiteral("ficha_cartao_turma"));
}

// The edition sheet lists only those without a photo: none stored and an
// empty one alike.
TEST_F(FichaCartaoTest, TheEditionSheetListsOnlyStudentsWithoutAPhoto)
{
    // Three cases of the filter: a stored photo keeps Davi out, while Elisa's empty value and
    // Fábio's NULL both count as no photo. Fábio's name is over 35 characters and Elisa's is not.
    aluno(601, u8("Davi Moreira"), jpeg());
    aluno(602, u8("Elisa Fonseca"), QByteArray(""));
    aluno(603, u8("Fábio Teixeira Gonçalves de Magalhães Costa"));
    relgeral::TQRFichaCartaoCursoEdicao rel(db);
    rel.Query.setParam(QStringLiteral("EdicaoCurso"), 2);
    rel.Query.setParam(QStringLiteral("CodCurso"), 300);
    rel.Query.open();
    testsupport::ExpectGolden(rel, QStringLiteral("ficha_cartao_edicao"));
    // The boxes are there on every sheet; a white rectangle covers them for
    // the short name only.
    const report::Document d = report::layOut(rel);
    // Must hold before the pages are indexed below: page 0 is Elisa's and page 1 Fábio's.
    ASSERT_EQ(d.pageCount(), 2);
    for (int p = 0; p < 2; ++p)
        EXPECT_TRUE(d.pages[p].find(QStringLiteral("QRShapeLetra35"))) << p;
    const report::Item* apagador = d.pages[0].find(QStringLiteral("QRShapeApagador"));
    ASSERT_TRUE(apagador);
    // Only the white fill hides the boxes under it, so the colour matters as much as the rectangle
    // being there.
    EXPECT_EQ(apagador->fill, QColor(Qt::white));
    EXPECT_FALSE(d.pages[1].find(QStringLiteral("QRShapeApagador")));

    // The query is closed before its parameter changes and then opened again; nobody is in edition
    // 3.
    rel.Query.close();
    rel.Query.setParam(QStringLiteral("EdicaoCurso"), 3);
    rel.Query.open();
    EXPECT_TRUE(rel.Query.isEmpty());
}

// More than 35 characters: the boxes for an abbreviation and the note.
TEST_F(FichaCartaoTest, TheNameBoxesAndTheNoteOnlyAbove35Characters)
{
    const struct
    {
        qlonglong codigo;
        int tamanho;
        bool caixas;
    } casos[] = {{701, 20, false}, {702, 35, false}, {703, 36, true}, {704, 40, true}};
    for (const auto& c : casos) {
        // Cut to the exact length: for 20, "Maria " and twenty x's make 26 characters, of which
        // the first 20 stay.
        const QString nome = (u8("Maria ") + QString(c.tamanho, u'x')).left(c.tamanho);
        aluno(c.codigo, nome);
        const report::Document d = ficha(c.codigo);
        // 35 and 36 are the two sides of the limit. The four controls must appear and vanish
        // together.
        EXPECT_EQ(mostra(d, "QRLabelSugestao"), c.caixas) << c.tamanho;
        EXPECT_EQ(mostra(d, "QRShapeLetra35"), c.caixas) << c.tamanho;
        EXPECT_EQ(mostra(d, "QRLabelNumero1"), c.caixas) << c.tamanho;
        EXPECT_EQ(mostra(d, "QRLabelNota"), c.caixas) << c.tamanho;
    }
}

// "Foto" stands in the box when no picture loads; a photo replaces it.
TEST_F(FichaCartaoTest, AMissingPhotoPrintsTheWordFoto)
{
    const struct
    {
        qlonglong codigo;
        QVariant foto;
        // Only bytes that decode to a picture count: the empty value and the plain text are stored
        // but still print the word.
        bool imagem;
    } casos[] = {{801, jpeg(), true},
                 {802, QVariant(), false},
                 {803, QByteArray(""), false},
                 {804, QByteArray("não é uma imagem"), false}};
    for (const auto& c : casos) {
        aluno(c.codigo, u8("Aluno ") + QString::number(c.codigo), c.foto);
        const report::Document d = ficha(c.codigo);
        EXPECT_EQ(mostra(d, "Foto"), c.imagem) << c.codigo;
        // The opposite of the line above: exactly one of the two stands in the box.
        EXPECT_EQ(mostra(d, "QRLabelFoto"), !c.imagem) << c.codigo;
    }
}

// The code under the bars has at least six digits and the bars encode them;
// an odd count is encoded with a leading zero.
TEST_F(FichaCartaoTest, TheBarcodeEncodesTheCodePrintedUnderIt)
{
    const struct
    {
        qlonglong codigo;
        const char* impresso;
        // Differs from impresso only for an odd count. Each group of bars and spaces holds two
        // digits, so the seven of 1234567 become eight, while 123 is already filled up to six for
        // printing.
        const char* codificado;
    } casos[] = {
        {123, "000123", "000123"}, {4567, "004567", "004567"}, {1234567, "1234567", "01234567"}};
    for (const auto& c : casos) {
        aluno(c.codigo, u8("Aluno ") + QString::number(c.codigo));
        const report::Document d = ficha(c.codigo);
        ASSERT_EQ(d.pageCount(), 1);
        const report::Item* texto = d.pages[0].find(QStringLiteral("QRDBText2"));
        ASSERT_TRUE(texto);
        EXPECT_EQ(texto->text, QLatin1String(c.impresso));
        const report::Item* barras = d.pages[0].find(QStringLiteral("PrintBarcode"));
        // Both are needed before the picture is dereferenced.
        ASSERT_TRUE(barras && barras->picture);
        const Leitura l = le(*barras->picture);
        EXPECT_EQ(l.digitos, QLatin1String(c.codificado)) << c.codigo;
        EXPECT_TRUE(l.razaoTres) << c.codigo;
    }
}

} // namespace
