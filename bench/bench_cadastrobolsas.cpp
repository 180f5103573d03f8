// Measures the scholarship windows on 2,000 scholarship programs with five
// values each, 60,000 scholarships and 150,000 occupations: from the search
// dialog's "&OK" to the rows shown, for "Todas as Bolsas" of a user restricted
// to ten units (6,000 rows) and for one program of 3,000; a title click on
// each list; the scholarship program window opening on its 2,000 programs;
// and 300 scholarships saved at once, up to the commit. Each against the same
// statements run bare (and the rows shown once in a plain table), the save
// against its statements replayed in one transaction. Prints the plans.
#include "bench/benchjanelas.h"
#include "bench/geradorpessoas.h"
#include "bench/medidas.h"
#include "bench/pisojanela.h"
#include "bench/tamanho.h"
#include "bolsas/formcadastrobolsas.h"
#include "bolsas/formprogramabolsa.h"
#include "frame/direitos.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/statementrecorder.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <functional>
#include <stdexcept>

namespace {

// Must be at least 2, since programaDa spreads scholarships over kProgramas - 1 programs and takes
// a remainder by that number.
const int kProgramas = bench::tamanho(2000, 50);
constexpr int kValores = 5;
// Being a multiple gives each unit the same number of scholarships, 600 of 60,000, and the row
// count expected for ten units relies on that.
const int kBolsas = bench::tamanho(60000, 2000); // a multiple of kUnidades
// Serves both as the number of scholarships programaDa gives to program 1 and as the row count
// checked in the second list.
const int kBolsasDoPrograma = bench::tamanho(3000, 100);
constexpr int kUnidades = 100; // units 100 .. 199
const int kRuns = bench::corridas(5);
const int kNovas = bench::tamanho(300, 20);

using bench::median;

// Modal dialogs run by the scripts given, in order.
class Roteiro : public ui::DialogRunner
{
public:
    // A queue: run takes from the front, and a script may append the script for a dialog it is
    // about to open.
    QList<std::function<void(QDialog&)>> scripts;
    // The dialog is not executed modally. The script works its widgets directly, and the result
    // returned is whatever those clicks left in it.
    int run(QDialog& dialog) override
    {
        // A dialog nobody planned for ends the benchmark here instead of waiting for a person to
        // answer it.
        if (scripts.isEmpty())
            throw std::runtime_error("unexpected dialog");
        // Taken off the list before it runs, because the script may open a second dialog. That
        // enters run again and must find its own script at the front.
        const auto script = scripts.takeFirst();
        script(dialog);
        return dialog.result();
    }
};

// Searches the whole tree below pai by object name and type. A renamed or retyped widget therefore
// stops the run with its name in the message, rather than passing a null pointer on. The widget
// still belongs to its parent.
template <class T> T* filho(QObject& pai, const char* nome)
{
    T* f = pai.findChild<T*>(QString::fromLatin1(nome));
    if (!f)
        throw std::runtime_error(std::string("no ") + nome);
    return f;
}

// Rows of one statement, each given by its column values, in batches.
void insereEmLotes(const QSqlDatabase& c, const QString& inicio, int colunas, int linhas,
                   const std::function<QVariantList(int)>& valores)
{
    // Builds the placeholders for one row: with four columns the text becomes (:c0, :c1, :c2,
    // :c3). The parameter names inserted below carry no colon.
    QStringList marcas;
    for (int k = 0; k < colunas; ++k)
        marcas << QStringLiteral(":c%1").arg(k);
    QList<db::Params> todas;
    todas.reserve(linhas);
    for (int i = 0; i < linhas; ++i) {
        const QVariantList v = valores(i);
        db::Params p;
        // value(k) gives an invalid QVariant past the end of the list, so a row shorter than
        // colunas does not read out of range.
        for (int k = 0; k < colunas; ++k)
            p.insert(QStringLiteral("c%1").arg(k), v.value(k));
        todas.append(p);
    }
    // The rows are all built before the save begins. The inner call is the bench function of the
    // same name, qualified so that it does not mean this one.
    db::save(c, [&] {
        bench::insereEmLotes(
            c, inicio.trimmed(),
            QLatin1Char('(') + marcas.join(QStringLiteral(", ")) + QLatin1Char(')'), todas);
    });
}

// Gives midnight of the day, so date columns are bound as date-times throughout the generated data
// and in the bare inserts.
QDateTime dia(const QDate& d)
{
    return QDateTime(d, QTime(0, 0));
}

// The program of scholarship i: the first 3,000 are program 1's.
int programaDa(int i)
{
    // For i = 2,999 the result is 1, for 3,000 it is 2, for 4,998 it is 2,000, and 4,999 starts
    // again at 2. The remaining 57,000 scholarships thus leave 28 or 29 to each other program,
    // beside the 3,000 of program 1.
    return i < kBolsasDoPrograma ? 1 : 2 + (i - kBolsasDoPrograma) % (kProgramas - 1);
}

// Loads from units through programs and their values to scholarships and occupations, so that rows
// come after those whose keys they name, and gathers statistics last. Keys are computed from the
// row index; the measurements below count on the resulting numbers.
void gera(const QSqlDatabase& c)
{
    // One row more than there are units: indexes 0 to 99 give units 100 to 199, and index 100
    // gives unit 1, which the funding program inserted next names twice.
    insereEmLotes(c,
                  QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao, NomeConsulta, "
                                 "AmbitoOrgao) VALUES "),
                  4, kUnidades + 1, [](int i) -> QVariantList {
                      if (i == kUnidades)
                          return {1, QStringLiteral("Universidade"), QStringLiteral("UNIVERSIDADE"),
                                  QStringLiteral("I")};
                      return {100 + i, QStringLiteral("Unidade %1").arg(i),
                              QStringLiteral("UNIDADE %1").arg(i), QStringLiteral("I")};
                  });
    db::exec(c,
             QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMAFOMENTO (CodProgramaFomento, "
                            "NomeProgramaFomento, CodOrgaoFinanciador, CodOrgaoGestor, "
                            "DataInicio) VALUES (1, 'Fomento Institucional', 1, 1, :D)"),
             {{QStringLiteral("D"), dia(QDate(2020, 1, 1))}});
    db::exec(c, QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMAFOMENTOSISTEMA (CodProgramaFomento, "
                               "cd_sistema) VALUES (1, 'trelmosis')"));
    // The number in the name is padded to four digits, as in "Bolsa de Pesquisa 0001", so that
    // sorting by name follows the key. The abbreviation is not padded. Each program refers to
    // funding program 1.
    insereEmLotes(
        c,
        QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMABOLSA (CodProgramaBolsa, "
                       "NomeProgramaBolsa, SiglaProgramaBolsa, NrMesesDuracaoMaxima, "
                       "CargaHorariaSemanal, DataInicio, IndicadorGeraPagamento, "
                       "IndicadorVoluntario, CodProgramaFomento) VALUES "),
        9, kProgramas, [](int i) -> QVariantList {
            return {i + 1,
                    QStringLiteral("Bolsa de Pesquisa %1").arg(i + 1, 4, 10, QLatin1Char('0')),
                    QStringLiteral("BP%1").arg(i + 1),
                    24,
                    40,
                    dia(QDate(2020, 1, 1)),
                    QStringLiteral("S"),
                    QStringLiteral("N"),
                    1};
        });
    // Five consecutive years per program, the last without an end date. Index 7 gives key 8,
    // program 2, year 2022 and 1700.00, ending on 31 December; index 9 gives the same program
    // 1900.00 from 2024 with a null end.
    insereEmLotes(c,
                  QStringLiteral("INSERT INTO BOLSASNOVO.VALORBOLSA (CodValorBolsa, "
                                 "CodProgramaBolsa, ValorBolsa, DataInicio, DataFim, Moeda) "
                                 "VALUES "),
                  6, kProgramas * kValores, [](int i) -> QVariantList {
                      const int ano = 2020 + i % kValores;
                      const bool atual = i % kValores == kValores - 1;
                      return {i + 1,
                              i / kValores + 1,
                              QStringLiteral("%1.00").arg(1500 + 100 * (i % kValores)),
                              dia(QDate(ano, 1, 1)),
                              atual ? QVariant() : QVariant(dia(QDate(ano, 12, 31))),
                              QStringLiteral("Real")};
                  });
    // Keys run from 1 to kBolsas without gaps, which lets the save measurement recognise its own
    // rows by a greater key. As 700 is a multiple of 100, a unit has seven different end dates, so
    // ten units have 70 of them and sorting by end date meets many equal values.
    insereEmLotes(c,
                  QStringLiteral("INSERT INTO BOLSASNOVO.BOLSA (NrSeqBolsa, CodProgramaBolsa, "
                                 "DataInicio, DataFim, CodOrgaoResponsavel, "
                                 "UsuarioUltimaAtualizacao) VALUES "),
                  6, kBolsas, [](int i) -> QVariantList {
                      return {i + 1,
                              programaDa(i),
                              dia(QDate(2024, 1, 1).addDays(i % 700)),
                              dia(QDate(2028, 1, 1).addDays(i % 700)),
                              100 + i % kUnidades,
                              1};
                  });
    // Two occupations of every scholarship, a third of every other one: the
    // last one running.
    const int ocupacoes = kBolsas * 2 + kBolsas / 2;
    insereEmLotes(c,
                  QStringLiteral("INSERT INTO BOLSASNOVO.OCUPACAOBOLSA (NrSeqBolsa, "
                                 "NrSeqOcupacaoBolsa, CodPessoaBolsista, DataInicio, DataFim) "
                                 "VALUES "),
                  5, ocupacoes, [](int i) -> QVariantList {
                      // The first 120,000 rows are pairs: indexes 0 and 1 are occupations 1 and 2
                      // of scholarship 1. The last 30,000 are third occupations of the odd
                      // scholarships: index 120,000 belongs to scholarship 1, 120,001 to 3 and
                      // 149,999 to 59,999.
                      const int bolsa = i < 2 * kBolsas ? i / 2 + 1 : (i - 2 * kBolsas) * 2 + 1;
                      const int seq = i < 2 * kBolsas ? i % 2 + 1 : 3;
                      // Leaves exactly one open occupation per scholarship: the second where the
                      // number is even, the third where it is odd. The first is closed, and ends
                      // on the day the second starts.
                      const bool aberta = seq == 2 ? bolsa % 2 == 0 : seq == 3;
                      return {bolsa, seq, 1000 + i % 5000, dia(QDate(2024, 1, 1).addMonths(seq)),
                              aberta ? QVariant()
                                     : QVariant(dia(QDate(2024, 1, 1).addMonths(seq + 1)))};
                  });
    // Done after the last insert, so that the plans printed with each measurement reflect the
    // loaded sizes.
    if (db::Dialect::of(c).engine() == db::Engine::Postgres) {
        for (const char* t : {"BOLSASNOVO.PROGRAMABOLSA", "BOLSASNOVO.VALORBOLSA",
                              "BOLSASNOVO.BOLSA", "BOLSASNOVO.OCUPACAOBOLSA", "ADMINI.ORGAO"})
            db::exec(c, QStringLiteral("ANALYZE ") + QLatin1String(t));
    } else {
        for (const char* s : {"main", "ADMINI", "BOLSASNOVO"})
            db::exec(c, QStringLiteral("ANALYZE ") + QLatin1String(s));
    }
}

// One measured step of a window: its time up to the rows painted, and its
// statements replayed bare with their rows shown in a plain table.
struct Medida
{
    // janela and nua grow together, one entry per run, so the ratios compare equal numbers of
    // runs. comandos is replaced at each run and keeps the last one's statements.
    QList<double> janela;
    QList<double> nua;
    bench::Piso piso;
    QList<db::RecordedStatement> comandos;

    // Takes a time already read, because the bare replay happens in here and must not fall inside
    // the window's measurement. The floor gets the replay time together with the rows that replay
    // read.
    void soma(double ms, const QSqlDatabase& c, const QList<db::RecordedStatement>& gravados)
    {
        janela << ms;
        comandos = gravados;
        int linhas = 0;
        bench::Linhas lidas;
        nua << bench::floorReplay(c, comandos, &linhas, &lidas);
        piso.soma(nua.last(), lidas);
    }

    void imprime(const QSqlDatabase& c, const QString& engine, const char* what) const
    {
        bench::imprimeRazao(engine, what, janela, nua);
        bench::imprimeRazaoPiso(engine, what, janela, piso);
        bench::imprimePlanos(engine, c, comandos);
    }
};

// The list by the dialog: the script fills the criteria; the time runs from
// "&OK" to the rows painted. Then a title click on "Data Fim".
void medeLista(const QSqlDatabase& c, const QString& engine, const frame::Contexto& contexto,
               Roteiro& roteiro, const std::function<void(QDialog&)>& criterios, int esperadas,
               const char* what, const char* whatClique)
{
    // One window serves all runs, shown and painted beforehand, so the list's time does not
    // include its construction.
    bolsas::TFormBolsasCadastroBolsas janela(contexto);
    janela.resize(900, 600);
    janela.show();
    QApplication::processEvents();
    Medida lista, clique;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        db::StatementRecorder gravador;
        // The script holds references to this run's recorder and timer, which is sound because it
        // runs inside Localiza below. The criteria are filled first; only then is the recorder
        // emptied and the timer started, so whatever opening the dialog and picking a program cost
        // is left out.
        roteiro.scripts << [&](QDialog& d) {
            criterios(d);
            gravador.clear();
            t.start();
            filho<QPushButton>(d, "BitBtnOk")->click();
        };
        // Returns after the script has pressed the button; the events handled next paint the rows,
        // and the time is read after that.
        janela.Localiza();
        QApplication::processEvents();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        // A wrong count means the criteria or the rights were not applied, and the time would
        // belong to a different list.
        if (janela.QueryBolsas.recordCount() != esperadas)
            throw std::runtime_error(std::string(what) + ": " +
                                     std::to_string(janela.QueryBolsas.recordCount()) + " rows");
        lista.soma(ms, c, gravador.statements());

        QHeaderView* titulos = filho<ui::DBGrid>(janela, "DBGridListaBolsas")->horizontalHeader();
        // The recorder is emptied and the timer restarted, so that the click's figures contain
        // nothing of the list or of its replay.
        gravador.clear();
        t.restart();
        // Emitting the header's signal reaches the slots a mouse click would, without making mouse
        // events. The 4 is the position of the column, so it must follow any change in the grid's
        // columns.
        emit titulos->sectionClicked(4);
        QApplication::processEvents();
        clique.soma(double(t.nsecsElapsed()) / 1e6, c, gravador.statements());
    }
    lista.imprime(c, engine, what);
    clique.imprime(c, engine, whatClique);
}

void runEngine(const QSqlDatabase& c)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QElapsedTimer carga;
    carga.start();
    gera(c);
    std::printf("%s: %d programs, %d values, %d scholarships generated in %.1f s\n",
                qPrintable(engine), kProgramas, kProgramas * kValores, kBolsas,
                double(carga.elapsed()) / 1000.0);
    // setInstance hands back the previous object. The three are kept in locals and put back at the
    // end, since this function may run again for another connection and the clock is tied to this
    // one by name.
    auto caixas = ui::MessageService::setInstance(std::make_unique<bench::SemCaixas>());
    auto relogio = db::Clock::setInstance(std::make_unique<db::DatabaseClock>(c.connectionName()));
    auto proprio = std::make_unique<Roteiro>();
    // Ownership moves to the runner two lines below; this reference is how scripts are still added
    // afterwards. It is valid until the previous runner is put back.
    Roteiro& roteiro = *proprio;
    auto dialogos = ui::DialogRunner::setInstance(std::move(proprio));

    // A user of ten units.
    frame::Usuario restrito;
    restrito.CodPessoa = QStringLiteral("1");
    restrito.Permissoes = {{QStringLiteral("pg0233"), true, true, true}};
    QList<frame::EscopoOrgao> dez;
    for (int o = 100; o < 110; ++o)
        dez.append({o, QStringLiteral("E")});
    // The ten units, 100 to 109, reach the window through this table and not through the context,
    // so it has to exist before medeLista opens the window.
    frame::criaTabelaDireitos(c, dez, restrito.Permissoes);
    // The expected count is 60,000 / 100 * 10 = 6,000.
    medeLista(
        c, engine, frame::Contexto{&restrito, c, nullptr}, roteiro,
        [](QDialog& d) { filho<QAbstractButton>(d, "CheckBoxTodosBolsistas")->click(); },
        kBolsas / kUnidades * 10, "scholarships of ten units from OK",
        "scholarships of ten units title click");

    // Every unit, one program's scholarships picked in the dialog.
    frame::Usuario total;
    total.CodPessoa = QStringLiteral("1");
    // These two flags take the place of the unit list: no rights table is made for this user.
    total.Gerencia = true;
    total.EscopoTotal = true;
    medeLista(
        c, engine, frame::Contexto{&total, c, nullptr}, roteiro,
        [&roteiro](QDialog& d) {
            // The script for the search dialog is queued before the click that opens it. The outer
            // script has already left the queue, so this one is next in line.
            roteiro.scripts << [](QDialog& pesquisa) {
                filho<QAbstractButton>(pesquisa, "SBListarTodos")->click();
                auto* grade = filho<ui::DBGrid>(pesquisa, "Grid");
                db::DataSet& linhas = *grade->dataSource()->dataSet();
                // Moves the grid's current row to program 1, the one with kBolsasDoPrograma
                // scholarships, so that the OK button picks it.
                linhas.locate(QStringLiteral("CodProgramaBolsa"), 1);
                filho<QPushButton>(pesquisa, "btOk")->click();
            };
            filho<QAbstractButton>(d, "BotaoPrograma")->click();
        },
        kBolsasDoPrograma, "scholarships of a program from OK",
        "scholarships of a program title click");

    // The program window opening on every program.
    {
        Medida abre;
        for (int run = 0; run < kRuns; ++run) {
            db::StatementRecorder gravador;
            QElapsedTimer t;
            t.start();
            {
                // Unlike the lists, this builds a new window in each run, because opening it is
                // what is measured. The inner block also destroys it before the statements are
                // replayed.
                bolsas::TFormBolsasProgramaBolsa janela(frame::Contexto{&total, c, nullptr});
                janela.resize(800, 700);
                janela.show();
                QApplication::processEvents();
                // The record count must reach the full number of programs, otherwise a partly
                // filled window would pass for a fast one.
                if (janela.QueryPrograma.recordCount() != kProgramas)
                    throw std::runtime_error("programs not listed");
                abre.janela << double(t.nsecsElapsed()) / 1e6;
            }
            const QList<db::RecordedStatement> gravados = gravador.statements();
            abre.janela.removeLast();
            abre.soma(double(t.nsecsElapsed()) / 1e6, c, gravados);
        }
        abre.imprime(c, engine, "program window opening");
    }

    // 300 scholarships saved at once, up to the commit.
    {
        bolsas::TFormBolsasCadastroBolsas janela(frame::Contexto{&total, c, nullptr});
        QList<double> salva, nua;
        for (int run = 0; run < kRuns; ++run) {
            janela.Inclusao();
            db::DataSet& q = janela.QueryBolsas;
            // The record is filled through its fields, not through the widgets, and before the
            // timer starts. NrBolsaPrograma makes one save create kNovas scholarships, which the
            // count below confirms.
            q.field(QStringLiteral("CodProgramaBolsa")).setValue(2);
            q.field(QStringLiteral("NomeProgramaBolsa")).setValue(QStringLiteral("Bolsa"));
            q.field(QStringLiteral("CodOrgaoResponsavel")).setValue(100);
            q.field(QStringLiteral("DataInicio")).setValue(QDate(2025, 1, 1));
            q.field(QStringLiteral("DataFim")).setValue(QDate(2026, 12, 31));
            q.field(QStringLiteral("NrBolsaPrograma")).setValue(kNovas);
            db::StatementRecorder gravador;
            QElapsedTimer t;
            double ms = 0;
            // The time is taken inside the commit notification, so what the window does after the
            // commit, including its closing message, is not counted.
            gravador.onCommit([&] { ms = double(t.nsecsElapsed()) / 1e6; });
            t.start();
            try {
                janela.Salvamento();
            } catch (const std::runtime_error&) {
                // "Operação completada!", after the commit.
            }
            salva << ms;
            // Salvamento ends in an exception even when it succeeds, so the catch cannot tell
            // success from failure. Counting the keys above kBolsas does.
            if (db::selectValue(c,
                                QStringLiteral("SELECT COUNT(*) FROM BOLSASNOVO.BOLSA WHERE "
                                               "NrSeqBolsa > :N"),
                                {{QStringLiteral("N"), kBolsas}})
                    .toInt() != kNovas)
                throw std::runtime_error("the scholarships were not saved");
            // Puts the table back to its generated rows, so the bare inserts start from the same
            // highest key as the window did: 60,001 is the first new one.
            db::exec(c, QStringLiteral("DELETE FROM BOLSASNOVO.BOLSA WHERE NrSeqBolsa > :N"),
                     {{QStringLiteral("N"), kBolsas}});
            // The same inserts bare: the key read, then one prepared insert
            // per scholarship, in one transaction.
            QSqlDatabase base = c;
            t.restart();
            // base is a copy because transaction() and commit() are not const; a copied
            // QSqlDatabase still refers to the same connection.
            base.transaction();
            QSqlQuery maior(base);
            maior.exec(QStringLiteral("SELECT COALESCE(MAX(NrSeqBolsa), 0) + 1 FROM "
                                      "BOLSASNOVO.BOLSA"));
            maior.next();
            const qlonglong primeira = maior.value(0).toLongLong();
            // Releases the finished read before the inserts begin on the same connection; its
            // value has already been copied.
            maior.finish();
            QSqlQuery insere(base);
            insere.prepare(QStringLiteral(
                "INSERT INTO BOLSASNOVO.BOLSA (NrSeqBolsa, CodProgramaBolsa, DataInicio, DataFim, "
                "NrSeqSolicitacaoBolsaMonitoria, NrSeqBolsaRenovada, UsuarioUltimaAtualizacao, "
                "DataHoraUltimaAtualizacao, CodOrgaoResponsavel, CodPessoaResponsavel) VALUES "
                "(?, 2, ?, ?, NULL, NULL, 1, ?, 100, NULL)"));
            // Converted once outside the loop, so the repeated part is just binding and executing.
            const QVariant inicio = db::Dialect::bindValue(dia(QDate(2025, 1, 1)));
            const QVariant fim = db::Dialect::bindValue(dia(QDate(2026, 12, 31)));
            const QVariant agora = db::Dialect::bindValue(QDateTime::currentDateTime());
            for (int i = 0; i < kNovas; ++i) {
                // The four values go to the question marks in order: key, start, end, time of
                // update. After exec, addBindValue starts again at the first position, so the
                // prepared statement is reused as it is.
                insere.addBindValue(primeira + i);
                insere.addBindValue(inicio);
                insere.addBindValue(fim);
                insere.addBindValue(agora);
                if (!insere.exec())
                    throw std::runtime_error(insere.lastError().text().toStdString());
            }
            base.commit();
            // Read after the commit, to match the point at which the window's time is taken.
            nua << double(t.nsecsElapsed()) / 1e6;
            // Without this second removal the next run would find keys above kBolsas and its count
            // check would fail.
            db::exec(c, QStringLiteral("DELETE FROM BOLSASNOVO.BOLSA WHERE NrSeqBolsa > :N"),
                     {{QStringLiteral("N"), kBolsas}});
        }
        std::printf("%s save of %d scholarships: window %.1f ms, bare inserts %.1f ms\n",
                    qPrintable(engine), kNovas, median(salva), median(nua));
        bench::imprimeRazao(engine, "save of 300 scholarships", salva, nua);
    }

    // Destroys the script runner, as its returned pointer is not kept, so roteiro must not be used
    // after this line.
    ui::DialogRunner::setInstance(std::move(dialogos));
    ui::MessageService::setInstance(std::move(caixas));
    db::Clock::setInstance(std::move(relogio));
}

} // namespace

// The runner calls runEngine with a connection; tables, users and replaced instances are set up in
// there for each call, so nothing carries over between calls in this program's own state.
int main(int argc, char** argv)
{
    return bench::runWindowsOnEngines(argc, argv, "bench_cadastrobolsas", runEngine);
}
