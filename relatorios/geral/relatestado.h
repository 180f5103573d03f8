#pragma once

// The enrolment letter and the post-doctoral letter: one page per row of
// their query, the sentence as running text, the unit's address at the foot.

#include "platform/db/querydataset.h"
#include "platform/report/report.h"

#include <QImage>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace db {
class DataSet;
}

namespace relgeral {

// The word of a period-type letter ("semestre" for S); empty for another.
QString PalavraPeriodo(const QString& sigla);

// The unit's address of the current row: street and number, then the other
// items joined by " - "; `rotuloEmail` precedes the e-mail.
QString EnderecoCarta(db::DataSet& linha, const QString& rotuloEmail);

// The city and date line: "Qorva, 5 de março de 2024", today.
QString LinhaData();

// What both letters share: the coat of arms, the university's name, the
// unit names and the title on a page as tall as the printable page.
class TRelAtestadoCarta : public report::Report
{
    Q_OBJECT

public:
    db::QueryDataSet QueryAtestado;

protected:
    TRelAtestadoCarta(QSqlDatabase database, QObject* parent);
    // The page's band; the letter adds what it prints below the title.
    report::Band& Pagina() { return *detail; }
    QSqlDatabase m_db;
};

// "Atestado" of enrolment in a period. The caller sets the inputs, loads the
// logo, gives the complementary lines, then opens it with AbreAtestado.
class TRelAtestadoSimplificado : public TRelAtestadoCarta
{
    Q_OBJECT

public:
    explicit TRelAtestadoSimplificado(QSqlDatabase database, QObject* parent = nullptr);

    qlonglong CodPessoa = 0;
    qlonglong CodPeriodoLetivo = 0;
    // 0 "Sim", 1 "Não": kept, no wording depends on it.
    int PCorrente = 0;
    QString NomeArea;

    // The unit logo at the top right, only for a unit above 0 that has one.
    void CarregaLogotipoOrgao(int codOrgao);
    bool LogoCarregado() const { return !m_logo.isNull(); }
    void DefineTextoComplementar(const QStringList& linhas);
    // False after "Você não definiu um período corrente para o curso
    // selecionado! Verifique" when the course has no CURSOPG row.
    bool AbreAtestado(qlonglong codCurso);

    // The calculated texts of the current row, cut at their lengths.
    QString MontaCampoPeriodo();
    QString MontaCampoAtestado();
    QString MontaCampoEndereco();

private:
    QImage m_logo;
    QString m_texto;
};

// The post-doctoral letter of a person's kind-'4' bonds in a unit.
class TRelAtestadoPosDout : public TRelAtestadoCarta
{
    Q_OBJECT

public:
    explicit TRelAtestadoPosDout(QSqlDatabase database, QObject* parent = nullptr);

    qlonglong CodPessoa = 0;
    QString DataInicio, DataFim;

    void AbreAtestado(qlonglong codOrgao);

    QString MontaCampoAtestado();
    QString MontaCampoEndereco();
};

} // namespace relgeral
