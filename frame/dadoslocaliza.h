#pragma once

#include "components/localiza/localizabd.h"

#include <QObject>
#include <QSqlDatabase>

namespace frame {

// The shared search dialogs of the main data module, each declared once.
localiza::DefinicaoLocaliza DefinicaoLocalizaPessoa();
localiza::DefinicaoLocaliza DefinicaoLocalizaOrgao();
localiza::DefinicaoLocaliza DefinicaoLocalizaOrgaoExterno();

// The unit acronym ("Sigla", VARCHAR(8), 78 wide), shown and searched, as the
// unit searches declare it.
localiza::Campo CampoSiglaOrgao(const char* expressao = "");

// The dialogs themselves, on the main connection; the data module keeps one
// instance for the whole run.
class TDadosLocaliza : public QObject
{
    Q_OBJECT

public:
    explicit TDadosLocaliza(const QSqlDatabase& database, QObject* parent = nullptr);

    localiza::TLocalizaBDDialog LocalizaPessoa;
    localiza::TLocalizaBDDialog LocalizaOrgao;
    localiza::TLocalizaBDDialog LocalizaOrgaoExterno;
};

} // namespace frame
