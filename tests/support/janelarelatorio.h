#pragma once

// Report selection windows on a main window: the previews they open, a click
// on a button that previews, and the pickers scripted.

#include "frame/formpreview.h"
#include "frame/selecaorelatorio.h"
#include "platform/report/pagemodel.h"
#include "platform/ui/widgets.h"
#include "tests/support/janelafixture.h"

#include <QAbstractButton>
#include <optional>

namespace janelatest {

class JanelaRelatorioTest : public JanelaTest
{
protected:
    void TearDown() override
    {
        fechaPreviews();
        principal->mdiArea()->closeAllSubWindows();
        settle();
        JanelaTest::TearDown();
    }

    // The window the action opens, the action enabled first.
    QWidget* abre(const char* acao)
    {
        principal->acao(QLatin1String(acao))->setEnabled(true);
        aciona(acao);
        QWidget* j = ativa();
        EXPECT_NE(j, nullptr) << acao;
        return j;
    }

    template <class T> static T* filho(QWidget* janela, const char* nome)
    {
        return ui::requireChild<T>(*janela, QLatin1String(nome));
    }

    QList<frame::TFormPreview*> previews() const
    {
        QList<frame::TFormPreview*> p;
        for (QMdiSubWindow* sub : principal->mdiArea()->subWindowList())
            if (auto* preview = qobject_cast<frame::TFormPreview*>(sub->widget()))
                p.append(preview);
        return p;
    }

    void fechaPreviews()
    {
        for (frame::TFormPreview* p : previews())
            frame::FechaJanela(*p);
        settle();
    }

    // A click on the button: the document of the preview it opened, or none.
    std::optional<report::Document> visualiza(QWidget* janela, const char* botao)
    {
        const qsizetype antes = previews().size();
        filho<QAbstractButton>(janela, botao)->click();
        settle();
        if (previews().size() != antes + 1)
            return std::nullopt;
        frame::TFormPreview* p = previews().last();
        p->aguardaRelatorio();
        return p->documento();
    }

    // The picker's next run takes the row whose field holds the value.
    void escolhe(QWidget* janela, const char* botao, const char* campo, const QVariant& valor)
    {
        dialogos->addScript([campo, valor](QDialog& d) {
            escolheNaPesquisa(d, QString::fromLatin1(campo), valor);
        });
        filho<QAbstractButton>(janela, botao)->click();
        voltaDoDialogo();
        EXPECT_EQ(dialogos->pendingScripts(), 0) << botao;
    }

    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
};

} // namespace janelatest
