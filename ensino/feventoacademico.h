#pragma once

#include "frame/formancestral.h"
#include "platform/db/querydataset.h"

#include <memory>

namespace ui {
class DataSource;
}
namespace Ui {
class TFEventoAcademico;
}

namespace ensino {

class TFLocalizaEventoAcademico;

// "Eventos Acadêmicos": the academic calendar of the units, searched with
// the selection dialog and kept with the record toolbar; a save checks the
// event against the spans of the units above and below it.
class TFEventoAcademico : public frame::TFormAncestral
{
    Q_OBJECT

public:
    explicit TFEventoAcademico(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFEventoAcademico() override;

    void Localiza() override;
    void AlteraEstadoForm(EstadoForm estado) override;

private:
    std::unique_ptr<Ui::TFEventoAcademico> ui;

public:
    db::QueryDataSet QueryEventoAcademico;
    // The selection dialog, kept with the window.
    TFLocalizaEventoAcademico& Selecao() const { return *m_localiza; }

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
    bool PassouConsistenciaAntesSalvamento(QWidget*& controle, QString& mensagem) override;
    void ProcedimentosAntesPostDatasetAtivo(bool inclusao) override;
    void ProcedimentosAposSalvamento(bool eraInclusao) override;
    void ProcedimentosAposExclusao() override;

private:
    void AbreLista(const QString& sql, const db::Params& parametros);
    void NovoRegistro(db::DataSet& d);
    void EscolheOrgao();
    void EscolhePeriodo(const QString& digitado);
    void EscolheTipo(const QString& digitado);
    bool Pergunta(const QString& texto);

    ui::DataSource* m_fonte = nullptr;
    std::unique_ptr<TFLocalizaEventoAcademico> m_localiza;
    QString m_sqlBase;
    QString m_sqlLista;
    db::Params m_parametrosLista;
    // The program of a user who manages only one.
    qlonglong m_orgaoFixo = 0;
    QString m_nomeOrgaoFixo;
    qlonglong m_orgaoEscolhido = 0;
    bool m_novoDoDialogo = false;
};

} // namespace ensino
