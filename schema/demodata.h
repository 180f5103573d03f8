#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace schema {

// Person code of the demonstration administrator (the "gerencia" group, unit 1
// with scope "H"); it is also the identification typed at the login.
constexpr qlonglong kDemoAdminCode = 1001;
// The program whose logo the demonstration keeps beside the university's coat of arms.
constexpr int kDemoLogoProgram = 200;

// Fills freshly created databases with the demonstration data set: a tree of
// units, a few hundred persons and servants, the groups, applications, rights
// and scopes of the system, chamber members and an administrator. The demo
// users' passwords are all set to the given password. All or nothing.
void loadDemoData(const QSqlDatabase& database, const QString& password);
// The same inside the caller's transaction (the schema builder's).
void fillDemoData(const QSqlDatabase& database, const QString& password);
// One legal-instrument document template with the three standard merge fields.
void insertDemoModelos(const QSqlDatabase& database);

// The coat of arms (unit 1) and one program's logo, for the report headers.
void insertDemoLogos(const QSqlDatabase& database);

// Kinds of legal instruments and a few instruments.
void insertDemoDiplomaLegal(const QSqlDatabase& database);
// The reference tables, event types and help texts.
void insertDemoApoio(const QSqlDatabase& database);

// Academic periods, knowledge areas, programs, courses, editions, classes and
// level title requirements.
void insertDemoPeriodos(const QSqlDatabase& database);

// Areas, research lines and projects, evaluations, associated units and
// approval indices of the first demonstration programs.
void insertDemoPrograma(const QSqlDatabase& database);

// Concentration and related areas, evaluations, title requirements, curricula
// and their activities of the stricto-sensu demonstration courses; the
// activities with their period versions, course levels and syllabi, and the
// names of the activity kinds.
void insertDemoCurso(const QSqlDatabase& database);
// The CAPES complement texts of two base years of the first program.
void insertDemoCapes(const QSqlDatabase& database);
// Countries, states and their cities.
void insertDemoLugares(const QSqlDatabase& database);

// Coordinators of the lato-sensu editions, students of their classes and
// the registrations that ended their course.
void insertDemoLato(const QSqlDatabase& database);

// Prerequisite sets and groups of the demonstration activities, for the
// periods their curricula list them from; each set ends where the next starts.
void insertDemoPreRequisitos(const QSqlDatabase& database);
// The alternative-activity and ingress groups of the courses' current
// curricula (after the places).
void insertDemoGrupos(const QSqlDatabase& database);

// The bond types and a few persons from outside the university.
void insertDemoVinculos(const QSqlDatabase& database);
// Credentialing requests and their histories, notes of external persons, the
// first external institution's address and a scholarship programme (after the
// bond types and the persons from outside).
void insertDemoCredenciamento(const QSqlDatabase& database);
// Civil states, schooling, and the special needs and alternative contacts of
// a few persons (after the reference tables and the places).
void insertDemoPessoas(const QSqlDatabase& database);
// Stricto-sensu students of several units, some with photos; ALUNO for every
// linked person; the activity situations.
void insertDemoAlunos(const QSqlDatabase& database);
// One activity of each kind on the first demonstration students' newest links.
void insertDemoAtividades(const QSqlDatabase& database);
// Advisings of the first students of unit 200, with a scope-7 request (after
// the students and the credentialings).
void insertDemoOrientacao(const QSqlDatabase& database);
// The curricula the stricto-sensu links follow (after the students).
void insertDemoCurriculos(const QSqlDatabase& database);
// Language proficiencies of a few students, the batch entry's institution and
// the proficiency office's organ with one registration (after the students).
void insertDemoProficiencia(const QSqlDatabase& database);
// The proficiency reports' registrations, vouchers and fees of 2026/2.
void insertDemoInscricoesProficiencia(const QSqlDatabase& database);
// Class offerings of the last periods with the first students' enrolments
// and history rows, academic activities, external credits and a proficiency
// office test passed before an ingress (after the proficiencies).
void insertDemoHistorico(const QSqlDatabase& database);
// A language test and an external credit the first history with an external
// credit does not hold yet (after the histories).
void insertDemoHistoricoCurso(const QSqlDatabase& database);
// The enrolment's event types, class calendars, a web enrolment running, and
// special, other-program and thesis enrolments (after the histories).
void insertDemoMatricula(const QSqlDatabase& database);
// Nested class calendars of the university, a centre and its programs.
void insertDemoEventos(const QSqlDatabase& database);
void insertDemoConceitos(const QSqlDatabase& database);
// Students to enrol by class: regular, special and of another unit.
void insertDemoPorTurma(const QSqlDatabase& database);

// The external institutions students come from (units 9001 and 9002) and
// special, post-doctoral and sandwich students with their enrolment rows
// (after the students and the projects).
void insertDemoEspeciais(const QSqlDatabase& database);
// A special, a post-doctoral and a sandwich student of one program with their
// classes and supervisors (after the histories and the credentialings).
void insertDemoEspeciaisHistorico(const QSqlDatabase& database);
// Special students to admit as regular ones and a student of another unit's
// course in a program's classes, on persons of their own (after the histories).
void insertDemoRegular(const QSqlDatabase& database);
// Weekdays and the lists of classes, a class for every offering, and classes
// offered in several periods with timetables in rooms and enrolments (after
// the histories).
void insertDemoTurmas(const QSqlDatabase& database);
// Two teachers, a lecturer and a 3-credit plan on an open offering of class B
// (after the classes).
void insertDemoFechamento(const QSqlDatabase& database);
// Two classes with offerings for the class selection tree (after the activities).
void insertDemoArvoreTurma(const QSqlDatabase& database);
// An inherited timetable, the teachers of offerings and a speaker (after the
// classes, the credentialings and the collaborators).
void insertDemoTurmaAbas(const QSqlDatabase& database);
// Teaching plans, didactic resources, an aggregating class with teachers and
// the class calendar of the next period (after the enrolments).
void insertDemoTurmaPlano(const QSqlDatabase& database);
// Thesis students enrolled over several periods and a project committee.
void insertDemoTese(const QSqlDatabase& database);
// Special-period offerings of a program with their calendar, and the persons
// responsible for its activities (after the teaching plans).
void insertDemoRelAtividades(const QSqlDatabase& database);
// One class of the unit with the next period's calendar offered there already
// (after the teaching plans).
void insertDemoOferecimento(const QSqlDatabase& database);
// Details of the second program's first line project (team with expired
// activities, external team, institutions, keywords, addresses, evaluations,
// attachments, a quota link), an isolated project of the first program and
// the commissions that evaluate them (after the programs, persons and
// external institutions).
void insertDemoProjetos(const QSqlDatabase& database);
// Students for the registration and card sheets: long names, a JPEG and an
// empty photo, short CPFs (after the students).
void insertDemoFichas(const QSqlDatabase& database);
// The stricto-sensu student lists: two courses of active and left students
// and special students; after insertDemoFichas.
void insertDemoAlunosStricto(const QSqlDatabase& database);
// Students of the yearly graduate summary in 2025 (after the card sheets).
void insertDemoResumo(const QSqlDatabase& database);
// A thesis enrolment of another level with advisors and committee, an
// excluded one, internships with and without grade and credits, the needs
// of a student who left (after the thesis enrolments and internships).
void insertDemoFormacao(const QSqlDatabase& database);
// demoaproveitamento.cpp: grade values before 2025 and graded lines of every kind.
void insertDemoAproveitamento(const QSqlDatabase& database);

// The collaboration types, the servants' categories and bonds, a retired
// servant, a scholarship programme and collaborators of each kind.
void insertDemoColaboradores(const QSqlDatabase& database);
// Modalities, end reasons, banks, branches and currencies; funding programs
// of this system and of another, scholarship programs with values and target
// public, scholarships and their occupations by students (after the
// students and the collaborators).
void insertDemoBolsas(const QSqlDatabase& database);
// The scholarship reports' own rows; after insertDemoBolsas.
void insertDemoRelatoriosBolsas(const QSqlDatabase& database);
// Foreign students with visas, some gone on leave or withdrawn.
void insertDemoEstrangeiros(const QSqlDatabase& database);
// Advisings at the three stricto levels in two programs, co-advised and defended.
void insertDemoRelOrientacoes(const QSqlDatabase& database);
// The course transcript's two students (schema/demotranscricao.cpp).
void insertDemoTranscricao(const QSqlDatabase& database);
// The civil state and schooling of the demonstration person of that index.
int demoEstadoCivil(int indice);
int demoEscolaridade(int indice);

// Researchers, keywords, knowledge areas, sectors and a group of the research
// lines, and more isolated projects (after the projects).
void insertDemoLinhas(const QSqlDatabase& database);
// A credentialing request of the demonstration, last changed on `data` by
// the administrator; scope 4 names the level group 1.
struct PedidoDemo
{
    int codigo;
    qlonglong pessoa, externa; // 0: none
    int orgao, vinculo, escopo;
    int origem; // 0: none
    QDate data;
};
void inserePedidoDemo(const QSqlDatabase& database, const PedidoDemo& pedido);
// The Chamber's pending opinions and diligences; after insertDemoCredenciamento.
void insertDemoParecer(const QSqlDatabase& database);
// The general extraction's and the turnstile's rows; last.
void insertDemoExtracao(const QSqlDatabase& database);
// A kind-8 centre with a specialization course, a program without area.
void insertDemoTotaisOrgao(const QSqlDatabase& database);
// Credentialings to renew or end, a renewal pending, a decredentialing refused.
void insertDemoRecredenciamento(const QSqlDatabase& database);
void insertDemoLatoAlunos(const QSqlDatabase& database);
// Requests in diligence, refused, cancelled, altered and awaiting, with
// statements and documents; after insertDemoRecredenciamento.
void insertDemoSolicitacoes(const QSqlDatabase& database);

// Advisings of several programs, advisors and scopes for the advising
// statistics (after the advisings and the credentialings).
void insertDemoEstatistica(const QSqlDatabase& database);

// Credentialings of several bonds and programs and a final committee, for
// the credentialed-faculty reports.
void insertDemoCredenciados(const QSqlDatabase& database);

// The attestations' bond kinds and students enrolled by each proof.
void insertDemoAtestados(const QSqlDatabase& database);
// Level-2 classes with their teachers and departments, credentialings and
// invited collaborations for the faculty vacancy, professors and
// collaborators reports.
void insertDemoVagasDocente(const QSqlDatabase& database);
// The transcripts' students: two course links with a thesis; a student without a
// course in two units.
void insertDemoHistoricos(const QSqlDatabase& database);
// Degree requirements of every kind, a curriculum with an alternative group,
// achievements, defences and a level change of two applied mathematics
// courses (after the credentialings and the curricula).
void insertDemoRequisitos(const QSqlDatabase& database);

} // namespace schema
