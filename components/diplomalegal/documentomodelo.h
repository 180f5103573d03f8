#pragma once

#include "components/diplomalegal/dadosparamodelo.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

namespace diplomalegal {

class TDadosMesclagem;
struct ValoresPadraoMesclagem;

// Where generated documents and copies go, and the password that protects the
// copies "Ver Conteúdo" opens (none: nothing is protected). Set once at start.
struct ConfiguracaoDocumentos
{
    QString pasta; // empty: the "modelos" folder of the program's data folder
    QString senhaProtecao;
};
void ConfiguraDocumentosModelo(const ConfiguracaoDocumentos& configuracao);
ConfiguracaoDocumentos ConfiguracaoDocumentosModelo();

// Label of the program in the captions of templates.
inline constexpr const char* kRotuloModelos = "Trelmo";

// Creates "ARQTEMP" + the smallest free n + "." + extensao in the folder,
// exclusively and readable by its owner only, and returns its path. Throws
// util::ValidationError.
QString NomeArquivoTemporario(const QString& pasta, const QString& extensao);

// A template row: absent, stored empty, or its stored bytes.
struct MascaraArmazenada
{
    bool existe = false;
    QByteArray conteudo; // empty for a template without content
    QString descricao;
    QString caption() const;
};
MascaraArmazenada CarregaMascara(const QSqlDatabase& database, int codMascara);

// The package inside a stored template (office::wrapStoredObject); throws
// util::ValidationError "Formato de fluxo inválido" when it is not that layout.
QByteArray PacoteArmazenado(const QByteArray& armazenado);

// A template merged with its data: the package's bytes and the file extension
// it takes ("odt" or "docx").
struct DocumentoMesclado
{
    QByteArray pacote;
    QString extensao;
};
// The template's merge fields filled from the merge data; the merge data file
// goes to a private temporary folder that is removed afterwards, failure
// included. Throws util::ValidationError (the user's message) or db::DbError.
DocumentoMesclado MesclaDocumentoDeModelo(const QSqlDatabase& database, int codMascara,
                                          const TDadosParaModelo& dados);

// Generates a new document from the template with the merge data and opens it:
// the merge data file goes to a private temporary folder that is removed
// afterwards, failure included. Returns the new document's path. Throws
// util::ValidationError (the user's message) or db::DbError.
QString GeraDocumentoDeModelo(const QSqlDatabase& database, int codMascara,
                              const TDadosParaModelo& dados);

// Prints the text of the merged document (its paragraphs, without the word
// processor's layout) on the printer the print dialog gives; false when the
// dialog was cancelled or the printer failed. Throws as MesclaDocumentoDeModelo.
bool ImprimeDocumentoDeModelo(const QSqlDatabase& database, int codMascara,
                              const TDadosParaModelo& dados);

// The merge data of a template for an instrument: the template's fields, the
// standard values and the caller's own values (requisitaDados may be empty;
// false from it stops: nothing is returned).
std::optional<TDadosParaModelo>
DadosDoDiploma(const QSqlDatabase& database, int codMascara, const ValoresPadraoMesclagem& valores,
               const std::function<bool(TDadosMesclagem&)>& requisitaDados = {});

// The whole document item of the instrument window's print menu: the
// template's fields, the standard values, the caller's own values
// (requisitaDados may be empty; false from it stops quietly), the document.
// Returns the new document's path, empty when stopped.
QString GeraDocumentoDoDiploma(const QSqlDatabase& database, int codMascara,
                               const ValoresPadraoMesclagem& valores,
                               const std::function<bool(TDadosMesclagem&)>& requisitaDados = {});

// Opens a copy of a stored template; it is protected with the configured
// password when there is one and the content is a text document, otherwise the
// user is warned first that changes will be discarded (texto follows the
// warning). Returns the path of the copy, empty when nothing was opened.
QString VerEditarConteudo(const QByteArray& armazenado, const QString& texto);

} // namespace diplomalegal
