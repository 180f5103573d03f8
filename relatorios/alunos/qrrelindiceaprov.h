#pragma once

#include "frame/relatoriopadrao.h"
#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"
#include "relatorios/alunos/selecaoescopo.h"

#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace relalunos {

// What the performance index report lists and how.
struct OpcoesIndiceAprov
{
    enum class Media { Maior, Menor, Todos };
    enum class Situacao { Ativos, NaoAtivos, Todos };
    EscopoAluno escopo = EscopoAluno::Curso;
    EscolhaEscopo escolha;
    Media media = Media::Todos;
    Situacao situacao = Situacao::Ativos;
    std::optional<QDate> ingressoDe, ingressoAte, saidaDe, saidaAte;
    bool ordenaNome = true, ordenaIndice = false;
    bool listaAtividades = true, areaConcentracao = false;
    // Without full scope "Todos" keeps to the units of the rights table.
    bool escopoTotal = false;
    QString aplicacao = QStringLiteral("pg0239");
};

// "Cálculo de Índice de Aproveitamento": each student's graded lines with
// their values, the average per period, the credits, the program's minimum
// and the performance index, a page per unit, course and level.
class TQRRelIndiceAprov : public frame::TRelatorioPadraoQorva
{
    Q_OBJECT

public:
    explicit TQRRelIndiceAprov(QSqlDatabase database, QObject* parent = nullptr);

    // Computes the indexes of the students into the connection's RESULFUNCAO
    // and opens them; false when no student is left.
    bool InicializaRelatorio(const OpcoesIndiceAprov& opcoes);

    db::QueryDataSet QueryPrincipal;
    // The lines of the current student, from one statement for all.
    db::MemoryDataSet QueryAtividades;
    // The current student's totals: one row.
    db::MemoryDataSet QueryTotais;

private:
    void linhasDoAluno();

    OpcoesIndiceAprov m_opcoes;
    QHash<QString, std::vector<QVariantList>> m_linhas;
    QHash<qlonglong, QString> m_minimos;
    int m_linha = 0;
};

} // namespace relalunos
