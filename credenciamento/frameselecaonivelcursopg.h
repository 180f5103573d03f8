#pragma once

#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"
#include "platform/db/sql.h"

#include <QList>
#include <QSqlDatabase>
#include <QWidget>
#include <memory>

class QToolButton;
namespace ui {
class DBGrid;
}

namespace credenciamento {

// Two lists of course levels, the available ones and those chosen for a
// group, with the buttons that move rows between them. Nothing is written
// until the host's save calls GravaNiveis.
class TFrameSelecaoNivelCursoPG : public QWidget
{
    Q_OBJECT

public:
    explicit TFrameSelecaoNivelCursoPG(QWidget* parent = nullptr);
    ~TFrameSelecaoNivelCursoPG() override;

    // Every level available, none chosen.
    void IniciaListas(const QSqlDatabase& database);
    // The group's levels chosen, every other one available.
    void CarregaGrupo(qlonglong codGrupo);
    // The choice may be saved as group `codGrupo` (0 for a new group): at
    // least one level, and no other group with exactly these levels.
    bool Consiste(qlonglong codGrupo, QString& mensagem);
    // Inside the caller's transaction: the group's levels become the chosen
    // ones. A group loaded by CarregaGrupo changes only by the levels moved
    // here, and only while its levels are still those read: another desk's
    // change of them since throws DbError NoRowAffected.
    void GravaNiveis(qlonglong codGrupo);
    void AtualizaBotoes();

    QList<qlonglong> NiveisSelecionados();

    void BBVaiClick();
    void BBVaiTudoClick();
    void BBVoltaClick();
    void BBVoltaTudoClick();

    db::MemoryDataSet MDDisponiveis;
    db::MemoryDataSet MDSelecionados;

private:
    // Moves the selected rows (the current one when none is) of one list to the other.
    void MoveSelecionados(db::MemoryDataSet& de, db::MemoryDataSet& para);
    void Carrega(db::MemoryDataSet& lista, const QString& sql, const db::Params& params = {});

    QSqlDatabase m_db;
    qlonglong m_codGrupo = 0;
    // The group's levels as CarregaGrupo read them; none for a new group.
    std::unique_ptr<db::QueryDataSet> m_lidos;
    ui::DBGrid* m_gradeDisponiveis;
    ui::DBGrid* m_gradeSelecionados;
    QToolButton* m_vai;
    QToolButton* m_vaiTudo;
    QToolButton* m_volta;
    QToolButton* m_voltaTudo;
};

} // namespace credenciamento
