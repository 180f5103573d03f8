/*
 * Prints the teaching activities taken by special students, with a heading for each student and a
 * line for each activity. The constructor lays out the bands once over Query1; InicializaRelatorio
 * then builds the select from the options, binds its parameters and opens the query. It has to run
 * before printing, since it supplies both the rows and the program's name. The sort order also
 * drives the layout, because a heading is printed where the student's name changes.
 */
#include "relatorios/alunos/qralunoavulso.h"

#include "platform/db/sql.h"
#include "platform/report/builders.h"
#include "relatorios/alunos/cabecalhocurso.h"

namespace relalunos {

const QStringList kClassificacaoAlunoEspecial = {QStringLiteral("0Aluno;P.NomePessoa;NomePessoa"),
                                                 QStringLiteral("0Programa;O.NomeOrgao;NomeOrgao")};

TQRAlunoEspecial::TQRAlunoEspecial(QSqlDatabase database, QObject* parent)
    : TRelatorioPadraoQorva(database, parent), Query1(database)
{
    CarregaLogotipoOrgao(-1);
    DefineTituloRelatorio(QStringLiteral("Relatório de Aluno Especial"));
    firstPageHeader = true;
    dataSet = &Query1;
    const double w = printableWidth();
    columnHeader = report::band(QStringLiteral("ColumnHeaderBand1"), report::BandKind::ColumnHeader,
                                7, {NomeDoPrograma(m_programa, w)});

    // A student's heading, titles and lines share his shade: white for the
    // first student, grey for the next.
    auto grupo = report::band(
        QStringLiteral("QRGroup1"), report::BandKind::GroupHeader, 6,
        {FundoCinza(QStringLiteral("QRShapeGrupo"), w, 6),
         report::label(QStringLiteral("QRLabelAluno"), QStringLiteral("Aluno:")).at(0, 1.5).bold(),
         report::dataField(QStringLiteral("QRDBTextNomePessoa"), QStringLiteral("NomePessoa"))
             .at(14, 1.5, 120),
         report::label(QStringLiteral("QRLabelCartao"), QStringLiteral("Cartão:"))
             .at(140, 1.5)
             .bold(),
         report::dataField(QStringLiteral("QRDBTextCodPessoa"), QStringLiteral("CodPessoa"))
             .at(155, 1.5, 35)});
    // A change of name between successive rows starts a group, so a student's rows have to be
    // adjacent: Ana, Ana, Bia gives two headings, but Ana, Bia, Ana would give three.
    grupo->breakValue = [this] {
        return QVariant(Query1.field(QStringLiteral("NomePessoa")).asString());
    };
    detail = BlocoDoAluno(*grupo, w, Query1, m_cinza,
                          {{"Periodo", "Período", "PeriodoLetivo", 0, 16},
                           {"Atividade", "Atividade de Ensino", "NomeAtividadeEnsino", 18, 92},
                           {"Creditos", "Créditos", "NrCreditosVigente", 112, 14},
                           {"Situacao", "Situação", "DenominacaoTipoRelacao", 128, 30},
                           {"Conceito", "Conceito", "Conceito", 160, 14},
                           {"Frequencia", "Freqüência", "Frequencia", 176, 14}});
    groups = {grupo};
    // Each run starts from grey, so that the change of shade at the first student's heading gives
    // white, and a second run begins like the first.
    beforeRun = [this] { m_cinza = true; };
}

void TQRAlunoEspecial::InicializaRelatorio(const OpcoesAlunoEspecial& o)
{
    m_programa = o.programa;
    // The chosen unit limits the teaching activities, while O is the unit of the student's bond.
    // Class history is a left join, so an activity without it stays listed; the CASE then adds an
    // empty text, as joining a null would make the whole name null. Activity Y with subtitle X
    // reads "Y - X". A null grade prints as -x-.
    QString sql = QStringLiteral(
        "select distinct P.NomePessoa, O.NomeOrgao, H.PeriodoLetivoValidade, "
        "AE.NomeAtividadeEnsino || CASE WHEN HT.SubTitulo IS NOT NULL AND HT.SubTitulo <> '' "
        "THEN ' - ' || HT.SubTitulo ELSE '' END AS NomeAtividadeEnsino, "
        "TR.DenominacaoTipoRelacao, COALESCE(H.Conceito, '-x-') AS Conceito, H.Frequencia, "
        "CAST(PL.AnoPeriodo AS VARCHAR(4)) || '/' || CAST(PL.OrdemPeriodo AS VARCHAR(4)) AS "
        "PeriodoLetivo, AE.NrCreditosVigente, A.CodPessoa "
        "from ALUNODISCIPLINAPG A "
        "join ADMINI.v_PESSOA P on A.CodPessoa = P.CodPessoa "
        "join ADMINI.ORGAO O on A.CodOrgao = O.CodOrgao "
        "join ATIVIDADEENSINO AE on AE.CodOrgao = :CodOrgao "
        "join HISTORICOMATRICULATURMAPG H on H.CodPessoa = A.CodPessoa and "
        "H.NrSeqAlunoDisciplinaPG = A.NrSeqAlunoDisciplinaPG and H.CodAtividadeEnsino = "
        "AE.CodAtividadeEnsino "
        "join PERIODOLETIVO PL on H.PeriodoLetivoValidade = PL.CodPeriodoLetivo "
        "join TIPORELACAO TR on H.TipoRelacao = TR.TipoRelacao "
        "left join HISTORICOTURMA HT on HT.CodAtividadeEnsino = H.CodAtividadeEnsino and "
        "HT.PeriodoLetivoValidade = H.PeriodoLetivoValidade and HT.CodTurma = H.CodTurma and "
        "HT.NrSeqTurma = H.NrSeqTurma "
        // Bonds of special students, outside the whole university's unit.
        "where O.CodOrgao <> 1 and A.CodTipoVinculo = '1' ");
    if (o.pessoa)
        sql += QStringLiteral("and A.CodPessoa = :CodPessoa ");
    if (o.periodo)
        sql += QStringLiteral("and H.PeriodoLetivoValidade = :Periodo ");
    if (o.situacao)
        sql += QStringLiteral("and H.TipoRelacao = :Situacao ");
    // o.ordem has to be a whole ORDER BY clause without a trailing comma, because the next line
    // appends two more keys. With distinct, its columns must also be in the select list, as
    // P.NomePessoa and O.NomeOrgao are.
    sql += o.ordem.isEmpty() ? QStringLiteral(" ORDER BY P.NomePessoa") : o.ordem;
    sql += QStringLiteral(", H.PeriodoLetivoValidade, NomeAtividadeEnsino");
    const db::Params p{{QStringLiteral("CodOrgao"), o.orgao},
                       {QStringLiteral("CodPessoa"), o.pessoa},
                       {QStringLiteral("Periodo"), o.periodo},
                       {QStringLiteral("Situacao"), o.situacao}};
    Query1.close();
    Query1.setSql(sql);
    // p holds all four values every time, but the query has placeholders only for the filters
    // added above; walking paramNames binds just those.
    for (const QString& nome : Query1.paramNames())
        Query1.setParam(nome, p.value(nome));
    Query1.open();
}

} // namespace relalunos
