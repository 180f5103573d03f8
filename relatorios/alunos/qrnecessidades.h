#pragma once

// The students with special needs, a page per course and level: name,
// card, admission and leave, and the needs, support resources and support
// of each; the selection's summary at the end when asked.

#include "frame/relatoriopadrao.h"
#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"
#include "platform/db/sql.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace relalunos {

// A type of need, resource or support: its code and name.
struct TipoApoio
{
    qlonglong codigo = 0;
    QString nome;
};

// What the needs report lists (0 or no date: not chosen).
struct OpcoesNecessidades
{
    enum class Escopo { Todos, Programa, Curso, Aluno };
    Escopo escopo = Escopo::Todos;
    qlonglong orgao = 0, curso = 0, pessoa = 0;
    // The selected types of each kind: a student has one of each kind given.
    QList<TipoApoio> necessidades, recursos, apoios;
    bool ativos = true;
    QDate ingressoDe, ingressoAte, saidaDe, saidaAte;
    QString ordem; // " ORDER BY ..." of the sort panel
    bool imprimeSelecao = false;
    // Without full scope "Todos" keeps to the user's scope rows of his group.
    bool escopoTotal = false;
    qlonglong usuario = 0;
    int grupo = 0;
};

class TQRNecessidadesEspeciais : public frame::TRelatorioPadraoQorva
{
    Q_OBJECT

public:
    explicit TQRNecessidadesEspeciais(QSqlDatabase database, QObject* parent = nullptr);

    void InicializaRelatorio(const OpcoesNecessidades& opcoes);

    // The conditions of the selected types, bound as p0, p1... in `params`:
    // the types of a kind joined by or, the kinds by and.
    static QString CriteriosTipos(const OpcoesNecessidades& opcoes, db::Params* params);

    db::QueryDataSet QueryPrincipal;
    db::MemoryDataSet QueryNecessidades, QueryRecursos, QueryApoio;

private:
    void abreDoAluno();

    OpcoesNecessidades m_opcoes;
    // Each list of every student listed, read in one statement.
    QHash<qlonglong, std::vector<QVariantList>> m_necessidades, m_recursos, m_apoios;
    db::MemoryDataSet m_espaco;
};

} // namespace relalunos
