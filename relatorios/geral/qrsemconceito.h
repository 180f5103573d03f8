#pragma once

// "Disciplinas com Alunos sem Conceito": per program and course, on pages of
// its own, the classes with enrolments of relation 1 and under each class
// those students with the period.

#include "frame/relatoriopadrao.h"
#include "platform/db/querydataset.h"

#include <QSqlDatabase>

namespace relgeral {

// The window's choices, copied by the report when it is made.
struct OpcoesSemConceito
{
    enum class Escopo { Todos, Programa, Curso };
    Escopo escopo = Escopo::Curso;
    qlonglong orgao = 0, programa = 0, curso = 0;
    qlonglong periodo = 0; // 0: every period
    // Without full scope "Todos" keeps to the programs of the user's rights.
    bool escopoTotal = true;
};

class TQRDisciplinaAlunoSemConceito : public frame::TRelatorioPadraoQorva
{
    Q_OBJECT

public:
    explicit TQRDisciplinaAlunoSemConceito(QSqlDatabase database, QObject* parent = nullptr);

    // Reads the lines; false when there is none.
    bool MontaRelatorio(const OpcoesSemConceito& opcoes);

    // The shading runs on from one report to the next while the program runs.
    static int ContadorSombra;

    // Program, course, class and student on each row: one statement.
    db::QueryDataSet QueryAlunos;

private:
    void monta();
    QString chaveCurso();

    QString m_cursoEmCurso; // the course whose section is in progress
};

} // namespace relgeral
