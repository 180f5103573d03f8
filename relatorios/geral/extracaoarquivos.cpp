/*
 * Writes the SELECT statements that extract students, teachers, advisings and language
 * proficiencies, the list of fields offered for each, and the statement for picking one person.
 * VarianteExtracao reduces the type and situation to a number from 1 to 11, and SqlExtracao,
 * SqlEscolhaPessoa and CatalogoExtracao all switch on it, so a change to one variant usually
 * touches all three. Each SELECT gathers its conditions in a Condicoes object, which also writes
 * the bound values into the statement's parameters. Sorting comes from GeraOrderBy and works on
 * column aliases. Nothing is executed here.
 */
#include "relatorios/geral/extracaoarquivos.h"

#include "frame/clausuladireitos.h"
#include "platform/util/utf8.h"

#include <QStringList>
#include <functional>

namespace relgeral {

namespace {

using util::u8;

// Meant to stand in the parentheses that comPessoa adds. The left joins keep people without a
// country or schooling, and the aliases P, PAIS and E stay visible to the rest of the statement.
const QString kPessoa =
    QStringLiteral(" ADMINI.v_PESSOA P left join ADMINI.PAIS PAIS on PAIS.CodPais = P.CodPais"
                   " left join ADMINI.ESCOLARIDADE E on E.Escolaridade = P.Escolaridade");

// Starts with a comma, so it must follow at least one other column. It needs the aliases P, PAIS
// and E of kPessoa.
const QString kColunasPessoa = QStringLiteral(
    ", P.Logradouro, P.NrLogradouro, P.ComplementoLogradouro, P.CEP, P.Bairro,"
    " P.Cidade, P.UF, PAIS.NomePais as NomePais, P.CPF, P.NrRegistroGeral, P.DataNascimento,"
    " P.CidadeNaturalidade, P.EMail, P.Telefone, E.DenominacaoEscolaridade,"
    " P.InstituicaoEnsino");

// One part of a statement: its conditions and the values they bind.
class Condicoes
{
public:
    // Both arguments are kept by reference and must outlive the object. The parts of a union use
    // separate objects over the same parameters, which works because a repeated name takes its
    // value from the same criteria.
    Condicoes(const CriteriosExtracao& c, db::Params& p) : m_c(c), m_p(p) {}

    // Conditions are joined with "and", so one containing "or" must bring its own parentheses, as
    // ativo does.
    Condicoes& e(const QString& condicao)
    {
        m_lista << condicao;
        return *this;
    }
    Condicoes& e(const QString& condicao, const QString& nome, const QVariant& valor)
    {
        m_p.insert(nome, valor);
        return e(condicao);
    }

    // Later than today: on or after tomorrow, so that a date-time of today
    // compares alike on both engines.
    Condicoes& ativo(const QString& coluna)
    {
        // A null end counts as active. With today at 10 May, :Amanha is 11 May: an end on 10 May
        // at 15:00 is no longer active, one on 11 May at 00:00 still is.
        return e(QStringLiteral("(%1 is null or %1 >= :Amanha)").arg(coluna),
                 QStringLiteral("Amanha"), m_c.hoje.addDays(1));
    }
    Condicoes& encerradoAteHoje(const QString& coluna)
    {
        // The exact complement of ativo: an end dated today already counts as ended, whatever its
        // time.
        return e(QStringLiteral("%1 is not null and %1 < :Amanha").arg(coluna),
                 QStringLiteral("Amanha"), m_c.hoje.addDays(1));
    }
    Condicoes& encerradoAntesDeHoje(const QString& coluna)
    {
        // Stricter than encerradoAteHoje: an end dated today fails this test and also fails ativo,
        // so such a row shows up just when no situation is asked for.
        return e(QStringLiteral("%1 is not null and %1 < :Hoje").arg(coluna),
                 QStringLiteral("Hoje"), m_c.hoje);
    }

    Condicoes& direitos(const QString& unidade)
    {
        // With total scope no rights condition is added. Otherwise the column passed in is the one
        // holding the organ in that SELECT, which differs between parts.
        if (!m_c.escopoTotal)
            e(frame::existeDireitoNoOrgao(unidade, frame::aplicacaoSql(QStringLiteral("pg0001"))));
        return *this;
    }

    Condicoes& pais()
    {
        // The sources must expose the alias PAIS. Once a country is chosen, people without one
        // drop out despite the left join, because the comparison with null is not true.
        if (m_c.pais)
            e(QStringLiteral("PAIS.CodPais = :CodPais"), QStringLiteral("CodPais"), *m_c.pais);
        return *this;
    }

    // A bound only while its edit is filled; "exigeValor" for a leaving date.
    Condicoes& datas(const QString& coluna, const std::optional<QDate>& de,
                     const std::optional<QDate>& ate, const QString& prefixo,
                     bool exigeValor = false)
    {
        // With neither bound filled nothing is required, so rows that are still open remain in the
        // result.
        if ((de || ate) && exigeValor)
            e(coluna + QStringLiteral(" is not null"));
        // The prefix keeps the names apart, for example :IngressoDe and :AfastamentoDe, so that
        // both date ranges can stand in one statement.
        if (de)
            e(QStringLiteral("%1 >= :%2De").arg(coluna, prefixo), prefixo + QStringLiteral("De"),
              *de);
        // The last day is included whole: an upper date of 31 March becomes "< 1 April", which
        // also takes a time during the 31st.
        if (ate)
            e(QStringLiteral("%1 < :%2Ate").arg(coluna, prefixo), prefixo + QStringLiteral("Ate"),
              ate->addDays(1));
        return *this;
    }
    Condicoes& ingresso(const QString& coluna)
    {
        return datas(coluna, m_c.ingressoDe, m_c.ingressoAte, QStringLiteral("Ingresso"));
    }
    Condicoes& afastamento(const QString& coluna, bool exigeValor = false)
    {
        return datas(coluna, m_c.afastamentoDe, m_c.afastamentoAte, QStringLiteral("Afastamento"),
                     exigeValor);
    }

    Condicoes& orgao(const QString& coluna)
    {
        return e(coluna + QStringLiteral(" = :CodOrgao"), QStringLiteral("CodOrgao"), m_c.codOrgao);
    }
    Condicoes& curso(const QString& coluna)
    {
        return e(coluna + QStringLiteral(" = :CodCurso"), QStringLiteral("CodCurso"), m_c.codCurso);
    }
    Condicoes& pessoa(const QString& coluna)
    {
        return e(coluna + QStringLiteral(" = :CodPessoa"), QStringLiteral("CodPessoa"),
                 m_c.codPessoa);
    }
    Condicoes& sequencia(const QString& coluna)
    {
        return e(coluna + QStringLiteral(" = :NrSeqAluno"), QStringLiteral("NrSeqAluno"),
                 m_c.nrSeqAluno);
    }

    // A regular student's scope: unit and course columns of the part.
    Condicoes& escopoAluno(const QString& unidade, const QString& cursoCol, const QString& seqCol)
    {
        // Terceiro means the course here, while docentes and especiais, which have no course
        // scope, read the same value as one person.
        switch (m_c.escopo) {
        case EscopoExtracao::Geral:
            break;
        case EscopoExtracao::Programa:
            orgao(unidade);
            break;
        case EscopoExtracao::Terceiro:
            curso(cursoCol);
            break;
        case EscopoExtracao::AlunoEspecifico:
            // The person alone is not enough, since the same person can have several admissions;
            // the sequence picks the one chosen.
            pessoa(QStringLiteral("P.CodPessoa"));
            sequencia(seqCol);
            break;
        }
        return *this;
    }

    QString where() const
    {
        // Without conditions the text is empty, so the statement gets no dangling "where". Callers
        // rely on the leading space.
        return m_lista.isEmpty()
                   ? QString()
                   : QStringLiteral(" where ") + m_lista.join(QStringLiteral(" and "));
    }

    const CriteriosExtracao& c() const { return m_c; }

private:
    // References, not copies: the values are read when a condition is added, not when where() is
    // called.
    const CriteriosExtracao& m_c;
    db::Params& m_p;
    QStringList m_lista;
};

// The person block joined inside: "X join" + block + " on ...".
QString comPessoa(const QString& antes, const QString& juncao)
{
    // antes may be empty when the caller puts its own source in front. juncao is the whole join
    // condition and can use the aliases inside the parentheses.
    return antes + QStringLiteral(" join (") + kPessoa + QStringLiteral(") on ") + juncao;
}

QString docentes(const CriteriosExtracao& c, db::Params& p, bool ativos)
{
    Condicoes w(c, p);
    // Other scopes add no condition here, so they list the teachers of all organs the rights
    // allow.
    if (c.escopo == EscopoExtracao::Programa)
        w.orgao(QStringLiteral("O.CodOrgao"));
    else if (c.escopo == EscopoExtracao::Terceiro)
        w.pessoa(QStringLiteral("P.CodPessoa"));
    w.direitos(QStringLiteral("O.CodOrgao")).pais();
    // The leaving dates are applied to ended accreditations alone; for active ones the criteria's
    // leaving range is ignored.
    if (ativos)
        w.ativo(QStringLiteral("C.DataFim"));
    else
        w.encerradoAteHoje(QStringLiteral("C.DataFim")).afastamento(QStringLiteral("C.DataFim"));
    w.ingresso(QStringLiteral("C.DataInicio"));
    // The empty NomeCurso has to exist because the sort keys may name it. The left joins keep
    // accreditations that have no course, activity, student or level group.
    return QStringLiteral(
               "select distinct P.CodPessoa, P.NomePessoa as NomePessoa, O.NomeOrgao, "
               "C.DataInicio, C.DataFim,"
               " EC.DenominacaEscopoCredenc, PAIS.NomePais as NomePais, P.CPF, P.NrRegistroGeral,"
               " E.DenominacaoEscolaridade, TVC.DenominacaoVinculoCredenciado,"
               " NCPG.NomeNivelCursoPG as NomeNivelCursoPG, AE.NomeAtividadeEnsino, "
               "PAluno.NomePessoa as NomeAluno,"
               " NC.NomeNivelCursoPG as NivelCredenciamento, '' as NomeCurso"
               " from v_CREDENCIAMENTO C") +
           comPessoa(QString(), QStringLiteral("P.CodPessoa = C.CodPessoa")) +
           QStringLiteral(
               " join ADMINI.ORGAO O on O.CodOrgao = C.CodOrgao"
               " join TIPOVINCULOCREDENCIADO TVC on TVC.CodTipoVinculoCredenciado ="
               " C.CodTipoVinculoCredenciado"
               " join ESCOPOCREDENCIAMENTO EC on EC.CodEscopoCredenc = C.EscopoCredenciamento"
               " left join CURSOPG CPG on CPG.CodCurso = C.CodCurso"
               " left join NIVELCURSOPG NCPG on NCPG.CodNivelCursoPG = CPG.CodNivelCursoPG"
               " left join ATIVIDADEENSINO AE on AE.CodAtividadeEnsino = C.CodAtividadeEnsino"
               " left join ADMINI.v_PESSOA PAluno on PAluno.CodPessoa = C.CodPessoaAlunoPG"
               " left join GRUPONIVELCURSOPG GNC on GNC.CodGrupoNivelCredenciado ="
               " C.CodGrupoNivelCredenciado"
               " left join NIVELCURSOPG NC on NC.CodNivelCursoPG = GNC.CodNivelCursoPG") +
           w.where() + GeraOrderBy(c.classificacao, true);
}

QString alunos(const CriteriosExtracao& c, db::Params& p, bool naoAtivos)
{
    Condicoes w(c, p);
    w.escopoAluno(QStringLiteral("APG.CodOrgaoEnsino"), QStringLiteral("APG.CodCurso"),
                  QStringLiteral("APG.NrSeqAlunoCursoPG"))
        .direitos(QStringLiteral("CPG.CodOrgao"))
        .pais()
        .ingresso(QStringLiteral("APG.DataIngresso"));
    if (naoAtivos) {
        // The conditions on TRA need the registration joins, which are added to the sources
        // further down under the same flag.
        w.encerradoAteHoje(QStringLiteral("APG.DataSaida"))
            .afastamento(QStringLiteral("APG.DataSaida"));
        // With no type chosen, a registration that suspends or removes the student is required.
        // Chosen types replace that test altogether, whatever situation they lead to.
        if (c.tiposAfastamento.isEmpty()) {
            w.e(QStringLiteral("TRA.SitAluDecorrenteRegistro in ('AFASTADO', 'DESLIGADO')"));
        } else {
            QStringList marcas;
            // A list cannot be bound as one value, so each type gets its own name: two types give
            // "in (:Tipo0, :Tipo1)".
            for (int i = 0; i < c.tiposAfastamento.size(); ++i) {
                marcas << QStringLiteral(":Tipo%1").arg(i);
                p.insert(QStringLiteral("Tipo%1").arg(i), c.tiposAfastamento[i]);
            }
            w.e(QStringLiteral("TRA.CodRegistroAluno in (%1)")
                    .arg(marcas.join(QStringLiteral(", "))));
        }
    } else if (c.situacao == SituacaoExtracao::Ativos) {
        w.ativo(QStringLiteral("APG.DataSaida"));
    }
    QString fontes =
        QStringLiteral(" from ALUNOPG APG join CURSOPG CPG on CPG.CodCurso = APG.CodCurso"
                       " join CURSOQORVA CU on CU.CodCurso = APG.CodCurso"
                       " join NIVELCURSOPG NCPG on NCPG.CodNivelCursoPG ="
                       " CPG.CodNivelCursoPG");
    fontes = comPessoa(fontes, QStringLiteral("P.CodPessoa = APG.CodPessoa"));
    // A student with two matching registrations of different types appears twice, since
    // NomeRegistroAluno is among the columns and distinct merges just identical rows.
    if (naoAtivos)
        fontes += QStringLiteral(" join REGISTROALUNOPG RAPG on RAPG.CodPessoa = APG.CodPessoa and"
                                 " RAPG.NrSeqAlunoCursoPG = APG.NrSeqAlunoCursoPG"
                                 " join TIPOREGISTROALUNO TRA on TRA.CodRegistroAluno ="
                                 " RAPG.CodRegistroAluno");
    // DataSaida and NomeRegistroAluno are selected for variant 4 alone, in step with
    // CatalogoExtracao. For that variant the sort list must not be empty, because one more key is
    // appended after the ORDER BY.
    return QStringLiteral(
               "select distinct P.CodPessoa, APG.MatriculaAluno, P.NomePessoa as NomePessoa,"
               " CU.NomeCurso as NomeCurso, APG.DataIngresso") +
           (naoAtivos ? QStringLiteral(", APG.DataSaida") : QString()) +
           QStringLiteral(", NCPG.NomeNivelCursoPG as NomeNivelCursoPG") + kColunasPessoa +
           (naoAtivos ? QStringLiteral(", TRA.NomeRegistroAluno") : QString()) + fontes +
           w.where() + GeraOrderBy(c.classificacao, true) +
           // The registrations of one student in a steady order.
           (naoAtivos ? QStringLiteral(", NomeRegistroAluno") : QString());
}

// The regular-student situation of variants 5 and 6: "Não Ativos" strictly
// before today.
void situacaoEstrita(Condicoes& w, const QString& coluna)
{
    // With any other situation no condition is added, so open and ended rows both pass.
    if (w.c().situacao == SituacaoExtracao::Ativos)
        w.ativo(coluna);
    else if (w.c().situacao == SituacaoExtracao::NaoAtivos)
        w.encerradoAntesDeHoje(coluna);
}

// The person columns of the picks, with the row's sequence as NrSeqAluno.
QString colunasEscolha(const QString& sequencia, const QString& matricula = {})
{
    // The column list must be the same in all parts of a union. An empty matricula leaves its
    // column out, and sequencia may be a literal, as with the "0" used for teachers.
    return QStringLiteral("select distinct P.CodPessoa, P.NomePessoa as NomePessoa") +
           (matricula.isEmpty()
                ? QString()
                : QStringLiteral(", ") + matricula + QStringLiteral(" as MatriculaAluno")) +
           QStringLiteral(", PAIS.NomePais as NomePais, E.DenominacaoEscolaridade,"
                          " P.InstituicaoEnsino, ") +
           sequencia + QStringLiteral(" as NrSeqAluno");
}

// With `escolha` the student pick of the variant: the same four parts, their
// sources and situation, without scope, country or dates.
QString atividades(const CriteriosExtracao& c, db::Params& p, bool escolha = false)
{
    // Validade joins the year and the order of the period, so year 2023 and order 1 give "2023/1".
    // The alias PL must come from the source of each part.
    const QString colunas = QStringLiteral(
        ", E.DenominacaoEscolaridade, P.InstituicaoEnsino, NCPG.NomeNivelCursoPG as"
        " NomeNivelCursoPG, CU.NomeCurso as NomeCurso, PAIS.NomePais as NomePais,"
        " CAST(PL.AnoPeriodo AS VARCHAR(4)) || '/' || CAST(PL.OrdemPeriodo AS VARCHAR(4)) as"
        " Validade");
    // %1 stays open here and is filled by each part with the person column of its own history
    // table. The admission is joined by person alone, so the history row meets all the admissions
    // of that person.
    const QString aluno =
        comPessoa(QString(), QStringLiteral("P.CodPessoa = %1")) +
        QStringLiteral(" join ALUNOPG APG on APG.CodPessoa = P.CodPessoa"
                       " join CURSOQORVA CU on CU.CodCurso = APG.CodCurso"
                       " join NIVELCURSOPG NCPG on NCPG.CodNivelCursoPG = APG.CodNivelCursoPG");
    // Builds one SELECT of the union: atividade gives its own columns, fonte its tables with the
    // period joined, pessoa the person column, and extra one more condition or nothing.
    auto parte = [&](const QString& atividade, const QString& fonte, const QString& pessoa,
                     const QString& extra) {
        Condicoes w(c, p);
        if (escolha) {
            w.direitos(QStringLiteral("APG.CodOrgaoEnsino"));
        } else {
            w.escopoAluno(QStringLiteral("APG.CodOrgaoEnsino"), QStringLiteral("APG.CodCurso"),
                          QStringLiteral("APG.NrSeqAlunoCursoPG"))
                .direitos(QStringLiteral("APG.CodOrgaoEnsino"))
                .pais()
                .ingresso(QStringLiteral("APG.DataIngresso"))
                .afastamento(QStringLiteral("APG.DataSaida"), true);
        }
        // Applied to the extraction and to the pick, so that the people offered match the
        // situation that will be extracted.
        situacaoEstrita(w, QStringLiteral("APG.DataSaida"));
        if (!extra.isEmpty())
            w.e(extra);
        // The pick leaves out the activity columns, so distinct folds a student's many activities
        // into one row per admission.
        const QString select =
            escolha ? colunasEscolha(QStringLiteral("APG.NrSeqAlunoCursoPG"))
                    : QStringLiteral("select distinct P.CodPessoa, P.NomePessoa as NomePessoa, ") +
                          atividade + colunas;
        return select + QStringLiteral(" from ") + fonte + aluno.arg(pessoa) + w.where();
    };
    // %1 is the column holding the validity period in the part's history table.
    const QString periodo = QStringLiteral(" join PERIODOLETIVO PL on PL.CodPeriodoLetivo = %1");
    // Year and order are compared as one number: year 2022 order 2 is 20222, below year 2023 order
    // 1 at 20231. This holds while the order has a single digit. One enrolment can match several
    // versions of the discipline and then gives a row for each differing name or credit value.
    const QString disciplinas = parte(
        QStringLiteral("DT.NomeDisciplina as NomeAtividadeEnsino, H.CodTurma, DT.NrCreditos as"
                       " NrCreditosVigente, H.PeriodoLetivoValidade, H.Conceito"),
        QStringLiteral("HISTORICOMATRICULATURMAPG H join DISCIPLINATEMPORAL DT on"
                       " DT.CodAtividadeEnsino = H.CodAtividadeEnsino"
                       " join PERIODOLETIVO PL2 on PL2.CodPeriodoLetivo = DT.PeriodoLetivoInicio") +
            periodo.arg(QStringLiteral("H.PeriodoLetivoValidade")),
        QStringLiteral("H.CodPessoa"),
        // The versions up to the last one begun in a period of the same kind.
        QStringLiteral("PL2.AnoPeriodo * 10 + PL2.OrdemPeriodo <= (select max(PL3.AnoPeriodo * 10 +"
                       " PL3.OrdemPeriodo) from DISCIPLINATEMPORAL DT1 join PERIODOLETIVO PL3 on"
                       " PL3.CodPeriodoLetivo = DT1.PeriodoLetivoInicio where"
                       " DT1.CodAtividadeEnsino = DT.CodAtividadeEnsino and PL3.SiglaPeriodo ="
                       " PL.SiglaPeriodo)"));
    // The type test sits in the join, so other activities of the enrolment history do not enter
    // this part. Name and credits come from the activity itself, not from a dated version as for
    // disciplines.
    const QString seminarios =
        parte(QStringLiteral("AE.NomeAtividadeEnsino as NomeAtividadeEnsino, H.CodTurma,"
                             " AE.NrCreditosVigente as NrCreditosVigente, H.PeriodoLetivoValidade,"
                             " H.Conceito"),
              QStringLiteral("HISTORICOMATRICULATURMAPG H join ATIVIDADEENSINO AE on"
                             " AE.CodAtividadeEnsino = H.CodAtividadeEnsino and"
                             " AE.CodTipoAtivEnsino = 'S'") +
                  periodo.arg(QStringLiteral("H.PeriodoLetivoValidade")),
              QStringLiteral("H.CodPessoa"), QString());
    // The extra condition ties the activity to the admission with the same entry date and course;
    // the join by person alone would repeat it for the student's other admissions. The empty
    // CodTurma keeps the union's columns aligned.
    const QString academicas = parte(
        QStringLiteral("HAA.NomeAtividade as NomeAtividadeEnsino, '' as CodTurma,"
                       " HAA.NrCreditos as NrCreditosVigente, HAA.PeriodoLetivoValidade,"
                       " HAA.Conceito"),
        QStringLiteral("HISTORIATIVIDACADEMICA HAA") +
            periodo.arg(QStringLiteral("HAA.PeriodoLetivoValidade")),
        QStringLiteral("HAA.CodPessoa"),
        QStringLiteral("HAA.DataIngresso = APG.DataIngresso and HAA.CodCurso = APG.CodCurso"));
    // There is no extra condition, so an activity is listed with each admission of the person that
    // passes the filters.
    const QString extras =
        parte(QStringLiteral("HAE.NomeAtividadeExtra as NomeAtividadeEnsino, '' as CodTurma,"
                             " HAE.NrCreditos as NrCreditosVigente, HAE.PeriodoLetivoValidade,"
                             " HAE.Conceito"),
              QStringLiteral("HISTORICOATIVIDADEEXTRA HAE") +
                  periodo.arg(QStringLiteral("HAE.PeriodoLetivoValidade")),
              QStringLiteral("HAE.CodPessoa"), QString());
    // A plain union also removes equal rows between the parts. The parts must keep the same number
    // and order of columns.
    const QString uniao = QStringLiteral(" union ");
    // The pick gets no ORDER BY here, because SqlEscolhaPessoa wraps the union and sorts outside
    // it.
    return disciplinas + uniao + seminarios + uniao + academicas + uniao + extras +
           (escolha ? QString() : GeraOrderBy(c.classificacao, true));
}

QString todosAlunos(const CriteriosExtracao& c, db::Params& p)
{
    // r holds the conditions of the admissions and e, further down, those of the special-student
    // bonds. Both write to the same parameters, since the two SELECTs form one statement.
    Condicoes r(c, p);
    r.escopoAluno(QStringLiteral("APG.CodOrgaoEnsino"), QStringLiteral("APG.CodCurso"),
                  QStringLiteral("APG.NrSeqAlunoCursoPG"))
        .direitos(QStringLiteral("CPG.CodOrgao"))
        .pais()
        .ingresso(QStringLiteral("APG.DataIngresso"))
        .afastamento(QStringLiteral("APG.DataSaida"), true);
    situacaoEstrita(r, QStringLiteral("APG.DataSaida"));
    Condicoes e(c, p);
    // escopoAluno does not fit this half, because a bond has no course column to compare in the
    // course scope.
    switch (c.escopo) {
    case EscopoExtracao::Geral:
        break;
    case EscopoExtracao::Programa:
        e.orgao(QStringLiteral("ADPG.CodOrgao"));
        break;
    case EscopoExtracao::Terceiro:
        // A special student has no course.
        e.e(QStringLiteral("1 = 0"));
        break;
    case EscopoExtracao::AlunoEspecifico:
        e.pessoa(QStringLiteral("P.CodPessoa"))
            .sequencia(QStringLiteral("ADPG.NrSeqAlunoDisciplinaPG"));
        break;
    }
    // The bond's start and end dates stand in for the admission and leaving dates, so one pair of
    // ranges in the criteria filters both halves.
    e.direitos(QStringLiteral("ADPG.CodOrgao"))
        .pais()
        .ingresso(QStringLiteral("ADPG.DataInicio"))
        .afastamento(QStringLiteral("ADPG.DataFim"), true);
    situacaoEstrita(e, QStringLiteral("ADPG.DataFim"));
    // Shared by both halves so that these columns hold the same positions on each side of the
    // union.
    const QString pessoa =
        QStringLiteral(", P.Logradouro, P.NrLogradouro, P.ComplementoLogradouro,"
                       " P.CEP, P.Bairro, P.Cidade, P.UF, P.CPF, P.NrRegistroGeral,"
                       " P.DataNascimento, P.CidadeNaturalidade, P.EMail,"
                       " P.Telefone, PAIS.NomePais as NomePais, E.DenominacaoEscolaridade,"
                       " P.InstituicaoEnsino");
    // Both halves give their dates as DataInicio and DataFim and their enrolment number as
    // Matricula, the names the catalogue uses for this variant. The second half fills course and
    // level with empty text, so sorting by them still works.
    return QStringLiteral(
               "select P.CodPessoa, P.NomePessoa as NomePessoa, APG.MatriculaAluno as Matricula,"
               " CU.NomeCurso as NomeCurso, NCPG.NomeNivelCursoPG as NomeNivelCursoPG,"
               " APG.DataIngresso as DataInicio, APG.DataSaida as DataFim") +
           pessoa +
           comPessoa(
               QStringLiteral(" from ALUNOPG APG join NIVELCURSOPG NCPG on NCPG.CodNivelCursoPG"
                              " = APG.CodNivelCursoPG join CURSOPG CPG on CPG.CodCurso ="
                              " APG.CodCurso join CURSOQORVA CU on CU.CodCurso = APG.CodCurso"),
               QStringLiteral("P.CodPessoa = APG.CodPessoa")) +
           r.where() +
           QStringLiteral(" union select P.CodPessoa, P.NomePessoa as NomePessoa, "
                          "ADPG.MatriculaAluno as Matricula,"
                          " '' as NomeCurso, '' as NomeNivelCursoPG, ADPG.DataInicio as DataInicio,"
                          " ADPG.DataFim as DataFim") +
           pessoa +
           comPessoa(QStringLiteral(" from ALUNODISCIPLINAPG ADPG"),
                     QStringLiteral("P.CodPessoa = ADPG.CodPessoa")) +
           e.where() + GeraOrderBy(c.classificacao, true);
}

QString especiais(const CriteriosExtracao& c, db::Params& p, bool naoAtivos)
{
    Condicoes w(c, p);
    // One student is identified by person and bond sequence, under the value that means a course
    // for regular students.
    if (c.escopo == EscopoExtracao::Programa)
        w.orgao(QStringLiteral("ADPG.CodOrgao"));
    else if (c.escopo == EscopoExtracao::Terceiro)
        w.pessoa(QStringLiteral("P.CodPessoa"))
            .sequencia(QStringLiteral("ADPG.NrSeqAlunoDisciplinaPG"));
    w.direitos(QStringLiteral("ADPG.CodOrgao")).pais().ingresso(QStringLiteral("ADPG.DataInicio"));
    // The leaving range applies to ended bonds alone. If all situations are wanted, the end date
    // is not tested.
    if (naoAtivos)
        w.encerradoAteHoje(QStringLiteral("ADPG.DataFim"))
            .afastamento(QStringLiteral("ADPG.DataFim"));
    else if (c.situacao == SituacaoExtracao::Ativos)
        w.ativo(QStringLiteral("ADPG.DataFim"));
    // This SELECT has no course or level columns, so GeraOrderBy is told to leave out the keys
    // that name them; otherwise the ORDER BY would refer to unknown columns.
    return QStringLiteral(
               "select P.CodPessoa, P.NomePessoa as NomePessoa, ADPG.DataInicio, ADPG.DataFim,"
               " ADPG.MatriculaAluno") +
           kColunasPessoa +
           comPessoa(QStringLiteral(" from ALUNODISCIPLINAPG ADPG"),
                     QStringLiteral("P.CodPessoa = ADPG.CodPessoa")) +
           w.where() + GeraOrderBy(c.classificacao, false);
}

// Variants 9 to 11: "Curso" filters by the course, "Aluno Específico" by
// the student's course link.
void escopoOrientacao(Condicoes& w)
{
    // The calling statement must expose O for the organ and A for the admission. The country and
    // leaving-date criteria are not applied to these variants.
    w.escopoAluno(QStringLiteral("O.CodOrgao"), QStringLiteral("A.CodCurso"),
                  QStringLiteral("A.NrSeqAlunoCursoPG"))
        .direitos(QStringLiteral("O.CodOrgao"))
        .ingresso(QStringLiteral("A.DataIngresso"));
}

// Needs the alias A before it and brings in C, NCPG and CU. proficiencia reaches the organ through
// C, so its organ join has to come after this text.
const QString kCursoAluno =
    QStringLiteral(" join CURSOPG C on C.CodCurso = A.CodCurso"
                   " join NIVELCURSOPG NCPG on NCPG.CodNivelCursoPG = C.CodNivelCursoPG"
                   " join CURSOQORVA CU on CU.CodCurso = A.CodCurso");

QString orientacoes(const CriteriosExtracao& c, db::Params& p, bool ativas)
{
    Condicoes w(c, p);
    escopoOrientacao(w);
    // The end tested is that of the advising, not of the student's admission, so a student with an
    // ended advising may still be enrolled.
    if (ativas)
        w.ativo(QStringLiteral("Ori.DataFim"));
    else
        w.encerradoAteHoje(QStringLiteral("Ori.DataFim"));
    // The organ comes from the accreditation request, not from the student's course. An advising
    // whose request has no matching person is kept, with an empty NomeOrientador.
    return QStringLiteral(
               "select distinct P.CodPessoa, P.NomePessoa as NomePessoa, O.NomeOrgao, "
               "Ori.DataInicio,"
               " Ori.DataFim, T.DenominacaoOrientacao, Ori.CodTipoOrientacao,"
               " NCPG.NomeNivelCursoPG as NomeNivelCursoPG, POrientador.NomePessoa as "
               "NomeOrientador,"
               " AE.NomeAtividadeEnsino, PAIS.NomePais as NomePais, CU.NomeCurso as NomeCurso, "
               "A.DataIngresso"
               " from ORIENTACAOPG Ori"
               " join SOLICITACAOCREDENCIAMENTO SC on SC.CodSolCredenciamento ="
               " Ori.CodSolCredenciamento"
               " left join ADMINI.v_PESSOA POrientador on POrientador.CodPessoa = SC.CodPessoa"
               " left join TIPOORIENTACAO T on T.CodTipoOrientacao = Ori.CodTipoOrientacao"
               " join ADMINI.v_PESSOA P on P.CodPessoa = Ori.CodPessoa"
               " join ALUNOCURSOPG A on A.CodPessoa = Ori.CodPessoa and A.NrSeqAlunoCursoPG ="
               " Ori.NrSeqAlunoCursoPG") +
           kCursoAluno +
           QStringLiteral(" join ADMINI.ORGAO O on O.CodOrgao = SC.CodOrgao"
                          " left join ATIVIDADEENSINO AE on AE.CodAtividadeEnsino ="
                          " SC.CodAtividadeEnsino"
                          " left join ADMINI.PAIS PAIS on PAIS.CodPais = P.CodPais") +
           w.where() + GeraOrderBy(c.classificacao, true);
}

QString proficiencia(const CriteriosExtracao& c, db::Params& p)
{
    // No situation is tested here: the criteria's situacao does not change this result.
    Condicoes w(c, p);
    escopoOrientacao(w);
    // The organ shown, scoped and checked for rights is that of the student's course, unlike in
    // orientacoes.
    return QStringLiteral(
               "select distinct P.CodPessoa, P.NomePessoa as NomePessoa, O.NomeOrgao, I.NomeIdioma,"
               " PR.DataProva, PR.DataFimValidade, PR.DataLiberacao,"
               " NCPG.NomeNivelCursoPG as NomeNivelCursoPG, PAIS.NomePais as NomePais, "
               "CU.NomeCurso as NomeCurso,"
               " A.DataIngresso"
               " from PROFICIENCIAIDIOMAPG PR"
               " join ADMINI.v_PESSOA P on P.CodPessoa = PR.CodPessoa"
               " join ALUNOCURSOPG A on A.CodPessoa = PR.CodPessoa and"
               " A.NrSeqAlunoCursoPG = PR.NrSeqAlunoCursoPG") +
           kCursoAluno +
           QStringLiteral(" join ADMINI.ORGAO O on O.CodOrgao = C.CodOrgao"
                          " join IDIOMA I on I.CodIdioma = PR.CodIdioma"
                          " left join ADMINI.PAIS PAIS on PAIS.CodPais = P.CodPais") +
           w.where() + GeraOrderBy(c.classificacao, true);
}

// A null second item means that the label is also the column name: {"CPF", nullptr} gives CPF for
// both, while {"País", "NomePais"} keeps them apart. Labels may carry accents and go through u8;
// column names are plain ASCII.
QList<CampoExtracao> campos(std::initializer_list<std::pair<const char*, const char*>> lista)
{
    QList<CampoExtracao> r;
    for (const auto& [rotulo, coluna] : lista)
        r.append({u8(rotulo), coluna ? QString::fromLatin1(coluna) : u8(rotulo)});
    return r;
}

} // namespace

// The third value must be a column alias that the statements select, because GeraOrderBy copies it
// into the ORDER BY as it is.
QList<EntradaClassificacao> classificacaoInicial()
{
    return {{false, QStringLiteral("Nome da Pessoa"), QStringLiteral("NomePessoa")},
            {false, u8("País"), QStringLiteral("NomePais")},
            {false, QStringLiteral("Curso"), QStringLiteral("NomeCurso")},
            {false, u8("Nível do Curso"), QStringLiteral("NomeNivelCursoPG")}};
}

// The order of the entries is the order of the keys. With comCursos false, the initial list gives
// " ORDER BY NomePessoa ASC,NomePais ASC".
QString GeraOrderBy(const QList<EntradaClassificacao>& entradas, bool comCursos)
{
    QStringList chaves;
    for (const EntradaClassificacao& e : entradas) {
        // The test looks for the text anywhere in the name, ignoring case, so NomeNivelCursoPG is
        // left out as well as NomeCurso.
        if (!comCursos && e.coluna.toUpper().contains(QLatin1String("CURSO")))
            continue;
        chaves << e.coluna + (e.descendente ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    }
    // An empty result means no ordering at all, so callers can append it without a test.
    return chaves.isEmpty() ? QString()
                            : QStringLiteral(" ORDER BY ") + chaves.join(QLatin1Char(','));
}

// For students and special students, all situations together share the number of the active ones,
// so 3 and 7 do not by themselves mean active; the builders look at situacao again. Teachers and
// advisings carry that state in the type, and situacao is ignored for them.
int VarianteExtracao(TipoExtracao tipo, SituacaoExtracao situacao)
{
    const bool naoAtivos = situacao == SituacaoExtracao::NaoAtivos;
    switch (tipo) {
    case TipoExtracao::Alunos:
        return naoAtivos ? 4 : 3;
    case TipoExtracao::AlunosEspeciais:
        return naoAtivos ? 8 : 7;
    case TipoExtracao::AlunosEEspeciais:
        return 6;
    case TipoExtracao::AtividadeAluno:
        return 5;
    case TipoExtracao::DocenteAtivo:
        return 1;
    case TipoExtracao::DocenteNaoAtivo:
        return 2;
    case TipoExtracao::OrientacoesAtivas:
        return 9;
    case TipoExtracao::OrientacoesNaoAtivas:
        return 10;
    case TipoExtracao::Proficiencia:
        return 11;
    }
    // Reached by a value outside the enumerators. SqlExtracao then leaves its text empty and
    // CatalogoExtracao returns no fields.
    return 0;
}

// Each column named here must be an output name of the SELECT that SqlExtracao builds for the same
// variant; renaming an alias there means changing it here too.
QList<CampoExtracao> CatalogoExtracao(int variante)
{
    // The address is split in two lists because the house number goes between them, and its label
    // is spelled differently for variants 3 and 4 than for 6 to 8.
    const QList<CampoExtracao> enderecos = campos({{"CPF", nullptr},
                                                   {"NrRegistroGeral", nullptr},
                                                   {"DataNascimento", nullptr},
                                                   {"CidadeNaturalidade", nullptr},
                                                   {"EMail", nullptr},
                                                   {"Telefone", nullptr},
                                                   {"Logradouro", nullptr}});
    const QList<CampoExtracao> fimEndereco = campos({{"Complemento", "ComplementoLogradouro"},
                                                     {"CEP", nullptr},
                                                     {"Bairro", nullptr},
                                                     {"Cidade", nullptr},
                                                     {"UF", nullptr},
                                                     {"País", "NomePais"}});
    const QList<CampoExtracao> escolaridade =
        campos({{"Escolaridade", "DenominacaoEscolaridade"},
                {"Instituicao de Ensino", "InstituicaoEnsino"}});
    switch (variante) {
    case 1:
    case 2:
        return campos({{"Cartão", "CodPessoa"},
                       {"Nome do Docente", "NomePessoa"},
                       {"NrRegistroGeral", nullptr},
                       {"CPF", nullptr},
                       {"Nome do Programa", "NomeOrgao"},
                       {"Data de Início", "DataInicio"},
                       {"Data de Fim", "DataFim"},
                       {"Escolaridade", "DenominacaoEscolaridade"},
                       {"Escopo de Credenciamento", "DenominacaEscopoCredenc"},
                       {"Tipo de Vínculo", "DenominacaoVinculoCredenciado"},
                       {"Nível de Credenciamento", "NivelCredenciamento"},
                       {"Nível", "NomeNivelCursoPG"},
                       {"Atividade de Ensino", "NomeAtividadeEnsino"},
                       {"Nome do Aluno", "NomeAluno"},
                       {"País", "NomePais"}});
    case 3:
    case 4: {
        QList<CampoExtracao> r = campos({{"Cartão", "CodPessoa"},
                                         {"Matrícula", "MatriculaAluno"},
                                         {"Nome do Aluno", "NomePessoa"},
                                         {"Nome do Curso", "NomeCurso"},
                                         {"Nível do Curso", "NomeNivelCursoPG"},
                                         {"Data de Ingresso", "DataIngresso"}});
        // alunos selects these two columns for variant 4 alone, so offering them for 3 would name
        // columns that do not exist.
        if (variante == 4)
            r += campos(
                {{"Data de Saída", "DataSaida"}, {"Tipo de Desligamento", "NomeRegistroAluno"}});
        return r + escolaridade + enderecos + campos({{"Numero", "NrLogradouro"}}) + fimEndereco;
    }
    case 5:
        // The four parts of atividades give their name and credits under the same aliases, so one
        // list serves all kinds of activity.
        return campos({{"Cartão", "CodPessoa"},
                       {"Nome do Aluno", "NomePessoa"},
                       {"Nome da Atividade de Ensino", "NomeAtividadeEnsino"},
                       {"Nome do Curso", "NomeCurso"},
                       {"Nível do Curso", "NomeNivelCursoPG"}}) +
               escolaridade +
               campos({{"Período de Validade", "Validade"},
                       {"Conceito", nullptr},
                       {"Créditos Obtidos", "NrCreditosVigente"},
                       {"Turma", "CodTurma"},
                       {"País", "NomePais"}});
    case 6:
        // These are the union's aliases: Matricula, DataInicio and DataFim, not the
        // MatriculaAluno, DataIngresso and DataSaida of variants 3 and 4.
        return campos({{"Cartão", "CodPessoa"},
                       {"Matrícula", "Matricula"},
                       {"Nome do Aluno", "NomePessoa"},
                       {"Nome do Curso", "NomeCurso"},
                       {"Nível do Curso", "NomeNivelCursoPG"},
                       {"Data de Ingresso/Início", "DataInicio"},
                       {"Data de Afastamento/Fim", "DataFim"}}) +
               escolaridade + enderecos + campos({{"Número", "NrLogradouro"}}) + fimEndereco;
    case 7:
    case 8:
        return campos({{"Cartão", "CodPessoa"},
                       {"Matrícula do Aluno", "MatriculaAluno"},
                       {"Nome do Aluno", "NomePessoa"},
                       {"Inicio do Período", "DataInicio"},
                       {"Fim do Período", "DataFim"}}) +
               escolaridade + enderecos + campos({{"Número", "NrLogradouro"}}) + fimEndereco;
    case 9:
    case 10:
        return campos({{"Nome do Aluno", "NomePessoa"},
                       {"Data de Inicio Orientação", "DataInicio"},
                       {"Data de Fim Orientação", "DataFim"},
                       {"Nome Orientador", "NomeOrientador"},
                       {"Nome da Atividade", "NomeAtividadeEnsino"},
                       {"Nome do Curso", "NomeCurso"},
                       {"Nível do Curso", "NomeNivelCursoPG"},
                       {"Data de Ingresso", "DataIngresso"},
                       {"Programa", "NomeOrgao"},
                       {"Tipo Orientação", "DenominacaoOrientacao"}});
    case 11:
        return campos({{"Nome do Aluno", "NomePessoa"},
                       {"Nome Idioma", "NomeIdioma"},
                       {"Data da Prova", "DataProva"},
                       {"Data de Liberação", "DataLiberacao"},
                       {"Data de Fim Validade", "DataFimValidade"},
                       {"Nome do Curso", "NomeCurso"},
                       {"Nível do Curso", "NomeNivelCursoPG"},
                       {"Data de Ingresso", "DataIngresso"},
                       {"Programa", "NomeOrgao"}});
    default:
        return {};
    }
}

// The pick lists people by rights and situation alone. Scope, country and date ranges are left
// out, since the person chosen here is what later fills the scope.
db::Statement SqlEscolhaPessoa(const CriteriosExtracao& c)
{
    db::Statement st;
    const int variante = VarianteExtracao(c.tipo, c.situacao);
    // Returns the text of one SELECT and writes its values into st.params on the way, so two calls
    // joined by a union feed one parameter set.
    const auto parte = [&](const QString& colunas, const QString& fontes, const QString& juncao,
                           const QString& unidade,
                           const std::function<void(Condicoes&)>& situacao) {
        Condicoes w(c, st.params);
        w.direitos(unidade);
        if (situacao)
            situacao(w);
        return colunas + comPessoa(QStringLiteral(" from ") + fontes, juncao) + w.where();
    };
    const bool ativos = c.situacao == SituacaoExtracao::Ativos;
    switch (variante) {
    case 1:
    case 2:
        // Teachers are later found by person alone, so a constant 0 fills NrSeqAluno and keeps
        // that column present in every pick.
        st.sql = parte(colunasEscolha(QStringLiteral("0")), QStringLiteral("v_CREDENCIAMENTO C"),
                       QStringLiteral("P.CodPessoa = C.CodPessoa"), QStringLiteral("C.CodOrgao"),
                       [variante](Condicoes& w) {
                           if (variante == 1)
                               w.ativo(QStringLiteral("C.DataFim"));
                           else
                               w.encerradoAteHoje(QStringLiteral("C.DataFim"));
                       });
        break;
    case 5:
        st.sql = atividades(c, st.params, true);
        break;
    case 6: {
        const auto situacao = [&c](const QString& coluna) {
            // coluna is copied into the inner function, because that function is called after this
            // one has returned and the argument may be gone by then. c is held by reference, as it
            // lives through the whole call.
            return [&c, coluna](Condicoes& w) {
                if (c.situacao == SituacaoExtracao::Ativos)
                    w.ativo(coluna);
                else if (c.situacao == SituacaoExtracao::NaoAtivos)
                    w.encerradoAntesDeHoje(coluna);
            };
        };
        // The alias OPG is the course in the first SELECT and the bond in the second; each has its
        // own scope. NrSeqAluno therefore holds an admission sequence in some rows and a bond
        // sequence in others.
        st.sql = parte(colunasEscolha(QStringLiteral("APG.NrSeqAlunoCursoPG")),
                       QStringLiteral("ALUNOPG APG join NIVELCURSOPG NCPG on NCPG.CodNivelCursoPG"
                                      " = APG.CodNivelCursoPG join CURSOPG OPG on OPG.CodCurso ="
                                      " APG.CodCurso"),
                       QStringLiteral("P.CodPessoa = APG.CodPessoa"),
                       QStringLiteral("OPG.CodOrgao"), situacao(QStringLiteral("APG.DataSaida"))) +
                 QStringLiteral(" union ") +
                 parte(colunasEscolha(QStringLiteral("OPG.NrSeqAlunoDisciplinaPG")),
                       QStringLiteral("ALUNODISCIPLINAPG OPG"),
                       QStringLiteral("P.CodPessoa = OPG.CodPessoa"),
                       QStringLiteral("OPG.CodOrgao"), situacao(QStringLiteral("OPG.DataFim")));
        break;
    }
    case 7:
    case 8:
        st.sql = parte(colunasEscolha(QStringLiteral("ADPG.NrSeqAlunoDisciplinaPG"),
                                      QStringLiteral("ADPG.MatriculaAluno")),
                       QStringLiteral("ALUNODISCIPLINAPG ADPG"),
                       QStringLiteral("P.CodPessoa = ADPG.CodPessoa"),
                       QStringLiteral("ADPG.CodOrgao"), [variante, ativos](Condicoes& w) {
                           // Variant 7 also covers all situations, so the active test depends on
                           // the situation and not on the number.
                           if (variante == 8)
                               w.encerradoAteHoje(QStringLiteral("ADPG.DataFim"));
                           else if (ativos)
                               w.ativo(QStringLiteral("ADPG.DataFim"));
                       });
        break;
    default: // 3 and 4; advisings and proficiency pick as 3 under "Todos"
        st.sql = parte(colunasEscolha(QStringLiteral("APG.NrSeqAlunoCursoPG"),
                                      QStringLiteral("APG.MatriculaAluno")),
                       QStringLiteral("ALUNOPG APG join CURSOPG CPG on CPG.CodCurso = APG.CodCurso"
                                      " join NIVELCURSOPG NCPG on NCPG.CodNivelCursoPG ="
                                      " CPG.CodNivelCursoPG"),
                       QStringLiteral("P.CodPessoa = APG.CodPessoa"),
                       QStringLiteral("CPG.CodOrgao"), [variante, ativos](Condicoes& w) {
                           // Advisings and proficiencies come through here as 9 to 11 and match
                           // neither test, so their pick lists students whatever their leaving
                           // date.
                           if (variante == 4)
                               w.encerradoAteHoje(QStringLiteral("APG.DataSaida"));
                           else if (variante == 3 && ativos)
                               w.ativo(QStringLiteral("APG.DataSaida"));
                       });
        break;
    }
    // One select over the parts: the search's criteria and a title's order
    // then name its columns alike for every kind, unions included.
    st.sql =
        QStringLiteral("select X.* from (") + st.sql + QStringLiteral(") X order by X.NomePessoa");
    // The text and its parameters belong together: the names bound above depend on the variant and
    // on the rights scope.
    return st;
}

// Each builder returns the text and fills st.params as it goes, so the two must come from the same
// call. The flag passed to a builder selects the active or the ended form of a pair of variants.
db::Statement SqlExtracao(const CriteriosExtracao& c)
{
    db::Statement st;
    switch (VarianteExtracao(c.tipo, c.situacao)) {
    case 1:
        st.sql = docentes(c, st.params, true);
        break;
    case 2:
        st.sql = docentes(c, st.params, false);
        break;
    case 3:
        st.sql = alunos(c, st.params, false);
        break;
    case 4:
        st.sql = alunos(c, st.params, true);
        break;
    case 5:
        // The pick flag is left at its default, so the activity columns, the scope and the date
        // ranges are all included.
        st.sql = atividades(c, st.params);
        break;
    case 6:
        st.sql = todosAlunos(c, st.params);
        break;
    case 7:
        st.sql = especiais(c, st.params, false);
        break;
    case 8:
        st.sql = especiais(c, st.params, true);
        break;
    case 9:
        st.sql = orientacoes(c, st.params, true);
        break;
    case 10:
        st.sql = orientacoes(c, st.params, false);
        break;
    case 11:
        st.sql = proficiencia(c, st.params);
        break;
    }
    return st;
}

} // namespace relgeral
