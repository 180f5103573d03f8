// Measures the student record on 200,000 generated persons, 20,000 of them
// students with links in courses of 40 units: the "Aluno" search by initial
// term for a user of four units, and opening a student in the student window
// up to the course-link tab, each against the same statements read whole by
// a forward-only QSqlQuery on the same connection. Prints the plans.
#include "alunos/abaingresso.h"
#include "alunos/formpessoa.h"
#include "alunos/janelas.h"
#include "bench/benchjanelas.h"
#include "bench/geradorpessoas.h"
#include "bench/medidas.h"
#include "bench/pisojanela.h"
#include "bench/seletor.h"
#include "bench/tamanho.h"
#include "components/localiza/localizabd.h"
#include "frame/direitos.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/statementrecorder.h"
#include "platform/ui/messages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTabWidget>
#include <cstdio>
#include <stdexcept>

namespace {

// Small, still enough persons that the user's units hold a student the
// search finds.
const int kPersons = bench::tamanho(200000, 12000);
const int kStudents = kPersons / 10; // every tenth person
constexpr int kUnits = 40;
const int kRuns = bench::corridas(7);
constexpr qlonglong kFirstPerson = 1; // the generator's first code

// Units 100.. under unit 1, a program and a master's course in each; every
// tenth person a student, some with a second link in another unit.
void geraAlunos(const QSqlDatabase& c)
{
    db::save(c, [&] {
        bench::geraUnidadesComMestrado(c, kUnits);
        QList<db::Params> links;
        QList<db::Params> alunos;
        for (int i = 0; i < kStudents; ++i) {
            const qlonglong pessoa = kFirstPerson + qlonglong(i) * (kPersons / kStudents);
            alunos.append({{QStringLiteral("P"), pessoa}});
            const int vinculos = i % 5 == 0 ? 2 : 1;
            for (int s = 1; s <= vinculos; ++s)
                links.append({{QStringLiteral("P"), pessoa},
                              {QStringLiteral("S"), s},
                              {QStringLiteral("C"), 1000 + (i + s * 7) % kUnits},
                              {QStringLiteral("I"), QDate(2015 + s * 3 + i % 4, 3, 1)}});
        }
        db::execMany(c,
                     QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                    "CodCurso, DataIngresso, CodTipoAluno) VALUES (:P, :S, :C, "
                                    ":I, 1)"),
                     links);
        db::execMany(c, QStringLiteral("INSERT INTO ALUNO (CodPessoa) VALUES (:P)"), alunos);
    });
    db::exec(c, QStringLiteral("ANALYZE"));
}

void runEngine(const QSqlDatabase& c)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QElapsedTimer load;
    load.start();
    bench::geraPessoas(c, kPersons, true);
    geraAlunos(c);
    std::printf("%s: %d persons, %d students generated in %.1f s\n", qPrintable(engine), kPersons,
                kStudents, double(load.elapsed()) / 1000.0);
    auto anterior = ui::MessageService::setInstance(std::make_unique<bench::SemCaixas>());
    auto relogio = db::Clock::setInstance(std::make_unique<db::DatabaseClock>(c.connectionName()));

    // A user of four units.
    frame::Usuario usuario;
    usuario.CodPessoa = QStringLiteral("1");
    usuario.Grupo = 2;
    usuario.Permissoes = {{QStringLiteral("pg0025"), true, true, true},
                          {QStringLiteral("pg0074"), true, true, true},
                          {QStringLiteral("pg0076"), true, true, true}};
    QList<frame::EscopoOrgao> escopos;
    for (int u = 0; u < 4; ++u)
        escopos.append({100 + u, QStringLiteral("E")});
    frame::criaTabelaDireitos(c, escopos, usuario.Permissoes);

    bench::medePesquisa(c, alunos::DefinicaoPesquisaAlunos(false), QStringLiteral("MARIA"), kRuns,
                        "students", "student search initial term");

    // A student of the user's units with two links.
    const qlonglong aluno =
        db::selectValue(c, QStringLiteral("SELECT MIN(A.CodPessoa) FROM ALUNOCURSOPG A JOIN "
                                          "CURSOPG C ON C.CodCurso = A.CodCurso JOIN "
                                          "DIREITOSORGAOPG D ON D.CodOrgao = C.CodOrgao WHERE "
                                          "EXISTS (SELECT 1 FROM ALUNOCURSOPG B WHERE "
                                          "B.CodPessoa = A.CodPessoa AND "
                                          "B.NrSeqAlunoCursoPG = 2)"))
            .toLongLong();
    if (aluno == 0)
        throw std::runtime_error("no student of the user's units with two links");
    const frame::Contexto contexto{.usuario = &usuario, .db = c};
    alunos::TFormPessoa janela(contexto);
    janela.show();
    QApplication::processEvents();
    const QString links = janela.Ingresso()->QueryAlunoCursoPG.sql();
    const QString valor = QString::number(aluno);
    // The window's work is timed up to the links tab shown with its data; Qt's
    // repaint that follows is timed apart, and whatever the window still reads
    // while it runs counts as its work.
    QList<double> abre, pinta, nua, pintada;
    bench::Piso piso;
    QList<db::RecordedStatement> comandos;
    for (int run = 0; run < kRuns; ++run) {
        janela.PageControlAluno()->setCurrentIndex(alunos::TFormPessoa::AbaIdentificacao);
        QApplication::processEvents();
        db::StatementRecorder gravador;
        QElapsedTimer t;
        t.start();
        janela.AbrePessoa(aluno);
        janela.PageControlAluno()->setCurrentIndex(alunos::TFormPessoa::AbaIngresso);
        double trabalho = double(t.nsecsElapsed()) / 1e6;
        const qsizetype antes = gravador.statements().size();
        t.restart();
        QApplication::processEvents();
        const double pintura = double(t.nsecsElapsed()) / 1e6;
        // Against the floor, which paints its table, the repaint counts too.
        pintada << trabalho + pintura;
        if (gravador.statements().size() != antes)
            trabalho += pintura;
        abre << trabalho;
        pinta << pintura;
        comandos = gravador.statements();
        int n = 0;
        bench::Linhas lidas;
        nua << bench::floorReplay(c, comandos, &n, &lidas);
        piso.soma(nua.last(), lidas);
    }
    std::printf("%s open student: %lld statements, then repainted in %.2f ms\n", qPrintable(engine),
                static_cast<long long>(comandos.size()), bench::median(pinta));
    bench::imprimeRazao(engine, "open student to course links", abre, nua);
    bench::imprimeRazaoPiso(engine, "open student to course links", pintada, piso);
    std::printf(
        "plan %s course links (ALUNOPG included):\n%s\n", qPrintable(engine),
        qPrintable(bench::plan(c, QString(links).replace(QStringLiteral(":cod_pessoa"), valor))));
    for (const db::RecordedStatement& comando : comandos)
        std::printf("plan %s %s\n%s\n", qPrintable(engine),
                    qPrintable(comando.sql.simplified().left(120)),
                    qPrintable(bench::plan(c, bench::comLiterais(comando))));
    ui::MessageService::setInstance(std::move(anterior));
    db::Clock::setInstance(std::move(relogio));
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runWindowsOnEngines(argc, argv, "bench_aluno", runEngine);
}
