/*
 * Lays out one opinion as a chain of paragraph bands and composes its subject and verdict
 * sentences from the fields of the current history row. The constructor only stores functions; the
 * texts are read later, after InicializaRelatorio has opened the queries through Abre. The subject
 * and the verdict share the form of address, and the verdict takes its opening and the teacher's
 * category from the base helpers.
 */
#include "credenciamento/relparecer.h"

namespace credenciamento {

namespace {

// Upper case because assunto() compares it with the bond's name after toUpper(); a mixed-case
// value here would never match.
const QString kNaoDocente = QStringLiteral("NÃO-DOCENTE");

} // namespace

TRelParecer::TRelParecer(QSqlDatabase database, QObject* parent)
    : TRelCamara(database, parent, QStringLiteral("Universidade Qorva"),
                 QStringLiteral("Conselho de Ensino, Pesquisa e Extensão"))
{
    setObjectName(QStringLiteral("RelParecer"));
    const double w = printableWidth();
    const Qt::Alignment centro = Qt::AlignHCenter | Qt::AlignTop;
    // The order of this list is the order on paper, since each paragraph becomes the child of the
    // one before. Each text is a lambda because no row is open yet while the constructor runs.
    detail = Corpo(report::BandKind::Detail, w,
                   {{.nome = "Numero",
                     .texto = [this] { return NumeroParecer(campo("IdentificacaoDocumento")); },
                     .antes = 4,
                     .negrito = true,
                     .alinhamento = centro},
                    {.nome = "RotuloAssunto",
                     .texto = [] { return QStringLiteral("Assunto:"); },
                     .antes = 6,
                     .negrito = true},
                    {.nome = "Assunto", .texto = [this] { return assunto(); }},
                    {.nome = "RotuloParecer",
                     .texto = [] { return QStringLiteral("Parecer:"); },
                     .antes = 6,
                     .negrito = true},
                    {.nome = "Sessao", .texto = [this] { return sessao(); }},
                    {.nome = "Veredito", .texto = [this] { return veredito(); }, .antes = 4},
                    {.nome = "SalaDeSessoes",
                     .texto = [this] { return LinhaSalaDeSessoes(data("DataEmissao"), true); },
                     .antes = 8},
                    NomePresidente([this] { return campo("NomePresidente"); }),
                    RotuloPresidente()});
    // As a sub-detail the address runs over its own query, so it needs Endereco opened as well as
    // the main query.
    subDetails = {Endereco.Banda(report::BandKind::SubDetail, w)};
}

// The preposition and the trailing blank are part of the result, so callers append the name
// directly. Any value other than "F", empty included, gives the masculine form.
QString TRelParecer::tratamento()
{
    return campo("Sexo") == QLatin1String("F") ? QStringLiteral("da Profa. ")
                                               : QStringLiteral("do Prof. ");
}

QString TRelParecer::assunto()
{
    // The bond chooses the ending: "Não-Docente" becomes "NÃO-DOCENTE" and asks for co-advising,
    // while "Visitante" becomes "Docente VISITANTE.".
    const QString vinculo = campo("DenominacaoVinculoCredenciado").toUpper();
    return QStringLiteral("O ") + campo("NomeOrgao") +
           QStringLiteral(" submete à apreciação o curriculum vitae ") + tratamento() +
           campo("NomePessoa") + QStringLiteral(", da ") + campo("Instituicao") +
           (vinculo != kNaoDocente
                ? QStringLiteral(" , para atuar como Docente ") + vinculo + QLatin1Char('.')
                : QStringLiteral(" , para atuar em Co-Orientação."));
}

// With true, states 12 and 14 also get an opening; a state such as 1 gets an empty one and the
// text then starts at the form of address. TextoComplementar closes the sentence after a blank, so
// an empty one adds nothing visible.
QString TRelParecer::veredito()
{
    // Decredentialing verdicts read as credentialing ones, with the word changed.
    return AberturaVeredito(QueryPrincipal.field(QStringLiteral("SitCredenciamento")).asInteger(),
                            true) +
           tratamento() + campo("NomePessoa") + QStringLiteral(", da ") + campo("Instituicao") +
           QStringLiteral(" para atuar como ") + CategoriaDocente(categoria(), false) +
           QStringLiteral(", de ") + data("DataInicio") + QStringLiteral(" à ") + data("DataFim") +
           QStringLiteral(", junto ao ") + campo("NomeOrgao") + QStringLiteral(". ") +
           campo("TextoComplementar");
}

} // namespace credenciamento
