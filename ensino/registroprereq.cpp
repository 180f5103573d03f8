#include "ensino/registroprereq.h"

#include "frame/dados.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"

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

void apagaGrupos(const QSqlDatabase& database, qlonglong atividade, int inicio)
{
    db::exec(database,
             QStringLiteral("DELETE FROM COMPONENTEGRUPOPREREQPG WHERE CodAtividadeEnsino = :A AND "
                            "PeriodoLetivoInicio = :I"),
             chavePreReq(atividade, inicio));
    db::exec(database,
             QStringLiteral("DELETE FROM GRUPOPREREQPG WHERE CodAtividadeEnsino = :A AND "
                            "PeriodoLetivoInicio = :I"),
             chavePreReq(atividade, inicio));
}

} // namespace

QList<ComponentePreReq> LeComponentes(const QSqlDatabase& database, qlonglong atividade, int inicio)
{
    const db::RowSet r = db::select(
        database,
        QStringLiteral("SELECT C.CodGrupoPreRequisitoPG, C.CodComponentePreReqPG, "
                       "C.CodAtivPreReq, A.NomeAtividadeEnsino, A.SiglaAtividadeEnsino FROM "
                       "COMPONENTEGRUPOPREREQPG C JOIN ATIVIDADEENSINO A ON "
                       "A.CodAtividadeEnsino = C.CodAtivPreReq WHERE C.CodAtividadeEnsino = :A "
                       "AND C.PeriodoLetivoInicio = :I ORDER BY C.CodGrupoPreRequisitoPG, "
                       "C.CodComponentePreReqPG"),
        chavePreReq(atividade, inicio));
    QList<ComponentePreReq> lista;
    for (int i = 0; i < r.size(); ++i)
        lista.append({r.value(i, 0).toInt(), r.value(i, 1).toInt(), r.value(i, 2).toLongLong(),
                      r.value(i, 3).toString(), r.value(i, 4).toString()});
    return lista;
}

void GravaComponentes(const QSqlDatabase& database, qlonglong atividade, int inicio,
                      const QList<ComponentePreReq>& componentes)
{
    QList<ComponentePreReq> ordem = componentes;
    std::stable_sort(
        ordem.begin(), ordem.end(),
        [](const ComponentePreReq& a, const ComponentePreReq& b) { return a.grupo < b.grupo; });
    db::save(database, [&] {
        apagaGrupos(database, atividade, inicio);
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

void ExcluiComponente(const QSqlDatabase& database, qlonglong atividade, int inicio, int grupo,
                      int componente)
{
    db::Params p = chavePreReq(atividade, inicio);
    p.insert(QStringLiteral("G"), grupo);
    db::save(database, [&] {
        db::Params c = p;
        c.insert(QStringLiteral("C"), componente);
        db::exec(database,
                 QStringLiteral("DELETE FROM COMPONENTEGRUPOPREREQPG WHERE CodAtividadeEnsino = "
                                ":A AND PeriodoLetivoInicio = :I AND CodGrupoPreRequisitoPG = :G "
                                "AND CodComponentePreReqPG = :C"),
                 c);
        db::exec(database,
                 QStringLiteral("DELETE FROM GRUPOPREREQPG WHERE CodAtividadeEnsino = :A AND "
                                "PeriodoLetivoInicio = :I AND CodGrupoPreRequisitoPG = :G AND NOT "
                                "EXISTS (SELECT 1 FROM COMPONENTEGRUPOPREREQPG C WHERE "
                                "C.CodAtividadeEnsino = :A AND C.PeriodoLetivoInicio = :I AND "
                                "C.CodGrupoPreRequisitoPG = :G)"),
                 p);
    });
}

void NovoConjunto(const QSqlDatabase& database, qlonglong atividade, int inicio, int fim)
{
    db::save(database, [&] {
        const QVariant ultimo =
            db::selectValue(database,
                            QStringLiteral("SELECT MAX(PeriodoLetivoInicio) FROM PREREQPG WHERE "
                                           "CodAtividadeEnsino = :A"),
                            {{QStringLiteral("A"), atividade}});
        const int anterior = frame::PeriodoAnteriorExigido(database, inicio);
        if (!ultimo.isNull())
            db::exec(database,
                     QStringLiteral("UPDATE PREREQPG SET PeriodoLetivoFim = :F WHERE "
                                    "CodAtividadeEnsino = :A AND PeriodoLetivoInicio = :I"),
                     {{QStringLiteral("F"), anterior},
                      {QStringLiteral("A"), atividade},
                      {QStringLiteral("I"), ultimo}});
        db::Params p = chavePreReq(atividade, inicio);
        p.insert(QStringLiteral("F"), fimOuNulo(fim));
        db::exec(database,
                 QStringLiteral("INSERT INTO PREREQPG (CodAtividadeEnsino, PeriodoLetivoInicio, "
                                "PeriodoLetivoFim) VALUES (:A, :I, :F)"),
                 p);
    });
}

void ExcluiConjunto(const QSqlDatabase& database, qlonglong atividade, int inicio)
{
    db::save(database, [&] {
        apagaGrupos(database, atividade, inicio);
        db::exec(database,
                 QStringLiteral("DELETE FROM PREREQPG WHERE CodAtividadeEnsino = :A AND "
                                "PeriodoLetivoInicio = :I"),
                 chavePreReq(atividade, inicio));
    });
}

void MoveConjunto(const QSqlDatabase& database, qlonglong atividade, int inicioAnterior, int inicio,
                  int fim)
{
    db::Params p = chavePreReq(atividade, inicio);
    p.insert(QStringLiteral("V"), inicioAnterior);
    db::save(database, [&] {
        if (inicio == inicioAnterior) {
            db::exec(database,
                     QStringLiteral("UPDATE PREREQPG SET PeriodoLetivoFim = :F WHERE "
                                    "CodAtividadeEnsino = :A AND PeriodoLetivoInicio = :I"),
                     {{QStringLiteral("F"), fimOuNulo(fim)},
                      {QStringLiteral("A"), atividade},
                      {QStringLiteral("I"), inicio}});
            return;
        }
        // The copies go under the new start first, then the old rows.
        db::Params s = p;
        s.insert(QStringLiteral("F"), fimOuNulo(fim));
        db::exec(database,
                 QStringLiteral("INSERT INTO PREREQPG (CodAtividadeEnsino, PeriodoLetivoInicio, "
                                "PeriodoLetivoFim) VALUES (:A, :I, :F)"),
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
        apagaGrupos(database, atividade, inicioAnterior);
        db::exec(database,
                 QStringLiteral("DELETE FROM PREREQPG WHERE CodAtividadeEnsino = :A AND "
                                "PeriodoLetivoInicio = :I"),
                 chavePreReq(atividade, inicioAnterior));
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
