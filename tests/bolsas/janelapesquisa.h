#pragma once

// The research windows on the demonstration data, opened as the program
// window opens them, with the main data module and the pickers scripted.

#include "bolsas/janelas.h"
#include "cursos/aberturapesquisa.h"
#include "cursos/janelas.h"
#include "frame/dados.h"
#include "frame/formcadastromestredetalhe.h"
#include "platform/ui/dialogs.h"
#include "schema/demodata.h"
#include "tests/support/digita.h"
#include "tests/support/janelafixture.h"

#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <memory>

namespace pesquisatest {

class JanelaPesquisaTest : public janelatest::JanelaTest
{
protected:
    void SetUp() override
    {
        JanelaTest::SetUp();
        schema::loadDemoData(db, QStringLiteral("demo-senha"));
        modulo = std::make_unique<frame::TDados>();
        modulo->setConnectionName(QLatin1String(frame::kConexaoPrincipal));
        frame::setDados(modulo.get());
        cursos::RegistraJanelas(*principal);
        bolsas::RegistraJanelas(*principal);
    }

    void TearDown() override
    {
        // A new record not saved is dropped as the window closes.
        for (QMdiSubWindow* sub : principal->mdiArea()->subWindowList())
            if (auto* j = qobject_cast<frame::TFormCadastroMestreDetalhe*>(sub->widget());
                j && j->IncluindoMestre())
                messages->answer(QMessageBox::No);
        principal->mdiArea()->closeAllSubWindows();
        settle();
        cursos::RegistraAberturaPesquisa({});
        frame::setDados(nullptr);
        modulo.reset();
        JanelaTest::TearDown();
    }

    // The record actions act on the window in use, as after a click on it
    // (a picker's dialog leaves no child window active).
    void aciona(const char* nome)
    {
        if (m_janela)
            if (auto* sub = qobject_cast<QMdiSubWindow*>(m_janela->parentWidget()))
                principal->mdiArea()->setActiveSubWindow(sub);
        JanelaTest::aciona(nome);
    }

    template <class T = QWidget> T* filho(const char* nome)
    {
        QWidget* janela = m_janela ? m_janela.data() : ativa();
        auto* w = janela ? janela->findChild<T*>(QLatin1String(nome)) : nullptr;
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }

    void mostra(const char* pagina)
    {
        filho<QTabWidget>("PageControl")->setCurrentWidget(filho(pagina));
        settle();
    }

    static void digita(QLineEdit* edit, const QString& texto)
    {
        testsupport::digitaSobre(edit, texto);
    }

    // A click (or a double click) on the grid's row whose field holds the
    // value, on its first column shown.
    void clicaLinha(const char* grade, const char* campo, const QVariant& valor, bool duplo = false)
    {
        auto* g = filho<ui::DBGrid>(grade);
        db::DataSet& ds = *g->dataSource()->dataSet();
        ASSERT_TRUE(ds.locate(QLatin1String(campo), valor)) << campo;
        int coluna = 0;
        while (g->isColumnHidden(coluna))
            ++coluna;
        const QRect celula = g->visualRect(g->model()->index(ds.recNo() - 1, coluna));
        const QPoint ponto(celula.left() + 10, celula.center().y());
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, ponto);
        ASSERT_EQ(ds.field(QLatin1String(campo)).value(), valor);
        if (duplo)
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, ponto);
        settle();
    }

    // Closes the window's frame with the answer given to the box that asks;
    // the boxes shown.
    QStringList fecha(QWidget* frame, QMessageBox::StandardButton resposta)
    {
        messages->answer(resposta);
        frame->close();
        settle();
        return novasMensagens();
    }

    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
    std::unique_ptr<frame::TDados> modulo;
    QPointer<QWidget> m_janela; // the research window, or the program window
};

} // namespace pesquisatest
