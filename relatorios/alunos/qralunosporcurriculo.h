#pragma once

// The students whose curricular structure assignment is valid in one
// period, a page per course, level, structure and concentration area.

#include "frame/relatoriopadrao.h"
#include "platform/db/querydataset.h"

#include <QSqlDatabase>
#include <QString>

namespace relalunos {

// What the curricular report lists (0: not chosen).
struct OpcoesCurriculo
{
    enum class Situacao { Todos, Ativos, Inativos };
    qlonglong orgao = 0, curso = 0, curriculo = 0, area = 0, periodo = 0;
    QString programa; // the program's name as the window shows it
    Situacao situacao = Situacao::Todos;
};

class TQRAlunosPorCurriculo : public frame::TRelatorioPadraoQorva
{
    Q_OBJECT

public:
    explicit TQRAlunosPorCurriculo(QSqlDatabase database, QObject* parent = nullptr);

    void InicializaRelatorio(const OpcoesCurriculo& opcoes);

    db::QueryDataSet Query1;

private:
    bool m_ativos = false;
    int m_linha = 0;
};

} // namespace relalunos
