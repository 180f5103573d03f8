#include "schema/routines.h"

#include "platform/db/clock.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/routines.h"
#include "platform/db/sql.h"
#include "platform/util/password.h"
#include "platform/util/text.h"

#include <QSet>

namespace schema {

namespace {

const QString kUnitColumn = QStringLiteral("Código");

qlonglong intArg(const QVariantList& args, int i, const char* routine)
{
    bool ok = false;
    const qlonglong v = i < args.size() ? args[i].toLongLong(&ok) : 0;
    if (!ok)
        throw db::DbError(
            db::DbError::Kind::Other, QString(),
            QStringLiteral("Parâmetro %1 inválido em %2").arg(i + 1).arg(QLatin1String(routine)));
    return v;
}

// The unit first, then every unit below it. UNION (not UNION ALL) makes a loop
// in the tree end; a unit that names itself as its parent is a root.
db::RowSet orgaosDescendentes(const QSqlDatabase& c, const QVariantList& args)
{
    const qlonglong unit = intArg(args, 0, "pr_orgaos_descendentes");
    const db::RowSet rows =
        db::select(c,
                   QStringLiteral("WITH RECURSIVE arvore (CodOrgao) AS ("
                                  " SELECT CodOrgao FROM ADMINI.ORGAO WHERE CodOrgao = :Codigo"
                                  " UNION"
                                  " SELECT O.CodOrgao FROM ADMINI.ORGAO O JOIN arvore A ON "
                                  "O.CodOrgaoHierarquicamSuperior = A.CodOrgao"
                                  " WHERE O.CodOrgao <> O.CodOrgaoHierarquicamSuperior)"
                                  " SELECT CodOrgao FROM arvore ORDER BY CodOrgao"),
                   {{QStringLiteral("Codigo"), unit}});
    db::RowSet out(QStringList{kUnitColumn}, {});
    // The given unit leads, as callers skip or keep the first row knowingly;
    // a unit missing from the table still comes first.
    out.append({unit});
    for (int i = 0; i < rows.size(); ++i) {
        const qlonglong code = rows.integer(i, QStringLiteral("CodOrgao"));
        if (code != unit)
            out.append({code});
    }
    return out;
}

// The unit first, then its parent and so on up to the root.
db::RowSet orgaosAncestrais(const QSqlDatabase& c, const QVariantList& args)
{
    const qlonglong unit = intArg(args, 0, "pr_orgaos_ancestrais");
    db::RowSet out(QStringList{kUnitColumn}, {});
    QSet<qlonglong> seen;
    QVariant current = unit;
    while (!current.isNull() && !seen.contains(current.toLongLong())) {
        const qlonglong code = current.toLongLong();
        const db::RowSet r = db::select(
            c,
            QStringLiteral(
                "SELECT CodOrgaoHierarquicamSuperior FROM ADMINI.ORGAO WHERE CodOrgao = :Codigo"),
            {{QStringLiteral("Codigo"), code}});
        if (r.isEmpty())
            break;
        seen.insert(code);
        out.append({code});
        current = r.value(0, 0);
        if (!current.isNull() && current.toLongLong() == code)
            break;
    }
    return out;
}

// Wrong passwords a person may type in a row before checks wait, the first
// wait, and the longest one; each further failure doubles the wait.
constexpr int kFalhasLivres = 5;
constexpr qint64 kPrimeiraEsperaS = 30;
constexpr qint64 kMaiorEsperaS = 15 * 60;

qint64 esperaApos(qlonglong falhas)
{
    if (falhas < kFalhasLivres)
        return 0;
    qint64 espera = kPrimeiraEsperaS;
    for (qlonglong i = kFalhasLivres; i < falhas && espera < kMaiorEsperaS; ++i)
        espera *= 2;
    return qMin(espera, kMaiorEsperaS);
}

QString duracao(qint64 segundos)
{
    const qint64 m = segundos / 60;
    const qint64 s = segundos % 60;
    if (m == 0)
        return QStringLiteral("%1 segundos").arg(s);
    if (s == 0)
        return m == 1 ? QStringLiteral("1 minuto") : QStringLiteral("%1 minutos").arg(m);
    return QStringLiteral("%1 min %2 s").arg(m).arg(s);
}

QString mensagemEspera(qint64 segundos)
{
    return QStringLiteral("Muitas tentativas seguidas com senha errada para este usuário. Aguarde "
                          "%1 e tente de "
                          "novo.")
        .arg(duracao(segundos));
}

// pr_valida_senha_pessoa (person, password, 'N'): one row, status 1 when the
// password matches the stored hash, else 0 with the message to show. Wrong
// passwords in a row are counted with the person, so that guessing is slowed
// for every program that checks passwords through this routine; a right one
// clears the count.
db::RowSet validaSenhaPessoa(const QSqlDatabase& c, const QVariantList& args)
{
    const qlonglong person = intArg(args, 0, "pr_valida_senha_pessoa");
    const QString password = args.size() > 1 ? args[1].toString() : QString();
    const QStringList columns{QStringLiteral("status"), QStringLiteral("mensagem")};
    const db::Params key{{QStringLiteral("Codigo"), person}};
    const db::RowSet senha =
        db::select(c,
                   QStringLiteral("SELECT HashSenha, FalhasConsecutivas, UltimaFalha FROM "
                                  "ADMINI.SENHAPESSOA WHERE CodPessoa = :Codigo"),
                   key);
    if (senha.isEmpty())
        return db::RowSet(columns,
                          {{0, QStringLiteral("Senha não cadastrada para este usuário.")}});
    const qlonglong falhas = senha.integer(0, QStringLiteral("FalhasConsecutivas"));
    const QDateTime agora = db::Clock::nowOn(c);
    const QDateTime ultima = db::Dialect::toDateTime(senha.value(0, 2));
    if (const qint64 espera = esperaApos(falhas); espera > 0 && ultima.isValid()) {
        const qint64 restante = agora.secsTo(ultima.addSecs(espera));
        if (restante > 0)
            return db::RowSet(columns, {{0, mensagemEspera(restante)}});
    }
    if (util::verifyPassword(senha.text(0, QStringLiteral("HashSenha")), password)) {
        // Written without the check: a rule's effect inside the save: the
        // person's failed tries, counted again from the password just checked.
        if (falhas != 0)
            db::exec(c,
                     QStringLiteral(
                         "UPDATE ADMINI.SENHAPESSOA SET FalhasConsecutivas = 0, UltimaFalha = NULL "
                         "WHERE CodPessoa = :Codigo"),
                     key);
        return db::RowSet(columns, {{1, QStringLiteral("Senha válida.")}});
    }
    // Written without the check: a rule's effect inside the save: the count
    // grows in the statement itself, so no try is lost.
    db::exec(
        c,
        QStringLiteral("UPDATE ADMINI.SENHAPESSOA SET FalhasConsecutivas = FalhasConsecutivas + 1, "
                       "UltimaFalha = :Agora WHERE CodPessoa = :Codigo"),
        {{QStringLiteral("Codigo"), person}, {QStringLiteral("Agora"), agora}});
    if (const qint64 espera = esperaApos(falhas + 1); espera > 0)
        return db::RowSet(columns,
                          {{0, QStringLiteral("Senha inválida!\n\n") + mensagemEspera(espera)}});
    return db::RowSet(columns, {{0, QStringLiteral("Senha inválida!")}});
}

db::RowSet tiraAcento(const QSqlDatabase&, const QVariantList& args)
{
    const QString text = args.isEmpty() ? QString() : args[0].toString();
    return db::RowSet(QStringList{QStringLiteral("NomeSemAcento")}, {{util::removeAccents(text)}});
}

} // namespace

void registerVinculosPessoa();       // vinculos.cpp
void registerRastreadorBolsista();   // rastreador.cpp
void registerIndiceAproveitamento(); // indiceaproveitamento.cpp

void registerServerRoutines()
{
    registerVinculosPessoa();
    registerRastreadorBolsista();
    registerIndiceAproveitamento();
    db::registerRoutine(QStringLiteral("pr_orgaos_descendentes"), orgaosDescendentes);
    db::registerRoutine(QStringLiteral("pr_orgaos_ancestrais"), orgaosAncestrais);
    db::registerRoutine(QStringLiteral("pr_valida_senha_pessoa"), validaSenhaPessoa);
    db::registerRoutine(QStringLiteral("pr_tiraacento_pb"), tiraAcento);
}

bool personExists(const QSqlDatabase& database, qlonglong codPessoa)
{
    return !db::selectValue(
                database,
                QStringLiteral("SELECT CodPessoa FROM ADMINI.PESSOA WHERE CodPessoa = :Codigo"),
                {{QStringLiteral("Codigo"), codPessoa}})
                .isNull();
}

void setPersonPassword(const QSqlDatabase& database, qlonglong codPessoa, const QString& password)
{
    if (!personExists(database, codPessoa))
        throw db::DbError(db::DbError::Kind::Other, QString(),
                          QStringLiteral("Pessoa %1 não encontrada.").arg(codPessoa));
    const db::Params p{{QStringLiteral("Codigo"), codPessoa},
                       {QStringLiteral("Hash"), util::hashPassword(password)},
                       {QStringLiteral("Data"), db::Clock::nowOn(database)}};
    // One statement, so that two desks giving the same person a password at
    // once both succeed (the later one holds) instead of meeting on the key.
    // Written without the check: a password replaced whole: the person's
    // password, its hash and date given anew and its failed tries cleared.
    db::exec(database,
             QStringLiteral("INSERT INTO ADMINI.SENHAPESSOA (CodPessoa, HashSenha, DataUltimaAtu) "
                            "VALUES (:Codigo, :Hash, :Data) ON CONFLICT (CodPessoa) DO UPDATE "
                            "SET HashSenha = excluded.HashSenha, DataUltimaAtu = "
                            "excluded.DataUltimaAtu, FalhasConsecutivas = 0, UltimaFalha = NULL"),
             p);
}

} // namespace schema
