#pragma once

// What the Chamber's opinion documents share: the opinion's number, the
// place-and-date line, the teacher's category, the history rows of a request
// with the president in office on the instrument's date, the Chamber's header
// and its address band.

#include "credenciamento/diligencia.h" // kOrgaoCamara: the Chamber signs and closes its documents
#include "frame/relatoriopadrao.h"
#include "platform/db/querydataset.h"
#include "platform/report/report.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>

namespace credenciamento {

// A value of a date or date-time column as dd/MM/yyyy; empty for null.
QString DataTexto(const QVariant& valor);

// An identification starting with a blank or a digit is a bare number.
QString NumeroParecer(const QString& identificacao);

// "Sala de Sessões, 10 de Novembro de 2009." from "10/11/2009"; empty for an
// empty date, and for the year 1900 when vazioEm1900.
QString LinhaSalaDeSessoes(const QString& dataEmissao, bool vazioEm1900);

// The verdict's opening by the state judged, 18 blanks in: approved (2, 6)
// or refused (4, 8); with decredenciamento also for decredentialing (12, 14).
// Empty for other states.
QString AberturaVeredito(qlonglong situacao, bool decredenciamento);

// Bond, scope and level group decide the teacher's category; other
// combinations are composed from the names.
struct Categoria
{
    qlonglong vinculo = 0, escopo = 0, grupo = 0;
    QString nomeVinculo, nomeEscopo; // upper case
    QString objeto;                  // the scope's object (Escopo); empty: none
};
// adjunto: the adjunct report's table, upper case and without the
// orientation of one course (bond 4, scope 6).
QString CategoriaDocente(const Categoria& c, bool adjunto);

// The scope's object of a history row of RegistrosParecer: the student with
// the level of the student's course, the course's level, the activity or the
// level group; empty for none.
QString ObjetoEscopo(db::DataSet& q);

// Every history row of the request (:CodSolCredenciamento), oldest first, with
// the teacher, the program, bond, scope and its object, the Chamber's
// instrument and the president in office on its date (NomePresidente).
QString SqlRegistrosParecer(const QSqlDatabase& database);

// The Chamber's header on the first page only: its title and two lines, no
// page number nor emission date.
void CabecalhoCamara(frame::TRelatorioPadraoQorva& relatorio, const QString& linha1,
                     const QString& linha2);

// One paragraph of a document's body: a text that wraps in the page's width.
struct Paragrafo
{
    const char* nome;
    std::function<QString()> texto;
    double antes = 2; // space above, mm
    bool negrito = false;
    Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignTop;
};
// The paragraphs as a chain of bands: the first of the given kind, each other
// the child of the one before.
std::shared_ptr<report::Band> Corpo(report::BandKind tipo, double largura,
                                    std::initializer_list<Paragrafo> paragrafos);

// The president's name over the word "Presidente", centred, as the last
// paragraphs of a body.
Paragrafo NomePresidente(std::function<QString()> nome);
Paragrafo RotuloPresidente();

// The Chamber's address in two centred lines, over its own query.
class EnderecoCamara
{
public:
    explicit EnderecoCamara(const QSqlDatabase& database);
    void Abre();
    // A sub-detail over the address query, or a band of another kind that
    // prints the address once.
    std::shared_ptr<report::Band> Banda(report::BandKind tipo, double largura);

    db::QueryDataSet QueryEndereco;

private:
    QString linha1();
    QString linha2();
};

// A Chamber document over the history rows of one request: the header, the
// rows' query, the address and the opening of both.
class TRelCamara : public frame::TRelatorioPadraoQorva
{
    Q_OBJECT

public:
    ~TRelCamara() override;

    db::QueryDataSet QueryPrincipal;
    EnderecoCamara Endereco;

protected:
    TRelCamara(QSqlDatabase database, QObject* parent, const QString& linha1,
               const QString& linha2);
    void Abre(qlonglong codSolCredenciamento);
    QString campo(const char* nome);
    QString data(const char* nome); // dd/MM/yyyy
    Categoria categoria();
    // The session that examined the request, 18 blanks in.
    QString sessao();
};

} // namespace credenciamento
