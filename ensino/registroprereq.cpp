#include "ensino/registroprereq.h"

#include "frame/dados.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/field.h"
#include "platform/db/holdasread.h"
#include "platform/db/querydataset.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/updatesql.h"
#include "platform/util/validationerror.h"

#include <QMap>
#include <algorithm>

namespace ensino {

namespace {

db::Params chavePreReq(qlonglong atividade, int inicio)
{
    return {{QStringLiteral("A"), atividade}, {QStringLiteral("I"), inicio}};
}

QVariant fimOuNulo(int periodo)
{
    return periodo ? QVariant(periodo) : QVariant(QMetaType::fromType<int>());
}

const QString kTabelaConjuntos = QStringLiteral("PREREQPG");
const QString kFim = QStringLiteral("PeriodoLetivoFim");
const QStringList kChaveConjunto{QStringLiteral("CodAtividadeEnsino"),
                                 QStringLiteral("PeriodoLetivoInicio")};

// The set's row as read, which a write of it needs.
db::QueryDataSet& lidoDe(const ConjuntoPreReq& conjunto)
{
    if (!conjunto.lido)
        throw util::ValidationError(QStringLiteral("O pré-requisito a gravar não foi lido."));
    return *conjunto.lido;
}

// The condition "the set still holds every column as read".
db::RowAsRead conjuntoLido(const ConjuntoPreReq& lido)
{
    return lidoDe(lido).rowAsRead(kTabelaConjuntos, kChaveConjunto);
}

// The set's end given, over the row as read (db::writeOrHold): the end the
// window took from the row read (a text in the column as 0) leaves what is
// stored, and the set is still held as read.
void gravaFim(const QSqlDatabase& database, const ConjuntoPreReq& lido, int fim)
{
    const db::ShownText mostrado{QString::number(fim), [](const QVariant& lida) {
                                     return QString::number(lida.toLongLong());
                                 }};
    db::writeOrHold(database, kTabelaConjuntos,
                    lidoDe(lido).writeAsRead(kTabelaConjuntos, kChaveConjunto,
                                             {{kFim, fimOuNulo(fim), false, mostrado}}));
}

// The condition "the component still holds every column as read", from its
// row read. Only the set's key is taken as the key: the group and component
// numbers are compared as stored, so that one another program stored as a
// text or a fraction (read otherwise) still finds its row, and with them the
// condition finds that one row.
db::RowAsRead componenteLido(const ComponentePreReq& lido)
{
    if (!lido.lidos || lido.linha <= 0)
        throw util::ValidationError(QStringLiteral("O componente a gravar não foi lido."));
    lido.lidos->setRecNo(lido.linha);
    return lido.lidos->rowAsRead(QStringLiteral("COMPONENTEGRUPOPREREQPG"), kChaveConjunto);
}

// Holds the set as read (on PostgreSQL until the save ends).
void exigeConjunto(const ConjuntoPreReq& lido)
{
    lidoDe(lido).requireRowsAsRead();
}

// The groups and components of a set held first as read, which go with it.
void apagaGrupos(const QSqlDatabase& database, qlonglong atividade, int inicio)
{
    // Written without the check: details of a compared delete: the
    // components of the set, which its callers hold as read first and then
    // delete compared (a move copies them under the new start first).
    db::exec(database,
             QStringLiteral("DELETE FROM COMPONENTEGRUPOPREREQPG WHERE CodAtividadeEnsino = :A AND "
                            "PeriodoLetivoInicio = :I"),
             chavePreReq(atividade, inicio));
    // Written without the check: a row that is only its key: the groups of
    // that set, numbers with nothing else in them.
    db::exec(database,
             QStringLiteral("DELETE FROM GRUPOPREREQPG WHERE CodAtividadeEnsino = :A AND "
                            "PeriodoLetivoInicio = :I"),
             chavePreReq(atividade, inicio));
}

} // namespace

ConjuntoPreReq LeConjunto(const QSqlDatabase& database, qlonglong atividade, int inicio)
{
    auto lido = std::make_shared<db::QueryDataSet>(
        database, QStringLiteral("SELECT CodAtividadeEnsino, PeriodoLetivoInicio, "
                                 "PeriodoLetivoFim FROM PREREQPG WHERE CodAtividadeEnsino = :A "
                                 "AND PeriodoLetivoInicio = :I"));
    lido->setUpdateObject(
        db::UpdateSql::forTable(db::Dialect::of(database), kTabelaConjuntos, kChaveConjunto, {}));
    lido->setParam(QStringLiteral("A"), atividade);
    lido->setParam(QStringLiteral("I"), inicio);
    lido->open();
    if (lido->isEmpty())
        return {};
    return {inicio, int(lido->field(kFim).asInteger()), lido};
}

QList<ComponentePreReq> LeComponentes(const QSqlDatabase& database, qlonglong atividade, int inicio)
{
    auto lidos = std::make_shared<db::QueryDataSet>(
        database,
        QStringLiteral("SELECT C.CodAtividadeEnsino, C.PeriodoLetivoInicio, "
                       "C.CodGrupoPreRequisitoPG, C.CodComponentePreReqPG, C.CodAtivPreReq, "
                       "C.CodTipoAvaliacao, A.NomeAtividadeEnsino, A.SiglaAtividadeEnsino FROM "
                       "COMPONENTEGRUPOPREREQPG C JOIN ATIVIDADEENSINO A ON "
                       "A.CodAtividadeEnsino = C.CodAtivPreReq WHERE C.CodAtividadeEnsino = :A "
                       "AND C.PeriodoLetivoInicio = :I ORDER BY C.CodGrupoPreRequisitoPG, "
                       "C.CodComponentePreReqPG"));
    lidos->setParam(QStringLiteral("A"), atividade);
    lidos->setParam(QStringLiteral("I"), inicio);
    lidos->open();
    QList<ComponentePreReq> lista;
    const auto f = [&](const char* coluna) { return lidos->field(QLatin1String(coluna)); };
    for (lidos->first(); !lidos->eof(); lidos->next())
        lista.append({int(f("CodGrupoPreRequisitoPG").asInteger()),
                      int(f("CodComponentePreReqPG").asInteger()), f("CodAtivPreReq").asInteger(),
                      f("NomeAtividadeEnsino").asString(), f("SiglaAtividadeEnsino").asString(),
                      lidos, lidos->recNo()});
    return lista;
}

void GravaComponentes(const QSqlDatabase& database, qlonglong atividade, int inicio,
                      const QList<ComponentePreReq>& lidos,
                      const QList<ComponentePreReq>& componentes)
{
    QList<ComponentePreReq> ordem = componentes;
    std::stable_sort(
        ordem.begin(), ordem.end(),
        [](const ComponentePreReq& a, const ComponentePreReq& b) { return a.grupo < b.grupo; });
    db::save(database, [&] {
        // Each component read, removed as read; one another desk changed,
        // removed or added since refuses the save.
        for (const ComponentePreReq& lido : lidos) {
            const db::RowAsRead como = componenteLido(lido);
            db::execOneRow(database,
                           QStringLiteral("DELETE FROM COMPONENTEGRUPOPREREQPG WHERE ") +
                               como.asRead,
                           como.params);
        }
        const QString restantes = QStringLiteral("SELECT COUNT(*) FROM COMPONENTEGRUPOPREREQPG "
                                                 "WHERE CodAtividadeEnsino = :A AND "
                                                 "PeriodoLetivoInicio = :I");
        if (db::selectValue(database, restantes, chavePreReq(atividade, inicio)).toInt() > 0)
            throw db::rowChangedByAnotherUser(db::UpdateKind::Delete, 0, restantes);
        // Written without the check: a row that is only its key: the set's
        // group numbers, written again below from the list.
        db::exec(database,
                 QStringLiteral("DELETE FROM GRUPOPREREQPG WHERE CodAtividadeEnsino = :A AND "
                                "PeriodoLetivoInicio = :I"),
                 chavePreReq(atividade, inicio));
        int grupo = -1;
        int numero = 0;
        for (const ComponentePreReq& c : ordem) {
            db::Params p = chavePreReq(atividade, inicio);
            p.insert(QStringLiteral("G"), c.grupo);
            if (c.grupo != grupo) {
                grupo = c.grupo;
                numero = 0;
                db::exec(database,
                         QStringLiteral("INSERT INTO GRUPOPREREQPG (CodAtividadeEnsino, "
                                        "PeriodoLetivoInicio, CodGrupoPreRequisitoPG) VALUES "
                                        "(:A, :I, :G)"),
                         p);
            }
            p.insert(QStringLiteral("C"), ++numero);
            p.insert(QStringLiteral("R"), c.atividade);
            db::exec(database,
                     QStringLiteral("INSERT INTO COMPONENTEGRUPOPREREQPG (CodAtividadeEnsino, "
                                    "PeriodoLetivoInicio, CodGrupoPreRequisitoPG, "
                                    "CodComponentePreReqPG, CodAtivPreReq, CodTipoAvaliacao) "
                                    "VALUES (:A, :I, :G, :C, :R, '1')"),
                     p);
        }
    });
}

void ExcluiComponente(const QSqlDatabase& database, qlonglong atividade, int inicio,
                      const ComponentePreReq& lido)
{
    db::Params p = chavePreReq(atividade, inicio);
    p.insert(QStringLiteral("G"), lido.grupo);
    db::save(database, [&] {
        const db::RowAsRead como = componenteLido(lido);
        db::execOneRow(database,
                       QStringLiteral("DELETE FROM COMPONENTEGRUPOPREREQPG WHERE ") + como.asRead,
                       como.params);
        // Written without the check: a row that is only its key: the
        // component's group, gone only when nothing is left in it.
        db::exec(database,
                 QStringLiteral("DELETE FROM GRUPOPREREQPG WHERE CodAtividadeEnsino = :A AND "
                                "PeriodoLetivoInicio = :I AND CodGrupoPreRequisitoPG = :G AND NOT "
                                "EXISTS (SELECT 1 FROM COMPONENTEGRUPOPREREQPG C WHERE "
                                "C.CodAtividadeEnsino = :A AND C.PeriodoLetivoInicio = :I AND "
                                "C.CodGrupoPreRequisitoPG = :G)"),
                 p);
    });
}

void NovoConjunto(const QSqlDatabase& database, qlonglong atividade, const ConjuntoPreReq& ultimo,
                  int inicio, int fim)
{
    db::save(database, [&] {
        const QString maior = QStringLiteral("SELECT MAX(PeriodoLetivoInicio) FROM PREREQPG WHERE "
                                             "CodAtividadeEnsino = :A");
        const int atual =
            db::selectValue(database, maior, {{QStringLiteral("A"), atividade}}).toInt();
        const int anterior = frame::PeriodoAnteriorExigido(database, inicio);
        // The latest set is the one read: one another desk added or removed
        // since would be left open or closed unseen.
        if (atual != ultimo.inicio)
            throw db::rowChangedByAnotherUser(db::UpdateKind::Modify, 0, maior);
        if (ultimo.inicio != 0)
            gravaFim(database, ultimo, anterior);
        db::Params p = chavePreReq(atividade, inicio);
        p.insert(QStringLiteral("F"), fimOuNulo(fim));
        db::exec(database,
                 QStringLiteral("INSERT INTO PREREQPG (CodAtividadeEnsino, PeriodoLetivoInicio, "
                                "PeriodoLetivoFim) VALUES (:A, :I, :F)"),
                 p);
    });
}

void ExcluiConjunto(const QSqlDatabase& database, qlonglong atividade,
                    const ConjuntoPreReq& conjunto)
{
    db::save(database, [&] {
        exigeConjunto(conjunto);
        apagaGrupos(database, atividade, conjunto.inicio);
        const db::RowAsRead lido = conjuntoLido(conjunto);
        db::execOneRow(database, QStringLiteral("DELETE FROM PREREQPG WHERE ") + lido.asRead,
                       lido.params);
    });
}

void MoveConjunto(const QSqlDatabase& database, qlonglong atividade, const ConjuntoPreReq& lido,
                  int inicio, int fim)
{
    db::Params p = chavePreReq(atividade, inicio);
    p.insert(QStringLiteral("V"), lido.inicio);
    db::save(database, [&] {
        if (inicio == lido.inicio) {
            gravaFim(database, lido, fim);
            return;
        }
        exigeConjunto(lido);
        // The copies go under the new start first, then the old rows. An
        // end left as read is copied as stored.
        const bool fimMudou = fim != lido.fim;
        db::Params s = p;
        s.insert(QStringLiteral("F"), fimOuNulo(fim));
        db::exec(database,
                 QStringLiteral("INSERT INTO PREREQPG (CodAtividadeEnsino, PeriodoLetivoInicio, "
                                "PeriodoLetivoFim) SELECT CodAtividadeEnsino, :I, ") +
                     (fimMudou ? QStringLiteral("CAST(:F AS INTEGER)")
                               : QStringLiteral("PeriodoLetivoFim")) +
                     QStringLiteral(" FROM PREREQPG WHERE CodAtividadeEnsino = :A AND "
                                    "PeriodoLetivoInicio = :V"),
                 s);
        db::exec(database,
                 QStringLiteral("INSERT INTO GRUPOPREREQPG (CodAtividadeEnsino, "
                                "PeriodoLetivoInicio, CodGrupoPreRequisitoPG) SELECT "
                                "CodAtividadeEnsino, :I, CodGrupoPreRequisitoPG FROM "
                                "GRUPOPREREQPG WHERE CodAtividadeEnsino = :A AND "
                                "PeriodoLetivoInicio = :V"),
                 p);
        db::exec(database,
                 QStringLiteral("INSERT INTO COMPONENTEGRUPOPREREQPG (CodAtividadeEnsino, "
                                "PeriodoLetivoInicio, CodGrupoPreRequisitoPG, "
                                "CodComponentePreReqPG, CodAtivPreReq, CodTipoAvaliacao) SELECT "
                                "CodAtividadeEnsino, :I, CodGrupoPreRequisitoPG, "
                                "CodComponentePreReqPG, CodAtivPreReq, '1' FROM "
                                "COMPONENTEGRUPOPREREQPG WHERE CodAtividadeEnsino = :A AND "
                                "PeriodoLetivoInicio = :V"),
                 p);
        apagaGrupos(database, atividade, lido.inicio);
        const db::RowAsRead como = conjuntoLido(lido);
        db::execOneRow(database, QStringLiteral("DELETE FROM PREREQPG WHERE ") + como.asRead,
                       como.params);
    });
}

QString ExpressaoPreReq(const QSqlDatabase& database, qlonglong atividade, int inicio,
                        bool comSigla, const QString& interno, const QString& externo)
{
    const int n = db::selectValue(database,
                                  QStringLiteral("SELECT MAX(CodGrupoPreRequisitoPG) FROM "
                                                 "GRUPOPREREQPG WHERE CodAtividadeEnsino = :A AND "
                                                 "PeriodoLetivoInicio = :I"),
                                  chavePreReq(atividade, inicio))
                      .toInt();
    QMap<int, QStringList> grupos;
    for (const ComponentePreReq& c : LeComponentes(database, atividade, inicio))
        grupos[c.grupo] << (comSigla ? c.sigla : c.nome);
    if (n == 1)
        return grupos.value(1).join(interno);
    QStringList partes;
    for (int g = 1; g <= n; ++g)
        partes << QLatin1Char('(') + grupos.value(g).join(interno) + QLatin1Char(')');
    return partes.join(externo);
}

} // namespace ensino
