// The attestations of non-degree, other-program and sandwich students, driven
// through their windows.
#include "relatorios/geral/qratestadoaluno.h"
#include "tests/relatorios_geral/atestadosfixture.h"

#include <QCheckBox>

namespace {

using atestadostest::u8;

// Non-degree students of Música (bond '1'): 601 Helena took Harmonia (A, plan
// credits 3) and is taking Contraponto in 2024/1, with the class calendar;
// 602 Igor took Contraponto (B) in 2024/2, without a calendar. Sandwich
// students (bond '5'): 603 Joana and 604 Lucas, each taking Contraponto in
// 2024/1. Gustavo (511, of Física) took eight classes of Harmonia in 2024,
// one per relation, turma letter after the relation.
class AtestadoAlunoTest : public atestadostest::AtestadosTest
{
protected:
    // Adds to the data of AtestadosTest the bonds, relations and enrolments that these three
    // windows tell apart. The rows differ on purpose in grade, plan and calendar, so that each
    // column of the attestation is seen both filled and empty.
    void SetUp() override
    {
        AtestadosTest::SetUp();
        using testsupport::insere;
        exec(u8("INSERT INTO TIPOVINCULO (CodTipoVinculo, DenominacaoTipoVinculo) VALUES ('1', "
                "'Aluno Especial'), ('4', 'Pós-Doutorado'), ('5', 'Aluno Sanduíche')"));
        exec(u8("INSERT INTO TIPORELACAO (TipoRelacao, DenominacaoTipoRelacao) VALUES (2, "
                "'Aprovado'), (3, 'Reprovado'), (4, 'Cancelado'), (5, 'Trancado'), (8, "
                "'Dispensado'), (9, 'Desistente'), (10, 'Aproveitado')"));
        // Unit 100 is Música. Each person gets one bond, numbered 1, and the enrolments below
        // refer to it by NrSeqAlunoDisciplinaPG = 1.
        for (const auto& [pessoa, nome, vinculo] :
             {std::tuple{601, "Helena Costa", "1"}, std::tuple{602, "Igor Alves", "1"},
              std::tuple{603, "Joana Dias", "5"}, std::tuple{604, "Lucas Rocha", "5"}}) {
            insere(db, testsupport::Pessoa{.codigo = pessoa, .nome = u8(nome)});
            db::exec(db,
                     u8("INSERT INTO ALUNODISCIPLINAPG (CodPessoa, NrSeqAlunoDisciplinaPG, "
                        "CodTipoVinculo, CodOrgao) VALUES (:P, 1, :V, 100)"),
                     {{u8("P"), pessoa}, {u8("V"), QLatin1String(vinculo)}});
        }
        // Relation 2 is a finished class and 6 one in progress, which is what splits Helena's two
        // rows between the kinds of attestation. Joana's grade is NULL but Lucas's is an empty
        // string, for the check that such a grade reads "-".
        exec(u8("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, PeriodoLetivoValidade, "
                "CodAtividadeEnsino, CodTurma, NrSeqTurma, NrSeqAlunoDisciplinaPG, TipoRelacao, "
                "Conceito) VALUES (601, 2024011, 1, 'A', 1, 1, 2, 'A'), (601, 2024011, 2, 'A', 1, "
                "1, 6, NULL), (602, 2024012, 2, 'A', 1, 1, 2, 'B'), (603, 2024011, 2, 'A', 1, 1, "
                "6, NULL), (604, 2024011, 2, 'A', 1, 1, 6, '')"));
        // Hours come out as 15 per credit: 3 credits print as 45 for Helena and 2 as 30 for
        // Gustavo's class '2'. The other classes have no plan here, and those the tests print show
        // "-x-".
        exec(u8("INSERT INTO PLANOENSINOTURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                "PeriodoLetivoValidade, NrCreditos) VALUES (1, 'A', 1, 2024011, 3), (1, '2', 1, "
                "2024021, 2)"));
        // Only 2024011 gets dates. Helena's report therefore starts on 01/03/2024, while Igor's,
        // in 2024012, has to do without.
        exec(u8("INSERT INTO EVENTOACADEMICO (CodPeriodoLetivo, CodOrgao, CodTipoEvento, "
                "DataHoraInicio, DataHoraFim) VALUES (2024011, 100, 1, '2024-03-01', "
                "'2024-05-31')"));
        // The grades are SQL literals with their own quotes, because they are pasted into the
        // statement below; that lets NULL stand as a keyword beside 'A'.
        const std::pair<int, const char*> relacoes[] = {{2, "'A'"},  {3, "'D'"},  {4, "NULL"},
                                                        {5, "NULL"}, {6, "NULL"}, {8, "NULL"},
                                                        {9, "NULL"}, {10, "'B'"}};
        for (const auto& [relacao, conceito] : relacoes) {
            // The last digit keeps the class to one character: relation 10 becomes class '0', and
            // the others keep their own digit. The eight relations give eight different digits, so
            // no two classes collide.
            const QString turma = QString::number(relacao % 10);
            db::exec(db,
                     u8("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, PeriodoLetivoValidade, "
                        "CodAtividadeEnsino, CodTurma, NrSeqTurma, NrSeqAlunoCursoPG, TipoRelacao, "
                        "Conceito) VALUES (511, 2024021, 1, :T, 1, 1, :R, ") +
                         QLatin1String(conceito) + u8(")"),
                     {{u8("T"), turma}, {u8("R"), relacao}});
            // The subtitle carries the whole relation number, so a printed line such as "Harmonia
            // - Turma 10" tells directly which relation let it into the report.
            db::exec(db,
                     u8("INSERT INTO HISTORICOTURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                        "PeriodoLetivoValidade, SubTitulo) VALUES (1, :T, 1, 2024021, :S)"),
                     {{u8("T"), turma}, {u8("S"), u8("Turma ") + QString::number(relacao)}});
        }
    }

    // Joins every text printed under one name, in the order textos gives them, so a sentence can
    // be compared whole. A name that is not in the document gives an empty string.
    static QString juntos(const report::Document& doc, const char* nome)
    {
        return textos(doc, QLatin1String(nome)).join(QLatin1Char(' '));
    }

    // Kinds as the sentences show them: 0 is enrolled now, 1 attended, 2 attended and passed. In
    // the non-degree and other-program windows a change of kind empties the student, so tests call
    // this before picking one.
    void tipo(QWidget* j, int t)
    {
        // The std::string made here lives until the end of the whole statement, so the pointer
        // from c_str() is still valid while filho searches for the button.
        filho<QRadioButton>(j, ("RGTipoAtestado" + std::to_string(t)).c_str())->click();
        settle();
    }
};

TEST_F(AtestadoAlunoTest, AvulsoChecksAndTheRestrictedUsersProgram)
{
    QWidget* j = abre("ActionAtestadosAlunoEsp");
    EXPECT_EQ(j->windowTitle(), u8("Atestado de Aluno Especial"));
    // Three clicks on an empty window give four messages: one for each picker, which names the
    // choice it depends on, and two for the print button, which lists all that is missing at once.
    clica(j, "EditAlunoBotao");
    clica(j, "EditPeriodoBotao");
    clica(j, "BitBtn1");
    EXPECT_EQ(novasMensagens(), QStringList({u8("Deve selecionar um Programa antes."),
                                             u8("Deve selecionar um Aluno programa antes."),
                                             u8("Você precisa selecionar um Programa."),
                                             u8("Você precisa selecionar um Aluno.")}));
    escolhe(j, "EditProgramaBotao", "CodOrgao", 100);
    escolhe(j, "EditAlunoBotao", "CodPessoa", 601);
    // Ticking the box makes the period compulsory; without the tick, the program and the student
    // are enough.
    filho<QCheckBox>(j, "CBPeriodo")->click();
    clica(j, "BitBtn1");
    EXPECT_EQ(novasMensagens(),
              QStringList({u8("Você precisa selecionar um Período Letivo ou desmarque a opção.")}));
    QStringList periodos;
    // Helena's own periods are offered, not all of the program's: 2024012, where only Igor is
    // enrolled, is absent.
    escolhe(j, "EditPeriodoBotao", "CodPeriodoLetivo", 2024011, nullptr, &periodos);
    EXPECT_EQ(periodos, QStringList({u8("2024011")}));
    EXPECT_EQ(texto(j, "EditPeriodo"), u8("2024/1  -  Primeiro Trimestre"));
    // The window is opened anew after the rights change, since the preset program is looked for
    // right after opening.
    fechaJanelas();

    // A user of Música alone finds it chosen.
    direitos({{100, "pg0185"}});
    j = abre("ActionAtestadosAlunoEsp");
    // With a single unit to choose from, the field is filled without a pick. The first window,
    // opened before the rights were set, began without a program and complained of it.
    EXPECT_EQ(texto(j, "EditPrograma"), u8("PROGRAMA DE MÚSICA"));
}

TEST_F(AtestadoAlunoTest, AvulsoAttestationByKind)
{
    QWidget* j = abre("ActionAtestadosAlunoEsp");
    escolhe(j, "EditProgramaBotao", "CodOrgao", 100);
    escolhe(j, "EditAlunoBotao", "CodPessoa", 601);
    // No kind is chosen first: the sentence checked below shows that the window starts on the
    // attestation of classes attended.
    std::optional<report::Document> doc = visualiza(j, "BitBtn1");
    ASSERT_TRUE(doc) << mensagens().join(u8("|")).toStdString();
    EXPECT_EQ(juntos(*doc, "QRExprFrase"),
              u8("        ATESTO, para os devidos fins, que Helena Costa cursou, neste Programa, "
                 "como Aluno Especial, as seguintes Atividades de Ensino:"));
    // Contraponto is missing because Helena is still taking it (relation 6).
    EXPECT_EQ(textos(*doc, u8("QRDBTextAtividade")), QStringList({u8("Harmonia")}));
    EXPECT_EQ(textos(*doc, u8("QRExprInicio")), QStringList({u8("01/03/2024")}));
    EXPECT_EQ(textos(*doc, u8("QRExprHoras")), QStringList({u8("45")}));
    testsupport::ExpectGolden(*doc, u8("atestadoalunoavulso"));

    // A new kind clears the student; in progress there is no grade column.
    tipo(j, 0);
    EXPECT_TRUE(texto(j, "EditAluno").isEmpty());
    escolhe(j, "EditAlunoBotao", "CodPessoa", 601);
    doc = visualiza(j, "BitBtn1");
    ASSERT_TRUE(doc);
    EXPECT_EQ(juntos(*doc, "QRExprFrase"),
              u8("        ATESTO, para os devidos fins, que Helena Costa está regularmente "
                 "matriculado, como aluno especial, nas seguintes Atividades de Ensino:"));
    // The two kinds do not overlap: Harmonia, already finished, is gone from this one.
    EXPECT_EQ(textos(*doc, u8("QRDBTextAtividade")), QStringList({u8("Contraponto")}));
    // Both the grades and their column title have to disappear, so each is looked for under its
    // own name.
    EXPECT_TRUE(textos(*doc, u8("QRDBTextConceito")).isEmpty());
    EXPECT_TRUE(textos(*doc, u8("QRLabelConceito")).isEmpty());
}

TEST_F(AtestadoAlunoTest, AvulsoWithoutCalendarAndEmptyGrades)
{
    QWidget* j = abre("ActionAtestadosAlunoEsp");
    escolhe(j, "EditProgramaBotao", "CodOrgao", 100);
    // The kind comes before the student, because changing it later would empty the field again.
    tipo(j, 2);
    escolhe(j, "EditAlunoBotao", "CodPessoa", 602);
    std::optional<report::Document> doc = visualiza(j, "BitBtn1");
    ASSERT_TRUE(doc);
    EXPECT_TRUE(juntos(*doc, "QRExprFrase").contains(u8(" cursou e foi aprovado, neste Programa")));
    // No calendar: the activity stands where the dates would.
    EXPECT_TRUE(textos(*doc, u8("QRExprInicio")).isEmpty());
    // The position is what proves the shift: with the date columns gone, the activity has to begin
    // near the left edge of the page.
    for (const report::Item* i : report::textInReadingOrder(doc->pages.front())) {
        if (i->name == u8("QRDBTextAtividade")) {
            EXPECT_LT(i->rect.left(), 40);
        }
    }
    // Hours neither planned nor in a discipline; the address in its words.
    EXPECT_EQ(textos(*doc, u8("QRExprHoras")), QStringList({u8("-x-")}));
    // This report prints the address in two pieces and writes "E-mail" without a colon. The one
    // for students of other programs prints a single piece with "E-mail:", so the two expectations
    // are not interchangeable.
    EXPECT_EQ(textos(*doc, u8("RTEndereco")),
              QStringList({u8("Rua das Flores, 100 - Bairro Centro - CEP 90000000 - Porto Qorva - "
                              "Tel: 5133330000 - Fax: 5133330001"),
                           u8("  E-mail musica@qorva.br")}));

    // An empty grade reads "-"; a kind without rows shows no report.
    relgeral::TQRAtestadoAlunoSanduiche rel(db);
    // Filled in directly, without the window, to read the query's field instead of the printed
    // page. 604 is Lucas, whose stored grade is ''.
    rel.InicializaRelatorio(100, 604, 0, 0);
    // A stop here, because the next line reads a field of the current row and needs one to exist.
    ASSERT_FALSE(rel.Vazio());
    EXPECT_EQ(rel.Query1.field(u8("Conceito")).asString(), u8("-"));
    tipo(j, 1);
    // The change of kind has emptied the student, and this puts back only the text, with no pick
    // behind it. The field is no longer blank, so the answer is the message about missing data and
    // not the one asking for a student.
    filho<QLineEdit>(j, "EditAluno")->setText(u8("Igor Alves"));
    clica(j, "BitBtn1");
    EXPECT_EQ(novasMensagens(), QStringList({u8("Não há dados para esta consulta!")}));
}

TEST_F(AtestadoAlunoTest, OtherProgramKindsGoByRelation)
{
    QWidget* j = abre("ActionAtestadoAlunoOutro");
    EXPECT_EQ(j->windowTitle(), u8("Atestado de Aluno de Outro Programa"));
    escolhe(j, "EditProgramaBotao", "CodOrgao", 100);
    tipo(j, 1);
    escolhe(j, "EditAlunoBotao", "CodPessoa", 511);
    std::optional<report::Document> doc = visualiza(j, "BitBtn1");
    ASSERT_TRUE(doc) << mensagens().join(u8("|")).toStdString();
    // Of the eight relations, 2, 3 and 10 count as attended; cancelled, locked, dispensed,
    // abandoned and current classes stay out. Class '0' comes before '2', and so does "Turma 10"
    // before "Turma 2" as text.
    EXPECT_EQ(textos(*doc, u8("QRDBTextAtividade")),
              QStringList(
                  {u8("Harmonia - Turma 10"), u8("Harmonia - Turma 2"), u8("Harmonia - Turma 3")}));
    // In the order of the lines above: only class '2' has a plan, 2 credits or 30 hours.
    EXPECT_EQ(textos(*doc, u8("QRExprHoras")), QStringList({u8("-x-"), u8("30"), u8("-x-")}));
    // Two programs are named: "neste Programa" is the one picked, Música, and "Programa de Física"
    // the student's own.
    EXPECT_EQ(juntos(*doc, "QRExprFrase"),
              u8("        Atesto, para os devidos fins, que Gustavo Neves cursou, neste Programa, "
                 "como aluno do Programa de Física, as seguintes Atividades de Ensino:"));
    EXPECT_EQ(textos(*doc, u8("RTEndereco")),
              QStringList({u8("Rua das Flores, 100 - Bairro Centro - CEP 90000000 - Porto Qorva - "
                              "Tel: 5133330000 - Fax: 5133330001  E-mail: musica@qorva.br")}));
    testsupport::ExpectGolden(*doc, u8("atestadoalunooutroprograma"));

    tipo(j, 2);
    EXPECT_TRUE(texto(j, "EditAluno").isEmpty());
    escolhe(j, "EditAlunoBotao", "CodPessoa", 511);
    doc = visualiza(j, "BitBtn1");
    ASSERT_TRUE(doc);
    // Passing narrows the list to relations 10 and 2, with grades B and A. Relation 3, with its D,
    // drops out.
    EXPECT_EQ(textos(*doc, u8("QRDBTextConceito")), QStringList({u8("B"), u8("A")}));
    EXPECT_TRUE(juntos(*doc, "QRExprFrase").contains(u8(" cursou e foi aprovado, neste")));
}

TEST_F(AtestadoAlunoTest, SandwichWindowsKeepTheStudentAndPrintApart)
{
    QWidget* primeira = abre("ActionAtestadoAlunoSanduice");
    escolhe(primeira, "EditProgramaBotao", "CodOrgao", 100);
    tipo(primeira, 0);
    escolhe(primeira, "EditAlunoBotao", "CodPessoa", 603);
    // To another kind and back: in this window the student has to survive both changes, unlike in
    // the other two.
    tipo(primeira, 1);
    tipo(primeira, 0);
    EXPECT_EQ(texto(primeira, "EditAluno"), u8("Joana Dias"));
    QWidget* segunda = abre("ActionAtestadoAlunoSanduice");
    // The same action opens a second window instead of raising the first, and the rest of the test
    // relies on having two.
    ASSERT_NE(primeira, segunda);
    escolhe(segunda, "EditProgramaBotao", "CodOrgao", 100);
    tipo(segunda, 0);
    escolhe(segunda, "EditAlunoBotao", "CodPessoa", 604);
    // The first window prints after the second has made its picks. If they shared a report or a
    // query, Lucas would appear here in Joana's place.
    const std::optional<report::Document> doc = visualiza(primeira, "BitBtn1");
    ASSERT_TRUE(doc) << mensagens().join(u8("|")).toStdString();
    EXPECT_EQ(juntos(*doc, "QRExprFrase"),
              u8("        ATESTO, para os devidos fins, que Joana Dias está regularmente "
                 "matriculado, como Aluno Externo Sanduíche, nas seguintes Atividades de Ensino:"));
    testsupport::ExpectGolden(*doc, u8("atestadoalunosanduiche"));
    // The other direction: printing from the first window must not have changed the choices of the
    // second.
    const std::optional<report::Document> outra = visualiza(segunda, "BitBtn1");
    ASSERT_TRUE(outra);
    EXPECT_TRUE(juntos(*outra, "QRExprFrase").contains(u8("Lucas Rocha")));
}

} // namespace
