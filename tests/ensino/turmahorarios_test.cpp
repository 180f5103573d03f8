/*
 * Drives the timetable tab of the class form through its own widgets and checks what a person
 * would see, and what HORARIOTURMA holds afterwards. A test seeds offerings and slots in the
 * database, opens the tab or moves the open window to an offering, then triggers toolbar actions
 * and types into the boxes. Results are read from the messages raised, the grid, the toolbar state
 * and the stored rows. Much of it concerns inheritance: an open-ended slot of an earlier period
 * serves later offerings until one of them changes it. Loops reuse one window and one database, so
 * each round empties the table and must leave the tab browsing.
 */
#include "platform/ui/datasource.h"
#include "platform/ui/dbnavigator.h"
#include "tests/ensino/turmaabasfixture.h"

namespace {

using namespace ensinotest;
using ensino::TFormTurma;

// The helpers work on the database and the window of the base fixture. The window pointer is null
// until a test opens it, so the helpers that read the grid need an open tab first.
class TurmaHorariosTest : public TurmaAbasTest
{
protected:
    // A new slot typed as a person types it, then Save.
    void novoHorario(const char* dia, const char* inicio, const char* periodos, int semanaInicial,
                     int semanaFinal)
    {
        // The outcome is left for the caller to read: after a refusal the slot is still in edit
        // and the caller has to trigger ActionCancelar before the next action.
        aciona("ActionNovo");
        // The day is picked by its label in the list but stored as a code: Quarta-feira is stored
        // as 4, Quinta-feira as 5.
        escolheItem("DBLookupComboDia", dia);
        digita("MaskEditHoraInicio", QString::fromLatin1(inicio));
        digita("DBEditNumPeriodos", QString::fromLatin1(periodos));
        digita("EditSemanaInicial", QString::number(semanaInicial));
        digita("EditSemanaFinal", QString::number(semanaFinal));
        aciona("ActionSalvar");
    }

    // The slots of the class as "start-end day start-end weeks periods".
    QStringList gravados()
    {
        // The order is by start period and slot number, not by day or hour, and the expected lists
        // depend on it. New slots therefore come out in the order they were saved within a period.
        const db::RowSet r = db::select(
            db, QStringLiteral("SELECT PeriodoLetivoInicio, PeriodoLetivoFim, DiaSemana, "
                               "HoraInicio, HoraFim, SemanaInicial, SemanaFinal, NrPeriodos "
                               "FROM HORARIOTURMA ORDER BY PeriodoLetivoInicio, NrSlotTurma"));
        QStringList s;
        // A null end period marks an open-ended slot and is written as an underscore. Hours are
        // stored as plain numbers, so 07:00 reads 700 and an end past midnight can read 2500.
        for (const QVariantList& l : r.rows())
            s << QStringLiteral("%1-%2 %3 %4-%5 %6-%7 %8")
                     .arg(l[0].toString(), l[1].isNull() ? QStringLiteral("_") : l[1].toString(),
                          l[2].toString(), l[3].toString(), l[4].toString(), l[5].toString(),
                          l[6].toString(), l[7].toString());
        return s;
    }

    // The offering of 2006/1 with one slot, of the weeks as stored, in edit.
    void alteraSlotDeSemanas(int semanaInicial, int semanaFinal)
    {
        // Callers run this in a loop, so the slot of the round before has to go first; the queries
        // that follow count on a single row.
        exec(QStringLiteral("DELETE FROM HORARIOTURMA"));
        // No end period is given, so the slot is stored open-ended from 2006/1.
        horario(db, {.atividade = 10,
                     .inicio = 2006012,
                     .semanaInicial = semanaInicial,
                     .semanaFinal = semanaFinal});
        // The first round opens the window and later ones reuse it, moving it to the offering so
        // that it shows the row just seeded.
        if (!janela)
            abre("2006/1", TFormTurma::AbaHorario);
        else
            mostraOferecimento("2006/1", TFormTurma::AbaHorario);
        aciona("ActionAlterar");
        // Messages raised on the way here are dropped, so the caller's next comparison sees just
        // those of its own steps.
        novasMensagens();
    }

    int linhasDaGrade()
    {
        // Counts the slots shown for the current offering, inherited ones included, which can
        // differ from the number of rows stored: one test expects two here with six in the table.
        return janela->findChild<ui::DBGrid*>(QStringLiteral("GridHorarios"))->model()->rowCount();
    }

    // The start times the grid shows for the offering of the period.
    QStringList horasDoOferecimento(const char* periodo)
    {
        // This moves the window and leaves it there, so a caller that goes on editing must first
        // return to the offering it wants.
        mostraOferecimento(periodo, TFormTurma::AbaHorario);
        const QAbstractItemModel* m =
            janela->findChild<ui::DBGrid*>(QStringLiteral("GridHorarios"))->model();
        QStringList horas;
        // Column 1 holds the start time as formatted for display, such as 08:00, not the stored
        // 800. An offering without slots gives an empty list.
        for (int i = 0; i < m->rowCount(); ++i)
            horas << m->index(i, 1).data().toString();
        return horas;
    }
};

// The end is the start plus one hour a period and is not wrapped at midnight: 23:00 with 2 periods
// gives 25:00. The start alone decides whether the slot is accepted, so that late end is saved.
TEST_F(TurmaHorariosTest, TheEndFollowsThePeriodsAndTheStartMustFallBetween0700And2330)
{
    oferecimento(db, 10, 2006012);
    abre("2006/1", TFormTurma::AbaHorario);
    struct Caso
    {
        const char* inicio;
        const char* periodos;
        const char* fimMostrado;
        const char* recusa; // none: saved
    };
    // 23:31 is one minute past the latest start. Its end is still worked out and shown, 24:31, and
    // the refusal comes at Save.
    const Caso casos[] = {{"1400", "3", "17:00h", nullptr},
                          {"2300", "2", "25:00h", nullptr},
                          {"0700", "1", "08:00h", nullptr},
                          {"2331", "1", "24:31h", "É necessário informar os horários da turma."}};
    int semana = 1;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.inicio);
        aciona("ActionNovo");
        escolheItem("DBLookupComboDia", "Quarta-feira");
        digita("MaskEditHoraInicio", QString::fromLatin1(c.inicio));
        digita("DBEditNumPeriodos", QString::fromLatin1(c.periodos));
        // Read before Save, which shows that the end follows the typing and does not wait for the
        // record to be written.
        EXPECT_EQ(texto("DBTextHorarioFim"), QString::fromLatin1(c.fimMostrado));
        // Weeks of their own, so that no two slots collide.
        digita("EditSemanaInicial", QString::number(semana));
        digita("EditSemanaFinal", QString::number(semana));
        ++semana;
        aciona("ActionSalvar");
        if (c.recusa) {
            EXPECT_EQ(novasMensagens(), QStringList{QString::fromUtf8(c.recusa)});
            // The toolbar reads 00011 while a slot is being edited and 11100 while the tab
            // browses. The refused slot has to be cancelled before the next round can start a new
            // one.
            EXPECT_EQ(barra(), QStringLiteral("00011")) << "the slot stays in edit";
            aciona("ActionCancelar");
        } else {
            EXPECT_EQ(novasMensagens(), QStringList());
        }
    }
    // Three rows for four cases, in the order saved. Each new slot ends in the period it was made
    // in, so it is not open-ended and no later offering inherits it.
    EXPECT_EQ(gravados(), (QStringList{QStringLiteral("2006012-2006012 4 1400-1700 1-1 3"),
                                       QStringLiteral("2006012-2006012 4 2300-2500 2-2 2"),
                                       QStringLiteral("2006012-2006012 4 700-800 3-3 1")}));
    EXPECT_EQ(linhasDaGrade(), 3);
}

// All three conditions must hold for a collision: same day, same start and at least one week in
// common. The hours themselves are not compared: 11:00 to 13:00 is accepted beside 10:00 to 12:00
// in the same weeks.
TEST_F(TurmaHorariosTest, ASlotCollidesWithOneOfTheSameDayAndStartWhoseWeeksOverlapIt)
{
    oferecimento(db, 10, 2006012);
    horario(db, {.atividade = 10,
                 .slot = 1,
                 .inicio = 2006012,
                 .fim = 2006012,
                 .dia = "5",
                 .horaInicio = 1000,
                 .horaFim = 1200,
                 .semanaInicial = 4,
                 .semanaFinal = 12});
    abre("2006/1", TFormTurma::AbaHorario);
    struct Caso
    {
        const char* inicio;
        int de, ate;
        bool colide;
    };
    // Weeks 10-14 start inside 4-12; 1-3 and 13-15 lie outside; 11:00 is
    // another start.
    const Caso casos[] = {{"1000", 10, 14, true},
                          {"1000", 1, 3, false},
                          {"1000", 13, 15, false},
                          {"1100", 4, 12, false}};
    // Accepted slots stay in the table for the rounds after them, while the refused one is
    // cancelled.
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2-%3").arg(c.inicio).arg(c.de).arg(c.ate).toStdString());
        novoHorario("Quinta-feira", c.inicio, "2", c.de, c.ate);
        EXPECT_EQ(novasMensagens(),
                  c.colide ? QStringList{QStringLiteral("Horário Inválido!")} : QStringList());
        if (c.colide)
            aciona("ActionCancelar");
    }
    // The seeded slot and the three accepted ones; the refused one left no row.
    EXPECT_EQ(gravados().size(), 4);

    // Weeks 1-6 reach into the slot of weeks 4-12 from before it.
    novoHorario("Quinta-feira", "1000", "2", 1, 6);
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Horário Inválido!")});
    aciona("ActionCancelar");
}

// An inherited timetable is split as a whole, not slot by slot: changing one slot ends all the
// inherited ones, copies them into the offering and lets the originals go on after it.
TEST_F(TurmaHorariosTest,
       EditingAnInheritedTimetableGivesTheOfferingItsOwnCopyAndKeepsTheEarlierOnes)
{
    oferecimento(db, 10, 2005012);
    oferecimento(db, 10, 2005022);
    oferecimento(db, 10, 2006012);
    // Two open-ended slots of 2005/1, inherited by the later offerings.
    horario(db, {.atividade = 10,
                 .slot = 1,
                 .inicio = 2005012,
                 .dia = "2",
                 .horaInicio = 800,
                 .horaFim = 1000});
    horario(db, {.atividade = 10,
                 .slot = 2,
                 .inicio = 2005012,
                 .dia = "4",
                 .horaInicio = 1400,
                 .horaFim = 1600});
    abre("2006/1", TFormTurma::AbaHorario);
    ASSERT_EQ(linhasDaGrade(), 2);

    // No row is picked, so the edit falls on the first slot listed, the Monday one.
    aciona("ActionAlterar");
    digita("DBEditNumPeriodos", QStringLiteral("3"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    // Each of the two slots becomes three rows: up to 2005/2, for 2006/1 alone, and open-ended
    // from 2006/2. Just the Monday row of 2006/1 carries the change, 3 periods ending at 1100; the
    // Wednesday one is copied as it was.
    EXPECT_EQ(gravados(), (QStringList{QStringLiteral("2005012-2005022 2 800-1000 1-15 2"),
                                       QStringLiteral("2005012-2005022 4 1400-1600 1-15 2"),
                                       QStringLiteral("2006012-2006012 2 800-1100 1-15 3"),
                                       QStringLiteral("2006012-2006012 4 1400-1600 1-15 2"),
                                       QStringLiteral("2006022-_ 2 800-1000 1-15 2"),
                                       QStringLiteral("2006022-_ 4 1400-1600 1-15 2")}));
    // Six rows are stored, but the offering shows the two whose periods cover it.
    EXPECT_EQ(linhasDaGrade(), 2);

    // The offering in between still shows the earlier timetable.
    mostraOferecimento("2005/2", TFormTurma::AbaHorario);
    // 2005/2 falls in the rows ended at 2005022, so it still has both slots, with the 2 periods
    // from before the edit.
    EXPECT_EQ(linhasDaGrade(), 2);
    EXPECT_EQ(texto("DBEditNumPeriodos"), QStringLiteral("2"));
}

TEST_F(TurmaHorariosTest, ChangingAnInheritedSlotInOneOfferingLeavesItToTheLaterOnes)
{
    // The slot starts in the first offering, is changed in the middle one and must reach the last
    // one untouched, so both sides of the split are looked at.
    for (int periodo : {2006012, 2006022, 2007012})
        oferecimento(db, 10, periodo);
    struct Caso
    {
        bool exclui;
        QStringList em20062;
    };
    // After the edit 2006/2 shows the new start; after the delete it shows nothing, although the
    // offerings around it keep the slot.
    const Caso casos[] = {{false, {QStringLiteral("09:00")}}, {true, {}}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.exclui ? "exclui" : "altera");
        exec(QStringLiteral("DELETE FROM HORARIOTURMA"));
        // Open-ended from 2006/1.
        horario(db, {.atividade = 10, .slot = 1, .inicio = 2006012, .horaInicio = 800});
        if (!janela)
            abre("2006/2", TFormTurma::AbaHorario);
        else
            mostraOferecimento("2006/2", TFormTurma::AbaHorario);
        ASSERT_EQ(linhasDaGrade(), 1);
        if (c.exclui) {
            // The answer is set before the action, because the question is asked and answered
            // while the action runs.
            messages->answer(QMessageBox::Yes);
            aciona("ActionExcluir");
        } else {
            aciona("ActionAlterar");
            digita("MaskEditHoraInicio", QStringLiteral("0900"));
            aciona("ActionSalvar");
        }
        EXPECT_EQ(novasMensagens(),
                  c.exclui
                      ? QStringList{QStringLiteral("Tem certeza de que deseja excluir o registro?")}
                      : QStringList());
        // Each of these calls moves the window, which ends the round on 2007/1; the next round
        // goes back to 2006/2 before acting.
        EXPECT_EQ(horasDoOferecimento("2006/1"), QStringList{QStringLiteral("08:00")});
        EXPECT_EQ(horasDoOferecimento("2006/2"), c.em20062);
        EXPECT_EQ(horasDoOferecimento("2007/1"), QStringList{QStringLiteral("08:00")});
    }
}

// The last registered period: the slot goes on from the period that will
// follow it, so an offering of that period registered later inherits it.
TEST_F(TurmaHorariosTest, AnInheritedSlotChangedInTheLastPeriodGoesOnInThePeriodRegisteredLater)
{
    // The edit in 2007/2 has to leave three stretches: 08:00 in 2007/1, 09:00 in 2007/2 and 08:00
    // again from 2008/1, a period registered further down, after the save.
    oferecimento(db, 10, 2007012);
    oferecimento(db, 10, 2007022);
    horario(db, {.atividade = 10, .slot = 1, .inicio = 2007012, .horaInicio = 800});
    abre("2007/2", TFormTurma::AbaHorario);
    aciona("ActionAlterar");
    digita("MaskEditHoraInicio", QStringLiteral("0900"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    // Registered after the save on purpose: the slot's continuation was already written with a
    // start period that had to match this one.
    periodo(db, 2008012);
    oferecimento(db, 10, 2008012);
    abre("2007/2", TFormTurma::AbaHorario); // the class read again
    EXPECT_EQ(horasDoOferecimento("2007/2"), QStringList{QStringLiteral("09:00")});
    EXPECT_EQ(horasDoOferecimento("2008/1"), QStringList{QStringLiteral("08:00")});
}

// Deleting one inherited slot still copies the rest into the offering. Without those copies the
// offering would lose the other slot too, since the inherited rows end before it.
TEST_F(TurmaHorariosTest, DeletingAnInheritedSlotKeepsTheOtherOnesInTheOfferingsCopy)
{
    oferecimento(db, 10, 2005022);
    oferecimento(db, 10, 2006012);
    horario(db, {.atividade = 10, .slot = 1, .inicio = 2005022, .dia = "2"});
    horario(db, {.atividade = 10, .slot = 2, .inicio = 2005022, .dia = "3"});
    abre("2006/1", TFormTurma::AbaHorario);
    messages->answer(QMessageBox::Yes);
    aciona("ActionExcluir");
    // Two slots would give six rows as in an edit, but the Monday copy for 2006/1 is the one
    // deleted, so five remain. Monday still goes on from 2006/2.
    EXPECT_EQ(gravados(), (QStringList{QStringLiteral("2005022-2005022 2 800-1000 1-15 2"),
                                       QStringLiteral("2005022-2005022 3 800-1000 1-15 2"),
                                       QStringLiteral("2006012-2006012 3 800-1000 1-15 2"),
                                       QStringLiteral("2006022-_ 2 800-1000 1-15 2"),
                                       QStringLiteral("2006022-_ 3 800-1000 1-15 2")}));
    EXPECT_EQ(linhasDaGrade(), 1);

    // The main window's navigator walks the class's start periods, newest
    // first, only while the page browses.
    ui::DBNavigator* navegador = principal->navigator();
    // The data set is dereferenced next, so the test stops here if the navigator is not bound to a
    // source.
    ASSERT_NE(navegador->dataSource(), nullptr);
    db::DataSet& inicios = *navegador->dataSource()->dataSet();
    // The five rows share three start periods, 2005/2, 2006/1 and 2006/2, and the navigator lists
    // each period once.
    ASSERT_EQ(inicios.recordCount(), 3);
    EXPECT_EQ(inicios.valueAt(0, inicios.fieldIndex(QStringLiteral("PeriodoLetivoInicio"))),
              2006022);
    EXPECT_TRUE(navegador->isEnabled());
    aciona("ActionNovo");
    // Starting a new slot disables the navigator, so a person cannot move to another period with a
    // half-typed slot; cancelling enables it again.
    EXPECT_FALSE(navegador->isEnabled());
    aciona("ActionCancelar");
    EXPECT_TRUE(navegador->isEnabled());
}

// The current period's copy of an inherited slot is the slot as stored,
// byte for byte in the columns the person left as shown (on SQLite also in
// the forms another program left: a fraction of a week, a room as text),
// with what the person changed set over it.
TEST_F(TurmaHorariosTest, TheCopyOfAnInheritedSlotIsTheSlotAsStoredWithThePersonsChange)
{
    // SQLite lets a column hold a value of another type than the one declared, so the cases with a
    // fraction or a text room can be seeded there alone.
    const bool sqlite = testsupport::testEngine() == db::Engine::Sqlite;
    for (int periodo : {2006012, 2006022})
        oferecimento(db, 10, periodo);
    const struct
    {
        const char* nome;
        bool soSqlite;
        const char* guardado; // as another program stored it
    } casos[] = {
        {"the program's own forms", false, nullptr},
        {"a fraction of a week", true, "SemanaInicial = 1.5"},
        {"a room as text", true, "CodEspacoFisico = 'sala 12'"},
    };
    // The columns the copy takes from the slot, as stored.
    const auto copiadas = [&](int inicio) {
        // On SQLite quote() keeps the type visible: text comes out in quotes, a number without,
        // and a null as the word NULL, which does not blank the whole concatenation. The end time
        // and the periods are left out because the edit changes them.
        return db::selectValue(
                   db, (sqlite ? QStringLiteral("SELECT quote(DiaSemana) || quote(HoraInicio) || "
                                                "quote(SemanaInicial) || quote(SemanaFinal) || "
                                                "quote(Campus) || quote(CodEspacoFisico)")
                               : QStringLiteral("SELECT CAST(ROW(DiaSemana, HoraInicio, "
                                                "SemanaInicial, SemanaFinal, Campus, "
                                                "CodEspacoFisico) AS TEXT)")) +
                           QStringLiteral(" FROM HORARIOTURMA WHERE PeriodoLetivoInicio = %1")
                               .arg(inicio))
            .toString();
    };
    for (const auto& c : casos) {
        if (c.soSqlite && !sqlite)
            continue;
        SCOPED_TRACE(c.nome);
        exec(QStringLiteral("DELETE FROM HORARIOTURMA"));
        horario(db, {.atividade = 10, .slot = 1, .inicio = 2006012, .campus = 3, .sala = 12});
        // A case without an assignment keeps the slot just as it was seeded.
        if (c.guardado)
            exec(QStringLiteral("UPDATE HORARIOTURMA SET ") + QLatin1String(c.guardado));
        // Taken after the row was altered and before the form reads it; both comparisons after the
        // save are made against this text.
        const QString slot = copiadas(2006012);
        if (!janela)
            abre("2006/2", TFormTurma::AbaHorario);
        else
            mostraOferecimento("2006/2", TFormTurma::AbaHorario);
        aciona("ActionAlterar");
        digita("DBEditNumPeriodos", QStringLiteral("3"));
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList());
        // The original row is updated too, since it receives an end period, and that update must
        // not rewrite its other columns in the program's own forms.
        EXPECT_EQ(copiadas(2006012), slot) << "the slot ended as stored";
        EXPECT_EQ(copiadas(2006022), slot) << "the copy holds the slot as stored";
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM HORARIOTURMA WHERE "
                                       "PeriodoLetivoInicio = 2006022 AND NrPeriodos = 3 AND "
                                       "PeriodoLetivoFim = 2006022")),
                  1)
            << "with the person's change";
    }
}

// After a save the slot saved stays current, also when it is the copy made
// in this period of an inherited slot, stored under a number of its own.
TEST_F(TurmaHorariosTest, TheSlotSavedStaysCurrent)
{
    for (int periodo : {2006012, 2006022})
        oferecimento(db, 10, periodo);
    // The first round edits slots that start in 2006/2 itself, the second the same two inherited
    // from 2006/1, where saving replaces the row shown with a copy.
    for (const int inicio : {2006022, 2006012}) {
        SCOPED_TRACE(inicio == 2006012 ? "inherited" : "own");
        exec(QStringLiteral("DELETE FROM HORARIOTURMA"));
        // Monday and Tuesday; the Tuesday numbered first.
        horario(db, {.atividade = 10, .slot = 2, .inicio = inicio, .dia = "2"});
        // The slot numbers run against the weekdays, so the number order and the day order point
        // at different slots.
        horario(db, {.atividade = 10, .slot = 1, .inicio = inicio, .dia = "3"});
        if (!janela)
            abre("2006/2", TFormTurma::AbaHorario);
        else
            mostraOferecimento("2006/2", TFormTurma::AbaHorario);
        auto* grade = w<ui::DBGrid>("GridHorarios");
        // The click goes to the viewport because visualRect gives its coordinates. The second row
        // is taken, since a selection that fell back to the first row after the save would
        // otherwise pass unnoticed.
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                          grade->visualRect(grade->model()->index(1, 0)).center());
        ASSERT_EQ(grade->currentIndex().row(), 1);
        aciona("ActionAlterar");
        digita("DBEditNumPeriodos", QStringLiteral("3"));
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(grade->currentIndex().row(), 1);
        // The row number alone could belong to another slot; the 3 periods show that the boxes
        // hold the one just saved.
        EXPECT_EQ(texto("DBEditNumPeriodos"), QStringLiteral("3"));

        // A new slot listed last.
        novoHorario("Quinta-feira", "1000", "1", 1, 6);
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(grade->currentIndex().row(), 2);
        EXPECT_EQ(texto("MaskEditHoraInicio"), QStringLiteral("10:00h"));
    }
}

// Save and Delete of the tab's own slot, and of an inherited one (ended in
// the save, copied from what the tab read): this desk's own edit is written;
// another desk's change or delete of the slot since the tab read it is
// refused with the usual message and the save rolled back whole.
TEST_F(TurmaHorariosTest, SaveAndDeleteRefuseAnotherDesksChangeOrDeleteOfTheSlotRead)
{
    for (int periodo : {2006012, 2006022})
        oferecimento(db, 10, periodo);
    // What the other desk does between this tab's reading of the slot and its Save or Delete.
    enum class Mesa { Nenhuma, Altera, Exclui };
    struct Caso
    {
        bool herdado, exclui;
        Mesa mesa;
        QStringList gravados;
    };
    const QString propria = QStringLiteral("2006022-2006022 2 800-1000 1-15 2");
    const QString herdada = QStringLiteral("2006012-_ 2 800-1000 1-15 2");
    // All twelve combinations of own or inherited slot, edit or delete, and the other desk's act.
    // With no other act the rows show this desk's work; otherwise they show the other desk's
    // alone, with no ended or copied row left over from the refused save.
    const Caso casos[] = {
        {false, false, Mesa::Nenhuma, {QStringLiteral("2006022-2006022 2 800-1100 1-15 3")}},
        {false, false, Mesa::Altera, {QStringLiteral("2006022-2006022 2 800-1000 1-12 2")}},
        {false, false, Mesa::Exclui, {}},
        {false, true, Mesa::Nenhuma, {}},
        {false, true, Mesa::Altera, {QStringLiteral("2006022-2006022 2 800-1000 1-12 2")}},
        {false, true, Mesa::Exclui, {}},
        {true,
         false,
         Mesa::Nenhuma,
         {QStringLiteral("2006012-2006012 2 800-1000 1-15 2"),
          QStringLiteral("2006022-2006022 2 800-1100 1-15 3"),
          QStringLiteral("2007012-_ 2 800-1000 1-15 2")}},
        {true, false, Mesa::Altera, {QStringLiteral("2006012-_ 2 800-1000 1-12 2")}},
        {true, false, Mesa::Exclui, {}},
        {true,
         true,
         Mesa::Nenhuma,
         {QStringLiteral("2006012-2006012 2 800-1000 1-15 2"),
          QStringLiteral("2007012-_ 2 800-1000 1-15 2")}},
        {true, true, Mesa::Altera, {QStringLiteral("2006012-_ 2 800-1000 1-12 2")}},
        {true, true, Mesa::Exclui, {}},
    };
    const QString recusa = QStringLiteral("O registro foi alterado ou excluído por outro usuário");
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2, other desk %3")
                         .arg(c.herdado ? QStringLiteral("inherited") : QStringLiteral("own"),
                              c.exclui ? QStringLiteral("Excluir") : QStringLiteral("Salvar"))
                         .arg(int(c.mesa))
                         .toStdString());
        exec(QStringLiteral("DELETE FROM HORARIOTURMA"));
        // An inherited slot starts a period earlier and is open-ended; an own one starts and ends
        // in 2006/2.
        if (c.herdado)
            horario(db, {.atividade = 10, .slot = 1, .inicio = 2006012});
        else
            horario(db, {.atividade = 10, .slot = 1, .inicio = 2006022, .fim = 2006022});
        if (!janela)
            abre("2006/2", TFormTurma::AbaHorario);
        else
            mostraOferecimento("2006/2", TFormTurma::AbaHorario);
        // Confirms the starting row, so a wrong result below cannot come from the seeding.
        ASSERT_EQ(gravados(), QStringList{c.herdado ? herdada : propria});
        if (!c.exclui) {
            aciona("ActionAlterar");
            digita("DBEditNumPeriodos", QStringLiteral("3"));
        }
        // Written straight to the database after the tab has read the slot. The column changed,
        // the final week, is not the one edited here: a conflict is refused even when the two
        // desks touched different columns.
        if (c.mesa == Mesa::Altera)
            exec(QStringLiteral("UPDATE HORARIOTURMA SET SemanaFinal = 12"));
        else if (c.mesa == Mesa::Exclui)
            exec(QStringLiteral("DELETE FROM HORARIOTURMA"));
        novasMensagens();
        if (c.exclui) {
            messages->answer(QMessageBox::Yes);
            aciona("ActionExcluir");
        } else {
            aciona("ActionSalvar");
        }
        const QStringList vistas = novasMensagens();
        // A delete first asks for confirmation, so its refusal is the second message, at index 1;
        // for a save it is the first, at index 0.
        const int perguntas = c.exclui ? 1 : 0;
        EXPECT_EQ(vistas.size(), perguntas + (c.mesa == Mesa::Nenhuma ? 0 : 1))
            << vistas.join(u'|').toStdString();
        if (c.mesa != Mesa::Nenhuma) {
            // value() gives an empty string when the message is absent, so the check fails with
            // the list printed and does not stop on a bad index.
            EXPECT_TRUE(vistas.value(perguntas).startsWith(recusa))
                << vistas.join(u'|').toStdString();
            // Worded by what the person did, whatever statement met the change.
            EXPECT_TRUE(vistas.value(perguntas).endsWith(
                c.exclui ? QStringLiteral("pela exclusão.") : QStringLiteral("pela alteração.")))
                << vistas.join(u'|').toStdString();
        }
        EXPECT_EQ(gravados(), c.gravados);
        // A refused save leaves the form in edit with its text, so it must be cancelled here
        // before the next round reuses the window.
        if (!c.exclui && c.mesa != Mesa::Nenhuma) {
            EXPECT_EQ(barra(), QStringLiteral("00011")) << "the slot stays in edit";
            EXPECT_EQ(texto("DBEditNumPeriodos"), QStringLiteral("3")) << "what was typed is kept";
            aciona("ActionCancelar");
        }
    }
}

// A new slot beside an inherited one ends the inherited slot as read and
// copies it into the offering: another desk's change or delete of it since
// refuses the new slot, worded as an insertion, and nothing is written.
TEST_F(TurmaHorariosTest, ANewSlotOverAnotherDesksChangeOfAnInheritedOneIsRefusedAsAnInsertion)
{
    // The seeded slot belongs to 2006/1 and is inherited by 2006/2, so adding a slot there touches
    // a row the person never edited.
    for (int periodo : {2006012, 2006022})
        oferecimento(db, 10, periodo);
    const struct
    {
        const char* outraMesa;
        QStringList gravados;
    } casos[] = {
        {"UPDATE HORARIOTURMA SET SemanaFinal = 12",
         {QStringLiteral("2006012-_ 2 800-1000 1-12 2")}},
        {"DELETE FROM HORARIOTURMA", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.outraMesa);
        exec(QStringLiteral("DELETE FROM HORARIOTURMA"));
        horario(db, {.atividade = 10, .slot = 1, .inicio = 2006012});
        if (!janela)
            abre("2006/2", TFormTurma::AbaHorario);
        else
            mostraOferecimento("2006/2", TFormTurma::AbaHorario);
        // Thursday at 10:00 shares neither day nor start with the seeded slot, so a collision
        // cannot be the cause of the refusal.
        aciona("ActionNovo");
        escolheItem("DBLookupComboDia", "Quinta-feira");
        digita("MaskEditHoraInicio", QStringLiteral("1000"));
        digita("DBEditNumPeriodos", QStringLiteral("2"));
        // Run once the new slot is typed but not saved, so what the tab read of the inherited slot
        // is already out of date at Save.
        exec(QString::fromLatin1(c.outraMesa));
        novasMensagens();
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(),
                  QStringList{QStringLiteral("O registro foi alterado ou excluído por outro "
                                             "usuário; nenhuma linha foi afetada pela inclusão.")});
        // What the other desk left is all there is: neither the new slot nor an ended or copied
        // row of the inherited one was kept.
        EXPECT_EQ(gravados(), c.gravados);
        EXPECT_EQ(barra(), QStringLiteral("00011")) << "the new slot stays typed";
        aciona("ActionCancelar");
    }
}

TEST_F(TurmaHorariosTest, PeriodsThatDoNotFillTheCreditsRaiseTheNoticeAfterTheSave)
{
    oferecimento(db, 10, 2006012);
    // Set before the form opens, so that the tab reads the 2 credits together with the slot.
    exec(QStringLiteral("UPDATE DISCIPLINATEMPORAL SET NrCreditos = 2"));
    horario(db, {.atividade = 10,
                 .slot = 1,
                 .inicio = 2006012,
                 .fim = 2006012,
                 .periodos = 2,
                 .semanaInicial = 1,
                 .semanaFinal = 15});
    abre("2006/1", TFormTurma::AbaHorario);
    auto* aviso = w<QLabel>("LabelAvisoCreditos");
    // 2 periods over weeks 1 to 15 agree with 2 credits, so the notice starts hidden. isHidden()
    // looks at the label's own state, whatever its parents show.
    EXPECT_TRUE(aviso->isHidden());

    aciona("ActionAlterar");
    digita("DBEditNumPeriodos", QStringLiteral("3"));
    aciona("ActionSalvar");
    // With 3 periods the sum no longer agrees. The notice is a label on the tab and does not stop
    // the save.
    EXPECT_FALSE(aviso->isHidden());
    EXPECT_EQ(aviso->text(), QStringLiteral("Número de créditos difere do somatório de períodos!"));
}

TEST_F(TurmaHorariosTest, WeekWarningsLetTheSlotBeSavedAndNegativePeriodsAreCleared)
{
    oferecimento(db, 10, 2006012);
    abre("2006/1", TFormTurma::AbaHorario);
    aciona("ActionNovo");
    escolheItem("DBLookupComboDia", "Sexta-feira");
    digita("MaskEditHoraInicio", QStringLiteral("0830"));
    // A negative count is refused on leaving the box, not at Save, and the box is emptied so that
    // the value cannot be stored.
    digita("DBEditNumPeriodos", QStringLiteral("-2"));
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Valores negativos não são válidos!")});
    EXPECT_EQ(texto("DBEditNumPeriodos"), QString());
    digita("DBEditNumPeriodos", QStringLiteral("2"));
    EXPECT_EQ(texto("DBTextHorarioFim"), QStringLiteral("10:30h"));
    // The class has 18 weeks: week 0 and a final week past 3 + 18 warn only.
    digita("EditSemanaInicial", QStringLiteral("0"));
    digita("EditSemanaInicial", QStringLiteral("3"));
    digita("EditSemanaFinal", QStringLiteral("22"));
    EXPECT_EQ(novasMensagens(), (QStringList{QStringLiteral("Valor Inválido em Semana Inicial."),
                                             QStringLiteral("Valor Inválido em Semana Final.")}));
    // The warnings are not repeated at Save, and the slot is stored with the final week that was
    // warned about, 3-22.
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(gravados(), QStringList{QStringLiteral("2006012-2006012 6 830-1030 3-22 2")});
}

// A week stored outside what the check allows (by another program, or
// before the class's weeks changed) is no change: the focus passing through
// it moves on without a warning; a week typed there is still checked and
// keeps the focus.
TEST_F(TurmaHorariosTest, AStoredWeekIsCheckedOnlyWhenChanged)
{
    oferecimento(db, 10, 2006012);
    // Each stored week already breaks the check: 0 is below the first week and 40 is past 1 + 18 =
    // 19. The week typed over it is different but just as wrong, so a warning can come from the
    // change alone.
    const struct
    {
        const char* caixa;
        int semanaInicial;
        int semanaFinal;
        const char* digitada;
        const char* aviso;
    } casos[] = {
        {"EditSemanaInicial", 0, 15, "-1", "Valor Inválido em Semana Inicial."},
        {"EditSemanaFinal", 1, 40, "41", "Valor Inválido em Semana Final."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caixa);
        alteraSlotDeSemanas(c.semanaInicial, c.semanaFinal);
        auto* caixa = w<QLineEdit>(c.caixa);
        // Focus and Tab with nothing typed, as when a person moves across the form.
        testsupport::foca(caixa);
        QTest::keyClick(caixa, Qt::Key_Tab);
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_FALSE(caixa->hasFocus()) << "passing through is not trapped";
        digita(c.caixa, QString::fromLatin1(c.digitada));
        EXPECT_EQ(novasMensagens(), QStringList{QString::fromUtf8(c.aviso)});
        EXPECT_TRUE(caixa->hasFocus());
        // The box still holds a refused week and the focus, so the edit is dropped before the
        // helper seeds and opens the next slot.
        aciona("ActionCancelar");
    }
}

// The weeks are checked as a pair: a final week the focus only passes
// through is checked again when the initial week was moved, and warns as a
// final week typed does; the warning keeps the focus but not the save. The
// class has 18 weeks.
TEST_F(TurmaHorariosTest, AFinalWeekPassedThroughIsCheckedAgainstAnInitialWeekMoved)
{
    oferecimento(db, 10, 2006012);
    // The final week is never typed. 16-15 ends before it starts; 25 is within 10 + 18 = 28 as
    // stored but past 5 + 18 = 23 once the start moves to 5; 3-15 fits and gives no warning.
    const struct
    {
        const char* nome;
        int semanaInicial, semanaFinal; // as stored
        const char* inicialDigitada;
        bool avisa;
        const char* gravadas;
    } casos[] = {
        {"moved past the final week", 1, 15, "16", true, "16-15"},
        {"moved back, the final week past the class's weeks", 10, 25, "5", true, "5-25"},
        {"moved within the pair", 1, 15, "3", false, "3-15"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        alteraSlotDeSemanas(c.semanaInicial, c.semanaFinal);
        auto* inicial = w<QLineEdit>("EditSemanaInicial");
        auto* final_ = w<QLineEdit>("EditSemanaFinal");
        testsupport::digitaSobre(inicial, QString::fromLatin1(c.inicialDigitada));
        QTest::keyClick(inicial, Qt::Key_Tab);
        // The test relies on the final week coming right after the initial one in the tab order,
        // and stops here if it does not.
        ASSERT_TRUE(final_->hasFocus());
        QTest::keyClick(final_, Qt::Key_Tab);
        EXPECT_EQ(novasMensagens(),
                  c.avisa ? QStringList{QStringLiteral("Valor Inválido em Semana Final.")}
                          : QStringList());
        // The focus stays in the final week exactly when the warning was raised.
        EXPECT_EQ(final_->hasFocus(), c.avisa);
        // The focus may still be in the box that was warned about; the save goes through without
        // raising the warning a second time.
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(barra(), QStringLiteral("11100")) << "saved";
        EXPECT_EQ(valor(QStringLiteral("SELECT SemanaInicial || '-' || SemanaFinal FROM "
                                       "HORARIOTURMA")),
                  QString::fromLatin1(c.gravadas));
    }
}

// An end stored otherwise than one hour a period (periods of 50 minutes)
// stays while the focus only passes through the start and the periods, or is
// still in one of them at the save; a start or periods changed make it again.
TEST_F(TurmaHorariosTest, TheEndIsMadeAgainOnlyFromAStartOrPeriodsChanged)
{
    oferecimento(db, 10, 2006012);
    // In the first four cases the stored end, 950, has to survive. In the last two it is made
    // again at one hour a period: 900 with 2 periods gives 1100, and 800 with 3 gives 1100.
    const struct
    {
        const char* nome;
        const char* caixa;
        const char* digitado; // none: passed through with Tab, then Return
        bool salvaNaCaixa;    // saved by the toolbar with the focus in the box
        const char* gravado;
    } casos[] = {
        {"passing through the start", "MaskEditHoraInicio", nullptr, false,
         "2006012-2006012 2 800-950 1-14 2"},
        {"passing through the periods", "DBEditNumPeriodos", nullptr, false,
         "2006012-2006012 2 800-950 1-14 2"},
        {"saved in the start", "MaskEditHoraInicio", nullptr, true,
         "2006012-2006012 2 800-950 1-14 2"},
        {"saved in the periods", "DBEditNumPeriodos", nullptr, true,
         "2006012-2006012 2 800-950 1-14 2"},
        {"the start changed", "MaskEditHoraInicio", "0900", false,
         "2006012-2006012 2 900-1100 1-14 2"},
        {"the periods changed and saved in the box", "DBEditNumPeriodos", "3", true,
         "2006012-2006012 2 800-1100 1-14 3"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        exec(QStringLiteral("DELETE FROM HORARIOTURMA"));
        // One hour a period would give 1000 for this slot, so an end of 950 shows at once whether
        // it was worked out again. The slot is seeded open-ended, and saving it ends it in 2006/1.
        horario(db, {.atividade = 10, .inicio = 2006012, .horaFim = 950});
        if (!janela)
            abre("2006/1", TFormTurma::AbaHorario);
        else
            mostraOferecimento("2006/1", TFormTurma::AbaHorario);
        aciona("ActionAlterar");
        // Gives the save a real change in the cases where the start and the periods are left
        // alone; the 1-14 in each expected row proves that the record was written.
        digita("EditSemanaFinal", QStringLiteral("14"));
        auto* caixa = w<QLineEdit>(c.caixa);
        testsupport::foca(caixa);
        if (c.digitado) {
            caixa->clear();
            caixa->setCursorPosition(0);
            QTest::keyClicks(caixa, QString::fromLatin1(c.digitado));
        }
        // Leaves the box by both keys, Tab and then Return after coming back, since either could
        // set off the calculation.
        if (!c.salvaNaCaixa) {
            QTest::keyClick(caixa, Qt::Key_Tab);
            testsupport::foca(caixa);
            QTest::keyClick(caixa, Qt::Key_Return);
        }
        // The case means something only if the box still has the focus, so that Save itself has to
        // deal with a box nobody has left.
        if (c.salvaNaCaixa) {
            ASSERT_TRUE(caixa->hasFocus());
        }
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(gravados(), QStringList{QString::fromLatin1(c.gravado)});
    }
}

TEST_F(TurmaHorariosTest, AClosedOfferingsTimetableIsNotChanged)
{
    // The last argument, which the other tests leave out, makes this offering a closed one.
    oferecimento(db, 10, 2006012, "A", 1, "S");
    horario(db, {.atividade = 10, .slot = 1, .inicio = 2006012, .fim = 2006012});
    abre("2006/1", TFormTurma::AbaHorario);
    // No answer is prepared for the delete: the closed class is refused before any confirmation is
    // asked, so the refusal is the one message for all three actions.
    for (const char* acao : {"ActionNovo", "ActionAlterar", "ActionExcluir"}) {
        aciona(acao);
        EXPECT_EQ(novasMensagens(),
                  QStringList{QStringLiteral("Turma Fechada! Para poder alterar deve abrí-la!")})
            << acao;
    }
    // The toolbar is checked once after the three attempts: had one of them entered edit, it would
    // read 00011.
    EXPECT_EQ(barra(), QStringLiteral("11100")) << "still browsing";
    EXPECT_EQ(gravados().size(), 1);
}

} // namespace
