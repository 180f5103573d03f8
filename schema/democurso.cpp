// Demonstration rows of the stricto-sensu courses: their concentration and
// related areas, evaluations, title requirements, curricula and activities.
#include "platform/db/rowset.h"
#include "platform/db/sql.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <algorithm>
#include <iterator>

namespace schema {

namespace {

using demo::dt;
using demo::nulo;
using demo::u8;

// First semesters of the curricula: 2004/1 and 2016/1; the first curriculum
// closed in 2015/2.
constexpr int kInicioAntigo = 2004012;
// The end is inclusive and directly precedes kInicioNovo, so old and new periods neither overlap
// nor leave a gap. Dividing a code by 1000 gives back its year, here 2015, which insereCurso uses
// to build dates.
constexpr int kFimAntigo = 2015022;
constexpr int kInicioNovo = 2016012;

// The teaching activities each program's curricula list.
struct AtividadeCurriculo
{
    // Holds accented text, so it goes through u8 before it is bound or lowercased.
    const char* nome;
    // Only a prefix; insereAtividades appends a number to tell the programs apart.
    const char* sigla;
    // Written to CodCarater of the curriculum's activity row, not to the activity itself.
    int carater;
    // Becomes EtapaAconselhada, the advised stage within a curriculum.
    int etapa;
    char tipo; // D discipline, S seminar, C special topic
};
// Positions carry meaning: the index enters the activity code and the sigla, kRevista and
// kEncerrada point into the table, and the old curriculum takes its first entries. Reordering or
// inserting in the middle therefore changes stored codes and which activity is revised or ended; a
// new entry at the end leaves the existing codes alone.
constexpr AtividadeCurriculo kAtividades[] = {
    {"Seminários de Pesquisa", "SEM", 1, 1, 'S'}, {"Metodologia da Pesquisa", "MET", 1, 1, 'D'},
    {"Tópicos Especiais", "TOP", 2, 2, 'C'},      {"Estágio em Docência", "EST", 3, 3, 'D'},
    {"Tópicos Avançados", "TAV", 2, 2, 'C'},      {"Leituras Dirigidas", "LEI", 2, 3, 'D'},
};
// "Metodologia da Pesquisa" was revised with the new curricula; the first
// program's "Leituras Dirigidas" ended with the old one.
constexpr int kRevista = 1;
constexpr int kEncerrada = 5;

// Both the insertion of activities and the curriculum lists derive the code here, so the two agree
// without a lookup.
int codigoAtividade(int programa, int indice)
{
    // Program 3 with index 1 gives 9000 + 30 + 1 + 1 = 9032. Each program has room for ten
    // activities; an index of 10 would give the code of the next program's first one.
    return 9000 + programa * 10 + indice + 1;
}

// The period versions of an activity with their course levels (1 doctorate,
// 2 academic master's) and a syllabus each.
void insereVersoes(const QSqlDatabase& c, int codigo, const AtividadeCurriculo& a,
                   const QString& sigla, int orgao, bool revista, bool encerrada)
{
    // One period of an activity; the start semester together with the activity code identifies it
    // in the three tables written below.
    struct Versao
    {
        int inicio;
        // Null marks the version still in force.
        QVariant fim;
        int creditos;
    };
    // A revised activity gets two adjoining versions, 3 credits up to 2015/2 and 4 from 2016/1.
    // Any other has a single version from 2004/1, open unless the activity was ended. The revised
    // case is tested first, so encerrada has no effect on it; the two flags belong to different
    // indices and never meet.
    QList<Versao> versoes;
    if (revista)
        versoes = {{kInicioAntigo, kFimAntigo, 3}, {kInicioNovo, nulo(), 4}};
    else
        versoes = {{kInicioAntigo, encerrada ? QVariant(kFimAntigo) : nulo(), 4}};
    for (const Versao& v : versoes) {
        // The key is kept apart so that each statement starts from a fresh copy and adds only the
        // parameters it names.
        const db::Params chave = {{QStringLiteral("C"), codigo}, {QStringLiteral("I"), v.inicio}};
        db::Params p = chave;
        p.insert(QStringLiteral("F"), v.fim);
        p.insert(QStringLiteral("S"), sigla);
        p.insert(QStringLiteral("N"), u8(a.nome));
        p.insert(QStringLiteral("K"), v.creditos);
        // Fifteen hours to the credit: 3 credits make 45 hours and 4 make 60.
        p.insert(QStringLiteral("H"), v.creditos * 15);
        p.insert(QStringLiteral("SU"),
                 QStringLiteral("Fundamentos e prática de %1.").arg(u8(a.nome).toLower()));
        p.insert(QStringLiteral("OB"), QStringLiteral("Preparar o aluno para a pesquisa."));
        p.insert(QStringLiteral("O"), orgao);
        db::exec(c,
                 QStringLiteral("INSERT INTO DISCIPLINATEMPORAL (CodAtividadeEnsino, "
                                "PeriodoLetivoInicio, PeriodoLetivoFim, CodSemanticoDisciplina, "
                                "NomeDisciplina, NrCreditos, CargaHorariaTotal, Sumula, Objetivo, "
                                "CodOrgao, ModalidadeEnsino, IndicadorOferecimento, "
                                "IndicadorCompartilhamento) VALUES (:C, :I, :F, :S, :N, :K, :H, "
                                ":SU, :OB, :O, 1, 'N', 'S')"),
                 p);
        // Every version is offered at both levels, whatever the level of the course that caused
        // the activity to be inserted.
        for (int nivel : {1, 2}) {
            db::Params n = chave;
            n.insert(QStringLiteral("L"), nivel);
            db::exec(c,
                     QStringLiteral("INSERT INTO DISCIPLINATEMPORALNIVELCURSOPG "
                                    "(CodAtividadeEnsino, PeriodoLetivoInicio, CodNivelCursoPG) "
                                    "VALUES (:C, :I, :L)"),
                     n);
        }
        // Starts again from the key, since p by now holds values this statement has no
        // placeholders for. The syllabus ends together with its version.
        db::Params k = chave;
        k.insert(QStringLiteral("F"), v.fim);
        db::exec(c,
                 QStringLiteral("INSERT INTO CONTEUDOPROGRAMATICO (CodAtividadeEnsino, "
                                "PeriodoLetivoInicio, PeriodoLetivoFim, Bibliografia, Conteudo, "
                                "Avaliacao, MetodoTrabalho) VALUES (:C, :I, :F, 'Manual de "
                                "metodologia científica.', 'Problema, hipótese, método e "
                                "redação.', 'Trabalho escrito e seminário.', 'Aulas expositivas "
                                "e discussão.')"),
                 k);
    }
}

// Activities belong to a program, but the caller runs this once per course. The first course of a
// program creates them and so fixes their orgao and nivel; later courses of the same program find
// the codes taken and add nothing.
void insereAtividades(const QSqlDatabase& c, int programa, int orgao, int nivel, bool primeiro)
{
    for (int i = 0; i < int(std::size(kAtividades)); ++i) {
        const int codigo = codigoAtividade(programa, i);
        // Skipping here leaves out the versions and the DISCIPLINA row as well, so an activity's
        // rows are written together or not at all. A null or zero count lets the insertion go
        // ahead.
        if (db::selectValue(c,
                            QStringLiteral("SELECT COUNT(*) FROM ATIVIDADEENSINO "
                                           "WHERE CodAtividadeEnsino = :C"),
                            {{QStringLiteral("C"), codigo}})
                .toInt() > 0)
            continue;
        const AtividadeCurriculo& a = kAtividades[i];
        const bool revista = i == kRevista;
        // Only the first program ends this activity; in the others the same index stays open.
        const bool encerrada = primeiro && i == kEncerrada;
        // Program 3 with index 1 yields MET301. The hundreds hold the program and the rest the
        // index, so equal prefixes still differ between programs.
        const QString sigla = QStringLiteral("%1%2").arg(u8(a.sigla)).arg(programa * 100 + i);
        // Disciplines are numbered for the national evaluation in turn.
        const QVariant capes =
            a.tipo == 'D'
                ? QVariant(db::selectValue(c, QStringLiteral("SELECT COALESCE(MAX(CodCAPES), 0) "
                                                             "+ 1 FROM ATIVIDADEENSINO WHERE "
                                                             "CodNivelCurso = 2"))
                               .toInt())
                : nulo();
        // CodNivelCurso is always 2, the value the MAX query above filters on, so each numbered
        // discipline is counted when the next one asks for its number; the first gets 1 through
        // COALESCE. Seminars and special topics carry null and use up no number. The row describes
        // the current state: a revised activity shows its 2016 start, and the 4 credits match its
        // latest version.
        db::exec(c,
                 QStringLiteral("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, "
                                "CodTipoAtivEnsino, NomeAtividadeEnsino, SiglaAtividadeEnsino, "
                                "NrCreditosVigente, CodOrgao, PeriodoLetivoInicio, "
                                "PeriodoLetivoFim, CodNivelCurso, CodNivelCursoPG, "
                                "ModalidadeEnsino, CodCAPES) VALUES (:C, :T, :N, :S, 4, :O, :I, "
                                ":F, 2, :L, 1, :K)"),
                 {{QStringLiteral("C"), codigo},
                  {QStringLiteral("T"), QString(QLatin1Char(a.tipo))},
                  {QStringLiteral("N"), u8(a.nome)},
                  {QStringLiteral("S"), sigla},
                  {QStringLiteral("O"), orgao},
                  {QStringLiteral("I"), revista ? kInicioNovo : kInicioAntigo},
                  {QStringLiteral("F"), encerrada ? QVariant(kFimAntigo) : nulo()},
                  {QStringLiteral("L"), nivel},
                  {QStringLiteral("K"), capes}});
        // Written for every activity, seminars and special topics included, after the
        // ATIVIDADEENSINO row whose code it repeats.
        db::exec(c, QStringLiteral("INSERT INTO DISCIPLINA (CodAtividadeEnsino) VALUES (:C)"),
                 {{QStringLiteral("C"), codigo}});
        // The versions reuse the sigla and flags worked out above, so the period history agrees
        // with the activity's own row.
        insereVersoes(c, codigo, a, sigla, orgao, revista, encerrada);
    }
}

// Runs after insereAtividades for the same program, because the curricula list activity codes
// created there. There is no check for existing rows, so it is meant to run once per course.
void insereCurso(const QSqlDatabase& c, int curso, int programa, int nivel,
                 const QString& areaPrograma)
{
    // Level 1 is the doctorate; it decides the number of areas, the required values and the extra
    // language below.
    const bool doutorado = nivel == 1;
    // Concentration areas, where the program has them: the doctorate offers
    // both of its program's.
    const int areas =
        db::selectValue(c,
                        QStringLiteral("SELECT COUNT(*) FROM AREACONCENTRACAO WHERE "
                                       "CodPrograma = :P AND CodAreaConcentracao <= 2"),
                        {{QStringLiteral("P"), programa}})
            .toInt();
    // The count serves as the highest area code, which relies on a program's areas being numbered
    // from 1 without gaps. With two areas the doctorate takes 1 and 2 and another level only 1;
    // with none the loop does not run.
    for (int area = 1; area <= std::min(areas, doutorado ? 2 : 1); ++area)
        db::exec(c,
                 QStringLiteral("INSERT INTO CONCENTRACAOCURSO (CodCurso, CodPrograma, "
                                "CodAreaConcentracao, DataInicio, DataFim) VALUES "
                                "(:C, :P, :A, :I, NULL)"),
                 {{QStringLiteral("C"), curso},
                  {QStringLiteral("P"), programa},
                  {QStringLiteral("A"), area},
                  {QStringLiteral("I"), dt(QDate(1995, 3, 1))}});
    // The course's only related area is the knowledge area of its own program.
    db::exec(c,
             QStringLiteral("INSERT INTO AREASAFINS (CodCurso, CodAreaConhecimento) "
                            "VALUES (:C, :A)"),
             {{QStringLiteral("C"), curso}, {QStringLiteral("A"), areaPrograma}});

    // Graded by the national agency by four-year periods.
    const struct
    {
        // Plain years, unlike the semester codes used in the tables further down; they expand to 1
        // January of the first and 31 December of the last, so the periods adjoin.
        int inicio, fim;
        const char* conceito;
    } avaliacoes[] = {{2017, 2020, "5"}, {2021, 2024, "6"}};
    for (const auto& a : avaliacoes)
        db::exec(c,
                 QStringLiteral("INSERT INTO HISTORICOAVALIACAOCURSO (CodCurso, "
                                "DataInicioConceito, DataFimConceito, Conceito, CodOrgao) "
                                "VALUES (:C, :I, :F, :K, 727)"),
                 {{QStringLiteral("C"), curso},
                  {QStringLiteral("I"), dt(QDate(a.inicio, 1, 1))},
                  {QStringLiteral("F"), dt(QDate(a.fim, 12, 31))},
                  {QStringLiteral("K"), u8(a.conceito)}});

    // Credits (raised in 2016), publications for the doctorate, and English.
    constexpr int kIdiomas = 2, kPublicacoes = 8;
    // Rows of one tipo are told apart by sequencia: the minimum credits appear twice, 40 then 48
    // for the doctorate and 20 then 24 otherwise, the first closing in 2015/2 and the second
    // opening in 2016/1.
    const struct
    {
        // Here inicio is a semester code, bound as it stands for the period and divided by 1000
        // for the date.
        int tipo, sequencia, valor, inicio;
        // Null means the requirement is still in force, and both the end date and the end semester
        // follow from it.
        QVariant fim;
        const char* descricao;
    } requisitos[] = {
        {1, 1, doutorado ? 40 : 20, kInicioAntigo, kFimAntigo, "Créditos mínimos"},
        {1, 2, doutorado ? 48 : 24, kInicioNovo, nulo(), "Créditos mínimos"},
        {kPublicacoes, 1, doutorado ? 2 : 1, kInicioNovo, nulo(), "Artigos submetidos"},
        {kIdiomas, 1, 1, kInicioAntigo, nulo(), "Proficiência em inglês"},
    };
    for (const auto& r : requisitos) {
        // Publications are asked of the doctorate alone.
        if (r.tipo == kPublicacoes && !doutorado)
            continue;
        // Dates come from the codes: 2004012 / 1000 is 2004, giving 1 March 2004, and 2015022
        // gives 31 December 2015. The fixed months fit because each start in the table is a first
        // semester and each end a second one; a code for another semester would need its own
        // month.
        db::exec(c,
                 QStringLiteral("INSERT INTO REQUISITOCURSO (CodCurso, CodRequisitoTitulo, "
                                "Sequencia, DataInicio, DataFim, ValorRequisito, "
                                "DescricaoRequisito, CodCarater, PeriodoLetivoInicio, "
                                "PeriodoLetivoFim) VALUES (:C, :T, :S, :I, :F, :V, :D, 1, "
                                ":PI, :PF)"),
                 {{QStringLiteral("C"), curso},
                  {QStringLiteral("T"), r.tipo},
                  {QStringLiteral("S"), r.sequencia},
                  {QStringLiteral("I"), dt(QDate(r.inicio / 1000, 3, 1))},
                  {QStringLiteral("F"),
                   r.fim.isNull() ? dt({}) : dt(QDate(r.fim.toInt() / 1000, 12, 31))},
                  {QStringLiteral("V"), r.valor},
                  {QStringLiteral("D"), u8(r.descricao)},
                  {QStringLiteral("PI"), r.inicio},
                  {QStringLiteral("PF"), r.fim}});
    }
    // English (2) for every course, Spanish (3) as well for the doctorate.
    for (int idioma : {2, 3}) {
        if (idioma == 3 && !doutorado)
            continue;
        // The fixed sequence 1 is that of the language requirement inserted by the loop above, so
        // these rows detail that requirement and come after it.
        db::exec(c,
                 QStringLiteral("INSERT INTO REQUISITOCURSOIDIOMA (CodCurso, CodRequisitoTitulo, "
                                "Sequencia, CodIdioma, ValorRequisito, CodCarater, "
                                "PeriodoLetivoInicio) VALUES (:C, :T, 1, :L, 1, 1, :PI)"),
                 {{QStringLiteral("C"), curso},
                  {QStringLiteral("T"), kIdiomas},
                  {QStringLiteral("L"), idioma},
                  {QStringLiteral("PI"), kInicioAntigo}});
    }

    // An old curriculum closed in 2015 and the one in force since 2016.
    const QVariant linha = db::selectValue(
        c, QStringLiteral("SELECT MIN(CodLinha) FROM LINHAPESQUISA WHERE CodPrograma = :P"),
        {{QStringLiteral("P"), programa}});
    // The open curriculum has the higher code, and insertDemoCurriculos picks the highest code
    // among those without an end semester, so links are attached to curriculum 2. Closing that one
    // without adding another open one would leave links of these courses without a curriculum.
    const struct
    {
        int codigo;
        const char* nome;
        int inicio;
        // The only mark of a curriculum in force; the end date, the end semester and the length of
        // the activity list depend on it.
        QVariant fim;
    } curriculos[] = {{1, "Currículo 2004", kInicioAntigo, kFimAntigo},
                      {2, "Currículo 2016", kInicioNovo, nulo()}};
    for (const auto& k : curriculos) {
        const bool vigente = k.fim.isNull();
        // Area 1 is named only if the program has areas, in which case the loop above has already
        // tied it to the course; otherwise the column stays null.
        db::exec(c,
                 QStringLiteral("INSERT INTO CURRICULOPG (CodCurso, CodCurriculoPG, "
                                "NomeCurriculo, DataInicio, DataFim, CodTipoSituacao, "
                                "PeriodoLetivoInicio, PeriodoLetivoFim, CodPrograma, "
                                "CodAreaConcentracao) VALUES (:C, :K, :N, :I, :F, 'A', :PI, :PF, "
                                ":P, :A)"),
                 {{QStringLiteral("C"), curso},
                  {QStringLiteral("K"), k.codigo},
                  {QStringLiteral("N"), u8(k.nome)},
                  {QStringLiteral("I"), dt(QDate(k.inicio / 1000, 3, 1))},
                  {QStringLiteral("F"), vigente ? dt({}) : dt(QDate(k.fim.toInt() / 1000, 12, 31))},
                  {QStringLiteral("PI"), k.inicio},
                  {QStringLiteral("PF"), k.fim},
                  {QStringLiteral("P"), programa},
                  {QStringLiteral("A"), areas > 0 ? QVariant(1) : nulo()}});
        // The teaching internship came with the new curriculum.
        const int atividades = vigente ? int(std::size(kAtividades)) : 3;
        // The old curriculum takes indices 0 to 2 and the open one the whole table. Entries carry
        // the curriculum's period rather than the activity's own, and only the first, the research
        // seminar, is tied to the program's lowest research line, which is null if the program has
        // none.
        for (int i = 0; i < atividades; ++i)
            db::exec(c,
                     QStringLiteral("INSERT INTO ATIVIDADECURRICULARPG (CodCurso, "
                                    "CodCurriculoPG, CodAtividadeEnsino, PeriodoLetivoInicio, "
                                    "PeriodoLetivoFim, CodCarater, CodRequisitoTitulo, "
                                    "EtapaAconselhada, CodLinha) VALUES (:C, :K, :A, :PI, :PF, "
                                    ":R, 1, :E, :L)"),
                     {{QStringLiteral("C"), curso},
                      {QStringLiteral("K"), k.codigo},
                      {QStringLiteral("A"), codigoAtividade(programa, i)},
                      {QStringLiteral("PI"), k.inicio},
                      {QStringLiteral("PF"), k.fim},
                      {QStringLiteral("R"), kAtividades[i].carater},
                      {QStringLiteral("E"), kAtividades[i].etapa},
                      {QStringLiteral("L"), i == 0 ? linha : nulo()}});
    }
}

} // namespace

// Courses and programs must already be in the database, since the rows to fill are read from
// there. Activity types go in first, then for each course the program's activities, then the
// course's own rows, so that each step refers only to codes already written.
void insertDemoCurso(const QSqlDatabase& database)
{
    // The ordering matters beyond neatness: the program of row 0 counts as the first program, and
    // the first course listed for a program sets the orgao and level of its activities.
    const db::RowSet cursos = db::select(
        database,
        QStringLiteral("SELECT C.CodCurso, C.CodPrograma, C.CodOrgao, C.CodNivelCursoPG, "
                       "P.CodAreaConhecimento FROM CURSOPG C JOIN PROGRAMAPG P "
                       "ON P.CodPrograma = C.CodPrograma WHERE C.CodCurso BETWEEN 1 AND 10 "
                       "ORDER BY C.CodCurso"));
    // The letters are those used as tipo in kAtividades; a new letter there needs a row here.
    const struct
    {
        const char* tipo;
        const char* nome;
    } tipos[] = {{"D", "Disciplina"}, {"S", "Seminário"}, {"C", "Tópico Especial"}};
    for (const auto& t : tipos)
        db::exec(database,
                 QStringLiteral("INSERT INTO TIPOATIVIDADEENSINO (CodTipoAtivEnsino, "
                                "DenominacaoTipoAtivEnsino) VALUES (:T, :N)"),
                 {{QStringLiteral("T"), u8(t.tipo)}, {QStringLiteral("N"), u8(t.nome)}});
    for (int r = 0; r < cursos.size(); ++r) {
        const int programa = int(cursos.integer(r, QStringLiteral("CodPrograma")));
        const int orgao = int(cursos.integer(r, QStringLiteral("CodOrgao")));
        const int nivel = int(cursos.integer(r, QStringLiteral("CodNivelCursoPG")));
        // Compares programs, not rows, so every course of the first program passes true. Row 0
        // exists whenever the loop body runs.
        insereAtividades(database, programa, orgao, nivel,
                         programa == cursos.integer(0, QStringLiteral("CodPrograma")));
        // Column 4, counted from zero, is P.CodAreaConhecimento, read by position; a column added
        // before it in the SELECT would shift it.
        insereCurso(database, int(cursos.integer(r, QStringLiteral("CodCurso"))), programa, nivel,
                    cursos.value(r, 4).toString());
    }
}

} // namespace schema
