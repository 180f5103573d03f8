/*
 * Enrols and removes many students of one class at a time. The user narrows down program, period,
 * activity and class, each choice clearing those below it; abreLista then lists the students of
 * the chosen kind, joined to their enrolment in that class. A double click sets a mark in the
 * MudaCor column, whose meaning depends on whether the student is already enrolled, and moves the
 * count of taken places. Salvamento turns the marks into removals and insertions, one save per
 * student, and then reads the list again with the marks of those who failed put back.
 */
#include "ensino/formmatriculaporturma.h"

#include "components/localiza/pesquisa.h"
#include "ensino/camposperiodo.h"
#include "ensino/comum.h"
#include "frame/aberturacomlinhas.h"
#include "frame/clausuladireitos.h"
#include "frame/dados.h"
#include "frame/diversasutils.h"
#include "frame/salvamento.h"
#include "frame/verificaerro.h"
#include "platform/db/clock.h"
#include "platform/db/dberror.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"
#include "platform/util/validationerror.h"
#include "ui_formmatriculaporturma.h"

#include <QFont>
#include <QMdiSubWindow>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>

namespace ensino {

namespace {

// Shared by the double click, which refuses a mark when the counter is full, and by the save,
// which counts the places again in the database.
const QString kEsgotado = QStringLiteral("Número de vagas oferecidas esgotado!");
const QString kDuplicada = QStringLiteral("Não é possível matricular a mesma pessoa mais de uma "
                                          "vez \nem uma mesma turma em um mesmo período!");

// Whether the person has a row in the class, whatever its relation, under
// the link the list shows, and every column of that row: a removal deletes
// it only as read, so that a grade, attendance or relation another desk gave
// since is not lost with it.
const QString kColunasMatricula = QStringLiteral(
    "CASE WHEN H.CodPessoa IS NULL THEN 'N' ELSE 'S' END AS Matriculado, H.TipoRelacao AS "
    "RelacaoMatricula, 0 AS MudaCor, H.CodPessoa AS MatriculaPessoa, H.PeriodoLetivoValidade AS "
    "MatriculaPeriodo, H.CodAtividadeEnsino AS MatriculaAtividade, H.CodTurma AS "
    "MatriculaTurma, H.NrSeqTurma AS MatriculaNrSeqTurma, H.NrSeqAlunoCursoPG AS "
    "MatriculaVinculo, H.NrSeqAlunoDisciplinaPG AS MatriculaVinculoEspecial, H.Conceito AS "
    "MatriculaConceito, H.Frequencia AS MatriculaFrequencia, H.CodTipoVaga AS "
    "MatriculaTipoVaga, H.CodTipoAutorizacao AS MatriculaTipoAutorizacao, "
    "H.NrProcessoJudicial AS MatriculaProcesso");

// The key of the enrolment row as the list reads it.
const QStringList kChaveDaMatricula{
    QStringLiteral("MatriculaPessoa"), QStringLiteral("MatriculaPeriodo"),
    QStringLiteral("MatriculaAtividade"), QStringLiteral("MatriculaTurma"),
    QStringLiteral("MatriculaNrSeqTurma")};

// The person's row in the class (one at most: the class is in its key).
QString juncaoMatricula(const char* vinculo)
{
    // The conditions on H stay in the ON part: moved to WHERE, they would drop the students
    // without an enrolment, who must appear to be marked. With "NrSeqAlunoCursoPG" both places of
    // %1 are filled, giving H.NrSeqAlunoCursoPG = A.NrSeqAlunoCursoPG.
    return QStringLiteral(" LEFT JOIN HISTORICOMATRICULATURMAPG H ON H.CodPessoa = A.CodPessoa "
                          "AND H.%1 = A.%1 AND H.PeriodoLetivoValidade = :CodPeriodo AND "
                          "H.CodAtividadeEnsino = :CodAtividade AND H.CodTurma = :CodTurma AND "
                          "H.NrSeqTurma = :NrSeqTurma")
        .arg(QLatin1String(vinculo));
}

// The three lists, by the kind of student: statement, start and end columns.
struct Consulta
{
    // Ends inside its WHERE clause, so abreLista can append further AND conditions to it.
    QString sql;
    // A bare column name; abreLista adds the "A." of the student table, which is why each
    // statement must use that alias.
    QString inicio;
    QString fim;
};

// Course students (ALUNOPG) of a stricto-sensu level with their unit.
QString alunosDeCurso(const char* condicao)
{
    // The caller's condition closes the statement, so it has to be the last piece. The link number
    // is renamed NrSeqAluno to give the three kinds of student one common column.
    return QStringLiteral("SELECT P.CodPessoa, P.NomePessoa, A.NrSeqAlunoCursoPG AS NrSeqAluno, "
                          "O.CodOrgao, O.NomeOrgao, N.NomeNivelCursoPG, A.DataIngresso, "
                          "N.NomeNivelCursoPG || ' - ' || O.NomeOrgao AS Programa_nivel, ") +
           kColunasMatricula +
           QStringLiteral(" FROM ALUNOPG A JOIN ADMINI.v_PESSOA P ON P.CodPessoa = A.CodPessoa "
                          "JOIN NIVELCURSOPG N ON N.CodNivelCursoPG = A.CodNivelCursoPG AND "
                          "N.CodNivelCursoPG < 4 JOIN ADMINI.ORGAO O ON O.CodOrgao = "
                          "A.CodOrgaoEnsino") +
           juncaoMatricula("NrSeqAlunoCursoPG") + QStringLiteral(" WHERE ") +
           QLatin1String(condicao);
}

// Chooses the statement for the kind of student. Whatever the kind, the columns must carry the
// names of the fields the constructor adds to QueryAlunos.
Consulta consulta(ModoMatricula modo)
{
    switch (modo) {
    case ModoMatricula::Regular:
        // Despite its name, :CodPrograma receives the unit code m_orgao, which is why it is
        // compared with a unit column.
        return {alunosDeCurso("A.CodOrgaoEnsino = :CodPrograma"), QStringLiteral("DataIngresso"),
                QStringLiteral("DataSaida")};
    case ModoMatricula::Especial:
        // DataInicio is listed under the name DataIngresso so that it fits the common field, while
        // the date filters use the real column names given at the end.
        return {QStringLiteral("SELECT DISTINCT P.CodPessoa, P.NomePessoa, "
                               "A.NrSeqAlunoDisciplinaPG AS NrSeqAluno, O.CodOrgao, O.NomeOrgao, "
                               "'Aluno Especial' AS NomeNivelCursoPG, A.DataInicio AS "
                               "DataIngresso, 'Aluno Especial - ' || O.NomeOrgao AS "
                               "Programa_nivel, ") +
                    kColunasMatricula +
                    QStringLiteral(" FROM ALUNODISCIPLINAPG A JOIN ADMINI.v_PESSOA P ON "
                                   "P.CodPessoa = A.CodPessoa JOIN ADMINI.ORGAO O ON O.CodOrgao "
                                   "= A.CodOrgao") +
                    juncaoMatricula("NrSeqAlunoDisciplinaPG") +
                    QStringLiteral(" WHERE A.CodOrgao = :CodPrograma AND "
                                   "A.PeriodoLetivoInicio <= :Periodo AND A.CodTipoVinculo = '1'"),
                QStringLiteral("DataInicio"), QStringLiteral("DataFim")};
    case ModoMatricula::OutroPrograma:
        // The chosen program's own courses are left out by program code,
        // whichever unit keeps them.
        return {alunosDeCurso("A.CodOrgaoEnsino = :CodProgramaOrigem AND NOT EXISTS (SELECT 1 "
                              "FROM PROGRAMAPG PG WHERE PG.CodOrgao = :CodPrograma AND "
                              "PG.CodPrograma = A.CodPrograma)"),
                QStringLiteral("DataIngresso"), QStringLiteral("DataSaida")};
    }
    // Reached only by a value outside the enumeration; it satisfies the compiler with an empty
    // statement.
    return {};
}

// The rows' colours and the current row in bold.
class CorDoAluno : public QStyledItemDelegate
{
public:
    CorDoAluno(TFormMatriculaPorTurma& janela, QObject* parent)
        : QStyledItemDelegate(parent), m_janela(janela)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override
    {
        // The base call fills the option from the model and must come first, or it would overwrite
        // the colours set below.
        QStyledItemDelegate::initStyleOption(opcao, indice);
        const QColor cor = m_janela.CorDaLinha(indice.row());
        opcao->backgroundBrush = cor;
        // The selected row keeps its own colour, so that selecting it does not hide whether it is
        // enrolled or marked; the bold font shows the selection instead.
        opcao->palette.setColor(QPalette::Highlight, cor);
        opcao->palette.setColor(QPalette::Text, Qt::black);
        opcao->palette.setColor(QPalette::HighlightedText, Qt::black);
        if (opcao->state & QStyle::State_Selected)
            opcao->font.setBold(true);
    }

private:
    TFormMatriculaPorTurma& m_janela;
};

// Says what is missing; true when it is.
bool falta(bool faltando, const char* texto)
{
    // Returning the condition lets a caller show the message and leave in a single if. In consiste
    // the && chain stops at the first true answer, so one message appears at a time.
    if (faltando)
        ui::msg().information(u8(texto));
    return faltando;
}

// The programs' name and unit, as both program searches show them.
localiza::TCamposDeConsulta camposPrograma()
{
    using localiza::Campo;
    // The column expressions use the alias O, so a search that takes these fields must name the
    // unit table that way.
    return {Campo("NomeOrgao", "Programa")
                .tipo("VARCHAR(72)")
                .largura(300)
                .visivel()
                .consulta()
                .atual()
                .sql("O.NomeOrgao"),
            Campo("CodOrgao", "Código").tipo("INTEGER").largura(60).visivel().sql("O.CodOrgao")};
}

// A box's date, null when empty or incomplete.
QDate dataDaCaixa(const QLineEdit* caixa)
{
    // The text must match the format in full: "05/03/2024" is 5 March, while a half-typed date
    // gives an invalid QDate, which the callers treat as no limit.
    return QDate::fromString(caixa->text(), QStringLiteral("dd/MM/yyyy"));
}

// Every digit typed, yet no day of the calendar (31/04, 29/02 of a common
// year): cleared and refused rather than read as no date.
bool dataImpossivel(QLineEdit* caixa)
{
    // Text the box does not accept yet is passed over in silence, so the user is not interrupted
    // while typing. "31/04/2024" is complete but no day, and goes on to the message.
    if (!caixa->hasAcceptableInput() || dataDaCaixa(caixa).isValid())
        return false;
    // Clearing emits textChanged again, so the change handler also runs for the empty text and
    // stores a null date.
    caixa->clear();
    ui::msg().information(u8("Data inválida!"));
    return true;
}

} // namespace

// Builds the window. The fields are declared before the dataset is tied to the grid, and the
// program is pre-selected once the widgets and connections it relies on exist.
TFormMatriculaPorTurma::TFormMatriculaPorTurma(const frame::Contexto& contexto, QWidget* parent)
    : TFormAncestral(contexto, parent), ui(std::make_unique<Ui::TFormMatriculaPorTurma>()),
      QueryAlunos(contexto.db)
{
    setObjectName(QStringLiteral("FormMatriculaPorTurma"));
    setWindowTitle(u8("Matrícula de Alunos por Turma"));
    auto* campos = new QWidget(this);
    ui->setupUi(campos);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(campos);

    // The names must match the aliases of the three statements. The first four are for the user to
    // read; the ones passed as false serve the code: the link number, the enrolled flag, the mark,
    // and the enrolment row as read, which a removal needs.
    for (const db::FieldDef& f :
         {coluna("CodPessoa", "Cartão", 7, db::FieldType::Integer),
          coluna("NomePessoa", "Aluno", 32, db::FieldType::String),
          coluna("DataIngresso", "Ingresso", 12, db::FieldType::Date),
          coluna("Programa_nivel", "Nível - Programa", 64, db::FieldType::String),
          coluna("NrSeqAluno", "NrSeqAluno", 4, db::FieldType::Integer, false),
          coluna("CodOrgao", "CodOrgao", 6, db::FieldType::Integer, false),
          coluna("NomeOrgao", "NomeOrgao", 30, db::FieldType::String, false),
          coluna("NomeNivelCursoPG", "NomeNivelCursoPG", 30, db::FieldType::String, false),
          coluna("Matriculado", "Matriculado", 1, db::FieldType::String, false),
          coluna("RelacaoMatricula", "RelacaoMatricula", 2, db::FieldType::Integer, false),
          coluna("MudaCor", "MudaCor", 1, db::FieldType::Integer, false),
          coluna("MatriculaPessoa", "MatriculaPessoa", 7, db::FieldType::Integer, false),
          coluna("MatriculaPeriodo", "MatriculaPeriodo", 7, db::FieldType::Integer, false),
          coluna("MatriculaAtividade", "MatriculaAtividade", 6, db::FieldType::Integer, false),
          coluna("MatriculaTurma", "MatriculaTurma", 2, db::FieldType::String, false),
          coluna("MatriculaNrSeqTurma", "MatriculaNrSeqTurma", 4, db::FieldType::Integer, false),
          coluna("MatriculaVinculo", "MatriculaVinculo", 4, db::FieldType::Integer, false),
          coluna("MatriculaVinculoEspecial", "MatriculaVinculoEspecial", 4, db::FieldType::Integer,
                 false),
          coluna("MatriculaConceito", "MatriculaConceito", 2, db::FieldType::String, false),
          coluna("MatriculaFrequencia", "MatriculaFrequencia", 6, db::FieldType::Decimal, false),
          coluna("MatriculaTipoVaga", "MatriculaTipoVaga", 4, db::FieldType::Integer, false),
          coluna("MatriculaTipoAutorizacao", "MatriculaTipoAutorizacao", 4, db::FieldType::Integer,
                 false),
          coluna("MatriculaProcesso", "MatriculaProcesso", 25, db::FieldType::String, false)})
        QueryAlunos.addField(f);
    auto* fonte = new ui::DataSource(&QueryAlunos, this);
    fonte->setObjectName(QStringLiteral("DSAlunos"));
    // Nothing in the grid is to be typed over; the one change, the mark, goes through
    // GridAlunosDblClick, which also keeps the count of places.
    fonte->setAutoEdit(false);
    ui->GridAlunos->setDataSource(fonte);
    // A view does not take ownership of its delegate, so the grid is passed as the parent that
    // frees it.
    ui->GridAlunos->setItemDelegate(new CorDoAluno(*this, ui->GridAlunos));
    frame::AbreComLinhas(*this, *ui->GridAlunos, 10);
    ui->PanelOrigem->setVisible(false);

    ui::onClick(ui->EditProgramaButton, this, &TFormMatriculaPorTurma::EditProgramaButtonClick);
    ui::onClick(ui->EditProgramaOrigemButton, this,
                &TFormMatriculaPorTurma::EditProgramaOrigemButtonClick);
    ui::onClick(ui->EditPeriodoButton, this, &TFormMatriculaPorTurma::EditPeriodoButtonClick);
    ui::onClick(ui->EditAtividadeButton, this, &TFormMatriculaPorTurma::EditAtividadeButtonClick);
    ui::onClick(ui->EditTurmaButton, this, &TFormMatriculaPorTurma::EditTurmaButtonClick);
    ui::onClick(ui->BotaoVizualiza, this, &TFormMatriculaPorTurma::BotaoVizualizaClick);
    // The casts give the braced list one element type, without which the loop could not deduce it.
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(ui->RBRegular),
                               static_cast<QAbstractButton*>(ui->RBEspecial),
                               static_cast<QAbstractButton*>(ui->RBOutroPrograma)})
        ui::onClick(b, this, &TFormMatriculaPorTurma::RGTipoAlunoClick);
    connect(ui->DateEdit1, &QLineEdit::textChanged, this,
            ui::reporting([this] { DateEdit1Change(); }));
    connect(ui->DateEdit2, &QLineEdit::textChanged, this,
            ui::reporting([this] { DateEdit2Change(); }));
    connect(ui->GridAlunos, &QAbstractItemView::doubleClicked, this,
            ui::reporting([this] { GridAlunosDblClick(); }));
    // Uses clicked, which a group box emits for the user and not for setChecked, so the code can
    // clear these boxes without running the filter again.
    connect(ui->GroupBox1, &QGroupBox::clicked, this, ui::reporting([this] { FiltroClick(true); }));
    connect(ui->GroupBox2, &QGroupBox::clicked, this,
            ui::reporting([this] { FiltroClick(false); }));

    SetIDENTIFICACAO(QStringLiteral("pg0189"));
    SetDataSetAtivo(&QueryAlunos);
    preSelecionaPrograma();
    FormCreate();
}

// Placed here because deleting the unique_ptr needs the complete generated Ui class, which this
// file includes.
TFormMatriculaPorTurma::~TFormMatriculaPorTurma() = default;

void TFormMatriculaPorTurma::AlteraEstadoForm(EstadoForm estado)
{
    TFormAncestral::AlteraEstadoForm(estado);
    // The marks are saved or given up at any time.
    Estado_dos_Botoes(BotoesBarra::emEdicao());
}

// Going through AlteraEstadoForm turns Save and Cancel on each time the window becomes active.
void TFormMatriculaPorTurma::FormActivate()
{
    AlteraEstadoForm(EstadoForm::Navegando);
}

// A user with full scope has no single program to start from and gets an empty box. For the others
// the rights decide.
void TFormMatriculaPorTurma::preSelecionaPrograma()
{
    if (usuario().EscopoTotal)
        return;
    // The program chosen when the user handles exactly one, under the
    // enrolled-students code as the other selection windows do.
    const db::RowSet r = db::select(
        Conexao(),
        QStringLiteral("SELECT DISTINCT O.NomeOrgao, O.CodOrgao FROM ADMINI.ORGAO O "
                       "JOIN PROGRAMAPG PG ON PG.CodOrgao = O.CodOrgao %1 "
                       "ORDER BY O.NomeOrgao")
            .arg(frame::juncaoDireitoNoOrgao(QStringLiteral("PG.CodOrgao"),
                                             frame::aplicacaoSql(QStringLiteral("pg0162")))));
    // DISTINCT makes several rights on one program count once. With none, or with two or more,
    // nothing is chosen and the user must pick. This differs from the one-student windows, which
    // take the first row.
    if (r.size() != 1)
        return;
    escolhePrograma(r.integer(0, QStringLiteral("CodOrgao")),
                    r.text(0, QStringLiteral("NomeOrgao")).toUpper());
}

// The unit sits above the levels limpaDesde knows, so it is set here and everything below it is
// cleared, since periods, activities and classes depend on it.
void TFormMatriculaPorTurma::escolhePrograma(qlonglong orgao, const QString& nome)
{
    m_orgao = orgao;
    ui->EditPrograma->setText(nome);
    limpaDesde(1);
}

// Clears a level and those under it: 1 is the period, 2 the activity, 3 the class. limpaDesde(2),
// for instance, keeps the period and drops activity, class, list and counts. The unit and the
// origin program are not touched.
void TFormMatriculaPorTurma::limpaDesde(int nivel)
{
    // The marks live in this dataset, so closing it gives them up along with the rows.
    if (QueryAlunos.isActive())
        QueryAlunos.close();
    if (nivel <= 1) {
        m_periodo = 0;
        ui->EditPeriodo->clear();
        // The button may have been switched off by the web enrolment of the old period; with that
        // period gone, the reason is gone too.
        ui->BotaoVizualiza->setEnabled(true);
    }
    if (nivel <= 2) {
        m_atividade = 0;
        ui->EditAtividade->clear();
    }
    if (nivel <= 3) {
        m_turma.clear();
        m_nrSeqTurma = 0;
        ui->EditTurma->clear();
    }
    // The old counts belong to the class just cleared; with this flag off, the labels go blank
    // instead of showing them.
    m_vagasLidas = false;
    mostraVagas();
}

void TFormMatriculaPorTurma::EditProgramaButtonClick()
{
    QStringList sql{QStringLiteral("SELECT O.NomeOrgao, O.CodOrgao"),
                    QStringLiteral("FROM ADMINI.ORGAO O JOIN PROGRAMAPG PG ON PG.CodOrgao = "
                                   "O.CodOrgao")};
    // The code is written into the condition through aplicacaoSql, so this search has no parameter
    // to bind.
    if (!usuario().EscopoTotal)
        sql << QStringLiteral("WHERE ") +
                   frame::existeDireitoNoOrgao(QStringLiteral("O.CodOrgao"),
                                               frame::aplicacaoSql(QStringLiteral("pg0189")));
    sql << QStringLiteral("ORDER BY O.NomeOrgao");
    auto d = localiza::CriaPesquisa(Conexao(), this, "LocalizaProgramaTurma",
                                    "Selecione o Programa", sql, camposPrograma());
    d->Escolhe([this](db::DataSet& e) {
        escolhePrograma(e.field(QStringLiteral("CodOrgao")).asInteger(),
                        e.field(QStringLiteral("NomeOrgao")).asString());
    });
}

void TFormMatriculaPorTurma::EditProgramaOrigemButtonClick()
{
    // The origin search leaves out the chosen program, so that program must be known first.
    if (falta(m_orgao == 0, "Precisa selecionar um Programa antes."))
        return;
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaProgramaOrigem", "Selecione o Programa de Origem",
        {QStringLiteral("SELECT O.NomeOrgao, O.CodOrgao"),
         QStringLiteral("FROM ADMINI.ORGAO O JOIN PROGRAMAPG PG ON PG.CodOrgao = O.CodOrgao"),
         QStringLiteral("WHERE O.CodOrgao <> :Orgao"), QStringLiteral("ORDER BY O.NomeOrgao")},
        camposPrograma());
    localiza::ParametrosPesquisa(*d, {{QStringLiteral("Orgao"), m_orgao}});
    d->Escolhe([this](db::DataSet& e) {
        m_orgaoOrigem = e.field(QStringLiteral("CodOrgao")).asInteger();
        ui->EditProgramaOrigem->setText(e.field(QStringLiteral("NomeOrgao")).asString());
        // A list already open holds students of the previous origin, so it is closed; class and
        // period remain valid.
        if (QueryAlunos.isActive())
            QueryAlunos.close();
    });
}

void TFormMatriculaPorTurma::EditPeriodoButtonClick()
{
    if (falta(m_orgao == 0, "Deve selecionar um Aluno programa antes."))
        return;
    // The periods of the program's own periodicity.
    auto d = PesquisaPeriodo(
        Conexao(), this, "LocalizaPeriodoTurma",
        QStringLiteral("WHERE PL.SiglaPeriodo IN (SELECT PP.SiglaPeriodo FROM PROGRAMAPG PG "
                       "JOIN PERIODOLETIVO PP ON PP.CodPeriodoLetivo = PG.PeriodoLetivoPrograma "
                       "WHERE PG.CodOrgao = :Orgao)"));
    localiza::ParametrosPesquisa(*d, {{QStringLiteral("Orgao"), m_orgao}});
    // limpaDesde sets m_periodo to 0, so it must run before the new code is stored. The box then
    // shows, for example, "2024/1  -  " followed by the name of the period type.
    d->Escolhe([this](db::DataSet& e) {
        limpaDesde(1);
        m_periodo = e.field(QStringLiteral("CodPeriodoLetivo")).asInteger();
        ui->EditPeriodo->setText(
            QStringLiteral("%1/%2  -  %3")
                .arg(e.field(QStringLiteral("AnoPeriodo")).asString(),
                     e.field(QStringLiteral("OrdemPeriodo")).asString(),
                     e.field(QStringLiteral("DenominacaoTipoPeriodo")).asString()));
    });
    // Zero means that no period has been chosen yet. If an earlier one is still in place, the
    // check below simply runs again for it.
    if (m_periodo == 0)
        return;
    const bool web = frame::PeriodoMatriculaAberto(Conexao(), m_orgao, m_periodo);
    // With the web enrolment open for the period, the list cannot be opened from this window.
    // Salvamento asks the same question again, because the answer can change while a list is open.
    ui->BotaoVizualiza->setEnabled(!web);
    if (web)
        ui::msg().warning(MensagemMatriculaWeb());
}

void TFormMatriculaPorTurma::EditAtividadeButtonClick()
{
    // Unit and period are both parameters of the search; testing the period is enough, because
    // choosing a new unit sets it back to 0.
    if (falta(m_periodo == 0, "Precisa selecionar um Período Letivo antes."))
        return;
    using localiza::Campo;
    // An activity is offered when its validity covers the period and it has a class in it. Valid
    // from period 10 to 20, it is found for 15 and not for 21; with no end it stays valid.
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaAtividadeTurma", "Selecione a Atividade de Ensino",
        {QStringLiteral("SELECT DT.CodAtividadeEnsino, DT.CodSemanticoDisciplina, "
                        "DT.NomeDisciplina, DT.NrCreditos, DT.CargaHorariaTotal"),
         QStringLiteral("FROM DISCIPLINATEMPORAL DT JOIN ATIVIDADEENSINO AE ON "
                        "AE.CodAtividadeEnsino = DT.CodAtividadeEnsino AND AE.CodOrgao = "
                        "DT.CodOrgao"),
         QStringLiteral("WHERE DT.CodOrgao = :Orgao AND DT.PeriodoLetivoInicio <= :Periodo AND "
                        "(DT.PeriodoLetivoFim IS NULL OR DT.PeriodoLetivoFim >= :Periodo) AND "
                        "EXISTS (SELECT 1 FROM HISTORICOTURMA HT WHERE HT.CodAtividadeEnsino = "
                        "DT.CodAtividadeEnsino AND HT.PeriodoLetivoValidade = :Periodo)"),
         QStringLiteral("ORDER BY DT.NomeDisciplina")},
        {Campo("NomeDisciplina", "Nome")
             .tipo("VARCHAR(72)")
             .largura(250)
             .visivel()
             .consulta()
             .atual()
             .sql("DT.NomeDisciplina"),
         Campo("CodSemanticoDisciplina", "Sigla")
             .tipo("VARCHAR(20)")
             .largura(70)
             .visivel()
             .sql("DT.CodSemanticoDisciplina"),
         Campo("NrCreditos", "Créditos").tipo("INTEGER").largura(50).visivel(),
         Campo("CargaHorariaTotal", "Carga Horária").tipo("INTEGER").largura(60).visivel(),
         Campo("CodAtividadeEnsino").tipo("INTEGER").largura(10).sql("DT.CodAtividadeEnsino")});
    localiza::ParametrosPesquisa(
        *d, {{QStringLiteral("Orgao"), m_orgao}, {QStringLiteral("Periodo"), m_periodo}});
    d->Escolhe([this](db::DataSet& e) {
        // Clearing comes before the assignment, since limpaDesde(2) would reset the new code as
        // well.
        limpaDesde(2);
        m_atividade = e.field(QStringLiteral("CodAtividadeEnsino")).asInteger();
        ui->EditAtividade->setText(e.field(QStringLiteral("NomeDisciplina")).asString());
    });
}

void TFormMatriculaPorTurma::EditTurmaButtonClick()
{
    if (falta(m_atividade == 0, "Precisa selecionar uma Atividade de Ensino antes."))
        return;
    using localiza::Campo;
    // The join with HISTORICOTURMA keeps just the classes that exist in the chosen period. Code
    // and sequence number together identify a class, so both are shown.
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaTurmaMatricula", "Selecione a Turma",
        {QStringLiteral("SELECT T.CodTurma, T.NrSeqTurma, HT.NrVagasOferecidas"),
         QStringLiteral("FROM TURMA T JOIN HISTORICOTURMA HT ON HT.CodAtividadeEnsino = "
                        "T.CodAtividadeEnsino AND HT.CodTurma = T.CodTurma AND HT.NrSeqTurma = "
                        "T.NrSeqTurma"),
         QStringLiteral("WHERE T.CodAtividadeEnsino = :Atividade AND (HT.PeriodoLetivoValidade "
                        "= :Periodo)"),
         QStringLiteral("ORDER BY T.CodTurma, T.NrSeqTurma")},
        {Campo("CodTurma", "Turma")
             .tipo("VARCHAR(2)")
             .largura(60)
             .visivel()
             .consulta()
             .atual()
             .sql("T.CodTurma"),
         Campo("NrSeqTurma", "Seq.").tipo("INTEGER").largura(40).visivel().sql("T.NrSeqTurma"),
         Campo("NrVagasOferecidas", "Vagas").tipo("INTEGER").largura(50).visivel()});
    localiza::ParametrosPesquisa(
        *d, {{QStringLiteral("Atividade"), m_atividade}, {QStringLiteral("Periodo"), m_periodo}});
    d->Escolhe([this](db::DataSet& e) {
        limpaDesde(3);
        m_turma = e.field(QStringLiteral("CodTurma")).asString();
        m_nrSeqTurma = e.field(QStringLiteral("NrSeqTurma")).asInteger();
        ui->EditTurma->setText(m_turma);
        // Must follow the assignments above, because oferecimento builds the key of the count from
        // m_turma and m_nrSeqTurma.
        SetaNumeroDeVagas();
    });
}

// Each kind of student has its own statement, so the open list no longer fits and is closed. Its
// marks had already moved m_ocupadas, which is why the count is read again for the chosen class.
void TFormMatriculaPorTurma::RGTipoAlunoClick()
{
    if (QueryAlunos.isActive())
        QueryAlunos.close();
    ui->PanelOrigem->setVisible(modo() == ModoMatricula::OutroPrograma);
    if (!m_turma.isEmpty())
        SetaNumeroDeVagas();
}

void TFormMatriculaPorTurma::DateEdit1Change()
{
    // The dates do not change a list already open; they take effect when abreLista next builds the
    // statement, including the relisting after a save.
    m_data1 = dataDaCaixa(ui->DateEdit1);
    dataImpossivel(ui->DateEdit1);
}

void TFormMatriculaPorTurma::DateEdit2Change()
{
    m_data2 = dataDaCaixa(ui->DateEdit2);
    if (dataImpossivel(ui->DateEdit2))
        return;
    // An end before the start is refused: with a start of 10/03/2024, typing 05/03/2024 clears the
    // second box. The equal day is accepted and gives a one-day range.
    if (m_data2.isValid() && m_data1.isValid() && m_data2 < m_data1) {
        m_data2 = QDate();
        ui->DateEdit2->clear();
        ui::msg().information(u8("Data inválida!"));
    }
}

// Regular is the fallback, also when none of the buttons is checked.
ModoMatricula TFormMatriculaPorTurma::modo() const
{
    if (ui->RBEspecial->isChecked())
        return ModoMatricula::Especial;
    if (ui->RBOutroPrograma->isChecked())
        return ModoMatricula::OutroPrograma;
    return ModoMatricula::Regular;
}

// Joins the class key (activity, class, sequence) with the period, which is how the count, the
// lock and the writes identify the offering.
ChaveOferecimento TFormMatriculaPorTurma::oferecimento() const
{
    return {{m_atividade, m_turma, m_nrSeqTurma}, m_periodo};
}

// Replaces the counters with what is stored, which does not include the marks. It therefore fits
// right after the list is closed or reopened; relista adds the marks it restores afterwards.
void TFormMatriculaPorTurma::SetaNumeroDeVagas()
{
    const VagasTurma v = VagasDaTurma(Conexao(), oferecimento());
    m_oferecidas = v.oferecidas;
    m_ocupadas = v.ocupadas;
    m_vagasLidas = true;
    mostraVagas();
}

void TFormMatriculaPorTurma::mostraVagas()
{
    // Blank labels tell "not read" apart from a real zero.
    ui->LabelOferecidas->setText(m_vagasLidas ? QString::number(m_oferecidas) : QString());
    ui->LabelOcupadas->setText(m_vagasLidas ? QString::number(m_ocupadas) : QString());
    // Red once the marks take the last place.
    ui->LabelOcupadas->setStyleSheet(m_vagasLidas && m_ocupadas >= m_oferecidas
                                         ? QStringLiteral("color: red;")
                                         : QStringLiteral("color: black;"));
}

bool TFormMatriculaPorTurma::consiste()
{
    return !falta(m_orgao == 0, "Selecione um Programa.") &&
           !falta(m_periodo == 0, "Selecione um Período Letivo.") &&
           !falta(m_atividade == 0, "Selecione uma Atividade de Ensino.") &&
           !falta(m_turma.isEmpty(), "Selecione uma Turma.");
}

// Opens the list after checking the whole choice, that the class is not closed, and, for students
// of another program, the origin. The counts are read last so that they match a list without
// marks.
void TFormMatriculaPorTurma::BotaoVizualizaClick()
{
    if (!consiste())
        return;
    frame::TDados dados;
    dados.setConnectionName(Conexao().connectionName());
    if (dados.TurmaFechada(m_turma, m_periodo, m_nrSeqTurma, m_atividade))
        return;
    if (falta(modo() == ModoMatricula::OutroPrograma && m_orgaoOrigem == 0,
              "Selecione um Programa de Origem."))
        return;
    abreLista();
    SetaNumeroDeVagas();
}

// Builds and opens the student list from the kind of student, the activity choice and the dates,
// starting without marks or filter.
void TFormMatriculaPorTurma::abreLista()
{
    const Consulta c = consulta(modo());
    QString sql = c.sql;
    const QString fim = QStringLiteral("A.") + c.fim;
    const QString inicio = QStringLiteral("A.") + c.inicio;
    // The two choices split the students with no overlap: an end date of today falls among the
    // inactive. Unlike in the one-student windows, "no" here means former students alone.
    sql += ui->RBAtivosSim->isChecked()
               ? QStringLiteral(" AND (%1 IS NULL OR %1 > :Hoje)").arg(fim)
               : QStringLiteral(" AND (%1 IS NOT NULL AND %1 <= :Hoje)").arg(fim);
    // A start alone runs up to today, and an end alone begins at the earliest DataIngresso of
    // ALUNOPG. With both, BETWEEN includes the two days; with neither, no condition is added.
    if (m_data1.isValid())
        sql += QStringLiteral(" AND %1 BETWEEN :data1 AND ").arg(inicio) +
               (m_data2.isValid() ? QStringLiteral(":data2") : QStringLiteral(":Hoje"));
    else if (m_data2.isValid())
        sql += QStringLiteral(" AND %1 BETWEEN (SELECT MIN(DataIngresso) FROM ALUNOPG) AND "
                              ":data2")
                   .arg(inicio);
    sql += QStringLiteral(" ORDER BY NomePessoa, NomeNivelCursoPG");

    // A filter left over from the previous list would hide rows of the new one, so it is switched
    // off and both boxes are unticked to agree with it.
    QueryAlunos.setFiltered(false);
    ui->GroupBox1->setChecked(false);
    ui->GroupBox2->setChecked(false);
    QueryAlunos.setSql(sql);
    const db::Params valores{{QStringLiteral("CodPrograma"), m_orgao},
                             {QStringLiteral("CodPeriodo"), m_periodo},
                             {QStringLiteral("CodAtividade"), m_atividade},
                             {QStringLiteral("CodTurma"), m_turma},
                             {QStringLiteral("NrSeqTurma"), m_nrSeqTurma},
                             {QStringLiteral("Periodo"), m_periodo},
                             {QStringLiteral("CodProgramaOrigem"), m_orgaoOrigem},
                             {QStringLiteral("Hoje"), db::Clock::nowOn(Conexao()).date()},
                             {QStringLiteral("data1"), m_data1},
                             {QStringLiteral("data2"), m_data2}};
    // The placeholders vary with the kind of student and the filters, so just those present in the
    // statement are bound. The regular list has no :CodProgramaOrigem, and :data1 exists only when
    // a start date was typed, so a null date is not sent.
    const QStringList usados = QueryAlunos.paramNames();
    for (auto it = valores.begin(); it != valores.end(); ++it)
        if (usados.contains(it.key(), Qt::CaseInsensitive))
            QueryAlunos.setParam(it.key(), it.value());
    QueryAlunos.open();
}

// Colours show what the save would leave: green for a student who is enrolled and stays or who is
// marked to enter, light red for an enrolled one marked for removal, white for the rest.
QColor TFormMatriculaPorTurma::CorDaLinha(int linha)
{
    if (!QueryAlunos.isActive() || linha < 0)
        return Qt::white;
    const bool matriculado =
        QueryAlunos.valueAt(linha, QueryAlunos.fieldIndex(QStringLiteral("Matriculado")))
            .toString() == QLatin1String("S");
    const bool marcado =
        QueryAlunos.valueAt(linha, QueryAlunos.fieldIndex(QStringLiteral("MudaCor"))).toInt() == 1;
    if (matriculado && marcado)
        return QColor(255, 153, 153);
    if (matriculado || marcado)
        return QColor(204, 255, 204);
    return Qt::white;
}

// Toggles the mark of the current row and moves the count with it; the enrolment itself waits for
// Salvamento.
void TFormMatriculaPorTurma::GridAlunosDblClick()
{
    if (!QueryAlunos.isActive() || QueryAlunos.isEmpty())
        return;
    const bool matriculado =
        QueryAlunos.field(QStringLiteral("Matriculado")).asString() == QLatin1String("S");
    const bool marcado = QueryAlunos.field(QStringLiteral("MudaCor")).asInteger() == 1;
    // Marking a new student, or keeping one marked for removal, takes a place.
    const bool tomaVaga = matriculado == marcado;
    // The limit applies to clicks that take a place. With 30 of 30 taken, a new student is
    // refused, but marking an enrolled one for removal gives 29 and frees a place that a new mark
    // can use.
    if (tomaVaga && m_ocupadas >= m_oferecidas) {
        ui::msg().warning(kEsgotado);
        return;
    }
    // An enrolled student being marked, or a new one being unmarked, gives a place back; the other
    // two cases take one.
    m_ocupadas += tomaVaga ? 1 : -1;
    QueryAlunos.edit();
    QueryAlunos.field(QStringLiteral("MudaCor")).setValue(marcado ? 0 : 1);
    QueryAlunos.post();
    mostraVagas();
    // The delegate computes the colours while painting, so the whole view is repainted to show the
    // new mark.
    ui->GridAlunos->viewport()->update();
}

// The two boxes exclude each other, although each can also be off. The true argument shows who
// would be enrolled after the save, false shows the pending removals.
void TFormMatriculaPorTurma::FiltroClick(bool matriculados)
{
    QGroupBox* este = matriculados ? ui->GroupBox1 : ui->GroupBox2;
    QGroupBox* outro = matriculados ? ui->GroupBox2 : ui->GroupBox1;
    outro->setChecked(false);
    // With no list open there is nothing to filter, so the tick is taken back.
    if (!QueryAlunos.isActive()) {
        este->setChecked(false);
        return;
    }
    if (!este->isChecked()) {
        QueryAlunos.setFiltered(false);
        return;
    }
    // The lambda outlives this call, so it captures the flag by value. m != marcado holds for an
    // enrolled student without a mark and for a new one with it.
    QueryAlunos.setFilter([matriculados](db::DataSet& d) {
        const bool m = d.field(QStringLiteral("Matriculado")).asString() == QLatin1String("S");
        const bool marcado = d.field(QStringLiteral("MudaCor")).asInteger() == 1;
        // Enrolled after the save, or marked for removal.
        return matriculados ? m != marcado : m && marcado;
    });
    QueryAlunos.setFiltered(true);
}

// Counts the marks of the whole list. The filter is lifted meanwhile, because marked rows can be
// hidden by it, and is then put back as it was.
int TFormMatriculaPorTurma::marcasPendentes()
{
    if (!QueryAlunos.isActive())
        return 0;
    const bool filtrado = QueryAlunos.isFiltered();
    QueryAlunos.setFiltered(false);
    int n = 0;
    const int campo = QueryAlunos.fieldIndex(QStringLiteral("MudaCor"));
    for (int i = 0, total = QueryAlunos.recordCount(); i < total; ++i)
        n += QueryAlunos.valueAt(i, campo).toInt() == 1;
    QueryAlunos.setFiltered(filtrado);
    return n;
}

// Runs one student's step in its own save and returns the reason for a failure, or an empty text
// on success, so that one student's failure does not stop the others. The error for a closed class
// is not handled here: grava counts on it passing through.
QString TFormMatriculaPorTurma::gravaUm(const std::function<void()>& passo, bool insercao)
{
    try {
        db::Save salva(Conexao());
        // A history number another desk took meanwhile: once more.
        if (insercao)
            salva.retryOnDuplicateKey();
        salva.run(passo);
        return {};
    } catch (const util::ValidationError& e) {
        return e.message();
    } catch (const db::DbError& e) {
        // Only a second row of the person in the class is the duplicate.
        if (insercao && e.kind() == db::DbError::Kind::DuplicateKey)
            return kDuplicada;
        // Other database errors become the text the program uses for them, and grava lists them
        // under the student's name.
        return frame::RedacaoDoErro(e).text;
    }
}

// Saves the marks student by student, removals before insertions, then relists and reports. It
// first collects the marks into its own records, since relisting closes the dataset they come
// from.
void TFormMatriculaPorTurma::Salvamento()
{
    if (!QueryAlunos.isActive())
        return;
    if (frame::PeriodoMatriculaAberto(Conexao(), m_orgao, m_periodo)) {
        ui::msg().warning(MensagemMatriculaWeb());
        return;
    }
    struct Marca
    {
        qlonglong pessoa;
        qlonglong vinculo;
        bool matriculado;
        QString nome;
        db::RowAsRead lida; // of the enrolment, as listed
    };
    // pendentes keeps pointers into this vector, so nothing may be added to or removed from it
    // once the loop below has filled it.
    std::vector<Marca> marcas;
    // Marks hidden by a filter must be saved as well, so the filter comes off before the rows are
    // walked.
    QueryAlunos.setFiltered(false);
    const int cPessoa = QueryAlunos.fieldIndex(QStringLiteral("CodPessoa"));
    const int cVinculo = QueryAlunos.fieldIndex(QStringLiteral("NrSeqAluno"));
    const int cMatriculado = QueryAlunos.fieldIndex(QStringLiteral("Matriculado"));
    const int cMarca = QueryAlunos.fieldIndex(QStringLiteral("MudaCor"));
    const int cNome = QueryAlunos.fieldIndex(QStringLiteral("NomePessoa"));
    for (int i = 0, total = QueryAlunos.recordCount(); i < total; ++i) {
        if (QueryAlunos.valueAt(i, cMarca).toInt() != 1)
            continue;
        Marca r{QueryAlunos.valueAt(i, cPessoa).toLongLong(),
                QueryAlunos.valueAt(i, cVinculo).toLongLong(),
                QueryAlunos.valueAt(i, cMatriculado).toString() == QLatin1String("S"),
                QueryAlunos.valueAt(i, cNome).toString(),
                {}};
        if (r.matriculado) {
            // rowAsRead works on the current record, and record numbers start at 1 while the loop
            // index starts at 0: index 4 is record 5. New students have no enrolment row, so their
            // copy stays empty.
            QueryAlunos.setRecNo(i + 1);
            r.lida = QueryAlunos.rowAsRead(kTabelaMatricula, kChaveDaMatricula);
        }
        marcas.push_back(std::move(r));
    }

    // Key, mode and user are taken once, so the whole batch is written to the same offering with
    // the same kind of link.
    const ChaveOferecimento o = oferecimento();
    const QSqlDatabase base = Conexao();
    const ModoMatricula m = modo();
    const qlonglong usuarioAtual = usuario().CodPessoa.toLongLong();
    // Each student on his own: one that fails keeps his mark and is named,
    // the others are saved. A class closed meanwhile stops every one.
    std::vector<const Marca*> pendentes;
    std::vector<std::pair<QString, QStringList>> falhas; // reason, names
    bool fechada = false;
    // Tries one student and records the outcome. Success returns early; a failure, or a class
    // already found closed, ends in pendentes. After fechada is set, the remaining students are
    // not tried at all.
    const auto grava = [&](const Marca& r, const std::function<void()>& passo) {
        if (!fechada) {
            try {
                // The check that the class is open runs inside the same save as the step, so it is
                // repeated for each student.
                const QString motivo = gravaUm(
                    [&] {
                        ExigeTurmaAberta(base, o);
                        passo();
                    },
                    !r.matriculado);
                if (motivo.isEmpty())
                    return;
                const QString titulo = r.matriculado ? u8("Matrículas não excluídas: ")
                                                     : u8("Alunos não matriculados: ");
                // Reason and heading form one key, so three students refused for lack of places
                // give one message with three names, while a failed removal for the same reason
                // stays apart.
                const QString chave = motivo + QLatin1Char('\n') + titulo;
                auto it = std::find_if(falhas.begin(), falhas.end(),
                                       [&](const auto& f) { return f.first == chave; });
                if (it == falhas.end())
                    it = falhas.insert(falhas.end(), {chave, {}});
                it->second << r.nome;
            } catch (const TurmaFechadaNaGravacao&) {
                fechada = true;
            }
        }
        pendentes.push_back(&r);
    };
    // What is stored now, with the marks of the students not saved, where
    // their row still is as it was marked.
    const auto relista = [&] {
        abreLista();
        SetaNumeroDeVagas();
        for (const Marca* r : pendentes) {
            // Skipped when the student is no longer listed or when his enrolment has changed
            // meanwhile. A mark on a new student whom another desk has since enrolled would
            // otherwise turn into a removal.
            if (!QueryAlunos.locate(QStringLiteral("CodPessoa;NrSeqAluno"),
                                    {r->pessoa, r->vinculo}) ||
                (QueryAlunos.field(QStringLiteral("Matriculado")).asString() ==
                 QLatin1String("S")) != r->matriculado)
                continue;
            QueryAlunos.edit();
            QueryAlunos.field(QStringLiteral("MudaCor")).setValue(1);
            QueryAlunos.post();
            // SetaNumeroDeVagas has just read the stored count, so each restored mark moves it
            // again the way the double click did.
            m_ocupadas += r->matriculado ? -1 : 1;
        }
        QueryAlunos.first();
        mostraVagas();
        AlteraEstadoForm(EstadoForm::Navegando);
    };
    // What each student met, said once; the success only where the list
    // shows it.
    bool dito = false;
    const auto diz = [&](bool sucesso) {
        // Set before anything is shown, so that the two later tests of dito do not report the same
        // outcomes twice.
        dito = true;
        if (fechada)
            AvisaTurmaFechada(base, o);
        // Each reason appears once, followed by its names joined with commas; a blank line
        // separates the groups.
        if (!falhas.empty()) {
            QStringList partes;
            for (const auto& [motivo, nomes] : falhas)
                partes << motivo + nomes.join(QStringLiteral(", ")) + QLatin1Char('.');
            ui::msg().warning(partes.join(QStringLiteral("\n\n")));
        }
        if (sucesso && !fechada && falhas.empty())
            ui::msg().information(u8("Matrícula efetuada com sucesso!"));
    };
    try {
        // The first function writes and relists; the second handles students that were stored when
        // the list could not be read afterwards.
        frame::SalvaComoFeito(
            [&] {
                // Removals first, so that a place they free can be taken in
                // the same save.
                for (const Marca& r : marcas)
                    if (r.matriculado)
                        grava(r, [&] { RemoveMatricula(base, r.pessoa, o, 0, r.lida); });
                // The insertions start after the whole removal loop has run. With 30 of 30 places
                // taken, one removal and one new student can then go through together.
                for (const Marca& r : marcas)
                    if (!r.matriculado)
                        grava(r, [&] {
                            // Counted again under the offering's lock: another
                            // desk may have taken the places since the list was
                            // read.
                            if (VagasDaTurma(base, o).cheia())
                                throw util::ValidationError(
                                    kEsgotado, util::ValidationError::Severity::Warning);
                            const Matricula nova{r.pessoa, o, r.vinculo, m};
                            InsereMatricula(base, nova);
                            // Both writes belong to the same step, so a failure in the history is
                            // reported as a failure of that student's enrolment.
                            if (m == ModoMatricula::Regular)
                                InsereHistoricoMatricula(base, nova, usuarioAtual);
                        });
                relista();
            },
            [&] {
                // Students stored, the list not read: it is read where the
                // connection is back, and those not saved are named.
                try {
                    relista();
                } catch (...) {
                    // The list's failure is the one the save tells.
                }
                // Passing false keeps the success message back, because the list may not show what
                // was stored.
                diz(false);
            },
            NaoMostradoAposSalvar(), db::engineOf(base));
    } catch (...) {
        // Nothing stored: what each student met comes before the error.
        if (!dito)
            diz(false);
        throw;
    }
    // The normal path arrives here with nothing said yet; the recovery path has already reported
    // and is left alone.
    if (!dito)
        diz(true);
}

// Inside an MDI area the parent is the subwindow, and closing that one takes its frame away
// together with the form; a window on its own closes itself.
void TFormMatriculaPorTurma::Cancelamento()
{
    TFormAncestral::Cancelamento();
    // Cancelling gives the window up, marks and all (after the question).
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

// The base's refusal comes first. The question is asked only when marks are pending, so a window
// without them closes directly.
bool TFormMatriculaPorTurma::FormCloseQuery()
{
    if (!TFormAncestral::FormCloseQuery())
        return false;
    if (marcasPendentes() > 0 &&
        !ui::msg().question(u8("Informações não salvas serão perdidas.\nDeseja continuar?"))) {
        // The user chose to stay, so Save and Cancel are switched on again for the marks still in
        // the list.
        AlteraEstadoForm(EstadoForm::Navegando);
        return false;
    }
    return true;
}

} // namespace ensino
