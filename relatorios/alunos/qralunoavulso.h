#pragma once

#include "frame/relatoriopadrao.h"
#include "platform/db/querydataset.h"

#include <QSqlDatabase>
#include <QString>

namespace relalunos {

// What the special students report lists: the program's unit, and the
// student, period and situation when chosen (0: any), in the sort list's
// order.
struct OpcoesAlunoEspecial
{
    qlonglong orgao = 0, pessoa = 0, periodo = 0, situacao = 0;
    QString programa;
    QString ordem; // the sort list's ORDER BY clause
};

// "Relatório de Aluno Especial": the special students who took the
// program's teaching activities, each with every activity's period,
// credits, situation, grade and attendance.
class TQRAlunoEspecial : public frame::TRelatorioPadraoQorva
{
    Q_OBJECT

public:
    explicit TQRAlunoEspecial(QSqlDatabase database, QObject* parent = nullptr);

    void InicializaRelatorio(const OpcoesAlunoEspecial& opcoes);

    db::QueryDataSet Query1;

private:
    QString m_programa;
    bool m_cinza = false;
};

// The sort entries of the special students.
extern const QStringList kClassificacaoAlunoEspecial;

} // namespace relalunos
