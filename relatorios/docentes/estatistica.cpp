/*
 * Builds a grouped count statement, runs it and turns its rows into sorted items with percentages.
 * CalculaDadosEstatistica drives the work: MontaSQLEstatistica writes the SQL, the rows go into a
 * TListaDadosEstat, the list is sorted, and shares are worked out over neighbouring items with an
 * equal first key, so the sort must come before the shares. The names in kColunas tie the parts
 * together, as the SQL aliases, the sort keys and the data set fields all follow them.
 */
#include "relatorios/docentes/estatistica.h"

#include "platform/db/memorydataset.h"
#include "platform/db/sql.h"
#include "platform/util/sqlutil.h"
#include "platform/util/validationerror.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace reldocentes {

namespace {

// The position in this table is the column number used throughout: the text columns start at 2, so
// column n is textos[n - 2]. Moving an entry shifts sort keys and results alike.
const char* const kColunas[] = {"num", "percent", "A1", "B1", "C1", "D1", "A2", "B2", "C2", "D2"};

int comparaNumero(qint64 a, qint64 b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Compares by character code, not by the locale's alphabet, so capitals come before small letters
// and an accented É comes after z.
int comparaTexto(const QString& a, const QString& b)
{
    const int r = a.compare(b, Qt::CaseSensitive);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

QStringList palavras(const QString& texto, const QString& separadores)
{
    return texto.split(QRegularExpression(QLatin1Char('[') +
                                          QRegularExpression::escape(separadores) +
                                          QLatin1Char(']')),
                       Qt::SkipEmptyParts);
}

} // namespace

// The pointer leads into the caller's catalogue and holds only while that list is unchanged.
const CampoEstat* CampoDoCatalogo(const CatalogoEstat& catalogo, const QString& nome)
{
    for (const CampoEstat& c : catalogo)
        if (c.NomeDisplay == nome)
            return &c;
    return nullptr;
}

// Takes the higher of both fields' levels, because one base statement must serve both: levels 1
// and 3 give 3. A name not in the catalogue counts as 0, and the second field counts only when
// UsarSegNivel is set.
int DefinicaoEstat::NivelMinimo(const CatalogoEstat& catalogo) const
{
    int nivel = 0;
    if (const CampoEstat* c = CampoDoCatalogo(catalogo, NomeCampo1))
        nivel = std::max(0, c->NivelMinimoSQLBasico);
    if (UsarSegNivel)
        if (const CampoEstat* c = CampoDoCatalogo(catalogo, NomeCampo2))
            nivel = std::max(nivel, c->NivelMinimoSQLBasico);
    return nivel;
}

int ColunaDadoEstat(const QString& nome)
{
    if (nome.isEmpty())
        return -1;
    for (int i = 0; i < 10; ++i)
        if (nome == QLatin1String(kColunas[i]))
            return i;
    throw util::ValidationError(QStringLiteral("Campo Ordenação Inválido"));
}

QString PercentualTexto(double percent)
{
    return QLocale().toString(percent, 'f', 3);
}

QString ValorColunaDadoEstat(const TDadoEstat& dado, const QString& nome)
{
    const int coluna = ColunaDadoEstat(nome);
    if (coluna < 0)
        return {};
    if (coluna == 0)
        return QString::number(dado.num);
    if (coluna == 1)
        return PercentualTexto(dado.percent);
    return dado.textos.at(size_t(coluna - 2));
}

void TListaDadosEstat::AdicionaItem(int num, double percent, const std::array<QString, 8>& textos)
{
    m_itens.push_back(TDadoEstat{num, percent, textos});
}

void TListaDadosEstat::DefineOrdenacao(const QString& chave1, const QString& chave2, bool asc1,
                                       bool asc2)
{
    m_chave1 = ColunaDadoEstat(chave1);
    m_chave2 = ColunaDadoEstat(chave2);
    m_asc1 = asc1;
    m_asc2 = asc2;
}

void TListaDadosEstat::Ordena()
{
    // Returns negative, zero or positive. A numeric first key settles the comparison alone; with a
    // text key, or none, ties go on to the second key.
    auto compara = [this](const TDadoEstat& a, const TDadoEstat& b) {
        if (m_chave1 == 0)
            return comparaNumero(a.num, b.num);
        if (m_chave1 == 1)
            return a.percent < b.percent ? -1 : (a.percent > b.percent ? 1 : 0);
        int r = m_chave1 < 0 ? 0
                             : comparaTexto(a.textos.at(size_t(m_chave1 - 2)),
                                            b.textos.at(size_t(m_chave1 - 2)));
        if (!m_asc1)
            r = -r;
        if (r != 0)
            return r;
        if (m_chave2 == 0)
            r = comparaNumero(a.num, b.num);
        else if (m_chave2 >= 2)
            r = comparaTexto(a.textos.at(size_t(m_chave2 - 2)), b.textos.at(size_t(m_chave2 - 2)));
        return m_asc2 ? r : -r;
    };
    // Equal items keep the order the database gave them.
    std::stable_sort(
        m_itens.begin(), m_itens.end(),
        [&compara](const TDadoEstat& a, const TDadoEstat& b) { return compara(a, b) < 0; });
}

ArgumentosEstat ArgumentosEstat::Grafico(const DefinicaoEstat& definicao)
{
    ArgumentosEstat a;
    a.QtdItens = definicao.QtdItensAMostrar.value_or(0);
    a.Maiores = definicao.TipoOrdenacao == QLatin1String("+");
    return a;
}

// Leaves the statistic's item limit out, since a cut would take pairs out of their groups' totals.
// Chave1 stays at its default A1, so the rows of one first-level label stand together.
ArgumentosEstat ArgumentosEstat::SegundoNivel(const DefinicaoEstat& definicao)
{
    ArgumentosEstat a;
    a.QtdItens = 0;
    a.Maiores = true;
    a.Chave2 = QStringLiteral("num");
    a.Asc2 = definicao.TipoOrdenacao == QLatin1String("+");
    a.Niveis = 2;
    return a;
}

// The level suffix keeps both levels' columns apart: "P.Nome A, P.Cod B" at level 2 becomes
// "P.Nome AS A2, P.Cod AS B2", the names CalculaDadosEstatistica looks up.
QString NumeraApelidos(const QString& nomeCampo, int nivel)
{
    QStringList itens;
    for (const QString& item : util::SeparaItensSelect(nomeCampo)) {
        const util::ExpressaoApelido ea = util::SeparaApelidoExpressao(item);
        itens << ea.expressao.trimmed() + QStringLiteral(" AS ") + ea.apelido.trimmed() +
                     QString::number(nivel);
    }
    return itens.join(QStringLiteral(", "));
}

QString JuntaTabelasFrom(const QString& sql, const QString& criterioFrom)
{
    QString lista = util::ObtemClausulaSQL(sql, util::tcFrom);
    const QRegularExpression from(QStringLiteral("\\bFROM\\b"),
                                  QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = from.match(lista);
    if (m.hasMatch())
        lista.remove(m.capturedStart(), m.capturedLength());
    lista = lista.trimmed();
    for (const QString& item : criterioFrom.split(QLatin1Char(','))) {
        // An empty fragment splits into a single blank item and adds nothing; a blank item also
        // ends the reading of the list.
        if (item.trimmed().isEmpty())
            break;
        const QStringList nomes = palavras(item, QStringLiteral(" \r\n"));
        // The second word is the alias; a table written without one is known by its own name.
        const QString apelido = (nomes.size() > 1 ? nomes.at(1) : nomes.value(0)).toUpper();
        // Whole words are compared, in capitals: with "ORIENTACAO O, PESSOA P" in the list,
        // "pessoa p" is skipped because P is found. Otherwise the statement would declare the
        // alias twice.
        if (palavras(lista.toUpper(), QStringLiteral(" \r\n,")).contains(apelido))
            continue;
        if (!lista.trimmed().isEmpty())
            lista += QStringLiteral(", ");
        lista += item.trimmed();
    }
    return lista;
}

QString MontaSQLEstatistica(const CatalogoEstat& catalogo, const DefinicaoEstat& definicao,
                            const QString& sqlBasico, int niveis, bool restringeTodos)
{
    using namespace util;
    QString sql = sqlBasico;
    const int emUso = definicao.UsarSegNivel ? 2 : 1;
    for (int nivel = 1; nivel <= emUso; ++nivel) {
        const CampoEstat* campo =
            CampoDoCatalogo(catalogo, nivel == 1 ? definicao.NomeCampo1 : definicao.NomeCampo2);
        if (!campo)
            throw ValidationError(nivel == 1 ? QStringLiteral("Informe o 1o. Nível.")
                                             : QStringLiteral("Informe o 2o. Nível."));
        // A level in use but not grouped can still restrict. With two levels in use, niveis 1 and
        // restringeTodos set, the second adds its tables and conditions but no column or grouping,
        // so first-level counts cover just the rows the second field accepts too.
        const bool agrupa = nivel <= niveis;
        if (agrupa)
            sql =
                AdicionaCriterioSQL(sql, NumeraApelidos(campo->NomeCampo, nivel), tcAnd, tcSelect);
        if (agrupa || restringeTodos) {
            sql = AdicionaCriterioSQL(sql, JuntaTabelasFrom(sql, campo->CriterioFrom), tcAnd,
                                      tcFrom, true);
            sql = AdicionaCriterioSQL(sql, campo->CriterioWhere, tcAnd, tcWhere);
        }
        if (agrupa)
            sql = AdicionaCriterioSQL(sql, campo->CriterioGroupBy, tcAnd, tcGroupBy);
    }
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        app->clipboard()->setText(sql);
    return sql;
}

std::unique_ptr<TListaDadosEstat> CalculaDadosEstatistica(const QSqlDatabase& database,
                                                          const CatalogoEstat& catalogo,
                                                          const DefinicaoEstat& definicao,
                                                          const QString& sqlBasico,
                                                          const ArgumentosEstat& argumentos)
{
    auto lista = std::make_unique<TListaDadosEstat>();
    QString sql = MontaSQLEstatistica(catalogo, definicao, sqlBasico, argumentos.Niveis,
                                      argumentos.RestringeTodos);
    // The database order decides which rows survive the item limit below, so it must go by count;
    // the list's own keys are applied only afterwards.
    sql = util::AdicionaCriterioSQL(
        sql, argumentos.Maiores ? QStringLiteral("num DESC") : QStringLiteral("num ASC"),
        util::tcAnd, util::tcOrderBy);
    lista->DefineOrdenacao(argumentos.Chave1, argumentos.Chave2, argumentos.Asc1, argumentos.Asc2);
    QSqlQuery q = db::execQuery(database, sql);
    const QSqlRecord registro = q.record();
    const int colunaNum = registro.indexOf(QStringLiteral("num"));
    // A column the statement does not select gets -1 and its text stays empty, as A2 to D2 do when
    // one level is grouped.
    std::array<int, 8> colunas{};
    for (int i = 0; i < 8; ++i)
        colunas[size_t(i)] = registro.indexOf(QLatin1String(kColunas[i + 2]));
    qint64 outros = 0;
    int linha = 0;
    while (q.next()) {
        ++linha;
        const int num = colunaNum < 0 ? 0 : q.value(colunaNum).toInt();
        // With a limit of 2 and counts 9, 5, 3 and 1, the first two become items and outros
        // reaches 4.
        if (argumentos.QtdItens != 0 && linha > argumentos.QtdItens) {
            outros += num;
            continue;
        }
        std::array<QString, 8> textos;
        for (size_t i = 0; i < 8; ++i)
            if (colunas[i] >= 0)
                textos[i] = q.value(colunas[i]).toString();
        lista->AdicionaItem(num, 0, textos);
    }
    lista->Ordena();
    // Added after the sort so that it stays at the end whatever its label.
    if (outros > 0) {
        std::array<QString, 8> textos;
        textos.fill(argumentos.Outros);
        lista->AdicionaItem(int(outros), 0, textos);
    }
    // Shares within each run of items with the same first key.
    const int n = lista->Quantidade();
    // A run ends where the first key changes: counts 3 and 1 under one A1 get 75 and 25. With an
    // empty Chave1 the whole list is one run, the others' item included.
    for (int inicio = 0; inicio < n;) {
        const QString chave = ValorColunaDadoEstat(lista->PegaDado(inicio), argumentos.Chave1);
        int fim = inicio;
        qint64 total = 0;
        while (fim < n && (fim == inicio || ValorColunaDadoEstat(lista->PegaDado(fim),
                                                                 argumentos.Chave1) == chave)) {
            total += lista->PegaDado(fim).num;
            ++fim;
        }
        // A group whose counts add up to 0 gets 0 for each item, which avoids dividing by zero.
        for (int i = inicio; i < fim; ++i)
            lista->DefinePercentual(i, total < 1 ? 0.0 : lista->PegaDado(i).num * 100.0 / total);
        inicio = fim;
    }
    return lista;
}

void PreencheDataSetEstatistica(db::MemoryDataSet& dataSet, const QSqlDatabase& database,
                                const CatalogoEstat& catalogo, const DefinicaoEstat& definicao,
                                const QString& sqlBasico, const ArgumentosEstat& argumentos)
{
    const std::unique_ptr<TListaDadosEstat> lista =
        CalculaDadosEstatistica(database, catalogo, definicao, sqlBasico, argumentos);
    // The fields are created once; a data set that has them just gets new rows. The rows below
    // follow this field order by position, so both must change together.
    if (dataSet.fieldCount() == 0) {
        dataSet.close();
        dataSet.addField({.name = QStringLiteral("num"), .type = db::FieldType::Integer});
        for (int i = 2; i < 10; ++i)
            dataSet.addField({.name = QLatin1String(kColunas[i]), .size = 255});
        dataSet.addField({.name = QStringLiteral("percent"), .type = db::FieldType::Float});
        dataSet.addField({.name = QStringLiteral("percentstr"), .size = 8});
    }
    std::vector<QVariantList> linhas;
    linhas.reserve(lista->itens().size());
    for (const TDadoEstat& d : lista->itens()) {
        QVariantList linha{d.num};
        for (const QString& t : d.textos)
            linha << t;
        linha << d.percent << PercentualTexto(d.percent);
        linhas.push_back(std::move(linha));
    }
    dataSet.setRows(std::move(linhas));
}

// With a limit of 10, a 12-letter label keeps 7 letters and the dots. A limit of 0 or less leaves
// the label whole; limits of 1 to 3 reduce a longer label to the dots.
QString CortaRotulo(const QString& rotulo, int limite)
{
    if (limite <= 0 || rotulo.size() <= limite)
        return rotulo;
    return rotulo.left(std::max(0, limite - 3)) + QStringLiteral("...");
}

} // namespace reldocentes
