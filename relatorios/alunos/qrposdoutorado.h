#pragma once

// The post-doctoral and sandwich bonds of the programs: each student with
// the bond's dates, project and advisors; the sandwich students also with
// their origin and the teaching activities they took.

#include "frame/relatoriopadrao.h"
#include "platform/db/querydataset.h"
#include "platform/db/sql.h"

#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace relalunos {

// What the reports list (0 or no date: any) and which optional bands they
// print. Without a program and without full scope, the units of the user's
// rights for the window's code.
struct OpcoesPosDoutorado
{
    qlonglong orgao = 0, pessoa = 0;
    QDate inicioDe, inicioAte, fimDe, fimAte;
    QString programa;
    bool orientacao = false, projeto = false, origem = false, atividades = false;
    bool escopoTotal = true;
    QString aplicacao;
};

// What the two reports share: the query's filters, the student's band and
// its project, and the advisor lines (once per advisor and student).
class TQRVinculoPrograma : public frame::TRelatorioPadraoQorva
{
    Q_OBJECT

public:
    db::QueryDataSet Query1;

protected:
    TQRVinculoPrograma(QSqlDatabase database, const QString& titulo, QObject* parent);
    // The filters of the bonds A of the kind, their values in p.
    static QString Filtros(const OpcoesPosDoutorado& o, const char* tipo, db::Params* p);
    // The student's group (name, start and end), its project below it.
    std::shared_ptr<report::Band> BandaAluno(bool fimSoQuandoHouver);
    // The advisor line; `semOrientador` prints one without an advisor too.
    void BandaOrientador(bool semOrientador, bool datasSoQuandoHouver);

    OpcoesPosDoutorado m_opcoes;

private:
    std::optional<QString> m_ultimoOrientador;
};

class TQRAlunoPosDoutorado : public TQRVinculoPrograma
{
    Q_OBJECT

public:
    explicit TQRAlunoPosDoutorado(QSqlDatabase database, QObject* parent = nullptr);
    void InicializaRelatorio(const OpcoesPosDoutorado& opcoes);
};

class TQRAlunoSanduiche : public TQRVinculoPrograma
{
    Q_OBJECT

public:
    explicit TQRAlunoSanduiche(QSqlDatabase database, QObject* parent = nullptr);
    void InicializaRelatorio(const OpcoesPosDoutorado& opcoes);

private:
    // Each bond's activity lines ("person|bond"), read in one statement.
    QHash<QString, QStringList> m_atividades;
};

} // namespace relalunos
