/*
 * Lays out its bands once in the constructor; InicializaRelatorio then writes the title, builds
 * the statement for the chosen scope and opens it, so it has to run before printing. When classes
 * are wanted, abreTurmas reads those of the whole period into m_turmas, keyed by person and course
 * enrolment. The sub-detail's masterRow hook calls turmasDoAluno, which moves the lines of the
 * current QueryPrincipal row from that hash into QueryAtividades.
 */
#include "relatorios/alunos/relalunosmatriculados.h"

#include "frame/clausuladireitos.h"
#include "platform/db/sql.h"
#include "platform/report/builders.h"
#include "relatorios/alunos/cabecalhocurso.h"

namespace relalunos {

namespace {

// The slash keeps the two numbers apart: person 12 with enrolment 3 gives "12/3" and person 1 with
// enrolment 23 gives "1/23", where plain joining would give "123" for both. Filling and lookup
// must both build the key here.
QString chaveVinculo(const QVariant& pessoa, const QVariant& vinculo)
{
    return pessoa.toString() + QLatin1Char('/') + vinculo.toString();
}

} // namespace

TRelAlunosMatriculados::TRelAlunosMatriculados(QSqlDatabase database, QObject* parent)
    : TRelatorioPadraoQorva(database, parent), QueryPrincipal(database)
{
    CarregaLogotipoOrgao(-1);
    firstPageHeader = true;
    dataSet = &QueryPrincipal;
    // QueryAtividades has this one column, so each row handed to it must be a list of one value,
    // as abreTurmas builds them.
    db::FieldDef turma;
    turma.name = QStringLiteral("Turma");
    QueryAtividades.addField(turma);
    QueryAtividades.open();
    const double w = printableWidth();

    // On every page: the unit and the course of the row being printed.
    columnHeader = CabecalhoDoCurso(QueryPrincipal, w, 14);
    for (report::Control c :
         {report::label(QStringLiteral("QRLabelIngresso"), QStringLiteral("Ingresso:"))
              .at(0, 9.5)
              .bold(),
          report::label(QStringLiteral("QRLabelNome"), QStringLiteral("Nome do Aluno:"))
              .at(25, 9.5)
              .bold(),
          report::line(QStringLiteral("QRShapeTitulos"), 0, 13.5, w)})
        columnHeader->add(std::move(c));
    // A course or level of its own starts a page.
    groups = {PaginaPorCampos(QueryPrincipal,
                              {QStringLiteral("NomeCurso"), QStringLiteral("NomeNivelCursoPG")})};
    detail = report::band(
        QStringLiteral("DetailAluno"), report::BandKind::Detail, 5,
        {report::dataField(QStringLiteral("QRDBTextDataIngresso"), QStringLiteral("DataIngresso"))
             .at(0, 0.5, 23)
             .format(QStringLiteral("dd/MM/yyyy")),
         report::dataField(QStringLiteral("QRDBTextNomePessoa"), QStringLiteral("NomePessoa"))
             .at(25, 0.5, w - 25)});
    auto turmas = report::band(
        QStringLiteral("SubDetailTurma"), report::BandKind::SubDetail, 4.5,
        {report::label(QStringLiteral("QRLabelTurma"), QStringLiteral("Turma:")).at(25, 0.3),
         report::dataField(QStringLiteral("QRDBTextTurma"), QStringLiteral("Turma"))
             .at(37, 0.3, w - 37)});
    turmas->dataSet = &QueryAtividades;
    turmas->masterRow = [this] { turmasDoAluno(); };
    subDetails = {turmas};
}

void TRelAlunosMatriculados::InicializaRelatorio(const OpcoesMatriculados& o)
{
    DefineTituloRelatorio(QStringLiteral("Alunos Matriculados em Atividades de Ensino em ") +
                          o.textoPeriodo + QStringLiteral(" - ") + o.tipoPeriodo);
    using Escopo = EscopoAluno;
    // DISTINCT folds the class enrolments into one row per student and course enrolment: three
    // classes of relation 6 still list him once. CodPessoa and NrSeqAlunoCursoPG must stay among
    // the columns, since turmasDoAluno reads them.
    QString sql = QStringLiteral(
        "select distinct ACP.DataIngresso, P.NomePessoa, ACP.CodPessoa, ACP.NrSeqAlunoCursoPG, "
        "HMT.PeriodoLetivoValidade, OO.NomeOrgao, CU.NomeCurso, NCPG.NomeNivelCursoPG "
        "from HISTORICOMATRICULATURMAPG HMT "
        "join ALUNOCURSOPG ACP on ACP.CodPessoa = HMT.CodPessoa and "
        "ACP.NrSeqAlunoCursoPG = HMT.NrSeqAlunoCursoPG "
        "join ADMINI.v_PESSOA P on P.CodPessoa = ACP.CodPessoa "
        "join CURSOPG CUPG on CUPG.CodCurso = ACP.CodCurso ");
    // These conditions extend the ON clause of the CURSOPG join just written, so they must be
    // appended before the next join. As that join is an inner one, they filter the rows like a
    // WHERE.
    if (o.escopo == Escopo::Programa)
        sql += QStringLiteral("and CUPG.CodOrgao = :CodOrgao and CUPG.CodPrograma = :CodPrograma ");
    else if (o.escopo == Escopo::Curso)
        sql += QStringLiteral("and CUPG.CodOrgao = :CodOrgao and CUPG.CodCurso = :CodCurso and "
                              "CUPG.CodNivelCursoPG = :CodNivel ");
    sql += QStringLiteral("join CURSOQORVA CU on CU.CodCurso = ACP.CodCurso "
                          "join NIVELCURSOPG NCPG on NCPG.CodNivelCursoPG = CUPG.CodNivelCursoPG "
                          "join ADMINI.ORGAO OO on OO.CodOrgao = CUPG.CodOrgao "
                          "where HMT.TipoRelacao = 6 ");
    // Only the person is compared, so each course enrolment he has with relation 6 in the period
    // is listed.
    if (o.escopo == Escopo::Aluno)
        sql += QStringLiteral("and HMT.CodPessoa = :CodPessoa ");
    // Every unit only for a user who sees them all.
    if (o.escopo == Escopo::Todos && !o.escopoTotal)
        sql += QStringLiteral("and ") +
               frame::existeDireitoNoOrgao(QStringLiteral("CUPG.CodOrgao"),
                                           QStringLiteral(":Aplicacao")) +
               QLatin1Char(' ');
    // Rows of one course and level have to come together, because the page group breaks when
    // either name changes.
    sql += QStringLiteral("and HMT.PeriodoLetivoValidade = :Periodo "
                          "order by NomeOrgao, NomeCurso, NomeNivelCursoPG DESC, NomePessoa");
    const db::Params p{{QStringLiteral("CodOrgao"), o.escolha.orgao},
                       {QStringLiteral("CodPrograma"), o.escolha.programa},
                       {QStringLiteral("CodCurso"), o.escolha.curso},
                       {QStringLiteral("CodNivel"), o.escolha.nivel},
                       {QStringLiteral("CodPessoa"), o.escolha.pessoa},
                       {QStringLiteral("Aplicacao"), o.aplicacao},
                       {QStringLiteral("Periodo"), o.periodo}};
    QueryPrincipal.close();
    QueryPrincipal.setSql(sql);
    // The map holds the values of every scope, but only the names found in the statement are set:
    // for Programa these are CodOrgao, CodPrograma and Periodo.
    for (const QString& nome : QueryPrincipal.paramNames())
        QueryPrincipal.setParam(nome, p.value(nome));
    QueryPrincipal.open();
    // Drops the lines of an earlier run. Without imprimeTurma the hash then stays empty and no
    // student gets class rows.
    m_turmas.clear();
    if (o.imprimeTurma)
        abreTurmas(o);
}

// Scope and rights are not applied here; entries of students outside the main list are simply not
// looked up. Lines are appended, so m_turmas must be empty on entry.
void TRelAlunosMatriculados::abreTurmas(const OpcoesMatriculados& o)
{
    // The seat-occupying classes of the period of every student with an
    // enrolment of relation 6 in it.
    const db::RowSet rs = db::select(
        QueryPrincipal.database(),
        QStringLiteral(
            "select HMT.CodPessoa, HMT.NrSeqAlunoCursoPG, HT.CodTurma, AE.NomeAtividadeEnsino, "
            "HT.SubTitulo from HISTORICOMATRICULATURMAPG HMT "
            "join ATIVIDADEENSINO AE on AE.CodAtividadeEnsino = HMT.CodAtividadeEnsino "
            "join HISTORICOTURMA HT on HT.CodAtividadeEnsino = HMT.CodAtividadeEnsino and "
            "HT.CodTurma = HMT.CodTurma and HT.NrSeqTurma = HMT.NrSeqTurma and "
            "HT.PeriodoLetivoValidade = HMT.PeriodoLetivoValidade "
            "join TIPORELACAO TR on TR.TipoRelacao = HMT.TipoRelacao and TR.IndicadorOcupaVaga = "
            "'S' "
            "where HMT.PeriodoLetivoValidade = :Periodo and exists (select 1 from "
            "HISTORICOMATRICULATURMAPG H6 where H6.CodPessoa = HMT.CodPessoa and "
            "H6.NrSeqAlunoCursoPG = HMT.NrSeqAlunoCursoPG and H6.PeriodoLetivoValidade = "
            "HMT.PeriodoLetivoValidade and H6.TipoRelacao = 6) "
            "order by HMT.CodPessoa, HMT.NrSeqAlunoCursoPG, HT.CodTurma, AE.NomeAtividadeEnsino"),
        {{QStringLiteral("Periodo"), o.periodo}});
    for (int r = 0; r < rs.size(); ++r) {
        QString texto = rs.text(r, QStringLiteral("CodTurma")) + QStringLiteral(" - ") +
                        rs.text(r, QStringLiteral("NomeAtividadeEnsino"));
        const QString subtitulo = rs.text(r, QStringLiteral("SubTitulo"));
        if (!subtitulo.isEmpty())
            texto += QStringLiteral(" - ") + subtitulo;
        // Values 0 and 1 are CodPessoa and NrSeqAlunoCursoPG by their place in the select list, so
        // those columns must stay first. Appending keeps the statement's order by class.
        m_turmas[chaveVinculo(rs.value(r, 0), rs.value(r, 1))].append({texto});
    }
}

void TRelAlunosMatriculados::turmasDoAluno()
{
    // A student absent from the hash yields an empty list, so no class line of the student before
    // him is left over.
    const QList<QVariantList> linhas = m_turmas.value(
        chaveVinculo(QueryPrincipal.field(QStringLiteral("CodPessoa")).value(),
                     QueryPrincipal.field(QStringLiteral("NrSeqAlunoCursoPG")).value()));
    QueryAtividades.setRows(std::vector<QVariantList>(linhas.begin(), linhas.end()));
}

} // namespace relalunos
