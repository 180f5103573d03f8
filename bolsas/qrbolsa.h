#pragma once

#include "frame/relatoriopadrao.h"
#include "platform/db/memorydataset.h"
#include "platform/db/sql.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace bolsas {

// The criteria of a scholarships report (0 or no date: not chosen) and the
// rights clause on the funding program's managing unit (empty: every unit).
struct OpcoesBolsa
{
    qlonglong orgaoPos = 0, financiador = 0, fomento = 0, programaBolsa = 0;
    std::optional<QDate> inicio, fim, vigente;
    QString direitos;
};

// Scholarships offered and places occupied by agency, funding program,
// scholarship program and responsible unit, with their totals.
class TQRBolsa : public frame::TRelatorioPadraoQorva
{
    Q_OBJECT

public:
    explicit TQRBolsa(QSqlDatabase database, QObject* parent = nullptr);

    // Reads everything the report prints, as of now; false when no agency.
    bool InicializaRelatorio(const OpcoesBolsa& opcoes);
    // "Solicitação por " and the chosen criteria; empty without any.
    static QString Solicitacao(const OpcoesBolsa& opcoes);

    // The report's lines: kind, caption, name, offered and occupied.
    db::MemoryDataSet Linhas;

private:
    QString criteriosPrograma() const;
    QString criteriosBolsa(const QString& alias) const;
    db::Params parametros() const;
    void acrescenta(int tipo, const QString& nome, const QVariant& oferecidas = {},
                    const QVariant& ocupadas = {});

    QSqlDatabase m_db;
    OpcoesBolsa m_opcoes;
    QDateTime m_agora;
};

} // namespace bolsas
