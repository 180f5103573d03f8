#pragma once

#include "frame/formancestral.h"
#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"

#include <functional>
#include <memory>

namespace frame {
class TFormPrincipal;
}
namespace localiza {
class TLocalizaBDDialog;
}
namespace ui {
class DataSource;
class DBMemo;
} // namespace ui
namespace Ui {
class TFormCompPrograma;
}

namespace cursos {

// The nineteen texts a program reports to CAPES for each base year, one row
// per year from 2004 on. A new year starts as a copy of the program's latest
// earlier year. Each window keeps the program it was opened for, so that
// several windows on several programs can be open side by side.
class TFormCompPrograma : public frame::TFormAncestral
{
    Q_OBJECT

public:
    TFormCompPrograma(const frame::Contexto& contexto, qlonglong codPrograma,
                      QWidget* parent = nullptr);
    ~TFormCompPrograma() override;

    qlonglong CodPrograma() const { return m_codPrograma; }

    void Inclusao() override;
    void Exclusao() override;
    void Localiza() override;
    void AlteraEstadoForm(EstadoForm estado) override;

    // The memos of the narrative tabs read-only or writable.
    void SetaReadOnly(bool somenteLeitura);
    // The year search of the year tab, during an insertion.
    void EditAnoButtonClick();
    // The answer "Sim" or "Não" at the start of the distance-teaching text.
    void ComboBox1Change();

private:
    std::unique_ptr<Ui::TFormCompPrograma> ui;

public:
    db::QueryDataSet QueryUtil;
    db::MemoryDataSet RxMemoryData1;

protected:
    void FormCreate() override;
    void FormActivate() override;
    bool PassouConsistenciaAntesSalvamento(QWidget*& controle, QString& mensagem) override;
    void ProcedimentosAposSalvamento(bool eraInclusao) override;

private:
    void PageControl2Change(int indice);
    void QueryUtilBeforeInsert();
    db::UpdateAction QueryUtilUpdateRecord(db::DataSet& dataSet, db::UpdateKind tipo);
    // The new year's row with the texts of the program's latest earlier year.
    bool insereCopiaDoAnoAnterior(db::DataSet& dataSet);
    QList<ui::DBMemo*> memos() const;
    bool naAbaAno() const;

    ui::DataSource* DSUtil = nullptr;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaAno;
    const qlonglong m_codPrograma;
    int m_colunaAbaAtual = -1; // into the fixed list of the narrative tabs
    int m_abaAtual = 0;
    bool m_voltandoAba = false;
};

// The columns of the narrative tabs in the order of the tabs (DBMemo1 on):
// the only columns a text is ever cleared in.
const QStringList& ColunasCompPrograma();

// The action "Complemento Coleta CAPES": the program search, then a new
// window for the chosen program.
std::function<void()> AcaoCompPrograma(frame::TFormPrincipal& principal);

} // namespace cursos
