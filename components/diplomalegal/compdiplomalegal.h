#pragma once

#include "components/diplomalegal/dadosdiplomalegal.h"

#include <QFlags>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>

namespace diplomalegal {

class TFCompDiplomaLegal;
class TDadosMesclagem;

enum TOpcaoDipLegal : quint32 { odPermitirGerarDocumentoWord = 1u << 0 };
Q_DECLARE_FLAGS(TOpcoesDipLegal, TOpcaoDipLegal)

// The window's controls a caller can make read-only.
enum TCampoDipLegal : quint32 {
    cdSelecaoTipoDeDocumento = 1u << 0,
    cdDocumento = 1u << 1,
    cdOrgaoEmissor = 1u << 2,
    cdDataEmissao = 1u << 3,
    cdDataPublicacao = 1u << 4,
    cdDataVigencia = 1u << 5,
    cdDataEfeitoFinanceiro = 1u << 6,
    cdTextoDoDocumento = 1u << 7,
    cdAssuntoDoDocumento = 1u << 8
};
Q_DECLARE_FLAGS(TCamposDipLegal, TCampoDipLegal)

enum TTiposMsgUsuario { tmuNota = 0, tmuErro = 1, tmuAviso = 2 };

using TEventoMsgUsuario =
    std::function<void(QObject* sender, const QString& mensagem, TTiposMsgUsuario tipo)>;
using TEventoOnClickBotaoIdentificacaoDocumento =
    std::function<void(QString& identificacao, bool emEstadoDeConsulta)>;
using TEventoConsistenciasSalvamento = std::function<void(
    QString& msgInconsistencia, const TValoresDipLegal& valores, bool incluindo)>;
using TEventoMesclagem = std::function<bool(QObject* sender, TDadosMesclagem*& dados)>;
using TEventoNotifica = std::function<void(QObject* sender)>;

// Finds, registers, edits and deletes legal instruments through the window
// "Ata ou documento", and loads, saves and deletes them for callers that work
// without it. It is handed its connection; callers give it the default organ
// and the organ restriction of their user.
class TCompDipLegal : public QObject
{
    Q_OBJECT

public:
    explicit TCompDipLegal(const QSqlDatabase& database, QObject* parent = nullptr);
    ~TCompDipLegal() override;

    static QString Versao() { return QStringLiteral("1.6 2005-06-14"); }

    TOpcoesDipLegal Opcoes() const { return m_opcoes; }
    void setOpcoes(TOpcoesDipLegal opcoes);
    QString TxtTitulo() const { return m_titulo; }
    void setTxtTitulo(const QString& titulo);
    QString TxtLabelIdentificacaoDocumento() const;
    void setTxtLabelIdentificacaoDocumento(const QString& texto);
    QString TxtLabelDataEmissao() const;
    void setTxtLabelDataEmissao(const QString& texto);
    QString TxtLabelDataPublicacao() const;
    void setTxtLabelDataPublicacao(const QString& texto);

    // The engines here have no plan switch: kept for callers, sends nothing.
    bool AplicacaoUsaForcePlanOn = true;

    QSqlDatabase DataBase() const { return m_db; }
    void setDataBase(const QSqlDatabase& database);

    QString SiglaSistema() const { return m_sigla; }
    // Throws util::ValidationError unless two characters; keeps the old value.
    void setSiglaSistema(const QString& sigla);

    QString Default_AssuntoDipLegal() const;
    void setDefault_AssuntoDipLegal(const QString& assunto);
    qlonglong Default_OrgaoEmissor() const;
    void setDefault_OrgaoEmissor(qlonglong orgao);

    bool SohConsultar() const { return m_sohConsultar; }
    void setSohConsultar(bool sohConsultar);
    TCamposDipLegal CamposReadOnly() const { return m_camposReadOnly; }
    void setCamposReadOnly(TCamposDipLegal campos);
    QString TiposDiplomaLegal() const { return m_tipos; }
    void setTiposDiplomaLegal(const QString& tipos);
    QString MascaraIdentificacaoDocumento() const { return m_mascara; }
    void setMascaraIdentificacaoDocumento(const QString& mascara);
    bool IdentificacaoDocumentoPodeSerEmBranco() const { return m_identificacaoEmBranco; }
    void setIdentificacaoDocumentoPodeSerEmBranco(bool pode);
    bool LocalizaMascara_CarregarAoAbrir = true;
    QString ORGAOSQLRestricao() const { return m_orgaoRestricao; }
    void setORGAOSQLRestricao(const QString& restricao);
    QString ORGAODicaFixa() const { return m_orgaoDica; }
    void setORGAODicaFixa(const QString& dica);
    bool TESTAR() const { return m_testar; }
    void setTESTAR(bool testar);
    qlonglong TipoSistemaQorva = 0;
    qlonglong CodOrgaoEscopo = 0;

    TEventoMsgUsuario OnMsgUsuario() const { return m_onMsgUsuario; }
    void setOnMsgUsuario(TEventoMsgUsuario evento);
    TEventoNotifica OnTerminouUso;
    TEventoOnClickBotaoIdentificacaoDocumento OnClickBotaoIdentificacaoDocumento() const
    {
        return m_onClickIdentificacao;
    }
    void setOnClickBotaoIdentificacaoDocumento(TEventoOnClickBotaoIdentificacaoDocumento evento);
    TEventoConsistenciasSalvamento OnConsisteSalvamento() const { return m_onConsiste; }
    void setOnConsisteSalvamento(TEventoConsistenciasSalvamento evento);
    TEventoMesclagem OnRequisitaDadosMesclagem;
    // Fired by the window at the end of its show.
    std::function<void()> OnShow;

    // Shows the window modally; true when it closed with OK. Not re-entrant.
    bool Execute();
    bool CarregaDiplomaLegal(const QString& chave);
    bool CarregaDiplomaLegalComOpcoes(const QString& chave, bool mostraMensagem,
                                      bool esvaziaSeNaoAchar);
    // Writes the window's record; false (and nothing written) when it holds
    // nothing. An instrument read is written back only while stored as read
    // (GravaDiplomaLegal). Database errors reach the caller.
    bool SalvaDiplomaLegal();
    bool ExcluiDiplomaLegal(const QString& chave);
    QString DiplomaLegalAtual() const;
    QString NovaChaveDiplomaLegal(const QString& codSistema, bool somaUm) const;
    void FinalizaUso();

    TFCompDiplomaLegal& Janela() const { return *m_janela; }

private:
    void AplicaConfiguracao();

    QSqlDatabase m_db;
    std::unique_ptr<TFCompDiplomaLegal> m_janela;
    TOpcoesDipLegal m_opcoes;
    QString m_titulo = QStringLiteral("Diploma Legal");
    QString m_sigla;
    bool m_sohConsultar = false;
    TCamposDipLegal m_camposReadOnly = cdSelecaoTipoDeDocumento;
    QString m_tipos;
    QString m_mascara;
    bool m_identificacaoEmBranco = false;
    QString m_orgaoRestricao;
    QString m_orgaoDica;
    bool m_testar = false;
    bool m_executando = false;
    TEventoMsgUsuario m_onMsgUsuario;
    TEventoOnClickBotaoIdentificacaoDocumento m_onClickIdentificacao;
    TEventoConsistenciasSalvamento m_onConsiste;
};

} // namespace diplomalegal

Q_DECLARE_OPERATORS_FOR_FLAGS(diplomalegal::TOpcoesDipLegal)
Q_DECLARE_OPERATORS_FOR_FLAGS(diplomalegal::TCamposDipLegal)
