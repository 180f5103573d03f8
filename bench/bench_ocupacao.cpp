// Measures the scholarship occupation window on 200,000 generated persons,
// 80,000 course links, 2,000 scholarship programs, 60,000 scholarships and
// 150,000 occupations, each against the same statements replayed bare plus
// their rows once in a plain table:
// - the holders running at a date (30,000 rows), from the search's "&OK" to
//   the rows shown;
// - the holders of one program (3,000 rows), the same way;
// - the holders search (every occupation) for the first name of about 2,000
//   holders, from its opening to the rows shown.
// Prints without goal a graduate program's save (its scholarship made with
// it) and a holder's five scholarship bonds shown, with the plans.
#include "bench/benchjanelas.h"
#include "bench/geradorpessoas.h"
#include "bench/medebusca.h"
#include "bench/medidas.h"
#include "bench/pisojanela.h"
#include "bench/tamanho.h"
#include "bolsas/dadosbolsas.h"
#include "bolsas/formbolsascadastrobolsista.h"
#include "bolsas/framevinculosbolsista.h"
#include "components/localiza/localizabd.h"
#include "frame/dados.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/querydataset.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/statementrecorder.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "schema/routines.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdio>
#include <stdexcept>

namespace {

const int kPersons = bench::tamanho(200000, 2000);
const int kStudents = bench::tamanho(80000, 800);
const int kUnits = bench::tamanho(40, 10);
const int kPrograms = bench::tamanho(2000, 20);
const int kScholarships = bench::tamanho(60000, 600);
const int kProgramScholarships = bench::tamanho(1000, 10); // program 1: 3 occupations each
// The scholarships after program 1's with three occupations; the rest have two.
const int kOutrasComTres = bench::tamanho(29000, 290);
const int kRuns = bench::corridas(7);
// Persons of their own, beyond the generated ones: a student without bonds
// and a holder of five ended bonds.
const int kSemVinculo = kPersons + 1;
const int kCincoVinculos = kPersons + 2;
const QDate kVigencia(2025, 6, 1);

QString engineOf(const QSqlDatabase& c)
{
    return db::engineName(db::Dialect::of(c).engine());
}

template <class T> T* filho(const QObject& pai, const char* nome)
{
    T* w = pai.findChild<T*>(QLatin1String(nome));
    if (!w)
        throw std::runtime_error(std::string("no widget ") + nome);
    return w;
}

void geraBolsas(const QSqlDatabase& c)
{
    bench::geraUnidadesComMestrado(c, kUnits);
    db::exec(c, QStringLiteral("UPDATE NIVELCURSOPG SET TipoVinculoPessoa = 6"));
    QList<db::Params> vinculos;
    for (int p = 1; p <= kStudents; ++p)
        vinculos.append({{QStringLiteral("P"), p}, {QStringLiteral("C"), 1000 + p % kUnits}});
    for (int p : {kSemVinculo, kCincoVinculos})
        vinculos.append({{QStringLiteral("P"), p}, {QStringLiteral("C"), 1000}});
    bench::insereEmLotes(c,
                         QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                        "CodCurso, DataIngresso) VALUES"),
                         QStringLiteral("(:P, 1, :C, '2018-03-01')"), vinculos);
    for (int p : {kSemVinculo, kCincoVinculos})
        db::exec(c,
                 QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, NomeConsulta, "
                                "CPF) VALUES (:P, 'BOLSISTA DE TESTE', 'BOLSISTA DE TESTE', "
                                "12345678909)"),
                 {{QStringLiteral("P"), p}});
    // Each unit manages a funding program of this system.
    for (int f = 1; f <= kUnits; ++f) {
        const db::Params p{{QStringLiteral("F"), f}, {QStringLiteral("O"), 100 + f - 1}};
        db::exec(c,
                 QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMAFOMENTO (CodProgramaFomento, "
                                "NomeProgramaFomento, CodOrgaoFinanciador, CodOrgaoGestor, "
                                "DataInicio) VALUES (:F, 'Fomento', :O, :O, '2015-01-01')"),
                 p);
        db::exec(c,
                 QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMAFOMENTOSISTEMA "
                                "(CodProgramaFomento, cd_sistema) VALUES (:F, 'trelmosis')"),
                 p);
    }
    QList<db::Params> programas, valores;
    for (int p = 1; p <= kPrograms; ++p) {
        programas.append({{QStringLiteral("P"), p},
                          {QStringLiteral("N"), QStringLiteral("Programa de bolsa %1").arg(p)},
                          {QStringLiteral("F"), (p - 1) % kUnits + 1}});
        valores.append({{QStringLiteral("P"), p}});
    }
    bench::insereEmLotes(c,
                         QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMABOLSA (CodProgramaBolsa, "
                                        "NomeProgramaBolsa, CargaHorariaSemanal, "
                                        "IndicadorVoluntario, CodProgramaFomento, DataInicio) "
                                        "VALUES"),
                         QStringLiteral("(:P, :N, 20, 'N', :F, '2015-01-01')"), programas);
    bench::insereEmLotes(c,
                         QStringLiteral("INSERT INTO BOLSASNOVO.VALORBOLSA (CodValorBolsa, "
                                        "CodProgramaBolsa, ValorBolsa, DataInicio) VALUES"),
                         QStringLiteral("(:P, :P, 1500.00, '2015-01-01')"), valores);
    // Program 1 holds the first thousand scholarships; the others share the
    // rest. The scholarship's unit is its program's funding manager.
    QList<db::Params> bolsas, ocupacoes;
    int pessoa = 0;
    for (int b = 1; b <= kScholarships; ++b) {
        const int programa =
            b <= kProgramScholarships ? 1 : 2 + (b - kProgramScholarships) % (kPrograms - 1);
        bolsas.append({{QStringLiteral("B"), b},
                       {QStringLiteral("P"), programa},
                       {QStringLiteral("O"), 100 + (programa - 1) % kUnits}});
        const int quantas = b <= kProgramScholarships + kOutrasComTres ? 3 : 2;
        for (int k = 1; k <= quantas; ++k) {
            // The last occupation of every other scholarship is still running.
            const bool aberta = k == quantas && b % 2 == 0;
            const QDate inicio = QDate(2019, 1, 1).addYears(2 * (k - 1));
            ocupacoes.append(
                {{QStringLiteral("B"), b},
                 {QStringLiteral("K"), k},
                 {QStringLiteral("P"), pessoa++ % kStudents + 1},
                 {QStringLiteral("I"), QDateTime(inicio, QTime(0, 0))},
                 {QStringLiteral("F"),
                  aberta ? QVariant()
                         : QVariant(QDateTime(inicio.addYears(2).addDays(-1), QTime(0, 0)))}});
        }
    }
    bench::insereEmLotes(
        c,
        QStringLiteral("INSERT INTO BOLSASNOVO.BOLSA (NrSeqBolsa, "
                       "CodProgramaBolsa, DataInicio, CodOrgaoResponsavel) VALUES"),
        QStringLiteral("(:B, :P, '2015-01-01', :O)"), bolsas);
    for (int k = 0; k < 5; ++k)
        ocupacoes.append(
            {{QStringLiteral("B"), 2 + k},
             {QStringLiteral("K"), 10},
             {QStringLiteral("P"), kCincoVinculos},
             {QStringLiteral("I"), QDateTime(QDate(2016, 1, 1).addMonths(k), QTime(0, 0))},
             {QStringLiteral("F"), QDateTime(QDate(2016, 1, 20).addMonths(k), QTime(0, 0))}});
    bench::insereEmLotes(c,
                         QStringLiteral("INSERT INTO BOLSASNOVO.OCUPACAOBOLSA (NrSeqBolsa, "
                                        "NrSeqOcupacaoBolsa, CodPessoaBolsista, "
                                        "NrSeqAlunoCursoPG, CodOrgaoExercicio, DataInicio, "
                                        "DataFim, CargaHorariaSemanal) VALUES"),
                         QStringLiteral("(:B, :K, :P, 1, 100, :I, :F, 20)"), ocupacoes);
}

void analisa(const QSqlDatabase& c)
{
    if (db::Dialect::of(c).engine() == db::Engine::Postgres) {
        for (const char* t :
             {"ADMINI.PESSOA", "ALUNOCURSOPG", "BOLSASNOVO.PROGRAMABOLSA", "BOLSASNOVO.BOLSA",
              "BOLSASNOVO.OCUPACAOBOLSA", "BOLSASNOVO.VALORBOLSA"})
            db::exec(c, QStringLiteral("ANALYZE ") + QLatin1String(t));
    } else {
        for (const char* s : {"main", "ADMINI", "BOLSASNOVO"})
            db::exec(c, QStringLiteral("ANALYZE ") + QLatin1String(s));
    }
}

using Medida = bench::MedidaBusca;

// Answers the window's dialogs as a person does. The holders search: the
// criterion set (a date or a program), then "&OK" with the clock started;
// a search of the data module: the row holding the value chosen.
class Pessoa : public ui::DialogRunner
{
public:
    int run(QDialog& d) override
    {
        d.show();
        QApplication::processEvents();
        if (d.objectName() == QLatin1String("FormBolsasLocalizaCadastrados")) {
            if (programa != 0) {
                escolher = programa;
                campo = QStringLiteral("CodProgramaBolsa");
                filho<QToolButton>(d, "BotaoPrograma")->click();
                QApplication::processEvents();
            } else {
                filho<QDateEdit>(d, "DtDataInicio")->setDate(kVigencia);
            }
            relogio.start();
            filho<QPushButton>(d, "BitBtnOk")->click();
            return d.result();
        }
        auto* grade = filho<ui::DBGrid>(d, "Grid");
        db::DataSet& ds = *grade->dataSource()->dataSet();
        if (!ds.isActive())
            filho<QPushButton>(d, "SBListarTodos")->click();
        if (!ds.locate(campo, escolher))
            throw std::runtime_error("row not found: " + campo.toStdString());
        // The row clicked, as a person picks it.
        const QModelIndex linha = grade->model()->index(ds.recNo() - 1, 0);
        grade->setCurrentIndex(linha);
        emit grade->clicked(linha);
        filho<QPushButton>(d, "btOk")->click();
        return d.result();
    }

    QElapsedTimer relogio;
    qlonglong programa = 0;
    QString campo;
    QVariant escolher;
};

// Information boxes close; questions are answered Yes.
class Caixas : public ui::MessageService
{
protected:
    Button present(ui::MessageKind, const QString&, const QString& texto, Buttons botoes) override
    {
        std::fprintf(stderr, "box: %s\n", qPrintable(texto));
        return botoes & QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::Ok;
    }
};

// The holders search answered for a date or a program, from its "&OK" to
// the rows shown in the window.
void medeBusca(const QSqlDatabase& c, bolsas::TFormBolsasCadastroBolsista& janela, Pessoa& pessoa,
               qlonglong programa, const char* what)
{
    pessoa.programa = programa;
    Medida m;
    for (int run = 0; run < kRuns; ++run) {
        QList<db::RecordedStatement> comandos;
        double ms = 0;
        {
            db::StatementRecorder gravador;
            janela.Localiza();
            QApplication::processEvents();
            ms = double(pessoa.relogio.nsecsElapsed()) / 1e6;
            comandos = gravador.statements();
        }
        // The program's own search ran before the clock: its statements are
        // not the list's nor its totals'.
        QList<db::RecordedStatement> daLista;
        for (const db::RecordedStatement& g : comandos)
            if (g.sql.contains(QLatin1String("NomeOrgaoAtuacao")) ||
                g.sql.contains(QLatin1String("AS Abertas")))
                daLista << g;
        bench::ocioso();
        m.soma(c, ms, daLista, janela.QueryCadBolsista.recordCount(), what);
    }
    m.imprime(c, what);
}

// The first name held by the number of holders nearest to 2,000, of a
// thousand or more (a search types a name's beginning).
QString nomeDeDoisMil(const QSqlDatabase& c)
{
    const db::RowSet r =
        db::select(c, QStringLiteral("SELECT P.NomeConsulta FROM BOLSASNOVO.OCUPACAOBOLSA OB JOIN "
                                     "ADMINI.PESSOA P ON P.CodPessoa = OB.CodPessoaBolsista"));
    QHash<QString, int> vezes;
    for (int i = 0; i < r.size(); ++i)
        ++vezes[r.value(i, 0).toString().section(QLatin1Char(' '), 0, 0) + QLatin1Char(' ')];
    QString melhor;
    const auto distancia = [&](const QString& n) { return std::abs(vezes.value(n) - 2000); };
    // A list of a thousand rows or more: one that carries the goal (the
    // small size has no such name; any that lists rows does there).
    const int minimo = bench::tamanho(bench::kListaComMeta, 1);
    for (auto v = vezes.cbegin(); v != vezes.cend(); ++v) {
        if (v.value() < minimo)
            continue;
        if (melhor.isEmpty() || distancia(v.key()) < distancia(melhor) ||
            (distancia(v.key()) == distancia(melhor) && v.key() < melhor))
            melhor = v.key();
    }
    std::printf("%s holders search: \"%s\", the first name of %d holders\n",
                qPrintable(engineOf(c)), qPrintable(melhor.trimmed()), vezes.value(melhor));
    return melhor.trimmed();
}

void medeTodosBolsistas(const QSqlDatabase& c)
{
    bolsas::TDadosBolsas dados(c);
    bench::medeAteMostrar(c, "holders search of a first name", nomeDeDoisMil(c).toLower(), kRuns,
                          [&] { dados.LocalizaBolsasTodosBolsistas(nullptr)->Escolhe({}); });
}

// A new occupation of a graduate program's scholarship program: the save
// makes the scholarship. Printed without goal.
void medeSalvamento(const QSqlDatabase& c, bolsas::TFormBolsasCadastroBolsista& janela,
                    Pessoa& pessoa)
{
    const QString engine = engineOf(c);
    janela.Inclusao();
    pessoa.campo = QStringLiteral("CodProgramaBolsa");
    pessoa.escolher = 1;
    filho<QToolButton>(janela, "BotaoBolsa")->click();
    pessoa.campo = QStringLiteral("CodPessoa");
    pessoa.escolher = kSemVinculo;
    filho<QToolButton>(janela, "BotaoSelecionarBolsista")->click();
    auto* inicio = filho<QLineEdit>(janela, "DBDateEditDtInicio");
    inicio->setFocus();
    for (const QChar ch : QStringLiteral("01032026")) {
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(inicio, &tecla);
    }
    auto* bancario = filho<QCheckBox>(janela, "CheckBoxC_S_Dados");
    if (bancario->isChecked())
        bancario->click();
    QList<db::RecordedStatement> comandos;
    QElapsedTimer t;
    {
        db::StatementRecorder gravador;
        t.start();
        janela.Salvamento();
        comandos = gravador.statements();
    }
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (janela.NrSeqBolsaCriada() != kScholarships + 1)
        throw std::runtime_error("the graduate program's save made no scholarship");
    std::printf("%s graduate program's save (scholarship %lld made with it, list read again): "
                "%.2f ms, no goal\n",
                qPrintable(engine), janela.NrSeqBolsaCriada(), ms);
    std::printf("plans %s saving:\n", qPrintable(engine));
    bench::imprimePlanos(engine, c, comandos);
}

// The scholarship bonds of a holder of five, shown. Printed without goal.
void medeVinculos(const QSqlDatabase& c)
{
    const QString engine = engineOf(c);
    db::QueryDataSet pessoas(c, QStringLiteral("SELECT CodPessoa FROM ADMINI.PESSOA WHERE "
                                               "CodPessoa = :P"));
    pessoas.setParam(QStringLiteral("P"), kCincoVinculos);
    pessoas.open();
    QWidget janela;
    auto* layout = new QVBoxLayout(&janela);
    ui::DataSource fonte(&pessoas);
    QList<double> tempos;
    QList<db::RecordedStatement> comandos;
    int frames = 0;
    for (int run = 0; run < kRuns; ++run) {
        auto* frame = new bolsas::TFrameVinculosBolsista(&janela);
        layout->addWidget(frame);
        janela.resize(600, 900);
        janela.show();
        QApplication::processEvents();
        db::StatementRecorder gravador;
        QElapsedTimer t;
        t.start();
        frame->SetDataSource(&fonte);
        frame->SetDataField(QStringLiteral("CodPessoa"));
        QApplication::processEvents();
        tempos << double(t.nsecsElapsed()) / 1e6;
        comandos = gravador.statements();
        frames = frame->findChildren<bolsas::TFrameVinculoBolsista*>().size();
        delete frame;
    }
    std::printf("%s five scholarship bonds shown: %.2f ms (%d frames), no goal\n",
                qPrintable(engine), bench::median(tempos), frames);
    std::printf("plans %s the bonds:\n", qPrintable(engine));
    bench::imprimePlanos(engine, c, comandos);
}

void runEngine(const QSqlDatabase& c)
{
    const QString engine = engineOf(c);
    QElapsedTimer carga;
    carga.start();
    bench::geraPessoas(c, kPersons);
    db::save(c, [&] { geraBolsas(c); });
    analisa(c);
    const auto conta = [&](const char* tabela) {
        return db::selectValue(c, QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabela))
            .toInt();
    };
    std::printf("%s: %d persons, %d course links, %d programs, %d scholarships, %d occupations "
                "generated in %.1f s\n",
                qPrintable(engine), conta("ADMINI.PESSOA"), conta("ALUNOCURSOPG"),
                conta("BOLSASNOVO.PROGRAMABOLSA"), conta("BOLSASNOVO.BOLSA"),
                conta("BOLSASNOVO.OCUPACAOBOLSA"), double(carga.elapsed()) / 1000.0);
    auto anterior = ui::MessageService::setInstance(std::make_unique<Caixas>());
    auto relogio = db::Clock::setInstance(std::make_unique<db::DatabaseClock>(c.connectionName()));
    auto medidor = std::make_unique<Pessoa>();
    Pessoa& pessoa = *medidor;
    auto dialogos = ui::DialogRunner::setInstance(std::move(medidor));
    frame::TDados dados;
    dados.EscopoTotal = true;
    frame::setDados(&dados);
    frame::Usuario usuario;
    usuario.CodPessoa = QStringLiteral("1");
    usuario.EscopoTotal = true;
    usuario.Gerencia = true;
    usuario.CodOrgaoTrabalho = 100;
    {
        bolsas::TFormBolsasCadastroBolsista janela(frame::Contexto{&usuario, c, nullptr});
        janela.resize(900, 800);
        janela.show();
        // The search the window opens with.
        QApplication::processEvents();
        medeBusca(c, janela, pessoa, 0, "holders running at a date");
        medeBusca(c, janela, pessoa, 1, "holders of a program");
        medeSalvamento(c, janela, pessoa);
    }
    medeTodosBolsistas(c);
    medeVinculos(c);
    frame::setDados(nullptr);
    ui::DialogRunner::setInstance(std::move(dialogos));
    db::Clock::setInstance(std::move(relogio));
    ui::MessageService::setInstance(std::move(anterior));
}

} // namespace

int main(int argc, char** argv)
{
    schema::registerServerRoutines();
    return bench::runWindowsOnEngines(argc, argv, "bench_ocupacao", runEngine);
}
