// pr_rastreador_bolsista: a person's scholarship bonds, one row per
// occupation of the scholarship database (of every system, not only this
// one), in order of start.
//
// TipoVinculo is the person-bond type of the occupation's course level; an
// occupation without a course link (or a level without a type) is a
// collaborator's, 11. TipoBolsa is the program's modality. IndicadorAtivo is
// 'S' when the occupation runs on the clock's today: started by then and
// ending then or later (an empty end runs on).
#include "platform/db/clock.h"
#include "platform/db/dberror.h"
#include "platform/db/routines.h"
#include "platform/db/sql.h"

#include <QTime>

namespace schema {

namespace {

db::RowSet rastreadorBolsista(const QSqlDatabase& c, const QVariantList& args)
{
    bool ok = false;
    const qlonglong pessoa = args.isEmpty() ? 0 : args[0].toLongLong(&ok);
    if (!ok)
        throw db::DbError(db::DbError::Kind::Other, QString(),
                          QStringLiteral("Parâmetro 1 inválido em pr_rastreador_bolsista"));
    const QDateTime hoje(db::Clock::nowOn(c).date(), QTime(0, 0));
    return db::select(
        c,
        QStringLiteral(
            "SELECT CAST(COALESCE(N.TipoVinculoPessoa, 11) AS INTEGER) AS TipoVinculo,"
            " MB.DenominacaoModalidadeBolsa AS TipoBolsa,"
            " PB.NomeProgramaBolsa AS ProgramaBolsa,"
            " ORP.NomeOrgao AS OrgaoResponsavel,"
            " PR.NomePessoa AS PessoaResponsavel,"
            " OE.NomeOrgao AS OrgaoExercicio,"
            " CAST(CASE WHEN OB.DataInicio <= :Hoje AND (OB.DataFim IS NULL OR"
            " OB.DataFim >= :Hoje) THEN 'S' ELSE 'N' END AS VARCHAR(1)) AS IndicadorAtivo,"
            " OB.DataInicio AS DataInicio, OB.DataFim AS DataFim"
            " FROM BOLSASNOVO.OCUPACAOBOLSA OB"
            " JOIN BOLSASNOVO.BOLSA B ON B.NrSeqBolsa = OB.NrSeqBolsa"
            " JOIN BOLSASNOVO.PROGRAMABOLSA PB ON PB.CodProgramaBolsa = B.CodProgramaBolsa"
            " LEFT JOIN BOLSASNOVO.MODALIDADEBOLSA MB"
            " ON MB.CodModalidadeBolsa = PB.CodModalidadeBolsa"
            " LEFT JOIN ALUNOCURSOPG AC ON AC.CodPessoa = OB.CodPessoaBolsista"
            " AND AC.NrSeqAlunoCursoPG = OB.NrSeqAlunoCursoPG"
            " LEFT JOIN CURSOPG CP ON CP.CodCurso = AC.CodCurso"
            " LEFT JOIN NIVELCURSOPG N ON N.CodNivelCursoPG = CP.CodNivelCursoPG"
            " LEFT JOIN ADMINI.ORGAO ORP ON ORP.CodOrgao = B.CodOrgaoResponsavel"
            " LEFT JOIN ADMINI.PESSOA PR ON PR.CodPessoa = B.CodPessoaResponsavel"
            " LEFT JOIN ADMINI.ORGAO OE ON OE.CodOrgao = OB.CodOrgaoExercicio"
            " WHERE OB.CodPessoaBolsista = :Pessoa"
            " ORDER BY OB.DataInicio, OB.NrSeqBolsa, OB.NrSeqOcupacaoBolsa"),
        {{QStringLiteral("Pessoa"), pessoa}, {QStringLiteral("Hoje"), hoje}});
}

} // namespace

void registerRastreadorBolsista()
{
    db::registerRoutine(QStringLiteral("pr_rastreador_bolsista"), rastreadorBolsista);
}

} // namespace schema
