#pragma once

#include "bolsas/formlocalizabolsas.h"
#include "frame/formancestral.h"
#include "platform/db/querydataset.h"

#include <memory>

namespace ui {
class DataSource;
}
namespace Ui {
class TFormBolsasCadastroBolsas;
}

namespace bolsas {

// The scholarships, the vacancies of a scholarship program, each with its
// period and its responsible unit or person. One insertion makes as many
// identical scholarships as asked, with consecutive numbers. The list comes
// from the criteria dialog; a title click sorts it on the server.
class TFormBolsasCadastroBolsas : public frame::TFormAncestral
{
    Q_OBJECT

public:
    explicit TFormBolsasCadastroBolsas(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormBolsasCadastroBolsas() override;

    void Inclusao() override;
    void Salvamento() override;
    void Localiza() override;
    void AlteraEstadoForm(EstadoForm estado) override;

    void EscolhePrograma();
    void EscolheOrgao();
    void EscolhePessoa();
    // A click on the title of the list's column (from 0).
    void OrdenaPorColuna(int coluna);

private:
    std::unique_ptr<Ui::TFormBolsasCadastroBolsas> ui;

public:
    db::QueryDataSet QueryBolsas;
    QString Descricao() const;

protected:
    void FormActivate() override;
    bool PassouConsistenciaAntesSalvamento(QWidget*& controle, QString& mensagem) override;
    bool PassouConsistenciaAntesExclusao(QString& mensagem, bool& pergunta) override;
    void MostraMensagem(const QString& texto) override;
    QString NaoMostradoAposSalvar() const override;

private:
    void abre(const QString& sql, const db::Params& params);
    void abreLista(const TFormBolsasLocalizaBolsas::Lista& lista);
    QString periodoForaDoPrograma();
    db::UpdateAction aplica(db::DataSet& d, db::UpdateKind tipo);

    ui::DataSource* m_fonte = nullptr;
    // The list as the last search built it, kept for sorting.
    TFormBolsasLocalizaBolsas::Lista m_lista;
    bool m_pesquisado = false;
    int m_coluna = -1;
    int m_cliques = 0;
    // Scholarships to create: the last number used.
    int m_nrGerar = 1;
    qlonglong m_primeira = 0, m_ultima = 0;
};

} // namespace bolsas
