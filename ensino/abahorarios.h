#pragma once

#include "ensino/abaturma.h"
#include "platform/db/querydataset.h"

#include <QVariant>
#include <functional>
#include <utility>
#include <vector>

class QComboBox;
class QLineEdit;

namespace ensino {

// "Horários": the timetable of the selected offering, that is the class's
// slots valid in its period P. While the offering still shows slots started
// in an earlier period, the first change gives it a copy of its own: the
// earlier slots end at the period before P, the copies hold P only, and the
// earlier slots go on from the period after P, so later offerings keep them.
class TAbaHorarios : public TAbaOferecimento
{
    Q_OBJECT

public:
    explicit TAbaHorarios(const QSqlDatabase& database, QWidget* parent = nullptr);
    ~TAbaHorarios() override;

    // Run after every save and delete (the window's credit check).
    std::function<void()> AposGravar;

    bool Novo() override;
    bool Altera() override;
    bool Salva() override;
    bool Exclui() override;
    void Cancela() override;

    db::QueryDataSet QueryGradeHorarios;
    // The class's timetable start periods, newest first: the main window's
    // navigator walks them while the page browses.
    db::QueryDataSet QueryHorario;
    void MostraNavegador() const;

private:
    // A shown slot, as the tab read it.
    struct Slot
    {
        qlonglong NrSlotTurma = 0;
        qlonglong PeriodoLetivoInicio = 0;
        QVariant DiaSemana, HoraInicio, HoraFim, NrPeriodos, SemanaInicial, SemanaFinal, Campus,
            CodEspacoFisico;
    };
    // What the editor holds, as the save writes it.
    struct Valores
    {
        QString DiaSemana;
        int HoraInicio = 0, HoraFim = 0, NrPeriodos = 0, SemanaInicial = 0, SemanaFinal = 0;
    };

    void aposAbrir() override;
    // The slot of the current row, as read.
    Slot slotAtual();
    // Its condition "still as the tab read it", for a write of it.
    db::RowAsRead slotComoLido() const;
    void setaHorariosPassados();
    void alteraEstado(EstadoForm estado) override;
    void mostraLinha() override;
    void limpaEditor();
    void saiHoraInicio();
    bool saiNumPeriodos();
    bool semanaComoLida(const QLineEdit* caixa, const QString& campo);
    void saiSemanaInicial();
    void saiSemanaFinal();
    // True when a step run there refused what was typed.
    bool saiDoCampoComFoco();
    void atribuiCamposHorario();
    bool fazConsistencia(Valores& v);
    // The offering's own copy of the inherited slots, inside a save; answers
    // the slot number the copy of (inicio, slot) takes in P.
    std::vector<std::pair<Slot, qlonglong>> duplicaHorarioPeriodo();
    qlonglong copiaDe(const std::vector<std::pair<Slot, qlonglong>>& copias, qlonglong inicio,
                      qlonglong slot) const;
    // Writes the slot; the key it is stored under (its start period and
    // number: a copied inherited slot takes a number of its own).
    std::pair<qlonglong, qlonglong> grava(const Valores& v);
    bool linhaHerdada() const;

    bool HorariosPassados = false;
    bool EditandoHorario = false;

    ui::DataSource* FonteHorario = nullptr;
    ui::DBGrid* GridHorarios = nullptr;
    QComboBox* DBLookupComboDia = nullptr;
    QLineEdit* MaskEditHoraInicio = nullptr;
    QLineEdit* DBTextHorarioFim = nullptr;
    QLineEdit* DBEditNumPeriodos = nullptr;
    QLineEdit* EditSemanaInicial = nullptr;
    QLineEdit* EditSemanaFinal = nullptr;
};

} // namespace ensino
