#pragma once

#include "frame/relatoriopadrao.h"
#include "relatorios/geral/categoriasresumo.h"

#include <QSqlDatabase>

namespace relgeral {

// The classes taken across programs in the year: students of other programs
// in the organ's classes, and the organ's students in other organs' classes
// by level.
class TRelTotalGeralOutroProg : public frame::TRelatorioPadraoQorva
{
    Q_OBJECT

public:
    explicit TRelTotalGeralOutroProg(QSqlDatabase database, QObject* parent = nullptr);

    void InicializaRelatorio(const OpcoesResumo& opcoes);
    void Opcoes(bool especializacao, bool mestrado, bool profissional, bool doutorado, bool total);
    // Runs both counts for the organ and fills the heading.
    void InicializaRelatorioOrgao();

    // The distinct pairs of level name and person that took a class of the
    // organ's activities (doOrgao, students of other organs) or of other
    // organs' (the organ's students).
    static db::Statement Sql(bool doOrgao, const OpcoesResumo& opcoes);

private:
    QSqlDatabase m_db;
    OpcoesResumo m_opcoes;
    QList<bool> m_mostra{false, true, true, true, true};
};

} // namespace relgeral
