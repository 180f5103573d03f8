/*
 * Lists the students of one class, or of all classes of an organ in a period, with their
 * situation. PreparaRelAlunoTurma chooses between the two, binds the parameters and opens
 * QueryAlunos, and must run before printing. The constructor has already built the bands, whose
 * data fields find their values by the column aliases of the statement. Two counters are kept
 * while printing: one for the shading, which runs through the whole report, and one for the lines
 * of the current class, which the group footer prints.
 */
#include "relatorios/geral/relalunoturma.h"

#include "platform/report/builders.h"
#include "relatorios/geral/fichacartao.h"
#include "relatorios/geral/rellatosensu.h"
#include "relatorios/geral/sombreado.h"
#include "relatorios/geral/textos.h"

#include <QColor>

namespace relgeral {

namespace {

// The class's data: its activity's name of the version valid in the class's
// period (with the class's subtitle), the period, the program and its
// reference organ (none for a multidisciplinary program).
const QString kTurma = QStringLiteral(
    "SELECT HT.CodAtividadeEnsino, "
    "COALESCE(DT.NomeDisciplina, AE.NomeAtividadeEnsino) || CASE WHEN HT.SubTitulo IS NULL OR "
    "HT.SubTitulo = '' THEN '' ELSE ' - ' || HT.SubTitulo END AS NomeAtividadeEnsino, "
    "HT.CodTurma AS CodTurma, HT.NrSeqTurma AS NrSeqTurma, HT.PeriodoLetivoValidade AS "
    "CodPeriodoLetivo, "
    "CAST(PL.AnoPeriodo AS VARCHAR(4)) || '/' || CAST(PL.OrdemPeriodo AS VARCHAR(2)) AS Periodo, "
    "COALESCE(DT.CodSemanticoDisciplina, AE.SiglaAtividadeEnsino) AS Sigla, "
    "UPPER(O.NomeOrgao) AS NomePrograma, "
    "CASE WHEN EXISTS (SELECT 1 FROM PROGRAMAPG PM WHERE PM.CodOrgao = AE.CodOrgao AND "
    "PM.IndicadorMultidisciplinar = 'S') THEN '' ELSE R.NomeOrgao END AS NomeOrgao, "
    "AE.CodOrgao, AE.NomeAtividadeEnsino AS NomeOrdem, "
    "P.CodPessoa AS CodPessoa, P.NomePessoa AS NomePessoa, %1 AS NomeNivelCurso, "
    "TR.DenominacaoTipoRelacao, "
    "COALESCE(NULLIF(H.Conceito, ''), '-') AS Conceito, "
    "COALESCE(CAST(H.Frequencia AS VARCHAR(12)), '---') AS Frequencia "
    "FROM HISTORICOTURMA HT "
    "JOIN ATIVIDADEENSINO AE ON AE.CodAtividadeEnsino = HT.CodAtividadeEnsino "
    "JOIN PERIODOLETIVO PL ON PL.CodPeriodoLetivo = HT.PeriodoLetivoValidade "
    "JOIN ADMINI.ORGAO O ON O.CodOrgao = AE.CodOrgao "
    "LEFT JOIN ADMINI.ORGAO R ON R.CodOrgao = O.CodOrgaoReferencia "
    "LEFT JOIN DISCIPLINATEMPORAL DT ON DT.CodAtividadeEnsino = HT.CodAtividadeEnsino "
    "AND DT.PeriodoLetivoInicio <= HT.PeriodoLetivoValidade "
    "AND COALESCE(DT.PeriodoLetivoFim, 9999999) >= HT.PeriodoLetivoValidade "
    "JOIN HISTORICOMATRICULATURMAPG H ON H.CodAtividadeEnsino = HT.CodAtividadeEnsino "
    "AND H.PeriodoLetivoValidade = HT.PeriodoLetivoValidade AND H.CodTurma = HT.CodTurma "
    "AND H.NrSeqTurma = HT.NrSeqTurma "
    "JOIN ADMINI.v_PESSOA P ON P.CodPessoa = H.CodPessoa "
    "LEFT JOIN TIPORELACAO TR ON TR.TipoRelacao = H.TipoRelacao %2 "
    "WHERE AE.CodOrgao = :CodOrgao AND HT.PeriodoLetivoValidade = :Periodo "
    "AND AE.CodNivelCurso = 2 "
    "AND EXISTS (SELECT 1 FROM PROGRAMAPG PPG WHERE PPG.CodOrgao = AE.CodOrgao)%3");

// Being inner joins, this and the next text also select: an enrolment with a null
// NrSeqAlunoCursoPG matches nothing here and can only come in through the other half of the union.
const QString kRegulares =
    QStringLiteral("JOIN ALUNOCURSOPG AC ON AC.CodPessoa = H.CodPessoa "
                   "AND AC.NrSeqAlunoCursoPG = H.NrSeqAlunoCursoPG "
                   "JOIN CURSOPG CP ON CP.CodCurso = AC.CodCurso "
                   "JOIN NIVELCURSOPG NC ON NC.CodNivelCursoPG = CP.CodNivelCursoPG");
const QString kAvulsos = QStringLiteral("JOIN ALUNODISCIPLINAPG AD ON AD.CodPessoa = H.CodPessoa "
                                        "AND AD.NrSeqAlunoDisciplinaPG = H.NrSeqAlunoDisciplinaPG");

// Both kinds of student in one statement; the union drops identical rows.
QString sqlAlunos(bool umaTurma)
{
    // Goes in at the end of the WHERE clause, so it has to begin with AND; when empty, every class
    // of the organ and period remains.
    const QString turma =
        umaTurma ? QStringLiteral(" AND HT.CodAtividadeEnsino = :AtEnsino AND HT.CodTurma = "
                                  ":Turma AND HT.NrSeqTurma = :SeqTurma")
                 : QString();
    // The three texts replace level, student join and class filter in a single arg call, so a
    // percent sign in one of them is not taken for a marker. The two halves must yield the same
    // columns in the same order. The sort applies to the whole union and can use only output
    // names, which is why NomeOrdem is selected: it holds the activity's plain name, without
    // subtitle or version.
    return kTurma.arg(QStringLiteral("NC.SiglaNivelCursoPG"), kRegulares, turma) +
           QStringLiteral(" UNION ") +
           kTurma.arg(QStringLiteral("CAST('Esp' AS VARCHAR(5))"), kAvulsos, turma) +
           QStringLiteral(" ORDER BY NomeOrdem, CodTurma, NrSeqTurma, NomePessoa, CodPessoa");
}

} // namespace

TRelAlunoTurma::TRelAlunoTurma(QSqlDatabase database, QObject* parent)
    : report::Report(parent), QueryAlunos(database)
{
    setObjectName(QStringLiteral("TRelAlunoTurma"));
    title = u8("Situação do Aluno");
    dataSet = &QueryAlunos;
    monta(Brasao(database));
    // Both counters start over, so that printing the same report twice gives the same shading and
    // totals.
    beforeRun = [this] {
        m_contador = 0;
        m_linhasTurma = 0;
    };
}

void TRelAlunoTurma::monta(const QImage& armas)
{
    const double w = printableWidth();
    // The second argument must be an alias of the statement above; renaming one there means
    // changing it here too.
    const auto campo = [](const char* nome, const char* coluna) {
        return report::dataField(QLatin1String(nome), QLatin1String(coluna));
    };
    pageHeader = CabecalhoUniversidade(w, armas, 30);
    // A braced list in a range-for needs elements of one type, hence the build() on each control.
    for (report::Control c :
         {campo("QRDBTextNomeOrgao", "NomeOrgao").at(20, 7, 129).build(),
          campo("QRDBTextNomePrograma", "NomePrograma").at(20, 11, 129).build(),
          report::expression(QStringLiteral("QRExprTitulo"),
                             [this] {
                                 // Any row will do for the period, since the statement admits only
                                 // one.
                                 return u8("Situação do Aluno ") +
                                        QueryAlunos.field(QStringLiteral("Periodo")).asString();
                             })
              .at(0, 20, w, 6)
              .autoSize(false)
              .align(Qt::AlignHCenter | Qt::AlignVCenter)
              .points(11)
              .bold()
              .build()})
        pageHeader->add(c);
    // The class's heading and the column titles on every page of the class.
    columnHeader = report::band(
        QStringLiteral("ColumnHeaderBand1"), report::BandKind::ColumnHeader, 16,
        {report::label(QStringLiteral("QRLabelAtividade"), u8("Atividade de Ensino:"))
             .at(0, 1)
             .bold(),
         campo("QRDBTextNomeAtividadeEnsino", "NomeAtividadeEnsino").at(35, 1, w - 35),
         report::label(QStringLiteral("QRLabelTurma"), QStringLiteral("Turma:")).at(0, 5.5).bold(),
         campo("QRDBTextCodTurma", "CodTurma").at(35, 5.5, 20),
         report::label(QStringLiteral("QRLabelCartao"), u8("Cartão")).at(0, 11).bold(),
         report::label(QStringLiteral("QRLabelAluno"), QStringLiteral("Aluno")).at(18, 11).bold(),
         report::label(QStringLiteral("QRLabelNome"), QStringLiteral("Nome do Aluno"))
             .at(36, 11)
             .bold(),
         report::label(QStringLiteral("QRLabelSituacao"), u8("Situação")).at(136, 11).bold(),
         report::line(QStringLiteral("QRShapeTitulos"), 0, 15.5, w)});
    // Stops at 134, short of the situation column at 136, so that column is left unshaded.
    report::Control fundo =
        report::shape(QStringLiteral("QRShapeFundo"), report::ShapeKind::Rectangle)
            .at(0, 0, 134, 5);
    fundo.fill = kLinhaBranca;
    detail =
        report::band(QStringLiteral("QRSubDetail2"), report::BandKind::Detail, 5,
                     {fundo, campo("QRDBTextCodPessoa", "CodPessoa").at(0, 0.8, 16),
                      campo("QRDBTextNivel", "NomeNivelCurso").at(18, 0.8, 16),
                      campo("QRDBTextNomePessoa", "NomePessoa").at(36, 0.8, 96),
                      campo("QRDBTextRelacao", "DenominacaoTipoRelacao").at(136, 0.8, w - 136)});
    // Shading isn't restarted with a class: after a class of three lines the counter is 3, and the
    // next class begins in grey. The class's own count goes up here too, once per printed line.
    detail->beforePrint = [this](report::Band& b, bool&) {
        b.control(QStringLiteral("QRShapeFundo"))->fill =
            m_contador % 2 == 1 ? kLinhaCinza : kLinhaBranca;
        ++m_contador;
        ++m_linhasTurma;
    };
    // Has no height and shows nothing; it is there to start a page for each class, to reset the
    // class's count and to carry the footer.
    auto grupo = report::band(QStringLiteral("GroupHeaderTurma"), report::BandKind::GroupHeader, 0);
    grupo->newPage = true;
    grupo->breakValue = [this] {
        // The period can be left out of the key because the query holds just one. The separators
        // keep neighbouring codes from running together.
        return QVariant(
            QueryAlunos.field(QStringLiteral("CodAtividadeEnsino")).asString() + QLatin1Char('|') +
            QueryAlunos.field(QStringLiteral("CodTurma")).asString() + QLatin1Char('|') +
            QueryAlunos.field(QStringLiteral("NrSeqTurma")).asString());
    };
    grupo->beforePrint = [this](report::Band&, bool&) { m_linhasTurma = 0; };
    grupo->footer = report::band(
        QStringLiteral("GroupFooterTurma"), report::BandKind::GroupFooter, 8,
        {report::label(QStringLiteral("QRLabelNumero"), u8("Número de Alunos:")).at(0, 2).bold(),
         report::expression(QStringLiteral("QRExprNumero"), [this] {
             // Evaluated with the footer, when the lines of the class have been counted. It counts
             // lines, so a student with two differing rows, which the union keeps, adds two.
             return QString::number(m_linhasTurma);
         }).at(32, 2, 20)});
    groups.push_back(grupo);
}

void TRelAlunoTurma::PreparaRelAlunoTurma(qlonglong codAtividade, qlonglong periodo,
                                          qlonglong nrSeqTurma, qlonglong codOrgao,
                                          const QString& codTurma)
{
    m_contador = 0;
    // A class code that is empty or only blanks means all classes, and then codAtividade and
    // nrSeqTurma are ignored. Trimming serves this test alone; the code is bound just as it was
    // passed.
    const bool umaTurma = !codTurma.trimmed().isEmpty();
    QueryAlunos.close();
    QueryAlunos.setSql(sqlAlunos(umaTurma));
    QueryAlunos.setParam(QStringLiteral("Periodo"), periodo);
    QueryAlunos.setParam(QStringLiteral("CodOrgao"), codOrgao);
    // Has to follow the same flag as sqlAlunos, because these three placeholders are in the text
    // only when one class is asked for. Each is bound once by name, though both halves of the
    // union use it.
    if (umaTurma) {
        QueryAlunos.setParam(QStringLiteral("AtEnsino"), codAtividade);
        QueryAlunos.setParam(QStringLiteral("Turma"), codTurma);
        QueryAlunos.setParam(QStringLiteral("SeqTurma"), nrSeqTurma);
    }
    QueryAlunos.open();
}

} // namespace relgeral
