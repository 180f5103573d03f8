// Measures the enrolment reports of students on generated data: 200,000
// persons, 50,000 students of 20 programs (2,500 each), 20,000 classes over
// four periods and about 290,000 class enrolments of relations 1 to 10 (the
// students of program 100 take ten graded classes a period, kept in their
// history: 40 lines each), 10,000 special bonds (3,000 of program 100) and
// 1,000 entry groups. Each report is made from its window's request to a PDF,
// against the same statements run by a bare prepared query plus its text
// painted straight onto a PDF; it prints the ratios and the plans.
#include "bench/benchjanelas.h"
#include "bench/geradorpessoas.h"
#include "bench/medebusca.h"
#include "bench/mederelatorio.h"
#include "bench/tamanho.h"
#include "frame/direitos.h"
#include "platform/db/clock.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/ui/widgets.h"
#include "relatorios/alunos/formalunosmatriculados.h"
#include "relatorios/alunos/qralunoavulso.h"
#include "relatorios/alunos/qralunogrupoingresso.h"
#include "relatorios/alunos/qrrelindiceaprov.h"
#include "relatorios/alunos/relalunosmatriculados.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QRadioButton>
#include <cstdio>
#include <stdexcept>

namespace {

// The special bonds are persons after the students: kAlunos + kEspeciais
// within kPessoas.
const int kPessoas = bench::tamanho(200000, 2000);
// The unit, course and activity formulas below all divide by this count. kAtividades has to be at
// least twice as large, or the modulus kAtividades / kProgramas - 1 used for the special bonds
// would be zero; with 100 activities it is 4.
constexpr int kProgramas = 20;
const int kAlunos = bench::tamanho(50000, 500);
const int kAtividades = bench::tamanho(5000, 100);
const int kEspeciais = bench::tamanho(10000, 200);
const int kEspeciaisMedidos = bench::tamanho(3000, 60);
// Group numbers restart in each course, so 20 courses of 50 groups give the 1,000 entry groups.
const int kGruposPorCurso = bench::tamanho(50, 5);
constexpr int kUnidadeMedida = 100;
// Must be one of kPeriodos, since relacao compares against that array. The SQL texts in gera
// repeat the value as a literal and have to change with it.
constexpr int kPeriodoMedido = 2025012;
const int kRuns = bench::corridas(3);
const int kPeriodos[] = {2024012, 2024022, 2025012, 2025022};

// Names are given without the colon: {"A", 5} fills the placeholder :A. A name used several times
// in a row's template needs only one entry.
db::Params p(std::initializer_list<std::pair<const char*, QVariant>> valores)
{
    db::Params params;
    for (const auto& [nome, valor] : valores)
        params.insert(QString::fromLatin1(nome), valor);
    return params;
}

// The unit of student s (1..): the programs in turn.
int unidadeDoAluno(int s)
{
    // Student 1 gets unit 100, student 20 unit 119 and student 21 unit 100 again, so 50,000
    // students make 2,500 in each program.
    return kUnidadeMedida + (s - 1) % kProgramas;
}

// In the measured period 16 % of the students are enrolled (relation 6).
int relacao(int s, int k)
{
    // Students whose number modulo 25 is 0 to 3 get relation 6. For the others 1 + s % 10 would
    // give 6 when s ends in 5, so those get 7 instead and the share stays at 4 in 25. Student 25
    // gets 6, student 15 gets 7 and student 9 gets 10.
    if (kPeriodos[k] == kPeriodoMedido)
        return s % 25 < 4 ? 6 : (s % 10 == 5 ? 7 : 1 + s % 10);
    // The relation moves on by one with the period's index: student 6 has relation 7 in 2024012, 8
    // in 2024022 and 10 in 2025022.
    return 1 + (s + k) % 10;
}

// Rows are collected in lists and inserted in batches, with classes before the enrolments in them
// and entry groups before the course links that name them. The formulas agree on the keys, so a
// change to one numbering has to be carried into the others.
void gera(const QSqlDatabase& c)
{
    db::save(c, [&] {
        bench::geraUnidadesComMestrado(c, kProgramas);
        db::exec(c, QStringLiteral("UPDATE ADMINI.ORGAO SET NomeOrgao = 'Unidade ' || "
                                   "CAST(CodOrgao AS VARCHAR(8)) WHERE CodOrgao >= 100"));
        db::exec(c, QStringLiteral("UPDATE PROGRAMAPG SET PeriodoLetivoPrograma = 2025012"));
        // 2023012 has no classes; it is the entry period of the groups inserted below.
        bench::inserePeriodos(c, {2023012, 2024012, 2024022, 2025012, 2025022});
        bench::insereTiposRelacao(c);
        db::exec(c, QStringLiteral("INSERT INTO TIPOINDICEAPROVEITAMENTO "
                                   "(TipoIndiceAproveitamento) VALUES (1)"));
        // Only the measured unit gets concept values, as the performance index is requested for
        // that program alone. The enrolments below also use the concept S, which has no value
        // here.
        for (const auto& [conceito, valor] :
             {std::pair{"A", 4}, std::pair{"B", 3}, std::pair{"C", 2}, std::pair{"D", 1},
              std::pair{"FF", 0}})
            db::exec(c,
                     QStringLiteral("INSERT INTO INDICEAPROVEITAMENTOPG (CodOrgao, "
                                    "TipoIndiceAproveitamento, Conceito, PeriodoLetivoInicio, "
                                    "Valor) VALUES (:O, 1, :C, 2024012, :V)"),
                     p({{"O", kUnidadeMedida}, {"C", QLatin1String(conceito)}, {"V", valor}}));
        db::exec(c, QStringLiteral("INSERT INTO APROVEITAMENTOMINIMOPG (CodOrgao, "
                                   "TipoIndiceAproveitamento, PeriodoLetivoInicio, "
                                   "ValorMinimoAproveitamento) VALUES (100, 1, 2024012, 2)"));
        QList<db::Params> atividades, turmas, grupos, vinculos, matriculas, historico;
        // Activity a belongs to unit 100 + a % 20: activity 20 to unit 100 and activity 21 to unit
        // 101. The special bonds below invert this formula to find a class of their own unit.
        for (int a = 1; a <= kAtividades; ++a)
            atividades << p({{"A", a}, {"O", kUnidadeMedida + a % kProgramas}});
        bench::insereAtividadesComVersao(c, atividades);
        // A class A with sequence 1 for each activity in each of the four periods, 5,000 * 4 =
        // 20,000. An enrolment can therefore pair any activity with any of these periods and still
        // find its class.
        for (int a = 1; a <= kAtividades; ++a)
            for (const int periodo : kPeriodos)
                turmas << p({{"A", a}, {"P", periodo}});
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO HISTORICOTURMA (CodAtividadeEnsino, "
                                            "CodTurma, NrSeqTurma, PeriodoLetivoValidade) VALUES"),
                             QStringLiteral("(:A, 'A', 1, :P)"), turmas);
        for (int curso = 0; curso < kProgramas; ++curso)
            for (int g = 1; g <= kGruposPorCurso; ++g)
                grupos << p({{"C", 1000 + curso}, {"G", g}});
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO GRUPOINGRESSOPG (CodCurso, "
                                            "NrSeqGrupoIngresso, CodGrupoIngresso, "
                                            "PeriodoLetivoIngresso) VALUES"),
                             QStringLiteral("(:C, :G, 'G' || CAST(:G AS VARCHAR(4)), 2023012)"),
                             grupos);
        static const char* const kConceitos[] = {"A", "B", "C", "D", "S"};
        for (int s = 1; s <= kAlunos; ++s) {
            const int unidade = unidadeDoAluno(s);
            // The group advances once per round of the programs: student 1 is in group 1, student
            // 21 in group 2 and student 1001 in group 1 again. Each group of 50 thus holds 50 of
            // its course's 2,500 students.
            vinculos << p({{"P", s},
                           {"C", 1000 + unidade - kUnidadeMedida},
                           {"G", 1 + (s - 1) / kProgramas % kGruposPorCurso}});
            const bool medido = unidade == kUnidadeMedida;
            // Students of the measured program get 4 * 10 rows and the others 4 * 1, which makes
            // 2,500 * 40 + 47,500 * 4 = 290,000 enrolments.
            for (int k = 0; k < 4; ++k)
                for (int j = 0; j < (medido ? 10 : 1); ++j) {
                    // The step of 101 keeps a student's ten activities of a period distinct: the
                    // offsets run from 0 to 909 with 5,000 activities, and from 0 to 9 with 100,
                    // where 101 leaves 1. Student 1 in period index 2 with j = 3 takes 1 + 336 =
                    // 337.
                    const int a = 1 + (s * 7 + k * 13 + j * 101) % kAtividades;
                    // Only the first class of a period carries the relation from relacao. The nine
                    // further classes have relation 2, so they leave the share of relation 6 as it
                    // was computed.
                    matriculas << p({{"P", s},
                                     {"Per", kPeriodos[k]},
                                     {"A", a},
                                     {"R", j == 0 ? relacao(s, k) : 2},
                                     {"C", QLatin1String(kConceitos[(s + j) % 5])}});
                    // The history number runs from 1 to 40 without a repeat for the student:
                    // period index 2 with j = 3 gives 24. The factor 10 has to match the ten
                    // classes per period.
                    if (medido)
                        historico << p(
                            {{"P", s}, {"H", k * 10 + j + 1}, {"Per", kPeriodos[k]}, {"A", a}});
                }
        }
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, CodCurso, DataIngresso, "
                                            "NrSeqGrupoIngresso) VALUES"),
                             QStringLiteral("(:P, 1, :C, '2023-03-01', :G)"), vinculos);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, "
                                            "PeriodoLetivoValidade, CodAtividadeEnsino, "
                                            "CodTurma, NrSeqTurma, NrSeqAlunoCursoPG, "
                                            "TipoRelacao, Conceito) VALUES"),
                             QStringLiteral("(:P, :Per, :A, 'A', 1, 1, :R, :C)"), matriculas);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, NrSeqHistoricoCurso, "
                                            "PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, "
                                            "NrSeqTurma, NrSeqAlunoCursoPGOrigem) VALUES"),
                             QStringLiteral("(:P, 1, :H, :Per, :A, 'A', 1, 1)"), historico);
        // Special bonds: persons after the students, each in one class of its
        // unit in the measured period.
        QList<db::Params> especiais, turmasEspeciais;
        for (int e = 0; e < kEspeciais; ++e) {
            // Persons 50,001 to 60,000 at these sizes. They never overlap the students, so no
            // person has both a course link and a special bond.
            const int pessoa = kAlunos + 1 + e;
            // The first kEspeciaisMedidos bonds go to the measured unit, the rest to the programs
            // in turn.
            const int unidade =
                e < kEspeciaisMedidos ? kUnidadeMedida : kUnidadeMedida + e % kProgramas;
            especiais << p({{"P", pessoa}, {"O", unidade}});
            // A multiple of 20 plus the unit's offset, so a % 20 leads back to the unit. Bond 3001
            // is in unit 101 and takes 20 * (1 + 3001 % 249) + 1 = 281. The result stays between
            // 20 and 4,999, within the existing activities.
            const int a =
                kProgramas * (1 + e % (kAtividades / kProgramas - 1)) + (unidade - kUnidadeMedida);
            turmasEspeciais << p({{"P", pessoa}, {"A", a == 0 ? kProgramas : a}});
        }
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ALUNODISCIPLINAPG (CodPessoa, "
                                            "NrSeqAlunoDisciplinaPG, CodTipoVinculo, CodOrgao) "
                                            "VALUES"),
                             QStringLiteral("(:P, 1, '1', :O)"), especiais);
        // These enrolments fill NrSeqAlunoDisciplinaPG where the students' rows fill
        // NrSeqAlunoCursoPG, which ties them to the bond. Their relation is 2, so they add nothing
        // to the relation 6 rows of the period.
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, "
                                            "PeriodoLetivoValidade, CodAtividadeEnsino, "
                                            "CodTurma, NrSeqTurma, NrSeqAlunoDisciplinaPG, "
                                            "TipoRelacao, Conceito) VALUES"),
                             QStringLiteral("(:P, 2025012, :A, 'A', 1, 1, 2, 'B')"),
                             turmasEspeciais);
    });
    bench::geraPessoas(c, kPessoas);
    // Every tenth student a Maria too, so that a name prefix finds more
    // than a thousand enrolled students.
    db::exec(c,
             QStringLiteral("UPDATE ADMINI.PESSOA SET NomePessoa = 'Maria ' || NomePessoa, "
                            "NomeConsulta = 'MARIA ' || NomeConsulta WHERE CodPessoa <= :N "
                            "AND CodPessoa % 10 = 3"),
             {{QStringLiteral("N"), kAlunos}});
    // Statistics are gathered after the last rows and the name change, so that the planner sees
    // the final data.
    db::exec(c, QStringLiteral("ANALYZE"));
}

void runEngine(const QSqlDatabase& c)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QElapsedTimer load;
    load.start();
    gera(c);
    std::printf("%s: %d persons, %d students, %d special bonds generated in %.1f s\n",
                qPrintable(engine), kPessoas, kAlunos, kEspeciais, double(load.elapsed()) / 1000.0);
    // The previous message service and clock are kept here and put back at the end of the
    // function, after the last measurement.
    auto anterior = ui::MessageService::setInstance(std::make_unique<bench::SemCaixas>());
    auto relogio = db::Clock::setInstance(std::make_unique<db::DatabaseClock>(c.connectionName()));
    frame::criaTabelaDireitos(c, {}, {});

    bench::medeRelatorio(c, "enrolled students of a period", kRuns, [&] {
        auto rel = std::make_unique<relalunos::TRelAlunosMatriculados>(c);
        relalunos::OpcoesMatriculados o;
        o.escopo = relalunos::EscopoAluno::Todos;
        o.periodo = kPeriodoMedido;
        o.textoPeriodo = QStringLiteral("2025/1");
        o.escopoTotal = true;
        rel->InicializaRelatorio(o);
        return rel;
    });
    bench::medeRelatorio(c, "performance index of a program", kRuns, [&] {
        auto rel = std::make_unique<relalunos::TQRRelIndiceAprov>(c);
        relalunos::OpcoesIndiceAprov o;
        o.escopo = relalunos::EscopoAluno::Programa;
        o.escolha.programa = kUnidadeMedida;
        o.escopoTotal = true;
        // An empty report would give a meaningless time, so the run stops with an exception
        // instead.
        if (!rel->InicializaRelatorio(o))
            throw std::runtime_error("no students");
        return rel;
    });
    bench::medeRelatorio(c, "special students of a program", kRuns, [&] {
        auto rel = std::make_unique<relalunos::TQRAlunoEspecial>(c);
        relalunos::OpcoesAlunoEspecial o;
        o.orgao = kUnidadeMedida;
        o.programa = QStringLiteral("Unidade 100");
        rel->InicializaRelatorio(o);
        if (rel->Query1.isEmpty())
            throw std::runtime_error("no special students");
        return rel;
    });
    bench::medeRelatorio(c, "entry groups of a course", kRuns, [&] {
        auto rel = std::make_unique<relalunos::TQRAlunoGrupoIngresso>(c);
        relalunos::OpcoesGrupoIngresso o;
        // Course 1000 is the one gera links to unit 100, the first of the programs.
        o.curso = 1000;
        o.orgao = kUnidadeMedida;
        o.escopoTotal = true;
        if (!rel->InicializaRelatorio(o))
            throw std::runtime_error("no students");
        return rel;
    });

    // A user of every unit searches the enrolled students by a name prefix
    // (about 1,800 of them begin with "MAR").
    frame::Usuario total;
    // Declared outside the block below because the window's context holds its address; the user
    // has to outlive the window.
    total.CodPessoa = QStringLiteral("1");
    total.Gerencia = true;
    total.EscopoTotal = true;
    {
        // The inner block destroys the window before the clock and the message service are put
        // back.
        relalunos::TFormAlunosMatriculados janela(frame::Contexto{&total, c, nullptr});
        janela.show();
        bench::ocioso();
        ui::requireChild<QRadioButton>(janela, QStringLiteral("RBAluno"))->click();
        auto* botao = ui::requireChild<QAbstractButton>(janela, QStringLiteral("ComboEdit1Botao"));
        // gera put "MARIA " before the search name of students ending in 3. Those that also have
        // relation 6 in the measured period are 3, 53, 103 and so on, one in fifty, or 1,000 of
        // 50,000.
        bench::medeAteMostrar(c, "enrolled student pick of a name prefix", QStringLiteral("MAR"),
                              kRuns, [botao] { botao->click(); });
    }
    db::Clock::setInstance(std::move(relogio));
    ui::MessageService::setInstance(std::move(anterior));
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runWindowsOnEngines(argc, argv, "bench_relmatriculados", runEngine);
}
