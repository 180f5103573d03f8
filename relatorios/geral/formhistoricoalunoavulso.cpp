/*
 * Selection window that gathers a student, the unit that goes with that student and, if wanted,
 * one term, then hands them to a TRelHistoricoAlunoEspecial report for preview or printing. The
 * student search fills m_pessoa and m_orgao from one row, the term search runs within that pair
 * and fills m_periodo, and Solicita reads all three. Zero in these fields means nothing chosen: a
 * student is required before a term or a report can be asked for, while the term may stay empty.
 */
#include "relatorios/geral/formhistoricoalunoavulso.h"

#include "components/localiza/pesquisa.h"
#include "frame/verificaerro.h"
#include "platform/net/tcpexchange.h"
#include "platform/ui/messages.h"
#include "relatorios/geral/relhistoricoalunoavulso.h"
#include "relatorios/geral/textos.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace relgeral {

TFormHistoricoAlunoEspecial::TFormHistoricoAlunoEspecial(const frame::Contexto& contexto,
                                                         QWidget* parent)
    : TFormSelecaoRelatorio(contexto, QStringLiteral("pg0243"), false, parent)
{
    setObjectName(QStringLiteral("FormHistoricoAlunoAvulso"));
    setWindowTitle(u8("Histórico de Aluno Especial"));
    auto* layout = new QVBoxLayout(this);
    auto* grade = new QGridLayout;
    // Adds one grid row: label in column 0, edit in column 1, search button in column 2. The
    // button is named after its edit, so ComboEdit1 gets ComboEdit1Button.
    const auto escolha = [&](int linha, const char* rotulo, const char* nome) {
        grade->addWidget(new QLabel(u8(rotulo), this), linha, 0);
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nome));
        // Typing is blocked because the edit only shows the choice; the report uses the codes in
        // the m_ fields, and free text would drift away from them.
        e->setReadOnly(true);
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(nome) + QStringLiteral("Button"));
        b->setText(QStringLiteral("..."));
        grade->addWidget(e, linha, 1);
        grade->addWidget(b, linha, 2);
        return std::pair{e, b};
    };
    const auto [aluno, botaoAluno] = escolha(0, "Aluno:", "ComboEdit1");
    const auto [periodo, botaoPeriodo] = escolha(1, "Periodo Letivo:", "ComboEdit2");
    ComboEdit1 = aluno;
    ComboEdit2 = periodo;
    auto* limpa = new QToolButton(this);
    limpa->setObjectName(QStringLiteral("SpeedButton1"));
    limpa->setText(QStringLiteral("X"));
    limpa->setToolTip(QStringLiteral("Limpa Periodo Letivo"));
    // Only the term row has a clear button, since the term is optional and the student can only be
    // replaced by another.
    grade->addWidget(limpa, 1, 3);
    layout->addLayout(grade);

    auto* logo = new QGroupBox(QStringLiteral("Imprimir Logo do Programa"), this);
    logo->setObjectName(QStringLiteral("RGLogo"));
    auto* ll = new QHBoxLayout(logo);
    m_logoSim = new QRadioButton(QStringLiteral("Sim"), logo);
    m_logoSim->setObjectName(QStringLiteral("RGLogoSim"));
    auto* nao = new QRadioButton(u8("Não"), logo);
    nao->setObjectName(QStringLiteral("RGLogoNao"));
    // Both radio buttons have the group box as parent, which makes them exclusive in Qt, so
    // reading m_logoSim alone gives the answer and the other one needs no field.
    m_logoSim->setChecked(true);
    ll->addWidget(m_logoSim);
    ll->addWidget(nao);
    layout->addWidget(logo);

    auto* botoes = new QHBoxLayout;
    auto* visualizar = new QPushButton(QStringLiteral("Visualizar"), this);
    visualizar->setObjectName(QStringLiteral("BVisualizar"));
    auto* imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    imprimir->setObjectName(QStringLiteral("BImprimir"));
    botoes->addStretch();
    botoes->addWidget(visualizar);
    botoes->addWidget(imprimir);
    layout->addLayout(botoes);
    layout->addStretch();

    ui::onClick(botaoAluno, this, &TFormHistoricoAlunoEspecial::ComboEdit1ButtonClick);
    ui::onClick(botaoPeriodo, this, &TFormHistoricoAlunoEspecial::ComboEdit2ButtonClick);
    ui::onClick(limpa, this, &TFormHistoricoAlunoEspecial::LimpaPeriodo);
    // "Imprimir" prints directly, as the other transcript windows do.
    LigaBotoes(imprimir, visualizar);
}

TFormHistoricoAlunoEspecial::~TFormHistoricoAlunoEspecial() = default;

// Code and text are reset together so that the window never shows a term the report would not use.
void TFormHistoricoAlunoEspecial::LimpaPeriodo()
{
    m_periodo = 0;
    ComboEdit2->clear();
}

// Offers one line per person and unit, not per person: someone with rows in units 10 and 20 is
// listed twice, and the line picked decides m_orgao. The join yields a row for each
// ALUNODISCIPLINAPG record, which DISTINCT folds back into one.
void TFormHistoricoAlunoEspecial::ComboEdit1ButtonClick()
{
    using localiza::Campo;
    // WHERE 1 = 1 is a neutral start that lets CondicaoDireitos be appended whatever other filters
    // there are.
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaAlunoAvulsoHistorico", "Selecione o Aluno",
        {QStringLiteral("SELECT DISTINCT P.NomePessoa, P.CodPessoa, P.NomeConsulta, O.NomeOrgao, "
                        "O.CodOrgao"),
         QStringLiteral("FROM ADMINI.v_PESSOA P JOIN ALUNODISCIPLINAPG ACPG ON ACPG.CodPessoa = "
                        "P.CodPessoa AND ACPG.CodTipoVinculo = '1' JOIN ADMINI.ORGAO O ON "
                        "O.CodOrgao = ACPG.CodOrgao") +
             TabelaDireitos(),
         QStringLiteral("WHERE 1 = 1") + CondicaoDireitos(QStringLiteral("ACPG.CodOrgao")),
         QStringLiteral("ORDER BY P.NomePessoa")},
        {Campo("CodPessoa", "Cartão Qorva")
             .tipo("INTEGER")
             .largura(80)
             .visivel()
             .sql("P.CodPessoa"),
         Campo("NomePessoa", "Nome")
             .tipo("VARCHAR(72)")
             .largura(250)
             .visivel()
             .consulta()
             .atual()
             .sql("P.NomePessoa"),
         Campo("NomeOrgao", "Orgão").tipo("VARCHAR(120)").largura(250).visivel(),
         Campo("CodOrgao").tipo("INTEGER").sql("O.CodOrgao")},
        false);
    CarregaSemEscopoTotal(*d);
    localiza::ParametrosPesquisa(*d, ParametrosDireitos());
    // Person and unit are read from the same row, so they belong together. The term goes last
    // because it was picked from the list of the previous student.
    d->Escolhe([this](db::DataSet& e) {
        ComboEdit1->setText(e.field(QStringLiteral("NomePessoa")).asString());
        m_pessoa = e.field(QStringLiteral("CodPessoa")).asInteger();
        m_orgao = e.field(QStringLiteral("CodOrgao")).asInteger();
        LimpaPeriodo();
    });
}

// Lists the terms in which the chosen student has class history within the chosen unit, highest
// term code first. EXISTS is used instead of a join so that several history rows in one term do
// not repeat it.
void TFormHistoricoAlunoEspecial::ComboEdit2ButtonClick()
{
    // The query below is bound to m_pessoa and m_orgao, which mean nothing until a student has
    // been picked.
    if (m_pessoa == 0) {
        ui::MessageService::instance().information(u8("Selecione um aluno antes!"));
        return;
    }
    using localiza::Campo;
    // Periodo is put together as year/order, so year 2023 with order 1 reads 2023/1. The LEFT JOIN
    // keeps a term that has no matching TIPOPERIODO row, with its type left null.
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaPeriodoAvulsoHistorico", "Selecione o Período Letivo",
        {QStringLiteral("SELECT PL.CodPeriodoLetivo, TP.DenominacaoTipoPeriodo AS SiglaPeriodo, "
                        "CAST(PL.AnoPeriodo AS VARCHAR(4)) || '/' || "
                        "CAST(PL.OrdemPeriodo AS VARCHAR(2)) AS Periodo"),
         QStringLiteral("FROM PERIODOLETIVO PL LEFT JOIN TIPOPERIODO TP ON TP.SiglaPeriodo = "
                        "PL.SiglaPeriodo AND TP.OrdemPeriodo = PL.OrdemPeriodo"),
         QStringLiteral("WHERE EXISTS (SELECT 1 FROM HISTORICOMATRICULATURMAPG HM JOIN "
                        "ALUNODISCIPLINAPG A ON A.CodPessoa = HM.CodPessoa AND "
                        "A.NrSeqAlunoDisciplinaPG = HM.NrSeqAlunoDisciplinaPG WHERE HM.CodPessoa "
                        "= :Pessoa AND A.CodOrgao = :Orgao AND HM.PeriodoLetivoValidade = "
                        "PL.CodPeriodoLetivo)"),
         QStringLiteral("ORDER BY PL.CodPeriodoLetivo DESC")},
        {Campo("Periodo", "Período").tipo("VARCHAR(8)").largura(80).visivel(),
         Campo("SiglaPeriodo", "Tipo").tipo("VARCHAR(20)").largura(120).visivel(),
         Campo("CodPeriodoLetivo", "Código")
             .tipo("INTEGER")
             .largura(80)
             .consulta()
             .atual()
             .sql("PL.CodPeriodoLetivo")});
    // These names must match the :Pessoa and :Orgao markers in the WHERE text above.
    localiza::ParametrosPesquisa(
        *d, {{QStringLiteral("Pessoa"), m_pessoa}, {QStringLiteral("Orgao"), m_orgao}});
    d->Escolhe([this](db::DataSet& e) {
        m_periodo = e.field(QStringLiteral("CodPeriodoLetivo")).asInteger();
        ComboEdit2->setText(e.field(QStringLiteral("Periodo")).asString());
    });
}

// Builds the report, loads its logo, prepares its data and passes it on with the flag that tells
// printing from preview. An m_periodo of 0 goes through unchanged and stands for no term chosen.
void TFormHistoricoAlunoEspecial::Solicita(bool imprime)
{
    const QString semDados = u8("Pesquisa não retornou resultado!");
    // Without a student there is nothing to find, nor anybody to ask the library about.
    if (m_pessoa == 0) {
        AvisaSemDados(semDados);
        return;
    }
    auto rel = std::make_unique<TRelHistoricoAlunoEspecial>(Conexao());
    // The logo belongs to the unit of the chosen student. The cast narrows a 64-bit code, so unit
    // codes have to fit in an int.
    rel->CarregaLogotipoOrgao(Logotipo(m_logoSim->isChecked(), static_cast<int>(m_orgao)));
    bool temDados = false;
    // Only a network failure is handled here; any other exception leaves the method, and the
    // unique_ptr frees the report on the way out.
    try {
        temDados = rel->PreparaHistorico(m_pessoa, m_orgao, m_periodo);
    } catch (const net::TcpError& e) {
        // The library did not answer: said, the report freed, nothing shown.
        frame::VerificaErro(e);
        return;
    }
    // Ownership of the report moves into the call, so rel is empty afterwards and must not be used
    // again.
    ExecutaComDados(std::move(rel), temDados, imprime, semDados);
}

} // namespace relgeral
