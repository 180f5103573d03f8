// Measures the credentialing searches on 200,000 generated persons, 40,000
// credentialing requests with 100,000 history rows and 300,000 course links
// in 60 programs (5,000 each), each from the click that opens the search
// dialog to its rows shown, against the same statements replayed bare plus
// their rows once in a plain table:
// - "&Professor" from the main window's menu: the credentialed persons and
//   external persons whose name begins with a prefix (about 2,000 of them),
//   "Termo inicial" chosen and the prefix typed in its dialog;
// - the scope frame's student search of one program (5,000 course links),
//   from its button on a request being edited.
// Prints the plans of the statements run.
#include "bench/benchjanelas.h"
#include "bench/geradorcredenciamento.h"
#include "bench/geradorpessoas.h"
#include "bench/medebusca.h"
#include "bench/principalcredenciamento.h"
#include "bench/tamanho.h"
#include "credenciamento/frameescopocredenciamento.h"
#include "credenciamento/janelas.h"
#include "frame/formprincipal.h"
#include "frame/sessao.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/querydataset.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/statementrecorder.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/util/text.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cstdio>
#include <stdexcept>

namespace {

const int kPersons = bench::credenciamentos::kPessoas;
constexpr int kProgram = 100;
const int kRuns = bench::corridas(7);
// Maria and Márcio: about 2,000 credentialed persons.
const QString kPrefix = QStringLiteral("MAR");

// "&Professor" from the main window's menu, the prefix typed in its search;
// the main window works on its own connection, as the program's does.
void medeProfessor(const QSqlDatabase& c)
{
    bench::comPrincipalDoCredenciamento(
        c, [](frame::TFormPrincipal& principal, const QSqlDatabase& principalDb) {
            QAction* acao = principal.acao(QStringLiteral("ActionDocenteCredenciado"));
            acao->setEnabled(true);
            bench::ocioso();
            bench::medeAteMostrar(principalDb, "Professor search of a name prefix", kPrefix, kRuns,
                                  [acao] { acao->trigger(); });
        });
}

// The scope frame on a request being edited, scope 5 (a student) in front,
// restricted to one program: its student search.
void medeAlunoDoEscopo(const QSqlDatabase& c)
{
    db::QueryDataSet pedido(
        c, QStringLiteral("SELECT S.CodSolCredenciamento, S.EscopoCredenciamento, "
                          "S.CodAtividadeEnsino, CAST(NULL AS VARCHAR(255)) AS "
                          "NomeAtividadeEnsino, S.CodCurso, CAST(NULL AS VARCHAR(255)) AS "
                          "NomeCurso, S.CodGrupoNivelCredenciado, CAST(NULL AS VARCHAR(255)) AS "
                          "DenominacaoGrupoNivelCredencia, S.CodPessoaAlunoPG, "
                          "S.NrSeqAlunoCursoPG, CAST(NULL AS VARCHAR(255)) AS NomeAluno, "
                          "CAST(NULL AS VARCHAR(255)) AS Escopo FROM SOLICITACAOCREDENCIAMENTO S "
                          "WHERE S.CodSolCredenciamento = 2"));
    // The host goes before its dataset: the frame lets go of it on its way.
    QWidget janela;
    auto* frame = new credenciamento::TFrameEscopoCredenciamento(&janela);
    frame->SetDataSet(&pedido);
    frame->CodOrgaoFiltro = kProgram;
    pedido.open();
    pedido.edit();
    pedido.field(QStringLiteral("EscopoCredenciamento")).setValue(5);
    janela.resize(800, 300);
    janela.show();
    bench::ocioso();
    auto* botao = frame->findChild<QAbstractButton*>(QStringLiteral("BotaoAluno"));
    if (!botao || !botao->isVisible())
        throw std::runtime_error("the student's search button is not shown");
    bench::medeAteMostrar(c, "scope student search of a program", QString(), kRuns,
                          [botao] { botao->click(); });
    pedido.cancel();
}

void runEngine(const QSqlDatabase& c)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QElapsedTimer carga;
    carga.start();
    bench::geraPessoas(c, kPersons);
    db::save(c, [&] { bench::credenciamentos::gera(c); });
    db::exec(c, QStringLiteral("ANALYZE"));
    const auto conta = [&](const char* sql) {
        return db::selectValue(c, QString::fromLatin1(sql)).toInt();
    };
    std::printf("%s: %d persons, %d requests with %d history rows, %d course links generated in "
                "%.1f s\n",
                qPrintable(engine), conta("SELECT COUNT(*) FROM ADMINI.PESSOA"),
                conta("SELECT COUNT(*) FROM SOLICITACAOCREDENCIAMENTO"),
                conta("SELECT COUNT(*) FROM HISTORICOSOLCREDENCIAMENTO"),
                conta("SELECT COUNT(*) FROM ALUNOCURSOPG"), double(carga.elapsed()) / 1000.0);
    const int docentes = db::selectValue(c,
                                         QStringLiteral("SELECT COUNT(*) FROM ADMINI.PESSOA P "
                                                        "WHERE P.NomeConsulta LIKE :T AND "
                                                        "EXISTS (SELECT 1 FROM v_CREDENCIAMENTO "
                                                        "C WHERE C.CodPessoa = P.CodPessoa)"),
                                         {{QStringLiteral("T"), kPrefix + QLatin1Char('%')}})
                             .toInt();
    const int externos =
        db::selectValue(c,
                        QStringLiteral("SELECT COUNT(*) FROM PESSOAEXTERNAENSINO X WHERE "
                                       "X.NomeConsulta LIKE :T AND EXISTS (SELECT 1 FROM "
                                       "v_CREDENCIAMENTO C WHERE C.CodExaminadorExterno = "
                                       "X.CodPessoaExterna)"),
                        {{QStringLiteral("T"), kPrefix + QLatin1Char('%')}})
            .toInt();
    std::printf("%s: prefix %s names %d credentialed persons and %d external persons\n",
                qPrintable(engine), qPrintable(kPrefix), docentes, externos);
    auto anterior = ui::MessageService::setInstance(std::make_unique<bench::SemCaixas>());
    medeProfessor(c);
    medeAlunoDoEscopo(c);
    ui::MessageService::setInstance(std::move(anterior));
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runWindowsOnEngines(argc, argv, "bench_credenciamento", runEngine);
}
