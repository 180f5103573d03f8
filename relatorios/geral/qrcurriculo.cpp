/*
 * Prints one curricular structure, an activity per detail line, with its prerequisites and line of
 * research in two child bands below. The constructor builds the bands once, with lambdas that read
 * the current row of Query1 when they are evaluated. InicializaRelatorio has to run before
 * printing: it stores the options, hides unwanted columns, opens the query and fits the title
 * block. During the run the detail band's hook makes a second query for the activity at hand and
 * passes its text on through m_preRequisitos.
 */
#include "relatorios/geral/qrcurriculo.h"

#include "platform/db/sql.h"
#include "platform/report/builders.h"

namespace relgeral {

namespace {

// Left edges shared by headings and details. Some widths are the gap to the next edge less 1, so
// the activity name gets 112 - 22 - 1 = 89; the columns from kCarater to kEtapa are 12 apart with
// a fixed field width of 11.
constexpr double kSigla = 0;
constexpr double kAtividade = 22;
constexpr double kCarater = 112;
constexpr double kColunaCreditos = 124;
constexpr double kGrupo = 136;
constexpr double kEtapa = 148;
constexpr double kColunaInicio = 160;
constexpr double kColunaFim = 176; // "Período" ends inside the margin
const QColor kCinza(0xEB, 0xEB, 0xE9);

// Year 2020 and order 1 give "2020/1". Two nulls give a bare "/", by which the end column
// recognises an activity without an end period.
QString periodo(const QVariant& ano, const QVariant& ordem)
{
    return ano.toString() + QLatin1Char('/') + ordem.toString();
}

// The discipline's version valid in the period, by the activity column.
QString versaoValida(const QString& alias, const QString& atividade)
{
    // A version from 10 to 20 is taken for the periods 10 to 20, both included; a null end leaves
    // it open. The LEFT JOIN keeps activities without a version, whose null columns make the
    // callers' COALESCE fall back on ATIVIDADEENSINO. Each statement built with this must bind
    // :PeriodoLetivo.
    return QStringLiteral(" LEFT JOIN DISCIPLINATEMPORAL %1 ON %1.CodAtividadeEnsino = %2 AND "
                          "%1.PeriodoLetivoInicio <= :PeriodoLetivo AND (%1.PeriodoLetivoFim >= "
                          ":PeriodoLetivo OR %1.PeriodoLetivoFim IS NULL)")
        .arg(alias, atividade);
}

} // namespace

QString TQRCurriculo::SqlAtividades()
{
    // Etapa turns a missing stage into 99 to sort it behind the lower ones, while the printed
    // column is the raw EtapaAconselhada and stays blank. AC.CodCarater is selected because a
    // SELECT DISTINCT may sort only by columns in its list. The period chooses just the version
    // giving name and credits; the activity's own start and end are printed but don't filter the
    // rows.
    return QStringLiteral(
               "SELECT DISTINCT AC.CodAtividadeEnsino, AC.PeriodoLetivoInicio, "
               "AC.EtapaAconselhada, COALESCE(AC.EtapaAconselhada, 99) AS Etapa, AC.CodCarater, "
               "AC.CodGrupoAlternativo, NCPG.NomeNivelCursoPG, CU.CodCurriculoPG, "
               "CU.NomeCurriculo, AE.SiglaAtividadeEnsino, COALESCE(DT.NomeDisciplina, "
               "AE.NomeAtividadeEnsino) AS AtividadeEnsino, COALESCE(DT.NrCreditos, "
               "AE.NrCreditosVigente) AS NrCreditos, CA.SiglaCarater, PI.AnoPeriodo AS "
               "AnoInicio, PI.OrdemPeriodo AS OrdemInicio, PF.AnoPeriodo AS AnoFim, "
               "PF.OrdemPeriodo AS OrdemFim, LP.NomeLinhaPesquisa, ARC.NomeAreaConcentracao FROM "
               "ATIVIDADECURRICULARPG AC JOIN CURSOPG C ON C.CodCurso = AC.CodCurso JOIN "
               "NIVELCURSOPG NCPG ON NCPG.CodNivelCursoPG = C.CodNivelCursoPG JOIN CURRICULOPG CU "
               "ON CU.CodCurriculoPG = AC.CodCurriculoPG AND CU.CodCurso = AC.CodCurso JOIN "
               "ATIVIDADEENSINO AE ON AE.CodAtividadeEnsino = AC.CodAtividadeEnsino JOIN CARATER "
               "CA ON CA.CodCarater = AC.CodCarater JOIN PERIODOLETIVO PI ON PI.CodPeriodoLetivo "
               "= AC.PeriodoLetivoInicio LEFT JOIN LINHAPESQUISA LP ON LP.CodLinha = AC.CodLinha "
               "LEFT JOIN AREACONCENTRACAO ARC ON ARC.CodPrograma = CU.CodPrograma AND "
               "ARC.CodAreaConcentracao = CU.CodAreaConcentracao LEFT JOIN PERIODOLETIVO PF ON "
               "PF.CodPeriodoLetivo = AC.PeriodoLetivoFim") +
           versaoValida(QStringLiteral("DT"), QStringLiteral("AC.CodAtividadeEnsino")) +
           QStringLiteral(" WHERE AC.CodCurso = :CodCurso AND AC.CodCurriculoPG = :CodCurriculo "
                          "ORDER BY Etapa, AC.CodCarater, AtividadeEnsino");
}

QString TQRCurriculo::SqlPreRequisitos()
{
    // The sort must begin with the group code, because PreRequisitos compares neighbouring rows to
    // find where a group starts and ends. The outer join on ATIVIDADEENSINO keeps components whose
    // code matches no activity.
    return QStringLiteral("SELECT CGP.CodGrupoPreRequisitoPG, CGP.CodAtivPreReq, "
                          "COALESCE(DT.NomeDisciplina, AE.NomeAtividadeEnsino) FROM "
                          "COMPONENTEGRUPOPREREQPG CGP JOIN PREREQPG PR ON PR.CodAtividadeEnsino "
                          "= CGP.CodAtividadeEnsino AND PR.PeriodoLetivoInicio = "
                          "CGP.PeriodoLetivoInicio LEFT JOIN ATIVIDADEENSINO AE ON "
                          "AE.CodAtividadeEnsino = CGP.CodAtivPreReq") +
           versaoValida(QStringLiteral("DT"), QStringLiteral("CGP.CodAtivPreReq")) +
           QStringLiteral(" WHERE CGP.CodAtividadeEnsino = :Atividade AND "
                          "CGP.PeriodoLetivoInicio = :Inicio AND (PR.PeriodoLetivoFim >= "
                          ":PeriodoLetivo OR PR.PeriodoLetivoFim IS NULL) ORDER BY "
                          "CGP.CodGrupoPreRequisitoPG, CGP.CodComponentePreReqPG");
}

TQRCurriculo::TQRCurriculo(QSqlDatabase database, QObject* parent)
    : TRelatorioPadraoQorva(database, parent), Query1(database), m_db(database)
{
    setObjectName(QStringLiteral("QRCurriculo"));
    firstPageHeader = true;
    dataSet = &Query1;
    const double w = printableWidth();
    // The returned lambda keeps nome as a bare pointer, so pass only string literals or text that
    // outlives the report. The field is looked up at each evaluation and so follows the current
    // row.
    const auto campo = [this](const char* nome) {
        return [this, nome] { return Query1.field(QLatin1String(nome)).asString(); };
    };
    // InicializaRelatorio fills in the program and course texts, which the query doesn't return.
    // The lines stand 5 apart with the area last at 21, and the shortening of this band for a
    // structure without an area counts on that.
    titleBand = report::band(
        QStringLiteral("QRBand1"), report::BandKind::Title, 40,
        {report::label(QStringLiteral("QRLabelPrograma"), QStringLiteral("Programa:"))
             .at(0, 1)
             .bold(),
         report::label(QStringLiteral("QRLabelProgramaTexto")).at(40, 1, w - 40),
         report::label(QStringLiteral("QRLabelCurso"), QStringLiteral("Curso:")).at(0, 6).bold(),
         report::label(QStringLiteral("QRLabelCursoTexto")).at(40, 6, w - 40),
         report::label(QStringLiteral("QRLabelNivel"), QStringLiteral("Nível:")).at(0, 11).bold(),
         report::expression(QStringLiteral("QRExprNivel"), campo("NomeNivelCursoPG"))
             .at(40, 11, w - 40),
         report::label(QStringLiteral("QRLabelEstrutura"), QStringLiteral("Estrutura Curricular:"))
             .at(0, 16)
             .bold(),
         report::expression(QStringLiteral("QRExprEstrutura"),
                            [this] {
                                return Query1.field(QStringLiteral("CodCurriculoPG")).asString() +
                                       QStringLiteral(" - ") +
                                       Query1.field(QStringLiteral("NomeCurriculo")).asString();
                            })
             .at(40, 16, w - 40),
         report::label(QStringLiteral("QRLabelArea"), QStringLiteral("Área de Concentração:"))
             .at(0, 21)
             .bold(),
         report::expression(QStringLiteral("QRExprArea"), campo("NomeAreaConcentracao"))
             .at(40, 21, w - 40)});
    // The headings: the four short ones on two lines, broken as written.
    const struct
    {
        // Suffix of the control names. AjustaCriterios finds the heading and the detail field by
        // the same word, so the two must agree.
        const char* nome;
        const char* linha1;
        const char* linha2;
        double x;
    } titulos[] = {{"Sigla", "Sigla", "", kSigla},
                   {"Atividade", "Atividade", "Pré-Requisitos", kAtividade},
                   {"Carater", "Cará", "ter", kCarater},
                   {"Creditos", "Cré", "ditos", kColunaCreditos},
                   {"Grupo", "Gru", "po", kGrupo},
                   {"Etapa", "Eta", "pa", kEtapa},
                   {"Inicio", "Período", "Início", kColunaInicio},
                   {"Fim", "Período", "Fim", kColunaFim}};
    for (const auto& t : titulos) {
        titleBand->add(report::label(QStringLiteral("QRLabelTit") + QLatin1String(t.nome),
                                     QString::fromUtf8(t.linha1))
                           .at(t.x, 29)
                           .bold());
        if (*t.linha2)
            titleBand->add(report::label(QStringLiteral("QRLabelTit2") + QLatin1String(t.nome),
                                         QString::fromUtf8(t.linha2))
                               .at(t.x, 33.5)
                               .bold());
    }
    const auto fundo = [w](const QString& nome, double altura) {
        return report::shape(nome, report::ShapeKind::Rectangle).at(0, 0, w, altura);
    };
    detail = report::band(
        QStringLiteral("QRSubDetail1"), report::BandKind::Detail, 5,
        {fundo(QStringLiteral("QRShapeAtividade"), 5),
         report::expression(QStringLiteral("QRExprSigla"), campo("SiglaAtividadeEnsino"))
             .at(kSigla, 0.5, kAtividade - 1),
         report::expression(QStringLiteral("QRExprAtividade"), campo("AtividadeEnsino"))
             .at(kAtividade, 0.5, kCarater - kAtividade - 1),
         report::expression(QStringLiteral("QRExprCarater"), campo("SiglaCarater"))
             .at(kCarater, 0.5, 11),
         report::expression(QStringLiteral("QRExprCreditos"), campo("NrCreditos"))
             .at(kColunaCreditos, 0.5, 11),
         report::expression(QStringLiteral("QRExprGrupo"), campo("CodGrupoAlternativo"))
             .at(kGrupo, 0.5, 11),
         report::expression(QStringLiteral("QRExprEtapa"), campo("EtapaAconselhada"))
             .at(kEtapa, 0.5, 11),
         report::expression(QStringLiteral("QRExprInicio"),
                            [this] {
                                return periodo(Query1.field(QStringLiteral("AnoInicio")).value(),
                                               Query1.field(QStringLiteral("OrdemInicio")).value());
                            })
             .at(kColunaInicio, 0.5, kColunaFim - kColunaInicio - 1),
         report::expression(QStringLiteral("QRExprFim"), [this] {
             const QString fim = periodo(Query1.field(QStringLiteral("AnoFim")).value(),
                                         Query1.field(QStringLiteral("OrdemFim")).value());
             // An activity without an end has no row in PF, so its text is "/" and the field stays
             // blank. The option is read when the line prints, not when the band is built.
             return m_opcoes.fim && fim != QLatin1String("/") ? fim : QString();
         }).at(kColunaFim, 0.5, w - kColunaFim)});
    auto preRequisitos = report::band(
        QStringLiteral("QRSubDetail2"), report::BandKind::Child, 5,
        {fundo(QStringLiteral("QRShapePreReq"), 5), report::memo(QStringLiteral("QRMemoPreReq"))
                                                        .at(kAtividade, 0.5, kCarater - kAtividade)
                                                        .stretch()});
    auto linha = report::band(
        QStringLiteral("QRSubDetail3"), report::BandKind::Child, 5,
        {fundo(QStringLiteral("QRShapeLinha"), 5),
         report::label(QStringLiteral("QRLabelLinha"), QStringLiteral("Linha de Pesquisa:"))
             .at(kAtividade, 0.5)
             .bold(),
         report::expression(QStringLiteral("QRExprLinha"), campo("NomeLinhaPesquisa"))
             .at(kAtividade + 32, 0.5, w - kAtividade - 32)});
    // Prepares the two child bands along with the activity's own, reaching them as child and
    // child->child, so the chain set at the end of the constructor must keep its order.
    detail->beforePrint = [this](report::Band& b, bool&) {
        // The first activity counts 0 and is white, the second counts 1 and is grey.
        const bool cinza = m_atividades++ % 2 == 1;
        const QColor cor = cinza ? kCinza : QColor(Qt::white);
        b.control(QStringLiteral("QRShapeAtividade"))->fill = cor;
        b.child->control(QStringLiteral("QRShapePreReq"))->fill = cor;
        b.child->child->control(QStringLiteral("QRShapeLinha"))->fill = cor;
        // This call also fills m_preRequisitos, so it must stay ahead of the line that copies the
        // text into the memo.
        b.child->visible = PreRequisitos();
        b.child->control(QStringLiteral("QRMemoPreReq"))->text = m_preRequisitos;
    };
    linha->beforePrint = [this](report::Band&, bool& imprime) {
        imprime = !Query1.field(QStringLiteral("NomeLinhaPesquisa")).asString().isEmpty();
    };
    preRequisitos->child = linha;
    detail->child = preRequisitos;
    // Makes each run start on white again, whatever shade the last one ended with.
    beforeRun = [this] { m_atividades = 0; };
}

// Alternatives within a group are joined by "ou" and the groups by "e". Group 1 with A and B and
// group 2 with C give, padding aside, the lines "(A", "ou B)" and "e (C)". One query is made per
// activity printed.
bool TQRCurriculo::PreRequisitos()
{
    const db::RowSet linhas = db::select(
        m_db, SqlPreRequisitos(),
        {{QStringLiteral("Atividade"), Query1.field(QStringLiteral("CodAtividadeEnsino")).value()},
         {QStringLiteral("Inicio"), Query1.field(QStringLiteral("PeriodoLetivoInicio")).value()},
         {QStringLiteral("PeriodoLetivo"), m_opcoes.periodo}});
    QStringList texto;
    const auto& rows = linhas.rows();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QVariant grupo = rows.at(i).at(0);
        QString prefixo = i == 0                          ? QStringLiteral("      (")
                          : grupo != rows.at(i - 1).at(0) ? QStringLiteral("e    (")
                                                          : QStringLiteral("ou   ");
        // The size test comes first because the last row has no row i + 1 to compare with.
        const bool fecha = i + 1 == rows.size() || rows.at(i + 1).at(0) != grupo;
        texto << prefixo + rows.at(i).at(2).toString() + (fecha ? QStringLiteral(")") : QString());
    }
    m_preRequisitos = texto.join(QLatin1Char('\n'));
    // The first test keeps last() from being called on an empty list. A null code on the last row
    // converts to 0 and gives false too, although the text has been built by then.
    return !rows.isEmpty() && rows.last().at(1).toLongLong() != 0;
}

// Visibility is set both ways, so a later call with other options brings hidden columns back. The
// abbreviation has no option of its own and follows the activity's.
void TQRCurriculo::AjustaCriterios(const OpcoesCurriculo& o)
{
    const std::pair<const char*, bool> colunas[] = {
        {"Creditos", o.creditos}, {"Carater", o.carater}, {"Etapa", o.etapa},
        {"Inicio", o.inicio},     {"Fim", o.fim},         {"Sigla", o.atividade}};
    for (const auto& [nome, mostra] : colunas) {
        const QString n = QLatin1String(nome);
        titleBand->control(QStringLiteral("QRLabelTit") + n)->visible = mostra;
        // Sigla was given no second heading line, so there may be nothing to hide here.
        if (auto* segunda = titleBand->control(QStringLiteral("QRLabelTit2") + n))
            segunda->visible = mostra;
        detail->control(QStringLiteral("QRExpr") + n)->visible = mostra;
    }
    detail->control(QStringLiteral("QRExprAtividade"))->visible = o.atividade;
}

bool TQRCurriculo::InicializaRelatorio(const OpcoesCurriculo& o)
{
    // Kept as a member because the end column and PreRequisitos need the options later, while the
    // report prints.
    m_opcoes = o;
    DefineTituloRelatorio(QStringLiteral("Relatório de Estrutura Curricular"));
    AjustaCriterios(o);
    titleBand->control(QStringLiteral("QRLabelProgramaTexto"))->text = o.programa;
    titleBand->control(QStringLiteral("QRLabelCursoTexto"))->text = o.nomeCurso;
    Query1.close();
    Query1.setSql(SqlAtividades());
    Query1.setParam(QStringLiteral("CodCurso"), o.curso);
    Query1.setParam(QStringLiteral("CodCurriculo"), o.curriculo);
    Query1.setParam(QStringLiteral("PeriodoLetivo"), o.periodo);
    Query1.open();
    // A structure without an area: its line goes and the block shrinks.
    if (!Query1.isEmpty() &&
        Query1.field(QStringLiteral("NomeAreaConcentracao")).asString().isEmpty()) {
        // The limit of 25 lies between the area line at 21 and the headings, so only the headings
        // move: 29 becomes 24 and 33.5 becomes 28.5. One row is enough to decide this, since the
        // area belongs to the structure and not to the activity.
        for (report::Control& c : titleBand->controls) {
            if (c.name == QLatin1String("QRLabelArea") || c.name == QLatin1String("QRExprArea"))
                c.visible = false;
            else if (c.rect.top() > 25)
                c.rect.moveTop(c.rect.top() - 5);
        }
        titleBand->height -= 5;
    }
    return !Query1.isEmpty();
}

} // namespace relgeral
