/*
 * Fills the scholarship program's linked fields from search windows and finds a program in the
 * list. Each picker first checks that its dataset is in a state that accepts the choice, builds or
 * narrows a search, and hands it a callback that copies the chosen row into QueryPrograma or
 * QueryValorBolsa; nothing is saved here. The funding program has to be picked before the
 * modality, because it brings the managing unit that the modality picker asks for.
 */
#include "bolsas/conversoes.h"
#include "bolsas/dadosbolsas.h"
#include "bolsas/formprogramabolsa.h"
#include "components/localiza/localizabd.h"
#include "components/localiza/pesquisa.h"
#include "frame/clausuladireitos.h"
#include "platform/ui/messages.h"
#include "ui_formprogramabolsa.h"

// The scholarship program window's pickers and its search.

namespace bolsas {

namespace {

const QString kChaveProgramaBolsa = QStringLiteral("CodProgramaBolsa");

} // namespace

// Works on a new program only; on an existing one it returns without a change. The pick also
// copies the managing unit, which EscolheModalidade requires.
void TFormBolsasProgramaBolsa::EscolheProgramaFomento()
{
    if (QueryPrograma.state() != db::DataSetState::Insert)
        return;
    TDadosBolsas dados(Conexao());
    UsoPesquisa uso = dados.LocalizaBolsasProgramaFomento(this);
    // With full scope the option to load on opening is cleared; the narrowed list of other users
    // is loaded at once.
    if (usuario().EscopoTotal) {
        uso->setOpcoes(uso->Opcoes() & ~localiza::TOpcoesLocaliza(localiza::olCarregarAoAbrir));
    } else {
        // The condition goes in just before the search's last SQL line, so at index 3 of a
        // four-line query. It opens with WHERE, so the lines before it must not have a WHERE of
        // their own.
        uso->SQL.insert(
            uso->SQL.size() - 1,
            QStringLiteral("WHERE ") +
                frame::existeDireitoNoOrgao(QStringLiteral("PF.CodOrgaoGestor"),
                                            frame::aplicacaoSql(QStringLiteral("pg0232"))));
        uso->setOpcoes(uso->Opcoes() | localiza::olCarregarAoAbrir);
    }
    uso->Escolhe([this](db::DataSet& escolha) {
        QueryPrograma.field(f("CodProgramaFomento"))
            .setValue(escolha.field(f("CodProgramaFomento")).value());
        QueryPrograma.field(f("CodOrgaoGestor")).setValue(escolha.field(f("CodOrgao")).value());
        QueryPrograma.field(f("NomeProgramaFomento"))
            .setValue(escolha.field(f("NomeProgramaFomento")).value());
    });
    ajustaCaixas();
}

void TFormBolsasProgramaBolsa::EscolheModalidade()
{
    if (!emEdicao(&QueryPrograma))
        return;
    if (QueryPrograma.field(f("CodOrgaoGestor")).isNull()) {
        ui::msg().plain(QStringLiteral("Selecione um Programa Fomento antes!"));
        return;
    }
    TDadosBolsas dados(Conexao());
    UsoPesquisa uso = dados.LocalizaBolsasModalidadeBolsa(this);
    if (gestorEhPos() && !usuario().EscopoTotal && !usuario().Gerencia) {
        // A graduate program's own funding offers its own modality only.
        uso->SQL = {QStringLiteral("SELECT CodModalidadeBolsa, DenominacaoModalidadeBolsa, "
                                   "Descricao FROM BOLSASNOVO.MODALIDADEBOLSA WHERE "
                                   "CodModalidadeBolsa = 6 ORDER BY DenominacaoModalidadeBolsa")};
        uso->setOpcoes(uso->Opcoes() | localiza::olCarregarAoAbrir);
    }
    uso->Escolhe([this](db::DataSet& escolha) {
        // Code and name are set together, so the text shown matches the code before any save.
        QueryPrograma.field(f("CodModalidadeBolsa"))
            .setValue(escolha.field(f("CodModalidadeBolsa")).value());
        QueryPrograma.field(f("DenominacaoModalidadeBolsa"))
            .setValue(escolha.field(f("DenominacaoModalidadeBolsa")).value());
    });
}

void TFormBolsasProgramaBolsa::EscolheFinalidade()
{
    if (!emEdicao(&QueryPrograma))
        return;
    TDadosBolsas dados(Conexao());
    dados.LocalizaBolsasFinalidadeBolsa(this)->Escolhe([this](db::DataSet& escolha) {
        QueryPrograma.field(f("CodFinalidadeBolsa"))
            .setValue(escolha.field(f("CodFinalidadeBolsa")).value());
        QueryPrograma.field(f("DenominacaoFinalidadeBolsa"))
            .setValue(escolha.field(f("DenominacaoFinalidadeBolsa")).value());
    });
}

void TFormBolsasProgramaBolsa::EscolheMoeda()
{
    if (QueryValorBolsa.state() != db::DataSetState::Insert)
        return;
    auto uso = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaMoeda", "Selecione",
        {QStringLiteral("SELECT DenominacaoMoeda, SimboloMoeda, CodMoeda FROM ADMINI.MOEDA "
                        "ORDER BY DenominacaoMoeda")},
        {localiza::Campo("DenominacaoMoeda", "Moeda")
             .tipo("VARCHAR(5)")
             .largura(120)
             .visivel()
             .consulta(),
         localiza::Campo("SimboloMoeda", "Símbolo Moeda").tipo("VARCHAR(5)").largura(120).visivel(),
         localiza::Campo("CodMoeda").tipo("INTEGER")});
    uso->Escolhe([this](db::DataSet& escolha) {
        // The value row takes the currency's name; its symbol and code stay in the search.
        QueryValorBolsa.field(f("Moeda")).setValue(escolha.field(f("DenominacaoMoeda")).value());
    });
}

void TFormBolsasProgramaBolsa::Localiza()
{
    // Moving to another program would leave the row being edited, so the search is refused while
    // either tab is in edit.
    if (emEdicao(&QueryPrograma) || emEdicao(&QueryValorBolsa))
        return;
    TDadosBolsas dados(Conexao());
    UsoPesquisa uso = dados.LocalizaBolsasProgramaBolsa(this);
    uso->Escolhe([this](db::DataSet& escolha) {
        QueryPrograma.locate(kChaveProgramaBolsa, escolha.field(kChaveProgramaBolsa).value());
    });
    ajustaCaixas();
}

} // namespace bolsas
