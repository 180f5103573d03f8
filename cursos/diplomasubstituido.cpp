#include "cursos/diplomasubstituido.h"

#include "platform/db/sql.h"

namespace cursos {

namespace {

// Columns that keep an instrument key; an instrument still named by one of
// them is never deleted.
struct ReferenciaDiploma
{
    const char* tabela;
    const char* coluna;
};
constexpr ReferenciaDiploma kReferenciasDiploma[] = {
    {"PROGRAMAPG", "DiplomaLegal"},
    {"HISTORICOAVALIAPROGRAMAPG", "DiplomaLegal"},
    {"COMISSAO", "DiplomaLegal"},
    {"PROJETOPESQUISA", "DiplomaLegalAprovEtica"},
    {"CURSOQORVA", "DiplomaLegal"},
    {"CURSOPG", "DiplomaLegal"},
    {"HISTORICOAVALIACAOCURSO", "DiplomaLegal"},
    {"HISTORICOCURSOALUNOPG", "DiplomaLegalValidacao"},
    {"ADMINI.DIPLOMALEGALLICENCAPREMIO", "DiplomaLegal"},
};

} // namespace

void ExcluiDiplomaSubstituido(const QSqlDatabase& database, const QString& antigo,
                              const QString& novo)
{
    if (antigo.isEmpty() || antigo == novo)
        return;
    for (const ReferenciaDiploma& r : kReferenciasDiploma) {
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :Chave")
                                .arg(QLatin1String(r.tabela), QLatin1String(r.coluna));
        if (db::selectValue(database, sql, {{QStringLiteral("Chave"), antigo}}).toLongLong() > 0)
            return;
    }
    // Written without the check: a rule's effect inside the save: the act
    // the saved row no longer names, deleted only when the save finds no
    // row that still names it.
    db::exec(database,
             QStringLiteral("DELETE FROM ADMINI.DIPLOMALEGAL WHERE DiplomaLegal = :Chave"),
             {{QStringLiteral("Chave"), antigo}});
}

} // namespace cursos
