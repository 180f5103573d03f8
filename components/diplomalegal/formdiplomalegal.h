#pragma once

#include "components/diplomalegal/dadosdiplomalegal.h"
#include "platform/db/dataset.h"
#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"

#include <QDialog>
#include <QPointer>
#include <QSqlDatabase>
#include <functional>
#include <map>
#include <memory>

class QMenu;
class QTimer;
class QWidget;

namespace Ui {
class TFCompDiplomaLegal;
}
namespace ui {
class DataSource;
}
namespace localiza {
class TLocalizaBDDialog;
}

namespace diplomalegal {

class TCompDipLegal;
class TFDadosDocumento;

// "Ata ou documento": the user picks a kind, finds an instrument of it or
// registers a new one, and edits it; OK checks the record. Writing is the
// component's SalvaDiplomaLegal, which the caller runs afterwards.
class TFCompDiplomaLegal : public QDialog
{
    Q_OBJECT

public:
    enum EscolhaImpressao { eiNenhuma = 0, eiVisualiza = 1, eiImprime = 2, eiGeraDocumento = 3 };
    // What a print-menu choice came to: stopped by the caller's merge event,
    // done, or not done (the print dialog cancelled, the printer failed).
    enum ResultadoDocumento { rdInterrompido, rdFeito, rdNaoFeito };
    // Builds a document of the chosen template for the window's instrument and
    // prints or opens it as the choice says; filled by the document routine.
    // Without it printing stays off.
    using TGeradorDocumento = std::function<ResultadoDocumento(TFCompDiplomaLegal& janela,
                                                               qlonglong codMascara, int escolha)>;
    static TGeradorDocumento& GeradorDocumento();

    TFCompDiplomaLegal(TCompDipLegal& componente, const QSqlDatabase& database,
                       QWidget* parent = nullptr);
    ~TFCompDiplomaLegal() override;

private:
    std::unique_ptr<Ui::TFCompDiplomaLegal> ui;

public:
    db::MemoryDataSet MDDipLegal;
    db::MemoryDataSet MDTipoDipLegal;
    db::QueryDataSet QueryListaTipoDipLegal;
    ui::DataSource* DSDipLegal;
    ui::DataSource* DSTipoDipLegal;
    ui::DataSource* DSListaTipoDipLegal;
    localiza::TLocalizaBDDialog* LocalizaOrgao;
    localiza::TLocalizaBDDialog* LocalizaDiploma;
    localiza::TLocalizaBDDialog* LocalizaMascara;

    void setDataBase(const QSqlDatabase& database);
    QSqlDatabase dataBase() const { return m_db; }
    TCompDipLegal& Componente() const { return m_comp; }
    // Applies the component's configuration to the controls.
    void Configura();
    void DefineTipos(const QString& tipos);
    QString Default_AssuntoDipLegal;
    qlonglong Default_OrgaoEmissor = 0;
    qlonglong TipoSistemaQorva = 0;
    qlonglong CodOrgaoEscopo = 0;

    bool CarregaPorChave(const QString& chave, bool mostraMensagem, bool esvaziaSeNaoAchar);
    // The record's values (with the premium-leave ones).
    TValoresDipLegalLicencaPremio Valores();
    void DefineChave(const QString& chave);
    // The record's instrument as the save left it: the next save compares
    // with it.
    void DefineLido(std::shared_ptr<DiplomaLegalLido> lido);
    // The kind chosen in the kind list; 0 when none.
    qlonglong TipoSelecionado();

    // A message of the window: to the component's event when set, else the
    // message line (and a box for errors and warnings).
    void AvisaUsuario(const QString& mensagem, int tipo);

    // The SQL of the instrument search and of the organ picker, as the
    // current state gives them.
    QStringList SQLLocalizaDiploma(qlonglong tipo) const;
    QStringList SQLLocalizaOrgao(qlonglong tipo) const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void CriaCampos();
    void LigaControles();
    void AtualizaPainelSelecao();
    void AtualizaAbaLicenca();
    void EstadoMudou();
    void BBLocalizaClick();
    void BBNovoClick();
    void BBEditarClick();
    void BBCancelaClick();
    void BBOkClick();
    void BBImprimeClick();
    void BBDocumentoClick();
    void AbreLocalizaOrgao(const QString& textoInicial);
    // The first failed check: its message and the control to focus.
    bool Verifica(QString& mensagem, QWidget*& controle);
    bool ExisteDuplicado(const QString& identificacao, qlonglong orgao, qlonglong tipo);
    void CopiaDaPesquisa(db::DataSet& q);
    // Appends the instrument read as a record, its read kept.
    void MostraLido(const TValoresDipLegalLicencaPremio& v);
    // Keeps a read; its number for the record (null for none).
    QVariant GuardaLido(std::shared_ptr<DiplomaLegalLido> lido);
    void ReabreRegistro();
    bool Editando() const;

    TCompDipLegal& m_comp;
    QSqlDatabase m_db;
    QTimer* TimerStatusBar;
    QMenu* PMenuImpressao;
    QPointer<TFDadosDocumento> m_quadroMascara; // in the template picker, while it is open
    QString m_tipos;
    QString m_identificacaoAoEditar;
    db::Bookmark m_registroAoMostrar;
    int m_escolha = eiNenhuma;
    db::DataSetState m_estadoAnterior = db::DataSetState::Inactive;
    bool m_orgaoBloqueado = false;
    // The instruments as read, by the number their records hold.
    std::map<qlonglong, std::shared_ptr<DiplomaLegalLido>> m_lidos;
    qlonglong m_leituras = 0;
};

} // namespace diplomalegal
