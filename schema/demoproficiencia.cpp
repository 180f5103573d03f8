// Demonstration language proficiencies: the institution of the batch entry
// and the proficiency office (organ 679), results of a few students of
// every kind with their course-history rows, and one result that the
// proficiency office registered.
#include "platform/db/sql.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

namespace schema {

using demo::nulo;
using demo::u8;

namespace {

// Turns the default QDate() into a null that still carries the date type, so callers can pass an
// absent date without a branch of their own.
QVariant dataProficiencia(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>());
}

// Maps nullptr to a typed null string. The insert below relies on this to leave a column empty
// when it doesn't apply to the kind of result.
QVariant texto(const char* s)
{
    return s ? QVariant(u8(s)) : QVariant(QMetaType::fromType<QString>());
}

// Counts first and returns if the code is taken, so an organ that other demonstration rows already
// created keeps its data and isn't inserted twice.
void orgaoSeFaltar(const QSqlDatabase& c, int codigo, const char* nome, const char* sigla)
{
    const db::Params p{{QStringLiteral("C"), codigo}};
    if (db::selectValue(c, QStringLiteral("SELECT COUNT(*) FROM ADMINI.ORGAO WHERE CodOrgao = :C"),
                        p)
            .toInt() > 0)
        return;
    db::exec(c,
             QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao, SiglaOrgao, "
                            "NomeConsulta, AmbitoOrgao) VALUES (:C, :N, :S, :Q, 'E')"),
             {{QStringLiteral("C"), codigo},
              {QStringLiteral("N"), u8(nome)},
              {QStringLiteral("S"), u8(sigla)},
              {QStringLiteral("Q"), u8(nome).toUpper()}});
}

// One proficiency result to create. The tipo letter decides which optional columns are filled and
// whether enrolment and history rows follow, so a new letter needs a look at each test on tipo in
// the loop.
struct Resultado
{
    // A zero-based row of the vinculos query, not a person code. Two entries may share it: link 1
    // fails language 2 and later passes language 3.
    int vinculo; // index of the link among the demonstration links
    int idioma;
    QDate prova;
    // Null for the release and the equivalence, which carry no test outcome of their own; texto()
    // then stores null.
    const char* proficiente;
    const char* presenca;
    char tipo; // 'Q' test here, 'L' release, 'E' equivalence, 'B' batch, 'D' office
};

} // namespace

// Needs the ALUNOCURSOPG rows to be present, since people and link numbers come from there.
void insertDemoProficiencia(const QSqlDatabase& c)
{
    // These two codes are the institutions written below for tipo 'D' (679) and 'B' (9003), so
    // they are ensured before any result refers to them.
    orgaoSeFaltar(c, 679, "Centro de Línguas da Qorva", "CLQ");
    orgaoSeFaltar(c, 9003, "Rararovaz ar Ivoved", "RAI");
    // The ordering fixes which student each vinculo index means, so repeated loads give the same
    // results to the same people.
    const db::RowSet vinculos =
        db::select(c, QStringLiteral("SELECT CodPessoa, NrSeqAlunoCursoPG, DataIngresso FROM "
                                     "ALUNOCURSOPG WHERE CodPessoa BETWEEN 1221 AND 1260 "
                                     "ORDER BY CodPessoa, NrSeqAlunoCursoPG"));
    // The table below uses indices 0 to 6, so eight links cover it. With fewer, no result is
    // written, though the two organs above remain. Raise this bound along with any higher index.
    if (vinculos.size() < 8)
        return;
    const Resultado resultados[] = {{0, 2, QDate(2024, 5, 10), "S", "S", 'Q'},
                                    {1, 2, QDate(2024, 5, 10), "N", "S", 'Q'},
                                    {1, 3, QDate(2025, 4, 12), "S", "S", 'B'},
                                    {2, 2, QDate(), nullptr, nullptr, 'L'},
                                    {3, 4, QDate(2023, 9, 20), nullptr, nullptr, 'E'},
                                    {4, 2, QDate(2025, 4, 12), "S", "S", 'B'},
                                    {5, 2, QDate(2024, 11, 8), "S", "S", 'D'},
                                    {6, 3, QDate(2025, 4, 12), "N", "N", 'B'}};
    // A fixed time instead of the current one keeps the loaded rows identical from run to run.
    const QDateTime carimbo(QDate(2026, 1, 5), QTime(9, 0));
    for (const Resultado& r : resultados) {
        const qlonglong pessoa =
            vinculos.value(r.vinculo, QStringLiteral("CodPessoa")).toLongLong();
        const qlonglong nr =
            vinculos.value(r.vinculo, QStringLiteral("NrSeqAlunoCursoPG")).toLongLong();
        // The null test must come first, and QByteArray makes the comparison look at the
        // characters instead of the pointer addresses.
        const bool proficiente = r.proficiente && QByteArray(r.proficiente) == "S";
        // Batch and office results share the eight-year validity. In the institution choice 'D' is
        // tested earlier, so there this flag picks out just 'B'.
        const bool viaLote = r.tipo == 'B' || r.tipo == 'D';
        // The sequence is fixed at 1, so keep one result per link and language. The end of
        // validity needs both a pass and viaLote: the batch pass of 2025-04-12 is valid until
        // 2033-04-12, while the failed batch result of link 6 and the passed 'Q' test of link 0
        // get null.
        db::exec(
            c,
            QStringLiteral(
                "INSERT INTO PROFICIENCIAIDIOMAPG (CodPessoa, NrSeqAlunoCursoPG, CodIdioma, "
                "NrSeqProficienciaPG, DataProva, Proficiente, IndicadorPresenca, Instituicao, "
                "NrProcesso, DataEquivalencia, IndicadorLiberacao, DataLiberacao, "
                "MotivoLiberacao, IndicadorQorva, IndicadorEquivalencia, DataFimValidade, "
                "UsuarioUltimaAtu, DataUltimaAtu) VALUES (:P, :N, :I, 1, :D, :R, :A, :O, :X, "
                ":DE, :L, :DL, :M, :Q, :E, :V, :U, :T)"),
            {{QStringLiteral("P"), pessoa},
             {QStringLiteral("N"), nr},
             {QStringLiteral("I"), r.idioma},
             {QStringLiteral("D"), dataProficiencia(r.prova)},
             {QStringLiteral("R"), texto(r.proficiente)},
             {QStringLiteral("A"), texto(r.presenca)},
             {QStringLiteral("O"), r.tipo == 'E'   ? QVariant(9001)
                                   : r.tipo == 'D' ? QVariant(679)
                                   : viaLote       ? QVariant(9003)
                                                   : nulo()},
             {QStringLiteral("X"),
              r.tipo == 'E' ? QVariant(QStringLiteral("618740001232311")) : texto(nullptr)},
             {QStringLiteral("DE"), dataProficiencia(r.tipo == 'E' ? QDate(2023, 10, 2) : QDate())},
             {QStringLiteral("L"), texto(r.tipo == 'L' ? "S" : nullptr)},
             {QStringLiteral("DL"), dataProficiencia(r.tipo == 'L' ? QDate(2024, 3, 15) : QDate())},
             {QStringLiteral("M"),
              texto(r.tipo == 'L' ? "Titulado em mestrado com proficiência no histórico."
                                  : nullptr)},
             {QStringLiteral("Q"), texto(r.tipo == 'Q' ? "S" : nullptr)},
             {QStringLiteral("E"), texto(r.tipo == 'E' ? "S" : nullptr)},
             {QStringLiteral("V"),
              dataProficiencia(proficiente && viaLote ? r.prova.addYears(8) : QDate())},
             {QStringLiteral("U"), kDemoAdminCode},
             {QStringLiteral("T"), carimbo}});
        // Ties enrolment 1 of validity period 1 to the result just inserted, hence the same
        // person, link and sequence 1. Those numbers and the 'S' are constants that fit the single
        // 'D' entry; a second one would need its own enrolment number.
        if (r.tipo == 'D')
            db::exec(c,
                     QStringLiteral("INSERT INTO IDIOMAINSCRICAOPROFICIENCIAPG "
                                    "(PeriodoLetivoValidade, NrSeqInscricao, CodIdioma, "
                                    "IndicadorProficiente, CodPessoa, NrSeqAlunoCursoPG, "
                                    "NrSeqProficienciaPG) VALUES (1, 1, :I, 'S', :P, :N, 1)"),
                     {{QStringLiteral("I"), r.idioma},
                      {QStringLiteral("P"), pessoa},
                      {QStringLiteral("N"), nr}});
        // Batch results stop here, without a history row.
        if (r.tipo == 'B')
            continue;
        // The frame's and the office's results have their course-history row.
        const int historico =
            db::selectValue(c,
                            QStringLiteral("SELECT COALESCE(MAX(NrSeqHistoricoCurso), 0) + 1 FROM "
                                           "HISTORICOCURSOALUNOPG WHERE CodPessoa = :P"),
                            {{QStringLiteral("P"), pessoa}})
                .toInt();
        // The sequence comes from the person's highest number over all links, plus one, or 1 when
        // there is no history yet. It is read anew for each result, so it counts rows added
        // earlier in this loop. Passing isn't a condition: the failed 'Q' test of link 1 gets its
        // row too.
        db::exec(c,
                 QStringLiteral("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                "NrSeqHistoricoCurso, CodIdioma, UsuarioUltimaAtu, DataUltimaAtu, "
                                "TipoInclusao, IndicadorFechado, NrSeqProficienciaPG, "
                                "NrSeqAlunoCursoPGOrigem) VALUES (:P, :N, :H, :I, :U, :T, 'A', "
                                "'N', 1, :N)"),
                 {{QStringLiteral("P"), pessoa},
                  {QStringLiteral("N"), nr},
                  {QStringLiteral("H"), historico},
                  {QStringLiteral("I"), r.idioma},
                  {QStringLiteral("U"), kDemoAdminCode},
                  {QStringLiteral("T"), carimbo}});
    }
}

} // namespace schema
