/*
 * Generates the base rows the benchmarks build on: persons, units with their courses, activities,
 * classes, periods and relation types. Codes follow fixed formulas, so other generators can
 * compute them instead of reading them back. Persons are written as multi-row statements on both
 * engines, while the other bulk rows pass through insereEmLotes, which chooses the form by engine.
 * Tables that refer to one another are filled in order, the referred one first.
 */
#include "bench/geradorpessoas.h"

#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/util/text.h"

#include <QDate>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>

namespace bench {

namespace {

// Every row brings its own parameters, so this bounds how many values one statement binds: 400
// persons with documents bind 2,800. Databases limit that number, so weigh a larger batch against
// the widest row.
constexpr int kBatchRows = 400;

const char* const kFirst[] = {"Ana",    "Álvaro", "Beatriz", "Bruno",  "Cecília", "César",
                              "Débora", "Diego",  "Élida",   "Fábio",  "Helena",  "João",
                              "Júlia",  "Luís",   "Lúcia",   "Márcio", "Maria",   "Otávio",
                              "Paulo",  "Renata", "Sérgio",  "Tânia",  "Vítor",   "Zélia"};
const char* const kLast[] = {
    "Almeida", "Araújo", "Barbosa",   "Brandão", "Cardoso", "Conceição", "Costa",    "Dias",
    "Falcão",  "Lima",   "Magalhães", "Martins", "Melo",    "Nogueira",  "Oliveira", "Peçanha",
    "Ribeiro", "Romão",  "Santos",    "Silva",   "Souza",   "Teixeira",  "Vieira",   "Xavier"};

} // namespace

void geraPessoas(const QSqlDatabase& c, int count, bool documentos)
{
    // Names, birth dates and mothers' names share this one sequence. With documents each person
    // takes more draws, so from the second person on the two modes stand at different points of
    // it. A new draw inside the loop shifts everything after it.
    QRandomGenerator rng(20261212);
    const int nf = int(std::size(kFirst));
    const int nl = int(std::size(kLast));
    const auto nome = [&] {
        return QString::fromUtf8(kFirst[rng.bounded(nf)]) + QLatin1Char(' ') +
               QString::fromUtf8(kLast[rng.bounded(nl)]) + QLatin1Char(' ') +
               QString::fromUtf8(kLast[rng.bounded(nl)]);
    };
    QList<db::Statement> batch;
    for (int first = 0; first < count; first += kBatchRows) {
        QStringList values;
        db::Params p;
        for (int i = first; i < std::min(count, first + kBatchRows); ++i) {
            const QString name = nome();
            // The person's index ends every parameter name and keeps the rows of a statement
            // apart: i = 0 gives "(:C0, :N0, :Q0)".
            const QString n = QString::number(i);
            p.insert(QStringLiteral("C") + n, i + 1);
            p.insert(QStringLiteral("N") + n, name);
            p.insert(QStringLiteral("Q") + n, util::removeAccents(name).toUpper());
            if (!documentos) {
                values << QStringLiteral("(:C%1, :N%1, :Q%1)").arg(n);
                continue;
            }
            values << QStringLiteral("(:C%1, :N%1, :Q%1, :F%1, :R%1, :D%1, :M%1)").arg(n);
            // The step keeps the numbers distinct: i = 0 gives 10000000000 and i = 1 gives
            // 10000007919. The product is taken in 64 bits because it would overflow a 32-bit int
            // beyond i = 271181.
            p.insert(QStringLiteral("F") + n, 10000000000LL + qlonglong(i) * 7919);
            p.insert(QStringLiteral("R") + n, QString::number(1000000 + i));
            // Days stop at 28 so that the date is valid in every month; years run from 1950 to
            // 1999.
            p.insert(QStringLiteral("D") + n,
                     QDate(1950 + rng.bounded(50), 1 + rng.bounded(12), 1 + rng.bounded(28)));
            p.insert(QStringLiteral("M") + n, util::removeAccents(nome()).toUpper());
        }
        batch.append({(documentos ? QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, "
                                                   "NomePessoa, NomeConsulta, CPF, "
                                                   "NrRegistroGeral, DataNascimento, NomeMae) "
                                                   "VALUES ")
                                  : QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, "
                                                   "NomePessoa, NomeConsulta) VALUES ")) +
                          values.join(QLatin1Char(',')),
                      p});
    }
    db::runBatch(c, batch);
    // PostgreSQL analyses this one table. On SQLite ADMINI names a whole database, so all its
    // tables are analysed.
    if (db::Dialect::of(c).engine() == db::Engine::Postgres)
        db::exec(c, QStringLiteral("ANALYZE ADMINI.PESSOA"));
    else
        db::exec(c, QStringLiteral("ANALYZE ADMINI"));
}

// The fixed rows are inserted without a check for existing ones, so call this once per database.
// The master's level gets code 2, which every course made here uses. With `unidades` at 0 only the
// fixed rows are written.
void geraUnidadesComMestrado(const QSqlDatabase& c, int unidades)
{
    db::exec(c, QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao) VALUES "
                               "(1, 'Universidade')"));
    db::exec(
        c, QStringLiteral("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, "
                          "NomeNivelCursoPG, AmbitoNivelCursoPG) VALUES (2, 'Mestrado Acadêmico', "
                          "'S')"));
    db::exec(c, QStringLiteral("INSERT INTO TIPOALUNO (CodTipoAluno, NomeTipoAluno) VALUES (1, "
                               "'Regular')"));
    // For u = 3 this gives unit 103, program 103 and course 1003. The program has the same code as
    // its unit, which is why :U fills both columns. Unit 1, the parent of them all, must already
    // be there.
    for (int u = 0; u < unidades; ++u) {
        const db::Params p{{QStringLiteral("U"), 100 + u}, {QStringLiteral("C"), 1000 + u}};
        db::exec(c,
                 QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao, "
                                "CodOrgaoHierarquicamSuperior) VALUES (:U, 'Unidade', 1)"),
                 p);
        db::exec(c,
                 QStringLiteral("INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao) VALUES "
                                "(:U, :U)"),
                 p);
        db::exec(c,
                 QStringLiteral("INSERT INTO CURSOQORVA (CodCurso, NomeCurso) VALUES "
                                "(:C, 'Mestrado')"),
                 p);
        db::exec(c,
                 QStringLiteral("INSERT INTO CURSOPG (CodCurso, CodPrograma, CodNivelCursoPG, "
                                "CodOrgao) VALUES (:C, :U, 2, :U)"),
                 p);
    }
}

void insereEmLotes(const QSqlDatabase& c, const QString& insert, const QString& valores,
                   const QList<db::Params>& linhas)
{
    // SQLite runs in-process: one prepared statement beats long texts.
    if (db::Dialect::of(c).engine() != db::Engine::Postgres) {
        db::execMany(c, insert + QLatin1Char(' ') + valores, linhas);
        return;
    }
    // Matches any colon followed by a letter or underscore, wherever it stands. `valores` must
    // therefore write CAST(:A AS ...) and not the ::type form, whose type name would get a suffix
    // too, and must hold no such text inside a literal.
    static const QRegularExpression nome(QStringLiteral(":([A-Za-z_][A-Za-z0-9_]*)"));
    QList<db::Statement> lote;
    for (qsizetype primeira = 0; primeira < linhas.size(); primeira += kBatchRows) {
        QStringList textos;
        db::Params p;
        for (qsizetype i = primeira; i < std::min(linhas.size(), primeira + kBatchRows); ++i) {
            // Numbers the row within its batch, so every full batch has the same text. The third
            // row of "(:P, 1, :C)" becomes "(:P_2, 1, :C_2)". The underscore keeps a name P1 in
            // row 2 apart from a name P in row 12. A name used twice in a row gets the same suffix
            // and shares one value.
            const QString sufixo = QStringLiteral("_%1").arg(i - primeira);
            QString texto = valores;
            texto.replace(nome, QStringLiteral(":\\1") + sufixo);
            textos << texto;
            const db::Params& linha = linhas[i];
            for (auto it = linha.cbegin(); it != linha.cend(); ++it) {
                QString chave = it.key();
                // Keys may come with or without the colon; it is removed so that the suffixed key
                // matches the name in the text.
                if (chave.startsWith(QLatin1Char(':')))
                    chave.remove(0, 1);
                p.insert(chave + sufixo, it.value());
            }
        }
        lote.append({insert + QLatin1Char(' ') + textos.join(QLatin1Char(',')), p});
    }
    db::runBatch(c, lote);
}

// One list feeds all three tables, each template taking the values it names, so the rows agree on
// the activity code. The period 2025012 is written in both the activity and its version; change
// the two together. Activity 7 gets the acronym AT7, and its version DT7.
void insereAtividadesComVersao(const QSqlDatabase& c, const QList<db::Params>& atividades)
{
    insereEmLotes(c,
                  QStringLiteral("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, "
                                 "NomeAtividadeEnsino, SiglaAtividadeEnsino, NrCreditosVigente, "
                                 "CodOrgao, PeriodoLetivoInicio) VALUES"),
                  QStringLiteral("(:A, 'Atividade ' || CAST(:A AS VARCHAR(8)), 'AT' || "
                                 "CAST(:A AS VARCHAR(8)), 4, :O, 2025012)"),
                  atividades);
    insereEmLotes(c, QStringLiteral("INSERT INTO DISCIPLINA (CodAtividadeEnsino) VALUES"),
                  QStringLiteral("(:A)"), atividades);
    insereEmLotes(c,
                  QStringLiteral("INSERT INTO DISCIPLINATEMPORAL (CodAtividadeEnsino, "
                                 "PeriodoLetivoInicio, CodSemanticoDisciplina, NomeDisciplina, "
                                 "CodOrgao) VALUES"),
                  QStringLiteral("(:A, 2025012, 'DT' || CAST(:A AS VARCHAR(8)), 'Disciplina ' || "
                                 "CAST(:A AS VARCHAR(8)), :O)"),
                  atividades);
}

// Offerings and enrolments find their class by :A and :T, with the class sequence fixed at 1 in
// all three statements. A pair given in the later lists should therefore also be in `turmas`,
// which is inserted first.
void insereTurmasOferecidas(const QSqlDatabase& c, const QList<db::Params>& turmas,
                            const QList<db::Params>& oferecimentos,
                            const QList<db::Params>& matriculas)
{
    insereEmLotes(c,
                  QStringLiteral("INSERT INTO TURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                                 "PeriodoLetivoInicio, NrSemanas, IndicadorAgregacao, "
                                 "CodOcorrencia) VALUES"),
                  QStringLiteral("(:A, :T, 1, 2025012, 18, 'N', '06')"), turmas);
    insereEmLotes(c,
                  QStringLiteral("INSERT INTO HISTORICOTURMA (CodAtividadeEnsino, CodTurma, "
                                 "NrSeqTurma, PeriodoLetivoValidade, NrVagasOferecidas, "
                                 "IndicadorCancelamento, IndicadorFechamentoTurma, "
                                 "IndicadorOferOutrosProgs) VALUES"),
                  QStringLiteral("(:A, :T, 1, :P, 40, 'N', 'N', 'S')"), oferecimentos);
    insereEmLotes(c,
                  QStringLiteral("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, "
                                 "PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, "
                                 "NrSeqTurma, NrSeqAlunoCursoPG, TipoRelacao) VALUES"),
                  QStringLiteral("(:Pessoa, :P, :A, :T, 1, 1, :R)"), matriculas);
}

// Integer division takes the code apart: 2018022 / 1000 is the year 2018, and 2018022 / 10 is
// 201802, whose last two digits give order 2. The final digit of the code goes into neither
// column.
void inserePeriodos(const QSqlDatabase& c, const QList<int>& codigos)
{
    QList<db::Params> linhas;
    for (const int codigo : codigos)
        linhas.append({{QStringLiteral("C"), codigo},
                       {QStringLiteral("A"), codigo / 1000},
                       {QStringLiteral("O"), codigo / 10 % 100}});
    insereEmLotes(c,
                  QStringLiteral("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, NrSemanas, "
                                 "AnoPeriodo, SiglaPeriodo, OrdemPeriodo) VALUES"),
                  QStringLiteral("(:C, 18, :A, 'S', :O)"), linhas);
}

// The ten rows share one name and differ only in code and flag. Types 1 to 3, which the yearly
// summary's enrolments use, all occupy a place.
void insereTiposRelacao(const QSqlDatabase& c)
{
    QList<db::Params> linhas;
    for (int tipo = 1; tipo <= 10; ++tipo)
        linhas.append({{QStringLiteral("T"), tipo},
                       {QStringLiteral("O"),
                        tipo == 4 || tipo == 5 ? QStringLiteral("N") : QStringLiteral("S")}});
    insereEmLotes(c,
                  QStringLiteral("INSERT INTO TIPORELACAO (TipoRelacao, DenominacaoTipoRelacao, "
                                 "IndicadorOcupaVaga) VALUES"),
                  QStringLiteral("(:T, 'Relação', :O)"), linhas);
}

} // namespace bench
