#pragma once

// The attendance lists of a program's stricto sensu classes in a period: the
// signature list and the attendance grid. Only students enrolled by the
// office (relation type 6) are listed; each class starts a page with its
// teachers and lecturers, and ends with its number of students.

#include "platform/db/querydataset.h"
#include "platform/report/report.h"

#include <QSqlDatabase>
#include <functional>
#include <memory>

namespace ensino {

// The choices of the attendance-list window both lists are set up with.
struct EscolhaListaFrequencia
{
    qlonglong atividade = 0;
    qlonglong periodo = 0;
    qlonglong seqTurma = 0;
    qlonglong orgao = 0;
    QString codTurma; // blank: every class of the program in the period
    qlonglong docente = 0;
    bool todosDocentes = false;
    bool ordemPorSigla = false;
};

// What both lists share: the header, the four queries and the class set-up.
class TRelListaFrequenciaBase : public report::Report
{
    Q_OBJECT

public:
    // Stores the choices and opens the classes (ordered by acronym or name).
    void Define(const EscolhaListaFrequencia& escolha);

    db::QueryDataSet QueryTurma;
    db::QueryDataSet QueryDocente;
    db::QueryDataSet QueryPalestrante;
    db::QueryDataSet QueryAluno;

protected:
    TRelListaFrequenciaBase(QSqlDatabase database, bool grade, QObject* parent);
    // The column header of the students, printed above them and again under
    // the page header while students of the class remain.
    void Colunas(std::shared_ptr<report::Band> colunas);
    // The students' band, with its column header and class footer.
    void Alunos(std::shared_ptr<report::Band> linha, std::shared_ptr<report::Band> rodape);
    QString Turma(const char* campo);

    QSqlDatabase m_db;
    EscolhaListaFrequencia m_escolha;

private:
    bool m_grade;
    QString m_sqlDocente;
    std::function<void()> m_porTurmaAlunos;
    std::shared_ptr<report::Band> m_colunas;
    // Students of the class remain after a page break.
    bool m_continuacao = false;
    int m_linhaAluno = 0;
};

// "Lista de Frequência com Assinatura": portrait, a signature line per
// student; prints a page when no class is found.
class TRelListaChamadaSS : public TRelListaFrequenciaBase
{
    Q_OBJECT

public:
    explicit TRelListaChamadaSS(QSqlDatabase database, QObject* parent = nullptr);
};

// "Lista de Frequência": landscape, 36 attendance boxes, three evaluation
// boxes and the attendance box per student, the grades' legend at the foot
// of each class; nothing when no class is found.
class TQRListaFrequencia : public TRelListaFrequenciaBase
{
    Q_OBJECT

public:
    explicit TQRListaFrequencia(QSqlDatabase database, QObject* parent = nullptr);
};

} // namespace ensino
