// The program data group alone, with a stand-in for its window.
#include "cursos/dadosprograma.h"
#include "frame/dados.h"
#include "platform/db/clock.h"
#include "platform/db/dataset.h"
#include "platform/db/sql.h"
#include "platform/util/seam.h"
#include "platform/util/validationerror.h"
#include "schema/demodata.h"
#include "tests/programa/texto.h"
#include "tests/support/fixedclock.h"
#include "tests/support/seamfakes.h"
#include "tests/support/testdatabase.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A null that still carries the integer type. The cases below keep it in the same QVariant member
// that holds 10 elsewhere, so isNull() alone tells a unit without a superior from one that has it,
// and the insert gets a typed NULL.
QVariant nulo()
{
    return QVariant(QMetaType::fromType<qlonglong>());
}

// Midnight of the day, since the expected values are compared as QDateTime: dt(2020, 12, 31) is
// the first instant of that day, not its end.
QVariant dt(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}

// What the group reads of the program window.
class JanelaTeste : public cursos::IJanelaPrograma
{
public:
    // Notes the control's name before answering, so verificados also lists a control that is
    // reported as empty. The answer is false just for the names placed in vazios, and nothing is
    // shown, so a post stopped here leaves no text in the message recorder.
    bool VerificaPreenchimento(const QString& controle) override
    {
        verificados << controle;
        return !vazios.contains(controle);
    }
    QString AnoInicio() const override { return anoInicio; }
    QString AnoFim() const override { return anoFim; }
    // Counts the requests for the tree and builds none; a test sets the counter to zero and then
    // looks for growth.
    void CriaArvoreAreaConcentracao() override { ++arvores; }

    // A test fills vazios before a post and reads verificados after it. Both lists last as long as
    // the fixture, so a second post in the same test adds its names to those of the first unless
    // the list is cleared.
    QStringList vazios;
    QStringList verificados;
    QString anoInicio;
    QString anoFim;
    int arvores = 0;
};

// Holds a few units, one program, one committee, the group being tested and its window. The
// group's datasets keep their posts in a cache, so the tests look at the tables through exec,
// valor and conta to see what Salva really wrote.
class ProgramaTest : public testsupport::DatabaseTest
{
protected:
    void SetUp() override
    {
        // The base part runs first because the inserts below already use db.
        DatabaseTest::SetUp();
        // Unit 10 is the superior unit of 200; 300 has none and no dates.
        const struct
        {
            int code;
            QVariant parent;
            const char* name;
        } units[] = {{10, nulo(), "Centro de Exatas"},
                     {200, 10, "Programa de Matemática"},
                     {300, nulo(), "Programa Avulso"},
                     {727, nulo(), "CAPES"}};
        // Unit 10 stands before 200 in the list, so the superior unit exists when 200 is inserted
        // naming it. The address test later expects this common city, district and postal code
        // wherever it filled nothing.
        for (const auto& un : units)
            exec(QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao, SiglaOrgao, "
                                "CodOrgaoHierarquicamSuperior, Cidade, Bairro, CEP) VALUES "
                                "(:C, :N, 'U', :P, 'Brasília', 'Asa Norte', 70000000)"),
                 {{QStringLiteral("C"), un.code},
                  {QStringLiteral("N"), u8(un.name)},
                  {QStringLiteral("P"), un.parent}});
        // Unit 300 gets no such row. The creation date of 200 becomes the start of the unit
        // associated with its new program, while the program of 300 is expected to have no start
        // date.
        exec(QStringLiteral("INSERT INTO ADMINI.ORGAOQORVA (CodOrgao, DataCriacaoOrgao) "
                            "VALUES (200, :D)"),
             {{QStringLiteral("D"), QDate(2001, 5, 10)}});
        exec(QStringLiteral("INSERT INTO AREACONHECIMENTO (CodAreaConhecimento, "
                            "NomeAreaConhecimento, NivelHierarquico) VALUES ('10100008', "
                            "'Matemática', 'A')"));
        // The highest stored codes matter to the tests: after program 4 and committee 7, the next
        // new program is expected as 5 and its committee as 8.
        exec(QStringLiteral("INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao, "
                            "CodAreaConhecimento) VALUES (4, 200, '10100008')"));
        exec(QStringLiteral("INSERT INTO COMISSAO (CodComissao, CategoriaComissao) "
                            "VALUES (7, 1)"));
        // The group comes after the rows and works on the fixture's connection. It is handed the
        // address of a member, janela, which therefore has to stay in place while the group
        // exists.
        dados = std::make_unique<cursos::TDadosPrograma>(db);
        dados->setJanela(&janela);
    }

    void TearDown() override
    {
        // Releases the group while the base part is still set up; left to the fixture's
        // destructor, it would go after the base had been torn down.
        dados.reset();
        DatabaseTest::TearDown();
    }

    // A name before two colons is looked up only as a namespace or type, so db::exec is found in
    // the namespace although the member db has the same name; the argument db is the connection.
    void exec(const QString& sql, const db::Params& p = {}) { db::exec(db, sql, p); }
    QVariant valor(const QString& sql, const db::Params& p = {})
    {
        return db::selectValue(db, sql, p);
    }
    qlonglong conta(const QString& tabela)
    {
        // The argument is pasted after FROM, so callers may add a condition, as in ORGAOASSOCIADO
        // WHERE CodOrgao = 10. Nothing is bound, which suits the literals the tests pass.
        return valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabela).toLongLong();
    }

    void abre(qlonglong programa)
    {
        // The parameter has to hold the code before AbrePrograma, which opens the program that it
        // names.
        dados->QueryPrograma.setParam(QStringLiteral("Codigo"), programa);
        dados->AbrePrograma();
    }

    // A new program of the unit, posted in the cache.
    void postaNovo(int orgao)
    {
        // No program has the code -1, so the group opens without a row and the append starts a
        // program from nothing.
        abre(-1);
        dados->QueryPrograma.append();
        dados->QueryPrograma.field(QStringLiteral("CodOrgao")).setValue(orgao);
        dados->QueryPrograma.post();
    }

    // Posts the row being edited; the texts of the boxes shown meanwhile.
    QStringList posta(db::DataSet& q)
    {
        // Marks how many texts the recorder already holds, so that the result has just those of
        // this post, even after earlier refusals in the same test.
        const qsizetype antes = mensagens->texts().size();
        try {
            // A refused post ends in db::Abort, swallowed here because any message is already
            // recorded; the caller tells a refusal by the texts and by q.state(). Other exceptions
            // pass through and fail the test.
            q.post();
        } catch (const db::Abort&) {
        }
        return mensagens->texts().mid(antes);
    }

    // Takes the place of the message service, so that boxes become recorded texts. Members are
    // destroyed in reverse order of declaration, so the recorder outlasts the window and the group
    // below it.
    util::ScopedSeam<ui::MessageService, ui::RecordingMessageService> mensagens;
    JanelaTeste janela;
    std::unique_ptr<cursos::TDadosPrograma> dados;
};

TEST_F(ProgramaTest, NewProgramGetsCommitteeAndAssociatedUnitInOneTransaction)
{
    const struct
    {
        // The superior is expected twice, as the committee's parent unit and as the associated
        // unit. Unit 200 gives 10 and 2001-05-10. Unit 300 gives a null and an empty QVariant,
        // whose toDateTime() is an invalid date, equal to the one read from a NULL column.
        int orgao;
        QVariant superior;
        QVariant criacao;
    } casos[] = {{200, 10, dt(2001, 5, 10)}, {300, nulo(), QVariant()}};
    // Program 4 is the highest stored, so the first case gets 5 and the second, which runs on top
    // of the rows of the first, gets 6.
    qlonglong esperado = 5;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.orgao);
        postaNovo(c.orgao);
        dados->Salva();
        EXPECT_EQ(dados->QueryPrograma.field(QStringLiteral("CodPrograma")).asInteger(), esperado);
        // The join passes through COMISSAOTRELMOSIS, so one row proves that the committee exists,
        // that it is linked to the new program and that neither was written twice.
        const db::RowSet comissao =
            db::select(db,
                       QStringLiteral("SELECT C.CodComissao, C.CategoriaComissao, "
                                      "C.CodOrgaoPai, T.CodOrgao FROM COMISSAO C JOIN "
                                      "COMISSAOTRELMOSIS T ON T.CodComissao = C.CodComissao "
                                      "WHERE T.CodPrograma = :P"),
                       {{QStringLiteral("P"), esperado}});
        ASSERT_EQ(comissao.size(), 1);
        // Committee 7 was stored at the start, so program 5 goes with committee 8 and program 6
        // with 9. The distance stays 3 because both numbers grow by one per case.
        EXPECT_EQ(comissao.integer(0, QStringLiteral("CodComissao")), esperado + 3);
        EXPECT_EQ(comissao.integer(0, QStringLiteral("CategoriaComissao")), 2);
        EXPECT_EQ(comissao.value(0, QStringLiteral("CodOrgaoPai")).isNull(), c.superior.isNull());
        // The number is compared just where a superior exists; for unit 300 the null check above
        // is the whole expectation.
        if (!c.superior.isNull()) {
            EXPECT_EQ(comissao.integer(0, QStringLiteral("CodOrgaoPai")), c.superior.toLongLong());
        }
        EXPECT_EQ(comissao.integer(0, QStringLiteral("CodOrgao")), c.orgao);
        const db::RowSet associado = db::select(
            db,
            QStringLiteral("SELECT CodOrgao, DataInicio, DataFim FROM ORGAOASSOCIADO WHERE "
                           "CodPrograma = :P"),
            {{QStringLiteral("P"), esperado}});
        // A unit without a superior still gets its associated row, with a null CodOrgao, so one
        // row is due in both cases.
        ASSERT_EQ(associado.size(), 1);
        EXPECT_EQ(associado.value(0, QStringLiteral("CodOrgao")).isNull(), c.superior.isNull());
        EXPECT_EQ(associado.dateTime(0, QStringLiteral("DataInicio")), c.criacao.toDateTime());
        EXPECT_TRUE(associado.value(0, QStringLiteral("DataFim")).isNull());
        ++esperado;
    }
}

TEST_F(ProgramaTest, AFailureOfAnyEffectOfTheInsertWritesNothing)
{
    // The insert writes these tables besides PROGRAMAPG. Taking away one per round stops the save
    // at a different effect, and the counts must come out the same wherever it stops.
    for (const char* tabela : {"COMISSAO", "COMISSAOTRELMOSIS", "ORGAOASSOCIADO"}) {
        SCOPED_TRACE(tabela);
        const QString nome = QLatin1String(tabela);
        const qlonglong programas = conta(QStringLiteral("PROGRAMAPG"));
        const qlonglong comissoes = conta(QStringLiteral("COMISSAO"));
        const qlonglong associados = conta(QStringLiteral("ORGAOASSOCIADO"));
        // Posted while the tables are whole, so that the failure falls in Salva and not in the
        // preparation of the row.
        postaNovo(200);
        exec(QStringLiteral("ALTER TABLE %1 RENAME TO FORA_%1").arg(nome));
        mensagens->expectInternalError();
        EXPECT_ANY_THROW(dados->Salva());
        // The name has to be back before the counts below, which read this same table.
        exec(QStringLiteral("ALTER TABLE FORA_%1 RENAME TO %1").arg(nome));
        EXPECT_EQ(conta(QStringLiteral("PROGRAMAPG")), programas);
        EXPECT_EQ(conta(QStringLiteral("COMISSAO")), comissoes);
        // Zero instead of a remembered count, because the table starts empty and is emptied again
        // at the end of the round.
        EXPECT_EQ(conta(QStringLiteral("COMISSAOTRELMOSIS")), 0);
        EXPECT_EQ(conta(QStringLiteral("ORGAOASSOCIADO")), associados);
        // The change stays pending and saves once the table is back.
        EXPECT_TRUE(dados->QueryPrograma.updatesPending());
        // Saves the same pending row without a new post, which shows that the failed attempt did
        // not mark it as written.
        dados->Salva();
        EXPECT_EQ(conta(QStringLiteral("PROGRAMAPG")), programas + 1);
        EXPECT_EQ(conta(QStringLiteral("COMISSAOTRELMOSIS")), 1);
        // Links and associated units go before the committees and programs they point to.
        // Committee 7 and program 4 stay, so the next round begins from the same rows as the
        // first.
        exec(QStringLiteral("DELETE FROM COMISSAOTRELMOSIS"));
        exec(QStringLiteral("DELETE FROM ORGAOASSOCIADO"));
        exec(QStringLiteral("DELETE FROM COMISSAO WHERE CodComissao <> 7"));
        exec(QStringLiteral("DELETE FROM PROGRAMAPG WHERE CodPrograma <> 4"));
    }
}

TEST_F(ProgramaTest, AreaCodesAreTheLargestNumberPlusOne)
{
    const struct
    {
        // The two expected codes are counted apart: with one stored row whose CodCAPES is 4, the
        // new area is 2 and its CodCAPES 5. A7 is not a number and takes no part, so A7 and 3 give
        // 4, not 8. With no row at all both start at 1.
        QStringList existentes;
        int area;
        const char* capes;
    } casos[] = {{{}, 1, "1"},
                 {{QStringLiteral("4")}, 2, "5"},
                 // The text order would take "9" and repeat "10".
                 {{QStringLiteral("9"), QStringLiteral("10")}, 3, "11"},
                 {{QStringLiteral("A7"), QStringLiteral("3")}, 3, "4"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.capes);
        // Also clears what the previous case saved, which would otherwise raise the numbers
        // expected here.
        exec(QStringLiteral("DELETE FROM AREACONCENTRACAO"));
        int n = 0;
        for (const QString& codigo : c.existentes)
            exec(QStringLiteral("INSERT INTO AREACONCENTRACAO (CodPrograma, CodAreaConcentracao, "
                                "NomeAreaConcentracao, CodCAPES) VALUES (4, :A, :N, :C)"),
                 {{QStringLiteral("A"), ++n},
                  {QStringLiteral("N"), QStringLiteral("Área %1").arg(n)},
                  {QStringLiteral("C"), codigo}});
        // The rows were inserted straight into the table, so the program is closed and opened
        // again to have the group read them.
        dados->QueryPrograma.close();
        abre(4);
        db::DataSet& q = dados->QueryAreaConcentracao;
        q.append();
        q.field(QStringLiteral("NomeAreaConcentracao")).setValue(QStringLiteral("Nova"));
        q.post();
        EXPECT_EQ(q.field(QStringLiteral("CodAreaConcentracao")).asInteger(), c.area);
        EXPECT_EQ(q.field(QStringLiteral("CodCAPES")).asString(), u8(c.capes));
        EXPECT_EQ(q.field(QStringLiteral("CodPrograma")).asInteger(), 4);
        // A second new area counts the one still in the cache.
        q.append();
        q.field(QStringLiteral("NomeAreaConcentracao")).setValue(QStringLiteral("Outra"));
        q.post();
        // For the stored 9 and 10 the first new area is 11 and this one 12, though neither is in
        // the table yet; a look at the table alone would give 11 twice.
        EXPECT_EQ(q.field(QStringLiteral("CodCAPES")).asString(),
                  QString::number(u8(c.capes).toInt() + 1));
        dados->Salva();
        EXPECT_EQ(conta(QStringLiteral("AREACONCENTRACAO")), c.existentes.size() + 2);
    }
}

TEST_F(ProgramaTest, EvaluationsDoNotInterleave)
{
    exec(QStringLiteral("INSERT INTO HISTORICOAVALIAPROGRAMAPG (CodPrograma, "
                        "DataInicioConceito, DataFimConceito, Conceito, CodOrgao) VALUES "
                        "(4, :I, :F, '5', 10)"),
         {{QStringLiteral("I"), dt(2004, 1, 1)}, {QStringLiteral("F"), dt(2006, 12, 31)}});
    const struct
    {
        // Set against the stored 2004-01-01 to 2006-12-31: the first period shares the year 2006,
        // and the second starts earlier and has no end, so it runs over it. The accepted ones
        // touch it without sharing a day, one starting on 2007-01-01, the other ending on
        // 2003-12-31.
        QVariant inicio, fim;
        bool aceita;
    } casos[] = {{dt(2006, 1, 1), dt(2008, 12, 31), false},
                 {dt(2003, 1, 1), QVariant(), false},
                 {dt(2007, 1, 1), dt(2009, 12, 31), true},
                 {dt(2002, 1, 1), dt(2003, 12, 31), true}};
    abre(4);
    db::DataSet& q = dados->QueryAvaliacaoProgramaPG;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.inicio.toString().toStdString());
        q.append();
        // Unit 10 replaces the 727 that a new evaluation proposes. The period then comes from the
        // two date fields: the window's years stay empty in this test and no post complains of
        // them.
        q.field(QStringLiteral("CodOrgao")).setValue(10);
        q.field(QStringLiteral("Conceito")).setValue(QStringLiteral("4"));
        q.field(QStringLiteral("DataInicioConceito")).setValue(c.inicio);
        q.field(QStringLiteral("DataFimConceito")).setValue(c.fim);
        const QStringList vistas = posta(q);
        if (c.aceita) {
            EXPECT_TRUE(vistas.isEmpty()) << vistas.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(q.state(), db::DataSetState::Browse);
        } else {
            EXPECT_EQ(vistas, QStringList{u8("Período inválido! Não é permitido intercalar "
                                             "períodos!")});
            // A refused row stays in insertion with its values, so it is cancelled before the next
            // case appends its own.
            EXPECT_EQ(q.state(), db::DataSetState::Insert);
            q.cancel();
        }
    }
    dados->Salva();
    // The stored evaluation plus the two accepted cases.
    EXPECT_EQ(conta(QStringLiteral("HISTORICOAVALIAPROGRAMAPG")), 3);
}

TEST_F(ProgramaTest, CapesEvaluationByYears)
{
    abre(4);
    db::DataSet& q = dados->QueryAvaliacaoProgramaPG;
    q.append();
    // The append itself proposes the evaluator, code and name, before the test sets a value.
    EXPECT_EQ(q.field(QStringLiteral("CodOrgao")).asInteger(), 727);
    EXPECT_EQ(q.field(QStringLiteral("NomeOrgao")).asString(), QStringLiteral("CAPES"));
    q.field(QStringLiteral("Conceito")).setValue(QStringLiteral("6"));
    janela.anoInicio = QStringLiteral("2017");
    EXPECT_EQ(posta(q), QStringList{QStringLiteral("Campo Ano Fim deve ser preenchido!")});
    EXPECT_EQ(q.state(), db::DataSetState::Insert);
    // A control the window finds empty stops the post with the window's own message.
    janela.anoFim = QStringLiteral("2020");
    // Conceito already holds 6, yet the post stops: the window's answer about the control decides,
    // not the field's value. No text is recorded because JanelaTeste shows none.
    janela.vazios = {QStringLiteral("EditConceito")};
    EXPECT_TRUE(posta(q).isEmpty());
    EXPECT_EQ(q.state(), db::DataSetState::Insert);
    janela.vazios.clear();
    // Forgets the names asked by the refused posts, so that the list compared below is one full
    // round, in its order.
    janela.verificados.clear();
    EXPECT_TRUE(posta(q).isEmpty());
    EXPECT_EQ(
        janela.verificados,
        (QStringList{QStringLiteral("EditOrgaoAvaliador"), QStringLiteral("EditConceito"),
                     QStringLiteral("EditInicioAvaliacao"), QStringLiteral("EditFimAvaliacao")}));
    dados->Salva();
    const db::RowSet r =
        db::select(db, QStringLiteral("SELECT DataInicioConceito, DataFimConceito, CodOrgao FROM "
                                      "HISTORICOAVALIAPROGRAMAPG WHERE CodPrograma = 4"));
    ASSERT_EQ(r.size(), 1);
    // The years become whole-year limits: 2017 gives 1 January 2017 and 2020 gives 31 December
    // 2020.
    EXPECT_EQ(r.dateTime(0, QStringLiteral("DataInicioConceito")), dt(2017, 1, 1).toDateTime());
    EXPECT_EQ(r.dateTime(0, QStringLiteral("DataFimConceito")), dt(2020, 12, 31).toDateTime());
    EXPECT_EQ(r.integer(0, QStringLiteral("CodOrgao")), 727);
}

TEST_F(ProgramaTest, LineDateRules)
{
    // Today is held at 2024-06-15 for the whole test. A start on the 16th is then in the future,
    // while one on the 15th passes that check and is stopped further on by the end of the area.
    util::ScopedSeam<db::Clock, testsupport::FixedClock> relogio(
        QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
    exec(QStringLiteral("INSERT INTO AREACONCENTRACAO (CodPrograma, CodAreaConcentracao, "
                        "NomeAreaConcentracao, DataInicio, DataFim) VALUES (4, 1, 'Álgebra', "
                        ":I, :F)"),
         {{QStringLiteral("I"), dt(2010, 1, 1)}, {QStringLiteral("F"), dt(2023, 12, 31)}});
    const QVariant semData{QMetaType::fromType<QDate>()};
    const struct
    {
        // Where a row breaks two rules, the message shows which check comes first: a start on
        // 2024-06-16 is also past the area's end of 2023-12-31, but the future date is what is
        // told. An end on 2024-01-01 is one day past the area. Situation 2 is the one that
        // requires an end date.
        QVariant inicio, fim;
        int situacao;
        const char* mensagem; // empty: accepted
    } casos[] = {
        {QDate(2024, 6, 16), semData, 1, "Nenhuma data pode ser superior a data de hoje!"},
        {QDate(2012, 1, 1), QDate(2024, 6, 16), 2,
         "Nenhuma data pode ser superior a data de hoje!"},
        {QDate(2012, 1, 1), semData, 2,
         "É preciso informar a Data de Fim de uma Linha "
         "Desativada."},
        {QDate(2012, 1, 1), QDate(2011, 1, 1), 2,
         "A data de fim da Linha de Pesquisa deve ser maior que a de Início."},
        {QDate(2009, 1, 1), semData, 1,
         "A data de Início da Linha deve ser maior/igual que a data de Início da Área de "
         "Concentração."},
        {QDate(2024, 1, 1), semData, 1,
         "A data de Início da Linha deve ser menor que a data de Fim da Área de Concentração."},
        {QDate(2012, 1, 1), QDate(2024, 1, 1), 2,
         "A data de Fim da Linha deve ser menor que a data de Fim da Área de Concentração."},
        // No end date under an area that has one passes the end-date checks.
        {QDate(2012, 1, 1), semData, 1, ""},
        {QDate(2024, 6, 15), semData, 1,
         "A data de Início da Linha deve ser menor que a data "
         "de Fim da Área de Concentração."},
    };
    abre(4);
    db::DataSet& q = dados->QueryProgramaLinha;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        q.append();
        q.field(QStringLiteral("NomeLinhaPesquisa")).setValue(QStringLiteral("Grupos"));
        q.field(QStringLiteral("IndicadorVinculoLinha")).setValue(QStringLiteral("C"));
        q.field(QStringLiteral("CodPrograma")).setValue(4);
        q.field(QStringLiteral("CodAreaConcentracao")).setValue(1);
        q.field(QStringLiteral("SitLinhaPesquisa")).setValue(c.situacao);
        q.field(QStringLiteral("DataInicio")).setValue(c.inicio);
        q.field(QStringLiteral("DataFim")).setValue(c.fim);
        const QStringList vistas = posta(q);
        // Looks at the first character: an empty text ends at once and means that the row is
        // accepted.
        if (*c.mensagem) {
            EXPECT_EQ(vistas, QStringList{u8(c.mensagem)});
            q.cancel();
        } else {
            EXPECT_TRUE(vistas.isEmpty()) << vistas.join(QLatin1Char('|')).toStdString();
        }
    }
    dados->Salva();
    // One of the nine cases is accepted, so the table has a single line, with the first code, 1.
    EXPECT_EQ(valor(QStringLiteral("SELECT CodLinha FROM LINHAPESQUISA")).toLongLong(), 1);
}

TEST_F(ProgramaTest, CoordinatorIsWhoHoldsTheHeadFunction)
{
    exec(QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa) VALUES "
                        "(1, 'Ana Diretora'), (2, 'Bruno Antigo'), (3, 'Carla Vice')"));
    exec(QStringLiteral("INSERT INTO ADMINI.SERVIDOR (MatriculaServidor, CodPessoa) VALUES "
                        "(11, 1), (12, 2), (13, 3)"));
    const struct
    {
        const char* funcoes; // director flag per function: one holder per function
        const char* nome;
    } casos[] = {{"", ""}, {"S-ended", ""}, {"N", ""}, {"S", "Ana Diretora"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.funcoes);
        exec(QStringLiteral("DELETE FROM ADMINI.HISTORICOOCUPACAOFUNCAO"));
        exec(QStringLiteral("DELETE FROM ADMINI.QUADROFUNCOES"));
        // The first letter is the director flag of function 1, and the word ended gives its holder
        // an end date. So S is a director in office, S-ended a past one and N a holder without the
        // flag; the empty text stores no function at all.
        const QString f = QLatin1String(c.funcoes);
        if (!f.isEmpty()) {
            // The vice's function and a past director's are never the coordinator.
            exec(QStringLiteral("INSERT INTO ADMINI.QUADROFUNCOES (NrSeqFuncao, CodOrgao, "
                                "DirigenteOrgao) VALUES (1, 200, :D), (2, 200, 'N'), "
                                "(3, 200, 'S')"),
                 {{QStringLiteral("D"), f.left(1)}});
            // Function 2 is held today without the flag, and function 3 has the flag but was left
            // in 2019. Neither meets both conditions, so the name found depends on function 1
            // alone.
            exec(QStringLiteral("INSERT INTO ADMINI.HISTORICOOCUPACAOFUNCAO (NrSeqFuncao, "
                                "MatriculaServidor, DataFim) VALUES (1, 11, :F), (2, 13, NULL), "
                                "(3, 12, :Fim)"),
                 {{QStringLiteral("F"), f.contains(QLatin1String("ended"))
                                            ? QVariant(QDate(2020, 1, 1))
                                            : QVariant(QMetaType::fromType<QDate>())},
                  {QStringLiteral("Fim"), QDate(2019, 1, 1)}});
        }
        dados->QueryPrograma.close();
        abre(4);
        EXPECT_EQ(dados->QueryPrograma.field(QStringLiteral("NomePessoa")).asString(), u8(c.nome));
    }
}

TEST_F(ProgramaTest, OldInstrumentGoesOnlyWhenReplacedAndUnreferenced)
{
    // The acts are inserted once for the three cases. The case that removes PG00000001 stands last
    // in the list, because the cases before it still need that act.
    for (const char* chave : {"PG00000001", "PG00000002", "PG00000003"})
        exec(QStringLiteral("INSERT INTO ADMINI.DIPLOMALEGAL (DiplomaLegal, "
                            "IdentificacaoDocumento) VALUES (:D, :D)"),
             {{QStringLiteral("D"), QLatin1String(chave)}});
    const struct
    {
        // Choosing the act the program already has replaces nothing, so it stays. Choosing another
        // leaves the old one in place while an evaluation names it, and removes it when no
        // reference is left.
        const char* novo;
        bool outraReferencia;
        bool antigoFica;
    } casos[] = {
        {"PG00000001", false, true}, {"PG00000002", true, true}, {"PG00000003", false, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.novo);
        exec(QStringLiteral("UPDATE PROGRAMAPG SET DiplomaLegal = 'PG00000001'"));
        exec(QStringLiteral("DELETE FROM HISTORICOAVALIAPROGRAMAPG"));
        if (c.outraReferencia)
            exec(QStringLiteral("INSERT INTO HISTORICOAVALIAPROGRAMAPG (CodPrograma, "
                                "DataInicioConceito, CodOrgao, DiplomaLegal) VALUES (4, :I, 727, "
                                "'PG00000001')"),
                 {{QStringLiteral("I"), dt(2001, 1, 1)}});
        dados->QueryPrograma.close();
        abre(4);
        dados->QueryPrograma.edit();
        // In the first case the act is set to the value it already has, so the home page gives the
        // save a change to write.
        dados->QueryPrograma.field(QStringLiteral("HomePage"))
            .setValue(QStringLiteral("https://ppg.example"));
        dados->QueryPrograma.field(QStringLiteral("DiplomaLegal")).setValue(u8(c.novo));
        dados->QueryPrograma.post();
        dados->Salva();
        EXPECT_EQ(conta(QStringLiteral("ADMINI.DIPLOMALEGAL WHERE DiplomaLegal = 'PG00000001'")),
                  c.antigoFica ? 1 : 0);
        EXPECT_EQ(valor(QStringLiteral("SELECT DiplomaLegal FROM PROGRAMAPG")).toString(),
                  u8(c.novo));
    }
}

TEST_F(ProgramaTest, AddressWritesOnlyTheFilledValues)
{
    const struct
    {
        // The address is not put back between cases, so the city stored by the third is still
        // there in the fourth. The fourth stores 13.450-000 as the number 13450000, without
        // punctuation, and the third has an apostrophe that must reach the column as typed.
        cursos::EnderecoPrograma endereco;
        const char* cidade;
        const char* bairro;
        qlonglong cep;
    } casos[] = {
        {{}, "Brasília", "Asa Norte", 70000000},
        {{.Cidade = {QStringLiteral("Goiânia")}}, "Goiânia", "Asa Norte", 70000000},
        {{.Cidade = {u8("Santa Bárbara d'Oeste")}}, "Santa Bárbara d'Oeste", "Asa Norte", 70000000},
        {{.Bairro = {QStringLiteral("Centro")}, .CEP = {QStringLiteral("13.450-000")}},
         "Santa Bárbara d'Oeste",
         "Centro",
         13450000}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cidade);
        abre(4); // the unit as the window reads it before each save
        dados->SalvaEndereco(c.endereco);
        const db::RowSet r = db::select(db, QStringLiteral("SELECT Cidade, Bairro, CEP, "
                                                           "NomeOrgao FROM ADMINI.ORGAO WHERE "
                                                           "CodOrgao = 200"));
        EXPECT_EQ(r.value(0, QStringLiteral("Cidade")).toString(), u8(c.cidade));
        EXPECT_EQ(r.value(0, QStringLiteral("Bairro")).toString(), u8(c.bairro));
        EXPECT_EQ(r.integer(0, QStringLiteral("CEP")), c.cep);
        EXPECT_EQ(r.value(0, QStringLiteral("NomeOrgao")).toString(), u8("Programa de Matemática"));
    }
    // The other units keep their address.
    EXPECT_EQ(conta(QStringLiteral("ADMINI.ORGAO WHERE Cidade = 'Brasília'")), 3);
    // A street number that is not a number is refused with an exception and not cut down to 12.
    EXPECT_THROW(dados->SalvaEndereco({.NrLogradouro = {QStringLiteral("12A")}}),
                 util::ValidationError);
}

TEST_F(ProgramaTest, DeletingAProjectTakesItsTeamInTheSameSave)
{
    // The projects differ in LocalOrigem: 200 is the program's unit and 300 is another, so the
    // list of program 4 holds one of the two.
    exec(QStringLiteral("INSERT INTO PROJETOPESQUISA (CodProjeto, TituloProjeto, "
                        "SitProjetoPesquisa, DataInicio, CodAreaConhecimento, LocalOrigem) "
                        "VALUES (1, 'Grupos finitos', 0, :D, '10100008', 200), "
                        "(2, 'Outro programa', 0, :D, '10100008', 300)"),
         {{QStringLiteral("D"), QDate(2015, 1, 1)}});
    exec(QStringLiteral("INSERT INTO ATIVIDADEPESQUISA (CodProjeto, CodPessoa, DataInicio, "
                        "FormaParticipacao) VALUES (1, 5, :D, 'C'), (1, 6, :D, 'P')"),
         {{QStringLiteral("D"), QDate(2015, 1, 1)}});
    abre(4);
    db::DataSet& q = dados->QueryProgramaProjeto;
    ASSERT_EQ(q.recordCount(), 1);
    // The deletion waits in the cache, and the test does not touch the two members of the team;
    // Salva has to remove them along with the project.
    q.deleteRecord();
    dados->Salva();
    EXPECT_EQ(conta(QStringLiteral("ATIVIDADEPESQUISA")), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT CodProjeto FROM PROJETOPESQUISA")).toLongLong(), 2);
}

TEST_F(ProgramaTest, IndicesAreThoseOfTheProgramsUnit)
{
    exec(QStringLiteral("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, AnoPeriodo, SiglaPeriodo, "
                        "OrdemPeriodo) VALUES (2025012, 2025, 'S', 1), (2025022, 2025, 'S', 2)"));
    exec(QStringLiteral("INSERT INTO TIPOINDICEAPROVEITAMENTO (TipoIndiceAproveitamento, "
                        "DenominacaoTipoIndice, Sigla) VALUES (1, 'Coeficiente', 'CR')"));
    abre(4);
    // The indices have an opening of their own, called after the program's because they take its
    // unit.
    dados->AbreIndices();
    db::DataSet& q = dados->QueryAproveitamento;
    q.append();
    EXPECT_EQ(q.field(QStringLiteral("CodOrgao")).asInteger(), 200);
    q.field(QStringLiteral("TipoIndiceAproveitamento")).setValue(1);
    q.field(QStringLiteral("Conceito")).setValue(QStringLiteral("FF"));
    q.field(QStringLiteral("PeriodoLetivoInicio")).setValue(2025012);
    q.field(QStringLiteral("PeriodoLetivoFim")).setValue(2025022);
    // Typed with a decimal comma, as a person would; read back from the table, the value has two
    // places, 1.50.
    q.field(QStringLiteral("Valor")).setText(QStringLiteral("1,5"));
    q.post();
    dados->QueryMinimoAprov.append();
    EXPECT_EQ(dados->QueryMinimoAprov.field(QStringLiteral("CodOrgao")).asInteger(), 200);
    // The second list was opened just to see the unit it proposes, so its row is dropped and the
    // save has the index alone to write.
    dados->QueryMinimoAprov.cancel();
    dados->Salva();
    // Opened again so that the period texts and the name of the type are read with the stored row:
    // period 2025012 has year 2025 and order 1 and is shown as 2025/1.
    abre(4);
    dados->AbreIndices();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field(QStringLiteral("PeriodoInicio")).asString(), QStringLiteral("2025/1"));
    EXPECT_EQ(q.field(QStringLiteral("PeriodoFim")).asString(), QStringLiteral("2025/2"));
    EXPECT_EQ(q.field(QStringLiteral("DenominacaoTipoIndice")).asString(),
              QStringLiteral("Coeficiente"));
    EXPECT_EQ(q.field(QStringLiteral("Valor")).asDecimal().toString(), QStringLiteral("1.50"));
}

TEST_F(ProgramaTest, ASaveErrorShowsTheMessageAndKeepsTheChanges)
{
    exec(QStringLiteral("INSERT INTO AREACONCENTRACAO (CodPrograma, CodAreaConcentracao, "
                        "NomeAreaConcentracao) VALUES (4, 1, 'Álgebra')"));
    // This line refers to area 1, so deleting the area fails in the save.
    exec(QStringLiteral("INSERT INTO LINHAPESQUISA (CodLinha, SitLinhaPesquisa, "
                        "IndicadorVinculoLinha, CodPrograma, CodAreaConcentracao) VALUES "
                        "(1, 1, 'C', 4, 1)"));
    abre(4);
    dados->QueryAreaConcentracao.deleteRecord();
    // A second change, valid by itself, shows that the save is one whole: the home page must not
    // be stored when the area's deletion fails.
    dados->QueryPrograma.edit();
    dados->QueryPrograma.field(QStringLiteral("HomePage"))
        .setValue(QStringLiteral("https://ppg.example"));
    dados->QueryPrograma.post();
    const qsizetype antes = mensagens->texts().size();
    EXPECT_ANY_THROW(dados->Salva());
    // One box for the failed save, although two datasets have changes pending.
    EXPECT_EQ(mensagens->texts().size(), antes + 1);
    EXPECT_TRUE(dados->QueryAreaConcentracao.updatesPending());
    EXPECT_TRUE(dados->QueryPrograma.updatesPending());
    EXPECT_EQ(conta(QStringLiteral("AREACONCENTRACAO")), 1);
    EXPECT_TRUE(valor(QStringLiteral("SELECT HomePage FROM PROGRAMAPG")).isNull());
}

TEST(ProgramaDemo, DemonstrationProgramsOpenWithTheirDetails)
{
    // Declared before the group so that it is destroyed after it, since the group works on its
    // connection.
    testsupport::TestDatabase tdb;
    QSqlDatabase db = tdb.connection();
    schema::loadDemoData(db, QStringLiteral("demo-senha"));
    // No window is set in this test, so the group has to open its programs without one.
    cursos::TDadosPrograma dados(db);
    for (int programa = 1; programa <= 3; ++programa) {
        SCOPED_TRACE(programa);
        dados.QueryPrograma.setParam(QStringLiteral("Codigo"), programa);
        dados.AbrePrograma();
        EXPECT_FALSE(dados.QueryPrograma.field(QStringLiteral("NomePessoa")).asString().isEmpty());
        EXPECT_EQ(dados.QueryAreaConcentracao.recordCount(), 2);
        // The closed line and its concluded project are filtered out; the
        // first program also holds an isolated project.
        EXPECT_EQ(dados.QueryProgramaLinha.recordCount(), 2);
        EXPECT_EQ(dados.QueryProgramaProjeto.recordCount(), programa == 1 ? 3 : 2);
        EXPECT_EQ(dados.QueryOrgaoAssociado.recordCount(), 1);
        EXPECT_EQ(dados.QueryAvaliacaoProgramaPG.recordCount(), 2);
        // The programs' units also keep an older table of values
        // and minimum, as the performance index reads them.
        dados.AbreIndices();
        EXPECT_EQ(dados.QueryAproveitamento.recordCount(), 10);
        EXPECT_EQ(dados.QueryMinimoAprov.recordCount(), 2);
    }
}

TEST_F(ProgramaTest, GroupIsPartOfTheDataModule)
{
    // The fixture's own group does not count here: it was built directly and belongs to no module.
    EXPECT_EQ(cursos::DadosPrograma(), nullptr);
    {
        frame::TDados modulo;
        // Points the module at the fixture's database, where program 4 of unit 200 is already
        // stored.
        modulo.setConnectionName(tdb->connectionName());
        frame::setDados(&modulo);
        cursos::TDadosPrograma* grupo = cursos::DadosPrograma();
        ASSERT_NE(grupo, nullptr);
        // The second call gives the same object, so what is set through one pointer is seen by
        // whoever asks again.
        EXPECT_EQ(cursos::DadosPrograma(), grupo);
        grupo->QueryPrograma.setParam(QStringLiteral("Codigo"), 4);
        grupo->AbrePrograma();
        EXPECT_EQ(grupo->QueryPrograma.field(QStringLiteral("CodOrgao")).asInteger(), 200);
    }
    // The module took the group with it.
    EXPECT_EQ(cursos::DadosPrograma(), nullptr);
}

TEST_F(ProgramaTest, AssociatedUnitWithoutUnitChangesAndTheTreeFollowsTheProgram)
{
    // Unit 300 has no superior, so saving its new program leaves an associated row whose unit is
    // null, which the rest of the test needs.
    postaNovo(300);
    dados->Salva();
    const qlonglong programa =
        dados->QueryPrograma.field(QStringLiteral("CodPrograma")).asInteger();
    // Starts the count again, so that growth can come just from the opening below.
    janela.arvores = 0;
    abre(programa);
    EXPECT_GT(janela.arvores, 0);
    db::DataSet& q = dados->QueryOrgaoAssociado;
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_TRUE(q.field(QStringLiteral("CodOrgao_1")).isNull());
    // The row without unit is found by its null key.
    q.edit();
    q.field(QStringLiteral("DataFim")).setValue(dt(2030, 1, 1));
    q.post();
    q.append();
    EXPECT_EQ(q.field(QStringLiteral("CodPrograma")).asInteger(), programa);
    // Together with the edit above, one save now holds an update found by a null key and an insert
    // with the key 10.
    q.field(QStringLiteral("CodOrgao_1")).setValue(10);
    q.post();
    dados->Salva();
    EXPECT_EQ(
        conta(QStringLiteral("ORGAOASSOCIADO WHERE CodOrgao IS NULL AND DataFim IS NOT NULL")), 1);
    EXPECT_EQ(conta(QStringLiteral("ORGAOASSOCIADO WHERE CodOrgao = 10")), 1);
}

} // namespace
