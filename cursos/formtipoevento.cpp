#include "cursos/formtipoevento.h"

#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"

namespace cursos {

namespace {

const QString kCodTipoEvento = QStringLiteral("CodTipoEvento");
const QString kRestrita = QStringLiteral("IndicadorAtualizacaoRestrita");

} // namespace

TFormTipoEvento::TFormTipoEvento(const frame::Contexto& contexto, QWidget* parent)
    : TFormTabelaApoio(contexto, membro("TFormTipoEvento"), parent)
{
    // The four execution and hierarchy indicators start as "N" and are not
    // changed here.
    const QStringList editadas{QStringLiteral("DenominacaoTipoEvento"),
                               QStringLiteral("IndicadorExibicao")};
    db::UpdateSql atualizacao =
        db::UpdateSql::forTable(db::Dialect::of(Query.database()), QStringLiteral("TIPOEVENTO"),
                                {kCodTipoEvento}, editadas)
            .writes(db::UpdateKind::Modify, editadas);
    for (const char* indicador : {"IndicadorExecucaoFuturo", "IndicadorExecucaoPresente",
                                  "IndicadorExecucaoPassado", "IndicadorVerificarHierarquia"})
        atualizacao.writesConstant(db::UpdateKind::Insert, QLatin1String(indicador),
                                   QStringLiteral("'N'"));
    Query.setUpdateObject(atualizacao);
    setMinimumSize(543, 349);
    Query.events().updateRecord = [this](db::DataSet& q, db::UpdateKind tipo) {
        return QueryUpdateRecord(q, tipo);
    };
}

// Runs inside the save or delete transaction: both tables change together.
db::UpdateAction TFormTipoEvento::QueryUpdateRecord(db::DataSet& query, db::UpdateKind tipo)
{
    const QSqlDatabase base = query.database();
    if (tipo == db::UpdateKind::Delete) {
        // Every course level's row goes with the type.
        db::exec(base, QStringLiteral("DELETE FROM TIPOEVENTONIVELCURSO WHERE CodTipoEvento = :C"),
                 {{QStringLiteral("C"), query.field(kCodTipoEvento).oldValue()}});
        query.applyUpdateObject(tipo);
        return db::UpdateAction::Applied;
    }
    if (tipo == db::UpdateKind::Insert)
        query.applyUpdateObject(tipo);

    const QVariant codigo = query.field(kCodTipoEvento).value();
    const QString flag = query.field(kRestrita).asString().trimmed();
    const db::Params nivel{{QStringLiteral("C"), codigo},
                           {QStringLiteral("U"), contexto().usuario
                                                     ? QVariant(usuario().CodPessoa.toLongLong())
                                                     : QVariant()},
                           {QStringLiteral("D"), db::Clock::nowOn(base)},
                           {QStringLiteral("F"), flag}};
    const db::Params chave{{QStringLiteral("C"), codigo}};
    const bool existe =
        tipo == db::UpdateKind::Modify &&
        db::selectValue(base,
                        QStringLiteral("SELECT COUNT(*) FROM TIPOEVENTONIVELCURSO "
                                       "WHERE CodTipoEvento = :C AND CodNivelCurso = 2"),
                        chave)
                .toInt() > 0;
    if (flag == QLatin1String("S") || flag == QLatin1String("N")) {
        // The row records who set the flag and when, also when only the name changed.
        db::exec(base,
                 existe ? QStringLiteral("UPDATE TIPOEVENTONIVELCURSO SET "
                                         "UsuarioUltimaAtualizacao = :U, "
                                         "DataHoraUltimaAtualizacao = :D, "
                                         "IndicadorAtualizacaoRestrita = :F "
                                         "WHERE CodTipoEvento = :C AND CodNivelCurso = 2")
                        : QStringLiteral("INSERT INTO TIPOEVENTONIVELCURSO (CodTipoEvento, "
                                         "CodNivelCurso, UsuarioUltimaAtualizacao, "
                                         "DataHoraUltimaAtualizacao, "
                                         "IndicadorAtualizacaoRestrita) "
                                         "VALUES (:C, 2, :U, :D, :F)"),
                 nivel);
    } else if (existe) {
        db::exec(base,
                 QStringLiteral("DELETE FROM TIPOEVENTONIVELCURSO "
                                "WHERE CodTipoEvento = :C AND CodNivelCurso = 2"),
                 chave);
    }
    if (tipo == db::UpdateKind::Modify)
        query.applyUpdateObject(tipo);
    return db::UpdateAction::Applied;
}

} // namespace cursos
