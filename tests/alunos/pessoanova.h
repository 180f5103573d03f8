#pragma once

#include "tests/support/seamfakes.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

namespace alunostest {

// The person search of a student window's Novo: asked for a new person,
// Paula, whose name, documents and birth are typed there and not found.
inline void PedeNovaPessoa(ui::ScriptedDialogRunner& dialogos)
{
    dialogos.addScript(
        [](QDialog& d) { d.findChild<QPushButton*>(QStringLiteral("SBNovo"))->click(); });
    dialogos.addScript([](QDialog& d) {
        for (const auto& [campo, texto] :
             {std::pair{"EditNome", "Paula Nova Lima"}, std::pair{"EditCPF", "11144477735"},
              std::pair{"EditRG", "998877"}, std::pair{"EditNomeMae", "Rita Nova Lima"},
              std::pair{"EditDataNascimento", "10/05/1995"}})
            d.findChild<QLineEdit*>(QLatin1String(campo))->setText(QString::fromUtf8(texto));
        d.findChild<QPushButton*>(QStringLiteral("BotaoConsultar"))->click();
        d.findChild<QPushButton*>(QStringLiteral("BotaoIncluirNovo"))->click();
    });
}

} // namespace alunostest
