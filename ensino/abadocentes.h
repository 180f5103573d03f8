#pragma once

#include "ensino/abaturma.h"
#include "platform/db/querydataset.h"

#include <QDate>
#include <QVariant>
#include <memory>

class QGroupBox;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace localiza {
class TLocalizaBDDialog;
}

namespace ensino {

// The staff or collaborator bond of a teacher at a date: the staff
// registration and bond, else the collaborator's sequence; all null when the
// person has neither.
struct VinculoDocente
{
    QVariant MatriculaServidor, NrVinculo, NrSeqColaborador;
    bool vazio() const
    {
        return MatriculaServidor.isNull() && NrVinculo.isNull() && NrSeqColaborador.isNull();
    }
};
VinculoDocente PegaDadosServidorColaborador(const QSqlDatabase& db, qlonglong pessoa, QDate data);

// Hours as they are stored: rounded to three significant digits, half away
// from zero (45.25 is 45.3).
double ArredondaCargaHoraria(double horas);

// "Atividade Professor": the teachers of the selected offering. Only persons
// credentialed through the activity's unit can be chosen; the dates are
// bounded by the credentialing and the hours by the offering's credits.
class TAbaDocentes : public TAbaOferecimento
{
    Q_OBJECT

public:
    explicit TAbaDocentes(const QSqlDatabase& database, QWidget* parent = nullptr);
    ~TAbaDocentes() override;

    bool Novo() override;
    bool Altera() override;
    bool Salva() override;
    bool Exclui() override;
    void Cancela() override;

    db::QueryDataSet QueryDocenteTurma;

private:
    void alteraEstado(EstadoForm estado) override;
    void mostraLinha() override;
    void escolheResponsavel();
    void escolheTipo();
    bool dataInicioMudou();
    bool dataFimMudou();
    bool fazConsistencia();
    // The row's whole key within the offering (person, number).
    QVariantList grava();

    // The start of the credentialing chosen in the last teacher search.
    QDate m_dataReferencia;
    QVariant m_codPessoa;
    QString m_codTipo;

    ui::DBGrid* GridDocentes = nullptr;
    QLineEdit* EditResponsavel = nullptr;
    QToolButton* BtResponsavel = nullptr;
    QLineEdit* EditTipoAtividadeDocente = nullptr;
    QToolButton* BtTipoAtividadeDocente = nullptr;
    QGroupBox* GroupDatas = nullptr;
    QLineEdit* EditDataInicioAtivDoc = nullptr;
    QLineEdit* EditDataFimAtivDoc = nullptr;
    QGroupBox* GroupCargaHoraria = nullptr;
    QLineEdit* CargaHorSemTeorica = nullptr;
    QLineEdit* CargaHorSemPratica = nullptr;
    QGroupBox* IndicadorResponsavelConceitos = nullptr;
    QRadioButton* RadioResponsavelSim = nullptr;
    QRadioButton* RadioResponsavelNao = nullptr;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaResponsavel;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaTipoAtividadeDocente;
};

} // namespace ensino
