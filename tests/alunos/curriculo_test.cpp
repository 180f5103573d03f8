#include "alunos/abacurriculo.h"
#include "alunos/formpessoa.h"
#include "alunos/janelas.h"
#include "frame/direitos.h"
#include "platform/ui/dbgrid.h"
#include "tests/alunos/textos.h"
#include "tests/support/construtores.h"
#include "tests/support/digita.h"
#include "tests/support/falhasimulada.h"
#include "tests/support/fixedclock.h"
#include "tests/support/janelafixture.h"
#include "tests/support/linhaescolhida.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace {

using alunos::TFormPessoa;

using alunostest::u8;

const QString kAberto = u8("O currículo anterior deve estar fechado! \r\nPara isto, selecione "
                           "um período letivo de fim!");
const QString kSemPeriodo =
    u8("O Periodo Letivo anterior ao atual precisa ser cadastrado! Verifique!");

// Ana (501) and Bruno (502) entered course 100 in March 2023, Bruno in its
// concentration area 2. The course has four curricula: one ended in 2022,
// before their ingress; two of area 1 (2023 to 2024, and from 2024 on); one
// of area 2. Semesters are registered from 2022 to 2025.
class CurriculoTest : public janelatest::JanelaTest
{
protected:
    void SetUp() override
    {
        JanelaTest::SetUp();
        alunos::RegistraJanelas(*principal);
        principal->acao(QStringLiteral("ActionPessoa"))->setEnabled(true);
        principal->usuario.EscopoTotal = true;
        principal->usuario.CodPessoa = QStringLiteral("501");
        frame::criaTabelaDireitos(principalDb, {frame::EscopoOrgao{1, QStringLiteral("H")}},
                                  {frame::Permissao{QStringLiteral("gerencia"), true, true, true}});
        using namespace testsupport;
        insere(db, Unidade{.codigo = 1, .nome = u8("Universidade")});
        insere(db, Unidade{.codigo = 10, .nome = u8("Unidade A"), .superior = 1});
        insere(db, Programa{.codigo = 1, .orgao = 10});
        exec(u8("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
                "AmbitoNivelCursoPG) VALUES (2, 'Mestrado Acadêmico', 'S')"));
        insere(db,
               Curso{.codigo = 100, .nome = u8("Música"), .programa = 1, .nivel = 2, .orgao = 10});
        exec(u8("INSERT INTO TIPOALUNO (CodTipoAluno, NomeTipoAluno) VALUES (1, 'Regular')"));
        for (const auto& [codigo, nome] : {std::pair{501, "ANA ALUNA"}, {502, "BRUNO ALUNO"}})
            db::exec(db,
                     u8("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, NomeConsulta) VALUES "
                        "(:C, :N, :N)"),
                     {{QStringLiteral("C"), codigo}, {QStringLiteral("N"), u8(nome)}});
        exec(u8("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, DataIngresso, "
                "CodTipoAluno, CodAreaConcentracao) VALUES (501, 1, 100, '2023-03-01', 1, NULL), "
                "(502, 1, 100, '2023-03-01', 1, 2)"));
        exec(u8("INSERT INTO ALUNO (CodPessoa) VALUES (501), (502)"));
        exec(u8("INSERT INTO TIPOPERIODO (CodTipoPeriodo, SiglaPeriodo, OrdemPeriodo, "
                "DenominacaoTipoPeriodo) VALUES (1, 'S', 1, '1º Semestre'), "
                "(2, 'S', 2, '2º Semestre')"));
        for (int ano = 2022; ano <= 2025; ++ano)
            for (int ordem = 1; ordem <= 2; ++ordem)
                db::exec(db,
                         u8("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, AnoPeriodo, "
                            "SiglaPeriodo, OrdemPeriodo, CodTipoPeriodo) VALUES "
                            "(:C, :A, 'S', :O, :O)"),
                         {{QStringLiteral("C"), periodo(ano, ordem)},
                          {QStringLiteral("A"), ano},
                          {QStringLiteral("O"), ordem}});
        exec(u8("INSERT INTO CURRICULOPG (CodCurso, CodCurriculoPG, NomeCurriculo, "
                "PeriodoLetivoInicio, PeriodoLetivoFim, CodAreaConcentracao) VALUES "
                "(100, 1, 'Currículo 2022', 2022011, 2022021, NULL), "
                "(100, 2, 'Currículo 2023', 2023011, 2024021, 1), "
                "(100, 3, 'Currículo 2024', 2024011, NULL, 1), "
                "(100, 4, 'Currículo Área 2', 2023011, NULL, 2)"));
    }

    static int periodo(int ano, int ordem) { return ano * 1000 + ordem * 10 + 1; }

    // A stored curriculum of Ana's link; an end of 0 leaves it open.
    void curriculo(int codigo, int inicio, const char* dataInicio, int fim = 0,
                   const char* dataFim = nullptr)
    {
        db::exec(db,
                 u8("INSERT INTO ALUNOCURRICULOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, "
                    "CodCurriculoPG, PeriodoLetivoInicio, DataInicio, PeriodoLetivoFim, DataFim) "
                    "VALUES (501, 1, 100, :K, :I, :DI, :F, :DF)"),
                 {{QStringLiteral("K"), codigo},
                  {QStringLiteral("I"), inicio},
                  {QStringLiteral("DI"),
                   QDateTime(QDate::fromString(u8(dataInicio), Qt::ISODate), QTime(0, 0))},
                  {QStringLiteral("F"), fim ? QVariant(fim) : QVariant(QMetaType::fromType<int>())},
                  {QStringLiteral("DF"),
                   dataFim ? QVariant(QDateTime(QDate::fromString(u8(dataFim), Qt::ISODate),
                                                QTime(0, 0)))
                           : QVariant(QMetaType::fromType<QDateTime>())}});
    }

    // The student's window on "Estrutura Curricular".
    void abre(qlonglong codigo, const char* nome)
    {
        dialogos->addScript([codigo, nome](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("EditAcha"))->setText(u8(nome));
            d.findChild<QPushButton*>(QStringLiteral("btLocaliza"))->click();
            escolheNaPesquisa(d, QStringLiteral("CodPessoa"), codigo);
        });
        aciona("ActionPessoa");
        voltaDoDialogo();
        ASSERT_NE(janela(), nullptr);
        janela()->PageControlAluno()->setCurrentIndex(TFormPessoa::AbaCurriculo);
        settle();
        novasMensagens();
    }

    TFormPessoa* janela() const
    {
        for (QMdiSubWindow* sub : principal->mdiArea()->subWindowList())
            if (auto* j = qobject_cast<TFormPessoa*>(sub->widget()))
                return j;
        return nullptr;
    }

    template <class T = QLineEdit> T* campo(const char* nome) const
    {
        T* c = janela()->Curriculo()->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }

    db::DataSet& lista() { return janela()->Curriculo()->QueryCurriculo; }

    // A picker's button, then the row whose field holds the value.
    void escolhe(const char* botao, const char* chave, const QVariant& valor)
    {
        dialogos->addScript([=](QDialog& d) { escolheNaPesquisa(d, u8(chave), valor); });
        campo<QToolButton>(botao)->click();
        voltaDoDialogo();
    }

    // The curricula the picker offers, by code.
    QList<qlonglong> oferecidos()
    {
        QList<qlonglong> codigos;
        dialogos->addScript([&codigos](QDialog& d) {
            db::DataSet& linhas =
                *d.findChild<ui::DBGrid*>(QStringLiteral("Grid"))->dataSource()->dataSet();
            for (linhas.first(); !linhas.eof(); linhas.next())
                codigos << linhas.field(QStringLiteral("CodCurriculoPG")).asInteger();
            d.reject();
        });
        campo<QToolButton>("BotaoComboEdit5")->click();
        voltaDoDialogo();
        return codigos;
    }

    // What was there is cleared first; nothing typed leaves the field empty.
    static void digita(QLineEdit* edit, const QString& texto)
    {
        testsupport::foca(edit);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        edit->home(false);
        QTest::keyClicks(edit, texto);
    }

    // Ana's stored curricula as "curriculum:start-end start date-end date".
    QStringList gravados()
    {
        const db::RowSet r =
            db::select(db, u8("SELECT CodCurriculoPG, PeriodoLetivoInicio, PeriodoLetivoFim, "
                              "DataInicio, DataFim FROM ALUNOCURRICULOPG WHERE CodPessoa = 501 "
                              "ORDER BY PeriodoLetivoInicio"));
        QStringList linhas;
        for (int i = 0; i < r.size(); ++i) {
            const QVariant fim = r.value(i, QStringLiteral("PeriodoLetivoFim"));
            linhas << QStringLiteral("%1:%2-%3 %4-%5")
                          .arg(r.text(i, QStringLiteral("CodCurriculoPG")),
                               r.text(i, QStringLiteral("PeriodoLetivoInicio")),
                               fim.isNull() ? QString() : fim.toString(),
                               r.date(i, QStringLiteral("DataInicio")).toString(Qt::ISODate),
                               r.date(i, QStringLiteral("DataFim")).toString(Qt::ISODate));
        }
        return linhas;
    }

    // Every column of the list with its heading whole and in sight.
    void confereColunasAVista()
    {
        auto* grade = campo<ui::DBGrid>("DBGrid4");
        const QHeaderView* cabecalho = grade->horizontalHeader();
        const int vista = cabecalho->viewport()->width();
        const QFontMetrics metricas(cabecalho->font());
        const int margem = cabecalho->style()->pixelMetric(QStyle::PM_HeaderMargin);
        int vistas = 0;
        for (int c = 0; c < cabecalho->count(); ++c) {
            if (cabecalho->isSectionHidden(c))
                continue;
            ++vistas;
            const QString titulo = grade->model()->headerData(c, Qt::Horizontal).toString();
            const int inicio = cabecalho->sectionViewportPosition(c);
            const int fim = inicio + cabecalho->sectionSize(c);
            EXPECT_GE(inicio, 0) << titulo.toStdString();
            EXPECT_LE(fim, vista) << titulo.toStdString() << " ends at " << fim
                                  << ", the grid showing " << vista;
            EXPECT_GE(cabecalho->sectionSize(c), metricas.horizontalAdvance(titulo) + 2 * margem)
                << titulo.toStdString();
        }
        EXPECT_EQ(vistas, 2);
    }

    util::ScopedSeam<db::Clock, testsupport::FixedClock> relogio{
        QDateTime(QDate(2026, 6, 15), QTime(10, 0))};
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
};

// The first curriculum of a link proposes no period and starts on the
// ingress date; picked and saved, it is stored with its period texts shown.
TEST_F(CurriculoTest, FirstCurriculumStartsOnTheIngressDate)
{
    abre(501, "ANA");
    EXPECT_EQ(barra(), QStringLiteral("11100"));
    aciona("ActionNovo");
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(campo("DBDateEdit1")->text(), u8("01/03/2023"));
    EXPECT_EQ(campo("RxDBComboEdit6")->text(), QString());
    escolhe("BotaoComboEdit5", "CodCurriculoPG", 2);
    EXPECT_EQ(campo("RxDBComboEdit5")->text(), u8("2 - Currículo 2023"));
    escolhe("BotaoComboEdit6", "CodPeriodoLetivo", periodo(2023, 1));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(gravados(), QStringList{u8("2:2023011- 2023-03-01-")});
    EXPECT_EQ(lista().state(), db::DataSetState::Browse);
    EXPECT_EQ(campo("RxDBComboEdit6")->text(), u8("2023/1"));
}

// Novo proposes the period after the last row's end: order 2 of the same
// year after order 1, order 1 of the next year after order 2, nothing (with
// its message) when that period is not registered.
TEST_F(CurriculoTest, NovoProposesThePeriodAfterTheLastEnd)
{
    const struct
    {
        int fim;
        QString proposto;
        QStringList mensagens;
    } casos[] = {
        {periodo(2023, 1), u8("2023/2"), {}},
        {periodo(2023, 2), u8("2024/1"), {}},
        {periodo(2025, 2), QString(), {kSemPeriodo}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fim);
        exec(u8("DELETE FROM ALUNOCURRICULOPG"));
        curriculo(2, periodo(2023, 1), "2023-03-01", c.fim, "2025-12-20");
        abre(501, "ANA");
        aciona("ActionNovo");
        EXPECT_EQ(novasMensagens(), c.mensagens);
        EXPECT_EQ(lista().state(), db::DataSetState::Insert);
        EXPECT_EQ(campo("RxDBComboEdit6")->text(), c.proposto);
        EXPECT_TRUE(lista().field(QStringLiteral("DataInicio")).isNull());
        aciona("ActionCancelar");
        janela()->close();
        settle();
    }
}

// While a curriculum has no end, Novo is refused, also when the row shown
// is an earlier, closed one; the list shows name and start period.
TEST_F(CurriculoTest, NovoIsRefusedWhileOneIsOpen)
{
    curriculo(2, periodo(2023, 1), "2023-03-01", periodo(2023, 2), "2023-12-20");
    curriculo(3, periodo(2024, 1), "2024-03-01");
    abre(501, "ANA");
    const struct
    {
        int linha;
        const char* nome;
        const char* inicio;
    } casos[] = {{2, "Currículo 2024", "2024/1"}, {1, "Currículo 2023", "2023/1"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        lista().setRecNo(c.linha);
        aciona("ActionNovo");
        EXPECT_EQ(novasMensagens(), QStringList{kAberto});
        EXPECT_EQ(lista().state(), db::DataSetState::Browse);
        EXPECT_EQ(barra(), QStringLiteral("11100"));
        // The row shown stays.
        EXPECT_EQ(lista().field(QStringLiteral("NomeCurriculo")).asString(), u8(c.nome));
        EXPECT_EQ(lista().field(QStringLiteral("PeriodoInicioAluno")).asString(), u8(c.inicio));
    }
}

// The save's rules in order, each refusing with its message and writing
// nothing; the row stays in insert.
TEST_F(CurriculoTest, RulesRefuseTheSave)
{
    const struct Caso
    {
        const char* nome;
        bool curriculo = true;
        int inicio = 0;
        const char* dataInicio = "01/03/2023";
        int fim = 0;
        const char* dataFim = nullptr;
        int novoInicio = 0; // the start chosen again once the end is set
        const char* mensagem;
    } casos[] = {
        {.nome = "no curriculum", .curriculo = false, .mensagem = "Selecione um currículo!"},
        {.nome = "no start period", .mensagem = "Selecione um período letivo de início!"},
        {.nome = "no start date",
         .inicio = periodo(2023, 1),
         .dataInicio = nullptr,
         .mensagem = "Selecione uma data de início!"},
        {.nome = "end period without date",
         .inicio = periodo(2023, 1),
         .fim = periodo(2024, 1),
         .mensagem = "Selecione uma data de fim!"},
        {.nome = "end date without period",
         .inicio = periodo(2023, 1),
         .dataFim = "01/07/2024",
         .mensagem = "Selecione um período de fim!"},
        {.nome = "start date before the start period's year",
         .inicio = periodo(2024, 1),
         .dataInicio = "01/12/2023",
         .mensagem = "Data início não é válida para o período selecionado!"},
        {.nome = "end date before the start date",
         .inicio = periodo(2023, 1),
         .fim = periodo(2023, 2),
         .dataFim = "01/02/2023",
         .mensagem = "Data de início deve ser menor que data de saída!"},
        {.nome = "end period below the start",
         .inicio = periodo(2023, 1),
         .dataInicio = "01/03/2024",
         .fim = periodo(2023, 2),
         .dataFim = "01/07/2024",
         .novoInicio = periodo(2024, 1),
         .mensagem = "Período de início não pode ser maior que o de fim!"},
        {.nome = "end date before the end period's year",
         .inicio = periodo(2023, 1),
         .fim = periodo(2025, 1),
         .dataFim = "01/07/2024",
         .mensagem = "Data fim não é válida para o período selecionado!"},
    };
    abre(501, "ANA");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        aciona("ActionNovo");
        if (c.curriculo)
            escolhe("BotaoComboEdit5", "CodCurriculoPG", 2);
        if (c.inicio)
            escolhe("BotaoComboEdit6", "CodPeriodoLetivo", c.inicio);
        digita(campo("DBDateEdit1"), c.dataInicio ? u8(c.dataInicio) : QString());
        if (c.fim)
            escolhe("BotaoComboEdit7", "CodPeriodoLetivo", c.fim);
        if (c.dataFim)
            digita(campo("DBDateEdit2"), u8(c.dataFim));
        if (c.novoInicio)
            escolhe("BotaoComboEdit6", "CodPeriodoLetivo", c.novoInicio);
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList{u8(c.mensagem)});
        EXPECT_EQ(gravados(), QStringList());
        EXPECT_EQ(lista().state(), db::DataSetState::Insert);
        aciona("ActionCancelar");
        novasMensagens();
    }
}

// The pickers: the curricula of the link's course that did not end before
// the ingress year, of the link's area when it has one; the periods only
// once a curriculum is chosen.
TEST_F(CurriculoTest, PickersOfferTheLinksCurricula)
{
    abre(501, "ANA");
    aciona("ActionNovo");
    campo<QToolButton>("BotaoComboEdit6")->click();
    EXPECT_EQ(novasMensagens(), QStringList{u8("Selecione um currículo!")});
    EXPECT_EQ(oferecidos(), (QList<qlonglong>{2, 3, 4}));
    aciona("ActionCancelar");
    janela()->close();
    settle();
    abre(502, "BRUNO");
    aciona("ActionNovo");
    EXPECT_EQ(oferecidos(), QList<qlonglong>{4});
    aciona("ActionCancelar");
}

// An edit that changes the curriculum replaces the stored row; when the
// insert fails, the old row stays, the row stays in edit as typed, and one
// message says so.
TEST_F(CurriculoTest, EditReplacesTheRowOrLeavesTheOldOne)
{
    curriculo(2, periodo(2023, 1), "2023-03-01");
    abre(501, "ANA");
    aciona("ActionAlterar");
    escolhe("BotaoComboEdit5", "CodCurriculoPG", 3);
    escolhe("BotaoComboEdit6", "CodPeriodoLetivo", periodo(2024, 1));
    digita(campo("DBDateEdit1"), u8("01/03/2024"));
    {
        testsupport::FalhaAoInserir falha(principalDb, QStringLiteral("ALUNOCURRICULOPG"));
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens().size(), 1);
        EXPECT_EQ(gravados(), QStringList{u8("2:2023011- 2023-03-01-")});
        EXPECT_EQ(lista().state(), db::DataSetState::Edit);
        EXPECT_EQ(campo("RxDBComboEdit5")->text(), u8("3 - Currículo 2024"));
    }
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(gravados(), QStringList{u8("3:2024011- 2024-03-01-")});
    EXPECT_EQ(lista().state(), db::DataSetState::Browse);
}

// A closed curriculum followed by a later one keeps its end period in an
// edit; the last one may change it.
TEST_F(CurriculoTest, EndPeriodOfAnEarlierRowIsKept)
{
    curriculo(2, periodo(2023, 1), "2023-03-01", periodo(2023, 2), "2023-12-20");
    curriculo(3, periodo(2024, 1), "2024-03-01", periodo(2024, 2), "2024-12-20");
    abre(501, "ANA");
    lista().first();
    aciona("ActionAlterar");
    EXPECT_FALSE(campo<QToolButton>("BotaoComboEdit7")->isEnabled());
    EXPECT_TRUE(campo<QToolButton>("BotaoComboEdit6")->isEnabled());
    aciona("ActionCancelar");
    lista().last();
    aciona("ActionAlterar");
    EXPECT_TRUE(campo<QToolButton>("BotaoComboEdit7")->isEnabled());
    escolhe("BotaoComboEdit7", "CodPeriodoLetivo", periodo(2025, 1));
    digita(campo("DBDateEdit2"), u8("30/06/2025"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(gravados(), (QStringList{u8("2:2023011-2023021 2023-03-01-2023-12-20"),
                                       u8("3:2024011-2025011 2024-03-01-2025-06-30")}));
}

// Excluir asks first: No keeps the row, Yes removes it; on an empty list
// there is nothing to delete.
TEST_F(CurriculoTest, DeleteAsksAndRemovesTheRow)
{
    curriculo(2, periodo(2023, 1), "2023-03-01");
    abre(501, "ANA");
    messages->answer(QMessageBox::No);
    aciona("ActionExcluir");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Confirma exclusão?")});
    EXPECT_EQ(gravados().size(), 1);
    messages->answer(QMessageBox::Yes);
    aciona("ActionExcluir");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Confirma exclusão?")});
    EXPECT_EQ(gravados(), QStringList());
    EXPECT_TRUE(lista().isEmpty());
    aciona("ActionExcluir");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Não há registros para exclusão!")});
}

// The session ends at the first reading of the curricula once the delete is
// committed (PostgreSQL): told as a record deleted, once; the list shows what
// is stored, where the next Excluir finds nothing to delete.
TEST_F(CurriculoTest, ADeleteWhoseListCannotBeReadIsToldAsDone)
{
    if (testsupport::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "a SQLite connection has no server session to lose";
    curriculo(2, periodo(2023, 1), "2023-03-01");
    abre(501, "ANA");
    cortaAposGravar(u8("ALUNOCURRICULOPG"));
    cortaQuando(u8("SELECT COUNT(*) = 0 FROM ALUNOCURRICULOPG_GUARDADA"));
    novasMensagens();
    messages->answer(QMessageBox::Yes);
    aciona("ActionExcluir");
    const QStringList m = novasMensagens();
    ASSERT_EQ(m.size(), 2) << m.join(u'|').toStdString();
    EXPECT_EQ(m.first(), u8("Confirma exclusão?"));
    EXPECT_TRUE(m.last().startsWith(u8("O registro foi excluído, mas a janela não pôde ser "
                                       "atualizada")))
        << m.last().toStdString();
    EXPECT_EQ(gravados(), QStringList());
    EXPECT_TRUE(lista().isEmpty());
    aciona("ActionExcluir");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Não há registros para exclusão!")});
}

// An edit and a deletion find the curriculum as it was read: another desk's
// change or removal between the read and the save is refused with the usual
// message, worded by what the person did (the edit is written as a delete and
// an insert, and still reads as an edit), and nothing is written (an edit
// stays in edit with what was typed); this desk's own edit and deletion go
// through.
TEST_F(CurriculoTest, AnotherDesksChangeIsRefusedNotWrittenOver)
{
    const struct
    {
        const char* nome;
        const char* outraMesa;
        QStringList ficam;
    } outras[] = {
        {"closed by another desk",
         "UPDATE ALUNOCURRICULOPG SET PeriodoLetivoFim = 2023021, DataFim = '2023-12-20'",
         {u8("2:2023011-2023021 2023-03-01-2023-12-20")}},
        {"removed by another desk", "DELETE FROM ALUNOCURRICULOPG", {}},
    };
    // The size the main window starts with, and a name longer than the list.
    principal->resize(1024, 700);
    settle();
    exec(u8("UPDATE CURRICULOPG SET NomeCurriculo = 'Currículo 2023 de Música: Performance, "
            "Composição e Educação Musical' WHERE CodCurriculoPG = 2"));
    for (const bool exclui : {false, true}) {
        for (const auto& c : outras) {
            SCOPED_TRACE(std::string(c.nome) + (exclui ? ", deleted here" : ", edited here"));
            exec(u8("DELETE FROM ALUNOCURRICULOPG"));
            curriculo(2, periodo(2023, 1), "2023-03-01");
            abre(501, "ANA");
            confereColunasAVista();
            if (exclui) {
                exec(u8(c.outraMesa));
                messages->answer(QMessageBox::Yes);
                aciona("ActionExcluir");
            } else {
                aciona("ActionAlterar");
                digita(campo("DBDateEdit1"), u8("02/03/2023"));
                exec(u8(c.outraMesa));
                aciona("ActionSalvar");
            }
            const QStringList caixas = novasMensagens();
            ASSERT_FALSE(caixas.isEmpty());
            EXPECT_EQ(caixas.last(),
                      u8("O registro foi alterado ou excluído por outro usuário; nenhuma linha foi "
                         "afetada pela %1.")
                          .arg(exclui ? u8("exclusão") : u8("alteração")));
            EXPECT_EQ(gravados(), c.ficam);
            if (!exclui) {
                EXPECT_EQ(lista().state(), db::DataSetState::Edit);
                EXPECT_EQ(campo("DBDateEdit1")->text(), u8("02/03/2023"));
                // The list keeps both its columns in sight.
                confereColunasAVista();
                aciona("ActionCancelar");
            } else {
                // The rows as they now stand.
                EXPECT_EQ(lista().recordCount(), c.ficam.size());
            }
            janela()->close();
            settle();
            novasMensagens();
        }
    }

    exec(u8("DELETE FROM ALUNOCURRICULOPG"));
    curriculo(2, periodo(2023, 1), "2023-03-01");
    abre(501, "ANA");
    aciona("ActionAlterar");
    digita(campo("DBDateEdit1"), u8("02/03/2023"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(gravados(), QStringList{u8("2:2023011- 2023-03-02-")});
    messages->answer(QMessageBox::Yes);
    aciona("ActionExcluir");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Confirma exclusão?")});
    EXPECT_EQ(gravados(), QStringList());
}

// A date saved, then another typed in a new edit while another program takes
// the focus (the box writes what it holds as it loses the focus, and refuses
// a date typed in part) and typed again once back: the save finds the row as
// this desk last saved it and goes through.
TEST_F(CurriculoTest, ADateTypedAgainAfterTheFocusLeftTheProgramIsSaved)
{
    const struct
    {
        const char* antes;
        QStringList aoSair;
    } casos[] = {
        {"05/03/2023", {}},
        {"05/0", {u8("'05/0/' não é um valor válido para o campo Início.")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.antes);
        exec(u8("DELETE FROM ALUNOCURRICULOPG"));
        curriculo(2, periodo(2023, 1), "2023-03-01");
        abre(501, "ANA");
        aciona("ActionAlterar");
        digita(campo("DBDateEdit1"), u8("02/03/2023"));
        aciona("ActionSalvar");
        ASSERT_EQ(gravados(), QStringList{u8("2:2023011- 2023-03-02-")});
        aciona("ActionAlterar");
        principal->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
        digita(campo("DBDateEdit1"), u8(c.antes));
        ASSERT_TRUE(campo("DBDateEdit1")->hasFocus());
        {
            QWidget outroPrograma;
            outroPrograma.resize(200, 100);
            outroPrograma.show();
            outroPrograma.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&outroPrograma));
            settle();
        }
        principal->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
        settle();
        EXPECT_EQ(novasMensagens(), c.aoSair);
        digita(campo("DBDateEdit1"), u8("06/03/2023"));
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(gravados(), QStringList{u8("2:2023011- 2023-03-06-")});
        EXPECT_EQ(lista().state(), db::DataSetState::Browse);
        janela()->close();
        settle();
    }
}

// A refused deletion leaves the row the person chose current, wherever it
// stands in the list: a second Excluir aims at the same curriculum.
TEST_F(CurriculoTest, ARefusedDeleteKeepsTheChosenRow)
{
    for (const int escolhido : {2, 3}) {
        SCOPED_TRACE(escolhido);
        exec(u8("DELETE FROM ALUNOCURRICULOPG"));
        curriculo(2, periodo(2023, 1), "2023-03-01", periodo(2023, 2), "2023-12-20");
        curriculo(3, periodo(2024, 1), "2024-03-01");
        abre(501, "ANA");
        auto* grade = campo<ui::DBGrid>("DBGrid4");
        const QString nome = escolhido == 2 ? u8("Currículo 2023") : u8("Currículo 2024");
        QModelIndex celula;
        for (int r = 0; r < grade->model()->rowCount(); ++r)
            for (int c = 0; c < grade->model()->columnCount(); ++c)
                if (!grade->isColumnHidden(c) && grade->model()->index(r, c).data() == nome)
                    celula = grade->model()->index(r, c);
        ASSERT_TRUE(celula.isValid());
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                          grade->visualRect(celula).center());
        ASSERT_EQ(lista().field(QStringLiteral("CodCurriculoPG")).asInteger(), escolhido);
        db::exec(db, u8("UPDATE ALUNOCURRICULOPG SET DataInicio = :D WHERE CodCurriculoPG = :K"),
                 {{QStringLiteral("D"), QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
                  {QStringLiteral("K"), escolhido}});
        messages->answer(QMessageBox::Yes);
        aciona("ActionExcluir");
        EXPECT_EQ(novasMensagens().last(),
                  u8("O registro foi alterado ou excluído por outro usuário; nenhuma linha foi "
                     "afetada pela exclusão."));
        EXPECT_EQ(lista().recordCount(), 2);
        EXPECT_EQ(lista().field(QStringLiteral("CodCurriculoPG")).asInteger(), escolhido);
        EXPECT_EQ(grade->currentIndex().row(), celula.row());
        janela()->close();
        settle();
        novasMensagens();
    }
}

// The second of two curricula chosen in the grid stays current, showing what
// is stored, after a save, after a refusal over another desk's change and
// Cancelar, and after a refused delete, so that the next act aims at it and
// goes through; one another desk deleted meanwhile is said to be gone and
// the nearest row kept.
TEST_F(CurriculoTest, TheChosenRowStaysCurrentShowingWhatIsStored)
{
    using testsupport::AtoNaLinha;
    const QString recusa = u8("O registro foi alterado ou excluído por outro usuário; nenhuma "
                              "linha foi afetada pela %1.");
    const QString primeiro = u8("2:2023011-2023021 2023-03-01-2023-12-20");
    for (const auto& c : testsupport::kCasosNaLinha) {
        SCOPED_TRACE(c.nome);
        exec(u8("DELETE FROM ALUNOCURRICULOPG"));
        curriculo(2, periodo(2023, 1), "2023-03-01", periodo(2023, 2), "2023-12-20");
        curriculo(3, periodo(2024, 1), "2024-03-01");
        abre(501, "ANA");
        auto* grade = campo<ui::DBGrid>("DBGrid4");
        int coluna = 0;
        while (grade->isColumnHidden(coluna))
            ++coluna;
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                          grade->visualRect(grade->model()->index(1, coluna)).center());
        ASSERT_EQ(lista().field(QStringLiteral("CodCurriculoPG")).asInteger(), 3);
        const auto outraMesa = [&](const char* sql) {
            exec(u8(sql) + u8(" WHERE CodCurriculoPG = 3"));
        };
        // The second row current, its name and start date in the boxes.
        const auto segundaAtual = [&](const char* inicio) {
            EXPECT_EQ(lista().field(QStringLiteral("CodCurriculoPG")).asInteger(), 3);
            EXPECT_EQ(grade->currentIndex().row(), 1);
            EXPECT_EQ(campo("RxDBComboEdit5")->text(), u8("3 - Currículo 2024"));
            EXPECT_EQ(campo("DBDateEdit1")->text(), u8(inicio));
        };
        switch (c.ato) {
        case AtoNaLinha::Salva:
            aciona("ActionAlterar");
            digita(campo("DBDateEdit1"), u8("05/03/2024"));
            aciona("ActionSalvar");
            EXPECT_EQ(novasMensagens(), QStringList());
            segundaAtual("05/03/2024");
            EXPECT_EQ(gravados(), (QStringList{primeiro, u8("3:2024011- 2024-03-05-")}));
            break;
        case AtoNaLinha::SalvaRecusadaECancela:
            aciona("ActionAlterar");
            digita(campo("DBDateEdit1"), u8("05/03/2024"));
            outraMesa("UPDATE ALUNOCURRICULOPG SET DataInicio = '2024-03-04'");
            aciona("ActionSalvar");
            EXPECT_EQ(novasMensagens(), QStringList{recusa.arg(u8("alteração"))});
            aciona("ActionCancelar");
            EXPECT_EQ(novasMensagens(), QStringList());
            segundaAtual("04/03/2024");
            aciona("ActionAlterar");
            digita(campo("DBDateEdit1"), u8("06/03/2024"));
            aciona("ActionSalvar");
            EXPECT_EQ(novasMensagens(), QStringList());
            segundaAtual("06/03/2024");
            EXPECT_EQ(gravados(), (QStringList{primeiro, u8("3:2024011- 2024-03-06-")}));
            break;
        case AtoNaLinha::ExcluiRecusada:
            outraMesa("UPDATE ALUNOCURRICULOPG SET DataInicio = '2024-03-04'");
            messages->answer(QMessageBox::Yes);
            aciona("ActionExcluir");
            EXPECT_EQ(novasMensagens(),
                      (QStringList{u8("Confirma exclusão?"), recusa.arg(u8("exclusão"))}));
            segundaAtual("04/03/2024");
            messages->answer(QMessageBox::Yes);
            aciona("ActionExcluir");
            EXPECT_EQ(novasMensagens(), QStringList{u8("Confirma exclusão?")});
            EXPECT_EQ(gravados(), QStringList{primeiro});
            break;
        case AtoNaLinha::SumiuECancela:
            aciona("ActionAlterar");
            digita(campo("DBDateEdit1"), u8("05/03/2024"));
            outraMesa("DELETE FROM ALUNOCURRICULOPG");
            aciona("ActionSalvar");
            EXPECT_EQ(novasMensagens(), QStringList{recusa.arg(u8("alteração"))});
            aciona("ActionCancelar");
            EXPECT_EQ(novasMensagens(), QStringList{testsupport::linhaSumiu()});
            EXPECT_EQ(lista().recordCount(), 1);
            EXPECT_EQ(lista().field(QStringLiteral("CodCurriculoPG")).asInteger(), 2);
            EXPECT_EQ(grade->currentIndex().row(), 0);
            break;
        }
        janela()->close();
        settle();
        novasMensagens();
    }
}

} // namespace
