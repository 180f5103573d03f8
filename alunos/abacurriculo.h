#pragma once

#include "alunos/abavinculoaluno.h"
#include "frame/formancestral.h"
#include "platform/db/querydataset.h"

#include <QDate>
#include <QVariant>
#include <memory>

namespace ui {
class DataSource;
}
namespace Ui {
class TAbaCurriculo;
}

namespace alunos {

// The curricula the current course link follows ("Estrutura Curricular"),
// one open at a time, each over a range of academic periods. The student
// window declares the page as a record part over QueryCurriculo and runs
// the save; a row is written by hand, an edit as the removal of the stored
// row and the insert of the new one, in the save's one transaction.
class TAbaCurriculo : public TAbaVinculoAluno
{
    Q_OBJECT

public:
    TAbaCurriculo(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TAbaCurriculo() override;

    void MostraVinculo(const VinculoAluno& vinculo, frame::EstadoForm estado,
                       const frame::Direitos& direitos) override;
    // The link's curricula, by start period.
    void Abre();

    frame::ParteRegistro Parte(QWidget* pagina);

    // Before Novo: false, after its message, while the current row is open;
    // else the start period of the new row is proposed.
    bool PreparaNovo();
    // Before Alterar: whether the end period may still change.
    void PreparaAlteracao();
    // Excluir: asks, then removes the current row.
    void Exclui();
    // The rules before a save; the first failure shows its message.
    bool ConsisteCurriculo();
    // The code of the period after the given one, as text; empty, after its
    // message, when that period is not registered.
    QString ProximoPeriodo(qlonglong periodo);

private:
    std::unique_ptr<Ui::TAbaCurriculo> ui;

public:
    db::QueryDataSet QueryCurriculo;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void ligaControles();
    // Both columns of the list in sight, whatever the grid's room.
    void AjustaColunas();
    void MostraCabecalho();
    void NovoRegistro(db::DataSet& q);
    // Writes one cached row inside the window's save transaction.
    db::UpdateAction GravaCurriculo(db::DataSet& q, db::UpdateKind tipo);
    void insere(db::DataSet& q);
    // A curriculum must be chosen before its periods.
    bool temCurriculo();

    void EscolheCurriculo();
    void EscolhePeriodoInicio();
    void EscolhePeriodoFim();
    void escolhePeriodo(const QString& condicao, const db::Params& params, const char* campoTexto,
                        const char* campoCodigo);

    frame::Contexto m_contexto;
    ui::DataSource* m_fonte = nullptr;
    QDate m_ingresso;
    QVariant m_areaConcentracao;
    // What Novo proposes for the row it appends.
    bool m_primeiro = false;
    qlonglong m_inicioProposto = 0;
    QString m_textoProposto;
    // While editing: whether the end period may change.
    bool m_fimLivre = true;
};

} // namespace alunos
