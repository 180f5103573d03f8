#pragma once

// The teaching internships of one academic period, a page per level: the
// student, advisor, activity and class, situation, grade, credits and
// admission of each.

#include "frame/relatoriopadrao.h"
#include "platform/db/querydataset.h"

#include <QSqlDatabase>
#include <QString>

namespace relalunos {

// What the internship report lists (0 or empty: not chosen).
struct OpcoesEstagio
{
    enum class Escopo { Todos, Programa, Curso, Aluno };
    Escopo escopo = Escopo::Programa;
    qlonglong orgao = 0, curso = 0, pessoa = 0;
    qlonglong periodo = 0;
    QString periodoTexto;
    QString conceito, turma;
    qlonglong situacao = 0, atividade = 0, orientador = 0;
    // Without full scope "Todos" keeps to the units of the rights table.
    bool escopoTotal = false;
    QString aplicacao = QStringLiteral("pg0152");
};

class TQREstagioDocencia : public frame::TRelatorioPadraoQorva
{
    Q_OBJECT

public:
    explicit TQREstagioDocencia(QSqlDatabase database, QObject* parent = nullptr);

    // Sets the title and the unit line, opens Query1.
    void InicializaRelatorio(const OpcoesEstagio& opcoes);

    // One row per internship.
    db::QueryDataSet Query1;
};

} // namespace relalunos
