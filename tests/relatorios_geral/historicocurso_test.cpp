// The course transcript: the header's rules, the activity rows of every
// source with their credits and hours, the options, the totals, the language
// text, the library warning and the observation.
#include "alunos/aberturahistorico.h"
#include "frame/biblioteca.h"
#include "platform/report/pagemodel.h"
#include "relatorios/geral/relhistoricoaluno.h"
#include "tests/relatorios_geral/historicodados.h"
#include "tests/relatorios_geral/textos.h"
#include "tests/relatorios_geral/titulos.h"
#include "tests/support/bibliotecafake.h"
#include "tests/support/construtores.h"
#include "tests/support/golden.h"
#include "tests/support/testdatabase.h"
#include "tests/ui/printers.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

using relgeraltest::u8;

using Resposta = testsupport::BibliotecaFake::Resposta;

// The data of historicodados.h.
class HistoricoCursoTest : public testsupport::DatabaseTest
{
protected:
    testsupport::GoldenClock relogio;
    // Built before SetUp runs and destroyed after the test body. SetUp can therefore ask it for
    // its port, and it is still there for each report a test prepares.
    testsupport::BibliotecaFake biblioteca;

    // The base class goes first because the data below is written through db. The library's
    // address is set before any test can prepare a report, since preparing one already asks the
    // library about the person.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        frame::ConfiguraBiblioteca({QStringLiteral("127.0.0.1"), biblioteca.porta(), 300});
        historicotest::DadosHistorico(db).cria();
    }

    // For statements without bound values; u8 carries the accented literals. Inside the class this
    // name hides other exec functions, so the namespace's version needs the db:: prefix, where
    // lookup passes over the data member db.
    void exec(const char* sql) { db::exec(db, u8(sql)); }

    // The defaults describe the full transcript of person 701. A test names the fields it changes,
    // as in {.banca = false}, and designated initializers have to follow the order of declaration
    // here.
    struct Opcoes
    {
        bool situacao = true;
        // Goes to MostraReprovados. Turning it off removes the failed row and also the row of a
        // course still being taken.
        bool todas = true;
        // Goes to MelhoresConceitos. When a course was taken more than once, as Análise was in
        // 2005/02 and 2006/01, the failed attempt gives way to the approved one.
        bool melhores = false;
        // 702 is the other person used: a teacher in the data, whose link has no history rows.
        qlonglong pessoa = 701;
        bool banca = true;
        bool avaliacao = true;
        bool projeto = false;
    };

    // Gives the caller a new, already prepared report. Preparing reads the data and asks the
    // library, so fields such as Query, Idiomas and Debito can be checked before any layout. Rows
    // and library answers must be in place before this call; a test that changes them later has to
    // prepare another report.
    std::unique_ptr<relgeral::TRelHistoricoAluno> prepara(const Opcoes& o)
    {
        auto rel = std::make_unique<relgeral::TRelHistoricoAluno>(db);
        rel->PreparaHistorico(o.pessoa, 1, 1,
                              {.ImprimeBanca = o.banca,
                               .ImprimeCurriculo = true,
                               .ImprimeSituacao = o.situacao,
                               .MostraReprovados = o.todas,
                               .MostraAvaliacaoBanca = o.avaliacao,
                               .MelhoresConceitos = o.melhores,
                               .ImprimeProjeto = o.projeto});
        return rel;
    }

    // Collects the texts of the items with exactly this name, page by page in reading order, so
    // repeated items can be compared as a sequence. An item that was not printed gives no entry,
    // while one printed blank gives an empty entry; tests for absence therefore check that the
    // list itself is empty.
    static QStringList textos(const report::Document& doc, const QString& nome)
    {
        QStringList s;
        for (const report::Page& p : doc.pages)
            for (const report::Item* i : report::textInReadingOrder(p))
                if (i->name == nome)
                    s << i->text;
        return s;
    }

    // Each printed activity row as period|code|name|credits|hours|situation|institution.
    static QStringList linhas(const report::Document& doc)
    {
        // The order here is the order of the fields in the joined row. The first name is also the
        // anchor: each period item found on a page starts one row.
        const char* colunas[] = {"QRDBTextPeriodo",    "QRDBTextCodigo", "QRDBTextNome",
                                 "QRDBTextCreditos",   "QRLabelHoras",   "QRDBTextSituacao",
                                 "QRDBTextInstituicao"};
        QStringList l;
        for (const report::Page& p : doc.pages)
            for (const report::Item& periodo : p.items) {
                if (periodo.name != QLatin1String(colunas[0]))
                    continue;
                // The cells of the row: the same top on the same page.
                QStringList campos;
                // A column without an item on this row leaves its field empty and keeps its place,
                // so a row has seven fields in any case. An activity without code reads
                // "2005/01||Seminário|2|-|...". Tops are floating point, hence the tolerance in
                // the comparison.
                for (const char* n : colunas) {
                    QString texto;
                    for (const report::Item& i : p.items)
                        if (i.name == QLatin1String(n) &&
                            qAbs(i.rect.top() - periodo.rect.top()) < 0.01)
                            texto = i.text;
                    campos << texto;
                }
                l << campos.join(QLatin1Char('|'));
            }
        return l;
    }

    // n extra activities of 2004/2 in Ana's history, to fill pages.
    void atividadesExtras(int n)
    {
        // Codes run from 100 and names from "Tópico 10", so up to 90 activities keep a two-digit
        // number. A second call in the same test would insert the same codes again.
        for (int i = 0; i < n; ++i)
            db::exec(
                db,
                u8("INSERT INTO HISTORICOATIVIDADEEXTRA (CodPessoa, CodAtividadeExtra, "
                   "NomeAtividadeExtra, CodOrgaoInstituicao, Conceito, NrCreditos, CargaHoraria, "
                   "IndicadorHistorico, PeriodoLetivoValidade) VALUES (701, :C, :N, 20, 'A', 1, "
                   "15, 'S', 2004012)"),
                {{QStringLiteral("C"), 100 + i},
                 {QStringLiteral("N"), u8("Tópico %1").arg(i + 10)}});
        // The activities show in the transcript through these links. The code doubles as the
        // link's sequence number, which keeps the new rows clear of the low sequences used
        // elsewhere, and the condition leaves out the extra activities that were there before.
        exec(
            "INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqHistoricoCurso, "
            "CodAtividadeExtra) SELECT CodPessoa, 1, CodAtividadeExtra, CodAtividadeExtra FROM "
            "HISTORICOATIVIDADEEXTRA WHERE CodAtividadeExtra >= 100");
    }

    // The first text of that name, or an empty string when there is none. Unprinted and printed
    // blank look the same here; use textos where the difference matters.
    static QString unico(const report::Document& doc, const char* nome)
    {
        const QStringList t = textos(doc, QLatin1String(nome));
        return t.isEmpty() ? QString() : t.first();
    }
};

// Covers the untouched data with the default options. The later tests count from its results:
// eight rows and a total of 25.
TEST_F(HistoricoCursoTest, RowsOfEverySourceNewestFirstWithTheirCreditsAndHours)
{
    auto rel = prepara({});
    const report::Document doc = report::layOut(*rel);
    // Periods run from newest to oldest, by name within a period, and the row without period
    // closes the list with a date in the first field. Hours are 15 per credit in the rows that
    // show them, such as 3 credits and 45 hours; "Seminário" has 2 credits but a dash for hours.
    EXPECT_EQ(linhas(doc).join(QLatin1Char('\n')),
              QStringList({u8("2006/02|TOP|Topologia|2|30|Matriculado|Qorva"),
                           u8("2006/01|ANA|Análise|3|45|Aprovado|Qorva"),
                           u8("2006/01|FIS|Física I|5|75|Aprovado|Qorva"),
                           u8("2005/02|ALG|Álgebra|3|45|Validação|Qorva"),
                           u8("2005/02|ANA|Análise|4|60|Reprovado|Qorva"),
                           u8("2005/01||Curso - de Verão|2|30|Aproveitamento|UFX"),
                           u8("2005/01||Seminário|2|-|Aproveitamento|UFX"),
                           u8("10/04/2006||Trabalho Individual|4|60|Aprovado|Qorva")})
                  .join(QLatin1Char('\n')));
    // The totals are filled while the report is laid out, so they are read after layOut.
    const relgeral::TotaisHistorico& t = rel->Totais();
    EXPECT_EQ(t.CreditosMatriculados, 2);
    EXPECT_EQ(t.CreditosAprovados, 3 + 5 + 4);
    EXPECT_EQ(t.CreditosValidacao, 3);
    // The first extra activity is external; the second shows its target again
    // and counts nowhere.
    EXPECT_EQ(t.CreditosExternos, 2);
    // The four counters above add up to 19, so the printed total takes in more than those four.
    EXPECT_EQ(unico(doc, "QRLabelValorTotal"), QStringLiteral("25"));
    EXPECT_EQ(unico(doc, "QRLabelValorMatriculados"), QStringLiteral("2"));
    // The lines come in the reading order of the whole document, so the professor's line falls
    // between the two equivalences. It belongs to an extra activity:
    // TeachersAndSpeakersUnderTheirRow makes it vanish by validating history row 20.
    EXPECT_EQ(
        textos(doc, QStringLiteral("QRMemoDetalhe")),
        QStringList({u8("Equivalente a: 2005/01 - GEO - Geometria"), u8("Professor: Carlos Mendes"),
                     u8("Equivalente a: 2005/01 - GEO - Geometria")}));
}

// Checks rows and credits together. Without failed rows, two rows go but the total falls by 2,
// from 25 to 23: these are the credits of Topologia, as the 4 of the failed Análise never counted.
// With best grades that failed row goes alone and the total stays at 25.
TEST_F(HistoricoCursoTest, OptionsDropRowsAndTheirCredits)
{
    const struct
    {
        const char* caso;
        Opcoes opcoes;
        QStringList ausentes; // period|name
        int total;
    } casos[] = {
        {"only approved",
         {.todas = false},
         {u8("2005/02|Análise"), u8("2006/02|Topologia")},
         25 - 2},
        {"best grades", {.melhores = true}, {u8("2005/02|Análise")}, 25},
    };
    for (const auto& c : casos) {
        auto rel = prepara(c.opcoes);
        const report::Document doc = report::layOut(*rel);
        const QStringList l = linhas(doc);
        QStringList vistos;
        // Fields 0 and 2 of the row are the period and the name. The name alone would not do,
        // because Análise appears in two periods.
        for (const QString& s : l)
            vistos << s.section(QLatin1Char('|'), 0, 0) + QLatin1Char('|') +
                          s.section(QLatin1Char('|'), 2, 2);
        for (const QString& a : c.ausentes)
            EXPECT_FALSE(vistos.contains(a)) << c.caso << a.toStdString();
        // The approved Análise has to survive both options; dropping by name without regard to the
        // result would fail here.
        EXPECT_TRUE(vistos.contains(u8("2006/01|Análise"))) << c.caso;
        // Counting guards against rows lost beyond the listed ones: 8 - 2 = 6 in the first case
        // and 8 - 1 = 7 in the second.
        EXPECT_EQ(l.size(), 8 - c.ausentes.size()) << c.caso;
        EXPECT_EQ(rel->Totais().total(), c.total) << c.caso;
    }
}

// The other sources: a teaching internship, a qualifying exam, a
// publication and a recital, the last three without period.
TEST_F(HistoricoCursoTest, InternshipExamPublicationAndRecitalRows)
{
    // The common records of five activities, numbered 3 to 7. The tables below attach their
    // details by the same person, link and number: 3 and 7 are internships, 4 the exam, 5 the
    // publication and 6 the recital.
    exec("INSERT INTO ACOMPANHAATIVIDADEENSINOPG (CodPessoa, NrSeqAlunoCursoPG, "
         "NrSeqAcompanhaAtividade, DataInicio, Titulo) VALUES (701, 1, 3, '2006-03-01', NULL), "
         "(701, 1, 4, '2006-06-01', NULL), (701, 1, 5, '2006-08-01', 'Artigo X'), "
         "(701, 1, 6, '2006-07-01', NULL), (701, 1, 7, '2006-03-01', NULL)");
    // Numbers 3 and 7 agree in period, grade, course and credits and differ in the supervisor, 702
    // against none, so the missing supervisor is what keeps 7 off the transcript. Period 2006012
    // prints as 2006/01.
    exec("INSERT INTO ESTAGIODOCENCIA (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, "
         "PeriodoLetivoValidade, CodPessoaOrientador, TipoRelacao, Conceito, "
         "CodAtividadeEnsino, NrCreditos) VALUES (701, 1, 3, 2006012, 702, 1, 'A', 103, 2), "
         "(701, 1, 7, 2006012, NULL, 1, 'A', 103, 2)");
    // The exam has no date of its own here, so its row shows the start date of the common record,
    // 01/06/2006.
    exec("INSERT INTO EXAMEQUALIFICACAOPG (CodPessoa, NrSeqAlunoCursoPG, "
         "NrSeqAcompanhaAtividade, ParecerFavoravel) VALUES (701, 1, 4, 'S')");
    // The publication prints its own date, 09/09/2006, instead of the common record's 2006-08-01,
    // while its title comes from that record. An approval flag of 'N' turns into "Reprovado".
    exec("INSERT INTO PUBLICACAO (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, "
         "NrSeqPublicacao, DataPublicacao, IndicadorAprovado, Credito) VALUES (701, 1, 5, 1, "
         "'2006-09-09', 'N', 1)");
    exec("INSERT INTO TIPORECITAL (CodTipoRecital, DenominacaoTipoRecital) VALUES (1, 'Solo')");
    exec("INSERT INTO RECITAL (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, "
         "NrSeqRecital, CodTipoRecital, IndicadorAprovado) VALUES (701, 1, 6, 1, 1, 'S')");
    // The internship without supervisor is not listed.
    exec("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqHistoricoCurso, "
         "NrSeqAcompanhaAtividade, NrSeqAlunoCursoPGOrigem) VALUES (701, 1, 60, 3, 1), "
         "(701, 1, 61, 4, 1), (701, 1, 62, 5, 1), (701, 1, 63, 6, 1), (701, 1, 64, 7, 1)");
    auto rel = prepara({});
    const QStringList l = linhas(report::layOut(*rel));
    // Looked up by content because the internship has a period and so stands among the rows of
    // 2006/01, not at the end.
    EXPECT_TRUE(l.contains(u8("2006/01||Estágio Docencia:Física I|2|30|Aprovado|Qorva")))
        << l.join(QLatin1Char('\n')).toStdString();
    // The rows without period come last, here in the order of their names and not of their dates:
    // 09/09/2006 stands before 01/07/2006.
    EXPECT_EQ(l.mid(l.size() - 4).join(QLatin1Char('\n')),
              QStringList({u8("01/06/2006||Exame de Qualificação|-|-|Aprovado|Qorva"),
                           u8("09/09/2006||Publicação - Artigo X|1|-|Reprovado|Qorva"),
                           u8("01/07/2006||Recital|-|-|Aprovado|Qorva"),
                           u8("10/04/2006||Trabalho Individual|4|60|Aprovado|Qorva")})
                  .join(QLatin1Char('\n')));
    // Five links were added to the eight rows, and four of them show.
    EXPECT_EQ(l.size(), 8 + 4);
}

// Every pass of the layout (count, preview, print) starts from empty totals
// and no target shown.
TEST_F(HistoricoCursoTest, LayingOutTwiceGivesEqualTotals)
{
    // One report object is laid out twice on purpose; a new one for the second layout would start
    // from empty totals anyway.
    auto rel = prepara({});
    const report::Document a = report::layOut(*rel);
    const report::Document b = report::layOut(*rel);
    EXPECT_EQ(linhas(a), linhas(b));
    EXPECT_EQ(unico(a, "QRLabelValorTotal"), unico(b, "QRLabelValorTotal"));
    // Read after the second layout. Totals carried over from the first would give 50.
    EXPECT_EQ(rel->Totais().total(), 25);
}

// The situation follows from the most recent registration, and a student without any is "ATIVO".
// On equal dates the higher sequence decides: in the second case three registrations share
// 2006-08-01, and number 4, a leave, wins over the enrolment with number 3.
TEST_F(HistoricoCursoTest, HeaderSituationByTheLatestRegistration)
{
    const struct
    {
        const char* caso;
        // Pasted as it stands after VALUES, so the fields must keep the column order of the insert
        // below. Empty text means no registration.
        const char* registros; // (seq, code, date, person, link)
        const char* situacao;
    } casos[] = {
        {"none", "", "ATIVO"},
        {"the higher sequence of the latest date is a leave",
         "(1, 21, '2006-03-01', 701, 1), (2, 3, '2006-08-01', 701, 1), (3, 21, '2006-08-01', 701, "
         "1), "
         "(4, 3, '2006-08-01', 701, 1)",
         "AFASTADO"},
        {"a later enrolment after a leave",
         "(1, 3, '2006-03-01', 701, 1), (2, 21, '2006-08-01', 701, 1)", "ATIVO"},
        {"homologated", "(1, 21, '2006-03-01', 701, 1), (2, 16, '2007-01-10', 701, 1)", "TITULADO"},
        {"withdrawn", "(1, 5, '2006-03-01', 701, 1)", "DESLIGADO"},
    };
    for (const auto& c : casos) {
        // The cases share one database. Without this the registration of 2007-01-10 from the
        // "homologated" case would still be the latest in the "withdrawn" case, whose own is of
        // 2006.
        exec("DELETE FROM REGISTROALUNOPG");
        // Tests the first character; an insert with nothing after VALUES would be an SQL error.
        if (*c.registros)
            db::exec(db, QStringLiteral("INSERT INTO REGISTROALUNOPG (NrSeqRegistroAlunoPG, "
                                        "CodRegistroAluno, DataInicio, CodPessoa, "
                                        "NrSeqAlunoCursoPG) VALUES ") +
                             u8(c.registros));
        auto rel = prepara({});
        const report::Document doc = report::layOut(*rel);
        EXPECT_EQ(unico(doc, "QRDBTextSitAluno"), u8(c.situacao)) << c.caso;
    }
}

// Goes through the block twice: first with the plain data, then with a multidisciplinary program
// and a degree registration.
TEST_F(HistoricoCursoTest, IdentificationBlock)
{
    auto rel = prepara({});
    report::Document doc = report::layOut(*rel);
    // The number is printed with its leading zeros, eleven digits in all.
    EXPECT_EQ(unico(doc, "QRDBTextCPF"), QStringLiteral("00000098765"));
    EXPECT_EQ(unico(doc, "QRLabelOrgao"), u8("Instituto de Física"));
    EXPECT_EQ(unico(doc, "QRDBTextCurso"), u8("Física - Doutorado, Ingresso: 01/03/2005"));
    // No degree registration: no degree title.
    EXPECT_EQ(unico(doc, "QRDBTextTitulacao"), QString());

    // A multidisciplinary program leaves the unit's name blank in the header.
    exec("UPDATE PROGRAMAPG SET IndicadorMultidisciplinar = 'S'");
    exec("INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqRegistroAlunoPG, "
         "CodRegistroAluno, DataInicio) VALUES (701, 1, 1, 17, '2007-02-01')");
    // The first report was prepared before these changes, so a new one is needed to see them.
    rel = prepara({});
    doc = report::layOut(*rel);
    EXPECT_EQ(unico(doc, "QRLabelOrgao"), QString());
    // The degree registration, code 17, brings the title and by itself also makes the situation
    // "TITULADO".
    EXPECT_EQ(unico(doc, "QRDBTextTitulacao"), u8("Doutor em Física"));
    EXPECT_EQ(unico(doc, "QRDBTextSitAluno"), QStringLiteral("TITULADO"));
}

// Laying out without a single record has to work and yield a document, not stop or fail.
TEST_F(HistoricoCursoTest, ALinkWithoutHistoryRowsGivesAnEmptyTranscript)
{
    auto rel = prepara({.pessoa = 702});
    EXPECT_TRUE(rel->Query.isEmpty());
    const report::Document doc = report::layOut(*rel);
    // Joining the texts accepts both outcomes, a name that is not printed and one that is printed
    // blank.
    EXPECT_TRUE(textos(doc, QStringLiteral("QRDBTextNomePessoa")).join(QString()).isEmpty());
    EXPECT_TRUE(linhas(doc).isEmpty());
}

TEST_F(HistoricoCursoTest, RegistrationsOnlyWithTheOption)
{
    exec("INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqRegistroAlunoPG, "
         "CodRegistroAluno, DataInicio) VALUES (701, 1, 1, 21, '2006-03-01')");
    // The registration is there in both rounds, so the option alone decides whether it is printed.
    for (const bool situacao : {true, false}) {
        auto rel = prepara({.situacao = situacao});
        const report::Document doc = report::layOut(*rel);
        EXPECT_EQ(textos(doc, QStringLiteral("QRDBTextRegistro")),
                  situacao ? QStringList{u8("01/03/2006 - Matrícula")} : QStringList())
            << situacao;
    }
}

TEST_F(HistoricoCursoTest, LanguagePhrases)
{
    exec("INSERT INTO IDIOMA (CodIdioma, NomeIdioma) VALUES (1, 'Francês'), (2, 'Alemão'), "
         "(3, 'Inglês')");
    // One record for each path. French counts by equivalence although the proficiency flag is 'N',
    // and shows the equivalence date. German was proven under link 2 while the transcript is of
    // link 1, so it becomes an "Aproveitamento", without its test date. English has neither flag.
    exec("INSERT INTO PROFICIENCIAIDIOMAPG (CodPessoa, NrSeqAlunoCursoPG, CodIdioma, "
         "NrSeqProficienciaPG, Proficiente, IndicadorEquivalencia, DataEquivalencia, DataProva) "
         "VALUES (701, 1, 1, 1, 'N', 'S', '2006-08-14', NULL), "
         "(701, 2, 2, 1, 'S', 'N', NULL, '2004-05-05'), "
         "(701, 1, 3, 1, 'N', 'N', NULL, '2005-05-05')");
    // The English test was failed: not listed.
    exec("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqHistoricoCurso, "
         "CodIdioma, NrSeqProficienciaPG, NrSeqAlunoCursoPGOrigem) VALUES (701, 1, 40, 1, 1, 1), "
         "(701, 1, 41, 2, 1, 2), (701, 1, 42, 3, 1, 1)");
    auto rel = prepara({});
    // The phrase is composed while preparing, so no layout is needed to check it.
    EXPECT_EQ(rel->Idiomas, u8("Equivalência de Francês em 14/08/2006, Aproveitamento de Alemão"));

    relgeral::IdiomaHistorico liberado{
        .Idioma = u8("Inglês"), .DataLiberacao = QDate(2006, 2, 3), .Liberacao = true};
    // A plain test has no word in front: just the language and the test date.
    relgeral::IdiomaHistorico prova{.Idioma = u8("Espanhol"), .DataProva = QDate(2006, 3, 4)};
    // The second argument decides whether a release also says who granted it: 684 adds the "pelo"
    // part after the date, and 10 below leaves the phrase at the date.
    EXPECT_EQ(relgeral::TextoIdiomas({liberado, prova}, 684),
              u8("Liberação de Inglês em 03/02/2006 pelo Rararovaz ar Ivoved , Espanhol em "
                 "04/03/2006"));
    EXPECT_EQ(relgeral::TextoIdiomas({liberado}, 10), u8("Liberação de Inglês em 03/02/2006"));
}

// The flag is settled while preparing, from the data of the unit. Without an index type the label
// is not printed at all, so the test looks for its absence and not for a blank.
TEST_F(HistoricoCursoTest, PerformanceIndexOnlyForAUnitWithTheIndex)
{
    auto rel = prepara({});
    EXPECT_FALSE(rel->MostraIAG);
    EXPECT_TRUE(textos(report::layOut(*rel), QStringLiteral("QRLabelIAG")).isEmpty());

    exec("INSERT INTO TIPOINDICEAPROVEITAMENTO (TipoIndiceAproveitamento) VALUES (1)");
    // Gives grade 'A' the value 4 for unit 10, which the transcript prints with a decimal comma
    // and two places.
    exec("INSERT INTO INDICEAPROVEITAMENTOPG (CodOrgao, TipoIndiceAproveitamento, Conceito, "
         "PeriodoLetivoInicio, Valor) VALUES (10, 1, 'A', 2000011, 4)");
    rel = prepara({});
    EXPECT_TRUE(rel->MostraIAG);
    const report::Document doc = report::layOut(*rel);
    EXPECT_EQ(textos(doc, QStringLiteral("QRLabelIAG")), QStringList{u8("IAG:")});
    EXPECT_EQ(unico(doc, "QRLabelValorIAG"), QStringLiteral("4,00"));
}

// The attendance in the program's form, with two decimals; "-" without one.
TEST_F(HistoricoCursoTest, AttendanceInTheProgramsForm)
{
    exec("UPDATE HISTORICOMATRICULATURMAPG SET Frequencia = 87.5 WHERE CodAtividadeEnsino = 102");
    // Análise was taken in two periods, so the period has to be part of the condition; otherwise
    // the row of 2005/02 would get the attendance too.
    exec("UPDATE HISTORICOMATRICULATURMAPG SET Frequencia = 100 WHERE CodAtividadeEnsino = 100 "
         "AND PeriodoLetivoValidade = 2006012");
    const QStringList frequencias =
        textos(report::layOut(*prepara({})), QStringLiteral("QRDBTextFrequencia"));
    // The first three rows are Topologia, Análise of 2006/01 and Física I; the last one was given
    // no attendance.
    EXPECT_EQ(frequencias.mid(0, 3), QStringList({u8("87,50"), u8("100,00"), u8("-")}));
}

// Only the fake's Sim answer raises the warning. SIM is a different answer and does not count as a
// debt, and a library that stays silent must neither raise the warning nor hold up the transcript.
TEST_F(HistoricoCursoTest, LibraryWarningOnlyOnADebtAnswer)
{
    const struct
    {
        Resposta resposta;
        bool aviso;
    } casos[] = {{Resposta::Sim, true}, {Resposta::SIM, false}, {Resposta::Silencio, false}};
    for (const auto& c : casos) {
        // Set before preparing, because the question goes out during prepara and the outcome is
        // kept in Debito.
        biblioteca.responde(c.resposta);
        QElapsedTimer t;
        t.start();
        auto rel = prepara({});
        // In milliseconds. It bounds the wait in the silent case, where no answer ever ends it.
        EXPECT_LT(t.elapsed(), 3000);
        EXPECT_EQ(rel->Debito, c.aviso);
        const report::Document doc = report::layOut(*rel);
        EXPECT_EQ(!textos(doc, QStringLiteral("QRLabelAviso")).isEmpty(), c.aviso)
            << static_cast<int>(c.resposta);
    }
    // The request is the person's code closed by a dollar sign. value(0) gives an empty array if
    // nothing was asked, so the comparison fails instead of reading past the end.
    EXPECT_EQ(biblioteca.pedidos().value(0), QByteArray("701$"));
}

TEST_F(HistoricoCursoTest, ObservationOfTheCallerAndOfTheLink)
{
    auto rel = prepara({});
    EXPECT_TRUE(rel->Observacao.isEmpty()); // no caller's table: none
    // The caller hands over its text in a temporary table, which belongs to the connection; the
    // report must therefore read through the same db. A missing table is a normal case, as the
    // first report shows.
    db::exec(db, QStringLiteral("CREATE TEMP TABLE ") + alunos::kTabelaHistorico +
                     QStringLiteral(" (Obs VARCHAR(200))"));
    db::exec(db, QStringLiteral("INSERT INTO ") + alunos::kTabelaHistorico +
                     QStringLiteral(" (Obs) VALUES ('Segunda via')"));
    exec("INSERT INTO OBSERVACAOHISTORICOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, Observacao) "
         "VALUES (701, 1, 'Bolsista')");
    rel = prepara({});
    const report::Document doc = report::layOut(*rel);
    EXPECT_EQ(textos(doc, QStringLiteral("QRLabelObservacao")), QStringList{u8("Observação:")});
    // The caller's text comes before the one stored for the link, both under a single heading.
    EXPECT_EQ(textos(doc, QStringLiteral("QRMemoObservacao")),
              QStringList({u8("Segunda via"), u8("Bolsista")}));
}

// With the option every text has its expected value; without it the same items must be missing,
// although the data is the same in both rounds.
TEST_F(HistoricoCursoTest, DissertationWithItsDefenceAndCommitteeOnlyWithTheOption)
{
    // The scope 'S' of this level is what turns the heading into "Dissertação: ". With the level
    // left as it was, ProjectOnlyWhenAskedFor gets "Tese: ".
    exec("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, AmbitoNivelCursoPG) "
         "VALUES (2, 'Mestrado', 'S')");
    exec("UPDATE CURSOPG SET CodNivelCursoPG = 2");
    historicotest::DadosHistorico(db).tese();
    for (const bool banca : {true, false}) {
        auto rel = prepara({.banca = banca});
        // Filled in both rounds: the option governs the printing, not the reading. The assertion
        // ends the test at once when there is no thesis to print.
        ASSERT_TRUE(rel->TeseDoAluno.has_value());
        const report::Document doc = report::layOut(*rel);
        // Joins all texts of the name, whereas unico takes the first. The comparison below
        // therefore also fails if the label is printed more than once.
        const auto mostra = [&](const char* nome) {
            return banca ? textos(doc, QLatin1String(nome)).join(QLatin1Char('|')) : QString();
        };
        EXPECT_EQ(unico(doc, "QRLabelTese"), mostra("QRLabelTese"));
        EXPECT_EQ(unico(doc, "QRLabelTese"), banca ? u8("Dissertação: ") : QString());
        EXPECT_EQ(unico(doc, "QRLabelLinhaDefesa"),
                  banca ? u8("Data de Defesa: 22/11/2006     Conceito Final: A     Situação: "
                             "Aprovada ")
                        : QString());
        // The three columns run in parallel, one entry per examiner: Rui Costa, "Aprovado", UFRJ
        // and then Bruno Lima, "-x-", Qorva. An examiner without a result still needs an entry, or
        // the later ones would move up a line.
        EXPECT_EQ(textos(doc, QStringLiteral("QRMemoExaminadores")).join(QLatin1Char('|')),
                  banca ? u8("Rui Costa|Bruno Lima") : QString());
        EXPECT_EQ(textos(doc, QStringLiteral("QRMemoAvaliacoes")).join(QLatin1Char('|')),
                  banca ? u8("Aprovado|-x-") : QString());
        EXPECT_EQ(textos(doc, QStringLiteral("QRMemoInstituicoes")).join(QLatin1Char('|')),
                  banca ? u8("UFRJ|Qorva") : QString());
        EXPECT_EQ(unico(doc, "QRMemoAtas"), banca ? u8("Ata 12/2006") : QString());
        EXPECT_EQ(unico(doc, "QRLabelDataHomologacao"), banca ? u8("15/01/2007") : QString());
    }
}

TEST_F(HistoricoCursoTest, SandwichStaysNewestFirst)
{
    exec("INSERT INTO PESSOAEXTERNAENSINO (CodPessoaExterna, NomePessoaExterna) VALUES "
         "(5, 'Jean Martin')");
    exec("INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, NomeRegistroAluno) VALUES "
         "(20, 'Saída Sanduíche'), (26, 'Retorno Sanduíche')");
    // Code 20 is a departure and 26 a return. The return names its departure by sequence, here 1,
    // and the two make one stay from 01/09/2005 to 28/02/2006. Departure 3 has no return and is
    // therefore "em curso".
    exec("INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqRegistroAlunoPG, "
         "CodRegistroAluno, DataInicio, CodOrgao, CodExaminadorExterno, "
         "NrSeqRegistroAlunoPGRelaciona) VALUES (701, 1, 1, 20, '2005-09-01', 20, 5, NULL), "
         "(701, 1, 2, 26, '2006-02-28', NULL, NULL, 1), (701, 1, 3, 20, '2007-03-01', NULL, "
         "NULL, NULL)");
    auto rel = prepara({});
    // The stay that began last comes first. Place and advisor are added where the departure has
    // them, so the open stay ends after its date.
    EXPECT_EQ(textos(report::layOut(*rel), QStringLiteral("QRMemoSanduiche")),
              QStringList({u8("Programa Sanduiche: de 01/03/2007 (em curso)."),
                           u8("Programa Sanduiche: de 01/09/2005 até 28/02/2006 na Universidade "
                              "X, orientado por Jean Martin")}));
}

// Without the evaluations their column is empty and the institutions take it.
TEST_F(HistoricoCursoTest, CommitteeWithoutEvaluations)
{
    historicotest::DadosHistorico(db).tese();
    auto rel = prepara({.avaliacao = false});
    const report::Document doc = report::layOut(*rel);
    EXPECT_TRUE(textos(doc, QStringLiteral("QRLabelAvaliacaoTese")).isEmpty());
    EXPECT_TRUE(textos(doc, QStringLiteral("QRMemoAvaliacoes")).isEmpty());
    // These point into doc and stay valid as long as it does; doc is not changed after the search.
    const report::Item* inst = nullptr;
    const report::Item* banca = nullptr;
    for (const report::Page& p : doc.pages)
        for (const report::Item& i : p.items) {
            if (i.name == QLatin1String("QRLabelInstituicaoTese"))
                inst = &i;
            if (i.name == QLatin1String("QRLabelBancaTese"))
                banca = &i;
        }
    ASSERT_NE(inst, nullptr);
    ASSERT_NE(banca, nullptr);
    // The distance between the headings shows that the institutions moved into the free column;
    // checking that the evaluations are gone would not prove it.
    EXPECT_NEAR(inst->rect.left() - banca->rect.left(), 120, 0.01);
}

TEST_F(HistoricoCursoTest, CoTutelleWithItsCountryAndAdvisor)
{
    exec("INSERT INTO ADMINI.PAIS (CodPais, NomePais) VALUES (33, 'França')");
    // The country belongs to the institution, not to the co-tutelle, so it is set on unit 20.
    exec("UPDATE ADMINI.ORGAO SET CodPais = 33 WHERE CodOrgao = 20");
    exec("INSERT INTO PESSOAEXTERNAENSINO (CodPessoaExterna, NomePessoaExterna) VALUES "
         "(5, 'Jean Martin')");
    exec("INSERT INTO COTUTELA (CodPessoa, NrSeqAlunoCursoPG, CodOrgaoInstituicao, "
         "OrientadorExterno) VALUES (701, 1, 20, 5)");
    auto rel = prepara({});
    report::Document doc = report::layOut(*rel);
    EXPECT_EQ(unico(doc, "QRDBTextCoTutela"), u8("Universidade X - França"));
    EXPECT_EQ(unico(doc, "QRDBTextOrientadorCoTutela"), u8("Jean Martin"));
    // Without an advisor the label goes too, so that no heading stands alone, while institution
    // and country remain.
    exec("UPDATE COTUTELA SET OrientadorExterno = NULL");
    rel = prepara({});
    doc = report::layOut(*rel);
    EXPECT_EQ(unico(doc, "QRDBTextCoTutela"), u8("Universidade X - França"));
    EXPECT_TRUE(textos(doc, QStringLiteral("QRLabelOrientadorCoTutela")).isEmpty());
}

TEST_F(HistoricoCursoTest, TeachersAndSpeakersUnderTheirRow)
{
    exec("INSERT INTO ADMINI.ESCOLARIDADE (Escolaridade, DenominacaoEscolaridade) VALUES (9, "
         "'Doutorado')");
    exec("UPDATE ADMINI.PESSOA SET Escolaridade = 9 WHERE CodPessoa = 702");
    exec("INSERT INTO DOCENTETURMA (CodPessoa, NrSeqDocente, CodAtividadeEnsino, CodTurma, "
         "NrSeqTurma, PeriodoLetivoValidade, DataInicio) VALUES (702, 1, 103, 'A', 1, 2006012, "
         "'2006-03-01')");
    exec("INSERT INTO PESSOAEXTERNAENSINO (CodPessoaExterna, NomePessoaExterna) VALUES "
         "(5, 'Jean Martin')");
    exec("INSERT INTO PALESTRANTETURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
         "PeriodoLetivoValidade, NrSeqPalestrante, CodPalestranteExterno, DataInicio, DataFim) "
         "VALUES (103, 'A', 1, 2006012, 1, 5, '2006-03-01', '2006-03-02')");
    // A validated extra activity loses its teacher.
    exec("UPDATE HISTORICOCURSOALUNOPG SET CodTipoValidacao = 2 WHERE NrSeqHistoricoCurso = 20");
    auto rel = prepara({});
    // Under a row the speaker comes before the professor, and the professor's line ends with the
    // degree when one is recorded. Carlos Mendes, listed in the first test, is gone, and both
    // equivalences stay.
    EXPECT_EQ(textos(report::layOut(*rel), QStringLiteral("QRMemoDetalhe")),
              QStringList({u8("Palestrante: Jean Martin"),
                           u8("Professor: Bruno Lima      Titulação: Doutorado"),
                           u8("Equivalente a: 2005/01 - GEO - Geometria"),
                           u8("Equivalente a: 2005/01 - GEO - Geometria")}));
}

// Her dissertation's record also serves as the project, with a project committee.
TEST_F(HistoricoCursoTest, ProjectOnlyWhenAskedFor)
{
    historicotest::DadosHistorico(db).tese();
    // A second committee on the same record, told apart by type 'P'. Its defence date is the one
    // the project line shows, 01/12/2005, while the thesis keeps its own committee.
    exec("INSERT INTO BANCACURSOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, "
         "NrSeqBancaCursoPG, TipoBanca, DataDefesa) VALUES (701, 1, 2, 2, 'P', '2005-12-01')");
    exec("INSERT INTO EXAMINADORBANCACURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
         "NrSeqAcompanhaAtividade, NrSeqBancaCursoPG, NrSeqExaminadorBancaCursoPG, "
         "CodPessoaExaminadorQorva, IndicadorAprovado) VALUES (701, 1, 2, 2, 1, 702, 'S')");
    for (const bool projeto : {true, false}) {
        auto rel = prepara({.projeto = projeto});
        const report::Document doc = report::layOut(*rel);
        EXPECT_EQ(unico(doc, "QRMemoProjeto"), projeto ? u8("Ondas em meios porosos") : QString());
        // The approval comes from the project committee's examiner, inserted above with 'S'.
        EXPECT_EQ(unico(doc, "QRMemoLinhaProjeto"),
                  projeto ? u8("Aprovado: Sim     Data de Inicio: 01/03/2005    Data de Defesa: "
                               "01/12/2005")
                          : QString());
        EXPECT_EQ(unico(doc, "QRMemoExaminadoresProjeto"), projeto ? u8("Bruno Lima") : QString());
        // The thesis still follows.
        EXPECT_EQ(unico(doc, "QRLabelTese"), u8("Tese: "));
    }
}

TEST(LinhaProjeto, ComposedInOrder)
{
    // Two null dates leave no date part. The last argument adds the exemption from defence, which
    // follows the approval.
    EXPECT_EQ(relgeral::LinhaProjeto(u8("N"), QDate(), QDate(), true),
              u8("Aprovado: Não     Dispensado de Defesa "));
    // Without an approval the line begins directly with the date; no separator is left in front.
    EXPECT_EQ(relgeral::LinhaProjeto(QString(), QDate(2005, 3, 1), QDate(), false),
              u8("Data de Inicio: 01/03/2005"));
}

// Parts are joined by five blanks, and a missing part takes its separator with it: without date
// and grade the line starts at "Situação". A thesis that was not approved gets no situation at
// all, and the praise is added to "Aprovada", not printed as a part of its own.
TEST(LinhaDefesa, ComposedInOrderWithoutLeadingBlanks)
{
    const struct
    {
        QDate defesa;
        const char* conceito;
        bool aprovada, louvor;
        const char* linha;
    } casos[] = {
        {QDate(2006, 11, 22), "A", true, false,
         "Data de Defesa: 22/11/2006     Conceito Final: A     Situação: Aprovada "},
        {QDate(2006, 10, 10), "", true, true,
         "Data de Defesa: 10/10/2006     Situação: Aprovada com voto de louvor "},
        {QDate(), "", true, false, "Situação: Aprovada "},
        {QDate(), "B", false, false, "Conceito Final: B"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(relgeral::LinhaDefesa(c.defesa, u8(c.conceito), c.aprovada, c.louvor),
                  u8(c.linha))
            << c.linha;
}

// Every section of her transcript over two pages.
TEST_F(HistoricoCursoTest, TwoPageTranscript)
{
    historicotest::DadosHistorico(db).tese();
    exec("INSERT INTO SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento, CodPessoa) VALUES (1, 702)");
    // The advisor is reached in two steps: the orientation names an accreditation, and the
    // accreditation names person 702.
    exec("INSERT INTO ORIENTACAOPG (CodPessoa, NrSeqAlunoCursoPG, CodSolCredenciamento, "
         "NrSeqOrientacao) VALUES (701, 1, 1, 1)");
    exec("INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqRegistroAlunoPG, "
         "CodRegistroAluno, DataInicio) VALUES (701, 1, 1, 21, '2005-03-01'), "
         "(701, 1, 2, 16, '2007-01-15'), (701, 1, 3, 17, '2007-02-01')");
    exec("INSERT INTO IDIOMA (CodIdioma, NomeIdioma) VALUES (1, 'Francês')");
    exec("INSERT INTO PROFICIENCIAIDIOMAPG (CodPessoa, NrSeqAlunoCursoPG, CodIdioma, "
         "NrSeqProficienciaPG, Proficiente, DataProva) VALUES (701, 1, 1, 1, 'S', '2005-05-05')");
    exec("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqHistoricoCurso, "
         "CodIdioma, NrSeqProficienciaPG, NrSeqAlunoCursoPGOrigem) VALUES (701, 1, 40, 1, 1, 1)");
    exec("INSERT INTO OBSERVACAOHISTORICOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, Observacao) "
         "VALUES (701, 1, 'Bolsista CAPES')");
    exec("INSERT INTO TIPOINDICEAPROVEITAMENTO (TipoIndiceAproveitamento) VALUES (1)");
    exec("INSERT INTO INDICEAPROVEITAMENTOPG (CodOrgao, TipoIndiceAproveitamento, Conceito, "
         "PeriodoLetivoInicio, Valor) VALUES (10, 1, 'A', 2000011, 4)");
    // Enough rows to push the transcript onto a second page; the expected page count depends on
    // this number.
    atividadesExtras(26);
    auto rel = prepara({});
    const report::Document doc = report::layOut(*rel);
    // Checked apart from the comparison below, so a change in length shows up as a plain number.
    EXPECT_EQ(doc.pageCount(), 2);
    testsupport::ExpectGolden(doc, QStringLiteral("historico_curso"));
}

// The headings as the transcript writes them, the attendance's broken over
// two lines, each inside its column ("Instituição" short of the right
// margin), over the first page's rows and again on the pages they go on to.
TEST_F(HistoricoCursoTest, HeadingsAsWrittenEachInsideItsColumnOnEveryPage)
{
    atividadesExtras(60);
    // The report is destroyed at the end of this statement and the document is used after it, so
    // the document has to hold its own items.
    const report::Document doc = report::layOut(*prepara({}));
    relgeraltest::EsperaTitulosDoHistorico(doc);
}

// A long transcript repeats the identification on every page and the column
// headings on the pages rows go on to, rules off each page's last row, has
// "Instituição" over the committee only when an examiner names one, and
// signs once, on the last page.
TEST_F(HistoricoCursoTest, ThreePagesRepeatTheHeadingsAndSignOnce)
{
    historicotest::DadosHistorico(db).tese();
    atividadesExtras(60);
    // The order of the rounds matters: the second one clears the institutions for good, so the
    // round that needs them runs first.
    for (const bool comInstituicao : {true, false}) {
        SCOPED_TRACE(comInstituicao);
        if (!comInstituicao)
            exec("UPDATE PESSOAEXTERNAENSINO SET Instituicao = NULL");
        auto rel = prepara({});
        const report::Document doc = report::layOut(*rel);
        // Must stop the test on failure, as the loop below reads pages 0 to 2 by index.
        ASSERT_EQ(doc.pageCount(), 3);
        int comLinhas = 0;
        for (int p = 0; p < 3; ++p) {
            SCOPED_TRACE(p);
            const report::Page& pagina = doc.pages[std::size_t(p)];
            for (const char* nome :
                 {"QRLabelOrgao", "QRDBTextNomePessoa", "QRDBTextCartao", "QRLabelSituacao"})
                EXPECT_NE(pagina.find(QLatin1String(nome)), nullptr) << nome;
            // A flag for this page; it hides the fixture's function of the same name inside the
            // loop.
            const bool linhas = pagina.find(QStringLiteral("QRDBTextPeriodo")) != nullptr;
            comLinhas += linhas;
            if (p > 0) {
                // Holds in both directions: a later page with rows needs the column headings, and
                // one without rows must not have them.
                EXPECT_EQ(pagina.find(QStringLiteral("QRLabelPaginaPeriodo")) != nullptr, linhas);
            }
            // Two rules under the page's last activity line, and none without one.
            int reguas = 0;
            double ultimaLinha = 0;
            for (const report::Item& i : pagina.items) {
                reguas += i.name == QLatin1String("QRShapeRegua");
                if (i.name == QLatin1String("QRDBTextPeriodo"))
                    ultimaLinha = std::max(ultimaLinha, i.rect.bottom());
            }
            EXPECT_EQ(reguas, linhas ? 2 : 0);
            if (linhas) {
                // The bottom of the lowest row was gathered above, so the order of the items on
                // the page does not matter.
                EXPECT_GT(pagina.find(QStringLiteral("QRShapeRegua"))->rect.top(), ultimaLinha);
            }
        }
        // With rows on fewer than two pages, the check on repeated headings would never meet a
        // page that needs them.
        EXPECT_GE(comLinhas, 2);
        // Comparing with a list of one entry also shows that the signature is not repeated on
        // another page.
        EXPECT_EQ(textos(doc, QStringLiteral("QRLabelSecretaria")), QStringList{u8("Secretaria")});
        EXPECT_NE(doc.pages.back().find(QStringLiteral("QRLabelSecretaria")), nullptr);
        EXPECT_EQ(textos(doc, QStringLiteral("QRLabelInstituicaoTese")).size(),
                  comInstituicao ? 1 : 0);
        // The committee's own heading stays in both rounds, so what disappears is the institution
        // heading and not the whole block.
        EXPECT_EQ(textos(doc, QStringLiteral("QRLabelBancaTese")).size(), 1);
    }
}

} // namespace
