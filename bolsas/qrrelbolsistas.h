#pragma once

#include "frame/relatoriopadrao.h"
#include "platform/db/querydataset.h"
#include "platform/db/sql.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

namespace bolsas {

// What a holders report lists: the scope and the criteria chosen (0 or no
// date: not chosen), and the order clause of the sort list.
struct OpcoesBolsistas
{
    enum class Escopo { Todos, Programa, Curso };
    Escopo escopo = Escopo::Todos;
    qlonglong programa = 0, curso = 0;
    qlonglong programaBolsa = 0, agencia = 0, bolsista = 0, pais = 0;
    std::optional<QDate> inicioApos, inicioAntes, fimApos, fimAntes, vigente;
    // Without full scope "Todos" keeps to the units of the rights table.
    bool escopoTotal = false;
    QString aplicacao = QStringLiteral("pg0237");
    // Built by the sort list from kClassificacaoBolsistas.
    QString ordem;
};

// The sort entries of the holders: each a column of the holder query's
// select list.
extern const QStringList kClassificacaoBolsistas;

// The holders of the system's scholarships, unit by unit: agency,
// scholarship program, period, level and country of each.
class TQRRelBolsistas : public frame::TRelatorioPadraoQorva
{
    Q_OBJECT

public:
    explicit TQRRelBolsistas(QSqlDatabase database, QObject* parent = nullptr);

    // Keeps a copy of the options and opens the units; false when none.
    bool InicializaRelatorio(const OpcoesBolsistas& opcoes);
    // Whole months of the period, up to today while it runs.
    static int NrMeses(const QDate& inicio, const QDate& fim, const QDate& hoje);

    db::QueryDataSet QueryOrgao;
    db::QueryDataSet QueryAlunosAtivos;

private:
    QString criterios() const;
    db::Params parametros() const;
    void abreAlunos();

    OpcoesBolsistas m_opcoes;
    QDate m_hoje;
    int m_linha = 0;
};

} // namespace bolsas
