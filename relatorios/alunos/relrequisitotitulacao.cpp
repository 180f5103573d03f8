/*
 * Prepares and lays out two printed reports on how far the students of a course meet its degree
 * requirements. A shared base fills the header, computes the requirements for the chosen period
 * and leaves the student query open. Each derived report then walks that query, has m_requisitos
 * judge one student at a time and keeps those the chosen scope lets through in Alunos, the
 * report's main data set. The complete report also stores the details of each kept student in
 * m_impressos, and the Indice field links a row of Alunos to its entry there. InicializaRelatorio
 * has to succeed before the report runs, since the bands read only what it stored.
 */
#include "relatorios/alunos/relrequisitotitulacao.h"

#include "platform/db/sql.h"
#include "platform/report/builders.h"
#include "platform/ui/messages.h"

namespace relalunos {

namespace {

// The text ends inside its where clause, so preparaRelatorio can append further conditions that
// begin with " and " and put the order by last. The join on ALUNOPG with a null DataSaida leaves
// out enrolments that have an exit date.
const QString kAlunosRequisito =
    QStringLiteral("select A.CodPessoa, P.NomePessoa, A.NrSeqAlunoCursoPG, A.DataIngresso "
                   " from CURSOPG C join ALUNOCURSOPG A on (A.CodCurso = C.CodCurso) "
                   " join ADMINI.v_PESSOA P on (P.CodPessoa = A.CodPessoa) "
                   " join ALUNOPG APG on (APG.CodPessoa = A.CodPessoa and APG.NrSeqAlunoCursoPG = "
                   "A.NrSeqAlunoCursoPG and APG.DataSaida is null) "
                   " where C.CodCurso = :CodCurso ");

// The activities are left joined, so a curriculum without any still returns one row with null
// activity columns, and no rows at all means that the student has no curriculum in the period.
// Cumprido becomes 'Sim' as soon as the student's history for this enrolment holds the activity;
// no grade is looked at. CodPeriodoFim is null when no end period matches, which the curriculum
// heading uses to decide whether to print one.
const QString kCurriculo = QStringLiteral(
    "select AE.NomeAtividadeEnsino as NomeAtividade, COALESCE(DT.NrCreditos, "
    "AE.NrCreditosVigente) as Credito, CA.DenominacaoCarater as Carater, "
    " case when exists (select 1 from HISTORICOCURSOALUNOPG HC where HC.CodPessoa = "
    "ALCU.CodPessoa and HC.NrSeqAlunoCursoPG = ALCU.NrSeqAlunoCursoPG and "
    "HC.CodAtividadeEnsino = AC.CodAtividadeEnsino) then 'Sim' else 'Não' end as Cumprido, "
    " C.NomeCurriculo, CAST(PLI.AnoPeriodo AS VARCHAR(4)) || '/' || CAST(PLI.OrdemPeriodo AS "
    "VARCHAR(4)) as PeriodoInicio, CAST(PLF.AnoPeriodo AS VARCHAR(4)) || '/' || "
    "CAST(PLF.OrdemPeriodo AS VARCHAR(4)) as PeriodoFim, AE.SiglaAtividadeEnsino, "
    "PLF.CodPeriodoLetivo as CodPeriodoFim "
    " from ALUNOCURRICULOPG ALCU "
    " join CURRICULOPG C on (C.CodCurso = ALCU.CodCurso and C.CodCurriculoPG = "
    "ALCU.CodCurriculoPG) "
    " join PERIODOLETIVO PLI on (PLI.CodPeriodoLetivo = C.PeriodoLetivoInicio) "
    " left join PERIODOLETIVO PLF on (PLF.CodPeriodoLetivo = C.PeriodoLetivoFim) "
    " left join ATIVIDADECURRICULARPG AC on (AC.CodCurso = C.CodCurso and AC.CodCurriculoPG = "
    "C.CodCurriculoPG) "
    " left join CARATER CA on (CA.CodCarater = AC.CodCarater) "
    " left join ATIVIDADEENSINO AE on (AE.CodAtividadeEnsino = AC.CodAtividadeEnsino) "
    " left join DISCIPLINATEMPORAL DT on (DT.CodAtividadeEnsino = AC.CodAtividadeEnsino and "
    "DT.PeriodoLetivoInicio = AC.PeriodoLetivoInicio) "
    " where ALCU.CodPessoa = :CodPessoa and ALCU.NrSeqAlunoCursoPG = :NrSeq and "
    "ALCU.PeriodoLetivoInicio <= :PeriodoLetivo and (ALCU.PeriodoLetivoFim >= :PeriodoLetivo or "
    "ALCU.PeriodoLetivoFim is null) "
    " order by AE.NomeAtividadeEnsino");

// The order of the list matters: rows are later handed to setRows as plain value lists without
// names, so each value has to stand at the position its field has here. The names go through
// QLatin1String and must therefore stay within Latin-1.
void campos(db::MemoryDataSet& d, std::initializer_list<std::pair<const char*, db::FieldType>> l)
{
    for (const auto& [nome, tipo] : l)
        d.addField({.name = QLatin1String(nome), .type = tipo});
    d.open();
}

// Runs a query for one value whose only parameter is named :C. A null result turns into an empty
// string, so the header label stays blank instead of failing.
QString texto(const QSqlDatabase& db, const QString& sql, qlonglong codigo)
{
    return db::selectValue(db, sql, {{QStringLiteral("C"), codigo}}).toString();
}

} // namespace

// The tipo passed by the derived class goes straight to m_requisitos and decides whether judging a
// student stops at the first failure or runs to the end.
TRelRequisitoTitulacao::TRelRequisitoTitulacao(QSqlDatabase database,
                                               TRequisitoTitulacao::Tipo tipo, QObject* parent)
    : TRelatorioPadraoQorva(database, parent), Query1(database), m_db(database),
      m_requisitos(database, tipo)
{
    // Both InicializaRelatorio methods push their rows in exactly this order of seven values. A
    // field added or moved here needs the same change in both, or values land under the wrong
    // names.
    campos(Alunos, {{"CodPessoa", db::FieldType::Integer},
                    {"NomePessoa", db::FieldType::String},
                    {"NrSeqAlunoCursoPG", db::FieldType::Integer},
                    {"DataIngresso", db::FieldType::Date},
                    {"RequisitoCumprido", db::FieldType::String},
                    {"NomeCurriculo", db::FieldType::String},
                    {"Indice", db::FieldType::Integer}});
    dataSet = &Alunos;
    firstPageHeader = true;
    const double w = printableWidth();
    auto cabecalho = report::band(
        QStringLiteral("ChildBandCabecalho"), report::BandKind::Child, 17,
        {report::label(QStringLiteral("QRLabelPrograma"), QStringLiteral("Programa:"))
             .at(0, 1)
             .bold(),
         report::label(QStringLiteral("QRLabelNomePrograma")).at(22, 1, w - 22),
         report::label(QStringLiteral("QRLabelCurso"), QStringLiteral("Curso:")).at(0, 6).bold(),
         report::label(QStringLiteral("QRLabelNomeCurso")).at(22, 6, w - 22),
         report::label(QStringLiteral("QRLabelNivel"), QStringLiteral("Nível:")).at(0, 11).bold(),
         report::label(QStringLiteral("QRLabelNomeNivel")).at(22, 11, w - 22),
         report::line(QStringLiteral("QRShapeCabecalho"), 0, 16, w)});
    // Links the new band in between the page header and whatever child it already had. The old
    // child has to be saved in cabecalho first; with the two lines swapped it would be lost and
    // the band would become its own child.
    cabecalho->child = pageHeader->child;
    pageHeader->child = cabecalho;
}

// Common first step of both reports. It ends with m_existeRequisito set and Query1 open, and its
// result is true on every path, so the callers test those two members instead of the return value.
bool TRelRequisitoTitulacao::preparaRelatorio(const SelecaoRequisito& s)
{
    // Kept because imprime reads the chosen option later, while the students are being filtered.
    m_selecao = s;
    DefineTituloRelatorio(QStringLiteral("Requisitos de Titulação") + QStringLiteral(" - ") +
                          s.textoPeriodo);
    // Finds a label by its name and sets its text. The names used below must match those given to
    // the header band in the constructor, because the control found is used without a check.
    const auto poe = [this](const char* nome, const QString& valor) {
        control(QLatin1String(nome))->text = valor;
    };
    poe("QRLabelNomePrograma",
        texto(m_db, QStringLiteral("select NomeOrgao from ADMINI.ORGAO where CodOrgao = :C"),
              s.orgao));
    poe("QRLabelNomeCurso",
        texto(m_db, QStringLiteral("select NomeCurso from CURSOQORVA where CodCurso = :C"),
              s.curso));
    poe("QRLabelNomeNivel",
        texto(m_db,
              QStringLiteral("select N.NomeNivelCursoPG from NIVELCURSOPG N join CURSOPG C on "
                             "(C.CodNivelCursoPG = N.CodNivelCursoPG) where C.CodCurso = :C"),
              s.curso));

    // Conditions and their parameters are collected side by side, so only parameters that occur in
    // the final text are bound.
    QString sql = kAlunosRequisito;
    db::Params p{{QStringLiteral("CodCurso"), s.curso}};
    // An unset QDate is invalid and leaves that side of the range open. With only ingressoDe set
    // to 1 March 2020, the query takes everyone who entered on or after that day; both bounds are
    // inclusive.
    if (s.ingressoDe.isValid()) {
        sql += QStringLiteral(" and A.DataIngresso >= :De ");
        p.insert(QStringLiteral("De"), s.ingressoDe);
    }
    if (s.ingressoAte.isValid()) {
        sql += QStringLiteral(" and A.DataIngresso <= :Ate ");
        p.insert(QStringLiteral("Ate"), s.ingressoAte);
    }
    // A student is identified by person and enrolment number together, since one person can have
    // several enrolments. The date limits above still apply to this option.
    if (s.opcao == SelecaoRequisito::Opcao::Aluno) {
        sql += QStringLiteral(" and A.CodPessoa = :CodPessoa and A.NrSeqAlunoCursoPG = :NrSeq ");
        p.insert(QStringLiteral("CodPessoa"), s.pessoa);
        p.insert(QStringLiteral("NrSeq"), s.seq);
    }
    Query1.close();
    Query1.setSql(sql + QStringLiteral(" order by P.NomePessoa"));
    for (auto it = p.begin(); it != p.end(); ++it)
        Query1.setParam(it.key(), it.value());
    // Has to come before any call of Julga, which compares the students with the requirements
    // stored here. The result says whether the course or its level asks for anything in the
    // period.
    m_existeRequisito = m_requisitos.CalculaRequisitos(s.curso, s.periodo);
    Query1.open();
    return true;
}

// The texts must equal the ones Julga returns, accent included. The options Aluno and Nenhuma fall
// to the default and print a student whatever the verdict.
bool TRelRequisitoTitulacao::imprime(const QString& cumprido) const
{
    switch (m_selecao.opcao) {
    case SelecaoRequisito::Opcao::Cumpridos:
        return cumprido == QStringLiteral("Sim");
    case SelecaoRequisito::Opcao::EmAberto:
        return cumprido == QStringLiteral("Não");
    default:
        return true;
    }
}

// Only the verdict is printed here, so the Simplificado mode suffices: most tests are skipped once
// one has failed, which saves queries per student.
TRelRequisitoTitulacaoSimp::TRelRequisitoTitulacaoSimp(QSqlDatabase database, QObject* parent)
    : TRelRequisitoTitulacao(database, TRequisitoTitulacao::Tipo::Simplificado, parent)
{
    // Each column starts 2 units after the one before it ends: 0 + 95 + 2 = 97, 97 + 25 + 2 = 124
    // and 124 + 25 + 2 = 151. Widening one means moving those to its right.
    report::listColumns(
        *this, {{"Aluno", "Aluno", "NomePessoa", 0, 95},
                {"Cartao", "Cartão", "CodPessoa", 97, 25},
                {"Ingresso", "Ingresso", "DataIngresso", 124, 25, "dd/MM/yyyy"},
                {"RequisitoCumprido", "Requisito Cumprido", "RequisitoCumprido", 151, 35}});
}

// Refuses only when no requirement exists. If there are requirements but the scope filters out all
// students, it still returns true with an empty Alunos.
bool TRelRequisitoTitulacaoSimp::InicializaRelatorio(const SelecaoRequisito& s)
{
    preparaRelatorio(s);
    if (!m_existeRequisito) {
        ui::MessageService::instance().plain(QStringLiteral("Não há requisitos para a consulta!"));
        return false;
    }
    // Each student is judged once per report.
    std::vector<QVariantList> linhas;
    // The verdict is stored in the row, so printing needs no further queries. NomeCurriculo stays
    // empty because this report doesn't look up a curriculum, and Indice is the row's position
    // before it is added, starting at 0.
    for (Query1.first(); !Query1.eof(); Query1.next()) {
        const qlonglong pessoa = Query1.field(QStringLiteral("CodPessoa")).asInteger();
        const qlonglong seq = Query1.field(QStringLiteral("NrSeqAlunoCursoPG")).asInteger();
        const QString cumprido = m_requisitos.Julga(pessoa, seq);
        if (imprime(cumprido))
            linhas.push_back({pessoa, Query1.field(QStringLiteral("NomePessoa")).asString(), seq,
                              Query1.field(QStringLiteral("DataIngresso")).value(), cumprido,
                              QString(), qlonglong(linhas.size())});
    }
    Alunos.setRows(std::move(linhas));
    return true;
}

// Builds the layout once; the data arrives later. The Completo mode makes all tests run even after
// a failure, because the table shows the achieved value of each requirement.
TRelRequisitoTitulacaoComp::TRelRequisitoTitulacaoComp(QSqlDatabase database, QObject* parent)
    : TRelRequisitoTitulacao(database, TRequisitoTitulacao::Tipo::Completo, parent)
{
    const double w = printableWidth();
    // These four sets hold the details of the current student only. posiciona replaces their rows
    // for each student and relies on the field order given here.
    campos(m_linhas, {{"Requisito", db::FieldType::String},
                      {"Exigido", db::FieldType::Integer},
                      {"Cumprido", db::FieldType::String},
                      {"Realizado", db::FieldType::Integer}});
    campos(m_idiomas, {{"Requisito", db::FieldType::String}, {"Cumprido", db::FieldType::String}});
    campos(m_curriculo, {{"NomeAtividade", db::FieldType::String},
                         {"Credito", db::FieldType::Integer},
                         {"Carater", db::FieldType::String},
                         {"Cumprido", db::FieldType::String},
                         {"SiglaAtividadeEnsino", db::FieldType::String}});
    campos(m_semCurriculo, {{"Texto", db::FieldType::String}});

    // A page per printed student.
    auto aluno = report::band(
        QStringLiteral("GroupAluno"), report::BandKind::GroupHeader, 11,
        {report::label(QStringLiteral("QRLabelAluno"), QStringLiteral("Aluno:")).at(0, 1).bold(),
         report::dataField(QStringLiteral("QRDBTextNomePessoa"), QStringLiteral("NomePessoa"))
             .at(22, 1, w - 72),
         report::label(QStringLiteral("QRLabelIngresso"), QStringLiteral("Ingresso:"))
             .at(w - 48, 1)
             .bold(),
         report::dataField(QStringLiteral("QRDBTextDataIngresso"), QStringLiteral("DataIngresso"))
             .at(w - 28, 1, 28)
             .format(QStringLiteral("dd/MM/yyyy")),
         report::label(QStringLiteral("QRLabelCurriculo"), QStringLiteral("Currículo:"))
             .at(0, 6)
             .bold(),
         report::dataField(QStringLiteral("QRDBTextNomeCurriculo"), QStringLiteral("NomeCurriculo"))
             .at(22, 6, w - 22)});
    // Grouping by Indice rather than by name or person keeps two enrolments of the same person, or
    // two people with the same name, in separate groups.
    aluno->breakValue = [this] { return Alunos.field(QStringLiteral("Indice")).value(); };
    aluno->newPage = true;
    // Without a curriculum name the second line of the heading is hidden and the band shrinks from
    // 11 to 6, the height at which that line starts. Both branches set the values, since the same
    // band object serves all students.
    aluno->beforePrint = [this](report::Band& b, bool&) {
        const bool tem = !Alunos.field(QStringLiteral("NomeCurriculo")).asString().isEmpty();
        b.control(QStringLiteral("QRLabelCurriculo"))->visible = tem;
        b.control(QStringLiteral("QRDBTextNomeCurriculo"))->visible = tem;
        b.height = tem ? 11 : 6;
    };
    groups.push_back(aluno);
    // The detail band has no height and no controls of its own; what is printed for a student
    // comes from the group heading and the sub-detail bands.
    detail = report::band(QStringLiteral("DetailBand1"), report::BandKind::Detail, 0);

    // Shared by the three bands that carry real data, so that the end of the report can tell
    // whether anything was printed.
    const auto marca = [this](report::Band&) { m_imprimiu = true; };
    auto linhas = report::band(
        QStringLiteral("SubDetailRequisito"), report::BandKind::SubDetail, 5,
        {report::dataField(QStringLiteral("QRDBTextRequisito"), QStringLiteral("Requisito"))
             .at(4, 0.5, 86),
         report::dataField(QStringLiteral("QRDBTextExigido"), QStringLiteral("Exigido"))
             .at(92, 0.5, 28),
         report::dataField(QStringLiteral("QRDBTextCumprido"), QStringLiteral("Cumprido"))
             .at(122, 0.5, 28),
         report::dataField(QStringLiteral("QRDBTextRealizado"), QStringLiteral("Realizado"))
             .at(152, 0.5, 28)});
    linhas->header = report::band(
        QStringLiteral("ChildBandTitulos"), report::BandKind::Child, 6,
        {report::label(QStringLiteral("QRLabelRequisito"), QStringLiteral("Requisito:"))
             .at(4, 1)
             .bold(),
         report::label(QStringLiteral("QRLabelExigido"), QStringLiteral("Exigido:"))
             .at(92, 1)
             .bold(),
         report::label(QStringLiteral("QRLabelCumprido"), QStringLiteral("Cumprido:"))
             .at(122, 1)
             .bold(),
         report::label(QStringLiteral("QRLabelRealizado"), QStringLiteral("Realizado:"))
             .at(152, 1)
             .bold()});
    linhas->dataSet = &m_linhas;
    // Only this band has the hook, yet posiciona also refills the sets of the other sub-detail
    // bands. Keep it first in subDetails, so that they don't show the rows of the previous
    // student.
    linhas->masterRow = [this] { posiciona(); };
    linhas->afterPrint = marca;
    subDetails.push_back(linhas);

    // Has no heading of its own: the result sits at 122, under the "Cumprido:" title of the
    // requirement table above.
    auto idiomas = report::band(
        QStringLiteral("SubDetailIdioma"), report::BandKind::SubDetail, 5,
        {report::dataField(QStringLiteral("QRDBTextIdioma"), QStringLiteral("Requisito"))
             .at(4, 0.5, 116),
         report::dataField(QStringLiteral("QRDBTextIdiomaCumprido"), QStringLiteral("Cumprido"))
             .at(122, 0.5, 28)});
    idiomas->dataSet = &m_idiomas;
    idiomas->afterPrint = marca;
    subDetails.push_back(idiomas);

    auto curriculo = report::band(
        QStringLiteral("SubDetailCurriculo"), report::BandKind::SubDetail, 5,
        {report::dataField(QStringLiteral("QRDBTextNomeAtividade"), QStringLiteral("NomeAtividade"))
             .at(4, 0.5, 96),
         report::dataField(QStringLiteral("QRDBTextCredito"), QStringLiteral("Credito"))
             .at(102, 0.5, 16),
         report::dataField(QStringLiteral("QRDBTextCarater"), QStringLiteral("Carater"))
             .at(120, 0.5, 30),
         report::dataField(QStringLiteral("QRDBTextAtividadeCumprida"), QStringLiteral("Cumprido"))
             .at(152, 0.5, 16),
         report::dataField(QStringLiteral("QRDBTextSigla"), QStringLiteral("SiglaAtividadeEnsino"))
             .at(170, 0.5, w - 170)});
    // Assigned for each row in both directions, so the bold type of a fulfilled activity doesn't
    // carry over to the next row.
    curriculo->beforePrint = [this](report::Band& b, bool&) {
        b.control(QStringLiteral("QRDBTextAtividadeCumprida"))->font.bold =
            m_curriculo.field(QStringLiteral("Cumprido")).asString() == QStringLiteral("Sim");
    };
    curriculo->header = report::band(
        QStringLiteral("ChildBandCurriculo"), report::BandKind::Child, 12,
        {report::label(QStringLiteral("QRLabelEstrutura")).at(0, 2, w).bold(),
         report::label(QStringLiteral("QRLabelAtividade"), QStringLiteral("Atividade Ensino"))
             .at(4, 7)
             .bold(),
         report::label(QStringLiteral("QRLabelCredito"), QStringLiteral("Crédito"))
             .at(102, 7)
             .bold(),
         report::label(QStringLiteral("QRLabelCarater"), QStringLiteral("Carater"))
             .at(120, 7)
             .bold(),
         report::label(QStringLiteral("QRLabelAtividadeCumprida"), QStringLiteral("Cumprido"))
             .at(152, 7)
             .bold(),
         report::label(QStringLiteral("QRLabelSigla"), QStringLiteral("Sigla")).at(170, 7).bold()});
    // The curriculum's name and periods aren't fields of m_curriculo, so they are read from the
    // stored query result. Row 0 is enough, because the curriculum columns are repeated on each
    // activity row; it does require at least one row.
    curriculo->header->beforePrint = [this](report::Band& b, bool&) {
        const db::RowSet& c =
            m_impressos.at(Alunos.field(QStringLiteral("Indice")).asInteger()).curriculo;
        QString t =
            QStringLiteral("Estrutura Curricular: ") + c.text(0, QStringLiteral("NomeCurriculo")) +
            QStringLiteral(" - Período de Início: ") + c.text(0, QStringLiteral("PeriodoInicio"));
        if (!c.value(0, QStringLiteral("CodPeriodoFim")).isNull())
            t += QStringLiteral(" e Período de Fim: ") + c.text(0, QStringLiteral("PeriodoFim"));
        b.control(QStringLiteral("QRLabelEstrutura"))->text = t;
    };
    curriculo->dataSet = &m_curriculo;
    curriculo->afterPrint = marca;
    subDetails.push_back(curriculo);

    auto semCurriculo =
        report::band(QStringLiteral("SubDetailSemCurriculo"), report::BandKind::SubDetail, 7,
                     {report::label(QStringLiteral("QRLabelSemCurriculo"),
                                    QStringLiteral("Estrutura Curricular: Não definida"))
                          .at(0, 2)
                          .bold()});
    // This band doesn't set m_imprimiu. A student for whom only "Não definida" comes out therefore
    // doesn't count as printed data for the closing message.
    semCurriculo->dataSet = &m_semCurriculo;
    subDetails.push_back(semCurriculo);

    // Serves as a hook at the end of the run and not as output: it has no height and cancels its
    // own printing, after giving the message if no data band was printed.
    summary = report::band(QStringLiteral("SummaryBand1"), report::BandKind::Summary, 0);
    summary->beforePrint = [this](report::Band&, bool& imprime) {
        imprime = false;
        if (!m_imprimiu)
            ui::MessageService::instance().plain(
                QStringLiteral("Não há dados para este relatório!"));
    };
    // The flag starts again with each run, so a second preview or print is judged on its own.
    // m_rodou lets the destructor stay silent for a report that was prepared or refused but not
    // run.
    beforeRun = [this] {
        m_imprimiu = false;
        m_rodou = true;
    };
}

TRelRequisitoTitulacaoComp::~TRelRequisitoTitulacaoComp()
{
    // Once more when the preview closes or the print ends.
    if (m_rodou && !m_imprimiu)
        ui::MessageService::instance().plain(QStringLiteral("Não há dados para este relatório!"));
}

// The printed student's lines, languages and curriculum.
void TRelRequisitoTitulacaoComp::posiciona()
{
    // Indice was set to the entry's position in m_impressos, so the lookup depends on Alunos and
    // m_impressos having been filled together by InicializaRelatorio.
    const Impresso& i = m_impressos.at(Alunos.field(QStringLiteral("Indice")).asInteger());
    std::vector<QVariantList> linhas;
    for (const LinhaRequisito& l : i.linhas)
        linhas.push_back({l.Requisito, l.Exigido,
                          l.Cumprido ? QStringLiteral("Sim") : QStringLiteral("Não"), l.Realizado});
    m_linhas.setRows(std::move(linhas));
    std::vector<QVariantList> idiomas;
    for (const auto& [nome, cumprido] : i.idiomas)
        idiomas.push_back({nome, cumprido ? QStringLiteral("Sim") : QStringLiteral("Não")});
    m_idiomas.setRows(std::move(idiomas));
    std::vector<QVariantList> curriculo;
    for (int r = 0; r < i.curriculo.size(); ++r)
        curriculo.push_back({i.curriculo.value(r, QStringLiteral("NomeAtividade")),
                             i.curriculo.value(r, QStringLiteral("Credito")),
                             i.curriculo.value(r, QStringLiteral("Carater")),
                             i.curriculo.value(r, QStringLiteral("Cumprido")),
                             i.curriculo.value(r, QStringLiteral("SiglaAtividadeEnsino"))});
    m_curriculo.setRows(std::move(curriculo));
    // Exactly one of the two curriculum sets has rows: an empty query result gives a single row
    // here and none in m_curriculo, and any other result the reverse. The row's text isn't
    // displayed; its presence makes the fixed label print.
    m_semCurriculo.setRows(i.curriculo.isEmpty()
                               ? std::vector<QVariantList>{{QStringLiteral("Não definida")}}
                               : std::vector<QVariantList>{});
}

// Unlike the simple report, this one goes on when the course requires nothing: the requirement
// table is then empty, but the curriculum can still be printed. It refuses only when the query
// finds no students.
bool TRelRequisitoTitulacaoComp::InicializaRelatorio(const SelecaoRequisito& s)
{
    m_imprimiu = false;
    preparaRelatorio(s);
    if (Query1.isEmpty()) {
        ui::MessageService::instance().plain(QStringLiteral("Não há dados para consulta!"));
        return false;
    }
    // Loaded once before the loop, and only if the course names languages, instead of once per
    // student. A code missing from the table gives an empty name after "Proficiência em ".
    QHash<qlonglong, QString> nomesIdiomas;
    if (m_requisitos.ExigeIdioma()) {
        const db::RowSet rs =
            db::select(m_db, QStringLiteral("select CodIdioma, NomeIdioma from IDIOMA"));
        for (int r = 0; r < rs.size(); ++r)
            nomesIdiomas.insert(rs.integer(r, QStringLiteral("CodIdioma")),
                                rs.text(r, QStringLiteral("NomeIdioma")));
    }
    // Every test runs for every student, once per report.
    std::vector<QVariantList> alunos;
    m_impressos.clear();
    for (Query1.first(); !Query1.eof(); Query1.next()) {
        const qlonglong pessoa = Query1.field(QStringLiteral("CodPessoa")).asInteger();
        const qlonglong seq = Query1.field(QStringLiteral("NrSeqAlunoCursoPG")).asInteger();
        // Julga replaces the results of the student judged before, so Linhas and IdiomasDoAluno
        // must be read after it and before the next call.
        const QString cumprido = m_requisitos.Julga(pessoa, seq);
        // Filtering here spares the curriculum query for students who won't be printed and keeps
        // Alunos and m_impressos at the same length.
        if (!imprime(cumprido))
            continue;
        Impresso i;
        i.linhas = m_requisitos.Linhas();
        if (m_requisitos.ExigeIdioma())
            for (qlonglong idioma : m_requisitos.Idiomas())
                i.idiomas.append({QStringLiteral("Proficiência em ") + nomesIdiomas.value(idioma),
                                  m_requisitos.IdiomasDoAluno().contains(idioma)});
        i.curriculo = db::select(m_db, kCurriculo,
                                 {{QStringLiteral("CodPessoa"), pessoa},
                                  {QStringLiteral("NrSeq"), seq},
                                  {QStringLiteral("PeriodoLetivo"), s.periodo}});
        // Indice is the size of m_impressos before the entry is appended, so the append has to
        // stay after this step. If the first and third students pass the filter and the second
        // doesn't, they get 0 and 1.
        alunos.push_back({pessoa, Query1.field(QStringLiteral("NomePessoa")).asString(), seq,
                          Query1.field(QStringLiteral("DataIngresso")).value(), cumprido,
                          i.curriculo.isEmpty()
                              ? QString()
                              : i.curriculo.text(0, QStringLiteral("NomeCurriculo")),
                          qlonglong(m_impressos.size())});
        m_impressos.append(i);
    }
    Alunos.setRows(std::move(alunos));
    return true;
}

} // namespace relalunos
