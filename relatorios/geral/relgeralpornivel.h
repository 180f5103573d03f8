#pragma once

#include "frame/relatoriopadrao.h"
#include "platform/db/memorydataset.h"
#include "relatorios/geral/categoriasresumo.h"

#include <QSqlDatabase>
#include <vector>

namespace relgeral {

// One category's students of the year per organ, by course level: a row
// per organ with students, by name.
class TRelGeralPorNivel : public frame::TRelatorioPadraoQorva
{
    Q_OBJECT

public:
    explicit TRelGeralPorNivel(QSqlDatabase database, QObject* parent = nullptr);

    // Reads the counts; the category's statement is made afresh each run.
    void InicializaRelatorio(const OpcoesResumo& opcoes);
    // The level columns by the boxes; "Total" always shows.
    void Configura(const OpcoesResumo& opcoes);

    // Rows of organ code, name, level and count (the bench runs it bare).
    static db::Statement Sql(const OpcoesResumo& opcoes);

private:
    struct Linha
    {
        QString nomeOrgao;
        // Specialization (levels 4 and 5), academic, professional, doctorate.
        std::array<qlonglong, 4> niveis{};
    };
    const Linha& linha();

    QSqlDatabase m_db;
    db::MemoryDataSet m_linhas;
    std::vector<Linha> m_dados;
};

} // namespace relgeral
