/*
 * Lays out the adjunct report as a detail body of text items and a summary with the address. The
 * constructor runs before there is any data, so the items that read fields do it in lambdas,
 * called once InicializaRelatorio has opened the rows for CodSolAdjunto.
 */
#include "credenciamento/qradjunto.h"

namespace credenciamento {

TQRAdjunto::TQRAdjunto(QSqlDatabase database, QObject* parent)
    : TRelCamara(database, parent, QStringLiteral("Conselho de Ensino, Pesquisa e Extensão"),
                 QStringLiteral("Universidade Qorva"))
{
    setObjectName(QStringLiteral("QRAdjunto"));
    const double w = printableWidth();
    // The items stand in printing order, with "antes" the space before each. In the declaration
    // only "M" in Sexo gives "do Prof. "; any other value gives "da Profa. ".
    detail = Corpo(
        report::BandKind::Detail, w,
        {{.nome = "Titulo",
          .texto =
              [this] {
                  return QStringLiteral("Relatório Adjunto ao ") + campo("IdentificacaoDocumento");
              },
          .antes = 4,
          .negrito = true,
          .alinhamento = Qt::AlignHCenter | Qt::AlignTop},
         {.nome = "Declaracao",
          .texto =
              [this] {
                  return QStringLiteral("      Trata-se de solicitação de credenciamento ") +
                         (campo("Sexo") == QLatin1String("M") ? QStringLiteral("do Prof. ")
                                                              : QStringLiteral("da Profa. ")) +
                         campo("NomePessoa") + QStringLiteral(", da ") + campo("Instituicao") +
                         QStringLiteral(", para atuar como ") +
                         CategoriaDocente(categoria(), true) + QStringLiteral(", junto ao ") +
                         campo("NomeOrgao") + QLatin1Char('.');
              },
          .antes = 8},
         {.nome = "TextoComplementar", .texto = [this] { return campo("TextoComplementar"); }},
         // Unlike the letter's, a date in 1900 keeps its line.
         {.nome = "SalaDeSessoes",
          .texto = [this] { return LinhaSalaDeSessoes(data("DataEmissao"), false); },
          .antes = 8},
         NomePresidente([this] { return campo("NomePresidente"); }),
         RotuloPresidente()});
    // As the summary, the address prints once after the last history row, not below each body.
    summary = Endereco.Banda(report::BandKind::Summary, w);
}

} // namespace credenciamento
