// "Solicitação de Credenciamento de Docentes" from the main window, filled as
// a person fills it: the toolbar, the search buttons and their dialogs, the
// dates typed, the scope list by keyboard, the attachments picked, the
// summary confirmed.
#include "credenciamento/formsolcredenciamentodocente.h"
#include "credenciamento/janelas.h"
#include "frame/direitos.h"
#include "frame/formpreview.h"
#include "frame/servidordocumentos.h"
#include "platform/db/clock.h"
#include "platform/ui/dbwidgets.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "tests/credenciamento/relatoriosfixture.h"
#include "tests/ensino/outramesa.h"
#include "tests/support/digita.h"
#include "tests/support/falhasimulada.h"
#include "tests/support/fixedclock.h"
#include "tests/support/ftpserver.h"
#include "tests/support/janelafixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QToolButton>

namespace {

using credenciamento::TFormSolCredenciamentoDocente;
using credtest::u8;

constexpr qlonglong kMusica = 200, kLetras = 210;
// The last code belongs to another numbering: an external person is stored in CodExaminadorExterno
// with CodPessoa left null, while the other three are values of CodPessoa.
constexpr qlonglong kBeatriz = 501, kCarlos = 502, kDavi = 503, kIrene = 1;

// What one filing chooses and types; an empty scope keeps the one offered.
struct Pedido
{
    // The defaults together make a filing that passes, so a test case names just the fields it
    // changes.
    qlonglong programa = kLetras;
    qlonglong pessoa = kBeatriz;
    const char* busca = "BEA"; // typed in the person search
    int vinculo = 4;           // 0: none chosen (an external person's is fixed)
    const char* escopo = "Grupo de Níveis";
    // Dates are typed as bare digits, day, month and year, and the box supplies the slashes:
    // 25112009 reads back as 25/11/2009.
    const char* inicio = "15062012";
    const char* fim = "14062016";
    // Typed like the dates, without the slash: 052009 is stored as 05/2009.
    const char* ata = "052009";
    int ataDesde = 0; // places of the minutes' number passed over with the arrow key
    const char* dataAta = "10112009";
    const char* outras = "";
};

// The programs of Music (200) and Letters (210); Beatriz a servant since
// 2000, Carlos a servant retired on 01/06/2015, Davi a collaborator of Music
// since 2010, Irene an external person; Elisa (504) a student of Letters
// since 02/03/2009. Beatriz holds an approved recredentialing of Music for
// 2011-2014 (request 90). The user is person 7, on the server's date
// 12/08/2013; the document server on loopback.
class SolicitacaoTest : public janelatest::JanelaTest
{
protected:
    void SetUp() override
    {
        JanelaTest::SetUp();
        credtest::cenario(db);
        // Unit 210 has to be there before the statements below, which refer to it or update the
        // units as a whole.
        testsupport::insere(db,
                            testsupport::Unidade{.codigo = kLetras,
                                                 .nome = u8("Programa de Pós-Graduação em Letras"),
                                                 .superior = 1});
        // Runs after unit 210 is inserted, so both programs get an upper-case search name and an
        // acronym, PPG200 and PPG210.
        exec(u8("UPDATE ADMINI.ORGAO SET NomeConsulta = UPPER(NomeOrgao), SiglaOrgao = 'PPG' || "
                "CAST(CodOrgao AS VARCHAR(5))"));
        exec(u8("INSERT INTO ADMINI.ORGAOQORVA (CodOrgao, TipoOrgao, StatusOrgao) VALUES "
                "(200, 11, 'A'), (210, 11, 'A')"));
        exec(u8("INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao) VALUES (21, 210)"));
        // Course 300 moves to unit 210, the program for which the co-advising cases file.
        exec(u8("UPDATE CURSOPG SET CodOrgao = 210 WHERE CodCurso = 300"));
        // The searches type upper-case beginnings such as IRE, so the search name has to be in
        // upper case.
        exec(u8("UPDATE PESSOAEXTERNAENSINO SET NomeConsulta = 'IRENE CASTRO'"));
        // Types 2, 3 and 5 join those of the base scenario, so that the list offered can differ by
        // date: 1, 2, 3 before 2004 and 1, 4, 5, 6 from then on.
        for (const auto& [codigo, nome] : {std::pair{2, "Visitante"}, std::pair{3, "Participante"},
                                           std::pair{5, "Estada Curta"}})
            credtest::exec(db,
                           "INSERT INTO TIPOVINCULOCREDENCIADO (CodTipoVinculoCredenciado, "
                           "DenominacaoVinculoCredenciado) VALUES (:C, :N)",
                           {{u8("C"), codigo}, {u8("N"), u8(nome)}});
        exec(u8("INSERT INTO ADMINI.SERVIDOR (MatriculaServidor, CodPessoa) VALUES (1, 501), "
                "(2, 502)"));
        // Both servants start on 1 January 2000. The retirement date 2015-06-01 falls inside the
        // default period 15/06/2012 to 14/06/2016, which is what makes the filing for 502 fail;
        // 501 has no end date.
        exec(u8("INSERT INTO ADMINI.DADOFUNCIONAL (MatriculaServidor, NrVinculo, "
                "DataEfetivoExercicioQorva, DataAposentadoria) VALUES (1, 1, '2000-01-01', NULL), "
                "(2, 1, '2000-01-01', '2015-06-01')"));
        // The NrSeq of this period, 1, is what a filing for 503 stores in NrSeqColaborador. Its
        // start in 2010 lies before the default period but after the 15/06/2009 that one case
        // types.
        exec(u8("INSERT INTO COLABORADOR (CodPessoa, NrSeq, DataInicio, CodOrgao) VALUES "
                "(503, 1, '2010-01-01', 200)"));
        // Code 90 is the highest in the table, so the first filing of a test becomes 91. Its
        // period 2011 to 2014 overlaps the default one, but in Music, while the default program is
        // Letters.
        credtest::pedido(db, {.codigo = 90, .pessoa = kBeatriz, .grupo = 2});
        credtest::historico(db, {.pedido = 90,
                                 .data = credtest::quando(2010, 12, 1),
                                 .situacao = 6,
                                 .inicio = credtest::quando(2011, 1, 1),
                                 .fim = credtest::quando(2014, 12, 31)});

        ASSERT_TRUE(servidor.started()) << "pyftpdlib did not start";
        // Documents filed in these tests arrive in the folder Teste, and documentosNoServidor
        // lists that folder, so it must exist before the first upload.
        QDir(servidor.root()).mkpath(u8("Teste"));
        frame::ConfiguraServidorDocumentos(
            {servidor.settings(), u8("producao"), pastaLocal.filePath(u8("baixados"))});
        // Global state, cleared again in TearDown.
        frame::ServidorAtual() = u8("teste");
        // The fixed date shows up in many expectations: the request date, the bonds offered and
        // the 12082013 in the names of stored documents.
        relogio(QDate(2013, 8, 12));

        credenciamento::RegistraJanelas(*principal);
        principal->acao(u8("ActionSolCredenciamentoDocente"))->setEnabled(true);
        // With the full scope the user's unit rights do not narrow the searches; the
        // restricted-user test turns it off and supplies rights of its own.
        principal->usuario.EscopoTotal = true;
        // Comes back as UsuarioUltimaAtu in the request and its history, where the tests expect 7.
        principal->usuario.CodPessoa = u8("7");
    }

    // Undoes what SetUp changed outside the fixture, the clock and the current server, so that the
    // next test in the process does not inherit them.
    void TearDown() override
    {
        janela = nullptr;
        db::Clock::setInstance(nullptr);
        frame::ServidorAtual().clear();
        JanelaTest::TearDown();
    }

    // Replaces the program's clock by one that stands still at 10:30 on the given day. The time is
    // not midnight, so a request date stored together with its time would show up against the
    // expected 00:00. A test may call this again to change the day.
    static void relogio(const QDate& dia)
    {
        db::Clock::setInstance(
            std::make_unique<testsupport::FixedClock>(QDateTime(dia, QTime(10, 30))));
    }

    // The cast gives null if another kind of window is in front. The ASSERT then leaves just this
    // helper and the test itself runs on, so a failure here is the one to look at first.
    void abre()
    {
        aciona("ActionSolCredenciamentoDocente");
        janela = qobject_cast<TFormSolCredenciamentoDocente*>(ativa());
        ASSERT_NE(janela, nullptr);
    }

    // Dereferences `janela`, so abre must have run before.
    template <class T> T* filho(const char* nome) { return ui::requireChild<T>(*janela, u8(nome)); }

    // A search button clicked, the row of the value chosen in its dialog
    // (after typing `busca` and searching, when given).
    void escolhe(const char* botao, const char* campo, const QVariant& valor,
                 const char* busca = nullptr)
    {
        // The script is queued before the click, because the dialog runs inside the click and must
        // be answered from there. It captures by copy; the pointers have to refer to text that
        // still exists when the dialog opens, as string literals do.
        dialogos->addScript([campo, valor, busca](QDialog& d) {
            if (busca) {
                QTest::keyClicks(d.findChild<QLineEdit*>(u8("EditAcha")), u8(busca));
                d.findChild<QPushButton*>(u8("btLocaliza"))->click();
            }
            escolheNaPesquisa(d, u8(campo), valor);
        });
        QTest::mouseClick(filho<QToolButton>(botao), Qt::LeftButton);
        settle();
        // A script left over means that the click opened no dialog, for instance because the
        // button was disabled. It is reported here with the button's name; otherwise the next
        // dialog would take a script meant for this one.
        EXPECT_EQ(dialogos->pendingScripts(), 0) << botao;
    }

    // The box emptied, then the text typed from the place `desde` (reached
    // with the arrow key).
    void digita(const char* campo, const char* texto, int desde = 0)
    {
        auto* edit = filho<QLineEdit>(campo);
        testsupport::foca(edit);
        edit->selectAll();
        // Emptied with keys rather than setText, because QLineEdit emits textEdited for a user's
        // typing but not for setText.
        QTest::keyClick(edit, Qt::Key_Backspace);
        // One arrow key for each place passed over. With `desde` 1 and the text "5" the first
        // place stays blank and the 5 lands in the second, a number that the window refuses.
        for (int i = 0; i < desde; ++i)
            QTest::keyClick(edit, Qt::Key_Right);
        QTest::keyClicks(edit, u8(texto));
    }

    void escolheEscopo(const char* nome)
    {
        auto* combo = filho<QComboBox>("ComboEscopo");
        const int alvo = combo->findText(u8(nome));
        // findText gives -1 for a name not in the list. Without this stop the loop below would
        // press Up for ever, since the box cannot go below entry 0.
        ASSERT_GE(alvo, 0) << nome;
        testsupport::foca(combo);
        // The position is read again after each key, so the loop works in both directions and
        // presses nothing if the wanted scope is already shown.
        while (combo->currentIndex() != alvo)
            QTest::keyClick(combo, combo->currentIndex() < alvo ? Qt::Key_Down : Qt::Key_Up);
        settle();
    }

    // Novo, then every field of the request as a person fills it.
    void preenche(const Pedido& p)
    {
        aciona("ActionNovo");
        // The order matters: the window refuses the person search until a program is chosen, and
        // choosing a person can reset bond and scope, so those two come after the person.
        escolhe("BotaoPrograma", "CodOrgao", p.programa);
        escolhe("BotaoNome", "CodPessoa", p.pessoa, p.busca);
        digita("DBEditAta", p.ata, p.ataDesde);
        digita("DBEditDataAta", p.dataAta);
        // For an external person the bond button is disabled; a click would open no dialog and
        // leave the script of escolhe pending.
        if (p.vinculo)
            escolhe("BotaoVinculo", "CodTipoVinculoCredenciado", p.vinculo);
        // Tests for an empty string, not for null: with "" the scope that the window offers stays.
        if (*p.escopo)
            escolheEscopo(p.escopo);
        // Read from the box and not from `p.escopo`, because an external person puts the window on
        // co-advising by itself. The scope shown decides what else is asked: a level group, a
        // student, or nothing further for teaching.
        const QString escopo = filho<QComboBox>("ComboEscopo")->currentText();
        if (escopo == u8("Grupo de Níveis"))
            escolhe("BotaoNivel", "CodGrupoNivelCredenciado", 2);
        else if (escopo == u8("Co-Orientação"))
            escolhe("BotaoAluno", "CodPessoa", 504);
        digita("DBEditInicio", p.inicio);
        digita("DBEditFim", p.fim);
        // Typed text beyond ASCII reaches the box as an input method would put it.
        filho<QPlainTextEdit>("MemoOutrasInformacoes")->insertPlainText(u8(p.outras));
    }

    // Salvar, the summary answered with OK (or Cancel).
    void salva(bool confirma = true)
    {
        // Queued before the action, since the summary opens while Salvar runs. The title is
        // checked inside the script, so that OK is not given to some other dialog unnoticed.
        dialogos->addScript([confirma](QDialog& d) {
            EXPECT_EQ(d.windowTitle(),
                      u8("Confirmação de Solicitação de Credenciamento de Docente"));
            d.findChild<QPushButton*>(confirma ? u8("OKBtn") : u8("CancelBtn"))->click();
        });
        aciona("ActionSalvar");
    }

    // Searches below the main window at any depth and gives null while no report is open.
    frame::TFormPreview* preview() const { return principal->findChild<frame::TFormPreview*>(); }

    // Closes the report, if one is open, and brings the request window to the front again. It may
    // be called without a report.
    void fechaPreview()
    {
        if (frame::TFormPreview* p = preview()) {
            // Inside the MDI area the preview sits in a QMdiSubWindow, and that frame is what has
            // to be closed; a preview standing alone is closed directly.
            if (auto* sub = qobject_cast<QMdiSubWindow*>(p->parentWidget()))
                sub->close();
            else
                p->close();
            settle();
        }
        if (auto* sub = qobject_cast<QMdiSubWindow*>(janela->parentWidget()))
            principal->mdiArea()->setActiveSubWindow(sub);
        settle();
    }

    QString local(const QString& nome) const { return pastaLocal.filePath(nome); }
    QStringList documentosNoServidor() const
    {
        // Sorted by name, so the result can be compared with a fixed list. An empty list also
        // comes back if the folder is missing.
        return QDir(servidor.root() + u8("/Teste")).entryList(QDir::Files, QDir::Name);
    }
    static void grava(const QString& caminho, const QByteArray& conteudo)
    {
        // No explicit close is needed: QFile flushes and closes when it goes out of scope, before
        // the caller uses the file.
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    // `arquivo` must already be in the local folder. The description is typed after the insertion,
    // so it belongs to the document just added.
    void anexa(const QString& arquivo, const char* descricao)
    {
        arquivos->answer(local(arquivo));
        QTest::mouseClick(filho<QPushButton>("BtnInserirAnexo"), Qt::LeftButton);
        settle();
        QTest::keyClicks(filho<ui::DBMemo>("DBRichEditConteudo"), u8(descricao));
    }

    // The bond rows the bond search lists; the first one is taken.
    QStringList vinculosOferecidos()
    {
        QStringList codigos;
        // The list is filled through a reference to a local, which works because the dialog has
        // closed before this function returns. The lambda returns nothing, as ASSERT_NE requires.
        dialogos->addScript([&codigos](QDialog& d) {
            auto* grade = d.findChild<ui::DBGrid*>(u8("Grid"));
            ASSERT_NE(grade, nullptr);
            db::DataSet& linhas = *grade->dataSource()->dataSet();
            // Walks the data set behind the grid rather than the cells, so it reads the codes
            // whether or not a column shows them.
            for (linhas.first(); !linhas.eof(); linhas.next())
                codigos << linhas.field(u8("CodTipoVinculoCredenciado")).asString();
            // Bond 1 is taken because it is on offer both before and after 2004, so the choice
            // works for either date.
            escolheNaPesquisa(d, u8("CodTipoVinculoCredenciado"), 1);
        });
        QTest::mouseClick(filho<QToolButton>("BotaoVinculo"), Qt::LeftButton);
        settle();
        return codigos;
    }

    // Counts request 90 of the set-up too, so a test starts from 1 and not from 0.
    int requests() { return count(u8("SELECT COUNT(*) FROM SOLICITACAOCREDENCIAMENTO")); }

    testsupport::LoopbackFtpServer servidor;
    QTemporaryDir pastaLocal;
    // The scripted services live as long as the fixture object, which GoogleTest creates anew for
    // each test, so no script passes from one test to the next.
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
    util::ScopedSeam<ui::FileDialogProvider, ui::ScriptedFileDialogProvider> arquivos;
    util::ScopedSeam<ui::ProgressService, ui::ScriptedProgressService> progresso;
    TFormSolCredenciamentoDocente* janela = nullptr;
};

// The checks before the save, in one window one filing after another: a
// refused filing is cancelled, a passing one files and prints.
TEST_F(SolicitacaoTest, FilingChecks)
{
    const QString ativo = u8("Este professor tem um credenciamento ativo.\nSe desejar faça uma "
                             "Alteração de Credenciamento!");
    // Two pairs of cases fix a limit to the day. 15/06/2012 to 15/06/2018 makes six whole years
    // and is refused; one day less makes five and is filed. A co-advising start on 01/03/2009 is
    // refused and one on 02/03/2009, the student's ingress itself, is filed. Filed requests stay
    // in the database, so later cases also run beside overlapping new requests of the same person
    // and program, which do not block them.
    const struct
    {
        const char* caso;
        Pedido pedido;
        QString recusa; // empty: filed
    } casos[] = {
        {"six whole years",
         {.inicio = "15062012", .fim = "15062018"},
         u8("Credenciamento não pode ter prazo maior que 5 anos!")},
        {"a day short of six years", {.inicio = "15062012", .fim = "14062018"}, {}},
        {"the minutes' number left blank",
         {.ata = ""},
         u8("Campo 'Número da Ata da Comissão' deve ser preenchido! Verifique.")},
        // Only its first place left blank refuses a number; a short one is
        // the minutes' number as typed.
        {"the minutes' year typed past the slash",
         {.ata = "/2009"},
         u8("Campo 'Número da Ata da Comissão' deve ser preenchido! Verifique.")},
        {"the minutes' number typed from its second place",
         {.ata = "5", .ataDesde = 1},
         u8("Campo 'Número da Ata da Comissão' deve ser preenchido! Verifique.")},
        {"the minutes' number without its year", {.ata = "05"}, {}},
        {"an end before the start",
         {.inicio = "15062012", .fim = "14062012"},
         u8("Início deve ser anterior a Fim de Credenciamento! Verifique.")},
        {"teaching scope with a permanent bond",
         {.vinculo = 1, .escopo = "Ensino"},
         u8("Se Escopo é Ensino, Vínculo com o Programa deve ser Colaborador!")},
        {"a servant retired within the period",
         {.pessoa = kCarlos, .busca = "CARL"},
         u8("Professor deve ser ativo no período selecionado para o credenciamento!")},
        {"a collaborator not yet in office at the start",
         {.pessoa = kDavi, .busca = "DAV", .inicio = "15062009", .fim = "14062012"},
         u8("Professor deve ser ativo no período selecionado para o credenciamento!")},
        {"a collaborator in office", {.pessoa = kDavi, .busca = "DAV"}, {}},
        {"an approved recredentialing of the same program overlaps", {.programa = kMusica}, ativo},
        {"the approved recredentialing starts within the new period",
         {.programa = kMusica, .inicio = "01012009", .fim = "01012011"},
         ativo},
        {"the approved recredentialing is of another program", {.programa = kLetras}, {}},
        {"co-advising before the student's ingress",
         {.pessoa = kIrene,
          .busca = "IRE",
          .vinculo = 0,
          .escopo = "",
          .inicio = "01032009",
          .fim = "01032013"},
         u8("Data de Início deve ser maior que o ingresso do aluno")},
        {"an external person co-advising from the ingress on",
         {.pessoa = kIrene,
          .busca = "IRE",
          .vinculo = 0,
          .escopo = "",
          .inicio = "02032009",
          .fim = "01032013"},
         {}},
    };
    abre();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const int antes = requests();
        preenche(c.pedido);
        // Taken after the form is filled, because filling runs search dialogs of its own; from
        // here on just a summary could raise the number.
        const qsizetype dialogosAntes = dialogos->ran().size();
        if (c.recusa.isEmpty()) {
            salva();
            EXPECT_EQ(novasMensagens(), QStringList());
            EXPECT_EQ(requests(), antes + 1);
            // The state of the window tells the outcomes apart: Navegando after a filing, still
            // Inclusao after a refusal.
            EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
            EXPECT_NE(preview(), nullptr);
            // Closed in each round, or the check above could be met by the report of an earlier
            // case.
            fechaPreview();
        } else {
            // Triggers the action directly instead of calling salva: no summary may open here, and
            // a script queued for it would be taken by the first search of the next case.
            aciona("ActionSalvar");
            EXPECT_EQ(novasMensagens(), QStringList{c.recusa});
            EXPECT_EQ(dialogos->ran().size(), dialogosAntes) << "no summary for a refused filing";
            EXPECT_EQ(janela->Estado(), frame::EstadoForm::Inclusao);
            EXPECT_EQ(requests(), antes);
            // Leaves the refused filing, so that the next case can begin with Novo.
            aciona("ActionCancelar");
        }
    }
    // Who was filed for: a collaborator with the period chosen, an external
    // person in the examiners' column with the non-teaching bond.
    const db::RowSet pedidos = db::select(
        db, u8("SELECT CodPessoa, NrSeqColaborador, CodExaminadorExterno, "
               "CodTipoVinculoCredenciado, EscopoCredenciamento, CodPessoaAlunoPG FROM "
               "SOLICITACAOCREDENCIAMENTO WHERE CodPessoa = 503 OR CodExaminadorExterno = 1"));
    // One line for each request: person, collaborator period, external examiner, bond, scope and
    // student, with a dash for null.
    QStringList linhas;
    for (int i = 0; i < pedidos.size(); ++i) {
        QStringList valores;
        for (int col = 0; col < 6; ++col)
            valores << (pedidos.value(i, col).isNull() ? u8("-")
                                                       : pedidos.value(i, col).toString());
        linhas << valores.join(u8(" "));
    }
    // The query has no ORDER BY, so the lines are sorted here; the dash sorts before the digits
    // and puts the external person first.
    linhas.sort();
    // The external person has bond 6, scope 7 and student 504; the collaborator has period 1, bond
    // 4, scope 4 and no student. One line for each of them also shows that their refused cases
    // left no row.
    EXPECT_EQ(linhas, (QStringList{u8("- - 1 6 7 504"), u8("503 1 - 4 4 -")}));
    // The short number is minutes of its own, beside the 05/2009 of the others.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ADMINI.DIPLOMALEGAL WHERE IdentificacaoDocumento = "
                       "'05/'")),
              1);
    // Several cases were filed with 05/2009 and share one instrument: a number already registered
    // is found again and not entered twice.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ADMINI.DIPLOMALEGAL WHERE IdentificacaoDocumento = "
                       "'05/2009'")),
              1);
}

// The person search shows its periods' dates as the program writes dates.
TEST_F(SolicitacaoTest, ThePersonSearchShowsDatesAsDayMonthYear)
{
    abre();
    aciona("ActionNovo");
    escolhe("BotaoPrograma", "CodOrgao", kLetras);
    QStringList datas;
    // Makes three searches within one opening of the dialog and gathers the lines found, so that a
    // single check afterwards covers the servants and the collaborator.
    dialogos->addScript([&datas](QDialog& d) {
        auto* grade = d.findChild<ui::DBGrid*>(u8("Grid"));
        ASSERT_NE(grade, nullptr);
        auto* busca = d.findChild<QLineEdit*>(u8("EditAcha"));
        for (const char* nome : {"BEA", "CARL", "DAV"}) {
            busca->selectAll();
            // The box still holds the previous name, which has to go before the next is typed.
            QTest::keyClick(busca, Qt::Key_Backspace);
            QTest::keyClicks(busca, u8(nome));
            d.findChild<QPushButton*>(u8("btLocaliza"))->click();
            // Read through the grid's model, which gives the text as it is shown; the values in
            // the data set would not reveal how a date is written.
            const QAbstractItemModel* modelo = grade->model();
            for (int linha = 0; linha < modelo->rowCount(); ++linha) {
                QStringList celulas;
                for (int col = 0; col < modelo->columnCount(); ++col) {
                    const QString titulo = modelo->headerData(col, Qt::Horizontal).toString();
                    // Columns are picked by title, so their position and any further columns do
                    // not matter.
                    if (titulo == u8("Nome") || titulo == u8("Início") || titulo == u8("Fim"))
                        celulas << modelo->index(linha, col).data().toString();
                }
                datas << celulas.join(u8(" | "));
            }
        }
        // Left without a choice: the test is about what the search shows, and the request stays as
        // it was.
        d.findChild<QPushButton*>(u8("btCancelar"))->click();
    });
    QTest::mouseClick(filho<QToolButton>("BotaoNome"), Qt::LeftButton);
    settle();
    EXPECT_EQ(dialogos->pendingScripts(), 0);
    // A period without an end leaves the last cell empty, so the line ends with the separator. The
    // retired servant's line below has both dates.
    EXPECT_TRUE(datas.contains(u8("Beatriz Lima | 01/01/2000 | ")))
        << datas.join(u8("\n")).toStdString();
    EXPECT_TRUE(datas.contains(u8("Carlos Souza | 01/01/2000 | 01/06/2015")))
        << datas.join(u8("\n")).toStdString();
    EXPECT_TRUE(datas.contains(u8("Davi Rocha | 01/01/2010 | ")))
        << datas.join(u8("\n")).toStdString();
}

// The bonds offered follow the request's date: the old ones before 2004.
TEST_F(SolicitacaoTest, TheBondsOfferedFollowTheRequestDate)
{
    // The two days lie on either side of the change: type 1 is offered on both, 2 and 3 just
    // before it, 4, 5 and 6 just after it.
    const struct
    {
        QDate dia;
        QStringList vinculos;
    } casos[] = {
        {QDate(2003, 12, 30), {u8("1"), u8("2"), u8("3")}},
        {QDate(2004, 1, 1), {u8("1"), u8("4"), u8("5"), u8("6")}},
    };
    abre();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.dia.toString(Qt::ISODate).toStdString());
        // The clock is set before Novo, because Novo dates the request, and the bond search goes
        // by that date.
        relogio(c.dia);
        aciona("ActionNovo");
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Inclusao);
        EXPECT_EQ(filho<QLineEdit>("DBEditDataSolicitacao")->text(),
                  c.dia.toString(u8("dd/MM/yyyy")));
        EXPECT_EQ(vinculosOferecidos(), c.vinculos);
        // Ends this request; the next round needs a new one to get the new date.
        aciona("ActionCancelar");
    }
}

// An external person takes the bond "Não-Docente" and co-advising, both
// locked; a teacher chosen next frees them again.
TEST_F(SolicitacaoTest, AnExternalPersonGetsTheNonTeachingBondAndCoAdvising)
{
    abre();
    aciona("ActionNovo");
    // No script is queued for this click: without a program there is a message and no search
    // dialog.
    QTest::mouseClick(filho<QToolButton>("BotaoNome"), Qt::LeftButton);
    EXPECT_EQ(novasMensagens(), QStringList{u8("Escolha um programa antes!")});
    escolhe("BotaoPrograma", "CodOrgao", kLetras);
    escolhe("BotaoNome", "CodPessoa", kIrene, "IRE");
    EXPECT_EQ(filho<QLineEdit>("EditNome")->text(), u8("Irene Castro"));
    EXPECT_EQ(filho<QLineEdit>("EditVinculo")->text(), u8("Não-Docente"));
    EXPECT_FALSE(filho<QToolButton>("BotaoVinculo")->isEnabled());
    EXPECT_FALSE(filho<QComboBox>("ComboEscopo")->isEnabled());
    EXPECT_EQ(filho<QComboBox>("ComboEscopo")->currentText(), u8("Co-Orientação"));
    // The window keeps the kind of the chosen person, EXTERNO or SERVIDOR, beside the name shown.
    EXPECT_EQ(janela->VinculoPessoaEscolhida(), u8("EXTERNO"));

    escolhe("BotaoNome", "CodPessoa", kBeatriz, "BEA");
    // The bond that came with the external person is taken away again, so one for the teacher has
    // to be chosen.
    EXPECT_EQ(filho<QLineEdit>("EditVinculo")->text(), QString());
    EXPECT_TRUE(filho<QToolButton>("BotaoVinculo")->isEnabled());
    EXPECT_TRUE(filho<QComboBox>("ComboEscopo")->isEnabled());
    EXPECT_EQ(janela->VinculoPessoaEscolhida(), u8("SERVIDOR"));

    // The next request starts free again, with the teaching scope.
    escolhe("BotaoNome", "CodPessoa", kIrene, "IRE");
    // Cancelled while the external person is still chosen, so the locks are on at this moment and
    // must not carry over to the next request.
    aciona("ActionCancelar");
    aciona("ActionNovo");
    EXPECT_TRUE(filho<QToolButton>("BotaoVinculo")->isEnabled());
    EXPECT_TRUE(filho<QComboBox>("ComboEscopo")->isEnabled());
    EXPECT_EQ(filho<QComboBox>("ComboEscopo")->currentText(), u8("Ensino"));
}

// A user without every unit: only the programs where it may file, and the
// collaborators only while it holds filing rights somewhere, each listed once.
TEST_F(SolicitacaoTest, ARestrictedUserSeesItsProgramsAndCollaboratorsOnce)
{
    principal->usuario.EscopoTotal = false;
    frame::criaTabelaDireitos(principalDb, {}, {});
    // Removes whatever rights the table was created with, so that the four inserted below are the
    // whole of this user's rights.
    db::exec(principalDb, u8("DELETE FROM DIREITOSORGAOPG"));
    // Unit 200 comes in through two applications and must still give one program and list the
    // collaborator once. Unit 1340 has a right but is not offered as a program, and the pg0205
    // right on 210 does not let the user file there.
    for (const auto& [orgao, aplicacao] : {std::pair{200, "pg0070"}, std::pair{200, "gerencia"},
                                           std::pair{1340, "gerencia"}, std::pair{210, "pg0205"}})
        db::exec(principalDb,
                 u8("INSERT INTO DIREITOSORGAOPG (CodOrgao, Escopo, Aplicacao) VALUES (:O, 'E', "
                    ":A)"),
                 {{u8("O"), orgao}, {u8("A"), u8(aplicacao)}});
    abre();
    aciona("ActionNovo");
    // The only program offered is taken without a choice.
    QTest::mouseClick(filho<QToolButton>("BotaoPrograma"), Qt::LeftButton);
    settle();
    EXPECT_EQ(filho<QLineEdit>("EditPrograma")->text(), u8("Programa de Pós-Graduação em Música"));

    // Searches for the text and returns the rows found as name and bond, taking the first of them
    // so that the dialog closes.
    const auto pessoas = [this](const char* busca) {
        QStringList achadas;
        dialogos->addScript([&achadas, busca](QDialog& d) {
            QTest::keyClicks(d.findChild<QLineEdit*>(u8("EditAcha")), u8(busca));
            d.findChild<QPushButton*>(u8("btLocaliza"))->click();
            db::DataSet& linhas = *d.findChild<ui::DBGrid*>(u8("Grid"))->dataSource()->dataSet();
            for (linhas.first(); !linhas.eof(); linhas.next())
                achadas << linhas.field(u8("NomePessoa")).asString() + u8(" ") +
                               linhas.field(u8("Vinculo")).asString();
            // Without a row there is nothing to choose, so the dialog is rejected; it would
            // otherwise be left without an answer.
            if (linhas.isEmpty()) {
                d.reject();
                return;
            }
            // The loop above has run past the last row, so the cursor goes back to a real one
            // before the person's code is read.
            linhas.first();
            escolheNaPesquisa(d, u8("CodPessoa"), linhas.field(u8("CodPessoa")).value());
        });
        QTest::mouseClick(filho<QToolButton>("BotaoNome"), Qt::LeftButton);
        settle();
        return achadas;
    };
    EXPECT_EQ(pessoas("DAV"), QStringList{u8("Davi Rocha COLABORADOR")});
    // What remains is pg0205 on unit 210, which is no filing right. The collaborator drops out of
    // the search, while the servant, who does not depend on it, is still found.
    db::exec(principalDb, u8("DELETE FROM DIREITOSORGAOPG WHERE Aplicacao <> 'pg0205'"));
    EXPECT_EQ(pessoas("DAV"), QStringList());
    EXPECT_EQ(pessoas("BEA"), QStringList{u8("Beatriz Lima SERVIDOR")});
}

// Minutes 05/2009 of the Letters committee are registered already.
class SolicitacaoGravacaoTest : public SolicitacaoTest
{
protected:
    void SetUp() override
    {
        SolicitacaoTest::SetUp();
        // Dated 10/11/2009, the date typed by default, so a default filing agrees with this
        // instrument in number and date.
        credtest::diploma(db, "PG00000042", "05/2009", QDate(2009, 11, 10), 16);
        // Assigned to unit 210, so a Letters filing with the number 05/2009 finds this instrument
        // instead of registering another.
        exec(u8("UPDATE ADMINI.DIPLOMALEGAL SET OrgaoEmissor = 210"));
        grava(local(u8("curriculo.pdf")), "%PDF curriculo");
        // The extension differs from the first file's, which lets the tests see that the stored
        // name keeps the original one.
        grava(local(u8("plano.docx")), "PK plano");
    }

    // Beatriz in Letters, a level group, the minutes 05/2009, two documents.
    void preencheComAnexos()
    {
        // The text has accents and an apostrophe, which would end an SQL literal if it were pasted
        // into a statement; the tests expect it back unchanged.
        preenche({.outras = "Orientação de D'Ávila"});
        anexa(u8("curriculo.pdf"), "Curriculo");
        anexa(u8("plano.docx"), "Plano de trabalho");
    }

    // One line for each history row except that of request 90, which comes from the set-up. The
    // hour is included to show that the request date is stored without a time.
    QStringList historico()
    {
        QStringList s;
        const db::RowSet h = db::select(
            db, u8("SELECT CodSolCredenciamento, DataSolicitacao, SitCredenciamento, DataInicio, "
                   "DataFim, AtoLegalComissaoPG, PropostaAtuacao, UsuarioUltimaAtu FROM "
                   "HISTORICOSOLCREDENCIAMENTO WHERE CodSolCredenciamento <> 90"));
        for (int i = 0; i < h.size(); ++i)
            s << h.value(i, 0).toString() + u8(" ") +
                     h.dateTime(i, u8("DataSolicitacao")).toString(u8("dd/MM/yyyy hh:mm")) +
                     u8(" ") + h.value(i, 2).toString() + u8(" ") +
                     h.dateTime(i, u8("DataInicio")).toString(u8("dd/MM/yyyy")) + u8("-") +
                     h.dateTime(i, u8("DataFim")).toString(u8("dd/MM/yyyy")) + u8(" ") +
                     h.value(i, 5).toString() + u8(" ") + h.value(i, 6).toString() + u8(" ") +
                     h.value(i, 7).toString();
        return s;
    }

    // Reads the whole table without a filter, since the set-up leaves it empty; a document left
    // behind under any request would appear.
    QStringList anexos()
    {
        QStringList s;
        const db::RowSet a = db::select(
            db, u8("SELECT CodSolCredenciamento, NrSeq, NomeArquivoDocumento, DenominacaoAnexo "
                   "FROM ANEXOSOLCREDENCIAMENTO ORDER BY NrSeq"));
        for (int i = 0; i < a.size(); ++i)
            s << u8("%1 %2 %3 %4")
                     .arg(a.value(i, 0).toString(), a.value(i, 1).toString(),
                          a.value(i, 2).toString(), a.value(i, 3).toString());
        return s;
    }
};

TEST_F(SolicitacaoGravacaoTest, TheSaveWritesTheRequestItsHistoryTheMinutesAndTheDocuments)
{
    abre();
    preencheComAnexos();
    // Cancelled at the summary: nothing written, the request still as typed.
    salva(false);
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Inclusao);
    EXPECT_EQ(filho<QLineEdit>("EditNome")->text(), u8("Beatriz Lima"));
    // Still just request 90 of the set-up.
    EXPECT_EQ(requests(), 1);

    // Saved a second time without filling anything in again, which works only if the cancelled
    // summary left the whole request in place.
    salva();
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
    const db::RowSet s = db::select(
        db, u8("SELECT CodPessoa, CodExaminadorExterno, CodOrgao, CodTipoVinculoCredenciado, "
               "EscopoCredenciamento, CodGrupoNivelCredenciado, UsuarioUltimaAtu FROM "
               "SOLICITACAOCREDENCIAMENTO WHERE CodSolCredenciamento = 91"));
    ASSERT_EQ(s.size(), 1) << "the next code";
    EXPECT_EQ(s.value(0, 0).toLongLong(), kBeatriz);
    EXPECT_TRUE(s.value(0, 1).isNull());
    EXPECT_EQ(s.value(0, 2).toLongLong(), kLetras);
    EXPECT_EQ(s.value(0, 3).toInt(), 4);
    EXPECT_EQ(s.value(0, 4).toInt(), 4);
    EXPECT_EQ(s.value(0, 5).toInt(), 2);
    EXPECT_EQ(s.value(0, 6).toInt(), 7);
    // Dated today without the time; the same minutes keep their instrument.
    EXPECT_EQ(historico(), QStringList{u8("91 12/08/2013 00:00 1 15/06/2012-14/06/2016 PG00000042 "
                                          "Orientação de D'Ávila 7")});
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ADMINI.DIPLOMALEGAL")), 1);
    // The stored name is made up of the request (91), its date (12082013), the number of the
    // document (1, then 2) and the extension of the original file. The original name itself is not
    // part of it.
    EXPECT_EQ(anexos(), (QStringList{u8("91 1 Anexo-91-12082013-1-0.pdf Curriculo"),
                                     u8("91 2 Anexo-91-12082013-2-0.docx Plano de trabalho")}));
    EXPECT_EQ(documentosNoServidor(),
              (QStringList{u8("Anexo-91-12082013-1-0.pdf"), u8("Anexo-91-12082013-2-0.docx")}));

    frame::TFormPreview* p = preview();
    ASSERT_NE(p, nullptr);
    // The report has to be finished before its text can be read.
    p->aguardaRelatorio();
    const QString texto = credtest::textoCorrido(p->documento());
    EXPECT_TRUE(texto.contains(u8("Solicitação de Credenciamento de Professor")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(u8("Beatriz Lima")));

    // The window stays open while its printout is.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(janela->parentWidget()))
        sub->close();
    settle();
    // The request window refuses to close while its report is open, and says so; after
    // fechaPreview it is ready for use again.
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("Feche o relatório antes de fechar a janela de parâmetros!")});
    EXPECT_TRUE(janela->isVisible());
    fechaPreview();
    EXPECT_EQ(barra(), u8("10000")) << "ready for the next request";
}

// Minutes typed with the number of an instrument already registered date
// that instrument again, as typed. Another desk renumbers the instrument
// while this desk files (its change committed while this save waits on
// it): the filing never writes over the renumbered instrument. On
// PostgreSQL the save found the instrument before the other desk committed
// and is refused, nothing of it written and what was typed kept; on SQLite
// the save starts once the other desk committed, finds no minutes of that
// number and registers them anew.
TEST_F(SolicitacaoGravacaoTest, TheMinutesAreDatedAgainOnlyWhileAsTheSaveFoundThem)
{
    // One line for each instrument: code, number, subject and date. The order by code is what
    // front and back rely on further down.
    const auto instrumentos = [this] {
        QStringList s;
        const db::RowSet r =
            db::select(db, u8("SELECT DiplomaLegal, IdentificacaoDocumento, AssuntoDiplomaLegal, "
                              "DataEmissao FROM ADMINI.DIPLOMALEGAL ORDER BY DiplomaLegal"));
        for (int i = 0; i < r.size(); ++i)
            s << r.text(i, u8("DiplomaLegal")) + u8(" ") + r.text(i, u8("IdentificacaoDocumento")) +
                     u8(" ") + r.text(i, u8("AssuntoDiplomaLegal")) + u8(" ") +
                     r.date(i, u8("DataEmissao")).toString(u8("dd/MM/yyyy"));
        return s;
    };
    abre();
    // The instrument is registered with 10/11/2009. Typing 20/11/2009 with the same number changes
    // its date and adds no second instrument.
    preenche({.dataAta = "20112009"});
    salva();
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(instrumentos(), QStringList{u8("PG00000042 05/2009 05/2009 20/11/2009")});
    fechaPreview();

    preenche({.dataAta = "25112009"});
    const int antes = requests();
    ensinotest::OutraMesa outra(tdb->entry());
    // Started before salva and awaited after it, so that the two transactions overlap and the
    // results are read once the other desk is done. The date stays 20/11/2009 in the renumbered
    // instrument, which shows that the 25/11/2009 typed here never reached it.
    outra.segura(
        [](const QSqlDatabase& base) {
            db::exec(base, u8("UPDATE ADMINI.DIPLOMALEGAL SET IdentificacaoDocumento = "
                              "'07/2009', AssuntoDiplomaLegal = '07/2009' WHERE DiplomaLegal = "
                              "'PG00000042'"));
        },
        1000);
    salva();
    outra.espera();
    const QString renumerado = u8("PG00000042 07/2009 07/2009 20/11/2009");
    // The engines lock differently. PostgreSQL locks the row, so this save gets as far as the
    // instrument and waits there; SQLite admits one writer at a time, so this save waits before it
    // has read anything.
    if (testsupport::testEngine() == db::Engine::Postgres) {
        EXPECT_EQ(novasMensagens(),
                  QStringList{u8("O registro foi alterado ou excluído por outro usuário; nenhuma "
                                 "linha foi afetada pela inclusão.")});
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Inclusao);
        EXPECT_EQ(filho<QLineEdit>("DBEditDataAta")->text(), u8("25/11/2009"));
        EXPECT_EQ(requests(), antes);
        EXPECT_EQ(instrumentos(), QStringList{renumerado});
        aciona("ActionCancelar");
    } else {
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(requests(), antes + 1);
        const QStringList agora = instrumentos();
        ASSERT_EQ(agora.size(), 2);
        EXPECT_EQ(agora.front(), renumerado);
        // The code of the new instrument is not fixed by the test, so just the end of the line is
        // compared; the new code sorts after PG00000042 and is therefore the last.
        EXPECT_TRUE(agora.back().endsWith(u8(" 05/2009 05/2009 25/11/2009")))
            << agora.back().toStdString();
        fechaPreview();
    }
}

// The second document is gone from the disk when it is sent: nothing of the
// filing stays, neither rows nor the first document.
TEST_F(SolicitacaoGravacaoTest, AFailedUploadLeavesNothingOfTheFiling)
{
    abre();
    preencheComAnexos();
    // Changed to 06/2009, a number not yet registered, so that the filing would have to add an
    // instrument. The count of 1 below then proves that this row was withdrawn too; with 05/2009
    // it would prove nothing.
    digita("DBEditAta", "062009");
    // Removed after it was attached: the window still lists the document and notices the loss when
    // it comes to send it.
    QFile::remove(local(u8("plano.docx")));
    salva();
    const QStringList vistas = novasMensagens();
    ASSERT_EQ(vistas.size(), 1);
    EXPECT_TRUE(vistas.front().contains(u8("plano.docx"))) << vistas.front().toStdString();
    // STOR is the FTP command for an upload. It shows that the first document did reach the
    // server, so the empty folder below means it was deleted again and not that it was never sent.
    EXPECT_TRUE(servidor.commands().join(u8("\n")).contains(u8("STOR"))) << "the first was sent";
    EXPECT_EQ(documentosNoServidor(), QStringList());
    EXPECT_EQ(requests(), 1);
    EXPECT_EQ(historico(), QStringList());
    EXPECT_EQ(anexos(), QStringList());
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ADMINI.DIPLOMALEGAL")), 1);
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Inclusao);
    EXPECT_EQ(filho<QLineEdit>("EditNome")->text(), u8("Beatriz Lima"));
    EXPECT_EQ(preview(), nullptr);
}

// Another desk files a request while this desk's document travels to the
// server: this desk holds no transaction meanwhile, so the other filing goes
// through at once, and this one takes the next code.
TEST_F(SolicitacaoGravacaoTest, AnotherDeskFilesWhileADocumentTravels)
{
    // The progress script serves as the moment in which the other desk acts: it runs while the
    // document is being sent, between the reading and the writing of this save.
    abre();
    preencheComAnexos();
    ensinotest::OutraMesa outraMesa(tdb->entry());
    int envios = 0;
    bool transacaoAberta = false;
    progresso->setScript([&](QProgressDialog& d, const ui::ProgressStep&) {
        // The count goes up just for steps whose label begins with "Enviando", and the part below
        // runs at the first of these, so the other desk files a single time however many steps
        // there are.
        if (!d.labelText().startsWith(u8("Enviando")) || envios++ > 0)
            return;
        // Asked on the main window's connection in the middle of the transfer, where a transaction
        // held open by the save would show.
        transacaoAberta = db::Transaction(principalDb).isRunning();
        outraMesa.grava([](const QSqlDatabase& c) {
            // Takes the highest code plus one, 90 + 1 = 91, the very code that this desk would
            // have taken if nobody had come in between.
            const qlonglong codigo = db::selectValue(c, u8("SELECT MAX(CodSolCredenciamento) FROM "
                                                           "SOLICITACAOCREDENCIAMENTO"))
                                         .toLongLong() +
                                     1;
            db::exec(c,
                     u8("INSERT INTO SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento, CodPessoa, "
                        "CodOrgao) VALUES (:C, 502, 200)"),
                     {{u8("C"), codigo}});
        });
    });
    salva();
    // Taken out because the script refers to locals of this test, while `progresso` is a member
    // and outlives them.
    progresso->setScript({});

    // Guards the next check: if no document had been sent, the script would not have run and
    // `transacaoAberta` would be false without meaning anything.
    EXPECT_GT(envios, 0);
    EXPECT_FALSE(transacaoAberta) << "a transaction was open while the document travelled";
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
    QStringList pedidos;
    const db::RowSet linhas = db::select(
        db, u8("SELECT CodSolCredenciamento, CodPessoa FROM SOLICITACAOCREDENCIAMENTO ORDER BY 1"));
    for (int i = 0; i < linhas.size(); ++i)
        pedidos << linhas.value(i, 0).toString() + u8(" ") + linhas.value(i, 1).toString();
    EXPECT_EQ(pedidos, (QStringList{u8("90 501"), u8("91 502"), u8("92 501")}));
    EXPECT_EQ(anexos(), (QStringList{u8("92 1 Anexo-92-12082013-1-0.pdf Curriculo"),
                                     u8("92 2 Anexo-92-12082013-2-0.docx Plano de trabalho")}));
    // The stored names carry 92 as well, although the highest code was still 90 when the transfer
    // began.
    EXPECT_EQ(documentosNoServidor(),
              (QStringList{u8("Anexo-92-12082013-1-0.pdf"), u8("Anexo-92-12082013-2-0.docx")}));
    fechaPreview();
}

// A save that fails inside its transaction leaves the request as it was
// filled: the person's kind, the bond, the scope and "Outras Informações"
// stay, and the next Salvar files it as it is, with the checks of that
// person's kind.
TEST_F(SolicitacaoGravacaoTest, AFailedSaveKeepsWhatWasPickedAndTyped)
{
    // The two cases differ in what the window locks: a servant's bond and scope were chosen by
    // hand, an external person's were set by the window. Both kinds must survive the failed save.
    const struct
    {
        const char* caso;
        Pedido pedido;
        const char* gravado; // person, external person, bond, scope
    } casos[] = {
        {"a servant with the bond chosen", {.outras = "Orientação de D'Ávila"}, "501 - 4 4"},
        {"an external person",
         {.pessoa = kIrene,
          .busca = "IRE",
          .vinculo = 0,
          .escopo = "",
          .inicio = "02032009",
          .fim = "01032013",
          .outras = "Banca d'Ávila"},
         "- 1 6 7"},
    };
    abre();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        preenche(c.pedido);
        // Gathers what the form shows, including whether bond and scope are locked, into one list,
        // so that the state before and after the failure can be compared as a whole.
        const auto escolhas = [this] {
            return QStringList{
                filho<QLineEdit>("EditNome")->text(),
                filho<QLineEdit>("EditVinculo")->text(),
                filho<QToolButton>("BotaoVinculo")->isEnabled() ? u8("livre") : u8("fixo"),
                filho<QComboBox>("ComboEscopo")->currentText(),
                filho<QComboBox>("ComboEscopo")->isEnabled() ? u8("livre") : u8("fixo"),
                filho<QPlainTextEdit>("MemoOutrasInformacoes")->toPlainText(),
                janela->VinculoPessoaEscolhida()};
        };
        const QStringList preenchido = escolhas();
        {
            // Inserting the history row fails as long as `falha` exists. The inner block ends it
            // before the second salva, which has to succeed.
            testsupport::FalhaAoInserir falha(principalDb, u8("HISTORICOSOLCREDENCIAMENTO"));
            salva();
        }
        EXPECT_EQ(novasMensagens().size(), 1);
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Inclusao);
        EXPECT_EQ(escolhas(), preenchido);

        // Nothing is filled in again: the second save works with what the failed one left in the
        // window.
        salva();
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
        // The window supplies the code of the request it saved, so the query does not depend on
        // how many codes earlier saves have used.
        const db::RowSet s = db::select(
            db,
            u8("SELECT S.CodPessoa, S.CodExaminadorExterno, S.CodTipoVinculoCredenciado, "
               "S.EscopoCredenciamento, H.PropostaAtuacao FROM SOLICITACAOCREDENCIAMENTO S "
               "JOIN HISTORICOSOLCREDENCIAMENTO H ON H.CodSolCredenciamento = "
               "S.CodSolCredenciamento WHERE S.CodSolCredenciamento = :C"),
            {{u8("C"), janela->CodSolicitacaoGravada()}});
        ASSERT_EQ(s.size(), 1);
        // Null becomes a dash, as in "- 1 6 7" for the external person: no CodPessoa, external
        // person 1, bond 6, scope 7.
        QStringList gravado;
        for (int col = 0; col < 4; ++col)
            gravado << (s.value(0, col).isNull() ? u8("-") : s.value(0, col).toString());
        EXPECT_EQ(gravado.join(u8(" ")), u8(c.gravado));
        EXPECT_EQ(s.value(0, 4).toString(), u8(c.pedido.outras));
        fechaPreview();
    }
}

} // namespace
