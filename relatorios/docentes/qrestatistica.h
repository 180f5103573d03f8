#pragma once

// Every statistic of a frame, one per page: heading, a note on the items
// charted, the chart and, for two levels, the second level's counts grouped
// by the first.

#include "frame/relatoriopadrao.h"
#include "platform/db/memorydataset.h"
#include "relatorios/docentes/estatistica.h"
#include "relatorios/docentes/visualizaestat.h"

#include <QSqlDatabase>
#include <vector>

namespace reldocentes {

class TFrameTiposEstat;

class TQREstatistica : public frame::TRelatorioPadrao
{
    Q_OBJECT

public:
    explicit TQREstatistica(QSqlDatabase database, QObject* parent = nullptr);
    ~TQREstatistica() override;

    void DefineTituloRelatorio(const QString& titulo);
    // Copies the definitions, the catalogue and each statistic's completed
    // base statement, so the report pages on whatever the panels become.
    void CarregaEstatisticas(const TFrameTiposEstat& frame);

    db::MemoryDataSet MDDadosEstat;
    db::MemoryDataSet MDNivel2;

private:
    void DetalheBeforePrint();
    void DetalheNivel2BeforePrint(report::Band& band);
    QString LRestMaioresPrint();
    DefinicaoEstat definicaoAtual();

    QSqlDatabase m_db;
    CatalogoEstat m_catalogo;
    std::vector<DefinicaoEstat> m_definicoes;
    PontosEstat m_pontos;
    // Per second-level row: it opens a group, it closes one, its group's sum.
    std::vector<bool> m_abreGrupo, m_fechaGrupo;
    std::vector<qint64> m_somaGrupo;
};

} // namespace reldocentes
