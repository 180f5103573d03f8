#include "cursos/formtipoevento.h"

#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/field.h"
#include "platform/db/sql.h"
#include "platform/db/updatesql.h"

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
// The level-2 row is written as the window read it: the flag read ("X": no
// row, or a row without a flag) must still be stored, so that another desk's
// flag set or deleted since is refused, not written over.
db::UpdateAction TFormTipoEvento::QueryUpdateRecord(db::DataSet& query, db::UpdateKind tipo)
{
    const QSqlDatabase base = query.database();
    const db::Dialect dialeto = db::Dialect::of(base);
    const db::ComparedColumn restrita{kRestrita, kRestrita, db::FieldType::String};
    // The flag as read; none for a new type.
    const QVariant lida =
        tipo == db::UpdateKind::Insert ? QVariant() : query.field(kRestrita).oldValue();
    const bool linhaLida = lida.toString().trimmed() == QLatin1String("S") ||
                           lida.toString().trimmed() == QLatin1String("N");
    const db::Params chave{{QStringLiteral("C"), query.field(kCodTipoEvento).oldValue()},
                           {QStringLiteral("OLD_") + kRestrita, linhaLida ? lida : QVariant()}};
    if (tipo == db::UpdateKind::Delete) {
        if (linhaLida)
            db::execOneRow(base,
                           QStringLiteral("DELETE FROM TIPOEVENTONIVELCURSO WHERE CodTipoEvento = "
                                          ":C AND CodNivelCurso = 2 AND ") +
                               db::storedAsRead(dialeto, restrita),
                           chave);
        // Written without the check: details of a compared delete: the
        // type's rows of the other course levels (and a level-2 row read
        // without a flag) go with it; the type's own delete below is compared.
        db::exec(base, QStringLiteral("DELETE FROM TIPOEVENTONIVELCURSO WHERE CodTipoEvento = :C"),
                 chave);
        query.applyUpdateObject(tipo);
        return db::UpdateAction::Applied;
    }
    if (tipo == db::UpdateKind::Insert)
        query.applyUpdateObject(tipo);

    const QString flag = query.field(kRestrita).asString().trimmed();
    db::Params nivel = chave;
    nivel.insert(QStringLiteral("C"), query.field(kCodTipoEvento).value());
    nivel.insert(QStringLiteral("U"),
                 contexto().usuario ? QVariant(usuario().CodPessoa.toLongLong()) : QVariant());
    nivel.insert(QStringLiteral("D"), db::Clock::nowOn(base));
    nivel.insert(QStringLiteral("F"), flag);
    const bool comFlag = flag == QLatin1String("S") || flag == QLatin1String("N");
    bool insere = comFlag && tipo == db::UpdateKind::Insert;
    if (tipo == db::UpdateKind::Modify && comFlag) {
        // The row records who set the flag and when, also when only the name
        // changed. A row read without a flag may be none at all: then it is
        // inserted, and one another desk added since meets its key.
        const QString atualiza =
            QStringLiteral("UPDATE TIPOEVENTONIVELCURSO SET UsuarioUltimaAtualizacao = :U, "
                           "DataHoraUltimaAtualizacao = :D, IndicadorAtualizacaoRestrita = :F "
                           "WHERE CodTipoEvento = :C AND CodNivelCurso = 2 AND ") +
            db::storedAsRead(dialeto, restrita);
        if (linhaLida)
            db::execOneRow(base, atualiza, nivel);
        else
            insere = db::exec(base, atualiza, nivel) == 0;
    } else if (tipo == db::UpdateKind::Modify) {
        // "Não definir": the level-2 row as read goes, if there was one.
        const QString apaga = QStringLiteral("DELETE FROM TIPOEVENTONIVELCURSO WHERE "
                                             "CodTipoEvento = :C AND CodNivelCurso = 2 AND ") +
                              db::storedAsRead(dialeto, restrita);
        if (linhaLida)
            db::execOneRow(base, apaga, nivel);
        else
            db::exec(base, apaga, nivel);
    }
    if (insere)
        db::exec(base,
                 QStringLiteral("INSERT INTO TIPOEVENTONIVELCURSO (CodTipoEvento, CodNivelCurso, "
                                "UsuarioUltimaAtualizacao, DataHoraUltimaAtualizacao, "
                                "IndicadorAtualizacaoRestrita) VALUES (:C, 2, :U, :D, :F)"),
                 nivel);
    if (tipo == db::UpdateKind::Modify)
        query.applyUpdateObject(tipo);
    return db::UpdateAction::Applied;
}

} // namespace cursos
