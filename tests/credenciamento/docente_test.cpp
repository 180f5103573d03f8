/*
 * Exercises the teacher window as a user would: it scripts the person search, clicks tabs and grid
 * rows, and compares the fields, toolbar, status panel and messages that result. The fixture fills
 * the database before any window opens, and each test reaches the window through abre, which
 * queues its script for the search dialog before firing the action. The helpers return plain
 * values, such as a window pointer, a list of rows or a status text, so the tests state the
 * expected results as small tables. Rows for the same few people and programs serve all the tests,
 * so a change in SetUp touches several of them.
 */
#include "credenciamento/formpessoadocente.h"
#include "credenciamento/framedadosdocente.h"
#include "credenciamento/janelas.h"
#include "frame/direitos.h"
#include "platform/ui/dbgrid.h"
#include "tests/credenciamento/relatoriosfixture.h"
#include "tests/support/construtores.h"
#include "tests/support/fixedclock.h"
#include "tests/support/janelafixture.h"
#include "tests/ui/printers.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>

namespace {

using credenciamento::TFormPessoaDocente;
using credtest::u8;

const QString kSoNaoServidores =
    u8("Alteração de dados cadastrais somente não-servidores da Qorva.");

// Programs 100 (Matemática) and 101 (Física); Ana Clara Vidal (2001)
// credentialed in both, the later one written first; Bruno Tavares Leme
// (2002), active staff, in one; Heitor Prado (2003) only refused; the
// external Helena Barros (501) credentialed.
class DocenteTest : public janelatest::JanelaTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the lines below use principal and db.
        JanelaTest::SetUp();
        principal->usuario.EscopoTotal = true;
        principal->usuario.CodPessoa = u8("1001");
        credenciamento::RegistraJanelas(*principal);
        // Qt ignores a trigger on a disabled action, and both abre and listados start from this
        // one.
        principal->acao(u8("ActionDocenteCredenciado"))->setEnabled(true);
        testsupport::insereReferenciasPessoa(db);
        exec(u8("INSERT INTO TIPOVINCULOCREDENCIADO (CodTipoVinculoCredenciado, "
                "DenominacaoVinculoCredenciado) VALUES (1, 'Permanente'), (4, 'Colaborador')"));
        for (const auto& [codigo, nome] :
             {std::pair{100, "Programa de Pós-Graduação em Matemática"},
              {101, "Programa de Pós-Graduação em Física"}})
            testsupport::insere(
                db, testsupport::Unidade{.codigo = codigo, .nome = u8(nome), .tipo = 4});
        pessoa(2001, "Ana Clara Vidal");
        pessoa(2002, "Bruno Tavares Leme");
        pessoa(2003, "Heitor Prado");
        // Registration 7 ties person 2002 to the functional record inserted next. Nobody else gets
        // one here, and ActiveStaffIsShownButNotAltered rests on that difference.
        exec(u8("INSERT INTO ADMINI.SERVIDOR (MatriculaServidor, CodPessoa) VALUES (7, 2002)"));
        exec(u8("INSERT INTO ADMINI.DADOFUNCIONAL (MatriculaServidor, NrVinculo) VALUES (7, 1)"));
        exec(u8("INSERT INTO PESSOAEXTERNAENSINO (CodPessoaExterna, NomePessoaExterna, "
                "NomeConsulta) VALUES (501, 'Helena Barros', 'HELENA BARROS')"));
        // Request 1 starts in 2015 and request 2 in 2010, so the order of codes and of insertion
        // is the reverse of the order by date. A grid that listed them by code would put
        // Matemática first and fail the test.
        credenciamento(1, "CodPessoa", 2001, 100, 4, QDate(2015, 3, 1));
        credenciamento(2, "CodPessoa", 2001, 101, 1, QDate(2010, 8, 1));
        credenciamento(3, "CodPessoa", 2002, 100, 1, QDate(2012, 3, 1));
        // The last argument replaces the default state 2 with 4, which makes this person the one a
        // search must leave out.
        credenciamento(4, "CodPessoa", 2003, 100, 1, QDate(2012, 3, 1), 4);
        // Here the person's code goes into CodExaminadorExterno, so CodPessoa is left unset in
        // this request.
        credenciamento(5, "CodExaminadorExterno", 501, 101, 4, QDate(2014, 3, 1));
        // Scopes: a level group, and a course, which no request window offers.
        exec(u8("INSERT INTO ESCOPOCREDENCIAMENTO (CodEscopoCredenc, DenominacaEscopoCredenc) "
                "VALUES (1, 'Ensino'), (4, 'Nível'), (6, 'Curso')"));
        exec(u8("INSERT INTO GRUPONIVELCREDENCIADO (CodGrupoNivelCredenciado, "
                "DenominacaoGrupoNivelCredencia) VALUES (2, 'Mestrado')"));
        exec(u8("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG) VALUES (1, "
                "'Doutorado')"));
        exec(u8("INSERT INTO CURSOQORVA (CodCurso, NomeCurso) VALUES (30, 'Física')"));
        exec(u8("INSERT INTO CURSOPG (CodCurso, CodNivelCursoPG) VALUES (30, 1)"));
        // credenciamento() writes no scope columns, so they are filled in afterwards. Request 1
        // points at level group 2, which the window is expected to show as "Mestrado".
        exec(u8("UPDATE SOLICITACAOCREDENCIAMENTO SET EscopoCredenciamento = 4, "
                "CodGrupoNivelCredenciado = 2 WHERE CodSolCredenciamento = 1"));
        // Course 30 is "Física" and its level 1 is "Doutorado"; together they give the text
        // "Física (Doutorado)" expected for request 2.
        exec(u8("UPDATE SOLICITACAOCREDENCIAMENTO SET EscopoCredenciamento = 6, CodCurso = 30 "
                "WHERE CodSolCredenciamento = 2"));
    }

    void pessoa(qlonglong codigo, const char* nome)
    {
        testsupport::insere(db, testsupport::PessoaCadastrada{codigo, u8(nome)});
    }

    // A request of the person (or external person) with one history row in
    // the state, from the start.
    void credenciamento(int codigo, const char* coluna, qlonglong quem, int orgao, int vinculo,
                        const QDate& inicio, int situacao = 2)
    {
        // One set of parameters serves both inserts: the request uses S, P, O and V, the history
        // row S, D, E and I. The request date is 30 days before the start, so a start of
        // 01/03/2015 gives 30/01/2015 at 9:00.
        const db::Params p{{u8("S"), codigo},
                           {u8("P"), quem},
                           {u8("O"), orgao},
                           {u8("V"), vinculo},
                           {u8("I"), inicio},
                           {u8("E"), situacao},
                           {u8("D"), QDateTime(inicio.addDays(-30), QTime(9, 0))}};
        // A column name cannot be a bound parameter, so it is put into the text with arg while the
        // values stay bound.
        db::exec(db,
                 u8("INSERT INTO SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento, %1, CodOrgao, "
                    "CodTipoVinculoCredenciado) VALUES (:S, :P, :O, :V)")
                     .arg(u8(coluna)),
                 p);
        db::exec(db,
                 u8("INSERT INTO HISTORICOSOLCREDENCIAMENTO (CodSolCredenciamento, "
                    "DataSolicitacao, SitCredenciamento, DataInicio) VALUES (:S, :D, :E, :I)"),
                 p);
    }

    // "&Professor": the name typed in the search, then the row of the code.
    TFormPessoaDocente* abre(const char* nome, qlonglong codigo)
    {
        // The script must be queued before the action fires, because it acts on the dialog that
        // the action opens.
        dialogos->addScript([nome, codigo](QDialog& d) {
            d.findChild<QLineEdit*>(u8("EditAcha"))->setText(u8(nome));
            d.findChild<QPushButton*>(u8("btLocaliza"))->click();
            escolheNaPesquisa(d, u8("CodPessoa"), codigo);
        });
        aciona("ActionDocenteCredenciado");
        return janela();
    }

    TFormPessoaDocente* janela() const
    {
        // Returns the first subwindow that holds a teacher window, or null when there is none, as
        // after a refused choice.
        for (QMdiSubWindow* sub : principal->mdiArea()->subWindowList())
            if (auto* j = qobject_cast<TFormPessoaDocente*>(sub->widget()))
                return j;
        return nullptr;
    }

    // What the search lists for the name typed: code and bond of each row.
    QList<QPair<qlonglong, QString>> listados(const char* nome)
    {
        QList<QPair<qlonglong, QString>> linhas;
        // The list is filled through a reference, so the dialog has to be finished before aciona
        // returns and linhas is read.
        dialogos->addScript([&linhas, nome](QDialog& d) {
            d.findChild<QLineEdit*>(u8("EditAcha"))->setText(u8(nome));
            d.findChild<QPushButton*>(u8("btLocaliza"))->click();
            db::DataSet& q = *d.findChild<ui::DBGrid*>(u8("Grid"))->dataSource()->dataSet();
            for (q.first(); !q.eof(); q.next())
                linhas.append(
                    {q.field(u8("CodPessoa")).asInteger(), q.field(u8("Vinculo")).asString()});
            // Rejecting closes the dialog with no person chosen; this helper is for looking at the
            // list only.
            d.reject();
        });
        aciona("ActionDocenteCredenciado");
        return linhas;
    }

    // A click on the tab, as a person changes tabs.
    static void clicaAba(TFormPessoaDocente& j, int aba)
    {
        // Clicks the middle of the tab with the mouse instead of setting the index, so the window
        // goes through the same events as with a user.
        QTabBar* abas = j.PageControlPessoa()->tabBar();
        QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(aba).center());
        settle();
    }

    static void clicaLinha(ui::DBGrid& grade, int linha)
    {
        // visualRect is in viewport coordinates, so the click goes to the viewport and not to the
        // grid itself.
        QTest::mouseClick(grade.viewport(), Qt::LeftButton, {},
                          grade.visualRect(grade.model()->index(linha, 0)).center());
        settle();
    }

    QString status() const { return principal->painelStatus(2)->text(); }

    // GoogleTest builds a new fixture for each test, so this runner and the clock below are in
    // place before SetUp and end with the test.
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
    // Every start date in SetUp lies before this instant, so the result does not depend on the day
    // the tests are run.
    util::ScopedSeam<db::Clock, testsupport::FixedClock> relogio{
        QDateTime(QDate(2026, 6, 15), QTime(10, 0))};
};

TEST_F(DocenteTest, TheSearchListsTheCredentialedAndRefusesAnExternalPerson)
{
    using Linhas = QList<QPair<qlonglong, QString>>;
    // Only a credentialing in force lists a person; the external one is marked.
    EXPECT_EQ(listados("HE"), (Linhas{{501, u8("Externo")}}));
    // Ana has two requests but is expected once, with an empty bond: the search lists people, not
    // requests.
    EXPECT_EQ(listados("ANA"), (Linhas{{2001, QString()}}));

    // The choice itself is possible in the dialog; the refusal comes afterwards, as one message
    // and no window.
    EXPECT_EQ(abre("HELENA", 501), nullptr);
    EXPECT_EQ(novasMensagens(), QStringList{u8("Pessoa externa! Consulte pessoa externa!")});
    EXPECT_TRUE(principal->mdiArea()->subWindowList().isEmpty());
}

TEST_F(DocenteTest, AServantOfTwoProgramsListsBothOldestFirstWithNoAction)
{
    TFormPessoaDocente* j = abre("ANA", 2001);
    ASSERT_NE(j, nullptr) << mensagens().join(u'|').toStdString();
    EXPECT_EQ(j->windowTitle(), u8("Professor: 2001 - Ana Clara Vidal"));

    clicaAba(*j, TFormPessoaDocente::AbaCredenciamentos);
    ASSERT_EQ(j->PageControlPessoa()->currentIndex(), TFormPessoaDocente::AbaCredenciamentos);
    // One digit for each of Novo, Alterar, Excluir, Salvar and Cancelar, 1 when enabled. Five
    // zeros mean that this tab offers none of them.
    EXPECT_EQ(barra(), u8("00000"));
    EXPECT_FALSE(habilitada("ActionLocaliza"));
    auto* grade = j->FrameDadosDocente()->Grade();
    ASSERT_EQ(grade->model()->rowCount(), 2);
    EXPECT_EQ(grade->model()->headerData(0, Qt::Horizontal).toString(), u8("Início"));
    // Rows in the order of their start, 2010 before 2015, each with a different scope so that a
    // different edit has to appear.
    const struct
    {
        const char* programa;
        const char* inicio;
        const char* escopo;
        const char* objeto; // the edit that names the scope's object, and its text
        const char* texto;
    } esperadas[] = {{"Programa de Pós-Graduação em Física", "01/08/2010", "Curso", "EditCurso",
                      "Física (Doutorado)"},
                     {"Programa de Pós-Graduação em Matemática", "01/03/2015", "Nível", "EditNivel",
                      "Mestrado"}};
    for (int linha = 0; linha < 2; ++linha) {
        SCOPED_TRACE(linha);
        const auto& e = esperadas[linha];
        // The edits follow the row clicked: row 0 must give 01/08/2010 with EditCurso, row 1
        // 01/03/2015 with EditNivel.
        clicaLinha(*grade, linha);
        EXPECT_EQ(j->findChild<QLineEdit*>(u8("EditPrograma"))->text(), u8(e.programa));
        EXPECT_EQ(j->findChild<QLineEdit*>(u8("EditInicio"))->text(), u8(e.inicio));
        EXPECT_EQ(j->findChild<QComboBox*>(u8("ComboEscopo"))->currentText(), u8(e.escopo));
        auto* objeto = j->findChild<QLineEdit*>(u8(e.objeto));
        // isVisibleTo asks whether the edit is hidden within the window, whatever the state of the
        // window on the screen.
        EXPECT_TRUE(objeto->isVisibleTo(j));
        EXPECT_EQ(objeto->text(), u8(e.texto));
        EXPECT_EQ(barra(), u8("00000"));
    }
    // The next search re-targets the open window: the list follows the person.
    EXPECT_EQ(abre("BRUNO", 2002), j);
    // abre gave back the same window, so the grid pointer taken earlier still serves. Bruno has
    // one request, hence one row where there were two.
    EXPECT_EQ(j->windowTitle(), u8("Professor: 2002 - Bruno Tavares Leme"));
    EXPECT_EQ(grade->model()->rowCount(), 1);
}

// Each tab its own code: the needs tab's rights end when it is left.
TEST_F(DocenteTest, AlterarReturnsOnTheIdentificationAfterTheNeedsTab)
{
    principal->usuario.Gerencia = false;
    // The flags are all true for pg0118 and all false for pg0146, so a bar carried over from one
    // tab to the other would show.
    principal->usuario.Permissoes = {{u8("pg0118"), true, true, true},
                                     {u8("pg0146"), false, false, false}};
    TFormPessoaDocente* j = abre("ANA", 2001);
    ASSERT_NE(j, nullptr) << mensagens().join(u'|').toStdString();
    const struct
    {
        int aba;
        const char* codigo;
        // Even with all three flags the identification tab gives "01000": Alterar alone.
        const char* barra; // Novo, Alterar, Excluir, Salvar, Cancelar
    } passos[] = {{TFormPessoaDocente::AbaIdent, "pg0118", "01000"},
                  {TFormPessoaDocente::AbaNecessidades, "pg0146", "00000"},
                  {TFormPessoaDocente::AbaIdent, "pg0118", "01000"}};
    // The third step repeats the first on purpose, to see the rights worked out again on the way
    // back and not left at "00000".
    for (const auto& p : passos) {
        clicaAba(*j, p.aba);
        EXPECT_EQ(j->IDENTIFICACAO(), u8(p.codigo)) << "tab " << p.aba;
        EXPECT_EQ(barra(), u8(p.barra)) << "tab " << p.aba;
    }
}

TEST_F(DocenteTest, ActiveStaffIsShownButNotAltered)
{
    const struct
    {
        const char* nome;
        qlonglong codigo;
        bool servidor;
    } casos[] = {{"ANA", 2001, false}, {"BRUNO", 2002, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TFormPessoaDocente* j = abre(c.nome, c.codigo);
        ASSERT_NE(j, nullptr) << mensagens().join(u'|').toStdString();
        for (int aba : {TFormPessoaDocente::AbaIdent, TFormPessoaDocente::AbaNecessidades}) {
            clicaAba(*j, aba);
            EXPECT_EQ(habilitada("ActionAlterar"), !c.servidor) << "tab " << aba;
            // Comparing with the flag checks both directions: the notice must be there for Bruno
            // and must be absent for Ana.
            EXPECT_EQ(status() == kSoNaoServidores, c.servidor) << "tab " << aba;
        }
        // No person is appended here: Novo stays off on the identification.
        clicaAba(*j, TFormPessoaDocente::AbaIdent);
        EXPECT_FALSE(habilitada("ActionNovo"));
        // The window is closed between the two people, so the second one is not shown by
        // re-targeting the first window.
        j->close();
        settle();
    }
}

} // namespace

namespace {

// A teacher with neither an address nor an RG: each save's refusal turns the
// window to the field it names on the other tab, with no word about changing
// tabs, and the save goes through once both are typed.
TEST_F(DocenteTest, ASaveRefusedForAFieldOnAnotherTabTurnsToIt)
{
    // Both fields are emptied in the database before the window opens, so it reads them as
    // missing.
    exec(u8("UPDATE ADMINI.PESSOA SET Logradouro = NULL, NrRegistroGeral = NULL, "
            "CPF = '52998224725' WHERE CodPessoa = 2001"));
    TFormPessoaDocente* j = abre("ANA", 2001);
    ASSERT_NE(j, nullptr);
    clicaAba(*j, TFormPessoaDocente::AbaIdent);
    // Takes the messages so far and drops them, so that the first comparison in the loop sees just
    // what the save reported.
    novasMensagens();
    aciona("ActionAlterar");
    const struct
    {
        const char* pedido;
        const char* aba;
        const char* campo;
        const char* valor;
    } passos[] = {
        {"Endereço deve ser preenchido! Verifique.", "TabSheetEnd", "EditLogradouro", "Rua Nova"},
        {"Campo 'Número do Registro Geral' deve ser preenchido! Verifique.", "TabSheetIdent",
         "EditNrRegistroGeral", "4455667"},
    };
    // Alterar was fired once, before the loop: a refused save must leave the edit open, or the
    // text typed after it would be lost. The first pass fills the address, which lets the second
    // save get as far as the RG.
    for (const auto& p : passos) {
        SCOPED_TRACE(p.campo);
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList{u8(p.pedido)});
        EXPECT_EQ(j->PageControlPessoa()->currentWidget()->objectName(), u8(p.aba));
        // This stops the test on a mismatch because the next line types into whatever has the
        // focus.
        ASSERT_EQ(QApplication::focusWidget(), j->findChild<QLineEdit*>(u8(p.campo)));
        QTest::keyClicks(QApplication::focusWidget(), u8(p.valor));
    }
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{});
    // Looks in the table itself for both values at once, so a save that stored just the last field
    // typed would count 0.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ADMINI.PESSOA WHERE CodPessoa = 2001 AND "
                       "Logradouro = 'Rua Nova' AND NrRegistroGeral = '4455667'")),
              1);
}

} // namespace
