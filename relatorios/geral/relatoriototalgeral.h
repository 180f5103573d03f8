#pragma once

#include "frame/relatoriopadrao.h"
#include "relatorios/geral/categoriasresumo.h"
#include "relatorios/geral/secoescontagem.h"

#include <QSqlDatabase>
#include <memory>
#include <utility>
#include <vector>

namespace relgeral {

// How many students of the year fall in one category of the summary, or in
// all of them ("Total Geral"), by course level, and the special students.
class TRelatorioTotalGeral : public frame::TRelatorioPadraoQorva
{
    Q_OBJECT

public:
    explicit TRelatorioTotalGeral(QSqlDatabase database, QObject* parent = nullptr);

    void InicializaRelatorio(const OpcoesResumo& opcoes);
    // The level rows and the "Total" rows shown.
    void Opcoes(bool especializacao, bool mestrado, bool profissional, bool doutorado, bool total);
    // Runs every count, whichever section prints, and fills the heading.
    void AbreQuerys();

    // A level count's statement (rows of level code and count), and the
    // special students' one (one count); the bench runs them bare.
    static db::Statement SqlNivel(Categoria categoria, const OpcoesResumo& opcoes);
    static db::Statement SqlEspeciais(const OpcoesResumo& opcoes);

private:
    ContagemNiveis conta(Categoria categoria) const;
    report::Band& secao(const QString& nome);

    // The six sections in printed order; those that print are chained as
    // the body's children.
    std::vector<std::pair<QString, std::shared_ptr<report::Band>>> m_secoes;

    QSqlDatabase m_db;
    OpcoesResumo m_opcoes;
    QList<bool> m_mostra{false, true, true, true, true};
};

} // namespace relgeral
