#pragma once

#include <QSqlDatabase>
#include <QString>

namespace schema {

// Registers the routines of the administrative database with the database
// layer: pr_orgaos_descendentes, pr_orgaos_ancestrais, pr_valida_senha_pessoa
// pr_tiraacento_pb, pr_vinculos_pessoa, pr_rastreador_bolsista and the
// performance index fn_TotaisAtividadesCursoPG (pr_TotaisAtividadesCursoPG).
void registerServerRoutines();

bool personExists(const QSqlDatabase& database, qlonglong codPessoa);

// Stores the person's password as an Argon2id hash (never the password).
// Throws db::DbError when the person does not exist.
void setPersonPassword(const QSqlDatabase& database, qlonglong codPessoa, const QString& password);

} // namespace schema
