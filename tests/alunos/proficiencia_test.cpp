#include "alunos/formalunosnaoprof.h"
#include "alunos/formcadastroproficiencia.h"
#include "alunos/formpessoa.h"
#include "alunos/frameproficiencia.h"
#include "alunos/janelas.h"
#include "frame/direitos.h"
#include "platform/db/engine.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/dbwidgets.h"
#include "tests/alunos/textos.h"
#include "tests/support/construtores.h"
#include "tests/support/digita.h"
#include "tests/support/fixedclock.h"
#include "tests/support/janelafixture.h"
#include "tests/support/salvapor.h"
#include "tests/support/titulosinteiros.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

namespace {

using alunos::TFormCadastroProficiencia;
using alunos::TFormPessoa;

using alunostest::u8;

const QDate kHojeProficiencia(2026, 6, 15);
const QString kDornix =
    u8("Proficiencia atualizada pela DORNIX!\n Não pode ser alterada ou excluída!");

// Ana (501): link 1 in course 200 (an earlier one) and link 2 in course 100,
// the one her window shows. Bruno (502), Carla (503) and Davi (504) study
// course 100; Davi has two links in it. English is language 2.
class ProficienciaTest : public janelatest::JanelaTest
{
protected:
    void SetUp() override
    {
        JanelaTest::SetUp();
        alunos::RegistraJanelas(*principal);
        for (const char* acao : {"ActionPessoa", "ActionProficiencia"})
            principal->acao(QString::fromLatin1(acao))->setEnabled(true);
        principal->usuario.EscopoTotal = true;
        principal->usuario.CodPessoa = QStringLiteral("501");
        frame::criaTabelaDireitos(principalDb, {frame::EscopoOrgao{1, QStringLiteral("H")}},
                                  {frame::Permissao{QStringLiteral("gerencia"), true, true, true}});
        using namespace testsupport;
        insere(db, Unidade{.codigo = 1, .nome = u8("Universidade")});
        insere(db, Unidade{.codigo = 10, .nome = u8("Unidade A"), .superior = 1, .tipo = 1});
        for (const auto& [codigo, nome] : {std::pair{679, "Centro de Línguas"},
                                           {9003, "Rararovaz ar Ivoved"},
                                           {9001, "Universidade do Vale"}})
            db::exec(db,
                     u8("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao, NomeConsulta) VALUES "
                        "(:C, :N, :N)"),
                     {{QStringLiteral("C"), codigo}, {QStringLiteral("N"), u8(nome)}});
        insere(db, Programa{.codigo = 1, .orgao = 10});
        exec(u8("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
                "AmbitoNivelCursoPG) VALUES (2, 'Mestrado Acadêmico', 'S')"));
        insere(db,
               Curso{.codigo = 100, .nome = u8("Música"), .programa = 1, .nivel = 2, .orgao = 10});
        insere(db,
               Curso{.codigo = 200, .nome = u8("Física"), .programa = 1, .nivel = 2, .orgao = 10});
        exec(u8("INSERT INTO TIPOALUNO (CodTipoAluno, NomeTipoAluno) VALUES (1, 'Regular')"));
        exec(u8("INSERT INTO IDIOMA (CodIdioma, NomeIdioma) VALUES (1, 'Espanhol'), "
                "(2, 'Inglês')"));
        for (const auto& [codigo, nome] : {std::pair{501, "ANA ALUNA"},
                                           {502, "BRUNO ALUNO"},
                                           {503, "CARLA ALUNA"},
                                           {504, "DAVI ALUNO"}})
            db::exec(db,
                     u8("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, NomeConsulta) VALUES "
                        "(:C, :N, :N)"),
                     {{QStringLiteral("C"), codigo}, {QStringLiteral("N"), u8(nome)}});
        exec(u8("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, DataIngresso, "
                "CodTipoAluno) VALUES (501, 1, 200, '2019-03-01', 1), "
                "(501, 2, 100, '2023-03-01', 1), (502, 1, 100, '2024-03-01', 1), "
                "(503, 1, 100, '2024-08-01', 1), (504, 1, 100, '2022-03-01', 1), "
                "(504, 2, 100, '2025-03-01', 1)"));
        exec(u8("INSERT INTO ALUNO (CodPessoa) VALUES (501), (502), (503), (504)"));
    }

    // A result of the person's link in English, written as the batch does.
    void resultado(int pessoa, int vinculo, int nr, const char* prova, const char* proficiente,
                   const char* fimValidade = nullptr)
    {
        db::exec(db,
                 u8("INSERT INTO PROFICIENCIAIDIOMAPG (CodPessoa, NrSeqAlunoCursoPG, CodIdioma, "
                    "NrSeqProficienciaPG, DataProva, Proficiente, DataFimValidade, "
                    "UsuarioUltimaAtu, IndicadorQorva) VALUES (:P, :V, 2, :N, :D, :R, :F, 501, "
                    "'S')"),
                 {{QStringLiteral("P"), pessoa},
                  {QStringLiteral("V"), vinculo},
                  {QStringLiteral("N"), nr},
                  {QStringLiteral("D"), QDate::fromString(QString::fromLatin1(prova), Qt::ISODate)},
                  {QStringLiteral("R"), QString::fromLatin1(proficiente)},
                  {QStringLiteral("F"),
                   fimValidade
                       ? QVariant(QDate::fromString(QString::fromLatin1(fimValidade), Qt::ISODate))
                       : QVariant(QMetaType::fromType<QDate>())}});
    }

    TFormPessoa* abre(qlonglong codigo, const char* nome)
    {
        dialogos->addScript([codigo, nome](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("EditAcha"))->setText(u8(nome));
            d.findChild<QPushButton*>(QStringLiteral("btLocaliza"))->click();
            escolheNaPesquisa(d, QStringLiteral("CodPessoa"), codigo);
        });
        aciona("ActionPessoa");
        voltaDoDialogo();
        TFormPessoa* j = janela<TFormPessoa>();
        if (!j)
            throw std::runtime_error("no student window");
        j->PageControlAluno()->setCurrentIndex(TFormPessoa::AbaProficiencia);
        settle();
        return j;
    }

    template <class J> J* janela() const
    {
        for (QMdiSubWindow* sub : principal->mdiArea()->subWindowList())
            if (auto* j = qobject_cast<J*>(sub->widget()))
                return j;
        return nullptr;
    }

    template <class T = QLineEdit, class J = TFormPessoa> T* controle(const char* nome) const
    {
        T* c = janela<J>()->template findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }

    // A control of the batch window.
    template <class T = QLineEdit> T* lote(const char* nome) const
    {
        return controle<T, TFormCadastroProficiencia>(nome);
    }

    static void digita(QWidget* campo, const QString& texto)
    {
        testsupport::foca(campo);
        if (auto* e = qobject_cast<QLineEdit*>(campo)) {
            if (e->inputMask().isEmpty())
                e->selectAll();
            else
                e->home(false);
        }
        QTest::keyClicks(campo, texto);
    }

    // Chooses the item by keyboard, as a person does on a closed list.
    static void escolhe(QComboBox* combo, const QString& texto)
    {
        testsupport::foca(combo);
        for (int i = 0; i <= combo->count() && combo->currentText() != texto; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        ASSERT_EQ(combo->currentText(), texto);
    }

    // A new test at the university on the shown link's tab.
    void novaProva(const char* data, bool proficiente)
    {
        aciona("ActionNovo");
        digita(controle("DBDateEditProvaQorva"), QString::fromLatin1(data));
        escolhe(controle<QComboBox>("ComboIdiomaQorva"), u8("Inglês"));
        controle<ui::DBRadioGroup>("DBRadioGroupProficiente")->button(proficiente ? 0 : 1)->click();
        aciona("ActionSalvar");
    }

    int linhasDe(int pessoa)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM PROFICIENCIAIDIOMAPG WHERE "
                                    "CodPessoa = %1")
                         .arg(pessoa));
    }

    // The batch window, on course 100 and English.
    TFormCadastroProficiencia* abreLote()
    {
        aciona("ActionProficiencia");
        auto* j = janela<TFormCadastroProficiencia>();
        if (!j)
            throw std::runtime_error("no batch window");
        dialogos->addScript(
            [](QDialog& d) { escolheNaPesquisa(d, QStringLiteral("CodCurso"), 100); });
        lote<QToolButton>("BotaoCurso")->click();
        voltaDoDialogo();
        escolhe(lote<QComboBox>("ComboIdioma"), u8("Inglês"));
        digita(lote("EditDataProva"), QStringLiteral("10/06/2026"));
        settle();
        return j;
    }

    // The names listed, in order.
    static QStringList listados(TFormCadastroProficiencia& j)
    {
        QStringList nomes;
        db::DataSet& md = j.MDAlunoProf;
        for (md.first(); !md.eof(); md.next())
            nomes << md.field(QStringLiteral("NomePessoa")).asString();
        md.first();
        return nomes;
    }

    // Moves to the student's row by a click on the grid.
    void vaiPara(TFormCadastroProficiencia& j, int pessoa)
    {
        auto* grade = lote<ui::DBGrid>("GridAlunos");
        ASSERT_TRUE(j.MDAlunoProf.locate(QStringLiteral("CodPessoa"), pessoa));
        const int linha = j.MDAlunoProf.recNo() - 1;
        j.MDAlunoProf.first();
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                          grade->visualRect(grade->model()->index(linha, 0)).center());
        settle();
        ASSERT_EQ(j.MDAlunoProf.field(QStringLiteral("CodPessoa")).asInteger(), pessoa);
    }

    void clica(const char* radio) { lote<QRadioButton>(radio)->click(); }

    util::ScopedSeam<db::Clock, testsupport::FixedClock> relogio{
        QDateTime(kHojeProficiencia, QTime(10, 0))};
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
};

// Ana passed in English on her first link, valid until 2032: a newer test is
// refused, an older one is recorded, the same date is a duplicate.
TEST_F(ProficienciaTest, NewTestAgainstAValidProficientResultOfAnyLink)
{
    const struct
    {
        const char* data;
        QString mensagem;
    } casos[] = {
        {"10/05/2026", u8("Aluno possui proficiência válida no idioma informado!")},
        {"10/05/2024", u8("Já existe uma proficiência neste idioma com esta data de prova!")},
        {"01/02/2024", QString()}};
    resultado(501, 1, 1, "2024-05-10", "S", "2032-05-10");
    abre(501, "ANA");
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.data);
        novasMensagens();
        novaProva(caso.data, false);
        if (!caso.mensagem.isEmpty()) {
            EXPECT_EQ(novasMensagens(), QStringList{caso.mensagem});
            EXPECT_EQ(linhasDe(501), 1);
            aciona("ActionCancelar");
            continue;
        }
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(linhasDe(501), 2);
        // Mirrored in the link's course history, numbered over the person.
        const db::RowSet h =
            db::select(db, u8("SELECT NrSeqAlunoCursoPG, NrSeqHistoricoCurso, CodIdioma, "
                              "NrSeqProficienciaPG, NrSeqAlunoCursoPGOrigem, TipoInclusao FROM "
                              "HISTORICOCURSOALUNOPG WHERE CodPessoa = 501"));
        ASSERT_EQ(h.size(), 1);
        EXPECT_EQ(h.integer(0, QStringLiteral("NrSeqAlunoCursoPG")), 2);
        EXPECT_EQ(h.integer(0, QStringLiteral("NrSeqHistoricoCurso")), 1);
        EXPECT_EQ(h.integer(0, QStringLiteral("CodIdioma")), 2);
        EXPECT_EQ(h.integer(0, QStringLiteral("NrSeqProficienciaPG")), 1);
        EXPECT_EQ(h.integer(0, QStringLiteral("NrSeqAlunoCursoPGOrigem")), 2);
        const db::RowSet p = db::select(
            db, u8("SELECT Proficiente, IndicadorQorva, IndicadorLiberacao, NrProcesso, "
                   "UsuarioUltimaAtu FROM PROFICIENCIAIDIOMAPG WHERE CodPessoa = 501 AND "
                   "NrSeqAlunoCursoPG = 2"));
        ASSERT_EQ(p.size(), 1);
        EXPECT_EQ(p.text(0, QStringLiteral("Proficiente")), QStringLiteral("N"));
        EXPECT_EQ(p.text(0, QStringLiteral("IndicadorQorva")), QStringLiteral("S"));
        EXPECT_TRUE(p.value(0, QStringLiteral("IndicadorLiberacao")).isNull());
        // The bare prefix of the process number is stored empty.
        EXPECT_TRUE(p.value(0, QStringLiteral("NrProcesso")).isNull());
        EXPECT_EQ(janela<TFormPessoa>()->Estado(), frame::EstadoForm::Navegando);
    }
}

// Of two valid results the one valid longest decides: here a passed test of
// 2026, so an earlier new test is not "newer" and is recorded, whichever
// row each engine would have returned first.
TEST_F(ProficienciaTest, TheValidResultComparedIsTheOneValidLongest)
{
    resultado(501, 1, 1, "2022-03-10", "S", "2030-03-10");
    resultado(501, 1, 2, "2026-01-10", "S", "2034-01-10");
    abre(501, "ANA");
    novasMensagens();
    novaProva("01/06/2025", false);
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(linhasDe(501), 3);
}

TEST_F(ProficienciaTest, AResultOfTheProficiencyOfficeCanBeNeitherEditedNorDeleted)
{
    resultado(501, 2, 1, "2025-11-08", "S", "2033-11-08");
    exec(u8("INSERT INTO IDIOMAINSCRICAOPROFICIENCIAPG (PeriodoLetivoValidade, NrSeqInscricao, "
            "CodIdioma, IndicadorProficiente, CodPessoa, NrSeqAlunoCursoPG, NrSeqProficienciaPG) "
            "VALUES (1, 7, 2, 'S', 501, 2, 1)"));
    abre(501, "ANA");
    novasMensagens();
    aciona("ActionAlterar");
    EXPECT_EQ(novasMensagens(), QStringList{kDornix});
    EXPECT_EQ(janela<TFormPessoa>()->Estado(), frame::EstadoForm::Navegando);
    messages->answer(QMessageBox::Yes);
    aciona("ActionExcluir");
    EXPECT_EQ(novasMensagens(), QStringList{kDornix});
    EXPECT_EQ(linhasDe(501), 1);
}

// An edit keeps the row's key: the language cannot be changed there.
TEST_F(ProficienciaTest, TheLanguageIsChosenOnlyForANewRow)
{
    resultado(501, 2, 1, "2025-11-08", "N");
    abre(501, "ANA");
    aciona("ActionAlterar");
    EXPECT_FALSE(controle<QComboBox>("ComboIdiomaQorva")->isEnabled());
    ASSERT_EQ(janela<TFormPessoa>()->Estado(), frame::EstadoForm::Edicao);
    EXPECT_TRUE(controle<QLineEdit>("DBDateEditProvaQorva")->isEnabled());
    aciona("ActionCancelar");
    aciona("ActionNovo");
    EXPECT_TRUE(controle<QComboBox>("ComboIdiomaQorva")->isEnabled());
    aciona("ActionCancelar");
}

TEST_F(ProficienciaTest, DeletingTakesTheHistoryRowUnlessValidatedIntoAnotherLink)
{
    for (const bool validada : {true, false}) {
        SCOPED_TRACE(validada ? "validated elsewhere" : "own link only");
        resultado(501, 2, 1, "2025-11-08", "N");
        exec(u8("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                "NrSeqHistoricoCurso, CodIdioma, NrSeqProficienciaPG) VALUES (501, 2, 1, 2, 1)"));
        if (validada)
            exec(u8("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                    "NrSeqHistoricoCurso, CodIdioma, NrSeqProficienciaPG) VALUES "
                    "(501, 1, 2, 2, 1)"));
        abre(501, "ANA");
        novasMensagens();
        messages->answer(QMessageBox::Yes);
        aciona("ActionExcluir");
        if (validada) {
            EXPECT_EQ(novasMensagens(),
                      (QStringList{u8("Confirma Exclusão?"),
                                   u8("Esta atividade não pode ser excluída pois foi validada em "
                                      "outro ingresso ou curso!")}));
            EXPECT_EQ(linhasDe(501), 1);
            EXPECT_EQ(count(u8("SELECT COUNT(*) FROM HISTORICOCURSOALUNOPG")), 2);
        } else {
            EXPECT_EQ(linhasDe(501), 0);
            EXPECT_EQ(count(u8("SELECT COUNT(*) FROM HISTORICOCURSOALUNOPG")), 0);
        }
        janela<TFormPessoa>()->parentWidget()->close();
        settle();
        exec(u8("DELETE FROM HISTORICOCURSOALUNOPG"));
        exec(u8("DELETE FROM PROFICIENCIAIDIOMAPG"));
    }
}

// An equivalence needs a registered process number unless the test was
// taken at one of the university's own units; the bare prefix is no number,
// and one with a place left blank inside is refused as typed.
TEST_F(ProficienciaTest, EquivalenceProcessNumberByInstitution)
{
    exec(u8("UPDATE ADMINI.ORGAO SET NomeConsulta = UPPER(NomeConsulta)"));
    exec(u8("UPDATE ADMINI.ORGAO SET NomeConsulta = 'UNIDADE A' WHERE CodOrgao = 10"));
    exec(u8("INSERT INTO ADMINI.PROCESSO (CodProcesso) VALUES ('618740001232311')"));
    const struct
    {
        int instituicao;
        const char* busca;
        const char* processo; // typed after the prefix; none: the prefix alone
        QString mensagem;
        QVariant gravado;
        const char* aposLacuna = nullptr; // typed after a place left blank
    } casos[] = {
        {10, "UNIDADE", nullptr, QString(), QVariant()},
        {9001, "UNIVERSIDADE", nullptr, u8("Campo 'Processo' deve ser preenchido! Verifique."),
         QVariant()},
        {9001, "UNIVERSIDADE", "0009992399",
         u8("Número de Processo Inexistente! Tente outro Número de Processo."), QVariant()},
        {9001, "UNIVERSIDADE", "0001232311", QString(), QStringLiteral("618740001232311")},
        {9001, "UNIVERSIDADE", "00012",
         u8("'61874.00012_/23-11' não é um valor válido para o campo Número do Processo."),
         QVariant(), "2311"},
    };
    abre(501, "ANA");
    int dia = 1;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.instituicao);
        SCOPED_TRACE(caso.processo ? caso.processo : "prefix");
        aciona("ActionNovo");
        controle<QTabWidget>("PageControlProficiencia")
            ->setCurrentWidget(controle<QWidget>("TabSheetEquivalencia"));
        settle();
        digita(controle("DBDateEditProvaEquivalencia"),
               QStringLiteral("%1/03/2025").arg(dia++, 2, 10, QLatin1Char('0')));
        escolhe(controle<QComboBox>("ComboIdiomaEquivalencia"), u8("Inglês"));
        dialogos->addScript([&caso](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("EditAcha"))->setText(u8(caso.busca));
            d.findChild<QPushButton*>(QStringLiteral("btLocaliza"))->click();
            escolheNaPesquisa(d, QStringLiteral("CodOrgao"), caso.instituicao);
        });
        controle<QToolButton>("BotaoInstituicaoProva")->click();
        voltaDoDialogo();
        if (caso.processo)
            digita(controle("DBEditProcessoProva"), u8("61874") + u8(caso.processo));
        if (caso.aposLacuna) {
            QTest::keyClick(controle("DBEditProcessoProva"), Qt::Key_Right);
            QTest::keyClicks(controle("DBEditProcessoProva"), u8(caso.aposLacuna));
        }
        digita(controle("DBDateEditEquivalencia"), QStringLiteral("20/03/2025"));
        novasMensagens();
        const int antes = linhasDe(501);
        aciona("ActionSalvar");
        if (!caso.mensagem.isEmpty()) {
            EXPECT_EQ(novasMensagens(), QStringList{caso.mensagem});
            EXPECT_EQ(linhasDe(501), antes);
            aciona("ActionCancelar");
            continue;
        }
        EXPECT_EQ(novasMensagens(), QStringList());
        const db::RowSet r = db::select(
            db, u8("SELECT Instituicao, NrProcesso, IndicadorEquivalencia, IndicadorQorva, "
                   "Proficiente FROM PROFICIENCIAIDIOMAPG WHERE CodPessoa = 501 ORDER BY "
                   "NrSeqProficienciaPG DESC"));
        ASSERT_EQ(r.size(), antes + 1);
        EXPECT_EQ(r.integer(0, QStringLiteral("Instituicao")), caso.instituicao);
        EXPECT_EQ(r.value(0, QStringLiteral("NrProcesso")).isNull(), caso.gravado.isNull());
        if (!caso.gravado.isNull()) {
            EXPECT_EQ(r.text(0, QStringLiteral("NrProcesso")), caso.gravado.toString());
        }
        EXPECT_EQ(r.text(0, QStringLiteral("IndicadorEquivalencia")), QStringLiteral("S"));
        EXPECT_TRUE(r.value(0, QStringLiteral("IndicadorQorva")).isNull());
    }
}

// The proficiency office's own organ is not offered: its results are not typed here.
TEST_F(ProficienciaTest, InstitutionPickerLeavesOutTheProficiencyOffice)
{
    exec(u8("UPDATE ADMINI.ORGAO SET NomeConsulta = 'CENTRO DE LINGUAS' WHERE CodOrgao = 679"));
    exec(u8("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao, NomeConsulta) VALUES "
            "(9004, 'Centro de Estudos', 'CENTRO DE ESTUDOS')"));
    abre(501, "ANA");
    aciona("ActionNovo");
    controle<QTabWidget>("PageControlProficiencia")
        ->setCurrentWidget(controle<QWidget>("TabSheetEquivalencia"));
    settle();
    QList<qlonglong> listadas;
    dialogos->addScript([&listadas](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("EditAcha"))->setText(u8("CENTRO"));
        d.findChild<QPushButton*>(QStringLiteral("btLocaliza"))->click();
        db::DataSet& linhas =
            *d.findChild<ui::DBGrid*>(QStringLiteral("Grid"))->dataSource()->dataSet();
        for (linhas.first(); !linhas.eof(); linhas.next())
            listadas << linhas.field(QStringLiteral("CodOrgao")).asInteger();
    });
    controle<QToolButton>("BotaoInstituicaoProva")->click();
    voltaDoDialogo();
    EXPECT_EQ(listadas, QList<qlonglong>{9004});
    aciona("ActionCancelar");
}

// Browsing, the tab shows the row's kind; another kind's tab is chosen only
// while a row is typed.
TEST_F(ProficienciaTest, KindTabsChangeOnlyWhileARowIsTyped)
{
    resultado(501, 2, 1, "2025-11-08", "N");
    exec(u8("UPDATE PROFICIENCIAIDIOMAPG SET IndicadorQorva = NULL, IndicadorLiberacao = 'S'"));
    abre(501, "ANA");
    auto* abas = controle<QTabWidget>("PageControlProficiencia");
    EXPECT_EQ(abas->currentWidget()->objectName(), QStringLiteral("TabSheetLiberacao"));
    novasMensagens();
    abas->setCurrentWidget(controle<QWidget>("TabSheetQorva"));
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("Para trocar de aba deve estar no modo de edição!")});
    EXPECT_EQ(abas->currentWidget()->objectName(), QStringLiteral("TabSheetLiberacao"));
    aciona("ActionNovo");
    abas->setCurrentWidget(controle<QWidget>("TabSheetQorva"));
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(abas->currentWidget()->objectName(), QStringLiteral("TabSheetQorva"));
    aciona("ActionCancelar");
}

// Davi's two links in the course give one row; Carla, already proficient
// (even long expired), is not listed, nor Bruno, who left the course
// yesterday; the list is by name. Had he left tomorrow, he would be.
TEST_F(ProficienciaTest, BatchListsEachActiveStudentNotYetProficientOnce)
{
    resultado(503, 1, 1, "2010-05-10", "S", "2018-05-10");
    exec(u8("INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, NomeRegistroAluno, "
            "SitAluDecorrenteRegistro) VALUES (5, 'Desligamento', 'DESLIGADO')"));
    exec(u8("INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqRegistroAlunoPG, "
            "CodRegistroAluno, DataInicio) VALUES (502, 1, 1, 5, '2026-06-14')"));
    TFormCadastroProficiencia* j = abreLote();
    EXPECT_EQ(listados(*j), (QStringList{u8("ANA ALUNA"), u8("DAVI ALUNO")}));
    exec(u8("UPDATE REGISTROALUNOPG SET DataInicio = '2026-06-16'"));
    // Any change of the ingress dates reads the list again.
    digita(lote("EditIngressoDe"), QStringLiteral("01/01/2000"));
    QTest::keyClick(lote("EditIngressoDe"), Qt::Key_Return);
    settle();
    EXPECT_EQ(listados(*j), (QStringList{u8("ANA ALUNA"), u8("BRUNO ALUNO"), u8("DAVI ALUNO")}));
    EXPECT_EQ(lote("EditInstituicao")->text(), u8("RARAROVAZ AR IVOVED"));
}

// The list is read again for other ingress dates only: the focus passing
// through them (Tab, Return, a click elsewhere) keeps the results chosen.
TEST_F(ProficienciaTest, BatchResultsStayWhileTheFocusOnlyPassesThroughTheIngressDates)
{
    TFormCadastroProficiencia* j = abreLote();
    digita(lote("EditIngressoDe"), QStringLiteral("01/01/2000"));
    digita(lote("EditIngressoAte"), QStringLiteral("31/12/2030"));
    QTest::keyClick(lote("EditIngressoAte"), Qt::Key_Return);
    vaiPara(*j, 501);
    clica("RadioProficienteSim");
    testsupport::foca(lote("EditIngressoDe"));
    QTest::keyClick(lote("EditIngressoDe"), Qt::Key_Tab);
    testsupport::foca(lote("EditIngressoAte"));
    QTest::keyClick(lote("EditIngressoAte"), Qt::Key_Return);
    QTest::mouseClick(lote("EditDataProva"), Qt::LeftButton);
    settle();
    novasMensagens();
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{u8("As modificações foram salvas com sucesso.")});
    EXPECT_EQ(linhasDe(501), 1);
}

// An ingress date typed last and saved at once, the focus still in it, reads
// the list again before anything is saved: no result is saved from a list the
// person no longer has; the save stops with the list made again and a word.
// The menu takes the focus from the date as it opens, so the list is made
// again before the save, which finds the results dropped and says so the
// same way. Chosen again, the result is saved.
TEST_F(ProficienciaTest, AnIngressDateTypedLastAndSavedAtOnceStopsTheSave)
{
    using testsupport::ViaSalvar;
    messages->setTakesFocus(true);
    TFormCadastroProficiencia* j = abreLote();
    principal->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
    // Another date each time, all of them keeping the four students.
    int outra = 0;
    for (const ViaSalvar via : {ViaSalvar::Barra, ViaSalvar::Atalho, ViaSalvar::Menu})
        for (const char* caixa : {"EditIngressoDe", "EditIngressoAte"}) {
            SCOPED_TRACE(std::string(testsupport::nomeDaVia(via)) + " " + caixa);
            vaiPara(*j, 501);
            clica("RadioProficienteSim");
            const QDate data = std::string_view(caixa) == "EditIngressoDe"
                                   ? QDate(2000, 1, 1).addDays(outra)
                                   : QDate(2030, 12, 31).addDays(-outra);
            ++outra;
            digita(lote(caixa), data.toString(QStringLiteral("dd/MM/yyyy")));
            ASSERT_TRUE(lote(caixa)->hasFocus());
            novasMensagens();
            testsupport::salvaPor(*principal, via);
            settle();
            EXPECT_EQ(novasMensagens(),
                      QStringList{u8("A lista de alunos foi refeita para as novas datas de "
                                     "ingresso. Informe os resultados novamente e salve.")});
            EXPECT_EQ(count(u8("SELECT COUNT(*) FROM PROFICIENCIAIDIOMAPG")), 0);
            EXPECT_EQ(listados(*j).size(), 4);
        }
    vaiPara(*j, 501);
    clica("RadioProficienteSim");
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{u8("As modificações foram salvas com sucesso.")});
    EXPECT_EQ(linhasDe(501), 1);
}

TEST_F(ProficienciaTest, BatchStopsWhenEveryListedStudentHasAResultOnThatDate)
{
    for (const int pessoa : {501, 502, 503, 504})
        resultado(pessoa, 1, 1, "2026-06-10", "N");
    TFormCadastroProficiencia* j = abreLote();
    ASSERT_EQ(listados(*j).size(), 4);
    clica("RadioProficienteSim");
    novasMensagens();
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Todos alunos selecionados possuem proficiencia "
                                               "neste idioma \ncom esta data de prova!")});
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM PROFICIENCIAIDIOMAPG")), 4);
}

TEST_F(ProficienciaTest, BatchWithoutAnyResultSavesNothing)
{
    TFormCadastroProficiencia* j = abreLote();
    ASSERT_EQ(listados(*j).size(), 4);
    // Absent, without a result: nothing to record.
    clica("RadioPresencaNao");
    novasMensagens();
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Nenhum registro foi salvo. Não há avaliações de "
                                               "proficiência atribuídas.")});
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM PROFICIENCIAIDIOMAPG")), 0);
}

// Ana passes a test of 29 February with one year of validity, Bruno fails
// it: both are recorded with the chosen institution; Ana, now proficient,
// leaves the list.
TEST_F(ProficienciaTest, BatchRecordsEachResultAndItsValidity)
{
    TFormCadastroProficiencia* j = abreLote();
    digita(lote("EditDataProva"), QStringLiteral("29/02/2028"));
    vaiPara(*j, 501);
    clica("RadioProficienteSim");
    auto* validade = lote<QSpinBox>("SpinValidade");
    ASSERT_TRUE(validade->isEnabled());
    testsupport::foca(validade);
    validade->selectAll();
    QTest::keyClicks(validade, QStringLiteral("1"));
    vaiPara(*j, 502);
    EXPECT_FALSE(validade->isEnabled());
    clica("RadioProficienteNao");
    clica("RadioPresencaSim");
    novasMensagens();
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{u8("As modificações foram salvas com sucesso.")});
    const db::RowSet r = db::select(
        db, u8("SELECT CodPessoa, NrSeqAlunoCursoPG, NrSeqProficienciaPG, Proficiente, "
               "IndicadorPresenca, Instituicao, DataProva, DataFimValidade, UsuarioUltimaAtu FROM "
               "PROFICIENCIAIDIOMAPG ORDER BY CodPessoa"));
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r.integer(0, QStringLiteral("NrSeqAlunoCursoPG")), 2);
    EXPECT_EQ(r.integer(0, QStringLiteral("NrSeqProficienciaPG")), 1);
    EXPECT_EQ(r.value(0, QStringLiteral("DataProva")).toDate(), QDate(2028, 2, 29));
    EXPECT_EQ(r.value(0, QStringLiteral("DataFimValidade")).toDate(), QDate(2029, 2, 28));
    EXPECT_EQ(r.integer(0, QStringLiteral("UsuarioUltimaAtu")), 501);
    EXPECT_EQ(r.text(1, QStringLiteral("Proficiente")), QStringLiteral("N"));
    EXPECT_EQ(r.text(1, QStringLiteral("IndicadorPresenca")), QStringLiteral("S"));
    EXPECT_EQ(r.integer(1, QStringLiteral("Instituicao")), 9003);
    EXPECT_TRUE(r.value(1, QStringLiteral("DataFimValidade")).isNull());
    // The batch writes no course-history row.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM HISTORICOCURSOALUNOPG")), 0);
    EXPECT_EQ(listados(*j), (QStringList{u8("BRUNO ALUNO"), u8("CARLA ALUNA"), u8("DAVI ALUNO")}));
}

// The session ends as the list is made again after the batch's last commit
// (PostgreSQL): the results are told as stored, once, and the list shows the
// students still to be given one, where the next result is saved.
TEST_F(ProficienciaTest, ASessionLostAsTheListIsMadeAgainIsToldAsSaved)
{
    if (testsupport::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "a SQLite connection has no server session to lose";
    TFormCadastroProficiencia* j = abreLote();
    vaiPara(*j, 501);
    clica("RadioProficienteSim");
    EXPECT_EQ(salvaPerdendoASessao(u8("PROFICIENCIAIDIOMAPG"),
                                   u8("SELECT COUNT(*) > 0 FROM PROFICIENCIAIDIOMAPG_GUARDADA")),
              (QStringList{u8("As modificações foram salvas com sucesso."), salvosSemSessao()}));
    EXPECT_EQ(linhasDe(501), 1);
    EXPECT_EQ(listados(*j), (QStringList{u8("BRUNO ALUNO"), u8("CARLA ALUNA"), u8("DAVI ALUNO")}));

    vaiPara(*j, 502);
    clica("RadioProficienteSim");
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{u8("As modificações foram salvas com sucesso.")});
    EXPECT_EQ(linhasDe(501), 1);
    EXPECT_EQ(linhasDe(502), 1);
    EXPECT_EQ(listados(*j), (QStringList{u8("CARLA ALUNA"), u8("DAVI ALUNO")}));
}

// Ana passes, Bruno does not; Bruno's insert fails: Ana's row stays, the
// batch stops with the error and says nothing of success.
TEST_F(ProficienciaTest, AFailedInsertStopsTheBatchAndKeepsTheStudentsSavedBefore)
{
    TFormCadastroProficiencia* j = abreLote();
    vaiPara(*j, 501);
    clica("RadioProficienteSim");
    vaiPara(*j, 502);
    clica("RadioProficienteNao");
    clica("RadioPresencaSim");
    if (db::engineOf(principalDb) == db::Engine::Sqlite) {
        // Of the window's connection only.
        db::exec(principalDb,
                 u8("CREATE TEMP TRIGGER falha BEFORE INSERT ON PROFICIENCIAIDIOMAPG WHEN "
                    "NEW.CodPessoa = 502 BEGIN SELECT RAISE(ABORT, 'falha simulada'); END"));
    } else {
        exec(u8("CREATE OR REPLACE FUNCTION ensinopesquisa.falha_bruno() RETURNS trigger "
                "LANGUAGE plpgsql AS $$ BEGIN IF NEW.CodPessoa = 502 THEN RAISE EXCEPTION "
                "'falha simulada'; END IF; RETURN NEW; END $$"));
        exec(u8("CREATE TRIGGER falha BEFORE INSERT ON proficienciaidiomapg FOR EACH ROW "
                "EXECUTE FUNCTION ensinopesquisa.falha_bruno()"));
    }
    novasMensagens();
    aciona("ActionSalvar");
    const QStringList vistas = novasMensagens();
    ASSERT_EQ(vistas.size(), 1);
    EXPECT_FALSE(vistas.front().contains(u8("salvas com sucesso")));
    const db::RowSet r = db::select(
        db, u8("SELECT CodPessoa, Proficiente, IndicadorPresenca, Instituicao, DataFimValidade "
               "FROM PROFICIENCIAIDIOMAPG"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.integer(0, QStringLiteral("CodPessoa")), 501);
    EXPECT_EQ(r.text(0, QStringLiteral("Proficiente")), QStringLiteral("S"));
    EXPECT_EQ(r.text(0, QStringLiteral("IndicadorPresenca")), QStringLiteral("S"));
    EXPECT_EQ(r.integer(0, QStringLiteral("Instituicao")), 9003);
    EXPECT_EQ(r.value(0, QStringLiteral("DataFimValidade")).toDate(), QDate(2034, 6, 10));
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM HISTORICOCURSOALUNOPG")), 0);
}

// In the main window of a small screen the batch's list shows its headings
// whole once read, a student of the longest name among those listed.
TEST_F(ProficienciaTest, TheBatchListShowsItsHeadingsWholeOnASmallScreen)
{
    exec(u8("UPDATE ADMINI.PESSOA SET NomePessoa = 'BRUNO DE ALBUQUERQUE CAVALCANTI "
            "VASCONCELOS MONTENEGRO DE ARAGAO LEME' WHERE CodPessoa = 502"));
    principal->showNormal();
    principal->resize(1024, 700);
    settle();
    TFormCadastroProficiencia* j = abreLote();
    ASSERT_EQ(listados(*j).size(), 4);
    settle();
    testsupport::confereTitulosInteiros(*j);
}

// The result's and the presence's choices answer the arrow keys as a
// desktop's radio group does: each key moves the focus and chooses the
// choice it reaches, whether Tab brought the focus into the group (on the
// choice made) or it stood on a choice not made; what is chosen is the
// student's result and presence.
TEST_F(ProficienciaTest, TheArrowKeysChooseTheResultTheyReach)
{
    struct Tecla
    {
        Qt::Key tecla;
        const char* escolha;  // the choice focused and chosen
        const char* guardado; // the student's result/presence
    };
    const struct
    {
        const char* caso;
        int aluno;
        const char* foco; // the choice with the focus; none: Tab from the list
        std::initializer_list<Tecla> teclas;
    } casos[] = {
        {"Tab from the list",
         502,
         nullptr,
         {{Qt::Key_Left, "RadioProficienteNao", "Não/"},
          {Qt::Key_Left, "RadioProficienteSim", "Sim/Sim"},
          {Qt::Key_Right, "RadioProficienteNao", "Não/Sim"}}},
        {"the focus on a result not chosen",
         503,
         "RadioProficienteSim",
         {{Qt::Key_Right, "RadioProficienteNao", "Não/"},
          {Qt::Key_Right, "RadioSemAvaliacao", "/"}}},
        {"the focus on a presence not chosen",
         504,
         "RadioPresencaSim",
         {{Qt::Key_Right, "RadioPresencaNao", "/Não"}, {Qt::Key_Left, "RadioPresencaSim", "/Sim"}}},
    };
    TFormCadastroProficiencia* j = abreLote();
    principal->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
    // Ana's result chosen by a click: the group's Tab stop was left there.
    vaiPara(*j, 501);
    QTest::mouseClick(lote<QRadioButton>("RadioProficienteSim"), Qt::LeftButton);
    ASSERT_TRUE(lote<QRadioButton>("RadioProficienteSim")->isChecked());
    QWidget* resultado = lote<QWidget>("PanelProficiente");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        vaiPara(*j, c.aluno);
        ASSERT_TRUE(lote<QRadioButton>("RadioSemAvaliacao")->isChecked());
        if (c.foco) {
            testsupport::foca(lote<QRadioButton>(c.foco));
        } else {
            for (int i = 0; i < 10 && !resultado->isAncestorOf(QApplication::focusWidget()); ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), lote<QRadioButton>("RadioSemAvaliacao"))
                << "Tab comes in on the choice made";
        }
        for (const Tecla& t : c.teclas) {
            SCOPED_TRACE(t.escolha);
            QTest::keyClick(QApplication::focusWidget(), t.tecla);
            auto* escolha = lote<QRadioButton>(t.escolha);
            EXPECT_EQ(QApplication::focusWidget(), escolha);
            EXPECT_TRUE(escolha->isChecked());
            EXPECT_EQ(j->MDAlunoProf.field(QStringLiteral("Proficiente")).asString() + u8("/") +
                          j->MDAlunoProf.field(QStringLiteral("Presenca")).asString(),
                      u8(t.guardado));
        }
    }
}

} // namespace
