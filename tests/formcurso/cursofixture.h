#pragma once

#include "platform/util/utf8.h"

// The course window's tests: a main window with the course module wired,
// its data module, and the period tests' units, courses and periods at hand.

#include "frame/dados.h"
#include "tests/periodos/periodosfixture.h"

#include <QMdiArea>
#include <memory>
#include <ostream>

// Failures show the texts.
inline void PrintTo(const QString& texto, std::ostream* os)
{
    *os << texto.toStdString();
}

namespace cursotest {

using util::u8;

class JanelaCursoBase : public periodostest::PeriodosTest
{
protected:
    void SetUp() override
    {
        PeriodosTest::SetUp();
        dados = std::make_unique<frame::TDados>();
        frame::setDados(dados.get());
        principal->usuario.EscopoTotal = true;
    }

    void TearDown() override
    {
        principal->mdiArea()->closeAllSubWindows();
        settle();
        dados.reset();
        PeriodosTest::TearDown();
    }

    std::unique_ptr<frame::TDados> dados;
};

} // namespace cursotest
