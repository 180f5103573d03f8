#pragma once

// The per-organ yearly counts: admitted, enrolled, evasions and defences of
// the four course levels, and the special students, each count one
// statement grouped by organ (and level).

#include "platform/db/memorydataset.h"
#include "relatorios/geral/categoriasresumo.h"

#include <QSqlDatabase>
#include <QVariant>
#include <array>
#include <map>

namespace relgeral {

// The seventeen columns: the four categories of specialization, academic
// master's, professional master's and doctorate, then special students.
inline constexpr int kColunasOrgao = 17;
inline constexpr int kColunaEspeciais = 16;
// A count not run is null: it prints empty and adds 0.
using LinhaOrgao = std::array<QVariant, kColunasOrgao>;

// The column of a level (1 doctorate .. 4 specialization) and category
// (0 admitted, 1 enrolled, 2 evasion, 3 defended); -1 for another level.
int ColunaOrgao(int nivel, int categoria);

// Which counts run: the categories by the chosen one ("Total Geral" runs
// every one) and the levels by the boxes.
struct PlanoContagem
{
    std::array<bool, 4> categorias{}; // admitted, enrolled, evasion, defended
    std::array<bool, 4> niveis{};     // specialization, academic, professional, doctorate
    bool especiais = false;
    static PlanoContagem de(const OpcoesResumo& opcoes);
};

// A category's statement: rows of organ, level and count.
db::Statement SqlContagemOrgao(int categoria, const PlanoContagem& plano,
                               const OpcoesResumo& opcoes);
// The special students' statement: rows of organ and count; comPessoa
// also requires the bond's person to exist.
db::Statement SqlEspeciaisOrgao(const OpcoesResumo& opcoes, bool comPessoa);

// Every count the plan runs, by organ; an organ missing has counted nothing.
std::map<int, LinhaOrgao> ContagensPorOrgao(const QSqlDatabase& db, const OpcoesResumo& opcoes,
                                            bool especiaisComPessoa);
// An organ's row: zeros where a count ran, nulls where it did not.
LinhaOrgao LinhaDoOrgao(const std::map<int, LinhaOrgao>& contagens, int orgao,
                        const PlanoContagem& plano);

// The per-organ reports keep their rows aside; their dataset holds each
// row's index in one integer field.
extern const QString kCampoLinha;
void NumeraLinhas(db::MemoryDataSet& linhas, std::size_t quantas);

} // namespace relgeral
