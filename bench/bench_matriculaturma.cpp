// Measures the enrolment-by-class window on 2,000 generated activities in
// 10 programs with ten classes each (20,000), offered in two periods, 50,000
// regular students (5,000 a program) with their registrations and 200,000
// enrolments with their history rows: "Visualizar Alunos" for one program's
// class, and a save of 200 marked students (a transaction each, the list
// read again after), each against the same statements with the same values
// run bare on the same connection, in the same transactions; and the
// thesis-enrolment chooser's list for a course whose 2,000 students have a
// project, against its statements run bare. Prints the plans and how the
// list's "Matriculado" reads the enrolments.
#include "bench/benchjanelas.h"
#include "bench/geradorpessoas.h"
#include "bench/medidas.h"
#include "bench/pisojanela.h"
#include "bench/tamanho.h"
#include "ensino/formmatriculaporturma.h"
#include "ensino/formmatriculatesedissertacao.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/placeholders.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/statementrecorder.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QQueue>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QToolButton>
#include <cstdio>
#include <map>
#include <stdexcept>

namespace {

// Enough enrolments at the small size that PostgreSQL still reads the class's
// by their index, as the check of the list's plan asks.
const int kAtividades = bench::tamanho(2000, 200);
constexpr int kUnidades = 10;
const int kTurmasPorAtividade = bench::tamanho(10, 5);
constexpr int kMatriculasPorOferecimento = 5;
// A multiple of the units: each program has the same number of students.
const int kAlunos = bench::tamanho(50000, 1000);
const int kMarcas = bench::tamanho(200, 20);
const int kRuns = bench::corridas(9);
constexpr int kPeriodos[] = {2025012, 2025022};
constexpr int kPeriodo = 2025022;
// The measured class: class "A" of the program's first activity.
constexpr int kAtividade = 10000;
constexpr int kPrograma = 100;
// Students of the program already in the class before the marks.
// Persons 1, 51, 101, ... (all of the program): 50 apart within kAlunos.
const int kJaMatriculados = bench::tamanho(40, 10);
// The thesis course (another unit's, so the class lists above stay as they
// are) and how many of its students have a project.
constexpr int kCursoTese = 1001;
// A multiple of ten, within kAlunos / 10 (one student in ten is the course's).
const int kComProjeto = bench::tamanho(2000, 50);

int unidade(int atividade)
{
    return 100 + (atividade - 10000) / (kAtividades / kUnidades);
}

// Student p takes the course of unit 100 + (p - 1) % 10.
int unidadeDoAluno(int pessoa)
{
    return 100 + (pessoa - 1) % kUnidades;
}

// The student of an offering's j-th place, spread over every student.
int alunoDaVaga(int oferecimento, int j)
{
    return (oferecimento * kMatriculasPorOferecimento + j) * 7 % kAlunos + 1;
}

// The k-th student of the thesis course.
int alunoDaTese(int k)
{
    return kCursoTese - 1000 + 1 + kUnidades * k;
}

// Those students' activities and projects: a tenth homologated in 2024 and
// a tenth with registration 16 in 2024 (both left out of 2025's list), three
// tenths not homologated, the rest homologated in 2026; half enrolled in the
// first period, a third in the second (a ninth of them withdrawn).
void geraProjetos(const QSqlDatabase& c)
{
    db::exec(c, QStringLiteral("INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, "
                               "NomeRegistroAluno) VALUES (16, 'Homologação')"));
    QList<db::Params> alunos, projetos, registros, historicos;
    for (int k = 0; k < kComProjeto; ++k) {
        const db::Params aluno{{QStringLiteral("P"), alunoDaTese(k)}};
        alunos.append(aluno);
        db::Params projeto = aluno;
        projeto.insert(QStringLiteral("H"), k % 10 == 0  ? QVariant(QDate(2024, 6, 30))
                                            : k % 10 < 5 ? QVariant(QMetaType(QMetaType::QDate))
                                                         : QVariant(QDate(2026, 2, 10)));
        projetos.append(projeto);
        if (k % 10 == 1)
            registros.append(aluno);
        int nr = 0;
        if (k % 2 == 0)
            historicos.append({{QStringLiteral("P"), alunoDaTese(k)},
                               {QStringLiteral("N"), ++nr},
                               {QStringLiteral("L"), kPeriodos[0]},
                               {QStringLiteral("I"), QStringLiteral("N")}});
        if (k % 3 == 0)
            historicos.append(
                {{QStringLiteral("P"), alunoDaTese(k)},
                 {QStringLiteral("N"), ++nr},
                 {QStringLiteral("L"), kPeriodos[1]},
                 {QStringLiteral("I"), k % 9 == 0 ? QStringLiteral("S") : QStringLiteral("N")}});
    }
    bench::insereEmLotes(c,
                         QStringLiteral("INSERT INTO ACOMPANHAATIVIDADEENSINOPG (CodPessoa, "
                                        "NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, Titulo) "
                                        "VALUES"),
                         QStringLiteral("(:P, 1, 1, 'Projeto')"), alunos);
    bench::insereEmLotes(c,
                         QStringLiteral("INSERT INTO PROJETOALUNOPG (CodPessoa, "
                                        "NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, "
                                        "DataHomologacao) VALUES"),
                         QStringLiteral("(:P, 1, 1, :H)"), projetos);
    bench::insereEmLotes(c,
                         QStringLiteral("INSERT INTO REGISTROALUNOPG (CodPessoa, "
                                        "NrSeqAlunoCursoPG, NrSeqRegistroAlunoPG, "
                                        "CodRegistroAluno, DataInicio) VALUES"),
                         QStringLiteral("(:P, 1, 3, 16, '2024-11-30')"), registros);
    bench::insereEmLotes(c,
                         QStringLiteral("INSERT INTO HISTORICOPROJETOALUNOPG (CodPessoa, "
                                        "NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, "
                                        "NrSeqHistoricoProjeto, PeriodoLetivoValidade, "
                                        "IndicadorExclusaoMatriculado) VALUES"),
                         QStringLiteral("(:P, 1, 1, :N, :L, :I)"), historicos);
}

void gera(const QSqlDatabase& c)
{
    bench::geraPessoas(c, kAlunos);
    db::save(c, [&] {
        bench::geraUnidadesComMestrado(c, kUnidades);
        db::exec(c, QStringLiteral("UPDATE PROGRAMAPG SET PeriodoLetivoPrograma = 2025012"));
        bench::insereTiposRelacao(c);
        bench::inserePeriodos(c, {std::begin(kPeriodos), std::end(kPeriodos)});
        QList<db::Params> linhas;
        for (int p = 1; p <= kAlunos; ++p)
            linhas.append({{QStringLiteral("P"), p},
                           {QStringLiteral("C"), 1000 + unidadeDoAluno(p) - 100},
                           {QStringLiteral("D"), QDate(2020, 3, 1).addDays(p % 1500)}});
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, CodCurso, DataIngresso, "
                                            "CodTipoAluno) VALUES"),
                             QStringLiteral("(:P, 1, :C, :D, 1)"), linhas);
        // Each student's entry registration, which the list's leaving date
        // reads; a tenth of the other programs' students have left since.
        db::exec(c, QStringLiteral("INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, "
                                   "NomeRegistroAluno, SitAluDecorrenteRegistro) VALUES (1, "
                                   "'Matrícula', 'ATIVO'), (2, 'Desligamento', 'DESLIGADO')"));
        QList<db::Params> registros;
        for (const db::Params& aluno : linhas) {
            db::Params r = aluno;
            r.insert(QStringLiteral("N"), 1);
            r.insert(QStringLiteral("R"), 1);
            registros.append(r);
            const int p = aluno.value(QStringLiteral("P")).toInt();
            if (unidadeDoAluno(p) != kPrograma && p % 100 < 10) {
                r.insert(QStringLiteral("N"), 2);
                r.insert(QStringLiteral("R"), 2);
                r.insert(QStringLiteral("D"), QDate(2024, 12, 20));
                registros.append(r);
            }
        }
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO REGISTROALUNOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, NrSeqRegistroAlunoPG, "
                                            "CodRegistroAluno, DataInicio) VALUES"),
                             QStringLiteral("(:P, 1, :N, :R, :D)"), registros);
        linhas.clear();
        for (int a = 10000; a < 10000 + kAtividades; ++a)
            linhas.append({{QStringLiteral("A"), a}, {QStringLiteral("O"), unidade(a)}});
        bench::insereAtividadesComVersao(c, linhas);

        // Every enrolment has its course-history row, numbered per person.
        QList<db::Params> turmas, oferecimentos, matriculas, historicos;
        QHash<int, int> ultimoHistorico;
        auto matricula = [&](const db::Params& oferta, int pessoa, int relacao) {
            db::Params m = oferta;
            m.insert(QStringLiteral("Pessoa"), pessoa);
            m.insert(QStringLiteral("R"), relacao);
            matriculas.append(m);
            db::Params h = oferta;
            h.insert(QStringLiteral("Pessoa"), pessoa);
            h.insert(QStringLiteral("N"), ++ultimoHistorico[pessoa]);
            historicos.append(h);
        };
        int oferecimento = 0;
        for (int a = 10000; a < 10000 + kAtividades; ++a)
            for (int t = 0; t < kTurmasPorAtividade; ++t) {
                const db::Params turma{{QStringLiteral("A"), a},
                                       {QStringLiteral("T"), QString(QChar(u'A' + t))}};
                turmas.append(turma);
                for (int p : kPeriodos) {
                    db::Params o = turma;
                    o.insert(QStringLiteral("P"), p);
                    oferecimentos.append(o);
                    QSet<int> nestaTurma;
                    for (int j = 0; j < kMatriculasPorOferecimento; ++j) {
                        nestaTurma.insert(alunoDaVaga(oferecimento, j));
                        matricula(o, alunoDaVaga(oferecimento, j), j == 0 ? 2 : 6);
                    }
                    // The measured class also holds some of the program's
                    // students, so that the list shows both kinds of row.
                    if (a == kAtividade && t == 0 && p == kPeriodo)
                        for (int k = 0, n = 0; n < kJaMatriculados; ++k) {
                            const int pessoa = 1 + 50 * k;
                            if (!nestaTurma.contains(pessoa)) {
                                matricula(o, pessoa, 6);
                                ++n;
                            }
                        }
                    ++oferecimento;
                }
            }
        bench::insereTurmasOferecidas(c, turmas, oferecimentos, matriculas);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, NrSeqHistoricoCurso, "
                                            "PeriodoLetivoValidade, CodAtividadeEnsino, "
                                            "CodTurma, NrSeqTurma) VALUES"),
                             QStringLiteral("(:Pessoa, 1, :N, :P, :A, :T, 1)"), historicos);
        // Room for the marks in the measured class.
        db::exec(c,
                 QStringLiteral("UPDATE HISTORICOTURMA SET NrVagasOferecidas = 400 WHERE "
                                "CodAtividadeEnsino = :A AND CodTurma = 'A' AND "
                                "PeriodoLetivoValidade = :P"),
                 {{QStringLiteral("A"), kAtividade}, {QStringLiteral("P"), kPeriodo}});
        geraProjetos(c);
    });
    db::exec(c, QStringLiteral("ANALYZE"));
}

// Only the save's closing information may show.
class SoInformacoes : public ui::MessageService
{
protected:
    Button present(ui::MessageKind kind, const QString&, const QString& text, Buttons) override
    {
        if (kind != ui::MessageKind::Information)
            throw std::runtime_error("unexpected box: " + text.toStdString());
        return QMessageBox::Ok;
    }
};

// Runs each search as a person would: the row holding the value, then OK.
class EscolheNaPesquisa : public ui::DialogRunner
{
public:
    void proxima(const char* campo, const QVariant& valor)
    {
        m_escolhas.enqueue({QString::fromLatin1(campo), valor});
    }

    int run(QDialog& d) override
    {
        if (m_escolhas.isEmpty())
            throw std::runtime_error("an unexpected dialog opened");
        const auto [campo, valor] = m_escolhas.dequeue();
        int resultado = QDialog::Rejected;
        QObject::connect(&d, &QDialog::finished, [&resultado](int r) { resultado = r; });
        d.show();
        auto* grade = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
        if (!grade || !grade->dataSource()->dataSet()->locate(campo, valor))
            throw std::runtime_error("the search does not list " + campo.toStdString());
        d.findChild<QPushButton*>(QStringLiteral("btOk"))->click();
        return resultado;
    }

private:
    QQueue<std::pair<QString, QVariant>> m_escolhas;
};

// A person's double click on the grid's row.
void duploClique(ui::DBGrid& grade, int linha)
{
    const QModelIndex i = grade.model()->index(linha, 1);
    grade.scrollTo(i);
    const QPointF ponto = grade.visualRect(i).center();
    QWidget* area = grade.viewport();
    const QPointF global = area->mapToGlobal(ponto);
    for (const QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                    QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        QMouseEvent e(tipo, ponto, global, Qt::LeftButton,
                      tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(area, &e);
    }
}

// The students the marks enrolled, out again with their history rows.
void desfaz(const QSqlDatabase& c, const QList<int>& pessoas)
{
    QList<db::Params> linhas;
    for (const int p : pessoas)
        linhas.append({{QStringLiteral("P"), p},
                       {QStringLiteral("L"), kPeriodo},
                       {QStringLiteral("A"), kAtividade}});
    db::save(c, [&] {
        db::execMany(c,
                     QStringLiteral("DELETE FROM HISTORICOCURSOALUNOPG WHERE CodPessoa = :P AND "
                                    "PeriodoLetivoValidade = :L AND CodAtividadeEnsino = :A AND "
                                    "CodTurma = 'A'"),
                     linhas);
        db::execMany(c,
                     QStringLiteral("DELETE FROM HISTORICOMATRICULATURMAPG WHERE CodPessoa = :P "
                                    "AND PeriodoLetivoValidade = :L AND CodAtividadeEnsino = :A "
                                    "AND CodTurma = 'A'"),
                     linhas);
    });
}

// The recorded statements by bare queries, each text prepared once and run
// again with each recording's values (as the window's layer keeps its
// statements); those before each recorded commit (from the first one after
// the previous commit that is not the web-enrolment check) in a transaction
// of their own, begun as the window's are.
// Returns the whole time; `ateCommit` takes the time at the last commit.
double nuaEmTransacoes(const QSqlDatabase& c, const QList<db::RecordedStatement>& comandos,
                       const QList<int>& commits, double* ateCommit, bench::Linhas* lidas)
{
    const QString inicio = db::Dialect::of(c).beginTransaction();
    std::map<QString, QSqlQuery> preparadas;
    QElapsedTimer t;
    t.start();
    auto direto = [&c](const QString& sql) {
        QSqlQuery q(c);
        if (!q.exec(sql))
            throw std::runtime_error(q.lastError().text().toStdString());
    };
    auto roda = [&](const db::RecordedStatement& comando) {
        auto it = preparadas.find(comando.sql);
        if (it == preparadas.end()) {
            QSqlQuery nova(c);
            nova.setForwardOnly(true);
            if (!nova.prepare(comando.sql))
                throw std::runtime_error(nova.lastError().text().toStdString());
            it = preparadas.emplace(comando.sql, std::move(nova)).first;
        }
        QSqlQuery& q = it->second;
        db::bindParams(q, comando.params);
        if (!q.exec())
            throw std::runtime_error(q.lastError().text().toStdString());
        bench::leTudo(q, lidas);
        q.finish();
    };
    bool emTransacao = false;
    qsizetype proximo = 0;
    for (qsizetype i = 0; i < comandos.size(); ++i) {
        if (!emTransacao && proximo < commits.size() &&
            !comandos[i].sql.contains(QLatin1String("EVENTOACADEMICO"))) {
            direto(inicio);
            emTransacao = true;
        }
        roda(comandos[i]);
        if (emTransacao && i + 1 == commits[proximo]) {
            direto(QStringLiteral("COMMIT"));
            emTransacao = false;
            ++proximo;
            *ateCommit = double(t.nsecsElapsed()) / 1e6;
        }
    }
    if (emTransacao)
        throw std::runtime_error("a recorded transaction has no commit");
    return double(t.nsecsElapsed()) / 1e6;
}

// How the list's "Matriculado" reads the enrolments: the plan's steps on
// HISTORICOMATRICULATURMAPG (on PostgreSQL with the verbose plan's use of
// the subquery, hashed or per row). Throws on a full scan of the table.
void imprimeMatriculado(const QString& engine, const QSqlDatabase& c,
                        const QList<db::RecordedStatement>& comandos)
{
    const bool pg = db::Dialect::of(c).engine() == db::Engine::Postgres;
    for (const db::RecordedStatement& comando : comandos) {
        if (!comando.sql.contains(QLatin1String("AS Matriculado")))
            continue;
        QSqlQuery q(c);
        bool emHash = false;
        if (!q.exec((pg ? QStringLiteral("EXPLAIN (VERBOSE) ")
                        : QStringLiteral("EXPLAIN QUERY PLAN ")) +
                    bench::comLiterais(comando)))
            throw std::runtime_error(q.lastError().text().toStdString());
        while (q.next()) {
            const QString passo = q.value(pg ? 0 : 3).toString();
            const QString minusculo = passo.toLower();
            // SQLite names the subquery's table by its alias.
            const bool enrolment =
                pg ? minusculo.contains(QLatin1String("historicomatriculaturmapg")) &&
                         !minusculo.contains(QLatin1String("output:"))
                   : minusculo.startsWith(QLatin1String("search h ")) ||
                         minusculo.startsWith(QLatin1String("scan h"));
            if (enrolment) {
                std::printf("plan %s Matriculado: %s\n", qPrintable(engine),
                            qPrintable(passo.trimmed()));
                if (minusculo.contains(QLatin1String("seq scan")) ||
                    minusculo.startsWith(QLatin1String("scan")))
                    throw std::runtime_error("Matriculado scans every enrolment");
            }
            if (pg && !emHash && minusculo.contains(QLatin1String("hashed subplan")) &&
                minusculo.contains(QLatin1String("case when"))) {
                emHash = true;
                std::printf("plan %s Matriculado: the class's rows read once into a hash\n",
                            qPrintable(engine));
            }
        }
    }
}

// One recording of each statement text, for the plans.
QList<db::RecordedStatement> distintos(const QList<db::RecordedStatement>& comandos)
{
    QList<db::RecordedStatement> out;
    QSet<QString> vistos;
    for (const db::RecordedStatement& c : comandos)
        if (!vistos.contains(c.sql)) {
            vistos.insert(c.sql);
            out.append(c);
        }
    return out;
}

void runEngine(const QSqlDatabase& c)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QElapsedTimer carga;
    carga.start();
    gera(c);
    const int matriculas = db::selectValue(c, QStringLiteral("SELECT COUNT(*) FROM "
                                                             "HISTORICOMATRICULATURMAPG"))
                               .toInt();
    std::printf("%s: %d classes, %d students, %d enrolments generated in %.1f s\n",
                qPrintable(engine), kAtividades * kTurmasPorAtividade, kAlunos, matriculas,
                double(carga.elapsed()) / 1000.0);
    auto mensagens = ui::MessageService::setInstance(std::make_unique<SoInformacoes>());
    auto relogio = db::Clock::setInstance(std::make_unique<db::DatabaseClock>(c.connectionName()));
    auto escolhas = std::make_unique<EscolheNaPesquisa>();
    EscolheNaPesquisa& escolhe = *escolhas;
    auto dialogos = ui::DialogRunner::setInstance(std::move(escolhas));

    frame::Usuario usuario;
    usuario.CodPessoa = QStringLiteral("1");
    usuario.EscopoTotal = true;
    const frame::Contexto contexto{.usuario = &usuario, .db = c};
    ensino::TFormMatriculaPorTurma janela(contexto);
    janela.resize(900, 700);
    janela.show();
    QApplication::processEvents();
    auto clica = [&janela](const char* botao) {
        auto* b = janela.findChild<QAbstractButton*>(QString::fromLatin1(botao));
        if (!b)
            throw std::runtime_error(std::string("no button ") + botao);
        b->click();
        QApplication::processEvents();
    };
    escolhe.proxima("CodOrgao", kPrograma);
    clica("EditProgramaButton");
    escolhe.proxima("CodPeriodoLetivo", kPeriodo);
    clica("EditPeriodoButton");
    escolhe.proxima("CodAtividadeEnsino", kAtividade);
    clica("EditAtividadeButton");
    escolhe.proxima("CodTurma", QStringLiteral("A"));
    clica("EditTurmaButton");

    db::QueryDataSet& lista = janela.QueryAlunos;
    QList<double> visualiza, visualizaNua;
    bench::Piso visualizaPiso;
    QList<db::RecordedStatement> comandos;
    for (int run = 0; run < kRuns; ++run) {
        db::StatementRecorder gravador;
        QElapsedTimer t;
        t.start();
        clica("BotaoVizualiza");
        visualiza << double(t.nsecsElapsed()) / 1e6;
        comandos = gravador.statements();
        gravador.clear();
        int n = 0;
        bench::Linhas lidas;
        visualizaNua << bench::floorReplay(c, comandos, &n, &lidas);
        visualizaPiso.soma(visualizaNua.last(), lidas);
    }
    const int cMatriculado = lista.fieldIndex(QStringLiteral("Matriculado"));
    int ja = 0;
    for (int i = 0; i < lista.recordCount(); ++i)
        ja += lista.valueAt(i, cMatriculado).toString() == QLatin1String("S");
    if (lista.recordCount() != kAlunos / kUnidades || ja != kJaMatriculados)
        throw std::runtime_error("the list does not hold the program's students");
    std::printf("%s Visualizar Alunos: %d students listed, %d enrolled, %lld statements\n",
                qPrintable(engine), lista.recordCount(), ja,
                static_cast<long long>(comandos.size()));
    bench::imprimeRazao(engine, "Visualizar Alunos of a program of 5,000 students", visualiza,
                        visualizaNua);
    bench::imprimeRazaoPiso(engine, "Visualizar Alunos of a program of 5,000 students", visualiza,
                            visualizaPiso);
    bench::imprimePlanos(engine, c, comandos);
    imprimeMatriculado(engine, c, comandos);

    auto* grade = janela.findChild<ui::DBGrid*>(QStringLiteral("GridAlunos"));
    const int cPessoa = lista.fieldIndex(QStringLiteral("CodPessoa"));
    QList<double> salva, salvaNua, ateCommit, ateCommitNua;
    bench::Piso salvaPiso;
    QList<int> commits;
    for (int run = 0; run < kRuns; ++run) {
        // The first 200 students not in the class, marked by double clicks.
        QList<int> marcados;
        for (int i = 0; marcados.size() < kMarcas; ++i)
            if (lista.valueAt(i, cMatriculado).toString() == QLatin1String("N")) {
                duploClique(*grade, i);
                marcados << lista.valueAt(i, cPessoa).toInt();
            }
        QApplication::processEvents();
        commits.clear();
        {
            db::StatementRecorder gravador;
            QElapsedTimer t;
            double ultimoCommit = 0;
            gravador.onCommit([&] {
                commits << int(gravador.statements().size());
                ultimoCommit = double(t.nsecsElapsed()) / 1e6;
            });
            t.start();
            janela.Salvamento();
            QApplication::processEvents();
            salva << double(t.nsecsElapsed()) / 1e6;
            ateCommit << ultimoCommit;
            comandos = gravador.statements();
        }
        if (commits.size() != kMarcas ||
            db::selectValue(c,
                            QStringLiteral("SELECT COUNT(*) FROM HISTORICOCURSOALUNOPG WHERE "
                                           "PeriodoLetivoValidade = :L AND CodAtividadeEnsino = "
                                           ":A AND CodTurma = 'A'"),
                            {{QStringLiteral("L"), kPeriodo}, {QStringLiteral("A"), kAtividade}})
                    .toInt() != kJaMatriculados + kMarcas + kMatriculasPorOferecimento)
            throw std::runtime_error("the save did not enrol the marked students");
        desfaz(c, marcados);
        double nuaAteCommit = 0;
        bench::Linhas lidas;
        salvaNua << nuaEmTransacoes(c, comandos, commits, &nuaAteCommit, &lidas);
        salvaPiso.soma(salvaNua.last(), lidas);
        ateCommitNua << nuaAteCommit;
        desfaz(c, marcados);
        // The window shows what is stored again.
        clica("BotaoVizualiza");
    }
    std::printf("%s save of %d marks: %lld statements, %lld transactions\n", qPrintable(engine),
                kMarcas, static_cast<long long>(comandos.size()),
                static_cast<long long>(commits.size()));
    bench::imprimeRazao(engine, "save of 200 marks (Salvar to the last commit)", ateCommit,
                        ateCommitNua);
    bench::imprimeRazao(engine, "save of 200 marks with the list read again", salva, salvaNua);
    bench::imprimeRazaoPiso(engine, "save of 200 marks with the list read again", salva, salvaPiso);
    bench::imprimePlanos(engine, c, distintos(comandos));

    // The thesis chooser: the course through its search, then the period
    // picked in its list, which lists the students again.
    ensino::TFormMatriculaTeseDissertacao escolha(contexto);
    escolha.resize(600, 500);
    escolha.show();
    QApplication::processEvents();
    escolhe.proxima("CodCurso", kCursoTese);
    escolha.findChild<QToolButton*>(QStringLiteral("ComboEditCursoButton"))->click();
    auto* periodos = escolha.findChild<QComboBox*>(QStringLiteral("ComboPeriodo"));
    const int indice = periodos->findData(kPeriodo);
    if (indice < 0)
        throw std::runtime_error("the chooser does not offer the period");
    escolha.AlunoLembrado = db::selectValue(c,
                                            QStringLiteral("SELECT NomePessoa FROM "
                                                           "ADMINI.PESSOA WHERE CodPessoa = "
                                                           ":P"),
                                            {{QStringLiteral("P"), alunoDaTese(kComProjeto - 1)}})
                                .toString();
    QList<double> refaz, refazNua;
    bench::Piso refazPiso;
    for (int run = 0; run < kRuns; ++run) {
        db::StatementRecorder gravador;
        QElapsedTimer t;
        t.start();
        periodos->setCurrentIndex(indice);
        emit periodos->activated(indice);
        QApplication::processEvents();
        refaz << double(t.nsecsElapsed()) / 1e6;
        comandos = gravador.statements();
        gravador.clear();
        int n = 0;
        bench::Linhas lidas;
        refazNua << bench::floorReplay(c, comandos, &n, &lidas);
        refazPiso.soma(refazNua.last(), lidas);
    }
    // Out: the tenth homologated before the period and the tenth with
    // registration 16 before it.
    if (escolha.QueryAlunos.recordCount() != kComProjeto * 8 / 10 ||
        escolha.QueryAlunos.field(QStringLiteral("NomePessoa")).asString() != escolha.AlunoLembrado)
        throw std::runtime_error("the chooser does not list the course's students");
    std::printf("%s RefazLista: %d students listed, %lld statements\n", qPrintable(engine),
                escolha.QueryAlunos.recordCount(), static_cast<long long>(comandos.size()));
    bench::imprimeRazao(engine, "RefazLista of a course of 2,000 students with projects", refaz,
                        refazNua);
    bench::imprimeRazaoPiso(engine, "RefazLista of a course of 2,000 students with projects", refaz,
                            refazPiso);
    bench::imprimePlanos(engine, c, comandos);
    escolha.close();
    // The window deletes itself on close: no events may run after this.
    janela.close();

    ui::DialogRunner::setInstance(std::move(dialogos));
    ui::MessageService::setInstance(std::move(mensagens));
    db::Clock::setInstance(std::move(relogio));
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runWindowsOnEngines(argc, argv, "bench_matriculaturma", runEngine);
}
