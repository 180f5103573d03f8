#pragma once

// The scholarship report windows on a main window: the data module, the
// windows registered, a fixed today (05/03/2024) and the pickers scripted.

#include "bolsas/dadosbolsas.h"
#include "bolsas/janelas.h"
#include "frame/direitos.h"
#include "frame/formpreview.h"
#include "frame/selecaorelatorio.h"
#include "platform/report/pagemodel.h"
#include "platform/ui/widgets.h"
#include "tests/support/golden.h"
#include "tests/support/janelarelatorio.h"

#include <QAbstractButton>
#include <optional>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace relbolsastest {

class RelatorioBolsasTest : public janelatest::JanelaRelatorioTest
{
protected:
    void SetUp() override
    {
        JanelaRelatorioTest::SetUp();
        dadosBolsas = std::make_unique<bolsas::TDadosBolsas>(principalDb);
        bolsas::RegistraJanelas(*principal);
        principal->usuario.EscopoTotal = true;
        principal->resize(1200, 900);
        frame::criaTabelaDireitos(principalDb, {}, {});
    }

    void TearDown() override
    {
        fechaPreviews();
        principal->mdiArea()->closeAllSubWindows();
        settle();
        dadosBolsas.reset();
        JanelaRelatorioTest::TearDown();
    }

    // A user without full scope with these rights.
    void direitos(std::initializer_list<std::pair<int, const char*>> linhas)
    {
        principal->usuario.EscopoTotal = false;
        for (const auto& [orgao, aplicacao] : linhas)
            db::exec(principalDb,
                     QStringLiteral("INSERT INTO DIREITOSORGAOPG (CodOrgao, Escopo, Aplicacao) "
                                    "VALUES (:O, 'H', :A)"),
                     {{QStringLiteral("O"), orgao},
                      {QStringLiteral("A"), QString::fromLatin1(aplicacao)}});
    }

    std::optional<report::Document> visualiza(QWidget* janela, const char* botao = "Visualiza")
    {
        return JanelaRelatorioTest::visualiza(janela, botao);
    }

    testsupport::GoldenClock relogio;
    std::unique_ptr<bolsas::TDadosBolsas> dadosBolsas;
};

} // namespace relbolsastest
