// The curriculum view by period and the curriculum copy window, on a course
// with three curricula: one from 2004/1 to 2006/2, one still open from
// 2005/2 and one without activities.
#include "components/localiza/localizabd.h"
#include "cursos/formcopiacurriculo.h"
#include "cursos/formvisualizacurriculo.h"
#include "cursos/janelas.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "schema/demodata.h"
#include "tests/support/janelafixture.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// Period codes: year, order and the letter's place in "ASQTBM".
qlonglong semestre(int ano, int ordem)
{
    // The factors leave two digits after the year, so semestre(2005, 1) is 2005012 and
    // semestre(2005, 2) is 2005022. The last digit is 2 for a semester, the same position
    // cadastraBase passes with the letter "S"; the two must agree, or the curricula would refer to
    // periods that were not registered. Codes grow with year and then order, so periods can be
    // compared as plain numbers.
    return ano * 1000 + ordem * 10 + 2;
}

// In the tables of cases below, 0 stands for "no end". It has to reach the database as a null of
// integer type: a stored 0 would be an end that lies before every start.
QVariant periodoOuNulo(qlonglong codigo)
{
    return codigo ? QVariant(codigo) : QVariant(QMetaType::fromType<qlonglong>());
}

// The names are UTF-8 literals, so they go through QString::fromUtf8 when they are inserted;
// reading them as Latin-1 would break the accents.
struct Atividade
{
    int codigo;
    const char* nome;
};

// The rows and prerequisites in cadastraCurriculos repeat these codes as literals, and the tests
// compare the names letter by letter, so a change here has to be made in those places too.
const Atividade kAtividades[] = {
    {9001, "Álgebra Linear"},
    {9002, "Análise Real"},
    {9003, "Topologia"},
    {9004, "Seminário de Pesquisa"},
};

// SetUp registers no course data. Tests that need some call cadastra, the demonstration test loads
// its own, and the one on the size of the list runs without any. The view windows are built
// directly in the tests, while the copy window is opened through its action in the main window.
class CurriculoTest : public janelatest::JanelaTest
{
protected:
    // The base class goes first, because the lines after it already use the main window it
    // prepares.
    void SetUp() override
    {
        JanelaTest::SetUp();
        cursos::RegistraJanelas(*principal);
        // Enabled as the login does for a user who may enter it.
        principal->acao(QStringLiteral("ActionCopiaEstruturaCurricular"))->setEnabled(true);
    }

    // Semesters 2003 to 2007 and the trimesters of 2005 (whose codes fall
    // between the semesters'), two caracters, program 7 on semesters and its
    // course 1.
    void cadastraBase()
    {
        // The codes are chosen so that the loops below can derive them from the order: semesters
        // are order + 1 (2 and 3), trimesters order + 6 (7 to 10). Renumbering a type means
        // changing those sums as well.
        const struct
        {
            int codigo;
            const char* sigla;
            int ordem;
            const char* nome;
        } tipos[] = {{2, "S", 1, "1º Semestre"},  {3, "S", 2, "2º Semestre"},
                     {7, "T", 1, "1º Trimestre"}, {8, "T", 2, "2º Trimestre"},
                     {9, "T", 3, "3º Trimestre"}, {10, "T", 4, "4º Trimestre"}};
        for (const auto& t : tipos)
            db::exec(db,
                     QStringLiteral("INSERT INTO TIPOPERIODO (CodTipoPeriodo, SiglaPeriodo, "
                                    "OrdemPeriodo, DenominacaoTipoPeriodo) VALUES (:C, :S, :O, "
                                    ":N)"),
                     {{QStringLiteral("C"), t.codigo},
                      {QStringLiteral("S"), QLatin1String(t.sigla)},
                      {QStringLiteral("O"), t.ordem},
                      {QStringLiteral("N"), QString::fromUtf8(t.nome)}});
        // posicao becomes the last digit of the code, so order 2 of 2005 is 2005022 as a semester
        // (2) and 2005024 as a trimester (4).
        const auto periodo = [&](int ano, int ordem, const char* sigla, int posicao, int tipo) {
            db::exec(db,
                     QStringLiteral("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, AnoPeriodo, "
                                    "SiglaPeriodo, OrdemPeriodo, CodTipoPeriodo) VALUES (:C, :A, "
                                    ":S, :O, :T)"),
                     {{QStringLiteral("C"), ano * 1000 + ordem * 10 + posicao},
                      {QStringLiteral("A"), ano},
                      {QStringLiteral("S"), QLatin1String(sigla)},
                      {QStringLiteral("O"), ordem},
                      {QStringLiteral("T"), tipo}});
        };
        // Ten semesters, 2003012 to 2007022. They reach beyond the first curriculum on both sides,
        // so that a picker ignoring its bounds would show 2003 or 2007.
        for (int ano = 2003; ano <= 2007; ++ano)
            for (int ordem = 1; ordem <= 2; ++ordem)
                periodo(ano, ordem, "S", 2, ordem + 1);
        // 2005014, 2005024, 2005034 and 2005044 all lie between 2004012 and 2006022. A check of
        // the bounds alone would let them through, so their absence from the picker shows that the
        // periodicity counts too.
        for (int ordem = 1; ordem <= 4; ++ordem)
            periodo(2005, ordem, "T", 4, ordem + 6);
        // The copy window's list shows these names in its "Carater" column, and its test compares
        // them in full.
        exec(QStringLiteral("INSERT INTO CARATER (CodCarater, DenominacaoCarater, SiglaCarater) "
                            "VALUES (1, 'Obrigatória', 'OB')"));
        exec(QStringLiteral("INSERT INTO CARATER (CodCarater, DenominacaoCarater, SiglaCarater) "
                            "VALUES (2, 'Optativa', 'OP')"));
        // 2005012 is what semestre(2005, 1) gives, so the program points to a semester and not to
        // one of the trimesters of the same year.
        exec(QStringLiteral("INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao, "
                            "PeriodoLetivoPrograma) VALUES (7, 200, 2005012)"));
        exec(QStringLiteral("INSERT INTO CURSOQORVA (CodCurso, NomeCurso) VALUES "
                            "(1, 'Mestrado em Matemática')"));
        // This row ties the course to program 7, the same pair cadastra hands to
        // cadastraCurriculos.
        exec(QStringLiteral("INSERT INTO CURSOPG (CodCurso, CodPrograma) VALUES (1, 7)"));
    }

    // The three curricula of the course with their activities and the
    // prerequisites of two of them.
    void cadastraCurriculos(qlonglong curso, qlonglong programa)
    {
        // An end of 0 is stored as null. Curriculum 3 gets no row in the activity table further
        // down, and that is what keeps it out of the origins while it can still be a destination.
        const struct
        {
            int codigo;
            const char* nome;
            qlonglong inicio, fim;
        } curriculos[] = {{1, "Currículo 2004", semestre(2004, 1), semestre(2006, 2)},
                          {2, "Currículo Aberto", semestre(2005, 2), 0},
                          {3, "Currículo Vazio", semestre(2006, 1), 0}};
        for (const auto& c : curriculos)
            db::exec(db,
                     QStringLiteral("INSERT INTO CURRICULOPG (CodCurso, CodCurriculoPG, "
                                    "NomeCurriculo, CodTipoSituacao, PeriodoLetivoInicio, "
                                    "PeriodoLetivoFim, CodPrograma) VALUES (:C, :K, :N, 'A', :I, "
                                    ":F, :P)"),
                     {{QStringLiteral("C"), curso},
                      {QStringLiteral("K"), c.codigo},
                      {QStringLiteral("N"), QString::fromUtf8(c.nome)},
                      {QStringLiteral("I"), c.inicio},
                      {QStringLiteral("F"), periodoOuNulo(c.fim)},
                      {QStringLiteral("P"), programa}});
        // Activities carry no course, so calling this method twice on one database would insert
        // the same codes again, even for another course.
        for (const Atividade& a : kAtividades)
            db::exec(db,
                     QStringLiteral("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, "
                                    "NomeAtividadeEnsino) VALUES (:C, :N)"),
                     {{QStringLiteral("C"), a.codigo},
                      {QStringLiteral("N"), QString::fromUtf8(a.nome)}});
        // Álgebra Linear leaves curriculum 1 after 2005/1 and comes back in 2006/1.
        const struct
        {
            // An activity may occur more than once in a curriculum, told apart by its start: 9001
            // has two rows in curriculum 1, with a gap at 2005/2.
            int curriculo, atividade;
            // Both ends belong to the range. Topologia, from 2005/2 to 2006/1, is expected in
            // these two semesters and no longer in 2006/2.
            qlonglong inicio, fim;
            int carater;
        } linhas[] = {{1, 9001, semestre(2004, 1), semestre(2005, 1), 1},
                      {1, 9001, semestre(2006, 1), 0, 1},
                      {1, 9002, semestre(2004, 2), 0, 1},
                      {1, 9003, semestre(2005, 2), semestre(2006, 1), 2},
                      {2, 9002, semestre(2005, 2), semestre(2006, 2), 1},
                      {2, 9004, semestre(2005, 2), 0, 1}};
        for (const auto& l : linhas)
            db::exec(db,
                     QStringLiteral("INSERT INTO ATIVIDADECURRICULARPG (CodCurso, CodCurriculoPG, "
                                    "CodAtividadeEnsino, PeriodoLetivoInicio, PeriodoLetivoFim, "
                                    "CodCarater, EtapaAconselhada) VALUES (:C, :K, :A, :I, :F, "
                                    ":T, 1)"),
                     {{QStringLiteral("C"), curso},
                      {QStringLiteral("K"), l.curriculo},
                      {QStringLiteral("A"), l.atividade},
                      {QStringLiteral("I"), l.inicio},
                      {QStringLiteral("F"), periodoOuNulo(l.fim)},
                      {QStringLiteral("T"), l.carater}});
        // Topologia from 2005/2 needs Álgebra Linear or Análise Real; Análise
        // Real from 2004/2 needs Álgebra Linear. A set of Topologia from
        // another period belongs to no curriculum row.
        const struct
        {
            // A set is identified by the activity and its start period, and componente numbers its
            // members from 1. The two rows of 9003 at 2005/2 are therefore one set with two
            // components.
            int atividade;
            qlonglong inicio;
            int componente, requisito;
        } componentes[] = {{9003, semestre(2005, 2), 1, 9001},
                           {9003, semestre(2005, 2), 2, 9002},
                           {9002, semestre(2004, 2), 1, 9001},
                           {9003, semestre(2003, 1), 1, 9004}};
        // The order of the rows matters: component 1 of a set has to come before the others,
        // because it is the one that creates the group row.
        for (const auto& c : componentes) {
            // Both statements below share these parameters; the one for the group uses only :A and
            // :I.
            const db::Params p = {{QStringLiteral("A"), c.atividade},
                                  {QStringLiteral("I"), c.inicio},
                                  {QStringLiteral("K"), c.componente},
                                  {QStringLiteral("R"), c.requisito}};
            // One group row per set. For Topologia at 2005/2, component 1 inserts the group and
            // itself, and component 2 only itself; without the condition the same group would be
            // inserted twice.
            if (c.componente == 1)
                db::exec(db,
                         QStringLiteral("INSERT INTO GRUPOPREREQPG (CodAtividadeEnsino, "
                                        "PeriodoLetivoInicio, CodGrupoPreRequisitoPG) VALUES "
                                        "(:A, :I, 1)"),
                         p);
            db::exec(db,
                     QStringLiteral("INSERT INTO COMPONENTEGRUPOPREREQPG (CodAtividadeEnsino, "
                                    "PeriodoLetivoInicio, CodGrupoPreRequisitoPG, "
                                    "CodComponentePreReqPG, CodAtivPreReq, CodTipoAvaliacao) "
                                    "VALUES (:A, :I, 1, :K, :R, '1')"),
                     p);
        }
    }

    // The base goes first, since the curricula refer to its course 1, program 7 and semesters.
    void cadastra()
    {
        cadastraBase();
        cadastraCurriculos(1, 7);
    }

    // Scripts the next run of the window's search: what is typed is searched
    // first, then the column's values over the rows listed go to valores;
    // with an escolha the row holding it is chosen, without one the search is
    // closed.
    void roteiro(QObject* janela, const char* busca, const QString& coluna, QStringList* valores,
                 const QString& escolha = {}, const QString& digitado = {})
    {
        // The search is found by object name among the window's children. A failed ASSERT leaves
        // only this helper, so the test goes on without a script and fails further down as well.
        auto* dlg = janela->findChild<localiza::TLocalizaBDDialog*>(QLatin1String(busca));
        ASSERT_NE(dlg, nullptr) << busca;
        // The script runs after this method has returned, when the test clicks the button that
        // opens the search. Hence the copies in the capture; valores is kept as a pointer, so the
        // caller's list has to live until that click.
        dialogs->addScript([dlg, coluna, valores, escolha, digitado](QDialog& d) {
            if (!digitado.isEmpty()) {
                d.findChild<QLineEdit*>(QStringLiteral("EditAcha"))->setText(digitado);
                d.findChild<QPushButton*>(QStringLiteral("btLocaliza"))->click();
            }
            // The rows are read from the search's own dataset after any typed search has run, so
            // they are what the user would be offered at that moment.
            db::DataSet& q = *dlg->Query();
            const int i = q.fieldIndex(coluna);
            ASSERT_GE(i, 0) << qPrintable(coluna);
            // Values are added to the list and nothing is cleared, so a list passed to two scripts
            // holds the rows of both.
            for (int r = 0; r < q.recordCount(); ++r)
                valores->append(q.valueAt(r, i).toString().trimmed());
            if (escolha.isEmpty())
                return;
            // The dataset has to stand on the wanted row before the button is pressed, since the
            // row is not picked in the grid.
            ASSERT_TRUE(q.locate(coluna, escolha)) << qPrintable(escolha);
            // click() does nothing on a disabled button, so the button is enabled first; locating
            // the row through the dataset is not relied on to do it.
            auto* ok = d.findChild<QPushButton*>(QStringLiteral("btOk"));
            ok->setEnabled(true);
            ok->click();
        });
    }

    // click() triggers the button without a mouse event, so it also works on the view windows,
    // which these tests never show.
    static void clica(QWidget* janela, const char* botao)
    {
        auto* b = janela->findChild<QToolButton*>(QLatin1String(botao));
        ASSERT_NE(b, nullptr) << botao;
        b->click();
    }

    // A missing field yields a marker such as "<EditPeriodo?>", so the comparison fails with the
    // field's name instead of crashing on a null pointer.
    static QString texto(QWidget* janela, const char* edit)
    {
        auto* e = janela->findChild<QLineEdit*>(QLatin1String(edit));
        return e ? e->text() : QStringLiteral("<%1?>").arg(QLatin1String(edit));
    }

    // The column over the dataset's rows.
    static QStringList coluna(db::DataSet& q, const QString& nome)
    {
        // A dataset without rows gives an empty list, which joins to "". The view test expects
        // exactly that for curriculum 2 in 2005/1.
        QStringList out;
        const int i = q.fieldIndex(nome);
        for (int r = 0; r < q.recordCount(); ++r)
            out << q.valueAt(r, i).toString().trimmed();
        return out;
    }

    // The result is null when the active window is of another type, so callers check it before
    // use. The window lives inside the main window and is not the test's to delete.
    cursos::TFormCopiaCurriculo* abreCopia()
    {
        aciona("ActionCopiaEstruturaCurricular");
        return qobject_cast<cursos::TFormCopiaCurriculo*>(ativa());
    }

    // As a member it is in place before SetUp and for the whole test, so searches opened by a
    // click are answered by the queued scripts instead of waiting for a person.
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogs;
};

// The period is set through EscolhePeriodo, without the picker, so this test depends only on how
// activities are selected for a period.
TEST_F(CurriculoTest, ViewListsAnActivityExactlyFromItsStartToItsEnd)
{
    cadastra();
    const struct
    {
        // The cases sit on both sides of each change. Álgebra Linear is there in 2005/1, gone in
        // 2005/2 and back in 2006/1; curriculum 2 is empty in 2005/1, just before its start, and
        // by 2007/2 has lost Análise Real, which ended in 2006/2.
        int curriculo;
        qlonglong inicio, fim;
        int ano, ordem;
        const char* atividades;
    } casos[] = {
        {1, semestre(2004, 1), semestre(2006, 2), 2004, 1, "Álgebra Linear"},
        {1, semestre(2004, 1), semestre(2006, 2), 2004, 2, "Álgebra Linear|Análise Real"},
        {1, semestre(2004, 1), semestre(2006, 2), 2005, 1, "Álgebra Linear|Análise Real"},
        {1, semestre(2004, 1), semestre(2006, 2), 2005, 2, "Análise Real|Topologia"},
        {1, semestre(2004, 1), semestre(2006, 2), 2006, 1, "Álgebra Linear|Análise Real|Topologia"},
        {1, semestre(2004, 1), semestre(2006, 2), 2006, 2, "Álgebra Linear|Análise Real"},
        {2, semestre(2005, 2), 0, 2005, 1, ""},
        {2, semestre(2005, 2), 0, 2005, 2, "Análise Real|Seminário de Pesquisa"},
        {2, semestre(2005, 2), 0, 2007, 2, "Seminário de Pesquisa"},
    };
    // Each case gets a new window, so no period or list is left over from the case before.
    for (const auto& c : casos) {
        cursos::TFormVisualizaCurriculo janela(principalDb, 1, c.curriculo, 7, c.inicio, c.fim);
        const QString periodo = QStringLiteral("%1/%2").arg(c.ano).arg(c.ordem);
        janela.EscolhePeriodo(semestre(c.ano, c.ordem), periodo);
        // The names are compared as one joined text, so their order counts as well as their
        // presence.
        EXPECT_EQ(
            coluna(janela.Query1, QStringLiteral("NomeAtividadeEnsino")).join(QLatin1Char('|')),
            QString::fromUtf8(c.atividades))
            << c.curriculo << " " << qPrintable(periodo);
        EXPECT_EQ(texto(&janela, "EditPeriodo"), periodo);
    }
}

TEST_F(CurriculoTest, PeriodPickerOffersOnlyPeriodsInsideTheCurriculumOfTheProgramsPeriodicity)
{
    cadastra();
    const struct
    {
        int curriculo;
        qlonglong inicio, fim;
        const char* digitado; // searched by "Periodicidade"
        const char* periodos; // latest first
    } casos[] = {
        {1, semestre(2004, 1), semestre(2006, 2), "", "2006/2|2006/1|2005/2|2005/1|2004/2|2004/1"},
        // A search keeps the curriculum's bounds.
        {1, semestre(2004, 1), semestre(2006, 2), "2º", "2006/2|2005/2|2004/2"},
        // Without an end: every period from the start on.
        {2, semestre(2005, 2), 0, "", "2007/2|2007/1|2006/2|2006/1|2005/2"},
    };
    // 2006/2 is chosen in every case, so any case added here has to offer it.
    for (const auto& c : casos) {
        cursos::TFormVisualizaCurriculo janela(principalDb, 1, c.curriculo, 7, c.inicio, c.fim);
        QStringList oferecidos;
        // The script has to be queued before the click, because the search runs during the click.
        roteiro(&janela, "LocalizaPeriodo", QStringLiteral("PeriodoLetivo"), &oferecidos,
                QStringLiteral("2006/2"), QString::fromUtf8(c.digitado));
        clica(&janela, "EditPeriodoBotao");
        EXPECT_EQ(oferecidos.join(QLatin1Char('|')), QLatin1String(c.periodos))
            << c.curriculo << " " << c.digitado;
        // The choice shows the period and lists its activities.
        EXPECT_EQ(texto(&janela, "EditPeriodo"), QStringLiteral("2006/2"));
        EXPECT_TRUE(janela.Query1.isActive());
        // Both curricula have activities in 2006/2: Álgebra Linear and Análise Real in the first,
        // Análise Real (in its last semester) and Seminário de Pesquisa in the second.
        EXPECT_GT(janela.Query1.recordCount(), 0) << c.curriculo;
    }
    // A script left over would mean that a click opened no search.
    EXPECT_EQ(dialogs->pendingScripts(), 0);
}

TEST_F(CurriculoTest, CopyWindowOpensWithTenRowsOfItsList)
{
    cursos::TFormCopiaCurriculo* janela = abreCopia();
    ASSERT_NE(janela, nullptr);
    // Pending layout work has to finish before the rows are counted, or the grid could still have
    // an earlier height.
    settle();
    EXPECT_GE(linhasVisiveis(*ui::requireChild<QTableView>(*janela, QStringLiteral("DBGrid1"))),
              10);
}

TEST_F(CurriculoTest, CopyWindowOffersAsOriginOnlyCurriculaWithActivities)
{
    cadastra();
    cursos::TFormCopiaCurriculo* janela = abreCopia();
    ASSERT_NE(janela, nullptr);
    // Only Localizar and Salvar, whatever the rights.
    EXPECT_EQ(barra(), QStringLiteral("00010"));
    EXPECT_TRUE(habilitada("ActionLocaliza"));

    QStringList origens;
    // One search component serves both buttons. The button pressed decides the rows: two curricula
    // as origin, all three as destination.
    roteiro(janela, "LocalizaCurriculo", QStringLiteral("NomeCurriculo"), &origens,
            QStringLiteral("Currículo Aberto"));
    clica(janela, "EditCurriculoOrigemBotao");
    EXPECT_EQ(origens,
              QStringList({QStringLiteral("Currículo 2004"), QStringLiteral("Currículo Aberto")}));
    EXPECT_EQ(texto(janela, "EditCurriculoOrigem"), QStringLiteral("Currículo Aberto"));
    EXPECT_EQ(janela->CodCurriculoOrigem, 2);

    // Every curriculum may be the destination.
    QStringList destinos;
    roteiro(janela, "LocalizaCurriculo", QStringLiteral("NomeCurriculo"), &destinos,
            QStringLiteral("Currículo Vazio"));
    clica(janela, "EditCurriculoDestinoBotao");
    // Three includes Currículo Aberto, so the curriculum already chosen as origin is not taken out
    // of the destinations.
    EXPECT_EQ(destinos.size(), 3);
    EXPECT_EQ(texto(janela, "EditCurriculoDestino"), QStringLiteral("Currículo Vazio"));
    EXPECT_EQ(janela->CodCurriculoDestino, 3);
    // The origin's list stays.
    EXPECT_EQ(coluna(janela->QueryCurriculo, QStringLiteral("Atividades")).join(QLatin1Char('|')),
              QStringLiteral("Análise Real|Seminário de Pesquisa"));
}

TEST_F(CurriculoTest, ListHasOneRowPerPrerequisiteComponentOfEachActivity)
{
    cadastra();
    cursos::TFormCopiaCurriculo* janela = abreCopia();
    ASSERT_NE(janela, nullptr);
    // roteiro writes the rows it sees through its pointer in any case, so a list is needed even
    // when nobody reads it.
    QStringList nada;
    roteiro(janela, "LocalizaCurriculo", QStringLiteral("NomeCurriculo"), &nada,
            QStringLiteral("Currículo 2004"));
    clica(janela, "EditCurriculoOrigemBotao");

    // Curriculum 1 has four activity rows, which become five here: Álgebra Linear once for each of
    // its two periods, with no prerequisite, Análise Real once, and Topologia twice, once per
    // component. An activity without a set keeps its row, with the cell left empty.
    db::DataSet& q = janela->QueryCurriculo;
    QStringList linhas;
    for (int r = 0; r < q.recordCount(); ++r) {
        QStringList celulas;
        for (const char* campo : {"Atividades", "Carater", "PreRequisito", "Copiar"})
            celulas << q.valueAt(r, q.fieldIndex(QLatin1String(campo))).toString().trimmed();
        linhas << celulas.join(QLatin1Char(';'));
    }
    // A set of Topologia for another start period is not Topologia's here.
    EXPECT_EQ(linhas, QStringList({QStringLiteral("Álgebra Linear;Obrigatória;;Sim"),
                                   QStringLiteral("Álgebra Linear;Obrigatória;;Sim"),
                                   QStringLiteral("Análise Real;Obrigatória;Álgebra Linear;Sim"),
                                   QStringLiteral("Topologia;Optativa;Álgebra Linear;Sim"),
                                   QStringLiteral("Topologia;Optativa;Análise Real;Sim")}));

    // The dataset may hold more fields than the grid shows, so the headings are checked
    // separately, in their order.
    auto* grade = janela->findChild<ui::DBGrid*>(QStringLiteral("DBGrid1"));
    ASSERT_NE(grade, nullptr);
    QStringList titulos;
    for (int c = 0; c < grade->model()->columnCount(); ++c)
        titulos << grade->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, QStringList({QStringLiteral("Atividades"), QStringLiteral("Carater"),
                                    QStringLiteral("PreRequisito"), QStringLiteral("Copiar")}));
}

TEST_F(CurriculoTest, SalvarLeavesEveryTableUnchanged)
{
    cadastra();
    const QStringList tabelas = {
        QStringLiteral("CURRICULOPG"),     QStringLiteral("ATIVIDADECURRICULARPG"),
        QStringLiteral("GRUPOPREREQPG"),   QStringLiteral("COMPONENTEGRUPOPREREQPG"),
        QStringLiteral("ATIVIDADEENSINO"), QStringLiteral("GRUPOALTERNATIVOPG"),
        QStringLiteral("CURSOPG"),         QStringLiteral("PERIODOLETIVO")};
    // Each row becomes a text that begins with its table's name, so equal values in two tables
    // stay distinct and a failure shows where the difference is.
    const auto retrato = [&] {
        QStringList linhas;
        for (const QString& t : tabelas) {
            const db::RowSet rs = db::select(db, QStringLiteral("SELECT * FROM ") + t);
            for (const QVariantList& linha : rs.rows()) {
                QStringList celulas{t};
                for (const QVariant& v : linha)
                    celulas << v.toString();
                linhas << celulas.join(QLatin1Char('|'));
            }
        }
        // The SELECT has no ORDER BY, so the texts are sorted; otherwise a mere change of row
        // order would look like a change of data.
        linhas.sort();
        return linhas;
    };
    // Taken before the window opens, so that opening it and making the choices are covered too,
    // not just the save.
    const QStringList antes = retrato();

    cursos::TFormCopiaCurriculo* janela = abreCopia();
    ASSERT_NE(janela, nullptr);
    QStringList nada;
    roteiro(janela, "LocalizaCurriculo", QStringLiteral("NomeCurriculo"), &nada,
            QStringLiteral("Currículo 2004"));
    clica(janela, "EditCurriculoOrigemBotao");
    roteiro(janela, "LocalizaCurriculo", QStringLiteral("NomeCurriculo"), &nada,
            QStringLiteral("Currículo Vazio"));
    clica(janela, "EditCurriculoDestinoBotao");
    roteiro(janela, "LocalizaPeriodo", QStringLiteral("PeriodoLetivo"), &nada,
            QStringLiteral("2006/1"));
    clica(janela, "EditPeriodoBotao");
    // These are ASSERTs because the comparison after Salvar means little unless the period was
    // really chosen first.
    ASSERT_EQ(janela->CodPeriodoLetivo, semestre(2006, 1));
    ASSERT_EQ(texto(janela, "EditPeriodo"), QStringLiteral("2006/1"));

    aciona("ActionSalvar");
    EXPECT_EQ(retrato(), antes);
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(barra(), QStringLiteral("00010"));
    // Closing asks nothing: there is nothing pending to lose.
    janela->parentWidget()->close();
    // Closing may leave events queued; they are handled here, before messages and tables are
    // checked again. The window pointer is not used after this.
    settle();
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(retrato(), antes);
}

// The copy window on the demonstration data, with an origin chosen.
TEST_F(CurriculoTest, CopyWindowOnTheDemonstrationData)
{
    schema::loadDemoData(db, QStringLiteral("demo-senha"));
    // Counts the curricula with at least one activity row, the same condition the origin search is
    // expected to apply.
    const int comAtividades =
        count(QStringLiteral("SELECT COUNT(*) FROM CURRICULOPG CPG WHERE EXISTS (SELECT 1 FROM "
                             "ATIVIDADECURRICULARPG AC WHERE AC.CodCurso = CPG.CodCurso AND "
                             "AC.CodCurriculoPG = CPG.CodCurriculoPG)"));
    // If the demonstration data has no such curriculum, the three from this file are added to its
    // first course that has a program. cadastraBase is left out, as the course and program come
    // from that data.
    if (comAtividades == 0) {
        const db::RowSet curso = db::select(
            db, QStringLiteral("SELECT CodCurso, CodPrograma FROM CURSOPG WHERE CodPrograma IS "
                               "NOT NULL ORDER BY CodCurso"));
        // Row 0 is read next, so an empty result has to stop the test here.
        ASSERT_FALSE(curso.isEmpty());
        cadastraCurriculos(curso.integer(0, QStringLiteral("CodCurso")),
                           curso.integer(0, QStringLiteral("CodPrograma")));
    }
    cursos::TFormCopiaCurriculo* janela = abreCopia();
    ASSERT_NE(janela, nullptr);
    QStringList origens;
    // The first pass passes no choice: it only collects the names on offer, as the demonstration
    // data's names are not fixed in this test.
    roteiro(janela, "LocalizaCurriculo", QStringLiteral("NomeCurriculo"), &origens);
    clica(janela, "EditCurriculoOrigemBotao");
    ASSERT_FALSE(origens.isEmpty());
    // The second pass chooses the first of those names. The script holds its own copy of it, so
    // adding more names to the same list does not disturb the choice.
    roteiro(janela, "LocalizaCurriculo", QStringLiteral("NomeCurriculo"), &origens,
            origens.first());
    clica(janela, "EditCurriculoOrigemBotao");
    EXPECT_GT(janela->QueryCurriculo.recordCount(), 0);
}

} // namespace
