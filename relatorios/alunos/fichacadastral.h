#pragma once

// The registration sheet of stricto-sensu students: identification, address,
// schooling, course, ingress, the latest academic registration and, when the
// library reports a debt, a warning. One sheet per student link, one after
// the other without page breaks: the one student of a course, or a course's
// active or non-active students, optionally within ingress and leave ranges.

#include "platform/db/querydataset.h"
#include "platform/report/report.h"

#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <functional>

namespace relalunos {

// The choices the selection window leaves for the sheet; the report copies
// them when it is made. A null date is no bound.
inline bool FichaPorAluno = true;
inline bool FichaAtivos = true;
inline QDate FichaIngressoInicio, FichaIngressoFim;
inline QDate FichaAfastamentoInicio, FichaAfastamentoFim;
// Set by the window before a request; false after one that found no student.
inline bool FichaComResultado = true;

class TRelSCFichaCadastral : public report::Report
{
    Q_OBJECT

public:
    explicit TRelSCFichaCadastral(QSqlDatabase database, QObject* parent = nullptr);
    ~TRelSCFichaCadastral() override;

    // Person code 0: the sheets of the course. Leaves FichaComResultado false
    // when there is no student. Asks the library about each sheet's student
    // before anything is laid out; a failed exchange stops the sheets there
    // and throws net::TcpError, so that unknown is never printed as "no
    // debt".
    void InicializaRelatorio(qlonglong codPessoa, int codCurso);

    db::QueryDataSet QueryFicha;
    db::QueryDataSet Query1;
    // Milliseconds waited before and after each library question.
    int PausaBiblioteca = 50;
    // How the sheet waits; tests count instead of sleeping.
    std::function<void(int ms)> pausa;

private:
    void montaTexto();
    void consultaBiblioteca();
    void DetailBand1BeforePrint(report::Band& band);

    bool m_porAluno, m_ativos;
    QDate m_ingressoInicio, m_ingressoFim, m_afastamentoInicio, m_afastamentoFim;
    // The library's answer for each sheet, by its row.
    QHash<int, bool> m_debitos;
};

} // namespace relalunos
