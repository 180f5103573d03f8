/*
 * Registers a leave or withdrawal for several students of one course at a time. The base class
 * TFormRegistroEmLote runs the list and the registration, and this class supplies the population
 * query, the registration code, the period and the date rule through its overrides. Choosing a
 * course stores m_curso and empties the list; giving a date runs DataEscolhida(), which checks the
 * input and has the list rebuilt. Choosing the situation stores m_registro and moves the form to
 * the Inclusao state.
 */
#include "alunos/formafastamentodesligamento.h"

#include "alunos/comum.h"
#include "components/localiza/pesquisa.h"
#include "frame/clausuladireitos.h"
#include "platform/db/sql.h"
#include "platform/ui/calendarbutton.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"
#include "ui_formafastamentodesligamento.h"

namespace alunos {

TFormAfastamentoDesligamentoAlunoSS::TFormAfastamentoDesligamentoAlunoSS(
    const frame::Contexto& contexto, QWidget* parent)
    : TFormRegistroEmLote(contexto, parent, true),
      ui(std::make_unique<Ui::TFormAfastamentoDesligamentoAlunoSS>())
{
    setObjectName(QStringLiteral("FormAfastamentoDesligamentoAlunoSS"));
    setWindowTitle(QStringLiteral("Afastamento/Desligamento Aluno Stricto Sensu"));
    // The widgets exist only after this call, so it must precede LigaControles(), which hands them
    // to the base class, and CarregaPeriodos(), which fills the combo.
    ui->setupUi(AreaDosCampos());
    LigaControles({.grade = ui->GridPessoa,
                   .atualiza = ui->ComboAtualiza,
                   .marcaSim = ui->BotaoMarcaSim,
                   .marcaNao = ui->BotaoMarcaNao,
                   .registro = ui->BotaoRegistro,
                   .data = ui->EditData});
    CarregaPeriodos();

    connect(ui->BotaoCurso, &QAbstractButton::clicked, this,
            ui::reporting([this] { EscolheCurso(); }));
    connect(ui->BotaoRegistro, &QAbstractButton::clicked, this,
            ui::reporting([this] { EscolheRegistro(); }));
    // The list follows the date: picked from the calendar, typed and
    // confirmed with Enter, or changed and left.
    ui::addCalendarButton(
        ui->EditData, [this] { return Data(); },
        [this](const QDate& d) {
            // Setting the text from code does not emit editingFinished, so the list has to be
            // asked for explicitly.
            ui->EditData->setText(d.toString(QStringLiteral("dd/MM/yyyy")));
            ui::reportErrors([this] { DataEscolhida(); });
        });
    // Enter emits returnPressed and then editingFinished. The first call records the text in
    // m_dataListada, so the second handler sees no change and the list is built once. Enter on an
    // unchanged date still rebuilds it.
    connect(ui->EditData, &QLineEdit::returnPressed, this,
            ui::reporting([this] { DataEscolhida(); }));
    connect(ui->EditData, &QLineEdit::editingFinished, this, ui::reporting([this] {
                if (ui->EditData->text() != m_dataListada)
                    DataEscolhida();
            }));
    // The same action code restricts the courses offered by EscolheCurso(); the two must stay
    // equal.
    SetIDENTIFICACAO(QStringLiteral("pg0139"));
    FormCreate();
    AlteraEstadoForm(EstadoForm::Navegando);
}

// Defined here because unique_ptr needs the complete Ui type to delete it, and the header only
// declares that type.
TFormAfastamentoDesligamentoAlunoSS::~TFormAfastamentoDesligamentoAlunoSS() = default;

void TFormAfastamentoDesligamentoAlunoSS::CarregaPeriodos()
{
    const db::RowSet periodos = db::select(
        Conexao(),
        QStringLiteral("select P.CodPeriodoLetivo, P.AnoPeriodo, P.OrdemPeriodo, "
                       "TP.DenominacaoTipoPeriodo from PERIODOLETIVO P left join TIPOPERIODO TP "
                       "on TP.CodTipoPeriodo = P.CodTipoPeriodo order by P.AnoPeriodo desc, "
                       "P.OrdemPeriodo desc, P.CodPeriodoLetivo desc"));
    // The first item: no period.
    ui->ComboPeriodo->addItem(QString());
    // A row with year 2024, order 1 and type "Semestral" reads "2024/1 - Semestral", and its code
    // travels as the item's data. The query sorts the latest periods to the top.
    for (int i = 0; i < periodos.size(); ++i)
        ui->ComboPeriodo->addItem(
            QStringLiteral("%1/%2 - %3")
                .arg(periodos.text(i, QStringLiteral("AnoPeriodo")),
                     periodos.text(i, QStringLiteral("OrdemPeriodo")),
                     periodos.text(i, QStringLiteral("DenominacaoTipoPeriodo"))),
            periodos.integer(i, QStringLiteral("CodPeriodoLetivo")));
}

QVariant TFormAfastamentoDesligamentoAlunoSS::CodPeriodoLetivo() const
{
    // Index 0 is the blank item and -1 means no selection; both give an invalid QVariant, meaning
    // no period.
    return ui->ComboPeriodo->currentIndex() > 0 ? ui->ComboPeriodo->currentData() : QVariant();
}

bool TFormAfastamentoDesligamentoAlunoSS::GravaParaData(const QDate& dia,
                                                        const QDate& ingresso) const
{
    // The day must be strictly later than the ingress: a student who entered on 10/03/2024 is
    // accepted from 11/03/2024 on. Without an ingress date any day passes.
    return !ingresso.isValid() || dia > ingresso;
}

void TFormAfastamentoDesligamentoAlunoSS::EscolheCurso()
{
    using localiza::Campo;
    // The clauses are appended in SQL order, so the optional rights join has to go in before the
    // where. The distinct keeps one line per course should that join match more than once.
    QStringList sql{QStringLiteral("select distinct QC.NomeCurso, C.CodCurso, N.NomeNivelCursoPG, "
                                   "QC.DataCriacao"),
                    QStringLiteral("from CURSOQORVA QC join CURSOPG C on C.CodCurso = QC.CodCurso "
                                   "join NIVELCURSOPG N on N.CodNivelCursoPG = C.CodNivelCursoPG")};
    if (!usuario().EscopoTotal)
        sql << frame::juncaoDireitoNoOrgao(QStringLiteral("C.CodOrgao"),
                                           frame::aplicacaoSql(QStringLiteral("pg0139")),
                                           QStringLiteral("D"));
    // Only courses of level scope 'S' that have had at least one student are offered.
    sql << QStringLiteral("where N.AmbitoNivelCursoPG = 'S' and exists (select 1 from "
                          "ALUNOCURSOPG AC where AC.CodCurso = C.CodCurso)")
        << QStringLiteral("order by QC.NomeCurso");
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaCursoStricto", "Selecione o Curso", sql,
        {Campo("NomeCurso", "Nome do Curso").tipo("VARCHAR(72)").largura(250).visivel().consulta(),
         Campo("CodCurso").tipo("INTEGER").largura(10),
         Campo("NomeNivelCursoPG", "Nível do Curso").tipo("VARCHAR(72)").largura(120).visivel(),
         Campo("DataCriacao", "Data de Criação").tipo("DATE").largura(80).visivel()});
    d->Escolhe([this](db::DataSet& escolha) {
        m_curso = escolha.field(QStringLiteral("CodCurso")).asInteger();
        ui->EditCurso->setText(escolha.field(QStringLiteral("NomeCurso")).asString() +
                               QStringLiteral(" - ") +
                               escolha.field(QStringLiteral("NomeNivelCursoPG")).asString());
        // The listed students belong to the previous course, so they are removed; confirming a
        // date lists those of the new one.
        LimpaLista();
    });
}

void TFormAfastamentoDesligamentoAlunoSS::EscolheRegistro()
{
    using localiza::Campo;
    // A situation with a null scope applies here as well as those marked 'S', and only the two
    // outcomes this window registers are offered.
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaRegistroAfastamento", "Selecione a Situação",
        {QStringLiteral("select NomeRegistroAluno, CodRegistroAluno, SitAluDecorrenteRegistro"),
         QStringLiteral("from TIPOREGISTROALUNO"),
         QStringLiteral("where (AmbitoNivelCursoPG = 'S' or AmbitoNivelCursoPG is null) and "
                        "SitAluDecorrenteRegistro in ('AFASTADO', 'DESLIGADO')"),
         QStringLiteral("order by NomeRegistroAluno")},
        {Campo("NomeRegistroAluno", "Situação")
             .tipo("VARCHAR(72)")
             .largura(250)
             .visivel()
             .consulta(),
         Campo("CodRegistroAluno").tipo("INTEGER").largura(10),
         Campo("SitAluDecorrenteRegistro").tipo("VARCHAR(36)").largura(10)});
    d->Escolhe([this](db::DataSet& escolha) {
        m_registro = int(escolha.field(QStringLiteral("CodRegistroAluno")).asInteger());
        ui->EditRegistro->setText(escolha.field(QStringLiteral("NomeRegistroAluno")).asString());
    });
    // Opening the picker starts the registration, chosen or not.
    AlteraEstadoForm(EstadoForm::Inclusao);
}

void TFormAfastamentoDesligamentoAlunoSS::DataEscolhida()
{
    // Recorded before the checks, so that a message box taking the focus from the field does not
    // trigger the same request again through editingFinished.
    m_dataListada = ui->EditData->text();
    if (m_curso <= 0) {
        msg().information(u8("É preciso selecionar um curso!"), kTituloSistema);
        return;
    }
    const QDate de = dataDe(ui->EditIngressoDe);
    const QDate ate = dataDe(ui->EditIngressoAte);
    // The order is checked only when both limits are valid dates. Equal limits pass and select a
    // single day.
    if (de.isValid() && ate.isValid() && ate < de) {
        msg().information(u8("Erros nos limites das datas de ingresso no curso!"), kTituloSistema);
        return;
    }
    RefazMDPessoa();
}

TFormRegistroEmLote::Populacao TFormAfastamentoDesligamentoAlunoSS::SqlPopulacao() const
{
    Populacao p;
    // A null DataSaida marks a student who is still in the course.
    p.sql = QStringLiteral("select A.CodPessoa, P.NomePessoa, A.NrSeqAlunoCursoPG, A.DataIngresso "
                           "from ALUNOPG A join ADMINI.v_PESSOA P on P.CodPessoa = A.CodPessoa "
                           "where A.CodCurso = :C and A.DataSaida is null");
    p.params.insert(QStringLiteral("C"), m_curso);
    // Each limit adds its condition and its parameter together, so the placeholders and the
    // parameters match. Both limits are inclusive, and one that is not a valid date leaves that
    // side open.
    if (const QDate de = dataDe(ui->EditIngressoDe); de.isValid()) {
        p.sql += QStringLiteral(" and A.DataIngresso >= :De");
        p.params.insert(QStringLiteral("De"), de);
    }
    if (const QDate ate = dataDe(ui->EditIngressoAte); ate.isValid()) {
        p.sql += QStringLiteral(" and A.DataIngresso <= :Ate");
        p.params.insert(QStringLiteral("Ate"), ate);
    }
    // The person's code and the course sequence settle the order between equal names.
    p.sql += QStringLiteral(" order by P.NomePessoa desc, A.CodPessoa desc, "
                            "A.NrSeqAlunoCursoPG desc");
    return p;
}

} // namespace alunos
