#include "ensino/formatividadeensino.h"
#include "ensino/frameatividade.h"
#include "ensino/janelas.h"
#include "frame/atividadeensinosumula.h"
#include "frame/direitos.h"
#include "platform/ui/dialogs.h"
#include "tests/ensino/ensinofixture.h"
#include "tests/ensino/menutexto.h"
#include "tests/ensino/texto.h"
#include "tests/support/construtores.h"
#include "tests/support/digita.h"
#include "tests/support/janelafixture.h"
#include "tests/support/salvapor.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <optional>

namespace {

using namespace ensinotest;
using ensino::TFormAtividadeEnsino;

class JanelaAtividadeTest : public janelatest::JanelaTest
{
protected:
    void SetUp() override
    {
        JanelaTest::SetUp();
        auto runner = std::make_unique<ui::ScriptedDialogRunner>();
        dialogs = runner.get();
        previo = ui::DialogRunner::setInstance(std::move(runner));
        ensino::RegistraJanelas(*principal);
        for (const char* a :
             {"ActionAtividadeEnsino", "ActionAtivEnsinoAtivas", "ActionAtivEnsinoNaoAtivas"})
            principal->acao(QString::fromLatin1(a))->setEnabled(true);
        periodos(db, 'S', 2000, 2008);
        for (const auto& [tipo, nome] : {std::pair{"D", "Disciplina"}, std::pair{"S", "Seminário"},
                                         std::pair{"C", "Tópico Especial"}})
            db::exec(db,
                     QStringLiteral("INSERT INTO TIPOATIVIDADEENSINO (CodTipoAtivEnsino, "
                                    "DenominacaoTipoAtivEnsino) VALUES (:T, :N)"),
                     {{QStringLiteral("T"), QString::fromLatin1(tipo)},
                      {QStringLiteral("N"), QString::fromUtf8(nome)}});
        using namespace testsupport;
        insere(db, Unidade{.codigo = 1, .nome = QStringLiteral("Universidade")});
        insere(db, Unidade{.codigo = 200,
                           .nome = QStringLiteral("Programa de Física"),
                           .superior = 1,
                           .tipo = 11});
        insere(db, Unidade{.codigo = 300,
                           .nome = QStringLiteral("Programa de Química"),
                           .superior = 1,
                           .tipo = 11});
        insere(db, Programa{.codigo = 1, .orgao = 200});
        exec(QStringLiteral("UPDATE PROGRAMAPG SET PeriodoLetivoPrograma = 2005012"));
        // The user sees units 200 and 300: the search lists as it opens.
        principal->usuario.EscopoTotal = false;
        const QList<frame::Permissao> todas{{QStringLiteral("pg0029"), true, true, true}};
        frame::criaTabelaDireitos(principalDb,
                                  {frame::EscopoOrgao{200, QStringLiteral("E")},
                                   frame::EscopoOrgao{300, QStringLiteral("E")}},
                                  todas);
    }

    void TearDown() override
    {
        ui::DialogRunner::setInstance(std::move(previo));
        JanelaTest::TearDown();
    }

    // The search of "Todas" answered by the script.
    void todas(std::function<void(QDialog&)> script, const char* acao = "ActionAtividadeEnsino")
    {
        dialogs->addScript(std::move(script));
        aciona(acao);
    }

    void abre(qlonglong atividade, const char* acao = "ActionAtividadeEnsino")
    {
        todas(
            [atividade](QDialog& d) {
                escolheNaPesquisa(d, QStringLiteral("CodAtividadeEnsino"), atividade);
            },
            acao);
    }

    // "Novo" in the search, then the kind's button.
    void novo(const char* botaoDoTipo)
    {
        const QString botao = QString::fromLatin1(botaoDoTipo);
        dialogs->addScript(
            [](QDialog& d) { d.findChild<QPushButton*>(QStringLiteral("SBNovo"))->click(); });
        dialogs->addScript([botao](QDialog& d) {
            if (!botao.isEmpty())
                d.findChild<QPushButton*>(botao)->click();
            else
                d.reject();
        });
        aciona("ActionAtividadeEnsino");
        voltaDoDialogo();
    }

    TFormAtividadeEnsino* janela() const
    {
        for (QMdiSubWindow* sub : principal->mdiArea()->subWindowList())
            if (auto* j = qobject_cast<TFormAtividadeEnsino*>(sub->widget()))
                return j;
        return nullptr;
    }

    template <class T> T* campo(const char* nome) const
    {
        QWidget* frame = janela()->FrameAtual();
        T* w = frame->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }

    void digita(const char* nome, const QString& texto)
    {
        auto* e = campo<QLineEdit>(nome);
        e->setText(texto);
        emit e->textEdited(texto);
        emit e->editingFinished();
    }

    void escreve(const char* nome, const QString& texto)
    {
        campo<QPlainTextEdit>(nome)->setPlainText(texto);
    }

    // A picker's button, the search answered with the row of the value.
    void escolhe(const char* botao, const char* coluna, const QVariant& valor)
    {
        const QString c = QString::fromLatin1(coluna);
        dialogs->addScript([c, valor](QDialog& d) { escolheNaPesquisa(d, c, valor); });
        campo<QToolButton>(botao)->click();
        settle();
    }

    // What a new activity's data tab needs, but the name.
    void preencheMenosONome(const QString& codigo, qlonglong orgao)
    {
        digita("edCodigoSemantico", codigo);
        digita("edCreditos", QStringLiteral("3"));
        escolhe("BtOrgao", "CodOrgao", orgao);
        escolhe("BtPeriodoInicio", "CodPeriodoLetivo", 2005012);
        escreve("MemoSumula", QStringLiteral("Súmula"));
        escreve("MemoObjetivo", QStringLiteral("Objetivo"));
    }

    int atividades() { return count(QStringLiteral("SELECT COUNT(*) FROM ATIVIDADEENSINO")); }

    // "Alterar" (a new version from the start given; 0 the same one), then a
    // double click on the summary: the text of its long-text window, focused.
    QPlainTextEdit* alteraEAbreSumula(int inicio)
    {
        aciona("ActionAlterar");
        if (inicio)
            escolhe("BtPeriodoInicio", "CodPeriodoLetivo", inicio);
        voltaDoDialogo();
        auto* sumula = campo<QPlainTextEdit>("MemoSumula");
        EXPECT_FALSE(sumula->isReadOnly());
        QTest::mouseDClick(sumula->viewport(), Qt::LeftButton);
        settle();
        auto* longo = principal->findChild<QWidget*>(QStringLiteral("FAtividadeEnsinoSumula"));
        if (!longo)
            return nullptr;
        auto* texto = longo->findChild<QPlainTextEdit*>(QStringLiteral("edCampo"));
        testsupport::foca(texto);
        return texto;
    }

    ui::ScriptedDialogRunner* dialogs = nullptr;
    std::unique_ptr<ui::DialogRunner> previo;
};

// A new discipline: the empty save names the name first; 3 credits give 45
// hours; CodCAPES follows the level-2 activities though a level-1 one holds
// a greater number; the save goes on to the first syllabus, whose cancel
// (answered Yes) removes the activity again.
TEST_F(JanelaAtividadeTest, NewDisciplineFromTheSearchAndItsFirstSyllabusCancelled)
{
    atividade(db, 10, ensino::kDisciplina, {{2004011}}, 200, 2, 50);
    atividade(db, 11, ensino::kDisciplina, {{2004011}}, 200, 1, 900);
    novo("BtDisciplina");
    ASSERT_NE(janela(), nullptr);
    EXPECT_EQ(barra(), QStringLiteral("00011"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens().value(0), QStringLiteral("Nome Disciplina deve ser preenchido."));
    EXPECT_EQ(atividades(), 2);

    digita("edAtivNome", QStringLiteral("Mecânica Quântica"));
    preencheMenosONome(QStringLiteral("fis901"), 200);
    EXPECT_EQ(campo<QLineEdit>("edCargaHoraria")->text(), QStringLiteral("45"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    const db::RowSet r = db::select(
        db, QStringLiteral("SELECT A.CodCAPES, A.CodTipoAtivEnsino, V.CargaHorariaTotal, "
                           "V.CodSemanticoDisciplina FROM ATIVIDADEENSINO A JOIN "
                           "DISCIPLINATEMPORAL V ON V.CodAtividadeEnsino = A.CodAtividadeEnsino "
                           "WHERE A.CodAtividadeEnsino = 12"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.value(0, 0).toInt(), 51);
    EXPECT_EQ(r.value(0, 1).toString(), QStringLiteral("D"));
    EXPECT_EQ(r.value(0, 2).toInt(), 45);
    EXPECT_EQ(r.value(0, 3).toString(), QStringLiteral("FIS901"));

    // The first syllabus is under way.
    QTabWidget* abas = janela()->FrameAtual()->PageControl();
    EXPECT_EQ(abas->currentWidget(), janela()->FrameAtual()->PaginaConteudo());
    EXPECT_EQ(barra(), QStringLiteral("00011"));
    messages->answer(QMessageBox::No);
    aciona("ActionCancelar");
    EXPECT_EQ(atividades(), 3);
    messages->answer(QMessageBox::Yes);
    aciona("ActionCancelar");
    EXPECT_EQ(novasMensagens(),
              QStringList({QStringLiteral("Os dados da disciplina antes inseridos serão "
                                          "perdidos!\r\nDeseja continuar?"),
                           QStringLiteral("Os dados da disciplina antes inseridos serão "
                                          "perdidos!\r\nDeseja continuar?")}));
    EXPECT_EQ(atividades(), 2);
    EXPECT_EQ(abas->currentWidget(), janela()->FrameAtual()->PaginaDados());
}

// The session ends while the window reads the new discipline after its save's
// commit: it is stored once, the person reads that it was saved (not to save
// again), and the window shows it, not the activity shown before, going on to
// its first syllabus as after any save.
TEST_F(JanelaAtividadeTest, ASessionLostWhileTheNewDisciplineIsReadIsToldAsASaveStored)
{
    if (testsupport::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "a SQLite connection has no server session to lose";
    cortaAposGravar(QStringLiteral("DISCIPLINATEMPORAL"));
    const QString gravadas = QStringLiteral("SELECT COUNT(*) FROM DISCIPLINATEMPORAL_GUARDADA "
                                            "WHERE CodSemanticoDisciplina = 'FIS901'");
    const QString gravada = QStringLiteral("SELECT COUNT(*) > 0 FROM DISCIPLINATEMPORAL_GUARDADA "
                                           "WHERE CodSemanticoDisciplina = 'FIS901'");
    atividade(db, 11, ensino::kDisciplina, {{2004011}}, 200);
    abre(11);
    ASSERT_NE(janela(), nullptr);
    aciona("ActionNovo");
    digita("edAtivNome", QStringLiteral("Mecânica Quântica"));
    preencheMenosONome(QStringLiteral("fis901"), 200);
    novasMensagens();
    cortaQuando(gravada);
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(),
              QStringList{QStringLiteral(
                  "Os dados foram salvos, mas a janela não pôde ser atualizada: a conexão com o "
                  "servidor foi perdida logo após a gravação. Não salve de novo. A conexão será "
                  "refeita na próxima ação; se o problema continuar, feche e abra o programa.")});
    EXPECT_EQ(count(gravadas), 1);
    EXPECT_EQ(campo<QLineEdit>("edAtivNome")->text(), QStringLiteral("Mecânica Quântica"));
    EXPECT_EQ(janela()->FrameAtual()->PageControl()->currentWidget(),
              janela()->FrameAtual()->PaginaConteudo());
    EXPECT_EQ(barra(), QStringLiteral("00011"));
}

// A new discipline starts with no level ticked and is saved with exactly the
// levels ticked, none when none is.
TEST_F(JanelaAtividadeTest, ANewDisciplineKeepsOnlyTheLevelsTicked)
{
    struct Caso
    {
        QStringList marcadas;
        QString gravados;
    };
    const Caso casos[] = {
        {{QStringLiteral("cbDoutorado")}, QStringLiteral("1")},
        {{}, QString()},
        {{QStringLiteral("cbMestradoAcademico"), QStringLiteral("cbMestradoProfissionalizante")},
         QStringLiteral("2 3")}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.marcadas.join(QLatin1Char(' ')).toStdString());
        novo("BtDisciplina");
        ASSERT_NE(janela(), nullptr);
        for (const char* caixa :
             {"cbDoutorado", "cbMestradoAcademico", "cbMestradoProfissionalizante"}) {
            auto* b = campo<QAbstractButton>(caixa);
            EXPECT_FALSE(b->isChecked()) << caixa;
            if (c.marcadas.contains(QString::fromLatin1(caixa)))
                QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
        }
        digita("edAtivNome", QStringLiteral("Mecânica Quântica"));
        preencheMenosONome(QStringLiteral("FIS901"), 200);
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList());
        const db::RowSet r = db::select(
            db, QStringLiteral("SELECT CodNivelCursoPG FROM DISCIPLINATEMPORALNIVELCURSOPG "
                               "ORDER BY CodNivelCursoPG"));
        QStringList gravados;
        for (int i = 0; i < r.size(); ++i)
            gravados << r.value(i, 0).toString();
        EXPECT_EQ(gravados.join(QLatin1Char(' ')), c.gravados);
        // The first syllabus given up removes the activity again.
        messages->answer(QMessageBox::Yes);
        aciona("ActionCancelar");
        novasMensagens();
        ASSERT_EQ(atividades(), 0);
    }
}

// The code checks of the kinds: a discipline's within its unit, a seminar's
// across every unit; a special topic takes no CodCAPES.
TEST_F(JanelaAtividadeTest, CodeChecksByKind)
{
    atividade(db, 10, ensino::kDisciplina, {{2004011}}, 200, 2, 50);
    atividade(db, 11, ensino::kDisciplina, {{2004011}}, 300, 2, 51);
    const struct
    {
        const char* botao;
        QString codigo;
        qlonglong orgao;
        QString mensagem; // empty: saved
    } casos[] = {
        {"BtDisciplina", QStringLiteral("AT10"), 200,
         QStringLiteral("Código não pode ser igual ao código de outra atividade deste órgão!")},
        {"BtDisciplina", QStringLiteral("AT11"), 200, {}},
        {"BtSeminario", QStringLiteral("AT11"), 200,
         QStringLiteral("Código não pode ser igual ao código de outra atividade da \r\n"
                        "pós-graduação da Qorva!")},
        {"BtTopico", QStringLiteral("TOP1"), 200, {}},
    };
    int nome = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo.toStdString() + " " + c.botao);
        const int antes = atividades();
        novo(c.botao);
        ASSERT_NE(janela(), nullptr);
        digita("edAtivNome", QStringLiteral("Atividade Nova %1").arg(++nome));
        preencheMenosONome(c.codigo, c.orgao);
        aciona("ActionSalvar");
        if (c.mensagem.isEmpty()) {
            EXPECT_EQ(atividades(), antes + 1);
        } else {
            EXPECT_EQ(novasMensagens().value(0), c.mensagem);
            EXPECT_EQ(atividades(), antes);
        }
        novasMensagens();
        // Whatever is under way is dropped with the window.
        messages->answer(QMessageBox::Yes);
        principal->mdiArea()->closeAllSubWindows();
        settle();
        novasMensagens();
    }
    EXPECT_TRUE(db::selectValue(db, QStringLiteral("SELECT CodCAPES FROM ATIVIDADEENSINO WHERE "
                                                   "CodTipoAtivEnsino = 'C'"))
                    .isNull());
}

// Without the right to insert, "Novo" says so and writes nothing; the
// window still opens.
TEST_F(JanelaAtividadeTest, NovoWithoutTheRightWritesNothing)
{
    principal->usuario.Gerencia = false;
    principal->usuario.Permissoes = {frame::Permissao{QStringLiteral("pg0029"), false, true, true}};
    todas([](QDialog& d) { d.findChild<QPushButton*>(QStringLiteral("SBNovo"))->click(); });
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Usuário sem permissão para inclusão")});
    ASSERT_NE(janela(), nullptr);
    EXPECT_EQ(atividades(), 0);
}

// Closing the kind question without a kind closes the window.
TEST_F(JanelaAtividadeTest, ClosingTheKindQuestionClosesTheWindow)
{
    novo("");
    settle();
    EXPECT_EQ(janela(), nullptr);
    EXPECT_TRUE(principal->mdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(atividades(), 0);
}

// An ended version cannot start a new one; a tab change while editing is
// refused with the window's words.
TEST_F(JanelaAtividadeTest, EndedVersionsAndTabChangesWhileEditing)
{
    atividade(db, 10, ensino::kDisciplina, {{2004011, 2005012}}, 200);
    atividade(db, 11, ensino::kDisciplina, {{2004011}}, 200);
    abre(10);
    ASSERT_NE(janela(), nullptr);
    aciona("ActionAlterar");
    EXPECT_EQ(novasMensagens(),
              QStringList{QStringLiteral("Não é possivel alterar uma Atividade de Ensino com "
                                         "Data de Fim preenchida!")});
    EXPECT_EQ(barra(), QStringLiteral("11100"));

    abre(11);
    // A new activity given up leaves the one shown before.
    aciona("ActionNovo");
    EXPECT_EQ(campo<QLineEdit>("edAtivNome")->text(), QString());
    aciona("ActionCancelar");
    EXPECT_EQ(campo<QLineEdit>("edAtivNome")->text(), QStringLiteral("Atividade 11"));
    aciona("ActionAlterar");
    EXPECT_EQ(barra(), QStringLiteral("00011"));
    QTabWidget* tipos = janela()->findChild<QTabWidget*>(QStringLiteral("PageControlAtividade"));
    tipos->setCurrentIndex(1);
    EXPECT_EQ(novasMensagens(),
              QStringList{QStringLiteral("Você não pode mudar de Atividade de Ensino\r enquanto "
                                         "está atualizando uma Atividade!")});
    EXPECT_EQ(tipos->currentIndex(), 0);
    QTabWidget* abas = janela()->FrameAtual()->PageControl();
    abas->setCurrentIndex(1);
    EXPECT_EQ(novasMensagens(),
              QStringList{QStringLiteral("É necessário salvar antes de poder mudar de aba!")});
    EXPECT_EQ(abas->currentIndex(), 0);
    aciona("ActionCancelar");
}

// The search of the toolbar closes the window and searches again; a seminar
// found shows only its tab, with its data.
TEST_F(JanelaAtividadeTest, SeminarFoundShowsOnlyItsTab)
{
    atividade(db, 10, ensino::kDisciplina, {{2004011}}, 200);
    atividade(db, 11, ensino::kSeminario, {{2004011}}, 300);
    abre(10, "ActionAtivEnsinoAtivas");
    ASSERT_NE(janela(), nullptr);
    dialogs->addScript(
        [](QDialog& d) { escolheNaPesquisa(d, QStringLiteral("CodAtividadeEnsino"), 11); });
    aciona("ActionLocaliza");
    ASSERT_NE(janela(), nullptr);
    QTabWidget* tipos = janela()->findChild<QTabWidget*>(QStringLiteral("PageControlAtividade"));
    EXPECT_EQ(tipos->currentIndex(), 1);
    EXPECT_EQ(QList<bool>({tipos->isTabVisible(0), tipos->isTabVisible(1), tipos->isTabVisible(2)}),
              QList<bool>({false, true, false}));
    EXPECT_EQ(janela()->windowTitle(), QStringLiteral("Atividade de Ensino - Seminário"));
    EXPECT_EQ(campo<QLineEdit>("edAtivNome")->text(), QStringLiteral("Atividade 11"));
}

// A double click on the summary opens the long-text window; editing, what
// is written there comes back to the summary and is saved with the version.
TEST_F(JanelaAtividadeTest, SummaryEditedInTheLongTextWindow)
{
    novo("BtSeminario");
    ASSERT_NE(janela(), nullptr);
    digita("edAtivNome", QStringLiteral("Seminário Novo"));
    preencheMenosONome(QStringLiteral("SEM1"), 200);
    auto* sumula = campo<QPlainTextEdit>("MemoSumula");
    sumula->parentWidget()->parentWidget()->show();
    QTest::mouseDClick(sumula->viewport(), Qt::LeftButton);
    settle();
    auto* editor = principal->findChild<QWidget*>(QStringLiteral("FAtividadeEnsinoSumula"));
    ASSERT_NE(editor, nullptr);
    auto* texto = editor->findChild<QPlainTextEdit*>(QStringLiteral("edCampo"));
    EXPECT_EQ(texto->toPlainText(), QStringLiteral("Súmula"));
    texto->setPlainText(QStringLiteral("Súmula longa"));
    editor->findChild<QPushButton*>(QStringLiteral("BotaoFechar"))->click();
    settle();
    EXPECT_EQ(sumula->toPlainText(), QStringLiteral("Súmula longa"));
    // Back on the activity window.
    principal->mdiArea()->setActiveSubWindow(
        qobject_cast<QMdiSubWindow*>(janela()->parentWidget()));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(
        db::selectValue(db, QStringLiteral("SELECT Sumula FROM DISCIPLINATEMPORAL")).toString(),
        QStringLiteral("Súmula longa"));
}

// The summary typed in the long-text window, the window still open beside
// the activity window, is saved with the activity by every way of saving;
// "Cancelar" closes the long-text window and writes nothing. Each case goes
// on from what the one before left.
TEST_F(JanelaAtividadeTest, TheLongTextWindowStillOpenIsSavedAndCancelDropsIt)
{
    atividade(db, 10, ensino::kSeminario, {{2005012}}, 200);
    using testsupport::ViaSalvar;
    const struct
    {
        std::optional<ViaSalvar> via; // none: Cancelar
        int inicio;                   // the new version's
        const char* digitado;
        const char* gravada;
    } casos[] = {
        {ViaSalvar::Barra, 2005022, "Pela barra", "Pela barra"},
        {ViaSalvar::Menu, 2006012, "Pelo menu", "Pelo menu"},
        {ViaSalvar::Atalho, 2006022, "Pelo atalho", "Pelo atalho"},
        {std::nullopt, 0, "Cancelado", "Pelo atalho"},
    };
    abre(10);
    ASSERT_NE(janela(), nullptr);
    novasMensagens();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.via ? testsupport::nomeDaVia(*c.via) : "Cancelar");
        QPlainTextEdit* texto = alteraEAbreSumula(c.inicio);
        ASSERT_NE(texto, nullptr);
        QPointer<QWidget> longo = texto->parentWidget();
        QTest::keyClick(texto, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(texto, QString::fromUtf8(c.digitado));
        ASSERT_TRUE(longo) << "the long-text window runs beside the activity window";
        testsupport::voltaESalvaPor(*principal, *janela(), campo<QLineEdit>("edAtivNome"), c.via);
        settle();
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_FALSE(longo) << "closed by the save or the cancel";
        EXPECT_EQ(barra().left(2), QStringLiteral("11")) << "browsing again";
        EXPECT_EQ(db::selectValue(db, QStringLiteral("SELECT Sumula FROM DISCIPLINATEMPORAL "
                                                     "ORDER BY PeriodoLetivoInicio DESC LIMIT 1"))
                      .toString(),
                  QString::fromUtf8(c.gravada));
        EXPECT_EQ(campo<QPlainTextEdit>("MemoSumula")->toPlainText(), QString::fromUtf8(c.gravada));
    }
}

// The activity window closed while the summary is typed in the long-text
// window beside it asks once, by its close button or by "Fechar Todas
// Janelas": "Não" keeps both windows and the text, which a save writes;
// "Sim" closes both without another word and writes nothing.
TEST_F(JanelaAtividadeTest, ClosingWithTheSummaryTypedInTheLongTextWindowAsksOnceForBoth)
{
    atividade(db, 10, ensino::kSeminario, {{2005012}}, 200);
    const struct
    {
        const char* nome;
        bool todas; // "Fechar Todas Janelas", else the window's close button
        QMessageBox::StandardButton resposta;
        int inicio; // the new version's
    } casos[] = {
        {"close button, Yes", false, QMessageBox::Yes, 2005022},
        {"close button, No", false, QMessageBox::No, 2005022},
        {"close all, Yes", true, QMessageBox::Yes, 2006012},
        {"close all, No", true, QMessageBox::No, 2006012},
    };
    const auto ultima = [&] {
        return db::selectValue(db, QStringLiteral("SELECT Sumula FROM DISCIPLINATEMPORAL ORDER "
                                                  "BY PeriodoLetivoInicio DESC LIMIT 1"))
            .toString();
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        if (!janela())
            abre(10);
        ASSERT_NE(janela(), nullptr);
        QPointer<TFormAtividadeEnsino> aberta(janela());
        const QString lida = ultima();
        novasMensagens();
        QPlainTextEdit* texto = alteraEAbreSumula(c.inicio);
        ASSERT_NE(texto, nullptr);
        QPointer<QWidget> longo = texto->parentWidget();
        QTest::keyClick(texto, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(texto, QStringLiteral(" digitada"));
        messages->answer(c.resposta);
        if (c.todas)
            fechaTodasJanelas();
        else
            aberta->parentWidget()->close();
        settle();
        EXPECT_EQ(novasMensagens(),
                  QStringList{QStringLiteral("Há Dados em edição, que serão PERDIDOS caso "
                                             "prossiga fechamento.\nFechar ainda assim?")});
        EXPECT_EQ(ultima(), lida);
        if (c.resposta == QMessageBox::Yes) {
            EXPECT_FALSE(aberta);
            EXPECT_FALSE(longo) << "the long-text window goes with its window";
            continue;
        }
        ASSERT_TRUE(aberta);
        ASSERT_TRUE(longo) << "kept with what was typed";
        EXPECT_EQ(texto->toPlainText(), lida + QStringLiteral(" digitada"));
        testsupport::voltaESalvaPor(*principal, *aberta, campo<QLineEdit>("edAtivNome"),
                                    testsupport::ViaSalvar::Barra);
        settle();
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(ultima(), lida + QStringLiteral(" digitada"));
    }
}

// While the summary's long-text window is open the summary's box is
// read-only, and a second double click brings that window forward instead
// of opening another, editable as it was, with what was typed there or, with
// nothing typed yet, the text loaded again; closed, it gives its text to the
// box, editable again.
TEST_F(JanelaAtividadeTest, ASecondDoubleClickOnTheSummaryBringsItsLongTextWindowForward)
{
    atividade(db, 10, ensino::kSeminario, {{2005012}}, 200);
    const struct
    {
        const char* antes; // typed before the second double click
        int inicio;        // the new version's
    } casos[] = {{" na janela", 2005022}, {"", 2006012}};
    abre(10);
    ASSERT_NE(janela(), nullptr);
    auto* sumula = campo<QPlainTextEdit>("MemoSumula");
    for (const auto& c : casos) {
        SCOPED_TRACE(*c.antes ? "typed before" : "nothing typed");
        const QString lida = sumula->toPlainText();
        QPlainTextEdit* texto = alteraEAbreSumula(c.inicio);
        ASSERT_NE(texto, nullptr);
        QPointer<QWidget> longo = texto->parentWidget();
        EXPECT_EQ(ativa(), longo.data());
        QTest::keyClick(texto, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(texto, QString::fromUtf8(c.antes));
        EXPECT_TRUE(sumula->isReadOnly());

        principal->mdiArea()->setActiveSubWindow(
            qobject_cast<QMdiSubWindow*>(janela()->parentWidget()));
        settle();
        QTest::mouseDClick(sumula->viewport(), Qt::LeftButton);
        settle();
        EXPECT_EQ(janelas<frame::TFAtividadeEnsinoSumula>().size(), 1);
        EXPECT_EQ(ativa(), longo.data()) << "brought forward";
        EXPECT_FALSE(texto->isReadOnly());
        EXPECT_TRUE(sumula->isReadOnly());
        const QString digitada = lida + QString::fromUtf8(c.antes) + QStringLiteral(" depois");
        testsupport::foca(texto);
        QTest::keyClick(texto, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(texto, QStringLiteral(" depois"));
        EXPECT_EQ(texto->toPlainText(), digitada);

        longo->findChild<QPushButton*>(QStringLiteral("BotaoFechar"))->click();
        settle();
        EXPECT_FALSE(longo);
        EXPECT_FALSE(sumula->isReadOnly());
        EXPECT_EQ(sumula->toPlainText(), digitada);
        testsupport::voltaESalvaPor(*principal, *janela(), campo<QLineEdit>("edAtivNome"),
                                    testsupport::ViaSalvar::Barra);
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(db::selectValue(db, QStringLiteral("SELECT Sumula FROM DISCIPLINATEMPORAL "
                                                     "ORDER BY PeriodoLetivoInicio DESC LIMIT 1"))
                      .toString(),
                  digitada);
    }
}

// In the main window of a small screen the summary's long-text window opens
// whole inside the main window's area, its title and "Fechar" in sight.
TEST_F(JanelaAtividadeTest, TheSummarysLongTextWindowOpensWholeOnASmallScreen)
{
    principal->showNormal();
    principal->resize(1024, 700);
    settle();
    atividade(db, 10, ensino::kSeminario, {{2005012}}, 200);
    abre(10);
    ASSERT_NE(janela(), nullptr);
    QTest::mouseDClick(campo<QPlainTextEdit>("MemoSumula")->viewport(), Qt::LeftButton);
    settle();
    auto* longo = qobject_cast<frame::TFAtividadeEnsinoSumula*>(ativa());
    ASSERT_NE(longo, nullptr);
    confereInteira(*longo);
}

// A right click on any long text of a frame offers the clipboard on that
// text: browsing, a cut leaves the text as read; editing, cut and paste
// move text between the texts.
TEST_F(JanelaAtividadeTest, LongTextPopupActsOnItsText)
{
    atividade(db, 10, ensino::kSeminario, {{2004011}}, 200);
    abre(10);
    ASSERT_NE(janela(), nullptr);
    const QString recortar = QStringLiteral("Recortar (Ctrl + X)");
    const QString tudo = QStringLiteral("Selecionar Tudo");
    const QStringList itens{recortar, QStringLiteral("Copiar (Ctrl + C)"),
                            QStringLiteral("Colar (Ctrl + V)"), tudo};
    for (const char* nome : {"MemoSumula", "MemoObjetivo", "MemoBibliografia", "MemoConteudo",
                             "MemoAvaliacao", "MemoMetodoTrabalho"})
        EXPECT_EQ(popup(campo<QPlainTextEdit>(nome)), itens) << nome;

    QApplication::clipboard()->setText(QStringLiteral("antes"));
    auto* sumula = campo<QPlainTextEdit>("MemoSumula");
    popup(sumula, tudo);
    popup(sumula, recortar);
    EXPECT_EQ(sumula->toPlainText(), QStringLiteral("Súmula"));
    popup(sumula, QStringLiteral("Colar (Ctrl + V)"));
    EXPECT_EQ(sumula->toPlainText(), QStringLiteral("Súmula"));
    popup(sumula, QStringLiteral("Copiar (Ctrl + C)"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Súmula"));

    aciona("ActionAlterar");
    auto* objetivo = campo<QPlainTextEdit>("MemoObjetivo");
    popup(objetivo, tudo);
    popup(objetivo, recortar);
    EXPECT_EQ(objetivo->toPlainText(), QString());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Objetivo"));
    popup(sumula, tudo);
    popup(sumula, QStringLiteral("Colar (Ctrl + V)"));
    EXPECT_EQ(sumula->toPlainText(), QStringLiteral("Objetivo"));
    aciona("ActionCancelar");
    EXPECT_EQ(novasMensagens(), QStringList());
}

class PreRequisitoTest : public JanelaAtividadeTest
{
protected:
    void SetUp() override
    {
        JanelaAtividadeTest::SetUp();
        const std::pair<int, const char*> requeridas[] = {
            {20, "Estatística"}, {21, "Probabilidade"}, {22, "Análise"}};
        for (const auto& [codigo, nome] : requeridas) {
            atividade(db, codigo, ensino::kDisciplina, {{2004011}}, 200);
            db::exec(
                db,
                QStringLiteral("UPDATE ATIVIDADEENSINO SET NomeAtividadeEnsino = :N WHERE "
                               "CodAtividadeEnsino = :A"),
                {{QStringLiteral("N"), QString::fromUtf8(nome)}, {QStringLiteral("A"), codigo}});
        }
    }

    // A set of the activity with its groups of components.
    void conjunto(qlonglong atividadeCodigo, const QList<std::pair<int, int>>& componentes,
                  int inicio = 2004011)
    {
        db::exec(db,
                 QStringLiteral("INSERT INTO PREREQPG (CodAtividadeEnsino, PeriodoLetivoInicio) "
                                "VALUES (:A, :I)"),
                 {{QStringLiteral("A"), atividadeCodigo}, {QStringLiteral("I"), inicio}});
        QMap<int, int> numero;
        for (const auto& [grupo, requerida] : componentes) {
            if (!numero.contains(grupo))
                db::exec(db,
                         QStringLiteral("INSERT INTO GRUPOPREREQPG (CodAtividadeEnsino, "
                                        "PeriodoLetivoInicio, CodGrupoPreRequisitoPG) VALUES "
                                        "(:A, :I, :G)"),
                         {{QStringLiteral("A"), atividadeCodigo},
                          {QStringLiteral("I"), inicio},
                          {QStringLiteral("G"), grupo}});
            db::exec(db,
                     QStringLiteral("INSERT INTO COMPONENTEGRUPOPREREQPG (CodAtividadeEnsino, "
                                    "PeriodoLetivoInicio, CodGrupoPreRequisitoPG, "
                                    "CodComponentePreReqPG, CodAtivPreReq, CodTipoAvaliacao) "
                                    "VALUES (:A, :I, :G, :C, :R, '1')"),
                     {{QStringLiteral("A"), atividadeCodigo},
                      {QStringLiteral("I"), inicio},
                      {QStringLiteral("G"), grupo},
                      {QStringLiteral("C"), ++numero[grupo]},
                      {QStringLiteral("R"), requerida}});
        }
    }

    void aba(const char* nome)
    {
        QWidget* frame = janela()->FrameAtual();
        janela()->FrameAtual()->PageControl()->setCurrentWidget(
            frame->findChild<QWidget*>(QString::fromLatin1(nome)));
        settle();
    }

    // Each component control on (1) or off (0), in the order of the row.
    QString controles() const
    {
        QString out;
        for (const char* nome :
             {"BtNovoComponente", "BtSalvaComponente", "BtDeletaComponente", "BtCancelaComponente",
              "edGrupo", "BtAtividadePreReq", "GridComponentes", "BtVisualizaNome"})
            out += campo<QWidget>(nome)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return out;
    }

    // The expression the prerequisite tab shows with names.
    QString expressao()
    {
        aba("TabPreRequisito");
        QString texto;
        dialogs->addScript([&texto](QDialog& d) {
            texto = d.findChild<QPlainTextEdit*>(QStringLiteral("Memo"))->toPlainText();
            d.accept();
        });
        auto* b = campo<QPushButton>("BtVisualizaNome");
        EXPECT_TRUE(b->isEnabled());
        b->click();
        settle();
        return texto;
    }

    // The activities the components of the activity's sets require, by
    // group, as stored in the table.
    QList<int> requeridas(qlonglong atividade,
                          const QString& tabela = QStringLiteral("COMPONENTEGRUPOPREREQPG"))
    {
        const db::RowSet r =
            db::select(db,
                       QStringLiteral("SELECT CodAtivPreReq FROM %1 WHERE CodAtividadeEnsino "
                                      "= :A ORDER BY CodGrupoPreRequisitoPG")
                           .arg(tabela),
                       {{QStringLiteral("A"), atividade}});
        QList<int> out;
        for (int i = 0; i < r.size(); ++i)
            out << r.value(i, 0).toInt();
        return out;
    }
};

// A discipline reads a group's components as all required and the groups as
// alternatives; the other kinds the other way round; a group number without
// components shows empty parentheses.
TEST_F(PreRequisitoTest, ExpressionsByKind)
{
    const struct
    {
        char tipo;
        QList<std::pair<int, int>> componentes;
        QString esperada;
    } casos[] = {
        {ensino::kDisciplina,
         {{1, 20}, {1, 21}, {2, 22}},
         QStringLiteral("(Estatística E Probabilidade) OU (Análise)")},
        {ensino::kTopico, {{1, 20}, {1, 21}}, QStringLiteral("Estatística OU Probabilidade")},
        {ensino::kSeminario, {{1, 20}, {3, 22}}, QStringLiteral("(Estatística) E () E (Análise)")},
    };
    qlonglong codigo = 30;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.esperada.toStdString());
        atividade(db, ++codigo, c.tipo, {{2004011}}, 200);
        conjunto(codigo, c.componentes);
        abre(codigo);
        ASSERT_NE(janela(), nullptr);
        EXPECT_EQ(expressao(), c.esperada);
    }
}

// The component controls a person meets on the prerequisite tab, by kind:
// browsing a set, adding a component, writing a new set, and without a set.
// Read as "Novo Salva Deleta Cancelar, group, activity, list, expression".
TEST_F(PreRequisitoTest, ComponentControlsByKindAndState)
{
    const char* semConjunto = "00000010";
    const struct
    {
        char tipo;
        const char* navegando;
        const char* incluindo;
    } casos[] = {
        {ensino::kDisciplina, "10100011", "01011101"},
        {ensino::kSeminario, "11110111", "01011111"},
        {ensino::kTopico, "11110111", "01011111"},
    };
    qlonglong codigo = 30;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        atividade(db, ++codigo, c.tipo, {{2004011}}, 200);
        conjunto(codigo, {{1, 20}, {1, 21}});
        abre(codigo);
        ASSERT_NE(janela(), nullptr);
        aba("TabPreRequisito");
        EXPECT_EQ(controles(), QString::fromLatin1(c.navegando));
        campo<QPushButton>("BtNovoComponente")->click();
        EXPECT_EQ(controles(), QString::fromLatin1(c.incluindo));
        campo<QPushButton>("BtCancelaComponente")->click();
        EXPECT_EQ(controles(), QString::fromLatin1(c.navegando));
        aciona("ActionNovo");
        EXPECT_EQ(controles(), QString::fromLatin1(semConjunto));
        aciona("ActionCancelar");
        EXPECT_EQ(controles(), QString::fromLatin1(c.navegando));
        EXPECT_EQ(novasMensagens(), QStringList());

        atividade(db, codigo + 100, c.tipo, {{2004011}}, 200);
        abre(codigo + 100);
        aba("TabPreRequisito");
        EXPECT_EQ(controles(), QString::fromLatin1(semConjunto));
    }
}

// The seminar frame changes the current component's activity in place:
// "Cancelar" drops the change, "Salva" writes it. A discipline's set without
// components still offers "Deleta", which finds nothing to delete.
TEST_F(PreRequisitoTest, ComponentChangedInPlaceAndEmptySetDelete)
{
    atividade(db, 31, ensino::kSeminario, {{2004011}}, 200);
    conjunto(31, {{1, 20}, {2, 21}});
    abre(31);
    ASSERT_NE(janela(), nullptr);
    aba("TabPreRequisito");
    auto* lista = campo<QTableWidget>("GridComponentes");
    lista->setCurrentCell(1, 0);
    escolhe("BtAtividadePreReq", "CodAtividadeEnsino", 22);
    EXPECT_EQ(lista->item(1, 1)->text(), QStringLiteral("Análise"));
    campo<QPushButton>("BtCancelaComponente")->click();
    EXPECT_EQ(lista->item(1, 1)->text(), QStringLiteral("Probabilidade"));
    lista->setCurrentCell(1, 0);
    escolhe("BtAtividadePreReq", "CodAtividadeEnsino", 22);
    campo<QPushButton>("BtSalvaComponente")->click();
    settle();
    EXPECT_EQ(novasMensagens(), QStringList());
    const db::RowSet r = db::select(
        db, QStringLiteral("SELECT CodGrupoPreRequisitoPG, CodAtivPreReq FROM "
                           "COMPONENTEGRUPOPREREQPG WHERE CodAtividadeEnsino = 31 ORDER BY "
                           "CodGrupoPreRequisitoPG"));
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(QList<int>({r.value(0, 1).toInt(), r.value(1, 1).toInt()}), QList<int>({20, 22}));

    atividade(db, 32, ensino::kDisciplina, {{2004011}}, 200);
    conjunto(32, {});
    abre(32);
    aba("TabPreRequisito");
    auto* deleta = campo<QPushButton>("BtDeletaComponente");
    ASSERT_TRUE(deleta->isEnabled());
    deleta->click();
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Não há itens para exclusão!")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PREREQPG WHERE CodAtividadeEnsino = 32")),
              1);
}

// The prerequisite window rewrites the set from its list: saving twice
// keeps one copy of each component.
TEST_F(PreRequisitoTest, SavingTwiceInTheHistoryKeepsOneCopy)
{
    atividade(db, 31, ensino::kDisciplina, {{2004011}}, 200);
    conjunto(31, {{1, 20}, {1, 21}, {2, 22}});
    abre(31);
    ASSERT_NE(janela(), nullptr);
    janela()->FrameAtual()->PageControl()->setCurrentWidget(
        janela()->FrameAtual()->findChild<QWidget*>(QStringLiteral("TabPreRequisito")));
    dialogs->addScript([](QDialog& d) {
        auto* salva = d.findChild<QPushButton*>(QStringLiteral("BtSalvaComponente"));
        ASSERT_TRUE(salva->isEnabled());
        salva->click();
        salva->click();
        d.accept();
    });
    campo<QPushButton>("BtHistoricoPreReq")->click();
    settle();
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM COMPONENTEGRUPOPREREQPG WHERE "
                                   "CodAtividadeEnsino = 31")),
              3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GRUPOPREREQPG WHERE "
                                   "CodAtividadeEnsino = 31")),
              2);
}

// The prerequisite window moves a set to a later start with its groups and
// components.
TEST_F(PreRequisitoTest, HistoryMovesASetWithItsComponents)
{
    atividade(db, 31, ensino::kDisciplina, {{2004012}}, 200);
    conjunto(31, {{1, 20}, {1, 21}, {2, 22}}, 2004012);
    abre(31);
    ASSERT_NE(janela(), nullptr);
    aba("TabPreRequisito");
    dialogs->addScript([](QDialog& d) {
        d.findChild<QPushButton*>(QStringLiteral("BtAltera"))->click();
        d.findChild<QToolButton*>(QStringLiteral("BtPeriodoInicio"))->click();
        d.findChild<QPushButton*>(QStringLiteral("BtSalva"))->click();
        d.accept();
    });
    dialogs->addScript(
        [](QDialog& d) { escolheNaPesquisa(d, QStringLiteral("CodPeriodoLetivo"), 2005012); });
    campo<QPushButton>("BtHistoricoPreReq")->click();
    settle();
    EXPECT_EQ(novasMensagens(), QStringList());
    const auto sob = [this](const char* tabela, int inicio) {
        return count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CodAtividadeEnsino = 31 AND "
                                    "PeriodoLetivoInicio = %2")
                         .arg(QLatin1String(tabela))
                         .arg(inicio));
    };
    for (const auto& [tabela, linhas] : {std::pair{"PREREQPG", 1}, std::pair{"GRUPOPREREQPG", 2},
                                         std::pair{"COMPONENTEGRUPOPREREQPG", 3}}) {
        EXPECT_EQ(sob(tabela, 2005012), linhas) << tabela;
        EXPECT_EQ(sob(tabela, 2004012), 0) << tabela;
    }
}

// A move the database fails says the words with the cause and keeps the
// period typed: Salva again writes it, and the next move goes through.
TEST_F(PreRequisitoTest, AFailedHistoryMoveSaysWhyAndKeepsThePeriodTyped)
{
    atividade(db, 31, ensino::kDisciplina, {{2004012}}, 200);
    conjunto(31, {{1, 20}}, 2004012);
    abre(31);
    ASSERT_NE(janela(), nullptr);
    aba("TabPreRequisito");
    QStringList falhou, guardado, seguinte;
    dialogs->addScript([&](QDialog& d) {
        const auto clica = [&d](const char* nome) {
            d.findChild<QAbstractButton*>(QLatin1String(nome))->click();
            settle();
        };
        clica("BtAltera");
        clica("BtPeriodoInicio");
        const QStringList desfaz =
            chaveDuplicadaAoGravar(db, QStringLiteral("PREREQPG"), QStringLiteral("INSERT"));
        novasMensagens();
        clica("BtSalva");
        falhou = novasMensagens();
        for (const QString& sql : desfaz)
            exec(sql);
        clica("BtSalva");
        guardado = novasMensagens();
        clica("BtAltera");
        clica("BtPeriodoInicio");
        clica("BtSalva");
        seguinte = novasMensagens();
        d.accept();
    });
    for (const int periodo : {2005012, 2005022})
        dialogs->addScript([periodo](QDialog& d) {
            escolheNaPesquisa(d, QStringLiteral("CodPeriodoLetivo"), periodo);
        });
    campo<QPushButton>("BtHistoricoPreReq")->click();
    settle();
    EXPECT_EQ(falhou, QStringList{QStringLiteral("Não foi possível realizar salvamento!\n") +
                                  kChaveDuplicada});
    EXPECT_EQ(guardado, QStringList());
    EXPECT_EQ(seguinte, QStringList());
    EXPECT_EQ(count(QStringLiteral("SELECT PeriodoLetivoInicio FROM PREREQPG")), 2005022);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PREREQPG")), 1);
}

// Leaving the prerequisite tab while a set is being written asks first: No
// stays, Yes drops the set.
TEST_F(PreRequisitoTest, LeavingTheTabWhileWritingASetAsks)
{
    atividade(db, 31, ensino::kDisciplina, {{2004012}}, 200);
    abre(31);
    ASSERT_NE(janela(), nullptr);
    aba("TabPreRequisito");
    aciona("ActionNovo");
    EXPECT_EQ(barra(), QStringLiteral("00011"));
    QTabWidget* abas = janela()->FrameAtual()->PageControl();
    const QString pergunta =
        QStringLiteral("Você perderá as alterações feitas! \r\n                  "
                       "\r\n           Deseja Continuar?");
    messages->answer(QMessageBox::No);
    abas->setCurrentIndex(0);
    EXPECT_EQ(novasMensagens(), QStringList{pergunta});
    EXPECT_EQ(abas->currentWidget()->objectName(), QStringLiteral("TabPreRequisito"));
    messages->answer(QMessageBox::Yes);
    abas->setCurrentIndex(0);
    EXPECT_EQ(novasMensagens(), QStringList{pergunta});
    EXPECT_EQ(abas->currentIndex(), 0);
    EXPECT_EQ(barra(), QStringLiteral("11100"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PREREQPG")), 0);
}

// A component's save the database fails says "Não foi possível realizar
// salvamento!" with the cause in the same box; the activity chosen stays in
// the list, nothing is written, and Salva again writes it.
TEST_F(PreRequisitoTest, AFailedComponentSaveSaysWhyAndKeepsTheChoice)
{
    const QString tabela = QStringLiteral("COMPONENTEGRUPOPREREQPG");
    const bool postgres = testsupport::testEngine() == db::Engine::Postgres;
    const struct
    {
        const char* nome;
        bool soPostgres;
        std::function<QStringList()> falha; // the statements that undo it
        QString causa;
    } casos[] = {
        {"a duplicate key", false,
         [&] { return chaveDuplicadaAoGravar(db, tabela, QStringLiteral("INSERT")); },
         kChaveDuplicada},
        {"the session lost before the commit", true,
         [&] { return sessaoPerdidaAoGravar(db, tabela, QStringLiteral("INSERT")); },
         kSessaoPerdidaAoGravar},
    };
    qlonglong codigo = 30;
    for (const auto& c : casos) {
        if (c.soPostgres && !postgres)
            continue;
        SCOPED_TRACE(c.nome);
        atividade(db, ++codigo, ensino::kSeminario, {{2004011}}, 200);
        conjunto(codigo, {{1, 20}, {2, 21}});
        abre(codigo);
        ASSERT_NE(janela(), nullptr);
        aba("TabPreRequisito");
        auto* lista = campo<QTableWidget>("GridComponentes");
        lista->setCurrentCell(1, 0);
        escolhe("BtAtividadePreReq", "CodAtividadeEnsino", 22);
        const QStringList desfaz = c.falha();
        novasMensagens();
        campo<QPushButton>("BtSalvaComponente")->click();
        settle();
        for (const QString& sql : desfaz)
            exec(sql);
        EXPECT_EQ(novasMensagens(),
                  QStringList{QStringLiteral("Não foi possível realizar salvamento!\n") + c.causa});
        EXPECT_EQ(lista->item(1, 1)->text(), QStringLiteral("Análise"));
        EXPECT_EQ(requeridas(codigo), QList<int>({20, 21}));

        campo<QPushButton>("BtSalvaComponente")->click();
        settle();
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(requeridas(codigo), QList<int>({20, 22}));
    }
}

// The session ends at the first reading of the components after their
// commit (PostgreSQL): the component is stored once and told saved, the
// list shows it as stored, and the next change is written over it.
TEST_F(PreRequisitoTest, AComponentStoredWhenTheSessionEndsIsToldSavedAndTheNextIsWritten)
{
    if (testsupport::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "a SQLite connection has no server session to lose";
    atividade(db, 31, ensino::kSeminario, {{2004011}}, 200);
    conjunto(31, {{1, 20}, {2, 21}});
    cortaAposGravar(QStringLiteral("COMPONENTEGRUPOPREREQPG"));
    const QString guardada = QStringLiteral("COMPONENTEGRUPOPREREQPG_GUARDADA");
    abre(31);
    ASSERT_NE(janela(), nullptr);
    aba("TabPreRequisito");
    auto* lista = campo<QTableWidget>("GridComponentes");
    lista->setCurrentCell(1, 0);
    escolhe("BtAtividadePreReq", "CodAtividadeEnsino", 22);
    cortaQuando(QStringLiteral("SELECT COUNT(*) > 0 FROM COMPONENTEGRUPOPREREQPG_GUARDADA WHERE "
                               "CodAtividadeEnsino = 31 AND CodAtivPreReq = 22"));
    novasMensagens();
    campo<QPushButton>("BtSalvaComponente")->click();
    settle();
    EXPECT_EQ(novasMensagens(), QStringList{janelatest::kSalvoSemAtualizar});
    EXPECT_EQ(requeridas(31, guardada), QList<int>({20, 22}));
    EXPECT_EQ(lista->item(1, 1)->text(), QStringLiteral("Análise"));

    lista->setCurrentCell(0, 0);
    escolhe("BtAtividadePreReq", "CodAtividadeEnsino", 21);
    campo<QPushButton>("BtSalvaComponente")->click();
    settle();
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(requeridas(31, guardada), QList<int>({21, 22}));
}

// The same for a component's deletion: deleted once and told so, the list
// read again without it, and the next deletion goes through.
TEST_F(PreRequisitoTest, AComponentDeletedWhenTheSessionEndsIsToldSoAndTheNextDeletionWorks)
{
    if (testsupport::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "a SQLite connection has no server session to lose";
    atividade(db, 31, ensino::kSeminario, {{2004011}}, 200);
    conjunto(31, {{1, 20}, {2, 21}, {3, 22}});
    cortaAposGravar(QStringLiteral("COMPONENTEGRUPOPREREQPG"));
    const QString guardada = QStringLiteral("COMPONENTEGRUPOPREREQPG_GUARDADA");
    const QString pergunta = QStringLiteral("Confirmar exclusão?");
    abre(31);
    ASSERT_NE(janela(), nullptr);
    aba("TabPreRequisito");
    auto* lista = campo<QTableWidget>("GridComponentes");
    lista->setCurrentCell(1, 0);
    cortaQuando(QStringLiteral("SELECT COUNT(*) = 0 FROM COMPONENTEGRUPOPREREQPG_GUARDADA WHERE "
                               "CodAtividadeEnsino = 31 AND CodAtivPreReq = 21"));
    novasMensagens();
    messages->answer(QMessageBox::Yes);
    campo<QPushButton>("BtDeletaComponente")->click();
    settle();
    EXPECT_EQ(novasMensagens(),
              (QStringList{pergunta,
                           QStringLiteral("O registro foi excluído, mas a janela não pôde ser "
                                          "atualizada: a conexão com o servidor foi perdida logo "
                                          "após a exclusão. A conexão será refeita na próxima "
                                          "ação; se o problema continuar, feche e abra o "
                                          "programa.")}));
    EXPECT_EQ(requeridas(31, guardada), QList<int>({20, 22}));
    ASSERT_EQ(lista->rowCount(), 2);
    EXPECT_EQ(lista->item(1, 1)->text(), QStringLiteral("Análise"));

    lista->setCurrentCell(0, 0);
    messages->answer(QMessageBox::Yes);
    campo<QPushButton>("BtDeletaComponente")->click();
    settle();
    EXPECT_EQ(novasMensagens(), QStringList{pergunta});
    EXPECT_EQ(requeridas(31, guardada), QList<int>({22}));
}

} // namespace

namespace {

using namespace ensinotest;

// Deactivating and reactivating from the data tab write the version shown
// only while it holds every column as read, compared as stored: a summary
// another program stored in Latin-1 bytes stays byte for byte and is no
// reason for a refusal; another desk's change since is refused with the
// usual message and nothing is written.
TEST_F(JanelaAtividadeTest, DeactivationAndReactivationCompareTheVersionAsStored)
{
    const QString latin1 = u8("53FA6D756C61"); // "Súmula" in Latin-1
    const struct
    {
        const char* nome;
        bool bytes;            // the summary in Latin-1 bytes (SQLite only)
        int fimLido;           // the version's end when read; 0 open
        const char* outraMesa; // :A is the case's activity
        const char* fim;       // the version's end after the click
    } casos[] = {
        {"deactivated", false, 0, nullptr, "2006012"},
        {"deactivated, the summary in Latin-1", true, 0, nullptr, "2006012"},
        {"deactivated after another desk's change", false, 0,
         "UPDATE DISCIPLINATEMPORAL SET NomeDisciplina = 'Da outra mesa' WHERE "
         "CodAtividadeEnsino = :A",
         "null"},
        {"deactivated after another desk's change, the summary in Latin-1", true, 0,
         "UPDATE DISCIPLINATEMPORAL SET Objetivo = 'Da outra mesa' WHERE CodAtividadeEnsino = :A",
         "null"},
        {"reactivated", false, 2005012, nullptr, "null"},
        {"reactivated, the summary in Latin-1", true, 2005012, nullptr, "null"},
        {"reactivated after another desk's change", false, 2005012,
         "UPDATE DISCIPLINATEMPORAL SET Sumula = 'Da outra mesa' WHERE CodAtividadeEnsino = :A",
         "2005012"},
    };
    const bool sqlite = testsupport::testEngine() == db::Engine::Sqlite;
    qlonglong codigo = 10;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.bytes && !sqlite)
            continue; // PostgreSQL stores only valid UTF-8
        const db::Params a{{u8("A"), ++codigo}};
        atividade(db, codigo, ensino::kDisciplina, {{2004012, c.fimLido}}, 200);
        if (c.bytes)
            db::exec(db,
                     u8("UPDATE DISCIPLINATEMPORAL SET Sumula = CAST(X'%1' AS TEXT) WHERE "
                        "CodAtividadeEnsino = :A")
                         .arg(latin1),
                     a);
        abre(codigo);
        ASSERT_NE(janela(), nullptr);
        if (c.outraMesa)
            db::exec(db, u8(c.outraMesa), a);
        if (c.fimLido == 0) {
            dialogs->addScript(
                [](QDialog& d) { escolheNaPesquisa(d, u8("CodPeriodoLetivo"), 2006012); });
            auto* desativa = campo<QPushButton>("BtDesativar");
            ASSERT_TRUE(desativa->isVisible() && desativa->isEnabled());
            desativa->click();
        } else {
            auto* reativa = campo<QPushButton>("BtReativar");
            ASSERT_TRUE(reativa->isVisible() && reativa->isEnabled());
            reativa->click();
        }
        settle();
        const QStringList mostradas = novasMensagens();
        if (!c.outraMesa) {
            EXPECT_EQ(mostradas, QStringList());
        } else {
            ASSERT_EQ(mostradas.size(), 1);
            EXPECT_TRUE(mostradas.first().contains(
                u8("O registro foi alterado ou excluído por outro usuário")))
                << mostradas.first().toStdString();
        }
        EXPECT_EQ(db::selectValue(db,
                                  u8("SELECT COALESCE(CAST(PeriodoLetivoFim AS VARCHAR(10)), "
                                     "'null') FROM DISCIPLINATEMPORAL WHERE "
                                     "CodAtividadeEnsino = :A"),
                                  a)
                      .toString(),
                  u8(c.fim));
        if (c.bytes) {
            EXPECT_EQ(db::selectValue(db,
                                      u8("SELECT hex(CAST(Sumula AS BLOB)) || ' ' || "
                                         "typeof(Sumula) FROM DISCIPLINATEMPORAL WHERE "
                                         "CodAtividadeEnsino = :A"),
                                      a)
                          .toString(),
                      latin1 + u8(" text"));
        }
    }
}

// A set whose end another program stored as a text, or a fraction, in the
// integer column is compared as stored: the tab closes it with a new set
// and deletes it, the history moves it with its end untouched (kept as
// stored); another desk's change of it since is refused with the usual
// message and nothing is written.
TEST_F(PreRequisitoTest, ASetWhoseEndIsNotAnIntegerIsClosedDeletedAndMoved)
{
    if (testsupport::testEngine() != db::Engine::Sqlite)
        GTEST_SKIP() << "PostgreSQL stores only integers in an integer column";
    enum class Acao { Novo, Exclui, Move };
    const struct
    {
        const char* nome;
        const char* fimGuardado; // SQL
        Acao acao;
        const char* outraMesa; // :A is the case's activity
        const char* fica;      // start-end:storage class, by start
    } casos[] = {
        {"closed by a new set", "'aberto'", Acao::Novo, nullptr,
         "2004012-2005012:integer 2005022-null:null"},
        {"deleted", "'aberto'", Acao::Exclui, nullptr, ""},
        {"deleted, a fraction", "2005012.5", Acao::Exclui, nullptr, ""},
        {"moved", "'aberto'", Acao::Move, nullptr, "2005012-aberto:text"},
        {"closed after another desk's change", "'aberto'", Acao::Novo,
         "UPDATE PREREQPG SET PeriodoLetivoFim = 'fechado' WHERE CodAtividadeEnsino = :A",
         "2004012-fechado:text"},
        {"deleted after another desk's change, a fraction", "2005012.5", Acao::Exclui,
         "UPDATE PREREQPG SET PeriodoLetivoFim = 2005012.25 WHERE CodAtividadeEnsino = :A",
         "2004012-2005012.25:real"},
    };
    qlonglong codigo = 30;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const db::Params a{{u8("A"), ++codigo}};
        atividade(db, codigo, ensino::kDisciplina, {{2004012}}, 200);
        conjunto(codigo, {}, 2004012);
        db::exec(db,
                 u8("UPDATE PREREQPG SET PeriodoLetivoFim = %1 WHERE CodAtividadeEnsino = :A")
                     .arg(QLatin1String(c.fimGuardado)),
                 a);
        abre(codigo);
        ASSERT_NE(janela(), nullptr);
        aba("TabPreRequisito");
        if (c.outraMesa)
            db::exec(db, u8(c.outraMesa), a);
        switch (c.acao) {
        case Acao::Novo:
            aciona("ActionNovo");
            escolhe("BtPeriodoInicioPreReq", "CodPeriodoLetivo", 2005022);
            aciona("ActionSalvar");
            break;
        case Acao::Exclui:
            messages->answer(QMessageBox::Yes);
            aciona("ActionExcluir");
            break;
        case Acao::Move:
            dialogs->addScript([](QDialog& d) {
                d.findChild<QPushButton*>(u8("BtAltera"))->click();
                d.findChild<QToolButton*>(u8("BtPeriodoInicio"))->click();
                d.findChild<QPushButton*>(u8("BtSalva"))->click();
                d.accept();
            });
            dialogs->addScript(
                [](QDialog& d) { escolheNaPesquisa(d, u8("CodPeriodoLetivo"), 2005012); });
            campo<QPushButton>("BtHistoricoPreReq")->click();
            settle();
            break;
        }
        QStringList mostradas = novasMensagens();
        mostradas.removeAll(u8("Confirma Exclusão?"));
        if (!c.outraMesa) {
            EXPECT_EQ(mostradas, QStringList());
        } else {
            ASSERT_EQ(mostradas.size(), 1);
            EXPECT_TRUE(mostradas.first().contains(
                u8("O registro foi alterado ou excluído por outro usuário")))
                << mostradas.first().toStdString();
            if (c.acao == Acao::Novo)
                aciona("ActionCancelar");
        }
        const db::RowSet r =
            db::select(db,
                       u8("SELECT PeriodoLetivoInicio || '-' || COALESCE(PeriodoLetivoFim, "
                          "'null') || ':' || typeof(PeriodoLetivoFim) FROM PREREQPG WHERE "
                          "CodAtividadeEnsino = :A ORDER BY PeriodoLetivoInicio"),
                       a);
        QStringList guardado;
        for (int i = 0; i < r.size(); ++i)
            guardado << r.value(i, 0).toString();
        EXPECT_EQ(guardado.join(QLatin1Char(' ')), u8(c.fica));
    }
}

// A component whose number another program stored as a text or a fraction
// in the integer column is compared as stored: the seminar's tab changes it
// in place and saves the set, the discipline's tab deletes it; another
// desk's change of the component since is refused with the usual message
// and nothing is written.
TEST_F(PreRequisitoTest, AComponentNumberedByATextOrAFractionIsChangedAndDeleted)
{
    const bool sqlite = testsupport::testEngine() == db::Engine::Sqlite;
    const struct
    {
        const char* nome;
        const char* numero;    // SQL: the second component's number as stored
        bool exclui;           // the discipline deletes it; else the seminar changes it
        const char* outraMesa; // :A is the case's activity
        const char* fica;      // group:number:activity of each component
    } casos[] = {
        {"changed, a text", "'um'", false, nullptr, "1:1:20 2:1:22"},
        {"changed, a fraction", "1.5", false, nullptr, "1:1:20 2:1:22"},
        {"deleted, a text", "'um'", true, nullptr, "1:1:20"},
        {"deleted, a fraction", "1.5", true, nullptr, "1:1:20"},
        {"changed after another desk's change", "1", false,
         "UPDATE COMPONENTEGRUPOPREREQPG SET CodTipoAvaliacao = '2' WHERE "
         "CodAtividadeEnsino = :A AND CodAtivPreReq = 21",
         "1:1:20 2:1:21"},
        {"deleted after another desk's change", "1", true,
         "UPDATE COMPONENTEGRUPOPREREQPG SET CodTipoAvaliacao = '2' WHERE "
         "CodAtividadeEnsino = :A AND CodAtivPreReq = 21",
         "1:1:20 2:1:21"},
    };
    qlonglong codigo = 40;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        if (!sqlite && qstrcmp(c.numero, "1") != 0)
            continue; // PostgreSQL stores only integers in an integer column
        const db::Params a{{u8("A"), ++codigo}};
        atividade(db, codigo, c.exclui ? ensino::kDisciplina : ensino::kSeminario, {{2004011}},
                  200);
        conjunto(codigo, {{1, 20}, {2, 21}});
        db::exec(db,
                 u8("UPDATE COMPONENTEGRUPOPREREQPG SET CodComponentePreReqPG = %1 WHERE "
                    "CodAtividadeEnsino = :A AND CodAtivPreReq = 21")
                     .arg(QLatin1String(c.numero)),
                 a);
        abre(codigo);
        ASSERT_NE(janela(), nullptr);
        aba("TabPreRequisito");
        auto* lista = campo<QTableWidget>("GridComponentes");
        ASSERT_EQ(lista->rowCount(), 2);
        lista->setCurrentCell(1, 0);
        if (c.outraMesa)
            db::exec(db, u8(c.outraMesa), a);
        if (c.exclui) {
            messages->answer(QMessageBox::Yes);
            campo<QPushButton>("BtDeletaComponente")->click();
        } else {
            escolhe("BtAtividadePreReq", "CodAtividadeEnsino", 22);
            campo<QPushButton>("BtSalvaComponente")->click();
        }
        settle();
        QStringList mostradas = novasMensagens();
        mostradas.removeAll(u8("Confirmar exclusão?"));
        confereRecusa(mostradas, c.outraMesa != nullptr);
        const db::RowSet r =
            db::select(db,
                       u8("SELECT CodGrupoPreRequisitoPG || ':' || CodComponentePreReqPG || ':' "
                          "|| CodAtivPreReq FROM COMPONENTEGRUPOPREREQPG WHERE "
                          "CodAtividadeEnsino = :A ORDER BY CodGrupoPreRequisitoPG, "
                          "CodComponentePreReqPG"),
                       a);
        QStringList guardado;
        for (int i = 0; i < r.size(); ++i)
            guardado << r.value(i, 0).toString();
        EXPECT_EQ(guardado.join(QLatin1Char(' ')), u8(c.fica));
    }
}

} // namespace
