#pragma once

// The class enrolments across programs: the students of other programs who
// took the chosen program's activities, and the program's students who took
// other programs' activities.

#include "frame/relatoriopadrao.h"
#include "platform/db/querydataset.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace relalunos {

// What the reports list (0: any): the program, the student, the period, the
// year (second report), the other program (origin or destination) and the
// situation, in the sort list's order.
struct OpcoesOutroPrograma
{
    qlonglong orgao = 0, pessoa = 0, periodo = 0, ano = 0, outro = 0, situacao = 0;
    QString programa;
    QString ordem; // the sort list's columns, without ORDER BY
};

// "Relatório de Aluno de Outro Programa": a shaded block per student.
class TQRAlunoOutroPrograma : public frame::TRelatorioPadraoQorva
{
    Q_OBJECT

public:
    explicit TQRAlunoOutroPrograma(QSqlDatabase database, QObject* parent = nullptr);
    void InicializaRelatorio(const OpcoesOutroPrograma& opcoes);

    db::QueryDataSet Query1;

private:
    QString m_programa;
    bool m_cinza = false;
};

// "Relatório de Aluno em Outro Programa": a page per level, a shaded block
// per student within it.
class TQRAlunoEmOutroPrograma : public frame::TRelatorioPadraoQorva
{
    Q_OBJECT

public:
    explicit TQRAlunoEmOutroPrograma(QSqlDatabase database, QObject* parent = nullptr);
    void InicializaRelatorio(const OpcoesOutroPrograma& opcoes);

    db::QueryDataSet Query1;

private:
    QString m_programa;
    bool m_cinza = false;
};

// The sort entries: the student's name and program.
extern const QStringList kClassificacaoOutroPrograma;

} // namespace relalunos
