#pragma once

// Time to degree per student: the months from admission to the defence (or
// today) against the level's maximum plus the extension granted, with each
// course and level's averages and counts of elapsed, remaining and exceeded
// months.

#include "frame/relatoriopadrao.h"
#include "platform/db/memorydataset.h"
#include "platform/db/sql.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace relalunos {

struct OpcoesTempoAluno
{
    enum class Alunos { Ativos, NaoAtivos, Todos };
    enum class Tempo { Restante, Excedido, Todos };
    qlonglong orgao = 0, curso = 0, pessoa = 0, orientador = 0;
    QString programa; // the program's name as the window shows it
    QDate ingressoDe, ingressoAte, defesaDe, defesaAte;
    Alunos alunos = Alunos::Ativos;
    Tempo tempo = Tempo::Todos;
    QString ordem; // the sort panel's fields, in the select list
};

// Calendar months from a to b: the month boundaries crossed, days ignored.
int MesesEntre(const QDate& a, const QDate& b);
// A quotient in general form: up to 15 significant digits, decimal comma.
QString FormaGeral(double valor);

class TQRTempoMedio : public frame::TRelatorioPadraoQorva
{
    Q_OBJECT

public:
    explicit TQRTempoMedio(QSqlDatabase database, QObject* parent = nullptr);

    // Each false when no student is listed.
    bool InicializaRelatorioPrograma(const OpcoesTempoAluno& o);
    bool InicializaRelatorioCurso(const OpcoesTempoAluno& o);
    bool InicializaRelatorioAluno(const OpcoesTempoAluno& o);

    // One row per student and advisor, with what each line prints.
    db::MemoryDataSet QueryAlunos;

private:
    bool inicializa(const QString& escopo, const db::Params& params, const OpcoesTempoAluno& o,
                    const QString& rotulo);

    QSqlDatabase m_db;
};

} // namespace relalunos
