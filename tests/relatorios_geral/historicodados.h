/*
 * Seeds a test database with one student's course history, so that transcript tests can expect
 * exact rows, dates and credits. cria() builds from the outside in: units, programme and course,
 * then people and their links, periods and activities, and at last the history lines, with turma()
 * writing those of the classes. tese() adds the dissertation and its committee to the same link,
 * so it must run after cria(). The keys are fixed numbers that later statements and the tests
 * repeat, so changing one means changing each place that uses it.
 */
#pragma once

// Ana (701), doctorate student of course 1 (unit 10 under 5), link 1:
//   2006/02 Topologia, enrolled, 2 credits;
//   2006/01 Análise (3-credit plan) approved, Física I (no plan nor version)
//           approved;
//   2005/02 Análise failed; Álgebra approved in her link 2 ("Validação");
//   2005/01 two extra activities of unit 20 "UFX", without origin link,
//           both equivalent to Geometria;
//   individual work graded A, without period.
// Admission credits 6; tese() adds a dissertation. Bruno (702) has a link of course 1 without
// history.

#include "platform/db/sql.h"
#include "platform/util/utf8.h"
#include "tests/support/construtores.h"

#include <QSqlDatabase>

namespace historicotest {

using util::u8;

// Works on the caller's connection: copies of a QSqlDatabase share it, so the rows are visible to
// the test at once. The one state of its own is the counter for history lines, so one object
// should make all the classes of a database.
class DadosHistorico
{
public:
    explicit DadosHistorico(QSqlDatabase database) : db(std::move(database)) {}

    // Inserts in order of dependence, each row after those whose codes it names. The codes are
    // constants, so it is meant to run once on a database without these rows.
    void cria()
    {
        using testsupport::insere;
        insere(db, testsupport::Unidade{.codigo = 5, .nome = u8("Instituto de Física")});
        insere(db, testsupport::Unidade{.codigo = 10, .nome = u8("Programa de Física")});
        insere(db, testsupport::Unidade{
                       .codigo = 20, .nome = u8("Universidade X"), .sigla = u8("UFX")});
        // The parent is set by an update once both units exist.
        exec("UPDATE ADMINI.ORGAO SET CodOrgaoReferencia = 5 WHERE CodOrgao = 10");
        insere(db, testsupport::Programa{10, 10});
        exec("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, AmbitoNivelCursoPG) "
             "VALUES (1, 'Doutorado', 'S')");
        insere(db, testsupport::Curso{
                       .codigo = 1, .nome = u8("Física"), .programa = 10, .nivel = 1, .orgao = 10});
        exec("UPDATE CURSOPG SET Titulacao = 'Doutor em Física' WHERE CodCurso = 1");
        exec("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, CPF, NrRegistroGeral, "
             "DataNascimento) VALUES (701, 'Ana Souza', 98765, '1234', '1980-05-01')");
        exec("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa) VALUES (702, 'Bruno Lima')");
        // Link 1 has 6 admission credits and starts in 2005. Link 2, inserted next, is on the same
        // course but starts a year earlier and has no such credits, so the link numbers do not
        // follow the dates.
        exec("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, DataIngresso, "
             "AproveitamentoCreditos) VALUES (701, 1, 1, '2005-03-01', 6)");
        exec("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, DataIngresso) "
             "VALUES (701, 2, 1, '2004-03-01')");
        exec("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, DataIngresso) "
             "VALUES (702, 1, 1, '2005-03-01')");
        // Year and order are cut out of the period code: "2005012" gives 2005 from its first four
        // characters and 1 from the next two, "01". The last character is used only as part of the
        // code.
        for (const char* p : {"2005012", "2005022", "2006012", "2006022"})
            db::exec(db,
                     QStringLiteral("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, AnoPeriodo, "
                                    "SiglaPeriodo, OrdemPeriodo) VALUES (:C, :A, 'S', :O)"),
                     {{QStringLiteral("C"), QLatin1String(p)},
                      {QStringLiteral("A"), QString::fromLatin1(p).left(4).toInt()},
                      {QStringLiteral("O"), QString::fromLatin1(p).mid(4, 2).toInt()}});
        // These codes are the values turma() takes as relacao.
        exec("INSERT INTO TIPORELACAO (TipoRelacao, DenominacaoTipoRelacao) VALUES "
             "(1, 'Aprovado'), (2, 'Reprovado'), (3, 'Matriculado')");
        // The current credits differ on purpose from those of a class plan: Análise has 4 here and
        // 3 in its 2006/01 plan below, so a report shows by its figure which source it used.
        exec("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, NomeAtividadeEnsino, "
             "SiglaAtividadeEnsino, NrCreditosVigente) VALUES (100, 'Análise', 'ANA', 4), "
             "(101, 'Álgebra', 'ALG', 3), (102, 'Topologia', 'TOP', 2), "
             "(103, 'Física I', 'FIS', 5), (104, 'Geometria', 'GEO', 4)");
        // The order of these five calls fixes the history numbers: Análise 2005/02 gets 1, Análise
        // 2006/01 gets 2, then Física I 3, Topologia 4 and Álgebra 5.
        turma(100, "2005022", 2, 1);
        turma(100, "2006012", 1, 1);
        exec("INSERT INTO PLANOENSINOTURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
             "PeriodoLetivoValidade, NrCreditos) VALUES (100, 'A', 1, 2006012, 3)");
        turma(103, "2006012", 1, 1);
        turma(102, "2006022", 3, 1);
        turma(101, "2005022", 1, 2);
        exec("INSERT INTO TIPOATIVIDADEEXTRA (CodTipoAtividadeExtra, TipoAtividadeExtra) "
             "VALUES (1, 'Curso')");
        // The second activity has neither type nor teacher, so both the filled and the NULL case
        // are present.
        exec("INSERT INTO HISTORICOATIVIDADEEXTRA (CodPessoa, CodAtividadeExtra, "
             "NomeAtividadeExtra, CodOrgaoInstituicao, Conceito, NrCreditos, CargaHoraria, "
             "IndicadorHistorico, PeriodoLetivoValidade, CodTipoAtividadeExtra, NomeDocente) "
             "VALUES (701, 1, 'de Verão', 20, 'A', 2, 30, 'S', 2005012, 1, 'Carlos Mendes'), "
             "(701, 2, 'Seminário', 20, 'B', 2, 30, 'S', 2005012, NULL, NULL)");
        // Numbers 20 and 21 leave room below for the lines numbered by turma(); a twentieth call
        // of it would run into them.
        exec("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
             "NrSeqHistoricoCurso, CodAtividadeExtra) VALUES (701, 1, 20, 1), (701, 1, 21, 2)");
        // Each equivalence points to a history line by its number, so 20 and 21 must match the
        // insert above. Both lead to activity 104, which has no class of its own here.
        exec("INSERT INTO EQUIVALENCIAATIVIDADEENSINOPG (NrSeqEquivalenciaAtivEnsinoPG, "
             "CodPessoa, NrSeqAlunoCursoPG, NrSeqHistoricoCurso, CodAtividadeEnsino, "
             "PeriodoLetivoValidade) VALUES (1, 701, 1, 20, 104, 2005012), "
             "(2, 701, 1, 21, 104, 2005012)");
        exec("INSERT INTO ACOMPANHAATIVIDADEENSINOPG (CodPessoa, NrSeqAlunoCursoPG, "
             "NrSeqAcompanhaAtividade, DataInicio) VALUES (701, 1, 1, '2006-04-10')");
        exec("INSERT INTO TRABALHOINDIVIDUALPG (CodPessoa, NrSeqAlunoCursoPG, "
             "NrSeqAcompanhaAtividade, Conceito, Credito) VALUES (701, 1, 1, 'A', 4)");
        exec("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
             "NrSeqHistoricoCurso, NrSeqAcompanhaAtividade, NrSeqAlunoCursoPGOrigem) VALUES "
             "(701, 1, 30, 1, 1)");
        exec("INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, NomeRegistroAluno, "
             "SitAluDecorrenteRegistro) VALUES (3, 'Trancamento', 'AFASTADO'), "
             "(5, 'Desligamento', 'DESLIGADO'), (16, 'Homologação', 'TITULADO'), "
             "(17, 'Titulação', 'TITULADO'), (21, 'Matrícula', 'ATIVO')");
    }

    // One class of the activity in the period and its line in link 1's
    // history, done in link `origem`.
    void turma(int atividade, const char* periodo, int relacao, int origem)
    {
        // Bound by the first and the last statement below. Raising the counter here gives each
        // call a new history number, even for the same activity.
        const db::Params p{{QStringLiteral("A"), atividade},
                           {QStringLiteral("P"), QLatin1String(periodo)},
                           {QStringLiteral("R"), relacao},
                           {QStringLiteral("O"), origem},
                           {QStringLiteral("H"), ++m_seq}};
        db::exec(db,
                 QStringLiteral("INSERT INTO HISTORICOTURMA (CodAtividadeEnsino, CodTurma, "
                                "NrSeqTurma, PeriodoLetivoValidade) VALUES (:A, 'A', 1, :P)"),
                 p);
        // The relation is bound under two names because it is both stored and compared: 2 gives
        // grade D, any other value gives A. The enrolment belongs to the link in `origem`.
        db::exec(db,
                 QStringLiteral("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, "
                                "PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                                "NrSeqAlunoCursoPG, TipoRelacao, Conceito) VALUES (701, :P, :A, "
                                "'A', 1, :O, :R, CASE WHEN :R2 = 2 THEN 'D' ELSE 'A' END)"),
                 {{QStringLiteral("P"), QLatin1String(periodo)},
                  {QStringLiteral("A"), atividade},
                  {QStringLiteral("O"), origem},
                  {QStringLiteral("R"), relacao},
                  {QStringLiteral("R2"), relacao}});
        // The history line is always in link 1, whatever `origem` is. For Álgebra, called with 2,
        // the enrolment therefore sits in link 2 while link 1's history refers to it through the
        // origin column.
        db::exec(db,
                 QStringLiteral("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                "NrSeqHistoricoCurso, PeriodoLetivoValidade, CodAtividadeEnsino, "
                                "CodTurma, NrSeqTurma, NrSeqAlunoCursoPGOrigem) VALUES (701, 1, "
                                ":H, :P, :A, 'A', 1, :O)"),
                 p);
    }

    // Her dissertation (link 1, follow-up 2), defended 22/11/2006 with grade A
    // and approved, homologated 15/01/2007, with minutes and an external and
    // an internal examiner.
    void tese()
    {
        // Takes follow-up number 2, since cria() already uses 1 for the individual work. The
        // project, history line and committee below repeat the key 701, 1, 2.
        exec("INSERT INTO ACOMPANHAATIVIDADEENSINOPG (CodPessoa, NrSeqAlunoCursoPG, "
             "NrSeqAcompanhaAtividade, DataInicio, Titulo) VALUES (701, 1, 2, '2005-03-01', "
             "'Ondas em meios porosos')");
        exec("INSERT INTO PROJETOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, "
             "IndicadorAprovado, DataHomologacao) VALUES (701, 1, 2, 'S', '2007-01-15')");
        exec(
            "INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqHistoricoCurso, "
            "NrSeqAcompanhaAtividade, NrSeqAlunoCursoPGOrigem) VALUES (701, 1, 50, 2, 1)");
        exec("INSERT INTO BANCACURSOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, "
             "NrSeqBancaCursoPG, TipoBanca, DataDefesa, Conceito, IndicadorAprovado) VALUES "
             "(701, 1, 2, 1, 'F', '2006-11-22', 'A', 'S')");
        exec("INSERT INTO PESSOAEXTERNAENSINO (CodPessoaExterna, NomePessoaExterna, Instituicao) "
             "VALUES (1, 'Rui Costa', 'UFRJ')");
        // Each examiner fills one of the two person columns: the first is external person 1, the
        // second is 702 from cria(). The second has no approval mark.
        exec("INSERT INTO EXAMINADORBANCACURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
             "NrSeqAcompanhaAtividade, NrSeqBancaCursoPG, NrSeqExaminadorBancaCursoPG, "
             "CodPessoaExaminadorQorva, CodExaminadorExterno, IndicadorAprovado) VALUES "
             "(701, 1, 2, 1, 1, NULL, 1, 'S'), (701, 1, 2, 1, 2, 702, NULL, NULL)");
        exec("INSERT INTO ADMINI.DIPLOMALEGAL (DiplomaLegal, IdentificacaoDocumento) VALUES "
             "('A12', 'Ata 12/2006')");
        // Ties the minutes to committee 1 by the code A12, so the document has to be inserted
        // first.
        exec("INSERT INTO DIPLOMALEGALBANCACURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
             "NrSeqAcompanhaAtividade, NrSeqBancaCursoPG, NrSeqDiplomaLegalBancaCursoPG, "
             "DiplomaLegal) VALUES (701, 1, 2, 1, 1, 'A12')");
    }

private:
    static QString u8(const char* s) { return QString::fromUtf8(s); }
    // Before :: the compiler looks up only namespaces, types and templates, so db::exec still
    // means the namespace's function although the member db has the same name.
    void exec(const char* sql) { db::exec(db, u8(sql)); }

    QSqlDatabase db;
    // Raised before use, so the first class gets number 1.
    int m_seq = 0;
};

} // namespace historicotest
