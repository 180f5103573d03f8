#pragma once

#include "ensino/abaturma.h"
#include "ensino/registroturma.h"
#include "frame/releitura.h"
#include "platform/db/querydataset.h"

#include <QSqlDatabase>
#include <memory>
#include <optional>

namespace ui {
class DataSource;
}
namespace Ui {
class TAbaRecursos;
}

namespace ensino {

// "Recursos Didáticos": the didactic resources of the class (for all its
// offerings): type, quantity and a date range.
class TAbaRecursos : public TAbaTurma
{
    Q_OBJECT

public:
    explicit TAbaRecursos(const QSqlDatabase& database, QWidget* parent = nullptr);
    ~TAbaRecursos() override;

    // The class's resources; none without a class.
    void Carrega(const std::optional<ChaveTurma>& turma);

    bool Novo() override;
    bool Altera() override;
    bool Salva() override;
    bool Exclui() override;
    void Cancela() override;
    void AtualizaBotoes() const override;

private:
    std::unique_ptr<Ui::TAbaRecursos> ui;

public:
    db::QueryDataSet QueryGridRecursosTurma;
    db::QueryDataSet QueryTipoRecurso;

private:
    // The list as stored, on the chosen row.
    void Rele() override;
    void alteraEstado(EstadoForm estado);
    void mudouData(bool inicio);
    bool consiste();
    void releLista();

    QSqlDatabase m_db;
    ui::DataSource* m_fonte = nullptr;
    std::optional<ChaveTurma> m_turma;
    bool m_corrigindo = false;
    // The row the person was on when Novo or Alterar began: where a refused
    // save comes back to.
    std::optional<frame::LinhaEscolhida> m_linhaAntes;
};

} // namespace ensino
