#include "relatorios/alunos/formalunosmatriculados.h"

#include "components/localiza/pesquisa.h"
#include "platform/ui/messages.h"
#include "ui_formalunosmatriculados.h"

#include <QRadioButton>

namespace relalunos {

namespace {

using Escopo = OpcoesMatriculados::Escopo;
using localiza::Campo;

// The picks of every enrolled-students window, for the program's run.
struct Selecao
{
    qlonglong orgao = 0, programa = 0, curso = 0, nivel = 0, pessoa = 0, vinculo = 0;
    qlonglong periodo = 0;
    QString textoPeriodo, tipoPeriodo;
};

Selecao& selecao()
{
    static Selecao s;
    return s;
}

// Class enrolments of relation 6 with the student's course link.
const QString kMatriculas =
    QStringLiteral("from HISTORICOMATRICULATURMAPG H join ALUNOCURSOPG A on A.CodPessoa = "
                   "H.CodPessoa and A.NrSeqAlunoCursoPG = H.NrSeqAlunoCursoPG");

void avisa(const QString& texto)
{
    ui::MessageService::instance().plain(texto);
}

// Both buttons are off while a request runs, and on again however it ends.
class BotoesDesligados
{
public:
    BotoesDesligados(std::initializer_list<QWidget*> botoes) : m_botoes(botoes)
    {
        for (QWidget* b : m_botoes)
            b->setEnabled(false);
    }
    ~BotoesDesligados()
    {
        for (QWidget* b : m_botoes)
            b->setEnabled(true);
    }
    BotoesDesligados(const BotoesDesligados&) = delete;
    BotoesDesligados& operator=(const BotoesDesligados&) = delete;

private:
    QList<QWidget*> m_botoes;
};

} // namespace

TFormAlunosMatriculados::TFormAlunosMatriculados(const frame::Contexto& contexto, QWidget* parent)
    : TFormSelecaoRelatorio(contexto, QStringLiteral("pg0225"), true, parent),
      ui(std::make_unique<Ui::TFormAlunosMatriculados>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormAlunosMatriculados"));
    setAttribute(Qt::WA_DeleteOnClose);
    for (QRadioButton* r : {ui->RBTodos, ui->RBPrograma, ui->RBCurso, ui->RBAluno})
        connect(r, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado)
                RadioGroup1Click();
        });
    connect(ui->ComboEdit1Botao, &QAbstractButton::clicked, this,
            [this] { ui::reportErrors([this] { ComboEdit1ButtonClick(); }); });
    connect(ui->ComboEdit2Botao, &QAbstractButton::clicked, this,
            [this] { ui::reportErrors([this] { ComboEdit2ButtonClick(); }); });
    LigaBotoes(ui->BitBtn1, ui->BVisualizar);
    RadioGroup1Click();
}

TFormAlunosMatriculados::~TFormAlunosMatriculados() = default;

Escopo TFormAlunosMatriculados::escopo() const
{
    if (ui->RBTodos->isChecked())
        return Escopo::Todos;
    if (ui->RBPrograma->isChecked())
        return Escopo::Programa;
    if (ui->RBAluno->isChecked())
        return Escopo::Aluno;
    return Escopo::Curso;
}

void TFormAlunosMatriculados::RadioGroup1Click()
{
    const bool todos = escopo() == Escopo::Todos;
    ui->ComboEdit1->clear();
    ui->ComboEdit1->setEnabled(!todos);
    ui->ComboEdit1Botao->setEnabled(!todos);
}

void TFormAlunosMatriculados::ComboEdit1ButtonClick()
{
    localiza::DefinicaoLocaliza d;
    const char* nome = nullptr;
    QString colunaOrgao;
    switch (escopo()) {
    case Escopo::Todos:
        return;
    case Escopo::Programa:
        nome = "LocalizaBDPrograma";
        colunaOrgao = QStringLiteral("PPG.CodOrgao");
        d = localiza::DefinicaoPesquisa(
            "Selecione o Programa",
            {QStringLiteral("select distinct Upper(O.NomeConsulta) as NomeOrgao, O.CodOrgao, "
                            "PPG.CodPrograma"),
             kMatriculas,
             QStringLiteral("join CURSOQORVA C on C.CodCurso = A.CodCurso join CURSOPG CPG on "
                            "CPG.CodCurso = A.CodCurso join PROGRAMAPG PPG on PPG.CodPrograma = "
                            "CPG.CodPrograma join ADMINI.ORGAO O on O.CodOrgao = PPG.CodOrgao"),
             QStringLiteral("where H.TipoRelacao = 6"), QStringLiteral("order by NomeOrgao")},
            {Campo("NomeOrgao", "Programa")
                 .tipo("VARCHAR(72)")
                 .largura(400)
                 .sql("Upper(O.NomeConsulta)")
                 .visivel()
                 .consulta(),
             Campo("CodOrgao").tipo("INTEGER"), Campo("CodPrograma").tipo("INTEGER")});
        break;
    case Escopo::Curso:
        nome = "LocalizaBDCurso";
        colunaOrgao = QStringLiteral("CUPG.CodOrgao");
        d = localiza::DefinicaoPesquisa(
            "Selecione o Curso",
            {QStringLiteral("select distinct C.CodCurso, C.NomeCurso, NCPG.NomeNivelCursoPG, "
                            "NCPG.CodNivelCursoPG, CUPG.CodOrgao"),
             kMatriculas,
             QStringLiteral("join CURSOQORVA C on C.CodCurso = A.CodCurso join CURSOPG CUPG on "
                            "CUPG.CodCurso = C.CodCurso join NIVELCURSOPG NCPG on "
                            "NCPG.CodNivelCursoPG = CUPG.CodNivelCursoPG"),
             QStringLiteral("where H.TipoRelacao = 6"), QStringLiteral("order by NomeCurso")},
            {Campo("NomeCurso", "NomeCurso")
                 .tipo("VARCHAR(72)")
                 .largura(300)
                 .sql("C.NomeCurso")
                 .visivel()
                 .consulta(),
             Campo("NomeNivelCursoPG", "Nivel Curso")
                 .tipo("VARCHAR(72)")
                 .largura(150)
                 .sql("NCPG.NomeNivelCursoPG")
                 .visivel(),
             Campo("CodCurso").tipo("INTEGER"), Campo("CodNivelCursoPG").tipo("INTEGER"),
             Campo("CodOrgao").tipo("INTEGER")});
        break;
    case Escopo::Aluno:
        nome = "LocalizaBDAluno";
        colunaOrgao = QStringLiteral("C.CodOrgao");
        // Every student is a long list: a user who sees every unit searches first.
        d = localiza::DefinicaoPesquisa(
            "Selecione o Aluno",
            {QStringLiteral("select distinct H.CodPessoa, P.NomePessoa, H.NrSeqAlunoCursoPG, "
                            "C.CodOrgao, N.NomeNivelCursoPG"),
             kMatriculas,
             QStringLiteral("join ADMINI.v_PESSOA P on P.CodPessoa = H.CodPessoa join CURSOPG C "
                            "on C.CodCurso = A.CodCurso join NIVELCURSOPG N on "
                            "N.CodNivelCursoPG = C.CodNivelCursoPG"),
             QStringLiteral("where H.TipoRelacao = 6"), QStringLiteral("order by NomePessoa")},
            {Campo("CodPessoa", "Cartão Qorva")
                 .tipo("INTEGER")
                 .largura(90)
                 .sql("H.CodPessoa")
                 .visivel(),
             Campo("NomePessoa", "NomePessoa")
                 .tipo("VARCHAR(72)")
                 .largura(300)
                 .sql("P.NomePessoa")
                 .visivel()
                 .consulta(),
             Campo("NomeNivelCursoPG", "Nivel")
                 .tipo("VARCHAR(72)")
                 .largura(150)
                 .sql("N.NomeNivelCursoPG")
                 .visivel(),
             Campo("NrSeqAlunoCursoPG").tipo("INTEGER"), Campo("CodOrgao").tipo("INTEGER")},
            !EscopoTotal());
        break;
    }
    d.Filtros.append({.NomeFiltro = QStringLiteral("EscopoUsuario"),
                      .SQLFiltro = SqlFiltroEscopoUsuario(colunaOrgao)});
    auto dialogo = localiza::CriaPesquisa(Conexao(), this, nome, d);
    AtivaFiltroDireitos(*dialogo, QStringLiteral("EscopoUsuario"));
    const Escopo e = escopo();
    dialogo->Escolhe([this, e](db::DataSet& q) {
        Selecao& s = selecao();
        auto campo = [&q](const char* n) { return q.field(QLatin1String(n)); };
        s.orgao = campo("CodOrgao").asInteger();
        if (e == Escopo::Programa) {
            s.programa = campo("CodPrograma").asInteger();
            ui->ComboEdit1->setText(campo("NomeOrgao").asString());
        } else if (e == Escopo::Curso) {
            s.curso = campo("CodCurso").asInteger();
            s.nivel = campo("CodNivelCursoPG").asInteger();
            ui->ComboEdit1->setText(campo("NomeCurso").asString());
        } else {
            s.pessoa = campo("CodPessoa").asInteger();
            s.vinculo = campo("NrSeqAlunoCursoPG").asInteger();
            ui->ComboEdit1->setText(campo("NomePessoa").asString());
        }
    });
}

void TFormAlunosMatriculados::ComboEdit2ButtonClick()
{
    const Escopo e = escopo();
    const bool vazio = ui->ComboEdit1->text().isEmpty();
    if (e != Escopo::Todos && vazio) {
        avisa(e == Escopo::Programa ? QStringLiteral("Selecione o programa antes!")
              : e == Escopo::Curso  ? QStringLiteral("Selecione o curso antes!")
                                    : QStringLiteral("Selecione o aluno antes!"));
        return;
    }
    const QString periodo = QStringLiteral(
        "CAST(PL.AnoPeriodo AS VARCHAR(4)) || '/' || CAST(PL.OrdemPeriodo AS VARCHAR(4))");
    QStringList sql = {
        QStringLiteral("select distinct PL.CodPeriodoLetivo, ") + periodo +
            QStringLiteral(" as Periodo, TP.DenominacaoTipoPeriodo as SiglaPeriodo"),
        kMatriculas,
        QStringLiteral("join TIPORELACAO TR on TR.TipoRelacao = H.TipoRelacao and "
                       "TR.IndicadorOcupaVaga = 'S' join CURSOPG CPG on CPG.CodCurso = "
                       "A.CodCurso"),
        vazio ? QStringLiteral("join PROGRAMAPG PPG on H.PeriodoLetivoValidade = "
                               "PPG.PeriodoLetivoPrograma and PPG.CodPrograma = CPG.CodPrograma")
              : QStringLiteral("join PROGRAMAPG PPG on PPG.CodOrgao = :CodOrgao and "
                               "PPG.CodPrograma = CPG.CodPrograma"),
        QStringLiteral("join PERIODOLETIVO PL1 on PL1.CodPeriodoLetivo = PPG.PeriodoLetivoPrograma "
                       "join PERIODOLETIVO PL on H.PeriodoLetivoValidade = PL.CodPeriodoLetivo "
                       "and PL.SiglaPeriodo = PL1.SiglaPeriodo and PL.CodPeriodoLetivo >= "
                       "PL1.CodPeriodoLetivo join TIPOPERIODO TP on TP.CodTipoPeriodo = "
                       "PL.CodTipoPeriodo")};
    if (e == Escopo::Curso)
        sql << QStringLiteral("where CPG.CodCurso = :CodCurso");
    else if (e == Escopo::Aluno)
        sql << QStringLiteral("where H.CodPessoa = :CodPessoa and H.NrSeqAlunoCursoPG = :NrSeq");
    sql << QStringLiteral("order by PL.CodPeriodoLetivo DESC");
    auto dialogo = localiza::CriaPesquisa(Conexao(), this, "LocalizaPeriodo",
                                          "Selecione o Período Letivo", sql,
                                          {Campo("Periodo", "Período")
                                               .tipo("VARCHAR(9)")
                                               .largura(100)
                                               .sql(periodo)
                                               .visivel()
                                               .consulta(),
                                           Campo("SiglaPeriodo", "Tipo")
                                               .tipo("VARCHAR(81)")
                                               .largura(200)
                                               .sql("TP.DenominacaoTipoPeriodo")
                                               .visivel(),
                                           Campo("CodPeriodoLetivo").tipo("INTEGER")});
    const Selecao& s = selecao();
    localiza::ParametrosPesquisa(*dialogo, {{QStringLiteral("CodOrgao"), s.orgao},
                                            {QStringLiteral("CodCurso"), s.curso},
                                            {QStringLiteral("CodPessoa"), s.pessoa},
                                            {QStringLiteral("NrSeq"), s.vinculo}});
    dialogo->Escolhe([this](db::DataSet& q) {
        Selecao& escolha = selecao();
        escolha.periodo = q.field(QStringLiteral("CodPeriodoLetivo")).asInteger();
        escolha.textoPeriodo = q.field(QStringLiteral("Periodo")).asString();
        escolha.tipoPeriodo = q.field(QStringLiteral("SiglaPeriodo")).asString();
        ui->ComboEdit2->setText(escolha.textoPeriodo);
    });
}

bool TFormAlunosMatriculados::consiste()
{
    // Every scope needs its period: a report of "Aluno" would otherwise
    // filter on whatever period an earlier window left chosen.
    if (ui->ComboEdit2->text().isEmpty()) {
        avisa(QStringLiteral("Período Letvio deve ser preenchido!"));
        return false;
    }
    if (escopo() != Escopo::Todos && ui->ComboEdit1->text().isEmpty()) {
        avisa(escopo() == Escopo::Programa ? QStringLiteral("Deve selecionar um Programa!")
              : escopo() == Escopo::Curso  ? QStringLiteral("Deve selecionar um Curso!")
                                           : QStringLiteral("Deve selecionar um Aluno!"));
        return false;
    }
    return true;
}

void TFormAlunosMatriculados::Solicita(bool imprime)
{
    const Selecao& s = selecao();
    OpcoesMatriculados o;
    o.escopo = escopo();
    o.orgao = s.orgao;
    o.programa = s.programa;
    o.curso = s.curso;
    o.nivel = s.nivel;
    o.pessoa = s.pessoa;
    o.periodo = s.periodo;
    o.textoPeriodo = s.textoPeriodo;
    o.tipoPeriodo = s.tipoPeriodo;
    o.imprimeTurma = ui->RadioGroup2Sim->isChecked();
    o.escopoTotal = EscopoTotal();
    o.aplicacao = Aplicacao();
    const BotoesDesligados desligados{ui->BVisualizar, ui->BitBtn1};
    auto relatorio = std::make_unique<TRelAlunosMatriculados>(Conexao());
    relatorio->CarregaLogotipoOrgao(Logotipo(ui->ImpLogoSim->isChecked(), int(s.orgao)));
    relatorio->InicializaRelatorio(o);
    Executa(std::move(relatorio), imprime);
}

} // namespace relalunos
