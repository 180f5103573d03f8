#pragma once

#include "pessoas/formdadospessoa.h"
#include "pessoas/periodoscolaborador.h"
#include "platform/db/querydataset.h"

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

// The collaborator windows, one design: the person's registration on five
// tabs and the person's collaboration periods of one kind on the last. A new
// person is written with its first period, in one transaction.
class TFormColaborador : public TFormDadosPessoa
{
    Q_OBJECT

public:
    ~TFormColaborador() override;

    static constexpr Aba AbaColaboracao = AbaUltima;

    TipoColaboracao Tipo() const { return m_tipo; }

    void Inclusao() override;
    void Salvamento() override;
    void Cancelamento() override;
    void Exclusao() override;
    void Localiza() override;

    // The invited-staff window's insert: a retired servant, then the person.
    void LocalizaAposentado();
    // The current period is the person's latest.
    bool EUltimoRegistro();

private:
    std::unique_ptr<Ui::TFormColaborador> uiPeriodos;

public:
    db::QueryDataSet QueryColaborador;
    db::QueryDataSet QueryTipoColaborador;

protected:
    TFormColaborador(TipoColaboracao tipo, const QString& prefixo, const QString& prefixoNovo,
                     const frame::Contexto& contexto, QWidget* parent);

    void PessoaAberta() override;
    void EstadoUltimaAba(EstadoForm estado) override;
    void BotoesUltimaAba() override;
    bool ConsistenciasPessoaNova(QWidget*& controle, QString& mensagem) override;
    bool ConsistenciasUltimaAba(QWidget*& controle, QString& mensagem) override;
    void BeforeDataSetAtivoApplyUpdates(QObject* sender, int tipo) override;
    void ProcedimentosAposSalvamento(bool eraInclusao) override;
    bool PassouConsistenciaAntesExclusao(QString& mensagem, bool& pergunta) override;
    void FormClose() override;

private:
    // Window (formcolaborador.cpp).
    void ligaControlesPeriodo();
    void IncluiPessoa();
    void NovaPessoaDaPesquisa(const class TFormInclusaoPessoaPadrao& pesquisa);
    void SalvaPessoaNova();
    void desfazPessoaNova();
    void atualizaEditaveis();

    // Periods (formcolaborador_periodos.cpp).
    void montaColaborador();
    void montaPesquisasPeriodo();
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

    TipoColaboracao m_tipo;
    ui::DataSource* dsColaborador = nullptr;
    ui::DataSource* dsTipoColaborador = nullptr;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaOrgao;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaInstituicao;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaOrgaoParecer;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaBolsa;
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
