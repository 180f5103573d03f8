#include "cursos/abaestruturacurso.h"
#include "cursos/dadoscurso.h"
#include "cursos/formcursopg.h"
#include "frame/dados.h"
#include "platform/db/querydataset.h"
#include "platform/ui/widgets.h"
#include "tests/periodos/periodosfixture.h"

#include <QMdiSubWindow>
#include <QTabWidget>

inline void PrintTo(const QString& texto, std::ostream* os)
{
    *os << texto.toStdString();
}

namespace {

using cursos::TAbaEstruturaCurso;
using cursos::TFormCursoPG;

QString u(const char* texto)
{
    return QString::fromUtf8(texto);
}

// Course 1 with curriculum 1 from the first half of 2005, whose activity 1
// ran in that half and runs again from the second.
class EstruturaTest : public periodostest::PeriodosTest
{
protected:
    void SetUp() override
    {
        PeriodosTest::SetUp();
        dados = std::make_unique<frame::TDados>();
        frame::setDados(dados.get());
        principal->EscopoTotal = true;
        cadastraUnidades();
        cadastraCursos();
        cadastraPeriodos();
        exec(u("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, NomeAtividadeEnsino, "
               "SiglaAtividadeEnsino, CodOrgao) VALUES (1, 'Álgebra', 'MAT01', 200)"));
        exec(u("INSERT INTO CURRICULOPG (CodCurso, CodCurriculoPG, NomeCurriculo, "
               "CodTipoSituacao, PeriodoLetivoInicio, CodPrograma) VALUES "
               "(1, 1, 'Geral', 'A', 2005012, 7)"));
        exec(u("INSERT INTO ATIVIDADECURRICULARPG (CodCurso, CodCurriculoPG, "
               "CodAtividadeEnsino, PeriodoLetivoInicio, PeriodoLetivoFim) VALUES "
               "(1, 1, 1, 2005012, 2005012)"));
        exec(u("INSERT INTO ATIVIDADECURRICULARPG (CodCurso, CodCurriculoPG, "
               "CodAtividadeEnsino, PeriodoLetivoInicio) VALUES (1, 1, 1, 2005022)"));
        janela = new TFormCursoPG;
        principal->mdiArea()->addSubWindow(janela)->show();
        janela->CarregaCurso(1);
        janela->PageControlCursoPG()->setCurrentWidget(
            ui::requireChild<QWidget>(*janela, QStringLiteral("pg0052")));
        settle();
        aba = janela->findChild<TAbaEstruturaCurso*>();
        ASSERT_NE(aba, nullptr);
        novasMensagens();
    }

    void TearDown() override
    {
        principal->mdiArea()->closeAllSubWindows();
        settle();
        dados.reset();
        PeriodosTest::TearDown();
    }

    db::QueryDataSet& curriculo() { return cursos::DadosCurso()->QueryCurriculo; }
    db::QueryDataSet& atividades() { return cursos::DadosCurso()->QueryAtividadeCurricular; }

    void subAba(int indice)
    {
        aba->PageControl1->setCurrentIndex(indice);
        settle();
    }

    std::unique_ptr<frame::TDados> dados;
    TFormCursoPG* janela = nullptr;
    TAbaEstruturaCurso* aba = nullptr;
};

TEST_F(EstruturaTest, DataInicioComparaOAnoDaDataComODoPeriodo)
{
    const struct
    {
        QDate data;
        QStringList mensagens;
    } casos[] = {
        {QDate(2004, 12, 31), {u("Data início não é válida para o período selecionado!")}},
        {QDate(2005, 1, 1), {}},
        {QDate(2010, 6, 30), {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.data.toString(Qt::ISODate).toStdString());
        janela->Alteracao();
        ASSERT_EQ(janela->EstadoForm(), 2);
        curriculo().field(QStringLiteral("DataInicio")).setValue(QDateTime(c.data, QTime(0, 0)));
        janela->Salvamento();
        EXPECT_EQ(novasMensagens(), c.mensagens);
        const QVariant gravada =
            db::selectValue(db, u("SELECT DataInicio FROM CURRICULOPG WHERE CodCurso = 1"));
        EXPECT_EQ(!gravada.isNull() && db::Dialect::toDateTime(gravada).date() == c.data,
                  c.mensagens.isEmpty());
        if (janela->EstadoForm() != 0)
            janela->Cancelamento();
    }
}

TEST_F(EstruturaTest, DataFimSemPeriodoFimERecusada)
{
    janela->Alteracao();
    curriculo().field(QStringLiteral("DataInicio")).setValue(QDateTime(QDate(2005, 3, 1), {}));
    curriculo().field(QStringLiteral("DataFim")).setValue(QDateTime(QDate(2006, 3, 1), {}));
    janela->Salvamento();
    EXPECT_EQ(novasMensagens(), QStringList{u("O campo ''Periodo Fim'' deve ser preenchido")});
    EXPECT_TRUE(db::selectValue(db, u("SELECT DataFim FROM CURRICULOPG")).isNull());
}

TEST_F(EstruturaTest, ExcluirCurriculoLevaAsAtividadesEUmaFalhaMantemAmbos)
{
    for (const bool falha : {true, false}) {
        SCOPED_TRACE(falha ? "falha" : "exclui");
        if (falha)
            exec(u("ALTER TABLE CURRICULOPG RENAME TO FORA_CURRICULOPG"));
        messages->answer(QMessageBox::Yes);
        // The reopening after the failure meets the missing table too.
        ui::reportErrors([this] { janela->Exclusao(); });
        if (falha) {
            exec(u("ALTER TABLE FORA_CURRICULOPG RENAME TO CURRICULOPG"));
            janela->CarregaCurso(1);
        }
        EXPECT_EQ(novasMensagens().filter(u("Curriculo!")),
                  falha ? QStringList{u("Não foi possivel realizar exclusão de Curriculo!")}
                        : QStringList{});
        EXPECT_EQ(count(u("SELECT COUNT(*) FROM CURRICULOPG")), falha ? 1 : 0);
        EXPECT_EQ(count(u("SELECT COUNT(*) FROM ATIVIDADECURRICULARPG")), falha ? 2 : 0);
    }
}

TEST_F(EstruturaTest, TrocarDeSubAbaEmEdicaoAvisaECancela)
{
    janela->Alteracao();
    curriculo().field(QStringLiteral("NomeCurriculo")).setValue(u("Outro"));
    subAba(1);
    EXPECT_EQ(novasMensagens(),
              QStringList{u("Você deve salvar ou cancelar antes de mudar de aba!")});
    EXPECT_EQ(aba->PageControl1->currentIndex(), 1);
    EXPECT_EQ(janela->DataSetAtivo(), &atividades());
    EXPECT_EQ(curriculo().field(QStringLiteral("NomeCurriculo")).asString().trimmed(), u("Geral"));
}

TEST_F(EstruturaTest, PeriodoRepetidoEAberturaDaLinhaMaisAntiga)
{
    subAba(1);
    ASSERT_TRUE(atividades().locate(QStringLiteral("PeriodoLetivoInicio"), 2005012));
    janela->Alteracao();
    ASSERT_EQ(janela->EstadoForm(), 2);
    EXPECT_FALSE(aba->EscolhePeriodoAtividade(true, 2005022, u("2005/2 - 2º S")));
    EXPECT_EQ(novasMensagens(),
              QStringList{u("Período igual a outro desta atividade nesse currículo!")});
    aba->AbreAtividade();
    EXPECT_EQ(novasMensagens(), QStringList{u("Atividade não pode ser aberta pois existe "
                                              "atividade posterior a \r\nesta!")});
    EXPECT_FALSE(atividades().field(QStringLiteral("PeriodoLetivoFim")).isNull());
    janela->Cancelamento();

    // The newest row may be closed and opened again.
    ASSERT_TRUE(atividades().locate(QStringLiteral("PeriodoLetivoInicio"), 2005022));
    janela->Alteracao();
    EXPECT_TRUE(aba->EscolhePeriodoAtividade(false, 2005022, u("2005/2 - 2º S")));
    aba->AbreAtividade();
    EXPECT_EQ(novasMensagens(), QStringList{});
    EXPECT_TRUE(atividades().field(QStringLiteral("PeriodoLetivoFim")).isNull());
    janela->Cancelamento();
}

} // namespace
