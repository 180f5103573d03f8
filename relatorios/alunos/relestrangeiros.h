#pragma once

// The foreign students of the stricto-sensu or the lato-sensu courses, one
// student per block: the active ones or those who left, in a full form
// (personal and visa data) or a short one.

#include "frame/relatoriopadrao.h"
#include "platform/db/querydataset.h"
#include "platform/db/sql.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace relalunos {

// What the selection window asks for; the report copies it when made.
struct OpcoesEstrangeiros
{
    enum class Ambito { StrictoSensu, LatoSensu };
    enum class Escopo { Todos, Programa, Curso, Edicao, Aluno };
    Ambito ambito = Ambito::StrictoSensu;
    bool ativos = true;
    bool completo = true;
    // The print button of the stricto-sensu window lists distinct short rows.
    bool imprime = false;
    Escopo escopo = Escopo::Programa;
    qlonglong orgao = 0, curso = 0, edicao = 0, anoInicio = 0, pessoa = 0, pais = 0;
    QList<qlonglong> tiposAfastamento; // none: every leaving type
    std::optional<QDate> ingressoDe, ingressoAte, saidaDe, saidaAte;
    // Without full scope the stricto-sensu data keep to the units the user
    // may manage for the application (or "gerencia").
    bool escopoTotal = true;
    QString aplicacao;
    QString ordem; // the sort list's ORDER BY clause
};

// The sort entries of both windows, each a column of every statement.
extern const QStringList kClassificacaoEstrangeiros;

class TRelEstrangeiros : public frame::TRelatorioPadrao
{
    Q_OBJECT

public:
    TRelEstrangeiros(QSqlDatabase database, const OpcoesEstrangeiros& opcoes,
                     QObject* parent = nullptr);

    // Builds the statement of the options and opens it.
    void AbreQuery();
    // The statement and its values (tests and benches read them).
    QString Sql() const;
    db::Params Parametros() const;
    // "Feminino", "Masculino", or nothing.
    static QString SexoExt(const QString& sexo);

    db::QueryDataSet Query;

private:
    void montaCabecalho();
    void montaDetalhe();

    OpcoesEstrangeiros m_opcoes;
    QDate m_hoje;
    int m_impressos = 0;
};

} // namespace relalunos
