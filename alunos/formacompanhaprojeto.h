#pragma once

#include "frame/contexto.h"
#include "platform/db/querydataset.h"
#include "platform/db/sql.h"

#include <QDialog>
#include <QVariant>
#include <memory>

namespace ui {
class DataSource;
}
namespace Ui {
class TFormAcompanhaProjeto;
}

namespace alunos {

// The thesis project's history by academic period, with the committee of
// each period, read-only. While it is shown the record toolbar is off; on
// closing it offers again what the project tab's rights allow.
class TFormAcompanhaProjeto : public QDialog
{
    Q_OBJECT

public:
    TFormAcompanhaProjeto(const frame::Contexto& contexto, qlonglong codPessoa,
                          qlonglong nrSeqAlunoCursoPG, qlonglong nrSeqAcompanhaAtividade,
                          QWidget* parent = nullptr);
    ~TFormAcompanhaProjeto() override;

    void done(int resultado) override;

private:
    std::unique_ptr<Ui::TFormAcompanhaProjeto> ui;

public:
    db::QueryDataSet QueryPeriodo;
    db::QueryDataSet QueryExaminador;
    db::QueryDataSet QueryBanca;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void Ativa();
    // The examiners and the committee of the current period.
    void MostraBanca();
    db::Params chave() const;

    frame::Contexto m_contexto;
    qlonglong m_codPessoa;
    qlonglong m_nrSeqAlunoCursoPG;
    qlonglong m_nrSeqAcompanhaAtividade;
    ui::DataSource* m_fontePeriodo = nullptr;
    bool m_ativada = false;
    // The activity's latest committee stands for the period current at the
    // activation; the row itself is never written.
    QVariant m_periodoInicial;
    QVariant m_ultimaBanca;
};

} // namespace alunos
