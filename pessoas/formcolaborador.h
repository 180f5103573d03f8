#pragma once

#include "frame/formancestral.h"
#include "pessoas/periodoscolaborador.h"
#include "platform/db/querydataset.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <memory>
#include <optional>

namespace localiza {
class TLocalizaBDDialog;
}
namespace ui {
class DataSource;
}
namespace Ui {
class TFormColaborador;
}

namespace pessoas {

class TAbaNecessidadesColaborador;
class TFrameContatosAlternativos;
class TFrameNacionalidade;
class TFrameVinculosPessoa;

// Locks the fields of an open dataset against typing, or frees them.
void TravaCampos(db::DataSet& q, const QStringList& campos, bool trava);

// The collaborator windows, one design: the person's registration on five
// tabs and the person's collaboration periods of one kind on the last. A new
// person is written with its first period, in one transaction.
class TFormColaborador : public frame::TFormAncestral
{
    Q_OBJECT

public:
    ~TFormColaborador() override;

    enum Aba { AbaIdent, AbaEndereco, AbaNecessidades, AbaDados, AbaVinculo, AbaColaboracao };

    TipoColaboracao Tipo() const { return m_tipo; }
    // Loads the person (0: none).
    void AbrePessoa(qlonglong codPessoa);
    qlonglong CodPessoa() const { return m_codPessoa; }
    // Shows a tab as the openers do: made current, then its part applied.
    void MostraAba(Aba aba);
    // Re-targets the window to the current tab.
    void PageControlPessoaChange() { MostraParte(); }
    QTabWidget* PageControlPessoa() const;

    void Inclusao() override;
    void Alteracao() override;
    void Salvamento() override;
    void Cancelamento() override;
    void Exclusao() override;
    void Localiza() override;
    void AlteraEstadoForm(EstadoForm estado) override;

    // The invited-staff window's insert: a retired servant, then the person.
    void LocalizaAposentado();
    // The current period is the person's latest.
    bool EUltimoRegistro();

    db::QueryDataSet QueryPessoa;
    db::QueryDataSet QueryColaborador;
    db::QueryDataSet QueryTipoColaborador;

protected:
    TFormColaborador(TipoColaboracao tipo, const QString& prefixo, const QString& prefixoNovo,
                     const frame::Contexto& contexto, QWidget* parent);

    bool PassouConsistenciaAntesSalvamento(QWidget*& controle, QString& mensagem) override;
    void BeforeDataSetAtivoApplyUpdates(QObject* sender, int tipo) override;
    void ProcedimentosAposSalvamento(bool eraInclusao) override;
    bool PassouConsistenciaAntesExclusao(QString& mensagem, bool& pergunta) override;
    void FormClose() override;
    void AbaMostrada(const frame::ParteRegistro& parte) override;
    bool PodeTrocarDeAba(QString& recusa) const override;

private:
    // Window (formcolaborador.cpp).
    void montaPessoa();
    void montaColaborador();
    void montaPesquisas();
    void montaPesquisasPeriodo();
    void declaraAbas();
    void ligaControles();
    Aba abaAtual() const;
    void mostraFoto();
    void atualizaTitulo();
    void estadoIdentificacao(EstadoForm estado);
    void atualizaEditaveis();
    void estadoColaboracao(EstadoForm estado);
    bool ConsistenciasPessoa(QWidget*& controle, QString& mensagem);
    void IncluiPessoa();
    void NovaPessoaDaPesquisa(const class TFormInclusaoPessoaPadrao& pesquisa);
    void SalvaPessoaNova();
    void desfazPessoaNova();
    void escolhe(localiza::TLocalizaBDDialog& pesquisa, const char* codigo, const char* nome,
                 const char* campoCodigo, const char* campoNome);
    QSqlDatabase base() const { return Conexao(); }
    qlonglong codUsuario() const;

    // Periods (formcolaborador_periodos.cpp).
    void QueryColaboradorNewRecord(db::DataSet& q);
    void QueryColaboradorBeforePost(db::DataSet& q);
    db::UpdateAction QueryColaboradorUpdateRecord(db::DataSet& q, db::UpdateKind tipo);
    void AbrePeriodos();
    void NovoPeriodo();
    Periodo periodoAtual();
    bool ConsistenciasColaborador(QWidget*& controle, QString& mensagem);
    // The checks of Salvar on the collaboration tab; false stops the save.
    bool VerificacoesAoSalvar();
    void MostraBolsa();
    void MostraCategoria();
    void BotaoOrgaoClick();
    void BotaoInstituicaoClick();
    void BotaoOrgaoParecerClick();
    void ComboEditBolsaButtonClick();
    void VinculoMudou();
    QWidget* controleDoPeriodo(CampoPeriodo campo) const;

    std::unique_ptr<Ui::TFormColaborador> ui;
    TipoColaboracao m_tipo;
    QString m_prefixo;     // of the title once a person is loaded
    QString m_prefixoNovo; // while a new name is typed
    TFrameNacionalidade* FrameNacionalidade = nullptr;
    TFrameContatosAlternativos* FrameContatos = nullptr;
    TFrameVinculosPessoa* FrameVinculos = nullptr;
    TAbaNecessidadesColaborador* PaginaNecessidades = nullptr;
    ui::DataSource* dsPessoa = nullptr;
    ui::DataSource* dsColaborador = nullptr;
    ui::DataSource* dsTipoColaborador = nullptr;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaEstadoCivil;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaEscolaridade;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaPais;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaUF;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaOrgao;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaInstituicao;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaOrgaoParecer;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaBolsa;
    qlonglong m_codPessoa = 0;
    // The loaded person's photo, decoded once its tab is shown.
    QByteArray m_foto;
    bool m_fotoMostrada = false;
    // A new person typed with its first period: posted to the cache and
    // written only with the period.
    bool m_pessoaNova = false;
    // Its name and documents came from the person search: they stay as found.
    bool m_pessoaCopiada = false;
    bool m_cpfCopiado = false;
    // The scholarship programme last chosen, for the next new period.
    qlonglong m_programaBolsa = 0;
    // The retirement record the next invited-staff period takes.
    std::optional<Aposentadoria> m_aposentadoria;
};

class TFormPessoaColaborador : public TFormColaborador
{
    Q_OBJECT

public:
    explicit TFormPessoaColaborador(const frame::Contexto& contexto, QWidget* parent = nullptr);
};

class TFormProfissionalExterno : public TFormColaborador
{
    Q_OBJECT

public:
    explicit TFormProfissionalExterno(const frame::Contexto& contexto, QWidget* parent = nullptr);
};

class TFormServidorConvidado : public TFormColaborador
{
    Q_OBJECT

public:
    explicit TFormServidorConvidado(const frame::Contexto& contexto, QWidget* parent = nullptr);
};

class TFormBolsistaColaborador : public TFormColaborador
{
    Q_OBJECT

public:
    explicit TFormBolsistaColaborador(const frame::Contexto& contexto, QWidget* parent = nullptr);
};

} // namespace pessoas
