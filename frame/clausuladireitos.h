#pragma once

// The rights restriction of a statement, written here and nowhere else. The
// rights table DIREITOSORGAOPG holds a row per unit and application code the
// user may manage; "gerencia" stands for every code. It restricts in these
// ways:
// - the unit's own rights: a unit is admitted when it has a row for the code
//   or for "gerencia" (aplicacaoOuGerencia and the forms built on it);
// - "gerencia" on any unit opens every unit; else the unit needs a row for
//   the code (existeDireitoOuGerenciaGeral);
// - any right on the unit, whatever its code (existeAlgumDireitoNoOrgao);
// - the code alone, no "gerencia" arm (existeDireitoDaAplicacao), for the
//   lists that let a "gerencia" user through before they restrict: those
//   asking Usuario::Gerencia (the group's first code is "gerencia") and
//   TDados::FiltroDireitosOrgao, which asks temDireitoGerencia (a "gerencia"
//   row on any unit).
// The application is SQL text: a bound name (":Aplicacao"), a search filter's
// parameter ("{Aplicacao}") or a code of the program's own through aplicacaoSql.
// The unit column and the alias are the program's own text, never typed.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace diplomalegal {
class TCompDipLegal;
}

namespace frame {

// A code of the program's own as a quoted SQL literal.
QString aplicacaoSql(const QString& codigo);

// "(A.Aplicacao = x or A.Aplicacao = 'gerencia')" on the rights row `alias`
// (no alias: the bare column). With several codes they are tested with "in";
// with none, "gerencia" alone.
QString aplicacaoOuGerencia(const QString& alias, const QString& aplicacao);
QString aplicacaoOuGerencia(const QString& alias, const QStringList& aplicacoes);

// "exists (...)": the unit in `colunaOrgao` has a row for the code (one of
// the codes) or "gerencia".
QString existeDireitoNoOrgao(const QString& colunaOrgao, const QString& aplicacao,
                             const QString& alias = QStringLiteral("DPG"));
QString existeDireitoNoOrgao(const QString& colunaOrgao, const QStringList& aplicacoes,
                             const QString& alias = QStringLiteral("DPG"));

// "join DIREITOSORGAOPG alias on ...": a row of the statement per rights row
// of its unit for the code or "gerencia".
QString juncaoDireitoNoOrgao(const QString& colunaOrgao, const QString& aplicacao,
                             const QString& alias = QStringLiteral("DPG"));

// "select CodOrgao from DIREITOSORGAOPG where ...": the units with a row for
// the code or "gerencia", for "in (...)".
QString orgaosComDireito(const QString& aplicacao);

// "exists (...)": a "gerencia" row on any unit, or a row for the code on the
// unit in `colunaOrgao`.
QString existeDireitoOuGerenciaGeral(const QString& colunaOrgao, const QString& aplicacao,
                                     const QString& alias = QStringLiteral("DPG"));

// "exists (...)": the unit in `colunaOrgao` has a row for any code.
QString existeAlgumDireitoNoOrgao(const QString& colunaOrgao,
                                  const QString& alias = QStringLiteral("DPG"));

// "exists (...)": a row for the code itself on one of the units in
// `colunasOrgao`; "gerencia" rows admit nothing.
QString existeDireitoDaAplicacao(const QStringList& colunasOrgao, const QString& aplicacao,
                                 const QString& alias = QStringLiteral("DPG"));

// The rights table holds a "gerencia" row.
bool temDireitoGerencia(const QSqlDatabase& database);

// The rights table holds a row for the unit, whatever its code.
bool temAlgumDireitoNoOrgao(const QSqlDatabase& database, qlonglong orgao);

// The unit of the table's first row; 0 when it is empty.
qlonglong primeiroOrgaoComDireito(const QSqlDatabase& database);

// The issuing units a legal instrument may name: any for a user who sees
// every unit, unit 1 proposed; else those the user holds any right on.
void restringeEmissorAosOrgaos(diplomalegal::TCompDipLegal& diploma, bool escopoTotal);

} // namespace frame
