/*
 * Stores one document template for committee minutes together with the description of its merge
 * fields. The text is built as an OpenDocument file with field names between « and », wrapped as a
 * stored object and inserted as a mask. The field rows follow, tied to the mask by its code and to
 * the text by their names, so a name has to be changed in both places.
 */
#include "platform/db/sql.h"
#include "platform/office/storedobject.h"
#include "platform/office/templatemerge.h"
#include "schema/demodata.h"

namespace schema {

namespace {
// Committee minutes.
constexpr int kTipoAta = 16;
// Code of the mask, shared by the template row and its field rows; it is inserted as it stands and
// so must be free in the table.
constexpr int kMascaraAta = 1;
} // namespace

void insertDemoModelos(const QSqlDatabase& c)
{
    // Each name between « and » has a row in campos below with the same spelling; a placeholder
    // added here needs its own row there.
    const QByteArray documento = office::buildOpenDocumentText({
        QStringLiteral("ATA DE REUNIÃO DA COMISSÃO DE PÓS-GRADUAÇÃO"),
        QStringLiteral("Ata nº «DipLegal_IdentificacaoDocumento», de «DipLegal_DataEmissao»."),
        QStringLiteral("Aos «DipLegal_DataEmissaoExt», reuniu-se a Comissão de Pós-Graduação "
                       "para deliberar sobre os assuntos da pauta."),
    });
    db::exec(c,
             QStringLiteral("INSERT INTO ADMINI.MASCARADIPLOMALEGAL (CodMascaraDiploma, "
                            "TipoDiplomaLegal, DescricaoMascara, EspecificacaoMascara) "
                            "VALUES (:C, :T, :D, :E)"),
             {{QStringLiteral("C"), kMascaraAta},
              {QStringLiteral("T"), kTipoAta},
              {QStringLiteral("D"), QStringLiteral("Ata de reunião de comissão")},
              {QStringLiteral("E"), office::wrapStoredObject(documento)}});
    struct Campo
    {
        const char* denominacao;
        const char* nome;
        const char* origem;
        const char* exemplo;
    };
    // The two date fields read the same column, DataEmissao, and differ in form, as their examples
    // show: 31/12/2004 against the date in words.
    const Campo campos[] = {
        {"DIP: DipLegal_IdentificacaoDocumento", "DipLegal_IdentificacaoDocumento",
         "ADMINI..DIPLOMALEGAL.IdentificacaoDocumento", "1234/99"},
        {"DIP: DipLegal_DataEmissao", "DipLegal_DataEmissao", "ADMINI..DIPLOMALEGAL.DataEmissao",
         "31/12/2004"},
        {"DIP: DipLegal_DataEmissaoExt", "DipLegal_DataEmissaoExt",
         "ADMINI..DIPLOMALEGAL.DataEmissao", "31 de dezembro de 2004"},
    };
    // Numbers the fields within the mask from 1 in the order of campos, so the three rows get 1, 2
    // and 3.
    int seq = 0;
    for (const Campo& campo : campos)
        db::exec(c,
                 QStringLiteral("INSERT INTO CAMPOMASCARA (CodMascaraDiploma, NrSeqCampo, "
                                "DenominacaoCampo, NomeCampoMesclagem, DescricaoOrigemConteudo, "
                                "ExemploConteudo) VALUES (:C, :S, :D, :N, :O, :E)"),
                 {{QStringLiteral("C"), kMascaraAta},
                  {QStringLiteral("S"), ++seq},
                  {QStringLiteral("D"), QString::fromUtf8(campo.denominacao)},
                  {QStringLiteral("N"), QString::fromUtf8(campo.nome)},
                  {QStringLiteral("O"), QString::fromUtf8(campo.origem)},
                  {QStringLiteral("E"), QString::fromUtf8(campo.exemplo)}});
}

} // namespace schema
