// The ingress and leave window driven through its widgets: its refusals and
// the two reports it makes (golden).
#include "components/tipoafastamento/frameselecaotipoafastamento.h"
#include "tests/relatorios_alunos/alunosstricto.h"
#include "tests/relatorios_alunos/relatoriosfixture.h"
#include "tests/relatorios_alunos/tiposregistro.h"
#include "tests/support/construtores.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

namespace {

using relalunostest::RelatorioAlunosTest;

using alunosstricto::u8;

// Física (200), under the Centro (100), teaches the master's course 20.
// Rafael lives at Rua das Flores 25, apto 3, and has a leave of 10/03/2022
// and its return of 15/09/2022; Sofia has no registration; Tiago has two
// links, of 2019 and 2022. Today is 05/03/2024.
class RelIngressoAfastamentoTest : public RelatorioAlunosTest
{
protected:
    void SetUp() override
    {
        RelatorioAlunosTest::SetUp();
        insereFisica();
        // An UPDATE that matches no row fails silently, so unit 200 must already exist, which is
        // why insereFisica runs first.
        exec(QStringLiteral("UPDATE ADMINI.ORGAO SET CodOrgaoReferencia = 100 WHERE CodOrgao = "
                            "200"));
        // These two types are all the window's type grid will offer. The third test counts two
        // rows and expects Trancamento first, so a type added here changes that test as well.
        relalunostest::insereTiposRegistro(
            db, {{2, "Trancamento", "AFASTADO"}, {7, "Retorno de trancamento", "ATIVO"}});
        exec(QStringLiteral("INSERT INTO ADMINI.PAIS (CodPais, NomePais) VALUES (31, "
                            "'Argentina')"));
        const struct
        {
            int pessoa;
            const char* nome;
            const char* complemento;
        } pessoas[] = {{701, "Rafael Souza", "apto 3"},
                       {702, "Sofia Lima", nullptr},
                       {703, "Tiago Reis", nullptr}};
        // All three people share one street address, and only Rafael has a complement, so the
        // address texts differ by that part alone. A missing complement is bound as a typed null
        // string, which stores NULL and keeps u8 from being called with a null pointer.
        for (const auto& p : pessoas)
            db::exec(
                db,
                QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, Sexo, "
                               "Nacionalidade, Logradouro, NrLogradouro, "
                               "ComplementoLogradouro, Bairro, Cidade, UF) VALUES (:P, :N, "
                               "'M', 'B', 'Rua das Flores', 25, :C, 'Centro', 'Qorva', 'QV')"),
                {{QStringLiteral("P"), p.pessoa},
                 {QStringLiteral("N"), u8(p.nome)},
                 {QStringLiteral("C"), p.complemento ? QVariant(u8(p.complemento))
                                                     : QVariant(QMetaType::fromType<QString>())}});
        // Four links for three people: the full report prints four blocks and the short one three
        // names. Tiago's second link is what makes the two reports differ.
        vinculo(701, 1, {2021, 3, 1});
        vinculo(702, 1, {2020, 3, 1});
        vinculo(703, 1, {2019, 3, 1});
        vinculo(703, 2, {2022, 3, 1});
        // The older registration is inserted first and has the lower number, while the report is
        // expected to show September before March. Neither insertion order nor number alone would
        // give that result.
        registro(701, 1, 2, {2022, 3, 10});
        registro(701, 2, 7, {2022, 9, 15});
        // The return names its period, an external advisor, a destination
        // course and its process.
        exec(
            QStringLiteral("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, AnoPeriodo, SiglaPeriodo, "
                           "OrdemPeriodo) VALUES (2022021, 2022, 'S', 2)"));
        exec(QStringLiteral("INSERT INTO PESSOAEXTERNAENSINO (CodPessoaExterna, "
                            "NomePessoaExterna, Instituicao) VALUES (1, 'Laura Campos', 'UFQ')"));
        // Only registration 2 receives these values and registration 1 keeps them empty. That is
        // why the full report is expected to print each detail text exactly once. The period and
        // the external person are inserted before the row that names them.
        exec(QStringLiteral("UPDATE REGISTROALUNOPG SET CodPeriodoLetivo = 2022021, NrMeses = 6, "
                            "CodExaminadorExterno = 1, CodCursoDestino = 20, NrProcesso = "
                            "'23080.1/22' WHERE CodPessoa = 701 AND NrSeqRegistroAlunoPG = 2"));
    }

    // Each link goes to course 20, so all of these students fall under program unit 200.
    void vinculo(int pessoa, int seq, const QDate& ingresso)
    {
        db::exec(db,
                 QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, "
                                "DataIngresso) VALUES (:P, :S, 20, :I)"),
                 {{QStringLiteral("P"), pessoa},
                  {QStringLiteral("S"), seq},
                  {QStringLiteral("I"), ingresso}});
    }

    // The registration is written to the person's link 1 whatever other links there are; seq
    // numbers the registrations within that link.
    void registro(int pessoa, int seq, int tipo, const QDate& dia)
    {
        db::exec(db,
                 QStringLiteral("INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                "NrSeqRegistroAlunoPG, CodRegistroAluno, DataInicio) VALUES (:P, "
                                "1, :S, :T, :D)"),
                 {{QStringLiteral("P"), pessoa},
                  {QStringLiteral("S"), seq},
                  {QStringLiteral("T"), tipo},
                  {QStringLiteral("D"), dia}});
    }

    // The argument is the object name of the radio button for the wanted report. No scope button
    // is clicked, so the helper relies on the window opening in program scope, where the pick
    // dialog lists units by CodOrgao.
    QWidget* abrePrograma(const char* relatorio)
    {
        QWidget* j = abre("ActionAlunoIngressoAfast");
        filho<QRadioButton>(j, relatorio)->click();
        escolhe(j, "ComboEdit1Botao", "CodOrgao", 200);
        return j;
    }
};

TEST_F(RelIngressoAfastamentoTest, TheFullReportPrintsABlockPerLinkWithItsHistoryNewestFirst)
{
    QWidget* j = abrePrograma("RadioGroup1Completo");
    EXPECT_EQ(j->windowTitle(), u8("Aluno Stricto Sensu Ingresso/Afastamento"));
    const std::optional<report::Document> doc = visualiza(j, "BitBtn1");
    ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
    // Tiago appears twice because the full report goes by link and not by person. Sofia has no
    // registration and still gets her block.
    EXPECT_EQ(
        textos(*doc, QStringLiteral("QRDBTextNome")),
        QStringList({u8("Rafael Souza"), u8("Sofia Lima"), u8("Tiago Reis"), u8("Tiago Reis")}));
    // The first block is Rafael's, with his complement. In the last, Tiago's, the dash disappears
    // along with the missing complement.
    EXPECT_EQ(textos(*doc, QStringLiteral("QRDBTextEndereco")).first(),
              u8("Rua das Flores ,  25  -  apto 3"));
    EXPECT_EQ(textos(*doc, QStringLiteral("QRDBTextEndereco")).last(), u8("Rua das Flores ,  25"));
    // Only Rafael has a history: its heading and two lines, September first,
    // white then grey.
    EXPECT_EQ(textos(*doc, QStringLiteral("QRLabelSituacao")).size(), 1);
    EXPECT_EQ(
        textos(*doc, QStringLiteral("QRDBTextDataInicio")),
        QStringList({u8("15/09/2022 - Retorno de trancamento"), u8("10/03/2022 - Trancamento")}));
    // The shapes' top edges are collected while walking the items, and each history line is then
    // compared with those seen so far. This works only if a shape stands before its text in the
    // page's item list.
    QList<double> fundos;
    QList<bool> cinza;
    for (const report::Item& i : doc->pages.at(0).items) {
        if (i.name == QLatin1String("QRShapeFundo"))
            fundos << i.rect.top();
        if (i.name == QLatin1String("QRDBTextDataInicio"))
            cinza << std::any_of(fundos.begin(), fundos.end(), [&i](double topo) {
                // A shape belongs to a line when its top lies half a unit above the text's top.
                // The small tolerance is there because the positions are doubles and need not
                // match exactly.
                return qAbs(topo + 0.5 - i.rect.top()) < 0.01;
            });
    }
    // One value per history line: no shape behind September, one behind March.
    EXPECT_EQ(cinza, QList<bool>({false, true}));
    // The lines under the first history line, only where it has a value.
    EXPECT_EQ(textos(*doc, QStringLiteral("QRDBTextPeriodoLetivo")), QStringList({"2022/2"}));
    EXPECT_EQ(textos(*doc, QStringLiteral("QRDBTextNrMeses")), QStringList({"6"}));
    // The destination course is printed as its name and its level joined by a dash, here course 20
    // itself.
    EXPECT_EQ(textos(*doc, QStringLiteral("QRDBTextCursoRegistro")),
              QStringList({u8("Mestrado em Física - Mestrado")}));
    EXPECT_EQ(textos(*doc, QStringLiteral("QRDBTextNomeExaminador")),
              QStringList({u8("Laura Campos")}));
    EXPECT_EQ(textos(*doc, QStringLiteral("QRDBTextNrProcesso")), QStringList({"23080.1/22"}));
    // No registration was given an observation, so even the label for it is expected to stay away.
    EXPECT_EQ(textos(*doc, QStringLiteral("QRLabelObsRegistro")), QStringList());
    testsupport::ExpectGolden(*doc, QStringLiteral("ingresso_completo"));
}

TEST_F(RelIngressoAfastamentoTest, TheShortReportPrintsAStudentOnceAndAnEndAloneStartsAtTheFirst)
{
    QWidget* j = abrePrograma("RadioGroup1Simplificado");
    // Not const, because the same variable takes the second report further down.
    std::optional<report::Document> doc = visualiza(j, "BitBtn1");
    ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
    // Tiago's two links are folded into one entry here.
    EXPECT_EQ(textos(*doc, QStringLiteral("QRDBTextNome")),
              QStringList({u8("Rafael Souza"), u8("Sofia Lima"), u8("Tiago Reis")}));
    testsupport::ExpectGolden(*doc, QStringLiteral("ingresso_simplificado"));
    // An ingress end alone: from the earliest ingress there is (Tiago's 2019).
    filho<QLineEdit>(j, "DtI2")->setText(QStringLiteral("01/01/2020"));
    // The program and the short report are still chosen from before; only the end date is new. Of
    // the four ingress dates, 01/03/2019 alone lies before 01/01/2020: Sofia entered on
    // 01/03/2020, Rafael in 2021, and Tiago's second link is of 2022.
    doc = visualiza(j, "BitBtn1");
    ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(textos(*doc, QStringLiteral("QRDBTextNome")), QStringList({u8("Tiago Reis")}));
    EXPECT_EQ(textos(*doc, QStringLiteral("QRDBTextIngresso")), QStringList({u8("01/03/2019")}));
}

TEST_F(RelIngressoAfastamentoTest, TheWindowRefusesWhatItMustAndPrintingAlwaysGoesOn)
{
    // For the length of this test the print dialog is replaced by a scripted one that records each
    // request, so the print click below can be counted without a real dialog.
    util::ScopedSeam<ui::PrintDialogProvider, ui::ScriptedPrintDialogProvider> impressao;
    QWidget* j = abre("ActionAlunoIngressoAfast");
    // A course picked, then the program scope: the pick is gone.
    filho<QRadioButton>(j, "RGTipoRelCurso")->click();
    escolhe(j, "ComboEdit1Botao", "CodCurso", 20);
    filho<QRadioButton>(j, "RGTipoRelPrograma")->click();
    EXPECT_EQ(filho<QLineEdit>(j, "ComboEdit1")->text(), QString());
    // The messages so far are dropped, so the next check sees only what the preview says.
    novasMensagens();
    EXPECT_FALSE(visualiza(j, "BitBtn1"));
    EXPECT_EQ(novasMensagens(), QStringList({u8("Você deve selecionar um Programa!")}));
    // Everyone of every status and nationality: not previewed, but printed.
    filho<QRadioButton>(j, "RGTipoRelTodos")->click();
    filho<QRadioButton>(j, "RadioGroup3Simplificado")->click();
    EXPECT_FALSE(visualiza(j, "BitBtn1"));
    EXPECT_EQ(novasMensagens(),
              QStringList({u8("Opção não disponível. Selecione mais critérios de seleção.")}));
    filho<QAbstractButton>(j, "BitBtn2")->click();
    // Pending events have to run before the requests are counted.
    settle();
    // One print request and no message: the refusal that stops the preview does not hold back
    // printing with the same criteria.
    EXPECT_EQ(impressao->requests().size(), 1);
    EXPECT_EQ(novasMensagens(), QStringList());
    // One registration type is enough: Rafael, who holds one.
    auto* frame = filho<QWidget>(j, "FrameSituacaoAcademica");
    // The grid is searched for inside the frame, not in the whole window, so a grid of the same
    // name elsewhere could not be picked up by mistake.
    auto* grade = filho<QTableView>(frame, "GridDisp");
    // Every type, by descending name, in the window's own lists.
    EXPECT_EQ(grade->model()->index(0, 0).data().toString(), QStringLiteral("Trancamento"));
    EXPECT_EQ(grade->model()->rowCount(), 2);
    // The title is read from the grid's direct parent, so the grid has to sit immediately inside
    // its group box. With any other kind of parent the cast gives null.
    EXPECT_EQ(qobject_cast<QGroupBox*>(grade->parentWidget())->title(), u8("Tipos de Situação"));
    // Two clicks for the two types on offer. The scope is still everyone, which was refused a
    // moment ago, and the types now make the preview possible. Only Rafael has registrations, so
    // only he is left.
    filho<QAbstractButton>(frame, "BVai")->click();
    filho<QAbstractButton>(frame, "BVai")->click();
    const std::optional<report::Document> doc = visualiza(j, "BitBtn1");
    ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(textos(*doc, QStringLiteral("QRDBTextNome")), QStringList({u8("Rafael Souza")}));
}

TEST_F(RelIngressoAfastamentoTest, BrazilianEmptiesTheCountryAndAnEndBeforeItsStartIsRefused)
{
    QWidget* j = abre("ActionAlunoIngressoAfast");
    auto* pais = filho<QLineEdit>(j, "EditPais");
    // The country is closed while the window is new and has to be opened by the foreign choice
    // before anything can be picked in it.
    EXPECT_FALSE(pais->isEnabled());
    filho<QRadioButton>(j, "RGNacionalidadeEstrangeira")->click();
    escolhe(j, "EditPaisBotao", "CodPais", 31);
    EXPECT_EQ(pais->text(), QStringLiteral("Argentina"));
    filho<QRadioButton>(j, "RGNacionalidadeBrasileira")->click();
    // Going back to Brazilian both empties and disables the field, so no country stays behind
    // where the user can no longer change it.
    EXPECT_EQ(pais->text(), QString());
    EXPECT_FALSE(pais->isEnabled());
    filho<QRadioButton>(j, "RadioGroup2Completo")->click();
    filho<QLineEdit>(j, "DtA1")->setText(QStringLiteral("10/05/2023"));
    // Whatever the start date or the clicks reported is dropped here, so the message checked next
    // comes from the end date alone.
    novasMensagens();
    // One day before the start of 10/05/2023. The refusal comes as the date is set, without a
    // preview being asked for, and the end field is emptied again.
    filho<QLineEdit>(j, "DtA2")->setText(QStringLiteral("09/05/2023"));
    EXPECT_EQ(novasMensagens(), QStringList({u8("Data inválida!")}));
    EXPECT_EQ(filho<QLineEdit>(j, "DtA2")->text(), QString());
}

} // namespace
