/*
 * Lists the enrolments with TipoRelacao 1 by course and class, each course starting a new page.
 * MontaRelatorio puts the statement together from the chosen scope and period and opens
 * QueryAlunos; the bands, built once by monta, then read its current row. The sort order and the
 * keys of the two groups depend on each other and must change together. m_cursoEmCurso, updated as
 * the lines print, tells the column header whether a page continues a course.
 */
#include "relatorios/geral/qrsemconceito.h"

#include "frame/clausuladireitos.h"
#include "platform/db/sql.h"
#include "platform/report/builders.h"
#include "relatorios/geral/sombreado.h"
#include "relatorios/geral/textos.h"

#include <QColor>

namespace relgeral {

namespace {

// The program and course heading with the column heads.
void cabecalho(report::Band& b)
{
    // Fills both the continuation header and the course's group header, so that the two look
    // alike. The column heads at 0, 18 and 40 match the left edges of the detail's fields.
    b.add(report::label(QStringLiteral("QRLabelPrograma"), QStringLiteral("Programa:"))
              .at(0, 1)
              .bold());
    b.add(report::dataField(QStringLiteral("QRDBTextPrograma"), QStringLiteral("NomePrograma"))
              .at(18, 1, 170));
    b.add(report::label(QStringLiteral("QRLabelCurso"), QStringLiteral("Curso:")).at(0, 6).bold());
    b.add(report::dataField(QStringLiteral("QRDBTextCurso"), QStringLiteral("NomeCurso"))
              .at(18, 6, 170));
    b.add(report::label(QStringLiteral("QRLabelCartao"), u8("Cartão")).at(0, 12).bold());
    b.add(report::label(QStringLiteral("QRLabelPeriodo"), u8("Período")).at(18, 12).bold());
    b.add(report::label(QStringLiteral("QRLabelNome"), QStringLiteral("Nome")).at(40, 12).bold());
}

} // namespace

// Shared by all instances and not reset between runs. From 0, the first class heading takes 0 and
// its first student 1, which is grey; a later report may start on the other shade.
int TQRDisciplinaAlunoSemConceito::ContadorSombra = 0;

TQRDisciplinaAlunoSemConceito::TQRDisciplinaAlunoSemConceito(QSqlDatabase database, QObject* parent)
    : TRelatorioPadraoQorva(database, parent), QueryAlunos(database)
{
    setObjectName(QStringLiteral("TQRDisciplinaAlunoSemConceito"));
    firstPageHeader = true;
    DefineTituloRelatorio(QStringLiteral("Disciplinas com Alunos sem Conceito"));
    dataSet = &QueryAlunos;
    monta();
}

QString TQRDisciplinaAlunoSemConceito::chaveCurso()
{
    // The separator keeps program 1 with course 23 apart from program 12 with course 3.
    return QueryAlunos.field(QStringLiteral("CodPrograma")).asString() + QLatin1Char('|') +
           QueryAlunos.field(QStringLiteral("CodCurso")).asString();
}

void TQRDisciplinaAlunoSemConceito::monta()
{
    const double w = printableWidth();
    // On a page where a course's section goes on from the previous one.
    columnHeader =
        report::band(QStringLiteral("ChildBandContinuacao"), report::BandKind::ColumnHeader, 17);
    cabecalho(*columnHeader);
    columnHeader->beforePrint = [this](report::Band&, bool& imprime) {
        // A page that opens with a new course gets its heading from the group header, so this one
        // prints only if the current row is still in the course last printed. Before the first
        // line m_cursoEmCurso is null, which a key never is, as it holds at least the separator.
        imprime = !m_cursoEmCurso.isNull() && chaveCurso() == m_cursoEmCurso;
    };
    auto curso =
        report::band(QStringLiteral("GroupHeaderCurso"), report::BandKind::GroupHeader, 17);
    cabecalho(*curso);
    curso->newPage = true;
    curso->breakValue = [this] { return QVariant(chaveCurso()); };
    groups.push_back(curso);

    // Each class heading and each line move the shading on by one.
    const auto sombra = [this](report::Band& b) {
        // The class heading shares this hook but has no such shape, hence the test. It still
        // advances the counter.
        if (report::Control* fundo = b.control(QStringLiteral("QRShapeFundo")))
            fundo->fill = ContadorSombra % 2 == 1 ? kLinhaCinza : kLinhaBranca;
        ++ContadorSombra;
        // Set by class headings and student lines, not by the course header, so at a change of
        // course it still holds the old key and the continuation header stays away.
        m_cursoEmCurso = chaveCurso();
    };
    auto turma = report::band(
        QStringLiteral("GroupHeaderDisciplina"), report::BandKind::GroupHeader, 6,
        {report::label(QStringLiteral("QRLabelDisciplina"), QStringLiteral("Disciplina:"))
             .at(0, 1)
             .bold(),
         report::dataField(QStringLiteral("QRDBTextDisciplina"),
                           QStringLiteral("NomeAtividadeEnsino"))
             .at(20, 1, w - 20)});
    turma->breakValue = [this] {
        // The course is part of the key so that a class attended from two courses gets a heading
        // under each. The period is needed because a report over every period can hold the same
        // class code more than once.
        return QVariant(
            chaveCurso() + QLatin1Char('|') +
            QueryAlunos.field(QStringLiteral("CodAtividadeEnsino")).asString() + QLatin1Char('|') +
            QueryAlunos.field(QStringLiteral("CodTurma")).asString() + QLatin1Char('|') +
            QueryAlunos.field(QStringLiteral("NrSeqTurma")).asString() + QLatin1Char('|') +
            QueryAlunos.field(QStringLiteral("PeriodoLetivoValidade")).asString());
    };
    turma->beforePrint = [sombra](report::Band& b, bool&) { sombra(b); };
    groups.push_back(turma);

    report::Control fundo =
        report::shape(QStringLiteral("QRShapeFundo"), report::ShapeKind::Rectangle).at(0, 0, w, 5);
    fundo.fill = kLinhaBranca;
    detail = report::band(
        QStringLiteral("DetailBand1"), report::BandKind::Detail, 5,
        {fundo,
         report::dataField(QStringLiteral("QRDBTextCodPessoa"), QStringLiteral("CodPessoa"))
             .at(0, 0.8, 16),
         report::dataField(QStringLiteral("QRDBTextPeriodoLetivo"), QStringLiteral("PeriodoLetivo"))
             .at(18, 0.8, 20),
         report::dataField(QStringLiteral("QRDBTextNomePessoa"), QStringLiteral("NomePessoa"))
             .at(40, 0.8, w - 40)});
    detail->beforePrint = [sombra](report::Band& b, bool&) { sombra(b); };
    // Without this, a second run beginning with the course that ended the first would print the
    // continuation header as well as the course's own.
    beforeRun = [this] { m_cursoEmCurso = QString(); };
}

bool TQRDisciplinaAlunoSemConceito::MontaRelatorio(const OpcoesSemConceito& o)
{
    m_cursoEmCurso = QString();
    // The text ends inside the WHERE clause, so that each condition below can be added with AND.
    // HISTORICOTURMA only supplies the subtitle and is outer joined, so an enrolment without a
    // class record is still listed. The CASE is needed because joining a null subtitle with ||
    // would, in standard SQL, make the whole name null.
    QString sql = QStringLiteral(
        "SELECT O.NomeOrgao AS NomePrograma, O.CodOrgao, CUPG.CodPrograma, C.CodCurso, "
        "C.NomeCurso || ' - ' || NCPG.NomeNivelCursoPG AS NomeCurso, "
        "CASE WHEN HT.SubTitulo IS NULL OR HT.SubTitulo = '' "
        "THEN AE.NomeAtividadeEnsino || ' - Turma: ' || H.CodTurma "
        "ELSE AE.NomeAtividadeEnsino || ' - ' || HT.SubTitulo || '      Turma: ' || H.CodTurma "
        "END AS NomeAtividadeEnsino, "
        "H.CodAtividadeEnsino, H.NrSeqTurma, H.CodTurma, H.PeriodoLetivoValidade, "
        "P.CodPessoa, P.NomePessoa, "
        "CAST(PL.AnoPeriodo AS VARCHAR(4)) || '/' || CAST(PL.OrdemPeriodo AS VARCHAR(4)) "
        "AS PeriodoLetivo "
        "FROM HISTORICOMATRICULATURMAPG H "
        "JOIN ALUNOCURSOPG A ON A.CodPessoa = H.CodPessoa "
        "AND A.NrSeqAlunoCursoPG = H.NrSeqAlunoCursoPG "
        "JOIN CURSOQORVA C ON C.CodCurso = A.CodCurso "
        "JOIN CURSOPG CUPG ON CUPG.CodCurso = C.CodCurso "
        "JOIN NIVELCURSOPG NCPG ON NCPG.CodNivelCursoPG = CUPG.CodNivelCursoPG "
        "JOIN PROGRAMAPG PPG ON PPG.CodPrograma = CUPG.CodPrograma "
        "JOIN ADMINI.ORGAO O ON O.CodOrgao = PPG.CodOrgao "
        "JOIN ATIVIDADEENSINO AE ON AE.CodAtividadeEnsino = H.CodAtividadeEnsino "
        "LEFT JOIN HISTORICOTURMA HT ON HT.CodAtividadeEnsino = H.CodAtividadeEnsino "
        "AND HT.CodTurma = H.CodTurma AND HT.NrSeqTurma = H.NrSeqTurma "
        "AND HT.PeriodoLetivoValidade = H.PeriodoLetivoValidade "
        "JOIN ADMINI.PESSOA P ON P.CodPessoa = H.CodPessoa "
        "JOIN PERIODOLETIVO PL ON PL.CodPeriodoLetivo = H.PeriodoLetivoValidade "
        "WHERE H.TipoRelacao = 1");
    // Filled next to each condition, so that only parameters named in the final text are bound.
    db::Params p;
    if (o.escopo == OpcoesSemConceito::Escopo::Programa) {
        sql += QStringLiteral(" AND O.CodOrgao = :Orgao AND PPG.CodPrograma = :Programa");
        p.insert(QStringLiteral("Orgao"), o.orgao);
        p.insert(QStringLiteral("Programa"), o.programa);
    } else if (o.escopo == OpcoesSemConceito::Escopo::Curso) {
        sql += QStringLiteral(" AND C.CodCurso = :Curso");
        p.insert(QStringLiteral("Curso"), o.curso);
    } else if (!o.escopoTotal) {
        sql += QStringLiteral(" AND ") + frame::existeDireitoNoOrgao(QStringLiteral("PPG.CodOrgao"),
                                                                     QStringLiteral(":Aplicacao"));
        p.insert(QStringLiteral("Aplicacao"), QStringLiteral("pg0241"));
    }
    if (o.periodo != 0) {
        sql += QStringLiteral(" AND H.PeriodoLetivoValidade = :Periodo");
        p.insert(QStringLiteral("Periodo"), o.periodo);
    }
    // The codes after the names keep two courses or activities of the same name from mixing their
    // rows, which would break the groups again and again and repeat their headings.
    sql += QStringLiteral(" ORDER BY NomePrograma, CUPG.CodPrograma, NomeCurso, C.CodCurso, "
                          "NomeAtividadeEnsino, H.CodAtividadeEnsino, H.CodTurma, H.NrSeqTurma, "
                          "H.PeriodoLetivoValidade, P.NomePessoa, P.CodPessoa");
    QueryAlunos.close();
    QueryAlunos.setSql(sql);
    for (auto it = p.cbegin(); it != p.cend(); ++it)
        QueryAlunos.setParam(it.key(), it.value());
    QueryAlunos.open();
    return !QueryAlunos.isEmpty();
}

} // namespace relgeral
