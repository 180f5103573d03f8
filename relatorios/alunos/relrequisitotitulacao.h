#pragma once

// The degree requirement reports of one course and period: the simple list
// with each student's verdict and the complete one with the table of
// required, met and achieved values and the student's curriculum.

#include "frame/relatoriopadrao.h"
#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"
#include "platform/db/rowset.h"
#include "relatorios/alunos/requisitostitulacao.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace relalunos {

// What the selection window chose.
struct SelecaoRequisito
{
    enum class Opcao { Nenhuma, Cumpridos, EmAberto, Aluno };
    qlonglong curso = 0;
    qlonglong orgao = 0; // the unit of the course's program
    qlonglong periodo = 0;
    QString textoPeriodo;
    Opcao opcao = Opcao::Nenhuma;
    QDate ingressoDe;
    QDate ingressoAte;
    qlonglong pessoa = 0;
    qlonglong seq = 0;
};

// What both reports share: the title, the program, course and level under
// the page header, and the course's active students (Query1).
class TRelRequisitoTitulacao : public frame::TRelatorioPadraoQorva
{
    Q_OBJECT

public:
    // The students the scope prints, with their verdicts.
    db::MemoryDataSet Alunos;
    db::QueryDataSet Query1;

protected:
    TRelRequisitoTitulacao(QSqlDatabase database, TRequisitoTitulacao::Tipo tipo, QObject* parent);
    // Title, header and Query1; the requirements computed.
    bool preparaRelatorio(const SelecaoRequisito& s);
    // Whether the scope prints a student of that verdict.
    bool imprime(const QString& cumprido) const;

    QSqlDatabase m_db;
    SelecaoRequisito m_selecao;
    TRequisitoTitulacao m_requisitos;
    bool m_existeRequisito = false;
};

// "Aluno", "Cartão", "Ingresso", "Requisito Cumprido" per student.
class TRelRequisitoTitulacaoSimp : public TRelRequisitoTitulacao
{
    Q_OBJECT

public:
    explicit TRelRequisitoTitulacaoSimp(QSqlDatabase database, QObject* parent = nullptr);

    // False after "Não há requisitos para a consulta!" when the course and
    // its level require nothing for the period.
    bool InicializaRelatorio(const SelecaoRequisito& s);
};

// A page per printed student: the requirement table, the languages and the
// curriculum.
class TRelRequisitoTitulacaoComp : public TRelRequisitoTitulacao
{
    Q_OBJECT

public:
    explicit TRelRequisitoTitulacaoComp(QSqlDatabase database, QObject* parent = nullptr);
    ~TRelRequisitoTitulacaoComp() override;

    // False after "Não há dados para consulta!" without students.
    bool InicializaRelatorio(const SelecaoRequisito& s);

private:
    struct Impresso
    {
        QList<LinhaRequisito> linhas;
        QList<std::pair<QString, bool>> idiomas;
        db::RowSet curriculo;
    };
    void posiciona();

    QList<Impresso> m_impressos;
    db::MemoryDataSet m_linhas;
    db::MemoryDataSet m_idiomas;
    db::MemoryDataSet m_curriculo;
    db::MemoryDataSet m_semCurriculo;
    // Set by every line that prints: without any, the report says so at its
    // end and again once it is closed.
    bool m_imprimiu = false;
    bool m_rodou = false;
};

} // namespace relalunos
