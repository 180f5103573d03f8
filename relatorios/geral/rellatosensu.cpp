/*
 * Lists the students of one lato-sensu course, edition or class as a printable report. The
 * constructor settles what depends on the kind and the grouping: the SQL text, the design's names
 * and paper, and the bands. AbreRel then takes the user's choice, reads the heading, binds the
 * query's parameters, opens it and works out the class total. The bands are built before any value
 * is known, so they hold pointers to the report's own strings and read them when printing. The
 * conditions that add placeholders to the SQL are repeated where the parameters are set, and the
 * two must change together.
 */
#include "relatorios/geral/rellatosensu.h"

#include "platform/db/clock.h"
#include "platform/db/sql.h"
#include "platform/report/builders.h"
#include "relatorios/geral/fichacartao.h"
#include "relatorios/geral/textos.h"

#include <QLocale>

namespace relgeral {

namespace {

// Fixed texts and paper of one design. The titles are UTF-8 literals that go through u8() when
// used, so the source must stay saved in that encoding.
struct Desenho
{
    // Becomes the objectName through QLatin1String, so it must stay plain ASCII.
    const char* nome;
    QPageSize::PageSizeId papel;
    const char* titulo;       // the title band
    const char* tituloJanela; // the preview's caption
};

// By grouping, then kind (active, non-active, all).
const Desenho kDesenhos[3][3] = {
    {{"TRelLSAlunoMatriculado", QPageSize::A4, "Alunos Ativos por Curso",
      "Relatório  de Alunos Matriculados por Curso"},
     {"TRelLSNaoAtivo", QPageSize::A4, "Relatório de Alunos Não Ativos por Curso",
      "Relatório de Alunos Não Ativos por Curso"},
     {"TRelLSTodosAlunos", QPageSize::Letter, "Todos Alunos por Curso",
      "Relatório Latu Sensu - Todos Alunos por Curso"}},
    {{"TRelLSAlunoMatricCursoEdicao", QPageSize::A4, "Alunos Ativos por Curso e Edição",
      "Relatório de Alunos Matriculados por Curso e Edição"},
     {"TRelLSNaoAtivoCursoEdicao", QPageSize::A4,
      "Relatório de Alunos Não Ativos por Curso e Edição",
      "Relarório de Alunos Não Ativos por Curso e Edição"},
     {"TRelLSTodosAlunosCursoEdicao", QPageSize::A4, "Todos os Alunos por Curso e Edição",
      "Relatório Latu Sensu - Todos Alunos por Edição e Curso"}},
    {{"TRelLSAlunoMatricTurmaEdicaoCurso", QPageSize::Letter,
      "Alunos Ativos por Turma de Curso e Edição", "Alunos Ativos por Turma, Edição e Curso"},
     {"TRelLSNaoAtivoTurmaEdicaoCurso", QPageSize::Letter,
      "Alunos Não Ativos por Turma de Curso e Edição",
      "Relatório de Alunos Não Ativos por Turma, Edição e Curso"},
     {"TRelLSTodosAlunosTurmaEdicaoCurso", QPageSize::Letter,
      "Todos Alunos por Turma de Curso e Edição",
      "Relatório Latu Sensu - Todos Alunos por Turma, Ediçao e Curso"}}};

// The exit date is the link's, as the administration's view gives it: the
// course link keeps none of its own.
QString sqlAlunos(TipoLato tipo, GrupoLato grupo)
{
    // Only the active course list leaves out students without an origin unit.
    const bool origemObrigatoria = tipo == TipoLato::Ativos && grupo == GrupoLato::Curso;
    // %1 takes DISTINCT or nothing and %2 the kind of join to the origin unit. DISTINCT works with
    // the final ORDER BY because both sort columns are also selected. CURSOPGEDICAO gives no
    // column, but as an inner join it drops links whose edition has no row there.
    QString sql =
        QStringLiteral("SELECT %1ACPG.CodPessoa, P.NomePessoa, APG.DataSaida, OO.SiglaOrgao, "
                       "ACPG.IndicadorVinculoEmprego, ACPG.IndicadorDocente "
                       "FROM ALUNOCURSOPG ACPG "
                       "JOIN ADMINI.v_PESSOA P ON P.CodPessoa = ACPG.CodPessoa "
                       "JOIN ALUNOPG APG ON APG.CodPessoa = ACPG.CodPessoa "
                       "AND APG.NrSeqAlunoCursoPG = ACPG.NrSeqAlunoCursoPG "
                       "%2 ADMINI.ORGAO OO ON OO.CodOrgao = ACPG.CodOrgaoOrigem "
                       "JOIN CURSOPGEDICAO CPGE ON CPGE.CodCurso = ACPG.CodCurso "
                       "AND CPGE.EdicaoCurso = ACPG.EdicaoCurso "
                       "WHERE ACPG.CodCurso = :CodCurso")
            .arg(tipo == TipoLato::Ativos && grupo == GrupoLato::Turma ? QStringLiteral("DISTINCT ")
                                                                       : QString(),
                 origemObrigatoria ? QStringLiteral("JOIN") : QStringLiteral("LEFT JOIN"));
    // The filters add up: an edition list gets this one, a class list gets this one and the next.
    if (grupo != GrupoLato::Curso)
        sql += QStringLiteral(" AND ACPG.EdicaoCurso = :EdicaoCurso");
    if (grupo == GrupoLato::Turma)
        sql += QStringLiteral(" AND ACPG.TurmaEdicaoCurso = :TurmaEdicaoCurso");
    // Someone leaving today already counts as non-active. With Hoje at 10 March, an exit on 10
    // March goes to the non-active list and one on 11 March to the active list. A null exit date
    // is active and fails the <= test, so the two lists never share a link. The list of all
    // students has no :Hoje placeholder.
    if (tipo == TipoLato::Ativos)
        sql += QStringLiteral(" AND (APG.DataSaida IS NULL OR APG.DataSaida > :Hoje)");
    else if (tipo == TipoLato::NaoAtivos)
        sql += QStringLiteral(" AND APG.DataSaida <= :Hoje");
    // The person's code breaks ties, so students with the same name keep a steady order.
    return sql + QStringLiteral(" ORDER BY P.NomePessoa, ACPG.CodPessoa");
}

// %1 takes extra columns and %2 extra joins, both filled in by leCabecalho. Each inserted text
// must bring its own leading comma or space, since the markers follow the previous word directly.
// The left joins keep the course's row when its unit or level is missing.
const QString kSqlCabecalho =
    QStringLiteral("SELECT O.NomeOrgao, NC.NomeNivelCursoPG, CQ.NomeCurso%1 "
                   "FROM CURSOPG CPG JOIN CURSOQORVA CQ ON CQ.CodCurso = CPG.CodCurso "
                   "LEFT JOIN ADMINI.ORGAO O ON O.CodOrgao = CPG.CodOrgao "
                   "LEFT JOIN NIVELCURSOPG NC ON NC.CodNivelCursoPG = CPG.CodNivelCursoPG%2 "
                   "WHERE CPG.CodCurso = :CodCurso");

// A null date gives empty text, so an open period still prints its known end.
QString dataTexto(const QVariant& v)
{
    return v.isNull() ? QString() : v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// The captions start 40 before the right edge and the values 20 before it, 20 wide: with w = 190
// they stand at 150 and 170, and the values end at 190. The caller chooses the height, so it can
// leave room below for lines of its own.
std::shared_ptr<report::Band> CabecalhoUniversidade(double w, const QImage& armas, double altura)
{
    return report::band(
        QStringLiteral("PageHeaderBand1"), report::BandKind::PageHeader, altura,
        {report::picture(QStringLiteral("QRImageBrasao"), armas).at(0, 0, 16, 16),
         report::label(QStringLiteral("QRLabelUniversidade"), u8("UNIVERSIDADE QORVA"))
             .at(20, 1)
             .points(12)
             .bold(),
         report::label(QStringLiteral("QRLabelPagina"), u8("Página:")).at(w - 40, 1),
         report::systemData(QStringLiteral("QRSysDataPagina"), report::SystemDataKind::PageNumber)
             .at(w - 20, 1, 20),
         report::label(QStringLiteral("QRLabelData"), u8("Data:")).at(w - 40, 6),
         report::systemData(QStringLiteral("QRSysDataData"), report::SystemDataKind::Date)
             .format(QStringLiteral("dd/MM/yyyy"))
             .at(w - 20, 6, 20)});
}

// The SQL is built from the parameters and not from m_tipo and m_grupo: QueryAluno is declared
// before them, so it is initialised while they still hold nothing.
TRelLSAlunos::TRelLSAlunos(QSqlDatabase database, TipoLato tipo, GrupoLato grupo, QObject* parent)
    : report::Report(parent), QueryAluno(database, sqlAlunos(tipo, grupo)), m_db(database),
      m_tipo(tipo), m_grupo(grupo)
{
    // The enumerators' order is the table's index. GrupoLato::Edicao with TipoLato::NaoAtivos
    // gives [1][1], TRelLSNaoAtivoCursoEdicao; reordering either enum without the table would pick
    // the wrong design.
    const Desenho& d = kDesenhos[int(grupo)][int(tipo)];
    setObjectName(QLatin1String(d.nome));
    title = u8(d.tituloJanela);
    page.paper = d.papel;
    dataSet = &QueryAluno;
    printIfEmpty = false;
    // The strings are still empty here; the heading only takes their addresses.
    montaCabecalho(Brasao(database));
    const double w = printableWidth();
    titleBand = report::band(QStringLiteral("DetailBandTitulo"), report::BandKind::Title, 10,
                             {report::label(QStringLiteral("QRLabelTitulo"), u8(d.titulo))
                                  .at(0, 2, w, 6)
                                  .autoSize(false)
                                  .align(Qt::AlignHCenter | Qt::AlignVCenter)
                                  .points(12)
                                  .bold()});
    // The exit date is left out of the active lists.
    const bool saida = tipo != TipoLato::Ativos;
    // Room for the exit date, 22 wide plus a gap of 2. The columns after it move from 106, 134 and
    // 156 to 130, 158 and 180.
    const double d0 = saida ? 24 : 0;
    if (saida)
        report::listColumns(*this,
                            {{"Cartao", "Cartão", "CodPessoa", 0, 16},
                             {"Nome", "Nome do Aluno", "NomePessoa", 18, 86},
                             {"Saida", "Saída", "DataSaida", 106, 22, "dd/MM/yyyy"},
                             {"Instituicao", "Instituição de", "SiglaOrgao", 106 + d0, 26},
                             {"Empregado", "Empregado", "IndicadorVinculoEmprego", 134 + d0, 20},
                             {"Docente", "Docente", "IndicadorDocente", 156 + d0, 16}},
                            11);
    else
        report::listColumns(*this,
                            {{"Cartao", "Cartão", "CodPessoa", 0, 16},
                             {"Nome", "Nome do Aluno", "NomePessoa", 18, 86},
                             {"Instituicao", "Instituição de", "SiglaOrgao", 106, 26},
                             {"Empregado", "Empregado", "IndicadorVinculoEmprego", 134, 20},
                             {"Docente", "Docente", "IndicadorDocente", 156, 16}},
                            11);
    // Second line of the "Instituição de" caption, so it must keep that column's x, shift
    // included. It needs the columnHeader that listColumns has set up by now.
    columnHeader->add(report::label(QStringLiteral("QRLabelGraduacao"), u8("Graduação"))
                          .at(106 + d0, 5.5, 26)
                          .bold());
    columnHeader->add(report::line(QStringLiteral("QRShapeColunas"), 0, 10.5, w));
    if (grupo == GrupoLato::Turma)
        summary = report::band(
            QStringLiteral("SummaryBand1"), report::BandKind::Summary, 8,
            {report::label(QStringLiteral("QRLabelTotal"), tipo == TipoLato::NaoAtivos
                                                               ? u8("Nº de Alunos:")
                                                               : u8("Nº de Alunos Matriculados:"))
                 .at(0, 2)
                 .bold(),
             report::expression(QStringLiteral("QRExprTotal"), [this] {
                 // Read through this at print time, because AbreRel sets the total after the band
                 // is built.
                 return m_total;
             }).at(50, 2, 30)});
}

// The class heading is taller because it has lines down to y = 45, against 30 for the others.
// Course and edition lists share the short form; the edition's year reaches it inside m_curso.
void TRelLSAlunos::montaCabecalho(const QImage& armas)
{
    const double w = printableWidth();
    const bool turma = m_grupo == GrupoLato::Turma;
    pageHeader = CabecalhoUniversidade(w, armas, turma ? 52 : 38);
    report::Band& b = *pageHeader;
    // A value runs to the margin, or to the caption after it on its line.
    const auto linha = [&](const char* nome, const char* rotulo, double x, double y,
                           const QString* valor, double ate = 0) {
        const report::Control r =
            report::label(QStringLiteral("QRLabel") + QLatin1String(nome), u8(rotulo))
                .at(x, y)
                .bold();
        b.add(r);
        // The caption is measured in the font of the finished label, so bold() must already be
        // applied. The value starts 2 after it. For "Edição:" with a limit of 60, a caption 15
        // wide puts the value at 17 with a width of 59 - 17 = 42, ending 1 before "Turma:".
        const double inicio = x + report::textWidth(r.font, u8(rotulo)) + 2;
        // The lambda keeps the pointer, not the text, so linha must be given members of the report
        // and never a local string.
        b.add(report::expression(QStringLiteral("QRDBText") + QLatin1String(nome), [valor] {
                  return *valor;
              }).at(inicio, y, (ate > 0 ? ate - 1 : w) - inicio));
    };
    if (!turma) {
        linha("Orgao", "Unidade:", 0, 20, &m_orgao);
        linha("Nivel", "Nível:", 0, 25, &m_nivel);
        linha("Curso", "Curso:", 0, 30, &m_curso);
        return;
    }
    linha("Orgao", "Unidade:", 0, 20, &m_orgao);
    linha("Curso", "Curso:", 0, 25, &m_curso);
    linha("Nivel", "Nível:", 0, 30, &m_nivel);
    // Edition and class share this line, hence the limit at the x where the next caption starts.
    linha("Ano", "Edição:", 0, 35, &m_ano, 60);
    linha("Turma", "Turma:", 60, 35, &m_turma);
    linha("Periodo", "Período de realização:", 0, 40, &m_periodo);
    linha("Inscritos", "Nº de Inscritos Para Seleção:", 0, 45, &m_inscritos);
}

// Builds one query for the grouping and copies its single row into the strings the heading points
// to. The edition and the class are left joined, so a missing one leaves blanks but keeps the
// course's data.
void TRelLSAlunos::leCabecalho(const EscolhaLato& escolha)
{
    const bool edicao = m_grupo != GrupoLato::Curso;
    const bool turma = m_grupo == GrupoLato::Turma;
    const QString sql = kSqlCabecalho.arg(
        QString(edicao ? QStringLiteral(", CPGE.AnoInicio") : QString()) +
            (turma ? QStringLiteral(", TPGE.SiglaTurmaEdicao, TPGE.DataInicio, TPGE.DataFim, "
                                    "TPGE.NrInscritosSelecao")
                   : QString()),
        QString(edicao ? QStringLiteral(" LEFT JOIN CURSOPGEDICAO CPGE ON CPGE.CodCurso = "
                                        "CPG.CodCurso AND CPGE.EdicaoCurso = :EdicaoCurso")
                       : QString()) +
            (turma ? QStringLiteral(" LEFT JOIN TURMAPGEDICAO TPGE ON TPGE.CodCurso = "
                                    "CPG.CodCurso AND TPGE.EdicaoCurso = :EdicaoCurso AND "
                                    "TPGE.TurmaEdicaoCurso = :TurmaEdicaoCurso")
                   : QString()));
    // Only names present in the text built above are added, under the same two conditions.
    db::Params p{{QStringLiteral("CodCurso"), escolha.curso}};
    if (edicao)
        p.insert(QStringLiteral("EdicaoCurso"), escolha.edicao);
    if (turma)
        p.insert(QStringLiteral("TurmaEdicaoCurso"), escolha.turma);
    const db::RowSet r = db::select(m_db, sql, p);
    // On a new report the heading then prints its captions with empty values.
    if (r.isEmpty())
        return;
    m_orgao = r.text(0, QStringLiteral("NomeOrgao"));
    m_nivel = r.text(0, QStringLiteral("NomeNivelCursoPG"));
    m_curso = r.text(0, QStringLiteral("NomeCurso"));
    if (!edicao)
        return;
    m_ano = r.text(0, QStringLiteral("AnoInicio"));
    if (!turma) {
        // The short heading has no line for the edition, so the year follows the course: "Gestão"
        // begun in 2019 becomes "Gestão / 2019".
        m_curso += QStringLiteral(" / ") + m_ano;
        return;
    }
    m_turma = r.text(0, QStringLiteral("SiglaTurmaEdicao"));
    // Without an end date this reads "01/03/2019 a " and stops there.
    m_periodo = dataTexto(r.value(0, QStringLiteral("DataInicio"))) + QStringLiteral(" a ") +
                dataTexto(r.value(0, QStringLiteral("DataFim")));
    m_inscritos = r.text(0, QStringLiteral("NrInscritosSelecao"));
}

// The query is closed, given its parameters and reopened, so the same report can be run again with
// another choice. The result speaks only of the students, not of whether the heading was found.
bool TRelLSAlunos::AbreRel(const EscolhaLato& escolha)
{
    leCabecalho(escolha);
    QueryAluno.close();
    QueryAluno.setParam(QStringLiteral("CodCurso"), escolha.curso);
    if (m_grupo != GrupoLato::Curso)
        QueryAluno.setParam(QStringLiteral("EdicaoCurso"), escolha.edicao);
    if (m_grupo == GrupoLato::Turma)
        QueryAluno.setParam(QStringLiteral("TurmaEdicaoCurso"), escolha.turma);
    // Matches sqlAlunos, which writes :Hoje for these two kinds only.
    if (m_tipo != TipoLato::Todos)
        QueryAluno.setParam(QStringLiteral("Hoje"), db::Clock::instance().today());
    QueryAluno.open();
    // The row count needs the query already open, so this follows open(). In a class of 30 where 4
    // have left, the non-active list prints 4 rows and a total of 30.
    if (m_grupo == GrupoLato::Turma) {
        // The active list counts its rows; the others the whole class.
        m_total = m_tipo == TipoLato::Ativos
                      ? QString::number(QueryAluno.recordCount())
                      : db::selectValue(
                            m_db,
                            QStringLiteral("SELECT COUNT(ACPG.CodPessoa) FROM ALUNOCURSOPG ACPG "
                                           "JOIN ALUNOPG APG ON APG.CodPessoa = ACPG.CodPessoa "
                                           "AND APG.CodCurso = ACPG.CodCurso "
                                           "AND APG.NrSeqAlunoCursoPG = ACPG.NrSeqAlunoCursoPG "
                                           "WHERE ACPG.CodCurso = :C AND ACPG.EdicaoCurso = :E "
                                           "AND ACPG.TurmaEdicaoCurso = :T"),
                            {{QStringLiteral("C"), escolha.curso},
                             {QStringLiteral("E"), escolha.edicao},
                             {QStringLiteral("T"), escolha.turma}})
                            .toString();
    }
    return !QueryAluno.isEmpty();
}

} // namespace relgeral
