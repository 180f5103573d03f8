#include "frame/diversasutils.h"

#include "components/diplomalegal/dadosdiplomalegal.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/transaction.h"
#include "platform/ui/messages.h"

#include <QDir>
#include <QNetworkInterface>
#include <QTime>

namespace frame {

namespace {

// A date-time column written with a date: midnight, in the layer's text form.
QDateTime meiaNoite(const QDate& d)
{
    return QDateTime(d, QTime(0, 0));
}

// A null end, or one after the date, is still open at the date.
bool terminaDepois(const QVariant& fim, const QDate& data)
{
    return fim.isNull() || db::Dialect::toDate(fim) > data;
}

void encerraOcupacao(const QSqlDatabase& database, const db::RowSet& rs, int r, const QDate& data)
{
    if (!terminaDepois(rs.value(r, QStringLiteral("DataFimOcupacao")), data))
        return;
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

const QString kCreditosAtividade = QStringLiteral(
    // Class-plan credits, else the credits of the activities recorded as
    // equivalent (their versions valid in the period they count for), else the
    // activity's version valid in the period, else its current credits.
    "COALESCE(PE.NrCreditos, "
    "(SELECT SUM(DTE.NrCreditos) FROM EQUIVALENCIAATIVIDADEENSINOPG EQ "
    "JOIN DISCIPLINATEMPORAL DTE ON (DTE.CodAtividadeEnsino=EQ.CodAtividadeEnsino "
    "AND DTE.PeriodoLetivoInicio<=EQ.PeriodoLetivoValidade "
    "AND (DTE.PeriodoLetivoFim IS NULL OR DTE.PeriodoLetivoFim>=EQ.PeriodoLetivoValidade)) "
    "WHERE EQ.CodPessoa=H.CodPessoa AND EQ.NrSeqAlunoCursoPG=H.NrSeqAlunoCursoPG "
    "AND EQ.NrSeqHistoricoCurso=H.NrSeqHistoricoCurso), "
    "DT.NrCreditos, AE.NrCreditosVigente)");

const QString kAtividadesCursadas =
    QStringLiteral("SELECT DISTINCT H.PeriodoLetivoValidade, H.CodAtividadeEnsino, H.CodTurma, "
                   "H.NrSeqTurma, ACP.CodGrupoAlternativo, ACP.CodCarater, "
                   "G.CodCarater AS CodCaraterAlt, G.NrAtividades, G.NrCreditos AS "
                   "NrCreditosGrupo, ") +
    kCreditosAtividade +
    QStringLiteral(
        " AS NrCreditosAtividade "
        "FROM HISTORICOCURSOALUNOPG H "
        "JOIN ADMINI.ALUNOPG A ON (A.CodPessoa=H.CodPessoa AND "
        "A.NrSeqAlunoCursoPG=H.NrSeqAlunoCursoPG) "
        "JOIN ALUNOCURRICULOPG AC ON (AC.CodPessoa=H.CodPessoa AND "
        "AC.NrSeqAlunoCursoPG=H.NrSeqAlunoCursoPG AND AC.CodCurso=A.CodCurso) "
        "JOIN ATIVIDADECURRICULARPG ACP ON (ACP.CodCurso=AC.CodCurso AND "
        "ACP.CodCurriculoPG=AC.CodCurriculoPG AND ACP.CodAtividadeEnsino=H.CodAtividadeEnsino) "
        "JOIN ATIVIDADEENSINO AE ON (AE.CodAtividadeEnsino=H.CodAtividadeEnsino) "
        "LEFT JOIN GRUPOALTERNATIVOPG G ON (G.CodCurso=ACP.CodCurso AND "
        "G.CodCurriculoPG=ACP.CodCurriculoPG AND G.CodGrupoAlternativo=ACP.CodGrupoAlternativo) "
        "LEFT JOIN PLANOENSINOTURMA PE ON (PE.CodAtividadeEnsino=H.CodAtividadeEnsino AND "
        "PE.CodTurma=H.CodTurma AND PE.NrSeqTurma=H.NrSeqTurma AND "
        "PE.PeriodoLetivoValidade=H.PeriodoLetivoValidade) "
        "LEFT JOIN DISCIPLINATEMPORAL DT ON (DT.CodAtividadeEnsino=H.CodAtividadeEnsino AND "
        "DT.PeriodoLetivoInicio<=H.PeriodoLetivoValidade AND (DT.PeriodoLetivoFim IS NULL OR "
        "DT.PeriodoLetivoFim>=H.PeriodoLetivoValidade)) "
        "WHERE H.CodPessoa=:CodPessoa AND H.NrSeqAlunoCursoPG=:NrSeqAlunoCursoPG "
        "ORDER BY H.PeriodoLetivoValidade, H.CodAtividadeEnsino, H.CodTurma, H.NrSeqTurma");

AtividadeAlternativa comCarater(const AtividadeCursada& a, qlonglong carater)
{
    return {a.CodAtividadeEnsino, a.CodTurma, a.NrSeqTurma, carater};
}

} // namespace

qlonglong MaximoDaColuna(const QSqlDatabase& database, const QString& tabela, const QString& coluna,
                         const QString& condicao, const db::Params& params)
{
    return db::maxValue(database, tabela, coluna, condicao, params);
}

qlonglong ProximoCodigo(const QSqlDatabase& database, const QString& tabela, const QString& coluna)
{
    try {
        if (!db::Transaction(database).isRunning())
            return db::maxValue(database, tabela, coluna) + 1;
        // PostgreSQL would abort the caller's transaction at a failed statement.
        db::Savepoint sp(database);
        const qlonglong next = db::maxValue(database, tabela, coluna) + 1;
        sp.release();
        return next;
    } catch (const std::exception&) {
        return -1;
    }
}

QString CompletaComZeros(const QString& codigo)
{
    const QString t = codigo.trimmed();
    if (t.isEmpty() || t.size() == 11)
        return codigo;
    return QString(qMax<qsizetype>(0, 11 - t.size()), QLatin1Char('0')) + codigo;
}

QString DiretorioTemporario()
{
    return QDir::tempPath();
}

QString EnderecoIPLocal()
{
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
    return db::selectValue(database,
                           QStringLiteral("select count(*) quant from ADMINI.PROCESSO "
                                          "where CodProcesso=:Numero"),
                           {{QStringLiteral("Numero"), numero}})
               .toLongLong() != 0;
}

bool ServidorAtivoNoPeriodo(const QSqlDatabase& database, qlonglong codPessoa, const QDate& inicio,
                            const QDate& fim)
{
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
    const db::Params params{{QStringLiteral("Orgao"), codOrgao},
                            {QStringLiteral("Periodo"), codPeriodoLetivo},
                            {QStringLiteral("Agora"), db::Clock::nowOn(database)}};
    const QString base = QStringLiteral("select E.CodOrgao from EVENTOACADEMICO E "
                                        "where E.CodOrgao=:Orgao and E.CodPeriodoLetivo=:Periodo ");
    if (db::select(database,
                   base + QStringLiteral("and E.CodTipoEvento = 59 and E.DataHoraInicio < :Agora"),
                   params)
            .isEmpty())
        return false;
    return !db::select(database,
                       base + QStringLiteral("and E.CodTipoEvento = 60 and E.DataHoraFim > :Agora"),
                       params)
                .isEmpty();
}

void EncerraBolsasDoAluno(const QSqlDatabase& database, qlonglong codPessoa,
                          qlonglong nrSeqAlunoCursoPG, const QDate& data)
{
    const db::Params aluno{{QStringLiteral("Pessoa"), codPessoa},
                           {QStringLiteral("Seq"), nrSeqAlunoCursoPG}};
    db::TransactionGuard tx(database);

    // Funding managed by a graduate program's unit: the scholarship ends too.
    const db::RowSet proprias =
        db::select(database,
                   ocupacoes(QStringLiteral("B.DataFim DataFimBolsa, "),
                             QStringLiteral("PPG.CodOrgao=PF.CodOrgaoGestor")),
                   aluno);
    for (int r = 0; r < proprias.size(); ++r) {
        if (proprias.value(r, QStringLiteral("CodPessoaBolsista")).isNull())
            continue;
        if (terminaDepois(proprias.value(r, QStringLiteral("DataFimBolsa")), data))
            db::exec(
                database,
                QStringLiteral("update BOLSASNOVO.BOLSA set DataFim=:Data where NrSeqBolsa=:Bolsa"),
                {{QStringLiteral("Data"), meiaNoite(data)},
                 {QStringLiteral("Bolsa"), proprias.integer(r, QStringLiteral("NrSeqBolsa"))}});
        encerraOcupacao(database, proprias, r, data);
    }

    // Managed elsewhere: only the occupations end.
    const db::RowSet outras = db::select(
        database, ocupacoes(QString(), QStringLiteral("PPG.CodOrgao<>PF.CodOrgaoGestor")), aluno);
    for (int r = 0; r < outras.size(); ++r)
        if (!outras.value(r, QStringLiteral("CodPessoaBolsista")).isNull())
            encerraOcupacao(database, outras, r, data);

    tx.commit();
}

QList<AtividadeAlternativa> ClassificaAtividadesAlternativas(QList<AtividadeCursada> linhas)
{
    QList<AtividadeAlternativa> out;
    for (qsizetype i = 0; i < linhas.size();) {
        if (linhas[i].CodGrupoAlternativo.isNull()) {
            out.append(comCarater(linhas[i], linhas[i].CodCarater));
            linhas.removeAt(i);
        } else {
            ++i;
        }
    }
    while (!linhas.isEmpty()) {
        const QVariant grupo = linhas.first().CodGrupoAlternativo;
        qlonglong restantes = linhas.first().NrAtividades;
        qlonglong creditos = linhas.first().NrCreditosAtividade;
        // A walk with a cursor: taking a row out leaves the cursor on the next
        // one, and each step adds the credits of the row it lands on.
        for (qsizetype i = 0; i < linhas.size();) {
            const AtividadeCursada& a = linhas[i];
            if (restantes == 0 && a.NrCreditosGrupo <= creditos) {
                ++i;
            } else if (a.CodGrupoAlternativo == grupo) {
                out.append(comCarater(a, 1));
                linhas.removeAt(i);
                --restantes; // below 0 the credit test no longer applies
            } else {
                ++i;
            }
            if (i < linhas.size())
                creditos += linhas[i].NrCreditosAtividade;
        }
        for (qsizetype i = 0; i < linhas.size();) {
            if (linhas[i].CodGrupoAlternativo == grupo) {
                out.append(comCarater(linhas[i], 3));
                linhas.removeAt(i);
            } else {
                ++i;
            }
        }
    }
    return out;
}

void MontaAtividadesAlternativas(const QSqlDatabase& database, qlonglong codPessoa,
                                 qlonglong nrSeqAlunoCursoPG)
{
    db::TransactionGuard tx(database);
    // Emptied when it exists; the failed attempt runs under a savepoint, so
    // a caller's transaction goes on.
    if (!db::execIgnoringError(database, QStringLiteral("delete from ATIVIDADEALTERNATIVAS")))
        db::exec(database, QStringLiteral("CREATE TEMP TABLE ATIVIDADEALTERNATIVAS ("
                                          "CodAtividadeEnsino INTEGER, CodTurma VARCHAR(2), "
                                          "NrSeqTurma INTEGER, CodCarater INTEGER)"));

    const db::RowSet rs = db::select(database, kAtividadesCursadas,
                                     {{QStringLiteral("CodPessoa"), codPessoa},
                                      {QStringLiteral("NrSeqAlunoCursoPG"), nrSeqAlunoCursoPG}});
    QList<AtividadeCursada> linhas;
    for (int r = 0; r < rs.size(); ++r) {
        AtividadeCursada a;
        a.CodAtividadeEnsino = rs.integer(r, QStringLiteral("CodAtividadeEnsino"));
        a.CodTurma = rs.text(r, QStringLiteral("CodTurma"));
        a.NrSeqTurma = rs.integer(r, QStringLiteral("NrSeqTurma"));
        a.CodGrupoAlternativo = rs.value(r, QStringLiteral("CodGrupoAlternativo"));
        a.CodCarater = rs.integer(r, QStringLiteral("CodCarater"));
        a.NrAtividades = rs.integer(r, QStringLiteral("NrAtividades"));
        a.NrCreditosGrupo = rs.integer(r, QStringLiteral("NrCreditosGrupo"));
        a.NrCreditosAtividade = rs.integer(r, QStringLiteral("NrCreditosAtividade"));
        if (!a.CodGrupoAlternativo.isNull())
            a.CodGrupoAlternativo = a.CodGrupoAlternativo.toLongLong();
        linhas.append(a);
    }

    QList<db::Params> insercoes;
    for (const AtividadeAlternativa& a : ClassificaAtividadesAlternativas(linhas))
        insercoes.append({{QStringLiteral("Atividade"), a.CodAtividadeEnsino},
                          {QStringLiteral("Turma"), a.CodTurma},
                          {QStringLiteral("Seq"), a.NrSeqTurma},
                          {QStringLiteral("Carater"), a.CodCarater}});
    db::execMany(database,
                 QStringLiteral("insert into ATIVIDADEALTERNATIVAS (CodAtividadeEnsino, CodTurma, "
                                "NrSeqTurma, CodCarater) values (:Atividade, :Turma, :Seq, "
                                ":Carater)"),
                 insercoes);
    tx.commit();
}

QString RegistraDiplomaLegal(const QSqlDatabase& database, const QString& identificacao, int tipo,
                             qlonglong orgao, const QDate& dataEmissao, bool forcaNovo)
{
    if (!dataEmissao.isValid()) {
        ui::MessageService::instance().plain(
            QStringLiteral("Campo \"Data de Emissão\" é obrigatório!"));
        return QString();
    }
    db::TransactionGuard tx(database);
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
    qsizetype digito = 0;
    while (digito < identificacao.size() && !identificacao[digito].isDigit())
        ++digito;
    const db::Dialect d = db::Dialect::of(database);
    const db::RowSet existentes =
        db::select(database,
                   QStringLiteral("select * from ADMINI.DIPLOMALEGAL where ") +
                       d.like(QStringLiteral("IdentificacaoDocumento"), QStringLiteral(":Padrao")) +
                       QStringLiteral(" and OrgaoEmissor=:Orgao and TipoDiplomaLegal=:Tipo "
                                      "order by DiplomaLegal"),
                   {{QStringLiteral("Padrao"),
                     QLatin1Char('%') + identificacao.mid(digito) + QLatin1Char('%')},
                    {QStringLiteral("Orgao"), orgao},
                    {QStringLiteral("Tipo"), tipo}});

    QString chave;
    if (existentes.isEmpty() || forcaNovo) {
        chave = diplomalegal::InsereComChaveNova(
            database, QStringLiteral("PG"), [&](const QString& nova) {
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
        chave = existentes.text(0, QStringLiteral("DiplomaLegal"));
        db::exec(database,
                 QStringLiteral("update ADMINI.DIPLOMALEGAL set DataEmissao=:Data, "
                                "AssuntoDiplomaLegal=:Identificacao where DiplomaLegal=:Chave"),
                 {{QStringLiteral("Data"), dataEmissao},
                  {QStringLiteral("Identificacao"), identificacao},
                  {QStringLiteral("Chave"), chave}});
    }
    tx.commit();
    return chave;
}

} // namespace frame
