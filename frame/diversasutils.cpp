/*
 * Answers questions the record windows put to the database and registers the legal instrument of a
 * decision. The yes-or-no lookups bind their values as parameters and turn a count or an empty row
 * set into the answer. Registering runs in one save: the issuer is worked out, that issuer's
 * instruments of the type are read, and the one with the same number is written as read, or a new
 * one is inserted. The number comparison that picks that row also decides whether DiplomaLegalLido
 * holds the minutes a window read, so a change to it affects both.
 */
#include "frame/diversasutils.h"

#include "components/diplomalegal/dadosdiplomalegal.h"
#include "platform/db/clock.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/holdasread.h"
#include "platform/db/querydataset.h"
#include "platform/db/save.h"
#include "platform/db/transaction.h"
#include "platform/ui/messages.h"

#include <QDir>
#include <QNetworkInterface>

namespace frame {

qlonglong MaximoDaColuna(const QSqlDatabase& database, const QString& tabela, const QString& coluna,
                         const QString& condicao, const db::Params& params)
{
    return db::maxValue(database, tabela, coluna, condicao, params);
}

qlonglong ProximoCodigo(const QSqlDatabase& database, const QString& tabela, const QString& coluna)
{
    try {
        // Outside a transaction a failed statement has nothing to spoil, so the plain query is
        // enough there.
        if (!db::Transaction(database).isRunning())
            return db::maxValue(database, tabela, coluna) + 1;
        // PostgreSQL would abort the caller's transaction at a failed statement.
        db::Savepoint sp(database);
        const qlonglong next = db::maxValue(database, tabela, coluna) + 1;
        // Skipped when the query throws: the savepoint then goes out of scope unreleased before
        // the handler returns.
        sp.release();
        return next;
    } catch (const std::exception&) {
        // Callers must test for -1 before using the result as a key. The number is read, not
        // reserved: until a row with it is stored, another station can be given the same one.
        return -1;
    }
}

QString CompletaComZeros(const QString& codigo)
{
    const QString t = codigo.trimmed();
    if (t.isEmpty() || t.size() == 11)
        return codigo;
    // qMax keeps the count from going negative: 13 characters give 11 - 13 = -2, taken as 0, and
    // the code comes back unchanged. "12345" gets six zeros and becomes "00000012345".
    return QString(qMax<qsizetype>(0, 11 - t.size()), QLatin1Char('0')) + codigo;
}

QString DiretorioTemporario()
{
    return QDir::tempPath();
}

QString EnderecoIPLocal()
{
    // With several network adapters the answer depends on the order in which Qt lists the
    // addresses.
    const auto addresses = QNetworkInterface::allAddresses();
    for (const QHostAddress& a : addresses)
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            return a.toString();
    return QString();
}

bool ProcessoExiste(const QSqlDatabase& database, const QString& numero)
{
    if (numero.isEmpty() || numero == QLatin1String("61874"))
        return true;
    // A count gives one row even when nothing matches, so zero, not an empty result, means that
    // the process is not registered.
    return db::selectValue(database,
                           QStringLiteral("select count(*) quant from ADMINI.PROCESSO "
                                          "where CodProcesso=:Numero"),
                           {{QStringLiteral("Numero"), numero}})
               .toLongLong() != 0;
}

bool ServidorAtivoNoPeriodo(const QSqlDatabase& database, qlonglong codPessoa, const QDate& inicio,
                            const QDate& fim)
{
    // Any row will do, and one of its three end conditions is enough. A comparison with a null
    // date is not true in SQL, so someone with only a retirement date is judged by that date. The
    // limits are inclusive: for a period ending 30/06/2020, retirement on 30/06 passes, while on
    // 29/06, with no dismissal date, it fails.
    return !db::select(database,
                       QStringLiteral(
                           "select F.MatriculaServidor from ADMINI.DADOFUNCIONAL F "
                           "join ADMINI.SERVIDOR S on (S.MatriculaServidor = F.MatriculaServidor "
                           "and S.CodPessoa=:Pessoa) "
                           "where F.DataEfetivoExercicioQorva<=:Inicio and "
                           "((F.DataAposentadoria is null and F.DataDesligamento is null) or "
                           "(F.DataAposentadoria>=:Fim) or (F.DataDesligamento>=:Fim))"),
                       {{QStringLiteral("Pessoa"), codPessoa},
                        {QStringLiteral("Inicio"), inicio},
                        {QStringLiteral("Fim"), fim}})
                .isEmpty();
}

bool ColaboradorAtivoNaData(const QSqlDatabase& database, qlonglong codPessoa, const QDate& data)
{
    // Both ends are inclusive, so the first and the last day of the collaboration count as active.
    // Several collaborations of the same person may exist; one that covers the date is enough.
    return !db::select(
                database,
                QStringLiteral("select CodPessoa from COLABORADOR where CodPessoa=:Pessoa "
                               "and DataInicio<=:Data and COALESCE(DataFim, :Aberto)>=:Data"),
                {{QStringLiteral("Pessoa"), codPessoa},
                 {QStringLiteral("Data"), data},
                 {QStringLiteral("Aberto"), QDate(2050, 1, 1)}})
                .isEmpty();
}

bool PeriodoMatriculaAberto(const QSqlDatabase& database, qlonglong codOrgao,
                            qlonglong codPeriodoLetivo)
{
    // The clock is read once, so that both queries below judge the same instant.
    const db::Params params{{QStringLiteral("Orgao"), codOrgao},
                            {QStringLiteral("Periodo"), codPeriodoLetivo},
                            {QStringLiteral("Agora"), db::Clock::nowOn(database)}};
    const QString base = QStringLiteral("select E.CodOrgao from EVENTOACADEMICO E "
                                        "where E.CodOrgao=:Orgao and E.CodPeriodoLetivo=:Periodo ");
    // Opening and closing are separate rows of EVENTOACADEMICO, hence two queries: no single row
    // could be of both types. The comparison is strict, so an opening set for exactly this instant
    // has not begun yet.
    if (db::select(database,
                   base + QStringLiteral("and E.CodTipoEvento = 59 and E.DataHoraInicio < :Agora"),
                   params)
            .isEmpty())
        return false;
    // A closing event must exist: a period with an opening but no event 60 counts as closed.
    return !db::select(database,
                       base + QStringLiteral("and E.CodTipoEvento = 60 and E.DataHoraFim > :Agora"),
                       params)
                .isEmpty();
}

namespace {

// An instrument's number: its identification from the first digit on
// ("Portaria 12/2005" is 12/2005).
QString numeroDoDiploma(const QString& identificacao)
{
    // Without a digit the index reaches the end and mid gives an empty string, which mesmoNumero
    // takes as "no number". Whatever follows the first digit is kept, so "12/2005 A" is a
    // different number from "12/2005".
    qsizetype digito = 0;
    while (digito < identificacao.size() && !identificacao[digito].isDigit())
        ++digito;
    return identificacao.mid(digito);
}

// The same instrument's identifications: the same whole number, or the same
// text where there is no number.
bool mesmoNumero(const QString& a, const QString& b)
{
    // Only the number of a is tested for being empty: if a has one and b has none, the comparison
    // fails by itself. "Portaria 12/2005" and "Ata 12/2005" are the same instrument here, while
    // "Ata" matches only "Ata".
    const QString numero = numeroDoDiploma(a);
    return numero.isEmpty() ? a == b : numeroDoDiploma(b) == numero;
}

// The instrument's rows, written inside one save.
QString gravaDiplomaLegal(const QSqlDatabase& database, const QString& identificacao, int tipo,
                          qlonglong orgao, const QDate& dataEmissao, bool forcaNovo)
{
    // Unit 1340 skips the lookup and issues under its own code. From here on orgao is the issuer,
    // and both the search and the insert use it, so that a later call finds the row this one
    // writes.
    if (orgao != 1340) {
        // The committee of the program of that unit issues it; a unit without
        // one keeps its own code rather than an empty issuer.
        const QVariant comissao = db::selectValue(
            database,
            QStringLiteral("select C.CodOrgao from COMISSAOTRELMOSIS C join PROGRAMAPG P on "
                           "(P.CodPrograma=C.CodPrograma) where P.CodOrgao=:Orgao"),
            {{QStringLiteral("Orgao"), orgao}});
        if (comissao.isValid() && !comissao.isNull())
            orgao = comissao.toLongLong();
    }
    // The same instrument has the whole number given, whatever words come
    // before it: a part of a number ("05/", "2012") is not "05/2009" or
    // "07/2012", whose date and subject it would rewrite.
    const QString numero = numeroDoDiploma(identificacao);
    const db::Dialect d = db::Dialect::of(database);
    db::QueryDataSet candidatos(
        database,
        QStringLiteral("select DiplomaLegal, IdentificacaoDocumento, "
                       "AssuntoDiplomaLegal, DataEmissao from ADMINI.DIPLOMALEGAL where ") +
            d.like(QStringLiteral("IdentificacaoDocumento"), QStringLiteral(":Padrao")) +
            QStringLiteral(" and OrgaoEmissor=:Orgao and TipoDiplomaLegal=:Tipo "
                           "order by DiplomaLegal"));
    // The pattern only narrows the rows: "%12/2005" also brings "112/2005", which mesmoNumero
    // turns down below. With no number it is just "%", and the equality of the whole text decides.
    candidatos.setParam(QStringLiteral("Padrao"), QString(QLatin1Char('%') + numero));
    candidatos.setParam(QStringLiteral("Orgao"), orgao);
    candidatos.setParam(QStringLiteral("Tipo"), tipo);
    candidatos.open();
    bool existe = false;
    // Stops without moving on once a row matches, because the key and the write below are taken
    // from the current row of candidatos. If several match, the first in DiplomaLegal order is
    // used.
    for (candidatos.first(); !candidatos.eof() && !existe;) {
        existe = mesmoNumero(identificacao,
                             candidatos.field(QStringLiteral("IdentificacaoDocumento")).asString());
        if (!existe)
            candidatos.next();
    }

    QString chave;
    if (!existe || forcaNovo) {
        // With forcaNovo a new row is inserted even when a match was found, and the match is left
        // as it is.
        chave = diplomalegal::InsereComChaveNova(
            database, QStringLiteral("PG"), [&](const QString& nova) {
                // The identification fills the subject as well, the same content the other branch
                // gives to an instrument it finds.
                db::exec(database,
                         QStringLiteral(
                             "INSERT INTO ADMINI.DIPLOMALEGAL (DiplomaLegal, TipoDiplomaLegal, "
                             "IdentificacaoDocumento, AssuntoDiplomaLegal, OrgaoEmissor, "
                             "DataEmissao) VALUES (:Chave, :Tipo, :Identificacao, "
                             ":Identificacao, :Orgao, :Data)"),
                         {{QStringLiteral("Chave"), nova},
                          {QStringLiteral("Tipo"), tipo},
                          {QStringLiteral("Identificacao"), identificacao},
                          {QStringLiteral("Orgao"), orgao},
                          {QStringLiteral("Data"), dataEmissao}});
            });
    } else {
        chave = candidatos.field(QStringLiteral("DiplomaLegal")).asString();
        // Dated and given the identification as its subject, each only where
        // it differs, and only while it is still the instrument found: one
        // another desk changed or removed since the read refuses the save.
        db::writeOrHold(database, QStringLiteral("ADMINI.DIPLOMALEGAL"),
                        candidatos.writeAsRead(
                            QStringLiteral("ADMINI.DIPLOMALEGAL"), {QStringLiteral("DiplomaLegal")},
                            {{QStringLiteral("DataEmissao"), dataEmissao},
                             {QStringLiteral("AssuntoDiplomaLegal"), identificacao}}));
    }
    return chave;
}

} // namespace

QString RegistraDiplomaLegal(const QSqlDatabase& database, const QString& identificacao, int tipo,
                             qlonglong orgao, const QDate& dataEmissao, bool forcaNovo)
{
    // Checked before the save begins, so a refusal writes nothing. Callers must take the empty key
    // to mean that no instrument was registered.
    if (!dataEmissao.isValid()) {
        ui::MessageService::instance().plain(
            QStringLiteral("Campo \"Data de Emissão\" é obrigatório!"));
        return QString();
    }
    QString chave;
    // The search and the write share one save. If it fails, the exception goes on to the caller
    // and no key is returned.
    db::save(database, [&] {
        chave = gravaDiplomaLegal(database, identificacao, tipo, orgao, dataEmissao, forcaNovo);
    });
    return chave;
}

DiplomaLegalLido DiplomaLegalLido::De(db::DataSet& q, const QString& campoChave,
                                      const QString& campoIdentificacao)
{
    DiplomaLegalLido lido;
    // The old values are what the row held when read, so text typed over them in the window since
    // then is not taken for what was read.
    if (!q.isActive() || q.isEmpty() || q.field(campoChave).oldValue().isNull())
        return lido;
    lido.m_chave = q.field(campoChave).oldValue().toString();
    lido.m_identificacao = q.field(campoIdentificacao).oldValue().toString();
    lido.m_comoLido = q.rowAsRead(QStringLiteral("ADMINI.DIPLOMALEGAL"), {campoChave});
    return lido;
}

DiplomaLegalLido DiplomaLegalLido::Le(const QSqlDatabase& database, const QString& chave)
{
    if (chave.isEmpty())
        return {};
    db::QueryDataSet q(database,
                       QStringLiteral("select DiplomaLegal, IdentificacaoDocumento, "
                                      "AssuntoDiplomaLegal, DataEmissao from ADMINI.DIPLOMALEGAL "
                                      "where DiplomaLegal = :Chave"));
    q.setParam(QStringLiteral("Chave"), chave);
    q.open();
    // If the key no longer exists the query is empty, and De gives an instrument without a key,
    // for which Exige does nothing.
    return De(q, QStringLiteral("DiplomaLegal"), QStringLiteral("IdentificacaoDocumento"));
}

void DiplomaLegalLido::Exige(const QSqlDatabase& database, const QString& identificacao) const
{
    // Nothing is held when no instrument was read or when the number typed is another. With "Ata
    // 5/2010" read, typing "Portaria 5/2010" still holds the row, since the number is the same,
    // while "Ata 6/2010" returns here.
    if (m_chave.isEmpty() || !mesmoNumero(identificacao, m_identificacao))
        return;
    db::holdAsRead(database, QStringLiteral("ADMINI.DIPLOMALEGAL"), m_comoLido);
}

} // namespace frame
