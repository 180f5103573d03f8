#include "ensino/formfechaturma.h"
#include "ensino/janelas.h"
#include "frame/dados.h"
#include "frame/direitos.h"
#include "platform/db/engine.h"
#include "platform/ui/dialogs.h"
#include "tests/ensino/ensinofixture.h"
#include "tests/ensino/texto.h"
#include "tests/support/construtores.h"
#include "tests/support/janelafixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

using namespace ensinotest;
using ensino::TFormFechaTurma;

constexpr int kPeriodoFechamento = 2009022;
constexpr qlonglong kOrgaoFechamento = 200;

class FechaTurmaTest : public janelatest::JanelaTest
{
protected:
    void SetUp() override
    {
        JanelaTest::SetUp();
        ensino::RegistraJanelas(*principal);
        principal->acao(u8("ActionFechaTurma"))->setEnabled(true);
        using namespace testsupport;
        insere(db, Unidade{.codigo = 1, .nome = u8("Universidade")});
        insere(db, Unidade{.codigo = kOrgaoFechamento,
                           .nome = u8("Programa de Física"),
                           .superior = 1,
                           .nomeDeConsulta = true});
        insere(db, Unidade{.codigo = 300,
                           .nome = u8("Programa de Química"),
                           .superior = 1,
                           .nomeDeConsulta = true});
        insere(db, Programa{.codigo = 1, .orgao = kOrgaoFechamento});
        insere(db, Programa{.codigo = 2, .orgao = 300});
        periodo(db, 2009012);
        periodo(db, kPeriodoFechamento);
        // Physics offers 501 (open), 502 (closed) and 503 (open) in 2009/2;
        // chemistry's 601 is not listed.
        for (const auto& [atividade, orgao, fechada] :
             {std::tuple{501, kOrgaoFechamento, "N"}, std::tuple{502, kOrgaoFechamento, "S"},
              std::tuple{503, kOrgaoFechamento, "N"}, std::tuple{601, qlonglong(300), "N"}}) {
            ensinotest::atividade(db, atividade, 'D', {{2009012}}, orgao);
            turma(db, atividade, "A", 2009012);
            oferecimento(db, atividade, 2009012);
            oferecimento(db, atividade, kPeriodoFechamento, "A", 1, fechada);
        }
        principal->usuario.EscopoTotal = true;
    }

    void TearDown() override
    {
        acabaFalha();
        JanelaTest::TearDown();
    }

    // The window opened from its action, with Physics and 2009/2 picked
    // through their searches.
    TFormFechaTurma* abre()
    {
        aciona("ActionFechaTurma");
        auto* janela = qobject_cast<TFormFechaTurma*>(ativa());
        if (!janela)
            return nullptr;
        dialogos->addScript(
            [](QDialog& d) { escolheNaPesquisa(d, u8("CodOrgao"), kOrgaoFechamento); });
        clica(*janela, "BotaoPrograma");
        dialogos->addScript(
            [](QDialog& d) { escolheNaPesquisa(d, u8("CodPeriodoLetivo"), kPeriodoFechamento); });
        clica(*janela, "BotaoPeriodo");
        return janela;
    }

    static void clica(QWidget& w, const char* nome)
    {
        auto* b = w.findChild<QAbstractButton*>(u8(nome));
        ASSERT_NE(b, nullptr) << nome;
        b->click();
        settle();
    }

    // A double click on the row of the activity.
    static void duploClique(TFormFechaTurma& janela, int atividade)
    {
        ASSERT_TRUE(janela.QueryTurma.locate(u8("CodAtividadeEnsino"), atividade));
        auto* grade = janela.findChild<QTableView*>(u8("GridTurma"));
        const QPoint ponto =
            grade->visualRect(grade->model()->index(janela.QueryTurma.recNo() - 1, 1)).center();
        // A person's double click: the first press, then the second.
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, ponto);
        QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, ponto);
        // Apart enough not to be read as one more click of the same gesture.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
    }

    // The stored flags of 501, 502, 503 in 2009/2.
    QString flags()
    {
        const db::RowSet r = db::select(
            db, u8("SELECT IndicadorFechamentoTurma FROM HISTORICOTURMA WHERE "
                   "PeriodoLetivoValidade = 2009022 AND CodAtividadeEnsino < 600 ORDER BY "
                   "CodAtividadeEnsino"));
        QString s;
        for (int i = 0; i < r.size(); ++i)
            s += r.value(i, 0).toString();
        return s;
    }

    // Every update of the activity's offerings fails, on a duplicate key
    // (chaveDuplicadaAoGravar).
    void falhaAoAtualizar(int atividade)
    {
        m_desfaz = chaveDuplicadaAoGravar(db, u8("HISTORICOTURMA"), u8("UPDATE"),
                                          u8("NEW.CodAtividadeEnsino = %1").arg(atividade));
    }
    void acabaFalha()
    {
        for (const QString& sql : std::exchange(m_desfaz, {}))
            exec(sql);
    }

    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;

private:
    QStringList m_desfaz; // what puts the table back
};

TEST_F(FechaTurmaTest, TheProgramsOfferingsOfThePeriodAreListedAndTheProgramComesFirst)
{
    aciona("ActionFechaTurma");
    auto* janela = qobject_cast<TFormFechaTurma*>(ativa());
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->windowTitle(), u8("Fecha Turma"));
    EXPECT_EQ(barra(), u8("00000"));
    clica(*janela, "BotaoPeriodo");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Selecione um Programa antes!")});
    // "Novo" in the program search takes the highlighted program.
    dialogos->addScript([](QDialog& d) {
        auto* grade = d.findChild<ui::DBGrid*>(u8("Grid"));
        ASSERT_TRUE(grade->dataSource()->dataSet()->locate(u8("CodOrgao"), kOrgaoFechamento));
        auto* novo = d.findChild<QAbstractButton*>(u8("SBNovo"));
        ASSERT_NE(novo, nullptr);
        novo->click();
    });
    clica(*janela, "BotaoPrograma");
    EXPECT_EQ(janela->findChild<QLineEdit*>(u8("EditPrograma"))->text(), u8("Programa de Física"));
    // Only periods with offerings of the program: 2009/2 and 2009/1, newest first.
    QStringList periodos;
    dialogos->addScript([&periodos](QDialog& d) {
        db::DataSet& linhas = *d.findChild<ui::DBGrid*>(u8("Grid"))->dataSource()->dataSet();
        for (linhas.first(); !linhas.eof(); linhas.next())
            periodos << linhas.field(u8("PeriodoLetivoOferecimento")).asString();
        escolheNaPesquisa(d, u8("CodPeriodoLetivo"), kPeriodoFechamento);
    });
    clica(*janela, "BotaoPeriodo");
    EXPECT_EQ(novasMensagens(), QStringList{});
    EXPECT_EQ(periodos, (QStringList{u8("2009/2"), u8("2009/1")}));
    EXPECT_EQ(janela->findChild<QLineEdit*>(u8("EditPeriodo"))->text(), u8("2009/2"));
    QStringList linhas;
    for (janela->QueryTurma.first(); !janela->QueryTurma.eof(); janela->QueryTurma.next())
        linhas << janela->QueryTurma.field(u8("SiglaAtividadeEnsino")).asString() + u8(":") +
                      janela->QueryTurma.field(u8("IndicadorFechamentoTurma")).asString();
    EXPECT_EQ(linhas, (QStringList{u8("AT501:N"), u8("AT502:S"), u8("AT503:N")}));
    // Another program empties the list and asks for the period again.
    dialogos->addScript([](QDialog& d) { escolheNaPesquisa(d, u8("CodOrgao"), 300); });
    clica(*janela, "BotaoPrograma");
    EXPECT_TRUE(janela->QueryTurma.isEmpty());
    EXPECT_TRUE(janela->findChild<QLineEdit*>(u8("EditPeriodo"))->text().isEmpty());
}

TEST_F(FechaTurmaTest, ARestrictedUserPicksOnlyTheProgramsOfHisRights)
{
    principal->usuario.EscopoTotal = false;
    frame::criaTabelaDireitos(principalDb, {frame::EscopoOrgao{300, u8("E")}},
                              {{u8("pg0210"), true, true, true}});
    aciona("ActionFechaTurma");
    auto* janela = qobject_cast<TFormFechaTurma*>(ativa());
    ASSERT_NE(janela, nullptr);
    QList<qlonglong> orgaos;
    dialogos->addScript([&orgaos](QDialog& d) {
        db::DataSet& linhas = *d.findChild<ui::DBGrid*>(u8("Grid"))->dataSource()->dataSet();
        for (linhas.first(); !linhas.eof(); linhas.next())
            orgaos << linhas.field(u8("CodOrgao")).asInteger();
    });
    clica(*janela, "BotaoPrograma");
    EXPECT_EQ(orgaos, QList<qlonglong>{300});
}

TEST_F(FechaTurmaTest, CloseAllAndSaveWriteOnlyTheOpenOfferingsOnce)
{
    TFormFechaTurma* janela = abre();
    ASSERT_NE(janela, nullptr);
    // Another desk reopens 502 after the list was read: its row still reads
    // closed, so closing all leaves it as that desk set it.
    exec(u8("UPDATE HISTORICOTURMA SET IndicadorFechamentoTurma = 'N' WHERE "
            "CodAtividadeEnsino = 502 AND PeriodoLetivoValidade = 2009022"));
    clica(*janela, "RadioFecharSim");
    novasMensagens();
    clica(*janela, "BotaoSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Alterações salvas com sucesso!")});
    EXPECT_EQ(flags(), u8("SNS"));
    // Saved marks are now the stored flags: a second save writes nothing
    // over what another desk did meanwhile.
    exec(u8("UPDATE HISTORICOTURMA SET IndicadorFechamentoTurma = 'N' WHERE "
            "CodAtividadeEnsino = 501 AND PeriodoLetivoValidade = 2009022"));
    clica(*janela, "BotaoSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Alterações salvas com sucesso!")});
    EXPECT_EQ(flags(), u8("NNS"));
    // Nothing is pending: the window closes without a question.
    clica(*janela, "BotaoFechar");
    EXPECT_EQ(novasMensagens(), QStringList{});
    EXPECT_EQ(ativa(), nullptr);
    // The closed offering is refused where classes are changed and graded.
    frame::TDados dados;
    EXPECT_TRUE(dados.TurmaFechada(u8("A"), kPeriodoFechamento, 1, 503));
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("A turma Atividade 503 - (AT503) esta Fechada!\n Não é permitida "
                             "qualquer alteração relacionada a esta Turma!")});
    EXPECT_FALSE(dados.TurmaFechada(u8("A"), kPeriodoFechamento, 1, 501));
}

TEST_F(FechaTurmaTest, AFailingUpdateWritesNoFlagAndKeepsTheMarks)
{
    TFormFechaTurma* janela = abre();
    ASSERT_NE(janela, nullptr);
    clica(*janela, "RadioFecharSim");
    // 501 is written first, then 503 fails.
    falhaAoAtualizar(503);
    novasMensagens();
    clica(*janela, "BotaoSalvar");
    // The words, then the cause, in one box.
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("Alterações não foram salvas!\n") + kChaveDuplicada});
    EXPECT_EQ(flags(), u8("NSN"));
    EXPECT_TRUE(janela->HaAlteracoes());
    // The marks stay for another attempt.
    acabaFalha();
    clica(*janela, "BotaoSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Alterações salvas com sucesso!")});
    EXPECT_EQ(flags(), u8("SSS"));
}

// An offering the list marks differently from the flag it read is written
// only while the flag is stored as read: another desk's change or delete of
// it since refuses the whole save with the usual message, the marks kept.
TEST_F(FechaTurmaTest, AMarkOverAnotherDesksChangeOrDeleteSinceTheListWasReadIsRefused)
{
    struct Caso
    {
        const char* outraMesa;
        const char* flags;
    };
    const Caso casos[] = {
        {"UPDATE HISTORICOTURMA SET IndicadorFechamentoTurma = 'S' WHERE CodAtividadeEnsino = 503 "
         "AND PeriodoLetivoValidade = 2009022",
         "NSS"},
        {"DELETE FROM HISTORICOTURMA WHERE CodAtividadeEnsino = 503 AND PeriodoLetivoValidade = "
         "2009022",
         "NS"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.outraMesa);
        TFormFechaTurma* janela = abre();
        ASSERT_NE(janela, nullptr);
        clica(*janela, "RadioFecharSim");
        exec(u8(c.outraMesa));
        novasMensagens();
        clica(*janela, "BotaoSalvar");
        EXPECT_EQ(novasMensagens(),
                  QStringList{u8("O registro foi alterado ou excluído por outro usuário; nenhuma "
                                 "linha foi afetada pela alteração.")});
        EXPECT_EQ(flags(), u8(c.flags)) << "501 is not closed either";
        EXPECT_TRUE(janela->HaAlteracoes()) << "the marks stay";
        messages->answer(QMessageBox::Yes);
        clica(*janela, "BotaoFechar");
        ASSERT_EQ(ativa(), nullptr);
        // Back as it was for the next case.
        exec(u8("DELETE FROM HISTORICOTURMA WHERE PeriodoLetivoValidade = 2009022 AND "
                "CodAtividadeEnsino = 503"));
        oferecimento(db, 503, kPeriodoFechamento);
    }
}

// After such a refusal the list is read again, each mark the person changed
// kept: the save tried again writes them over what is stored now.
TEST_F(FechaTurmaTest, AfterARefusalTheListIsReadAgainAndTheRetrySaves)
{
    const struct
    {
        const char* outraMesa;
        const char* flags; // after the retry
    } casos[] = {
        {"UPDATE HISTORICOTURMA SET IndicadorFechamentoTurma = 'S' WHERE CodAtividadeEnsino = 503 "
         "AND PeriodoLetivoValidade = 2009022",
         "SSS"},
        {"DELETE FROM HISTORICOTURMA WHERE CodAtividadeEnsino = 503 AND PeriodoLetivoValidade = "
         "2009022",
         "SS"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.outraMesa);
        TFormFechaTurma* janela = abre();
        ASSERT_NE(janela, nullptr);
        clica(*janela, "RadioFecharSim");
        exec(u8(c.outraMesa));
        clica(*janela, "BotaoSalvar");
        novasMensagens();
        clica(*janela, "BotaoSalvar");
        EXPECT_EQ(novasMensagens(), QStringList{u8("Alterações salvas com sucesso!")});
        EXPECT_EQ(flags(), u8(c.flags));
        EXPECT_FALSE(janela->HaAlteracoes());
        clica(*janela, "BotaoFechar");
        ASSERT_EQ(ativa(), nullptr);
        exec(u8("UPDATE HISTORICOTURMA SET IndicadorFechamentoTurma = CASE CodAtividadeEnsino "
                "WHEN 502 THEN 'S' ELSE 'N' END WHERE PeriodoLetivoValidade = 2009022"));
        exec(u8("DELETE FROM HISTORICOTURMA WHERE PeriodoLetivoValidade = 2009022 AND "
                "CodAtividadeEnsino = 503"));
        oferecimento(db, 503, kPeriodoFechamento);
    }
}

// Offering 503 as another program stored it, its class code or its flag in
// Latin-1: closing all writes its flag over it and opening all writes it
// again, the class code staying byte for byte; another desk's change of the
// flag since, even to one read alike, refuses the save and stays.
TEST_F(FechaTurmaTest, AnOfferingStoredInAnotherFormIsWrittenAsRead)
{
    if (db::engineOf(db) != db::Engine::Sqlite)
        GTEST_SKIP() << "PostgreSQL stores only valid UTF-8";
    const struct
    {
        const char* coluna;
        const char* plantado;  // as another program stored it
        const char* outraMesa; // another desk's flag since (none: nothing)
    } casos[] = {
        {"CodTurma", "CAST(X'C1' AS TEXT)", nullptr},
        {"IndicadorFechamentoTurma", "CAST(X'D3' AS TEXT)", nullptr},
        {"IndicadorFechamentoTurma", "CAST(X'D3' AS TEXT)", "CAST(X'C9' AS TEXT)"},
    };
    const QString oferta = u8(
        "FROM HISTORICOTURMA WHERE CodAtividadeEnsino = 503 AND PeriodoLetivoValidade = 2009022");
    // The stored bytes and storage class of a column of 503's offering, or of a value.
    const auto forma = [&](const QString& expressao, const QString& de) {
        return testsupport::storedForm(db, expressao, de);
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.coluna) + (c.outraMesa ? " over another desk" : ""));
        exec(u8("DELETE FROM HISTORICOTURMA WHERE CodAtividadeEnsino = 503"));
        exec(u8("DELETE FROM TURMA WHERE CodAtividadeEnsino = 503"));
        exec(u8("UPDATE HISTORICOTURMA SET IndicadorFechamentoTurma = CASE CodAtividadeEnsino "
                "WHEN 502 THEN 'S' ELSE 'N' END WHERE PeriodoLetivoValidade = 2009022"));
        turma(db, 503, "A", 2009012);
        oferecimento(db, 503, 2009012);
        oferecimento(db, 503, kPeriodoFechamento);
        const QString coluna = u8(c.coluna);
        if (coluna == u8("CodTurma"))
            exec(u8("UPDATE TURMA SET CodTurma = %1 WHERE CodAtividadeEnsino = 503")
                     .arg(u8(c.plantado)));
        exec(u8("UPDATE HISTORICOTURMA SET %1 = %2 WHERE CodAtividadeEnsino = 503 AND "
                "PeriodoLetivoValidade = 2009022")
                 .arg(coluna, u8(c.plantado)));
        const QString codigo = forma(u8("CodTurma"), oferta);
        TFormFechaTurma* janela = abre();
        ASSERT_NE(janela, nullptr);
        clica(*janela, "RadioFecharSim");
        if (c.outraMesa)
            exec(u8("UPDATE HISTORICOTURMA SET IndicadorFechamentoTurma = %1 WHERE "
                    "CodAtividadeEnsino = 503 AND PeriodoLetivoValidade = 2009022")
                     .arg(u8(c.outraMesa)));
        novasMensagens();
        clica(*janela, "BotaoSalvar");
        if (c.outraMesa) {
            EXPECT_EQ(novasMensagens(),
                      QStringList{u8("O registro foi alterado ou excluído por outro usuário; "
                                     "nenhuma linha foi afetada pela alteração.")});
            EXPECT_EQ(forma(u8("IndicadorFechamentoTurma"), oferta), forma(u8(c.outraMesa), {}));
            EXPECT_EQ(flags(), u8("NS") + QChar(0xFFFD)) << "501 is not closed either";
            messages->answer(QMessageBox::Yes);
        } else {
            EXPECT_EQ(novasMensagens(), QStringList{u8("Alterações salvas com sucesso!")});
            EXPECT_EQ(flags(), u8("SSS"));
            // Saved again from the same list: what it wrote is what it compares.
            clica(*janela, "RadioFecharNao");
            clica(*janela, "BotaoSalvar");
            EXPECT_EQ(novasMensagens(), QStringList{u8("Alterações salvas com sucesso!")});
            EXPECT_EQ(flags(), u8("NNN"));
        }
        EXPECT_EQ(forma(u8("CodTurma"), oferta), codigo);
        clica(*janela, "BotaoFechar");
        ASSERT_EQ(ativa(), nullptr);
    }
}

TEST_F(FechaTurmaTest, AMarkLeftUnsavedIsAskedAboutOnClosing)
{
    TFormFechaTurma* janela = abre();
    ASSERT_NE(janela, nullptr);
    // Twice on one row: back as read, nothing to ask.
    duploClique(*janela, 501);
    duploClique(*janela, 501);
    EXPECT_FALSE(janela->HaAlteracoes());
    // A toggled row, then another row: the mark is still asked about.
    duploClique(*janela, 503);
    EXPECT_EQ(janela->QueryTurma.field(u8("IndicadorFechamentoTurma")).asString(), u8("S"));
    ASSERT_TRUE(janela->QueryTurma.locate(u8("CodAtividadeEnsino"), 501));
    novasMensagens();
    messages->answer(QMessageBox::No);
    clica(*janela, "BotaoFechar");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Alterações que não foram salvas serão perdidas!\n"
                                               "Deseja continuar?")});
    ASSERT_EQ(ativa(), janela);
    messages->answer(QMessageBox::Yes);
    clica(*janela, "BotaoFechar");
    EXPECT_EQ(ativa(), nullptr);
    EXPECT_EQ(flags(), u8("NSN"));
}

} // namespace
