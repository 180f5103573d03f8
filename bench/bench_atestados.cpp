// Measures the attestation windows' student searches on generated data:
// 200,000 persons, 40 programs, 50,000 course links, 300,000 class
// enrolments, 100,000 registrations and 20,000 thesis rows. Program 100 has
// 3,000 students enrolled in one period (by classes, registrations 21 and
// thesis rows), and 2,000 students of other programs took its classes. Each
// search is timed from the click to its rows shown, against its statements
// run bare plus their rows in a plain table. Prints the ratios and plans.
#include "bench/benchjanelas.h"
#include "bench/geradorpessoas.h"
#include "bench/medebusca.h"
#include "bench/medidas.h"
#include "bench/tamanho.h"
#include "frame/contexto.h"
#include "frame/direitos.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "relatorios/geral/formatestadoaluno.h"
#include "relatorios/geral/formatestados.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <cstdio>
#include <stdexcept>

namespace {

// Fills a database with one data set, then opens two attestation windows on it and clicks their
// buttons as a person would. Person numbers carry the layout: 1 to kDoPrograma belong to program
// 100, the next kDeFora are other programs' students who take its classes, and later numbers are
// filler. runEngine calls gera first, because the windows search what it inserted. Before each
// timing, escolhe answers the program and period searches through a temporary dialog runner, so
// that only clicks on the student button are timed. The message service and clock are swapped
// meanwhile and put back after both windows are gone.
const int kPessoas = bench::tamanho(200000, 2000);
// Must stay above one: unidade takes a remainder by kProgramas - 1.
const int kProgramas = bench::tamanho(40, 8);
// Must be at least kDoPrograma + kDeFora, so that each outside student has a course link, and the
// filler loops divide by kVinculos - kDoPrograma.
const int kVinculos = bench::tamanho(50000, 1500);
// Course links of program 100, all enrolled in kPeriodo.
const int kDoPrograma = bench::tamanho(3000, 150);
// Students of other programs in program 100's classes.
const int kDeFora = bench::tamanho(2000, 100);
// A total, not an addition: program 100's 2,000 class rows and the 2,000 outside ones count
// towards it, which leaves 296,000 filler rows.
const int kMatriculas = bench::tamanho(300000, 3000);
const int kRegistros = bench::tamanho(100000, 1000);
const int kTeses = bench::tamanho(20000, 200);
const int kRuns = bench::corridas(5);
// The filler rows index this list with % 5 and so reach only the first five periods. The last one,
// kPeriodo, is left to the rows placed there on purpose; a change in the length or order of the
// list must keep that.
const QList<int> kPeriodos = {2023011, 2023021, 2024011, 2024021, 2025011, 2025021};
constexpr int kPeriodo = 2025021;

using bench::parametros;

// The unit of a course link: program 100 has the first 3,000.
int unidade(int aluno)
{
    // With 40 programs the remainder runs from 0 to 38, so other links get units 101 to 139 and
    // never 100. Link 3001 gives 3001 % 39 = 37, unit 138.
    return aluno <= kDoPrograma ? 100 : 101 + aluno % (kProgramas - 1);
}

void gera(const QSqlDatabase& c)
{
    db::save(c, [&] {
        bench::geraUnidadesComMestrado(c, kProgramas);
        bench::inserePeriodos(c, kPeriodos);
        bench::insereTiposRelacao(c);
        // 2023011 is the earliest entry of kPeriodos, so no generated row falls before its
        // program's first period.
        db::exec(c, QStringLiteral("UPDATE PROGRAMAPG SET PeriodoLetivoPrograma = 2023011"));
        db::exec(c, QStringLiteral("INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, "
                                   "NomeRegistroAluno, SitAluDecorrenteRegistro) VALUES (21, "
                                   "'Matrícula', 'ATIVO')"));
        // Five activities per unit: unit u offers u * 10 .. u * 10 + 4.
        QList<db::Params> atividades;
        // Steps of ten keep the units' activities apart: unit 100 has 1000 to 1004, unit 101 has
        // 1010 to 1014.
        for (int u = 100; u < 100 + kProgramas; ++u)
            for (int k = 0; k < 5; ++k)
                atividades << parametros({{"A", u * 10 + k}, {"O", u}});
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, "
                                            "NomeAtividadeEnsino, CodOrgao) VALUES"),
                             QStringLiteral("(:A, 'Atividade', :O)"), atividades);
        QList<db::Params> vinculos, matriculas, registros, acompanha, teses;
        for (int a = 1; a <= kVinculos; ++a)
            vinculos << parametros({{"P", a}, {"C", 1000 + unidade(a) - 100}});
        // Program 100's students in the period: two thirds by a class, then
        // by a registration 21, the rest by a thesis row.
        for (int a = 1; a <= kDoPrograma; ++a) {
            // Each student gets exactly one kind of evidence, so a search that misses one kind
            // lists too few. Of 1 to 6, students 1, 2, 4 and 5 get a class, 3 a registration and 6
            // a thesis row; over 3,000 that makes 2,000, 500 and 500.
            if (a % 3 != 0)
                matriculas << parametros(
                    {{"P", a}, {"PL", kPeriodo}, {"A", 1000 + a % 5}, {"T", "A"}, {"R", 6}});
            else if (a % 2)
                registros << parametros({{"P", a}, {"N", 1}, {"PL", kPeriodo}});
            else {
                // A thesis takes two rows that share person, link 1 and item 1: the followed
                // activity here and its dated project history below.
                acompanha << parametros({{"P", a}});
                teses << parametros({{"P", a}, {"PL", kPeriodo}});
            }
        }
        // Outside students in program 100's classes, as enrolled.
        for (int a = kDoPrograma + 1; a <= kDoPrograma + kDeFora; ++a)
            matriculas << parametros(
                {{"P", a}, {"PL", kPeriodo}, {"A", 1000 + a % 5}, {"T", "F"}, {"R", 6}});
        // The rest: classes of the students' own units over the periods.
        for (int i = 0; matriculas.size() < kMatriculas; ++i) {
            // Goes round the links after program 100's, so filler never gives its students a
            // second enrolment.
            const int a = kDoPrograma + 1 + i % (kVinculos - kDoPrograma);
            // Counts the completed rounds over the links and moves period, activity and class on
            // together. In round 5 the period and activity are those of round 0 again, and only
            // the class name, B5 instead of B0, keeps the two rows distinct.
            const int volta = i / (kVinculos - kDoPrograma);
            matriculas << parametros({{"P", a},
                                      {"PL", kPeriodos[volta % 5]},
                                      {"A", unidade(a) * 10 + volta % 5},
                                      {"T", QStringLiteral("B%1").arg(volta)},
                                      {"R", 2}});
        }
        // The sequence number grows by one per round over the links, so a link's second
        // registration does not repeat the first one's key.
        for (int i = 0; registros.size() < kRegistros; ++i)
            registros << parametros({{"P", kDoPrograma + 1 + i % (kVinculos - kDoPrograma)},
                                     {"N", 1 + i / (kVinculos - kDoPrograma)},
                                     {"PL", kPeriodos[i % 5]}});
        // One thesis per person, with no wrapping round: 19,500 more rows end at person 22,500,
        // well inside the 50,000 links.
        for (int a = kDoPrograma + 1; teses.size() < kTeses; ++a) {
            acompanha << parametros({{"P", a}});
            teses << parametros({{"P", a}, {"PL", kPeriodos[a % 5]}});
        }
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, CodCurso, DataIngresso) VALUES"),
                             QStringLiteral("(:P, 1, :C, '2023-03-01')"), vinculos);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, "
                                            "PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, "
                                            "NrSeqTurma, NrSeqAlunoCursoPG, TipoRelacao) VALUES"),
                             QStringLiteral("(:P, :PL, :A, :T, 1, 1, :R)"), matriculas);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO REGISTROALUNOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, NrSeqRegistroAlunoPG, "
                                            "CodRegistroAluno, DataInicio, CodPeriodoLetivo) "
                                            "VALUES"),
                             QStringLiteral("(:P, 1, :N, 21, '2024-03-01', :PL)"), registros);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ACOMPANHAATIVIDADEENSINOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, Titulo) "
                                            "VALUES"),
                             QStringLiteral("(:P, 1, 1, 'Tese')"), acompanha);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO HISTORICOPROJETOALUNOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, "
                                            "NrSeqHistoricoProjeto, PeriodoLetivoValidade, "
                                            "IndicadorExclusaoMatriculado) VALUES"),
                             QStringLiteral("(:P, 1, 1, 1, :PL, 'N')"), teses);
    });
    bench::geraPessoas(c, kPessoas);
    // Refreshes the planner's statistics after the bulk load, so that the plans rest on the real
    // row counts.
    db::exec(c, QStringLiteral("ANALYZE"));
}

// Picks a row of the next search as a person does, outside the measure.
class Escolhe : public ui::DialogRunner
{
public:
    Escolhe(QString campo, QVariant valor) : m_campo(std::move(campo)), m_valor(std::move(valor)) {}
    // Shows the dialog without a modal loop, picks the row and presses OK in code. The result is
    // the code the dialog finished with, or Rejected if it did not finish.
    int run(QDialog& d) override
    {
        int resultado = QDialog::Rejected;
        QObject::connect(&d, &QDialog::finished, [&resultado](int r) { resultado = r; });
        d.show();
        QApplication::processEvents();
        auto* grade = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
        // The row must be current before btOk is clicked. A missing grid and an unlisted value end
        // in the same exception, which stops the bench before it times a search with the wrong
        // program or period.
        if (!grade || !grade->dataSource()->dataSet()->locate(m_campo, m_valor))
            throw std::runtime_error("row not listed: " + m_campo.toStdString());
        d.findChild<QPushButton*>(QStringLiteral("btOk"))->click();
        return resultado;
    }

private:
    QString m_campo;
    QVariant m_valor;
};

// The button's click opens a search that Escolhe answers. The previous runner comes back
// afterwards, so the timed searches do not get an automatic answer from this one.
void escolhe(QWidget& janela, const char* botao, const char* campo, const QVariant& valor)
{
    auto antes =
        ui::DialogRunner::setInstance(std::make_unique<Escolhe>(QString::fromLatin1(campo), valor));
    janela.findChild<QAbstractButton*>(QLatin1String(botao))->click();
    bench::ocioso();
    ui::DialogRunner::setInstance(std::move(antes));
}

void runEngine(const QSqlDatabase& c)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QElapsedTimer load;
    load.start();
    gera(c);
    std::printf("%s: %d persons, %d course links of %d programs, %d class enrolments, %d "
                "registrations, %d thesis rows generated in %.1f s\n",
                qPrintable(engine), kPessoas, kVinculos, kProgramas, kMatriculas, kRegistros,
                kTeses, double(load.elapsed()) / 1000.0);
    auto anterior = ui::MessageService::setInstance(std::make_unique<bench::SemCaixas>());
    auto relogio = db::Clock::setInstance(std::make_unique<db::DatabaseClock>(c.connectionName()));
    frame::criaTabelaDireitos(c, {}, {});
    frame::Usuario usuario;
    usuario.EscopoTotal = true;
    {
        // The braces end this window's life before the next one opens and before the clock and
        // message service are restored.
        relgeral::TFormAtestados janela(frame::Contexto{&usuario, c, nullptr});
        janela.resize(560, 600);
        janela.show();
        bench::ocioso();
        // Program and period are chosen before the student button is timed, because they set up
        // the search being measured.
        escolhe(janela, "ComboProgramaBotao", "CodOrgao", 100);
        escolhe(janela, "ComboPeriodoBotao", "CodPeriodoLetivo", kPeriodo);
        auto* botao = janela.findChild<QAbstractButton*>(QStringLiteral("ComboAlunoBotao"));
        bench::medeAteMostrar(c, "attestation student search of a 3,000-student period", {}, kRuns,
                              [botao] { botao->click(); });
    }
    {
        relgeral::TFormAtestadoAlunoOutroPrograma janela(frame::Contexto{&usuario, c, nullptr});
        janela.resize(560, 460);
        janela.show();
        bench::ocioso();
        // This window needs only the program; the expected rows are the outside students that gera
        // put into activities 1000 to 1004.
        escolhe(janela, "EditProgramaBotao", "CodOrgao", 100);
        auto* botao = janela.findChild<QAbstractButton*>(QStringLiteral("EditAlunoBotao"));
        bench::medeAteMostrar(c, "other-program student search of 2,000 outside students", {},
                              kRuns, [botao] { botao->click(); });
    }
    db::Clock::setInstance(std::move(relogio));
    ui::MessageService::setInstance(std::move(anterior));
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runWindowsOnEngines(argc, argv, "bench_atestados", runEngine);
}
