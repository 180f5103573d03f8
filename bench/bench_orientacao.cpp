// Measures the advisor picker of the student window's advising tab on 20,000
// students and 50,000 credentialings of every scope in 30 units (one in ten
// of an external person): the search dialog's listing for one link's unit
// and start day, up to its grid showing the candidates, against the same
// statement with the same values read whole by a forward-only QSqlQuery on
// the same connection. Prints the plan of one unit's candidates.
#include "alunos/frameorientacao.h"
#include "bench/benchjanelas.h"
#include "bench/geradorpessoas.h"
#include "bench/medidas.h"
#include "components/localiza/formlocalizabd.h"
#include "components/localiza/pesquisa.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/ui/dbgrid.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <cstdio>
#include <stdexcept>

namespace {

constexpr int kStudents = 20000;
constexpr int kCredentialings = 50000;
constexpr int kExternals = 1000;
constexpr int kUnits = 30; // units 100 .. 129
constexpr int kRuns = 9;

const QDate kInicio(2016, 3, 1);
constexpr int kUnidade = 107;

QDateTime meiaNoite(const QDate& d)
{
    return QDateTime(d, QTime(0, 0));
}

// Units with a master's and a doctoral course each; every student one link.
void geraCursos(const QSqlDatabase& c)
{
    db::exec(c, QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao) VALUES "
                               "(1, 'Universidade')"));
    db::exec(c, QStringLiteral("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
                               "AmbitoNivelCursoPG) VALUES (1, 'Mestrado', 'S'), "
                               "(2, 'Doutorado', 'S')"));
    db::exec(c, QStringLiteral("INSERT INTO TIPOALUNO (CodTipoAluno, NomeTipoAluno) VALUES "
                               "(1, 'Regular')"));
    QList<db::Params> unidades, cursos;
    for (int u = 0; u < kUnits; ++u) {
        unidades.append({{QStringLiteral("U"), 100 + u}});
        for (int nivel : {1, 2})
            cursos.append({{QStringLiteral("C"), 1000 + 2 * u + nivel - 1},
                           {QStringLiteral("U"), 100 + u},
                           {QStringLiteral("N"), nivel}});
    }
    db::execMany(c,
                 QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao, "
                                "CodOrgaoHierarquicamSuperior) VALUES (:U, 'Unidade', 1)"),
                 unidades);
    db::execMany(c,
                 QStringLiteral("INSERT INTO CURSOQORVA (CodCurso, NomeCurso) VALUES (:C, "
                                "'Curso')"),
                 cursos);
    db::execMany(c,
                 QStringLiteral("INSERT INTO CURSOPG (CodCurso, CodNivelCursoPG, CodOrgao) "
                                "VALUES (:C, :N, :U)"),
                 cursos);
    QList<db::Params> links;
    for (int i = 0; i < kStudents; ++i)
        links.append({{QStringLiteral("P"), 1 + i},
                      {QStringLiteral("C"), 1000 + i % (2 * kUnits)},
                      {QStringLiteral("I"), meiaNoite(QDate(2010, 3, 1).addDays(i % 3000))}});
    db::execMany(c,
                 QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                "CodCurso, DataIngresso, CodTipoAluno) VALUES (:P, 1, :C, :I, 1)"),
                 links);
}

// Scopes 1 to 7 in turn; the object each scope names; one current history
// row each, half of them ended.
void geraCredenciamentos(const QSqlDatabase& c)
{
    QList<db::Params> escopos, externos, pedidos, historicos;
    for (int e = 1; e <= 7; ++e)
        escopos.append({{QStringLiteral("E"), e}});
    db::execMany(c,
                 QStringLiteral("INSERT INTO ESCOPOCREDENCIAMENTO (CodEscopoCredenc, "
                                "DenominacaEscopoCredenc) VALUES (:E, 'Escopo')"),
                 escopos);
    db::exec(c, QStringLiteral("INSERT INTO GRUPONIVELCREDENCIADO (CodGrupoNivelCredenciado, "
                               "DenominacaoGrupoNivelCredencia) VALUES (1, 'Stricto')"));
    db::exec(c, QStringLiteral("INSERT INTO GRUPONIVELCURSOPG (CodGrupoNivelCredenciado, "
                               "CodNivelCursoPG) VALUES (1, 1), (1, 2)"));
    for (int x = 1; x <= kExternals; ++x)
        externos.append(
            {{QStringLiteral("X"), x}, {QStringLiteral("N"), QStringLiteral("EXTERNO %1").arg(x)}});
    db::execMany(c,
                 QStringLiteral("INSERT INTO PESSOAEXTERNAENSINO (CodPessoaExterna, "
                                "NomePessoaExterna, NomeConsulta) VALUES (:X, :N, :N)"),
                 externos);
    const QVariant nulo;
    for (int i = 0; i < kCredentialings; ++i) {
        const int escopo = 1 + i % 7;
        // One round of the units in ten is of external persons.
        const bool externo = (i / 7 / kUnits) % 10 == 0;
        const int unidade = 100 + (i / 7) % kUnits;
        const int aluno = 1 + i % kStudents;
        pedidos.append(
            {{QStringLiteral("S"), i + 1},
             {QStringLiteral("P"), externo ? nulo : QVariant(kStudents + 1 + i % 5000)},
             {QStringLiteral("X"), externo ? QVariant(1 + i % kExternals) : nulo},
             {QStringLiteral("O"), unidade},
             {QStringLiteral("E"), escopo},
             {QStringLiteral("G"), escopo == 4 ? QVariant(1) : nulo},
             {QStringLiteral("C"), escopo == 6 ? QVariant(1000 + 2 * (unidade - 100)) : nulo},
             {QStringLiteral("A"), escopo == 5 || escopo == 7 ? QVariant(aluno) : nulo},
             {QStringLiteral("N"), escopo == 5 || escopo == 7 ? QVariant(1) : nulo}});
        const QDate inicio = QDate(2000, 1, 1).addDays((i * 37) % 8000);
        historicos.append(
            {{QStringLiteral("S"), i + 1},
             {QStringLiteral("D"), meiaNoite(inicio)},
             {QStringLiteral("I"), meiaNoite(inicio)},
             {QStringLiteral("F"), i % 2 ? QVariant(meiaNoite(inicio.addYears(4))) : nulo}});
    }
    db::execMany(c,
                 QStringLiteral("INSERT INTO SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento, "
                                "CodPessoa, CodExaminadorExterno, CodOrgao, "
                                "EscopoCredenciamento, CodGrupoNivelCredenciado, CodCurso, "
                                "CodPessoaAlunoPG, NrSeqAlunoCursoPG) VALUES (:S, :P, :X, :O, "
                                ":E, :G, :C, :A, :N)"),
                 pedidos);
    db::execMany(c,
                 QStringLiteral("INSERT INTO HISTORICOSOLCREDENCIAMENTO (CodSolCredenciamento, "
                                "DataSolicitacao, SitCredenciamento, DataInicio, DataFim) VALUES "
                                "(:S, :D, 2, :I, :F)"),
                 historicos);
}

void runEngine(const QSqlDatabase& c)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QElapsedTimer carga;
    carga.start();
    bench::geraPessoas(c, kStudents + 5000);
    db::save(c, [&] {
        geraCursos(c);
        geraCredenciamentos(c);
    });
    db::exec(c, QStringLiteral("ANALYZE"));
    std::printf("%s: %d students and %d credentialings generated in %.1f s\n", qPrintable(engine),
                kStudents, kCredentialings, double(carga.elapsed()) / 1000.0);
    auto anterior = ui::MessageService::setInstance(std::make_unique<bench::SemCaixas>());

    const db::Params valores{{QStringLiteral("Dia"), kInicio},
                             {QStringLiteral("DiaSeguinte"), kInicio.addDays(1)},
                             {QStringLiteral("Orgao"), kUnidade}};
    QList<double> dialogo;
    QList<double> nua;
    int linhas = 0;
    int mostradas = 0;
    QString sql;
    for (int run = 0; run < kRuns; ++run) {
        localiza::TLocalizaBDDialog dlg(c, alunos::DefinicaoLocalizaBDOrientador());
        localiza::ParametrosPesquisa(dlg, valores);
        // The search window itself is built and shown as every search's is;
        // timed is the listing of the candidates up to the grid showing them.
        localiza::TFormLocalizaBD form(dlg);
        form.Configura();
        form.show();
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        form.DecideAntesDeMostrar(); // lists every candidate, as the dialog opens
        QApplication::processEvents();
        dialogo << double(t.nsecsElapsed()) / 1e6;
        auto* grade = form.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
        mostradas = grade ? grade->model()->rowCount() : 0;
        // The bare query reads the same statement with the values written in.
        sql = dlg.SQLExecutado;
        const db::Dialect& d = db::Dialect::of(c);
        sql.replace(QStringLiteral(":DiaSeguinte"), d.dateLiteral(kInicio.addDays(1)));
        sql.replace(QStringLiteral(":Dia"), d.dateLiteral(kInicio));
        sql.replace(QStringLiteral(":Orgao"), QString::number(kUnidade));
        nua << bench::floorRead(c, sql, &linhas);
        form.close();
        dlg.TerminaUso();
    }
    if (mostradas == 0 || linhas == 0)
        throw std::runtime_error("the picker listed no candidate");
    std::printf("picker %s advisor: dialog %.1f ms (%d rows shown), bare query %.1f ms "
                "(%d rows)\n",
                qPrintable(engine), bench::median(dialogo), mostradas, bench::median(nua), linhas);
    std::printf("plan %s one unit's candidates:\n%s\n", qPrintable(engine),
                qPrintable(bench::plan(c, sql)));
    bench::imprimeRazao(engine, "advisor picker", dialogo, nua);
    ui::MessageService::setInstance(std::move(anterior));
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runWindowsOnEngines(argc, argv, "bench_orientacao", runEngine);
}
