#include "frame/diversasutils.h"
#include "platform/db/dberror.h"
#include "platform/db/sql.h"
#include "platform/db/transaction.h"
#include "platform/util/seam.h"
#include "tests/support/fixedclock.h"
#include "tests/support/seamfakes.h"
#include "tests/support/securityfixture.h"
#include "tests/support/testdatabase.h"

#include <gtest/gtest.h>

namespace {

using frame::AtividadeAlternativa;
using frame::AtividadeCursada;

TEST(CompletaComZeros, PadsToElevenCharacters)
{
    const std::pair<const char*, const char*> cases[] = {{"12345", "00000012345"},
                                                         {"12345678901", "12345678901"},
                                                         {"", ""},
                                                         {"   ", "   "},
                                                         {"123456789012", "123456789012"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(frame::CompletaComZeros(QLatin1String(in)), QLatin1String(out)) << in;
}

// Activity, group (0: none), carater, group's NrAtividades, group's credits,
// class credits.
AtividadeCursada cursada(qlonglong atividade, int grupo, int carater = 2, int nrAtividades = 0,
                         int creditosGrupo = 0, int creditos = 4)
{
    AtividadeCursada a;
    a.CodAtividadeEnsino = atividade;
    a.CodTurma = QStringLiteral("A");
    a.NrSeqTurma = 1;
    a.CodGrupoAlternativo = grupo ? QVariant(qlonglong(grupo)) : QVariant();
    a.CodCarater = carater;
    a.NrAtividades = nrAtividades;
    a.NrCreditosGrupo = creditosGrupo;
    a.NrCreditosAtividade = creditos;
    return a;
}

// "activity:carater" in insertion order.
QStringList descreve(const QList<AtividadeAlternativa>& rows)
{
    QStringList out;
    for (const AtividadeAlternativa& a : rows)
        out << QStringLiteral("%1:%2").arg(a.CodAtividadeEnsino).arg(a.CodCarater);
    return out;
}

TEST(AtividadesAlternativas, GroupsByCountAndByCredits)
{
    const struct
    {
        const char* what;
        QList<AtividadeCursada> linhas;
        QStringList esperado;
    } cases[] = {
        {"two of four count",
         {cursada(1, 5, 2, 2), cursada(2, 5, 2, 2), cursada(3, 5, 2, 2), cursada(4, 5, 2, 2)},
         {"1:1", "2:1", "3:3", "4:3"}},
        {"rows without a group keep their carater, first",
         {cursada(1, 5, 2, 1), cursada(8, 0, 1), cursada(2, 5, 2, 1), cursada(9, 0, 4)},
         {"8:1", "9:4", "1:1", "2:3"}},
        {"credits not yet reached: the group counts",
         {cursada(1, 6, 2, 0, 8, 4), cursada(2, 6, 2, 0, 8, 4), cursada(3, 6, 2, 0, 8, 4)},
         {"1:1", "2:1", "3:1"}},
        {"credits reached by the first class: the group is extra",
         {cursada(1, 6, 2, 0, 4, 4), cursada(2, 6, 2, 0, 4, 4)},
         {"1:3", "2:3"}},
        {"two groups interleaved, each worked in turn",
         {cursada(1, 5, 2, 1), cursada(2, 7, 2, 1), cursada(3, 5, 2, 1), cursada(4, 7, 2, 1)},
         {"1:1", "3:3", "2:1", "4:3"}},
        {"nothing taken", {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(descreve(frame::ClassificaAtividadesAlternativas(c.linhas)), c.esperado)
            << c.what;
}

class UtilsTest : public testsupport::DatabaseTest
{
protected:
    void run(const QString& sql) { db::exec(db, sql); }
    qlonglong count(const QString& sql) { return db::selectValue(db, sql).toLongLong(); }
};

TEST_F(UtilsTest, ProcessNumbersAreBound)
{
    run(QStringLiteral("INSERT INTO ADMINI.PROCESSO (CodProcesso) VALUES ('61874001234')"));
    run(QStringLiteral("INSERT INTO ADMINI.PROCESSO (CodProcesso) VALUES ('61874''99')"));
    const std::pair<const char*, bool> cases[] = {
        {"", true},         {"61874", true},        {"61874001234", true},
        {"61874'99", true}, {"61874000000", false}, {"x' OR '1'='1", false}};
    for (const auto& [numero, existe] : cases)
        EXPECT_EQ(frame::ProcessoExiste(db, QLatin1String(numero)), existe) << numero;
}

TEST_F(UtilsTest, NextCodeAndColumnMaximum)
{
    const QString tabela = QStringLiteral("PROGRAMAPG");
    const QString coluna = QStringLiteral("CodPrograma");
    EXPECT_EQ(frame::ProximoCodigo(db, tabela, coluna), 1);
    run(QStringLiteral("INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao) VALUES (3, 10)"));
    run(QStringLiteral("INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao) VALUES (5, 20)"));
    EXPECT_EQ(frame::ProximoCodigo(db, tabela, coluna), 6);
    EXPECT_EQ(frame::ProximoCodigo(db, QStringLiteral("TABELAQUENAOEXISTE"), coluna), -1);
    EXPECT_EQ(frame::ProximoCodigo(db, QStringLiteral("PROGRAMAPG; DROP"), coluna), -1);
    EXPECT_EQ(frame::MaximoDaColuna(db, tabela, coluna), 5);
    EXPECT_EQ(frame::MaximoDaColuna(db, tabela, coluna, QStringLiteral("CodOrgao = :Orgao"),
                                    {{QStringLiteral("Orgao"), 10}}),
              3);
    EXPECT_EQ(frame::MaximoDaColuna(db, tabela, coluna, QStringLiteral("CodOrgao = :Orgao"),
                                    {{QStringLiteral("Orgao"), 99}}),
              0);

    // A failed read leaves the caller's transaction usable on both engines.
    db::TransactionGuard tx(db);
    run(QStringLiteral("INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao) VALUES (7, 30)"));
    EXPECT_EQ(frame::ProximoCodigo(db, QStringLiteral("TABELAQUENAOEXISTE"), coluna), -1);
    EXPECT_EQ(frame::ProximoCodigo(db, tabela, coluna), 8);
    tx.commit();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PROGRAMAPG")), 3);
}

TEST_F(UtilsTest, CollaboratorAndServantOnADate)
{
    testsupport::SecurityFixture sf(db);
    sf.person(1, QStringLiteral("Ana"), {});
    sf.person(2, QStringLiteral("Bia"), {});
    sf.person(3, QStringLiteral("Caio"), {});
    run(QStringLiteral("INSERT INTO COLABORADOR (CodPessoa, CodOrgao, DataInicio, DataFim) "
                       "VALUES (1, 10, '2007-03-01', '2008-12-31')"));
    run(QStringLiteral("INSERT INTO COLABORADOR (CodPessoa, CodOrgao, DataInicio) "
                       "VALUES (2, 10, '2010-01-01')"));
    const struct
    {
        int pessoa;
        QDate data;
        bool ativo;
    } colaboradores[] = {{1, {2007, 3, 1}, true},   {1, {2007, 2, 28}, false},
                         {1, {2008, 12, 31}, true}, {1, {2009, 1, 1}, false},
                         {2, {2049, 12, 31}, true}, {2, {2050, 1, 2}, false},
                         {3, {2010, 1, 1}, false}};
    for (const auto& c : colaboradores)
        EXPECT_EQ(frame::ColaboradorAtivoNaData(db, c.pessoa, c.data), c.ativo)
            << c.pessoa << ' ' << c.data.toString(Qt::ISODate).toStdString();

    sf.servant(501, 1);
    sf.servant(502, 2);
    sf.servant(503, 3);
    run(QStringLiteral("INSERT INTO ADMINI.DADOFUNCIONAL (MatriculaServidor, "
                       "DataEfetivoExercicioQorva) VALUES (501, '2000-01-01')"));
    run(QStringLiteral("INSERT INTO ADMINI.DADOFUNCIONAL (MatriculaServidor, "
                       "DataEfetivoExercicioQorva, DataAposentadoria) VALUES (502, '2000-01-01', "
                       "'2010-06-30')"));
    run(QStringLiteral("INSERT INTO ADMINI.DADOFUNCIONAL (MatriculaServidor, "
                       "DataEfetivoExercicioQorva, DataDesligamento) VALUES (503, '2005-01-01', "
                       "'2010-06-30')"));
    const struct
    {
        int pessoa;
        QDate inicio, fim;
        bool ativo;
    } servidores[] = {
        {1, {2000, 1, 1}, {2030, 1, 1}, true},  {1, {1999, 12, 31}, {2001, 1, 1}, false},
        {2, {2009, 1, 1}, {2010, 6, 30}, true}, {2, {2009, 1, 1}, {2010, 7, 1}, false},
        {3, {2006, 1, 1}, {2010, 6, 1}, true},  {3, {2004, 1, 1}, {2006, 1, 1}, false}};
    for (const auto& c : servidores)
        EXPECT_EQ(frame::ServidorAtivoNoPeriodo(db, c.pessoa, c.inicio, c.fim), c.ativo)
            << c.pessoa << ' ' << c.inicio.toString(Qt::ISODate).toStdString();
}

TEST_F(UtilsTest, EnrolmentOpenByTheClock)
{
    const QString evento =
        QStringLiteral("INSERT INTO EVENTOACADEMICO (CodPeriodoLetivo, CodOrgao, CodTipoEvento, "
                       "DataHoraInicio, DataHoraFim) VALUES (2024012, %1, %2, '%3', '%4')");
    // Unit 10: open from March 1st to March 10th; unit 20: opening in the
    // future while its closing event is open.
    run(evento.arg(10).arg(59).arg(QStringLiteral("2024-03-01 08:00:00.000"),
                                   QStringLiteral("2024-03-01 18:00:00.000")));
    run(evento.arg(10).arg(60).arg(QStringLiteral("2024-03-01 08:00:00.000"),
                                   QStringLiteral("2024-03-10 18:00:00.000")));
    run(evento.arg(20).arg(59).arg(QStringLiteral("2024-04-01 08:00:00.000"),
                                   QStringLiteral("2024-04-01 18:00:00.000")));
    run(evento.arg(20).arg(60).arg(QStringLiteral("2024-01-01 08:00:00.000"),
                                   QStringLiteral("2024-12-31 18:00:00.000")));
    const struct
    {
        int orgao;
        QDateTime agora;
        bool aberto;
    } cases[] = {{10, {{2024, 3, 1}, {7, 59}}, false},  {10, {{2024, 3, 1}, {8, 1}}, true},
                 {10, {{2024, 3, 10}, {17, 59}}, true}, {10, {{2024, 3, 10}, {18, 1}}, false},
                 {20, {{2024, 3, 5}, {12, 0}}, false},  {30, {{2024, 3, 5}, {12, 0}}, false}};
    for (const auto& c : cases) {
        auto previous = db::Clock::setInstance(std::make_unique<testsupport::FixedClock>(c.agora));
        EXPECT_EQ(frame::PeriodoMatriculaAberto(db, c.orgao, 2024012), c.aberto)
            << c.orgao << ' ' << c.agora.toString(Qt::ISODate).toStdString();
        db::Clock::setInstance(std::move(previous));
    }
}

class BolsasTest : public UtilsTest
{
protected:
    void SetUp() override
    {
        UtilsTest::SetUp();
        run(QStringLiteral("INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao) VALUES (1, 10)"));
        run(QStringLiteral("INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao) VALUES (2, 30)"));
        // Funding 1 is managed by program unit 10, funding 2 by unit 20.
        for (int f : {1, 2})
            run(QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMAFOMENTO (CodProgramaFomento, "
                               "CodOrgaoGestor, DataInicio) VALUES (%1, %2, "
                               "'2000-01-01 00:00:00.000')")
                    .arg(f)
                    .arg(f * 10));
        for (int p : {1, 2})
            run(QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMABOLSA (CodProgramaBolsa, "
                               "CodProgramaFomento, DataInicio) VALUES (%1, %1, "
                               "'2000-01-01 00:00:00.000')")
                    .arg(p));
        // Scholarships: 11 (own, open), 12 (own, ends before), 21 (elsewhere, open).
        const char* bolsa = "INSERT INTO BOLSASNOVO.BOLSA (NrSeqBolsa, CodProgramaBolsa, "
                            "DataInicio, DataFim) VALUES (%1, %2, '2020-01-01 00:00:00.000', %3)";
        run(QString::fromLatin1(bolsa).arg(11).arg(1).arg(QStringLiteral("NULL")));
        run(QString::fromLatin1(bolsa).arg(12).arg(1).arg(
            QStringLiteral("'2023-01-31 00:00:00.000'")));
        run(QString::fromLatin1(bolsa).arg(21).arg(2).arg(QStringLiteral("NULL")));
        const char* ocupacao = "INSERT INTO BOLSASNOVO.OCUPACAOBOLSA (NrSeqBolsa, "
                               "NrSeqOcupacaoBolsa, CodPessoaBolsista, NrSeqAlunoCursoPG, "
                               "DataInicio, DataFim) VALUES (%1, 1, %2, 1, "
                               "'2020-01-01 00:00:00.000', %3)";
        run(QString::fromLatin1(ocupacao).arg(11).arg(100).arg(QStringLiteral("NULL")));
        run(QString::fromLatin1(ocupacao).arg(12).arg(100).arg(
            QStringLiteral("'2023-01-31 00:00:00.000'")));
        run(QString::fromLatin1(ocupacao).arg(21).arg(100).arg(QStringLiteral("NULL")));
        // Another student's occupation stays untouched.
        run(QString::fromLatin1(ocupacao)
                .arg(21)
                .arg(200)
                .arg(QStringLiteral("NULL"))
                .replace(QStringLiteral("(21, 1,"), QStringLiteral("(21, 2,")));
    }

    static QString motivo(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

    // "scholarship/occupation end reason" per occupation, in key order.
    QStringList estado()
    {
        const db::RowSet rs = db::select(
            db, QStringLiteral("SELECT O.NrSeqBolsa, O.NrSeqOcupacaoBolsa, B.DataFim FimBolsa, "
                               "O.DataFim FimOcupacao, O.CodMotivoFimOcupacao "
                               "FROM BOLSASNOVO.OCUPACAOBOLSA O JOIN BOLSASNOVO.BOLSA B ON "
                               "B.NrSeqBolsa = O.NrSeqBolsa "
                               "ORDER BY O.NrSeqBolsa, O.NrSeqOcupacaoBolsa"));
        QStringList out;
        for (int r = 0; r < rs.size(); ++r)
            out << QStringLiteral("%1.%2 %3/%4 %5")
                       .arg(rs.integer(r, QStringLiteral("NrSeqBolsa")))
                       .arg(rs.integer(r, QStringLiteral("NrSeqOcupacaoBolsa")))
                       .arg(rs.date(r, QStringLiteral("FimBolsa")).toString(Qt::ISODate),
                            rs.date(r, QStringLiteral("FimOcupacao")).toString(Qt::ISODate),
                            motivo(rs.value(r, QStringLiteral("CodMotivoFimOcupacao"))));
        return out;
    }
};

TEST_F(BolsasTest, EndsOwnScholarshipsAndEveryOccupation)
{
    run(QStringLiteral("INSERT INTO BOLSASNOVO.MOTIVOFIMOCUPACAO (CodMotivoFimOcupacao, "
                       "DenominacaoMotivoFimOcupacao) VALUES (1, 'Desligamento do curso')"));
    frame::EncerraBolsasDoAluno(db, 100, 1, QDate(2024, 6, 30));
    EXPECT_EQ(estado(),
              (QStringList{QStringLiteral("11.1 2024-06-30/2024-06-30 1"),
                           QStringLiteral("12.1 2023-01-31/2023-01-31 "),
                           QStringLiteral("21.1 /2024-06-30 1"), QStringLiteral("21.2 / ")}));
}

TEST_F(BolsasTest, AFailureMidwayLeavesNothingWritten)
{
    // Without end reason 1 the first occupation's update fails after its
    // scholarship was ended.
    const QStringList antes = estado();
    EXPECT_THROW(frame::EncerraBolsasDoAluno(db, 100, 1, QDate(2024, 6, 30)), db::DbError);
    EXPECT_EQ(estado(), antes);
    EXPECT_FALSE(db::Transaction(db).isRunning());
}

class CurriculoTest : public UtilsTest
{
protected:
    void SetUp() override
    {
        UtilsTest::SetUp();
        testsupport::SecurityFixture(db).person(100, QStringLiteral("Aluna"), {});
        run(QStringLiteral("INSERT INTO ADMINI.ALUNOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso) "
                           "VALUES (100, 1, 40)"));
        run(QStringLiteral("INSERT INTO ALUNOCURRICULOPG (CodPessoa, NrSeqAlunoCursoPG, "
                           "CodCurso, CodCurriculoPG, PeriodoLetivoInicio) "
                           "VALUES (100, 1, 40, 1, 2004012)"));
        run(QStringLiteral("INSERT INTO GRUPOALTERNATIVOPG (CodCurso, CodCurriculoPG, "
                           "CodGrupoAlternativo, NrAtividades, CodCarater, NrCreditos) "
                           "VALUES (40, 1, 5, 2, 2, 0)"));
        // Activities 1-4 in group 5, taken one per period; 9 required, no group.
        for (int a : {1, 2, 3, 4, 9}) {
            run(QStringLiteral("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, "
                               "NomeAtividadeEnsino, NrCreditosVigente) VALUES (%1, 'A%1', 4)")
                    .arg(a));
            run(QStringLiteral("INSERT INTO ATIVIDADECURRICULARPG (CodCurso, CodCurriculoPG, "
                               "CodAtividadeEnsino, PeriodoLetivoInicio, CodCarater, "
                               "CodGrupoAlternativo) VALUES (40, 1, %1, 2004012, %2, %3)")
                    .arg(a)
                    .arg(a == 9 ? 1 : 2)
                    .arg(a == 9 ? QStringLiteral("NULL") : QStringLiteral("5")));
            run(QStringLiteral("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, "
                               "NrSeqAlunoCursoPG, NrSeqHistoricoCurso, PeriodoLetivoValidade, "
                               "CodAtividadeEnsino, CodTurma, NrSeqTurma) "
                               "VALUES (100, 1, %1, %2, %1, 'A', 1)")
                    .arg(a)
                    .arg(2004010 + 10 * a + 2));
        }
    }

    QStringList tabela()
    {
        const db::RowSet rs =
            db::select(db, QStringLiteral("SELECT CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                                          "CodCarater FROM ATIVIDADEALTERNATIVAS "
                                          "ORDER BY CodAtividadeEnsino"));
        QStringList out;
        for (int r = 0; r < rs.size(); ++r)
            out << QStringLiteral("%1%2%3:%4")
                       .arg(rs.integer(r, QStringLiteral("CodAtividadeEnsino")))
                       .arg(rs.text(r, QStringLiteral("CodTurma")))
                       .arg(rs.integer(r, QStringLiteral("NrSeqTurma")))
                       .arg(rs.integer(r, QStringLiteral("CodCarater")));
        return out;
    }
};

TEST_F(CurriculoTest, FillsTheSessionTableAgainFromEmpty)
{
    const QStringList esperado{QStringLiteral("1A1:1"), QStringLiteral("2A1:1"),
                               QStringLiteral("3A1:3"), QStringLiteral("4A1:3"),
                               QStringLiteral("9A1:1")};
    frame::MontaAtividadesAlternativas(db, 100, 1);
    EXPECT_EQ(tabela(), esperado);
    frame::MontaAtividadesAlternativas(db, 100, 1);
    EXPECT_EQ(tabela(), esperado);

    // Inside a caller's transaction the existing table is emptied without
    // breaking it, and the caller's own work commits.
    db::TransactionGuard tx(db);
    run(QStringLiteral("INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao) VALUES (1, 10)"));
    frame::MontaAtividadesAlternativas(db, 100, 2);
    EXPECT_TRUE(tabela().isEmpty());
    tx.commit();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PROGRAMAPG")), 1);
}

TEST_F(CurriculoTest, CreatedInsideACallersTransaction)
{
    db::TransactionGuard tx(db);
    frame::MontaAtividadesAlternativas(db, 100, 1);
    tx.commit();
    EXPECT_EQ(tabela().size(), 5);
}

TEST_F(UtilsTest, LegalInstrumentOfADecision)
{
    testsupport::SecurityFixture sf(db);
    for (int u : {1340, 10, 77})
        sf.unit(u, QVariant());
    run(QStringLiteral("INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao) VALUES (1, 10)"));
    run(QStringLiteral("INSERT INTO COMISSAOTRELMOSIS (CodComissao, CodPrograma, CodOrgao) "
                       "VALUES (500, 1, 77)"));
    const QDate data(2005, 4, 1);

    {
        util::ScopedSeam<ui::MessageService, ui::RecordingMessageService> messages;
        EXPECT_TRUE(frame::RegistraDiplomaLegal(db, QStringLiteral("Ata 1"), 16, 10, QDate(), false)
                        .isEmpty());
        EXPECT_EQ(messages->texts(),
                  QStringList{QStringLiteral("Campo \"Data de Emissão\" é obrigatório!")});
    }

    EXPECT_EQ(
        frame::RegistraDiplomaLegal(db, QStringLiteral("Portaria 12/2005"), 14, 1340, data, false),
        QStringLiteral("PG00000001"));
    // Found again by its number from the first digit on: dated again.
    EXPECT_EQ(frame::RegistraDiplomaLegal(db, QStringLiteral("Parecer 12/2005"), 14, 1340,
                                          QDate(2005, 5, 2), false),
              QStringLiteral("PG00000001"));
    EXPECT_EQ(
        frame::RegistraDiplomaLegal(db, QStringLiteral("Parecer 12/2005"), 14, 1340, data, true),
        QStringLiteral("PG00000002"));
    // A program's unit is replaced by its committee's; a quote is only text.
    EXPECT_EQ(frame::RegistraDiplomaLegal(db, QStringLiteral("Ata 3'4"), 16, 10, data, false),
              QStringLiteral("PG00000003"));

    const db::RowSet rs = db::select(
        db, QStringLiteral("SELECT DiplomaLegal, TipoDiplomaLegal, IdentificacaoDocumento, "
                           "AssuntoDiplomaLegal, OrgaoEmissor, DataEmissao "
                           "FROM ADMINI.DIPLOMALEGAL ORDER BY DiplomaLegal"));
    ASSERT_EQ(rs.size(), 3);
    EXPECT_EQ(rs.text(0, QStringLiteral("IdentificacaoDocumento")),
              QStringLiteral("Portaria 12/2005"));
    EXPECT_EQ(rs.text(0, QStringLiteral("AssuntoDiplomaLegal")), QStringLiteral("Parecer 12/2005"));
    EXPECT_EQ(rs.date(0, QStringLiteral("DataEmissao")), QDate(2005, 5, 2));
    EXPECT_EQ(rs.integer(2, QStringLiteral("OrgaoEmissor")), 77);
    EXPECT_EQ(rs.text(2, QStringLiteral("IdentificacaoDocumento")), QStringLiteral("Ata 3'4"));
}

} // namespace
