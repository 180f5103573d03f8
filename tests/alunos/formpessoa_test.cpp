/*
 * Drives the student window through its toolbar, tabs, pickers and typed keys, and checks what it
 * shows, what it says and what it leaves in the database. AlunoTest builds the common data and
 * helpers; AlunoSessaoPerdidaTest adds saves whose session is cut or whose commit is in doubt, and
 * SituacaoTest adds the registrations tab. A test typically seeds rows, opens a student through a
 * scripted search, acts, and compares the boxes shown since the last drain with an expected list.
 * Answers and dialog scripts must be queued before the action that needs them. Dates are counted
 * from a clock fixed on 15 June 2026.
 */
#include "alunos/abaingresso.h"
#include "alunos/abasituacao.h"
#include "alunos/formpessoa.h"
#include "alunos/janelas.h"
#include "cursos/formselecaocurso.h"
#include "frame/direitos.h"
#include "pessoas/formanotacoesalunopg.h"
#include "pessoas/framecontatosalternativos.h"
#include "pessoas/framevinculos.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/routines.h"
#include "platform/image/jpeg.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/dbwidgets.h"
#include "platform/ui/widgets.h"
#include "tests/alunos/commitincerto.h"
#include "tests/alunos/pessoanova.h"
#include "tests/alunos/textos.h"
#include "tests/support/construtores.h"
#include "tests/support/digita.h"
#include "tests/support/falhasimulada.h"
#include "tests/support/fixedclock.h"
#include "tests/support/janelafixture.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

namespace {

using alunos::TFormPessoa;

using alunostest::u8;

// Today for every test here, through relogio. The limits near a month are checked against it: 14
// July 2026 is 29 days ahead and 15 July is 30.
const QDate kHojePessoa(2026, 6, 15);
// Compared whole with the box shown when a tab is changed in the middle of an edit.
const QString kRecusaTroca = u8("Não é possível trocar de aba em modo de edição!");
// The second part of two refusals: the save of a link and the save of a new person put different
// first lines before it, so those stay in the tests and this part is shared.
const QString kVagas = u8("Número de Alunos é maior que o número de vagas do curso!\r\n"
                          "Inclusão de aluno não pode ser realizada!");

// Holds the window's common world: units 10 and 20 under unit 1, a few courses, and three students
// whose links differ in unit and state. The user starts with scope over every unit;
// usuarioDaUnidade narrows it. The helpers act through the window, while pessoa, vinculo and exec
// write behind it.
class AlunoTest : public janelatest::JanelaTest
{
protected:
    // The base runs first because principal and db come from it. Rows that others point to go in
    // before them: units, programs, levels and courses, then the lists the pickers show, then
    // persons, links and the student rows.
    void SetUp() override
    {
        JanelaTest::SetUp();
        alunos::RegistraJanelas(*principal);
        principal->acao(QStringLiteral("ActionPessoa"))->setEnabled(true);
        principal->usuario.EscopoTotal = true;
        principal->usuario.CodPessoa = QStringLiteral("501");
        // The rights table the login makes for a user who sees every unit.
        frame::criaTabelaDireitos(principalDb, {frame::EscopoOrgao{1, QStringLiteral("H")}},
                                  {tudo("gerencia")});
        using namespace testsupport;
        insere(db, Unidade{.codigo = 1, .nome = u8("Universidade")});
        insere(db, Unidade{.codigo = 10, .nome = u8("Unidade A"), .superior = 1});
        insere(db, Unidade{.codigo = 20, .nome = u8("Unidade B"), .superior = 1});
        insere(db, Programa{.codigo = 1, .orgao = 10});
        insere(db, Programa{.codigo = 2, .orgao = 20});
        exec(u8("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
                "AmbitoNivelCursoPG) VALUES (2, 'Mestrado Acadêmico', 'S'), (4, 'Especialização', "
                "'L')"));
        insere(
            db,
            Curso{.codigo = 100, .nome = u8("Mestrado A"), .programa = 1, .nivel = 2, .orgao = 10});
        insere(
            db,
            Curso{.codigo = 200, .nome = u8("Mestrado B"), .programa = 2, .nivel = 2, .orgao = 20});
        // This course belongs to unit 1 and to no program, so a user of unit 10 does not find
        // Carla, whose only link is here.
        insere(db, Curso{.codigo = 300, .nome = u8("Mestrado Central"), .nivel = 2, .orgao = 1});
        insere(db, Curso{.codigo = 400, .nome = u8("Especialização A"), .nivel = 4, .orgao = 10});
        exec(u8(
            "INSERT INTO CURSOPGEDICAO (CodCurso, EdicaoCurso, AnoInicio) VALUES (400, 1, 2026)"));
        // One vacancy, so a single link into class U of edition 1 fills it.
        // FullEditionClassRefusesALink and NewPersonAndFirstLinkAreSavedTogether build on that.
        exec(u8("INSERT INTO TURMAPGEDICAO (CodCurso, EdicaoCurso, TurmaEdicaoCurso, "
                "SiglaTurmaEdicao, NrVagasOferecidas) VALUES (400, 1, 'U', 'T1', 1)"));
        exec(u8("INSERT INTO TIPOALUNO (CodTipoAluno, NomeTipoAluno) VALUES (1, 'Regular')"));
        // Kind 90 leaves the student DESLIGADO. It is what marks Ana as out of course 200, so that
        // she may enter it again.
        exec(u8("INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, NomeRegistroAluno, "
                "SitAluDecorrenteRegistro) VALUES (90, 'Desligamento', 'DESLIGADO')"));
        exec(u8("INSERT INTO ADMINI.TIPOENDERECO (CodTipoEndereco, DenominacaoTipoEndereco) "
                "VALUES (1, 'Residencial'), (2, 'Comercial')"));
        // The pickers for civil status and schooling have one row each, both with code 1, which
        // lets digitaNovaPessoa answer them in one loop.
        exec(u8("INSERT INTO ADMINI.ESTADOCIVIL (EstadoCivil, DenominacaoEstadoCivil) "
                "VALUES (1, 'Solteiro(a)')"));
        exec(u8("INSERT INTO ADMINI.ESCOLARIDADE (Escolaridade, DenominacaoEscolaridade) "
                "VALUES (1, 'Graduação')"));
        pessoa(501, "ANA ALUNA");
        pessoa(502, "BRUNO ALUNO");
        pessoa(503, "CARLA CENTRAL");
        // A small plain image encoded as JPEG is enough for the window to decode and show. Only
        // Ana gets one.
        QImage foto(8, 8, QImage::Format_RGB32);
        foto.fill(Qt::darkGreen);
        db::exec(db, u8("UPDATE ADMINI.PESSOA SET Foto = :F WHERE CodPessoa = 501"),
                 {{QStringLiteral("F"), image::encodeJpeg(foto)}});
        // Ana left course 200 and studies in course 100; Bruno in 200; Carla
        // only in a course of the university itself.
        vinculo(501, 1, 200, QDate(2019, 3, 1));
        exec(u8("INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqRegistroAlunoPG, "
                "CodRegistroAluno, DataInicio) VALUES (501, 1, 1, 90, '2021-02-01')"));
        // Ana's link 2 is the newer one and has no registration. It is the current link when her
        // ingress tab opens, which the notes and co-tutelle tests count on.
        vinculo(501, 2, 100, QDate(2023, 3, 1));
        vinculo(502, 1, 200, QDate(2024, 3, 1));
        vinculo(503, 1, 300, QDate(2024, 3, 1));
        exec(u8("INSERT INTO ALUNO (CodPessoa) VALUES (501), (502), (503)"));
    }

    // The three persons share CPF, document and birth date, so tests tell them apart by code or
    // name. NomeConsulta gets the name as it is given, which is why the names are written in
    // capitals, as the search text is.
    void pessoa(qlonglong codigo, const char* nome)
    {
        db::exec(db,
                 u8("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, NomeConsulta, CPF, "
                    "NrRegistroGeral, DataNascimento, Sexo, EstadoCivil, Escolaridade, "
                    "Nacionalidade, Logradouro, Cidade) VALUES (:C, :N, :N, :CPF, '12345', "
                    "'1990-05-10', 'F', 1, 1, 'B', 'Rua das Flores', 'Qorva')"),
                 {{QStringLiteral("C"), codigo},
                  {QStringLiteral("N"), QString::fromUtf8(nome)},
                  {QStringLiteral("CPF"), 52998224725LL}});
    }

    // Writes a link straight into the table, with student type 1. The caller chooses the number
    // within the person, and edition, class and the row in ALUNO are left for the test to write
    // where it needs them.
    void vinculo(qlonglong pessoa, int nrSeq, int curso, const QDate& ingresso)
    {
        db::exec(db,
                 u8("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, "
                    "DataIngresso, CodTipoAluno) VALUES (:P, :S, :C, :I, 1)"),
                 {{QStringLiteral("P"), pessoa},
                  {QStringLiteral("S"), nrSeq},
                  {QStringLiteral("C"), curso},
                  {QStringLiteral("I"), ingresso}});
    }

    // A user of a program's office: the rights given, scope over the units
    // (unit 10 unless told).
    void usuarioDaUnidade(const QList<frame::Permissao>& permissoes,
                          const QList<qlonglong>& unidades = {10})
    {
        // Turns the user into one of limited scope and builds the rights table again. Call it
        // before the window opens, since the window reads the user's unit when it is created. The
        // order of unidades matters: the first becomes the first rights row, and {20, 10} makes
        // the window keep unit 20.
        principal->usuario.Gerencia = false;
        principal->usuario.EscopoTotal = false;
        principal->usuario.Permissoes = permissoes;
        // The table made before, by SetUp or by an earlier call, has to go before a new one is
        // made; an error of the DROP is ignored, so a missing table does not stop the test.
        db::execIgnoringError(principalDb, QStringLiteral("DROP TABLE DIREITOSORGAOPG"));
        QList<frame::EscopoOrgao> escopos;
        for (const qlonglong unidade : unidades)
            escopos.append({unidade, QStringLiteral("E")});
        frame::criaTabelaDireitos(principalDb, escopos, permissoes);
    }

    // A right with its three flags set. The first is the insert right, as the co-tutelle test
    // shows by switching it alone.
    static frame::Permissao tudo(const char* codigo)
    {
        return {QString::fromLatin1(codigo), true, true, true};
    }

    // The student picked in the action's search: typed when the search
    // lists nothing as it opens.
    TFormPessoa* abre(qlonglong codigo, const char* nome = nullptr)
    {
        // Without a name the script takes the row from the list as it opens, which works for a
        // user of limited scope; the user who sees every unit has to search first. The code then
        // chooses the row.
        dialogos->addScript([codigo, nome](QDialog& d) {
            if (nome) {
                d.findChild<QLineEdit*>(QStringLiteral("EditAcha"))->setText(u8(nome));
                d.findChild<QPushButton*>(QStringLiteral("btLocaliza"))->click();
            }
            escolheNaPesquisa(d, QStringLiteral("CodPessoa"), codigo);
        });
        aciona("ActionPessoa");
        voltaDoDialogo();
        // gtest's ASSERT macros need a function that returns void, so a missing window ends the
        // test with an exception instead of a null dereference in the caller.
        if (!janela())
            throw std::runtime_error("no student window");
        return janela();
    }

    // Looked up at each call, as windows are closed and replaced within one test. Null when none
    // is open, which the test of a refused new person checks for.
    TFormPessoa* janela() const
    {
        for (QMdiSubWindow* sub : principal->mdiArea()->subWindowList())
            if (auto* j = qobject_cast<TFormPessoa*>(sub->widget()))
                return j;
        return nullptr;
    }

    // Searches the whole window and takes the first control with the name. Tabs share some names,
    // so SituacaoTest searches below its own tab with campo instead.
    template <class T = QLineEdit> T* controle(const char* nome) const
    {
        T* c = janela()->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }

    // Asks for the tab as a click would; the window may refuse and go back, so this does not
    // promise that the tab is shown.
    void aba(int indice) { janela()->PageControlAluno()->setCurrentIndex(indice); }

    // The pages inside the ingress tab are found by object name, for example "TabSheetCurso" or
    // "pg0247", and not by position.
    void subAba(const char* pagina)
    {
        auto* abas = controle<QTabWidget>("PageControlIngresso");
        abas->setCurrentWidget(controle<QWidget>(pagina));
    }

    static void digita(QLineEdit* edit, const QString& texto)
    {
        testsupport::digitaSobre(edit, texto);
    }

    // The course picker closes on the course (and the edition's class) chosen.
    void escolheCurso(int curso, int nivel, const char* nome, int edicao = 0)
    {
        // The picker is not operated here: the script fills the members the window reads from it
        // and closes it with 1. If some other dialog opens, the cast to a reference throws and the
        // test fails at that point.
        dialogos->addScript([=](QDialog& d) {
            auto& s = dynamic_cast<cursos::TFormSelecaoCurso&>(d);
            s.CodCurso = curso;
            s.CodNivelCursoPG = nivel;
            s.NomeCurso = u8(nome);
            // The names of levels 4 and 1 are chosen here and any other level is given as
            // "Mestrado Acadêmico", so a new level in a test needs its own branch.
            s.NomeNivelCursoPG = nivel == 4   ? u8("Especialização")
                                 : nivel == 1 ? u8("Doutorado")
                                              : u8("Mestrado Acadêmico");
            s.EdicaoCurso = edicao;
            // Class, its label and the year go with an edition; with edicao 0 they keep the values
            // the dialog came with.
            if (edicao) {
                s.TurmaEdicaoCurso = QStringLiteral("U");
                s.SiglaTurmaEdicao = QStringLiteral("T1");
                s.AnoInicio = QStringLiteral("2026");
            }
            s.Selecionou = 1;
            d.done(1);
        });
        controle<QToolButton>("BotaoCurso")->click();
        voltaDoDialogo();
    }

    // A new link into the course, entering on the date, saved.
    void novoVinculo(int curso, int nivel, const char* nome, const QDate& ingresso, int edicao = 0)
    {
        // Saves without looking at the outcome, because some callers expect a refusal. In that
        // case the link stays typed, and the caller cancels before the next step.
        aba(TFormPessoa::AbaIngresso);
        subAba("TabSheetCurso");
        aciona("ActionNovo");
        escolheCurso(curso, nivel, nome, edicao);
        digita(controle("DBDateEditIngresso"), ingresso.toString(QStringLiteral("dd/MM/yyyy")));
        aciona("ActionSalvar");
    }

    // Paula, asked for as new in the search and typed with a first link
    // into the course, not saved yet; false when the window did not come.
    bool digitaNovaPessoa(int curso, int nivel, const char* nome, int edicao = 0)
    {
        // PedeNovaPessoa scripts the search so that it asks for a new person. The form then comes
        // already carrying the name, which the caption check below confirms.
        alunostest::PedeNovaPessoa(*dialogos);
        aciona("ActionPessoa");
        voltaDoDialogo();
        TFormPessoa* j = janela();
        // The helper returns bool, so it cannot use ASSERT; it notes the failure with the boxes
        // shown so far and returns false. Callers wrap the call in ASSERT_TRUE, which stops the
        // test itself.
        if (!j || j->Estado() != frame::EstadoForm::Inclusao) {
            ADD_FAILURE() << novasMensagens().join(QLatin1Char('|')).toStdString();
            return false;
        }
        EXPECT_EQ(j->windowTitle(), u8("Aluno: Paula Nova Lima"));
        controle<ui::DBRadioGroup>("DBRadioGroupSexo")->button(0)->click();
        // Both pickers are answered with code 1, the single row of each list. The string in the
        // pair is the key column the row is found by.
        for (const auto& [botao, valor] : {std::pair{"BotaoEstadoCivil", "EstadoCivil"},
                                           std::pair{"BotaoEscolaridade", "Escolaridade"}}) {
            dialogos->addScript(
                [valor](QDialog& d) { escolheNaPesquisa(d, QString::fromLatin1(valor), 1); });
            controle<QToolButton>(botao)->click();
            voltaDoDialogo();
        }
        aba(TFormPessoa::AbaEndereco);
        digita(controle("DBEditLogradouro"), u8("Rua Nova"));
        digita(controle("DBEditCidade"), u8("Qorva"));
        // The address tab comes before the ingress tab and the person is still unsaved: in the
        // insert state the window lets the tabs change, while in edit it refuses.
        aba(TFormPessoa::AbaIngresso);
        escolheCurso(curso, nivel, nome, edicao);
        digita(controle("DBDateEditIngresso"), kHojePessoa.toString(QStringLiteral("dd/MM/yyyy")));
        // Drains the boxes, so that the caller's next list holds what Salvar says and nothing from
        // the typing.
        novasMensagens();
        return true;
    }

    // Counts the links of a person in the table, including those the current user cannot see in
    // the window.
    int vinculos(qlonglong pessoa)
    {
        return count(u8("SELECT COUNT(*) FROM ALUNOCURSOPG WHERE CodPessoa = %1").arg(pessoa));
    }

    // The 30-day limits, the start date's limit and the course requirement in force are all read
    // against this clock, so it must be in place before the window asks for today.
    util::ScopedSeam<db::Clock, testsupport::FixedClock> relogio{
        QDateTime(kHojePessoa, QTime(10, 0))};
    // Replaces the runner of modal dialogs for one test. Each addScript answers one dialog, which
    // would otherwise wait for a person.
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
};

// A restricted user's search lists the students of his units' courses, as
// it opens, and never those of unit 1; the chosen one opens with its caption
// and photo, the clinical tab only for a group that may enter it.
TEST_F(AlunoTest, RestrictedSearchOpensOneOfTheUsersStudents)
{
    for (const bool clinicos : {false, true}) {
        SCOPED_TRACE(clinicos ? "with pg0086" : "without pg0086");
        QList<frame::Permissao> direitos = {tudo("pg0025"), tudo("pg0074"), tudo("pg0076")};
        if (clinicos)
            direitos << tudo("pg0086");
        usuarioDaUnidade(direitos);
        QList<qlonglong> listados;
        // The whole list is read before the pick, since the pick closes the dialog and the grid's
        // dataset is out of reach afterwards. Capturing by reference is fine here because the
        // dialog ends inside this iteration.
        dialogos->addScript([&](QDialog& d) {
            auto* grade = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
            db::DataSet& linhas = *grade->dataSource()->dataSet();
            for (linhas.first(); !linhas.eof(); linhas.next())
                listados << linhas.field(QStringLiteral("CodPessoa")).asInteger();
            escolheNaPesquisa(d, QStringLiteral("CodPessoa"), 501);
        });
        aciona("ActionPessoa");
        voltaDoDialogo();
        // Ana is in course 100 of unit 10. Bruno's course is in unit 20 and Carla's in unit 1,
        // above the user's unit, so neither may be listed.
        EXPECT_EQ(listados, QList<qlonglong>{501});
        TFormPessoa* j = janela();
        ASSERT_NE(j, nullptr);
        EXPECT_EQ(j->windowTitle(), u8("Aluno: 501 - ANA ALUNA"));
        auto* foto = controle<QLabel>("ImageFoto");
        EXPECT_TRUE(foto->isVisibleTo(j));
        EXPECT_FALSE(foto->pixmap().isNull());
        EXPECT_EQ(j->PageControlAluno()->isTabVisible(TFormPessoa::AbaClinicos), clinicos);
        EXPECT_EQ(novasMensagens(), QStringList());
    }
}

// The staff office keeps the data of the university's active staff: their
// person tabs offer no Alterar; the bonds tab offers nothing.
TEST_F(AlunoTest, ActiveServantsPersonIsNotEditedHere)
{
    exec(u8("INSERT INTO ADMINI.SERVIDOR (MatriculaServidor, CodPessoa) VALUES (70001, 502)"));
    exec(u8("INSERT INTO ADMINI.DADOFUNCIONAL (MatriculaServidor, NrVinculo) VALUES (70001, 1)"));
    // barra() gives one digit for each toolbar button, and the second is Alterar. Ana reads
    // "11000"; Bruno has the staff rows written above and reads "10000".
    for (const auto& [pessoa, nome, esperado] :
         {std::tuple{501, "ANA", "11000"}, std::tuple{502, "BRUNO", "10000"}}) {
        SCOPED_TRACE(nome);
        abre(pessoa, nome);
        EXPECT_EQ(barra(), QString::fromLatin1(esperado));
        aba(TFormPessoa::AbaClinicos);
        // On the clinical tab the second digit alone is compared, so the check says nothing about
        // the other buttons there.
        EXPECT_EQ(barra().mid(1, 1), QString::fromLatin1(esperado).mid(1, 1));
        aba(TFormPessoa::AbaVinculoQorva);
        EXPECT_EQ(barra(), QStringLiteral("00000"));
    }
}

// The bonds are read when their tab is shown, those of the person open.
TEST_F(AlunoTest, BondsTabShowsTheOpenPersonsBonds)
{
    abre(501, "ANA");
    // Finds the frame at each call and counts its cards, so the number is that of the tab as it
    // stands when the comparison runs.
    const auto cartoes = [this] {
        return janela()->findChild<pessoas::TFrameVinculosPessoa*>()->Cartoes().size();
    };
    aba(TFormPessoa::AbaVinculoQorva);
    // The expected number comes from the same routine, called directly. The check that it is above
    // zero keeps the comparison from passing with two empty lists.
    const qsizetype vinculos =
        db::callRoutine(db, QStringLiteral("pr_vinculos_pessoa"), {501}).size();
    ASSERT_GT(vinculos, 0);
    EXPECT_EQ(cartoes(), vinculos);
    EXPECT_FALSE(controle<QLabel>("LabelSemVinculo")->isVisibleTo(janela()));
}

// The needs tab's toolbar follows the rights of its own code.
TEST_F(AlunoTest, NeedsTabFollowsItsRights)
{
    for (const bool pode : {false, true}) {
        SCOPED_TRACE(pode ? "with rights" : "entry only");
        // The two passes differ in the first two flags of pg0144. With both off the tab can still
        // be entered, and no button is offered on it.
        usuarioDaUnidade({tudo("pg0025"), tudo("pg0074"),
                          frame::Permissao{QStringLiteral("pg0144"), pode, pode, false}});
        abre(501);
        aba(TFormPessoa::AbaNecessidades);
        EXPECT_EQ(barra(), pode ? QStringLiteral("11000") : QStringLiteral("00000"));
    }
}

// The needs can be added only after Novo or Alterar, not while browsing.
TEST_F(AlunoTest, NeedsButtonsFollowTheWindowsState)
{
    abre(502, "BRUNO");
    aba(TFormPessoa::AbaNecessidades);
    auto* adiciona = controle<QPushButton>("BotaoAdicionaNecessidade");
    // The steps run in order on one window: browsing, Novo, cancel, Alterar. An empty action name
    // means that the button is checked as the tab opened, before anything is pressed.
    for (const auto& [acao, ligado] :
         {std::pair{"", false}, std::pair{"ActionNovo", true}, std::pair{"ActionCancelar", false},
          std::pair{"ActionAlterar", true}}) {
        SCOPED_TRACE(acao);
        if (*acao)
            aciona(acao);
        EXPECT_EQ(adiciona->isEnabled(), ligado);
    }
    aciona("ActionCancelar");
}

// The window keeps the unit of the user's first rights row, read when it
// was created.
TEST_F(AlunoTest, KeepsTheUnitOfTheFirstRightsRow)
{
    const struct
    {
        const char* caso;
        QList<qlonglong> unidades; // none: the user who sees every unit
        // The first case keeps the table from SetUp, whose one row is unit 1. In the second, 20
        // comes before 10, so an answer of 20 shows that the order of the rows decides and not the
        // smaller code.
        qlonglong esperada;
    } casos[] = {{"every unit", {}, 1}, {"units 20 and 10", {20, 10}, 20}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        if (!c.unidades.isEmpty())
            usuarioDaUnidade({tudo("pg0025"), tudo("pg0074"), tudo("pg0076")}, c.unidades);
        EXPECT_EQ(abre(501, "ANA")->CodOrgaoDireitos(), c.esperada);
    }
}

// A failed needs save leaves nothing of it written and no transaction open,
// says why, and keeps the typed needs: the same Salvar goes through later.
TEST_F(AlunoTest, FailedNeedsSaveRollsBackWhole)
{
    exec(u8("INSERT INTO ADMINI.TIPONECESSIDADEESPECIAL (TipoNecessidadeEspecial, "
            "DenominacaoTipoNecessidadeEsp) VALUES (1, 'Visual')"));
    exec(u8("INSERT INTO ADMINI.TIPORECURSOAPOIO (TipoRecursoApoio, DenominacaoTipoRecursoApoio) "
            "VALUES (1, 'Ledor')"));
    abre(502, "BRUNO");
    aba(TFormPessoa::AbaNecessidades);
    aciona("ActionAlterar");
    for (const auto& [botao, campo] :
         {std::pair{"BotaoAdicionaNecessidade", "TipoNecessidadeEspecial"},
          std::pair{"BotaoAdicionaRecurso", "TipoRecursoApoio"}}) {
        // One script serves both pickers: when the list opens empty it presses the search button
        // first, and otherwise it takes row 1 at once.
        dialogos->addScript([campo](QDialog& d) {
            auto* grade = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
            if (grade && grade->model()->rowCount() == 0)
                d.findChild<QPushButton*>(QStringLiteral("btLocaliza"))->click();
            escolheNaPesquisa(d, QString::fromLatin1(campo), 1);
        });
        controle<QPushButton>(botao)->click();
        voltaDoDialogo();
    }
    // Counts Bruno's rows in one of the two needs tables. Zero in both after the failure shows
    // that the need, written first, was taken back as well.
    const auto gravadas = [this](const char* tabela) {
        return count(u8("SELECT COUNT(*) FROM ADMINI.%1 WHERE CodPessoa = 502").arg(u8(tabela)));
    };
    {
        // The resource, written after the need, fails.
        const testsupport::FalhaAoInserir falha(principalDb, u8("ADMINI.RECURSOAPOIOUTILIZADO"));
        novasMensagens();
        aciona("ActionSalvar");
        EXPECT_TRUE(novasMensagens().join(u'\n').contains(u8("falha simulada")));
        EXPECT_EQ(gravadas("NECESSIDADEESPECIALPESSOA"), 0);
        EXPECT_EQ(gravadas("RECURSOAPOIOUTILIZADO"), 0);
    }
    // The block has ended and inserts work again. Nothing is typed anew, so the one row in each
    // table comes from what the window had kept.
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{});
    EXPECT_EQ(gravadas("NECESSIDADEESPECIALPESSOA"), 1);
    EXPECT_EQ(gravadas("RECURSOAPOIOUTILIZADO"), 1);
}

// In edit the request to change tab gets one box and the page goes back to the identification tab.
// The message alone would not be enough, as the tab widget could still have moved.
TEST_F(AlunoTest, TabStaysWhileThePersonIsEdited)
{
    abre(501, "ANA");
    aciona("ActionAlterar");
    ASSERT_EQ(janela()->Estado(), frame::EstadoForm::Edicao);
    novasMensagens();
    aba(TFormPessoa::AbaIngresso);
    EXPECT_EQ(novasMensagens(), QStringList{kRecusaTroca});
    EXPECT_EQ(janela()->PageControlAluno()->currentIndex(), TFormPessoa::AbaIdentificacao);
    aciona("ActionCancelar");
}

// Another student asked for while one is edited: the open window asks
// first, and No keeps it with its edits.
TEST_F(AlunoTest, AnotherStudentAsksBeforeDroppingEdits)
{
    TFormPessoa* primeira = abre(501, "ANA");
    aciona("ActionAlterar");
    novasMensagens();
    // The No is for the window's question about losing edits, which comes after Bruno has been
    // chosen in the search. The same pointer coming back shows that the first window was kept and
    // not opened again.
    messages->answer(QMessageBox::No);
    EXPECT_EQ(abre(502, "BRUNO"), primeira);
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("Há Dados em edição, que serão PERDIDOS caso prossiga "
                             "fechamento.\nFechar ainda assim?")});
    EXPECT_EQ(primeira->CodPessoaAtual(), 501);
    EXPECT_EQ(primeira->Estado(), frame::EstadoForm::Edicao);
    // With Yes the edits on Ana are given up and the window found afterwards shows Bruno.
    messages->answer(QMessageBox::Yes);
    EXPECT_EQ(abre(502, "BRUNO")->CodPessoaAtual(), 502);
}

// Ana's link 2 of 2023 must come before link 1 of 2019, and it is the current row when the tab
// opens. Many other tests act on "the current link" and rely on this order.
TEST_F(AlunoTest, LinksAreListedNewestIngressFirst)
{
    abre(501, "ANA");
    aba(TFormPessoa::AbaIngresso);
    db::DataSet& links = janela()->Ingresso()->QueryAlunoCursoPG;
    EXPECT_EQ(links.field(QStringLiteral("NrSeqAlunoCursoPG")).asInteger(), 2);
    QList<QDate> datas;
    for (links.first(); !links.eof(); links.next())
        datas << links.field(QStringLiteral("DataIngresso")).asDate();
    EXPECT_EQ(datas, (QList<QDate>{QDate(2023, 3, 1), QDate(2019, 3, 1)}));
    // The loop has walked to the end of the list, which leaves the dataset on the older link; the
    // course box follows it and shows course 200.
    EXPECT_EQ(controle("DBEditCurso")->text(), u8("Mestrado B"));
}

// A link with registrations keeps its course.
TEST_F(AlunoTest, RegistrationsLockTheLinksCourse)
{
    for (const auto& [pessoa, nome, livre] :
         {std::tuple{501, "ANA", false}, std::tuple{502, "BRUNO", true}}) {
        SCOPED_TRACE(nome);
        // Ana's current link has no registration in the fixture, so one is added before the window
        // opens. Bruno's has none, and his course stays free to change.
        if (pessoa == 501)
            exec(u8("INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                    "NrSeqRegistroAlunoPG, CodRegistroAluno, DataInicio) VALUES (501, 2, 1, 90, "
                    "'2024-02-01')"));
        abre(pessoa, nome);
        aba(TFormPessoa::AbaIngresso);
        aciona("ActionAlterar");
        ASSERT_EQ(janela()->Estado(), frame::EstadoForm::Edicao);
        EXPECT_EQ(controle<QToolButton>("BotaoCurso")->isEnabled(), livre);
        // The lock is on the course alone: the ingress date can still be corrected on a link that
        // has registrations.
        EXPECT_TRUE(controle("DBDateEditIngresso")->isEnabled());
        aciona("ActionCancelar");
    }
}

// The student window opens at the top left even when another window is
// already there.
TEST_F(AlunoTest, OpensAtTheTopLeft)
{
    // A window already fills the corner, so position (0, 0) has to come from the student window
    // itself and not from a search for free space by the MDI area.
    QMdiSubWindow* outra = principal->mdiArea()->addSubWindow(new QWidget);
    outra->setGeometry(0, 0, 200, 100);
    outra->show();
    abre(502, "BRUNO");
    EXPECT_EQ(qobject_cast<QMdiSubWindow*>(janela()->parentWidget())->pos(), QPoint(0, 0));
}

// A CEP with a leading zero shows its eight digits.
TEST_F(AlunoTest, CepShowsEightDigits)
{
    // The column is a number and holds 1310100, seven digits; the box has to put the zero back in
    // front and show 01310100.
    exec(u8("UPDATE ADMINI.PESSOA SET CEP = 1310100 WHERE CodPessoa = 502"));
    abre(502, "BRUNO");
    aba(TFormPessoa::AbaEndereco);
    EXPECT_EQ(controle("DBEditCEP")->text(), QStringLiteral("01310100"));
}

// Delete on a picker's box clears the unit and its code while the link is
// edited; browsing, the key changes nothing.
TEST_F(AlunoTest, DeleteKeyClearsThePickedUnits)
{
    exec(u8("UPDATE ALUNOCURSOPG SET CodOrgaoOrigem = 10, CodOrgaoSanduiche = 20 "
            "WHERE CodPessoa = 502"));
    abre(502, "BRUNO");
    aba(TFormPessoa::AbaIngresso);
    db::DataSet& link = janela()->Ingresso()->QueryAlunoCursoPG;
    // Pressed while browsing, the key must leave code 10 in place. After Alterar the same key
    // clears both boxes, and the count of nulls below shows that the codes went with the names.
    QTest::keyClick(controle("DBEditOrigem"), Qt::Key_Delete);
    EXPECT_EQ(link.field(QStringLiteral("CodOrgaoOrigem")).asInteger(), 10);
    aciona("ActionAlterar");
    for (const char* box : {"DBEditOrigem", "DBEditSanduiche"})
        QTest::keyClick(controle(box), Qt::Key_Delete);
    aciona("ActionSalvar");
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ALUNOCURSOPG WHERE CodPessoa = 502 AND "
                       "CodOrgaoOrigem IS NULL AND CodOrgaoSanduiche IS NULL")),
              1);
}

// A level-4 class holds no more students than its vacancies.
TEST_F(AlunoTest, FullEditionClassRefusesALink)
{
    // Bruno takes the class's one vacancy. Edition and class are set by the UPDATE, as vinculo
    // does not write them.
    vinculo(502, 2, 400, QDate(2026, 3, 1));
    exec(u8("UPDATE ALUNOCURSOPG SET EdicaoCurso = 1, TurmaEdicaoCurso = 'U' "
            "WHERE CodCurso = 400"));
    abre(501, "ANA");
    novasMensagens();
    novoVinculo(400, 4, "Especialização A", kHojePessoa, 1);
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("Não foi possivel realizar salvamento!\n") + kVagas});
    // Ana keeps the two links from the fixture: the refusal comes without leaving a row.
    EXPECT_EQ(vinculos(501), 2);
    // The link stays typed, for another class or a cancel.
    EXPECT_EQ(janela()->Estado(), frame::EstadoForm::Inclusao);
}

// The limit is strict: an ingress 30 days ahead, 15 July 2026, is already refused, and 29 days
// ahead passes. The date is put in the table before the window opens, and the person is saved
// without touching the link, so the check belongs to the person's save too.
TEST_F(AlunoTest, IngressMoreThanThirtyDaysAheadRefusesThePersonSave)
{
    const QString prazo = u8("Data de Ingresso não pode ser superior à 30 dias contados a \r\n"
                             "partir de hoje!");
    const struct
    {
        int dias;
        QStringList mensagens;
    } casos[] = {{40, {prazo}}, {30, {prazo}}, {29, {}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.dias);
        db::exec(db,
                 u8("UPDATE ALUNOCURSOPG SET DataIngresso = :D WHERE CodPessoa = 501 AND "
                    "NrSeqAlunoCursoPG = 2"),
                 {{QStringLiteral("D"), kHojePessoa.addDays(c.dias)}});
        abre(501, "ANA");
        novasMensagens();
        aciona("ActionAlterar");
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), c.mensagens);
        // A refused save leaves the window in edit. It is cancelled so that the next case can open
        // the student without a question about lost data.
        if (janela()->Estado() != frame::EstadoForm::Navegando)
            aciona("ActionCancelar");
    }
}

// A course the person has not left cannot be entered again, also right
// after a link into it was saved here.
TEST_F(AlunoTest, ActiveIngressInTheCourseRefusesAnotherLink)
{
    const QString ativo = u8("Aluno tem ingresso ativo nesse curso! Verifique.");
    abre(501, "ANA");
    novasMensagens();
    // Link 2 is active in course 100, so this is refused. Course 200 below is accepted, because
    // registration 90 took Ana out of it.
    novoVinculo(100, 2, "Mestrado A", kHojePessoa);
    EXPECT_EQ(novasMensagens(), QStringList{ativo});
    aciona("ActionCancelar");
    novoVinculo(200, 2, "Mestrado B", kHojePessoa);
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(vinculos(501), 3);
    // The link saved a moment ago now counts as active, so the window has to look at the current
    // rows and not at those it read when it opened.
    novoVinculo(200, 2, "Mestrado B", kHojePessoa);
    EXPECT_EQ(novasMensagens(), QStringList{ativo});
    aciona("ActionCancelar");
    EXPECT_EQ(vinculos(501), 3);
}

// A test the proficiency office recorded before the ingress comes with a new
// stricto-sensu link, once; a failure keeps the link and says so.
TEST_F(AlunoTest, NewStrictoSensuLinkReceivesTheOfficeTestOnce)
{
    // The office's record has three parts: the enrolment, the language with 'S' for proficient,
    // and the day of the test. That day, 10 May 2026, lies before the ingress of 15 June.
    exec(u8("INSERT INTO IDIOMA (CodIdioma, NomeIdioma) VALUES (2, 'Inglês')"));
    exec(u8("INSERT INTO INSCRICAOPROFICIENCIAIDIOMAPG (PeriodoLetivoValidade, NrSeqInscricao, "
            "CodPessoa) VALUES (2026012, 1, 501)"));
    exec(u8("INSERT INTO IDIOMAINSCRICAOPROFICIENCIAPG (PeriodoLetivoValidade, NrSeqInscricao, "
            "CodIdioma, IndicadorProficiente, CodPessoa) VALUES (2026012, 1, 2, 'S', 501)"));
    db::exec(db,
             u8("INSERT INTO DIAPROVAPROFICIENCIA (PeriodoLetivoValidade, CodIdioma, "
                "DataHoraProva) VALUES (2026012, 2, :D)"),
             {{QStringLiteral("D"), QDateTime(QDate(2026, 5, 10), QTime(9, 0))}});
    const auto provas = [this] {
        return count(u8("SELECT COUNT(*) FROM PROFICIENCIAIDIOMAPG WHERE CodPessoa = 501"));
    };
    abre(501, "ANA");
    {
        // The failure strikes the history row that goes with the test. The link is kept, so the
        // person now has 3, but no proficiency row stays: the test is written whole or not at all,
        // apart from the link.
        const testsupport::FalhaAoInserir falha(principalDb, u8("HISTORICOCURSOALUNOPG"));
        novasMensagens();
        novoVinculo(200, 2, "Mestrado B", kHojePessoa);
        EXPECT_TRUE(novasMensagens().join(u'\n').contains(u8("falha simulada")));
        EXPECT_EQ(vinculos(501), 3);
        EXPECT_EQ(provas(), 0);
    }
    novasMensagens();
    // The link after the failure got no test, so the next new link, number 4, receives it. The
    // message tells the user that it was added.
    novoVinculo(300, 2, "Mestrado Central", kHojePessoa);
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("Foi inserida a prova de proficiência neste ingresso!")});
    // The join to the history table makes the query return a row only if the proficiency and its
    // history entry agree on person, language and number. Exactly one row means that both were
    // written once.
    const db::RowSet r =
        db::select(db, u8("SELECT P.NrSeqAlunoCursoPG, P.CodIdioma, P.NrSeqProficienciaPG, "
                          "P.DataProva, P.DataFimValidade, P.Proficiente, P.Instituicao, "
                          "H.NrSeqAlunoCursoPG AS Historico FROM PROFICIENCIAIDIOMAPG P JOIN "
                          "HISTORICOCURSOALUNOPG H ON H.CodPessoa = P.CodPessoa AND H.CodIdioma = "
                          "P.CodIdioma AND H.NrSeqProficienciaPG = P.NrSeqProficienciaPG WHERE "
                          "P.CodPessoa = 501"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.integer(0, QStringLiteral("NrSeqAlunoCursoPG")), 4);
    EXPECT_EQ(r.date(0, QStringLiteral("DataProva")), QDate(2026, 5, 10));
    // The validity ends eight years after the test: 10 May 2026 gives 10 May 2034.
    EXPECT_EQ(r.date(0, QStringLiteral("DataFimValidade")), QDate(2034, 5, 10));
    EXPECT_EQ(r.text(0, QStringLiteral("Proficiente")), QStringLiteral("S"));
    EXPECT_EQ(r.integer(0, QStringLiteral("Instituicao")), 679);
    EXPECT_EQ(r.integer(0, QStringLiteral("Historico")), 4);
    // Another new link finds the test already recorded for that language and day.
    exec(u8("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, AmbitoNivelCursoPG) "
            "VALUES (1, 'Doutorado', 'S')"));
    testsupport::insere(
        db, testsupport::Curso{
                .codigo = 500, .nome = u8("Doutorado A"), .programa = 1, .nivel = 1, .orgao = 10});
    // Link 5 is also stricto sensu and finds the test on file, so no box appears and the count
    // stays at 1.
    novoVinculo(500, 1, "Doutorado A", kHojePessoa);
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(vinculos(501), 5);
    EXPECT_EQ(provas(), 1);
}

// The course's own credit requirement in force (its end still ahead) is the
// ceiling, though its level's is higher; an ended one gives way to the level's.
TEST_F(AlunoTest, ValidatedCreditsStayWithinTheCurrentRequirement)
{
    exec(u8("INSERT INTO TIPOREQUISITOTITULO (CodRequisitoTitulo, "
            "DenominacaoTipoRequisitoTitulo) VALUES (1, 'Créditos')"));
    // The level allows 40 credits, and the requirement written for course 100 in each case allows
    // 24. The 30 typed below lies between the two, so the outcome tells which ceiling was used.
    db::exec(db,
             u8("INSERT INTO REQUISITONIVELCURSOPG (CodNivelCursoPG, CodRequisitoTitulo, "
                "NrSeqRequisito, DataInicio, ValorRequisito) VALUES (2, 1, 1, :I, 40)"),
             {{QStringLiteral("I"), QDateTime(QDate(2020, 1, 1), QTime(0, 0))}});
    const QString acima = u8("Aproveitamento de Créditos não pode ser maior que total de "
                             "créditos do nível!");
    const struct
    {
        QDate fim;
        QStringList mensagens;
    } casos[] = {{kHojePessoa.addYears(1), {acima}}, {kHojePessoa.addYears(-1), {}}};
    abre(501, "ANA");
    aba(TFormPessoa::AbaIngresso);
    subAba("TabSheetCurso");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fim.toString(Qt::ISODate).toStdString());
        // Removes the requirement of the previous case, so that each case has a single one for the
        // course.
        exec(u8("DELETE FROM REQUISITOCURSO"));
        db::exec(db,
                 u8("INSERT INTO REQUISITOCURSO (CodCurso, CodRequisitoTitulo, Sequencia, "
                    "DataInicio, DataFim, ValorRequisito) VALUES (100, 1, 1, :I, :F, 24)"),
                 {{QStringLiteral("I"), QDateTime(QDate(2020, 1, 1), QTime(0, 0))},
                  {QStringLiteral("F"), QDateTime(c.fim, QTime(0, 0))}});
        novasMensagens();
        aciona("ActionAlterar");
        digita(controle("DBEditAproveitamento"), QStringLiteral("30"));
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), c.mensagens);
        if (janela()->Estado() != frame::EstadoForm::Navegando)
            aciona("ActionCancelar");
    }
    // count returns the number the query gives, so here it reads the stored credits and not a
    // number of rows.
    EXPECT_EQ(count(u8("SELECT AproveitamentoCreditos FROM ALUNOCURSOPG WHERE CodPessoa = 501 "
                       "AND NrSeqAlunoCursoPG = 2")),
              30);
}

// Asks with the link's own question. After No, link and student row are both there; after Yes,
// both are gone, because no other link keeps Bruno a student.
TEST_F(AlunoTest, DeletingTheOnlyLinkRemovesTheStudentRow)
{
    abre(502, "BRUNO");
    aba(TFormPessoa::AbaIngresso);
    novasMensagens();
    for (const auto resposta : {QMessageBox::No, QMessageBox::Yes}) {
        messages->answer(resposta);
        aciona("ActionExcluir");
        EXPECT_EQ(novasMensagens(), QStringList{u8("Confirma exclusão do ingresso de aluno?")});
        const bool apagou = resposta == QMessageBox::Yes;
        EXPECT_EQ(vinculos(502), apagou ? 0 : 1);
        EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ALUNO WHERE CodPessoa = 502")), apagou ? 0 : 1);
    }
}

// Links the user does not see keep the person a student.
TEST_F(AlunoTest, StudentRowStaysWhileHiddenLinksRemain)
{
    // Carla now has link 1 in unit 1, which the user of unit 10 does not see, and link 2 in course
    // 100, which he does. He deletes the one shown, and the count of links and the student row
    // must go by the table, not by his list.
    vinculo(503, 2, 100, QDate(2025, 3, 1));
    usuarioDaUnidade({tudo("pg0025"), tudo("pg0074"), tudo("pg0076")});
    abre(503);
    aba(TFormPessoa::AbaIngresso);
    messages->answer(QMessageBox::Yes);
    aciona("ActionExcluir");
    EXPECT_EQ(vinculos(503), 1);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ALUNO WHERE CodPessoa = 503")), 1);
}

// A person asked for as new in the search, typed with a first link and
// saved once; a link the class cannot take leaves neither of them.
TEST_F(AlunoTest, NewPersonAndFirstLinkAreSavedTogether)
{
    // Bruno fills the class, so the first case is refused for its vacancies. The expected number
    // of persons, 0 or 1, shows whether the person was written without the link.
    exec(u8("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, DataIngresso, "
            "CodTipoAluno, EdicaoCurso, TurmaEdicaoCurso) VALUES (502, 2, 400, '2026-03-01', 1, "
            "1, 'U')"));
    const struct
    {
        int curso, nivel, edicao;
        const char* nome;
        QStringList mensagens;
        int pessoas;
    } casos[] = {
        {400,
         4,
         1,
         "Especialização A",
         {u8("Não foi possível realizar Salvamento!\n") + kVagas},
         0},
        {100, 2, 0, "Mestrado A", {}, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(digitaNovaPessoa(c.curso, c.nivel, c.nome, c.edicao));
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), c.mensagens);
        const QString nova = u8("FROM ADMINI.PESSOA WHERE NomePessoa = 'Paula Nova Lima'");
        EXPECT_EQ(count(u8("SELECT COUNT(*) ") + nova), c.pessoas);
        if (c.pessoas == 0) {
            // Refused, the person is still typed: a cancel leaves nothing.
            aciona("ActionCancelar");
            // A person who was never stored has nothing to go back to, so cancelling the insert
            // closes the window.
            EXPECT_EQ(janela(), nullptr);
            continue;
        }
        // Values the person did not type: the indicator is stored as 'N', and NomeConsulta is the
        // name in capitals, the form the search uses.
        EXPECT_EQ(db::selectValue(db, u8("SELECT IndicadorForaQorva ") + nova).toString(),
                  QStringLiteral("N"));
        EXPECT_EQ(db::selectValue(db, u8("SELECT NomeConsulta ") + nova).toString(),
                  QStringLiteral("PAULA NOVA LIMA"));
        const qlonglong codigo = db::selectValue(db, u8("SELECT CodPessoa ") + nova).toLongLong();
        EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ALUNO WHERE CodPessoa = %1").arg(codigo)), 1);
        EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ALUNOCURSOPG WHERE CodPessoa = %1 AND "
                           "CodCurso = 100")
                            .arg(codigo)),
                  1);
        // Once saved, the caption gains the code the person received; while typing it showed the
        // name alone.
        EXPECT_EQ(janela()->windowTitle(), u8("Aluno: %1 - Paula Nova Lima").arg(codigo));
    }
}

// A save that fails in the database keeps what was typed, in insert or
// edit, the window open; once the cause is gone the same Salvar writes it:
// a new person with its first link, a new link, a changed person.
TEST_F(AlunoTest, FailedSaveKeepsTheTypedPersonAndLink)
{
    const QString pessoaNova = u8("FROM ADMINI.PESSOA WHERE NomePessoa = 'Paula Nova Lima'");
    for (const bool novaPessoa : {true, false}) {
        SCOPED_TRACE(novaPessoa ? "new person" : "new link");
        // Taken inside the loop, because the first pass ends by saving Paula and her link. The
        // second pass is measured from there.
        const int antes = count(u8("SELECT COUNT(*) FROM ALUNOCURSOPG"));
        const int pessoas = count(u8("SELECT COUNT(*) ") + pessoaNova);
        {
            // Inserts of links fail until the block closes. For the new person this comes after
            // the person's own row, so an unchanged count of persons shows that the row was taken
            // back.
            const testsupport::FalhaAoInserir falha(principalDb, u8("ALUNOCURSOPG"));
            if (novaPessoa) {
                ASSERT_TRUE(digitaNovaPessoa(100, 1, "Mestrado A"));
                aciona("ActionSalvar");
            } else {
                abre(502, "BRUNO");
                novasMensagens();
                novoVinculo(100, 1, "Mestrado A", kHojePessoa);
            }
            // One box: the window's words and the cause.
            const QStringList m = novasMensagens();
            ASSERT_EQ(m.size(), 1) << m.join(QLatin1Char('|')).toStdString();
            // The window's first line differs between the two saves, in accent and capital
            // letters, so the comparison also shows which of them ran.
            EXPECT_TRUE(m.first().startsWith(novaPessoa
                                                 ? u8("Não foi possível realizar Salvamento!\n")
                                                 : u8("Não foi possivel realizar salvamento!\n")))
                << m.first().toStdString();
            EXPECT_TRUE(m.first().contains(u8("falha simulada")));
            ASSERT_NE(janela(), nullptr);
            EXPECT_EQ(janela()->Estado(), frame::EstadoForm::Inclusao);
            EXPECT_EQ(controle("DBEditCurso")->text(), u8("Mestrado A"));
            EXPECT_EQ(controle("DBDateEditIngresso")->text(),
                      kHojePessoa.toString(QStringLiteral("dd/MM/yyyy")));
            EXPECT_EQ(controle("DBEditNome")->text(),
                      novaPessoa ? u8("Paula Nova Lima") : u8("BRUNO ALUNO"));
            EXPECT_EQ(count(u8("SELECT COUNT(*) ") + pessoaNova), pessoas);
            EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ALUNOCURSOPG")), antes);
        }
        // Pressed again with nothing typed anew: person, course and date come from what the window
        // kept after the failure.
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(janela()->Estado(), frame::EstadoForm::Navegando);
        EXPECT_EQ(count(u8("SELECT COUNT(*) ") + pessoaNova), 1);
        // Ana's link is already in course 100. Paula's makes 2 in the first pass, and Bruno's
        // makes 3 in the second.
        EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ALUNOCURSOPG WHERE CodCurso = 100")),
                  novaPessoa ? 2 : 3);
    }
    // A saved person changed stays changed, in edit.
    exec(u8("DELETE FROM ALUNO WHERE CodPessoa = 502"));
    abre(502, "BRUNO");
    aciona("ActionAlterar");
    digita(controle("DBEditNome"), u8("BRUNO MUDADO"));
    {
        // Bruno's student row was deleted above, so this save has to insert it again, and that
        // insert fails. The old name still in the table shows that the change of the person was
        // undone with it.
        const testsupport::FalhaAoInserir falha(principalDb, u8("ALUNO"));
        novasMensagens();
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens().size(), 1);
        EXPECT_EQ(janela()->Estado(), frame::EstadoForm::Edicao);
        EXPECT_EQ(controle("DBEditNome")->text(), u8("BRUNO MUDADO"));
        EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ADMINI.PESSOA WHERE NomePessoa = 'BRUNO ALUNO'")),
                  1);
    }
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ADMINI.PESSOA WHERE NomePessoa = 'BRUNO MUDADO'")), 1);
}

// The session ends at the first reading of a table once what Salvar wrote
// there is committed (PostgreSQL): the save is told as stored, once, and the
// window browses the person saved, its link shown and every modality listed
// again, where the next change is saved.
class AlunoSessaoPerdidaTest : public AlunoTest
{
protected:
    // Runs the common set-up and then skips on another engine; a skip in SetUp keeps the test body
    // from running. The three modalities are what confereSalvo counts in the combo after the
    // window has read its lists again.
    void SetUp() override
    {
        AlunoTest::SetUp();
        if (testsupport::testEngine() != db::Engine::Postgres)
            GTEST_SKIP() << "a SQLite connection has no server session to lose";
        exec(u8("INSERT INTO TIPOMODALINGRESSO (CodTipoModalidade, NomeTipoModalidade) VALUES "
                "(1, 'Seleção'), (2, 'Transferência'), (5, 'Convênio')"));
    }

    // Salvar, the session lost at the first reading of the table once
    // `gravado` holds; `antes`, what the save says before it is told as stored.
    void salva(const char* tabela, const char* gravado, QStringList antes = {})
    {
        // The notice that the record is stored but the window lost its session comes last, after
        // whatever the save itself had to say. The lists are joined into one text so that a
        // failure prints readably.
        antes << salvosSemSessao();
        EXPECT_EQ(salvaPerdendoASessao(u8(tabela), u8(gravado)).join(u'|').toStdString(),
                  antes.join(u'|').toStdString());
    }

    // Salvar, its COMMIT's outcome not to be known: one box, the name typed
    // kept in the state it was typed in.
    void salvaSemSaber(frame::EstadoForm estado, const char* nome)
    {
        novasMensagens();
        {
            // The doubtful commit lasts for this one Salvar; the checks after the block run on a
            // database that answers again.
            const alunostest::CommitIncerto incerto(principalDb, db);
            aciona("ActionSalvar");
        }
        EXPECT_EQ(novasMensagens(), QStringList{db::commitOutcomeUnknown().text()});
        ASSERT_NE(janela(), nullptr);
        EXPECT_EQ(janela()->Estado(), estado);
        EXPECT_EQ(controle("DBEditNome")->text(), u8(nome));
    }

    // Checks the window after the lost session and then proves that it works by changing the name
    // and saving once more. That leaves the person called NOME NOVO, so it belongs at the end of a
    // test.
    void confereSalvo(qlonglong codigo, const char* nome, const char* curso)
    {
        ASSERT_NE(janela(), nullptr);
        EXPECT_EQ(janela()->Estado(), frame::EstadoForm::Navegando);
        EXPECT_EQ(janela()->CodPessoaAtual(), codigo);
        EXPECT_EQ(janela()->windowTitle(), u8("Aluno: %1 - %2").arg(codigo).arg(u8(nome)));
        EXPECT_EQ(controle("DBEditNome")->text(), u8(nome));
        EXPECT_EQ(controle("DBEditCurso")->text(), u8(curso));
        EXPECT_EQ(controle<QComboBox>("DBLookupComboBoxModalidade")->count(), 3);
        aba(TFormPessoa::AbaIdentificacao);
        aciona("ActionAlterar");
        ASSERT_EQ(janela()->Estado(), frame::EstadoForm::Edicao);
        digita(controle("DBEditNome"), u8("NOME NOVO"));
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens().join(u'|').toStdString(), "");
        EXPECT_EQ(janela()->Estado(), frame::EstadoForm::Navegando);
        EXPECT_EQ(db::selectValue(db, u8("SELECT NomePessoa FROM ADMINI.PESSOA WHERE CodPessoa = "
                                         "%1")
                                          .arg(codigo))
                      .toString(),
                  u8("NOME NOVO"));
    }
};

// The condition holds once Paula's row is committed, and the next reading of V_PESSOA loses the
// session. The save is therefore complete when the window fails to refresh, and a message of
// failure would lead the person to type her twice.
TEST_F(AlunoSessaoPerdidaTest, ANewPersonWithItsFirstLinkIsToldAsSaved)
{
    ASSERT_TRUE(digitaNovaPessoa(100, 2, "Mestrado A"));
    salva("V_PESSOA", "SELECT COUNT(*) > 0 FROM ADMINI.PESSOA WHERE "
                      "NomePessoa = 'Paula Nova Lima'");
    const QString nova = u8("FROM ADMINI.PESSOA WHERE NomePessoa = 'Paula Nova Lima'");
    ASSERT_EQ(count(u8("SELECT COUNT(*) ") + nova), 1);
    const qlonglong codigo = db::selectValue(db, u8("SELECT CodPessoa ") + nova).toLongLong();
    EXPECT_EQ(vinculos(codigo), 1);
    confereSalvo(codigo, "Paula Nova Lima", "Mestrado A");
}

// Same cut for a person who was already stored. Bruno's link is untouched, so the window must come
// back showing course 200.
TEST_F(AlunoSessaoPerdidaTest, AChangedPersonIsToldAsSaved)
{
    abre(502, "BRUNO");
    aciona("ActionAlterar");
    digita(controle("DBEditNome"), u8("BRUNO MUDADO"));
    salva("V_PESSOA", "SELECT COUNT(*) > 0 FROM ADMINI.PESSOA WHERE "
                      "NomePessoa = 'BRUNO MUDADO'");
    confereSalvo(502, "BRUNO MUDADO", "Mestrado B");
}

// The new stricto-sensu link receives its student's test of the proficiency
// office all the same, once.
TEST_F(AlunoSessaoPerdidaTest, ANewLinkIsToldAsSaved)
{
    exec(u8("INSERT INTO IDIOMA (CodIdioma, NomeIdioma) VALUES (2, 'Inglês')"));
    exec(u8("INSERT INTO INSCRICAOPROFICIENCIAIDIOMAPG (PeriodoLetivoValidade, NrSeqInscricao, "
            "CodPessoa) VALUES (2026012, 1, 502)"));
    exec(u8("INSERT INTO IDIOMAINSCRICAOPROFICIENCIAPG (PeriodoLetivoValidade, NrSeqInscricao, "
            "CodIdioma, IndicadorProficiente, CodPessoa) VALUES (2026012, 1, 2, 'S', 502)"));
    // The test's day, 10 May 2026, lies before the ingress typed below, so the link is entitled to
    // it.
    db::exec(db,
             u8("INSERT INTO DIAPROVAPROFICIENCIA (PeriodoLetivoValidade, CodIdioma, "
                "DataHoraProva) VALUES (2026012, 2, :D)"),
             {{QStringLiteral("D"), QDateTime(QDate(2026, 5, 10), QTime(9, 0))}});
    abre(502, "BRUNO");
    aba(TFormPessoa::AbaIngresso);
    subAba("TabSheetCurso");
    aciona("ActionNovo");
    escolheCurso(100, 2, "Mestrado A");
    digita(controle("DBDateEditIngresso"), kHojePessoa.toString(QStringLiteral("dd/MM/yyyy")));
    // The condition names ALUNOCURSOPG_GUARDADA and not ALUNOCURSOPG, whose reading is what ends
    // the session. The proficiency box is expected before the notice that the link was stored.
    salva("ALUNOCURSOPG",
          "SELECT COUNT(*) > 0 FROM ALUNOCURSOPG_GUARDADA WHERE CodPessoa = 502 "
          "AND CodCurso = 100",
          {u8("Foi inserida a prova de proficiência neste ingresso!")});
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ALUNOCURSOPG_GUARDADA WHERE CodPessoa = 502")), 2);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM PROFICIENCIAIDIOMAPG WHERE CodPessoa = 502 AND "
                       "NrSeqAlunoCursoPG = 2")),
              1);
    // The new link has the latest ingress, so it is the first in the list, and its course is the
    // one shown.
    confereSalvo(502, "BRUNO ALUNO", "Mestrado A");
}

// A student's only link deleted, its student row with it, the session lost
// at the first reading of the links once the delete is committed: told as a
// record deleted, once; the window browses the person, where the next change
// is saved.
TEST_F(AlunoSessaoPerdidaTest, ALinkDeletedIsToldAsDeleted)
{
    abre(502, "BRUNO");
    aba(TFormPessoa::AbaIngresso);
    // The cut is set up by hand here, since salva presses Salvar and this is a deletion. The
    // condition is that Bruno has no link left.
    cortaAposGravar(u8("ALUNOCURSOPG"));
    cortaQuando(u8("SELECT COUNT(*) = 0 FROM ALUNOCURSOPG_GUARDADA WHERE CodPessoa = 502"));
    novasMensagens();
    messages->answer(QMessageBox::Yes);
    aciona("ActionExcluir");
    const QStringList m = novasMensagens();
    // First the usual question, then one notice. It must say that the record was deleted, or the
    // person would try again on a link that is gone.
    ASSERT_EQ(m.size(), 2) << m.join(u'|').toStdString();
    EXPECT_EQ(m.first(), u8("Confirma exclusão do ingresso de aluno?"));
    EXPECT_TRUE(m.last().startsWith(u8("O registro foi excluído, mas a janela não pôde ser "
                                       "atualizada")))
        << m.last().toStdString();
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ALUNOCURSOPG_GUARDADA WHERE CodPessoa = 502")), 0);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ALUNO WHERE CodPessoa = 502")), 0);
    ASSERT_NE(janela(), nullptr);
    EXPECT_EQ(janela()->Estado(), frame::EstadoForm::Navegando);
    // A plain change of the name shows that the window has a working connection again and is not
    // left in a half-closed state.
    aba(TFormPessoa::AbaIdentificacao);
    aciona("ActionAlterar");
    digita(controle("DBEditNome"), u8("BRUNO MUDADO"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{});
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ADMINI.PESSOA WHERE NomePessoa = 'BRUNO MUDADO'")), 1);
}

// A COMMIT whose outcome cannot be known (the server out of reach once its
// answer was lost) is said in one box, as not known and how to look, never as
// not saved; what was typed stays, in the state it was typed in.
TEST_F(AlunoSessaoPerdidaTest, ANewPersonWhoseCommitIsNotKnownIsToldOnceAndKeepsTheTyping)
{
    // Nothing is counted in the table, as the outcome is by definition open. What matters is that
    // the window stays in insert with the name, so that the person can look and then decide.
    ASSERT_TRUE(digitaNovaPessoa(100, 2, "Mestrado A"));
    salvaSemSaber(frame::EstadoForm::Inclusao, "Paula Nova Lima");
}

// The same for a stored person: the window stays in edit, not in insert, so a second Salvar would
// change Bruno and not create another person.
TEST_F(AlunoSessaoPerdidaTest, AChangedPersonWhoseCommitIsNotKnownIsToldOnceAndKeepsTheTyping)
{
    abre(502, "BRUNO");
    aciona("ActionAlterar");
    digita(controle("DBEditNome"), u8("BRUNO MUDADO"));
    salvaSemSaber(frame::EstadoForm::Edicao, "BRUNO MUDADO");
}

// A work address carries its phone, e-mail and employer, written as typed.
TEST_F(AlunoTest, WorkAddressKeepsItsPhoneEmailAndEmployer)
{
    abre(501, "ANA");
    aba(TFormPessoa::AbaEndereco);
    controle<QTabWidget>("PageControlEndereco")
        ->setCurrentWidget(controle<QWidget>("TabSheetContatos"));
    controle<QTabWidget>("PageControlContatos")
        ->setCurrentWidget(controle<QWidget>("TabEnderecoAlternativo"));
    aciona("ActionNovo");
    ASSERT_EQ(janela()->Estado(), frame::EstadoForm::Inclusao);
    auto* tipo = controle<QComboBox>("ComboTipoEnderecoAlt");
    tipo->setCurrentIndex(tipo->findText(u8("Comercial")));
    // Qt sends activated for a choice made by the user and not for setCurrentIndex, so it is
    // emitted here for the window to react to the type.
    emit tipo->activated(tipo->currentIndex());
    // The apostrophe in the employer's name is there on purpose of the check below: it must be
    // stored as typed and not disturb the statement.
    const std::pair<const char*, const char*> campos[] = {
        {"EditLogradouroAlt", "Rua do Porto"}, {"EditCidadeAlt", "Qorva"},
        {"EditTelefoneEnd", "3222-1000"},      {"EditEMailEnd", "ana@qorva.edu.br"},
        {"EditEmpresa", "Oficina D'Ávila"},    {"EditCargo", "Gerente"}};
    for (const auto& [nome, texto] : campos)
        digita(controle(nome), u8(texto));
    novasMensagens();
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    // The new address is number 1 of Ana, who had none, and phone, e-mail and employer are found
    // under that same number.
    const QString doEndereco = u8(" WHERE CodPessoa = 501 AND NrSeqEndereco = 1");
    EXPECT_EQ(
        db::selectValue(db, u8("SELECT Telefone FROM ADMINI.TELEFONEALTERNATIVO") + doEndereco)
            .toString(),
        u8("3222-1000"));
    EXPECT_EQ(db::selectValue(db, u8("SELECT EMail FROM ADMINI.EMAILALTERNATIVO") + doEndereco)
                  .toString(),
              u8("ana@qorva.edu.br"));
    EXPECT_EQ(db::selectValue(db, u8("SELECT NomeEmpresa FROM ADMINI.ENDERECOVINCULOEMPRESA") +
                                      doEndereco)
                  .toString(),
              u8("Oficina D'Ávila"));
    // The loose phones list none of the address's.
    EXPECT_TRUE(janela()
                    ->findChild<pessoas::TFrameContatosAlternativos*>()
                    ->QueryTelefoneAlternativo.isEmpty());
}

// An existing person confirmed in the person search opens here with a new
// link being typed on the course tab.
TEST_F(AlunoTest, ConfirmedPersonGetsANewLink)
{
    // Ana is opened first, so that the check at the end shows a real change of person from 501 to
    // 502.
    abre(501, "ANA");
    dialogos->addScript([this](QDialog& d) {
        const std::pair<const char*, const char*> campos[] = {{"EditNome", "BRUNO ALUNO"},
                                                              {"EditCPF", "52998224725"},
                                                              {"EditRG", "12345"},
                                                              {"EditNomeMae", "MAE DO BRUNO"},
                                                              {"EditDataNascimento", "10/05/1990"}};
        for (const auto& [nome, texto] : campos)
            d.findChild<QLineEdit*>(QLatin1String(nome))->setText(u8(texto));
        d.findChild<QPushButton*>(QStringLiteral("BotaoConsultar"))->click();
        auto* g = d.findChild<QTableWidget*>(QStringLiteral("GridResultado"));
        // The three persons share CPF and document, so the result may hold several rows; the one
        // with Bruno's name is clicked. Empty cells have no item, hence the test for null.
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->item(r, 0) && g->item(r, 0)->text() == u8("BRUNO ALUNO"))
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                                  g->visualRect(g->model()->index(r, 0)).center());
        // The answer is queued before Confirmar is pressed, because its question comes up during
        // that click.
        messages->answer(QMessageBox::Yes);
        d.findChild<QPushButton*>(QStringLiteral("BotaoConfirmar"))->click();
    });
    aciona("ActionNovo");
    voltaDoDialogo();
    TFormPessoa* j = janela();
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->CodPessoaAtual(), 502);
    EXPECT_EQ(j->PageControlAluno()->currentIndex(), TFormPessoa::AbaIngresso);
    EXPECT_EQ(j->Estado(), frame::EstadoForm::Inclusao);
    EXPECT_EQ(j->Ingresso()->QueryAlunoCursoPG.state(), db::DataSetState::Insert);
    aciona("ActionCancelar");
    // Cancelling the new link leaves the one Bruno had: the confirmation opens the typing but
    // stores nothing.
    EXPECT_EQ(vinculos(502), 1);
}

// Runs with and without the first flag of pg0246, and Novo on page pg0247 must follow it. The rest
// of the test goes on with the window of the second pass, where Novo is allowed, and an agreement
// without an institution is refused and not stored.
TEST_F(AlunoTest, CoTutelleNeedsTheInsertRightAndAnInstitution)
{
    for (const bool novo : {false, true}) {
        SCOPED_TRACE(novo ? "insert right" : "no insert right");
        usuarioDaUnidade({tudo("pg0025"), tudo("pg0074"), tudo("pg0076"),
                          frame::Permissao{QStringLiteral("pg0246"), novo, true, true}});
        abre(501);
        aba(TFormPessoa::AbaIngresso);
        subAba("pg0247");
        EXPECT_EQ(habilitada("ActionNovo"), novo);
    }
    novasMensagens();
    aciona("ActionNovo");
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("Campo 'Instituição' deve ser preenchido! Verifique.")});
    aciona("ActionCancelar");
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM COTUTELA")), 0);
}

// The agreement's process number is typed through its mask, from the caret
// that waits after the prefix or whole with its separators, and is stored
// as its digits.
TEST_F(AlunoTest, CoTutelleProcessIsTypedThroughItsMask)
{
    // The institution is found by a search on its name, so nomeDeConsulta is set and its
    // AmbitoOrgao is made 'E' afterwards. The process is put on file with its 15 digits, as the
    // agreement has to refer to one that exists.
    testsupport::insere(db, testsupport::Unidade{.codigo = 70,
                                                 .nome = u8("UNIVERSIDADE PARCEIRA"),
                                                 .nomeDeConsulta = true});
    exec(u8("UPDATE ADMINI.ORGAO SET AmbitoOrgao = 'E' WHERE CodOrgao = 70"));
    exec(u8("INSERT INTO ADMINI.PROCESSO (CodProcesso) VALUES ('618740001232024')"));
    abre(501, "ANA");
    aba(TFormPessoa::AbaIngresso);
    subAba("pg0247");
    for (const bool inteiro : {false, true}) {
        SCOPED_TRACE(inteiro ? "whole" : "after the prefix");
        // Each pass starts with a link that has no agreement, so Novo is available and the value
        // read at the end is the one typed in this pass.
        exec(u8("DELETE FROM COTUTELA"));
        aciona("ActionNovo");
        ASSERT_EQ(janela()->Estado(), frame::EstadoForm::Inclusao);
        dialogos->addScript([](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("EditAcha"))->setText(u8("UNIVERSIDADE"));
            d.findChild<QPushButton*>(QStringLiteral("btLocaliza"))->click();
            escolheNaPesquisa(d, QStringLiteral("CodOrgao"), 70);
        });
        controle<QToolButton>("BotaoInstituicao")->click();
        voltaDoDialogo();
        QLineEdit* edit = controle("DBEditProcesso");
        // The mask asks for 15 digits and shows an underscore for each one missing. The first five
        // come filled in, so "61874.______/__-__" is what the person sees before typing.
        EXPECT_EQ(edit->inputMask(), QStringLiteral("00000.000000/00-00;_"));
        EXPECT_EQ(edit->displayText(), QStringLiteral("61874.______/__-__"));
        if (inteiro) {
            digita(edit, QStringLiteral("61874.000123/20-24"));
        } else {
            // The click moves the focus, which needs an active main window.
            principal->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
            // The click lands near the right edge, far from the digits. The caret must still go to
            // position 6, just after "61874.", so that the ten digits typed next fall into
            // 000123/20-24.
            QTest::mouseClick(edit, Qt::LeftButton, {},
                              QPoint(edit->width() - 4, edit->height() / 2));
            settle();
            EXPECT_EQ(edit->cursorPosition(), 6);
            QTest::keyClicks(edit, QStringLiteral("0001232024"));
        }
        EXPECT_EQ(edit->text(), QStringLiteral("61874.000123/20-24"));
        novasMensagens();
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList());
        // Dots, slash and dash belong to the mask and are not stored: 61874.000123/20-24 becomes
        // 618740001232024 for either way of typing.
        EXPECT_EQ(db::selectValue(db, u8("SELECT NrProcesso FROM COTUTELA WHERE CodPessoa = 501 "
                                         "AND NrSeqAlunoCursoPG = 2"))
                      .toString(),
                  QStringLiteral("618740001232024"));
        if (janela()->Estado() != frame::EstadoForm::Navegando)
            aciona("ActionCancelar");
    }
}

// The agreement shown follows the current link: picking the older link in
// the list leaves no agreement of the newer one behind.
TEST_F(AlunoTest, CoTutelleFollowsTheCurrentLink)
{
    testsupport::insere(db,
                        testsupport::Unidade{.codigo = 70, .nome = u8("Universidade Parceira")});
    // The agreement belongs to link 2, the newer one, which is current when the tab opens.
    exec(u8("INSERT INTO COTUTELA (CodPessoa, NrSeqAlunoCursoPG, CodOrgaoInstituicao) "
            "VALUES (501, 2, 70)"));
    abre(501, "ANA");
    aba(TFormPessoa::AbaIngresso);
    subAba("pg0247");
    EXPECT_EQ(controle("DBEditInstituicao")->text(), u8("Universidade Parceira"));
    subAba("TabSheetCurso");
    auto* grade = controle<QAbstractItemView>("DBGridAlunoCurso");
    // Row 1 of the grid is the older link. The ASSERT below makes sure that the click moved the
    // list, as the check of an empty institution would mean little otherwise.
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                      grade->visualRect(grade->model()->index(1, 0)).center());
    ASSERT_EQ(janela()
                  ->Ingresso()
                  ->QueryAlunoCursoPG.field(QStringLiteral("NrSeqAlunoCursoPG"))
                  .asInteger(),
              1);
    EXPECT_EQ(controle("DBEditInstituicao")->text(), QString());
    // The course box of the co-tutelle page has moved on to link 1's course, so the page was
    // refreshed and not just emptied.
    EXPECT_EQ(controle("EditCursoCoTutela")->text(), u8("Mestrado B"));
}

} // namespace

// "Anotações" opens the notes of the current course link, which are kept
// under that link.
TEST_F(AlunoTest, NotesButtonOpensTheCurrentLinksNotes)
{
    abre(501, "ANA");
    aba(TFormPessoa::AbaIngresso);
    // The button sits on the ingress tab and works on the current link, number 2, the newest. The
    // window of notes receives person and link as text.
    ui::requireChild<QPushButton>(*janela(), QStringLiteral("BotaoAnotacoes"))->click();
    settle();
    auto* notas = janela()->findChild<pessoas::TFormAnotacoesAlunoPG*>();
    ASSERT_NE(notas, nullptr);
    EXPECT_EQ(notas->CodPessoa, QStringLiteral("501"));
    EXPECT_EQ(notas->NrSeqAlunoCursoPG, QStringLiteral("2"));
    ui::requireChild<QPushButton>(*notas, QStringLiteral("BotaoIncluir"))->click();
    ui::requireChild<QPlainTextEdit>(*notas, QStringLiteral("MemoAnotacao"))
        ->setPlainText(QStringLiteral("Pediu prorrogação."));
    ui::requireChild<QPushButton>(*notas, QStringLiteral("BotaoSalvar"))->click();
    settle();
    // Read back by person and link number, which fails if the note was stored under the person's
    // other link.
    EXPECT_EQ(db::selectValue(principalDb, QStringLiteral("SELECT Anotacao FROM ANOTACAOPG WHERE "
                                                          "CodPessoa = 501 AND "
                                                          "NrSeqAlunoCursoPG = 2"))
                  .toString(),
              QStringLiteral("Pediu prorrogação."));
}

namespace {

// The registrations tab of Bruno's link (course 200, stricto sensu).
class SituacaoTest : public AlunoTest
{
protected:
    // Adds the kinds the rules speak of and the one period the helpers pick. 'S' marks the stricto
    // sensu kinds, and 27 is the single 'L' one, used to show a registration with other fields.
    void SetUp() override
    {
        AlunoTest::SetUp();
        exec(u8("INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, NomeRegistroAluno, "
                "SitAluDecorrenteRegistro, AmbitoNivelCursoPG) VALUES "
                "(5, 'Desligamento', 'DESLIGADO', 'S'), (6, 'Afastamento', 'AFASTADO', 'S'), "
                "(8, 'Trancamento', 'AFASTADO', 'S'), (9, 'Mudança de Nível', 'DESLIGADO', 'S'), "
                "(15, 'Data de Defesa', NULL, 'S'), (16, 'Data de Homologação', NULL, 'S'), "
                "(17, 'Registro de Diploma', NULL, 'S'), (27, 'Situação Lato', NULL, 'L'), "
                "(31, 'Retorno de Desligamento', NULL, 'S'), "
                "(10, 'Desligamento por Prazo', 'DESLIGADO', 'S'), "
                "(18, 'Retorno de Trancamento', NULL, 'S'), (32, 'Prorrogação', NULL, 'S'), "
                "(33, 'Retorno de Afastamento', NULL, 'S')"));
        exec(u8("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, AnoPeriodo, SiglaPeriodo, "
                "OrdemPeriodo) VALUES (20261, 2026, 'S', 1)"));
    }

    // Writes a registration straight into the table, so none of the tab's rules run and a test can
    // start from states the tab would refuse. Unlike the other helpers it names the link, since
    // Ana has two; a missing end becomes a null of type QDate.
    void registro(qlonglong pessoa, int vinculo, int seq, int codigo, const char* inicio,
                  const char* fim = nullptr)
    {
        db::exec(db,
                 u8("INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                    "NrSeqRegistroAlunoPG, CodRegistroAluno, DataInicio, DataFim, "
                    "CodPeriodoLetivo) VALUES (:P, :V, :S, :C, :I, :F, 20261)"),
                 {{QStringLiteral("P"), pessoa},
                  {QStringLiteral("V"), vinculo},
                  {QStringLiteral("S"), seq},
                  {QStringLiteral("C"), codigo},
                  {QStringLiteral("I"), QDate::fromString(u8(inicio), Qt::ISODate)},
                  {QStringLiteral("F"), fim ? QVariant(QDate::fromString(u8(fim), Qt::ISODate))
                                            : QVariant(QMetaType(QMetaType::QDate))}});
    }

    // Opens the student on the registrations tab.
    void abreSituacao(qlonglong pessoa)
    {
        // Knows the search names of Ana and Bruno alone; another person needs a branch here. The
        // boxes are drained so that the test starts from an empty list.
        abre(pessoa, pessoa == 501 ? "ANA" : "BRUNO");
        aba(TFormPessoa::AbaSituacao);
        novasMensagens();
    }

    // Novo, then the kind picked in its dialog.
    void novoRegistro(int codigo)
    {
        aciona("ActionNovo");
        escolheRegistro(codigo);
    }

    // Kept apart from novoRegistro so that a test can pick another kind within the same Novo, as
    // after a pick that was cleared.
    void escolheRegistro(int codigo)
    {
        dialogos->addScript([codigo](QDialog& d) {
            escolheNaPesquisa(d, QStringLiteral("CodRegistroAluno"), codigo);
        });
        campo<QToolButton>("BotaoRegistro")->click();
        voltaDoDialogo();
    }

    // Picks period 20261, the one SetUp writes, from a list that is filled as it opens.
    void escolhePeriodo()
    {
        campo<QRadioButton>("RadioNao")->click();
        dialogos->addScript(
            [](QDialog& d) { escolheNaPesquisa(d, QStringLiteral("CodPeriodoLetivo"), 20261); });
        campo<QToolButton>("BotaoPeriodo")->click();
        voltaDoDialogo();
    }

    // Moving the focus to the notes makes the date box be left, and that is when the date is
    // checked and passed to the field. A refusal therefore appears here, before any save.
    void digitaInicio(const char* data)
    {
        auto* e = campo("EditDataInicio");
        digita(e, u8(data));
        campo<QPlainTextEdit>("MemoObs")->setFocus();
    }

    // The optional fields shown, by control name.
    QStringList opcionaisVisiveis()
    {
        // The names come back in the order of this list and not as they lie on the tab, so
        // expected lists must follow it.
        QStringList r;
        for (const char* n : {"DBEdit7", "DBDateEdit3", "EditOrientador", "EditCursoDestino",
                              "EditOrgao", "DBEdit5", "EditPeriodoInicio"})
            if (campo<QWidget>(n)->isVisibleTo(janela()))
                r << QString::fromLatin1(n);
        return r;
    }

    int registros(qlonglong pessoa)
    {
        return count(u8("SELECT COUNT(*) FROM REGISTROALUNOPG WHERE CodPessoa = %1").arg(pessoa));
    }

    // The tab's own control: other tabs reuse some of its names.
    template <class T = QLineEdit> T* campo(const char* nome) const
    {
        T* c = janela()->Situacao()->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }

    db::DataSet& lista() { return janela()->Situacao()->QueryRegistrosAcademicos; }

    // On the first column shown: the others are hidden.
    void clicaLinha(int linha)
    {
        // A hidden column has no rectangle to click on, and the columns' order on screen differs
        // from their order in the model, so the index is taken from the header.
        auto* grade = campo<ui::DBGrid>("DBGrid1");
        const int coluna = grade->horizontalHeader()->logicalIndex(0);
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                          grade->visualRect(grade->model()->index(linha, coluna)).center());
    }

    // The main window and the student window active again after a dialog,
    // as the platform does for a person, so that focus moves are seen.
    void reativa()
    {
        // Without an active window setFocus does not give focus to a box, and the checks made on
        // entering and leaving the date would not run.
        principal->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
        principal->mdiArea()->setActiveSubWindow(
            qobject_cast<QMdiSubWindow*>(janela()->parentWidget()));
    }
};

// Each kind shows only the fields it uses: none beyond process and period
// without a kind, destination and institution for a level change, and
// moving from a lock to a lato situation hides the end and the period.
TEST_F(SituacaoTest, KindShowsItsFields)
{
    registro(502, 1, 1, 8, "2025-03-01", "2025-08-01");
    registro(502, 1, 2, 27, "2025-09-01");
    abreSituacao(502);
    // Row 0 is the lock, with an end and a period; row 1 is the lato situation, with neither.
    // Going from one to the other shows that fields are hidden again and not just added.
    clicaLinha(0);
    EXPECT_EQ(opcionaisVisiveis(), (QStringList{"DBDateEdit3", "EditPeriodoInicio"}));
    clicaLinha(1);
    EXPECT_EQ(opcionaisVisiveis(), QStringList());
    aciona("ActionNovo");
    EXPECT_EQ(opcionaisVisiveis(), (QStringList{"DBEdit5", "EditPeriodoInicio"}));
    // A new registration comes with the first five digits of the process number already typed.
    EXPECT_EQ(campo("DBEdit5")->text(), QStringLiteral("61874"));
    escolheRegistro(9);
    EXPECT_EQ(opcionaisVisiveis(),
              (QStringList{"EditCursoDestino", "EditOrgao", "DBEdit5", "EditPeriodoInicio"}));
    EXPECT_EQ(novasMensagens(), QStringList());
}

// Closed after a registration was read, the window goes whole: the tab's
// list closes after its form and controls and reaches none of them.
TEST_F(SituacaoTest, ClosedAfterARegistrationWasReadTheWindowGoesWhole)
{
    registro(502, 1, 1, 8, "2025-03-01", "2025-08-01");
    abreSituacao(502);
    clicaLinha(0);
    ASSERT_TRUE(lista().isActive());
    // QPointer turns null when the window is destroyed, so the check at the end sees the deletion
    // itself and not merely a hidden window.
    QPointer<TFormPessoa> j = janela();
    principal->mdiArea()->closeActiveSubWindow();
    settle();
    EXPECT_TRUE(j.isNull());
    EXPECT_EQ(novasMensagens(), QStringList());
}

// A unique kind the link already has is cleared at the pick; a second leave
// is not, and it saves with the next number of the link.
TEST_F(SituacaoTest, UniqueKindIsClearedAtThePick)
{
    registro(502, 1, 1, 9, "2025-03-01");
    registro(502, 1, 2, 6, "2025-04-01");
    abreSituacao(502);
    // Kind 9 is already on the link, so the pick is undone with a box and the kind is empty again.
    // Kind 6 is there as well, but a leave may happen more than once.
    novoRegistro(9);
    EXPECT_EQ(novasMensagens(), QStringList{u8("Registro já existe!")});
    EXPECT_EQ(campo("EditRegistro")->text(), QString());
    escolheRegistro(6);
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(campo("EditRegistro")->text(), u8("Afastamento"));
    escolhePeriodo();
    digitaInicio("01/05/2026");
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    // Two registrations were on file, so this one takes number 3. The process number is the prefix
    // the tab filled in and nobody completed.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM REGISTROALUNOPG WHERE CodPessoa = 502 AND "
                       "NrSeqRegistroAlunoPG = 3 AND CodRegistroAluno = 6 AND "
                       "NrProcesso = '61874'")),
              1);
}

// The save's rules, each refusing with its message and writing nothing.
TEST_F(SituacaoTest, RulesRefuseTheSave)
{
    const QString defesa = u8("Registro só é válido se aluno tem registro de Data de \r\nDefesa "
                              "válido para o período selecionado!");
    const QString diploma = u8("Este registro somente é realizado pelo setor de diplomação da "
                               "\r\nVELKU!");
    const QString retorno = u8("Registro só é válido se aluno tem registro de desligamento válido "
                               "para o período selecionado!");
    struct Caso
    {
        const char* nome;
        int codigo;
        const char* inicio;
        QString mensagem;
    } casos[] = {
        // The defence lies on Ana's other link.
        {"homologation", 16, "01/04/2026", defesa},
        {"diploma by group 2", 17, "01/04/2026", diploma},
        // Withdrawals on 2024-01-01 and 2025-01-01: a return between them.
        {"return between withdrawals", 31, "01/06/2024", retorno},
    };
    // The defence goes on link 1 and the window shows link 2, so the homologation must not find
    // it. The two withdrawals are on the link shown.
    registro(501, 1, 2, 15, "2022-01-01");
    registro(501, 2, 1, 5, "2024-01-01");
    registro(501, 2, 2, 5, "2025-01-01");
    // Group 2 is the one for which the diploma is refused.
    principal->usuario.Grupo = 2;
    abreSituacao(501);
    for (const Caso& c : casos) {
        // Each case starts from Novo and ends with a cancel: a refused registration stays in
        // Insert, and the next Novo needs a browsing list.
        SCOPED_TRACE(c.nome);
        const int antes = registros(501);
        novoRegistro(c.codigo);
        escolhePeriodo();
        digitaInicio(c.inicio);
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList{c.mensagem});
        EXPECT_EQ(registros(501), antes);
        EXPECT_EQ(lista().state(), db::DataSetState::Insert);
        aciona("ActionCancelar");
        novasMensagens();
    }
}

// Delete clears the level change's institution and destination course with
// their codes.
TEST_F(SituacaoTest, DeleteKeyClearsInstitutionAndDestination)
{
    registro(502, 1, 1, 9, "2025-03-01");
    exec(u8("UPDATE REGISTROALUNOPG SET CodOrgao = 10, CodCursoDestino = 100 "
            "WHERE CodPessoa = 502"));
    abreSituacao(502);
    clicaLinha(0);
    // The boxes show names while the fields hold codes, so both codes are read from the dataset.
    // Nothing is saved; the cancel gives the stored values back.
    aciona("ActionAlterar");
    for (const char* box : {"EditOrgao", "EditCursoDestino"})
        QTest::keyClick(campo(box), Qt::Key_Delete);
    for (const char* c : {"CodOrgao", "CodCursoDestino"})
        EXPECT_TRUE(lista().field(QString::fromLatin1(c)).isNull()) << c;
    EXPECT_EQ(campo("EditCursoDestino")->text(), QString());
    aciona("ActionCancelar");
}

// A student out of the course keeps the observations of his registrations
// editable: the start date is unchanged, so the situation is not asked.
TEST_F(SituacaoTest, ObservationsOfAWithdrawnStudentSave)
{
    // A leave in March and then a withdrawal in June, which puts Bruno out of the course. The edit
    // is made on the first row, the leave.
    registro(502, 1, 1, 6, "2025-03-01");
    registro(502, 1, 2, 5, "2025-06-01");
    abreSituacao(502);
    clicaLinha(0);
    aciona("ActionAlterar");
    auto* obs = campo<QPlainTextEdit>("MemoObs");
    testsupport::digita(obs, QStringLiteral("nota"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM REGISTROALUNOPG WHERE CodPessoa = 502 AND "
                       "NrSeqRegistroAlunoPG = 1 AND ObsRegistro = 'nota'")),
              1);
}

// The list shows the date and the kind, the header the student, course,
// level and ingress of the link.
TEST_F(SituacaoTest, ListAndHeaderOfTheLink)
{
    registro(502, 1, 1, 6, "2025-03-01");
    abreSituacao(502);
    auto* grade = campo<ui::DBGrid>("DBGrid1");
    QHeaderView* cabecalho = grade->horizontalHeader();
    QStringList colunas;
    // Goes through the columns as they are seen, left to right, skips the hidden ones and joins
    // each title with the value of the first row. One comparison thus covers order, titles and
    // content.
    for (int v = 0; v < cabecalho->count(); ++v) {
        const int c = cabecalho->logicalIndex(v);
        if (!grade->isColumnHidden(c))
            colunas << grade->model()->headerData(c, Qt::Horizontal).toString() + u8("=") +
                           grade->model()->index(0, c).data().toString();
    }
    EXPECT_EQ(colunas, (QStringList{u8("Data=01/03/2025"), u8("Nome do Registro=Afastamento")}));
    QStringList cabecalhoAba;
    for (const char* n : {"TextNomeAluno", "TextCurso", "TextNivel", "TextIngresso"})
        cabecalhoAba << campo<QLabel>(n)->text();
    EXPECT_EQ(cabecalhoAba, (QStringList{u8("BRUNO ALUNO"), u8("Mestrado B"),
                                         u8("Mestrado Acadêmico"), u8("01/03/2024")}));
}

// The start date asks for the kind first, and lies at most 29 days after
// today.
TEST_F(SituacaoTest, StartDateNeedsAKindAndStaysWithinAMonth)
{
    abreSituacao(502);
    reativa();
    aciona("ActionNovo");
    // Entering the date box without a kind brings the message and sends the focus to the kind.
    // This needs the window active, hence reativa before it and again after the picker.
    campo("EditDataInicio")->setFocus();
    EXPECT_EQ(novasMensagens(), QStringList{u8("Deve selecionar um registro antes!")});
    EXPECT_TRUE(campo("EditRegistro")->hasFocus());
    escolheRegistro(6);
    reativa();
    const struct
    {
        const char* data;
        bool fica;
    } casos[] = {{"14/07/2026", true}, {"15/07/2026", false}};
    // From 15 June, 14 July is 29 days ahead and stays; 15 July is 30 and is refused.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.data);
        digitaInicio(c.data);
        EXPECT_EQ(novasMensagens(),
                  c.fica ? QStringList()
                         : QStringList{u8("Data de início deve ser, no máximo, um mês além de "
                                          "hoje!")});
        // A refused date is not kept as text for correction: the field is null, which compares
        // equal to an empty QDate.
        EXPECT_EQ(lista().field(QStringLiteral("DataInicio")).value().toDate(),
                  c.fica ? QDate::fromString(u8(c.data), QStringLiteral("dd/MM/yyyy")) : QDate());
    }
    aciona("ActionCancelar");
}

// A start date stored more than a month ahead stays while the focus only
// passes through its box (Tab, Return, a click elsewhere) and another field
// is saved; a date the person types there is still refused, also when the
// toolbar saves it with the focus still in the box.
TEST_F(SituacaoTest, AStoredStartAheadStaysWhileTheFocusPasses)
{
    // 1 August is 47 days after the fixed today, beyond what the tab accepts when it is typed. The
    // row is written directly to have such a date on file.
    registro(502, 1, 1, 6, "2026-08-01");
    abreSituacao(502);
    reativa();
    // Reads the stored date and notes from the table in one text, so each pass checks that the
    // date survived and that the other field was really saved.
    const auto gravado = [this] {
        const db::RowSet r = db::select(
            db, u8("SELECT DataInicio, ObsRegistro FROM REGISTROALUNOPG WHERE CodPessoa = 502"));
        return db::Dialect::toDate(r.value(0, 0)).toString(Qt::ISODate) + u8(" ") +
               r.text(0, QStringLiteral("ObsRegistro"));
    };
    auto* memo = campo<QPlainTextEdit>("MemoObs");
    const struct
    {
        const char* nome;
        // Each way of leaving the box acts on it and nothing else; no key changes the date. The
        // notes then receive the name of the way, which marks the pass in the stored row.
        std::function<void(QLineEdit*)> sai;
    } passagens[] = {
        {"Tab", [](QLineEdit* e) { QTest::keyClick(e, Qt::Key_Tab); }},
        {"Return", [](QLineEdit* e) { QTest::keyClick(e, Qt::Key_Return); }},
        {"clique", [memo](QLineEdit*) { QTest::mouseClick(memo->viewport(), Qt::LeftButton); }},
    };
    for (const auto& c : passagens) {
        SCOPED_TRACE(c.nome);
        clicaLinha(0);
        aciona("ActionAlterar");
        auto* inicio = campo("EditDataInicio");
        testsupport::foca(inicio);
        c.sai(inicio);
        testsupport::foca(memo);
        memo->selectAll();
        QTest::keyClicks(memo, QString::fromLatin1(c.nome));
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(gravado(), u8("2026-08-01 ") + QString::fromLatin1(c.nome));
    }

    const QString aviso = u8("Data de início deve ser, no máximo, um mês além de hoje!");
    const struct
    {
        const char* nome;
        bool pelaBarra;
    } digitadas[] = {{"left", false}, {"saved at once", true}};
    for (const auto& c : digitadas) {
        SCOPED_TRACE(c.nome);
        clicaLinha(0);
        aciona("ActionAlterar");
        // From here the date is typed, and 1 September must be refused. In the second case the
        // toolbar is pressed with the focus still in the box, so the save itself has to make the
        // check run.
        auto* inicio = campo("EditDataInicio");
        testsupport::digitaSobre(inicio, u8("01/09/2026"));
        if (c.pelaBarra)
            aciona("ActionSalvar");
        else
            QTest::keyClick(inicio, Qt::Key_Tab);
        EXPECT_EQ(novasMensagens(), QStringList{aviso});
        // The refused date is gone from the field and the window is still in edit, so one message
        // is all the person gets and nothing was saved.
        EXPECT_TRUE(lista().field(QStringLiteral("DataInicio")).isNull());
        EXPECT_EQ(janela()->Estado(), frame::EstadoForm::Edicao);
        aciona("ActionCancelar");
        // After the cancel the row holds what the last of the three passes stored, the notes
        // "clique" and the old date.
        EXPECT_EQ(gravado(), u8("2026-08-01 clique"));
    }
}

// More of the save's rules, on Bruno's link (in since March 2024) with a
// lock from March to August 2025 and a withdrawal in October 2025. The
// cases run in order: a refusal writes nothing, the others save.
TEST_F(SituacaoTest, RulesOfTheKinds)
{
    // The lock runs to 1 August 2025, so a return on 1 July is refused and one on 1 September is
    // accepted. The withdrawal of October is of kind 5 and not for the time limit.
    registro(502, 1, 1, 8, "2025-03-01", "2025-08-01");
    registro(502, 1, 2, 5, "2025-10-01");
    const struct Caso
    {
        const char* nome;
        int codigo;
        const char* inicio;
        const char* fim = nullptr;
        const char* meses = nullptr;
        bool periodo = true;
        // A null message means that the case must save. The defaults let each case name just what
        // it departs from.
        const char* mensagem = nullptr;
    } casos[] = {
        {.nome = "lock without its end",
         .codigo = 8,
         .inicio = "01/04/2026",
         .mensagem = "Data fim deve ser preenchida!"},
        {.nome = "before the ingress",
         .codigo = 6,
         .inicio = "01/01/2024",
         .mensagem = "A data de ingresso do aluno é maior que a data do registro!"},
        {.nome = "without a period",
         .codigo = 6,
         .inicio = "01/04/2026",
         .periodo = false,
         .mensagem = "Periodo deve ser preenchido!"},
        {.nome = "return without a leave",
         .codigo = 33,
         .inicio = "01/04/2026",
         .mensagem = "Registro só é válido se aluno tem registro de afastamento \r\nválido para o "
                     "período selecionado!"},
        {.nome = "return before the lock ends",
         .codigo = 18,
         .inicio = "01/07/2025",
         .mensagem = " Data de retorno deve ser maior ou igual a data de fim de \r\ntrancamento."
                     "\r\n Altere data de fim de trancamento ou inclua registro com data \r\nmaior "
                     "que fim de trancamento!"},
        {.nome = "extension of a withdrawn student",
         .codigo = 32,
         .inicio = "01/04/2026",
         .meses = "6",
         .mensagem = "Registro só é válido se aluno tem registro de desligamento \r\npor limite "
                     "de prazo válido para o período selecionado!"},
        {.nome = "return after the lock ended", .codigo = 18, .inicio = "01/09/2025"},
        {.nome = "withdrawal by time limit", .codigo = 10, .inicio = "10/01/2026"},
        {.nome = "extension after it", .codigo = 32, .inicio = "01/04/2026", .meses = "6"},
    };
    abreSituacao(502);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Accepted cases stay on file for those after them. The extension is refused at first, and
        // the same extension passes once the withdrawal by time limit of 10 January 2026 has been
        // saved, so the order of the cases is part of the test.
        const int antes = registros(502);
        novoRegistro(c.codigo);
        if (c.periodo)
            escolhePeriodo();
        if (c.fim)
            digita(campo("DBDateEdit3"), u8(c.fim));
        if (c.meses)
            digita(campo("DBEdit7"), u8(c.meses));
        // The start date comes last, since leaving its box moves the focus to the notes and closes
        // the typing before Salvar.
        digitaInicio(c.inicio);
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), c.mensagem ? QStringList{u8(c.mensagem)} : QStringList());
        EXPECT_EQ(registros(502), c.mensagem ? antes : antes + 1);
        if (c.mensagem) {
            EXPECT_EQ(lista().state(), db::DataSetState::Insert);
            aciona("ActionCancelar");
            novasMensagens();
        }
    }
    // The months typed for the accepted extension reach the row; the refused one left none, so the
    // count is 1.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM REGISTROALUNOPG WHERE CodPessoa = 502 AND "
                       "CodRegistroAluno = 32 AND NrMeses = 6")),
              1);
}

// A registration whose write fails leaves nothing and stays as typed; saved
// again once the cause is gone, it takes the link's next number.
TEST_F(SituacaoTest, FailedWriteLeavesNothingAndKeepsTheTyping)
{
    // The leave on file is what makes the return of kind 33 acceptable, so the simulated failure
    // is the one reason for the save to fail.
    registro(502, 1, 1, 6, "2025-03-01");
    abreSituacao(502);
    // This form of the failure stays until acabaFalha ends it, so the two calls belong together.
    testsupport::falhaAoInserir(principalDb, QStringLiteral("REGISTROALUNOPG"));
    novoRegistro(33);
    escolhePeriodo();
    digitaInicio("01/04/2026");
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens().size(), 1);
    EXPECT_EQ(registros(502), 1);
    EXPECT_EQ(lista().state(), db::DataSetState::Insert);
    EXPECT_EQ(campo("EditRegistro")->text(), u8("Retorno de Afastamento"));
    EXPECT_EQ(campo("EditDataInicio")->text(), u8("01/04/2026"));
    testsupport::acabaFalha(principalDb, QStringLiteral("REGISTROALUNOPG"));
    // The number is taken when the save succeeds: after the failed attempt the link's next number
    // is still 2.
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM REGISTROALUNOPG WHERE CodPessoa = 502 AND "
                       "NrSeqRegistroAlunoPG = 2 AND CodRegistroAluno = 33")),
              1);
}

} // namespace

namespace {

// A work address is written back with the phone and e-mail it carries only
// while they are stored as read: another desk's change or delete of one, or
// one it added under the address, is refused with the usual message and
// nothing of the save is written; this desk's own edit keeps them.
TEST_F(AlunoTest, AnAddressesContactsAreRewrittenOnlyAsRead)
{
    const struct
    {
        const char* nome;
        // Run from the other side after this window has read the address and the street was
        // retyped, just before Salvar. A null means that nobody else interferes.
        const char* outraMesa; // between the read and the save; none: this desk alone
        const char* fica;      // "street|phone|e-mail" stored after
    } casos[] = {
        {"own edit", nullptr, "Rua Nova|3222-1000|"},
        {"phone changed there", "UPDATE ADMINI.TELEFONEALTERNATIVO SET Telefone = '3222-9999'",
         "Rua do Porto|3222-9999|"},
        {"phone deleted there", "DELETE FROM ADMINI.TELEFONEALTERNATIVO", "Rua do Porto||"},
        {"e-mail added there",
         "INSERT INTO ADMINI.EMAILALTERNATIVO (CodPessoa, NrSeqEMail, EMail, CodTipoEndereco, "
         "NrSeqEndereco) VALUES (501, 1, 'dela@qorva.edu.br', 2, 1)",
         "Rua do Porto|3222-1000|dela@qorva.edu.br"},
    };
    // Joins street, phone and e-mail of Ana's address 1. A missing row gives an empty part, so a
    // deleted phone reads "Rua do Porto||".
    const auto gravado = [&] {
        const QString doEndereco = u8(" WHERE CodPessoa = 501 AND NrSeqEndereco = 1");
        return db::selectValue(db,
                               u8("SELECT Logradouro FROM ADMINI.ENDERECOALTERNATIVO") + doEndereco)
                   .toString() +
               QLatin1Char('|') +
               db::selectValue(db,
                               u8("SELECT Telefone FROM ADMINI.TELEFONEALTERNATIVO") + doEndereco)
                   .toString() +
               QLatin1Char('|') +
               db::selectValue(db, u8("SELECT EMail FROM ADMINI.EMAILALTERNATIVO") + doEndereco)
                   .toString();
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Puts the three tables back to one work address with one phone. Phones and e-mails go
        // before the address they hang on, and the address is written before its phone.
        for (const char* sql :
             {"DELETE FROM ADMINI.TELEFONEALTERNATIVO", "DELETE FROM ADMINI.EMAILALTERNATIVO",
              "DELETE FROM ADMINI.ENDERECOALTERNATIVO",
              "INSERT INTO ADMINI.ENDERECOALTERNATIVO (CodPessoa, NrSeqEndereco, Logradouro, "
              "Cidade, CodTipoEndereco) VALUES (501, 1, 'Rua do Porto', 'Qorva', 2)",
              "INSERT INTO ADMINI.TELEFONEALTERNATIVO (NrSeqTelefone, CodPessoa, "
              "CodTipoEndereco, Telefone, NrSeqEndereco) VALUES (1, 501, 2, '3222-1000', 1)"})
            exec(u8(sql));
        abre(501, "ANA");
        aba(TFormPessoa::AbaEndereco);
        controle<QTabWidget>("PageControlEndereco")
            ->setCurrentWidget(controle<QWidget>("TabSheetContatos"));
        controle<QTabWidget>("PageControlContatos")
            ->setCurrentWidget(controle<QWidget>("TabEnderecoAlternativo"));
        aciona("ActionAlterar");
        // Only the street is changed here. The phone is not touched, yet the save writes it again,
        // and that is why it must compare it with what it had read.
        digita(controle("EditLogradouroAlt"), u8("Rua Nova"));
        if (c.outraMesa)
            exec(u8(c.outraMesa));
        novasMensagens();
        aciona("ActionSalvar");
        const QStringList caixas = novasMensagens();
        if (c.outraMesa) {
            ASSERT_FALSE(caixas.isEmpty());
            EXPECT_TRUE(caixas.join(QLatin1Char('\n'))
                            .contains(u8("O registro foi alterado ou excluído por outro usuário")))
                << caixas.join(QLatin1Char('\n')).toStdString();
            // After the refusal the window stays in edit with the new street, while the stored
            // street compared below is still the old one.
            EXPECT_EQ(janela()->Estado(), frame::EstadoForm::Edicao);
            EXPECT_EQ(controle("EditLogradouroAlt")->text(), u8("Rua Nova"));
            aciona("ActionCancelar");
        } else {
            EXPECT_EQ(caixas, QStringList());
        }
        EXPECT_EQ(gravado(), u8(c.fica));
        // The window is closed at the end of each pass, so that the next one reads the rows
        // written anew and not those it already holds.
        janela()->close();
        settle();
        novasMensagens();
    }
}

} // namespace
