#pragma once

// The credentialed professors who sat on final committees, per program and
// course, with each student, level, title and homologation date.

#include "frame/formancestral.h"
#include "frame/relatoriopadrao.h"
#include "frame/selecaorelatorio.h"
#include "platform/db/querydataset.h"

#include <QDate>
#include <optional>

class QLineEdit;
class QRadioButton;

namespace reldocentes {

// The choices of a request, copied by the report.
struct PedidoBanca
{
    qlonglong orgao = 0;
    qlonglong pessoa = 0;
    bool externo = false; // the person is an external one
    std::optional<QDate> de, ate;
    // A restricted user sees the committees of his units only.
    bool escopoTotal = true;
    QString aplicacao = QStringLiteral("pg0252");
};

class TQRBancaProfessores : public frame::TRelatorioPadraoQorva
{
    Q_OBJECT

public:
    explicit TQRBancaProfessores(QSqlDatabase database, QObject* parent = nullptr);
    // Sets the period line, completes and opens the query; true with rows.
    bool MontaRelatorio(const PedidoBanca& pedido);

    db::QueryDataSet QueryPrincipal;

private:
    QString m_periodo;
    int m_contador = 0;
};

// "Banca de Professores".
class TFormRelBancaProfessores : public frame::TFormAncestral
{
    Q_OBJECT

public:
    explicit TFormRelBancaProfessores(const frame::Contexto& contexto, QWidget* parent = nullptr);

protected:
    void AlteraEstadoForm(EstadoForm estado) override;
    void FormActivate() override;

private:
    void EditProgramaButtonClick();
    void EditProfessorButtonClick();
    void Solicita(bool imprime);
    bool escopoTotal() const;

    QLineEdit *EditPrograma, *EditProfessor, *DateEdit1, *DateEdit2;
    QRadioButton* m_logoSim;
    qlonglong m_orgao = 0, m_pessoa = 0;
    bool m_externo = false;
    frame::PedidosRelatorio m_pedidos;
};

} // namespace reldocentes
