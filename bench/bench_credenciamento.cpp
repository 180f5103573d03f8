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
#include "bench/geradorpessoas.h"
#include "bench/medidas.h"
#include "bench/pisojanela.h"
#include "credenciamento/frameescopocredenciamento.h"
#include "credenciamento/janelas.h"
#include "frame/formprincipal.h"
#include "frame/sessao.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/gravacomandos.h"
#include "platform/db/querydataset.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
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

constexpr int kPersons = 200000;
constexpr int kRequests = 40000;
constexpr int kLinks = 300000;
constexpr int kPrograms = 60; // units 100 .. 159, 5,000 course links each
constexpr int kTeachers = 30000;
constexpr int kExternals = 1500;
constexpr int kProgram = 100;
constexpr int kRuns = 7;
// Maria and Márcio: about 2,000 credentialed persons.
const QString kPrefix = QStringLiteral("MAR");

QDateTime meiaNoite(const QDate& d)
{
    return QDateTime(d, QTime(0, 0));
}

// Two courses per program, a master's (1000 + n) and a doctorate (2000 + n);
// the course links of the persons, one each and a second for every other
// person, dealt to the programs in turn.
void geraCursos(const QSqlDatabase& c)
{
    bench::geraUnidadesComMestrado(c, kPrograms);
    db::exec(c, QStringLiteral("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
                               "AmbitoNivelCursoPG) VALUES (1, 'Doutorado', 'S')"));
    QList<db::Params> cursos;
    for (int u = 0; u < kPrograms; ++u)
        cursos.append({{QStringLiteral("C"), 2000 + u}, {QStringLiteral("U"), 100 + u}});
    db::execMany(c,
                 QStringLiteral("INSERT INTO CURSOQORVA (CodCurso, NomeCurso) VALUES (:C, "
                                "'Doutorado')"),
                 cursos);
    db::execMany(c,
                 QStringLiteral("INSERT INTO CURSOPG (CodCurso, CodPrograma, CodNivelCursoPG, "
                                "CodOrgao) VALUES (:C, :U, 1, :U)"),
                 cursos);
    QList<db::Params> vinculos;
    vinculos.reserve(kLinks);
    for (int k = 0; k < kLinks; ++k) {
        const bool primeiro = k < kPersons;
        const int u = k % kPrograms;
        vinculos.append({{QStringLiteral("P"), primeiro ? k + 1 : 2 * (k - kPersons) + 2},
                         {QStringLiteral("S"), primeiro ? 1 : 2},
                         {QStringLiteral("C"), (k / kPrograms) % 2 ? 2000 + u : 1000 + u},
                         {QStringLiteral("I"), QDate(2010, 3, 1).addDays(k % 4000)}});
    }
    bench::insereEmLotes(c,
                         QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                        "CodCurso, DataIngresso, CodTipoAluno) VALUES"),
                         QStringLiteral("(:P, :S, :C, :I, 1)"), vinculos);
}

// The credentialing codes, external persons, and the requests: one in
// twenty of an external person (bond 6, scope 7 with a student), the rest of
// 30,000 teachers; two or three history rows each, the current one approved
// (2 or 6) for eight requests in ten, refused or still awaiting otherwise.
void geraCredenciamentos(const QSqlDatabase& c)
{
    QList<db::Params> codigos;
    for (int k = 1; k <= 7; ++k)
        codigos.append({{QStringLiteral("K"), k}});
    db::execMany(c,
                 QStringLiteral("INSERT INTO ESCOPOCREDENCIAMENTO (CodEscopoCredenc, "
                                "DenominacaEscopoCredenc) VALUES (:K, 'Escopo ' || "
                                "CAST(:K AS VARCHAR(2)))"),
                 codigos);
    codigos.removeLast();
    db::execMany(c,
                 QStringLiteral("INSERT INTO TIPOVINCULOCREDENCIADO (CodTipoVinculoCredenciado, "
                                "DenominacaoVinculoCredenciado) VALUES (:K, 'Vínculo ' || "
                                "CAST(:K AS VARCHAR(2)))"),
                 codigos);
    db::exec(c, QStringLiteral("INSERT INTO GRUPONIVELCREDENCIADO (CodGrupoNivelCredenciado, "
                               "DenominacaoGrupoNivelCredencia) VALUES (1, 'Stricto Sensu')"));
    db::exec(c, QStringLiteral("INSERT INTO GRUPONIVELCURSOPG (CodGrupoNivelCredenciado, "
                               "CodNivelCursoPG) VALUES (1, 1), (1, 2)"));

    const char* const nomes[] = {"Marta", "Pedro", "Rita", "Otto", "Sofia", "Ivo"};
    const char* const sobrenomes[] = {"Amaral", "Borges", "Cunha", "Duarte", "Esteves"};
    QList<db::Params> externos;
    for (int x = 1; x <= kExternals; ++x) {
        const QString nome =
            QStringLiteral("%1 %2 %3")
                .arg(QLatin1String(nomes[x % 6]), QLatin1String(sobrenomes[(x / 6) % 5]))
                .arg(x);
        externos.append({{QStringLiteral("X"), x},
                         {QStringLiteral("N"), nome},
                         {QStringLiteral("Q"), util::removeAccents(nome).toUpper()}});
    }
    bench::insereEmLotes(c,
                         QStringLiteral("INSERT INTO PESSOAEXTERNAENSINO (CodPessoaExterna, "
                                        "NomePessoaExterna, NomeConsulta) VALUES"),
                         QStringLiteral("(:X, :N, :Q)"), externos);

    const QVariant nulo;
    QList<db::Params> pedidos, historicos;
    pedidos.reserve(kRequests);
    for (int i = 0; i < kRequests; ++i) {
        const bool externo = i % 20 == 0;
        const int u = 100 + i % kPrograms;
        const int escopo = externo ? 7 : (i % 5 == 1 ? 4 : (i % 5 == 2 ? 3 : 1));
        const QVariant teacher = QVariant(1 + 3 + 6 * ((i - i / 20) % kTeachers));
        pedidos.append({{QStringLiteral("S"), i + 1},
                        {QStringLiteral("P"), externo ? nulo : teacher},
                        {QStringLiteral("X"), externo ? QVariant(1 + (i / 20) % kExternals) : nulo},
                        {QStringLiteral("O"), u},
                        {QStringLiteral("V"), externo ? 6 : 1 + i % 5},
                        {QStringLiteral("E"), escopo},
                        {QStringLiteral("G"), escopo == 4 ? QVariant(1) : nulo},
                        {QStringLiteral("C"), escopo == 3 ? QVariant(2000 + i % kPrograms) : nulo},
                        {QStringLiteral("A"), escopo == 7 ? QVariant(1 + i % kPersons) : nulo},
                        {QStringLiteral("N"), escopo == 7 ? QVariant(1) : nulo}});
        const int linhas = 2 + i % 2;
        const QDate primeira = QDate(2000, 1, 1).addDays((i * 37) % 6000);
        const int atual = i % 10 == 8 ? 4 : (i % 10 == 9 ? 1 : (linhas == 3 ? 6 : 2));
        for (int r = 0; r < linhas; ++r) {
            const bool ultima = r == linhas - 1;
            const QDate dia = primeira.addDays(400 * r);
            historicos.append(
                {{QStringLiteral("S"), i + 1},
                 {QStringLiteral("D"), QDateTime(dia, QTime(9, 0))},
                 {QStringLiteral("T"), ultima ? atual : (r == 0 ? 1 : 3)},
                 {QStringLiteral("I"), ultima ? QVariant(meiaNoite(dia)) : nulo},
                 {QStringLiteral("F"),
                  ultima && i % 4 < 2 ? QVariant(meiaNoite(dia.addYears(4))) : nulo}});
        }
    }
    bench::insereEmLotes(c,
                         QStringLiteral("INSERT INTO SOLICITACAOCREDENCIAMENTO "
                                        "(CodSolCredenciamento, CodPessoa, "
                                        "CodExaminadorExterno, CodOrgao, "
                                        "CodTipoVinculoCredenciado, EscopoCredenciamento, "
                                        "CodGrupoNivelCredenciado, CodCurso, CodPessoaAlunoPG, "
                                        "NrSeqAlunoCursoPG) VALUES"),
                         QStringLiteral("(:S, :P, :X, :O, :V, :E, :G, :C, :A, :N)"), pedidos);
    bench::insereEmLotes(c,
                         QStringLiteral("INSERT INTO HISTORICOSOLCREDENCIAMENTO "
                                        "(CodSolCredenciamento, DataSolicitacao, "
                                        "SitCredenciamento, DataInicio, DataFim) VALUES"),
                         QStringLiteral("(:S, :D, :T, :I, :F)"), historicos);
}

// Answers a search dialog as a person does: when a term is given, "Termo
// inicial" chosen, the term typed and "Localizar" clicked; once the rows are
// shown, notes the time since `relogio` started and the statements recorded
// so far, then closes it.
class MedeAteMostrar : public ui::DialogRunner
{
public:
    int run(QDialog& d) override
    {
        d.show();
        QApplication::processEvents();
        if (!termo.isEmpty()) {
            auto* edit = d.findChild<QLineEdit*>(QStringLiteral("EditAcha"));
            auto* botao = d.findChild<QPushButton*>(QStringLiteral("btLocaliza"));
            auto* inicial = d.findChild<QRadioButton*>(QStringLiteral("RbTermoInicial"));
            if (!edit || !botao || !inicial)
                throw std::runtime_error("not a search dialog");
            inicial->click();
            edit->setText(termo);
            botao->click();
            QApplication::processEvents();
        }
        ms = double(relogio.nsecsElapsed()) / 1e6;
        if (gravador)
            comandos = gravador->comandos();
        auto* grade = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
        mostradas = grade ? grade->dataSource()->dataSet()->recordCount() : 0;
        d.reject();
        return QDialog::Rejected;
    }

    QElapsedTimer relogio;
    db::GravaComandos* gravador = nullptr;
    QString termo;
    double ms = 0;
    int mostradas = 0;
    QList<db::ComandoGravado> comandos;
};

// Prints the medians against the bare statements and against the floor,
// and the plans of the statements.
void imprime(const QSqlDatabase& c, const char* what, int mostradas, int lidas,
             const QList<double>& janela, const QList<double>& nua, const bench::Piso& piso,
             const QList<db::ComandoGravado>& comandos)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    std::printf("%s %s: %d rows shown, %d rows read by its %lld statements\n", qPrintable(engine),
                what, mostradas, lidas, static_cast<long long>(comandos.size()));
    bench::imprimeRazao(engine, what, janela, nua);
    bench::imprimeRazaoPiso(engine, what, janela, piso);
    bench::imprimePlanos(engine, c, comandos);
}

// Times `clica` up to the rows of the dialog it opens shown, `kRuns` times,
// against its statements replayed bare on `c` with their rows shown in a
// plain table.
void medeAteMostrar(const QSqlDatabase& c, const char* what, const QString& termo,
                    const std::function<void()>& clica)
{
    auto medidor = std::make_unique<MedeAteMostrar>();
    MedeAteMostrar& m = *medidor;
    m.termo = termo;
    auto dialogos = ui::DialogRunner::setInstance(std::move(medidor));
    QList<double> janela, nua;
    bench::Piso piso;
    int lidas = 0;
    for (int run = 0; run < kRuns; ++run) {
        {
            db::GravaComandos gravador;
            m.gravador = &gravador;
            m.mostradas = 0;
            m.relogio.start();
            clica();
            m.gravador = nullptr;
        }
        bench::ocioso();
        if (m.mostradas == 0)
            throw std::runtime_error(std::string("nothing listed: ") + what);
        janela << m.ms;
        bench::Linhas linhas;
        nua << bench::floorReplay(c, m.comandos, &lidas, &linhas);
        piso.soma(nua.last(), linhas);
    }
    imprime(c, what, m.mostradas, lidas, janela, nua, piso, m.comandos);
    ui::DialogRunner::setInstance(std::move(dialogos));
}

// "&Professor" from the main window's menu, the prefix typed in its search;
// the main window works on its own connection, as the program's does.
void medeProfessor(const QSqlDatabase& c)
{
    db::ServerEntry entrada;
    if (!db::connectionEntry(c.connectionName(), &entrada))
        throw std::runtime_error("the bench's connection has no entry");
    {
        const QSqlDatabase principalDb =
            db::openConnection(entrada, QLatin1String(frame::kConexaoPrincipal));
        frame::TFormPrincipal principal(frame::PrincipalConfig{});
        principal.usuario.CodPessoa = QStringLiteral("1");
        principal.usuario.Nome = QStringLiteral("Ana");
        principal.usuario.Gerencia = true;
        principal.usuario.EscopoTotal = true;
        credenciamento::RegistraJanelas(principal);
        QAction* acao = principal.acao(QStringLiteral("ActionDocenteCredenciado"));
        acao->setEnabled(true);
        principal.show();
        bench::ocioso();
        medeAteMostrar(principalDb, "Professor search of a name prefix", kPrefix,
                       [acao] { acao->trigger(); });
    }
    db::closeConnection(QLatin1String(frame::kConexaoPrincipal));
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
    medeAteMostrar(c, "scope student search of a program", QString(), [botao] { botao->click(); });
    pedido.cancel();
}

void runEngine(const QSqlDatabase& c)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QElapsedTimer carga;
    carga.start();
    bench::geraPessoas(c, kPersons);
    db::save(c, [&] {
        geraCursos(c);
        geraCredenciamentos(c);
    });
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
