/*
 * Works out what a course demands for its degree in a given period and tests one student at a time
 * against it. CalculaRequisitos comes first and stores the demands in m_exigido, taking the
 * course's own rows and turning to those of its level when the course has none that count. Julga
 * then fills m_realizado for one student, clears m_cumprido at any shortfall and returns the
 * verdict. Linhas sets both tables side by side for printing and therefore describes the student
 * judged last. The mode given at construction decides whether testing goes on after a failure, and
 * it also changes how some totals are formed.
 */
#include "relatorios/alunos/requisitostitulacao.h"

#include "cursos/atividadesalternativas.h"
#include "platform/db/sql.h"

#include <QtMath>

namespace relalunos {

namespace {

// A requirement row counts when it is valid for the period.
QString vigente(const QString& alias)
{
    // Both ends are inclusive and a null end means still valid. The fragment starts with " and ",
    // so it can only follow a text that already has a where clause; arg puts the alias in all
    // three places.
    return QStringLiteral(" and %1.PeriodoLetivoInicio <= :Periodo and (%1.PeriodoLetivoFim >= "
                          ":Periodo or %1.PeriodoLetivoFim is null) ")
        .arg(alias);
}

// The course is joined only to learn its level, so the level's requirements can be looked up with
// the same parameters as the course's. A select list goes in front and vigente behind.
const QString kNivel = QStringLiteral(
    " from REQUISITONIVELCURSOPG R join CURSOPG C on (C.CodCurso = :CodCurso) "
    " where R.CodNivelCursoPG = C.CodNivelCursoPG and R.CodRequisitoTitulo = :Tipo ");

const QString kRequisitosCurso =
    QStringLiteral(" from REQUISITOCURSO R where R.CodCurso = :CodCurso and "
                   "R.CodRequisitoTitulo = :Tipo ");

// The join repeats a requirement row for each language it names. One row of value 1 with two
// languages gives a count of 2 and also a sum of 2.
const QString kIdiomas = QStringLiteral(
    " from REQUISITOCURSO R join REQUISITOCURSOIDIOMA RI on (RI.CodCurso = R.CodCurso and "
    "RI.CodRequisitoTitulo = R.CodRequisitoTitulo and RI.Sequencia = R.Sequencia) "
    " where R.CodCurso = :CodCurso and R.CodRequisitoTitulo = 2 ");

// The student's history rows that carry the achievement of alias R.
const QString kHistorico = QStringLiteral(
    " join HISTORICOCURSOALUNOPG H on (H.CodPessoa = R.CodPessoa and H.NrSeqAlunoCursoPG = "
    "R.NrSeqAlunoCursoPG and H.NrSeqAcompanhaAtividade = R.NrSeqAcompanhaAtividade) "
    " where R.CodPessoa = :CodPessoa and R.NrSeqAlunoCursoPG = :NrSeq ");

// Every credit the student earned, once per credits, character and code.
const QString kCreditos =
    QStringLiteral(
        "select COALESCE(DT.NrCreditos, A.NrCreditosVigente) as Creditos, "
        "COALESCE(AA.CodCarater, G.CodCarater, ATC.CodCarater) as CodCarater, "
        "A.CodAtividadeEnsino as Cod "
        " from ATIVIDADEENSINO A "
        " join HISTORICOCURSOALUNOPG H on (H.CodPessoa = :CodPessoa and H.NrSeqAlunoCursoPG = "
        ":NrSeq "
        "and H.CodAtividadeEnsino = A.CodAtividadeEnsino) "
        " join HISTORICOMATRICULATURMAPG HM on (HM.CodPessoa = H.CodPessoa and "
        "HM.CodAtividadeEnsino "
        "= H.CodAtividadeEnsino and HM.CodTurma = H.CodTurma and HM.NrSeqTurma = H.NrSeqTurma and "
        "HM.PeriodoLetivoValidade = H.PeriodoLetivoValidade and HM.TipoRelacao in (2, 10)) "
        " left join ALUNOCURRICULOPG ALC on (ALC.CodPessoa = H.CodPessoa and ALC.NrSeqAlunoCursoPG "
        "= "
        "H.NrSeqAlunoCursoPG and ALC.PeriodoLetivoInicio <= :Periodo and (ALC.PeriodoLetivoFim >= "
        ":Periodo or ALC.PeriodoLetivoFim is null)) "
        " left join ATIVIDADECURRICULARPG ATC on (ATC.CodCurso = ALC.CodCurso and "
        "ATC.CodCurriculoPG "
        "= ALC.CodCurriculoPG and ATC.CodAtividadeEnsino = A.CodAtividadeEnsino) "
        " left join GRUPOALTERNATIVOPG G on (G.CodCurso = ATC.CodCurso and G.CodCurriculoPG = "
        "ATC.CodCurriculoPG and G.CodGrupoAlternativo = ATC.CodGrupoAlternativo) "
        " left join DISCIPLINATEMPORAL DT on (DT.CodAtividadeEnsino = A.CodAtividadeEnsino and "
        "HM.PeriodoLetivoValidade >= DT.PeriodoLetivoInicio and (HM.PeriodoLetivoValidade <= "
        "DT.PeriodoLetivoFim or DT.PeriodoLetivoFim is null)) "
        " left join ATIVIDADEALTERNATIVAS AA on (AA.CodAtividadeEnsino = A.CodAtividadeEnsino and "
        "AA.CodTurma = H.CodTurma and AA.NrSeqTurma = H.NrSeqTurma) "
        " union "
        "select R.Credito, 0, R.NrSeqAcompanhaAtividade from TRABALHOINDIVIDUALPG R ") +
    kHistorico +
    QStringLiteral(" and R.Conceito in ('A', 'B', 'C') "
                   " union "
                   "select R.NrCreditos, 0, R.NrSeqAcompanhaAtividade from ESTAGIODOCENCIA R ") +
    kHistorico +
    QStringLiteral(
        " and R.Conceito in ('A', 'B', 'C') "
        " union "
        "select R.NrCreditos, 0, R.CodAtividadeExtra from HISTORICOATIVIDADEEXTRA R "
        " join HISTORICOCURSOALUNOPG H on (H.CodPessoa = R.CodPessoa and H.CodAtividadeExtra = "
        "R.CodAtividadeExtra and H.NrSeqAlunoCursoPG = :NrSeq) "
        " where R.CodPessoa = :CodPessoa and R.Conceito in ('A', 'B', 'C') "
        " union "
        "select A.AproveitamentoCreditos, 0, 0 from ALUNOCURSOPG A "
        " where A.CodPessoa = :CodPessoa and A.NrSeqAlunoCursoPG = :NrSeq");

// Turns null into 0. This matters for sum(), which yields null and not 0 when no row matches, and
// it lets the callers read 0 as "nothing required".
qlonglong inteiro(const QVariant& v)
{
    return v.isNull() ? 0 : v.toLongLong();
}

} // namespace

TRequisitoTitulacao::TRequisitoTitulacao(QSqlDatabase database, Tipo tipo)
    : m_db(std::move(database)), m_tipo(tipo)
{
}

// Must run before Julga, and again whenever the course or period changes. The result is true if at
// least one kind of requirement was found.
bool TRequisitoTitulacao::CalculaRequisitos(qlonglong curso, qlonglong periodo)
{
    m_curso = curso;
    m_periodo = periodo;
    // The credit totals are built by addition, so without this reset a second call would add to
    // the demands of the first.
    m_exigido = {};
    // Every calculation runs, whatever the earlier ones found.
    bool existe = CalcCreditos();
    // The call stands to the left of || on purpose: with the operands swapped, a true existe would
    // skip it and leave its demand at zero.
    existe = CalcProficiencia() || existe;
    existe = CalcTese() || existe;
    existe = CalcDissertacao() || existe;
    existe = CalcExame() || existe;
    existe = CalcRecitalComposicao() || existe;
    existe = CalcRecitalPraticasInterpretativas() || existe;
    return existe;
}

bool TRequisitoTitulacao::CalcCreditos()
{
    const db::Params p{{QStringLiteral("CodCurso"), m_curso},
                       {QStringLiteral("Periodo"), m_periodo},
                       {QStringLiteral("Tipo"), 1}};
    // The level is consulted only if the course has no valid credit row at all. One course row is
    // enough to replace the level's rows entirely; the two are not merged.
    db::RowSet rs = db::select(m_db,
                               QStringLiteral("select R.ValorRequisito, R.CodCarater") +
                                   kRequisitosCurso + vigente(QStringLiteral("R")),
                               p);
    // The level's credits are always overall credits.
    if (rs.isEmpty())
        rs = db::select(m_db,
                        QStringLiteral("select R.ValorRequisito, 0 as CodCarater") + kNivel +
                            vigente(QStringLiteral("R")),
                        p);
    // Rows of the same character add up: two rows of 12 and 6 with character 1 demand 18
    // compulsory credits. A null or unlisted character goes to the overall credits, which is also
    // where the level's rows end up through their constant 0.
    for (int i = 0; i < rs.size(); ++i) {
        const double valor = static_cast<double>(inteiro(rs.value(i, 0)));
        switch (inteiro(rs.value(i, 1))) {
        case 1:
            m_exigido.Obrigatorios += valor;
            break;
        case 2:
            m_exigido.Alternativos += valor;
            break;
        case 3:
            m_exigido.Eletivos += valor;
            break;
        case 4:
            m_exigido.Adicionais += valor;
            break;
        case 5:
            m_exigido.Complementares += valor;
            break;
        default:
            m_exigido.Creditos += valor;
            break;
        }
    }
    // Counts rows and not amounts, so a credit requirement of value 0 still reports that a
    // requirement exists.
    return !rs.isEmpty();
}

// Tries three sources in turn and stops at the first that gives a value other than 0: course rows
// that name languages, the course rows in general, then the level's. Only the first of them makes
// particular languages compulsory.
bool TRequisitoTitulacao::CalcProficiencia()
{
    const db::Params p{{QStringLiteral("CodCurso"), m_curso},
                       {QStringLiteral("Periodo"), m_periodo},
                       {QStringLiteral("Tipo"), 2}};
    const QString idiomas = kIdiomas + vigente(QStringLiteral("R"));
    // The simple mode counts the rows and the complete mode adds up their values. Two languages of
    // value 1 give 2 in both; with value 2 each they give 2 and 4.
    const qlonglong comIdioma = inteiro(db::selectValue(
        m_db,
        (m_tipo == Tipo::Simplificado ? QStringLiteral("select count(*)")
                                      : QStringLiteral("select sum(R.ValorRequisito)")) +
            idiomas,
        p));
    m_exigeIdioma = comIdioma != 0;
    // Cleared even when no language is required, so the list of an earlier course can't remain.
    m_idiomas.clear();
    if (m_exigeIdioma) {
        // A language named by two rows is one language to prove.
        const db::RowSet rs = db::select(m_db,
                                         QStringLiteral("select distinct RI.CodIdioma") + idiomas +
                                             QStringLiteral(" order by RI.CodIdioma"),
                                         p);
        // The list is in ascending order of code thanks to the query, and the search in
        // TestaRequisitoProficiencia depends on that.
        for (int i = 0; i < rs.size(); ++i)
            m_idiomas.append(inteiro(rs.value(i, 0)));
        m_exigido.Proficiencias = comIdioma;
        return true;
    }
    const qlonglong doCurso =
        inteiro(db::selectValue(m_db,
                                QStringLiteral("select sum(R.ValorRequisito)") + kRequisitosCurso +
                                    vigente(QStringLiteral("R")),
                                p));
    if (doCurso != 0) {
        m_exigido.Proficiencias = doCurso;
        return true;
    }
    m_exigido.Proficiencias = inteiro(db::selectValue(
        m_db,
        QStringLiteral("select sum(R.ValorRequisito)") + kNivel + vigente(QStringLiteral("R")), p));
    return m_exigido.Proficiencias != 0;
}

// The number of rows of the kind, the course's or else the level's.
bool TRequisitoTitulacao::conta(int tipo, qlonglong& exigido)
{
    const db::Params p{{QStringLiteral("CodCurso"), m_curso},
                       {QStringLiteral("Periodo"), m_periodo},
                       {QStringLiteral("Tipo"), tipo}};
    // Here the number of rows is the demand and ValorRequisito isn't read: two valid rows of the
    // kind mean two are required. The result is written through the reference straight into the
    // field of m_exigido that the caller passed.
    exigido = inteiro(db::selectValue(
        m_db, QStringLiteral("select count(*)") + kRequisitosCurso + vigente(QStringLiteral("R")),
        p));
    if (exigido == 0)
        exigido = inteiro(db::selectValue(
            m_db, QStringLiteral("select count(*)") + kNivel + vigente(QStringLiteral("R")), p));
    return exigido != 0;
}

// This and the four methods after it differ only in the requirement type, 3 to 7, and in the field
// that receives the count. Types 1 and 2 are the credits and the proficiencies, which need rules
// of their own.
bool TRequisitoTitulacao::CalcTese()
{
    return conta(3, m_exigido.Teses);
}

bool TRequisitoTitulacao::CalcDissertacao()
{
    return conta(4, m_exigido.Dissertacoes);
}

bool TRequisitoTitulacao::CalcExame()
{
    return conta(5, m_exigido.Exames);
}

bool TRequisitoTitulacao::CalcRecitalComposicao()
{
    return conta(6, m_exigido.RecitaisComposicao);
}

bool TRequisitoTitulacao::CalcRecitalPraticasInterpretativas()
{
    return conta(7, m_exigido.RecitaisPraticas);
}

// Everything about the previous student is reset first. The verdict starts as met and the tests
// can only turn it to not met, so their order doesn't affect the result, only how many of them run
// in the simple mode.
QString TRequisitoTitulacao::Julga(qlonglong pessoa, qlonglong seq)
{
    m_pessoa = pessoa;
    m_seq = seq;
    m_realizado = {};
    m_idiomasAluno.clear();
    m_cumprido = true;
    if (segue())
        TestaRequisitoCreditos();
    // Called without the guard because the method checks segue itself for the language search. Its
    // count of proficiencies is read in both modes, even after the credits have failed.
    TestaRequisitoProficiencia();
    if (segue())
        TestaRequisitoTese();
    if (segue())
        TestaRequisitoDissertacao();
    if (segue())
        TestaRequisitoExame();
    if (segue())
        TestaRequisitoRecitalComposicao();
    if (segue())
        TestaRequisitoPraticasInterpretativas();
    // These two texts are compared literally by the reports when they filter students, so a change
    // here must be made there too.
    return m_cumprido ? QStringLiteral("Sim") : QStringLiteral("Não");
}

// The simple report stops testing at the first failure.
bool TRequisitoTitulacao::segue() const
{
    return m_tipo == Tipo::Completo || m_cumprido;
}

void TRequisitoTitulacao::TestaRequisitoCreditos()
{
    cursos::MontaAtividadesAlternativas(m_db, m_pessoa, m_seq);
    // For a class activity the character comes from the alternative activity if there is one, then
    // from the group, then from the curriculum. The other parts of the union give character 0, and
    // those with a grade count only A, B or C. Because union drops equal rows, an activity that
    // appears twice with the same credits and character is added once.
    const db::RowSet rs = db::select(m_db, kCreditos,
                                     {{QStringLiteral("CodPessoa"), m_pessoa},
                                      {QStringLiteral("NrSeq"), m_seq},
                                      {QStringLiteral("Periodo"), m_periodo}});
    QuadroRequisitos& r = m_realizado;
    for (int i = 0; i < rs.size(); ++i) {
        const QVariant v = rs.value(i, 0);
        const double creditos = v.isNull() ? 0 : v.toDouble();
        const qlonglong carater = inteiro(rs.value(i, 1));
        // Whatever is neither 1 nor 2 counts as elective, including 0 and null. Characters 4 and 5
        // are thus added twice, here and to their own total below.
        if (carater == 1)
            r.Obrigatorios += creditos;
        else if (carater == 2)
            r.Alternativos += creditos;
        else
            r.Eletivos += creditos;
        if (carater == 4)
            r.Adicionais += creditos;
        else if (carater == 5)
            r.Complementares += creditos;
        // The overall total takes in all credits in the complete mode, but only those without a
        // character from 1 to 5 in the simple one. With 10 credits of character 1 and 4 of
        // character 0, Creditos becomes 14 in the complete mode and 4 in the simple; Obrigatorios
        // is 10 and Eletivos 4 in both.
        if (m_tipo == Tipo::Completo || carater < 1 || carater > 5)
            r.Creditos += creditos;
    }
    const QuadroRequisitos& e = m_exigido;
    // All six totals must reach their demand, and reaching it exactly is enough. A kind that isn't
    // required has a demand of 0 and so doesn't hold back a student with no credits in it.
    if (r.Creditos < e.Creditos || r.Obrigatorios < e.Obrigatorios ||
        r.Alternativos < e.Alternativos || r.Eletivos < e.Eletivos || r.Adicionais < e.Adicionais ||
        r.Complementares < e.Complementares)
        m_cumprido = false;
}

// Makes two separate checks: whether the student has each language the course names, and whether
// the number of proficiencies is high enough. Failing either one is enough for a negative verdict.
void TRequisitoTitulacao::TestaRequisitoProficiencia()
{
    const db::Params p{{QStringLiteral("CodPessoa"), m_pessoa}, {QStringLiteral("NrSeq"), m_seq}};
    const QString deProficiencia = QStringLiteral(
        " from PROFICIENCIAIDIOMAPG R join HISTORICOCURSOALUNOPG H on (H.CodPessoa = R.CodPessoa "
        "and H.NrSeqAlunoCursoPG = R.NrSeqAlunoCursoPG and H.CodIdioma = R.CodIdioma and "
        "H.NrSeqProficienciaPG = R.NrSeqProficienciaPG) "
        " where R.CodPessoa = :CodPessoa and R.NrSeqAlunoCursoPG = :NrSeq ");
    if (m_exigeIdioma && segue()) {
        const db::RowSet rs =
            db::select(m_db,
                       QStringLiteral("select distinct R.CodIdioma") + deProficiencia +
                           QStringLiteral(" order by R.CodIdioma"),
                       p);
        // Both lists ascend: one forward walk finds every required language.
        for (int r = 0; r < rs.size(); ++r)
            m_idiomasAluno.append(inteiro(rs.value(r, 0)));
        // j isn't reset between languages, as codes already passed can't match a larger one. With
        // 2 and 5 required and 1, 2, 5 proven, the walk skips 1, finds 2, then finds 5. With 3
        // required it runs to the end of the list, achou stays false and the outer loop stops.
        int j = 0;
        bool achou = true;
        for (qsizetype i = 0; i < m_idiomas.size() && achou; ++i) {
            achou = false;
            while (j < rs.size() && !achou)
                achou = inteiro(rs.value(j++, 0)) == m_idiomas.at(i);
        }
        if (!achou)
            m_cumprido = false;
    }
    // Counts proficiency rows and not distinct languages, so two rows for the same language count
    // as 2 here although the search above sees one.
    m_realizado.Proficiencias =
        inteiro(db::selectValue(m_db, QStringLiteral("select count(*)") + deProficiencia, p));
    compara(m_realizado.Proficiencias, m_exigido.Proficiencias);
}

// The table gets the alias R because kHistorico refers to it by that name, and only rows linked to
// the student's history are counted. condicao is either empty or begins with " and ", since
// kHistorico already ends in a where clause.
qlonglong TRequisitoTitulacao::realizados(const QString& tabela, const QString& condicao)
{
    return inteiro(db::selectValue(
        m_db,
        QStringLiteral("select count(*) from ") + tabela + QStringLiteral(" R") + kHistorico +
            condicao,
        {{QStringLiteral("CodPessoa"), m_pessoa}, {QStringLiteral("NrSeq"), m_seq}}));
}

// Only ever lowers the verdict and so can't undo an earlier failure. A demand of 0 is met by a
// count of 0.
void TRequisitoTitulacao::compara(qlonglong realizado, qlonglong exigido)
{
    if (realizado < exigido)
        m_cumprido = false;
}

void TRequisitoTitulacao::TestaRequisitoTese()
{
    // Theses and dissertations come from the same table and are told apart only by the stage code,
    // 7 here and 6 in the next method.
    m_realizado.Teses = realizados(QStringLiteral("PROJETOALUNOPG"),
                                   QStringLiteral(" and R.CodEtapaProjetoAlunoPG = 7"));
    compara(m_realizado.Teses, m_exigido.Teses);
}

void TRequisitoTitulacao::TestaRequisitoDissertacao()
{
    m_realizado.Dissertacoes = realizados(QStringLiteral("PROJETOALUNOPG"),
                                          QStringLiteral(" and R.CodEtapaProjetoAlunoPG = 6"));
    compara(m_realizado.Dissertacoes, m_exigido.Dissertacoes);
}

void TRequisitoTitulacao::TestaRequisitoExame()
{
    // No extra condition is passed, so each exam linked to the student's history counts, whatever
    // its result.
    m_realizado.Exames = realizados(QStringLiteral("EXAMEQUALIFICACAOPG"), {});
    compara(m_realizado.Exames, m_exigido.Exames);
}

void TRequisitoTitulacao::TestaRequisitoRecitalComposicao()
{
    // Both kinds of recital share one table; the type code separates them, 2 here and 1 in the
    // method below.
    m_realizado.RecitaisComposicao =
        realizados(QStringLiteral("RECITAL"), QStringLiteral(" and R.CodTipoRecital = 2"));
    compara(m_realizado.RecitaisComposicao, m_exigido.RecitaisComposicao);
}

void TRequisitoTitulacao::TestaRequisitoPraticasInterpretativas()
{
    m_realizado.RecitaisPraticas =
        realizados(QStringLiteral("RECITAL"), QStringLiteral(" and R.CodTipoRecital = 1"));
    compara(m_realizado.RecitaisPraticas, m_exigido.RecitaisPraticas);
}

// Needs a preceding Julga. In the simple mode the tests that were skipped leave their achieved
// values at the reset state, so the table is complete only in the complete mode.
QList<LinhaRequisito> TRequisitoTitulacao::Linhas() const
{
    const QuadroRequisitos& e = m_exigido;
    const QuadroRequisitos& r = m_realizado;
    // Rounding down can't make a row disagree with the credit test, because the demands are sums
    // of whole numbers: 11.5 credits against 12 show as 11 and fail in both places, and 12.5 show
    // as 12 and pass.
    const auto inteira = [](double v) { return static_cast<qlonglong>(std::floor(v)); };
    const QList<LinhaRequisito> todas{
        {QStringLiteral("Créditos"), inteira(e.Creditos), inteira(r.Creditos)},
        {QStringLiteral("Créditos Obrigatórios"), inteira(e.Obrigatorios), inteira(r.Obrigatorios)},
        {QStringLiteral("Créditos Alternativo"), inteira(e.Alternativos), inteira(r.Alternativos)},
        {QStringLiteral("Créditos Eletivos"), inteira(e.Eletivos), inteira(r.Eletivos)},
        {QStringLiteral("Créditos Adicionais"), inteira(e.Adicionais), inteira(r.Adicionais)},
        {QStringLiteral("Créditos Complementares"), inteira(e.Complementares),
         inteira(r.Complementares)},
        {QStringLiteral("Tese"), e.Teses, r.Teses},
        {QStringLiteral("Dissertação"), e.Dissertacoes, r.Dissertacoes},
        {QStringLiteral("Exame de Qualificação"), e.Exames, r.Exames},
        {QStringLiteral("Recital Composição"), e.RecitaisComposicao, r.RecitaisComposicao},
        {QStringLiteral("Recital Práticas Interpretativas"), e.RecitaisPraticas,
         r.RecitaisPraticas},
        {QStringLiteral("Proficiência em língua estrangeira"), e.Proficiencias, r.Proficiencias}};
    // Kinds that aren't required are left out, so a course without requirements gives an empty
    // list.
    QList<LinhaRequisito> linhas;
    for (LinhaRequisito l : todas)
        if (l.Exigido != 0) {
            // Compares amounts only. The proficiency row can therefore read as met while the
            // verdict is "Não": two proficiencies satisfy a demand of 2 even if one of them isn't
            // a language the course names.
            l.Cumprido = l.Realizado >= l.Exigido;
            linhas.append(l);
        }
    return linhas;
}

} // namespace relalunos
