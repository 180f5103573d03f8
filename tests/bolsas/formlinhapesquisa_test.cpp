// The research line window, opened as the program window opens it and
// driven through its pages, pickers and the main window's record actions.
#include "bolsas/dadoslinha.h"
#include "bolsas/formlinhapesquisa.h"
#include "bolsas/janelas.h"
#include "cursos/aberturapesquisa.h"
#include "cursos/dadosprograma.h"
#include "cursos/formprogramapg.h"
#include "cursos/janelas.h"
#include "frame/dados.h"
#include "frame/direitos.h"
#include "frame/formlocareaconhec.h"
#include "platform/db/clock.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/util/text.h"
#include "schema/demodata.h"
#include "tests/bolsas/janelapesquisa.h"
#include "tests/bolsas/textos.h"
#include "tests/support/falhasimulada.h"
#include "tests/support/fixedclock.h"
#include "tests/support/janelafixture.h"

#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using bolsas::TFormLinhaPesquisa;
using bolsastest::u8;

// The demonstration programs: lines 1 to 3 are the first program's (unit
// 200), 1 in its area 1, 2 and 3 in its area 2, each with a project; line 4
// is the second program's, with a research group. Today is 10/06/2025.
class FormLinhaPesquisaTest : public pesquisatest::JanelaPesquisaTest
{
protected:
    // The base SetUp runs first, since the inserts need the database it opens. The two persons
    // share their first name, so a search for "zuleica" matches both and what tells them apart in
    // a picker is whether they are already in the line.
    void SetUp() override
    {
        JanelaPesquisaTest::SetUp();
        const struct
        {
            int codigo;
            const char* nome;
        } pessoas[] = {{6001, "Zuleica Valadares"}, {6002, "Zuleica Valadão"}};
        // NomeConsulta takes the name without accents and in capitals: "Zuleica Valadão" is stored
        // there as "ZULEICA VALADAO", beside the accented NomePessoa.
        for (const auto& p : pessoas)
            db::exec(db,
                     QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, "
                                    "NomeConsulta) VALUES (:C, :N, :NC)"),
                     {{QStringLiteral("C"), p.codigo},
                      {QStringLiteral("N"), u8(p.nome)},
                      {QStringLiteral("NC"), util::removeAccents(u8(p.nome)).toUpper()}});
    }

    // The window as the program window opens it: a line, or a new one of
    // the first program (in its area 2 when asked).
    TFormLinhaPesquisa* abre(qlonglong linha, bool daArea = false)
    {
        cursos::AberturaLinha a;
        // A line code of 0 asks for a new line and gives mode 1; a real code gives mode 0. The
        // program and the unit are filled in both cases, the area only when daArea is set.
        a.ModoAbertura = linha ? 0 : 1;
        a.CodLinha = linha;
        a.CodProgramaNovaLinha = 1;
        a.CodOrgao = 200;
        a.NomeOrgao = nomeOrgao(200);
        if (daArea) {
            a.CodAreaConcentracao = 2;
            a.NomeAreaConcentracao = u8("Análise e Equações Diferenciais");
        }
        // The opening goes through the registered function, as in the program, and settle comes
        // before ativa so that the new window is already the active one when it is read.
        cursos::AberturaPesquisaRegistrada().Linha(a);
        settle();
        auto* janela = qobject_cast<TFormLinhaPesquisa*>(ativa());
        // An ASSERT cannot be used in a function that returns a value, so this only records the
        // failure; the caller has to test the pointer before using it. m_janela is the window in
        // which filho, mostra and the like then work.
        EXPECT_NE(janela, nullptr);
        m_janela = janela;
        return janela;
    }

    // Read from the database rather than written out, so that the expected unit name follows the
    // demonstration data.
    QString nomeOrgao(int orgao)
    {
        return db::selectValue(db,
                               QStringLiteral("SELECT NomeOrgao FROM ADMINI.ORGAO WHERE "
                                              "CodOrgao = :O"),
                               {{QStringLiteral("O"), orgao}})
            .toString();
    }

    // In the and/or search: the term searched and the row of that code
    // (second column) picked.
    void escolheNoLocaliza(const QString& termo, const QVariant& codigo)
    {
        // The script is queued now and runs when the next dialog opens, after this function has
        // returned. That is why termo and codigo are captured by value, and why this must be
        // called before the action that opens the picker.
        dialogos->addScript([termo, codigo](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("EditAcha"))->setText(termo);
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("btLocaliza")),
                              Qt::LeftButton);
            auto* grade = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
            // The code column is named by the picker's own data set, so one helper serves pickers
            // with different columns: project 10 and sector "ENE" are both chosen through it.
            escolheNaPesquisa(d, grade->dataSource()->dataSet()->field(1).name(), codigo);
        });
    }

    // The click lands near the left edge, on the round mark. A radio button takes clicks on its
    // mark and text alone, so the middle of a button stretched wider than its text could miss; the
    // check below confirms the hit.
    void clicaSituacao(int indice)
    {
        QRadioButton* b = filho<ui::DBRadioGroup>("RadioSituacao")->button(indice);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
        EXPECT_TRUE(b->isChecked());
    }

    // Turns each row into one string with its values joined by "|", in the order of the SELECT, so
    // a whole result is compared in one expectation.
    QStringList colunas(const QString& sql)
    {
        const db::RowSet rs = db::select(db, sql);
        QStringList out;
        for (int r = 0; r < rs.size(); ++r) {
            QStringList linha;
            for (const QString& c : rs.columns()) {
                // Dates as the date alone, on either engine.
                const bool data = c.startsWith(QLatin1String("Data"), Qt::CaseInsensitive);
                // Null is tested before the value is read and becomes an empty piece: a researcher
                // with no DataFim ends in "2025-04-01|", and a project without a line reads "I|".
                // An empty text would look the same.
                linha << (rs.value(r, c).isNull() ? QString()
                          : data                  ? rs.date(r, c).toString(Qt::ISODate)
                                                  : rs.text(r, c));
            }
            out << linha.join(QLatin1Char('|'));
        }
        return out;
    }

    // Its projects leave the line, so that only the other rules decide.
    void semProjetos(int linha)
    {
        // Both columns change together, leaving the project as Excluir on the projects page leaves
        // it: bond "I" and no line.
        exec(QStringLiteral("UPDATE PROJETOPESQUISA SET CodLinha = NULL, IndicadorVinculoProjeto "
                            "= 'I' WHERE CodLinha = %1")
                 .arg(linha));
    }

    // As a member it is in place before SetUp runs, so the fixture's whole work sees 10/06/2025
    // and no result depends on the day the tests are run.
    util::ScopedSeam<db::Clock, testsupport::FixedClock> relogio{
        QDateTime(QDate(2025, 6, 10), QTime(9, 0))};
};

// A new line of the program is saved on its own page, with the next code,
// the program's unit and the area it was opened from.
TEST_F(FormLinhaPesquisaTest, ANewLineIsSavedBeforeAnyOtherPageWithTheNextCode)
{
    // Code 57 belongs to program 2, while the new line is of program 1. The expected 58 therefore
    // shows that the next code follows the highest of the whole table, not the highest of the
    // program.
    exec(QStringLiteral("INSERT INTO LINHAPESQUISA (CodLinha, NomeLinhaPesquisa, "
                        "SitLinhaPesquisa, IndicadorVinculoLinha, CodPrograma) VALUES (57, "
                        "'Antiga', 1, 'C', 2)"));
    // The codes expected further down, 58 and 59, rest on this, so the test stops here if the
    // demonstration data ever holds a higher one.
    ASSERT_EQ(count(QStringLiteral("SELECT MAX(CodLinha) FROM LINHAPESQUISA")), 57);
    TFormLinhaPesquisa* janela = abre(0, true);
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Inclusao);
    EXPECT_EQ(barra(), QStringLiteral("00011"));
    EXPECT_EQ(filho<QLineEdit>("EditPrograma")->text(), nomeOrgao(200));
    EXPECT_EQ(filho<QLineEdit>("EditArea")->text(), u8("Análise e Equações Diferenciais"));
    digita(filho<QLineEdit>("EditNome"), QStringLiteral("Sistemas Dinâmicos"));
    EXPECT_EQ(janela->windowTitle(), u8("Linha de Pesquisa: Sistemas Dinâmicos"));
    // Typing the name keeps the unit.
    EXPECT_EQ(filho<QLineEdit>("EditPrograma")->text(), nomeOrgao(200));
    digita(filho<QLineEdit>("EditInicio"), QStringLiteral("01/03/2024"));

    // The new line has no row yet to which a researcher could belong, so the change of page is
    // refused: one message, and the first page stays in front.
    mostra("pg0133");
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("É preciso salvar a nova Linha de Pesquisa antes de continuar.")});
    EXPECT_EQ(filho<QTabWidget>("PageControl")->currentWidget(), filho("pg0131"));

    // A failed save keeps the new line as typed.
    {
        // The simulated fault is confined to this block, so the save after it can go through.
        testsupport::FalhaAoInserir falha(principalDb, QStringLiteral("LINHAPESQUISA"));
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens().size(), 1);
    }
    // After the failure the window must still be including, with the typed name in place, or the
    // user would have to start over or the next save would no longer insert.
    EXPECT_TRUE(janela->IncluindoMestre());
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Inclusao);
    EXPECT_EQ(filho<QLineEdit>("EditNome")->text(), u8("Sistemas Dinâmicos"));
    // 57 was the highest code before the save, so a row that had slipped in would have a code
    // above it.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LINHAPESQUISA WHERE CodLinha > 57")), 0);
    // A different name for the second attempt proves that the save stores what is in the field now
    // and not what the failed attempt had gathered.
    digita(filho<QLineEdit>("EditNome"), u8("Dinâmica Simbólica"));

    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
    EXPECT_FALSE(janela->IncluindoMestre());
    // Read piece by piece: code 57 + 1, bond "C", program 1, unit 200, area 2 and situation 1. The
    // test types just the name and the start, so these values come from the opening data and the
    // window's defaults.
    EXPECT_EQ(
        colunas(QStringLiteral("SELECT CodLinha, IndicadorVinculoLinha, CodPrograma, CodOrgao, "
                               "CodAreaConcentracao, SitLinhaPesquisa FROM LINHAPESQUISA WHERE "
                               "NomeLinhaPesquisa = 'Dinâmica Simbólica'")),
        QStringList{QStringLiteral("58|C|1|200|2|1")});
    // Saved, the line's other pages open.
    mostra("pg0133");
    EXPECT_EQ(novasMensagens(), QStringList());
    // The active data set follows the page shown; the record actions then work on the researchers
    // instead of the line.
    EXPECT_EQ(janela->DataSetAtivo(), &janela->Dados().QueryPesquisadorLinha);

    // Novo on a shown line makes a line of its program.
    mostra("pg0131");
    // No opening data is given this time: program 1 and unit 200 must come from the line on show,
    // and the code goes from 58 to 59.
    aciona("ActionNovo");
    digita(filho<QLineEdit>("EditNome"), QStringLiteral("Teoria Espectral"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(colunas(QStringLiteral("SELECT CodLinha, CodPrograma, CodOrgao FROM LINHAPESQUISA "
                                     "WHERE NomeLinhaPesquisa = 'Teoria Espectral'")),
              QStringList{QStringLiteral("59|1|200")});
}

// A new line's save reads nothing after its commit: the session that ends at
// the first reading after it ends in the next save, which stores nothing and
// says so; saved again, it stores that change. The line is stored once and
// the window browses it throughout.
TEST_F(FormLinhaPesquisaTest, ASessionLostAfterTheNewLineIsStoredEndsInTheNextSave)
{
    if (testsupport::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "a SQLite connection has no server session to lose";
    // This preparation comes before the window opens; the cut itself is armed later, just before
    // the save, so that opening and typing are not disturbed.
    cortaAposGravar(QStringLiteral("LINHAPESQUISA"));
    // The LIKE pattern matches both the first name and the later "Sistemas Dinâmicos Discretos",
    // so the count of 1 at the end also rules out a second row left by the repeated save.
    const QString gravadas = u8("SELECT COUNT(*) FROM LINHAPESQUISA_GUARDADA WHERE "
                                "NomeLinhaPesquisa LIKE 'Sistemas Dinâmicos%'");
    TFormLinhaPesquisa* janela = abre(0, true);
    ASSERT_NE(janela, nullptr);
    digita(filho<QLineEdit>("EditNome"), QStringLiteral("Sistemas Dinâmicos"));
    digita(filho<QLineEdit>("EditInicio"), QStringLiteral("01/03/2024"));
    // novasMensagens gives what has come since its last call. Calling it here drops whatever is
    // pending, so the next comparison is about the save alone.
    novasMensagens();
    // The condition turns true when the count of stored rows exceeds 0, that is, once the new line
    // is in. The session is thus lost after the insert and not before it.
    cortaQuando(QStringLiteral("SELECT (%1) > 0").arg(gravadas));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(count(gravadas), 1);
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
    EXPECT_FALSE(janela->IncluindoMestre());
    EXPECT_EQ(filho<QLineEdit>("EditNome")->text(), u8("Sistemas Dinâmicos"));

    // Going into edit raises no complaint although the session is already gone; the loss comes to
    // light at the save.
    aciona("ActionAlterar");
    ASSERT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
    digita(filho<QLineEdit>("EditNome"), u8("Sistemas Dinâmicos Discretos"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("A conexão com o servidor foi perdida durante a gravação; nada do "
                             "que estava sendo gravado foi salvo. Tente novamente: a conexão "
                             "será refeita. Se o problema continuar, feche e abra o programa.")});
    // The refused save leaves the window in edit with the new name still typed, so pressing Salvar
    // once more is enough to store it.
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
    EXPECT_EQ(filho<QLineEdit>("EditNome")->text(), u8("Sistemas Dinâmicos Discretos"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
    EXPECT_EQ(count(gravadas), 1);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM LINHAPESQUISA WHERE NomeLinhaPesquisa = "
                       "'Sistemas Dinâmicos Discretos'")),
              1);
    // Saved, its other pages open.
    mostra("pg0133");
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(janela->DataSetAtivo(), &janela->Dados().QueryPesquisadorLinha);
}

// Follows one keyword at a time through Novo, typing and Salvar. The cases build on each other:
// the second "célula" is a duplicate only because the first was stored.
TEST_F(FormLinhaPesquisaTest, KeywordsAreStoredInCapitalsOncePerLine)
{
    ASSERT_NE(abre(1), nullptr);
    mostra("pg0132");
    EXPECT_FALSE(filho<QWidget>("PanelPalavra")->isVisible());
    EXPECT_EQ(barra(), QStringLiteral("10100"));
    const auto nova = [&](const char* palavra) {
        aciona("ActionNovo");
        EXPECT_TRUE(filho<QWidget>("PanelPalavra")->isVisible());
        digita(filho<QLineEdit>("EditPalavra"), u8(palavra));
        aciona("ActionSalvar");
    };
    nova("célula");
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(filho<QLineEdit>("EditPalavra")->text(), u8("CÉLULA"));
    // Typed in small letters against a stored "CÉLULA", so the check for a duplicate has to
    // compare the capitalised form.
    nova("célula");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Palavra-Chave já existe")});
    // The refused keyword is still being entered, and nova starts with Novo, so the entry is
    // cancelled first.
    aciona("ActionCancelar");
    nova("");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Insira Palavra-Chave")});
    aciona("ActionCancelar");
    // An apostrophe would close a string literal if the word were pasted into an SQL statement as
    // typed; it has to arrive whole, with its accented letter in capitals.
    nova("d'água");
    EXPECT_EQ(novasMensagens(), QStringList());
    // Four rows: two from the demonstration data and the two accepted words. The duplicate and the
    // empty word left none.
    EXPECT_EQ(
        colunas(QStringLiteral("SELECT PalavraChave FROM PALAVRACHLINHA WHERE CodLinha = 1 "
                               "ORDER BY PalavraChave")),
        (QStringList{u8("CÉLULA"), u8("D'ÁGUA"), u8("GRUPOS FINITOS"), u8("REPRESENTAÇÕES")}));
}

// A researcher is chosen among the persons not yet in the line; any bond
// saved from the window is "Pesquisador".
TEST_F(FormLinhaPesquisaTest, ResearchersAreChosenAndSavedAsPesquisador)
{
    exec(QStringLiteral("INSERT INTO PESQUISADORLINHA (CodLinha, CodPessoa, VinculoLinha, "
                        "DataInicio) VALUES (1, 6002, 0, '2020-03-01')"));
    TFormLinhaPesquisa* janela = abre(1);
    ASSERT_NE(janela, nullptr);
    mostra("pg0133");
    EXPECT_FALSE(filho<QWidget>("BotaoParticipante")->isEnabled());

    clicaLinha("GridPesquisadores", "CodPessoa", 1021);
    // This row starts with the bond "Docente Apto". Only its end date is edited below, yet the
    // final query expects VinculoLinha 0, so the save rewrites the bond as well.
    EXPECT_EQ(janela->Dados().QueryPesquisadorLinha.field(QStringLiteral("Vinculo")).asString(),
              QStringLiteral("Docente Apto"));
    aciona("ActionAlterar");
    // In edit the person is fixed, because the button that picks one works during Novo alone; the
    // grid is locked too, so the row under edit cannot be left by a click.
    EXPECT_FALSE(filho<QWidget>("BotaoParticipante")->isEnabled());
    EXPECT_FALSE(filho<QWidget>("GridPesquisadores")->isEnabled());
    digita(filho<QLineEdit>("EditFimParticipante"), QStringLiteral("31/05/2025"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());

    aciona("ActionNovo");
    EXPECT_TRUE(filho<QWidget>("BotaoParticipante")->isEnabled());
    // Of the two Zuleicas only the one outside the line is offered.
    QStringList oferecidos;
    // oferecidos is captured by reference because the script runs inside this test, during the
    // click on BotaoParticipante, while the list still exists.
    dialogos->addScript([&oferecidos](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("EditAcha"))->setText(QStringLiteral("zuleica"));
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("btLocaliza")), Qt::LeftButton);
        db::DataSet& ds =
            *d.findChild<ui::DBGrid*>(QStringLiteral("Grid"))->dataSource()->dataSet();
        // Collects the codes of the whole result before picking. The walk leaves the data set at
        // its end, so the row is then chosen by its code and not by position.
        for (ds.first(); !ds.eof(); ds.next())
            oferecidos << ds.field(1).asString();
        escolheNaPesquisa(d, ds.field(1).name(), 6001);
    });
    QTest::mouseClick(filho<QToolButton>("BotaoParticipante"), Qt::LeftButton);
    voltaDoDialogo();
    EXPECT_EQ(oferecidos, QStringList{QStringLiteral("6001")});
    EXPECT_EQ(filho<QLineEdit>("EditParticipante")->text(), u8("Zuleica Valadares"));
    digita(filho<QLineEdit>("EditInicioParticipante"), QStringLiteral("01/04/2025"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    // 1021 keeps its start and gains the end typed above; 6001 has the start typed for it and an
    // open end, hence the trailing "|".
    EXPECT_EQ(colunas(QStringLiteral("SELECT CodPessoa, VinculoLinha, DataInicio, DataFim FROM "
                                     "PESQUISADORLINHA WHERE CodLinha = 1 AND CodPessoa IN "
                                     "(1021, 6001) ORDER BY CodPessoa")),
              (QStringList{QStringLiteral("1021|0|2015-03-01|2025-05-31"),
                           QStringLiteral("6001|0|2025-04-01|")}));
}

// A project another desk linked to its line while this desk's picker was open
// stays with that line: the link is refused.
TEST_F(FormLinhaPesquisaTest, AProjectLinkedMeanwhileIsNotTakenOver)
{
    // With full scope project 10 is offered whatever units the user has rights to, so the refusal
    // below can only come from the link itself.
    principal->usuario.EscopoTotal = true;
    TFormLinhaPesquisa* janela = abre(1);
    ASSERT_NE(janela, nullptr);
    mostra("pg0136");
    dialogos->addScript([this](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("EditAcha"))->setText(QStringLiteral("ensino"));
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("btLocaliza")), Qt::LeftButton);
        db::exec(tdb->openConnection(QStringLiteral("outra")),
                 QStringLiteral("UPDATE PROJETOPESQUISA SET CodLinha = 2, "
                                "IndicadorVinculoProjeto = 'L' WHERE CodProjeto = 10"));
        auto* grade = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
        escolheNaPesquisa(d, grade->dataSource()->dataSet()->field(1).name(), 10);
    });
    aciona("ActionNovo");
    voltaDoDialogo();
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("O registro foi alterado ou excluído por outro usuário; nenhuma "
                             "linha foi afetada pela inclusão.")});
    EXPECT_EQ(colunas(QStringLiteral("SELECT IndicadorVinculoProjeto, CodLinha FROM "
                                     "PROJETOPESQUISA WHERE CodProjeto = 10")),
              QStringList{QStringLiteral("L|2")});
}

// Areas, sectors and projects are stored as soon as they are chosen; a
// project leaves the line isolated again.
TEST_F(FormLinhaPesquisaTest, ChosenItemsAreStoredAtOnce)
{
    principal->usuario.EscopoTotal = true; // every isolated project is offered
    TFormLinhaPesquisa* janela = abre(1);
    ASSERT_NE(janela, nullptr);

    mostra("pg0136");
    EXPECT_EQ(barra(), QStringLiteral("10100"));
    // The pick is queued first, because ActionNovo opens the dialog and the script answers it from
    // inside that call.
    escolheNoLocaliza(QStringLiteral("ensino"), 10);
    aciona("ActionNovo");
    voltaDoDialogo();
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(colunas(QStringLiteral("SELECT IndicadorVinculoProjeto, CodLinha FROM "
                                     "PROJETOPESQUISA WHERE CodProjeto = 10")),
              QStringList{QStringLiteral("L|1")});
    // Looks in the window's own query, not the table: the page must read its list again after the
    // link, and after the removal below.
    EXPECT_TRUE(janela->Dados().QueryLinhaProjeto.locate(QStringLiteral("CodProjeto"), 10));
    clicaLinha("GridProjetos", "CodProjeto", 10);
    // The answer has to be waiting before the action, since the question is asked while aciona
    // runs.
    messages->answer(QMessageBox::Yes);
    aciona("ActionExcluir");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Confirma Exclusão?")});
    EXPECT_EQ(colunas(QStringLiteral("SELECT IndicadorVinculoProjeto, CodLinha FROM "
                                     "PROJETOPESQUISA WHERE CodProjeto = 10")),
              QStringList{QStringLiteral("I|")});
    EXPECT_FALSE(janela->Dados().QueryLinhaProjeto.locate(QStringLiteral("CodProjeto"), 10));

    mostra("pg0135");
    escolheNoLocaliza(QStringLiteral("energia"), QStringLiteral("ENE"));
    aciona("ActionNovo");
    voltaDoDialogo();
    mostra("pg0134");
    // The knowledge area comes from another dialog, with a tree of levels. The script fills in the
    // chosen code and name and accepts, without working the tree; the cast holds because
    // ActionNovo on this page opens that dialog.
    dialogos->addScript([](QDialog& d) {
        auto& area = static_cast<frame::TFormLocAreaConhec&>(d);
        EXPECT_EQ(area.NumeroNiveis(), 4);
        area.CodAreaEscolhida = QStringLiteral("10500006");
        area.NomeAreaEscolhida = u8("Física");
        d.done(QDialog::Accepted);
    });
    aciona("ActionNovo");
    voltaDoDialogo();
    // Covers the sector and the area together, as messages were last read at the project's
    // removal. Neither choice needed Salvar, and the window is still browsing.
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
    EXPECT_EQ(colunas(QStringLiteral("SELECT CodSetor FROM SETORLINHA WHERE CodLinha = 1 ORDER "
                                     "BY CodSetor")),
              (QStringList{QStringLiteral("EDU"), QStringLiteral("ENE"), QStringLiteral("TIC")}));
    EXPECT_EQ(colunas(QStringLiteral("SELECT CodAreaConhecimento FROM AREALINHA WHERE CodLinha "
                                     "= 1 ORDER BY CodAreaConhecimento")),
              (QStringList{QStringLiteral("10100008"), QStringLiteral("10300007"),
                           QStringLiteral("10500006")}));
}

// The isolated projects are offered whatever the line's unit: every one (10
// of unit 200, 11 of 100, 12 of 101) to a user who sees every unit, those
// born in the units of his rights (101) to another, on a program's line
// (unit 200) as on a line of no unit.
TEST_F(FormLinhaPesquisaTest, TheProjectPickOffersTheIsolatedProjectsOfTheUsersRights)
{
    // Opens the line, searches from its projects page, gathers the codes offered and closes the
    // windows again, so each call starts from a fresh window with the rights set just before it.
    const auto oferecidos = [this](qlonglong linha) {
        abre(linha);
        mostra("pg0136");
        QStringList codigos;
        // Every title holds an "a".
        dialogos->addScript([&codigos](QDialog& d) {
            d.findChild<QRadioButton*>(QStringLiteral("RbQualquerTermo"))->setChecked(true);
            d.findChild<QLineEdit*>(QStringLiteral("EditAcha"))->setText(QStringLiteral("a"));
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("btLocaliza")),
                              Qt::LeftButton);
            db::DataSet& q =
                *d.findChild<ui::DBGrid*>(QStringLiteral("Grid"))->dataSource()->dataSet();
            for (q.first(); !q.eof(); q.next())
                codigos << q.field(1).asString();
            // Cancelling leaves the projects isolated; a pick would take one out of the list that
            // the next call expects.
            d.findChild<QPushButton*>(QStringLiteral("btCancelar"))->click();
        });
        aciona("ActionNovo");
        voltaDoDialogo();
        principal->mdiArea()->closeAllSubWindows();
        settle();
        // The order of the picker is not under test, so the codes are sorted to compare with fixed
        // lists.
        codigos.sort();
        return codigos;
    };
    exec(QStringLiteral("UPDATE LINHAPESQUISA SET IndicadorVinculoLinha = 'P', CodPrograma = "
                        "NULL, CodAreaConcentracao = NULL, CodOrgao = NULL WHERE CodLinha = 4"));
    const QStringList todos{QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12")};
    principal->usuario.EscopoTotal = true;
    EXPECT_EQ(oferecidos(1), todos);
    EXPECT_EQ(oferecidos(4), todos);

    principal->usuario.EscopoTotal = false;
    frame::criaTabelaDireitos(principalDb, {{101, QStringLiteral("E")}},
                              {{QStringLiteral("pg0136"), true, true, true}});
    EXPECT_EQ(oferecidos(1), QStringList{QStringLiteral("12")});
    EXPECT_EQ(oferecidos(4), QStringList{QStringLiteral("12")});
}

// Takes the refusal first, then No, then Yes, on lines freed of their projects beforehand so that
// a project cannot be what stops the deletion.
TEST_F(FormLinhaPesquisaTest, DeletingALine)
{
    // A line with a group is refused before any question.
    semProjetos(4);
    ASSERT_NE(abre(4), nullptr);
    aciona("ActionExcluir");
    // The list holds the refusal and nothing else, so the confirmation was not asked; no answer
    // has been queued for one either.
    EXPECT_EQ(novasMensagens(), QStringList{u8("Não é possível excluir a Linha de Pesquisa. "
                                               "Desvincule-a do(s) Grupo(s)!")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LINHAPESQUISA WHERE CodLinha = 4")), 1);
    principal->mdiArea()->closeAllSubWindows();
    settle();

    // Line 2 shares its area with line 3: Yes takes it with its rows.
    semProjetos(2);
    TFormLinhaPesquisa* janela = abre(2);
    ASSERT_NE(janela, nullptr);
    // No is tried first on the same line: it must leave the row in place, and the window ready for
    // the second attempt.
    messages->answer(QMessageBox::No);
    aciona("ActionExcluir");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Confirma Exclusão?")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LINHAPESQUISA WHERE CodLinha = 2")), 1);
    messages->answer(QMessageBox::Yes);
    aciona("ActionExcluir");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Confirma Exclusão?")});
    // The researchers and the knowledge areas of the line have rows of their own, which must go
    // with it.
    for (const char* tabela : {"LINHAPESQUISA", "PESQUISADORLINHA", "AREALINHA"})
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CodLinha = 2")
                            .arg(QLatin1String(tabela))),
                  0)
            << tabela;
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
    // The window's next line is still one of the program.
    aciona("ActionNovo");
    EXPECT_EQ(janela->Dados().QueryLinha.field(QStringLiteral("CodPrograma")).asInteger(), 1);
    EXPECT_EQ(filho<QLineEdit>("EditPrograma")->text(), nomeOrgao(200));
}

// Deactivating the line asks before the save; No keeps the line in edit
// and writes nothing, Yes ends its open researchers on the line's end.
TEST_F(FormLinhaPesquisaTest, DeactivationIsAskedBeforeTheSave)
{
    const QString abertos = QStringLiteral(
        "SELECT COUNT(*) FROM PESQUISADORLINHA WHERE CodLinha = 1 AND DataFim IS NULL");
    // Fixes the starting point: the three open researchers counted here are the same number that
    // must carry the line's end afterwards.
    ASSERT_EQ(count(abertos), 3);
    TFormLinhaPesquisa* janela = abre(1);
    ASSERT_NE(janela, nullptr);
    aciona("ActionAlterar");
    clicaSituacao(1);
    digita(filho<QLineEdit>("EditFim"), QStringLiteral("15/05/2025"));
    messages->answer(QMessageBox::No);
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("Confirma a finalização da Linha de Pesquisa e todas as atividades "
                             "de pesquisa relacionadas a ela?")});
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
    EXPECT_EQ(count(abertos), 3);
    // The refused save left nothing confirmed, so the second one asks again; one new message is
    // that question.
    messages->answer(QMessageBox::Yes);
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens().size(), 1);
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
    EXPECT_EQ(count(abertos), 0);
    // 15/05/2025 is the end typed for the line, not the clock's 10/06/2025, so the researchers'
    // end is taken from the line.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PESQUISADORLINHA WHERE CodLinha = 1 AND "
                                   "DataFim = '2025-05-15'")),
              3);
}

// Entry to the line and its researchers only: two pages; without Novo on
// the researchers' code their page offers none.
TEST_F(FormLinhaPesquisaTest, PagesAndActionsFollowTheRights)
{
    principal->usuario.Gerencia = false;
    // Each entry is a page code followed by three rights. The first of them is Novo: it is false
    // for pg0133, which is what takes that action from the page.
    principal->usuario.Permissoes = {{QStringLiteral("pg0131"), true, true, true},
                                     {QStringLiteral("pg0133"), false, true, true}};
    TFormLinhaPesquisa* janela = abre(1);
    ASSERT_NE(janela, nullptr);
    auto* abas = filho<QTabWidget>("PageControl");
    QStringList visiveis;
    // The tabs are all still in the control, some hidden, so visibility is asked tab by tab; a
    // page's object name is the code used in the rights.
    for (int i = 0; i < abas->count(); ++i)
        if (abas->isTabVisible(i))
            visiveis << abas->widget(i)->objectName();
    EXPECT_EQ(visiveis, (QStringList{QStringLiteral("pg0131"), QStringLiteral("pg0133")}));
    EXPECT_EQ(barra(), QStringLiteral("11100"));
    mostra("pg0133");
    // Against the 11100 of the line's page just the first digit falls, the one for Novo.
    EXPECT_EQ(barra(), QStringLiteral("01100"));
    // Calling the action all the same must do nothing: the window stays browsing instead of
    // starting a new researcher.
    aciona("ActionNovo");
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
}

// The program window opens the line window from its list and from an area
// of its tree; a closed line window leaves the program's list read again.
TEST_F(FormLinhaPesquisaTest, TheProgramWindowOpensLinesAndReadsThemAgain)
{
    cursos::AbreProgramaPG(*principal, 1, false);
    settle();
    auto* programa = qobject_cast<cursos::TFormProgramaPG*>(ativa());
    ASSERT_NE(programa, nullptr);
    m_janela = programa;
    mostra("pg0045");
    // Kept as a reference across the whole visit to the line window; it stays valid because the
    // program window is not closed meanwhile.
    db::DataSet& linhas = *filho<ui::DBGrid>("GridLinhas")->dataSource()->dataSet();
    clicaLinha("GridLinhas", "CodLinha", 2, true);
    auto* janela = qobject_cast<TFormLinhaPesquisa*>(ativa());
    ASSERT_NE(janela, nullptr);
    m_janela = janela;
    EXPECT_EQ(janela->Dados().QueryLinha.field(QStringLiteral("CodLinha")).asInteger(), 2);
    aciona("ActionAlterar");
    digita(filho<QLineEdit>("EditNome"), QStringLiteral("Geometria Riemanniana"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    // The form sits inside a subwindow of the main window, and closing that parent is what a user
    // does.
    janela->parentWidget()->close();
    settle();
    m_janela = programa;
    // The test asks for no refresh, so finding the new name shows that the program's list was read
    // again when the line window closed.
    EXPECT_TRUE(linhas.locate(QStringLiteral("NomeLinhaPesquisa"),
                              QStringLiteral("Geometria Riemanniana")));

    mostra("pg0030");
    auto* arvore = filho<QTreeWidget>("TreeViewArea");
    // The menu action works on the area selected in the tree, so the second area is made current
    // before the action is tested and triggered.
    arvore->setCurrentItem(arvore->topLevelItem(1));
    ASSERT_TRUE(programa->IncluirLInha1()->isEnabled());
    programa->IncluirLInha1()->trigger();
    settle();
    janela = qobject_cast<TFormLinhaPesquisa*>(ativa());
    ASSERT_NE(janela, nullptr);
    m_janela = janela;
    EXPECT_TRUE(janela->IncluindoMestre());
    EXPECT_EQ(filho<QLineEdit>("EditArea")->text(), arvore->topLevelItem(1)->text(0));
    EXPECT_EQ(filho<QLineEdit>("EditPrograma")->text(), nomeOrgao(200));
}

// Covers Cancel and No on a new line, then Yes on a changed one. The question differs: a new line
// has its own text, an edited one the general text about unsaved information.
TEST_F(FormLinhaPesquisaTest, ClosingAsksAboutWhatIsNotSaved)
{
    TFormLinhaPesquisa* janela = abre(0);
    ASSERT_NE(janela, nullptr);
    digita(filho<QLineEdit>("EditNome"), QStringLiteral("Rascunho"));
    // Closing may delete the subwindow; QPointer then turns null, so the checks below hold whether
    // it was deleted or just hidden.
    QPointer<QWidget> sub = janela->parentWidget();
    EXPECT_EQ(fecha(sub, QMessageBox::Cancel),
              QStringList{u8("A inclusão da Linha de Pesquisa não foi salva. Deseja salvá-la?")});
    ASSERT_TRUE(sub && sub->isVisible());
    // No discards the new line and closes: one question is asked, and no row named "Rascunho" is
    // stored.
    EXPECT_EQ(fecha(sub, QMessageBox::No).size(), 1);
    EXPECT_FALSE(sub && sub->isVisible());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LINHAPESQUISA WHERE NomeLinhaPesquisa = "
                                   "'Rascunho'")),
              0);

    // A changed name and a researcher's end are saved by Yes, line first.
    janela = abre(1);
    ASSERT_NE(janela, nullptr);
    aciona("ActionAlterar");
    digita(filho<QLineEdit>("EditNome"), QStringLiteral("Grupos e Representações"));
    sub = janela->parentWidget();
    EXPECT_EQ(fecha(sub, QMessageBox::Yes),
              QStringList{u8("Existem informações não salvas. Deseja salvá-las?")});
    EXPECT_FALSE(sub && sub->isVisible());
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM LINHAPESQUISA WHERE CodLinha = 1 AND "
                       "NomeLinhaPesquisa = 'Grupos e Representações'")),
              1);
}

} // namespace
