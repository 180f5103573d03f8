#pragma once

#include "frame/relatoriopadrao.h"
#include "platform/db/querydataset.h"
#include "relatorios/alunos/selecaoescopo.h"

#include <QDate>
#include <optional>

namespace relalunos {

// What the co-tutelle report lists.
struct OpcoesCoTutela
{
    enum class Situacao { Ativos, NaoAtivos, Todos };
    EscopoAluno escopo = EscopoAluno::Aluno;
    EscolhaEscopo escolha;
    Situacao situacao = Situacao::Ativos;
    // Only for "Não-Ativos".
    std::optional<QDate> ingressoDe, ingressoAte, saidaDe, saidaAte;
    // Without full scope "Todos" keeps to the units of the rights table.
    bool escopoTotal = false;
    QString aplicacao = QStringLiteral("pg0247");
};

// "Co-Tutela": each co-tutelle's student, partner institution, external
// advisor and process number.
class TQRCoTutela : public frame::TRelatorioPadraoQorva
{
    Q_OBJECT

public:
    explicit TQRCoTutela(QSqlDatabase database, QObject* parent = nullptr);

    // False when no co-tutelle is listed.
    bool InicializaRelatorio(const OpcoesCoTutela& opcoes);

    db::QueryDataSet QueryPrincipal;
};

} // namespace relalunos
