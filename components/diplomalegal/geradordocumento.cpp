#include "components/diplomalegal/geradordocumento.h"

#include "components/diplomalegal/compdiplomalegal.h"
#include "components/diplomalegal/dadosmesclagem.h"
#include "components/diplomalegal/documentomodelo.h"
#include "components/diplomalegal/formdiplomalegal.h"

namespace diplomalegal {

void InstalaGeradorDocumento()
{
    TFCompDiplomaLegal::GeradorDocumento() = [](TFCompDiplomaLegal& janela, qlonglong codMascara,
                                                int) {
        TCompDipLegal& componente = janela.Componente();
        const ValoresPadraoMesclagem valores{
            janela.MDDipLegal.field(QStringLiteral("IdentificacaoDocumento")).asString(),
            janela.MDDipLegal.field(QStringLiteral("DataEmissao")).asDate(),
            componente.MascaraIdentificacaoDocumento()};
        // The caller adds its own values; false from it stops quietly.
        GeraDocumentoDoDiploma(janela.dataBase(), int(codMascara), valores,
                               [&](TDadosMesclagem& dados) {
                                   if (!componente.OnRequisitaDadosMesclagem)
                                       return true;
                                   TDadosMesclagem* p = &dados;
                                   return componente.OnRequisitaDadosMesclagem(&janela, p);
                               });
    };
}

} // namespace diplomalegal
