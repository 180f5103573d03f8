/*
 * Counts a year's students by course level for each category, plus the special students, and
 * prints the figures as a chain of sections. The constructor builds all the sections;
 * InicializaRelatorio stores the options, sets the title and links the sections that print; Opcoes
 * picks the rows shown; AbreQuerys runs the counts and writes them in. The calls must come in that
 * order, because the statements read the stored options and the values are laid out by the same
 * row flags as the sections.
 */
#include "relatorios/geral/relatoriototalgeral.h"

#include "platform/report/builders.h"

#include <stdexcept>

namespace relgeral {

namespace {

// The order is that of the flags in m_mostra and of the arguments of Opcoes, from index 0 for
// Especialização to 4 for Total; a change here has to be made there as well.
const QStringList kLinhas = {QStringLiteral("Especialização"), QStringLiteral("Mestrado"),
                             QStringLiteral("Mestrado Profissional"), QStringLiteral("Doutorado"),
                             QStringLiteral("Total")};

// The level sections in printed order, with their categories.
const std::pair<Categoria, const char*> kSecoes[] = {{Categoria::Ingressantes, "Ingressantes"},
                                                     {Categoria::Matriculados, "Matriculados"},
                                                     {Categoria::Evasoes, "Evasoes"},
                                                     {Categoria::Titulados, "Titulados"},
                                                     {Categoria::Homologados, "Homologados"}};

// The fragment begins with AND and names the aliases O and C, so it fits only after a condition in
// a statement that has both. The general scope adds nothing.
QString escopo(const OpcoesResumo& o)
{
    if (o.escopo == Escopo::Orgao)
        return QStringLiteral(" AND O.CodOrgao = :Orgao");
    if (o.escopo == Escopo::Curso)
        return QStringLiteral(" AND C.CodCurso = :Curso");
    return {};
}

// Both codes go in whatever the scope; it is the clause naming them that restricts the count.
db::Params parametros(const OpcoesResumo& o)
{
    db::Params p = ParametrosAno(o.ano);
    p.insert(QStringLiteral("Orgao"), o.orgao);
    p.insert(QStringLiteral("Curso"), o.curso);
    return p;
}

} // namespace

db::Statement TRelatorioTotalGeral::SqlNivel(Categoria categoria, const OpcoesResumo& o)
{
    QString sql = QStringLiteral(
        "SELECT APG.CodNivelCursoPG, COUNT(*) AS N FROM ADMINI.ORGAO O JOIN CURSOPG C ON "
        "C.CodOrgao = O.CodOrgao JOIN CURSOQORVA CU ON CU.CodCurso = C.CodCurso JOIN ALUNOPG APG "
        "ON APG.CodCurso = C.CodCurso JOIN ADMINI.v_PESSOA P ON P.CodPessoa = APG.CodPessoa JOIN "
        "NIVELCURSOPG NCPG ON NCPG.CodNivelCursoPG = APG.CodNivelCursoPG");
    // The counts take no still-out test, unlike the lists.
    sql += regras::ClausulaContagem(categoria, o.duplicados);
    // The scope continues the condition before it and so must precede GROUP BY. A level without
    // students returns no row at all, not a zero.
    return {sql + escopo(o) + QStringLiteral(" GROUP BY APG.CodNivelCursoPG"), parametros(o)};
}

// The inner DISTINCT makes one stay of rows with the same unit, person and dates: two identical
// rows count 1, two with different start dates count 2. The statement has no link from student to
// course, so a course scope goes inside the EXISTS and counts the special students of the unit
// that offers the course.
db::Statement TRelatorioTotalGeral::SqlEspeciais(const OpcoesResumo& o)
{
    return {
        QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT O.NomeOrgao, AD.CodPessoa, "
                       "AD.DataInicio, AD.DataFim, O.CodOrgao FROM ADMINI.ORGAO O JOIN "
                       "ALUNODISCIPLINAPG AD ON AD.CodOrgao = O.CodOrgao JOIN ADMINI.v_PESSOA "
                       "P ON P.CodPessoa = AD.CodPessoa WHERE EXISTS (SELECT 1 FROM CURSOPG C "
                       "WHERE C.CodOrgao = O.CodOrgao") +
            (o.escopo == Escopo::Curso ? QStringLiteral(" AND C.CodCurso = :Curso") : QString()) +
            QStringLiteral(") AND ") + regras::Especiais(o.duplicados) +
            (o.escopo == Escopo::Orgao ? QStringLiteral(" AND O.CodOrgao = :Orgao") : QString()) +
            QStringLiteral(") X"),
        parametros(o)};
}

TRelatorioTotalGeral::TRelatorioTotalGeral(QSqlDatabase database, QObject* parent)
    : TRelatorioPadraoQorva(database, parent), m_db(database)
{
    setObjectName(QStringLiteral("RelatorioTotalGeral"));
    firstPageHeader = true;
    const double w = printableWidth();
    columnHeader =
        report::band(QStringLiteral("ColumnHeaderBand1"), report::BandKind::ColumnHeader, 12,
                     {report::label(QStringLiteral("QRLabelOrgao")).at(0, 1, w).bold(),
                      report::label(QStringLiteral("QRLabelNivel")).at(0, 6, w)});
    // The body prints once: the sections one after another.
    detail = report::band(QStringLiteral("DetailBand1"), report::BandKind::Detail, 0);
    for (const auto& [categoria, nome] : kSecoes)
        m_secoes.emplace_back(
            QLatin1String(nome),
            secaoContagem(QLatin1String(nome), NomeCategoria(categoria), kLinhas));
    // Must stay last: InicializaRelatorio pairs sections with kSecoes by index and takes the one
    // past its end for the special students. It has a single row because these students are not
    // split by level.
    m_secoes.emplace_back(QStringLiteral("Especiais"),
                          secaoContagem(QStringLiteral("Especiais"),
                                        QStringLiteral("Alunos Especiais"),
                                        {QStringLiteral("Total")}));
}

// Searches by the name given in the constructor; an unknown name is a programming error and throws
// instead of returning a band.
report::Band& TRelatorioTotalGeral::secao(const QString& nome)
{
    for (auto& [n, b] : m_secoes)
        if (n == nome)
            return *b;
    throw std::out_of_range("section");
}

void TRelatorioTotalGeral::InicializaRelatorio(const OpcoesResumo& opcoes)
{
    m_opcoes = opcoes;
    const bool todas = opcoes.categoria == Categoria::TotalGeral;
    DefineTituloRelatorio(todas ? QStringLiteral("Alunos de Pós-Graduação em ") +
                                      QString::number(opcoes.ano)
                                : QStringLiteral("Alunos ") + NomeCategoria(opcoes.categoria) +
                                      QStringLiteral(" em ") + QString::number(opcoes.ano));
    // Each chosen section becomes the child of the one before it, starting at the empty body. For
    // Titulados alone the chain is body, Titulados; for TotalGeral it holds all six in order.
    report::Band* ultima = detail.get();
    for (std::size_t i = 0; i < m_secoes.size(); ++i) {
        const Categoria categoria =
            i < std::size(kSecoes) ? kSecoes[i].first : Categoria::Especiais;
        if (todas || opcoes.categoria == categoria) {
            ultima->child = m_secoes[i].second;
            ultima = ultima->child.get();
        }
    }
}

// The flags are kept because AbreQuerys needs them again to pick the matching values. The special
// students' section follows only the Total flag.
void TRelatorioTotalGeral::Opcoes(bool especializacao, bool mestrado, bool profissional,
                                  bool doutorado, bool total)
{
    m_mostra = {especializacao, mestrado, profissional, doutorado, total};
    for (const auto& s : kSecoes) {
        const QString nome = QLatin1String(s.second);
        compactaSecao(secao(nome), nome, m_mostra);
    }
    compactaSecao(secao(QStringLiteral("Especiais")), QStringLiteral("Especiais"), {total});
}

// The level codes run in another order than the printed rows, so the result goes into named
// fields: rows (1, 12) and (2, 30) add 12 to doutorado and 30 to mestrado. A level missing from
// the result adds nothing.
ContagemNiveis TRelatorioTotalGeral::conta(Categoria categoria) const
{
    const db::Statement s = SqlNivel(categoria, m_opcoes);
    const db::RowSet linhas = db::select(m_db, s.sql, s.params);
    ContagemNiveis c;
    for (const QVariantList& l : linhas.rows()) {
        const qlonglong n = l.at(1).toLongLong();
        // Any other level is counted nowhere.
        switch (l.at(0).toInt()) {
        case 1:
            c.doutorado += n;
            break;
        case 2:
            c.mestrado += n;
            break;
        case 3:
            c.profissional += n;
            break;
        case 4:
            c.especializacao += n;
            break;
        default:
            break;
        }
    }
    return c;
}

// Uses the options and flags stored by the earlier calls, so changing either means running this
// again. Sections outside the chain are filled too but do not print.
void TRelatorioTotalGeral::AbreQuerys()
{
    for (const auto& [categoria, nome] : kSecoes)
        preencheSecao(secao(QLatin1String(nome)), QLatin1String(nome),
                      conta(categoria).linhas(m_mostra));
    const db::Statement s = SqlEspeciais(m_opcoes);
    preencheSecao(secao(QStringLiteral("Especiais")), QStringLiteral("Especiais"),
                  {db::selectValue(m_db, s.sql, s.params).toLongLong()});
    report::Band& cabecalho = *columnHeader;
    // The unit's name heads both a unit and a course report, the level only a course report.
    cabecalho.control(QStringLiteral("QRLabelOrgao"))->visible = m_opcoes.escopo != Escopo::Geral;
    cabecalho.control(QStringLiteral("QRLabelOrgao"))->text = m_opcoes.nomeOrgao;
    cabecalho.control(QStringLiteral("QRLabelNivel"))->visible = m_opcoes.escopo == Escopo::Curso;
    cabecalho.control(QStringLiteral("QRLabelNivel"))->text = m_opcoes.nivelCurso;
}

} // namespace relgeral
