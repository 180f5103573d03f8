/*
 * Builds two printed reports on the credentialings of programs, one listing the persons and one
 * counting them. The base class sets the title and period line, then calls the derived leProgramas
 * once for each major area, or a single time with empty strings when there is no grouping. Each
 * leProgramas runs its SQL and appends rows to m_registros, which MontaRelatorio loads into
 * Linhas, the dataset the bands print from. Rows are positional, so their values must follow the
 * order in which the constructors add the fields. The constructors fix the layout from the
 * options, and MontaRelatorio fills in the data before printing.
 */
#include "relatorios/docentes/qrprofessor.h"

#include "frame/clausuladireitos.h"
#include "platform/db/clock.h"
#include "platform/db/sql.h"
#include "platform/report/builders.h"
#include "relatorios/docentes/texto.h"

namespace reldocentes {

namespace {

const double kLinhaProfessor = 5;

// A program's printed name: its organ's name from the 30th character on.
const QString kNomePrograma = QStringLiteral("SUBSTR(O.NomeOrgao, 30)");

QString dataTexto(const std::optional<QDate>& d)
{
    return d ? d->toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// The order of the calls is the column order, which the rows in m_registros must match value by
// value: first the four base fields, then those of the derived report.
void campo(db::MemoryDataSet& d, const char* nome, bool inteiro)
{
    db::FieldDef f;
    f.name = QLatin1String(nome);
    if (inteiro)
        f.type = db::FieldType::Integer;
    else
        f.size = 200;
    d.addField(f);
}

} // namespace

TQRProfessor::TQRProfessor(QSqlDatabase database, const OpcoesRelProfessor& opcoes, QObject* parent)
    : TRelatorioPadraoQorva(database, parent), Linhas(database), m_db(database), m_opcoes(opcoes)
{
    firstPageHeader = true;
    dataSet = &Linhas;
    campo(Linhas, "CodArea", false);
    campo(Linhas, "NomeArea", false);
    campo(Linhas, "NomeOrgao", false);
    campo(Linhas, "CodOrgao", true);
    beforeRun = [this] { m_cinza = false; };
}

// Each condition starts with " and ", so the text can follow a "where 1 = 1" in any query that has
// the program under the alias PPG. :Programa is bound only when the text names it.
QString TQRProfessor::programas(db::Params& p) const
{
    QString sql;
    if (m_opcoes.porPrograma) {
        sql += QStringLiteral(" and PPG.CodOrgao = :Programa");
        p.insert(QStringLiteral("Programa"), m_opcoes.programa);
    }
    if (!m_opcoes.escopoTotal)
        sql += QStringLiteral(" and ") +
               frame::existeDireitoNoOrgao(QStringLiteral("PPG.CodOrgao"),
                                           frame::aplicacaoSql(QStringLiteral("pg0094")));
    return sql;
}

// The alias c also prefixes the parameter names, so the conditions of two aliases could share one
// p. With situacao false only the dates filter, which is how the area query calls it.
QString TQRProfessor::condicoes(const QString& c, db::Params& p, bool situacao) const
{
    QString sql;
    // With c as "C", a filled inicio1 gives " and C.DataInicio >= :CInicio1", bound as midnight of
    // that day; a date without a value adds nothing.
    const auto data = [&](const std::optional<QDate>& d, const char* coluna, const char* op,
                          const char* nome) {
        if (!d)
            return;
        const QString param = c + QLatin1String(nome);
        sql += QStringLiteral(" and %1.%2 %3 :%4")
                   .arg(c, QLatin1String(coluna), QLatin1String(op), param);
        p.insert(param, QDateTime(*d, QTime(0, 0)));
    };
    data(m_opcoes.inicio1, "DataInicio", ">=", "Inicio1");
    data(m_opcoes.inicio2, "DataInicio", "<=", "Inicio2");
    // A comparison with null is not true in SQL, so a limit on DataFim also leaves out the
    // credentialings without an end date.
    data(m_opcoes.fim1, "DataFim", ">=", "Fim1");
    data(m_opcoes.fim2, "DataFim", "<=", "Fim2");
    if (!situacao || m_opcoes.situacao == OpcoesRelProfessor::Situacao::Todos)
        return sql;
    const QString agora = c + QStringLiteral("Agora");
    p.insert(agora, db::Clock::instance().now());
    sql += m_opcoes.situacao == OpcoesRelProfessor::Situacao::Ativos
               ? QStringLiteral(" and (%1.DataFim is null or %1.DataFim > :%2)").arg(c, agora)
               : QStringLiteral(" and %1.DataFim < :%2").arg(c, agora);
    return sql;
}

// A program goes under the major area of its own knowledge area.
QString TQRProfessor::juntaArea() const
{
    // Matches a program whose area is the major area itself or lies directly under it. The text
    // names :Area, so the caller must bind it under the same grandeArea test, as both leProgramas
    // do. Without grouping there is no join, and programs without an area stay in.
    return m_opcoes.grandeArea
               ? QStringLiteral(" join AREACONHECIMENTO AC on AC.CodAreaConhecimento = "
                                "PPG.CodAreaConhecimento and (AC.CodAreaConhecimento = :Area or "
                                "AC.CodGrandeArea = :Area)")
               : QString();
}

bool TQRProfessor::MontaRelatorio()
{
    using Situacao = OpcoesRelProfessor::Situacao;
    const OpcoesRelProfessor& o = m_opcoes;
    m_cinza = false;
    DefineTituloRelatorio(o.situacao == Situacao::Ativos      ? QStringLiteral("Docentes Ativos")
                          : o.situacao == Situacao::NaoAtivos ? u8("Docentes Não-Ativos")
                                                              : QStringLiteral("Docentes"));
    // porInicio and porFim shape only this printed line; condicoes filters by whichever dates hold
    // a value. With neither flag the line stays empty.
    QString periodo;
    if (o.porInicio) {
        periodo = QStringLiteral("Data de Início entre ") + dataTexto(o.inicio1) +
                  QStringLiteral(" e ") + dataTexto(o.inicio2);
        if (o.porFim)
            periodo += QStringLiteral(" e Data de Fim entre ") + dataTexto(o.fim1) +
                       QStringLiteral(" e ") + dataTexto(o.fim2);
    } else if (o.porFim) {
        periodo = QStringLiteral("Data de Fim entre ") + dataTexto(o.fim1) + QStringLiteral(" e ") +
                  dataTexto(o.fim2);
    }
    // The label is created by the derived constructors, so a further report built on this base
    // needs a control of that name too.
    control(QStringLiteral("QRLabel4"))->text = periodo;

    m_registros.clear();
    if (o.grandeArea) {
        db::Params p;
        // AC is the program's own area and AC1 the major area it points to. Distinct leaves one
        // row per major area, however many programs and credentialings lead there.
        QString sql = QStringLiteral(
            "select distinct AC1.NomeAreaConhecimento, AC1.CodAreaConhecimento from "
            "AREACONHECIMENTO AC join PROGRAMAPG PPG on PPG.CodAreaConhecimento = "
            "AC.CodAreaConhecimento join v_CREDENCIAMENTO C on C.CodOrgao = PPG.CodOrgao join "
            "AREACONHECIMENTO AC1 on AC1.CodAreaConhecimento = AC.CodGrandeArea where 1 = 1");
        // The status is left out here, so an area can be listed although its credentialings all
        // fail the status test in leProgramas and bring no rows.
        sql += programas(p) + condicoes(QStringLiteral("C"), p, false) +
               QStringLiteral(" order by AC1.NomeAreaConhecimento");
        const db::RowSet areas = db::select(m_db, sql, p);
        if (areas.isEmpty())
            return false;
        for (int i = 0; i < areas.size(); ++i)
            leProgramas(areas.text(i, QStringLiteral("CodAreaConhecimento")),
                        areas.text(i, QStringLiteral("NomeAreaConhecimento")));
    } else {
        leProgramas({}, {});
    }
    Linhas.close();
    Linhas.setRows(m_registros);
    Linhas.open();
    // With grouping, having found an area is enough for true, even if no rows were added; without
    // it the rows decide.
    return o.grandeArea || !m_registros.empty();
}

TQRCompletoProfessor::TQRCompletoProfessor(QSqlDatabase database, const OpcoesRelProfessor& opcoes,
                                           QObject* parent)
    : TQRProfessor(database, opcoes, parent)
{
    setObjectName(QStringLiteral("QRCompletoProfessor"));
    campo(Linhas, "NomePessoa", false);
    campo(Linhas, "DenominacaEscopoCredenc", false);
    campo(Linhas, "DenominacaoVinculoCredenciado", false);
    campo(Linhas, "TotalPrograma", true);
    const double w = printableWidth();
    const double xEscopo = 100, xVinculo = 150;
    // One of the three options is enough for the second header line: the band is then 2 * 5 + 2 =
    // 12 high instead of 5.
    const bool cabecalho = opcoes.vinculo || opcoes.escopo || opcoes.grandeArea;

    // The period line, the column heads and the page's major area.
    auto topo =
        report::band(QStringLiteral("ChildBand1"), report::BandKind::Child,
                     cabecalho ? 2 * kLinhaProfessor + 2 : kLinhaProfessor,
                     {report::label(QStringLiteral("QRLabel4")).at(0, 0.5, w).autoSize(false)});
    if (cabecalho) {
        topo->add(report::label(QStringLiteral("QRLabelEscopo"), QStringLiteral("Escopo"))
                      .at(xEscopo, kLinhaProfessor + 1)
                      .bold()
                      .visible(opcoes.escopo));
        topo->add(report::label(QStringLiteral("QRLabelVinculo"), u8("Vínculo"))
                      .at(xVinculo, kLinhaProfessor + 1)
                      .bold()
                      .visible(opcoes.vinculo));
        topo->add(report::label(QStringLiteral("QRLabelGrandeArea"), u8("Grande Área:"))
                      .at(0, kLinhaProfessor + 1)
                      .bold()
                      .visible(opcoes.grandeArea));
        // Evaluated while printing, so it follows the current row. The empty test is needed
        // because MontaRelatorio can return true with grouping and no rows.
        topo->add(
            report::expression(QStringLiteral("QRExprGrandeArea"),
                               [this] {
                                   return Linhas.isEmpty()
                                              ? QString()
                                              : Linhas.field(QStringLiteral("NomeArea")).asString();
                               })
                .at(24, kLinhaProfessor + 1, xEscopo - 26)
                .visible(opcoes.grandeArea));
    }
    pageHeader->child = topo;

    // A program on a page of its own, its persons and their number.
    auto programa = report::band(
        QStringLiteral("QRGroupPrograma"), report::BandKind::GroupHeader, kLinhaProfessor + 2,
        {report::dataField(QStringLiteral("QRDBTextNomeOrgao"), QStringLiteral("NomeOrgao"))
             .at(0, 1, w)
             .bold()});
    programa->newPage = true;
    // The area is part of the key, so a change of area breaks even if the program stays the same.
    // The separator keeps the parts apart: without it, area "A1" with program 2 and area "A" with
    // program 12 would both give "A12".
    programa->breakValue = [this] {
        return QVariant(Linhas.field(QStringLiteral("NomeArea")).asString() + QChar(0x1F) +
                        Linhas.field(QStringLiteral("CodOrgao")).asString());
    };
    programa->footer = report::band(
        QStringLiteral("QRBandTotal"), report::BandKind::GroupFooter, kLinhaProfessor + 2,
        {report::label(QStringLiteral("QRLabelTotal"), QStringLiteral("Total:")).at(4, 1).bold(),
         report::label(QStringLiteral("QRLabelTotalPessoas")).at(20, 1, 20)});
    // Uses the number kept by the detail band instead of reading the dataset, so it does not
    // matter which row is current when the footer prints.
    programa->footer->beforePrint = [this](report::Band& b, bool&) {
        b.control(QStringLiteral("QRLabelTotalPessoas"))->text = QString::number(m_totalPrograma);
    };
    groups.push_back(programa);

    report::Control fundo = report::shape(QStringLiteral("Fundo"), report::ShapeKind::Rectangle)
                                .at(0, 0, w, kLinhaProfessor);
    fundo.fill = QColor(0xE9, 0xEB, 0xEB);
    detail =
        report::band(QStringLiteral("QRBand1"), report::BandKind::Detail, kLinhaProfessor,
                     {fundo,
                      report::dataField(QStringLiteral("NomePessoa"), QStringLiteral("NomePessoa"))
                          .at(4, 0.5, xEscopo - 6),
                      report::dataField(QStringLiteral("DenominacaEscopoCredenc"),
                                        QStringLiteral("DenominacaEscopoCredenc"))
                          .at(xEscopo, 0.5, xVinculo - xEscopo - 2)
                          .visible(opcoes.escopo),
                      report::dataField(QStringLiteral("DenominacaoVinculoCredenciado"),
                                        QStringLiteral("DenominacaoVinculoCredenciado"))
                          .at(xVinculo, 0.5, w - xVinculo)
                          .visible(opcoes.vinculo)});
    // The flag flips after use, so rows alternate and the first one is plain. Nothing resets it
    // between programs, so the pattern runs on from one page to the next.
    detail->beforePrint = [this](report::Band& b, bool&) {
        b.control(QStringLiteral("Fundo"))->visible = m_cinza;
        m_cinza = !m_cinza;
        m_totalPrograma = Linhas.field(QStringLiteral("TotalPrograma")).asInteger();
    };
}

void TQRCompletoProfessor::leProgramas(const QString& area, const QString& nomeArea)
{
    db::Params p;
    if (m_opcoes.grandeArea)
        p.insert(QStringLiteral("Area"), area);
    // The inner distinct removes the repeats that several credentialings of one program would
    // cause; the outer query then sorts by the shortened name through its alias.
    const QString sql =
        QStringLiteral("select * from (select distinct ") + kNomePrograma +
        QStringLiteral(" as NomeOrgao, O.CodOrgao from ADMINI.ORGAO O join PROGRAMAPG PPG on "
                       "PPG.CodOrgao = O.CodOrgao") +
        juntaArea() +
        QStringLiteral(" join v_CREDENCIAMENTO C on C.CodOrgao = PPG.CodOrgao where 1 = 1") +
        programas(p) + condicoes(QStringLiteral("C"), p, true) +
        QStringLiteral(") V order by NomeOrgao");
    const db::RowSet lista = db::select(m_db, sql, p);
    for (int i = 0; i < lista.size(); ++i) {
        const qlonglong orgao = lista.integer(i, QStringLiteral("CodOrgao"));
        // A fresh set of parameters: the first query has already settled program and area, so only
        // the code, dates and status are bound here.
        db::Params pp{{QStringLiteral("CodOrgao"), orgao}};
        // An option that is off selects '' for its column, so distinct folds rows that differ only
        // there: a person with two scopes gives one row without the scope option and two with it.
        // The joins to EC and T stay either way, so a credentialing without a matching scope or
        // link type is left out.
        const QString pessoas =
            QStringLiteral("select distinct COALESCE(P.NomePessoa, PE.NomePessoaExterna) as "
                           "NomePessoa, ") +
            (m_opcoes.escopo ? QStringLiteral("EC.DenominacaEscopoCredenc")
                             : QStringLiteral("''")) +
            QStringLiteral(" as DenominacaEscopoCredenc, ") +
            (m_opcoes.vinculo ? QStringLiteral("T.DenominacaoVinculoCredenciado")
                              : QStringLiteral("''")) +
            QStringLiteral(
                " as DenominacaoVinculoCredenciado from v_CREDENCIAMENTO C left join "
                "ADMINI.v_PESSOA P on P.CodPessoa = C.CodPessoa left join PESSOAEXTERNAENSINO PE "
                "on PE.CodPessoaExterna = C.CodExaminadorExterno join ESCOPOCREDENCIAMENTO EC on "
                "EC.CodEscopoCredenc = C.EscopoCredenciamento join TIPOVINCULOCREDENCIADO T on "
                "T.CodTipoVinculoCredenciado = C.CodTipoVinculoCredenciado where C.CodOrgao = "
                ":CodOrgao") +
            condicoes(QStringLiteral("C"), pp, true) + QStringLiteral(" order by 1, 2, 3");
        const db::RowSet linhas = db::select(m_db, pessoas, pp);
        // The size goes into each row as TotalPrograma. It counts printed rows, so a person listed
        // under two scopes adds 2. A program without persons adds no row and gets no page.
        for (int k = 0; k < linhas.size(); ++k)
            m_registros.push_back({area, nomeArea, lista.value(i, QStringLiteral("NomeOrgao")),
                                   orgao, linhas.value(k, QStringLiteral("NomePessoa")),
                                   linhas.value(k, QStringLiteral("DenominacaEscopoCredenc")),
                                   linhas.value(k, QStringLiteral("DenominacaoVinculoCredenciado")),
                                   qlonglong(linhas.size())});
    }
}

TQRTotalProfessorGrandeArea::TQRTotalProfessorGrandeArea(QSqlDatabase database,
                                                         const OpcoesRelProfessor& opcoes,
                                                         QObject* parent)
    : TQRProfessor(database, opcoes, parent)
{
    setObjectName(QStringLiteral("QRTotalProfessorGrandeArea"));
    for (const char* c : {"Visitante", "Colaborador", "Permanente", "Total"})
        campo(Linhas, c, true);
    const double w = printableWidth();
    // Four columns of 22 take 88 from the right edge: the counts stand at x0, x0 + 22 and x0 + 44,
    // and the total normally at x0 + 66.
    const double largura = 22, x0 = w - 4 * largura;
    const bool contagens = opcoes.vinculo;
    // Without either option the total takes the first count's place.
    const double xTotal = opcoes.vinculo || opcoes.escopo ? x0 + 3 * largura : x0;

    auto topo =
        report::band(QStringLiteral("ChildBand1"), report::BandKind::Child, 2 * kLinhaProfessor + 2,
                     {report::label(QStringLiteral("QRLabel4")).at(0, 0.5, w).autoSize(false),
                      report::label(QStringLiteral("QRLabelTotal"), QStringLiteral("Total"))
                          .at(xTotal, kLinhaProfessor + 1, largura - 1)
                          .align(Qt::AlignRight | Qt::AlignTop)
                          .bold()});
    // Printing order, which may differ from the field order above because the controls find their
    // field by name. Each text serves as head and as field name.
    const char* colunas[] = {"Permanente", "Colaborador", "Visitante"};
    auto linha =
        report::band(QStringLiteral("QRBand1"), report::BandKind::Detail, kLinhaProfessor,
                     {report::shape(QStringLiteral("Fundo"), report::ShapeKind::Rectangle)
                          .at(0, 0, w, kLinhaProfessor),
                      report::dataField(QStringLiteral("NomeOrgao"), QStringLiteral("NomeOrgao"))
                          .at(0, 0.5, x0 - 2),
                      report::dataField(QStringLiteral("Total"), QStringLiteral("Total"))
                          .at(xTotal, 0.5, largura - 1)
                          .align(Qt::AlignRight | Qt::AlignTop)});
    linha->control(QStringLiteral("Fundo"))->fill = QColor(0xE9, 0xEB, 0xEB);
    for (int i = 0; i < 3; ++i) {
        const double x = x0 + i * largura;
        topo->add(report::label(QStringLiteral("QRLabel") + QLatin1String(colunas[i]),
                                QLatin1String(colunas[i]))
                      .at(x, kLinhaProfessor + 1, largura - 1)
                      .align(Qt::AlignRight | Qt::AlignTop)
                      .bold()
                      .visible(contagens));
        topo->add(
            report::shape(QStringLiteral("QRShapeRegua%1").arg(i), report::ShapeKind::Rectangle)
                .at(x - 0.5, kLinhaProfessor + 1, 0.1, kLinhaProfessor)
                .visible(contagens));
        linha->add(report::dataField(QLatin1String(colunas[i]), QLatin1String(colunas[i]))
                       .at(x, 0.5, largura - 1)
                       .align(Qt::AlignRight | Qt::AlignTop)
                       .visible(contagens));
    }
    pageHeader->child = topo;
    detail = linha;
    detail->beforePrint = [this](report::Band& b, bool&) {
        b.control(QStringLiteral("Fundo"))->visible = m_cinza;
        m_cinza = !m_cinza;
    };
    if (opcoes.grandeArea) {
        auto area = report::band(
            QStringLiteral("QRGroupArea"), report::BandKind::GroupHeader, kLinhaProfessor + 2,
            {report::label(QStringLiteral("QRLabelGrandeArea"), u8("Grande Área:")).at(0, 1).bold(),
             report::dataField(QStringLiteral("QRDBTextNomeArea"), QStringLiteral("NomeArea"))
                 .at(24, 1, w - 24)
                 .bold()});
        area->breakValue = [this] {
            return QVariant(Linhas.field(QStringLiteral("CodArea")).asString());
        };
        groups.push_back(area);
    }
}

// A person counts once per program (and scope), internal or external.
void TQRTotalProfessorGrandeArea::leProgramas(const QString& area, const QString& nomeArea)
{
    db::Params p;
    if (m_opcoes.grandeArea)
        p.insert(QStringLiteral("Area"), area);
    // Other link types give null, which count skips. The prefix keeps the two code ranges apart:
    // internal person 12 becomes P12 and external person 12 becomes E12, so they count as two.
    const auto conta = [](int tipo, const char* nome) {
        return QStringLiteral(
                   "count(distinct CASE WHEN C.CodTipoVinculoCredenciado = %1 THEN (CASE WHEN "
                   "C.CodPessoa is not null THEN 'P' || CAST(C.CodPessoa AS VARCHAR(12)) ELSE "
                   "'E' || CAST(C.CodExaminadorExterno AS VARCHAR(12)) END) END) as %2")
            .arg(tipo)
            .arg(QLatin1String(nome));
    };
    // With the scope in the name there is one line per program and scope, so the join to E and the
    // extra group by column below must follow the same option.
    const QString nome =
        m_opcoes.escopo ? kNomePrograma + QStringLiteral(" || ' - ' || E.DenominacaEscopoCredenc")
                        : kNomePrograma;
    // The conditions filter before the grouping, so a program is listed as soon as one
    // credentialing passes, even if none is of type 5, 4 or 1 and its counts are all 0.
    const QString sql =
        QStringLiteral("select * from (select ") + nome +
        QStringLiteral(" as NomeOrgao, O.CodOrgao, ") + conta(5, "Visitante") +
        QStringLiteral(", ") + conta(4, "Colaborador") + QStringLiteral(", ") +
        conta(1, "Permanente") +
        QStringLiteral(" from ADMINI.ORGAO O join PROGRAMAPG PPG on PPG.CodOrgao = O.CodOrgao") +
        juntaArea() + QStringLiteral(" join v_CREDENCIAMENTO C on C.CodOrgao = PPG.CodOrgao") +
        (m_opcoes.escopo ? QStringLiteral(" join ESCOPOCREDENCIAMENTO E on E.CodEscopoCredenc = "
                                          "C.EscopoCredenciamento")
                         : QString()) +
        QStringLiteral(" where 1 = 1") + programas(p) + condicoes(QStringLiteral("C"), p, true) +
        QStringLiteral(" group by O.NomeOrgao, O.CodOrgao") +
        (m_opcoes.escopo ? QStringLiteral(", E.DenominacaEscopoCredenc") : QString()) +
        QStringLiteral(") V order by NomeOrgao");
    const db::RowSet linhas = db::select(m_db, sql, p);
    for (int i = 0; i < linhas.size(); ++i) {
        const qlonglong v = linhas.integer(i, QStringLiteral("Visitante"));
        const qlonglong c = linhas.integer(i, QStringLiteral("Colaborador"));
        const qlonglong pe = linhas.integer(i, QStringLiteral("Permanente"));
        // The total adds the three counts and is not a distinct count of its own: a person who is
        // both permanent and collaborating in a program adds 2. Counts of 1, 2 and 5 give 8.
        m_registros.push_back({area, nomeArea, linhas.value(i, QStringLiteral("NomeOrgao")),
                               linhas.value(i, QStringLiteral("CodOrgao")), v, c, pe, v + c + pe});
    }
}

} // namespace reldocentes
