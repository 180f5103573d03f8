#pragma once

// The scholarship windows opened from the main window's actions, on a fixed
// today, with the units they pick from.

#include "bolsas/janelas.h"
#include "frame/direitos.h"
#include "platform/db/clock.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "tests/support/digita.h"
#include "tests/support/fixedclock.h"
#include "tests/support/janelafixture.h"

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace bolsastest {

inline const QDate kHoje(2026, 6, 15);

class JanelaBolsasTest : public janelatest::JanelaTest
{
protected:
    void SetUp() override
    {
        JanelaTest::SetUp();
        bolsas::RegistraJanelas(*principal);
        for (const char* a :
             {"ActionProgramaFomento", "ActionProgramaBolsa", "ActionCadastroBolsa"})
            principal->acao(QString::fromLatin1(a))->setEnabled(true);
        principal->usuario.CodPessoa = QStringLiteral("77");
        principal->usuario.Grupo = 5;
        principal->usuario.EscopoTotal = true;
        // Unit 1 is the university; 10 funds from outside; 200 and 300 are
        // graduate programs; 400 a unit of no program.
        const struct
        {
            int codigo;
            const char* sigla;
            const char* nome;
            const char* ambito;
        } orgaos[] = {{1, "UQ", "Universidade de Qorva", "I"},
                      {10, "AFE", "Agência de Fomento Externa", "E"},
                      {200, "PPGL", "Programa de Letras", "I"},
                      {300, "PPGH", "Programa de História", "I"},
                      {400, "BIB", "Biblioteca Central", "I"}};
        for (const auto& o : orgaos)
            db::exec(db,
                     QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, SiglaOrgao, NomeOrgao, "
                                    "AmbitoOrgao) VALUES (:C, :S, :N, :A)"),
                     {{QStringLiteral("C"), o.codigo},
                      {QStringLiteral("S"), QString::fromUtf8(o.sigla)},
                      {QStringLiteral("N"), QString::fromUtf8(o.nome)},
                      {QStringLiteral("A"), QString::fromLatin1(o.ambito)}});
        exec(QStringLiteral("INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao) VALUES (1, 200)"));
        exec(QStringLiteral("INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao) VALUES (2, 300)"));
    }

    // A user who sees only his own units: scope rows for the login group and
    // the rights table of his connection.
    void restrito(const QList<qlonglong>& escopo, const QList<qlonglong>& direitos,
                  const QString& aplicacao)
    {
        principal->usuario.EscopoTotal = false;
        principal->usuario.Gerencia = false;
        principal->usuario.Permissoes = {{aplicacao, true, true, true}};
        exec(
            QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa) VALUES (77, 'ANA')"));
        exec(QStringLiteral("INSERT INTO ADMINI.grupo (cd_grupo, ds_grupo, in_ativo, cd_sistema) "
                            "VALUES (5, 'Secretaria', 'S', 'trelmosis')"));
        for (qlonglong o : escopo)
            db::exec(db,
                     QStringLiteral("INSERT INTO ADMINI.escopo_usuario (CodPessoa, cd_grupo, "
                                    "CodOrgao, EscopoOrgao) VALUES (77, 5, :O, 'E')"),
                     {{QStringLiteral("O"), o}});
        QList<frame::EscopoOrgao> unidades;
        for (qlonglong o : direitos)
            unidades.append({o, QStringLiteral("E")});
        frame::criaTabelaDireitos(principalDb, unidades, {{aplicacao, true, true, true}});
    }

    template <class T> T* janela() const
    {
        for (QMdiSubWindow* sub : principal->mdiArea()->subWindowList())
            if (auto* j = qobject_cast<T*>(sub->widget()))
                return j;
        return nullptr;
    }

    template <class T> static T* filho(QWidget* w, const char* nome)
    {
        T* f = w->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(f, nullptr) << nome;
        return f;
    }

    // Types into a field as a person does and leaves it with Enter; a date
    // is typed as its digits.
    static void digita(QWidget* w, const char* edit, const QString& texto)
    {
        auto* e = filho<QLineEdit>(w, edit);
        testsupport::foca(e);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, texto);
        QTest::keyClick(e, Qt::Key_Return);
        emit e->editingFinished();
    }

    // The next search dialog lists its rows (all of them when it did not
    // load on opening) and takes the row whose field holds the value.
    void escolhe(const QString& campo, const QVariant& valor)
    {
        dialogos->addScript([campo, valor](QDialog& d) {
            auto* grade = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
            if (!grade->dataSource()->dataSet()->isActive())
                d.findChild<QPushButton*>(QStringLiteral("SBListarTodos"))->click();
            escolheNaPesquisa(d, campo, valor);
        });
    }

    // The rows the next search dialog lists, by one field; then closed
    // without a choice.
    void listaDoDialogo(const QString& campo, QStringList* linhas)
    {
        dialogos->addScript([campo, linhas](QDialog& d) {
            auto* grade = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
            db::DataSet& ds = *grade->dataSource()->dataSet();
            if (!ds.isActive())
                d.findChild<QPushButton*>(QStringLiteral("SBListarTodos"))->click();
            for (ds.first(); !ds.eof(); ds.next())
                linhas->append(ds.field(campo).asString());
            d.reject();
        });
    }

    // Ticks or unticks a box by a click, as a person would.
    static void marca(QWidget* w, const char* caixa, bool marcada)
    {
        auto* c = filho<QAbstractButton>(w, caixa);
        if (c->isChecked() != marcada)
            c->click();
        EXPECT_EQ(c->isChecked(), marcada) << caixa;
    }

    static void clica(QWidget* w, const char* botao)
    {
        filho<QAbstractButton>(w, botao)->click();
        settle();
    }

    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
    util::ScopedSeam<db::Clock, testsupport::FixedClock> relogio{QDateTime(kHoje, QTime(10, 0))};
};

} // namespace bolsastest
