/*
 * Counts students per organ for one year and lays the results out in fixed rows of seventeen
 * columns. PlanoContagem::de turns the options into flags, ContagensPorOrgao runs one grouped
 * statement per flagged category plus one for special students, and LinhaDoOrgao reads an organ's
 * row back. The same plan must serve both steps, because it tells a zero from a count that did not
 * run. The order of kNiveis and porCategoria fixes the flags, the statements and the column
 * numbers together.
 */
#include "relatorios/geral/contagensorgao.h"

namespace relgeral {

namespace {

// Level codes in column order.
constexpr int kNiveis[] = {4, 2, 3, 1};
// Categories in column order.
constexpr Categoria porCategoria[] = {Categoria::Ingressantes, Categoria::Matriculados,
                                      Categoria::Evasoes, Categoria::Titulados};

} // namespace

// Level 2 is at index 1, so its defences (category 3) go to column 1 * 4 + 3 = 7. The levels fill
// columns 0 to 15, leaving 16 to the special students.
int ColunaOrgao(int nivel, int categoria)
{
    for (int i = 0; i < 4; ++i)
        if (kNiveis[i] == nivel)
            return i * 4 + categoria;
    return -1;
}

PlanoContagem PlanoContagem::de(const OpcoesResumo& o)
{
    PlanoContagem p;
    const bool todas = o.categoria == Categoria::TotalGeral;
    // A category outside porCategoria, such as Homologados, leaves these four flags false.
    for (int i = 0; i < 4; ++i)
        p.categorias[i] = todas || o.categoria == porCategoria[i];
    p.especiais = todas || o.categoria == Categoria::Especiais;
    // The order must follow kNiveis, since the flags are read by the same index.
    p.niveis = {o.especializacao, o.mestrado, o.profissional, o.doutorado};
    return p;
}

db::Statement SqlContagemOrgao(int categoria, const PlanoContagem& plano, const OpcoesResumo& o)
{
    // Specialization and doctorate alone give "4, 1". At least one level must be chosen, or the IN
    // list would be empty and the SQL invalid; ContagensPorOrgao checks this before calling.
    QString niveis;
    for (int i = 0; i < 4; ++i)
        if (plano.niveis[i])
            niveis +=
                (niveis.isEmpty() ? QString() : QStringLiteral(", ")) + QString::number(kNiveis[i]);
    QString sql = QStringLiteral(
        "SELECT C.CodOrgao, APG.CodNivelCursoPG, COUNT(*) FROM CURSOPG C JOIN ALUNOPG APG ON "
        "APG.CodCurso = C.CodCurso JOIN ADMINI.v_PESSOA P ON P.CodPessoa = APG.CodPessoa JOIN "
        "NIVELCURSOPG NCPG ON NCPG.CodNivelCursoPG = APG.CodNivelCursoPG");
    // Evasions are registrations, counted without the still-out test of the
    // lists, of courses of the office.
    if (categoria == 2)
        sql += QStringLiteral(" JOIN CURSOQORVA CU ON CU.CodCurso = C.CodCurso");
    sql += regras::ClausulaContagem(porCategoria[categoria], o.duplicados);
    // The clause already holds its WHERE, so the level test can follow with AND.
    return {sql + QStringLiteral(" AND APG.CodNivelCursoPG IN (") + niveis +
                QStringLiteral(") GROUP BY C.CodOrgao, APG.CodNivelCursoPG"),
            ParametrosAno(o.ano)};
}

db::Statement SqlEspeciaisOrgao(const OpcoesResumo& o, bool comPessoa)
{
    return {QStringLiteral("SELECT AD.CodOrgao, COUNT(*) FROM ALUNODISCIPLINAPG AD") +
                (comPessoa ? QStringLiteral(" JOIN ADMINI.v_PESSOA P ON P.CodPessoa = AD.CodPessoa")
                           : QString()) +
                QStringLiteral(" WHERE ") + regras::Especiais(o.duplicados) +
                QStringLiteral(" GROUP BY AD.CodOrgao"),
            ParametrosAno(o.ano)};
}

LinhaOrgao LinhaDoOrgao(const std::map<int, LinhaOrgao>& contagens, int orgao,
                        const PlanoContagem& plano)
{
    // The cells start as null variants, and those the plan leaves out stay so.
    LinhaOrgao l;
    const auto achou = contagens.find(orgao);
    for (int nivel = 0; nivel < 4; ++nivel)
        for (int c = 0; c < 4; ++c)
            if (plano.niveis[nivel] && plano.categorias[c]) {
                // Same numbering as ColunaOrgao. A missing organ or a null cell becomes 0 here,
                // because the count ran and grouping returned no row for it.
                const int k = nivel * 4 + c;
                l[k] = achou != contagens.end() && !achou->second[k].isNull()
                           ? achou->second[k]
                           : QVariant(qlonglong(0));
            }
    if (plano.especiais)
        l[kColunaEspeciais] = achou != contagens.end() && !achou->second[kColunaEspeciais].isNull()
                                  ? achou->second[kColunaEspeciais]
                                  : QVariant(qlonglong(0));
    return l;
}

std::map<int, LinhaOrgao> ContagensPorOrgao(const QSqlDatabase& db, const OpcoesResumo& o,
                                            bool especiaisComPessoa)
{
    const PlanoContagem plano = PlanoContagem::de(o);
    std::map<int, LinhaOrgao> r;
    const bool algumNivel =
        std::find(plano.niveis.begin(), plano.niveis.end(), true) != plano.niveis.end();
    for (int c = 0; c < 4 && algumNivel; ++c) {
        if (!plano.categorias[c])
            continue;
        const db::Statement s = SqlContagemOrgao(c, plano, o);
        const db::RowSet resultado = db::select(db, s.sql, s.params);
        for (const QVariantList& l : resultado.rows()) {
            // Fields follow the SELECT list: organ, level, count. A level outside kNiveis gives -1
            // and is skipped.
            const int coluna = ColunaOrgao(l.at(1).toInt(), c);
            if (coluna >= 0)
                r[l.at(0).toInt()][coluna] = l.at(2).toLongLong();
        }
    }
    if (plano.especiais) {
        const db::Statement s = SqlEspeciaisOrgao(o, especiaisComPessoa);
        const db::RowSet resultado = db::select(db, s.sql, s.params);
        // The organ may have no row yet if it has special students alone; operator[] then creates
        // one with null cells.
        for (const QVariantList& l : resultado.rows())
            r[l.at(0).toInt()][kColunaEspeciais] = l.at(1).toLongLong();
    }
    return r;
}

const QString kCampoLinha = QStringLiteral("Linha");

void NumeraLinhas(db::MemoryDataSet& linhas, std::size_t quantas)
{
    linhas.close();
    // The field is added on the first call alone, so the dataset can be refilled.
    if (linhas.fieldCount() == 0)
        linhas.addField({.name = kCampoLinha, .type = db::FieldType::Integer});
    std::vector<QVariantList> rows;
    // The index starts at 0, to match the position of the row kept aside.
    for (std::size_t i = 0; i < quantas; ++i)
        rows.push_back({int(i)});
    linhas.setRows(std::move(rows));
}

} // namespace relgeral
