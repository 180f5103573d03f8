/*
 * Drives the window that keeps committee members the way a user does: actions are triggered,
 * fields typed and rows clicked, and the outcome is read from the messages, the grid and the
 * database. Before a test the fixture fills one database with the Chamber, two programs, four
 * people and the profiles of one of them, and the tests then change it through the window. Dialogs
 * are answered by scripts queued in the fixture, so a script has to be added before the click or
 * action that opens its dialog. The cases cover the rule of one president at a time in the
 * Chamber, the rights in force, the removal of a member with a profile, and the filter on
 * mandates.
 */
#include "credenciamento/formmembroscomissao.h"
#include "credenciamento/janelas.h"
#include "frame/direitos.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "platform/util/product.h"
#include "tests/credenciamento/relatoriosfixture.h"
#include "tests/support/construtores.h"
#include "tests/support/digita.h"
#include "tests/support/falhasimulada.h"
#include "tests/support/fixedclock.h"
#include "tests/support/janelafixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

using credenciamento::TFormMembrosComissao;
using credtest::u8;

// The committee's insert in SetUp writes this code as the literal 50, so the two have to change
// together.
constexpr int kComissaoFisica = 50;
// Several SQL texts below repeat these codes as literals, such as 1003 in the profile inserts and
// 1001 in the test on Ana's longer mandate; a change here has to be carried there.
constexpr qlonglong kAna = 1001, kBruno = 1002, kCarla = 1003, kDaviAposentado = 1004;

// The Chamber: Ana presides from 01/03/2025 to 28/02/2027, Carla is a member
// until 31/12/2026 and holds both Chamber profiles. Physics (program 1) has
// committee 50, which Bruno presides; Chemistry (program 2) has none. Davi
// retired on 01/01/2026.
class MembrosComissaoTest : public janelatest::JanelaTest
{
protected:
    // Rows go in after the rows they name: units before programs, programs before the committee,
    // people before their servant and posting rows, and acting types before memberships.
    void SetUp() override
    {
        // The base fixture has to run first, because principal and db, used from here on, come
        // from it.
        JanelaTest::SetUp();
        credenciamento::RegistraJanelas(*principal);
        // A disabled QAction ignores a trigger, so both are enabled directly and do not depend on
        // the rights a test gives the user.
        for (const char* acao : {"ActionMembrosCamara", "ActionMembrosComissao"})
            principal->acao(u8(acao))->setEnabled(true);
        // Full scope is the starting point; the test on the Chamber's rights turns it off to see
        // the program search narrowed to one row.
        principal->usuario.EscopoTotal = true;
        using namespace testsupport;
        insere(db, Unidade{.codigo = 1, .nome = u8("Universidade")});
        insere(db, Unidade{.codigo = 200,
                           .nome = u8("Programa de Física"),
                           .superior = 1,
                           .nomeDeConsulta = true});
        insere(db, Unidade{.codigo = 210, .nome = u8("Laboratório de Óptica"), .superior = 200});
        insere(db, Unidade{.codigo = 300,
                           .nome = u8("Programa de Química"),
                           .superior = 1,
                           .nomeDeConsulta = true});
        // The laboratory 210 names the program's unit 200 as its reference. The four people are
        // posted at 210, yet a chosen member is shown with "Programa de Física" and saved with
        // CodOrgao 200, and this link is what leads there.
        exec(u8("UPDATE ADMINI.ORGAO SET CodOrgaoReferencia = 200 WHERE CodOrgao = 210"));
        insere(db, Programa{.codigo = 1, .orgao = 200});
        insere(db, Programa{.codigo = 2, .orgao = 300});
        // Program 2 gets no row here, and that absence is what produces the message about a
        // program without a committee.
        exec(u8("INSERT INTO COMISSAOTRELMOSIS (CodComissao, CodPrograma, CodOrgao) VALUES "
                "(50, 1, 200)"));
        int matricula = 0;
        // The last element is SQL text and not a value: NULL goes in bare and the date brings its
        // own quotes, because the posting insert places %2 without quotes.
        for (const auto& [codigo, nome, aposentadoria] :
             {std::tuple{kAna, "Ana Presidente", "NULL"}, std::tuple{kBruno, "Bruno Souza", "NULL"},
              std::tuple{kCarla, "Carla Lima", "NULL"},
              std::tuple{kDaviAposentado, "Davi Aposentado", "'2026-01-01'"}}) {
            insere(db, Pessoa{.codigo = codigo, .nome = u8(nome)});
            // SQLite's own UPPER folds ASCII letters, which is enough here as the four names carry
            // no accents.
            exec(
                u8("UPDATE ADMINI.PESSOA SET NomeConsulta = UPPER(NomePessoa) WHERE CodPessoa = %1")
                    .arg(codigo));
            // The increment happens in this statement, so Ana gets 1 and Davi 4, and the posting
            // insert below reuses the same number.
            exec(u8("INSERT INTO ADMINI.SERVIDOR (MatriculaServidor, CodPessoa) VALUES (%1, %2)")
                     .arg(++matricula)
                     .arg(codigo));
            // The postings are alike except for the retirement date, so that date alone can keep
            // Davi out of the member search.
            exec(u8("INSERT INTO ADMINI.DADOFUNCIONAL (MatriculaServidor, NrVinculo, "
                    "DataEfetivoExercicioQorva, DataAposentadoria, Lotacao) VALUES (%1, 1, "
                    "'2000-01-01', %2, 210)")
                     .arg(matricula)
                     .arg(u8(aposentadoria)));
        }
        exec(u8("INSERT INTO TIPOATUACAO (CodTipoAtuacao, NomeTipoAtuacao) VALUES (1, 'Membro'), "
                "(5, 'Presidente')"));
        // Ana's last day, 28/02/2027, is the start the first test tries, and Carla's last day,
        // 31/12/2026, is the day the clock shows in the last test.
        membro(util::kChamberCommission, kAna, "2025-03-01", "2027-02-28", 5);
        membro(util::kChamberCommission, kCarla, "2023-01-01", "2026-12-31", 1);
        // Bruno presides Physics and is still accepted as the Chamber's president in the first
        // test: a mandate in another committee does not stand in the way.
        membro(kComissaoFisica, kBruno, "2025-01-01", "2028-12-31", 5);
        db::exec(db,
                 u8("INSERT INTO ADMINI.grupo (cd_grupo, ds_grupo, in_ativo, cd_sistema) VALUES "
                    "(209, 'Câmara - Presidente', 'S', :S), (277, 'Câmara - Membro', 'S', :S)"),
                 {{u8("S"), QLatin1String(util::kSystemCode)}});
        // Carla holds both groups so that her removal can show which one is withdrawn and which
        // one stays.
        exec(u8("INSERT INTO ADMINI.perfil_pessoa (CodPessoa, cd_grupo) VALUES (1003, 277), "
                "(1003, 209)"));
        // Group 277 has two scopes and 209 has one, so the rows left after a removal show that the
        // scopes went with their own group.
        exec(u8("INSERT INTO ADMINI.escopo_usuario (CodPessoa, cd_grupo, CodOrgao, EscopoOrgao) "
                "VALUES (1003, 209, 1, 'H'), (1003, 277, 1, 'H'), (1003, 277, 200, 'E')"));
    }

    // Writes straight to the table, past the checks of the window. The unit is fixed at 200, and
    // the two dates are ISO texts that fill %3 and %4 in a single arg call.
    void membro(int comissao, qlonglong pessoa, const char* inicio, const char* fim, int tipo)
    {
        exec(u8("INSERT INTO MEMBROCOMISSAO (CodComissao, CodPessoa, DataInicio, DataFim, "
                "CodTipoAtuacao, CodOrgao) VALUES (%1, %2, '%3', '%4', "
                "%5, 200)")
                 .arg(comissao)
                 .arg(pessoa)
                 .arg(u8(inicio), u8(fim))
                 .arg(tipo));
    }

    TFormMembrosComissao* abreCamara()
    {
        aciona("ActionMembrosCamara");
        // The cast gives null when the active window is of another class or there is none, so the
        // result is asserted before it is used.
        return qobject_cast<TFormMembrosComissao*>(ativa());
    }

    // The committee of the program chosen in the program search.
    TFormMembrosComissao* abreComissao(int programa)
    {
        // The program search opens while the action runs, so its answer is queued first.
        dialogos->addScript(
            [programa](QDialog& d) { escolheNaPesquisa(d, u8("CodPrograma"), programa); });
        aciona("ActionMembrosComissao");
        return qobject_cast<TFormMembrosComissao*>(ativa());
    }

    template <class T> static T* filho(QWidget& janela, const char* nome)
    {
        return ui::requireChild<T>(janela, u8(nome));
    }

    // Selecting the whole text and pressing Backspace empties the field before the new keys
    // arrive, so old and new text do not mix. Dates are passed as bare digits, 28022027 for
    // 28/02/2027.
    static void digita(QWidget& janela, const char* campo, const char* texto)
    {
        auto* edit = filho<QLineEdit>(janela, campo);
        testsupport::foca(edit);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, u8(texto));
    }

    // Picks a row through a search button: the script chooses the row whose field campo equals
    // valor, and it is queued before the click because the search opens within it.
    void escolhe(QWidget& janela, const char* botao, const char* campo, qlonglong valor)
    {
        dialogos->addScript([campo, valor](QDialog& d) { escolheNaPesquisa(d, u8(campo), valor); });
        filho<QToolButton>(janela, botao)->click();
        settle();
    }

    // Novo, the period typed, the member and the acting type chosen, Salvar.
    void novoMembro(QWidget& janela, const char* inicio, const char* fim, qlonglong pessoa,
                    int tipo)
    {
        aciona("ActionNovo");
        // The period comes before the member, because the member search lists people by the
        // mandate typed: someone who retires before it is left out.
        digita(janela, "DBEditDataInicio", inicio);
        digita(janela, "DBEditDataFim", fim);
        escolhe(janela, "EditMembroButton", "CodPessoa", pessoa);
        escolhe(janela, "EditAtuacaoButton", "CodTipoAtuacao", tipo);
        aciona("ActionSalvar");
    }

    // The names the grid lists, top to bottom.
    static QStringList nomes(QWidget& janela)
    {
        // Names are read from column 1 of the grid's model, the same column clicaLinha uses to
        // find and hit a row.
        auto* grade = filho<ui::DBGrid>(janela, "GridMembros");
        QStringList s;
        for (int r = 0; r < grade->model()->rowCount(); ++r)
            s << grade->model()->index(r, 1).data().toString();
        return s;
    }

    static void clicaLinha(QWidget& janela, const QString& nome)
    {
        auto* grade = filho<ui::DBGrid>(janela, "GridMembros");
        // indexOf gives -1 for a name that is not listed; the assertion then leaves this helper
        // before an invalid index is clicked. It leaves the helper, not the test that called it.
        const int r = nomes(janela).indexOf(nome);
        ASSERT_GE(r, 0) << nome.toStdString();
        // visualRect is given in viewport coordinates, so the click is sent to the viewport and
        // not to the grid itself.
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                          grade->visualRect(grade->model()->index(r, 1)).center());
    }

    // Counts the stored rows of type 5 whatever their dates, so two presidents of one committee
    // give 2 even if their mandates do not meet.
    int presidentes(int comissao)
    {
        return count(u8("SELECT COUNT(*) FROM MEMBROCOMISSAO WHERE CodComissao = %1 AND "
                        "CodTipoAtuacao = 5")
                         .arg(comissao));
    }

    // Carla's profiles and scopes, as "group:unit" texts.
    QStringList perfisDeCarla()
    {
        // Profiles come first and scopes after them, both sorted, so one comparison covers the two
        // tables. The starting list is 209, 277, 209:1, 277:1, 277:200.
        QStringList s;
        const db::RowSet perfis = db::select(
            db, u8("SELECT cd_grupo FROM ADMINI.perfil_pessoa WHERE CodPessoa = 1003 ORDER BY 1"));
        for (int i = 0; i < perfis.size(); ++i)
            s << perfis.value(i, 0).toString();
        const db::RowSet escopos =
            db::select(db, u8("SELECT cd_grupo, CodOrgao FROM ADMINI.escopo_usuario WHERE "
                              "CodPessoa = 1003 ORDER BY 1, 2"));
        for (int i = 0; i < escopos.size(); ++i)
            s << escopos.value(i, 0).toString() + u8(":") + escopos.value(i, 1).toString();
        return s;
    }

    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
};

// Both ends of a mandate count: a start on 28/02/2027 shares one day with Ana's mandate and is
// refused, and 01/03/2027 is the first start that passes.
TEST_F(MembrosComissaoTest, ANewChamberPresidentMayNotStartOnAnotherPresidentsLastDay)
{
    TFormMembrosComissao* janela = abreCamara();
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->windowTitle(), u8("Membros Câmara de Pós-Graduação"));
    // The order follows the mandates, later ones first, and not the names; the last test shows
    // Davi, with the latest mandate, above Ana and Carla.
    EXPECT_EQ(nomes(*janela), (QStringList{u8("Ana Presidente"), u8("Carla Lima")}));

    aciona("ActionNovo");
    digita(*janela, "DBEditDataInicio", "28022027");
    digita(*janela, "DBEditDataFim", "28022029");
    // The search lists the servants in office for the whole mandate, with
    // the reference unit of their posting.
    dialogos->addScript([](QDialog& d) {
        db::DataSet& linhas = *ui::requireChild<ui::DBGrid>(d, u8("Grid"))->dataSource()->dataSet();
        EXPECT_FALSE(linhas.locate(u8("CodPessoa"), kDaviAposentado));
        escolheNaPesquisa(d, u8("CodPessoa"), kBruno);
    });
    filho<QToolButton>(*janela, "EditMembroButton")->click();
    settle();
    EXPECT_EQ(filho<QLineEdit>(*janela, "EditOrgao")->text(), u8("Programa de Física"));
    escolhe(*janela, "EditAtuacaoButton", "CodTipoAtuacao", 5);
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Já existe presidente ativo neste período!")});
    EXPECT_EQ(presidentes(util::kChamberCommission), 1);

    // The day after Ana's mandate the new president is saved.
    digita(*janela, "DBEditDataInicio", "01032027");
    // The refused row is still being inserted with its member and type chosen, so a new start date
    // and a second save are enough.
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{});
    // The literal 118 has to agree with util::kChamberCommission, the committee the window is open
    // on.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM MEMBROCOMISSAO WHERE CodComissao = 118 AND "
                       "CodPessoa = 1002 AND CodTipoAtuacao = 5 AND CodOrgao = 200")),
              1);
    // The bar reads 11100 once the row is saved, against 00011 while a row is being written.
    EXPECT_EQ(barra(), u8("11100"));
}

// Carla's mandate runs to 31/12/2026 and Ana's starts on 01/03/2025, so Carla as president would
// overlap Ana. An edited president is compared with the others and not with the stored row being
// edited, which would refuse a change to Ana's own end date.
TEST_F(MembrosComissaoTest, AMemberEditedIntoPresidentIsTestedAndThePresidentItselfIsNot)
{
    TFormMembrosComissao* janela = abreCamara();
    ASSERT_NE(janela, nullptr);
    clicaLinha(*janela, u8("Carla Lima"));
    aciona("ActionAlterar");
    // In an edit the start date and the member are fixed; the acting type and the end date can
    // still change.
    EXPECT_FALSE(filho<QWidget>(*janela, "DBEditDataInicio")->isEnabled());
    EXPECT_FALSE(filho<QWidget>(*janela, "EditMembroButton")->isEnabled());
    escolhe(*janela, "EditAtuacaoButton", "CodTipoAtuacao", 5);
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Já existe presidente ativo neste período!")});
    // The refused edit is still open and has to be dropped before another row can be chosen and
    // edited.
    aciona("ActionCancelar");
    EXPECT_EQ(presidentes(util::kChamberCommission), 1);

    // Ana's own mandate, lengthened, meets no other president.
    clicaLinha(*janela, u8("Ana Presidente"));
    aciona("ActionAlterar");
    digita(*janela, "DBEditDataFim", "31122027");
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{});
    // A bound is used instead of the exact day: the old end, 2027-02-28, fails it and the new one,
    // 31/12/2027, passes.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM MEMBROCOMISSAO WHERE CodPessoa = 1001 AND "
                       "DataFim > '2027-12-01'")),
              1);
}

// A new row counts every stored one: the president inserted again from the
// same day is refused, also when another program stored that start as another
// text of the same instant (SQLite keeps the text, so the key would not clash).
TEST_F(MembrosComissaoTest, ThePresidentInsertedAgainFromTheSameDayIsRefused)
{
    if (testsupport::testEngine() == db::Engine::Sqlite)
        exec(u8("UPDATE MEMBROCOMISSAO SET DataInicio = '2025-03-01T00:00:00' WHERE "
                "CodPessoa = 1001"));
    TFormMembrosComissao* janela = abreCamara();
    ASSERT_NE(janela, nullptr);
    novoMembro(*janela, "01032025", "28022027", kAna, 5);
    EXPECT_EQ(novasMensagens(), QStringList{u8("Já existe presidente ativo neste período!")});
    EXPECT_EQ(presidentes(util::kChamberCommission), 1);
    aciona("ActionCancelar");
}

// Carla's mandate, 01/06/2026 to 31/12/2027, lies inside Bruno's, 2025 to 2028, and is saved
// without a message. The Chamber's count is read as well, to show the row went to committee 50.
TEST_F(MembrosComissaoTest, AProgramCommitteesPresidentIsNotTested)
{
    TFormMembrosComissao* janela = abreComissao(1);
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->windowTitle(), u8("Membros Comissão de Pós-Graduação"));
    EXPECT_EQ(nomes(*janela), QStringList{u8("Bruno Souza")});
    novoMembro(*janela, "01062026", "31122027", kCarla, 5);
    EXPECT_EQ(novasMensagens(), QStringList{});
    EXPECT_EQ(presidentes(kComissaoFisica), 2);
    EXPECT_EQ(presidentes(util::kChamberCommission), 1);
}

// A restricted user picks among the programs of its units; the committee is
// kept under the Chamber's rights, not the action's.
TEST_F(MembrosComissaoTest, AProgramCommitteeFollowsTheChambersRights)
{
    principal->usuario.Gerencia = false;
    principal->usuario.EscopoTotal = false;
    // The two entries differ so that the bar tells which one is in force: pg0220 grants one right
    // and the bar reads 01000, while pg0223 grants the three.
    const QList<frame::Permissao> direitos = {{u8("pg0220"), false, true, false},
                                              {u8("pg0223"), true, true, true}};
    principal->usuario.Permissoes = direitos;
    // The scope covers unit 200, that of program 1, and leaves out unit 300, so the search finds
    // one program of the two.
    frame::criaTabelaDireitos(principalDb, {{200, u8("E")}}, direitos);
    dialogos->addScript([](QDialog& d) {
        db::DataSet& linhas = *ui::requireChild<ui::DBGrid>(d, u8("Grid"))->dataSource()->dataSet();
        EXPECT_EQ(linhas.recordCount(), 1);
        escolheNaPesquisa(d, u8("CodPrograma"), 1);
    });
    aciona("ActionMembrosComissao");
    ASSERT_NE(qobject_cast<TFormMembrosComissao*>(ativa()), nullptr);
    EXPECT_EQ(barra(), u8("01000"));
}

TEST_F(MembrosComissaoTest, AMemberBeingWrittenKeepsTheWindowOnItsCommittee)
{
    TFormMembrosComissao* janela = abreCamara();
    ASSERT_NE(janela, nullptr);
    aciona("ActionNovo");
    digita(*janela, "DBEditDataInicio", "01032027");
    // The return value is left unused: what matters is that the window already open stays on the
    // Chamber with its unsaved row.
    abreComissao(1);
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("Você não pode trocar de comissão em modo de Edição!")});
    EXPECT_EQ(janela->windowTitle(), u8("Membros Câmara de Pós-Graduação"));
    EXPECT_EQ(janela->QueryMembros.state(), db::DataSetState::Insert);
    EXPECT_EQ(barra(), u8("00011"));
}

TEST_F(MembrosComissaoTest, AProgramWithoutCommitteeOpensNothing)
{
    abreComissao(2);
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("Programa sem Comissão de Pós-Graduação cadastrada!")});
    // The window must not be left behind empty when the chosen program has no committee.
    EXPECT_TRUE(principal->mdiArea()->subWindowList().isEmpty());
}

// The lowest profile is the one with the smaller group number: of 209 and 277, 209 goes together
// with 209:1, and 277 keeps its two scopes.
TEST_F(MembrosComissaoTest, RemovingAMemberWithdrawsTheLowestChamberProfileWithItsScopes)
{
    TFormMembrosComissao* janela = abreCamara();
    ASSERT_NE(janela, nullptr);
    const QStringList antes{u8("209"), u8("277"), u8("209:1"), u8("277:1"), u8("277:200")};
    ASSERT_EQ(perfisDeCarla(), antes);

    // A failure of the member's own delete keeps the profiles too.
    {
        // The failure lasts as long as this object, so the block ends it before the second
        // removal. The third argument makes it strike the DELETE.
        testsupport::FalhaAoInserir falha(principalDb, u8("MEMBROCOMISSAO"), "DELETE");
        clicaLinha(*janela, u8("Carla Lima"));
        // The answer is given ahead, because the question comes up while the action runs.
        messages->answer(QMessageBox::Yes);
        aciona("ActionExcluir");
    }
    EXPECT_FALSE(novasMensagens().isEmpty());
    EXPECT_EQ(perfisDeCarla(), antes);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM MEMBROCOMISSAO WHERE CodPessoa = 1003")), 1);

    clicaLinha(*janela, u8("Carla Lima"));
    messages->answer(QMessageBox::Yes);
    aciona("ActionExcluir");
    EXPECT_EQ(perfisDeCarla(), (QStringList{u8("277"), u8("277:1"), u8("277:200")}));
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM MEMBROCOMISSAO WHERE CodPessoa = 1003")), 0);
    EXPECT_EQ(nomes(*janela), QStringList{u8("Ana Presidente")});
}

TEST_F(MembrosComissaoTest, AtivosHidesMandatesStartingOrEndingToday)
{
    // Today is 31/12/2026, Carla's last day and Davi's first. The filter leaves both out and keeps
    // Ana, whose mandate began before today and ends after it.
    util::ScopedSeam<db::Clock, testsupport::FixedClock> relogio(
        QDateTime(QDate(2026, 12, 31), QTime(15, 30)));
    // Inserted directly, since the member search does not offer Davi once he has retired.
    membro(util::kChamberCommission, kDaviAposentado, "2026-12-31", "2028-12-31", 1);
    TFormMembrosComissao* janela = abreCamara();
    ASSERT_NE(janela, nullptr);
    auto* ativos = filho<QPushButton>(*janela, "btAtivos");
    QTest::mouseClick(ativos, Qt::LeftButton);
    EXPECT_TRUE(ativos->isChecked());
    EXPECT_EQ(nomes(*janela), QStringList{u8("Ana Presidente")});
    // The second click releases the button and brings back the full list.
    QTest::mouseClick(ativos, Qt::LeftButton);
    EXPECT_FALSE(ativos->isChecked());
    EXPECT_EQ(nomes(*janela),
              (QStringList{u8("Davi Aposentado"), u8("Ana Presidente"), u8("Carla Lima")}));
}

} // namespace
