#pragma once

// The stricto-sensu students of the ingress and leave window, unit by unit:
// a full block of personal data, admission and academic history per course
// link, or a short block per student.

#include "frame/relatoriopadrao.h"
#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"
#include "platform/db/sql.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace relalunos {

// The window's choices, copied by the report when it is made. 0, an empty
// text or no date: not chosen.
struct OpcoesIngressoAfastamento
{
    enum class Situacao { Ativos, NaoAtivos, Todos };
    enum class Escopo { Todos, Programa, Curso, Aluno };
    Situacao situacao = Situacao::Ativos;
    Escopo escopo = Escopo::Programa;
    qlonglong orgao = 0, curso = 0, pessoa = 0, nrSeq = 0;
    QString nacionalidade; // 'B', 'E', 'N'; empty: every one
    qlonglong pais = 0, modalidade = 0, sanduiche = 0, origem = 0, vinculo = 0, atividade = 0,
              tipoAluno = 0;
    QString dedicacao;
    std::optional<QDate> ingressoDe, ingressoAte, saidaDe, saidaAte;
    QList<qlonglong> tiposRegistro; // links holding a registration of one of them
    // Without full scope "Todos" keeps to the units of the rights for the code.
    bool escopoTotal = true;
    QString aplicacao = QStringLiteral("pg0137");
    QString ordem; // the sort list's ORDER BY clause
};

extern const QStringList kClassificacaoIngressoAfastamento;

class TRelIngressoAfastamento : public frame::TRelatorioPadraoQorva
{
    Q_OBJECT

public:
    // Builds the statement of the options and opens it; false without rows.
    bool InicializaRelatorio(const OpcoesIngressoAfastamento& opcoes);
    QString Sql() const;
    db::Params Parametros() const;

    db::QueryDataSet Query1;

protected:
    TRelIngressoAfastamento(QSqlDatabase database, bool completo, QObject* parent);
    // Whether the current row begins a student's block; remembers it.
    virtual bool ConfereNomeAnterior() = 0;
    // The field as printed: dates dd/mm/yyyy, nothing for a null.
    QString texto(const char* campo);
    bool presente(const char* campo) { return !texto(campo).trimmed().isEmpty(); }

    OpcoesIngressoAfastamento m_opcoes;
    QDate m_hoje;
    bool m_completo;
    qlonglong m_seqAnterior = 0;
    QString m_nomeAnterior;

private:
    void montaGrupo();
};

class TQRAlunoAtivoInativoSimples : public TRelIngressoAfastamento
{
    Q_OBJECT

public:
    explicit TQRAlunoAtivoInativoSimples(QSqlDatabase database, QObject* parent = nullptr);

protected:
    bool ConfereNomeAnterior() override;

private:
    bool m_cinza = false;
};

class TQRAlunoAtivoInativoCompleto : public TRelIngressoAfastamento
{
    Q_OBJECT

public:
    explicit TQRAlunoAtivoInativoCompleto(QSqlDatabase database, QObject* parent = nullptr);

protected:
    bool ConfereNomeAnterior() override;

private:
    void montaHistorico();

    bool m_novo = false;         // the current row begins a block
    bool m_proximaCinza = false; // the colour of the next history line
    bool m_linhaCinza = false;   // the colour of the current one
    // One row, so that each band after the detail prints once per row.
    db::MemoryDataSet m_umaLinha;
};

} // namespace relalunos
