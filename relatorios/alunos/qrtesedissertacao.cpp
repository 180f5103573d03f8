/*
 * Prints one block for each project row of students enrolled in a thesis or dissertation in a
 * given period. The constructor only builds the bands, whose handlers read the current row of
 * Query1 while printing and shrink to nothing when there is no value to show. The IniciaRelatorio
 * methods differ in the scope condition they pass to abre, which opens the main query and then
 * loads the advisors with a second one into m_orientadores. Both queries share the same joins,
 * conditions and parameters, so a scope may use only aliases from the common part.
 */
#include "relatorios/alunos/qrtesedissertacao.h"

#include "platform/db/sql.h"
#include "platform/report/builders.h"
#include "relatorios/alunos/criteriosrelatorio.h"

namespace relalunos {

namespace {

// Used by the main query and again inside the exists of abre. The scope conditions rely on its
// aliases A, CPG and O, so they must stay defined here. These are inner joins: a project lacking a
// match in one of them is left out of both queries.
const QString kDeTeseDissertacao = QStringLiteral(
    " from HISTORICOPROJETOALUNOPG H "
    " join ACOMPANHAATIVIDADEENSINOPG AAEPG on (AAEPG.CodPessoa = H.CodPessoa and "
    "AAEPG.NrSeqAlunoCursoPG = H.NrSeqAlunoCursoPG and AAEPG.NrSeqAcompanhaAtividade = "
    "H.NrSeqAcompanhaAtividade) "
    " join PERIODOLETIVO PL on (PL.CodPeriodoLetivo = H.PeriodoLetivoValidade) "
    " join ADMINI.v_PESSOA P on (P.CodPessoa = H.CodPessoa) "
    " join ALUNOCURSOPG A on (A.CodPessoa = H.CodPessoa and A.NrSeqAlunoCursoPG = "
    "H.NrSeqAlunoCursoPG) "
    " join CURSOPG CPG on (CPG.CodCurso = A.CodCurso) "
    " join ADMINI.ORGAO O on (O.CodOrgao = CPG.CodOrgao) "
    " join NIVELCURSOPG NCPG on (NCPG.CodNivelCursoPG = CPG.CodNivelCursoPG) "
    " join CURSOQORVA CU on (CU.CodCurso = CPG.CodCurso) ");

// Kept apart from the joins because the main query puts further left joins between the two.
const QString kOnde = QStringLiteral(" where H.PeriodoLetivoValidade = :PeriodoLetivoValidade "
                                     " and H.IndicadorExclusaoMatriculado = 'N' ");

// Co-advisor, board and examiner are left joins, so a project without them is still listed. Each
// match makes a row of its own: two co-advisors and three examiners on one board can give six
// rows. Periodo is assembled as text, year 2020 and order 1 becoming "2020/1".
const QString kSqlQuery1 =
    QStringLiteral(
        "select H.PeriodoLetivoValidade, H.DataPrevisaoDefesa, H.Anotacao, "
        "NCPG.NomeNivelCursoPG, O.NomeOrgao, CU.NomeCurso, COPORI.NomePessoa as "
        "NomeCoOrientador, A.DataIngresso, PEXA.NomePessoa as NomeExaminador, B.ParecerBanca, "
        "P.NomePessoa, H.CodPessoa, H.NrSeqAlunoCursoPG, CAST(PL.AnoPeriodo AS VARCHAR(4)) || '/' "
        "|| CAST(PL.OrdemPeriodo AS VARCHAR(1)) as Periodo, AAEPG.Titulo ") +
    kDeTeseDissertacao +
    QStringLiteral(
        " left join ORIENTACAOPG COORI on (COORI.CodPessoa = H.CodPessoa and "
        "COORI.NrSeqAlunoCursoPG = H.NrSeqAlunoCursoPG and COORI.CodTipoOrientacao = 2) "
        " left join SOLICITACAOCREDENCIAMENTO COSCORI on (COSCORI.CodSolCredenciamento = "
        "COORI.CodSolCredenciamento) "
        " left join ADMINI.v_PESSOA COPORI on (COPORI.CodPessoa = COSCORI.CodPessoa) "
        " left join BANCACURSOPG B on (B.CodPessoa = H.CodPessoa and B.NrSeqAlunoCursoPG = "
        "H.NrSeqAlunoCursoPG and B.NrSeqAcompanhaAtividade = H.NrSeqAcompanhaAtividade) "
        " left join EXAMINADORBANCACURSOPG E on (E.CodPessoa = B.CodPessoa and "
        "E.NrSeqAlunoCursoPG = B.NrSeqAlunoCursoPG and E.NrSeqAcompanhaAtividade = "
        "B.NrSeqAcompanhaAtividade and E.NrSeqBancaCursoPG = B.NrSeqBancaCursoPG) "
        " left join ADMINI.v_PESSOA PEXA on (PEXA.CodPessoa = E.CodPessoaExaminadorQorva) ") +
    kOnde;

// Level comes first because GroupNivel starts a page whenever it changes. The codes after the name
// keep students with equal names apart. COORI, B and E exist only in kSqlQuery1, so this order
// cannot be used with the shared joins alone.
const QString kOrdem = QStringLiteral(" order by NCPG.NomeNivelCursoPG, P.NomePessoa, H.CodPessoa, "
                                      "H.NrSeqAlunoCursoPG, H.NrSeqAcompanhaAtividade, "
                                      "H.NrSeqHistoricoProjeto, COORI.NrSeqOrientacao, "
                                      "B.NrSeqBancaCursoPG, E.NrSeqExaminadorBancaCursoPG");

// The separator keeps pairs distinct: 12 and 3 give "12|3", 1 and 23 give "1|23". Filling and
// reading m_orientadores both go through here, so the two sides agree on the format.
QString chaveProjeto(const QVariant& pessoa, const QVariant& seq)
{
    return pessoa.toString() + QLatin1Char('|') + seq.toString();
}

// Text made up only of spaces counts as blank too.
bool vazio(const db::Field& f)
{
    return f.asString().trimmed().isEmpty();
}

// A skipped band keeps printing its children: it only shows nothing.
void mostraBanda(report::Band& band, bool sim, double altura)
{
    // Also turns the controls back on, since the band is reused for the next row and may have been
    // hidden by the last one.
    for (report::Control& c : band.controls)
        c.visible = sim;
    // The height goes to 0 along with the controls so that no gap is left; altura must repeat the
    // height the band was built with.
    band.height = sim ? altura : 0;
}

} // namespace

TRelatorioAlunoMatricTeseDissertProg::TRelatorioAlunoMatricTeseDissertProg(QSqlDatabase database,
                                                                           QObject* parent)
    : TRelatorioPadraoQorva(database, parent), Query1(database)
{
    dataSet = &Query1;
    firstPageHeader = true;
    DefineTituloRelatorio(QStringLiteral("Aluno Matriculado em Tese/Dissertação"));
    const double w = printableWidth();
    // The query is not open yet at this point. The lookup happens when a handler runs, on the row
    // then being printed.
    const auto campo = [this](const char* nome) { return Query1.field(QLatin1String(nome)); };

    // A new page for every level.
    auto nivel = report::band(QStringLiteral("GroupNivel"), report::BandKind::GroupHeader, 0);
    nivel->breakValue = [campo] { return QVariant(campo("NomeNivelCursoPG").asString()); };
    nivel->newPage = true;
    groups.push_back(nivel);

    // The unit, course and level of the first row of every page.
    auto cabecalho = report::band(
        QStringLiteral("GroupCabecalho"), report::BandKind::Child, 16,
        {report::dataField(QStringLiteral("QRDBTextNomeOrgao"), QStringLiteral("NomeOrgao"))
             .at(0, 1, w)
             .bold(),
         report::dataField(QStringLiteral("QRDBTextNomeCurso"), QStringLiteral("NomeCurso"))
             .at(0, 5.5, w),
         report::dataField(QStringLiteral("QRDBTextNomeNivel"), QStringLiteral("NomeNivelCursoPG"))
             .at(0, 10, w),
         report::line(QStringLiteral("QRShapeCabecalho"), 0, 15, w)});
    // Placed ahead of the page header's existing children. The old child has to be taken over
    // before pageHeader is changed, or the chain would loop back on itself.
    cabecalho->child = pageHeader->child;
    pageHeader->child = cabecalho;

    // A band of a label over a value, skipped when the field is blank.
    const auto bloco = [&](const char* nome, const char* rotulo, const char* campoNome,
                           bool sempre) {
        // One short name yields all the control names: "Titulo" makes ChildBandTitulo,
        // QRLabelTitulo and QRDBTextTitulo. It must therefore be unique among the blocks.
        auto b = report::band(QStringLiteral("ChildBand") + QLatin1String(nome),
                              report::BandKind::Child, 5,
                              {report::label(QStringLiteral("QRLabel") + QLatin1String(nome),
                                             QString::fromUtf8(rotulo))
                                   .at(0, 0.5)
                                   .bold(),
                               report::memo(QStringLiteral("QRDBText") + QLatin1String(nome))
                                   .at(45, 0.5, w - 45, 4)
                                   .stretch()});
        const QString memo = QStringLiteral("QRDBText") + QLatin1String(nome);
        const QString c = QLatin1String(campoNome);
        // Captures copies, not references, because the handler runs after the constructor has
        // returned. With sempre set, the label prints even over a blank value.
        b->beforePrint = [this, memo, c, sempre](report::Band& band, bool&) {
            const db::Field f = Query1.field(c);
            mostraBanda(band, sempre || !vazio(f), 5);
            // The memo is not bound to a field, so its text is set here for each row; dates need
            // their own branch to come out as day, month and year.
            band.control(memo)->text =
                f.type() == db::FieldType::Date || f.type() == db::FieldType::DateTime
                    ? f.asDate().toString(QStringLiteral("dd/MM/yyyy"))
                    : f.asString();
        };
        return b;
    };

    detail = report::band(
        QStringLiteral("DetailAluno"), report::BandKind::Detail, 5,
        {report::label(QStringLiteral("QRLabelAluno"), QStringLiteral("Aluno:")).at(0, 0.5).bold(),
         report::dataField(QStringLiteral("QRDBTextNomePessoa"), QStringLiteral("NomePessoa"))
             .at(45, 0.5, w - 90),
         report::label(QStringLiteral("QRLabelIngresso"), QStringLiteral("Ingresso:"))
             .at(w - 42, 0.5)
             .bold(),
         report::dataField(QStringLiteral("QRDBTextDataIngresso"), QStringLiteral("DataIngresso"))
             .at(w - 22, 0.5, 22)
             .format(QStringLiteral("dd/MM/yyyy"))});

    // "Orientador:" over every advisor of the enrolment, one a line.
    auto orientadores = report::band(
        QStringLiteral("ChildBandOrientador"), report::BandKind::Child, 5,
        {report::label(QStringLiteral("QRLabelOrientador"), QStringLiteral("Orientador:"))
             .at(0, 0.5)
             .bold(),
         report::memo(QStringLiteral("QRMemoOrientadores")).at(45, 0.5, w - 45, 4).stretch()});
    orientadores->beforePrint = [this](report::Band& band, bool&) {
        // The this-> is needed: the local band of the same name hides the method.
        const QStringList nomes = this->orientadores();
        // Only the first name is tested, so a list that begins with a blank name hides the whole
        // band.
        mostraBanda(band, !nomes.isEmpty() && !nomes.first().trimmed().isEmpty(), 5);
        band.control(QStringLiteral("QRMemoOrientadores"))->text = nomes.join(QLatin1Char('\n'));
    };
    auto coOrientador = bloco("CoOrientador", "Co Orientador:", "NomeCoOrientador", false);
    auto titulo = bloco("Titulo", "Título:", "Titulo", true);
    auto defesa = bloco("Defesa", "Provável Data Defesa:", "DataPrevisaoDefesa", false);
    auto anotacao = bloco("Anotacao", "Anotação:", "Anotacao", false);
    auto banca = report::band(
        QStringLiteral("ChildBandBanca"), report::BandKind::Child, 10,
        {report::label(QStringLiteral("QRLabelBanca"), QStringLiteral("Banca:")).at(0, 0.5).bold(),
         report::label(QStringLiteral("QRLabelExaminadores"), QStringLiteral("Examinadores:"))
             .at(0, 5)
             .bold(),
         report::dataField(QStringLiteral("QRDBTextNomeExaminador"),
                           QStringLiteral("NomeExaminador"))
             .at(45, 5, w - 45)});
    // Label and name sit on separate lines, hence the height of 10 here and in the band itself.
    banca->beforePrint = [campo](report::Band& band, bool&) {
        mostraBanda(band, !vazio(campo("NomeExaminador")), 10);
    };
    auto parecer = bloco("Parecer", "Parecer:", "ParecerBanca", false);
    // Has no handler, so the gap after a block is kept even when the optional bands above it are
    // hidden.
    auto espaco = report::band(QStringLiteral("ChildBandEspaco"), report::BandKind::Child, 4);
    // Each band has a single child, so the printing order is this linked chain. A new band must be
    // linked on both sides, or everything after it drops out of the report.
    detail->child = orientadores;
    orientadores->child = coOrientador;
    coOrientador->child = titulo;
    titulo->child = defesa;
    defesa->child = anotacao;
    anotacao->child = banca;
    banca->child = parecer;
    parecer->child = espaco;
}

// Finds the advisors of the current row of Query1, so the result changes as printing moves on. An
// enrolment without advisors has no entry and gives an empty list, which hides the band.
QStringList TRelatorioAlunoMatricTeseDissertProg::orientadores()
{
    return m_orientadores.value(
        chaveProjeto(Query1.field(QStringLiteral("CodPessoa")).value(),
                     Query1.field(QStringLiteral("NrSeqAlunoCursoPG")).value()));
}

bool TRelatorioAlunoMatricTeseDissertProg::IniciaRelatorio(qlonglong periodo, bool escopoTotal,
                                                           const QString& aplicacao)
{
    // Full scope adds no condition beyond the period. Otherwise the list is narrowed through
    // ExisteDireito on the unit of the course, and Aplicacao is bound in that case alone.
    if (escopoTotal)
        return abre({}, {{QStringLiteral("PeriodoLetivoValidade"), periodo}});
    return abre(QStringLiteral(" and") + ExisteDireito(QStringLiteral("CPG.CodOrgao")),
                {{QStringLiteral("PeriodoLetivoValidade"), periodo},
                 {QStringLiteral("Aplicacao"), aplicacao}});
}

bool TRelatorioAlunoMatricTeseDissertProg::IniciaRelatorioPrograma(qlonglong orgao,
                                                                   qlonglong periodo)
{
    return abre(
        QStringLiteral(" and O.CodOrgao = :CodOrgao "),
        {{QStringLiteral("PeriodoLetivoValidade"), periodo}, {QStringLiteral("CodOrgao"), orgao}});
}

bool TRelatorioAlunoMatricTeseDissertProg::IniciaRelatorioCurso(qlonglong curso, qlonglong periodo)
{
    return abre(
        QStringLiteral(" and CPG.CodCurso = :CodCurso "),
        {{QStringLiteral("PeriodoLetivoValidade"), periodo}, {QStringLiteral("CodCurso"), curso}});
}

// An enrolment is identified by person and sequence together; the person alone would also bring in
// that student's other enrolments.
bool TRelatorioAlunoMatricTeseDissertProg::IniciaRelatorioAluno(qlonglong pessoa, qlonglong seq,
                                                                qlonglong periodo)
{
    return abre(QStringLiteral(" and A.CodPessoa = :CodPessoa and A.NrSeqAlunoCursoPG = :NrSeq "),
                {{QStringLiteral("PeriodoLetivoValidade"), periodo},
                 {QStringLiteral("CodPessoa"), pessoa},
                 {QStringLiteral("NrSeq"), seq}});
}

// Runs the two queries in order, and the second only if the first found something. On false, the
// advisors and the title are left as they were. escopo is inserted into both texts, so it must
// start with "and" and find its placeholders in params.
bool TRelatorioAlunoMatricTeseDissertProg::abre(const QString& escopo, const db::Params& params)
{
    AbreConsulta(Query1, kSqlQuery1 + escopo + kOrdem, params);
    if (Query1.isEmpty())
        return false;
    // The advisors of every enrolment listed, whatever the kind of advice.
    const db::RowSet linhas = db::select(
        Query1.database(),
        QStringLiteral("select OR1.CodPessoa, OR1.NrSeqAlunoCursoPG, PO.NomePessoa as "
                       "NomeOrientador from ORIENTACAOPG OR1 "
                       " join SOLICITACAOCREDENCIAMENTO SC on (SC.CodSolCredenciamento = "
                       "OR1.CodSolCredenciamento) "
                       " join ADMINI.v_PESSOA PO on (PO.CodPessoa = SC.CodPessoa) "
                       " where exists (select 1 ") +
            kDeTeseDissertacao + kOnde +
            QStringLiteral(" and H.CodPessoa = OR1.CodPessoa and H.NrSeqAlunoCursoPG = "
                           "OR1.NrSeqAlunoCursoPG ") +
            escopo +
            QStringLiteral(") order by OR1.CodPessoa, OR1.NrSeqAlunoCursoPG, "
                           "OR1.CodSolCredenciamento, OR1.NrSeqOrientacao"),
        params);
    // Without this, a second run on the same object would add its names to those of the first.
    m_orientadores.clear();
    // Reads by position: person, enrolment sequence and name, as in the select list above. Names
    // are appended in query order, which becomes their order on paper.
    for (const QVariantList& l : linhas.rows())
        m_orientadores[chaveProjeto(l.at(0), l.at(1))].append(l.at(2).toString());
    // Needed before the title is set, as Periodo is read from the current row. The query is
    // limited to one period, so the first row can speak for the whole list.
    Query1.first();
    DefineTituloRelatorio(
        QStringLiteral("Aluno Matriculado em Tese/Dissertação      Periodo Letivo: ") +
        Query1.field(QStringLiteral("Periodo")).asString());
    return true;
}

} // namespace relalunos
