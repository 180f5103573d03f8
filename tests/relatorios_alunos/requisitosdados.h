/*
 * Writes the rows a degree-requirement test needs through one small builder class that shares the
 * caller's connection. base() goes first, since the other methods use the course, periods and code
 * tables it fills. Then come the requirements and the curriculum, the students, and what each of
 * them achieved. Student rows hang together by person, link 1 and a history or activity number
 * that the caller picks and has to keep distinct. Most optional codes use 0 for "none" and are
 * stored as NULL.
 */
#pragma once

// Degree requirements of the master's course 20 (level 1, unit 200) and what
// its students achieved, written one row at a time. The chosen period is
// 2024/1 (2024012); 2023/2 (2023022) is the one before.

#include "platform/db/sql.h"
#include "tests/support/construtores.h"

#include <QDate>
#include <QVariant>

namespace requisitos {

constexpr qlonglong kCurso = 20;
// Period codes begin with the year and then the order within it, so comparing them as numbers
// follows time: 2023022 is below 2024012.
constexpr qlonglong kPeriodo = 2024012;
// This is the default start for requirements and classes and the fixed start of the curriculum, so
// whatever a test does not date itself already holds before the chosen period.
constexpr qlonglong kAnterior = 2023022;

// A null that keeps its integer type, used wherever an optional code or end period is left out, so
// the column becomes NULL and not 0.
inline QVariant nulo()
{
    return QVariant(QMetaType::fromType<qlonglong>());
}

class Dados
{
public:
    // A QSqlDatabase is a handle, and copies of it refer to the same connection, so the rows land
    // where the caller's own queries look.
    explicit Dados(QSqlDatabase db) : m_db(std::move(db)) {}

    // Unit, program, level, course, periods and the reference tables.
    void base()
    {
        using testsupport::insere;
        insere(m_db, testsupport::Unidade{.codigo = 200,
                                          .nome = QString::fromUtf8("Programa de Física")});
        exec("INSERT INTO TIPOPERIODO (CodTipoPeriodo, SiglaPeriodo, OrdemPeriodo, "
             "DenominacaoTipoPeriodo) VALUES (1, 'S', 1, 'Semestral')");
        // The closing bracket is cut off so that the two columns shared by all periods can be
        // appended: "(2024012, 2024, 1)" becomes "(2024012, 2024, 1, 'S', 1)". The last 1 is the
        // period type inserted just above.
        for (const char* p : {"(2023012, 2023, 1)", "(2023022, 2023, 2)", "(2024012, 2024, 1)",
                              "(2024022, 2024, 2)"})
            exec(QByteArray("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, AnoPeriodo, "
                            "OrdemPeriodo, SiglaPeriodo, CodTipoPeriodo) VALUES ") +
                 QByteArray(p).chopped(1) + ", 'S', 1)");
        exec("INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao, PeriodoLetivoPrograma) VALUES "
             "(2, 200, 2023022)");
        exec("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, AmbitoNivelCursoPG) "
             "VALUES (1, 'Mestrado', 'S')");
        // Program 2 and level 1 are the rows inserted just before, and requisitoNivel writes to
        // that same level 1.
        insere(m_db, testsupport::Curso{.codigo = kCurso,
                                        .nome = QString::fromUtf8("Mestrado em Física"),
                                        .programa = 2,
                                        .nivel = 1,
                                        .orgao = 200});
        // The requirement types run from 1 to 7, so these are the values to pass as tipo to
        // requisitoCurso and requisitoNivel.
        for (int t = 1; t <= 7; ++t)
            db::exec(m_db,
                     QStringLiteral("INSERT INTO TIPOREQUISITOTITULO (CodRequisitoTitulo) "
                                    "VALUES (:T)"),
                     {{QStringLiteral("T"), t}});
        // The codes for the relacao argument of cursa: 2 for a pass, 6 for a fail, 10 for a
        // dispensation.
        exec("INSERT INTO TIPORELACAO (TipoRelacao, DenominacaoTipoRelacao) VALUES "
             "(2, 'Aprovado'), (6, 'Reprovado'), (10, 'Dispensado')");
        exec("INSERT INTO IDIOMA (CodIdioma, NomeIdioma) VALUES (1, 'Inglês'), (2, 'Francês')");
        // The only two stages that exist, and so the only ones projeto can refer to.
        exec("INSERT INTO ETAPAPROJETOALUNOPG (CodEtapaProjetoAlunoPG) VALUES (6), (7)");
        exec("INSERT INTO TIPORECITAL (CodTipoRecital) VALUES (1), (2)");
        exec("INSERT INTO CARATER (CodCarater, DenominacaoCarater) VALUES (1, 'Obrigatória'), "
             "(2, 'Alternativa'), (3, 'Eletiva')");
    }

    // Creates the person and the link to the course together. The methods that record achievements
    // write to link 1, so a student made with another seq is not reached by them. The default
    // ingress, 1 August 2023, is also the DataInicio that requisitoNivel stores.
    void aluno(qlonglong pessoa, const char* nome, const QDate& ingresso = {2023, 8, 1},
               qlonglong seq = 1)
    {
        db::exec(m_db,
                 QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, NomeConsulta) "
                                "VALUES (:P, :N, :N)"),
                 {{QStringLiteral("P"), pessoa}, {QStringLiteral("N"), QString::fromUtf8(nome)}});
        db::exec(m_db,
                 QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                "CodCurso, DataIngresso) VALUES (:P, :S, :C, :D)"),
                 {{QStringLiteral("P"), pessoa},
                  {QStringLiteral("S"), seq},
                  {QStringLiteral("C"), kCurso},
                  {QStringLiteral("D"), ingresso}});
    }

    // A carater or fim of 0 is stored as NULL, meaning no character and no end. requisitoCurso(1,
    // 1, 24) is in force from 2023/2 onwards, while passing kAnterior as fim gives one that ended
    // just before the chosen period.
    void requisitoCurso(int tipo, int seq, int valor, int carater = 0, qlonglong inicio = kAnterior,
                        qlonglong fim = 0)
    {
        db::exec(m_db,
                 QStringLiteral("INSERT INTO REQUISITOCURSO (CodCurso, CodRequisitoTitulo, "
                                "Sequencia, ValorRequisito, CodCarater, PeriodoLetivoInicio, "
                                "PeriodoLetivoFim) VALUES (:C, :T, :S, :V, :K, :I, :F)"),
                 {{QStringLiteral("C"), kCurso},
                  {QStringLiteral("T"), tipo},
                  {QStringLiteral("S"), seq},
                  {QStringLiteral("V"), valor},
                  {QStringLiteral("K"), carater ? QVariant(carater) : nulo()},
                  {QStringLiteral("I"), inicio},
                  {QStringLiteral("F"), fim ? QVariant(fim) : nulo()}});
    }

    // The type is fixed at 2, so seq has to be that of a row made with requisitoCurso(2, seq,
    // ...). One call adds one language, and several calls with the same seq give that requirement
    // several.
    void idiomaRequisito(int seq, int idioma)
    {
        db::exec(m_db,
                 QStringLiteral("INSERT INTO REQUISITOCURSOIDIOMA (CodCurso, CodRequisitoTitulo, "
                                "Sequencia, CodIdioma) VALUES (:C, 2, :S, :I)"),
                 {{QStringLiteral("C"), kCurso},
                  {QStringLiteral("S"), seq},
                  {QStringLiteral("I"), idioma}});
    }

    // The counterpart of requisitoCurso for the whole level 1 instead of course 20. It takes no
    // character, and a fim of 0 again means no end.
    void requisitoNivel(int tipo, int seq, int valor, qlonglong inicio = kAnterior,
                        qlonglong fim = 0)
    {
        db::exec(m_db,
                 QStringLiteral("INSERT INTO REQUISITONIVELCURSOPG (CodNivelCursoPG, "
                                "CodRequisitoTitulo, NrSeqRequisito, DataInicio, ValorRequisito, "
                                "PeriodoLetivoInicio, PeriodoLetivoFim) VALUES (1, :T, :S, "
                                "'2023-08-01', :V, :I, :F)"),
                 {{QStringLiteral("T"), tipo},
                  {QStringLiteral("S"), seq},
                  {QStringLiteral("V"), valor},
                  {QStringLiteral("I"), inicio},
                  {QStringLiteral("F"), fim ? QVariant(fim) : nulo()}});
    }

    // The abbreviation is the first three letters in capitals, "Harmonia" giving "HAR". The cut is
    // made after the conversion to QString, so it counts characters and cannot split an accented
    // letter. Names that begin alike share an abbreviation.
    void atividade(int codigo, const char* nome, int creditos)
    {
        db::exec(m_db,
                 QStringLiteral("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, "
                                "NomeAtividadeEnsino, SiglaAtividadeEnsino, NrCreditosVigente) "
                                "VALUES (:A, :N, :S, :C)"),
                 {{QStringLiteral("A"), codigo},
                  {QStringLiteral("N"), QString::fromUtf8(nome)},
                  {QStringLiteral("S"), QString::fromUtf8(nome).left(3).toUpper()},
                  {QStringLiteral("C"), creditos}});
    }

    // A class of the activity taken in the period with that relation.
    void cursa(qlonglong pessoa, int historico, int atividade, int relacao,
               qlonglong periodo = kAnterior, const char* conceito = "A")
    {
        // One parameter set serves both inserts, although the first uses neither :R nor :K. The
        // history row and the enrolment row must agree on person, link, period, activity, class
        // 'A' and number 1, because the enrolment row does not carry the history number. Only the
        // enrolment row holds the relation and the grade. Keep historico at 100 or less, as
        // acompanha uses the numbers from 101 up.
        const db::Params p{
            {QStringLiteral("P"), pessoa},   {QStringLiteral("H"), historico},
            {QStringLiteral("PL"), periodo}, {QStringLiteral("A"), atividade},
            {QStringLiteral("R"), relacao},  {QStringLiteral("K"), QString::fromLatin1(conceito)}};
        db::exec(m_db,
                 QStringLiteral("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, "
                                "NrSeqAlunoCursoPG, NrSeqHistoricoCurso, PeriodoLetivoValidade, "
                                "CodAtividadeEnsino, CodTurma, NrSeqTurma) VALUES (:P, 1, :H, "
                                ":PL, :A, 'A', 1)"),
                 p);
        db::exec(m_db,
                 QStringLiteral("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, "
                                "PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                                "NrSeqAlunoCursoPG, TipoRelacao, Conceito) VALUES (:P, :PL, :A, "
                                "'A', 1, 1, :R, :K)"),
                 p);
    }

    // Curriculum 1 of the course, from 2023/2, ended in `fim` when given.
    void curriculo(const char* nome, qlonglong fim = 0)
    {
        // The curriculum code is fixed at 1, and naGrade, grupo and segueCurriculo all write that
        // same 1, so a test has one curriculum to work with.
        db::exec(m_db,
                 QStringLiteral("INSERT INTO CURRICULOPG (CodCurso, CodCurriculoPG, NomeCurriculo, "
                                "PeriodoLetivoInicio, PeriodoLetivoFim) VALUES (:C, 1, :N, "
                                ":I, :F)"),
                 {{QStringLiteral("C"), kCurso},
                  {QStringLiteral("N"), QString::fromUtf8(nome)},
                  {QStringLiteral("I"), kAnterior},
                  {QStringLiteral("F"), fim ? QVariant(fim) : nulo()}});
    }

    // A grupo of 0 is stored as NULL and leaves the activity outside any alternative group.
    // Another value should be the codigo of a group made with grupo().
    void naGrade(int atividade, int carater, int grupo = 0)
    {
        db::exec(m_db,
                 QStringLiteral("INSERT INTO ATIVIDADECURRICULARPG (CodCurso, CodCurriculoPG, "
                                "CodAtividadeEnsino, PeriodoLetivoInicio, CodCarater, "
                                "CodGrupoAlternativo) VALUES (:C, 1, :A, :I, :K, :G)"),
                 {{QStringLiteral("C"), kCurso},
                  {QStringLiteral("A"), atividade},
                  {QStringLiteral("I"), kAnterior},
                  {QStringLiteral("K"), carater},
                  {QStringLiteral("G"), grupo ? QVariant(grupo) : nulo()}});
    }

    // An alternative group of the curriculum: the first `atividades` classes
    // taken of it count as obligatory.
    void grupo(int codigo, int atividades, int carater)
    {
        // The group's credits are fixed at 4; only the number of activities and the character vary
        // from test to test.
        db::exec(m_db,
                 QStringLiteral("INSERT INTO GRUPOALTERNATIVOPG (CodCurso, CodCurriculoPG, "
                                "CodGrupoAlternativo, NrAtividades, CodCarater, NrCreditos) "
                                "VALUES (:C, 1, :G, :N, :K, 4)"),
                 {{QStringLiteral("C"), kCurso},
                  {QStringLiteral("G"), codigo},
                  {QStringLiteral("N"), atividades},
                  {QStringLiteral("K"), carater}});
    }

    // Ties link 1 of the student to curriculum 1 from 2023/2 on, the period in which curriculo
    // starts it.
    void segueCurriculo(qlonglong pessoa)
    {
        db::exec(m_db,
                 QStringLiteral("INSERT INTO ALUNOCURRICULOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                "CodCurso, CodCurriculoPG, PeriodoLetivoInicio) VALUES (:P, 1, "
                                ":C, 1, :I)"),
                 {{QStringLiteral("P"), pessoa},
                  {QStringLiteral("C"), kCurso},
                  {QStringLiteral("I"), kAnterior}});
    }

    // This changes rows that aluno has made, so it has to come after it; with no such student it
    // changes nothing and reports nothing. It filters by person alone, so each link the person has
    // gets the same credits.
    void aproveitamento(qlonglong pessoa, int creditos)
    {
        db::exec(m_db,
                 QStringLiteral("UPDATE ALUNOCURSOPG SET AproveitamentoCreditos = :C WHERE "
                                "CodPessoa = :P"),
                 {{QStringLiteral("P"), pessoa}, {QStringLiteral("C"), creditos}});
    }

    // An accompanied activity with its history row: individual work,
    // internship, thesis project, exam or recital hang on it.
    void acompanha(qlonglong pessoa, int nr)
    {
        const db::Params p{{QStringLiteral("P"), pessoa}, {QStringLiteral("N"), nr}};
        db::exec(m_db,
                 QStringLiteral("INSERT INTO ACOMPANHAATIVIDADEENSINOPG (CodPessoa, "
                                "NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade) VALUES (:P, 1, :N)"),
                 p);
        // The history number is derived as 100 + nr, so activity 3 gets history row 103. This
        // keeps it apart from the low numbers that tests give to cursa and proficiencia.
        db::exec(m_db,
                 QStringLiteral("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, "
                                "NrSeqAlunoCursoPG, NrSeqHistoricoCurso, NrSeqAcompanhaAtividade) "
                                "VALUES (:P, 1, 100 + :N, :N)"),
                 p);
    }

    void trabalho(qlonglong pessoa, int nr, const char* conceito, int creditos)
    {
        // The accompanied activity is created here, so a test does not call acompanha itself for
        // the same nr. Works and projects of one student draw on the same numbers: after trabalho
        // with nr 1, a projeto needs another one.
        acompanha(pessoa, nr);
        db::exec(m_db,
                 QStringLiteral("INSERT INTO TRABALHOINDIVIDUALPG (CodPessoa, NrSeqAlunoCursoPG, "
                                "NrSeqAcompanhaAtividade, Conceito, Credito) VALUES (:P, 1, :N, "
                                ":K, :C)"),
                 {{QStringLiteral("P"), pessoa},
                  {QStringLiteral("N"), nr},
                  {QStringLiteral("K"), QString::fromLatin1(conceito)},
                  {QStringLiteral("C"), creditos}});
    }

    // A project at a stage: 7 thesis, 6 dissertation.
    void projeto(qlonglong pessoa, int nr, int etapa)
    {
        // The activity row goes first because the project row refers to it by person, link and nr.
        acompanha(pessoa, nr);
        db::exec(m_db,
                 QStringLiteral("INSERT INTO PROJETOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                "NrSeqAcompanhaAtividade, CodEtapaProjetoAlunoPG) VALUES (:P, 1, "
                                ":N, :E)"),
                 {{QStringLiteral("P"), pessoa},
                  {QStringLiteral("N"), nr},
                  {QStringLiteral("E"), etapa}});
    }

    // Records a language as passed, with proficiency number 1, so one call per student and
    // language. The caller picks the history number, which must differ from those given to cursa
    // and from the 100 + nr of acompanha.
    void proficiencia(qlonglong pessoa, int idioma, int historico)
    {
        const db::Params p{{QStringLiteral("P"), pessoa},
                           {QStringLiteral("I"), idioma},
                           {QStringLiteral("H"), historico}};
        db::exec(m_db,
                 QStringLiteral("INSERT INTO PROFICIENCIAIDIOMAPG (CodPessoa, NrSeqAlunoCursoPG, "
                                "CodIdioma, NrSeqProficienciaPG, Proficiente) VALUES (:P, 1, :I, "
                                "1, 'S')"),
                 p);
        // The history row finds its proficiency through the language and the number 1, so both
        // inserts have to keep the same pair.
        db::exec(m_db,
                 QStringLiteral("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, "
                                "NrSeqAlunoCursoPG, NrSeqHistoricoCurso, CodIdioma, "
                                "NrSeqProficienciaPG) VALUES (:P, 1, :H, :I, 1)"),
                 p);
    }

private:
    // For statements without parameters. The text is read as UTF-8, which keeps accented values
    // such as 'Inglês' and 'Obrigatória' intact.
    void exec(const QByteArray& sql) { db::exec(m_db, QString::fromUtf8(sql)); }

    QSqlDatabase m_db;
};

} // namespace requisitos
