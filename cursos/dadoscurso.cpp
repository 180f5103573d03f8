/*
 * Reads, checks and saves one course with its register row, areas, evaluations, requirements and
 * curricula. The constructor gives the datasets their statements, keys and event handlers;
 * AbreCurso then binds a course and opens them. Posted changes of the course's rows stay cached
 * until Salva writes them in one transaction, in the order given by ConjuntosDoCurso. The
 * beforePost handlers check a row and stop the post through recusa, which throws; the updateRecord
 * handlers act when cached rows are written. Values from the screen come through m_janela, which
 * can be null.
 */
#include "cursos/dadoscurso.h"

#include "cursos/diplomasubstituido.h"
#include "cursos/texto.h"
#include "frame/dados.h"
#include "platform/db/clock.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/field.h"
#include "platform/db/holdasread.h"
#include "platform/db/sql.h"
#include "platform/db/updatesql.h"
#include "platform/ui/messages.h"
#include "platform/util/acertatexto.h"
#include "platform/util/validationerror.h"

#include <QPointer>
#include <QScopeGuard>
#include <QStringList>
#include <utility>

namespace cursos {

namespace {

QPointer<TDadosCurso>& instancia()
{
    // A QPointer becomes null when the object it follows is destroyed, so DadosCurso can tell that
    // the shared object is gone and make a new one.
    static QPointer<TDadosCurso> dados;
    return dados;
}

// A valid connection given by the caller wins; otherwise the module's connection is used, and
// without a module the result is an invalid connection.
QSqlDatabase conexao(const QSqlDatabase& database)
{
    if (database.isValid())
        return database;
    frame::TDados* modulo = frame::Dados();
    return modulo ? modulo->database() : QSqlDatabase();
}

// A period as the lists show it: "2005/1 - Semestre"; "/ - " when unset.
QString textoPeriodo(const char* periodo, const char* tipo, const char* nome)
{
    // Each part has its own COALESCE because joining texts with || gives null as soon as one part
    // is null, and a row with no end period would then show nothing at all.
    return QStringLiteral("COALESCE(CAST(%1.AnoPeriodo AS VARCHAR(4)), '') || '/' || "
                          "COALESCE(CAST(%1.OrdemPeriodo AS VARCHAR(1)), '') || ' - ' || "
                          "COALESCE(%2.DenominacaoTipoPeriodo, '') AS %3")
        .arg(QLatin1String(periodo), QLatin1String(tipo), QLatin1String(nome));
}

QString juncaoPeriodo(const char* coluna, const char* periodo, const char* tipo)
{
    // The second join hangs on the first one's alias. The aliases passed here must be the ones
    // given to textoPeriodo in the same statement, such as PLI and TPI.
    return QStringLiteral(" LEFT JOIN PERIODOLETIVO %2 ON %2.CodPeriodoLetivo = %1"
                          " LEFT JOIN TIPOPERIODO %3 ON %3.CodTipoPeriodo = %2.CodTipoPeriodo")
        .arg(QLatin1String(coluna), QLatin1String(periodo), QLatin1String(tipo));
}

// The text a period control shows for no period.
bool periodoVazio(const QString& texto)
{
    // An unset period reads as "/ - ", which trimming turns into "/ -". That is the form compared
    // here and in requisitoBeforePost.
    return texto.trimmed().isEmpty() || texto.trimmed() == QLatin1String("/ -");
}

// The key columns and the other written columns are listed apart. Columns that a SELECT brings in
// through joins, such as NomeOrgao, belong in neither list, as they are not columns of the table.
db::UpdateSql tabela(const QSqlDatabase& c, const char* nome, const QStringList& chave,
                     const QStringList& outros)
{
    return db::UpdateSql::forTable(db::Dialect::of(c), u8(nome), chave, outros);
}

QStringList nomes(std::initializer_list<const char*> lista)
{
    QStringList r;
    for (const char* n : lista)
        r << QLatin1String(n);
    return r;
}

// The columns a course row writes besides its key.
const QStringList& colunasCursoPG()
{
    static const QStringList c =
        nomes({"CodPrograma", "CodCursoCAPES", "CodNivelCursoPG", "Titulacao", "CodRegimeCurso",
               "CodPeriodicidadeSelecao", "CodPeriodicidadeInscricao", "DiplomaLegal",
               "DataAprovacaoCAPES", "CaducidadeCreditos", "PrazoCarencia", "CodMesInicioInscricao",
               "CodMesFimInscricao", "CodMesInicioSelecao", "CodMesFimSelecao", "UsuarioUltimaAtu",
               "DataUltimaAtu", "CodOrgao"});
    return c;
}

// Columns stored null when the window's control shows nothing.
struct ColunaOpcional
{
    const char* coluna;
    const char* controle;
};
constexpr ColunaOpcional kColunasOpcionais[] = {
    {"CodMesInicioInscricao", "EditMesInicioInscricao"},
    {"CodMesFimInscricao", "EditMesFimInscricao"},
    {"CodMesInicioSelecao", "EditMesInicioSelecao"},
    {"CodMesFimSelecao", "EditMesFimSelecao"},
    {"CodPeriodicidadeSelecao", "EditPeriodicidadeSelecao"},
    {"CodPeriodicidadeInscricao", "EditPeriodicidadeInscricao"},
    {"CodRegimeCurso", "EditRegimeCurso"},
    {"CaducidadeCreditos", "EditCaducidadeCreditos"},
    {"PrazoCarencia", "EditPrazoCarencia"},
};

// The course's required controls, in the order they are checked.
struct ObrigatorioCurso
{
    const char* controle;
    const char* mensagem;
};
constexpr ObrigatorioCurso kObrigatoriosCurso[] = {
    {"EditNomeCursoPG", "É necessário preencher o campo ''Nome do Curso''."},
    {"DBEditNivelCursoPG", "É necessário preencher o campo ''Nível do Curso''."},
    {"DBEditPrograma", "É necessário preencher o campo ''Programa''."},
    {"ComboSituacao", "É necessário preencher o campo ''Situação''."},
};

// The optional values an activity's rewrite carries, in statement order.

enum Tipo { Informacao, Aviso, Simples };

// The program area's key as the course areas read it from its own row.
const QStringList& chaveAreaPrograma()
{
    // These names must match the aliases in the QueryConcentracaoCurso statement. They need
    // aliases because CC.* already brings columns called CodPrograma and CodAreaConcentracao from
    // the course's own row.
    static const QStringList c{QStringLiteral("AreaCodPrograma"),
                               QStringLiteral("AreaCodAreaConcentracao")};
    return c;
}

// The program area's key as the choice of a new course area reads it.
const QStringList& chaveAreaEscolhida()
{
    // The same two codes as chaveAreaPrograma, under the names QueryAreaEscolhida gives them.
    // concentracaoUpdateRecord picks one list or the other according to where the program area was
    // read.
    static const QStringList c{QStringLiteral("CodPrograma"),
                               QStringLiteral("CodAreaConcentracao")};
    return c;
}

// Text of a list column: the lists hold 20 characters.
QString vinte(const QVariant& valor)
{
    // The limit matches the size configuraListas gives to the text fields. A null value comes out
    // as an empty text.
    return valor.toString().left(20);
}

} // namespace

TDadosCurso::TDadosCurso(const QSqlDatabase& database, QObject* parent)
    : QObject(parent), m_db(conexao(database))
{
    setObjectName(QStringLiteral("DadosCurso"));
    // The datasets get their connection before the configura methods set them up. The two memory
    // datasets get theirs in configuraListas.
    for (db::DataSet* q : std::initializer_list<db::DataSet*>{&QueryCursoPG,
                                                              &QueryCursoQorva,
                                                              &QueryConcentracaoCurso,
                                                              &QueryAreaConhecimento,
                                                              &QueryHistoricoCurso,
                                                              &QueryRequisitoCurso,
                                                              &QueryReqIdioma,
                                                              &QueryRequisitoDelete,
                                                              &QueryCurriculo,
                                                              &QueryAtividadeCurricular,
                                                              &QueryAreaConcentracao,
                                                              &QueryAreaEscolhida,
                                                              &QueryRequisitoNivel,
                                                              &QueryRequisito,
                                                              &QueryUltimoCod,
                                                              &QueryMaxSeq,
                                                              &QueryCodPrograma,
                                                              &QueryTestaNAC,
                                                              &QueryTipoSituacao,
                                                              &QueryRegimeCurso,
                                                              &QueryMes,
                                                              &QueryPeriodicidade,
                                                              &QueryCarater})
        q->setDatabase(m_db);
    configuraCurso();
    configuraAreas();
    configuraRequisitos();
    configuraCurriculos();
    configuraListas();
    // The first object made becomes the shared one returned by DadosCurso; a later one does not
    // replace it while it lives.
    if (!instancia())
        instancia() = this;
}

TDadosCurso::~TDadosCurso()
{
    // Closes the datasets while the members still exist; changes not yet saved are thrown away.
    FechaCurso();
}

void TDadosCurso::configuraCurso()
{
    // Level and register row are inner joined, so a course lacking either is not returned.
    // Program, unit and legal instrument are left joined and may be missing.
    QueryCursoPG.setSql(QStringLiteral(
        "SELECT C.*, O.NomeOrgao, N.NomeNivelCursoPG, CU.NomeCurso, DL.IdentificacaoDocumento "
        "FROM CURSOPG C LEFT JOIN PROGRAMAPG P ON C.CodPrograma = P.CodPrograma "
        "LEFT JOIN ADMINI.ORGAO O ON P.CodOrgao = O.CodOrgao "
        "JOIN NIVELCURSOPG N ON N.CodNivelCursoPG = C.CodNivelCursoPG "
        "JOIN CURSOQORVA CU ON CU.CodCurso = C.CodCurso "
        "LEFT JOIN ADMINI.DIPLOMALEGAL DL ON C.DiplomaLegal = DL.DiplomaLegal "
        "WHERE C.CodCurso = :CodigoCurso"));
    // A post only changes the copy in memory; the database is written when Salva runs.
    QueryCursoPG.setCachedUpdates(true);
    QueryCursoPG.setKeyFields(QStringLiteral("CodCurso"));
    QueryCursoPG.setUpdateObject(
        tabela(m_db, "CURSOPG", {QStringLiteral("CodCurso")}, colunasCursoPG()));
    // The course row takes the code of its register row, final inside the
    // save's transaction once that row is written.
    QueryCursoPG.addKeyGenerator(
        {.field = QStringLiteral("CodCurso"),
         .table = QStringLiteral("CURSOQORVA"),
         .compute = [this](const QSqlDatabase&, db::DataSet&) -> QVariant {
             // This depends on ConjuntosDoCurso listing QueryCursoQorva before QueryCursoPG. In
             // the other order the course row would be written before its register row has a final
             // code.
             return QueryCursoQorva.field(QStringLiteral("CodCurso")).value();
         }});
    QueryCursoPG.events().beforePost = [this](db::DataSet& q) { cursoBeforePost(q); };

    QueryCursoQorva.setSql(
        QStringLiteral("SELECT CU.*, P.NomePessoa FROM CURSOQORVA CU "
                       "LEFT JOIN ADMINI.v_PESSOA P ON CU.CodPessoa = P.CodPessoa "
                       "WHERE CU.CodCurso = :CodigoCurso"));
    QueryCursoQorva.setCachedUpdates(true);
    QueryCursoQorva.setKeyFields(QStringLiteral("CodCurso"));
    QueryCursoQorva.setUpdateObject(
        tabela(m_db, "CURSOQORVA", {QStringLiteral("CodCurso")},
               nomes({"NomeCurso", "CodNivelCurso", "DiplomaLegal", "CodTipoSituacao",
                      "AmbitoCurso", "CodPessoa", "ModalidadeEnsino"})));
    // No scope fields are given, so the code is numbered over the whole table and not within a
    // group of rows.
    QueryCursoQorva.addKeyGenerator(
        {.field = QStringLiteral("CodCurso"), .table = QStringLiteral("CURSOQORVA")});

    QueryUltimoCod.setSql(QStringLiteral("SELECT MAX(CodCurso) FROM CURSOQORVA"));
    QueryCodPrograma.setSql(
        QStringLiteral("SELECT CodPrograma FROM CURSOPG WHERE CodCurso = :CodigoCurso"));
}

void TDadosCurso::configuraAreas()
{
    // The program area's own key too, hidden, so that its row can be
    // compared as read (chaveAreaPrograma).
    QueryConcentracaoCurso.setSql(QStringLiteral(
        "SELECT CC.*, AC.NomeAreaConcentracao, AC.CodCAPES, AC.CodPrograma AS AreaCodPrograma, "
        "AC.CodAreaConcentracao AS AreaCodAreaConcentracao "
        "FROM CONCENTRACAOCURSO CC, AREACONCENTRACAO AC "
        "WHERE CC.CodCurso = :CodigoCurso AND CC.CodPrograma = :CodigoPrograma AND "
        "CC.CodAreaConcentracao = AC.CodAreaConcentracao AND CC.CodPrograma = AC.CodPrograma "
        "ORDER BY CC.DataInicio ASC"));
    // Declared beforehand as not visible, so the two key columns are there for the comparison
    // without being offered as columns to show.
    for (const QString& chave : chaveAreaPrograma()) {
        db::FieldDef oculto;
        oculto.name = chave;
        oculto.type = db::FieldType::Integer;
        oculto.visible = false;
        QueryConcentracaoCurso.addField(oculto);
    }
    QueryConcentracaoCurso.setCachedUpdates(true);
    QueryConcentracaoCurso.setKeyFields(QStringLiteral("CodCurso;CodPrograma;CodAreaConcentracao"));
    // A saved row is read again: the program area's code as its save stored
    // it is what the next save compares.
    QueryConcentracaoCurso.setRefreshAfterPost(true);
    QueryConcentracaoCurso.setUpdateObject(
        tabela(m_db, "CONCENTRACAOCURSO", nomes({"CodCurso", "CodPrograma", "CodAreaConcentracao"}),
               nomes({"DataInicio", "DataFim"})));
    QueryConcentracaoCurso.events().beforePost = [this](db::DataSet& q) {
        concentracaoBeforePost(q);
    };
    // Takes over the writing of a course area, because the program area's code has to be handled
    // along with the row.
    QueryConcentracaoCurso.events().updateRecord = [this](db::DataSet& q, db::UpdateKind kind) {
        return concentracaoUpdateRecord(q, kind);
    };

    // Reads a single program area. EscolheAreaPrograma opens it and leaves it open, since the save
    // of a new course area compares against what was read here.
    QueryAreaEscolhida.setSql(
        QStringLiteral("SELECT CodPrograma, CodAreaConcentracao, NomeAreaConcentracao, CodCAPES "
                       "FROM AREACONCENTRACAO WHERE CodPrograma = :CodPrograma AND "
                       "CodAreaConcentracao = :CodAreaConcentracao"));

    QueryAreaConhecimento.setSql(
        QStringLiteral("SELECT AA.*, AC.NomeAreaConhecimento, AC.CodArea "
                       "FROM AREASAFINS AA, AREACONHECIMENTO AC "
                       "WHERE AA.CodAreaConhecimento = AC.CodAreaConhecimento "
                       "AND AA.CodCurso = :CodigoCurso"));
    QueryAreaConhecimento.setCachedUpdates(true);
    QueryAreaConhecimento.setKeyFields(QStringLiteral("CodCurso;CodAreaConhecimento"));
    // The table has no written columns besides its key; the area's name and CodArea come from the
    // joined table.
    QueryAreaConhecimento.setUpdateObject(
        tabela(m_db, "AREASAFINS", nomes({"CodCurso", "CodAreaConhecimento"}), {}));
    // Filled on insert rather than on post, so the new row shows the chosen area at once.
    QueryAreaConhecimento.events().afterInsert = [this](db::DataSet& q) {
        areaConhecimentoAfterInsert(q);
    };

    QueryHistoricoCurso.setSql(
        QStringLiteral("SELECT HC.*, O.NomeOrgao, O.SiglaOrgao "
                       "FROM HISTORICOAVALIACAOCURSO HC, ADMINI.ORGAO O "
                       "WHERE HC.CodCurso = :CodigoCurso AND HC.CodOrgao = O.CodOrgao "
                       "ORDER BY HC.DataInicioConceito DESC"));
    QueryHistoricoCurso.setCachedUpdates(true);
    // An evaluation is identified by its course and start date. The unit is an ordinary column, so
    // two evaluations of one course starting on the same date share a key even when their units
    // differ.
    QueryHistoricoCurso.setKeyFields(QStringLiteral("CodCurso;DataInicioConceito"));
    QueryHistoricoCurso.setUpdateObject(
        tabela(m_db, "HISTORICOAVALIACAOCURSO", nomes({"CodCurso", "DataInicioConceito"}),
               nomes({"DataFimConceito", "Conceito", "DiplomaLegal", "CodOrgao"})));
    QueryHistoricoCurso.events().beforePost = [this](db::DataSet& q) { historicoBeforePost(q); };

    QueryTestaNAC.setSql(QStringLiteral(
        "SELECT CodAreaConcentracao FROM CONCENTRACAOCURSO WHERE CodPrograma = :CodPrograma "
        "AND CodAreaConcentracao = :CodAreaConcentracao AND CodCurso = :CodCurso"));
    QueryAreaConcentracao.setSql(QStringLiteral("SELECT * FROM AREACONCENTRACAO"));
    QueryAreaConcentracao.setCachedUpdates(true);
    QueryAreaConcentracao.setKeyFields(QStringLiteral("CodPrograma;CodAreaConcentracao"));
    QueryAreaConcentracao.setUpdateObject(
        tabela(m_db, "AREACONCENTRACAO", nomes({"CodPrograma", "CodAreaConcentracao"}),
               nomes({"NomeAreaConcentracao", "DataInicio", "DataFim", "CodCAPES"})));
}

void TDadosCurso::configuraRequisitos()
{
    // Both periods are left joined, so a requirement with no end period stays in the list with "/
    // - " as its end.
    QueryRequisitoCurso.setSql(
        QStringLiteral("SELECT RC.*, RT.DenominacaoTipoRequisitoTitulo, ") +
        textoPeriodo("PLI", "TPI", "PeriodoInicio") + QStringLiteral(", ") +
        textoPeriodo("PLF", "TPF", "PeriodoFim") +
        QStringLiteral(" FROM REQUISITOCURSO RC JOIN TIPOREQUISITOTITULO RT "
                       "ON RC.CodRequisitoTitulo = RT.CodRequisitoTitulo") +
        juncaoPeriodo("RC.PeriodoLetivoInicio", "PLI", "TPI") +
        juncaoPeriodo("RC.PeriodoLetivoFim", "PLF", "TPF") +
        QStringLiteral(" WHERE RC.CodCurso = :CodigoCurso "
                       "ORDER BY RC.PeriodoLetivoInicio DESC, RC.DataInicio DESC"));
    QueryRequisitoCurso.setCachedUpdates(true);
    QueryRequisitoCurso.setKeyFields(QStringLiteral("CodCurso;CodRequisitoTitulo;Sequencia"));
    // The requirement's dates are written with it: the list orders by the
    // start and the replacement of a requirement matches it.
    QueryRequisitoCurso.setUpdateObject(
        tabela(m_db, "REQUISITOCURSO", nomes({"CodCurso", "CodRequisitoTitulo", "Sequencia"}),
               nomes({"ValorRequisito", "DescricaoRequisito", "CodCarater", "PeriodoLetivoInicio",
                      "PeriodoLetivoFim", "DataInicio", "DataFim"})));
    // Numbered within the course and type, unsaved rows included.
    QueryRequisitoCurso.addKeyGenerator({.field = QStringLiteral("Sequencia"),
                                         .table = QStringLiteral("REQUISITOCURSO"),
                                         .scopeFields = nomes({"CodCurso", "CodRequisitoTitulo"})});
    QueryRequisitoCurso.events().beforePost = [this](db::DataSet& q) { requisitoBeforePost(q); };

    QueryReqIdioma.setSql(
        // The requirement's start date is shown with each of its languages.
        QStringLiteral("SELECT RI.*, I.NomeIdioma, RC.DataInicio, ") +
        textoPeriodo("PLI", "TPI", "PeriodoInicio") + QStringLiteral(", ") +
        textoPeriodo("PLF", "TPF", "PeriodoFim") +
        QStringLiteral(" FROM REQUISITOCURSOIDIOMA RI JOIN REQUISITOCURSO RC ON "
                       "(RI.CodCurso = RC.CodCurso AND RI.CodRequisitoTitulo = "
                       "RC.CodRequisitoTitulo AND RI.Sequencia = RC.Sequencia) "
                       "JOIN IDIOMA I ON RI.CodIdioma = I.CodIdioma") +
        juncaoPeriodo("RI.PeriodoLetivoInicio", "PLI", "TPI") +
        juncaoPeriodo("RI.PeriodoLetivoFim", "PLF", "TPF") +
        QStringLiteral(" WHERE RI.CodCurso = :CodigoCurso AND RI.CodRequisitoTitulo = :CodReqTit "
                       "AND RI.Sequencia = :Seq ORDER BY I.NomeIdioma"));
    QueryReqIdioma.setCachedUpdates(true);
    QueryReqIdioma.setKeyFields(QStringLiteral("CodCurso;CodRequisitoTitulo;Sequencia;CodIdioma"));
    QueryReqIdioma.setUpdateObject(
        tabela(m_db, "REQUISITOCURSOIDIOMA",
               nomes({"CodCurso", "CodRequisitoTitulo", "Sequencia", "CodIdioma"}),
               nomes({"ValorRequisito", "CodCarater", "PeriodoLetivoInicio", "PeriodoLetivoFim"})));
    QueryReqIdioma.events().afterInsert = [this](db::DataSet& q) { reqIdiomaAfterInsert(q); };
    QueryReqIdioma.events().beforePost = [this](db::DataSet& q) { reqIdiomaBeforePost(q); };

    // Lists only requirements of the level that are still in force: no end date, or one later than
    // the bound moment. One that ends exactly at that moment is left out.
    QueryRequisitoNivel.setSql(
        QStringLiteral("SELECT RC.DataInicio, RC.ValorRequisito, "
                       "RT.DenominacaoTipoRequisitoTitulo, RC.DataFim, RC.CodRequisitoTitulo, "
                       "RC.PeriodoLetivoInicio, RC.PeriodoLetivoFim, RC.DescricaoRequisito, ") +
        textoPeriodo("PLI", "TPI", "PeriodoInicio") +
        QStringLiteral(" FROM REQUISITONIVELCURSOPG RC JOIN TIPOREQUISITOTITULO RT "
                       "ON RC.CodRequisitoTitulo = RT.CodRequisitoTitulo") +
        juncaoPeriodo("RC.PeriodoLetivoInicio", "PLI", "TPI") +
        QStringLiteral(" WHERE RC.CodNivelCursoPG = :CodigoNivelCursoPG "
                       "AND (RC.DataFim IS NULL OR RC.DataFim > :Agora) ORDER BY RC.DataInicio"));

    QueryRequisito.setSql(QStringLiteral(
        "SELECT RC.CodCurso, RC.CodRequisitoTitulo, RC.Sequencia, RC.DataInicio, RC.DataFim, "
        "RC.DescricaoRequisito, RCI.CodIdioma, RCI.ValorRequisito, RCI.CodCarater, "
        "RCI.PeriodoLetivoInicio, RCI.PeriodoLetivoFim, C.SiglaCarater, C.DenominacaoCarater, "
        "RT.DenominacaoTipoRequisitoTitulo, I.NomeIdioma FROM REQUISITOCURSO RC "
        "JOIN REQUISITOCURSOIDIOMA RCI ON (RC.CodCurso = RCI.CodCurso AND "
        "RC.CodRequisitoTitulo = RCI.CodRequisitoTitulo AND RC.Sequencia = RCI.Sequencia) "
        "LEFT JOIN CARATER C ON C.CodCarater = RCI.CodCarater "
        "JOIN TIPOREQUISITOTITULO RT ON RT.CodRequisitoTitulo = RC.CodRequisitoTitulo "
        "JOIN IDIOMA I ON I.CodIdioma = RCI.CodIdioma WHERE RC.CodCurso = :CodigoCurso"));

    // A second dataset over REQUISITOCURSO, with DataInicio in its key as well. It has its own
    // cached changes, which ConjuntosDoCurso puts right after those of QueryRequisitoCurso.
    QueryRequisitoDelete.setSql(QStringLiteral(
        "SELECT CodCurso, CodRequisitoTitulo, DataInicio, ValorRequisito, Sequencia, DataFim, "
        "PeriodoLetivoInicio, PeriodoLetivoFim FROM REQUISITOCURSO WHERE CodCurso = :CodigoCurso"));
    QueryRequisitoDelete.setCachedUpdates(true);
    QueryRequisitoDelete.setKeyFields(
        QStringLiteral("CodCurso;CodRequisitoTitulo;DataInicio;Sequencia"));
    QueryRequisitoDelete.setUpdateObject(
        tabela(m_db, "REQUISITOCURSO",
               nomes({"CodCurso", "CodRequisitoTitulo", "DataInicio", "Sequencia"}),
               nomes({"ValorRequisito", "DataFim", "PeriodoLetivoInicio", "PeriodoLetivoFim"})));

    QueryMaxSeq.setSql(QStringLiteral("SELECT MAX(Sequencia) AS maximo FROM REQUISITOCURSO"));
}

void TDadosCurso::configuraCurriculos()
{
    // The area's name is reached through the course's own area row. Both joins are left joins, so
    // a curriculum without an area is still listed.
    QueryCurriculo.setSql(
        QStringLiteral("SELECT CUR.*, ") + textoPeriodo("PL", "TP", "PeriodoInicio") +
        QStringLiteral(", ") + textoPeriodo("PL1", "TP1", "PeriodoFim") +
        QStringLiteral(", A.NomeAreaConcentracao FROM CURRICULOPG CUR") +
        juncaoPeriodo("CUR.PeriodoLetivoInicio", "PL", "TP") +
        juncaoPeriodo("CUR.PeriodoLetivoFim", "PL1", "TP1") +
        QStringLiteral(" LEFT JOIN CONCENTRACAOCURSO C ON (CUR.CodAreaConcentracao = "
                       "C.CodAreaConcentracao AND CUR.CodCurso = C.CodCurso AND "
                       "CUR.CodPrograma = C.CodPrograma) "
                       "LEFT JOIN AREACONCENTRACAO A ON (C.CodPrograma = A.CodPrograma AND "
                       "C.CodAreaConcentracao = A.CodAreaConcentracao) "
                       "WHERE CUR.CodCurso = :CodCurso ORDER BY CUR.CodCurriculoPG"));
    QueryCurriculo.setCachedUpdates(true);
    QueryCurriculo.setKeyFields(QStringLiteral("CodCurso;CodCurriculoPG"));
    // The course code comes from the current QueryCursoPG row, which is why AbreCurso binds no
    // parameter on this dataset and opens it after the course.
    QueryCurriculo.setMasterSource(&QueryCursoPG, {QStringLiteral("CodCurso")});
    // Starts with a write statement that leaves the area out; calling the method with true later
    // replaces it.
    UsaAreaNoCurriculo(false);
    // Numbered within the course, unsaved curricula included.
    QueryCurriculo.addKeyGenerator({.field = QStringLiteral("CodCurriculoPG"),
                                    .table = QStringLiteral("CURRICULOPG"),
                                    .scopeFields = {QStringLiteral("CodCurso")}});
    // Moves the focus to the name box of a new curriculum; without a window there is nothing to
    // focus.
    QueryCurriculo.events().afterInsert = [this](db::DataSet&) {
        if (m_janela)
            m_janela->Foca(QStringLiteral("edNomeCurriculoPG"));
    };
    QueryCurriculo.events().beforePost = [this](db::DataSet& q) { curriculoBeforePost(q); };
    QueryCurriculo.events().updateRecord = [this](db::DataSet& q, db::UpdateKind kind) {
        return curriculoUpdateRecord(q, kind);
    };

    // The start period is inner joined and the end period left joined: an activity must have a
    // start to be listed, while its end may be open.
    QueryAtividadeCurricular.setSql(
        QStringLiteral("SELECT ACP.*, O.NomeOrgao, AE.CodOrgao AS CodOrgaoAtividade, ") +
        textoPeriodo("PL", "TP", "PeriodoInicio") + QStringLiteral(", ") +
        textoPeriodo("PL1", "TP1", "PeriodoFim") +
        QStringLiteral(
            ", C.SiglaCarater || '-' || C.DenominacaoCarater AS DenominacaoCarater, "
            "AE.NomeAtividadeEnsino, RT.DenominacaoTipoRequisitoTitulo, L.NomeLinhaPesquisa, "
            "AE.SiglaAtividadeEnsino FROM ATIVIDADECURRICULARPG ACP "
            "JOIN ATIVIDADEENSINO AE ON ACP.CodAtividadeEnsino = AE.CodAtividadeEnsino "
            "JOIN ADMINI.ORGAO O ON O.CodOrgao = AE.CodOrgao "
            "LEFT JOIN CARATER C ON ACP.CodCarater = C.CodCarater "
            "LEFT JOIN TIPOREQUISITOTITULO RT ON ACP.CodRequisitoTitulo = RT.CodRequisitoTitulo "
            "JOIN PERIODOLETIVO PL ON ACP.PeriodoLetivoInicio = PL.CodPeriodoLetivo "
            "LEFT JOIN PERIODOLETIVO PL1 ON ACP.PeriodoLetivoFim = PL1.CodPeriodoLetivo "
            "JOIN TIPOPERIODO TP ON PL.CodTipoPeriodo = TP.CodTipoPeriodo "
            "LEFT JOIN TIPOPERIODO TP1 ON PL1.CodTipoPeriodo = TP1.CodTipoPeriodo "
            "LEFT JOIN LINHAPESQUISA L ON L.CodLinha = ACP.CodLinha "
            "WHERE ACP.CodCurso = :CodCurso AND ACP.CodCurriculoPG = :CodCurriculoPG "
            "ORDER BY AE.NomeAtividadeEnsino"));
    QueryAtividadeCurricular.setCachedUpdates(true);
    // The start period is part of the key, so one activity can appear several times in a
    // curriculum, each time from another period.
    QueryAtividadeCurricular.setKeyFields(
        QStringLiteral("CodCurso;CodCurriculoPG;CodAtividadeEnsino;PeriodoLetivoInicio"));
    QueryAtividadeCurricular.setMasterSource(
        &QueryCurriculo, {QStringLiteral("CodCurso"), QStringLiteral("CodCurriculoPG")});
    {
        // For example, when an activity is listed from periods 5 and 8, deleting the row of period
        // 5 first removes the row of period 8 and then the row of period 5 itself.
        const QStringList outras = nomes({"PeriodoLetivoFim", "CodCarater", "CodRequisitoTitulo",
                                          "CodLinha", "EtapaAconselhada"});
        // A change writes every column but the activity's place, its
        // alternative group kept; deleting an activity removes it from the
        // curriculum in every start period: the row read is compared, the
        // others go before it.
        QueryAtividadeCurricular.setUpdateObject(
            tabela(
                m_db, "ATIVIDADECURRICULARPG",
                nomes({"CodCurso", "CodCurriculoPG", "CodAtividadeEnsino", "PeriodoLetivoInicio"}),
                outras)
                .writes(db::UpdateKind::Modify,
                        nomes({"PeriodoLetivoInicio", "CodGrupoAlternativo"}) + outras)
                .before(db::UpdateKind::Delete,
                        {QStringLiteral("DELETE FROM ATIVIDADECURRICULARPG WHERE CodCurso = "
                                        ":OLD_CodCurso AND CodCurriculoPG = :OLD_CodCurriculoPG "
                                        "AND CodAtividadeEnsino = :OLD_CodAtividadeEnsino AND "
                                        "PeriodoLetivoInicio <> :OLD_PeriodoLetivoInicio")}));
    }
    QueryAtividadeCurricular.events().afterInsert = [this](db::DataSet& q) {
        atividadeAfterInsert(q);
    };
    QueryAtividadeCurricular.events().updateRecord = [this](db::DataSet& q, db::UpdateKind kind) {
        return atividadeUpdateRecord(q, kind);
    };
}

void TDadosCurso::configuraListas()
{
    QueryTipoSituacao.setSql(QStringLiteral("SELECT * FROM TIPOSITUACAO"));
    QueryRegimeCurso.setSql(QStringLiteral("SELECT * FROM REGIMECURSO"));
    QueryMes.setSql(QStringLiteral("SELECT * FROM MES"));
    QueryPeriodicidade.setSql(QStringLiteral("SELECT * FROM PERIODICIDADE"));
    // The first entry is empty, for no caracter.
    QueryCarater.setSql(QStringLiteral(
        "SELECT NULL AS CodCarater, NULL AS DenominacaoCarater, 'A' AS SiglaCarater UNION ALL "
        "SELECT CodCarater, DenominacaoCarater, SiglaCarater FROM CARATER ORDER BY SiglaCarater"));

    const auto campo = [](const char* nome, db::FieldType tipo) {
        db::FieldDef f;
        f.name = QLatin1String(nome);
        f.type = tipo;
        // The same 20 characters to which vinte cuts the texts before they are appended.
        if (tipo == db::FieldType::String)
            f.size = 20;
        if (tipo == db::FieldType::Date)
            f.displayFormat = QStringLiteral("dd/mm/yy");
        return f;
    };
    // Both lists get the same fields in the same order. The PreencheGrid methods append values by
    // position, so a field added, removed or moved here needs the same change in both of them.
    for (db::MemoryDataSet* m : {&MemoryDataRequisitoCurso, &MemoryDataRequisitoNivel}) {
        m->setDatabase(m_db);
        for (const auto& [nome, tipo] :
             std::initializer_list<std::pair<const char*, db::FieldType>>{
                 {"DataInicio", db::FieldType::Date},
                 {"Valor", db::FieldType::Integer},
                 {"Requisito", db::FieldType::String},
                 {"DataFim", db::FieldType::Date},
                 {"CodRequisito", db::FieldType::Integer},
                 {"Sequencia", db::FieldType::Integer},
                 {"PeriodoLetivoInicio", db::FieldType::String},
                 {"PeriodoLetivoFim", db::FieldType::String},
                 {"Carater", db::FieldType::Integer},
                 {"Descricao", db::FieldType::String},
                 {"PeriodoInicio", db::FieldType::String},
                 {"PeriodoFim", db::FieldType::String}})
            m->addField(campo(nome, tipo));
    }
}

void TDadosCurso::AbreCurso(qlonglong codCurso)
{
    // Whatever was open is closed first, and its unsaved changes are dropped before the new course
    // is bound.
    FechaCurso();
    for (db::QueryDataSet* q :
         {&QueryCursoPG, &QueryCursoQorva, &QueryAreaConhecimento, &QueryHistoricoCurso,
          &QueryRequisitoCurso, &QueryRequisitoDelete, &QueryRequisito, &QueryConcentracaoCurso})
        q->setParam(QStringLiteral("CodigoCurso"), codCurso);
    QueryCursoQorva.open();
    QueryCursoPG.open();
    // The program is known only once the course row has been read, so this parameter is set after
    // QueryCursoPG opens. Without a course it is a typed null; comparing with null matches nothing
    // in SQL, so the area list opens empty.
    QueryConcentracaoCurso.setParam(
        QStringLiteral("CodigoPrograma"),
        QueryCursoPG.isEmpty() ? QVariant(QMetaType(QMetaType::LongLong))
                               : QueryCursoPG.field(QStringLiteral("CodPrograma")).value());
    // QueryCurriculo and then QueryAtividadeCurricular come last because each takes its parameters
    // from the current row of its master, which must be open by then.
    for (db::QueryDataSet* q : {&QueryConcentracaoCurso, &QueryAreaConhecimento,
                                &QueryHistoricoCurso, &QueryRequisitoCurso, &QueryRequisitoDelete,
                                &QueryRequisito, &QueryCurriculo, &QueryAtividadeCurricular})
        q->open();
    // The languages opened are those of the requirement on which QueryRequisitoCurso stands after
    // opening. With no requirement the parameters are nulls, which gives an open but empty
    // dataset.
    const bool temRequisito = !QueryRequisitoCurso.isEmpty();
    QueryReqIdioma.setParam(QStringLiteral("CodigoCurso"), codCurso);
    QueryReqIdioma.setParam(
        QStringLiteral("CodReqTit"),
        temRequisito ? QueryRequisitoCurso.field(QStringLiteral("CodRequisitoTitulo")).value()
                     : QVariant(QMetaType(QMetaType::LongLong)));
    QueryReqIdioma.setParam(QStringLiteral("Seq"),
                            temRequisito
                                ? QueryRequisitoCurso.field(QStringLiteral("Sequencia")).value()
                                : QVariant(QMetaType(QMetaType::LongLong)));
    QueryReqIdioma.open();
    // These lookup lists do not depend on the course. FechaCurso leaves them open, so they are
    // read on the first opening and reused afterwards.
    for (db::QueryDataSet* q :
         {&QueryTipoSituacao, &QueryRegimeCurso, &QueryMes, &QueryPeriodicidade, &QueryCarater})
        if (!q->isActive())
            q->open();
}

void TDadosCurso::FechaCurso()
{
    // Details before their masters.
    for (db::QueryDataSet* q :
         {&QueryAtividadeCurricular, &QueryCurriculo, &QueryReqIdioma, &QueryRequisito,
          &QueryRequisitoDelete, &QueryRequisitoCurso, &QueryHistoricoCurso, &QueryAreaConhecimento,
          &QueryConcentracaoCurso, &QueryCursoPG, &QueryCursoQorva, &QueryAreaConcentracao,
          &QueryAreaEscolhida}) {
        if (!q->isActive())
            continue;
        // A row still in edit or insert is given up first; only then can cancelUpdates drop the
        // changes already posted to the cache.
        if (q->state() != db::DataSetState::Browse)
            q->cancel();
        q->cancelUpdates();
        q->close();
    }
}

void TDadosCurso::PreencheGrids()
{
    PreencheGridRequisitoCurso();
    PreencheGridRequisitoNivel();
}

void TDadosCurso::PreencheGridRequisitoCurso()
{
    QueryRequisitoCurso.close();
    // The code is taken from the window each time; without a window 0 is bound.
    QueryRequisitoCurso.setParam(QStringLiteral("CodigoCurso"),
                                 m_janela ? m_janela->CodCursoAtual() : 0);
    QueryRequisitoCurso.open();
    if (!MemoryDataRequisitoCurso.isActive())
        MemoryDataRequisitoCurso.open();
    // The walk uses the dataset's own cursor, so afterwards QueryRequisitoCurso stands at its end
    // and no longer on the row it was on.
    for (QueryRequisitoCurso.first(); !QueryRequisitoCurso.eof(); QueryRequisitoCurso.next()) {
        const auto v = [this](const char* nome) {
            return QueryRequisitoCurso.field(QLatin1String(nome)).value();
        };
        // The values go by position, in the field order set in configuraListas. The requirement's
        // value is read as an integer because the Valor field is one.
        MemoryDataRequisitoCurso.appendRecord(
            {v("DataInicio"),
             QueryRequisitoCurso.field(QStringLiteral("ValorRequisito")).asInteger(),
             vinte(v("DenominacaoTipoRequisitoTitulo")), v("DataFim"), v("CodRequisitoTitulo"),
             v("Sequencia"), vinte(v("PeriodoLetivoInicio")), vinte(v("PeriodoLetivoFim")),
             v("CodCarater"), vinte(v("DescricaoRequisito")), vinte(v("PeriodoInicio")),
             vinte(v("PeriodoFim"))});
    }
}

void TDadosCurso::PreencheGridRequisitoNivel()
{
    QueryRequisitoNivel.close();
    QueryRequisitoNivel.setParam(QStringLiteral("CodigoNivelCursoPG"),
                                 m_janela ? m_janela->CodNivelCursoAtual() : 0);
    // Bound again at each fill, so a requirement that has ended since the last one drops out.
    QueryRequisitoNivel.setParam(QStringLiteral("Agora"), db::Clock::nowOn(m_db));
    QueryRequisitoNivel.open();
    if (!MemoryDataRequisitoNivel.isActive())
        MemoryDataRequisitoNivel.open();
    // Stands for the fields this query does not bring: Sequencia, Carater and PeriodoFim. They
    // still need a place, as the values are matched by position.
    const QVariant nada;
    for (QueryRequisitoNivel.first(); !QueryRequisitoNivel.eof(); QueryRequisitoNivel.next()) {
        const auto v = [this](const char* nome) {
            return QueryRequisitoNivel.field(QLatin1String(nome)).value();
        };
        MemoryDataRequisitoNivel.appendRecord(
            {v("DataInicio"),
             QueryRequisitoNivel.field(QStringLiteral("ValorRequisito")).asInteger(),
             vinte(v("DenominacaoTipoRequisitoTitulo")), v("DataFim"), v("CodRequisitoTitulo"),
             nada, vinte(v("PeriodoLetivoInicio")), vinte(v("PeriodoLetivoFim")), nada,
             vinte(v("DescricaoRequisito")), vinte(v("PeriodoInicio")), nada});
    }
}

QList<db::DataSet*> TDadosCurso::ConjuntosDoCurso()
{
    // Masters first: program areas, the register row, the course, its details.
    QList<db::DataSet*> conjuntos;
    // This is also the order of writing. A new course takes its code from the register row, and a
    // curriculum must exist before its activities, so moving an entry can break a save. A dataset
    // that is not open is left out.
    for (db::QueryDataSet* q :
         {&QueryAreaConcentracao, &QueryCursoQorva, &QueryCursoPG, &QueryConcentracaoCurso,
          &QueryAreaConhecimento, &QueryHistoricoCurso, &QueryRequisitoCurso, &QueryRequisitoDelete,
          &QueryReqIdioma, &QueryCurriculo, &QueryAtividadeCurricular})
        if (q->isActive())
            conjuntos << q;
    return conjuntos;
}

void TDadosCurso::Salva()
{
    // The instruments the course's rows named when they were read.
    QList<std::pair<QString, QString>> diplomas;
    // Collected before the save, while the rows still count as modified and hold their old values.
    // New rows are skipped, as they had no instrument to replace.
    for (db::QueryDataSet* q : {&QueryCursoPG, &QueryCursoQorva}) {
        if (!q->isActive() || q->isEmpty() || q->updateStatus() != db::UpdateStatus::Modified)
            continue;
        const db::Field diploma = q->field(QStringLiteral("DiplomaLegal"));
        diplomas.append({diploma.oldValue().toString(), diploma.asString()});
    }
    // While this is set, curriculoUpdateRecord queues the closing of activities instead of running
    // it at once.
    m_salvaCurso = true;
    // Runs on every way out, exceptions included, so a failed save leaves neither the flag nor
    // queued closings behind for the next one.
    const auto fim = qScopeGuard([this] {
        m_salvaCurso = false;
        m_fechamentos.clear();
    });
    db::saveUpdates(m_db, ConjuntosDoCurso(), [&] {
        // A retried save lists the curricula again; closing one twice
        // changes nothing.
        for (const Fechamento& f : std::as_const(m_fechamentos))
            fechaAtividades(f);
        m_fechamentos.clear();
        // Comes after the rows have been written, when they already name the new instrument and no
        // longer the old one.
        for (const auto& [antigo, novo] : std::as_const(diplomas))
            ExcluiDiplomaSubstituido(m_db, antigo, novo);
    });
}

QString TDadosCurso::texto(const char* controle) const
{
    // Without a window each control reads as empty, so the checks for blank controls treat it as
    // not filled in.
    return m_janela ? m_janela->Texto(QLatin1String(controle)) : QString();
}

void TDadosCurso::recusa(const QString& mensagem, const char* controle, int tipo) const
{
    // The focus is moved before the message is shown.
    if (controle && m_janela)
        m_janela->Foca(QLatin1String(controle));
    ui::MessageService& m = ui::MessageService::instance();
    if (tipo == Informacao)
        m.information(mensagem);
    else if (tipo == Aviso)
        m.warning(mensagem);
    else
        m.plain(mensagem);
    // This method does not return normally. The code after a call to it runs only when the check
    // has passed, and the exception is what stops the post or the write in progress.
    throw db::Abort();
}

void TDadosCurso::cursoBeforePost(db::DataSet& q)
{
    // Stops at the first empty control, so the user gets one message at a time.
    for (const ObrigatorioCurso& o : kObrigatoriosCurso)
        if (texto(o.controle).trimmed().isEmpty())
            recusa(u8(o.mensagem), o.controle);
    // Checked only: the name is stored as typed.
    util::AcertaTexto(texto("EditNomeCursoPG"), QLatin1Char('A'), QLatin1Char('N'), 1,
                      QStringLiteral("Nome"));
    for (const ColunaOpcional& c : kColunasOpcionais)
        if (texto(c.controle).trimmed().isEmpty())
            q.field(QLatin1String(c.coluna)).clear();

    // The register row is written with the course in the save's transaction.
    db::QueryDataSet& qorva = QueryCursoQorva;
    // The register row is changed together with the course, even when the caller has not opened
    // it.
    if (!qorva.isActive())
        qorva.open();
    // A register row already being edited is used as it is. Otherwise a new course, or a course
    // for which no register row was found, gets a new one, and an existing one is put in edit.
    if (qorva.state() == db::DataSetState::Browse) {
        if (q.state() == db::DataSetState::Insert || qorva.isEmpty())
            qorva.append();
        else
            qorva.edit();
    }
    // With this scope the register row carries no person, so the code is cleared together with the
    // name that the join shows for it.
    if (qorva.field(QStringLiteral("AmbitoCurso")).asString() == QLatin1String("U")) {
        qorva.field(QStringLiteral("CodPessoa")).clear();
        qorva.field(QStringLiteral("NomePessoa")).clear();
    }
    // With no known user the column is stored as a null rather than as the code of whoever saved
    // last.
    q.field(QStringLiteral("UsuarioUltimaAtu"))
        .setValue(m_usuario && !m_usuario->CodPessoa.isEmpty()
                      ? QVariant(m_usuario->CodPessoa.toLongLong())
                      : QVariant(QMetaType(QMetaType::LongLong)));
    q.field(QStringLiteral("DataUltimaAtu")).setValue(db::Clock::nowOn(m_db));
    // Set on each post of the course, so any other value the register row held is replaced.
    qorva.field(QStringLiteral("CodNivelCurso")).setValue(2);
    // A new course: the register row gets the next code and the course row
    // takes it from there when it is posted.
    if (q.state() == db::DataSetState::Insert)
        q.field(QStringLiteral("CodCurso")).clear();
    // Posted only after the checks above have passed, so a refused course leaves no posted
    // register row. The dataset is cached, so this does not write to the database yet.
    qorva.post();
}

void TDadosCurso::concentracaoBeforePost(db::DataSet& q)
{
    // The three codes are the row's key; an existing row keeps the ones it was read with.
    if (q.state() != db::DataSetState::Insert || !m_janela)
        return;
    try {
        // Program and area must be the pair last read by EscolheAreaPrograma; otherwise
        // areaEscolhida refuses the row when it is saved.
        q.field(QStringLiteral("CodCurso")).setValue(m_janela->CodCursoAtual());
        q.field(QStringLiteral("CodPrograma")).setValue(m_janela->CodProgramaArea());
        q.field(QStringLiteral("CodAreaConcentracao"))
            .setValue(m_janela->CodAreaConcentracaoEscolhida());
    } catch (const db::DbError&) {
        // A value the row cannot take stays as it was; the write reports it.
    }
}

bool TDadosCurso::EscolheAreaPrograma(qlonglong codPrograma, qlonglong codArea)
{
    db::QueryDataSet& a = QueryAreaEscolhida;
    // Closed and opened again so that the area is read afresh, even when the same one is chosen
    // twice.
    a.close();
    a.setParam(QStringLiteral("CodPrograma"), codPrograma);
    a.setParam(QStringLiteral("CodAreaConcentracao"), codArea);
    a.open();
    // QueryConcentracaoCurso is not touched in this case. The query stays open and empty, which
    // areaEscolhida later takes as an area that was deleted.
    if (a.isEmpty())
        return false;
    // The row being inserted takes both values exactly as read, so a code the user does not change
    // still equals the one the save compares.
    for (const QString& c : {QStringLiteral("NomeAreaConcentracao"), QStringLiteral("CodCAPES")})
        QueryConcentracaoCurso.field(c).setValue(a.field(c).value());
    return true;
}

db::UpdateAction TDadosCurso::concentracaoUpdateRecord(db::DataSet& q, db::UpdateKind kind)
{
    // The code shown with a course area is the program area's own, written
    // back to it while the program area holds what was read, texts as their
    // stored bytes: with the row, or for a new one as the choice read it; a
    // code left as read is not written again. A code never given is stored
    // as an empty text.
    const QString tabela = QStringLiteral("AREACONCENTRACAO");
    const QString codigo = QStringLiteral("CodCAPES");
    const bool semCodigo = q.field(codigo).asString().isEmpty();
    const QVariant capes =
        semCodigo ? QVariant(QString(QLatin1String(""))) : q.field(codigo).value();
    const QList<db::ColumnValue> valores{{codigo, capes, semCodigo}};
    // A new row was not read from the database and has no program area key of its own, so its
    // comparison uses what QueryAreaEscolhida read. A changed or deleted row carries the hidden
    // key columns and is compared by them.
    const db::RowWrite w =
        kind == db::UpdateKind::Insert
            ? areaEscolhida(q, kind).writeAsRead(tabela, chaveAreaEscolhida(), valores)
            : q.writeAsRead(tabela, chaveAreaPrograma(), valores);
    // What differs is written; with nothing to write, the program area is
    // held as read all the same (on PostgreSQL until the save ends).
    db::writeOrHold(m_db, tabela, w, {}, {}, kind);
    q.applyUpdateObject(kind);
    return db::UpdateAction::Applied;
}

// The program area a new course area's row was given, as its choice read it.
db::DataSet& TDadosCurso::areaEscolhida(db::DataSet& nova, db::UpdateKind kind)
{
    db::QueryDataSet& a = QueryAreaEscolhida;
    // The query holds only the latest choice, so its parameters are compared with the codes in the
    // row. If it was opened for program 3 and area 7 and the row carries area 9, the row is
    // refused instead of being compared with the wrong area.
    const auto mesma = [&](const QString& campo) {
        return a.param(campo).toLongLong() == nova.field(campo).asInteger();
    };
    if (!a.isActive() || !mesma(QStringLiteral("CodPrograma")) ||
        !mesma(QStringLiteral("CodAreaConcentracao")))
        throw util::ValidationError(
            QStringLiteral("A área de concentração escolhida não foi lida."),
            util::ValidationError::Severity::Warning);
    // Deleted since it was chosen.
    if (a.isEmpty())
        throw db::rowChangedByAnotherUser(kind, 0, a.sql());
    return a;
}

void TDadosCurso::areaConhecimentoAfterInsert(db::DataSet& q)
{
    if (!m_janela)
        return;
    // Course and area form the row's key. The name is not written with the row; it is set so that
    // the new row can be shown before it is read again.
    q.field(QStringLiteral("CodCurso")).setValue(m_janela->CodCursoAtual());
    q.field(QStringLiteral("CodAreaConhecimento"))
        .setValue(m_janela->CodAreaConhecimentoEscolhida());
    q.field(QStringLiteral("NomeAreaConhecimento"))
        .setValue(m_janela->NomeAreaConhecimentoEscolhida());
}

void TDadosCurso::historicoBeforePost(db::DataSet& q)
{
    if (m_janela) {
        // An empty box counts as the earliest date.
        const QDate inicio = m_janela->Data(QStringLiteral("EditDataInicioConceito"));
        // With a start of 01/01/2004 and an empty end box the row is refused, since the end counts
        // as earlier. Equal dates pass, and so does an empty start box.
        const QDate fim = m_janela->Data(QStringLiteral("EditDataFimConceito"));
        if (inicio.isValid() && (!fim.isValid() || fim < inicio))
            recusa(u8("Data de Início deve ser menor que Data de Fim."));
    }
    if (texto("ComboOrgao").trimmed().isEmpty())
        recusa(u8("O campo ''Órgao'' deve ser preenchido."));
    // The check above reads the date boxes, while this one reads the row itself, which also covers
    // dates that were set there by the year pickers. An end that is null passes.
    const db::Field fim = q.field(QStringLiteral("DataFimConceito"));
    if (!fim.isNull() &&
        fim.asDateTime() < q.field(QStringLiteral("DataInicioConceito")).asDateTime())
        recusa(u8("Data Início do Conceito não pode ser maior do que Data Fim do Conceito!"));
    if (m_janela)
        q.field(QStringLiteral("CodCurso")).setValue(m_janela->CodCursoAtual());
}

void TDadosCurso::requisitoBeforePost(db::DataSet& q)
{
    if (texto("EditRequisito").trimmed().isEmpty())
        recusa(u8("É necessário preencher o campo Requisito."));
    if (texto("EditValorRequisito").trimmed().isEmpty())
        recusa(u8("É necessário preencher o campo Valor."));
    // A code of 0 or less counts as no period chosen.
    if (q.field(QStringLiteral("PeriodoLetivoInicio")).asInteger() <= 0)
        recusa(u8("O campo Periodo Inicio deve ser preenchido."), "ComboPInicio", Aviso);
    // A box showing only the separators of an unset period is emptied, so that it looks as blank
    // as it is.
    for (const char* c : {"ComboPInicio", "ComboPFim"})
        if (m_janela && texto(c).trimmed() == QLatin1String("/ -"))
            m_janela->DefineTexto(QLatin1String(c), QString());
    // Read after the loop above, which may just have emptied the box. An end without a period is
    // passed on as an empty text.
    const QString fim = texto("ComboPFim");
    if (!frame::PeriodoAnteriorOuIgual(texto("ComboPInicio"), periodoVazio(fim) ? QString() : fim))
        recusa(u8("Período de Início não pode ser maior do que Período de Fim!"), nullptr, Simples);
    if (m_janela)
        q.field(QStringLiteral("CodCurso")).setValue(m_janela->CodCursoAtual());
    // The list is ordered by this date, and it is part of the key of QueryRequisitoDelete.
    if (q.field(QStringLiteral("DataInicio")).isNull())
        recusa(u8("Data de Inicio deve ser preenchido!"), nullptr, Simples);
    // A new row is numbered by the key generator within course and type.
    if (q.state() == db::DataSetState::Insert)
        q.field(QStringLiteral("Sequencia")).clear();
}

void TDadosCurso::reqIdiomaAfterInsert(db::DataSet& q)
{
    // A new language belongs to the requirement that is current in QueryRequisitoCurso, so that
    // row must be the right one when the insert starts. The first three columns are its key;
    // DataInicio is only shown and is not written with the language.
    for (const char* c : {"CodCurso", "CodRequisitoTitulo", "Sequencia", "DataInicio"})
        q.field(QLatin1String(c)).setValue(QueryRequisitoCurso.field(QLatin1String(c)).value());
    q.field(QStringLiteral("ValorRequisito")).setValue(1);
}

void TDadosCurso::reqIdiomaBeforePost(db::DataSet& q)
{
    if (q.field(QStringLiteral("CodIdioma")).isNull())
        recusa(u8("Idioma deve ser preenchido!"), nullptr, Simples);
    // reqIdiomaAfterInsert starts the value at 1, but it can be cleared before the post, so it is
    // checked again.
    if (q.field(QStringLiteral("ValorRequisito")).isNull())
        recusa(u8("Valor deve ser preenchido!"), nullptr, Simples);
}

void TDadosCurso::curriculoBeforePost(db::DataSet& q)
{
    if (q.state() != db::DataSetState::Insert)
        return;
    // A code already in the row is kept. Otherwise it comes from the window or, without one, from
    // the open course.
    if (q.field(QStringLiteral("CodCurso")).isNull())
        q.field(QStringLiteral("CodCurso"))
            .setValue(m_janela ? QVariant(m_janela->CodCursoAtual())
                               : QueryCursoPG.field(QStringLiteral("CodCurso")).value());
    // Numbered by the key generator: the course's greatest number plus one.
    q.field(QStringLiteral("CodCurriculoPG")).clear();
    // The program is copied from the course and not asked for. It is written only on insert, as
    // UsaAreaNoCurriculo leaves it out of changes.
    q.field(QStringLiteral("CodPrograma"))
        .setValue(QueryCursoPG.field(QStringLiteral("CodPrograma")).value());
}

db::UpdateAction TDadosCurso::curriculoUpdateRecord(db::DataSet& q, db::UpdateKind kind)
{
    // Only a change that leaves an end period in the row closes activities; a new curriculum or
    // one without an end does not.
    const db::Field fim = q.field(QStringLiteral("PeriodoLetivoFim"));
    if (kind == db::UpdateKind::Modify && !fim.isNull()) {
        // A closed curriculum closes the activities still open in it; an
        // activity changed in the same save is written first, so that its
        // check finds it as read and its change is closed too.
        const Fechamento f{q.field(QStringLiteral("CodCurso")).value(),
                           q.field(QStringLiteral("CodCurriculoPG")).value(), fim.value()};
        // Inside Salva the closing waits in m_fechamentos until all rows are written; a curriculum
        // written outside it closes its activities at once.
        if (m_salvaCurso)
            m_fechamentos << f;
        else
            fechaAtividades(f);
    }
    q.applyUpdateObject(kind);
    return db::UpdateAction::Applied;
}

// Closing a curriculum with period 12 gives 12 to its open activities and leaves one that ended in
// 9 as it is. A second run finds no open activity, so repeating it does no harm.
void TDadosCurso::fechaAtividades(const Fechamento& f)
{
    // Written without the check: a rule's effect inside the save: the
    // activities of the curriculum this save closes that are still open when
    // it runs; an end another desk gave one is kept, and no other column is
    // written.
    db::exec(m_db,
             QStringLiteral("UPDATE ATIVIDADECURRICULARPG SET PeriodoLetivoFim = :Fim "
                            "WHERE CodCurso = :CodCurso AND CodCurriculoPG = :CodCurriculoPG "
                            "AND PeriodoLetivoFim IS NULL"),
             {{QStringLiteral("Fim"), f.fim},
              {QStringLiteral("CodCurso"), f.curso},
              {QStringLiteral("CodCurriculoPG"), f.curriculo}});
}

void TDadosCurso::atividadeAfterInsert(db::DataSet& q)
{
    // The new activity is placed in the curriculum that is current in QueryCurriculo; the activity
    // itself and its periods are left to be filled in.
    for (const char* c : {"CodCurso", "CodCurriculoPG"})
        q.field(QLatin1String(c)).setValue(QueryCurriculo.field(QLatin1String(c)).value());
}

db::UpdateAction TDadosCurso::atividadeUpdateRecord(db::DataSet& q, db::UpdateKind kind)
{
    // A row that is leaving the curriculum needs no period check.
    if (kind == db::UpdateKind::Delete) {
        q.applyUpdateObject(kind);
        return db::UpdateAction::Applied;
    }
    // The activity's own curriculum, also when the window shows another.
    const QVariantList curriculo{q.field(QStringLiteral("CodCurso")).value(),
                                 q.field(QStringLiteral("CodCurriculoPG")).value()};
    const QString chave = QStringLiteral("CodCurso;CodCurriculoPG");
    // The limits are looked up by the key held in the activity row. A start that is null converts
    // to 0, which refuses no positive period code.
    const qlonglong inicioCurriculo =
        QueryCurriculo.lookup(chave, curriculo, QStringLiteral("PeriodoLetivoInicio")).toLongLong();
    // Kept as a variant, because a null end means the curriculum is still open and must not be
    // mistaken for the number 0.
    const QVariant fimCurriculo =
        QueryCurriculo.lookup(chave, curriculo, QStringLiteral("PeriodoLetivoFim"));
    const db::Field fim = q.field(QStringLiteral("PeriodoLetivoFim"));
    // Period codes are compared as numbers. In a curriculum from 10 to 20, an activity starting in
    // 8 or ending in 22 is refused, while one from 10 to 20 passes because both limits are
    // included.
    if (q.field(QStringLiteral("PeriodoLetivoInicio")).asInteger() < inicioCurriculo)
        recusa(u8("Período de início da atividade não pode ser menor que \r\n"
                  "período de início do currículo!"),
               nullptr, Simples);
    // The ends are compared only when both are set; an activity or a curriculum without an end is
    // not limited here.
    if (!fim.isNull() && !fimCurriculo.isNull() && fim.asInteger() > fimCurriculo.toLongLong())
        recusa(u8("Período de fim da atividade não pode ser maior que \r\n"
                  "período fim do currículo!"),
               nullptr, Simples);
    // A change may move the start period too, part of the row's identity.
    q.applyUpdateObject(kind);
    return db::UpdateAction::Applied;
}

void TDadosCurso::UsaAreaNoCurriculo(bool comArea)
{
    // These columns are written both on insert and on change. CodPrograma is added further down
    // for the insert only.
    QStringList alteradas = nomes(
        {"DataInicio", "NomeCurriculo", "DataFim", "PeriodoLetivoInicio", "PeriodoLetivoFim"});
    // Without this the area is left out of the statement, so an area set in the row is not stored.
    if (comArea)
        alteradas << QStringLiteral("CodAreaConcentracao");
    // A new curriculum is active and of the course's program; a change
    // leaves both as they are.
    QueryCurriculo.setUpdateObject(
        tabela(m_db, "CURRICULOPG", nomes({"CodCurso", "CodCurriculoPG"}),
               alteradas + nomes({"CodPrograma"}))
            .writes(db::UpdateKind::Modify, alteradas)
            .writesConstant(db::UpdateKind::Insert, QStringLiteral("CodTipoSituacao"),
                            QStringLiteral("'A'")));
}

TDadosCurso* DadosCurso()
{
    QPointer<TDadosCurso>& dados = instancia();
    frame::TDados* modulo = frame::Dados();
    // Made on first need and owned by the module, so it is destroyed with it; the QPointer is then
    // null and a later call makes a new one.
    if (!dados && modulo)
        dados = new TDadosCurso(modulo->database(), modulo);
    // Null when no object exists yet and there is no module to own one, so callers have to allow
    // for that.
    return dados;
}

} // namespace cursos
