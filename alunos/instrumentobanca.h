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
// the dialog was not confirmed or held nothing.
QString EscolheInstrumento(diplomalegal::TCompDipLegal& dipLegal, const QString& atual,
                           qlonglong orgao);

// The date of a course link's homologation registration; invalid when none.
QDate DataHomologacao(const QSqlDatabase& base, qlonglong codPessoa, qlonglong nrSeqAlunoCurso);

// Whether a committee link or another record names the instrument.
bool InstrumentoCitado(const QSqlDatabase& base, const QString& chave);

// Deletes the instrument unless something still names it (the instrument
// table protects none of its users: they live in other database files).
void ExcluiInstrumentoSemUso(const QSqlDatabase& base, const QString& chave);

} // namespace alunos
