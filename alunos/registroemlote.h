#pragma once

#include "frame/formancestral.h"
#include "platform/db/memorydataset.h"

#include <QDate>
#include <QStringList>
#include <vector>

class QAbstractButton;
class QComboBox;
class QLineEdit;

namespace ui {
class DataSource;
class DBGrid;
} // namespace ui

namespace alunos {

// What the windows that give one academic registration to many students at
// once share: the list of students (MDPessoa, one row per course link, each
// marked "SIM" or "NÃO" in "Atualiza"), the mark-all buttons, the states and
// the save. Each student's next registration number is read with the list;
// each marked student is written in a transaction of its own under that
// number. A student that fails is rolled back and named in the closing
// summary, one whose commit's outcome is not known is named apart, and the
// others are written and lose their mark: saving again writes only those
// not written, and a registration an unknown commit stored holds its number,
// so that it is found instead of written twice.
class TFormRegistroEmLote : public frame::TFormAncestral
{
    Q_OBJECT

public:
    void Salvamento() override;
    void Cancelamento() override;
    void AlteraEstadoForm(EstadoForm estado) override;

    // Empties the list and fills it again from the window's population.
    void RefazMDPessoa();

    db::MemoryDataSet MDPessoa;

    static const QString kSim;
    static const QString kNao;

protected:
    // The controls the shared part drives, named in each window's layout.
    struct Controles
    {
        ui::DBGrid* grade = nullptr;
        QComboBox* atualiza = nullptr;
        QAbstractButton* marcaSim = nullptr;
        QAbstractButton* marcaNao = nullptr;
        QWidget* registro = nullptr; // highlighted when no registration is chosen
        QLineEdit* data = nullptr;
    };

    TFormRegistroEmLote(const frame::Contexto& contexto, QWidget* parent, bool comIngresso);
    // The widget the layout is set up in, filling the window.
    QWidget* AreaDosCampos();
    // Binds the list to the layout's controls; called once the layout exists.
    void LigaControles(const Controles& controles);

    // The population: rows of CodPessoa, NomePessoa, NrSeqAlunoCursoPG (and
    // DataIngresso), by name descending; empty when nothing is chosen yet.
    struct Populacao
    {
        QString sql;
        db::Params params;
    };
    virtual Populacao SqlPopulacao() const = 0;
    // The chosen registration kind (0: none) and academic period (null: none).
    virtual int CodRegistro() const = 0;
    virtual QVariant CodPeriodoLetivo() const { return {}; }
    // Whether a marked row is written for that date (the stricto-sensu window
    // skips students who entered on or after it).
    virtual bool GravaParaData(const QDate& /*dia*/, const QDate& /*ingresso*/) const
    {
        return true;
    }

    QDate Data() const;
    // The list's rows and the registration's choices start over.
    void LimpaLista();

private:
    // The mark on the rows chosen by position (every row when none is).
    void Marca(const QString& valor, const std::vector<bool>& quais = {});
    // What became of one student's registration (`numero`: the one written).
    enum class Gravacao { Gravado, NaoGravado, NaoSabido };
    Gravacao GravaAluno(qlonglong pessoa, qlonglong vinculo, qlonglong& numero, int registro,
                        const QDate& dia, const QVariant& periodo);

    Controles m_controles;
    ui::DataSource* m_fonte = nullptr;
    bool m_comIngresso = false;
};

} // namespace alunos
