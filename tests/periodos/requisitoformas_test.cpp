#include "cursos/formrequisitonivelcursopg.h"
#include "platform/ui/widgets.h"
#include "tests/periodos/periodosfixture.h"
#include "tests/support/digita.h"

#include <QLineEdit>
#include <QMdiArea>

namespace {

using periodostest::PeriodosTest;

const QString kPerguntaDoFim =
    QStringLiteral("Já existe cadastro para esse requisito.\nA data de fim do registro existente "
                   "será alterada.");

// Level 2, requirement 1, open since 01/03/2004, as another program may have
// stored its dates.
class RequisitoFormaTest : public PeriodosTest
{
protected:
    void SetUp() override
    {
        PeriodosTest::SetUp();
        cadastraNiveis();
        cadastraPeriodos();
    }

    // A new requirement of level 2, type 1 from 01/03/2006, saved through
    // the window.
    void insere(cursos::TFormRequisitoNivelCursoPG& janela)
    {
        aciona("ActionNovo");
        janela.EscolheNivel(2, QStringLiteral("Mestrado Acadêmico"));
        janela.EscolheRequisito(1, QStringLiteral("Créditos"));
        janela.EscolhePeriodoInicio(2005022, QStringLiteral("2005/2 - 2º S"));
        auto* data = ui::requireChild<QLineEdit>(janela, QStringLiteral("EditDataInicio"));
        testsupport::foca(data);
        data->home(false);
        QTest::keyClicks(data, QStringLiteral("01032006"));
        QTest::keyClicks(ui::requireChild<QLineEdit>(janela, QStringLiteral("EditValor")),
                         QStringLiteral("30"));
        aciona("ActionSalvar");
    }

    // What a date column of the first requirement holds, or a value would be
    // stored as: SQLite's bytes and storage class, PostgreSQL's text.
    QString guardado(const QString& expressao, const QString& de = {})
    {
        const QString sql =
            testsupport::testEngine() == db::Engine::Sqlite
                ? QStringLiteral("SELECT hex(CAST(%1 AS BLOB)) || ':' || typeof(%1)")
                : QStringLiteral("SELECT CAST(CAST(%1 AS TIMESTAMP(3)) AS TEXT)");
        return db::selectValue(db, sql.arg(expressao) + QLatin1Char(' ') + de).toString();
    }
};

// The validity in force as another program stored it, with a date the
// window cannot read (another text on SQLite, an infinity on PostgreSQL): a
// new one ends it the day before, the date left alone staying as stored;
// another desk's change of that date while the question waits, even to one
// read alike, is refused whole and stays.
TEST_F(RequisitoFormaTest, AValidityStoredInAnotherFormIsEndedAsRead)
{
    const struct
    {
        db::Engine motor;
        const char* coluna;
        const char* plantado;  // as another program stored it
        const char* outraMesa; // another desk's value since
    } casos[] = {
        {db::Engine::Sqlite, "DataInicio", "'01/03/2004'", "'02/03/2004'"},
        {db::Engine::Sqlite, "DataFim", "'2025/12/31'", "'2025/12/30'"},
        {db::Engine::Postgres, "DataInicio", "'-infinity'", "'infinity'"},
        {db::Engine::Postgres, "DataFim", "'infinity'", "'-infinity'"},
    };
    const QString linha = QStringLiteral("FROM REQUISITONIVELCURSOPG WHERE NrSeqRequisito = 1");
    bool algum = false;
    for (const auto& c : casos) {
        if (c.motor != testsupport::testEngine())
            continue;
        algum = true;
        for (const bool outraMesa : {false, true}) {
            SCOPED_TRACE(std::string(c.coluna) + " " + c.plantado +
                         (outraMesa ? " over another desk" : ""));
            const QString coluna = QString::fromLatin1(c.coluna);
            exec(QStringLiteral("DELETE FROM REQUISITONIVELCURSOPG"));
            db::exec(db,
                     QStringLiteral("INSERT INTO REQUISITONIVELCURSOPG (CodNivelCursoPG, "
                                    "CodRequisitoTitulo, NrSeqRequisito, DataInicio, "
                                    "ValorRequisito, PeriodoLetivoInicio) VALUES (2, 1, 1, :I, "
                                    "24, 2005012)"),
                     {{QStringLiteral("I"), QDateTime(QDate(2004, 3, 1), QTime(0, 0))}});
            exec(QStringLiteral("UPDATE REQUISITONIVELCURSOPG SET %1 = %2 WHERE NrSeqRequisito = 1")
                     .arg(coluna, QString::fromLatin1(c.plantado)));
            const QString inicio = guardado(QStringLiteral("DataInicio"), linha);
            aciona("ActionReqNivelPos");
            auto* janela = qobject_cast<cursos::TFormRequisitoNivelCursoPG*>(ativa());
            ASSERT_NE(janela, nullptr);
            novasMensagens();
            // Another desk works while this desk's question waits.
            messages->setWatcher([&](const ui::ShownMessage& m) {
                EXPECT_FALSE(db::Transaction(principalDb).isRunning());
                if (outraMesa && m.text == kPerguntaDoFim)
                    exec(QStringLiteral("UPDATE REQUISITONIVELCURSOPG SET %1 = %2 WHERE "
                                        "NrSeqRequisito = 1")
                             .arg(coluna, QString::fromLatin1(c.outraMesa)));
            });
            messages->answer(QMessageBox::Ok);
            insere(*janela);
            const QStringList caixas = novasMensagens();
            ASSERT_EQ(caixas.size(), outraMesa ? 2 : 1)
                << caixas.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(caixas.first(), kPerguntaDoFim);
            if (outraMesa) {
                EXPECT_TRUE(caixas.last().startsWith(
                    QStringLiteral("O registro foi alterado ou excluído por outro usuário")))
                    << caixas.last().toStdString();
                EXPECT_EQ(guardado(coluna, linha), guardado(QString::fromLatin1(c.outraMesa)));
                EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM REQUISITONIVELCURSOPG")), 1);
                EXPECT_EQ(janela->Estado(), frame::EstadoForm::Inclusao);
                aciona("ActionCancelar");
            } else {
                EXPECT_EQ(dataFim(db::selectValue(db, QStringLiteral("SELECT DataFim ") + linha)),
                          QStringLiteral("2006-02-28"));
                EXPECT_EQ(guardado(QStringLiteral("DataInicio"), linha), inicio);
                EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM REQUISITONIVELCURSOPG")), 2);
            }
            messages->setWatcher({});
            principal->mdiArea()->closeAllSubWindows();
            settle();
        }
    }
    if (!algum)
        GTEST_SKIP() << "no stored form of a date this engine allows";
}

} // namespace
