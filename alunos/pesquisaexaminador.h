#pragma once

#include "components/localiza/pesquisa.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>

class QObject;

namespace alunos {

// An examiner as the search found it: a person of the university ("Qorva"),
// an external person ("Externo") or a collaboration period ("Colaborador").
struct ExaminadorEscolhido
{
    QString nome;
    qlonglong codigo = 0;
    bool externo = false;      // the code is an external person's
    QVariant nrSeqColaborador; // the collaboration period, when chosen as one
};

// The search's definition: the three sources, each on its own name column.
localiza::DefinicaoLocaliza DefinicaoPesquisaExaminador();

// The examiner search ("Selecione", by the beginning of the name) over the
// three sources; a choice goes to `escolhe`. The dialog's use ends in every
// case.
void PesquisaExaminador(const QSqlDatabase& base, QObject* dono,
                        const std::function<void(const ExaminadorEscolhido&)>& escolhe);

} // namespace alunos
