#include "cursos/janelas.h"
#include "platform/db/clock.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/dbwidgets.h"
#include "platform/ui/widgets.h"
#include "tests/support/digita.h"
#include "tests/support/fixedclock.h"
#include "tests/support/janelafixture.h"

namespace {

// Event type 1 with a level-2 row stamped by user 7 in 2020, its flag as
// another program may have stored it.
class TipoEventoFormaTest : public janelatest::JanelaTest
{
protected:
    void SetUp() override
    {
        JanelaTest::SetUp();
        cursos::RegistraJanelas(*principal);
        principal->usuario.CodPessoa = QStringLiteral("1001");
        anterior = db::Clock::setInstance(std::make_unique<testsupport::FixedClock>(agora));
    }
    void TearDown() override
    {
        db::Clock::setInstance(std::move(anterior));
        JanelaTest::TearDown();
    }

    QWidget* abre()
    {
        principal->acao(QStringLiteral("ActionTipoEvento"))->setEnabled(true);
        aciona("ActionTipoEvento");
        return ativa();
    }

    void escolhe(QWidget* janela, int item)
    {
        ui::requireChild<ui::DBRadioGroup>(*janela, QStringLiteral("RadioGroupAtualizacaoRestrita"))
            ->button(item)
            ->click();
    }

    // Typed at the name's end.
    void renomeia(QWidget* janela)
    {
        auto* nome = ui::requireChild<ui::DBEdit>(*janela, QStringLiteral("DBEditDenominacao"));
        testsupport::foca(nome);
        nome->end(false);
        QTest::keyClicks(nome, QStringLiteral(" final"));
    }

    const QDateTime agora{QDate(2026, 5, 4), QTime(10, 15, 30)};
    std::unique_ptr<db::Clock> anterior;
};

// The level-2 row as another program stored it, with a flag the window does
// not offer (an empty text; on SQLite Latin-1 bytes): a choice is written
// over it and a rename restamps it, a flag left alone staying byte for byte,
// and the window saves it again over what it wrote; another desk's change of
// the flag since, even one read alike, is refused and stays.
TEST_F(TipoEventoFormaTest, ALevelTwoFlagStoredInAnotherFormIsWrittenAsRead)
{
    const bool sqlite = testsupport::testEngine() == db::Engine::Sqlite;
    const QString alterado =
        QStringLiteral("O registro foi alterado ou excluído por outro usuário; "
                       "nenhuma linha foi afetada pela alteração.");
    const struct
    {
        const char* nome;
        bool soSqlite;
        const char* plantado;  // the flag as another program stored it
        int escolha;           // -1: only the name changes
        const char* outraMesa; // another desk's flag since
        const char* fica;      // the flag after (none: as planted)
    } casos[] = {
        {"an empty flag, Não chosen", false, "''", 1, nullptr, "'N'"},
        {"an empty flag, over another desk's", false, "''", 1, "' '", "' '"},
        {"a Latin-1 flag, renamed", true, "CAST(X'D3' AS TEXT)", -1, nullptr, nullptr},
        {"a Latin-1 flag, Sim chosen", true, "CAST(X'D3' AS TEXT)", 0, nullptr, "'S'"},
        {"a Latin-1 flag, over another desk's read alike", true, "CAST(X'D3' AS TEXT)", -1,
         "CAST(X'C9' AS TEXT)", "CAST(X'C9' AS TEXT)"},
    };
    const QString linha =
        QStringLiteral("FROM TIPOEVENTONIVELCURSO WHERE CodTipoEvento = 1 AND CodNivelCurso = 2");
    // The stored flag: SQLite's bytes and storage class, PostgreSQL's text.
    const auto forma = [&](const QString& expressao, const QString& de) {
        return db::selectValue(db, (sqlite ? QStringLiteral("SELECT hex(CAST(%1 AS BLOB)) || ':' "
                                                            "|| typeof(%1) %2")
                                           : QStringLiteral("SELECT '[' || CAST(%1 AS TEXT) || "
                                                            "']' %2"))
                                       .arg(expressao, de))
            .toString();
    };
    const auto carimbo = [&] {
        return db::selectValue(db,
                               QStringLiteral("SELECT CASE WHEN DataHoraUltimaAtualizacao = :D "
                                              "THEN 'agora' ELSE 'antes' END ") +
                                   linha,
                               {{QStringLiteral("D"), agora}})
            .toString();
    };
    const QString flag = QStringLiteral("IndicadorAtualizacaoRestrita");
    for (const auto& c : casos) {
        if (c.soSqlite && !sqlite)
            continue;
        SCOPED_TRACE(c.nome);
        exec(QStringLiteral("DELETE FROM TIPOEVENTONIVELCURSO"));
        exec(QStringLiteral("DELETE FROM TIPOEVENTO"));
        exec(QStringLiteral("INSERT INTO TIPOEVENTO (CodTipoEvento, DenominacaoTipoEvento, "
                            "IndicadorExibicao) VALUES (1, 'Matrícula', 'S')"));
        db::exec(db,
                 QStringLiteral("INSERT INTO TIPOEVENTONIVELCURSO VALUES (1, 2, 7, :D, %1)")
                     .arg(QString::fromLatin1(c.plantado)),
                 {{QStringLiteral("D"), QDateTime(QDate(2020, 1, 1), QTime(8, 0))}});
        const QString fica = forma(QString::fromLatin1(c.fica ? c.fica : c.plantado), QString());
        QWidget* janela = abre();
        ASSERT_NE(janela, nullptr);
        db::DataSet& q =
            *ui::requireChild<ui::DBGrid>(*janela, QStringLiteral("Grid"))->dataSource()->dataSet();
        ASSERT_TRUE(q.locate(QStringLiteral("CodTipoEvento"), 1));
        novasMensagens();
        aciona("ActionAlterar");
        if (c.escolha >= 0)
            escolhe(janela, c.escolha);
        renomeia(janela);
        if (c.outraMesa)
            exec(QStringLiteral("UPDATE TIPOEVENTONIVELCURSO SET %1 = %2 WHERE CodTipoEvento = 1")
                     .arg(flag, QString::fromLatin1(c.outraMesa)));
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), c.outraMesa ? QStringList{alterado} : QStringList());
        EXPECT_EQ(forma(flag, linha), fica);
        EXPECT_EQ(carimbo(), QLatin1String(c.outraMesa ? "antes" : "agora"));
        if (c.outraMesa) {
            EXPECT_EQ(q.state(), db::DataSetState::Edit);
            aciona("ActionCancelar");
            novasMensagens();
        } else {
            // Saved again from the same window: what it wrote is what it compares.
            aciona("ActionAlterar");
            escolhe(janela, 0);
            aciona("ActionSalvar");
            EXPECT_EQ(novasMensagens(), QStringList());
            EXPECT_EQ(forma(flag, linha), forma(QStringLiteral("'S'"), QString()));
        }
        principal->mdiArea()->closeAllSubWindows();
        settle();
    }
}

} // namespace
