/*
 * Collects the criteria of a scholarship search and turns them into SQL, bound values and a
 * description. The Escolhe methods run a lookup, keep the chosen code in a member, show its name
 * and tick the criterion. ok closes the dialog with Resultado::Ok only when passouConsistencia
 * finds a value behind each tick, while the button for a new scholarship closes it with no check.
 * MontaSQL reads the controls again after that, so the caller must call it while the dialog still
 * exists.
 */
#include "bolsas/formlocalizabolsas.h"

#include "bolsas/comunsbolsas.h"
#include "bolsas/dadosbolsas.h"
#include "components/localiza/localizabd.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "platform/util/sqlutil.h"
#include "ui_formlocalizabolsas.h"

#include <QPushButton>

namespace bolsas {

namespace {

// The application whose rights limit the programs and organs offered to users without full scope.
const QString kAplicacaoLocalizaBolsas = QStringLiteral("pg0233");

// A date as the list's timestamps hold it.
QDateTime inicioDoDia(const QDate& d)
{
    return QDateTime(d, QTime(0, 0));
}

} // namespace

TFormBolsasLocalizaBolsas::TFormBolsasLocalizaBolsas(const frame::Contexto& contexto,
                                                     QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormBolsasLocalizaBolsas>()), m_contexto(contexto)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormBolsasLocalizaBolsas"));
    connect(ui->BitBtnOk, &QPushButton::clicked, this,
            [this] { ui::reportErrors([this] { ok(); }); });
    // No criterion is needed for a new scholarship, so the checks are skipped.
    connect(ui->BitBtnNovo, &QPushButton::clicked, this, [this] {
        m_resultado = Resultado::Novo;
        accept();
    });
    connect(ui->BitBtnFechar, &QPushButton::clicked, this, &QDialog::reject);
    ui::onClick(ui->BotaoPrograma, this, &TFormBolsasLocalizaBolsas::EscolhePrograma);
    ui::onClick(ui->BotaoOrgao, this, &TFormBolsasLocalizaBolsas::EscolheOrgao);
    ui::onClick(ui->BotaoPessoaResp, this, &TFormBolsasLocalizaBolsas::EscolhePessoa);
    connect(ui->CheckBoxTodosBolsistas, &QCheckBox::toggled, this,
            &TFormBolsasLocalizaBolsas::todasMudou);
    // Typing a date ticks its criterion.
    connect(ui->DtDataPeriodo, &QLineEdit::textEdited, this,
            [this] { ui->CheckBoxPeriodo->setChecked(true); });
    // textEdited is sent for the user's typing and not for setText, so filling the edit from code
    // ticks nothing.
    connect(ui->DBDateEditInicio, &QLineEdit::textEdited, this,
            [this] { ui->CheckBoxDataInicio->setChecked(true); });
}

TFormBolsasLocalizaBolsas::~TFormBolsasLocalizaBolsas()
{
    // Runs while ui still exists, before QDialog deletes the child widgets.
    ui::detachChildren(*this);
}

void TFormBolsasLocalizaBolsas::todasMudou(bool marcada)
{
    // Hidden criteria keep their ticks, texts and codes and come back unchanged when the box is
    // cleared. While it is ticked, passouConsistencia and MontaSQL return before they read them.
    for (QWidget* w :
         {static_cast<QWidget*>(ui->CheckBoxPrograma),
          static_cast<QWidget*>(ui->RxDBComboEditPrograma),
          static_cast<QWidget*>(ui->BotaoPrograma), static_cast<QWidget*>(ui->CheckBoxOrgao),
          static_cast<QWidget*>(ui->EditOrgao), static_cast<QWidget*>(ui->BotaoOrgao),
          static_cast<QWidget*>(ui->CheckBoxPessoaResp),
          static_cast<QWidget*>(ui->RxDBComboEditPessoaResp),
          static_cast<QWidget*>(ui->BotaoPessoaResp), static_cast<QWidget*>(ui->CheckBoxPeriodo),
          static_cast<QWidget*>(ui->DtDataPeriodo)})
        w->setVisible(!marcada);
}

QDate TFormBolsasLocalizaBolsas::data(const QWidget* edit) const
{
    // An empty or unfinished date gives an invalid QDate, which passouConsistencia tests for. The
    // cast is unchecked, so edit has to be a QLineEdit.
    return QDate::fromString(static_cast<const QLineEdit*>(edit)->text(),
                             QStringLiteral("dd/MM/yyyy"));
}

bool TFormBolsasLocalizaBolsas::passouConsistencia()
{
    if (ui->CheckBoxTodosBolsistas->isChecked())
        return true;
    const bool nenhum = !ui->CheckBoxPrograma->isChecked() && !ui->CheckBoxOrgao->isChecked() &&
                        !ui->CheckBoxPessoaResp->isChecked() && !ui->CheckBoxPeriodo->isChecked() &&
                        !ui->CheckBoxDataInicio->isChecked();
    // The conditions are all worked out when the table is built, and the order of the rows decides
    // which message is shown. For program, organ and person the code kept by the lookup is tested:
    // a name in the edit does not count by itself.
    const struct
    {
        bool falhou;
        QWidget* controle;
        const char* texto;
    } regras[] = {
        {nenhum, ui->CheckBoxTodosBolsistas, "Faça alguma seleção"},
        {ui->CheckBoxPrograma->isChecked() && !m_codPrograma.isValid(), ui->RxDBComboEditPrograma,
         "Desmarque a opção Bolsas por Programa ou o informe"},
        {ui->CheckBoxOrgao->isChecked() && !m_codOrgao.isValid(), ui->EditOrgao,
         "Desmarque a opção Bolsas por Órgão ou o informe"},
        {ui->CheckBoxPessoaResp->isChecked() && !m_codPessoa.isValid(), ui->RxDBComboEditPessoaResp,
         "Desmarque a opção Bolsas por Responsável ou a informe!"},
        {ui->CheckBoxPeriodo->isChecked() && !data(ui->DtDataPeriodo).isValid(), ui->DtDataPeriodo,
         "Desmarque 'Vigentes na data' ou a informe!"},
        {ui->CheckBoxDataInicio->isChecked() && !data(ui->DBDateEditInicio).isValid(),
         ui->DBDateEditInicio, "Desmarque 'Por Data de início em' ou a informe!"},
    };
    for (const auto& r : regras)
        if (r.falhou) {
            r.controle->setFocus();
            ui::msg().information(QString::fromUtf8(r.texto), QStringLiteral("Aviso"));
            return false;
        }
    return true;
}

void TFormBolsasLocalizaBolsas::ok()
{
    if (!passouConsistencia())
        return;
    // Set only after the checks have passed, so a refused OK leaves the dialog open with its
    // result unchanged.
    m_resultado = Resultado::Ok;
    accept();
}

TFormBolsasLocalizaBolsas::Lista TFormBolsasLocalizaBolsas::MontaSQL(const QString& base) const
{
    Lista lista{base, {}, {}};
    // The base text goes back as it came, with no values to bind, whatever else is ticked.
    if (ui->CheckBoxTodosBolsistas->isChecked()) {
        lista.descricao = QStringLiteral("Todas as bolsas cadastradas.");
        return lista;
    }
    // The chosen connective joins the criteria to each other. The combined text is added to the
    // base with AND or WHERE at the end, so 'ou' does not widen what the base already limits.
    const bool e = ui->RadioButtonE->isChecked();
    const util::TTipoClausulaSQL conectivo = e ? util::tcAnd : util::tcOr;
    lista.descricao = QStringLiteral("Bolsistas") + (e ? QStringLiteral(" (Operador Lógico 'e')")
                                                       : QStringLiteral(" (Operador Lógico 'ou')"));
    QString criterio;
    // Keeps the three parts of the list in step: the condition, the value of its parameter and the
    // words for the user. Each criterion has its own parameter name, so their values cannot
    // overwrite one another.
    const auto junta = [&](const QString& sql, const QString& nome, const QVariant& valor,
                           const QString& descricao) {
        criterio = util::CombinaCriterios(criterio, sql, conectivo);
        lista.params.insert(nome, valor);
        lista.descricao += descricao;
    };
    // The criteria name their columns through the aliases PB and B, which the base statement has
    // to define.
    if (ui->CheckBoxPrograma->isChecked())
        junta(QStringLiteral(" PB.CodProgramaBolsa = :CritPrograma"),
              QStringLiteral("CritPrograma"), m_codPrograma,
              QStringLiteral(" - do Programa [%1]").arg(ui->RxDBComboEditPrograma->text()));
    if (ui->CheckBoxOrgao->isChecked())
        junta(QStringLiteral(" B.CodOrgaoResponsavel = :CritOrgao"), QStringLiteral("CritOrgao"),
              m_codOrgao, QStringLiteral(" - do Orgão [%1]").arg(ui->EditOrgao->text()));
    if (ui->CheckBoxPessoaResp->isChecked())
        junta(QStringLiteral(" B.CodPessoaResponsavel = :CritPessoa"), QStringLiteral("CritPessoa"),
              m_codPessoa,
              QStringLiteral(" - do Responsável [%1]").arg(ui->RxDBComboEditPessoaResp->text()));
    if (ui->CheckBoxPeriodo->isChecked()) {
        // An open end runs to the far future.
        lista.params.insert(QStringLiteral("FimAberto"), inicioDoDia(QDate(2100, 12, 31)));
        // This criterion has two parameters and junta binds one, hence the separate insert of
        // FimAberto. Both ends count: a scholarship from day 10 to day 20 is in force on either
        // day, and one without an end is in force from day 10 up to the far date.
        junta(QStringLiteral(" :CritVigente BETWEEN B.DataInicio AND COALESCE(B.DataFim, "
                             ":FimAberto) "),
              QStringLiteral("CritVigente"), inicioDoDia(data(ui->DtDataPeriodo)),
              QStringLiteral(" - Vigentes na Data [%1]").arg(ui->DtDataPeriodo->text()));
    }
    // An equality with midnight, so it finds the rows whose start is stored without a time of day.
    if (ui->CheckBoxDataInicio->isChecked())
        junta(QStringLiteral(" :CritInicio = B.DataInicio  "), QStringLiteral("CritInicio"),
              inicioDoDia(data(ui->DBDateEditInicio)),
              QStringLiteral(" - Com Data de Inicio em [%1]").arg(ui->DBDateEditInicio->text()));
    // With 'ou', a program and an organ ticked, the criterion holds both conditions joined by OR,
    // and it goes into the base as one piece.
    lista.sql = util::AdicionaCriterioSQL(base, criterio, util::tcAnd, util::tcWhere);
    return lista;
}

void TFormBolsasLocalizaBolsas::EscolhePrograma()
{
    // Declared before uso, so it is destroyed after the lookup it supplied.
    TDadosBolsas dados(m_contexto.db);
    UsoPesquisa uso = dados.LocalizaBolsasProgramaBolsa(this);
    // Users without full scope get the programs of organs they have rights in. For the others the
    // list is not loaded on opening and waits for a search.
    if (!m_contexto.usuario->EscopoTotal) {
        uso->FiltroPorNome(QStringLiteral("Direitos"))
            .setSQLFiltro(CriterioDireitosOuRecusa(*m_contexto.usuario, m_contexto.db,
                                                   QStringLiteral("O.CodOrgao"),
                                                   kAplicacaoLocalizaBolsas));
    } else {
        uso->setOpcoes(uso->Opcoes() & ~localiza::TOpcoesLocaliza(localiza::olCarregarAoAbrir));
    }
    // Code, name and tick are set together, so a criterion ticked here has the code that
    // passouConsistencia asks for.
    uso->Escolhe([this](db::DataSet& escolha) {
        m_codPrograma = escolha.field(QStringLiteral("CodProgramaBolsa")).value();
        ui->RxDBComboEditPrograma->setText(
            escolha.field(QStringLiteral("NomeProgramaBolsa")).asString());
        ui->CheckBoxPrograma->setChecked(true);
    });
}

void TFormBolsasLocalizaBolsas::EscolheOrgao()
{
    TDadosBolsas dados(m_contexto.db);
    UsoPesquisa uso = dados.LocalizaBolsasOrgao(this);
    if (!m_contexto.usuario->EscopoTotal) {
        const QString criterio =
            CriterioDireitosOuRecusa(*m_contexto.usuario, m_contexto.db,
                                     QStringLiteral("O.CodOrgao"), kAplicacaoLocalizaBolsas);
        // An empty criterion leaves the statement as it is. Otherwise its lines are joined into
        // one text before the criterion is put in, and the result goes back as a list of one item.
        if (!criterio.isEmpty())
            uso->SQL = QStringList{util::AdicionaCriterioSQL(uso->SQL.join(QLatin1Char('\n')),
                                                             criterio, util::tcAnd, util::tcWhere)};
        // For users limited by rights the list is loaded on opening; for full scope the options
        // stay as LocalizaBolsasOrgao set them.
        uso->setOpcoes(uso->Opcoes() | localiza::olCarregarAoAbrir);
    }
    uso->Escolhe([this](db::DataSet& escolha) {
        m_codOrgao = escolha.field(QStringLiteral("CodOrgao")).value();
        ui->EditOrgao->setText(escolha.field(QStringLiteral("NomeOrgao")).asString());
        ui->CheckBoxOrgao->setChecked(true);
    });
}

void TFormBolsasLocalizaBolsas::EscolhePessoa()
{
    TDadosBolsas dados(m_contexto.db);
    // No criterion by rights is added here, unlike in the two lookups above.
    dados.LocalizaBolsasResponsavel(this)->Escolhe([this](db::DataSet& escolha) {
        m_codPessoa = escolha.field(QStringLiteral("CodPessoa")).value();
        ui->RxDBComboEditPessoaResp->setText(
            escolha.field(QStringLiteral("NomePessoa")).asString());
        ui->CheckBoxPessoaResp->setChecked(true);
    });
}

} // namespace bolsas
