/*
 * Two landscape reports share one base here: its constructor turns a column list into the bands,
 * and each subclass composes its own SQL and hands it to Abre. Abre binds the year, wraps the
 * statement to sort it by organ, applies the options as a row filter and opens Query1, which the
 * bands read while printing. A subclass's initialising method therefore has to run, and return
 * true, before there is anything to print. The SQL helpers at the top take table aliases, so the
 * same class key and period tests serve the outer statements and their subqueries.
 */
#include "relatorios/docentes/qrvagasdocente.h"

#include "frame/clausuladireitos.h"
#include "platform/db/sql.h"
#include "platform/report/builders.h"
#include "relatorios/docentes/texto.h"

#include <QLocale>

namespace reldocentes {

namespace {

// Height of one printed row; the header, caption and detail bands are sized from it.
const double kLinhaVagas = 5;
// The blank after an organ's last row: 24 pixels of the screen.
const double kEspaco = 6.35;

// The discipline's name valid in the period, else the activity's, then the
// class's subtitle.
const QString kNome = QStringLiteral(
    "COALESCE(D.NomeDisciplina, AE.NomeAtividadeEnsino) || CASE WHEN COALESCE(H.SubTitulo, '') "
    "<> '' THEN ' - ' || H.SubTitulo ELSE '' END");

// SQL text for a period label such as 2023/1, built from year 2023 and order 1. The alias passed
// in must be that of a PERIODOLETIVO row.
QString periodo(const QString& pl)
{
    return QStringLiteral("CAST(%1.AnoPeriodo AS VARCHAR(4)) || '/' || CAST(%1.OrdemPeriodo AS "
                          "VARCHAR(4))")
        .arg(pl);
}

// The class of the alias t matched by the alias a.
QString mesmaTurma(const QString& a, const QString& t)
{
    // A class is identified by four columns together. Leaving one out would match rows of sibling
    // classes, multiplying joined rows and inflating the counts and sums that use this condition.
    return QStringLiteral("%1.CodAtividadeEnsino = %2.CodAtividadeEnsino and "
                          "%1.PeriodoLetivoValidade = %2.PeriodoLetivoValidade and %1.CodTurma = "
                          "%2.CodTurma and %1.NrSeqTurma = %2.NrSeqTurma")
        .arg(a, t);
}

// A correlated count of the class's enrolments of the four listed relation types. It gives 0, not
// null, when there are none, which the filter in Abre relies on. The alias HT is taken inside, so
// t has to be another one.
QString alunos(const QString& t)
{
    return QStringLiteral("(select count(*) from HISTORICOMATRICULATURMAPG HT where ") +
           mesmaTurma(QStringLiteral("HT"), t) +
           QStringLiteral(" and HT.TipoRelacao in (1, 2, 3, 6))");
}

// Picks the discipline version in force in the class's period: both ends are inclusive and a null
// end leaves the version open. The alias D is fixed, so the caller must join DISCIPLINATEMPORAL
// under that name.
QString versaoValida(const QString& t)
{
    return QStringLiteral("D.PeriodoLetivoInicio <= %1.PeriodoLetivoValidade and "
                          "(D.PeriodoLetivoFim >= %1.PeriodoLetivoValidade or "
                          "D.PeriodoLetivoFim is null)")
        .arg(t);
}

// A number of the row, "-" without a value.
QString numero(db::Field f)
{
    // A stored 0 is printed as a number; only a missing value becomes the dash.
    return f.isNull() ? QStringLiteral("-") : QLocale().toString(f.asFloat());
}

} // namespace

// The parentheses are part of the text, so callers append it straight after "in". Both reports and
// the hours subquery take the list from here, which keeps the listed classes and the summed hours
// on the same activity types.
QString TiposDocenteVagas()
{
    return QStringLiteral("('1', '2', '3', '5')");
}

// The condition names DF directly and takes only the teacher row's alias, so it can be used where
// DOCENTETURMA is DT and again in the subquery where it is T.
QString FuncionalVagas(const QString& dt)
{
    return QStringLiteral(
               "DF.CodCategoria in (15, 16, 17, 18) and ((DF.DataDesligamento >= %1.DataInicio "
               "or DF.DataDesligamento is null) or (DF.DataAposentadoria >= %1.DataInicio or "
               "DF.DataDesligamento is null))")
        .arg(dt);
}

TQRVagasDocente::TQRVagasDocente(QSqlDatabase database, const QString& titulo,
                                 std::initializer_list<Coluna> colunas, QObject* parent)
    : TRelatorioPadraoQorva(database, parent), Query1(database), m_titulo(titulo)
{
    // The orientation is set before printableWidth is read below, because w fixes the width of the
    // background and of the flexible columns.
    page.orientation = QPageLayout::Landscape;
    AjustaTamanho(false);
    firstPageHeader = true;
    dataSet = &Query1;
    DefineTituloRelatorio(titulo);
    const double w = printableWidth();

    // A page per organ, under its name and the column heads.
    auto orgao = report::band(
        QStringLiteral("QRGroup1"), report::BandKind::GroupHeader, kLinhaVagas + 2,
        {report::dataField(QStringLiteral("QRDBTextNomeOrgao"), QStringLiteral("NomeOrgao"))
             .at(0, 1, w)
             .bold()});
    // The group breaks on the organ's name, so rows of one organ have to be adjacent; Abre ensures
    // this by always sorting on NomeOrgao first. Two organs with an identical name would share a
    // group.
    orgao->breakValue = [this] {
        return QVariant(Query1.field(QStringLiteral("NomeOrgao")).asString());
    };
    orgao->newPage = true;
    // The captions sit in a child of the group header so that they follow the organ's name. The
    // band is two rows high plus a margin, 2 * 5 + 1 = 11, to let long captions wrap.
    auto cabecalho = report::band(QStringLiteral("QRChildCabecalho"), report::BandKind::Child,
                                  2 * kLinhaVagas + 1);
    orgao->child = cabecalho;
    // The blank after the organ's last row.
    orgao->footer =
        report::band(QStringLiteral("ChildBand1"), report::BandKind::GroupFooter, kEspaco);
    groups.push_back(orgao);

    report::Control fundo = report::shape(QStringLiteral("Fundo"), report::ShapeKind::Rectangle)
                                .at(0, 0, w, kLinhaVagas);
    fundo.fill = QColor(0xE9, 0xEB, 0xEB);
    detail =
        report::band(QStringLiteral("QRBand1"), report::BandKind::Detail, kLinhaVagas, {fundo});
    // Columns with width 0 share what the fixed ones leave. In the per-department report the fixed
    // widths add up to 128, so its single flexible column gets w - 128; with two flexible columns
    // each would get half of the rest.
    double fixas = 0;
    int flexiveis = 0;
    for (const Coluna& c : colunas) {
        fixas += c.largura;
        flexiveis += c.largura == 0;
    }
    // The test avoids a division by zero when every column has a fixed width.
    const double resto = flexiveis ? (w - fixas) / flexiveis : 0;
    double x = 0;
    for (const Coluna& c : colunas) {
        // Controls are made one unit narrower than the column, which leaves a gap between
        // neighbours, while x advances by the full width.
        const double largura = c.largura == 0 ? resto : c.largura;
        const QString campo = QLatin1String(c.campo);
        const Qt::Alignment alinhamento =
            (c.numero ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
        cabecalho->add(report::memo(QStringLiteral("QRLabel") + campo, u8(c.titulo))
                           .at(x, 1, largura - 1, 2 * kLinhaVagas - 1)
                           .points(7)
                           .align(alinhamento)
                           .bold());
        // Numeric columns go through an expression so that a null can print as a dash. The lambda
        // copies campo because it runs at print time, long after this iteration's variable is
        // gone.
        if (c.numero)
            detail->add(
                report::expression(campo, [this, campo] { return numero(Query1.field(campo)); })
                    .at(x, 0.5, largura - 1)
                    .align(alinhamento));
        else
            detail->add(report::dataField(campo, campo).at(x, 0.5, largura - 1));
        x += largura;
    }
    // Rows alternate white and grey over the whole report, starting white.
    detail->beforePrint = [this](report::Band& b, bool&) {
        // The flag is used before it is flipped: the first row sees false and stays white, the
        // second sees true and turns grey. Swapping these two lines would start the report in
        // grey.
        b.control(QStringLiteral("Fundo"))->visible = m_cinza;
        m_cinza = !m_cinza;
    };
    // Printing flips the flag once per row, so without this reset a second run of the same report
    // could start on grey after an odd number of rows.
    beforeRun = [this] { m_cinza = false; };
}

// The statement passed in must contain :Inicio and :Fim, expose NomeOrgao, NroAlunos and
// IndicadorCancelamento as columns, and carry no order of its own. The parameters in p are those
// of the clauses the caller appended.
bool TQRVagasDocente::Abre(const OpcoesVagasDocente& o, QString sql, db::Params p)
{
    m_cinza = false;
    DefineTituloRelatorio(m_titulo + QStringLiteral(" - ") + QString::number(o.ano));
    // The period code's first four digits are its year.
    p.insert(QStringLiteral("Inicio"), qlonglong(o.ano) * 1000);
    // With between, both ends count: the year 2023 covers the codes 2023000 to 2023999.
    p.insert(QStringLiteral("Fim"), qlonglong(o.ano) * 1000 + 999);
    // Ordered outside, where the panel's names are the row's columns alone.
    sql = QStringLiteral("select * from (") + sql + QStringLiteral(") V ORDER BY NomeOrgao");
    // The list goes into the statement as text, so its names must be result columns of the inner
    // select, not aliased table columns such as P.NomePessoa.
    if (!o.ordem.isEmpty())
        sql += QStringLiteral(", ") + o.ordem;
    // The statement's text varies with the options, so the query is closed and given the new text
    // before its parameters are set, and opened last.
    Query1.close();
    Query1.setSql(sql);
    for (auto it = p.begin(); it != p.end(); ++it)
        Query1.setParam(it.key(), it.value());
    Query1.open();
    // These locals have the opposite sense of the options they are named after: true here means
    // that such rows are to be dropped.
    const bool semAlunos = !o.semAlunos, canceladas = !o.canceladas;
    if (semAlunos || canceladas) {
        // The two flags are captured by value because the filter stays with the query after this
        // method returns.
        Query1.setFilter([semAlunos, canceladas](db::DataSet& d) {
            if (semAlunos && d.field(QStringLiteral("NroAlunos")).asInteger() == 0)
                return false;
            // Only the value S marks a cancelled class. A class with no HISTORICOTURMA row,
            // possible through the left join, is therefore kept.
            return !(canceladas &&
                     d.field(QStringLiteral("IndicadorCancelamento")).asString() == u"S");
        });
        Query1.setFiltered(true);
    }
    Query1.first();
    return !Query1.isEmpty();
}

// The field names in the list must match the column aliases of the statement below, as the bands
// look values up by them. The fixed widths total 176, and the activity's name takes the rest.
TQRVagasDocentePorProfessor::TQRVagasDocentePorProfessor(QSqlDatabase database, QObject* parent)
    : TQRVagasDocente(database, u8("Relatório para Vagas de Docente por Programa"),
                      {{"Período Letivo", "PeriodoLetivo", 20, false},
                       {"Sigla", "CodSemanticoDisciplina", 20, false},
                       {"Atividade de Ensino", "NomeDisciplina", 0, false},
                       {"Turma", "CodTurma", 12, false},
                       {"Docente", "NomePessoa", 62, false},
                       {"Carga Horária Docente", "CargaHorariaDocente", 22, true},
                       {"Número de Alunos", "NroAlunos", 18, true},
                       {"Carga Horária Atividade", "CargaHorariaTotal", 22, true}},
                      parent)
{
    setObjectName(QStringLiteral("QRVagasDocentePorProfessor"));
}

bool TQRVagasDocentePorProfessor::InicializaRelatorioPorProfessor(const OpcoesVagasDocente& o)
{
    // One row per class and teacher, with distinct collapsing rows that are equal in all columns.
    // In the teacher's hours each half is coalesced separately, so null theory and 2 practical
    // hours give 2. The activity's total comes from the teaching plan when there is one, at 15
    // hours per credit (4 credits give 60), otherwise from the discipline version.
    QString sql =
        QStringLiteral("select distinct DT.CodAtividadeEnsino, D.CodSemanticoDisciplina, ") +
        kNome +
        QStringLiteral(
            " as NomeDisciplina, DT.CodPessoa, P.NomePessoa, DT.PeriodoLetivoValidade, "
            "DT.CodTurma, DT.NrSeqTurma, O.NomeOrgao, COALESCE(DT.CargaHorSemTeorica, 0) + "
            "COALESCE(DT.CargaHorSemPratica, 0) as CargaHorariaDocente, CASE WHEN "
            "PE.CodAtividadeEnsino is not null THEN PE.NrCreditos * 15 ELSE "
            "D.CargaHorariaTotal END as CargaHorariaTotal, ") +
        alunos(QStringLiteral("DT")) + QStringLiteral(" as NroAlunos, ") +
        periodo(QStringLiteral("PL")) +
        QStringLiteral(" as PeriodoLetivo, H.IndicadorCancelamento"
                       " from ATIVIDADEENSINO AE"
                       " join DOCENTETURMA DT on DT.CodAtividadeEnsino = AE.CodAtividadeEnsino"
                       " join PERIODOLETIVO PL on PL.CodPeriodoLetivo = DT.PeriodoLetivoValidade"
                       " left join HISTORICOTURMA H on ") +
        mesmaTurma(QStringLiteral("H"), QStringLiteral("DT")) +
        QStringLiteral(" left join PLANOENSINOTURMA PE on ") +
        mesmaTurma(QStringLiteral("PE"), QStringLiteral("DT")) +
        QStringLiteral(" join ADMINI.ORGAO O on O.CodOrgao = AE.CodOrgao"
                       " left join DISCIPLINATEMPORAL D on D.CodAtividadeEnsino = "
                       "DT.CodAtividadeEnsino"
                       " join ADMINI.v_PESSOA P on P.CodPessoa = DT.CodPessoa"
                       " where AE.CodNivelCurso = 2 and ") +
        versaoValida(QStringLiteral("DT")) + QStringLiteral(" and DT.CodTipoAtividadeDocente in ") +
        TiposDocenteVagas() +
        QStringLiteral(" and DT.PeriodoLetivoValidade between :Inicio and :Fim");
    db::Params p;
    // The organ here is the program that owns the activity. The clause and its parameter are added
    // together, so no value is bound without a placeholder in the statement.
    if (o.orgao != 0) {
        sql += QStringLiteral(" and AE.CodOrgao = :CodOrgao");
        p.insert(QStringLiteral("CodOrgao"), o.orgao);
    }
    return Abre(o, sql, p);
}

TQRVagasDocentePorOrgao::TQRVagasDocentePorOrgao(QSqlDatabase database, QObject* parent)
    : TQRVagasDocente(database, u8("Relatório para Vagas de Docente por Orgao"),
                      {{"Período Letivo", "PeriodoLetivo", 22, false},
                       {"Sigla", "CodSemanticoDisciplina", 22, false},
                       {"Atividade de Ensino", "NomeDisciplina", 0, false},
                       {"Turma", "CodTurma", 14, false},
                       {"Carga Horária", "CargaHorariaTotal", 24, true},
                       {"Horas Semestre", "CargaHorariaDepartamento", 24, true},
                       {"Número de Alunos", "NroAlunos", 22, true}},
                      parent)
{
    setObjectName(QStringLiteral("QRVagasDocentePorOrgao"));
}

// Works in two stages: an inner statement finds the distinct pairs of class and department, and
// the outer one adds names, counts and hours to each pair. A class taught by two departments thus
// appears once under each.
bool TQRVagasDocentePorOrgao::InicializaRelatorio(const OpcoesVagasDocente& o)
{
    // The classes with enrolments and the departments of their teachers;
    // each teacher row of the class adds its hours once to its department.
    QString turmas =
        QStringLiteral("select distinct DT.CodAtividadeEnsino, DT.CodTurma, DT.NrSeqTurma, "
                       "DT.PeriodoLetivoValidade, DF.Lotacao"
                       " from ATIVIDADEENSINO AE"
                       " join DOCENTETURMA DT on DT.CodAtividadeEnsino = AE.CodAtividadeEnsino"
                       " join ADMINI.SERVIDOR S on S.CodPessoa = DT.CodPessoa"
                       " join ADMINI.DADOFUNCIONAL DF on DF.MatriculaServidor = "
                       "S.MatriculaServidor"
                       " where AE.CodNivelCurso = 2 and DT.CodTipoAtividadeDocente in ") +
        TiposDocenteVagas() + QStringLiteral(" and ") + FuncionalVagas(QStringLiteral("DT")) +
        QStringLiteral(" and DT.PeriodoLetivoValidade between :Inicio and :Fim and "
                       "exists (select 1 from HISTORICOMATRICULATURMAPG HT where ") +
        mesmaTurma(QStringLiteral("HT"), QStringLiteral("DT")) + QStringLiteral(")");
    db::Params p;
    // The organ is the teacher's department in this report, not the program, and is filtered in
    // the inner statement so that the hours are computed only for the pairs kept.
    if (o.orgao != 0) {
        turmas += QStringLiteral(" and DF.Lotacao = :CodOrgao");
        p.insert(QStringLiteral("CodOrgao"), o.orgao);
    }
    // The user's rights are tested against the program owning the activity, even though the pages
    // are grouped by department.
    if (!o.escopoTotal) {
        turmas +=
            QStringLiteral(" and ") + frame::existeDireitoNoOrgao(QStringLiteral("AE.CodOrgao"),
                                                                  QStringLiteral(":Aplicacao"));
        p.insert(QStringLiteral("Aplicacao"), o.aplicacao);
    }
    // Hours are summed in a subquery that tests the department with exists: a teacher with 2 hours
    // and two matching functional rows adds 2, where a join would add 4. NomeOrgao comes from
    // X.Lotacao, so the page break inherited from the base falls on the department.
    const QString sql =
        QStringLiteral("select O.NomeOrgao, X.CodAtividadeEnsino, D.CodSemanticoDisciplina, ") +
        kNome +
        QStringLiteral(" as NomeDisciplina, X.PeriodoLetivoValidade, X.CodTurma, X.NrSeqTurma, ") +
        periodo(QStringLiteral("PL")) +
        QStringLiteral(" as PeriodoLetivo, H.IndicadorCancelamento, ") +
        alunos(QStringLiteral("X")) +
        QStringLiteral(" as NroAlunos, X.Lotacao, (select COALESCE(sum(T.CargaHorSemTeorica + "
                       "T.CargaHorSemPratica), 0) from DOCENTETURMA T where ") +
        mesmaTurma(QStringLiteral("T"), QStringLiteral("X")) +
        QStringLiteral(" and T.CodTipoAtividadeDocente in ") + TiposDocenteVagas() +
        QStringLiteral(" and exists (select 1 from ADMINI.SERVIDOR S join ADMINI.DADOFUNCIONAL "
                       "DF on DF.MatriculaServidor = S.MatriculaServidor where S.CodPessoa = "
                       "T.CodPessoa and DF.Lotacao = X.Lotacao and ") +
        FuncionalVagas(QStringLiteral("T")) +
        QStringLiteral(")) as CargaHorariaDepartamento, D.CargaHorariaTotal, OU.TipoOrgao, "
                       "PL.CodPeriodoLetivo from (") +
        turmas +
        QStringLiteral(") X"
                       " join ATIVIDADEENSINO AE on AE.CodAtividadeEnsino = X.CodAtividadeEnsino"
                       " join PERIODOLETIVO PL on PL.CodPeriodoLetivo = X.PeriodoLetivoValidade"
                       " left join HISTORICOTURMA H on ") +
        mesmaTurma(QStringLiteral("H"), QStringLiteral("X")) +
        QStringLiteral(" left join DISCIPLINATEMPORAL D on D.CodAtividadeEnsino = "
                       "X.CodAtividadeEnsino"
                       " join ADMINI.ORGAO O on O.CodOrgao = X.Lotacao"
                       " join ADMINI.ORGAOQORVA OU on OU.CodOrgao = O.CodOrgao where ") +
        versaoValida(QStringLiteral("X"));
    // The inner statement already demands an enrolment, so the caller's choice is overridden on a
    // copy to keep Abre from filtering by count as well. The two tests differ: a class whose
    // enrolments are all of relation types outside 1, 2, 3 and 6 is listed with 0 students.
    OpcoesVagasDocente semFiltroDeAlunos = o;
    semFiltroDeAlunos.semAlunos = true;
    return Abre(semFiltroDeAlunos, sql, p);
}

} // namespace reldocentes
