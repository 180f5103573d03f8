// The research line group and its rules, driven as the line window drives
// them: rows edited and posted, questions answered, the group saved.
#include "bolsas/dadoslinha.h"
#include "platform/db/clock.h"
#include "platform/db/dataset.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/transaction.h"
#include "platform/util/seam.h"
#include "tests/bolsas/textos.h"
#include "tests/support/fixedclock.h"
#include "tests/support/seamfakes.h"
#include "tests/support/testdatabase.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

using bolsastest::u8;

// A null that still carries the type QDate, where a plain QVariant() would be invalid and have no
// type at all.
QVariant semData()
{
    return QVariant(QMetaType::fromType<QDate>());
}

// Start of each line that linha() stores. A participation with this same start counts as begun
// with the line and follows it when it moves to an earlier day.
const QDate kInicioLinha(2019, 3, 1);

// Line 10 of program 1, area 2, in progress since 01/03/2019; program 2 has
// lines 20 and 21 of its own area 2. Today is 10/06/2025.
class LinhaTest : public testsupport::DatabaseTest
{
protected:
    // Rows go in from the referred to the referring: units, programs, areas, lines, then persons.
    // The group is built last, once the base fixture has the database ready.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        exec(QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao) VALUES "
                            "(200, 'Programa de Matemática'), (201, 'Programa de Física')"));
        exec(QStringLiteral("INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao) VALUES (1, 200), "
                            "(2, 201)"));
        // Both programs have an area 2, so an area is told apart only by program and code
        // together. DeletionChecks rests on this.
        exec(QStringLiteral("INSERT INTO AREACONCENTRACAO (CodPrograma, CodAreaConcentracao, "
                            "NomeAreaConcentracao) VALUES (1, 1, 'Álgebra'), (1, 2, 'Análise'), "
                            "(2, 1, 'Matéria Condensada'), (2, 2, 'Partículas')"));
        linha(10, 1, 2);
        linha(20, 2, 2);
        linha(21, 2, 2);
        for (int p : {501, 502, 503})
            exec(QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa) VALUES "
                                "(:C, :N)"),
                 {{QStringLiteral("C"), p}, {QStringLiteral("N"), QStringLiteral("P%1").arg(p)}});
        dados = std::make_unique<bolsas::TDadosLinha>(db);
    }

    // The group works on db, so it goes before the base fixture takes the database down.
    void TearDown() override
    {
        dados.reset();
        DatabaseTest::TearDown();
    }

    void exec(const QString& sql, const db::Params& p = {}) { db::exec(db, sql, p); }

    void linha(int codigo, int programa, const QVariant& area)
    {
        exec(QStringLiteral("INSERT INTO LINHAPESQUISA (CodLinha, NomeLinhaPesquisa, DataInicio, "
                            "SitLinhaPesquisa, IndicadorVinculoLinha, CodPrograma, "
                            "CodAreaConcentracao) VALUES (:L, :N, :I, 1, 'C', :P, :A)"),
             {{QStringLiteral("L"), codigo},
              {QStringLiteral("N"), QStringLiteral("Linha %1").arg(codigo)},
              {QStringLiteral("I"), kInicioLinha},
              {QStringLiteral("P"), programa},
              {QStringLiteral("A"), area}});
    }

    // Writes the participation straight to the table, so no rule of the group checks it. The tests
    // call it before abre(), which reads the rows. An invalid fim is stored as NULL, an open
    // participation.
    void participa(int pessoa, const QDate& inicio, const QDate& fim = {}, int codLinha = 10)
    {
        exec(QStringLiteral("INSERT INTO PESQUISADORLINHA (CodLinha, CodPessoa, VinculoLinha, "
                            "DataInicio, DataFim) VALUES (:L, :P, 0, :I, :F)"),
             {{QStringLiteral("L"), codLinha},
              {QStringLiteral("P"), pessoa},
              {QStringLiteral("I"), inicio},
              {QStringLiteral("F"), fim.isValid() ? QVariant(fim) : semData()}});
    }

    // Closes the group before changing the parameter, so it can be called again for another line,
    // as DeletionChecks does in its loop. Code 0 matches no line and leaves the group ready for an
    // append.
    void abre(int codigo = 10)
    {
        dados->FechaLinhaPesquisa();
        dados->QueryLinha.setParam(QStringLiteral("Codigo"), codigo);
        dados->AbreLinhaPesquisa();
    }

    // Posts the row being edited; the texts of the boxes shown meanwhile.
    QStringList posta(db::DataSet& q)
    {
        // The recorder keeps the texts of the whole test; the count taken here lets only those of
        // this post be returned.
        const qsizetype antes = mensagens->texts().size();
        try {
            // A refused post ends in db::Abort, swallowed here; callers look at the texts and the
            // row's state instead. Another exception, such as std::logic_error, goes through to
            // the test.
            q.post();
        } catch (const db::Abort&) {
        }
        return mensagens->texts().mid(antes);
    }

    // Edits the line: situation (0 keeps it), start and end (invalid: kept).
    void editaLinha(int situacao, const QDate& inicio, const QVariant& fim = {})
    {
        // Leaves the row in edit for the caller to post or cancel. Fields not asked for are not
        // touched, so a test sees what the group itself does to them.
        db::DataSet& q = dados->QueryLinha;
        q.edit();
        if (situacao)
            q.field(QStringLiteral("SitLinhaPesquisa")).setValue(situacao);
        if (inicio.isValid())
            q.field(QStringLiteral("DataInicio")).setValue(inicio);
        if (fim.isValid())
            q.field(QStringLiteral("DataFim")).setValue(fim);
    }

    // "person start/end" of the line's researchers, by person.
    QStringList pesquisadores(int codLinha = 10)
    {
        // Reads the table, not the dataset, so a change posted but not yet saved does not show.
        const db::RowSet rs =
            db::select(db,
                       QStringLiteral("SELECT CodPessoa, DataInicio, DataFim FROM PESQUISADORLINHA "
                                      "WHERE CodLinha = :L ORDER BY CodPessoa"),
                       {{QStringLiteral("L"), codLinha}});
        QStringList out;
        // An open participation has no end to print, so its text stops at the slash: "502
        // 2020-01-01/".
        for (int r = 0; r < rs.size(); ++r)
            out << QStringLiteral("%1 %2/%3")
                       .arg(rs.integer(r, QStringLiteral("CodPessoa")))
                       .arg(rs.date(r, QStringLiteral("DataInicio")).toString(Qt::ISODate),
                            rs.date(r, QStringLiteral("DataFim")).toString(Qt::ISODate));
        return out;
    }

    QString linhaGravada(int codLinha = 10)
    {
        const db::RowSet rs = db::select(
            db,
            QStringLiteral("SELECT SitLinhaPesquisa, DataInicio, DataFim FROM LINHAPESQUISA "
                           "WHERE CodLinha = :L"),
            {{QStringLiteral("L"), codLinha}});
        if (rs.size() == 0)
            return {};
        return QStringLiteral("%1 %2/%3")
            .arg(rs.integer(0, QStringLiteral("SitLinhaPesquisa")))
            .arg(rs.date(0, QStringLiteral("DataInicio")).toString(Qt::ISODate),
                 rs.date(0, QStringLiteral("DataFim")).toString(Qt::ISODate));
    }

    // While the fixture lives, boxes are recorded here instead of shown, and a question takes an
    // answer queued with answer(). It must be queued before the post that asks.
    util::ScopedSeam<ui::MessageService, ui::RecordingMessageService> mensagens;
    // Fixes today at 10/06/2025, so that 11/06/2025 is the first day refused as a future date,
    // whatever day the tests run.
    util::ScopedSeam<db::Clock, testsupport::FixedClock> relogio{
        QDateTime(QDate(2025, 6, 10), QTime(9, 0))};
    std::unique_ptr<bolsas::TDadosLinha> dados;
};

TEST_F(LinhaTest, LineRefusals)
{
    // The one participation runs from 01/01/2020 to 01/01/2023; the last three cases are each set
    // against one of these two dates.
    participa(501, QDate(2020, 1, 1), QDate(2023, 1, 1));
    abre();
    const struct
    {
        // The end 31/12/2019 lies before both dates of the participation, yet the text is the one
        // about the start: that check wins over the one on the end, which 31/12/2022 breaks alone.
        int situacao;
        QDate inicio;
        QVariant fim;
        const char* mensagem;
    } casos[] = {
        {0, QDate(2025, 6, 11), {}, "Nenhuma data pode ser superior a data de hoje!"},
        {2, {}, QDate(2025, 6, 11), "Nenhuma data pode ser superior a data de hoje!"},
        {2,
         {},
         QDate(2019, 2, 28),
         "A data de fim da Linha de Pesquisa deve ser maior que a de Início."},
        {2, {}, {}, "É preciso informar a Data de Fim de uma Linha Desativada."},
        {2,
         {},
         QDate(2022, 12, 31),
         "Atualização não permitida. Existem Pesquisadores com Data de Fim Maior que a Data de "
         "Fim da Linha de Pesquisa."},
        {2,
         {},
         QDate(2019, 12, 31),
         "Atualização não permitida. Existem Pesquisadores com Data de Início Maior que a Data "
         "de Fim da Linha de Pesquisa."},
        {0,
         QDate(2023, 2, 1),
         {},
         "Atualização não permitida. Existem Pesquisadores com Data de Início Menor que a Data "
         "de Início da Linha de Pesquisa."},
    };
    for (const auto& c : casos) {
        editaLinha(c.situacao, c.inicio, c.fim);
        EXPECT_EQ(posta(dados->QueryLinha), QStringList{u8(c.mensagem)}) << c.mensagem;
        // The user's values stay in edit.
        EXPECT_EQ(dados->QueryLinha.state(), db::DataSetState::Edit);
        // Brings the stored values back, so the next case does not inherit this one's.
        dados->QueryLinha.cancel();
    }
    EXPECT_EQ(mensagens->pendingAnswers(), 0);
    EXPECT_EQ(linhaGravada(), QStringLiteral("1 2019-03-01/"));
}

TEST_F(LinhaTest, AnEndOnTheStartSavesAndReactivatingClearsIt)
{
    abre();
    editaLinha(2, {}, kInicioLinha);
    EXPECT_EQ(posta(dados->QueryLinha), QStringList());
    dados->Salva();
    EXPECT_EQ(linhaGravada(), QStringLiteral("2 2019-03-01/2019-03-01"));

    // A deactivated line keeps its end.
    editaLinha(0, {}, QDate(2020, 1, 1));
    EXPECT_EQ(posta(dados->QueryLinha),
              QStringList{u8("Atualização Não Permitida. Não é possível alterar a Data de Fim de "
                             "uma Linha de Pesquisa Desativada.")});
    dados->QueryLinha.cancel();

    // Only the situation is set back to 1. The stored end disappears without the test touching
    // DataFim, so the group clears it.
    editaLinha(1, {});
    EXPECT_EQ(posta(dados->QueryLinha), QStringList());
    dados->Salva();
    EXPECT_EQ(linhaGravada(), QStringLiteral("1 2019-03-01/"));
}

TEST_F(LinhaTest, ParticipationRules)
{
    abre();
    const struct
    {
        // A null message marks a row that must be accepted. Unlike the line, a participation may
        // not end on its own start: 01/01/2020 to 01/01/2020 is refused.
        int pessoa;
        QDate inicio, fim;
        const char* mensagem;
    } casos[] = {
        {501, QDate(2025, 6, 11), {}, "Nenhuma data pode ser superior a data de hoje!"},
        {501,
         QDate(2019, 2, 28),
         {},
         "A Data de Início da Participação de uma Pessoa deve ser maior ou igual à Data de Início "
         "da Linha de Pesquisa."},
        {501, QDate(2020, 1, 1), QDate(2020, 1, 1),
         "A Data de Fim da Participação deve ser maior que a Data de Início da Participação."},
        // Without a start it takes the line's.
        {502, {}, {}, nullptr},
    };
    db::DataSet& q = dados->QueryPesquisadorLinha;
    for (const auto& c : casos) {
        q.append();
        q.field(QStringLiteral("CodPessoa")).setValue(c.pessoa);
        q.field(QStringLiteral("VinculoLinha")).setValue(0);
        // The start stays unset when the case has none, which is how person 502 comes to get
        // 01/03/2019 from the line.
        if (c.inicio.isValid())
            q.field(QStringLiteral("DataInicio")).setValue(c.inicio);
        if (c.fim.isValid())
            q.field(QStringLiteral("DataFim")).setValue(c.fim);
        const QStringList recusa = posta(q);
        EXPECT_EQ(recusa, c.mensagem ? QStringList{u8(c.mensagem)} : QStringList()) << c.pessoa;
        // A refused row is still being inserted and has to be dropped before the next append; an
        // accepted one is back in Browse.
        if (q.state() != db::DataSetState::Browse)
            q.cancel();
    }
    dados->Salva();
    EXPECT_EQ(pesquisadores(), QStringList{QStringLiteral("502 2019-03-01/")});
    ASSERT_TRUE(q.locate(QStringLiteral("CodPessoa"), 502));
    EXPECT_EQ(q.field(QStringLiteral("Vinculo")).asString(), QStringLiteral("Pesquisador"));

    // A deactivated line's researcher needs an end, within the line's.
    editaLinha(2, {}, QDate(2024, 12, 31));
    mensagens->answer(QMessageBox::Yes);
    EXPECT_EQ(posta(dados->QueryLinha).size(), 1); // the deactivation question
    dados->Salva();
    const struct
    {
        QDate fim;
        const char* mensagem;
    } desativada[] = {
        {{},
         "É preciso informar a Data de Fim desta participação, pois a Linha de Pesquisa "
         "encontra-se Desativada."},
        {QDate(2025, 1, 1),
         "A Data de Fim da participação deve ser menor/ou igual a Data de Fim da Linha de "
         "Pesquisa."},
    };
    // The line now ends on 31/12/2024. A row without an end is refused, and so is 01/01/2025, one
    // day too late.
    for (const auto& c : desativada) {
        q.append();
        q.field(QStringLiteral("CodPessoa")).setValue(503);
        q.field(QStringLiteral("VinculoLinha")).setValue(0);
        if (c.fim.isValid())
            q.field(QStringLiteral("DataFim")).setValue(c.fim);
        EXPECT_EQ(posta(q), QStringList{u8(c.mensagem)});
        q.cancel();
    }
}

// A and B open, C ended on 10/01/2025; the line is deactivated on 15/05/2025.
class DesativacaoTest : public LinhaTest
{
protected:
    // Participations are stored before abre() so that the group reads them. The line is left in
    // edit, with situation 2 and its end set; each test then posts it in its own way.
    void SetUp() override
    {
        LinhaTest::SetUp();
        participa(501, kInicioLinha);
        participa(502, QDate(2020, 1, 1));
        participa(503, kInicioLinha, QDate(2025, 1, 10));
        abre();
        // No question may wait with a transaction open.
        mensagens->setWatcher([this](const ui::ShownMessage& m) {
            if (m.buttons.testFlag(QMessageBox::Yes)) {
                EXPECT_FALSE(db::Transaction(db).isRunning()) << m.text.toStdString();
            }
        });
        editaLinha(2, {}, QDate(2025, 5, 15));
    }

    const QStringList abertos{QStringLiteral("501 2019-03-01/"), QStringLiteral("502 2020-01-01/"),
                              QStringLiteral("503 2019-03-01/2025-01-10")};
    const QString pergunta = u8("Confirma a finalização da Linha de Pesquisa e todas as atividades "
                                "de pesquisa relacionadas a ela?");
};

TEST_F(DesativacaoTest, YesEndsTheOpenParticipations)
{
    mensagens->answer(QMessageBox::Yes);
    EXPECT_EQ(posta(dados->QueryLinha), QStringList{pergunta});
    dados->Salva();
    EXPECT_EQ(linhaGravada(), QStringLiteral("2 2019-03-01/2025-05-15"));
    // 501 and 502 take the line's end, 15/05/2025; 503 had ended on 10/01/2025 and keeps its own
    // date.
    EXPECT_EQ(pesquisadores(), (QStringList{QStringLiteral("501 2019-03-01/2025-05-15"),
                                            QStringLiteral("502 2020-01-01/2025-05-15"),
                                            QStringLiteral("503 2019-03-01/2025-01-10")}));
}

TEST_F(DesativacaoTest, NoWritesNothingAndKeepsTheEdit)
{
    mensagens->answer(QMessageBox::No);
    EXPECT_EQ(posta(dados->QueryLinha), QStringList{pergunta});
    EXPECT_EQ(dados->QueryLinha.state(), db::DataSetState::Edit);
    EXPECT_EQ(dados->QueryLinha.field(QStringLiteral("DataFim")).asDate(), QDate(2025, 5, 15));
    // No update of the participations was queued. The save after the cancel confirms it: one still
    // waiting would be written then.
    EXPECT_TRUE(dados->AtualizacoesPendentes().isEmpty());
    dados->QueryLinha.cancel();
    dados->Salva();
    EXPECT_EQ(linhaGravada(), QStringLiteral("1 2019-03-01/"));
    EXPECT_EQ(pesquisadores(), abertos);
}

TEST_F(DesativacaoTest, AFailingLineUpdateLeavesThemOpen)
{
    // An area the program does not have: the line's update fails.
    dados->QueryLinha.field(QStringLiteral("CodAreaConcentracao")).setValue(9);
    mensagens->expectInternalError();
    mensagens->answer(QMessageBox::Yes);
    // The post goes through, since the area is not checked there: program 1 has areas 1 and 2, and
    // 9 fails only when the save writes the line.
    EXPECT_EQ(posta(dados->QueryLinha), QStringList{pergunta});
    EXPECT_ANY_THROW(dados->Salva());
    // The line and the ends of its participations stand or fall together. Otherwise 501 and 502
    // would be closed in a line still in progress.
    EXPECT_EQ(linhaGravada(), QStringLiteral("1 2019-03-01/"));
    EXPECT_EQ(pesquisadores(), abertos);
    EXPECT_TRUE(dados->QueryLinha.updatesPending());
}

TEST_F(DesativacaoTest, AskedBeforeTheSaveTheQuestionIsNotRepeated)
{
    mensagens->answer(QMessageBox::Yes);
    // Asks while no transaction is open. The group remembers the Yes, so the post inside
    // db::save() does not ask again; asking there would throw, as NeverAskedWithATransactionOpen
    // shows.
    EXPECT_TRUE(dados->ConfirmaFinalizacao());
    // The window's save posts inside its transaction.
    db::save(db, [this] {
        dados->QueryLinha.post();
        dados->Salva();
    });
    EXPECT_EQ(mensagens->texts(), QStringList{pergunta});
    EXPECT_EQ(pesquisadores().first(), QStringLiteral("501 2019-03-01/2025-05-15"));
}

TEST_F(DesativacaoTest, NeverAskedWithATransactionOpen)
{
    mensagens->setWatcher({});
    // The question is still due, because ConfirmaFinalizacao() was not called first. The group
    // throws before a box appears, and the row stays in edit.
    EXPECT_THROW(db::save(db, [this] { dados->QueryLinha.post(); }), std::logic_error);
    EXPECT_TRUE(mensagens->texts().isEmpty());
    EXPECT_EQ(dados->QueryLinha.state(), db::DataSetState::Edit);
}

TEST_F(LinhaTest, AnEarlierStartCarriesOnlyThoseWhoBeganWithTheLine)
{
    // 501 and 503 began with the line and follow it to 01/02/2019, 503 although it has already
    // ended; 502 began on 01/01/2020 and stays.
    participa(501, kInicioLinha);
    participa(502, QDate(2020, 1, 1));
    participa(503, kInicioLinha, QDate(2021, 1, 1));
    abre();
    editaLinha(0, QDate(2019, 2, 1));
    EXPECT_EQ(posta(dados->QueryLinha), QStringList());
    dados->Salva();
    EXPECT_EQ(pesquisadores(),
              (QStringList{QStringLiteral("501 2019-02-01/"), QStringLiteral("502 2020-01-01/"),
                           QStringLiteral("503 2019-02-01/2021-01-01")}));

    // A later start carries nobody: 01/04/2019 falls after the 01/02/2019 of 501 and 503, so it is
    // refused.
    editaLinha(0, QDate(2019, 4, 1));
    EXPECT_EQ(posta(dados->QueryLinha),
              QStringList{u8("Atualização não permitida. Existem Pesquisadores com Data de Início "
                             "Menor que a Data de Início da Linha de Pesquisa.")});
    dados->QueryLinha.cancel();
    dados->Salva();
    EXPECT_EQ(linhaGravada(), QStringLiteral("1 2019-02-01/"));
}

TEST_F(LinhaTest, ANewLineTakesTheLargestCodeReadAtTheSave)
{
    // 57 is now the largest code, so the post shows 58. The largest is taken over the whole table,
    // not by program: the 58 stored below belongs to program 2.
    linha(57, 1, 1);
    abre(0);
    db::DataSet& q = dados->QueryLinha;
    q.append();
    q.field(QStringLiteral("NomeLinhaPesquisa")).setValue(QStringLiteral("Nova"));
    q.field(QStringLiteral("SitLinhaPesquisa")).setValue(1);
    q.field(QStringLiteral("IndicadorVinculoLinha")).setValue(QStringLiteral("C"));
    q.field(QStringLiteral("CodPrograma")).setValue(1);
    q.field(QStringLiteral("CodAreaConcentracao")).setValue(1);
    EXPECT_EQ(posta(q), QStringList());
    EXPECT_EQ(q.field(QStringLiteral("CodLinha")).asInteger(), 58);
    // Another desk took 58 meanwhile.
    linha(58, 2, 1);
    // The code shown at the post is provisional. The save reads the largest again, finds 58 and
    // writes the line as 59, and the dataset gets the new code too.
    dados->Salva();
    EXPECT_EQ(q.field(QStringLiteral("CodLinha")).asInteger(), 59);
    EXPECT_EQ(db::selectValue(db, QStringLiteral("SELECT NomeLinhaPesquisa FROM LINHAPESQUISA "
                                                 "WHERE CodLinha = 59"))
                  .toString(),
              QStringLiteral("Nova"));
    EXPECT_EQ(q.field(QStringLiteral("NomePrograma")).asString(), u8("Programa de Matemática"));
}

TEST_F(LinhaTest, AnUpdateErrorShowsTheProgramsWordsAndKeepsTheChange)
{
    abre();
    // Stored meanwhile by another desk.
    dados->QueryPCLinha.append();
    dados->QueryPCLinha.field(QStringLiteral("PalavraChave")).setValue(QStringLiteral("Y"));
    dados->QueryPCLinha.post();
    // The same keyword for the same line goes in behind the group's back, so the insert waiting in
    // QueryPCLinha now meets a duplicate.
    exec(QStringLiteral("INSERT INTO PALAVRACHLINHA (CodLinha, PalavraChave) VALUES (10, 'Y')"));
    // The database error becomes a box and an Abort, and the keyword stays pending.
    EXPECT_THROW(dados->Salva(), db::Abort);
    EXPECT_EQ(mensagens->texts(), QStringList{u8("Existe um registro que usa esse código!")});
    EXPECT_TRUE(dados->QueryPCLinha.updatesPending());
}

TEST_F(LinhaTest, DeletionChecks)
{
    linha(30, 1, QVariant(QMetaType::fromType<int>())); // a program's line without area
    exec(QStringLiteral("INSERT INTO GRUPOPESQUISA (CodGrupo, NomeGrupo) VALUES (1, 'G')"));
    exec(QStringLiteral("INSERT INTO LINHAGRUPO (CodLinha, CodGrupo) VALUES (21, 1)"));
    const QString area = u8("Não é possível excluir a Linha de Pesquisa. Uma Área de "
                            "Concentração precisa ter pelo menos uma Linha de Pesquisa!");
    const struct
    {
        int linha;
        QString mensagem;
    } casos[] = {
        // Program 2's lines of its own area 2 do not count for program 1.
        {10, area},
        {30, area},
        {21, u8("Não é possível excluir a Linha de Pesquisa. Desvincule-a do(s) Grupo(s)!")},
        {20, {}},
    };
    for (const auto& c : casos) {
        abre(c.linha);
        const qsizetype antes = mensagens->texts().size();
        EXPECT_EQ(dados->PodeExcluirLinha(), c.mensagem.isEmpty()) << c.linha;
        EXPECT_EQ(mensagens->texts().mid(antes),
                  c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem})
            << c.linha;
    }
}

TEST_F(LinhaTest, DeletingALineTakesItsDetailsAlong)
{
    participa(501, kInicioLinha, {}, 20);
    exec(QStringLiteral("INSERT INTO PALAVRACHLINHA (CodLinha, PalavraChave) VALUES (20, 'X')"));
    abre(20);
    ASSERT_TRUE(dados->PodeExcluirLinha());
    dados->ExcluiLinha();
    EXPECT_EQ(linhaGravada(20), QString());
    EXPECT_TRUE(pesquisadores(20).isEmpty());
    EXPECT_FALSE(
        db::selectValue(db, QStringLiteral("SELECT CodLinha FROM PALAVRACHLINHA")).isValid());
}

TEST_F(LinhaTest, AFailingDeletionDeletesNothing)
{
    participa(501, kInicioLinha, {}, 20);
    // A project still refers to it.
    exec(QStringLiteral("INSERT INTO AREACONHECIMENTO (CodAreaConhecimento, "
                        "NomeAreaConhecimento, NivelHierarquico) VALUES ('10100008', "
                        "'Matemática', 'A')"));
    exec(QStringLiteral("INSERT INTO PROJETOPESQUISA (CodProjeto, TituloProjeto, "
                        "IndicadorVinculoProjeto, CodLinha, SitProjetoPesquisa, DataInicio, "
                        "CodAreaConhecimento) VALUES (1, 'P', 'L', 20, 0, '2020-01-01', "
                        "'10100008')"));
    abre(20);
    // Called without PodeExcluirLinha(), so the project's reference is met only by the deletion
    // itself.
    EXPECT_ANY_THROW(dados->ExcluiLinha());
    EXPECT_EQ(linhaGravada(20), QStringLiteral("1 2019-03-01/"));
    EXPECT_EQ(pesquisadores(20), QStringList{QStringLiteral("501 2019-03-01/")});
    // The participation is still stored and still in the dataset, so what the window shows agrees
    // with the table.
    EXPECT_EQ(dados->QueryPesquisadorLinha.recordCount(), 1);
}

} // namespace
