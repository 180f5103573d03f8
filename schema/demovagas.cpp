// Demonstration rows of the faculty vacancy, professors and invited
// collaborators reports: level-2 classes of Matemática (200) and Ecologia
// (230) in 2006 and 2007 with one- and two-teacher classes, a teacher of
// type "4", a cancelled class and one without students; the teachers as
// servants of categories 15 to 18 in two departments; credentialings of the
// three bonds and two scopes in Ecologia, one person twice with one bond and
// an external person; collaborations of each kind with process, opinion,
// employer and remarks, some ended.
#include "platform/db/sql.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

#include <QDate>

namespace schema {

using demo::dt;
using demo::u8;

namespace {

// The teachers: person, name, servant registration, category, department.
const struct
{
    // Rows are filled by position, so a field added in the middle shifts the values after it. The
    // person codes are repeated by hand in turmas and credenciamentos, so a code changed here must
    // change there too.
    int pessoa;
    const char* nome;
    int matricula, categoria, lotacao;
} kDocentes[] = {{7560, "Helena Martins Prado", 57560, 15, 100},
                 {7561, "Otávio Ribeiro Leal", 57561, 16, 100},
                 {7562, "Lúcia Campos Teixeira", 57562, 17, 130},
                 {7563, "Rafael Nunes Barros", 57563, 15, 130},
                 {7564, "Sônia Freitas Moura", 57564, 18, 130}};

// Writes one person, for docentes and for colaboracoes. NomeConsulta is derived from the name, so
// "Helena Martins Prado" gets "HELENA MARTINS PRADO" as its search form. The insert does not look
// for an existing row, so the caller must bring a code that is still free.
void pessoaVagas(const QSqlDatabase& c, int codigo, const QString& nome)
{
    db::exec(c,
             QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, NomeConsulta, "
                            "Nacionalidade) VALUES (:C, :N, :Q, 'B')"),
             {{QStringLiteral("C"), codigo},
              {QStringLiteral("N"), nome},
              {QStringLiteral("Q"), nome.toUpper()}});
}

// Turns each entry of kDocentes into three linked rows: the person, the servant who points to it
// by CodPessoa, and the functional data that point to the servant by MatriculaServidor. The order
// follows those references, so a row is written after the one it names.
void docentes(const QSqlDatabase& c)
{
    for (const auto& d : kDocentes) {
        pessoaVagas(c, d.pessoa, u8(d.nome));
        db::exec(c,
                 QStringLiteral("INSERT INTO ADMINI.SERVIDOR (MatriculaServidor, CodPessoa) "
                                "VALUES (:M, :P)"),
                 {{QStringLiteral("M"), d.matricula}, {QStringLiteral("P"), d.pessoa}});
        // The single parameter L fills both Lotacao and LocalExercicio, so the teachers work in
        // the department they belong to. Each has just one bond, number 1, in effect since 1 March
        // 2001 and so before the first class of 2006.
        db::exec(c,
                 QStringLiteral("INSERT INTO ADMINI.DADOFUNCIONAL (MatriculaServidor, NrVinculo, "
                                "DataEfetivoExercicioQorva, CodCategoria, Lotacao, "
                                "LocalExercicio) VALUES (:M, 1, :E, :K, :L, :L)"),
                 {{QStringLiteral("M"), d.matricula},
                  {QStringLiteral("E"), QDate(2001, 3, 1)},
                  {QStringLiteral("K"), d.categoria},
                  {QStringLiteral("L"), d.lotacao}});
    }
}

// Writes the classes with their plans, students and teachers. TURMA holds a class once, while
// HISTORICOTURMA holds it once per period: 9071 V1 has one TURMA row starting in 2006012 and two
// history rows, for 2006012 and 2007012. A new class therefore needs an entry in both lists below,
// but a further period of an existing one goes into classes alone.
void turmas(const QSqlDatabase& c)
{
    // Classes: activity, class, period, cancelled, plan credits, students.
    const struct
    {
        int atividade;
        const char* turma;
        int periodo;
        const char* cancelada;
        // Zero means that no row is written, not a row holding zero. Without a plan row, the
        // credits of a graded line come from DISCIPLINATEMPORAL or else from the activity itself,
        // through the COALESCE in partes; 9011 V1 has its plan's 4, while 9011 V2 goes that way.
        int creditos, alunos;
    } classes[] = {{9011, "V1", 2006012, "N", 4, 5},
                   {9012, "V1", 2006022, "N", 0, 0},
                   {9011, "V2", 2006022, "S", 0, 2},
                   {9071, "V1", 2006012, "N", 0, 3},
                   {9071, "V1", 2007012, "N", 3, 2}};
    // The classes, each from its first period.
    for (const auto& [atividade, turma, inicio] :
         {std::tuple{9011, "V1", 2006012}, std::tuple{9011, "V2", 2006022},
          std::tuple{9012, "V1", 2006022}, std::tuple{9071, "V1", 2006012}})
        db::exec(c,
                 QStringLiteral("INSERT INTO TURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                                "PeriodoLetivoInicio, NrSemanas, IndicadorAgregacao, "
                                "IndicadorCargaHorariaCompleta) VALUES (:A, :T, 1, :P, 18, 'N', "
                                "'N')"),
                 {{QStringLiteral("A"), atividade},
                  {QStringLiteral("T"), QLatin1String(turma)},
                  {QStringLiteral("P"), inicio}});
    // The order of the statements matters: the last one copies the enrolments of this class and
    // period into the course history, so it must run after the enrolment insert. It numbers a row
    // with the person's highest number plus one, which works because the enrolment insert gives a
    // person one row per class. Two rows for a person within one statement would both read the
    // same maximum and get the same number.
    for (const auto& t : classes) {
        // The activity, class and period identify the row in the four statements of the loop. The
        // enrolment and history inserts take these three parameters as they are; the class
        // sequence is the fixed 1 in the SQL text.
        const db::Params chave{{QStringLiteral("A"), t.atividade},
                               {QStringLiteral("T"), QLatin1String(t.turma)},
                               {QStringLiteral("P"), t.periodo}};
        db::Params p = chave;
        p.insert(QStringLiteral("X"), QLatin1String(t.cancelada));
        // A cancelled class keeps its history row and is marked by the indicator alone. 9011 V2 is
        // written with "S" and still receives its two students and a teacher, which gives the
        // reports a cancelled class that is not empty.
        db::exec(c,
                 QStringLiteral("INSERT INTO HISTORICOTURMA (CodAtividadeEnsino, CodTurma, "
                                "NrSeqTurma, PeriodoLetivoValidade, NrVagasOferecidas, "
                                "IndicadorCancelamento) VALUES (:A, :T, 1, :P, 20, :X)"),
                 p);
        // For the five entries this holds twice: 9011 V1 in 2006012 with 4 credits and 9071 V1 in
        // 2007012 with 3.
        if (t.creditos) {
            // Starting again from the key drops X, which the plan statement has no placeholder
            // for.
            p = chave;
            p.insert(QStringLiteral("N"), t.creditos);
            // The enrolment insert after this one takes persons in code order and the lowest link
            // number of each, so classes share students: the two of 9011 V2 are also the first two
            // of the five in 9011 V1. LIMIT is an upper bound, and with fewer persons in
            // ALUNOCURSOPG a class simply gets fewer.
            db::exec(c,
                     QStringLiteral("INSERT INTO PLANOENSINOTURMA (CodAtividadeEnsino, CodTurma, "
                                    "NrSeqTurma, PeriodoLetivoValidade, NrCreditos) VALUES (:A, "
                                    ":T, 1, :P, :N)"),
                     p);
        }
        // The first students of the demonstration, on their first course link.
        if (t.alunos)
            db::exec(c,
                     QStringLiteral("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, "
                                    "PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, "
                                    "NrSeqTurma, NrSeqAlunoCursoPG, TipoRelacao) SELECT "
                                    "A.CodPessoa, :P, :A, :T, 1, MIN(A.NrSeqAlunoCursoPG), 6 FROM "
                                    "ALUNOCURSOPG A GROUP BY A.CodPessoa ORDER BY A.CodPessoa "
                                    "LIMIT %1")
                         .arg(t.alunos),
                     chave);
        // Their history rows, numbered on over the person.
        db::exec(c,
                 QStringLiteral("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                "NrSeqHistoricoCurso, PeriodoLetivoValidade, CodAtividadeEnsino, "
                                "CodTurma, NrSeqTurma, TipoInclusao, IndicadorFechado, "
                                "NrSeqAlunoCursoPGOrigem) SELECT M.CodPessoa, "
                                "M.NrSeqAlunoCursoPG, (SELECT COALESCE(MAX(H.NrSeqHistoricoCurso), "
                                "0) + 1 FROM HISTORICOCURSOALUNOPG H WHERE H.CodPessoa = "
                                "M.CodPessoa), M.PeriodoLetivoValidade, M.CodAtividadeEnsino, "
                                "M.CodTurma, 1, 'A', 'N', M.NrSeqAlunoCursoPG FROM "
                                "HISTORICOMATRICULATURMAPG M WHERE M.CodAtividadeEnsino = :A AND "
                                "M.CodTurma = :T AND M.PeriodoLetivoValidade = :P"),
                 chave);
    }

    // Teachers: person, activity, class, period, type, weekly hours.
    const QVariant nada;
    // These entries repeat the activity, class and period of classes above and must match them to
    // meet the same class. 9011 V1, 9012 V1 and the 2006 offer of 9071 V1 have two teachers, the
    // other two offers have one.
    const struct
    {
        int pessoa, atividade;
        const char* turma;
        int periodo;
        const char* tipo;
        // QVariant rather than int, so that hours can be absent: Otávio has 2 theoretical hours
        // and a null for the practical ones, whereas a 0 in other rows is stored as a number.
        QVariant teorica, pratica;
    } docentes[] = {
        {7560, 9011, "V1", 2006012, "1", 3, 1}, {7561, 9011, "V1", 2006012, "2", 2, nada},
        {7562, 9012, "V1", 2006022, "3", 4, 0}, {7563, 9012, "V1", 2006022, "4", 2, 0},
        {7560, 9011, "V2", 2006022, "1", 2, 0}, {7564, 9071, "V1", 2006012, "1", 4, 0},
        {7562, 9071, "V1", 2006012, "5", 1, 1}, {7564, 9071, "V1", 2007012, "3", 2, 2}};
    // The start date is worked out from the period code. 2006012 / 1000 gives the year 2006 and
    // 2006012 % 100 gives 12, so the teacher starts on 1 March 2006; 2006022 leaves 22 and starts
    // on 1 August 2006. Any ending other than 12 falls into August.
    for (const auto& d : docentes)
        db::exec(
            c,
            QStringLiteral("INSERT INTO DOCENTETURMA (CodPessoa, NrSeqDocente, "
                           "CodAtividadeEnsino, CodTurma, NrSeqTurma, PeriodoLetivoValidade, "
                           "DataInicio, CargaHorSemTeorica, CargaHorSemPratica, "
                           "CodTipoAtividadeDocente) VALUES (:C, 1, :A, :T, 1, :P, :I, :CT, "
                           ":CP, :D)"),
            {{QStringLiteral("C"), d.pessoa},
             {QStringLiteral("A"), d.atividade},
             {QStringLiteral("T"), QLatin1String(d.turma)},
             {QStringLiteral("P"), d.periodo},
             {QStringLiteral("I"), dt(QDate(d.periodo / 1000, d.periodo % 100 == 12 ? 3 : 8, 1))},
             {QStringLiteral("CT"), d.teorica},
             {QStringLiteral("CP"), d.pratica},
             {QStringLiteral("D"), QLatin1String(d.tipo)}});
}

// Writes the external person first, as request 77563 refers to code 78560, then a request and its
// history row for each entry. The teachers named here come from docentes.
void credenciamentos(const QSqlDatabase& c)
{
    db::exec(c, QStringLiteral("INSERT INTO PESSOAEXTERNAENSINO (CodPessoaExterna, "
                               "NomePessoaExterna, NomeConsulta, Instituicao) VALUES (78560, "
                               "'Marta Vidal Costa', 'MARTA VIDAL COSTA', 'Instituto Serra "
                               "Alta')"));
    // Request, person, external person, bond, scope, start, end, program.
    const struct
    {
        // One of pessoa and externa is set and the other is 0, which becomes a null in the
        // request. Person 7564 appears twice with bond 1, under scopes 1 and 4, so a report that
        // joins on person and bond alone meets two rows.
        int pedido, pessoa, externa, vinculo, escopo;
        QDate inicio, fim;
        // Unit 230 applies where an entry stops before this field; the last two entries give 200
        // instead. The field has to stay last for the shorter rows to work.
        int orgao = 230;
    } pedidos[] = {{77560, 7564, 0, 1, 1, {2006, 3, 1}, {}},
                   {77561, 7564, 0, 1, 4, {2008, 3, 1}, {}},
                   {77562, 7562, 0, 4, 1, {2006, 3, 1}, {2030, 2, 28}},
                   {77563, 0, 78560, 5, 1, {2007, 8, 1}, {2030, 7, 31}},
                   {77564, 7563, 0, 1, 1, {2004, 3, 1}, {2009, 2, 28}},
                   {77565, 7560, 0, 1, 1, {2005, 3, 1}, {}, 200},
                   {77566, 7561, 0, 4, 1, {2005, 3, 1}, {2010, 2, 28}, 200}};
    // An end written as {} is an invalid QDate, which dt turns into a null, so the credentialing
    // stays open. Request 77564 ends on 28 February 2009 and 77566 a year later, so both still
    // cover the classes of 2006 and 2007.
    for (const auto& p : pedidos) {
        db::exec(c,
                 QStringLiteral("INSERT INTO SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento, "
                                "CodPessoa, CodExaminadorExterno, CodOrgao, "
                                "CodTipoVinculoCredenciado, EscopoCredenciamento, DataUltimaAtu, "
                                "UsuarioUltimaAtu) VALUES (:S, :P, :E, :O, :V, :C, :D, :U)"),
                 {{QStringLiteral("S"), p.pedido},
                  {QStringLiteral("O"), p.orgao},
                  {QStringLiteral("P"), p.pessoa ? QVariant(p.pessoa) : demo::nulo()},
                  {QStringLiteral("E"), p.externa ? QVariant(p.externa) : demo::nulo()},
                  {QStringLiteral("V"), p.vinculo},
                  {QStringLiteral("C"), p.escopo},
                  {QStringLiteral("D"), dt(p.inicio)},
                  {QStringLiteral("U"), kDemoAdminCode}});
        // The start date serves as request date, start and last update at once, and the situation
        // is 2 for all seven requests. CodSolCredenciamento ties this row to the request written
        // just before.
        db::exec(c,
                 QStringLiteral("INSERT INTO HISTORICOSOLCREDENCIAMENTO (CodSolCredenciamento, "
                                "DataSolicitacao, SitCredenciamento, DataInicio, DataFim, "
                                "DataUltimaAtu, UsuarioUltimaAtu) VALUES (:S, :D, 2, :D, :F, :D, "
                                ":U)"),
                 {{QStringLiteral("S"), p.pedido},
                  {QStringLiteral("D"), dt(p.inicio)},
                  {QStringLiteral("F"), dt(p.fim)},
                  {QStringLiteral("U"), kDemoAdminCode}});
    }
}

// Writes a person and one collaboration for each entry. The six entries cover types 1 to 6 once
// each, and between them they mix open and ended periods, with and without employer, process,
// opinion and remarks.
void colaboracoes(const QSqlDatabase& c)
{
    const struct
    {
        int pessoa;
        const char* nome;
        int tipo, orgao;
        // An end that is not a real day would be stored as a null and make the collaboration look
        // open. The 29 February 2020 of the last entry is valid because 2020 is a leap year; the
        // same day in 2019 would not be.
        QDate inicio, fim;
        int instituicao; // 0: none
        const char *processo, *parecer, *comentario;
    } linhas[] = {{7580,
                   "Bernardo Lins Aguiar",
                   2,
                   230,
                   {2019, 3, 1},
                   {},
                   9001,
                   "23078.007580/19",
                   "Favorável",
                   "Ministra a disciplina de campo em ecologia de paisagens."},
                  {7581,
                   "Clarice Toledo Ramos",
                   3,
                   230,
                   {2016, 8, 1},
                   {2018, 7, 31},
                   9002,
                   "23078.007581/16",
                   "Favorável",
                   "Colaboração encerrada ao fim do projeto."},
                  {7582,
                   "Denis Vasconcelos",
                   5,
                   230,
                   {2021, 3, 1},
                   {},
                   9002,
                   nullptr,
                   nullptr,
                   "Coorienta dois mestrandos."},
                  {7583,
                   "Elisa Queiroz Frota",
                   6,
                   200,
                   {2020, 3, 1},
                   {},
                   9001,
                   "23078.007583/20",
                   "Ressalvas",
                   nullptr},
                  {7584,
                   "Fábio Renner Assis",
                   4,
                   230,
                   {2012, 3, 1},
                   {2013, 2, 28},
                   0,
                   nullptr,
                   nullptr,
                   nullptr},
                  {7585,
                   "Glória Pacheco Dutra",
                   1,
                   200,
                   {2018, 3, 1},
                   {2020, 2, 29},
                   0,
                   "23078.007585/18",
                   "Favorável",
                   "Servidora aposentada convidada."}};
    // Keeps an absent text apart from an empty one: a null pointer becomes a null of string type,
    // and other texts pass through u8 because they hold accented letters, as in "Favorável".
    const auto texto = [](const char* s) {
        return s ? QVariant(u8(s)) : QVariant(QMetaType::fromType<QString>());
    };
    for (const auto& l : linhas) {
        pessoaVagas(c, l.pessoa, u8(l.nome));
        // Employer and external bond go together: with an institution the bond is 1, and with 0
        // both columns are null. The start and end are bound as plain dates, while DataUltimaAtu
        // takes a date-time through dt, and the user code is bound here as text, unlike in
        // credenciamentos.
        db::exec(c,
                 QStringLiteral("INSERT INTO COLABORADOR (CodPessoa, NrSeq, DataInicio, DataFim, "
                                "CodOrgao, InstituicaoEmprego, VinculoEmpregoExterno, "
                                "NrProcesso, Parecer, Comentario, CodTipoColaborador, "
                                "UsuarioUltimaAtu, DataUltimaAtu) VALUES (:P, 1, :I, :F, :O, :E, "
                                ":V, :N, :R, :C, :T, :U, :D)"),
                 {{QStringLiteral("P"), l.pessoa},
                  {QStringLiteral("I"), l.inicio},
                  {QStringLiteral("F"),
                   l.fim.isValid() ? QVariant(l.fim) : QVariant(QMetaType::fromType<QDate>())},
                  {QStringLiteral("O"), l.orgao},
                  {QStringLiteral("E"), l.instituicao ? QVariant(l.instituicao) : demo::nulo()},
                  {QStringLiteral("V"), l.instituicao ? QVariant(1) : demo::nulo()},
                  {QStringLiteral("N"), texto(l.processo)},
                  {QStringLiteral("R"), texto(l.parecer)},
                  {QStringLiteral("C"), texto(l.comentario)},
                  {QStringLiteral("T"), l.tipo},
                  {QStringLiteral("U"), QString::number(kDemoAdminCode)},
                  {QStringLiteral("D"), dt(l.inicio)}});
    }
}

} // namespace

// Writes the whole set. The rows of ALUNOCURSOPG must be there beforehand, since turmas picks its
// students from them and would leave the classes empty without an error. The codes are fixed and
// the inserts unconditional, so this is meant for a database that does not hold these rows yet.
void insertDemoVagasDocente(const QSqlDatabase& c)
{
    // Goes first, because the class teachers and the credentialed persons are the ones written
    // here.
    docentes(c);
    turmas(c);
    credenciamentos(c);
    colaboracoes(c);
}

} // namespace schema
