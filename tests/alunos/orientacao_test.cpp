/*
 * Exercises the advising tab of the student window from end to end: menu actions, typed fields and
 * scripted dialogs drive the window, and results are read from its controls, the messages it shows
 * and the ORIENTACAOPG table. SetUp stores one student and nine credentialings, which the picker
 * and the save then have to tell apart. abreOrientacao must run before the helpers that look up a
 * control, because they reach it through the open window. A dialog's script is queued on dialogos
 * before the click that opens that dialog.
 */
#include "alunos/formpessoa.h"
#include "alunos/frameorientacao.h"
#include "alunos/janelas.h"
#include "frame/direitos.h"
#include "platform/ui/dbwidgets.h"
#include "tests/alunos/textos.h"
#include "tests/support/construtores.h"
#include "tests/support/digita.h"
#include "tests/support/fixedclock.h"
#include "tests/support/janelafixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

using alunos::TFormPessoa;

using alunostest::u8;

// Expected when credentialing 5, of scope 7, is saved with the type "Orientação". It is compared
// whole with the text shown.
const QString kCoOrientar = u8("Docente só pode co-orientar aluno! Verifique Tipo de Orientação.");

// Ana (501) studies for a master's degree (level 1) in course 100 of unit 10.
// The credentialings, by code: 1 scope 4 of the master's group from 02/05/2024
// on; 2 the same from the day after; 3 ended on 01/05/2024; 4 of unit 20;
// 5 scope 7 for Ana's link; 6 an external advisor of scope 6 for course 100;
// 7 scope 4 of the doctorate group; 8 scope 3; 9 ending on 02/05/2024.
class OrientacaoTest : public janelatest::JanelaTest
{
protected:
    // Puts the rows in from the referred to the referring: units before the program, the level
    // before the course, the student's link before the credentialing that names it. Tests that
    // need more rows add them before abreOrientacao.
    void SetUp() override
    {
        JanelaTest::SetUp();
        alunos::RegistraJanelas(*principal);
        principal->acao(QStringLiteral("ActionPessoa"))->setEnabled(true);
        // With the total scope on, the absence of credentialing 4 from the picker comes from the
        // unit of the course and not from what the user may see.
        principal->usuario.EscopoTotal = true;
        // The user has the same code as the student, 501. The picker test expects it in
        // UsuarioUltimaAtu.
        principal->usuario.CodPessoa = QStringLiteral("501");
        frame::criaTabelaDireitos(principalDb, {frame::EscopoOrgao{1, QStringLiteral("H")}},
                                  {frame::Permissao{QStringLiteral("gerencia"), true, true, true}});
        using namespace testsupport;
        insere(db, Unidade{.codigo = 1, .nome = u8("Universidade")});
        insere(db, Unidade{.codigo = 10, .nome = u8("Unidade A"), .superior = 1});
        // Unit 20 is there to own credentialing 4; the program and the course both belong to unit
        // 10.
        insere(db, Unidade{.codigo = 20, .nome = u8("Unidade B"), .superior = 1});
        insere(db, Programa{.codigo = 1, .orgao = 10});
        // Level 1 is the doctorate and level 2 the master's degree. The course below has level 2,
        // and that is the level an advisor's group has to include.
        exec(
            u8("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
               "AmbitoNivelCursoPG) VALUES (1, 'Doutorado', 'S'), (2, 'Mestrado Acadêmico', 'S')"));
        insere(db,
               Curso{.codigo = 100, .nome = u8("Música"), .programa = 1, .nivel = 2, .orgao = 10});
        exec(u8("INSERT INTO TIPOALUNO (CodTipoAluno, NomeTipoAluno) VALUES (1, 'Regular')"));
        // Tests choose these by the name in the combo, while orientacoes() prints the code:
        // "Co-orientação" comes back as 2.
        exec(u8("INSERT INTO TIPOORIENTACAO (CodTipoOrientacao, DenominacaoOrientacao) VALUES "
                "(1, 'Orientação'), (2, 'Co-orientação')"));
        for (int escopo = 1; escopo <= 7; ++escopo)
            db::exec(db,
                     u8("INSERT INTO ESCOPOCREDENCIAMENTO (CodEscopoCredenc, "
                        "DenominacaEscopoCredenc) VALUES (:C, :N)"),
                     {{QStringLiteral("C"), escopo},
                      {QStringLiteral("N"), u8("Escopo %1").arg(escopo)}});
        exec(u8("INSERT INTO GRUPONIVELCREDENCIADO (CodGrupoNivelCredenciado, "
                "DenominacaoGrupoNivelCredencia) VALUES (1, 'Mestrado e Doutorado'), "
                "(2, 'Doutorado')"));
        // Group 1 includes levels 1 and 2, group 2 only level 1. For a course of level 2,
        // credentialing 1 (group 1) therefore covers the student and credentialing 7 (group 2)
        // does not.
        exec(u8("INSERT INTO GRUPONIVELCURSOPG (CodGrupoNivelCredenciado, CodNivelCursoPG) "
                "VALUES (1, 1), (1, 2), (2, 1)"));
        // Person 60n holds credentialing n; 606 is left out because credentialing 6 belongs to the
        // external person 900. The std::pair spelled out in the first entry gives the bare braces
        // after it their element type.
        for (const auto& [codigo, nome] : {std::pair{501, "ANA ALUNA"},
                                           {601, "DOCENTE UM"},
                                           {602, "DOCENTE DOIS"},
                                           {603, "DOCENTE TRES"},
                                           {604, "DOCENTE QUATRO"},
                                           {605, "DOCENTE CINCO"},
                                           {607, "DOCENTE SETE"},
                                           {608, "DOCENTE OITO"},
                                           {609, "DOCENTE NOVE"}})
            db::exec(db,
                     u8("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, NomeConsulta) VALUES "
                        "(:C, :N, :N)"),
                     {{QStringLiteral("C"), codigo}, {QStringLiteral("N"), u8(nome)}});
        exec(u8("INSERT INTO PESSOAEXTERNAENSINO (CodPessoaExterna, NomePessoaExterna, "
                "NomeConsulta) VALUES (900, 'EXTERNA SEIS', 'EXTERNA SEIS')"));
        exec(u8("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, DataIngresso, "
                "CodTipoAluno) VALUES (501, 1, 100, '2023-03-01', 1)"));
        exec(u8("INSERT INTO ALUNO (CodPessoa) VALUES (501)"));
        // One credentialing with its period, flattened from two tables. The columns that may stay
        // NULL are QVariant; the holder is either pessoa or externo, the other being null.
        struct Credenciamento
        {
            int codigo;
            QVariant pessoa, externo;
            int orgao, escopo;
            QVariant grupo, curso, aluno;
            const char* inicio;
            QVariant fim;
        };
        const QVariant nada;
        // The picker tests compare whole lists, so a row added here that is valid on 02/05/2024 in
        // unit 10 changes their expected values.
        const Credenciamento credenciamentos[] = {
            {1, 601, nada, 10, 4, 1, nada, nada, "2024-05-02", nada},
            {2, 602, nada, 10, 4, 1, nada, nada, "2024-05-03", nada},
            {3, 603, nada, 10, 4, 1, nada, nada, "2020-01-01", u8("2024-05-01")},
            {4, 604, nada, 20, 4, 1, nada, nada, "2020-01-01", nada},
            {5, 605, nada, 10, 7, nada, nada, 501, "2024-01-01", nada},
            {6, nada, 900, 10, 6, nada, 100, nada, "2024-01-01", nada},
            {7, 607, nada, 10, 4, 2, nada, nada, "2024-01-01", nada},
            {8, 608, nada, 10, 3, nada, nada, nada, "2024-01-01", nada},
            {9, 609, nada, 10, 4, 1, nada, nada, "2020-01-01", u8("2024-05-02")},
        };
        // Each credentialing takes two rows tied by its code: the request, with holder, unit and
        // scope, and a history row with the dates the picker filters on.
        for (const Credenciamento& c : credenciamentos) {
            // The link's sequence goes in only together with a student: row 5 binds 501 and 1, the
            // others leave both columns NULL.
            db::exec(db,
                     u8("INSERT INTO SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento, CodPessoa, "
                        "CodExaminadorExterno, CodOrgao, EscopoCredenciamento, "
                        "CodGrupoNivelCredenciado, CodCurso, CodPessoaAlunoPG, NrSeqAlunoCursoPG) "
                        "VALUES (:S, :P, :X, :O, :E, :G, :C, :A, :N)"),
                     {{QStringLiteral("S"), c.codigo},
                      {QStringLiteral("P"), c.pessoa},
                      {QStringLiteral("X"), c.externo},
                      {QStringLiteral("O"), c.orgao},
                      {QStringLiteral("E"), c.escopo},
                      {QStringLiteral("G"), c.grupo},
                      {QStringLiteral("C"), c.curso},
                      {QStringLiteral("A"), c.aluno},
                      {QStringLiteral("N"), c.aluno.isNull() ? QVariant() : QVariant(1)}});
            // The situation is 2 in all nine rows and the request date precedes every start, so
            // neither can explain why a credentialing is missing from a list.
            db::exec(db,
                     u8("INSERT INTO HISTORICOSOLCREDENCIAMENTO (CodSolCredenciamento, "
                        "DataSolicitacao, SitCredenciamento, DataInicio, DataFim) VALUES "
                        "(:S, '2019-01-01', 2, :I, :F)"),
                     {{QStringLiteral("S"), c.codigo},
                      {QStringLiteral("I"), u8(c.inicio)},
                      {QStringLiteral("F"), c.fim}});
        }
    }

    void abreOrientacao()
    {
        dialogos->addScript([](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("EditAcha"))->setText(QStringLiteral("ANA"));
            d.findChild<QPushButton*>(QStringLiteral("btLocaliza"))->click();
            escolheNaPesquisa(d, QStringLiteral("CodPessoa"), 501);
        });
        aciona("ActionPessoa");
        voltaDoDialogo();
        // ASSERT_NE leaves only this helper, not the test that called it.
        ASSERT_NE(janela(), nullptr);
        janela()->PageControlAluno()->setCurrentIndex(TFormPessoa::AbaOrientacao);
        settle();
    }

    // Searched anew on each call rather than kept, so it follows windows that open and close; null
    // when no student window is open.
    TFormPessoa* janela() const
    {
        for (QMdiSubWindow* sub : principal->mdiArea()->subWindowList())
            if (auto* j = qobject_cast<TFormPessoa*>(sub->widget()))
                return j;
        return nullptr;
    }

    // By name in the advising tab (the registrations tab has an advisor
    // button of the same name).
    template <class T = QLineEdit> T* controle(const char* nome) const
    {
        T* c = janela()->Orientacao()->findChild<T*>(QString::fromLatin1(nome));
        // ASSERT_NE cannot be used in a function that returns a value, so a missing control is
        // recorded by name and null is returned.
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }

    static void digita(QLineEdit* edit, const QString& texto)
    {
        testsupport::digitaSobre(edit, texto);
    }

    // The picker opened from the advisor's button: the credentialings it
    // lists, and the one chosen (none: the dialog is closed).
    QList<qlonglong> escolheOrientador(qlonglong credenciamento)
    {
        QList<qlonglong> listados;
        // The script writes to a local by reference, so the dialog has to be finished before this
        // function returns.
        dialogos->addScript([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), u8("Selecione Orientador"));
            auto* grade = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
            db::DataSet& linhas = *grade->dataSource()->dataSet();
            for (linhas.first(); !linhas.eof(); linhas.next())
                listados << linhas.field(QStringLiteral("CodSolCredenciamento")).asInteger();
            // Zero can stand for "no choice" because the credentialings are numbered from 1.
            if (credenciamento)
                escolheNaPesquisa(d, QStringLiteral("CodSolCredenciamento"), credenciamento);
            else
                d.reject();
        });
        controle<QToolButton>("BotaoOrientador")->click();
        voltaDoDialogo();
        // Sorted so that the tests compare which credentialings are offered and not the picker's
        // order.
        std::sort(listados.begin(), listados.end());
        return listados;
    }

    void escolheTipo(const char* tipo)
    {
        auto* combo = controle<ui::DBLookupComboBox>("ComboTipoOrientacao");
        ASSERT_TRUE(combo->isEnabled());
        const int i = combo->findText(u8(tipo));
        ASSERT_GE(i, 0) << tipo;
        // Qt sends activated for a user's choice and not for a change made in code, so it is
        // emitted by hand to run what a click would.
        emit combo->activated(i);
    }

    // A new advising typed from its start, the credentialing and the type.
    void novaOrientacao(const char* inicio, qlonglong credenciamento, const char* tipo,
                        const char* fim = nullptr)
    {
        // The order matters: the picker refuses to open without a start date, and choosing an
        // advisor can set, lock or clear the type, so the type comes last. Saving is left to the
        // caller.
        aciona("ActionNovo");
        digita(controle("EditInicio"), u8(inicio));
        if (fim)
            digita(controle("EditFim"), u8(fim));
        escolheOrientador(credenciamento);
        if (tipo)
            escolheTipo(tipo);
    }

    // Ana's advisings: credentialing/sequence type start..end, by start.
    QStringList orientacoes()
    {
        // Reads the table and not the window, so it shows what was really stored. An open advising
        // has an invalid end date, which prints as nothing: "5/1 2 2024-05-02.." is credentialing
        // 5, sequence 1, type 2, without an end.
        const db::RowSet r = db::select(
            db, u8("SELECT CodSolCredenciamento, NrSeqOrientacao, CodTipoOrientacao, DataInicio, "
                   "DataFim FROM ORIENTACAOPG WHERE CodPessoa = 501 AND NrSeqAlunoCursoPG = 1 "
                   "ORDER BY DataInicio, CodSolCredenciamento, NrSeqOrientacao"));
        QStringList linhas;
        for (int i = 0; i < r.size(); ++i)
            linhas << u8("%1/%2 %3 %4..%5")
                          .arg(r.integer(i, QStringLiteral("CodSolCredenciamento")))
                          .arg(r.integer(i, QStringLiteral("NrSeqOrientacao")))
                          .arg(r.text(i, QStringLiteral("CodTipoOrientacao")))
                          .arg(r.date(i, QStringLiteral("DataInicio")).toString(Qt::ISODate))
                          .arg(r.date(i, QStringLiteral("DataFim")).toString(Qt::ISODate));
        return linhas;
    }

    // The present day for the code under test, later than every date these tests type or store.
    util::ScopedSeam<db::Clock, testsupport::FixedClock> relogio{
        QDateTime(QDate(2026, 6, 15), QTime(10, 0))};
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
};

// The picker lists the credentialings valid on the advising's start in the
// unit of the student's course: one valid from that very day and one ending
// on it, never one starting later, one ended before, one of another unit or
// one for teaching only. The chosen one is saved with the type, numbered 1,
// and the author of the write recorded.
TEST_F(OrientacaoTest, PickerOffersTheCredentialingsValidOnTheStartInTheCoursesUnit)
{
    abreOrientacao();
    // The string changes with the window's state: 10000 without advisings, 00011 while one is
    // typed, 11100 when a stored one is shown.
    EXPECT_EQ(barra(), QStringLiteral("10000"));
    aciona("ActionNovo");
    EXPECT_EQ(barra(), QStringLiteral("00011"));
    // No script is queued here: without a start date the click must end in the message and open no
    // dialog.
    controle<QToolButton>("BotaoOrientador")->click();
    EXPECT_EQ(novasMensagens(), QStringList{u8("Data início deve ser preenchido!")});
    digita(controle("EditInicio"), QStringLiteral("02/05/2024"));
    // Left out are 2, which starts on 03/05, 3, which ended on 01/05, 4, of unit 20, and 8, of
    // scope 3. The dates count inclusively, which keeps 1 and 9.
    EXPECT_EQ(escolheOrientador(0), (QList<qlonglong>{1, 5, 6, 7, 9}));
    EXPECT_TRUE(controle("EditOrientador")->text().isEmpty()) << "closed without a choice";
    EXPECT_EQ(escolheOrientador(1), (QList<qlonglong>{1, 5, 6, 7, 9}));
    EXPECT_EQ(controle("EditOrientador")->text(), u8("DOCENTE UM"));
    escolheTipo("Orientação");
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(orientacoes(), QStringList{u8("1/1 1 2024-05-02..")});
    EXPECT_EQ(db::selectValue(db, u8("SELECT UsuarioUltimaAtu FROM ORIENTACAOPG")).toString(),
              QStringLiteral("501"));
    EXPECT_EQ(barra(), QStringLiteral("11100"));
}

// A credentialing the picker lists may still not cover this student: each
// scope's refusal leaves the row without an advisor.
TEST_F(OrientacaoTest, ChosenCredentialingThatDoesNotCoverTheStudentIsRefused)
{
    // Credentialing 5 now names another student. It is changed before the window opens.
    exec(u8("UPDATE SOLICITACAOCREDENCIAMENTO SET CodPessoaAlunoPG = 777 WHERE "
            "CodSolCredenciamento = 5"));
    abreOrientacao();
    const struct
    {
        qlonglong credenciamento;
        const char* recusa;
    } casos[] = {
        {7, "Orientador não está credenciado para orientar nível deste aluno! Verifique."},
        {5, "Docente não está credenciado para orientar este aluno! Verifique."},
    };
    aciona("ActionNovo");
    // One insertion serves both cases: a refusal keeps the start date, so the picker can open
    // again for the next one.
    digita(controle("EditInicio"), QStringLiteral("02/05/2024"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.credenciamento);
        escolheOrientador(c.credenciamento);
        EXPECT_EQ(novasMensagens(), QStringList{u8(c.recusa)});
        EXPECT_TRUE(controle("EditOrientador")->text().isEmpty());
    }
    // The save proves that the row itself has no advisor, not just the edit. The type is missing
    // too, yet only the advisor is reported.
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("Campo 'Orientador' deve ser preenchido! Verifique.")});
    EXPECT_EQ(orientacoes(), QStringList());
}

// An external advisor only co-advises: the type is set and locked; a person
// chosen after it leaves the type to be chosen. A scope-7 credentialing is
// refused with another type and saved as co-advising.
TEST_F(OrientacaoTest, ExternalAdvisorForcesCoAdvisingAndScopeSevenOnlyCoAdvises)
{
    abreOrientacao();
    aciona("ActionNovo");
    digita(controle("EditInicio"), QStringLiteral("02/05/2024"));
    auto* tipo = controle<ui::DBLookupComboBox>("ComboTipoOrientacao");
    escolheOrientador(6);
    EXPECT_EQ(controle("EditOrientador")->text(), u8("EXTERNA SEIS"));
    EXPECT_EQ(tipo->currentText(), u8("Co-orientação"));
    EXPECT_FALSE(tipo->isEnabled());
    // A person after the external advisor must not inherit the forced type: the combo is unlocked
    // and emptied, and the save then asks for a type.
    escolheOrientador(5);
    EXPECT_TRUE(tipo->isEnabled());
    EXPECT_EQ(tipo->currentIndex(), -1);
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("Campo 'Tipo de Orientação' deve ser preenchido! Verifique.")});
    escolheTipo("Orientação");
    // The type is refused at the save, not when chosen, and the row stays in typing, so choosing
    // another type is enough to go on.
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{kCoOrientar});
    EXPECT_EQ(orientacoes(), QStringList());
    escolheTipo("Co-orientação");
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(orientacoes(), QStringList{u8("5/1 2 2024-05-02..")});
}

// With a defence registered on 10/03/2025: an advising may end on the
// defence day but not after it; a new open one started before it ends on
// it; one started on it stays open. The sequence counts per credentialing.
TEST_F(OrientacaoTest, DefenceBoundsTheAdvisingsEndAndNumbersCountPerCredentialing)
{
    exec(u8("INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, NomeRegistroAluno) VALUES "
            "(15, 'Defesa')"));
    exec(u8("INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqRegistroAlunoPG, "
            "CodRegistroAluno, DataInicio) VALUES (501, 1, 1, 15, '2025-03-10')"));
    abreOrientacao();
    // One day past the defence. The refused row stays open, and only its end is typed again below.
    novaOrientacao("02/05/2024", 1, "Orientação", "11/03/2025");
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("Data de Fim da orientação não pode ser maior que Data de \r\n"
                             "Defesa!")});
    EXPECT_EQ(orientacoes(), QStringList());
    digita(controle("EditFim"), QStringLiteral("10/03/2025"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    // Saved without an end, it must come back ending on 2025-03-10, with sequence 2 because
    // credentialing 1 already has one advising.
    novaOrientacao("03/05/2024", 1, "Orientação");
    aciona("ActionSalvar");
    aciona("ActionNovo");
    digita(controle("EditInicio"), QStringLiteral("10/03/2025"));
    // This call also chooses credentialing 1 for the row being typed; it is not only a check of
    // the list.
    EXPECT_FALSE(escolheOrientador(1).contains(9)) << "credentialing 9 ended before";
    escolheTipo("Orientação");
    aciona("ActionSalvar");
    novaOrientacao("02/05/2024", 9, "Orientação", "02/05/2024");
    aciona("ActionSalvar");
    // Covers the three saves since the last reading of messages.
    EXPECT_EQ(novasMensagens(), QStringList());
    // The first two start on the same day and are ordered by credentialing. The count for 9 starts
    // at 1 again, while 1 goes on to 3.
    EXPECT_EQ(orientacoes(),
              (QStringList{u8("1/1 1 2024-05-02..2025-03-10"), u8("9/1 1 2024-05-02..2024-05-02"),
                           u8("1/2 1 2024-05-03..2025-03-10"), u8("1/3 1 2025-03-10..")}));
}

// A saved advising moved to another credentialing is written over its old
// key; deleting it leaves the link without advisings.
TEST_F(OrientacaoTest, ChangedCredentialingIsWrittenOverTheOldRowAndDeleteRemovesIt)
{
    exec(u8("INSERT INTO ORIENTACAOPG (CodPessoa, NrSeqAlunoCursoPG, CodSolCredenciamento, "
            "NrSeqOrientacao, DataInicio, CodTipoOrientacao) VALUES (501, 1, 1, 1, "
            "'2024-05-02', 1)"));
    abreOrientacao();
    EXPECT_EQ(controle("EditOrientador")->text(), u8("DOCENTE UM"));
    EXPECT_EQ(barra(), QStringLiteral("11100"));
    aciona("ActionAlterar");
    // The start stays at 02/05/2024, the last day on which credentialing 9 is valid, so the change
    // is allowed.
    escolheOrientador(9);
    escolheTipo("Co-orientação");
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    // The credentialing is part of the key, so a save that inserted instead of updating would
    // leave "1/1" beside this row.
    EXPECT_EQ(orientacoes(), QStringList{u8("9/1 2 2024-05-02..")});
    EXPECT_EQ(controle("EditOrientador")->text(), u8("DOCENTE NOVE"));
    // The answer is given beforehand because the question comes up while ActionExcluir runs.
    messages->answer(QMessageBox::Yes);
    aciona("ActionExcluir");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Confirma Exclusão?")});
    EXPECT_EQ(orientacoes(), QStringList());
    EXPECT_EQ(barra(), QStringLiteral("10000"));
}

} // namespace
