#pragma once

// The advising reports of one selection window: the totals by course level,
// one advisor's count or advisees, and the listing of a program's or a
// course's advisors with their advisees.

#include "frame/relatoriopadrao.h"
#include "platform/db/querydataset.h"
#include "platform/db/sql.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace reldocentes {

// A range of two optional dates. A "from" alone ends now; a "to" alone starts
// at the earliest date of the column, which no row is below.
struct IntervaloDatas
{
    std::optional<QDate> de, ate;
};

// The condition of the range on the column, its bounds bound as pde and
// pate; dataHora says the column holds date-times (bounds at midnight).
QString CondicaoIntervalo(const QString& coluna, const IntervaloDatas& intervalo,
                          const QString& pde, const QString& pate, bool dataHora,
                          db::Params& params);
// The type text's condition: "Orientador" 1, "Co-Orientador" 2, any other none.
QString CondicaoTipo(const QString& tipo, const QString& coluna);

// The choices of the totals and per-advisor reports. Both ranges restrict
// the advising: the entry range its start, the leaving range the student's
// leaving date.
struct OpcoesTotalOrientacoes
{
    QString tipo;
    IntervaloDatas ingresso, afastamento;
    // Without full scope the all-programs totals keep to the units the user
    // may manage for the application (or "gerencia").
    bool escopoTotal = true;
    QString aplicacao = QStringLiteral("pg0138");
};

class TQRTotalOrientacoes : public frame::TRelatorioPadrao
{
    Q_OBJECT

public:
    explicit TQRTotalOrientacoes(QSqlDatabase database, QObject* parent = nullptr);

    void InicializaRelatorioTotal(const OpcoesTotalOrientacoes& opcoes);
    void InicializaRelatorioPrograma(qlonglong codOrgao, const OpcoesTotalOrientacoes& opcoes);

    int Doutorado() const { return m_contagem[0]; }
    int MestradoAcademico() const { return m_contagem[1]; }
    int MestradoProfissional() const { return m_contagem[2]; }

private:
    void conta(const QString& orgaos, db::Params params, const OpcoesTotalOrientacoes& opcoes);
    void mostra(const QString& tipo);

    QSqlDatabase m_db;
    int m_contagem[3] = {0, 0, 0};
};

// One advisor as the pick found him: a university person or an external one,
// in the program (unit) of the row picked.
struct OpcoesPorOrientador
{
    QString nome;
    qlonglong pessoa = 0;
    bool externo = false;
    qlonglong orgao = 0;
    QString tipo;
    IntervaloDatas ingresso, afastamento;
};

class TQRPorOrientadores : public frame::TRelatorioPadraoQorva
{
    Q_OBJECT

public:
    explicit TQRPorOrientadores(QSqlDatabase database, QObject* parent = nullptr);

    void InicializaRelatorioTotalOrientador(const OpcoesPorOrientador& opcoes);
    void InicializaRelatorioPorOrientador(const OpcoesPorOrientador& opcoes);

    db::QueryDataSet QueryAlunos;

private:
    QString base(const OpcoesPorOrientador& opcoes, db::Params& params) const;
    void cabecalho(const OpcoesPorOrientador& opcoes);
    QSqlDatabase m_db;
};

// The listing's choices: a program's unit or a course, and four ranges.
struct OpcoesListagemOrientacoes
{
    bool porCurso = false;
    qlonglong orgao = 0;
    qlonglong curso = 0;
    IntervaloDatas ingresso, afastamento, ativa, inativa;
    QString tipo;
};

class TFormRelatorioOrientacoes : public frame::TRelatorioPadraoQorva
{
    Q_OBJECT

public:
    explicit TFormRelatorioOrientacoes(QSqlDatabase database, QObject* parent = nullptr);

    // False when no advisor qualifies: nothing to print.
    bool InicializaRelatorioPrograma(const OpcoesListagemOrientacoes& opcoes);
    bool InicializaRelatorioCurso(const OpcoesListagemOrientacoes& opcoes);

    db::QueryDataSet QueryOrientador;
    db::QueryDataSet QueryOrientandos;

private:
    bool inicializa(const OpcoesListagemOrientacoes& opcoes);
    void abreOrientandos();

    QSqlDatabase m_db;
    QString m_sqlOrientandos;
    db::Params m_paramsOrientandos;
};

} // namespace reldocentes
