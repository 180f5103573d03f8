/*
 * Builds two printed summaries of a year's graduate student counts per organ: one split in
 * sections by course level, one laid side by side under great areas. InicializaRelatorio of either
 * class runs the queries, fills m_dados with finished rows and numbers m_linhas to match. The
 * bands built in the constructor then walk m_linhas, and linha() turns the current number back
 * into a row of m_dados. InicializaRelatorio therefore has to run before the report does. The area
 * report also adds up its totals while its bands print, so those totals depend on the print order.
 */
#include "relatorios/geral/relgeraltotais.h"

#include "platform/report/builders.h"

namespace relgeral {

namespace {

// Indexed by section 0..3, so the order must stay that of plano.niveis and of the blocks of four
// columns in a row's valores.
const char* const kNomesNivel[] = {"Especialização", "Mestrado", "Mestrado Profissionalizante",
                                   "Doutorado"};

// Keeps a null count apart from a zero: null prints blank, 0 prints "0".
QString texto(const QVariant& v)
{
    return v.isNull() ? QString() : QString::number(v.toLongLong());
}

// Rows of code and name from a statement.
std::vector<std::pair<int, QString>> orgaos(const QSqlDatabase& db, const db::Statement& s)
{
    std::vector<std::pair<int, QString>> r;
    // The columns are read by position, so a statement passed here must select the code first and
    // the name second.
    const db::RowSet resultado = db::select(db, s.sql, s.params);
    for (const QVariantList& l : resultado.rows())
        r.emplace_back(l.at(0).toInt(), l.at(1).toString());
    return r;
}

// Sheet positions of the report by level. Column i starts at 95 + 19 * i, which puts the fifth
// one, the total, at 171.
constexpr double kNome = 0;
constexpr double kPrimeiraColuna = 95;
constexpr double kLarguraColuna = 19;

constexpr double kNomeLargo = 72;
constexpr double kCelula = 11.5;

// Left edge of cell i in the landscape grid. Cell 0 starts at 72 and cell 4 at 118; from cell 16
// on 2 more are added, so that one starts at 72 + 184 + 2 = 258 and stands apart from the four
// level groups.
double xCelula(int i)
{
    return kNomeLargo + kCelula * i + (i >= 16 ? 2 : 0);
}

} // namespace

// ---- by level sections

db::Statement TRelGeralTotais::SqlOrgaos(bool especializacao)
{
    // DISTINCT is needed because the join gives one row per matching kind: an organ recorded under
    // both 11 and 8 would otherwise be listed twice. The course test is an EXISTS, so the number
    // of courses does not multiply rows either.
    return {QStringLiteral("SELECT DISTINCT O.CodOrgao, O.NomeOrgao FROM ADMINI.ORGAO O JOIN "
                           "ADMINI.ORGAOQORVA OU ON OU.CodOrgao = O.CodOrgao WHERE ") +
                (especializacao ? QStringLiteral("OU.TipoOrgao IN (11, 8)")
                                : QStringLiteral("OU.TipoOrgao = 11")) +
                QStringLiteral(" AND EXISTS (SELECT 1 FROM CURSOPG C WHERE C.CodOrgao = "
                               "O.CodOrgao) ORDER BY O.NomeOrgao"),
            {}};
}

TRelGeralTotais::TRelGeralTotais(QSqlDatabase database, QObject* parent)
    : TRelatorioPadraoQorva(database, parent), m_db(database)
{
    setObjectName(QStringLiteral("RelGeralTotais"));
    firstPageHeader = true;
    // The data set carries row numbers; what the bands print comes from m_dados through linha().
    dataSet = &m_linhas;
    auto cabecalho = report::band(
        QStringLiteral("QRGroupSecao"), report::BandKind::GroupHeader, 15,
        {report::label(QStringLiteral("QRLabelNomeOrgao"), QStringLiteral("Nome Orgão"))
             .at(kNome, 10)
             .bold(),
         report::label(QStringLiteral("QRLabelNivel")).at(kNome, 1, 90).bold()});
    // Each title takes two lines, placed at 6 and 10. The one-word titles leave the second label
    // empty.
    const char* titulos[][2] = {
        {"Ingres-", "santes"}, {"Matricu-", "lados"}, {"Evasões", ""}, {"Titulados", ""}};
    for (int i = 0; i < 4; ++i)
        for (int l = 0; l < 2; ++l)
            cabecalho->add(
                report::label(QStringLiteral("QRLabelColuna%1_%2").arg(i).arg(l),
                              QString::fromUtf8(titulos[i][l]))
                    .at(kPrimeiraColuna + kLarguraColuna * i, 6 + 4 * l, kLarguraColuna - 1)
                    .align(Qt::AlignRight | Qt::AlignTop)
                    .bold());
    cabecalho->add(report::label(QStringLiteral("QRLabelTotal"), QStringLiteral("Total"))
                       .at(kPrimeiraColuna + kLarguraColuna * 4, 10, kLarguraColuna - 1)
                       .align(Qt::AlignRight | Qt::AlignTop)
                       .bold());
    cabecalho->newPage = true;
    // The group breaks when the section number changes, which works because InicializaRelatorio
    // stores the rows section by section. Together with newPage, a level starts on its own page.
    cabecalho->breakValue = [this] { return QVariant(linha().secao); };
    // One heading serves the five sections. Section 4, the special students, has a single figure,
    // so its four column titles are hidden and "Total" remains. The comparison with 4 also keeps
    // the index inside kNomesNivel, which has four entries.
    cabecalho->beforePrint = [this](report::Band& b, bool&) {
        const int secao = linha().secao;
        b.control(QStringLiteral("QRLabelNivel"))->text =
            secao < 4 ? QString::fromUtf8(kNomesNivel[secao]) : QStringLiteral("Alunos Especiais");
        for (int i = 0; i < 4; ++i)
            for (int l = 0; l < 2; ++l)
                b.control(QStringLiteral("QRLabelColuna%1_%2").arg(i).arg(l))->visible = secao < 4;
    };
    groups.push_back(cabecalho);
    detail = report::band(QStringLiteral("DetailBand1"), report::BandKind::Detail, 5,
                          {report::expression(QStringLiteral("QRExprOrgao"), [this] {
                               return linha().nomeOrgao;
                           }).at(kNome, 0.5, kPrimeiraColuna - 1)});
    // i is captured by value: the closure runs at print time, long after this loop has ended.
    for (int i = 0; i < 4; ++i)
        detail->add(report::expression(QStringLiteral("QRExprValor%1").arg(i),
                                       [this, i] { return valor(i); })
                        .at(kPrimeiraColuna + kLarguraColuna * i, 0.5, kLarguraColuna - 1)
                        .align(Qt::AlignRight | Qt::AlignTop));
    detail->add(report::expression(QStringLiteral("QRExprTotal"), [this] { return valor(4); })
                    .at(kPrimeiraColuna + kLarguraColuna * 4, 0.5, kLarguraColuna - 1)
                    .align(Qt::AlignRight | Qt::AlignTop));
}

// The stored number is used directly as an index into m_dados, so the two containers must be
// refilled together. at() throws instead of reading past the end if they disagree.
const TRelGeralTotais::Linha& TRelGeralTotais::linha()
{
    return m_dados.at(std::size_t(m_linhas.field(kCampoLinha).asInteger()));
}

// Text of printed column i of the current row, 4 being the total. The levels lie one after the
// other in valores, four cells each: section 2, column 1 reads cell 2 * 4 + 1 = 9. Special
// students fill the total column alone.
QString TRelGeralTotais::valor(int i)
{
    const Linha& l = linha();
    if (l.secao == 4)
        return i == 4 ? QString::number(l.valores[kColunaEspeciais].toLongLong()) : QString();
    if (i < 4)
        return texto(l.valores[std::size_t(l.secao * 4 + i)]);
    // A null cell adds 0 here although it prints blank, so a row of four blanks still shows a
    // total of 0.
    qlonglong total = 0;
    for (int c = 0; c < 4; ++c)
        total += l.valores[std::size_t(l.secao * 4 + c)].toLongLong();
    return QString::number(total);
}

void TRelGeralTotais::InicializaRelatorio(const OpcoesResumo& o)
{
    DefineTituloRelatorio(QStringLiteral("Alunos de Pós Graduação - ") + QString::number(o.ano));
    const PlanoContagem plano = PlanoContagem::de(o);
    const auto contagens = ContagensPorOrgao(m_db, o, false);
    const auto lista = orgaos(m_db, SqlOrgaos(o.especializacao));
    m_dados.clear();
    // Sections outside the plan add no rows, and so get neither heading nor page. In the others
    // each listed organ gets a row, in the name order of SqlOrgaos.
    for (int secao = 0; secao < 5; ++secao) {
        if (secao < 4 ? !plano.niveis[std::size_t(secao)] : !plano.especiais)
            continue;
        for (const auto& [codigo, nome] : lista)
            m_dados.push_back({secao, nome, LinhaDoOrgao(contagens, codigo, plano)});
    }
    // Has to follow the filling of m_dados, whose final size it takes.
    NumeraLinhas(m_linhas, m_dados.size());
}

// ---- side by side, by great area

db::Statement TRelGeralTotaisGrandeArea::SqlAreas()
{
    // The code is selected beside the name, so two areas that share a name stay two rows. The LEFT
    // JOINs keep programs with no area, which come out as a row with an empty name and a null
    // code.
    return {QStringLiteral("SELECT DISTINCT COALESCE(GA.NomeAreaConhecimento, '') AS Nome, "
                           "GA.CodAreaConhecimento FROM PROGRAMAPG PG LEFT JOIN AREACONHECIMENTO "
                           "A ON A.CodAreaConhecimento = PG.CodAreaConhecimento LEFT JOIN "
                           "AREACONHECIMENTO GA ON GA.CodAreaConhecimento = A.CodGrandeArea "
                           "ORDER BY Nome, GA.CodAreaConhecimento"),
            {}};
}

// An organ whose programs fall in several great areas comes back once for each. The area code is
// the first column because InicializaRelatorio matches on it. The inner joins leave out programs
// without an area.
db::Statement TRelGeralTotaisGrandeArea::SqlOrgaosArea()
{
    return {QStringLiteral("SELECT DISTINCT A.CodGrandeArea, O.CodOrgao, O.NomeOrgao FROM "
                           "ADMINI.ORGAO O JOIN ADMINI.ORGAOQORVA OU ON OU.CodOrgao = O.CodOrgao "
                           "JOIN PROGRAMAPG PG ON PG.CodOrgao = O.CodOrgao JOIN AREACONHECIMENTO "
                           "A ON A.CodAreaConhecimento = PG.CodAreaConhecimento WHERE "
                           "OU.TipoOrgao = 11 AND EXISTS (SELECT 1 FROM CURSOPG C WHERE "
                           "C.CodOrgao = O.CodOrgao) ORDER BY O.NomeOrgao, O.CodOrgao"),
            {}};
}

TRelGeralTotaisGrandeArea::TRelGeralTotaisGrandeArea(QSqlDatabase database, QObject* parent)
    : TRelatorioPadraoQorva(database, parent), m_db(database)
{
    setObjectName(QStringLiteral("RelGeralTotaisGrandeArea"));
    // Set before printableWidth() is read below, since the bands are laid out across the turned
    // page.
    page.orientation = QPageLayout::Landscape;
    AjustaTamanho(false);
    firstPageHeader = true;
    dataSet = &m_linhas;
    const double w = printableWidth();
    // The area's heading and the column titles, kept with its first organ.
    auto cabecalho = report::band(
        QStringLiteral("QRGroupArea"), report::BandKind::GroupHeader, 16,
        {report::expression(QStringLiteral("QRExprArea"), [this] { return linha().area; })
             .at(0, 1, w)
             .bold()});
    const char* grupos[] = {"Especialização", "Mest. Acad.", "Mest. Profis.", "Doutorado"};
    const char* sub[] = {"Ing", "Mat", "Eva", "Titul"};
    for (int g = 0; g < 4; ++g) {
        cabecalho->add(
            report::label(QStringLiteral("QRLabelGrupo%1").arg(g), QString::fromUtf8(grupos[g]))
                .at(xCelula(g * 4), 6, kCelula * 4)
                .align(Qt::AlignHCenter | Qt::AlignTop)
                .bold());
        for (int c = 0; c < 4; ++c)
            cabecalho->add(
                report::label(QStringLiteral("QRLabelCol%1").arg(g * 4 + c), QLatin1String(sub[c]))
                    .at(xCelula(g * 4 + c), 11, kCelula - 0.5)
                    .align(Qt::AlignRight | Qt::AlignTop)
                    .bold());
    }
    cabecalho->add(report::label(QStringLiteral("QRLabelAlunos"), QStringLiteral("Alunos"))
                       .at(xCelula(16), 6, kCelula + 4)
                       .align(Qt::AlignRight | Qt::AlignTop)
                       .bold());
    cabecalho->add(report::label(QStringLiteral("QRLabelEspeciais"), QStringLiteral("Especiais"))
                       .at(xCelula(16), 11, kCelula + 4)
                       .align(Qt::AlignRight | Qt::AlignTop)
                       .bold());
    // Breaks on the area's code and not on its printed name, so neighbouring areas with equal
    // names keep separate headings and totals.
    cabecalho->breakValue = [this] { return QVariant(linha().chaveArea); };
    cabecalho->keepWithNext = true;
    // Adds the same row of cells to the detail, the area total and the overall total, which keeps
    // the three aligned. The controls are named prefix plus index, and InicializaRelatorio looks
    // them up by those names. valor is copied into each closure because the parameter is gone by
    // print time.
    const auto celulas = [](report::Band& b, const QString& prefixo, double y,
                            std::function<QString(int)> valor) {
        for (int i = 0; i < kColunasOrgao; ++i)
            b.add(report::expression(prefixo + QString::number(i), [valor, i] { return valor(i); })
                      .at(xCelula(i), y, i == kColunaEspeciais ? kCelula + 4 : kCelula - 0.5)
                      .align(Qt::AlignRight | Qt::AlignTop));
    };
    detail = report::band(QStringLiteral("DetailBand1"), report::BandKind::Detail, 5,
                          {report::expression(QStringLiteral("QRExprOrgao"), [this] {
                               return linha().nomeOrgao;
                           }).at(0, 0.5, kNomeLargo - 1)});
    celulas(*detail, QStringLiteral("QRExprValor"), 0.5,
            [this](int i) { return texto(linha().valores[std::size_t(i)]); });
    // A row without organ exists just to bring up its area's heading; the line itself is
    // suppressed.
    detail->beforePrint = [this](report::Band&, bool& imprime) { imprime = linha().temOrgao; };
    // Adds the printed row to the area's totals, null cells counting as 0. m_linhasArea is what
    // tells the footer that the area had rows, even if their counts are all 0.
    detail->afterPrint = [this](report::Band&) {
        const Linha& l = linha();
        for (int i = 0; i < kColunasOrgao; ++i)
            m_totalArea[std::size_t(i)] += qint32(l.valores[std::size_t(i)].toLongLong());
        ++m_linhasArea;
    };
    auto rodape = report::band(
        QStringLiteral("QRBandTotalArea"), report::BandKind::GroupFooter, 6,
        {report::label(QStringLiteral("QRLabelTotalArea"), QStringLiteral("Total Área"))
             .at(0, 1)
             .bold()});
    celulas(*rodape, QStringLiteral("QRExprArea"), 1,
            [this](int i) { return QString::number(m_totalArea[std::size_t(i)]); });
    // An area without organs has no total.
    rodape->beforePrint = [this](report::Band&, bool& imprime) { imprime = m_linhasArea > 0; };
    // The area's sums move into the overall totals before being cleared for the next area;
    // clearing first would lose them.
    rodape->afterPrint = [this](report::Band&) {
        for (int i = 0; i < kColunasOrgao; ++i) {
            m_totalGeral[std::size_t(i)] += m_totalArea[std::size_t(i)];
            m_totalArea[std::size_t(i)] = 0;
        }
        m_linhasArea = 0;
    };
    cabecalho->footer = rodape;
    groups.push_back(cabecalho);
    summary = report::band(
        QStringLiteral("SummaryBand1"), report::BandKind::Summary, 7,
        {report::label(QStringLiteral("QRLabelTotalGeral"), QStringLiteral("Total Geral"))
             .at(0, 1.5)
             .bold()});
    celulas(*summary, QStringLiteral("QRExprGeral"), 1.5,
            [this](int i) { return QString::number(m_totalGeral[std::size_t(i)]); });
    summary->afterPrint = [this](report::Band&) { m_totalGeral.fill(0); };
    // The report may be laid out more than once, and without this a second run would start from
    // the first one's sums.
    beforeRun = [this] { zera(); };
}

void TRelGeralTotaisGrandeArea::zera()
{
    m_linhasArea = 0;
    m_totalArea.fill(0);
    m_totalGeral.fill(0);
}

const TRelGeralTotaisGrandeArea::Linha& TRelGeralTotaisGrandeArea::linha()
{
    return m_dados.at(std::size_t(m_linhas.field(kCampoLinha).asInteger()));
}

void TRelGeralTotaisGrandeArea::InicializaRelatorio(const OpcoesResumo& o)
{
    zera();
    DefineTituloRelatorio(QStringLiteral("Alunos de Pós Graduação - ") + QString::number(o.ano));
    // Only the specialization group hides; the others show empty and total 0.
    const std::pair<report::Band*, const char*> colunas[] = {
        {groups.front().get(), "QRLabelCol"},
        {detail.get(), "QRExprValor"},
        {groups.front()->footer.get(), "QRExprArea"},
        {summary.get(), "QRExprGeral"}};
    // Cells 0..3 are the specialization group in each of the four bands. Visibility is set in both
    // directions, so the same report object can be prepared again with the other option.
    for (const auto& [banda, prefixo] : colunas)
        for (int i = 0; i < 4; ++i)
            banda->control(QLatin1String(prefixo) + QString::number(i))->visible = o.especializacao;
    groups.front()->control(QStringLiteral("QRLabelGrupo0"))->visible = o.especializacao;
    const PlanoContagem plano = PlanoContagem::de(o);
    const auto contagens = ContagensPorOrgao(m_db, o, true);
    const db::Statement areas = SqlAreas();
    const db::Statement porArea = SqlOrgaosArea();
    const db::RowSet orgaosArea = db::select(m_db, porArea.sql, porArea.params);
    m_dados.clear();
    const db::RowSet resultado = db::select(m_db, areas.sql, areas.params);
    // Joins areas and organs in memory, keeping the name order of both queries. An area with no
    // match gets one placeholder row with temOrgao false.
    for (const QVariantList& a : resultado.rows()) {
        const QString chave = a.at(1).toString();
        bool algum = false;
        // A null code turns into an empty string, so it is kept out of the comparison; programs
        // without an area go straight to the placeholder row.
        if (!a.at(1).isNull())
            for (const QVariantList& l : orgaosArea.rows())
                if (l.at(0).toString() == chave) {
                    m_dados.push_back({a.at(0).toString(), chave, l.at(2).toString(), true,
                                       LinhaDoOrgao(contagens, l.at(1).toInt(), plano)});
                    algum = true;
                }
        if (!algum)
            m_dados.push_back({a.at(0).toString(), chave, {}, false, {}});
    }
    NumeraLinhas(m_linhas, m_dados.size());
}

} // namespace relgeral
