#pragma once

#include <QSqlDatabase>
#include <QString>

namespace credenciamento {

// The states of a request (SitCredenciamento): a request is in the state of
// its history row with the greatest DataSolicitacao.
enum Situacao : int {
    CredenciamentoSolicitado = 1,
    CredenciamentoAprovado = 2,
    CredenciamentoEmDiligencia = 3,
    CredenciamentoIndeferido = 4,
    RecredenciamentoSolicitado = 5,
    RecredenciamentoAprovado = 6,
    RecredenciamentoEmDiligencia = 7,
    RecredenciamentoIndeferido = 8,
    Cancelado = 9,
    AlteracaoSolicitada = 10,
    DescredenciamentoSolicitado = 11,
    DescredenciamentoAprovado = 12,
    DescredenciamentoEmDiligencia = 13,
    DescredenciamentoIndeferido = 14,
};

// In diligence: the request goes back and forth between the chamber and the program.
bool EmDiligencia(int situacao);

// A condition on a history row aliased `alias`: it is its request's current
// row. Every reader of "the current row" uses this one text.
QString CondicaoHistoricoAtual(const QString& alias);

// Where a history row aliased `hc` stands, as the office reads it: the
// state's name (SITUACAOCREDENCIAMENTO aliased `sit`) with the side that
// acts next, from the request's latest diligence turn (aliased `dg`, joined
// by JuncaoUltimaDiligencia).
QString SqlTextoSituacao(const QString& hc, const QString& sit, const QString& dg);
QString JuncaoUltimaDiligencia(const QString& hc, const QString& dg);

// The request's current state; 0 when it has no history row.
int SituacaoAtual(const QSqlDatabase& database, qlonglong codSolCredenciamento);

} // namespace credenciamento
