#pragma once

#include "frame/formancestral.h"
#include "platform/db/querydataset.h"

#include <QDate>
#include <memory>
#include <optional>

namespace ui {
class DataSource;
}
namespace Ui {
class TFormBolsasProgramaBolsa;
}

namespace bolsas {

// The scholarship programs of the funding programs registered for this
// system: the program and its target public on the first tab, its value
// history on the second. The toolbar acts on the tab shown.
class TFormBolsasProgramaBolsa : public frame::TFormAncestral
{
    Q_OBJECT

public:
    explicit TFormBolsasProgramaBolsa(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormBolsasProgramaBolsa() override;

    void Inclusao() override;
    void Alteracao() override;
    void Salvamento() override;
    void Cancelamento() override;
    void Localiza() override;
    void AlteraEstadoForm(EstadoForm estado) override;

    void EscolheProgramaFomento();
    void EscolheModalidade();
    void EscolheFinalidade();
    void EscolheMoeda();
    // The end-date button: the end becomes editable once confirmed.
    void ConfirmaDataFim();

private:
    std::unique_ptr<Ui::TFormBolsasProgramaBolsa> ui;

public:
    db::QueryDataSet QueryPrograma;
    db::QueryDataSet QueryValorBolsa;

    // The program's current value while a new one is being entered: closed
    // the day before the new one starts, in the new one's save, as it was
    // read (another desk's change or delete since refuses the save).
    struct ValorAnterior
    {
        qlonglong CodValorBolsa = 0;
        double ValorBolsa = 0;
        QDate DataInicio;
        db::RowAsRead lido;
    };
    std::optional<ValorAnterior> MDValorBolsa;

protected:
    void FormActivate() override;
    bool PassouConsistenciaAntesSalvamento(QWidget*& controle, QString& mensagem) override;
    bool PassouConsistenciaAntesExclusao(QString& mensagem, bool& pergunta) override;
    void MostraMensagem(const QString& texto) override;
    void ProcedimentosAntesPostDatasetAtivo(bool inclusao) override;
    void AfterDataSetAtivoApplyUpdates(QObject* sender, int tipo) override;

private:
    bool abaValor() const;
    void trocaDeAba(int indice);
    bool podeTrocar(int indice);
    void mostraAba(QWidget* pagina);
    void programaMudou();
    void abreValores();
    void ajustaCaixas();
    bool gestorEhPos() const;
    bool valorVaiSerSalvo() const;
    void salvaPrograma();
    void salvaValor();
    void voluntarioClicado(bool marcado);
    void folhaClicada(bool marcado);
    void AtualizaPublicoAlvo(const QVariant& codigo);
    void InserePublicoAlvo(const QSqlDatabase& base, const QVariant& codigo);
    void GravaPublicoAlvo(const QSqlDatabase& base, const QVariant& codigo);
    db::UpdateAction aplicaPrograma(db::DataSet& d, db::UpdateKind tipo);
    db::UpdateAction aplicaValor(db::DataSet& d, db::UpdateKind tipo);
    void abreLista(const QVariant& codigo);

    ui::DataSource* m_fontePrograma = nullptr;
    ui::DataSource* m_fonteValor = nullptr;
    QString m_nomeLembrado;
    QVariant m_codigoAtual;
    // The program whose target public the boxes show, and the bond types
    // read for it: a save changes only the boxes changed since.
    QVariant m_publicoDe;
    QList<int> m_publicoLido;
    int m_abaAtual = 0;
    bool m_forcandoAba = false;
    bool m_salvandoValor = false;
};

} // namespace bolsas
