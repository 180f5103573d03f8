#pragma once

#include "frame/formancestral.h"
#include "platform/db/querydataset.h"
#include "platform/db/sql.h"

#include <memory>

namespace ui {
class DataSource;
}
namespace Ui {
class TFormBolsasCadastroBolsista;
}
namespace pessoas {
class TFrameVinculosPessoa;
}

namespace bolsas {

class TDadosBolsas;
class TFrameVinculosBolsista;
struct PeriodoOcupacao;

// "Ocupação de Bolsas": who occupies which scholarship and when. Under a
// funding program managed by a graduate program the save makes the
// scholarship itself. The list comes from "Localização de Bolsistas".
class TFormBolsasCadastroBolsista : public frame::TFormAncestral
{
    Q_OBJECT

public:
    explicit TFormBolsasCadastroBolsista(const frame::Contexto& contexto,
                                         QWidget* parent = nullptr);
    ~TFormBolsasCadastroBolsista() override;

    void Localiza() override;
    void Inclusao() override;
    void AlteraEstadoForm(EstadoForm estado) override;
    void Salvamento() override;

private:
    std::unique_ptr<Ui::TFormBolsasCadastroBolsista> ui;

public:
    db::QueryDataSet QueryCadBolsista;
    // The scholarship the last save under a graduate program's funding made.
    qlonglong NrSeqBolsaCriada() const { return m_nrSeqBolsaCriada; }

protected:
    void FormActivate() override;
    void MostraMensagem(const QString& texto) override;
    bool PassouConsistenciaAntesSalvamento(QWidget*& controle, QString& mensagem) override;
    bool PassouConsistenciaAntesExclusao(QString& mensagem, bool& pergunta) override;
    void ProcedimentosAntesPostDatasetAtivo(bool inclusao) override;
    void ProcedimentosAposSalvamento(bool eraInclusao) override;

private:
    void AbreLista(const QString& sql, const db::Params& parametros, const QString& descricao);
    // Every occupation the user may see.
    QString SQLComDireitos(const QString& sql) const;
    PeriodoOcupacao Periodo() const;
    // A changed occupation's period differs from the one read.
    bool PeriodoAlterado() const;
    db::UpdateAction GravaInclusao(db::DataSet& d);
    void EscolhePrograma();
    void EscolheBolsa();
    void EscolheBolsista();
    void EscolheBanco();
    void EscolheAgencia();
    void EscolheMotivo();
    // Asks about a value other than the program's; false when the person
    // did not confirm it.
    bool PerguntaValorDefinido();
    void MostraValorDefinido();
    void MostraTotais();
    void MostraBancario();
    void ProgramaPosEscolhido(bool pos);

    std::unique_ptr<TDadosBolsas> m_dados;
    ui::DataSource* m_fonte = nullptr;
    pessoas::TFrameVinculosPessoa* m_vinculosPessoa = nullptr;
    TFrameVinculosBolsista* m_vinculosBolsista = nullptr;
    QString m_sqlBase;
    QString m_sqlLista;
    db::Params m_parametrosLista;
    // The program chosen with the picker of this window, and whether its
    // funding is managed by a graduate program.
    qlonglong m_programa = 0;
    bool m_programaPos = false;
    qlonglong m_nrSeqBolsaCriada = 0;
    // The person answered "Não" to the value's question when leaving it.
    bool m_valorNaoConfirmado = false;
    // The list shows the occupations inserted since the window's "Novo" on
    // no list; the last one written (scholarship, number).
    bool m_listaDeRecentes = false;
    QList<QPair<qlonglong, qlonglong>> m_recentes;
    QPair<qlonglong, qlonglong> m_gravada;
};

} // namespace bolsas
