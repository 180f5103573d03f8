/*
 * Collects the criteria of a scholarship-holder search in a dialog and turns them into a SQL
 * statement with its parameter values and a description. The picker buttons open searches whose
 * chosen row goes into m_criterios, while the check boxes decide which of the held values take
 * part. BitBtnOk closes the dialog with Ok only after Consiste accepts the ticks. MontaSQL then
 * reads the same widgets and m_criterios without checking them again, so it has to be called after
 * an Ok and while the dialog still exists.
 */
#include "bolsas/formbolsaslocalizacadastrados.h"

#include "bolsas/dadosbolsas.h"
#include "frame/controles.h"
#include "frame/dados.h"
#include "platform/db/clock.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ui/calendarbutton.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "platform/util/sqlutil.h"
#include "ui_formbolsaslocalizacadastrados.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace bolsas {

namespace {

const QString kAplicacaoCadastrados = QStringLiteral("pg0234");
// An empty date in the date edit.
const QDate kSemData(1900, 1, 1);

// A criterion chosen in its search: its code and name kept and shown, its
// box ticked.
void escolhe(localiza::TLocalizaBDDialog& uso, const char* campoCodigo, const char* campoNome,
             qlonglong& codigo, QString& nome, QLineEdit* edit, QCheckBox* marca)
{
    // codigo and nome are references into the caller's m_criterios, so the callback writes the
    // choice straight there. When Escolhe ends without running the callback, the earlier choice
    // and its tick stay as they were.
    uso.Escolhe([&](db::DataSet& e) {
        codigo = e.field(QLatin1String(campoCodigo)).asInteger();
        nome = e.field(QLatin1String(campoNome)).asString();
        edit->setText(nome);
        marca->setChecked(true);
    });
}

} // namespace

// m_dados is kept as a reference, so the TDadosBolsas passed in has to outlive the dialog. The
// starting date is set before the dateChanged connection is made; the other way round, opening the
// dialog would already tick CheckBoxPeriodo.
TFormBolsasLocalizaCadastrados::TFormBolsasLocalizaCadastrados(const frame::Contexto& contexto,
                                                               const TDadosBolsas& dados,
                                                               QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormBolsasLocalizaCadastrados>()),
      m_contexto(contexto), m_dados(dados)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormBolsasLocalizaCadastrados"));
    // The number beside each text is the item's data: choosing Doutorado puts 7 into
    // TipoVinculoPessoa, and MontaSQL binds that 7 as :LocTipo.
    ui->ComboTipo->addItem(QStringLiteral("Mestrado Acadêmico"), 6);
    ui->ComboTipo->addItem(QStringLiteral("Mestrado Profissionalizante"), 16);
    ui->ComboTipo->addItem(QStringLiteral("Doutorado"), 7);
    ui->ComboTipo->setCurrentIndex(-1);
    // Qt shows the special value text when the date equals the minimum, so having kSemData as the
    // minimum makes that date look blank.
    ui->DtDataInicio->setMinimumDate(kSemData);
    ui->DtDataInicio->setSpecialValueText(QStringLiteral(" "));
    ui->DtDataInicio->setDate(db::Clock::nowOn(contexto.db).date());
    ui::replaceCalendarPopup(ui->DtDataInicio); // every date box's calendar

    // Hiding the panel leaves its ticks and values in place. They have no effect meanwhile, since
    // Consiste and MontaSQL both return early on this box.
    connect(ui->CheckBoxTodosBolsistas, &QCheckBox::toggled, this,
            [this](bool todos) { ui->PanelCriterios->setVisible(!todos); });
    connect(ui->BotaoPrograma, &QToolButton::clicked, this,
            ui::reporting([this] { EscolhePrograma(); }));
    connect(ui->BotaoOrgao, &QToolButton::clicked, this, ui::reporting([this] { EscolheOrgao(); }));
    connect(ui->BotaoBolsista, &QToolButton::clicked, this,
            ui::reporting([this] { EscolheBolsista(); }));
    connect(ui->BotaoPessoaResp, &QToolButton::clicked, this,
            ui::reporting([this] { EscolheResponsavel(); }));
    connect(ui->ComboTipo, &QComboBox::activated, this, [this](int i) {
        m_criterios.TipoVinculoPessoa = ui->ComboTipo->itemData(i).toLongLong();
        m_criterios.NomeVinculo = ui->ComboTipo->itemText(i);
        ui->CheckBoxTipo->setChecked(true);
    });
    connect(ui->DtDataInicio, &QDateEdit::dateChanged, this,
            [this] { ui->CheckBoxPeriodo->setChecked(true); });
    connect(ui->BitBtnOk, &QPushButton::clicked, this, ui::reporting([this] {
                if (Consiste())
                    done(Ok);
            }));
    connect(ui->BitBtnNovo, &QPushButton::clicked, this, [this] { done(Novo); });
    connect(ui->BitBtnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

TFormBolsasLocalizaCadastrados::~TFormBolsasLocalizaCadastrados()
{
    // Done in the destructor body, while ui is still there: the members are destroyed after it,
    // and the remaining child widgets last, by the base class.
    ui::detachChildren(*this);
}

// Without rights this does not return: it shows the message and throws db::Abort, which ends the
// picker before its search opens. That is why the callers use the criterion without testing the
// result.
bool TFormBolsasLocalizaCadastrados::DireitosOrgao(QString* criterio, const QString& coluna) const
{
    if (frame::Dados()->FiltroDireitosOrgao(criterio, coluna, kAplicacaoCadastrados, false))
        return true;
    ui::msg().show(ui::MessageKind::Error, QStringLiteral("Você não tem direitos sobre Órgãos!"),
                   QMessageBox::Ok, QStringLiteral("Sem direitos"));
    throw db::Abort();
}

void TFormBolsasLocalizaCadastrados::EscolhePrograma()
{
    QString direitos;
    DireitosOrgao(&direitos);
    UsoPesquisa uso = m_dados.LocalizaBolsasProgramaBolsa(this);
    uso->StrRestricaoParaClausulaWhere = direitos;
    escolhe(*uso, "CodProgramaBolsa", "NomeProgramaBolsa", m_criterios.CodProgramaBolsa,
            m_criterios.NomeProgramaBolsa, ui->RxDBComboEditPrograma, ui->CheckBoxPrograma);
}

void TFormBolsasLocalizaCadastrados::EscolheOrgao()
{
    QString direitos;
    DireitosOrgao(&direitos);
    UsoPesquisa uso = m_dados.LocalizaBolsasOrgao(this);
    uso->StrRestricaoParaClausulaWhere = direitos;
    escolhe(*uso, "CodOrgao", "NomeOrgao", m_criterios.CodOrgao, m_criterios.NomeOrgao,
            ui->EditOrgao, ui->CheckBoxOrgao);
}

void TFormBolsasLocalizaCadastrados::EscolheBolsista()
{
    // The holders the list itself would show the user: of scholarships whose
    // responsible unit or whose funding's managing unit is one of his.
    QString responsavel, gestor, direitos;
    DireitosOrgao(&responsavel, QStringLiteral("B.CodOrgaoResponsavel"));
    DireitosOrgao(&gestor, QStringLiteral("PF.CodOrgaoGestor"));
    // An empty criterion stands for no restriction, and direitos then stays empty instead of
    // becoming a broken "( OR )". The brackets keep the two conditions together when others are
    // joined to them with AND.
    if (!responsavel.isEmpty())
        direitos = QStringLiteral("(%1 OR %2)").arg(responsavel, gestor);
    UsoPesquisa uso = m_dados.LocalizaBolsasTodosBolsistas(this);
    uso->StrRestricaoParaClausulaWhere = direitos;
    escolhe(*uso, "CodPessoaBolsista", "NomePessoa", m_criterios.CodPessoaBolsista,
            m_criterios.NomePessoaBolsista, ui->RxDBComboEditBolsista, ui->CheckBoxBolsista);
}

void TFormBolsasLocalizaCadastrados::EscolheResponsavel()
{
    // No unit rights are asked for here, so a user without any can still open the search for a
    // responsible person.
    escolhe(*m_dados.LocalizaBolsasResponsavel(this), "CodPessoa", "NomePessoa",
            m_criterios.CodPessoaResponsavel, m_criterios.NomePessoa, ui->RxDBComboEditPessoaResp,
            ui->CheckBoxPessoaResp);
}

bool TFormBolsasLocalizaCadastrados::Consiste()
{
    if (ui->CheckBoxTodosBolsistas->isChecked())
        return true;
    // Each falta is worked out when the table is built, and the loop reports the first broken rule
    // in table order. The rules after the first catch a box ticked by hand with nothing picked,
    // where the code is still 0 or the date is blank.
    const struct
    {
        bool falta;
        QWidget* controle;
        const char* texto;
    } regras[] = {
        {!ui->CheckBoxPrograma->isChecked() && !ui->CheckBoxOrgao->isChecked() &&
             !ui->CheckBoxPessoaResp->isChecked() && !ui->CheckBoxPeriodo->isChecked() &&
             !ui->CheckBoxTipo->isChecked() && !ui->CheckBoxBolsista->isChecked(),
         ui->CheckBoxTodosBolsistas, "Faça alguma seleção"},
        {ui->CheckBoxBolsista->isChecked() && m_criterios.CodPessoaBolsista == 0,
         ui->RxDBComboEditBolsista, "Desmarque a opção Por Bolsista ou o informe"},
        {ui->CheckBoxPrograma->isChecked() && m_criterios.CodProgramaBolsa == 0,
         ui->RxDBComboEditPrograma, "Desmarque a opção Bolsista por Programa ou o informe"},
        {ui->CheckBoxOrgao->isChecked() && m_criterios.CodOrgao == 0, ui->EditOrgao,
         "Desmarque a opção Bolsista por Órgão ou o informe"},
        {ui->CheckBoxPessoaResp->isChecked() && m_criterios.CodPessoaResponsavel == 0,
         ui->RxDBComboEditPessoaResp, "Desmarque a opção Bolsista por Responsável ou a informe!"},
        {ui->CheckBoxPeriodo->isChecked() && ui->DtDataInicio->date() == kSemData, ui->DtDataInicio,
         "Desmarque 'Vigentes na data' ou a informe!"},
    };
    for (const auto& r : regras)
        if (r.falta) {
            frame::DestacaControle(this, r.controle, QColor(Qt::blue));
            ui::msg().information(QString::fromUtf8(r.texto), QStringLiteral("Aviso"));
            return false;
        }
    return true;
}

TFormBolsasLocalizaCadastrados::Selecao
TFormBolsasLocalizaCadastrados::MontaSQL(const QString& sqlBase) const
{
    Selecao s{sqlBase, {}, {}};
    if (ui->CheckBoxTodosBolsistas->isChecked()) {
        s.descricao = QStringLiteral("Todas as ocupações dos bolsistas.");
        return s;
    }
    const bool ou = ui->RadioButtonOu->isChecked();
    s.descricao = QStringLiteral("Bolsistas") + (ou ? QStringLiteral(" (Operador Lógico 'ou')")
                                                    : QStringLiteral(" (Operador Lógico 'e')"));
    QString criterios;
    // Condition, parameter and description go in together or not at all, so no value is bound
    // without its placeholder. With program 12 and unit 30 ticked under 'ou', the two conditions
    // are joined by tcOr, LocPrograma is 12, LocOrgao is 30, and the description names both.
    const auto adiciona = [&](bool marcado, const QString& sql, const char* parametro,
                              const QVariant& valor, const QString& descricao) {
        if (!marcado)
            return;
        criterios = util::CombinaCriterios(criterios, sql, ou ? util::tcOr : util::tcAnd);
        s.parametros.insert(QLatin1String(parametro), valor);
        s.descricao += descricao;
    };
    const Criterios& c = m_criterios;
    adiciona(ui->CheckBoxPrograma->isChecked(),
             QStringLiteral(" PB.CodProgramaBolsa = :LocPrograma"), "LocPrograma",
             c.CodProgramaBolsa,
             QStringLiteral(" - do Programa [") + c.NomeProgramaBolsa + QLatin1Char(']'));
    adiciona(ui->CheckBoxBolsista->isChecked(),
             QStringLiteral(" OB.CodPessoaBolsista = :LocBolsista"), "LocBolsista",
             c.CodPessoaBolsista,
             QStringLiteral(" - do Bolsista [") + c.NomePessoaBolsista + QLatin1Char(']'));
    adiciona(ui->CheckBoxOrgao->isChecked(), QStringLiteral(" B.CodOrgaoResponsavel = :LocOrgao"),
             "LocOrgao", c.CodOrgao,
             QStringLiteral(" - do Orgão [") + c.NomeOrgao + QLatin1Char(']'));
    adiciona(ui->CheckBoxPessoaResp->isChecked(),
             QStringLiteral(" B.CodPessoaResponsavel = :LocResponsavel"), "LocResponsavel",
             c.CodPessoaResponsavel,
             QStringLiteral(" - do Responsável [") + c.NomePessoa + QLatin1Char(']'));
    // An occupation without an end runs on to the far date the office uses.
    const QDate vigencia = ui->DtDataInicio->date();
    // Both ends count: an occupation from day 5 to day 10 is found for day 10, as the value bound
    // is midnight of that day. One without an end is found from day 5 on, up to the far date.
    adiciona(ui->CheckBoxPeriodo->isChecked(),
             QStringLiteral(" (:LocData BETWEEN OB.DataInicio AND COALESCE(OB.DataFim, "
                            ":LocFimAberto)) "),
             "LocData", QDateTime(vigencia, QTime(0, 0)),
             QStringLiteral(" - Vigentes na Data [") +
                 vigencia.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(']'));
    // This condition has two placeholders and adiciona inserts one value, so the second goes in
    // here under the same tick.
    if (ui->CheckBoxPeriodo->isChecked())
        s.parametros.insert(QStringLiteral("LocFimAberto"),
                            QDateTime(QDate(2100, 12, 31), QTime(0, 0)));
    // Ticked without a level: level 0, which no holder has.
    adiciona(ui->CheckBoxTipo->isChecked(), QStringLiteral(" NCPG.TipoVinculoPessoa = :LocTipo"),
             "LocTipo", c.TipoVinculoPessoa,
             QStringLiteral(" - Bolsistas do Tipo [") + c.NomeVinculo + QLatin1Char(']'));
    // The brackets matter under 'ou': base AND (a OR b) keeps the base's own conditions, while
    // base AND a OR b would let through rows that meet b alone. With nothing ticked the base
    // statement goes back unchanged.
    if (!criterios.isEmpty())
        s.sql = util::AdicionaCriterioSQL(s.sql, QLatin1Char('(') + criterios + QLatin1Char(')'));
    return s;
}

} // namespace bolsas
