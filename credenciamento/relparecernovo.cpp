/*
 * Lays out the letter for a co-advisor who is not faculty: number, subject, session, decision,
 * date line and president, with the address in the summary. As in the base's other documents, the
 * paragraphs hold functions that read the current history row, so InicializaRelatorio has to open
 * the queries before anything is rendered. The wording is fixed to co-advising, and only the
 * title, the object and the decision's opening vary with the row.
 */
#include "credenciamento/relparecernovo.h"

namespace credenciamento {

TRelParecerNovo::TRelParecerNovo(QSqlDatabase database, QObject* parent)
    : TRelCamara(database, parent, QStringLiteral("Conselho de Ensino, Pesquisa e Extensão"),
                 QStringLiteral("Universidade Qorva"))
{
    setObjectName(QStringLiteral("RelParecerNovo"));
    const double w = printableWidth();
    // The session stands before the "Parecer:" label here, so the label introduces the decision
    // alone. The true passed to LinhaSalaDeSessoes leaves the date line empty for a date in 1900.
    detail = Corpo(report::BandKind::Detail, w,
                   {{.nome = "Numero",
                     .texto = [this] { return NumeroParecer(campo("IdentificacaoDocumento")); },
                     .antes = 4,
                     .negrito = true,
                     .alinhamento = Qt::AlignHCenter | Qt::AlignTop},
                    {.nome = "RotuloAssunto",
                     .texto = [] { return QStringLiteral("Assunto:"); },
                     .antes = 6,
                     .negrito = true},
                    {.nome = "Assunto",
                     .texto =
                         [this] {
                             // The subject names the student's level straight from NivelAluno and
                             // gives no title, while decisao() asks ObjetoEscopo for the object
                             // and puts titulo() before the name.
                             return QStringLiteral("O ") + campo("NomeOrgao") +
                                    QStringLiteral(" submete à apreciação o curriculum vitae de ") +
                                    campo("NomePessoa") + QStringLiteral(", da ") +
                                    campo("Instituicao") +
                                    QStringLiteral(" , para atuar como Co-orientador de ") +
                                    campo("NivelAluno") + QLatin1Char('.');
                         }},
                    {.nome = "Sessao", .texto = [this] { return sessao(); }, .antes = 4},
                    {.nome = "RotuloParecer",
                     .texto = [] { return QStringLiteral("Parecer:"); },
                     .antes = 6,
                     .negrito = true},
                    {.nome = "Decisao", .texto = [this] { return decisao(); }},
                    {.nome = "SalaDeSessoes",
                     .texto = [this] { return LinhaSalaDeSessoes(data("DataEmissao"), true); },
                     .antes = 8},
                    NomePresidente([this] { return campo("NomePresidente"); }),
                    RotuloPresidente()});
    // A summary band prints the address once, after the letter bodies, however many history rows
    // the request has.
    summary = Endereco.Banda(report::BandKind::Summary, w);
}

// By sex and schooling: a master's (13) or a doctor's (14, 18) degree.
QString TRelParecerNovo::titulo()
{
    // Only "M" selects the masculine forms; any other value, empty included, takes the feminine
    // ones.
    const bool homem = campo("Sexo") == QLatin1String("M");
    switch (QueryPrincipal.field(QStringLiteral("Escolaridade")).asInteger()) {
    case 13:
        return homem ? QStringLiteral("do Me. ") : QStringLiteral("da Ma. ");
    case 14:
    case 18:
        return homem ? QStringLiteral("do Dr. ") : QStringLiteral("da Dra. ");
    // Other schooling, or a null read as 0, gives no title and no preposition: the name then
    // follows the opening directly. For comparison, 18 with "M" gives "do Dr. " and 13 with "F"
    // gives "da Ma. ".
    default:
        return {};
    }
}

// The sentence is built in reading order: opening, title and name, object, period, program,
// closing text. With false, only states 2, 6, 4 and 8 have an opening, so a decredentialing row
// (12 or 14) starts at the title. The pieces carry their own blanks and commas, so a change to one
// must keep the spacing of its neighbours.
QString TRelParecerNovo::decisao()
{
    return AberturaVeredito(QueryPrincipal.field(QStringLiteral("SitCredenciamento")).asInteger(),
                            false) +
           titulo() + campo("NomePessoa") + QStringLiteral(", para atuar como Co-orientador de ") +
           ObjetoEscopo(QueryPrincipal) + QStringLiteral(", de ") + data("DataInicio") +
           QStringLiteral(" a ") + data("DataFim") + QStringLiteral(", junto ao ") +
           campo("NomeOrgao") + QStringLiteral(", na condição de Não-Docente. ") +
           campo("TextoComplementar");
}

} // namespace credenciamento
