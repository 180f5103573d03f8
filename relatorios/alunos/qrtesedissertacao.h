#pragma once

// The students enrolled in thesis or dissertation in one academic period:
// per enrolment the admission, advisors, co-advisor, title, expected defence,
// annotation, the committee's examiners and opinion; a page per level.

#include "frame/relatoriopadrao.h"
#include "platform/db/querydataset.h"
#include "platform/db/sql.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace relalunos {

class TRelatorioAlunoMatricTeseDissertProg : public frame::TRelatorioPadraoQorva
{
    Q_OBJECT

public:
    explicit TRelatorioAlunoMatricTeseDissertProg(QSqlDatabase database, QObject* parent = nullptr);

    // Each false when the period has no enrolment in that scope. A user
    // without full scope sees in "Todos" only the units of his rights for
    // the window's code (or "gerencia").
    bool IniciaRelatorio(qlonglong periodo, bool escopoTotal, const QString& aplicacao);
    bool IniciaRelatorioPrograma(qlonglong orgao, qlonglong periodo);
    bool IniciaRelatorioCurso(qlonglong curso, qlonglong periodo);
    bool IniciaRelatorioAluno(qlonglong pessoa, qlonglong seq, qlonglong periodo);

    // One row per enrolment and examiner (and co-advisor).
    db::QueryDataSet Query1;

private:
    bool abre(const QString& escopo, const db::Params& params);
    QStringList orientadores();

    // Every advisor row of the listed enrolments, read in one statement.
    QHash<QString, QStringList> m_orientadores;
};

} // namespace relalunos
