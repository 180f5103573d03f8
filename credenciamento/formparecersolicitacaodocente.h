#pragma once

#include "credenciamento/avisocredenciamento.h"
#include "credenciamento/versaosolicitacao.h"
#include "frame/formancestral.h"
#include "platform/db/querydataset.h"
#include "platform/ui/datasource.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

class QPlainTextEdit;
class QPushButton;

namespace Ui {
class TFormParecerSolicitacaoDocente;
}
namespace diplomalegal {
class TDBDiplomaLegal;
}

namespace credenciamento {

class TFrameEscopoCredenciamento;

// The Chamber's verdict on a credentialing, recredentialing or alteration
// request: approve, put in diligence, refuse or cancel. In its answer mode it
// lists the requests in diligence that the program has answered. A verdict
// is saved as an edit of the request's history row; the save also writes the
// request, the diligence turn, closes the reviewers' statements and queues
// the notice, which leaves once the save has committed.
class TFormParecerSolicitacaoDocente : public frame::TFormAncestral
{
    Q_OBJECT

public:
    explicit TFormParecerSolicitacaoDocente(const frame::Contexto& contexto,
                                            QWidget* parent = nullptr);
    ~TFormParecerSolicitacaoDocente() override;

    // false: the requests awaiting the Chamber (1, 5, 10); true: those in
    // diligence the program has answered.
    void DefineModoRespostaDiligencia(bool resposta) { m_modoResposta = resposta; }
    bool ModoRespostaDiligencia() const { return m_modoResposta; }
    // The search; cancelled, the window closes.
    void btLocalizaClick() { Localiza(); }

    void Localiza() override;
    void Inclusao() override;
    void Salvamento() override;
    void Imprime(int modo) override;
    void AlteraEstadoForm(EstadoForm estado) override;

private:
    std::unique_ptr<Ui::TFormParecerSolicitacaoDocente> ui;

public:
    db::QueryDataSet QueryHistorico;
    db::QueryDataSet QueryAnexo;
    ui::DataSource DSHistorico;
    ui::DataSource DSAnexo;
    TFrameEscopoCredenciamento* FrameEscopoAprovado = nullptr;
    TFrameEscopoCredenciamento* FrameEscopoDiligencia = nullptr;
    // The committee's act (AtoLegalComissaoPG), chosen or corrected while editing.
    diplomalegal::TDBDiplomaLegal* DBDiplomaAtoComissao = nullptr;

protected:
    // The decredentialing twin: states 11 and 13, no bond nor scope to
    // change, the origin ended on the date asked for.
    TFormParecerSolicitacaoDocente(const frame::Contexto& contexto, bool descredenciamento,
                                   QWidget* parent);

    void FormActivate() override;
    bool FormCloseQuery() override;
    bool PassouConsistenciaAntesSalvamento(QWidget*& controle, QString& mensagem) override;
    void ProcedimentosAntesPostDatasetAtivo(bool inclusao) override;
    void ProcedimentosAposSalvamento(bool eraInclusao) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Escolhe(db::DataSet& escolha);
    void AbreSolicitacao();
    void VereditoClick(QPushButton* botao);
    void MostraVeredito(int situacao);
    void LevantaVereditos();
    void AjustaAltura();
    void BotaoVinculoClick();
    void RestringeEscopos();
    void VinculosQorvaClick();
    void CurriculoLattesClick();
    db::UpdateAction GravaParecer(db::UpdateKind tipo);
    DadosAviso DadosDoAviso() const;
    QString CodigoAplicacao() const;
    void AbreTextoLongo(QPlainTextEdit* memo, const QString& titulo, db::DataSet& dataSet,
                        const QString& campo);
    bool Imprimir() const;
    void RestauraAto(const QVariantList& valores);

    FilaAvisos m_fila;
    bool m_descredenciamento = false;
    bool m_modoResposta = false;
    bool m_servidor = false;
    QString m_vinculo; // "Servidor" or "Externo"
    qlonglong m_orgao = 0;
    qlonglong m_codigo = 0;
    QDateTime m_dataSolicitacao;
    int m_situacaoAnterior = 0;
    // The request as read when chosen: the verdict is given on it.
    VersaoSolicitacao m_versao;
    bool m_temDiligencia = false, m_temManifesto = false, m_temCredenciamento = false;
    // The act's dialog was used in this edit: the act is written with the opinion.
    bool m_atoUsado = false;
    // The act's record in its dialog before the save wrote it: the rollback of
    // a failed save leaves the dialog without it, and the next save needs it.
    std::optional<QVariantList> m_atoAntesDoSalvamento;
};

// The Chamber's verdict on a decredentialing request (12, 13, 14 or 9); in
// its answer mode the decredentialings in diligence the program answered.
class TFormParecerSolicitacaoDescredenciamento : public TFormParecerSolicitacaoDocente
{
    Q_OBJECT

public:
    explicit TFormParecerSolicitacaoDescredenciamento(const frame::Contexto& contexto,
                                                      QWidget* parent = nullptr);
};

} // namespace credenciamento
