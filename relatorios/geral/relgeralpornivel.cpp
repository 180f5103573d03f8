/*
 * Prints a table of student counts with one row per organ and one column per course level, plus a
 * total. Sql returns one row per organ and level, and InicializaRelatorio folds these into
 * m_dados, one entry per organ. The report itself walks m_linhas, whose field holds an index into
 * m_dados; the expressions made in the constructor fetch their entry through linha(). The level
 * columns keep one fixed order, shared by the titles, indiceNivel, Configura and the array in
 * Linha, so a change to one has to be made in all.
 */
#include "relatorios/geral/relgeralpornivel.h"

#include "platform/report/builders.h"
#include "relatorios/geral/contagensorgao.h"

#include <numeric>

namespace relgeral {

namespace {

// The number columns start at 100, 116, 132 and 148, with the total at 164. Each is 15 wide, which
// leaves a gap of 1.
constexpr double kPrimeira = 100;
constexpr double kColuna = 16;

// Columns in printed order: the name, the fields, their level boxes.
const char* const kTitulosNivel[] = {"Esp", "Mest", "Mest    Prof", "Dout"};

// Turns a level code into its printed column: code 3 gives 2, the "Mest    Prof" column. Codes 4
// and 5 share column 0, and an unknown code gives -1, which the caller must test before indexing.
int indiceNivel(int nivel)
{
    switch (nivel) {
    case 4:
    case 5:
        return 0;
    case 2:
        return 1;
    case 3:
        return 2;
    case 1:
        return 3;
    default:
        return -1;
    }
}

} // namespace

db::Statement TRelGeralPorNivel::Sql(const OpcoesResumo& o)
{
    // The enrolled are counted at their course's level.
    const QString nivel = o.categoria == Categoria::Matriculados
                              ? QStringLiteral("C.CodNivelCursoPG")
                              : QStringLiteral("APG.CodNivelCursoPG");
    // InicializaRelatorio reads these four columns by position, so their order has to stay as it
    // is.
    QString sql =
        QStringLiteral("SELECT O.CodOrgao, O.NomeOrgao, NCPG.CodNivelCursoPG, COUNT(*) FROM "
                       "ADMINI.ORGAO O JOIN CURSOPG C ON C.CodOrgao = O.CodOrgao JOIN CURSOQORVA "
                       "CU ON CU.CodCurso = C.CodCurso JOIN ALUNOPG APG ON APG.CodCurso = "
                       "C.CodCurso JOIN ADMINI.v_PESSOA P ON P.CodPessoa = APG.CodPessoa JOIN "
                       "NIVELCURSOPG NCPG ON NCPG.CodNivelCursoPG = ") +
        nivel;
    // Each enrolled admission once, however many thesis enrolments it has;
    // an evasion only when the admission is still out at the year's end.
    sql += regras::ClausulaContagem(o.categoria, o.duplicados);
    if (o.categoria == Categoria::Evasoes)
        sql += QStringLiteral(" AND ") + regras::AindaForaNoFimDoAno();
    // Unchecked levels are dropped here and not just hidden by Configura, because the total adds
    // up all four columns of the array.
    if (!o.mestrado)
        sql += QStringLiteral(" AND NCPG.CodNivelCursoPG <> 2");
    if (!o.profissional)
        sql += QStringLiteral(" AND NCPG.CodNivelCursoPG <> 3");
    if (!o.doutorado)
        sql += QStringLiteral(" AND NCPG.CodNivelCursoPG <> 1");
    if (!o.especializacao)
        sql += QStringLiteral(" AND NCPG.CodNivelCursoPG NOT IN (4, 5)");
    db::Params p = ParametrosAno(o.ano);
    if (o.escopo == Escopo::Orgao) {
        sql += QStringLiteral(" AND O.CodOrgao = :Orgao");
        p.insert(QStringLiteral("Orgao"), o.orgao);
    }
    // Sorting by code after name keeps each organ's rows together even when two organs share a
    // name; the folding relies on that. Levels need no order.
    return {sql + QStringLiteral(" GROUP BY O.CodOrgao, O.NomeOrgao, NCPG.CodNivelCursoPG ORDER "
                                 "BY O.NomeOrgao, O.CodOrgao"),
            p};
}

TRelGeralPorNivel::TRelGeralPorNivel(QSqlDatabase database, QObject* parent)
    : TRelatorioPadraoQorva(database, parent), m_db(database)
{
    setObjectName(QStringLiteral("RelGeralPorNivel"));
    firstPageHeader = true;
    dataSet = &m_linhas;
    columnHeader =
        report::band(QStringLiteral("ColumnHeaderBand1"), report::BandKind::ColumnHeader, 7,
                     {report::label(QStringLiteral("QRLabelPrograma"), QStringLiteral("Programa"))
                          .at(0, 1)
                          .bold()});
    detail = report::band(QStringLiteral("DetailBand1"), report::BandKind::Detail, 5,
                          {report::expression(QStringLiteral("QRExprOrgao"), [this] {
                               return linha().nomeOrgao;
                           }).at(0, 0.5, kPrimeira - 1)});
    // Indexes 0 to 3 are the levels and 4 is the total. The index is part of the control names, by
    // which Configura finds them, and is captured by value because the expression runs long after
    // the loop has ended.
    for (int i = 0; i < 5; ++i) {
        const QString titulo =
            i < 4 ? QString::fromLatin1(kTitulosNivel[i]) : QStringLiteral("Total");
        columnHeader->add(report::label(QStringLiteral("QRLabelNivel%1").arg(i), titulo)
                              .at(kPrimeira + kColuna * i, 1, kColuna - 1)
                              .align(Qt::AlignRight | Qt::AlignTop)
                              .bold());
        detail->add(
            report::expression(QStringLiteral("QRExprNivel%1").arg(i),
                               [this, i] {
                                   const auto& n = linha().niveis;
                                   return QString::number(
                                       i < 4 ? n[std::size_t(i)]
                                             : std::accumulate(n.begin(), n.end(), qlonglong(0)));
                               })
                .at(kPrimeira + kColuna * i, 0.5, kColuna - 1)
                .align(Qt::AlignRight | Qt::AlignTop));
    }
}

// at() throws if the index lies outside m_dados. The reference holds only until m_dados is next
// changed.
const TRelGeralPorNivel::Linha& TRelGeralPorNivel::linha()
{
    return m_dados.at(std::size_t(m_linhas.field(kCampoLinha).asInteger()));
}

void TRelGeralPorNivel::Configura(const OpcoesResumo& o)
{
    // In printed order, which differs from the order of the tests in Sql. Index 4, the total, is
    // left alone.
    const bool mostra[] = {o.especializacao, o.mestrado, o.profissional, o.doutorado};
    for (int i = 0; i < 4; ++i) {
        columnHeader->control(QStringLiteral("QRLabelNivel%1").arg(i))->visible = mostra[i];
        detail->control(QStringLiteral("QRExprNivel%1").arg(i))->visible = mostra[i];
    }
}

void TRelGeralPorNivel::InicializaRelatorio(const OpcoesResumo& o)
{
    DefineTituloRelatorio(NomeCategoria(o.categoria) + QStringLiteral(" em ") +
                          QString::number(o.ano));
    Configura(o);
    const db::Statement s = Sql(o);
    // Emptied first, so that a second run does not add to the previous counts.
    m_dados.clear();
    int orgao = 0;
    const db::RowSet resultado = db::select(m_db, s.sql, s.params);
    for (const QVariantList& l : resultado.rows()) {
        // The empty() test opens the first entry whatever its code, even 0, the starting value of
        // orgao. Rows of one organ with level 4 and 3 students, level 5 and 2, and level 1 and 10
        // become one entry of 5, 0, 0, 10, printed with a total of 15.
        if (m_dados.empty() || l.at(0).toInt() != orgao) {
            orgao = l.at(0).toInt();
            m_dados.push_back({l.at(1).toString(), {}});
        }
        // Levels 4 and 5 arrive as separate rows, hence the addition. A row with an unknown level
        // adds nothing, but its organ still gets a line.
        const int i = indiceNivel(l.at(2).toInt());
        if (i >= 0)
            m_dados.back().niveis[std::size_t(i)] += l.at(3).toLongLong();
    }
    // Comes last, when the number of entries is final; with no rows it is 0.
    NumeraLinhas(m_linhas, m_dados.size());
}

} // namespace relgeral
