#pragma once

#include "frame/formancestral.h"
#include "platform/db/querydataset.h"

#include <memory>

namespace localiza {
class TLocalizaBDDialog;
}
namespace ui {
class DataSource;
}
namespace Ui {
class TFormCopiaCurriculo;
}

namespace cursos {

// Chooses the origin and destination curricula of a copy and the period it
// would apply from, and lists the origin's activities with their caracter and
// prerequisites. Stores nothing: the record toolbar's Salvar finds nothing to
// save.
class TFormCopiaCurriculo : public frame::TFormAncestral
{
    Q_OBJECT

public:
    explicit TFormCopiaCurriculo(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormCopiaCurriculo() override;

    void AlteraEstadoForm(EstadoForm estado) override;
    // Localizar chooses the origin.
    void Localiza() override;

    void EditCurriculoOrigemButtonClick();
    void EditCurriculoDestinoButtonClick();
    void EditPeriodoButtonClick();

    // The choices, as the search buttons make them.
    void EscolheOrigem(qlonglong codCurso, qlonglong codCurriculoPG, const QString& nome);
    void EscolheDestino(qlonglong codCurso, qlonglong codCurriculoPG, const QString& nome);
    void EscolhePeriodo(qlonglong codigo, const QString& texto);

    qlonglong CodCursoOrigem = 0;
    qlonglong CodCurriculoOrigem = 0;
    qlonglong CodCursoDestino = 0;
    qlonglong CodCurriculoDestino = 0;
    qlonglong CodPeriodoLetivo = 0;

private:
    std::unique_ptr<Ui::TFormCopiaCurriculo> ui;

public:
    db::QueryDataSet QueryCurriculo;

protected:
    void FormCreate() override;
    void FormActivate() override;
    void FormClose() override;

private:
    // Runs the curriculum search on the statement's rows; false when none was chosen.
    bool escolheCurriculo(const QStringList& sql, qlonglong& curso, qlonglong& curriculo,
                          QString& nome);

    ui::DataSource* m_fonte = nullptr;
    std::unique_ptr<localiza::TLocalizaBDDialog> m_localizaCurriculo;
    std::unique_ptr<localiza::TLocalizaBDDialog> m_localizaPeriodo;
};

} // namespace cursos
