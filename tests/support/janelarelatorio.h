#pragma once

// Report selection windows on a main window: a fixed today (05/03/2024), the
// pickers scripted, the previews a click opened and what they show.

#include "frame/direitos.h"
#include "frame/formpreview.h"
#include "frame/selecaorelatorio.h"
#include "platform/report/pagemodel.h"
#include "platform/ui/widgets.h"
#include "tests/support/golden.h"
#include "tests/support/janelafixture.h"
#include "tests/ui/printers.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
#include <optional>
#include <ostream>

namespace janelatest {

class JanelaRelatorioTest : public JanelaTest
{
protected:
    void SetUp() override
    {
        JanelaTest::SetUp();
        principal->usuario.EscopoTotal = true;
        principal->resize(1200, 900);
        frame::criaTabelaDireitos(principalDb, {}, {});
    }

    void TearDown() override
    {
        fechaJanelas();
        JanelaTest::TearDown();
    }

    void fechaPreviews()
    {
        for (frame::TFormPreview* p : previews())
            frame::FechaJanela(*p);
        settle();
    }

    // The previews first, then the windows that asked for them.
    void fechaJanelas()
    {
        fechaPreviews();
        principal->mdiArea()->closeAllSubWindows();
        settle();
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

    // A click on the button: the document of the preview it opened, or none.
    // The preview is waited for, within a bound that holds on a loaded
    // machine and under the sanitizers; a message said in its place ends the
    // wait.
    std::optional<report::Document> visualiza(QWidget* janela, const char* botao = "Visualiza")
    {
        QList<QPointer<frame::TFormPreview>> antes;
        for (frame::TFormPreview* p : previews())
            antes.append(p);
        const qsizetype ditas = messages->shown().size();
        filho<QAbstractButton>(janela, botao)->click();
        QPointer<frame::TFormPreview> novo;
        (void)QTest::qWaitFor(
            [&] {
                for (frame::TFormPreview* p : previews())
                    if (!antes.contains(p))
                        novo = p;
                return novo || messages->shown().size() > ditas;
            },
            60000);
        settle();
        if (!novo)
            return std::nullopt;
        novo->aguardaRelatorio();
        return novo->documento();
    }

    // The picker's next run searches the name for `busca` when given, then
    // takes the row whose field holds the value; `lista` receives that
    // field's value of every row listed.
    void escolhe(QWidget* janela, const char* botao, const char* campo, const QVariant& valor,
                 const char* busca = nullptr, QStringList* lista = nullptr)
    {
        dialogos->addScript([campo, valor, busca, lista](QDialog& d) {
            if (busca) {
                if (auto* b = d.findChild<QAbstractButton*>(QStringLiteral("BtCampo_NomePessoa")))
                    b->click();
                d.findChild<QLineEdit*>(QStringLiteral("EditAcha"))
                    ->setText(QString::fromUtf8(busca));
                d.findChild<QPushButton*>(QStringLiteral("btLocaliza"))->click();
            }
            if (lista) {
                auto* grade = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
                db::DataSet& linhas = *grade->dataSource()->dataSet();
                for (linhas.first(); !linhas.eof(); linhas.next())
                    lista->append(linhas.field(QString::fromLatin1(campo)).asString());
            }
            escolheNaPesquisa(d, QString::fromLatin1(campo), valor);
        });
        filho<QAbstractButton>(janela, botao)->click();
        voltaDoDialogo();
        EXPECT_EQ(dialogos->pendingScripts(), 0) << botao;
    }

    // A full-scope user's list is empty until searched: the search, then
    // the row whose field holds the value.
    void escolheBuscando(QWidget* janela, const char* botao, const QString& texto,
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

    // The texts of the items of that name, in reading order over the pages.
    static QStringList textos(const report::Document& doc, const QString& nome)
    {
        QStringList s;
        for (const report::Page& p : doc.pages)
            for (const report::Item* i : report::textInReadingOrder(p))
                if (i->name == nome)
                    s << i->text;
        return s;
    }

    testsupport::GoldenClock relogio;
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
};

} // namespace janelatest
