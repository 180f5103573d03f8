#include "alunos/formexaminador.h"
#include "alunos/formpessoa.h"
#include "alunos/janelas.h"
#include "components/diplomalegal/dadosdiplomalegal.h"
#include "components/diplomalegal/formdiplomalegal.h"
#include "frame/biblioteca.h"
#include "frame/direitos.h"
#include "platform/db/dialect.h"
#include "platform/ui/opener.h"
#include "tests/alunos/janelaaluno.h"
#include "tests/support/construtores.h"
#include "tests/support/digita.h"
#include "tests/support/falhasimulada.h"
#include "tests/support/fixedclock.h"
#include "tests/support/janelafixture.h"
#include "tests/support/seamfakes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <algorithm>
#include <vector>

namespace {

using alunos::TFormPessoa;

using alunostest::u8;

const QString kAlterada =
    u8("Data de Homologação em Situação Acadêmica será alterada!\nDeseja continuar?");
const QString kIncluidaAlterada =
    u8("Data de Homologação em Situação Acadêmica será incluída/alterada!\nDeseja continuar?");
const QString kExcluida =
    u8("Data de Homologação em Situação Acadêmica será excluída!\nDeseja continuar?");
const QString kSemDefesa = u8("Data de Defesa deve existir e ser menor que Data de Homologação!");

// Ana (501), link 1 in course 100, with her thesis project (activity 1).
class ProjetoTeseTest : public alunostest::JanelaAlunoTest
{
protected:
    void SetUp() override
    {
        JanelaAlunoTest::SetUp();
        exec(u8("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, NomeConsulta) VALUES "
                "(501, 'ANA ALUNA', 'ANA ALUNA')"));
        exec(u8("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, DataIngresso, "
                "CodTipoAluno) VALUES (501, 1, 100, '2021-03-01', 1)"));
        exec(u8("INSERT INTO ALUNO (CodPessoa) VALUES (501)"));
        exec(u8("INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, NomeRegistroAluno) VALUES "
                "(15, 'Defesa'), (16, 'Homologação'), (17, 'Diplomado')"));
        exec(u8("INSERT INTO ETAPAPROJETOALUNOPG (CodEtapaProjetoAlunoPG, "
                "DenominaEtapaProjetoAlunoPG) VALUES (1, 'Redação')"));
        exec(u8("INSERT INTO ACOMPANHAATIVIDADEENSINOPG (CodPessoa, NrSeqAlunoCursoPG, "
                "NrSeqAcompanhaAtividade, DataInicio, Titulo) VALUES "
                "(501, 1, 1, '2022-03-01', 'Sonatas')"));
        exec(u8("INSERT INTO PROJETOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                "NrSeqAcompanhaAtividade, CodEtapaProjetoAlunoPG) VALUES (501, 1, 1, 1)"));
    }

    void TearDown() override
    {
        frame::ConfiguraBiblioteca({});
        JanelaTest::TearDown();
    }

    void homologacao(const char* data)
    {
        exec(QStringLiteral("UPDATE PROJETOALUNOPG SET DataHomologacao = '%1'")
                 .arg(QLatin1String(data)));
    }

    void banca(const char* defesa)
    {
        exec(QStringLiteral("INSERT INTO BANCACURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
                            "NrSeqAcompanhaAtividade, NrSeqBancaCursoPG, TipoBanca, DataDefesa) "
                            "VALUES (501, 1, 1, 2, 'F', '%1')")
                 .arg(QLatin1String(defesa)));
    }

    void registro(int nr, int codigo, const char* data)
    {
        exec(QStringLiteral("INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                            "NrSeqRegistroAlunoPG, CodRegistroAluno, DataInicio) VALUES "
                            "(501, 1, %1, %2, '%3')")
                 .arg(nr)
                 .arg(codigo)
                 .arg(QLatin1String(data)));
    }

    // "code:date" of each title registration of the link, by number.
    QStringList registros()
    {
        const db::RowSet rs =
            db::select(db, u8("SELECT CodRegistroAluno, DataInicio, NrProcesso FROM "
                              "REGISTROALUNOPG ORDER BY NrSeqRegistroAlunoPG"));
        QStringList out;
        for (int r = 0; r < rs.size(); ++r)
            out << QStringLiteral("%1:%2")
                       .arg(rs.integer(r, QStringLiteral("CodRegistroAluno")))
                       .arg(rs.date(r, QStringLiteral("DataInicio")).toString(Qt::ISODate));
        return out;
    }

    QString homologacaoGravada()
    {
        return db::select(db, u8("SELECT DataHomologacao FROM PROJETOALUNOPG"))
            .date(0, QStringLiteral("DataHomologacao"))
            .toString(Qt::ISODate);
    }

    // The student window on the thesis sub-tab of her project, or on the
    // project's own.
    TFormPessoa* abreTese(bool tese = true)
    {
        TFormPessoa* j = abre(501, "ANA");
        j->PageControlAluno()->setCurrentIndex(TFormPessoa::AbaAtividades);
        settle();
        controle<QTabWidget>("PageControlProjeto")
            ->setCurrentWidget(controle<QWidget>(tese ? "Tese" : "Projeto"));
        settle();
        novasMensagens();
        return j;
    }

    void responde(std::initializer_list<QMessageBox::StandardButton> respostas)
    {
        for (auto r : respostas)
            messages->answer(r);
    }

    // The texts of a grid's column, as shown.
    QStringList coluna(const char* grade, int c = 0)
    {
        QStringList out;
        QAbstractItemModel* m = controle<QTableView>(grade)->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, c).data().toString();
        return out;
    }

    // A double click on a grid's line, as a person makes it.
    void duploClique(const char* grade, int linha)
    {
        auto* g = controle<QTableView>(grade);
        janela()->resize(1200, 900);
        settle();
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {},
                           g->visualRect(g->model()->index(linha, 0)).center());
        settle();
    }

    // The next examiner dialog: a person of the search by its key, when
    // given, and the grade; then "Confirma".
    void examinador(const char* campo, QVariant valor, const char* conceito)
    {
        dialogos->addScript([this, conceito, campo, valor](QDialog& d) {
            if (campo)
                d.findChild<QAbstractButton*>(QStringLiteral("BotaoExaminador"))->click();
            auto* combo = d.findChild<QComboBox*>(QStringLiteral("ComboConceito"));
            combo->setCurrentIndex(combo->findText(u8(conceito)));
            d.findChild<QAbstractButton*>(QStringLiteral("BotaoConfirma"))->click();
        });
        if (campo)
            dialogos->addScript([campo = QString::fromLatin1(campo), valor](QDialog& d) {
                d.findChild<QLineEdit*>(QStringLiteral("EditAcha"))->setText(QStringLiteral("P"));
                d.findChild<QPushButton*>(QStringLiteral("btLocaliza"))->click();
                escolheNaPesquisa(d, campo, valor);
            });
    }

    // "number:code:grade" of each examiner of a committee.
    QStringList examinadoresGravados(int banca)
    {
        const db::RowSet rs =
            db::select(db,
                       u8("SELECT NrSeqExaminadorBancaCursoPG, CodPessoaExaminadorQorva, "
                          "CodExaminadorExterno, Conceito FROM EXAMINADORBANCACURSOPG WHERE "
                          "NrSeqBancaCursoPG = :B ORDER BY NrSeqExaminadorBancaCursoPG"),
                       {{QStringLiteral("B"), banca}});
        QStringList out;
        for (int r = 0; r < rs.size(); ++r)
            out << QStringLiteral("%1:%2:%3")
                       .arg(rs.value(r, 0).toLongLong())
                       .arg(rs.value(r, rs.value(r, 1).isNull() ? 2 : 1).toLongLong())
                       .arg(rs.value(r, 3).toString());
        return out;
    }

    // The thesis committee 2, the project committee 1 of the only period,
    // and two examiners to choose: Carla (503), of the university, and
    // Paulo (7), an external person.
    void bancasDoProjeto()
    {
        banca("2025-05-20");
        exec(u8("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, NomeConsulta) VALUES "
                "(503, 'CARLA DOCENTE', 'CARLA DOCENTE')"));
        exec(u8("INSERT INTO PESSOAEXTERNAENSINO (CodPessoaExterna, NomePessoaExterna, "
                "NomeConsulta, Instituicao) VALUES (7, 'PAULO EXTERNO', 'PAULO EXTERNO', 'UFX')"));
        exec(u8("INSERT INTO BANCACURSOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, "
                "NrSeqBancaCursoPG, TipoBanca) VALUES (501, 1, 1, 1, 'P')"));
        exec(u8("INSERT INTO HISTORICOPROJETOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                "NrSeqAcompanhaAtividade, NrSeqHistoricoProjeto, NrSeqBancaCursoPG) VALUES "
                "(501, 1, 1, 1, 1)"));
    }

    // The committees of bancasDoProjeto, made again over whatever a case left.
    void bancasDeNovo()
    {
        for (const char* sql :
             {"DELETE FROM HISTORICOPROJETOALUNOPG", "DELETE FROM BANCACURSOPG",
              "DELETE FROM ADMINI.PESSOA WHERE CodPessoa = 503", "DELETE FROM PESSOAEXTERNAENSINO"})
            exec(QString::fromUtf8(sql));
        bancasDoProjeto();
    }

    // Carla is the thesis committee's examiner 1, Paulo the project
    // committee's examiner 5.
    void examinadoresDaBanca()
    {
        bancasDoProjeto();
        exec(u8("INSERT INTO EXAMINADORBANCACURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
                "NrSeqAcompanhaAtividade, NrSeqBancaCursoPG, NrSeqExaminadorBancaCursoPG, "
                "CodPessoaExaminadorQorva, CodExaminadorExterno, Conceito) VALUES "
                "(501, 1, 1, 2, 1, 503, NULL, 'A'), (501, 1, 1, 1, 5, NULL, 7, 'B')"));
    }
};

// A changed homologation date is asked twice; a No at the second question
// leaves registration 16 and the project as they were, a Yes moves both.
TEST_F(ProjetoTeseTest, ChangedHomologationFollowsBothAnswers)
{
    homologacao("2025-06-10");
    banca("2025-05-20");
    registro(1, 15, "2025-05-20");
    registro(2, 16, "2025-06-10");
    for (const bool segunda : {false, true}) {
        SCOPED_TRACE(segunda ? "second Yes" : "second No");
        abreTese();
        aciona("ActionAlterar");
        digita(controle("EditHomologacao"), QStringLiteral("20/06/2025"));
        responde({QMessageBox::Yes, segunda ? QMessageBox::Yes : QMessageBox::No});
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), (QStringList{kAlterada, kIncluidaAlterada}));
        const char* esperada = segunda ? "2025-06-20" : "2025-06-10";
        EXPECT_EQ(homologacaoGravada(), QLatin1String(esperada));
        EXPECT_EQ(registros(), (QStringList{QStringLiteral("15:2025-05-20"),
                                            QStringLiteral("16:") + QLatin1String(esperada)}));
        if (!segunda)
            aciona("ActionCancelar");
        janela()->parentWidget()->close();
        settle();
    }
}

TEST_F(ProjetoTeseTest, EmptiedHomologationDeletesRegistration16AfterTheQuestion)
{
    homologacao("2025-06-10");
    banca("2025-05-20");
    registro(1, 15, "2025-05-20");
    registro(2, 16, "2025-06-10");
    abreTese();
    aciona("ActionAlterar");
    digita(controle("EditHomologacao"), QString());
    responde({QMessageBox::Yes});
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{kExcluida});
    EXPECT_EQ(homologacaoGravada(), QString());
    EXPECT_EQ(registros(), QStringList{QStringLiteral("15:2025-05-20")});
    EXPECT_EQ(janela()->Estado(), frame::EstadoForm::Navegando);
}

// Grade "D", approval "Não" and a defence date: the title registrations go,
// 17, 16 and 15, after the question naming them.
TEST_F(ProjetoTeseTest, FailedThesisDeletesTheTitleRegistrations)
{
    homologacao("2025-06-10");
    banca("2025-05-20");
    registro(1, 15, "2025-05-20");
    registro(2, 16, "2025-06-10");
    registro(3, 17, "2025-08-01");
    abreTese();
    aciona("ActionAlterar");
    auto* conceito = controle<QComboBox>("ComboConceitoTese");
    testsupport::digita(conceito, QStringLiteral("D"));
    controle<QCheckBox>("CheckAprovadoNao")->click();
    responde({QMessageBox::Yes});
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("Aluno já possui registro, em Situação Acadêmica, de Data de Defesa, "
                             "Data de Homologação e Diplomado.\nEste(s) registro(s) será(ão) "
                             "excluído(s) pois o aluno tem conceito D ou não foi aprovado!\n"
                             "Deseja continuar?")});
    EXPECT_EQ(registros(), QStringList());
    const db::RowSet b = db::select(db, u8("SELECT Conceito, IndicadorAprovado FROM BANCACURSOPG"));
    EXPECT_EQ(b.value(0, QStringLiteral("Conceito")).toString(), QStringLiteral("D"));
    EXPECT_EQ(b.value(0, QStringLiteral("IndicadorAprovado")).toString(), QStringLiteral("N"));
}

// The assessment: a failing grade with approval, or a failing grade or a
// refusal with a recommendation or a praise vote, is refused; "NI" is not
// failing.
TEST_F(ProjetoTeseTest, AssessmentChecksRefuseContradictions)
{
    banca("2025-05-20");
    registro(1, 15, "2025-05-20");
    const struct
    {
        const char* conceito;
        std::vector<const char*> caixas;
        bool aceita;
    } casos[] = {{"D", {"CheckAprovadoSim"}, false},
                 {"F", {"CheckRecomendacaoSim"}, false},
                 {"A", {"CheckAprovadoNao", "CheckVotoLouvorSim"}, false},
                 {"N", {"CheckAprovadoSim", "CheckVotoLouvorSim"}, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.conceito);
        abreTese();
        aciona("ActionAlterar");
        auto* conceito = controle<QComboBox>("ComboConceitoTese");
        testsupport::digita(conceito, QString::fromLatin1(c.conceito));
        for (const char* caixa : c.caixas)
            controle<QCheckBox>(caixa)->click();
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(),
                  c.aceita ? QStringList() : QStringList{u8("Avaliação da Banca não é válida!")});
        if (c.aceita) {
            const db::RowSet b = db::select(
                db,
                u8("SELECT Conceito, IndicadorAprovado, IndicadorVotoLouvor FROM BANCACURSOPG"));
            EXPECT_EQ(b.value(0, QStringLiteral("Conceito")).toString(), QStringLiteral("NI"));
            EXPECT_EQ(b.value(0, QStringLiteral("IndicadorVotoLouvor")).toString(),
                      QStringLiteral("S"));
        } else {
            EXPECT_EQ(janela()->Estado(), frame::EstadoForm::Edicao);
            aciona("ActionCancelar");
        }
        janela()->parentWidget()->close();
        settle();
    }
}

// A box clicked while its partner is checked only unchecks itself; else
// the pair stores S, N or, with neither checked, NULL.
TEST_F(ProjetoTeseTest, CheckBoxPairFollowsTheClickRule)
{
    banca("2025-05-20");
    registro(1, 15, "2025-05-20");
    exec(u8("UPDATE BANCACURSOPG SET IndicadorAprovado = 'N'"));
    abreTese();
    auto* sim = controle<QCheckBox>("CheckAprovadoSim");
    auto* nao = controle<QCheckBox>("CheckAprovadoNao");
    EXPECT_TRUE(nao->isChecked());
    aciona("ActionAlterar");
    QStringList vistos;
    auto clica = [&](QCheckBox* caixa) {
        caixa->click();
        vistos << QStringLiteral("%1%2")
                      .arg(sim->isChecked() ? 'S' : '-')
                      .arg(nao->isChecked() ? 'N' : '-');
    };
    clica(sim); // its partner is checked: nothing changes
    clica(nao); // unchecked: NULL
    clica(sim);
    EXPECT_EQ(vistos,
              (QStringList{QStringLiteral("-N"), QStringLiteral("--"), QStringLiteral("S-")}));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(db::selectValue(db, u8("SELECT IndicadorAprovado FROM BANCACURSOPG")).toString(),
              QStringLiteral("S"));
}

// Without a defence date on the committee, a homologation needs a defence
// registration dated before it.
TEST_F(ProjetoTeseTest, HomologationWithoutDefenceDateNeedsAnEarlierDefenceRegistration)
{
    const struct
    {
        const char* caso;
        const char* defesa; // registration 15, or none
        bool aceita;
    } casos[] = {{"earlier", "2025-05-20", true},
                 {"same day", "2025-06-10", false},
                 {"none", nullptr, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        exec(u8("DELETE FROM REGISTROALUNOPG"));
        exec(u8("UPDATE PROJETOALUNOPG SET DataHomologacao = NULL"));
        if (c.defesa)
            registro(1, 15, c.defesa);
        abreTese();
        aciona("ActionAlterar");
        digita(controle("EditHomologacao"), QStringLiteral("10/06/2025"));
        // Accepted, the save then asks about the registrations it keeps in step.
        if (c.aceita)
            responde({QMessageBox::Yes, QMessageBox::Yes});
        aciona("ActionSalvar");
        const QStringList vistas = novasMensagens();
        ASSERT_FALSE(vistas.isEmpty());
        EXPECT_EQ(vistas.first() == kSemDefesa, !c.aceita);
        EXPECT_EQ(homologacaoGravada(), c.aceita ? QStringLiteral("2025-06-10") : QString());
        if (!c.aceita) {
            EXPECT_EQ(janela()->Estado(), frame::EstadoForm::Edicao);
            aciona("ActionCancelar");
        }
        janela()->parentWidget()->close();
        settle();
    }
}

// A defence registration inserted by the save ends the scholarships at the
// homologation date; without one they are left open, never ended at an
// empty date.
TEST_F(ProjetoTeseTest, NewDefenceRegistrationEndsScholarshipsOnlyAtAHomologationDate)
{
    exec(u8("INSERT INTO BOLSASNOVO.MOTIVOFIMOCUPACAO (CodMotivoFimOcupacao, "
            "DenominacaoMotivoFimOcupacao) VALUES (1, 'Titulação')"));
    exec(u8("INSERT INTO BOLSASNOVO.PROGRAMAFOMENTO (CodProgramaFomento, CodOrgaoGestor, "
            "DataInicio) VALUES (1, 10, '2000-01-01')"));
    exec(u8("INSERT INTO BOLSASNOVO.PROGRAMABOLSA (CodProgramaBolsa, CodProgramaFomento, "
            "DataInicio) VALUES (1, 1, '2000-01-01')"));
    exec(u8("INSERT INTO BOLSASNOVO.BOLSA (NrSeqBolsa, CodProgramaBolsa, DataInicio) VALUES "
            "(11, 1, '2021-03-01')"));
    for (const bool homologada : {false, true}) {
        SCOPED_TRACE(homologada ? "homologated" : "no homologation");
        exec(u8("DELETE FROM BANCACURSOPG"));
        exec(u8("DELETE FROM REGISTROALUNOPG"));
        exec(u8("DELETE FROM BOLSASNOVO.OCUPACAOBOLSA"));
        exec(u8("INSERT INTO BOLSASNOVO.OCUPACAOBOLSA (NrSeqBolsa, NrSeqOcupacaoBolsa, "
                "CodPessoaBolsista, NrSeqAlunoCursoPG, DataInicio) VALUES "
                "(11, 1, 501, 1, '2021-03-01')"));
        if (homologada) {
            homologacao("2025-06-10");
            registro(1, 16, "2025-06-10");
        }
        abreTese();
        aciona("ActionAlterar");
        digita(controle("EditDefesaTese"), QStringLiteral("20/05/2025"));
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_TRUE(registros().contains(QStringLiteral("15:2025-05-20")));
        const db::RowSet o = db::select(db, u8("SELECT DataFim FROM BOLSASNOVO.OCUPACAOBOLSA"));
        EXPECT_EQ(o.date(0, QStringLiteral("DataFim")).toString(Qt::ISODate),
                  homologada ? QStringLiteral("2025-06-10") : QString());
        janela()->parentWidget()->close();
        settle();
    }
}

// Deleting from the thesis sub-tab removes only the thesis: its committee,
// the homologation, the library number and registrations 16 and 15.
TEST_F(ProjetoTeseTest, DeletingTheThesisKeepsTheProject)
{
    abreTese();
    aciona("ActionExcluir");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Não há registros para exclusão!")});
    janela()->parentWidget()->close();
    settle();

    homologacao("2025-06-10");
    exec(u8("UPDATE PROJETOALUNOPG SET NroSistemaBiblioteca = 4711"));
    banca("2025-05-20");
    registro(1, 15, "2025-05-20");
    registro(2, 16, "2025-06-10");
    registro(3, 17, "2025-08-01");
    abreTese();
    responde({QMessageBox::Yes});
    aciona("ActionExcluir");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Confirma Exclusão?")});
    EXPECT_EQ(registros(), QStringList{QStringLiteral("17:2025-08-01")});
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM BANCACURSOPG")), 0);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM PROJETOALUNOPG WHERE DataHomologacao IS NULL AND "
                       "NroSistemaBiblioteca IS NULL")),
              1);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ACOMPANHAATIVIDADEENSINOPG")), 1);
}

// Saving from "Projeto" writes the selected period's project committee:
// a period without one gets the activity's next number, type "P", and is
// linked to it; a waived defence refuses a defence date.
TEST_F(ProjetoTeseTest, ProjectSaveCreatesTheSelectedPeriodsCommittee)
{
    banca("2025-05-20");
    exec(u8("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, AnoPeriodo, SiglaPeriodo, "
            "OrdemPeriodo) VALUES (2024011, 2024, 'S', 1), (2024022, 2024, 'S', 2)"));
    exec(u8("INSERT INTO HISTORICOPROJETOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
            "NrSeqAcompanhaAtividade, NrSeqHistoricoProjeto, PeriodoLetivoValidade) VALUES "
            "(501, 1, 1, 1, 2024011), (501, 1, 1, 2, 2024022)"));
    for (const bool dispensa : {true, false}) {
        SCOPED_TRACE(dispensa ? "waived" : "not waived");
        abreTese(false);
        aciona("ActionAlterar");
        digita(controle("EditDefesaProjeto"), QStringLiteral("10/12/2024"));
        if (dispensa)
            controle<QCheckBox>("CheckDispensaDefesaSim")->click();
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(),
                  dispensa ? QStringList{u8("Se Dispensado de Defesa, não pode haver Data de "
                                            "Defesa!")}
                           : QStringList());
        if (dispensa)
            aciona("ActionCancelar");
        janela()->parentWidget()->close();
        settle();
    }
    const db::RowSet b = db::select(
        db, u8("SELECT NrSeqBancaCursoPG, DataDefesa FROM BANCACURSOPG WHERE TipoBanca = 'P'"));
    ASSERT_EQ(b.size(), 1);
    EXPECT_EQ(b.integer(0, QStringLiteral("NrSeqBancaCursoPG")), 3);
    EXPECT_EQ(b.date(0, QStringLiteral("DataDefesa")), QDate(2024, 12, 10));
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM HISTORICOPROJETOALUNOPG WHERE "
                       "NrSeqHistoricoProjeto = 2 AND NrSeqBancaCursoPG = 3")),
              1);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM HISTORICOPROJETOALUNOPG WHERE "
                       "NrSeqBancaCursoPG IS NULL")),
              1);
}

// The thesis sub-tab lists its committee's examiners, named by the
// university's person or by the external one, and its instruments; the
// project sub-tab lists the examiners of the selected period's committee.
TEST_F(ProjetoTeseTest, CommitteesListTheirExaminersAndInstruments)
{
    bancasDoProjeto();
    exec(u8("INSERT INTO EXAMINADORBANCACURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
            "NrSeqAcompanhaAtividade, NrSeqBancaCursoPG, NrSeqExaminadorBancaCursoPG, "
            "CodPessoaExaminadorQorva, CodExaminadorExterno, Conceito) VALUES "
            "(501, 1, 1, 2, 1, 503, NULL, 'A'), (501, 1, 1, 2, 2, NULL, 7, 'B'), "
            "(501, 1, 1, 1, 3, NULL, 7, 'C')"));
    exec(u8("INSERT INTO ADMINI.TIPODIPLOMALEGAL (TipoDiplomaLegal, DenominacaoTipoDiplomaLegal) "
            "VALUES (16, 'Ata de Comissão')"));
    exec(u8("INSERT INTO ADMINI.DIPLOMALEGAL (DiplomaLegal, TipoDiplomaLegal, "
            "IdentificacaoDocumento) VALUES ('PG00000001', 16, 'Ata 1')"));
    exec(u8("INSERT INTO DIPLOMALEGALBANCACURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
            "NrSeqAcompanhaAtividade, NrSeqBancaCursoPG, NrSeqDiplomaLegalBancaCursoPG, "
            "DiplomaLegal) VALUES (501, 1, 1, 2, 1, 'PG00000001')"));
    abreTese();
    EXPECT_EQ(coluna("DBGridExaminadorTese", 0),
              (QStringList{QStringLiteral("CARLA DOCENTE"), QStringLiteral("PAULO EXTERNO")}));
    EXPECT_EQ(coluna("DBGridDiplomaTese", 0), QStringList{QStringLiteral("Ata 1")});
    controle<QTabWidget>("PageControlProjeto")->setCurrentWidget(controle<QWidget>("Projeto"));
    settle();
    EXPECT_EQ(coluna("DBGridExaminadorPeriodo", 0), QStringList{QStringLiteral("PAULO EXTERNO")});
}

// Deleting from "Projeto" asks twice and takes every note of the course
// link with the project; a No leaves everything.
TEST_F(ProjetoTeseTest, DeletingTheProjectTakesTheLinksNotesAfterItsQuestion)
{
    exec(u8("INSERT INTO ANOTACAOPG (NrSeqAnotacao, CodPessoa, NrSeqAlunoCursoPG, Anotacao) "
            "VALUES (1, 501, 1, 'Pediu prorrogação')"));
    for (const bool confirma : {false, true}) {
        SCOPED_TRACE(confirma ? "Yes" : "No");
        abreTese(false);
        responde({QMessageBox::Yes, confirma ? QMessageBox::Yes : QMessageBox::No});
        aciona("ActionExcluir");
        EXPECT_EQ(novasMensagens(),
                  (QStringList{u8("Confirma Exclusão?"),
                               u8("Você está excluindo o Projeto e todas as informações a ele "
                                  "associadas!\nDeseja continuar?")}));
        const int resta = confirma ? 0 : 1;
        EXPECT_EQ(count(u8("SELECT COUNT(*) FROM PROJETOALUNOPG")), resta);
        EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ANOTACAOPG")), resta);
        EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ACOMPANHAATIVIDADEENSINOPG")), resta);
        janela()->parentWidget()->close();
        settle();
    }
}

// The link buttons name the missing project; with one they open their
// dialog on it, as the enrolments do.
TEST_F(ProjetoTeseTest, ProjectButtonsOpenTheirDialogsOnTheProject)
{
    const struct
    {
        const char* botao;
        bool tese;
        const char* janela;
        const char* falta; // the notice without a project, or none
    } casos[] = {
        {"BotaoProjetoPesquisa", false, "FormProjetoPesquisaAlunoPG",
         "Não há nenhum Projeto do Aluno para ser vinculado a um Projeto de Pesquisa! Verifique."},
        {"BotaoLinhaPesquisa", false, "FormLinhaProjetoAlunoPG",
         "Não há nenhum Projeto do Aluno para ser vinculado a uma Linha de Pesquisa! Verifique."},
        {"BotaoAreaConcentracao", false, "FormAreaConcentracaoAlunoPG",
         "Não há nenhum Projeto do Aluno para ser vinculado a uma Área de Concentração! "
         "Verifique."},
        {"BotaoVisualizaMatricula", false, "FormAcompanhaProjeto", nullptr}};
    exec(u8("INSERT INTO HISTORICOPROJETOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
            "NrSeqAcompanhaAtividade, NrSeqHistoricoProjeto) VALUES (501, 1, 1, 1)"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.botao);
        abreTese(c.tese);
        QString aberta;
        dialogos->addScript([&aberta](QDialog& d) {
            aberta = d.objectName();
            d.reject();
        });
        controle<QPushButton>(c.botao)->click();
        settle();
        EXPECT_EQ(aberta, QLatin1String(c.janela));
        EXPECT_EQ(novasMensagens(), QStringList());
        janela()->parentWidget()->close();
        settle();
    }
    // Without a project the link buttons only say so.
    exec(u8("DELETE FROM HISTORICOPROJETOALUNOPG"));
    exec(u8("DELETE FROM PROJETOALUNOPG"));
    exec(u8("DELETE FROM ACOMPANHAATIVIDADEENSINOPG"));
    abreTese(false);
    for (const auto& c : casos) {
        if (!c.falta)
            continue;
        SCOPED_TRACE(c.botao);
        controle<QPushButton>(c.botao)->click();
        EXPECT_EQ(novasMensagens(), QStringList{u8(c.falta)});
    }
}

// Without the alter right of the project's tab, neither sub-tab offers
// Alter or Delete, nor the buttons whose dialogs write at once.
TEST_F(ProjetoTeseTest, SubTabsKeepTheProjectTabsRights)
{
    for (const bool altera : {false, true}) {
        SCOPED_TRACE(altera ? "may alter" : "may not alter");
        QList<frame::Permissao> direitos;
        for (const char* c : {"pg0025", "pg0074", "pg0076", "pg0101"})
            direitos << frame::Permissao{QString::fromLatin1(c), true, true, true};
        direitos << frame::Permissao{QStringLiteral("pg0106"), altera, altera, altera};
        principal->usuario.Gerencia = false;
        principal->usuario.EscopoTotal = false;
        principal->usuario.Permissoes = direitos;
        db::execIgnoringError(principalDb, QStringLiteral("DROP TABLE DIREITOSORGAOPG"));
        frame::criaTabelaDireitos(principalDb, {frame::EscopoOrgao{10, QStringLiteral("E")}},
                                  direitos);
        for (const bool tese : {true, false}) {
            SCOPED_TRACE(tese ? "thesis" : "project");
            abreTese(tese);
            EXPECT_EQ(principal->acao(QStringLiteral("ActionAlterar"))->isEnabled(), altera);
            EXPECT_EQ(principal->acao(QStringLiteral("ActionExcluir"))->isEnabled(), altera);
            EXPECT_EQ(controle<QPushButton>("BotaoProjetoPesquisa")->isEnabled(), altera);
            // The committee's buttons only while the project is edited.
            const char* inclui =
                tese ? "BotaoIncluiExaminadorTese" : "BotaoIncluiExaminadorPeriodo";
            EXPECT_FALSE(controle<QPushButton>(inclui)->isEnabled());
            if (altera) {
                aciona("ActionAlterar");
                EXPECT_TRUE(controle<QPushButton>(inclui)->isEnabled());
                aciona("ActionCancelar");
            }
            janela()->parentWidget()->close();
            settle();
        }
    }
}

// "Tese/Dissertação" is reached from "Projeto" only once the link has a
// project; while the project is edited neither sub-tab is left.
TEST_F(ProjetoTeseTest, LeavingTheProjectSubTabNeedsAProject)
{
    const QString semProjeto = u8("É necessário cadastrar um projeto antes!");
    const QString emEdicao = u8("Não é possível trocar de aba em modo de edição!");
    const auto clicaTese = [this] {
        auto* abas = controle<QTabWidget>("PageControlProjeto");
        QTabBar* barra = abas->tabBar();
        QTest::mouseClick(barra, Qt::LeftButton, {},
                          barra->tabRect(abas->indexOf(controle<QWidget>("Tese"))).center());
        settle();
        return abas->currentWidget()->objectName();
    };
    abreTese(false);
    aciona("ActionAlterar");
    EXPECT_EQ(clicaTese(), QStringLiteral("Projeto"));
    EXPECT_EQ(novasMensagens(), QStringList{emEdicao});
    aciona("ActionCancelar");
    EXPECT_EQ(clicaTese(), QStringLiteral("Tese"));
    EXPECT_EQ(novasMensagens(), QStringList());
    janela()->parentWidget()->close();
    settle();

    exec(u8("DELETE FROM PROJETOALUNOPG"));
    exec(u8("DELETE FROM ACOMPANHAATIVIDADEENSINOPG"));
    abreTese(false);
    EXPECT_EQ(clicaTese(), QStringLiteral("Projeto"));
    EXPECT_EQ(novasMensagens(), QStringList{semProjeto});
}

// "WEB" opens the catalogue's search for the thesis number only with a
// number and an http(s) catalogue address.
TEST_F(ProjetoTeseTest, WebOpensTheCatalogueSearchOnlyWithNumberAndAddress)
{
    auto previo = ui::Opener::setInstance(std::make_unique<ui::RecordingOpener>());
    auto& opener = static_cast<ui::RecordingOpener&>(ui::Opener::instance());
    const struct
    {
        const char* caso;
        const char* numero;
        const char* catalogo;
        const char* mensagem; // start of the message, or the address opened
    } casos[] = {
        {"no number", nullptr, "https://catalogo.qorva.br", "Campo 'Número da Biblioteca'"},
        {"no address", "4711", "", "O endereço do catálogo"},
        {"not http", "4711", "file:///etc/passwd", "O endereço do catálogo"},
        {"opened", "4711", "https://catalogo.qorva.br/",
         "https://catalogo.qorva.br/ALEPH//file/busca?F1=SYS&V1=4711"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        exec(QStringLiteral("UPDATE PROJETOALUNOPG SET NroSistemaBiblioteca = %1")
                 .arg(c.numero ? QLatin1String(c.numero) : QLatin1String("NULL")));
        frame::BibliotecaConfig cfg;
        cfg.catalogo = QString::fromLatin1(c.catalogo);
        frame::ConfiguraBiblioteca(cfg);
        abreTese();
        const qsizetype antes = opener.opened().size();
        controle<QPushButton>("BotaoWeb")->click();
        const QStringList vistas = novasMensagens();
        if (QByteArray(c.caso) == "opened") {
            EXPECT_EQ(vistas, QStringList());
            ASSERT_EQ(opener.opened().size(), antes + 1);
            EXPECT_EQ(opener.opened().last().toString(), QString::fromLatin1(c.mensagem));
        } else {
            ASSERT_EQ(vistas.size(), 1);
            EXPECT_TRUE(vistas.first().startsWith(u8(c.mensagem))) << vistas.first().toStdString();
            EXPECT_EQ(opener.opened().size(), antes);
        }
        janela()->parentWidget()->close();
        settle();
    }
    ui::Opener::setInstance(std::move(previo));
}

// An examiner added on either sub-tab is written by the project's save,
// numbered within its committee; a failed save writes nothing and keeps
// what was typed, and a removed examiner goes with the next save.
TEST_F(ProjetoTeseTest, ExaminersAreSavedWithTheProjectWhole)
{
    examinadoresDaBanca();
    const struct
    {
        bool tese;
        const char* grade;
        int banca;
        QStringList antes, depois;
    } casos[] = {{true,
                  "Tese",
                  2,
                  {QStringLiteral("1:503:A")},
                  {QStringLiteral("1:503:A"), QStringLiteral("2:7:C")}},
                 {false,
                  "Periodo",
                  1,
                  {QStringLiteral("5:7:B")},
                  {QStringLiteral("5:7:B"), QStringLiteral("6:7:C")}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.grade);
        abreTese(c.tese);
        const QByteArray grade = QByteArray("DBGridExaminador") + c.grade;
        const QByteArray inclui = QByteArray("BotaoIncluiExaminador") + c.grade;
        aciona("ActionAlterar");
        examinador("Vinculo", QStringLiteral("Externo"), "C");
        controle<QPushButton>(inclui.constData())->click();
        EXPECT_EQ(coluna(grade.constData()).size(), 2);
        {
            testsupport::FalhaAoInserir falha(principalDb,
                                              QStringLiteral("EXAMINADORBANCACURSOPG"));
            aciona("ActionSalvar");
            EXPECT_FALSE(novasMensagens().isEmpty());
        }
        EXPECT_EQ(examinadoresGravados(c.banca), c.antes);
        EXPECT_EQ(janela()->Estado(), frame::EstadoForm::Edicao);
        EXPECT_EQ(coluna(grade.constData()).size(), 2);
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens().join(u8("|")).toStdString(), "");
        EXPECT_EQ(examinadoresGravados(c.banca), c.depois);

        aciona("ActionAlterar");
        controle<QTableView>(grade.constData())
            ->setCurrentIndex(controle<QTableView>(grade.constData())->model()->index(1, 0));
        controle<QPushButton>((QByteArray("BotaoExcluiExaminador") + c.grade).constData())->click();
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens().join(u8("|")).toStdString(), "");
        EXPECT_EQ(examinadoresGravados(c.banca), c.antes);
        janela()->parentWidget()->close();
        settle();
    }
}

// A double click edits an examiner only while the project is edited.
TEST_F(ProjetoTeseTest, DoubleClickOnAnExaminerNeedsTheEditing)
{
    examinadoresDaBanca();
    abreTese();
    duploClique("DBGridExaminadorTese", 0);
    EXPECT_EQ(novasMensagens(), QStringList{u8("Deve estar em modo de alteração!")});
    aciona("ActionAlterar");
    examinador(nullptr, QVariant(), "B");
    duploClique("DBGridExaminadorTese", 0);
    EXPECT_EQ(coluna("DBGridExaminadorTese", 1), QStringList{QStringLiteral("B")});
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(examinadoresGravados(2), QStringList{QStringLiteral("1:503:B")});
}

// The legal-instrument dialog's next run registers new minutes, named so and
// issued by the unit given.
void registraNovaAta(ui::ScriptedDialogRunner& dialogos, const char* identificacao, int orgao = 1)
{
    dialogos.addScript([identificacao, orgao](QDialog& d) {
        auto& dialogo = static_cast<diplomalegal::TFCompDiplomaLegal&>(d);
        d.findChild<QAbstractButton*>(QStringLiteral("BBNovo"))->click();
        db::DataSet& m = dialogo.MDDipLegal;
        m.field(QStringLiteral("DataEmissao")).setValue(QDate(2025, 3, 2));
        m.field(QStringLiteral("IdentificacaoDocumento")).setValue(u8(identificacao));
        m.field(QStringLiteral("OrgaoEmissor")).setValue(orgao);
        m.field(QStringLiteral("AssuntoDiplomaLegal")).setValue(u8("Banca"));
        d.findChild<QAbstractButton*>(QStringLiteral("BBOk"))->click();
    });
}

// An instrument chosen for a new link is saved with the project; a saved
// link given another instrument deletes the one it named unless another row
// still names it; a link removed leaves its instrument.
TEST_F(ProjetoTeseTest, InstrumentLinksFollowTheProjectsSave)
{
    banca("2025-05-20");
    exec(u8("INSERT INTO ADMINI.TIPODIPLOMALEGAL (TipoDiplomaLegal, DenominacaoTipoDiplomaLegal) "
            "VALUES (16, 'Ata de Comissão')"));
    exec(u8("INSERT INTO ADMINI.DIPLOMALEGAL (DiplomaLegal, TipoDiplomaLegal, "
            "IdentificacaoDocumento) VALUES ('PG00000001', 16, 'Ata 1')"));
    // Ata 1 is named by the thesis committee and by the project committee,
    // whose link has the activity's greatest number.
    exec(u8("INSERT INTO BANCACURSOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, "
            "NrSeqBancaCursoPG, TipoBanca) VALUES (501, 1, 1, 1, 'P')"));
    exec(u8("INSERT INTO DIPLOMALEGALBANCACURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
            "NrSeqAcompanhaAtividade, NrSeqBancaCursoPG, NrSeqDiplomaLegalBancaCursoPG, "
            "DiplomaLegal) VALUES (501, 1, 1, 2, 1, 'PG00000001'), (501, 1, 1, 1, 4, "
            "'PG00000001')"));
    const auto ata = [this](const char* identificacao) {
        return count(u8("SELECT COUNT(*) FROM ADMINI.DIPLOMALEGAL WHERE IdentificacaoDocumento "
                        "= '%1'")
                         .arg(u8(identificacao)));
    };
    const auto salva = [this] {
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList());
    };
    abreTese();
    aciona("ActionAlterar");
    registraNovaAta(*dialogos, "Ata 2");
    controle<QPushButton>("BotaoIncluiDiplomaTese")->click();
    EXPECT_EQ(coluna("DBGridDiplomaTese"), (QStringList{u8("Ata 1"), u8("Ata 2")}));
    salva();
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM DIPLOMALEGALBANCACURSOPG WHERE NrSeqBancaCursoPG = 2 "
                       "AND NrSeqDiplomaLegalBancaCursoPG = 5")),
              1);

    // Each saved link is given a new instrument.
    for (const auto& [linha, nova] : {std::pair{0, "Ata 3"}, std::pair{1, "Ata 4"}}) {
        aciona("ActionAlterar");
        auto* grade = controle<QTableView>("DBGridDiplomaTese");
        grade->setCurrentIndex(grade->model()->index(linha, 0));
        registraNovaAta(*dialogos, nova);
        controle<QPushButton>("BotaoDiplomaTese")->click();
        salva();
    }
    EXPECT_EQ(coluna("DBGridDiplomaTese"), (QStringList{u8("Ata 3"), u8("Ata 4")}));
    EXPECT_EQ(ata("Ata 1"), 1);
    EXPECT_EQ(ata("Ata 2"), 0);

    aciona("ActionAlterar");
    controle<QTableView>("DBGridDiplomaTese")
        ->setCurrentIndex(controle<QTableView>("DBGridDiplomaTese")->model()->index(0, 0));
    controle<QPushButton>("BotaoExcluiDiplomaTese")->click();
    salva();
    EXPECT_EQ(coluna("DBGridDiplomaTese"), QStringList{u8("Ata 4")});
    EXPECT_EQ(ata("Ata 3"), 1);

    // A cancelled editing removes the instrument chosen for its new link.
    aciona("ActionAlterar");
    registraNovaAta(*dialogos, "Ata 5");
    controle<QPushButton>("BotaoIncluiDiplomaTese")->click();
    EXPECT_EQ(ata("Ata 5"), 1);
    messages->answer(QMessageBox::Yes);
    aciona("ActionCancelar");
    EXPECT_EQ(ata("Ata 5"), 0);
    EXPECT_EQ(coluna("DBGridDiplomaTese"), QStringList{u8("Ata 4")});
    EXPECT_EQ(ata("Ata 4"), 1);
}

// Minutes picked for a link while another desk deleted them (nothing saved
// named them) are not linked: the save is refused in words and the editing
// stays, with what was typed.
TEST_F(ProjetoTeseTest, MinutesAnotherDeskDeletedAfterTheirPickAreNotLinked)
{
    banca("2025-05-20");
    exec(u8("INSERT INTO ADMINI.TIPODIPLOMALEGAL (TipoDiplomaLegal, DenominacaoTipoDiplomaLegal) "
            "VALUES (16, 'Ata de Comissão')"));
    abreTese();
    aciona("ActionAlterar");
    registraNovaAta(*dialogos, "Ata 2");
    controle<QPushButton>("BotaoIncluiDiplomaTese")->click();
    ASSERT_EQ(coluna("DBGridDiplomaTese"), QStringList{u8("Ata 2")});
    const QString chave =
        db::selectValue(db, u8("SELECT DiplomaLegal FROM ADMINI.DIPLOMALEGAL WHERE "
                               "IdentificacaoDocumento = 'Ata 2'"))
            .toString();
    // Another desk: nothing saved names the minutes, which go.
    ASSERT_TRUE(diplomalegal::ExcluiDiplomaLegal(db, chave, diplomalegal::SeCitado::Mantem));

    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("O diploma legal escolhido foi excluído por outro usuário.")});
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM DIPLOMALEGALBANCACURSOPG")), 0);
    EXPECT_EQ(coluna("DBGridDiplomaTese"), QStringList{u8("Ata 2")});
}

} // namespace

namespace {

// A committee is written back whole (date, opinion, place, grade) only while
// stored as read: the thesis committee from its sub-tab, the selected
// period's project committee from "Projeto". Another desk's change or delete
// is refused with the usual message, nothing of the save is written and the
// window keeps what was typed; this desk's own edit is saved.
TEST_F(ProjetoTeseTest, ACommitteeIsWrittenBackOnlyWhileStoredAsRead)
{
    const struct
    {
        const char* nome;
        bool tese;             // the thesis sub-tab, else "Projeto"
        const char* outraMesa; // between the read and the save; none: this desk alone
        const char* fica;      // "place|opinion|date" of the committee, "-" when gone
    } casos[] = {
        {"thesis, own edit", true, nullptr, "Sala 2||2025-05-20"},
        {"thesis, opinion changed there", true,
         "UPDATE BANCACURSOPG SET ParecerBanca = 'Dela' WHERE NrSeqBancaCursoPG = 2",
         "|Dela|2025-05-20"},
        {"thesis, deleted there", true, "DELETE FROM BANCACURSOPG WHERE NrSeqBancaCursoPG = 2",
         "-"},
        {"project, own edit", false, nullptr, "||2024-12-10"},
        {"project, opinion changed there", false,
         "UPDATE BANCACURSOPG SET ParecerBanca = 'Dela' WHERE NrSeqBancaCursoPG = 1", "|Dela|"},
        {"project, deleted there", false, "DELETE FROM BANCACURSOPG WHERE NrSeqBancaCursoPG = 1",
         "-"},
    };
    const auto gravada = [&](bool tese) {
        const db::RowSet b =
            db::select(db,
                       u8("SELECT LocalBanca, ParecerBanca, DataDefesa FROM BANCACURSOPG WHERE "
                          "NrSeqBancaCursoPG = :B"),
                       {{QStringLiteral("B"), tese ? 2 : 1}});
        if (b.isEmpty())
            return QStringLiteral("-");
        return b.text(0, QStringLiteral("LocalBanca")) + QLatin1Char('|') +
               b.text(0, QStringLiteral("ParecerBanca")) + QLatin1Char('|') +
               b.date(0, QStringLiteral("DataDefesa")).toString(Qt::ISODate);
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        bancasDeNovo();
        abreTese(c.tese);
        aciona("ActionAlterar");
        const char* campo = c.tese ? "EditLocalBanca" : "EditDefesaProjeto";
        const QString digitado = c.tese ? QStringLiteral("Sala 2") : QStringLiteral("10/12/2024");
        digita(controle(campo), digitado);
        if (c.outraMesa)
            exec(QString::fromUtf8(c.outraMesa));
        aciona("ActionSalvar");
        const QStringList caixas = novasMensagens();
        if (c.outraMesa) {
            ASSERT_EQ(caixas.size(), 1) << caixas.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(caixas.first().contains(
                u8("O registro foi alterado ou excluído por outro usuário")))
                << caixas.first().toStdString();
            EXPECT_EQ(controle(campo)->text(), digitado);
            aciona("ActionCancelar");
        } else {
            EXPECT_EQ(caixas, QStringList());
        }
        EXPECT_EQ(gravada(c.tese), QString::fromUtf8(c.fica));
        janela()->parentWidget()->close();
        settle();
        novasMensagens();
    }
}

} // namespace

namespace {

// An instrument picked in the dialog's search for a link not yet saved
// existed before: removing that link, cancelling the project's editing or
// replacing the instrument leaves it registered. Only one registered in
// this editing and replaced again goes.
TEST_F(ProjetoTeseTest, AnInstrumentPickedForAnUnsavedLinkIsNeverRemoved)
{
    banca("2025-05-20");
    exec(u8("INSERT INTO ADMINI.ORGAOQORVA (CodOrgao, TipoOrgao) VALUES (10, 23)"));
    exec(u8("INSERT INTO ADMINI.TIPODIPLOMALEGAL (TipoDiplomaLegal, DenominacaoTipoDiplomaLegal) "
            "VALUES (16, 'Ata de Comissão')"));
    exec(u8("INSERT INTO ADMINI.DIPLOMALEGAL (DiplomaLegal, TipoDiplomaLegal, "
            "IdentificacaoDocumento, OrgaoEmissor, DataEmissao) VALUES ('PG00000001', 16, "
            "'Ata 1', 10, '2025-03-01')"));
    // The dialog's search, Ata 1 chosen there, then OK.
    const auto escolheAta1 = [this] {
        dialogos->addScript([](QDialog& d) {
            d.findChild<QAbstractButton*>(QStringLiteral("BBLocaliza"))->click();
            d.findChild<QAbstractButton*>(QStringLiteral("BBOk"))->click();
        });
        dialogos->addScript([](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("EditAcha"))->setText(u8("Ata"));
            d.findChild<QPushButton*>(QStringLiteral("btLocaliza"))->click();
            escolheNaPesquisa(d, u8("DiplomaLegal"), u8("PG00000001"));
        });
    };
    const auto novaAta2 = [this] { registraNovaAta(*dialogos, "Ata 2", 10); };
    const auto atas = [this] {
        const db::RowSet r =
            db::select(db, u8("SELECT IdentificacaoDocumento FROM ADMINI.DIPLOMALEGAL ORDER BY 1"));
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << r.value(i, 0).toString();
        return out;
    };
    abreTese();

    // Picked, then the link removed.
    aciona("ActionAlterar");
    escolheAta1();
    controle<QPushButton>("BotaoIncluiDiplomaTese")->click();
    EXPECT_EQ(coluna("DBGridDiplomaTese"), QStringList{u8("Ata 1")});
    controle<QPushButton>("BotaoExcluiDiplomaTese")->click();
    EXPECT_EQ(coluna("DBGridDiplomaTese"), QStringList());
    EXPECT_EQ(atas(), QStringList{u8("Ata 1")});

    // Picked, then the editing cancelled.
    escolheAta1();
    controle<QPushButton>("BotaoIncluiDiplomaTese")->click();
    messages->answer(QMessageBox::Yes);
    aciona("ActionCancelar");
    EXPECT_EQ(coluna("DBGridDiplomaTese"), QStringList());
    EXPECT_EQ(atas(), QStringList{u8("Ata 1")});

    // Picked, replaced by a new one, and that one replaced by the picked one
    // again: the new one goes, the link keeps the picked one.
    aciona("ActionAlterar");
    escolheAta1();
    controle<QPushButton>("BotaoIncluiDiplomaTese")->click();
    novaAta2();
    controle<QPushButton>("BotaoDiplomaTese")->click();
    EXPECT_EQ(atas(), (QStringList{u8("Ata 1"), u8("Ata 2")}));
    escolheAta1();
    controle<QPushButton>("BotaoDiplomaTese")->click();
    EXPECT_EQ(atas(), QStringList{u8("Ata 1")});
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(atas(), QStringList{u8("Ata 1")});
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM DIPLOMALEGALBANCACURSOPG WHERE DiplomaLegal = "
                       "'PG00000001'")),
              1);
}

// A committee's values another program stored in a form the reader cannot
// hold (an opinion in Latin-1 bytes on SQLite; a defence date of infinity
// on PostgreSQL), left as shown while the grade or the defence date is
// saved, stay as stored byte for byte; this desk's own edit is saved, and
// another desk's change since the read is refused with the usual message.
TEST_F(ProjetoTeseTest, ACommitteeValueLeftAsShownStaysAsStored)
{
    const bool postgres = testsupport::testEngine() == db::Engine::Postgres;
    const struct
    {
        const char* nome;
        bool tese;             // the thesis sub-tab (grade typed), else "Projeto" (date)
        const char* outraMesa; // after the read; none: this desk alone
        const char* fica;      // "grade|date|place" of the committee after the save
        bool soSqlite;         // the project's value only SQLite can hold there
    } casos[] = {
        {"thesis, own grade", true, nullptr, "B||", false},
        {"thesis, another desk's place", true, "LocalBanca = 'Sala 9'", "||Sala 9", false},
        {"project, own defence date", false, nullptr, "|2024-12-10|", true},
        {"project, another desk's date", false, "DataDefesa = '2024-11-11'", "|2024-11-11|", true},
    };
    for (const auto& c : casos) {
        if (c.soSqlite && postgres)
            continue;
        SCOPED_TRACE(c.nome);
        const QString nr = QString::number(c.tese ? 2 : 1);
        bancasDeNovo();
        // "Aprovação" in Latin-1 bytes; on PostgreSQL a defence date of
        // infinity (the thesis's date is never typed here).
        exec(QString::fromLatin1(postgres ? "UPDATE BANCACURSOPG SET DataDefesa = 'infinity' "
                                          : "UPDATE BANCACURSOPG SET ParecerBanca = "
                                            "CAST(X'4170726F7661E7E36F' AS TEXT) ") +
             QStringLiteral("WHERE NrSeqBancaCursoPG = ") + nr);
        const QString guardado =
            QString::fromLatin1(postgres ? "SELECT CAST(DataDefesa AS TEXT)"
                                         : "SELECT hex(CAST(ParecerBanca AS BLOB)) || "
                                           "typeof(ParecerBanca)") +
            QStringLiteral(" FROM BANCACURSOPG WHERE NrSeqBancaCursoPG = ") + nr;
        const QString antes = db::selectValue(db, guardado).toString();
        ASSERT_FALSE(antes.isEmpty());
        abreTese(c.tese);
        aciona("ActionAlterar");
        if (c.tese) {
            auto* conceito = controle<QComboBox>("ComboConceitoTese");
            testsupport::digita(conceito, QStringLiteral("B"));
        } else {
            digita(controle("EditDefesaProjeto"), QStringLiteral("10/12/2024"));
        }
        if (c.outraMesa)
            exec(QStringLiteral("UPDATE BANCACURSOPG SET ") + QString::fromLatin1(c.outraMesa) +
                 QStringLiteral(" WHERE NrSeqBancaCursoPG = ") + nr);
        aciona("ActionSalvar");
        const QStringList caixas = novasMensagens();
        if (c.outraMesa) {
            ASSERT_EQ(caixas.size(), 1) << caixas.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(caixas.first().contains(
                u8("O registro foi alterado ou excluído por outro usuário")))
                << caixas.first().toStdString();
            aciona("ActionCancelar");
        } else {
            EXPECT_EQ(caixas, QStringList());
        }
        const db::RowSet b = db::select(
            db, QStringLiteral("SELECT Conceito, DataDefesa, LocalBanca FROM BANCACURSOPG WHERE "
                               "NrSeqBancaCursoPG = ") +
                    nr);
        ASSERT_EQ(b.size(), 1);
        // The thesis's own date on PostgreSQL is the infinity compared below.
        const QDate defesa = b.date(0, QStringLiteral("DataDefesa"));
        EXPECT_EQ(b.text(0, QStringLiteral("Conceito")) + QLatin1Char('|') +
                      (c.tese ? QString() : defesa.toString(Qt::ISODate)) + QLatin1Char('|') +
                      b.text(0, QStringLiteral("LocalBanca")),
                  QString::fromUtf8(c.fica));
        EXPECT_EQ(db::selectValue(db, guardado).toString(), antes);
        janela()->parentWidget()->close();
        settle();
        novasMensagens();
    }
}

// At the size the main window starts with, the thesis tab's lists and their
// buttons stand in sight without scrolling sideways, and the vertical scroll
// bar of each area around them reaches them and no further.
TEST_F(ProjetoTeseTest, TheThesisListsStandInSightAtTheStartingSize)
{
    principal->resize(1024, 700);
    settle();
    abreTese();
    for (const char* nome : {"DBGridExaminadorTese", "BotaoIncluiExaminadorTese",
                             "BotaoExcluiExaminadorTese", "DBGridDiplomaTese", "BotaoDiplomaTese",
                             "BotaoIncluiDiplomaTese", "BotaoExcluiDiplomaTese"}) {
        SCOPED_TRACE(nome);
        QWidget* w = controle<QWidget>(nome);
        ASSERT_TRUE(w->isVisible());
        // What must be in sight in each area: the control in the innermost,
        // then the viewport of the area inside, which scrolls to it.
        const QWidget* visto = w;
        for (QWidget* vista = w->parentWidget(); vista; vista = vista->parentWidget()) {
            auto* area = qobject_cast<QScrollArea*>(vista->parentWidget());
            if (!area || area->viewport() != vista || !area->widget())
                continue;
            SCOPED_TRACE(area->objectName().toStdString());
            const QWidget* conteudo = area->widget();
            const QRect onde(visto->mapTo(conteudo, QPoint(0, 0)), visto->size());
            EXPECT_LT(onde.right(), vista->width()) << "at " << onde.left();
            EXPECT_TRUE(conteudo->rect().contains(onde));
            EXPECT_EQ(area->verticalScrollBar()->maximum(),
                      std::max(0, conteudo->height() - vista->height()));
            visto = vista;
        }
    }
}

// At the size the main window starts with, each sub-tab of the project opens
// at its top, needs no scrolling sideways, and shows every text whole: no
// label, button or box title narrower than its text, nothing past the right
// edge of what is in sight.
TEST_F(ProjetoTeseTest, TheProjectSubTabsFitTheStartingWidth)
{
    principal->resize(1024, 700);
    settle();
    for (const char* pagina : {"Projeto", "Tese"}) {
        SCOPED_TRACE(pagina);
        abreTese(QByteArray(pagina) == "Tese");
        auto* area = controle<QScrollArea>(qPrintable(QLatin1String(pagina) + u8("Rolagem")));
        ASSERT_TRUE(area && area->isVisible());
        QWidget* conteudo = area->widget();
        EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
        EXPECT_EQ(area->verticalScrollBar()->value(), area->verticalScrollBar()->minimum());
        EXPECT_EQ(conteudo->pos(), QPoint(0, 0));
        const int direita = area->viewport()->width();
        for (QWidget* w : conteudo->findChildren<QWidget*>()) {
            // The parts of a grid, a text box, a combo box or a date box (its
            // calendar button) are their owner's.
            bool parte = false;
            for (QWidget* pai = w->parentWidget(); pai != conteudo; pai = pai->parentWidget())
                parte |= qobject_cast<QAbstractScrollArea*>(pai) || qobject_cast<QComboBox*>(pai) ||
                         qobject_cast<QLineEdit*>(pai);
            const bool texto = qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) ||
                               qobject_cast<QGroupBox*>(w);
            if (parte || !w->isVisible() || !(texto || qobject_cast<QLineEdit*>(w)))
                continue;
            const QString nome = w->objectName().isEmpty() ? w->property("text").toString() +
                                                                 w->property("title").toString()
                                                           : w->objectName();
            const QRect onde(w->mapTo(conteudo, QPoint(0, 0)), w->size());
            EXPECT_LT(onde.right(), direita) << nome.toStdString() << " at " << onde.left();
            // A box's title is its least width; a text's, its own.
            if (texto) {
                const int precisa = qobject_cast<QGroupBox*>(w) ? w->minimumSizeHint().width()
                                                                : w->sizeHint().width();
                EXPECT_GE(w->width(), precisa) << nome.toStdString();
            }
        }
        janela()->parentWidget()->close();
        settle();
    }
}

// A committee's defence stored with a time of day and texts of blanks, left
// as their boxes show them while another box of the same save changes, stay
// as stored byte for byte, on the thesis's committee and on the project's;
// another desk's change since the read is refused; the person's own change
// of the box is written, a date as that day.
TEST_F(ProjetoTeseTest, ACommitteeBoxLeftAsShownStaysAsStoredBesideAChange)
{
    const bool sqlite = testsupport::testEngine() == db::Engine::Sqlite;
    const struct
    {
        const char* nome;
        bool tese;
        const char* guardado; // as another program stored it
        QStringList ficam;    // the columns left as shown
        const char* outra;    // the other box the save changes
        const char* outraDigitada;
        const char* caixa; // the box the person then changes
        const char* digitado;
        QVariant escrito;
        const char* outraMesa; // another desk's change of a column the sub-tab read
    } casos[] = {
        {"thesis, a defence with a time of day",
         true,
         "DataDefesa = '2024-11-20 14:30:00'",
         {QStringLiteral("DataDefesa")},
         "ComboConceitoTese",
         "B",
         "EditDefesaTese",
         "21/11/2024",
         QDateTime(QDate(2024, 11, 21), QTime(0, 0)),
         "Conceito = 'C'"},
        {"thesis, an opinion and a place of blanks",
         true,
         "ParecerBanca = '   ', LocalBanca = '  '",
         {QStringLiteral("ParecerBanca"), QStringLiteral("LocalBanca")},
         "ComboConceitoTese",
         "B",
         "EditLocalBanca",
         "Sala 2",
         u8("Sala 2"),
         "Conceito = 'C'"},
        {"project, a defence with a time of day",
         false,
         "DataDefesa = '2024-11-20 14:30:00'",
         {QStringLiteral("DataDefesa")},
         "MemoParecerProjeto",
         "Bom",
         "EditDefesaProjeto",
         "21/11/2024",
         QDateTime(QDate(2024, 11, 21), QTime(0, 0)),
         "ParecerBanca = 'Dela'"},
        {"project, an opinion of blanks",
         false,
         "ParecerBanca = '   '",
         {QStringLiteral("ParecerBanca")},
         "EditDefesaProjeto",
         "10/12/2024",
         "MemoParecerProjeto",
         "Bom",
         u8("Bom"),
         "DataDefesa = '2024-11-11'"},
    };
    // Typed into a box as a person does, over what it shows.
    const auto escreve = [this](const char* nome, const char* texto) {
        auto* caixa = controle<QWidget>(nome);
        if (auto* memo = qobject_cast<QPlainTextEdit*>(caixa)) {
            testsupport::foca(memo);
            memo->selectAll();
            QTest::keyClicks(memo, u8(texto));
        } else if (auto* combo = qobject_cast<QComboBox*>(caixa)) {
            testsupport::digita(combo, u8(texto));
        } else {
            digita(caixa, u8(texto));
        }
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString nr = QString::number(c.tese ? 2 : 1);
        bancasDeNovo();
        exec(QStringLiteral("DELETE FROM REGISTROALUNOPG"));
        exec(QStringLiteral("UPDATE BANCACURSOPG SET ") + QLatin1String(c.guardado) +
             QStringLiteral(" WHERE NrSeqBancaCursoPG = ") + nr);
        // The columns left as shown, as stored: SQLite's storage class and bytes.
        const auto guardados = [&] {
            QStringList r;
            for (const QString& coluna : c.ficam)
                r << db::selectValue(
                         db, (sqlite ? QStringLiteral("SELECT typeof(%1) || ' ' || "
                                                      "hex(CAST(%1 AS BLOB))")
                                     : QStringLiteral("SELECT '[' || CAST(%1 AS VARCHAR(40)) || "
                                                      "']'"))
                                     .arg(coluna) +
                                 QStringLiteral(" FROM BANCACURSOPG WHERE NrSeqBancaCursoPG = ") +
                                 nr)
                         .toString();
            return r;
        };
        const QStringList antes = guardados();
        abreTese(c.tese);
        aciona("ActionAlterar");
        escreve(c.outra, c.outraDigitada);
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(guardados(), antes) << "stays byte for byte";
        // The thesis's defence date moves its registration after a Yes.
        const bool pergunta = QByteArray(c.caixa) == "EditDefesaTese";
        const auto salva = [&] {
            if (pergunta)
                responde({QMessageBox::Yes});
            aciona("ActionSalvar");
            QStringList vistas = novasMensagens();
            if (pergunta && !vistas.isEmpty())
                vistas.removeFirst();
            return vistas;
        };
        // Another desk's change since the read is refused.
        aciona("ActionAlterar");
        escreve(c.caixa, c.digitado);
        exec(QStringLiteral("UPDATE BANCACURSOPG SET ") + QLatin1String(c.outraMesa) +
             QStringLiteral(" WHERE NrSeqBancaCursoPG = ") + nr);
        const QStringList recusa = salva();
        ASSERT_EQ(recusa.size(), 1);
        EXPECT_TRUE(recusa.first().contains(u8("O registro foi alterado ou excluído por outro "
                                               "usuário")))
            << recusa.first().toStdString();
        aciona("ActionCancelar");
        EXPECT_EQ(guardados(), antes);
        // The person's own change of the box is written, as converted.
        aciona("ActionAlterar");
        escreve(c.caixa, c.digitado);
        EXPECT_EQ(salva(), QStringList());
        const QVariant escrito = db::selectValue(
            db, QStringLiteral("SELECT %1 FROM BANCACURSOPG WHERE NrSeqBancaCursoPG = ")
                        .arg(c.ficam.last()) +
                    nr);
        if (c.escrito.typeId() == QMetaType::QDateTime)
            EXPECT_EQ(db::Dialect::toDateTime(escrito), c.escrito.toDateTime());
        else
            EXPECT_EQ(escrito.toString(), c.escrito.toString());
        janela()->parentWidget()->close();
        settle();
        novasMensagens();
    }
}

} // namespace
