#pragma once

#include "frame/formancestral.h"
#include "platform/db/querydataset.h"

#include <QDate>
#include <QDateTime>
#include <QVariant>
#include <functional>
#include <memory>

namespace localiza {
class TLocalizaBDDialog;
}
namespace report {
class Report;
}
namespace ui {
class DataSource;
}
namespace Ui {
class TFormRequisitoNivelCursoPG;
}

namespace cursos {

// The title requirements of each course level with their validity: a new
// validity ends the one in force the day before it starts.
class TFormRequisitoNivelCursoPG : public frame::TFormAncestral
{
    Q_OBJECT

public:
    explicit TFormRequisitoNivelCursoPG(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormRequisitoNivelCursoPG() override;

    void AlteraEstadoForm(EstadoForm estado) override;

    // The level of the report ("Nível:" at the foot); 0 forgets it.
    void EscolheNivelRelatorio(qlonglong codigo, const QString& nome);
    void BitBtn1Click();
    // Where the report goes; by default the main window's preview.
    std::function<void(report::Report&)> OnPreviewRelatorio;

    // The choices of the search buttons, into the record.
    void EscolheNivel(qlonglong codigo, const QString& nome);
    void EscolheRequisito(qlonglong codigo, const QString& nome);
    void EscolhePeriodoInicio(qlonglong codigo, const QString& texto);
    void EscolhePeriodoFim(qlonglong codigo, const QString& texto);

private:
    std::unique_ptr<Ui::TFormRequisitoNivelCursoPG> ui;

public:
    db::QueryDataSet QueryRequisitoNivelCursoPG;

protected:
    void FormCreate() override;
    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;
    void ProcedimentosAposSalvamento(bool eraInclusao) override;
    // The record's checks and the question on the validity in force, asked
    // before the save's transaction starts.
    bool PassouConsistenciaAntesSalvamento(QWidget*& controle, QString& mensagem) override;

private:
    // Ends the validity in force that the person agreed to end.
    void QueryBeforePost(db::DataSet& query);
    void mostraPeriodos();
    QString textoPeriodo(const QVariant& codigo) const;
    // The row of the record being edited, or inserted, is in edit.
    bool garanteEdicao();
    void botaoNivel();
    void botaoRequisito();
    void botaoPeriodoInicio();
    void botaoPeriodoFim();
    void botaoNivelRelatorio();

    ui::DataSource* m_fonte = nullptr;
    std::unique_ptr<localiza::TLocalizaBDDialog> m_localizaNivel;
    std::unique_ptr<localiza::TLocalizaBDDialog> m_localizaNivel2;
    std::unique_ptr<localiza::TLocalizaBDDialog> m_localizaRequisito;
    std::unique_ptr<localiza::TLocalizaBDDialog> m_localizaPeriodo;
    // The validity the saved record ends the day before its own, as the check
    // read it (dates as stored, one the reader could not hold by its form).
    std::unique_ptr<db::QueryDataSet> m_vigenciaEncerrada;
    qlonglong m_nivelRelatorio = 0;
    QString m_nomeNivelRelatorio;
};

} // namespace cursos
