// "Solicitação de Credenciamento de Docente" as a person sees it in the main
// window as it starts: every control within reach, and what the search
// buttons put in the fields shown from its beginning.
#include "credenciamento/formsolcredenciamentodocente.h"
#include "credenciamento/janelas.h"
#include "platform/db/clock.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "tests/credenciamento/relatoriosfixture.h"
#include "tests/support/alcance.h"
#include "tests/support/fixedclock.h"
#include "tests/support/janelafixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

using credenciamento::TFormSolCredenciamentoDocente;
using credtest::u8;

// The programs of Music (200) and Letters (210), Beatriz (501) a servant; the user has
// every unit, on the server's date 12/08/2013. A new request is open.
class SolicitacaoTelaTest : public janelatest::JanelaTest
{
protected:
    void SetUp() override
    {
        JanelaTest::SetUp();
        credtest::cenario(db);
        testsupport::insere(db,
                            testsupport::Unidade{.codigo = 210,
                                                 .nome = u8("Programa de Pós-Graduação em Letras"),
                                                 .superior = 1});
        exec(u8("UPDATE ADMINI.ORGAO SET NomeConsulta = UPPER(NomeOrgao)"));
        exec(u8("INSERT INTO ADMINI.ORGAOQORVA (CodOrgao, TipoOrgao, StatusOrgao) VALUES "
                "(200, 11, 'A'), (210, 11, 'A')"));
        exec(u8("INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao) VALUES (21, 210)"));
        exec(u8("INSERT INTO ADMINI.SERVIDOR (MatriculaServidor, CodPessoa) VALUES (1, 501)"));
        exec(u8("INSERT INTO ADMINI.DADOFUNCIONAL (MatriculaServidor, NrVinculo, "
                "DataEfetivoExercicioQorva) VALUES (1, 1, '2000-01-01')"));
        db::Clock::setInstance(std::make_unique<testsupport::FixedClock>(
            QDateTime(QDate(2013, 8, 12), QTime(10, 30))));
        credenciamento::RegistraJanelas(*principal);
        principal->acao(u8("ActionSolCredenciamentoDocente"))->setEnabled(true);
        principal->usuario.EscopoTotal = true;
        principal->usuario.CodPessoa = u8("7");
        // The size the main window starts with.
        principal->resize(1024, 700);
        settle();
        aciona("ActionSolCredenciamentoDocente");
        janela = qobject_cast<TFormSolCredenciamentoDocente*>(ativa());
        ASSERT_NE(janela, nullptr);
        aciona("ActionNovo");
    }

    void TearDown() override
    {
        janela = nullptr;
        db::Clock::setInstance(nullptr);
        JanelaTest::TearDown();
    }

    template <class T> T* filho(const char* nome) { return ui::requireChild<T>(*janela, u8(nome)); }

    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
    TFormSolCredenciamentoDocente* janela = nullptr;
};

// In a main window of 1024 by 700 every control can be reached, and the
// attachment buttons at the window's foot stay in view with the area
// scrolled to its end.
TEST_F(SolicitacaoTelaTest, EveryControlCanBeScrolledToInTheStartingMainWindow)
{
    EXPECT_EQ(testsupport::controlesForaDeAlcance(*janela), QStringList());
    QMdiArea* area = principal->mdiArea();
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
    settle();
    for (const char* botao : {"BtnInserirAnexo", "BtnExcluirAnexo"}) {
        SCOPED_TRACE(botao);
        auto* b = filho<QPushButton>(botao);
        const QRect onde(b->mapTo(area->viewport(), QPoint(0, 0)), b->size());
        EXPECT_TRUE(area->viewport()->rect().contains(onde))
            << onde.y() << "+" << onde.height() << " in " << area->viewport()->height();
    }
}

// A search button's pick shows the text from its beginning, in a field the
// request fills and in one the window fills itself.
TEST_F(SolicitacaoTelaTest, APickedTextShowsItsBeginning)
{
    const struct
    {
        const char* botao;
        const char* campo;
        qlonglong valor;
        const char* busca;
        const char* edit;
        const char* texto;
    } casos[] = {
        {"BotaoPrograma", "CodOrgao", 200, nullptr, "EditPrograma",
         "Programa de Pós-Graduação em Música"},
        {"BotaoNome", "CodPessoa", 501, "BEA", "EditNome", "Beatriz Lima"},
        {"BotaoVinculo", "CodTipoVinculoCredenciado", 4, nullptr, "EditVinculo", "Colaborador"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.botao);
        dialogos->addScript([&c](QDialog& d) {
            if (c.busca) {
                QTest::keyClicks(d.findChild<QLineEdit*>(u8("EditAcha")), u8(c.busca));
                d.findChild<QPushButton*>(u8("btLocaliza"))->click();
            }
            escolheNaPesquisa(d, u8(c.campo), c.valor);
        });
        QTest::mouseClick(filho<QToolButton>(c.botao), Qt::LeftButton);
        settle();
        EXPECT_EQ(dialogos->pendingScripts(), 0);
        auto* edit = filho<QLineEdit>(c.edit);
        EXPECT_EQ(edit->text(), u8(c.texto));
        EXPECT_EQ(edit->cursorPosition(), 0);
    }
}

} // namespace
