// The research project group and its rules, driven as the project window
// drives them: rows edited and posted, questions answered, the group saved.
#include "bolsas/contadorcobertura.h"
#include "bolsas/dadosprojeto.h"
#include "frame/verificaerro.h"
#include "platform/db/clock.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/sql.h"
#include "platform/util/seam.h"
#include "schema/demodata.h"
#include "tests/bolsas/textos.h"
#include "tests/support/fixedclock.h"
#include "tests/support/seamfakes.h"
#include "tests/support/testdatabase.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using bolsastest::u8;

// --- the day counter

struct Intervalo
{
    // Both ends belong to the interval, so {5, 5} is one day. Days count from 0.
    int inicio, fim;
};

// One call of the counter, with the intervals counted before it. dias is the length of the period:
// with 10, its days are 0 to 9.
struct CasoFrequencia
{
    const char* nome;
    int dias;
    std::vector<Intervalo> antes; // added first, with Maximo 999
    Intervalo intervalo;
    // In the cases below modo 0 adds the interval and modo 1 takes it away. An addition is held to
    // maximo and a removal to minimo; the other limit is left wide open, at 0 or 999.
    int modo, minimo, maximo;
    int esperado;
};

TEST(FrequenciaTemporal, FirstOffendingDayOrMinusOne)
{
    // With at most 1 per day, 0-9 and 9-20 share only day 9, and one shared day is let through.
    // 0-9 and 8-20 share days 8 and 9, and the answer is 9, the second of them. A single day 5
    // inside 0-9 passes too, but not when day 6 beside it is already counted twice. Taking 10-20
    // away from a lone 0-20 leaves day 10 at zero, below the minimum of 1.
    const CasoFrequencia casos[] = {
        {"touching on one day", 21, {{0, 9}}, {9, 20}, 0, 0, 1, -1},
        {"overlapping two days", 21, {{0, 9}}, {8, 20}, 0, 0, 1, 9},
        {"one day inside", 21, {{0, 9}}, {5, 5}, 0, 0, 1, -1},
        {"one day beside a counted day", 21, {{0, 9}, {6, 6}}, {5, 5}, 0, 0, 1, 5},
        {"removed below the minimum", 21, {{0, 20}}, {10, 20}, 1, 1, 999, 10},
        {"removed, still covered", 21, {{0, 20}, {5, 20}}, {10, 20}, 1, 1, 999, -1},
        {"other mode", 21, {{0, 20}}, {0, 20}, 2, 1, 1, -1},
        // A participation outlasting the period, or starting before it.
        {"past the period", 10, {{0, 9}}, {8, 40}, 0, 0, 1, 9},
        {"before the period", 10, {{0, 9}}, {-30, 0}, 0, 0, 1, -1},
        {"removed past the period", 10, {{0, 9}}, {5, 400}, 1, 0, 999, -1},
        {"one day past the period", 10, {{0, 9}}, {15, 15}, 0, 0, 1, -1},
    };
    for (const CasoFrequencia& c : casos) {
        // A new counter for each case, so counts do not carry over. Intervals may reach past the
        // period: with 10 days, {8, 40} meets it on days 8 and 9, {-30, 0} on day 0 alone and {15,
        // 15} on none.
        bolsas::TContadorCobertura contador(c.dias);
        // A maximum of 999 keeps these first additions from offending, however they overlap; their
        // result is not read.
        for (const Intervalo& i : c.antes)
            contador.FrequenciaTemporal(i.inicio, i.fim, 0, 1, 999);
        EXPECT_EQ(contador.FrequenciaTemporal(c.intervalo.inicio, c.intervalo.fim, c.modo, c.minimo,
                                              c.maximo),
                  c.esperado)
            << c.nome;
    }
}

// --- the group

// Project 1 started on 01/02/2023 and is open; today is 10/10/2023.
class ProjetoTest : public testsupport::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        exec(QStringLiteral("INSERT INTO AREACONHECIMENTO (CodAreaConhecimento, "
                            "NomeAreaConhecimento, NivelHierarquico) VALUES ('10100008', "
                            "'Matemática', 'A')"));
        // 505 is the only person marked "S", as coming from outside, which TeamRowLimits needs to
        // see a coordinator refused.
        const struct
        {
            int codigo;
            const char* nome;
            const char* fora;
        } pessoas[] = {{501, "Ana Coordenadora", "N"},
                       {502, "Bruno Coordenador", "N"},
                       {503, "Carla Pesquisadora", "N"},
                       {504, "Davi Técnico", "N"},
                       {505, "Elisa de Fora", "S"}};
        for (const auto& p : pessoas)
            exec(QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, "
                                "IndicadorForaQorva) VALUES (:C, :N, :F)"),
                 {{QStringLiteral("C"), p.codigo},
                  {QStringLiteral("N"), u8(p.nome)},
                  {QStringLiteral("F"), QString::fromLatin1(p.fora)}});
        // The project has no DataFim and no team; tests add the members they need. Its
        // LocalOrigem, unit 200, gets no row here.
        exec(QStringLiteral("INSERT INTO PROJETOPESQUISA (CodProjeto, TituloProjeto, "
                            "IndicadorVinculoProjeto, LinhaTematica, SitProjetoPesquisa, "
                            "DataInicio, CodAreaConhecimento, LocalOrigem) VALUES (1, "
                            "'Grupos finitos', 'I', 'Álgebra', 0, '2023-02-01', '10100008', 200)"));
        dados = std::make_unique<bolsas::TDadosProjeto>(db);
    }

    // The group goes first, while the database it was built on is still there.
    void TearDown() override
    {
        dados.reset();
        DatabaseTest::TearDown();
    }

    void exec(const QString& sql, const db::Params& p = {}) { db::exec(db, sql, p); }

    // A participation in project 1; an invalid end leaves it open.
    void participa(int pessoa, const char* forma, const QDate& inicio, const QDate& fim = {})
    {
        // Written by SQL, past the group's rules, so a test can start from whatever team it needs.
        // Form "C" is the coordinator.
        exec(QStringLiteral("INSERT INTO ATIVIDADEPESQUISA (CodProjeto, CodPessoa, DataInicio, "
                            "DataFim, FormaParticipacao) VALUES (1, :P, :I, :F, :Fo)"),
             {{QStringLiteral("P"), pessoa},
              {QStringLiteral("I"), inicio},
              {QStringLiteral("F"),
               fim.isValid() ? QVariant(fim) : QVariant(QMetaType::fromType<QDate>())},
              {QStringLiteral("Fo"), QString::fromLatin1(forma)}});
    }

    // Tests call it again without closing first, to read rows they have changed by SQL. -1 matches
    // no project and leaves the datasets ready for an append.
    void abre(qlonglong projeto = 1)
    {
        dados->QueryProjetoPesq.setParam(QStringLiteral("CodProjeto"), projeto);
        dados->AbreProjetoPesquisa();
    }

    // Posts the row being edited; the texts of the boxes shown meanwhile,
    // or the refusal's text.
    QStringList posta(db::DataSet& q)
    {
        const qsizetype antes = mensagens->texts().size();
        // Refusals come in two kinds. One ends in db::Abort, and its text is read from the
        // recorder. The other throws EPartProjError, which carries the text itself, and then only
        // that text is returned. An empty list means the post met neither a question nor a
        // refusal.
        try {
            q.post();
        } catch (const db::Abort&) {
        } catch (const bolsas::EPartProjError& e) {
            return {e.message()};
        }
        return mensagens->texts().mid(antes);
    }

    // Ends the team member's participation (the row the window shows).
    QStringList encerra(int pessoa, const QDate& fim)
    {
        // The row is found with EXPECT_TRUE because a fatal ASSERT_TRUE works only in a function
        // returning void.
        db::DataSet& equipe = dados->QueryAtivPesqProjeto;
        EXPECT_TRUE(equipe.locate(QStringLiteral("CodPessoa"), pessoa));
        equipe.edit();
        equipe.field(QStringLiteral("DataFim")).setValue(fim);
        return posta(equipe);
    }

    // "person start/end" of project 1's team, by person.
    QStringList equipe()
    {
        // Ordered by start as well, so the two participations of 503 in TeamRowLimits come out in
        // a fixed order. It reads what is stored, not what waits for the save.
        const db::RowSet rs = db::select(
            db, QStringLiteral("SELECT CodPessoa, DataInicio, DataFim FROM ATIVIDADEPESQUISA "
                               "WHERE CodProjeto = 1 ORDER BY CodPessoa, DataInicio"));
        QStringList out;
        for (int r = 0; r < rs.size(); ++r)
            out << QStringLiteral("%1 %2/%3")
                       .arg(rs.integer(r, QStringLiteral("CodPessoa")))
                       .arg(rs.date(r, QStringLiteral("DataInicio")).toString(Qt::ISODate),
                            rs.date(r, QStringLiteral("DataFim")).toString(Qt::ISODate));
        return out;
    }

    util::ScopedSeam<ui::MessageService, ui::RecordingMessageService> mensagens;
    // The hour matters too: 09:00 is part of the stamp checked in
    // ANewProjectKeepsItsSearchTitleAndUnits.
    util::ScopedSeam<db::Clock, testsupport::FixedClock> relogio{
        QDateTime(QDate(2023, 10, 10), QTime(9, 0))};
    std::unique_ptr<bolsas::TDadosProjeto> dados;
};

TEST_F(ProjetoTest, TheProjectNeverStaysWithoutCoordinator)
{
    // Between them, 501 and 502 cover the project from its first day, 01/02/2023. Both coordinate
    // from 01/05 on, so 501 can end on 31/07: 502 is there on 01/08.
    participa(501, "C", QDate(2023, 2, 1));
    participa(502, "C", QDate(2023, 5, 1));
    abre();

    // C2 covers C1's days from August on.
    EXPECT_EQ(encerra(501, QDate(2023, 7, 31)), QStringList());
    dados->Salva();
    EXPECT_EQ(equipe(), (QStringList{QStringLiteral("501 2023-02-01/2023-07-31"),
                                     QStringLiteral("502 2023-05-01/")}));

    // With 501 gone since 31/07, ending 502 on 30/09 leaves 01/10 and the days after it with
    // nobody, in a project still open.
    EXPECT_EQ(encerra(502, QDate(2023, 9, 30)),
              QStringList{u8("O Projeto de Pesquisa não pode ficar sem coordenador!")});
    dados->QueryAtivPesqProjeto.cancel();

    ASSERT_TRUE(dados->QueryAtivPesqProjeto.locate(QStringLiteral("CodPessoa"), 502));
    try {
        // Deleting 502 would uncover the days from 01/08 on. This refusal comes as an exception
        // out of deleteRecord(), with another text than the one for a changed end.
        dados->QueryAtivPesqProjeto.deleteRecord();
        ADD_FAILURE() << "the last coordinator was deleted";
    } catch (const bolsas::EPartProjError& e) {
        EXPECT_EQ(e.message(), u8("O Projeto de Pesquisa não pode ficar sem coordenador durante "
                                  "qualquer período de sua existência!"));
    }
    // The refusal comes before the deletion is queued: nothing waits for the save and both rows
    // are still in the dataset.
    EXPECT_FALSE(dados->QueryAtivPesqProjeto.updatesPending());
    EXPECT_EQ(dados->QueryAtivPesqProjeto.recordCount(), 2);
}

TEST_F(ProjetoTest, ACoordinatorCoveredByAnotherMayBeDeleted)
{
    // 501 coordinates from 01/02 with no end, so the days 01/05 to 30/06 of 502 stay covered once
    // that row is gone.
    participa(501, "C", QDate(2023, 2, 1));
    participa(502, "C", QDate(2023, 5, 1), QDate(2023, 6, 30));
    abre();
    ASSERT_TRUE(dados->QueryAtivPesqProjeto.locate(QStringLiteral("CodPessoa"), 502));
    dados->QueryAtivPesqProjeto.deleteRecord();
    dados->Salva();
    EXPECT_EQ(equipe(), QStringList{QStringLiteral("501 2023-02-01/")});
}

TEST_F(ProjetoTest, TeamRowLimits)
{
    participa(501, "C", QDate(2023, 2, 1));
    participa(503, "P", QDate(2023, 3, 1), QDate(2023, 6, 30));
    abre();
    const struct
    {
        // 31/01/2023 is one day before the project starts. 503 already takes part until 30/06: a
        // second form from 29/06 shares two days with it, 29 and 30, and is refused; from 30/06 it
        // shares one and passes. The counter's first two cases draw the same limit.
        int pessoa;
        const char* forma;
        QDate inicio;
        const char* mensagem;
    } casos[] = {
        {505, "C", QDate(2023, 3, 1), "O coordenador deve ser da Qorva!"},
        {504, "P", QDate(2023, 1, 31),
         "A Data de Início do Participante não pode ser inferior à Data de Início do Projeto!"},
        // Touching on one day is allowed; two days are not.
        {503, "D", QDate(2023, 6, 29),
         "Não é permitido a uma pessoa mais de uma forma de participação simultânea!"},
        {503, "D", QDate(2023, 6, 30), nullptr},
    };
    for (const auto& c : casos) {
        db::DataSet& q = dados->QueryAtivPesqProjeto;
        q.append();
        q.field(QStringLiteral("CodPessoa")).setValue(c.pessoa);
        q.field(QStringLiteral("FormaParticipacao")).setValue(QString::fromLatin1(c.forma));
        q.field(QStringLiteral("DataInicio")).setValue(c.inicio);
        const QStringList recusa = posta(q);
        if (c.mensagem)
            EXPECT_EQ(recusa, QStringList{u8(c.mensagem)}) << c.pessoa;
        else
            EXPECT_EQ(recusa, QStringList()) << c.pessoa;
        // A refused row stays open and is dropped here, so that the save below stores just the
        // accepted one.
        if (q.state() != db::DataSetState::Browse)
            q.cancel();
    }
    dados->Salva();
    EXPECT_EQ(equipe(), (QStringList{QStringLiteral("501 2023-02-01/"),
                                     QStringLiteral("503 2023-03-01/2023-06-30"),
                                     QStringLiteral("503 2023-06-30/")}));
}

// Ends the project on 30/09/2023, answering the question.
QStringList encerraProjeto(bolsas::TDadosProjeto& dados, ui::RecordingMessageService& mensagens)
{
    mensagens.answer(QMessageBox::Yes);
    db::DataSet& p = dados.QueryProjetoPesq;
    p.edit();
    p.field(QStringLiteral("DataFim")).setValue(QDate(2023, 9, 30));
    // The list returned holds the question and, when one follows the Yes, the refusal. Unlike
    // posta(), this lets an EPartProjError through to the test.
    const qsizetype antes = mensagens.texts().size();
    try {
        p.post();
    } catch (const db::Abort&) {
    }
    return mensagens.texts().mid(antes);
}

TEST_F(ProjetoTest, EndingAnOpenProjectEndsItsOpenMembersThatDay)
{
    // 501 and 504 are open and will end with the project on 30/09; 503 left on 31/07 and keeps
    // that date.
    participa(501, "C", QDate(2023, 2, 1));
    participa(503, "P", QDate(2023, 3, 1), QDate(2023, 7, 31));
    participa(504, "T", QDate(2023, 4, 1));
    abre();
    const QStringList caixas = encerraProjeto(*dados, *mensagens);
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_TRUE(caixas[0].startsWith(u8("Confirma a finalização do Projeto")))
        << caixas[0].toStdString();
    // Nothing is written before the save.
    EXPECT_EQ(equipe().last(), QStringLiteral("504 2023-04-01/"));
    dados->Salva();
    EXPECT_EQ(equipe(), (QStringList{QStringLiteral("501 2023-02-01/2023-09-30"),
                                     QStringLiteral("503 2023-03-01/2023-07-31"),
                                     QStringLiteral("504 2023-04-01/2023-09-30")}));
}

TEST_F(ProjetoTest, EndingRefusedWhileAMemberStartsOnOrAfterIt)
{
    participa(501, "C", QDate(2023, 2, 1));
    // 504 starts on 01/10, the day after the project's new end; closing this participation on
    // 30/09 would end it before it began.
    participa(504, "T", QDate(2023, 10, 1));
    abre();
    const QStringList caixas = encerraProjeto(*dados, *mensagens);
    // The question comes first and the refusal only after the Yes, hence two boxes. The second
    // names the member in the way, and the row stays in edit with the typed date.
    ASSERT_EQ(caixas.size(), 2);
    EXPECT_EQ(caixas[1], u8("Atualização não permitida!\rO(s) seguinte(s) participante(s) da "
                            "equipe do Projeto possui(em) Data de Início de participação igual ou "
                            "superior à Data de Fim do Projeto:\rDavi Técnico"));
    EXPECT_EQ(dados->QueryProjetoPesq.state(), db::DataSetState::Edit);
}

TEST_F(ProjetoTest, ALaterStartThatAQuotaLinkRefusesLeavesTheTeamAsItWas)
{
    participa(501, "C", QDate(2023, 2, 1));
    participa(504, "T", QDate(2023, 3, 1));
    // The refused run comes first. It must leave the team as stored, for the second run starts
    // from the same rows and moves both members.
    for (bool vinculo : {true, false}) {
        SCOPED_TRACE(vinculo ? "with a quota link" : "without");
        // The quota link starts on 01/03/2023, before the project's new start of 01/04, and that
        // is what the save refuses.
        if (vinculo)
            exec(QStringLiteral("INSERT INTO BOLSAPROJETO (CodBolsa, CodProjeto, DataInicio) "
                                "VALUES (9, 1, '2023-03-01')"));
        else
            exec(QStringLiteral("DELETE FROM BOLSAPROJETO"));
        abre();
        mensagens->answer(QMessageBox::Yes);
        db::DataSet& p = dados->QueryProjetoPesq;
        p.edit();
        p.field(QStringLiteral("DataInicio")).setValue(QDate(2023, 4, 1));
        // One box only: the post is accepted after the Yes, and the quota links come into play in
        // the save.
        ASSERT_EQ(posta(p).size(), 1); // the question
        if (vinculo) {
            EXPECT_THROW(dados->Salva(), db::Abort);
            EXPECT_EQ(mensagens->texts().last(),
                      u8("Alteração não permitida. Existe solicitação de bolsa para este \r\n"
                         "projeto com inicio anterior ao inicio informado."));
            EXPECT_EQ(equipe(), (QStringList{QStringLiteral("501 2023-02-01/"),
                                             QStringLiteral("504 2023-03-01/")}));
            // Drops the refused change, so the next run opens the group with nothing pending.
            dados->Cancela();
        } else {
            dados->Salva();
            // A later start also carries those who began before it: 501 from 01/02 and 504 from
            // 01/03 both move to 01/04. The research line refuses such a change instead.
            EXPECT_EQ(equipe(), (QStringList{QStringLiteral("501 2023-04-01/"),
                                             QStringLiteral("504 2023-04-01/")}));
        }
    }
}

TEST_F(ProjetoTest, EvaluationsReadTheirSituationAndCommission)
{
    exec(QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao) VALUES (100, "
                        "'Centro de Exatas')"));
    exec(u8("INSERT INTO COMISSAO (CodComissao, CategoriaComissao) VALUES (11, 1), (13, 3), "
            "(18, 8)"));
    // The commission's name comes from a different table for each kind: 11 and 18 are shown by the
    // name of their unit, 100, and 13 by its own NomeComissao.
    exec(u8("INSERT INTO COMISSAOPESQUISA (CodComissao, CodOrgao) VALUES (11, 100)"));
    exec(u8("INSERT INTO COMISSAOINTERNA (CodComissao, NomeComissao) VALUES (13, 'Comissão "
            "Interna')"));
    exec(u8("INSERT INTO COMISSAOETICA (CodComissao, CodOrgao) VALUES (18, 100)"));
    // Situation 0 is worded with the date of sending, 1 and 5 with the date of the opinion. 11 was
    // sent on 01/03 but reads "Visto em 02/05/2023"; 13 has no DataParecer and reads "Encaminhado
    // em 01/04/2023".
    exec(u8("INSERT INTO AVALIACAOPROJETO (CodComissao, CodProjeto, Situacao, "
            "DataEncaminhamento, DataParecer) VALUES (11, 1, 1, '2023-03-01', '2023-05-02'), "
            "(13, 1, 0, '2023-04-01', NULL), (18, 1, 5, '2023-06-01', '2023-06-20')"));
    abre();
    QStringList lidas;
    db::DataSet& q = dados->QueryAvaliacoes;
    // The texts are compared as the dataset gives them, so its order is part of what is tested.
    for (q.first(); !q.eof(); q.next())
        lidas << q.field(QStringLiteral("NomeComissao")).asString() + QStringLiteral(": ") +
                     q.field(QStringLiteral("SituacaoProjeto")).asString();
    EXPECT_EQ(lidas, (QStringList{QStringLiteral("Centro de Exatas: Visto em 02/05/2023"),
                                  u8("Comissão Interna: Encaminhado em 01/04/2023"),
                                  QStringLiteral("Centro de Exatas: Indeferido em 20/06/2023")}));
}

TEST_F(ProjetoTest, AProjectWithAnAttachmentKeepsEveryRow)
{
    participa(501, "C", QDate(2023, 2, 1));
    exec(QStringLiteral("INSERT INTO PALAVRACHPROJETO (CodProjeto, PalavraChave) VALUES "
                        "(1, 'GRUPOS')"));
    exec(QStringLiteral("INSERT INTO TIPOANEXOPROJETO (CodTipoAnexoProjeto) VALUES (1)"));
    exec(QStringLiteral("INSERT INTO ANEXOPROJETO (CodProjeto, CodTipoAnexoProjeto, "
                        "LocalizacaoAnexo) VALUES (1, 1, 'projetos/1/plano.pdf')"));
    // Row counts of the four tables in one string: project, team, keywords, attachments. Each
    // starts at one.
    const auto linhas = [this] {
        QStringList n;
        for (const char* t :
             {"PROJETOPESQUISA", "ATIVIDADEPESQUISA", "PALAVRACHPROJETO", "ANEXOPROJETO"})
            n << db::selectValue(db, QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(t))
                     .toString();
        return n.join(QLatin1Char(' '));
    };
    abre();
    // The check says yes although an attachment exists; the reference is met only when the save
    // deletes, and it comes out as a DbError.
    ASSERT_TRUE(dados->PodeExcluirProjeto(1));
    dados->QueryProjetoPesq.deleteRecord();
    try {
        dados->Salva();
        ADD_FAILURE() << "deleted";
    } catch (const db::DbError& e) {
        EXPECT_EQ(frame::RedacaoDoErro(e).text,
                  u8("Existe(m) referência(s) a este registro. Não é possível excluí-lo!"));
    }
    // The team and keyword rows, which go with the project when it is deleted, are still there
    // too: the failed save took nothing.
    EXPECT_EQ(linhas(), QStringLiteral("1 1 1 1"));

    // Without it the project goes with its team and keywords.
    dados->Cancela();
    exec(QStringLiteral("DELETE FROM ANEXOPROJETO"));
    dados->QueryProjetoPesq.deleteRecord();
    dados->Salva();
    EXPECT_EQ(linhas(), QStringLiteral("0 0 0 0"));
}

TEST_F(ProjetoTest, DeleteChecksNameTheFirstReference)
{
    abre();
    EXPECT_TRUE(dados->PodeExcluirProjeto(1));
    exec(QStringLiteral("INSERT INTO ALUNODISCIPLINAPG (CodPessoa, NrSeqAlunoDisciplinaPG, "
                        "CodProjeto) VALUES (503, 1, 1)"));
    exec(QStringLiteral("INSERT INTO BOLSAPROJETO (CodBolsa, CodProjeto, DataInicio) VALUES "
                        "(9, 1, '2023-03-01')"));
    // Two references are stored, one in ALUNODISCIPLINAPG and one in BOLSAPROJETO, yet only one
    // box appears.
    EXPECT_FALSE(dados->PodeExcluirProjeto(1));
    EXPECT_EQ(mensagens->texts(),
              QStringList{u8("Exclusão não permitida. Existe(m) referência(s) ao projeto.")});
}

TEST_F(ProjetoTest, QuotaScholarshipsListedThroughTheirPrograms)
{
    exec(QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao) VALUES (727, 'CAPES')"));
    exec(u8("INSERT INTO TIPOBOLSA (CodTipoBolsa, NomeBolsa) VALUES (1, 'Iniciação Científica')"));
    exec(QStringLiteral("INSERT INTO PROGRAMABOLSAS (CodProgramaBolsas, CodOrgao, CodTipoBolsa) "
                        "VALUES (1, 727, 1)"));
    // Scholarship 2 has no funding program; the link to 3 has no scholarship.
    exec(QStringLiteral("INSERT INTO PROGRAMAFOMENTO (CodProgramaFomento, NomeProgramaFomento) "
                        "VALUES (1, 'PIBIC')"));
    // Scholarship 2 is still listed, with an empty program name, hence the two spaces in "2
    // 2023-04-01". The link to 3 finds no row in BOLSA and is left out: three links, two rows.
    exec(QStringLiteral("INSERT INTO BOLSA (CodBolsa, CodProgramaBolsas, CodProgramaFomento, "
                        "Quota) VALUES (1, 1, 1, 2), (2, 1, NULL, 1)"));
    exec(QStringLiteral("INSERT INTO BOLSAPROJETO (CodBolsa, CodProjeto, DataInicio, DataFim) "
                        "VALUES (1, 1, '2023-03-01', NULL), (2, 1, '2023-04-01', '2023-12-31'), "
                        "(3, 1, '2023-05-01', NULL)"));
    abre();
    QStringList lidas;
    db::DataSet& q = dados->QueryBolsaProjeto;
    for (q.first(); !q.eof(); q.next())
        lidas << QStringLiteral("%1 %2 %3")
                     .arg(q.field(QStringLiteral("CodBolsa")).asString(),
                          q.field(QStringLiteral("NomeProgramaFomento")).asString(),
                          q.field(QStringLiteral("DataInicio")).asDate().toString(Qt::ISODate));
    // Sorting the texts keeps the comparison free of the order in which the rows come.
    lidas.sort();
    EXPECT_EQ(lidas,
              (QStringList{QStringLiteral("1 PIBIC 2023-03-01"), QStringLiteral("2  2023-04-01")}));
}

TEST_F(ProjetoTest, ANewProjectKeepsItsSearchTitleAndUnits)
{
    exec(QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao) VALUES (100, 'Centro')"));
    // Unit 200 hangs under 100. The test gives the project only LocalOrigem 200; the group finds
    // the UnidadeOrigem 100 checked below through this link.
    exec(QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao, "
                        "CodOrgaoHierarquicamSuperior) VALUES (200, 'Programa', 100)"));
    abre(-1);
    db::DataSet& p = dados->QueryProjetoPesq;
    p.append();
    // A new row starts with "L" before the test sets anything.
    EXPECT_EQ(p.field(QStringLiteral("IndicadorVinculoProjeto")).asString(), QStringLiteral("L"));
    p.field(QStringLiteral("IndicadorVinculoProjeto")).setValue(QStringLiteral("I"));
    p.field(QStringLiteral("TituloProjeto")).setValue(u8("Genética de populações"));
    p.field(QStringLiteral("SitProjetoPesquisa")).setValue(3);
    // A start after today, 10/10/2023, is accepted for a project, while the research line refuses
    // future dates.
    p.field(QStringLiteral("DataInicio")).setValue(QDate(2023, 11, 1));
    p.field(QStringLiteral("CodAreaConhecimento")).setValue(QStringLiteral("10100008"));
    p.field(QStringLiteral("LocalOrigem")).setValue(200);
    // The project is posted before the team row is appended. The test gives that row no
    // CodProjeto; the group supplies it, as the join below shows.
    ASSERT_EQ(posta(p), QStringList());
    db::DataSet& e = dados->QueryAtivPesqProjeto;
    e.append();
    e.field(QStringLiteral("CodPessoa")).setValue(501);
    e.field(QStringLiteral("FormaParticipacao")).setValue(QStringLiteral("C"));
    e.field(QStringLiteral("DataInicio")).setValue(QDate(2023, 11, 1));
    ASSERT_EQ(posta(e), QStringList());
    dados->Salva();
    const db::RowSet rs = db::select(
        db, QStringLiteral("SELECT P.CodProjeto, P.TituloConsulta, P.UnidadeOrigem, "
                           "A.CodPessoa FROM PROJETOPESQUISA P JOIN ATIVIDADEPESQUISA A ON "
                           "A.CodProjeto = P.CodProjeto WHERE P.CodProjeto <> 1"));
    ASSERT_EQ(rs.size(), 1);
    EXPECT_EQ(rs.integer(0, QStringLiteral("CodProjeto")), 2);
    // The group fills this from TituloProjeto, in upper case and without accents.
    EXPECT_EQ(rs.value(0, QStringLiteral("TituloConsulta")).toString(),
              QStringLiteral("GENETICA DE POPULACOES"));
    EXPECT_EQ(rs.integer(0, QStringLiteral("UnidadeOrigem")), 100);

    // Stamped by the user, on the day the program's clock gives.
    dados->UPDATEProjetoPesquisa(501);
    // The stamp is already in the table, with no Salva() in between.
    const db::RowSet carimbo = db::select(
        db, QStringLiteral("SELECT UsuarioUltimaAtu, DataUltimaAtu FROM PROJETOPESQUISA WHERE "
                           "CodProjeto = 2"));
    EXPECT_EQ(carimbo.integer(0, QStringLiteral("UsuarioUltimaAtu")), 501);
    EXPECT_EQ(carimbo.dateTime(0, QStringLiteral("DataUltimaAtu")),
              QDateTime(QDate(2023, 10, 10), QTime(9, 0)));
}

TEST_F(ProjetoTest, DateQuestionsAnsweredNoKeepTheTeam)
{
    participa(501, "C", QDate(2023, 2, 1));
    const struct
    {
        // The cases run one after the other on the same stored project: the second saves
        // 15/01/2023, which is why the third expects the member to start on that day.
        const char* campo;
        QDate data;
        bool sim;
        QDate depois;        // the project's date after the post
        QString equipeSalva; // the coordinator after the save
    } casos[] = {
        {"DataInicio", QDate(2023, 1, 15), false, QDate(2023, 2, 1),
         QStringLiteral("501 2023-02-01/")},
        {"DataInicio", QDate(2023, 1, 15), true, QDate(2023, 1, 15),
         QStringLiteral("501 2023-01-15/")},
        {"DataFim", QDate(2023, 12, 31), false, QDate(), QStringLiteral("501 2023-01-15/")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        abre();
        mensagens->answer(c.sim ? QMessageBox::Yes : QMessageBox::No);
        db::DataSet& p = dados->QueryProjetoPesq;
        p.edit();
        p.field(QLatin1String(c.campo)).setValue(c.data);
        ASSERT_EQ(posta(p).size(), 1);
        // After a No the field goes back to what was stored, 01/02/2023 or, for the open end,
        // null. A null is compared as an invalid QDate.
        const db::Field campo = p.field(QLatin1String(c.campo));
        EXPECT_EQ(campo.isNull() ? QDate() : campo.asDate(), c.depois);
        // A Yes leaves one update waiting, a No leaves none, so the save that follows keeps the
        // member's dates.
        EXPECT_EQ(dados->AtualizacoesPendentes().size(), c.sim ? 1 : 0);
        dados->Salva();
        EXPECT_EQ(equipe(), QStringList{c.equipeSalva});
    }
}

// Another program stored the members' dates as other texts of the same days:
// the members who started or ended with the project still move with it.
TEST_F(ProjetoTest, MembersFollowTheProjectsDatesWhateverTextTheirDatesWereStoredIn)
{
    // SQLite has no date type of its own and keeps the text as it was given, so the odd forms are
    // stored only there. Another engine gets a real date made from the first ten characters.
    const bool sqlite = testsupport::testEngine() == db::Engine::Sqlite;
    const auto texto = [&](const char* dia) {
        return sqlite ? QVariant(QString::fromLatin1(dia))
                      : QVariant(QDate::fromString(QLatin1String(dia).left(10), Qt::ISODate));
    };
    const struct
    {
        // "2023-02-01T00:00:00" is the project's first day but not the same text as '2023-02-01'.
        // Compared as text the two would differ and the member would stay behind; compared by day
        // the start moves to 15/01 and the end stays on 30/09. The second case does the same for
        // the end, from 30/09 to 31/12.
        const char* campo;
        QDate antes;
        QDate data;
        const char* inicioMembro;
        const char* fimMembro;
        QString equipeSalva;
    } casos[] = {
        {"DataInicio", QDate(2023, 2, 1), QDate(2023, 1, 15), "2023-02-01T00:00:00",
         "2023-09-30 00:00:00", // another program's form
         QStringLiteral("501 2023-01-15/2023-09-30")},
        {"DataFim", QDate(2023, 9, 30), QDate(2023, 12, 31),
         "2023-02-01 00:00:00.000", // another program's form
         "2023-09-30T00:00:00", QStringLiteral("501 2023-02-01/2023-12-31")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        // Back to one stored state for each case, since the first save has moved both the project
        // and its member.
        exec(QStringLiteral("DELETE FROM ATIVIDADEPESQUISA"));
        exec(QStringLiteral("UPDATE PROJETOPESQUISA SET DataInicio = '2023-02-01', DataFim = "
                            "'2023-09-30' WHERE CodProjeto = 1"));
        exec(QStringLiteral("INSERT INTO ATIVIDADEPESQUISA (CodProjeto, CodPessoa, DataInicio, "
                            "DataFim, FormaParticipacao) VALUES (1, 501, :I, :F, 'C')"),
             {{QStringLiteral("I"), texto(c.inicioMembro)},
              {QStringLiteral("F"), texto(c.fimMembro)}});
        abre();
        mensagens->answer(QMessageBox::Yes);
        db::DataSet& p = dados->QueryProjetoPesq;
        ASSERT_EQ(p.field(QLatin1String(c.campo)).asDate(), c.antes);
        p.edit();
        p.field(QLatin1String(c.campo)).setValue(c.data);
        ASSERT_EQ(posta(p).size(), 1);
        dados->Salva();
        EXPECT_EQ(equipe(), QStringList{c.equipeSalva});
    }
}

// Another station took the next code meanwhile: the project and its team
// get the code read inside the save.
TEST_F(ProjetoTest, NewCodesAreReadInsideTheSave)
{
    abre(-1);
    db::DataSet& p = dados->QueryProjetoPesq;
    p.append();
    p.field(QStringLiteral("IndicadorVinculoProjeto")).setValue(QStringLiteral("I"));
    p.field(QStringLiteral("TituloProjeto")).setValue(QStringLiteral("Segundo"));
    p.field(QStringLiteral("SitProjetoPesquisa")).setValue(0);
    p.field(QStringLiteral("DataInicio")).setValue(QDate(2023, 11, 1));
    p.field(QStringLiteral("CodAreaConhecimento")).setValue(QStringLiteral("10100008"));
    ASSERT_EQ(posta(p), QStringList());
    // 2 is provisional: the largest stored code, 1, plus one at the time of the post.
    EXPECT_EQ(p.field(QStringLiteral("CodProjeto")).asInteger(), 2);
    db::DataSet& e = dados->QueryAtivPesqProjeto;
    e.append();
    e.field(QStringLiteral("CodPessoa")).setValue(501);
    e.field(QStringLiteral("FormaParticipacao")).setValue(QStringLiteral("C"));
    e.field(QStringLiteral("DataInicio")).setValue(QDate(2023, 11, 1));
    ASSERT_EQ(posta(e), QStringList());
    // A second connection plays the other station and takes code 2 while the group still holds its
    // rows unsaved.
    db::exec(tdb->openConnection(QStringLiteral("outra")),
             QStringLiteral("INSERT INTO PROJETOPESQUISA (CodProjeto, TituloProjeto, "
                            "SitProjetoPesquisa, DataInicio, CodAreaConhecimento) VALUES (2, "
                            "'Da outra estação', 0, '2023-10-01', '10100008')"));
    // The save reads the largest code again, now 2, and uses 3. The team row has to change with
    // the project; with the old code it would land in the other station's project.
    dados->Salva();
    EXPECT_EQ(db::selectValue(db, QStringLiteral("SELECT CodProjeto FROM ATIVIDADEPESQUISA "
                                                 "WHERE CodPessoa = 501"))
                  .toLongLong(),
              3);
    EXPECT_EQ(db::selectValue(db, QStringLiteral("SELECT TituloProjeto FROM PROJETOPESQUISA "
                                                 "WHERE CodProjeto = 3"))
                  .toString(),
              QStringLiteral("Segundo"));
}

TEST_F(ProjetoTest, AddressesNumberedWithinTheProjectAndKeywordsOneByOne)
{
    exec(QStringLiteral("INSERT INTO PROJETOPESQUISA (CodProjeto, TituloProjeto, "
                        "SitProjetoPesquisa, DataInicio, CodAreaConhecimento) VALUES (5, "
                        "'Outro', 0, '2023-01-01', '10100008')"));
    // Project 5 already has an address 1 and the keyword GRUPOS, to show up a numbering or a
    // deletion that forgets the project.
    exec(QStringLiteral("INSERT INTO URLPROJETOPESQUISA (CodProjeto, NrSeqURL, URLProjeto) "
                        "VALUES (5, 1, 'https://a.example')"));
    exec(QStringLiteral("INSERT INTO PALAVRACHPROJETO (CodProjeto, PalavraChave) VALUES "
                        "(1, 'ALGEBRA'), (1, 'GRUPOS'), (1, 'TEORIA'), (5, 'GRUPOS')"));
    abre();
    db::DataSet& url = dados->QueryURL;
    for (const char* endereco : {"https://b.example", "https://c.example"}) {
        url.append();
        url.field(QStringLiteral("URLProjeto")).setValue(QLatin1String(endereco));
        url.post();
    }
    ASSERT_TRUE(
        dados->QueryPCProjeto.locate(QStringLiteral("PalavraChave"), QStringLiteral("GRUPOS")));
    dados->QueryPCProjeto.deleteRecord();
    dados->Salva();
    const db::RowSet rs = db::select(
        db, QStringLiteral("SELECT CodProjeto, NrSeqURL FROM URLPROJETOPESQUISA ORDER BY "
                           "CodProjeto, NrSeqURL"));
    QStringList urls;
    for (int r = 0; r < rs.size(); ++r)
        urls << rs.value(r, 0).toString() + QLatin1Char('.') + rs.value(r, 1).toString();
    // Project 1 starts at 1 although project 5 has an address already; numbering over the whole
    // table would have begun at 2.
    EXPECT_EQ(urls,
              (QStringList{QStringLiteral("1.1"), QStringLiteral("1.2"), QStringLiteral("5.1")}));
    // Four keywords less one. Deleting by word alone would take project 5's GRUPOS too and leave
    // 2; deleting by project would leave 1.
    EXPECT_EQ(
        db::selectValue(db, QStringLiteral("SELECT COUNT(*) FROM PALAVRACHPROJETO")).toLongLong(),
        3);
}

using ProjetoDemoTest = testsupport::DatabaseTest;

TEST_F(ProjetoDemoTest, TheDemonstrationProjectOpensWithEveryDetail)
{
    // This test stands on the base fixture, without the rows of ProjetoTest: project 4 and its
    // people come from the demonstration data.
    schema::loadDemoData(db, QStringLiteral("demo-senha"));
    auto dados = std::make_unique<bolsas::TDadosProjeto>(db);
    dados->QueryProjetoPesq.setParam(QStringLiteral("CodProjeto"), 4);
    dados->AbreProjetoPesquisa();
    EXPECT_EQ(dados->QueryProjetoPesq.field(QStringLiteral("NomeGrupo")).asString(),
              u8("Grupo de Magnetismo e Materiais"));
    // The technician whose activity is past its validity shows no activity.
    db::DataSet& equipe = dados->QueryAtivPesqProjeto;
    // Person 1031 is still listed, with the participation shown; only the name of the activity is
    // empty, while 1032 shows one.
    ASSERT_TRUE(equipe.locate(QStringLiteral("CodPessoa"), 1031));
    EXPECT_TRUE(equipe.field(QStringLiteral("NomeAtividadeTecnica")).asString().isEmpty());
    EXPECT_EQ(equipe.field(QStringLiteral("Participacao")).asString(), u8("Técnico"));
    ASSERT_TRUE(equipe.locate(QStringLiteral("CodPessoa"), 1032));
    EXPECT_EQ(equipe.field(QStringLiteral("NomeAtividadeTecnica")).asString(),
              u8("Técnico de laboratório"));
    // These counts follow the demonstration data, so a row added to project 4 there has to be
    // counted here too.
    EXPECT_EQ(dados->QueryPesquisadorExternoProjeto.recordCount(), 2);
    EXPECT_EQ(dados->QueryApoioExternoProjeto.recordCount(), 1);
    EXPECT_EQ(dados->QueryPCProjeto.recordCount(), 3);
    EXPECT_EQ(dados->QueryURL.recordCount(), 2);
    EXPECT_EQ(dados->QueryBolsaProjeto.recordCount(), 1);
    EXPECT_EQ(dados->QueryAvaliacoes.recordCount(), 4);
}

} // namespace
