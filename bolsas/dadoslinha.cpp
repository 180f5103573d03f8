/*
 * Sets up the data sets around one row of LINHAPESQUISA and opens, saves, discards or deletes them
 * together. The constructor gives each set its SQL, write statements and events; the details
 * follow QueryLinha through CodLinha, so the line opened decides what they show. Edits stay cached
 * until Salva passes the active sets to db::saveUpdates, line first, followed by the statements
 * waiting in m_pendentes. Cancela and FechaLinhaPesquisa take the same list backwards.
 * PodeExcluirLinha has to be asked before ExcluiLinha, which repeats none of its checks.
 */
#include "bolsas/dadoslinha.h"

#include "bolsas/comunsbolsas.h"
#include "bolsas/conversoes.h"
#include "frame/dados.h"
#include "frame/verificaerro.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/updatesql.h"
#include "platform/ui/messages.h"

#include <QPointer>
#include <QStringList>

namespace bolsas {

namespace {

// The field has no column in the SELECT, so it holds nothing until the set's calcFields handler
// writes it.
void campoCalculado(db::DataSet& q, const char* nomeCampo, int tamanho)
{
    db::FieldDef campo;
    campo.name = QLatin1String(nomeCampo);
    campo.kind = db::FieldKind::Calculated;
    campo.size = tamanho;
    q.addField(campo);
}

// One row of the table given to rotula: the column name, the text shown for it, and whether a
// value is demanded.
struct Rotulo
{
    const char* campo;
    const char* rotulo;
    bool obrigatorio;
};

// Names the fields the platform's messages speak of, once the columns exist.
void rotula(db::DataSet& q, std::initializer_list<Rotulo> rotulos)
{
    // Copied because the array behind an initializer_list ends with the call, while the handler
    // below runs later, at each open.
    std::vector<Rotulo> lista(rotulos);
    // The assignment takes the set's single afterOpen handler: a second rotula on the same set
    // would replace the first list, so all labels of a set go in one call.
    q.events().afterOpen = [lista](db::DataSet& d) {
        for (const Rotulo& r : lista) {
            const db::Field f = d.field(QLatin1String(r.campo));
            f.setDisplayLabel(u8(r.rotulo));
            // Only ever switched on: false leaves the field's own setting as it was.
            if (r.obrigatorio)
                f.setRequired(true);
        }
    };
}

} // namespace

// Null cannot be expressed in an int, so the caller has to deal with it first, as the Vinculo
// calculation does.
QString TextoVinculoLinha(int vinculo)
{
    switch (vinculo) {
    case 0:
        return u8("Pesquisador");
    case 1:
        return u8("Pesquisador Responsável");
    case 2:
        return u8("Docente Apto");
    default:
        return {};
    }
}

// m_db is declared after the data sets and so is initialised last; the configuration runs in the
// body, where both exist.
TDadosLinha::TDadosLinha(const QSqlDatabase& database, QObject* parent)
    : QObject(parent), QueryLinha(database), QueryPesquisadorLinha(database),
      QueryAreaLinha(database), QueryPCLinha(database), QuerySetorLinha(database),
      QueryLinhaTOGrupo(database), QueryLinhaProjeto(database), QueryExclusao(database),
      m_db(database)
{
    setObjectName(QStringLiteral("DadosLinha"));
    configuraLinha();
    configuraDetalhes();
}

TDadosLinha::~TDadosLinha() = default;

// The order is a rule, not a convenience: the line comes first because opening and saving follow
// this list, and closing and cancelling reverse it. QueryExclusao stays out, being opened only for
// the deletion check.
QList<db::QueryDataSet*> TDadosLinha::grupo()
{
    return {&QueryLinha,        &QueryPesquisadorLinha, &QueryAreaLinha,   &QuerySetorLinha,
            &QueryLinhaProjeto, &QueryPCLinha,          &QueryLinhaTOGrupo};
}

// The line is read by its code alone. Left joins keep a line that lacks an area, a unit or a
// person; the area is matched by program and number together, since the number alone could match
// areas of several programs.
void TDadosLinha::configuraLinha()
{
    QueryLinha.setSql(QStringLiteral(
        "SELECT L.CodLinha, L.NomeLinhaPesquisa, L.Descricao, L.DataInicio, L.DataFim, "
        "L.SitLinhaPesquisa, L.IndicadorVinculoLinha, L.CodPrograma, L.CodAreaConcentracao, "
        "L.CodOrgao, L.CodPessoa, AC.NomeAreaConcentracao, O.NomeOrgao, PE.NomePessoa "
        "FROM LINHAPESQUISA L "
        "LEFT JOIN PROGRAMAPG PP ON PP.CodPrograma = L.CodPrograma "
        "LEFT JOIN AREACONCENTRACAO AC ON AC.CodPrograma = L.CodPrograma "
        "AND AC.CodAreaConcentracao = L.CodAreaConcentracao "
        "LEFT JOIN ADMINI.ORGAO O ON O.CodOrgao = L.CodOrgao "
        "LEFT JOIN ADMINI.v_PESSOA PE ON PE.CodPessoa = L.CodPessoa "
        "WHERE L.CodLinha = :Codigo"));
    // A post only changes memory from here on; the database sees it when Salva runs.
    QueryLinha.setCachedUpdates(true);
    // The area, unit and person names come from joins, so they are absent from the columns written
    // below.
    QueryLinha.setKeyFields(QStringLiteral("CodLinha"));
    // Every column, the code too, by the code as read.
    QueryLinha.setUpdateObject(db::UpdateSql::forTable(
        db::Dialect::of(m_db), QStringLiteral("LINHAPESQUISA"), {QStringLiteral("CodLinha")},
        {QStringLiteral("NomeLinhaPesquisa"), QStringLiteral("Descricao"),
         QStringLiteral("DataInicio"), QStringLiteral("DataFim"),
         QStringLiteral("SitLinhaPesquisa"), QStringLiteral("IndicadorVinculoLinha"),
         QStringLiteral("CodPrograma"), QStringLiteral("CodAreaConcentracao"),
         QStringLiteral("CodOrgao"), QStringLiteral("CodPessoa")}));
    // Read again inside the save, where it is final.
    QueryLinha.addKeyGenerator(
        {.field = QStringLiteral("CodLinha"), .table = QStringLiteral("LINHAPESQUISA")});
    // Filled by calcFields below, with a query of its own.
    campoCalculado(QueryLinha, "NomePrograma", 72);
    rotula(QueryLinha, {{"SitLinhaPesquisa", "Situação", true},
                        {"IndicadorVinculoLinha", "Vínculo da Linha", true}});
    auto& e = QueryLinha.events();
    // The program's name is its unit's.
    e.calcFields = [this](db::DataSet& q) {
        // Left invalid unless the condition below holds, so that a name from an earlier choice
        // disappears once the bond or the program is changed.
        QVariant nome;
        const db::Field programa = q.field(QStringLiteral("CodPrograma"));
        // Both tests matter: only bond "C" shows a program, and a null code would send a query
        // that can find nothing.
        if (q.field(QStringLiteral("IndicadorVinculoLinha")).asString() == QLatin1String("C") &&
            !programa.isNull())
            nome = db::selectValue(m_db,
                                   QStringLiteral("SELECT O.NomeOrgao FROM ADMINI.ORGAO O "
                                                  "JOIN PROGRAMAPG PP ON PP.CodOrgao = O.CodOrgao "
                                                  "WHERE PP.CodPrograma = :P"),
                                   {{QStringLiteral("P"), programa.value()}});
        q.field(QStringLiteral("NomePrograma")).setValue(nome);
    };
    // The rules run at post, before the change enters the cache, so a refusal leaves the row in
    // edit.
    e.beforePost = [this](db::DataSet& q) { linhaBeforePost(q); };
    // A Yes counts for one post only.
    e.afterPost = [this](db::DataSet&) { m_fimConfirmado = {}; };
    // A cancelled edit takes its answer along; otherwise a later edit with the same end date would
    // inherit the Yes.
    e.afterCancel = [this](db::DataSet&) { m_fimConfirmado = {}; };
}

// Gives each detail its own SQL and write statements, then, in the loop at the end, what they
// share: caching, the link to the line, the code for new rows and the error handling.
void TDadosLinha::configuraDetalhes()
{
    const db::Dialect d = db::Dialect::of(m_db);

    // Sorting by the number of the bond lists bond 0 first, then 1, then 2, each by start date and
    // name.
    QueryPesquisadorLinha.setSql(QStringLiteral(
        "SELECT PL.CodLinha, PL.CodPessoa, PE.NomePessoa, PL.DataInicio, PL.DataFim, "
        "PL.VinculoLinha FROM PESQUISADORLINHA PL "
        "LEFT JOIN ADMINI.v_PESSOA PE ON PE.CodPessoa = PL.CodPessoa "
        "WHERE PL.CodLinha = :CodLinha "
        "ORDER BY PL.VinculoLinha, PL.DataInicio, UPPER(PE.NomePessoa)"));
    // A participation is found by line and person; NomePessoa is only displayed and not written.
    QueryPesquisadorLinha.setUpdateObject(db::UpdateSql::forTable(
        d, QStringLiteral("PESQUISADORLINHA"),
        {QStringLiteral("CodLinha"), QStringLiteral("CodPessoa")},
        {QStringLiteral("VinculoLinha"), QStringLiteral("DataInicio"), QStringLiteral("DataFim")}));
    QueryPesquisadorLinha.setKeyFields(QStringLiteral("CodLinha;CodPessoa"));
    // The longest text, "Pesquisador Responsável", takes 23 of the 30 characters.
    campoCalculado(QueryPesquisadorLinha, "Vinculo", 30);
    rotula(QueryPesquisadorLinha, {{"VinculoLinha", "Vínculo", true},
                                   {"CodPessoa", "Pessoa", true},
                                   {"NomePessoa", "Nome", false},
                                   {"DataInicio", "Data de Início", false}});
    // Null is answered with an empty text before the conversion, so that a missing bond is not
    // read as a number and shown as "Pesquisador", the text of 0.
    QueryPesquisadorLinha.events().calcFields = [](db::DataSet& q) {
        const db::Field v = q.field(QStringLiteral("VinculoLinha"));
        q.field(QStringLiteral("Vinculo"))
            .setValue(v.isNull() ? QString() : TextoVinculoLinha(int(v.asInteger())));
    };
    QueryPesquisadorLinha.events().beforePost = [this](db::DataSet& q) {
        pesquisadorBeforePost(q);
    };

    // Sets up a list whose table holds just a pair of keys: the line and a second column. For
    // AREALINHA the key fields become "CodLinha;CodAreaConhecimento" and no further column is
    // written; the name in such a SELECT is for display.
    const auto lista = [&d](db::QueryDataSet& q, const char* tabela, const char* segunda,
                            const QString& sql, bool altera = true) {
        q.setSql(sql);
        const QStringList chaves{QStringLiteral("CodLinha"), QLatin1String(segunda)};
        db::UpdateSql atualizacao = db::UpdateSql::forTable(d, QLatin1String(tabela), chaves, {});
        // An empty statement list takes the place of the generated Modify, leaving inserts and
        // deletes as they are.
        if (!altera)
            atualizacao.setSql(db::UpdateKind::Modify, {});
        q.setUpdateObject(atualizacao);
        q.setKeyFields(chaves.join(QLatin1Char(';')));
    };
    lista(QueryAreaLinha, "AREALINHA", "CodAreaConhecimento",
          QStringLiteral("SELECT A.NomeAreaConhecimento, AL.CodLinha, AL.CodAreaConhecimento "
                         "FROM AREALINHA AL JOIN AREACONHECIMENTO A ON "
                         "A.CodAreaConhecimento = AL.CodAreaConhecimento "
                         "WHERE AL.CodLinha = :CodLinha ORDER BY UPPER(A.NomeAreaConhecimento)"));
    lista(QueryPCLinha, "PALAVRACHLINHA", "PalavraChave",
          QStringLiteral("SELECT CodLinha, PalavraChave FROM PALAVRACHLINHA "
                         "WHERE CodLinha = :CodLinha ORDER BY PalavraChave"),
          false); // keywords are added and removed, never changed
    lista(QuerySetorLinha, "SETORLINHA", "CodSetor",
          QStringLiteral("SELECT S.NomeSetor, SL.CodLinha, SL.CodSetor FROM SETORLINHA SL "
                         "JOIN SETORATIVIDADE S ON S.CodSetor = SL.CodSetor "
                         "WHERE SL.CodLinha = :CodLinha ORDER BY UPPER(S.NomeSetor)"));
    lista(QueryLinhaTOGrupo, "LINHAGRUPO", "CodGrupo",
          QStringLiteral("SELECT G.NomeGrupo, LG.CodLinha, LG.CodGrupo FROM LINHAGRUPO LG "
                         "JOIN GRUPOPESQUISA G ON G.CodGrupo = LG.CodGrupo "
                         "WHERE LG.CodLinha = :CodLinha ORDER BY UPPER(G.NomeGrupo)"));

    // A line's projects: adding one links it, removing it leaves it isolated.
    QueryLinhaProjeto.setSql(
        QStringLiteral("SELECT TituloProjeto, CodProjeto, CodLinha FROM PROJETOPESQUISA "
                       "WHERE CodLinha = :CodLinha ORDER BY UPPER(TituloProjeto)"));
    // The rows here are whole projects, not links, so a real DELETE would destroy the project. The
    // delete is therefore turned into an update that empties CodLinha and sets the indicator to
    // 'I'.
    db::UpdateSql projeto =
        db::UpdateSql::forTable(d, QStringLiteral("PROJETOPESQUISA"),
                                {QStringLiteral("CodProjeto")}, {QStringLiteral("CodLinha")})
            .writesConstant(db::UpdateKind::Delete, QStringLiteral("CodLinha"),
                            QStringLiteral("NULL"))
            .writesConstant(db::UpdateKind::Delete, QStringLiteral("IndicadorVinculoProjeto"),
                            QStringLiteral("'I'"));
    // Written without the check: a compared write: the project picked (the
    // picker lists isolated projects only) takes this line and is marked
    // linked; only those two columns are written, and only while they hold
    // what the picker listed (isolated still), so another desk's link is
    // refused, not overwritten.
    projeto.setSql(db::UpdateKind::Insert,
                   {QStringLiteral("UPDATE PROJETOPESQUISA SET CodLinha = :CodLinha, "
                                   "IndicadorVinculoProjeto = 'L' WHERE CodProjeto = :CodProjeto "
                                   "AND CodLinha IS NULL AND IndicadorVinculoProjeto = 'I'")});
    QueryLinhaProjeto.setUpdateObject(projeto);
    // The project code is enough: the line is a column of the project, so a project has one line
    // at most.
    QueryLinhaProjeto.setKeyFields(QStringLiteral("CodProjeto"));

    // Area numbers restart in every program: the program counts too.
    QueryExclusao.setSql(QStringLiteral(
        "SELECT CodLinha, CodAreaConcentracao FROM LINHAPESQUISA WHERE CodPrograma = "
        ":CodPrograma AND CodAreaConcentracao = :CodAreaConcentracao"));
    // Both parameters come from the line shown when the set opens.
    QueryExclusao.setMasterSource(
        &QueryLinha, {QStringLiteral("CodPrograma"), QStringLiteral("CodAreaConcentracao")});

    // Read when the row is created, not when this is set up, so it is the code of the line then
    // shown.
    const auto daLinha = [this](db::DataSet& q) {
        q.field(QStringLiteral("CodLinha"))
            .setValue(QueryLinha.field(QStringLiteral("CodLinha")).value());
    };
    // The mapped message, once; a generated line code another desk took
    // meanwhile passes on, so that the save reads it again.
    const auto erro = [this](db::DataSet& q, const db::DbError& e, db::UpdateKind kind) {
        // The address comparison limits this to the line itself: a duplicate in a detail, such as
        // one area added twice, goes to the message below.
        if (e.kind() == db::DbError::Kind::DuplicateKey && kind == db::UpdateKind::Insert &&
            &q == &QueryLinha)
            return db::UpdateAction::Fail;
        frame::VerificaErro(e);
        return db::UpdateAction::Abort;
    };
    QueryLinha.events().updateError = erro;
    // QueryExclusao is left out: it is never edited and already has its own two master fields.
    for (db::QueryDataSet* q : {&QueryPesquisadorLinha, &QueryAreaLinha, &QueryPCLinha,
                                &QuerySetorLinha, &QueryLinhaTOGrupo, &QueryLinhaProjeto}) {
        q->setCachedUpdates(true);
        // The field name is also the name of the :CodLinha parameter in each of these statements.
        q->setMasterSource(&QueryLinha, {QStringLiteral("CodLinha")});
        q->events().newRecord = daLinha;
        q->events().updateError = erro;
    }
}

// The line opens first, because the details take their parameter from its row.
void TDadosLinha::AbreLinhaPesquisa()
{
    for (db::QueryDataSet* q : grupo())
        q->open();
}

void TDadosLinha::FechaLinhaPesquisa()
{
    // Closing drops what was not saved; the details close before their line.
    Cancela();
    // Not part of grupo, so the loop below would miss it.
    QueryExclusao.close();
    const QList<db::QueryDataSet*> todos = grupo();
    for (auto it = todos.rbegin(); it != todos.rend(); ++it)
        (*it)->close();
}

// Sets that are not open are skipped. An exception from the save leaves both the cached changes
// and m_pendentes in place, so the same call can be made again.
void TDadosLinha::Salva()
{
    QList<db::DataSet*> conjuntos;
    for (db::QueryDataSet* q : grupo())
        if (q->isActive())
            conjuntos << q;
    // The callback runs inside the transaction, after the data sets, in the order the statements
    // were added; a failing one undoes the rows too.
    db::saveUpdates(m_db, conjuntos, [this] {
        for (const db::Statement& st : m_pendentes)
            db::exec(m_db, st.sql, st.params);
    });
    // Reached only after a successful save, so no statement runs twice.
    m_pendentes.clear();
}

// Details are dropped before the line they hang on. Sets that are closed are passed over, so this
// may be called at any time, as FechaLinhaPesquisa and a failed deletion do.
void TDadosLinha::Cancela()
{
    const QList<db::QueryDataSet*> todos = grupo();
    for (auto it = todos.rbegin(); it != todos.rend(); ++it) {
        db::QueryDataSet* q = *it;
        if (!q->isActive())
            continue;
        // A row still being typed is not in the cache yet: cancel gives it up, then cancelUpdates
        // undoes the posted ones.
        if (q->state() == db::DataSetState::Edit || q->state() == db::DataSetState::Insert)
            q->cancel();
        q->cancelUpdates();
    }
    // These statements come from the post just undone; left here, the next Salva would run them
    // for a change that no longer exists.
    m_pendentes.clear();
    m_fimConfirmado = {};
}

// Looks at the sets as opened, so the line has to be open. The checks go from projects to groups
// to the area, and the first that fails gives the only message.
bool TDadosLinha::PodeExcluirLinha()
{
    const QString atencao = u8("Atenção!");
    if (!QueryLinhaProjeto.isEmpty()) {
        ui::msg().plain(u8("Não é possível excluir a Linha de Pesquisa. Desvincule-a do(s) "
                           "Projeto(s)!"),
                        atencao);
        return false;
    }
    if (!QueryLinhaTOGrupo.isEmpty()) {
        ui::msg().plain(u8("Não é possível excluir a Linha de Pesquisa. Desvincule-a do(s) "
                           "Grupo(s)!"),
                        atencao);
        return false;
    }
    if (QueryLinha.field(QStringLiteral("IndicadorVinculoLinha")).asString() ==
        QLatin1String("C")) {
        // A line without area finds none: it cannot go either.
        QueryExclusao.open();
        // The count includes the line itself: with 2 lines in the area one may go, with 1 the area
        // would be left empty and the deletion is refused.
        const int linhas = QueryExclusao.recordCount();
        // Closed at once, so that the next check counts afresh.
        QueryExclusao.close();
        if (linhas < 2) {
            ui::msg().plain(u8("Não é possível excluir a Linha de Pesquisa. Uma Área de "
                               "Concentração precisa ter pelo menos uma Linha de Pesquisa!"),
                            atencao);
            return false;
        }
    }
    return true;
}

// Projects are missing from the list because PodeExcluirLinha lets no line with projects through.
void TDadosLinha::ExcluiLinha()
{
    const QList<db::QueryDataSet*> detalhes{&QueryPesquisadorLinha, &QueryPCLinha, &QueryAreaLinha,
                                            &QuerySetorLinha, &QueryLinhaTOGrupo};
    try {
        for (db::QueryDataSet* q : detalhes) {
            q->first();
            // Each deletion shortens the set, so the loop ends when it is empty; no step to the
            // next row is needed. The rows leave the cache only.
            while (!q->isEmpty())
                q->deleteRecord();
        }
        // Deleted after its details, which depend on the line being the current row.
        QueryLinha.deleteRecord();
        QList<db::DataSet*> conjuntos{&QueryLinha};
        for (db::QueryDataSet* q : detalhes)
            conjuntos << q;
        db::saveUpdates(m_db, conjuntos);
    } catch (...) {
        // Nothing was deleted: the line and its rows come back.
        Cancela();
        // Passed on, so that the caller knows the line still exists.
        throw;
    }
}

// Ask for it at each use and test for null: the object goes with the main data module, and a kept
// pointer would outlive it.
TDadosLinha* DadosLinha()
{
    return GrupoDoModulo<TDadosLinha>();
}

} // namespace bolsas
