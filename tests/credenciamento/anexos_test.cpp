/*
 * Drives the attachment frames inside small host windows, against a real test database and an FTP
 * server on loopback. In the request window a save checks the rows, sends the files before the
 * transaction, writes the rows together with the request, and only afterwards settles names and
 * removals on the server; a failure takes the sent files back. The tests therefore compare three
 * things after each action: the messages shown, the rows stored and the files in the server's
 * folder. The last fixture covers the history view, where the attachment rows are themselves what
 * the toolbar edits.
 */
#include "credenciamento/frameanexocredenciamento.h"
#include "credenciamento/frameanexosolcredenciamento.h"
#include "frame/formancestral.h"
#include "frame/servidordocumentos.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/querydataset.h"
#include "platform/db/rowset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbwidgets.h"
#include "platform/ui/widgets.h"
#include "tests/support/digita.h"
#include "tests/support/fixedclock.h"
#include "tests/support/ftpserver.h"
#include "tests/support/janelafixture.h"

#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using credenciamento::TFrameAnexoCredenciamento;
using janelatest::JanelaTest;

// The request's date, which appears in stored names as 09082013. It differs from the fixed clock's
// day, so a name built from the current date would not match.
const QDateTime kData(QDate(2013, 8, 9), QTime(0, 0));
const QString kServidorProducao = QStringLiteral("producao");

// A request window as the filing windows hold the frame: the request row
// edited by the toolbar, the attachments saved inside its save.
class JanelaSolicitacao : public frame::TFormAncestral
{
public:
    // A request derived from `origem` carries the origin's attachments over.
    JanelaSolicitacao(const frame::Contexto& contexto, qlonglong codigo, qlonglong origem,
                      int turno)
        : TFormAncestral(contexto), Solicitacao(contexto.db), m_codigo(codigo), m_origem(origem),
          m_turno(turno)
    {
        setObjectName(QStringLiteral("JanelaSolicitacao"));
        Solicitacao.setSql(QStringLiteral("SELECT CodSolCredenciamento, DataUltimaAtu FROM "
                                          "SOLICITACAOCREDENCIAMENTO WHERE "
                                          "CodSolCredenciamento = :Cod"));
        Solicitacao.setParam(QStringLiteral("Cod"), codigo);
        // Edits stay in the data set until the save applies them, through an update that finds the
        // row by its code and writes DataUltimaAtu.
        Solicitacao.setCachedUpdates(true);
        Solicitacao.setUpdateObject(db::UpdateSql::forTable(
            db::Dialect::of(contexto.db), QStringLiteral("SOLICITACAOCREDENCIAMENTO"),
            {QStringLiteral("CodSolCredenciamento")}, {QStringLiteral("DataUltimaAtu")}));
        auto* layout = new QVBoxLayout(this);
        Anexos = new TFrameAnexoCredenciamento(this);
        layout->addWidget(Anexos);
        // The user's code, expected later in UsuarioUltimaAtu of the rows that are written.
        Anexos->SetDataBase(contexto.db, QStringLiteral("7"));
        Solicitacao.open();
        Anexos->SetDataSet(&Solicitacao);
        // A derived request starts from its origin's list: for 59 derived from 58 the rows of 58
        // are read here, and the save stores them under 59.
        Anexos->AbreAnexos(origem ? origem : codigo, kData);
        // The toolbar's edit, save and cancel act on the request row; the attachments follow
        // through the overrides below.
        SetDataSetAtivo(&Solicitacao);
        SetIDENTIFICACAO(QStringLiteral("pg0089"));
        FormCreate();
    }

    void Cancelamento() override
    {
        TFormAncestral::Cancelamento();
        // The base class may leave the request in edition. The attachment changes are dropped only
        // when the edition has really ended, otherwise the person would go on editing with the
        // list already reset.
        if (!emEdicao(&Solicitacao))
            Anexos->CancelaAnexos();
    }

    db::QueryDataSet Solicitacao;
    TFrameAnexoCredenciamento* Anexos = nullptr;

protected:
    bool PassouConsistenciaAntesSalvamento(QWidget*& controle, QString& mensagem) override
    {
        // Runs first in a save, so a row without a description stops it while nothing has been
        // sent or written.
        return Anexos->ConsisteAnexo(controle, mensagem);
    }
    void ProcedimentosAntesTransacao(bool) override
    {
        // Sending comes before the transaction, and uses the code the list was opened with: the
        // origin's when there is one, else the request's own.
        Anexos->EnviaAnexos(m_origem ? m_origem : m_codigo);
    }
    // Counterpart of the sending step: when the save fails, the files already sent are taken back
    // from the server.
    void DesfazProcedimentosAntesTransacao(bool) override { Anexos->SalvamentoDesfeito(); }
    void ProcedimentosAntesPostDatasetAtivo(bool) override
    {
        // Gives the request row a change of its own. The tests also use this column to tell
        // whether a failed save left the row unwritten.
        Solicitacao.field(QStringLiteral("DataUltimaAtu")).setValue(db::Clock::instance().now());
        // With an origin the list is written under the new code and the origin's rows stay as they
        // are. Without one the request's own rows are written again.
        if (m_origem)
            Anexos->SalvarAlteracao(m_origem, m_codigo, kData, m_turno);
        else
            Anexos->Salvar(m_codigo, m_turno, kData);
    }
    // Reached only when the save has gone through. What cannot be rolled back, such as deleting a
    // removed document from the server, has to wait until here.
    void ProcedimentosAposSalvamento(bool) override { Anexos->SalvamentoConcluido(); }

private:
    qlonglong m_codigo;
    // Zero when the request is not derived from another.
    qlonglong m_origem;
    // Zero outside a diligence turn; it is also the last number of a stored name.
    int m_turno;
};

// Request 58 of 09/08/2013 in its diligence turn 3, which lists one document
// already; the document server on loopback, the test entry chosen at login.
class AnexosTest : public JanelaTest
{
protected:
    void SetUp() override
    {
        JanelaTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // server that is not there.
        ASSERT_TRUE(servidor.started()) << "pyftpdlib did not start";
        // The folder has to exist beforehand, because the tests also write into it directly and
        // opening a file does not create its folder.
        QDir(servidor.root()).mkpath(QStringLiteral("Teste"));
        frame::ConfiguraServidorDocumentos({servidor.settings(), kServidorProducao,
                                            pastaLocal.filePath(QStringLiteral("baixados"))});
        // The entry chosen at login. With it the documents go under "Teste", the folder that
        // noServidor reads.
        frame::ServidorAtual() = QStringLiteral("teste");
        // Three days after the request's date, to keep the two dates apart in the results.
        db::Clock::setInstance(std::make_unique<testsupport::FixedClock>(
            QDateTime(QDate(2013, 8, 12), QTime(10, 30))));
        exec(QStringLiteral("INSERT INTO SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento, "
                            "CodPessoa, CodOrgao) VALUES (58, 1, 210)"));
        exec(QStringLiteral("INSERT INTO HISTORICOSOLCREDENCIAMENTO (CodSolCredenciamento, "
                            "DataSolicitacao, SitCredenciamento) VALUES "
                            "(58, '2013-08-09', 3)"));
        // Three turns, so that a document can be listed under turn 2 while the window works in
        // turn 3.
        exec(QStringLiteral("INSERT INTO DILIGENCIACREDENCIAMENTO (CodSolCredenciamento, "
                            "NrSeqDiligenciaCredenciamento, CodOrgaoDiligencia) VALUES "
                            "(58, 1, 1340), (58, 2, 210), (58, 3, 1340)"));
        // The one document turn 3 already lists. It takes position 1, so what a test saves in that
        // turn starts at position 2.
        exec(QStringLiteral("INSERT INTO DILIGENCIAANEXOSOLCREDENCIAMEN (CodSolCredenciamento, "
                            "NrSeqDiligenciaCredenciamento, NrSeqDiligenciaAnexoSolCredenc, "
                            "NrSeqAnexoSolCredenciamento, DenominacaoAnexo, "
                            "NomeArquivoDocumento, NomeArquivoOriginal) VALUES "
                            "(58, 3, 1, 1, 'Ata', 'Anexo-58-01082013-1-1.pdf', 'ata.pdf')"));
    }

    void TearDown() override
    {
        // The subwindow belongs to the MDI area, so only the pointer is dropped here.
        janela = nullptr;
        // The clock and the current server are shared by the whole process; left set, they would
        // carry over into the next test.
        db::Clock::setInstance(nullptr);
        frame::ServidorAtual().clear();
        JanelaTest::TearDown();
    }

    // By default request 58 itself, not derived, in turn 3.
    void abreJanela(qlonglong codigo = 58, qlonglong origem = 0, int turno = 3)
    {
        janela = new JanelaSolicitacao(principal->contexto(), codigo, origem, turno);
        principal->mdiArea()->addSubWindow(janela)->show();
        settle();
        // Discards what opening the window may have said, so that later checks see only the
        // messages of their own steps.
        novasMensagens();
    }

    // A stored attachment of the request's date, its file on the server.
    void guarda(int nrSeq, const QString& original, const QString& guardado)
    {
        db::exec(db,
                 QStringLiteral("INSERT INTO ANEXOSOLCREDENCIAMENTO (CodSolCredenciamento, "
                                "DataSolicitacao, NrSeq, DenominacaoAnexo, NomeArquivoOriginal, "
                                "NomeArquivoDocumento, DiretorioArquivoDocumento) VALUES (58, "
                                "'2013-08-09', :N, 'Guardado', :O, :G, 'Teste/')"),
                 {{QStringLiteral("N"), nrSeq},
                  {QStringLiteral("O"), original},
                  {QStringLiteral("G"), guardado}});
        // The content repeats the stored name, so reading a file back shows both that it is still
        // there and that nothing was written over it.
        grava(noServidor(guardado), "antigo " + guardado.toUtf8());
    }

    // The documents go to this server instead, its folder of the test entry made.
    void usaServidor(const testsupport::LoopbackFtpServer& outro)
    {
        // A fatal assertion leaves only this method. Callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(outro.started());
        QDir(outro.root()).mkpath(QStringLiteral("Teste"));
        frame::ConfiguraServidorDocumentos(
            {outro.settings(), kServidorProducao, pastaLocal.filePath(QStringLiteral("baixados"))});
    }

    QString local(const QString& nome) const { return pastaLocal.filePath(nome); }
    QString noServidor(const QString& nome) const
    {
        return QDir(servidor.root()).filePath(QStringLiteral("Teste/") + nome);
    }
    static void grava(const QString& caminho, const QByteArray& conteudo)
    {
        // WriteOnly truncates, so calling this again on the same path replaces the content; the
        // rewriting test relies on that.
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    static QByteArray le(const QString& caminho)
    {
        QFile f(caminho);
        // A missing file gives a marker text instead of empty bytes, so it cannot be mistaken for
        // an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(ausente)");
    }
    QStringList documentosNoServidor() const
    {
        // Sorted by name, which lets the tests compare whole lists.
        return QDir(servidor.root() + QStringLiteral("/Teste")).entryList(QDir::Files, QDir::Name);
    }

    template <class T> T* filho(const char* nome)
    {
        return ui::requireChild<T>(*janela, QString::fromUtf8(nome));
    }

    // "Inserir Anexo", the file picked in the dialog, the description typed.
    void insere(const QString& arquivo, const QString& descricao)
    {
        // The answer is queued before the click because the click itself opens the dialog and
        // waits for it.
        dialogos->answer(local(arquivo));
        QTest::mouseClick(filho<QPushButton>("BtnInserirAnexo"), Qt::LeftButton);
        settle();
        // An empty description leaves the new row unfilled on purpose, for the test of the
        // refusal. Otherwise the text goes to the row just inserted, which is the current one.
        if (!descricao.isEmpty())
            QTest::keyClicks(filho<ui::DBMemo>("DBRichEditConteudo"), descricao);
    }

    // A click on the list's row that shows the file's name.
    void clicaAnexo(const QString& original)
    {
        // The file name is read from the leftmost visible column, and the first row that matches
        // is clicked; with two rows of the same file name the later one is not reachable this way.
        auto* grade = filho<ui::DBGrid>("DBGridAnexo");
        for (int r = 0; r < grade->model()->rowCount(); ++r)
            if (grade->model()->index(r, grade->leftmostColumn()).data().toString() == original) {
                QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                                  grade->visualRect(grade->model()->index(r, 0)).center());
                return;
            }
        ADD_FAILURE() << "no attachment " << original.toStdString();
    }

    void exclui(const QString& original)
    {
        clicaAnexo(original);
        // The confirmation's answer must be waiting before the button is pressed. The question is
        // then read away below, so that the messages after a save hold only the save's own.
        messages->answer(QMessageBox::Yes);
        QTest::mouseClick(filho<QPushButton>("BtnExcluirAnexo"), Qt::LeftButton);
        settle();
        EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Confirmar exclusão?")});
    }

    // NrSeq, stored name and description of the request's attachments.
    QStringList anexosGravados(qlonglong codigo = 58)
    {
        QStringList out;
        const db::RowSet linhas =
            db::select(db,
                       QStringLiteral("SELECT NrSeq, NomeArquivoDocumento, DenominacaoAnexo FROM "
                                      "ANEXOSOLCREDENCIAMENTO WHERE CodSolCredenciamento = :Cod "
                                      "ORDER BY NrSeq"),
                       {{QStringLiteral("Cod"), codigo}});
        // A row without a document has an empty middle part, which leaves two blanks: "1  Parecer
        // à mão".
        for (int i = 0; i < linhas.size(); ++i)
            out << QStringLiteral("%1 %2 %3")
                       .arg(linhas.value(i, 0).toString(), linhas.value(i, 1).toString(),
                            linhas.value(i, 2).toString());
        return out;
    }

    testsupport::LoopbackFtpServer servidor;
    QTemporaryDir pastaLocal;
    // The three seams replace the file dialog, the progress window and the desktop opener while
    // the fixture lives, so no test waits for a person or starts another program.
    util::ScopedSeam<ui::FileDialogProvider, ui::ScriptedFileDialogProvider> dialogos;
    util::ScopedSeam<ui::ProgressService, ui::ScriptedProgressService> progresso;
    util::ScopedSeam<ui::Opener, ui::RecordingOpener> abridor;
    JanelaSolicitacao* janela = nullptr;
};

TEST(MontaNomeAnexo, OnlyAShortPlainExtensionIsKept)
{
    // The name is made of the request's code, its date as day, month and year, the attachment's
    // number and the turn: 58, 9 August 2013, 2 and 0 give Anexo-58-09082013-2-0. The extension is
    // what follows the last dot, so "copia.tar.gz" keeps .gz. "docx" is kept, while "abcdef", an
    // empty one or one with a blank or a semicolon is dropped and the name stays without any.
    const struct
    {
        const char* original;
        const char* guardado;
    } casos[] = {
        {"curriculo.pdf", "Anexo-58-09082013-2-0.pdf"},
        {"Plano de Trabalho.docx", "Anexo-58-09082013-2-0.docx"},
        {"leiame", "Anexo-58-09082013-2-0"},
        {"copia.tar.gz", "Anexo-58-09082013-2-0.gz"},
        {"foto.JPG", "Anexo-58-09082013-2-0.JPG"},
        {"nome.", "Anexo-58-09082013-2-0"},
        {"longo.abcdef", "Anexo-58-09082013-2-0"},
        {"ata.pdf;rm -rf", "Anexo-58-09082013-2-0"},
        {"ata.p df", "Anexo-58-09082013-2-0"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TFrameAnexoCredenciamento::MontaNomeAnexo(QString::fromUtf8(c.original), 58,
                                                            QDate(2013, 8, 9), 2, 0),
                  QString::fromUtf8(c.guardado))
            << c.original;
}

TEST_F(AnexosTest, SavedFilesAreNumberedNamedAndListedUnderTheTurn)
{
    grava(local(QStringLiteral("curriculo.pdf")), "%PDF curriculo");
    grava(local(QStringLiteral("Plano de Trabalho.docx")), "PK plano");
    grava(local(QStringLiteral("leiame")), "leia-me");
    abreJanela();
    EXPECT_FALSE(filho<QPushButton>("BtnInserirAnexo")->isEnabled()) << "browsing the request";

    aciona("ActionAlterar");
    // The apostrophe checks that the description reaches the database as a value and does not
    // break the statement.
    insere(QStringLiteral("curriculo.pdf"), QStringLiteral("Curriculo d'Avila"));
    insere(QStringLiteral("Plano de Trabalho.docx"), QStringLiteral("Plano de trabalho"));
    insere(QStringLiteral("leiame"), QStringLiteral("Observacoes"));
    aciona("ActionSalvar");

    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
    // All three were added in turn 3, so their names end in -3, after their own numbers 1 to 3.
    // "leiame" has no extension and gets none.
    EXPECT_EQ(anexosGravados(),
              (QStringList{QStringLiteral("1 Anexo-58-09082013-1-3.pdf Curriculo d'Avila"),
                           QStringLiteral("2 Anexo-58-09082013-2-3.docx Plano de trabalho"),
                           QStringLiteral("3 Anexo-58-09082013-3-3 Observacoes")}));
    EXPECT_EQ(le(noServidor(QStringLiteral("Anexo-58-09082013-1-3.pdf"))), "%PDF curriculo");
    EXPECT_EQ(le(noServidor(QStringLiteral("Anexo-58-09082013-2-3.docx"))), "PK plano");
    EXPECT_EQ(le(noServidor(QStringLiteral("Anexo-58-09082013-3-3"))), "leia-me");

    const db::RowSet linha = db::select(
        db, QStringLiteral("SELECT NomeArquivoOriginal, DiretorioArquivoDocumento, "
                           "EnderecoIPArquivoDocumento, UsuarioUltimaAtu, DataSolicitacao "
                           "FROM ANEXOSOLCREDENCIAMENTO WHERE NrSeq = 2"));
    ASSERT_EQ(linha.size(), 1);
    EXPECT_EQ(linha.value(0, 0).toString(), QStringLiteral("Plano de Trabalho.docx"));
    EXPECT_EQ(linha.value(0, 1).toString(), QStringLiteral("Teste/"));
    EXPECT_EQ(linha.value(0, 2).toString(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(linha.value(0, 3).toInt(), 7);

    // Each entry reads position in the turn, attachment number, stored name and description. "2:1"
    // is attachment 1 at position 2, since the entry from SetUp holds position 1 and must survive
    // the save.
    QStringList turno;
    const db::RowSet listados = db::select(
        db, QStringLiteral("SELECT NrSeqDiligenciaAnexoSolCredenc, NrSeqAnexoSolCredenciamento, "
                           "NomeArquivoDocumento, DenominacaoAnexo FROM "
                           "DILIGENCIAANEXOSOLCREDENCIAMEN WHERE CodSolCredenciamento = 58 AND "
                           "NrSeqDiligenciaCredenciamento = 3 ORDER BY 1"));
    for (int i = 0; i < listados.size(); ++i)
        turno << QStringLiteral("%1:%2 %3 %4")
                     .arg(listados.value(i, 0).toString(), listados.value(i, 1).toString(),
                          listados.value(i, 2).toString(), listados.value(i, 3).toString());
    EXPECT_EQ(turno,
              (QStringList{QStringLiteral("1:1 Anexo-58-01082013-1-1.pdf Ata"),
                           QStringLiteral("2:1 Anexo-58-09082013-1-3.pdf Curriculo d'Avila"),
                           QStringLiteral("3:2 Anexo-58-09082013-2-3.docx Plano de trabalho"),
                           QStringLiteral("4:3 Anexo-58-09082013-3-3 Observacoes")}));
}

TEST_F(AnexosTest, AnAttachmentWithoutDescriptionStopsTheSaveBeforeAnyUpload)
{
    grava(local(QStringLiteral("curriculo.pdf")), "%PDF curriculo");
    grava(local(QStringLiteral("leiame")), "leia-me");
    abreJanela();
    aciona("ActionAlterar");
    // Left without a description, which both the next insertion and the save must refuse.
    insere(QStringLiteral("curriculo.pdf"), QString());
    // The row being written must say what it is before another is added.
    dialogos->answer(local(QStringLiteral("leiame")));
    QTest::mouseClick(filho<QPushButton>("BtnInserirAnexo"), Qt::LeftButton);
    EXPECT_EQ(novasMensagens(),
              QStringList{QStringLiteral("'Conteúdo do Documento' deve ser preenchido!")});
    // The queued answer is still there, which shows that the refusal came before the file dialog
    // was opened.
    EXPECT_EQ(dialogos->pendingAnswers(), 1) << "no file dialog for a second row";

    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(),
              QStringList{
                  QStringLiteral("Campo 'Conteúdo do Documento' deve ser preenchido! Verifique.")});
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
    EXPECT_EQ(documentosNoServidor(), QStringList());
    // STOR is the FTP command that uploads a file. The empty folder alone would also fit a file
    // sent and then deleted; the command log rules that out.
    EXPECT_FALSE(servidor.commands().join(QLatin1Char('\n')).contains(QLatin1String("STOR")));
    EXPECT_EQ(anexosGravados(), QStringList());
}

// Attachments 1 and 2 of the request: the second one's file is also listed
// under turn 3, so it stays on the server after its row goes.
TEST_F(AnexosTest, ARemovedFileLeavesTheServerOnlyAfterTheCommitAndWhenNoRowNamesIt)
{
    guarda(1, QStringLiteral("cv.pdf"), QStringLiteral("Anexo-58-09082013-1-3.pdf"));
    guarda(2, QStringLiteral("ata.pdf"), QStringLiteral("Anexo-58-09082013-2-3.pdf"));
    // Turn 2 lists the document of attachment 2. This reference has to keep the file on the server
    // when the attachment's own row is removed.
    exec(QStringLiteral("INSERT INTO DILIGENCIAANEXOSOLCREDENCIAMEN (CodSolCredenciamento, "
                        "NrSeqDiligenciaCredenciamento, NrSeqDiligenciaAnexoSolCredenc, "
                        "NomeArquivoDocumento) VALUES (58, 2, 1, 'Anexo-58-09082013-2-3.pdf')"));
    grava(local(QStringLiteral("novo.pdf")), "%PDF novo");
    abreJanela();

    aciona("ActionAlterar");
    exclui(QStringLiteral("cv.pdf"));
    // Cancelling drops the pending removal: the file was never touched and the list shows both
    // rows again.
    aciona("ActionCancelar");
    EXPECT_EQ(le(noServidor(QStringLiteral("Anexo-58-09082013-1-3.pdf"))),
              "antigo Anexo-58-09082013-1-3.pdf");
    EXPECT_EQ(janela->Anexos->QueryAnexo.recordCount(), 2) << "the row is back in the list";

    // A save that is rolled back removes nothing.
    aciona("ActionAlterar");
    exclui(QStringLiteral("cv.pdf"));
    insere(QStringLiteral("novo.pdf"), QStringLiteral("Novo"));
    // Moves the chosen file away after it was picked, so that the save fails while reading it.
    QFile::rename(local(QStringLiteral("novo.pdf")), local(QStringLiteral("fora.pdf")));
    aciona("ActionSalvar");
    const QStringList falha = novasMensagens();
    ASSERT_EQ(falha.size(), 1) << falha.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(le(noServidor(QStringLiteral("Anexo-58-09082013-1-3.pdf"))),
              "antigo Anexo-58-09082013-1-3.pdf");

    // Saved: the second row becomes number 1 and keeps its file; the new one
    // would be named -2-3 like it, and takes the next free number instead.
    QFile::rename(local(QStringLiteral("fora.pdf")), local(QStringLiteral("novo.pdf")));
    // The failed save left the window in edition with the removal and the new row still pending,
    // so putting the file back and saving again is enough.
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    // The new row has number 2, whose name -2-3 belongs to the document of the row that moved up
    // to number 1. It is therefore named -3-3, and the row's number and the number in its name
    // differ.
    EXPECT_EQ(anexosGravados(), (QStringList{QStringLiteral("1 Anexo-58-09082013-2-3.pdf Guardado"),
                                             QStringLiteral("2 Anexo-58-09082013-3-3.pdf Novo")}));
    EXPECT_EQ(documentosNoServidor(), (QStringList{QStringLiteral("Anexo-58-09082013-2-3.pdf"),
                                                   QStringLiteral("Anexo-58-09082013-3-3.pdf")}));
    EXPECT_EQ(le(noServidor(QStringLiteral("Anexo-58-09082013-2-3.pdf"))),
              "antigo Anexo-58-09082013-2-3.pdf");

    // Its last row gone, the file listed under turn 2 stays.
    aciona("ActionAlterar");
    exclui(QStringLiteral("ata.pdf"));
    aciona("ActionSalvar");
    EXPECT_EQ(anexosGravados(), QStringList{QStringLiteral("1 Anexo-58-09082013-3-3.pdf Novo")});
    // No attachment row names the file any more, but the entry of turn 2 does.
    EXPECT_TRUE(documentosNoServidor().contains(QStringLiteral("Anexo-58-09082013-2-3.pdf")));
}

// The save writes the list again over the rows it read: another desk's
// change or removal of one of them since refuses the save, which writes
// nothing (the request row neither); unchanged elsewhere, the list saves.
TEST_F(AnexosTest, ARowAnotherDeskChangedOrRemovedRefusesTheSave)
{
    // One message serves the three cases, whether the row was changed or is gone.
    const QString recusa = QStringLiteral("O registro foi alterado ou excluído por outro usuário; "
                                          "nenhuma linha foi afetada pela exclusão.");
    const struct
    {
        const char* caso;
        const char* outraMesa;
        // The rows expected after the refusal. Left empty, it stands for the rows as they were
        // right after the other desk's change.
        QStringList depois;
    } casos[] = {
        {"a description changed",
         "UPDATE ANEXOSOLCREDENCIAMENTO SET DenominacaoAnexo = 'Outra' WHERE NrSeq = 1",
         {QStringLiteral("1 Anexo-58-09082013-1-3.pdf Outra"),
          QStringLiteral("2 Anexo-58-09082013-2-3.pdf Guardado")}},
        {"a row removed",
         "DELETE FROM ANEXOSOLCREDENCIAMENTO WHERE NrSeq = 2",
         {QStringLiteral("1 Anexo-58-09082013-1-3.pdf Guardado")}},
        {"a column the list does not show changed",
         "UPDATE ANEXOSOLCREDENCIAMENTO SET UsuarioUltimaAtu = 9",
         {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        exec(QStringLiteral("DELETE FROM ANEXOSOLCREDENCIAMENTO"));
        guarda(1, QStringLiteral("cv.pdf"), QStringLiteral("Anexo-58-09082013-1-3.pdf"));
        guarda(2, QStringLiteral("ata.pdf"), QStringLiteral("Anexo-58-09082013-2-3.pdf"));
        abreJanela();
        aciona("ActionAlterar");
        // Any pending change would do; it makes the save write the list again.
        exclui(QStringLiteral("cv.pdf"));
        // Goes straight to the database after the window has read its rows, as another desk's save
        // would.
        exec(QString::fromUtf8(c.outraMesa));
        const QStringList antes = anexosGravados();
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList{recusa});
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
        EXPECT_EQ(anexosGravados(), c.depois.isEmpty() ? antes : c.depois);
        // DataUltimaAtu is still null, so the request's update was rolled back together with the
        // attachments.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SOLICITACAOCREDENCIAMENTO WHERE "
                                       "CodSolCredenciamento = 58 AND DataUltimaAtu IS NULL")),
                  1)
            << "the request row is not written";
        EXPECT_TRUE(documentosNoServidor().contains(QStringLiteral("Anexo-58-09082013-1-3.pdf")));
        aciona("ActionCancelar");
        // Closes the subwindow so that the next case opens a window that reads the rows anew.
        janela->parentWidget()->close();
        settle();
    }

    // The same steps without the other desk, to show that the refusals above come from its change
    // and not from the removal itself.
    exec(QStringLiteral("DELETE FROM ANEXOSOLCREDENCIAMENTO"));
    guarda(1, QStringLiteral("cv.pdf"), QStringLiteral("Anexo-58-09082013-1-3.pdf"));
    guarda(2, QStringLiteral("ata.pdf"), QStringLiteral("Anexo-58-09082013-2-3.pdf"));
    abreJanela();
    aciona("ActionAlterar");
    exclui(QStringLiteral("cv.pdf"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(anexosGravados(),
              QStringList{QStringLiteral("1 Anexo-58-09082013-2-3.pdf Guardado")});
}

// An attachment migrated from a Latin-1 system keeps those bytes in its
// description and file name: the save finds its row by the bytes read, so
// it is edited and removed like any other, and what is written again keeps
// the bytes not changed.
TEST_F(AnexosTest, AnAttachmentStoredInOtherBytesThanUtf8IsEditedAndRemoved)
{
    // The case needs text that is not valid UTF-8, which PostgreSQL does not take; the statements
    // below also rely on SQLite's hex() and on its cast from blob to text.
    if (testsupport::testEngine() != db::Engine::Sqlite)
        GTEST_SKIP() << "PostgreSQL stores only valid UTF-8";
    const QString descricao = QStringLiteral("52656C6174F372696F");        // Relat\xF3rio
    const QString original = QStringLiteral("72656C6174F372696F2E706466"); // relat\xF3rio.pdf
    const struct
    {
        const char* caso;
        int linha;            // of the list, the one clicked
        const char* digitado; // nullptr: the row is removed
        QStringList depois;   // NrSeq, stored name, hex of description and file name
    } casos[] = {
        {"its description edited",
         0,
         "Relatorio revisto",
         {QStringLiteral("1 Anexo-58-09082013-1-3.pdf 52656C61746F72696F207265766973746F ") +
              original,
          QStringLiteral("2 Anexo-58-09082013-2-3.pdf 477561726461646F 6174612E706466")}},
        {"another row edited beside it",
         1,
         "Ata revista",
         {QStringLiteral("1 Anexo-58-09082013-1-3.pdf ") + descricao + QLatin1Char(' ') + original,
          QStringLiteral("2 Anexo-58-09082013-2-3.pdf 4174612072657669737461 6174612E706466")}},
        {"removed",
         0,
         nullptr,
         {QStringLiteral("1 Anexo-58-09082013-2-3.pdf 477561726461646F 6174612E706466")}},
    };
    // The two texts are read as hex made by the database, so the comparison sees the stored bytes
    // and not what a conversion to QString would make of them.
    const auto gravados = [this] {
        QStringList out;
        const db::RowSet linhas = db::select(
            db, QStringLiteral("SELECT NrSeq, NomeArquivoDocumento, hex(DenominacaoAnexo), "
                               "hex(NomeArquivoOriginal) FROM ANEXOSOLCREDENCIAMENTO ORDER BY "
                               "NrSeq"));
        for (int i = 0; i < linhas.size(); ++i)
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(linhas.value(i, 0).toString(), linhas.value(i, 1).toString(),
                            linhas.value(i, 2).toString(), linhas.value(i, 3).toString());
        return out;
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        exec(QStringLiteral("DELETE FROM ANEXOSOLCREDENCIAMENTO"));
        // Casting a blob literal to text stores exactly these bytes, which a bound QString could
        // not carry.
        exec(QStringLiteral("INSERT INTO ANEXOSOLCREDENCIAMENTO (CodSolCredenciamento, "
                            "DataSolicitacao, NrSeq, DenominacaoAnexo, NomeArquivoOriginal, "
                            "NomeArquivoDocumento, DiretorioArquivoDocumento) VALUES (58, "
                            "'2013-08-09', 1, CAST(X'%1' AS TEXT), CAST(X'%2' AS TEXT), "
                            "'Anexo-58-09082013-1-3.pdf', 'Teste/')")
                 .arg(descricao, original));
        grava(noServidor(QStringLiteral("Anexo-58-09082013-1-3.pdf")), "antigo relatorio");
        guarda(2, QStringLiteral("ata.pdf"), QStringLiteral("Anexo-58-09082013-2-3.pdf"));
        abreJanela();
        aciona("ActionAlterar");
        auto* grade = filho<ui::DBGrid>("DBGridAnexo");
        // Clicked by position, so the case does not depend on how the list shows bytes outside
        // UTF-8.
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                          grade->visualRect(grade->model()->index(c.linha, 0)).center());
        settle();
        if (c.digitado) {
            auto* memo = filho<ui::DBMemo>("DBRichEditConteudo");
            testsupport::foca(memo);
            // Typing over the selection replaces the description whole, so none of its earlier
            // bytes remain. The file name was not edited and must keep its own.
            memo->selectAll();
            QTest::keyClicks(memo, QString::fromUtf8(c.digitado));
        } else {
            messages->answer(QMessageBox::Yes);
            QTest::mouseClick(filho<QPushButton>("BtnExcluirAnexo"), Qt::LeftButton);
            settle();
            EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Confirmar exclusão?")});
        }
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
        // In the second case row 1 was only written again beside the edited one, and both of its
        // texts must come back byte for byte.
        EXPECT_EQ(gravados(), c.depois);
        janela->parentWidget()->close();
        settle();
    }
}

TEST_F(AnexosTest, AFileGoneFromTheDiskRollsTheSaveBackAndTakesTheSentOnesBack)
{
    grava(local(QStringLiteral("curriculo.pdf")), "%PDF curriculo");
    grava(local(QStringLiteral("plano.docx")), "PK plano");
    abreJanela();
    aciona("ActionAlterar");
    insere(QStringLiteral("curriculo.pdf"), QStringLiteral("Curriculo"));
    insere(QStringLiteral("plano.docx"), QStringLiteral("Plano"));
    // Removed after being chosen: the list has accepted the file, and the loss shows only when the
    // save reads it.
    QFile::remove(local(QStringLiteral("plano.docx")));
    aciona("ActionSalvar");

    // Said in the person's words, without the system's own text.
    EXPECT_EQ(novasMensagens(),
              QStringList{QStringLiteral("Não foi possível ler o documento \"plano.docx\" (%1): o "
                                         "arquivo não foi encontrado. Nada foi gravado; escolha o "
                                         "arquivo de novo e salve.")
                              .arg(QDir::toNativeSeparators(local(QStringLiteral("plano.docx"))))});
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
    // The log proves that the first file really travelled, so the empty folder below means it was
    // taken back and not that it was never sent.
    EXPECT_TRUE(servidor.commands().join(QLatin1Char('\n')).contains(QLatin1String("STOR")))
        << "the first file was sent";
    EXPECT_EQ(documentosNoServidor(), QStringList());
    EXPECT_EQ(anexosGravados(), QStringList());
    // The one row left is the entry made by SetUp; the save added none to the turn.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DILIGENCIAANEXOSOLCREDENCIAMEN")), 1);
    EXPECT_TRUE(
        db::selectValue(db, QStringLiteral("SELECT DataUltimaAtu FROM SOLICITACAOCREDENCIAMENTO"))
            .isNull());
}

// A chosen file that turned into something else that cannot be read (a
// folder of the same name) is reported so, in Portuguese; nothing is saved.
TEST_F(AnexosTest, AFileThatCannotBeReadIsReportedInThePersonsWords)
{
    grava(local(QStringLiteral("plano.docx")), "PK plano");
    abreJanela();
    aciona("ActionAlterar");
    insere(QStringLiteral("plano.docx"), QStringLiteral("Plano"));
    QFile::remove(local(QStringLiteral("plano.docx")));
    // A folder under the same name exists but cannot be read as a file, so the reason given
    // differs from that of a missing file.
    ASSERT_TRUE(QDir(pastaLocal.path()).mkdir(QStringLiteral("plano.docx")));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(),
              QStringList{QStringLiteral("Não foi possível ler o documento \"plano.docx\" (%1): o "
                                         "arquivo não pôde ser lido. Nada foi gravado; escolha o "
                                         "arquivo de novo e salve.")
                              .arg(QDir::toNativeSeparators(local(QStringLiteral("plano.docx"))))});
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
    EXPECT_EQ(anexosGravados(), QStringList());
}

// A file whose name is already stored for the request is not sent again:
// the new row names the stored document.
TEST_F(AnexosTest, AFileOfANameAlreadyStoredForTheRequestIsNotSentAgain)
{
    guarda(1, QStringLiteral("cv.pdf"), QStringLiteral("Anexo-58-09082013-1-3.pdf"));
    // Other content than the stored document's, so a second upload over it would show in the last
    // check.
    grava(local(QStringLiteral("cv.pdf")), "%PDF outra versao");
    abreJanela();
    aciona("ActionAlterar");
    insere(QStringLiteral("cv.pdf"), QStringLiteral("De novo"));
    aciona("ActionSalvar");

    EXPECT_EQ(novasMensagens(), QStringList());
    // Two rows now name one document. The new one has its own number and description, but no name
    // -2-3 is made for it.
    EXPECT_EQ(anexosGravados(),
              (QStringList{QStringLiteral("1 Anexo-58-09082013-1-3.pdf Guardado"),
                           QStringLiteral("2 Anexo-58-09082013-1-3.pdf De novo")}));
    EXPECT_FALSE(servidor.commands().join(QLatin1Char('\n')).contains(QLatin1String("STOR")));
    EXPECT_EQ(le(noServidor(QStringLiteral("Anexo-58-09082013-1-3.pdf"))),
              "antigo Anexo-58-09082013-1-3.pdf");
}

TEST_F(AnexosTest, AServerThatRefusesTheAccountIsReportedAndNothingIsWritten)
{
    net::FtpSettings recusado = servidor.settings();
    // Only the password is wrong. The server is up and answers, so what fails is the login and not
    // the connection itself.
    recusado.password += QStringLiteral("x");
    frame::ConfiguraServidorDocumentos(
        {recusado, kServidorProducao, pastaLocal.filePath(QStringLiteral("baixados"))});
    grava(local(QStringLiteral("curriculo.pdf")), "%PDF curriculo");
    abreJanela();
    aciona("ActionAlterar");
    insere(QStringLiteral("curriculo.pdf"), QStringLiteral("Curriculo"));
    aciona("ActionSalvar");

    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral(
                                    "Não foi possível conectar com o servidor de ftp da Qorva!")});
    // The window stays in edition, so the person's rows are not lost and the save can be tried
    // again.
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
    EXPECT_EQ(anexosGravados(), QStringList());
    EXPECT_EQ(documentosNoServidor(), QStringList());
}

// Request 59 alters request 58: the list comes from 58 and is saved under 59.
TEST_F(AnexosTest, AnAlterationCopiesTheCarriedOverRowsAndLeavesTheOriginsAlone)
{
    guarda(1, QStringLiteral("cv.pdf"), QStringLiteral("Anexo-58-09082013-1-0.pdf"));
    guarda(2, QStringLiteral("ata.pdf"), QStringLiteral("Anexo-58-09082013-2-0.pdf"));
    exec(QStringLiteral("INSERT INTO SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento, CodPessoa, "
                        "CodOrgao, SolCredenciamentoOrigem) VALUES (59, 1, 210, 58)"));
    exec(QStringLiteral("INSERT INTO HISTORICOSOLCREDENCIAMENTO (CodSolCredenciamento, "
                        "DataSolicitacao, SitCredenciamento) VALUES "
                        "(59, '2013-08-09', 10)"));
    grava(local(QStringLiteral("novo.pdf")), "%PDF novo");
    // Opens 59 with the origin 58 and outside a turn, so new names end in -0.
    abreJanela(59, 58, 0);

    aciona("ActionAlterar");
    exclui(QStringLiteral("ata.pdf"));
    insere(QStringLiteral("novo.pdf"), QStringLiteral("Novo"));
    aciona("ActionSalvar");

    EXPECT_EQ(novasMensagens(), QStringList());
    // The carried row keeps the document named after 58, with no second copy. The removal left
    // number 2 free, and the new file takes it under the new code: Anexo-59-09082013-2-0.pdf.
    EXPECT_EQ(anexosGravados(59),
              (QStringList{QStringLiteral("1 Anexo-58-09082013-1-0.pdf Guardado"),
                           QStringLiteral("2 Anexo-59-09082013-2-0.pdf Novo")}));
    EXPECT_EQ(anexosGravados(58),
              (QStringList{QStringLiteral("1 Anexo-58-09082013-1-0.pdf Guardado"),
                           QStringLiteral("2 Anexo-58-09082013-2-0.pdf Guardado")}));
    // The file of the removed row stays on the server because the origin's row 2 still names it.
    EXPECT_EQ(documentosNoServidor(), (QStringList{QStringLiteral("Anexo-58-09082013-1-0.pdf"),
                                                   QStringLiteral("Anexo-58-09082013-2-0.pdf"),
                                                   QStringLiteral("Anexo-59-09082013-2-0.pdf")}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DILIGENCIAANEXOSOLCREDENCIAMEN WHERE "
                                   "CodSolCredenciamento = 59")),
              0)
        << "outside a turn nothing is listed";
}

// A double click opens the stored copy; a file not yet sent opens where it
// lies, when it is of a type the program opens.
TEST_F(AnexosTest, ADoubleClickOpensTheStoredDocumentOrTheChosenFile)
{
    guarda(1, QStringLiteral("cv.pdf"), QStringLiteral("Anexo-58-09082013-1-3.pdf"));
    grava(local(QStringLiteral("plano.pdf")), "%PDF plano");
    grava(local(QStringLiteral("script.sh")), "rm -rf ~");
    abreJanela();
    auto* grade = filho<ui::DBGrid>("DBGridAnexo");
    // The first click makes the row current and the double click then goes to that row's place.
    const auto duploClique = [&](const QString& original) {
        clicaAnexo(original);
        const QModelIndex linha = grade->currentIndex();
        QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {},
                           grade->visualRect(linha).center());
        settle();
    };

    // Opened while only browsing the request: no edition is needed to see a document.
    duploClique(QStringLiteral("cv.pdf"));
    ASSERT_EQ(abridor->opened().size(), 1);
    // The file opened is a local copy, so it is recognised by its content and not by its path.
    EXPECT_EQ(le(abridor->opened().back().toLocalFile()), "antigo Anexo-58-09082013-1-3.pdf");

    aciona("ActionAlterar");
    insere(QStringLiteral("plano.pdf"), QStringLiteral("Plano"));
    duploClique(QStringLiteral("plano.pdf"));
    ASSERT_EQ(abridor->opened().size(), 2);
    // Not sent yet, so the very file that was chosen is opened.
    EXPECT_EQ(abridor->opened().back().toLocalFile(), local(QStringLiteral("plano.pdf")));

    insere(QStringLiteral("script.sh"), QStringLiteral("Roteiro"));
    // Clears whatever the insertion may have said, leaving only the answer to the double click.
    novasMensagens();
    duploClique(QStringLiteral("script.sh"));
    EXPECT_EQ(abridor->opened().size(), 2) << "a script is never handed to the desktop";
    const QStringList vistas = novasMensagens();
    ASSERT_EQ(vistas.size(), 1);
    EXPECT_TRUE(vistas.front().contains(
        QStringLiteral("\"script.sh\" não é de um tipo que o programa abre")))
        << vistas.front().toStdString();
}

// What is kept is the document as it was read when the save began, checked
// on the server whole: a file rewritten on the disk while it travels is
// stored as it was read; a server that keeps another copy fails the save,
// which says so, and nothing of it stays.
TEST_F(AnexosTest, TheStoredDocumentIsTheOneReadCheckedWholeOnTheServer)
{
    // Large enough for the upload to report progress several times, which gives the script below a
    // moment in the middle of it.
    const QByteArray lido(4 * 1024 * 1024, 'A');
    const struct
    {
        const char* caso;
        const char* modo; // of the server
        bool reescreve;   // the file on the disk while it travels
        bool grava;
    } casos[] = {
        {"rewritten on the disk while it is sent", "", true, true},
        {"the server keeps another copy", "flip", false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        testsupport::LoopbackFtpServer outro{QString::fromLatin1(c.modo)};
        ASSERT_NO_FATAL_FAILURE(usaServidor(outro));
        grava(local(QStringLiteral("grande.pdf")), lido);
        bool reescrito = false;
        progresso->setScript([&](QProgressDialog& d, const ui::ProgressStep& passo) {
            // Acts once, at the first progress step that is neither the start nor the end of an
            // upload. By then the save has read the file and part of it has travelled.
            if (c.reescreve && !reescrito && d.labelText().startsWith(QLatin1String("Enviando")) &&
                passo.done > 0 && passo.done < passo.total) {
                reescrito = true;
                // Same length, other bytes: a check of the size alone would not notice the
                // difference.
                grava(local(QStringLiteral("grande.pdf")), QByteArray(lido.size(), 'B'));
            }
        });
        abreJanela();
        aciona("ActionAlterar");
        insere(QStringLiteral("grande.pdf"), QStringLiteral("Grande"));
        aciona("ActionSalvar");
        // The script captures this iteration's variables by reference, so it must be gone before
        // they are.
        progresso->setScript({});

        const QStringList vistas = novasMensagens();
        const QStringList guardados =
            QDir(outro.root() + QStringLiteral("/Teste")).entryList(QDir::Files, QDir::Name);
        // Makes sure the rewriting really took place in the first case; without it that case would
        // pass while testing nothing.
        EXPECT_EQ(reescrito, c.reescreve);
        if (c.grava) {
            EXPECT_EQ(vistas, QStringList());
            EXPECT_EQ(anexosGravados(),
                      QStringList{QStringLiteral("1 Anexo-58-09082013-1-3.pdf Grande")});
            EXPECT_EQ(guardados, QStringList{QStringLiteral("Anexo-58-09082013-1-3.pdf")});
            // Compared inside EXPECT_TRUE so that a failure does not print four megabytes of each
            // side.
            EXPECT_TRUE(le(outro.root() + QStringLiteral("/Teste/Anexo-58-09082013-1-3.pdf")) ==
                        lido)
                << "the document as it was read";
        } else {
            ASSERT_EQ(vistas.size(), 1);
            EXPECT_TRUE(vistas.front().contains(QLatin1String("\"grande.pdf\"")))
                << vistas.front().toStdString();
            EXPECT_FALSE(vistas.front().contains(QLatin1String("Erro Interno")));
            EXPECT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
            EXPECT_EQ(anexosGravados(), QStringList());
            // The copy the server altered was deleted again, not left behind under its sent name.
            EXPECT_EQ(guardados, QStringList());
            aciona("ActionCancelar");
        }
        janela->parentWidget()->close();
        settle();
        exec(QStringLiteral("DELETE FROM ANEXOSOLCREDENCIAMENTO"));
    }
}

// After the commit a document takes its stored name. A rename whose answer
// was lost is asked after: the server that renamed keeps the rows on the
// stored name, one that had not renamed is asked again. Only a server that
// keeps refusing leaves the document under its sent name, which its rows then
// name; that, and a document under neither name, is told naming it.
TEST_F(AnexosTest, ARenameRefusedOrUnansweredLeavesTheRowsNamingWhereTheDocumentIs)
{
    const QString guardado = QStringLiteral("Anexo-58-09082013-1-3.pdf");
    const struct
    {
        const char* caso;
        const char* modo;  // of the server
        bool guardado;     // the file and the rows under the stored name
        bool enviado;      // the file and the rows under the sent name
        // Only the beginning of the message is given, because it goes on with the name the file
        // was sent under, which the test does not know in advance.
        const char* aviso; // what the person is told, if anything
    } casos[] = {
        {"renamed, the answer lost", "droprename", true, false, nullptr},
        {"not renamed, the line dropped, renamed again", "dropfirstrename", true, false, nullptr},
        {"refused every time", "norename", false, true,
         "O documento \"curriculo.pdf\" foi gravado, mas o servidor de documentos não lhe deu o "
         "nome \"Anexo-58-09082013-1-3.pdf\": ele continua guardado como \""},
        {"lost by the server", "loserename", true, false,
         "O documento \"curriculo.pdf\" não está no servidor de documentos, nem como "
         "\"Anexo-58-09082013-1-3.pdf\" nem como \""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        testsupport::LoopbackFtpServer outro{QString::fromLatin1(c.modo)};
        ASSERT_NO_FATAL_FAILURE(usaServidor(outro));
        grava(local(QStringLiteral("curriculo.pdf")), "%PDF curriculo");
        abreJanela();
        aciona("ActionAlterar");
        insere(QStringLiteral("curriculo.pdf"), QStringLiteral("Curriculo"));
        aciona("ActionSalvar");

        const QStringList vistas = novasMensagens();
        if (c.aviso) {
            ASSERT_EQ(vistas.size(), 1);
            EXPECT_TRUE(vistas.front().startsWith(QString::fromUtf8(c.aviso)))
                << vistas.front().toStdString();
        } else {
            EXPECT_EQ(vistas, QStringList());
        }
        // In all four cases the save itself succeeded. The rename comes after the commit, so its
        // failure is told but does not bring the edition back.
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
        const QStringList guardados =
            QDir(outro.root() + QStringLiteral("/Teste")).entryList(QDir::Files, QDir::Name);
        // The stored name is the second part between blanks. With no row at all, value(0) gives an
        // empty text and the comparisons below fail instead of reading past the list.
        const QString linha = anexosGravados().value(0).section(QLatin1Char(' '), 1, 1);
        // Position 2 is the entry this save added, as SetUp holds position 1.
        const QString listado =
            db::selectValue(db, QStringLiteral("SELECT NomeArquivoDocumento FROM "
                                               "DILIGENCIAANEXOSOLCREDENCIAMEN WHERE "
                                               "NrSeqDiligenciaAnexoSolCredenc = 2"))
                .toString();
        EXPECT_EQ(listado, linha) << "listed under the turn by the same name";
        if (c.guardado) {
            EXPECT_EQ(linha, guardado);
        }
        // The file kept its temporary name, so the row, the turn's entry and the message must all
        // give that name; otherwise the document could not be found again.
        if (c.enviado) {
            ASSERT_EQ(guardados.size(), 1);
            EXPECT_TRUE(guardados.front().startsWith(QLatin1String("Envio-")));
            EXPECT_EQ(linha, guardados.front());
            EXPECT_TRUE(vistas.value(0).contains(guardados.front()));
        } else if (QLatin1String(c.modo) == QLatin1String("loserename")) {
            EXPECT_EQ(guardados, QStringList());
        } else {
            EXPECT_EQ(guardados, QStringList{guardado});
            EXPECT_EQ(le(outro.root() + QStringLiteral("/Teste/") + guardado), "%PDF curriculo");
        }
        janela->parentWidget()->close();
        settle();
        exec(QStringLiteral("DELETE FROM ANEXOSOLCREDENCIAMENTO"));
        // Keeps the entry from SetUp, so the next case's document again takes position 2.
        exec(QStringLiteral("DELETE FROM DILIGENCIAANEXOSOLCREDENCIAMEN WHERE "
                            "NrSeqDiligenciaAnexoSolCredenc > 1"));
    }
}

// A row added by hand in the administrative view names no file: the program's
// answer (a diligence turn), the correction and the alteration save it as it
// is, and the documents chosen beside it are sent.
TEST_F(AnexosTest, ARowWithoutAFileIsSavedAsItIsAndTheSaveGoesOn)
{
    exec(QStringLiteral("INSERT INTO SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento, CodPessoa, "
                        "CodOrgao, SolCredenciamentoOrigem) VALUES (59, 1, 210, 58)"));
    exec(QStringLiteral("INSERT INTO HISTORICOSOLCREDENCIAMENTO (CodSolCredenciamento, "
                        "DataSolicitacao, SitCredenciamento) VALUES "
                        "(59, '2013-08-09', 10)"));
    const struct
    {
        const char* caso;
        // For the alteration the list is read from 58 and the result is checked under 59; the
        // other two cases read and save 58 itself.
        qlonglong codigo, origem;
        int turno;
        QStringList gravados;
    } casos[] = {
        {"the program's answer",
         58,
         0,
         3,
         {QStringLiteral("1  Parecer à mão"),
          QStringLiteral("2 Anexo-58-09082013-2-0.pdf Guardado"),
          QStringLiteral("3 Anexo-58-09082013-3-3.pdf Novo")}},
        {"the correction",
         58,
         0,
         0,
         {QStringLiteral("1  Parecer à mão"),
          QStringLiteral("2 Anexo-58-09082013-2-0.pdf Guardado"),
          QStringLiteral("3 Anexo-58-09082013-3-0.pdf Novo")}},
        {"the alteration",
         59,
         58,
         0,
         {QStringLiteral("1  Parecer à mão"),
          QStringLiteral("2 Anexo-58-09082013-2-0.pdf Guardado"),
          QStringLiteral("3 Anexo-59-09082013-3-0.pdf Novo")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        exec(QStringLiteral("DELETE FROM ANEXOSOLCREDENCIAMENTO"));
        // Both file names and the folder are left null, as in a row typed by hand.
        exec(QStringLiteral("INSERT INTO ANEXOSOLCREDENCIAMENTO (CodSolCredenciamento, "
                            "DataSolicitacao, NrSeq, DenominacaoAnexo) VALUES (58, "
                            "'2013-08-09', 1, 'Parecer à mão')"));
        guarda(2, QStringLiteral("cv.pdf"), QStringLiteral("Anexo-58-09082013-2-0.pdf"));
        grava(local(QStringLiteral("novo.pdf")), "%PDF novo");
        abreJanela(c.codigo, c.origem, c.turno);
        aciona("ActionAlterar");
        insere(QStringLiteral("novo.pdf"), QStringLiteral("Novo"));
        aciona("ActionSalvar");

        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
        EXPECT_EQ(anexosGravados(c.codigo), c.gravados);
        // The last expected row is the document just sent, and its stored name is taken from
        // there. It ends in -3-3 in the turn and in -3-0 outside it.
        EXPECT_EQ(le(noServidor(c.gravados.back().section(QLatin1Char(' '), 1, 1))), "%PDF novo");
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DILIGENCIAANEXOSOLCREDENCIAMEN WHERE "
                                       "NomeArquivoDocumento IS NULL")),
                  0)
            << "a row without a document is no document of the turn";
        // The document stored beforehand and the new one: the row without a file puts nothing on
        // the server.
        EXPECT_EQ(documentosNoServidor().size(), 2)
            << documentosNoServidor().join(QLatin1Char(' ')).toStdString();
        janela->parentWidget()->close();
        settle();
        // The server's folder outlasts the case. Files left there would break the count of two in
        // the next one.
        for (const QString& nome : documentosNoServidor())
            QFile::remove(noServidor(nome));
    }
}

// The administrative view's history rows of a request, each with its
// attachment rows written by the window's own save.
class JanelaHistorico : public frame::TFormAncestral
{
public:
    explicit JanelaHistorico(const frame::Contexto& contexto)
        : TFormAncestral(contexto), Historico(contexto.db)
    {
        setObjectName(QStringLiteral("JanelaHistorico"));
        // A child of the window although it is also a member. Members are destroyed before the
        // QObject base deletes its children, and a destroyed child leaves its parent's list, so it
        // is not deleted twice.
        dsHistorico.setParent(this);
        dsHistorico.setObjectName(QStringLiteral("dsHistorico"));
        Historico.setSql(QStringLiteral("SELECT CodSolCredenciamento, DataSolicitacao FROM "
                                        "HISTORICOSOLCREDENCIAMENTO WHERE "
                                        "CodSolCredenciamento = 60 ORDER BY DataSolicitacao"));
        Historico.open();
        // The grid and the attachment frame share this data set, so a click on a history row also
        // changes which attachments are listed.
        dsHistorico.setDataSet(&Historico);
        auto* layout = new QVBoxLayout(this);
        auto* grade = new ui::DBGrid(this);
        grade->setObjectName(QStringLiteral("GridHistorico"));
        grade->setDataSource(&dsHistorico);
        layout->addWidget(grade);
        Anexos = new credenciamento::TFrameAnexoSolCredenciamento(this);
        layout->addWidget(Anexos);
        Anexos->SetDataBase(contexto.db, QStringLiteral("7"));
        Anexos->SetHistorico(&Historico);
        // Here the toolbar edits the attachment rows themselves, unlike JanelaSolicitacao, where
        // it edits the request and the attachments go along with its save.
        SetDataSetAtivo(&Anexos->QueryAnexo);
        SetIDENTIFICACAO(QStringLiteral("pg0089"));
        FormCreate();
    }

    db::QueryDataSet Historico;
    ui::DataSource dsHistorico;
    credenciamento::TFrameAnexoSolCredenciamento* Anexos = nullptr;
};

class AnexosHistoricoTest : public JanelaTest
{
protected:
    void SetUp() override
    {
        JanelaTest::SetUp();
        // kAgora is initialised with the fixture object, before SetUp runs, so it can be used
        // here.
        db::Clock::setInstance(std::make_unique<testsupport::FixedClock>(kAgora));
        exec(QStringLiteral("INSERT INTO PESSOAEXTERNAENSINO (CodPessoaExterna, "
                            "NomePessoaExterna) VALUES (9, 'Helena Barros')"));
        // The request points to the external person and has no CodPessoa, so the name shown can
        // only come from PESSOAEXTERNAENSINO.
        exec(QStringLiteral("INSERT INTO SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento, "
                            "CodExaminadorExterno, CodOrgao) VALUES (60, 9, 210)"));
        exec(QStringLiteral("INSERT INTO HISTORICOSOLCREDENCIAMENTO (CodSolCredenciamento, "
                            "DataSolicitacao, SitCredenciamento) VALUES "
                            "(60, '2013-08-09', 1), (60, '2013-09-01', 3)"));
        // Both rows belong to the first history date and carry user 5 with no time of change,
        // which sets them apart from the rows the tests write as user 7.
        exec(QStringLiteral("INSERT INTO ANEXOSOLCREDENCIAMENTO (CodSolCredenciamento, "
                            "DataSolicitacao, NrSeq, DenominacaoAnexo, UsuarioUltimaAtu) VALUES "
                            "(60, '2013-08-09', 1, 'Currículo', 5), "
                            "(60, '2013-08-09', 2, 'Plano', 5)"));
        janela = new JanelaHistorico(principal->contexto());
        principal->mdiArea()->addSubWindow(janela)->show();
        settle();
    }
    void TearDown() override
    {
        db::Clock::setInstance(nullptr);
        JanelaTest::TearDown();
    }

    // Novo, the description typed, Salvar.
    void novoAnexo(const QString& denominacao)
    {
        aciona("ActionNovo");
        // With the list enabled, a click could move to another row while the new one is still
        // unfinished.
        EXPECT_FALSE(
            ui::requireChild<ui::DBGrid>(*janela, QStringLiteral("DBGridAnexo"))->isEnabled())
            << "the list stays on the row being written";
        QTest::keyClicks(
            ui::requireChild<ui::DBMemo>(*janela, QStringLiteral("DBRichEditDenominacao")),
            denominacao);
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList());
    }

    const QDateTime kAgora{QDate(2013, 9, 2), QTime(14, 5)};
    JanelaHistorico* janela = nullptr;
};

TEST_F(AnexosHistoricoTest, ARowAddedTakesTheNextNumberOfItsHistoryRow)
{
    // A reference to the frame's live data set: its count follows the history row chosen below.
    db::DataSet& lista = janela->Anexos->QueryAnexo;
    ASSERT_EQ(lista.recordCount(), 2);
    EXPECT_EQ(lista.field(QStringLiteral("NomePessoa")).asString(), QStringLiteral("Helena Barros"))
        << "an external person's request is listed like any other";

    // The first history row is current after opening, so this one joins the two of 2013-08-09 and
    // gets number 3.
    novoAnexo(QStringLiteral("Ata d'Ouro"));
    auto* historico = ui::requireChild<ui::DBGrid>(*janela, QStringLiteral("GridHistorico"));
    QTest::mouseClick(historico->viewport(), Qt::LeftButton, {},
                      historico->visualRect(historico->model()->index(1, 0)).center());
    settle();
    // The second date has no attachments yet, so the next number there is 1: numbering goes by
    // request and date, not by request alone.
    EXPECT_EQ(lista.recordCount(), 0);
    novoAnexo(QStringLiteral("Parecer"));

    const db::RowSet linhas = db::select(
        db, QStringLiteral("SELECT DataSolicitacao, NrSeq, DenominacaoAnexo, UsuarioUltimaAtu, "
                           "DataUltimaAtu FROM ANEXOSOLCREDENCIAMENTO ORDER BY "
                           "DataSolicitacao, NrSeq"));
    QStringList gravadas;
    for (int i = 0; i < linhas.size(); ++i)
        gravadas << QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(
                            linhas.date(i, QStringLiteral("DataSolicitacao")).toString(Qt::ISODate),
                            linhas.value(i, 1).toString(), linhas.value(i, 2).toString(),
                            linhas.value(i, 3).toString(),
                            linhas.dateTime(i, QStringLiteral("DataUltimaAtu"))
                                .toString(QStringLiteral("dd/MM HH:mm")));
    // The two earlier rows still show user 5 and end in a blank, their time being null. Adding a
    // row must not stamp its neighbours with the current user and time.
    EXPECT_EQ(gravadas, (QStringList{QStringLiteral("2013-08-09 1 Currículo 5 "),
                                     QStringLiteral("2013-08-09 2 Plano 5 "),
                                     QStringLiteral("2013-08-09 3 Ata d'Ouro 7 02/09 14:05"),
                                     QStringLiteral("2013-09-01 1 Parecer 7 02/09 14:05")}));
}

} // namespace
