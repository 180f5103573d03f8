// Demonstration rows of academic periods, knowledge areas, programs with
// their courses, editions and classes, and level title requirements.
#include "platform/db/sql.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace schema {

namespace {

using demo::dt;
using demo::run;
using demo::u8;

// Expands six kinds of period into one row per position in the year, numbered in a single run: the
// year is 1, the semesters 2 and 3, the four-month periods 4 to 6, the trimesters 7 to 10, the
// two-month periods 11 to 16 and the months 17 to 28. Inserting a kind in the middle of the list
// would shift the codes after it.
void insertPeriodTypes(const QSqlDatabase& c)
{
    const struct
    {
        char letter;
        // How many periods of the kind fit in a year. It drives the inner loop and also the
        // naming: a kind with count 1 keeps its bare name, the others get an ordinal, as in "2º
        // Semestre".
        int count;
        const char* name;
    } types[] = {{'A', 1, "Anual"},     {'S', 2, "Semestre"}, {'Q', 3, "Quadrimestre"},
                 {'T', 4, "Trimestre"}, {'B', 6, "Bimestre"}, {'M', 12, "Mês"}};
    // Declared outside both loops so that the numbering goes on from one kind to the next.
    int code = 0;
    for (const auto& t : types)
        for (int ordem = 1; ordem <= t.count; ++ordem)
            run(c,
                QStringLiteral("INSERT INTO TIPOPERIODO (CodTipoPeriodo, SiglaPeriodo, "
                               "OrdemPeriodo, DenominacaoTipoPeriodo) VALUES (:C, :S, :O, :D)"),
                {{QStringLiteral("C"), ++code},
                 {QStringLiteral("S"), QString(QLatin1Char(t.letter))},
                 {QStringLiteral("O"), ordem},
                 {QStringLiteral("D"), t.count == 1
                                           ? u8(t.name)
                                           : QStringLiteral("%1º %2").arg(ordem).arg(u8(t.name))}});
}

// Needs the rows of insertPeriodTypes, because each period looks up its type by letter and
// position instead of repeating the running code.
void insertPeriods(const QSqlDatabase& c)
{
    // Semesters from 2004 on, and the trimesters of the last two years.
    auto period = [&](int ano, int ordem, char letra, int semanas) {
        // Last digit of the period code, taken from the letter's place in this string: A is 1, S
        // is 2, Q is 3, T is 4, B is 5 and M is 6. The order of the letters is therefore part of
        // the stored codes. A letter not in the string would give 0, as indexOf returns -1.
        const int posicao = int(QByteArray("ASQTBM").indexOf(letra)) + 1;
        const QVariant tipo = db::selectValue(
            c,
            QStringLiteral("SELECT CodTipoPeriodo FROM TIPOPERIODO WHERE SiglaPeriodo = :S AND "
                           "OrdemPeriodo = :O"),
            {{QStringLiteral("S"), QString(QLatin1Char(letra))}, {QStringLiteral("O"), ordem}});
        // The code is the year, two digits of position and the digit of the letter. The first
        // semester of 2024 is 2024 * 1000 + 1 * 10 + 2 = 2024012, and the fourth trimester of 2025
        // is 2025044. Codes thus sort by year and then by position. The current-period flag is 'N'
        // in every row; insertCourses sets the current period per course.
        run(c,
            QStringLiteral("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, NrSemanas, AnoPeriodo, "
                           "SiglaPeriodo, OrdemPeriodo, IndicadorPeriodoEspecial, CodTipoPeriodo, "
                           "IndicadorPeriodoCorrente) VALUES (:C, :W, :A, :S, :O, 'N', :T, 'N')"),
            {{QStringLiteral("C"), ano * 1000 + ordem * 10 + posicao},
             {QStringLiteral("W"), semanas},
             {QStringLiteral("A"), ano},
             {QStringLiteral("S"), QString(QLatin1Char(letra))},
             {QStringLiteral("O"), ordem},
             {QStringLiteral("T"), tipo}});
    };
    // Must reach back to 2004 and forward to 2026, since requirements, programs and courses below
    // quote semester codes such as 2004012 and 2026012 as literals.
    for (int ano = 2004; ano <= 2026; ++ano)
        for (int ordem = 1; ordem <= 2; ++ordem)
            period(ano, ordem, 'S', 18);
    // Trimesters share years with semesters without clashing, because the last digit differs:
    // 2025012 is a semester and 2025014 a trimester.
    for (int ano = 2025; ano <= 2026; ++ano)
        for (int ordem = 1; ordem <= 4; ++ordem)
            period(ano, ordem, 'T', 12);
}

// Loads a four-level tree in which every row carries the codes of all its ancestors, not just of
// its parent. The list puts an ancestor before its descendants, and new rows should keep to that
// order.
void insertKnowledgeAreas(const QSqlDatabase& c)
{
    const struct
    {
        const char* code;
        const char* name;
        // Decides which of the three ancestor codes are filled: none for G, the great area for A,
        // great area and area for S, and all three for E. "Conjuntos", an E row, carries 10000003,
        // 10100008 and 10101004.
        char level;
        const char* great;
        const char* area;
        const char* sub;
    } areas[] = {
        {"10000003", "Ciências Exatas e da Terra", 'G', nullptr, nullptr, nullptr},
        {"10100008", "Matemática", 'A', "10000003", nullptr, nullptr},
        {"10101004", "Álgebra", 'S', "10000003", "10100008", nullptr},
        {"10101012", "Conjuntos", 'E', "10000003", "10100008", "10101004"},
        {"10101020", "Lógica Matemática", 'E', "10000003", "10100008", "10101004"},
        {"10102000", "Análise", 'S', "10000003", "10100008", nullptr},
        {"10300007", "Ciência da Computação", 'A', "10000003", nullptr, nullptr},
        {"10301003", "Teoria da Computação", 'S', "10000003", "10300007", nullptr},
        {"10303006", "Sistemas de Computação", 'S', "10000003", "10300007", nullptr},
        {"10303022", "Sistemas Distribuídos", 'E', "10000003", "10300007", "10303006"},
        {"10500006", "Física", 'A', "10000003", nullptr, nullptr},
        {"20000006", "Ciências Biológicas", 'G', nullptr, nullptr, nullptr},
        {"20200005", "Genética", 'A', "20000006", nullptr, nullptr},
        {"20500009", "Ecologia", 'A', "20000006", nullptr, nullptr},
        {"40000001", "Ciências da Saúde", 'G', nullptr, nullptr, nullptr},
        {"40100006", "Medicina", 'A', "40000001", nullptr, nullptr},
        {"40400000", "Enfermagem", 'A', "40000001", nullptr, nullptr},
        {"70000000", "Ciências Humanas", 'G', nullptr, nullptr, nullptr},
        {"70500002", "História", 'A', "70000000", nullptr, nullptr},
        {"70800006", "Educação", 'A', "70000000", nullptr, nullptr},
        {"80000002", "Linguística, Letras e Artes", 'G', nullptr, nullptr, nullptr},
        {"90000005", "Multidisciplinar", 'G', nullptr, nullptr, nullptr},
    };
    // An ancestor that does not apply becomes a null variant of string type, which Qt binds as SQL
    // NULL.
    auto nulo = [](const char* s) {
        return s ? QVariant(u8(s)) : QVariant(QMetaType::fromType<QString>());
    };
    for (const auto& a : areas)
        run(c,
            QStringLiteral("INSERT INTO AREACONHECIMENTO (CodAreaConhecimento, "
                           "NomeAreaConhecimento, NivelHierarquico, CodGrandeArea, CodArea, "
                           "CodSubArea) VALUES (:C, :N, :L, :G, :A, :S)"),
            {{QStringLiteral("C"), u8(a.code)},
             {QStringLiteral("N"), u8(a.name)},
             {QStringLiteral("L"), QString(QLatin1Char(a.level))},
             {QStringLiteral("G"), nulo(a.great)},
             {QStringLiteral("A"), nulo(a.area)},
             {QStringLiteral("S"), nulo(a.sub)}});
}

// Adds only the levels and requirement types whose code is not found. A row already there keeps
// its own name and months, even where they differ from the list, so the function can run over
// existing reference data.
void insertLevels(const QSqlDatabase& c)
{
    // The reference rows may already be there.
    const struct
    {
        int code;
        const char* name;
        // 'L' marks the levels 4 and 5 used by the lato-sensu courses of insertCourses; 'S' marks
        // the three levels of courses that belong to a program.
        char scope;
        const char* acronym;
        int months;
    } levels[] = {{1, "Doutorado", 'S', "DO", 48},
                  {2, "Mestrado Acadêmico", 'S', "ME", 24},
                  {3, "Mestrado Profissionalizante", 'S', "MP", 24},
                  {4, "Especialização", 'L', "ESP", 18},
                  {5, "Aperfeiçoamento", 'L', "APERF", 12}};
    // Table and column are this file's own names.
    const auto falta = [&c](const char* table, const char* column, int code) {
        // Identifiers cannot be bound as parameters, so table and column are put into the text,
        // while the code is bound. A count of 0 means the row has to be inserted.
        return db::selectValue(c,
                               QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :C")
                                   .arg(QLatin1String(table), QLatin1String(column)),
                               {{QStringLiteral("C"), code}})
                   .toInt() == 0;
    };
    for (const auto& l : levels)
        if (falta("NIVELCURSOPG", "CodNivelCursoPG", l.code))
            run(c,
                QStringLiteral("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
                               "AmbitoNivelCursoPG, SiglaNivelCursoPG, NrMesesMaximo) VALUES "
                               "(:C, :N, :A, :S, :M)"),
                {{QStringLiteral("C"), l.code},
                 {QStringLiteral("N"), u8(l.name)},
                 {QStringLiteral("A"), QString(QLatin1Char(l.scope))},
                 {QStringLiteral("S"), u8(l.acronym)},
                 {QStringLiteral("M"), l.months}});
    const struct
    {
        int code;
        const char* name;
        // How the requirement is measured against its value: credits are summed, languages and the
        // thesis are counted. A value of 30 for type 1 is thus a sum of credits, and 2 for type 2
        // means two languages.
        const char* how;
    } types[] = {{1, "Créditos em Disciplinas", "Somar"},
                 {2, "Proficiência em Língua Estrangeira", "Contar"},
                 {3, "Tese", "Contar"}};
    for (const auto& t : types)
        if (falta("TIPOREQUISITOTITULO", "CodRequisitoTitulo", t.code))
            run(c,
                QStringLiteral("INSERT INTO TIPOREQUISITOTITULO (CodRequisitoTitulo, "
                               "DenominacaoTipoRequisitoTitulo, FormaCalculo) VALUES (:C, :N, :F)"),
                {{QStringLiteral("C"), t.code},
                 {QStringLiteral("N"), u8(t.name)},
                 {QStringLiteral("F"), u8(t.how)}});
}

// Ties the levels to the requirement types of insertLevels, with a value and a span of validity.
// The level and type codes are literals and must exist in both lists there.
void insertRequirements(const QSqlDatabase& c)
{
    const struct
    {
        // seq numbers the successive versions of one requirement within its level and type. Level
        // 2 has two versions for credits: 24 until 2006-02-28 and 30 from the next day, so the
        // spans neither overlap nor leave a gap.
        int level, type, seq;
        // A default-constructed QDate is invalid and marks a requirement with no end date.
        QDate start, end;
        int value;
        const char* text;
        // Code of the first semester of the start year, built as in insertPeriods: a start on
        // 2004-03-01 goes with 2004012. It is written out by hand, so a changed start date needs
        // this value changed as well.
        int fromPeriod;
    } rows[] = {
        {2, 1, 1, QDate(2004, 3, 1), QDate(2006, 2, 28), 24, "Créditos mínimos", 2004012},
        {2, 1, 2, QDate(2006, 3, 1), QDate(), 30, "Créditos mínimos", 2006012},
        {2, 2, 1, QDate(2004, 3, 1), QDate(), 1, "Uma língua estrangeira", 2004012},
        {1, 1, 1, QDate(2004, 3, 1), QDate(), 48, "Créditos mínimos", 2004012},
        {1, 2, 1, QDate(2004, 3, 1), QDate(), 2, "Duas línguas estrangeiras", 2004012},
        {1, 3, 1, QDate(2010, 3, 1), QDate(), 1, "", 2010012},
    };
    for (const auto& r : rows)
        run(c,
            QStringLiteral("INSERT INTO REQUISITONIVELCURSOPG (CodNivelCursoPG, "
                           "CodRequisitoTitulo, NrSeqRequisito, DataInicio, DataFim, "
                           "ValorRequisito, DescricaoRequisito, PeriodoLetivoInicio) VALUES "
                           "(:N, :R, :S, :I, :F, :V, :D, :P)"),
            {{QStringLiteral("N"), r.level},
             {QStringLiteral("R"), r.type},
             {QStringLiteral("S"), r.seq},
             {QStringLiteral("I"), dt(r.start)},
             {QStringLiteral("F"), dt(r.end)},
             {QStringLiteral("V"), r.value},
             {QStringLiteral("D"), u8(r.text)},
             {QStringLiteral("P"), r.fromPeriod}});
}

// Gives a type to the unit codes that the courses refer to. The three loops share one statement
// and differ only in type and teaching flag.
void insertUnitKinds(const QSqlDatabase& c)
{
    // Centres (35) hold departments, which teach ('S') and are of type 4;
    // departments hold the programs (11).
    // Every demonstration unit is active.
    const QString sql = QStringLiteral("INSERT INTO ADMINI.ORGAOQORVA (CodOrgao, TipoOrgao, "
                                       "IndicadorOrgaoEnsino, StatusOrgao) VALUES (:C, :T, :E, "
                                       "'A')");
    for (int centre : {10, 11, 12, 13})
        run(c, sql,
            {{QStringLiteral("C"), centre},
             {QStringLiteral("T"), 35},
             {QStringLiteral("E"), QStringLiteral("N")}});
    for (int dept : {100, 101, 102, 110, 111, 112, 120, 121, 130, 131})
        run(c, sql,
            {{QStringLiteral("C"), dept},
             {QStringLiteral("T"), 4},
             {QStringLiteral("E"), QStringLiteral("S")}});
    // Programs carry 'N' in the teaching flag although courses are attached to them; only the
    // departments carry 'S'.
    for (int prog : {200, 201, 202, 210, 211, 212, 220, 221, 230, 231})
        run(c, sql,
            {{QStringLiteral("C"), prog},
             {QStringLiteral("T"), 11},
             {QStringLiteral("E"), QStringLiteral("N")}});
}

// Builds programs, their courses, then the editions and classes of the lato-sensu courses, and
// finally the control rows. Later steps read what earlier ones wrote: an edition takes its name
// from the stored course, and the control rows are selected from CURSOPG. The order of the blocks
// therefore matters.
void insertCourses(const QSqlDatabase& c)
{
    const struct
    {
        int program, unit;
        // Refers to rows of level 'A' in insertKnowledgeAreas, neither a great area nor a subarea.
        const char* area;
    } programs[] = {{1, 200, "10100008"}, {2, 201, "10500006"}, {3, 202, "10300007"},
                    {4, 210, "70500002"}, {5, 211, "70800006"}, {6, 220, "40400000"},
                    {7, 230, "20500009"}};
    for (const auto& p : programs)
        run(c,
            QStringLiteral("INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao, CodAreaConhecimento, "
                           "IndicadorMultidisciplinar, PeriodoLetivoPrograma) VALUES "
                           "(:P, :O, :A, 'N', 2025012)"),
            {{QStringLiteral("P"), p.program},
             {QStringLiteral("O"), p.unit},
             {QStringLiteral("A"), u8(p.area)}});

    const struct
    {
        // Program 0 marks a lato-sensu course. Its unit is then a department, as 111 for course
        // 20, while the other courses repeat the unit of their program: courses 1 and 2 belong to
        // program 1 and both name unit 200.
        int code, program, unit, level;
        const char* name;
    } courses[] = {
        {1, 1, 200, 2, "Mestrado em Matemática"},
        {2, 1, 200, 1, "Doutorado em Matemática"},
        {3, 2, 201, 2, "Mestrado em Física"},
        {4, 3, 202, 2, "Mestrado em Ciência da Computação"},
        {5, 3, 202, 1, "Doutorado em Ciência da Computação"},
        {6, 4, 210, 2, "Mestrado em História"},
        {7, 5, 211, 2, "Mestrado em Educação"},
        {8, 6, 220, 2, "Mestrado em Enfermagem"},
        {9, 7, 230, 2, "Mestrado em Ecologia"},
        {10, 6, 220, 3, "Mestrado Profissional em Enfermagem"},
        {20, 0, 111, 4, "Especialização em Gestão Escolar"},
        {21, 0, 120, 4, "Especialização em Saúde da Família"},
        {22, 0, 102, 5, "Aperfeiçoamento em Ciência de Dados"},
    };
    for (const auto& k : courses) {
        // Drives both the creation year, 2015 against 1995, and the null program further down.
        const bool lato = k.program == 0;
        // The level here is a fixed 2 for every course and is not the postgraduate level, which
        // goes into CURSOPG in the next statement.
        run(c,
            QStringLiteral("INSERT INTO CURSOQORVA (CodCurso, NomeCurso, CodNivelCurso, "
                           "DataCriacao, CodTipoSituacao, AmbitoCurso, ModalidadeEnsino) VALUES "
                           "(:C, :N, 2, :D, 'A', 'U', 1)"),
            {{QStringLiteral("C"), k.code},
             {QStringLiteral("N"), u8(k.name)},
             {QStringLiteral("D"), dt(QDate(lato ? 2015 : 1995, 3, 1))}});
        // A lato-sensu course gets a null program, not 0. The last statement of the function picks
        // its courses with IS NOT NULL, so a stored 0 would bring courses 20 to 22 into the
        // control table.
        run(c,
            QStringLiteral("INSERT INTO CURSOPG (CodCurso, CodPrograma, CodNivelCursoPG, "
                           "CodOrgao) VALUES (:C, :P, :L, :O)"),
            {{QStringLiteral("C"), k.code},
             {QStringLiteral("P"),
              lato ? QVariant(QMetaType::fromType<int>()) : QVariant(k.program)},
             {QStringLiteral("L"), k.level},
             {QStringLiteral("O"), k.unit}});
    }

    // Lato-sensu editions: two of the first course with two classes each.
    const struct
    {
        int course, edition, year;
        // One letter per class: "UB" gives classes U and B, and an empty text gives an edition
        // without classes, as for course 22.
        const char* classes;
    } editions[] = {
        {20, 1, 2023, "UB"}, {20, 2, 2025, "UB"}, {21, 1, 2024, "U"}, {22, 1, 2025, ""}};
    for (const auto& e : editions) {
        // Dates follow from the year: an edition of 2023 runs from 2023-03-01 to 2024-08-31, which
        // is the 18 months written as its duration. Changing either end calls for changing that
        // literal.
        run(c,
            QStringLiteral("INSERT INTO CURSOPGEDICAO (CodCurso, EdicaoCurso, NomeCurso, Duracao, "
                           "AnoInicio, DataInicio, DataFim) VALUES (:C, :E, :N, 18, :A, :I, :F)"),
            {{QStringLiteral("C"), e.course},
             {QStringLiteral("E"), e.edition},
             {QStringLiteral("N"), db::selectValue(c,
                                                   QStringLiteral("SELECT NomeCurso FROM "
                                                                  "CURSOQORVA WHERE CodCurso = :C"),
                                                   {{QStringLiteral("C"), e.course}})},
             {QStringLiteral("A"), e.year},
             {QStringLiteral("I"), dt(QDate(e.year, 3, 1))},
             {QStringLiteral("F"), dt(QDate(e.year + 1, 8, 31))}});
        // Walks the text up to its terminating zero. The letter serves as both the key and the
        // short name of the class, and the dates repeat those of the edition.
        for (const char* k = e.classes; *k; ++k)
            run(c,
                QStringLiteral("INSERT INTO TURMAPGEDICAO (CodCurso, EdicaoCurso, "
                               "TurmaEdicaoCurso, SiglaTurmaEdicao, DataInicio, DataFim, Cidade, "
                               "UF, NrVagasOferecidas) VALUES (:C, :E, :T, :S, :I, :F, 'Qorva', "
                               "'QV', 30)"),
                {{QStringLiteral("C"), e.course},
                 {QStringLiteral("E"), e.edition},
                 {QStringLiteral("T"), QString(QLatin1Char(*k))},
                 {QStringLiteral("S"), QString(QLatin1Char(*k))},
                 {QStringLiteral("I"), dt(QDate(e.year, 3, 1))},
                 {QStringLiteral("F"), dt(QDate(e.year + 1, 8, 31))}});
    }

    // The current period of the stricto-sensu courses.
    run(c, QStringLiteral("INSERT INTO CONTROLETRELMOSIS (CodCurso, CodPrograma, "
                          "CodPeriodoLetivo) SELECT CodCurso, CodPrograma, 2026012 FROM CURSOPG "
                          "WHERE CodPrograma IS NOT NULL"));
}

} // namespace

// Fills the tables in order of dependence. Period types come before periods, which look them up by
// query. The later steps refer to earlier rows by literal code: requirements to levels and
// semesters, and courses to knowledge areas, units, levels and semesters. A step moved ahead of
// the rows it names would leave those codes pointing at nothing at the time of the insert.
void insertDemoPeriodos(const QSqlDatabase& database)
{
    insertPeriodTypes(database);
    insertPeriods(database);
    insertKnowledgeAreas(database);
    insertLevels(database);
    insertRequirements(database);
    insertUnitKinds(database);
    insertCourses(database);
}

} // namespace schema
