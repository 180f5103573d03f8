/*
 * Fills in the unit and the knowledge area of the program held in the shared QueryPrograma. Each
 * has a method that opens a picker and another that writes the choice, so a choice can also be
 * made without the picker. The unit is accepted only while a new program is being inserted, the
 * area whenever the row is being edited. Nothing is posted here.
 */
#include "cursos/identificacaoprograma.h"

#include "components/localiza/localizabd.h"
#include "cursos/dadosprograma.h"
#include "cursos/emedicao.h"
#include "frame/dadoslocaliza.h"
#include "frame/formlocareaconhec.h"
#include "platform/db/dataset.h"
#include "platform/ui/dialogs.h"

namespace cursos {

namespace {

using localiza::Campo;
using localiza::CampoNomeConsulta;

// The subquery must leave out null units: NOT IN against a list with a null is never true. With
// units 5, 6 and 7 and programs on 5 and on null, the filter leaves 6 and 7; without it the search
// would list nothing.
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
    // Only the columns for searching and identifying a unit are described; the address columns are
    // in the SELECT for EscolheUnidade to copy.
    d.CamposDeConsulta = {
        frame::CampoSiglaOrgao("O.SiglaOrgao"),
        Campo("NomeOrgao", "Nome").tipo("VARCHAR(72)").largura(517).sql("O.NomeOrgao").visivel(),
        CampoNomeConsulta("Nome", "O.NomeConsulta").atual(),
        Campo("CodOrgao").tipo("INTEGER").largura(10).sql("O.CodOrgao"),
    };
    return d;
}

} // namespace

TIdentificacaoPrograma::TIdentificacaoPrograma(TDadosPrograma& dados, QWidget* janela)
    : QObject(janela), m_dados(dados), m_janela(janela),
      m_localizaOrgao(std::make_unique<localiza::TLocalizaBDDialog>(dados.QueryPrograma.database(),
                                                                    definicaoOrgaoNovo()))
{
}

TIdentificacaoPrograma::~TIdentificacaoPrograma() = default;

void TIdentificacaoPrograma::EscolheUnidadeNaLista()
{
    m_localizaOrgao->Escolhe([&](db::DataSet& q) { EscolheUnidade(q); });
}

void TIdentificacaoPrograma::EscolheUnidade(db::DataSet& orgao)
{
    db::DataSet& q = m_dados.QueryPrograma;
    // Stricter than EmEdicao: an existing program keeps its unit even while it is being edited.
    if (q.state() != db::DataSetState::Insert)
        return;
    for (const char* campo : {"CodOrgao", "CodOrgaoHierarquicamSuperior", "NomeOrgao", "SiglaOrgao",
                              "Logradouro", "NrLogradouro", "ComplementoLogradouro", "CEP",
                              "Bairro", "Cidade", "Telefone", "Fax", "EMail"}) {
        const QString nome = QLatin1String(campo);
        // The names are the same in both datasets. A column the given row lacks is skipped and its
        // field keeps its value: a row with only CodOrgao and NomeOrgao sets just those two.
        if (orgao.hasField(nome))
            q.field(nome).setValue(orgao.field(nome).value());
    }
    // The coordinator follows the unit through the calculated field.
}

void TIdentificacaoPrograma::EscolheAreaNaLista()
{
    // A new picker is made for each call, and its choice is read before it goes out of scope;
    // unless it is accepted, the program is unchanged.
    frame::TFormLocAreaConhec picker(m_janela, m_dados.QueryPrograma.database());
    picker.Inicializa(2);
    if (ui::DialogRunner::instance().run(picker) == QDialog::Accepted)
        EscolheArea(picker.CodAreaEscolhida, picker.NomeAreaEscolhida);
}

void TIdentificacaoPrograma::EscolheArea(const QString& codigo, const QString& nome)
{
    db::DataSet& q = m_dados.QueryPrograma;
    if (!EmEdicao(q))
        return;
    // Code and name change together, so the area shown matches the one stored.
    q.field(QStringLiteral("CodAreaConhecimento")).setValue(codigo);
    q.field(QStringLiteral("NomeAreaConhecimento")).setValue(nome);
}

} // namespace cursos
