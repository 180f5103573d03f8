#pragma once

#include "frame/relatoriopadrao.h"
#include "platform/db/querydataset.h"

#include <QDate>
#include <optional>

namespace relalunos {

// What the entry-group report lists (0 or no date: not chosen).
struct OpcoesGrupoIngresso
{
    qlonglong orgao = 0, curso = 0;
    // The chosen group: its number within its course, and that course.
    qlonglong grupo = 0, cursoDoGrupo = 0;
    bool temGrupo = false;
    std::optional<QDate> inicio, fim;
    bool ativos = true;
    // Without any choice a restricted user keeps to the units of the rights table.
    bool escopoTotal = false;
    QString aplicacao = QStringLiteral("pg0254");
};

// "Alunos por Grupo de Ingresso": the stricto-sensu students by entry group,
// a page per program, course, level and group.
class TQRAlunoGrupoIngresso : public frame::TRelatorioPadraoQorva
{
    Q_OBJECT

public:
    explicit TQRAlunoGrupoIngresso(QSqlDatabase database, QObject* parent = nullptr);

    // False when no student is listed.
    bool InicializaRelatorio(const OpcoesGrupoIngresso& opcoes);

    db::QueryDataSet QueryPrincipal;

private:
    int m_linha = 0;
};

} // namespace relalunos
