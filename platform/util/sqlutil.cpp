/*
 * Edits and splits SQL texts by clause: adds or replaces criteria, extracts clauses, turns a query
 * into its count and resolves select aliases. A one-step lexer keeps the comment, quote and
 * parenthesis state, and a walker hands the remaining positions to visitors that react at the top
 * level. Changing a text takes three phases in fixed order: scan an upper-cased copy for clause
 * areas, prepare the text of each area, apply the edits to the text as written. The phases share
 * 1-based positions, which hold only because that upper-casing keeps the length. The last
 * functions write dates and times as text.
 */
#include "platform/util/sqlutil.h"

#include "platform/util/dateutils.h"
#include "platform/util/strutils.h"
#include "platform/util/validationerror.h"

namespace util {

namespace {

// Positions below are 1-based, as in the texts the callers count in.

struct EstadoLexico
{
    bool emComentario = false;
    bool emAspas = false;
    // The quote that opened the literal; only the same character closes it, so an apostrophe
    // between double quotes is plain text.
    QChar aspa;
    int profundidade = 0;
    bool fimEmComentarioDeLinha = false; // the text ends inside "-- ..."

    // A FROM inside a subquery in parentheses has depth 1 and is passed over by the clause scan.
    bool noTopo() const { return !emComentario && !emAspas && profundidade == 0; }
};

// Outside the text it yields a null character, so looking one position ahead at the end matches no
// delimiter.
QChar caractere(const QString& texto, int p)
{
    return p >= 1 && p <= texto.size() ? texto.at(p - 1) : QChar();
}

// One lexer step at p; true when p moved past a delimiter or a whole line comment.
bool AvancaPosicaoSQL(const QString& texto, int& p, EstadoLexico& e)
{
    const QChar c = caractere(texto, p);
    const QChar seguinte = caractere(texto, p + 1);
    // Inside a block comment only its closing mark matters: quotes and parentheses there change
    // nothing, and comments do not nest.
    if (e.emComentario) {
        if (c != u'*' || seguinte != u'/')
            return false;
        e.emComentario = false;
        p += 2;
        return true;
    }
    if (e.emAspas) {
        if (c != e.aspa)
            return false;
        // In 'a''b' the doubled quote is stepped over whole; otherwise its first half would end
        // the literal and the state would flip too early.
        if (seguinte == e.aspa) {
            p += 2;
            return true;
        }
        e.emAspas = false;
        p += 1;
        return true;
    }
    if (c == u'\'' || c == u'"') {
        e.emAspas = true;
        e.aspa = c;
        p += 1;
        return true;
    }
    if (c == u'/' && seguinte == u'*') {
        e.emComentario = true;
        p += 2;
        return true;
    }
    // A keyword in a line comment must not count, and text inserted after one
    // would be commented out.
    if (c == u'-' && seguinte == u'-') {
        // p is 1-based and fim 0-based, so fim starts on the first character after the dashes.
        // With two dashes, an x and a line feed, fim goes from 2 to 3 and p becomes 4, the line
        // break itself, which is then visited as a blank.
        qsizetype fim = p + 1;
        while (fim < texto.size() && texto.at(fim) != u'\n' && texto.at(fim) != u'\r')
            ++fim;
        // Each line comment sets this anew, so after the walk it tells about the last one.
        e.fimEmComentarioDeLinha = fim >= texto.size();
        p = int(fim) + 1;
        return true;
    }
    if (c == u'(') {
        ++e.profundidade;
        p += 1;
        return true;
    }
    if (c == u')') {
        // A stray closing parenthesis must not push the depth below zero, or the next opening one
        // would bring it back to zero and its content would pass for top level.
        e.profundidade = qMax(0, e.profundidade - 1);
        p += 1;
        return true;
    }
    return false;
}

// Calls visita(p, estado) at every position the lexer does not step over,
// until it returns false.
template <typename Visita> void percorre(const QString& texto, EstadoLexico& e, Visita&& visita)
{
    // Positions inside literals, block comments and parentheses are visited too, since the lexer
    // steps over their delimiters only; a visitor has to ask the state itself.
    int p = 1;
    while (p <= texto.size()) {
        if (AvancaPosicaoSQL(texto, p, e))
            continue;
        if (!visita(p))
            return;
        ++p;
    }
}

// Changes only a to z, so one character gives one. A full upper-casing may turn "ß" into "SS" and
// shift the positions after it.
QChar maiusculaAscii(QChar c)
{
    return (c >= u'a' && c <= u'z') ? QChar(c.unicode() - 32) : c;
}

QString maiusculasAscii(const QString& texto)
{
    QString r = texto;
    for (QChar& c : r)
        c = maiusculaAscii(c);
    return r;
}

// The keyword stands at p; a keyword cut off by the end of the text does not
// count, nor does anything on the text's last character. Views, since the
// clause scan asks this at every top-level character.
bool TextoNaPosicao(QStringView chave, QStringView texto, int p)
{
    if (chave.isEmpty() || p < 1 || p >= texto.size() || p - 1 + chave.size() > texto.size())
        return false;
    for (qsizetype i = 0; i < chave.size(); ++i) {
        if (maiusculaAscii(chave.at(i)) != maiusculaAscii(texto.at(p - 1 + i)))
            return false;
    }
    return true;
}

bool separaPalavra(QChar c)
{
    return c == u' ' || c == u'\r' || c == u'\n';
}

// The next word from p (blanks, CR and LF separate words).
QStringView PalavraNaPosicao(QStringView texto, int p)
{
    // p may be one past the end, as when "ORDER" closes the text: both loops stop at once and the
    // word is empty. A larger p would make sliced reach outside the text.
    int i = qMax(p, 1);
    while (i <= texto.size() && separaPalavra(texto.at(i - 1)))
        ++i;
    const int inicio = i;
    while (i <= texto.size() && !separaPalavra(texto.at(i - 1)))
        ++i;
    return texto.sliced(inicio - 1, i - inicio);
}

// BY is compared as written, so u must already be upper-cased. Several blanks or line breaks may
// stand between the two words.
bool parNaPosicao(QStringView primeira, const QString& u, int p)
{
    return TextoNaPosicao(primeira, u, p) && PalavraNaPosicao(u, p + int(primeira.size())) == u"BY";
}

// What stands at a top-level position of the upper-cased text.
enum class Chave { Nenhuma, Select, From, Where, Having, Union, OrderBy, GroupBy };

Chave chaveNaPosicao(const QString& u, int p)
{
    static constexpr struct
    {
        QStringView texto;
        Chave chave;
    } simples[] = {{u"SELECT", Chave::Select},
                   {u"FROM", Chave::From},
                   {u"WHERE", Chave::Where},
                   {u"HAVING", Chave::Having},
                   {u"UNION", Chave::Union}};
    for (const auto& s : simples) {
        if (TextoNaPosicao(s.texto, u, p))
            return s.chave;
    }
    if (parNaPosicao(u"ORDER", u, p))
        return Chave::OrderBy;
    if (parNaPosicao(u"GROUP", u, p))
        return Chave::GroupBy;
    return Chave::Nenhuma;
}

// A stretch of the text, both ends included, with the edit planned for it. The scan fills the
// bounds, OrdemSelect and palavra; the second phase fills the rest.
struct TDelimitadorArea
{
    int Inicio = 0;
    int Fim = 0; // 0 while open
    // The new text goes in front of this position; one past the end means appended.
    int PosicaoInsercao = 0;
    // The top-level SELECT, counted from 1, whose list supplies the alias expressions; 1 for ORDER
    // BY.
    int OrdemSelect = 0;
    QString TextoInserir;
    bool SubstituiArea = false;
    // The keyword the area starts with (Nenhuma for the end of the text).
    Chave palavra = Chave::Nenhuma;
};

using TListaDelimitadorArea = QList<TDelimitadorArea>;

struct Varredura
{
    TListaDelimitadorArea areas;
    bool fimEmComentarioDeLinha = false;
};

// First phase: the areas of the clause type, each the clause when present,
// else the part of its SELECT where the clause would go.
Varredura varreClausulas(const QString& u, TTipoClausulaSQL tipo)
{
    Varredura v;
    // A connective names no clause, so there are no areas and an edit with it returns the text
    // unchanged.
    if (tipo == tcAnd || tipo == tcOr)
        return v;
    TListaDelimitadorArea& areas = v.areas;
    int selects = 0;
    // While true, the last area can still move its start or be ended. Once it is closed, keywords
    // are ignored until the next SELECT.
    bool aberta = false;
    auto inicia = [&](int p, int ordem, Chave palavra) {
        if (aberta && areas.last().Fim == 0)
            areas.last().Fim = p - 1;
        TDelimitadorArea a;
        a.Inicio = p;
        a.OrdemSelect = ordem;
        a.palavra = palavra;
        areas.append(a);
        aberta = true;
    };
    auto fecha = [&](int p) {
        if (areas.isEmpty())
            throw ValidationError(QStringLiteral("SQL mal formulado"));
        areas.last().Fim = p - 1;
        aberta = false;
    };
    auto move = [&](int p, Chave palavra) {
        areas.last().Inicio = p;
        areas.last().palavra = palavra;
    };

    EstadoLexico e;
    // For tcWhere, "SELECT a FROM t WHERE x=1 ORDER BY a" opens an area at 1, moves its start to
    // 10 at FROM and to 17 at WHERE, and ORDER BY at 27 ends it at 26. Without the WHERE the start
    // would stay at FROM, which tells the next phase that the clause is missing.
    percorre(u, e, [&](int p) {
        if (!e.noTopo())
            return true;
        const Chave c = chaveNaPosicao(u, p);
        if (c == Chave::Nenhuma)
            return true;
        // ORDER BY is searched without regard to SELECTs: each one found ends the one before, and
        // the last runs to the end of the text.
        if (tipo == tcOrderBy) {
            if (c == Chave::OrderBy)
                inicia(p, 1, c);
            return true;
        }
        if (c == Chave::Select) {
            inicia(p, ++selects, c);
            return true;
        }
        if (!aberta)
            return true;
        // The wanted clause and those that stand before it carry the start forward, so the area
        // begins at the last of them present. For tcSelect none does, so its areas keep the word
        // SELECT.
        bool moveInicio = false;
        switch (tipo) {
        case tcFrom:
        case tcJoin:
            moveInicio = c == Chave::From;
            break;
        case tcWhere:
            moveInicio = c == Chave::From || c == Chave::Where;
            break;
        case tcGroupBy:
            moveInicio = c == Chave::From || c == Chave::Where || c == Chave::GroupBy;
            break;
        default:
            break;
        }
        // Every other keyword ends the area.
        if (moveInicio)
            move(p, c);
        else
            fecha(p);
        return true;
    });
    v.fimEmComentarioDeLinha = e.fimEmComentarioDeLinha;

    const int tamanho = int(u.size());
    // Without an ORDER BY, a one-character area marks the end of the text. Its word stays Nenhuma,
    // so the clause is created after it.
    if (tipo == tcOrderBy && areas.isEmpty()) {
        TDelimitadorArea fim;
        fim.Inicio = tamanho;
        fim.Fim = tamanho;
        fim.OrdemSelect = 1;
        areas.append(fim);
    }
    // The last area may have no keyword after it to end it.
    if (!areas.isEmpty() && areas.last().Fim == 0)
        areas.last().Fim = tamanho;
    return v;
}

QString MontaClausula(const QString& x, TTipoClausulaSQL tipo)
{
    // A blank criterion gives no clause at all; with replacement, this is how an existing clause
    // is dropped.
    if (x.trimmed().isEmpty())
        return {};
    switch (tipo) {
    case tcSelect:
        return QStringLiteral(" SELECT ") + x + QStringLiteral(" ");
    case tcFrom:
    case tcJoin:
        return QStringLiteral(" FROM ") + x + QStringLiteral(" ");
    case tcWhere:
        return QStringLiteral(" WHERE (") + x + QStringLiteral(" ) ");
    case tcOrderBy:
        return QStringLiteral(" ORDER BY ") + x + QStringLiteral(" ");
    case tcGroupBy:
        return QStringLiteral(" GROUP BY ") + x + QStringLiteral(" ");
    case tcAnd:
        return QStringLiteral(" AND ( ") + x + QStringLiteral(" ) ");
    case tcOr:
        return QStringLiteral(" OR ( ") + x + QStringLiteral(" ) ");
    }
    return {};
}

QString ComplementoDeClausula(const QString& x, TTipoClausulaSQL tipo)
{
    // A join is appended as it stands, without a comma and before the test for blank text.
    if (tipo == tcJoin)
        return QStringLiteral(" ") + x + QStringLiteral(" ");
    // tcWhere is no connective, so it adds nothing to an existing condition. A criterion made up
    // of block comments counts as empty, since parentheses around a mere comment are not a valid
    // condition.
    if (tipo == tcWhere || RemoveComentarios(x).trimmed().isEmpty())
        return {};
    switch (tipo) {
    case tcAnd:
        return QStringLiteral(" AND (") + x + QStringLiteral(") ");
    case tcOr:
        return QStringLiteral(" OR (") + x + QStringLiteral(") ");
    case tcSelect:
    case tcFrom:
    case tcOrderBy:
    case tcGroupBy:
        return QStringLiteral(" , ") + x + QStringLiteral(" ");
    default:
        return {};
    }
}

QString ColapsaEspacos(const QString& texto)
{
    QString r = texto;
    // One pass only halves a run, so it repeats: four blanks become two, then one.
    while (r.contains(QLatin1String("  ")))
        r.replace(QLatin1String("  "), QLatin1String(" "));
    return r;
}

QString ApelidoDoItem(const QString& item)
{
    return SeparaApelidoExpressao(item).apelido;
}

// The name is read as a select item first, so "a.valor AS total" and "total" both come down to
// TOTAL.
QString normalizaApelido(const QString& apelido)
{
    return ColapsaEspacos(ApelidoDoItem(apelido).toUpper().trimmed());
}

const QString kMarcador = QStringLiteral(":@:");

// The 1-based positions of the markers outside literals and comments: a value
// quoted into the criterion is never taken for an alias.
QList<int> posicoesDosMarcadores(const QString& criterio)
{
    QList<int> posicoes;
    if (!criterio.contains(kMarcador))
        return posicoes;
    EstadoLexico e;
    // The characters of one marker cannot start another: in ":@:@:" only position 1 counts, as
    // position 3 still belongs to the first.
    int livreDesde = 1;
    percorre(criterio, e, [&](int p) {
        // Depth is not tested, so a marker inside parentheses counts.
        if (!e.emAspas && !e.emComentario && p >= livreDesde &&
            QStringView(criterio).mid(p - 1).startsWith(kMarcador)) {
            posicoes.append(p);
            livreDesde = p + int(kMarcador.size());
        }
        return true;
    });
    return posicoes;
}

// Replaces ":@:Alias:@:" in the criterion by the expression of that alias in
// the ordinal-th top-level SELECT of the text.
QString SubstituiApelidos(const QString& sql, const QString& criterio, int ordem)
{
    const QList<int> marcadores = posicoesDosMarcadores(criterio);
    // The select lists are fetched only when there is a marker; without one, a text that has no
    // top-level SELECT raises no error here.
    if (marcadores.isEmpty())
        return criterio;
    // The scan for tcSelect yields one clause per top-level SELECT in text order, so ordem - 1 is
    // the index in this list.
    const TListaStrings selects = ExtraiClausulaSQL(sql, tcSelect);
    if (ordem < 1 || ordem > selects.size())
        throw ValidationError(QStringLiteral("Erro interno da Rotina intAdicionaCriterioSQL: ") +
                              QString::number(ordem) +
                              QStringLiteral("º SELECT não existe na cláusula SQL fornecida"));
    const QString lista = CorpoDaClausula(selects.at(ordem - 1));
    const int tamanho = int(kMarcador.size());
    QString resultado;
    int copiadoAte = 0; // 0-based end of the text already copied
    // Markers are taken in pairs, and an unpaired last one stays in the text. In ":@:Total:@: > 5"
    // they stand at 1 and 9, so abre is 0, fecha is 8, the alias is the 5 characters from index 3,
    // and copying resumes at 11.
    for (qsizetype i = 0; i + 1 < marcadores.size(); i += 2) {
        const int abre = marcadores[i] - 1;
        const int fecha = marcadores[i + 1] - 1;
        const QString apelido = criterio.mid(abre + tamanho, fecha - abre - tamanho);
        // copiadoAte stays put, so an empty pair is copied through with the text that follows.
        if (apelido.isEmpty())
            continue;
        resultado += criterio.mid(copiadoAte, abre - copiadoAte) +
                     ExpressaoDoApelido(lista, apelido).expressao;
        copiadoAte = fecha + tamanho;
    }
    return resultado + criterio.mid(copiadoAte);
}

// Second phase: what each area gets.
void preparaAreas(const QString& sql, Varredura& v, const QString& criterio,
                  TTipoClausulaSQL conectivo, TTipoClausulaSQL tipo, bool substitui)
{
    // The word an area starts with tells whether the clause exists. If it does, the criterion is
    // merged into it or replaces it; if not, a full clause goes in right behind the area.
    for (TDelimitadorArea& a : v.areas) {
        const Chave w = a.palavra;
        // Resolved per area, because an alias may stand for a different expression in each SELECT
        // of a UNION.
        const QString c = SubstituiApelidos(sql, criterio, a.OrdemSelect);
        a.PosicaoInsercao = a.Fim + 1;
        auto naPropria = [&](TTipoClausulaSQL complemento) {
            a.SubstituiArea = substitui;
            a.TextoInserir =
                substitui ? MontaClausula(c, tipo) : ComplementoDeClausula(c, complemento);
        };
        switch (tipo) {
        case tcSelect:
            naPropria(tcSelect);
            break;
        case tcFrom:
        case tcJoin:
            if (w == Chave::Select)
                a.TextoInserir = MontaClausula(c, tipo);
            else if (w == Chave::From)
                naPropria(tipo);
            break;
        case tcWhere:
            if (w == Chave::Select || w == Chave::From)
                a.TextoInserir = MontaClausula(c, tipo);
            else if (w == Chave::Where)
                naPropria(conectivo);
            break;
        case tcOrderBy:
            // The area that marks the end of the text is not a clause; deleting it would take the
            // last character of the SQL along.
            a.SubstituiArea = substitui && w == Chave::OrderBy;
            a.TextoInserir = (substitui || w != Chave::OrderBy)
                                 ? MontaClausula(c, tipo)
                                 : ComplementoDeClausula(c, tcOrderBy);
            break;
        case tcGroupBy:
            if (w == Chave::GroupBy)
                naPropria(tcGroupBy);
            else if (w == Chave::Select || w == Chave::From || w == Chave::Where)
                a.TextoInserir = MontaClausula(c, tipo);
            break;
        default:
            break;
        }
        // Text appended after a trailing line comment would be commented out.
        if (v.fimEmComentarioDeLinha && a.PosicaoInsercao > sql.size() && !a.TextoInserir.isEmpty())
            a.TextoInserir.prepend(QLatin1Char('\n'));
    }
}

// Third phase: deletions and insertions on the text as written.
QString aplicaAreas(const QString& sql, const TListaDelimitadorArea& areas)
{
    QString r = sql;
    // Positions refer to the text before the edits, so each use adds what was inserted and takes
    // off what was deleted so far. This relies on areas in ascending order that do not overlap.
    int inseridos = 0;
    int apagados = 0;
    for (const TDelimitadorArea& a : areas) {
        if (a.SubstituiArea) {
            const int quantos = qMax(0, a.Fim - a.Inicio + 1);
            r.remove(a.Inicio - 1 + inseridos - apagados, quantos);
            apagados += quantos;
        }
        // After a deletion the insertion point falls where the area began. Replacing area 1 to 9
        // of "SELECT a FROM t" by 19 characters inserts at 10 - 1 + 0 - 9 = 0, and later areas
        // shift by 19 - 9 = 10.
        r.insert(a.PosicaoInsercao - 1 + inseridos - apagados, a.TextoInserir);
        inseridos += int(a.TextoInserir.size());
    }
    return r;
}

Chave chaveDaClausula(TTipoClausulaSQL tipo)
{
    switch (tipo) {
    case tcSelect:
        return Chave::Select;
    case tcFrom:
    case tcJoin:
        return Chave::From;
    case tcWhere:
        return Chave::Where;
    case tcOrderBy:
        return Chave::OrderBy;
    case tcGroupBy:
        return Chave::GroupBy;
    default:
        return Chave::Nenhuma;
    }
}

} // namespace

// conectivo matters only when merging into an existing WHERE. For "SELECT a FROM t" and "x=1" the
// area is 10 to 15 and the result is "SELECT a FROM t WHERE (x=1 ) ". Except for ORDER BY, a text
// without a top-level SELECT comes back unchanged.
QString AdicionaCriterioSQL(const QString& sql, const QString& criterio, TTipoClausulaSQL conectivo,
                            TTipoClausulaSQL clausula, bool substitui)
{
    Varredura v = varreClausulas(maiusculasAscii(sql), clausula);
    preparaAreas(sql, v, criterio, conectivo, clausula, substitui);
    return aplicaAreas(sql, v.areas);
}

TListaStrings ExtraiClausulaSQL(const QString& sql, TTipoClausulaSQL clausula)
{
    const Chave chave = chaveDaClausula(clausula);
    if (chave == Chave::Nenhuma)
        throw ValidationError(
            QStringLiteral("ExtraiClausulaSQL atualmente só suporta Cláusulas do "
                           "tipo tcWhere, tcOrderBy, tcFrom, tcGroupBy, tcSelect "));
    TListaStrings clausulas;
    for (const TDelimitadorArea& a : varreClausulas(maiusculasAscii(sql), clausula).areas) {
        // An area starts with another keyword when its SELECT lacks the clause; it is left out, so
        // the list can be shorter than the number of SELECTs.
        if (a.palavra == chave)
            clausulas.append(CopiaIntervalo(sql, a.Inicio, a.Fim));
    }
    return clausulas;
}

QString ObtemClausulaSQL(const QString& sql, TTipoClausulaSQL clausula)
{
    const TListaStrings clausulas = ExtraiClausulaSQL(sql, clausula);
    return clausulas.isEmpty() ? QString() : clausulas.first();
}

QString ProtegeCondicoes(const QString& sql)
{
    QString r = sql;
    const TListaDelimitadorArea areas = varreClausulas(maiusculasAscii(sql), tcWhere).areas;
    // From the end, so that earlier positions stay valid.
    for (auto a = areas.crbegin(); a != areas.crend(); ++a) {
        if (a->palavra != Chave::Where || a->Fim < a->Inicio)
            continue;
        const int corpo = a->Inicio + 5; // 1-based position after "WHERE"
        if (CopiaIntervalo(sql, corpo, a->Fim).trimmed().isEmpty())
            continue;
        // The closing parenthesis goes in first, as the opening one shifts the text behind it. In
        // "SELECT a FROM t WHERE x=1 OR y=2" the area is 17 to 32 and corpo is 22, which gives
        // "WHERE( x=1 OR y=2)".
        r.insert(a->Fim, QLatin1Char(')'));
        r.insert(corpo - 1, QLatin1Char('('));
    }
    return r;
}

QString SQLDeContagem(const QString& sql)
{
    const QString contagem =
        AdicionaCriterioSQL(sql, QStringLiteral(" count(*) "), tcAnd, tcSelect, true);
    // This call scans the changed text anew. Its blank criterion builds no clause, so an existing
    // ORDER BY is removed and a missing one is not created.
    return AdicionaCriterioSQL(contagem, QStringLiteral(" "), tcAnd, tcOrderBy, true);
}

// A connective other than tcAnd and tcOr gives an empty text, even when both sides are filled.
QString CombinaCriterios(const QString& a, const QString& b, TTipoClausulaSQL conectivo)
{
    QString texto;
    if (conectivo == tcAnd)
        texto = QStringLiteral(" AND ");
    else if (conectivo == tcOr)
        texto = QStringLiteral(" OR");
    else
        return {};
    const bool temA = !a.trimmed().isEmpty();
    const bool temB = !b.trimmed().isEmpty();
    if (temA && temB)
        return QLatin1Char('(') + a + QLatin1Char(')') + texto + QLatin1Char('(') + b +
               QLatin1Char(')');
    // Just one side has content here, so both can be joined without asking which; the other adds
    // blanks at most.
    if (temA || temB)
        return QLatin1Char('(') + a + b + QLatin1Char(')');
    return {};
}

TListaStrings SeparaItensSelect(const QString& listaSelect)
{
    TListaStrings itens;
    if (listaSelect.isEmpty())
        return itens;
    int inicio = 1;
    EstadoLexico e;
    percorre(listaSelect, e, [&](int p) {
        // Commas in literals and parentheses do not divide: "a, f(b,c), 'x,y'" gives three items,
        // which keep their blanks.
        if (e.noTopo() && TextoNaPosicao(QStringLiteral(","), listaSelect, p)) {
            itens.append(CopiaIntervalo(listaSelect, inicio, p - 1));
            inicio = p + 1;
        }
        return true;
    });
    itens.append(listaSelect.mid(inicio - 1));
    return itens;
}

ExpressaoApelido SeparaApelidoExpressao(const QString& item)
{
    // The added blank keeps the item's own last character from being the last of the text, which
    // TextoNaPosicao does not count.
    const QString t = item + QLatin1Char(' ');
    const QString u = maiusculasAscii(t);
    int igual = 0;
    int as = 0;
    int palavras = 0;
    int segunda = 0;
    bool naPalavra = false;
    EstadoLexico e;
    // The first top-level "=" or " AS " ends the walk and decides how the item is split; the words
    // counted on the way serve items that have neither.
    percorre(t, e, [&](int p) {
        if (e.emComentario)
            return true;
        const bool topo = e.noTopo();
        if (topo && TextoNaPosicao(QStringLiteral("="), u, p)) {
            igual = p;
            return false;
        }
        if (topo && TextoNaPosicao(QStringLiteral(" AS "), u, p)) {
            as = p;
            return false;
        }
        const QChar c = t.at(p - 1);
        const bool separa = separaPalavra(c) || c == u'%' || c == u'&' || c == u'*';
        if (separa) {
            // Blanks inside quotes or parentheses do not end a word, so "f(a, b) total" has two
            // words and segunda is 9.
            if (topo)
                naPalavra = false;
        } else if (!naPalavra) {
            naPalavra = true;
            if (++palavras == 2)
                segunda = p;
        }
        return true;
    });
    auto parte = [&](int de, int ate) {
        return RemoveComentarios(CopiaIntervalo(t, de, ate)).trimmed();
    };
    const int fim = int(t.size());
    // Here the alias stands on the left: "total=a+b" has igual 6, expression "a+b" and alias
    // "total".
    if (igual > 0)
        return {parte(igual + 1, fim), parte(1, igual - 1)};
    // as is the blank before AS, so the alias starts 4 further on: in "a.valor AS total" as is 8
    // and the alias begins at 12.
    if (as > 0)
        return {parte(1, as - 1), parte(as + 4, fim)};
    // Without an alias the expression serves as its own, so a plain column can be looked up by its
    // name.
    if (palavras < 2) {
        const QString expressao = parte(1, fim);
        return {expressao, expressao};
    }
    return {parte(1, segunda - 1), parte(segunda, fim)};
}

ItemDoApelido ExpressaoDoApelido(const QString& listaSelect, const QString& apelido)
{
    const QString procurado = normalizaApelido(apelido);
    for (const QString& item : SeparaItensSelect(listaSelect)) {
        const ExpressaoApelido partes = SeparaApelidoExpressao(item);
        // The first matching item wins when an alias occurs twice.
        if (ColapsaEspacos(partes.apelido.toUpper().trimmed()) == procurado)
            return {partes.expressao, item};
    }
    return {};
}

QString CorpoDaClausula(const QString& clausula)
{
    const Delimitadores separadores = QStringLiteral(" \r\n");
    const PalavraPos primeira = ExtraiPalavraPos(1, clausula, separadores);
    // A text that does not begin with SELECT is taken as the bare list.
    if (primeira.palavra.toUpper() != u"SELECT")
        return clausula;
    const PalavraPos segunda = ExtraiPalavraPos(2, clausula, separadores);
    const PalavraPos& ultima = segunda.palavra.toUpper() == u"DISTINCT" ? segunda : primeira;
    // In "SELECT DISTINCT a, b" the second word stands at 8 with 8 letters, so the list starts at
    // index 8 - 1 + 8 = 15.
    return clausula.mid(ultima.posicao - 1 + ultima.palavra.size());
}

QString RemoveComentarios(const QString& texto)
{
    QString r;
    EstadoLexico e;
    int p = 1;
    while (p <= texto.size()) {
        const bool estavaEmComentario = e.emComentario;
        const int de = p;
        if (AvancaPosicaoSQL(texto, p, e)) {
            // The step that opens a block comment ends inside it and the one that closes it began
            // inside, so both marks drop out. Other steps, such as a quote, a parenthesis or a
            // whole line comment, are copied.
            if (!estavaEmComentario && !e.emComentario)
                r += texto.mid(de - 1, p - de);
            continue;
        }
        if (!e.emComentario)
            r += texto.at(p - 1);
        ++p;
    }
    return r;
}

QString FormataDataPorOrdem(int ordem, bool quatroDigitos, const QDate& data)
{
    // The same fields as FormataData, with the codes of day-first and
    // month-first the other way round.
    switch (ordem) {
    case 0:
        return FormataData(1, quatroDigitos, data);
    case 1:
        return FormataData(0, quatroDigitos, data);
    case 2:
        return FormataData(2, quatroDigitos, data);
    default:
        return {};
    }
}

// With milliseconds, 45 ms after 09:05:07 gives "9:5:7:45"; as no field is padded, such texts do
// not sort by time.
QString HoraParaTexto(bool milissegundos, const QTime& hora)
{
    QString texto =
        QStringLiteral("%1:%2:%3").arg(hora.hour()).arg(hora.minute()).arg(hora.second());
    if (milissegundos)
        texto += QLatin1Char(':') + QString::number(hora.msec());
    return texto;
}

QString DataSQL(bool comHora, const QDateTime& momento)
{
    // comHora picks the overload, and with it whether the time reaches the literal at all.
    const QString literal = comHora ? DataParaSQL(momento) : DataParaSQL(momento.date());
    return QLatin1Char('\'') + literal + QLatin1Char('\'');
}

} // namespace util
