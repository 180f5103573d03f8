/*
 * Checks the rules on a collaborator's periods against a seeded test database: required fields and
 * dates for each kind, overlap, active service, last record, the retirement lookup and the
 * credentialing view. The fixture stores people, periods and functional records; a helper then
 * builds the period under test in memory, and the checked functions compare it with the stored
 * rows. Rule refusals are compared by their full message, and no refusal means the period passes.
 * Many dates sit on or beside a boundary, so moving a seeded date can change several expected
 * results.
 */
#include "pessoas/periodoscolaborador.h"
#include "platform/db/dialect.h"
#include "platform/db/rowset.h"
#include "platform/db/sql.h"
#include "tests/pessoas/texto.h"
#include "tests/support/testdatabase.h"

#include <gtest/gtest.h>

namespace {

using pessoas::CampoPeriodo;
using pessoas::Periodo;
using pessoas::TipoColaboracao;

// A person with a closed period in unit 100 (2008-03-01 .. 2009-02-28) and
// one in unit 101 (2010-01-01 .. 2010-12-31); a retired servant (2012-06-30)
// and an active one.
class PeriodosTest : public testsupport::DatabaseTest
{
protected:
    // People go in first, as the later rows refer to them by code. Person 2001 gets no SERVIDOR
    // row, which makes it the never-a-servant case further down.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        for (int p : {2001, 2002, 2003})
            db::exec(db, u8("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa) VALUES (:P, 'X')"),
                     {{u8("P"), p}});
        exec(u8("INSERT INTO COLABORADOR (CodPessoa, NrSeq, CodTipoColaborador, CodOrgao, "
                "DataInicio, DataFim) VALUES (2001, 1, 2, 100, '2008-03-01', '2009-02-28'), "
                "(2001, 2, 2, 101, '2010-01-01', '2010-12-31')"));
        exec(u8("INSERT INTO ADMINI.SERVIDOR (MatriculaServidor, CodPessoa) VALUES (7, 2002), "
                "(8, 2003)"));
        exec(u8("INSERT INTO ADMINI.CATEGORIAFUNCIONAL (CodCategoria, NomeCategoria) VALUES "
                "(1, 'Professor Titular')"));
        // Registration 7 has two bonds: 1 without a retirement date and 2 retired on 2012-06-30.
        // The update below closes bond 1 in 1995; with neither a leaving nor a retirement date it
        // would keep person 2002 in service in 2013 and break that case.
        exec(u8("INSERT INTO ADMINI.DADOFUNCIONAL (MatriculaServidor, NrVinculo, "
                "DataEfetivoExercicioQorva, DataAposentadoria, CodCategoria) VALUES "
                "(7, 1, '1990-01-01', NULL, 1), (7, 2, '1980-01-01', '2012-06-30', 1), "
                "(8, 1, '2000-01-01', NULL, 1)"));
        // The first bond of 2002 ended when the person left.
        exec(u8("UPDATE ADMINI.DADOFUNCIONAL SET DataDesligamento = '1995-01-01' WHERE "
                "MatriculaServidor = 7 AND NrVinculo = 1"));
    }
    void exec(const QString& sql) { db::exec(db, sql); }

    // Builds a period that passes the required-field checks, so a case can spoil just the field it
    // is about. An omitted end is an invalid QDate and stands for an open period. The two opinion
    // flags keep the values Periodo gives them.
    static Periodo periodo(qlonglong pessoa, QDate inicio, QDate fim = {}, bool inclusao = true,
                           qlonglong orgao = 100)
    {
        Periodo p;
        p.pessoa = pessoa;
        p.inclusao = inclusao;
        p.inicio = inicio;
        p.fim = fim;
        p.orgao = orgao;
        p.temTipo = p.temInstituicao = p.temBolsa = p.temCarga = true;
        return p;
    }
};

struct Regra
{
    const char* caso;
    TipoColaboracao tipo;
    Periodo p;
    const char* mensagem; // none: passes
};

// The check hands back a single refusal, so each spoiled period breaks one rule; a second broken
// rule could hide the one being tested. Person 0 is not seeded, which leaves those rows to depend
// on their fields, while the rows for 2001 and 2002 also depend on stored data.
TEST_F(PeriodosTest, TheRulesOfEachKindInOrder)
{
    const QDate limite(2007, 12, 3);
    Periodo semUnidade = periodo(0, limite);
    semUnidade.orgao = 0;
    // An opinion and its unit go together: this period and the next set one flag each, and the
    // general kind must refuse both.
    Periodo parecerSemUnidade = periodo(0, limite);
    parecerSemUnidade.temParecer = true;
    Periodo unidadeSemParecer = periodo(0, limite);
    unidadeSemParecer.temOrgaoParecer = true;
    Periodo semBolsa = periodo(0, limite);
    semBolsa.temBolsa = false;
    Periodo semInstituicao = periodo(0, QDate(2001, 1, 1));
    semInstituicao.temInstituicao = false;
    const Regra regras[] = {
        {"no start", TipoColaboracao::Geral, periodo(0, {}),
         "Campo 'Data de Início' deve ser preenchido! Verifique."},
        // The boundary day is taken by every kind.
        {"general on the day", TipoColaboracao::Geral, periodo(0, limite), nullptr},
        {"general after it", TipoColaboracao::Geral, periodo(0, limite.addDays(1)),
         "Data de Início deve ser menor que 03/01/2007!"},
        {"scholarship on the day", TipoColaboracao::Bolsista, periodo(0, limite), nullptr},
        {"scholarship before it", TipoColaboracao::Bolsista, periodo(0, limite.addDays(-1)),
         "Data de Início deve ser maior que 03/01/2007!"},
        {"professional any day", TipoColaboracao::Profissional, periodo(0, QDate(2001, 1, 1)),
         nullptr},
        {"no unit", TipoColaboracao::Geral, semUnidade,
         "Campo 'Órgão de Atuação' deve ser preenchido! Verifique."},
        {"opinion without unit", TipoColaboracao::Geral, parecerSemUnidade,
         "Campo 'Órgão do Parecer' deve ser preenchido! Verifique."},
        {"unit without opinion", TipoColaboracao::Geral, unidadeSemParecer,
         "Campo 'Parecer' deve ser preenchido! Verifique."},
        {"opinion ignored for scholarships", TipoColaboracao::Bolsista, parecerSemUnidade, nullptr},
        {"no programme", TipoColaboracao::Bolsista, semBolsa,
         "Campo 'Bolsa' deve ser preenchido! Verifique."},
        {"no institution", TipoColaboracao::Profissional, semInstituicao,
         "Campo 'Instituição' deve ser preenchido! Verifique."},
        // 48 whole months and one day count as 48; two days as 48.25.
        {"48 months", TipoColaboracao::Servidor, periodo(0, QDate(2013, 1, 1), QDate(2017, 1, 2)),
         nullptr},
        {"over 48 months", TipoColaboracao::Servidor,
         periodo(0, QDate(2013, 1, 1), QDate(2017, 1, 3)),
         "Período de participação não pode ser maior que 48 meses!"},
        {"end before start", TipoColaboracao::Geral,
         periodo(0, QDate(2005, 1, 1), QDate(2004, 12, 31)),
         "Campo 'Data de Fim' deve ser maior que Início Colaboração!"},
        {"before the retirement", TipoColaboracao::Servidor, periodo(2002, QDate(2012, 6, 1)),
         "Data de Início deve ser maior que Data da Aposentadoria (06/30/2012) do servidor!"},
        {"after the retirement", TipoColaboracao::Servidor, periodo(2002, QDate(2012, 7, 1)),
         nullptr},
        // The latest period is in unit 101: a later one there must start after its end.
        {"after the latest end", TipoColaboracao::Profissional,
         periodo(2001, QDate(2011, 1, 1), {}, true, 101), nullptr},
        {"before the latest end", TipoColaboracao::Profissional,
         periodo(2001, QDate(2010, 12, 30), {}, true, 101),
         "Início da Colaboração deve ser maior que último fim registrado!"},
        {"the latest is in another unit", TipoColaboracao::Profissional,
         periodo(2001, QDate(2010, 12, 30), {}, true, 100), nullptr},
        {"an edit is not checked against the latest", TipoColaboracao::Profissional,
         periodo(2001, QDate(2010, 12, 30), {}, false, 101), nullptr},
    };
    // A null mensagem becomes an empty QString, the same value a passing check gives, so one
    // comparison covers both outcomes and a mismatch prints the text that came back.
    for (const Regra& r : regras) {
        const auto recusa = pessoas::ConsistenciasColaborador(db, r.tipo, r.p);
        EXPECT_EQ(recusa ? recusa->mensagem : QString(), r.mensagem ? u8(r.mensagem) : QString())
            << r.caso;
    }
    // An open latest period blocks any later one in its unit.
    exec(u8("UPDATE COLABORADOR SET DataFim = NULL WHERE NrSeq = 2"));
    // The update has to follow the loop: the row "after the latest end" passes with this same
    // start, 2011-01-01, because the stored end is still 2010-12-31 at that point.
    const auto recusa = pessoas::ConsistenciasColaborador(
        db, TipoColaboracao::Profissional, periodo(2001, QDate(2011, 1, 1), {}, true, 101));
    ASSERT_TRUE(recusa);
    EXPECT_EQ(recusa->campo, CampoPeriodo::Inicio);
    EXPECT_EQ(recusa->mensagem,
              u8("Existe um período de colaboração aberto! Não e possível incluir "
                 "novo período posterior a este."));
}

TEST_F(PeriodosTest, TheChecksOfSalvar)
{
    // Overlaps with any period of the person, bounds included.
    const struct
    {
        // An end of {} is an open period. The first row exactly fills the gap between the stored
        // periods: 2009-03-01 is the day after one ends and 2009-12-31 the day before the next
        // begins.
        QDate inicio, fim;
        bool sobrepoe;
    } sobreposicoes[] = {
        {{2009, 3, 1}, {2009, 12, 31}, false},
        {{2009, 2, 28}, {2009, 3, 31}, true}, // starts the day the first ends
        {{2007, 1, 1}, {2008, 3, 1}, true},   // ends the day it starts
        {{2011, 1, 1}, {}, false},
        {{2007, 1, 1}, {}, true}, // open: reaches every later period
    };
    for (const auto& s : sobreposicoes)
        EXPECT_EQ(pessoas::PeriodoSobreposto(db, periodo(2001, s.inicio, s.fim)), s.sobrepoe)
            << s.inicio.toString(Qt::ISODate).toStdString();

    // Active staff: in service on some day of the period.
    const struct
    {
        qlonglong pessoa;
        // For person 2002, a period covering 2012 includes days before the retirement on
        // 2012-06-30 and counts as active, while one opening in 2013 does not.
        QDate inicio, fim;
        bool ativo;
    } servidores[] = {
        {2003, {2020, 1, 1}, {2020, 6, 30}, true},
        {2003, {1998, 1, 1}, {1999, 12, 31}, false}, // before taking office
        {2002, {2013, 1, 1}, {}, false},             // retired before the start
        {2002, {2012, 1, 1}, {2012, 12, 31}, true},  // retired during it
        {2001, {2012, 1, 1}, {}, false},             // never a servant
    };
    for (const auto& s : servidores)
        EXPECT_EQ(pessoas::ServidorAtivoNoPeriodo(db, periodo(s.pessoa, s.inicio, s.fim)), s.ativo)
            << s.pessoa << ' ' << s.inicio.toString(Qt::ISODate).toStdString();

    // Record 2 starts in 2010 and record 1 in 2008, so 2 is the person's last even though they are
    // in different units.
    EXPECT_FALSE(pessoas::EUltimoRegistro(db, 2001, 1, QDate(2008, 3, 1)));
    EXPECT_TRUE(pessoas::EUltimoRegistro(db, 2001, 2, QDate(2010, 1, 1)));
}

// An invited servant's period takes the person's own retirement record.
TEST_F(PeriodosTest, TheRetirementIsThePersonsOwn)
{
    // Bond 1 has no retirement date, so bond 2 must be the one returned. Its category name and
    // date come joined in one text, with the day first.
    const auto a = pessoas::AposentadoriaDaPessoa(db, 2002);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->matricula.toInt(), 7);
    EXPECT_EQ(a->vinculo.toInt(), 2);
    EXPECT_EQ(a->categoria, u8("Categoria: Professor Titular - Data Aposentadoria: 30/06/2012"));
    EXPECT_FALSE(pessoas::AposentadoriaDaPessoa(db, 2003));
}

} // namespace

namespace {

// A credentialing is in force by its latest history row only.
TEST_F(PeriodosTest, TheCredentialingViewTakesEachRequestsLatestState)
{
    // Two requests of one person with opposite histories: request 1 goes from state 1 to 2,
    // request 2 from 2 to 3. A view that accepted state 2 anywhere in the history would return
    // both.
    exec(u8("INSERT INTO SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento, CodPessoa, CodOrgao) "
            "VALUES (1, 2001, 100), (2, 2001, 101)"));
    const struct
    {
        int pedido;
        QDateTime solicitado;
        int situacao;
        // Left invalid where the state has no start; the insert below turns that into a null typed
        // as a date.
        QDate inicio;
    } historico[] = {
        {1, {{2020, 1, 10}, {9, 0}}, 1, {}},
        {1, {{2021, 2, 10}, {9, 0}}, 2, {2021, 3, 1}},
        {2, {{2020, 1, 10}, {9, 0}}, 2, {2020, 3, 1}},
        {2, {{2021, 2, 10}, {9, 0}}, 3, {}},
    };
    for (const auto& h : historico)
        db::exec(db,
                 u8("INSERT INTO HISTORICOSOLCREDENCIAMENTO (CodSolCredenciamento, "
                    "DataSolicitacao, SitCredenciamento, DataInicio) VALUES (:C, :S, :T, :I)"),
                 {{u8("C"), h.pedido},
                  {u8("S"), h.solicitado},
                  {u8("T"), h.situacao},
                  {u8("I"), h.inicio.isValid() ? QVariant(h.inicio)
                                               : QVariant(QMetaType::fromType<QDate>())}});
    const db::RowSet r = db::select(
        db, u8("SELECT CodSolCredenciamento, DataInicio FROM v_CREDENCIAMENTO ORDER BY 1"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.value(0, 0).toInt(), 1);
    EXPECT_EQ(db::Dialect::toDate(r.value(0, 1)), QDate(2021, 3, 1));
}

} // namespace
