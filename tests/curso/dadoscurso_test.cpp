// The course data module on the demonstration data, with a stand-in for the
// course window.
#include "cursos/dadoscurso.h"
#include "platform/db/dberror.h"
#include "platform/db/sql.h"
#include "platform/util/utf8.h"
#include "schema/demodata.h"
#include "tests/support/fixedclock.h"
#include "tests/support/janelafixture.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <memory>
#include <string>

namespace {

using util::u8;

// A typed null: the value is valid as a qlonglong but isNull() is true. The case tables use it for
// an absent period, line or group.
QVariant nulo()
{
    return QVariant(QMetaType::fromType<qlonglong>());
}

// What the module reads of the course window.
class JanelaTeste : public cursos::IJanelaCurso
{
public:
    // The codes come straight from the public fields below, so a test sets a field before the
    // module asks for it.
    qlonglong CodCursoAtual() const override { return curso; }
    qlonglong CodNivelCursoAtual() const override { return nivel; }
    qlonglong CodProgramaArea() const override { return programaArea; }
    qlonglong CodAreaConcentracaoEscolhida() const override { return areaEscolhida; }
    // No test here chooses a knowledge area, so both of its answers stay empty.
    QString CodAreaConhecimentoEscolhida() const override { return QString(); }
    QString NomeAreaConhecimentoEscolhida() const override { return QString(); }
    // A control without an entry gives an empty text, so a test fills only the controls its path
    // reads.
    QString Texto(const QString& controle) const override { return textos.value(controle); }
    // Written into the same map that Texto reads, so a test can look up what the module put in a
    // control, as is done with ComboPFim.
    void DefineTexto(const QString& controle, const QString& texto) override
    {
        textos[controle] = texto;
    }
    // No test fills datas, so a date asked for here comes back as an invalid QDate.
    QDate Data(const QString& controle) const override { return datas.value(controle); }
    // Only the last control focused is kept, which is enough to compare it with the one control a
    // test left blank.
    void Foca(const QString& controle) override { focado = controle; }

    qlonglong curso = 0;
    qlonglong nivel = 0;
    qlonglong programaArea = 0;
    qlonglong areaEscolhida = 0;
    QHash<QString, QString> textos;
    QHash<QString, QDate> datas;
    QString focado;
};

// The fixture's clock stands still at this moment, so a stored time stamp can be compared for
// equality instead of within a range.
const QDateTime kAgora(QDate(2026, 5, 4), QTime(10, 30));

// A test opens a course with abre or starts one with novoCurso, changes the module's datasets,
// posts them and then calls salva. Posting only queues a row in its dataset; the tables change in
// Salva. That is why the checks after a save go to the database through valor or a select of their
// own.
class CursoTest : public janelatest::JanelaTest
{
protected:
    void SetUp() override
    {
        JanelaTest::SetUp();
        schema::loadDemoData(db, QStringLiteral("demo-senha"));
        // This text is the user code that a new course's UsuarioUltimaAtu must show, there read
        // back as the number 1234.
        principal->usuario.CodPessoa = QStringLiteral("1234");
        dados = std::make_unique<cursos::TDadosCurso>(db);
        // The window and the user are handed over by address, so both have to live as long as the
        // module uses them.
        dados->setJanela(&janela);
        dados->setUsuario(&principal->usuario);
    }

    void TearDown() override
    {
        // The module goes before the base fixture is taken down, because it was built on db and
        // given the user's address in SetUp.
        dados.reset();
        JanelaTest::TearDown();
    }

    // Asks the database and not the module's datasets, so a test sees what was written and not
    // what is merely posted.
    QVariant valor(const QString& sql, const db::Params& p = {})
    {
        return db::selectValue(db, sql, p);
    }

    void abre(qlonglong curso)
    {
        // Set before the opening so that CodCursoAtual agrees with the argument if the module asks
        // the window. Code 0 is used for a course that does not exist yet.
        janela.curso = curso;
        dados->AbreCurso(curso);
    }

    // Posts the row in edit; the texts of the boxes shown meanwhile.
    QStringList posta(db::DataSet& q)
    {
        // Called for its effect alone: boxes shown earlier are dropped, so that the list returned
        // holds only those of this post.
        novasMensagens();
        // Only Abort is caught, since a refusal is read from its boxes. A DbError leaves the
        // helper and fails the test.
        try {
            q.post();
        } catch (const db::Abort&) {
        }
        return novasMensagens();
    }

    // Saves; empty when it went through, else the boxes shown ("abort"
    // when none).
    QStringList salva()
    {
        novasMensagens();
        try {
            dados->Salva();
            return {};
        } catch (const db::Abort&) {
        } catch (const db::DbError& e) {
            // The error's own text is the result here; boxes shown during the same save are not
            // added to it.
            return {e.text()};
        }
        const QStringList m = novasMensagens();
        // The word keeps an abort that showed no box apart from a save that went through, which
        // returns an empty list.
        return m.isEmpty() ? QStringList{QStringLiteral("abort")} : m;
    }

    // Ends course 1's curriculum 2 at a period, posted but not saved.
    void encerraCurriculo2(qlonglong periodo)
    {
        db::DataSet& curriculo = dados->QueryCurriculo;
        // A failed ASSERT leaves only this helper, and the calling test goes on. The locate also
        // makes curriculum 2 the current one, which callers rely on when they look for its
        // activities.
        ASSERT_TRUE(curriculo.locate(QStringLiteral("CodCurriculoPG"), 2));
        curriculo.edit();
        curriculo.field(QStringLiteral("PeriodoLetivoFim")).setValue(periodo);
        curriculo.post();
    }

    // Course 1 given program 1's area 2, as the area's choice fills the row:
    // the area's name and CAPES code as read then; posted, not saved.
    void escolheArea2()
    {
        janela.programaArea = 1;
        janela.areaEscolhida = 2;
        db::DataSet& q = dados->QueryConcentracaoCurso;
        // The new row must be there before the area is chosen, because the choice writes the
        // area's name and code into it.
        q.append();
        ASSERT_TRUE(dados->EscolheAreaPrograma(1, 2));
        q.post();
    }

    // A new course of program 1 with the window's required controls filled.
    void novoCurso(const QString& nome)
    {
        // Opening course 0 gives each call a fresh start, even when an earlier case left a refused
        // row still in insert.
        abre(0);
        janela.textos = {{QStringLiteral("EditNomeCursoPG"), nome},
                         {QStringLiteral("DBEditNivelCursoPG"), u8("Mestrado Acadêmico")},
                         {QStringLiteral("DBEditPrograma"), u8("Matemática")},
                         {QStringLiteral("ComboSituacao"), u8("Em funcionamento")}};
        // Neither row is posted here. Tests post only QueryCursoPG, and the module has to see that
        // this row is saved along with it.
        db::DataSet& qorva = dados->QueryCursoQorva;
        qorva.append();
        qorva.field(QStringLiteral("NomeCurso")).setValue(nome);
        qorva.field(QStringLiteral("AmbitoCurso")).setValue(QStringLiteral("U"));
        // A person is filled in although the scope is U, so that the null found after the save
        // proves the module cleared it.
        qorva.field(QStringLiteral("CodPessoa")).setValue(1);
        qorva.field(QStringLiteral("CodTipoSituacao")).setValue(QStringLiteral("1"));
        db::DataSet& curso = dados->QueryCursoPG;
        curso.append();
        curso.field(QStringLiteral("CodPrograma")).setValue(1);
        // The level is set only on this row, yet the new course's CURSOQORVA row must show it as
        // CodNivelCurso, so the module carries it across.
        curso.field(QStringLiteral("CodNivelCursoPG")).setValue(2);
        // Chosen values the window's boxes no longer show.
        for (const char* c :
             {"CodMesInicioInscricao", "CodMesFimInscricao", "CodMesInicioSelecao",
              "CodMesFimSelecao", "CodPeriodicidadeSelecao", "CodPeriodicidadeInscricao",
              "CodRegimeCurso", "CaducidadeCreditos", "PrazoCarencia"})
            curso.field(QLatin1String(c)).setValue(1);
    }

    // Members are destroyed in reverse order: the module, then the window, and the clock last. The
    // fixed time therefore holds for the module's whole life.
    util::ScopedSeam<db::Clock, testsupport::FixedClock> relogio{kAgora};
    JanelaTeste janela;
    std::unique_ptr<cursos::TDadosCurso> dados;
};

TEST_F(CursoTest, NewCourseWritesBothRowsWithTheNextCode)
{
    // Read before the post, while the new course is in no table. The module is expected to take
    // the highest code plus one.
    const qlonglong codigo =
        valor(QStringLiteral("SELECT MAX(CodCurso) FROM CURSOQORVA")).toLongLong() + 1;
    // The double space and the lower case are deliberate, since the stored name must equal this
    // text exactly, with no tidying on the way.
    const QString nome = u8("Mestrado  profissional em matemática");
    novoCurso(nome);
    ASSERT_TRUE(posta(dados->QueryCursoPG).isEmpty());
    // The code is already in the row after the post, before anything has been saved.
    EXPECT_EQ(dados->QueryCursoPG.field(QStringLiteral("CodCurso")).asInteger(), codigo);
    ASSERT_EQ(salva(), QStringList());

    const db::Params c{{QStringLiteral("C"), codigo}};
    const db::RowSet qorva =
        db::select(db, QStringLiteral("SELECT * FROM CURSOQORVA WHERE CodCurso = :C"), c);
    ASSERT_EQ(qorva.size(), 1);
    EXPECT_EQ(qorva.text(0, QStringLiteral("NomeCurso")), nome);
    EXPECT_EQ(qorva.integer(0, QStringLiteral("CodNivelCurso")), 2);
    // An internal course has no responsible person.
    EXPECT_TRUE(qorva.value(0, QStringLiteral("CodPessoa")).isNull());
    const db::RowSet curso =
        db::select(db, QStringLiteral("SELECT * FROM CURSOPG WHERE CodCurso = :C"), c);
    ASSERT_EQ(curso.size(), 1);
    // Neither stamp was set by the test: the user comes from the principal given in SetUp and the
    // time from the fixed clock.
    EXPECT_EQ(curso.integer(0, QStringLiteral("UsuarioUltimaAtu")), 1234);
    EXPECT_EQ(curso.dateTime(0, QStringLiteral("DataUltimaAtu")), kAgora);
    // novoCurso put a 1 in each of these columns, so a null here means the module emptied them and
    // not that they were never filled.
    for (const char* coluna :
         {"CodMesInicioInscricao", "CodMesFimInscricao", "CodMesInicioSelecao", "CodMesFimSelecao",
          "CodPeriodicidadeSelecao", "CodPeriodicidadeInscricao", "CodRegimeCurso",
          "CaducidadeCreditos", "PrazoCarencia"})
        EXPECT_TRUE(curso.value(0, QLatin1String(coluna)).isNull()) << coluna;
}

TEST_F(CursoTest, CourseWithoutARequiredFieldIsNotPosted)
{
    const struct
    {
        const char* controle;
        // The doubled apostrophes are part of the text shown and are compared as they stand.
        const char* mensagem;
    } casos[] = {
        {"EditNomeCursoPG", "É necessário preencher o campo ''Nome do Curso''."},
        {"DBEditNivelCursoPG", "É necessário preencher o campo ''Nível do Curso''."},
        {"DBEditPrograma", "É necessário preencher o campo ''Programa''."},
        {"ComboSituacao", "É necessário preencher o campo ''Situação''."},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.controle);
        novoCurso(u8("Mestrado em Artes"));
        // Spaces must count as not filled, so a plain test for an empty text would let this case
        // pass. The other three controls stay filled, which is why exactly one box is expected.
        janela.textos[QLatin1String(caso.controle)] = QStringLiteral("   ");
        EXPECT_EQ(posta(dados->QueryCursoPG), QStringList{u8(caso.mensagem)});
        EXPECT_EQ(janela.focado, QLatin1String(caso.controle));
        // The refused row stays in insert, ready to be completed and posted again, and nothing may
        // be queued for the other table meanwhile.
        EXPECT_EQ(dados->QueryCursoPG.state(), db::DataSetState::Insert);
        EXPECT_FALSE(dados->QueryCursoQorva.updatesPending());
    }
}

TEST_F(CursoTest, AFailedCourseSaveLeavesNeitherRow)
{
    const qlonglong codigo =
        valor(QStringLiteral("SELECT MAX(CodCurso) FROM CURSOQORVA")).toLongLong() + 1;
    novoCurso(u8("Mestrado em Artes"));
    ASSERT_TRUE(posta(dados->QueryCursoPG).isEmpty());
    // Set after the post, so that the error strikes during Salva. It takes the place of the
    // CURSOPG write, and whatever the save did for CURSOQORVA must then be undone as well.
    dados->QueryCursoPG.events().updateRecord = [](db::DataSet&,
                                                   db::UpdateKind) -> db::UpdateAction {
        throw db::DbError(db::DbError::Kind::Other, QString(), QStringLiteral("disco cheio"));
    };
    EXPECT_FALSE(salva().isEmpty());
    const db::Params c{{QStringLiteral("C"), codigo}};
    // Looks for the code the course would have had; 0 rows in both tables means the save is all or
    // nothing.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM CURSOQORVA WHERE CodCurso = :C"), c).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM CURSOPG WHERE CodCurso = :C"), c).toInt(),
              0);
    // Kept for another try.
    EXPECT_TRUE(dados->QueryCursoQorva.updatesPending());
    EXPECT_TRUE(dados->QueryCursoPG.updatesPending());
}

TEST_F(CursoTest, CourseAreaRewritesTheProgramAreasCapesCode)
{
    abre(2); // the doctorate of program 1 offers its areas 1 and 2
    db::DataSet& areas = dados->QueryConcentracaoCurso;
    ASSERT_EQ(areas.recordCount(), 2);
    // The second code holds an apostrophe and two hyphens, which would cut short a statement made
    // by joining texts. It comes back unchanged only if it is bound or escaped.
    const struct
    {
        int area;
        const char* codigo;
    } casos[] = {{1, "4.01"}, {2, "12'; --"}};
    for (const auto& caso : casos) {
        ASSERT_TRUE(areas.locate(QStringLiteral("CodAreaConcentracao"), caso.area));
        areas.edit();
        // The code is stored in AREACONCENTRACAO, by program and area, so an edit made on the
        // course's row is looked for there.
        areas.field(QStringLiteral("CodCAPES")).setValue(u8(caso.codigo));
        areas.post();
    }
    ASSERT_EQ(salva(), QStringList());
    for (const auto& caso : casos)
        EXPECT_EQ(valor(QStringLiteral("SELECT CodCAPES FROM AREACONCENTRACAO WHERE "
                                       "CodPrograma = 1 AND CodAreaConcentracao = :A"),
                        {{QStringLiteral("A"), caso.area}})
                      .toString(),
                  u8(caso.codigo));

    // A new course area takes the window's choice, with the program area's
    // name and code as the choice read them; the code stays as read.
    abre(1);
    // Course 1 takes area 2 after course 2 saved a new code for it. The choice must read that new
    // code, or this save would write an older one back over it.
    escolheArea2();
    ASSERT_EQ(salva(), QStringList());
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM CONCENTRACAOCURSO WHERE CodCurso = 1 "
                                   "AND CodPrograma = 1 AND CodAreaConcentracao = 2"))
                  .toInt(),
              1);
    EXPECT_EQ(valor(QStringLiteral("SELECT CodCAPES FROM AREACONCENTRACAO WHERE CodPrograma = 1 "
                                   "AND CodAreaConcentracao = 2"))
                  .toString(),
              u8("12'; --"));
}

// A program area without a CAPES code: the course area's save stores it as
// an empty text, and the row then holds what was stored, so that the next
// save of the same row, without reading it again, is not taken for another
// desk's change.
TEST_F(CursoTest, AnAreaWithoutACapesCodeIsStoredEmptyAndSavedAgain)
{
    exec(QStringLiteral("UPDATE AREACONCENTRACAO SET CodCAPES = NULL WHERE CodPrograma = 1 AND "
                        "CodAreaConcentracao = 1"));
    abre(2);
    db::DataSet& areas = dados->QueryConcentracaoCurso;
    // Two different dates make two real changes to one row. The course is opened outside the loop,
    // so the second save works on what the first left in the dataset.
    for (const QDate fim : {QDate(2024, 3, 1), QDate(2025, 3, 1)}) {
        SCOPED_TRACE(fim.year());
        ASSERT_TRUE(areas.locate(QStringLiteral("CodAreaConcentracao"), 1));
        areas.edit();
        areas.field(QStringLiteral("DataFim")).setValue(QDateTime(fim, QTime(0, 0)));
        areas.post();
        ASSERT_EQ(salva(), QStringList());
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM AREACONCENTRACAO WHERE CodPrograma = "
                                       "1 AND CodAreaConcentracao = 1 AND CodCAPES = ''"))
                      .toInt(),
                  1);
        // The same save writes two tables: the code goes to the program's area and the end date to
        // the course's area.
        EXPECT_EQ(valor(QStringLiteral("SELECT DataFim FROM CONCENTRACAOCURSO WHERE CodCurso = 2 "
                                       "AND CodPrograma = 1 AND CodAreaConcentracao = 1"))
                      .toDate(),
                  fim);
    }
}

TEST_F(CursoTest, RequirementTakesTheNextSequenceOfItsType)
{
    abre(1); // has credits 1 and 2 and the language requirement 1
    // The end period holds the bare separators of an unset period. The posts must accept that as
    // no period and leave the control empty, which is checked after the loop.
    janela.textos = {{QStringLiteral("EditRequisito"), u8("Créditos")},
                     {QStringLiteral("EditValorRequisito"), u8("10")},
                     {QStringLiteral("ComboPInicio"), u8("2020/1 - 1º Semestre")},
                     {QStringLiteral("ComboPFim"), u8("/ -")}};
    // Type 1 already has sequences 1 and 2, so its next is 3; type 2 has only 1 and gets 2; type 4
    // has none and starts at 1. The second row of type 2 gets 3 while the first is only posted, so
    // unsaved rows must count too.
    const struct
    {
        int tipo;
        int sequencia;
    } casos[] = {{1, 3}, {2, 2}, {2, 3}, {4, 1}};
    db::DataSet& req = dados->QueryRequisitoCurso;
    for (const auto& caso : casos) {
        req.append();
        req.field(QStringLiteral("CodRequisitoTitulo")).setValue(caso.tipo);
        req.field(QStringLiteral("ValorRequisito")).setValue(10);
        req.field(QStringLiteral("PeriodoLetivoInicio")).setValue(2020012);
        // With a valid date and an invalid QTime, Qt sets the time to midnight; only the dates are
        // compared after the save.
        req.field(QStringLiteral("DataInicio")).setValue(QDateTime(QDate(2020, 3, 1), QTime()));
        req.field(QStringLiteral("DataFim")).setValue(QDateTime(QDate(2021, 2, 28), QTime()));
        ASSERT_EQ(posta(req), QStringList());
        EXPECT_EQ(req.field(QStringLiteral("Sequencia")).asInteger(), caso.sequencia);
    }
    EXPECT_EQ(janela.textos.value(QStringLiteral("ComboPFim")), QString());
    ASSERT_EQ(salva(), QStringList());
    for (const auto& caso : casos) {
        // The trace joins type and sequence in one number: 23 is type 2, sequence 3.
        SCOPED_TRACE(caso.tipo * 10 + caso.sequencia);
        const db::RowSet r = db::select(
            db,
            QStringLiteral("SELECT DataInicio, DataFim FROM REQUISITOCURSO WHERE CodCurso = 1 "
                           "AND CodRequisitoTitulo = :T AND Sequencia = :S"),
            {{QStringLiteral("T"), caso.tipo}, {QStringLiteral("S"), caso.sequencia}});
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(r.dateTime(0, QStringLiteral("DataInicio")).date(), QDate(2020, 3, 1));
        EXPECT_EQ(r.dateTime(0, QStringLiteral("DataFim")).date(), QDate(2021, 2, 28));
    }
}

TEST_F(CursoTest, ClosingACurriculumClosesItsOpenActivities)
{
    // Curriculum 2 of course 1 is open with open activities; one ends earlier.
    db::exec(db, QStringLiteral("UPDATE ATIVIDADECURRICULARPG SET PeriodoLetivoFim = 2020012 "
                                "WHERE CodCurso = 1 AND CodCurriculoPG = 2 AND "
                                "CodAtividadeEnsino = 9013"));
    abre(1);
    encerraCurriculo2(2024022);
    ASSERT_EQ(salva(), QStringList());
    // Activity 9013 ended at 2020012, before the curriculum, and keeps that end. The other three
    // were open and take the curriculum's 2024022.
    const struct
    {
        int atividade;
        int fim;
    } esperados[] = {{9011, 2024022}, {9012, 2024022}, {9013, 2020012}, {9014, 2024022}};
    for (const auto& e : esperados)
        EXPECT_EQ(valor(QStringLiteral("SELECT PeriodoLetivoFim FROM ATIVIDADECURRICULARPG "
                                       "WHERE CodCurso = 1 AND CodCurriculoPG = 2 AND "
                                       "CodAtividadeEnsino = :A"),
                        {{QStringLiteral("A"), e.atividade}})
                      .toInt(),
                  e.fim)
            << e.atividade;
    // The other curriculum's activities are left alone.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ATIVIDADECURRICULARPG WHERE "
                                   "CodCurso = 1 AND CodCurriculoPG = 1 AND "
                                   "PeriodoLetivoFim = 2015022"))
                  .toInt(),
              3);
}

// The activity's change and the curriculum's end land together: the
// activity is written as the desk left it, then closed with the others.
TEST_F(CursoTest, AnActivityChangedWhileItsCurriculumClosesIsSavedAndClosed)
{
    abre(1);
    encerraCurriculo2(2024022);
    db::DataSet& q = dados->QueryAtividadeCurricular;
    // The activities listed are those of the current curriculum, and encerraCurriculo2 left that
    // at 2.
    ASSERT_TRUE(q.locate(QStringLiteral("CodAtividadeEnsino"), 9012));
    q.edit();
    q.field(QStringLiteral("EtapaAconselhada")).setValue(2);
    q.post();
    ASSERT_EQ(salva(), QStringList());
    // No open activity may remain, so a row with a change of its own is closed like the others.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ATIVIDADECURRICULARPG WHERE CodCurso = 1 "
                                   "AND CodCurriculoPG = 2 AND PeriodoLetivoFim IS NULL"))
                  .toInt(),
              0);
    const db::RowSet r = db::select(
        db, QStringLiteral("SELECT EtapaAconselhada, PeriodoLetivoFim FROM ATIVIDADECURRICULARPG "
                           "WHERE CodCurso = 1 AND CodCurriculoPG = 2 AND "
                           "CodAtividadeEnsino = 9012"));
    ASSERT_EQ(r.size(), 1);
    // Both values are needed: the 2 shows that closing did not undo the desk's change, the period
    // that the change did not keep the row from being closed.
    EXPECT_EQ(r.integer(0, QStringLiteral("EtapaAconselhada")), 2);
    EXPECT_EQ(r.integer(0, QStringLiteral("PeriodoLetivoFim")), 2024022);
}

TEST_F(CursoTest, ActivityPeriodsInsideTheCurriculum)
{
    db::exec(db, QStringLiteral("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, "
                                "NomeAtividadeEnsino, CodOrgao) VALUES (9999, 'Nova', 200)"));
    // The space before the line break and the \r\n belong to the message and are compared too.
    const QString antes = u8("Período de início da atividade não pode ser menor que \r\n"
                             "período de início do currículo!");
    const QString depois =
        u8("Período de fim da atividade não pode ser maior que \r\nperíodo fim do currículo!");
    // Curriculum 1 runs 2004/1 to 2015/2, curriculum 2 from 2016/1 on.
    const struct
    {
        int curriculo;
        int inicio;
        QVariant fim;
        QString mensagem;
    } casos[] = {
        {2, 2016012, nulo(), {}},      {2, 2015022, nulo(), antes}, {1, 2004012, 2015022, {}},
        {1, 2004012, 2016012, depois}, {2, 2016012, 2030012, {}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.inicio);
        // Removes the row an accepted case stored, so that gravadas counts only what the present
        // case wrote.
        db::exec(db, QStringLiteral("DELETE FROM ATIVIDADECURRICULARPG WHERE "
                                    "CodAtividadeEnsino = 9999"));
        abre(1);
        db::DataSet& curriculo = dados->QueryCurriculo;
        ASSERT_TRUE(curriculo.locate(QStringLiteral("CodCurriculoPG"), caso.curriculo));
        // A change of the curriculum in the same save.
        curriculo.edit();
        curriculo.field(QStringLiteral("NomeCurriculo")).setValue(u8("Renomeado"));
        curriculo.post();
        db::DataSet& atividade = dados->QueryAtividadeCurricular;
        // No course or curriculum is set on the new row. It takes them from the curriculum located
        // above, so that locate has to come first.
        atividade.append();
        atividade.field(QStringLiteral("CodAtividadeEnsino")).setValue(9999);
        atividade.field(QStringLiteral("PeriodoLetivoInicio")).setValue(caso.inicio);
        atividade.field(QStringLiteral("PeriodoLetivoFim")).setValue(caso.fim);
        atividade.post();
        // The periods are judged in the save: the post before it goes through even for a case that
        // will be refused.
        const QStringList resultado = salva();
        const db::Params k{{QStringLiteral("K"), caso.curriculo}};
        const int gravadas = valor(QStringLiteral("SELECT COUNT(*) FROM ATIVIDADECURRICULARPG "
                                                  "WHERE CodCurso = 1 AND CodCurriculoPG = :K "
                                                  "AND CodAtividadeEnsino = 9999"),
                                   k)
                                 .toInt();
        const QString nome = valor(QStringLiteral("SELECT NomeCurriculo FROM CURRICULOPG WHERE "
                                                  "CodCurso = 1 AND CodCurriculoPG = :K"),
                                   k)
                                 .toString();
        if (caso.mensagem.isEmpty()) {
            EXPECT_EQ(resultado, QStringList());
            EXPECT_EQ(gravadas, 1);
            EXPECT_EQ(nome, u8("Renomeado"));
        } else {
            EXPECT_EQ(resultado, QStringList{caso.mensagem});
            EXPECT_EQ(gravadas, 0);
            // The rename was valid in itself, so its absence shows that a refused activity holds
            // back the whole save.
            EXPECT_NE(nome, u8("Renomeado"));
        }
        // Closing drops what a refused save left pending. The names are then reset directly in the
        // table, so that the next case's rename is a change again.
        dados->FechaCurso();
        db::exec(db, QStringLiteral("UPDATE CURRICULOPG SET NomeCurriculo = 'Original'"));
    }
}

TEST_F(CursoTest, ChangingAnActivitysStartKeepsRequirementTypeAndGroup)
{
    db::exec(db, QStringLiteral("UPDATE ATIVIDADECURRICULARPG SET CodGrupoAlternativo = 5 "
                                "WHERE CodCurso = 1 AND CodCurriculoPG = 2 AND "
                                "CodAtividadeEnsino = 9011"));
    const QVariant linha = valor(QStringLiteral(
        "SELECT CodLinha FROM ATIVIDADECURRICULARPG WHERE CodCurso = 1 AND CodCurriculoPG = 2 "
        "AND CodAtividadeEnsino = 9011"));
    // Without a line on 9011 the later comparison would prove nothing, so the demonstration data
    // is checked first.
    ASSERT_FALSE(linha.isNull());
    abre(1);
    ASSERT_TRUE(dados->QueryCurriculo.locate(QStringLiteral("CodCurriculoPG"), 2));
    // 9011 has a line and a group, 9012 neither.
    for (int atividade : {9011, 9012}) {
        db::DataSet& q = dados->QueryAtividadeCurricular;
        ASSERT_TRUE(q.locate(QStringLiteral("CodAtividadeEnsino"), atividade));
        q.edit();
        q.field(QStringLiteral("PeriodoLetivoInicio")).setValue(2017012);
        q.post();
    }
    ASSERT_EQ(salva(), QStringList());
    const struct
    {
        int atividade;
        QVariant linha, grupo;
    } esperados[] = {{9011, linha, 5}, {9012, nulo(), nulo()}};
    for (const auto& e : esperados) {
        SCOPED_TRACE(e.atividade);
        const db::Params a{{QStringLiteral("A"), e.atividade}};
        const db::RowSet r = db::select(
            db,
            QStringLiteral("SELECT PeriodoLetivoInicio, PeriodoLetivoFim, CodCarater, "
                           "CodRequisitoTitulo, EtapaAconselhada, CodGrupoAlternativo, CodLinha "
                           "FROM ATIVIDADECURRICULARPG WHERE CodCurso = 1 AND "
                           "CodCurriculoPG = 2 AND CodAtividadeEnsino = :A"),
            a);
        // The query does not ask for a start period, so a row left behind at the old start would
        // show up here as a second one.
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(r.integer(0, QStringLiteral("PeriodoLetivoInicio")), 2017012);
        EXPECT_TRUE(r.value(0, QStringLiteral("PeriodoLetivoFim")).isNull());
        EXPECT_EQ(r.integer(0, QStringLiteral("CodRequisitoTitulo")), 1);
        EXPECT_EQ(r.integer(0, QStringLiteral("CodCarater")), 1);
        EXPECT_EQ(r.integer(0, QStringLiteral("EtapaAconselhada")), 1);
        // For 9012 the missing group must stay null; a 0 written in its place would fail here.
        EXPECT_EQ(r.value(0, QStringLiteral("CodGrupoAlternativo")).isNull(), e.grupo.isNull());
        if (!e.grupo.isNull()) {
            EXPECT_EQ(r.integer(0, QStringLiteral("CodGrupoAlternativo")), e.grupo.toLongLong());
        }
        EXPECT_EQ(r.value(0, QStringLiteral("CodLinha")).isNull(), e.linha.isNull());
    }
}

// Another desk changed the activity since it was read: moving its start is
// refused, the curriculum's change in the same save neither written.
TEST_F(CursoTest, AnActivityAnotherDeskChangedIsNotRewritten)
{
    abre(1);
    db::DataSet& curriculo = dados->QueryCurriculo;
    ASSERT_TRUE(curriculo.locate(QStringLiteral("CodCurriculoPG"), 2));
    curriculo.edit();
    curriculo.field(QStringLiteral("NomeCurriculo")).setValue(u8("Renomeado"));
    curriculo.post();
    db::DataSet& q = dados->QueryAtividadeCurricular;
    ASSERT_TRUE(q.locate(QStringLiteral("CodAtividadeEnsino"), 9012));
    q.edit();
    q.field(QStringLiteral("PeriodoLetivoInicio")).setValue(2017012);
    q.post();
    // Written through a second connection after the module read the row. The column changed is one
    // this desk did not touch, and the save must notice it all the same.
    db::exec(tdb->openConnection(QStringLiteral("outra")),
             QStringLiteral("UPDATE ATIVIDADECURRICULARPG SET EtapaAconselhada = 3 WHERE "
                            "CodCurso = 1 AND CodCurriculoPG = 2 AND CodAtividadeEnsino = 9012"));
    // Lists every row of the activity as start and step, so one comparison before and after the
    // save covers both the values and the number of rows.
    const auto linhas = [this] {
        const db::RowSet r = db::select(
            db, QStringLiteral("SELECT PeriodoLetivoInicio, EtapaAconselhada FROM "
                               "ATIVIDADECURRICULARPG WHERE CodCurso = 1 AND CodCurriculoPG = 2 "
                               "AND CodAtividadeEnsino = 9012"));
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << r.value(i, 0).toString() + QLatin1Char('/') + r.value(i, 1).toString();
        return out;
    };
    const QStringList antes = linhas();
    ASSERT_EQ(antes.size(), 1);
    // Makes sure the other desk's 3 can be seen from this connection before the save is tried.
    EXPECT_TRUE(antes.first().endsWith(QLatin1String("/3")));
    EXPECT_EQ(salva(), QStringList{u8("O registro foi alterado ou excluído por outro usuário; "
                                      "nenhuma linha foi afetada pela alteração.")});
    // The start was neither moved nor stored in a second row, and the other desk's value is still
    // there.
    EXPECT_EQ(linhas(), antes);
    EXPECT_NE(valor(QStringLiteral("SELECT NomeCurriculo FROM CURRICULOPG WHERE CodCurso = 1 AND "
                                   "CodCurriculoPG = 2"))
                  .toString(),
              u8("Renomeado"));
}

TEST_F(CursoTest, SavedCourseDeletesOnlyAReplacedUnusedInstrument)
{
    for (const char* chave : {"DL-A", "DL-B", "DL-C"})
        db::exec(db, QStringLiteral("INSERT INTO ADMINI.DIPLOMALEGAL (DiplomaLegal) VALUES (:K)"),
                 {{QStringLiteral("K"), QString::fromLatin1(chave)}});
    // DL-C is also the instrument of a program.
    db::exec(db,
             QStringLiteral("UPDATE PROGRAMAPG SET DiplomaLegal = 'DL-C' WHERE CodPrograma = 2"));
    // DL-A kept as DL-A is no replacement and stays. Replaced by DL-B it is used nowhere and goes.
    // DL-C is replaced as well but stays, because program 2 still names it.
    const struct
    {
        const char* antigo;
        const char* novo;
        bool antigoFica;
    } casos[] = {{"DL-A", "DL-A", true}, {"DL-A", "DL-B", false}, {"DL-C", "DL-B", true}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string(caso.antigo) + " -> " + caso.novo);
        // Written to the table before the course is opened, so that the module reads it as the
        // instrument the course had.
        db::exec(db, QStringLiteral("UPDATE CURSOPG SET DiplomaLegal = :D WHERE CodCurso = 1"),
                 {{QStringLiteral("D"), QString::fromLatin1(caso.antigo)}});
        abre(1);
        // Posting an existing course needs the same four controls as a new one, so they are filled
        // here too.
        janela.textos = {{QStringLiteral("EditNomeCursoPG"), u8("Mestrado em Matemática")},
                         {QStringLiteral("DBEditNivelCursoPG"), u8("Mestrado Acadêmico")},
                         {QStringLiteral("DBEditPrograma"), u8("Matemática")},
                         {QStringLiteral("ComboSituacao"), u8("Em funcionamento")}};
        dados->QueryCursoPG.edit();
        dados->QueryCursoPG.field(QStringLiteral("DiplomaLegal"))
            .setValue(QString::fromLatin1(caso.novo));
        ASSERT_EQ(posta(dados->QueryCursoPG), QStringList());
        ASSERT_EQ(salva(), QStringList());
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ADMINI.DIPLOMALEGAL "
                                       "WHERE DiplomaLegal = :K"),
                        {{QStringLiteral("K"), QString::fromLatin1(caso.antigo)}})
                      .toInt(),
                  caso.antigoFica ? 1 : 0);
        // Puts a deleted instrument back, so that each case starts with all three in the table.
        if (!caso.antigoFica)
            db::exec(db,
                     QStringLiteral("INSERT INTO ADMINI.DIPLOMALEGAL (DiplomaLegal) "
                                    "VALUES (:K)"),
                     {{QStringLiteral("K"), QString::fromLatin1(caso.antigo)}});
    }
}

TEST_F(CursoTest, DemonstrationCourseOpensWithItsDetails)
{
    abre(2);
    EXPECT_EQ(dados->QueryCursoPG.field(QStringLiteral("NomeCurso")).asString(),
              u8("Doutorado em Matemática"));
    EXPECT_EQ(dados->QueryConcentracaoCurso.recordCount(), 2);
    EXPECT_EQ(dados->QueryAreaConhecimento.recordCount(), 1);
    EXPECT_EQ(dados->QueryHistoricoCurso.recordCount(), 2);
    EXPECT_EQ(dados->QueryRequisitoCurso.recordCount(), 4);
    EXPECT_EQ(dados->QueryRequisito.recordCount(), 2);
    EXPECT_EQ(dados->QueryCurriculo.recordCount(), 3);
    // The listed period text of an unset end is the bare separators.
    ASSERT_TRUE(dados->QueryCurriculo.locate(QStringLiteral("CodCurriculoPG"), 2));
    EXPECT_EQ(dados->QueryCurriculo.field(QStringLiteral("PeriodoFim")).asString().trimmed(),
              u8("/ -"));
    // Counted after the locate above, so these six are the activities of curriculum 2.
    EXPECT_EQ(dados->QueryAtividadeCurricular.recordCount(), 6);
    // The window's level is 0 until a test sets it, so it is given before the grids are filled.
    janela.nivel = 1;
    dados->PreencheGrids();
    EXPECT_EQ(dados->MemoryDataRequisitoCurso.recordCount(), 4);
    const int nivel = dados->MemoryDataRequisitoNivel.recordCount();
    // A second call adds to the memory tables instead of replacing their rows: the course's 4
    // requirements become 8, and the level's count doubles likewise.
    dados->PreencheGrids();
    EXPECT_EQ(dados->MemoryDataRequisitoCurso.recordCount(), 8);
    EXPECT_EQ(dados->MemoryDataRequisitoNivel.recordCount(), 2 * nivel);
}

} // namespace
