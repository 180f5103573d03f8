#pragma once

// The language proficiency reports: the registrations of a period with their
// payment, the results in the course histories, the students who still lack
// the requirement, and those eligible for the test of a period (or the fee
// summary of them).

#include "frame/relatoriopadrao.h"
#include "platform/db/decimal.h"
#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"
#include "platform/db/sql.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace relalunos {

// What a proficiency report lists (0 or no date: not chosen).
struct OpcoesProficiencia
{
    qlonglong orgao = 0, curso = 0, idioma = 0, periodo = 0;
    QString programa;     // the program's name as the window shows it
    QString periodoTexto; // "year/order"
    QDate ingressoDe, ingressoAte, provaDe, provaAte;
    enum class Proficiente { Sim, Nao, Todos } proficiente = Proficiente::Sim;
    enum class Alunos { Isentos, Pagantes, Todos } alunos = Alunos::Todos;
    // Without full scope the eligible students keep to the units of the
    // user's rights for the window's code.
    bool escopoTotal = true;
    QString aplicacao;
};

// A fee or total: two decimals and a comma ("150,00", "87,50").
QString TextoValor(const db::Decimal& valor);

// The heading of the lists: the program, then the course and level of the
// row being printed, on every page; a page per course and level; rows
// shaded every other line.
class TQRListaProficiencia : public frame::TRelatorioPadraoQorva
{
    Q_OBJECT

public:
    db::QueryDataSet Query1;

protected:
    struct Coluna
    {
        const char* nome;
        const char* titulo;
        double x, largura;
    };
    TQRListaProficiencia(QSqlDatabase database, const QString& titulo,
                         std::initializer_list<Coluna> colunas, QObject* parent);
    // The detail control of the column, a field or a text of the row.
    void Campo(const char* nome, const char* campo);
    void Texto(const char* nome, std::function<QString()> texto);

    QString m_programa;

private:
    std::vector<Coluna> m_colunas;
    bool m_cinza = false;
};

// "Relatório de Alunos Inscritos em Prova de Proficiência".
class TQRInscritosProficiencia : public TQRListaProficiencia
{
    Q_OBJECT

public:
    explicit TQRInscritosProficiencia(QSqlDatabase database, QObject* parent = nullptr);
    void InicializaRelatorio(const OpcoesProficiencia& opcoes);
};

// "Relatório de Proficiência": the results recorded in the course histories.
class TQRAlunosProficiencia : public TQRListaProficiencia
{
    Q_OBJECT

public:
    explicit TQRAlunosProficiencia(QSqlDatabase database, QObject* parent = nullptr);
    void InicializaRelatorio(const OpcoesProficiencia& opcoes);
};

// "Relatório de Alunos sem Requisito de Proficiência": master's students
// without a passed or waived language, doctoral ones with fewer than two.
class TQRAlunosSemProficiencia : public TQRListaProficiencia
{
    Q_OBJECT

public:
    explicit TQRAlunosSemProficiencia(QSqlDatabase database, QObject* parent = nullptr);
    void InicializaRelatorioMestrado(const OpcoesProficiencia& opcoes);
    void InicializaRelatorioDoutorado(const OpcoesProficiencia& opcoes);

private:
    void inicializa(const OpcoesProficiencia& opcoes, const QString& requisito);
};

// "Relatório de Alunos aptos à prova de Proficiência": the list of a period,
// or its fee summary.
class TQRAlunosAptosProficiencia : public frame::TRelatorioPadraoQorva
{
    Q_OBJECT

public:
    explicit TQRAlunosAptosProficiencia(QSqlDatabase database, QObject* parent = nullptr);
    void InicializaRelatorio(const OpcoesProficiencia& opcoes);
    void InicializaRelatorioTotal(const OpcoesProficiencia& opcoes);

    db::QueryDataSet Query1;

private:
    // The rights and unit conditions of the view A, their values in p.
    static QString Restricoes(const OpcoesProficiencia& o, db::Params* p);

    db::MemoryDataSet m_total;
};

} // namespace relalunos
