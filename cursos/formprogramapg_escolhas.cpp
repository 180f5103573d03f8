// The program window's pickers: the unit of a new program, the knowledge
// area, the evaluating unit and years, the periods of the approval indices,
// and the program search.
#include "components/localiza/localizabd.h"
#include "cursos/abaaproveitamentoprograma.h"
#include "cursos/abaavaliacaoprograma.h"
#include "cursos/formprogramapg.h"
#include "cursos/localizaprograma.h"
#include "cursos/texto.h"
#include "frame/dadoslocaliza.h"
#include "frame/formlocareaconhec.h"
#include "frame/formprincipal.h"
#include "platform/db/dataset.h"
#include "platform/db/sql.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "ui_formprogramapg.h"

namespace cursos {

using localiza::Campo;
using localiza::CampoNomeConsulta;

namespace {

using ui::msg;

localiza::DefinicaoLocaliza definicaoOrgaoNovo()
{
    localiza::DefinicaoLocaliza d;
    d.TxtTitulo = QStringLiteral("Selecione o Programa que deseja Incluir");
    // Units of type 11 (programs) not registered yet.
    d.SQL = {QStringLiteral("SELECT O.CodOrgao, O.NomeOrgao, O.SiglaOrgao, O.NomeConsulta, "
                            "O.Logradouro, O.NrLogradouro, O.ComplementoLogradouro, O.Bairro, "
                            "O.Cidade, O.CEP, O.Telefone, O.Fax, O.EMail, "
                            "O.CodOrgaoHierarquicamSuperior"),
             QStringLiteral("FROM ADMINI.ORGAO O JOIN ADMINI.ORGAOQORVA OU ON OU.CodOrgao = "
                            "O.CodOrgao"),
             QStringLiteral("WHERE OU.TipoOrgao = 11 AND O.CodOrgao NOT IN (SELECT "
                            "PP.CodOrgao FROM PROGRAMAPG PP WHERE PP.CodOrgao IS NOT NULL)"),
             QStringLiteral("ORDER BY O.NomeOrgao")};
    d.Opcoes = localiza::OpcoesPadrao() | localiza::olCarregarAoAbrir;
    d.TamInicialJanela = QSize(542, 395);
    d.CamposDeConsulta = {
        frame::CampoSiglaOrgao("O.SiglaOrgao"),
        Campo("NomeOrgao", "Nome").tipo("VARCHAR(72)").largura(517).sql("O.NomeOrgao").visivel(),
        CampoNomeConsulta("Nome", "O.NomeConsulta").atual(),
        Campo("CodOrgao").tipo("INTEGER").largura(10).sql("O.CodOrgao"),
    };
    return d;
}

} // namespace

void TFormProgramaPG::criaLocalizadores()
{
    const QSqlDatabase base = m_dados->QueryPrograma.database();
    m_localizaOrgao = std::make_unique<localiza::TLocalizaBDDialog>(base, definicaoOrgaoNovo());
    const frame::TFormPrincipal* p = frame::FormPrincipal();
    m_localizaPrograma = std::make_unique<localiza::TLocalizaBDDialog>(
        base, DefinicaoLocalizaPrograma(p && p->EscopoTotal));
}

// --- pickers

void TFormProgramaPG::botaoOrgao()
{
    localiza::TLocalizaBDDialog& l = *m_localizaOrgao;
    l.Escolhe([&](db::DataSet& q) { EscolheOrgao(q); });
}

void TFormProgramaPG::EscolheOrgao(db::DataSet& orgao)
{
    db::DataSet& q = m_dados->QueryPrograma;
    if (q.state() != db::DataSetState::Insert)
        return;
    for (const char* campo : {"CodOrgao", "CodOrgaoHierarquicamSuperior", "NomeOrgao", "SiglaOrgao",
                              "Logradouro", "NrLogradouro", "ComplementoLogradouro", "CEP",
                              "Bairro", "Cidade", "Telefone", "Fax", "EMail"}) {
        const QString nome = QLatin1String(campo);
        if (orgao.hasField(nome))
            q.field(nome).setValue(orgao.field(nome).value());
    }
    // The coordinator follows the unit through the calculated field.
}

void TFormProgramaPG::botaoArea()
{
    frame::TFormLocAreaConhec picker(this, m_dados->QueryPrograma.database());
    picker.Inicializa(2);
    if (ui::DialogRunner::instance().run(picker) == QDialog::Accepted)
        EscolheAreaConhecimento(picker.CodAreaEscolhida, picker.NomeAreaEscolhida);
}

void TFormProgramaPG::EscolheAreaConhecimento(const QString& codigo, const QString& nome)
{
    db::DataSet& q = m_dados->QueryPrograma;
    if (!emEdicao(&q))
        return;
    q.field(QStringLiteral("CodAreaConhecimento")).setValue(codigo);
    q.field(QStringLiteral("NomeAreaConhecimento")).setValue(nome);
}

void TFormProgramaPG::EscolheOrgaoAvaliador(qlonglong codigo, const QString& nome)
{
    m_avaliacao->EscolheOrgaoAvaliador(codigo, nome);
}

void TFormProgramaPG::EscolheAnoInicio(int ano)
{
    m_avaliacao->EscolheAnoInicio(ano);
}

void TFormProgramaPG::EscolheAnoFim(int ano)
{
    m_avaliacao->EscolheAnoFim(ano);
}

void TFormProgramaPG::EscolhePeriodo(int botao, qlonglong codigo, const QString& texto)
{
    m_aproveitamento->EscolhePeriodo(botao, codigo, texto);
}

} // namespace cursos
