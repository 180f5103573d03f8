#pragma once

#include "components/localiza/localizabd.h"

#include <QObject>
#include <QSqlDatabase>

namespace frame {

// The shared search dialogs of the main data module, each declared once.
localiza::DefinicaoLocaliza DefinicaoLocalizaPessoa();
localiza::DefinicaoLocaliza DefinicaoLocalizaOrgao();
localiza::DefinicaoLocaliza DefinicaoLocalizaOrgaoExterno();

// Points a municipality search at the cities of a state, listed at once,
// the state bound as a value; with no state every city, read only when the
// user searches.
void RestringeMunicipiosDaUF(localiza::TLocalizaBDDialog& pesquisa, const QString& uf);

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
