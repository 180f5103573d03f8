#pragma once

// The persons who hold today credentialings of one bond type in more than
// one program, each with those programs.

#include "frame/relatoriopadrao.h"
#include "frame/selecaorelatorio.h"
#include "platform/db/querydataset.h"

#include <QDateTime>
#include <QList>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace reldocentes {

// The choices of a request, copied by the report.
struct PedidoDuplo
{
    QList<int> vinculos;               // bond types, of 1, 4 and 5
    qlonglong pessoa = 0, externa = 0; // the chosen person; both 0: none
    QDateTime agora;
    // Without a person, a restricted user sees the persons of his units.
    bool escopoTotal = true;
    QString aplicacao = QStringLiteral("pg0245");
};

class TQRDuploCredenciamento : public frame::TRelatorioPadraoQorva
{
    Q_OBJECT

public:
    explicit TQRDuploCredenciamento(QSqlDatabase database, QObject* parent = nullptr);
    // Builds and opens both queries; true when a person is listed.
    bool MontaRelatorio(const PedidoDuplo& pedido);

    db::QueryDataSet QueryPrincipal;
    db::QueryDataSet QueryPrograma;

private:
    PedidoDuplo m_pedido;
    QString m_tipos;
};

// "Professores com Duplo Credenciamento Ativo".
class TFormDuploCredenciamento : public frame::TFormSelecaoRelatorio
{
    Q_OBJECT

public:
    explicit TFormDuploCredenciamento(const frame::Contexto& contexto, QWidget* parent = nullptr);

protected:
    bool consiste() override;
    void Solicita(bool imprime) override;

private:
    void RadioGroup1Click();
    void ComboProfessorButtonClick();

    QRadioButton *m_geral, *m_professor;
    QLineEdit* ComboProfessor;
    QToolButton* m_botaoProfessor;
    QCheckBox *CBPermanente, *CBColaborador, *CBVisitante;
    qlonglong m_pessoa = 0, m_externa = 0;
};

} // namespace reldocentes
