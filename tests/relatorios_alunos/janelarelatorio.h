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

    // A picker that waits for a search: the text searched, then the row.
    void procuraEEscolhe(QWidget* janela, const char* botao, const QString& texto,
                         const char* campo, const QVariant& valor)
    {
        dialogos->addScript([texto, campo, valor](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("EditAcha"))->setText(texto);
            d.findChild<QPushButton*>(QStringLiteral("btLocaliza"))->click();
            escolheNaPesquisa(d, QString::fromLatin1(campo), valor);
        });
        filho<QAbstractButton>(janela, botao)->click();
        voltaDoDialogo();
        EXPECT_EQ(dialogos->pendingScripts(), 0) << botao;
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
