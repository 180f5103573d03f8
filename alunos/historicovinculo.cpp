// What the course-link save asks of the histories: the credits ceiling and
// the proficiency tests a new link receives.
#include "alunos/abahistorico.h"
#include "alunos/comum.h"
#include "alunos/historicocurso.h"
#include "alunos/proficiencia.h"
#include "frame/dados.h"
#include "platform/db/clock.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/util/dateutils.h"

#include <exception>
#include <set>

namespace alunos {

namespace {

// A recovered result stays valid this many years after the test.
constexpr int kAnosValidade = 8;

} // namespace

// Looks for the credits ceiling in two steps, first among the course's own requirements, then
// among those of its level, and lets any number of credits pass when neither gives a value. The
// ceiling itself is allowed: with a ValorRequisito of 12, 12 credits return true and 13 return
// false.
bool TestaAproveitamento(const QSqlDatabase& base, qlonglong codCurso, int creditos)
{
    // Requirement 1 (credits) in force now: started, and not yet ended.
    const QString vigente = QStringLiteral(
        "R.CodRequisitoTitulo = 1 and R.DataInicio <= :Agora and (R.DataFim is null or "
        "R.DataFim >= :Agora)");
    const db::Params p{{QStringLiteral("C"), codCurso},
                       {QStringLiteral("Agora"), db::Clock::nowOn(base)}};
    // Several requirements may be in force at once. Only row 0 is read below, so the order
    // decides: the latest DataInicio wins, and the larger Sequencia between equal dates.
    db::RowSet exigido = db::select(
        base,
        QStringLiteral("select R.ValorRequisito from REQUISITOCURSO R where R.CodCurso = :C and ") +
            vigente + QStringLiteral(" order by R.DataInicio desc, R.Sequencia desc"),
        p);
    // The level counts only when the course has no row in force. A course row with a null
    // ValorRequisito is still a row: it stops this fallback and so means no ceiling, whatever the
    // level asks.
    if (exigido.isEmpty())
        exigido = db::select(
            base,
            QStringLiteral("select R.ValorRequisito from REQUISITONIVELCURSOPG R "
                           "join CURSOPG C on C.CodNivelCursoPG = "
                           "R.CodNivelCursoPG where C.CodCurso = :C and ") +
                vigente + QStringLiteral(" order by R.DataInicio desc, R.NrSeqRequisito desc"),
            p);
    if (exigido.isEmpty() || exigido.value(0, 0).isNull())
        return true;
    return creditos <= exigido.integer(0, QStringLiteral("ValorRequisito"));
}

// Copies to the link the proficiency tests the person passed before entering it, each as a result
// row plus a history row pointing to it. Tests already recorded are skipped, so a second call
// finds nothing new to add.
void RecuperacaoProficiencia(const frame::Contexto& contexto, qlonglong codPessoa,
                             qlonglong nrSeqAlunoCursoPG)
{
    const QSqlDatabase& base = contexto.db;
    const db::Params vinculo{{QStringLiteral("P"), codPessoa},
                             {QStringLiteral("N"), nrSeqAlunoCursoPG}};
    // A link that is not found, or one with a null DataIngresso, gives an invalid date; with no
    // entry date to compare the tests against, nothing is recovered.
    const QDate ingresso = db::selectValue(base,
                                           QStringLiteral("select DataIngresso from ALUNOCURSOPG "
                                                          "where CodPessoa = :P and "
                                                          "NrSeqAlunoCursoPG = :N"),
                                           vinculo)
                               .toDate();
    if (!ingresso.isValid())
        return;
    // The limit is midnight at the start of the entry day, and is exclusive. For an entry on
    // 2024-03-01, a test on 2024-02-29 at 14:00 is taken and one on 2024-03-01 at 09:00 is not.
    // Oldest first, so the numbers given below follow the test days.
    const db::RowSet provas = db::select(
        base,
        QStringLiteral("select II.CodIdioma, D.DataHoraProva from INSCRICAOPROFICIENCIAIDIOMAPG I "
                       "join IDIOMAINSCRICAOPROFICIENCIAPG II on II.PeriodoLetivoValidade = "
                       "I.PeriodoLetivoValidade and II.NrSeqInscricao = I.NrSeqInscricao and "
                       "II.IndicadorProficiente = 'S' "
                       "join DIAPROVAPROFICIENCIA D on D.PeriodoLetivoValidade = "
                       "I.PeriodoLetivoValidade and D.CodIdioma = II.CodIdioma "
                       "where I.CodPessoa = :P and D.DataHoraProva < :Ingresso "
                       "order by D.DataHoraProva, II.CodIdioma"),
        {{QStringLiteral("P"), codPessoa},
         {QStringLiteral("Ingresso"), QDateTime(ingresso, QTime(0, 0))}});
    // A language and test day the person already has a result of is not
    // recorded again; the days are compared as dates.
    std::set<std::pair<qlonglong, QDate>> feitas;
    // Read by person, not by link: a result recorded under another link also keeps its test from
    // being added here.
    const db::RowSet registradas =
        db::select(base,
                   QStringLiteral("select CodIdioma, DataProva from PROFICIENCIAIDIOMAPG where "
                                  "CodPessoa = :P and DataProva is not null"),
                   {{QStringLiteral("P"), codPessoa}});
    for (int i = 0; i < registradas.size(); ++i)
        feitas.insert({registradas.integer(i, QStringLiteral("CodIdioma")),
                       registradas.date(i, QStringLiteral("DataProva"))});
    std::vector<std::pair<qlonglong, QDate>> novas;
    for (int i = 0; i < provas.size(); ++i) {
        const std::pair<qlonglong, QDate> prova{
            provas.integer(i, QStringLiteral("CodIdioma")),
            provas.dateTime(i, QStringLiteral("DataHoraProva")).date()};
        // The insert fails for a pair already in the set, which also drops repeats within the
        // query itself: two times on one day for the same language leave a single entry.
        if (feitas.insert(prova).second)
            novas.push_back(prova);
    }
    if (novas.empty())
        return;
    const qlonglong usuario = contexto.usuario ? contexto.usuario->CodPessoa.toLongLong() : 0;
    try {
        // One save holds all the tests, because ProximoNumero and InsereHistoricoCursoAluno have
        // to run inside the saving transaction.
        db::save(base, [&] {
            frame::TDados dados;
            // The history rows must go through the same connection as the results, or they would
            // fall outside this transaction.
            dados.setConnectionName(base.connectionName());
            for (const auto& [idioma, dia] : novas) {
                const QDateTime agora = db::Clock::nowOn(base);
                db::Params chave = vinculo;
                chave.insert(QStringLiteral("I"), idioma);
                // Numbered within person, link and language, starting at 1. It is read again on
                // each pass, so a second test in the same language sees the row just inserted and
                // takes the next number.
                const qlonglong nr =
                    db::selectValue(base,
                                    QStringLiteral("select coalesce(max(NrSeqProficienciaPG), 0) "
                                                   "+ 1 from PROFICIENCIAIDIOMAPG where CodPessoa "
                                                   "= :P and NrSeqAlunoCursoPG = :N and "
                                                   "CodIdioma = :I"),
                                    chave)
                        .toLongLong();
                db::Params linha = chave;
                linha.insert(QStringLiteral("S"), nr);
                linha.insert(QStringLiteral("D"), dia);
                linha.insert(QStringLiteral("F"), util::IncrementaAno(kAnosValidade, dia));
                linha.insert(QStringLiteral("U"), usuario);
                linha.insert(QStringLiteral("A"), agora);
                linha.insert(QStringLiteral("O"), proficiencia::kOrgaoDornix);
                db::exec(base,
                         QStringLiteral("insert into PROFICIENCIAIDIOMAPG (CodPessoa, "
                                        "NrSeqAlunoCursoPG, CodIdioma, NrSeqProficienciaPG, "
                                        "DataProva, DataFimValidade, Proficiente, "
                                        "UsuarioUltimaAtu, DataUltimaAtu, Instituicao) values "
                                        "(:P, :N, :I, :S, :D, :F, 'S', :U, :A, :O)"),
                         linha);
                // The history number runs over all the link's history rows, apart from nr: if the
                // largest is 4, two recovered tests take 5 and 6. This holds only because each row
                // is inserted before the next pass reads the maximum.
                frame::HistoricoCursoAluno h = historico::LinhaAutomatica(
                    codPessoa, nrSeqAlunoCursoPG,
                    historico::ProximoNumero(base, codPessoa, nrSeqAlunoCursoPG), usuario, agora);
                // Language and nr, with the link set as origin by LinhaAutomatica, lead from the
                // history row to the result inserted above.
                h.CodIdioma = idioma;
                h.NrSeqProficienciaPG = nr;
                dados.InsereHistoricoCursoAluno(h);
            }
        });
    } catch (...) {
        // The link stays saved; the tests are not, and the person is told.
        const std::exception_ptr erro = std::current_exception();
        // The return matters as much as the report: without it the success message below would
        // follow a failed save.
        ui::reportErrors([&erro] { std::rethrow_exception(erro); });
        return;
    }
    // Reached only after at least one test was stored, and shown once however many there were.
    msg().information(u8("Foi inserida a prova de proficiência neste ingresso!"));
}

} // namespace alunos
