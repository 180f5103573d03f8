/*
 * Prepares datasets to write ADMINI.PESSOA and turns typed names into search text.
 * PreparaGravacaoPessoa installs the update object, the key generator and a beforePost hook that
 * refuses names with control characters and then derives NomeConsulta. Stored names and typed
 * criteria both go through NomeConsultaDe, so a change there must be matched by the NomeConsulta
 * values already stored. Servidor is separate and only counts open staff registrations.
 */
#include "pessoas/registropessoa.h"

#include "platform/db/dataset.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/util/strutils.h"
#include "platform/util/text.h"
#include "platform/util/validationerror.h"

#include <algorithm>

namespace pessoas {

namespace {

const QString kTabelaPessoa = QStringLiteral("ADMINI.PESSOA");
const QString kCodigo = QStringLiteral("CodPessoa");
const QString kNomeConsulta = QStringLiteral("NomeConsulta");
constexpr qsizetype kTamanhoNomeConsulta = 72;

} // namespace

// CodPessoa is left out because it is passed as the key, and NomeConsulta because UpdateSqlPessoa
// appends it. Each name here becomes a statement parameter, so a dataset lacking a field of that
// name fails when its changes are applied. The list is shared by reference: copy it before
// appending.
const QStringList& ColunasPessoa()
{
    static const QStringList colunas = {
        QStringLiteral("NomePessoa"),
        QStringLiteral("CPF"),
        QStringLiteral("DataNascimento"),
        QStringLiteral("EstadoCivil"),
        QStringLiteral("Sexo"),
        QStringLiteral("Escolaridade"),
        QStringLiteral("NomeMae"),
        QStringLiteral("NomePai"),
        QStringLiteral("NrRegistroGeral"),
        QStringLiteral("SiglaOrgaoEmissorRG"),
        QStringLiteral("DataEmissaoRG"),
        QStringLiteral("NrTituloEleitor"),
        QStringLiteral("RegistroProfissional"),
        QStringLiteral("CertificadoReservista"),
        QStringLiteral("Nacionalidade"),
        QStringLiteral("CodPaisOrigem"),
        QStringLiteral("UFNaturalidade"),
        QStringLiteral("GrupoSanguineo"),
        QStringLiteral("NrProntuarioJuntaMedica"),
        QStringLiteral("NrProntuarioZEVO"),
        QStringLiteral("DoadorOrgaos"),
        QStringLiteral("MatriculaAlunoInstituicao"),
        QStringLiteral("InstituicaoEnsino"),
        QStringLiteral("Logradouro"),
        QStringLiteral("NrLogradouro"),
        QStringLiteral("ComplementoLogradouro"),
        QStringLiteral("CEP"),
        QStringLiteral("Bairro"),
        QStringLiteral("Cidade"),
        QStringLiteral("UF"),
        QStringLiteral("CodPais"),
        QStringLiteral("Passaporte"),
        QStringLiteral("NrVistoPermanencia"),
        QStringLiteral("Telefone"),
        QStringLiteral("Ramal"),
        QStringLiteral("Fax"),
        QStringLiteral("EMail"),
        QStringLiteral("IndicadorForaQorva"),
        QStringLiteral("CodBanco"),
        QStringLiteral("CodAgencia"),
        QStringLiteral("NrContaCorrente"),
        QStringLiteral("DataObito"),
        QStringLiteral("CartorioObito"),
        QStringLiteral("LivroFolhaObito"),
        QStringLiteral("RegistroObito"),
        QStringLiteral("AnoChegadaEstrangeiro"),
        QStringLiteral("CidadeNaturalidade"),
        QStringLiteral("ProtocoloEstrangeiro"),
        QStringLiteral("CodTipoVisto"),
        QStringLiteral("IncisoVisto"),
        QStringLiteral("DataValidadeVistoEstrangeiro"),
        QStringLiteral("DataEntradaEstrangeiro"),
        QStringLiteral("DataProrrogVistoEstrangeiro"),
        QStringLiteral("UsuarioUltimaAtu"),
        QStringLiteral("DataUltimaAtu"),
    };
    return colunas;
}

QString NomeConsultaDe(const QString& nome)
{
    const QString consulta = util::removeAccents(nome).toUpper();
    // Characters, not UTF-16 units, as the column counts them.
    const QList<uint> caracteres = consulta.toUcs4();
    // Exactly 72 characters pass whole; a 73rd is dropped.
    if (caracteres.size() <= kTamanhoNomeConsulta)
        return consulta;
    // Cutting the code points rather than the QString cannot split a surrogate pair. The cast only
    // renames the type, as both are 32-bit units.
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(caracteres.constData()),
                             kTamanhoNomeConsulta);
}

QString ChaveTexto(int n, const QString& texto)
{
    QString umPorCaractere;
    // Composing first makes e + U+0301 the single unit é, hence one position. U+1F600 takes two
    // UTF-16 units and would give two positions, so it is replaced by one "_" beforehand. A
    // combining mark with no composed form keeps a position of its own.
    for (const uint c : texto.normalized(QString::NormalizationForm_C).toUcs4())
        umPorCaractere += QChar::requiresSurrogates(c) ? QChar(u'_') : QChar(char16_t(c));
    return util::TextoParaChave(n, umPorCaractere);
}

// Accents go before the key is made, so "é" is searched as the letter E; ChaveTexto alone would
// leave "_" there, which matches any character.
QString ChaveConsulta(int n, const QString& nome)
{
    return ChaveTexto(n, NomeConsultaDe(nome));
}

bool TemCaractereDeControle(const QString& texto)
{
    // Tab and line feed are Other_Control, U+202E is Other_Format. An empty text gives false.
    return std::any_of(texto.cbegin(), texto.cend(), [](QChar c) {
        return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
    });
}

QString MensagemCaractereDeControle(const QString& legenda)
{
    return QStringLiteral("Campo '%1' contém caractere de controle! Verifique.").arg(legenda);
}

db::UpdateSql UpdateSqlPessoa(const db::Dialect& dialect, const QStringList& extras)
{
    // No writer of the person windows computes the search name, so it is
    // carried by every one: a new or renamed person is found by the new name.
    QStringList colunas = ColunasPessoa();
    colunas.append(kNomeConsulta);
    // The comparison ignores case, so an extra "cpf" is skipped because CPF is already listed;
    // otherwise the statement would name the column twice.
    for (const QString& c : extras)
        if (!colunas.contains(c, Qt::CaseInsensitive))
            colunas.append(c);
    db::UpdateSql sql = db::UpdateSql::forTable(dialect, kTabelaPessoa, {kCodigo}, colunas);
    // An empty list replaces the delete statement, which keeps persons from being deleted through
    // this object.
    sql.setSql(db::UpdateKind::Delete, {});
    return sql;
}

void PreparaGravacaoPessoa(db::DataSet& pessoa, const QStringList& extras)
{
    pessoa.setUpdateObject(UpdateSqlPessoa(db::Dialect::of(pessoa.database()), extras));
    // No scope fields, so numbering runs over the whole view. Unsaved inserts count for the
    // provisional key: with 500 stored and 501 pending, the next row shows 502.
    pessoa.addKeyGenerator(
        {.field = kCodigo, .table = QStringLiteral("ADMINI.v_PESSOA"), .column = kCodigo});
    // The earlier hook is copied before being replaced and runs first, so names it changes are
    // still checked and reach NomeConsulta. Hooks assigned after this call would discard these
    // rules.
    auto anterior = pessoa.events().beforePost;
    pessoa.events().beforePost = [anterior](db::DataSet& p) {
        if (anterior)
            anterior(p);
        // A NUL or a direction override pasted into a name is not stored.
        for (const auto& [campo, legenda] :
             {std::pair{"NomePessoa", "Nome"}, std::pair{"NomeMae", "Nome da Mãe"},
              std::pair{"NomePai", "Nome do Pai"}})
            if (TemCaractereDeControle(p.field(QLatin1String(campo)).asString()))
                throw util::ValidationError(MensagemCaractereDeControle(QString::fromUtf8(legenda)),
                                            util::ValidationError::Severity::Warning);
        p.field(QStringLiteral("IndicadorForaQorva")).setValue(QStringLiteral("N"));
        // Recomputed on each post, overwriting whatever the field held, so a renamed person does
        // not keep the old search name.
        p.field(kNomeConsulta)
            .setValue(NomeConsultaDe(p.field(QStringLiteral("NomePessoa")).asString()));
    };
}

// Only sets the fields of the current row; the values reach the table when the dataset is saved.
void MarcaUltimaAtualizacao(db::DataSet& pessoa, qlonglong usuario, const QDateTime& agora)
{
    pessoa.field(QStringLiteral("UsuarioUltimaAtu")).setValue(usuario);
    pessoa.field(QStringLiteral("DataUltimaAtu")).setValue(agora);
}

const QString& SqlServidor()
{
    // The inner join leaves out a registration without a DADOFUNCIONAL row. Two open registrations
    // count 2, and a person whose registrations all have a leaving date counts 0.
    static const QString sql = QStringLiteral("SELECT COUNT(*) FROM ADMINI.SERVIDOR S "
                                              "JOIN ADMINI.DADOFUNCIONAL D "
                                              "ON D.MatriculaServidor = S.MatriculaServidor "
                                              "WHERE S.CodPessoa = :Codigo "
                                              "AND D.DataDesligamento IS NULL");
    return sql;
}

bool Servidor(const QSqlDatabase& database, qlonglong codPessoa)
{
    return db::selectValue(database, SqlServidor(), {{QStringLiteral("Codigo"), codPessoa}})
               .toLongLong() > 0;
}

} // namespace pessoas
