/*
 * Keeps the mandates of one committee through a single cached query. The constructor prepares the
 * query, the grid and the buttons, and AbreComissao then binds a committee code and reads its
 * rows. AlteraEstadoForm opens and locks the controls by state, so that a new row takes a person
 * and a start date while a change reaches the end date and the acting type. Salvamento checks the
 * period before it hands over to the base class, PassouConsistenciaAntesSalvamento refuses a
 * second Chamber president, and AplicaMembro writes each row, withdrawing the login's Chamber
 * profile when a member is deleted.
 */
#include "credenciamento/formmembroscomissao.h"

#include "components/localiza/pesquisa.h"
#include "credenciamento/campos.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/db/updatesql.h"
#include "platform/ui/binding.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"
#include "platform/util/product.h"
#include "ui_formmembroscomissao.h"

#include <QVBoxLayout>

namespace credenciamento {

namespace {

using localiza::Campo;

// NomeTipoAtuacao comes from the joined TIPOATUACAO and is left out of the columns handed to the
// update object; the code is what a change stores.
const QString kAtuacao = QStringLiteral("CodTipoAtuacao");
const QString kNomeAtuacao = QStringLiteral("NomeTipoAtuacao");
const QString kComissao = QStringLiteral("CodComissao");

// The acting type of the Chamber's president.
constexpr int kPresidente = 5;

// Builds a date field that must be filled. Label and caption are separate, so the end date can go
// without a label and still have a caption.
db::FieldDef campoData(const QString& nome, const QString& rotulo, const QString& legenda)
{
    db::FieldDef f = campo(nome, db::FieldType::DateTime, rotulo);
    f.displayFormat = QStringLiteral("dd/mm/yyyy");
    f.required = true;
    f.caption = legenda;
    return f;
}

// Builds an integer code that must be filled. It gets no label, only a caption in the user's
// words, such as "Membro" for the person's code.
db::FieldDef exigido(const QString& nome, const QString& legenda)
{
    db::FieldDef f = campo(nome, db::FieldType::Integer);
    f.required = true;
    f.caption = legenda;
    return f;
}

} // namespace

// The query gets its fields, key and handlers before DSMembros takes it, and the controls exist
// before they are bound. No list is opened here: m_codComissao stays 0 until AbreComissao gives it
// a value.
TFormMembrosComissao::TFormMembrosComissao(const frame::Contexto& contexto, QWidget* parent)
    : TFormAncestral(contexto, parent), ui(std::make_unique<Ui::TFormMembrosComissao>()),
      QueryMembros(Conexao())
{
    setObjectName(QStringLiteral("FormMembrosComissao"));
    setWindowTitle(QStringLiteral("Membros Câmara de Pós-Graduação"));
    DSMembros.setParent(this);
    DSMembros.setObjectName(QStringLiteral("DSMembros"));

    // The unit is a left join, so a member without a unit is still listed; the person is an inner
    // join, so a row whose person is not found is not.
    QueryMembros.setSql(QStringLiteral(
        "SELECT M.DataInicio, M.DataFim, P.NomePessoa, M.CodOrgao, T.NomeTipoAtuacao, "
        "M.CodPessoa, M.CodTipoAtuacao, M.CodComissao, O.NomeOrgao FROM MEMBROCOMISSAO M "
        "JOIN ADMINI.v_PESSOA P ON P.CodPessoa = M.CodPessoa "
        "JOIN TIPOATUACAO T ON T.CodTipoAtuacao = M.CodTipoAtuacao "
        "LEFT JOIN ADMINI.ORGAO O ON O.CodOrgao = M.CodOrgao "
        "WHERE M.CodComissao = :CodComissao ORDER BY M.DataInicio DESC"));
    QueryMembros.addField(
        campoData(kInicio, QStringLiteral("Data Início"), QStringLiteral("Início")));
    // Hidden as a column, yet still read by the save's check, the president's check and the filter
    // of running mandates.
    db::FieldDef fim = campoData(kFim, {}, QStringLiteral("Fim"));
    fim.visible = false;
    QueryMembros.addField(fim);
    db::FieldDef nome = campo(kNomePessoa, db::FieldType::String, QStringLiteral("Nome"));
    nome.displayWidth = 40;
    QueryMembros.addField(nome);
    QueryMembros.addField(campo(kOrgao, db::FieldType::Integer));
    QueryMembros.addField(campo(kNomeAtuacao, db::FieldType::String));
    QueryMembros.addField(exigido(kPessoa, QStringLiteral("Membro")));
    // The list joins the acting type: a member without one would vanish.
    QueryMembros.addField(exigido(kAtuacao, QStringLiteral("Tipo Atuação")));
    QueryMembros.addField(campo(kComissao, db::FieldType::Integer));
    QueryMembros.addField(campo(kNomeOrgao, db::FieldType::String));
    // The start is part of the key, so one person can have several mandates in the same committee:
    // one starting on 01/01/2020 and another on 01/01/2022 are two rows.
    QueryMembros.setKeyFields(QStringLiteral("CodComissao;CodPessoa;DataInicio"));
    QueryMembros.setCachedUpdates(true);
    // A change writes the end, the unit and the acting type; the key stays.
    const QStringList alteradas{kFim, kOrgao, kAtuacao};
    QueryMembros.setUpdateObject(db::UpdateSql::forTable(db::Dialect::of(QueryMembros.database()),
                                                         QStringLiteral("MEMBROCOMISSAO"),
                                                         {kComissao, kPessoa, kInicio}, alteradas)
                                     .writes(db::UpdateKind::Modify, alteradas));
    // Rows pass through AplicaMembro instead of going straight to the update object, so that a
    // delete can withdraw the Chamber profile first.
    QueryMembros.events().updateRecord = [this](db::DataSet&, db::UpdateKind tipo) {
        return AplicaMembro(tipo);
    };
    // A new row takes the committee on display. The code is part of the key and of the list's
    // WHERE, so a row with another code would not belong to this list.
    QueryMembros.events().newRecord = [this](db::DataSet& q) {
        q.field(kComissao).setValue(m_codComissao);
    };
    DSMembros.setDataSet(&QueryMembros);
    // Typing in a bound control does not start an edit; the form's own actions do.
    DSMembros.setAutoEdit(false);

    auto* painel = new QWidget(this);
    ui->setupUi(painel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(painel);
    ui->GridMembros->setDataSource(&DSMembros);
    ui->GridMembros->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui::bindControls(*this);
    ui::onClick(ui->EditMembroButton, this, &TFormMembrosComissao::EditMembroButtonClick);
    ui::onClick(ui->EditAtuacaoButton, this, &TFormMembrosComissao::EditAtuacaoButtonClick);
    ui::onClick(ui->btAtivos, this, &TFormMembrosComissao::btAtivosClick);

    SetDataSetAtivo(&QueryMembros);
    // Both committees are kept under the Chamber's application rights.
    SetIDENTIFICACAO(QStringLiteral("pg0220"));
    FormCreate();
    // Comes after setupUi, because the override enables and disables controls that setupUi
    // creates.
    AlteraEstadoForm(EstadoForm::Navegando);
}

TFormMembrosComissao::~TFormMembrosComissao() = default;

// Shows another committee or reads the same one again. During an edit nothing is read: with
// committee 3 on display, AbreComissao(3) returns in silence, while AbreComissao(4) tells the user
// and CodComissaoAtual() stays 3.
void TFormMembrosComissao::AbreComissao(int codComissao)
{
    // Reading the list again would drop the member being written.
    if (emEdicao(&QueryMembros)) {
        if (codComissao != m_codComissao)
            ui::msg().information(
                QStringLiteral("Você não pode trocar de comissão em modo de Edição!"));
        return;
    }
    // Must match the parameter bound below, since newRecord stamps new rows with it.
    m_codComissao = codComissao;
    QueryMembros.close();
    QueryMembros.setParam(kComissao, codComissao);
    QueryMembros.open();
    AlteraEstadoForm(EstadoForm::Navegando);
}

// Works out the form's state from the data set's, so an insert or edit left open keeps its
// controls when the user comes back to the window.
void TFormMembrosComissao::FormActivate()
{
    TFormAncestral::FormActivate();
    SetIDENTIFICACAO(QStringLiteral("pg0220"));
    SetDataSetAtivo(&QueryMembros);
    AlteraEstadoForm(QueryMembros.state() == db::DataSetState::Insert ? EstadoForm::Inclusao
                     : QueryMembros.state() == db::DataSetState::Edit ? EstadoForm::Edicao
                                                                      : EstadoForm::Navegando);
}

// The person and the start date are key columns that a change does not write, so their controls
// open only for a new row. The end date and the acting type open for a new row and for a change.
void TFormMembrosComissao::AlteraEstadoForm(EstadoForm estado)
{
    TFormAncestral::AlteraEstadoForm(estado);
    const bool navegando = estado == EstadoForm::Navegando;
    const bool inclusao = estado == EstadoForm::Inclusao;
    ui->EditMembroButton->setEnabled(inclusao);
    ui->DBEditDataInicio->setEnabled(inclusao);
    ui->DBEditDataFim->setEnabled(!navegando);
    ui->EditAtuacaoButton->setEnabled(!navegando);
    // With the grid locked, the user cannot move off the row being written.
    ui->GridMembros->setEnabled(navegando);
    // The filter would hide the row being written.
    ui->btAtivos->setEnabled(navegando);
}

// An open list without rows has nothing to change: the user is told and Abort ends the action. A
// closed data set is not caught here and goes on to the base class.
void TFormMembrosComissao::Alteracao()
{
    if (QueryMembros.isActive() && QueryMembros.isEmpty()) {
        ui::msg().information(QStringLiteral("Não há registro para alteração!"));
        throw db::Abort();
    }
    TFormAncestral::Alteracao();
}

// Same guard as in Alteracao. The Chamber profile is not touched at this point but later, when
// AplicaMembro applies the delete.
void TFormMembrosComissao::Exclusao()
{
    if (QueryMembros.isActive() && QueryMembros.isEmpty()) {
        ui::msg().information(QStringLiteral("Não há registro para exclusão!"));
        throw db::Abort();
    }
    TFormAncestral::Exclusao();
}

// Checks the period only while a row is being inserted or edited; a save in another state goes
// directly to the base class.
void TFormMembrosComissao::Salvamento()
{
    if (emEdicao(&QueryMembros)) {
        ConfirmaEdicaoCorrente();
        const db::Field inicio = QueryMembros.field(kInicio);
        const db::Field fim = QueryMembros.field(kFim);
        // A missing end is refused with the same message as an end before the start; a missing
        // start is not judged here. Equal dates pass: from 10/03 to 10/03 is accepted, from 10/03
        // to 09/03 is not.
        if (fim.isNull() || (!inicio.isNull() && fim.asDateTime() < inicio.asDateTime())) {
            ui::msg().information(
                QStringLiteral("Data de Fim não pode ser menor que Data de Início!"));
            throw db::Abort();
        }
    }
    TFormAncestral::Salvamento();
}

// Answers true at once unless the row is a president of the Chamber with both dates filled.
// Otherwise the number of overlapping stored mandates decides, and a refusal fills controle and
// mensagem for the caller.
bool TFormMembrosComissao::PassouConsistenciaAntesSalvamento(QWidget*& controle, QString& mensagem)
{
    // One Chamber president at a time, whether the president is new or an
    // existing member made president. Only the row being edited is left out,
    // found by the key it was read with: a new row counts every stored one,
    // its own person's included.
    if (QueryMembros.field(kComissao).asInteger() != util::kChamberCommission ||
        QueryMembros.field(kAtuacao).asInteger() != kPresidente ||
        QueryMembros.field(kInicio).isNull() || QueryMembros.field(kFim).isNull())
        return true;
    db::Params valores{{QStringLiteral("K"), util::kChamberCommission},
                       {QStringLiteral("T"), kPresidente},
                       {QStringLiteral("I"), QueryMembros.field(kInicio).asDateTime()},
                       {QStringLiteral("F"), QueryMembros.field(kFim).asDateTime()}};
    QString propria;
    if (QueryMembros.state() == db::DataSetState::Edit) {
        const QList<db::ComparedColumn> chave{{kComissao, kComissao, db::FieldType::Integer},
                                              {kPessoa, kPessoa, db::FieldType::Integer},
                                              {kInicio, kInicio, db::FieldType::DateTime}};
        propria =
            QStringLiteral(" AND NOT (%1)").arg(db::keyAsRead(db::Dialect::of(Conexao()), chave));
        // The key values are those read from the database, bound under the OLD_ names that the
        // condition from keyAsRead refers to.
        for (const db::ComparedColumn& c : chave)
            valores.insert(QStringLiteral("OLD_") + c.field,
                           QueryMembros.field(c.field).oldValue());
    }
    // Two periods overlap when the stored start falls inside the new period or the new start falls
    // inside the stored one. A new mandate from 01/01/2024 to 31/12/2024 meets a stored one from
    // 01/06/2023 to 31/03/2024 through the second test. BETWEEN includes both ends, so starting on
    // the very day another mandate ends also counts.
    const QVariant outro = db::selectValue(
        Conexao(),
        QStringLiteral("SELECT COUNT(*) FROM MEMBROCOMISSAO WHERE CodComissao = :K AND "
                       "CodTipoAtuacao = :T AND (DataInicio BETWEEN :I AND :F OR "
                       ":I BETWEEN DataInicio AND DataFim)") +
            propria,
        valores);
    if (outro.toInt() == 0)
        return true;
    // The start box is enabled only for a new row; in a change the user is sent to the end date,
    // which can still be corrected.
    controle = ui->DBEditDataInicio->isEnabled() ? static_cast<QWidget*>(ui->DBEditDataInicio)
                                                 : ui->DBEditDataFim;
    mensagem = QStringLiteral("Já existe presidente ativo neste período!");
    return false;
}

// Picks the member among the servants. Both dates must be filled first, because the search binds
// them: for a mandate ending 31/12/2025, a servant who retired on 01/05/2026 is offered, and one
// who retired on 01/06/2025 with no dismissal date is not.
void TFormMembrosComissao::EditMembroButtonClick()
{
    ConfirmaEdicaoCorrente();
    if (QueryMembros.field(kInicio).isNull()) {
        ui::msg().information(QStringLiteral("Data de Início deve estar preenchida!"));
        throw db::Abort();
    }
    if (QueryMembros.field(kFim).isNull()) {
        ui::msg().information(QStringLiteral("Data de Fim deve estar preenchida!"));
        throw db::Abort();
    }
    // Servants in office from the start of the mandate to its end.
    auto pesquisa = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaServidor", "Selecione o Servidor",
        {QStringLiteral("SELECT S.CodPessoa, P.NomePessoa, OU.CodOrgao, OU.NomeOrgao, "
                        "P.NomeConsulta"),
         QStringLiteral("FROM ADMINI.SERVIDOR S JOIN ADMINI.DADOFUNCIONAL DF ON "
                        "DF.MatriculaServidor = S.MatriculaServidor LEFT JOIN ADMINI.ORGAO O ON "
                        "DF.Lotacao = O.CodOrgao LEFT JOIN ADMINI.ORGAO OU ON "
                        "O.CodOrgaoReferencia = OU.CodOrgao JOIN ADMINI.v_PESSOA P ON "
                        "P.CodPessoa = S.CodPessoa"),
         QStringLiteral("WHERE DF.DataEfetivoExercicioQorva <= :Inicio AND "
                        "((DF.DataAposentadoria IS NULL AND DF.DataDesligamento IS NULL) OR "
                        "DF.DataAposentadoria >= :Fim OR DF.DataDesligamento >= :Fim)"),
         QStringLiteral("ORDER BY P.NomePessoa")},
        {Campo("CodPessoa", "Cartão").tipo("INTEGER").largura(70).sql("S.CodPessoa").visivel(),
         Campo("NomePessoa", "Nome").tipo("VARCHAR(72)").largura(300).sql("P.NomePessoa").visivel(),
         localiza::CampoNomeConsulta("Nome", "P.NomeConsulta").atual(),
         Campo("CodOrgao").tipo("INTEGER").largura(10).sql("OU.CodOrgao"),
         Campo("NomeOrgao", "Unidade")
             .tipo("VARCHAR(72)")
             .largura(250)
             .sql("OU.NomeOrgao")
             .visivel()});
    localiza::ParametrosPesquisa(*pesquisa,
                                 {{QStringLiteral("Inicio"), QueryMembros.field(kInicio).asDate()},
                                  {QStringLiteral("Fim"), QueryMembros.field(kFim).asDate()}});
    // The unit copied is the reference unit of the servant's posting, not the posting itself.
    // Codes and names are set together, so the row never shows one person's name with another's
    // code.
    pesquisa->Escolhe([this](db::DataSet& escolha) {
        for (const QString& nome : {kPessoa, kNomePessoa, kOrgao, kNomeOrgao})
            QueryMembros.field(nome).setValue(escolha.field(nome).value());
    });
}

// Copies the code and the name of the acting type together. Choosing the president's type is not
// judged here but by the check before the save.
void TFormMembrosComissao::EditAtuacaoButtonClick()
{
    auto pesquisa = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaTipoAtuacao", "Selecione o Tipo de Atuação",
        {QStringLiteral("SELECT T.CodTipoAtuacao, T.NomeTipoAtuacao"),
         QStringLiteral("FROM TIPOATUACAO T"), QStringLiteral("ORDER BY T.NomeTipoAtuacao")},
        {Campo("NomeTipoAtuacao", "Tipo Atuação")
             .tipo("VARCHAR(72)")
             .largura(250)
             .sql("T.NomeTipoAtuacao")
             .visivel()
             .consulta(),
         Campo("CodTipoAtuacao").tipo("INTEGER").largura(10).sql("T.CodTipoAtuacao")});
    pesquisa->Escolhe([this](db::DataSet& escolha) {
        for (const QString& nome : {kAtuacao, kNomeAtuacao})
            QueryMembros.field(nome).setValue(escolha.field(nome).value());
    });
}

// The day is read again on each click and captured by the filter. With today at 15/05, a mandate
// from 01/05 to 15/05 is hidden and one from 01/05 to 16/05 is shown.
void TFormMembrosComissao::btAtivosClick()
{
    // Mandates running today by the server's calendar, both ends excluded.
    const QDate hoje = db::Clock::nowOn(Conexao()).date();
    QueryMembros.setFilter([hoje](db::DataSet& q) {
        return q.field(kInicio).asDate() < hoje && q.field(kFim).asDate() > hoje;
    });
    // The filter is installed on every click; the button's checked state decides whether it
    // applies.
    QueryMembros.setFiltered(ui->btAtivos->isChecked());
}

// Writes one cached row. For a delete the person is taken from the old value, as the row was read,
// and the profile goes before the membership; inserts and changes only run the update object.
db::UpdateAction TFormMembrosComissao::AplicaMembro(db::UpdateKind tipo)
{
    if (tipo == db::UpdateKind::Delete)
        RetiraPerfilDaCamara(QueryMembros.field(kPessoa).oldValue());
    QueryMembros.applyUpdateObject(tipo);
    return db::UpdateAction::Applied;
}

// Finds one active Chamber group of the person and deletes its scopes, then the profile. With both
// the president's and the member's profile, only the one with the lower cd_grupo goes in a call.
void TFormMembrosComissao::RetiraPerfilDaCamara(const QVariant& codPessoa)
{
    const QVariant grupo = db::selectValue(
        Conexao(),
        QStringLiteral("SELECT pp.cd_grupo FROM ADMINI.perfil_pessoa pp JOIN ADMINI.v_PESSOA p "
                       "ON p.CodPessoa = pp.CodPessoa JOIN ADMINI.grupo g ON g.cd_grupo = "
                       "pp.cd_grupo WHERE pp.CodPessoa = :P AND g.in_ativo = 'S' AND g.cd_grupo "
                       "IN (:Presidente, :Membro) ORDER BY pp.cd_grupo LIMIT 1"),
        {{QStringLiteral("P"), codPessoa},
         {QStringLiteral("Presidente"), util::kChamberPresidentGroup},
         {QStringLiteral("Membro"), util::kChamberMemberGroup}});
    // No row found and a null group are treated alike: the person has no active Chamber profile to
    // lose.
    if (!grupo.isValid() || grupo.isNull())
        return;
    // Both deletes are bound to this person and this group, so profiles and scopes of other groups
    // stay.
    const db::Params perfil{{QStringLiteral("P"), codPessoa}, {QStringLiteral("G"), grupo}};
    // Written without the check: a rule's effect inside the save: the Chamber
    // profile's scopes of the member being removed, who loses the profile
    // found just above with the membership; the member's own delete, in the
    // same save, compares the row as read, so they go only with it.
    db::exec(
        Conexao(),
        QStringLiteral("DELETE FROM ADMINI.escopo_usuario WHERE CodPessoa = :P AND cd_grupo = :G"),
        perfil);
    // Written without the check: a rule's effect inside the save: the
    // member's Chamber profile itself, on the same terms.
    db::exec(
        Conexao(),
        QStringLiteral("DELETE FROM ADMINI.perfil_pessoa WHERE CodPessoa = :P AND cd_grupo = :G"),
        perfil);
}

} // namespace credenciamento
