/*
 * Works the instrument window the way a user would and checks what it shows, refuses and accepts.
 * A test sets up the component, queues a script and calls Execute, which hands the open dialog to
 * the script; when the script ends without an accepted OK, Execute returns false. Scripts
 * therefore have to be queued before Execute, and in the order in which the dialogs will open. The
 * search test is the exception: it runs the window's SQL directly, with no dialog.
 */
#include "components/localiza/localizabd.h"
#include "tests/diplomalegal/diplomalegalfixture.h"

#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace diplomalegal;
using diplomalegaltest::DipLegalTest;

namespace {

using JanelaTest = DipLegalTest;

// Reaches the record behind the widgets, so a test can set values, such as organ codes, that a
// user would get through a picker.
db::Field campo(TCompDipLegal& c, const char* nome)
{
    return c.Janela().MDDipLegal.field(QString::fromLatin1(nome));
}

// "Novo" and every required value, as a user would fill them in.
void novoCompleto(TCompDipLegal& c, QDialog& d, const QString& identificacao, qlonglong orgao,
                  const QString& assunto)
{
    // Pressing the button starts the new record, so it has to come before the values. The kind is
    // not set here: it comes from the selection, and callers give a single kind so that one is
    // already selected.
    DipLegalTest::filho(d, "BBNovo")->click();
    campo(c, "DataEmissao").setValue(QDate(2005, 1, 2));
    campo(c, "IdentificacaoDocumento").setValue(identificacao);
    campo(c, "OrgaoEmissor").setValue(orgao);
    campo(c, "AssuntoDiplomaLegal").setValue(assunto);
}

TEST_F(JanelaTest, KindListDecidesSelectionPanel)
{
    const struct
    {
        const char* tipos;
        bool painel;
        // With one kind there is nothing to choose, so it is selected and the panel is hidden.
        // With "14,16" the first, 14, starts selected; an empty list shows the panel with nothing
        // selected, which reads as 0.
        qlonglong selecionado;
    } casos[] = {{"16", false, 16}, {"14,16", true, 14}, {"", true, 0}};
    for (const auto& caso : casos) {
        auto c = componente();
        c->setTiposDiplomaLegal(QString::fromLatin1(caso.tipos));
        dialogs->addScript([&](QDialog& d) {
            // Qt reports a child as visible only while its window is shown, so this has to be
            // checked inside the script.
            EXPECT_EQ(filho<QFrame>(d, "PSelecaoTipoDocumento")->isVisible(), caso.painel)
                << caso.tipos;
            EXPECT_EQ(c->Janela().TipoSelecionado(), caso.selecionado) << caso.tipos;
        });
        EXPECT_FALSE(c->Execute());
    }
}

TEST_F(JanelaTest, SearchAndNewNeedAKind)
{
    // No kinds are set, so the window opens with none selected.
    auto c = componente();
    // Counts the end-of-use event, which must come once for the outer run and not for the nested
    // Execute that is turned away.
    int finalizados = 0;
    c->OnTerminouUso = [&](QObject*) { ++finalizados; };
    dialogs->addScript([&](QDialog& d) {
        EXPECT_FALSE(c->Execute()); // not while it runs
        for (const char* botao : {"BBLocaliza", "BBNovo"}) {
            filho(d, botao)->click();
            EXPECT_EQ(linhaMensagem(d), QStringLiteral("Selecione um Tipo de Documento antes."));
        }
        // The button is checkable, so after the refusal it must pop back up and the record must
        // not be left in insertion.
        EXPECT_FALSE(filho(d, "BBNovo")->isChecked());
        EXPECT_EQ(c->Janela().MDDipLegal.state(), db::DataSetState::Browse);
    });
    EXPECT_FALSE(c->Execute());
    // Each of the two buttons raises one box, besides the text in the message line.
    EXPECT_EQ(messages->texts(),
              QStringList(2, QStringLiteral("Selecione um Tipo de Documento antes.")));
    EXPECT_EQ(dialogs->ran().size(), 1); // no search dialog ran
    EXPECT_EQ(finalizados, 1);
}

TEST_F(JanelaTest, OkChecksStopAtTheFirstMissingValue)
{
    // Each case leaves its field and every later one empty.
    const char* const mensagens[] = {
        "Deve-se informar o Tipo de Documento", "Deve-se informar a Data de Emissão",
        "Deve-se informar o Documento", "Deve-se informar o Órgão Emissor",
        "Deve-se informar o Assunto do Documento"};
    const char* const campos[] = {"TipoDiplomaLegal", "DataEmissao", "IdentificacaoDocumento",
                                  "OrgaoEmissor", "AssuntoDiplomaLegal"};
    // For vazio = 2 the kind and the date stay filled while the document, the organ and the
    // subject are cleared, so the message must be the one about the document. That pins down the
    // order of the checks.
    for (int vazio = 0; vazio < 5; ++vazio) {
        auto c = componente();
        c->setTiposDiplomaLegal(QStringLiteral("5"));
        dialogs->addScript([&](QDialog& d) {
            novoCompleto(*c, d, QStringLiteral("Ato 1"), 1, QStringLiteral("Criação"));
            // Clearing comes after the record is complete, since the new record brings its kind
            // with it and field 0 would otherwise never be empty.
            for (int i = vazio; i < 5; ++i)
                campo(*c, campos[i]).clear();
            filho(d, "BBOk")->click();
            // A refused OK leaves the window open for correction.
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(linhaMensagem(d), QString::fromUtf8(mensagens[vazio]));
        });
        EXPECT_FALSE(c->Execute()) << mensagens[vazio];
        EXPECT_TRUE(c->DiplomaLegalAtual().isEmpty());
    }

    // Filled in, the record is taken and saved by the caller.
    auto c = componente();
    c->setTiposDiplomaLegal(QStringLiteral("5"));
    dialogs->addScript([&](QDialog& d) {
        novoCompleto(*c, d, QStringLiteral("Ato 1"), 1, QString());
        // The subject is typed into the editor and OK follows at once, so the text must reach the
        // record without the user first leaving the field.
        QTest::keyClicks(filho<QWidget>(d, "DBEditTexto"), QStringLiteral("Cria o curso d'Agua"));
        filho(d, "BBOk")->click();
    });
    ASSERT_TRUE(c->Execute());
    ASSERT_TRUE(c->SalvaDiplomaLegal());
    EXPECT_EQ(db::selectValue(db, QStringLiteral("SELECT AssuntoDiplomaLegal FROM "
                                                 "ADMINI.DIPLOMALEGAL"))
                  .toString(),
              QStringLiteral("Cria o curso d'Agua"));
}

TEST_F(JanelaTest, PremiumLeaveChecks)
{
    const QDate inicio(1999, 1, 1);
    const QDate fim(2003, 12, 31);
    const struct
    {
        int dias;
        QDate inicio;
        QDate fim;
        int abono;
        // Each refused case breaks one rule and keeps the other values valid, so the message can
        // come only from that rule. The fourth swaps the dates: start 2003-12-31, end 1999-01-01.
        const char* mensagem; // empty: accepted
    } casos[] = {
        {0, inicio, fim, 0, "Deve-se informar o Nº de Dias Adquiridos"},
        {90, QDate(), fim, 0, "Deve-se informar o Período de Aquisição"},
        {90, inicio, QDate(), 0, "Deve-se informar o Período de Aquisição"},
        {90, fim, inicio, 0, "Data de Fim do período deve ser superior à de início"},
        {90, inicio, fim, -1, "Nº dias Usados para Abono Permanência informado está inválido"},
        {90, inicio, fim, 0, ""},
    };
    for (const auto& caso : casos) {
        auto c = componente();
        c->setTiposDiplomaLegal(QStringLiteral("21"));
        dialogs->addScript([&](QDialog& d) {
            novoCompleto(*c, d, QStringLiteral("Portaria 9"), 1, QStringLiteral("Licença"));
            QTabWidget* abas = filho<QTabWidget>(d, "pcDadosDipLeg");
            // The leave tab has to show for kind 21; its fields are the ones set next.
            EXPECT_TRUE(abas->isTabVisible(abas->indexOf(filho<QWidget>(d, "tsLicencaPremio"))));
            campo(*c, "LP_NrDiasAdquiridos").setValue(caso.dias);
            for (const auto& [nome, data] : {std::pair{"LP_DataInicioAquisicao", caso.inicio},
                                             std::pair{"LP_DataFimAquisicao", caso.fim}})
                campo(*c, nome).setValue(data.isValid() ? QVariant(data) : QVariant());
            campo(*c, "LP_NrDiasUsadosAbonoPermanencia").setValue(caso.abono);
            filho(d, "BBOk")->click();
            // On an accepted record there is no message to compare; Execute's result is the check.
            if (*caso.mensagem) {
                EXPECT_EQ(linhaMensagem(d), QString::fromUtf8(caso.mensagem));
            }
        });
        EXPECT_EQ(c->Execute(), !*caso.mensagem) << caso.mensagem;
    }
}

TEST_F(JanelaTest, ConsistencyEventHasTheLastWord)
{
    // Kind 16 must hand the handler the plain values and kind 21 the premium-leave class derived
    // from them.
    for (const qlonglong tipo : {16, 21}) {
        auto c = componente();
        c->setTiposDiplomaLegal(QString::number(tipo));
        bool licenca = false;
        // A text left in msg refuses the OK and appears in the message line. The handler writes it
        // only for a new record, which this one is.
        c->setOnConsisteSalvamento([&](QString& msg, const TValoresDipLegal& v, bool incluindo) {
            // The cast on a pointer gives null for another class, so it serves as a type test
            // without throwing.
            licenca = dynamic_cast<const TValoresDipLegalLicencaPremio*>(&v) != nullptr;
            if (incluindo && v.IdentificacaoDocumento == QStringLiteral("Ata 13"))
                msg = QStringLiteral("Número reservado");
        });
        dialogs->addScript([&](QDialog& d) {
            novoCompleto(*c, d, QStringLiteral("Ata 13"), 300, QStringLiteral("Bancas"));
            // Filled for both kinds, so that the kind alone, and not empty leave fields, decides
            // which class arrives. It also gets kind 21 past its own checks and as far as the
            // handler.
            campo(*c, "LP_NrDiasAdquiridos").setValue(30);
            campo(*c, "LP_DataInicioAquisicao").setValue(QDate(2000, 1, 1));
            campo(*c, "LP_DataFimAquisicao").setValue(QDate(2004, 1, 1));
            filho(d, "BBOk")->click();
            EXPECT_EQ(linhaMensagem(d), QStringLiteral("Número reservado"));
        });
        EXPECT_FALSE(c->Execute());
        EXPECT_EQ(licenca, tipo == 21);
    }
}

TEST_F(JanelaTest, PrintNeedsTheDocumentRoutine)
{
    const struct
    {
        bool opcao;
        bool evento;
        bool rotina;
    } casos[] = {{true, true, false}, {true, false, true}, {false, true, true}, {true, true, true}};
    for (const auto& caso : casos) {
        auto c = componente();
        if (caso.rotina)
            TFCompDiplomaLegal::GeradorDocumento() = [](TFCompDiplomaLegal&, qlonglong, int) {
                return TFCompDiplomaLegal::rdFeito;
            };
        if (caso.evento)
            c->OnRequisitaDadosMesclagem = [](QObject*, TDadosMesclagem*&) { return true; };
        c->setOpcoes(caso.opcao ? TOpcoesDipLegal(odPermitirGerarDocumentoWord)
                                : TOpcoesDipLegal());
        dialogs->addScript([&](QDialog& d) {
            EXPECT_EQ(filho(d, "BBImprime")->isEnabled(), caso.opcao && caso.evento && caso.rotina);
        });
        // The result does not matter here; the run exists for the check in the script.
        c->Execute();
        // Left in place, the routine would still be there for later cases and tests that count on
        // its absence.
        TFCompDiplomaLegal::GeradorDocumento() = nullptr;
    }
}

TEST_F(JanelaTest, ChamberFixesTheIssuingOrgan)
{
    auto c = componente();
    c->setTiposDiplomaLegal(QStringLiteral("14"));
    // Organ 1340 together with kind 14 is what makes a new record start with the organ filled in
    // and locked.
    c->setDefault_OrgaoEmissor(1340);
    dialogs->addScript([&](QDialog& d) {
        filho(d, "BBNovo")->click();
        EXPECT_EQ(campo(*c, "IdentificacaoDocumento").asString(), QStringLiteral("Parecer Nº "));
        EXPECT_EQ(campo(*c, "OrgaoEmissor").asInteger(), 1340);
        // Only the code was given; the name has to be looked up in the organ table.
        EXPECT_EQ(campo(*c, "NomeOrgao").asString(), QStringLiteral("Câmara de Pós-Graduação"));
        EXPECT_FALSE(filho<QWidget>(d, "DBEditOrgaoEmissor")->isEnabled());
        EXPECT_FALSE(filho<QToolButton>(d, "BBOrgaoEmissor")->isEnabled());
        // Qt ignores click() on a disabled button, so this must not open a second dialog.
        filho<QToolButton>(d, "BBOrgaoEmissor")->click();
    });
    EXPECT_FALSE(c->Execute());
    EXPECT_EQ(dialogs->ran().size(), 1); // the organ picker never opened
}

TEST_F(JanelaTest, OrganPickerConditionIsSetOnEveryUse)
{
    auto c = componente();
    c->setTiposDiplomaLegal(QStringLiteral("5,14"));
    // Kind 5 uses this condition. It names organ 200, the program, yet the picker lists that
    // program's committee, CPPGMAT.
    c->setORGAOSQLRestricao(QStringLiteral("PG.CodOrgao = 200"));
    const struct
    {
        qlonglong tipo;
        const char* restricao;
        // The same component goes through 5, 14 and 5 again. Kind 14 empties the condition, and
        // the third case proves that it is put back instead of staying empty.
        QStringList sigla;
    } casos[] = {{5, "PG.CodOrgao = 200", {QStringLiteral("CPPGMAT")}},
                 {14, "", {QStringLiteral("CPG"), QStringLiteral("CPPGFIS")}},
                 {5, "PG.CodOrgao = 200", {QStringLiteral("CPPGMAT")}}};
    for (const auto& caso : casos) {
        QStringList listados;
        // Two scripts for nested dialogs: the last click of this one opens the picker, which takes
        // the next script while this one is still running.
        dialogs->addScript([&](QDialog& d) {
            // Chooses the kind in the selection's data set; it must be set before the new record,
            // which depends on it.
            c->Janela()
                .MDTipoDipLegal.field(QStringLiteral("TipoDiplomaLegal"))
                .setValue(caso.tipo);
            filho(d, "BBNovo")->click();
            filho<QToolButton>(d, "BBOrgaoEmissor")->click();
        });
        dialogs->addScript([&](QDialog&) {
            // Reads the picker's own query row by row, so the list is what a user would really be
            // offered.
            db::DataSet& q = *c->Janela().LocalizaOrgao->Query();
            for (q.first(); !q.eof(); q.next())
                listados.append(q.field(QStringLiteral("SiglaOrgao")).asString());
        });
        c->Execute();
        EXPECT_EQ(c->Janela().LocalizaOrgao->StrRestricaoParaClausulaWhere,
                  QString::fromLatin1(caso.restricao));
        // The order of the rows is not under test.
        listados.sort();
        EXPECT_EQ(listados, caso.sigla) << caso.tipo;
    }
}

TEST_F(JanelaTest, DuplicateIdentificationInScopeIsRefused)
{
    insereDiploma(QStringLiteral("PG00000001"), 16, QStringLiteral("Ata 4/2005"), 300);
    auto c = componente();
    c->setTiposDiplomaLegal(QStringLiteral("16"));
    // With a scope set, an equal identification is refused outright. Without one, as in
    // InsertingAnExistingNameAsks, the user is only asked.
    c->CodOrgaoEscopo = 300;
    dialogs->addScript([&](QDialog& d) {
        novoCompleto(*c, d, QStringLiteral("Ata 4/2005"), 300, QStringLiteral("Bancas"));
        filho(d, "BBOk")->click();
        EXPECT_EQ(linhaMensagem(d),
                  QStringLiteral("Esse diploma já foi incluido. Localize-o e pressione OK!"));
    });
    EXPECT_FALSE(c->Execute());

    // Editing the existing one without changing its identification passes.
    ASSERT_TRUE(c->CarregaDiplomaLegal(QStringLiteral("PG00000001")));
    dialogs->addScript([&](QDialog& d) {
        filho(d, "BBEditar")->click();
        campo(*c, "AssuntoDiplomaLegal").setValue(QStringLiteral("Bancas de junho"));
        filho(d, "BBOk")->click();
    });
    EXPECT_TRUE(c->Execute());
}

TEST_F(JanelaTest, InsertingAnExistingNameAsks)
{
    insereDiploma(QStringLiteral("PG00000001"), 16, QStringLiteral("Ata 4/2005"), 300);
    // No scope is set here, so the duplicate leads to a question: No returns to the open window,
    // Yes takes the record.
    for (const auto resposta : {QMessageBox::No, QMessageBox::Yes}) {
        auto c = componente();
        c->setTiposDiplomaLegal(QStringLiteral("16"));
        // The answer must be waiting before OK is pressed, because the box comes up during that
        // click.
        messages->answer(resposta);
        bool aberta = false;
        dialogs->addScript([&](QDialog& d) {
            novoCompleto(*c, d, QStringLiteral("Ata 4/2005"), 300, QStringLiteral("Bancas"));
            filho(d, "BBOk")->click();
            // Noted inside the script, right after the click; once Execute has returned the window
            // is closed either way.
            aberta = d.isVisible();
        });
        EXPECT_EQ(c->Execute(), resposta == QMessageBox::Yes);
        EXPECT_EQ(aberta, resposta == QMessageBox::No);
        ASSERT_FALSE(messages->shown().isEmpty());
        EXPECT_EQ(messages->shown().last().text,
                  QStringLiteral("Nome do Diploma Legal já existe!\nDeseja continuar?"));
    }
}

TEST_F(JanelaTest, SearchFollowsScopeKindAndChamber)
{
    // Organ 300 is the committee under organ 200 and 301 the one under 201. The two of kind 14
    // come from different organs, so that a filter by issuing organ shows.
    insereDiploma(QStringLiteral("PG00000001"), 16, QStringLiteral("Ata A"), 300);
    insereDiploma(QStringLiteral("PG00000002"), 5, QStringLiteral("Ato B"), 301);
    insereDiploma(QStringLiteral("PG00000003"), 14, QStringLiteral("Parecer C"), 1340);
    insereDiploma(QStringLiteral("PG00000004"), 14, QStringLiteral("Parecer D"), 301);
    const struct
    {
        qlonglong sistema;
        qlonglong tipo;
        qlonglong escopo;
        qlonglong orgaoPadrao;
        QStringList achados;
    } casos[] = {
        {0, 16, 0, 0, {QStringLiteral("PG00000001")}},
        {5, 16, 200, 0, {QStringLiteral("PG00000001")}},
        {5, 16, 201, 0, {}},
        {5, 5, 201, 0, {QStringLiteral("PG00000002")}},
        // Kind 14 has no scope condition in either block.
        {5, 14, 200, 0, {QStringLiteral("PG00000003"), QStringLiteral("PG00000004")}},
        // The chamber's users see only what the chamber issued, in both blocks.
        {5, 14, 200, 1340, {QStringLiteral("PG00000003")}},
        {0, 14, 0, 1340, {QStringLiteral("PG00000003")}},
    };
    // One component serves all cases, so every round sets all three properties; one left out would
    // keep the value of the case before.
    auto c = componente();
    TFCompDiplomaLegal& janela = c->Janela();
    for (const auto& caso : casos) {
        janela.TipoSistemaQorva = caso.sistema;
        janela.CodOrgaoEscopo = caso.escopo;
        janela.Default_OrgaoEmissor = caso.orgaoPadrao;
        // The routine returns the statement as separate lines. Running them joined proves that the
        // SQL is valid on the test's engine as well as what it finds.
        const db::RowSet rs =
            db::select(db, janela.SQLLocalizaDiploma(caso.tipo).join(QLatin1Char('\n')));
        QStringList achados;
        for (int i = 0; i < rs.size(); ++i)
            achados.append(rs.text(i, QStringLiteral("DiplomaLegal")));
        // Sorted because only the set of keys is compared.
        achados.sort();
        EXPECT_EQ(achados, caso.achados)
            << caso.sistema << " " << caso.tipo << " " << caso.escopo << " " << caso.orgaoPadrao;
    }
}

TEST_F(JanelaTest, ALoadedInstrumentShowsItsFields)
{
    insereDiploma(QStringLiteral("PG00000003"), 16, QStringLiteral("Ata 04/2005"), 300,
                  QStringLiteral("Reunião ordinária da comissão do programa: aprova bancas de "
                                 "defesa"));
    auto c = componente();
    // The loaded instrument's kind, 16, is neither the only one nor the first in the list, so the
    // fields must come from the record and not from a default kind.
    c->setTiposDiplomaLegal(QStringLiteral("5,14,16,21"));
    c->setTxtTitulo(QStringLiteral("Ata ou documento"));
    ASSERT_TRUE(c->CarregaDiplomaLegal(QStringLiteral("PG00000003")));
    dialogs->addScript([&](QDialog& d) {
        EXPECT_EQ(filho<QLineEdit>(d, "DBEditDocumento")->text(), QStringLiteral("Ata 04/2005"));
        // The field shows the organ's name, though the row stores only code 300.
        EXPECT_EQ(filho<QLineEdit>(d, "DBEditOrgaoEmissor")->text(),
                  QStringLiteral("Comissão do PPGMAT"));
        // The stored 2005-04-14 is shown with the day first.
        EXPECT_EQ(filho<QLineEdit>(d, "DBEditDataEmissao")->text(), QStringLiteral("14/04/2005"));
    });
    // Looking without pressing OK does not count as a choice, even with an instrument loaded.
    EXPECT_FALSE(c->Execute());
}

} // namespace
