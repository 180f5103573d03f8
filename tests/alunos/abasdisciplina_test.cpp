// The supervision and class-history tabs of the special, post-doctoral and
// sandwich windows, hosted as those windows host them: a page each, the
// current enrolment row handed over, the toolbar's steps passed to the hooks.
#include "alunos/abahistoricodisciplina.h"
#include "alunos/abaorientacaodisciplina.h"
#include "frame/direitos.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbwidgets.h"
#include "tests/alunos/textos.h"
#include "tests/support/construtores.h"
#include "tests/support/digita.h"
#include "tests/support/fixedclock.h"
#include "tests/support/janelafixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

using alunos::TipoAlunoDisciplina;

using alunostest::u8;

// Compared as a whole with the message shown, so the tab's wording and this text have to change
// together.
const QString kFrequenciaForaDaFaixa = u8("Frequência deve ser entre 0 e 100!");

// A window of students without a course link, reduced to the two tabs: an
// identification page, "Orientação" (not in the special window) and
// "Histórico", with the toolbar's steps passed to the shown tab's hooks.
class JanelaDisciplina : public frame::TFormAncestral
{
public:
    // The pages come first, then DeclaraAbas receives their parts, and FormCreate runs last:
    // AlteraEstadoForm uses Historico without a null check, so the tabs have to exist before the
    // frame changes the form's state.
    JanelaDisciplina(const frame::Contexto& contexto, TipoAlunoDisciplina tipo,
                     const alunos::MatriculaDisciplina& matricula)
        : TFormAncestral(contexto), m_matricula(matricula)
    {
        setObjectName(QStringLiteral("JanelaDisciplina"));
        Abas = new QTabWidget(this);
        Abas->setObjectName(QStringLiteral("PageControlAluno"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(Abas);
        auto* ident = pagina(QStringLiteral("TabSheetIdent"), u8("Identificação"));
        // The identification part names just its page. The parts are pushed in the order of the
        // pages: identification, supervision when there is one, history.
        std::vector<frame::ParteRegistro> partes = {{.pagina = ident}};
        // In the special window Orientacao and PaginaOrientacao stay null, which is why the steps
        // below test the pointer before using the tab.
        if (tipo != TipoAlunoDisciplina::Especial) {
            Orientacao = new alunos::TAbaOrientacaoDisciplina(contexto, tipo);
            PaginaOrientacao = pagina(Orientacao->Codigo(), u8("Orientação"), Orientacao);
            partes.push_back(Orientacao->Parte(PaginaOrientacao));
        }
        Historico = new alunos::TAbaHistoricoDisciplina(contexto, tipo);
        // Lets the tab have the window's own cancellation run, so that the form's state and the
        // record are given up together.
        Historico->Cancela = [this] { Cancelamento(); };
        PaginaHistorico = pagina(Historico->Codigo(), u8("Histórico"), Historico);
        partes.push_back(Historico->Parte(PaginaHistorico));
        DeclaraAbas(Abas, std::move(partes), QString());
        SetIDENTIFICACAO(QStringLiteral("pg0173"));
        FormCreate();
    }

    void Inclusao() override
    {
        // The && binds tighter than the ?:, so the supervision hook is asked only when that tab
        // exists and is shown; on any other page, identification included, the history tab
        // answers. A hook that returns false stops the step before the base class starts the
        // insert.
        if (Orientacao && emOrientacao() ? Orientacao->PreparaNovo() : Historico->PreparaNovo())
            TFormAncestral::Inclusao();
    }
    void Alteracao() override
    {
        // Same choice of tab as in Inclusao. A refusal here leaves the record in browse, since the
        // base step that would open the edit is not reached.
        if (Orientacao && emOrientacao() ? Orientacao->PreparaAlteracao()
                                         : Historico->PreparaAlteracao())
            TFormAncestral::Alteracao();
    }
    void Exclusao() override
    {
        // The tab is asked before the base step, so a row that has to stay is refused with the
        // tab's own message and the user never sees the confirmation question.
        if (Orientacao && emOrientacao() ? Orientacao->PodeExcluir() : Historico->PodeExcluir())
            TFormAncestral::Exclusao();
    }
    void AlteraEstadoForm(EstadoForm estado) override
    {
        // After the base step both tabs, not just the shown one, receive the row, the new state
        // and the rights, so changing pages finds either of them up to date.
        TFormAncestral::AlteraEstadoForm(estado);
        if (Orientacao)
            Orientacao->MostraMatricula(m_matricula, estado, direitos());
        Historico->MostraMatricula(m_matricula, estado, direitos());
    }

    QTabWidget* Abas = nullptr;
    QWidget* PaginaOrientacao = nullptr;
    QWidget* PaginaHistorico = nullptr;
    alunos::TAbaOrientacaoDisciplina* Orientacao = nullptr;
    alunos::TAbaHistoricoDisciplina* Historico = nullptr;

protected:
    bool PassouConsistenciaAntesSalvamento(QWidget*&, QString&) override
    {
        // Just the shown tab is checked before a save. The two output parameters keep what the
        // caller put in them; the tests read the refusal from the message boxes.
        return Orientacao && emOrientacao() ? Orientacao->Consiste() : Historico->Consiste();
    }

private:
    // Needs Abas to exist. Neither the page nor the tab is given a parent by hand: addTab takes
    // over the page, and the page's layout takes over the tab. Without a tab the page stays empty,
    // as for identification.
    QWidget* pagina(const QString& nome, const QString& titulo, QWidget* aba = nullptr)
    {
        auto* p = new QWidget;
        p->setObjectName(nome);
        auto* l = new QVBoxLayout(p);
        if (aba)
            l->addWidget(aba);
        Abas->addTab(p, titulo);
        return p;
    }
    bool emOrientacao() const { return Abas->currentWidget() == PaginaOrientacao; }

    // A copy, because the row is handed to the tabs again at each change of state, long after the
    // constructor's argument is gone.
    alunos::MatriculaDisciplina m_matricula;
};

// Ana (501) has enrolment row 1 in program unit 10 from 1 March 2026 (first
// period 2026/1). Unit 10 offers Harmonia (1000) in 2025/2 and 2026/1, and
// Contraponto (1001) in 2026/2; unit 20 has its own program.
// Credentialings: 1 (Pedro, unit 10, open since 2025), 2 (Rita, unit 10,
// from June 2026), 3 (Saulo, unit 20), 4 (Rita, unit 10, ended February 2026).
class AbasDisciplinaTest : public janelatest::JanelaTest
{
protected:
    void SetUp() override
    {
        JanelaTest::SetUp();
        // With full scope the rights per unit do not narrow the pickers; the test of unit rights
        // turns this off again.
        principal->usuario.EscopoTotal = true;
        // This code is expected back in UsuarioUltimaAtu of the rows saved by the supervisor test.
        principal->usuario.CodPessoa = QStringLiteral("900");
        frame::criaTabelaDireitos(principalDb, {frame::EscopoOrgao{1, QStringLiteral("H")}},
                                  {frame::Permissao{QStringLiteral("gerencia"), true, true, true}});
        using namespace testsupport;
        insere(db, Unidade{.codigo = 1, .nome = u8("Universidade")});
        // Units 10 and 20 are siblings under unit 1, so a right on one of them says nothing about
        // the other.
        insere(db, Unidade{.codigo = 10, .nome = u8("Unidade A"), .superior = 1});
        insere(db, Unidade{.codigo = 20, .nome = u8("Unidade B"), .superior = 1});
        insere(db, Programa{.codigo = 1, .orgao = 10});
        insere(db, Programa{.codigo = 2, .orgao = 20});
        for (const auto& [codigo, nome] : {std::pair{501, "ANA ALUNA"},
                                           {601, "PEDRO ORIENTADOR"},
                                           {602, "RITA ORIENTADORA"},
                                           {603, "SAULO ORIENTADOR"}})
            db::exec(db,
                     u8("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, NomeConsulta) VALUES "
                        "(:C, :N, :N)"),
                     {{QStringLiteral("C"), codigo}, {QStringLiteral("N"), u8(nome)}});
        // The tests depend on these codes and names: a new class row is saved with 6, grade B sets
        // 2, grade FF sets 3, and the situation box is operated by the names.
        exec(u8("INSERT INTO TIPORELACAO (TipoRelacao, DenominacaoTipoRelacao, "
                "IndicadorOcupaVaga) VALUES (1, 'Sem Conceito', 'S'), (2, 'Aprovado', 'S'), "
                "(3, 'Reprovado', 'S'), (4, 'Cancelado', 'N'), (5, 'Dispensado', 'N'), "
                "(6, 'Matriculado', 'S'), (7, 'Em Andamento', 'S'), (8, 'Trancado', 'N')"));
        // The codes rise with the calendar: 2025022 is below 2026012, which is below 2026022. The
        // enrolment's first period, 2026012, is the middle one, so there is a period on either
        // side of it.
        exec(u8("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, AnoPeriodo, SiglaPeriodo, "
                "OrdemPeriodo) VALUES (2025022, 2025, 'S', 2), (2026012, 2026, 'S', 1), "
                "(2026022, 2026, 'S', 2)"));
        exec(u8("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, NomeAtividadeEnsino, "
                "SiglaAtividadeEnsino, NrCreditosVigente, CodOrgao, CodNivelCurso) VALUES "
                "(1000, 'Harmonia', 'MUS001', 4, 10, 2), (1001, 'Contraponto', 'MUS002', 2, 10, "
                "2)"));
        // Each offering is class 'A' with sequence 1, which lets novaTurma pick sequence 1
        // whatever the activity and period. Harmonia has no class in 2026/2, so that period must
        // not appear in its list.
        exec(u8("INSERT INTO HISTORICOTURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                "PeriodoLetivoValidade, NrVagasOferecidas, IndicadorCancelamento, "
                "IndicadorFechamentoTurma) VALUES (1000, 'A', 1, 2025022, 5, 'N', 'N'), "
                "(1000, 'A', 1, 2026012, 5, 'N', 'N'), (1001, 'A', 1, 2026022, 5, 'N', 'N')"));
        exec(u8("INSERT INTO ESCOPOCREDENCIAMENTO (CodEscopoCredenc, DenominacaEscopoCredenc) "
                "VALUES (4, 'Nível')"));
        const struct
        {
            // Around the supervision's start, 1 March 2026, the dates are chosen to separate the
            // cases: 1 is valid, 2 begins three months later, 4 ended the day before, and 3 is
            // valid by date but belongs to the other unit.
            int codigo, pessoa, orgao;
            const char* inicio;
            const char* fim;
        } credenciamentos[] = {{1, 601, 10, "2025-01-01", nullptr},
                               {2, 602, 10, "2026-06-01", nullptr},
                               {3, 603, 20, "2025-01-01", nullptr},
                               {4, 602, 10, "2024-01-01", "2026-02-28"}};
        for (const auto& c : credenciamentos) {
            db::exec(db,
                     u8("INSERT INTO SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento, CodPessoa, "
                        "CodOrgao, EscopoCredenciamento) VALUES (:S, :P, :O, 4)"),
                     {{QStringLiteral("S"), c.codigo},
                      {QStringLiteral("P"), c.pessoa},
                      {QStringLiteral("O"), c.orgao}});
            // A missing end is bound as a null that still has the type QDateTime, so the parameter
            // keeps one type whether or not the credentialing has ended.
            db::exec(db,
                     u8("INSERT INTO HISTORICOSOLCREDENCIAMENTO (CodSolCredenciamento, "
                        "DataSolicitacao, SitCredenciamento, DataInicio, DataFim) VALUES (:S, "
                        "'2019-01-01', 2, :I, :F)"),
                     {{QStringLiteral("S"), c.codigo},
                      {QStringLiteral("I"),
                       QDateTime(QDate::fromString(u8(c.inicio), Qt::ISODate), QTime(0, 0))},
                      {QStringLiteral("F"),
                       c.fim ? QVariant(QDateTime(QDate::fromString(u8(c.fim), Qt::ISODate),
                                                  QTime(0, 0)))
                             : QVariant(QMetaType::fromType<QDateTime>())}});
        }
    }

    // Ana's enrolment row of the window's kind, and the window on the tab.
    JanelaDisciplina* abre(TipoAlunoDisciplina tipo, bool orientacao)
    {
        // The enrolment always gets the key (501, 1). A test that calls this in a loop deletes the
        // row at the end of each pass, so that the next window starts with one enrolment of its
        // own kind.
        db::exec(db,
                 u8("INSERT INTO ALUNODISCIPLINAPG (CodPessoa, NrSeqAlunoDisciplinaPG, "
                    "CodTipoVinculo, DataInicio, DataFim, PeriodoLetivoInicio, CodOrgao) VALUES "
                    "(501, 1, :K, '2026-03-01', '2027-02-28', 2026012, 10)"),
                 {{QStringLiteral("K"), alunos::CodTipoVinculo(tipo)}});
        // The window is handed this struct and does not read it from the table here, so its values
        // have to repeat those of the row just inserted. A date changed in one place alone would
        // make the expected defaults disagree with the database.
        const alunos::MatriculaDisciplina matricula{.CodPessoa = 501,
                                                    .NrSeqAlunoDisciplinaPG = 1,
                                                    .CodTipoVinculo = alunos::CodTipoVinculo(tipo),
                                                    .CodOrgao = 10,
                                                    .PeriodoLetivoInicio = 2026012,
                                                    .DataInicio = QDate(2026, 3, 1),
                                                    .DataFim = QDate(2027, 2, 28)};
        principal->MostraJanela(QStringLiteral("JanelaDisciplina"), [&]() -> QWidget* {
            return new JanelaDisciplina(principal->contexto(), tipo, matricula);
        });
        settle();
        janela = dynamic_cast<JanelaDisciplina*>(ativa());
        // An exception instead of ASSERT, which can be used only in functions returning void. It
        // ends the test before the null pointer is used.
        if (!janela)
            throw std::runtime_error("no window");
        // For the special window orientacao has to be false, because that window has no
        // supervision page to show.
        janela->Abas->setCurrentWidget(orientacao ? janela->PaginaOrientacao
                                                  : janela->PaginaHistorico);
        settle();
        return janela;
    }

    template <class T = QWidget> T* controle(const char* nome) const
    {
        // Searches the whole window, so abre must have run. A missing control is recorded as a
        // failure under its name, but the call goes on and returns null.
        T* c = janela->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }

    // The picker's rows (one field of each), after the script's own steps;
    // then the row with `escolha` in that field is chosen, or none.
    QList<qlonglong> listaDoSeletor(const char* botao, const char* campo,
                                    const QVariant& escolha = {},
                                    std::function<void(QDialog&)> antes = {},
                                    const char* busca = "")
    {
        QList<qlonglong> listados;
        // Queued before the click below, because the dialog runs inside that click. The script
        // holds references to this call's locals, so it has to run before the list is returned.
        dialogos->addScript([&](QDialog& d) {
            // Runs before the rows are read, so filters changed here already shape the returned
            // list.
            if (antes)
                antes(d);
            auto* grade = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
            // A picker that lists nothing on opening is searched first.
            if (grade->model()->rowCount() == 0 && *busca) {
                // Reached only when the caller gave a search text. The activity picker is called
                // with one, such as "Harm" for Harmonia.
                d.findChild<QLineEdit*>(QStringLiteral("EditAcha"))->setText(u8(busca));
                d.findChild<QPushButton*>(QStringLiteral("btLocaliza"))->click();
            }
            // Reads the data set behind the grid, not its cells, so a code can be collected
            // whether or not it has a visible column. The walk leaves the cursor past the last
            // row; the choice below looks its row up by value.
            db::DataSet& linhas = *grade->dataSource()->dataSet();
            for (linhas.first(); !linhas.eof(); linhas.next())
                listados << linhas.field(QString::fromLatin1(campo)).asInteger();
            // A default QVariant is invalid and means "just list": the picker is rejected and the
            // caller goes on with the record it had.
            if (escolha.isValid())
                escolheNaPesquisa(d, QString::fromLatin1(campo), escolha);
            else
                d.reject();
        });
        controle<QToolButton>(botao)->click();
        voltaDoDialogo();
        return listados;
    }

    // A new class row: activity, period and class picked.
    void novaTurma(int atividade, int periodo)
    {
        // The order matters: the periods offered depend on the activity, and the class is picked
        // within that period. The row is left unsaved, so the caller can still fill in grade,
        // situation or attendance.
        aciona("ActionNovo");
        listaDoSeletor("BotaoAtividade", "CodAtividadeEnsino", atividade, {},
                       atividade == 1000 ? "Harm" : "Contra");
        // The pair has to be one of the offerings inserted in SetUp, otherwise the picker has no
        // such row to choose.
        listaDoSeletor("BotaoPeriodoTurma", "CodPeriodoLetivo", periodo);
        listaDoSeletor("BotaoTurma", "NrSeqTurma", 1);
    }

    static void digita(QLineEdit* campo, const QString& texto)
    {
        // Selecting everything first makes the keys replace the old text instead of adding to it.
        // The focus stays in the field; a caller that needs the value in the record at once
        // presses Return afterwards.
        testsupport::foca(campo);
        campo->selectAll();
        QTest::keyClicks(campo, texto);
    }

    // Chooses the item by keyboard, as a person does on a closed list.
    static void escolhe(QComboBox* combo, const QString& texto)
    {
        testsupport::foca(combo);
        const int alvo = combo->findText(texto);
        // ASSERT leaves this helper only, not the test that called it; the item's name in the
        // message tells which choice was missing.
        ASSERT_GE(alvo, 0) << texto.toStdString();
        const int atual = combo->currentIndex();
        const Qt::Key tecla = atual < alvo ? Qt::Key_Down : Qt::Key_Up;
        // With nothing selected one extra key is needed to reach item 0: from -1 to item 2 it is
        // |2 - 0| + 1 = 3 times Down, and from item 4 to item 1 it is 3 times Up. The number is
        // fixed before the first key, so a handler that moves the selection on the way would
        // change where this ends.
        for (int i = 0; i < std::abs(alvo - std::max(atual, 0)) + (atual < 0 ? 1 : 0); ++i)
            QTest::keyClick(combo, tecla);
    }

    void matriculaNaTurma(int atividade, int periodo)
    {
        // Puts a saved class row in the state of a plain enrolment: situation 6 and vacancy type
        // 10. The tests call it before abre, so the row is there when the history tab is opened.
        db::exec(db,
                 u8("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, NrSeqAlunoDisciplinaPG, "
                    "CodAtividadeEnsino, PeriodoLetivoValidade, CodTurma, NrSeqTurma, "
                    "TipoRelacao, CodTipoVaga) VALUES (501, 1, :A, :P, 'A', 1, 6, 10)"),
                 {{QStringLiteral("A"), atividade}, {QStringLiteral("P"), periodo}});
    }

    // Set by abre and not cleared when a window closes, so after close it must not be used until
    // the next abre.
    JanelaDisciplina* janela = nullptr;
    // The fixed moment lies inside the web enrolment events of 1 to 30 June. It is also after
    // credentialing 2 began, which lets the supervisor test tell "valid today" from "valid on the
    // supervision's start".
    util::ScopedSeam<db::Clock, testsupport::FixedClock> relogio{
        QDateTime(QDate(2026, 6, 15), QTime(10, 0))};
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
};

// The picker lists the credentialings of the enrolment's program unit; with
// "Ativos" on only those valid on the supervision's start, which a new row
// copies from the enrolment row. Rows of one enrolment are numbered 1, 2.
TEST_F(AbasDisciplinaTest, SupervisorPickerOffersTheEnrolmentUnitsCredentialings)
{
    for (const TipoAlunoDisciplina tipo :
         {TipoAlunoDisciplina::PosDoutorado, TipoAlunoDisciplina::Sanduiche}) {
        SCOPED_TRACE(int(tipo));
        abre(tipo, true);
        aciona("ActionNovo");
        db::DataSet& q = janela->Orientacao->QueryOrientacao;
        // Both dates come from the enrolment row without any typing.
        EXPECT_EQ(q.field(QStringLiteral("DataInicio")).asDate(), QDate(2026, 3, 1));
        EXPECT_EQ(q.field(QStringLiteral("DataFim")).asDate(), QDate(2027, 2, 28));
        // Only 1 covers 1 March 2026 in unit 10. Were the clock's 15 June used instead,
        // credentialing 2 would be listed as well.
        EXPECT_EQ(listaDoSeletor("BotaoOrientador", "CodSolCredenciamento", 1),
                  (QList<qlonglong>{1}));
        aciona("ActionSalvar");
        aciona("ActionNovo");
        // "Ativos" switched off: every credentialing of the unit, valid or not.
        const auto semAtivos = [](QDialog& d) {
            // The box starts switched on, so one click turns it off. The list changes only once
            // the filters are applied.
            d.findChild<QWidget*>(QStringLiteral("FrameFiltro0"))
                ->findChild<QCheckBox*>(QStringLiteral("CBHabilitacao"))
                ->click();
            d.findChild<QPushButton*>(QStringLiteral("SBAplicaFiltros"))->click();
        };
        // Two of them are Rita's: the picker orders by name alone, so their
        // order between them is the engine's.
        QList<qlonglong> todos =
            listaDoSeletor("BotaoOrientador", "CodSolCredenciamento", 4, semAtivos);
        std::sort(todos.begin(), todos.end());
        // Credentialing 3 stays out even without the date filter, because it belongs to unit 20.
        EXPECT_EQ(todos, (QList<qlonglong>{1, 2, 4}));
        EXPECT_EQ(controle<QLineEdit>("EditOrientador")->text(), u8("RITA ORIENTADORA"));
        aciona("ActionSalvar");
        // Counts 2 only if each credentialing has its own number: 1 was saved first and got 1, 4
        // came second and got 2. The start date and the user's code are checked on both rows too.
        EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ORIENTACAOALUNODISCIPLINAPG WHERE CodPessoa = 501 "
                           "AND NrSeqAlunoDisciplinaPG = 1 AND DataInicio = '2026-03-01' AND "
                           "UsuarioUltimaAtu = 900 AND ((CodSolCredenciamento = 1 AND "
                           "NrSeqOrientacaoAlunoDisciplina = 1) OR (CodSolCredenciamento = 4 AND "
                           "NrSeqOrientacaoAlunoDisciplina = 2))")),
                  2);
        EXPECT_EQ(q.recordCount(), 2);
        janela->close();
        settle();
        // The next pass uses the same enrolment key, so leftover supervision rows would upset its
        // numbering and its count.
        exec(u8("DELETE FROM ORIENTACAOALUNODISCIPLINAPG"));
        exec(u8("DELETE FROM ALUNODISCIPLINAPG"));
    }
    // Checked after both passes: no step of either window may have shown a message.
    EXPECT_EQ(mensagens(), QStringList{});
}

// A user without full scope sees the unit's credentialings only with the
// tab's right on that unit (or "gerencia").
TEST_F(AbasDisciplinaTest, SupervisorPickerFollowsTheUsersUnitRights)
{
    principal->usuario.EscopoTotal = false;
    // The same right counts on unit 10 and not on unit 20, because the enrolment belongs to 10.
    // Another tab's right on the proper unit does not help, while "gerencia" lists credentialing 1
    // even when it is held on unit 20.
    const struct
    {
        const char* aplicacao;
        int orgao;
        QList<qlonglong> listados;
    } casos[] = {
        {"pg0196", 10, {1}}, {"pg0196", 20, {}}, {"pg0176", 10, {}}, {"gerencia", 20, {1}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.aplicacao + std::to_string(c.orgao));
        // SetUp has already created this table, so it is dropped before each case builds its own,
        // and that happens before the window opens.
        db::exec(principalDb, QStringLiteral("DROP TABLE DIREITOSORGAOPG"));
        frame::criaTabelaDireitos(
            principalDb, {frame::EscopoOrgao{c.orgao, QStringLiteral("E")}},
            {frame::Permissao{QString::fromLatin1(c.aplicacao), true, true, true}});
        abre(TipoAlunoDisciplina::Sanduiche, true);
        aciona("ActionNovo");
        EXPECT_EQ(listaDoSeletor("BotaoOrientador", "CodSolCredenciamento"), c.listados);
        // The picker was only listed and rejected, so the new row is still being inserted and is
        // given up before the window closes.
        aciona("ActionCancelar");
        janela->close();
        settle();
        exec(u8("DELETE FROM ALUNODISCIPLINAPG"));
    }
}

// The credentialing is in a saved row's key: the picker refuses there rather
// than show a change the save would not keep; the dates still change. Nor is
// it offered outside an edit, and a row without a supervisor is not saved.
TEST_F(AbasDisciplinaTest, SupervisorPickerRefusals)
{
    abre(TipoAlunoDisciplina::PosDoutorado, true);
    exec(u8("INSERT INTO ORIENTACAOALUNODISCIPLINAPG (CodPessoa, NrSeqAlunoDisciplinaPG, "
            "CodSolCredenciamento, NrSeqOrientacaoAlunoDisciplina, DataInicio) VALUES (501, 1, 1, "
            "1, '2026-03-01')"));
    // The row was inserted behind the open window's back; the tab has to read its rows again
    // before the toolbar can act on it.
    janela->Orientacao->Abre();
    EXPECT_FALSE(controle<QToolButton>("BotaoOrientador")->isEnabled());
    aciona("ActionAlterar");
    // Qt ignores a click on a disabled button, so the message expected next also shows that the
    // edit enabled it.
    controle<QToolButton>("BotaoOrientador")->click();
    ASSERT_EQ(novasMensagens().size(), 1);
    // The refusal comes before the picker: no dialog was run at all.
    EXPECT_TRUE(dialogos->ran().isEmpty());
    // Typed as day, month and year, and looked up below as 2026-06-30 in the row with the
    // unchanged credentialing.
    digita(controle<QLineEdit>("EditFim"), QStringLiteral("30/06/2026"));
    aciona("ActionSalvar");
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ORIENTACAOALUNODISCIPLINAPG WHERE "
                       "CodSolCredenciamento = 1 AND DataFim = '2026-06-30'")),
              1);
    aciona("ActionNovo");
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Campo Orientador deve ser preenchido!")});
    // The refused save keeps the new row open, so the user can still choose a supervisor.
    EXPECT_TRUE(janela->Orientacao->QueryOrientacao.state() == db::DataSetState::Insert);
}

// The special window offers no period before the enrolment's first one.
TEST_F(AbasDisciplinaTest, SpecialPeriodPickerStartsAtTheEnrolmentsFirstPeriod)
{
    // The post-doctoral list shows the latest period first. 2026022 is in neither list, because
    // Harmonia has no class then; 2025022 precedes the enrolment's first period and drops out of
    // the special window's list alone.
    const struct
    {
        TipoAlunoDisciplina tipo;
        QList<qlonglong> periodos;
    } casos[] = {{TipoAlunoDisciplina::Especial, {2026012}},
                 {TipoAlunoDisciplina::PosDoutorado, {2026012, 2025022}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(int(c.tipo));
        abre(c.tipo, false);
        aciona("ActionNovo");
        listaDoSeletor("BotaoAtividade", "CodAtividadeEnsino", 1000, {}, "Harm");
        EXPECT_EQ(listaDoSeletor("BotaoPeriodoTurma", "CodPeriodoLetivo"), c.periodos);
        aciona("ActionCancelar");
        janela->close();
        settle();
        exec(u8("DELETE FROM ALUNODISCIPLINAPG"));
    }
}

// Each row's period picker offers the periods of its own activity, not of
// the activity chosen last on another row.
TEST_F(AbasDisciplinaTest, EachRowsPeriodPickerFollowsItsOwnActivity)
{
    // A saved row of Contraponto, whose only period is 2026022, next to a new row of Harmonia,
    // whose periods are the other two: the lists share no value, so a list kept from the wrong row
    // shows at once.
    matriculaNaTurma(1001, 2026022);
    abre(TipoAlunoDisciplina::Sanduiche, false);
    aciona("ActionNovo");
    listaDoSeletor("BotaoAtividade", "CodAtividadeEnsino", 1000, {}, "Harm");
    EXPECT_EQ(listaDoSeletor("BotaoPeriodoTurma", "CodPeriodoLetivo"),
              (QList<qlonglong>{2026012, 2025022}));
    aciona("ActionCancelar");
    db::DataSet& q = janela->Historico->QueryHistorico;
    // Cancelling the insert does not say which row is current, so the saved one is located.
    // ASSERT, because editing another row would make the last check meaningless.
    ASSERT_TRUE(q.locate(QStringLiteral("CodAtividadeEnsino"), 1001));
    aciona("ActionAlterar");
    EXPECT_EQ(listaDoSeletor("BotaoPeriodoTurma", "CodPeriodoLetivo"), (QList<qlonglong>{2026022}));
}

// An attendance above 100 is refused in every window (the sandwich window as
// it is typed) and nothing is saved; 100 is taken.
TEST_F(AbasDisciplinaTest, AttendanceAbove100IsRefused)
{
    for (const TipoAlunoDisciplina tipo :
         {TipoAlunoDisciplina::Especial, TipoAlunoDisciplina::PosDoutorado,
          TipoAlunoDisciplina::Sanduiche}) {
        SCOPED_TRACE(int(tipo));
        abre(tipo, false);
        novaTurma(1000, 2026012);
        auto* frequencia = controle<QLineEdit>("EditFrequencia");
        // Half a point over the limit, with the decimal comma: cut to a whole number it would be
        // 100 and pass.
        digita(frequencia, QStringLiteral("100,5"));
        aciona("ActionSalvar");
        // Exactly one message in each window, so the sandwich window, which checks while typing,
        // must not repeat it on saving.
        EXPECT_EQ(novasMensagens(), QStringList{kFrequenciaForaDaFaixa});
        EXPECT_EQ(count(u8("SELECT COUNT(*) FROM HISTORICOMATRICULATURMAPG")), 0);
        // The refused save left the new row open, so correcting this one field is enough to save
        // it.
        digita(frequencia, QStringLiteral("100"));
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList{});
        // Besides the attendance this checks what the user never typed: the row hangs on the
        // enrolment and on no course, with situation 6 and vacancy type 10.
        EXPECT_EQ(count(u8("SELECT COUNT(*) FROM HISTORICOMATRICULATURMAPG WHERE CodPessoa = 501 "
                           "AND NrSeqAlunoDisciplinaPG = 1 AND NrSeqAlunoCursoPG IS NULL AND "
                           "Frequencia = 100 AND TipoRelacao = 6 AND CodTipoVaga = 10")),
                  1);
        janela->close();
        settle();
        exec(u8("DELETE FROM HISTORICOMATRICULATURMAPG"));
        exec(u8("DELETE FROM ALUNODISCIPLINAPG"));
    }
}

// A class the special student's course history credits stays until the
// credit is removed; then it is deleted after the question.
TEST_F(AbasDisciplinaTest, SpecialWindowKeepsACreditedClass)
{
    matriculaNaTurma(1000, 2026012);
    // The credit points back to the class by its full key, that is activity, period, class and
    // sequence, and to the enrolment by NrSeqAlunoDisciplinaPGOrigem = 1.
    exec(u8("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
            "NrSeqHistoricoCurso, PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, "
            "NrSeqTurma, NrSeqAlunoDisciplinaPGOrigem) VALUES (501, 1, 1, 2026012, 1000, 'A', 1, "
            "1)"));
    abre(TipoAlunoDisciplina::Especial, false);
    // No answer is prepared here, since the refusal comes before any question.
    aciona("ActionExcluir");
    EXPECT_EQ(
        novasMensagens(),
        QStringList{u8("Esta Atividade de Ensino foi aprovitada no histórico do curso!\nPara "
                       "poder excluí-la, retire o aprveitamento em \nProcesso/Histórico Aluno "
                       "no Curso!")});
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM HISTORICOMATRICULATURMAPG")), 1);
    exec(u8("DELETE FROM HISTORICOCURSOALUNOPG"));
    // The answer is queued before the step, because the question is asked while ActionExcluir
    // runs.
    messages->answer(QMessageBox::Yes);
    aciona("ActionExcluir");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Confirma Exclusão?")});
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM HISTORICOMATRICULATURMAPG")), 0);
}

// While the unit's web enrolment of the period is open, a sandwich student
// enrols there: the new row is given up. The other windows enrol here.
TEST_F(AbasDisciplinaTest, SandwichWebEnrolmentGivesTheNewClassUp)
{
    // Both kinds of event are set for period 2026012 and unit 10, and both span the fixed clock's
    // 15 June at 10:00.
    for (const int tipo : {59, 60})
        db::exec(db,
                 u8("INSERT INTO EVENTOACADEMICO (CodPeriodoLetivo, CodOrgao, CodTipoEvento, "
                    "DataHoraInicio, DataHoraFim) VALUES (2026012, 10, :T, :I, :F)"),
                 {{QStringLiteral("T"), tipo},
                  {QStringLiteral("I"), QDateTime(QDate(2026, 6, 1), QTime(8, 0))},
                  {QStringLiteral("F"), QDateTime(QDate(2026, 6, 30), QTime(18, 0))}});
    const struct
    {
        TipoAlunoDisciplina tipo;
        QStringList mensagens;
        db::DataSetState estado;
    } casos[] = {{TipoAlunoDisciplina::Sanduiche,
                  {u8("Não é possível realizar matrícula!\nMatricula sendo realizada via WEB!")},
                  db::DataSetState::Browse},
                 {TipoAlunoDisciplina::Especial, {}, db::DataSetState::Insert}};
    for (const auto& c : casos) {
        SCOPED_TRACE(int(c.tipo));
        abre(c.tipo, false);
        aciona("ActionNovo");
        listaDoSeletor("BotaoAtividade", "CodAtividadeEnsino", 1000, {}, "Harm");
        // Choosing the period is what brings the refusal; the activity picked just before passes
        // in both windows.
        listaDoSeletor("BotaoPeriodoTurma", "CodPeriodoLetivo", 2026012);
        EXPECT_EQ(novasMensagens(), c.mensagens);
        EXPECT_EQ(janela->Historico->QueryHistorico.state(), c.estado);
        // The form and the data set have to agree: Navegando goes with Browse, and an open insert
        // with any other form state.
        EXPECT_EQ(janela->Estado() == frame::EstadoForm::Navegando,
                  c.estado == db::DataSetState::Browse);
        // The sandwich row is already given up at this point, so only the other window has an
        // insert to cancel.
        if (c.estado != db::DataSetState::Browse)
            aciona("ActionCancelar");
        janela->close();
        settle();
        exec(u8("DELETE FROM ALUNODISCIPLINAPG"));
    }
}

// A closed class is neither changed nor deleted.
TEST_F(AbasDisciplinaTest, ClosedClassIsKept)
{
    matriculaNaTurma(1000, 2026012);
    // Closes the class of 2026/1 alone, the one Ana's row refers to; the same activity's class of
    // 2025/2 stays open.
    exec(u8("UPDATE HISTORICOTURMA SET IndicadorFechamentoTurma = 'S' WHERE "
            "CodAtividadeEnsino = 1000 AND PeriodoLetivoValidade = 2026012"));
    abre(TipoAlunoDisciplina::PosDoutorado, false);
    const QString fechada = u8("A turma Harmonia - (MUS001) esta Fechada!\n Não é permitida "
                               "qualquer alteração relacionada a esta Turma!");
    aciona("ActionAlterar");
    EXPECT_EQ(novasMensagens(), QStringList{fechada});
    // Still Browse, so the refusal came before the edit was opened.
    EXPECT_EQ(janela->Historico->QueryHistorico.state(), db::DataSetState::Browse);
    // One refusal and no confirmation question, as the whole list of new messages is compared.
    aciona("ActionExcluir");
    EXPECT_EQ(novasMensagens(), QStringList{fechada});
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM HISTORICOMATRICULATURMAPG")), 1);
}

// The grade sets the situation and a contradicting situation turns back, in
// every window; "Trancado" clears and locks the attendance in the special
// and sandwich windows and leaves it in the post-doctoral one.
TEST_F(AbasDisciplinaTest, GradeAndSituationFollowTheWindowsRules)
{
    const struct
    {
        TipoAlunoDisciplina tipo;
        bool trancadoLimpa;
    } casos[] = {{TipoAlunoDisciplina::Sanduiche, true},
                 {TipoAlunoDisciplina::PosDoutorado, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(int(c.tipo));
        abre(c.tipo, false);
        novaTurma(1000, 2026012);
        db::DataSet& q = janela->Historico->QueryHistorico;
        auto* conceito = controle<QComboBox>("ComboConceito");
        auto* situacao = controle<QComboBox>("ComboSituacao");
        // A grade of B brings situation 2, "Aprovado", without the situation box being touched.
        escolhe(conceito, QStringLiteral("B"));
        EXPECT_EQ(q.field(QStringLiteral("TipoRelacao")).asInteger(), 2);
        escolhe(situacao, u8("Reprovado"));
        EXPECT_EQ(novasMensagens(),
                  QStringList{u8("   Conceito não corresponde à situação selecionada!")});
        // The contradicting choice is undone in the record: it holds 2 again, not the 3 of
        // "Reprovado".
        EXPECT_EQ(q.field(QStringLiteral("TipoRelacao")).asInteger(), 2);
        escolhe(conceito, QStringLiteral("FF"));
        EXPECT_EQ(q.field(QStringLiteral("TipoRelacao")).asInteger(), 3);
        // Leaves the situation that FF brought, so that the attendance can be filled in before
        // "Trancado" is chosen.
        escolhe(situacao, u8("Em Andamento"));
        digita(controle<QLineEdit>("EditFrequencia"), QStringLiteral("75"));
        // Return passes the typed text to the record's field, which is where the next line looks.
        QTest::keyClick(controle<QLineEdit>("EditFrequencia"), Qt::Key_Return);
        // ASSERT, because a field still empty here would make the null check after "Trancado"
        // succeed without anything having been cleared.
        ASSERT_EQ(q.field(QStringLiteral("Frequencia")).asInteger(), 75);
        escolhe(situacao, u8("Trancado"));
        // Clearing and locking go together: the sandwich window ends with a null field and a
        // disabled box, the post-doctoral one with the 75 kept and the box enabled.
        EXPECT_EQ(q.field(QStringLiteral("Frequencia")).isNull(), c.trancadoLimpa);
        EXPECT_EQ(controle<QLineEdit>("EditFrequencia")->isEnabled(), !c.trancadoLimpa);
        aciona("ActionCancelar");
        janela->close();
        settle();
        exec(u8("DELETE FROM ALUNODISCIPLINAPG"));
    }
}

} // namespace
