#include "ensino/formmatriculaporturma.h"
#include "ensino/janelas.h"
#include "frame/direitos.h"
#include "platform/ui/dbgrid.h"
#include "tests/ensino/ensinofixture.h"
#include "tests/ensino/outramesa.h"
#include "tests/ensino/texto.h"
#include "tests/support/construtores.h"
#include "tests/support/falhasimulada.h"
#include "tests/support/fixedclock.h"
#include "tests/support/janelafixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QToolButton>

namespace {

using ensino::TFormMatriculaPorTurma;

// A null is empty on both engines.
QString texto(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

// The boxes' texts, readable where a check fails.
std::string textos(const QStringList& mensagens)
{
    return mensagens.join(QStringLiteral(" | ")).toStdString();
}

const QDate kHoje(2026, 6, 15);
constexpr int kPeriodoMatriculaTurma = 2026012;
constexpr int kAtividade = 1000;
const QString kEsgotado = u8("Número de vagas oferecidas esgotado!");
const QString kSucesso = u8("Matrícula efetuada com sucesso!");
const QColor kVerde(204, 255, 204);
const QColor kVermelho(255, 153, 153);

// Program 1 of unit 10 offers Harmonia (1000), class A, with three places in
// the first half of 2026. Its students Ana (501), Bruno (502), Carla (503)
// and Diego (504) take course 100; Bruno and Carla are enrolled, Diego has a
// grade (with his history row). Eva (601) takes course 200 of program 2
// (unit 20); Fábio (602) takes course 201, kept by unit 20 but of program 1.
// Gabi (701) is a special student of unit 10.
class MatriculaPorTurmaTest : public janelatest::JanelaTest
{
protected:
    void SetUp() override
    {
        JanelaTest::SetUp();
        ensino::RegistraJanelas(*principal);
        principal->acao(QStringLiteral("ActionMatricPorTurma"))->setEnabled(true);
        principal->usuario.EscopoTotal = true;
        principal->usuario.CodPessoa = QStringLiteral("900");
        frame::criaTabelaDireitos(principalDb, {frame::EscopoOrgao{1, QStringLiteral("H")}},
                                  {frame::Permissao{QStringLiteral("gerencia"), true, true, true}});
        using namespace testsupport;
        insere(db, Unidade{.codigo = 1, .nome = u8("Universidade")});
        insere(db, Unidade{.codigo = 10, .nome = u8("PROGRAMA A"), .superior = 1});
        insere(db, Unidade{.codigo = 20, .nome = u8("PROGRAMA B"), .superior = 1});
        exec(u8("INSERT INTO TIPOPERIODO (CodTipoPeriodo, SiglaPeriodo, OrdemPeriodo, "
                "DenominacaoTipoPeriodo) VALUES (1, 'S', 1, '1º Semestre'), (2, 'S', 2, "
                "'2º Semestre')"));
        for (const int p : {2020012, kPeriodoMatriculaTurma})
            db::exec(db,
                     u8("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, AnoPeriodo, SiglaPeriodo, "
                        "OrdemPeriodo, CodTipoPeriodo) VALUES (:C, :A, 'S', 1, 1)"),
                     {{QStringLiteral("C"), p}, {QStringLiteral("A"), p / 1000}});
        exec(u8("INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao, PeriodoLetivoPrograma) VALUES "
                "(1, 10, 2020012), (2, 20, 2020012)"));
        exec(u8("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
                "AmbitoNivelCursoPG) VALUES (2, 'Mestrado Acadêmico', 'S')"));
        insere(db,
               Curso{.codigo = 100, .nome = u8("Música"), .programa = 1, .nivel = 2, .orgao = 10});
        insere(db,
               Curso{.codigo = 200, .nome = u8("Física"), .programa = 2, .nivel = 2, .orgao = 20});
        insere(db, Curso{.codigo = 201,
                         .nome = u8("Música Aplicada"),
                         .programa = 1,
                         .nivel = 2,
                         .orgao = 20});
        for (const auto& [codigo, nome, curso] : {std::tuple{501, "ANA", 100},
                                                  {502, "BRUNO", 100},
                                                  {503, "CARLA", 100},
                                                  {504, "DIEGO", 100},
                                                  {601, "EVA", 200},
                                                  {602, "FABIO", 201},
                                                  {701, "GABI", 0}}) {
            insere(db, Pessoa{codigo, u8(nome)});
            if (curso)
                db::exec(db,
                         u8("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, "
                            "DataIngresso) VALUES (:P, 1, :C, '2025-03-01')"),
                         {{QStringLiteral("P"), codigo}, {QStringLiteral("C"), curso}});
        }
        exec(u8("INSERT INTO ALUNODISCIPLINAPG (CodPessoa, NrSeqAlunoDisciplinaPG, "
                "CodTipoVinculo, DataInicio, PeriodoLetivoInicio, CodOrgao) VALUES (701, 3, "
                "'1', '2025-03-01', 2020012, 10)"));
        ensinotest::tiposRelacao(db);
        ensinotest::atividade(db, kAtividade, 'D', {{2020012}}, 10);
        ensinotest::turma(db, kAtividade, "A", 2020012);
        ensinotest::oferecimento(db, kAtividade, kPeriodoMatriculaTurma);
        vagas(3);
        for (const int p : {502, 503})
            ensinotest::matricula(
                db, {.pessoa = p, .atividade = kAtividade, .periodo = kPeriodoMatriculaTurma});
        ensinotest::matricula(db, {.pessoa = 504,
                                   .atividade = kAtividade,
                                   .periodo = kPeriodoMatriculaTurma,
                                   .tipo = 2,
                                   .conceito = "A"});
        exec(u8("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                "NrSeqHistoricoCurso, PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, "
                "NrSeqTurma) VALUES (504, 1, 1, 2026012, 1000, 'A', 1)"));
    }

    void vagas(int n)
    {
        db::exec(db, QStringLiteral("UPDATE HISTORICOTURMA SET NrVagasOferecidas = :N"),
                 {{QStringLiteral("N"), n}});
    }

    TFormMatriculaPorTurma* abre()
    {
        aciona("ActionMatricPorTurma");
        auto* j = qobject_cast<TFormMatriculaPorTurma*>(ativa());
        if (!j)
            throw std::runtime_error("no enrolment-by-class window");
        j->resize(900, 700);
        settle();
        return j;
    }

    template <class T = QLineEdit> T* controle(TFormMatriculaPorTurma* j, const char* nome)
    {
        T* c = j->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }

    void escolhePelo(TFormMatriculaPorTurma* j, const char* botao, const char* campo,
                     const QVariant& valor)
    {
        dialogos->addScript([=](QDialog& d) { escolheNaPesquisa(d, u8(campo), valor); });
        controle<QToolButton>(j, botao)->click();
        voltaDoDialogo();
    }

    // Program, period, activity and class chosen; the kind's list shown.
    TFormMatriculaPorTurma* lista(const char* tipo = "RBRegular", qlonglong origem = 0)
    {
        TFormMatriculaPorTurma* j = abre();
        escolhePelo(j, "EditProgramaButton", "CodOrgao", 10);
        escolhePelo(j, "EditPeriodoButton", "CodPeriodoLetivo", kPeriodoMatriculaTurma);
        escolhePelo(j, "EditAtividadeButton", "CodAtividadeEnsino", kAtividade);
        escolhePelo(j, "EditTurmaButton", "CodTurma", QStringLiteral("A"));
        controle<QRadioButton>(j, tipo)->click();
        if (origem)
            escolhePelo(j, "EditProgramaOrigemButton", "CodOrgao", origem);
        controle<QPushButton>(j, "BotaoVizualiza")->click();
        settle();
        return j;
    }

    // A double click on the student's row.
    void marca(TFormMatriculaPorTurma* j, int pessoa)
    {
        auto* grade = controle<ui::DBGrid>(j, "GridAlunos");
        ASSERT_TRUE(j->QueryAlunos.locate(QStringLiteral("CodPessoa"), pessoa)) << pessoa;
        const QModelIndex i = grade->model()->index(j->QueryAlunos.recNo() - 1, 1);
        grade->scrollTo(i);
        const QRect r = grade->visualRect(i);
        ASSERT_TRUE(grade->viewport()->rect().contains(r.center()));
        QTest::mousePress(grade->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, r.center());
        settle();
    }

    // A filter's box switched from the keyboard.
    void alterna(TFormMatriculaPorTurma* j, const char* nome)
    {
        QTest::keyClick(controle<QGroupBox>(j, nome), Qt::Key_Space);
        settle();
    }

    // "name:enrolled" of each row shown.
    static QString linhas(TFormMatriculaPorTurma* j)
    {
        QStringList out;
        db::DataSet& q = j->QueryAlunos;
        for (int i = 0; i < q.recordCount(); ++i)
            out << q.valueAt(i, q.fieldIndex(QStringLiteral("NomePessoa"))).toString() +
                       QLatin1Char(':') +
                       q.valueAt(i, q.fieldIndex(QStringLiteral("Matriculado"))).toString();
        return out.join(QLatin1Char(' '));
    }

    QColor cor(TFormMatriculaPorTurma* j, int pessoa)
    {
        db::DataSet& q = j->QueryAlunos;
        for (int i = 0; i < q.recordCount(); ++i)
            if (q.valueAt(i, q.fieldIndex(QStringLiteral("CodPessoa"))).toInt() == pessoa)
                return j->CorDaLinha(i);
        return {};
    }

    QString vagasMostradas(TFormMatriculaPorTurma* j)
    {
        return controle<QLabel>(j, "LabelOferecidas")->text() + QLatin1Char('/') +
               controle<QLabel>(j, "LabelOcupadas")->text();
    }

    // "person:link:special link:relation" of the class's rows.
    QString matriculas()
    {
        const db::RowSet r = db::select(
            db, u8("SELECT CodPessoa, NrSeqAlunoCursoPG, NrSeqAlunoDisciplinaPG, TipoRelacao "
                   "FROM HISTORICOMATRICULATURMAPG ORDER BY CodPessoa"));
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << QStringLiteral("%1:%2:%3:%4")
                       .arg(texto(r.value(i, 0)), texto(r.value(i, 1)), texto(r.value(i, 2)),
                            texto(r.value(i, 3)));
        return out.join(QLatin1Char(' '));
    }

    // "person:link:user" of the course-history rows.
    QString historicos()
    {
        const db::RowSet r =
            db::select(db, u8("SELECT CodPessoa, NrSeqAlunoCursoPG, UsuarioUltimaAtu FROM "
                              "HISTORICOCURSOALUNOPG ORDER BY CodPessoa"));
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << QStringLiteral("%1:%2:%3")
                       .arg(texto(r.value(i, 0)), texto(r.value(i, 1)), texto(r.value(i, 2)));
        return out.join(QLatin1Char(' '));
    }

    // The web enrolment of unit 10 running now.
    void matriculaWeb()
    {
        for (const int tipo : {59, 60})
            db::exec(db,
                     u8("INSERT INTO EVENTOACADEMICO (CodPeriodoLetivo, CodOrgao, CodTipoEvento, "
                        "DataHoraInicio, DataHoraFim) VALUES (2026012, 10, :T, :I, :F)"),
                     {{QStringLiteral("T"), tipo},
                      {QStringLiteral("I"), QDateTime(kHoje.addDays(-2), QTime(8, 0))},
                      {QStringLiteral("F"), QDateTime(kHoje.addDays(2), QTime(18, 0))}});
    }

    util::ScopedSeam<db::Clock, testsupport::FixedClock> relogio{QDateTime(kHoje, QTime(10, 0))};
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
};

// Three places, three taken: no new mark until an enrolled student is marked
// for removal; counters, colours and filters follow the marks, and the save
// enrols the regular student with a history row and removes the graded one
// with his.
TEST_F(MatriculaPorTurmaTest, MarksStayWithinThePlacesAndTheSaveEnrolsAndRemoves)
{
    TFormMatriculaPorTurma* j = lista();
    EXPECT_EQ(linhas(j), u8("ANA:N BRUNO:S CARLA:S DIEGO:S"));
    EXPECT_EQ(vagasMostradas(j), u8("3/3"));
    novasMensagens();

    marca(j, 501);
    EXPECT_EQ(novasMensagens(), QStringList{kEsgotado});
    EXPECT_EQ(cor(j, 501), QColor(Qt::white));
    EXPECT_EQ(cor(j, 502), kVerde);

    marca(j, 504);
    EXPECT_EQ(vagasMostradas(j), u8("3/2"));
    EXPECT_EQ(cor(j, 504), kVermelho);
    marca(j, 501);
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(vagasMostradas(j), u8("3/3"));
    EXPECT_EQ(cor(j, 501), kVerde);
    EXPECT_TRUE(controle<QLabel>(j, "LabelOcupadas")->styleSheet().contains(u8("red")));
    // Unmarking gives the place back.
    marca(j, 501);
    EXPECT_EQ(vagasMostradas(j), u8("3/2"));
    marca(j, 501);

    alterna(j, "GroupBox1");
    EXPECT_EQ(linhas(j), u8("ANA:N BRUNO:S CARLA:S"));
    alterna(j, "GroupBox2");
    EXPECT_EQ(linhas(j), u8("DIEGO:S"));
    alterna(j, "GroupBox2");
    EXPECT_EQ(j->QueryAlunos.recordCount(), 4);

    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{kSucesso});
    EXPECT_EQ(matriculas(), u8("501:1::6 502:1::6 503:1::6"));
    EXPECT_EQ(historicos(), u8("501:1:900"));
    EXPECT_EQ(linhas(j), u8("ANA:S BRUNO:S CARLA:S DIEGO:N"));
    EXPECT_EQ(vagasMostradas(j), u8("3/3"));
}

// Another program's student gets the row on his course link and no history
// row; "Outro Programa" leaves out the chosen program's courses kept by the
// other unit. A special student gets the row on his special link.
TEST_F(MatriculaPorTurmaTest, OtherProgramAndSpecialStudentsGetTheirOwnLink)
{
    vagas(10);
    TFormMatriculaPorTurma* j = lista("RBOutroPrograma", 20);
    EXPECT_EQ(linhas(j), u8("EVA:N"));
    marca(j, 601);
    novasMensagens();
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{kSucesso});

    controle<QRadioButton>(j, "RBEspecial")->click();
    controle<QPushButton>(j, "BotaoVizualiza")->click();
    EXPECT_EQ(linhas(j), u8("GABI:N"));
    marca(j, 701);
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{kSucesso});
    EXPECT_EQ(matriculas(), u8("502:1::6 503:1::6 504:1::2 601:1::6 701::3:6"));
    EXPECT_EQ(historicos(), u8("504:1:"));
}

// What another desk did after the list was read refuses the student with
// its own message, naming him; the list then shows what is stored, with the
// mark kept while his row is as it was marked.
TEST_F(MatriculaPorTurmaTest, AnotherDesksChangesRefuseTheStudentWithTheirOwnMessage)
{
    vagas(4);
    TFormMatriculaPorTurma* j = lista();
    marca(j, 501);
    // The other desk takes the last place.
    ensinotest::matricula(
        db, {.pessoa = 601, .atividade = kAtividade, .periodo = kPeriodoMatriculaTurma});
    novasMensagens();
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{kEsgotado + u8("\nAlunos não matriculados: ANA.")});
    EXPECT_EQ(linhas(j), u8("ANA:N BRUNO:S CARLA:S DIEGO:S"));
    EXPECT_EQ(cor(j, 501), kVerde) << "still marked";
    EXPECT_EQ(vagasMostradas(j), u8("4/5"));
    exec(u8("DELETE FROM HISTORICOMATRICULATURMAPG WHERE CodPessoa = 601"));

    // The other desk enrolled Ana meanwhile (in a row that takes no place).
    controle<QPushButton>(j, "BotaoVizualiza")->click();
    marca(j, 501);
    ensinotest::matricula(
        db, {.pessoa = 501, .atividade = kAtividade, .periodo = kPeriodoMatriculaTurma, .tipo = 4});
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("Não é possível matricular a mesma pessoa mais de uma vez \nem uma "
                             "mesma turma em um mesmo período!\nAlunos não matriculados: ANA.")});
    EXPECT_EQ(linhas(j), u8("ANA:S BRUNO:S CARLA:S DIEGO:S"));
    EXPECT_EQ(cor(j, 501), kVerde) << "enrolled, no longer marked";
    exec(u8("DELETE FROM HISTORICOMATRICULATURMAPG WHERE CodPessoa = 501"));

    // Any other failure is worded as such, and nothing of the row stays.
    controle<QPushButton>(j, "BotaoVizualiza")->click();
    marca(j, 501);
    {
        testsupport::FalhaAoInserir falha(principalDb, QStringLiteral("HISTORICOCURSOALUNOPG"));
        aciona("ActionSalvar");
    }
    const QStringList ditas = novasMensagens();
    ASSERT_EQ(ditas.size(), 1);
    EXPECT_TRUE(ditas.first().contains(u8("falha simulada"))) << ditas.first().toStdString();
    EXPECT_EQ(matriculas(), u8("502:1::6 503:1::6 504:1::2"));
    EXPECT_EQ(linhas(j), u8("ANA:N BRUNO:S CARLA:S DIEGO:S"));
}

// A removal deletes the enrolment only as the list read it: a grade,
// attendance or relation another desk gave it since, or its removal by
// another desk, refuses the student (named, his mark kept) and leaves his
// rows as they are; with no other desk, the row and its history row go.
TEST_F(MatriculaPorTurmaTest, ARemovalRefusesWhatAnotherDeskDidToTheEnrolmentSinceTheList)
{
    const QString recusa = u8("O registro foi alterado ou excluído por outro usuário; nenhuma "
                              "linha foi afetada pela exclusão.\nMatrículas não excluídas: "
                              "BRUNO.");
    const struct
    {
        const char* caso;
        const char* outraMesa; // what the other desk does to Bruno's row; none when null
        const char* bruno;     // his row after the save: relation/grade/attendance, history rows
        bool recusada;
    } casos[] = {
        {"no other desk", nullptr, "", false},
        {"a grade", "UPDATE HISTORICOMATRICULATURMAPG SET Conceito = 'B' WHERE CodPessoa = 502",
         "6/B/9000 1", true},
        {"attendance", "UPDATE HISTORICOMATRICULATURMAPG SET Frequencia = 75 WHERE CodPessoa = 502",
         "6//7500 1", true},
        {"a relation", "UPDATE HISTORICOMATRICULATURMAPG SET TipoRelacao = 2 WHERE CodPessoa = 502",
         "2//9000 1", true},
        {"deleted", "DELETE FROM HISTORICOMATRICULATURMAPG WHERE CodPessoa = 502", " 1", true},
    };
    const auto bruno = [this] {
        const db::RowSet r = db::select(
            db, u8("SELECT TipoRelacao, Conceito, CAST(Frequencia * 100 AS INTEGER) FROM "
                   "HISTORICOMATRICULATURMAPG WHERE CodPessoa = 502"));
        const int historicos =
            db::selectValue(db, u8("SELECT COUNT(*) FROM HISTORICOCURSOALUNOPG WHERE "
                                   "CodPessoa = 502"))
                .toInt();
        QString linha;
        if (!r.isEmpty())
            linha = QStringLiteral("%1/%2/%3")
                        .arg(texto(r.value(0, 0)), texto(r.value(0, 1)), texto(r.value(0, 2)));
        return historicos ? linha + QStringLiteral(" %1").arg(historicos) : linha;
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        exec(u8("DELETE FROM HISTORICOCURSOALUNOPG WHERE CodPessoa = 502"));
        exec(u8("DELETE FROM HISTORICOMATRICULATURMAPG WHERE CodPessoa = 502"));
        ensinotest::matricula(
            db, {.pessoa = 502, .atividade = kAtividade, .periodo = kPeriodoMatriculaTurma});
        exec(u8("UPDATE HISTORICOMATRICULATURMAPG SET Frequencia = 90 WHERE CodPessoa = 502"));
        exec(u8("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                "NrSeqHistoricoCurso, PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, "
                "NrSeqTurma) VALUES (502, 1, 1, 2026012, 1000, 'A', 1)"));
        TFormMatriculaPorTurma* j = lista();
        marca(j, 502);
        EXPECT_EQ(cor(j, 502), kVermelho);
        if (c.outraMesa) {
            ensinotest::OutraMesa outra(tdb->entry());
            outra.grava([&c](const QSqlDatabase& conexao) { db::exec(conexao, u8(c.outraMesa)); });
        }
        novasMensagens();
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList{c.recusada ? recusa : kSucesso});
        EXPECT_EQ(bruno(), u8(c.bruno));
        EXPECT_EQ(matriculas().remove(QRegularExpression(u8("502:\\S* ?"))),
                  u8("503:1::6 504:1::2"))
            << "the others as they were";
        // The list shows what is stored; a refused student keeps his mark
        // while his row is still there.
        const bool ficou = c.recusada && QByteArray(c.outraMesa).startsWith("UPDATE");
        EXPECT_EQ(cor(j, 502), ficou ? kVermelho : QColor(Qt::white));
    }
}

// Students saved one by one: the first refused does not stop the others,
// and those refused keep their marks and are named.
TEST_F(MatriculaPorTurmaTest, EveryMarkedStudentIsTriedAndTheRefusedAreNamed)
{
    for (const auto& [codigo, nome] : {std::pair{505, "ELISA"}, std::pair{506, "GUI"}}) {
        testsupport::insere(db, testsupport::Pessoa{codigo, u8(nome)});
        db::exec(db,
                 u8("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, "
                    "DataIngresso) VALUES (:P, 1, 100, '2025-03-01')"),
                 {{QStringLiteral("P"), codigo}});
    }
    vagas(5);
    TFormMatriculaPorTurma* j = lista();
    for (const int p : {502, 501, 505, 506})
        marca(j, p);
    EXPECT_EQ(vagasMostradas(j), u8("5/5"));
    // Meanwhile another desk enrols Ana (in a row that takes no place) and
    // Eva and Fábio, who take the last places.
    ensinotest::OutraMesa outra(tdb->entry());
    outra.grava([](const QSqlDatabase& c) {
        for (const auto& [pessoa, tipo] : {std::pair{501, 4}, std::pair{601, 6}, std::pair{602, 6}})
            ensinotest::matricula(c, {.pessoa = pessoa,
                                      .atividade = kAtividade,
                                      .periodo = kPeriodoMatriculaTurma,
                                      .tipo = tipo});
    });
    novasMensagens();
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("Não é possível matricular a mesma pessoa mais de uma vez \nem uma "
                             "mesma turma em um mesmo período!\nAlunos não matriculados: ANA."
                             "\n\nNúmero de vagas oferecidas esgotado!\nAlunos não "
                             "matriculados: GUI.")});
    EXPECT_EQ(matriculas(), u8("501:1::4 503:1::6 504:1::2 505:1::6 601:1::6 602:1::6"));
    EXPECT_EQ(historicos(), u8("504:1: 505:1:900"));
    EXPECT_EQ(linhas(j), u8("ANA:S BRUNO:N CARLA:S DIEGO:S ELISA:S GUI:N"));
    EXPECT_EQ(cor(j, 506), kVerde) << "Gui keeps his mark";
    EXPECT_EQ(cor(j, 501), kVerde) << "Ana is enrolled, unmarked";
    EXPECT_EQ(vagasMostradas(j), u8("5/6"));
}

// The session ends as the list is read again after the last student's commit
// (PostgreSQL): the student refused is named and keeps his mark, the one
// stored is told as stored and listed as enrolled, and saving again does the
// refused one only.
TEST_F(MatriculaPorTurmaTest, ASessionLostAsTheListIsReadAgainTellsEachStudent)
{
    if (testsupport::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "a SQLite connection has no server session to lose";
    // Read through the table's stand-in from the start, as the removal
    // compares the row as the list read it.
    cortaAposGravar(u8("HISTORICOMATRICULATURMAPG"));
    vagas(4);
    TFormMatriculaPorTurma* j = lista();
    marca(j, 502);
    marca(j, 501);
    // Another desk grades Bruno since the list: his removal is refused.
    exec(u8("UPDATE HISTORICOMATRICULATURMAPG SET Conceito = 'B' WHERE CodPessoa = 502"));
    cortaQuando(u8("SELECT COUNT(*) > 0 FROM HISTORICOMATRICULATURMAPG_GUARDADA WHERE CodPessoa = "
                   "501"));
    novasMensagens();
    aciona("ActionSalvar");
    EXPECT_EQ(textos(novasMensagens()),
              textos({u8("O registro foi alterado ou excluído por outro usuário; nenhuma linha "
                         "foi afetada pela exclusão.\nMatrículas não excluídas: BRUNO."),
                      salvosSemSessao()}));
    EXPECT_EQ(matriculas(), u8("501:1::6 502:1::6 503:1::6 504:1::2"));
    EXPECT_EQ(linhas(j), u8("ANA:S BRUNO:S CARLA:S DIEGO:S"));
    EXPECT_EQ(cor(j, 501), kVerde) << "Ana is enrolled, unmarked";
    EXPECT_EQ(cor(j, 502), kVermelho) << "Bruno keeps his mark";
    EXPECT_EQ(vagasMostradas(j), u8("4/3"));

    aciona("ActionSalvar");
    EXPECT_EQ(textos(novasMensagens()), textos({kSucesso}));
    EXPECT_EQ(matriculas(), u8("501:1::6 503:1::6 504:1::2"));
    EXPECT_EQ(historicos(), u8("501:1:900 504:1:"));
}

// Another desk closes the class after the list was read: nobody is changed,
// the marks stay.
TEST_F(MatriculaPorTurmaTest, AClassClosedBeforeTheSaveChangesNobody)
{
    vagas(10);
    TFormMatriculaPorTurma* j = lista();
    marca(j, 501);
    marca(j, 502);
    ensinotest::OutraMesa outra(tdb->entry());
    outra.grava([](const QSqlDatabase& c) {
        db::exec(c, u8("UPDATE HISTORICOTURMA SET IndicadorFechamentoTurma = 'S'"));
    });
    novasMensagens();
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("A turma Atividade 1000 - (AT1000) esta Fechada!\n Não é permitida "
                             "qualquer alteração relacionada a esta Turma!")});
    EXPECT_EQ(matriculas(), u8("502:1::6 503:1::6 504:1::2"));
    EXPECT_EQ(historicos(), u8("504:1:"));
    EXPECT_EQ(cor(j, 501), kVerde);
    EXPECT_EQ(cor(j, 502), kVermelho);
}

// The web enrolment opened after the list was read blocks the save; at the
// period's choice it blocks the list.
TEST_F(MatriculaPorTurmaTest, WebEnrolmentBlocksTheSaveAndTheList)
{
    vagas(10);
    TFormMatriculaPorTurma* j = lista();
    marca(j, 501);
    matriculaWeb();
    novasMensagens();
    aciona("ActionSalvar");
    const QString web =
        u8("Não é possível realizar matrícula!\nMatricula sendo realizada via WEB!");
    EXPECT_EQ(novasMensagens(), QStringList{web});
    EXPECT_EQ(matriculas(), u8("502:1::6 503:1::6 504:1::2"));

    TFormMatriculaPorTurma* outra = abre();
    escolhePelo(outra, "EditProgramaButton", "CodOrgao", 10);
    escolhePelo(outra, "EditPeriodoButton", "CodPeriodoLetivo", kPeriodoMatriculaTurma);
    EXPECT_EQ(novasMensagens(), QStringList{web});
    EXPECT_FALSE(controle<QPushButton>(outra, "BotaoVizualiza")->isEnabled());
}

// An ingress range that ends before it starts is refused; a range keeps the
// students who entered within it.
TEST_F(MatriculaPorTurmaTest, TheIngressRange)
{
    exec(u8("UPDATE ALUNOCURSOPG SET DataIngresso = '2024-03-01' WHERE CodPessoa = 502"));
    TFormMatriculaPorTurma* j = lista();
    auto* inicio = controle(j, "DateEdit1");
    auto* fim = controle(j, "DateEdit2");
    novasMensagens();
    QTest::keyClicks(inicio, u8("01012025"));
    QTest::keyClicks(fim, u8("01122024"));
    EXPECT_EQ(novasMensagens(), QStringList{u8("Data inválida!")});
    EXPECT_EQ(fim->text(), u8("//"));
    controle<QPushButton>(j, "BotaoVizualiza")->click();
    EXPECT_EQ(linhas(j), u8("ANA:N CARLA:S DIEGO:S"));

    // A day the calendar does not have is refused as well, in either box.
    for (QLineEdit* caixa : {inicio, fim})
        for (const char* dia : {"29022025", "31042025"}) {
            caixa->clear();
            novasMensagens();
            QTest::keyClicks(caixa, u8(dia));
            EXPECT_EQ(novasMensagens(), QStringList{u8("Data inválida!")}) << dia;
            EXPECT_EQ(caixa->text(), u8("//")) << dia;
        }

    // Only an end: from the earliest ingress on.
    inicio->clear();
    QTest::keyClicks(fim, u8("01012025"));
    controle<QPushButton>(j, "BotaoVizualiza")->click();
    EXPECT_EQ(linhas(j), u8("BRUNO:S"));
}

} // namespace

namespace {

// A user who does not see every unit finds the one program he handles under
// the enrolled-students code already chosen, and the search offers only the
// programs of this window's rights.
TEST_F(MatriculaPorTurmaTest, WithoutFullScopeTheProgramFollowsTheRights)
{
    principal->usuario.EscopoTotal = false;
    db::exec(principalDb, QStringLiteral("DROP TABLE DIREITOSORGAOPG"));
    frame::criaTabelaDireitos(
        principalDb, {frame::EscopoOrgao{10, QStringLiteral("E")}},
        {frame::Permissao{QStringLiteral("pg0162")}, frame::Permissao{QStringLiteral("pg0189")}});
    TFormMatriculaPorTurma* j = abre();
    EXPECT_EQ(controle(j, "EditPrograma")->text(), u8("PROGRAMA A"));

    QStringList oferecidos;
    dialogos->addScript([&](QDialog& d) {
        db::DataSet& l = *d.findChild<ui::DBGrid*>(QStringLiteral("Grid"))->dataSource()->dataSet();
        for (int i = 0; i < l.recordCount(); ++i)
            oferecidos << texto(l.valueAt(i, l.fieldIndex(QStringLiteral("CodOrgao"))));
        escolheNaPesquisa(d, QStringLiteral("CodOrgao"), 10);
    });
    controle<QToolButton>(j, "EditProgramaButton")->click();
    voltaDoDialogo();
    EXPECT_EQ(oferecidos, QStringList{u8("10")});
}

} // namespace
