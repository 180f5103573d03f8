/*
 * Lists the classes of lato sensu course editions grouped by unit, with shaded lines, a count per
 * unit and a repeated heading where a unit runs over to another page. The constructor lays out the
 * bands; MontaRelatorio assembles the statement from the options, opens the query and tells
 * whether there is anything to print, so it has to run before the report does. While printing, the
 * band hooks share a line count, a shading counter and the code of the unit in progress, which
 * beforeRun resets.
 */
#include "relatorios/geral/relcursoslato.h"

#include "frame/clausuladireitos.h"
#include "platform/db/clock.h"
#include "platform/db/sql.h"
#include "platform/report/builders.h"
#include "relatorios/geral/sombreado.h"
#include "relatorios/geral/textos.h"

#include <QColor>

namespace relgeral {

namespace {

// One column of the list; heads and data fields are both built from it, so they stay aligned.
// Positions and widths are in mm.
struct ColunaLato
{
    const char* nome;
    const char* titulo;
    const char* campo;
    double x, largura;
    const char* formato;
};

// Each column starts 2 mm after the end of the one before: Curso ends at 70 and Ano starts at 72.
// The last ends at 164 + 26 = 190, so widening one means moving those to its right.
const ColunaLato kColunas[] = {{"Curso", "Curso", "NomeCurso", 0, 70, ""},
                               {"Ano", "Ano", "AnoInicio", 72, 12, ""},
                               {"Edicao", "Edição", "EdicaoCurso", 86, 14, ""},
                               {"Turma", "Turma", "TurmaEdicaoCurso", 102, 12, ""},
                               {"DataInicio", "Data Início", "DataInicio", 116, 22, "dd/MM/yyyy"},
                               {"DataFim", "Data Fim", "DataFim", 140, 22, "dd/MM/yyyy"},
                               {"Alunos", "Alunos Ativos", "Alunos", 164, 26, ""}};

// Serves both the unit's own heads and those of a continued page, which differ only in their
// height within the band.
void titulos(report::Band& b, double y)
{
    for (const ColunaLato& c : kColunas)
        b.add(report::label(QStringLiteral("QRLabel") + QLatin1String(c.nome), u8(c.titulo))
                  .at(c.x, y, c.largura)
                  .bold());
}

} // namespace

TRelatorioCursosLato::TRelatorioCursosLato(QSqlDatabase database, QObject* parent)
    : TRelatorioPadraoQorva(database, parent), QueryCursos(database)
{
    setObjectName(QStringLiteral("TRelatorioCursosLato"));
    firstPageHeader = true;
    DefineTituloRelatorio(QStringLiteral("Cursos Lato Sensu"));
    dataSet = &QueryCursos;
    monta();
}

void TRelatorioCursosLato::monta()
{
    const double w = printableWidth();
    // The unit's name with "Continuação" and the heads, on a page where the
    // unit's lines go on from the previous one.
    columnHeader = report::band(
        QStringLiteral("ChildBandContinuacao"), report::BandKind::ColumnHeader, 12,
        {report::dataField(QStringLiteral("QRDBTextOrgaoContinuacao"), QStringLiteral("NomeOrgao"))
             .at(0, 1, 120)
             .bold(),
         report::label(QStringLiteral("QRLabelContinuacao"), u8("Continuação")).at(125, 1)});
    titulos(*columnHeader, 6.5);
    // On the first page no line has been printed, so the band is skipped. When a page opens with a
    // new unit, the row's code differs from the one stored and the unit's own header does the
    // work.
    columnHeader->beforePrint = [this](report::Band&, bool& imprime) {
        imprime =
            m_linhas > 0 && QueryCursos.field(QStringLiteral("CodOrgao")).value() == m_orgaoEmCurso;
    };
    auto unidade = report::band(
        QStringLiteral("GroupHeaderOrgao"), report::BandKind::GroupHeader, 7,
        {report::dataField(QStringLiteral("QRDBTextNomeOrgao"), QStringLiteral("NomeOrgao"))
             .at(0, 2, 150)
             .points(10)
             .bold()});
    // Breaks on the code and not on the name, so two units with the same name keep separate groups
    // and totals.
    unidade->breakValue = [this] { return QueryCursos.field(QStringLiteral("CodOrgao")).value(); };
    // Stored only after the header has printed; until then the code is still the previous unit's,
    // which is what lets the continuation heading tell the two apart.
    unidade->afterPrint = [this](report::Band&) {
        m_orgaoEmCurso = QueryCursos.field(QStringLiteral("CodOrgao")).value();
    };
    // The heads start the unit's count and shading: its first line is grey.
    unidade->child = report::band(QStringLiteral("ChildBandTitulos"), report::BandKind::Child, 6);
    titulos(*unidade->child, 1);
    // The count can restart here because the previous unit's footer, which shows it, has already
    // printed.
    unidade->child->beforePrint = [this](report::Band&, bool&) {
        m_linhas = 0;
        m_sombra = 1;
    };
    // The text is computed when the footer prints, by which time m_linhas holds the number of
    // lines of the unit.
    unidade->footer = report::band(
        QStringLiteral("GroupFooterOrgao"), report::BandKind::GroupFooter, 8,
        {report::expression(
             QStringLiteral("QRExprTotal"),
             [this] { return QStringLiteral("Total de Cursos: ") + QString::number(m_linhas); })
             .at(0, 2, 60)
             .bold()});
    groups.push_back(unidade);

    report::Control fundo =
        report::shape(QStringLiteral("QRShapeFundo"), report::ShapeKind::Rectangle).at(0, 0, w, 5);
    fundo.fill = kLinhaBranca;
    detail = report::band(QStringLiteral("DetailBand1"), report::BandKind::Detail, 5, {fundo});
    for (const ColunaLato& c : kColunas)
        detail->add(report::dataField(QStringLiteral("QRDBText") + QLatin1String(c.nome),
                                      QLatin1String(c.campo))
                        .at(c.x, 0.8, c.largura)
                        .format(QLatin1String(c.formato)));
    // The colour is chosen before the counter moves on: 1 gives grey, 2 white, 3 grey again.
    detail->beforePrint = [this](report::Band& b, bool&) {
        b.control(QStringLiteral("QRShapeFundo"))->fill =
            m_sombra % 2 == 1 ? kLinhaCinza : kLinhaBranca;
        ++m_sombra;
        ++m_linhas;
    };
    // Without this a second run of the same object would start with the last unit and count of the
    // first one, and could print a continuation heading on its first page.
    beforeRun = [this] {
        m_orgaoEmCurso = QVariant();
        m_linhas = 0;
        m_sombra = 1;
    };
}

bool TRelatorioCursosLato::MontaRelatorio(const OpcoesCursosLato& o)
{
    using Situacao = OpcoesCursosLato::Situacao;
    // Gives a line per class of an edition. The EXISTS keeps courses that have a student link of
    // any date, so a course may be listed with 0 active students, which COALESCE puts in place of
    // the null of the outer join. A student whose leaving date is today no longer counts as
    // active.
    QString sql = QStringLiteral(
        "SELECT DISTINCT O.NomeOrgao, O.CodOrgao, CPGE.NomeCurso, CPG.CodCurso, "
        "TPGED.DataInicio, TPGED.DataFim, CPGED.AnoInicio, CPGED.EdicaoCurso, "
        "TPGED.TurmaEdicaoCurso, "
        "COALESCE(N.Alunos, 0) AS Alunos "
        "FROM CURSOQORVA CPGE JOIN CURSOPG CPG ON CPG.CodCurso = CPGE.CodCurso "
        "JOIN ADMINI.ORGAO O ON O.CodOrgao = CPG.CodOrgao "
        "JOIN NIVELCURSOPG NCPG ON NCPG.CodNivelCursoPG = CPG.CodNivelCursoPG "
        "AND NCPG.AmbitoNivelCursoPG = 'L' "
        "JOIN CURSOPGEDICAO CPGED ON CPGED.CodCurso = CPG.CodCurso "
        "JOIN TURMAPGEDICAO TPGED ON TPGED.CodCurso = CPGED.CodCurso "
        "AND TPGED.EdicaoCurso = CPGED.EdicaoCurso "
        // The active students counted once per course, not once per line.
        "LEFT JOIN (SELECT A.CodCurso, COUNT(*) AS Alunos FROM ALUNOPG A "
        "JOIN CURSOPG CA ON CA.CodCurso = A.CodCurso "
        "JOIN NIVELCURSOPG NA ON NA.CodNivelCursoPG = CA.CodNivelCursoPG "
        "AND NA.AmbitoNivelCursoPG = 'L' "
        "WHERE A.DataSaida IS NULL OR A.DataSaida > :Hoje GROUP BY A.CodCurso) N "
        "ON N.CodCurso = CPG.CodCurso "
        "WHERE EXISTS (SELECT 1 FROM ALUNOCURSOPG ACPG WHERE ACPG.CodCurso = CPG.CodCurso)");
    db::Params p{{QStringLiteral("Hoje"), db::Clock::instance().today()}};
    // Adds a condition and its value together, so no placeholder is left without a parameter.
    const auto condicao = [&sql, &p](const char* texto, const char* nome, const QVariant& valor) {
        sql += QLatin1String(texto);
        p.insert(QLatin1String(nome), valor);
    };
    // A course also restricts the units to its own.
    if (o.orgao != 0)
        condicao(" AND CPG.CodOrgao = :Orgao", "Orgao", o.orgao);
    if (o.curso != 0)
        condicao(" AND CPG.CodCurso = :Curso", "Curso", o.curso);
    // Without the total scope the list keeps to units that pass the rights clause. The placeholder
    // handed to it and the parameter inserted below must bear the same name.
    if (!o.escopoTotal) {
        sql += QStringLiteral(" AND ") + frame::existeDireitoNoOrgao(QStringLiteral("CPG.CodOrgao"),
                                                                     QStringLiteral(":Aplicacao"));
        p.insert(QStringLiteral("Aplicacao"), QStringLiteral("pg0240"));
    }
    // A date range takes whole days.
    const auto dia = [](const QDate& d) { return QDateTime(d, QTime(0, 0)); };
    if (o.inicioDe)
        condicao(" AND TPGED.DataInicio >= :InicioDe", "InicioDe", dia(*o.inicioDe));
    // The upper end is the next midnight, exclusive: up to 31/03/2024 becomes before 01/04/2024
    // 00:00, so a class starting on the 31st at 14:00 is kept.
    if (o.inicioAte)
        condicao(" AND TPGED.DataInicio < :InicioAte", "InicioAte", dia(o.inicioAte->addDays(1)));
    if (o.fimDe)
        condicao(" AND TPGED.DataFim >= :FimDe", "FimDe", dia(*o.fimDe));
    if (o.fimAte)
        condicao(" AND TPGED.DataFim < :FimAte", "FimAte", dia(o.fimAte->addDays(1)));
    // A given range of a date stands instead of today's condition on it.
    const bool semInicio = !o.inicioDe && !o.inicioAte;
    const bool semFim = !o.fimDe && !o.fimAte;
    const QDateTime agora = db::Clock::instance().now();
    if (o.situacao == Situacao::Ativos) {
        if (semInicio)
            condicao(" AND TPGED.DataInicio <= :Agora", "Agora", agora);
        // A class without an end date counts as still running.
        if (semFim)
            condicao(" AND (TPGED.DataFim >= :Agora OR TPGED.DataFim IS NULL)", "Agora", agora);
    } else if (o.situacao == Situacao::NaoAtivos) {
        // Not yet started or already ended.
        if (semInicio && semFim)
            condicao(" AND (TPGED.DataInicio > :Agora OR TPGED.DataFim < :Agora)", "Agora", agora);
        else if (semInicio)
            condicao(" AND TPGED.DataInicio > :Agora", "Agora", agora);
        else if (semFim)
            condicao(" AND TPGED.DataFim < :Agora", "Agora", agora);
    }
    // The unit's name and code must lead the order: the group breaks whenever the code changes, so
    // scattered rows would repeat a unit's header and split its total.
    sql += QStringLiteral(" ORDER BY O.NomeOrgao, O.CodOrgao, CPGE.NomeCurso, TPGED.DataInicio, "
                          "CPGED.EdicaoCurso, TPGED.TurmaEdicaoCurso");
    // Closed first so that a second call with other options replaces the statement and its
    // parameters before the query opens again.
    QueryCursos.close();
    QueryCursos.setSql(sql);
    for (auto it = p.cbegin(); it != p.cend(); ++it)
        QueryCursos.setParam(it.key(), it.value());
    QueryCursos.open();
    return !QueryCursos.isEmpty();
}

} // namespace relgeral
