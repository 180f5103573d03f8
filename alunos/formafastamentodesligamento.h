#pragma once

#include "alunos/registroemlote.h"

#include <memory>

namespace Ui {
class TFormAfastamentoDesligamentoAlunoSS;
}

namespace alunos {

// The active students of a stricto-sensu course, optionally within an
// ingress-date range, receive a leave or withdrawal registration.
class TFormAfastamentoDesligamentoAlunoSS : public TFormRegistroEmLote
{
    Q_OBJECT

public:
    explicit TFormAfastamentoDesligamentoAlunoSS(const frame::Contexto& contexto,
                                                 QWidget* parent = nullptr);
    ~TFormAfastamentoDesligamentoAlunoSS() override;

    // The list for the date chosen (from the calendar, confirmed with Enter
    // or changed and left): refused without a course or with the ingress
    // limits the wrong way round.
    void DataEscolhida();

protected:
    Populacao SqlPopulacao() const override;
    int CodRegistro() const override { return m_registro; }
    QVariant CodPeriodoLetivo() const override;
    bool GravaParaData(const QDate& dia, const QDate& ingresso) const override;

private:
    void EscolheCurso();
    void EscolheRegistro();
    void CarregaPeriodos();

    std::unique_ptr<Ui::TFormAfastamentoDesligamentoAlunoSS> ui;
    qlonglong m_curso = 0;
    int m_registro = 0;
    QString m_dataListada; // the date the list was last asked for
};

} // namespace alunos
