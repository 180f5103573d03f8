#pragma once

#include "components/diplomalegal/compdiplomalegal.h"
#include "platform/ui/datasource.h"

#include <QFlags>
#include <QLineEdit>
#include <QSqlDatabase>
#include <functional>

class QKeyEvent;
class QToolButton;

namespace diplomalegal {

enum TOpcaoDBDipLeg : quint32 {
    olDELLimpaCampo = 1u << 0,
    olBACKLimpaCampo = 1u << 1,
    olPedirConfirmacaoAntesLimparCampo = 1u << 2
};
Q_DECLARE_FLAGS(TOpcoesDBDipLeg, TOpcaoDBDipLeg)

// A field of a record window that refers to a legal instrument by its key:
// it shows a field of the instrument, its button opens the instrument's
// window, and a choice writes the key (and the mapped values) into the row.
// Nothing is typed into it. The instrument's own settings are those of
// DipLegal(), the component it owns.
class TDBDiplomaLegal : public QLineEdit, public ui::DataControl
{
    Q_OBJECT

public:
    explicit TDBDiplomaLegal(const QSqlDatabase& database, QWidget* parent = nullptr);
    ~TDBDiplomaLegal() override;

    static QString Versao() { return TCompDipLegal::Versao(); }
    TCompDipLegal& DipLegal() { return m_dipLegal; }

    ui::DataSource* DataSource() const { return m_link.dataSource(); }
    void setDataSource(ui::DataSource* source);
    QString DataField() const { return m_link.dataField(); }
    void setDataField(const QString& name);
    bool ReadOnly = false;
    // The connection of the dialog; unset: the bound dataset's.
    QSqlDatabase NomeBaseDados;

    TOpcoesDBDipLeg Opcoes = TOpcoesDBDipLeg(olDELLimpaCampo | olBACKLimpaCampo);
    std::function<void(QObject* sender)> OnButtonClick;
    std::function<void(QObject* sender)> OnBeforeButtonClick;
    std::function<void(QKeyEvent* event)> OnKeyDown;
    QString TxtTituloSelecao = QStringLiteral("Selecione o Diploma Legal");
    QString TxtTituloConsulta = QStringLiteral("Consulta de Diploma Legal");
    QString TxtQuandoCampoASerExibidoEmBranco = QStringLiteral("Dip. Legal Informado");
    QString CampoASerExibido;
    QString CampoASerExibido_Mascara;
    QString CampoAtualizacaoDiplomaLegal;
    QString CampoAtualizacaoTipoDiplomaLegal;
    QString CampoAtualizacaoIdentificacaoDocumento;
    QString CampoAtualizacaoAssuntoDiplomaLegal;
    QString CampoAtualizacaoOrgaoEmissor;
    QString CampoAtualizacaoNomeOrgaoEmissor;
    QString CampoAtualizacaoDataEmissao;
    QString CampoAtualizacaoDataPublicacao;
    QString CampoAtualizacaoDataVigencia;
    QString CampoAtualizacaoDataEfeitoFinanceiro;
    bool FazerCargaQuandoEmBrowseMesmoComUpdatesPending = false;
    qlonglong CodOrgaoEscopo = 0;
    qlonglong TipoSistemaQorva = 0;

    // Saves the linked instrument and writes its key into the row; false
    // without an instrument.
    bool SalvaEAtualizaCampo();
    bool ExcluiPorChave(const QString& chave);
    // No instrument is linked.
    bool Vazio() const { return m_vazio; }
    QToolButton* Botao() const { return m_botao; }
    void ButtonClick();

    void loadField() override;
    bool commitField() override { return true; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool PodeEscrever() const;
    db::DataSet* Dados() const;
    QString CampoChave() const;
    void CarregaDoRegistro();
    void MostraValor();
    void EscreveTexto(const QString& campo, const QString& valor);
    void EscreveValor(const QString& campo, const QVariant& valor);
    void LimpaCampo();

    TCompDipLegal m_dipLegal;
    ui::FieldLink m_link;
    QToolButton* m_botao;
    bool m_vazio = true;
    // Made in the dialog for the row being edited and not written yet.
    bool m_novoPendente = false;
    bool m_atualizando = false;
};

} // namespace diplomalegal

Q_DECLARE_OPERATORS_FOR_FLAGS(diplomalegal::TOpcoesDBDipLeg)
