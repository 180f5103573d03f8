#pragma once

#include "platform/db/updatesql.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace db {
class DataSet;
class Dialect;
} // namespace db

// The person registry ADMINI.PESSOA, written the same way by every person
// window: one update object, one key, the same columns set before each post.
namespace pessoas {

// The columns every person writer carries after CodPessoa, in the order of
// the collaborator windows' statements.
const QStringList& ColunasPessoa();

// The search form of a name: upper case, without accents, cut to the
// column's 72 characters after the conversion (a name grows in capitals:
// "ß" becomes "SS").
QString NomeConsultaDe(const QString& nome);

// The LIKE key of a text as util::TextoParaChave makes it (blanks and A-Z
// kept, anything else "_"; n > 0 takes n positions), with one position per
// character: a letter typed decomposed (e + combining accent) or a character
// outside the basic plane is one "_", as LIKE counts it.
QString ChaveTexto(int n, const QString& texto);
// The key of a typed name, made from its search form, so that it lines up
// with NomeConsulta.
QString ChaveConsulta(int n, const QString& nome);

// Whether a typed text holds a control or formatting character (NUL, line
// breaks, right-to-left overrides...), which no name or criterion has.
bool TemCaractereDeControle(const QString& texto);
// The refusal of such a text, naming the field by its caption.
QString MensagemCaractereDeControle(const QString& legenda);

// The statements of a person dataset: insert into and modify of ADMINI.PESSOA
// (a view is not updatable on every engine) with CodPessoa, ColunasPessoa(),
// NomeConsulta and the family's extra columns; a person is never deleted.
db::UpdateSql UpdateSqlPessoa(const db::Dialect& dialect, const QStringList& extras = {});

// Makes a dataset that reads every column of ADMINI.v_PESSOA a person writer:
// the update object above, the new key (largest CodPessoa of ADMINI.v_PESSOA
// plus one, read again in the saving transaction) and, before every post
// (after the dataset's own beforePost), IndicadorForaQorva 'N' and
// NomeConsulta from NomePessoa. Call once the dataset's own hooks are set.
void PreparaGravacaoPessoa(db::DataSet& pessoa, const QStringList& extras = {});

// The last-update columns: the user's person code and the time given.
void MarcaUltimaAtualizacao(db::DataSet& pessoa, qlonglong usuario, const QDateTime& agora);

// Whether the person is one of the university's active staff: a servant's
// registration without a leaving date.
bool Servidor(const QSqlDatabase& database, qlonglong codPessoa);
// The same question as a statement counting the person's active
// registrations, with the person bound as :Codigo, for a caller that asks it
// together with others.
const QString& SqlServidor();

} // namespace pessoas
