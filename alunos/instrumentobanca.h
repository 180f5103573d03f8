#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace diplomalegal {
class TCompDipLegal;
}
namespace frame {
struct Contexto;
}

namespace alunos {

// The legal-instrument dialog as committees use it: minutes of the graduate
// commission, restricted to the user's units unless he sees every unit.
void ConfiguraAtaComissao(diplomalegal::TCompDipLegal& dipLegal, const frame::Contexto& contexto);

// The unit of a course link's course; 0 when there is none.
qlonglong OrgaoDoVinculo(const QSqlDatabase& base, qlonglong codPessoa, qlonglong nrSeqAlunoCurso);

// Runs the instrument dialog on the instrument given (a new one when blank)
// within the unit, and writes what was confirmed: its key, or empty when
// the dialog was not confirmed or held nothing. registrada, when given,
// tells whether the dialog registered a new instrument (rather than one
// that existed before it was picked).
QString EscolheInstrumento(diplomalegal::TCompDipLegal& dipLegal, const QString& atual,
                           qlonglong orgao, bool* registrada = nullptr);

// The date of a course link's homologation registration; invalid when none.
QDate DataHomologacao(const QSqlDatabase& base, qlonglong codPessoa, qlonglong nrSeqAlunoCurso);

// Deletes the instrument unless a row still names it, in the caller's
// transaction when one runs: the link dropped stays dropped either way.
void ExcluiInstrumentoSemUso(const QSqlDatabase& base, const QString& chave);

} // namespace alunos
