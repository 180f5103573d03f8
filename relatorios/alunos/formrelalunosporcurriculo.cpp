/*
 * Collects the choices of the report of students by curricular structure and runs it. The lookups
 * write their codes straight into m_opcoes and form a chain: the program opens the courses, and
 * the course opens the structures and areas, so a new pick empties whatever depended on the former
 * one. The period list is bounded by the assignments that match the choices made so far. Only
 * program and period are required; Solicita completes a copy of the options with the program's
 * text and the status, and builds the report from it.
 */
#include "relatorios/alunos/formrelalunosporcurriculo.h"

#include "components/localiza/pesquisa.h"
#include "platform/db/sql.h"
#include "platform/ui/messages.h"
#include "relatorios/alunos/pesquisasrelatorio.h"
#include "ui_formrelalunosporcurriculo.h"

namespace relalunos {

namespace {

using localiza::Campo;

const QString kAplicacaoPorCurriculo = QStringLiteral("pg0158");

} // namespace

TFormRelAlunosPorCurriculo::TFormRelAlunosPorCurriculo(const frame::Contexto& contexto,
                                                       QWidget* parent)
    : TFormSelecaoRelatorio(contexto, kAplicacaoPorCurriculo, false, parent),
      ui(std::make_unique<Ui::TFormRelAlunosPorCurriculo>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormRelAlunosPorCurriculo"));
    setAttribute(Qt::WA_DeleteOnClose);
    const std::pair<QAbstractButton*, void (TFormRelAlunosPorCurriculo::*)()> botoes[] = {
        {ui->ComboEdit1Botao, &TFormRelAlunosPorCurriculo::ComboEdit1ButtonClick},
        {ui->ComboEdit2Botao, &TFormRelAlunosPorCurriculo::ComboEdit2ButtonClick},
        {ui->ComboEdit3Botao, &TFormRelAlunosPorCurriculo::ComboEdit3ButtonClick},
        {ui->ComboEdit4Botao, &TFormRelAlunosPorCurriculo::ComboEdit4ButtonClick},
        {ui->cePeriodoLetivoBotao, &TFormRelAlunosPorCurriculo::cePeriodoLetivoButtonClick}};
    // The member pointer is copied into the handler, which runs long after this loop and its table
    // are gone.
    for (const auto& [botao, clique] : botoes)
        connect(botao, &QAbstractButton::clicked, this,
                ui::reporting([this, clique = clique] { (this->*clique)(); }));
    LigaBotoes(ui->Imprime, ui->Visualiza);
}

TFormRelAlunosPorCurriculo::~TFormRelAlunosPorCurriculo() = default;

void TFormRelAlunosPorCurriculo::Limpa(QLineEdit* edit, qlonglong* codigo)
{
    edit->clear();
    *codigo = 0;
}

void TFormRelAlunosPorCurriculo::ComboEdit1ButtonClick()
{
    auto d = PesquisaProgramas(Conexao(), this, EscopoTotal(), "Programa");
    // Supplies the values of the rights parameters used by the search's SQL, so it must precede
    // Escolhe, which runs it.
    localiza::ParametrosPesquisa(*d, ParametrosDireitos());
    // The clearing sits in the handler of the picked row, after the new code is stored, not before
    // the dialog as a whole.
    d->Escolhe([this](db::DataSet& q) {
        m_opcoes.orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
        ui->ComboEdit1->setText(q.field(QStringLiteral("NomeOrgao")).asString());
        // What hung on the former program goes.
        Limpa(ui->ComboEdit2, &m_opcoes.curso);
        Limpa(ui->ComboEdit3, &m_opcoes.curriculo);
        Limpa(ui->ComboEdit4, &m_opcoes.area);
        // Areas depend on the course, so the box and its button stay disabled until a course with
        // areas is picked.
        ui->ComboEdit4->setEnabled(false);
        ui->ComboEdit4Botao->setEnabled(false);
    });
}

void TFormRelAlunosPorCurriculo::ComboEdit2ButtonClick()
{
    if (ui->ComboEdit1->text().isEmpty()) {
        AvisaSemDados(QStringLiteral("Precisa selecionar um programa primeiro!"));
        return;
    }
    auto d = PesquisaCursos(Conexao(), this, EscopoTotal(),
                            QStringLiteral(" and C.CodOrgao = :CodOrgao "));
    // The rights parameters and the :CodOrgao of the added condition are bound together, in one
    // set.
    db::Params p = ParametrosDireitos();
    p.insert(QStringLiteral("CodOrgao"), m_opcoes.orgao);
    localiza::ParametrosPesquisa(*d, p);
    d->Escolhe([this](db::DataSet& q) {
        // Stored first, because the area query further down binds it.
        m_opcoes.curso = q.field(QStringLiteral("CodCurso")).asInteger();
        ui->ComboEdit2->setText(q.field(QStringLiteral("NomeCurso")).asString() +
                                QStringLiteral("  -  ") +
                                q.field(QStringLiteral("NomeNivelCursoPG")).asString());
        // Structure and area belong to the former course; left in place, their codes would still
        // reach the report.
        Limpa(ui->ComboEdit3, &m_opcoes.curriculo);
        Limpa(ui->ComboEdit4, &m_opcoes.area);
        // The area only for a course with areas.
        const bool areas = !db::select(Conexao(),
                                       QStringLiteral("select CodAreaConcentracao from "
                                                      "CONCENTRACAOCURSO where CodCurso = :C"),
                                       {{QStringLiteral("C"), m_opcoes.curso}})
                                .isEmpty();
        ui->ComboEdit4->setEnabled(areas);
        ui->ComboEdit4Botao->setEnabled(areas);
    });
}

// Guards the structure and area lookups, whose SQL binds the course's code. It goes by the box,
// which is emptied together with that code when another program is picked.
bool TFormRelAlunosPorCurriculo::TemCurso()
{
    if (!ui->ComboEdit2->text().isEmpty())
        return true;
    AvisaSemDados(QStringLiteral("Precisa selecionar um curso primeiro!"));
    return false;
}

void TFormRelAlunosPorCurriculo::ComboEdit3ButtonClick()
{
    if (!TemCurso())
        return;
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaCurriculo", "Selecione",
        {QStringLiteral("select CodCurriculoPG, NomeCurriculo from CURRICULOPG"),
         QStringLiteral("where CodCurso = :CodCurso"), QStringLiteral("order by NomeCurriculo")},
        {Campo("NomeCurriculo", "Estrutura Curricular")
             .tipo("VARCHAR(72)")
             .largura(300)
             .visivel()
             .consulta(),
         Campo("CodCurriculoPG").tipo("INTEGER")});
    localiza::ParametrosPesquisa(*d, {{QStringLiteral("CodCurso"), m_opcoes.curso}});
    d->Escolhe([this](db::DataSet& q) {
        m_opcoes.curriculo = q.field(QStringLiteral("CodCurriculoPG")).asInteger();
        ui->ComboEdit3->setText(q.field(QStringLiteral("NomeCurriculo")).asString());
    });
}

void TFormRelAlunosPorCurriculo::ComboEdit4ButtonClick()
{
    if (!TemCurso())
        return;
    // The join matches the program as well as the area code, so an equal code under another
    // program does not bring in that program's area.
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaArea", "Selecione",
        {QStringLiteral("select AC.NomeAreaConcentracao, AC.CodAreaConcentracao"),
         QStringLiteral("from AREACONCENTRACAO AC join CONCENTRACAOCURSO CC on (CC.CodPrograma = "
                        "AC.CodPrograma and CC.CodAreaConcentracao = AC.CodAreaConcentracao)"),
         QStringLiteral("where CC.CodCurso = :CodCurso"),
         QStringLiteral("order by AC.NomeAreaConcentracao")},
        {Campo("NomeAreaConcentracao", "Área de Concentração")
             .tipo("VARCHAR(255)")
             .largura(300)
             .sql("AC.NomeAreaConcentracao")
             .visivel()
             .consulta(),
         Campo("CodAreaConcentracao").tipo("INTEGER").sql("AC.CodAreaConcentracao")});
    localiza::ParametrosPesquisa(*d, {{QStringLiteral("CodCurso"), m_opcoes.curso}});
    d->Escolhe([this](db::DataSet& q) {
        m_opcoes.area = q.field(QStringLiteral("CodAreaConcentracao")).asInteger();
        ui->ComboEdit4->setText(q.field(QStringLiteral("NomeAreaConcentracao")).asString());
    });
}

void TFormRelAlunosPorCurriculo::cePeriodoLetivoButtonClick()
{
    // The earliest semester and quarter starts of the unit's assignments
    // (of the course and structure when chosen) bound the periods offered;
    // without any, every period is.
    QString sql = QStringLiteral(
        "select PL.SiglaPeriodo, min(PL.CodPeriodoLetivo) as Menor from ALUNOCURRICULOPG AC "
        "join CURSOPG CPG on (CPG.CodCurso = AC.CodCurso) join PERIODOLETIVO PL on "
        "(PL.CodPeriodoLetivo = AC.PeriodoLetivoInicio) where CPG.CodOrgao = :CodOrgao "
        "and PL.SiglaPeriodo in ('S', 'T')");
    db::Params p{{QStringLiteral("CodOrgao"), m_opcoes.orgao}};
    // A code of 0 means not chosen. Each condition is added together with its parameter, so the
    // SQL never names one that is not bound.
    if (m_opcoes.curso != 0) {
        sql += QStringLiteral(" and CPG.CodCurso = :CodCurso");
        p.insert(QStringLiteral("CodCurso"), m_opcoes.curso);
    }
    if (m_opcoes.curriculo != 0) {
        sql += QStringLiteral(" and AC.CodCurriculoPG = :CodCurriculo");
        p.insert(QStringLiteral("CodCurriculo"), m_opcoes.curriculo);
    }
    // The grouping is appended last, since it must follow the optional conditions. It yields at
    // most two rows, one for 'S' and one for 'T'.
    const db::RowSet menores =
        db::select(Conexao(), sql + QStringLiteral(" group by PL.SiglaPeriodo"), p);
    QStringList partes;
    db::Params limites;
    // Each row becomes one alternative, with its letter in the parameter names to keep them
    // distinct. With S starting at 120 and T at 95, MenorS is 120 and MenorT is 95, and a period
    // passes if it is an S of code 120 or more, or a T of code 95 or more.
    for (int i = 0; i < menores.size(); ++i) {
        const QString sigla = menores.text(i, QStringLiteral("SiglaPeriodo"));
        partes << QStringLiteral("(PL.CodPeriodoLetivo >= :Menor%1 and PL.SiglaPeriodo = :Sigla%1)")
                      .arg(sigla);
        limites.insert(QStringLiteral("Menor") + sigla, menores.value(i, QStringLiteral("Menor")));
        limites.insert(QStringLiteral("Sigla") + sigla, sigla);
    }
    // With no rows the joined condition is an empty string and there are no limits to bind.
    auto d = PesquisaPeriodos(Conexao(), this, {}, partes.join(QStringLiteral(" or ")));
    localiza::ParametrosPesquisa(*d, limites);
    d->Escolhe([this](db::DataSet& q) {
        m_opcoes.periodo = q.field(QStringLiteral("CodPeriodoLetivo")).asInteger();
        ui->cePeriodoLetivo->setText(q.field(QStringLiteral("PeriodoLetivo")).asString());
    });
}

// Course, structure and area may stay empty; their codes are then 0 in the options.
bool TFormRelAlunosPorCurriculo::consiste()
{
    if (ui->ComboEdit1->text().isEmpty()) {
        AvisaSemDados(QStringLiteral("Deve Selecionar um Programa!"));
        return false;
    }
    if (ui->cePeriodoLetivo->text().isEmpty()) {
        AvisaSemDados(QStringLiteral("Deve Selecionar um Período Letivo!"));
        return false;
    }
    return true;
}

void TFormRelAlunosPorCurriculo::Solicita(bool imprime)
{
    // A copy, so that m_opcoes keeps only what the lookups chose, while the text and status are
    // read afresh at each request.
    OpcoesCurriculo o = m_opcoes;
    o.programa = ui->ComboEdit1->text();
    // With neither active nor inactive checked, all students are asked for.
    o.situacao = ui->RbAtivos->isChecked()     ? OpcoesCurriculo::Situacao::Ativos
                 : ui->RbInativos->isChecked() ? OpcoesCurriculo::Situacao::Inativos
                                               : OpcoesCurriculo::Situacao::Todos;
    auto rel = std::make_unique<TQRAlunosPorCurriculo>(Conexao());
    // -1 takes the place of the unit's code when no logo is wanted.
    rel->CarregaLogotipoOrgao(ui->RbLogoSim->isChecked() ? int(o.orgao) : -1);
    rel->InicializaRelatorio(o);
    // Query1 can be tested only after the initialisation, and before the report is moved into the
    // call below.
    const bool temDados = !rel->Query1.isEmpty();
    ExecutaComDados(std::move(rel), temDados, imprime,
                    QStringLiteral("Não há dados para esta consulta!"));
}

} // namespace relalunos
