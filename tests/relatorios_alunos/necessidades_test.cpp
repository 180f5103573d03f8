// The special needs report: kinds of type combined, the lists of the
// selected types only, leave dates only for those who left, the lists of
// the window and a restricted user's "Todos".
#include "relatorios/alunos/formnecessidades.h"
#include "tests/relatorios_alunos/formacaofixture.h"

#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>

namespace {

using formacaotest::FormacaoTest;

// Needs Auditiva (1) and Visual (2), resources Intérprete (1) and Lupa (2),
// support Acompanhante (1). Ana (Física, 20): Auditiva with Intérprete and
// Acompanhante; Bruno (Física, 21): Visual with Lupa and Auditiva; Carla
// (Física, 20): Auditiva; Diego (Química, 30): Visual; Eva (Física, 20):
// Visual, left on 01/06/2023.
class NecessidadesEspeciaisTest : public FormacaoTest
{
protected:
    // The type tables are filled first, then the students, then the needs that refer to both. The
    // leave record comes last and turns Eva alone into a student who has left.
    void SetUp() override
    {
        FormacaoTest::SetUp();
        for (const char* sql :
             {"INSERT INTO ADMINI.TIPONECESSIDADEESPECIAL (TipoNecessidadeEspecial, "
              "DenominacaoTipoNecessidadeEsp) VALUES (1, 'Auditiva')",
              "INSERT INTO ADMINI.TIPONECESSIDADEESPECIAL (TipoNecessidadeEspecial, "
              "DenominacaoTipoNecessidadeEsp) VALUES (2, 'Visual')",
              "INSERT INTO ADMINI.TIPORECURSOAPOIO (TipoRecursoApoio, "
              "DenominacaoTipoRecursoApoio) VALUES (1, 'Intérprete')",
              "INSERT INTO ADMINI.TIPORECURSOAPOIO (TipoRecursoApoio, "
              "DenominacaoTipoRecursoApoio) VALUES (2, 'Lupa')",
              "INSERT INTO ADMINI.TIPOAPOIONECESSIDADE (TipoApoioNecessidade, "
              "DenominacaoTipoApoioNecessid) VALUES (1, 'Acompanhante')",
              "INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, NomeRegistroAluno, "
              "SitAluDecorrenteRegistro) VALUES (20, 'Desligamento', 'DESLIGADO')"})
            exec(QString::fromUtf8(sql));
        aluno(501, "Ana Souza", 20, QDate(2021, 3, 1));
        aluno(502, "Bruno Lima", 21, QDate(2022, 3, 1));
        aluno(503, "Carla Dias", 20, QDate(2023, 3, 1));
        aluno(504, "Diego Reis", 30, QDate(2022, 8, 1));
        aluno(505, "Eva Melo", 20, QDate(2020, 3, 1));
        necessidade(501, 1, 1, 1, 1);
        // Bruno has two needs under sequence numbers 1 and 2, and Lupa belongs to the first only.
        // He is the case that shows whether several needs of one person are gathered under a
        // single name.
        necessidade(502, 1, 2, 2, 0);
        necessidade(502, 2, 1, 0, 0);
        necessidade(503, 1, 1, 0, 0);
        necessidade(504, 1, 2, 0, 0);
        necessidade(505, 1, 2, 0, 0);
        // The start date of this record is the leave date that the report filters on: 01/06/2023
        // lies inside the 2023 range of the date test and before its 2024 one.
        exec(QStringLiteral("INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                            "NrSeqRegistroAlunoPG, CodRegistroAluno, DataInicio) VALUES (505, 1, "
                            "1, 20, '2023-06-01')"));
    }

    // Inserts one need and, under the same person and sequence number, its optional resource and
    // support. The sequence number must be new for that person, as 1 and 2 are for Bruno.
    void necessidade(int pessoa, int seq, int tipo, int recurso, int apoio)
    {
        exec(QStringLiteral("INSERT INTO ADMINI.NECESSIDADEESPECIALPESSOA (CodPessoa, "
                            "NrSeqNecessidadeEspecial, TipoNecessidadeEspecial) VALUES (:P, :S, "
                            ":T)"),
             {{QStringLiteral("P"), pessoa},
              {QStringLiteral("S"), seq},
              {QStringLiteral("T"), tipo}});
        // Zero means none, so no row is written at all; the types in use start at 1.
        if (recurso)
            exec(QStringLiteral("INSERT INTO ADMINI.RECURSOAPOIOUTILIZADO (CodPessoa, "
                                "NrSeqNecessidadeEspecial, TipoRecursoApoio) VALUES (:P, :S, :R)"),
                 {{QStringLiteral("P"), pessoa},
                  {QStringLiteral("S"), seq},
                  {QStringLiteral("R"), recurso}});
        if (apoio)
            exec(QStringLiteral("INSERT INTO ADMINI.APOIOPORTADORNECESSIDADEESP (CodPessoa, "
                                "NrSeqNecessidadeEspecial, TipoApoioNecessidade) VALUES (:P, :S, "
                                ":A)"),
                 {{QStringLiteral("P"), pessoa},
                  {QStringLiteral("S"), seq},
                  {QStringLiteral("A"), apoio}});
    }

    // Hides the inherited method of the same name, so the tests here open this window without
    // naming its action.
    QWidget* abre() { return FormacaoTest::abre("ActionAlunosNecesEsp"); }

    // Switches the kind on and moves the named types to its selection.
    static void seleciona(QWidget* j, const char* caixa, const char* lista, const char* botao,
                          const QStringList& nomes)
    {
        // A click toggles the box, so calling this for a kind that is already on switches it off.
        // The combination test relies on that for its second preview: with CheckBox2 off again,
        // students without a resource, such as Carla, are listed.
        filho<QCheckBox>(j, caixa)->click();
        auto* disponiveis = filho<QListWidget>(j, lista);
        // Entries left selected by an earlier call would otherwise be moved along with the named
        // ones.
        disponiveis->clearSelection();
        for (const QString& nome : nomes)
            disponiveis->findItems(nome, Qt::MatchExactly).first()->setSelected(true);
        // The button decides what moves: BVai takes the entries selected above, while BVaiT takes
        // all of them and is therefore called with no names.
        filho<QAbstractButton>(j, botao)->click();
    }

    // The students and their lists.
    static QStringList linhas(const report::Document& doc)
    {
        QStringList l = textos(
            doc, {QStringLiteral("QRDBTextNomePessoa"), QStringLiteral("QRDBTextNecessidade"),
                  QStringLiteral("QRDBTextRecurso"), QStringLiteral("QRDBTextApoio")});
        // Page markers are dropped so that the expected lists read as one run of students,
        // wherever the pages break.
        l.removeAll(QStringLiteral("--"));
        return l;
    }
};

// A need and a resource: only the students with both, their lists of the
// selected types only, and the selection at the end.
TEST_F(NecessidadesEspeciaisTest, KindsCombineAndListsKeepToTheSelectedTypes)
{
    QWidget* j = abre();
    seleciona(j, "CheckBox1", "GridDispNecessidades", "BVaiNecessidades", {"Auditiva"});
    seleciona(j, "CheckBox2", "GridDispRecursos", "BVaiRecursos", {"Intérprete"});
    filho<QRadioButton>(j, "RbSelecaoSim")->click();
    const std::optional<report::Document> doc = visualiza(j, "BitBtn1");
    ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
    // Bruno has Auditiva but only Lupa, and Carla has Auditiva with no resource, so Ana alone
    // meets both conditions. Her Acompanhante is printed although no support was selected: a kind
    // that is off neither filters students nor hides its list.
    EXPECT_EQ(linhas(*doc), QStringList({"Ana Souza", "Auditiva", "Intérprete", "Acompanhante"}));
    // CheckBox3 is never clicked in this test, so the support part of the printed selection falls
    // back to its fixed text.
    EXPECT_EQ(textos(*doc, {QStringLiteral("QRMemoSelNecessidades"),
                            QStringLiteral("QRMemoSelRecursos"), QStringLiteral("QRMemoSelApoio")}),
              QStringList({"Auditiva", "Intérprete", "Nenhuma opção selecionada"}));
    testsupport::ExpectGolden(*doc, QStringLiteral("necessidades"));

    // Two needs: either; each list still only of the selected ones, read
    // for all the students at once.
    seleciona(j, "CheckBox2", "GridDispRecursos", "BVaiTRecursos", {});
    // Auditiva is already on the selected side from the first part, so this adds Visual and both
    // needs are selected.
    filho<QAbstractButton>(j, "BVaiTNecessidades")->click();
    filho<QRadioButton>(j, "RbSelecaoNao")->click();
    // Created only after the first preview, whose statements must not enter the counts below.
    db::StatementRecorder gravador;
    const std::optional<report::Document> todas = visualiza(j, "BitBtn1");
    ASSERT_TRUE(todas);
    // Each list of all the students in one statement.
    for (const char* lista :
         {"TIPONECESSIDADEESPECIAL TNE", "TIPORECURSOAPOIO TRA", "TIPOAPOIONECESSIDADE TAN"})
        EXPECT_EQ(quantos(gravador, lista), 1) << lista;
    // Each student's needs come first, then resources, then support, which is why Bruno reads
    // Visual, Auditiva, Lupa. The students are not in one alphabetical run: Bruno of course 21
    // stands before Ana and Carla of course 20. Eva has Visual too but has left, so she is
    // missing.
    EXPECT_EQ(linhas(*todas), QStringList({"Bruno Lima", "Visual", "Auditiva", "Lupa", "Ana Souza",
                                           "Auditiva", "Intérprete", "Acompanhante", "Carla Dias",
                                           "Auditiva", "Diego Reis", "Visual"}));
}

TEST_F(NecessidadesEspeciaisTest, LeaveDatesCountOnlyForThoseWhoLeft)
{
    QWidget* j = abre();
    filho<QRadioButton>(j, "RbNaoAtivos")->click();
    const struct
    {
        const char* radio;
        const char* de;
        // An empty end leaves the range open on that side.
        const char* ate;
        QStringList nomes;
    } casos[] = {
        {"RbNaoAtivos", "01/01/2023", "31/12/2023", {"Eva Melo"}},
        {"RbNaoAtivos", "01/01/2024", "", {}},
        // Typed before, ignored once "Ativos" is chosen.
        {"RbAtivos", "01/01/2024", "", {"Bruno Lima", "Ana Souza", "Carla Dias", "Diego Reis"}},
    };
    for (const auto& c : casos) {
        // The radio button is set again in every round, because the cases share one window and the
        // last one switches it to the active students.
        filho<QRadioButton>(j, c.radio)->click();
        filho<QLineEdit>(j, "DateEdit3")->setText(QLatin1String(c.de));
        // Setting the text from code does not emit editingFinished, so the check tied to leaving
        // the field does not run in this loop. The dates reach the report through the preview
        // alone.
        filho<QLineEdit>(j, "DateEdit4")->setText(QLatin1String(c.ate));
        const std::optional<report::Document> doc = visualiza(j, "BitBtn1");
        // The second case expects no names but still a document: a selection that matches nobody
        // is previewed as an empty report.
        ASSERT_TRUE(doc) << c.de;
        // The last argument leaves out the page markers, so the four active students compare as
        // plain names although they are spread over more than one page.
        EXPECT_EQ(textos(*doc, {QStringLiteral("QRDBTextNomePessoa")}, false), c.nomes)
            << c.radio << " " << c.de;
    }
    // An end before the start is refused and cleared.
    filho<QRadioButton>(j, "RbNaoAtivos")->click();
    filho<QLineEdit>(j, "DateEdit3")->setText(QStringLiteral("01/01/2024"));
    filho<QLineEdit>(j, "DateEdit4")->setText(QStringLiteral("01/01/2023"));
    // The signal is sent by hand because setText does not raise it, and the refusal hangs on it.
    emit filho<QLineEdit>(j, "DateEdit4")->editingFinished();
    EXPECT_EQ(novasMensagens().last(), QStringLiteral("Data inválida!"));
    // Looks for a digit of the typed year instead of an empty text, so separators that an input
    // mask keeps in a cleared field do not fail the test.
    EXPECT_FALSE(filho<QLineEdit>(j, "DateEdit4")->text().contains(QLatin1Char('2')));
}

TEST_F(NecessidadesEspeciaisTest, SwitchingAKindOffReturnsItsSelection)
{
    QWidget* j = abre();
    // No names are needed with the button that moves everything, so both types end up selected.
    seleciona(j, "CheckBox1", "GridDispNecessidades", "BVaiTNecessidades", {});
    EXPECT_EQ(filho<QListWidget>(j, "GridSelNecessidades")->count(), 2);
    // With nothing left to move, the button towards the selection goes off while the one back
    // stays on.
    EXPECT_FALSE(filho<QAbstractButton>(j, "BVaiNecessidades")->isEnabled());
    EXPECT_TRUE(filho<QAbstractButton>(j, "BVoltaNecessidades")->isEnabled());
    // The second click on the same box switches the kind off, and both types must return to the
    // available side without being moved back by hand.
    filho<QCheckBox>(j, "CheckBox1")->click();
    EXPECT_EQ(filho<QListWidget>(j, "GridDispNecessidades")->count(), 2);
    EXPECT_EQ(filho<QListWidget>(j, "GridSelNecessidades")->count(), 0);
    EXPECT_FALSE(filho<QWidget>(j, "GBNecessidade")->isEnabled());
    EXPECT_FALSE(filho<QAbstractButton>(j, "BVoltaTNecessidades")->isEnabled());
}

// Without full scope "Todos" keeps to the units of the user's scope rows of
// his group: Química is another group's.
TEST_F(NecessidadesEspeciaisTest, RestrictedAllOmitsAnotherGroupsUnit)
{
    exec(QStringLiteral("INSERT INTO ADMINI.grupo (cd_grupo, ds_grupo, in_ativo, cd_sistema) "
                        "VALUES (5, 'Secretaria', 'S', 'trelmosis')"));
    exec(QStringLiteral("INSERT INTO ADMINI.grupo (cd_grupo, ds_grupo, in_ativo, cd_sistema) "
                        "VALUES (6, 'Coordenação', 'S', 'trelmosis')"));
    testsupport::insere(db, testsupport::Pessoa{900, QStringLiteral("Usuária")});
    // The same user gets one scope row in each group, unit 200 in group 5 and unit 300 in group 6.
    // Only the group tells them apart, so a filter on the person alone would let Química through.
    exec(QStringLiteral("INSERT INTO ADMINI.escopo_usuario (CodPessoa, cd_grupo, CodOrgao, "
                        "EscopoOrgao) VALUES (900, 5, 200, 'H')"));
    exec(QStringLiteral("INSERT INTO ADMINI.escopo_usuario (CodPessoa, cd_grupo, CodOrgao, "
                        "EscopoOrgao) VALUES (900, 6, 300, 'H')"));
    direitos({{200, "pg0159"}});
    // The user and the group are set before the window is opened, so it never works with the
    // fixture's default user.
    principal->usuario.CodPessoa = QStringLiteral("900");
    principal->usuario.Grupo = 5;
    QWidget* j = abre();
    const std::optional<report::Document> doc = visualiza(j, "BitBtn1");
    ASSERT_TRUE(doc);
    // No kind is switched on, so every active student with a need in unit 200 is expected, and
    // Diego of Química is the one left out. The marker shows that Bruno's course and the other one
    // take separate pages.
    EXPECT_EQ(textos(*doc, {QStringLiteral("QRDBTextNomePessoa")}),
              QStringList({"Bruno Lima", "--", "Ana Souza", "Carla Dias"}));
}

} // namespace
