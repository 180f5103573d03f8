#pragma once

// The student report windows on a main window, "Imprimir" answered.

#include "relatorios/alunos/janelas.h"
#include "tests/support/janelarelatorio.h"

#include <QLineEdit>

namespace relalunostest {

class JanelaRelatorioTest : public janelatest::JanelaRelatorioTest
{
protected:
    void SetUp() override
    {
        janelatest::JanelaRelatorioTest::SetUp();
        relalunos::RegistraJanelas(*principal);
    }

    void clica(QWidget* janela, const char* nome)
    {
        filho<QAbstractButton>(janela, nome)->click();
        settle();
    }

    // The texts of the named controls, page by page ("--" between pages).
    static QStringList textos(const report::Document& doc, const QStringList& nomes)
    {
        QStringList out;
        for (const report::Page& p : doc.pages) {
            if (!out.isEmpty())
                out << QStringLiteral("--");
            for (const report::Item* i : report::textInReadingOrder(p))
                if (nomes.contains(i->name))
                    out << i->text;
        }
        return out;
    }

    // "Imprimir" asks for a printer: cancelled unless a test answers.
    util::ScopedSeam<ui::PrintDialogProvider, ui::ScriptedPrintDialogProvider> impressao;
};

} // namespace relalunostest
