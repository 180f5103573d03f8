#pragma once

// "Situação do Aluno": a program's classes of a period (or one class), each
// on pages of its own, with its students, their level ('Esp' for a student
// without a course) and their relation to the class, and the class's count.

#include "platform/db/querydataset.h"
#include "platform/report/report.h"

#include <QSqlDatabase>
#include <QString>

namespace relgeral {

class TRelAlunoTurma : public report::Report
{
    Q_OBJECT

public:
    explicit TRelAlunoTurma(QSqlDatabase database, QObject* parent = nullptr);

    // The classes of the program's organ in the period; a class code (not
    // blank) keeps to that one class.
    void PreparaRelAlunoTurma(qlonglong codAtividade, qlonglong periodo, qlonglong nrSeqTurma,
                              qlonglong codOrgao, const QString& codTurma);

    // A row per student of each class, the class's data on every row: the
    // classes and their students are read by one statement.
    db::QueryDataSet QueryAlunos;

private:
    void monta(const QImage& armas);

    // Student rows printed over the whole report (the shading alternates on
    // it) and in the current class.
    int m_contador = 0;
    int m_linhasTurma = 0;
};

} // namespace relgeral
