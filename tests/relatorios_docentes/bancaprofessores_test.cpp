// The examining-committee report, asked for through its window.
#include "relatorios/docentes/janelas.h"
#include "tests/relatorios_docentes/credenciados.h"
#include "tests/relatorios_docentes/texto.h"
#include "tests/support/janelarelatorio.h"

#include <QLineEdit>

namespace {

// Final committees: Ana Lima (Física, homologated 30/06/2006) with Prof.
// Alves (credentialed twice in Física), Prof. Brito through his collaborator
// record and Dra. Externa; Bruno Reis (Química, 10/01/2007) with Prof. Alves.
class BancaProfessoresTest : public janelatest::JanelaRelatorioTest
{
protected:
    // Adds committees to the shared credentialing data. Order matters for the reader of the keys:
    // persons, units and course 20 come from insereCredenciados, and what follows refers to them
    // by number.
    void SetUp() override
    {
        JanelaRelatorioTest::SetUp();
        credenciadostest::insereCredenciados(db);
        // A second request of Prof. Alves in unit 200, from 2027 to 2030, beside request 1 that
        // ends in 2026. A report that joined requests without care would print his committee rows
        // twice. The empty coverage leaves that column NULL.
        credenciadostest::credencia(db, 30, 901, 0, 200, 1, 1, "", 0,
                                    credenciadostest::dia(2027, 1, 1),
                                    credenciadostest::dia(2030, 1, 1));
        // Program 3 is the one insereCredenciados gave to unit 300 (300 / 100), so this course
        // makes Química appear in the report.
        testsupport::insere(db, testsupport::Curso{.codigo = 31,
                                                   .nome = u8("Mestrado em Química"),
                                                   .programa = 3,
                                                   .nivel = 2,
                                                   .orgao = 300});
        testsupport::insere(db, testsupport::Pessoa{1002, u8("Bruno Reis")});
        db::exec(db, QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                    "CodCurso) VALUES (1002, 1, 31)"));
        // Degree 9 is given to person 902 only, so "Doutorado" is expected on Prof. Brito's row
        // and on no other.
        db::exec(db, QStringLiteral("INSERT INTO ADMINI.ESCOLARIDADE (Escolaridade, "
                                    "DenominacaoEscolaridade) VALUES (9, 'Doutorado')"));
        db::exec(db,
                 QStringLiteral("UPDATE ADMINI.PESSOA SET Escolaridade = 9 WHERE CodPessoa = 902"));
        // Sequence 1 is the value his examiner row below carries in NrSeqColaborador; the pair
        // (902, 1) ties the two together.
        db::exec(db, QStringLiteral("INSERT INTO COLABORADOR (CodPessoa, NrSeq, DataInicio, "
                                    "CodOrgao) VALUES (902, 1, '2020-01-01', 200)"));
        // The third value of each examiner is the collaborator sequence, where 0 means none. Thus
        // 901 sits as a plain person, 902 through his collaborator record, and external examiner 1
        // through a different column.
        banca(1001, "Ondas na Crosta", "2006-06-30",
              {{"CodPessoaExaminadorQorva", 901, 0},
               {"CodPessoaExaminadorQorva", 902, 1},
               {"CodExaminadorExterno", 1, 0}});
        banca(1002, "Catálise Verde", "2007-01-10", {{"CodPessoaExaminadorQorva", 901, 0}});
        // Done after the data and before a test asks abre for a window by its action name.
        reldocentes::RegistraJanelas(*principal);
    }

    // coluna is the column that receives codigo, which decides whether the examiner is a person of
    // the house or an external one.
    struct Examinador
    {
        const char* coluna;
        int codigo;
        int colaborador;
    };

    // Writes one student's activity, project with homologation date, committee of type 'F' and its
    // examiners. Everything hangs on enrolment 1 and activity 1, so it can be called once per
    // student. homologacao is an ISO date.
    void banca(int aluno, const char* titulo, const char* homologacao,
               std::initializer_list<Examinador> examinadores)
    {
        const db::Params chave{{QStringLiteral("A"), aluno}};
        db::exec(db,
                 QStringLiteral("INSERT INTO ACOMPANHAATIVIDADEENSINOPG (CodPessoa, "
                                "NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, Titulo) VALUES (:A, "
                                "1, 1, :T)"),
                 {{QStringLiteral("A"), aluno}, {QStringLiteral("T"), u8(titulo)}});
        db::exec(db,
                 QStringLiteral("INSERT INTO PROJETOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                "NrSeqAcompanhaAtividade, DataHomologacao) VALUES (:A, 1, 1, :H)"),
                 {{QStringLiteral("A"), aluno}, {QStringLiteral("H"), u8(homologacao)}});
        db::exec(db,
                 QStringLiteral("INSERT INTO BANCACURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                "NrSeqAcompanhaAtividade, NrSeqBancaCursoPG, TipoBanca) VALUES "
                                "(:A, 1, 1, 1, 'F')"),
                 chave);
        // Numbers the examiners from 1 in list order, as the increment happens before the value is
        // bound.
        int seq = 0;
        // A column name cannot be a bound parameter, so it is put into the text through %1; the
        // other examiner column is not mentioned in the insert. A collaborator of 0 is bound as a
        // typed NULL.
        for (const Examinador& e : examinadores)
            db::exec(db,
                     QStringLiteral("INSERT INTO EXAMINADORBANCACURSOPG (CodPessoa, "
                                    "NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, "
                                    "NrSeqBancaCursoPG, NrSeqExaminadorBancaCursoPG, %1, "
                                    "NrSeqColaborador) VALUES (:A, 1, 1, 1, :S, :E, :C)")
                         .arg(QLatin1String(e.coluna)),
                     {{QStringLiteral("A"), aluno},
                      {QStringLiteral("S"), ++seq},
                      {QStringLiteral("E"), e.codigo},
                      {QStringLiteral("C"), e.colaborador ? QVariant(e.colaborador)
                                                          : QVariant(QMetaType::fromType<int>())}});
    }

    // "program|examiner|degree|bond|student" per committee row.
    static QStringList linhas(const report::Document& doc)
    {
        QStringList out;
        // Kept across items and pages, because the program is printed as a heading and not on each
        // row; a student's row takes the latest values seen.
        QString programa, examinador;
        for (const report::Page& p : doc.pages)
            for (const report::Item* i : report::textInReadingOrder(p)) {
                // Keeps only the last word, so "Programa de Pós-Graduação em Física" becomes
                // "Física". Degree and bond are appended to the examiner only when printed, which
                // is why a row may have four or five parts; the student's name closes the row.
                if (i->name == u8("QRDBTextNomeOrgao"))
                    programa = i->text.section(QLatin1Char(' '), -1);
                else if (i->name == u8("QRDBTextNomeExaminador"))
                    examinador = i->text;
                else if (i->name == u8("QRDBTextTitulacao") || i->name == u8("QRDBTextVinculo"))
                    examinador += QLatin1Char('|') + i->text;
                else if (i->name == u8("QRDBTextNomeAluno"))
                    out << programa + QLatin1Char('|') + examinador + QLatin1Char('|') + i->text;
            }
        return out;
    }
};

TEST_F(BancaProfessoresTest, EveryCommitteeOnceWithTheExaminersKindAndDegree)
{
    QWidget* j = abre("ActionRelBancaProfessores");
    const std::optional<report::Document> doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
    // Prof. Alves comes once per committee despite his two requests in Física. Only Prof. Brito
    // has a degree, so his is the only row with five parts.
    EXPECT_EQ(linhas(*doc), QStringList({u8("Física|Prof. Alves|Servidor|Ana Lima"),
                                         u8("Física|Prof. Brito|Doutorado|Colaborador|Ana Lima"),
                                         u8("Física|Dra. Externa|Externo|Ana Lima"),
                                         u8("Química|Prof. Alves|Servidor|Bruno Reis")}));
    // Química starts a page of its own, headed by its program and course.
    ASSERT_EQ(doc->pages.size(), 2u);
    EXPECT_EQ(textos(*doc, u8("QRDBTextNomeCurso")),
              QStringList({u8("Mestrado em Física"), u8("Mestrado em Química")}));
    // With no dates given, the period line is not printed at all.
    EXPECT_EQ(textos(*doc, u8("QRLabel10")), QStringList());
    testsupport::ExpectGolden(*doc, u8("bancaprofessores"));
}

// Each case puts a bound exactly on a homologation date. Up to 30/06/2006 keeps Ana's three rows,
// from that day on keeps all four, and 01/07/2006 to 10/01/2007 keeps only Bruno's one.
TEST_F(BancaProfessoresTest, PeriodLineAndBoundsIncluded)
{
    const struct
    {
        const char *de, *ate;
        QString periodo;
        int linhas;
    } casos[] = {{"", "30/06/2006", u8("Período até 30/06/2006"), 3},
                 {"30/06/2006", "", u8("Período desde 30/06/2006"), 4},
                 {"01/07/2006", "10/01/2007", u8("Período desde 01/07/2006 até 10/01/2007"), 1}};
    QWidget* j = abre("ActionRelBancaProfessores");
    // The same window serves all cases, so both fields are set each time, the empty one included;
    // otherwise a bound of the previous case would remain.
    for (const auto& c : casos) {
        filho<QLineEdit>(j, "DateEdit1")->setText(u8(c.de));
        filho<QLineEdit>(j, "DateEdit2")->setText(u8(c.ate));
        const std::optional<report::Document> doc = visualiza(j, "BVisualizar");
        ASSERT_TRUE(doc) << c.ate;
        // value(0) yields an empty string when the line is missing, so the check fails instead of
        // reading past the end.
        EXPECT_EQ(textos(*doc, u8("QRLabel10")).value(0), c.periodo);
        EXPECT_EQ(linhas(*doc).size(), c.linhas) << c.ate;
        // Leaves no preview of this case open when the next report is asked for.
        fechaPreviews();
    }
    // DateEdit2 still holds 10/01/2007 from the last case, so the range is inverted and selects
    // nothing.
    filho<QLineEdit>(j, "DateEdit1")->setText(u8("01/01/2030"));
    EXPECT_FALSE(visualiza(j, "BVisualizar"));
    EXPECT_EQ(novasMensagens(), QStringList{u8("Não há dados para consulta!")});
}

TEST_F(BancaProfessoresTest, ARestrictedUserWithoutProgramSeesHisProgramsOnly)
{
    // The user has a right on both units, but only the one on 300 opens this report: Física, where
    // he holds pg0094, must stay out.
    direitos({{300, "pg0252"}, {200, "pg0094"}});
    QWidget* j = abre("ActionRelBancaProfessores");
    const std::optional<report::Document> doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc);
    EXPECT_EQ(linhas(*doc), QStringList{u8("Química|Prof. Alves|Servidor|Bruno Reis")});
}

TEST_F(BancaProfessoresTest, TheChosenExaminerAndAPreviewThatOutlivesItsWindow)
{
    QWidget* j = abre("ActionRelBancaProfessores");
    // A new window on each use.
    QWidget* outra = abre("ActionRelBancaProfessores");
    EXPECT_NE(outra, j);
    // The program is chosen before the examiner because it narrows the list offered next.
    escolheBuscando(j, "EditProgramaBotao", u8("Programa"), "CodOrgao", 200);
    QStringList nomes;
    // No search text, so nomes collects the whole list. 901 has two requests in unit 200 and is
    // offered once; 1 is the external examiner, listed in the same column as the persons.
    escolhe(j, "EditProfessorBotao", "CodPessoa", 901, nullptr, &nomes);
    // Persons credentialed in the chosen program only.
    EXPECT_EQ(nomes, QStringList({u8("1"), u8("901"), u8("902"), u8("903")}));
    escolheBuscando(j, "EditProfessorBotao", u8("DRA"), "CodPessoa", 1);
    EXPECT_EQ(filho<QLineEdit>(j, "EditProfessor")->text(), u8("Dra. Externa"));
    ASSERT_TRUE(visualiza(j, "BVisualizar"));
    // The window goes away first and pending events are processed, so what follows checks a
    // preview with no window behind it.
    frame::FechaJanela(*j);
    settle();
    ASSERT_EQ(previews().size(), 1);
    frame::TFormPreview* p = previews().first();
    // The document is still readable and holds only the chosen examiner's row, not the rest of
    // Ana's committee.
    EXPECT_EQ(linhas(p->documento()), QStringList{u8("Física|Dra. Externa|Externo|Ana Lima")});
    // The report is a child of the preview, so it lives as long as the preview does. QPointer
    // turns null when the object is destroyed, which lets the last check see that closing the
    // preview releases it.
    QPointer<report::Report> rel = p->findChild<report::Report*>();
    ASSERT_FALSE(rel.isNull());
    fechaPreviews();
    EXPECT_TRUE(rel.isNull());
}

} // namespace
