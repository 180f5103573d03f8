/*
 * Checks and carries out the copy of a class's offering from one academic period to a later one.
 * VerificaOferecimento only reads, gathering impediments and warnings in m_mensagens through
 * registra; Clona repeats the option checks by itself, so it does not depend on an earlier
 * verification. Within one save, Clona clears the destination, copies the aggregating class if it
 * has no offering there, and then copies the class. Verification and copy share the calendar
 * lookup and the bond condition, so the teachers warned about are also left out of the copy.
 */
#include "ensino/clonagemturma.h"

#include "ensino/comum.h"
#include "ensino/eventos.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/util/strutils.h"

namespace ensino {

namespace {

// Blanks and line breaks off both ends.
QString apara(const QString& texto)
{
    // The two indexes close in on the text from both ends; when it is all blank they meet and the
    // result is empty.
    qsizetype i = 0;
    qsizetype j = texto.size();
    while (i < j && texto.at(i).isSpace())
        ++i;
    while (j > i && texto.at(j - 1).isSpace())
        --j;
    return texto.mid(i, j - i);
}

// The names match kDaTurma. Callers add the period under a name of their own, such as P, Origem or
// Destino.
db::Params chaveTurma(const ChaveTurma& t)
{
    return {{QStringLiteral("A"), t.CodAtividadeEnsino},
            {QStringLiteral("T"), t.CodTurma},
            {QStringLiteral("S"), t.NrSeqTurma}};
}

// The columns have no alias, so this suits statements on a single table; the teacher queries,
// which join others, spell the key out with D.
const QString kDaTurma =
    QStringLiteral("CodAtividadeEnsino = :A AND CodTurma = :T AND NrSeqTurma = :S");

// A teacher row D of the origin offering whose bond (staff of categories 15
// or 16, or collaboration period) does not hold at the calendar's first or
// last day (:DiaInicio, :DiaFim).
const QString kSemVinculo = QStringLiteral(
    "(EXISTS (SELECT 1 FROM ADMINI.DADOFUNCIONAL F WHERE F.MatriculaServidor = "
    "D.MatriculaServidor AND F.NrVinculo = D.NrVinculo AND F.CodCategoria IN (15, 16) AND "
    "(:DiaInicio < F.DataEfetivoExercicioQorva OR :DiaFim < F.DataEfetivoExercicioQorva OR "
    ":DiaInicio > COALESCE(F.DataDesligamento, F.DataAposentadoria, '2100-12-31') OR "
    ":DiaFim > COALESCE(F.DataDesligamento, F.DataAposentadoria, '2100-12-31'))) "
    "OR EXISTS (SELECT 1 FROM COLABORADOR C WHERE C.CodPessoa = D.CodPessoa AND C.NrSeq = "
    "D.NrSeqColaborador AND (:DiaInicio < C.DataInicio OR :DiaFim < C.DataInicio OR "
    ":DiaInicio > COALESCE(C.DataFim, '2100-12-31') OR "
    ":DiaFim > COALESCE(C.DataFim, '2100-12-31'))))");

} // namespace

// The owner is kept by reference and must outlive the cloner, which asks it for the organ at each
// calendar lookup.
TClonagemTurma::TClonagemTurma(QSqlDatabase conexao, const DonoClonagem& dono)
    : m_db(std::move(conexao)), m_dono(dono)
{
}

QString TClonagemTurma::ValidaOpcoes(qlonglong origem, qlonglong destino, TOpcoesClonagem opcoes,
                                     bool todasAsMensagens)
{
    const bool horarios = opcoes & ocHorarios;
    // The rules are independent and kept in message order. Options 6 (teachers and rooms without
    // the timetable) break the first two, and equal periods break the third. With todasAsMensagens
    // false, only the first broken rule is reported.
    const struct
    {
        bool falha;
        const char* mensagem;
    } regras[] = {
        {(opcoes & ocEspacoFisico) && !horarios,
         "* Opção ocHorarios deve estar informada ao se informar ocEspacoFisico"},
        {(opcoes & ocAtividadeDocente) && !horarios,
         "* Opção ocHorarios deve estar informada ao se informar ocAtividadeDocente"},
        {destino <= origem, "* Período Letivo Destino deve ser superior ao de Origem."},
    };
    QString texto;
    for (const auto& r : regras) {
        if (!r.falha)
            continue;
        // Each message starts with a line break; the final trim removes the one at the front.
        texto += kCrLf + QString::fromUtf8(r.mensagem);
        if (!todasAsMensagens)
            break;
    }
    return apara(texto);
}

void TClonagemTurma::registra(const QString& mensagem, bool impedimento)
{
    // The reference picks the flag of the message's kind, so the heading is written only before
    // the first message of that kind in a verification. If text is already there, an additional
    // break leaves a blank line before the heading.
    bool& primeira = impedimento ? m_temImpedimento : m_temAviso;
    if (!primeira) {
        primeira = true;
        if (!m_mensagens.isEmpty())
            m_mensagens += kCrLf;
        m_mensagens +=
            kCrLf + (impedimento ? QStringLiteral("Impedimentos:") : QStringLiteral("Avisos:"));
    }
    m_mensagens += kCrLf + util::IndentaTexto(mensagem, 4);
}

TClonagemTurma::Calendario TClonagemTurma::calendarioDestino(qlonglong destino) const
{
    const db::RowSet r = db::select(
        m_db,
        QStringLiteral("SELECT DataHoraInicio, DataHoraFim FROM EVENTOACADEMICO WHERE "
                       "CodTipoEvento = :Tipo AND CodOrgao = :Orgao AND CodPeriodoLetivo = :P"),
        {{QStringLiteral("Tipo"), kEventoCalendarioAulas},
         {QStringLiteral("Orgao"), m_dono.OrgaoClonagem()},
         {QStringLiteral("P"), destino}});
    // A missing calendar is a normal result: existe stays false and both dates are null, so
    // callers test it before using them.
    if (r.isEmpty())
        return {};
    return {true, db::Dialect::toDateTime(r.value(0, 0)), db::Dialect::toDateTime(r.value(0, 1))};
}

namespace {

// The calendar's first and last day, as the bond columns (dates) compare.
void diasDoCalendario(db::Params& p, const QVariant& inicio, const QVariant& fim)
{
    // The time of day is dropped because the bond columns hold dates. A bond that ends on the
    // calendar's last day still holds; compared with 18:00 of that day, it would seem to have
    // ended before it.
    p.insert(QStringLiteral("DiaInicio"), db::Dialect::formatDate(inicio.toDateTime().date()));
    p.insert(QStringLiteral("DiaFim"), db::Dialect::formatDate(fim.toDateTime().date()));
}

} // namespace

bool TClonagemTurma::VerificaOferecimento(bool& impedido, const ChaveTurma& turma, qlonglong origem,
                                          qlonglong destino, TOpcoesClonagem opcoes,
                                          bool limpaMensagens)
{
    // Passing false lets the messages of several classes pile up in one text.
    if (limpaMensagens)
        m_mensagens.clear();
    // The flags restart even when the text is kept, so the result speaks of this call alone and
    // its headings are written again.
    m_temImpedimento = m_temAviso = false;
    impedido = false;
    const QString checagem = ValidaOpcoes(origem, destino, opcoes, true);
    // An impediment does not end the verification; the teachers are still checked, so the person
    // sees everything at once.
    if (!checagem.isEmpty()) {
        registra(checagem, true);
        impedido = true;
    }
    // Without a destination calendar there are no days to compare, so no warning is given;
    // ClonaTurma likewise skips the bond condition then.
    if (opcoes & ocAtividadeDocente) {
        const Calendario cal = calendarioDestino(destino);
        if (cal.existe) {
            db::Params p = chaveTurma(turma);
            p.insert(QStringLiteral("Origem"), origem);
            diasDoCalendario(p, cal.inicio, cal.fim);
            // DISTINCT names a teacher once even with several rows in the class. In the bond
            // condition a missing end date reads as 2100-12-31, that is, still open. A teacher who
            // matches neither kind of bond row is not listed.
            const db::RowSet r = db::select(
                m_db,
                QStringLiteral("SELECT DISTINCT P.NomePessoa FROM DOCENTETURMA D JOIN "
                               "ADMINI.PESSOA P ON P.CodPessoa = D.CodPessoa WHERE "
                               "D.CodAtividadeEnsino = :A AND D.CodTurma = :T AND "
                               "D.NrSeqTurma = :S AND D.PeriodoLetivoValidade = :Origem AND ") +
                    kSemVinculo + QStringLiteral(" ORDER BY P.NomePessoa"),
                p);
            if (!r.isEmpty()) {
                // The label takes the first four digits and the sixth: 202401 is shown as 2024/1.
                const QString codigo = QString::number(destino);
                QString aviso =
                    QStringLiteral("* O(s) seguinte(s) docente(s) não mantém(êm) vínculo "
                                   "funcional válido para ") +
                    codigo.left(4) + QLatin1Char('/') + codigo.mid(5, 1) +
                    QStringLiteral(" e, portanto, não será(ão) incluído(s): ");
                for (int i = 0; i < r.size(); ++i)
                    aviso += kCrLf + QStringLiteral("   - ") + r.value(i, 0).toString();
                registra(aviso, false);
            }
        }
    }
    // Takes off the break that registra puts before the first heading.
    m_mensagens = apara(m_mensagens);
    return m_temImpedimento || m_temAviso;
}

QString TClonagemTurma::Clona(const ChaveTurma& turma, qlonglong origem, qlonglong destino,
                              TOpcoesClonagem opcoes)
{
    // Checked before anything is written: a refusal leaves the database and
    // a caller's transaction as they were.
    const QString checagem = ValidaOpcoes(origem, destino, opcoes, true);
    if (!checagem.isEmpty())
        throw ExcecaoClonagem(checagem, 1);
    QString texto;
    // Everything below is one unit: a failure in any statement undoes the deletion as well as the
    // copies.
    db::save(m_db, [&] {
        // The old rows go first so that the new ones do not meet them under the same key. The
        // check above ensured that the destination is later than the origin, so the rows about to
        // be read are not the ones deleted.
        excluiDestino(turma, destino);
        const db::RowSet ag =
            db::select(m_db,
                       QStringLiteral("SELECT AgregadaCodAtividadeEnsino, AgregadaCodTurma, "
                                      "AgregadaNrSeqTurma FROM TURMA WHERE ") +
                           kDaTurma,
                       chaveTurma(turma));
        // A null, zero or negative code means that the class has no aggregating class. Only this
        // one level is followed: ClonaTurma does not look for an aggregating class in turn.
        if (!ag.isEmpty() && !ag.value(0, 0).isNull() && ag.value(0, 0).toLongLong() > 0) {
            const ChaveTurma agregada{ag.value(0, 0).toLongLong(), ag.value(0, 1).toString(),
                                      ag.value(0, 2).toLongLong()};
            db::Params p = chaveTurma(agregada);
            p.insert(QStringLiteral("P"), destino);
            const int ofertas =
                db::selectValue(m_db,
                                QStringLiteral("SELECT COUNT(*) FROM HISTORICOTURMA WHERE ") +
                                    kDaTurma + QStringLiteral(" AND PeriodoLetivoValidade = :P"),
                                p)
                    .toInt();
            // An offering the aggregating class already has in the destination is left as it is,
            // since other classes may hang on it.
            if (ofertas == 0)
                texto += ClonaTurma(agregada, origem, destino, opcoes);
        }
        texto += ClonaTurma(turma, origem, destino, opcoes);
    });
    return texto;
}

void TClonagemTurma::ExcluiDestino(const ChaveTurma& turma, qlonglong destino)
{
    // The public form opens the save; Clona calls the private one, whose name differs only in its
    // first letter, from inside its own.
    db::save(m_db, [&] { excluiDestino(turma, destino); });
}

void TClonagemTurma::excluiDestino(const ChaveTurma& turma, qlonglong destino)
{
    // The four tables share these key columns, so one set of parameters serves each deletion.
    db::Params p = chaveTurma(turma);
    p.insert(QStringLiteral("P"), destino);
    // Details first: the slots' teachers, the slots, the teachers, the offering.
    for (const char* tabela :
         {"DOCENTEHORARIOTURMA", "HORARIOTURMA", "DOCENTETURMA", "HISTORICOTURMA"}) {
        // Written without the check: rows held first: the destination's
        // offering, slots and teachers, which the copy's caller holds and
        // compares as its list read them (or finds still not offered, and
        // no row added) first in this save; the copy writes them anew, as
        // the person confirmed.
        db::exec(m_db,
                 QStringLiteral("DELETE FROM ") + QLatin1String(tabela) +
                     QStringLiteral(" WHERE ") + kDaTurma +
                     QStringLiteral(" AND PeriodoLetivoValidade = :P"),
                 p);
    }
}

// Copies in stages, each needing the one before: the offering, then the slots, then the teachers.
// It must run inside the caller's save, as it opens none, and it expects the destination to be
// empty for this class.
QString TClonagemTurma::ClonaTurma(const ChaveTurma& turma, qlonglong origem, qlonglong destino,
                                   TOpcoesClonagem opcoes)
{
    db::Params p = chaveTurma(turma);
    p.insert(QStringLiteral("Origem"), origem);
    p.insert(QStringLiteral("Destino"), destino);
    // The copy starts with no supplementary places and not cancelled, whatever the origin says. If
    // the origin has no offering, the statement inserts nothing and raises no error.
    db::exec(m_db,
             QStringLiteral("INSERT INTO HISTORICOTURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                            "PeriodoLetivoValidade, NrVagasOferecidas, VagasSuplementares, "
                            "IndicadorCancelamento, IndicadorOferOutrosProgs, SubTitulo) "
                            "SELECT CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                            "CAST(:Destino AS INTEGER), NrVagasOferecidas, 0, 'N', "
                            "IndicadorOferOutrosProgs, SubTitulo FROM HISTORICOTURMA WHERE ") +
                 kDaTurma + QStringLiteral(" AND PeriodoLetivoValidade = :Origem"),
             p);
    // The slots keep their numbers, weeks and hours, while their three period columns all take the
    // destination. The room request becomes null, though the text in DescricaoLocal is carried
    // over.
    if (!(opcoes & ocHorarios))
        return {};
    // Rooms stay behind whatever the options say: the destination books its own.
    db::exec(m_db,
             QStringLiteral("INSERT INTO HORARIOTURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                            "NrSlotTurma, PeriodoLetivoValidade, PeriodoLetivoInicio, "
                            "PeriodoLetivoFim, SemanaInicial, SemanaFinal, DiaSemana, "
                            "HoraInicio, HoraFim, NrPeriodos, NrSeqSolicitacaoEspacoFisico, "
                            "DescricaoLocal) SELECT CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                            "NrSlotTurma, CAST(:Destino AS INTEGER), CAST(:Destino AS INTEGER), "
                            "CAST(:Destino AS INTEGER), SemanaInicial, SemanaFinal, DiaSemana, "
                            "HoraInicio, HoraFim, NrPeriodos, NULL, DescricaoLocal "
                            "FROM HORARIOTURMA WHERE ") +
                 kDaTurma + QStringLiteral(" AND PeriodoLetivoValidade = :Origem"),
             p);
    if (!(opcoes & ocAtividadeDocente))
        return {};
    const Calendario cal = calendarioDestino(destino);
    QVariant inicio = cal.inicio;
    QVariant fim = cal.fim;
    // Without a calendar the teachers are dated from the database's current time to 108 days
    // later: from 1 March to 17 June.
    if (!cal.existe) {
        const QDateTime agora = db::Clock::nowOn(m_db);
        inicio = agora;
        fim = agora.addDays(108);
    }
    // These are the values written to the teachers' rows and tested against the credentials; the
    // bond condition uses DiaInicio and DiaFim, bound separately below.
    p.insert(QStringLiteral("Inicio"), inicio);
    p.insert(QStringLiteral("Fim"), fim);
    // A credential needs to cover only one end of the span, while a bond must hold at both. With
    // classes from 1 March to 10 July, a credential ending on 30 April still qualifies, but a bond
    // ending that day leaves the teacher out. A null calendar date falls back to the one in the
    // origin row.
    QString sql = QStringLiteral(
        "INSERT INTO DOCENTETURMA (CodPessoa, NrSeqDocente, CodAtividadeEnsino, CodTurma, "
        "NrSeqTurma, PeriodoLetivoValidade, DataInicio, DataFim, CargaHorSemTeorica, "
        "CargaHorSemPratica, CodTipoAtividadeDocente, IndicadorResponsavelConceitos, "
        "MatriculaServidor, NrVinculo, NrSeqColaborador) "
        // COALESCE gives the bound dates the columns' type on PostgreSQL.
        "SELECT D.CodPessoa, D.NrSeqDocente, D.CodAtividadeEnsino, D.CodTurma, D.NrSeqTurma, "
        "CAST(:Destino AS INTEGER), COALESCE(:Inicio, D.DataInicio), COALESCE(:Fim, D.DataFim), "
        "D.CargaHorSemTeorica, D.CargaHorSemPratica, D.CodTipoAtividadeDocente, "
        "D.IndicadorResponsavelConceitos, D.MatriculaServidor, D.NrVinculo, D.NrSeqColaborador "
        "FROM DOCENTETURMA D JOIN ADMINI.PESSOA P ON P.CodPessoa = D.CodPessoa "
        "WHERE D.CodAtividadeEnsino = :A AND D.CodTurma = :T AND D.NrSeqTurma = :S AND "
        "D.PeriodoLetivoValidade = :Origem AND EXISTS (SELECT 1 FROM v_CREDENCIAMENTO C "
        "WHERE C.CodPessoa = D.CodPessoa AND "
        "(:Inicio BETWEEN C.DataInicio AND COALESCE(C.DataFim, '2078-12-31') OR "
        ":Fim BETWEEN C.DataInicio AND COALESCE(C.DataFim, '2078-12-31')))");
    // The teachers the verification warned about stay behind too.
    if (cal.existe) {
        // Bound only here because the statement names these two parameters only when the condition
        // below is added.
        diasDoCalendario(p, cal.inicio, cal.fim);
        // The condition is enclosed in its own parentheses, so NOT covers both kinds of bond. It
        // relies on the alias D for the teacher's row, here as in the verification.
        sql += QStringLiteral(" AND NOT ") + kSemVinculo;
    }
    db::exec(m_db, sql, p);
    return {};
}

} // namespace ensino
