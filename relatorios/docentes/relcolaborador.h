#pragma once

// "Relatório de Colaboradores Convidados": the invited collaborators of the
// type-11 programs, a page per program, with the process, opinion,
// employer and remarks of each collaboration unless simplified.

#include "frame/relatoriopadrao.h"
#include "platform/db/querydataset.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace reldocentes {

// The window's choices (0 or none: not chosen); the report keeps a copy.
struct OpcoesColaborador
{
    enum class Situacao { Ativos, NaoAtivos, Total };
    Situacao situacao = Situacao::Ativos;
    bool simplificado = false;
    qlonglong tipo = 0, orgao = 0, pessoa = 0;
    std::optional<QDate> inicio1, inicio2, fim1, fim2;
    // The sort list's columns with their directions, after the program.
    QString ordem;
    // Without full scope only the programs held for the window's code.
    bool escopoTotal = true;
    QString aplicacao = QStringLiteral("pg0112");
};

// The sort list of the window, in its initial order.
extern const QStringList kClassificacaoColaborador;

class TRelColaboradorConvidado : public frame::TRelatorioPadraoQorva
{
    Q_OBJECT

public:
    explicit TRelColaboradorConvidado(QSqlDatabase database, QObject* parent = nullptr);

    // Completes and opens the query; an empty result prints empty.
    void MontaRelatorio(const OpcoesColaborador& opcoes);

    db::QueryDataSet QueryColaboradores;

private:
    bool m_cinza = false, m_proximo = false;
    bool m_simplificado = false;
};

} // namespace reldocentes
