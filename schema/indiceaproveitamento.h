#pragma once

// The graded lines of a course link and its performance index: the classes,
// extra activities, teaching internships and individual work kept in the
// link's own history, each with the value its grade has in the program's unit.

#include "platform/db/sql.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace schema {

struct LinhaAproveitamento
{
    qlonglong pessoa = 0;
    qlonglong vinculo = 0; // NrSeqAlunoCursoPG
    bool turma = false;    // a class (not an extra activity, internship or work)
    QString atividade;
    QString conceito;
    std::optional<double> valor; // none: the grade has no value
    double creditos = 0;
    QString periodo;     // "2024/1"; individual work: its start date
    qlonglong ordem = 0; // the period's code; individual work: the start year * 1000
    QString sigla;
};

// The lines of the links whose history rows H pass the condition (its
// parameters in params), ordered by person, link, period and grade. A value is
// the one valid in the line's period (the latest start when several are);
// individual work, without a period, takes the latest value.
QList<LinhaAproveitamento> LinhasAproveitamento(const QSqlDatabase& database,
                                                const QString& condicao,
                                                const db::Params& params = {});

// Credits times value over the credits of the lines whose grade has a value;
// none when no line has.
std::optional<double> IndiceAproveitamento(const QList<LinhaAproveitamento>& linhas);

// fn_TotaisAtividadesCursoPG (also pr_TotaisAtividadesCursoPG), called with
// CodPessoa and NrSeqAlunoCursoPG: one row, the double IAG (null without
// graded lines).
void registerIndiceAproveitamento();

} // namespace schema
