/*
 * Keeps the datasets of one program and the rules that run when their rows are posted, written or
 * saved. The constructor gives each dataset its select, write statements, keys and events;
 * AbrePrograma then reads the program and the details that follow it as master, and AbreIndices
 * adds the index lists when they are wanted. Edits wait in the caches until Salva hands the open
 * datasets to one save, where a new program also gets its committee and its associated unit.
 * SalvaEndereco stands apart: it writes the unit's address in a save of its own, from texts given
 * by the caller. A refused rule throws db::Abort, which ends the post.
 */
#include "cursos/dadosprograma.h"

#include "cursos/diplomasubstituido.h"
#include "cursos/texto.h"
#include "frame/dados.h"
#include "frame/verificaerro.h"
#include "platform/db/clock.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/holdasread.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/updatesql.h"
#include "platform/ui/messages.h"
#include "platform/util/validationerror.h"

#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QStringList>
#include <algorithm>
#include <optional>

namespace cursos {

namespace {

// A null that still carries its type, for statements that bind a missing number or date as a
// parameter.
QVariant nulo(QMetaType::Type type)
{
    return QVariant(QMetaType(type));
}

// The date at midnight, as the date columns are bound: 2020-03-01 becomes 2020-03-01 00:00. An
// invalid date becomes a null of the date and time type.
QVariant dataOuNulo(const QDate& data)
{
    return data.isValid() ? QVariant(QDateTime(data, QTime(0, 0))) : nulo(QMetaType::QDateTime);
}

// The numeric value of a code, or nothing for a code that is not a number.
std::optional<qlonglong> numero(const QVariant& valor)
{
    // Blanks around the code are dropped first, so " 12 " gives 12. "12A", an empty text and a
    // null give nothing instead of 0, which lets the caller skip them.
    bool ok = false;
    const qlonglong n = valor.toString().trimmed().toLongLong(&ok);
    return ok ? std::optional<qlonglong>(n) : std::nullopt;
}

// Detail statements: the row found by the old values of its key.
db::UpdateSql tabelaPrograma(const QSqlDatabase& c, const char* nome, const QStringList& chave,
                             const QStringList& outros)
{
    return db::UpdateSql::forTable(db::Dialect::of(c), u8(nome), chave, outros);
}

// Hands the error to VerificaErro and then answers Abort, so the failed row is neither skipped nor
// taken as written.
db::UpdateAction erroDeAtualizacao(const db::DbError& erro)
{
    frame::VerificaErro(erro);
    return db::UpdateAction::Abort;
}

// The address columns of a unit, in the order of EnderecoPrograma.
struct ColunaEndereco
{
    const char* coluna;
    // A pointer to the member, so that one loop in SalvaEndereco can read each text out of
    // whichever EnderecoPrograma it is given.
    db::ShownText EnderecoPrograma::*valor;
    // Set for columns that hold a number: SalvaEndereco strips dots and dashes from the text and
    // converts it before binding.
    bool numerica;
};
// SalvaEndereco compares these columns with what QueryPrograma read, so a column added here must
// also be in that dataset's select, taken from ADMINI.ORGAO.
const ColunaEndereco kColunasEndereco[] = {
    {"Logradouro", &EnderecoPrograma::Logradouro, false},
    {"NrLogradouro", &EnderecoPrograma::NrLogradouro, true},
    {"ComplementoLogradouro", &EnderecoPrograma::ComplementoLogradouro, false},
    {"Bairro", &EnderecoPrograma::Bairro, false},
    {"Cidade", &EnderecoPrograma::Cidade, false},
    {"CEP", &EnderecoPrograma::CEP, true},
    {"Telefone", &EnderecoPrograma::Telefone, false},
    {"Fax", &EnderecoPrograma::Fax, false},
    {"EMail", &EnderecoPrograma::EMail, false},
};

} // namespace

// Each dataset gets the same connection that m_db keeps, which lets Salva write them together and
// lets the lookups made inside a save see its rows.
TDadosPrograma::TDadosPrograma(const QSqlDatabase& database, QObject* parent)
    : QObject(parent), QueryPrograma(database), QueryAreaConcentracao(database),
      QueryProgramaLinha(database), QueryOrgaoAssociado(database), QueryProgramaProjeto(database),
      QueryAvaliacaoProgramaPG(database), QueryAproveitamento(database), QueryMinimoAprov(database),
      QueryTipoAproveitamento(database), m_db(database), m_queryCoordenador(database)
{
    setObjectName(QStringLiteral("DadosPrograma"));
    // The person now holding the post that heads the unit: the post is marked 'S' and the
    // occupation has no end date. Coordenador sets the parameter and runs it.
    m_queryCoordenador.setSql(QStringLiteral(
        "SELECT P.NomePessoa FROM ADMINI.QUADROFUNCOES QF "
        "JOIN ADMINI.HISTORICOOCUPACAOFUNCAO HOF ON HOF.NrSeqFuncao = QF.NrSeqFuncao "
        "JOIN ADMINI.SERVIDOR S ON S.MatriculaServidor = HOF.MatriculaServidor "
        "JOIN ADMINI.v_PESSOA P ON P.CodPessoa = S.CodPessoa "
        "WHERE QF.CodOrgao = :CodOrgao AND QF.DirigenteOrgao = 'S' AND HOF.DataFim IS NULL"));
    configuraPrograma();
    configuraDetalhes();
    configuraIndices();
}

TDadosPrograma::~TDadosPrograma() = default;

void TDadosPrograma::configuraPrograma()
{
    // The left joins keep the program's row when it has no knowledge area, unit or legal
    // instrument. CodOrgaoEndereco repeats the unit's code, but from ADMINI.ORGAO itself: it is
    // null when no such unit exists, and SalvaEndereco uses it as the key of the address row.
    QueryPrograma.setSql(QStringLiteral(
        "SELECT P.CodPrograma, P.CodCAPES, P.CodAreaConhecimento, P.CodOrgao, P.HomePage, "
        "A.NomeAreaConhecimento, O.NomeOrgao, O.SiglaOrgao, O.Logradouro, O.NrLogradouro, "
        "O.ComplementoLogradouro, O.Bairro, O.Cidade, O.CEP, O.Telefone, O.Fax, O.EMail, "
        "P.DiplomaLegal, D.IdentificacaoDocumento, O.CodOrgaoHierarquicamSuperior, "
        "P.IndicadorMultidisciplinar, O.CodOrgao AS CodOrgaoEndereco FROM PROGRAMAPG P "
        "LEFT JOIN AREACONHECIMENTO A ON A.CodAreaConhecimento = P.CodAreaConhecimento "
        "LEFT JOIN ADMINI.ORGAO O ON O.CodOrgao = P.CodOrgao "
        "LEFT JOIN ADMINI.DIPLOMALEGAL D ON D.DiplomaLegal = P.DiplomaLegal "
        "WHERE P.CodPrograma = :Codigo"));
    QueryPrograma.setCachedUpdates(true);
    QueryPrograma.setKeyFields(QStringLiteral("CodPrograma"));
    // Only PROGRAMAPG columns are written here. The joined names are for show, and the address
    // columns belong to the unit and go through SalvaEndereco.
    QueryPrograma.setUpdateObject(tabelaPrograma(
        m_db, "PROGRAMAPG", {QStringLiteral("CodPrograma")},
        {QStringLiteral("CodOrgao"), QStringLiteral("DiplomaLegal"), QStringLiteral("HomePage"),
         QStringLiteral("CodCAPES"), QStringLiteral("CodAreaConhecimento"),
         QStringLiteral("IndicadorMultidisciplinar")}));
    QueryPrograma.addKeyGenerator(
        {.field = QStringLiteral("CodPrograma"), .table = QStringLiteral("PROGRAMAPG")});
    // The coordinator's name is no column of the select: it is declared as a calculated field and
    // filled by calcFields below.
    db::FieldDef coordenador;
    coordenador.name = QStringLiteral("NomePessoa");
    coordenador.kind = db::FieldKind::Calculated;
    coordenador.size = 72;
    QueryPrograma.addField(coordenador);

    auto& e = QueryPrograma.events();
    // Runs one query through Coordenador each time the row is calculated; a program without a unit
    // gets an empty name and costs no query.
    e.calcFields = [this](db::DataSet& q) {
        const db::Field orgao = q.field(QStringLiteral("CodOrgao"));
        q.field(QStringLiteral("NomePessoa"))
            .setValue(orgao.isNull() ? QString() : Coordenador(orgao.asInteger()));
    };
    // The window's tree of concentration areas belongs to the current program, so it is rebuilt
    // when the row changes. Without a window there is nothing to rebuild.
    e.afterScroll = [this](db::DataSet&) {
        if (m_janela)
            m_janela->CriaArvoreAreaConcentracao();
    };
    // With this handler the dataset leaves the writing of the row to aplicaPrograma, which
    // therefore has to apply the statements itself.
    e.updateRecord = [this](db::DataSet& q, db::UpdateKind kind) {
        return aplicaPrograma(q, kind);
    };
}

void TDadosPrograma::configuraDetalhes()
{
    const auto erro = [](db::DataSet&, const db::DbError& e, db::UpdateKind) {
        return erroDeAtualizacao(e);
    };
    // Used twice: as the scope in which area codes are numbered, and as the field that links the
    // details to the program.
    const QStringList programa{QStringLiteral("CodPrograma")};

    QueryAreaConcentracao.setSql(QStringLiteral(
        "SELECT CodPrograma, CodAreaConcentracao, NomeAreaConcentracao, DataInicio, DataFim, "
        "CodCAPES FROM AREACONCENTRACAO WHERE CodPrograma = :CodPrograma "
        "ORDER BY NomeAreaConcentracao"));
    QueryAreaConcentracao.setUpdateObject(
        tabelaPrograma(m_db, "AREACONCENTRACAO",
                       {QStringLiteral("CodPrograma"), QStringLiteral("CodAreaConcentracao")},
                       {QStringLiteral("NomeAreaConcentracao"), QStringLiteral("DataInicio"),
                        QStringLiteral("DataFim"), QStringLiteral("CodCAPES")}));
    QueryAreaConcentracao.setKeyFields(QStringLiteral("CodPrograma;CodAreaConcentracao"));
    // The scope makes the area's code count within its program, in line with the two-column key:
    // programs 5 and 6 can each have an area 1.
    QueryAreaConcentracao.addKeyGenerator({.field = QStringLiteral("CodAreaConcentracao"),
                                           .table = QStringLiteral("AREACONCENTRACAO"),
                                           .scopeFields = programa});
    QueryAreaConcentracao.events().beforePost = [this](db::DataSet& q) { areaBeforePost(q); };

    QueryProgramaLinha.setSql(QStringLiteral(
        "SELECT CodLinha, NomeLinhaPesquisa, Descricao, DataInicio, DataFim, SitLinhaPesquisa, "
        "IndicadorVinculoLinha, CodPrograma, CodAreaConcentracao, CodOrgao, CodPessoa "
        "FROM LINHAPESQUISA WHERE CodPrograma = :CodPrograma ORDER BY NomeLinhaPesquisa"));
    // A line is found by CodLinha alone; its program, area, unit and person are ordinary columns
    // that an edit can change.
    QueryProgramaLinha.setUpdateObject(
        tabelaPrograma(m_db, "LINHAPESQUISA", {QStringLiteral("CodLinha")},
                       {QStringLiteral("NomeLinhaPesquisa"), QStringLiteral("Descricao"),
                        QStringLiteral("DataInicio"), QStringLiteral("DataFim"),
                        QStringLiteral("SitLinhaPesquisa"), QStringLiteral("IndicadorVinculoLinha"),
                        QStringLiteral("CodPrograma"), QStringLiteral("CodAreaConcentracao"),
                        QStringLiteral("CodOrgao"), QStringLiteral("CodPessoa")}));
    QueryProgramaLinha.setKeyFields(QStringLiteral("CodLinha"));
    QueryProgramaLinha.addKeyGenerator(
        {.field = QStringLiteral("CodLinha"), .table = QStringLiteral("LINHAPESQUISA")});
    QueryProgramaLinha.events().beforePost = [this](db::DataSet& q) { linhaBeforePost(q); };

    // The unit's code and the row's (null for a program without superior unit).
    QueryOrgaoAssociado.setSql(
        QStringLiteral("SELECT O.NomeOrgao, O.CodOrgao, OA.CodOrgao AS CodOrgao_1, OA.CodPrograma, "
                       "OA.DataInicio, OA.DataFim FROM ORGAOASSOCIADO OA "
                       "LEFT JOIN ADMINI.ORGAO O ON O.CodOrgao = OA.CodOrgao "
                       "WHERE OA.CodPrograma = :CodPrograma"));
    // The row's unit may be null: it is found by the comparison of every
    // column read (null-safe), not as a key.
    QueryOrgaoAssociado.setUpdateObject(
        tabelaPrograma(
            m_db, "ORGAOASSOCIADO", {QStringLiteral("CodPrograma")},
            {QStringLiteral("CodOrgao"), QStringLiteral("DataInicio"), QStringLiteral("DataFim")})
            .readAs(QStringLiteral("CodOrgao"), QStringLiteral("CodOrgao_1")));
    // CodOrgao_1 is the code stored in the association itself, while CodOrgao comes from the
    // joined unit. The key and the written column both use the stored one.
    QueryOrgaoAssociado.setKeyFields(QStringLiteral("CodPrograma;CodOrgao_1"));
    // The select's link does not fill new rows, so the program's code is copied from the master
    // row. The unit is left for the window to choose.
    QueryOrgaoAssociado.events().afterInsert = [this](db::DataSet& q) {
        q.field(QStringLiteral("CodPrograma"))
            .setValue(QueryPrograma.field(QStringLiteral("CodPrograma")).value());
    };

    // The projects that originate in the program's unit.
    QueryProgramaProjeto.setSql(QStringLiteral(
        "SELECT PP.TituloProjeto, PP.CodProjeto, PP.SitProjetoPesquisa, PP.DataInicio, "
        "PP.DataFim, PP.DataPrevisaoFim FROM PROJETOPESQUISA PP JOIN PROGRAMAPG PPG ON "
        "(PPG.CodPrograma = :CodPrograma AND PPG.CodOrgao = PP.LocalOrigem) "
        "ORDER BY PP.TituloProjeto"));
    // The team first, then the project, in the save's transaction.
    QueryProgramaProjeto.setUpdateObject(
        tabelaPrograma(m_db, "PROJETOPESQUISA", {QStringLiteral("CodProjeto")},
                       {QStringLiteral("TituloProjeto")})
            .before(db::UpdateKind::Delete,
                    {QStringLiteral("DELETE FROM ATIVIDADEPESQUISA WHERE CodProjeto = "
                                    ":OLD_CodProjeto")}));
    QueryProgramaProjeto.setKeyFields(QStringLiteral("CodProjeto"));

    QueryAvaliacaoProgramaPG.setSql(
        QStringLiteral("SELECT HAPG.CodPrograma, HAPG.DataInicioConceito, HAPG.DataFimConceito, "
                       "HAPG.Conceito, HAPG.DiplomaLegal, HAPG.CodOrgao, O.NomeOrgao "
                       "FROM HISTORICOAVALIAPROGRAMAPG HAPG LEFT JOIN ADMINI.ORGAO O ON "
                       "O.CodOrgao = HAPG.CodOrgao WHERE HAPG.CodPrograma = :CodPrograma "
                       "ORDER BY HAPG.DataInicioConceito"));
    // The start date is part of the key, so a changed start still has to find its row by the old
    // value. NomeOrgao comes from the join and is not written.
    QueryAvaliacaoProgramaPG.setUpdateObject(
        tabelaPrograma(m_db, "HISTORICOAVALIAPROGRAMAPG",
                       {QStringLiteral("CodPrograma"), QStringLiteral("DataInicioConceito"),
                        QStringLiteral("CodOrgao")},
                       {QStringLiteral("DataFimConceito"), QStringLiteral("Conceito"),
                        QStringLiteral("DiplomaLegal")}));
    QueryAvaliacaoProgramaPG.setKeyFields(
        QStringLiteral("CodPrograma;DataInicioConceito;CodOrgao"));
    QueryAvaliacaoProgramaPG.events().newRecord = [this](db::DataSet& q) { avaliacaoNewRecord(q); };
    QueryAvaliacaoProgramaPG.events().beforePost = [this](db::DataSet& q) {
        avaliacaoBeforePost(q);
    };

    // These five follow the program through CodPrograma. Each of their selects must therefore have
    // a :CodPrograma parameter, which the master link fills from the current program row.
    for (db::QueryDataSet* q : {&QueryAreaConcentracao, &QueryProgramaLinha, &QueryOrgaoAssociado,
                                &QueryProgramaProjeto, &QueryAvaliacaoProgramaPG}) {
        q->setCachedUpdates(true);
        q->setMasterSource(&QueryPrograma, programa);
    }
    for (db::QueryDataSet* q : {&QueryPrograma, &QueryAreaConcentracao, &QueryProgramaLinha,
                                &QueryOrgaoAssociado, &QueryProgramaProjeto})
        q->events().updateError = erro;

    // Current lines and projects only, until the window shows the closed ones.
    const auto correntes = [](db::DataSet& q) {
        // The test looks only at null: a line or project with any end date counts as closed, even
        // one that ends today or later.
        return q.field(QStringLiteral("DataFim")).isNull();
    };
    for (db::QueryDataSet* q : {&QueryProgramaLinha, &QueryProgramaProjeto}) {
        q->setFilter(correntes);
        q->setFiltered(true);
    }
}

void TDadosPrograma::configuraIndices()
{
    // Periods shown as year "/" order.
    const auto periodo = [](const char* alias) {
        // Year 2024 and order 1 show as "2024/1". The alias stands in both places because arg
        // replaces each occurrence of the same marker.
        return QStringLiteral("CAST(%1.AnoPeriodo AS VARCHAR(4)) || '/' || "
                              "CAST(%1.OrdemPeriodo AS VARCHAR(2))")
            .arg(QLatin1String(alias));
    };
    // The type and the start period must exist for a row to show; the end period is a left join,
    // so an index still open, with no end period, is listed too. The blank at the end separates
    // the text from the ORDER BY added later.
    const QString juncoes =
        QStringLiteral(" JOIN TIPOINDICEAPROVEITAMENTO T ON T.TipoIndiceAproveitamento = "
                       "IA.TipoIndiceAproveitamento JOIN PERIODOLETIVO PI ON PI.CodPeriodoLetivo = "
                       "IA.PeriodoLetivoInicio LEFT JOIN PERIODOLETIVO PF ON PF.CodPeriodoLetivo = "
                       "IA.PeriodoLetivoFim WHERE IA.CodOrgao = :CodOrgao ");
    const QString periodos = QStringLiteral("T.DenominacaoTipoIndice, %1 AS PeriodoInicio, "
                                            "%2 AS PeriodoFim")
                                 .arg(periodo("PI"), periodo("PF"));
    // Key, end period and value, ordered by start period (latest first), type
    // and the last column given.
    const auto indice = [&](db::QueryDataSet& q, const char* nome, const QStringList& chave,
                            const QString& valor, const QString& ultimaOrdem) {
        // The columns written besides the key. The value's column differs between the two tables,
        // so the caller names it.
        const QStringList outros{QStringLiteral("PeriodoLetivoFim"), valor};
        QStringList colunas;
        // The prefix is needed because TipoIndiceAproveitamento exists in the joined type table as
        // well and would be ambiguous without it.
        for (const QString& c : chave + outros)
            colunas << QStringLiteral("IA.") + c;
        // The three texts go in with a single arg call, so a marker inside one of them would not
        // be replaced again. For the minimum table the list starts IA.CodOrgao,
        // IA.TipoIndiceAproveitamento, IA.PeriodoLetivoInicio, IA.PeriodoLetivoFim,
        // IA.ValorMinimoAproveitamento.
        q.setSql(QStringLiteral("SELECT %1, %2 FROM %3 IA")
                     .arg(colunas.join(QStringLiteral(", ")), periodos, QLatin1String(nome)) +
                 juncoes +
                 QStringLiteral("ORDER BY IA.PeriodoLetivoInicio DESC, "
                                "IA.TipoIndiceAproveitamento, IA.") +
                 ultimaOrdem);
        // The statements use the bare names, without the select's prefix: the same key list finds
        // the row to write and identifies it in the dataset.
        q.setUpdateObject(tabelaPrograma(m_db, nome, chave, outros));
        q.setKeyFields(chave.join(QLatin1Char(';')));
    };
    // Conceito is in this key, so one type and start period can have a value for each grade; the
    // minimum below has a single value for them.
    indice(QueryAproveitamento, "INDICEAPROVEITAMENTOPG",
           {QStringLiteral("CodOrgao"), QStringLiteral("TipoIndiceAproveitamento"),
            QStringLiteral("Conceito"), QStringLiteral("PeriodoLetivoInicio")},
           QStringLiteral("Valor"), QStringLiteral("Conceito"));
    indice(QueryMinimoAprov, "APROVEITAMENTOMINIMOPG",
           {QStringLiteral("CodOrgao"), QStringLiteral("TipoIndiceAproveitamento"),
            QStringLiteral("PeriodoLetivoInicio")},
           QStringLiteral("ValorMinimoAproveitamento"),
           QStringLiteral("ValorMinimoAproveitamento"));

    for (db::QueryDataSet* q : {&QueryAproveitamento, &QueryMinimoAprov}) {
        q->setCachedUpdates(true);
        // Indices belong to the unit, not to the program: the link, and the code given to a new
        // row, use the program row's CodOrgao.
        q->setMasterSource(&QueryPrograma, {QStringLiteral("CodOrgao")});
        q->events().newRecord = [this](db::DataSet& novo) {
            novo.field(QStringLiteral("CodOrgao"))
                .setValue(QueryPrograma.field(QStringLiteral("CodOrgao")).value());
        };
    }

    QueryTipoAproveitamento.setSql(
        QStringLiteral("SELECT * FROM TIPOINDICEAPROVEITAMENTO ORDER BY TipoIndiceAproveitamento"));
}

// The program's :Codigo parameter has to be set before the call, since the program is opened here
// with whatever it holds.
void TDadosPrograma::AbrePrograma()
{
    // Another program: the details close before their master.
    for (db::QueryDataSet* q :
         {&QueryMinimoAprov, &QueryAproveitamento, &QueryAvaliacaoProgramaPG, &QueryProgramaProjeto,
          &QueryOrgaoAssociado, &QueryProgramaLinha, &QueryAreaConcentracao, &QueryPrograma})
        q->close();
    // The master opens first because the details take their parameter from its row. The two index
    // lists were closed above and stay closed until AbreIndices is called.
    for (db::QueryDataSet* q :
         {&QueryPrograma, &QueryAreaConcentracao, &QueryProgramaLinha, &QueryOrgaoAssociado,
          &QueryProgramaProjeto, &QueryAvaliacaoProgramaPG})
        q->open();
}

// Can be called repeatedly, as an open list is left alone. Call it after AbrePrograma, which
// closes the two index lists; the list of types does not depend on the program and stays open
// across programs.
void TDadosPrograma::AbreIndices()
{
    for (db::QueryDataSet* q : {&QueryTipoAproveitamento, &QueryAproveitamento, &QueryMinimoAprov})
        if (!q->isActive())
            q->open();
}

void TDadosPrograma::Salva()
{
    // The instrument the program row named when it was read.
    QString antigo;
    QString novo;
    // Only a changed row can have left an instrument behind; for a new or untouched program both
    // codes stay empty. The old value is taken now, while the change is still pending in the
    // cache.
    if (QueryPrograma.isActive() && !QueryPrograma.isEmpty() &&
        QueryPrograma.updateStatus() == db::UpdateStatus::Modified) {
        const db::Field diploma = QueryPrograma.field(QStringLiteral("DiplomaLegal"));
        antigo = diploma.oldValue().toString();
        novo = diploma.asString();
    }
    // The program goes first so that a new one is stored before the details that carry its code.
    // Closed datasets have nothing pending and are left out, as the index lists are when the
    // window never asked for them.
    QList<db::DataSet*> conjuntos;
    for (db::QueryDataSet* q : {&QueryPrograma, &QueryAreaConcentracao, &QueryProgramaLinha,
                                &QueryOrgaoAssociado, &QueryProgramaProjeto,
                                &QueryAvaliacaoProgramaPG, &QueryAproveitamento, &QueryMinimoAprov})
        if (q->isActive())
            conjuntos << q;
    // The removal of the replaced instrument is handed to the save instead of being called after
    // it, which ties it to the outcome of the program's own changes.
    db::saveUpdates(m_db, conjuntos, [&] { ExcluiDiplomaSubstituido(antigo, novo); });
}

void TDadosPrograma::ExcluiDiplomaSubstituido(const QString& antigo, const QString& novo) const
{
    // The namespace is needed: inside this method the bare name finds the member, which hides the
    // free function with the extra connection argument.
    cursos::ExcluiDiplomaSubstituido(m_db, antigo, novo);
}

// Each filled text becomes a column to write, together with the text as typed, which is compared
// with the value read. A bad number throws before the save begins, so no part of the address is
// written.
void TDadosPrograma::SalvaEndereco(const EnderecoPrograma& endereco) const
{
    QList<db::ColumnValue> valores;
    for (const ColunaEndereco& c : kColunasEndereco) {
        const db::ShownText& digitado = endereco.*c.valor;
        const QString texto = digitado.text.trimmed();
        // A text that is empty or only blanks is left out, so the column keeps what is stored.
        if (texto.isEmpty())
            continue;
        const QString coluna = QLatin1String(c.coluna);
        QVariant valor = texto;
        if (c.numerica) {
            // Masks put dots and dashes in a postal code.
            QString digitos = texto;
            // "22.290-240" becomes 22290240. As a number it loses leading zeros: "01310-100" is
            // stored as 1310100. The test below refuses whatever is still not a number, such as
            // "12A".
            digitos.remove(QLatin1Char('.')).remove(QLatin1Char('-'));
            bool ok = false;
            valor = digitos.toLongLong(&ok);
            if (!ok)
                throw util::ValidationError(
                    QStringLiteral("O valor '%1' não é um número válido!").arg(texto));
        }
        // While the edit holds what it showed for the unit's value, blanks and
        // all, the column stays as stored.
        valores.append({coluna, valor, false, digitado});
    }
    // With no text filled in there is no save at all, and the unit is not held either.
    if (valores.isEmpty())
        return;
    // The unit as the program's row read it: another desk's change or
    // delete of it since is refused, not written over. Only what the person
    // changed in the address is written. Unchanged, the unit is still held
    // as read.
    const db::RowWrite lido = QueryPrograma.writeAsRead(
        QStringLiteral("ADMINI.ORGAO"), {QStringLiteral("CodOrgaoEndereco")}, valores);
    // The row to write was built beforehand from what QueryPrograma read; only the write or hold
    // itself runs inside the save.
    db::save(m_db, [&] { db::writeOrHold(m_db, QStringLiteral("ADMINI.ORGAO"), lido); });
}

// The query is closed before the parameter changes and again after the name is taken, so each call
// reads the current holder afresh. A unit with no current head gives an empty name.
QString TDadosPrograma::Coordenador(qlonglong codOrgao)
{
    m_queryCoordenador.close();
    m_queryCoordenador.setParam(QStringLiteral("CodOrgao"), codOrgao);
    m_queryCoordenador.open();
    const QString nome = m_queryCoordenador.isEmpty()
                             ? QString()
                             : m_queryCoordenador.field(QStringLiteral("NomePessoa")).asString();
    m_queryCoordenador.close();
    return nome;
}

// One more than the highest numeric code among the program's areas, stored or still in the cache.
// With "9", "10" and "A1" stored and "11" in the cache the answer is "12"; with no numeric code at
// all it is "1".
QString TDadosPrograma::ProximoCodCAPES(qlonglong codPrograma)
{
    qlonglong maior = 0;
    // The codes are compared here as numbers and not by the database: as texts "9" would rank
    // above "10". Codes that are not numbers are skipped.
    const db::RowSet lidos = db::select(
        m_db, QStringLiteral("SELECT CodCAPES FROM AREACONCENTRACAO WHERE CodPrograma = :P"),
        {{QStringLiteral("P"), codPrograma}});
    for (int r = 0; r < lidos.size(); ++r)
        if (const auto n = numero(lidos.value(r, 0)))
            maior = std::max(maior, *n);
    // Areas entered with a new program are still only in the cache.
    if (QueryAreaConcentracao.isActive()) {
        const int coluna = QueryAreaConcentracao.fieldIndex(QStringLiteral("CodCAPES"));
        // Rows are read by position, without moving the dataset: areaBeforePost calls this while a
        // row of the same dataset is being inserted, and moving off that row would disturb its
        // post.
        for (int r = 0; r < QueryAreaConcentracao.fetchedCount(); ++r)
            if (const auto n = numero(QueryAreaConcentracao.valueAt(r, coluna)))
                maior = std::max(maior, *n);
    }
    return QString::number(maior + 1);
}

db::UpdateAction TDadosPrograma::aplicaPrograma(db::DataSet& q, db::UpdateKind kind)
{
    // The program's row has to be written before insereComissao, whose rows carry its code.
    // Applied then tells the dataset that the row is done and needs no further statement.
    q.applyUpdateObject(kind);
    if (kind == db::UpdateKind::Insert)
        insereComissao(q);
    return db::UpdateAction::Applied;
}

// Gives a new program its committee, the committee's link to program and unit, and its association
// with the superior unit. It runs while the program's insert is being applied, so an error here
// stops the same save.
void TDadosPrograma::insereComissao(db::DataSet& q)
{
    const qlonglong programa = q.field(QStringLiteral("CodPrograma")).asInteger();
    const qlonglong orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
    // The left join still finds the superior unit when ADMINI.ORGAOQORVA has no row with the
    // unit's dates.
    const db::RowSet unidade = db::select(
        m_db,
        QStringLiteral("SELECT O.CodOrgaoHierarquicamSuperior, OU.DataCriacaoOrgao, "
                       "OU.DataExtincaoOrgao FROM ADMINI.ORGAO O LEFT JOIN ADMINI.ORGAOQORVA OU "
                       "ON OU.CodOrgao = O.CodOrgao WHERE O.CodOrgao = :O"),
        {{QStringLiteral("O"), orgao}});
    // Stays null when the unit is not found or has no superior. The committee and the association
    // are inserted all the same, which is why QueryOrgaoAssociado has to cope with a null unit.
    QVariant superior = nulo(QMetaType::LongLong);
    QDate criacao;
    QDate extincao;
    if (!unidade.isEmpty()) {
        if (!unidade.value(0, 0).isNull())
            superior = unidade.integer(0, QStringLiteral("CodOrgaoHierarquicamSuperior"));
        criacao = unidade.date(0, QStringLiteral("DataCriacaoOrgao"));
        extincao = unidade.date(0, QStringLiteral("DataExtincaoOrgao"));
    }
    // The highest code plus one, so 41 gives 42. It is computed once and used in both inserts
    // below; the committee goes in first because the link row names it.
    const qlonglong comissao =
        db::maxValue(m_db, QStringLiteral("COMISSAO"), QStringLiteral("CodComissao")) + 1;
    db::exec(m_db,
             QStringLiteral("INSERT INTO COMISSAO (Descricao, CodComissao, CategoriaComissao, "
                            "DiplomaLegal, CodOrgaoPai) VALUES (NULL, :C, 2, NULL, :Pai)"),
             {{QStringLiteral("C"), comissao}, {QStringLiteral("Pai"), superior}});
    db::exec(m_db,
             QStringLiteral("INSERT INTO COMISSAOTRELMOSIS (CodComissao, CodPrograma, CodOrgao) "
                            "VALUES (:C, :P, :O)"),
             {{QStringLiteral("C"), comissao},
              {QStringLiteral("P"), programa},
              {QStringLiteral("O"), orgao}});
    // Associated with its superior unit for the lifetime of its own unit.
    db::exec(m_db,
             QStringLiteral("INSERT INTO ORGAOASSOCIADO (CodPrograma, CodOrgao, DataInicio, "
                            "DataFim) VALUES (:P, :O, :I, :F)"),
             {{QStringLiteral("P"), programa},
              {QStringLiteral("O"), superior},
              {QStringLiteral("I"), dataOuNulo(criacao)},
              {QStringLiteral("F"), dataOuNulo(extincao)}});
}

// Does not return to its caller: the message is shown and db::Abort thrown. The rules below rely
// on this and go on without a return after each refusal.
void TDadosPrograma::recusa(const QString& mensagem) const
{
    ui::MessageService::instance().plain(mensagem);
    throw db::Abort();
}

void TDadosPrograma::areaBeforePost(db::DataSet& q)
{
    // Only a new area gets its program and CAPES code here, replacing anything entered for them;
    // an edited area keeps its own.
    if (q.state() != db::DataSetState::Insert)
        return;
    const QVariant programa = QueryPrograma.field(QStringLiteral("CodPrograma")).value();
    q.field(QStringLiteral("CodPrograma")).setValue(programa);
    q.field(QStringLiteral("CodCAPES")).setValue(ProximoCodCAPES(programa.toLongLong()));
}

// The checks run in order and the first that fails ends the post, so one message is shown at a
// time. Later checks can count on the earlier ones having passed.
void TDadosPrograma::linhaBeforePost(db::DataSet& q)
{
    const QDate hoje = db::Clock::nowOn(m_db).date();
    const QDate inicio = q.field(QStringLiteral("DataInicio")).asDate();
    const db::Field campoFim = q.field(QStringLiteral("DataFim"));
    const QDate fim = campoFim.isNull() ? QDate() : campoFim.asDate();
    // Today itself is allowed for both dates, and a line without an end is tested by its start
    // alone.
    if (inicio > hoje || (fim.isValid() && fim > hoje))
        recusa(u8("Nenhuma data pode ser superior a data de hoje!"));
    // Situation 2 is the deactivated line of the message. The reverse is not required: a line in
    // another situation can have an end date.
    if (q.field(QStringLiteral("SitLinhaPesquisa")).asInteger() == 2 && !fim.isValid())
        recusa(u8("É preciso informar a Data de Fim de uma Linha Desativada."));
    // A line that starts and ends on the same day passes; only an earlier end is refused.
    if (fim.isValid() && fim < inicio)
        recusa(u8("A data de fim da Linha de Pesquisa deve ser maior que a de Início."));
    // The line is held against the area row that QueryAreaConcentracao stands on, not one looked
    // up by the line's own area code, so that dataset must be on the right area before the post.
    // With no area open these limits do not apply.
    if (QueryAreaConcentracao.isActive() && !QueryAreaConcentracao.isEmpty()) {
        // An empty area start compares lower than any date.
        const QDate areaInicio =
            QueryAreaConcentracao.field(QStringLiteral("DataInicio")).asDateTime().date();
        const db::Field campoAreaFim = QueryAreaConcentracao.field(QStringLiteral("DataFim"));
        const QDate areaFim = campoAreaFim.isNull() ? QDate() : campoAreaFim.asDateTime().date();
        // For an area from 2010-03-01 to 2020-12-31, a line starting on 2010-02-28 is refused and
        // one starting on 2010-03-01 passes.
        if (areaInicio.isValid() && inicio < areaInicio)
            recusa(u8("A data de Início da Linha deve ser maior/igual que a data de Início da "
                      "Área de Concentração."));
        // The area's last day still passes as a start. An area without an end sets no upper limit
        // here or in the next check.
        if (areaFim.isValid() && inicio > areaFim)
            recusa(u8("A data de Início da Linha deve ser menor que a data de Fim da Área de "
                      "Concentração."));
        // Only a line with an end is compared, so an open line passes even when its area has
        // ended.
        if (areaFim.isValid() && fim.isValid() && fim > areaFim)
            recusa(u8("A data de Fim da Linha deve ser menor que a data de Fim da Área de "
                      "Concentração."));
        if (areaFim.isValid() && fim.isValid() && areaInicio.isValid() && fim < areaInicio)
            recusa(u8("A data de Fim da Linha deve ser maior que a data de Início da Área de "
                      "Concentração."));
    }
}

void TDadosPrograma::avaliacaoNewRecord(db::DataSet& q)
{
    q.field(QStringLiteral("CodPrograma"))
        .setValue(QueryPrograma.field(QStringLiteral("CodPrograma")).value());
    // A new evaluation starts with the evaluator that works by whole years, which makes
    // avaliacaoBeforePost take the dates from the year boxes until another is chosen.
    q.field(QStringLiteral("CodOrgao")).setValue(kOrgaoAvaliadorPorAno);
    // The name comes from a join in the select, which a new row has not been through, so it is
    // looked up for the window to show.
    q.field(QStringLiteral("NomeOrgao"))
        .setValue(db::selectValue(m_db,
                                  QStringLiteral("SELECT NomeOrgao FROM ADMINI.ORGAO "
                                                 "WHERE CodOrgao = :O"),
                                  {{QStringLiteral("O"), kOrgaoAvaliadorPorAno}}));
}

void TDadosPrograma::avaliacaoBeforePost(db::DataSet& q)
{
    // Leaves the check of a required control to the window and only stops the post; no message is
    // shown here. Without a window nothing is required.
    const auto exige = [this](const char* controle) {
        if (m_janela && !m_janela->VerificaPreenchimento(QLatin1String(controle)))
            throw db::Abort();
    };
    exige("EditOrgaoAvaliador");
    exige("EditConceito");
    // For this evaluator the window's two years decide the period and replace any dates in the
    // row; for others the row's dates stand as entered. Years 2017 and 2020 give 2017-01-01 to
    // 2020-12-31.
    if (q.field(QStringLiteral("CodOrgao")).asInteger() == kOrgaoAvaliadorPorAno && m_janela) {
        const QString anoInicio = m_janela->AnoInicio().trimmed();
        const QString anoFim = m_janela->AnoFim().trimmed();
        if (anoInicio.isEmpty())
            recusa(u8("Campo Ano Início deve ser preenchido!"));
        if (anoFim.isEmpty())
            recusa(u8("Campo Ano Fim deve ser preenchido!"));
        // Evaluated by years: the whole first year to the whole last one.
        q.field(QStringLiteral("DataInicioConceito"))
            .setValue(QDateTime(QDate(anoInicio.toInt(), 1, 1), QTime(0, 0)));
        q.field(QStringLiteral("DataFimConceito"))
            .setValue(QDateTime(QDate(anoFim.toInt(), 12, 31), QTime(0, 0)));
        // The date boxes are checked only now, after the years have put their dates in the row.
        exige("EditInicioAvaliacao");
        exige("EditFimAvaliacao");
    }
    const QDateTime inicio = q.field(QStringLiteral("DataInicioConceito")).asDateTime();
    const db::Field campoFim = q.field(QStringLiteral("DataFimConceito"));
    // An invalid end stands for a period still open, both here and in the overlap test below.
    const QDateTime fim = campoFim.isNull() ? QDateTime() : campoFim.asDateTime();
    if (fim.isValid() && fim < inicio)
        recusa(u8("Início do Conceito não pode ser maior que o Fim do Conceito! Verifique."));
    // Only new evaluations are compared with the stored ones. An edited row is itself among those
    // stored and would clash with its own period.
    if (q.state() != db::DataSetState::Insert)
        return;
    // The stored evaluations count as one span from first start to last end, gaps included. With
    // 2010 to 2012 and 2016 to 2018 stored, a new 2013 to 2015 is refused, since 2018 is after
    // 2013 and 2010 before 2015; one from 2019 on passes, and so does 2005 to 2007.
    const db::RowSet limites =
        db::select(m_db,
                   QStringLiteral("SELECT MIN(DataInicioConceito) AS Inicio, "
                                  "MAX(DataFimConceito) AS Fim FROM HISTORICOAVALIAPROGRAMAPG "
                                  "WHERE CodPrograma = :P"),
                   {{QStringLiteral("P"), q.field(QStringLiteral("CodPrograma")).value()}});
    if (limites.isEmpty())
        return;
    // MIN and MAX over no rows give one row of nulls, so a program's first evaluation gets here
    // with invalid dates, and the validity tests below let it through.
    const QDateTime primeiro = limites.dateTime(0, QStringLiteral("Inicio"));
    const QDateTime ultimo = limites.dateTime(0, QStringLiteral("Fim"));
    // An open end reaches every later evaluation.
    if (ultimo.isValid() && primeiro.isValid() && ultimo > inicio &&
        (!fim.isValid() || primeiro < fim))
        recusa(u8("Período inválido! Não é permitido intercalar períodos!"));
}

TDadosPrograma* DadosPrograma()
{
    // The main module owns the object and deletes it with its other children; QPointer then turns
    // null by itself, so no dangling pointer is left here.
    static QPointer<TDadosPrograma> dados;
    frame::TDados* modulo = frame::Dados();
    if (!modulo)
        return nullptr;
    // The parent is compared as well, so that a new main module gets its own object on its own
    // connection instead of one tied to an earlier module.
    if (!dados || dados->parent() != modulo)
        dados = new TDadosPrograma(modulo->database(), modulo);
    return dados;
}

} // namespace cursos
