#include "cursos/formtipoevento.h"

#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/field.h"
#include "platform/db/holdasread.h"
#include "platform/db/sql.h"
#include "platform/db/updatesql.h"

namespace cursos {

namespace {

const QString kCodTipoEvento = QStringLiteral("CodTipoEvento");
const QString kRestrita = QStringLiteral("IndicadorAtualizacaoRestrita");
// The level-2 row as read, beside the flag shown: its key and its flag.
const QString kTabelaNivel = QStringLiteral("TIPOEVENTONIVELCURSO");
const QString kTipoDoNivel = QStringLiteral("CodTipoEventoNivel");
const QString kNivelDoEvento = QStringLiteral("CodNivelCurso");
const QString kRestritaLida = QStringLiteral("RestritaLida");
const QStringList kChaveNivel{kTipoDoNivel, kNivelDoEvento};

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
    // The level-2 row's columns are read, not shown.
    Query.close();
    for (const QString* nome : {&kTipoDoNivel, &kNivelDoEvento, &kRestritaLida})
        Query.field(*nome).setVisible(false);
    Query.open();
    setMinimumSize(543, 349);
    Query.events().updateRecord = [this](db::DataSet& q, db::UpdateKind tipo) {
        return QueryUpdateRecord(q, tipo);
    };
}

// What the save wrote of the level-2 row is what the next one compares.
void TFormTipoEvento::ProcedimentosAposSalvamento(bool eraInclusao)
{
    TFormTabelaApoio::ProcedimentosAposSalvamento(eraInclusao);
    Query.refresh();
}

// Runs inside the save or delete transaction: both tables change together.
// The level-2 row is written as the window read it (rowAsRead): another
// desk's flag set, changed or deleted since is refused, not written over; a
// row added where none was read meets its key.
db::UpdateAction TFormTipoEvento::QueryUpdateRecord(db::DataSet& query, db::UpdateKind tipo)
{
    const QSqlDatabase base = query.database();
    // The level-2 row read; none for a new type.
    const bool linhaLida =
        tipo != db::UpdateKind::Insert && !query.field(kNivelDoEvento).oldValue().isNull();
    const auto apagaLida = [&] {
        const db::RowAsRead lida = query.rowAsRead(kTabelaNivel, kChaveNivel);
        db::execOneRow(base,
                       QStringLiteral("DELETE FROM TIPOEVENTONIVELCURSO WHERE ") + lida.asRead,
                       lida.params);
    };
    if (tipo == db::UpdateKind::Delete) {
        if (linhaLida)
            apagaLida();
        // Written without the check: details of a compared delete: the
        // type's rows of the other course levels go with it; the type's own
        // delete below is compared.
        db::exec(base, QStringLiteral("DELETE FROM TIPOEVENTONIVELCURSO WHERE CodTipoEvento = :C"),
                 {{QStringLiteral("C"), query.field(kCodTipoEvento).oldValue()}});
        query.applyUpdateObject(tipo);
        return db::UpdateAction::Applied;
    }
    if (tipo == db::UpdateKind::Insert)
        query.applyUpdateObject(tipo);

    const QString flag = query.field(kRestrita).asString().trimmed();
    const QVariant usuario =
        contexto().usuario ? QVariant(this->usuario().CodPessoa.toLongLong()) : QVariant();
    const QDateTime agora = db::Clock::nowOn(base);
    if (linhaLida && flag == QLatin1String("X")) {
        // "Não definir": the level-2 row as read goes.
        apagaLida();
    } else if (linhaLida) {
        // The row records who set the flag and when, also when only the name
        // changed; a flag left as read stays as stored.
        const db::RowWrite w =
            query.writeAsRead(kTabelaNivel, kChaveNivel,
                              {{QStringLiteral("UsuarioUltimaAtualizacao"), usuario, true},
                               {QStringLiteral("DataHoraUltimaAtualizacao"), agora, true},
                               {kRestrita, query.field(kRestrita).value()}});
        db::writeOrHold(base, kTabelaNivel, w);
    } else if (flag == QLatin1String("S") || flag == QLatin1String("N")) {
        db::exec(base,
                 QStringLiteral("INSERT INTO TIPOEVENTONIVELCURSO (CodTipoEvento, CodNivelCurso, "
                                "UsuarioUltimaAtualizacao, DataHoraUltimaAtualizacao, "
                                "IndicadorAtualizacaoRestrita) VALUES (:C, 2, :U, :D, :F)"),
                 {{QStringLiteral("C"), query.field(kCodTipoEvento).value()},
                  {QStringLiteral("U"), usuario},
                  {QStringLiteral("D"), agora},
                  {QStringLiteral("F"), flag}});
    }
    if (tipo == db::UpdateKind::Modify)
        query.applyUpdateObject(tipo);
    return db::UpdateAction::Applied;
}

} // namespace cursos
