/*
 * Lets the user choose a course, then one of its periods, then a student, and leaves the choice
 * for the window that ran the dialog. Picking a course closes the list and refills the period
 * combo; picking a period reruns the student query with both codes. A double click or one of two
 * buttons accepts the dialog. The caller then reads the public fields and the current row of
 * QueryAlunos, so that query has to stay open after the dialog is accepted. The code here only
 * reads from the database.
 */
#include "ensino/formmatriculatesedissertacao.h"

#include "components/localiza/pesquisa.h"
#include "ensino/comum.h"
#include "frame/clausuladireitos.h"
#include "platform/db/sql.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_formmatriculatesedissertacao.h"

namespace ensino {

namespace {

// The year of a date column, as a number on both engines.
QString ano(const char* coluna)
{
    // Takes the first four characters of the date's text, so 2021-03-15 gives 2021; it needs an
    // engine that writes the year first. A null date stays null, which the COALESCE in the student
    // query counts on to move to its next choice.
    return QStringLiteral("CAST(SUBSTR(CAST(%1 AS VARCHAR(10)), 1, 4) AS INTEGER)")
        .arg(QLatin1String(coluna));
}

// Without a label the column is hidden but still part of the dataset, so its value can be read
// from the current row.
db::FieldDef colunaAluno(const char* nome, const char* rotulo = nullptr, int largura = 0)
{
    db::FieldDef f;
    f.name = QLatin1String(nome);
    f.visible = rotulo != nullptr;
    if (rotulo)
        f.displayLabel = u8(rotulo);
    f.displayWidth = largura;
    return f;
}

} // namespace

// The left join on the enrolment keeps students who have none in the period: their
// NrSeqHistoricoProjeto is null and the CASE falls to its ELSE, as it also does for a withdrawn
// enrolment. For an ingress in 2019, no homologation and a registration 16 begun in 2023, periods
// of 2019 to 2023 list the student.
TFormMatriculaTeseDissertacao::TFormMatriculaTeseDissertacao(const frame::Contexto& contexto,
                                                             QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormMatriculaTeseDissertacao>()),
      QueryAlunos(contexto.db), m_contexto(contexto)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormMatriculaTeseDissertacao"));
    // Students with a project of the course whose period year lies between
    // the ingress and the homologation, else the registration 16, else any
    // later year.
    QueryAlunos.setSql(
        QStringLiteral("SELECT P.NomePessoa, A.CodPessoa, A.DataIngresso, A.NrSeqAlunoCursoPG, "
                       "K.NrSeqAcompanhaAtividade, H.NrSeqHistoricoProjeto, CASE WHEN "
                       "H.IndicadorExclusaoMatriculado = 'N' THEN 'Sim' ELSE '") +
        u8("Não") +
        QStringLiteral(
            "' END AS Matriculado FROM ALUNOCURSOPG A "
            "JOIN ADMINI.v_PESSOA P ON P.CodPessoa = A.CodPessoa "
            "JOIN ACOMPANHAATIVIDADEENSINOPG K ON K.CodPessoa = A.CodPessoa AND "
            "K.NrSeqAlunoCursoPG = A.NrSeqAlunoCursoPG "
            "JOIN PROJETOALUNOPG J ON J.CodPessoa = K.CodPessoa AND J.NrSeqAlunoCursoPG = "
            "K.NrSeqAlunoCursoPG AND J.NrSeqAcompanhaAtividade = K.NrSeqAcompanhaAtividade "
            "JOIN PERIODOLETIVO PL ON PL.CodPeriodoLetivo = :Periodo "
            "LEFT JOIN HISTORICOPROJETOALUNOPG H ON H.CodPessoa = K.CodPessoa AND "
            "H.NrSeqAlunoCursoPG = K.NrSeqAlunoCursoPG AND H.NrSeqAcompanhaAtividade = "
            "K.NrSeqAcompanhaAtividade AND H.PeriodoLetivoValidade = PL.CodPeriodoLetivo "
            "LEFT JOIN REGISTROALUNOPG R ON R.CodPessoa = A.CodPessoa AND R.NrSeqAlunoCursoPG = "
            "A.NrSeqAlunoCursoPG AND R.CodRegistroAluno = 16 "
            "WHERE A.CodCurso = :Curso AND PL.AnoPeriodo >= ") +
        ano("A.DataIngresso") + QStringLiteral(" AND PL.AnoPeriodo <= COALESCE(") +
        ano("J.DataHomologacao") + QStringLiteral(", ") + ano("R.DataInicio") +
        QStringLiteral(", 9999) ORDER BY P.NomePessoa, A.CodPessoa"));
    // The hidden columns are the key values that the enrolment window reads from the chosen row;
    // dropping one breaks its loading, not this grid.
    for (const db::FieldDef& f :
         {colunaAluno("NomePessoa", "Aluno", 40), colunaAluno("CodPessoa"),
          colunaAluno("DataIngresso", "Ingresso", 12), colunaAluno("NrSeqAlunoCursoPG"),
          colunaAluno("NrSeqAcompanhaAtividade"), colunaAluno("NrSeqHistoricoProjeto"),
          colunaAluno("Matriculado", "Matriculado", 10)})
        QueryAlunos.addField(f);
    m_fonte = new ui::DataSource(&QueryAlunos, this);
    m_fonte->setObjectName(QStringLiteral("DataSource1"));
    ui->DBGrid1->setDataSource(m_fonte);
    ui->BtImprimir->hide();

    connect(ui->ComboEditCursoButton, &QAbstractButton::clicked, this,
            ui::reporting([this] { ComboEditCursoButtonClick(); }));
    // QComboBox emits activated only for a choice made by the user, so clearing and refilling the
    // combo after a course is picked does not run the student query.
    connect(ui->ComboPeriodo, &QComboBox::activated, this,
            [this](int indice) { ui::reportErrors([&] { EditPeriodoChange(indice); }); });
    connect(ui->DBGrid1, &QAbstractItemView::clicked, this,
            ui::reporting([this] { DBGrid1CellClick(); }));
    connect(ui->DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { Escolhe(false); });
    connect(ui->BitBtnOk, &QAbstractButton::clicked, this, [this] { Escolhe(false); });
    connect(ui->BtComprovante, &QAbstractButton::clicked, this, [this] { Escolhe(true); });
    connect(ui->BitBtnCancelar, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(ui->BitBtn2, &QAbstractButton::clicked, this, [] {
        ui::MessageService::instance().information(
            u8("Para efetuar matrícula, o aluno deve ter projeto cadastrado!"));
    });
}

TFormMatriculaTeseDissertacao::~TFormMatriculaTeseDissertacao()
{
    // Members, QueryAlunos among them, are destroyed before the QDialog base deletes its children,
    // and the child m_fonte points at that query. This call runs while both still exist.
    ui::detachChildren(*this);
}

void TFormMatriculaTeseDissertacao::ComboEditCursoButtonClick()
{
    using localiza::Campo;
    QString sql = QStringLiteral("FROM CURSOQORVA C JOIN CURSOPG CPG ON CPG.CodCurso = C.CodCurso "
                                 "JOIN PROGRAMAPG PPG ON PPG.CodPrograma = CPG.CodPrograma "
                                 "JOIN NIVELCURSOPG N ON N.CodNivelCursoPG = CPG.CodNivelCursoPG "
                                 "WHERE N.AmbitoNivelCursoPG = 'S'");
    // Without full scope, only the courses of units the user may enrol in.
    if (!m_contexto.usuario->EscopoTotal)
        sql += QStringLiteral(" AND ") +
               frame::existeDireitoNoOrgao(QStringLiteral("PPG.CodOrgao"),
                                           frame::aplicacaoSql(QStringLiteral("pg0140")));
    // The last three fields are not shown in the search; they are there for the callback below,
    // which needs them from the chosen row.
    auto d = localiza::CriaPesquisa(
        m_contexto.db, this, "LocalizaCursoTese", "Selecione o Curso",
        {QStringLiteral("SELECT C.CodCurso, C.NomeCurso, N.NomeNivelCursoPG, PPG.CodOrgao, "
                        "PPG.PeriodoLetivoPrograma"),
         sql, QStringLiteral("ORDER BY C.NomeCurso")},
        {Campo("NomeCurso", "Nome do Curso")
             .tipo("VARCHAR(72)")
             .largura(250)
             .visivel()
             .consulta()
             .atual()
             .sql("C.NomeCurso"),
         Campo("NomeNivelCursoPG", "Nivel do Curso")
             .tipo("VARCHAR(72)")
             .largura(120)
             .visivel()
             .sql("N.NomeNivelCursoPG"),
         Campo("CodCurso").tipo("INTEGER").sql("C.CodCurso"),
         Campo("CodOrgao").tipo("INTEGER").sql("PPG.CodOrgao"),
         Campo("PeriodoLetivoPrograma").tipo("INTEGER").sql("PPG.PeriodoLetivoPrograma")});
    d->Escolhe([this](db::DataSet& e) {
        // The listed students belong to the previous course. With the query closed Escolhe does
        // nothing, so no one can be accepted until a period is picked.
        QueryAlunos.close();
        CodOrgaoPrograma = e.field(QStringLiteral("CodOrgao")).asInteger();
        CodCurso = e.field(QStringLiteral("CodCurso")).asInteger();
        ui->ComboEditCurso->setText(e.field(QStringLiteral("NomeCurso")).asString());
        ui->EditNivel->setText(e.field(QStringLiteral("NomeNivelCursoPG")).asString());
        // For now this is the program's first period, the lower bound :B of the query below;
        // EditPeriodoChange replaces it with the user's choice.
        Periodo = e.field(QStringLiteral("PeriodoLetivoPrograma")).asInteger();
        PeriodoTexto.clear();
        // The periods of the program's kind from its first one, newest first.
        const db::RowSet periodos = db::select(
            m_contexto.db,
            QStringLiteral("SELECT PL.CodPeriodoLetivo, PL.AnoPeriodo, PL.OrdemPeriodo FROM "
                           "PERIODOLETIVO PL JOIN PERIODOLETIVO B ON B.CodPeriodoLetivo = :B "
                           "WHERE PL.SiglaPeriodo = B.SiglaPeriodo AND PL.CodPeriodoLetivo >= "
                           ":B ORDER BY PL.CodPeriodoLetivo DESC"),
            {{QStringLiteral("B"), Periodo}});
        ui->ComboPeriodo->clear();
        // Each entry shows year and order, as in 2024/1, and carries the period's code as item
        // data, which EditPeriodoChange reads back.
        for (int i = 0; i < periodos.size(); ++i)
            ui->ComboPeriodo->addItem(periodos.value(i, 1).toString() + QLatin1Char('/') +
                                          periodos.value(i, 2).toString(),
                                      periodos.value(i, 0));
        // Adding to an empty combo selects its first entry. Without this reset the newest period
        // would look chosen while the list is still closed.
        ui->ComboPeriodo->setCurrentIndex(-1);
    });
}

void TFormMatriculaTeseDissertacao::EditPeriodoChange(int indice)
{
    if (indice < 0)
        return;
    Periodo = ui->ComboPeriodo->itemData(indice).toLongLong();
    PeriodoTexto = ui->ComboPeriodo->itemText(indice);
    RefazLista();
}

void TFormMatriculaTeseDissertacao::RefazLista()
{
    // Closing and opening again reads the rows afresh, so the Matriculado column shows what the
    // last save changed. Before any course is chosen both parameters are -1.
    QueryAlunos.close();
    QueryAlunos.setParam(QStringLiteral("Curso"), CodCurso);
    QueryAlunos.setParam(QStringLiteral("Periodo"), Periodo);
    QueryAlunos.open();
    // When the remembered name is no longer listed, for instance under another course, the cursor
    // goes to the first row.
    if (!AlunoLembrado.isEmpty() &&
        !QueryAlunos.locate(QStringLiteral("NomePessoa"), AlunoLembrado))
        QueryAlunos.first();
}

void TFormMatriculaTeseDissertacao::DBGrid1CellClick()
{
    if (QueryAlunos.isActive() && !QueryAlunos.isEmpty())
        AlunoLembrado = QueryAlunos.field(QStringLiteral("NomePessoa")).asString();
}

void TFormMatriculaTeseDissertacao::Escolhe(bool comprovante)
{
    // Nothing to enrol without a student.
    if (!QueryAlunos.isActive() || QueryAlunos.isEmpty())
        return;
    // Written on each acceptance, before the dialog closes, so a receipt asked for in one run does
    // not carry over to the next.
    Comprovante = comprovante;
    accept();
}

} // namespace ensino
