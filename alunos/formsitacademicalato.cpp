/*
 * Registers one situation for many lato-sensu students at once, after the user has narrowed them
 * down control by control. Each choice fills and enables the next: EscolheCurso sets m_curso and
 * loads the editions, EscolheEdicao loads the classes, and EscolheTurma loads the dates and the
 * student situations. Picking a student situation then has RefazMDPessoa rebuild the list and
 * shows the grid. The form keeps just the course code itself; edition, class and situations are
 * read from the combos whenever they are needed. The base form works on the controls passed to
 * LigaControles and on the overrides SqlPopulacao and CodRegistro.
 */
#include "alunos/formsitacademicalato.h"

#include "alunos/comum.h"
#include "components/localiza/pesquisa.h"
#include "frame/clausuladireitos.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"
#include "ui_formsitacademicalato.h"

namespace alunos {

namespace {

// The lato-sensu situation whose students may be listed and that is offered
// first; the other one offered.
constexpr int kSituacaoLato = 30;
constexpr int kOutraSituacaoLato = 27;
// Both the label shown in ComboSituacaoAlunos and the text SqlPopulacao compares with, so it
// decides which of the two student queries is built.
const QString kAtivo = QStringLiteral("Ativo");

// A null date gives an empty text, so a class without an end date leaves its fields blank.
// Otherwise day and month are padded: 5 March 2024 becomes 05/03/2024. The capital MM matters,
// because Qt reads mm as minutes.
QString dataTexto(const QVariant& v)
{
    return v.isNull() ? QString() : db::Dialect::toDate(v).toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

TFormSitAcademicaAlunoLatoSensu::TFormSitAcademicaAlunoLatoSensu(const frame::Contexto& contexto,
                                                                 QWidget* parent)
    : TFormRegistroEmLote(contexto, parent, false),
      ui(std::make_unique<Ui::TFormSitAcademicaAlunoLatoSensu>())
{
    setObjectName(QStringLiteral("FormSitAcademicaAlunoLatoSensu"));
    setWindowTitle(u8("Atualização da Situação Acadêmica do Aluno Lato Sensu"));
    ui->setupUi(AreaDosCampos());
    // Must follow setupUi, which creates the controls whose pointers are handed over here.
    LigaControles({.grade = ui->GridPessoa,
                   .atualiza = ui->ComboAtualiza,
                   .marcaSim = ui->BotaoMarcaSim,
                   .marcaNao = ui->BotaoMarcaNao,
                   .registro = ui->ComboSituacao,
                   .data = ui->EditData});
    ui->GridPessoa->setVisible(false);

    // Descending order puts 30 ahead of 27. A code absent from the table is simply not offered, a
    // case EscolheTurma allows for.
    const db::RowSet situacoes = db::select(
        contexto.db,
        QStringLiteral("select CodRegistroAluno, NomeRegistroAluno from TIPOREGISTROALUNO where "
                       "CodRegistroAluno in (:A, :B) order by CodRegistroAluno desc"),
        {{QStringLiteral("A"), kSituacaoLato}, {QStringLiteral("B"), kOutraSituacaoLato}});
    for (int i = 0; i < situacoes.size(); ++i)
        ui->ComboSituacao->addItem(situacoes.text(i, QStringLiteral("NomeRegistroAluno")),
                                   situacoes.integer(i, QStringLiteral("CodRegistroAluno")));
    // Qt selects the first item added to an empty combo. Going back to -1 makes the user choose,
    // and keeps CodRegistro at 0 until then.
    ui->ComboSituacao->setCurrentIndex(-1);

    // The combos below are connected by activated, which comes from the user's own choice. The
    // clear and setCurrentIndex calls in the Escolhe methods therefore do not set off these
    // handlers.
    connect(ui->BotaoCurso, &QAbstractButton::clicked, this,
            ui::reporting([this] { EscolheCurso(); }));
    connect(ui->ComboEdicao, &QComboBox::activated, this,
            ui::reporting([this] { EscolheEdicao(); }));
    connect(ui->ComboTurma, &QComboBox::activated, this, ui::reporting([this] { EscolheTurma(); }));
    // The grid is shown after the rebuild, so an exception in RefazMDPessoa leaves its visibility
    // as it was.
    connect(ui->ComboSituacaoAlunos, &QComboBox::activated, this, ui::reporting([this] {
                RefazMDPessoa();
                ui->GridPessoa->setVisible(true);
            }));
    // Choosing the situation to register is what starts an inclusion; EscolheCurso takes the form
    // back to Navegando.
    connect(ui->ComboSituacao, &QComboBox::activated, this,
            ui::reporting([this] { AlteraEstadoForm(EstadoForm::Inclusao); }));
    SetIDENTIFICACAO(QStringLiteral("pg0109"));
    FormCreate();
    AlteraEstadoForm(EstadoForm::Navegando);
}

TFormSitAcademicaAlunoLatoSensu::~TFormSitAcademicaAlunoLatoSensu() = default;

// Returns the code kept as item data, not the position in the combo. 0 means that nothing is
// chosen yet.
int TFormSitAcademicaAlunoLatoSensu::CodRegistro() const
{
    return ui->ComboSituacao->currentIndex() < 0 ? 0 : ui->ComboSituacao->currentData().toInt();
}

void TFormSitAcademicaAlunoLatoSensu::EscolheCurso()
{
    using localiza::Campo;
    // Joining the classes gives a row per class: a course with three classes can appear three
    // times, and one without classes does not appear. Just the code and name are taken from the
    // chosen row, since edition and class are picked later in the combos.
    QStringList sql{QStringLiteral("select distinct QC.NomeCurso, C.CodCurso, N.NomeNivelCursoPG, "
                                   "QC.DataCriacao, T.DataInicio, T.DataFim, T.SiglaTurmaEdicao"),
                    QStringLiteral("from CURSOQORVA QC join CURSOPG C on C.CodCurso = QC.CodCurso "
                                   "join NIVELCURSOPG N on N.CodNivelCursoPG = C.CodNivelCursoPG "
                                   "join TURMAPGEDICAO T on T.CodCurso = C.CodCurso")};
    // The rights clause is a join, so it has to be added before the where clause that follows.
    if (!usuario().EscopoTotal)
        sql << frame::juncaoDireitoNoOrgao(QStringLiteral("C.CodOrgao"),
                                           frame::aplicacaoSql(QStringLiteral("pg0109")),
                                           QStringLiteral("D"));
    sql << QStringLiteral("where N.AmbitoNivelCursoPG = 'L' and exists (select 1 from "
                          "ALUNOCURSOPG AC where AC.CodCurso = C.CodCurso)")
        << QStringLiteral("order by QC.NomeCurso");
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaCursoLato", "Selecione o Curso", sql,
        {Campo("NomeCurso", "Nome do Curso").tipo("VARCHAR(72)").largura(250).visivel().consulta(),
         Campo("CodCurso").tipo("INTEGER").largura(10),
         Campo("NomeNivelCursoPG", "Nível do Curso").tipo("VARCHAR(72)").largura(120).visivel(),
         Campo("DataCriacao", "Data de Criação").tipo("DATE").largura(80).visivel(),
         Campo("DataInicio", "Início").tipo("DATE").largura(80).visivel(),
         Campo("DataFim", "Fim").tipo("DATE").largura(80).visivel(),
         Campo("SiglaTurmaEdicao", "Turma").tipo("VARCHAR(8)").largura(60).visivel()});
    // The steps after this call run whatever Escolhe returns, on the course held in m_curso by
    // then.
    d->Escolhe([this](db::DataSet& escolha) {
        m_curso = escolha.field(QStringLiteral("CodCurso")).asInteger();
        ui->EditCurso->setText(escolha.field(QStringLiteral("NomeCurso")).asString());
    });
    // Whatever was chosen below the course starts over.
    ui->ComboSituacaoAlunos->clear();
    ui->ComboSituacaoAlunos->setEnabled(false);
    ui->ComboTurma->clear();
    ui->ComboTurma->setEnabled(false);
    ui->EditDataInicioTurma->clear();
    ui->EditDataFimTurma->clear();
    ui->EditData->clear();
    ui->ComboSituacao->setCurrentIndex(-1);
    LimpaLista();
    ui->GridPessoa->setVisible(false);
    ui->ComboEdicao->clear();
    const db::RowSet edicoes = db::select(
        Conexao(),
        QStringLiteral("select EdicaoCurso, AnoInicio from CURSOPGEDICAO where CodCurso = :C "
                       "order by AnoInicio desc, EdicaoCurso desc"),
        {{QStringLiteral("C"), m_curso}});
    // The user sees the starting year while the item carries the edition code, so two editions
    // starting in the same year stay distinct.
    for (int i = 0; i < edicoes.size(); ++i)
        ui->ComboEdicao->addItem(edicoes.text(i, QStringLiteral("AnoInicio")),
                                 edicoes.integer(i, QStringLiteral("EdicaoCurso")));
    ui->ComboEdicao->setCurrentIndex(-1);
    ui->ComboEdicao->setEnabled(true);
    AlteraEstadoForm(EstadoForm::Navegando);
}

void TFormSitAcademicaAlunoLatoSensu::EscolheEdicao()
{
    ui->ComboTurma->clear();
    const db::RowSet turmas = db::select(
        Conexao(),
        QStringLiteral("select TurmaEdicaoCurso, SiglaTurmaEdicao from TURMAPGEDICAO where "
                       "CodCurso = :C and EdicaoCurso = :E order by SiglaTurmaEdicao"),
        {{QStringLiteral("C"), m_curso}, {QStringLiteral("E"), ui->ComboEdicao->currentData()}});
    for (int i = 0; i < turmas.size(); ++i)
        ui->ComboTurma->addItem(turmas.text(i, QStringLiteral("SiglaTurmaEdicao")),
                                turmas.text(i, QStringLiteral("TurmaEdicaoCurso")));
    // With no class selected, SqlPopulacao returns an empty population, so students cannot be
    // listed between the choice of edition and that of class.
    ui->ComboTurma->setCurrentIndex(-1);
    ui->ComboTurma->setEnabled(true);
}

void TFormSitAcademicaAlunoLatoSensu::EscolheTurma()
{
    const db::RowSet turma = db::select(
        Conexao(),
        QStringLiteral("select DataInicio, DataFim from TURMAPGEDICAO where CodCurso = :C and "
                       "EdicaoCurso = :E and TurmaEdicaoCurso = :T"),
        {{QStringLiteral("C"), m_curso},
         {QStringLiteral("E"), ui->ComboEdicao->currentData()},
         {QStringLiteral("T"), ui->ComboTurma->currentData()}});
    // Without a matching row the method stops before touching the dates or the situations.
    if (turma.isEmpty())
        return;
    ui->EditDataInicioTurma->setText(dataTexto(turma.value(0, QStringLiteral("DataInicio"))));
    ui->EditDataFimTurma->setText(dataTexto(turma.value(0, QStringLiteral("DataFim"))));
    // The end of the class is also proposed as the registration date: EditData is the control
    // given to the base form as its date.
    ui->EditData->setText(dataTexto(turma.value(0, QStringLiteral("DataFim"))));
    ui->ComboSituacaoAlunos->clear();
    ui->ComboSituacaoAlunos->addItem(kAtivo);
    // The name of situation 30 is taken from the item already loaded in ComboSituacao. If the
    // table had no such code, Ativo is the single choice.
    const int situacao = ui->ComboSituacao->findData(kSituacaoLato);
    if (situacao >= 0)
        ui->ComboSituacaoAlunos->addItem(ui->ComboSituacao->itemText(situacao));
    ui->ComboSituacaoAlunos->setCurrentIndex(-1);
    ui->ComboSituacaoAlunos->setEnabled(true);
}

// Builds the query in pieces, because the two kinds of student differ in different places: active
// ones need an extra join before the where, the others an extra condition after it. For course 12,
// edition 3, class 1 and Ativo, the parameters are C, E and T, with no R.
TFormRegistroEmLote::Populacao TFormSitAcademicaAlunoLatoSensu::SqlPopulacao() const
{
    // Course, class and student situation must all be chosen. The edition needs no test of its
    // own, as the class combo is filled from it.
    if (m_curso <= 0 || ui->ComboTurma->currentIndex() < 0 ||
        ui->ComboSituacaoAlunos->currentIndex() < 0)
        return {};
    Populacao p;
    p.sql = QStringLiteral(
        "select AC.CodPessoa, P.NomePessoa, AC.NrSeqAlunoCursoPG from ALUNOCURSOPG AC "
        "join ADMINI.v_PESSOA P on P.CodPessoa = AC.CodPessoa ");
    // Active means that the student's own enrolment in this course has no leaving date. Both the
    // person and the sequence number are matched, so another enrolment of the same person does not
    // count.
    if (ui->ComboSituacaoAlunos->currentText() == kAtivo)
        p.sql += QStringLiteral("join ALUNOPG A on A.CodPessoa = AC.CodPessoa and "
                                "A.NrSeqAlunoCursoPG = AC.NrSeqAlunoCursoPG and A.DataSaida is "
                                "null ");
    p.sql += QStringLiteral("where AC.CodCurso = :C and AC.EdicaoCurso = :E and "
                            "AC.TurmaEdicaoCurso = :T ");
    // Using exists instead of a join keeps a student with several registrations of situation 30
    // down to one row.
    if (ui->ComboSituacaoAlunos->currentText() != kAtivo) {
        p.sql += QStringLiteral("and exists (select 1 from REGISTROALUNOPG R where R.CodPessoa = "
                                "AC.CodPessoa and R.NrSeqAlunoCursoPG = AC.NrSeqAlunoCursoPG and "
                                "R.CodRegistroAluno = :R) ");
        // R is bound in this branch alone, as the text for active students has no such
        // placeholder.
        p.params.insert(QStringLiteral("R"), kSituacaoLato);
    }
    // The person code and the sequence number settle the order between students of the same name.
    p.sql += QStringLiteral("order by P.NomePessoa desc, AC.CodPessoa desc, "
                            "AC.NrSeqAlunoCursoPG desc");
    p.params.insert(QStringLiteral("C"), m_curso);
    p.params.insert(QStringLiteral("E"), ui->ComboEdicao->currentData());
    p.params.insert(QStringLiteral("T"), ui->ComboTurma->currentData());
    return p;
}

} // namespace alunos
