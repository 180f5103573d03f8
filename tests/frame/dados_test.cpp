/*
 * Checks the data rules that the windows rely on: period codes and their order, e-mail addresses,
 * photos, unit rights, closed classes, course history and highest codes. The first tests call
 * plain functions with tables of inputs. The others share a fixture whose TDados uses the
 * connection of the test database, so rows written by a test are what the methods read. The rights
 * filters are judged by running the resulting SQL and listing the units that come through. Several
 * inputs hold quotes or pieces of SQL to check that they remain values or are refused.
 */
#include "frame/dados.h"
#include "frame/direitos.h"
#include "platform/db/dberror.h"
#include "platform/db/sql.h"
#include "platform/image/jpeg.h"
#include "platform/util/seam.h"
#include "platform/util/validationerror.h"
#include "tests/support/fixedclock.h"
#include "tests/support/imagebytes.h"
#include "tests/support/seamfakes.h"
#include "tests/support/securityfixture.h"
#include "tests/support/testdatabase.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

TEST(PeriodoLetivo, CodeAndOrder)
{
    // The code is the year, two digits for the order and one digit for the letter: 2004, 1 and 'S'
    // give 2004 01 2, or 2004012, and 1999, 12 and 'T' give 1999124. A letter without a digit of
    // its own, such as 'X', ends in 0.
    const struct
    {
        int ano, ordem;
        char letra;
        int codigo;
    } codigos[] = {{2004, 1, 'S', 2004012},
                   {2004, 2, 'A', 2004021},
                   {2004, 2, 'X', 2004020},
                   {2010, 3, 'M', 2010036},
                   {1999, 12, 'T', 1999124}};
    for (const auto& c : codigos)
        EXPECT_EQ(frame::CodigoPeriodoLetivo(c.ano, c.ordem, QLatin1Char(c.letra)), c.codigo)
            << c.ano << '/' << c.ordem << c.letra;

    // The year counts before the order, so 2004/2 precedes 2005/1. An empty second period sets no
    // limit and gives true, and text after the order, as in "2006/10 - 10º Mês", does not disturb
    // the comparison.
    const struct
    {
        const char *a, *b;
        bool anteriorOuIgual;
    } ordens[] = {{"2004/2", "2005/1", true},
                  {"2005/1", "2004/2", false},
                  {"2004/2", "", true},
                  {"2004/2", "2004/2", true},
                  {"2004/2", "2004/1", false},
                  {"2004/1", "2004/2", true},
                  // Orders past 9 compare as numbers.
                  {"2006/9", "2006/10", true},
                  {"2006/10", "2006/9", false},
                  {"2006/10 - 10º Mês", "2006/12 - 12º Mês", true},
                  {"2006/12 - 12º Mês", "2006/10 - 10º Mês", false}};
    for (const auto& o : ordens)
        EXPECT_EQ(frame::PeriodoAnteriorOuIgual(QString::fromUtf8(o.a), QString::fromUtf8(o.b)),
                  o.anteriorOuIgual)
            << o.a << " <= " << o.b;
}

// An accepted address comes back in lower case and without accents; a refused one throws a
// ValidationError with the message of the first rule it breaks. An empty address is accepted and
// stays empty.
TEST(ValidaEmail, EachRuleInOrder)
{
    const struct
    {
        const char* endereco;
        const char* mensagem; // nullptr: accepted
        // Null for refused addresses, where it is not read.
        const char* resultado;
    } cases[] = {
        {"", nullptr, ""},
        {"José.Conceição@Exemplo.com.br", nullptr, "jose.conceicao@exemplo.com.br"},
        {"a b@x.com", "O e-mail não pode conter espaços!", nullptr},
        {"ab.x.com", "O e-mail deve ter pelo menos um caracter @!", nullptr},
        {"@x.com", "O e-mail não pode começar com o caracter @!", nullptr},
        {"a@b@x.com", "O e-mail não pode ter mais de um caracter @!", nullptr},
        {"a@xcom", "O e-mail deve ter pelo menos um ponto (.) após o caracter @!", nullptr},
        {"a@.x.com", "O e-mail não pode ter um ponto logo após o caracter @!", nullptr},
        {"a@xcom.", "O e-mail não pode terminar com ponto (.)!", nullptr},
        {"a@x.co,m", "O e-mail não pode ter vírgula!", nullptr},
        {"a@x..com", "O e-mail não pode ter ponto seguido de ponto (..)!", nullptr},
        {"a@www.x.com", "Verifique seu E-mail, os primeiros caracteres não podem ser 'www.'",
         nullptr},
        {"a@-x.com", "Verifique seu E-mail, não pode começar com caracteres especiais", nullptr},
        {"a@x.com-", "Verifique seu E-mail, não pode terminar com caracteres especiais", nullptr},
        // Only the domain's first point is tested by rule 7: a final point
        // after an earlier one falls to rule 12.
        {"a@x.com.", "Verifique seu E-mail, não pode terminar com caracteres especiais", nullptr},
        {"a@x.com°", "Verifique seu E-mail, não pode terminar com caracteres especiais", nullptr},
        {"a@§x.com", "Verifique seu E-mail, não pode começar com caracteres especiais", nullptr},
    };
    for (const auto& c : cases) {
        const QString endereco = QString::fromUtf8(c.endereco);
        if (!c.mensagem) {
            EXPECT_EQ(frame::ValidaEmail(endereco), QString::fromUtf8(c.resultado)) << c.endereco;
            // Accepted addresses are done here; the rest must throw.
            continue;
        }
        try {
            frame::ValidaEmail(endereco);
            // Reached only when nothing was thrown. Without it a wrongly accepted address would
            // pass unnoticed.
            ADD_FAILURE() << "accepted: " << c.endereco;
        } catch (const util::ValidationError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.mensagem)) << c.endereco;
        }
    }
}

// The 4 by 3 size differs from the 5 by 2 JPEG and from the 1 by 1 starting image, so the size
// alone tells which picture was loaded.
QByteArray bmp()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    return testsupport::imageBytes(image, "BMP");
}

TEST(CarregaFoto, BitmapThenJpeg)
{
    QImage jpegSource(5, 2, QImage::Format_RGB32);
    jpegSource.fill(Qt::blue);
    const struct
    {
        const char* what;
        QByteArray blob;
        bool loaded;
        QSize size;
    } cases[] = {{"bitmap", bmp(), true, {4, 3}},
                 {"jpeg", image::encodeJpeg(jpegSource), true, {5, 2}},
                 {"text", QByteArray("not a picture at all"), false, {1, 1}},
                 {"empty", QByteArray(), false, {1, 1}}};
    frame::TDados dados;
    for (const auto& c : cases) {
        // A new image for each row: if the bytes are no picture, or there are none, the call
        // returns false and must leave this 1 by 1 image alone.
        QImage bitmap(1, 1, QImage::Format_RGB32);
        EXPECT_EQ(dados.CarregaFoto(c.blob, &bitmap), c.loaded) << c.what;
        EXPECT_EQ(bitmap.size(), c.size) << c.what;
    }
}

class DadosTest : public testsupport::DatabaseTest
{
protected:
    // The base class goes first, because it provides the test database whose connection name is
    // handed to dados.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        dados.setConnectionName(tdb->connectionName());
    }
    void run(const QString& sql) { db::exec(db, sql); }

    frame::TDados dados;
};

TEST_F(DadosTest, ServerDateAccentsAndUnitTree)
{
    const QDateTime agora(QDate(2024, 5, 6), QTime(7, 8, 9));
    // The clock is shared by the whole process. setInstance hands back the previous one, which is
    // kept here and restored two lines below so that later tests do not run at this fixed time.
    auto previous = db::Clock::setInstance(std::make_unique<testsupport::FixedClock>(agora));
    EXPECT_EQ(dados.DataDoSistema(), agora);
    db::Clock::setInstance(std::move(previous));

    EXPECT_EQ(dados.TiraAcento(QStringLiteral("Conceição Ávila")),
              QStringLiteral("Conceicao Avila"));

    testsupport::SecurityFixture(db).units();
    // The unit itself comes first, followed by the units below it at any depth, as text joined by
    // commas. A unit with none below it, such as 20, gives just itself.
    EXPECT_EQ(dados.OrgaosDescendentes(10), QStringLiteral("10,100,101,1010"));
    EXPECT_EQ(dados.OrgaosDescendentes(20), QStringLiteral("20"));
}

// There are three outcomes. With no row for the application the result is false and the text is
// left alone. With "gerencia" or EscopoTotal it is true with an empty filter, meaning no
// restriction. Otherwise it is true with a condition on the unit column.
TEST_F(DadosTest, RightsFilterFollowsTheRightsTable)
{
    testsupport::SecurityFixture(db).units();
    frame::criaTabelaDireitos(db, {}, {});
    // The filter takes the place of %1 as the whole condition, so it must be valid SQL on its own.
    const QString unidades =
        QStringLiteral("SELECT O.CodOrgao FROM ADMINI.ORGAO O WHERE %1 ORDER BY O.CodOrgao");
    const struct
    {
        const char* what;
        QList<std::pair<int, const char*>> linhas; // unit, application
        bool escopoTotal;
        const char* aplicacao;
        bool result;
        bool filtered;
        // Units count one by one, without those below them: rights on 10 and 100 do not bring in
        // 101 or 1010. The row for unit 20 belongs to another application and is ignored.
        QList<qlonglong> visiveis; // units the filter lets through
    } cases[] = {
        {"restricted user",
         {{10, "pg0026"}, {100, "pg0026"}, {20, "pg0030"}},
         false,
         "pg0026",
         true,
         true,
         {10, 100}},
        {"quote in the application", {{20, "pg'26"}}, false, "pg'26", true, true, {20}},
        {"no row of the application", {{10, "pg0030"}}, false, "pg0026", false, false, {}},
        {"gerencia", {{10, "gerencia"}}, false, "pg0026", true, false, {}},
        {"every unit", {{1, "pg0026"}}, true, "pg0026", true, false, {}},
    };
    for (const auto& c : cases) {
        // The rows of the previous case must go, or its rights would add to this one.
        run(QStringLiteral("DELETE FROM DIREITOSORGAOPG"));
        for (const auto& [orgao, app] : c.linhas)
            db::exec(db,
                     QStringLiteral("INSERT INTO DIREITOSORGAOPG (CodOrgao, Escopo, Aplicacao) "
                                    "VALUES (:O, 'E', :A)"),
                     {{QStringLiteral("O"), orgao}, {QStringLiteral("A"), QLatin1String(app)}});
        dados.EscopoTotal = c.escopoTotal;
        // A marker that shows whether the call wrote to the text; an empty string could not tell
        // "left alone" from "no restriction".
        QString filtro = QStringLiteral("untouched");
        EXPECT_EQ(dados.FiltroDireitosOrgao(&filtro, QStringLiteral("O.CodOrgao"),
                                            QLatin1String(c.aplicacao), false),
                  c.result)
            << c.what;
        if (!c.result) {
            EXPECT_EQ(filtro, QStringLiteral("untouched")) << c.what;
            continue;
        }
        if (!c.filtered) {
            EXPECT_TRUE(filtro.isEmpty()) << c.what;
            continue;
        }
        const db::RowSet rs = db::select(db, unidades.arg(filtro));
        QList<qlonglong> seen;
        for (int r = 0; r < rs.size(); ++r)
            seen << rs.integer(r, QStringLiteral("CodOrgao"));
        EXPECT_EQ(seen, c.visiveis) << c.what;

        // The last argument only puts " AND " in front, for use after an existing condition.
        QString comAnd;
        dados.FiltroDireitosOrgao(&comAnd, QStringLiteral("O.CodOrgao"), QLatin1String(c.aplicacao),
                                  true);
        EXPECT_EQ(comAnd, QStringLiteral(" AND ") + filtro) << c.what;
    }

    // The filter added to a statement: present for a restricted user, absent
    // for one who sees every unit or has "gerencia"; an OR in the statement's
    // own condition does not let unit 20 past it.
    const QString lista =
        QStringLiteral("SELECT O.CodOrgao FROM ADMINI.ORGAO O WHERE O.CodOrgao = 20 OR "
                       "O.CodOrgao > 1 ORDER BY O.CodOrgao");
    const struct
    {
        const char* what;
        const char* aplicacao;
        bool escopoTotal;
        // The caller has to look at this result: with no row for the application the call gives
        // false and the statement still lists all five units.
        bool result;
        QList<qlonglong> visiveis;
    } adicoes[] = {{"restricted", "pg0026", false, true, {10, 100}},
                   {"every unit", "pg0026", true, true, {10, 20, 100, 101, 1010}},
                   {"no row of the application", "pg0099", false, false, {10, 20, 100, 101, 1010}},
                   {"gerencia", "pg0026", false, true, {10, 20, 100, 101, 1010}}};
    for (const auto& c : adicoes) {
        run(QStringLiteral("DELETE FROM DIREITOSORGAOPG"));
        run(QStringLiteral("INSERT INTO DIREITOSORGAOPG (CodOrgao, Escopo, Aplicacao) "
                           "VALUES (10, 'E', 'pg0026')"));
        run(QStringLiteral("INSERT INTO DIREITOSORGAOPG (CodOrgao, Escopo, Aplicacao) "
                           "VALUES (100, 'E', 'pg0026')"));
        // Chosen by the label, so renaming that row changes what it tests. The two pg0026 rows
        // stay, which shows that "gerencia" outweighs them.
        if (QLatin1String(c.what) == QLatin1String("gerencia"))
            run(QStringLiteral("INSERT INTO DIREITOSORGAOPG (CodOrgao, Escopo, Aplicacao) "
                               "VALUES (10, 'E', 'gerencia')"));
        dados.EscopoTotal = c.escopoTotal;
        QString sql = lista;
        // The statement is changed in place. AND binds tighter than OR, so a condition merely
        // appended would restrict just the second half and let unit 20 through; it must also land
        // before ORDER BY.
        EXPECT_EQ(dados.AdicionaFiltroDireitos(&sql, QStringLiteral("O.CodOrgao"),
                                               QLatin1String(c.aplicacao)),
                  c.result)
            << c.what;
        // DPOSG appears in the SQL of the added filter. Only the restricted row expects two units,
        // so the size of the list stands for "filter present".
        EXPECT_EQ(sql.contains(QStringLiteral("DPOSG")), c.visiveis.size() == 2) << c.what;
        const db::RowSet rs = db::select(db, sql);
        QList<qlonglong> seen;
        for (int r = 0; r < rs.size(); ++r)
            seen << rs.integer(r, QStringLiteral("CodOrgao"));
        EXPECT_EQ(seen, c.visiveis) << c.what;
    }
    // A unit column that is not a plain name is refused, not spliced in.
    run(QStringLiteral("DELETE FROM DIREITOSORGAOPG WHERE Aplicacao = 'gerencia'"));
    QString filtro;
    // Both ways to an empty filter are closed first, "gerencia" by the DELETE above and
    // EscopoTotal here, so that the call has to build a condition from the column.
    dados.EscopoTotal = false;
    EXPECT_THROW(dados.FiltroDireitosOrgao(&filtro, QStringLiteral("1=1 OR O.CodOrgao"),
                                           QStringLiteral("pg0026"), false),
                 db::DbError);
}

// A class is closed only when its row for that period holds 'S'; 'N', NULL and a period without a
// row all count as open. The box appears just for a closed class, with the name and short code of
// its activity.
TEST_F(DadosTest, ClosedClassTellsTheUser)
{
    run(QStringLiteral("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, NomeAtividadeEnsino, "
                       "SiglaAtividadeEnsino) VALUES (7, 'Álgebra Linear', 'MAT01')"));
    run(QStringLiteral("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, AnoPeriodo, SiglaPeriodo, "
                       "OrdemPeriodo) VALUES (2004012, 2004, 'S', 1)"));
    // Both places are filled with finished SQL literals, so the quotes come with the argument:
    // 'D''' stores the class D'.
    const char* insert = "INSERT INTO HISTORICOTURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                         "PeriodoLetivoValidade, IndicadorFechamentoTurma) VALUES (7, %1, 1, "
                         "2004012, %2)";
    run(QString::fromLatin1(insert).arg(QStringLiteral("'A'"), QStringLiteral("'S'")));
    run(QString::fromLatin1(insert).arg(QStringLiteral("'B'"), QStringLiteral("'N'")));
    run(QString::fromLatin1(insert).arg(QStringLiteral("'C'"), QStringLiteral("NULL")));
    run(QString::fromLatin1(insert).arg(QStringLiteral("'D'''"), QStringLiteral("'S'")));

    const QString mensagem =
        QStringLiteral("A turma Álgebra Linear - (MAT01) esta Fechada!\n Não é permitida qualquer "
                       "alteração relacionada a esta Turma!");
    // D' must be found despite its quote, while "X' OR '1'='1" must be taken as a class name that
    // matches nothing; read as SQL it would report a closed class.
    const struct
    {
        const char* turma;
        qlonglong periodo;
        bool fechada;
    } cases[] = {{"A", 2004012, true},  {"B", 2004012, false}, {"C", 2004012, false},
                 {"A", 2004021, false}, {"D'", 2004012, true}, {"X' OR '1'='1", 2004012, false}};
    for (const auto& c : cases) {
        // Renewed for each row, so an open class must leave the list of texts empty.
        util::ScopedSeam<ui::MessageService, ui::RecordingMessageService> messages;
        EXPECT_EQ(dados.TurmaFechada(QLatin1String(c.turma), c.periodo, 1, 7), c.fechada)
            << c.turma;
        EXPECT_EQ(messages->texts(), c.fechada ? QStringList{mensagem} : QStringList{}) << c.turma;
    }
}

TEST_F(DadosTest, CourseHistoryRowTakesTypedValues)
{
    // Activity 7 has to exist first, since the history row refers to it.
    run(QStringLiteral("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino) VALUES (7)"));
    frame::HistoricoCursoAluno h;
    h.CodPessoa = 100;
    h.NrSeqAlunoCursoPG = 1;
    h.NrSeqHistoricoCurso = 3;
    h.PeriodoLetivoValidade = 2004012;
    h.CodAtividadeEnsino = 7;
    h.CodTurma = QStringLiteral("A");
    h.NrSeqTurma = 1;
    h.UsuarioUltimaAtu = 55;
    h.DataUltimaAtu = QDateTime(QDate(2024, 2, 3), QTime(4, 5, 6));
    h.TipoInclusao = QStringLiteral("A");
    h.IndicadorFechado = QStringLiteral("N");
    h.NrSeqAlunoCursoPGOrigem = 1;
    // The quote in the middle must come back unchanged, which shows that the value is not read as
    // part of the statement.
    h.DiplomaLegalValidacao = QStringLiteral("PG'0000001");
    dados.InsereHistoricoCursoAluno(h);

    const db::RowSet rs = db::select(db, QStringLiteral("SELECT * FROM HISTORICOCURSOALUNOPG"));
    ASSERT_EQ(rs.size(), 1);
    EXPECT_EQ(rs.integer(0, QStringLiteral("PeriodoLetivoValidade")), 2004012);
    EXPECT_EQ(rs.text(0, QStringLiteral("CodTurma")), QStringLiteral("A"));
    EXPECT_EQ(rs.dateTime(0, QStringLiteral("DataUltimaAtu")), h.DataUltimaAtu);
    EXPECT_EQ(rs.text(0, QStringLiteral("DiplomaLegalValidacao")), h.DiplomaLegalValidacao);
    // None of these fields was set in h. They must be stored as NULL, not as 0 or an empty text.
    for (const char* nula : {"CodIdioma", "CodAtividadeExtra", "NrSeqProficienciaPG",
                             "NrSeqAlunoDisciplinaPGOrigem", "DataValidacao", "CodTipoValidacao"})
        EXPECT_TRUE(rs.value(0, QLatin1String(nula)).isNull()) << nula;
}

// The highest value is returned, not the number of rows: codes 4 and 9 give 9. An empty table
// gives 0, so a caller that adds one starts at 1.
TEST_F(DadosTest, MaxCodigoReadsOnlyPlainNames)
{
    EXPECT_EQ(frame::MaxCodigo(db, QStringLiteral("CodPrograma"), QStringLiteral("PROGRAMAPG")), 0);
    run(QStringLiteral("INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao) VALUES (4, 10)"));
    run(QStringLiteral("INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao) VALUES (9, 20)"));
    EXPECT_EQ(frame::MaxCodigo(db, QStringLiteral("CodPrograma"), QStringLiteral("PROGRAMAPG")), 9);
    // A table name with its schema in front is still a plain name and is accepted.
    EXPECT_EQ(frame::MaxCodigo(db, QStringLiteral("CodOrgao"), QStringLiteral("ADMINI.ORGAO")), 0);
    // Names of columns and tables cannot be bound as parameters, so they become part of the
    // statement's text. Anything beyond a plain name is therefore refused with a DbError.
    EXPECT_THROW(frame::MaxCodigo(db, QStringLiteral("CodPrograma) FROM PROGRAMAPG; --"),
                                  QStringLiteral("PROGRAMAPG")),
                 db::DbError);
}

} // namespace
