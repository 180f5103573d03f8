#pragma once

// The credentialed professors of the programs: "Completo", each program's
// persons on a page of its own with their number, or "Totais", a line per
// program with its permanent, collaborating and visiting professors; both
// optionally by credentialing scope and under the major knowledge area.

#include "frame/relatoriopadrao.h"
#include "platform/db/memorydataset.h"
#include "platform/db/sql.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace reldocentes {

// The window's choices; each report keeps its own copy.
struct OpcoesRelProfessor
{
    enum class Situacao { Ativos, NaoAtivos, Todos };
    Situacao situacao = Situacao::Ativos;
    qlonglong programa = 0; // with "Por Programa"
    bool porPrograma = true;
    // "Por Início" and "Por Fim": the dates of the edits that hold one.
    bool porInicio = false, porFim = false;
    std::optional<QDate> inicio1, inicio2, fim1, fim2;
    bool vinculo = false, escopo = false, grandeArea = false;
    // Without full scope only the programs held for the credentialing
    // listings (or "gerencia").
    bool escopoTotal = true;
};

class TQRProfessor : public frame::TRelatorioPadraoQorva
{
    Q_OBJECT

public:
    // Builds and reads the rows; false when there is nothing to print.
    bool MontaRelatorio();

    db::MemoryDataSet Linhas;

protected:
    TQRProfessor(QSqlDatabase database, const OpcoesRelProfessor& opcoes, QObject* parent);
    // The rows of the programs of one major area (empty: no grouping).
    virtual void leProgramas(const QString& area, const QString& nomeArea) = 0;
    // The conditions on the credentialing alias and the program, with their
    // values bound.
    QString condicoes(const QString& c, db::Params& p, bool situacao) const;
    QString programas(db::Params& p) const;
    QString juntaArea() const;

    QSqlDatabase m_db;
    OpcoesRelProfessor m_opcoes;
    std::vector<QVariantList> m_registros;
    bool m_cinza = false;
};

class TQRCompletoProfessor : public TQRProfessor
{
    Q_OBJECT

public:
    TQRCompletoProfessor(QSqlDatabase database, const OpcoesRelProfessor& opcoes,
                         QObject* parent = nullptr);

protected:
    void leProgramas(const QString& area, const QString& nomeArea) override;

private:
    qlonglong m_totalPrograma = 0;
};

class TQRTotalProfessorGrandeArea : public TQRProfessor
{
    Q_OBJECT

public:
    TQRTotalProfessorGrandeArea(QSqlDatabase database, const OpcoesRelProfessor& opcoes,
                                QObject* parent = nullptr);

protected:
    void leProgramas(const QString& area, const QString& nomeArea) override;
};

} // namespace reldocentes
