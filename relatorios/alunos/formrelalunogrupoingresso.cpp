/*
 * Lets the user narrow the entry group report by program, course and entry group, then builds and
 * runs it. Each lookup describes a search dialog with its SQL, fields and named filters, switches
 * on the filters that apply and stores the codes of the picked row. No level is required, but a
 * program narrows the courses, and both narrow the groups. The unit in m_orgao is set by a program
 * or by a course, so the text of the boxes, not the code, tells which was chosen, and the clearing
 * buttons reset the unit only when both boxes are empty.
 */
#include "relatorios/alunos/formrelalunogrupoingresso.h"

#include "components/localiza/pesquisa.h"
#include "platform/ui/messages.h"
#include "relatorios/alunos/qralunogrupoingresso.h"
#include "ui_formrelalunogrupoingresso.h"

namespace relalunos {

namespace {

using localiza::Campo;

// A filter on a code chosen in the window, active while it is chosen.
void AtivaEscopo(localiza::TLocalizaBDDialog& d, const char* filtro, const char* parametro,
                 qlonglong codigo, bool ativo)
{
    // The filter name must be one appended to the dialog's definition, and the parameter must be
    // the name in braces in its SQL: "Escopo" with "CodOrgao" and code 12 makes
    // O.CodOrgao={CodOrgao} compare with 12. The value is set even when the filter stays inactive.
    localiza::TFiltro& f = d.FiltroPorNome(QLatin1String(filtro));
    f.Parametros.ParametroPorNome(QLatin1String(parametro)).ValorNumero(codigo);
    f.Active = ativo;
}

} // namespace

TFormRelAlunoGrupoIngresso::TFormRelAlunoGrupoIngresso(const frame::Contexto& contexto,
                                                       QWidget* parent)
    : TFormSelecaoRelatorio(contexto, QStringLiteral("pg0254"), false, parent),
      ui(std::make_unique<Ui::TFormRelAlunoGrupoIngresso>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormRelAlunoGrupoIngresso"));
    // Qt deletes the form once its close is accepted, so it must be created with new and not used
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    const std::pair<QAbstractButton*, void (TFormRelAlunoGrupoIngresso::*)()> botoes[] = {
        {ui->EditProgramaBotao, &TFormRelAlunoGrupoIngresso::EditProgramaButtonClick},
        {ui->EditCursoBotao, &TFormRelAlunoGrupoIngresso::EditCursoButtonClick},
        {ui->EditGrupoBotao, &TFormRelAlunoGrupoIngresso::EditGrupoButtonClick},
        {ui->SBPrograma, &TFormRelAlunoGrupoIngresso::SBProgramaClick},
        {ui->SBCurso, &TFormRelAlunoGrupoIngresso::SBCursoClick},
        {ui->SBGrupo, &TFormRelAlunoGrupoIngresso::SBGrupoClick}};
    for (const auto& [botao, clique] : botoes)
        connect(botao, &QAbstractButton::clicked, this,
                [this, clique] { ui::reportErrors([this, clique] { (this->*clique)(); }); });
    LigaBotoes(ui->BImprimir, ui->BVisualizar);
}

TFormRelAlunoGrupoIngresso::~TFormRelAlunoGrupoIngresso() = default;

void TFormRelAlunoGrupoIngresso::EditProgramaButtonClick()
{
    localiza::DefinicaoLocaliza d = localiza::DefinicaoPesquisa(
        "Selecione o Programa",
        {QStringLiteral("Select distinct Upper(O.NomeOrgao) as NomeOrgao, O.CodOrgaoReferencia, "
                        "O.CodOrgao"),
         QStringLiteral("from ADMINI.ORGAO O join PROGRAMAPG PPG on PPG.CodOrgao = O.CodOrgao"),
         QStringLiteral("order by NomeOrgao")},
        {Campo("NomeOrgao", "Nome Órgão")
             .tipo("VARCHAR(72)")
             .largura(400)
             .sql("Upper(O.NomeOrgao)")
             .visivel()
             .consulta(),
         Campo("CodOrgao").tipo("INTEGER")},
        !EscopoTotal());
    // The filter has to be in the definition before the dialog is made from it; it is then
    // addressed on the dialog by this same name.
    d.Filtros.append({.NomeFiltro = QStringLiteral("DireitosOrgao"),
                      .SQLFiltro = SqlFiltroDireitosOrgao(QStringLiteral("PPG.CodOrgao"))});
    auto dialogo = localiza::CriaPesquisa(Conexao(), this, "LocalizaPrograma", d);
    AtivaFiltroDireitos(*dialogo, QStringLiteral("DireitosOrgao"));
    dialogo->Escolhe([this](db::DataSet& q) {
        m_orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
        ui->EditPrograma->setText(q.field(QStringLiteral("NomeOrgao")).asString());
    });
}

void TFormRelAlunoGrupoIngresso::EditCursoButtonClick()
{
    // The box is tested rather than m_orgao, because picking a course also fills m_orgao. After a
    // course of unit 12 is picked with no program, m_orgao is 12 but the box is empty, so the next
    // course list is not limited to unit 12.
    const bool programa = !ui->EditPrograma->text().isEmpty();
    localiza::DefinicaoLocaliza d = localiza::DefinicaoPesquisa(
        "Selecione o Curso",
        {QStringLiteral("select CU.NomeCurso, C.CodCurso, Upper(NCPG.NomeNivelCursoPG) as "
                        "NomeNivelCursoPG, O.CodOrgaoHierarquicamSuperior, Upper(O.NomeOrgao) as "
                        "NomeOrgao, O.CodOrgao, C.CodNivelCursoPG"),
         QStringLiteral("from CURSOQORVA CU join CURSOPG C on C.CodCurso = CU.CodCurso join "
                        "NIVELCURSOPG NCPG on NCPG.CodNivelCursoPG = C.CodNivelCursoPG and "
                        "NCPG.AmbitoNivelCursoPG = 'S' join ADMINI.ORGAO O on O.CodOrgao = "
                        "C.CodOrgao"),
         QStringLiteral("order by NomeCurso")},
        {Campo("NomeCurso", "Curso")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("CU.NomeCurso")
             .visivel()
             .consulta(),
         Campo("NomeNivelCursoPG", "Nível do Curso")
             .tipo("VARCHAR(72)")
             .largura(150)
             .sql("Upper(NCPG.NomeNivelCursoPG)")
             .visivel(),
         Campo("CodCurso").tipo("INTEGER"), Campo("CodOrgao").tipo("INTEGER")},
        !EscopoTotal() || programa);
    d.Filtros.append({.NomeFiltro = QStringLiteral("DireitosOrgao"),
                      .SQLFiltro = SqlFiltroDireitosOrgao(QStringLiteral("O.CodOrgao"))});
    // Added in every case and switched on below only when a program is shown.
    d.Filtros.append({.NomeFiltro = QStringLiteral("Escopo"),
                      .SQLFiltro = QStringLiteral("O.CodOrgao={CodOrgao}")});
    auto dialogo = localiza::CriaPesquisa(Conexao(), this, "LocalizaCurso", d);
    AtivaFiltroDireitos(*dialogo, QStringLiteral("DireitosOrgao"));
    AtivaEscopo(*dialogo, "Escopo", "CodOrgao", m_orgao, programa);
    dialogo->Escolhe([this](db::DataSet& q) {
        m_curso = q.field(QStringLiteral("CodCurso")).asInteger();
        // The course's own unit, whatever program was chosen.
        m_orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
        ui->EditCurso->setText(q.field(QStringLiteral("NomeCurso")).asString());
    });
}

void TFormRelAlunoGrupoIngresso::EditGrupoButtonClick()
{
    const bool programa = !ui->EditPrograma->text().isEmpty();
    const bool curso = !ui->EditCurso->text().isEmpty();
    // Year and order as text, so 2010 and 1 give "2010/1". The same expression serves as the
    // selected column and as the SQL of the PeriodoLetivo field, so the two must stay equal.
    const QString periodo = QStringLiteral(
        "CAST(PL.AnoPeriodo AS VARCHAR(4)) || '/' || CAST(PL.OrdemPeriodo AS VARCHAR(1))");
    // The left joins keep groups that have no institution, state or city; the period and the
    // course are inner joins, so a group lacking either is not listed. The order follows the
    // period's code, highest first, not the text shown.
    localiza::DefinicaoLocaliza d = localiza::DefinicaoPesquisa(
        "Selecione o Grupo de Ingresso",
        {QStringLiteral("select ") + periodo +
             QStringLiteral(" as PeriodoLetivo, O.NomeOrgao, GI.CodCurso, GI.NrSeqGrupoIngresso, "
                            "GI.CodGrupoIngresso, GI.PeriodoLetivoIngresso, UF.NomeEstado, "
                            "M.NomeMunicipio, CPG.CodOrgao"),
         QStringLiteral("from GRUPOINGRESSOPG GI join PERIODOLETIVO PL on PL.CodPeriodoLetivo = "
                        "GI.PeriodoLetivoIngresso join CURSOPG CPG on CPG.CodCurso = GI.CodCurso "
                        "left join ADMINI.ORGAO O on O.CodOrgao = GI.CodOrgaoInstituicao left "
                        "join ADMINI.UF UF on UF.UF = GI.UF left join ADMINI.MUNICIPIO M on "
                        "M.CodMunicipio = GI.CodCidade"),
         QStringLiteral("order by PeriodoLetivoIngresso desc")},
        {Campo("CodGrupoIngresso", "Grupo")
             .tipo("VARCHAR(8)")
             .largura(80)
             .sql("GI.CodGrupoIngresso")
             .visivel()
             .consulta(),
         Campo("PeriodoLetivo", "Período Letivo")
             .tipo("VARCHAR(9)")
             .largura(90)
             .sql(periodo)
             .visivel(),
         Campo("NomeOrgao", "Instituição")
             .tipo("VARCHAR(72)")
             .largura(200)
             .sql("O.NomeOrgao")
             .visivel(),
         Campo("NomeEstado", "Estado")
             .tipo("VARCHAR(72)")
             .largura(100)
             .sql("UF.NomeEstado")
             .visivel(),
         Campo("NomeMunicipio", "Município")
             .tipo("VARCHAR(72)")
             .largura(120)
             .sql("M.NomeMunicipio")
             .visivel(),
         Campo("CodCurso").tipo("INTEGER"), Campo("NrSeqGrupoIngresso").tipo("INTEGER")},
        !EscopoTotal() || programa || curso);
    d.Filtros.append({.NomeFiltro = QStringLiteral("DireitosOrgao"),
                      .SQLFiltro = SqlFiltroDireitosOrgao(QStringLiteral("CPG.CodOrgao"))});
    d.Filtros.append({.NomeFiltro = QStringLiteral("EscopoOrgao"),
                      .SQLFiltro = QStringLiteral("CPG.CodOrgao={CodOrgao}")});
    d.Filtros.append({.NomeFiltro = QStringLiteral("EscopoCurso"),
                      .SQLFiltro = QStringLiteral("GI.CodCurso={CodCurso}")});
    auto dialogo = localiza::CriaPesquisa(Conexao(), this, "LocalizaGrupo", d);
    AtivaFiltroDireitos(*dialogo, QStringLiteral("DireitosOrgao"));
    // The two scopes are independent: with both a program and a course shown, a group has to
    // satisfy both conditions.
    AtivaEscopo(*dialogo, "EscopoOrgao", "CodOrgao", m_orgao, programa);
    AtivaEscopo(*dialogo, "EscopoCurso", "CodCurso", m_curso, curso);
    dialogo->Escolhe([this](db::DataSet& q) {
        // The text code also marks that a group is chosen; Solicita derives temGrupo from it.
        m_codGrupo = q.field(QStringLiteral("CodGrupoIngresso")).asString();
        m_grupo = q.field(QStringLiteral("NrSeqGrupoIngresso")).asInteger();
        // Kept apart from m_curso, so picking a group does not act as picking a course: the course
        // box and its filter stay as they were.
        m_cursoDoGrupo = q.field(QStringLiteral("CodCurso")).asInteger();
        ui->EditGrupo->setText(m_codGrupo + QStringLiteral(" - ") +
                               q.field(QStringLiteral("PeriodoLetivo")).asString());
    });
}

void TFormRelAlunoGrupoIngresso::SBProgramaClick()
{
    ui->EditPrograma->clear();
    // A course still shown goes on using the unit, which its own lookup also sets, so the code is
    // reset only without one.
    if (ui->EditCurso->text().isEmpty())
        m_orgao = 0;
}

void TFormRelAlunoGrupoIngresso::SBCursoClick()
{
    ui->EditCurso->clear();
    m_curso = 0;
    // The mirror of SBProgramaClick: a program still shown keeps the unit alive.
    if (ui->EditPrograma->text().isEmpty())
        m_orgao = 0;
}

void TFormRelAlunoGrupoIngresso::SBGrupoClick()
{
    ui->EditGrupo->clear();
    m_codGrupo.clear();
    m_grupo = m_cursoDoGrupo = 0;
    // Codes whose box still shows a choice survive the clearing of the group; the unit goes only
    // when neither a program nor a course is shown.
    if (ui->EditCurso->text().isEmpty())
        m_curso = 0;
    if (ui->EditPrograma->text().isEmpty() && ui->EditCurso->text().isEmpty())
        m_orgao = 0;
}

bool TFormRelAlunoGrupoIngresso::consiste()
{
    const std::optional<QDate> inicio = DataDaCaixa(ui->DataInicio);
    const std::optional<QDate> fim = DataDaCaixa(ui->DataFim);
    // Only a full, reversed range is refused. A range with one end or none passes, and so does a
    // single day: 10 March to 10 March is accepted, 10 March to 9 March is not.
    if (inicio && fim && *fim < *inicio) {
        AvisaSemDados(QStringLiteral("Período de data inválido!"));
        return false;
    }
    return true;
}

void TFormRelAlunoGrupoIngresso::Solicita(bool imprime)
{
    OpcoesGrupoIngresso o;
    o.orgao = m_orgao;
    o.curso = m_curso;
    // Tells the report whether grupo and cursoDoGrupo mean anything; without a group both are 0.
    o.temGrupo = !m_codGrupo.isEmpty();
    o.grupo = m_grupo;
    o.cursoDoGrupo = m_cursoDoGrupo;
    o.inicio = DataDaCaixa(ui->DataInicio);
    o.fim = DataDaCaixa(ui->DataFim);
    o.ativos = ui->RBAtivo->isChecked();
    o.escopoTotal = EscopoTotal();
    o.aplicacao = Aplicacao();
    auto relatorio = std::make_unique<TQRAlunoGrupoIngresso>(Conexao());
    // The unit may come from the course alone, and is 0 when neither a program nor a course was
    // chosen.
    relatorio->CarregaLogotipoOrgao(Logotipo(ui->LogoSim->isChecked(), int(m_orgao)));
    // Here the initialisation itself returns whether there are data. The result is taken before
    // the call below, which moves the report away.
    const bool temDados = relatorio->InicializaRelatorio(o);
    ExecutaComDados(std::move(relatorio), temDados, imprime,
                    QStringLiteral("Não há dados para consulta!"));
}

} // namespace relalunos
