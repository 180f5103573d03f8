#pragma once

#include "platform/db/memorydataset.h"
#include "platform/db/sql.h"

#include <QList>
#include <QSqlDatabase>
#include <QWidget>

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
    // Inside the caller's transaction: the group's levels become the chosen ones.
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
    ui::DBGrid* m_gradeDisponiveis;
    ui::DBGrid* m_gradeSelecionados;
    QToolButton* m_vai;
    QToolButton* m_vaiTudo;
    QToolButton* m_volta;
    QToolButton* m_voltaTudo;
};

} // namespace credenciamento
