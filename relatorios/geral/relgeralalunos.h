#pragma once

#include "frame/relatoriopadrao.h"
#include "platform/db/querydataset.h"
#include "relatorios/geral/categoriasresumo.h"

#include <QSqlDatabase>

namespace relgeral {

// The students of one category of the yearly summary, a group (and a new
// page) per organ and level, each numbered from 1 and counted at its foot.
class TRelGeralAlunos : public frame::TRelatorioPadraoQorva
{
    Q_OBJECT

public:
    explicit TRelGeralAlunos(QSqlDatabase database, QObject* parent = nullptr);

    // Reads the category's students of the year; false when there is none.
    bool InicializaRelatorio(const OpcoesResumo& opcoes, bool mostraDetalhe = true);
    // The columns "Cartão", "Aluno", "Ingresso" and the last one.
    void Opcoes(bool cartao, bool nome, bool ingresso, bool situacao);

    // The statement and its parameters for the choices (the bench runs it bare).
    static db::Statement Sql(const OpcoesResumo& opcoes);
    // The last column's text of the current row.
    QString Situacao();

    db::QueryDataSet Query1;

private:
    OpcoesResumo m_opcoes;
    bool m_situacao = true;
    int m_seq = 0;
    int m_impressas = 0;
};

} // namespace relgeral
