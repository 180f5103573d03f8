/*
 * Gives tests of the class window's pages a ready class A of activity 10 and helpers that work its
 * controls. A test adds its offerings first, then calls abre, which selects the class, moves to
 * the offering of a period and shows the wanted page. The helpers find widgets by name in the
 * current window, so they work only after abre.
 */
#pragma once

// The class window opened on an offering's page, with the boxes typed and
// the searches answered as a person does.

#include "ensino/formturma.h"
#include "platform/ui/dialogs.h"
#include "tests/ensino/ensinofixture.h"
#include "tests/support/digita.h"
#include "tests/support/janelafixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

namespace ensinotest {

class TurmaAbasTest : public janelatest::JanelaTest
{
protected:
    void SetUp() override
    {
        JanelaTest::SetUp();
        auto runner = std::make_unique<ui::ScriptedDialogRunner>();
        dialogs = runner.get();
        previo = ui::DialogRunner::setInstance(std::move(runner));
        periodos(db, 'S', 2004, 2007);
        tiposRelacao(db);
        diasDaSemana(db);
        atividade(db, 10, 'D', {{2004012}});
        turma(db, 10, "A", 2004012);
    }

    void TearDown() override
    {
        // The callback is dropped before the base teardown can close the window; a test that
        // closes it earlier must set janela to null.
        if (janela)
            janela->FechaArvore = nullptr;
        ui::DialogRunner::setInstance(std::move(previo));
        JanelaTest::TearDown();
    }

    // The window on the class's offering of the period ("2006/1"), showing
    // the page.
    ensino::TFormTurma* abre(const char* periodo, int aba)
    {
        principal->CriaJanela(janela);
        janela->SelecionaAtividade(10);
        // The window opens on the offering page whatever page is wanted, because the offering is
        // chosen there first.
        janela->AbaAbertura = ensino::TFormTurma::AbaOferecimento;
        janela->SelecionaTurma(QStringLiteral("A"));
        mostraOferecimento(periodo, aba);
        return janela;
    }

    // Another offering, by way of the offering page.
    void mostraOferecimento(const char* periodo, int aba)
    {
        auto* abas = w<QTabWidget>("PageControlTurma");
        abas->setCurrentIndex(ensino::TFormTurma::AbaOferecimento);
        const QString texto = QString::fromLatin1(periodo);
        // The text must be a four-digit year, a separator and the order: 2006/1 splits into 2006
        // and 1, and the query turns them into the code 2006012.
        janela->PosicionaOferecimento(
            db::selectValue(db,
                            QStringLiteral("SELECT CodPeriodoLetivo FROM PERIODOLETIVO WHERE "
                                           "AnoPeriodo = :A AND OrdemPeriodo = :O"),
                            {{QStringLiteral("A"), texto.left(4).toInt()},
                             {QStringLiteral("O"), texto.mid(5).toInt()}})
                .toLongLong());
        // The wanted page is shown only after the offering is in place, so it opens on the right
        // one.
        abas->setCurrentIndex(aba);
        settle();
    }

    template <class T> T* w(const char* nome) const
    {
        T* x = janela->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(x, nullptr) << nome;
        return x;
    }

    QString texto(const char* nome) const { return w<QLineEdit>(nome)->text(); }

    // Typed into the box, then Enter, as leaving it.
    void digita(const char* nome, const QString& valor)
    {
        auto* e = w<QLineEdit>(nome);
        // The box takes the focus first, so that Enter acts on it as it would for a person typing.
        testsupport::foca(e);
        e->clear();
        e->setCursorPosition(0);
        QTest::keyClicks(e, valor);
        QTest::keyClick(e, Qt::Key_Return);
    }

    void escolheItem(const char* nome, const char* item)
    {
        auto* c = w<QComboBox>(nome);
        // An item that is not in the list gives -1, which leaves the box without a choice.
        c->setCurrentIndex(c->findText(QString::fromUtf8(item)));
    }

    // The search of the button answered with the row whose field holds the value.
    void pesquisa(const char* botao, const char* campo, const QVariant& valor)
    {
        // The script holds the pointer to the field name, which stays valid because the click
        // below runs it before this method returns.
        dialogs->addScript([campo, valor](QDialog& d) {
            escolheNaPesquisa(d, QString::fromLatin1(campo), valor);
        });
        w<QToolButton>(botao)->click();
        voltaDoDialogo();
    }

    QString valor(const QString& sql)
    {
        const QVariant v = db::selectValue(db, sql);
        return v.isNull() ? QStringLiteral("-") : v.toString();
    }

    ui::ScriptedDialogRunner* dialogs = nullptr;
    std::unique_ptr<ui::DialogRunner> previo;
    ensino::TFormTurma* janela = nullptr;
};

} // namespace ensinotest
