#pragma once

#include "platform/db/dialect.h"
#include "platform/db/querydataset.h"

#include <QString>
#include <QStringList>

// What the proficiency tab and the batch entry share of PROFICIENCIAIDIOMAPG.
namespace alunos::proficiencia {

inline const QString kCodPessoa = QStringLiteral("CodPessoa");
inline const QString kNrSeq = QStringLiteral("NrSeqAlunoCursoPG");
inline const QString kIdioma = QStringLiteral("CodIdioma");
inline const QString kNrSeqProf = QStringLiteral("NrSeqProficienciaPG");
inline const QStringList kChave = {kCodPessoa, kNrSeq, kIdioma, kNrSeqProf};

// The proficiency office's own organ, the institution of its tests: its
// results come only from its registrations.
constexpr int kOrgaoDornix = 679;

// Cached rows written by the update object over these columns; a new row
// takes the next number of its person, link and language, read again inside
// the save.
inline void PreparaGravacao(db::QueryDataSet& q, const QSqlDatabase& base,
                            const QStringList& colunas)
{
    q.setCachedUpdates(true);
    q.setKeyFields(kChave.join(QLatin1Char(';')));
    q.setUpdateObject(db::UpdateSql::forTable(
        db::Dialect::of(base), QStringLiteral("PROFICIENCIAIDIOMAPG"), kChave, colunas));
    q.addKeyGenerator({.field = kNrSeqProf,
                       .table = QStringLiteral("PROFICIENCIAIDIOMAPG"),
                       .scopeFields = {kCodPessoa, kNrSeq, kIdioma}});
}

} // namespace alunos::proficiencia
