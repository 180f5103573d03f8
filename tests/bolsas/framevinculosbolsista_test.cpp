/*
 * Runs the bond frame against a real test database and checks what it shows for the person chosen
 * in a list. SetUp fills the tables, binds a grid and the frame to one data source over the
 * persons, and shows them in a window. Each test then clicks a row, which moves the shared data
 * set, and the frame reads that person's bonds by the "CodPessoa" of the current record. The clock
 * is held on a fixed day, because whether a bond counts as active depends on today. One test
 * replaces the server routine the frame reads by, so TearDown registers the real ones again.
 */
#include "bolsas/framevinculosbolsista.h"
#include "platform/db/querydataset.h"
#include "platform/db/routines.h"
#include "platform/db/sql.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/util/seam.h"
#include "schema/routines.h"
#include "tests/support/fixedclock.h"
#include "tests/support/testdatabase.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// One day after the first bond's end (14/06/2026) and two weeks after the second one's start
// (01/06/2026), so the first must read as ended and the second as running. Moving this date
// changes the expected "Não" and "Sim".
const QDate kHojeVinculos(2026, 6, 15);

// A host list of persons with the bond frames bound to its "CodPessoa", as
// the occupation window binds them. Person 601 held a master's scholarship
// (ended) and holds a doctorate's of another system; 602 holds none.
class FrameVinculosBolsistaTest : public testsupport::DatabaseTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the inserts below already use its db.
        DatabaseTest::SetUp();
        const char* sql[] = {
            "INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao) VALUES (200, 'Programa de Física')",
            "INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa) VALUES (601, 'ANA BOLSISTA'), "
            "(602, 'BRUNO SEM BOLSA')",
            "INSERT INTO ADMINI.TIPOVINCULOPESSOA (TipoVinculo, DenominacaoTipoVinculo) VALUES "
            "(6, 'Aluno de Mestrado'), (11, 'Colaborador')",
            "INSERT INTO BOLSASNOVO.MODALIDADEBOLSA (CodModalidadeBolsa, "
            "DenominacaoModalidadeBolsa) VALUES (2, 'Mestrado')",
            "INSERT INTO BOLSASNOVO.PROGRAMAFOMENTO (CodProgramaFomento, CodOrgaoGestor, "
            "DataInicio) VALUES (1, 200, '2020-01-01')",
            "INSERT INTO BOLSASNOVO.PROGRAMABOLSA (CodProgramaBolsa, NomeProgramaBolsa, "
            "CodModalidadeBolsa, CodProgramaFomento, DataInicio) VALUES (10, 'Bolsa de "
            "Mestrado', 2, 1, '2020-01-01'), (20, 'Bolsa de Apoio', NULL, 1, "
            "'2020-01-01')",
            "INSERT INTO BOLSASNOVO.BOLSA (NrSeqBolsa, CodProgramaBolsa, CodOrgaoResponsavel) "
            "VALUES (101, 10, 200), (201, 20, 200)",
            "INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, TipoVinculoPessoa) "
            "VALUES (2, 'Mestrado Acadêmico', 6)",
            "INSERT INTO CURSOQORVA (CodCurso, NomeCurso) VALUES (30, 'Mestrado em Física')",
            "INSERT INTO CURSOPG (CodCurso, CodNivelCursoPG, CodOrgao) VALUES (30, 2, 200)",
            "INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso) VALUES (601, 1, 30)",
            // Ended yesterday, as a master's student; running, without a course.
            "INSERT INTO BOLSASNOVO.OCUPACAOBOLSA (NrSeqBolsa, NrSeqOcupacaoBolsa, "
            "CodPessoaBolsista, NrSeqAlunoCursoPG, CodOrgaoExercicio, DataInicio, DataFim) VALUES "
            "(101, 1, 601, 1, 200, '2024-03-01', '2026-06-14'), "
            "(201, 1, 601, NULL, 200, '2026-06-01', NULL)",
        };
        // The statements run in the order listed, units and persons before the scholarships,
        // courses and occupations that refer to them. They are decoded as UTF-8 because the names
        // have accents.
        for (const char* s : sql)
            db::exec(db, QString::fromUtf8(s));

        pessoas = std::make_unique<db::QueryDataSet>(
            db, QStringLiteral("SELECT CodPessoa, NomePessoa FROM ADMINI.PESSOA ORDER BY "
                               "CodPessoa"));
        // The window owns the data source, the grid and the frame as their Qt parent, while the
        // data set belongs to the fixture.
        fonte = new ui::DataSource(pessoas.get(), &janela);
        auto* layout = new QVBoxLayout(&janela);
        grade = new ui::DBGrid(&janela);
        grade->setObjectName(QStringLiteral("Grid"));
        grade->setDataSource(fonte);
        layout->addWidget(grade);
        frame = new bolsas::TFrameVinculosBolsista(&janela);
        layout->addWidget(frame);
        pessoas->open();
        frame->SetDataSource(fonte);
        frame->SetDataField(QStringLiteral("CodPessoa"));
        janela.resize(500, 700);
        janela.show();
        // The tests click at positions inside the grid, so the window has to be on screen and laid
        // out before any of them begins.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    }
    void TearDown() override
    {
        schema::registerServerRoutines(); // a test may have replaced the routine
        // The frame is bound to the data set through the source, so it is deleted while the data
        // set still exists.
        delete frame;
        pessoas.reset();
        DatabaseTest::TearDown();
    }

    // A click on the person's row of the list.
    void escolhe(int linha)
    {
        // The row counts from 0 in the order of CodPessoa: 0 is person 601 and 1 is person 602.
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                          grade->visualRect(grade->model()->index(linha, 0)).center());
        QCoreApplication::processEvents();
    }

    template <class T> T* filho(QWidget* w, const char* nome)
    {
        T* f = w->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(f, nullptr) << nome;
        return f;
    }

    // Asks whether the label itself was hidden, not whether it can be seen on screen, so the
    // answer does not depend on the state of its parents.
    bool visivel(const char* rotulo) { return !filho<QLabel>(frame, rotulo)->isHidden(); }

    util::ScopedSeam<db::Clock, testsupport::FixedClock> relogio{
        QDateTime(kHojeVinculos, QTime(10, 0))};
    QWidget janela;
    std::unique_ptr<db::QueryDataSet> pessoas;
    ui::DataSource* fonte = nullptr;
    ui::DBGrid* grade = nullptr;
    bolsas::TFrameVinculosBolsista* frame = nullptr;
};

TEST_F(FrameVinculosBolsistaTest, OneFramePerBondInOrderOfStart)
{
    // Person 601 has two occupations, so two frames are expected, the one begun in 2024 before the
    // one begun in 2026.
    escolhe(0);
    const auto vinculos = frame->Vinculos();
    ASSERT_EQ(vinculos.size(), 2);
    // The second bond has no course, so its type comes out as "Colaborador"; its program has no
    // modality and its occupation no end, so both of those fields must be empty.
    const struct
    {
        const char* tipo;
        const char* programa;
        const char* tipoBolsa;
        const char* ativo;
        Qt::GlobalColor cor;
        const char* inicio;
        const char* fim;
    } esperados[] = {
        {"Aluno de Mestrado", "Bolsa de Mestrado", "Mestrado", "Não", Qt::red, "01/03/2024",
         "14/06/2026"},
        {"Colaborador", "Bolsa de Apoio", "", "Sim", Qt::green, "01/06/2026", ""},
    };
    for (int i = 0; i < 2; ++i) {
        QWidget* v = vinculos[i];
        const auto& e = esperados[i];
        // The frames' object names count from 1 while the list counts from 0.
        EXPECT_EQ(v->objectName(), QStringLiteral("FrameVinculoBolsista%1").arg(i + 1));
        EXPECT_EQ(filho<QLabel>(v, "LTipoVinculo")->text(), QString::fromUtf8(e.tipo));
        EXPECT_EQ(filho<QLineEdit>(v, "EditProgramaBolsa")->text(), QString::fromUtf8(e.programa));
        EXPECT_EQ(filho<QLineEdit>(v, "EditTipoBolsa")->text(), QString::fromUtf8(e.tipoBolsa));
        EXPECT_EQ(filho<QLineEdit>(v, "EditOrgaoResp")->text(),
                  QStringLiteral("Programa de Física"));
        auto* ativo = filho<QLineEdit>(v, "EditAtivoBolsista");
        EXPECT_EQ(ativo->text(), QString::fromUtf8(e.ativo));
        EXPECT_EQ(ativo->palette().color(QPalette::Text), QColor(e.cor));
        EXPECT_EQ(ativo->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
        EXPECT_EQ(filho<QLineEdit>(v, "EditDtIni")->text(), QString::fromLatin1(e.inicio));
        EXPECT_EQ(filho<QLineEdit>(v, "EditDtFim")->text(), QString::fromLatin1(e.fim));
    }
    EXPECT_FALSE(visivel("LabelSemVinculo"));

    // Another person without bonds.
    escolhe(1);
    // The frames of person 601 must be gone after the move, and the empty list must be told by its
    // own label, not by the error one.
    EXPECT_TRUE(frame->Vinculos().isEmpty());
    EXPECT_TRUE(visivel("LabelSemVinculo"));
    EXPECT_FALSE(visivel("LabelErroVinculos"));
}

// A failing read is shown as such, never as a person without bonds.
TEST_F(FrameVinculosBolsistaTest, AFailedReadShowsTheError)
{
    // The replacement throws for whichever person is read, so both clicks below meet the failure.
    db::registerRoutine(QStringLiteral("pr_rastreador_bolsista"),
                        [](const QSqlDatabase&, const QVariantList&) -> db::RowSet {
                            throw std::runtime_error("scholarship database unreachable");
                        });
    // Going to 602 first makes the click on 601 a real change of record.
    escolhe(1);
    escolhe(0);
    EXPECT_TRUE(frame->Vinculos().isEmpty());
    EXPECT_TRUE(visivel("LabelErroVinculos"));
    EXPECT_TRUE(filho<QLabel>(frame, "LabelErroVinculos")
                    ->text()
                    .startsWith(QStringLiteral("Lista de vínculos incompleta")));
    EXPECT_FALSE(visivel("LabelSemVinculo"));
}

} // namespace
