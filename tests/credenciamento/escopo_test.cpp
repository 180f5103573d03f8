// The scope frame in a small request window, driven as a person drives it:
// the toolbar, the scope list by keyboard, the search buttons and the rows
// picked in the search dialog.
#include "credenciamento/frameescopocredenciamento.h"
#include "frame/dados.h"
#include "frame/formancestral.h"
#include "platform/db/dialect.h"
#include "platform/db/updatesql.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "tests/credenciamento/relatoriosfixture.h"
#include "tests/support/construtores.h"
#include "tests/support/digita.h"
#include "tests/support/janelafixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using credenciamento::TFrameEscopoCredenciamento;
using credtest::u8;

// A request window as the filing windows build it: the request row with its
// display columns, the frame on it, the scope checked before the save and
// applied just before the post.
class JanelaEscopo : public frame::TFormAncestral
{
    Q_OBJECT

public:
    // The window is built in a fixed order. The query is fully configured and opened first, then
    // handed to the frame, and the base class's FormCreate runs last, once the active dataset and
    // the window's identification are set.
    explicit JanelaEscopo(const frame::Contexto& contexto)
        : TFormAncestral(contexto), Query(Conexao())
    {
        setObjectName(QStringLiteral("JanelaEscopo"));
        // Display columns are wide: the frame composes them.
        Query.setSql(QStringLiteral(
            "SELECT S.CodSolCredenciamento, S.CodPessoa, S.CodOrgao, S.EscopoCredenciamento, "
            "S.CodAtividadeEnsino, CAST(AE.NomeAtividadeEnsino AS VARCHAR(255)) AS "
            "NomeAtividadeEnsino, S.CodCurso, CAST(CU.NomeCurso AS VARCHAR(255)) AS NomeCurso, "
            "S.CodGrupoNivelCredenciado, G.DenominacaoGrupoNivelCredencia, S.CodPessoaAlunoPG, "
            "S.NrSeqAlunoCursoPG, CAST(P.NomePessoa AS VARCHAR(255)) AS NomeAluno, "
            "CAST(E.DenominacaEscopoCredenc AS VARCHAR(255)) AS Escopo "
            "FROM SOLICITACAOCREDENCIAMENTO S "
            "LEFT JOIN ESCOPOCREDENCIAMENTO E ON E.CodEscopoCredenc = S.EscopoCredenciamento "
            "LEFT JOIN ATIVIDADEENSINO AE ON AE.CodAtividadeEnsino = S.CodAtividadeEnsino "
            "LEFT JOIN CURSOQORVA CU ON CU.CodCurso = S.CodCurso "
            "LEFT JOIN GRUPONIVELCREDENCIADO G ON G.CodGrupoNivelCredenciado = "
            "S.CodGrupoNivelCredenciado "
            "LEFT JOIN ADMINI.v_PESSOA P ON P.CodPessoa = S.CodPessoaAlunoPG "
            "ORDER BY S.CodSolCredenciamento"));
        // The joined display columns are absent from the update object below, so a save writes
        // only columns of SOLICITACAOCREDENCIAMENTO. Each is matched by this key.
        Query.setKeyFields(QStringLiteral("CodSolCredenciamento"));
        Query.setCachedUpdates(true);
        Query.setUpdateObject(db::UpdateSql::forTable(
            db::Dialect::of(Conexao()), QStringLiteral("SOLICITACAOCREDENCIAMENTO"),
            {QStringLiteral("CodSolCredenciamento")},
            {QStringLiteral("CodPessoa"), QStringLiteral("CodOrgao"),
             QStringLiteral("EscopoCredenciamento"), QStringLiteral("CodAtividadeEnsino"),
             QStringLiteral("CodCurso"), QStringLiteral("CodGrupoNivelCredenciado"),
             QStringLiteral("CodPessoaAlunoPG"), QStringLiteral("NrSeqAlunoCursoPG")}));
        // This hook numbers a new request and leaves a changed one alone. SetUp stores request 1,
        // so the first request inserted in a test gets 1 + 1 = 2, the code that gravado() looks
        // up.
        Query.events().beforePost = [this](db::DataSet& q) {
            if (q.state() != db::DataSetState::Insert)
                return;
            q.field(QStringLiteral("CodSolCredenciamento"))
                .setValue(frame::MaxCodigo(Conexao(), QStringLiteral("CodSolCredenciamento"),
                                           QStringLiteral("SOLICITACAOCREDENCIAMENTO")) +
                          1);
            // Person and program are fixed here because the window has no controls for them. They
            // repeat the values of request 1.
            q.field(QStringLiteral("CodPessoa")).setValue(1010);
            q.field(QStringLiteral("CodOrgao")).setValue(210);
        };
        Frame = new TFrameEscopoCredenciamento(this);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(Frame);
        Query.open();
        Frame->SetDataSet(&Query);
        // A frame that has had no such call offers four scopes, without "Curso" or "Atividade de
        // ensino". The tests pick both, so the full list has to be released here.
        Frame->LiberaTodosEscopos();
        // The searches are held to program 210, which is why rows of 310 must not turn up in them.
        // One test sets this to 0 to lift the filter.
        Frame->CodOrgaoFiltro = 210;
        SetDataSetAtivo(&Query);
        SetIDENTIFICACAO(QStringLiteral("pg0089"));
        FormCreate();
    }

    db::QueryDataSet Query;
    TFrameEscopoCredenciamento* Frame = nullptr;

protected:
    // The frame's verdict is passed on as it is, with the control and the message it fills in. A
    // refusal keeps the request in editing, as the tests see from the message and the toolbar.
    bool PassouConsistenciaAntesSalvamento(QWidget*& controle, QString& mensagem) override
    {
        return Frame->ConsisteEscopo(controle, mensagem);
    }
    // Unlike the check above, this step changes the record: the frame brings the scope's fields up
    // to date before they are posted, whatever the flag says.
    void ProcedimentosAntesPostDatasetAtivo(bool) override { Frame->AtualizaCamposEscopo(); }
};

// Program 210 gives the courses Física (master's) and Química (doctorate),
// program 310 the course Letras; Bruna is a master's student of Física,
// Carlos of Letras. Activities 501 (a discipline) and 502 (a seminar known
// by its old code) are 210's, 601 is 310's. Request 1 has scope 3, Física.
class EscopoTest : public janelatest::JanelaTest
{
protected:
    // Rows go in before the window is created, because its constructor already opens the query and
    // would otherwise read an empty table.
    void SetUp() override
    {
        JanelaTest::SetUp();
        // The codes follow the order of the names, counted up before use: "Ensino" is 1, "Curso"
        // 3, "Grupo de níveis" 4, "Aluno" 5 and "Aluno (coorientação)" 7. Reordering the list
        // changes the scope numbers the tests expect.
        int codigo = 0;
        for (const char* nome : {"Ensino", "Atividade de ensino", "Curso", "Grupo de níveis",
                                 "Aluno", "Curso (lato sensu)", "Aluno (coorientação)"})
            db::exec(db,
                     QStringLiteral("INSERT INTO ESCOPOCREDENCIAMENTO (CodEscopoCredenc, "
                                    "DenominacaEscopoCredenc) VALUES (:C, :N)"),
                     {{QStringLiteral("C"), ++codigo}, {QStringLiteral("N"), u8(nome)}});
        // The level names end up in the displayed course names: Física refers to level 2 and is
        // shown as "Física(Mestrado)", Química to level 1 and is shown as "Química(Doutorado)".
        exec(QStringLiteral("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG) VALUES "
                            "(1, 'Doutorado'), (2, 'Mestrado')"));
        testsupport::insere(db, testsupport::Curso{21, u8("Física"), 0, 2, 210});
        testsupport::insere(db, testsupport::Curso{22, u8("Química"), 0, 1, 210});
        testsupport::insere(db, testsupport::Curso{31, u8("Letras"), 0, 2, 310});
        exec(QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, NomeConsulta) "
                            "VALUES (700, 'Bruna Lima', 'BRUNA LIMA'), "
                            "(800, 'Carlos Dias', 'CARLOS DIAS')"));
        // An admission is identified by person and sequence number together, so picking a student
        // has to fill two fields of the request.
        exec(QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, "
                            "DataIngresso) VALUES (700, 1, 21, '2020-03-02'), "
                            "(800, 1, 31, '2019-08-01')"));
        // Activity 502 has no SiglaAtividadeEnsino. The search is expected to show SEM502 for it,
        // the CodSemantico stored in SEMINARIO below.
        exec(QStringLiteral("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, CodTipoAtivEnsino, "
                            "NomeAtividadeEnsino, SiglaAtividadeEnsino, CodOrgao) VALUES "
                            "(501, 'D', 'Álgebra', 'ALG501', 210), "
                            "(502, 'S', 'Seminário de Pesquisa', NULL, 210), "
                            "(601, 'D', 'Fonética', 'FON601', 310)"));
        exec(QStringLiteral("INSERT INTO DISCIPLINA (CodAtividadeEnsino) VALUES (501), (502), "
                            "(601)"));
        exec(QStringLiteral("INSERT INTO SEMINARIO (CodAtividadeEnsino, CodSemantico) VALUES "
                            "(502, 'SEM502')"));
        exec(QStringLiteral("INSERT INTO GRUPONIVELCREDENCIADO (CodGrupoNivelCredenciado, "
                            "DenominacaoGrupoNivelCredencia) VALUES (1, 'Mestrados')"));
        // With scope 3 and course 21 already stored, the window opens on the course page without a
        // test having to choose anything.
        exec(QStringLiteral("INSERT INTO SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento, "
                            "CodPessoa, CodOrgao, EscopoCredenciamento, CodCurso) VALUES "
                            "(1, 1010, 210, 3, 21)"));
        janela = new JanelaEscopo(principal->contexto());
        principal->MostraNovaJanela(janela);
        settle();
        ASSERT_EQ(ativa(), janela);
    }

    // The lookup is recursive, so it also reaches controls inside the frame. A missing one is
    // recorded as a failure under its name, but the test is not stopped here.
    template <class W = QWidget> W* controle(const char* nome)
    {
        auto* w = janela->findChild<W*>(QString::fromUtf8(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }

    // The scope picked on the closed list with the arrow keys.
    void escolheEscopo(const char* nome)
    {
        auto* combo = controle<QComboBox>("ComboEscopo");
        // findText matches the whole text by default, so "Curso" does not stop at "Curso (lato
        // sensu)". An absent name gives -1 and ends this helper before the loop below, which could
        // never reach it.
        const int alvo = combo->findText(u8(nome));
        ASSERT_GE(alvo, 0) << nome;
        testsupport::foca(combo);
        // The index is read again after each key, so the direction is always towards the target.
        // From "Ensino" at 0 to "Curso" at 2 takes two presses of Down, passing through scope 2 on
        // the way.
        while (combo->currentIndex() != alvo)
            QTest::keyClick(combo, combo->currentIndex() < alvo ? Qt::Key_Down : Qt::Key_Up);
        settle();
    }

    // The field's values of the rows the search dialog shows.
    static QStringList linhas(QDialog& d, const char* campo)
    {
        // No grid or an inactive query counts as no rows. The search without a program depends on
        // this, since its list may not be open yet when it is first read.
        auto* grade = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
        QStringList valores;
        if (!grade || !grade->dataSource()->isActive())
            return valores;
        // Values are taken from the dataset by row number instead of from painted cells, so rows
        // scrolled out of sight are included.
        db::DataSet& q = *grade->dataSource()->dataSet();
        const int indice = q.fieldIndex(QString::fromUtf8(campo));
        for (int i = 0; i < q.recordCount(); ++i)
            valores << q.textAt(i, indice);
        return valores;
    }

    // The search button pressed; the dialog's title and the rows it shows as
    // it opens are kept, then the row whose field holds the value is picked
    // (none: the dialog is closed).
    void pesquisa(const char* botao, const char* campo, const QVariant& valor = {})
    {
        // The script is queued before the click because the dialog runs while the click is being
        // handled. What it sees goes into members, which the test can still read after the dialog
        // has closed.
        runner->addScript([this, campo, valor](QDialog& d) {
            titulo = d.windowTitle();
            mostradas = linhas(d, campo);
            // An omitted value is an invalid QVariant, which skips the pick. This lets a test look
            // at the rows without changing the request.
            if (valor.isValid())
                escolheNaPesquisa(d, QString::fromUtf8(campo), valor);
        });
        controle<QToolButton>(botao)->click();
        voltaDoDialogo();
        // The parent of the window is its MDI subwindow. It is made active again so that the next
        // toolbar action is aimed at the request window.
        principal->mdiArea()->setActiveSubWindow(
            qobject_cast<QMdiSubWindow*>(janela->parentWidget()));
    }

    QString pagina()
    {
        return controle<QStackedWidget>("PaginasEscopo")->currentWidget()->objectName();
    }
    // This reads the window's current record, including values not yet saved. Compare gravado(),
    // which asks the database.
    QVariant campo(const char* nome)
    {
        return janela->Query.field(QString::fromUtf8(nome)).value();
    }
    // The code 2 holds for the first request a test inserts. Tests that edit request 1 have to
    // check campo() instead.
    QVariant gravado(const char* coluna)
    {
        return db::selectValue(db, QStringLiteral("SELECT %1 FROM SOLICITACAOCREDENCIAMENTO "
                                                  "WHERE CodSolCredenciamento = 2")
                                       .arg(QString::fromUtf8(coluna)));
    }

    JanelaEscopo* janela = nullptr;
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> runner;
    // The title and the rows are overwritten by each search, so they describe the last dialog
    // opened.
    QString titulo;
    QStringList mostradas;
};

// A new request starts with scope 1; a course picked for scope 3 loses its
// code, not its name, when the scope becomes 5 and a student is picked.
TEST_F(EscopoTest, ACourseGivesWayToAStudentAndItsNameStays)
{
    aciona("ActionNovo");
    // Scope 1 needs no object to be chosen, hence the empty page that goes with it.
    EXPECT_EQ(controle<QComboBox>("ComboEscopo")->currentText(), QStringLiteral("Ensino"));
    EXPECT_EQ(pagina(), QStringLiteral("PanelVazio"));

    escolheEscopo("Curso");
    EXPECT_EQ(pagina(), QStringLiteral("PanelCurso"));
    pesquisa("BotaoCurso", "CodCurso", 21);
    EXPECT_EQ(controle<QLineEdit>("EditCurso")->text(), u8("Física(Mestrado)"));
    EXPECT_EQ(campo("CodCurso").toInt(), 21);

    escolheEscopo("Aluno");
    EXPECT_EQ(pagina(), QStringLiteral("PanelAluno"));
    // The code is cleared as soon as the scope changes, before any student is picked and before
    // the save.
    EXPECT_TRUE(campo("CodCurso").isNull());
    pesquisa("BotaoAluno", "CodPessoa", 700);
    EXPECT_EQ(titulo, QStringLiteral("Selecione Ingresso de Aluno"));
    aciona("ActionSalvar");
    EXPECT_TRUE(novasMensagens().isEmpty());

    // The description is composed from the scope's name, the student, the level of the student's
    // course and the admission date, day first: 2020-03-02 becomes 02/03/2020.
    EXPECT_EQ(campo("Escopo").toString(),
              QStringLiteral("Aluno - Bruna Lima - Mestrado - 02/03/2020"));
    // The name column keeps the course although its code is stored as null further down. The name
    // alone therefore doesn't tell whether a course is chosen.
    EXPECT_EQ(campo("NomeCurso").toString(), u8("Física(Mestrado)"));
    EXPECT_EQ(gravado("EscopoCredenciamento").toInt(), 5);
    EXPECT_TRUE(gravado("CodCurso").isNull());
    EXPECT_EQ(gravado("CodPessoaAlunoPG").toInt(), 700);
    EXPECT_EQ(gravado("NrSeqAlunoCursoPG").toInt(), 1);
}

// The object of the scope must be chosen: a level group for scope 4, and a
// course chosen again after the scope went elsewhere and came back (its name
// is still shown, its code is gone).
TEST_F(EscopoTest, TheScopesObjectMustBeChosen)
{
    aciona("ActionNovo");
    escolheEscopo("Grupo de níveis");
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Campo 'Nível' deve ser preenchido! Verifique.")});
    // This is the toolbar while a record is being written, so the refused save has left the
    // request open and the test can go on with it.
    EXPECT_EQ(barra(), QStringLiteral("00011"));

    escolheEscopo("Curso");
    pesquisa("BotaoCurso", "CodCurso", 22);
    // Going to scope 4 and straight back is enough to drop the code of course 22, while the edit
    // goes on showing its name.
    escolheEscopo("Grupo de níveis");
    escolheEscopo("Curso");
    EXPECT_EQ(controle<QLineEdit>("EditCurso")->text(), u8("Química(Doutorado)"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Campo 'Curso' deve ser preenchido! Verifique.")});

    escolheEscopo("Grupo de níveis");
    pesquisa("BotaoNivel", "CodGrupoNivelCredenciado", 1);
    // The description already follows the pick itself; the save comes afterwards.
    EXPECT_EQ(campo("Escopo").toString(), u8("Grupo de níveis - Mestrados"));
    aciona("ActionSalvar");
    EXPECT_TRUE(novasMensagens().isEmpty());
    EXPECT_EQ(gravado("CodGrupoNivelCredenciado").toInt(), 1);
    // Course 22 was picked along the way, yet a request saved with scope 4 must not carry it.
    EXPECT_TRUE(gravado("CodCurso").isNull());
}

// With program 210 each search lists that program's rows as it opens; with
// no program the course search waits to be asked and then lists every one.
TEST_F(EscopoTest, TheProgramFilterListsItsOwnRows)
{
    // The searches open only while the request is being edited, so request 1 is put into editing
    // first and the change is cancelled at the end.
    aciona("ActionAlterar");
    const struct
    {
        const char* escopo;
        const char* botao;
        const char* campo;
        QStringList linhas;
    } casos[] = {
        {"Curso", "BotaoCurso", "NomeCurso", {u8("Física"), u8("Química")}},
        {"Aluno", "BotaoAluno", "NomePessoa", {u8("Bruna Lima")}},
        {"Atividade de ensino", "BotaoAtividade", "Sigla", {u8("ALG501"), u8("SEM502")}},
    };
    // No value is given to pesquisa(), so nothing is picked. Letras, Carlos and activity 601
    // belong to program 310 and must be missing from the lists.
    for (const auto& c : casos) {
        escolheEscopo(c.escopo);
        pesquisa(c.botao, c.campo);
        EXPECT_EQ(mostradas, c.linhas) << c.botao;
    }

    janela->Frame->CodOrgaoFiltro = 0;
    escolheEscopo("Curso");
    // The rows are collected twice, before and after the button that lists all. Had the dialog
    // opened already filled, the first reading would add its rows and the exact comparison below
    // would fail.
    runner->addScript([this](QDialog& d) {
        mostradas = linhas(d, "NomeCurso");
        d.findChild<QPushButton*>(QStringLiteral("SBListarTodos"))->click();
        mostradas << linhas(d, "NomeCurso");
    });
    controle<QToolButton>("BotaoCurso")->click();
    voltaDoDialogo();
    EXPECT_EQ(mostradas, (QStringList{u8("Física"), u8("Letras"), u8("Química")}));
    aciona("ActionCancelar");
}

// While the request is only shown, the search buttons open nothing.
TEST_F(EscopoTest, TheSearchesActOnlyWhileTheRequestIsEdited)
{
    // Request 1 is shown on its course page, so the button pressed next belongs to the current
    // page and its silence is due to the record not being edited.
    EXPECT_EQ(pagina(), QStringLiteral("PanelCurso"));
    controle<QToolButton>("BotaoCurso")->click();
    settle();
    EXPECT_TRUE(runner->ran().isEmpty());

    aciona("ActionAlterar");
    pesquisa("BotaoCurso", "CodCurso", 22);
    EXPECT_EQ(runner->ran().size(), 1);
    EXPECT_EQ(campo("CodCurso").toInt(), 22);
    aciona("ActionCancelar");
}

// The lists the windows offer, and a person of bond "Não-Docente" held to
// scope 7 until released with no scope chosen.
TEST_F(EscopoTest, TheOfferedScopesAndTheNonTeachingPerson)
{
    const auto itens = [](const QComboBox& combo) {
        QStringList textos;
        for (int i = 0; i < combo.count(); ++i)
            textos << combo.itemText(i);
        return textos;
    };
    const QString ensino = u8("Ensino"), grupo = u8("Grupo de níveis"), aluno = u8("Aluno"),
                  coorientacao = u8("Aluno (coorientação)");
    // A separate frame shows what is offered when no list has been asked for. The window's own
    // frame can't show it, as its constructor released all the scopes.
    TFrameEscopoCredenciamento novo;
    novo.SetDataSet(&janela->Query);
    EXPECT_EQ(itens(*novo.findChild<QComboBox*>(QStringLiteral("ComboEscopo"))),
              (QStringList{ensino, grupo, aluno, coorientacao}));

    TFrameEscopoCredenciamento* f = janela->Frame;
    // The calls run one after another on the same frame, so each must replace the list left by the
    // one before. The list for a new request differs from the general one by leaving out "Aluno".
    // The full list comes last and stays for the steps below.
    const struct
    {
        std::function<void()> carrega;
        QStringList escopos;
    } casos[] = {
        {[f] { f->RestringeEscopos(true); }, {coorientacao}},
        {[f] { f->RestringeEscopos(false); }, {ensino, grupo, aluno, coorientacao}},
        {[f] { f->RestringeEscoposNovaSolicitacao(true); }, {coorientacao}},
        {[f] { f->RestringeEscoposNovaSolicitacao(false); }, {ensino, grupo, coorientacao}},
        {[f] { f->LiberaTodosEscopos(); },
         {ensino, u8("Atividade de ensino"), u8("Curso"), grupo, aluno, u8("Curso (lato sensu)"),
          coorientacao}},
    };
    auto* combo = controle<QComboBox>("ComboEscopo");
    for (const auto& c : casos) {
        c.carrega();
        EXPECT_EQ(itens(*combo), c.escopos);
    }

    aciona("ActionNovo");
    // Holding the person to scope 7 picks it, locks the list and shows the student page, which
    // this scope shares with scope 5.
    f->FixaEscopoNaoDocente(true);
    EXPECT_EQ(combo->currentText(), coorientacao);
    EXPECT_FALSE(combo->isEnabled());
    EXPECT_EQ(pagina(), QStringLiteral("PanelAluno"));
    f->FixaEscopoNaoDocente(false);
    EXPECT_EQ(combo->currentText(), QString());
    EXPECT_TRUE(combo->isEnabled());
    // toInt() gives 0 for a null field as well as for a stored zero, so this accepts either as "no
    // scope".
    EXPECT_EQ(campo("EscopoCredenciamento").toInt(), 0);
    aciona("ActionCancelar");
}

} // namespace

#include "escopo_test.moc"
