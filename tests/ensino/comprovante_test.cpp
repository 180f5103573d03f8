/*
 * Builds enrolment receipts over a seeded test database, lays them out and checks the printed
 * text, the credit total and a few labels. The fixture supplies one student, one course and two
 * activities but no enrolment, so a test first adds the rows it is about and then sets up the
 * report. The call that defines the period comes last and tells whether there is a receipt to
 * show; credit totals are read after the layout. A fake library server answers the debt question,
 * and a recording message service keeps the texts that would have been shown.
 */
#include "ensino/qrcomprovantematricula.h"
#include "frame/biblioteca.h"
#include "platform/net/tcpexchange.h"
#include "platform/report/pagemodel.h"
#include "platform/util/seam.h"
#include "tests/ensino/ensinofixture.h"
#include "tests/support/bibliotecafake.h"
#include "tests/support/golden.h"
#include "tests/support/seamfakes.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

using namespace ensinotest;
using testsupport::BibliotecaFake;

// The raw SQL in this fixture repeats these four values as literals (2009022, 4321, 9 and 200), so
// a change here needs the same change in those strings.
constexpr int kPeriodoComprovante = 2009022; // 2009/2
constexpr qlonglong kAlunoComprovante = 4321;
constexpr qlonglong kCurso = 9;
constexpr qlonglong kOrgaoComprovante = 200;

class ComprovanteTest : public testsupport::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        testsupport::insere(
            db, testsupport::Unidade{.codigo = 20, .nome = QStringLiteral("Centro de Ciências")});
        // Its superior is unit 20, inserted just above; the program and the course that follow
        // both point to this unit in turn.
        testsupport::insere(db, testsupport::Unidade{.codigo = kOrgaoComprovante,
                                                     .nome = QStringLiteral("Programa de Física"),
                                                     .superior = 20});
        testsupport::insere(db, testsupport::Programa{.codigo = 5, .orgao = kOrgaoComprovante});
        testsupport::insere(db, testsupport::Curso{.codigo = kCurso,
                                                   .nome = QStringLiteral("Física"),
                                                   .programa = 5,
                                                   .nivel = 2,
                                                   .orgao = kOrgaoComprovante});
        exec("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG) VALUES (2, "
             "'Mestrado Acadêmico')");
        testsupport::insere(db,
                            testsupport::Pessoa{kAlunoComprovante, QStringLiteral("João Pereira")});
        // There is no WHERE, so the update reaches whoever is in the table by now; the student has
        // to be inserted before it.
        exec("UPDATE ADMINI.PESSOA SET Sexo = 'M'");
        exec("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, DataIngresso) "
             "VALUES (4321, 1, 9, '2008-03-01')");
        periodo(db, 2005011);
        periodo(db, kPeriodoComprovante);
        // Activity 501 is worth 3 credits and 502 is worth 2, the source of the total of 5 in the
        // golden test. Both have a version and a class from 2005011, and are offered again in the
        // receipt's period.
        for (const auto& [atividade, creditos] :
             std::initializer_list<std::pair<int, int>>{{501, 3}, {502, 2}}) {
            ensinotest::atividade(db, atividade, 'D', {{2005011}}, kOrgaoComprovante);
            db::exec(db,
                     QStringLiteral("UPDATE DISCIPLINATEMPORAL SET NrCreditos = :C WHERE "
                                    "CodAtividadeEnsino = :A"),
                     {{QStringLiteral("C"), creditos}, {QStringLiteral("A"), atividade}});
            turma(db, atividade, "A", 2005011);
            oferecimento(db, atividade, kPeriodoComprovante);
        }
        // Both relation types carry the same flag, so when a row of type 2 is refused a receipt
        // further down, this flag cannot be the reason.
        exec("INSERT INTO TIPORELACAO (TipoRelacao, IndicadorOcupaVaga) VALUES (6, 'S'), (2, 'S')");
        // The golden test expects these same two days, without the hour, as "03/08/2009 -
        // 11/12/2009".
        exec("INSERT INTO EVENTOACADEMICO (CodPeriodoLetivo, CodOrgao, CodTipoEvento, "
             "DataHoraInicio, DataHoraFim) VALUES (2009022, 200, 1, '2009-08-03', "
             "'2009-12-11 23:59:00')");
        // The port is known once the fake exists. As a member of the fixture it is constructed
        // before SetUp runs, so it can be asked here.
        frame::ConfiguraBiblioteca({QStringLiteral("127.0.0.1"), biblioteca.porta(), 700, {}});
    }

    void exec(const char* sql) { db::exec(db, QString::fromUtf8(sql)); }

    // Enrols the student in class A of the activity for the receipt's period. Type 6 is the
    // relation that earns a receipt; a test passes 2 to get a row that does not.
    void matricula(int atividade, int relacao = 6)
    {
        db::exec(db,
                 QStringLiteral("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, "
                                "PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                                "NrSeqAlunoCursoPG, TipoRelacao, CodTipoVaga) VALUES (4321, "
                                "2009022, :A, 'A', 1, 1, :R, 1)"),
                 {{QStringLiteral("A"), atividade}, {QStringLiteral("R"), relacao}});
    }

    // The receipt set up the way every caller does; false when it has nothing to show.
    bool prepara(ensino::TQRComprovanteMatricula& rel)
    {
        // The sequence is a plain field and is filled before the Define calls. The period goes
        // last because its result is what the caller gets back.
        rel.NrSeqAlunoCursoPG = 1;
        rel.DefineAluno(QString::number(kAlunoComprovante));
        rel.DefinePrograma(QString::number(kCurso));
        return rel.DefinePeriodoLetivo(QString::number(kPeriodoComprovante));
    }

    // Joins the lines of all pages, so a test can search without knowing the page. A phrase that
    // the layout splits over two lines would not be found, as a line break then stands inside it.
    static QString texto(const report::Document& d)
    {
        QStringList t;
        for (const report::Page& p : d.pages)
            t << p.textLines();
        return t.join(QLatin1Char('\n'));
    }

    testsupport::GoldenClock relogio; // the headers read the clock when built
    // Answers that there is no debt until a test calls responde, so the notice stays out of the
    // other receipts.
    BibliotecaFake biblioteca{BibliotecaFake::Resposta::Nao};
    // Takes the place of the message service for as long as the fixture lives, which lets a test
    // compare the message texts without a window.
    util::ScopedSeam<ui::MessageService, ui::RecordingMessageService> mensagens;
};

TEST_F(ComprovanteTest, ACourseStudentsReceiptMatchesItsGolden)
{
    matricula(501);
    matricula(502);
    // The teacher is the student's own person row, reused so that no second person has to be
    // inserted.
    exec("INSERT INTO DOCENTETURMA (CodPessoa, NrSeqDocente, CodAtividadeEnsino, CodTurma, "
         "NrSeqTurma, PeriodoLetivoValidade, DataInicio, DataFim) VALUES (4321, 1, 501, 'A', 1, "
         "2009022, '2009-08-03', '2009-12-11')");
    // Day '2' and room 7 are the values the schedule row below refers to; these two rows give them
    // their names.
    exec("INSERT INTO DIASEMANA (DiaSemana, DenominacaoDiaSemana) VALUES ('2', 'Segunda-feira')");
    exec("INSERT INTO ADMINI.ESPACOFISICO (CodEspacoFisico, DenominacaoEspacoFisico) VALUES (7, "
         "'Sala 101')");
    exec("INSERT INTO HORARIOTURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, NrSlotTurma, "
         "PeriodoLetivoInicio, DiaSemana, HoraInicio, HoraFim, SemanaInicial, SemanaFinal, "
         "CodEspacoFisico) VALUES (501, 'A', 1, 1, 2009022, '2', 830, 1030, 1, 18, 7)");
    exec(
        "UPDATE HISTORICOTURMA SET Observacao = 'Sala a confirmar' WHERE CodAtividadeEnsino = 501");
    ensino::TQRComprovanteMatricula rel(db);
    ASSERT_TRUE(prepara(rel));
    rel.ContaPaginas();
    const report::Document d = report::layOut(rel);
    const QString t = texto(d);
    // The leading blank belongs to the expected title.
    EXPECT_EQ(rel.control(QStringLiteral("LTitulo"))->text,
              QStringLiteral(" Comprovante de Matricula Período Letivo 2009/2"));
    EXPECT_TRUE(t.contains(QStringLiteral("Período de Aula: 03/08/2009 - 11/12/2009")));
    EXPECT_TRUE(t.contains(QStringLiteral("Aluno:")));
    EXPECT_FALSE(t.contains(QStringLiteral("Aviso importante")));
    // 3 credits of activity 501 plus 2 of activity 502.
    EXPECT_EQ(rel.TotalCreditos(), 5);
    EXPECT_TRUE(t.contains(QStringLiteral("Total de Créditos:")));
    testsupport::ExpectGolden(rel, QStringLiteral("comprovante_matricula"));
}

TEST_F(ComprovanteTest, TheTeachingPlanCreditsComeFirst)
{
    matricula(501);
    // The class plan says 4 credits while the activity's version says 3; the expected total of 4
    // shows that the plan wins.
    exec("INSERT INTO PLANOENSINOTURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
         "PeriodoLetivoValidade, NrCreditos) VALUES (501, 'A', 1, 2009022, 4)");
    ensino::TQRComprovanteMatricula rel(db);
    ASSERT_TRUE(prepara(rel));
    // The document itself is dropped: the test wants the total that can be read after the layout.
    report::layOut(rel);
    EXPECT_EQ(rel.TotalCreditos(), 4);
}

TEST_F(ComprovanteTest, TheOrganFilterTheStrictVersionAndAFemaleStudent)
{
    matricula(501);
    matricula(502);
    // Moves 502 out of organ 200. With the filter set below, 501 alone is left and the total falls
    // from 5 to 3.
    exec("UPDATE ATIVIDADEENSINO SET CodOrgao = 300 WHERE CodAtividadeEnsino = 502");
    {
        ensino::TQRComprovanteMatricula rel(db);
        rel.CodOrgaoAtividades = kOrgaoComprovante;
        ASSERT_TRUE(prepara(rel));
        const QString t = texto(report::layOut(rel));
        EXPECT_FALSE(t.contains(QStringLiteral("AT502")));
        EXPECT_EQ(rel.TotalCreditos(), 3);
    }
    // A version that starts in the period itself is not the one in force:
    // the activity's own name and credits print.
    exec("UPDATE DISCIPLINATEMPORAL SET PeriodoLetivoFim = 2009021 WHERE CodAtividadeEnsino = "
         "501");
    // The old version now ends in 2009021 and this one starts in 2009022, so neither is in force
    // for the receipt. Had the new one been taken, its 6 credits and the 2 of activity 502 would
    // give 8 instead of the expected 6.
    exec("INSERT INTO DISCIPLINATEMPORAL (CodAtividadeEnsino, PeriodoLetivoInicio, "
         "CodSemanticoDisciplina, NomeDisciplina, NrCreditos, CodOrgao) VALUES (501, 2009022, "
         "'NOVA1', 'Nova Versão', 6, 200)");
    exec("UPDATE ADMINI.PESSOA SET Sexo = 'F'");
    // This second receipt sets no organ filter, so activity 502 counts again.
    ensino::TQRComprovanteMatricula rel(db);
    ASSERT_TRUE(prepara(rel));
    const QString t = texto(report::layOut(rel));
    EXPECT_FALSE(t.contains(QStringLiteral("Nova Versão"))) << qPrintable(t);
    EXPECT_EQ(rel.TotalCreditos(), 4 + 2);
    EXPECT_EQ(rel.control(QStringLiteral("QRLabelAluno"))->text, QStringLiteral("Aluna: "));
}

TEST_F(ComprovanteTest, TheDebtNoticeFollowsTheLibrarysAnswer)
{
    matricula(501);
    const QString aviso = QStringLiteral("Aviso importante: Você está em débito no Sistema de "
                                         "Biblioteca da Qorva. Regularize sua situação.");
    // Sim and SIM are separate replies of the fake, and just the first may bring out the notice.
    for (const auto& [resposta, emDebito] :
         std::initializer_list<std::pair<BibliotecaFake::Resposta, bool>>{
             {BibliotecaFake::Resposta::Sim, true},
             {BibliotecaFake::Resposta::SIM, false},
             {BibliotecaFake::Resposta::Nao, false}}) {
        biblioteca.responde(resposta);
        ensino::TQRComprovanteMatricula rel(db);
        ASSERT_TRUE(prepara(rel));
        EXPECT_EQ(texto(report::layOut(rel)).contains(aviso), emDebito) << int(resposta);
    }
    // The request is the student's code followed by a dollar sign. If nothing was asked, value(0)
    // gives an empty array and the comparison fails without reading past the end.
    EXPECT_EQ(biblioteca.pedidos().value(0), QByteArray("4321$"));
}

TEST_F(ComprovanteTest, ASilentLibraryEndsWithinItsBoundWithAnErrorAndNoPreview)
{
    matricula(501);
    biblioteca.responde(BibliotecaFake::Resposta::Silencio);
    ensino::TQRComprovanteMatricula rel(db);
    bool mostrado = false;
    rel.OnPreview = [&](report::Report&) { mostrado = true; };
    QElapsedTimer espera;
    espera.start();
    // Set-up and preview stand inside the same block, so the network error may come from either of
    // them.
    EXPECT_THROW(
        {
            if (prepara(rel))
                rel.Preview();
        },
        net::TcpError);
    EXPECT_LT(espera.elapsed(), 5000);
    EXPECT_FALSE(mostrado);
}

TEST_F(ComprovanteTest, OnlyAGradedRowInThePeriodIsNoReceipt)
{
    // The sole row in the period has type 2, so the set-up must return false and leave its
    // message.
    matricula(501, 2);
    ensino::TQRComprovanteMatricula rel(db);
    EXPECT_FALSE(prepara(rel));
    EXPECT_EQ(mensagens->texts(),
              QStringList{QStringLiteral("Aluno não esta matriculado neste período!")});
}

TEST_F(ComprovanteTest, AThesisEnrolmentAloneHasNoCreditTotal)
{
    // The three rows share the key student 4321, sequence 1, follow-up 1: the first holds the
    // title and the last ties it to the period. With no class enrolment there is nothing to add
    // up, hence no total line.
    exec("INSERT INTO ACOMPANHAATIVIDADEENSINOPG (CodPessoa, NrSeqAlunoCursoPG, "
         "NrSeqAcompanhaAtividade, Titulo) VALUES (4321, 1, 1, 'Ondas em meios porosos')");
    exec("INSERT INTO PROJETOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade) "
         "VALUES (4321, 1, 1)");
    exec("INSERT INTO HISTORICOPROJETOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
         "NrSeqAcompanhaAtividade, NrSeqHistoricoProjeto, PeriodoLetivoValidade, "
         "IndicadorExclusaoMatriculado) VALUES (4321, 1, 1, 1, 2009022, 'N')");
    ensino::TQRComprovanteMatricula rel(db);
    ASSERT_TRUE(prepara(rel));
    const QString t = texto(report::layOut(rel));
    EXPECT_TRUE(t.contains(QStringLiteral("Dissertação: Ondas em meios porosos"))) << qPrintable(t);
    EXPECT_FALSE(t.contains(QStringLiteral("Total de Créditos")));
}

TEST_F(ComprovanteTest, APostDoctoralSpecialReceiptAlwaysPrintsTheTotal)
{
    exec("INSERT INTO ALUNODISCIPLINAPG (CodPessoa, NrSeqAlunoDisciplinaPG, CodTipoVinculo, "
         "DataInicio) VALUES (4321, 3, '4', '2009-07-01')");
    ensino::TQRComprovanteMatriculaEspecial rel(db);
    // This receipt has its own sequence field, so prepara cannot serve it. It also takes the
    // organ's code as program, not the course's, and the result of the period call is not looked
    // at.
    rel.NrSeqAlunoDisciplinaPG = 3;
    rel.DefineAluno(QString::number(kAlunoComprovante));
    rel.DefinePrograma(QString::number(kOrgaoComprovante));
    rel.DefinePeriodoLetivo(QString::number(kPeriodoComprovante));
    const QString t = texto(report::layOut(rel));
    EXPECT_TRUE(t.contains(QStringLiteral("Data Inicio: "))) << qPrintable(t);
    EXPECT_TRUE(t.contains(QStringLiteral("01/07/2009 - Aluno de Pós-Doutorado")));
    EXPECT_TRUE(t.contains(QStringLiteral("Total de Créditos: ")));
    EXPECT_TRUE(biblioteca.pedidos().isEmpty()); // no library check
}

} // namespace
