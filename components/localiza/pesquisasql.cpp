/*
 * Turns what the user typed or picked into SQL criteria, a description in words and a completed
 * statement. The functions keep no state between calls. Text is meant to pass NormalizaTextoBusca
 * and ValidaTextoBusca before CriterioTexto, which splits on single connectives: an unreduced
 * "a&&b" would give it an empty middle term. OrdenacaoDoSQL reads the ordering out of a statement,
 * and CompletaSQL writes one back along with the restriction and the filters. Refusals leave as
 * exceptions through recusa, so no partial criterion is returned.
 */
#include "components/localiza/pesquisasql.h"

#include "platform/db/dialect.h"
#include "platform/util/sqlutil.h"
#include "platform/util/text.h"
#include "platform/util/validationerror.h"

#include <QRegularExpression>

namespace localiza {

namespace {

[[noreturn]] void recusa(const QString& mensagem)
{
    throw util::ValidationError(mensagem);
}

bool ehNumero(CategoriaTipoDado c)
{
    return c == CategoriaTipoDado::Inteiro || c == CategoriaTipoDado::Real;
}

QString literal(const QString& texto)
{
    // The dialect's quoting doubles inner quotes the same way on every kind.
    return db::Dialect(db::Engine::Sqlite).quote(texto);
}

// A term of "Frase Exata" on a number field goes into the SQL unquoted: it
// must be a number (pasted text passes no key filter).
void exigeNumero(const QString& termo, CategoriaTipoDado c)
{
    // The term must arrive trimmed, because $ also matches before a final line break. "3,5" and
    // "3.5" pass for a real field and fail for an integer one.
    static const QRegularExpression inteiro(QStringLiteral("^[+-]?\\d+$"));
    static const QRegularExpression real(QStringLiteral("^[+-]?\\d+([.,]\\d+)?$"));
    if (!(c == CategoriaTipoDado::Inteiro ? inteiro : real).match(termo).hasMatch())
        recusa(QStringLiteral("Operando [") + termo +
               QStringLiteral("] não é um número válido. Verifique."));
}

// The column's side of a text comparison. Numbers go through fsNumeroTexto so that they can be
// compared with quoted patterns. literalDoPadrao in CriterioTexto follows the same three cases for
// the other side; change both together or the two sides stop matching.
QString expressaoDaColuna(const TRegCampoConsulta& campo, TTiposBancos banco)
{
    const QVariantList arg{campo.expressao()};
    if (ehNumero(campo.categoria()))
        return FuncaoSQLPorBanco(fsNumeroTexto, arg, banco);
    if (campo.ConteudoMaiusculo)
        return campo.expressao();
    return FuncaoSQLPorBanco(fsUpper, arg, banco);
}

QString literalData(const QDate& d, const QTime& t, TTiposBancos banco)
{
    return FuncaoSQLPorBanco(fsData, {QDateTime(d, t), true}, banco);
}

// Upper bound of a whole day, so that a column that also holds a time still matches on its last
// day.
const QTime kFimDoDia(23, 59, 59, 999);

// Bounds of one search, well inside the engines' own: SQLite nests an OR chain
// one level per condition (at most 1000 levels) and refuses LIKE patterns of
// over 50,000 bytes.
constexpr qsizetype kMaxTermos = 200;
// Counted in UTF-16 units, each at most three bytes in UTF-8: 10,000 units make at most 30,000
// bytes.
constexpr qsizetype kMaxTamanhoPadrao = 10000;

QString aspas(const QString& s)
{
    return QLatin1Char('"') + s + QLatin1Char('"');
}

} // namespace

// Each replacement is a single pass from left to right, so "&&&" becomes "&&", not "&".
QString NormalizaTextoBusca(const QString& texto)
{
    QString t = texto;
    t.replace(QStringLiteral("&&"), QStringLiteral("&"));
    t.replace(QStringLiteral("||"), QStringLiteral("|"));
    return t;
}

// The length is measured on the whole text, connectives included: with a minimum of 3, "a|b"
// passes here and is refused later, term by term, by CriterioTexto. Dates skip the checks because
// their criterion is not made from this text.
void ValidaTextoBusca(const QString& texto, CategoriaTipoDado categoria, TTipoPesquisaComum tipo,
                      int tamMinimo)
{
    if (categoria == CategoriaTipoDado::Data)
        return;
    if (tipo == tpcFraseExata && texto.contains(QLatin1Char('&')))
        recusa(QStringLiteral("Conetivo \"E\" não aplicável à pesquisa por \"Frase Exata\"."));
    if (texto.endsWith(QLatin1Char('|')))
        recusa(QStringLiteral("Especifique o segundo operando do operador lógico OU."));
    if (texto.endsWith(QLatin1Char('&')))
        recusa(QStringLiteral("Especifique o segundo operando do operador lógico E."));
    // With a minimum of zero or less both length checks are off, and an empty text is accepted as
    // a request to list everything.
    if (tamMinimo > 0 && texto.isEmpty())
        recusa(QStringLiteral("Uma sequência de busca deve ser fornecida. Verifique."));
    if (tamMinimo > 0 && texto.size() < tamMinimo)
        recusa(QStringLiteral("Busca exige no mínimo %1 caracteres. Verifique.").arg(tamMinimo));
}

// Each operand between "|" becomes one pattern, and the patterns are joined by OR. The terms
// between "&" are chained in the order typed, with "%" after each, so "&" means "followed by":
// "jo&silva" gives "%jo%silva%" for tpcQualquerTermo and "jo%silva%" for tpcTermoInicial. Neither
// finds "silva jo".
QString CriterioTexto(const TRegCampoConsulta& campo, const PesquisaTexto& p, TTiposBancos banco)
{
    const CategoriaTipoDado categoria = campo.categoria();
    if (!ehNumero(categoria) && categoria != CategoriaTipoDado::Texto)
        return {};
    if (p.tamMinimo <= 0 && p.texto.isEmpty())
        return {};
    const bool exataNumero = p.tipo == tpcFraseExata && ehNumero(categoria);
    const QString coluna = expressaoDaColuna(campo, banco);
    const db::Dialect dialeto = DialetoDoTipo(banco);
    // The typed text is put in capitals by the rule that made the column's
    // side: the engine's UPPER, or for a column stored in capitals the rule it
    // was stored by (a bare literal, in the column's order, keeps its index
    // usable). So a name typed as stored is found whatever its letters.
    const auto literalDoPadrao = [&](const QString& padrao) {
        if (ehNumero(categoria))
            return literal(padrao);
        if (campo.ConteudoMaiusculo)
            return literal(db::Dialect::upperText(padrao));
        return dialeto.upperLiteral(padrao);
    };
    // An empty text yields no operand and so an empty criterion, even with a positive minimum;
    // refusing it is the part of ValidaTextoBusca.
    const QStringList operandos = p.texto.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    qsizetype termos = 0;
    for (const QString& operando : operandos)
        termos += operando.count(QLatin1Char('&')) + 1;
    // "a&b|c" counts as 2 + 1 = 3 terms. An operand gives at most two conditions, so 200 terms
    // lead to no more than 400 in the OR chain.
    if (termos > kMaxTermos)
        recusa(QStringLiteral("A pesquisa tem termos demais; refine-a."));
    QStringList condicoes;
    for (const QString& operando : operandos) {
        QString padrao = p.tipo == tpcQualquerTermo ? QStringLiteral("%") : QString();
        for (QString termo : operando.split(QLatin1Char('&'))) {
            termo = termo.trimmed();
            // The minimum holds for each term after trimming, so blanks cannot make up the length.
            if (termo.size() < p.tamMinimo)
                recusa(QStringLiteral("Operando [") + termo +
                       QStringLiteral("] não tem o mínimo de %1 caracteres.").arg(p.tamMinimo));
            if (exataNumero)
                exigeNumero(termo, categoria);
            padrao += termo;
            if (p.tipo != tpcFraseExata)
                padrao += QLatin1Char('%');
        }
        if (padrao.size() > kMaxTamanhoPadrao)
            recusa(QStringLiteral("A pesquisa é longa demais; refine-a."));
        // An accented pattern is searched both ways, as the column may hold either: "José" gives
        // "Jose" and "José". A column stored without accents needs only the first, and a pattern
        // typed without accents is searched just as it is.
        const QString semAcento = util::removeAccents(padrao);
        QStringList padroes;
        if (campo.ConteudoSemAcento || semAcento == padrao)
            padroes = {semAcento};
        else
            padroes = {semAcento, padrao};
        for (const QString& pd : padroes) {
            // An exact number is compared with the bare column, not with its text, so "1,50"
            // becomes 1.50 and finds 1.5. The comma must turn into a point for SQL, and the
            // parentheses keep a typed sign apart from the operator.
            if (exataNumero)
                condicoes << campo.expressao() + QStringLiteral(" = (") +
                                 QString(pd).replace(QLatin1Char(','), QLatin1Char('.')) +
                                 QStringLiteral(")\n");
            else if (pd.contains(QLatin1Char('%')))
                condicoes << coluna + FuncaoSQLPorBanco(fsLike, {literalDoPadrao(pd)}, banco) +
                                 QLatin1Char('\n');
            else
                condicoes << coluna + QStringLiteral(" = ") + literalDoPadrao(pd) +
                                 QLatin1Char('\n');
        }
    }
    // The chain has no outer parentheses; whoever joins it to another condition with AND must
    // group it first, since AND binds tighter than OR.
    return condicoes.join(QStringLiteral(" OR "));
}

// Compares against whole days. For 10/03, tpdMaiorQue starts after 23:59:59.999 of that day,
// tpdMenorQue ends before its 00:00, and tpdIgual spans both bounds. data2 is read only for
// tpdNoPeriodo.
QString CriterioData(const TRegCampoConsulta& campo, const PesquisaData& p, TTiposBancos banco)
{
    const QString c = campo.expressao();
    const QString d1 = literalData(p.data1, QTime(0, 0), banco);
    const QString e1 = literalData(p.data1, kFimDoDia, banco);
    const auto periodo = [&](const QString& fim) {
        return QStringLiteral("     (") + c + QStringLiteral(" >= ") + d1 + QStringLiteral(")") +
               QStringLiteral(" AND (") + c + QStringLiteral(" <= ") + fim + QStringLiteral(")");
    };
    switch (p.tipo) {
    case tpdMaiorQue:
        return QLatin1Char('\n') + c + QStringLiteral(" > ") + e1;
    case tpdMenorQue:
        return QLatin1Char('\n') + c + QStringLiteral(" < ") + d1;
    case tpdNoPeriodo:
        // Equal dates are accepted and cover that single day, as tpdIgual does.
        if (p.data1 > p.data2)
            recusa(QStringLiteral("A Segunda Data deve ser superior ou igual à Primeira."));
        return QLatin1Char('\n') + periodo(literalData(p.data2, kFimDoDia, banco));
    case tpdIgual:
        return QLatin1Char('\n') + periodo(e1);
    case tpdAPartirDe:
    case tpdDefault:
        break;
    }
    return QLatin1Char('\n') + c + QStringLiteral(" >= ") + d1;
}

// The first line names the field and the kind of search; then comes one line per term. "ana|rui"
// gives "ana" and then "rui" preceded by "ou". An empty text still adds one line, with empty
// quotes.
QStringList DescreveTexto(const TRegCampoConsulta& campo, const QString& texto,
                          TTipoPesquisaComum tipo)
{
    const QString como = tipo == tpcTermoInicial ? QStringLiteral("iniciando por ")
                         : tipo == tpcFraseExata ? QStringLiteral("igual a ")
                                                 : QStringLiteral("contendo ");
    QStringList linhas{aspas(campo.titulo()) + QLatin1Char(' ') + como};
    QString termo;
    QString prefixo;
    const auto fecha = [&] {
        linhas << prefixo + aspas(termo.trimmed());
        termo.clear();
    };
    for (const QChar c : texto) {
        if (c == QLatin1Char('&') || c == QLatin1Char('|')) {
            // Must run before prefixo changes: the term being closed belongs to the connective
            // before it, not to the one just read.
            fecha();
            prefixo = c == QLatin1Char('&') ? QStringLiteral("e  ") : QStringLiteral("ou ");
        } else {
            termo += c;
        }
    }
    fecha();
    return linhas;
}

QStringList DescreveData(const TRegCampoConsulta& campo, const PesquisaData& p)
{
    const QString d1 = p.data1.toString(QStringLiteral("dd/MM/yyyy"));
    QString como;
    QString datas = QLatin1Char('[') + d1 + QLatin1Char(']');
    switch (p.tipo) {
    case tpdMaiorQue:
        como = QStringLiteral("maior que ");
        break;
    case tpdMenorQue:
        como = QStringLiteral("menor que ");
        break;
    case tpdNoPeriodo:
        como = QStringLiteral("no período de ");
        datas += QStringLiteral(" até [") + p.data2.toString(QStringLiteral("dd/MM/yyyy")) +
                 QLatin1Char(']');
        break;
    case tpdIgual:
        como = QStringLiteral("igual a ");
        break;
    default:
        como = QStringLiteral("a partir de ");
        break;
    }
    // Two entries: the field with the comparison, then the dates in brackets.
    return {aspas(campo.titulo()) + QLatin1Char(' ') + como, datas};
}

// "ORDER BY c.nome DESC, c.id" gives the expression "c.nome", descending. Without an ORDER BY, or
// with nothing after it, the result is empty, which CompletaSQL takes as no ordering to add.
Ordenacao OrdenacaoDoSQL(const QString& sql, const TCamposDeConsulta& campos)
{
    const QString clausula = util::ObtemClausulaSQL(sql, util::tcOrderBy);
    const int by = clausula.indexOf(QStringLiteral("BY"), 0, Qt::CaseInsensitive);
    if (clausula.isEmpty() || by < 0)
        return {};
    const QString lista = clausula.mid(by + 2);
    static const QRegularExpression palavras(QStringLiteral("[\\s,]+"));
    static const QRegularExpression brancos(QStringLiteral("\\s+"));
    const QStringList ws = lista.split(palavras, Qt::SkipEmptyParts);
    if (ws.isEmpty())
        return {};
    Ordenacao o;
    // Takes the text up to the first blank or comma, so the first column must be written without
    // either.
    o.expressao = ws.first();
    // The direction is sought only before the first comma: in "nome, id DESC" the DESC belongs to
    // id, and nome stays ascending.
    const QStringList primeiro =
        lista.section(QLatin1Char(','), 0, 0).split(brancos, Qt::SkipEmptyParts);
    o.descendente = primeiro.size() > 1 && primeiro[1].toUpper().contains(QLatin1String("DESC"));
    // A column not in the field list is named by what follows its last dot: "c.nome" gives "nome".
    if (const TRegCampoConsulta* c = campos.BuscaPorNomeCompleto(o.expressao))
        o.nomeCampo = c->NomeCampo;
    else
        o.nomeCampo = o.expressao.section(QLatin1Char('.'), -1);
    return o;
}

// Criteria are added one after another to the growing statement, and the ordering last. Inactive
// filters are left out of both the SQL and the description.
SQLCompletado CompletaSQL(const QString& sql, const QString& restricao, const TFiltros& filtros,
                          TTiposConetivo conetivo, const Ordenacao& ordem)
{
    SQLCompletado r;
    r.sql = sql;
    if (!restricao.trimmed().isEmpty())
        r.sql = util::AdicionaCriterioSQL(r.sql, restricao, util::tcAnd, util::tcWhere);
    QString fixos;
    QString usuario;
    QStringList nomesFixos;
    QStringList nomesUsuario;
    const util::TTipoClausulaSQL conUsuario = conetivo == tclbdOR ? util::tcOr : util::tcAnd;
    for (int i = 0; i < filtros.Quantidade(); ++i) {
        const TFiltro& f = filtros.ItemPorIndice(i);
        if (!f.Active)
            continue;
        // Enabled filters form the user group, joined by the chosen conjunction; the others are
        // fixed and always joined by AND. Keeping the groups apart confines an "ou" to the user's
        // filters: with F fixed and A, B enabled, the intent is F and (A or B).
        if (f.Enabled) {
            usuario =
                util::CombinaCriterios(usuario, f.SQLFiltroComParametrosAplicados(), conUsuario);
            nomesUsuario << QStringLiteral(" - ") + f.NomeExibicao;
            // One visible filter is enough to set the flag; hidden ones are still applied and
            // still named in the description.
            r.filtroUsuarioVisivel = r.filtroUsuarioVisivel || f.Visible;
        } else {
            fixos = util::CombinaCriterios(fixos, f.SQLFiltroComParametrosAplicados(), util::tcAnd);
            nomesFixos << QStringLiteral(" - ") + f.NomeExibicao;
        }
    }
    if (!fixos.isEmpty()) {
        r.sql = util::AdicionaCriterioSQL(r.sql, fixos, util::tcAnd, util::tcWhere);
        r.descricaoFiltros = QStringLiteral("Filtros aplicados (conjunção \"e\"):\n ") +
                             nomesFixos.join(QLatin1Char('\n')).trimmed();
    }
    if (!usuario.isEmpty()) {
        r.sql = util::AdicionaCriterioSQL(r.sql, usuario, util::tcAnd, util::tcWhere);
        const QString palavra =
            conetivo == tclbdOR ? QStringLiteral("\"ou\"") : QStringLiteral("\"e\"");
        const QString nomes = nomesUsuario.join(QLatin1Char('\n')).trimmed();
        if (fixos.isEmpty())
            r.descricaoFiltros = QStringLiteral("Filtros aplicados (conjunção ") + palavra +
                                 QStringLiteral("):\n ") + nomes;
        else
            r.descricaoFiltros +=
                QStringLiteral("\nAlém de (conjunção ") + palavra + QStringLiteral("):\n ") + nomes;
    }
    // Holds the filters alone; the restriction is in the SQL but not in this text.
    r.criterioFiltros = util::CombinaCriterios(fixos, usuario, util::tcAnd);
    // An empty ordering leaves any ORDER BY already in the statement as it was.
    if (!ordem.vazia())
        r.sql = util::AdicionaCriterioSQL(r.sql,
                                          ordem.expressao + (ordem.descendente
                                                                 ? QStringLiteral(" DESC")
                                                                 : QStringLiteral(" ASC")),
                                          util::tcAnd, util::tcOrderBy, true);
    return r;
}

} // namespace localiza
