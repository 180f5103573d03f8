#pragma once

#include "components/localiza/pesquisa.h"
#include "frame/contexto.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <memory>

namespace credenciamento {

// "Selecione o Docente": the credentialings in force today of servants and
// external persons, with their scope's text, that also meet `condicao` (on
// the request aliased SC); a user without every unit sees those of the units
// where `aplicacao` or "gerencia" is granted. The row gives CodSolCredenciamento,
// CodPessoa (the external person's code for one), NomePessoa, DataInicio,
// DataFim, NomeOrgao, CodOrgao, DenominacaoVinculoCredenciado, Escopo and
// Vinculo ('Servidor' or 'Externo').
std::unique_ptr<localiza::TLocalizaBDDialog>
PesquisaCredenciamentosVigentes(const frame::Contexto& contexto, QObject* dono,
                                const QString& aplicacao, const QString& condicao);

// Inside the caller's transaction: a new request `novo` copying every column
// of `origem` (its last change included) and pointing at it.
void CopiaSolicitacao(const QSqlDatabase& database, qlonglong origem, qlonglong novo);

// The printout of a request just filed, with its program's logo; "Erro ao
// imprimir o relatório." when it finds nothing.
void ImprimeSolicitacaoGravada(const QSqlDatabase& database, qlonglong orgao, qlonglong codigo,
                               int situacao, const QDateTime& data);

} // namespace credenciamento
