#pragma once

#include "frame/relatoriopadrao.h"
#include "platform/db/memorydataset.h"
#include "relatorios/geral/contagensorgao.h"

#include <QSqlDatabase>
#include <vector>

namespace relgeral {

// The year's counts per organ: a section per course level (organ rows with
// the four categories and their sum), then the special students.
class TRelGeralTotais : public frame::TRelatorioPadraoQorva
{
    Q_OBJECT

public:
    explicit TRelGeralTotais(QSqlDatabase database, QObject* parent = nullptr);

    void InicializaRelatorio(const OpcoesResumo& opcoes);

    // The organs listed: those of kind 11 or 8 owning a course (11 only
    // without specialization), by name.
    static db::Statement SqlOrgaos(bool especializacao);

private:
    struct Linha
    {
        int secao; // 0..3 the levels in column order, 4 the special students
        QString nomeOrgao;
        LinhaOrgao valores;
    };
    const Linha& linha();
    QString valor(int i);

    QSqlDatabase m_db;
    db::MemoryDataSet m_linhas;
    std::vector<Linha> m_dados;
};

// The same counts side by side, one landscape row per organ, grouped by
// the great area of its programs, with area and overall totals.
class TRelGeralTotaisGrandeArea : public frame::TRelatorioPadraoQorva
{
    Q_OBJECT

public:
    explicit TRelGeralTotaisGrandeArea(QSqlDatabase database, QObject* parent = nullptr);

    void InicializaRelatorio(const OpcoesResumo& opcoes);

    // Great areas (empty name for programs without one), and the organs of
    // kind 11 owning a course and a program in each.
    static db::Statement SqlAreas();
    static db::Statement SqlOrgaosArea();

private:
    struct Linha
    {
        QString area;
        QString chaveArea;
        QString nomeOrgao; // empty: an area without organs
        bool temOrgao = false;
        LinhaOrgao valores;
    };
    const Linha& linha();
    void zera();

    QSqlDatabase m_db;
    db::MemoryDataSet m_linhas;
    std::vector<Linha> m_dados;
    // Running totals, from each run's start and after each total row.
    int m_linhasArea = 0;
    std::array<qint32, kColunasOrgao> m_totalArea{};
    std::array<qint32, kColunasOrgao> m_totalGeral{};
    bool m_especializacao = false;
};

} // namespace relgeral
