/*
 * Builds two printed attendance lists from one base report: a portrait list with signature lines
 * and a landscape grid of boxes. The base constructor lays out the page header, prepares the four
 * queries and adds the teacher and lecturer bands. A derived constructor then sets its class group
 * and calls Colunas before Alunos, since Alunos picks up the column header that Colunas stored.
 * Define must follow, because it completes the SQL and opens the classes. While printing, the
 * current row of QueryTurma drives the rest: the detail queries are reopened with its keys. Two
 * members carry state between bands, m_continuacao for repeated column headers and m_linhaAluno
 * for the row shading.
 */
#include "ensino/rellistachamada.h"

#include "frame/relatoriopadrao.h"
#include "platform/db/sql.h"
#include "platform/report/builders.h"

#include <QColor>
#include <QImage>

namespace ensino {

namespace {

// The grid's boxes: 36 days, then three evaluations and the attendance.
constexpr int kDias = 36;
constexpr double kCaixa = 4.2;
constexpr double kInicioCaixas = 95;
// 95 + 36 * 4.2 + 2 = 248.2: the day boxes end at 246.2 and a gap of 2 follows. Changing the
// number or width of the days moves everything to their right.
constexpr double kInicioAvaliacao = kInicioCaixas + kDias * kCaixa + 2;
constexpr double kCaixaAvaliacao = 6;
// 248.2 + 3 * 6 + 2 = 268.2. The attendance box is 8 wide and so ends at 276.2, just inside the
// 277 that landscape A4 leaves between margins of 10; a day box more would not fit.
constexpr double kInicioFreq = kInicioAvaliacao + 3 * kCaixaAvaliacao + 2;

// A null date becomes an invalid QDate, whose toString is empty, so a missing start or end prints
// as nothing.
QString dataDoCampo(const db::Field& f)
{
    return f.value().toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// The classes of the program's stricto sensu activities in the period that
// have an enrolled student; the name and acronym of the period's version.
QString sqlTurmas(bool grade)
{
    // The name comes from the discipline version valid in the period, or from the activity itself
    // when there is none. A subtitle is added after " - "; null and empty are both tested so that
    // no dangling dash is printed. NomeOrgao is blank for a multidisciplinary program or one with
    // no reference unit.
    QString sql = QStringLiteral(
        "SELECT HT.CodAtividadeEnsino, HT.CodTurma, HT.NrSeqTurma, HT.PeriodoLetivoValidade, "
        "COALESCE(DT.NomeDisciplina, AE.NomeAtividadeEnsino) || CASE WHEN HT.SubTitulo IS NULL "
        "OR HT.SubTitulo = '' THEN '' ELSE ' - ' || HT.SubTitulo END AS Nome, "
        "COALESCE(DT.CodSemanticoDisciplina, AE.SiglaAtividadeEnsino) AS Sigla, "
        "AE.NomeAtividadeEnsino, CAST(PL.AnoPeriodo AS VARCHAR(4)) || '/' || "
        "CAST(PL.OrdemPeriodo AS VARCHAR(4)) AS Periodo, UPPER(O.NomeOrgao) AS NomePrograma, "
        "CASE WHEN (SELECT MAX(PP.IndicadorMultidisciplinar) FROM PROGRAMAPG PP WHERE "
        "PP.CodOrgao = AE.CodOrgao) = 'S' THEN '' ELSE COALESCE(R.NomeOrgao, '') END AS "
        "NomeOrgao");
    // The plan's credits are printed times 15, as the office has always had them.
    if (grade)
        sql += QStringLiteral(", CASE WHEN PT.NrCreditos > 0 THEN PT.NrCreditos * 15 ELSE "
                              "COALESCE(DT.NrCreditos, AE.NrCreditosVigente) END AS "
                              "NrCreditosVigente");
    // The version is matched by range: it starts at or before the class's period and ends at or
    // after it, a null end counting as 9999999, that is, still valid. The LEFT JOIN keeps classes
    // whose activity has no version for the period. Two versions covering the same period would
    // list the class twice.
    sql += QStringLiteral(
        " FROM HISTORICOTURMA HT JOIN ATIVIDADEENSINO AE ON AE.CodAtividadeEnsino = "
        "HT.CodAtividadeEnsino JOIN PERIODOLETIVO PL ON PL.CodPeriodoLetivo = "
        "HT.PeriodoLetivoValidade JOIN ADMINI.ORGAO O ON O.CodOrgao = AE.CodOrgao LEFT JOIN "
        "ADMINI.ORGAO R ON R.CodOrgao = O.CodOrgaoReferencia LEFT JOIN DISCIPLINATEMPORAL DT ON "
        "DT.CodAtividadeEnsino = HT.CodAtividadeEnsino AND DT.PeriodoLetivoInicio <= "
        "HT.PeriodoLetivoValidade AND COALESCE(DT.PeriodoLetivoFim, 9999999) >= "
        "HT.PeriodoLetivoValidade");
    // A class without a teaching plan keeps its row. Its PT.NrCreditos is null, the "> 0" test is
    // not met, and the credits come from the version or the activity as stored; a plan with 4
    // credits gives 60.
    if (grade)
        sql += QStringLiteral(" LEFT JOIN PLANOENSINOTURMA PT ON PT.CodAtividadeEnsino = "
                              "HT.CodAtividadeEnsino AND PT.CodTurma = HT.CodTurma AND "
                              "PT.NrSeqTurma = HT.NrSeqTurma AND PT.PeriodoLetivoValidade = "
                              "HT.PeriodoLetivoValidade");
    // EXISTS only tests for an enrolment, so a class with 30 students still gives one row, where a
    // join would give 30.
    sql += QStringLiteral(
        " WHERE HT.PeriodoLetivoValidade = :Periodo AND AE.CodOrgao = :CodOrgao AND "
        "AE.CodNivelCurso = 2 AND EXISTS (SELECT 1 FROM HISTORICOMATRICULATURMAPG M WHERE "
        "M.CodAtividadeEnsino = HT.CodAtividadeEnsino AND M.CodTurma = HT.CodTurma AND "
        "M.NrSeqTurma = HT.NrSeqTurma AND M.PeriodoLetivoValidade = HT.PeriodoLetivoValidade "
        "AND M.TipoRelacao = 6)");
    // The text ends inside the WHERE clause, without ORDER BY, so that Define can append further
    // AND conditions and then the order.
    return sql;
}

// The first column has no alias: the caller's text must end in the alias and a dot, and arg()
// fills in the other three. "WHERE DC." with "DC" gives "WHERE DC.CodAtividadeEnsino = :Atividade
// AND DC.CodTurma = :Turma" and so on. The four parameter names are those porTurma sets.
const QString kOferecimento = QStringLiteral(
    "CodAtividadeEnsino = :Atividade AND %1.CodTurma = :Turma AND %1.NrSeqTurma = :Seq AND "
    "%1.PeriodoLetivoValidade = :Periodo");

// A row of boxes from x, each of width w.
void caixas(report::Band& banda, const QString& nome, int n, double x, double w, double h)
{
    // Names count from 1 while positions count from 0: with x = 95 and w = 4.2, the box ending in
    // 1 is at 95 and the one ending in 2 at 99.2. The boxes touch, with no gap between them.
    for (int i = 0; i < n; ++i)
        banda.add(
            report::shape(QStringLiteral("%1%2").arg(nome).arg(i + 1), report::ShapeKind::Rectangle)
                .at(x + i * w, 0, w, h));
}

} // namespace

// The flag grade chooses the grid: it sets the orientation, adds the credits to the class query
// and restarts the row shading in each class.
TRelListaFrequenciaBase::TRelListaFrequenciaBase(QSqlDatabase database, bool grade, QObject* parent)
    : Report(parent), QueryTurma(database), QueryDocente(database), QueryPalestrante(database),
      QueryAluno(database), m_db(database), m_grade(grade)
{
    title = QStringLiteral("Lista de Frequência");
    page.paper = QPageSize::A4;
    page.orientation = grade ? QPageLayout::Landscape : QPageLayout::Portrait;
    page.margins = QMarginsF(10, 10, 10, 10);
    dataSet = &QueryTurma;
    printIfEmpty = !grade;
    // Only the text is set here; the query stays closed until Define replaces it with the filtered
    // and ordered one.
    QueryTurma.setSql(sqlTurmas(grade));

    // The width depends on the paper, orientation and margins, so it is read after they are set:
    // 190 in portrait, 277 in landscape.
    const double w = printableWidth();
    QImage brasao;
    frame::TRelatorioPadraoQorva::CarregaFoto(
        db::selectValue(database, QStringLiteral("SELECT Logotipo FROM ADMINI.LOGOTIPOORGAO "
                                                 "WHERE CodOrgao = 1"))
            .toByteArray(),
        brasao);
    // The field is read when the expression is printed, not now, so it follows the current class.
    // Only the pointer to the name is kept, so pass string literals.
    const auto campo = [this](const char* nome) { return [this, nome] { return Turma(nome); }; };
    // The unit and program names start at 17 and are w - 60 wide, so they end at w - 43, clear of
    // the page and date labels at w - 40 in both orientations.
    pageHeader = report::band(
        QStringLiteral("PageHeaderBand1"), report::BandKind::PageHeader, 30,
        {report::picture(QStringLiteral("QRImage1"), brasao).at(0, 0, 14, 18),
         report::label(QStringLiteral("QRLabelUniversidade"), QStringLiteral("UNIVERSIDADE QORVA"))
             .at(17, 0)
             .points(10)
             .bold(),
         report::expression(QStringLiteral("QRExprNomeOrgao"), campo("NomeOrgao"))
             .at(17, 5, w - 60),
         report::expression(QStringLiteral("QRExprNomePrograma"), campo("NomePrograma"))
             .at(17, 9, w - 60),
         report::label(QStringLiteral("QRLabelTitulo"), QStringLiteral("Lista de Frequência"))
             .at(17, 15)
             .points(12)
             .bold(),
         report::expression(QStringLiteral("QRExprPeriodo"), campo("Periodo"))
             .at(17, 21, 40)
             .bold(),
         report::label(QStringLiteral("QRLabelPagina"), QStringLiteral("Página:")).at(w - 40, 0),
         report::systemData(QStringLiteral("QRSysPagina"), report::SystemDataKind::PageNumber)
             .at(w - 25, 0, 25),
         report::label(QStringLiteral("QRLabelData"), QStringLiteral("Data:")).at(w - 40, 5),
         report::systemData(QStringLiteral("QRSysData"), report::SystemDataKind::Date)
             .at(w - 25, 5, 25)
             .format(QStringLiteral("dd/MM/yyyy")),
         report::line(QStringLiteral("QRLineCabecalho"), 0, 28, w)});

    // Kept as text instead of being set on the query, because Define may add a condition on the
    // teacher before the ORDER BY.
    m_sqlDocente = QStringLiteral("SELECT P.NomePessoa AS Professor FROM DOCENTETURMA DC JOIN "
                                  "ADMINI.v_PESSOA P ON P.CodPessoa = DC.CodPessoa WHERE DC.") +
                   kOferecimento.arg(QStringLiteral("DC"));
    // A lecturer is either a person of the university or an external one. Both joins are LEFT so
    // that the side without a match doesn't drop the row, and COALESCE takes the name that exists.
    QueryPalestrante.setSql(
        QStringLiteral("SELECT COALESCE(P.NomePessoa, PE.NomePessoaExterna) AS Palestrante, "
                       "PT.DataInicio, PT.DataFim FROM PALESTRANTETURMA PT LEFT JOIN "
                       "ADMINI.v_PESSOA P ON P.CodPessoa = PT.CodPessoaPalestranteQorva LEFT "
                       "JOIN PESSOAEXTERNAENSINO PE ON PE.CodPessoaExterna = "
                       "PT.CodPalestranteExterno WHERE PT.") +
        kOferecimento.arg(QStringLiteral("PT")) + QStringLiteral(" ORDER BY Palestrante"));
    // Course students with their level's acronym, special students as "Esp".
    QueryAluno.setSql(
        QStringLiteral("SELECT P.NomePessoa, M.CodPessoa, N.SiglaNivelCursoPG AS NomeNivelCurso "
                       "FROM HISTORICOMATRICULATURMAPG M JOIN ADMINI.v_PESSOA P ON P.CodPessoa = "
                       "M.CodPessoa JOIN ALUNOCURSOPG AC ON AC.CodPessoa = M.CodPessoa AND "
                       "AC.NrSeqAlunoCursoPG = M.NrSeqAlunoCursoPG JOIN CURSOPG C ON C.CodCurso "
                       "= AC.CodCurso LEFT JOIN NIVELCURSOPG N ON N.CodNivelCursoPG = "
                       "C.CodNivelCursoPG WHERE M.TipoRelacao = 6 AND M.") +
        kOferecimento.arg(QStringLiteral("M")) +
        QStringLiteral(" UNION SELECT P.NomePessoa, M.CodPessoa, 'Esp' AS NomeNivelCurso FROM "
                       "HISTORICOMATRICULATURMAPG M JOIN ADMINI.v_PESSOA P ON P.CodPessoa = "
                       "M.CodPessoa JOIN ALUNODISCIPLINAPG AD ON AD.CodPessoa = M.CodPessoa AND "
                       "AD.NrSeqAlunoDisciplinaPG = M.NrSeqAlunoDisciplinaPG WHERE "
                       "M.TipoRelacao = 6 AND M.") +
        kOferecimento.arg(QStringLiteral("M")) + QStringLiteral(" ORDER BY NomePessoa"));

    // The class's teachers, lecturers and students, read for each class.
    const auto porTurma = [this](db::QueryDataSet& q) {
        // The capture refers to the member query passed in, not to the parameter, so the function
        // stays usable after this constructor for as long as the report exists.
        return [this, &q] {
            // Closed first so that the next open runs again with the new class's keys instead of
            // keeping the previous class's rows.
            q.close();
            q.setParam(QStringLiteral("Atividade"),
                       QueryTurma.field(QStringLiteral("CodAtividadeEnsino")).value());
            q.setParam(QStringLiteral("Turma"),
                       QueryTurma.field(QStringLiteral("CodTurma")).value());
            q.setParam(QStringLiteral("Seq"),
                       QueryTurma.field(QStringLiteral("NrSeqTurma")).value());
            q.setParam(QStringLiteral("Periodo"),
                       QueryTurma.field(QStringLiteral("PeriodoLetivoValidade")).value());
            // The teacher's SQL contains :CodDocente only under this same condition in Define. The
            // two tests must stay alike, or a parameter would be set without a placeholder or left
            // without a value.
            if (&q == &QueryDocente && m_escolha.docente != 0 && !m_escolha.todosDocentes)
                q.setParam(QStringLiteral("CodDocente"), m_escolha.docente);
            q.open();
        };
    };
    auto docentes = report::band(
        QStringLiteral("SubDetailProfessor"), report::BandKind::SubDetail, 5,
        {report::label(QStringLiteral("QRLabelProfessor"), QStringLiteral("Professor:"))
             .at(0, 0.5)
             .bold(),
         report::dataField(QStringLiteral("QRDBTextProfessor"), QStringLiteral("Professor"))
             .at(25, 0.5, w - 25)});
    docentes->dataSet = &QueryDocente;
    docentes->masterRow = porTurma(QueryDocente);
    auto palestrantes = report::band(
        QStringLiteral("SubDetailPalestrante"), report::BandKind::SubDetail, 5,
        {report::label(QStringLiteral("QRLabelPalestrante"), QStringLiteral("Palestrante:"))
             .at(0, 0.5)
             .bold(),
         report::expression(QStringLiteral("QRExprPalestrante"), [this] {
             // Gives for instance "Nome, de 01/03/2010 até 05/03/2010". With no end date the text
             // stops after "até ".
             return QueryPalestrante.field(QStringLiteral("Palestrante")).asString() +
                    QStringLiteral(", de ") +
                    dataDoCampo(QueryPalestrante.field(QStringLiteral("DataInicio"))) +
                    QStringLiteral(" até ") +
                    dataDoCampo(QueryPalestrante.field(QStringLiteral("DataFim")));
         }).at(25, 0.5, w - 25)});
    palestrantes->dataSet = &QueryPalestrante;
    palestrantes->masterRow = porTurma(QueryPalestrante);
    // This is the order within a class: teachers, lecturers, and then the students, which Alunos
    // appends.
    subDetails = {docentes, palestrantes};
    // Stored because porTurma is local to this constructor, while Alunos is called later by the
    // derived ones.
    m_porTurmaAlunos = porTurma(QueryAluno);
}

// Returns an empty text when the classes aren't open or none was found. The signature list needs
// this, as it prints its page header even without a class.
QString TRelListaFrequenciaBase::Turma(const char* campo)
{
    if (!QueryTurma.isActive() || QueryTurma.isEmpty())
        return {};
    return QueryTurma.field(QString::fromLatin1(campo)).asString();
}

// Call this once the band is complete and before Alunos. The copy taken here doesn't receive
// controls added to the original afterwards.
void TRelListaFrequenciaBase::Colunas(std::shared_ptr<report::Band> colunas)
{
    // A copy under the page header while the class's students continue.
    auto continuacao = std::make_shared<report::Band>(*colunas);
    continuacao->name = QStringLiteral("ChildBandColunas");
    continuacao->kind = report::BandKind::Child;
    // On a class's first page the flag is still false, so only the real column header prints. That
    // header then sets the flag, later pages of the class show the copy, and the class footer
    // clears it before the next class's page begins.
    continuacao->beforePrint = [this](report::Band&, bool& imprime) { imprime = m_continuacao; };
    pageHeader->child = continuacao;
    // Set after the copy was made, so only the original band carries this hook.
    colunas->afterPrint = [this](report::Band&) { m_continuacao = true; };
    // Held for Alunos, which attaches it as the header of the students' band.
    m_colunas = std::move(colunas);
}

// The band must already have its final height, because the background picture is sized from it
// here.
void TRelListaFrequenciaBase::Alunos(std::shared_ptr<report::Band> linha,
                                     std::shared_ptr<report::Band> rodape)
{
    // Rows alternate white and light grey, white first.
    QImage cinza(1, 1, QImage::Format_RGB32);
    cinza.fill(QColor(233, 235, 235));
    // Inserted at the front so that the shading comes before the row's texts and boxes, which
    // belong on top of it.
    linha->controls.insert(linha->controls.begin(),
                           report::picture(QStringLiteral("QRShapeFundo"), cinza)
                               .at(0, 0, printableWidth(), linha->height));
    // The counter is tested before it is increased: row 0 gives 0 and stays white, row 1 gives 1
    // and shows the grey, row 2 is white again.
    linha->beforePrint = [this](report::Band& banda, bool&) {
        banda.control(QStringLiteral("QRShapeFundo"))->visible = m_linhaAluno++ % 2 == 1;
    };
    // Starts each run with a white row. In the signature list the count then runs on through the
    // classes: after a class of 3 students, the next one begins in grey.
    beforeRun = [this] { m_linhaAluno = 0; };
    linha->dataSet = &QueryAluno;
    linha->masterRow = m_porTurmaAlunos;
    // Null if Colunas hasn't been called yet, which would leave the students without a column
    // header.
    linha->header = m_colunas;
    // The footer marks the end of the class's students, so the page header that follows must not
    // repeat their columns.
    rodape->beforePrint = [this](report::Band&, bool&) {
        m_continuacao = false;
        // The grid counts its rows again in each class.
        if (m_grade)
            m_linhaAluno = 0;
    };
    linha->footer = std::move(rodape);
    // Appended after the teachers and lecturers, so the students are the last detail of the class.
    subDetails.push_back(std::move(linha));
}

// May be called again with other choices: both SQL texts are rebuilt from their base, so no
// earlier condition remains.
void TRelListaFrequenciaBase::Define(const EscolhaListaFrequencia& escolha)
{
    // Kept because the teachers' query reads the choice again for each class while printing.
    m_escolha = escolha;
    QString sql = sqlTurmas(m_grade);
    db::Params params{{QStringLiteral("Periodo"), escolha.periodo},
                      {QStringLiteral("CodOrgao"), escolha.orgao}};
    // A code of blanks counts as no choice and lists all the classes found. The three values are
    // added together with their conditions, so parameters and placeholders always match.
    if (!escolha.codTurma.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND HT.CodAtividadeEnsino = :AtEnsino AND HT.CodTurma = :Turma "
                              "AND HT.NrSeqTurma = :SeqTurma");
        params.insert(QStringLiteral("AtEnsino"), escolha.atividade);
        params.insert(QStringLiteral("Turma"), escolha.codTurma);
        params.insert(QStringLiteral("SeqTurma"), escolha.seqTurma);
    }
    // The class code is the second key, so classes of the same activity come out in a steady
    // order.
    sql += escolha.ordemPorSigla ? QStringLiteral(" ORDER BY Sigla, HT.CodTurma")
                                 : QStringLiteral(" ORDER BY AE.NomeAtividadeEnsino, HT.CodTurma");
    // A copy, so that the condition added below doesn't stay in m_sqlDocente for the next call.
    QString sqlDocente = m_sqlDocente;
    // This narrows the teachers printed under a class; the list of classes doesn't depend on it.
    if (escolha.docente != 0 && !escolha.todosDocentes)
        sqlDocente += QStringLiteral(" AND DC.CodPessoa = :CodDocente");
    // The order goes last, after the optional condition, as SQL requires.
    QueryDocente.setSql(sqlDocente + QStringLiteral(" ORDER BY P.NomePessoa"));
    QueryTurma.close();
    QueryTurma.setSql(sql);
    // Values are set after the new SQL, whose placeholders they belong to, and before the query is
    // opened.
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        QueryTurma.setParam(it.key(), it.value());
    QueryTurma.open();
}

// The base is given false for grade, so the page is portrait and the class query has no credits
// column.
TRelListaChamadaSS::TRelListaChamadaSS(QSqlDatabase database, QObject* parent)
    : TRelListaFrequenciaBase(database, false, parent)
{
    const double w = printableWidth();
    auto turma = report::band(
        QStringLiteral("GroupHeaderTurma"), report::BandKind::GroupHeader, 11,
        {report::label(QStringLiteral("QRLabelTurma"), QStringLiteral("Turma:")).at(0, 1).bold(),
         report::dataField(QStringLiteral("QRDBTextTurma"), QStringLiteral("CodTurma"))
             .at(35, 1, 20),
         report::label(QStringLiteral("QRLabelAtividade"), QStringLiteral("Atividade de Ensino:"))
             .at(0, 6)
             .bold(),
         report::expression(QStringLiteral("QRExprAtividade"), [this] {
             return Turma("Nome") + QStringLiteral(" (") + Turma("Sigla") + QLatin1Char(')');
         }).at(35, 6, w - 35)});
    // A change of this value starts a new group and, with newPage, a new page. The bar keeps name
    // and code apart: without it "X1" with class "2" and "X" with class "12" would both read
    // "X12".
    turma->breakValue = [this] { return Turma("Nome") + QLatin1Char('|') + Turma("CodTurma"); };
    turma->newPage = true;
    groups = {turma};
    Colunas(report::band(
        QStringLiteral("ColumnHeaderAlunos"), report::BandKind::Child, 12,
        {report::label(QStringLiteral("QRLabelCartao"), QStringLiteral("Cartão")).at(0, 2).bold(),
         report::label(QStringLiteral("QRLabelAluno"), QStringLiteral("Aluno")).at(20, 2).bold(),
         report::label(QStringLiteral("QRLabelNome"), QStringLiteral("Nome do Aluno"))
             .at(35, 2)
             .bold(),
         report::label(QStringLiteral("QRLabelDataAssinatura"), QStringLiteral("Data:"))
             .at(120, 2)
             .bold(),
         report::line(QStringLiteral("QRLineData"), 130, 6, w - 130)}));
    // The name ends at 118, just before the signature line, which runs from 120 to the right
    // margin: 70 wide in portrait.
    Alunos(report::band(
               QStringLiteral("SubDetailAluno"), report::BandKind::SubDetail, 8,
               {report::dataField(QStringLiteral("QRDBTextCartao"), QStringLiteral("CodPessoa"))
                    .at(0, 2, 18),
                report::dataField(QStringLiteral("QRDBTextNivel"), QStringLiteral("NomeNivelCurso"))
                    .at(20, 2, 14),
                report::dataField(QStringLiteral("QRDBTextNome"), QStringLiteral("NomePessoa"))
                    .at(35, 2, 83),
                report::line(QStringLiteral("QRLineAssinatura"), 120, 7, w - 120)}),
           report::band(
               QStringLiteral("GroupFooterTurma"), report::BandKind::GroupFooter, 8,
               {report::label(QStringLiteral("QRLabelNumero"), QStringLiteral("Número de Alunos:"))
                    .at(0, 2)
                    .bold(),
                report::expression(QStringLiteral("QRExprNumero"), [this] {
                    // The footer prints while QueryAluno still holds this class, since it is
                    // reopened only for the next one; the count is therefore the class's own.
                    return QString::number(QueryAluno.recordCount());
                }).at(35, 2, 20)}));
}

// The base is given true for grade, which provides the landscape width the boxes need and the
// credits shown in the class header.
TQRListaFrequencia::TQRListaFrequencia(QSqlDatabase database, QObject* parent)
    : TRelListaFrequenciaBase(database, true, parent)
{
    const double w = printableWidth();
    auto turma = report::band(
        QStringLiteral("GroupHeaderTurma"), report::BandKind::GroupHeader, 7,
        {report::label(QStringLiteral("QRLabelDisciplina"), QStringLiteral("Disciplina:"))
             .at(0, 1)
             .bold(),
         report::expression(QStringLiteral("QRExprDisciplina"), [this] {
             // Gives for instance "Nome (SIGLA)   Turma: A   Créditos: 60". NrCreditosVigente is
             // selected only for the grid, so this text can't be reused in the signature list.
             return Turma("Nome") + QStringLiteral(" (") + Turma("Sigla") +
                    QStringLiteral(")   Turma: ") + Turma("CodTurma") +
                    QStringLiteral("   Créditos: ") + Turma("NrCreditosVigente");
         }).at(25, 1, w - 25)});
    // Name and code together, so two classes of one activity with different codes get separate
    // pages.
    turma->breakValue = [this] { return Turma("Nome") + QLatin1Char('|') + Turma("CodTurma"); };
    turma->newPage = true;
    groups = {turma};
    auto colunas = report::band(
        QStringLiteral("ColumnHeaderAlunos"), report::BandKind::Child, 10,
        {report::label(QStringLiteral("QRLabelAluno"), QStringLiteral("Aluno")).at(0, 5).bold(),
         report::label(QStringLiteral("QRLabelCartao"), QStringLiteral("Cartão")).at(14, 5).bold(),
         report::label(QStringLiteral("QRLabelNome"), QStringLiteral("Nome do Aluno"))
             .at(34, 5)
             .bold(),
         report::label(QStringLiteral("QRLabelAvaliacao"), QStringLiteral("Avaliação"))
             .at(kInicioAvaliacao, 0)
             .points(7)
             .bold(),
         report::label(QStringLiteral("QRLabelFreq"), QStringLiteral("Freq"))
             .at(kInicioFreq, 0)
             .points(7)
             .bold()});
    // A scratch band: caixas places boxes at the top, but in the header they must sit below the
    // captions, so they are built here and moved before being added.
    report::Band caixasCabecalho;
    caixas(caixasCabecalho, QStringLiteral("QRShapeDiaCab"), kDias, kInicioCaixas, kCaixa, 5);
    caixas(caixasCabecalho, QStringLiteral("QRShapeAvaliacaoCab"), 3, kInicioAvaliacao,
           kCaixaAvaliacao, 5);
    caixas(caixasCabecalho, QStringLiteral("QRShapeFreqCab"), 1, kInicioFreq, 8, 5);
    for (report::Control c : caixasCabecalho.controls) {
        // moveTop shifts the box and keeps its height, whereas setTop would shrink it. The boxes
        // then run from 4.5 to 9.5, within the band's height of 10.
        c.rect.moveTop(4.5);
        colunas->add(std::move(c));
    }
    // Only now, with the boxes added, since Colunas copies the band for the continuation pages.
    Colunas(colunas);
    // The name is 95 - 35 = 60 wide and ends at 94, leaving 1 before the first day box.
    auto linha = report::band(
        QStringLiteral("SubDetailAluno"), report::BandKind::SubDetail, 5,
        {report::dataField(QStringLiteral("QRDBTextNivel"), QStringLiteral("NomeNivelCurso"))
             .at(0, 0.5, 13),
         report::dataField(QStringLiteral("QRDBTextCartao"), QStringLiteral("CodPessoa"))
             .at(14, 0.5, 19),
         report::dataField(QStringLiteral("QRDBTextNome"), QStringLiteral("NomePessoa"))
             .at(34, 0.5, kInicioCaixas - 35)});
    // The same positions and widths as in the column header, so the columns line up. The height of
    // 5 equals the band's, so the boxes of successive rows join into a grid.
    caixas(*linha, QStringLiteral("QRShapeDia"), kDias, kInicioCaixas, kCaixa, 5);
    caixas(*linha, QStringLiteral("QRShapeAvaliacao"), 3, kInicioAvaliacao, kCaixaAvaliacao, 5);
    caixas(*linha, QStringLiteral("QRShapeFreq"), 1, kInicioFreq, 8, 5);
    // Called after the boxes are in place, so that the shading is put ahead of them as well.
    Alunos(linha,
           report::band(
               QStringLiteral("GroupFooterTurma"), report::BandKind::GroupFooter, 20,
               {report::label(QStringLiteral("QRLabelLegenda"),
                              QStringLiteral("A = Excelente, B = Bom, C = Regular, D = "
                                             "Aproveitamento Insuficiente, FF = Falta de "
                                             "Frequência"))
                    .at(0, 2),
                report::label(QStringLiteral("QRLabelApresentado"),
                              QStringLiteral("Apresentado para Secretaria em: "
                                             "______________________                           "
                                             "Professor: "
                                             "__________________________________________"))
                    .at(0, 8),
                report::label(QStringLiteral("QRLabelNumero"), QStringLiteral("Número de Alunos:"))
                    .at(0, 14)
                    .bold(),
                report::expression(QStringLiteral("QRExprNumero"), [this] {
                    // Read when the footer prints, so it counts the rows of the class just listed,
                    // and gives 0 if there were none.
                    return QString::number(QueryAluno.recordCount());
                }).at(35, 14, 20)}));
}

} // namespace ensino
