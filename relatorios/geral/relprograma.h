#pragma once

#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"
#include "platform/db/sql.h"
#include "platform/report/report.h"

#include <QDate>
#include <QSqlDatabase>
#include <optional>

namespace relgeral {

// What the program sheet prints, copied from its window.
struct OpcoesPrograma
{
    bool todos = false;
    bool escopoTotal = true;
    bool coordenador = true, orgaos = true, areaConhecimento = true, areasConcentracao = true,
         linhas = true, projetos = true, endereco = true;
    std::optional<QDate> areaInicio, areaFim, linhaInicio, linhaFim, projetoInicio, projetoFim;
};

// "Relação de Programas": each program (one or all the user may see) with
// its coordinators, associated organs, areas, lines, projects and address.
class TRelPrograma : public report::Report
{
    Q_OBJECT

public:
    explicit TRelPrograma(QSqlDatabase database, QObject* parent = nullptr);

    void PreparaRelPrograma(int codOrgao, const OpcoesPrograma& opcoes);

    db::QueryDataSet QueryPrograma, QueryO, QueryAC, QueryLP, QueryPP;
    // The organ's address, after the sections.
    db::QueryDataSet QueryEndereco;

private:
    void abreDetalhe(db::QueryDataSet& query, const QString& sql, const db::Params& params);

    QSqlDatabase m_db;
    OpcoesPrograma m_opcoes;
    db::MemoryDataSet m_projetos; // an empty row when a program has none
    QString m_sqlAC, m_sqlLP, m_sqlPP;
    db::Params m_paramsAC, m_paramsLP, m_paramsPP;
};

} // namespace relgeral
