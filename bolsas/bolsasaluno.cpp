#include "bolsas/bolsasaluno.h"

#include "bolsas/conversoes.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"

#include <QDateTime>
#include <QTime>

namespace bolsas {

namespace {

// A null end, or one after the date, is still open at the date.
bool terminaDepois(const QVariant& fim, const QDate& data)
{
    return fim.isNull() || db::Dialect::toDate(fim) > data;
}

void encerraOcupacao(const QSqlDatabase& database, const db::RowSet& rs, int r, const QDate& data)
{
    if (!terminaDepois(rs.value(r, QStringLiteral("DataFimOcupacao")), data))
        return;
    // Written without the check: a rule's effect inside the save: the
    // student's occupations, read inside this save, end with the student's
    // link; only their end and its reason are written.
    db::exec(database,
             QStringLiteral("update BOLSASNOVO.OCUPACAOBOLSA set DataFim=:Data, "
                            "CodMotivoFimOcupacao=1 where NrSeqBolsa=:Bolsa and "
                            "NrSeqOcupacaoBolsa=:Ocupacao"),
             {{QStringLiteral("Data"), meiaNoite(data)},
              {QStringLiteral("Bolsa"), rs.integer(r, QStringLiteral("NrSeqBolsa"))},
              {QStringLiteral("Ocupacao"), rs.integer(r, QStringLiteral("NrSeqOcupacaoBolsa"))}});
}

// The occupations of the student joined to the program table by the given
// condition on the funding programme's managing unit.
QString ocupacoes(const QString& colunas, const QString& juncaoPrograma)
{
    return QStringLiteral("select OB.CodPessoaBolsista, OB.DataFim DataFimOcupacao, %1"
                          "OB.NrSeqBolsa, OB.NrSeqOcupacaoBolsa "
                          "from BOLSASNOVO.OCUPACAOBOLSA OB "
                          "join BOLSASNOVO.BOLSA B on (OB.NrSeqBolsa=B.NrSeqBolsa) "
                          "join BOLSASNOVO.PROGRAMABOLSA PB on "
                          "(PB.CodProgramaBolsa=B.CodProgramaBolsa) "
                          "join BOLSASNOVO.PROGRAMAFOMENTO PF on "
                          "(PF.CodProgramaFomento=PB.CodProgramaFomento) "
                          "join PROGRAMAPG PPG on (%2) "
                          "where OB.CodPessoaBolsista=:Pessoa and OB.NrSeqAlunoCursoPG=:Seq")
        .arg(colunas, juncaoPrograma);
}

} // namespace

void EncerraBolsasDoAluno(const QSqlDatabase& database, qlonglong codPessoa,
                          qlonglong nrSeqAlunoCursoPG, const QDate& data)
{
    const db::Params aluno{{QStringLiteral("Pessoa"), codPessoa},
                           {QStringLiteral("Seq"), nrSeqAlunoCursoPG}};
    // One save: inside a caller's transaction it works under a savepoint.
    db::save(database, [&] {
        // Funding managed by a graduate program's unit: the scholarship ends too.
        const db::RowSet proprias =
            db::select(database,
                       ocupacoes(QStringLiteral("B.DataFim DataFimBolsa, "),
                                 QStringLiteral("PPG.CodOrgao=PF.CodOrgaoGestor")),
                       aluno);
        for (int r = 0; r < proprias.size(); ++r) {
            if (proprias.value(r, QStringLiteral("CodPessoaBolsista")).isNull())
                continue;
            if (terminaDepois(proprias.value(r, QStringLiteral("DataFimBolsa")), data)) {
                // Written without the check: a rule's effect inside the save:
                // the scholarship, read inside this save, ends with its
                // student's link; only its end is written.
                db::exec(
                    database,
                    QStringLiteral(
                        "update BOLSASNOVO.BOLSA set DataFim=:Data where NrSeqBolsa=:Bolsa"),
                    {{QStringLiteral("Data"), meiaNoite(data)},
                     {QStringLiteral("Bolsa"), proprias.integer(r, QStringLiteral("NrSeqBolsa"))}});
            }
            encerraOcupacao(database, proprias, r, data);
        }

        // Managed elsewhere: only the occupations end.
        const db::RowSet outras = db::select(
            database, ocupacoes(QString(), QStringLiteral("PPG.CodOrgao<>PF.CodOrgaoGestor")),
            aluno);
        for (int r = 0; r < outras.size(); ++r)
            if (!outras.value(r, QStringLiteral("CodPessoaBolsista")).isNull())
                encerraOcupacao(database, outras, r, data);
    });
}

} // namespace bolsas
