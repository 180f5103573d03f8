// Measures the stricto-sensu student reports on generated data: 200,000
// persons, 60,000 course links over 40 programs, 150,000 registrations and
// 20,000 special enrolments. The active students of a 2,000-student course,
// the 5,000 left students of a program, the registration sheets and the card
// sheets of 1,000 students (the library answering at once, no pause) are
// each made as the selection window makes them, laid out and written to PDF,
// against the same statements run by a bare query plus the text painted
// straight onto a PDF (and, for the cards, the photos decoded and drawn).
// The student pick of a user whose one unit holds 5,000 students is timed
// from the click to the rows shown, against its statement and those rows in
// a plain table. Prints the ratios and the plans.
#include "bench/benchjanelas.h"
#include "bench/geradorpessoas.h"
#include "bench/mederelatorio.h"
#include "bench/medidas.h"
#include "bench/seletor.h"
#include "bench/tamanho.h"
#include "frame/biblioteca.h"
#include "frame/clausuladireitos.h"
#include "frame/direitos.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/statementrecorder.h"
#include "platform/report/exports.h"
#include "relatorios/alunos/fichacadastral.h"
#include "relatorios/alunos/formseleciona2.h"
#include "relatorios/alunos/listagens.h"
#include "relatorios/geral/fichacartao.h"
#include "tests/support/bibliotecafake.h"

#include <QBuffer>
#include <QDate>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <stdexcept>

namespace {

// Must be at least kVinculos + kEspeciais: gera gives person codes 1 to 60,000 a course link and
// 60,001 to 80,000 a special enrolment, all of them within these 200,000. The reduced sizes keep
// the rule, with 1,300 codes used out of 2,000.
const int kPessoas = bench::tamanho(200000, 2000);
// Must stay above 3: cursoDoVinculo takes a remainder by kProgramas - 3, the number of courses
// left after the three fixed ones.
const int kProgramas = bench::tamanho(40, 8);
// Must be larger than kAtivos + kSaidos + kFichas (8,000, or 350 at the reduced sizes), or the
// fixed courses at the start of the numbering would not fill up.
const int kVinculos = bench::tamanho(60000, 1000);
const int kEspeciais = bench::tamanho(20000, 300);
const int kRuns = bench::corridas(5);
// Course 1000 (unit 100): 2,000 active students; course 1001 (unit 101):
// 5,000 left ones; course 1002: 1,000 active ones with photos, for the
// sheets; the other links spread over the other courses, every other one left.
const int kAtivos = bench::tamanho(2000, 100);
const int kSaidos = bench::tamanho(5000, 200);
const int kFichas = bench::tamanho(1000, 50);

// Maps the zero-based link number n to its course by consecutive ranges: 0 to 1999 give 1000, 2000
// to 6999 give 1001, 7000 to 7999 give 1002. The person of link n has code n + 1. The ranges are
// repeated in saiu and in the photo update of gera, so a change here has to be made there too.
int cursoDoVinculo(int n)
{
    if (n < kAtivos)
        return 1000;
    if (n < kAtivos + kSaidos)
        return 1001;
    if (n < kAtivos + kSaidos + kFichas)
        return 1002;
    // Spreads the rest over 1003 up to 1002 + (kProgramas - 3). With 40 programs, link 8000 gives
    // 8000 % 37 = 8 and so course 1011; the fixed courses get no further links.
    return 1003 + n % (kProgramas - 3);
}

// Tells whether link n ends in a leaving registration, by the same ranges as cursoDoVinculo.
// Courses 1000 and 1002 stay wholly active and 1001 wholly left, which fixes how many rows each
// report has to print.
bool saiu(int n)
{
    if (n < kAtivos)
        return false;
    if (n < kAtivos + kSaidos)
        return true;
    if (n < kAtivos + kSaidos + kFichas)
        return false;
    // Even numbers left, odd ones active: 8000 left, 8001 did not. The course is picked by a
    // remainder over an odd number of courses (37, or 5 when reduced), so parity and course do not
    // move together and both kinds occur in these courses.
    return n % 2 == 0;
}

// Encodes one plain 90 x 120 portrait as JPEG in memory. The same bytes serve every person with a
// photo, so the decoding work per card is constant.
QByteArray foto()
{
    QImage retrato(90, 120, QImage::Format_RGB32);
    retrato.fill(QColor(150, 170, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    retrato.save(&buffer, "JPEG", 85);
    return bytes;
}

// Fills the database in an order that matters: units and courses, then registration types and
// student rows in one transaction, then the persons, then the photos, which an UPDATE can only put
// on persons already there. ANALYZE comes last so that the planner's statistics cover all the
// rows.
void gera(const QSqlDatabase& c)
{
    const auto p = bench::parametros;
    db::save(c, [&] {
        bench::geraUnidadesComMestrado(c, kProgramas);
        // Gives the units from 100 on distinct names and points them at unit 1 as their reference
        // unit, the link the card query follows to fill its Entrega column.
        db::exec(c, QStringLiteral("UPDATE ADMINI.ORGAO SET NomeOrgao = 'Programa ' || "
                                   "CAST(CodOrgao AS VARCHAR(8)), CodOrgaoReferencia = 1 WHERE "
                                   "CodOrgao >= 100"));
        // Codes 1 and 2 of these two inserts are the ones the registration loop below writes: 1
        // keeps the student active, 2 makes him left.
        db::exec(c, QStringLiteral("INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, "
                                   "NomeRegistroAluno, SitAluDecorrenteRegistro) VALUES (1, "
                                   "'Matrícula', 'ATIVO')"));
        db::exec(c, QStringLiteral("INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, "
                                   "NomeRegistroAluno, SitAluDecorrenteRegistro) VALUES (2, "
                                   "'Desligamento', 'DESLIGADO')"));
        QList<db::Params> vinculos, registros, especiais;
        const QDate inicio(2018, 3, 1);
        for (int n = 0; n < kVinculos; ++n) {
            // Entry dates run over 1,500 days from 1 March 2018 and then start again, so link 1500
            // enters on the same day as link 0.
            const QDate ingresso = inicio.addDays(n % 1500);
            vinculos << p({{"P", n + 1}, {"C", cursoDoVinculo(n)}, {"I", ingresso}});
            // Two or three registrations a link: 150,000 in all; a left
            // student's latest one leaves the course.
            const int quantos = 2 + n % 2;
            // Registrations follow the entry at steps of 180 days. Link 2001 is odd and left, so
            // it gets three, of types 1, 1 and 2, on days 180, 360 and 540; an active link gets
            // type 1 throughout.
            for (int r = 1; r <= quantos; ++r)
                registros << p({{"P", n + 1},
                                {"S", r},
                                {"T", saiu(n) && r == quantos ? 2 : 1},
                                {"D", ingresso.addDays(180 * r)}});
        }
        // Special enrolments belong to the persons right after the linked ones, so nobody has
        // both. Every tenth has kind 4, the others kind 1. Every third has no end, bound as a null
        // that still carries the date type; the others end 360 days after their start.
        for (int e = 0; e < kEspeciais; ++e) {
            const QDate i = inicio.addDays(e % 2000);
            especiais << p({{"P", kVinculos + e + 1},
                            {"T", e % 10 == 0 ? QStringLiteral("4") : QStringLiteral("1")},
                            {"I", i},
                            {"F", e % 3 == 0 ? QVariant(QMetaType::fromType<QDate>())
                                             : QVariant(i.addDays(360))},
                            {"O", 100 + e % kProgramas}});
        }
        // The sequence number is written as the literal 1 in the row template, here and in the two
        // inserts below, so each person has a single link and the registrations refer to it by
        // that same 1.
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, CodCurso, DataIngresso, "
                                            "CodTipoAluno) VALUES"),
                             QStringLiteral("(:P, 1, :C, :I, 1)"), vinculos);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO REGISTROALUNOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, NrSeqRegistroAlunoPG, "
                                            "CodRegistroAluno, DataInicio) VALUES"),
                             QStringLiteral("(:P, 1, :S, :T, :D)"), registros);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ALUNODISCIPLINAPG (CodPessoa, "
                                            "NrSeqAlunoDisciplinaPG, CodTipoVinculo, DataInicio, "
                                            "DataFim, CodOrgao) VALUES"),
                             QStringLiteral("(:P, 1, :T, :I, :F, :O)"), especiais);
    });
    bench::geraPessoas(c, kPessoas, true);
    // Person codes are one above link numbers, hence the exclusive lower and inclusive upper
    // bound: links 7000 to 7999 are persons 7001 to 8000, exactly the students of course 1002.
    db::exec(c,
             QStringLiteral("UPDATE ADMINI.PESSOA SET Foto = :F WHERE CodPessoa > :De AND "
                            "CodPessoa <= :Ate"),
             {{QStringLiteral("F"), foto()},
              {QStringLiteral("De"), kAtivos + kSaidos},
              {QStringLiteral("Ate"), kAtivos + kSaidos + kFichas}});
    db::exec(c, QStringLiteral("ANALYZE"));
}

// Milliseconds taken to decode the photos among the rows read and draw each
// on a page of a PDF.
double pintaFotos(const bench::Linhas& linhas, const QString& arquivo)
{
    QElapsedTimer t;
    t.start();
    QPdfWriter escritor(arquivo);
    // Set before the painter begins, so that the drawing rectangle below counts in units of 1/600
    // inch: 700 x 930 is about 30 x 39 mm.
    escritor.setResolution(600);
    QPainter pintor(&escritor);
    bool primeira = true;
    for (const QVariantList& linha : linhas.valores)
        for (const QVariant& v : linha) {
            // Photos are found by the type of the value, not by column name, so this works on
            // whatever statement was replayed. Bytes that do not decode to an image are skipped as
            // well.
            if (v.typeId() != QMetaType::QByteArray)
                continue;
            const QImage imagem = QImage::fromData(v.toByteArray());
            if (imagem.isNull())
                continue;
            // A PDF writer starts with its first page open; asking for a new one before the first
            // photo would leave a blank page in front.
            if (!primeira)
                escritor.newPage();
            primeira = false;
            pintor.drawImage(QRectF(3000, 1000, 700, 930), imagem);
        }
    // Ending the painter completes the document, so it has to happen before the clock is read for
    // its cost to be counted.
    pintor.end();
    return double(t.nsecsElapsed()) / 1e6;
}

// Passes a report factory to the shared measurement. With fotos set, the floor also gets the photo
// work of pintaFotos; otherwise an empty function is passed. The factory builds a new report at
// each call, so no run inherits a report already laid out.
void mede(const QSqlDatabase& c, const char* oque, bool fotos,
          const std::function<std::unique_ptr<report::Report>()>& faz)
{
    bench::medeRelatorio(c, oque, kRuns, faz,
                         fotos ? [](const bench::Linhas& lidas, const QTemporaryDir& pasta) {
                             return pintaFotos(lidas, pasta.filePath(QStringLiteral("fotos.pdf")));
                         }
                               : std::function<double(const bench::Linhas&,
                                                      const QTemporaryDir&)>());
}

void runEngine(const QSqlDatabase& c)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QElapsedTimer load;
    load.start();
    gera(c);
    std::printf("%s: %d persons, %d course links, %d special enrolments generated in %.1f s\n",
                qPrintable(engine), kPessoas, kVinculos, kEspeciais,
                double(load.elapsed()) / 1000.0);
    // setInstance hands back the service it replaces; both are kept here and put back at the end
    // of the function.
    auto anterior = ui::MessageService::setInstance(std::make_unique<bench::SemCaixas>());
    auto relogio = db::Clock::setInstance(std::make_unique<db::DatabaseClock>(c.connectionName()));
    // The rights table starts without scopes or permissions; the student pick further down adds
    // its only row itself.
    frame::criaTabelaDireitos(c, {}, {});
    // Read after the clock was replaced, so the reports get their date from the clock built on
    // this connection.
    const QDate hoje = db::Clock::instance().today();

    mede(c, "active students of a course", false, [&] {
        auto rel = std::make_unique<relalunos::TRelatorioAtivos>(c);
        rel->CarregaLogotipoOrgao(100);
        rel->ImprimeCPF = true;
        rel->QueryTudoAA.setSql(relalunos::listas::AtivosCurso());
        rel->QueryTudoAA.setParam(QStringLiteral("pcodcur"), 1000);
        rel->QueryTudoAA.setParam(QStringLiteral("hoje"), hoje);
        // ComCurso reworks the statement the report already carries, so the report's own text has
        // to be read first. The new one is limited to the course too and takes pcodcur like the
        // listing above.
        rel->QueryPrograma.setSql(relalunos::listas::ComCurso(rel->QueryPrograma.sql()));
        rel->QueryPrograma.setParam(QStringLiteral("pcodorgao"), 100);
        rel->QueryPrograma.setParam(QStringLiteral("pnivelcurso"), 2);
        rel->QueryPrograma.setParam(QStringLiteral("pcodcur"), 1000);
        rel->QueryPrograma.open();
        rel->QueryTudoAA.open();
        return rel;
    });
    mede(c, "left students of a program", false, [&] {
        auto rel = std::make_unique<relalunos::TRelProgramaNA>(c);
        rel->CarregaLogotipoOrgao(101);
        rel->InicializaRelatorio(101);
        return rel;
    });
    {
        testsupport::BibliotecaFake biblioteca;
        frame::ConfiguraBiblioteca({QStringLiteral("127.0.0.1"), biblioteca.porta(), 2000});
        mede(c, "registration sheets of a course", false, [&] {
            // These selections are shared variables of the namespace, not members of the report,
            // so they are set afresh on each call, before the report is built.
            relalunos::FichaPorAluno = false;
            relalunos::FichaAtivos = true;
            relalunos::FichaIngressoInicio = relalunos::FichaIngressoFim = QDate();
            relalunos::FichaAfastamentoInicio = relalunos::FichaAfastamentoFim = QDate();
            auto rel = std::make_unique<relalunos::TRelSCFichaCadastral>(c);
            // Both the length of the pause and the function that waits are neutralised before the
            // report loads, so waiting does not enter the measured time.
            rel->PausaBiblioteca = 0;
            rel->pausa = [](int) {};
            rel->InicializaRelatorio(0, 1002);
            return rel;
        });
        // Cleared while the library is still alive, so the settings do not go on naming its port
        // after the block.
        frame::ConfiguraBiblioteca({});
    }
    mede(c, "card sheets of a course", true, [&] {
        auto rel = std::make_unique<relgeral::TQRFichaCartao>(c);
        // The outer joins keep a student whose course lacks a unit or a reference unit, with those
        // names null. A student leaving tomorrow is still listed, one leaving today is not. The
        // person code after the name fixes the order among equal names.
        rel->Query.setSql(
            QStringLiteral("SELECT EX.NomeOrgao AS Exercicio, EN.NomeOrgao AS Entrega, "
                           "P.CodPessoa, P.NomePessoa, P.NomeMae, P.NrRegistroGeral, P.CPF, "
                           "P.Foto, A.MatriculaAluno, A.CodCurso, CU.NomeCurso FROM ALUNOPG A "
                           "JOIN ADMINI.v_PESSOA P ON P.CodPessoa = A.CodPessoa JOIN CURSOPG C "
                           "ON C.CodCurso = A.CodCurso JOIN CURSOQORVA CU ON CU.CodCurso = "
                           "C.CodCurso LEFT JOIN ADMINI.ORGAO EX ON EX.CodOrgao = C.CodOrgao "
                           "LEFT JOIN ADMINI.ORGAO EN ON EN.CodOrgao = EX.CodOrgaoReferencia "
                           "WHERE C.CodCurso = :CodCurso AND (A.DataSaida IS NULL OR "
                           "A.DataSaida > :hoje) ORDER BY P.NomePessoa, P.CodPessoa"));
        rel->Query.setParam(QStringLiteral("CodCurso"), 1002);
        rel->Query.setParam(QStringLiteral("hoje"), hoje);
        rel->Query.open();
        return rel;
    });

    // A user whose one unit, 101, holds 5,000 students.
    db::exec(c, QStringLiteral("INSERT INTO DIREITOSORGAOPG (CodOrgao, Escopo, Aplicacao) VALUES "
                               "(101, 'H', 'pg0063')"));
    // The window binds the code; here it stands written in, as the bare
    // query reads the statement.
    bench::medeSeletor(
        c,
        relalunos::DefinicaoAlunos(
            QStringLiteral(", DIREITOSORGAOPG DPG "),
            QStringLiteral(" and %1 and C.CodOrgao = DPG.CodOrgao ")
                .arg(frame::aplicacaoOuGerencia(QStringLiteral("DPG"),
                                                frame::aplicacaoSql(QStringLiteral("pg0063")))),
            true),
        {}, kRuns, "students of a restricted user", "student pick",
        "student pick of a restricted user");
    // The clock installed above was built on this connection's name, so it is taken out before the
    // function returns.
    db::Clock::setInstance(std::move(relogio));
    ui::MessageService::setInstance(std::move(anterior));
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runWindowsOnEngines(argc, argv, "bench_alunosstricto", runEngine);
}
