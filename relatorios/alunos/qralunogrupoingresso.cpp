/*
 * Lists students by the group in which they entered, on a fresh page for each combination of
 * program, course, level and group. The constructor builds the bands over QueryPrincipal;
 * InicializaRelatorio composes the select, opens it and tells the caller whether there is anything
 * to print. The page heading takes its names from the current row, so it relies on the sort to
 * keep the rows of one heading together. The group and detail bands share m_linha: the group
 * resets it and the detail lines advance it.
 */
#include "relatorios/alunos/qralunogrupoingresso.h"

#include "frame/clausuladireitos.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/report/builders.h"
#include "relatorios/alunos/cabecalhocurso.h"

namespace relalunos {

TQRAlunoGrupoIngresso::TQRAlunoGrupoIngresso(QSqlDatabase database, QObject* parent)
    : TRelatorioPadraoQorva(database, parent), QueryPrincipal(database)
{
    CarregaLogotipoOrgao(-1);
    DefineTituloRelatorio(QStringLiteral("Alunos por Grupo de Ingresso"));
    firstPageHeader = true;
    dataSet = &QueryPrincipal;
    const double w = printableWidth();
    auto campo = [](const char* nome, const char* field, double x, double y, double largura) {
        return report::dataField(QStringLiteral("QRDBText") + QLatin1String(nome),
                                 QLatin1String(field))
            .at(x, y, largura);
    };
    // On every page: the heading of the row being printed.
    columnHeader = report::band(
        QStringLiteral("ColumnHeaderGrupo"), report::BandKind::ColumnHeader, 23,
        {campo("NomeOrgao", "NomeOrgao", 0, 1, w).bold(),
         campo("NomePrograma", "NomePrograma", 0, 5, w).bold(),
         campo("NomeNivelCursoPG", "NomeNivelCursoPG", 0, 9, w).bold(),
         report::label(QStringLiteral("QRLabelGrupo"), QStringLiteral("Grupo Ingresso:"))
             .at(0, 13)
             .bold(),
         campo("CodGrupoIngresso", "CodGrupoIngresso", 27, 13, 60),
         report::label(QStringLiteral("QRLabelDataIngresso"), QStringLiteral("Data Ingresso"))
             .at(0, 18)
             .bold(),
         report::label(QStringLiteral("QRLabelCartao"), QStringLiteral("Cartão")).at(25, 18).bold(),
         report::label(QStringLiteral("QRLabelNome"), QStringLiteral("Nome")).at(45, 18).bold(),
         report::line(QStringLiteral("QRShapeTitulos"), 0, 22, w)});
    // These four fields decide where a page ends, and the order by in InicializaRelatorio sorts by
    // the same four right after the superior unit, so that equal combinations come together. A
    // change to one list calls for a change to the other.
    auto grupo = PaginaPorCampos(
        QueryPrincipal, {QStringLiteral("NomePrograma"), QStringLiteral("NomeCurso"),
                         QStringLiteral("NomeNivelCursoPG"), QStringLiteral("CodGrupoIngresso")});
    // The shading starts again, white, under each heading.
    grupo->beforePrint = [this](report::Band&, bool&) { m_linha = 0; };
    groups = {grupo};
    detail = report::band(
        QStringLiteral("DetailBand1"), report::BandKind::Detail, 4.5,
        {FundoCinza(QStringLiteral("QRShapeFundo"), w, 4.5),
         campo("DataIngresso", "DataIngresso", 0, 0.5, 23).format(QStringLiteral("dd/MM/yyyy")),
         campo("CodPessoa", "CodPessoa", 25, 0.5, 18),
         campo("NomePessoa", "NomePessoa", 45, 0.5, w - 45)});
    detail->beforePrint = [this](report::Band& b, bool&) {
        b.control(QStringLiteral("QRShapeFundo"))->visible = m_linha % 2 == 1;
        ++m_linha;
    };
}

bool TQRAlunoGrupoIngresso::InicializaRelatorio(const OpcoesGrupoIngresso& o)
{
    // O is the program and OREF the unit above it, which heads the page. Every join is inner, so a
    // student who lacks a row in one of these tables is left out. The group's text joins its code
    // and its entry period: code 5 in period 2 of 2020 reads "5 - 2020/2".
    QString sql = QStringLiteral(
        "select distinct OREF.NomeOrgao as NomeOrgao, O.NomeOrgao as NomePrograma, CU.NomeCurso, "
        "NC.NomeNivelCursoPG, GI.CodGrupoIngresso || ' - ' || CAST(PL.AnoPeriodo AS VARCHAR(4)) "
        "|| '/' || CAST(PL.OrdemPeriodo AS VARCHAR(4)) as CodGrupoIngresso, P.NomeConsulta as "
        "NomePessoa, APG.DataIngresso, P.CodPessoa "
        "from CURSOPG C "
        "join ADMINI.ORGAO O on O.CodOrgao = C.CodOrgao "
        "join ADMINI.ORGAO OREF on OREF.CodOrgao = O.CodOrgaoHierarquicamSuperior "
        "join NIVELCURSOPG NC on NC.CodNivelCursoPG = C.CodNivelCursoPG and "
        "NC.AmbitoNivelCursoPG = 'S' "
        "join CURSOQORVA CU on CU.CodCurso = C.CodCurso "
        "join ALUNOCURSOPG ACPG on ACPG.CodCurso = C.CodCurso "
        "join ALUNOPG APG on APG.CodPessoa = ACPG.CodPessoa and APG.NrSeqAlunoCursoPG = "
        "ACPG.NrSeqAlunoCursoPG "
        "join ADMINI.v_PESSOA P on P.CodPessoa = APG.CodPessoa "
        "join GRUPOINGRESSOPG GI on GI.CodCurso = APG.CodCurso and GI.NrSeqGrupoIngresso = "
        "ACPG.NrSeqGrupoIngresso "
        "join PERIODOLETIVO PL on PL.CodPeriodoLetivo = GI.PeriodoLetivoIngresso "
        "where APG.DataIngresso between :Data1 and :Data2 ");
    // A leaving date equal to :Hoje already counts as having left. A null date satisfies only the
    // first form, since null <= :Hoje is not true in SQL.
    sql += o.ativos ? QStringLiteral("and (APG.DataSaida is null or APG.DataSaida > :Hoje) ")
                    : QStringLiteral("and APG.DataSaida <= :Hoje ");
    if (o.orgao > 0)
        sql += QStringLiteral("and O.CodOrgao = :CodOrgao ");
    if (o.curso > 0)
        sql += QStringLiteral("and C.CodCurso = :CodCurso ");
    // A group is numbered within its course.
    if (o.temGrupo)
        sql += QStringLiteral("and GI.NrSeqGrupoIngresso = :Grupo and GI.CodCurso = :CursoGrupo ");
    // The rights clause comes in only when no unit, course or group was chosen and the caller has
    // not given full scope; a choice of dates alone does not lift it.
    if (o.orgao <= 0 && o.curso <= 0 && !o.temGrupo && !o.escopoTotal)
        sql += QStringLiteral("and ") +
               frame::existeDireitoNoOrgao(QStringLiteral("C.CodOrgao"),
                                           QStringLiteral(":Aplicacao")) +
               QLatin1Char(' ');
    sql += QStringLiteral("order by NomeOrgao, NomePrograma, NomeCurso, NomeNivelCursoPG, "
                          "CodGrupoIngresso, NomePessoa");
    // Without dates, every entry from 9 April 1900 to 8 April 2064.
    const db::Params p{
        {QStringLiteral("Data1"), db::Dialect::formatDate(o.inicio.value_or(QDate(1900, 4, 9)))},
        {QStringLiteral("Data2"), db::Dialect::formatDate(o.fim.value_or(QDate(2064, 4, 8)))},
        {QStringLiteral("Hoje"), db::Dialect::formatDate(db::Clock::instance().today())},
        {QStringLiteral("CodOrgao"), o.orgao},
        {QStringLiteral("CodCurso"), o.curso},
        {QStringLiteral("Grupo"), o.grupo},
        {QStringLiteral("CursoGrupo"), o.cursoDoGrupo},
        {QStringLiteral("Aplicacao"), o.aplicacao}};
    QueryPrincipal.close();
    QueryPrincipal.setSql(sql);
    // Placeholders of filters that were left out are not in paramNames, so their entries in p go
    // unused, while Data1, Data2 and Hoje occur in every form of the text.
    for (const QString& nome : QueryPrincipal.paramNames())
        QueryPrincipal.setParam(nome, p.value(nome));
    QueryPrincipal.open();
    return !QueryPrincipal.isEmpty();
}

} // namespace relalunos
