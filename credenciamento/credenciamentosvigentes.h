#pragma once

#include "components/localiza/pesquisa.h"
#include "credenciamento/versaosolicitacao.h"
#include "frame/contexto.h"
#include "frame/formancestral.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <memory>

class QLineEdit;
class QPushButton;

namespace credenciamento {

class TFrameAnexoCredenciamento;

// "Selecione o Docente": the credentialings in force today of servants and
// external persons, with their scope's text, that also meet `condicao` (on
// the request aliased SC); a user without every unit sees those of the units
// where `aplicacao` or "gerencia" is granted. The row gives CodSolCredenciamento,
// CodPessoa (the external person's code for one), NomePessoa, DataInicio,
// DataFim, NomeOrgao, CodOrgao, DenominacaoVinculoCredenciado, Escopo and
// Vinculo ('Servidor' or 'Externo').
std::unique_ptr<localiza::TLocalizaBDDialog>
PesquisaCredenciamentosVigentes(const frame::Contexto& contexto, QObject* dono,
                                const QString& aplicacao, const QString& condicao);

// Inside the caller's transaction: a new request `novo` copying every column
// of `origem` (its last change included) and pointing at it.
void CopiaSolicitacao(const QSqlDatabase& database, qlonglong origem, qlonglong novo);

// Inside the caller's transaction: a new request from the row `q`, which
// holds the fifteen columns of SOLICITACAOCREDENCIAMENTO.
void InsereSolicitacao(const QSqlDatabase& database, db::DataSet& q);

// The printout of a request just filed, with its program's logo; "Erro ao
// imprimir o relatório." when it finds nothing.
void ImprimeSolicitacaoGravada(const QSqlDatabase& database, qlonglong orgao, qlonglong codigo,
                               int situacao, const QDateTime& data);

// The windows that file a request derived from a credentialing in force
// (renewal, alteration, decredentialing): the credentialing is chosen from
// the list, its data shown in the top panel, the request saved with its
// documents, printed, and the list offered again. Nothing chosen closes the
// window, unless the printout of the last request is still open over it.
class TFormCredenciamentoVigente : public frame::TFormAncestral
{
    Q_OBJECT

public:
    using TFormAncestral::TFormAncestral;

    void Localiza() override;
    void Cancelamento() override;

    // 'Servidor' or 'Externo': who holds the chosen credentialing.
    QString VinculoEscolhido() const { return m_vinculo; }
    qlonglong CodSolicitacaoGravada() const { return m_codigo; }

    TFrameAnexoCredenciamento* FrameAnexo = nullptr;

protected:
    // The top panel's texts and buttons, named alike in every such window.
    struct PainelEscolha
    {
        QLineEdit* codigo;
        QLineEdit* programa;
        QLineEdit* nome;
        QLineEdit* vinculo;
        QLineEdit* inicio;
        QLineEdit* fim;
        QLineEdit* escopo;
        QPushButton* curriculo;
        QPushButton* vinculosQorva;
    };
    // The panel of a window's generated controls.
    template <class Controles> static PainelEscolha PainelDe(Controles& c)
    {
        return {c.EditCodigo,  c.EditPrograma,       c.EditNome,
                c.EditVinculo, c.EditInicioAtual,    c.EditFimAtual,
                c.EditEscopo,  c.BtnCurriculoLattes, c.BtnVinculosQorva};
    }
    // Once the controls exist: the panel, the documents frame on `dados`.
    void LigaEscolha(const PainelEscolha& painel, TFrameAnexoCredenciamento* anexo,
                     db::DataSet* dados);

    // The rights' application code of the list and its condition on the
    // request aliased SC.
    virtual QString AplicacaoDaLista() const = 0;
    virtual QString CondicaoDaLista() const = 0;
    // The list's title.
    virtual QString TituloDaLista() const { return QStringLiteral("Selecione o Docente"); }
    // After the panel shows the choice: the window starts its request.
    virtual void Escolhido(db::DataSet& escolha) = 0;
    // The state the request is filed in (for its printout).
    virtual int SituacaoGravada() const = 0;
    // The panel and what the window shows of the last choice are cleared.
    virtual void LimpaEscolha();

    // The edits of the new history row, named alike in the windows that type it.
    struct ControlesHistorico
    {
        QWidget* inicio;
        QWidget* fim;
        QWidget* ata;
        QWidget* dataAta;
        QWidget* outras;
    };
    // The new period, the committee's minutes and "Outras Informações" of the
    // row `q` (DataInicio, DataFim, IdentificacaoDocumento, DataEmissao,
    // PropostaAtuacao), in the office's order; false gives the control and
    // the message. Minutes kept as m_ataCarregada gave them pass as stored.
    bool ConsistePeriodoEAta(db::DataSet& q, const ControlesHistorico& c, QWidget*& controle,
                             QString& mensagem) const;
    // Inside the save: the minutes' instrument, then the new request's
    // history row in `situacao` from the row `q` (its DataUltimaAtu and
    // UsuarioUltimaAtu set by the window).
    void GravaHistorico(db::DataSet& q, int situacao);

    // "Currículo LATTES" and "Vínculos Qorva" follow the form state; an
    // external person's code is not a university one.
    void HabilitaBotoesEscolha(bool escrevendo);
    // The toolbar of a window whose "Novo" is a new choice: Salvar and
    // Cancelar while writing, else Novo and Localizar; with the buttons above.
    void BarraDaEscolha(bool escrevendo);
    // Inside the save's transaction: a code another desk took meanwhile makes
    // the save start over once.
    void ReservaCodigo();
    // Inside the save's transaction: the chosen credentialing is still as it
    // was read and still on the list (another desk may have ended, changed
    // or taken it meanwhile); otherwise throws util::PeerError and nothing
    // is written.
    void ExigeOrigem();

    void FormActivate() override;
    bool FormCloseQuery() override;
    // The new request holds no document yet: every one chosen is sent.
    void ProcedimentosAntesTransacao(bool inclusao) override;
    void DesfazProcedimentosAntesTransacao(bool inclusao) override;
    void ProcedimentosAposSalvamento(bool eraInclusao) override;

    qlonglong m_origem = 0;
    // The chosen credentialing as read when chosen.
    VersaoSolicitacao m_versaoOrigem;
    qlonglong m_orgao = 0;
    qlonglong m_pessoa = 0;
    QString m_vinculo;
    QDate m_inicio;
    QDate m_fim;
    qlonglong m_codigo = 0;
    QDateTime m_data;
    // The minutes' number the window filled in from the chosen credentialing.
    QString m_ataCarregada;

private:
    void Escolhe(db::DataSet& escolha);

    PainelEscolha m_painel{};
};

} // namespace credenciamento
