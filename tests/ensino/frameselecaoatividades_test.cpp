// The enrolment frame in a small record window, driven as a person drives
// it: rows clicked in its grids, its arrows, sort choices and the host's save.
#include "ensino/formdadosturma.h"
#include "ensino/frameselecaoatividades.h"
#include "ensino/qrcomprovantematricula.h"
#include "ensino/registromatricula.h"
#include "frame/biblioteca.h"
#include "frame/formancestral.h"
#include "platform/report/report.h"
#include "tests/ensino/ensinofixture.h"
#include "tests/ensino/outramesa.h"
#include "tests/ensino/texto.h"
#include "tests/support/bibliotecafake.h"
#include "tests/support/digita.h"
#include "tests/support/fixedclock.h"
#include "tests/support/janelafixture.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

using namespace ensinotest;

// These values also stand as literals in some SQL texts and expected strings below (900, 200,
// 2009021), so a change here has to be made there too.
constexpr int kPeriodoSelecao = 2009021;
constexpr qlonglong kOrgaoSelecao = 200;
constexpr qlonglong kAluno = 900;

// A host of the window contract owning the frame, as the enrolment windows do.
class JanelaMatricula : public frame::TFormAncestral
{
public:
    // The order counts: the frame is created, named and laid out and the identification set before
    // FormCreate runs. The layout makes the frame a child of this window, so Qt deletes it with
    // the window and Frame must not be deleted separately.
    explicit JanelaMatricula(const frame::Contexto& contexto) : TFormAncestral(contexto)
    {
        setObjectName(QStringLiteral("JanelaMatricula"));
        Frame = new ensino::TFrameSelecaoAtividades(*this, this);
        Frame->setObjectName(QStringLiteral("FrameSelecaoAtividades1"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(Frame);
        SetIDENTIFICACAO(QStringLiteral("pg0068"));
        FormCreate();
    }

    ensino::TFrameSelecaoAtividades* Frame = nullptr;
};

// Organ 200 offers in 2009/2 the classes "A" of activities 501 to 505
// (acronyms AT501...), each open to other programs with 20 places; the
// student 900 (course link 1) has no row yet.
class FrameSelecaoTest : public janelatest::JanelaTest
{
protected:
    // The periods and relation types go in before the offers, whose rows name them. 2005011 dates
    // the activities and classes, and kPeriodoSelecao is the period they are offered in.
    void SetUp() override
    {
        JanelaTest::SetUp();
        periodo(db, 2005011);
        periodo(db, kPeriodoSelecao);
        tiposRelacao(db);
        for (qlonglong a = 501; a <= 505; ++a)
            oferta(a);
    }

    // The window was built on the context of principal, so it is destroyed before the base fixture
    // takes its own parts down.
    void TearDown() override
    {
        janela.reset();
        JanelaTest::TearDown();
    }

    // Only the offering belongs to the selection period; the activity and its class are older.
    // Every offer is opened to other programs here, so a test that needs another value calls
    // altera() afterwards.
    void oferta(qlonglong atividade, qlonglong orgao = kOrgaoSelecao)
    {
        ensinotest::atividade(db, atividade, 'D', {{2005011}}, orgao);
        turma(db, atividade, "A", 2005011);
        oferecimento(db, atividade, kPeriodoSelecao);
        altera(atividade, QStringLiteral("IndicadorOferOutrosProgs = 'S'"));
    }

    // Changes the offering of the activity's class "A" (a fixed SET text).
    void altera(qlonglong atividade, const QString& set)
    {
        // The filter is the activity alone, so all its rows in the table change, whatever their
        // class or period. The fixture gives each activity one class and one offering.
        db::exec(db,
                 QStringLiteral("UPDATE HISTORICOTURMA SET ") + set +
                     QStringLiteral(" WHERE CodAtividadeEnsino = :A"),
                 {{QStringLiteral("A"), atividade}});
    }

    // An enrolment of the student in the activity's class with its history row.
    void matriculado(qlonglong atividade, int tipo = 6, const char* conceito = nullptr)
    {
        // The history number is the activity's code, so the row of 505 has number 505. That keeps
        // the numbers apart and lets a test see whether a row was left alone or deleted and
        // written again under a new number.
        matricula(db, {kAluno, atividade, "A", kPeriodoSelecao, tipo, 1, conceito});
        db::exec(db,
                 QStringLiteral("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, "
                                "NrSeqAlunoCursoPG, NrSeqHistoricoCurso, PeriodoLetivoValidade, "
                                "CodAtividadeEnsino, CodTurma, NrSeqTurma) VALUES (:P, 1, :N, "
                                ":L, :A, 'A', 1)"),
                 {{QStringLiteral("P"), kAluno},
                  {QStringLiteral("N"), atividade},
                  {QStringLiteral("L"), kPeriodoSelecao},
                  {QStringLiteral("A"), atividade}});
    }

    ensino::TFrameSelecaoAtividades& abre(bool outroPrograma = false, bool especial = false,
                                          qlonglong vinculo = 1)
    {
        // A second call builds the new window first and then destroys the old one, so a frame
        // reference from an earlier abre() is dead after this line and has to be taken again.
        janela = std::make_unique<JanelaMatricula>(principal->contexto());
        ensino::TFrameSelecaoAtividades& f = *janela->Frame;
        f.CodPessoa = QString::number(kAluno);
        f.CodOrgao = QString::number(kOrgaoSelecao);
        f.CodCurso = QStringLiteral("9");
        f.NrSeqAluno = vinculo;
        f.AlunoEspecial = especial;
        f.ModoOutroPrograma = outroPrograma;
        f.PeriodoSelecionado = QString::number(kPeriodoSelecao);
        // The window is shown and its events handled before the lists load, so the rows have real
        // positions by the time a test clicks on them.
        janela->resize(900, 600);
        janela->show();
        settle();
        // Loads the lists from the fields set above, so these have to be complete first. Changing
        // one later does not by itself change what is listed.
        f.CarregaAluno();
        return f;
    }

    // Looks in the current window, so abre() has to come first.
    ui::DBGrid* grade(const char* nome) const
    {
        return janela->findChild<ui::DBGrid*>(QString::fromLatin1(nome));
    }

    // The acronyms a grid shows, top to bottom.
    QStringList siglas(const char* nome) const
    {
        QStringList out;
        QAbstractItemModel* m = grade(nome)->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, 0).data().toString();
        return out;
    }

    // Ctrl-clicks the rows of the acronyms, as a person picks several.
    void marca(const char* nome, const QStringList& quais)
    {
        // Row numbers are read once, before the clicks, as selecting does not reorder the list.
        // scrollTo comes before visualRect because in a small window a row may lie outside the
        // viewport, where a click would miss it.
        ui::DBGrid* g = grade(nome);
        const QStringList todas = siglas(nome);
        for (const QString& s : quais) {
            const int r = static_cast<int>(todas.indexOf(s));
            ASSERT_GE(r, 0) << s.toStdString();
            g->scrollTo(g->model()->index(r, 0));
            QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ControlModifier,
                              g->visualRect(g->model()->index(r, 0)).center());
        }
    }

    void clica(const char* nome)
    {
        // click() on a disabled button does nothing and reports nothing. The assertion turns that
        // into a failure with the button's name, instead of a puzzling list difference later.
        auto* b = janela->findChild<QAbstractButton*>(QString::fromLatin1(nome));
        ASSERT_NE(b, nullptr) << nome;
        ASSERT_TRUE(b->isEnabled()) << nome;
        b->click();
        settle();
    }

    // The student's rows: "activity/relation" in activity order.
    QStringList linhas()
    {
        // The relation shows how a row came about: matriculado() and the saves here store 6, so
        // "505/6" is a plain enrolment and "504/2" a row set up with another relation.
        const db::RowSet r =
            db::select(db,
                       QStringLiteral("SELECT CodAtividadeEnsino, TipoRelacao FROM "
                                      "HISTORICOMATRICULATURMAPG WHERE CodPessoa = :P ORDER BY 1"),
                       {{QStringLiteral("P"), kAluno}});
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << QStringLiteral("%1/%2")
                       .arg(r.value(i, 0).toLongLong())
                       .arg(r.value(i, 1).toLongLong());
        return out;
    }

    // The condition is joined to the student's filter with AND. The default "1 = 1" is true for
    // every row, so without an argument all the student's history rows are counted.
    int historicos(const QString& condicao = QStringLiteral("1 = 1"))
    {
        return db::selectValue(db,
                               QStringLiteral("SELECT COUNT(*) FROM HISTORICOCURSOALUNOPG WHERE "
                                              "CodPessoa = :P AND ") +
                                   condicao,
                               {{QStringLiteral("P"), kAluno}})
            .toInt();
    }

    // The web enrolment test below writes its event times around this moment, so moving the clock
    // means moving those too.
    util::ScopedSeam<db::Clock, testsupport::FixedClock> relogio{
        QDateTime(QDate(2009, 8, 10), QTime(10, 0))};
    std::unique_ptr<JanelaMatricula> janela;
};

TEST_F(FrameSelecaoTest, TheAvailableListOffersOnlyOpenClassesWithRoomTheStudentHasNoRowIn)
{
    // Each change removes one class for its own reason: 501 is cancelled, 502 closed, 503 has its
    // single place taken by student 901, 504 already has a row of this student, and 507 belongs to
    // organ 300. What is left is 505, 506 and 508.
    altera(501, QStringLiteral("IndicadorCancelamento = 'S'"));
    altera(502, QStringLiteral("IndicadorFechamentoTurma = 'S'"));
    altera(503, QStringLiteral("NrVagasOferecidas = 1"));
    matricula(db, {kAluno + 1, 503, "A", kPeriodoSelecao, 6});
    matriculado(504, 2, "A"); // graded
    oferta(506);
    altera(506, QStringLiteral("IndicadorOferOutrosProgs = 'N'"));
    oferta(507, 300); // another organ's
    oferta(508);
    // A null indicator counts as offered: in the other-program list 508 stays, while 506 with 'N'
    // goes.
    altera(508, QStringLiteral("IndicadorOferOutrosProgs = NULL"));

    abre();
    EXPECT_EQ(siglas("DBGrid1"), (QStringList{"AT508", "AT506", "AT505"}));
    EXPECT_EQ(siglas("DBGrid2"), QStringList());

    abre(true); // other programs' students: only what is offered to them
    EXPECT_EQ(siglas("DBGrid1"), (QStringList{"AT508", "AT505"}));

    // Saving everything leaves the graded class as it was.
    clica("BBVaiTudo");
    EXPECT_EQ(siglas("DBGrid2"), (QStringList{"AT508", "AT505"}));
    janela->Frame->EmitirComprovante = true;
    // The tests here pass 0 where a receipt is asked for and 2 where none is expected.
    EXPECT_TRUE(janela->Frame->SalvaMatricula(2));
    // 504 is in neither list, yet its row stays as it was. A save must not read absence from the
    // selected list as a removal.
    EXPECT_EQ(linhas(), (QStringList{"504/2", "505/6", "508/6"}));
    EXPECT_EQ(db::selectValue(db, QStringLiteral("SELECT Conceito FROM HISTORICOMATRICULATURMAPG "
                                                 "WHERE CodAtividadeEnsino = 504"))
                  .toString(),
              QStringLiteral("A"));
    EXPECT_TRUE(novasMensagens().isEmpty());
}

TEST_F(FrameSelecaoTest, AClassFilledAfterLoadingRefusesTheWholeSaveAndKeepsTheLists)
{
    matriculado(505); // R
    // One place and nobody in it yet, so 501 is listed as available when the window loads. The row
    // inserted after that fills it.
    altera(501, QStringLiteral("NrVagasOferecidas = 1"));
    ensino::TFrameSelecaoAtividades& f = abre();
    EXPECT_EQ(siglas("DBGrid2"), QStringList{"AT505"});

    // Another desk takes the last place of 501 meanwhile.
    matricula(db, {kAluno + 1, 501, "A", kPeriodoSelecao, 6});

    // The save is given a removal and three additions, of which 501 alone is impossible. This
    // shows whether the possible parts are held back as well.
    marca("DBGrid2", {"AT505"});
    clica("BBVolta");
    marca("DBGrid1", {"AT503", "AT502", "AT501"});
    clica("BBVai");
    EXPECT_EQ(siglas("DBGrid1"), (QStringList{"AT505", "AT504"}));
    EXPECT_EQ(siglas("DBGrid2"), (QStringList{"AT503", "AT502", "AT501"}));
    novasMensagens();

    EXPECT_FALSE(f.SalvaMatricula(2));
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("A Disciplina Atividade 501 Não Possui Mais Vagas!!")});
    // 502 and 503 had room and 505 was marked to go, but nothing of that is stored: the one full
    // class undoes the whole save, history rows included.
    EXPECT_EQ(linhas(), QStringList{"505/6"});
    EXPECT_EQ(historicos(QStringLiteral("CodAtividadeEnsino = 505")), 1);
    EXPECT_EQ(historicos(), 1);
    EXPECT_EQ(siglas("DBGrid1"), (QStringList{"AT505", "AT504"}));
    EXPECT_EQ(siglas("DBGrid2"), (QStringList{"AT503", "AT502", "AT501"}));
}

// Another desk enrols the student in 501 (with its history row) and commits
// after this desk loaded its lists.
TEST_F(FrameSelecaoTest, ASaveKeepsTheClassAnotherDeskEnrolledAfterTheListsWereLoaded)
{
    matriculado(505);
    ensino::TFrameSelecaoAtividades& f = abre();
    // Works on a connection of its own to the same database, so its write reaches this window's
    // data without the frame hearing of it. It comes after abre(), so the lists still show 501 as
    // available.
    ensinotest::OutraMesa outra(tdb->entry());
    outra.grava([](const QSqlDatabase& c) {
        ensino::AdicionaMatricula(c,
                                  {kAluno,
                                   {{501, QStringLiteral("A"), 1}, kPeriodoSelecao},
                                   1,
                                   ensino::ModoMatricula::Regular},
                                  77);
    });

    marca("DBGrid1", {"AT502"});
    clica("BBVai");
    marca("DBGrid2", {"AT505"});
    clica("BBVolta");
    EXPECT_TRUE(f.SalvaMatricula(2));
    // The save applies this desk's moves, 502 in and 505 out. Replacing the student's rows by the
    // selected list would have deleted 501, which that list does not contain.
    EXPECT_EQ(linhas(), (QStringList{"501/6", "502/6"}));
    EXPECT_EQ(historicos(QStringLiteral("CodAtividadeEnsino = 501")), 1);
    EXPECT_EQ(historicos(QStringLiteral("CodAtividadeEnsino = 505")), 0);

    // Saved, the lists are what is stored: a further save takes out only
    // what is moved out now.
    marca("DBGrid2", {"AT502"});
    clica("BBVolta");
    EXPECT_TRUE(f.SalvaMatricula(2));
    EXPECT_EQ(linhas(), QStringList{"501/6"});
}

// A class moved out is removed only as the list read it: a grade,
// attendance or relation another desk gave the row since, or its removal by
// another desk, refuses the whole save (the class moved in is not enrolled
// either) and the lists keep their moves; with no other desk, the row and
// its history row go.
TEST_F(FrameSelecaoTest, ARemovalRefusesWhatAnotherDeskDidToTheEnrolmentSinceTheLists)
{
    // A null outraMesa means nobody interferes, and the save is then expected to succeed. In the
    // other cases linhas is what the other desk left, since this desk adds nothing.
    const struct
    {
        const char* caso;
        const char* outraMesa; // what the other desk does to the row of 505; none when null
        QStringList linhas;    // the student's rows after the save
    } casos[] = {
        {"no other desk", nullptr, {"502/6"}},
        {"a grade", "UPDATE HISTORICOMATRICULATURMAPG SET Conceito = 'B'", {"505/6"}},
        {"attendance", "UPDATE HISTORICOMATRICULATURMAPG SET Frequencia = 75", {"505/6"}},
        {"a relation", "UPDATE HISTORICOMATRICULATURMAPG SET TipoRelacao = 2", {"505/2"}},
        {"deleted", "DELETE FROM HISTORICOMATRICULATURMAPG", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The history rows go first and the enrolments second, the reverse of the order in which
        // matriculado() writes them.
        exec(QStringLiteral("DELETE FROM HISTORICOCURSOALUNOPG"));
        exec(QStringLiteral("DELETE FROM HISTORICOMATRICULATURMAPG"));
        matriculado(505);
        // Gives the attendance a known value before the lists read it, so the 75 written by the
        // other desk is a real difference from what was read.
        exec(QStringLiteral("UPDATE HISTORICOMATRICULATURMAPG SET Frequencia = 90"));
        ensino::TFrameSelecaoAtividades& f = abre();
        marca("DBGrid2", {"AT505"});
        clica("BBVolta");
        marca("DBGrid1", {"AT502"});
        clica("BBVai");
        if (c.outraMesa) {
            ensinotest::OutraMesa outra(tdb->entry());
            outra.grava([&c](const QSqlDatabase& conexao) {
                // The text has no WHERE, and needs none: the table was emptied above, so the row
                // of 505 is the only one it can touch.
                db::exec(conexao, QString::fromUtf8(c.outraMesa));
            });
        }
        novasMensagens();
        EXPECT_EQ(f.SalvaMatricula(2), !c.outraMesa);
        EXPECT_EQ(novasMensagens(),
                  c.outraMesa ? QStringList{u8("O registro foi alterado ou excluído por outro "
                                               "usuário; nenhuma linha foi afetada pela "
                                               "exclusão.")}
                              : QStringList());
        EXPECT_EQ(linhas(), c.linhas);
        // In each refused case the history row of 505 stays, even in "deleted", where the other
        // desk removes the enrolment alone. This desk's part is undone completely.
        EXPECT_EQ(historicos(QStringLiteral("CodAtividadeEnsino = 505")), c.outraMesa ? 1 : 0);
        EXPECT_EQ(historicos(QStringLiteral("CodAtividadeEnsino = 502")), c.outraMesa ? 0 : 1);
        EXPECT_EQ(siglas("DBGrid2"), QStringList{"AT502"}) << "the lists keep their moves";
    }
}

// Another desk closes the class after this desk loaded its lists: neither
// a class moved in nor one moved out is changed.
TEST_F(FrameSelecaoTest, AClassClosedBeforeTheSaveRefusesItAndWritesNothing)
{
    // 502 is the class moved in and 505 the one moved out, so the two cases cover both directions
    // of a move with the same steps.
    const struct
    {
        qlonglong fechada;
        const char* texto;
    } casos[] = {{502, "A turma Atividade 502 - (AT502) esta Fechada!"},
                 {505, "A turma Atividade 505 - (AT505) esta Fechada!"}};
    for (const auto& c : casos) {
        exec(QStringLiteral("DELETE FROM HISTORICOCURSOALUNOPG"));
        exec(QStringLiteral("DELETE FROM HISTORICOMATRICULATURMAPG"));
        // The case before closed one of these, and a closed class is not offered when the window
        // loads, so both are opened again first.
        altera(502, QStringLiteral("IndicadorFechamentoTurma = 'N'"));
        altera(505, QStringLiteral("IndicadorFechamentoTurma = 'N'"));
        matriculado(505);
        ensino::TFrameSelecaoAtividades& f = abre();
        marca("DBGrid1", {"AT502"});
        clica("BBVai");
        marca("DBGrid2", {"AT505"});
        clica("BBVolta");
        // The class is closed after both moves are made. A move checks for closed classes too and
        // would reload the lists, so closing it earlier would not test the save.
        ensinotest::OutraMesa outra(tdb->entry());
        outra.grava([&c](const QSqlDatabase& conexao) {
            db::exec(conexao,
                     QStringLiteral("UPDATE HISTORICOTURMA SET IndicadorFechamentoTurma = 'S' "
                                    "WHERE CodAtividadeEnsino = :A"),
                     {{QStringLiteral("A"), c.fechada}});
        });
        novasMensagens();
        EXPECT_FALSE(f.SalvaMatricula(2)) << c.fechada;
        EXPECT_EQ(novasMensagens(),
                  QStringList{u8(c.texto) + u8("\n Não é permitida qualquer alteração "
                                               "relacionada a esta Turma!")});
        EXPECT_EQ(linhas(), QStringList{"505/6"}) << c.fechada;
        EXPECT_EQ(historicos(), 1) << c.fechada;
        EXPECT_EQ(siglas("DBGrid2"), QStringList{"AT502"}) << "the lists keep their moves";
    }
}

// Another desk enrols the same student in another class at the same moment:
// both took the same history number, and the save that meets the other's
// row takes the next one.
TEST_F(FrameSelecaoTest, TwoDesksEnrollingTheStudentAtOnceBothSave)
{
    ensino::TFrameSelecaoAtividades& f = abre();
    marca("DBGrid1", {"AT502"});
    clica("BBVai");
    ensinotest::OutraMesa outra(tdb->entry());
    // The other desk's enrolment is under way while this desk saves, so neither can see the
    // other's history number when it picks its own.
    outra.segura(
        [](const QSqlDatabase& c) {
            ensino::AdicionaMatricula(c,
                                      {kAluno,
                                       {{501, QStringLiteral("A"), 1}, kPeriodoSelecao},
                                       1,
                                       ensino::ModoMatricula::Regular},
                                      77);
        },
        500);
    novasMensagens();
    EXPECT_TRUE(f.SalvaMatricula(2));
    // Waits for the other desk to finish before the rows are read. Without it the row of 501 might
    // not be there yet.
    outra.espera();
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(linhas(), (QStringList{"501/6", "502/6"}));
    // The student had no history, so both desks start from number 1. Two rows with numbers 1 and 2
    // show that the later save moved on instead of failing or overwriting.
    EXPECT_EQ(historicos(QStringLiteral("NrSeqHistoricoCurso IN (1, 2)")), 2);
}

TEST_F(FrameSelecaoTest, TheModeChoosesTheLinkColumnAndTheHistoryRows)
{
    // Special student 900 with special link 4: no history row, the special receipt.
    {
        ensino::TFrameSelecaoAtividades& f = abre(false, true, 4);
        QStringList previstos;
        // Keeps the class name of the report, which tells the special receipt from the regular
        // one. The hook refers to the local list, so no save may run on this window after the
        // block ends; the next abre() replaces the window.
        f.OnPreviewComprovante = [&](report::Report& r) {
            previstos << QString::fromLatin1(r.metaObject()->className());
        };
        marca("DBGrid1", {"AT501"});
        clica("BBVai");
        f.EmitirComprovante = true;
        EXPECT_TRUE(f.SalvaMatricula(0));
        const db::RowSet m =
            db::select(db,
                       QStringLiteral("SELECT NrSeqAlunoCursoPG, NrSeqAlunoDisciplinaPG FROM "
                                      "HISTORICOMATRICULATURMAPG WHERE CodPessoa = :P"),
                       {{QStringLiteral("P"), kAluno}});
        ASSERT_EQ(m.size(), 1);
        // A special student's link goes into NrSeqAlunoDisciplinaPG, and the column of the regular
        // course link stays null. The 4 is the value handed to abre().
        EXPECT_TRUE(m.value(0, 0).isNull());
        EXPECT_EQ(m.value(0, 1).toLongLong(), 4);
        EXPECT_EQ(historicos(), 0);
        EXPECT_EQ(previstos, QStringList{"ensino::TQRComprovanteMatriculaEspecial"});
    }
    // Another program's student 900: a history row only for 502, in the
    // curriculum from 2005; 503's curriculum entry ended before the period.
    exec(QStringLiteral("DELETE FROM HISTORICOMATRICULATURMAPG"));
    // Course 9 is the CodCurso that abre() gives the frame, and 1 is its default link, so this
    // curriculum belongs to the student being enrolled.
    exec(QStringLiteral("INSERT INTO CURSOQORVA (CodCurso, NomeCurso) VALUES (9, 'C')"));
    exec(QStringLiteral("INSERT INTO ALUNOCURRICULOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, "
                        "CodCurriculoPG, PeriodoLetivoInicio) VALUES (900, 1, 9, 1, 2005011)"));
    exec(QStringLiteral("INSERT INTO ATIVIDADECURRICULARPG (CodCurso, CodCurriculoPG, "
                        "CodAtividadeEnsino, PeriodoLetivoInicio, PeriodoLetivoFim) VALUES (9, 1, "
                        "502, 2005011, NULL), (9, 1, 503, 2005011, 2008021)"));
    ensino::TFrameSelecaoAtividades& f = abre(true);
    marca("DBGrid1", {"AT501", "AT502", "AT503"});
    clica("BBVai");
    EXPECT_TRUE(f.SalvaMatricula(2));
    // All three classes are enrolled. The curriculum decides about the history row alone: 501 has
    // no entry in it, 502 has one without an end, and that of 503 ends in 2008021, before 2009021.
    EXPECT_EQ(linhas(), (QStringList{"501/6", "502/6", "503/6"}));
    EXPECT_EQ(historicos(), 1);
    EXPECT_EQ(historicos(QStringLiteral("CodAtividadeEnsino = 502")), 1);
}

TEST_F(FrameSelecaoTest, AReceiptThatFailsAfterTheCommitLeavesTheEnrolmentSaved)
{
    // The fake stays silent, so the question the receipt asks the library fails instead of being
    // answered.
    testsupport::BibliotecaFake biblioteca{testsupport::BibliotecaFake::Resposta::Silencio};
    frame::ConfiguraBiblioteca({QStringLiteral("127.0.0.1"), biblioteca.porta(), 700, {}});
    ensino::TFrameSelecaoAtividades& f = abre();
    bool mostrado = false;
    f.OnPreviewComprovante = [&](report::Report&) { mostrado = true; };
    marca("DBGrid1", {"AT501"});
    clica("BBVai");
    f.EmitirComprovante = true;
    novasMensagens();
    QElapsedTimer espera;
    espera.start();
    // The result is true because it speaks of the enrolment, which is committed before the receipt
    // is tried. A false here would lead the host to treat stored data as unsaved.
    EXPECT_TRUE(f.SalvaMatricula(0));
    // The limit is generous. It is there to catch a save that waits without end for the library,
    // not to measure speed.
    EXPECT_LT(espera.elapsed(), 5000);
    EXPECT_FALSE(mostrado);
    EXPECT_EQ(novasMensagens().size(), 1); // the library's failure
    EXPECT_EQ(linhas(), QStringList{"501/6"});
    EXPECT_EQ(historicos(QStringLiteral("CodAtividadeEnsino = 501")), 1);
}

TEST_F(FrameSelecaoTest, MovingOutAndBackWritesNothingAndOnlyARealChangeAsksBeforeClosing)
{
    matriculado(505);
    // 505 is the number matriculado() gave the history row. Had moving out and back deleted the
    // row and written it again, it would carry a number newly taken, and this condition would find
    // nothing.
    const QString numero = QStringLiteral(
        "NrSeqHistoricoCurso = 505 AND CodAtividadeEnsino = 505 AND PeriodoLetivoValidade = "
        "2009021");
    ensino::TFrameSelecaoAtividades& f = abre();
    // Keys and double clicks move as the arrows do.
    testsupport::foca(grade("DBGrid2"));
    // No row was clicked before: the key acts on the one row the selected list holds.
    QTest::keyClick(grade("DBGrid2"), Qt::Key_Left);
    settle();
    EXPECT_EQ(siglas("DBGrid2"), QStringList());
    EXPECT_FALSE(janela->findChild<QAbstractButton*>(QStringLiteral("BBVolta"))->isEnabled());
    const QModelIndex primeira = grade("DBGrid1")->model()->index(0, 0);
    ASSERT_EQ(primeira.data().toString(), QStringLiteral("AT505"));
    // The available list runs from the highest acronym down, so the returned AT505 is its first
    // row. The double click sends it back to where it came from.
    QTest::mouseDClick(grade("DBGrid1")->viewport(), Qt::LeftButton, {},
                       grade("DBGrid1")->visualRect(primeira).center());
    settle();
    marca("DBGrid1", {"AT502"});
    clica("BBVai");
    marca("DBGrid2", {"AT502"});
    clica("BBVolta");
    EXPECT_EQ(siglas("DBGrid2"), QStringList{"AT505"});
    // Four moves were made, but 505 and 502 both ended where they began. The comparison is with
    // what was loaded, not with a count of moves, so no question is asked and the host may close.
    EXPECT_TRUE(f.VerificaAlteracoes());
    EXPECT_TRUE(novasMensagens().isEmpty());

    EXPECT_TRUE(f.SalvaMatricula(2));
    EXPECT_EQ(linhas(), QStringList{"505/6"});
    EXPECT_EQ(historicos(numero), 1);

    // A class really taken out asks; No keeps the host open.
    marca("DBGrid2", {"AT505"});
    clica("BBVolta");
    // The answer is set before the call, as the question appears inside it. The method returns
    // false for No and true for Yes, so true means the host may close.
    messages->answer(QMessageBox::No);
    EXPECT_FALSE(f.VerificaAlteracoes());
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("Dados da matrícula serão perdidos. Deseja continuar?")});
    messages->answer(QMessageBox::Yes);
    EXPECT_TRUE(f.VerificaAlteracoes());
}

TEST_F(FrameSelecaoTest, SortingByNameOrdersFromZToA)
{
    const std::pair<int, const char*> nomes[] = {
        {501, "Zoologia"}, {502, "Álgebra"}, {503, "Ética"}, {504, "Botânica"}, {505, "Métodos"}};
    for (const auto& [a, nome] : nomes)
        db::exec(db,
                 QStringLiteral("UPDATE ATIVIDADEENSINO SET NomeAtividadeEnsino = :N WHERE "
                                "CodAtividadeEnsino = :A"),
                 {{QStringLiteral("N"), u8(nome)}, {QStringLiteral("A"), a}});
    abre();
    EXPECT_EQ(siglas("DBGrid1"), (QStringList{"AT505", "AT504", "AT503", "AT502", "AT501"}));
    janela->findChild<QRadioButton*>(QStringLiteral("RadioGroup1Atividade"))->click();
    // From Z to A by name this is Zoologia, Métodos, Ética, Botânica, Álgebra. Accented letters
    // count as their base letters: by plain character codes É and Á come after Z and would lead
    // the list.
    EXPECT_EQ(siglas("DBGrid1"), (QStringList{"AT501", "AT505", "AT503", "AT504", "AT502"}));
    // The selected list keeps its own order.
    marca("DBGrid1", {"AT502", "AT501"});
    clica("BBVai");
    // The acronym order puts 502 before 501, and the name order reverses them, Zoologia before
    // Álgebra. The first list's choice therefore has not touched this one.
    EXPECT_EQ(siglas("DBGrid2"), (QStringList{"AT502", "AT501"}));
    janela->findChild<QRadioButton*>(QStringLiteral("RadioGroup2Atividade"))->click();
    EXPECT_EQ(siglas("DBGrid2"), (QStringList{"AT501", "AT502"}));
}

TEST_F(FrameSelecaoTest, AClassClosedMeanwhileReloadsBothListsOnAMove)
{
    matriculado(505);
    abre();
    marca("DBGrid1", {"AT502"});
    clica("BBVai");
    altera(503, QStringLiteral("IndicadorFechamentoTurma = 'S'"));
    novasMensagens();
    marca("DBGrid1", {"AT503"});
    clica("BBVai");
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("A turma Atividade 503 - (AT503) esta Fechada!\n Não é permitida "
                             "qualquer alteração relacionada a esta Turma!")});
    // Reloading goes back to what is stored. 503 is gone because it is closed, the unsaved move of
    // 502 is lost, so it is available again, and 505 is selected because its row exists.
    EXPECT_EQ(siglas("DBGrid1"), (QStringList{"AT504", "AT502", "AT501"}));
    EXPECT_EQ(siglas("DBGrid2"), QStringList{"AT505"});
}

TEST_F(FrameSelecaoTest, TheWebEnrolmentRefusesTheSaveAndWritesNothing)
{
    abre();
    marca("DBGrid1", {"AT501"});
    clica("BBVai");
    // At the clock's 10:00 event 59 has ended (09:30) and event 60 is running (until 11:00). The
    // refusal shows that the closed span reaches from the start of the first to the end of the
    // second, not just over the first.
    exec(QStringLiteral("INSERT INTO EVENTOACADEMICO (CodOrgao, CodPeriodoLetivo, CodTipoEvento, "
                        "DataHoraInicio, DataHoraFim) VALUES (200, 2009021, 59, '2009-08-10 "
                        "09:00:00.000', '2009-08-10 09:30:00.000'), (200, 2009021, 60, "
                        "'2009-08-10 09:30:00.000', '2009-08-10 11:00:00.000')"));
    novasMensagens();
    EXPECT_FALSE(janela->Frame->SalvaMatricula(2));
    EXPECT_EQ(
        novasMensagens(),
        QStringList{u8("Não é possível realizar matrícula!\nMatricula sendo realizada via WEB!")});
    EXPECT_EQ(linhas(), QStringList());
    // The move is still in the selected list, so the user can save again later without choosing
    // anew.
    EXPECT_EQ(siglas("DBGrid2"), QStringList{"AT501"});
}

TEST_F(FrameSelecaoTest, TheClassDetailsShowTheCurrentAvailableRowForTheStudent)
{
    ensino::TFrameSelecaoAtividades& f = abre();
    // By default the class window opens in the main window's area, with the
    // activity's level rather than the student's course level.
    marca("DBGrid1", {"AT504"});
    clica("ButtonDadosTurma");
    ensino::TFormDadosTurma* dados = nullptr;
    // The class window is found by its type among all open sub-windows, as the frame does not hand
    // it back.
    for (QMdiSubWindow* sub : principal->mdiArea()->subWindowList())
        if (auto* j = qobject_cast<ensino::TFormDadosTurma*>(sub->widget()))
            dados = j;
    ASSERT_NE(dados, nullptr);
    EXPECT_FALSE(dados->NivelDoAluno);
    EXPECT_EQ(dados->CodPessoa, QStringLiteral("900"));

    QList<ensino::PedidoDadosTurma> pedidos;
    // From here the hook receives the request instead of a window being opened, so the test can
    // look at its contents. The buttons are refreshed after the hook changes.
    f.AbreDadosTurma = [&](const ensino::PedidoDadosTurma& p) { pedidos << p; };
    f.AtualizaBotoes();
    marca("DBGrid1", {"AT503"});
    clica("ButtonDadosTurma");
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_EQ(pedidos[0].CodPessoa, QStringLiteral("900"));
    EXPECT_EQ(pedidos[0].PeriodoLetivo, QStringLiteral("2009021"));
    // The Ctrl-click made 503 the current row. The request follows that row and not the 504
    // clicked earlier.
    EXPECT_EQ(pedidos[0].Turma.CodAtividadeEnsino, 503);
    EXPECT_EQ(pedidos[0].Turma.CodTurma, QStringLiteral("A"));

    // Nothing to show: the button is off.
    clica("BBVaiTudo");
    EXPECT_FALSE(
        janela->findChild<QAbstractButton*>(QStringLiteral("ButtonDadosTurma"))->isEnabled());
}

} // namespace
