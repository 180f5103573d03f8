#pragma once

// "Histórico Curso": the students the batch transcript window's criteria
// select, each previewed or printed as a course transcript.

#include "frame/biblioteca.h"
#include "frame/selecaorelatorio.h"
#include "platform/db/querydataset.h"
#include "relatorios/geral/relhistoricoaluno.h"

#include <QDate>
#include <QSqlDatabase>
#include <memory>
#include <optional>

class QLabel;

namespace ui {
class DataSource;
class DBGrid;
} // namespace ui

namespace relgeral {

// The options of one course transcript, as its window's choices give them.
struct OpcoesTranscricao
{
    qlonglong orgaoLogo = 0; // 0: no logo
    OpcoesHistorico historico;
};

// A course transcript made and prepared for one link; its library check
// shares the bound of the batch, when it is one of a batch.
std::unique_ptr<TRelHistoricoAluno> CriaTranscricao(QSqlDatabase database, qlonglong pessoa,
                                                    qlonglong curso, qlonglong vinculo,
                                                    const OpcoesTranscricao& opcoes,
                                                    frame::LoteBiblioteca* lote = nullptr);

// Which links the list holds; a code of 0 and a missing date filter nothing.
struct CriteriosHistoricos
{
    qlonglong orgao = 0; // the program's unit
    qlonglong curso = 0;
    std::optional<QDate> ingressoDe, ingressoAte, afastamentoDe, afastamentoAte;
    // No date typed: only links the student has not left by today.
    bool soAtivos = true;
};

// The list statement and its values for these criteria; without full scope
// the units of the user's rights for `aplicacao` (or "gerencia") only.
std::pair<QString, db::Params> SqlListaHistoricos(const CriteriosHistoricos& c, bool escopoTotal,
                                                  const QString& aplicacao, const QDate& hoje);

class TFormHistoricosAlunos : public frame::TFormSelecaoRelatorio
{
    Q_OBJECT

public:
    // The window's choices are copied: the list is built once, as it opens.
    TFormHistoricosAlunos(const frame::Contexto& contexto, const CriteriosHistoricos& criterios,
                          const OpcoesTranscricao& opcoes, QWidget* parent = nullptr);
    ~TFormHistoricosAlunos() override;

    db::QueryDataSet Query1;

protected:
    void Solicita(bool imprime) override; // the selected student
    void showEvent(QShowEvent* event) override;

private:
    void CarregaLista();
    void ImprimirTodos();
    void Transcricao(bool imprime, frame::LoteBiblioteca* lote = nullptr);

    CriteriosHistoricos m_criterios;
    OpcoesTranscricao m_opcoes;
    bool m_recarregaLista = true;
    ui::DataSource* m_fonte = nullptr;
    ui::DBGrid* m_grade = nullptr;
    QLabel* m_contagem = nullptr;
};

} // namespace relgeral
