#pragma once

#include "alunos/formpessoa.h"
#include "alunos/janelas.h"
#include "frame/direitos.h"
#include "tests/alunos/textos.h"
#include "tests/support/construtores.h"
#include "tests/support/digita.h"
#include "tests/support/fixedclock.h"
#include "tests/support/janelafixture.h"

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <stdexcept>

namespace alunostest {

// The student window opened from the main window by a user who sees every
// unit, on a university with unit 10, its program 1, level 1 and course 100
// ("Música"), and student type 1.
class JanelaAlunoTest : public janelatest::JanelaTest
{
protected:
    void SetUp() override
    {
        JanelaTest::SetUp();
        alunos::RegistraJanelas(*principal);
        principal->acao(QStringLiteral("ActionPessoa"))->setEnabled(true);
        principal->usuario.EscopoTotal = true;
        principal->usuario.CodPessoa = QStringLiteral("501");
        // The rights table the login makes for a user who sees every unit.
        frame::criaTabelaDireitos(principalDb, {frame::EscopoOrgao{1, QStringLiteral("H")}},
                                  {frame::Permissao{QStringLiteral("gerencia"), true, true, true}});
        using namespace testsupport;
        insere(db, Unidade{.codigo = 1, .nome = u8("Universidade")});
        insere(db, Unidade{.codigo = 10, .nome = u8("Unidade A"), .superior = 1});
        insere(db, Programa{.codigo = 1, .orgao = 10});
        exec(u8("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
                "AmbitoNivelCursoPG) VALUES (2, 'Mestrado Acadêmico', 'S')"));
        insere(db,
               Curso{.codigo = 100, .nome = u8("Música"), .programa = 1, .nivel = 2, .orgao = 10});
        exec(u8("INSERT INTO TIPOALUNO (CodTipoAluno, NomeTipoAluno) VALUES (1, 'Regular')"));
    }

    // The student chosen by name in the window's person search.
    alunos::TFormPessoa* abre(qlonglong codigo, const char* nome)
    {
        dialogos->addScript([codigo, nome](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("EditAcha"))->setText(u8(nome));
            d.findChild<QPushButton*>(QStringLiteral("btLocaliza"))->click();
            escolheNaPesquisa(d, QStringLiteral("CodPessoa"), codigo);
        });
        aciona("ActionPessoa");
        voltaDoDialogo();
        alunos::TFormPessoa* j = janela();
        if (!j)
            throw std::runtime_error("no student window");
        return j;
    }

    alunos::TFormPessoa* janela() const
    {
        for (QMdiSubWindow* sub : principal->mdiArea()->subWindowList())
            if (auto* j = qobject_cast<alunos::TFormPessoa*>(sub->widget()))
                return j;
        return nullptr;
    }

    template <class T = QLineEdit> T* controle(const char* nome) const
    {
        T* c = janela()->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }

    // Typed into the field as a person does; an empty text clears it.
    static void digita(QWidget* campo, const QString& texto)
    {
        testsupport::foca(campo);
        if (auto* e = qobject_cast<QLineEdit*>(campo)) {
            if (texto.isEmpty()) {
                e->selectAll();
                QTest::keyClick(campo, Qt::Key_Delete);
                return;
            }
            if (e->inputMask().isEmpty())
                e->selectAll();
            else
                e->home(false);
        }
        QTest::keyClicks(campo, texto);
    }

    util::ScopedSeam<db::Clock, testsupport::FixedClock> relogio{
        QDateTime(QDate(2026, 6, 15), QTime(10, 0))};
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
};

} // namespace alunostest
