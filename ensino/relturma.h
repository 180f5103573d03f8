#pragma once

// "Dados de Turma": one offering on a page: the activity with its workload,
// the class, its timetable in the period with each slot's teachers, and the
// teachers without a slot of their own. The offering window sets the
// offering, opens the data and shows the preview.

#include "frame/relatoriopadrao.h"
#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"

namespace ensino {

class TRelTurma : public frame::TRelAncestralPort
{
    Q_OBJECT

public:
    explicit TRelTurma(QSqlDatabase database, QObject* parent = nullptr);
    ~TRelTurma() override;

    // Print the teacher lists.
    bool MostraDocentes = true;

    void DefineOferecimento(qlonglong atividade, const QString& codTurma, qlonglong nrSeqTurma,
                            qlonglong periodo);
    void AbreDados();

    db::QueryDataSet QueryTurmas;
    db::QueryDataSet QueryHorarios;
    db::QueryDataSet QueryDocentesHorario;
    db::QueryDataSet QueryOutrosDocentes;

private:
    void montaLinhas();
    void linha(int tipo, const QString& a, const QString& b = {}, const QString& c = {},
               const QString& d = {});

    qlonglong m_periodo = -1;
    qlonglong m_atividade = 0;
    QString m_codTurma;
    qlonglong m_nrSeqTurma = 0;
    // A slot of the current class printed a teacher.
    bool m_docenteHorario = false;
    // The lines under the class: timetable with its teachers, then the others.
    db::MemoryDataSet Linhas;
};

} // namespace ensino
