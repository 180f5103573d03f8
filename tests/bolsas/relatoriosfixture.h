#pragma once

// The scholarship report windows on a main window: the data module and the
// windows registered.

#include "bolsas/dadosbolsas.h"
#include "bolsas/janelas.h"
#include "tests/support/relatoriojanelafixture.h"

namespace relbolsastest {

class RelatorioBolsasTest : public janelatest::RelatorioJanelaTest
{
protected:
    void SetUp() override
    {
        RelatorioJanelaTest::SetUp();
        dadosBolsas = std::make_unique<bolsas::TDadosBolsas>(principalDb);
        bolsas::RegistraJanelas(*principal);
    }

    void TearDown() override
    {
        fechaJanelas();
        dadosBolsas.reset();
        JanelaTest::TearDown();
    }

    std::unique_ptr<bolsas::TDadosBolsas> dadosBolsas;
};

} // namespace relbolsastest
