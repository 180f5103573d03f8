/*
 * Edits one student's thesis enrolment of one period, in a cycle with a modal chooser. Localiza
 * runs the chooser, and carrega then loads the chosen enrolment or starts a new one. A save or
 * cancel that ends the edit leads back to Localiza, while cancelling the chooser closes the
 * window. A receipt request is previewed and returns to the chooser at once. QueryMatricula is the
 * state shared by the bound controls, the save hooks and the committee dialog, which writes its
 * link through the same row.
 */
#include "ensino/formnovamatriculatese.h"

#include "ensino/comum.h"
#include "ensino/formbancaprojeto.h"
#include "ensino/formmatriculatesedissertacao.h"
#include "ensino/qrcomprovantematricula.h"
#include "frame/previewaberto.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/db/updatesql.h"
#include "platform/ui/binding.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "ui_formnovamatriculatese.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTimer>
#include <QVBoxLayout>

namespace ensino {

namespace {

// 'N' marks a standing enrolment and 'S' a withdrawn one; it is null on a new row until bbOkClick
// fills it in. The buttons, the panel and the save hooks depend on these values.
const QString kIndicador = QStringLiteral("IndicadorExclusaoMatriculado");
// Used both as the dataset's key and as the key of the update statements, so the two stay in
// agreement.
const QStringList kChaveMatricula = {
    QStringLiteral("NrSeqAcompanhaAtividade"), QStringLiteral("NrSeqAlunoCursoPG"),
    QStringLiteral("CodPessoa"), QStringLiteral("NrSeqHistoricoProjeto")};
// The columns the window writes.
const QStringList kEditaveis = {QStringLiteral("PeriodoLetivoValidade"),
                                QStringLiteral("DataPrevisaoDefesa"),
                                QStringLiteral("Anotacao"),
                                QStringLiteral("UsuarioResponsavelMatricula"),
                                kIndicador,
                                QStringLiteral("MotivoExclusaoMatricula"),
                                QStringLiteral("UsuarioExclusaoMatricula"),
                                QStringLiteral("DataExclusaoMatricula"),
                                QStringLiteral("DataHoraMatricula")};

// "Motivo da Exclusão da Matrícula": the reason proposed, or what the person
// typed; empty when cancelled.
std::optional<QString> perguntaMotivo(QWidget* dono, const QString& atual)
{
    QDialog d(dono);
    d.setObjectName(QStringLiteral("FormMotivo"));
    d.setWindowTitle(QStringLiteral("Sistema Trelmo"));
    auto* layout = new QVBoxLayout(&d);
    layout->addWidget(new QLabel(u8("Motivo da Exclusão da Matrícula"), &d));
    auto* edit = new QLineEdit(atual, &d);
    edit->setObjectName(QStringLiteral("EditMotivo"));
    edit->setMinimumWidth(360);
    layout->addWidget(edit);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    botoes->setObjectName(QStringLiteral("Botoes"));
    layout->addWidget(botoes);
    QObject::connect(botoes, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(botoes, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    if (ui::DialogRunner::instance().run(d) != QDialog::Accepted)
        return std::nullopt;
    // Confirming a blank edit returns an empty string, not nullopt, so Button2Click still writes
    // it over the old reason; only a cancel leaves the row alone.
    return edit->text();
}

} // namespace

TFormNovaMatriculaTese::TFormNovaMatriculaTese(const frame::Contexto& contexto, QWidget* parent)
    : TFormAncestral(contexto, parent), ui(std::make_unique<Ui::TFormNovaMatriculaTese>()),
      QueryMatricula(contexto.db)
{
    setObjectName(QStringLiteral("FormNovaMatriculaTese"));
    setWindowTitle(u8("Matrícula Tese/Dissertação"));
    auto* campos = new QWidget(this);
    ui->setupUi(campos);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(campos);

    // Name and ingress come from the joined tables for display only. They are not in kEditaveis,
    // so a save does not write them.
    QueryMatricula.setSql(QStringLiteral(
        "SELECT H.CodPessoa, H.NrSeqAlunoCursoPG, H.NrSeqAcompanhaAtividade, "
        "H.NrSeqHistoricoProjeto, H.PeriodoLetivoValidade, H.DataPrevisaoDefesa, "
        "H.IndicadorExclusaoMatriculado, H.Anotacao, H.NrSeqBancaCursoPG, "
        "H.MotivoExclusaoMatricula, H.UsuarioExclusaoMatricula, H.DataExclusaoMatricula, "
        "H.UsuarioResponsavelMatricula, H.DataHoraMatricula, A.DataIngresso, P.NomePessoa "
        "FROM HISTORICOPROJETOALUNOPG H JOIN ALUNOCURSOPG A ON A.CodPessoa = H.CodPessoa AND "
        "A.NrSeqAlunoCursoPG = H.NrSeqAlunoCursoPG JOIN ADMINI.v_PESSOA P ON P.CodPessoa = "
        "H.CodPessoa WHERE H.CodPessoa = :CodPessoa AND H.NrSeqAlunoCursoPG = :Vinculo AND "
        "H.NrSeqAcompanhaAtividade = :Atividade AND H.NrSeqHistoricoProjeto = :Historico AND "
        "H.PeriodoLetivoValidade = :Periodo"));
    QueryMatricula.setCachedUpdates(true);
    QueryMatricula.setKeyFields(kChaveMatricula.join(QLatin1Char(';')));
    // The committee link is the committee dialog's to write, never this
    // row's: the dialog writes it through this row (Button1Click).
    QueryMatricula.setUpdateObject(db::UpdateSql::forTable(
        db::Dialect::of(contexto.db), QStringLiteral("HISTORICOPROJETOALUNOPG"), kChaveMatricula,
        kEditaveis));
    // The enrolments of one activity are numbered 1, 2, ... in the save.
    QueryMatricula.addKeyGenerator(
        {.field = QStringLiteral("NrSeqHistoricoProjeto"),
         .table = QStringLiteral("HISTORICOPROJETOALUNOPG"),
         .scopeFields = {QStringLiteral("CodPessoa"), QStringLiteral("NrSeqAcompanhaAtividade"),
                         QStringLiteral("NrSeqAlunoCursoPG")}});
    db::FieldDef anotacao;
    anotacao.name = QStringLiteral("Anotacao");
    anotacao.size = 255;
    QueryMatricula.addField(anotacao);
    m_fonte = new ui::DataSource(&QueryMatricula, this);
    m_fonte->setObjectName(QStringLiteral("DataSourceMatricula"));
    // Typing alone does not put the row into edit, which is why the handlers below test emEdicao
    // and call edit() before they set a field.
    m_fonte->setAutoEdit(false);
    ui::bindControls(*this);
    SetDataSetAtivo(&QueryMatricula);

    // Both dialogs are built once and reused, so the chooser still has its course, period and
    // remembered student at the next run. As children of the window they are deleted with it.
    FormMatriculaTeseDissertacao = new TFormMatriculaTeseDissertacao(contexto, this);
    FormBancaProjeto2 = new TFormBancaProjeto2(contexto, this);

    connect(ui->bbOk, &QAbstractButton::clicked, this, ui::reporting([this] { bbOkClick(); }));
    connect(ui->bbCancela, &QAbstractButton::clicked, this,
            ui::reporting([this] { bbCancelaClick(); }));
    connect(ui->CheckBox1, &QAbstractButton::clicked, this,
            ui::reporting([this] { CheckBox1Click(); }));
    ui::onClick(ui->DBCheckBox2, this, &TFormNovaMatriculaTese::DBCheckBox2Click);
    connect(ui->Button1, &QAbstractButton::clicked, this,
            ui::reporting([this] { Button1Click(); }));
    connect(ui->Button2, &QAbstractButton::clicked, this,
            ui::reporting([this] { Button2Click(); }));
    // The chooser filters its courses by the rights of this same code, so the two have to change
    // together.
    SetIDENTIFICACAO(QStringLiteral("pg0140"));
    // The chooser opens as soon as the window is shown.
    QTimer::singleShot(1, this, ui::reporting([this] { Localiza(); }));
    // The timer above fires only once the event loop runs, so this call and the rest of the
    // construction are over before Localiza starts.
    FormCreate();
}

TFormNovaMatriculaTese::~TFormNovaMatriculaTese() = default;

void TFormNovaMatriculaTese::AlteraEstadoForm(EstadoForm estado)
{
    // The base goes first so that the buttons set below have the last word. While browsing only
    // change and search are named, since a new enrolment starts in carrega and not from the
    // toolbar.
    TFormAncestral::AlteraEstadoForm(estado);
    // Enrolments are never deleted here.
    if (estado == EstadoForm::Navegando)
        Estado_dos_Botoes({.alterar = direitos().alterar ? Botao::Liga : Botao::Desliga,
                           .localizar = Botao::Liga});
    else
        Estado_dos_Botoes(BotoesBarra::emEdicao());
}

void TFormNovaMatriculaTese::FormActivate()
{
    AlteraEstadoForm(Estado());
    mostraPainel();
}

void TFormNovaMatriculaTese::Localiza()
{
    // The chooser is modal: a second request while it runs is the same one.
    if (m_localizando)
        return;
    m_localizando = true;
    // Clears the flag on every way out, an exception from loading or from the receipt included.
    // Were it left set, each later call of Localiza would return at once and the chooser would not
    // open again.
    struct Fim
    {
        bool& f;
        ~Fim() { f = false; }
    } fim{m_localizando};
    for (;;) {
        if (!escolhe()) {
            fecha();
            return;
        }
        if (!FormMatriculaTeseDissertacao->Comprovante)
            return;
        // The receipt leaves the enrolment untouched: back to the chooser.
        comprovante();
        // The base version is named on purpose: the override in this class would call Localiza
        // from inside its own loop. It drops the insert or edit that carrega began for the student
        // whose receipt was shown.
        TFormAncestral::Cancelamento();
    }
}

bool TFormNovaMatriculaTese::escolhe()
{
    // Reread before each run, so the student just saved appears with the new enrolment state.
    FormMatriculaTeseDissertacao->RefazLista();
    if (ui::DialogRunner::instance().run(*FormMatriculaTeseDissertacao) != QDialog::Accepted) {
        // With the chooser cancelled the window is about to close, so an edit still open is
        // dropped first.
        if (emEdicao(&QueryMatricula))
            QueryMatricula.cancel();
        return false;
    }
    carrega();
    return true;
}

// Fills the display fields with queries of their own, then opens the enrolment: no row starts an
// insert, a found row starts an edit. Among several advisings of type 1, the one with the highest
// NrSeqOrientacao gives the name. It runs for receipt requests too, and Localiza cancels the edit
// afterwards.
void TFormNovaMatriculaTese::carrega()
{
    TFormMatriculaTeseDissertacao& c = *FormMatriculaTeseDissertacao;
    db::DataSet& aluno = c.QueryAlunos;
    const qlonglong pessoa = aluno.field(QStringLiteral("CodPessoa")).asInteger();
    const qlonglong vinculo = aluno.field(QStringLiteral("NrSeqAlunoCursoPG")).asInteger();
    const qlonglong atividade = aluno.field(QStringLiteral("NrSeqAcompanhaAtividade")).asInteger();
    ui->EditPeriodo->setText(c.PeriodoTexto);
    const db::Params chave = {{QStringLiteral("P"), pessoa},
                              {QStringLiteral("V"), vinculo},
                              {QStringLiteral("A"), atividade}};
    ui->EditTitulo->setText(
        db::selectValue(Conexao(),
                        QStringLiteral("SELECT Titulo FROM ACOMPANHAATIVIDADEENSINOPG WHERE "
                                       "CodPessoa = :P AND NrSeqAlunoCursoPG = :V AND "
                                       "NrSeqAcompanhaAtividade = :A"),
                        chave)
            .toString());
    // The advisor (advising type 1) through his credentialing.
    ui->EditOrientador->setText(
        db::selectValue(Conexao(),
                        QStringLiteral("SELECT V.NomePessoa FROM ORIENTACAOPG O JOIN "
                                       "SOLICITACAOCREDENCIAMENTO S ON S.CodSolCredenciamento = "
                                       "O.CodSolCredenciamento JOIN ADMINI.v_PESSOA V ON "
                                       "V.CodPessoa = S.CodPessoa WHERE O.CodPessoa = :P AND "
                                       "O.NrSeqAlunoCursoPG = :V AND O.CodTipoOrientacao = 1 "
                                       "ORDER BY O.NrSeqOrientacao DESC LIMIT 1"),
                        {{QStringLiteral("P"), pessoa}, {QStringLiteral("V"), vinculo}})
            .toString());

    // An edit left from the previous student is discarded before the parameters change to the new
    // one.
    if (emEdicao(&QueryMatricula))
        QueryMatricula.cancel();
    QueryMatricula.close();
    QueryMatricula.setParam(QStringLiteral("CodPessoa"), pessoa);
    QueryMatricula.setParam(QStringLiteral("Vinculo"), vinculo);
    QueryMatricula.setParam(QStringLiteral("Atividade"), atividade);
    // The number comes from the chooser's left join. Null there means no enrolment in the period,
    // the case for which the empty branch below starts an insert.
    QueryMatricula.setParam(QStringLiteral("Historico"),
                            aluno.field(QStringLiteral("NrSeqHistoricoProjeto")).asInteger());
    QueryMatricula.setParam(QStringLiteral("Periodo"), c.Periodo);
    QueryMatricula.open();
    AlteraEstadoForm(EstadoForm::Navegando);

    // A copy of the stored indicator, taken before Inclusao or Alteracao touches the row; the
    // buttons below are set from it.
    const QString indicador = QueryMatricula.field(kIndicador).asString();
    if (QueryMatricula.isEmpty()) {
        ui->CheckBox1->setChecked(false);
        ui->CheckBox1->setEnabled(true);
        ui->GroupExclusao->hide();
        Inclusao();
        // Only NrSeqHistoricoProjeto is left out of the key, because the key generator supplies it
        // within the other three columns: after enrolments 1 and 2 the next is 3.
        QueryMatricula.field(QStringLiteral("PeriodoLetivoValidade")).setValue(c.Periodo);
        QueryMatricula.field(QStringLiteral("CodPessoa")).setValue(pessoa);
        QueryMatricula.field(QStringLiteral("NrSeqAcompanhaAtividade")).setValue(atividade);
        QueryMatricula.field(QStringLiteral("NrSeqAlunoCursoPG")).setValue(vinculo);
        // A new row has nothing from the joins, so name and ingress are copied from the chooser's
        // row for the controls to show.
        QueryMatricula.field(QStringLiteral("NomePessoa"))
            .setValue(aluno.field(QStringLiteral("NomePessoa")).value());
        QueryMatricula.field(QStringLiteral("DataIngresso"))
            .setValue(aluno.field(QStringLiteral("DataIngresso")).value());
    } else {
        // An enrolment already stored cannot be unticked; it is undone through the exclusion
        // group, which marks it as withdrawn.
        ui->CheckBox1->setChecked(true);
        ui->CheckBox1->setEnabled(false);
        ui->GroupExclusao->show();
        ui->GroupExclusao->setEnabled(true);
        ui->Button2->setEnabled(indicador == QLatin1String("S"));
        Alteracao();
    }
    // The committee dialog works on a stored, standing enrolment, so the button stays off for a
    // new row and for a withdrawn one.
    ui->Button1->setEnabled(indicador == QLatin1String("N"));
    mostraPainel();
}

void TFormNovaMatriculaTese::comprovante()
{
    // The values come from the chooser and not from QueryMatricula, which for a student not yet
    // enrolled holds just the insert begun by carrega.
    TFormMatriculaTeseDissertacao& c = *FormMatriculaTeseDissertacao;
    TQRComprovanteMatricula rel(Conexao(), this);
    if (OnPreviewRelatorio)
        rel.OnPreview = OnPreviewRelatorio;
    rel.AlunoOutroPrograma = false;
    rel.CarregaLogotipoOrgao(int(c.CodOrgaoPrograma));
    rel.NrSeqAlunoCursoPG = c.QueryAlunos.field(QStringLiteral("NrSeqAlunoCursoPG")).asInteger();
    rel.DefineAluno(c.QueryAlunos.field(QStringLiteral("CodPessoa")).asString());
    rel.DefinePrograma(QString::number(c.CodCurso));
    // Nothing in the period: the receipt has said so.
    if (rel.DefinePeriodoLetivo(QString::number(c.Periodo)))
        rel.Preview();
}

void TFormNovaMatriculaTese::fecha()
{
    // Inside an MDI area the sub window around the form is the one to close; otherwise the form
    // closes itself.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void TFormNovaMatriculaTese::Salvamento()
{
    // If the row is still in edit after the base call, the save did not finish, and the window
    // stays on it with what was typed.
    TFormAncestral::Salvamento();
    // Saved: the next student.
    if (!emEdicao(DataSetAtivo()))
        Localiza();
}

void TFormNovaMatriculaTese::Cancelamento()
{
    TFormAncestral::Cancelamento();
    if (!emEdicao(DataSetAtivo()))
        Localiza();
}

// Uses the check before saving to complete the row, and returns true in every case. Only an edit
// is stamped, not an insert, and saving a withdrawn row again renews the stamp.
bool TFormNovaMatriculaTese::PassouConsistenciaAntesSalvamento(QWidget*& /*controle*/,
                                                               QString& /*mensagem*/)
{
    // A withdrawal is stamped with the server's date and the user.
    if (QueryMatricula.state() == db::DataSetState::Edit &&
        QueryMatricula.field(kIndicador).asString() == QLatin1String("S")) {
        QueryMatricula.field(QStringLiteral("DataExclusaoMatricula"))
            .setValue(db::Clock::nowOn(Conexao()).date());
        // The user's code is text. When it does not convert to a number the date is still set, but
        // the user column keeps its value.
        bool ok = false;
        const qlonglong usuario = this->usuario().CodPessoa.toLongLong(&ok);
        if (ok)
            QueryMatricula.field(QStringLiteral("UsuarioExclusaoMatricula")).setValue(usuario);
    }
    return true;
}

void TFormNovaMatriculaTese::ProcedimentosAntesPostDatasetAtivo(bool inclusao)
{
    // Set on inserts and edits alike, so it holds the time of the last save. The responsible user
    // is set on insert only and goes on naming who made the enrolment.
    QueryMatricula.field(QStringLiteral("DataHoraMatricula")).setValue(db::Clock::nowOn(Conexao()));
    bool ok = false;
    const qlonglong usuario = this->usuario().CodPessoa.toLongLong(&ok);
    if (inclusao && ok)
        QueryMatricula.field(QStringLiteral("UsuarioResponsavelMatricula")).setValue(usuario);
}

void TFormNovaMatriculaTese::bbOkClick()
{
    // CheckBox1 reaches the data only here: a tick on a row without an indicator becomes 'N'. An
    // indicator already present, 'S' included, is left as it is.
    if (ui->CheckBox1->isChecked() && QueryMatricula.field(kIndicador).isNull()) {
        if (!emEdicao(&QueryMatricula))
            QueryMatricula.edit();
        QueryMatricula.field(kIndicador).setValue(QStringLiteral("N"));
    }
    // A new row left unticked has nothing to save. Answering yes cancels the insert and goes on to
    // the chooser; answering no leaves the row on screen.
    if (QueryMatricula.state() == db::DataSetState::Insert && !ui->CheckBox1->isChecked()) {
        if (!ui::msg().question(u8("Aluno não esta matriculado!\nDeseja continuar?")))
            return;
        Cancelamento();
        return;
    }
    Salvar();
}

void TFormNovaMatriculaTese::bbCancelaClick()
{
    Cancelamento();
}

void TFormNovaMatriculaTese::CheckBox1Click()
{
    if (ui->CheckBox1->isChecked() && !emEdicao(&QueryMatricula))
        QueryMatricula.edit();
}

void TFormNovaMatriculaTese::DBCheckBox2Click()
{
    // The reason can be entered only while the withdrawal is ticked, the same rule carrega applies
    // to a row just loaded.
    ui->Button2->setEnabled(ui->DBCheckBox2->isChecked());
    mostraPainel();
}

void TFormNovaMatriculaTese::mostraPainel()
{
    // A closed or empty query counts as not withdrawn, since FormActivate can call this before an
    // enrolment is loaded.
    const bool excluida = QueryMatricula.isActive() && !QueryMatricula.isEmpty() &&
                          QueryMatricula.field(kIndicador).asString() == QLatin1String("S");
    ui->Panel1->setVisible(!excluida);
    ui->Panel1->setEnabled(!excluida);
}

void TFormNovaMatriculaTese::Button1Click()
{
    // Passes the row's key together with a pointer to the live dataset, so QueryMatricula has to
    // stay open on this row until Mostra returns.
    MatriculaProjeto m;
    m.CodPessoa = QueryMatricula.field(QStringLiteral("CodPessoa")).asInteger();
    m.NrSeqAlunoCursoPG = QueryMatricula.field(QStringLiteral("NrSeqAlunoCursoPG")).asInteger();
    m.NrSeqAcompanhaAtividade =
        QueryMatricula.field(QStringLiteral("NrSeqAcompanhaAtividade")).asInteger();
    m.NrSeqHistoricoProjeto =
        QueryMatricula.field(QStringLiteral("NrSeqHistoricoProjeto")).asInteger();
    m.PeriodoLetivoValidade =
        QueryMatricula.field(QStringLiteral("PeriodoLetivoValidade")).asInteger();
    m.Linha = &QueryMatricula;
    FormBancaProjeto2->Mostra(m);
    // Without a new link the row is as it was read, and the reread is skipped.
    if (FormBancaProjeto2->FrameBancaProjeto1->Ligou())
        releMantendoDigitado();
}

void TFormNovaMatriculaTese::releMantendoDigitado()
{
    // The committee's link went through this row, compared with what was
    // read: the row read again differs from it by the link alone, and the
    // person's changes go back over it.
    const bool editando = emEdicao(&QueryMatricula);
    // Text still in a bound control goes into the row first, or the comparison below would miss
    // it. If that fails, nothing is cancelled or reread.
    if (editando && !m_fonte->updateRecord())
        return;
    QList<std::pair<QString, QVariant>> digitado;
    // Keeps only the columns that differ from what was read. If the person changed Anotacao alone,
    // only Anotacao is put back, and the other columns take their reread values.
    if (editando)
        for (const QString& nome : kEditaveis) {
            const db::Field f = QueryMatricula.field(nome);
            if (f.value() != f.oldValue())
                digitado.append({nome, f.value()});
        }
    // The pending edit has to go before the refresh; by now its changes are held in digitado.
    if (editando)
        QueryMatricula.cancel();
    QueryMatricula.refresh();
    if (!editando)
        return;
    // The values go back over the fresh row, so they count as changes again and the next save
    // compares against data that includes the link.
    QueryMatricula.edit();
    for (const auto& [nome, valor] : digitado)
        QueryMatricula.field(nome).setValue(valor);
}

void TFormNovaMatriculaTese::Button2Click()
{
    const std::optional<QString> motivo = perguntaMotivo(
        this, QueryMatricula.field(QStringLiteral("MotivoExclusaoMatricula")).asString());
    if (!motivo)
        return;
    if (!emEdicao(&QueryMatricula))
        QueryMatricula.edit();
    // Cut to 255 characters: a reason of 300 loses its last 45.
    QueryMatricula.field(QStringLiteral("MotivoExclusaoMatricula")).setValue(motivo->left(255));
}

bool TFormNovaMatriculaTese::FormCloseQuery()
{
    // Tested before the base is asked, so with a preview open the close is refused and the row is
    // left untouched.
    if (frame::PreviewAberto(contexto())) {
        ui::msg().information(u8("Feche o relatório antes de fechar a janela de parâmetros!"));
        return false;
    }
    return TFormAncestral::FormCloseQuery();
}

} // namespace ensino
