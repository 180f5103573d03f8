// The turnstile export: whom each choice takes, the proposed file name and
// the window as a person drives it.
#include "relatorios/geral/formextracaocatraca.h"
#include "tests/support/construtores.h"
#include "tests/support/janelarelatorio.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

using relgeral::OpcoesCatraca;
using relgeral::TFormExtracaoCatraca;

// Checks the turnstile export at two levels. The query and the proposed file name are called
// directly with options, and nomes flattens the rows for comparison; the window is opened by its
// action, filled in, and made to write a real file, which extrai reads back as bytes. File and
// field dialogs are answered by scripts queued before the click that opens them. SetUp places
// students around 05/03/2024 in two units, so that scope and activity each change who is taken.
class ExtracaoCatracaTest : public janelatest::JanelaRelatorioTest
{
protected:
    void SetUp() override
    {
        JanelaRelatorioTest::SetUp();
        relgeral::RegistraExtracaoCatraca(*principal);
        using namespace testsupport;
        // The short name PPGX goes into the proposed file name; the second unit is created without
        // one.
        insere(principalDb, Unidade{.codigo = 10,
                                    .nome = QStringLiteral("PPG Química"),
                                    .sigla = QStringLiteral("PPGX")});
        insere(principalDb, Unidade{.codigo = 20, .nome = QStringLiteral("PPG Biologia")});
        sql("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG) VALUES "
            "(1, 'Doutorado')");
        insere(principalDb,
               Curso{.codigo = 7, .nome = QStringLiteral("Química"), .nivel = 1, .orgao = 10});
        // The slash in the name is deliberate: it has to disappear when the course becomes part of
        // a file name.
        insere(principalDb,
               Curso{.codigo = 8, .nome = QStringLiteral("Bio/Física"), .nivel = 1, .orgao = 20});
        // Today is 05/03/2024: Bruno leaves tomorrow, Caio left last year;
        // Dora's special enrolment ended last year, Eva's is open.
        sql("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa) VALUES (7300, 'Ana'), "
            "(7301, 'Bruno'), (7302, 'Caio'), (7303, 'Dora'), (7304, 'Eva')");
        sql("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, DataIngresso, "
            "MatriculaAluno) VALUES (7300, 1, 7, '2022-03-01', 11), (7301, 1, 7, '2021-03-01', "
            "12), (7302, 1, 8, '2020-03-01', 13)");
        sql("INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, NomeRegistroAluno, "
            "SitAluDecorrenteRegistro) VALUES (1, 'Abandono', 'DESLIGADO')");
        // Bruno's leaving on 06/03/2024 is one day after the day of the tests, so he still counts
        // as active; Caio's, in 2023, has taken effect.
        sql("INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqRegistroAlunoPG, "
            "CodRegistroAluno, DataInicio) VALUES (7301, 1, 1, 1, '2024-03-06'), "
            "(7302, 1, 1, 1, '2023-06-01')");
        // Special enrolments hang on a unit and name no course: Dora's is in unit 10, Eva's in
        // unit 20. Choosing a course therefore leaves both out.
        sql("INSERT INTO ALUNODISCIPLINAPG (CodPessoa, NrSeqAlunoDisciplinaPG, DataInicio, "
            "DataFim, CodOrgao, MatriculaAluno) VALUES (7303, 1, '2023-03-01', '2023-07-01', 10, "
            "21), (7304, 1, '2024-03-01', NULL, 20, 22)");
    }

    void sql(const char* texto) { db::exec(principalDb, QString::fromUtf8(texto)); }

    // Sql is called on the class, so the choice of students is tested without opening a window.
    // Special students have no course, and the query puts "Aluno Especial" in that column.
    QStringList nomes(const OpcoesCatraca& o)
    {
        QStringList r;
        const db::RowSet rs = db::select(principalDb, TFormExtracaoCatraca::Sql(o));
        for (int i = 0; i < rs.size(); ++i)
            r << rs.text(i, QStringLiteral("NomePessoa")) + QLatin1Char('|') +
                     rs.text(i, QStringLiteral("NomeCurso"));
        return r;
    }

    // "Extrair" and OK in the field choice, the file saved as arquivo; what it holds.
    QByteArray extrai(QWidget* j, const QString& arquivo)
    {
        // Both answers are queued before the click, because the dialogs open during the export and
        // nothing written after it could answer them in time.
        arquivos->answer(arquivo);
        dialogos->addScript(
            [](QDialog& d) { d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click(); });
        filho<QAbstractButton>(j, "BitBtn1")->click();
        voltaDoDialogo();
        QFile f(arquivo);
        // A file that cannot be opened gives an empty array, so the callers' checks on its content
        // fail.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The directory belongs to the fixture, which is built anew for each test, so both window
    // tests can use the name catraca.txt; it is removed together with the fixture.
    QTemporaryDir pasta;
    // Puts the scripted provider in place of the real file dialog for as long as the fixture
    // lives.
    util::ScopedSeam<ui::FileDialogProvider, ui::ScriptedFileDialogProvider> arquivos;
};

TEST_F(ExtracaoCatracaTest, EachChoiceTakesItsStudents)
{
    const QDateTime agora(QDate(2024, 3, 5), QTime(10, 0));
    // orgao 1 stands for the whole university and not for a unit of its own; other values restrict
    // to that unit. Leaving ativos out keeps those who have left, such as Caio.
    const struct
    {
        const char* caso;
        OpcoesCatraca o;
        QStringList esperado;
    } casos[] = {
        {"the whole university",
         {.orgao = 1, .agora = agora},
         {"Ana|Química(Doutorado)", "Bruno|Química(Doutorado)", "Caio|Bio/Física(Doutorado)",
          "Dora|Aluno Especial", "Eva|Aluno Especial"}},
        {"one unit",
         {.orgao = 10, .agora = agora},
         {"Ana|Química(Doutorado)", "Bruno|Química(Doutorado)", "Dora|Aluno Especial"}},
        {"active: leaving tomorrow stays, an ended special enrolment goes",
         {.orgao = 10, .ativos = true, .agora = agora},
         {"Ana|Química(Doutorado)", "Bruno|Química(Doutorado)"}},
        {"active in the whole university",
         {.orgao = 1, .ativos = true, .agora = agora},
         {"Ana|Química(Doutorado)", "Bruno|Química(Doutorado)", "Eva|Aluno Especial"}},
        {"a course: its regular students only",
         {.orgao = 20, .curso = 8, .agora = agora},
         {"Caio|Bio/Física(Doutorado)"}},
    };
    for (const auto& c : casos) {
        QStringList esperado;
        for (const QString& e : c.esperado)
            esperado << e;
        EXPECT_EQ(nomes(c.o), esperado) << c.caso;
    }
    // The slash of "Bio/Física" is dropped, the accent stays, and the date is written as day,
    // month, year: 05/03/2004 gives 05032004.
    EXPECT_EQ(TFormExtracaoCatraca::NomeArquivo(QStringLiteral("PPGX"),
                                                QStringLiteral("Bio/Física"), QDate(2004, 3, 5)),
              QString::fromUtf8("catraca_PPGX_BioFísica_dadosacesso_05032004"));
    // Without a course its part vanishes together with its underscore, so no double underscore is
    // left.
    EXPECT_EQ(TFormExtracaoCatraca::NomeArquivo(QStringLiteral("PPGX"), {}, QDate(2004, 3, 5)),
              QStringLiteral("catraca_PPGX_dadosacesso_05032004"));
}

TEST_F(ExtracaoCatracaTest, TheWindowAsksForAUnitAndACourseAndWritesTheDialogsLayout)
{
    QWidget* j = abre("ActionExtracaoCatraca");
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->windowTitle(), QString::fromUtf8("Seleção de Dados para Catraca"));
    // It opens in the middle of the work area.
    const QWidget* sub = j->parentWidget();
    // The subwindow's geometry is relative to this viewport, so the two centres can be compared
    // directly. The tolerance of 2 leaves room for rounding when halving odd sizes.
    const QPoint meio = principal->mdiArea()->viewport()->rect().center();
    EXPECT_LE((sub->geometry().center() - meio).manhattanLength(), 2);
    EXPECT_FALSE(filho<QWidget>(j, "ComboEdit2")->isEnabled());
    // With no unit chosen yet, this click raises no message. The request for a unit comes only
    // from the course button below.
    filho<QAbstractButton>(j, "BitBtn1")->click();
    EXPECT_TRUE(mensagens().isEmpty());
    filho<QAbstractButton>(j, "RadioButton2")->click();
    EXPECT_TRUE(filho<QWidget>(j, "ComboEdit2")->isEnabled());
    filho<QAbstractButton>(j, "ComboEdit2Botao")->click();
    EXPECT_EQ(mensagens().last(), QString::fromUtf8("É necessário selecionar um órgão!"));
    escolhe(j, "ComboEdit1Botao", "CodOrgao", 10);
    filho<QAbstractButton>(j, "BitBtn1")->click();
    EXPECT_EQ(mensagens().last(), QString::fromUtf8("É necessário selecionar um curso antes!"));

    // Going back to RadioButton1 lifts the need for a course, so the same button that has just
    // asked for one now exports the unit.
    filho<QAbstractButton>(j, "RadioButton1")->click();
    const QByteArray escrito = extrai(j, pasta.filePath(QStringLiteral("catraca.txt")));
    ASSERT_FALSE(arquivos->requests().isEmpty());
    // The proposed name travels at the end of the request's directory. It has no course part
    // because the export covers the whole unit.
    EXPECT_TRUE(arquivos->requests().last().directory.endsWith(
        QStringLiteral("catraca_PPGX_dadosacesso_05032024")));
    // Splitting at the line feed leaves the carriage return on each line, which is why the
    // expected title ends in \r.
    const QList<QByteArray> linhas = escrito.split('\n');
    ASSERT_GE(linhas.size(), 4);
    // The file is compared in Latin-1 bytes. The literal is cut after \xed because the following c
    // is a hexadecimal digit and would otherwise be read as part of the escape.
    EXPECT_EQ(linhas[0], QByteArray("\"TipoVinculo\";\"Cart\xe3o Qorva\";\"In\xed"
                                    "cio\";\"Fim\";"
                                    "\"Matr\xed"
                                    "cula\";\"Nome\";\"Nome do Curso\";\"\xd3rg\xe3o\";\r"));
    // Index 3 is Dora, after the title, Ana and Bruno. She is exported although her enrolment has
    // ended, since the window was not asked for active students only.
    EXPECT_TRUE(linhas[3].startsWith("\"ALUNOPG\";\"7303\";\"01/03/2023\";\"01/07/2023\";\"21\";"
                                     "\"Dora\";\"Aluno Especial\";"));
}

// The turnstile reads a record per line in the dialog's quoted layout: a
// value's quotes are doubled and its separators stay inside its quotes, a
// line break becomes a blank, and nothing is added for spreadsheets.
TEST_F(ExtracaoCatracaTest, NoValueBreaksARecordAndTheLayoutStaysAsItIs)
{
    // The name is bound as a parameter, so its quotes, separator and line breaks reach the table
    // unchanged and only the export can alter them.
    db::exec(principalDb,
             QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa) VALUES (7305, :N)"),
             {{QStringLiteral("N"), QString::fromUtf8("=Z\xc3\xa9 \"Z\"; Souza\r\nFilho\nNeto")}});
    sql("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, DataIngresso, "
        "MatriculaAluno) VALUES (7305, 1, 7, '2022-03-01', 14)");
    QWidget* j = abre("ActionExtracaoCatraca");
    escolhe(j, "ComboEdit1Botao", "CodOrgao", 10);
    const QByteArray bytes = extrai(j, pasta.filePath(QStringLiteral("catraca.txt")));
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    // The title line, Ana, Bruno, Dora and this student: one line each.
    const QList<QByteArray> linhas = bytes.chopped(1).split('\n');
    // Dropping the last line feed first avoids an empty sixth element. A line break surviving in
    // the name would raise the count above five.
    ASSERT_EQ(linhas.size(), 5) << bytes.toStdString();
    // \r\n turns into one blank, not two, and the lone \n into another. The leading = stays bare,
    // each inner quote is doubled, the semicolon remains within the value, and the missing end
    // date is an empty pair of quotes.
    const QByteArray esperada("\"ALUNOPG\";\"7305\";\"01/03/2022\";\"\";\"14\";"
                              "\"=Z\xe9 \"\"Z\"\"; Souza Filho Neto\";\"Qu\xedmica(Doutorado)\";"
                              "\"PPG Qu\xedmica\";\r");
    EXPECT_TRUE(linhas.contains(esperada)) << bytes.toStdString();
}

} // namespace
