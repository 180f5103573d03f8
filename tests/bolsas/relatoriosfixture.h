#pragma once

// The scholarship report windows on a main window: the data module, the
// windows registered, a fixed today (05/03/2024) and the pickers scripted.

#include "bolsas/dadosbolsas.h"
#include "bolsas/janelas.h"
#include "tests/support/janelarelatorio.h"

namespace relbolsastest {

class RelatorioBolsasTest : public janelatest::JanelaRelatorioTest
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
