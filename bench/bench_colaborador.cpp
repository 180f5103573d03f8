// Measures the collaborator windows on 200,000 generated persons and 50,000
// periods of every kind: the general (pg0054) and scholarship-holder (pg0258)
// searches of a user restricted to two units, from the search button to the
// grid showing its rows, and the scholarship-holder window's AbrePessoa up
// to its periods; the searches against the same statement, the opening
// against every statement the window ran, each read whole by a forward-only
// QSqlQuery on the same connection. Prints the plans.
#include "bench/benchjanelas.h"
#include "bench/geradorpessoas.h"
#include "bench/medidas.h"
#include "bench/pisojanela.h"
#include "bench/tamanho.h"
#include "components/localiza/formlocalizabd.h"
#include "components/localiza/pesquisa.h"
#include "frame/direitos.h"
#include "pessoas/formcolaborador.h"
#include "pessoas/janelas.h"
#include "pessoas/periodoscolaborador.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/db/statementrecorder.h"
#include "platform/ui/messages.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <stdexcept>

namespace {

// At either size past person 4,940, the scholarship holder the window opens.
const int kPersons = bench::tamanho(200000, 6000);
// Four kinds share the persons equally: 200,000 give 50,000 each and 6,000 give 1,500. The person
// count has to be a multiple of four, or the last few would be left without a period.
const int kPeriodsPerKind = kPersons / 4; // every person one period
// Every value is a bound parameter, so the widest insert, with seven columns, binds 2,800 in one
// statement. Database engines cap that number, which limits how far this can be raised.
constexpr int kBatchRows = 400;
const int kRuns = bench::corridas(7);
constexpr int kUnits = 20; // units 100 .. 119

using bench::floorRead;
using bench::median;

// Turns any message box into an exception carrying its text. Nobody is there to answer a box
// during a benchmark, and an error shown in one would otherwise not stop the measurement.
class SemCaixas : public ui::MessageService
{
protected:
    Button present(ui::MessageKind, const QString&, const QString& text, Buttons) override
    {
        throw std::runtime_error("unexpected box: " + text.toStdString());
    }
};

// Rows of one statement, in batches of multi-row VALUES.
void insereEmLotes(const QSqlDatabase& c, const QString& inicio, int colunas, int linhas,
                   const std::function<QVariantList(int)>& valores)
{
    // Cuts the rows into statements of at most kBatchRows tuples and hands them all to runBatch
    // together. With 1,000 rows the batches start at 0, 400 and 800, the last holding 200. The
    // tuples are joined straight onto inicio, so it must end in VALUES and a space.
    QList<db::Statement> lote;
    for (int primeira = 0; primeira < linhas; primeira += kBatchRows) {
        QStringList tuplas;
        db::Params p;
        for (int i = primeira; i < std::min(linhas, primeira + kBatchRows); ++i) {
            // The callback receives the row's index in the whole insert, not in its batch, and
            // should return one value per column, in column order. A list that is too short yields
            // empty values for the rest.
            const QVariantList v = valores(i);
            QStringList marcas;
            for (int k = 0; k < colunas; ++k) {
                // Row and column together make the name unique within a statement: row 401, column
                // 2 becomes v401_2. The underscore keeps row 1, column 11 apart from row 11,
                // column 1.
                const QString nome = QStringLiteral("v%1_%2").arg(i).arg(k);
                marcas << QLatin1Char(':') + nome;
                p.insert(nome, v.value(k));
            }
            tuplas << QLatin1Char('(') + marcas.join(QLatin1Char(',')) + QLatin1Char(')');
        }
        lote.append({inicio + tuplas.join(QLatin1Char(',')), p});
    }
    db::runBatch(c, lote);
}

// Needs the persons to be there already, since it updates them and then numbers its rows by their
// codes. The lookup rows come first, then the periods, then the employee and scholarship rows,
// which repeat the numbers, dates and units of the periods they belong to.
void geraColaboradores(const QSqlDatabase& c)
{
    db::exec(c, QStringLiteral("UPDATE ADMINI.PESSOA SET EstadoCivil = 1, Escolaridade = 1"));
    db::exec(c, QStringLiteral("INSERT INTO ADMINI.ESTADOCIVIL (EstadoCivil, "
                               "DenominacaoEstadoCivil) VALUES (1, 'Solteiro')"));
    db::exec(c, QStringLiteral("INSERT INTO ADMINI.ESCOLARIDADE (Escolaridade, "
                               "DenominacaoEscolaridade) VALUES (1, 'Doutorado')"));
    db::exec(c, QStringLiteral("INSERT INTO ADMINI.CATEGORIAFUNCIONAL (CodCategoria, "
                               "NomeCategoria) VALUES (1, 'Professor Titular')"));
    insereEmLotes(c,
                  QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao, NomeConsulta, "
                                 "AmbitoOrgao) VALUES "),
                  4, kUnits + 1, [](int i) -> QVariantList {
                      // One row more than the units: indexes 0 to 19 become units 100 to 119, and
                      // index 20 becomes 9001, which the funding program below names as its
                      // financier.
                      if (i == kUnits)
                          return {9001, QStringLiteral("Agência"), QStringLiteral("AGENCIA"),
                                  QStringLiteral("E")};
                      return {100 + i, QStringLiteral("Unidade %1").arg(i),
                              QStringLiteral("UNIDADE %1").arg(i), QStringLiteral("I")};
                  });
    db::exec(c, QStringLiteral("INSERT INTO BOLSASNOVO.FINALIDADEBOLSA (CodFinalidadeBolsa, "
                               "DenominacaoFinalidadeBolsa) VALUES (1, 'Docência')"));
    db::exec(c,
             QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMAFOMENTO (CodProgramaFomento, "
                            "NomeProgramaFomento, CodOrgaoFinanciador, CodOrgaoGestor, "
                            "DataInicio) VALUES (1, 'Apoio', 9001, 1, :D)"),
             {{QStringLiteral("D"), QDateTime(QDate(2008, 1, 1), QTime(0, 0))}});
    db::exec(c,
             QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMABOLSA (CodProgramaBolsa, "
                            "NomeProgramaBolsa, DataInicio, CodFinalidadeBolsa, "
                            "CodProgramaFomento) VALUES (1, 'Bolsa Docente', :D, 1, 1)"),
             {{QStringLiteral("D"), QDateTime(QDate(2008, 1, 1), QTime(0, 0))}});

    // Every person has one period: kind k takes the persons 4i + k + 1.
    const int tipos[] = {2, 6, 1, 4};
    // Deals the persons out in turn: i = 0 gives persons 1 to 4 to kinds 0 to 3, and i = 1 gives
    // persons 5 to 8. No person is dealt twice.
    const auto pessoa = [](int k, int i) { return 4 * i + k + 1; };
    // Type 2 periods start within 2,500 days of 2000-01-01, so all of them before 2008; the other
    // types start from 2008-01-01 on. The remainder keeps the dates in range, so for those types
    // row 5000 is back at 2008-01-01.
    const auto inicio = [](int tipo, int i) {
        return tipo == 2 ? QDate(2000, 1, 1).addDays(i % 2500)
                         : QDate(2008, 1, 1).addDays(i % 5000);
    };
    for (int k = 0; k < 4; ++k) {
        const int tipo = tipos[k];
        insereEmLotes(c,
                      QStringLiteral("INSERT INTO COLABORADOR (CodPessoa, NrSeq, DataInicio, "
                                     "CodOrgao, CodTipoColaborador, MatriculaServidor, "
                                     "NrVinculo) VALUES "),
                      7, kPeriodsPerKind, [&](int i) -> QVariantList {
                          // Only type 1 rows carry a registration number and a link number; in the
                          // others both stay empty. The number 100000 + i is repeated in SERVIDOR
                          // and DADOFUNCIONAL below, which is what ties the three rows together.
                          const bool servidor = tipo == 1;
                          return {pessoa(k, i),
                                  1,
                                  inicio(tipo, i),
                                  100 + i % kUnits,
                                  tipo,
                                  servidor ? QVariant(100000 + i) : QVariant(),
                                  servidor ? QVariant(1) : QVariant()};
                      });
    }
    // The 2 is the position of type 1 in tipos, so reordering that array would give these
    // registrations to persons of another type. Row 0 links person 3 to registration 100000.
    insereEmLotes(c,
                  QStringLiteral("INSERT INTO ADMINI.SERVIDOR (MatriculaServidor, CodPessoa) "
                                 "VALUES "),
                  2, kPeriodsPerKind, [&](int i) -> QVariantList {
                      return {100000 + i, pessoa(2, i)};
                  });
    // The retirement date, 2007-01-01, lies before the start of every type 1 period, the earliest
    // of which is 2008-01-01.
    insereEmLotes(c,
                  QStringLiteral("INSERT INTO ADMINI.DADOFUNCIONAL (MatriculaServidor, "
                                 "NrVinculo, DataEfetivoExercicioQorva, DataAposentadoria, "
                                 "CodCategoria) VALUES "),
                  5, kPeriodsPerKind, [&](int i) -> QVariantList {
                      return {100000 + i, 1, QDate(1980, 1, 1), QDate(2007, 1, 1), 1};
                  });
    // Start and unit are computed as for the type 4 period with the same index, so the scholarship
    // and the period agree. No start precedes that of the programs inserted above, 2008-01-01.
    insereEmLotes(c,
                  QStringLiteral("INSERT INTO BOLSASNOVO.BOLSA (NrSeqBolsa, CodProgramaBolsa, "
                                 "DataInicio, CodOrgaoResponsavel) VALUES "),
                  4, kPeriodsPerKind, [&](int i) -> QVariantList {
                      return {i + 1, 1, QDateTime(inicio(4, i), QTime(0, 0)), 100 + i % kUnits};
                  });
    // Position 3 in tipos is type 4. Row 1234 gives scholarship 1235 to person 4940, in unit 114,
    // starting on 2011-05-19 like that person's period.
    insereEmLotes(
        c,
        QStringLiteral("INSERT INTO BOLSASNOVO.OCUPACAOBOLSA (NrSeqBolsa, "
                       "NrSeqOcupacaoBolsa, CodPessoaBolsista, CodOrgaoExercicio, "
                       "DataInicio, CargaHorariaSemanal) VALUES "),
        6, kPeriodsPerKind, [&](int i) -> QVariantList {
            return {i + 1, 1, pessoa(3, i), 100 + i % kUnits, QDateTime(inicio(4, i), QTime(0, 0)),
                    20};
        });
    // On Postgres the big tables are analysed by name. The other branch passes schema names
    // instead, which covers all the tables of each schema at once.
    if (db::Dialect::of(c).engine() == db::Engine::Postgres) {
        for (const char* t :
             {"COLABORADOR", "ADMINI.PESSOA", "ADMINI.SERVIDOR", "ADMINI.DADOFUNCIONAL",
              "BOLSASNOVO.BOLSA", "BOLSASNOVO.OCUPACAOBOLSA"})
            db::exec(c, QStringLiteral("ANALYZE ") + QLatin1String(t));
    } else {
        for (const char* s : {"main", "ADMINI", "BOLSASNOVO"})
            db::exec(c, QStringLiteral("ANALYZE ") + QLatin1String(s));
    }
}

// Runs the same search kRuns times through the real form and, after each one, reads the statement
// the dialog has just executed on its own. Alternating the two exposes both to the same state of
// the database cache. The rights table has to exist by then, so runEngine creates it before the
// first call.
void mede(const QSqlDatabase& c, const QString& engine, const char* what, int codigoTipo,
          const char* aplicacao)
{
    localiza::TLocalizaBDDialog dlg(c, pessoas::DefinicaoPesquisaColaborador(
                                           codigoTipo, false, QString::fromLatin1(aplicacao)));
    localiza::ParametrosPesquisa(dlg,
                                 {{QStringLiteral("Limite"), pessoas::InicioPesquisasPorTipo()}});
    localiza::TFormLocalizaBD form(dlg);
    form.Configura();
    // The form is shown and painted once before any timing, so that the cost of its first
    // appearance stays out of the first run.
    form.show();
    QApplication::processEvents();
    // The widgets are looked up by object name, and findChild returns null when none matches, so
    // these names have to follow the form's.
    auto* edit = form.findChild<QLineEdit*>(QStringLiteral("EditAcha"));
    auto* button = form.findChild<QPushButton*>(QStringLiteral("btLocaliza"));
    QList<double> dialogo;
    QList<double> nua;
    bench::Piso piso;
    int linhas = 0;
    QString sql;
    for (int run = 0; run < kRuns; ++run) {
        edit->setText(QStringLiteral("maria"));
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        // The click runs the connected handlers directly, and processEvents then paints the grid;
        // the measured time therefore includes drawing the rows.
        button->click();
        QApplication::processEvents();
        dialogo << double(t.nsecsElapsed()) / 1e6;
        // The bare query takes the bound day as the dialog's statement does.
        sql = dlg.SQLExecutado;
        // Must use the same date that was given to the dialog as Limite, or the two sides would
        // search different ranges. With the literal in place, the text can also go to bench::plan
        // without parameters.
        sql.replace(QStringLiteral(":Limite"),
                    db::Dialect::of(c).dateLiteral(pessoas::InicioPesquisasPorTipo()));
        bench::Linhas lidas;
        nua << floorRead(c, sql, &linhas, &lidas);
        piso.soma(nua.last(), lidas);
    }
    std::printf("search %s %s: dialog %.1f ms, bare query %.1f ms (%d rows)\n", qPrintable(engine),
                what, median(dialogo), median(nua), linhas);
    std::printf("plan %s %s:\n%s\n", qPrintable(engine), what, qPrintable(bench::plan(c, sql)));
    // A dialog median of 30 ms against 20 ms for the bare query prints 1.50.
    std::printf("ratio %s %s: %.2f\n", qPrintable(engine), what, median(dialogo) / median(nua));
    bench::imprimeRazaoPiso(engine, what, dialogo, piso);
    dlg.TerminaUso();
}

void runEngine(const QSqlDatabase& c)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QElapsedTimer load;
    load.start();
    bench::geraPessoas(c, kPersons);
    geraColaboradores(c);
    std::printf("%s: %d persons and %d periods generated in %.1f s\n", qPrintable(engine), kPersons,
                4 * kPeriodsPerKind, double(load.elapsed()) / 1000.0);
    // The message service and the clock are shared by the whole process, so the previous ones are
    // kept here and put back at the end of the function.
    auto anterior = ui::MessageService::setInstance(std::make_unique<SemCaixas>());
    auto relogio = db::Clock::setInstance(std::make_unique<db::DatabaseClock>(c.connectionName()));

    // A user who manages two units.
    const QList<frame::Permissao> direitos = {{QStringLiteral("pg0054"), true, true, true},
                                              {QStringLiteral("pg0258"), true, true, true}};
    // Units 100 and 101 are two of the twenty, so they hold a tenth of each kind's periods: 5,000
    // of 50,000 at full size.
    frame::criaTabelaDireitos(c, {{100, QStringLiteral("E")}, {101, QStringLiteral("E")}},
                              direitos);
    mede(c, engine, "pg0054 search", 0, "pg0054");
    mede(c, engine, "pg0258 search", 4, "pg0258");

    // The scholarship holder's window, shown on its periods, opening a person
    // (AbrePessoa loads it up to its periods) against every statement it ran
    // replayed bare; the repaint that follows is timed apart, for the reader.
    frame::Usuario usuario;
    // The window's context keeps the address of this user, so it is declared before the window and
    // is destroyed after it.
    usuario.CodPessoa = QStringLiteral("1");
    usuario.Gerencia = true;
    pessoas::TFormBolsistaColaborador janela(frame::Contexto{&usuario, c, nullptr});
    janela.show();
    janela.MostraAba(pessoas::TFormColaborador::AbaColaboracao);
    QApplication::processEvents();
    // The same formula as pessoa(3, 1234) in geraColaboradores, giving 4940, a person with a type
    // 4 period. The index 1234 must stay below kPeriodsPerKind, which is 1,500 at the smaller
    // size.
    const qlonglong pessoa = 4 * 1234 + 3 + 1;
    QList<double> abre;
    QList<double> pinta;
    QList<double> nua;
    bench::Piso piso;
    QList<db::RecordedStatement> comandos;
    for (int run = 0; run < kRuns; ++run) {
        // A new recorder in each run keeps the list to the statements of a single opening.
        db::StatementRecorder gravador;
        QElapsedTimer t;
        t.start();
        janela.AbrePessoa(pessoa);
        abre << double(t.nsecsElapsed()) / 1e6;
        // Taken before the events are processed, so a statement run by the repaint would not be
        // part of the replay.
        comandos = gravador.statements();
        t.restart();
        QApplication::processEvents();
        pinta << double(t.nsecsElapsed()) / 1e6;
        // Each generated person has exactly one period, so any other count means that the window
        // did not load what is being timed.
        if (janela.QueryColaborador.recordCount() != 1)
            throw std::runtime_error("the person's period was not listed");
        int n = 0;
        bench::Linhas lidas;
        nua << bench::floorReplay(c, comandos, &n, &lidas);
        piso.soma(nua.last(), lidas);
    }
    std::printf("open %s scholarship holder: AbrePessoa %.1f ms (then repainted in %.1f ms), "
                "its %lld statements bare %.1f ms\n",
                qPrintable(engine), median(abre), median(pinta),
                static_cast<long long>(comandos.size()), median(nua));
    for (const db::RecordedStatement& comando : comandos)
        std::printf("plan %s %s\n%s\n", qPrintable(engine),
                    qPrintable(comando.sql.simplified().left(120)),
                    qPrintable(bench::plan(c, bench::comLiterais(comando))));
    std::printf("ratio %s scholarship holder AbrePessoa: %.2f\n", qPrintable(engine),
                median(abre) / median(nua));
    // Against the floor, which paints its table, the repaint counts too.
    QList<double> pintada;
    // Opening and repaint are added run by run, before any median is taken, since the sum of two
    // medians need not be the median of the sums. Both lists have one entry per run.
    for (int run = 0; run < kRuns; ++run)
        pintada << abre[run] + pinta[run];
    bench::imprimeRazaoPiso(engine, "scholarship holder AbrePessoa", pintada, piso);
    ui::MessageService::setInstance(std::move(anterior));
    db::Clock::setInstance(std::move(relogio));
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runWindowsOnEngines(argc, argv, "bench_colaborador", runEngine);
}
