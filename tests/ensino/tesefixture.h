/*
 * Seeds one course with three students, then works the enrolment window and its modal chooser
 * through their widgets. SetUp prepares the data, the user and the action; a test adds Ana's
 * earlier enrolments, queues dialog scripts and only then triggers what opens the dialogs, because
 * a modal dialog blocks its caller and needs its answer waiting. Results are read back from the
 * chooser's dataset or the enrolment table. The clock and the dialog runner are replaced for the
 * lifetime of the fixture object.
 */
#pragma once

// A thesis course with students at several stages, the thesis-enrolment
// window opened from the main window, and its chooser driven through its
// controls.

#include "ensino/formnovamatriculatese.h"
#include "ensino/janelas.h"
#include "frame/direitos.h"
#include "platform/ui/dbgrid.h"
#include "tests/ensino/ensinofixture.h"
#include "tests/ensino/texto.h"
#include "tests/support/construtores.h"
#include "tests/support/fixedclock.h"
#include "tests/support/janelafixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace tesetest {

// Course 100 (program 1, unit 10, periods from 2024/1): Ana (501) entered in
// 2024 with a project homologated in 2025; Bruno (502) has an activity but
// no project; Carla (503) entered in 2026 with a project. The user is 77;
// it is 15 June 2026 on the server.
class TeseTest : public janelatest::JanelaTest
{
protected:
    void SetUp() override
    {
        JanelaTest::SetUp();
        ensino::RegistraJanelas(*principal);
        principal->acao(QStringLiteral("ActionMatriculaTeseDiss"))->setEnabled(true);
        principal->usuario.EscopoTotal = true;
        principal->usuario.CodPessoa = QStringLiteral("77");
        frame::criaTabelaDireitos(principalDb, {frame::EscopoOrgao{1, QStringLiteral("H")}},
                                  {frame::Permissao{QStringLiteral("gerencia"), true, true, true}});
        using namespace testsupport;
        insere(db, Unidade{.codigo = 1, .nome = u8("Universidade")});
        insere(db, Unidade{.codigo = 10, .nome = u8("Programa de Física"), .superior = 1});
        ensinotest::periodos(db, 'S', 2023, 2026);
        // The periods above begin in 2023 and the programme in 2024/1, stored as 2024012, so the
        // table also holds periods from before its start.
        exec(u8("INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao, PeriodoLetivoPrograma) VALUES "
                "(1, 10, 2024012)"));
        exec(u8("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
                "AmbitoNivelCursoPG) VALUES (2, 'Mestrado Acadêmico', 'S')"));
        insere(db,
               Curso{.codigo = 100, .nome = u8("Física"), .programa = 1, .nivel = 2, .orgao = 10});
        insere(db, Pessoa{501, u8("ANA")});
        insere(db, Pessoa{502, u8("BRUNO")});
        insere(db, Pessoa{503, u8("CARLA")});
        insere(db, Pessoa{600, u8("DORA PROFESSORA")});
        exec(u8("UPDATE ADMINI.PESSOA SET NomeConsulta = NomePessoa"));
        // The name shares its first letters with DORA PROFESSORA, so a search for DOR can meet
        // both a person and an external one.
        exec(u8("INSERT INTO PESSOAEXTERNAENSINO (CodPessoaExterna, NomePessoaExterna, "
                "NomeConsulta) VALUES (900, 'DORIVAL EXTERNO', 'DORIVAL EXTERNO')"));
        exec(u8("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, DataIngresso) "
                "VALUES (501, 1, 100, '2024-03-01'), (502, 1, 100, '2024-03-01'), "
                "(503, 1, 100, '2026-03-01')"));
        exec(u8("INSERT INTO ACOMPANHAATIVIDADEENSINOPG (CodPessoa, NrSeqAlunoCursoPG, "
                "NrSeqAcompanhaAtividade, Titulo) VALUES (501, 1, 1, 'Ondas'), (502, 1, 1, NULL), "
                "(503, 1, 1, 'Campos')"));
        // 501 has a homologation date, 503 a project without one and 502 no row at all, which
        // gives three different stages.
        exec(u8("INSERT INTO PROJETOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                "NrSeqAcompanhaAtividade, DataHomologacao) VALUES (501, 1, 1, '2025-12-01'), "
                "(503, 1, 1, NULL)"));
    }

    // Ana's enrolment of the period, stored as "N" (enrolled) or "S".
    void matriculaAna(int periodo, int nrSeq, const char* indicador = "N")
    {
        // The period is the full code: matriculaAna(2025012, 1) stores the row that matriculasAna
        // lists as 1:2025012:N.
        db::exec(db,
                 u8("INSERT INTO HISTORICOPROJETOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                    "NrSeqAcompanhaAtividade, NrSeqHistoricoProjeto, PeriodoLetivoValidade, "
                    "IndicadorExclusaoMatriculado) VALUES (501, 1, 1, :N, :P, :I)"),
                 {{QStringLiteral("N"), nrSeq},
                  {QStringLiteral("P"), periodo},
                  {QStringLiteral("I"), QString::fromLatin1(indicador)}});
    }

    template <class T = QWidget> static T* filho(QWidget& pai, const char* nome)
    {
        T* c = pai.findChild<T*>(QString::fromLatin1(nome));
        // A wrong name or type is reported here but does not stop the test, and callers use the
        // pointer at once, so the child must exist.
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }

    // What the chooser lists: "name:enrolled" in order.
    static QStringList listados(QDialog& d)
    {
        db::DataSet& q = *filho<ui::DBGrid>(d, "DBGrid1")->dataSource()->dataSet();
        QStringList out;
        for (int i = 0; i < q.recordCount(); ++i)
            out << q.valueAt(i, q.fieldIndex(QStringLiteral("NomePessoa"))).toString() +
                       QLatin1Char(':') +
                       q.valueAt(i, q.fieldIndex(QStringLiteral("Matriculado"))).toString();
        return out;
    }

    // In the chooser: the course through its search, then the period.
    void escolheCursoEPeriodo(QDialog& d, int periodo)
    {
        // This click opens the course search on top of the chooser, while the chooser's script is
        // still running; the second script queued by escolhe answers it with course 100.
        filho<QToolButton>(d, "ComboEditCursoButton")->click();
        auto* combo = filho<QComboBox>(d, "ComboPeriodo");
        const int i = combo->findData(periodo);
        ASSERT_GE(i, 0) << periodo;
        combo->setCurrentIndex(i);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so the signal is sent by hand.
        emit combo->activated(i);
    }

    // Queues the chooser's run: course, period, a click on the student, then
    // the button (OK, or the receipt); `antes` sees the dialog first.
    void escolhe(int periodo, const char* aluno, const char* botao = "BitBtnOk",
                 std::function<void(QDialog&)> antes = {})
    {
        // Scripts are queued in the order the dialogs open: the chooser, then the course search.
        // The captures copy the char pointers and not the text, so pass literals or strings that
        // outlive the run.
        dialogos->addScript([=, this](QDialog& d) {
            escolheCursoEPeriodo(d, periodo);
            if (antes)
                antes(d);
            auto* grade = filho<ui::DBGrid>(d, "DBGrid1");
            db::DataSet& q = *grade->dataSource()->dataSet();
            ASSERT_TRUE(q.locate(QStringLiteral("NomePessoa"), u8(aluno))) << aluno;
            // The grid needs a size and a finished layout before visualRect can give a place to
            // click.
            d.resize(600, 500);
            QCoreApplication::processEvents();
            // recNo counts from 1 and model rows from 0, so a student found at record 3 is clicked
            // in row 2.
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                              grade->visualRect(grade->model()->index(q.recNo() - 1, 0)).center());
            filho<QPushButton>(d, botao)->click();
        });
        dialogos->addScript(
            [](QDialog& d) { escolheNaPesquisa(d, QStringLiteral("CodCurso"), 100); });
    }

    // Queues the chooser's cancel: the window closes.
    void cancelaEscolha()
    {
        dialogos->addScript([](QDialog& d) { d.reject(); });
    }

    ensino::TFormNovaMatriculaTese* abre()
    {
        aciona("ActionMatriculaTeseDiss");
        settle();
        // The cast gives null when another kind of window is active.
        auto* j = qobject_cast<ensino::TFormNovaMatriculaTese*>(ativa());
        EXPECT_NE(j, nullptr);
        return j;
    }

    // Ana's enrolment rows: "nr:period:indicator".
    QStringList matriculasAna()
    {
        const db::RowSet r = db::select(
            db, u8("SELECT NrSeqHistoricoProjeto, PeriodoLetivoValidade, "
                   "IndicadorExclusaoMatriculado FROM HISTORICOPROJETOALUNOPG WHERE CodPessoa = "
                   "501 ORDER BY NrSeqHistoricoProjeto"));
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << r.value(i, 0).toString() + QLatin1Char(':') + r.value(i, 1).toString() +
                       QLatin1Char(':') + r.value(i, 2).toString();
        return out;
    }

    // Both seams are members, so they are in place before SetUp runs and last until after
    // TearDown.
    util::ScopedSeam<db::Clock, testsupport::FixedClock> relogio{
        QDateTime(QDate(2026, 6, 15), QTime(10, 0))};
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
};

} // namespace tesetest
