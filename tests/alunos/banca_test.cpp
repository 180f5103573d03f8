/*
 * Drives the committee dialog TFormBanca, and in one test the examiner dialog TFormExaminador,
 * through their widgets and datasets, then checks the messages shown, the dialog's result and the
 * rows stored. A typical test prepares rows, opens the window with abre(), acts through clica,
 * marca and escolheConceito, and confirms or cancels. Dialogs opened on top are answered by
 * scripts queued beforehand in dialogos, and questions by messages->answer. The later tests mostly
 * follow the legal instruments linked to a committee and settle when dropping, replacing or
 * cancelling a link also deletes the instrument.
 */
#include "alunos/formbanca.h"
#include "alunos/formexaminador.h"
#include "components/diplomalegal/dadosdiplomalegal.h"
#include "components/diplomalegal/formdiplomalegal.h"
#include "frame/direitos.h"
#include "platform/db/dberror.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/dbwidgets.h"
#include "tests/alunos/commitincerto.h"
#include "tests/alunos/textos.h"
#include "tests/support/construtores.h"
#include "tests/support/falhasimulada.h"
#include "tests/support/janelafixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <functional>
#include <memory>

namespace {

using alunos::TFormBanca;

using alunostest::u8;

// The dialog's general words for a save that failed. They come as the first line of a box that
// also gives the cause, or as a message of their own after the one about blank examiner rows.
const QString kFalha = u8("Não foi possivel confirmar modificação em banca!");

// Ana (501), link 2, activity 1; Bruno (502) has an activity of his own.
class BancaTest : public janelatest::JanelaTest
{
protected:
    void SetUp() override
    {
        JanelaTest::SetUp();
        principal->usuario.EscopoTotal = true;
        // Carla's code. A saved committee must show it in UsuarioUltimaAtualizacao, which sets the
        // person at the desk apart from the student, 501.
        principal->usuario.CodPessoa = QStringLiteral("503");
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
        // The first entry spells out std::pair and so fixes the element type; the bare braces
        // after it could not be deduced alone. The name is bound once as :N and fills both name
        // columns.
        for (const auto& [codigo, nome] : {std::pair{501, "ANA ALUNA"},
                                           {502, "BRUNO ALUNO"},
                                           {503, "CARLA DOCENTE"},
                                           {504, "DORA COLABORADORA"}})
            db::exec(db,
                     u8("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, NomeConsulta) VALUES "
                        "(:C, :N, :N)"),
                     {{QStringLiteral("C"), codigo}, {QStringLiteral("N"), u8(nome)}});
        exec(u8("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, DataIngresso, "
                "CodTipoAluno) VALUES (501, 2, 100, '2023-03-01', 1), "
                "(502, 1, 100, '2024-03-01', 1)"));
        exec(u8("INSERT INTO ACOMPANHAATIVIDADEENSINOPG (CodPessoa, NrSeqAlunoCursoPG, "
                "NrSeqAcompanhaAtividade, DataInicio, Titulo) VALUES "
                "(501, 2, 1, '2024-05-02', 'Trabalho'), "
                "(502, 1, 1, '2024-05-02', 'Outro')"));
    }

    void banca(int nr, const char* tipo, const char* aprovado = nullptr, int pessoa = 501,
               int vinculo = 2)
    {
        // Writes the row straight to the table, past the dialog's checks. The activity is fixed at
        // 1, and the defaults point to Ana's link 2. Without aprovado an empty QVariant is bound,
        // which stores NULL, the value behind "Nenhum".
        db::exec(db,
                 u8("INSERT INTO BANCACURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
                    "NrSeqAcompanhaAtividade, NrSeqBancaCursoPG, TipoBanca, IndicadorAprovado) "
                    "VALUES (:P, :V, 1, :N, :T, :A)"),
                 {{QStringLiteral("P"), pessoa},
                  {QStringLiteral("V"), vinculo},
                  {QStringLiteral("N"), nr},
                  {QStringLiteral("T"), u8(tipo)},
                  {QStringLiteral("A"), aprovado ? QVariant(u8(aprovado)) : QVariant()}});
    }

    std::unique_ptr<TFormBanca> abre()
    {
        // The three numbers are person, link and activity; which committee opens is left to the
        // window. Messages from opening, or left by an earlier window of the same test, are
        // drained at the end, so the next novasMensagens() returns just what the test itself
        // caused.
        auto janela =
            std::make_unique<TFormBanca>(principal->contexto(), principal.get(), 501, 2, 1);
        janela->show();
        settle();
        novasMensagens();
        return janela;
    }

    template <class T> static T* filho(QWidget& w, const char* nome)
    {
        // GoogleTest's ASSERT macros need a void function, so a missing child is recorded by name
        // with EXPECT and the null pointer goes back to the caller. Names must match the widget's
        // objectName.
        T* c = w.findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }

    static void clica(QWidget& w, const char* nome) { filho<QAbstractButton>(w, nome)->click(); }

    // A radio group's choice as a click on its button.
    static void marca(QWidget& w, const char* grupo, int botao)
    {
        // click() emits the button's clicked signal, as a person's click does, while setChecked()
        // would not. In RadioAprovado the buttons are 0 Sim, 1 Não and 2 Nenhum.
        filho<ui::DBRadioGroup>(w, grupo)->button(botao)->click();
    }

    static void escolheConceito(QWidget& w, const char* texto)
    {
        // QComboBox emits activated for a person's choice but not for setCurrentIndex, so the
        // signal is emitted by hand; without it a handler tied to activated would not run. The
        // text must be in the list, as findText gives -1 for one that is not.
        auto* combo = filho<QComboBox>(w, "ComboConceito");
        const int i = combo->findText(u8(texto));
        combo->setCurrentIndex(i);
        emit combo->activated(i);
    }

    // Counts over all of Ana's links and activities, so 0 means that a refused save left no
    // committee at all.
    int bancas() { return count(u8("SELECT COUNT(*) FROM BANCACURSOPG WHERE CodPessoa = 501")); }

    // Minutes of the commission, "Ata 1" (PG00000001), issued by unit 10.
    void ata1DaUnidade()
    {
        // The two tests that pick existing minutes call this before they open the window. The key
        // it inserts, PG00000001, is the one they later hand to escolheAta.
        exec(u8("INSERT INTO ADMINI.ORGAOQORVA (CodOrgao, TipoOrgao) VALUES (10, 23)"));
        exec(u8(
            "INSERT INTO ADMINI.TIPODIPLOMALEGAL (TipoDiplomaLegal, DenominacaoTipoDiplomaLegal) "
            "VALUES (16, 'Ata de Comissão')"));
        exec(u8("INSERT INTO ADMINI.DIPLOMALEGAL (DiplomaLegal, TipoDiplomaLegal, "
                "IdentificacaoDocumento, OrgaoEmissor, DataEmissao) VALUES ('PG00000001', 16, "
                "'Ata 1', 10, '2025-03-01')"));
    }

    // The instrument dialog's search, the minutes of the key chosen there,
    // then OK.
    void escolheAta(const QString& chave)
    {
        // Scripts are queued in the order in which the dialogs open. This one serves the
        // instrument dialog; its click on BBLocaliza opens the search, which the second script
        // answers, and BBOk is clicked once the search has closed. Call escolheAta before the
        // click on BotaoDiploma.
        dialogos->addScript([](QDialog& d) {
            filho<QAbstractButton>(d, "BBLocaliza")->click();
            filho<QAbstractButton>(d, "BBOk")->click();
        });
        // The key is captured by value because the script runs after escolheAta has returned. The
        // search text "Ata" may match several minutes; the key decides which one is taken.
        dialogos->addScript([chave](QDialog& d) {
            filho<QLineEdit>(d, "EditAcha")->setText(u8("Ata"));
            filho<QPushButton>(d, "btLocaliza")->click();
            escolheNaPesquisa(d, u8("DiplomaLegal"), chave);
        });
    }

    // New minutes registered in the instrument dialog, issued by `orgao`.
    void novaAta(const QString& identificacao, int orgao)
    {
        dialogos->addScript([identificacao, orgao](QDialog& d) {
            // The cast is unchecked, so the next dialog to open after this call must be the
            // instrument dialog. It gives access to the dataset MDDipLegal, whose fields are set
            // directly instead of through their widgets.
            auto& dialogo = static_cast<diplomalegal::TFCompDiplomaLegal&>(d);
            filho<QAbstractButton>(d, "BBNovo")->click();
            db::DataSet& m = dialogo.MDDipLegal;
            m.field(QStringLiteral("DataEmissao")).setValue(QDate(2025, 3, 2));
            m.field(QStringLiteral("IdentificacaoDocumento")).setValue(identificacao);
            m.field(QStringLiteral("OrgaoEmissor")).setValue(orgao);
            m.field(QStringLiteral("AssuntoDiplomaLegal")).setValue(u8("Banca"));
            // OK registers the minutes at once, before the committee is confirmed. Cancelling or
            // replacing them later therefore has to delete a stored row.
            filho<QAbstractButton>(d, "BBOk")->click();
        });
    }

    // Takes the place of the runner that shows modal dialogs for as long as the fixture lives, so
    // a nested dialog is answered by a script instead of waiting for a person.
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
};

TEST_F(BancaTest, OpensTheGreatestFinalCommitteeOrANewOneAfterAnyType)
{
    struct Caso
    {
        const char* nome;
        std::vector<std::pair<int, const char*>> bancas;
        qlonglong esperado;
    };
    // With no committee the new one gets number 1. A project committee numbered 1 is not opened,
    // yet it uses up its number, so the new one is 2. Of finals 1 and 3 the greater, 3, is opened,
    // whatever the project committee 2 between them.
    const std::vector<Caso> casos = {{"none", {}, 1},
                                     {"only a project committee", {{1, "P"}}, 2},
                                     {"final 1 and 3", {{1, "F"}, {3, "F"}, {2, "P"}}, 3}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        exec(u8("DELETE FROM BANCACURSOPG"));
        // Just number 1 is stored as approved. In the last case the window would show "Sim" if it
        // opened committee 1 by mistake, so the check on "Nenhum" below also tells 1 from 3.
        for (const auto& [nr, tipo] : c.bancas)
            banca(nr, tipo, nr == 1 ? "S" : nullptr);
        auto janela = abre();
        EXPECT_EQ(janela->NrSeqBanca(), c.esperado);
        // A stored NULL approval and a new committee both show "Nenhum".
        EXPECT_TRUE(filho<ui::DBRadioGroup>(*janela, "RadioAprovado")->button(2)->isChecked());
        janela->reject();
    }
}

TEST_F(BancaTest, NenhumIsStoredAsNullAndTheWindowCloses)
{
    // No committee is stored, so this is a new one, which already opens on "Nenhum". Going to
    // "Sim" and back gives the approval a value first and then takes it away, which a lone click
    // on "Nenhum" would not do.
    auto janela = abre();
    marca(*janela, "RadioAprovado", 0);
    marca(*janela, "RadioAprovado", 2);
    escolheConceito(*janela, "NI");
    clica(*janela, "BotaoConfirma");
    EXPECT_EQ(janela->result(), QDialog::Accepted);
    // The window chose number 1 and type F by itself; the test typed neither. The approval has to
    // be a real NULL and not an empty string.
    const db::RowSet r =
        db::select(db, u8("SELECT TipoBanca, IndicadorAprovado, Conceito, UsuarioUltimaAtualizacao "
                          "FROM BANCACURSOPG WHERE CodPessoa = 501 AND NrSeqBancaCursoPG = 1"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.value(0, 0).toString(), u8("F"));
    EXPECT_TRUE(r.value(0, 1).isNull());
    EXPECT_EQ(r.value(0, 2).toString(), u8("NI"));
    EXPECT_EQ(r.value(0, 3).toLongLong(), 503);
}

TEST_F(BancaTest, AGradeThatContradictsTheApprovalIsEmptied)
{
    const QString aviso = u8("Conceito não corresponde à situação escolhida acima!");
    struct Caso
    {
        int aprovado; // button: 0 Sim, 1 Não
        const char* conceito;
        bool fica;
    };
    // D and FF do not go with "Sim", and A does not go with "Não". B fits "Sim", D fits "Não", and
    // NI fits both. A refused grade brings the warning and is emptied in the field and in the
    // combo box alike.
    for (const Caso& c :
         {Caso{0, "D", false}, Caso{0, "FF", false}, Caso{1, "A", false}, Caso{1, "NI", true},
          Caso{0, "NI", true}, Caso{0, "B", true}, Caso{1, "D", true}}) {
        SCOPED_TRACE(std::string(c.conceito) + (c.aprovado ? " Não" : " Sim"));
        auto janela = abre();
        marca(*janela, "RadioAprovado", c.aprovado);
        escolheConceito(*janela, c.conceito);
        EXPECT_EQ(novasMensagens(), c.fica ? QStringList{} : QStringList{aviso});
        EXPECT_EQ(janela->QueryBanca.field(QStringLiteral("Conceito")).asString(),
                  c.fica ? u8(c.conceito) : QString());
        EXPECT_EQ(filho<QComboBox>(*janela, "ComboConceito")->currentText(),
                  c.fica ? u8(c.conceito) : QString());
        // A choice was made and not saved, so leaving asks whether to lose it; the answer has to
        // be queued before reject(). The question itself counts as a message, which the next
        // abre() drains.
        messages->answer(QMessageBox::Yes);
        janela->reject();
    }
    // Changing the approval afterwards empties a grade that no longer fits.
    auto janela = abre();
    marca(*janela, "RadioAprovado", 0);
    escolheConceito(*janela, "A");
    marca(*janela, "RadioAprovado", 1);
    // The field may hold NULL or an empty string here; both count as no grade.
    EXPECT_TRUE(janela->QueryBanca.field(QStringLiteral("Conceito")).isNull() ||
                janela->QueryBanca.field(QStringLiteral("Conceito")).asString().isEmpty());
    messages->answer(QMessageBox::Yes);
    janela->reject();
}

TEST_F(BancaTest, PraiseVoteNeedsApproval)
{
    auto janela = abre();
    marca(*janela, "RadioAprovado", 1);
    // Button 0 asks for the praise vote. With the approval at "Não" the two contradict each other,
    // and the check at confirm refuses the save.
    marca(*janela, "RadioVotoLouvor", 0);
    clica(*janela, "BotaoConfirma");
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("Situação não consiste com Voto de Louvor!\nVerifique!")});
    EXPECT_EQ(bancas(), 0);
    EXPECT_TRUE(janela->isVisible());
    // The praise vote is still marked, so this repeats the save with "Nenhum" in place of "Não".
    marca(*janela, "RadioAprovado", 2);
    clica(*janela, "BotaoConfirma");
    EXPECT_EQ(bancas(), 0) << "Nenhum is not an approval";
    messages->answer(QMessageBox::Yes);
    janela->reject();
}

TEST_F(BancaTest, DefenceAfterHomologationIsRefusedTheSameDaySaves)
{
    // Register code 16 is the homologation. Its DataInicio, 10 June, is the date the defence is
    // compared with.
    exec(u8("INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, NomeRegistroAluno) "
            "VALUES (16, 'Homologação')"));
    exec(u8("INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqRegistroAlunoPG, "
            "CodRegistroAluno, DataInicio) VALUES (501, 2, 1, 16, '2025-06-10')"));
    auto janela = abre();
    janela->QueryBanca.field(QStringLiteral("DataDefesa")).setValue(QDate(2025, 6, 11));
    clica(*janela, "BotaoConfirma");
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("Data de defesa deve ser inferior à data de homologação!")});
    EXPECT_EQ(bancas(), 0);
    // edit() comes before the date is set again after the refusal; the first assignment, right
    // after opening, does without it.
    janela->QueryBanca.edit();
    // The limit is inclusive: 11 June is refused against a homologation of 10 June, and 10 June
    // itself is saved, although the message speaks of an earlier date.
    janela->QueryBanca.field(QStringLiteral("DataDefesa")).setValue(QDate(2025, 6, 10));
    clica(*janela, "BotaoConfirma");
    EXPECT_EQ(novasMensagens(), QStringList{});
    EXPECT_EQ(bancas(), 1);
    EXPECT_EQ(janela->result(), QDialog::Accepted);
}

// A statement that fails behind a button reaches the person as an error and
// the dialog goes on: the same button saves once the cause is gone.
TEST_F(BancaTest, AFailingQueryBehindConfirmIsSaidAndTheDialogGoesOn)
{
    auto janela = abre();
    // With a defence date set, confirming has to look up the homologation in REGISTROALUNOPG.
    // Renaming that table makes the lookup fail before the committee is written.
    janela->QueryBanca.field(QStringLiteral("DataDefesa")).setValue(QDate(2025, 6, 11));
    exec(u8("ALTER TABLE REGISTROALUNOPG RENAME TO REGISTROAUSENTE"));
    // Announces the error to the message double before the click that causes it.
    messages->expectInternalError();
    clica(*janela, "BotaoConfirma");
    EXPECT_EQ(novasMensagens().size(), 1);
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(bancas(), 0);
    exec(u8("ALTER TABLE REGISTROAUSENTE RENAME TO REGISTROALUNOPG"));
    // Nothing is typed again: the window still holds the date, so the same click now goes through.
    clica(*janela, "BotaoConfirma");
    EXPECT_EQ(novasMensagens(), QStringList{});
    EXPECT_EQ(bancas(), 1);
    EXPECT_EQ(janela->result(), QDialog::Accepted);
}

// A committee not stored says the dialog's words and the cause in one box;
// one whose COMMIT's outcome cannot be known (PostgreSQL) says only that,
// with how to look. The dialog stays with what was typed.
TEST_F(BancaTest, ACommitteeNotStoredOrNotKnownIsSaidInOneBox)
{
    // An unknown COMMIT outcome is tried on PostgreSQL alone; on the other engine the loop skips
    // that case.
    const bool pg = testsupport::testEngine() == db::Engine::Postgres;
    const struct
    {
        const char* caso;
        bool soPostgres;
        // The fault is built by a function so that it starts at the moment of the click and not
        // when the table is filled. shared_ptr<void> hides two unrelated types and still runs the
        // right destructor.
        std::function<std::shared_ptr<void>()> falha;
        std::function<bool(const QString&)> dito;
        int bancas; // stored after it
    } casos[] = {
        {"not stored", false,
         [&] {
             return std::make_shared<testsupport::FalhaAoInserir>(principalDb, u8("BANCACURSOPG"));
         },
         [](const QString& t) {
             return t.startsWith(kFalha + QLatin1Char('\n')) && t.contains(u8("falha simulada"));
         },
         0},
        {"not known", true,
         [&] { return std::make_shared<alunostest::CommitIncerto>(principalDb, db); },
         [](const QString& t) { return t == db::commitOutcomeUnknown().text(); }, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        if (c.soPostgres && !pg)
            continue;
        exec(u8("DELETE FROM BANCACURSOPG"));
        auto janela = abre();
        escolheConceito(*janela, "A");
        {
            // The inner block ends the fault right after the click, before the messages are read,
            // the window is closed and the next case deletes its rows.
            const std::shared_ptr<void> falha = c.falha();
            clica(*janela, "BotaoConfirma");
        }
        const QStringList m = novasMensagens();
        ASSERT_EQ(m.size(), 1) << m.join(u'|').toStdString();
        EXPECT_TRUE(c.dito(m.first())) << m.first().toStdString();
        EXPECT_TRUE(janela->isVisible());
        // In the unknown case the row is there, 1, although the window stayed open and reported no
        // success. This is why its message must not claim that the committee was not stored.
        EXPECT_EQ(bancas(), c.bancas);
        messages->answer(QMessageBox::Yes);
        janela->close();
        novasMensagens();
    }
}

TEST_F(BancaTest, ABlankExaminerRowRefusesTheWholeSave)
{
    // An existing final committee, approved and without a grade. Grade A fits the approval, so the
    // blank examiner row is the one thing that can refuse the save.
    banca(1, "F", "S");
    auto janela = abre();
    escolheConceito(*janela, "A");
    clica(*janela, "BotaoIncluiExaminador");
    clica(*janela, "BotaoConfirma");
    EXPECT_EQ(novasMensagens(),
              (QStringList{u8("Não é possível incluir registro de examinador com nome em branco!\n"
                              "Exclua a(s) linha(s) em branco e salve novamente!"),
                           kFalha}));
    EXPECT_TRUE(janela->isVisible());
    // Both counts are needed: no examiner was written, and the committee's own change, the grade,
    // was held back with it.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM EXAMINADORBANCACURSOPG")), 0);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM BANCACURSOPG WHERE Conceito IS NOT NULL")), 0);
    // Leaving now asks first; No keeps the window.
    messages->answer(QMessageBox::No);
    clica(*janela, "BotaoCancela");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Alterações serão perdidas, deseja continuar?")});
    EXPECT_TRUE(janela->isVisible());
}

TEST_F(BancaTest, ExaminersChosenInTheSearchAreNumberedAfterTheWholeActivity)
{
    banca(1, "P");
    banca(2, "F");
    // Examiner 7 belongs to committee 1, while the window opens the final committee 2. The new
    // examiners must still start at 8: the numbers run over the activity, not the committee.
    exec(u8("INSERT INTO EXAMINADORBANCACURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
            "NrSeqAcompanhaAtividade, NrSeqBancaCursoPG, NrSeqExaminadorBancaCursoPG, "
            "CodPessoaExaminadorQorva) VALUES (501, 2, 1, 1, 7, 503)"));
    exec(u8("INSERT INTO PESSOAEXTERNAENSINO (CodPessoaExterna, NomePessoaExterna, NomeConsulta, "
            "Instituicao) VALUES (900, 'DORA EXTERNA', 'DORA EXTERNA', 'UFX')"));
    exec(u8("INSERT INTO COLABORADOR (CodPessoa, NrSeq, DataInicio, CodOrgao) "
            "VALUES (504, 3, '2020-01-01', 10)"));
    auto janela = abre();
    // "DOR" matches both Doras, so a column value picks the row: NrSeq 3 is the collaborator 504,
    // and Vinculo "Externo" is the outside person 900.
    for (const auto& [campo, valor] :
         {std::pair{"NrSeq", QVariant(3)}, {"Vinculo", QVariant(QStringLiteral("Externo"))}}) {
        // The init-captures copy the loop's values into the script, which runs later, when
        // BotaoExaminador opens the search.
        dialogos->addScript([campo = QString::fromLatin1(campo), valor = valor](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("EditAcha"))->setText(QStringLiteral("DOR"));
            d.findChild<QPushButton*>(QStringLiteral("btLocaliza"))->click();
            escolheNaPesquisa(d, campo, valor);
        });
        clica(*janela, "BotaoIncluiExaminador");
        clica(*janela, "BotaoExaminador");
    }
    clica(*janela, "BotaoConfirma");
    EXPECT_EQ(novasMensagens(), QStringList{});
    const db::RowSet r = db::select(
        db, u8("SELECT NrSeqExaminadorBancaCursoPG, CodPessoaExaminadorQorva, NrSeqColaborador, "
               "CodExaminadorExterno FROM EXAMINADORBANCACURSOPG WHERE NrSeqBancaCursoPG = 2 "
               "ORDER BY NrSeqExaminadorBancaCursoPG"));
    ASSERT_EQ(r.size(), 2);
    // The collaborator is stored by person code and NrSeqColaborador. The outside person goes into
    // CodExaminadorExterno and leaves the person code NULL.
    EXPECT_EQ(r.value(0, 0).toLongLong(), 8);
    EXPECT_EQ(r.value(0, 1).toLongLong(), 504);
    EXPECT_EQ(r.value(0, 2).toLongLong(), 3);
    EXPECT_EQ(r.value(1, 0).toLongLong(), 9);
    EXPECT_EQ(r.value(1, 3).toLongLong(), 900);
    EXPECT_TRUE(r.value(1, 1).isNull());
}

// A confirmation another desk's change refused reads the committee, its
// examiners and links again at once: the dialog shows what is stored now,
// and the change made again is saved.
TEST_F(BancaTest, AfterARefusalTheCommitteeIsReadAgainAndARetrySaves)
{
    banca(1, "F");
    // The click on the first row makes it the current one before the delete button is used. It
    // goes to the viewport, since that is where an item view receives its mouse events.
    const auto removePrimeiro = [](TFormBanca& j) {
        auto* grade = filho<ui::DBGrid>(j, "DBGridExaminador");
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                          grade->visualRect(grade->model()->index(0, 0)).center());
        clica(j, "BotaoExcluiExaminador");
    };
    const auto aprova = [](TFormBanca& j) { marca(j, "RadioAprovado", 0); };
    // "approved|place|examiner:person ...", "-" for none.
    const auto gravado = [this] {
        // Reads the state back as one string: "S|Sala 2|1:503 2:504" is approved, held in Sala 2,
        // with examiners 1 and 2.
        const db::RowSet b = db::select(
            db, u8("SELECT IndicadorAprovado, LocalBanca FROM BANCACURSOPG WHERE CodPessoa = 501"));
        const db::RowSet e =
            db::select(db, u8("SELECT NrSeqExaminadorBancaCursoPG, CodPessoaExaminadorQorva FROM "
                              "EXAMINADORBANCACURSOPG ORDER BY NrSeqExaminadorBancaCursoPG"));
        const auto t = [](const QVariant& v) { return v.isNull() ? u8("-") : v.toString(); };
        QStringList examinadores;
        for (int i = 0; i < e.size(); ++i)
            examinadores << e.value(i, 0).toString() + u':' + e.value(i, 1).toString();
        return t(b.value(0, 0)) + u'|' + t(b.value(0, 1)) + u'|' + examinadores.join(u' ');
    };
    // faz is the change made in the window, outraMesa the one made elsewhere meanwhile, and fica
    // the result after the retry. In the second case the other desk deletes examiner 1; after the
    // fresh read examiner 2 is the first row, so the retry removes that one and none is left. In
    // the third the retry adds the approval and keeps "Sala 2".
    const struct
    {
        const char* nome;
        std::function<void(TFormBanca&)> faz;
        const char* outraMesa;
        const char* fica;
    } casos[] = {
        {"an examiner changed there", removePrimeiro,
         "UPDATE EXAMINADORBANCACURSOPG SET Conceito = 'A' WHERE NrSeqExaminadorBancaCursoPG = 1",
         "-|-|2:504"},
        {"an examiner removed there", removePrimeiro,
         "DELETE FROM EXAMINADORBANCACURSOPG WHERE NrSeqExaminadorBancaCursoPG = 1", "-|-|"},
        {"the committee changed there", aprova,
         "UPDATE BANCACURSOPG SET LocalBanca = 'Sala 2' WHERE CodPessoa = 501",
         "S|Sala 2|1:503 2:504"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Puts the committee and its two examiners back to the same start, since the case before
        // changed them.
        exec(u8("UPDATE BANCACURSOPG SET IndicadorAprovado = NULL, LocalBanca = NULL"));
        exec(u8("DELETE FROM EXAMINADORBANCACURSOPG"));
        exec(u8("INSERT INTO EXAMINADORBANCACURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
                "NrSeqAcompanhaAtividade, NrSeqBancaCursoPG, NrSeqExaminadorBancaCursoPG, "
                "CodPessoaExaminadorQorva) VALUES (501, 2, 1, 1, 1, 503), (501, 2, 1, 1, 2, 504)"));
        auto janela = abre();
        // The order makes the conflict: the window has read its rows and holds a change before the
        // other desk writes, so the confirm meets rows that differ from those it read.
        c.faz(*janela);
        exec(u8(c.outraMesa));
        clica(*janela, "BotaoConfirma");
        const QStringList recusa = novasMensagens();
        ASSERT_EQ(recusa.size(), 1);
        EXPECT_TRUE(recusa.first().contains(u8("O registro foi alterado ou excluído por outro "
                                               "usuário")))
            << recusa.first().toStdString();
        EXPECT_NE(janela->result(), QDialog::Accepted);
        // The same action is applied to the same window, without opening it again. It works on the
        // rows as reread after the refusal.
        c.faz(*janela);
        clica(*janela, "BotaoConfirma");
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(janela->result(), QDialog::Accepted) << "the retry is saved";
        EXPECT_EQ(gravado(), u8(c.fica));
    }
}

TEST_F(BancaTest, AnInstrumentStillNamedElsewhereSurvivesTheRemovalOfItsLink)
{
    // Ana and Bruno each have a committee 1, and PG00000001 is linked to both, while PG00000002 is
    // linked to Ana's alone. That difference decides which instrument may be deleted.
    banca(1, "F", "S");
    banca(1, "F", "S", 502, 1);
    exec(u8("INSERT INTO ADMINI.DIPLOMALEGAL (DiplomaLegal, TipoDiplomaLegal, "
            "IdentificacaoDocumento) VALUES ('PG00000001', 16, 'Ata 1'), "
            "('PG00000002', 16, 'Ata 2')"));
    exec(u8("INSERT INTO DIPLOMALEGALBANCACURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
            "NrSeqAcompanhaAtividade, NrSeqBancaCursoPG, NrSeqDiplomaLegalBancaCursoPG, "
            "DiplomaLegal) VALUES (501, 2, 1, 1, 1, 'PG00000001'), "
            "(501, 2, 1, 1, 2, 'PG00000002'), (502, 1, 1, 1, 1, 'PG00000001')"));
    auto janela = abre();
    EXPECT_EQ(janela->QueryDiploma.recordCount(), 2);
    // A removal that is cancelled keeps both.
    clica(*janela, "BotaoExcluiDiploma");
    messages->answer(QMessageBox::Yes);
    clica(*janela, "BotaoCancela");
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ADMINI.DIPLOMALEGAL")), 2);

    janela = abre();
    // One click removes the current link, so two clicks empty the list. The instruments are to go
    // at confirm, as the cancelled removal above shows.
    clica(*janela, "BotaoExcluiDiploma");
    clica(*janela, "BotaoExcluiDiploma");
    clica(*janela, "BotaoConfirma");
    EXPECT_EQ(novasMensagens(), QStringList{});
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM DIPLOMALEGALBANCACURSOPG WHERE CodPessoa = 501")), 0);
    // Bruno's link still names PG00000001, so it stays; nothing names PG00000002 any more.
    EXPECT_EQ(
        count(u8("SELECT COUNT(*) FROM ADMINI.DIPLOMALEGAL WHERE DiplomaLegal = 'PG00000001'")), 1);
    EXPECT_EQ(
        count(u8("SELECT COUNT(*) FROM ADMINI.DIPLOMALEGAL WHERE DiplomaLegal = 'PG00000002'")), 0);
}

TEST_F(BancaTest, ExaminerDialogChecksItsRow)
{
    db::QueryDataSet q(principalDb);
    // One row of NULLs, with a type given to each column by its CAST, takes the place of a stored
    // examiner. The dialog works on the dataset it is handed, so no table is needed.
    q.setSql(u8("SELECT CAST(NULL AS VARCHAR(72)) AS NomeExaminador, CAST(NULL AS VARCHAR(2)) "
                "AS Conceito, CAST(NULL AS VARCHAR(1)) AS IndicadorAprovado, CAST(NULL AS "
                "INTEGER) AS CodPessoaExaminadorQorva, CAST(NULL AS INTEGER) AS "
                "CodExaminadorExterno, CAST(NULL AS INTEGER) AS NrSeqColaborador"));
    q.open();
    q.edit();
    alunos::TFormExaminador janela(principalDb, principal.get());
    janela.CarregaExaminador(q);
    janela.show();
    clica(janela, "BotaoConfirma");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Escolha um Examinador!")});
    q.field(QStringLiteral("NomeExaminador")).setValue(u8("CARLA DOCENTE"));
    // The name was set in the dataset from outside the window, so the row is loaded again before
    // the next confirm.
    janela.CarregaExaminador(q);
    auto* combo = filho<QComboBox>(janela, "ComboConceito");
    combo->setCurrentIndex(combo->findText(QStringLiteral("D")));
    // "Sim" with grade D is the same contradiction that the committee's window refuses, here
    // checked at confirm.
    filho<QCheckBox>(janela, "CheckSim")->click();
    clica(janela, "BotaoConfirma");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Conceito não confere com Aprovação!")});
    // "Não" unchecks "Sim" and fits "D".
    filho<QCheckBox>(janela, "CheckNao")->click();
    EXPECT_FALSE(filho<QCheckBox>(janela, "CheckSim")->isChecked());
    clica(janela, "BotaoConfirma");
    EXPECT_EQ(novasMensagens(), QStringList{});
    // The results are read from the caller's dataset: confirming leaves the values there.
    EXPECT_EQ(q.field(QStringLiteral("IndicadorAprovado")).asString(), u8("N"));
    EXPECT_EQ(q.field(QStringLiteral("Conceito")).asString(), u8("D"));
}

TEST_F(BancaTest, CancellingDeletesOnlyTheInstrumentChosenInThisEditing)
{
    banca(1, "F", "S");
    exec(u8("INSERT INTO ADMINI.TIPODIPLOMALEGAL (TipoDiplomaLegal, DenominacaoTipoDiplomaLegal) "
            "VALUES (16, 'Ata de Comissão')"));
    exec(u8("INSERT INTO ADMINI.DIPLOMALEGAL (DiplomaLegal, TipoDiplomaLegal, "
            "IdentificacaoDocumento) VALUES ('PG00000001', 16, 'Ata 1')"));
    exec(u8("INSERT INTO DIPLOMALEGALBANCACURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
            "NrSeqAcompanhaAtividade, NrSeqBancaCursoPG, NrSeqDiplomaLegalBancaCursoPG, "
            "DiplomaLegal) VALUES (501, 2, 1, 1, 1, 'PG00000001')"));
    auto janela = abre();
    // The saved link is given a new instrument, typed in the dialog.
    novaAta(u8("Ata 2"), 1);
    clica(*janela, "BotaoDiploma");
    // The new instrument is registered while the committee is still unsaved, so there are two. The
    // mensagens() text explains a failure of the scripted dialog.
    ASSERT_EQ(count(u8("SELECT COUNT(*) FROM ADMINI.DIPLOMALEGAL")), 2)
        << mensagens().join(u8("|")).toStdString();
    EXPECT_EQ(janela->QueryDiploma.field(QStringLiteral("IdentificacaoDocumento")).asString(),
              u8("Ata 2"));
    messages->answer(QMessageBox::Yes);
    clica(*janela, "BotaoCancela");
    EXPECT_EQ(janela->result(), QDialog::Rejected);
    // Ata 2, registered during this editing, is deleted on cancel. Ata 1 was there before, and the
    // saved link goes back to naming it, as the count at the end confirms.
    const db::RowSet r = db::select(db, u8("SELECT DiplomaLegal FROM ADMINI.DIPLOMALEGAL"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.value(0, 0).toString(), u8("PG00000001"));
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM DIPLOMALEGALBANCACURSOPG WHERE DiplomaLegal = "
                       "'PG00000001'")),
              1);
}

// Minutes a credentialing still names (its history or a diligence) stay
// when the committee's link to them is removed and the committee confirmed:
// the link goes, the minutes do not.
TEST_F(BancaTest, MinutesACredentialingNamesStayWhenTheLinkGoes)
{
    banca(1, "F", "S");
    // Both citing tables refer to this request, so it is inserted once, ahead of the loop.
    exec(u8("INSERT INTO SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento) VALUES (1)"));
    const struct
    {
        const char* nome;
        const char* cita;
    } casos[] = {
        {"a credentialing's history",
         "INSERT INTO HISTORICOSOLCREDENCIAMENTO (CodSolCredenciamento, DataSolicitacao, "
         "SitCredenciamento, AtoLegalComissaoPG) VALUES (1, '2012-03-01', 1, 'PG00000001')"},
        {"a credentialing's diligence",
         "INSERT INTO DILIGENCIACREDENCIAMENTO (CodSolCredenciamento, "
         "NrSeqDiligenciaCredenciamento, AtoLegalComissaoPG) VALUES (1, 1, 'PG00000001')"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The rows that name the minutes are deleted before the minutes, so that each case has
        // exactly one citing row, in its own table.
        exec(u8("DELETE FROM HISTORICOSOLCREDENCIAMENTO"));
        exec(u8("DELETE FROM DILIGENCIACREDENCIAMENTO"));
        exec(u8("DELETE FROM ADMINI.DIPLOMALEGAL"));
        exec(u8("INSERT INTO ADMINI.DIPLOMALEGAL (DiplomaLegal, TipoDiplomaLegal, "
                "IdentificacaoDocumento) VALUES ('PG00000001', 16, 'Ata 1')"));
        exec(u8("INSERT INTO DIPLOMALEGALBANCACURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
                "NrSeqAcompanhaAtividade, NrSeqBancaCursoPG, NrSeqDiplomaLegalBancaCursoPG, "
                "DiplomaLegal) VALUES (501, 2, 1, 1, 1, 'PG00000001')"));
        exec(QString::fromUtf8(c.cita));
        auto janela = abre();
        ASSERT_EQ(janela->QueryDiploma.recordCount(), 1);
        clica(*janela, "BotaoExcluiDiploma");
        clica(*janela, "BotaoConfirma");
        EXPECT_EQ(novasMensagens(), QStringList{});
        EXPECT_EQ(janela->result(), QDialog::Accepted);
        EXPECT_EQ(count(u8("SELECT COUNT(*) FROM DIPLOMALEGALBANCACURSOPG")), 0);
        // With the committee's link gone, the credentialing row is the last one to name
        // PG00000001, and that must be enough to keep it.
        EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ADMINI.DIPLOMALEGAL")), 1);
    }
}

// An instrument picked in the dialog's search for a link not yet saved
// existed before: dropping that link, cancelling the dialog or replacing the
// instrument leaves it registered. Only one registered in this editing and
// dropped again goes.
TEST_F(BancaTest, AnInstrumentPickedForAnUnsavedLinkIsNeverRemoved)
{
    banca(1, "F", "S");
    ata1DaUnidade();
    const auto escolheAta1 = [this] { escolheAta(u8("PG00000001")); };
    const auto novaAta2 = [this] { novaAta(u8("Ata 2"), 10); };
    // Lists the registered minutes by name. ORDER BY 1 sorts by the first selected column, so Ata
    // 1 comes before Ata 2.
    const auto atas = [this] {
        const db::RowSet r =
            db::select(db, u8("SELECT IdentificacaoDocumento FROM ADMINI.DIPLOMALEGAL ORDER BY 1"));
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << r.value(i, 0).toString();
        return out;
    };

    // Picked, then the link dropped.
    auto janela = abre();
    clica(*janela, "BotaoIncluiDiploma");
    escolheAta1();
    clica(*janela, "BotaoDiploma");
    EXPECT_EQ(janela->QueryDiploma.field(QStringLiteral("DiplomaLegal")).asString(),
              u8("PG00000001"));
    clica(*janela, "BotaoExcluiDiploma");
    // Checked before the window is cancelled: dropping the unsaved link must not take the picked
    // minutes with it.
    EXPECT_EQ(atas(), QStringList{u8("Ata 1")});
    messages->answer(QMessageBox::Yes);
    clica(*janela, "BotaoCancela");

    // Picked, then the dialog cancelled.
    janela = abre();
    clica(*janela, "BotaoIncluiDiploma");
    escolheAta1();
    clica(*janela, "BotaoDiploma");
    messages->answer(QMessageBox::Yes);
    clica(*janela, "BotaoCancela");
    EXPECT_EQ(janela->result(), QDialog::Rejected);
    EXPECT_EQ(atas(), QStringList{u8("Ata 1")});

    // Picked, replaced by a new one, and that one replaced by the picked one
    // again: the new one goes, the link keeps the picked one.
    janela = abre();
    clica(*janela, "BotaoIncluiDiploma");
    escolheAta1();
    clica(*janela, "BotaoDiploma");
    novaAta2();
    clica(*janela, "BotaoDiploma");
    EXPECT_EQ(atas(), (QStringList{u8("Ata 1"), u8("Ata 2")}));
    escolheAta1();
    clica(*janela, "BotaoDiploma");
    // Ata 2 is gone as soon as Ata 1 is picked again, before the confirm: it was registered in
    // this editing, and the link that named it now names another.
    EXPECT_EQ(atas(), QStringList{u8("Ata 1")});
    clica(*janela, "BotaoConfirma");
    EXPECT_EQ(novasMensagens(), QStringList{});
    EXPECT_EQ(janela->result(), QDialog::Accepted);
    EXPECT_EQ(atas(), QStringList{u8("Ata 1")});
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM DIPLOMALEGALBANCACURSOPG WHERE DiplomaLegal = "
                       "'PG00000001'")),
              1);
}

// Minutes picked in the dialog's search for a new link, then deleted by
// another desk (whose own committee's link to them went): the save is
// refused in words, nothing of it is written, and the dialog stays with what
// was typed; minutes registered there instead are then linked.
TEST_F(BancaTest, MinutesAnotherDeskDeletedAfterTheirPickAreNotLinked)
{
    banca(1, "F", "S");
    ata1DaUnidade();
    auto janela = abre();
    escolheConceito(*janela, "A");
    clica(*janela, "BotaoIncluiDiploma");
    escolheAta(u8("PG00000001"));
    clica(*janela, "BotaoDiploma");
    // An ASSERT, because the rest depends on the pick: if the field did not hold PG00000001,
    // deleting those minutes would not touch this link.
    ASSERT_EQ(janela->QueryDiploma.field(QStringLiteral("DiplomaLegal")).asString(),
              u8("PG00000001"));
    // Another desk: nothing saved names the minutes, which go.
    ASSERT_TRUE(
        diplomalegal::ExcluiDiplomaLegal(db, u8("PG00000001"), diplomalegal::SeCitado::Mantem));

    clica(*janela, "BotaoConfirma");
    // The refusal comes from a check at save time, since the minutes still existed when they were
    // picked. The grade chosen before it is not written either, as the counts below show.
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("O diploma legal escolhido foi excluído por outro usuário.")});
    EXPECT_TRUE(janela->isVisible());
    EXPECT_NE(janela->result(), QDialog::Accepted);
    EXPECT_EQ(filho<QComboBox>(*janela, "ComboConceito")->currentText(), u8("A"));
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM DIPLOMALEGALBANCACURSOPG")), 0);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM BANCACURSOPG WHERE Conceito IS NOT NULL")), 0);

    // The unsaved link row is still there and current, so the new minutes go into it without
    // another click on BotaoIncluiDiploma.
    novaAta(u8("Ata 2"), 10);
    clica(*janela, "BotaoDiploma");
    clica(*janela, "BotaoConfirma");
    EXPECT_EQ(novasMensagens(), QStringList{});
    EXPECT_EQ(janela->result(), QDialog::Accepted);
    // One value proves both parts of the retry: "Ata 2" comes through the link, and "A" is the
    // grade typed before the refusal and never typed again.
    EXPECT_EQ(db::selectValue(db, u8("SELECT L.IdentificacaoDocumento || ' ' || B.Conceito "
                                     "FROM DIPLOMALEGALBANCACURSOPG D JOIN ADMINI.DIPLOMALEGAL L "
                                     "ON L.DiplomaLegal = D.DiplomaLegal JOIN BANCACURSOPG B ON "
                                     "B.CodPessoa = D.CodPessoa AND B.NrSeqBancaCursoPG = "
                                     "D.NrSeqBancaCursoPG"))
                  .toString(),
              u8("Ata 2 A"));
}

} // namespace
