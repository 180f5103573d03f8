#pragma once

#include "components/localiza/localizabd.h"

#include <QSqlDatabase>
#include <QString>
#include <memory>

namespace relgeral {

// The programs the window's rights leave (its rights table and condition,
// whose parameters the caller binds), named in capitals: NomeOrgao,
// CodOrgao and CodPrograma.
std::unique_ptr<localiza::TLocalizaBDDialog>
PesquisaProgramasMaiusculas(const QSqlDatabase& database, QObject* dono,
                            const QString& tabelaDireitos, const QString& condicaoDireitos,
                            const char* tituloColuna);

} // namespace relgeral
