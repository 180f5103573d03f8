#pragma once

// The student report windows on a main window.

#include "relatorios/alunos/janelas.h"
#include "tests/support/relatoriojanelafixture.h"

namespace relalunostest {

class RelatorioAlunosTest : public janelatest::RelatorioJanelaTest
{
protected:
    void SetUp() override
    {
        RelatorioJanelaTest::SetUp();
        relalunos::RegistraJanelas(*principal);
    }
};

} // namespace relalunostest
