// Demonstration rows of the degree requirement and time-to-degree reports:
// an applied mathematics master's (70) and doctorate (71) of the first
// program with requirements of every kind for the current periods, a
// curriculum with an alternative group, students with every kind of
// achievement, defences with extensions, a level change and advisors of
// both kinds.
#include "platform/db/sql.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

#include <QDate>

namespace schema {

using demo::dt;
using demo::nulo;
using demo::run;
using demo::u8;

namespace {

// Fills the database with two courses, what they require, a curriculum, and six students whose
// achievements differ. insertDemoRequisitos runs from top to bottom: it picks two credentialed
// advisors, ensures the code tables, adds the courses with their requirements, then the students.
// vinculo adds a student's link to a course, and a Historico built for the same link writes the
// achievements, numbering the rows from counters it holds. Outside garante the inserts are
// unconditional, so the code expects a database without courses 70 and 71 or persons 7400 to 7405.
constexpr int kMestrado = 70;
constexpr int kDoutorado = 71;
constexpr int kPrograma = 1;
constexpr int kOrgao = 200;
// The period from which the requirements and the curriculum hold, and also the one of the earlier
// classes below; the later classes use 2025022. The requirement, language, curriculum and activity
// rows all take it from here, so their period columns agree.
constexpr int kInicio = 2025012;
// The first program's activities of 4 credits (9011 to 9015) and two of the
// second's.
constexpr int kSeminarios = 9011, kMetodologia = 9012, kTopicos = 9013, kEstagio = 9014,
              kAvancados = 9015, kFisica1 = 9021, kFisica2 = 9022;

// A reference row the other demonstration data may not have.
void garante(const QSqlDatabase& c, const char* tabela, const char* chave, const char* nome,
             int codigo, const char* texto)
{
    // Table and column names are this file's own.
    const QString t = QLatin1String(tabela), k = QLatin1String(chave);
    // A row that exists is left as it is, whatever its text, so a second call with the same code
    // changes nothing. Table and column names have to be spliced in because SQL cannot bind
    // identifiers; the code and the text are bound.
    if (db::selectValue(c, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :C").arg(t, k),
                        {{QStringLiteral("C"), codigo}})
            .toInt() == 0)
        db::exec(c,
                 QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (:C, :N)")
                     .arg(t, k, QLatin1String(nome)),
                 {{QStringLiteral("C"), codigo}, {QStringLiteral("N"), u8(texto)}});
}

// Only the code and the two names vary; each person gets the same remaining values. The search
// name is not derived here: the caller passes it in upper case without accents, as "JULIA AMARAL
// TELES" for "Júlia Amaral Teles", and must keep the pair in step.
void pessoaRequisitos(const QSqlDatabase& c, int codigo, const char* nome, const char* consulta)
{
    run(c,
        "INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, NomeConsulta, Sexo, Nacionalidade, "
        "Cidade, UF, IndicadorForaQorva, EstadoCivil, Escolaridade) VALUES (:C, :N, :Q, 'F', "
        "'B', 'Qorva', 'QV', 'N', 1, 1)",
        {{QStringLiteral("C"), codigo},
         {QStringLiteral("N"), u8(nome)},
         {QStringLiteral("Q"), u8(consulta)}});
}

// The sequence tells apart the links of one person, so it must be new for that person: Lucas has 1
// for the master's and 2 for the doctorate. A Historico for the link has to be given the same
// person and sequence, or its rows hang on another link.
void vinculo(const QSqlDatabase& c, int pessoa, int seq, int curso, const QDate& ingresso,
             int modalidade = 0, int aproveitamento = 0)
{
    // A modality or a credit count of 0 means none and is stored as NULL, not as 0. Igor's 4
    // transferred credits are written as 4, while the other master's students get NULL in that
    // column.
    run(c,
        "INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, DataIngresso, "
        "CodTipoAluno, TipoDedicacao, CodPrograma, CodTipoModalidade, AproveitamentoCreditos) "
        "VALUES (:P, :S, :C, :I, 1, 'E', :G, :M, :A)",
        {{QStringLiteral("P"), pessoa},
         {QStringLiteral("S"), seq},
         {QStringLiteral("C"), curso},
         {QStringLiteral("I"), ingresso},
         {QStringLiteral("G"), kPrograma},
         {QStringLiteral("M"), modalidade ? QVariant(modalidade) : nulo()},
         {QStringLiteral("A"), aproveitamento ? QVariant(aproveitamento) : nulo()}});
}

// The history rows of one link, numbered in turn.
class Historico
{
public:
    // Writes nothing by itself; the link must already have been added by vinculo. Build one object
    // per link and keep using it: the counters start at zero, so a second object for the same link
    // would hand out the same numbers again.
    Historico(const QSqlDatabase& c, int pessoa, int seq) : m_c(c), m_pessoa(pessoa), m_seq(seq) {}

    // A class taken is two rows: one in the link's history and one with the enrolment, which holds
    // the grade. They are matched by activity, period, class and sequence, and the class is fixed
    // as 'A', 1 with an attendance of 90.
    void turma(int atividade, int periodo, int relacao, const char* conceito)
    {
        // One parameter set serves both inserts, so both rows carry the same activity and period.
        // Each statement leaves some of the names unused: the first has no :R or :K, the second no
        // :H.
        const db::Params p = chave({{QStringLiteral("A"), atividade},
                                    {QStringLiteral("PL"), periodo},
                                    {QStringLiteral("R"), relacao},
                                    {QStringLiteral("K"), u8(conceito)}});
        run(m_c,
            "INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
            "NrSeqHistoricoCurso, PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, "
            "NrSeqTurma, TipoInclusao, IndicadorFechado) VALUES (:P, :S, :H, :PL, :A, 'A', 1, "
            "'A', 'S')",
            p);
        run(m_c,
            "INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, PeriodoLetivoValidade, "
            "CodAtividadeEnsino, CodTurma, NrSeqTurma, NrSeqAlunoCursoPG, TipoRelacao, "
            "Conceito, Frequencia) VALUES (:P, :PL, :A, 'A', 1, :S, :R, :K, 90)",
            p);
    }

    // An accompanied activity: the achievement of the table hangs on it.
    int acompanha(const QDate& inicio, const char* titulo = "")
    {
        // One counter numbers the accompanied activities of every kind in the order of the calls,
        // not of their dates. Heloísa's exam of November 2025 is 1 and her project of June is 2,
        // because the exam is written first.
        const int nr = ++m_acompanha;
        run(m_c,
            "INSERT INTO ACOMPANHAATIVIDADEENSINOPG (CodPessoa, NrSeqAlunoCursoPG, "
            "NrSeqAcompanhaAtividade, DataInicio, Titulo) VALUES (:P, :S, :N, :I, :T)",
            chave({{QStringLiteral("N"), nr},
                   {QStringLiteral("I"), dt(inicio)},
                   {QStringLiteral("T"), u8(titulo)}}));
        // The history row points to the activity by its number alone. It needs a call of chave of
        // its own to get a history number; the one taken for the insert above is not written,
        // which leaves a gap in the numbering.
        run(m_c,
            "INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
            "NrSeqHistoricoCurso, NrSeqAcompanhaAtividade, TipoInclusao, IndicadorFechado) "
            "VALUES (:P, :S, :H, :N, 'A', 'S')",
            chave({{QStringLiteral("N"), nr}}));
        // The caller stores this number in the table of the achievement, which ties the exam,
        // project, recital, work or internship to the activity.
        return nr;
    }

    // The stage says which kind of work was defended: 6 for the dissertation and 7 for the thesis,
    // both ensured by garante. The date given is the start of the activity; the date of a defence
    // comes from registro.
    void projeto(int etapa, const char* titulo, const QDate& inicio)
    {
        // acompanha runs while the argument of chave is being built, so the activity and its
        // history row are in the database before the row that refers to them. The other
        // achievements below rely on the same order.
        run(m_c,
            "INSERT INTO PROJETOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, "
            "CodEtapaProjetoAlunoPG, IndicadorAprovado) VALUES (:P, :S, :N, :E, 'S')",
            chave(
                {{QStringLiteral("N"), acompanha(inicio, titulo)}, {QStringLiteral("E"), etapa}}));
    }

    // The modality is fixed at 3 and the opinion is favourable, so each exam written here is a
    // passed one. The date is stored as the start of the accompanied activity, as the exam row has
    // no date of its own.
    void exame(const QDate& data)
    {
        run(m_c,
            "INSERT INTO EXAMEQUALIFICACAOPG (CodPessoa, NrSeqAlunoCursoPG, "
            "NrSeqAcompanhaAtividade, CodModalidadeExameQualificacao, ParecerFavoravel) VALUES "
            "(:P, :S, :N, 3, 'S')",
            chave({{QStringLiteral("N"), acompanha(data, "Exame de qualificação")}}));
    }

    // The recital's own sequence is fixed at 1, which works because each call opens a new
    // accompanied activity. Marina's two recitals therefore differ by activity, 2 and 3, as well
    // as by type.
    void recital(int tipo, const QDate& data)
    {
        run(m_c,
            "INSERT INTO RECITAL (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, "
            "NrSeqRecital, CodTipoRecital, CodInstrumentoMusical, IndicadorAprovado) VALUES "
            "(:P, :S, :N, 1, :T, 1, 'S')",
            chave(
                {{QStringLiteral("N"), acompanha(data, "Recital")}, {QStringLiteral("T"), tipo}}));
    }

    // The grade and the credits are stored here and not taken from a teaching activity. The row
    // has no period, so only the start date of the accompanied activity places the work in time.
    void trabalho(const char* conceito, int creditos, const QDate& data)
    {
        run(m_c,
            "INSERT INTO TRABALHOINDIVIDUALPG (CodPessoa, NrSeqAlunoCursoPG, "
            "NrSeqAcompanhaAtividade, Conceito, Credito) VALUES (:P, :S, :N, :K, :C)",
            chave({{QStringLiteral("N"), acompanha(data, "Trabalho individual")},
                   {QStringLiteral("K"), u8(conceito)},
                   {QStringLiteral("C"), creditos}}));
    }

    // Unlike individual work, the internship row carries its period beside the start date of the
    // activity. The two are passed separately and not checked against each other: Júlia's pair is
    // 2025022 and 4 August 2025.
    void estagio(const char* conceito, int creditos, int periodo, const QDate& data)
    {
        run(m_c,
            "INSERT INTO ESTAGIODOCENCIA (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, "
            "PeriodoLetivoValidade, Conceito, NrCreditos) VALUES (:P, :S, :N, :PL, :K, :C)",
            chave({{QStringLiteral("N"), acompanha(data, "Estágio de docência")},
                   {QStringLiteral("PL"), periodo},
                   {QStringLiteral("K"), u8(conceito)},
                   {QStringLiteral("C"), creditos}}));
    }

    // The extra activity is stored for the person and the master's course, without the link's
    // sequence, so the method suits links to course 70 only. The code must be new for the person,
    // since the history row finds the activity by it.
    void extra(int codigo, const char* nome, const char* conceito, int creditos, int periodo)
    {
        run(m_c,
            "INSERT INTO HISTORICOATIVIDADEEXTRA (CodPessoa, CodAtividadeExtra, CodCurso, "
            "NomeAtividadeExtra, NomeInstituicao, Conceito, NrCreditos, IndicadorHistorico, "
            "IndicadorConceito, IndicadorCredito, PeriodoLetivoValidade) VALUES (:P, :E, :C, "
            ":N, 'Universidade Qorva', :K, :CR, 'S', 'S', 'S', :PL)",
            chave({{QStringLiteral("E"), codigo},
                   {QStringLiteral("C"), kMestrado},
                   {QStringLiteral("N"), u8(nome)},
                   {QStringLiteral("K"), u8(conceito)},
                   {QStringLiteral("CR"), creditos},
                   {QStringLiteral("PL"), periodo}}));
        // This row brings the extra activity into the link's history. It repeats the period, which
        // must equal the one stored with the activity above.
        run(m_c,
            "INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
            "NrSeqHistoricoCurso, CodAtividadeExtra, PeriodoLetivoValidade, TipoInclusao, "
            "IndicadorFechado) VALUES (:P, :S, :H, :E, :PL, 'A', 'S')",
            chave({{QStringLiteral("E"), codigo}, {QStringLiteral("PL"), periodo}}));
    }

    // Languages: 2 English, 3 Spanish.
    void proficiencia(int idioma, const QDate& prova)
    {
        // The history number taken with these parameters goes unused, since the proficiency row
        // has no such column; the history row below takes the next one. The proficiency sequence
        // is fixed at 1 in both rows, so a link can have one test for each language.
        const db::Params p = chave({{QStringLiteral("I"), idioma}, {QStringLiteral("D"), prova}});
        run(m_c,
            "INSERT INTO PROFICIENCIAIDIOMAPG (CodPessoa, NrSeqAlunoCursoPG, CodIdioma, "
            "NrSeqProficienciaPG, DataProva, Proficiente, IndicadorPresenca) VALUES (:P, :S, "
            ":I, 1, :D, 'S', 'S')",
            p);
        run(m_c,
            "INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
            "NrSeqHistoricoCurso, CodIdioma, NrSeqProficienciaPG, TipoInclusao, "
            "IndicadorFechado) VALUES (:P, :S, :H, :I, 1, 'A', 'S')",
            chave({{QStringLiteral("I"), idioma}}));
    }

    // 15 a defence (with its extension in months), 9 a level change.
    void registro(int tipo, const QDate& data, int meses = 0)
    {
        // Registers have their own counter, apart from those of the history and the activities. An
        // extension of 0 months is stored as NULL, so Lucas's level change has none while Marina's
        // defence carries 6.
        run(m_c,
            "INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqRegistroAlunoPG, "
            "CodRegistroAluno, DataInicio, NrMeses) VALUES (:P, :S, :N, :T, :D, :M)",
            chave({{QStringLiteral("N"), ++m_registro},
                   {QStringLiteral("T"), tipo},
                   {QStringLiteral("D"), data},
                   {QStringLiteral("M"), meses ? QVariant(meses) : nulo()}}));
    }

    // Type 1 is used for the advisor and 2 for the co-advisor. The sequence is fixed at 1, so two
    // rows of one link are told apart by the credentialing: pass a different one in each call for
    // the same link.
    void orientacao(const QVariant& credenciamento, int tipo, const QDate& inicio)
    {
        run(m_c,
            "INSERT INTO ORIENTACAOPG (CodPessoa, NrSeqAlunoCursoPG, CodSolCredenciamento, "
            "NrSeqOrientacao, DataInicio, CodTipoOrientacao) VALUES (:P, :S, :C, 1, :I, :T)",
            chave({{QStringLiteral("C"), credenciamento},
                   {QStringLiteral("I"), dt(inicio)},
                   {QStringLiteral("T"), tipo}}));
    }

private:
    // The link's key and the next history number with the values.
    db::Params chave(db::Params p)
    {
        // P, S and H are reserved for the link's key and the history number; a caller's own values
        // must use other names.
        p.insert(QStringLiteral("P"), m_pessoa);
        p.insert(QStringLiteral("S"), m_seq);
        // Advances on every call, even for a statement without :H. History numbers are therefore
        // unique and rising within the link but not consecutive: Heloísa's six classes take 1 to
        // 6, and her first language test is written as 8 because 7 went to the proficiency row.
        p.insert(QStringLiteral("H"), ++m_historico);
        return p;
    }

    QSqlDatabase m_c;
    int m_pessoa, m_seq;
    // Last numbers handed out, each raised before use so that the first is 1. They live in the
    // object only and are not read from the database.
    int m_historico = 0, m_acompanha = 0, m_registro = 0;
};

} // namespace

// Grouping by person and taking the lowest code gives one credentialing each, so the two rows are
// two different people, and the ordering makes the choice repeatable. A single credentialing must
// span the whole window, from Nuno's admission on 1 March 2021 past Marina's defence in February
// 2026; one without an end date counts as still open.
void insertDemoRequisitos(const QSqlDatabase& c)
{
    // Two advisors of the program's unit credentialed from before the first
    // admission here to beyond the last defence.
    const db::RowSet credenciais = db::select(
        c,
        QStringLiteral("SELECT MIN(CodSolCredenciamento) FROM v_CREDENCIAMENTO WHERE CodOrgao = "
                       ":O AND EscopoCredenciamento >= 4 AND EscopoCredenciamento <> 7 AND "
                       "CodExaminadorExterno IS NULL AND CodPessoa IS NOT NULL AND DataInicio <= "
                       ":De AND (DataFim IS NULL OR DataFim >= :Ate) GROUP BY CodPessoa ORDER BY "
                       "1"),
        {{QStringLiteral("O"), kOrgao},
         {QStringLiteral("De"), dt(QDate(2021, 3, 1))},
         {QStringLiteral("Ate"), dt(QDate(2026, 12, 31))}});
    // With fewer than two advisors nothing at all is written. The check stands before the first
    // insert so that no half-filled course is left behind.
    if (credenciais.size() < 2)
        return;
    const QVariant orientador = credenciais.value(0, 0);
    const QVariant coorientador = credenciais.value(1, 0);

    // The kinds of requirement and of project stage the reports count.
    garante(c, "TIPOREQUISITOTITULO", "CodRequisitoTitulo", "DenominacaoTipoRequisitoTitulo", 4,
            "Dissertação");
    // These codes are repeated as plain numbers in the requirement list below, where 5 is asked of
    // both courses and 6 and 7 of the doctorate only.
    garante(c, "TIPOREQUISITOTITULO", "CodRequisitoTitulo", "DenominacaoTipoRequisitoTitulo", 5,
            "Exame de Qualificação");
    garante(c, "TIPOREQUISITOTITULO", "CodRequisitoTitulo", "DenominacaoTipoRequisitoTitulo", 6,
            "Recital de Composição");
    garante(c, "TIPOREQUISITOTITULO", "CodRequisitoTitulo", "DenominacaoTipoRequisitoTitulo", 7,
            "Recital de Práticas Interpretativas");
    // Stages 6 and 7 are the ones passed to projeto for Heloísa, Marina and Nuno.
    garante(c, "ETAPAPROJETOALUNOPG", "CodEtapaProjetoAlunoPG", "DenominaEtapaProjetoAlunoPG", 6,
            "Dissertação defendida");
    garante(c, "ETAPAPROJETOALUNOPG", "CodEtapaProjetoAlunoPG", "DenominaEtapaProjetoAlunoPG", 7,
            "Tese defendida");
    garante(c, "CARATER", "CodCarater", "DenominacaoCarater", 4, "Adicional");
    garante(c, "CARATER", "CodCarater", "DenominacaoCarater", 5, "Complementar");

    // The level varies only in CURSOPG, where it is 2 for the master's and 1 for the doctorate;
    // CURSOQORVA gets 2 for both. One parameter set serves the three inserts, each using the names
    // it needs.
    for (const auto& [curso, nivel, nome] :
         {std::tuple{kMestrado, 2, "Mestrado em Matemática Aplicada"},
          {kDoutorado, 1, "Doutorado em Matemática Aplicada"}}) {
        const db::Params p{
            {QStringLiteral("C"), curso},  {QStringLiteral("N"), u8(nome)},
            {QStringLiteral("L"), nivel},  {QStringLiteral("G"), kPrograma},
            {QStringLiteral("O"), kOrgao}, {QStringLiteral("D"), dt(QDate(2025, 3, 1))}};
        run(c,
            "INSERT INTO CURSOQORVA (CodCurso, NomeCurso, CodNivelCurso, DataCriacao, "
            "CodTipoSituacao, AmbitoCurso, ModalidadeEnsino) VALUES (:C, :N, 2, :D, 'A', 'U', 1)",
            p);
        run(c,
            "INSERT INTO CURSOPG (CodCurso, CodPrograma, CodNivelCursoPG, CodOrgao) VALUES (:C, "
            ":G, :L, :O)",
            p);
        run(c,
            "INSERT INTO CONTROLETRELMOSIS (CodCurso, CodPrograma, CodPeriodoLetivo) VALUES (:C, "
            ":G, 2026012)",
            p);
    }

    // The master's asks for credits of the five characters, one of two
    // languages, a dissertation and an exam; the doctorate takes its level's
    // credits and languages and asks for a thesis, an exam and both recitals.
    const struct
    {
        // Type 1 rows are the credits, one for each character: 8 + 4 + 4 + 4 + 4 makes 24. Type,
        // sequence and course together identify a row, so a new credit row needs the next
        // sequence. Character 0 marks a requirement without one and is stored as NULL.
        int curso, tipo, seq, valor, carater;
        const char* texto;
    } requisitos[] = {
        {kMestrado, 1, 1, 8, 1, "Créditos obrigatórios"},
        {kMestrado, 1, 2, 4, 2, "Créditos alternativos"},
        {kMestrado, 1, 3, 4, 3, "Créditos eletivos"},
        {kMestrado, 1, 4, 4, 4, "Créditos adicionais"},
        {kMestrado, 1, 5, 4, 5, "Créditos complementares"},
        {kMestrado, 2, 1, 1, 0, "Inglês e espanhol"},
        {kMestrado, 4, 1, 1, 0, "Dissertação"},
        {kMestrado, 5, 1, 1, 0, "Exame de qualificação"},
        {kDoutorado, 3, 1, 1, 0, "Tese"},
        {kDoutorado, 5, 1, 1, 0, "Exame de qualificação"},
        {kDoutorado, 6, 1, 1, 0, "Recital de composição"},
        {kDoutorado, 7, 1, 1, 0, "Recital de práticas interpretativas"},
    };
    for (const auto& r : requisitos)
        run(c,
            "INSERT INTO REQUISITOCURSO (CodCurso, CodRequisitoTitulo, Sequencia, DataInicio, "
            "ValorRequisito, DescricaoRequisito, CodCarater, PeriodoLetivoInicio) VALUES (:C, "
            ":T, :S, :D, :V, :X, :K, :PI)",
            {{QStringLiteral("C"), r.curso},
             {QStringLiteral("T"), r.tipo},
             {QStringLiteral("S"), r.seq},
             {QStringLiteral("D"), dt(QDate(2025, 3, 1))},
             {QStringLiteral("V"), r.valor},
             {QStringLiteral("X"), u8(r.texto)},
             {QStringLiteral("K"), r.carater ? QVariant(r.carater) : nulo()},
             {QStringLiteral("PI"), kInicio}});
    // Both languages hang on the master's requirement of type 2, sequence 1, whose numbers are
    // fixed in the statement. Changing that row in the list above means changing them here too.
    for (int idioma : {2, 3})
        run(c,
            "INSERT INTO REQUISITOCURSOIDIOMA (CodCurso, CodRequisitoTitulo, Sequencia, "
            "CodIdioma, ValorRequisito, PeriodoLetivoInicio) VALUES (:C, 2, 1, :I, 1, :PI)",
            {{QStringLiteral("C"), kMestrado},
             {QStringLiteral("I"), idioma},
             {QStringLiteral("PI"), kInicio}});

    // The master's curriculum: one of two topics (group 1) is obligatory.
    run(c,
        "INSERT INTO CURRICULOPG (CodCurso, CodCurriculoPG, NomeCurriculo, DataInicio, "
        "CodTipoSituacao, PeriodoLetivoInicio, CodPrograma) VALUES (:C, 1, :N, :D, 'A', :PI, "
        ":G)",
        {{QStringLiteral("C"), kMestrado},
         {QStringLiteral("N"), u8("Estrutura Curricular 2025")},
         {QStringLiteral("D"), dt(QDate(2025, 3, 1))},
         {QStringLiteral("PI"), kInicio},
         {QStringLiteral("G"), kPrograma}});
    // Group 1 asks for 1 activity and 4 credits of character 2. At 4 credits an activity, either
    // of the two topics fills it alone.
    run(c,
        "INSERT INTO GRUPOALTERNATIVOPG (CodCurso, CodCurriculoPG, CodGrupoAlternativo, "
        "NrAtividades, CodCarater, NrCreditos) VALUES (:C, 1, 1, 1, 2, 4)",
        {{QStringLiteral("C"), kMestrado}});
    const struct
    {
        // Group 0 means no group and becomes NULL. kTopicos and kAvancados share group 1, while
        // kEstagio has the same character 2 but stands outside it, so taking it does not fill the
        // group.
        int atividade, carater, grupo;
    } grade[] = {{kSeminarios, 1, 0}, {kMetodologia, 1, 0}, {kTopicos, 2, 1}, {kAvancados, 2, 1},
                 {kEstagio, 2, 0},    {kFisica1, 4, 0},     {kFisica2, 5, 0}};
    for (const auto& g : grade)
        run(c,
            "INSERT INTO ATIVIDADECURRICULARPG (CodCurso, CodCurriculoPG, CodAtividadeEnsino, "
            "PeriodoLetivoInicio, CodCarater, EtapaAconselhada, CodGrupoAlternativo) VALUES "
            "(:C, 1, :A, :PI, :K, 1, :GR)",
            {{QStringLiteral("C"), kMestrado},
             {QStringLiteral("A"), g.atividade},
             {QStringLiteral("PI"), kInicio},
             {QStringLiteral("K"), g.carater},
             {QStringLiteral("GR"), g.grupo ? QVariant(g.grupo) : nulo()}});

    const QDate ingresso(2025, 3, 3);
    pessoaRequisitos(c, 7400, "Heloísa Caldas Rezende", "HELOISA CALDAS REZENDE");
    pessoaRequisitos(c, 7401, "Igor Pacheco Lima", "IGOR PACHECO LIMA");
    pessoaRequisitos(c, 7402, "Júlia Amaral Teles", "JULIA AMARAL TELES");
    pessoaRequisitos(c, 7403, "Lucas Moreira Prado", "LUCAS MOREIRA PRADO");
    pessoaRequisitos(c, 7404, "Marina Queiroz Salles", "MARINA QUEIROZ SALLES");
    pessoaRequisitos(c, 7405, "Nuno Barreto Farias", "NUNO BARRETO FARIAS");
    // All six are made students first, since the links and achievements below refer to them.
    // Persons 7404 and 7405 get their doctoral links further down.
    for (int aluno = 7400; aluno <= 7405; ++aluno)
        run(c, "INSERT INTO ALUNO (CodPessoa) VALUES (:P)", {{QStringLiteral("P"), aluno}});
    // These four enter the master's on the same day and follow curriculum 1. Only Igor, 7401,
    // brings transferred credits; the 0 given for the others turns into NULL in vinculo.
    for (int aluno : {7400, 7401, 7402, 7403}) {
        vinculo(c, aluno, 1, kMestrado, ingresso, 0, aluno == 7401 ? 4 : 0);
        run(c,
            "INSERT INTO ALUNOCURRICULOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, "
            "CodCurriculoPG, PeriodoLetivoInicio, DataInicio) VALUES (:P, 1, :C, 1, :PI, :D)",
            {{QStringLiteral("P"), aluno},
             {QStringLiteral("C"), kMestrado},
             {QStringLiteral("PI"), kInicio},
             {QStringLiteral("D"), dt(ingresso)}});
    }

    // Heloísa meets every requirement of the master's.
    Historico heloisa(c, 7400, 1);
    // The comparison relies on the order of the activity codes: 9011 to 9013 lie below kEstagio
    // and go to the first period, while 9014, 9021 and 9022 go to the second. Seminars and
    // methodology give 2 x 4 = 8 credits of character 1, just what the requirement asks.
    for (int a : {kSeminarios, kMetodologia, kTopicos, kEstagio, kFisica1, kFisica2})
        heloisa.turma(a, a < kEstagio ? kInicio : 2025022, 2, "A");
    heloisa.proficiencia(2, QDate(2025, 4, 10));
    heloisa.proficiencia(3, QDate(2025, 9, 12));
    heloisa.exame(QDate(2025, 11, 20));
    // No register of type 15 is written for her, so this approved project of stage 6 is what
    // stands for the dissertation.
    heloisa.projeto(6, "Elementos finitos para equações de difusão", QDate(2025, 6, 2));
    heloisa.orientacao(orientador, 1, ingresso);
    heloisa.orientacao(coorientador, 2, QDate(2025, 8, 1));
    // Igor took both topics (the second counts as elective), failed one
    // class, and has individual work, an extra activity and transferred
    // credits; English only.
    Historico igor(c, 7401, 1);
    igor.turma(kSeminarios, kInicio, 2, "B");
    igor.turma(kTopicos, kInicio, 2, "A");
    igor.turma(kAvancados, 2025022, 2, "B");
    // Relation 3 with a D marks the failed class; the passed ones use 2. Without it he has 4 of
    // the 8 obligatory credits, from the seminars alone.
    igor.turma(kMetodologia, 2025022, 3, "D");
    igor.trabalho("B", 2, QDate(2025, 5, 5));
    igor.extra(7401, "Escola de Verão em Análise Numérica", "A", 2, 2025022);
    igor.proficiencia(2, QDate(2025, 4, 10));
    igor.exame(QDate(2025, 12, 4));
    igor.orientacao(orientador, 1, ingresso);
    // Júlia: obligatory classes, a teaching internship and both languages.
    Historico julia(c, 7402, 1);
    julia.turma(kSeminarios, kInicio, 2, "A");
    julia.turma(kMetodologia, kInicio, 2, "A");
    julia.estagio("A", 4, 2025022, QDate(2025, 8, 4));
    julia.proficiencia(2, QDate(2025, 4, 10));
    julia.proficiencia(3, QDate(2025, 4, 11));
    // The second advisor of the query acts here as main advisor, type 1, so both of them have
    // students of their own.
    julia.orientacao(coorientador, 1, ingresso);
    // Lucas moved on to the doctorate in March 2026.
    Historico lucas(c, 7403, 1);
    lucas.turma(kSeminarios, kInicio, 2, "A");
    // The level change is recorded on the old link with the date on which the doctoral link
    // begins; keep the two dates equal. The new link has sequence 2 and needs its own Historico,
    // whose numbers start again at 1.
    lucas.registro(9, QDate(2026, 3, 2));
    vinculo(c, 7403, 2, kDoutorado, QDate(2026, 3, 2), 5);
    Historico lucasDoutorado(c, 7403, 2);
    lucasDoutorado.orientacao(orientador, 1, QDate(2026, 3, 2));

    // Marina defended her thesis within an extension of 6 months, with
    // both recitals; Nuno defended past his 3 months' extension.
    vinculo(c, 7404, 1, kDoutorado, QDate(2022, 3, 2));
    Historico marina(c, 7404, 1);
    marina.proficiencia(2, QDate(2022, 6, 1));
    marina.proficiencia(3, QDate(2022, 11, 8));
    marina.exame(QDate(2024, 5, 14));
    marina.recital(1, QDate(2024, 9, 20));
    marina.recital(2, QDate(2025, 6, 27));
    marina.projeto(7, "Otimização estocástica em redes de transporte", QDate(2023, 3, 1));
    // From admission on 2 March 2022 to this defence is a little under 48 months. Only the
    // extension is stored with the defence; the regular term is not set here.
    marina.registro(15, QDate(2026, 2, 20), 6);
    marina.orientacao(orientador, 1, QDate(2022, 3, 2));
    marina.orientacao(coorientador, 2, QDate(2023, 3, 1));
    vinculo(c, 7405, 1, kDoutorado, QDate(2021, 3, 1));
    Historico nuno(c, 7405, 1);
    nuno.proficiencia(2, QDate(2021, 6, 2));
    nuno.exame(QDate(2023, 5, 10));
    nuno.projeto(7, "Modelos de filas com abandono", QDate(2022, 3, 1));
    // From admission on 1 March 2021 to this defence is 57 months and 14 days, with an extension
    // of only 3. He also has one language and no recital, so his list of requirements stays partly
    // open.
    nuno.registro(15, QDate(2025, 12, 15), 3);
    nuno.orientacao(coorientador, 1, QDate(2021, 3, 1));
}

} // namespace schema
