#pragma once

#include "platform/report/report.h"

#include <QImage>
#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace ui {
struct PrintSettings;
}

namespace frame {

// The plain standard report: title, page as n (of total), emission date from
// the server's clock, and an observation at the foot of the page.
class TRelatorioPadrao : public report::Report
{
    Q_OBJECT

public:
    explicit TRelatorioPadrao(QObject* parent = nullptr);

    bool MostraTotalPaginas = false;
    // The preview handler; by default the main window's standard preview.
    std::function<void(report::Report&)> OnPreview;

    void DefineTituloRelatorio(const QString& texto);
    void DefineObservacao(const QString& texto);
    QString Observacao() const { return m_observacao; }

    // The page-count pass when asked for, then the preview or the print.
    void Preview();
    void Print();
    void ContaPaginas();

    report::Band& PageHeaderBandPadrao() { return *pageHeader; }

protected:
    void QuickRepPreview(report::Report& relatorio);
    // Places the right-hand header labels so that they end at the edge r (mm).
    void posicionaCabecalho(double r);

private:
    QString m_titulo;
    QString m_observacao;
};

// The institutional report: the university's coat of arms, its name and the
// issuing organ's logo, read from ADMINI.LOGOTIPOORGAO.
class TRelatorioPadraoQorva : public TRelatorioPadrao
{
    Q_OBJECT

public:
    explicit TRelatorioPadraoQorva(QSqlDatabase database = QSqlDatabase::database(),
                                   QObject* parent = nullptr);

    void CarregaLogotipoOrgao(int codOrgao);
    int CodOrgaoLogotipo() const { return m_codOrgao; }
    // A bitmap first, then a JPEG; false when the blob is empty or neither.
    static bool CarregaFoto(const QByteArray& blob, QImage& imagem);
    void AjustaTamanho(bool comLogo);

private:
    bool carregaLogotipo(int codOrgao, QImage& imagem);
    QSqlDatabase m_db;
    int m_codOrgao = -1;
};

// The simpler portrait layout with the workstation's date.
class TRelAncestralPort : public report::Report
{
    Q_OBJECT

public:
    explicit TRelAncestralPort(QObject* parent = nullptr);

    void DefineTituloRelatorio(const QString& texto);
    void Preview();
    void Print();
    std::function<void(report::Report&)> OnPreview;
};

// Prints pages from..to on the printer or PDF file chosen in escolha; a failure is
// told to the person and gives false.
bool imprimeDocumento(const report::Document& documento, const ui::PrintSettings& escolha, int de,
                      int ate);
// Prints a laid-out report through the print dialog seam on the chosen printer.
void imprimeRelatorio(report::Report& relatorio);

} // namespace frame
