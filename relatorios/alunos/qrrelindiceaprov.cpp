/*
 * Builds the performance index report: it picks the students a request asks for, computes each
 * one's index and period averages, and lays out the bands that print them. The constructor fixes
 * the bands and the columns of the in-memory data sets once; InicializaRelatorio then fills the
 * temporary table RESULFUNCAO, keeps the prepared lines and minimums in hashes and opens
 * QueryPrincipal over the students kept. While printing, linhasDoAluno runs for each student and
 * moves that student's prepared lines and totals into the data sets the sub-bands read.
 * InicializaRelatorio therefore has to run before printing, and the hashes must stay untouched
 * until printing ends.
 */
#include "relatorios/alunos/qrrelindiceaprov.h"

#include "frame/clausuladireitos.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/report/builders.h"
#include "relatorios/alunos/cabecalhocurso.h"
#include "schema/indiceaproveitamento.h"

#include <QLocale>
#include <map>

namespace relalunos {

namespace {

using Opcoes = OpcoesIndiceAprov;

// Joins person and enrolment into one hash key, since one person can hold several enrolments. The
// slash keeps pairs apart: 1 and 23 give "1/23", 12 and 3 give "12/3".
QString chave(qlonglong pessoa, qlonglong vinculo)
{
    return QString::number(pessoa) + QLatin1Char('/') + QString::number(vinculo);
}

// The students of the request: their program's unit, course and level.
const QString kAlunos =
    QStringLiteral(" from ADMINI.ORGAO O"
                   " join PROGRAMAPG PPG on PPG.CodOrgao = O.CodOrgao"
                   " join CURSOPG CPG on CPG.CodPrograma = PPG.CodPrograma"
                   " join NIVELCURSOPG NCPG on NCPG.CodNivelCursoPG = CPG.CodNivelCursoPG"
                   " join CURSOQORVA C on C.CodCurso = CPG.CodCurso"
                   " join ALUNOPG APG on APG.CodCurso = C.CodCurso"
                   " join ADMINI.v_PESSOA P on P.CodPessoa = APG.CodPessoa ");

// Added only to the final query, where the area name is printed. The left join keeps a student who
// has no area, with a null name; the inner join on ALUNOCURSOPG still requires a row for the
// enrolment.
const QString kArea = QStringLiteral(
    " join ALUNOCURSOPG AC on AC.CodPessoa = APG.CodPessoa and "
    "AC.NrSeqAlunoCursoPG = APG.NrSeqAlunoCursoPG"
    " left join AREACONCENTRACAO A on A.CodAreaConcentracao = AC.CodAreaConcentracao and "
    "A.CodPrograma = PPG.CodPrograma ");

// Builds the filter shared by the query that gathers the candidates and the one that feeds the
// report, so both see the same students. Each piece starts with " and ", which is why the callers
// write "where 1=1" first. The aliases come from kAlunos and the parameter names must match the
// keys in parametros.
QString condicao(const Opcoes& o)
{
    QString s;
    switch (o.escopo) {
    case EscopoAluno::Programa:
        s += QStringLiteral(" and CPG.CodPrograma = :CodPrograma");
        break;
    case EscopoAluno::Curso:
        s += QStringLiteral(" and CPG.CodCurso = :CodCurso");
        break;
    case EscopoAluno::Aluno:
        s += QStringLiteral(" and APG.CodPessoa = :CodPessoa and APG.NrSeqAlunoCursoPG = :NrSeq");
        break;
    // Only this scope looks at the rights: without full scope the course's unit must be one the
    // user has rights to under the Aplicacao code. The other scopes filter by the chosen program,
    // course or enrolment alone.
    case EscopoAluno::Todos:
        if (!o.escopoTotal)
            s += QStringLiteral(" and ") +
                 frame::existeDireitoNoOrgao(QStringLiteral("CPG.CodOrgao"),
                                             QStringLiteral(":Aplicacao"));
        break;
    }
    if (o.situacao == Opcoes::Situacao::Ativos)
        s += QStringLiteral(" and (APG.DataSaida is null or APG.DataSaida > :Hoje)");
    else if (o.situacao == Opcoes::Situacao::NaoAtivos)
        s += QStringLiteral(" and APG.DataSaida is not null");
    // The four date limits are independent and inclusive, so one side may stay open. A limit on
    // DataSaida also drops students without a leaving date, because a comparison with null is not
    // true in SQL.
    if (o.ingressoDe)
        s += QStringLiteral(" and APG.DataIngresso >= :Data1");
    if (o.ingressoAte)
        s += QStringLiteral(" and APG.DataIngresso <= :Data2");
    if (o.saidaDe)
        s += QStringLiteral(" and APG.DataSaida >= :Data3");
    if (o.saidaAte)
        s += QStringLiteral(" and APG.DataSaida <= :Data4");
    return s;
}

// Collects the values for every placeholder condicao may write, whatever the scope; the callers
// then bind only those present in their SQL. A new condition with a parameter needs its value
// added here under the same name.
db::Params parametros(const Opcoes& o)
{
    db::Params p{{QStringLiteral("CodPrograma"), o.escolha.programa},
                 {QStringLiteral("CodCurso"), o.escolha.curso},
                 {QStringLiteral("CodPessoa"), o.escolha.pessoa},
                 {QStringLiteral("NrSeq"), o.escolha.vinculo},
                 {QStringLiteral("Aplicacao"), o.aplicacao},
                 {QStringLiteral("Hoje"), db::Dialect::formatDate(db::Clock::instance().today())}};
    // Pointers to the optionals let one loop handle the four dates. An unset date gets no entry,
    // just as condicao writes no placeholder for it.
    const std::pair<const char*, const std::optional<QDate>*> datas[] = {{"Data1", &o.ingressoDe},
                                                                         {"Data2", &o.ingressoAte},
                                                                         {"Data3", &o.saidaDe},
                                                                         {"Data4", &o.saidaAte}};
    for (const auto& [nome, data] : datas)
        if (*data)
            p.insert(QLatin1String(nome), db::Dialect::formatDate(**data));
    return p;
}

// Keeps the values whose placeholder occurs in the SQL. The test is a plain substring search, so
// no key may be the beginning of another: a key "Data" would also match ":Data1".
db::Params usados(const QString& sql, const db::Params& todos)
{
    db::Params p;
    for (auto it = todos.begin(); it != todos.end(); ++it)
        if (sql.contains(QLatin1Char(':') + it.key()))
            p.insert(it.key(), it.value());
    return p;
}

// Up to six significant digits with the decimal sign of the default locale and no trailing zeros:
// 4.0 becomes "4", and 3.5 becomes "3.5" or "3,5".
QString numero(double v)
{
    return QLocale().toString(v, 'g', 6);
}

// The period averages: on each period's last line, the credits of A, B, C,
// D and FF times the last value met for each, over all the period's credits.
std::vector<QVariantList> comMedias(const QList<schema::LinhaAproveitamento>& linhas)
{
    static const QStringList kConceitos = {QStringLiteral("A"), QStringLiteral("B"),
                                           QStringLiteral("C"), QStringLiteral("D"),
                                           QStringLiteral("FF")};
    // Only creditosConceito is cleared between periods. A value left in valor from an earlier
    // period is not read, because the sum walks creditosConceito and each entry there sets its
    // value in the same step.
    std::map<QString, long long> valor, creditosConceito;
    long long creditosPeriodo = 0;
    std::vector<QVariantList> rows;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const schema::LinhaAproveitamento& l = linhas[i];
        const long long creditos = static_cast<long long>(l.creditos);
        // Credits count towards the divisor whatever the grade, even one outside kConceitos, which
        // adds no points and so lowers the average.
        creditosPeriodo += creditos;
        if (kConceitos.contains(l.conceito)) {
            creditosConceito[l.conceito] += creditos;
            valor[l.conceito] = l.valor ? static_cast<long long>(*l.valor) : 0;
        }
        QString media;
        // A period ends at the last line or where the next line has another period, so the lines
        // of a period must be adjacent. If they were scattered, each run would get its own
        // average.
        if (i + 1 == linhas.size() || linhas[i + 1].periodo != l.periodo) {
            long long pontos = 0;
            for (const auto& [conceito, c] : creditosConceito)
                pontos += c * valor[conceito];
            // With 4 credits of A at value 4 and 2 credits of B at value 3, the points are 16 + 6
            // = 22 over 6 credits, printed with three significant digits as 3.67. A period whose
            // credits add up to zero prints "0" instead of dividing by zero.
            media = creditosPeriodo == 0
                        ? QStringLiteral("0")
                        : QLocale().toString(double(pontos) / double(creditosPeriodo), 'g', 3);
            creditosPeriodo = 0;
            creditosConceito.clear();
        }
        // The values follow the order of the fields declared for QueryAtividades in the
        // constructor. linhasDoAluno also reads the credits by position, at index 4, so a change
        // of order has to be made in all three places.
        rows.push_back({l.atividade, l.conceito, l.valor ? numero(*l.valor) : QString(), l.periodo,
                        QString::number(creditos), media, l.sigla});
    }
    return rows;
}

} // namespace

TQRRelIndiceAprov::TQRRelIndiceAprov(QSqlDatabase database, QObject* parent)
    : TRelatorioPadraoQorva(database, parent), QueryPrincipal(database)
{
    CarregaLogotipoOrgao(-1);
    DefineTituloRelatorio(QStringLiteral("Cálculo de Índice de Aproveitamento"));
    firstPageHeader = true;
    dataSet = &QueryPrincipal;
    // These fields define the column order that the rows from comMedias must follow. A value
    // missing from a row or out of place would print under another title.
    for (const char* nome : {"NomeAtividadeEnsino", "Conceito", "Valor", "PeriodoLetivo",
                             "Creditos", "Media", "Sigla"}) {
        db::FieldDef f;
        f.name = QLatin1String(nome);
        QueryAtividades.addField(f);
    }
    QueryAtividades.open();
    // Same contract for the single totals row that linhasDoAluno builds: credits, minimum, index.
    for (const char* nome : {"Creditos", "Minimo", "Media"}) {
        db::FieldDef f;
        f.name = QLatin1String(nome);
        QueryTotais.addField(f);
    }
    QueryTotais.open();
    const double w = printableWidth();
    auto campo = [](const char* nome, const char* field, double x, double largura) {
        return report::dataField(QStringLiteral("QRDBText") + QLatin1String(nome),
                                 QLatin1String(field))
            .at(x, 0.5, largura);
    };

    columnHeader = CabecalhoDoCurso(QueryPrincipal, w, 10);
    // Another unit, course or level starts a page.
    groups = {
        PaginaPorCampos(QueryPrincipal, {QStringLiteral("NomeOrgao"), QStringLiteral("NomeCurso"),
                                         QStringLiteral("NomeNivelCursoPG")})};

    detail = report::band(
        QStringLiteral("DetailAluno"), report::BandKind::Detail, 14,
        {report::label(QStringLiteral("QRLabelNome"), QStringLiteral("Nome:")).at(0, 1).bold(),
         campo("NomePessoa", "NomePessoa", 12, w - 12),
         report::expression(
             QStringLiteral("QRExprCartao"),
             [this] {
                 return QStringLiteral("Cartão: ") +
                        QueryPrincipal.field(QStringLiteral("CodPessoa")).asString() +
                        QStringLiteral("    Data de Ingresso: ") +
                        QueryPrincipal.field(QStringLiteral("DataIngresso"))
                            .asDate()
                            .toString(QStringLiteral("dd/MM/yyyy"));
             })
             .at(0, 5, w),
         report::label(QStringLiteral("QRLabelArea"), QStringLiteral("Área de Concentração:"))
             .at(0, 9),
         report::dataField(QStringLiteral("QRDBTextArea"), QStringLiteral("NomeAreaConcentracao"))
             .at(36, 9, w - 36)});
    // The area line sits at the bottom of the band, from 9 down. When the option is off or the
    // student has no area, both controls are hidden and the height drops from 14 to 10, so no
    // blank strip is left. The controls are looked up by name, so the names must match those given
    // above.
    detail->beforePrint = [this](report::Band& b, bool&) {
        const bool area =
            m_opcoes.areaConcentracao &&
            !QueryPrincipal.field(QStringLiteral("NomeAreaConcentracao")).asString().isEmpty();
        b.control(QStringLiteral("QRLabelArea"))->visible = area;
        b.control(QStringLiteral("QRDBTextArea"))->visible = area;
        b.height = area ? 14 : 10;
    };

    // One table drives both the titles and the detail fields, so a title and its values share the
    // same position and width.
    const struct
    {
        const char* nome;
        const char* titulo;
        const char* campo;
        double x, largura;
    } colunas[] = {{"Disciplina", "Disciplinas", "NomeAtividadeEnsino", 0, 80},
                   {"Conceito", "Conceito", "Conceito", 82, 15},
                   {"Valor", "Valor", "Valor", 98, 13},
                   {"Periodo", "Período", "PeriodoLetivo", 112, 22},
                   {"Creditos", "Créditos", "Creditos", 135, 15},
                   {"Media", "Média por", "Media", 151, 20},
                   {"Sigla", "Sigla", "Sigla", 172, 18}};
    auto linhas = std::make_shared<report::Band>();
    linhas->name = QStringLiteral("SubDetailAtividades");
    linhas->kind = report::BandKind::SubDetail;
    linhas->height = 4.5;
    linhas->header = report::band(QStringLiteral("ChildTitulos"), report::BandKind::Child, 9);
    linhas->add(FundoCinza(QStringLiteral("QRShapeFundo"), w, 4.5));
    for (const auto& c : colunas) {
        linhas->header->add(report::label(QStringLiteral("QRLabel") + QLatin1String(c.nome),
                                          QString::fromUtf8(c.titulo))
                                .at(c.x, 0.5)
                                .bold());
        linhas->add(campo(c.nome, c.campo, c.x, c.largura));
    }
    // Second line of the "Média por" title. It repeats that column's position, 151, so the two
    // have to be moved together.
    linhas->header->add(
        report::label(QStringLiteral("QRLabelMediaPeriodo"), QStringLiteral("Período"))
            .at(151, 4)
            .bold());
    // Titles and lines are switched off here through print, not by leaving the band out, because
    // the band's masterRow also prepares the totals, which are wanted either way.
    linhas->header->beforePrint = [this](report::Band&, bool& print) {
        print = m_opcoes.listaAtividades;
    };
    linhas->dataSet = &QueryAtividades;
    // Loads the current student's rows into both QueryAtividades and QueryTotais.
    linhas->masterRow = [this] { linhasDoAluno(); };
    // White first, then grey, starting again with each student.
    linhas->beforePrint = [this](report::Band& b, bool& print) {
        // m_linha is 0 on a student's first line, which stays white; the second line sees 1 and
        // turns grey. The counter is reset in linhasDoAluno.
        b.control(QStringLiteral("QRShapeFundo"))->visible = m_linha % 2 == 1;
        ++m_linha;
        print = m_opcoes.listaAtividades;
    };

    auto totais = report::band(
        QStringLiteral("SubDetailTotais"), report::BandKind::SubDetail, 6,
        {report::label(QStringLiteral("QRLabelTotal"), QStringLiteral("Total de Créditos:"))
             .at(0, 1)
             .bold(),
         report::dataField(QStringLiteral("QRDBTextTotal"), QStringLiteral("Creditos"))
             .at(30, 1, 15),
         report::label(QStringLiteral("QRLabelMinimo"), QStringLiteral("Índice Mínimo:"))
             .at(60, 1)
             .bold(),
         report::dataField(QStringLiteral("QRDBTextMinimo"), QStringLiteral("Minimo"))
             .at(85, 1, 20),
         report::label(QStringLiteral("QRLabelMediaGeral"), QStringLiteral("Média Geral:"))
             .at(120, 1)
             .bold(),
         report::dataField(QStringLiteral("QRDBTextMediaGeral"), QStringLiteral("Media"))
             .at(142, 1, 25)});
    totais->dataSet = &QueryTotais;
    // The lines band comes first because its masterRow fills QueryTotais, which the totals band
    // then reads.
    subDetails = {linhas, totais};
}

// Works in two passes over RESULFUNCAO. First the table holds all candidates, so that their lines
// can be fetched in one statement; then it is emptied and refilled with only the students who pass
// the average filter, each with an index. The final query joins that table, which is how the
// filter computed here in C++ reaches the report.
bool TQRRelIndiceAprov::InicializaRelatorio(const OpcoesIndiceAprov& o)
{
    m_opcoes = o;
    const QSqlDatabase c = QueryPrincipal.database();
    const db::Params todos = parametros(o);
    const QString criterio = condicao(o);

    // The connection's table of indexes, made once and emptied by each request.
    db::exec(c, QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS RESULFUNCAO (CodPessoa INTEGER, "
                               "IAG DOUBLE PRECISION, NrSeqAlunoCursoPG INTEGER, PRIMARY KEY "
                               "(CodPessoa, NrSeqAlunoCursoPG))"));
    // Written without the check: a work table: this connection's own indexes.
    db::exec(c, QStringLiteral("DELETE FROM RESULFUNCAO"));
    // The unit is selected along with the enrolment because the minimum is looked up by unit in
    // the filter below.
    const QString sqlAlunos =
        QStringLiteral("select distinct APG.CodPessoa, APG.NrSeqAlunoCursoPG, O.CodOrgao") +
        kAlunos + QStringLiteral(" where 1=1") + criterio;
    const db::RowSet alunos = db::select(c, sqlAlunos, usados(sqlAlunos, todos));
    QList<QVariantList> candidatos;
    for (int r = 0; r < alunos.size(); ++r)
        candidatos.append(
            {alunos.value(r, 0), alunos.value(r, 1), QVariant(QMetaType::fromType<double>())});
    db::execMany(c,
                 QStringLiteral("INSERT INTO RESULFUNCAO (CodPessoa, NrSeqAlunoCursoPG, IAG) "
                                "VALUES (:P, :N, :I)"),
                 candidatos);

    // Every student's lines in one statement.
    QHash<QString, QList<schema::LinhaAproveitamento>> porAluno;
    for (schema::LinhaAproveitamento& l : schema::LinhasAproveitamento(
             c, QStringLiteral("H.CodPessoa IN (SELECT RF.CodPessoa FROM RESULFUNCAO RF) AND "
                               "EXISTS (SELECT 1 FROM RESULFUNCAO RF WHERE RF.CodPessoa = "
                               "H.CodPessoa AND RF.NrSeqAlunoCursoPG = H.NrSeqAlunoCursoPG)")))
        porAluno[chave(l.pessoa, l.vinculo)].append(std::move(l));

    // The minimum of a unit is the one of its latest start.
    m_minimos.clear();
    // The same minimum is kept twice: as a number here for the comparison, and as text in
    // m_minimos for printing. A unit with a null minimum enters neither, so its students print a
    // blank minimum and drop out when an average filter is chosen.
    QHash<qlonglong, double> minimos;
    const db::RowSet rm = db::select(
        c, QStringLiteral("SELECT M.CodOrgao, CAST(M.ValorMinimoAproveitamento AS DOUBLE "
                          "PRECISION) AS Minimo FROM APROVEITAMENTOMINIMOPG M WHERE "
                          "M.TipoIndiceAproveitamento = 1 AND M.PeriodoLetivoInicio = (SELECT "
                          "MAX(M2.PeriodoLetivoInicio) FROM APROVEITAMENTOMINIMOPG M2 WHERE "
                          "M2.CodOrgao = M.CodOrgao AND M2.TipoIndiceAproveitamento = 1)"));
    for (int r = 0; r < rm.size(); ++r) {
        if (rm.value(r, 1).isNull())
            continue;
        minimos.insert(rm.integer(r, QStringLiteral("CodOrgao")), rm.value(r, 1).toDouble());
        m_minimos.insert(rm.integer(r, QStringLiteral("CodOrgao")),
                         numero(rm.value(r, 1).toDouble()));
    }

    QList<QVariantList> indices;
    m_linhas.clear();
    for (int r = 0; r < alunos.size(); ++r) {
        const qlonglong pessoa = alunos.integer(r, QStringLiteral("CodPessoa"));
        const qlonglong vinculo = alunos.integer(r, QStringLiteral("NrSeqAlunoCursoPG"));
        const QList<schema::LinhaAproveitamento> linhas = porAluno.value(chave(pessoa, vinculo));
        if (o.media != Opcoes::Media::Todos) {
            // The simple average of the class grades against the minimum; an
            // average equal to it passes both ways.
            double soma = 0;
            int n = 0;
            for (const auto& l : linhas)
                if (l.turma && l.valor) {
                    soma += *l.valor;
                    ++n;
                }
            const auto minimo = minimos.find(alunos.integer(r, QStringLiteral("CodOrgao")));
            // Without a class grade or a minimum there is nothing to compare, so the student is
            // left out; this also keeps the division below from running with n at zero.
            if (n == 0 || minimo == minimos.end())
                continue;
            const double media = soma / n;
            // With a minimum of 3, grades 2 and 3 average 2.5: Maior drops the student and Menor
            // keeps them. Grades 3 and 4 average 3.5, with the opposite result.
            if (o.media == Opcoes::Media::Maior ? media < *minimo : media > *minimo)
                continue;
        }
        // A student for whom no index can be computed is stored with 0.0, which prints as "0" and
        // sorts last when ordering by index.
        indices.append({pessoa, vinculo, schema::IndiceAproveitamento(linhas).value_or(0.0)});
        m_linhas.insert(chave(pessoa, vinculo), comMedias(linhas));
    }
    // Written without the check: a work table: this connection's own indexes.
    db::exec(c, QStringLiteral("DELETE FROM RESULFUNCAO"));
    // The candidates had to be deleted first: the same enrolments return here, and the primary key
    // would refuse them a second time.
    db::execMany(c,
                 QStringLiteral("INSERT INTO RESULFUNCAO (CodPessoa, NrSeqAlunoCursoPG, IAG) "
                                "VALUES (:P, :N, :I)"),
                 indices);

    // Unit, course and level must lead the order, since the constructor starts a new page whenever
    // one of them changes; otherwise a course could be split over several pages. If both options
    // are on, the index only orders students with the same name.
    QString ordem = QStringLiteral(" order by O.NomeOrgao, C.NomeCurso, NCPG.NomeNivelCursoPG");
    if (o.ordenaNome)
        ordem += QStringLiteral(", P.NomePessoa");
    if (o.ordenaIndice)
        ordem += QStringLiteral(", RF.IAG DESC");
    const QString sql =
        QStringLiteral("select O.NomeOrgao, C.NomeCurso, NCPG.NomeNivelCursoPG, P.NomePessoa, "
                       "P.CodPessoa, APG.DataIngresso, O.CodOrgao, APG.NrSeqAlunoCursoPG, "
                       "APG.DataSaida, RF.IAG, A.NomeAreaConcentracao") +
        kAlunos +
        QStringLiteral(" join RESULFUNCAO RF on RF.CodPessoa = APG.CodPessoa and "
                       "RF.NrSeqAlunoCursoPG = APG.NrSeqAlunoCursoPG ") +
        kArea + QStringLiteral(" where 1=1") + criterio + ordem;
    QueryPrincipal.close();
    QueryPrincipal.setSql(sql);
    // Binds just the parameters this statement names, taken from the same values as the first
    // query, including the same date for today.
    for (const QString& nome : QueryPrincipal.paramNames())
        QueryPrincipal.setParam(nome, todos.value(nome));
    QueryPrincipal.open();
    return !QueryPrincipal.isEmpty();
}

// Called through the lines band's masterRow with QueryPrincipal on the student to print. It does
// no database work: rows and minimums were prepared by InicializaRelatorio under the same keys.
void TQRRelIndiceAprov::linhasDoAluno()
{
    m_linha = 0;
    const qlonglong pessoa = QueryPrincipal.field(QStringLiteral("CodPessoa")).asInteger();
    const qlonglong vinculo = QueryPrincipal.field(QStringLiteral("NrSeqAlunoCursoPG")).asInteger();
    const std::vector<QVariantList> linhas = m_linhas.value(chave(pessoa, vinculo));
    // The total covers every line of the student, whatever the grade, and is summed from the text
    // in the Creditos column.
    long long creditos = 0;
    for (const QVariantList& l : linhas)
        creditos += l.at(4).toLongLong();
    QueryAtividades.setRows(linhas);
    const double iag = QueryPrincipal.field(QStringLiteral("IAG")).asFloat();
    // The index has three fixed decimals, so 3.4567 prints as 3.457 with the locale's decimal
    // sign, while zero prints as a bare "0". A unit absent from m_minimos yields an empty string.
    QueryTotais.setRows(
        {{QString::number(creditos),
          m_minimos.value(QueryPrincipal.field(QStringLiteral("CodOrgao")).asInteger()),
          iag == 0 ? QStringLiteral("0") : QLocale().toString(iag, 'f', 3)}});
}

} // namespace relalunos
