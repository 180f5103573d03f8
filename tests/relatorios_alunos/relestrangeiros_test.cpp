// The foreign-student windows driven through their widgets: which students
// each report lists, its layouts (golden) and the window's own rules.
#include "components/tipoafastamento/frameselecaotipoafastamento.h"
#include "tests/relatorios_alunos/alunosstricto.h"
#include "tests/relatorios_alunos/relatoriosfixture.h"
#include "tests/relatorios_alunos/tiposregistro.h"
#include "tests/support/construtores.h"
#include "tests/support/digita.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

namespace {

using relalunostest::RelatorioAlunosTest;

using alunosstricto::u8;

// Física (200) and Química (300) under the Centro (100) teach the master's
// courses 20 and 30; the Centro's specialisation 40 runs editions 1 (2022)
// and 2 (2023). Foreign students: Ana (20), Carla (20, leaving tomorrow,
// sex 'X') and Fábio (30) are active; Bruno (30) left on 10/01/2024 after a
// "Trancamento"; Diego is in edition 1 of course 40 and Helena left it. Eva
// is Brazilian. Today is 05/03/2024.
class RelEstrangeirosTest : public RelatorioAlunosTest
{
protected:
    void SetUp() override
    {
        RelatorioAlunosTest::SetUp();
        using testsupport::insere;
        // Must come before the rest: Química is placed under unit 100, and course 30 uses level 1,
        // both of which are inserted here.
        insereFisica();
        insere(db, testsupport::Unidade{
                       .codigo = 300, .nome = u8("Programa de Química"), .superior = 100});
        insere(db, testsupport::Programa{3, 300});
        exec(u8("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
                "AmbitoNivelCursoPG) VALUES (2, 'Especialização', 'L')"));
        insere(db, testsupport::Curso{.codigo = 30,
                                      .nome = u8("Mestrado em Química"),
                                      .programa = 3,
                                      .nivel = 1,
                                      .orgao = 300});
        // Course 40 has no program and belongs straight to unit 100. Its level 2 has scope 'L',
        // which puts its students in the Lato Sensu window and out of the Stricto Sensu one.
        insere(db,
               testsupport::Curso{
                   .codigo = 40, .nome = u8("Especialização em Óptica"), .nivel = 2, .orgao = 100});
        for (const auto& [edicao, ano] : {std::pair{1, 2022}, std::pair{2, 2023}})
            db::exec(db,
                     u8("INSERT INTO CURSOPGEDICAO (CodCurso, EdicaoCurso, NomeCurso, AnoInicio) "
                        "VALUES (40, :E, 'Especialização em Óptica', :A)"),
                     {{QStringLiteral("E"), edicao}, {QStringLiteral("A"), ano}});
        exec(QStringLiteral("INSERT INTO ADMINI.PAIS (CodPais, NomePais) VALUES (23, 'Brasil')"));
        exec(QStringLiteral("INSERT INTO ADMINI.PAIS (CodPais, NomePais) VALUES (31, "
                            "'Argentina')"));
        exec(QStringLiteral("INSERT INTO ADMINI.PAIS (CodPais, NomePais) VALUES (32, 'Chile')"));
        exec(QStringLiteral("INSERT INTO ADMINI.TIPOVISTOESTRANGEIRO (CodTipoVisto, "
                            "DenominacaoTipoVisto) VALUES (1, 'Temporário IV')"));
        // The third value sorts the types: "Matrícula" is active, "Trancamento" a leave, and both
        // "Desligamento" and "Abandono" are exits.
        relalunostest::insereTiposRegistro(db, {{1, "Matrícula", "ATIVO"},
                                                {2, "Trancamento", "AFASTADO"},
                                                {3, "Desligamento", "DESLIGADO"},
                                                {4, "Abandono", "DESLIGADO"}});
        // An edition of 0 means that the course has none and is stored as NULL below. Nationality
        // 'E' is foreign and 'B' Brazilian; country 31 is Argentina and 32 Chile.
        const struct
        {
            int pessoa;
            const char* nome;
            const char* sexo;
            const char* nacionalidade;
            int pais, curso, edicao;
            const char* ingresso;
        } alunos[] = {{601, "Ana Pérez", "F", "E", 31, 20, 0, "2023-03-01"},
                      {602, "Bruno Soto", "M", "E", 32, 30, 0, "2022-03-01"},
                      {603, "Carla Ruiz", "X", "E", 31, 20, 0, "2022-08-01"},
                      {604, "Diego Vera", "M", "E", 31, 40, 1, "2022-04-01"},
                      {605, "Eva Lima", "F", "B", 23, 20, 0, "2023-03-01"},
                      {606, "Fábio Rojas", "M", "E", 32, 30, 0, "2021-03-01"},
                      {607, "Helena Paz", "F", "E", 32, 40, 2, "2023-04-01"}};
        for (const auto& a : alunos) {
            // Personal and visa data are the same for everyone except "IncisoVisto", which Ana
            // (601) alone has. The others bind a null QVariant that still has the string type, so
            // the column gets NULL and not an empty text.
            db::exec(db,
                     QStringLiteral(
                         "INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, Sexo, Nacionalidade, "
                         "CodPaisOrigem, DataNascimento, NomePai, NomeMae, NrVistoPermanencia, "
                         "ProtocoloEstrangeiro, CodTipoVisto, DataEntradaEstrangeiro, "
                         "DataValidadeVistoEstrangeiro, IncisoVisto) VALUES (:P, :N, :S, :NA, "
                         ":PA, '1995-05-20', 'Pai', 'Mãe', 'V123', '08000.1', 1, '2021-02-01', "
                         "'2026-02-01', :I)"),
                     {{QStringLiteral("P"), a.pessoa},
                      {QStringLiteral("N"), u8(a.nome)},
                      {QStringLiteral("S"), QLatin1String(a.sexo)},
                      {QStringLiteral("NA"), QLatin1String(a.nacionalidade)},
                      {QStringLiteral("PA"), a.pais},
                      {QStringLiteral("I"), a.pessoa == 601
                                                ? QVariant(QStringLiteral("IV"))
                                                : QVariant(QMetaType::fromType<QString>())}});
            // Each student has one course record, numbered 1, which is the number that registro
            // relies on.
            db::exec(
                db,
                QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
                               "CodCurso, DataIngresso, EdicaoCurso) VALUES (:P, 1, :C, :I, "
                               ":E)"),
                {{QStringLiteral("P"), a.pessoa},
                 {QStringLiteral("C"), a.curso},
                 {QStringLiteral("I"), QDate::fromString(QLatin1String(a.ingresso), Qt::ISODate)},
                 {QStringLiteral("E"),
                  a.edicao ? QVariant(a.edicao) : QVariant(QMetaType::fromType<int>())}});
        }
        // Bruno has two registrations, a leave and then an exit, so he can appear twice in a list
        // of those who left. Carla's exit is dated 2024-03-06, one day after the tests' today.
        registro(602, 1, 2, "2023-06-01");
        registro(602, 2, 3, "2024-01-10");
        registro(603, 1, 3, "2024-03-06");
        registro(607, 1, 4, "2024-02-01");
    }

    void registro(int pessoa, int seq, int tipo, const char* data)
    {
        // Here seq numbers the registrations within the student's course record, so it must differ
        // between two calls for the same person: Bruno uses 1 and 2.
        db::exec(db,
                 QStringLiteral("INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                "NrSeqRegistroAlunoPG, CodRegistroAluno, DataInicio) VALUES (:P, "
                                "1, :S, :T, :D)"),
                 {{QStringLiteral("P"), pessoa},
                  {QStringLiteral("S"), seq},
                  {QStringLiteral("T"), tipo},
                  {QStringLiteral("D"), QDate::fromString(QLatin1String(data), Qt::ISODate)}});
    }

    // Clicks the button as a user would. Setting it checked from code would not emit the clicked
    // signal, and a window rule tied to that signal would not run.
    void marca(QWidget* j, const char* nome) { filho<QRadioButton>(j, nome)->click(); }

    // The report of the window's current choices: names, or "name|type"
    // for those who left.
    QStringList alunos(QWidget* j)
    {
        const std::optional<report::Document> doc = visualiza(j, "BitBtn1");
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded here and an empty list returned. A test that expects an empty list therefore
        // still fails if no report came, and passes only for a report without names.
        EXPECT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
        if (!doc)
            return {};
        const QStringList nomes = textos(*doc, QStringLiteral("QRDBTextNome"));
        const QStringList tipos = textos(*doc, QStringLiteral("QRDBTextNomeRegistroAluno"));
        QStringList s;
        // Names and types are paired by position. If the report prints no types at all, the bare
        // names are returned; if it prints fewer types than names, value() gives an empty text for
        // the rest, as in "name|", and does not read past the end.
        for (qsizetype i = 0; i < nomes.size(); ++i)
            s << (tipos.isEmpty() ? nomes[i] : nomes[i] + QLatin1Char('|') + tipos.value(i));
        return s;
    }
};

TEST_F(RelEstrangeirosTest, StrictoLayoutsMatchTheirGoldens)
{
    QWidget* j = abre("ActionRelAlunoEstrangeiroStrictoSensu");
    EXPECT_EQ(j->windowTitle(), u8("Aluno Stricto Sensu Estrangeiro"));
    // The box of leave types stays hidden until a report of those who left is chosen, as happens
    // further down.
    EXPECT_FALSE(filho<QWidget>(j, "GroupBoxAfastamento")->isVisible());
    // With every student in scope there is nothing to pick, so the pick field is locked.
    marca(j, "RGTipoRelTodos");
    EXPECT_FALSE(filho<QLineEdit>(j, "ComboEdit1")->isEnabled());
    std::optional<report::Document> doc = visualiza(j, "BitBtn1");
    ASSERT_TRUE(doc);
    // Bruno has left, Eva is Brazilian, and Diego and Helena are on the Lato Sensu course, so none
    // of them is listed.
    EXPECT_EQ(textos(*doc, QStringLiteral("QRDBTextNome")),
              QStringList({u8("Ana Pérez"), u8("Carla Ruiz"), u8("Fábio Rojas")}));
    // Sex 'X' prints nothing, nor its caption; nor does a missing "Inciso".
    EXPECT_EQ(textos(*doc, QStringLiteral("QRDBTextSexo")),
              QStringList({u8("Feminino"), u8("Masculino")}));
    // Three students but two captions: the caption goes together with Carla's unprinted value. Ana
    // is the only one with an "Inciso", hence the single caption in the next check.
    EXPECT_EQ(textos(*doc, QStringLiteral("QRLabelSexo")).size(), 2);
    EXPECT_EQ(textos(*doc, QStringLiteral("QRLabelInciso")).size(), 1);
    testsupport::ExpectGolden(*doc, QStringLiteral("estrangeiros_ss_completo"));
    marca(j, "RadioGroup2Simplificado");
    EXPECT_TRUE(filho<QWidget>(j, "GroupBoxAfastamento")->isVisible());
    doc = visualiza(j, "BitBtn1");
    ASSERT_TRUE(doc);
    testsupport::ExpectGolden(*doc, QStringLiteral("estrangeiros_ss_simplificado"));
}

TEST_F(RelEstrangeirosTest, LatoLayoutsMatchTheirGoldensAndAScopeChangeEmptiesTheCountry)
{
    QWidget* j = abre("ActionRelEstrangeiroLatoSensu");
    EXPECT_EQ(j->windowTitle(), u8("Aluno Lato Sensu Estrangeiro"));
    // The window opens in the course scope, so a course can be picked without a radio button
    // first.
    escolhe(j, "ComboEdit1Botao", "CodCurso", 40);
    std::optional<report::Document> doc = visualiza(j, "BitBtn1");
    ASSERT_TRUE(doc);
    // Helena is on the same course but left on 2024-02-01, which leaves only Diego.
    EXPECT_EQ(textos(*doc, QStringLiteral("QRDBTextNome")), QStringList({u8("Diego Vera")}));
    testsupport::ExpectGolden(*doc, QStringLiteral("estrangeiros_ls_completo"));
    marca(j, "RadioGroup2Simplificado");
    doc = visualiza(j, "BitBtn1");
    ASSERT_TRUE(doc);
    testsupport::ExpectGolden(*doc, QStringLiteral("estrangeiros_ls_simplificado"));
    EXPECT_EQ(alunos(j), QStringList({u8("Helena Paz|Abandono")}));
    // A country keeps Helena out; the edition scope drops it with the pick.
    escolhe(j, "ComboEdit2Botao", "CodPais", 31);
    // Diego is from Argentina but has not left, and Helena, who has, is from Chile. The report
    // still comes, with no names.
    EXPECT_EQ(alunos(j), QStringList());
    // Changing the scope empties both fields, the country as well as the course.
    marca(j, "RGTipoRelEdicao");
    EXPECT_EQ(filho<QLineEdit>(j, "ComboEdit1")->text(), QString());
    EXPECT_EQ(filho<QLineEdit>(j, "ComboEdit2")->text(), QString());
    // Drops the messages gathered so far, so that the next check sees only the one from the
    // refused preview.
    novasMensagens();
    EXPECT_FALSE(visualiza(j, "BitBtn1"));
    EXPECT_EQ(novasMensagens(), QStringList({u8("Você deve selecionar uma Edição de Curso!")}));
    escolhe(j, "ComboEdit1Botao", "EdicaoCurso", 2);
    // Helena is in edition 2 and from Chile. She could not be listed if Argentina were still
    // applied, so the country filter is gone and not just its text.
    EXPECT_EQ(alunos(j), QStringList({u8("Helena Paz|Abandono")}));
}

TEST_F(RelEstrangeirosTest, LeavingStudentsKeepToTheChosenTypesAndTheirExitDates)
{
    QWidget* j = abre("ActionRelAlunoEstrangeiroStrictoSensu");
    marca(j, "RGTipoRelTodos");
    // Carla leaves tomorrow: active still.
    marca(j, "RadioGroup1Simplificado");
    // Carla's exit starts on 06/03/2024 and today is 05/03/2024: a registration counts only from
    // its own date.
    EXPECT_EQ(alunos(j), QStringList({u8("Ana Pérez"), u8("Carla Ruiz"), u8("Fábio Rojas")}));
    marca(j, "RadioGroup2Simplificado");
    QStringList saidas = alunos(j);
    // Both rows carry Bruno's name, so the list is sorted and the test does not depend on which of
    // his registrations is printed first.
    saidas.sort();
    EXPECT_EQ(saidas, QStringList({u8("Bruno Soto|Desligamento"), u8("Bruno Soto|Trancamento")}));
    // Two types chosen in the picker ("Abandono" and "Trancamento", the
    // first and the last by name): only their registrations.
    auto* frame =
        filho<components::TFrameSelecaoTipoDeAfastamento>(j, "FrameSelecaoTipoDeAfastamento");
    // The grid lists types by name: "Abandono" in row 0, "Desligamento" in row 1 and "Trancamento"
    // in row 2. "Matrícula" is active and not offered; if it were, it would take row 2 and the
    // second click would hit the wrong type.
    auto* grade = filho<QTableView>(frame, "GridDisp");
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                      grade->visualRect(grade->model()->index(0, 0)).center());
    // Control adds this row to the selection; a plain click would replace the first one.
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      grade->visualRect(grade->model()->index(2, 0)).center());
    // The selected rows count only once this button has moved them over to the chosen types.
    filho<QAbstractButton>(frame, "BBVai")->click();
    // "Desligamento" was not chosen, so that row of Bruno's goes. "Abandono" adds nobody, since
    // its only student, Helena, is on the Lato Sensu course.
    EXPECT_EQ(alunos(j), QStringList({u8("Bruno Soto|Trancamento")}));
    // A leave range before the exit leaves nobody.
    filho<QLineEdit>(j, "DtA1")->setText(QStringLiteral("01/01/2023"));
    filho<QLineEdit>(j, "DtA2")->setText(QStringLiteral("31/12/2023"));
    // Bruno's "Trancamento" began on 2023-06-01, inside this range, yet he is not listed: the date
    // that counts is his exit, 2024-01-10, which lies after 31/12/2023.
    EXPECT_EQ(alunos(j), QStringList());
}

TEST_F(RelEstrangeirosTest, ARestrictedUserListsHisUnitsAndAnEmptyListShowsNoStudent)
{
    // The rights are set before the window opens. The user has rights in both units, but under
    // different codes, and only "pg0027" opens this report.
    direitos({{200, "pg0027"}, {300, "pg0099"}});
    QWidget* j = abre("ActionRelAlunoEstrangeiroStrictoSensu");
    marca(j, "RGTipoRelTodos");
    // Even with every student in scope, Fábio is missing, because his course belongs to unit 300.
    EXPECT_EQ(alunos(j), QStringList({u8("Ana Pérez"), u8("Carla Ruiz")}));
    // Nobody of Chile in Física: one page, counting none.
    escolhe(j, "ComboEdit2Botao", "CodPais", 32);
    const std::optional<report::Document> doc = visualiza(j, "BitBtn1");
    ASSERT_TRUE(doc);
    // Chile's students, Bruno and Fábio, are both in Química, outside this user's units. An empty
    // result here still prints its title and a count of 0, with no message in place of the report.
    EXPECT_EQ(doc->pages.size(), 1u);
    EXPECT_EQ(textos(*doc, QStringLiteral("QRExprNumero")), QStringList({QStringLiteral("0")}));
    EXPECT_EQ(textos(*doc, QStringLiteral("QRLabelNomeRel")),
              QStringList({u8("Alunos do Stricto Sensu Estrangeiros")}));
}

TEST_F(RelEstrangeirosTest, TheCountryListLacksBrazilAndTheScopesAskForTheirPicks)
{
    QWidget* j = abre("ActionRelAlunoEstrangeiroStrictoSensu");
    // Leaving an empty ingress start is refused and keeps the focus there.
    auto* de = filho<QLineEdit>(j, "DtI1");
    testsupport::foca(de);
    // Tab tries to leave the field, which is what sets off the date check.
    QTest::keyClick(de, Qt::Key_Tab);
    settle();
    EXPECT_EQ(novasMensagens(), QStringList({u8("Você não selecionou uma data.")}));
    EXPECT_TRUE(de->hasFocus());
    QStringList paises;
    // The script is queued before the click because the dialog holds up the click until it is
    // closed. It reads the country names first, then picks Argentina, which ends the dialog.
    dialogos->addScript([&paises](QDialog& d) {
        auto* grade = d.findChild<QTableView*>(QStringLiteral("Grid"));
        // A fatal assertion works here because the lambda returns nothing; it leaves the script,
        // not the test.
        ASSERT_NE(grade, nullptr);
        for (int r = 0; r < grade->model()->rowCount(); ++r)
            paises << grade->model()->index(r, 0).data().toString();
        escolheNaPesquisa(d, QStringLiteral("CodPais"), 31);
    });
    filho<QAbstractButton>(j, "ComboEdit2Botao")->click();
    voltaDoDialogo();
    // Brazil is in the country table with code 23, so its absence comes from the picker and not
    // from the data.
    EXPECT_EQ(paises, QStringList({"Argentina", "Chile"}));
    // "Programa" without one: the preview asks for it, the print does not.
    EXPECT_FALSE(visualiza(j, "BitBtn1"));
    EXPECT_EQ(novasMensagens(), QStringList({u8("Você deve selecionar um Programa!")}));
    {
        // The scripted provider stands in for the real print dialog only inside this block, and
        // records the requests instead of showing a dialog.
        util::ScopedSeam<ui::PrintDialogProvider, ui::ScriptedPrintDialogProvider> impressao;
        filho<QAbstractButton>(j, "BitBtn2")->click();
        settle();
        // One request and no message: the print button went as far as the print dialog although no
        // program was picked.
        EXPECT_EQ(impressao->requests().size(), 1);
        EXPECT_EQ(novasMensagens(), QStringList());
    }
    escolheBuscando(j, "ComboEdit1Botao", QStringLiteral("Programa"), "CodOrgao", 200);
    // Argentina is still picked from above, but Ana and Carla are both from there, so it removes
    // nobody in Física.
    EXPECT_EQ(alunos(j), QStringList({u8("Ana Pérez"), u8("Carla Ruiz")}));
    // An ingress range from 01/01/2023: Ana only.
    de->setText(QStringLiteral("01/01/2023"));
    // Ana entered on 2023-03-01 and stays; Carla entered on 2022-08-01, before the range starts.
    EXPECT_EQ(alunos(j), QStringList({u8("Ana Pérez")}));
}

} // namespace
