#include "components/diplomalegal/dadosdiplomalegal.h"

#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/holdasread.h"
#include "platform/db/querydataset.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/transaction.h"
#include "platform/util/validationerror.h"

namespace diplomalegal {

namespace {

QVariant data(const QDateTime& valor)
{
    // A zero date of the record is no date at all.
    if (!valor.isValid() || valor.date().year() <= 1899)
        return QVariant(QMetaType(QMetaType::QDate));
    return valor.date();
}

QVariant contagem(qlonglong valor)
{
    return valor == 0 ? QVariant(QMetaType(QMetaType::LongLong)) : QVariant(valor);
}

QVariant texto(const QString& valor)
{
    return valor.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(valor);
}

QDateTime comoDataHora(const db::Field& f)
{
    return f.isNull() ? QDateTime() : QDateTime(f.asDate(), QTime(0, 0));
}

db::Params valoresDiploma(const TValoresDipLegal& v, const QString& chave)
{
    return {{QStringLiteral("Chave"), chave},
            {QStringLiteral("Tipo"), v.TipoDiplomaLegal},
            {QStringLiteral("Identificacao"), texto(v.IdentificacaoDocumento)},
            {QStringLiteral("Assunto"), texto(v.AssuntoDiplomaLegal)},
            {QStringLiteral("Texto"), texto(v.TextoEstendido)},
            {QStringLiteral("Orgao"), v.OrgaoEmissor},
            {QStringLiteral("Emissao"), data(v.DataEmissao)},
            {QStringLiteral("Publicacao"), data(v.DataPublicacao)},
            {QStringLiteral("Vigencia"), data(v.DataVigencia)},
            {QStringLiteral("Efeito"), data(v.DataEfeitoFinanceiro)}};
}

db::Params valoresLicenca(const TValoresDipLegalLicencaPremio& v, const QString& chave)
{
    return {{QStringLiteral("Chave"), chave},
            {QStringLiteral("Dias"), contagem(v.LP_NrDiasAdquiridos)},
            {QStringLiteral("Inicio"), data(v.LP_DataInicioAquisicao)},
            {QStringLiteral("Fim"), data(v.LP_DataFimAquisicao)},
            {QStringLiteral("Abono"), contagem(v.LP_NrDiasUsadosAbonoPermanencia)}};
}

const QString kInsereLicenca =
    QStringLiteral("INSERT INTO ADMINI.DIPLOMALEGALLICENCAPREMIO (DiplomaLegal, NrDiasAdquiridos, "
                   "DataInicioAquisicao, DataFimAquisicao, NrDiasUsadosAbonoPermanencia) "
                   "VALUES (:Chave, :Dias, :Inicio, :Fim, :Abono)");

void insere(const QSqlDatabase& database, const TValoresDipLegalLicencaPremio& v,
            const QString& chave)
{
    db::exec(database,
             QStringLiteral("INSERT INTO ADMINI.DIPLOMALEGAL (DiplomaLegal, TipoDiplomaLegal, "
                            "IdentificacaoDocumento, AssuntoDiplomaLegal, TextoEstendido, "
                            "OrgaoEmissor, DataEmissao, DataPublicacao, DataVigencia, "
                            "DataEfeitoFinanceiro) VALUES (:Chave, :Tipo, :Identificacao, "
                            ":Assunto, :Texto, :Orgao, :Emissao, :Publicacao, :Vigencia, :Efeito)"),
             valoresDiploma(v, chave));
    if (v.TipoDiplomaLegal == kTipoLicencaPremio)
        db::exec(database, kInsereLicenca, valoresLicenca(v, chave));
}

// The instrument with its organ's name and its premium-leave data, as stored.
const QString kSqlLido =
    QStringLiteral("SELECT DI.*, OG.NomeOrgao, OG.CodOrgao, "
                   "DILP.DiplomaLegal AS LP_DiplomaLegal, "
                   "DILP.NrDiasAdquiridos AS LP_NrDiasAdquiridos, "
                   "DILP.DataInicioAquisicao AS LP_DataInicioAquisicao, "
                   "DILP.DataFimAquisicao AS LP_DataFimAquisicao, "
                   "DILP.NrDiasUsadosAbonoPermanencia AS LP_NrDiasUsadosAbono "
                   "FROM ADMINI.DIPLOMALEGAL DI "
                   "INNER JOIN ADMINI.ORGAO OG ON (DI.OrgaoEmissor = OG.CodOrgao) "
                   "LEFT OUTER JOIN ADMINI.DIPLOMALEGALLICENCAPREMIO DILP "
                   "ON (DILP.DiplomaLegal = DI.DiplomaLegal) "
                   "WHERE DI.DiplomaLegal = :Chave");

} // namespace

// The row read, kept for the save that writes the instrument back.
class DiplomaLegalLido
{
public:
    explicit DiplomaLegalLido(const QSqlDatabase& database) : linha(database, kSqlLido) {}
    db::QueryDataSet linha;
};

namespace {

// The values of the instrument read; none when it was not found.
std::optional<TValoresDipLegalLicencaPremio> valoresDe(db::DataSet& rs)
{
    if (rs.isEmpty())
        return std::nullopt;
    const auto f = [&](const char* nome) { return rs.field(QString::fromLatin1(nome)); };
    TValoresDipLegalLicencaPremio v;
    v.DiplomaLegal = f("DiplomaLegal").asString();
    v.AssuntoDiplomaLegal = f("AssuntoDiplomaLegal").asString();
    v.TextoEstendido = f("TextoEstendido").asString();
    v.OrgaoEmissor = f("CodOrgao").asInteger();
    v.NomeOrgao = f("NomeOrgao").asString();
    v.DataEmissao = comoDataHora(f("DataEmissao"));
    v.DataPublicacao = comoDataHora(f("DataPublicacao"));
    v.DataVigencia = comoDataHora(f("DataVigencia"));
    v.DataEfeitoFinanceiro = comoDataHora(f("DataEfeitoFinanceiro"));
    v.IdentificacaoDocumento = f("IdentificacaoDocumento").asString();
    v.TipoDiplomaLegal = f("TipoDiplomaLegal").asInteger();
    v.LP_NrDiasAdquiridos = f("LP_NrDiasAdquiridos").asInteger();
    v.LP_DataInicioAquisicao = comoDataHora(f("LP_DataInicioAquisicao"));
    v.LP_DataFimAquisicao = comoDataHora(f("LP_DataFimAquisicao"));
    v.LP_NrDiasUsadosAbonoPermanencia = f("LP_NrDiasUsadosAbono").asInteger();
    return v;
}

// How the window's box shows a column's value: a text as it is, a code as
// its number, a count as its number but 0 empty, a date as its day but one
// up to 1899 (the record's zero date) empty.
enum class Caixa { Texto, Codigo, Contagem, Data };

QString mostra(Caixa caixa, const QVariant& v)
{
    switch (caixa) {
    case Caixa::Texto:
        return v.toString();
    case Caixa::Codigo:
        return QString::number(v.toLongLong());
    case Caixa::Contagem:
        return v.toLongLong() == 0 ? QString() : QString::number(v.toLongLong());
    case Caixa::Data: {
        const QDate dia = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
        return !dia.isValid() || dia.year() <= 1899 ? QString()
                                                    : dia.toString(QStringLiteral("dd/MM/yyyy"));
    }
    }
    return {};
}

// Each column a save may set, with the parameter valoresDiploma or
// valoresLicenca gives its value under and the box that shows it.
struct Coluna
{
    QString coluna;
    QString parametro;
    Caixa caixa;
};
using Colunas = QList<Coluna>;
const Colunas kColunasDiploma = {
    {QStringLiteral("TipoDiplomaLegal"), QStringLiteral("Tipo"), Caixa::Codigo},
    {QStringLiteral("IdentificacaoDocumento"), QStringLiteral("Identificacao"), Caixa::Texto},
    {QStringLiteral("AssuntoDiplomaLegal"), QStringLiteral("Assunto"), Caixa::Texto},
    {QStringLiteral("TextoEstendido"), QStringLiteral("Texto"), Caixa::Texto},
    {QStringLiteral("OrgaoEmissor"), QStringLiteral("Orgao"), Caixa::Codigo},
    {QStringLiteral("DataEmissao"), QStringLiteral("Emissao"), Caixa::Data},
    {QStringLiteral("DataPublicacao"), QStringLiteral("Publicacao"), Caixa::Data},
    {QStringLiteral("DataVigencia"), QStringLiteral("Vigencia"), Caixa::Data},
    {QStringLiteral("DataEfeitoFinanceiro"), QStringLiteral("Efeito"), Caixa::Data}};
const Colunas kColunasLicenca = {
    {QStringLiteral("NrDiasAdquiridos"), QStringLiteral("Dias"), Caixa::Contagem},
    {QStringLiteral("DataInicioAquisicao"), QStringLiteral("Inicio"), Caixa::Data},
    {QStringLiteral("DataFimAquisicao"), QStringLiteral("Fim"), Caixa::Data},
    {QStringLiteral("NrDiasUsadosAbonoPermanencia"), QStringLiteral("Abono"), Caixa::Contagem}};

// Each column with the value the save writes and what its box shows: left
// as stored while the box shows the value read.
QList<db::ColumnValue> valores(const Colunas& colunas, const db::Params& novos)
{
    QList<db::ColumnValue> r;
    for (const Coluna& c : colunas) {
        const QVariant novo = novos.value(c.parametro);
        r.append({c.coluna, novo, false,
                  db::ShownText{mostra(c.caixa, novo), [caixa = c.caixa](const QVariant& lido) {
                                    return mostra(caixa, lido);
                                }}});
    }
    return r;
}

// The instrument written back, each row only while it is as read: another
// desk's change or delete since is refused, not written over nor taken for
// saved. Only the values this save changes are set, so a value stored in a
// form the reader could not hold, left as shown, stays as stored. Nothing is
// written (false) when no value changed, and the instrument is then held as
// read all the same.
bool atualiza(const QSqlDatabase& database, const TValoresDipLegalLicencaPremio& v,
              const QString& chave)
{
    db::DataSet* lido = v.Lido ? &v.Lido->linha : nullptr;
    if (!lido || lido->isEmpty() || lido->field(QStringLiteral("DiplomaLegal")).asString() != chave)
        throw util::ValidationError(
            QStringLiteral("O diploma legal %1 não foi lido antes de ser gravado.").arg(chave));
    const QString tabelaDiploma = QStringLiteral("ADMINI.DIPLOMALEGAL");
    const QString tabelaLicenca = QStringLiteral("ADMINI.DIPLOMALEGALLICENCAPREMIO");
    // A value its box shows as read (a count of 0 or a date the reader could
    // not hold, both shown empty) is not this save's to write.
    const db::RowWrite diploma =
        lido->writeAsRead(tabelaDiploma, {QStringLiteral("DiplomaLegal")},
                          valores(kColunasDiploma, valoresDiploma(v, chave)));
    const bool licencaLida = !lido->field(QStringLiteral("LP_DiplomaLegal")).isNull();
    const bool temLicenca = v.TipoDiplomaLegal == kTipoLicencaPremio;
    const db::Params licenca = valoresLicenca(v, chave);
    std::optional<db::RowWrite> lp;
    if (licencaLida)
        lp = lido->writeAsRead(tabelaLicenca, {QStringLiteral("LP_DiplomaLegal")},
                               temLicenca ? valores(kColunasLicenca, licenca)
                                          : QList<db::ColumnValue>{});
    // A missing premium-leave row is inserted with the instrument's first
    // change, and refused as a duplicate when another desk wrote one since.
    bool insereLicenca = false;
    if (temLicenca && !licencaLida) {
        for (auto it = licenca.cbegin(); it != licenca.cend(); ++it)
            insereLicenca = insereLicenca || (it.key() != QLatin1String("Chave") && !it->isNull());
        insereLicenca = insereLicenca || diploma.changes();
    }
    // The instrument is written as read whole: a row this save leaves alone,
    // even when it changes nothing, is still required as read.
    db::writeOrHold(database, tabelaDiploma, diploma);
    if (lp)
        db::writeOrHold(database, tabelaLicenca, *lp);
    if (insereLicenca)
        db::exec(database, kInsereLicenca, licenca);
    return diploma.changes() || insereLicenca || (lp && lp->changes());
}

} // namespace

QString NovaChaveDiplomaLegal(const QSqlDatabase& database, const QString& codSistema, bool somaUm)
{
    if (codSistema.size() != 2)
        throw util::ValidationError(QStringLiteral("CodSistema deve ter exatamente 2 caracteres"));
    const db::Dialect d = db::Dialect::of(database);
    const QVariant maior =
        db::selectValue(database,
                        QStringLiteral("SELECT MAX(DiplomaLegal) FROM ADMINI.DIPLOMALEGAL WHERE ") +
                            d.like(QStringLiteral("DiplomaLegal"), QStringLiteral(":Padrao")),
                        {{QStringLiteral("Padrao"), codSistema + QLatin1Char('%')}});
    qlonglong numero = 0;
    if (maior.isValid() && !maior.toString().trimmed().isEmpty())
        numero = maior.toString().mid(2, 8).toLongLong();
    if (somaUm)
        ++numero;
    return codSistema + QStringLiteral("%1").arg(numero, 8, 10, QLatin1Char('0'));
}

QString InsereComChaveNova(const QSqlDatabase& database, const QString& codSistema,
                           const std::function<void(const QString& chave)>& insereLinhas)
{
    QString chave;
    // The retry runs under a savepoint of its own, so that it also works
    // inside a caller's transaction.
    db::save(database, [&] {
        for (int tentativa = 0;; ++tentativa) {
            db::Savepoint sp(database);
            chave = NovaChaveDiplomaLegal(database, codSistema, true);
            try {
                insereLinhas(chave);
                sp.release();
                return;
            } catch (const db::DbError& e) {
                // Another user committed the same key: read the largest again.
                if (e.kind() != db::DbError::Kind::DuplicateKey || tentativa > 0)
                    throw;
                sp.rollback();
            }
        }
    });
    return chave;
}

bool RegistroVazio(const TValoresDipLegal& v)
{
    return v.DiplomaLegal.trimmed().isEmpty() && v.TipoDiplomaLegal == 0 &&
           v.IdentificacaoDocumento.trimmed().isEmpty() &&
           v.AssuntoDiplomaLegal.trimmed().isEmpty() && v.OrgaoEmissor == 0;
}

QString GravaDiplomaLegal(const QSqlDatabase& database, const QString& codSistema,
                          const TValoresDipLegalLicencaPremio& valores,
                          std::shared_ptr<DiplomaLegalLido>* comoGravado)
{
    QString chave = valores.DiplomaLegal.trimmed();
    db::save(database, [&] {
        bool escrito = true;
        if (chave.isEmpty())
            chave = InsereComChaveNova(database, codSistema, [&](const QString& nova) {
                insere(database, valores, nova);
            });
        else
            escrito = atualiza(database, valores, chave);
        if (!comoGravado)
            return;
        // Read inside the save: what this desk wrote, not what another desk
        // may write after. Unwritten, it stays as read.
        *comoGravado = valores.Lido;
        if (escrito)
            if (const auto v = LeDiplomaLegal(database, chave))
                *comoGravado = v->Lido;
    });
    return chave;
}

std::optional<TValoresDipLegalLicencaPremio> LeDiplomaLegal(const QSqlDatabase& database,
                                                            const QString& chave)
{
    if (chave.trimmed().isEmpty())
        return std::nullopt;
    auto lido = std::make_shared<DiplomaLegalLido>(database);
    lido->linha.setParam(QStringLiteral("Chave"), chave);
    lido->linha.open();
    std::optional<TValoresDipLegalLicencaPremio> v = valoresDe(lido->linha);
    if (v) {
        v->DenominacaoTipoDiplomaLegal = DenominacaoTipo(database, v->TipoDiplomaLegal);
        v->Lido = std::move(lido);
    }
    return v;
}

QString DenominacaoTipo(const QSqlDatabase& database, qlonglong tipo)
{
    return db::selectValue(database,
                           QStringLiteral("SELECT DenominacaoTipoDiplomaLegal FROM "
                                          "ADMINI.TIPODIPLOMALEGAL WHERE TipoDiplomaLegal = :Tipo"),
                           {{QStringLiteral("Tipo"), tipo}})
        .toString();
}

const QList<ColunaQueCitaDiploma>& ColunasQueCitamDiploma()
{
    // A test compares this list with the catalogue of the test databases.
    static const QList<ColunaQueCitaDiploma> colunas = {
        {QStringLiteral("DIPLOMALEGALBANCACURSOPG"), QStringLiteral("DiplomaLegal"),
         QStringLiteral("banca de aluno")},
        {QStringLiteral("PROGRAMAPG"), QStringLiteral("DiplomaLegal"),
         QStringLiteral("programa de pós-graduação")},
        {QStringLiteral("HISTORICOAVALIAPROGRAMAPG"), QStringLiteral("DiplomaLegal"),
         QStringLiteral("avaliação de programa")},
        {QStringLiteral("CURSOQORVA"), QStringLiteral("DiplomaLegal"),
         QStringLiteral("curso da universidade")},
        {QStringLiteral("CURSOPG"), QStringLiteral("DiplomaLegal"),
         QStringLiteral("curso de pós-graduação")},
        {QStringLiteral("HISTORICOAVALIACAOCURSO"), QStringLiteral("DiplomaLegal"),
         QStringLiteral("avaliação de curso")},
        {QStringLiteral("COMISSAO"), QStringLiteral("DiplomaLegal"), QStringLiteral("comissão")},
        {QStringLiteral("PUBLICACAO"), QStringLiteral("DiplomaLegal"),
         QStringLiteral("publicação")},
        {QStringLiteral("HISTORICOCURSOALUNOPG"), QStringLiteral("DiplomaLegalValidacao"),
         QStringLiteral("validação no histórico de aluno")},
        {QStringLiteral("PROJETOPESQUISA"), QStringLiteral("DiplomaLegalAprovEtica"),
         QStringLiteral("aprovação ética de projeto de pesquisa")},
        {QStringLiteral("HISTORICOSOLCREDENCIAMENTO"), QStringLiteral("AtoLegalComissaoPG"),
         QStringLiteral("ata da comissão em histórico de credenciamento")},
        {QStringLiteral("HISTORICOSOLCREDENCIAMENTO"), QStringLiteral("DiplomaLegalCamaraPG"),
         QStringLiteral("parecer da Câmara em histórico de credenciamento")},
        {QStringLiteral("DILIGENCIACREDENCIAMENTO"), QStringLiteral("AtoLegalComissaoPG"),
         QStringLiteral("ata da comissão em diligência de credenciamento")},
    };
    return colunas;
}

QStringList CitacoesDiplomaLegal(const QSqlDatabase& database, const QString& chave)
{
    QStringList citacoes;
    const db::Params p{{QStringLiteral("Chave"), chave}};
    for (const ColunaQueCitaDiploma& c : ColunasQueCitamDiploma())
        if (!db::select(database,
                        QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :Chave LIMIT 1")
                            .arg(c.tabela, c.coluna),
                        p)
                 .isEmpty())
            citacoes.append(c.descricao);
    return citacoes;
}

namespace {

// Holds the instrument (on PostgreSQL until the save ends); whether it is
// stored.
bool seguraDiplomaLegal(const QSqlDatabase& database, const QString& chave)
{
    return !db::select(database,
                       QStringLiteral("SELECT 1 FROM ADMINI.DIPLOMALEGAL WHERE DiplomaLegal = "
                                      ":Chave") +
                           db::Dialect::of(database).forUpdate(),
                       {{QStringLiteral("Chave"), chave}})
                .isEmpty();
}

} // namespace

bool ExcluiDiplomaLegal(const QSqlDatabase& database, const QString& chave, SeCitado seCitado)
{
    bool excluido = false;
    try {
        db::save(database, [&] {
            const db::Params p{{QStringLiteral("Chave"), chave}};
            // Held first: a save linking it meanwhile holds it too
            // (ExigeDiplomaLegal), and its link is then read below.
            seguraDiplomaLegal(database, chave);
            // Read inside the delete's transaction: a row that names the
            // instrument keeps it, whoever asked for the delete.
            const QStringList citacoes = CitacoesDiplomaLegal(database, chave);
            if (!citacoes.isEmpty()) {
                if (seCitado == SeCitado::Mantem)
                    return;
                QString nome =
                    db::selectValue(database,
                                    QStringLiteral("SELECT IdentificacaoDocumento FROM "
                                                   "ADMINI.DIPLOMALEGAL WHERE DiplomaLegal = "
                                                   ":Chave"),
                                    p)
                        .toString()
                        .trimmed();
                if (nome.isEmpty())
                    nome = chave;
                throw util::ValidationError(
                    QStringLiteral("O diploma legal \"%1\" não pode ser excluído: é citado em %2.")
                        .arg(nome, citacoes.join(QStringLiteral(", "))));
            }
            // Written without the check: a rule's effect inside the save: the
            // instrument this save found no row naming, with its
            // premium-leave row.
            db::exec(database,
                     QStringLiteral("DELETE FROM ADMINI.DIPLOMALEGALLICENCAPREMIO "
                                    "WHERE DiplomaLegal = :Chave"),
                     p);
            // Written without the check: a rule's effect inside the save: the
            // instrument no row names, as above.
            db::exec(database,
                     QStringLiteral("DELETE FROM ADMINI.DIPLOMALEGAL WHERE DiplomaLegal = :Chave"),
                     p);
            excluido = true;
        });
    } catch (const db::DbError&) {
        return false;
    }
    return excluido;
}

void ExigeDiplomaLegal(const QSqlDatabase& database, const QString& chave)
{
    if (!seguraDiplomaLegal(database, chave))
        throw util::ValidationError(
            QStringLiteral("O diploma legal escolhido foi excluído por outro usuário."),
            util::ValidationError::Severity::Warning);
}

} // namespace diplomalegal
