#pragma once

// The scholarship report windows on a main window, with the data module.

#include "bolsas/dadosbolsas.h"
#include "bolsas/janelas.h"
#include "tests/support/relatoriofixture.h"

namespace relbolsastest {

class RelatorioBolsasTest : public relatoriotest::JanelaRelatorioTest
{
protected:
    void SetUp() override
    {
        JanelaRelatorioTest::SetUp();
        dadosBolsas = std::make_unique<bolsas::TDadosBolsas>(principalDb);
        bolsas::RegistraJanelas(*principal);
    }

    void TearDown() override
    {
        fechaJanelas();
        dadosBolsas.reset();
        JanelaRelatorioTest::TearDown();
    }

    std::unique_ptr<bolsas::TDadosBolsas> dadosBolsas;
};

} // namespace relbolsastest
