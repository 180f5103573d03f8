// "Extrair Arquivos" as a person drives it: kinds and situations, the
// offered and chosen fields, the scope picks and the dates.
#include "relatorios/geral/formextracaoarquivos.h"
#include "tests/support/construtores.h"
#include "tests/support/digita.h"
#include "tests/support/janelarelatorio.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using relgeral::TFormExtracaodeArquivos;

// Drives the extraction window through its own widgets, against a test database and scripted
// dialogs. A test opens the window, walks to a kind with the keyboard, moves labels from the
// offered list to the chosen one, and then reads the widgets, Criterios() or the bytes of the
// written file. The order counts: the kind comes before the fields, because a new kind empties the
// chosen list, and a dialog's answer is queued before the click that asks for it. Students are
// inserted only by the tests that need them, before the window opens.
class ExtracaoJanelaTest : public janelatest::JanelaRelatorioTest
{
protected:
    void SetUp() override
    {
        // The base goes first: the registration and the inserts below work on its principal and
        // principalDb.
        JanelaRelatorioTest::SetUp();
        relgeral::RegistraExtracaoArquivos(*principal);
        using namespace testsupport;
        insere(principalDb, Unidade{.codigo = 10, .nome = QStringLiteral("PPG Física")});
        db::exec(principalDb, QStringLiteral("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, "
                                             "NomeNivelCursoPG) VALUES (1, 'Doutorado')"));
        // The course points at unit 10 and level 1, so both rows are already in. Every student of
        // these tests enrols in this course 7.
        insere(principalDb,
               Curso{.codigo = 7, .nome = QStringLiteral("Física"), .nivel = 1, .orgao = 10});
        // The situation text decides what a registration does to a student: type 1 ends the
        // enrolment, type 5 is a leave.
        db::exec(principalDb,
                 QStringLiteral("INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, "
                                "NomeRegistroAluno, SitAluDecorrenteRegistro) VALUES "
                                "(1, 'Abandono', 'DESLIGADO'), (5, 'Trancamento', 'AFASTADO')"));
    }

    // Takes radio buttons and push buttons alike, and settles before returning so that the caller
    // reads the window after it has reacted.
    static void clica(QWidget* j, const char* nome)
    {
        filho<QAbstractButton>(j, nome)->click();
        settle();
    }

    // "José Araújo", CPF 5, in Física since 01/03/2006.
    void insereAluno()
    {
        // The CPF is stored as the bare number 5; the leading zeros seen in the extracted file are
        // added by the extraction.
        db::exec(principalDb,
                 QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, "
                                "CPF) VALUES (7300, :N, 5)"),
                 {{QStringLiteral("N"), QString::fromUtf8("José Araújo")}});
        db::exec(principalDb, QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, "
                                             "NrSeqAlunoCursoPG, CodCurso, DataIngresso) VALUES "
                                             "(7300, 1, 7, '2006-03-01')"));
    }

    // Queues the path, presses the button and returns what the file holds afterwards. A file that
    // cannot be opened gives an empty array, just as an empty file does. After a failed extraction
    // over an existing file the old bytes come back, which is what the failed-write test compares.
    QByteArray extrai(QWidget* j, const QString& arquivo)
    {
        arquivos->answer(arquivo);
        clica(j, "BitBtnExtrair");
        QFile f(arquivo);
        // Opened without the Text flag, so "\r\n" reaches the comparison untranslated.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Null when the action opened no window of this type, because qobject_cast checks the class.
    TFormExtracaodeArquivos* abreJanela()
    {
        return qobject_cast<TFormExtracaodeArquivos*>(abre("ActionExtrairArquivos"));
    }

    // The kind, by the keyboard as a person goes down the list.
    static void tipo(QWidget* j, const char* texto)
    {
        auto* combo = filho<QComboBox>(j, "ComboBoxExtrairDe");
        testsupport::foca(combo);
        // Home gives the walk a known start, so a kind above the current one in the list is
        // reached as well.
        QTest::keyClick(combo, Qt::Key_Home);
        // At most ten steps: a text that is not in the list ends the loop instead of hanging, and
        // the check below reports it.
        for (int i = 0; i < 10 && combo->currentText() != QString::fromUtf8(texto); ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        // A failed ASSERT leaves only this helper, not the test that called it. It also needs a
        // function returning void.
        ASSERT_EQ(combo->currentText(), QString::fromUtf8(texto));
        settle();
    }

    // The texts of all rows from top to bottom, so comparing the result checks the order as well
    // as the content.
    static QStringList itens(QWidget* j, const char* lista)
    {
        auto* l = filho<QListWidget>(j, lista);
        QStringList r;
        for (int i = 0; i < l->count(); ++i)
            r << l->item(i)->text();
        return r;
    }

    // Marks these rows of the offered list and presses "Adiciona Selecionado".
    static void adiciona(QWidget* j, std::initializer_list<int> linhas)
    {
        // The rows are zero-based positions in the offered list as it stands at the call. After a
        // change of kind or situation the same number may name another field.
        auto* l = filho<QListWidget>(j, "ListBoxDisponiveis");
        // Ctrl+click toggles a row, so a selection left from an earlier press would be added again
        // or switched off by the clicks below.
        l->clearSelection();
        for (int i : linhas) {
            // visualItemRect() answers in viewport coordinates, which is why the click goes to the
            // viewport and not to the list itself.
            const QRect r = l->visualItemRect(l->item(i));
            QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::ControlModifier, r.center());
        }
        clica(j, "SpeedButtonInsCampos");
    }

    // isVisible() is also false while a parent is hidden, so the answer means something only once
    // the window is shown.
    static bool visivel(QWidget* j, const char* nome)
    {
        return filho<QWidget>(j, nome)->isVisible();
    }

    // A fresh folder for each test, deleted with its content when the fixture goes. Whatever a
    // test locks in it must be unlocked before that.
    QTemporaryDir pasta;
    // Takes the place of the file dialog while the fixture lives; the paths given to answer() are
    // what the window receives.
    util::ScopedSeam<ui::FileDialogProvider, ui::ScriptedFileDialogProvider> arquivos;
};

TEST_F(ExtracaoJanelaTest, KindAndSituationSetTheLeaveGroupAndTheScopeItems)
{
    QWidget* j = abreJanela();
    ASSERT_NE(j, nullptr);
    j->window()->showMaximized();
    settle();
    EXPECT_EQ(j->windowTitle(), QStringLiteral("Extrair Arquivos"));
    // Until a kind is picked there is nothing to choose from.
    EXPECT_TRUE(itens(j, "ListBoxDisponiveis").isEmpty());
    tipo(j, "Alunos Especiais");
    clica(j, "RadioGroup1NaoAtivos");
    // The leave group answers to the situation, but its frame with the type of leave needs the
    // kind as well: special students do not get it, and "Alunos" does under the same situation.
    EXPECT_TRUE(visivel(j, "GroupBox3"));
    EXPECT_FALSE(visivel(j, "FrameSelecaoTipoDeAfastamento"));
    tipo(j, "Alunos");
    EXPECT_TRUE(visivel(j, "FrameSelecaoTipoDeAfastamento"));
    EXPECT_TRUE(itens(j, "ListBoxDisponiveis").contains(QStringLiteral("Tipo de Desligamento")));
    clica(j, "RadioGroup1Ativos");
    EXPECT_FALSE(visivel(j, "GroupBox3"));
    // The label is offered only with the ended students: present under "NaoAtivos" just above,
    // gone under "Ativos".
    EXPECT_FALSE(itens(j, "ListBoxDisponiveis").contains(QStringLiteral("Tipo de Desligamento")));
    tipo(j, "Docente Credenciado Ativo");
    EXPECT_FALSE(visivel(j, "RadioGroup1"));
    QStringList escopos;
    // The four scope radios are read in a fixed order and the hidden ones skipped, so the list
    // below checks visibility, order and wording together.
    for (const char* n :
         {"RGTipoExtGeral", "RGTipoExtPrograma", "RGTipoExtTerceiro", "RGTipoExtAlunoEspecifico"})
        if (visivel(j, n))
            escopos << filho<QRadioButton>(j, n)->text();
    // Three texts from four radios: one is hidden for this kind, and the last reads for a teacher
    // instead of a student.
    EXPECT_EQ(escopos, (QStringList{QStringLiteral("Geral"), QStringLiteral("Programa"),
                                    QString::fromUtf8("Docente Específico")}));
}

TEST_F(ExtracaoJanelaTest, ChosenFieldsHoldEachLabelOnceAndFollowTheKind)
{
    QWidget* j = abreJanela();
    tipo(j, "Alunos");
    // Row 2 is clicked before row 0, yet row 0 comes out first. The second press marks 0 and 1,
    // but 0 is already chosen, so only 1 is appended: the chosen rows end as 0, 2, 1.
    adiciona(j, {2, 0});
    adiciona(j, {0, 1});
    // Offered order within one press; no label twice.
    EXPECT_EQ(itens(j, "ListBoxSelecionados"),
              (QStringList{QString::fromUtf8("Cartão"), QStringLiteral("Nome do Aluno"),
                           QString::fromUtf8("Matrícula")}));
    clica(j, "RadioGroup1NaoAtivos");
    // A change of situation keeps the chosen labels, even where the offered list changes; only the
    // change of kind below empties them.
    EXPECT_EQ(itens(j, "ListBoxSelecionados").size(), 3);
    tipo(j, "Alunos Especiais");
    EXPECT_TRUE(itens(j, "ListBoxSelecionados").isEmpty());
}

TEST_F(ExtracaoJanelaTest, ACancelledCoursePickEndsTheCourseFilter)
{
    auto* j = abreJanela();
    tipo(j, "Alunos");
    escolhe(j, "RGTipoExtTerceiro", "CodCurso", 7);
    // The course is stored as 'Física' and shown in capitals.
    EXPECT_EQ(filho<QLineEdit>(j, "ComboEdit1")->text(), QString::fromUtf8("FÍSICA"));
    EXPECT_EQ(j->Criterios().escopo, relgeral::EscopoExtracao::Terceiro);
    EXPECT_EQ(j->Criterios().codCurso, 7);
    // A script that does nothing picks no row, which is how the person's cancel is played.
    dialogos->addScript([](QDialog&) {});
    clica(j, "ComboEdit1Botao");
    voltaDoDialogo();
    // The earlier pick of course 7 is not kept: the scope falls back to everything and the edit
    // says so.
    EXPECT_EQ(j->Criterios().escopo, relgeral::EscopoExtracao::Geral);
    EXPECT_EQ(filho<QLineEdit>(j, "ComboEdit1")->text(), QStringLiteral("TODOS"));
}

// The student picks follow the kind: regular and special students together
// for "Alunos e Especiais" (ended ones out under "Ativos"), the students of
// the activities listed as the dialog opens; a picked special enrolment
// carries its own sequence.
TEST_F(ExtracaoJanelaTest, StudentPicksFollowTheKind)
{
    insereAluno();
    // Each person stands for one case: 7301 is a special student with an open enrolment of
    // sequence 3, and 7302 a course student ended in 2012 by a registration of type 1. Only 7300,
    // inserted above, has an activity. People come before their enrolments, and the period before
    // the activity that names it.
    for (const char* sql :
         {"INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa) VALUES (7301, 'Ana Lima'), "
          "(7302, 'Paulo Reis')",
          "INSERT INTO ALUNODISCIPLINAPG (CodPessoa, NrSeqAlunoDisciplinaPG, DataInicio, "
          "DataFim, CodOrgao) VALUES (7301, 3, '2026-03-01', NULL, 10)",
          "INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, DataIngresso) "
          "VALUES (7302, 1, 7, '2010-03-01')",
          "INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqRegistroAlunoPG, "
          "CodRegistroAluno, DataInicio) VALUES (7302, 1, 1, 1, '2012-03-01')",
          "INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, AnoPeriodo, SiglaPeriodo, "
          "OrdemPeriodo) VALUES (2006012, 2006, 'S', 1)",
          "INSERT INTO HISTORICOATIVIDADEEXTRA (CodPessoa, CodAtividadeExtra, "
          "NomeAtividadeExtra, NrCreditos, PeriodoLetivoValidade) VALUES (7300, 1, 'Curso de "
          "verão', 2, 2006012)"})
        db::exec(principalDb, QString::fromUtf8(sql));
    auto* j = abreJanela();
    tipo(j, "Alunos e Especiais");
    QStringList ativos;
    escolhe(j, "RGTipoExtAlunoEspecifico", "CodPessoa", 7301, "a", &ativos);
    // All three names contain an "a", so the search alone would list them all. 7302 is missing
    // because his enrolment has ended, and Ana stands before José.
    EXPECT_EQ(ativos, (QStringList{QStringLiteral("7301"), QStringLiteral("7300")}));
    EXPECT_EQ(filho<QLineEdit>(j, "ComboEdit1")->text(), QStringLiteral("Ana Lima"));
    EXPECT_EQ(j->Criterios().codPessoa, 7301);
    // The sequence comes from the picked row; a fixed 1 would point at an enrolment Ana does not
    // have.
    EXPECT_EQ(j->Criterios().nrSeqAluno, 3);

    filho<QRadioButton>(j, "RadioGroup1Todos")->click();
    settle();
    QStringList todos;
    escolhe(j, "RGTipoExtAlunoEspecifico", "CodPessoa", 7302, "a", &todos);
    EXPECT_EQ(todos.size(), 3);
    // A title click orders the listed union by that column.
    QStringList porCartao;
    // The script runs while the dialog is open, so it is queued before the click. It fills
    // porCartao by reference, and the test reads that only after voltaDoDialogo().
    dialogos->addScript([&porCartao](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("EditAcha"))->setText(QStringLiteral("a"));
        d.findChild<QPushButton*>(QStringLiteral("btLocaliza"))->click();
        auto* grade = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
        QHeaderView* titulos = grade->horizontalHeader();
        // Two clicks on the first title, so the order is asked for twice; the check below takes
        // either direction.
        for (int vez = 0; vez < 2; ++vez)
            QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                              QPoint(titulos->sectionViewportPosition(0) + 5, 5));
        // Walks the data set behind the grid, so the order checked is that of the records and does
        // not depend on which rows are painted.
        db::DataSet& linhas = *grade->dataSource()->dataSet();
        for (linhas.first(); !linhas.eof(); linhas.next())
            porCartao << linhas.field(QStringLiteral("CodPessoa")).asString();
        // The script still has to pick a row, as this is what ends the dialog.
        escolheNaPesquisa(d, QStringLiteral("CodPessoa"), 7300);
    });
    clica(j, "ComboEdit1Botao");
    voltaDoDialogo();
    // Ordering the union must raise no message; if one appears, its text is printed with the
    // failure.
    EXPECT_TRUE(novasMensagens().isEmpty())
        << novasMensagens().join(QLatin1Char('|')).toStdString();
    QStringList crescente = porCartao;
    // Sorting as text equals sorting as numbers here because every code has four digits.
    crescente.sort();
    QStringList decrescente = crescente;
    std::reverse(decrescente.begin(), decrescente.end());
    // The size is checked too, since an empty or one-row list would count as ordered.
    EXPECT_TRUE(porCartao.size() == 3 && (porCartao == crescente || porCartao == decrescente))
        << porCartao.join(QLatin1Char('|')).toStdString();

    tipo(j, "Atividade de Ensino de Aluno");
    QStringList comAtividades;
    // With nullptr nothing is searched for, so the rows are those the dialog lists on opening.
    escolhe(j, "RGTipoExtAlunoEspecifico", "CodPessoa", 7300, nullptr, &comAtividades);
    EXPECT_EQ(comAtividades, QStringList{QStringLiteral("7300")});
}

TEST_F(ExtracaoJanelaTest, ComingBackResetsScopeAndChosenFields)
{
    auto* j = abreJanela();
    tipo(j, "Alunos");
    escolhe(j, "RGTipoExtTerceiro", "CodCurso", 7);
    clica(j, "SpeedButtonInsTodosCampos");
    // The count follows the fields offered for "Alunos", so a field added to or taken from that
    // kind changes it.
    EXPECT_EQ(itens(j, "ListBoxSelecionados").size(), 22);
    QMdiSubWindow* nossa = principal->mdiArea()->activeSubWindow();
    nossa->showMaximized();
    // The window resets when it is activated again, so another one has to take the activation
    // first.
    QMdiSubWindow* outra = principal->mdiArea()->addSubWindow(new QWidget);
    outra->show();
    principal->mdiArea()->setActiveSubWindow(outra);
    settle();
    principal->mdiArea()->setActiveSubWindow(nossa);
    settle();
    EXPECT_TRUE(itens(j, "ListBoxSelecionados").isEmpty());
    EXPECT_FALSE(nossa->isMaximized()); // back to its own size
    EXPECT_EQ(j->Criterios().escopo, relgeral::EscopoExtracao::Geral);
    EXPECT_EQ(filho<QLineEdit>(j, "ComboEdit1")->text(), QStringLiteral("TODOS"));
    // The kind stays.
    EXPECT_EQ(j->VarianteExtracao(), 3);
}

TEST_F(ExtracaoJanelaTest, AnAdmissionStartAfterTheEndMovesTheEnd)
{
    auto* j = abreJanela();
    auto* de = filho<QLineEdit>(j, "DtI1");
    auto* ate = filho<QLineEdit>(j, "DtI2");
    testsupport::foca(ate);
    // Home puts the cursor at the start of the field. Only digits are typed; the slashes seen in
    // the result come from the field.
    QTest::keyClick(ate, Qt::Key_Home);
    QTest::keyClicks(ate, QStringLiteral("01012020"));
    QTest::keyClick(ate, Qt::Key_Return);
    testsupport::foca(de);
    QTest::keyClick(de, Qt::Key_Home);
    // 1 June 2020, later than the end of 1 January entered above.
    QTest::keyClicks(de, QStringLiteral("01062020"));
    QTest::keyClick(de, Qt::Key_Return);
    EXPECT_EQ(ate->text(), QStringLiteral("01/06/2020"));
    // The text and the criteria must move together, as the extraction works from the criteria.
    EXPECT_EQ(j->Criterios().ingressoAte, QDate(2020, 6, 1));
}

TEST_F(ExtracaoJanelaTest, TheFileHoldsTheChosenLabelsAndValuesInTheirOrder)
{
    insereAluno();
    auto* j = abreJanela();
    // No file path is queued: the refusal has to come before the file dialog is asked for.
    clica(j, "BitBtnExtrair");
    EXPECT_EQ(mensagens().last(),
              QString::fromUtf8("Não há campos selecionados para a extração de arquivo!"));
    tipo(j, "Alunos");
    // One press for each row, so the labels are appended in exactly this order.
    for (int linha : {2, 5, 8})
        adiciona(j, {linha});
    const QString arquivo = pasta.filePath(QStringLiteral("alunos.txt"));
    // The expected bytes are Latin-1 (\xe9 is é, \xfa is ú), the lines end in "\r\n" and "; "
    // parts the columns. The CPF 5 is filled up to eleven digits.
    EXPECT_EQ(extrai(j, arquivo), QByteArray("Nome do Aluno; Data de Ingresso; CPF\r\n"
                                             "Jos\xe9 Ara\xfajo; 01/03/2006; 00000000005\r\n"));
    EXPECT_EQ(mensagens().last(), QStringLiteral("O arquivo foi criado com sucesso."));
    // One field: no separator. Yes to the question replaces the file.
    clica(j, "SpeedButtonRemTodosCampos");
    adiciona(j, {0});
    // The path exists from the extraction above, so the question will come and needs its answer
    // ready.
    messages->answer(QMessageBox::Yes);
    EXPECT_EQ(extrai(j, arquivo), QByteArray("Cart\xe3o\r\n7300\r\n"));
    EXPECT_TRUE(mensagens().contains(QString::fromUtf8(
        "O arquivo selecionado já existe!Tem certeza de que quer sobrescrevê-lo?")));
}

// The file has no quoting: a value holding the separator, a quote, a tab or
// a line break is written so that every line keeps its three columns, and a
// value a spreadsheet would run as a formula, even behind blanks, is marked
// as text.
TEST_F(ExtracaoJanelaTest, EveryLineKeepsItsColumnsAndNoValueReadsAsAFormula)
{
    const struct
    {
        int codigo;
        // linha is the expected line without its ending. In 7302 double quotes turn single, "\r\n"
        // becomes one blank and the leading "=" gets an apostrophe; in 7305 "e=mc2" stays bare
        // because its "=" is not at the front. In 7306 the tab turns into a blank and the
        // apostrophe goes ahead of both blanks.
        const char *nome, *email, *linha;
    } casos[] = {
        {7301, "Ana; Souza", "ana@x.br", "7301; Ana, Souza; ana@x.br"},
        {7302, "Bia \"Bela\"\r\nLima", "=HYPERLINK(\"http://x\")",
         "7302; Bia 'Bela' Lima; '=HYPERLINK('http://x')"},
        {7303, "Caio\tDias\nNeto\rFilho", "+55 21 5555",
         "7303; Caio Dias Neto Filho; '+55 21 5555"},
        {7304, "-Dora", "@SUM(A1)", "7304; '-Dora; '@SUM(A1)"},
        {7305, "Eva;Melo\u2028Reis", "e=mc2", "7305; Eva,Melo Reis; e=mc2"},
        // Blanks, tabs and line breaks ahead of the formula hide it from no spreadsheet.
        {7306, " \t=Fulano", "\r\n@SUM(A1)", "7306; '  =Fulano; ' @SUM(A1)"},
        {7307, "\n-Gil", "\x0b+1", "7307; ' -Gil; ' +1"},
    };
    QList<QByteArray> esperado;
    for (const auto& c : casos) {
        db::exec(principalDb,
                 QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, EMail) "
                                "VALUES (:C, :N, :E)"),
                 {{QStringLiteral("C"), c.codigo},
                  {QStringLiteral("N"), QString::fromUtf8(c.nome)},
                  {QStringLiteral("E"), QString::fromUtf8(c.email)}});
        db::exec(principalDb,
                 QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, "
                                "DataIngresso) VALUES (:C, 1, 7, '2006-03-01')"),
                 {{QStringLiteral("C"), c.codigo}});
        // The file is split at '\n' below, so each expected line keeps its '\r'.
        esperado << QByteArray(c.linha) + '\r';
    }
    auto* j = abreJanela();
    tipo(j, "Alunos");
    for (int linha : {0, 2, 12})
        adiciona(j, {linha});
    // Row numbers say nothing about the fields behind them, so the labels are confirmed before the
    // file is compared.
    ASSERT_EQ(itens(j, "ListBoxSelecionados"),
              (QStringList{QString::fromUtf8("Cartão"), QStringLiteral("Nome do Aluno"),
                           QStringLiteral("EMail")}));
    const QByteArray arquivo = extrai(j, pasta.filePath(QStringLiteral("colunas.txt")));
    EXPECT_EQ(mensagens().last(), QStringLiteral("O arquivo foi criado com sucesso."));
    ASSERT_TRUE(arquivo.endsWith("\r\n"));
    // Dropping the last '\n' keeps split() from adding an empty line at the end. A line break left
    // inside a value would show up here as an extra line.
    QList<QByteArray> linhas = arquivo.chopped(1).split('\n');
    ASSERT_EQ(linhas.takeFirst(), QByteArray("Cart\xe3o; Nome do Aluno; EMail\r"));
    // The extraction order is not under test. The expected lines already ascend, as each begins
    // with its four-digit code.
    std::sort(linhas.begin(), linhas.end());
    EXPECT_EQ(linhas, esperado);
}

// A FIFO would take the file and be told it was created; like a device or a
// folder it is refused before anything opens it, as a file that cannot be
// created, and stays what it was.
TEST_F(ExtracaoJanelaTest, AFifoAFolderOrADeviceIsRefusedBeforeItIsOpened)
{
    insereAluno();
    auto* j = abreJanela();
    tipo(j, "Alunos");
    adiciona(j, {0});
    const QString fifo = pasta.filePath(QStringLiteral("fila.txt"));
    const QString folder = pasta.filePath(QStringLiteral("pasta.txt"));
    const QString device = pasta.filePath(QStringLiteral("nulo.txt"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkdir(folder));
    // The device is reached through a symbolic link, so the check has to look at the link's
    // target.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), device));
    for (const QString& alvo : {fifo, folder, device}) {
        SCOPED_TRACE(alvo.toStdString());
        // Drops what was shown so far, so that the list read after the click belongs to this
        // target alone.
        novasMensagens();
        arquivos->answer(alvo);
        clica(j, "BitBtnExtrair");
        // Exactly one message: although the target exists, the question about overwriting is not
        // asked.
        EXPECT_EQ(novasMensagens(), QStringList{QString::fromUtf8(
                                        "O arquivo não pôde ser criado! Por favor, verifique.")});
        EXPECT_EQ(messages->shown().last().kind, ui::MessageKind::Error);
        // isFile() follows the link and is true only for a regular file, so it would turn true if
        // the extraction had put its own file in the target's place.
        EXPECT_FALSE(QFileInfo(alvo).isFile());
        EXPECT_TRUE(QFileInfo(alvo).exists());
    }
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST_F(ExtracaoJanelaTest, AFailedWriteLeavesTheOlderFileAndALabelNoLongerOfferedIsDropped)
{
    insereAluno();
    auto* j = abreJanela();
    tipo(j, "Alunos");
    adiciona(j, {0});
    // A folder that cannot hold the new file: the old one stays.
    const QString sub = pasta.filePath(QStringLiteral("fechada"));
    ASSERT_TRUE(QDir().mkdir(sub));
    const QString arquivo = sub + QStringLiteral("/velho.txt");
    {
        // The inner scope closes the file, so "velho" is on disk before the folder is locked.
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("velho");
    }
    // Root ignores the mode: the folder is made immutable as well.
    const bool root = ::geteuid() == 0;
    // Without the write right no entry can be created or renamed in the folder, though velho.txt
    // itself could still be written. The old text therefore survives only if the extraction does
    // not write straight into the existing file.
    QFile::setPermissions(sub, QFile::ReadOwner | QFile::ExeOwner);
    if (root) {
        ASSERT_EQ(QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), sub}), 0);
    }
    messages->answer(QMessageBox::Yes);
    const QByteArray escrito = extrai(j, arquivo);
    // Undone before anything is checked, and in this order, since the mode of an immutable folder
    // cannot be changed. The temporary folder could not be deleted otherwise.
    if (root)
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), sub});
    QFile::setPermissions(sub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(escrito, QByteArray("velho"));
    EXPECT_EQ(mensagens().last(),
              QString::fromUtf8("O arquivo não pôde ser criado! Por favor, verifique."));

    clica(j, "RadioGroup1NaoAtivos");
    clica(j, "SpeedButtonRemTodosCampos");
    // Row 7 as offered under "NaoAtivos"; the label is confirmed on the next line.
    adiciona(j, {7});
    ASSERT_EQ(itens(j, "ListBoxSelecionados"), QStringList{QStringLiteral("Tipo de Desligamento")});
    // The chosen label outlives the change of situation although it is no longer offered. The
    // extraction then drops it, names it in a message and, with no other field chosen, writes no
    // file.
    clica(j, "RadioGroup1Ativos");
    const QString novo = pasta.filePath(QStringLiteral("novo.txt"));
    arquivos->answer(novo);
    clica(j, "BitBtnExtrair");
    EXPECT_FALSE(QFile::exists(novo));
    EXPECT_TRUE(itens(j, "ListBoxSelecionados").isEmpty());
    EXPECT_TRUE(mensagens().last().contains(QStringLiteral("Tipo de Desligamento")));
}

} // namespace
