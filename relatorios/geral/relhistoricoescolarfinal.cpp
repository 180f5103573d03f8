/*
 * Prints a student's full transcript for one course link: identification, registrations,
 * activities of several kinds, totals, thesis, committee and minutes. The constructor fixes the
 * SQL and the bands; PreparaHistorico loads one student into datasets, lists and maps, which the
 * band callbacks read while printing. The activities come from one UNION over seven sources, and
 * their credits are summed at load time, so layout passes do not change the totals. Two maps keyed
 * by class text supply the curriculum character and the teachers of a row. CriaHistoricoEscolar
 * wraps these steps and hands over a report that is ready to print.
 */
#include "relatorios/geral/relhistoricoescolarfinal.h"

#include "frame/biblioteca.h"
#include "platform/db/sql.h"
#include "platform/report/builders.h"
#include "relatorios/geral/bandashistorico.h"
#include "relatorios/geral/textos.h"

namespace relgeral {

namespace {

// Hours before credits; every heading inside its column.
constexpr double kColPeriodoFinal = 0, kColCodigoFinal = 16, kColNomeFinal = 34,
                 kColCaraterFinal = 150, kColHorasFinal = 172, kColCreditosFinal = 186,
                 kColConceitoFinal = 197, kColFrequenciaFinal = 206, kColSituacaoFinal = 221,
                 kColInstituicaoFinal = 241;
// Height of one activity line; the teacher memo starts at this offset under the row.
constexpr double kLinhaFinal = 4.5;

// Class key without the period, used as it stands for the curriculum characters. The teacher map
// puts the period and a bar in front of it, so the two maps need different keys for the same
// class.
QString chave(const QVariant& atividade, const QVariant& turma, const QVariant& seq)
{
    return atividade.toString() + QLatin1Char('|') + turma.toString() + QLatin1Char('|') +
           seq.toString();
}

// Builds SQL text, not a value: the argument may be a column or a whole subquery. A null or any
// other letter falls to ELSE and prints a dash.
QString situacaoSNFinal(const QString& indicador)
{
    return QStringLiteral("CASE %1 WHEN 'S' THEN 'Aprovado' WHEN 'N' THEN 'Reprovado' ELSE '-' "
                          "END")
        .arg(indicador);
}

// The columns of a row without class after its date, name, credits and hours.
QString semTurma(const QString& conceito, const QString& situacao)
{
    // Closes a UNION branch with its last seven columns: grade, frequency, situation, institution
    // and the three class keys. The null CodTurma marks the row as one without class, which
    // carater and the teacher lookup both test.
    return QStringLiteral(", ") + conceito + QStringLiteral(", CAST(NULL AS NUMERIC(5,2)), ") +
           situacao +
           QStringLiteral(", 'Qorva', CAST(NULL AS INTEGER), CAST(NULL AS VARCHAR(2)), "
                          "CAST(NULL AS INTEGER)");
}

// Stands for subtitle and code in the branches that have neither. The nulls are cast so that the
// columns have the same kind of value across the UNION, and the commas at both ends are part of
// the fragment.
const QString kNulos = QStringLiteral(", CAST(NULL AS VARCHAR(72)), CAST(NULL AS VARCHAR(8)), ");
const QString kSemNumero = QStringLiteral("CAST(NULL AS NUMERIC(9,2))");

// Gives credits and hours one numeric type in all branches, whatever type the source column or
// product has.
QString numero(const QString& expressao)
{
    return QStringLiteral("CAST(") + expressao + QStringLiteral(" AS NUMERIC(9,2))");
}

// Supplies AA.DataInicio to the branches whose own table is not asked for a date. It expects that
// table under the alias X.
const QString kAcompanhamentoFinal =
    QStringLiteral(" JOIN ACOMPANHAATIVIDADEENSINOPG AA ON AA.CodPessoa = X.CodPessoa AND "
                   "AA.NrSeqAlunoCursoPG = X.NrSeqAlunoCursoPG AND AA.NrSeqAcompanhaAtividade = "
                   "X.NrSeqAcompanhaAtividade");

// Every row of the person, of all the course links; class enrolments only
// with a plan and not of the relation left out.
QString sqlAtividades()
{
    // As the first branch it names the fifteen columns for the whole UNION; the others match by
    // position, so a column added here must be added at the same place in each. A null relation is
    // read as 0, because a comparison with null would drop the row. The inner join on the plan is
    // what leaves out classes without one.
    const QString turmas =
        QStringLiteral(
            "SELECT 0 AS SemPeriodo, HM.PeriodoLetivoValidade AS Periodo, CAST(NULL AS DATE) AS "
            "DataAtividade, COALESCE(DT.NomeDisciplina, AE.NomeAtividadeEnsino) AS "
            "NomeAtividadeEnsino, HT.SubTitulo AS SubTitulo, COALESCE(DT.CodSemanticoDisciplina, "
            "AE.SiglaAtividadeEnsino) AS Sigla, ") +
        numero(QStringLiteral("COALESCE(PT.NrCreditos, DT.NrCreditos, "
                              "AE.NrCreditosVigente)")) +
        QStringLiteral(" AS Creditos, ") +
        numero(QStringLiteral("COALESCE(PT.NrCreditos * 15, (SELECT D2.CargaHorariaTotal FROM "
                              "DISCIPLINATEMPORAL D2 WHERE D2.CodAtividadeEnsino = "
                              "HM.CodAtividadeEnsino ORDER BY D2.PeriodoLetivoInicio DESC LIMIT "
                              "1), AE.NrCreditosVigente * 15)")) +
        QStringLiteral(" AS Horas, COALESCE(HM.Conceito, '-') AS Conceito, HM.Frequencia "
                       "AS Frequencia, TR.DenominacaoTipoRelacao AS Situacao, "
                       "CAST('Qorva' AS VARCHAR(20)) AS Instituicao, "
                       "HM.CodAtividadeEnsino AS CodAtividadeEnsino, HM.CodTurma AS "
                       "CodTurma, HM.NrSeqTurma AS NrSeqTurma "
                       "FROM HISTORICOMATRICULATURMAPG HM "
                       "JOIN ALUNOCURSOPG AC ON AC.CodPessoa = HM.CodPessoa AND "
                       "AC.NrSeqAlunoCursoPG = HM.NrSeqAlunoCursoPG "
                       "JOIN PLANOENSINOTURMA PT ON PT.CodAtividadeEnsino = "
                       "HM.CodAtividadeEnsino AND PT.CodTurma = HM.CodTurma AND "
                       "PT.NrSeqTurma = HM.NrSeqTurma AND PT.PeriodoLetivoValidade = "
                       "HM.PeriodoLetivoValidade "
                       "JOIN ATIVIDADEENSINO AE ON AE.CodAtividadeEnsino = "
                       "HM.CodAtividadeEnsino "
                       "LEFT JOIN HISTORICOTURMA HT ON HT.CodAtividadeEnsino = "
                       "HM.CodAtividadeEnsino AND HT.CodTurma = HM.CodTurma AND "
                       "HT.NrSeqTurma = HM.NrSeqTurma AND HT.PeriodoLetivoValidade = "
                       "HM.PeriodoLetivoValidade "
                       "LEFT JOIN TIPORELACAO TR ON TR.TipoRelacao = HM.TipoRelacao "
                       "LEFT JOIN DISCIPLINATEMPORAL DT ON DT.CodAtividadeEnsino = "
                       "HM.CodAtividadeEnsino AND DT.PeriodoLetivoInicio <= "
                       "HM.PeriodoLetivoValidade AND (DT.PeriodoLetivoFim IS NULL OR "
                       "DT.PeriodoLetivoFim >= HM.PeriodoLetivoValidade) "
                       "WHERE HM.CodPessoa = :P1 AND COALESCE(HM.TipoRelacao, 0) <> "
                       ":Reprovados");
    // Credits taken elsewhere, when marked for the transcript. The fixed situation
    // 'Aproveitamento' matches neither text that PreparaHistorico sums, so these rows are listed
    // with their credits but stay out of both totals. The leading 1 marks a row without period.
    const QString extras =
        QStringLiteral("SELECT CASE WHEN X.PeriodoLetivoValidade IS NULL THEN 1 ELSE 0 END, "
                       "X.PeriodoLetivoValidade, CAST(NULL AS DATE), X.NomeAtividadeExtra") +
        kNulos + numero(QStringLiteral("X.NrCreditos")) + QStringLiteral(", ") +
        numero(QStringLiteral("X.CargaHoraria")) +
        QStringLiteral(", COALESCE(X.Conceito, '-'), CAST(NULL AS NUMERIC(5,2)), "
                       "'Aproveitamento', OI.SiglaOrgao, CAST(NULL AS INTEGER), CAST(NULL AS "
                       "VARCHAR(2)), CAST(NULL AS INTEGER) FROM HISTORICOATIVIDADEEXTRA X JOIN "
                       "ADMINI.ORGAO OI ON OI.CodOrgao = X.CodOrgaoInstituicao WHERE "
                       "X.CodPessoa = :P2 AND X.IndicadorHistorico = 'S'");
    // Listed when a supervisor is recorded. Hours are derived from credits, so 2 credits show 30
    // hours, and null credits leave both columns null.
    const QString estagios =
        QStringLiteral("SELECT CASE WHEN X.PeriodoLetivoValidade IS NULL THEN 1 ELSE 0 END, "
                       "X.PeriodoLetivoValidade, CAST(NULL AS DATE), 'Estágio Docencia'") +
        kNulos + numero(QStringLiteral("X.NrCreditos")) + QStringLiteral(", ") +
        numero(QStringLiteral("X.NrCreditos * 15")) +
        semTurma(QStringLiteral("COALESCE(X.Conceito, '-')"),
                 QStringLiteral("TR.DenominacaoTipoRelacao")) +
        QStringLiteral(" FROM ESTAGIODOCENCIA X LEFT JOIN TIPORELACAO TR ON TR.TipoRelacao = "
                       "X.TipoRelacao WHERE X.CodPessoa = :P3 AND X.CodPessoaOrientador IS NOT "
                       "NULL");
    // The exam's committee, the first of its record.
    const QString banca =
        QStringLiteral("(SELECT MIN(B.%1) FROM BANCACURSOPG B WHERE B.CodPessoa = X.CodPessoa AND "
                       "B.NrSeqAlunoCursoPG = X.NrSeqAlunoCursoPG AND B.NrSeqAcompanhaAtividade = "
                       "X.NrSeqAcompanhaAtividade)");
    // Each column takes its own MIN over the committees of the record: the date is the earliest,
    // and an 'N' beside an 'S' gives 'N', thus 'Reprovado'. With no committee both are null, and
    // the situation becomes a dash. Credits are null, so an exam adds nothing to the totals.
    const QString exames =
        QStringLiteral("SELECT 1, CAST(NULL AS INTEGER), ") +
        banca.arg(QStringLiteral("DataDefesa")) + QStringLiteral(", 'Exame de Qualificação'") +
        kNulos + kSemNumero + QStringLiteral(", ") + kSemNumero +
        semTurma(QStringLiteral("'-'"),
                 situacaoSNFinal(banca.arg(QStringLiteral("IndicadorAprovado")))) +
        QStringLiteral(" FROM EXAMEQUALIFICACAOPG X WHERE X.CodPessoa = :P4");
    // The situation is derived from the grade: A, B and C pass, D and FF fail, anything else or no
    // grade gives a dash. A passed work therefore counts in the approved credits; with 3 credits
    // it shows 45 hours.
    const QString trabalhos =
        QStringLiteral("SELECT 1, CAST(NULL AS INTEGER), AA.DataInicio, 'Trabalho Individual'") +
        kNulos + numero(QStringLiteral("X.Credito")) + QStringLiteral(", ") +
        numero(QStringLiteral("X.Credito * 15")) +
        semTurma(QStringLiteral("COALESCE(X.Conceito, '-')"),
                 QStringLiteral("CASE WHEN X.Conceito IN ('A', 'B', 'C') THEN 'Aprovado' WHEN "
                                "X.Conceito IN ('D', 'FF') THEN 'Reprovado' ELSE '-' END")) +
        QStringLiteral(" FROM TRABALHOINDIVIDUALPG X") + kAcompanhamentoFinal +
        QStringLiteral(" WHERE X.CodPessoa = :P5");
    // Has a date of its own, so it needs no join to the accompanying record. It carries no
    // credits, and the approval letter alone sets its situation.
    const QString publicacoes =
        QStringLiteral("SELECT 1, CAST(NULL AS INTEGER), X.DataPublicacao, 'Publicação'") + kNulos +
        kSemNumero + QStringLiteral(", ") + kSemNumero +
        semTurma(QStringLiteral("'-'"), situacaoSNFinal(QStringLiteral("X.IndicadorAprovado"))) +
        QStringLiteral(" FROM PUBLICACAO X WHERE X.CodPessoa = :P6");
    // Same shape as the publications, except that the date comes from the accompanying record. The
    // join is inner, so a recital without that record is not listed.
    const QString recitais =
        QStringLiteral("SELECT 1, CAST(NULL AS INTEGER), AA.DataInicio, 'Recital'") + kNulos +
        kSemNumero + QStringLiteral(", ") + kSemNumero +
        semTurma(QStringLiteral("'-'"), situacaoSNFinal(QStringLiteral("X.IndicadorAprovado"))) +
        QStringLiteral(" FROM RECITAL X") + kAcompanhamentoFinal +
        QStringLiteral(" WHERE X.CodPessoa = :P7");
    // UNION also folds rows that are equal in all fifteen columns into one. Each branch has a
    // parameter name of its own, P1 to P7, and PreparaHistorico binds the same person to each.
    return turmas + QStringLiteral(" UNION ") + extras + QStringLiteral(" UNION ") + estagios +
           QStringLiteral(" UNION ") + exames + QStringLiteral(" UNION ") + trabalhos +
           QStringLiteral(" UNION ") + publicacoes + QStringLiteral(" UNION ") + recitais;
}

} // namespace

// Picks the link with the highest sequence when the person has several in the course, and passes
// the report to the caller as owner. The transcript options stay at their defaults because none
// are given.
std::unique_ptr<TRelHistoricoEscolarFinal> CriaHistoricoEscolar(QSqlDatabase database,
                                                                qlonglong pessoa, qlonglong curso)
{
    // An aggregate without GROUP BY returns one row even when nothing matches, so row 0 can be
    // read without a test. With no link both values are null and become 0.
    const db::RowSet r = db::select(
        database,
        QStringLiteral("SELECT MAX(A.NrSeqAlunoCursoPG) AS Vinculo, MAX(C.CodOrgao) AS CodOrgao "
                       "FROM ALUNOCURSOPG A JOIN CURSOPG C ON C.CodCurso = A.CodCurso WHERE "
                       "A.CodPessoa = :P AND A.CodCurso = :C"),
        {{QStringLiteral("P"), pessoa}, {QStringLiteral("C"), curso}});
    auto rel = std::make_unique<TRelHistoricoEscolarFinal>(database);
    rel->CarregaLogotipoOrgao(r.value(0, QStringLiteral("CodOrgao")).toInt());
    rel->PreparaHistorico(pessoa, curso, r.value(0, QStringLiteral("Vinculo")).toLongLong());
    return rel;
}

// Decides the character code of each class of the curriculum. A class outside any group keeps its
// own code; in a group, the first NrAtividades classes in list order get 1 and the rest 3. With
// NrAtividades 2 and classes X, Y, Z of one group, X and Y get 1 and Z gets 3. The list is taken
// by value because it is emptied on the way, and its order decides who fills the group. If a class
// key comes twice, the later assignment stays.
QHash<QString, QVariant> CaracteresFinais(QList<ClasseCurriculo> classes)
{
    QHash<QString, QVariant> r;
    const auto fixa = [&r](const ClasseCurriculo& c, const QVariant& carater) {
        r.insert(chave(c.CodAtividadeEnsino, c.CodTurma, c.NrSeqTurma), carater);
    };
    // First takes out the classes without a group, so that the loop below meets grouped ones
    // alone. After a removal the index stays, since the next class has moved into that place.
    for (qsizetype i = 0; i < classes.size();) {
        if (classes[i].CodGrupoAlternativo.isNull()) {
            fixa(classes[i], classes[i].CodCarater);
            classes.removeAt(i);
        } else {
            ++i;
        }
    }
    // Handles one group per turn, the one of the first class left. The two inner loops together
    // remove each class of that group, so the list shrinks every turn and the loop ends.
    while (!classes.isEmpty()) {
        const QVariant grupo = classes.first().CodGrupoAlternativo;
        // The quota is read once, from the group's first class. A null quota converts to 0, and
        // then the whole group falls through to code 3.
        qlonglong n = classes.first().NrAtividades;
        for (qsizetype i = 0; i < classes.size();) {
            // The quota is tested before the group, so once it is used up the remaining classes
            // stay in the list for the next loop.
            if (n > 0 && classes[i].CodGrupoAlternativo == grupo) {
                fixa(classes[i], 1);
                classes.removeAt(i);
                --n;
            } else {
                ++i;
            }
        }
        for (qsizetype i = 0; i < classes.size();) {
            if (classes[i].CodGrupoAlternativo == grupo) {
                fixa(classes[i], 3);
                classes.removeAt(i);
            } else {
                ++i;
            }
        }
    }
    return r;
}

// Everything here is independent of the student: the SQL texts hold parameters, and the bands hold
// callbacks. One report object can thus be prepared again for another link.
TRelHistoricoEscolarFinal::TRelHistoricoEscolarFinal(QSqlDatabase database, QObject* parent)
    : TRelatorioPadraoQorva(database, parent), Query(database), QueryAtividades(database),
      QuerySituacao(database), m_db(database)
{
    DefineTituloRelatorio(u8("Histórico Escolar"));
    page.paper = QPageSize::Letter;
    page.orientation = QPageLayout::Landscape;
    firstPageHeader = true;
    AjustaTamanho(false);
    // Template for the latest start date of one registration code of the link. It is filled in
    // twice below, with 15 for the conclusion and 16 for the homologation; a link without that
    // registration gets a null date.
    const QString registro =
        QStringLiteral("(SELECT MAX(R.DataInicio) FROM REGISTROALUNOPG R WHERE R.CodPessoa = "
                       "AL.CodPessoa AND R.NrSeqAlunoCursoPG = AL.NrSeqAlunoCursoPG AND "
                       "R.CodRegistroAluno = %1)");
    // Person, course and course name are inner joins, so without them there is no header row. The
    // rest are left joins and merely leave their field empty. COALESCE around the level name
    // matters, because a null there would turn the whole joined course name into null.
    Query.setSql(
        QStringLiteral(
            "SELECT P.NomePessoa, P.CodPessoa, P.NrRegistroGeral, P.CPF, P.DataNascimento, "
            "CU.NomeCurso || ' - ' || COALESCE(NC.NomeNivelCursoPG, '') AS NomeCurso, "
            "AL.DataIngresso, TM.NomeTipoModalidade, C.Titulacao, O.NomeOrgao AS NomePrograma, "
            "CASE WHEN PR.IndicadorMultidisciplinar = 'S' THEN '' ELSE R.NomeOrgao END AS "
            "NomeOrgao, LP.NomeLinhaPesquisa, AC.NomeAreaConcentracao, C.CodNivelCursoPG, ") +
        registro.arg(15) + QStringLiteral(" AS DataConclusao, ") + registro.arg(16) +
        QStringLiteral(
            " AS DataHomologacao FROM ALUNOCURSOPG AL "
            "JOIN ADMINI.v_PESSOA P ON P.CodPessoa = AL.CodPessoa "
            "JOIN CURSOPG C ON C.CodCurso = AL.CodCurso "
            "JOIN CURSOQORVA CU ON CU.CodCurso = C.CodCurso "
            "LEFT JOIN NIVELCURSOPG NC ON NC.CodNivelCursoPG = C.CodNivelCursoPG "
            "LEFT JOIN ADMINI.ORGAO O ON O.CodOrgao = C.CodOrgao "
            "LEFT JOIN ADMINI.ORGAO R ON R.CodOrgao = O.CodOrgaoReferencia "
            "LEFT JOIN PROGRAMAPG PR ON PR.CodPrograma = C.CodPrograma "
            "LEFT JOIN TIPOMODALINGRESSO TM ON TM.CodTipoModalidade = AL.CodTipoModalidade "
            "LEFT JOIN LINHAPESQUISA LP ON LP.CodLinha = AL.CodLinha "
            "LEFT JOIN AREACONCENTRACAO AC ON AC.CodPrograma = C.CodPrograma AND "
            "AC.CodAreaConcentracao = AL.CodAreaConcentracao "
            "WHERE AL.CodPessoa = :CodPessoa AND AL.CodCurso = :CodCurso AND "
            "AL.NrSeqAlunoCursoPG = :NrSeqAlunoCursoPG"));
    // Newest registration first; the sequence number settles two that start on the same day.
    QuerySituacao.setSql(QStringLiteral(
        "SELECT R.DataInicio, T.NomeRegistroAluno FROM REGISTROALUNOPG R JOIN TIPOREGISTROALUNO "
        "T ON T.CodRegistroAluno = R.CodRegistroAluno WHERE R.CodPessoa = :CodPessoa AND "
        "R.NrSeqAlunoCursoPG = :NrSeqAlunoCursoPG ORDER BY R.DataInicio DESC, "
        "R.NrSeqRegistroAlunoPG DESC"));
    QueryAtividades.setSql(sqlAtividades());
    dataSet = &Query;
    printIfEmpty = true;
    montaBandas();
    // Restores what a layout pass changes. The credit totals are absent here because
    // PreparaHistorico computes them once and printing only reads them.
    beforeRun = [this] {
        m_cor = 0;
        m_rodape = false;
        m_emAtividades = false;
        m_regua = -1;
    };
}

TRelHistoricoEscolarFinal::~TRelHistoricoEscolarFinal() = default;

// Shows or hides the character column and gives its space to the name. With the column, the name
// is 150 - 34 - 1 = 115 wide; without it, 172 - 34 - 1 = 137. Both states are written in full, so
// the method can be called again with the other choice.
void TRelHistoricoEscolarFinal::SetaCurriculo(bool ImprimeCurriculo)
{
    m_curriculo = ImprimeCurriculo;
    for (const char* nome : {"QRLabelTituloCarater", "QRDBTextCarater", "QRLabelPaginaCarater"})
        if (report::Control* c = control(QLatin1String(nome)))
            c->visible = ImprimeCurriculo;
    const double largura =
        (ImprimeCurriculo ? kColCaraterFinal : kColHorasFinal) - kColNomeFinal - 1;
    if (report::Control* c = control(QStringLiteral("QRDBTextNome")))
        c->rect.setWidth(largura);
    // The teacher memo starts 4 to the right of the name, so it is 4 narrower and both end at the
    // same edge.
    if (report::Control* c = control(QStringLiteral("QRMemoProfessores")))
        c->rect.setWidth(largura - 4);
}

// The order counts. The library check comes first, before the members change; then the ids are
// stored, because the loading methods bind m_pessoa and m_vinculo rather than take arguments. The
// activities are opened, sorted and summed before the header row is read.
void TRelHistoricoEscolarFinal::PreparaHistorico(qlonglong CodPessoa, qlonglong CodCurso,
                                                 qlonglong NrSeqAlunoCursoPG,
                                                 const OpcoesHistoricoFinal& o)
{
    Debito = frame::LibraryDebtCheck(CodPessoa, frame::ModoConsulta::Desprotegido);
    m_pessoa = CodPessoa;
    m_vinculo = NrSeqAlunoCursoPG;
    m_cor = 0;
    // Cleared here because leBanca can only raise it, and returns early when the committee is not
    // wanted.
    m_comInstituicao = false;
    // Closed before new values are bound, so nothing of the previous student is shown if a later
    // step throws.
    for (db::QueryDataSet* q : {&Query, &QueryAtividades, &QuerySituacao})
        q->close();
    leCaracteres(CodCurso);
    SetaCurriculo(o.ImprimeCurriculo);

    leIdiomasEOrientadores();
    QuerySituacao.setParam(QStringLiteral("CodPessoa"), CodPessoa);
    // Without the option the link stays unbound (null): no registration listed.
    QuerySituacao.setParam(QStringLiteral("NrSeqAlunoCursoPG"),
                           o.ImprimeSituacao ? QVariant(NrSeqAlunoCursoPG)
                                             : QVariant(QMetaType::fromType<qlonglong>()));
    QuerySituacao.open();
    leBanca(o.ImprimeBanca);

    for (const char* n : {"1", "2", "3", "4", "5", "6", "7"})
        QueryAtividades.setParam(QStringLiteral("P") + QLatin1String(n), CodPessoa);
    // Relation 3 left out unless every row is asked for.
    QueryAtividades.setParam(QStringLiteral("Reprovados"), o.MostraReprovados ? -1 : 3);
    QueryAtividades.open();
    // SemPeriodo leads the order so that rows without a period come after those with one, wherever
    // the sort would place a null. Within the rest the newest period comes first.
    QueryAtividades.sortBy(QStringLiteral("SemPeriodo;Periodo DESC;NomeAtividadeEnsino"));
    // Every row counts, printed or not.
    CreditosAprovados = CreditosValidacao = 0;
    for (QueryAtividades.first(); !QueryAtividades.eof(); QueryAtividades.next()) {
        // Null credits, as of exams and recitals, are skipped before the situation is looked at.
        const db::Field c = QueryAtividades.field(QStringLiteral("Creditos"));
        if (c.isNull())
            continue;
        // The sums go by the situation's text, so a changed label in the SQL or in the relation
        // table would move its credits out of them. Example: 4 credits 'Aprovado', 2.5 'Validação'
        // and 6 'Aproveitamento' give 4 approved, 3 validated after rounding, and a printed total
        // of 7.
        const QString s = QueryAtividades.field(QStringLiteral("Situacao")).asString();
        if (s == u8("Aprovado"))
            CreditosAprovados += qRound(c.asFloat());
        else if (s == u8("Validação"))
            CreditosValidacao += qRound(c.asFloat());
    }
    // The summing loop leaves the cursor past the end; it is put back on the first row for
    // printing.
    QueryAtividades.first();
    leProfessores();

    Query.setParam(QStringLiteral("CodPessoa"), CodPessoa);
    Query.setParam(QStringLiteral("CodCurso"), CodCurso);
    Query.setParam(QStringLiteral("NrSeqAlunoCursoPG"), NrSeqAlunoCursoPG);
    Query.open();
    // The summary's parts print after the header row has been passed.
    m_nivel = Query.eof() ? 0 : Query.field(QStringLiteral("CodNivelCursoPG")).asInteger();
    m_conclusao = Query.eof() ? QVariant() : Query.field(QStringLiteral("DataConclusao")).value();
    m_homologacao =
        Query.eof() ? QVariant() : Query.field(QStringLiteral("DataHomologacao")).value();
    leTese();
    // A missing record gives a null value and so empty text. Trimming makes an observation of
    // blanks count as none, which is the test montaTotais uses to hide the line.
    Observacao =
        db::selectValue(m_db,
                        QStringLiteral("SELECT Observacao FROM OBSERVACAOHISTORICOALUNOPG "
                                       "WHERE CodPessoa = :P AND NrSeqAlunoCursoPG = :S"),
                        {{QStringLiteral("P"), m_pessoa}, {QStringLiteral("S"), m_vinculo}})
            .toString()
            .trimmed();
}

// Fills m_caracteres in three steps: the classes with their curriculum entry, the code of each by
// CaracteresFinais, and the code's name. Rows are ordered by period, so the earliest classes fill
// a group's quota first. The curriculum joins are inner: a class whose activity is not in the
// curriculum is absent from the map, and carater treats it as an elective.
void TRelHistoricoEscolarFinal::leCaracteres(qlonglong curso)
{
    // The link's history classes in the student's curriculum of the course.
    const db::RowSet r = db::select(
        m_db,
        QStringLiteral(
            "SELECT DISTINCT H.PeriodoLetivoValidade, H.CodAtividadeEnsino, H.CodTurma, "
            "H.NrSeqTurma, ACP.CodGrupoAlternativo, ACP.CodCarater, G.NrAtividades "
            "FROM HISTORICOCURSOALUNOPG H "
            "JOIN ALUNOCURRICULOPG AC ON AC.CodPessoa = H.CodPessoa AND AC.NrSeqAlunoCursoPG = "
            "H.NrSeqAlunoCursoPG AND AC.CodCurso = :Curso "
            "JOIN ATIVIDADECURRICULARPG ACP ON ACP.CodCurso = AC.CodCurso AND "
            "ACP.CodCurriculoPG = AC.CodCurriculoPG AND ACP.CodAtividadeEnsino = "
            "H.CodAtividadeEnsino "
            "LEFT JOIN GRUPOALTERNATIVOPG G ON G.CodCurso = ACP.CodCurso AND G.CodCurriculoPG = "
            "ACP.CodCurriculoPG AND G.CodGrupoAlternativo = ACP.CodGrupoAlternativo "
            "WHERE H.CodPessoa = :P AND H.NrSeqAlunoCursoPG = :S AND H.CodTurma IS NOT NULL "
            "ORDER BY H.PeriodoLetivoValidade, H.CodAtividadeEnsino, H.CodTurma, H.NrSeqTurma"),
        {{QStringLiteral("Curso"), curso},
         {QStringLiteral("P"), m_pessoa},
         {QStringLiteral("S"), m_vinculo}});
    QList<ClasseCurriculo> classes;
    for (int i = 0; i < r.size(); ++i) {
        ClasseCurriculo c;
        c.CodAtividadeEnsino = r.value(i, QStringLiteral("CodAtividadeEnsino")).toLongLong();
        c.CodTurma = r.value(i, QStringLiteral("CodTurma")).toString();
        c.NrSeqTurma = r.value(i, QStringLiteral("NrSeqTurma")).toLongLong();
        c.CodGrupoAlternativo = r.value(i, QStringLiteral("CodGrupoAlternativo"));
        // Null for an activity without a group, which becomes 0; CaracteresFinais does not read it
        // in that case.
        c.NrAtividades = r.value(i, QStringLiteral("NrAtividades")).toLongLong();
        c.CodCarater = r.value(i, QStringLiteral("CodCarater"));
        classes << c;
    }
    QHash<qlonglong, QString> nomes;
    const db::RowSet cs =
        db::select(m_db, QStringLiteral("SELECT CodCarater, DenominacaoCarater FROM CARATER"));
    for (int i = 0; i < cs.size(); ++i)
        nomes.insert(cs.value(i, QStringLiteral("CodCarater")).toLongLong(),
                     cs.value(i, QStringLiteral("DenominacaoCarater")).toString());
    m_caracteres.clear();
    const QHash<QString, QVariant> codigos = CaracteresFinais(classes);
    // A null code, or one with no name in the table, is left out, so its class prints the same
    // default as one outside the curriculum.
    for (auto it = codigos.cbegin(); it != codigos.cend(); ++it)
        if (!it.value().isNull() && nomes.contains(it.value().toLongLong()))
            m_caracteres.insert(it.key(), nomes.value(it.value().toLongLong()));
}

// Gives one of three texts: a dash for a row without class, the name found for the class, or
// 'Eletiva' when the map has none. The class test must come first, or rows without class would be
// shown as electives.
QString TRelHistoricoEscolarFinal::carater(db::DataSet& a) const
{
    if (a.field(QStringLiteral("CodTurma")).isNull())
        return QStringLiteral("-");
    return m_caracteres.value(chave(a.field(QStringLiteral("CodAtividadeEnsino")).value(),
                                    a.field(QStringLiteral("CodTurma")).value(),
                                    a.field(QStringLiteral("NrSeqTurma")).value()),
                              QStringLiteral("Eletiva"));
}

// Loads the teachers of each class the person enrolled in, under any link, since the activities
// are also listed across links. DISTINCT keeps a teacher from being repeated when two enrolments
// lead to the same class.
void TRelHistoricoEscolarFinal::leProfessores()
{
    m_professores.clear();
    const db::RowSet r = db::select(
        m_db,
        QStringLiteral(
            "SELECT DISTINCT HM.PeriodoLetivoValidade, HM.CodAtividadeEnsino, HM.CodTurma, "
            "HM.NrSeqTurma, 'Professor: ' || P.NomePessoa AS Nome, COALESCE('Titulação: ' || "
            "ES.DenominacaoEscolaridade, '') AS Nivel FROM HISTORICOMATRICULATURMAPG HM JOIN "
            "DOCENTETURMA X ON X.CodAtividadeEnsino = HM.CodAtividadeEnsino AND X.CodTurma = "
            "HM.CodTurma AND X.NrSeqTurma = HM.NrSeqTurma AND X.PeriodoLetivoValidade = "
            "HM.PeriodoLetivoValidade JOIN ADMINI.v_PESSOA P ON P.CodPessoa = X.CodPessoa LEFT "
            "JOIN ADMINI.ESCOLARIDADE ES ON ES.Escolaridade = P.Escolaridade WHERE "
            "HM.CodPessoa = :P ORDER BY 5"),
        {{QStringLiteral("P"), m_pessoa}});
    for (int i = 0; i < r.size(); ++i) {
        const QString n = r.value(i, QStringLiteral("Nivel")).toString();
        // The key is the period, a bar and the class key; montaAtividades builds the same text for
        // its lookup. Lines are appended in the query's name order, with six spaces before a level
        // that is not empty.
        m_professores[r.value(i, QStringLiteral("PeriodoLetivoValidade")).toString() +
                      QLatin1Char('|') +
                      chave(r.value(i, QStringLiteral("CodAtividadeEnsino")),
                            r.value(i, QStringLiteral("CodTurma")),
                            r.value(i, QStringLiteral("NrSeqTurma")))]
            .append(r.value(i, QStringLiteral("Nome")).toString() +
                    (n.isEmpty() ? QString() : QStringLiteral("      ") + n));
    }
}

// Reads names and languages into ready text, so the identification band has just to test whether
// each is empty.
void TRelHistoricoEscolarFinal::leIdiomasEOrientadores()
{
    const db::Params chave{{QStringLiteral("P"), m_pessoa}, {QStringLiteral("S"), m_vinculo}};
    // An advisor record without a type counts as type 1 through the ELSE; types other than 1 and 2
    // are left out. DISTINCT folds repeated records of one person and type.
    const db::RowSet o = db::select(
        m_db,
        QStringLiteral("SELECT DISTINCT P.NomePessoa, CASE WHEN O.CodTipoOrientacao = 2 THEN 2 "
                       "ELSE 1 END AS Tipo FROM ORIENTACAOPG O JOIN SOLICITACAOCREDENCIAMENTO S "
                       "ON S.CodSolCredenciamento = O.CodSolCredenciamento JOIN ADMINI.v_PESSOA P "
                       "ON P.CodPessoa = S.CodPessoa WHERE O.CodPessoa = :P AND "
                       "O.NrSeqAlunoCursoPG = :S AND (O.CodTipoOrientacao IS NULL OR "
                       "O.CodTipoOrientacao IN (1, 2)) ORDER BY 2, 1"),
        chave);
    Orientadores.clear();
    CoOrientadores.clear();
    // The conditional yields the chosen list itself, not a copy, so the name is appended to the
    // member.
    for (int i = 0; i < o.size(); ++i)
        (o.value(i, QStringLiteral("Tipo")).toInt() == 2 ? CoOrientadores : Orientadores)
            << o.value(i, QStringLiteral("NomePessoa")).toString();
    // The link's own proficiencies.
    const db::RowSet l = db::select(
        m_db,
        QStringLiteral("SELECT I.NomeIdioma, PI.DataProva, PI.DataLiberacao FROM "
                       "PROFICIENCIAIDIOMAPG PI JOIN IDIOMA I ON I.CodIdioma = PI.CodIdioma "
                       "WHERE PI.CodPessoa = :P AND PI.NrSeqAlunoCursoPG = :S AND "
                       "(PI.Proficiente = 'S' OR PI.IndicadorLiberacao = 'S') ORDER BY "
                       "PI.NrSeqProficienciaPG"),
        chave);
    QStringList frases;
    for (int i = 0; i < l.size(); ++i) {
        const QString nome = l.value(i, QStringLiteral("NomeIdioma")).toString();
        const QVariant liberacao = l.value(i, QStringLiteral("DataLiberacao"));
        // A release date takes precedence over the exam date, even when both exist. The result
        // reads 'Liberação de', language, 'em', date for a release, and language, 'em', date for
        // an exam; the phrases are then joined by commas.
        frases << (!liberacao.isNull()
                       ? u8("Liberação de ") + nome + u8(" em ") + DataHistorico(liberacao)
                       : nome + u8(" em ") +
                             DataHistorico(l.value(i, QStringLiteral("DataProva"))));
    }
    Idiomas = frases.join(QStringLiteral(", "));
}

// Clears the thesis and the minutes before reading, so a student without them does not inherit
// those of the one loaded before.
void TRelHistoricoEscolarFinal::leTese()
{
    TeseDoAluno.reset();
    Atas.clear();
    const db::Params chave{{QStringLiteral("P"), m_pessoa}, {QStringLiteral("S"), m_vinculo}};
    // Several rows can come back, one per committee, and the first is the one used. The order
    // therefore decides: the lowest record, then a committee of type 'F' before others, then the
    // lowest sequence. The left join keeps a project that has no committee yet, with null date and
    // honours.
    const db::RowSet t = db::select(
        m_db,
        QStringLiteral(
            "SELECT AA.Titulo, PA.IndicadorAprovado, B.DataDefesa, B.IndicadorVotoLouvor FROM "
            "PROJETOALUNOPG PA JOIN ACOMPANHAATIVIDADEENSINOPG AA ON AA.CodPessoa = PA.CodPessoa "
            "AND AA.NrSeqAlunoCursoPG = PA.NrSeqAlunoCursoPG AND AA.NrSeqAcompanhaAtividade = "
            "PA.NrSeqAcompanhaAtividade LEFT JOIN BANCACURSOPG B ON B.CodPessoa = PA.CodPessoa "
            "AND B.NrSeqAlunoCursoPG = PA.NrSeqAlunoCursoPG AND B.NrSeqAcompanhaAtividade = "
            "PA.NrSeqAcompanhaAtividade WHERE PA.CodPessoa = :P AND PA.NrSeqAlunoCursoPG = :S "
            "AND PA.CodEtapaProjetoAlunoPG IN (6, 7) ORDER BY PA.NrSeqAcompanhaAtividade, CASE "
            "WHEN B.TipoBanca = 'F' THEN 0 ELSE 1 END, B.NrSeqBancaCursoPG"),
        chave);
    if (!t.isEmpty()) {
        Tese tese;
        tese.Titulo = t.value(0, QStringLiteral("Titulo")).toString();
        const QString aprovado = t.value(0, QStringLiteral("IndicadorAprovado")).toString();
        // Any other letter or a null leaves the situation empty, and montaTese then hides that
        // line. The text grows in parts: result, date if there is one, honours if marked. So 'S'
        // with a date and honours gives 'Aprovada em', the date, 'com voto de louvor'.
        if (aprovado == QLatin1String("S") || aprovado == QLatin1String("N")) {
            tese.Situacao = aprovado == QLatin1String("S") ? u8("Aprovada") : u8("Não aprovada");
            if (const QString d = DataHistorico(t.value(0, QStringLiteral("DataDefesa")));
                !d.isEmpty())
                tese.Situacao += u8(" em ") + d;
            if (t.value(0, QStringLiteral("IndicadorVotoLouvor")).toString() == QLatin1String("S"))
                tese.Situacao += u8(" com voto de louvor");
        }
        TeseDoAluno = tese;
    }
    // Uses the same two stage codes as the thesis query, so both describe the same projects; a
    // change to one belongs in the other. The minutes are read whether or not a thesis was found.
    const db::RowSet a = db::select(
        m_db,
        QStringLiteral("SELECT DL.IdentificacaoDocumento FROM DIPLOMALEGALBANCACURSOPG D JOIN "
                       "ADMINI.DIPLOMALEGAL DL ON DL.DiplomaLegal = D.DiplomaLegal JOIN "
                       "PROJETOALUNOPG PA ON PA.CodPessoa = D.CodPessoa AND PA.NrSeqAlunoCursoPG "
                       "= D.NrSeqAlunoCursoPG AND PA.NrSeqAcompanhaAtividade = "
                       "D.NrSeqAcompanhaAtividade WHERE D.CodPessoa = :P AND "
                       "D.NrSeqAlunoCursoPG = :S AND PA.CodEtapaProjetoAlunoPG IN (6, 7) ORDER BY "
                       "D.NrSeqAcompanhaAtividade, D.NrSeqBancaCursoPG, "
                       "D.NrSeqDiplomaLegalBancaCursoPG"),
        chave);
    for (int i = 0; i < a.size(); ++i)
        Atas << a.value(i, QStringLiteral("IdentificacaoDocumento")).toString();
}

// Fills three parallel lists, one entry per examiner in each. The memos print them side by side,
// so an entry missing from one list would shift the lines below it.
void TRelHistoricoEscolarFinal::leBanca(bool imprimeBanca)
{
    Examinadores.clear();
    Conceitos.clear();
    Instituicoes.clear();
    // Without the option the committee lines stay empty.
    if (!imprimeBanca)
        return;
    // An examiner is either a person of the house or an external one; both joins are left joins
    // and COALESCE takes the name that exists. The institution comes from the external record
    // alone, so it is null for a person of the house.
    const db::RowSet e = db::select(
        m_db,
        QStringLiteral("SELECT COALESCE(PQ.NomePessoa, PE.NomePessoaExterna) AS Nome, "
                       "E.Conceito, PE.Instituicao FROM EXAMINADORBANCACURSOPG E JOIN "
                       "BANCACURSOPG B ON B.CodPessoa = E.CodPessoa AND B.NrSeqAlunoCursoPG = "
                       "E.NrSeqAlunoCursoPG AND B.NrSeqAcompanhaAtividade = "
                       "E.NrSeqAcompanhaAtividade AND B.NrSeqBancaCursoPG = E.NrSeqBancaCursoPG "
                       "LEFT JOIN ADMINI.v_PESSOA PQ ON PQ.CodPessoa = E.CodPessoaExaminadorQorva "
                       "LEFT JOIN PESSOAEXTERNAENSINO PE ON PE.CodPessoaExterna = "
                       "E.CodExaminadorExterno WHERE E.CodPessoa = :P AND E.NrSeqAlunoCursoPG = "
                       ":S AND B.TipoBanca = 'F' ORDER BY E.NrSeqAcompanhaAtividade, "
                       "E.NrSeqBancaCursoPG, E.NrSeqExaminadorBancaCursoPG"),
        {{QStringLiteral("P"), m_pessoa}, {QStringLiteral("S"), m_vinculo}});
    for (int i = 0; i < e.size(); ++i) {
        Examinadores << e.value(i, QStringLiteral("Nome")).toString();
        // A missing grade still adds an entry, to hold the line.
        const QVariant c = e.value(i, QStringLiteral("Conceito"));
        Conceitos << (c.isNull() ? QStringLiteral(" - ") : c.toString());
        const QVariant inst = e.value(i, QStringLiteral("Instituicao"));
        // One institution is enough to show the column's heading.
        m_comInstituicao = m_comInstituicao || !inst.isNull();
        // A blank keeps the line beside its examiner.
        Instituicoes << (inst.isNull() ? QStringLiteral(" ") : inst.toString());
    }
}

// The page top also prints on pages reached after the single header row has been passed; it gets
// empty text there. This is why the values needed by the thesis are copied into members when
// loading.
QString TRelHistoricoEscolarFinal::cabecalho(const char* campo)
{
    return Query.isActive() && !Query.eof() ? Query.field(QLatin1String(campo)).asString()
                                            : QString();
}

// The transcript's bands, in print order: the page top, the identification,
// the registrations, the activities, and under the totals the thesis, its
// committee and minutes; the signatures in the page footer.
void TRelHistoricoEscolarFinal::montaBandas()
{
    // The top band is built first because montaAtividades takes it as an argument. The parts after
    // the totals hang from one another as children: summary, thesis, committee, minutes.
    // montaAssinaturas works on the existing page footer and does not depend on the rest.
    report::Band& topo = montaTopo();
    montaIdentificacao();
    auto situacoes = BandaSituacoes(QuerySituacao, printableWidth());
    auto atividades = montaAtividades(topo);
    subDetails = {situacoes, atividades};
    summary = montaTotais();
    auto tese = montaTese();
    tese->child = montaBanca();
    summary->child = tese;
    montaAssinaturas();
}

// Returns the band so that the activity headings can be built with it. The callbacks and the two
// pointers to members are read at print time.
report::Band& TRelHistoricoEscolarFinal::montaTopo()
{
    // Every page: unit, program, the library warning, name and card; closed
    // up when there is no debt.
    return BandaTopo(*this, {.orgao = [this] { return cabecalho("NomeOrgao"); },
                             .programa = [this] { return cabecalho("NomePrograma"); },
                             .nome = [this] { return cabecalho("NomePessoa"); },
                             .cartao = &m_pessoa,
                             .debito = &Debito,
                             .avisoAcima = true});
}

// Creates the controls of all lines at one height; their places are settled at print time, when it
// is known which lines have content.
void TRelHistoricoEscolarFinal::montaIdentificacao()
{
    using report::expression;
    using report::label;
    const double w = printableWidth();

    // The identification: the lines with something to say, one under the other.
    detail = report::band(QStringLiteral("DetailIdentificacao"), report::BandKind::Detail, 30);
    report::Band& d = *detail;
    IdentidadeECPF(d, Query);
    d.add(label(QStringLiteral("QRLabelNascimento"), u8("Data de Nascimento:")).at(120, 1).bold());
    d.add(expression(QStringLiteral("QRDBTextNascimento"), [this] {
              return DataHistorico(Query.field(QStringLiteral("DataNascimento")).value());
          }).at(158, 1, 25));
    // One line of the identification: label name and text, name of the value control, its left
    // edge and the source of its text. The last entry has no value control and an empty function,
    // because it is just the heading of the registrations that follow.
    struct Linha
    {
        const char* rotulo;
        const char* texto;
        const char* valor;
        double x;
        std::function<QString()> conteudo;
    };
    const std::vector<Linha> linhas = {
        {"QRLabelCurso", "Curso:", "QRDBTextCurso", 22, [this] { return cabecalho("NomeCurso"); }},
        {"QRLabelIngresso", "Ingresso:", "QRDBTextIngresso", 22,
         [this] {
             // The mode of entry is added after a dash only when there is one, so no loose dash
             // follows the date.
             QString s = DataHistorico(Query.field(QStringLiteral("DataIngresso")).value());
             if (const QString m = cabecalho("NomeTipoModalidade"); !m.isEmpty())
                 s += u8(" - ") + m;
             return s;
         }},
        {"QRLabelArea", "Area Concentração:", "QRDBTextArea", 38,
         [this] { return cabecalho("NomeAreaConcentracao"); }},
        {"QRLabelLinha", "Linha de Pesquisa:", "QRDBTextLinha", 38,
         [this] { return cabecalho("NomeLinhaPesquisa"); }},
        {"QRLabelOrientador", "Orientador:", "QRDBTextOrientador", 38,
         [this] { return Orientadores.join(QStringLiteral(", ")); }},
        {"QRLabelCoOrientador", "Co-Orientador:", "QRDBTextCoOrientador", 38,
         [this] { return CoOrientadores.join(QStringLiteral(", ")); }},
        {"QRLabelIdiomas", "Proficiência no(s) Idioma(s):", "QRDBTextIdiomas", 55,
         [this] { return Idiomas; }},
        {"QRLabelTitulacao", "Titulação Recebida:", "QRDBTextTitulacao", 40,
         [this] { return cabecalho("Titulacao"); }},
        {"QRLabelSitAcademica", "Situação Acadêmica:", nullptr, 0, {}}};
    for (const Linha& l : linhas) {
        d.add(label(QLatin1String(l.rotulo), u8(l.texto)).at(0, 5.5).bold());
        // The value takes the width from its left edge to the margin: the course starts at 22 and
        // is w - 22 wide.
        if (l.valor)
            d.add(expression(QLatin1String(l.valor), l.conteudo).at(l.x, 5.5, w - l.x));
    }
    // The lines are captured by copy, since the local list is gone by the time the band prints.
    // Present lines are stacked 4.5 apart: with course and advisor alone they stand at 5.5 and 10,
    // and the height becomes 14.5 + 1 = 15.5.
    d.beforePrint = [this, linhas](report::Band& b, bool&) {
        double y = 5.5;
        for (const Linha& l : linhas) {
            // A line counts as present when its text is more than blanks. The heading without a
            // source follows the registrations instead, and these are empty when the option for
            // them is off.
            const bool presente =
                l.conteudo ? !l.conteudo().trimmed().isEmpty() : !QuerySituacao.isEmpty();
            for (const char* nome : {l.rotulo, l.valor}) {
                if (!nome)
                    continue;
                report::Control& c = *b.control(QLatin1String(nome));
                // Set in both directions each time, so a line hidden for one student returns for
                // the next. A hidden line does not advance y, and the following one takes its
                // place.
                c.visible = presente;
                c.rect.moveTop(y);
            }
            if (presente)
                y += 4.5;
        }
        b.height = y + 1;
    };
}

std::shared_ptr<report::Band> TRelHistoricoEscolarFinal::montaAtividades(report::Band& topo)
{
    const double w = printableWidth();
    auto atividades = BandaAtividades(QueryAtividades, w, kLinhaFinal,
                                      {{"Periodo", "Período", "", kColPeriodoFinal},
                                       {"Codigo", "Código", "", kColCodigoFinal},
                                       {"Atividade", "", "", kColNomeFinal},
                                       {"Carater", "Carater", "", kColCaraterFinal},
                                       {"Horas", "Carga", "Horária", kColHorasFinal},
                                       {"Creditos", "Cré-", "ditos", kColCreditosFinal},
                                       {"Conceito", "Con-", "ceito", kColConceitoFinal},
                                       {"Frequencia", "Freqüên", "cia  (%)", kColFrequenciaFinal},
                                       {"Situacao", "Situação", "", kColSituacaoFinal},
                                       {"Instituicao", "Instituição", "", kColInstituicaoFinal}},
                                      topo, m_emAtividades);
    db::DataSet& a = QueryAtividades;
    // The closures run long after this method has returned; they refer to the member dataset and
    // to literal names, not to locals.
    const auto campo = [&a](const char* f) {
        return [&a, f] { return a.field(QLatin1String(f)).asString(); };
    };
    const auto numero = [&a](const char* f) {
        return [&a, f] { return NumeroOuTraco(a.field(QLatin1String(f))); };
    };
    // Rows without a period show their date.
    const auto periodo = [&a] {
        const QString p = a.field(QStringLiteral("Periodo")).asString();
        return p.isEmpty() ? DataHistorico(a.field(QStringLiteral("DataAtividade")).value())
                           : PeriodoDoCodigo(p);
    };
    // Each cell gets its own column start and that of the next column. The name is laid out up to
    // the character column here; SetaCurriculo widens it when that column is hidden.
    for (report::Control c :
         {Celula("Periodo", periodo, kColPeriodoFinal, kColCodigoFinal),
          Celula("Codigo", campo("Sigla"), kColCodigoFinal, kColNomeFinal),
          Celula(
              "Nome", [&a] { return NomeComSubtitulo(a); }, kColNomeFinal, kColCaraterFinal),
          Celula(
              "Carater", [this] { return carater(QueryAtividades); }, kColCaraterFinal,
              kColHorasFinal),
          Celula("Horas", numero("Horas"), kColHorasFinal, kColCreditosFinal),
          Celula("Creditos", numero("Creditos"), kColCreditosFinal, kColConceitoFinal),
          Celula("Conceito", campo("Conceito"), kColConceitoFinal, kColFrequenciaFinal),
          Celula(
              "Frequencia",
              [&a] { return FrequenciaOuTraco(a.field(QStringLiteral("Frequencia"))); },
              kColFrequenciaFinal, kColSituacaoFinal),
          Celula("Situacao", campo("Situacao"), kColSituacaoFinal, kColInstituicaoFinal),
          Celula("Instituicao", campo("Instituicao"), kColInstituicaoFinal, w + 1)})
        atividades->add(std::move(c));
    // The width, 150 - 34 - 5 = 111, is the one SetaCurriculo sets with the character column
    // shown.
    atividades->add(report::memo(QStringLiteral("QRMemoProfessores"))
                        .at(kColNomeFinal + 4, kLinhaFinal, kColCaraterFinal - kColNomeFinal - 5, 4)
                        .stretch());
    atividades->beforePrint = [this](report::Band& b, bool& print) {
        db::DataSet& q = QueryAtividades;
        // A row without a name is not printed, though its credits are already in the totals.
        print = !q.field(QStringLiteral("NomeAtividadeEnsino")).isNull();
        if (!print)
            return;
        const auto p =
            m_professores.find(q.field(QStringLiteral("Periodo")).asString() + QLatin1Char('|') +
                               chave(q.field(QStringLiteral("CodAtividadeEnsino")).value(),
                                     q.field(QStringLiteral("CodTurma")).value(),
                                     q.field(QStringLiteral("NrSeqTurma")).value()));
        // Rows without class are given no teachers whatever the lookup found, since their key
        // consists of a period and empty parts.
        const QStringList professores =
            q.field(QStringLiteral("CodTurma")).isNull() || p == m_professores.end() ? QStringList()
                                                                                     : p->second;
        LinhasSobAtividade(b, QStringLiteral("QRMemoProfessores"), professores, kLinhaFinal, m_cor);
    };
    ReguaAtividades(*this, *atividades, m_regua);
    return atividades;
}

// The totals of every row, and the stored observation.
std::shared_ptr<report::Band> TRelHistoricoEscolarFinal::montaTotais()
{
    using report::expression;
    using report::label;
    const double w = printableWidth();
    auto totais = report::band(
        QStringLiteral("SummaryTotais"), report::BandKind::Summary, 20,
        {label(QStringLiteral("QRLabelAprovados"),
               u8("Créditos Cursados com Aprovação neste Curso:"))
             .at(0, 1)
             .bold(),
         expression(QStringLiteral("QRLabelValorAprovados"),
                    [this] { return QString::number(CreditosAprovados); })
             .at(90, 1, 20),
         label(QStringLiteral("QRLabelValidacao"), u8("Créditos por Validação:")).at(0, 5.5).bold(),
         expression(QStringLiteral("QRLabelValorValidacao"),
                    [this] { return QString::number(CreditosValidacao); })
             .at(90, 5.5, 20),
         label(QStringLiteral("QRLabelTotal"), u8("Total de Créditos:")).at(0, 10).bold(),
         expression(QStringLiteral("QRLabelValorTotal"),
                    [this] { return QString::number(CreditosAprovados + CreditosValidacao); })
             .at(90, 10, 20),
         label(QStringLiteral("QRLabelObservacao"), u8("Observação:")).at(0, 14.5).bold(),
         report::memo(QStringLiteral("QRMemoObservacao")).at(25, 14.5, w - 25, 4).stretch()});
    // Stacks the visible lines as in the identification. With approved credits but none validated,
    // approved stands at 1, the total at 5.5 and the observation at 10; the band is then 15 high,
    // or 11 without an observation.
    totais->beforePrint = [this](report::Band& b, bool&) {
        const bool lista = !QueryAtividades.isEmpty();
        double y = 1;
        const std::tuple<const char*, const char*, bool> linhasTotais[] = {
            {"QRLabelAprovados", "QRLabelValorAprovados", lista && CreditosAprovados != 0},
            {"QRLabelValidacao", "QRLabelValorValidacao", lista && CreditosValidacao != 0},
            {"QRLabelTotal", "QRLabelValorTotal", lista}};
        // The two partial sums are hidden at zero, but the total shows whenever there are
        // activities, even when it is 0.
        for (const auto& [rotulo, valor, mostra] : linhasTotais) {
            for (const char* n : {rotulo, valor}) {
                report::Control& c = *b.control(QLatin1String(n));
                c.visible = mostra;
                c.rect.moveTop(y);
            }
            if (mostra)
                y += 4.5;
        }
        for (const char* n : {"QRLabelObservacao", "QRMemoObservacao"}) {
            report::Control& c = *b.control(QLatin1String(n));
            c.visible = !Observacao.isEmpty();
            c.rect.moveTop(y);
        }
        // Assigned at print time because the observation is loaded after the bands were built.
        b.control(QStringLiteral("QRMemoObservacao"))->text = Observacao;
        b.height = y + (Observacao.isEmpty() ? 1 : 5);
        // The activity rows are over once the summary prints, so the flag shared with their band
        // is dropped.
        m_emAtividades = false;
    };
    return totais;
}

// The thesis: title, conclusion and homologation dates and its result.
std::shared_ptr<report::Band> TRelHistoricoEscolarFinal::montaTese()
{
    using report::expression;
    using report::label;
    const double w = printableWidth();
    // The heading reads 'Tese' for level 1 and 'Dissertação' for others, including level 0, which
    // stands for a missing header row. Dates and level come from the copies made at load time.
    auto tese = report::band(
        QStringLiteral("ChildTese"), report::BandKind::Child, 15,
        {expression(QStringLiteral("QRLabelTese"),
                    [this] { return m_nivel == 1 ? u8("Tese: ") : u8("Dissertação: "); })
             .at(0, 1)
             .bold(),
         report::memo(QStringLiteral("QRMemoTitulo")).at(24, 1, w - 24, 4).stretch(),
         label(QStringLiteral("QRLabelConclusao"), u8("Data de Conclusão:")).at(0, 5.5).bold(),
         expression(QStringLiteral("QRLabelDataConclusao"),
                    [this] { return DataHistorico(m_conclusao); })
             .at(36, 5.5, 25),
         label(QStringLiteral("QRLabelHomologacao"), u8("Homologação:")).at(70, 5.5).bold(),
         expression(QStringLiteral("QRLabelDataHomologacao"),
                    [this] { return DataHistorico(m_homologacao); })
             .at(95, 5.5, 25),
         label(QStringLiteral("QRLabelSituacaoTese"), u8("Situação:")).at(0, 10).bold(),
         expression(QStringLiteral("QRLabelAprovadaEm"), [this] {
             return TeseDoAluno ? TeseDoAluno->Situacao : QString();
         }).at(20, 10, w - 20)});
    tese->beforePrint = [this, w](report::Band& b, bool& print) {
        // Tested before the thesis is read, because an empty optional must not be dereferenced.
        print = TeseDoAluno.has_value();
        if (!print)
            return;
        const bool titulo = !TeseDoAluno->Titulo.trimmed().isEmpty();
        report::Control& memo = *b.control(QStringLiteral("QRMemoTitulo"));
        // The title starts closer to the shorter heading: at 14 after 'Tese:', at 24 after
        // 'Dissertação:'. Moving the left edge of the rectangle changes its width too, so the
        // width is set afterwards.
        const double x = m_nivel == 1 ? 14 : 24;
        memo.rect.setLeft(x);
        memo.rect.setWidth(w - x);
        memo.text = TeseDoAluno->Titulo;
        const bool conclusao = !m_conclusao.isNull();
        const bool homologacao = !m_homologacao.isNull();
        // Needs a title as well as a result: without a title the heading is hidden, and the result
        // would stand there with nothing to refer to.
        const bool situacao = titulo && !TeseDoAluno->Situacao.isEmpty();
        // Each label shares the flag of its value, so neither appears without the other.
        const std::pair<const char*, bool> visiveis[] = {{"QRLabelTese", titulo},
                                                         {"QRMemoTitulo", titulo},
                                                         {"QRLabelConclusao", conclusao},
                                                         {"QRLabelDataConclusao", conclusao},
                                                         {"QRLabelHomologacao", homologacao},
                                                         {"QRLabelDataHomologacao", homologacao},
                                                         {"QRLabelSituacaoTese", situacao},
                                                         {"QRLabelAprovadaEm", situacao}};
        for (const auto& [n, v] : visiveis)
            b.control(QLatin1String(n))->visible = v;
        m_cor = 0;
    };
    return tese;
}

// The final committee, its heading kept with its examiners, then the minutes.
std::shared_ptr<report::Band> TRelHistoricoEscolarFinal::montaBanca()
{
    using report::label;
    const double w = printableWidth();
    // The heights and texts given here are starting values; the callback sets them from the number
    // of examiners.
    auto banca = report::band(
        QStringLiteral("ChildBanca"), report::BandKind::Child, 10,
        {label(QStringLiteral("QRLabelBanca"), u8("Banca Examinadora")).at(0, 1).bold(),
         label(QStringLiteral("QRLabelConceitoBanca"), u8("Conceito")).at(120, 1).bold(),
         label(QStringLiteral("QRLabelInstituicaoBanca"), u8("Instituição")).at(160, 1).bold(),
         report::memo(QStringLiteral("QRMemoExaminadores")).at(0, 5.5, 118, 4).stretch(),
         report::memo(QStringLiteral("QRMemoConceitos")).at(120, 5.5, 38, 4).stretch(),
         report::memo(QStringLiteral("QRMemoInstituicoes")).at(160, 5.5, w - 160, 4).stretch()});
    // Height 0 without examiners: the minutes after it still come.
    banca->beforePrint = [this](report::Band& b, bool&) {
        const bool examinadores = !Examinadores.isEmpty();
        // Sets all controls alike first; the institution heading is refined after it, and would be
        // overwritten if the order were reversed.
        for (report::Control& c : b.controls)
            c.visible = examinadores;
        // One line of 4 per examiner below the heading: three examiners give 5.5 + 12 = 17.5.
        b.height = examinadores ? 5.5 + 4.0 * Examinadores.size() : 0;
        if (!examinadores)
            return;
        b.control(QStringLiteral("QRLabelInstituicaoBanca"))->visible = m_comInstituicao;
        // One line per examiner; the three memos stay level because leBanca adds an entry to each
        // list for every examiner.
        b.control(QStringLiteral("QRMemoExaminadores"))->text =
            Examinadores.join(QLatin1Char('\n'));
        b.control(QStringLiteral("QRMemoConceitos"))->text = Conceitos.join(QLatin1Char('\n'));
        b.control(QStringLiteral("QRMemoInstituicoes"))->text =
            Instituicoes.join(QLatin1Char('\n'));
    };
    auto atas =
        report::band(QStringLiteral("ChildAtas"), report::BandKind::Child, 5.5,
                     {label(QStringLiteral("QRLabelAta"), u8("Ata de Defesa:")).at(0, 1).bold(),
                      report::memo(QStringLiteral("QRMemoAtas")).at(30, 1, 120, 4).stretch()});
    // The flag for the signatures is raised here even when there are no minutes and the band
    // itself is not printed.
    atas->beforePrint = [this](report::Band& b, bool& print) {
        print = !Atas.isEmpty();
        b.control(QStringLiteral("QRMemoAtas"))->text = Atas.join(QLatin1Char('\n'));
        // Everything consumed: the signatures go on this page.
        m_rodape = true;
    };
    banca->child = atas;
    return banca;
}

// Puts the signatures under the page footer but lets them print only after the minutes band has
// raised m_rodape; they lower it again once printed.
void TRelHistoricoEscolarFinal::montaAssinaturas()
{
    auto assinaturas = BandaAssinaturas(printableWidth());
    assinaturas->beforePrint = [this](report::Band&, bool& print) { print = m_rodape; };
    assinaturas->afterPrint = [this](report::Band&) { m_rodape = false; };
    // The footer's existing child is kept by moving it under the signatures before they take its
    // place.
    assinaturas->child = pageFooter->child;
    pageFooter->child = assinaturas;
}

} // namespace relgeral
