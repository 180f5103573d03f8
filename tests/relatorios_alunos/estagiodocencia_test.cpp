// The teaching internship report: the activity's name, the grade and
// credits shown only when given, the filters, one window kept with its
// picks, and a restricted user's "Todos".
#include "relatorios/alunos/formestagiodocencia.h"
#include "tests/relatorios_alunos/formacaofixture.h"
#include "tests/support/imagebytes.h"

#include <QComboBox>
#include <QRadioButton>

namespace {

using formacaotest::FormacaoTest;

// In 2024/1, supervised by Paulo: Ana (Mestrado em Física) in class A of
// activity 700, whose discipline is "Física Geral I" from 2023/1, grade A
// and 4 credits; Bruno (Doutorado em Física) in class AB of 700, subtitled
// "Laboratório", without grade nor credits. Supervised by Rita: Diego
// (Mestrado em Química) in class A of 701, grade B, 2 credits. Química has a
// logo.
class EstagioDocenciaTest : public FormacaoTest
{
protected:
    // Adds supervisors, activities and internships to what FormacaoTest sets up, so the base must
    // run first. The relation type 1 inserted here is the one that estagio writes as a literal.
    void SetUp() override
    {
        FormacaoTest::SetUp();
        exec(QStringLiteral("INSERT INTO TIPORELACAO (TipoRelacao, DenominacaoTipoRelacao) "
                            "VALUES (1, 'Regular')"));
        // Each supervisor gets a request whose code is his own minus 600, so Paulo has 1 and Rita
        // 2. Paulo is tied to unit 200 and Rita to unit 300.
        for (const auto& [codigo, nome] :
             {std::pair{601, "Paulo Orientador"}, std::pair{602, "Rita Orientadora"}}) {
            testsupport::insere(db, testsupport::Pessoa{codigo, QString::fromUtf8(nome)});
            exec(QStringLiteral("INSERT INTO SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento, "
                                "CodPessoa, CodOrgao) VALUES (:S, :P, :O)"),
                 {{QStringLiteral("S"), codigo - 600},
                  {QStringLiteral("P"), codigo},
                  {QStringLiteral("O"), codigo == 601 ? 200 : 300}});
        }
        // This name must not reach the report for 2024/1, since the discipline name valid from
        // 2023/1 replaces it. Activity 701 has no such row and prints its own name, "Química
        // Geral".
        exec(QStringLiteral("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, "
                            "NomeAtividadeEnsino) VALUES (700, 'Física Básica')"));
        exec(QStringLiteral("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, "
                            "NomeAtividadeEnsino) VALUES (701, 'Química Geral')"));
        exec(QStringLiteral("INSERT INTO DISCIPLINATEMPORAL (CodAtividadeEnsino, "
                            "PeriodoLetivoInicio, NomeDisciplina) VALUES (700, 20231, 'Física "
                            "Geral I')"));
        exec(QStringLiteral("INSERT INTO HISTORICOTURMA (CodAtividadeEnsino, CodTurma, "
                            "NrSeqTurma, PeriodoLetivoValidade, SubTitulo) VALUES (700, 'AB', 1, "
                            "20241, 'Laboratório')"));
        aluno(501, "Ana Souza", 20);
        aluno(502, "Bruno Lima", 21);
        aluno(504, "Diego Reis", 30);
        // The three calls cover grade and credits present, both missing, and a second unit. The
        // missing grade is a typed null, while the missing credits are stored as a plain 0.
        estagio(501, 601, 700, "A", QStringLiteral("A"), 4);
        estagio(502, 601, 700, "AB", QVariant(QMetaType::fromType<QString>()), 0);
        estagio(504, 602, 701, "A", QStringLiteral("B"), 2);
        // A logo is stored for unit 300 alone. The checks that no logo is printed rely on it:
        // without the image they would pass whatever the report did.
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        exec(QStringLiteral("INSERT INTO ADMINI.LOGOTIPOORGAO (CodOrgao, Logotipo) VALUES (300, "
                            ":L)"),
             {{QStringLiteral("L"), testsupport::imageBytes(logo, "BMP")}});
    }

    // Stores one internship in 2024/1. The accompaniment row comes first, and the internship row
    // repeats its key. Both use number 1, so a student can have one internship through this
    // helper.
    void estagio(int pessoa, int orientador, int atividade, const char* turma,
                 const QVariant& conceito, int creditos)
    {
        exec(QStringLiteral("INSERT INTO ACOMPANHAATIVIDADEENSINOPG (CodPessoa, "
                            "NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade) VALUES (:P, 1, 1)"),
             {{QStringLiteral("P"), pessoa}});
        exec(QStringLiteral("INSERT INTO ESTAGIODOCENCIA (CodPessoa, NrSeqAlunoCursoPG, "
                            "NrSeqAcompanhaAtividade, PeriodoLetivoValidade, CodPessoaOrientador, "
                            "TipoRelacao, Conceito, PeriodoLetivoValidadeTurma, "
                            "CodAtividadeEnsino, CodTurma, NrSeqTurma, NrCreditos) VALUES (:P, 1, "
                            "1, 20241, :O, 1, :C, 20241, :A, :T, 1, :N)"),
             {{QStringLiteral("P"), pessoa},
              {QStringLiteral("O"), orientador},
              {QStringLiteral("C"), conceito},
              {QStringLiteral("A"), atividade},
              {QStringLiteral("T"), QString::fromLatin1(turma)},
              {QStringLiteral("N"), creditos}});
    }

    // This hides the base's abre, so the call names the base class to reach the version that takes
    // an action.
    QWidget* abre() { return FormacaoTest::abre("ActionEstagioDocencia"); }

    // "Todos" of 2024/1.
    QWidget* todosDoPeriodo()
    {
        QWidget* j = abre();
        filho<QRadioButton>(j, "RadioButton4")->click();
        escolhe(j, "cePeriodoLetivoBotao", "CodPeriodoLetivo", 20241);
        return j;
    }

    // The students listed.
    std::optional<QStringList> alunos(QWidget* j)
    {
        // Gives no value when the window refused to make the report, which a test can tell apart
        // from a report that lists nobody. The last argument leaves out the "--" page marks, so
        // the result holds students alone.
        const std::optional<report::Document> doc = visualiza(j);
        if (!doc)
            return std::nullopt;
        return textos(*doc, {QStringLiteral("QRExprAluno")}, false);
    }

    // Looks at the first page alone, and at(0) needs a document with at least one page.
    static bool comLogo(const report::Document& doc)
    {
        const auto& itens = doc.pages.at(0).items;
        return std::any_of(itens.begin(), itens.end(), [](const report::Item& i) {
            return i.name == QLatin1String("LogoOrgao");
        });
    }
};

// The discipline's name of the class's period, the subtitle after it; no
// "Conceito:" without grade, neither "Créditos:" nor a value at 0.
TEST_F(EstagioDocenciaTest, AllOfAPeriodShowsWhatEachInternshipHas)
{
    QWidget* j = todosDoPeriodo();
    const std::optional<report::Document> doc = visualiza(j);
    ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
    // A control that isn't printed leaves no entry, so Bruno's part is two texts long while Ana's
    // and Diego's have six each. The "--" after Bruno is a page break; Ana and Diego share a page.
    EXPECT_EQ(
        textos(*doc, {QStringLiteral("QRExprAluno"), QStringLiteral("QRDBTextAtividade"),
                      QStringLiteral("QRLabelConceito"), QStringLiteral("QRDBTextConceito"),
                      QStringLiteral("QRLabelCreditos"), QStringLiteral("QRExprCreditos")}),
        QStringList({"502 - Bruno Lima", "Física Geral I - Laboratório", "--", "501 - Ana Souza",
                     "Física Geral I", "Conceito:", "A", "Créditos:", "4", "504 - Diego Reis",
                     "Química Geral", "Conceito:", "B", "Créditos:", "2"}));
    // Unit 300 has a stored logo and Diego is listed, yet a report over all units shows none.
    EXPECT_FALSE(comLogo(*doc));
    testsupport::ExpectGolden(*doc, QStringLiteral("estagiodocencia"));
}

// One window is narrowed, widened and narrowed again, so each expectation also depends on the
// filters left by the steps before it. The grade has to be cleared before the class part begins.
TEST_F(EstagioDocenciaTest, FiltersNarrowAndTheEmptyGradeListsAllAgain)
{
    QWidget* j = todosDoPeriodo();
    auto* conceito = filho<QComboBox>(j, "cbxConceito");
    conceito->setCurrentText(QStringLiteral("A"));
    EXPECT_EQ(alunos(j), QStringList{QStringLiteral("501 - Ana Souza")});
    conceito->setCurrentIndex(0);
    // Three students again, including Bruno, who has no grade: the first entry of the list removes
    // the filter and doesn't ask for a particular grade.
    EXPECT_EQ(alunos(j)->size(), 3);

    // A class asks for its activity first; of classes A and AB, A is only A.
    filho<QAbstractButton>(j, "ceTurmaBotao")->click();
    EXPECT_EQ(novasMensagens().last(), QStringLiteral("Selecione Atividade de Ensino antes!"));
    // The script is queued before the click that opens the search dialog, since it has to act
    // while that dialog is open. It searches for "Fís", which matches "Física Básica", and takes
    // the row with code 700.
    dialogos->addScript([](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("EditAcha"))->setText(QStringLiteral("Fís"));
        d.findChild<QPushButton*>(QStringLiteral("btLocaliza"))->click();
        escolheNaPesquisa(d, QStringLiteral("CodAtividadeEnsino"), 700);
    });
    filho<QAbstractButton>(j, "ceAtividadeEnsinoBotao")->click();
    voltaDoDialogo();
    QStringList turmas;
    // The list offered is captured as well as the pick. It has to hold both classes for the next
    // check to mean something: with A chosen, Bruno's AB must not come along.
    escolhe(j, "ceTurmaBotao", "CodTurma", QStringLiteral("A"), nullptr, &turmas);
    EXPECT_EQ(turmas, QStringList({"A", "AB"}));
    EXPECT_EQ(alunos(j), QStringList{QStringLiteral("501 - Ana Souza")});
}

// Picks made before the window is opened a second time must still be there and still take effect
// in the report.
TEST_F(EstagioDocenciaTest, ReopeningShowsTheSameWindowWithItsPicks)
{
    QWidget* j = abre();
    // Nothing picked: both checks are told.
    EXPECT_FALSE(visualiza(j));
    EXPECT_EQ(novasMensagens(),
              QStringList({"Deve Selecionar um Programa!", "Deve Selecionar um Período letivo!"}));
    escolhe(j, "ComboEdit1Botao", "CodOrgao", 200);
    escolhe(j, "cePeriodoLetivoBotao", "CodPeriodoLetivo", 20241);
    // The same pointer is returned, so this is the window already open and not a new one with
    // copied values.
    EXPECT_EQ(abre(), j);
    EXPECT_EQ(filho<QLineEdit>(j, "ComboEdit1")->text(), QStringLiteral("Programa de Física"));
    // Diego is missing because his course belongs to unit 300 and the program picked is 200.
    EXPECT_EQ(alunos(j), QStringList({"502 - Bruno Lima", "501 - Ana Souza"}));
}

// Without full scope "Todos" keeps to the user's units, with no unit line
// and no logo.
TEST_F(EstagioDocenciaTest, RestrictedAllListsOnlyTheUsersUnits)
{
    direitos({{300, "pg0152"}});
    QWidget* j = todosDoPeriodo();
    const std::optional<report::Document> doc = visualiza(j);
    ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(textos(*doc, {QStringLiteral("QRExprAluno")}),
              QStringList{QStringLiteral("504 - Diego Reis")});
    EXPECT_EQ(textos(*doc, {QStringLiteral("QRLabel10")}), QStringList());
    EXPECT_FALSE(comLogo(*doc));
}

} // namespace
