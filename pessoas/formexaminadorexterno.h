#pragma once

#include "frame/formancestral.h"
#include "platform/db/querydataset.h"

#include <QPointer>
#include <memory>

namespace localiza {
class TLocalizaBDDialog;
}
namespace ui {
class DataSource;
}
namespace Ui {
class TFormExaminadorExterno;
}

namespace pessoas {

class TFormAnotacoesAlunoPG;

// The registry of persons from outside the university (examiners, external
// applicants): one person at a time, created after the duplicate-aware
// search, deleted together with the person's notes.
class TFormExaminadorExterno : public frame::TFormAncestral
{
    Q_OBJECT

public:
    explicit TFormExaminadorExterno(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormExaminadorExterno() override;

    // Shows the external person of that code.
    void AbreExaminador(qlonglong codPessoaExterna);

    void Inclusao() override;
    void Localiza() override;
    void AlteraEstadoForm(EstadoForm estado) override;

    // "Anotações": the notes window of the person shown (or just inserted).
    TFormAnotacoesAlunoPG* AbreAnotacoes();

private:
    std::unique_ptr<Ui::TFormExaminadorExterno> ui;

public:
    db::QueryDataSet QueryExaminador;
    // The key the last insert generated.
    qlonglong UltimoCodigoGerado() const { return m_ultimoCodigo; }

protected:
    void FormActivate() override;
    bool PassouConsistenciaAntesSalvamento(QWidget*& controle, QString& mensagem) override;

private:
    void EscolheEstado();
    void validaCPF();
    db::UpdateAction aplica(db::DataSet& dataSet, db::UpdateKind tipo);

    ui::DataSource* m_fonte = nullptr;
    std::unique_ptr<localiza::TLocalizaBDDialog> m_pesquisaUF;
    qlonglong m_ultimoCodigo = 0;
    bool m_validandoCPF = false;
};

} // namespace pessoas
