/*
 * Drives the grade window and its dialogs with simulated clicks and keys, then compares the list,
 * the messages and the stored row with what is expected. The usual path is to add students, open
 * the window on a program, period and class, double-click a student, change the boxes and press
 * OK. The helpers share the window pointer, so the window has to be opened before the list or a
 * dialog is asked for. Messages are taken out as they are read, and a bare read before a click
 * drops the older ones. Several tests change the stored row between the dialog's reading and OK,
 * to show that such a write is refused.
 */
#include "ensino/formapropriaconceito.h"
#include "frame/direitos.h"
#include "frame/formpreview.h"
#include "platform/db/engine.h"
#include "tests/ensino/conceitosfixture.h"
#include "tests/ensino/outramesa.h"
#include "tests/support/digita.h"
#include "tests/support/golden.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionHeader>

namespace {

using namespace conceitostest;
using ensino::TForm2;
using ensino::TFormApropriaConceito;

// Written for activity 10. The test that closes activity 11 replaces "10" by "11" in it, which
// changes both the name and the code in brackets.
const QString kFechada = QStringLiteral("A turma Atividade 10 - (AT10) esta Fechada!\n Não é "
                                        "permitida qualquer alteração relacionada a esta Turma!");

// Helpers for working the window as a person would. Those that read the list or open a dialog go
// through janela, so abre, or a test that sets janela itself, has to come first.
class ApropriaConceitoTest : public ConceitosTest
{
protected:
    // The window on the program, the period and the activity's class.
    TFormApropriaConceito* abre(qlonglong atividade = 10)
    {
        aciona("ActionApropriaConceito");
        janela = qobject_cast<TFormApropriaConceito*>(ativa());
        EXPECT_NE(janela, nullptr);
        // The order is forced by the window: the period picker refuses to open without a program,
        // and the activity's button starts disabled.
        escolhe(*janela, "ComboEdit1Botao", "CodOrgao", 200);
        escolhe(*janela, "ComboPeriodoBotao", "CodPeriodoLetivo", kPeriodo);
        escolhe(*janela, "ComboAtividadeBotao", "CodAtividadeEnsino", atividade);
        return janela;
    }

    ui::DBGrid* grade() const { return janela->findChild<ui::DBGrid*>(QStringLiteral("DBGrid1")); }

    // Column by column, the rows the list shows.
    QStringList linhas() const
    {
        QStringList out;
        const QAbstractItemModel* m = grade()->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList celulas;
            // The four columns are name, grade, relation and attendance. A missing grade leaves
            // two bars together, as in "Bruno Reis||Dispensado|95,50".
            for (int c = 0; c < 4; ++c)
                celulas << m->index(r, c).data().toString();
            out << celulas.join(QLatin1Char('|'));
        }
        return out;
    }

    // A double click on the student's row opens a grade dialog.
    TForm2* dialogo(const QString& nome)
    {
        const QAbstractItemModel* m = grade()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data().toString() == nome) {
                const QRect celula = grade()->visualRect(m->index(r, 0));
                // visualRect answers in the viewport's coordinates, so the clicks go to the
                // viewport and not to the grid. The single click first makes the row current, as
                // it happens with a real mouse.
                QTest::mouseClick(grade()->viewport(), Qt::LeftButton, {}, celula.center());
                QTest::mouseDClick(grade()->viewport(), Qt::LeftButton, {}, celula.center());
                settle();
                // Dialogs already open are children of the window too; taking the last one is what
                // tells a second dialog from the first.
                const QList<TForm2*> abertos = janela->findChildren<TForm2*>();
                return abertos.isEmpty() ? nullptr : abertos.last();
            }
        // An unknown name marks the test as failed and gives null, which callers check with an
        // ASSERT before they use the dialog.
        ADD_FAILURE() << "no row " << nome.toStdString();
        return nullptr;
    }

    // Finds a child by type and object name together. A mismatch in either records a failure that
    // names the widget.
    template <class T> static T* w(QWidget* d, const char* nome)
    {
        T* x = d->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(x, nullptr) << nome;
        return x;
    }

    // Picks an entry of a list by its text with the arrow keys, as a person does.
    static void escolheNaLista(QComboBox* c, const QString& texto)
    {
        // findText gives -1 for a text that is not in the list. Without this stop the loop below
        // would press Up at the first entry for ever, since the index never gets down to -1.
        const int alvo = c->findText(texto);
        ASSERT_GE(alvo, 0) << texto.toStdString();
        testsupport::foca(c);
        // Moves one entry per key, so the entries in between become current for a moment. The list
        // must be enabled, or no key would move it and the loop would not end.
        while (c->currentIndex() != alvo)
            QTest::keyClick(c, c->currentIndex() < alvo ? Qt::Key_Down : Qt::Key_Up);
    }

    // Takes the five digits without the comma, which the box's mask supplies: "08500" reads 085,00
    // and "10001" reads 100,01. The cursor goes to the start so that the first digit lands in the
    // first place.
    static void digitaFrequencia(QWidget* d, const char* digitos)
    {
        auto* e = w<QLineEdit>(d, "MaskEdit1");
        e->selectAll();
        e->setCursorPosition(0);
        e->clear();
        QTest::keyClicks(e, QString::fromLatin1(digitos));
    }

    // Reads the number kept with the chosen entry, not its text, so it can be compared with the
    // stored relation type.
    static int tipo(QWidget* d) { return w<QComboBox>(d, "ComboBox2")->currentData().toInt(); }

    // Gives the stored row as type, grade and attendance, for example "3 D 70.00". Null becomes a
    // dash, which keeps it apart from a stored 0, shown as "0.00". The first row found is the one
    // read, so a test should keep one row per person.
    QString linhaGravada(int pessoa)
    {
        const db::RowSet r =
            db::select(db,
                       QStringLiteral("SELECT TipoRelacao, Conceito, Frequencia FROM "
                                      "HISTORICOMATRICULATURMAPG WHERE CodPessoa = :P"),
                       {{QStringLiteral("P"), pessoa}});
        const QVariant c = r.value(0, 1), f = r.value(0, 2);
        return QStringLiteral("%1 %2 %3")
            .arg(r.integer(0, QStringLiteral("TipoRelacao")))
            .arg(c.isNull() ? QStringLiteral("-") : c.toString())
            .arg(f.isNull() ? QStringLiteral("-") : QString::number(f.toDouble(), 'f', 2));
    }

    // Set by abre, or directly by a test that opens the window itself. The fixture does not delete
    // it.
    TFormApropriaConceito* janela = nullptr;
};

TEST_F(ApropriaConceitoTest, ListsTheStudentsOfTheGradedTypesWithoutAttendanceAsADash)
{
    aluno(1, 10, 6, nullptr, 0);
    aluno(2, 10, 10, nullptr, 95.5);
    // Type 5 is not among the graded types, so this student must be missing from the list although
    // he has both a grade and an attendance.
    aluno(3, 10, 5, "B", 90);
    aluno(4, 10, 2, "A");
    abre();
    EXPECT_EQ(novasMensagens().join(QLatin1Char('|')).toStdString(), "");
    // An attendance of 0 (Ana) and one that was not given (Davi) both appear as a dash.
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("Ana Lima||Relação 6| - "),
                                     QStringLiteral("Bruno Reis||Dispensado|95,50"),
                                     QStringLiteral("Davi Souza|A|Relação 2| - ")}));
    EXPECT_EQ(barra(), QStringLiteral("00000")) << "the list is written only by the dialog";
}

TEST_F(ApropriaConceitoTest, AClassWithoutGradedStudentsOrClosedLoadsNothing)
{
    // The class does have a student, but of type 5, so for this window it counts as empty.
    aluno(1, 10, 5);
    abre();
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Turma sem alunos matriculados!")});
    EXPECT_EQ(linhas(), QStringList());

    // Type 2 is a graded type, so the refusal that follows can come from the closed flag alone and
    // not from an empty class.
    aluno(2, 11, 2, "A");
    exec(QStringLiteral("UPDATE HISTORICOTURMA SET IndicadorFechamentoTurma = 'S' WHERE "
                        "CodAtividadeEnsino = 11"));
    escolhe(*janela, "ComboAtividadeBotao", "CodAtividadeEnsino", 11);
    EXPECT_EQ(novasMensagens(),
              QStringList{kFechada}.replaceInStrings(QStringLiteral("10"), QStringLiteral("11")));
    EXPECT_FALSE(janela->QueryAluno.isActive());
}

TEST_F(ApropriaConceitoTest, TheGradeDialogFollowsTheRulesAndWritesGradeTypeAndAttendance)
{
    aluno(1, 10, 6, nullptr, 0);
    abre();
    TForm2* d = dialogo(QStringLiteral("Ana Lima"));
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    // The stored attendance is 0, which the dialog takes as not given and replaces by a proposal
    // of 100,00.
    EXPECT_EQ(w<QLineEdit>(d, "MaskEdit1")->displayText(), QStringLiteral("100,00"));
    auto* conceito = w<QComboBox>(d, "ComboBox1");
    auto* situacao = w<QComboBox>(d, "ComboBox2");

    // A grade gives the type: passing 2, none 1, failing 3; "FF" with more
    // than 75% attendance warns.
    const struct
    {
        // The grade to pick, the relation type it must select, and the message it must raise; an
        // empty text means no message.
        const char* nota;
        int tipo;
        const char* aviso;
    } regras[] = {{"C", 2, ""}, {"", 1, ""}, {"FF", 3, "Atenção para a freqüencia!"}, {"D", 3, ""}};
    // The rows run on the same dialog, so each one starts from what the row before left.
    // Attendance stays at 100,00 throughout, which is why "FF" warns here and "D" does not.
    for (const auto& r : regras) {
        escolheNaLista(conceito, QString::fromLatin1(r.nota));
        EXPECT_EQ(tipo(d), r.tipo) << r.nota;
        EXPECT_EQ(novasMensagens().join(QLatin1Char('|')), QString::fromUtf8(r.aviso)) << r.nota;
    }

    // Type 10 clears and locks the grade; type 2 unlocks it.
    escolheNaLista(situacao, QStringLiteral("Dispensado"));
    EXPECT_EQ(conceito->currentText(), QString());
    EXPECT_FALSE(conceito->isEnabled());
    escolheNaLista(situacao, QStringLiteral("Relação 2"));
    EXPECT_TRUE(conceito->isEnabled());

    auto* ok = w<QPushButton>(d, "Button1");
    // "Dispensado" emptied the grade and going back to type 2 did not restore it, so OK finds type
    // 2 without a grade and refuses.
    ok->click();
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Conceito deve receber algum valor!")});
    escolheNaLista(conceito, QStringLiteral("B"));
    // Reads 100,01, the smallest value the box can show above the limit.
    digitaFrequencia(d, "10001");
    ok->click();
    EXPECT_EQ(novasMensagens(),
              QStringList{QStringLiteral("O valor de freqüência deve estar entre 0% e 100%!")});
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(linhaGravada(1), QStringLiteral("6 - 0.00")) << "nothing written yet";

    // Becomes null when the dialog is destroyed. After a successful OK the plain pointer d can no
    // longer be used to ask.
    QPointer<TForm2> vivo(d);
    // "D" selects type 3 by itself. With 70% the message is just a question: the row is written
    // and the dialog closes all the same.
    escolheNaLista(conceito, QStringLiteral("D"));
    digitaFrequencia(d, "07000");
    ok->click();
    settle();
    EXPECT_EQ(novasMensagens(),
              QStringList{QStringLiteral(
                  "Para frequencia menor do que 75%, o conceito não deveria ser FF?")});
    EXPECT_EQ(linhaGravada(1), QStringLiteral("3 D 70.00"));
    EXPECT_TRUE(vivo.isNull()) << "the dialog closes after the write";
    EXPECT_EQ(linhas(), QStringList{QStringLiteral("Ana Lima|D|Relação 3|70,00")});
    EXPECT_EQ(janela->ConceitoAtual(), QStringLiteral("D"));
}

// An update that fails as a broken disk or another desk's lock would.
class FalhaAoAlterar
{
public:
    // Makes updates of the enrolment table fail from here until the object is destroyed.
    explicit FalhaAoAlterar(const QSqlDatabase& conexao) : m_conexao(conexao)
    {
        if (db::engineOf(m_conexao) == db::Engine::Sqlite) {
            // A TEMP trigger exists for the connection that created it alone, so the object must
            // be given the connection whose updates are to fail.
            db::exec(m_conexao,
                     QStringLiteral("CREATE TEMP TRIGGER falha BEFORE UPDATE ON "
                                    "HISTORICOMATRICULATURMAPG BEGIN SELECT RAISE(ABORT, "
                                    "'falha simulada'); END"));
            return;
        }
        // PostgreSQL triggers need a function of their own. The destructor drops the trigger but
        // leaves the function, and OR REPLACE lets a later object define it again.
        db::exec(m_conexao,
                 QStringLiteral("CREATE OR REPLACE FUNCTION ensinopesquisa.falha_simulada() "
                                "RETURNS trigger LANGUAGE plpgsql AS "
                                "$$ BEGIN RAISE EXCEPTION 'falha simulada'; END $$"));
        db::exec(m_conexao, QStringLiteral("CREATE TRIGGER falha BEFORE UPDATE ON "
                                           "historicomatriculaturmapg FOR EACH ROW EXECUTE "
                                           "FUNCTION ensinopesquisa.falha_simulada()"));
    }
    // Removing the trigger at the end of the scope lets the same test go on with updates that
    // work. On SQLite the name needs the temp schema in which the trigger was created.
    ~FalhaAoAlterar()
    {
        db::exec(m_conexao,
                 db::engineOf(m_conexao) == db::Engine::Sqlite
                     ? QStringLiteral("DROP TRIGGER temp.falha")
                     : QStringLiteral("DROP TRIGGER falha ON historicomatriculaturmapg"));
    }

private:
    // A handle to the same connection, kept because the destructor has to drop the trigger where
    // it was made.
    QSqlDatabase m_conexao;
};

TEST_F(ApropriaConceitoTest, AFailedOrRefusedWriteKeepsTheDialogAndChangesNoRow)
{
    aluno(1, 10, 6, nullptr, 80);
    abre();
    TForm2* d = dialogo(QStringLiteral("Ana Lima"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(w<QLineEdit>(d, "MaskEdit1")->displayText(), QStringLiteral("080,00"));
    escolheNaLista(w<QComboBox>(d, "ComboBox1"), QStringLiteral("A"));
    {
        // The inner scope limits the failure to this one OK; the second try below runs without the
        // trigger.
        FalhaAoAlterar falha(principalDb);
        w<QPushButton>(d, "Button1")->click();
        settle();
    }
    // The wording of a database error depends on the engine, so the test asks for exactly one
    // message that is not empty and leaves its text open.
    const QStringList vistas = novasMensagens();
    ASSERT_EQ(vistas.size(), 1);
    EXPECT_FALSE(vistas.first().isEmpty());
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(w<QComboBox>(d, "ComboBox1")->currentText(), QStringLiteral("A"));
    EXPECT_EQ(linhaGravada(1), QStringLiteral("6 - 80.00"));
    EXPECT_EQ(janela->ConceitoAtual(), QString()) << "the window keeps the stored grade";

    // Closed by another desk after the list was read.
    exec(QStringLiteral("UPDATE HISTORICOTURMA SET IndicadorFechamentoTurma = 'S'"));
    // The same dialog still holds the grade "A". With the trigger gone, what stops the write now
    // is the class closed in the meantime, and the message says so.
    w<QPushButton>(d, "Button1")->click();
    settle();
    EXPECT_EQ(novasMensagens(), QStringList{kFechada});
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(linhaGravada(1), QStringLiteral("6 - 80.00"));
}

TEST_F(ApropriaConceitoTest, AGradeForAnEnrolmentAnotherDeskRemovedIsRefusedAndTheDialogStays)
{
    aluno(1, 10, 6, nullptr, 80);
    abre();
    TForm2* d = dialogo(QStringLiteral("Ana Lima"));
    ASSERT_NE(d, nullptr);
    escolheNaLista(w<QComboBox>(d, "ComboBox1"), QStringLiteral("A"));
    // The deletion goes through the connection that this helper passes to the function, apart from
    // the fixture's own calls, and happens after the dialog has read the row.
    ensinotest::OutraMesa outra(tdb->entry());
    outra.grava([](const QSqlDatabase& c) {
        db::exec(c, QStringLiteral("DELETE FROM HISTORICOMATRICULATURMAPG WHERE CodPessoa = 1"));
    });
    // Drops what was said so far, so that the comparison below sees just the answer to OK.
    novasMensagens();
    w<QPushButton>(d, "Button1")->click();
    settle();
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("A matrícula deste aluno na turma foi "
                                                           "excluída por outro usuário!")});
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(janela->ConceitoAtual(), QString()) << "nothing was written";
}

// The dialog writes over the grade, attendance and relation it read only
// while they are stored so still: another desk's change since is refused
// with the usual message, the dialog keeping what was typed.
TEST_F(ApropriaConceitoTest, AGradeOverAnotherDesksChangeSinceTheDialogReadItIsRefused)
{
    struct Caso
    {
        const char* outraMesa; // what another desk sets; none: nothing
        // The stored row expected after OK, in the form linhaGravada gives.
        const char* linha;
    };
    // The first case has no rival and saves all three values: type 6 becomes 2, the grade "A" and
    // 85. The others change the grade with its type, the attendance, or the type alone; any one of
    // these must be enough to refuse, and the rival's row must remain as it set it.
    const Caso casos[] = {
        {nullptr, "2 A 85.00"},
        {"Conceito = 'B', TipoRelacao = 2", "2 B 80.00"},
        {"Frequencia = 90", "6 - 90.00"},
        {"TipoRelacao = 1", "1 - 80.00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.outraMesa ? c.outraMesa : "none");
        // Starts the round from a single fresh row, so nothing written in the round before is
        // carried over.
        exec(QStringLiteral("DELETE FROM HISTORICOMATRICULATURMAPG"));
        aluno(1, 10, 6, nullptr, 80);
        abre();
        TForm2* d = dialogo(QStringLiteral("Ana Lima"));
        ASSERT_NE(d, nullptr);
        QPointer<TForm2> vivo(d);
        escolheNaLista(w<QComboBox>(d, "ComboBox1"), QStringLiteral("A"));
        digitaFrequencia(d, "08500");
        // Must come after the dialog has read the row and before OK; done earlier, the dialog
        // would simply read the new value and find no conflict.
        if (c.outraMesa)
            exec(QStringLiteral("UPDATE HISTORICOMATRICULATURMAPG SET ") +
                 QLatin1String(c.outraMesa));
        novasMensagens();
        w<QPushButton>(d, "Button1")->click();
        settle();
        EXPECT_EQ(linhaGravada(1), QLatin1String(c.linha));
        if (!c.outraMesa) {
            EXPECT_EQ(novasMensagens(), QStringList());
            EXPECT_TRUE(vivo.isNull()) << "the dialog closes after the write";
            EXPECT_EQ(janela->ConceitoAtual(), QStringLiteral("A"));
        } else {
            EXPECT_EQ(novasMensagens(),
                      QStringList{QStringLiteral("O registro foi alterado ou excluído por outro "
                                                 "usuário; nenhuma linha foi afetada pela "
                                                 "alteração.")});
            ASSERT_FALSE(vivo.isNull()) << "a refusal keeps the dialog";
            EXPECT_EQ(w<QComboBox>(d, "ComboBox1")->currentText(), QStringLiteral("A"));
            // The typed 085,00 is still there, not the stored 80 or 90, so a refusal costs the
            // person no typing.
            EXPECT_EQ(w<QLineEdit>(d, "MaskEdit1")->displayText(), QStringLiteral("085,00"));
            EXPECT_EQ(janela->ConceitoAtual(), QString()) << "nothing was written";
        }
        // Closes the window with any dialog a refusal left open, so that the next round opens and
        // reads everything anew.
        principal->mdiArea()->closeAllSubWindows();
        settle();
    }
}

// A stored attendance is shown as it stands while the box's five digits can
// show it, above 100 too, and OK then refuses it; none (null or 0) and what
// the box cannot show (another system's value) propose full attendance,
// which OK stores.
TEST_F(ApropriaConceitoTest, TheStoredAttendanceIsShownWhenTheBoxCanShowIt)
{
    const QString recusa = QStringLiteral("O valor de freqüência deve estar entre 0% e 100%!");
    struct Caso
    {
        // What is stored, what the box shows, the message after OK and the row afterwards. The
        // first is SQL text put into the UPDATE as it stands, so text values such as 'NaN' bring
        // their own quotes.
        QString gravada, mostrada, mensagem, linha;
    };
    // 82.5 is shown as 082,50 and OK keeps 82.50; 150 is shown as 150,00, refused, and stays.
    // Null, 0, NaN and -5 give 100,00, which OK then stores. Of the values added for SQLite,
    // 999.996 rounds to 1000.00 and needs a sixth digit, and 9e999 overflows to infinity.
    QList<Caso> casos = {
        {QStringLiteral("NULL"), QStringLiteral("100,00"), {}, QStringLiteral("6 - 100.00")},
        {QStringLiteral("0"), QStringLiteral("100,00"), {}, QStringLiteral("6 - 100.00")},
        {QStringLiteral("82.5"), QStringLiteral("082,50"), {}, QStringLiteral("6 - 82.50")},
        {QStringLiteral("150"), QStringLiteral("150,00"), recusa, QStringLiteral("6 - 150.00")},
        {QStringLiteral("999.99"), QStringLiteral("999,99"), recusa, QStringLiteral("6 - 999.99")},
        {QStringLiteral("'NaN'"), QStringLiteral("100,00"), {}, QStringLiteral("6 - 100.00")},
        {QStringLiteral("-5"), QStringLiteral("100,00"), {}, QStringLiteral("6 - 100.00")},
    };
    // Values the other engine's column cannot hold.
    if (testsupport::testEngine() == db::Engine::Sqlite)
        for (const char* v : {"999.996", "1000", "1e30", "9e999", "'muito'"})
            casos.append({QString::fromLatin1(v),
                          QStringLiteral("100,00"),
                          {},
                          QStringLiteral("6 - 100.00")});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.gravada.toStdString());
        exec(QStringLiteral("DELETE FROM HISTORICOMATRICULATURMAPG"));
        // Inserts the student without an attendance; the UPDATE then stores the case's literal,
        // which could not be passed through the helper as a number.
        aluno(1, 10, 6);
        exec(QStringLiteral("UPDATE HISTORICOMATRICULATURMAPG SET Frequencia = %1").arg(c.gravada));
        abre();
        novasMensagens();
        TForm2* d = dialogo(QStringLiteral("Ana Lima"));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(w<QLineEdit>(d, "MaskEdit1")->displayText(), c.mostrada);
        QPointer<TForm2> vivo(d);
        w<QPushButton>(d, "Button1")->click();
        settle();
        EXPECT_EQ(novasMensagens(), c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem});
        // An expected message and a dialog still open go together: the pointer is null exactly
        // when no refusal was expected.
        EXPECT_EQ(vivo.isNull(), c.mensagem.isEmpty()) << "a refusal keeps the dialog";
        EXPECT_EQ(linhaGravada(1), c.linha);
        principal->mdiArea()->closeAllSubWindows();
        settle();
    }
}

// OK writes only what the dialog's boxes changed: a grade or an attendance
// another program stored that a box cannot show as stored stays byte for
// byte while the person leaves that box alone, and the person's change in
// the other box is saved; another desk's change of that value since the
// read is refused.
TEST_F(ApropriaConceitoTest, OkWritesOnlyWhatItChangesAndKeepsWhatTheBoxesCannotShow)
{
    const bool sqlite = testsupport::testEngine() == db::Engine::Sqlite;
    // Each case puts a value the box cannot show into one column and lets the person edit the
    // other one. With digitaNota the attendance holds the odd value and a grade is picked; without
    // it the grade is odd and an attendance is typed.
    const struct
    {
        const char* nome;
        // The engines the case runs on. A lone byte C9 is not valid UTF-8 but SQLite keeps it as
        // text, and the X'..' form used to write it is SQLite's own blob literal.
        bool valeNoSqlite, valeNoPostgres;
        const char* coluna;
        const char* gravado;   // what another program stored
        const char* outraMesa; // another desk's value after the read
        bool digitaNota;       // else the attendance is typed
    } casos[] = {
        {"a grade with a trailing space", true, true, "Conceito", "'A '", "'B '", false},
        {"a grade in lower case", true, true, "Conceito", "'a'", "'b'", false},
        {"a grade in Latin-1 bytes", true, false, "Conceito", "CAST(X'C9' AS TEXT)",
         "CAST(X'C8' AS TEXT)", false},
        {"an attendance past two decimals", true, false, "Frequencia", "82.456", "82.457", true},
    };
    const QString recusa = QStringLiteral("O registro foi alterado ou excluído por outro usuário; "
                                          "nenhuma linha foi afetada pela alteração.");
    for (const auto& c : casos) {
        if (!(sqlite ? c.valeNoSqlite : c.valeNoPostgres))
            continue;
        const QString coluna = QLatin1String(c.coluna);
        // The column as stored: SQLite's storage class and bytes, PostgreSQL's text.
        const auto cru = [&] {
            // The storage class and the hex bytes show differences that a text comparison could
            // hide: 'A ' comes out as "text 4120", and a trimmed grade would end at 41.
            const QVariant v = db::selectValue(
                db, (sqlite ? QStringLiteral("SELECT typeof(%1) || ' ' || hex(CAST(%1 AS BLOB)) "
                                             "FROM HISTORICOMATRICULATURMAPG")
                            : QStringLiteral("SELECT CAST(%1 AS TEXT) FROM "
                                             "HISTORICOMATRICULATURMAPG"))
                        .arg(coluna));
            return v.toString();
        };
        // What the person's edit sets, as stored.
        const auto editado = [&] {
            // Looks at the column the person edits, the opposite of the one cru reads. Attendance
            // is brought to two decimals so that both engines give the same text; a null grade
            // comes out empty.
            const QVariant v = db::selectValue(
                db, c.digitaNota ? QStringLiteral("SELECT Conceito FROM HISTORICOMATRICULATURMAPG")
                                 : QStringLiteral("SELECT Frequencia FROM "
                                                  "HISTORICOMATRICULATURMAPG"));
            return c.digitaNota ? v.toString() : QString::number(v.toDouble(), 'f', 2);
        };
        // Runs the case once undisturbed and once with a rival change to the odd value after the
        // dialog has read it.
        for (const bool outraMesa : {false, true}) {
            SCOPED_TRACE(std::string(c.nome) + (outraMesa ? ", another desk's change" : ""));
            exec(QStringLiteral("DELETE FROM HISTORICOMATRICULATURMAPG"));
            // Gives the column to be edited a known start, no grade and 80, before the odd value
            // replaces the other one.
            aluno(1, 10, 6, nullptr, 80);
            exec(QStringLiteral("UPDATE HISTORICOMATRICULATURMAPG SET %1 = %2")
                     .arg(coluna, QLatin1String(c.gravado)));
            // Both are taken before the window opens: lido is the raw odd value that must survive
            // an undisturbed OK, antes the edited column as it must remain after a refusal.
            const QString lido = cru();
            const QString antes = editado();
            abre();
            TForm2* d = dialogo(QStringLiteral("Ana Lima"));
            ASSERT_NE(d, nullptr);
            if (c.digitaNota)
                escolheNaLista(w<QComboBox>(d, "ComboBox1"), QStringLiteral("B"));
            else
                digitaFrequencia(d, "09000");
            // The raw value expected at the end: the one first stored or, when another desk wrote
            // in between, that desk's value.
            QString depois = lido;
            if (outraMesa) {
                exec(QStringLiteral("UPDATE HISTORICOMATRICULATURMAPG SET %1 = %2")
                         .arg(coluna, QLatin1String(c.outraMesa)));
                depois = cru();
            }
            novasMensagens();
            w<QPushButton>(d, "Button1")->click();
            settle();
            EXPECT_EQ(novasMensagens(), outraMesa ? QStringList{recusa} : QStringList());
            // A refusal saves nothing, so the person's own edit must be absent too: 80.00 or an
            // empty grade remains. Otherwise the edit is there, "B" or 90.00.
            EXPECT_EQ(editado(), outraMesa      ? antes
                                 : c.digitaNota ? QStringLiteral("B")
                                                : QStringLiteral("90.00"));
            EXPECT_EQ(cru(), depois) << "stored before: " << lido.toStdString();
            principal->mdiArea()->closeAllSubWindows();
            settle();
        }
    }
}

// After OK was refused for another desk's change, Cancelar closes the
// dialog and the list shows the student as now stored, so that the grade
// given again over it is saved.
TEST_F(ApropriaConceitoTest, CancelAfterARefusalShowsTheRowAsItNowStandsAndTheRetrySaves)
{
    aluno(1, 10, 6, nullptr, 80);
    // The second student makes the check of the current row meaningful: a list that merely went
    // back to its start would stand on row 0, not on row 1.
    aluno(2, 10, 6, nullptr, 85);
    abre();
    TForm2* d = dialogo(QStringLiteral("Bruno Reis"));
    ASSERT_NE(d, nullptr);
    escolheNaLista(w<QComboBox>(d, "ComboBox1"), QStringLiteral("A"));
    exec(
        QStringLiteral("UPDATE HISTORICOMATRICULATURMAPG SET Frequencia = 90 WHERE CodPessoa = 2"));
    novasMensagens();
    w<QPushButton>(d, "Button1")->click();
    settle();
    EXPECT_EQ(novasMensagens(),
              QStringList{QStringLiteral("O registro foi alterado ou excluído por outro usuário; "
                                         "nenhuma linha foi afetada pela alteração.")});
    QPointer<TForm2> vivo(d);
    // Button2 is Cancelar. It writes nothing, yet the list has to be read again here, or it would
    // go on showing 85,00.
    w<QPushButton>(d, "Button2")->click();
    settle();
    EXPECT_TRUE(vivo.isNull()) << "Cancelar closes the dialog";
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("Ana Lima||Relação 6|80,00"),
                                     QStringLiteral("Bruno Reis||Relação 6|90,00")}));
    EXPECT_EQ(grade()->currentIndex().row(), 1) << "on the same student";

    d = dialogo(QStringLiteral("Bruno Reis"));
    ASSERT_NE(d, nullptr);
    // The new dialog starts from the stored 90, so what it read agrees with the row and the same
    // grade that was refused before is now saved.
    EXPECT_EQ(w<QLineEdit>(d, "MaskEdit1")->displayText(), QStringLiteral("090,00"));
    escolheNaLista(w<QComboBox>(d, "ComboBox1"), QStringLiteral("A"));
    w<QPushButton>(d, "Button1")->click();
    settle();
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(linhaGravada(2), QStringLiteral("2 A 90.00"));
}

TEST_F(ApropriaConceitoTest, DialogsCloseWithTheirWindow)
{
    aluno(1, 10, 6);
    aluno(2, 10, 2, "B");
    abre();
    // Tracked pointers, since both dialogs are to be destroyed together with the window and are
    // looked at after that.
    QPointer<TForm2> a(dialogo(QStringLiteral("Ana Lima")));
    QPointer<TForm2> b(dialogo(QStringLiteral("Bruno Reis")));
    ASSERT_FALSE(a.isNull());
    ASSERT_FALSE(b.isNull());
    EXPECT_NE(a.data(), b.data()) << "one dialog per double click";
    principal->mdiArea()->closeAllSubWindows();
    settle();
    EXPECT_TRUE(a.isNull());
    EXPECT_TRUE(b.isNull());
}

TEST_F(ApropriaConceitoTest, ARestrictedUserStartsOnTheFirstProgramHisRightsGive)
{
    // A second program outside the user's rights. Its code 150 is lower than 200 and its name
    // comes first in the alphabet, so a window that ignored the rights would not be likely to
    // start on "Programa de Física".
    testsupport::insere(
        db, testsupport::Unidade{.codigo = 150, .nome = QStringLiteral("Programa de Biologia")});
    testsupport::insere(db, testsupport::Programa{2, 150});
    // Scope and rights are set before the window opens, because the program it starts on is chosen
    // at that moment.
    principal->usuario.EscopoTotal = false;
    frame::criaTabelaDireitos(principalDb, {frame::EscopoOrgao{200, QStringLiteral("E")}},
                              {{QStringLiteral("pg0108"), true, true, true}});
    aciona("ActionApropriaConceito");
    auto* j = qobject_cast<TFormApropriaConceito*>(ativa());
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->findChild<QLineEdit*>(QStringLiteral("ComboEdit1"))->text(),
              QStringLiteral("Programa de Física"));

    // The search offers the same programs only.
    QStringList listados;
    // Queued before the click, since the script has to be ready when the search opens. It notes
    // the programs offered and then picks one.
    dialogs->addScript([&listados](QDialog& d) {
        db::DataSet& linhas =
            *d.findChild<ui::DBGrid*>(QStringLiteral("Grid"))->dataSource()->dataSet();
        // Walks the data set and not the visible rows, so programs scrolled out of view are
        // counted as well.
        for (linhas.first(); !linhas.eof(); linhas.next())
            listados << linhas.field(QStringLiteral("NomeOrgao")).asString();
        escolheNaPesquisa(d, QStringLiteral("CodOrgao"), 200);
    });
    j->findChild<QToolButton*>(QStringLiteral("ComboEdit1Botao"))->click();
    voltaDoDialogo();
    EXPECT_EQ(listados, QStringList{QStringLiteral("Programa de Física")});
}

// The headings of the window's pickers that the room the style leaves for
// a heading's text (beside the order arrow, when shown) would cut.
QStringList titulosCortados(QDialog& d)
{
    auto* grade = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
    QHeaderView* titulos = grade->horizontalHeader();
    QStringList cortados;
    for (int c = 0; c < titulos->count(); ++c) {
        if (titulos->isSectionHidden(c))
            continue;
        // Describes the heading to the style much as the header does when it paints, so that the
        // style answers with the room it really leaves for the text, less its margins and the
        // arrow.
        QStyleOptionHeader opcao;
        opcao.initFrom(titulos);
        opcao.state |= QStyle::State_Horizontal;
        opcao.rect = QRect(0, 0, titulos->sectionSize(c), titulos->height());
        opcao.section = c;
        opcao.text = grade->model()->headerData(c, Qt::Horizontal).toString();
        // The arrow takes room from the text in the sorted column alone, so the other columns are
        // measured without it.
        if (titulos->isSortIndicatorShown() && titulos->sortIndicatorSection() == c)
            opcao.sortIndicator = QStyleOptionHeader::SortDown;
        const QRect rotulo =
            titulos->style()->subElementRect(QStyle::SE_HeaderLabel, &opcao, titulos);
        // A text exactly as wide as its room still fits.
        if (titulos->fontMetrics().horizontalAdvance(opcao.text) > rotulo.width())
            cortados << opcao.text;
    }
    return cortados;
}

// Every heading of the program, period and class pickers fits its column,
// the column of the period ("Período Letivo") too.
TEST_F(ApropriaConceitoTest, ThePickersHeadingsFitTheirColumns)
{
    aciona("ActionApropriaConceito");
    janela = qobject_cast<TFormApropriaConceito*>(ativa());
    ASSERT_NE(janela, nullptr);
    // The order matters: the value picked in one picker is what allows the next to be opened,
    // first the program, then the period, then the class.
    const struct
    {
        const char* botao;
        const char* campo;
        QVariant valor;
    } pickers[] = {{"ComboEdit1Botao", "CodOrgao", 200},
                   {"ComboPeriodoBotao", "CodPeriodoLetivo", kPeriodo},
                   {"ComboAtividadeBotao", "CodAtividadeEnsino", 10}};
    for (const auto& p : pickers) {
        SCOPED_TRACE(p.botao);
        // If the script never runs, this entry stays and the comparison with an empty list fails,
        // so a picker that did not open cannot pass.
        QStringList cortados{QStringLiteral("not shown")};
        dialogs->addScript([&](QDialog& d) {
            auto* grade = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
            // A picker may open with its list not yet loaded; listing everything first gives the
            // headings their columns and data.
            if (!grade->dataSource()->dataSet()->isActive())
                d.findChild<QPushButton*>(QStringLiteral("SBListarTodos"))->click();
            // Lets pending layout and resize events run, so that the widths measured are the final
            // ones.
            QCoreApplication::processEvents();
            cortados = titulosCortados(d);
            escolheNaPesquisa(d, QString::fromLatin1(p.campo), p.valor);
        });
        w<QToolButton>(janela, p.botao)->click();
        voltaDoDialogo();
        EXPECT_EQ(cortados, QStringList());
    }
}

TEST_F(ApropriaConceitoTest, APeriodNeedsAProgramFirst)
{
    aciona("ActionApropriaConceito");
    QWidget* j = ativa();
    ASSERT_NE(j, nullptr);
    // No program is proposed here, unlike for the user with restricted rights, and this is the
    // state in which the period must be refused.
    EXPECT_EQ(j->findChild<QLineEdit*>(QStringLiteral("ComboEdit1"))->text(), QString());
    j->findChild<QToolButton*>(QStringLiteral("ComboPeriodoBotao"))->click();
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Selecione um programa!")});
    EXPECT_FALSE(j->findChild<QToolButton*>(QStringLiteral("ComboAtividadeBotao"))->isEnabled());
}

TEST_F(ApropriaConceitoTest, TheReportCoversTheLoadedClassOnly)
{
    testsupport::GoldenClock relogio;
    // Both classes have a student with a type 2 grade, so the absence of activity 11 from the
    // report comes from the class chosen and not from a lack of data.
    aluno(1, 10, 2, "A", 90);
    aluno(2, 11, 2, "B", 85);
    abre();
    // Asks for the attendance column, which the last check looks for by its heading.
    w<QRadioButton>(janela, "RbFrequenciaSim")->click();
    w<QPushButton>(janela, "BVisualizar")->click();
    settle();
    auto* preview = principal->findChild<frame::TFormPreview*>();
    ASSERT_NE(preview, nullptr) << novasMensagens().join(QLatin1Char('|')).toStdString();
    QString textos;
    for (const report::Page& p : preview->documento().pages)
        textos += p.textLines().join(QLatin1Char('\n'));
    EXPECT_TRUE(textos.contains(QStringLiteral("Atividade 10")));
    EXPECT_FALSE(textos.contains(QStringLiteral("Atividade 11")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Freqüência"))) << "the attendance column is on";
}

// The session ends at the first reading of the list after the grade's
// commit (PostgreSQL): the grade is stored once and told saved, the dialog
// closes over the list read again, and the student's next grade is written
// over the one stored.
TEST_F(ApropriaConceitoTest, AGradeStoredWhenTheSessionEndsIsToldSavedAndTheNextIsWritten)
{
    if (testsupport::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "a SQLite connection has no server session to lose";
    aluno(1, 10, 6, nullptr, 80);
    aluno(2, 10, 6, nullptr, 85);
    // The two cut helpers work as a pair: this one names the table to watch before the window
    // opens, and cortaQuando later gives the condition for the cut, true once student 2 has the
    // grade "A" stored.
    cortaAposGravar(QStringLiteral("HISTORICOMATRICULATURMAPG"));
    abre();
    TForm2* d = dialogo(QStringLiteral("Bruno Reis"));
    ASSERT_NE(d, nullptr);
    escolheNaLista(w<QComboBox>(d, "ComboBox1"), QStringLiteral("A"));
    cortaQuando(QStringLiteral("SELECT COUNT(*) > 0 FROM HISTORICOMATRICULATURMAPG_GUARDADA WHERE "
                               "CodPessoa = 2 AND Conceito = 'A'"));
    novasMensagens();
    QPointer<TForm2> vivo(d);
    w<QPushButton>(d, "Button1")->click();
    settle();
    // Exactly one message is allowed, and it tells of a saved grade. An error here would invite
    // the person to enter a grade that is already stored.
    EXPECT_EQ(novasMensagens(), QStringList{janelatest::kSalvoSemAtualizar});
    EXPECT_TRUE(vivo.isNull()) << "the dialog closes as after any OK";
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("Ana Lima||Relação 6|80,00"),
                                     QStringLiteral("Bruno Reis|A|Relação 2|85,00")}));
    EXPECT_EQ(linhaGravada(2), QStringLiteral("2 A 85.00"));

    // The second grade shows that the window goes on working after the lost session: the new
    // dialog reads "2 A 85.00" and its OK replaces the grade with no conflict reported.
    d = dialogo(QStringLiteral("Bruno Reis"));
    ASSERT_NE(d, nullptr);
    escolheNaLista(w<QComboBox>(d, "ComboBox1"), QStringLiteral("B"));
    w<QPushButton>(d, "Button1")->click();
    settle();
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(linhaGravada(2), QStringLiteral("2 B 85.00"));
}

} // namespace
