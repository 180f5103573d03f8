/*
 * Tests the dialogs that link a student's thesis project to research projects, research lines and
 * concentration areas, and the window that follows that thesis project up. In the three link
 * dialogs a picker chooses what to link, a message asks whether it becomes the principal, and the
 * list is read again afterwards. The tables are related, since a project brings its line and the
 * line its area, so most tests compare the links of all three at once as one short string. Scripts
 * and answers have to be queued before the click that uses them.
 */
#include "alunos/formacompanhaprojeto.h"
#include "alunos/formvinculoprojetoaluno.h"
#include "frame/direitos.h"
#include "platform/ui/dbgrid.h"
#include "tests/alunos/textos.h"
#include "tests/support/barrafalsa.h"
#include "tests/support/construtores.h"
#include "tests/support/falhasimulada.h"
#include "tests/support/janelafixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <functional>

namespace {

using alunos::TFormAreaConcentracaoAlunoPG;
using alunos::TFormLinhaProjetoAlunoPG;
using alunos::TFormProjetoPesquisaAlunoPG;

using alunostest::u8;

// Program 1 (unit 10) has area 1 "Acústica", line 7 and project 70 on it;
// program 2 (unit 20) has its own area 1 "Óptica", line 8 and project 80.
// Ana (501) and Bruno (502) each have a thesis project, activity 1 of link 1.
class VinculosProjetoTest : public janelatest::JanelaTest
{
protected:
    // Area code 1 exists in both programs, so an area is identified by program and code together;
    // a query that left out the program would mix up 1.1 and 2.1. Bruno's activity serves as a
    // control: tests give him links and check that acts on Ana's leave them alone.
    void SetUp() override
    {
        JanelaTest::SetUp();
        principal->usuario.EscopoTotal = true;
        using namespace testsupport;
        insere(db, Unidade{.codigo = 1, .nome = u8("Universidade")});
        insere(db, Unidade{.codigo = 10, .nome = u8("Unidade A"), .superior = 1});
        insere(db, Unidade{.codigo = 20, .nome = u8("Unidade B"), .superior = 1});
        insere(db, Programa{.codigo = 1, .orgao = 10});
        insere(db, Programa{.codigo = 2, .orgao = 20});
        exec(u8("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
                "AmbitoNivelCursoPG) VALUES (2, 'Mestrado Acadêmico', 'S')"));
        insere(db,
               Curso{.codigo = 100, .nome = u8("Música"), .programa = 1, .nivel = 2, .orgao = 10});
        exec(u8("INSERT INTO TIPOALUNO (CodTipoAluno, NomeTipoAluno) VALUES (1, 'Regular')"));
        insere(db, Pessoa{.codigo = 501, .nome = u8("ANA ALUNA")});
        insere(db, Pessoa{.codigo = 502, .nome = u8("BRUNO ALUNO")});
        exec(u8("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, DataIngresso, "
                "CodTipoAluno) VALUES (501, 1, 100, '2023-03-01', 1), "
                "(502, 1, 100, '2024-03-01', 1)"));
        exec(u8("INSERT INTO ACOMPANHAATIVIDADEENSINOPG (CodPessoa, NrSeqAlunoCursoPG, "
                "NrSeqAcompanhaAtividade, Titulo) VALUES (501, 1, 1, 'Tese A'), "
                "(502, 1, 1, 'Tese B')"));
        exec(u8("INSERT INTO AREACONCENTRACAO (CodPrograma, CodAreaConcentracao, "
                "NomeAreaConcentracao) VALUES (1, 1, 'Acústica'), (2, 1, 'Óptica')"));
        exec(u8("INSERT INTO LINHAPESQUISA (CodLinha, NomeLinhaPesquisa, SitLinhaPesquisa, "
                "IndicadorVinculoLinha, CodPrograma, CodAreaConcentracao) VALUES "
                "(7, 'Linha Som', 1, 'C', 1, 1), (8, 'Linha Luz', 1, 'C', 2, 1)"));
        exec(u8("INSERT INTO AREACONHECIMENTO (CodAreaConhecimento, NomeAreaConhecimento, "
                "NivelHierarquico) VALUES ('1', 'Artes', '1')"));
        exec(u8("INSERT INTO PROJETOPESQUISA (CodProjeto, TituloProjeto, CodLinha, "
                "SitProjetoPesquisa, DataInicio, CodAreaConhecimento) VALUES "
                "(70, 'Projeto Som', 7, 1, '2024-01-01', '1'), "
                "(80, 'Projeto Luz', 8, 1, '2024-01-01', '1')"));
    }

    // A link of a student's activity, principal or not.
    void vincula(const char* tabela, int pessoa, const QString& colunas, const QString& valores,
                 const char* principalFlag = "N")
    {
        // Column names and values are spliced into the SQL as text and have to match in number and
        // order, as in "CodPrograma, CodAreaConcentracao" with "2, 1"; the person and the flag are
        // bound. Link and activity are fixed at 1, the same ones on which abre() opens the
        // dialogs.
        db::exec(db,
                 QStringLiteral("INSERT INTO %1 (CodPessoa, NrSeqAlunoCursoPG, "
                                "NrSeqAcompanhaAtividade, %2, IndicadorPrincipal) VALUES "
                                "(:P, 1, 1, %3, :S)")
                     .arg(QLatin1String(tabela), colunas, valores),
                 {{QStringLiteral("P"), pessoa}, {QStringLiteral("S"), u8(principalFlag)}});
    }
    // Project 70 with its own line and area under one flag, which links() shows as "70:N 7:N
    // 1.1:N".
    void vinculaTudo(int pessoa, const char* flag = "N")
    {
        vincula("PROJETOPESQUISAALUNOPG", pessoa, QStringLiteral("CodProjeto"),
                QStringLiteral("70"), flag);
        vincula("LINHAPROJETOALUNOPG", pessoa, QStringLiteral("CodLinha"), QStringLiteral("7"),
                flag);
        vincula("AREACONCENTRACAOALUNOPG", pessoa,
                QStringLiteral("CodPrograma, CodAreaConcentracao"), QStringLiteral("1, 1"), flag);
    }

    // A student's links, kind by kind: "thing:flag" joined, "-" for none.
    QString links(int pessoa)
    {
        QStringList partes;
        for (const char* sql :
             {"SELECT CAST(CodProjeto AS VARCHAR(9)) || ':' || IndicadorPrincipal FROM "
              "PROJETOPESQUISAALUNOPG WHERE CodPessoa = :P ORDER BY CodProjeto",
              "SELECT CAST(CodLinha AS VARCHAR(9)) || ':' || IndicadorPrincipal FROM "
              "LINHAPROJETOALUNOPG WHERE CodPessoa = :P ORDER BY CodLinha",
              "SELECT CAST(CodPrograma AS VARCHAR(9)) || '.' || CAST(CodAreaConcentracao AS "
              "VARCHAR(9)) || ':' || IndicadorPrincipal FROM AREACONCENTRACAOALUNOPG WHERE "
              "CodPessoa = :P ORDER BY CodPrograma"}) {
            const db::RowSet r = db::select(db, QString::fromLatin1(sql), {{"P", pessoa}});
            QStringList v;
            for (int i = 0; i < r.size(); ++i)
                v << r.value(i, 0).toString();
            partes << (v.isEmpty() ? QStringLiteral("-") : v.join(QLatin1Char(',')));
        }
        return partes.join(QLatin1Char(' '));
    }

    template <class Dialogo> std::unique_ptr<Dialogo> abre(int pessoa = 501)
    {
        // The dialog is opened with show(), which returns at once, unlike exec(), so the test can
        // go on working with it. It is destroyed when the returned pointer goes out of scope.
        auto d = std::make_unique<Dialogo>(principal->contexto(), pessoa, 1, 1);
        d->show();
        settle();
        return d;
    }

    static void clica(QDialog& d, const char* botao)
    {
        auto* b = d.findChild<QPushButton*>(QString::fromLatin1(botao));
        // Ends this helper before the null pointer is used; the failure is recorded, but the
        // calling test goes on.
        ASSERT_NE(b, nullptr) << botao;
        b->click();
        settle();
    }

    // The add button, the choice of the row with the value, and the answer
    // to the principal question.
    void inclui(QDialog& d, const char* campo, int valor, QMessageBox::StandardButton resposta)
    {
        // Script and answer are queued first because the click runs the whole act, picker and
        // question included, before it returns.
        dialogos->addScript([campo, valor](QDialog& p) {
            escolheNaPesquisa(p, QString::fromLatin1(campo), valor);
        });
        messages->answer(resposta);
        clica(d, "BotaoIncluir");
        // Nothing may be left over: an unused script or answer means that a step of the act was
        // not shown, and it would still be waiting at the next act.
        EXPECT_EQ(dialogos->pendingScripts(), 0);
        EXPECT_EQ(messages->pendingAnswers(), 0);
    }

    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
};

TEST_F(VinculosProjetoTest, UmProjetoTrazSuaLinhaEAreaSoQuandoFaltam)
{
    {
        auto d = abre<TFormProjetoPesquisaAlunoPG>();
        inclui(*d, "CodProjeto", 70, QMessageBox::No);
    }
    EXPECT_EQ(links(501), u8("70:N 7:N 1.1:N"));

    // The project's link goes while line and area stay, and the line gets the flag by hand. If the
    // next add wrote the line again with the answer No, its S would be lost.
    exec(u8("DELETE FROM PROJETOPESQUISAALUNOPG"));
    exec(u8("UPDATE LINHAPROJETOALUNOPG SET IndicadorPrincipal = 'S'"));
    {
        auto d = abre<TFormProjetoPesquisaAlunoPG>();
        inclui(*d, "CodProjeto", 70, QMessageBox::No);
        EXPECT_EQ(d->QueryLista.recordCount(), 1);
    }
    // The line and its area were there: only the project's own link is new.
    EXPECT_EQ(links(501), u8("70:N 7:S 1.1:N"));
}

// A project added as the principal takes the flag from the other links of the activity in the
// three tables. The start is 80:S for projects, 7:S,8:N for lines and 2.1:S for areas; project 70
// then comes in with the answer Yes.
TEST_F(VinculosProjetoTest, UmProjetoPrincipalTiraOPrincipalDeLinhasEAreasDaAtividade)
{
    vincula("LINHAPROJETOALUNOPG", 501, QStringLiteral("CodLinha"), QStringLiteral("7"), "S");
    vincula("LINHAPROJETOALUNOPG", 501, QStringLiteral("CodLinha"), QStringLiteral("8"), "N");
    vincula("AREACONCENTRACAOALUNOPG", 501, QStringLiteral("CodPrograma, CodAreaConcentracao"),
            QStringLiteral("2, 1"), "S");
    vincula("PROJETOPESQUISAALUNOPG", 501, QStringLiteral("CodProjeto"), QStringLiteral("80"), "S");
    // Bruno's three links are principal too, so a change that did not filter by person would show
    // in his string.
    vinculaTudo(502, "S");

    auto d = abre<TFormProjetoPesquisaAlunoPG>();
    inclui(*d, "CodProjeto", 70, QMessageBox::Yes);
    // Line 7 stays as it was linked, now without the flag; its missing area
    // comes as principal; another student is left alone.
    EXPECT_EQ(links(501), u8("70:S,80:N 7:N,8:N 1.1:S,2.1:N"));
    EXPECT_EQ(links(502), u8("70:S 7:S 1.1:S"));
}

// Two questions come before a project is removed: whether its line and area go too, and then the
// confirmation. The confirmation decides whether anything happens, and the first answer how far it
// reaches.
TEST_F(VinculosProjetoTest, RemoverUmProjetoLevaSoOsVinculosDestaAtividade)
{
    struct Caso
    {
        QMessageBox::StandardButton primeira, confirma;
        const char* fica;
    } casos[] = {{QMessageBox::Yes, QMessageBox::No, "70:N 7:N 1.1:N,2.1:N"},
                 {QMessageBox::No, QMessageBox::Yes, "- 7:N 1.1:N,2.1:N"},
                 {QMessageBox::Yes, QMessageBox::Yes, "- - 2.1:N"}};
    // The links are rebuilt for each case, since a case that removed them would leave the next
    // with nothing to remove.
    for (const Caso& c : casos) {
        exec(u8("DELETE FROM PROJETOPESQUISAALUNOPG"));
        exec(u8("DELETE FROM LINHAPROJETOALUNOPG"));
        exec(u8("DELETE FROM AREACONCENTRACAOALUNOPG"));
        vinculaTudo(501);
        // The same codes under another person: a delete by code alone would take these as well.
        vinculaTudo(502);
        // Program 2's area of the same code is not the line's area.
        vincula("AREACONCENTRACAOALUNOPG", 501, QStringLiteral("CodPrograma, CodAreaConcentracao"),
                QStringLiteral("2, 1"));
        auto d = abre<TFormProjetoPesquisaAlunoPG>();
        // The answers are taken in the order they are queued, so the first belongs to the question
        // on line and area.
        messages->answer(c.primeira);
        messages->answer(c.confirma);
        clica(*d, "BotaoExcluir");
        // Both questions are asked in the three cases, in this order, also when the first answer
        // is No.
        EXPECT_EQ(novasMensagens().mid(0, 2),
                  QStringList({u8("Deseja excluir a Linha de Pesquisa e Área de Concentração "
                                  "associada \nao projeto excluído?"),
                               u8("Confirma Exclusão?")}));
        EXPECT_EQ(links(501), u8(c.fica));
        EXPECT_EQ(links(502), u8("70:N 7:N 1.1:N"));
    }
}

// The line dialog moves the flag among the lines and leaves project 70 and area 1.1 principal as
// they were. A click on a line that already is the principal changes nothing, so the flag passes
// on by choosing another line, not by unticking this one.
TEST_F(VinculosProjetoTest, OPrincipalMudaSoNaPropriaTabelaEONovamentePrincipalNadaPergunta)
{
    vinculaTudo(501, "S");
    vincula("LINHAPROJETOALUNOPG", 501, QStringLiteral("CodLinha"), QStringLiteral("8"), "N");
    auto d = abre<TFormLinhaProjetoAlunoPG>();
    auto* caixa = d->findChild<QCheckBox*>(QStringLiteral("CheckBoxPrincipal"));
    ASSERT_NE(caixa, nullptr);
    // "Linha Luz" (8) comes first; then "Linha Som" (7), already principal.
    ASSERT_TRUE(d->QueryLista.locate(QStringLiteral("CodLinha"), 7));
    EXPECT_TRUE(caixa->isChecked());
    // No answer is queued, because no question is expected. The click by itself would untick the
    // box, yet it has to be found ticked afterwards.
    caixa->click();
    settle();
    EXPECT_TRUE(novasMensagens().isEmpty());
    EXPECT_TRUE(caixa->isChecked());

    ASSERT_TRUE(d->QueryLista.locate(QStringLiteral("CodLinha"), 8));
    EXPECT_FALSE(caixa->isChecked());
    messages->answer(QMessageBox::Yes);
    caixa->click();
    settle();
    EXPECT_EQ(novasMensagens(), QStringList(u8("Deseja fazer da Linha de pesquisa selecionada a "
                                               "principal \nvinculada ao projeto do aluno?")));
    EXPECT_EQ(links(501), u8("70:S 7:N,8:S 1.1:S"));
}

// The list read again after each act comes back to the link the person
// chose, a new one to the link made, also when another desk's change
// refused the act.
TEST_F(VinculosProjetoTest, AListaVoltaAoVinculoEscolhido)
{
    // Just a part of the refusal's text, looked for inside the messages below.
    const QString recusa = u8("O registro foi alterado ou excluído por outro usuário");
    const struct
    {
        const char* nome;
        bool inclui;           // else the second line's principal box
        const char* outraMesa; // before the act
        const char* fica;      // the student's links after it
        bool principal;        // the box as shown after it
        bool recusada;
    } casos[] = {
        {"marked principal", false, nullptr, "70:N 7:S,8:N 1.1:N", true, false},
        {"marked principal over another desk's change", false,
         "UPDATE LINHAPROJETOALUNOPG SET IndicadorPrincipal = 'S' WHERE CodLinha = 7",
         "70:N 7:S,8:N 1.1:N", true, true},
        {"added", true, nullptr, "70:N 7:N,8:N 1.1:N", false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const char* t :
             {"PROJETOPESQUISAALUNOPG", "LINHAPROJETOALUNOPG", "AREACONCENTRACAOALUNOPG"})
            exec(u8("DELETE FROM %1").arg(QLatin1String(t)));
        vinculaTudo(501);
        vincula("LINHAPROJETOALUNOPG", 501, QStringLiteral("CodLinha"), QStringLiteral("8"), "N");
        if (c.inclui)
            exec(u8("DELETE FROM LINHAPROJETOALUNOPG WHERE CodLinha = 7"));
        auto d = abre<TFormLinhaProjetoAlunoPG>();
        auto* grade = d->findChild<ui::DBGrid*>(QStringLiteral("Grid"));
        auto* caixa = d->findChild<QCheckBox*>(QStringLiteral("CheckBoxPrincipal"));
        ASSERT_NE(grade, nullptr);
        ASSERT_NE(caixa, nullptr);
        novasMensagens();
        if (c.inclui) {
            inclui(*d, "CodLinha", 7, QMessageBox::No);
        } else {
            // "Linha Luz" (8) comes first, "Linha Som" (7) second.
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                              grade->visualRect(grade->model()->index(1, 0)).center());
            ASSERT_EQ(d->QueryLista.field(QStringLiteral("CodLinha")).asInteger(), 7);
            if (c.outraMesa)
                exec(u8(c.outraMesa));
            messages->answer(QMessageBox::Yes);
            caixa->click();
            settle();
        }
        const QStringList caixas = novasMensagens();
        // The question about the principal is among the messages too, so the refusal is searched
        // for instead of compared by position.
        EXPECT_EQ(std::any_of(caixas.begin(), caixas.end(),
                              [&](const QString& t) { return t.contains(recusa); }),
                  c.recusada)
            << caixas.join(u'|').toStdString();
        EXPECT_EQ(links(501), u8(c.fica));
        EXPECT_EQ(grade->currentIndex().row(), 1) << "the link chosen stays current";
        EXPECT_EQ(d->QueryLista.field(QStringLiteral("CodLinha")).asInteger(), 7);
        EXPECT_EQ(caixa->isChecked(), c.principal);
    }
}

// The restricted user holds unit 10 under application pg0026, which leaves program 1. The three
// pickers are read first under that restriction and then with full scope, where both programs are
// offered whatever the rights table says.
TEST_F(VinculosProjetoTest, UmUsuarioRestritoVeSoProgramasDeSeusDireitosEmPg0026)
{
    // Unit 20 only in another application: its program is not offered.
    frame::criaTabelaDireitos(principalDb, {frame::EscopoOrgao{10, QStringLiteral("E")}},
                              {frame::Permissao{QStringLiteral("pg0026"), true, true, true}});
    db::exec(principalDb, u8("INSERT INTO DIREITOSORGAOPG (CodOrgao, Escopo, Aplicacao) "
                             "VALUES (20, 'E', 'pg0025')"));
    // Opens the picker, collects the program of each row offered and cancels, so nothing is
    // linked. The script holds a reference to the local list, which works because the click runs
    // the script before this function returns.
    const auto oferecidos = [this](QDialog& d) {
        QStringList programas;
        dialogos->addScript([&programas](QDialog& p) {
            auto* grade = p.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
            ASSERT_NE(grade, nullptr);
            db::DataSet& linhas = *grade->dataSource()->dataSet();
            for (linhas.first(); !linhas.eof(); linhas.next())
                programas << linhas.field(QStringLiteral("CodPrograma")).asString();
            p.reject();
        });
        clica(d, "BotaoIncluir");
        // Sorted, so that one expected text serves the three pickers whatever the order of their
        // rows. The data has one project, one line and one area per program, so a row offered
        // twice would show, as in "1,1".
        programas.sort();
        return programas.join(QLatin1Char(','));
    };
    for (const bool total : {false, true}) {
        // Set before the dialogs are built, because abre() asks the main window for the context as
        // it opens each one.
        principal->usuario.EscopoTotal = total;
        const QString esperado = total ? QStringLiteral("1,2") : QStringLiteral("1");
        auto projeto = abre<TFormProjetoPesquisaAlunoPG>();
        EXPECT_EQ(oferecidos(*projeto), esperado) << "projects, full scope " << total;
        auto linha = abre<TFormLinhaProjetoAlunoPG>();
        EXPECT_EQ(oferecidos(*linha), esperado) << "lines, full scope " << total;
        auto area = abre<TFormAreaConcentracaoAlunoPG>();
        EXPECT_EQ(oferecidos(*area), esperado) << "areas, full scope " << total;
    }
    // Six pickers were opened and cancelled, and none of them left a link.
    EXPECT_EQ(links(501), u8("- - -"));
}

// The session ends at the first reading of the links once what the dialog
// wrote is committed (PostgreSQL): a link added or deleted is told as stored,
// once, the list shows it as stored and the next act goes through.
TEST_F(VinculosProjetoTest, UmVinculoGravadoCujaListaSePerdeEDitoGravado)
{
    if (testsupport::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "a SQLite connection has no server session to lose";
    vincula("LINHAPROJETOALUNOPG", 501, QStringLiteral("CodLinha"), QStringLiteral("7"));
    auto d = abre<TFormLinhaProjetoAlunoPG>();
    cortaAposGravar(QStringLiteral("LINHAPROJETOALUNOPG"));
    // The cases share one dialog and run in order: the second deletes the line that the first
    // added.
    const struct
    {
        const char* caso;
        // Keeps the cut away from readings made before the act is stored; it is a different
        // condition for an add, where the row exists, and for a delete, where it is gone.
        const char* gravado; // what holds once the act is committed
        std::function<void()> ato;
        const char* fica;
        int linhas;
    } casos[] = {
        {"added", "SELECT COUNT(*) > 0 FROM LINHAPROJETOALUNOPG_GUARDADA WHERE CodLinha = 8",
         [&] { inclui(*d, "CodLinha", 8, QMessageBox::No); }, "- 7:N,8:N 2.1:N", 2},
        {"deleted", "SELECT COUNT(*) = 0 FROM LINHAPROJETOALUNOPG_GUARDADA WHERE CodLinha = 8",
         [&] {
             ASSERT_TRUE(d->QueryLista.locate(QStringLiteral("CodLinha"), 8));
             messages->answer(QMessageBox::No);
             messages->answer(QMessageBox::Yes);
             clica(*d, "BotaoExcluir");
         },
         "- 7:N 2.1:N", 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        cortaQuando(QString::fromLatin1(c.gravado));
        novasMensagens();
        c.ato();
        const QStringList m = novasMensagens();
        ASSERT_FALSE(m.isEmpty());
        // The loss is told after the questions of the act, and in the words for something already
        // stored, so the person has no reason to do it again.
        EXPECT_EQ(m.last(), salvosSemSessao());
        EXPECT_EQ(m.count(salvosSemSessao()), 1);
        EXPECT_EQ(links(501), u8(c.fica));
        // Two rows after the add and one after the delete, although the first reading of the list
        // was cut.
        EXPECT_EQ(d->QueryLista.recordCount(), c.linhas);
    }
    // The next act: the link left made the principal; the area added with
    // the line stays, as the person chose.
    ASSERT_TRUE(d->QueryLista.locate(QStringLiteral("CodLinha"), 7));
    messages->answer(QMessageBox::Yes);
    d->findChild<QCheckBox*>(QStringLiteral("CheckBoxPrincipal"))->click();
    settle();
    // A single message also shows that the earlier loss of the session is not told again.
    EXPECT_EQ(novasMensagens().size(), 1); // the question
    EXPECT_EQ(links(501), u8("- 7:S 2.1:N"));
}

// The project, its line and its area are stored together or not at all: with the area's insert
// made to fail, the three tables stay empty, "- - -".
TEST_F(VinculosProjetoTest, UmaFalhaNumVinculoDependenteNaoDeixaNada)
{
    auto d = abre<TFormProjetoPesquisaAlunoPG>();
    {
        // The failure is in force within this block, for the add alone; the checks after it run
        // without it.
        testsupport::FalhaAoInserir falha(principalDb, QStringLiteral("AREACONCENTRACAOALUNOPG"));
        inclui(*d, "CodProjeto", 70, QMessageBox::Yes);
    }
    EXPECT_EQ(links(501), u8("- - -"));
    const QStringList m = novasMensagens();
    ASSERT_FALSE(m.isEmpty());
    // The text goes on after the line break, so just its beginning is compared.
    EXPECT_TRUE(m.last().startsWith(u8("Não foi possivel incluir Projeto!\n")))
        << m.last().toStdString();
    // The refused project does not stay in the dialog's list either.
    EXPECT_EQ(d->QueryLista.recordCount(), 0);
}

// Opens the follow-up window on an activity with two committees, for an ordinary user and for a
// manager. It checks which committee is shown and what becomes of the toolbar while the window is
// open and after it closes.
TEST_F(VinculosProjetoTest, OAcompanhamentoMostraAUltimaBancaEDevolveABarraConformeOsDireitos)
{
    exec(u8("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, AnoPeriodo, SiglaPeriodo, OrdemPeriodo) "
            "VALUES (2024011, 2024, 'S', 1)"));
    // Committee 2 is the latest by number. The two opinions differ, so the one shown tells which
    // committee was read.
    exec(u8("INSERT INTO BANCACURSOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, "
            "NrSeqBancaCursoPG, TipoBanca, ParecerBanca) VALUES (501, 1, 1, 1, 'P', 'Antigo'), "
            "(501, 1, 1, 2, 'F', 'Aprovado')"));
    // Only committee 2 has an examiner, so a row with Bruno's name cannot come from committee 1.
    exec(u8("INSERT INTO EXAMINADORBANCACURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
            "NrSeqAcompanhaAtividade, NrSeqBancaCursoPG, NrSeqExaminadorBancaCursoPG, "
            "CodPessoaExaminadorQorva) VALUES (501, 1, 1, 2, 1, 502)"));
    // This row names committee 1, so following its number would show 'Antigo'. Its 'S' is what the
    // window words as "Não Matriculado".
    exec(u8(
        "INSERT INTO HISTORICOPROJETOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
        "NrSeqAcompanhaAtividade, NrSeqHistoricoProjeto, PeriodoLetivoValidade, "
        "IndicadorExclusaoMatriculado, NrSeqBancaCursoPG) VALUES (501, 1, 1, 1, 2024011, 'S', 1)"));
    struct Caso
    {
        bool gerencia;
        // The same rights are granted in both cases, yet on closing the manager gets three buttons
        // back and the other user none.
        const char* barraAoFechar;
    } casos[] = {{false, "000000"}, {true, "111000"}};
    for (const Caso& c : casos) {
        principal->usuario.Gerencia = c.gerencia;
        // Declared before the window, so it is destroyed after it; the window's context points to
        // this toolbar.
        testsupport::BarraFalsa barraFalsa;
        barraFalsa.AplicaDireitos({.novo = true, .alterar = true, .excluir = true});
        frame::Contexto contexto = principal->contexto();
        // The context is a local copy, so changing its toolbar leaves the main window's own as it
        // is.
        contexto.barra = &barraFalsa;
        alunos::TFormAcompanhaProjeto janela(contexto, 501, 1, 1);
        janela.show();
        settle();
        // The rights granted above had switched buttons on; with the window open they are off for
        // both users.
        EXPECT_EQ(barraFalsa.botoes(), u8("000000"));
        EXPECT_EQ(janela.findChild<QLabel*>(QStringLiteral("LabelSituacaoValor"))->text(),
                  u8("Não Matriculado"));
        // The period's row names committee 1; the latest one is shown.
        ASSERT_EQ(janela.QueryExaminador.recordCount(), 1);
        EXPECT_EQ(janela.QueryExaminador.field(QStringLiteral("Examinadores")).asString(),
                  u8("BRUNO ALUNO"));
        EXPECT_EQ(janela.QueryBanca.field(QStringLiteral("ParecerBanca")).asString(),
                  u8("Aprovado"));
        // Put together from the year 2024 and the order 1 of the period's row.
        EXPECT_EQ(janela.QueryPeriodo.field(QStringLiteral("PeriodoLetivo")).asString(),
                  u8("2024/1"));
        clica(janela, "BotaoFechar");
        EXPECT_EQ(barraFalsa.botoes(), u8(c.barraAoFechar)) << "manager " << c.gerencia;
    }
    // Showing committee 2 does not rewrite the history, which still names committee 1.
    EXPECT_EQ(count(u8("SELECT NrSeqBancaCursoPG FROM HISTORICOPROJETOALUNOPG")), 1);
}

} // namespace
