#pragma once

// The identification-card data sheets: one page per student with the card
// office's header, the place of delivery, the person code's barcode, the photo
// box and, for a name longer than the card holds, 35 boxes for an abbreviation.
// Three sheets share the layout and differ in whom their query selects; the
// caller binds the query's parameters (or replaces the statement of
// TQRFichaCartao by its own, with the same columns), opens it and previews
// only when it has rows.

#include "frame/configuracao.h"
#include "platform/db/querydataset.h"
#include "platform/report/report.h"

#include <QSqlDatabase>

namespace relgeral {

// The card office's line, from the settings at start-up.
void DefineInstituicao(const frame::Instituicao& instituicao);
// The settings given at start-up (the defaults before).
const frame::Instituicao& InstituicaoDefinida();

// The university's coat of arms (the logo of unit 1); null when none is stored.
QImage Brasao(const QSqlDatabase& database);

// The longest name the card prints whole.
inline constexpr int kNomeCartao = 35;

class TQRFichaCartaoBase : public report::Report
{
    Q_OBJECT

public:
    ~TQRFichaCartaoBase() override;

    db::QueryDataSet Query;

    // The code as the card prints it: at least six digits.
    static QString CodigoCartao(qlonglong codPessoa);

protected:
    // apagador: a white rectangle hides the name boxes of a short name
    // instead of leaving them out.
    TQRFichaCartaoBase(QSqlDatabase database, const QString& sql, QPageSize::PageSizeId papel,
                       bool apagador, QObject* parent);

private:
    static void Monta(TQRFichaCartaoBase& rel, const QImage& armas);
    void DetailBand1BeforePrint(report::Band& band);

    bool m_apagador;
};

// The students its query selects: parameters CodPessoa and CodCurso.
class TQRFichaCartao : public TQRFichaCartaoBase
{
    Q_OBJECT

public:
    explicit TQRFichaCartao(QSqlDatabase database, QObject* parent = nullptr);
};

// The students of one class of a course edition: TurmaEdicaoCurso (text),
// EdicaoCurso and CodCurso. On Letter paper.
class TQRFichaCartaoTurma : public TQRFichaCartaoBase
{
    Q_OBJECT

public:
    explicit TQRFichaCartaoTurma(QSqlDatabase database, QObject* parent = nullptr);
};

// The students of a course edition who have no photo: EdicaoCurso and CodCurso.
class TQRFichaCartaoCursoEdicao : public TQRFichaCartaoBase
{
    Q_OBJECT

public:
    explicit TQRFichaCartaoCursoEdicao(QSqlDatabase database, QObject* parent = nullptr);
};

} // namespace relgeral
