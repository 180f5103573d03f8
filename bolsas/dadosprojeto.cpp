/*
 * Keeps one row of PROJETOPESQUISA as master of seven dependent sets that follow it through
 * CodProjeto. The constructor gives each its SQL and rules; AbreProjetoPesquisa closes them, binds
 * today's date to the two team queries and opens them again, master first. Six sets take edits,
 * which stay cached until Salva writes them in one transaction, followed by the statements waiting
 * in m_pendentes; Cancela drops both. Scholarships and evaluations are only read.
 * UPDATEProjetoPesquisa and PodeExcluirProjeto bypass the cache and speak to the database
 * directly.
 */
#include "bolsas/dadosprojeto.h"

#include "bolsas/comunsbolsas.h"
#include "bolsas/conversoes.h"
#include "frame/dados.h"
#include "platform/db/clock.h"
#include "platform/db/dataset.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/ui/messages.h"

#include <QPointer>
#include <QStringList>

namespace bolsas {

namespace {

// For column and event names, which are plain ASCII; texts with accents go through u8 instead.
QString nome(const char* n)
{
    return QLatin1String(n);
}

// The project's columns this group writes; TituloConsulta keeps the title's
// search form and UnidadeOrigem the unit above LocalOrigem.
const char* const kColunasProjeto[] = {
    "CodProjeto",   "TituloProjeto",           "TituloConsulta",     "ObjetivoProjeto",
    "Descricao",    "IndicadorVinculoProjeto", "SitProjetoPesquisa", "DataInicio",
    "DataFim",      "DataPrevisaoFim",         "CodLinha",           "CodAreaConhecimento",
    "Bibliografia", "MotivacaoProjeto",        "MetodologiaProjeto", "JustificativaDesativacao",
    "LocalOrigem",  "UnidadeOrigem",           "LinhaTematica",      "CodProjetoPai"};

// Found by its key; every column read is compared, so that another desk's
// save is refused, not overwritten.
db::UpdateSql atualizacaoProjeto(const QSqlDatabase& base)
{
    // CodProjeto is taken out because it goes in as the key. Columns that P.* reads but the list
    // lacks, such as CodGrupo and CodComissao, are not written by this statement.
    QStringList colunas;
    for (const char* c : kColunasProjeto)
        if (nome(c) != QLatin1String("CodProjeto"))
            colunas << nome(c);
    return db::UpdateSql::forTable(db::Dialect::of(base), QStringLiteral("PROJETOPESQUISA"),
                                   {QStringLiteral("CodProjeto")}, colunas);
}

// The names of the team's activities, left out once past their validity.
QString atividades(const char* tabela)
{
    // The argument is the alias used in the query: "AP" gives AP.CodAtividadeTecnica. The validity
    // stands in the ON clause, so an expired activity only loses its name; in a WHERE the whole
    // participation would vanish. The comparison is strict: with :Hoje on 10 March, a validity of
    // 10 March is over and one of 11 March still counts. A query using this must have Hoje bound
    // before it opens.
    return QStringLiteral(
               "LEFT JOIN ATIVIDADETECNICA ATT ON (ATT.CodAtividadeTecnica = "
               "%1.CodAtividadeTecnica "
               "AND (ATT.DataValidade IS NULL OR ATT.DataValidade > :Hoje)) "
               "LEFT JOIN OUTRASATIVIDADES OUA ON (OUA.CodOutraAtividade = %1.CodOutraAtividade "
               "AND (OUA.DataValidade IS NULL OR OUA.DataValidade > :Hoje)) ")
        .arg(QLatin1String(tabela));
}

// The evaluating commission of each category and how it is named.
struct CategoriaComissao
{
    // Compared with CategoriaComissao of the table COMISSAO.
    int categoria;
    const char* tabela;
    bool nomeProprio; // a name of its own; the others are named by their unit
};
// Each row becomes one SELECT in configuraAvaliacoes. A new category needs a row here, or its
// evaluations are not listed; its table must have CodComissao and, depending on the flag,
// NomeComissao or CodOrgao.
const CategoriaComissao kCategorias[] = {
    {1, "COMISSAOPESQUISA", false}, {2, "COMISSAOTRELMOSIS", false},
    {3, "COMISSAOINTERNA", true},   {4, "COMISSAOEXTERNA", true},
    {5, "COMISSAOEXTENSAO", false}, {6, "COMISSAOGRADUACAO", false},
    {7, "CAMARA", false},           {kCategoriaComissaoEtica, "COMISSAOETICA", false},
};

// Builds the text of the calculated field SituacaoProjeto from the state and the date that belongs
// to it.
QString situacaoAvaliacao(db::DataSet& q)
{
    // A missing date gives an empty text, so the sentence then ends after "em".
    const auto data = [&q](const char* campo) {
        const db::Field f = q.field(nome(campo));
        return f.isNull() ? QString() : f.asDate().toString(QStringLiteral("dd/MM/yyyy"));
    };
    // State 0 is dated by the sending to the commission, the others by the commission's opinion.
    switch (q.field(QStringLiteral("Situacao")).asInteger()) {
    case 0:
        return QStringLiteral("Encaminhado em ") + data("DataEncaminhamento");
    case 1:
        return QStringLiteral("Visto em ") + data("DataParecer");
    case 2:
        return QStringLiteral("Aprovado em ") + data("DataParecer");
    // Every value other than 0, 1 and 2 ends here, not one particular number.
    default:
        return QStringLiteral("Indeferido em ") + data("DataParecer");
    }
}

} // namespace

// Adds a field that the SELECT does not supply; the set's calcFields handler has to fill it. The
// size should hold the longest text that handler can produce.
void CampoCalculado(db::DataSet& q, const char* nomeCampo, int tamanho)
{
    db::FieldDef campo;
    campo.name = nome(nomeCampo);
    campo.kind = db::FieldKind::Calculated;
    campo.size = tamanho;
    q.addField(campo);
}

// The code is compared exactly, capitals included; an empty or unknown one gives an empty text, so
// the list shows a blank instead of failing.
QString TextoParticipacao(const QString& forma)
{
    // A new form of participation needs a row here; the text must fit the 20 characters of the
    // Participacao fields. The longest now, "Aluno de doutorado", has 18.
    static const struct
    {
        const char* codigo;
        const char* texto;
    } kFormas[] = {{"C", "Coordenador"},
                   {"P", "Pesquisador"},
                   {"T", "Técnico"},
                   {"D", "Aluno de doutorado"},
                   {"M", "Aluno de mestrado"},
                   {"G", "Aluno de graduação"},
                   {"X", "Outra"}};
    for (const auto& f : kFormas)
        if (forma == QLatin1String(f.codigo))
            return u8(f.texto);
    return {};
}

// m_db comes last in the list, and the configuration in the body already relies on it.
// configuraListas also completes the team sets that configuraEquipes began, giving them caching,
// the master link and the project code for new rows.
TDadosProjeto::TDadosProjeto(const QSqlDatabase& database, QObject* parent)
    : QObject(parent), QueryProjetoPesq(database), QueryAtivPesqProjeto(database),
      QueryPesquisadorExternoProjeto(database), QueryApoioExternoProjeto(database),
      QueryPCProjeto(database), QueryURL(database), QueryBolsaProjeto(database),
      QueryAvaliacoes(database), m_db(database)
{
    setObjectName(QStringLiteral("DadosProjeto"));
    configuraProjeto();
    configuraEquipes();
    configuraListas();
    configuraAvaliacoes();
}

TDadosProjeto::~TDadosProjeto() = default;

// The project is read with the names belonging to its codes. The knowledge area is joined without
// LEFT, so a project is found only if its area exists; line, group, commission, unit and legal
// document may be missing.
void TDadosProjeto::configuraProjeto()
{
    QueryProjetoPesq.setSql(QStringLiteral(
        "SELECT P.*, L.NomeLinhaPesquisa, A.NomeAreaConhecimento, G.NomeGrupo, "
        "CP.CodOrgao, OC.NomeOrgao, D.IdentificacaoDocumento FROM PROJETOPESQUISA P "
        "LEFT JOIN LINHAPESQUISA L ON L.CodLinha = P.CodLinha "
        "JOIN AREACONHECIMENTO A ON A.CodAreaConhecimento = P.CodAreaConhecimento "
        "LEFT JOIN GRUPOPESQUISA G ON G.CodGrupo = P.CodGrupo "
        "LEFT JOIN COMISSAOPESQUISA CP ON CP.CodComissao = P.CodComissao "
        "LEFT JOIN ADMINI.ORGAO OC ON OC.CodOrgao = CP.CodOrgao "
        "LEFT JOIN ADMINI.DIPLOMALEGAL D ON D.DiplomaLegal = P.DiplomaLegalAprovEtica "
        "WHERE P.CodProjeto = :CodProjeto"));
    // Posted changes wait in memory, so the project and its lists can go to the database together.
    QueryProjetoPesq.setCachedUpdates(true);
    QueryProjetoPesq.setKeyFields(QStringLiteral("CodProjeto"));
    QueryProjetoPesq.setUpdateObject(atualizacaoProjeto(QueryProjetoPesq.database()));
    // The code of a new project is settled by the save, not at the moment the row is inserted on
    // screen.
    QueryProjetoPesq.addKeyGenerator(
        {.field = QStringLiteral("CodProjeto"), .table = QStringLiteral("PROJETOPESQUISA")});
    auto& e = QueryProjetoPesq.events();
    // A new project starts as linked, 'L'; 'I' is the mark of a project without a line. Being set
    // at insertion, it can still be changed before the post.
    e.afterInsert = [](db::DataSet& q) {
        q.field(QStringLiteral("IndicadorVinculoProjeto")).setValue(QStringLiteral("L"));
    };
    e.beforePost = [this](db::DataSet& q) { projetoBeforePost(q); };
    // Each cached change of the project row is handed to aplicaProjeto with its kind, insert,
    // modify or delete, and the result tells the save how it went.
    e.updateRecord = [this](db::DataSet& q, db::UpdateKind kind) { return aplicaProjeto(q, kind); };
}

// Sets up the two team lists: people registered in the person view and outside researchers known
// by name only. Both show the form of participation and the activity names in the same way.
void TDadosProjeto::configuraEquipes()
{
    const db::Dialect d = db::Dialect::of(m_db);
    // Shared by both sets, which name the code and the calculated field alike.
    const auto participacao = [](db::DataSet& q) {
        q.field(QStringLiteral("Participacao"))
            .setValue(TextoParticipacao(q.field(QStringLiteral("FormaParticipacao")).asString()));
    };

    // The text is joined from three pieces, so each of the first two must end in a space. The left
    // join keeps a participation whose person is not found, with an empty name.
    QueryAtivPesqProjeto.setSql(
        QStringLiteral("SELECT AP.CodProjeto, AP.CodPessoa, AP.DataInicio, AP.DataFim, "
                       "AP.FormaParticipacao, AP.CodAtividadeTecnica, AP.CodOutraAtividade, "
                       "PE.NomePessoa, ATT.NomeAtividadeTecnica, OUA.NomeOutraAtividade "
                       "FROM ATIVIDADEPESQUISA AP "
                       "LEFT JOIN ADMINI.v_PESSOA PE ON PE.CodPessoa = AP.CodPessoa ") +
        atividades("AP") +
        QStringLiteral("WHERE AP.CodProjeto = :CodProjeto ORDER BY AP.FormaParticipacao, "
                       "AP.DataInicio, PE.NomePessoa"));
    // Only the end of a stored participation changes.
    QueryAtivPesqProjeto.setUpdateObject(
        db::UpdateSql::forTable(d, QStringLiteral("ATIVIDADEPESQUISA"),
                                {QStringLiteral("CodProjeto"), QStringLiteral("CodPessoa"),
                                 QStringLiteral("DataInicio")},
                                {QStringLiteral("DataFim"), QStringLiteral("FormaParticipacao"),
                                 QStringLiteral("CodAtividadeTecnica"),
                                 QStringLiteral("CodOutraAtividade")})
            .writes(db::UpdateKind::Modify, {QStringLiteral("DataFim")}));
    // The start date belongs to the key, so one person can take part in the same project several
    // times, in separate periods. It also explains why the start of a stored row is not among the
    // columns changed.
    QueryAtivPesqProjeto.setKeyFields(QStringLiteral("CodProjeto;CodPessoa;DataInicio"));
    CampoCalculado(QueryAtivPesqProjeto, "Participacao", 20);
    QueryAtivPesqProjeto.events().calcFields = participacao;
    // The rules for a participation run at post, before the row reaches the cache; the next
    // handler does the same for a deletion.
    QueryAtivPesqProjeto.events().beforePost = [this](db::DataSet& q) { equipeBeforePost(q); };
    QueryAtivPesqProjeto.events().beforeDelete = [this](db::DataSet& q) { equipeBeforeDelete(q); };

    // The project's own dates come along under the names InicioProjeto and FimProjeto, since the
    // participation has a DataInicio and DataFim too. They are the stored dates, as read at
    // opening, and do not follow edits made to the project meanwhile.
    QueryPesquisadorExternoProjeto.setSql(
        QStringLiteral("SELECT PX.CodProjeto, PX.NrSeq, PX.NomePesquisador, PX.CodOrgao, "
                       "PX.DataInicio, PX.DataFim, PX.FormaParticipacao, "
                       "PX.CodAtividadeTecnica, PX.CodOutraAtividade, "
                       "ATT.NomeAtividadeTecnica, OUA.NomeOutraAtividade, O.NomeOrgao, "
                       "P.DataInicio AS InicioProjeto, P.DataFim AS FimProjeto "
                       "FROM PESQUISADOREXTERNO PX "
                       "JOIN PROJETOPESQUISA P ON P.CodProjeto = PX.CodProjeto "
                       "LEFT JOIN ADMINI.ORGAO O ON O.CodOrgao = PX.CodOrgao ") +
        atividades("PX") + QStringLiteral("WHERE PX.CodProjeto = :CodProjeto ORDER BY PX.NrSeq"));
    // An outside researcher has no person code and names can repeat, so a number within the
    // project identifies the row. Here all the other columns may be changed later, unlike in the
    // list above. The unit, activity and project columns from the joins are not written.
    QueryPesquisadorExternoProjeto.setUpdateObject(db::UpdateSql::forTable(
        d, QStringLiteral("PESQUISADOREXTERNO"),
        {QStringLiteral("CodProjeto"), QStringLiteral("NrSeq")},
        {QStringLiteral("NomePesquisador"), QStringLiteral("CodOrgao"),
         QStringLiteral("DataInicio"), QStringLiteral("DataFim"),
         QStringLiteral("FormaParticipacao"), QStringLiteral("CodAtividadeTecnica"),
         QStringLiteral("CodOutraAtividade")}));
    QueryPesquisadorExternoProjeto.setKeyFields(QStringLiteral("CodProjeto;NrSeq"));
    // Numbered within the project, read again inside the save.
    QueryPesquisadorExternoProjeto.addKeyGenerator({.field = QStringLiteral("NrSeq"),
                                                    .table = QStringLiteral("PESQUISADOREXTERNO"),
                                                    .scopeFields = {QStringLiteral("CodProjeto")}});
    CampoCalculado(QueryPesquisadorExternoProjeto, "Participacao", 20);
    QueryPesquisadorExternoProjeto.events().calcFields = participacao;
}

// Sets up the lists without team rules, then wires what all the project's editable lists share. It
// runs after configuraEquipes and must not assign the events that method has set.
void TDadosProjeto::configuraListas()
{
    const db::Dialect d = db::Dialect::of(m_db);
    const QStringList projetoEOrgao{QStringLiteral("CodProjeto"), QStringLiteral("CodOrgao")};
    // EXISTS lets through only units that are also in ORGAOEXTERNO, and it does so without
    // repeating a row, as a further join might.
    QueryApoioExternoProjeto.setSql(QStringLiteral(
        "SELECT AE.CodProjeto, AE.CodOrgao, O.NomeOrgao, O.SiglaOrgao "
        "FROM APOIOEXTERNOPROJETO AE JOIN ADMINI.ORGAO O ON O.CodOrgao = AE.CodOrgao "
        "WHERE AE.CodProjeto = :CodProjeto AND EXISTS (SELECT 1 FROM ADMINI.ORGAOEXTERNO OE "
        "WHERE OE.CodOrgao = AE.CodOrgao) ORDER BY O.NomeOrgao"));
    // Project and unit are the whole row, so both are keys and no other column is left to write.
    QueryApoioExternoProjeto.setUpdateObject(
        db::UpdateSql::forTable(d, QStringLiteral("APOIOEXTERNOPROJETO"), projetoEOrgao, {}));
    QueryApoioExternoProjeto.setKeyFields(QStringLiteral("CodProjeto;CodOrgao"));

    QueryPCProjeto.setSql(QStringLiteral("SELECT CodProjeto, PalavraChave FROM PALAVRACHPROJETO "
                                         "WHERE CodProjeto = :CodProjeto ORDER BY PalavraChave"));
    // The keyword is itself part of the key, so the same word cannot be told apart twice in one
    // project.
    QueryPCProjeto.setUpdateObject(db::UpdateSql::forTable(
        d, QStringLiteral("PALAVRACHPROJETO"),
        {QStringLiteral("CodProjeto"), QStringLiteral("PalavraChave")}, {}));
    QueryPCProjeto.setKeyFields(QStringLiteral("CodProjeto;PalavraChave"));

    QueryURL.setSql(QStringLiteral("SELECT CodProjeto, NrSeqURL, URLProjeto FROM "
                                   "URLPROJETOPESQUISA WHERE CodProjeto = :CodProjeto "
                                   "ORDER BY NrSeqURL"));
    // The number identifies the row, so the address can be corrected in place without losing its
    // position in the list.
    QueryURL.setUpdateObject(
        db::UpdateSql::forTable(d, QStringLiteral("URLPROJETOPESQUISA"),
                                {QStringLiteral("CodProjeto"), QStringLiteral("NrSeqURL")},
                                {QStringLiteral("URLProjeto")}));
    QueryURL.setKeyFields(QStringLiteral("CodProjeto;NrSeqURL"));
    // Counted within CodProjeto, so each project has its own sequence.
    QueryURL.addKeyGenerator({.field = QStringLiteral("NrSeqURL"),
                              .table = QStringLiteral("URLPROJETOPESQUISA"),
                              .scopeFields = {QStringLiteral("CodProjeto")}});

    // The project's quota scholarships, read only; the dates are the link's.
    QueryBolsaProjeto.setSql(QStringLiteral(
        "SELECT BOLSA.CodBolsa, ORGAO.NomeOrgao, TP.NomeBolsa, PF.NomeProgramaFomento, "
        "BOLSA.StatusBolsa, BOLSA.SitBolsa, BP.DataSolicitacao, BP.DataInicio, BP.DataFim, "
        "BOLSA.Quota, BOLSA.IndicadorVinculoBolsa, PB.IndicadorAtualizacao "
        "FROM BOLSAPROJETO BP "
        "JOIN BOLSA ON (BOLSA.CodBolsa = BP.CodBolsa) "
        "JOIN PROGRAMABOLSAS PB ON (PB.CodProgramaBolsas = BOLSA.CodProgramaBolsas) "
        "JOIN ADMINI.ORGAO ORGAO ON (ORGAO.CodOrgao = PB.CodOrgao) "
        "JOIN TIPOBOLSA TP ON (TP.CodTipoBolsa = PB.CodTipoBolsa) "
        "LEFT JOIN PROGRAMAFOMENTO PF ON (BOLSA.CodProgramaFomento = PF.CodProgramaFomento) "
        "WHERE BP.CodProjeto = :CodProjeto ORDER BY ORGAO.NomeOrgao"));

    // New rows of a list belong to the project shown.
    const auto doProjeto = [this](db::DataSet& q) {
        // Read when the event fires, so it is the project current at that moment, not the one at
        // construction.
        q.field(QStringLiteral("CodProjeto"))
            .setValue(QueryProjetoPesq.field(QStringLiteral("CodProjeto")).value());
    };
    // QueryBolsaProjeto is absent because no rows are added to it.
    for (db::QueryDataSet* q : {&QueryAtivPesqProjeto, &QueryPesquisadorExternoProjeto,
                                &QueryApoioExternoProjeto, &QueryPCProjeto, &QueryURL})
        q->events().newRecord = doProjeto;
    // The code is set again at post, so the stored row carries the one the project has by then.
    // QueryAtivPesqProjeto must stay out: it already has a beforePost of its own, which this
    // assignment would replace.
    for (db::QueryDataSet* q : {&QueryPCProjeto, &QueryURL})
        q->events().beforePost = doProjeto;
    for (db::QueryDataSet* q :
         {&QueryAtivPesqProjeto, &QueryPesquisadorExternoProjeto, &QueryApoioExternoProjeto,
          &QueryPCProjeto, &QueryURL, &QueryBolsaProjeto}) {
        q->setCachedUpdates(true);
        // The field has the name of the :CodProjeto parameter in each statement, so moving the
        // master to another project moves the lists as well.
        q->setMasterSource(&QueryProjetoPesq, {QStringLiteral("CodProjeto")});
    }
}

// Puts together one query out of a SELECT per commission category, because the name of a
// commission lies in a different table for each.
void TDadosProjeto::configuraAvaliacoes()
{
    QStringList partes;
    for (const CategoriaComissao& c : kCategorias) {
        const QString tabela = QLatin1String(c.tabela);
        // Both forms must give the same columns in the same order, as UNION ALL matches them by
        // position. Row 3 reads T.NomeComissao from COMISSAOINTERNA where the category is 3; row 7
        // joins CAMARA and takes the name of its unit, under the alias NomeComissao. The left join
        // to the unit keeps an evaluation whose unit is not found.
        partes << (c.nomeProprio
                       ? QStringLiteral("SELECT AV.CodProjeto, AV.CodComissao, AV.Situacao, "
                                        "AV.DataEncaminhamento, AV.DataParecer, T.NomeComissao "
                                        "FROM AVALIACAOPROJETO AV JOIN COMISSAO C ON "
                                        "C.CodComissao = AV.CodComissao JOIN %1 T ON "
                                        "T.CodComissao = AV.CodComissao WHERE "
                                        "C.CategoriaComissao = %2")
                       : QStringLiteral("SELECT AV.CodProjeto, AV.CodComissao, AV.Situacao, "
                                        "AV.DataEncaminhamento, AV.DataParecer, "
                                        "O.NomeOrgao AS NomeComissao FROM AVALIACAOPROJETO AV "
                                        "JOIN COMISSAO C ON C.CodComissao = AV.CodComissao "
                                        "JOIN %1 T ON T.CodComissao = AV.CodComissao "
                                        "LEFT JOIN ADMINI.ORGAO O ON O.CodOrgao = T.CodOrgao "
                                        "WHERE C.CategoriaComissao = %2"))
                      .arg(tabela)
                      .arg(c.categoria);
    }
    // Wrapping the union lets a single :CodProjeto and a single ORDER BY serve all the branches.
    QueryAvaliacoes.setSql(QStringLiteral("SELECT * FROM (%1) X WHERE X.CodProjeto = :CodProjeto "
                                          "ORDER BY X.DataEncaminhamento, X.NomeComissao")
                               .arg(partes.join(QStringLiteral(" UNION ALL "))));
    // The longest text, "Encaminhado em " with its date, takes 15 plus 10 characters, within the
    // 30.
    CampoCalculado(QueryAvaliacoes, "SituacaoProjeto", 30);
    QueryAvaliacoes.events().calcFields = [](db::DataSet& q) {
        q.field(QStringLiteral("SituacaoProjeto")).setValue(situacaoAvaliacao(q));
    };
    // Linked here and not in configuraListas, because this set has no write statements and needs
    // no caching.
    QueryAvaliacoes.setMasterSource(&QueryProjetoPesq, {QStringLiteral("CodProjeto")});
}

// The caller sets CodProjeto on QueryProjetoPesq beforehand; nothing here does. Closing everything
// first makes a repeated call read the database again.
void TDadosProjeto::AbreProjetoPesquisa()
{
    // The details close before their master.
    for (db::QueryDataSet* q : {&QueryAvaliacoes, &QueryBolsaProjeto, &QueryURL, &QueryPCProjeto,
                                &QueryApoioExternoProjeto, &QueryPesquisadorExternoProjeto,
                                &QueryAtivPesqProjeto, &QueryProjetoPesq})
        q->close();
    // Activities past their validity are named no more.
    const QDate hoje = db::Clock::nowOn(m_db).date();
    // Must happen before the opening: these are the two statements built with atividades, and both
    // contain :Hoje.
    for (db::QueryDataSet* q : {&QueryAtivPesqProjeto, &QueryPesquisadorExternoProjeto})
        q->setParam(QStringLiteral("Hoje"), hoje);
    // The project opens first, since the other sets take their code from its row.
    for (db::QueryDataSet* q : {&QueryProjetoPesq, &QueryAtivPesqProjeto,
                                &QueryPesquisadorExternoProjeto, &QueryApoioExternoProjeto,
                                &QueryPCProjeto, &QueryURL, &QueryBolsaProjeto, &QueryAvaliacoes})
        q->open();
}

// The project leads the list, so that a new one exists before rows that refer to it. The
// scholarship and evaluation sets are left out, having nothing to write.
void TDadosProjeto::Salva()
{
    QList<db::DataSet*> conjuntos;
    for (db::QueryDataSet* q :
         {&QueryProjetoPesq, &QueryAtivPesqProjeto, &QueryPesquisadorExternoProjeto,
          &QueryApoioExternoProjeto, &QueryPCProjeto, &QueryURL})
        if (q->isActive())
            conjuntos << q;
    // The team follows the project's dates in the same transaction, after the
    // project row: a refused save changes no participation.
    db::saveUpdates(m_db, conjuntos, [this] {
        // Run in the order they were added; a failure here undoes the data set changes as well.
        for (const db::Statement& st : m_pendentes)
            db::exec(m_db, st.sql, st.params);
    });
    // An exception skips this line, so the statements stay ready for another attempt along with
    // the cached changes.
    m_pendentes.clear();
}

// Goes through the lists first and the project last, so that no list loses its master while it
// still holds changes.
void TDadosProjeto::Cancela()
{
    for (db::QueryDataSet* q :
         {&QueryAtivPesqProjeto, &QueryPesquisadorExternoProjeto, &QueryApoioExternoProjeto,
          &QueryPCProjeto, &QueryURL, &QueryProjetoPesq}) {
        if (!q->isActive())
            continue;
        // An unposted row is given up first; cancelUpdates then takes back the posted ones.
        if (q->state() == db::DataSetState::Edit || q->state() == db::DataSetState::Insert)
            q->cancel();
        q->cancelUpdates();
    }
    // They were derived from edits that are now gone, and the next Salva would otherwise still run
    // them.
    m_pendentes.clear();
}

// Marks the project with the time and the user of the last update. It writes at once, outside the
// cache and without starting a transaction itself, and needs the project open, since the condition
// is built from the row as read.
void TDadosProjeto::UPDATEProjetoPesquisa(qlonglong codPessoaUsuario)
{
    // The project as this window read it: another desk's save since is
    // refused, not stamped over.
    const db::RowAsRead lido = QueryProjetoPesq.rowAsRead(QStringLiteral("PROJETOPESQUISA"),
                                                          {QStringLiteral("CodProjeto")});
    // The condition in lido.asRead has parameters of its own, so their values are taken over first
    // and D and U added beside them.
    db::Params p = lido.params;
    // The time comes from the clock of the connection, as the date in AbreProjetoPesquisa does.
    p.insert(QStringLiteral("D"), db::Clock::nowOn(m_db));
    p.insert(QStringLiteral("U"), codPessoaUsuario);
    // If any compared value has changed since the reading, the WHERE finds no row, and a call
    // meant for exactly one row cannot pass that off as success.
    db::execOneRow(m_db,
                   QStringLiteral("UPDATE PROJETOPESQUISA SET DataUltimaAtu = :D, "
                                  "UsuarioUltimaAtu = :U WHERE ") +
                       lido.asRead,
                   p);
}

// Asks the database about the code given, so the project need not be open and unsaved edits play
// no part. It deletes nothing.
bool TDadosProjeto::PodeExcluirProjeto(qlonglong codProjeto) const
{
    // The order decides which message appears when several tables refer to the project. Another
    // table that refers to projects is added as a row here.
    static const struct
    {
        const char* tabela;
        const char* mensagem;
    } kReferencias[] = {
        {"BOLSAPROJETO", "Exclusão não permitida. Existe(m) referência(s) ao projeto."},
        {"AVALIACAOPROJETO", "Exclusão não permitida. Existe(m) referência(s) ao projeto em "
                             "comissão(ões) de avaliação."},
        {"ALUNODISCIPLINAPG", "Exclusão não permitida. Existe(m) aluno(s) de pós-graduação \r\nda "
                              "modalidade sanduiche ou pós-doutorado associado(s) ao \r\nprojeto."},
        {"PROJETOPESQUISAALUNOPG", "Exclusão não permitida. Existe(m) aluno(s) de pós-graduação "
                                   "\r\nem projeto de tese/dissertação associado(s) ao projeto."},
    };
    for (const auto& r : kReferencias) {
        // A table name cannot be a bound parameter, so it is put into the text from the constants
        // above; the project code is bound.
        const QVariant achado =
            db::selectValue(m_db,
                            QStringLiteral("SELECT CodProjeto FROM %1 WHERE CodProjeto = :C")
                                .arg(QLatin1String(r.tabela)),
                            {{QStringLiteral("C"), codProjeto}});
        // An invalid value means no row was found. The column read is the one compared, so a row
        // that is found cannot give null.
        if (achado.isValid()) {
            ui::msg().plain(u8(r.mensagem));
            // Stops at the first reference, so the user sees one message and the remaining tables
            // are not queried.
            return false;
        }
    }
    return true;
}

// Goes through the same helper as DadosLinha, so the two groups are obtained in the same way.
TDadosProjeto* DadosProjeto()
{
    return GrupoDoModulo<TDadosProjeto>();
}

} // namespace bolsas
