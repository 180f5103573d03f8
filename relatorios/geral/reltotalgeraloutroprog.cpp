/*
 * Builds and fills a report on students who take classes across programs in one year, showing one
 * of two sections chosen by category. InicializaRelatorio makes the section and hangs it from the
 * detail band, Opcoes hides the rows not asked for, and InicializaRelatorioOrgao queries and
 * writes the numbers. InicializaRelatorio has to come first, since the other two dereference
 * detail->child, and the printed total follows the flags held in m_mostra. The section's name,
 * built from kOutro or kDeste, tells the later steps which layout they hold.
 */
#include "relatorios/geral/reltotalgeraloutroprog.h"

#include "platform/report/builders.h"
#include "relatorios/geral/secoescontagem.h"

namespace relgeral {

namespace {

const QString kOutro = QStringLiteral("OutroPrograma");
const QString kDeste = QStringLiteral("DestePrograma");

} // namespace

// DISTINCT works on the pair of level name and person: someone in two courses of the same level
// gives one row, someone at two levels gives two. The flag switches both the rule from
// CursouTurmaNoAno and the comparison with the organ of the student's course, so the two have to
// change together.
db::Statement TRelTotalGeralOutroProg::Sql(bool doOrgao, const OpcoesResumo& o)
{
    db::Params p = ParametrosAno(o.ano);
    p.insert(QStringLiteral("Orgao"), o.orgao);
    p.insert(QStringLiteral("OrgaoAtividade"), o.orgao);
    return {QStringLiteral("SELECT DISTINCT NCPG.NomeNivelCursoPG, APG.CodPessoa FROM ADMINI.ORGAO "
                           "O JOIN CURSOPG C ON C.CodOrgao = O.CodOrgao JOIN ALUNOPG APG ON "
                           "APG.CodCurso = C.CodCurso JOIN ADMINI.v_PESSOA P ON P.CodPessoa = "
                           "APG.CodPessoa JOIN NIVELCURSOPG NCPG ON NCPG.CodNivelCursoPG = "
                           "APG.CodNivelCursoPG WHERE ") +
                regras::CursouTurmaNoAno(doOrgao) +
                (doOrgao ? QStringLiteral(" AND O.CodOrgao <> :Orgao")
                         : QStringLiteral(" AND O.CodOrgao = :Orgao")),
            p};
}

TRelTotalGeralOutroProg::TRelTotalGeralOutroProg(QSqlDatabase database, QObject* parent)
    : TRelatorioPadraoQorva(database, parent), m_db(database)
{
    setObjectName(QStringLiteral("RelTotalGeralOutroProg"));
    firstPageHeader = true;
    const double w = printableWidth();
    columnHeader =
        report::band(QStringLiteral("ColumnHeaderBand1"), report::BandKind::ColumnHeader, 7,
                     {report::label(QStringLiteral("QRLabelOrgao")).at(0, 1, w).bold()});
    // With height zero the detail band itself takes no room; the section prints as its child.
    detail = report::band(QStringLiteral("DetailBand1"), report::BandKind::Detail, 0);
}

void TRelTotalGeralOutroProg::InicializaRelatorio(const OpcoesResumo& opcoes)
{
    m_opcoes = opcoes;
    DefineTituloRelatorio(QStringLiteral("Alunos ") + NomeCategoria(opcoes.categoria) +
                          QStringLiteral(" em ") + QString::number(opcoes.ano));
    auto outro =
        secaoContagem(kOutro, QStringLiteral("Aluno de outro Programa"), {QStringLiteral("Total")});
    auto deste = secaoContagem(kDeste, QStringLiteral("Aluno desse Programa em outro PG"),
                               {QStringLiteral("Especialização"), QStringLiteral("Mestrado"),
                                QStringLiteral("MestradoProfissionalizante"),
                                QStringLiteral("Doutorado"), QStringLiteral("Total")});
    // One section prints, after the other's place.
    detail->child = opcoes.categoria == Categoria::OutroPrograma ? outro : deste;
    outro->visible = opcoes.categoria == Categoria::OutroPrograma;
    deste->visible = opcoes.categoria == Categoria::DestePrograma;
}

// Meant to run once per InicializaRelatorio: compactaSecao shifts rows and cuts the height from
// their current values, so a second call would close the same gaps again.
void TRelTotalGeralOutroProg::Opcoes(bool especializacao, bool mestrado, bool profissional,
                                     bool doutorado, bool total)
{
    // The order of these flags is the row order of the kDeste section and of
    // ContagemNiveis::linhas, so the three have to stay in step.
    m_mostra = {especializacao, mestrado, profissional, doutorado, total};
    report::Band& secao = *detail->child;
    if (secao.name == QStringLiteral("QRBand") + kOutro)
        compactaSecao(secao, kOutro, {total});
    else
        compactaSecao(secao, kDeste, m_mostra);
}

void TRelTotalGeralOutroProg::InicializaRelatorioOrgao()
{
    // Both counts run, whichever section prints.
    const db::Statement outros = Sql(true, m_opcoes);
    const qlonglong deOutros = db::select(m_db, outros.sql, outros.params).size();
    const db::Statement deste = Sql(false, m_opcoes);
    ContagemNiveis c;
    const db::RowSet linhas = db::select(m_db, deste.sql, deste.params);
    for (const QVariantList& l : linhas.rows()) {
        // Any other level name is counted in no row.
        const QString nivel = l.at(0).toString();
        // The names must match NomeNivelCursoPG exactly, accents included. A row that matches none
        // is missing from the total too, because the total is summed from these four counters.
        if (nivel == QLatin1String("Doutorado"))
            ++c.doutorado;
        else if (nivel == QStringLiteral("Mestrado Acadêmico"))
            ++c.mestrado;
        else if (nivel == QLatin1String("Mestrado Profissionalizante"))
            ++c.profissional;
        else if (nivel == QStringLiteral("Especialização"))
            ++c.especializacao;
    }
    report::Band& secao = *detail->child;
    if (secao.name == QStringLiteral("QRBand") + kOutro)
        preencheSecao(secao, kOutro, {deOutros});
    else
        preencheSecao(secao, kDeste, c.linhas(m_mostra));
    // A multidisciplinary program's heading names no organ.
    const QVariant multidisciplinar = db::selectValue(
        m_db,
        QStringLiteral("SELECT IndicadorMultidisciplinar FROM PROGRAMAPG WHERE CodOrgao = :O"),
        {{QStringLiteral("O"), m_opcoes.orgao}});
    // Only the value S blanks the heading; any other result prints the organ's name.
    columnHeader->control(QStringLiteral("QRLabelOrgao"))->text =
        multidisciplinar.toString() == QLatin1String("S") ? QString() : m_opcoes.nomeOrgao;
}

} // namespace relgeral
