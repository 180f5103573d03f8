#pragma once

// A main window without login on a fresh database copy, whose main
// connection the record windows use, and the message boxes scripted.

#include "frame/formprincipal.h"
#include "frame/sessao.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/sql.h"
#include "platform/db/transaction.h"
#include "platform/ui/dbgrid.h"
#include "platform/util/seam.h"
#include "tests/support/ativacao.h"
#include "tests/support/seamfakes.h"
#include "tests/support/testdatabase.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace janelatest {

// What a save says when the session ended at the first reading after its
// commit (PostgreSQL).
inline const QString kSalvoSemAtualizar = QString::fromUtf8(
    "Os dados foram salvos, mas a janela não pôde ser atualizada: a conexão com o servidor foi "
    "perdida logo após a gravação. Não salve de novo. A conexão será refeita na próxima ação; "
    "se o problema continuar, feche e abra o programa.");

class JanelaTest : public testsupport::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        principalDb = db::openConnection(tdb->entry(), QLatin1String(frame::kConexaoPrincipal));
        // A box waits for the person: no transaction may stay open meanwhile.
        messages->setWatcher([this](const ui::ShownMessage& m) {
            EXPECT_FALSE(db::Transaction(principalDb).isRunning())
                << "a transaction is open while the box waits: " << m.text.toStdString();
        });
        principal = std::make_unique<frame::TFormPrincipal>(frame::PrincipalConfig{});
        principal->usuario.Gerencia = true;
        principal->usuario.Nome = QStringLiteral("Ana");
        principal->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(principal.get()));
        principal->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
    }

    void TearDown() override
    {
        principal.reset();
        db::closeConnection(QLatin1String(frame::kConexaoPrincipal));
        DatabaseTest::TearDown();
    }

    // Runs a main-window action as a click would (nothing when disabled).
    void aciona(const char* nome)
    {
        QAction* a = principal->acao(QString::fromUtf8(nome));
        ASSERT_NE(a, nullptr) << nome;
        a->trigger();
        settle();
        EXPECT_FALSE(db::Transaction(principalDb).isRunning())
            << "a transaction stays open after " << nome;
    }

    // "Fechar Todas Janelas" of the "Janela" menu, as a click would.
    void fechaTodasJanelas()
    {
        auto* a = principal->findChild<QAction*>(QStringLiteral("FecharTodasJanelas1"));
        ASSERT_NE(a, nullptr);
        a->trigger();
        settle();
    }

    bool habilitada(const char* nome) const
    {
        return principal->acao(QString::fromUtf8(nome))->isEnabled();
    }

    // The record actions Novo, Alterar, Excluir, Salvar, Cancelar as "1"/"0".
    QString barra() const
    {
        QString s;
        for (const char* n :
             {"ActionNovo", "ActionAlterar", "ActionExcluir", "ActionSalvar", "ActionCancelar"})
            s += habilitada(n) ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }

    // The child windows of a class, in the area's order.
    template <class T> QList<T*> janelas() const
    {
        QList<T*> lista;
        for (QMdiSubWindow* sub : principal->mdiArea()->subWindowList())
            if (auto* w = qobject_cast<T*>(sub->widget()))
                lista.append(w);
        return lista;
    }

    QWidget* ativa() const
    {
        QMdiSubWindow* sub = principal->mdiArea()->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    }

    // In a search dialog: a click on the row whose field holds the value,
    // then OK.
    static void escolheNaPesquisa(QDialog& d, const QString& campo, const QVariant& valor)
    {
        auto* grade = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
        ASSERT_NE(grade, nullptr);
        db::DataSet& linhas = *grade->dataSource()->dataSet();
        ASSERT_TRUE(linhas.locate(campo, valor)) << campo.toStdString();
        d.resize(400, 600);
        QCoreApplication::processEvents();
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                          grade->visualRect(grade->model()->index(linhas.recNo() - 1, 0)).center());
        auto* ok = d.findChild<QPushButton*>(QStringLiteral("btOk"));
        ASSERT_NE(ok, nullptr);
        ok->click();
    }

    // Back from a dialog of the program: its main window is active again,
    // as the desktop makes it (the dialog runner of the tests gives it back).
    void voltaDoDialogo()
    {
        if (principal && principal->isVisible() && !principal->isActiveWindow())
            testsupport::ativa(principal.get());
        settle();
    }

    static void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(20);
    }

    // A record window as it opened: its fields whole (the box around them
    // scrolls neither way), inside the main window's area and its grid
    // showing at least ten rows (fewer only in a window as high as the area).
    static void confereTamanhoInicial(QWidget& janela)
    {
        settle();
        auto* caixa = janela.findChild<QScrollArea*>(QStringLiteral("ScrollBox"));
        ASSERT_NE(caixa, nullptr);
        EXPECT_EQ(caixa->verticalScrollBar()->maximum(), 0) << "fields cut in height";
        EXPECT_EQ(caixa->horizontalScrollBar()->maximum(), 0) << "fields cut in width";
        EXPECT_GE(caixa->viewport()->height(), caixa->widget()->minimumSizeHint().height());
        EXPECT_GE(caixa->viewport()->width(), caixa->widget()->minimumSizeHint().width());
        auto* grade = janela.findChild<QTableView*>(QStringLiteral("Grid"));
        ASSERT_NE(grade, nullptr);
        // Fewer rows only when the window takes the whole height of the main
        // window's area, inside which it opens.
        const auto* sub = qobject_cast<const QMdiSubWindow*>(janela.parentWidget());
        ASSERT_NE(sub, nullptr);
        confereInteira(janela);
        if (sub->height() < sub->mdiArea()->viewport()->height()) {
            EXPECT_GE(linhasVisiveis(*grade), 10) << "grid rows";
        }
    }

    // A window whole inside the main window's area, as it opened.
    static void confereInteira(const QWidget& janela)
    {
        const auto* sub = qobject_cast<const QMdiSubWindow*>(janela.parentWidget());
        ASSERT_NE(sub, nullptr);
        EXPECT_TRUE(sub->mdiArea()->viewport()->rect().contains(sub->geometry()))
            << "the window at " << sub->x() << "," << sub->y() << ", " << sub->width() << " x "
            << sub->height() << " in an area of " << sub->mdiArea()->viewport()->width() << " x "
            << sub->mdiArea()->viewport()->height();
    }

    // A window laid out by hand as it opened: no smaller than its layout
    // asks, so every field is whole, and the grid shown with ten rows or more
    // (fewer only in a window as high as the main window's area).
    static void confereCamposEDezLinhas(const QWidget& janela, const QTableView& grade)
    {
        settle();
        EXPECT_GE(janela.width(), janela.minimumSizeHint().width()) << "fields cut in width";
        EXPECT_GE(janela.height(), janela.minimumSizeHint().height()) << "fields cut in height";
        EXPECT_TRUE(grade.isVisible());
        const auto* sub = qobject_cast<const QMdiSubWindow*>(janela.parentWidget());
        if (sub && sub->mdiArea() && sub->height() >= sub->mdiArea()->viewport()->height())
            return;
        EXPECT_GE(linhasVisiveis(grade), 10) << "grid rows of " << grade.objectName().toStdString();
    }

    // The whole rows a grid shows.
    static int linhasVisiveis(const QTableView& grade)
    {
        return grade.viewport()->height() / grade.verticalHeader()->defaultSectionSize();
    }

    // Ends the server session of the windows' connection, as a lost network
    // or a restarted server would (PostgreSQL only).
    void perdeSessaoPrincipal()
    {
        const QVariant pid =
            db::selectValue(principalDb, QStringLiteral("SELECT pg_backend_pid()"));
        ASSERT_TRUE(db::selectValue(db, QStringLiteral("SELECT pg_terminate_backend(:P, 5000)"),
                                    {{QStringLiteral("P"), pid}})
                        .toBool());
    }

    // The page's table behind a view of the same name whose first reading
    // outside a writing transaction, once `quando` (a query giving a truth)
    // holds, ends its own session: the one that follows a save's commit
    // (PostgreSQL only). A reading that finds no row counts too; of several
    // tables cut, the first one read ends it.
    void cortaAposGravar(const QString& tabela)
    {
        const QString esquema =
            db::selectValue(
                db,
                QStringLiteral("SELECT table_schema FROM information_schema.tables WHERE "
                               "table_name = lower(:T)"),
                {{QStringLiteral("T"), tabela}})
                .toString();
        // The sequence, outside transactions, ends one session only. The
        // function runs once a statement, in a subquery of its own.
        if (!m_cortes++) {
            exec(QStringLiteral("CREATE SEQUENCE corte START 100"));
            exec(QStringLiteral("CREATE TABLE corte_quando (quando TEXT)"));
            exec(QStringLiteral(
                "CREATE FUNCTION corta() RETURNS boolean LANGUAGE plpgsql AS $$ DECLARE q "
                "TEXT; v BOOLEAN; BEGIN IF txid_current_if_assigned() IS NOT NULL THEN RETURN "
                "TRUE; END IF; SELECT quando INTO q FROM corte_quando; IF q IS NULL THEN RETURN "
                "TRUE; END IF; EXECUTE q INTO v; IF v THEN IF nextval('corte') = 1 THEN PERFORM "
                "pg_terminate_backend(pg_backend_pid()); END IF; END IF; RETURN TRUE; END $$"));
        }
        exec(QStringLiteral("ALTER TABLE %1.%2 RENAME TO %2_GUARDADA").arg(esquema, tabela));
        exec(QStringLiteral("CREATE VIEW %1.%2 AS SELECT * FROM %1.%2_GUARDADA WHERE "
                            "(SELECT corta())")
                 .arg(esquema, tabela));
    }
    void cortaQuando(const QString& quando)
    {
        exec(QStringLiteral("DELETE FROM corte_quando"));
        db::exec(db, QStringLiteral("INSERT INTO corte_quando VALUES (:Q)"),
                 {{QStringLiteral("Q"), quando}});
        exec(QStringLiteral("SELECT setval('corte', 1, false)"));
    }

    // Salvar by the toolbar, the session lost at the first reading of the
    // table once `gravado` holds (cortaAposGravar): the boxes it showed.
    QStringList salvaPerdendoASessao(const QString& tabela, const QString& gravado)
    {
        cortaAposGravar(tabela);
        cortaQuando(gravado);
        novasMensagens();
        aciona("ActionSalvar");
        return novasMensagens();
    }
    // What a save stored says when its session was lost right after it.
    static QString salvosSemSessao()
    {
        return QString::fromUtf8(
            "Os dados foram salvos, mas a janela não pôde ser atualizada: a conexão com o servidor "
            "foi perdida logo após a gravação. Não salve de novo. A conexão será refeita na "
            "próxima ação; se o problema continuar, feche e abra o programa.");
    }

    void exec(const QString& sql) { db::exec(db, sql); }
    int count(const QString& sql) { return db::selectValue(db, sql).toInt(); }
    QStringList mensagens() const { return messages->texts(); }
    // The boxes shown since the last call.
    QStringList novasMensagens()
    {
        const QStringList todas = messages->texts();
        const QStringList novas = todas.mid(m_vistas);
        m_vistas = todas.size();
        return novas;
    }

    util::ScopedSeam<ui::MessageService, ui::RecordingMessageService> messages;
    QSqlDatabase principalDb;
    std::unique_ptr<frame::TFormPrincipal> principal;

private:
    qsizetype m_vistas = 0;
    int m_cortes = 0; // tables cut
};

} // namespace janelatest
