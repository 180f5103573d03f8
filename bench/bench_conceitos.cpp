// Measures the windows that close offerings and record grades on generated
// data: 10 programs of 200 activities with ten classes each (20,000
// classes), every class offered in four periods (80,000 offerings, 2,000 per
// program and period) and 200,000 enrolments; in the third period one of
// the measured program's classes has 60 students and another 2,000. Each figure is a function of
// `kFiguras`, run against the same statements by a bare prepared query on
// the same connection; it prints its ratio and the plans of its statements.
#include "bench/benchjanelas.h"
#include "bench/geradorpessoas.h"
#include "bench/medidas.h"
#include "bench/pisojanela.h"
#include "bench/pisopdf.h"
#include "bench/tamanho.h"
#include "ensino/formapropriaconceito.h"
#include "ensino/formfechaturma.h"
#include "ensino/relconceitosatividade.h"
#include "frame/direitos.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/statementrecorder.h"
#include "platform/report/exports.h"
#include "platform/report/report.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <stdexcept>

namespace {

// Programs are numbered from 0 here and become units 100 to 109 through `orgao`. The measured unit
// 105 is number 5, so at least six programs have to exist.
constexpr int kProgramas = 10;
// The checks further down compare with these constants instead of literal row counts, so they
// still hold when `bench::tamanho` gives another size.
const int kAtividadesPorPrograma = bench::tamanho(200, 10);
constexpr int kTurmasPorAtividade = 10;
constexpr int kPeriodos = 4;
// At most; reached after the graded classes' students.
const int kMatriculas = bench::tamanho(200000, 10000);
// With seven runs the last index is 6, an even one, so `fechaTodas` ends on a closing run.
const int kRuns = bench::corridas(7);
constexpr qlonglong kOrgaoMedido = 105;
// The graded classes: class A of two of the measured program's activities,
// in the third period (the closing figure leaves the last one closed).
constexpr int kPeriodoNotas = 2;
// Activities are numbered from 10000 in program order, so with 200 per program the first one of
// program 5 is 10000 + 5 * 200 = 11000, which `gera` gives to unit 105. The factor 5 and
// `kOrgaoMedido` have to change together, or the activity would belong to a unit other than the
// one chosen in the window.
const int kAtividadeLista = 10000 + 5 * kAtividadesPorPrograma;
constexpr int kAlunosLista = 60;
// The next activity, 11001 with 200 per program, is still of the same unit. Being a separate
// class, it can grow for the report without changing the list figure.
const int kAtividadeRelatorio = kAtividadeLista + 1;
const int kAlunosRelatorio = bench::tamanho(2000, 200);

// Two periods a year: index 0 gives 2024012, 1 gives 2024022, 2 gives 2025012 and 3 gives 2025022.
// The codes rise with the index, so period 0 can serve as the starting period of the activities
// and classes.
int periodo(int i)
{
    return (2024 + i / 2) * 1000 + (i % 2 + 1) * 10 + 2;
}

// Stays clear of code 1, which `gera` uses for the university itself.
qlonglong orgao(int programa)
{
    return 100 + programa;
}

// Index 0 is class A and index 9 class J; from index 26 on the character would no longer be a
// capital letter.
QString turma(int t)
{
    return QString(QChar(u'A' + t));
}

// Students per offering: two or three, 200,000 in all, and the two graded classes.
int alunosDaOferta(int atividade, int t, int i, qsizetype ofertas)
{
    // The graded offerings are tested before the parity rule, which would otherwise give them
    // three students like their neighbours.
    if (t == 0 && i == kPeriodoNotas && atividade == kAtividadeLista)
        return kAlunosLista;
    if (t == 0 && i == kPeriodoNotas && atividade == kAtividadeRelatorio)
        return kAlunosRelatorio;
    // `ofertas` includes this offering, so the first gets 3 students and the second 2, and 80,000
    // offerings ask for 40,000 * 5 = 200,000. The two graded classes ask for 60 + 2,000 instead of
    // 3 + 3, which is 2,054 more. The limit in `gera` takes that surplus from the last offerings,
    // which belong to the last program and not to the measured one.
    return ofertas % 2 == 1 ? 3 : 2;
}

// Collects the rows in lists and writes them table by table, units before programs and activities
// before classes, offerings and enrolments; the persons come last, after the save. The codes are
// fixed, so a second call on the same data would insert the same keys again.
void gera(const QSqlDatabase& c)
{
    const auto p = bench::parametros;
    db::save(c, [&] {
        QList<db::Params> orgaos{p({{"C", 1}, {"N", QStringLiteral("Universidade")}})};
        QList<db::Params> programas;
        for (int i = 0; i < kProgramas; ++i) {
            orgaos << p({{"C", orgao(i)}, {"N", QStringLiteral("Programa %1").arg(i)}});
            programas << p({{"P", i + 1}, {"O", orgao(i)}, {"L", periodo(0)}});
        }
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao, "
                                            "NomeConsulta) VALUES"),
                             QStringLiteral("(:C, :N, UPPER(:N))"), orgaos);
        bench::insereEmLotes(
            c,
            QStringLiteral(
                "INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao, PeriodoLetivoPrograma) VALUES"),
            QStringLiteral("(:P, :O, :L)"), programas);
        QList<db::Params> tipos;
        // Codes 1 to 10 include each value of `kTipos` below, so no enrolment names a type without
        // a row.
        for (int s = 1; s <= 10; ++s)
            tipos << p({{"T", s}});
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO TIPORELACAO (TipoRelacao, "
                                            "DenominacaoTipoRelacao, IndicadorOcupaVaga) VALUES"),
                             QStringLiteral("(:T, 'Situação', 'S')"), tipos);
        QList<int> periodos;
        for (int i = 0; i < kPeriodos; ++i)
            periodos << periodo(i);
        bench::inserePeriodos(c, periodos);
        const int total = kProgramas * kAtividadesPorPrograma;
        QList<db::Params> atividades, turmas, oferecimentos, matriculas;
        for (int a = 0; a < total; ++a) {
            // The whole-number division groups the activities by program: with 200 per program, a
            // = 1000 to 1199 all give program 5, unit 105.
            atividades << p({{"A", 10000 + a}, {"O", orgao(a / kAtividadesPorPrograma)}});
            for (int t = 0; t < kTurmasPorAtividade; ++t) {
                turmas << p({{"A", 10000 + a}, {"T", turma(t)}});
                for (int i = 0; i < kPeriodos; ++i) {
                    oferecimentos << p({{"A", 10000 + a}, {"T", turma(t)}, {"P", periodo(i)}});
                    // Read after the append, so the count starts at 1; read before it, the threes
                    // and twos would change places.
                    const int n = alunosDaOferta(10000 + a, t, i, oferecimentos.size());
                    // Enrolled, then graded, failed and exempt; some without grade or attendance.
                    static const int kTipos[] = {6, 6, 1, 2, 3, 10};
                    // `k` sets type, grade and attendance through cycles of different lengths.
                    // Student k = 3 has type 2, no grade and attendance 78; k = 5 has type 10,
                    // grade C and no attendance. Ordinary offerings stop at k = 2, so the missing
                    // values occur only in the graded classes: of the 60 listed students, 15 lack
                    // a grade and 8 the attendance. The person's number is the list's size plus
                    // one, so each enrolment has its own person.
                    for (int k = 0; k < n && matriculas.size() < kMatriculas; ++k)
                        matriculas << p({{"E", int(matriculas.size()) + 1},
                                         {"P", periodo(i)},
                                         {"A", 10000 + a},
                                         {"T", turma(t)},
                                         {"R", kTipos[k % 6]},
                                         {"C", k % 4 == 3 ? QVariant(QMetaType::fromType<QString>())
                                                          : QVariant(QString(QChar(u'A' + k % 3)))},
                                         {"F", k % 7 == 5 ? QVariant(QMetaType::fromType<double>())
                                                          : QVariant(75.0 + k % 26)}});
                }
            }
        }
        // The starting period is the same in all rows and goes into the text through `.arg`, while
        // the named values come from each row. `:A` is used three times, which makes the name and
        // the abbreviation different for each activity.
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, "
                                            "NomeAtividadeEnsino, SiglaAtividadeEnsino, "
                                            "NrCreditosVigente, CodOrgao, PeriodoLetivoInicio, "
                                            "CodNivelCurso) VALUES"),
                             QStringLiteral("(:A, 'Atividade ' || CAST(:A AS VARCHAR(8)), 'AT' "
                                            "|| CAST(:A AS VARCHAR(8)), 4, :O, %1, 2)")
                                 .arg(periodo(0)),
                             atividades);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO TURMA (CodAtividadeEnsino, CodTurma, "
                                            "NrSeqTurma, PeriodoLetivoInicio, NrSemanas, "
                                            "IndicadorAgregacao, CodOcorrencia) VALUES"),
                             QStringLiteral("(:A, :T, 1, %1, 18, 'N', '06')").arg(periodo(0)),
                             turmas);
        // The offerings start open, with 'N', so the first run of `fechaTodas`, a closing one, has
        // every listed row to change.
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO HISTORICOTURMA (CodAtividadeEnsino, "
                                            "CodTurma, NrSeqTurma, PeriodoLetivoValidade, "
                                            "NrVagasOferecidas, IndicadorCancelamento, "
                                            "IndicadorFechamentoTurma) VALUES"),
                             QStringLiteral("(:A, :T, 1, :P, 40, 'N', 'N')"), oferecimentos);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, "
                                            "PeriodoLetivoValidade, CodAtividadeEnsino, "
                                            "CodTurma, NrSeqTurma, NrSeqAlunoCursoPG, "
                                            "TipoRelacao, Conceito, Frequencia) VALUES"),
                             QStringLiteral("(:E, :P, :A, :T, 1, 1, :R, :C, :F)"), matriculas);
    });
    // The enrolments refer to persons 1 to `kMatriculas`, hence the same number here.
    bench::geraPessoas(c, kMatriculas);
    // Renews the planner's statistics once all rows are in, so that the measured statements and
    // the printed plans are chosen for the loaded sizes and not for empty tables.
    db::exec(c, QStringLiteral("ANALYZE"));
}

// Answers each search dialog with the row whose fields ("A;B") hold the values.
class EscolheLinha : public ui::DialogRunner
{
public:
    // `antesDoOk` runs when the row is chosen, just before "OK".
    EscolheLinha(QString campos, QVariantList valores, std::function<void()> antesDoOk = {})
        : m_campos(std::move(campos)), m_valores(std::move(valores)),
          m_antesDoOk(std::move(antesDoOk))
    {
    }
    int run(QDialog& d) override
    {
        // Both widgets are found by object name. A dialog lacking either one stops the run, as
        // there would be nothing to choose or to accept.
        auto* grade = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
        auto* ok = d.findChild<QAbstractButton*>(QStringLiteral("btOk"));
        if (!grade || !ok)
            throw std::runtime_error("not a search dialog");
        d.show();
        // Lets the pending show and layout events run before the grid is used. This happens before
        // `m_antesDoOk`, so `listaTurma` counts it in the search part of its time.
        QApplication::processEvents();
        db::DataSet& linhas = *grade->dataSource()->dataSet();
        // `locate` makes the wanted row the current record. Record numbers count from 1 and the
        // model's rows from 0, so record 1 is announced below as row 0. Without a match the run
        // stops, because accepting whatever row is current would measure another choice.
        if (!linhas.locate(m_campos, m_valores))
            throw std::runtime_error("row not listed");
        // As a click on the row does.
        emit grade->clicked(grade->model()->index(linhas.recNo() - 1, 0));
        // Starts as rejected, so an OK that does not finish the dialog counts as no choice. The
        // connection has to be made before the click, since `finished` is emitted during it.
        int resultado = QDialog::Rejected;
        QObject::connect(&d, &QDialog::finished, [&resultado](int r) { resultado = r; });
        // Calling an empty `std::function` throws, and empty is the default in `escolhe`, hence
        // the test.
        if (m_antesDoOk)
            m_antesDoOk();
        ok->click();
        return resultado;
    }

private:
    QString m_campos;
    QVariantList m_valores;
    std::function<void()> m_antesDoOk;
};

// Only the window's notice of a good save may show; any other box stops the run.
class SoSalvou : public ui::MessageService
{
protected:
    Button present(ui::MessageKind, const QString&, const QString& text, Buttons) override
    {
        // Compares the whole text, so a new wording of the notice stops the run too. Answering
        // other boxes with Ok would let a refused or failed save be timed as a good one.
        if (text != QStringLiteral("Alterações salvas com sucesso!"))
            throw std::runtime_error("unexpected box: " + text.toStdString());
        return QMessageBox::Ok;
    }
};

// Puts the answering runner in place for this one click and then gives the previous one back. The
// dialog has to open and finish inside `click()`, which runs the button's handlers before it
// returns; a clock around this call therefore covers the whole pick.
void escolhe(QAbstractButton* botao, const QString& campos, const QVariantList& valores,
             std::function<void()> antesDoOk = {})
{
    auto anterior = ui::DialogRunner::setInstance(
        std::make_unique<EscolheLinha>(campos, valores, std::move(antesDoOk)));
    botao->click();
    ui::DialogRunner::setInstance(std::move(anterior));
}

// `sql` must hold literals where the program binds values, as no values are passed along with it.
void imprimePlano(const QSqlDatabase& c, const QString& engine, const char* oque,
                  const QString& sql)
{
    std::printf("plan %s %s:\n%s\n", qPrintable(engine), oque, qPrintable(bench::plan(c, sql)));
}

// The four conditions together name one offering, so each execution is meant for a single row. The
// floor binds these names and the plan replaces them by literals, which keeps both on the same
// statement.
const QString kUpdate = QStringLiteral(
    "UPDATE HISTORICOTURMA SET IndicadorFechamentoTurma = :Fechada WHERE CodAtividadeEnsino = "
    ":Atividade AND CodTurma = :Turma AND NrSeqTurma = :Seq AND PeriodoLetivoValidade = "
    ":Periodo");

// "Fechar Todas" and "Salvar" over the program's 2,000 offerings of a period,
// closing them and opening them again on alternate runs; the floor runs the
// same 2,000 updates through one prepared query in one transaction.
void fechaTodas(const QSqlDatabase& c, const frame::Contexto& contexto)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    // Index 3, period 2025022. The graded classes lie in index 2, so closing and opening here does
    // not touch the rows the other figures read.
    const int medido = periodo(kPeriodos - 1);
    ensino::TFormFechaTurma janela(contexto);
    janela.show();
    QApplication::processEvents();
    escolhe(janela.findChild<QAbstractButton*>(QStringLiteral("BotaoPrograma")),
            QStringLiteral("CodOrgao"), {kOrgaoMedido});
    escolhe(janela.findChild<QAbstractButton*>(QStringLiteral("BotaoPeriodo")),
            QStringLiteral("CodPeriodoLetivo"), {medido});
    const int linhas = janela.QueryTurma.recordCount();
    // With 200 activities of ten classes this expects 2,000 rows. Another count means that the two
    // choices did not take effect and that the times would stand for a different amount of work.
    if (linhas != kAtividadesPorPrograma * kTurmasPorAtividade)
        throw std::runtime_error("the program's offerings are not listed");
    auto* sim = janela.findChild<QAbstractButton*>(QStringLiteral("RadioFecharSim"));
    auto* nao = janela.findChild<QAbstractButton*>(QStringLiteral("RadioFecharNao"));
    auto* salvar = janela.findChild<QAbstractButton*>(QStringLiteral("BotaoSalvar"));

    // The keys as the window lists them.
    QList<QVariantList> chaves;
    // Copied once before any clock starts, so the floor spends no time looking up fields or
    // reading the window's data set.
    for (int r = 0; r < linhas; ++r)
        chaves << QVariantList{
            janela.QueryTurma.valueAt(
                r, janela.QueryTurma.fieldIndex(QStringLiteral("CodAtividadeEnsino"))),
            janela.QueryTurma.valueAt(r, janela.QueryTurma.fieldIndex(QStringLiteral("CodTurma"))),
            janela.QueryTurma.valueAt(r,
                                      janela.QueryTurma.fieldIndex(QStringLiteral("NrSeqTurma")))};

    QList<double> tJanela, tNua;
    for (int run = 0; run < kRuns; ++run) {
        // Alternating keeps each save a full one: run 0 turns 'N' into 'S' and run 1 turns it
        // back. Repeating a choice would leave the flags equal to those already saved.
        const bool fecha = run % 2 == 0;
        QElapsedTimer t;
        t.start();
        (fecha ? sim : nao)->click();
        salvar->click();
        tJanela << double(t.nsecsElapsed()) / 1e6;
        // Checked after the window's time is taken. The count covers the period in all programs,
        // which works because the other programs' offerings stay 'N': 2,000 are expected after a
        // closing run and 0 after an opening one.
        if (db::selectValue(c,
                            QStringLiteral("SELECT COUNT(*) FROM HISTORICOTURMA WHERE "
                                           "PeriodoLetivoValidade = :P AND "
                                           "IndicadorFechamentoTurma = 'S'"),
                            {{QStringLiteral("P"), medido}})
                .toInt() != (fecha ? linhas : 0))
            throw std::runtime_error("the window did not write every offering");

        // The floor: the same updates, the flags turned back.
        t.restart();
        // A copied `QSqlDatabase` is another handle on the same connection. It is needed because
        // `transaction()` and `commit()` are not const and `c` is a const reference.
        QSqlDatabase bare = c;
        if (!bare.transaction())
            throw std::runtime_error("no transaction");
        QSqlQuery q(bare);
        // Prepared once per run and inside the timed part, so the floor pays for one parse and
        // then only for binding and executing.
        if (!q.prepare(kUpdate))
            throw std::runtime_error(q.lastError().text().toStdString());
        for (const QVariantList& k : chaves) {
            // The opposite of what the window has just written, so the floor changes every row as
            // well; writing the same flag again would not be the same work.
            q.bindValue(QStringLiteral(":Fechada"),
                        fecha ? QStringLiteral("N") : QStringLiteral("S"));
            q.bindValue(QStringLiteral(":Atividade"), k[0]);
            q.bindValue(QStringLiteral(":Turma"), k[1]);
            q.bindValue(QStringLiteral(":Seq"), k[2]);
            q.bindValue(QStringLiteral(":Periodo"), medido);
            if (!q.exec())
                throw std::runtime_error(q.lastError().text().toStdString());
        }
        // The clock is read only after the commit, so the cost of ending the transaction is part
        // of the floor.
        if (!bare.commit())
            throw std::runtime_error("commit failed");
        tNua << double(t.nsecsElapsed()) / 1e6;
        // The window compares with the flags it saved: put the rows back so.
        db::exec(c,
                 QStringLiteral("UPDATE HISTORICOTURMA SET IndicadorFechamentoTurma = :F WHERE "
                                "PeriodoLetivoValidade = :P AND CodAtividadeEnsino IN (SELECT "
                                "CodAtividadeEnsino FROM ATIVIDADEENSINO WHERE CodOrgao = :O)"),
                 {{QStringLiteral("F"), fecha ? QStringLiteral("S") : QStringLiteral("N")},
                  {QStringLiteral("P"), medido},
                  {QStringLiteral("O"), kOrgaoMedido}});
        // Handles what is left in the event queue outside both clocks, so that it does not fall
        // into the next run's time.
        QApplication::processEvents();
    }
    std::printf("%s close all: %d offerings written per save\n", qPrintable(engine), linhas);
    bench::imprimeRazao(engine, "close all and save in TFormFechaTurma", tJanela, tNua);
    // `kUpdate` is constant, so the literals go into a copy. No placeholder name is the beginning
    // of another, which lets plain text replacement work in any order.
    imprimePlano(c, engine, "update of an offering",
                 QString(kUpdate)
                     .replace(QStringLiteral(":Fechada"), QStringLiteral("'S'"))
                     .replace(QStringLiteral(":Atividade"), QStringLiteral("10100"))
                     .replace(QStringLiteral(":Turma"), QStringLiteral("'A'"))
                     .replace(QStringLiteral(":Seq"), QStringLiteral("1"))
                     .replace(QStringLiteral(":Periodo"), QString::number(medido)));
}

// The class pick in "Apropriação de Conceito" (the search dialog listing the
// program's 2,000 classes of the period, the row chosen) and the class's
// 60-student list, against the statements it ran, replayed by a bare query.
void listaTurma(const QSqlDatabase& c, const frame::Contexto& contexto)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    ensino::TFormApropriaConceito janela(contexto);
    janela.show();
    QApplication::processEvents();
    // Unit and period are chosen once, outside the clock; the runs then repeat only the pick of
    // the class in this same window.
    escolhe(janela.findChild<QAbstractButton*>(QStringLiteral("ComboEdit1Botao")),
            QStringLiteral("CodOrgao"), {kOrgaoMedido});
    escolhe(janela.findChild<QAbstractButton*>(QStringLiteral("ComboPeriodoBotao")),
            QStringLiteral("CodPeriodoLetivo"), {periodo(kPeriodoNotas)});
    auto* botao = janela.findChild<QAbstractButton*>(QStringLiteral("ComboAtividadeBotao"));

    // Also split where the row is chosen: the search dialog up to then, the
    // list after.
    QList<double> tJanela, tNua, tBusca, tNuaBusca, tLista, tNuaLista, tPintada;
    bench::Piso piso;
    QList<db::RecordedStatement> comandos;
    for (int run = 0; run < kRuns; ++run) {
        // Created anew in each run, so the recorded list starts empty and `daBusca` is a position
        // within this run's statements.
        db::StatementRecorder gravados;
        QElapsedTimer t;
        double escolhido = 0;
        qsizetype daBusca = 0;
        t.start();
        // An activity's classes may list in any order: the class is named too.
        escolhe(botao, QStringLiteral("CodAtividadeEnsino;CodTurma"), {kAtividadeLista, turma(0)},
                [&] {
                    // Marks the cut in both time and statements. If the row were chosen at 22 ms
                    // with 3 statements recorded and the pick ended at 30 ms, the search would get
                    // 22 ms and the first 3 statements, and the list 8 ms and the rest.
                    escolhido = double(t.nsecsElapsed()) / 1e6;
                    daBusca = gravados.statements().size();
                });
        tJanela << double(t.nsecsElapsed()) / 1e6;
        tBusca << escolhido;
        tLista << tJanela.last() - escolhido;
        if (janela.QueryAluno.recordCount() != kAlunosLista)
            throw std::runtime_error("the class's students are not listed");
        // Taken before the replay. It is overwritten in each run, so the statement count and the
        // plans printed at the end are those of the last one.
        comandos = gravados.statements();
        // Painting still pending when the pick returns is added to this figure only; `tJanela`
        // stays without it, so the two ratios printed below differ by that share.
        tPintada << tJanela.last() + bench::pinturaPendente();
        bench::ocioso();
        int linhas = 0;
        bench::Linhas lidas;
        // Each half of the statements gets its own floor, matching the split of the window's time,
        // and their sum is the floor of the whole pick. Both replays receive the same `lidas`, so
        // `piso` is given the rows of the two together.
        tNuaBusca << bench::floorReplay(c, comandos.mid(0, daBusca), &linhas, &lidas);
        tNuaLista << bench::floorReplay(c, comandos.mid(daBusca), &linhas, &lidas);
        tNua << tNuaBusca.last() + tNuaLista.last();
        piso.soma(tNua.last(), lidas);
    }
    std::printf("%s class pick: %lld statements, %d students listed\n", qPrintable(engine),
                qlonglong(comandos.size()), kAlunosLista);
    bench::imprimeRazao(engine, "class pick and list in TFormApropriaConceito", tJanela, tNua);
    bench::imprimeRazaoPiso(engine, "class pick and list in TFormApropriaConceito", tPintada, piso);
    bench::imprimeRazao(engine, "class pick up to the chosen row", tBusca, tNuaBusca);
    bench::imprimeRazao(engine, "student list after the chosen row", tLista, tNuaLista);
    bench::imprimePlanos(engine, c, comandos);
}

// The grades report of the 2,000-student class, as the grade window asks for
// it, laid out and written to PDF, against drawing its text lines straight
// onto a PDF.
void relatorioConceitos(const QSqlDatabase& c, const frame::Contexto&)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QTemporaryDir pasta;
    ensino::ConfigConceitos config;
    // These values name one generated class: class A, sequence 1, of the activity with the largest
    // class. They are set directly, without opening a window, so the context parameter stays
    // unnamed; it is there to fit the signature in `Figura`.
    config.orgao = kOrgaoMedido;
    config.periodo = periodo(kPeriodoNotas);
    config.atividade = kAtividadeRelatorio;
    config.turma = turma(0);
    config.nrSeqTurma = 1;
    config.ordemSigla = false;
    config.frequencia = true;
    QList<double> tRelatorio, tNua;
    int paginas = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        t.start();
        // A new report in each run, so nothing it has read is carried over. The clock covers its
        // set-up, the page count, the layout and the writing of the PDF.
        ensino::TRelConceitosAtividade rel(c);
        rel.Configura(config);
        rel.ContaPaginas();
        const report::Document doc = report::layOut(rel);
        report::exportPdf(doc, pasta.filePath(QStringLiteral("conceitos.pdf")));
        tRelatorio << double(t.nsecsElapsed()) / 1e6;
        if (rel.QueryAlunos.recordCount() != kAlunosRelatorio)
            throw std::runtime_error("the class's students are not reported");
        paginas = doc.pageCount();

        // Draws the texts of the document just laid out, so both PDFs carry the same text. This
        // floor gets no connection: reading the database counts in the report's time only.
        tNua << bench::pintaTextos(doc, pasta.filePath(QStringLiteral("floor.pdf")));
    }
    std::printf("%s grades report: %d rows, %d pages\n", qPrintable(engine), kAlunosRelatorio,
                paginas);
    std::printf("%s grades report: report and pdf %.2f ms, raw painting %.2f ms\n",
                qPrintable(engine), bench::median(tRelatorio), bench::median(tNua));
    std::printf("ratio %s grades report to pdf: %.2f\n", qPrintable(engine),
                bench::median(tRelatorio) / bench::median(tNua));
}

// The figures, each on the generated data; more are added here.
struct Figura
{
    const char* nome;
    void (*mede)(const QSqlDatabase&, const frame::Contexto&);
};
// The figures run in this order on the same data. The first writes only to period index 3 and the
// others work on index 2, so a new figure that writes should keep away from both.
const Figura kFiguras[] = {{"close all", fechaTodas},
                           {"class pick and list", listaTurma},
                           {"grades report", relatorioConceitos}};

void runEngine(const QSqlDatabase& c)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QElapsedTimer load;
    load.start();
    gera(c);
    std::printf("%s: %d programs, %d classes, %d offerings, %d enrolments generated in %.1f s\n",
                qPrintable(engine), kProgramas,
                kProgramas * kAtividadesPorPrograma * kTurmasPorAtividade,
                kProgramas * kAtividadesPorPrograma * kTurmasPorAtividade * kPeriodos, kMatriculas,
                double(load.elapsed()) / 1000.0);
    // Both services are replaced after the data is loaded. The previous ones are kept and given
    // back at the end in reverse order, so the next engine starts from them again.
    auto anterior = ui::MessageService::setInstance(std::make_unique<SoSalvou>());
    // The reports date their pages by the server's clock.
    auto relogio = db::Clock::setInstance(std::make_unique<db::DatabaseClock>(c.connectionName()));
    frame::Usuario usuario;
    usuario.CodPessoa = QStringLiteral("1");
    usuario.Grupo = 2;
    usuario.EscopoTotal = true;
    usuario.Permissoes = {{QStringLiteral("pg0210"), true, true, true},
                          {QStringLiteral("pg0108"), true, true, true}};
    // The user and the rights table are filled from the same list, so that the two agree on what
    // is allowed.
    frame::criaTabelaDireitos(c, {{1, QStringLiteral("H")}}, usuario.Permissoes);
    // Keeps a pointer to `usuario`, which therefore has to live until the last figure is done.
    const frame::Contexto contexto{.usuario = &usuario, .db = c};
    for (const Figura& f : kFiguras) {
        std::printf("%s figure: %s\n", qPrintable(engine), f.nome);
        f.mede(c, contexto);
    }
    db::Clock::setInstance(std::move(relogio));
    ui::MessageService::setInstance(std::move(anterior));
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runWindowsOnEngines(argc, argv, "bench_conceitos", runEngine);
}
