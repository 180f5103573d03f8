#pragma once

#include "frame/relatoriopadrao.h"
#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"
#include "relatorios/alunos/selecaoescopo.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace relalunos {

// What the enrolled-students report lists: the scope, the picked codes and
// the period (required), and whether each student's classes print.
struct OpcoesMatriculados
{
    EscopoAluno escopo = EscopoAluno::Curso;
    EscolhaEscopo escolha;
    qlonglong periodo = 0;
    QString textoPeriodo, tipoPeriodo;
    bool imprimeTurma = true;
    // Without full scope "Todos" keeps to the units of the rights table.
    bool escopoTotal = false;
    QString aplicacao = QStringLiteral("pg0225");
};

// The students enrolled (relation 6) in a period, a page per course and
// level, levels in descending order, each with the seat-occupying classes
// he takes in the period.
class TRelAlunosMatriculados : public frame::TRelatorioPadraoQorva
{
    Q_OBJECT

public:
    explicit TRelAlunosMatriculados(QSqlDatabase database, QObject* parent = nullptr);

    void InicializaRelatorio(const OpcoesMatriculados& opcoes);

    db::QueryDataSet QueryPrincipal;
    // The classes of the current student, from one statement for all.
    db::MemoryDataSet QueryAtividades;

private:
    void abreTurmas(const OpcoesMatriculados& opcoes);
    void turmasDoAluno();

    QHash<QString, QList<QVariantList>> m_turmas;
};

} // namespace relalunos
