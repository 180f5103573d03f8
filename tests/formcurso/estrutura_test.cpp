/*
 * Drives the course window's structure tab end to end: real rows go into the test database, the
 * window loads course 1, and each test then edits through the window's data sets, its buttons or
 * its form commands. A test checks three things in turn: the messages shown, the form's state or
 * field values, and often what the tables hold afterwards. The messages are read off as they are
 * compared, so a test must collect them after each step that may speak. Answers to questions are
 * queued before the command that asks them.
 */
#include "cursos/abaestruturacurso.h"
#include "cursos/dadoscurso.h"
#include "cursos/formcursopg.h"
#include "frame/dados.h"
#include "platform/db/querydataset.h"
#include "platform/ui/widgets.h"
#include "tests/formcurso/cursofixture.h"

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTabWidget>

namespace {

using cursos::TAbaEstruturaCurso;
using cursos::TFormCursoPG;
using cursotest::u8;

// Course 1 with curriculum 1 from the first half of 2005, whose activity 1
// ran in that half and runs again from the second.
class EstruturaTest : public cursotest::JanelaCursoBase
{
protected:
    // The rows must be in the tables before the window is built and course 1 is loaded, since the
    // data sets read them at that point. The curriculum is inserted with neither start nor end
    // date, and with no end period; several tests lean on those nulls.
    void SetUp() override
    {
        JanelaCursoBase::SetUp();
        cadastraUnidades();
        cadastraCursos();
        cadastraPeriodos();
        exec(u8("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, NomeAtividadeEnsino, "
                "SiglaAtividadeEnsino, CodOrgao) VALUES (1, 'Álgebra', 'MAT01', 200)"));
        exec(u8("INSERT INTO CURRICULOPG (CodCurso, CodCurriculoPG, NomeCurriculo, "
                "CodTipoSituacao, PeriodoLetivoInicio, CodPrograma) VALUES "
                "(1, 1, 'Geral', 'A', 2005012, 7)"));
        exec(u8("INSERT INTO ATIVIDADECURRICULARPG (CodCurso, CodCurriculoPG, "
                "CodAtividadeEnsino, PeriodoLetivoInicio, PeriodoLetivoFim) VALUES "
                "(1, 1, 1, 2005012, 2005012)"));
        exec(u8("INSERT INTO ATIVIDADECURRICULARPG (CodCurso, CodCurriculoPG, "
                "CodAtividadeEnsino, PeriodoLetivoInicio) VALUES (1, 1, 1, 2005022)"));
        janela = new TFormCursoPG(principal->contexto());
        // The MDI area wraps the window in a subwindow and takes it over, so the fixture keeps a
        // plain pointer and never deletes it.
        principal->mdiArea()->addSubWindow(janela)->show();
        janela->CarregaCurso(1);
        janela->PageControlCursoPG()->setCurrentWidget(
            ui::requireChild<QWidget>(*janela, QStringLiteral("pg0052")));
        settle();
        aba = janela->findChild<TAbaEstruturaCurso*>();
        ASSERT_NE(aba, nullptr);
        // Empties the messages the opening may have left, so that a test's first comparison sees
        // only its own.
        novasMensagens();
    }

    // These are the data module's live data sets, the same ones the window edits. A test that sets
    // a field here changes the pending record without going through the widgets, and the form must
    // already be in edit or insert state.
    db::QueryDataSet& curriculo() { return cursos::DadosCurso()->QueryCurriculo; }
    db::QueryDataSet& atividades() { return cursos::DadosCurso()->QueryAtividadeCurricular; }

    // Index 0 is the curriculum and 1 its activities. The sub-tab also decides which data set the
    // form's commands act on, so a test on activities moves here before it edits or deletes.
    void subAba(int indice)
    {
        aba->PageControl1->setCurrentIndex(indice);
        settle();
    }

    // Periods 2004/2 and 2006/1 and a trimester around the fixture's; the
    // program runs on semesters. Areas 1 (the course's) and 2 of program 7
    // with a line each; activities of another program and of a department.
    void cadastraEscolhas()
    {
        // The trimester 2005031 has the same year and order as the fixture's 2005/1, so only its
        // letter and type set it apart. A search that ignored the kind of period would list more
        // than the four semesters expected.
        for (const auto& [codigo, ano, ordem, sigla, tipo] :
             {std::tuple{2004022, 2004, 2, "S", 2}, std::tuple{2006012, 2006, 1, "S", 1},
              std::tuple{2005031, 2005, 1, "T", 3}})
            db::exec(db,
                     u8("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, NrSemanas, AnoPeriodo, "
                        "SiglaPeriodo, OrdemPeriodo, IndicadorPeriodoEspecial, CodTipoPeriodo, "
                        "IndicadorPeriodoCorrente) VALUES (:C, 18, :A, :S, :O, 'N', :T, 'N')"),
                     {{QStringLiteral("C"), codigo},
                      {QStringLiteral("A"), ano},
                      {QStringLiteral("S"), QString::fromLatin1(sigla)},
                      {QStringLiteral("O"), ordem},
                      {QStringLiteral("T"), tipo}});
        exec(u8("UPDATE PROGRAMAPG SET PeriodoLetivoPrograma = 2005012 WHERE CodPrograma = 7"));
        // One number serves as area code and as line code: area 2 is Análise and its line, also 2,
        // is Linha de Análise.
        for (const auto& [area, nome] : {std::pair{1, "Álgebra"}, std::pair{2, "Análise"}}) {
            db::exec(db,
                     u8("INSERT INTO AREACONCENTRACAO (CodPrograma, CodAreaConcentracao, "
                        "NomeAreaConcentracao) VALUES (7, :A, :N)"),
                     {{QStringLiteral("A"), area}, {QStringLiteral("N"), u8(nome)}});
            db::exec(
                db,
                u8("INSERT INTO LINHAPESQUISA (CodLinha, NomeLinhaPesquisa, "
                   "SitLinhaPesquisa, IndicadorVinculoLinha, CodPrograma, "
                   "CodAreaConcentracao) VALUES (:A, :N, 1, 'S', 7, :A)"),
                {{QStringLiteral("A"), area}, {QStringLiteral("N"), u8("Linha de ") + u8(nome)}});
        }
        // Only area 1 is tied to the course, which is why the area search for a new curriculum
        // lists Álgebra alone although program 7 has two areas.
        exec(u8("INSERT INTO CONCENTRACAOCURSO (CodCurso, CodPrograma, CodAreaConcentracao) "
                "VALUES (1, 7, 1)"));
        // Mecânica under 201 is the one that turns up when activities of other programs are asked
        // for; Cálculo under 100 must stay out of both lists. The name is bound once and fills the
        // abbreviation too.
        for (const auto& [codigo, nome, orgao] :
             {std::tuple{2, "Mecânica", 201}, std::tuple{3, "Cálculo", 100}})
            db::exec(db,
                     u8("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, NomeAtividadeEnsino, "
                        "SiglaAtividadeEnsino, CodOrgao) VALUES (:C, :N, :N, :O)"),
                     {{QStringLiteral("C"), codigo},
                      {QStringLiteral("N"), u8(nome)},
                      {QStringLiteral("O"), orgao}});
    }

    // Opens the search from the structure tab and returns the texts of the column campo, in the
    // order listed. With escolha given, that row is also taken, and the caller can then check the
    // fields it filled; without it only the list matters.
    QStringList escolhe(const char* dialogo, const char* botao, const char* campo,
                        const QString& escolha = {})
    {
        return pesquisa(*aba, dialogo, botao, campo, escolha);
    }

    TFormCursoPG* janela = nullptr;
    TAbaEstruturaCurso* aba = nullptr;
};

// Only the years count: 31/12/2004 falls before the 2005 period and is refused, while 1/1/2005
// passes and so does a date five years later.
TEST_F(EstruturaTest, StartDateIsComparedByYearWithThePeriod)
{
    const struct
    {
        QDate data;
        QStringList mensagens;
    } casos[] = {
        {QDate(2004, 12, 31), {u8("Data início não é válida para o período selecionado!")}},
        {QDate(2005, 1, 1), {}},
        {QDate(2010, 6, 30), {}},
    };
    // The cases share one curriculum, so their order matters: the refused date comes first, while
    // the stored one is still null, and each accepted date then overwrites the last.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.data.toString(Qt::ISODate).toStdString());
        janela->Alteracao();
        ASSERT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
        curriculo().field(QStringLiteral("DataInicio")).setValue(QDateTime(c.data, QTime(0, 0)));
        janela->Salvamento();
        EXPECT_EQ(novasMensagens(), c.mensagens);
        const QVariant gravada =
            db::selectValue(db, u8("SELECT DataInicio FROM CURRICULOPG WHERE CodCurso = 1"));
        // Ties storing to silence: the date must be in the table exactly when no message is
        // expected. For 2004 the stored value is null, so both sides are false and the check
        // holds.
        EXPECT_EQ(!gravada.isNull() && db::Dialect::toDateTime(gravada).date() == c.data,
                  c.mensagens.isEmpty());
        // A refused save leaves the form editing; cancelling brings it back so the next pass can
        // start a new edit.
        if (janela->Estado() != frame::EstadoForm::Navegando)
            janela->Cancelamento();
    }
}

TEST_F(EstruturaTest, EndDateWithoutEndPeriodIsRefused)
{
    janela->Alteracao();
    // A start date in the period's own year passes the start check, so the only message left is
    // the one about the missing end period.
    curriculo().field(QStringLiteral("DataInicio")).setValue(QDateTime(QDate(2005, 3, 1), {}));
    curriculo().field(QStringLiteral("DataFim")).setValue(QDateTime(QDate(2006, 3, 1), {}));
    janela->Salvamento();
    EXPECT_EQ(novasMensagens(), QStringList{u8("O campo ''Periodo Fim'' deve ser preenchido")});
    EXPECT_TRUE(db::selectValue(db, u8("SELECT DataFim FROM CURRICULOPG")).isNull());
}

TEST_F(EstruturaTest, DeletingACurriculumTakesItsActivitiesAndAFailureKeepsBoth)
{
    // The failure goes first because it must leave both tables as they were; the delete that
    // succeeds would leave nothing to fail on.
    for (const bool falha : {true, false}) {
        SCOPED_TRACE(falha ? "falha" : "exclui");
        if (falha) {
            // With the curriculum table out of reach its delete fails, while the activities' table
            // is still there. Their two rows surviving shows that the two deletes stand or fall
            // together.
            exec(u8("ALTER TABLE CURRICULOPG RENAME TO FORA_CURRICULOPG"));
            messages->expectInternalError();
        }
        messages->answer(QMessageBox::Yes);
        // The reopening after the failure meets the missing table too.
        ui::reportErrors([this] { janela->Exclusao(); });
        if (falha) {
            // The table returns before the counts below read it, and the reload gives the window
            // its rows again for the second pass.
            exec(u8("ALTER TABLE FORA_CURRICULOPG RENAME TO CURRICULOPG"));
            janela->CarregaCurso(1);
        }
        // The words, then the cause, in one box.
        const QStringList ditas = novasMensagens().filter(u8("Curriculo!"));
        // The filter keeps just the failure box, dropping the confirmation and whatever the
        // reopening says.
        ASSERT_EQ(ditas.size(), falha ? 1 : 0);
        if (falha) {
            EXPECT_TRUE(ditas.first().startsWith(
                            u8("Não foi possivel realizar exclusão de Curriculo!\n")) &&
                        ditas.first().contains(u8("curriculopg"), Qt::CaseInsensitive))
                << ditas.first().toStdString();
        }
        EXPECT_EQ(count(u8("SELECT COUNT(*) FROM CURRICULOPG")), falha ? 1 : 0);
        EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ATIVIDADECURRICULARPG")), falha ? 2 : 0);
    }
}

// A curriculum or activity is deleted as the lists read it: another desk's
// change or delete of it since is refused with the usual message and nothing
// is deleted; with none the delete goes through.
TEST_F(EstruturaTest, ADeleteOverAnotherDesksChangeIsRefused)
{
    const QString recusa = u8("O registro foi alterado ou excluído por outro usuário; nenhuma "
                              "linha foi afetada pela exclusão.");
    // Counts the 2005/2 row alone, so the closed 2005/1 activity, which no case deletes, cannot
    // blur the result.
    const QString segunda = u8("SELECT COUNT(*) FROM ATIVIDADECURRICULARPG WHERE "
                               "PeriodoLetivoInicio = 2005022");
    const QString curriculos = u8("SELECT COUNT(*) FROM CURRICULOPG");
    const struct
    {
        int subAba; // 0: the curriculum, 1: the activity of 2005/2
        const char* outraMesa;
        QString consulta; // what tells the delete
        // Rows left afterwards. When the other desk deleted the row the count is 0 just as after a
        // normal delete, so there only the refusal message tells the two apart.
        int depois;
    } casos[] = {
        {1, nullptr, segunda, 0},
        {1,
         "UPDATE ATIVIDADECURRICULARPG SET EtapaAconselhada = 3 WHERE PeriodoLetivoInicio = "
         "2005022",
         segunda, 1},
        {1, "DELETE FROM ATIVIDADECURRICULARPG WHERE PeriodoLetivoInicio = 2005022", segunda, 0},
        {0, "UPDATE CURRICULOPG SET NomeCurriculo = 'Outro' WHERE CodCurriculoPG = 1", curriculos,
         1},
        {0, nullptr, curriculos, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.outraMesa ? c.outraMesa : "nothing");
        // Rebuilds the same rows for each case, whatever the last one left: activities are cleared
        // before their curriculum and inserted after it.
        exec(u8("DELETE FROM ATIVIDADECURRICULARPG"));
        exec(u8("DELETE FROM CURRICULOPG"));
        exec(u8("INSERT INTO CURRICULOPG (CodCurso, CodCurriculoPG, NomeCurriculo, "
                "CodTipoSituacao, PeriodoLetivoInicio, CodPrograma) VALUES "
                "(1, 1, 'Geral', 'A', 2005012, 7)"));
        exec(u8("INSERT INTO ATIVIDADECURRICULARPG (CodCurso, CodCurriculoPG, "
                "CodAtividadeEnsino, PeriodoLetivoInicio, PeriodoLetivoFim) VALUES "
                "(1, 1, 1, 2005012, 2005012)"));
        exec(u8("INSERT INTO ATIVIDADECURRICULARPG (CodCurso, CodCurriculoPG, "
                "CodAtividadeEnsino, PeriodoLetivoInicio) VALUES (1, 1, 1, 2005022)"));
        // The window must read the rows before the other desk acts. Loading after that change
        // would show it the new values, and there would be no conflict to refuse.
        janela->CarregaCurso(1);
        subAba(c.subAba);
        if (c.subAba == 1) {
            // Two activities are listed, so the one to delete has to be made current first.
            ASSERT_TRUE(atividades().locate(QStringLiteral("PeriodoLetivoInicio"), 2005022));
        }
        novasMensagens();
        if (c.outraMesa)
            exec(u8(c.outraMesa));
        messages->answer(QMessageBox::Yes);
        aciona("ActionExcluir");
        QStringList esperadas{u8("Confirma Exclusão?")};
        // The question comes first in every case; the refusal follows only when the row changed or
        // vanished after it was read.
        if (c.outraMesa)
            esperadas << recusa;
        EXPECT_EQ(novasMensagens(), esperadas);
        EXPECT_EQ(count(c.consulta), c.depois);
    }
}

TEST_F(EstruturaTest, ChangingSubTabWhileEditingWarnsAndCancels)
{
    janela->Alteracao();
    curriculo().field(QStringLiteral("NomeCurriculo")).setValue(u8("Outro"));
    subAba(1);
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("Você deve salvar ou cancelar antes de mudar de aba!")});
    // The warning does not hold the tab back: the move to the activities goes through, the active
    // data set follows it, and the edit is dropped, so the name reads Geral again instead of
    // Outro.
    EXPECT_EQ(aba->PageControl1->currentIndex(), 1);
    EXPECT_EQ(janela->DataSetAtivo(), &atividades());
    EXPECT_EQ(curriculo().field(QStringLiteral("NomeCurriculo")).asString().trimmed(), u8("Geral"));
}

TEST_F(EstruturaTest, RepeatedPeriodAndTheOldestRowOpening)
{
    subAba(1);
    ASSERT_TRUE(atividades().locate(QStringLiteral("PeriodoLetivoInicio"), 2005012));
    janela->Alteracao();
    ASSERT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
    // With true the period is the start, with false the end. Starting the 2005/1 row in 2005/2
    // would duplicate the activity's other row, so the choice returns false.
    EXPECT_FALSE(aba->EscolhePeriodoAtividade(true, 2005022, u8("2005/2 - 2º S")));
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("Período igual a outro desta atividade nesse currículo!")});
    aba->AbreAtividade();
    EXPECT_EQ(novasMensagens(), QStringList{u8("Atividade não pode ser aberta pois existe "
                                               "atividade posterior a \r\nesta!")});
    // The refused opening must leave the end period in place.
    EXPECT_FALSE(atividades().field(QStringLiteral("PeriodoLetivoFim")).isNull());
    janela->Cancelamento();

    // The newest row may be closed and opened again.
    ASSERT_TRUE(atividades().locate(QStringLiteral("PeriodoLetivoInicio"), 2005022));
    janela->Alteracao();
    // The end may equal the row's own start, giving a span of one semester; opening the row then
    // clears that end again, as no later row exists.
    EXPECT_TRUE(aba->EscolhePeriodoAtividade(false, 2005022, u8("2005/2 - 2º S")));
    aba->AbreAtividade();
    EXPECT_EQ(novasMensagens(), QStringList{});
    EXPECT_TRUE(atividades().field(QStringLiteral("PeriodoLetivoFim")).isNull());
    janela->Cancelamento();
}

TEST_F(EstruturaTest, CurriculumSearches)
{
    cadastraEscolhas();
    // Newest first, and without the trimester.
    const QStringList semestres{u8("2006/1"), u8("2005/2"), u8("2005/1"), u8("2004/2")};

    // A new curriculum: the course's own areas, every semester of the program.
    janela->Inclusao();
    ASSERT_EQ(janela->Estado(), frame::EstadoForm::Inclusao);
    EXPECT_EQ(escolhe("LocalizaAreaConcentracao", "BotaoedAreaConcentracao", "NomeAreaConcentracao",
                      u8("Álgebra")),
              QStringList{u8("Álgebra")});
    // Taking an area fills two fields at once: the curriculum's name and the area's code.
    EXPECT_EQ(curriculo().field(QStringLiteral("NomeCurriculo")).asString(), u8("Álgebra"));
    EXPECT_EQ(curriculo().field(QStringLiteral("CodAreaConcentracao")).asInteger(), 1);
    EXPECT_EQ(escolhe("LocalizaPeriodo", "BotaoedPeriodoInicio", "PeriodoLetivo"), semestres);
    EXPECT_EQ(escolhe("LocalizaPeriodo", "BotaoedPeriodoFim", "PeriodoLetivo"), semestres);
    janela->Cancelamento();

    // An edited one cannot end before its activities (the latest ended in 2005/1).
    janela->Alteracao();
    ASSERT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
    // The three newest semesters remain; 2004/2 drops out because it lies before the 2005/1 end.
    // The still open activity from 2005/2 does not narrow the list, as 2005/1 is offered.
    EXPECT_EQ(escolhe("LocalizaPeriodo", "BotaoedPeriodoFim", "PeriodoLetivo", u8("2005/2")),
              semestres.mid(0, 3));
    // The choice sets both the stored code and the text shown for it.
    EXPECT_EQ(curriculo().field(QStringLiteral("PeriodoLetivoFim")).asInteger(), 2005022);
    EXPECT_EQ(curriculo().field(QStringLiteral("PeriodoFim")).asString(), u8("2005/2 - 2º S"));
    janela->Cancelamento();
    EXPECT_EQ(novasMensagens(), QStringList{});
}

TEST_F(EstruturaTest, ActivitySearches)
{
    cadastraEscolhas();
    // Gives the curriculum a span from 2005/1 to 2005/2 and area 1. The change goes straight to
    // the table, so the data set is closed and opened to read it before the searches depend on it.
    exec(u8("UPDATE CURRICULOPG SET CodAreaConcentracao = 1, PeriodoLetivoFim = 2005022 "
            "WHERE CodCurso = 1"));
    curriculo().close();
    curriculo().open();
    subAba(1);
    ASSERT_TRUE(atividades().locate(QStringLiteral("PeriodoLetivoInicio"), 2005022));
    janela->Alteracao();
    ASSERT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
    auto* doPrograma = ui::requireChild<QRadioButton>(*aba, QStringLiteral("RadioButton1"));
    auto* deOutro = ui::requireChild<QRadioButton>(*aba, QStringLiteral("RadioButton2"));

    // The program's own activities, or those of any program.
    EXPECT_TRUE(doPrograma->isChecked());
    EXPECT_EQ(escolhe("LocalizaAtividade", "BotaoedNomeAtividade", "NomeAtividadeEnsino"),
              QStringList{u8("Álgebra")});
    deOutro->setChecked(true);
    // Mecânica joins the list, while Cálculo, which belongs to a department, still does not.
    EXPECT_EQ(escolhe("LocalizaAtividade", "BotaoedNomeAtividade", "NomeAtividadeEnsino"),
              (QStringList{u8("Álgebra"), u8("Mecânica")}));
    doPrograma->setChecked(true);
    escolhe("LocalizaAtividade", "BotaoedNomeAtividade", "NomeAtividadeEnsino", u8("Álgebra"));
    // The radio button must still agree with the activity after the row is taken: the first for
    // one of the course's program, the second for one of another.
    EXPECT_TRUE(doPrograma->isChecked());
    deOutro->setChecked(true);
    escolhe("LocalizaAtividade", "BotaoedNomeAtividade", "NomeAtividadeEnsino", u8("Mecânica"));
    EXPECT_TRUE(deOutro->isChecked());
    // Along with the code, the choice brings the name of the unit that offers the activity.
    EXPECT_EQ(atividades().field(QStringLiteral("CodAtividadeEnsino")).asInteger(), 2);
    EXPECT_EQ(atividades().field(QStringLiteral("NomeOrgao")).asString().trimmed(),
              u8("Programa de Física"));

    // Periods inside the curriculum's span; lines of its areas.
    for (const char* botao : {"BotaoRxDBComboEdit1", "BotaoRxDBComboEdit2"})
        EXPECT_EQ(escolhe("LocalizaPeriodo", botao, "PeriodoLetivo"),
                  (QStringList{u8("2005/2"), u8("2005/1")}))
            << botao;
    // Linha de Análise is missing because it belongs to area 2 and the curriculum is in area 1.
    EXPECT_EQ(
        escolhe("LocalizaLinha", "BotaoEditLinha", "NomeLinhaPesquisa", u8("Linha de Álgebra")),
        QStringList{u8("Linha de Álgebra")});
    EXPECT_EQ(atividades().field(QStringLiteral("CodLinha")).asInteger(), 1);
    janela->Cancelamento();
    EXPECT_EQ(novasMensagens(), QStringList{});
}

TEST_F(EstruturaTest, ActivityNeedsACaracterAndItsStageHasOnlyDigits)
{
    subAba(1);
    ASSERT_TRUE(atividades().locate(QStringLiteral("PeriodoLetivoInicio"), 2005022));
    janela->Alteracao();
    ASSERT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
    // The row's open end shows no separators once edited.
    EXPECT_TRUE(atividades().field(QStringLiteral("PeriodoFim")).asString().isEmpty());
    auto* etapa = ui::requireChild<QLineEdit>(*aba, QStringLiteral("edEtapa"));
    etapa->clear();
    // Letters are dropped and the field stops at two digits, so a1b2c3 leaves 12 and the 3 is
    // lost.
    QTest::keyClicks(etapa, QStringLiteral("a1b2c3"));
    EXPECT_EQ(etapa->text(), u8("12"));
    // The activity was inserted without a character, so the save is refused and the form stays in
    // edit, with the typed values still pending until the cancel.
    janela->Salvamento();
    EXPECT_EQ(novasMensagens(), QStringList{u8("Carater deve ser preenchido.")});
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
    janela->Cancelamento();
}

} // namespace
