/*
 * Loads the merge fields of one document mask from CAMPOMASCARA and fills in those that can be
 * taken from an instrument's identification and issue date. TDadosMesclagem keeps the fields in
 * m_campos and their values in m_valores, matched by position, so InicializaConformeMascara has to
 * run before a value can be set. The standard table links a field's denomination to its merge
 * name, and valorPadrao turns that name into text with the mask and date formatters further down.
 */
#include "components/diplomalegal/dadosmesclagem.h"

#include "platform/db/sql.h"
#include "platform/util/validationerror.h"

namespace diplomalegal {

namespace {

const QString kCampoMesclagemIdentificacao = QStringLiteral("DipLegal_IdentificacaoDocumento");
const QString kDataEmissao = QStringLiteral("DipLegal_DataEmissao");
const QString kDataEmissaoExt = QStringLiteral("DipLegal_DataEmissaoExt");

bool semData(const QDate& d)
{
    // 30/12/1899 is day zero of OLE Automation dates, so a stored zero counts as no date.
    return !d.isValid() || d == QDate(1899, 12, 30);
}

bool mesmoNome(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// An empty source value gives a run of blanks instead of an empty string, so the merged text keeps
// a gap there.
QString valorPadrao(const QString& nomeMesclagem, const ValoresPadraoMesclagem& o)
{
    if (nomeMesclagem == kCampoMesclagemIdentificacao) {
        if (o.IdentificacaoDocumento.trimmed().isEmpty())
            return QString(10, QLatin1Char(' '));
        return o.MascaraIdentificacaoDocumento.trimmed().isEmpty()
                   ? o.IdentificacaoDocumento
                   : FormataComMascara(o.IdentificacaoDocumento, o.MascaraIdentificacaoDocumento);
    }
    if (nomeMesclagem == kDataEmissao)
        return semData(o.DataEmissao) ? QString(8, QLatin1Char(' '))
                                      : o.DataEmissao.toString(QStringLiteral("dd/MM/yyyy"));
    // Reached by every name other than the two above, so a new standard field needs its own branch
    // before this line. The 22 blanks equal the length of "31 de dezembro de 2004".
    return semData(o.DataEmissao) ? QString(22, QLatin1Char(' '))
                                  : DataPorExtenso({}, 2, o.DataEmissao);
}

} // namespace

const QList<TRegCampoMesclagemPadrao>& TRegsCampoMesclagemPadrao()
{
    static const QList<TRegCampoMesclagemPadrao> regs = {
        {QStringLiteral("DIP: DipLegal_IdentificacaoDocumento"), kCampoMesclagemIdentificacao,
         QStringLiteral("1234/99"), QStringLiteral("ADMINI..DIPLOMALEGAL.IdentificacaoDocumento")},
        {QStringLiteral("DIP: DipLegal_DataEmissao"), kDataEmissao, QStringLiteral("31/12/2004"),
         QStringLiteral("ADMINI..DIPLOMALEGAL.DataEmissao")},
        {QStringLiteral("DIP: DipLegal_DataEmissaoExt"), kDataEmissaoExt,
         QStringLiteral("31 de dezembro de 2004"),
         QStringLiteral("ADMINI..DIPLOMALEGAL.DataEmissao")},
    };
    return regs;
}

void TDadosMesclagem::InicializaConformeMascara(const ValoresPadraoMesclagem* origem,
                                                const QSqlDatabase& database, int codMascara)
{
    // The order by NrSeqCampo fixes each field's index, which DefineValorCampoPorIndice takes.
    const db::RowSet rows = db::select(
        database,
        QStringLiteral("SELECT C.NrSeqCampo, C.DenominacaoCampo, C.NomeCampoMesclagem, "
                       "C.DescricaoOrigemConteudo, C.ExemploConteudo FROM CAMPOMASCARA C "
                       "WHERE C.CodMascaraDiploma = :Cod ORDER BY C.NrSeqCampo"),
        {{QStringLiteral("Cod"), codMascara}});
    m_campos.clear();
    for (int r = 0; r < rows.size(); ++r)
        m_campos.append({rows.text(r, QStringLiteral("DenominacaoCampo")),
                         static_cast<int>(rows.integer(r, QStringLiteral("NrSeqCampo"))),
                         rows.text(r, QStringLiteral("NomeCampoMesclagem")),
                         rows.text(r, QStringLiteral("DescricaoOrigemConteudo")),
                         rows.text(r, QStringLiteral("ExemploConteudo"))});
    // One row of empty values, as long as m_campos. It must exist before PreencheCamposPadrao,
    // since the setters refuse to write while m_valores is empty. With a null origem the values
    // stay empty.
    m_valores = {QStringList(m_campos.size(), QString())};
    if (origem)
        PreencheCamposPadrao(*origem);
}

// A field is recognised by its denomination but written by merge name, so a value lands only when
// the mask also has a field with the entry's merge name.
void TDadosMesclagem::PreencheCamposPadrao(const ValoresPadraoMesclagem& origem)
{
    for (const TCampoMesclagem& campo : std::as_const(m_campos))
        for (const TRegCampoMesclagemPadrao& padrao : TRegsCampoMesclagemPadrao())
            if (mesmoNome(padrao.DenominacaoCampo, campo.DenominacaoCampo))
                DefineValorCampo(padrao.NomeCampoMesclagem,
                                 valorPadrao(padrao.NomeCampoMesclagem, origem));
}

// Sets the first field with that name, ignoring case and outer spaces; an unknown name gives
// false, where IndiceCampo throws.
bool TDadosMesclagem::DefineValorCampo(const QString& nomeMesclagem, const QString& valor)
{
    for (int i = 0; i < m_campos.size(); ++i)
        if (mesmoNome(m_campos[i].NomeCampoMesclagem, nomeMesclagem))
            return DefineValorCampoPorIndice(i, valor);
    return false;
}

int TDadosMesclagem::IndiceCampo(const QString& nomeMesclagem) const
{
    for (int i = 0; i < m_campos.size(); ++i)
        if (mesmoNome(m_campos[i].NomeCampoMesclagem, nomeMesclagem))
            return i;
    throw util::ValidationError(QStringLiteral("Campo de Mesclagem com nome mesclagem: ") +
                                nomeMesclagem.trimmed().toUpper() + QStringLiteral(" não achado"));
}

bool TDadosMesclagem::DefineValorCampoPorIndice(int indice, const QString& valor)
{
    if (indice < 0 || indice >= m_campos.size() || m_valores.isEmpty())
        return false;
    m_valores.last()[indice] = valor;
    return true;
}

// Style 0 gives "MARÇO", 1 gives "Março" and any other "março".
QString NomeDoMes(int mes, int estilo)
{
    static const QStringList meses = {
        QStringLiteral("janeiro"), QStringLiteral("fevereiro"), QStringLiteral("março"),
        QStringLiteral("abril"),   QStringLiteral("maio"),      QStringLiteral("junho"),
        QStringLiteral("julho"),   QStringLiteral("agosto"),    QStringLiteral("setembro"),
        QStringLiteral("outubro"), QStringLiteral("novembro"),  QStringLiteral("dezembro")};
    if (mes < 1 || mes > 12)
        throw util::ValidationError(QStringLiteral("Mês %1 é um mês inválido!").arg(mes));
    const QString nome = meses[mes - 1];
    if (estilo == 0)
        return nome.toUpper();
    if (estilo == 1)
        return nome.left(1).toUpper() + nome.mid(1);
    return nome;
}

// Prefix "Recife" with style 1 and 5/3/2004 gives "Recife, 5 de Março de 2004". An invalid date
// has month 0, which makes NomeDoMes throw, hence the semData test in valorPadrao.
QString DataPorExtenso(const QString& prefixo, int estilo, const QDate& data)
{
    QString texto = prefixo.isEmpty() ? QString() : prefixo + QStringLiteral(", ");
    return texto + QString::number(data.day()) + QStringLiteral(" de ") +
           NomeDoMes(data.month(), estilo) + QStringLiteral(" de ") +
           QStringLiteral("%1").arg(data.year(), 4, 10, QLatin1Char('0'));
}

// Only the part of the mask before the first semicolon is used. Both "123499" and "1234/99" under
// "0000/00" give "1234/99"; a short "12" gives "12", two blanks, "/" and two blanks. Characters
// are placed without checking them against the kind of position.
QString FormataComMascara(const QString& valor, const QString& mascara)
{
    static const QString dados = QStringLiteral("AaNnXx90DdHhBb#");
    const qsizetype sep = mascara.indexOf(QLatin1Char(';'));
    const QString m = sep < 0 ? mascara : mascara.left(sep);
    QString out;
    qsizetype v = 0;
    for (qsizetype i = 0; i < m.size(); ++i) {
        QChar c = m[i];
        // These three control marks produce no output and consume nothing of the value.
        if (c == QLatin1Char('>') || c == QLatin1Char('<') || c == QLatin1Char('!'))
            continue;
        // The character after a backslash is a literal even when it is one of dados.
        if (c == QLatin1Char('\\') && i + 1 < m.size()) {
            c = m[++i];
        } else if (dados.contains(c)) {
            out += v < valor.size() ? valor[v++] : QLatin1Char(' ');
            continue;
        }
        out += c;
        if (v < valor.size() && valor[v] == c)
            ++v; // the value carries its literals already
    }
    // What the mask had no room for is appended, not cut: "1234995" under "0000/00" gives
    // "1234/995".
    return out + valor.mid(v);
}

} // namespace diplomalegal
