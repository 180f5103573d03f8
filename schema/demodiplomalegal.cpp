/*
 * Fills the legal-document tables with demonstration rows, all from values written in the code.
 * Two local arrays become parameter lists that are written in bulk: first the document types, then
 * the documents that point to them by number. A last single insert adds the bonus-leave details of
 * one of those documents. The steps run in this order because each one reuses codes written by the
 * step before it.
 */
#include "platform/db/sql.h"
#include "schema/demodata.h"

#include <QDate>

namespace schema {

// Every key is a literal and nothing looks for existing rows, so the tables must not hold these
// codes yet when this runs.
void insertDemoDiplomaLegal(const QSqlDatabase& database)
{
    const struct
    {
        int tipo;
        const char* nome;
    } tipos[] = {{5, "Ato de Criação de Programa"},
                 {6, "Ato de Criação de Curso"},
                 {7, "Ato de Reconhecimento de Curso"},
                 {12, "Aprovação do Comitê de Ética"},
                 {14, "Parecer da Câmara de Pós-Graduação"},
                 {16, "Ata de Comissão"},
                 {20, "Ato de Avaliação de Programa ou Curso"},
                 {21, "Licença Prêmio"}};
    QList<db::Params> linhas;
    for (const auto& t : tipos)
        linhas.append(
            {{QStringLiteral("T"), t.tipo}, {QStringLiteral("N"), QString::fromUtf8(t.nome)}});
    db::execMany(database,
                 QStringLiteral("INSERT INTO ADMINI.TIPODIPLOMALEGAL (TipoDiplomaLegal, "
                                "DenominacaoTipoDiplomaLegal) VALUES (:T, :N)"),
                 linhas);

    // Each tipo must be one of the numbers inserted above; types 7, 12 and 20 have no document
    // here.
    const struct
    {
        const char* chave;
        int tipo;
        const char* identificacao;
        const char* assunto;
        int orgao;
        QDate emissao;
        // An empty QDate() marks a document without a publication date, as in PG00000002 and
        // PG00000003.
        QDate publicacao;
    } diplomas[] = {
        {"PG00000001", 5, "Resolução 12/1998", "Cria o Programa de Pós-Graduação em Matemática", 1,
         QDate(1998, 3, 10), QDate(1998, 3, 20)},
        {"PG00000002", 6, "Resolução 31/2001", "Cria o curso de Doutorado em Ciência da Computação",
         1, QDate(2001, 8, 2), QDate()},
        {"PG00000003", 16, "Ata 04/2005",
         "Reunião ordinária da comissão do programa: aprova "
         "bancas de defesa",
         202, QDate(2005, 4, 14), QDate()},
        {"PG00000004", 14, "Parecer Nº 27/2005",
         "Credenciamento de docente permanente no programa de Física", 1340, QDate(2005, 6, 1),
         QDate(2005, 6, 8)},
        {"PG00000005", 21, "Portaria 102/2004", "Concede licença prêmio por assiduidade", 1,
         QDate(2004, 11, 5), QDate(2004, 11, 12)},
    };
    // The list is reused, so the type rows have to go first; otherwise they would be sent again
    // with the second statement, whose placeholders differ.
    linhas.clear();
    // The keys are plain ASCII, so Latin-1 is enough, while the texts hold accents and are read as
    // UTF-8. A missing publication date is bound as a null of type date instead of an invalid
    // QDate.
    for (const auto& d : diplomas)
        linhas.append({{QStringLiteral("K"), QString::fromLatin1(d.chave)},
                       {QStringLiteral("T"), d.tipo},
                       {QStringLiteral("I"), QString::fromUtf8(d.identificacao)},
                       {QStringLiteral("A"), QString::fromUtf8(d.assunto)},
                       {QStringLiteral("O"), d.orgao},
                       {QStringLiteral("E"), d.emissao},
                       {QStringLiteral("P"), d.publicacao.isValid()
                                                 ? QVariant(d.publicacao)
                                                 : QVariant(QMetaType(QMetaType::QDate))}});
    db::execMany(database,
                 QStringLiteral("INSERT INTO ADMINI.DIPLOMALEGAL (DiplomaLegal, TipoDiplomaLegal, "
                                "IdentificacaoDocumento, AssuntoDiplomaLegal, OrgaoEmissor, "
                                "DataEmissao, DataPublicacao) VALUES (:K, :T, :I, :A, :O, :E, :P)"),
                 linhas);
    // PG00000005 is the one document of type 21, and its row must exist before these details. The
    // acquisition period covers five full years, 5 November 1999 to 4 November 2004, and ends the
    // day before the document's issue date.
    db::exec(
        database,
        QStringLiteral("INSERT INTO ADMINI.DIPLOMALEGALLICENCAPREMIO (DiplomaLegal, "
                       "NrDiasAdquiridos, DataInicioAquisicao, DataFimAquisicao, "
                       "NrDiasUsadosAbonoPermanencia) VALUES ('PG00000005', 90, :I, :F, 0)"),
        {{QStringLiteral("I"), QDate(1999, 11, 5)}, {QStringLiteral("F"), QDate(2004, 11, 4)}});
}

} // namespace schema
