#pragma once

// The count sections of the summary's totals: a bold caption over rows of a
// label and its count; a hidden row closes up the rows below it.

#include "platform/report/report.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace relgeral {

// The rows' controls are "QRLabel<nome><i>" and "QRValor<nome><i>", from 0;
// the last row (a total) is bold when totalEmNegrito.
std::shared_ptr<report::Band> secaoContagem(const QString& nome, const QString& titulo,
                                            const QStringList& linhas, bool totalEmNegrito = true);
// Hides the rows not shown and moves the rows below each one up.
void compactaSecao(report::Band& secao, const QString& nome, const QList<bool>& mostra);
void preencheSecao(report::Band& secao, const QString& nome, const QList<qlonglong>& valores);

// The four level rows of a section and their "Total": specialization,
// academic master's, professional master's, doctorate.
struct ContagemNiveis
{
    qlonglong especializacao = 0, mestrado = 0, profissional = 0, doutorado = 0;
    // The sum over the levels shown.
    qlonglong total(const QList<bool>& mostra) const;
    QList<qlonglong> linhas(const QList<bool>& mostra) const;
};

} // namespace relgeral
