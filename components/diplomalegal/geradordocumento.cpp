/*
 * Fills the window class's shared generator slot with one routine that turns the instrument on
 * screen into a document. The routine takes identification, issue date and mask from the window
 * and its component, lets DadosDoDiploma collect the merge data, then prints or opens the result.
 * It captures nothing, so the same routine serves whichever window calls it.
 */
#include "components/diplomalegal/geradordocumento.h"

#include "components/diplomalegal/compdiplomalegal.h"
#include "components/diplomalegal/dadosmesclagem.h"
#include "components/diplomalegal/documentomodelo.h"
#include "components/diplomalegal/formdiplomalegal.h"

namespace diplomalegal {

void InstalaGeradorDocumento()
{
    TFCompDiplomaLegal::GeradorDocumento() = [](TFCompDiplomaLegal& janela, qlonglong codMascara,
                                                int escolha) {
        TCompDipLegal& componente = janela.Componente();
        const ValoresPadraoMesclagem valores{
            janela.MDDipLegal.field(QStringLiteral("IdentificacaoDocumento")).asString(),
            janela.MDDipLegal.field(QStringLiteral("DataEmissao")).asDate(),
            componente.MascaraIdentificacaoDocumento()};
        // The caller adds its own values; false from it stops quietly.
        const std::optional<TDadosParaModelo> dados =
            DadosDoDiploma(janela.dataBase(), int(codMascara), valores, [&](TDadosMesclagem& d) {
                if (!componente.OnRequisitaDadosMesclagem)
                    return true;
                // The event gets the address of d, so what it fills in lands in the data being
                // collected.
                TDadosMesclagem* p = &d;
                return componente.OnRequisitaDadosMesclagem(&janela, p);
            });
        if (!dados)
            return TFCompDiplomaLegal::rdInterrompido;
        // Printing goes to a printer here; previewing and editing take the
        // document to the desktop's word processor.
        if (escolha == TFCompDiplomaLegal::eiImprime)
            return ImprimeDocumentoDeModelo(janela.dataBase(), int(codMascara), *dados)
                       ? TFCompDiplomaLegal::rdFeito
                       : TFCompDiplomaLegal::rdNaoFeito;
        // Choices other than eiImprime end here, and there is no result to test: rdFeito means the
        // call returned.
        GeraDocumentoDeModelo(janela.dataBase(), int(codMascara), *dados);
        return TFCompDiplomaLegal::rdFeito;
    };
}

} // namespace diplomalegal
