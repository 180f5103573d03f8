#pragma once

// The base of the report windows picked by program: the program list and
// its one-unit pre-selection, the date ranges' check and the request of a
// report whose main query decides whether there are data.

#include "components/localiza/localizabd.h"
#include "frame/selecaorelatorio.h"

#include <QString>
#include <QStringList>
#include <memory>

class QLineEdit;

namespace relalunos {

// The program list (NomeOrgao, CodOrgao, and SiglaOrgao when asked), with
// the rights filter "DireitosOrgao" of this SQL.
localiza::DefinicaoLocaliza DefinicaoProgramas(const QString& filtroDireitos, bool sigla);

class TFormProgramaRelatorio : public frame::TFormSelecaoRelatorio
{
    Q_OBJECT

protected:
    // Freed on closing; refuses to close under its preview.
    TFormProgramaRelatorio(const frame::Contexto& contexto, const QString& aplicacao,
                           QWidget* parent);

    QLineEdit* Caixa(const char* nome) const;
    // The program chosen from the list into the edit and m_orgao.
    void EscolhePrograma(const char* caixa, bool sigla);
    // A user of one program has it chosen.
    void PreSelecionaPrograma(const char* caixa);
    // The picks below the program need one; false after saying so.
    bool TemPrograma(const char* mensagem) const;
    // A student (A.CodPessoa, P.NomePessoa) of `corpo`, its FROM and WHERE
    // binding :CodOrgao to the program, into the box and `pessoa`.
    void EscolheAlunoEm(const QStringList& corpo, const char* caixa, qlonglong& pessoa);
    // A period of the type of the program's first period.
    void EscolhePeriodoEm(const char* dialogo, const char* caixa, qlonglong& periodo);
    // A student situation (TIPORELACAO).
    void EscolheSituacaoEm(const char* caixa, qlonglong& situacao);
    // Leaving the end box: an end before the start is emptied, "Data
    // inválida!".
    void LigaFaixa(const char* de, const char* ate);
    // The report made, its logo, initialised; "Não há dados para esta
    // consulta!" when its Query1 is empty.
    template <class R, class O> void Pede(const O& opcoes, int logo, bool imprime)
    {
        auto rel = std::make_unique<R>(Conexao());
        rel->CarregaLogotipoOrgao(logo);
        rel->InicializaRelatorio(opcoes);
        const bool temDados = !rel->Query1.isEmpty();
        ExecutaComDados(std::move(rel), temDados, imprime,
                        QStringLiteral("Não há dados para esta consulta!"));
    }

    qlonglong m_orgao = 0;
};

} // namespace relalunos
