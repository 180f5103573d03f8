#pragma once

// The listings of credentialed faculty: active, not active or all
// credentialings of one program or of a date range, and the general listing
// of every program, a page per program. One family: the same columns, the
// same description of what a credentialing covers, rows in alternating white
// and light grey, and the number of rows printed.

#include "platform/db/querydataset.h"
#include "platform/db/sql.h"
#include "platform/report/report.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

namespace reldocentes {

enum class SituacaoDocente { Ativos, NaoAtivos, Todos };

// What a listing request selects; the window copies its boxes here.
struct PedidoDocentes
{
    SituacaoDocente situacao = SituacaoDocente::Ativos;
    int tipo = 0; // the listing kind of the situation
    qlonglong orgao = 0;
    std::optional<QDate> inicioDe, inicioAte, fimDe, fimAte;
    QDateTime agora;
    // Without full scope the general listing and the date ranges without a
    // program keep to the units of the rights for the window's code.
    bool escopoTotal = true;
    QString aplicacao = QStringLiteral("pg0094");
};

// Whether the kind is the general listing of its situation.
bool ListagemGeral(SituacaoDocente situacao, int tipo);
// Whether the kind names a program (its header shows it).
bool ListagemDePrograma(SituacaoDocente situacao, int tipo);

class TRelDocentes : public report::Report
{
    Q_OBJECT

public:
    enum class Modelo { Ativo, NaoAtivo, Todos, Geral };

    // The report of the request's kind, its statement bound and opened.
    static std::unique_ptr<TRelDocentes> Cria(QSqlDatabase database, const PedidoDocentes& pedido);

    // The listing's statement and parameters of a request.
    static QString Sql(const PedidoDocentes& pedido);
    static db::Params Parametros(const PedidoDocentes& pedido);

    db::QueryDataSet QueryDocente;
    db::QueryDataSet Query; // the program of the header; closed without one

    // The text of what a listing row covers, cut to 72 letters.
    QString Descricao();

protected:
    TRelDocentes(QSqlDatabase database, Modelo modelo, const QString& titulo, QObject* parent);

private:
    void cabecalho(const QString& titulo);
    void linhas();
    void abre(const PedidoDocentes& pedido);
    QString campo(const char* nome);
    QString data(const char* nome);

    QSqlDatabase m_db;
    Modelo m_modelo;
    int m_contador = 0;                // rows printed, for the shading and the count
    int m_contagem = 0;                // the count printed in the summary
    double m_yPagina = 0;              // where the next band prints on the page
    std::vector<bool> m_fimDePrograma; // per row of the general listing
};

class TQRDocenteAtivo : public TRelDocentes
{
    Q_OBJECT
public:
    explicit TQRDocenteAtivo(QSqlDatabase database, QObject* parent = nullptr);
};

class TQRDocenteNaoAtivo : public TRelDocentes
{
    Q_OBJECT
public:
    explicit TQRDocenteNaoAtivo(QSqlDatabase database, QObject* parent = nullptr);
};

class TDocenteTodos : public TRelDocentes
{
    Q_OBJECT
public:
    explicit TDocenteTodos(QSqlDatabase database, QObject* parent = nullptr);
};

class TQRDocenteAtivoGeral : public TRelDocentes
{
    Q_OBJECT
public:
    TQRDocenteAtivoGeral(QSqlDatabase database, const QString& sufixo, QObject* parent = nullptr);
};

} // namespace reldocentes
