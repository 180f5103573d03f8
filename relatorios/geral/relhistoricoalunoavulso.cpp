/*
 * Prints the classes a person took under the links of one unit, as a landscape list with teacher
 * lines and a credit total. The constructor lays out the bands once, with callbacks that read the
 * datasets and members at print time. PreparaHistorico then loads one person and has to return
 * true before the report is run. It opens the class rows first, collects their teachers in a map
 * under a shared text key, and opens the header last. The credits add up while rows print, so
 * beforeRun clears that state before each pass.
 */
#include "relatorios/geral/relhistoricoalunoavulso.h"

#include "frame/biblioteca.h"
#include "platform/db/sql.h"
#include "platform/report/builders.h"
#include "relatorios/geral/bandashistorico.h"
#include "relatorios/geral/textos.h"

namespace relgeral {

namespace {

// Landscape Letter less the margins; every heading inside its column.
constexpr double kColPeriodoAvulso = 0, kColCodigoAvulso = 16, kColNomeAvulso = 34,
                 kColCreditosAvulso = 160, kColHorasAvulso = 174, kColConceitoAvulso = 190,
                 kColFrequenciaAvulso = 201, kColSituacaoAvulso = 219, kColInstituicaoAvulso = 241;
constexpr double kLinhaAvulso = 4.5;

// The person's class enrolments under links of the unit.
const QString kDoAluno =
    QStringLiteral(" FROM HISTORICOMATRICULATURMAPG HM JOIN ALUNODISCIPLINAPG A ON A.CodPessoa = "
                   "HM.CodPessoa AND A.NrSeqAlunoDisciplinaPG = HM.NrSeqAlunoDisciplinaPG");

// Text key shared by the teacher map and the lookup at print time, so both sides must pass the
// four values in this order. The bar keeps neighbours apart: activity 1 with class 23 gives 1|23,
// activity 12 with class 3 gives 12|3. A null becomes empty text.
QString chaveTurma(const QVariant& periodo, const QVariant& atividade, const QVariant& turma,
                   const QVariant& seq)
{
    return periodo.toString() + QLatin1Char('|') + atividade.toString() + QLatin1Char('|') +
           turma.toString() + QLatin1Char('|') + seq.toString();
}

} // namespace

// Sets just the header SQL here. The text of QueryAtividades depends on the period filter, so
// PreparaHistorico writes it on each call.
TRelHistoricoAlunoEspecial::TRelHistoricoAlunoEspecial(QSqlDatabase database, QObject* parent)
    : TRelatorioPadraoQorva(database, parent), Query(database), QueryAtividades(database)
{
    DefineTituloRelatorio(u8("Histórico de Aluno Especial"));
    page.paper = QPageSize::Letter;
    page.orientation = QPageLayout::Landscape;
    firstPageHeader = true;
    AjustaTamanho(false);
    // One person can have several links of the unit; DISTINCT folds those whose selected columns
    // are equal into one header row. EXISTS skips a link with no class enrolment, and a
    // multidisciplinary program prints with an empty parent unit.
    Query.setSql(QStringLiteral(
        "SELECT DISTINCT P.NomePessoa, P.CodPessoa, P.NrRegistroGeral, P.DataNascimento, P.CPF, "
        "O.NomeOrgao AS NomePrograma, O.CodOrgao, CASE WHEN PR.IndicadorMultidisciplinar = 'S' "
        "THEN '' ELSE R.NomeOrgao END AS NomeOrgao "
        "FROM ALUNODISCIPLINAPG A JOIN ADMINI.v_PESSOA P ON P.CodPessoa = A.CodPessoa "
        "JOIN ADMINI.ORGAO O ON O.CodOrgao = A.CodOrgao "
        "LEFT JOIN ADMINI.ORGAO R ON R.CodOrgao = O.CodOrgaoReferencia "
        "LEFT JOIN PROGRAMAPG PR ON PR.CodOrgao = A.CodOrgao "
        "WHERE A.CodPessoa = :CodPessoa AND A.CodOrgao = :CodOrgao AND EXISTS (SELECT 1 FROM "
        "HISTORICOMATRICULATURMAPG HM WHERE HM.CodPessoa = A.CodPessoa AND "
        "HM.NrSeqAlunoDisciplinaPG = A.NrSeqAlunoDisciplinaPG)"));
    dataSet = &Query;
    montaBandas();
    // State of one layout pass; without this reset a second pass would add its credits to those of
    // the first. m_semNome is left alone because it describes the loaded rows, not the pass.
    beforeRun = [this] {
        m_total = 0;
        m_cor = 0;
        m_rodape = false;
        m_emAtividades = false;
        m_regua = -1;
    };
}

TRelHistoricoAlunoEspecial::~TRelHistoricoAlunoEspecial() = default;

// The library check comes before the queries are touched, so when it throws, the previous person's
// rows and ids are still in place. The ids must be set before carregaProfessores, which binds them
// from the members.
bool TRelHistoricoAlunoEspecial::PreparaHistorico(qlonglong CodPessoa, qlonglong CodOrgao,
                                                  qlonglong CodPeriodoLetivo)
{
    m_rodape = false;
    Debito = frame::LibraryDebtCheck(CodPessoa, frame::ModoConsulta::Desprotegido);
    m_pessoa = CodPessoa;
    m_orgao = CodOrgao;
    m_total = 0;
    m_cor = 0;
    // Closed here because the early return below leaves the header unopened: cabecalho then gives
    // empty text instead of the previous person's name.
    Query.close();
    QueryAtividades.close();
    // Credits come from the class plan, then the discipline version valid in the period, then the
    // activity. Hours follow another order: plan credits times 15 (4 credits give 60), then the
    // total of the discipline version that starts last, then the activity's credits times 15. A
    // null plan makes its product null, so COALESCE moves on. The period condition is text added
    // on demand, which is why its parameter is bound under the same test.
    QueryAtividades.setSql(
        QStringLiteral(
            "SELECT HM.PeriodoLetivoValidade, COALESCE(HM.Conceito, '-') AS Conceito, "
            "COALESCE(DT.NomeDisciplina, AE.NomeAtividadeEnsino) AS NomeAtividadeEnsino, "
            "COALESCE(PT.NrCreditos, DT.NrCreditos, AE.NrCreditosVigente) AS NrCreditosVigente, "
            "TR.DenominacaoTipoRelacao AS Situacao, 'Qorva' AS NomeInstituicao, "
            "COALESCE(PT.NrCreditos * 15, (SELECT D2.CargaHorariaTotal FROM DISCIPLINATEMPORAL D2 "
            "WHERE D2.CodAtividadeEnsino = HM.CodAtividadeEnsino ORDER BY D2.PeriodoLetivoInicio "
            "DESC LIMIT 1), AE.NrCreditosVigente * 15) AS CargaHoraria, HT.SubTitulo, "
            "HM.CodAtividadeEnsino, HM.CodTurma, HM.NrSeqTurma, "
            "COALESCE(DT.CodSemanticoDisciplina, AE.SiglaAtividadeEnsino) AS Sigla, "
            "HM.TipoRelacao, HM.Frequencia") +
        kDoAluno +
        QStringLiteral(
            " JOIN ATIVIDADEENSINO AE ON AE.CodAtividadeEnsino = HM.CodAtividadeEnsino "
            "LEFT JOIN HISTORICOTURMA HT ON HT.CodAtividadeEnsino = HM.CodAtividadeEnsino AND "
            "HT.CodTurma = HM.CodTurma AND HT.NrSeqTurma = HM.NrSeqTurma AND "
            "HT.PeriodoLetivoValidade = HM.PeriodoLetivoValidade "
            "LEFT JOIN PLANOENSINOTURMA PT ON PT.CodAtividadeEnsino = HM.CodAtividadeEnsino AND "
            "PT.CodTurma = HM.CodTurma AND PT.NrSeqTurma = HM.NrSeqTurma AND "
            "PT.PeriodoLetivoValidade = HM.PeriodoLetivoValidade "
            "LEFT JOIN TIPORELACAO TR ON TR.TipoRelacao = HM.TipoRelacao "
            "LEFT JOIN DISCIPLINATEMPORAL DT ON DT.CodAtividadeEnsino = HM.CodAtividadeEnsino AND "
            "DT.PeriodoLetivoInicio <= HM.PeriodoLetivoValidade AND (DT.PeriodoLetivoFim IS NULL "
            "OR DT.PeriodoLetivoFim >= HM.PeriodoLetivoValidade) "
            "WHERE HM.CodPessoa = :CodPessoa AND A.CodOrgao = :CodOrgao") +
        (CodPeriodoLetivo > 0 ? QStringLiteral(" AND HM.PeriodoLetivoValidade = :Periodo")
                              : QString()));
    QueryAtividades.setParam(QStringLiteral("CodPessoa"), CodPessoa);
    QueryAtividades.setParam(QStringLiteral("CodOrgao"), CodOrgao);
    if (CodPeriodoLetivo > 0)
        QueryAtividades.setParam(QStringLiteral("Periodo"), CodPeriodoLetivo);
    QueryAtividades.open();
    if (QueryAtividades.isEmpty())
        return false;
    // By period, then name in Portuguese order on both engines.
    QueryAtividades.sortBy(QStringLiteral("PeriodoLetivoValidade;NomeAtividadeEnsino"));
    // The cursor must stand on the first sorted row, because that row alone decides m_semNome.
    // When its name is null, the activity rows and the total are both suppressed.
    QueryAtividades.first();
    m_semNome = QueryAtividades.field(QStringLiteral("NomeAtividadeEnsino")).isNull();
    carregaProfessores();
    Query.setParam(QStringLiteral("CodPessoa"), CodPessoa);
    Query.setParam(QStringLiteral("CodOrgao"), CodOrgao);
    Query.open();
    return true;
}

// Fills the map from one UNION of teachers, speakers who are persons of the house and external
// speakers. The period filter is not applied, so a report of one period also loads classes that
// are not looked up. UNION drops equal rows, such as a teacher reached through two links of the
// unit.
void TRelHistoricoAlunoEspecial::carregaProfessores()
{
    m_professores.clear();
    const QString daTurma = QStringLiteral(
        " X.CodAtividadeEnsino = HM.CodAtividadeEnsino AND X.CodTurma = HM.CodTurma AND "
        "X.NrSeqTurma = HM.NrSeqTurma AND X.PeriodoLetivoValidade = HM.PeriodoLetivoValidade");
    const QString chave = QStringLiteral(
        "SELECT HM.PeriodoLetivoValidade, HM.CodAtividadeEnsino, HM.CodTurma, HM.NrSeqTurma, ");
    // Joining text to a null gives null in SQL, so a person without a schooling level gets an
    // empty string here and not a bare label.
    const QString nivel =
        QStringLiteral("COALESCE('Titulação: ' || ES.DenominacaoEscolaridade, '')");
    // Each part binds its own names.
    const auto doAluno = [](const char* n) {
        return QStringLiteral(" WHERE HM.CodPessoa = :P%1 AND A.CodOrgao = :O%1")
            .arg(QLatin1String(n));
    };
    // Column 5 is the prefixed name, so the prefix sorts first: within a class the 'Palestrante'
    // lines come before the 'Professor' lines, each group by name. The three parts must keep the
    // same five leading columns and the level as sixth.
    const QString sql =
        chave + QStringLiteral("'Professor: ' || P.NomePessoa AS Nome, ") + nivel +
        QStringLiteral(" AS Nivel") + kDoAluno + QStringLiteral(" JOIN DOCENTETURMA X ON") +
        daTurma +
        QStringLiteral(" JOIN ADMINI.v_PESSOA P ON P.CodPessoa = X.CodPessoa LEFT JOIN "
                       "ADMINI.ESCOLARIDADE ES ON ES.Escolaridade = P.Escolaridade") +
        doAluno("1") + QStringLiteral(" UNION ") + chave +
        QStringLiteral("'Palestrante: ' || P.NomePessoa, ") + nivel + kDoAluno +
        QStringLiteral(" JOIN PALESTRANTETURMA X ON") + daTurma +
        QStringLiteral(" JOIN ADMINI.v_PESSOA P ON P.CodPessoa = X.CodPessoaPalestranteQorva "
                       "LEFT JOIN ADMINI.ESCOLARIDADE ES ON ES.Escolaridade = P.Escolaridade") +
        doAluno("2") + QStringLiteral(" UNION ") + chave +
        QStringLiteral("'Palestrante: ' || PE.NomePessoaExterna, ''") + kDoAluno +
        QStringLiteral(" JOIN PALESTRANTETURMA X ON") + daTurma +
        QStringLiteral(" JOIN PESSOAEXTERNAENSINO PE ON PE.CodPessoaExterna = "
                       "X.CodPalestranteExterno") +
        doAluno("3") + QStringLiteral(" ORDER BY 5");
    db::Params params;
    for (const char* n : {"1", "2", "3"}) {
        params.insert(QStringLiteral("P") + QLatin1String(n), m_pessoa);
        params.insert(QStringLiteral("O") + QLatin1String(n), m_orgao);
    }
    const db::RowSet r = db::select(Query.database(), sql, params);
    for (int i = 0; i < r.size(); ++i) {
        const QString n = r.value(i, QStringLiteral("Nivel")).toString();
        // Indexing creates the list at a class's first row, and appending keeps the order of the
        // query. Six spaces part name and level; without a level the name stands alone.
        m_professores[chaveTurma(r.value(i, QStringLiteral("PeriodoLetivoValidade")),
                                 r.value(i, QStringLiteral("CodAtividadeEnsino")),
                                 r.value(i, QStringLiteral("CodTurma")),
                                 r.value(i, QStringLiteral("NrSeqTurma")))]
            .append(r.value(i, QStringLiteral("Nome")).toString() +
                    (n.isEmpty() ? QString() : QStringLiteral("      ") + n));
    }
}

// The page top can ask for a field while the header is closed or already passed; both cases give
// empty text.
QString TRelHistoricoAlunoEspecial::cabecalho(const char* campo)
{
    return Query.isActive() && !Query.eof() ? Query.field(QLatin1String(campo)).asString()
                                            : QString();
}

// Runs in the constructor, before any data is loaded. The callbacks capture this, and the card and
// debt go in as pointers to members, so the bands show whatever PreparaHistorico stored last.
void TRelHistoricoAlunoEspecial::montaBandas()
{
    using report::expression;
    using report::label;
    const double w = printableWidth();

    // Every page: unit, program, name, card and the library warning.
    report::Band& topo = BandaTopo(*this, {.orgao = [this] { return cabecalho("NomeOrgao"); },
                                           .programa = [this] { return cabecalho("NomePrograma"); },
                                           .nome = [this] { return cabecalho("NomePessoa"); },
                                           .cartao = &m_pessoa,
                                           .debito = &Debito});

    // The identification, once per header row; it starts the total.
    detail = report::band(QStringLiteral("DetailIdentificacao"), report::BandKind::Detail, 6);
    IdentidadeECPF(*detail, Query);
    detail->add(
        label(QStringLiteral("QRLabelNascimento"), u8("Data de Nascimento:")).at(120, 1).bold());
    detail->add(
        report::dataField(QStringLiteral("QRDBTextNascimento"), QStringLiteral("DataNascimento"))
            .at(158, 1, 25)
            .format(QStringLiteral("dd/MM/yyyy")));
    detail->beforePrint = [this](report::Band&, bool&) { m_total = 0; };

    auto atividades = BandaAtividades(QueryAtividades, w, kLinhaAvulso,
                                      {{"Periodo", "Período", "", kColPeriodoAvulso},
                                       {"Codigo", "Código", "", kColCodigoAvulso},
                                       {"Atividade", "", "", kColNomeAvulso},
                                       {"Creditos", "Cré-", "ditos", kColCreditosAvulso},
                                       {"Horas", "Carga", "Horária", kColHorasAvulso},
                                       {"Conceito", "Con-", "ceito", kColConceitoAvulso},
                                       {"Frequencia", "Freqüên", "cia  (%)", kColFrequenciaAvulso},
                                       {"Situacao", "Situação", "", kColSituacaoAvulso},
                                       {"Instituicao", "Instituição", "", kColInstituicaoAvulso}},
                                      topo, m_emAtividades);
    db::DataSet& a = QueryAtividades;
    // These closures outlive the method: the captured reference is to the member dataset, and the
    // field name is a pointer to a literal.
    const auto campo = [&a](const char* f) {
        return [&a, f] { return a.field(QLatin1String(f)).asString(); };
    };
    const auto numero = [&a](const char* f) {
        return [&a, f] { return NumeroOuTraco(a.field(QLatin1String(f))); };
    };
    for (report::Control c :
         {Celula(
              "Periodo",
              [&a] {
                  return PeriodoDoCodigo(
                      a.field(QStringLiteral("PeriodoLetivoValidade")).asString());
              },
              kColPeriodoAvulso, kColCodigoAvulso),
          Celula("Codigo", campo("Sigla"), kColCodigoAvulso, kColNomeAvulso),
          Celula(
              "Nome", [&a] { return NomeComSubtitulo(a); }, kColNomeAvulso, kColCreditosAvulso),
          Celula("Creditos", numero("NrCreditosVigente"), kColCreditosAvulso, kColHorasAvulso),
          Celula("Horas", numero("CargaHoraria"), kColHorasAvulso, kColConceitoAvulso),
          Celula("Conceito", campo("Conceito"), kColConceitoAvulso, kColFrequenciaAvulso),
          Celula(
              "Frequencia",
              [&a] { return FrequenciaOuTraco(a.field(QStringLiteral("Frequencia"))); },
              kColFrequenciaAvulso, kColSituacaoAvulso),
          Celula("Situacao", campo("Situacao"), kColSituacaoAvulso, kColInstituicaoAvulso),
          Celula("Instituicao", campo("NomeInstituicao"), kColInstituicaoAvulso, w + 1)})
        atividades->add(std::move(c));
    // Starts one line below the activity and 4 inside the name column; the width of 160 - 34 - 4 =
    // 122 ends it where the credits begin.
    atividades->add(
        report::memo(QStringLiteral("QRMemoProfessores"))
            .at(kColNomeAvulso + 4, kLinhaAvulso, kColCreditosAvulso - kColNomeAvulso - 4, 4)
            .stretch());
    atividades->beforePrint = [this](report::Band& b, bool& print) {
        print = !m_semNome;
        if (!print)
            return;
        db::DataSet& q = QueryAtividades;
        // Uses find, not indexing, so a class without teachers adds no empty entry to the map and
        // gets an empty list.
        const auto p =
            m_professores.find(chaveTurma(q.field(QStringLiteral("PeriodoLetivoValidade")).value(),
                                          q.field(QStringLiteral("CodAtividadeEnsino")).value(),
                                          q.field(QStringLiteral("CodTurma")).value(),
                                          q.field(QStringLiteral("NrSeqTurma")).value()));
        LinhasSobAtividade(b, QStringLiteral("QRMemoProfessores"),
                           p == m_professores.end() ? QStringList() : p->second, kLinhaAvulso,
                           m_cor);
        // Rounds each row before adding: two classes of 2.5 credits count 3 + 3 = 6, not 5. A null
        // adds nothing.
        if (const db::Field c = q.field(QStringLiteral("NrCreditosVigente")); !c.isNull())
            m_total += qRound(c.asFloat());
    };
    ReguaAtividades(*this, *atividades, m_regua);
    subDetails = {atividades};

    summary = report::band(
        QStringLiteral("SummaryTotal"), report::BandKind::Summary, 7,
        {label(QStringLiteral("QRLabelTotal"), u8("Total de Créditos:")).at(0, 1.5).bold(),
         expression(QStringLiteral("QRLabelValorTotal"), [this] {
             return QString::number(m_total);
         }).at(40, 1.5, 20)});
    // Both flags change even when the total is not printed, so the signatures do not depend on it.
    summary->beforePrint = [this](report::Band&, bool& print) {
        print = !QueryAtividades.isEmpty() && !m_semNome;
        m_emAtividades = false;
        m_rodape = true;
    };

    // The signatures on the page of the total.
    auto assinaturas = BandaAssinaturas(w);
    // The page footer comes round on each page; m_rodape, raised by the summary, lets the
    // signatures through, and afterPrint lowers it again.
    assinaturas->beforePrint = [this](report::Band&, bool& print) { print = m_rodape; };
    assinaturas->afterPrint = [this](report::Band&) { m_rodape = false; };
    // The footer's old child is taken over first. With the two assignments swapped it would be
    // lost and the band would become its own child.
    assinaturas->child = pageFooter->child;
    pageFooter->child = assinaturas;
}

} // namespace relgeral
