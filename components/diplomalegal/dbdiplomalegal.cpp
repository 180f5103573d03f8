/*
 * Shows a linked legal instrument inside a record window and keeps the bound row in step with it.
 * When the row changes, loadField decides whether the instrument has to be read again and
 * MostraValor renders it. A button click opens the instrument's dialog and copies the choice into
 * the key field and the mapped fields, while deleting clears the same fields. Three flags carry
 * the state between these paths: whether an instrument is linked, whether a new one still waits
 * for its key, and whether the control itself is writing to the row. A new instrument gets its key
 * into the row through SalvaEAtualizaCampo, which has to run while the row is still being edited.
 */
#include "components/diplomalegal/dbdiplomalegal.h"

#include "components/diplomalegal/formdiplomalegal.h"
#include "platform/ui/messages.h"

#include <QKeyEvent>
#include <QStyle>
#include <QToolButton>

namespace diplomalegal {

TDBDiplomaLegal::TDBDiplomaLegal(const QSqlDatabase& database, QWidget* parent)
    : QLineEdit(parent), m_dipLegal(database), m_link(this), m_botao(new QToolButton(this))
{
    setReadOnly(true);
    m_botao->setObjectName(QStringLiteral("BotaoDiplomaLegal"));
    m_botao->setText(QStringLiteral("..."));
    m_botao->setCursor(Qt::ArrowCursor);
    m_botao->setFocusPolicy(Qt::NoFocus);
    // The right margin keeps text from running under the button, which resizeEvent places in those
    // same 22 pixels.
    setTextMargins(0, 0, 22, 0);
    connect(m_botao, &QToolButton::clicked, this, [this] { ButtonClick(); });
}

TDBDiplomaLegal::~TDBDiplomaLegal() = default;

void TDBDiplomaLegal::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    m_botao->setGeometry(width() - 22, 1, 21, height() - 2);
}

void TDBDiplomaLegal::setDataSource(ui::DataSource* source)
{
    m_link.setDataSource(source);
    loadField();
}

void TDBDiplomaLegal::setDataField(const QString& name)
{
    m_link.setDataField(name);
    loadField();
}

db::DataSet* TDBDiplomaLegal::Dados() const
{
    return m_link.dataSet();
}

// Name of the field holding the instrument's key: the mapped key field if one is set, otherwise
// the field the control is bound to.
QString TDBDiplomaLegal::CampoChave() const
{
    return CampoAtualizacaoDiplomaLegal.isEmpty() ? m_link.dataField()
                                                  : CampoAtualizacaoDiplomaLegal;
}

// True only when the row is in edit, the bound field exists and neither the field nor the control
// is read-only. Code that passes this test may use m_link.dataSource() and m_link.field() without
// checking them again.
bool TDBDiplomaLegal::PodeEscrever() const
{
    return m_link.dataSource() && m_link.dataSource()->isEditing() && m_link.field() &&
           !m_link.isFieldReadOnly() && !ReadOnly;
}

// Loads the instrument named by the row's key into m_dipLegal and sets m_vazio from the outcome. A
// missing dataset or key field counts as an empty key.
void TDBDiplomaLegal::CarregaDoRegistro()
{
    db::DataSet* d = Dados();
    const QString chave =
        d && d->hasField(CampoChave()) ? d->field(CampoChave()).asString() : QString();
    m_vazio = !m_dipLegal.CarregaDiplomaLegalComOpcoes(chave, false, true);
}

void TDBDiplomaLegal::MostraValor()
{
    // Without a field to display, the current text stays untouched, which leaves it to the
    // application to set.
    if (CampoASerExibido.trimmed().isEmpty())
        return;
    QString valor;
    if (!m_vazio) {
        db::MemoryDataSet& registro = m_dipLegal.Janela().MDDipLegal;
        if (!registro.isEmpty() && registro.hasField(CampoASerExibido))
            valor = registro.field(CampoASerExibido).asString();
        // A linked instrument whose displayed field is blank, or is absent from its record, shows
        // the substitute text, so it can be told apart from no instrument at all.
        if (valor.trimmed().isEmpty())
            valor = TxtQuandoCampoASerExibidoEmBranco;
    }
    // The mask goes in before the text so that setText lays the value out by it.
    if (inputMask() != CampoASerExibido_Mascara)
        setInputMask(CampoASerExibido_Mascara);
    setText(valor);
    setCursorPosition(0); // a long identification shows its beginning
}

void TDBDiplomaLegal::loadField()
{
    // While the control writes to the row, a change notification that arrives here is ignored;
    // otherwise a half-written row would reload the instrument just chosen.
    if (m_atualizando)
        return;
    m_atualizando = true;
    const std::optional<db::Field> f = m_link.field();
    db::DataSet* d = Dados();
    // A new instrument made for the row being edited has no key until the
    // row is saved: the row's empty key does not mean "none".
    if (m_novoPendente && f && f->isNull() && m_link.dataSource() &&
        m_link.dataSource()->isEditing()) {
        MostraValor();
        m_atualizando = false;
        return;
    }
    m_novoPendente = false;
    // First estimate from the bound field alone; it stands whenever the read below is skipped, as
    // in a row in edit that already has a key.
    m_vazio = !f || f->isNull();
    if (!f || !d || !d->isActive()) {
        setText(QString());
        m_atualizando = false;
        return;
    }
    const db::DataSetState estado = d->state();
    // The instrument is read when browsing without pending updates, or with them if the option
    // asks for it, and for an inserted row that has no key yet. In the other cases m_dipLegal
    // keeps what it holds.
    if ((estado == db::DataSetState::Browse &&
         (!d->updatesPending() || FazerCargaQuandoEmBrowseMesmoComUpdatesPending)) ||
        (estado == db::DataSetState::Insert && m_vazio)) {
        // A failed read leaves the field blank as if nothing were linked, so moving between rows
        // is not interrupted by an error.
        try {
            CarregaDoRegistro();
        } catch (const std::exception&) {
            m_vazio = true;
        }
    }
    MostraValor();
    m_atualizando = false;
}

// Writes text into a mapped field, with empty text stored as null. An unmapped name, a field the
// dataset lacks, a read-only field or a row not in edit is skipped silently, so mappings are
// optional.
void TDBDiplomaLegal::EscreveTexto(const QString& campo, const QString& valor)
{
    db::DataSet* d = Dados();
    if (campo.trimmed().isEmpty() || !d || !m_link.dataSource()->isEditing() || !d->hasField(campo))
        return;
    const db::Field f = d->field(campo);
    if (f.def().readOnly)
        return;
    f.setValue(valor.isEmpty() ? QVariant() : QVariant(valor));
}

// Unlike EscreveTexto it does not test the edit state or the field's read-only flag; ButtonClick
// calls it after PodeEscrever has returned true.
void TDBDiplomaLegal::EscreveValor(const QString& campo, const QVariant& valor)
{
    db::DataSet* d = Dados();
    if (campo.trimmed().isEmpty() || !d || !d->hasField(campo))
        return;
    d->field(campo).setValue(valor);
}

void TDBDiplomaLegal::ButtonClick()
{
    ui::reportErrors([&] {
        if (OnBeforeButtonClick)
            OnBeforeButtonClick(this);
        // Zero means not set here, so the value configured on the component itself stays in force.
        if (CodOrgaoEscopo != 0)
            m_dipLegal.CodOrgaoEscopo = CodOrgaoEscopo;
        if (TipoSistemaQorva != 0)
            m_dipLegal.TipoSistemaQorva = TipoSistemaQorva;
        db::DataSet* d = Dados();
        // The control's own connection wins over the dataset's; if neither is valid, the component
        // keeps the one it has.
        if (NomeBaseDados.isValid())
            m_dipLegal.setDataBase(NomeBaseDados);
        else if (d && d->database().isValid())
            m_dipLegal.setDataBase(d->database());
        const bool consulta = !PodeEscrever();
        m_dipLegal.setSohConsultar(consulta);
        m_dipLegal.setTxtTitulo(consulta ? TxtTituloConsulta : TxtTituloSelecao);
        // In browse the instrument is read again, because loadField may have skipped it over
        // pending updates. In edit the one in memory is kept, since it may be new and have no key
        // to read it by.
        const bool navegando = d && d->state() == db::DataSetState::Browse;
        if (navegando)
            CarregaDoRegistro();
        // When browsing a row without an instrument the dialog does not open, as there is nothing
        // to consult. PodeEscrever is asked again after the dialog closes, so a consultation
        // writes nothing.
        if ((!m_dipLegal.DiplomaLegalAtual().isEmpty() || !navegando) && m_dipLegal.Execute() &&
            PodeEscrever()) {
            m_atualizando = true;
            const TValoresDipLegalLicencaPremio v = m_dipLegal.Janela().Valores();
            const auto comoData = [](const QDateTime& dt) {
                return dt.isValid() ? QVariant(dt.date()) : QVariant();
            };
            try {
                EscreveTexto(CampoAtualizacaoDiplomaLegal, v.DiplomaLegal);
                EscreveTexto(CampoAtualizacaoNomeOrgaoEmissor, v.NomeOrgao);
                EscreveValor(CampoAtualizacaoDataEmissao, comoData(v.DataEmissao));
                EscreveTexto(CampoAtualizacaoAssuntoDiplomaLegal, v.AssuntoDiplomaLegal);
                EscreveValor(CampoAtualizacaoDataVigencia, comoData(v.DataVigencia));
                EscreveValor(CampoAtualizacaoDataEfeitoFinanceiro,
                             comoData(v.DataEfeitoFinanceiro));
                EscreveValor(CampoAtualizacaoTipoDiplomaLegal, v.TipoDiplomaLegal);
                EscreveTexto(CampoAtualizacaoIdentificacaoDocumento, v.IdentificacaoDocumento);
                EscreveValor(CampoAtualizacaoDataPublicacao, comoData(v.DataPublicacao));
                EscreveValor(CampoAtualizacaoOrgaoEmissor, v.OrgaoEmissor);
                m_vazio = RegistroVazio(v);
                // A filled-in instrument with an empty key is a new one. The null written to the
                // bound field below then does not blank the display, because loadField sees this
                // flag and keeps the instrument in memory.
                m_novoPendente = !m_vazio && v.DiplomaLegal.isEmpty();
                MostraValor();
                // The bound field is written even if CampoAtualizacaoDiplomaLegal maps the key to
                // another field. PodeEscrever has just confirmed that it exists.
                const db::Field f = *m_link.field();
                f.setValue(v.DiplomaLegal.isEmpty() ? QVariant() : QVariant(v.DiplomaLegal));
            } catch (...) {
                m_atualizando = false;
                throw;
            }
            m_atualizando = false;
        }
    });
    // Called after a cancelled dialog too, so a handler cannot take it as proof of a choice.
    if (OnButtonClick)
        OnButtonClick(this);
}

void TDBDiplomaLegal::LimpaCampo()
{
    if (!PodeEscrever())
        return;
    // No is the default button, and any answer other than Yes keeps the field.
    if (Opcoes.testFlag(olPedirConfirmacaoAntesLimparCampo) &&
        ui::MessageService::instance().show(
            ui::MessageKind::Question, QStringLiteral("Deseja realmente LIMPAR este campo?"),
            QMessageBox::Yes | QMessageBox::No, QStringLiteral("Confirmação"),
            QMessageBox::No) != QMessageBox::Yes)
        return;
    ui::reportErrors([&] {
        m_atualizando = true;
        db::DataSet* d = Dados();
        m_link.field()->clear();
        for (const QString* campo :
             {&CampoAtualizacaoDiplomaLegal, &CampoAtualizacaoTipoDiplomaLegal,
              &CampoAtualizacaoIdentificacaoDocumento, &CampoAtualizacaoAssuntoDiplomaLegal,
              &CampoAtualizacaoOrgaoEmissor, &CampoAtualizacaoNomeOrgaoEmissor,
              &CampoAtualizacaoDataEmissao, &CampoAtualizacaoDataPublicacao,
              &CampoAtualizacaoDataVigencia, &CampoAtualizacaoDataEfeitoFinanceiro})
            if (!campo->trimmed().isEmpty() && d->hasField(*campo))
                d->field(*campo).clear();
        m_atualizando = false;
    });
    // Repeated here because an exception while clearing skips the reset inside the lambda, and a
    // flag left set would make loadField ignore later rows.
    m_atualizando = false;
    m_vazio = true;
    m_novoPendente = false;
    setText(QString());
}

void TDBDiplomaLegal::keyPressEvent(QKeyEvent* event)
{
    if (OnKeyDown)
        OnKeyDown(event);
    // With the option set, the key is consumed even when LimpaCampo declines to clear.
    if ((event->key() == Qt::Key_Delete && Opcoes.testFlag(olDELLimpaCampo)) ||
        (event->key() == Qt::Key_Backspace && Opcoes.testFlag(olBACKLimpaCampo))) {
        LimpaCampo();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// The key is fetched after the save, since a new instrument has none before it. Call this while
// the row is in edit: EscreveTexto skips a row in another state, and the key would not reach it.
bool TDBDiplomaLegal::SalvaEAtualizaCampo()
{
    if (m_vazio)
        return false;
    const bool salvo = m_dipLegal.SalvaDiplomaLegal();
    m_atualizando = true;
    try {
        EscreveTexto(CampoChave(), m_dipLegal.DiplomaLegalAtual());
    } catch (...) {
        m_atualizando = false;
        throw;
    }
    m_atualizando = false;
    m_novoPendente = false;
    MostraValor();
    return salvo;
}

// Deletes by key and leaves the bound row and the display unchanged.
bool TDBDiplomaLegal::ExcluiPorChave(const QString& chave)
{
    return m_dipLegal.ExcluiDiplomaLegal(chave);
}

} // namespace diplomalegal
