#include "platform/ui/dbwidgets.h"
#include "tests/ensino/tesefixture.h"
#include "tests/support/falhasimulada.h"

#include <QPlainTextEdit>

namespace {

using namespace tesetest;

// Ana is enrolled in 2025/1 (sequence 1); her activity already has a final
// committee numbered 3. The committee dialog is opened with "Banca".
class BancaProjetoTest : public TeseTest
{
protected:
    void SetUp() override
    {
        TeseTest::SetUp();
        matriculaAna(2025012, 1);
        exec(u8("INSERT INTO BANCACURSOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, "
                "NrSeqBancaCursoPG, TipoBanca) VALUES (501, 1, 1, 3, 'F')"));
        escolhe(2025012, "ANA");
        janela = abre();
        ASSERT_NE(janela, nullptr);
    }

    // In the committee dialog: an examiner found by the start of the name.
    void incluiExaminador(QDialog& d, const char* busca, int codigo)
    {
        dialogos->addScript([=](QDialog& pesquisa) {
            filho<QLineEdit>(pesquisa, "EditAcha")->setText(u8(busca));
            filho<QPushButton>(pesquisa, "btLocaliza")->click();
            escolheNaPesquisa(pesquisa, QStringLiteral("Codigo"), codigo);
        });
        filho<QToolButton>(d, "SpeedButton1")->click();
    }

    // Opens the dialog on Ana's enrolment and runs the script in it.
    void banca(std::function<void(QDialog&)> script)
    {
        dialogos->addScript(std::move(script));
        filho<QPushButton>(*janela, "Button1")->click();
        settle();
    }

    static void preenche(QDialog& d, const char* data, const char* parecer)
    {
        filho<QLineEdit>(d, "EditDataDefesa")->setText(u8(data));
        filho<QPlainTextEdit>(d, "DBRichEdit1")->setPlainText(u8(parecer));
    }

    static void ok(QDialog& d) { filho<QPushButton>(d, "BitBtn1")->click(); }

    // The committee made with Dora (600) and Dorival (900), examiners 1 and 2.
    void comissaoDoraEDorival()
    {
        banca([&](QDialog& d) {
            preenche(d, "20/08/2026", "Parecer");
            incluiExaminador(d, "DORA", 600);
            incluiExaminador(d, "DORIVAL", 900);
            ok(d);
        });
    }

    QStringList examinadores()
    {
        const db::RowSet r = db::select(
            db, u8("SELECT NrSeqBancaCursoPG, NrSeqExaminadorBancaCursoPG, "
                   "CodPessoaExaminadorQorva, CodExaminadorExterno, UsuarioUltimaAtualizacao "
                   "FROM EXAMINADORBANCACURSOPG ORDER BY NrSeqExaminadorBancaCursoPG"));
        QStringList out;
        for (int i = 0; i < r.size(); ++i) {
            QStringList linha;
            for (int c = 0; c < 5; ++c)
                linha << (r.value(i, c).isNull() ? QString() : r.value(i, c).toString());
            out << linha.join(QLatin1Char(':'));
        }
        return out;
    }

    QVariant ligacao()
    {
        return db::selectValue(db, u8("SELECT NrSeqBancaCursoPG FROM HISTORICOPROJETOALUNOPG"));
    }

    int comites() { return count(u8("SELECT COUNT(*) FROM BANCACURSOPG WHERE TipoBanca = 'P'")); }

    ensino::TFormNovaMatriculaTese* janela = nullptr;
};

// The first OK makes one project committee numbered after the activity's
// largest committee of any type, links the enrolment and numbers a person
// of the university and an external person 1 and 2, with user and time.
TEST_F(BancaProjetoTest, AFirstOkMakesTheCommitteeAndItsExaminers)
{
    bool fechou = false;
    banca([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), u8("Banca Projeto"));
        preenche(d, "20/08/2026", "Projeto aprovado");
        incluiExaminador(d, "DORA", 600);
        incluiExaminador(d, "DORIVAL", 900);
        ok(d);
        fechou = !d.isVisible();
    });
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_TRUE(fechou);
    const db::RowSet b = db::select(
        db, u8("SELECT NrSeqBancaCursoPG, DataDefesa, ParecerBanca, UsuarioUltimaAtualizacao, "
               "DataUltimaAtualizacao, Conceito FROM BANCACURSOPG WHERE TipoBanca = 'P'"));
    ASSERT_EQ(b.size(), 1);
    EXPECT_EQ(b.value(0, 0).toLongLong(), 4);
    EXPECT_EQ(b.value(0, 1).toDate(), QDate(2026, 8, 20));
    EXPECT_EQ(b.value(0, 2).toString(), u8("Projeto aprovado"));
    EXPECT_EQ(b.value(0, 3).toLongLong(), 77);
    EXPECT_EQ(b.value(0, 4).toDateTime(), QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
    EXPECT_TRUE(b.value(0, 5).isNull());
    EXPECT_EQ(ligacao().toLongLong(), 4);
    EXPECT_EQ(examinadores(), (QStringList{u8("4:1:600::77"), u8("4:2::900:77")}));
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM EXAMINADORBANCACURSOPG WHERE "
                       "DataUltimaAtualizacao IS NULL")),
              0);
}

// A date without examiners links the enrolment and writes no examiner row;
// a second OK adds to the same committee and keeps its date and opinion.
TEST_F(BancaProjetoTest, AnEmptyCommitteeIsLinkedAndASecondOkKeepsDateAndOpinion)
{
    banca([&](QDialog& d) {
        preenche(d, "20/08/2026", "Primeiro parecer");
        ok(d);
    });
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(comites(), 1);
    EXPECT_EQ(ligacao().toLongLong(), 4);
    EXPECT_EQ(examinadores(), QStringList());

    QString dataMostrada;
    banca([&](QDialog& d) {
        dataMostrada = filho<QLineEdit>(d, "EditDataDefesa")->text();
        preenche(d, "01/01/2027", "Outro parecer");
        incluiExaminador(d, "DORA", 600);
        ok(d);
    });
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(dataMostrada, u8("20/08/2026"));
    EXPECT_EQ(comites(), 1);
    const db::RowSet b = db::select(
        db, u8("SELECT DataDefesa, ParecerBanca FROM BANCACURSOPG WHERE TipoBanca = 'P'"));
    EXPECT_EQ(b.value(0, 0).toDate(), QDate(2026, 8, 20));
    EXPECT_EQ(b.value(0, 1).toString(), u8("Primeiro parecer"));
    EXPECT_EQ(examinadores(), QStringList{u8("4:1:600::77")});
}

// Refusals keep the dialog open and write nothing: a new committee without
// date, and a database failure during the save (shown, rolled back whole).
TEST_F(BancaProjetoTest, ARefusedOkWritesNothingAndKeepsTheDialog)
{
    bool aberto = false;
    banca([&](QDialog& d) {
        incluiExaminador(d, "DORA", 600);
        ok(d);
        aberto = d.isVisible();
        d.reject();
    });
    EXPECT_EQ(novasMensagens(), QStringList{u8("Obrigatório preencher Data de Defesa!")});
    EXPECT_TRUE(aberto);
    EXPECT_EQ(comites(), 0);

    testsupport::FalhaAoInserir falha(principalDb, QStringLiteral("EXAMINADORBANCACURSOPG"));
    aberto = false;
    QStringList mostradas;
    banca([&](QDialog& d) {
        preenche(d, "20/08/2026", "Parecer");
        incluiExaminador(d, "DORIVAL", 900);
        ok(d);
        aberto = d.isVisible();
        mostradas = novasMensagens();
        d.reject();
    });
    EXPECT_TRUE(aberto);
    EXPECT_EQ(mostradas.size(), 1);
    EXPECT_EQ(comites(), 0);
    EXPECT_TRUE(ligacao().isNull());
    EXPECT_EQ(examinadores(), QStringList());
}

// A committee that cannot even be looked up (its table gone from under the
// window) is an error box, not an exception out of the OK button; the
// dialog stays with what was typed.
TEST_F(BancaProjetoTest, AnOkThatCannotReadTheCommitteeShowsTheErrorAndKeepsTheDialog)
{
    bool aberto = false;
    QStringList mostradas;
    banca([&](QDialog& d) {
        preenche(d, "20/08/2026", "Parecer");
        exec(u8("ALTER TABLE HISTORICOPROJETOALUNOPG RENAME TO PROJETOFORA"));
        messages->expectInternalError();
        ok(d);
        aberto = d.isVisible();
        mostradas = novasMensagens();
        exec(u8("ALTER TABLE PROJETOFORA RENAME TO HISTORICOPROJETOALUNOPG"));
        d.reject();
    });
    EXPECT_TRUE(aberto);
    EXPECT_EQ(mostradas.size(), 1);
    EXPECT_EQ(comites(), 0);
}

// An examiner removed is found as it was read: when another desk changed or
// removed it between the dialog's opening and its OK, the OK is refused with
// the usual message, the dialog stays and nothing is written; this desk's
// own removal goes through.
TEST_F(BancaProjetoTest, ARemovalRefusesAnExaminerAnotherDeskChanged)
{
    comissaoDoraEDorival();
    ASSERT_EQ(novasMensagens(), QStringList());
    const struct
    {
        const char* nome;
        const char* outraMesa;
        QStringList ficam;
    } casos[] = {
        {"changed",
         "UPDATE EXAMINADORBANCACURSOPG SET CodPessoaExaminadorQorva = NULL, "
         "CodExaminadorExterno = 900 WHERE NrSeqExaminadorBancaCursoPG = 1",
         {u8("4:1::900:77"), u8("4:2::900:77")}},
        {"removed",
         "DELETE FROM EXAMINADORBANCACURSOPG WHERE NrSeqExaminadorBancaCursoPG = 1",
         {u8("4:2::900:77")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        exec(u8("DELETE FROM EXAMINADORBANCACURSOPG WHERE NrSeqExaminadorBancaCursoPG = 1"));
        exec(u8("INSERT INTO EXAMINADORBANCACURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
                "NrSeqAcompanhaAtividade, NrSeqBancaCursoPG, NrSeqExaminadorBancaCursoPG, "
                "CodPessoaExaminadorQorva, UsuarioUltimaAtualizacao, DataUltimaAtualizacao) "
                "VALUES (501, 1, 1, 4, 1, 600, 77, '2026-06-15 10:00:00.000')"));
        bool aberto = false;
        QStringList mostradas;
        banca([&](QDialog& d) {
            filho<QToolButton>(d, "SpeedButton2")->click(); // the first: Dora
            exec(u8(c.outraMesa));
            ok(d);
            aberto = d.isVisible();
            mostradas = novasMensagens();
            d.reject();
        });
        EXPECT_TRUE(aberto);
        ASSERT_EQ(mostradas.size(), 1);
        EXPECT_TRUE(
            mostradas.first().contains(u8("O registro foi alterado ou excluído por outro usuário")))
            << mostradas.first().toStdString();
        EXPECT_EQ(examinadores(), c.ficam);
    }

    banca([&](QDialog& d) {
        filho<QToolButton>(d, "SpeedButton2")->click();
        ok(d);
    });
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(examinadores(), QStringList());
}

// After such a refusal the examiners are read again at once, on the one
// chosen: the list shows what is stored now, and the removal tried again is
// saved.
TEST_F(BancaProjetoTest, AfterARefusalTheExaminersAreReadAgainAndARetrySaves)
{
    comissaoDoraEDorival();
    ASSERT_EQ(novasMensagens(), QStringList());
    const struct
    {
        const char* nome;
        const char* outraMesa;
        int listados; // after the refusal
        QStringList ficam;
    } casos[] = {
        {"changed",
         "UPDATE EXAMINADORBANCACURSOPG SET CodPessoaExaminadorQorva = NULL, "
         "CodExaminadorExterno = 900 WHERE NrSeqExaminadorBancaCursoPG = 1",
         2,
         {u8("4:2::900:77")}},
        {"removed",
         "DELETE FROM EXAMINADORBANCACURSOPG WHERE NrSeqExaminadorBancaCursoPG = 1",
         1,
         {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        exec(u8("DELETE FROM EXAMINADORBANCACURSOPG"));
        for (int n : {1, 2})
            db::exec(db,
                     u8("INSERT INTO EXAMINADORBANCACURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
                        "NrSeqAcompanhaAtividade, NrSeqBancaCursoPG, NrSeqExaminadorBancaCursoPG, "
                        "CodPessoaExaminadorQorva, CodExaminadorExterno, "
                        "UsuarioUltimaAtualizacao, DataUltimaAtualizacao) VALUES (501, 1, 1, 4, "
                        ":N, :Q, :X, 77, '2026-06-15 10:00:00.000')"),
                     {{u8("N"), n},
                      {u8("Q"), n == 1 ? QVariant(600) : QVariant(QMetaType::fromType<int>())},
                      {u8("X"), n == 2 ? QVariant(900) : QVariant(QMetaType::fromType<int>())}});
        QStringList recusa;
        int listados = -1;
        bool aberto = true;
        banca([&](QDialog& d) {
            auto* grade = filho<ui::DBGrid>(d, "GridExaminador");
            const auto removePrimeiro = [&] {
                QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                                  grade->visualRect(grade->model()->index(0, 0)).center());
                filho<QToolButton>(d, "SpeedButton2")->click();
            };
            removePrimeiro();
            exec(u8(c.outraMesa));
            ok(d);
            recusa = novasMensagens();
            listados = grade->model()->rowCount();
            removePrimeiro();
            ok(d);
            aberto = d.isVisible();
            if (aberto)
                d.reject();
        });
        ASSERT_EQ(recusa.size(), 1);
        EXPECT_TRUE(recusa.first().contains(u8("O registro foi alterado ou excluído por outro "
                                               "usuário")))
            << recusa.first().toStdString();
        EXPECT_EQ(listados, c.listados) << "the examiners as stored now";
        EXPECT_FALSE(aberto) << "the retry is saved";
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(examinadores(), c.ficam);
    }
}

// "Banca" links the enrolment to the committee it made through the
// enrolment window's row: the window's OK then saves what was typed in it
// before the dialog, with the link as it now stands.
TEST_F(BancaProjetoTest, TheEnrolmentSavesWhatWasTypedAfterTheCommitteeWasMade)
{
    auto* anotacao = filho<ui::DBMemo>(*janela, "DBMemo1");
    anotacao->setPlainText(u8("Anotada antes da banca"));
    banca([&](QDialog& d) {
        preenche(d, "20/08/2026", "Parecer");
        ok(d);
    });
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(ligacao().toLongLong(), 4);
    EXPECT_EQ(anotacao->toPlainText(), u8("Anotada antes da banca"));

    cancelaEscolha(); // the chooser that opens after the save
    filho<QPushButton>(*janela, "bbOk")->click();
    settle();
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(db::selectValue(db, u8("SELECT Anotacao FROM HISTORICOPROJETOALUNOPG")).toString(),
              u8("Anotada antes da banca"));
    EXPECT_EQ(ligacao().toLongLong(), 4);
    EXPECT_EQ(comites(), 1);
}

// The link compares the enrolment as the window read it: when another desk
// changed it since, the committee's OK is refused with the usual message,
// the dialog keeps what was typed and nothing is written; the window's own
// save is refused too, leaving the other desk's change.
TEST_F(BancaProjetoTest, AnEnrolmentAnotherDeskChangedIsNotLinked)
{
    bool aberto = false;
    QStringList mostradas;
    QString data;
    banca([&](QDialog& d) {
        preenche(d, "20/08/2026", "Parecer");
        exec(u8("UPDATE HISTORICOPROJETOALUNOPG SET Anotacao = 'Da outra mesa'"));
        ok(d);
        aberto = d.isVisible();
        mostradas = novasMensagens();
        data = filho<QLineEdit>(d, "EditDataDefesa")->text();
        d.reject();
    });
    EXPECT_TRUE(aberto);
    ASSERT_EQ(mostradas.size(), 1);
    EXPECT_TRUE(
        mostradas.first().contains(u8("O registro foi alterado ou excluído por outro usuário")))
        << mostradas.first().toStdString();
    EXPECT_EQ(data, u8("20/08/2026"));
    EXPECT_EQ(comites(), 0);
    EXPECT_TRUE(ligacao().isNull());

    filho<ui::DBMemo>(*janela, "DBMemo1")->setPlainText(u8("Desta mesa"));
    filho<QPushButton>(*janela, "bbOk")->click();
    settle();
    mostradas = novasMensagens();
    ASSERT_EQ(mostradas.size(), 1);
    EXPECT_TRUE(
        mostradas.first().contains(u8("O registro foi alterado ou excluído por outro usuário")))
        << mostradas.first().toStdString();
    EXPECT_EQ(db::selectValue(db, u8("SELECT Anotacao FROM HISTORICOPROJETOALUNOPG")).toString(),
              u8("Da outra mesa"));
}

// A committee another desk made for the enrolment after the dialog read it
// is neither replaced nor doubled: the OK says so, the dialog stays with the
// date, opinion and examiners typed, and nothing of this desk is written.
TEST_F(BancaProjetoTest, ACommitteeAnotherDeskMadeMeanwhileRefusesTheOk)
{
    bool aberto = false;
    QStringList mostradas;
    QString data;
    QString parecer;
    int listados = 0;
    banca([&](QDialog& d) {
        preenche(d, "20/08/2026", "Parecer desta mesa");
        incluiExaminador(d, "DORA", 600);
        exec(u8("INSERT INTO BANCACURSOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, "
                "NrSeqBancaCursoPG, TipoBanca, ParecerBanca) VALUES (501, 1, 1, 4, 'P', "
                "'Parecer da outra mesa')"));
        exec(u8("UPDATE HISTORICOPROJETOALUNOPG SET NrSeqBancaCursoPG = 4"));
        ok(d);
        aberto = d.isVisible();
        mostradas = novasMensagens();
        data = filho<QLineEdit>(d, "EditDataDefesa")->text();
        parecer = filho<QPlainTextEdit>(d, "DBRichEdit1")->toPlainText();
        listados = filho<ui::DBGrid>(d, "GridExaminador")->dataSource()->dataSet()->recordCount();
        d.reject();
    });
    EXPECT_TRUE(aberto);
    EXPECT_EQ(mostradas,
              QStringList{u8("A banca desta matrícula já foi cadastrada por outro usuário.")});
    EXPECT_EQ(data, u8("20/08/2026"));
    EXPECT_EQ(parecer, u8("Parecer desta mesa"));
    EXPECT_EQ(listados, 1);
    EXPECT_EQ(comites(), 1);
    EXPECT_EQ(ligacao().toLongLong(), 4);
    EXPECT_EQ(db::selectValue(db, u8("SELECT ParecerBanca FROM BANCACURSOPG WHERE TipoBanca = 'P'"))
                  .toString(),
              u8("Parecer da outra mesa"));
    EXPECT_EQ(examinadores(), QStringList());
}

// The committee an OK writes examiners into is held as it was read: when
// another desk removed it, or changed it, between the dialog's opening and
// its OK, the OK is refused, saying which, and nothing is written. A
// committee still stored is read again with its examiners, for the retry;
// a removed one leaves the dialog with what was listed.
TEST_F(BancaProjetoTest, ACommitteeAnotherDeskRemovedOrChangedMeanwhileRefusesTheOk)
{
    banca([&](QDialog& d) {
        preenche(d, "20/08/2026", "Parecer");
        incluiExaminador(d, "DORA", 600);
        ok(d);
    });
    ASSERT_EQ(novasMensagens(), QStringList());
    const struct
    {
        const char* nome;
        std::initializer_list<const char*> outraMesa;
        std::initializer_list<const char*> desfaz; // back to the committee made above
        const char* mensagem;
        bool removida;
    } casos[] = {
        {"its opinion changed",
         {"UPDATE BANCACURSOPG SET ParecerBanca = 'Da outra mesa' WHERE TipoBanca = 'P'"},
         {"UPDATE BANCACURSOPG SET ParecerBanca = 'Parecer' WHERE TipoBanca = 'P'"},
         "O registro foi alterado ou excluído por outro usuário",
         false},
        {"its stamp changed",
         {"UPDATE BANCACURSOPG SET UsuarioUltimaAtualizacao = 78 WHERE TipoBanca = 'P'"},
         {},
         "O registro foi alterado ou excluído por outro usuário",
         false},
        {"removed",
         {"DELETE FROM EXAMINADORBANCACURSOPG",
          "UPDATE HISTORICOPROJETOALUNOPG SET NrSeqBancaCursoPG = NULL",
          "DELETE FROM BANCACURSOPG WHERE TipoBanca = 'P'"},
         {},
         "A banca desta matrícula foi excluída por outro usuário.",
         true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        bool aberto = false;
        QStringList mostradas;
        int listados = 0;
        banca([&](QDialog& d) {
            incluiExaminador(d, "DORIVAL", 900);
            for (const char* sql : c.outraMesa)
                exec(u8(sql));
            ok(d);
            aberto = d.isVisible();
            mostradas = novasMensagens();
            listados =
                filho<ui::DBGrid>(d, "GridExaminador")->dataSource()->dataSet()->recordCount();
            d.reject();
        });
        EXPECT_TRUE(aberto);
        ASSERT_EQ(mostradas.size(), 1);
        EXPECT_TRUE(mostradas.first().contains(u8(c.mensagem))) << mostradas.first().toStdString();
        EXPECT_EQ(listados, c.removida ? 2 : 1);
        EXPECT_EQ(comites(), c.removida ? 0 : 1);
        EXPECT_EQ(ligacao().isNull(), c.removida);
        EXPECT_EQ(examinadores(), c.removida ? QStringList() : QStringList{u8("4:1:600::77")});
        for (const char* sql : c.desfaz)
            exec(u8(sql));
    }
}

// The session ends at the first reading of the committee after the OK's
// commit (PostgreSQL): the committee is stored once, the person reads that
// it was saved, the dialog closes as after any OK, and the enrolment window
// goes on from the link stored: the committee opens again with its examiner
// and takes another, and the window's own OK saves what was typed in it.
TEST_F(BancaProjetoTest, ACommitteeStoredWhenTheSessionEndsIsToldSavedAndTheNextActsWork)
{
    if (testsupport::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "a SQLite connection has no server session to lose";
    cortaAposGravar(u8("BANCACURSOPG"));
    cortaQuando(u8("SELECT COUNT(*) > 0 FROM BANCACURSOPG_GUARDADA WHERE TipoBanca = 'P'"));
    auto* anotacao = filho<ui::DBMemo>(*janela, "DBMemo1");
    anotacao->setPlainText(u8("Anotada antes da banca"));
    bool fechou = false;
    banca([&](QDialog& d) {
        preenche(d, "20/08/2026", "Parecer");
        incluiExaminador(d, "DORA", 600);
        ok(d);
        fechou = !d.isVisible();
        if (!fechou)
            d.reject();
    });
    EXPECT_EQ(novasMensagens(), QStringList{janelatest::kSalvoSemAtualizar});
    EXPECT_TRUE(fechou);
    EXPECT_EQ(comites(), 1);
    EXPECT_EQ(ligacao().toLongLong(), 4);
    EXPECT_EQ(examinadores(), QStringList{u8("4:1:600::77")});

    QString data;
    banca([&](QDialog& d) {
        data = filho<QLineEdit>(d, "EditDataDefesa")->text();
        incluiExaminador(d, "DORIVAL", 900);
        ok(d);
    });
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(data, u8("20/08/2026"));
    EXPECT_EQ(comites(), 1);
    EXPECT_EQ(examinadores(), (QStringList{u8("4:1:600::77"), u8("4:2::900:77")}));

    cancelaEscolha(); // the chooser that opens after the save
    filho<QPushButton>(*janela, "bbOk")->click();
    settle();
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(db::selectValue(db, u8("SELECT Anotacao FROM HISTORICOPROJETOALUNOPG")).toString(),
              u8("Anotada antes da banca"));
    EXPECT_EQ(ligacao().toLongLong(), 4);
}

} // namespace
