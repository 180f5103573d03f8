/*
 * Prints programs with their coordinator, area of knowledge and up to five optional sections:
 * units, concentration areas, research lines, projects and address. The constructor only lays out
 * the bands. PreparaRelPrograma must run before printing: it stores the options, shows or hides
 * the bands, opens the program query and composes the SQL of the date-filtered sections. While
 * printing, a hook takes the current program's unit code, adds it to the stored parameters and
 * reopens the queries of the chosen sections.
 */
#include "relatorios/geral/relprograma.h"

#include "frame/clausuladireitos.h"
#include "frame/relatoriopadrao.h"
#include "platform/db/clock.h"
#include "platform/db/sql.h"
#include "platform/report/builders.h"

namespace relgeral {

namespace {

// Common x of the coordinator's and the area's values, so the two lines align.
constexpr double kValor = 45;
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

// Turns a status code into its text inside the query; any other code gives NULL and prints blank.
// The codes are parameters because the tables differ: lines pass 1 and 2, projects 0 and 1. For
// lines the result starts CASE LP.SitLinhaPesquisa WHEN 1 THEN 'Em andamento'.
QString situacao(const QString& coluna, int andamento, int desativada)
{
    return QStringLiteral("CASE %1 WHEN %2 THEN 'Em andamento' WHEN %3 THEN 'Desativada' ELSE "
                          "NULL END")
        .arg(coluna)
        .arg(andamento)
        .arg(desativada);
}

// A date window on a table's start and end: both bounds, the start only
// (still open or ending after today) or the end only.
QString criterioDatas(const QString& t, const std::optional<QDate>& inicio,
                      const std::optional<QDate>& fim, db::Params& p)
{
    // The whole period must lie inside the window. For 2010 to 2015, an item of 2011 to 2014 is
    // kept, while one begun in 2009 or still without an end is left out. The text starts with AND,
    // so the caller must already have a WHERE clause.
    if (inicio && fim) {
        p.insert(QStringLiteral("MIN"), *inicio);
        p.insert(QStringLiteral("MAX"), *fim);
        return QStringLiteral(" AND %1.DataInicio >= :MIN AND %1.DataFim <= :MAX AND %1.DataFim "
                              "IS NOT NULL")
            .arg(t);
    }
    // An item that ends today no longer counts as open, since the test is strictly greater.
    if (inicio) {
        p.insert(QStringLiteral("MIN"), *inicio);
        p.insert(QStringLiteral("HOJE"), db::Clock::instance().today());
        return QStringLiteral(" AND %1.DataInicio >= :MIN AND (%1.DataFim IS NULL OR %1.DataFim > "
                              ":HOJE)")
            .arg(t);
    }
    // Items without an end drop out here too: a comparison with NULL is not true.
    if (fim) {
        p.insert(QStringLiteral("MAX"), *fim);
        return QStringLiteral(" AND %1.DataFim <= :MAX").arg(t);
    }
    // No bounds means no condition, and the map stays as it was.
    return {};
}

// Caption row of a section. The title stands at x = 5, left of the rows at 10, and the column
// captions are named by number: QRCabAreas1, QRCabAreas2 and so on.
std::shared_ptr<report::Band>
cabecalho(const QString& nome, const QString& titulo,
          std::initializer_list<std::pair<const char*, double>> colunas)
{
    auto b = report::band(nome, report::BandKind::Child, 6,
                          {report::label(nome + QStringLiteral("Titulo"), titulo).at(5, 1).bold()});
    int i = 0;
    for (const auto& [texto, x] : colunas)
        b->add(
            report::label(nome + QString::number(++i), QString::fromUtf8(texto)).at(x, 1).bold());
    return b;
}

// One printed row of a section, a control per column named after band and column, such as
// QRSubAreasDataInicio. A column whose name starts with "Data" gets the date format, so a date
// column named otherwise would print unformatted.
std::shared_ptr<report::Band> linha(const QString& nome, db::DataSet* dados,
                                    std::initializer_list<std::pair<const char*, double>> campos)
{
    auto b = report::band(nome, report::BandKind::SubDetail, 5);
    // The band only points to the dataset, so the report must own it; the callers pass members.
    b->dataSet = dados;
    for (const auto& [campo, x] : campos) {
        const QString c = QLatin1String(campo);
        auto controle = report::dataField(nome + c, c).at(x, 0.5);
        if (c.startsWith(QLatin1String("Data")))
            controle.format(kFormatoData);
        b->add(controle);
    }
    return b;
}

} // namespace

// The queries get a connection but no SQL yet; abreDetalhe gives each its text when it is opened.
TRelPrograma::TRelPrograma(QSqlDatabase database, QObject* parent)
    : report::Report(parent), QueryPrograma(database), QueryO(database), QueryAC(database),
      QueryLP(database), QueryPP(database), QueryEndereco(database), m_db(database)
{
    setObjectName(QStringLiteral("RelPrograma"));
    title = QStringLiteral("Relação de Programas");
    dataSet = &QueryPrograma;
    const double w = printableWidth();
    // The university's coat of arms is unit 1's picture.
    QImage brasao;
    frame::TRelatorioPadraoQorva::CarregaFoto(
        db::selectValue(database, QStringLiteral("SELECT Logotipo FROM ADMINI.LOGOTIPOORGAO WHERE "
                                                 "CodOrgao = 1"))
            .toByteArray(),
        brasao);
    pageHeader = report::band(
        QStringLiteral("PageHeaderBand1"), report::BandKind::PageHeader, 22,
        {report::picture(QStringLiteral("Brasao"), brasao).at(0, 0, 11, 20),
         report::label(QStringLiteral("QRLabelUniversidade"), QStringLiteral("UNIVERSIDADE QORVA"))
             .at(14, 2)
             .bold(),
         report::label(QStringLiteral("QRLabelTitulo"), title).at(14, 10).points(12).bold(),
         report::label(QStringLiteral("QRLabelPagina"), QStringLiteral("Página:")).at(w - 40, 2),
         report::systemData(QStringLiteral("QRSysPagina"), report::SystemDataKind::PageNumber)
             .at(w - 22, 2),
         report::label(QStringLiteral("QRLabelData"), QStringLiteral("Data:")).at(w - 40, 7),
         report::systemData(QStringLiteral("QRSysData"), report::SystemDataKind::Date)
             .at(w - 22, 7)
             .format(kFormatoData)});
    auto grupo = report::band(
        QStringLiteral("QRGroupPrograma"), report::BandKind::GroupHeader, 7,
        {report::label(QStringLiteral("QRLabelPrograma"), QStringLiteral("Programa:"))
             .at(0, 1)
             .bold(),
         report::dataField(QStringLiteral("QRDBNomeOrgao"), QStringLiteral("NomeOrgao"))
             .at(20, 1, 100),
         report::label(QStringLiteral("QRLabelSigla"), QStringLiteral("Sigla:")).at(122, 1).bold(),
         report::dataField(QStringLiteral("QRDBSigla"), QStringLiteral("SiglaOrgao"))
             .at(133, 1, 18),
         report::label(QStringLiteral("QRLabelCAPES"), QStringLiteral("Código CAPES:"))
             .at(152, 1)
             .bold(),
         report::dataField(QStringLiteral("QRDBCAPES"), QStringLiteral("CodCAPES")).at(176, 1)});
    // Starts a new heading when the unit changes. The program query sorts by name and then code,
    // which keeps a unit's rows together even when two units share a name. A program with two
    // coordinators therefore gets one heading and two coordinator lines.
    grupo->breakValue = [this] { return QueryPrograma.field(QStringLiteral("CodOrgao")).value(); };
    groups.push_back(grupo);
    detail = report::band(
        QStringLiteral("QRBandCoordenador"), report::BandKind::Detail, 5,
        {report::label(QStringLiteral("QRLabelCoordenador"), QStringLiteral("Coordenador:"))
             .at(0, 0.5)
             .bold(),
         report::dataField(QStringLiteral("QRDBCoordenador"), QStringLiteral("NomePessoa"))
             .at(kValor, 0.5)});
    detail->child = report::band(
        QStringLiteral("QRBandArea"), report::BandKind::Child, 5,
        {report::label(QStringLiteral("QRLabelAreaConhecimento"),
                       QStringLiteral("Área de Conhecimento:"))
             .at(0, 0.5)
             .bold(),
         report::dataField(QStringLiteral("QRDBArea"), QStringLiteral("NomeAreaConhecimento"))
             .at(kValor, 0.5)});
    auto orgaos = linha(QStringLiteral("QRSubOrgaos"), &QueryO, {{"NomeOrgao", 10}});
    orgaos->header = cabecalho(QStringLiteral("QRCabOrgaos"), QStringLiteral("Órgãos"), {});
    // The x positions 120, 145 and 170 are repeated in the caption row, here and in the next two
    // sections; move both together.
    auto areas = linha(
        QStringLiteral("QRSubAreas"), &QueryAC,
        {{"NomeAreaConcentracao", 10}, {"DataInicio", 120}, {"DataFim", 145}, {"CodCAPES", 170}});
    areas->header = cabecalho(QStringLiteral("QRCabAreas"), QStringLiteral("Área de Concentração"),
                              {{"Início", 120}, {"Fim", 145}, {"Código CAPES", 170}});
    auto linhas = linha(QStringLiteral("QRSubLinhas"), &QueryLP,
                        {{"NomeLinhaPesquisa", 10},
                         {"DataInicio", 120},
                         {"DataFim", 145},
                         {"SitLinhaPesquisa", 170}});
    linhas->header = cabecalho(QStringLiteral("QRCabLinhas"), QStringLiteral("Linha de Pesquisa"),
                               {{"Início", 120}, {"Fim", 145}, {"Situação", 170}});
    // Reads the in-memory m_projetos instead of QueryPP, because the hook may have to append a
    // blank row, which it does on the copy.
    auto projetos = linha(QStringLiteral("QRSubProjetos"), &m_projetos,
                          {{"TituloProjeto", 10},
                           {"DataInicio", 120},
                           {"DataFim", 145},
                           {"SitProjetoPesquisa", 170}});
    projetos->header =
        cabecalho(QStringLiteral("QRCabProjetos"), QStringLiteral("Projeto de Pesquisa"),
                  {{"Início", 120}, {"Fim", 145}, {"Situação", 170}});
    // A single band carries the title and all the address lines, so it has no header band of its
    // own.
    auto endereco =
        report::band(QStringLiteral("QRSubEndereco"), report::BandKind::SubDetail, 32,
                     {report::label(QStringLiteral("QRLabelEndereco"), QStringLiteral("Endereço"))
                          .at(5, 1)
                          .bold()});
    endereco->dataSet = &QueryEndereco;
    // Caption, column and the caption's position. The column name also ends the names of both
    // controls, so it must be unique within the table.
    const struct
    {
        const char* rotulo;
        const char* campo;
        double x, y;
    } enderecos[] = {{"Logradouro:", "Logradouro", 10, 6},
                     {"Número:", "NrLogradouro", 10, 11},
                     {"Complemento:", "ComplementoLogradouro", 80, 11},
                     {"Bairro:", "Bairro", 10, 16},
                     {"CEP:", "CEP", 80, 16},
                     {"Cidade:", "Cidade", 10, 21},
                     {"Telefone:", "Telefone", 10, 26},
                     {"Fax:", "Fax", 80, 26},
                     {"E-mail:", "EMail", 130, 26}};
    for (const auto& e : enderecos) {
        const QString campo = QLatin1String(e.campo);
        endereco->add(report::label(QStringLiteral("QRLabel") + campo, QString::fromUtf8(e.rotulo))
                          .at(e.x, e.y)
                          .bold());
        // Values stand 24 to the right of their caption: the CEP caption at 80 puts its value at
        // 104.
        endereco->add(report::dataField(QStringLiteral("QRDB") + campo, campo).at(e.x + 24, e.y));
    }
    // The order matters: PreparaRelPrograma switches these bands by index, 0 for the units up to 4
    // for the address.
    subDetails = {orgaos, areas, linhas, projetos, endereco};
    // The sections follow each program row.
    orgaos->masterRow = [this] {
        // One hook, set on the first section, opens the queries of all five for the current
        // program. Sections switched off are skipped and cost no query.
        const db::Params p{
            {QStringLiteral("CodOrgao"), QueryPrograma.field(QStringLiteral("CodOrgao")).value()}};
        if (m_opcoes.orgaos)
            abreDetalhe(QueryO,
                        QStringLiteral("SELECT O.NomeOrgao FROM ORGAOASSOCIADO OA JOIN PROGRAMAPG "
                                       "PPG ON PPG.CodPrograma = OA.CodPrograma LEFT JOIN "
                                       "ADMINI.ORGAO O ON O.CodOrgao = OA.CodOrgao WHERE "
                                       "PPG.CodOrgao = :CodOrgao ORDER BY O.NomeOrgao"),
                        p);
        // The date bounds are copied before the unit code is added, so the stored map keeps only
        // what holds for every program.
        if (m_opcoes.areasConcentracao) {
            db::Params pa = m_paramsAC;
            pa.insert(p);
            abreDetalhe(QueryAC, m_sqlAC, pa);
        }
        if (m_opcoes.linhas) {
            db::Params pl = m_paramsLP;
            pl.insert(p);
            abreDetalhe(QueryLP, m_sqlLP, pl);
        }
        if (m_opcoes.projetos) {
            db::Params pp = m_paramsPP;
            pp.insert(p);
            abreDetalhe(QueryPP, m_sqlPP, pp);
            // Refilled for each program, so the previous program's projects must be cleared first.
            m_projetos.close();
            m_projetos.copyFrom(QueryPP);
            // Happens when the program has no research line at all, as a line without projects
            // already yields an empty row. The four nulls match the four selected columns, and the
            // section prints one blank line under its captions.
            if (m_projetos.isEmpty())
                m_projetos.appendRecord({QVariant(), QVariant(), QVariant(), QVariant()});
        }
        if (m_opcoes.endereco)
            abreDetalhe(QueryEndereco,
                        QStringLiteral("SELECT Logradouro, NrLogradouro, ComplementoLogradouro, "
                                       "CEP, Bairro, Cidade, Telefone, Fax, EMail FROM "
                                       "ADMINI.ORGAO WHERE CodOrgao = :CodOrgao"),
                        p);
    };
}

// Opens any of the report's queries, the program query included, with a new text. The placeholders
// found in the SQL decide what is bound; a name the map lacks is bound as null, and a comparison
// with it then matches nothing. A misspelt name would show up as an empty section.
void TRelPrograma::abreDetalhe(db::QueryDataSet& query, const QString& sql,
                               const db::Params& params)
{
    query.close();
    query.setSql(sql);
    for (const QString& nome : db::placeholderNames(sql))
        query.setParam(nome, params.value(nome));
    query.open();
}

void TRelPrograma::PreparaRelPrograma(int codOrgao, const OpcoesPrograma& o)
{
    // Kept because the hook reads the options later, while printing.
    m_opcoes = o;
    detail->visible = o.coordenador;
    detail->child->visible = o.areaConhecimento;
    // The numbers are positions in subDetails as the constructor filled it; a section inserted
    // there shifts them.
    const std::pair<std::size_t, bool> secoes[] = {
        {0, o.orgaos}, {1, o.areasConcentracao}, {2, o.linhas}, {3, o.projetos}, {4, o.endereco}};
    for (const auto& [i, ligada] : secoes) {
        subDetails[i]->visible = ligada;
        // The address section has no header, hence the test.
        if (subDetails[i]->header)
            subDetails[i]->header->visible = ligada;
    }
    db::Params p{{QStringLiteral("HOJE"), db::Clock::instance().today()}};
    // From the area of knowledge on, all joins are left joins, and the test for a current holder
    // sits in the ON clause. A program whose last coordinator has left thus stays in the list with
    // a blank name; in WHERE the test would need to allow for that case. NrSeqFuncao is selected
    // because DISTINCT lets the query sort only by selected columns.
    QString sql = QStringLiteral(
        "SELECT DISTINCT PPG.CodOrgao, O.NomeOrgao, O.SiglaOrgao, PPG.CodCAPES, O.Logradouro, "
        "O.NrLogradouro, O.ComplementoLogradouro, O.CEP, O.Bairro, O.Cidade, O.Telefone, O.Fax, "
        "O.EMail, A.NomeAreaConhecimento, P.NomePessoa, QF.NrSeqFuncao FROM PROGRAMAPG PPG JOIN "
        "ADMINI.ORGAO O ON O.CodOrgao = PPG.CodOrgao LEFT JOIN AREACONHECIMENTO A ON "
        "A.CodAreaConhecimento = PPG.CodAreaConhecimento LEFT JOIN ADMINI.QUADROFUNCOES QF ON "
        "QF.CodOrgao = O.CodOrgao AND QF.DirigenteOrgao = 'S' LEFT JOIN "
        "ADMINI.HISTORICOOCUPACAOFUNCAO HOF ON HOF.NrSeqFuncao = QF.NrSeqFuncao AND (HOF.DataFim "
        "IS NULL OR HOF.DataFim > :HOJE) LEFT JOIN ADMINI.SERVIDOR S ON S.MatriculaServidor = "
        "HOF.MatriculaServidor LEFT JOIN ADMINI.v_PESSOA P ON P.CodPessoa = S.CodPessoa");
    if (!o.todos) {
        sql += QStringLiteral(" WHERE PPG.CodOrgao = :Orgao");
        p.insert(QStringLiteral("Orgao"), codOrgao);
    } else if (!o.escopoTotal) {
        sql += QStringLiteral(" WHERE ") +
               frame::existeDireitoNoOrgao(QStringLiteral("PPG.CodOrgao"),
                                           frame::aplicacaoSql(QStringLiteral("pg0115")));
    }
    // Runs at once, unlike the section texts below, which wait for the hook to supply :CodOrgao.
    abreDetalhe(QueryPrograma,
                sql + QStringLiteral(" ORDER BY O.NomeOrgao, PPG.CodOrgao, "
                                     "QF.NrSeqFuncao"),
                p);
    // criterioDatas only adds entries, so the map is emptied to hold the bounds of this run alone.
    m_paramsAC.clear();
    m_sqlAC = QStringLiteral("SELECT AC.NomeAreaConcentracao, AC.DataInicio, AC.DataFim, "
                             "AC.CodCAPES FROM PROGRAMAPG PPG JOIN AREACONCENTRACAO AC ON "
                             "AC.CodPrograma = PPG.CodPrograma WHERE PPG.CodOrgao = :CodOrgao") +
              criterioDatas(QStringLiteral("AC"), o.areaInicio, o.areaFim, m_paramsAC) +
              QStringLiteral(" ORDER BY AC.NomeAreaConcentracao");
    m_paramsLP.clear();
    // The CASE is given the column's own name as alias, since the band looks the field up by it.
    m_sqlLP = QStringLiteral("SELECT LP.NomeLinhaPesquisa, LP.DataInicio, LP.DataFim, ") +
              situacao(QStringLiteral("LP.SitLinhaPesquisa"), 1, 2) +
              QStringLiteral(" AS SitLinhaPesquisa FROM PROGRAMAPG PPG JOIN LINHAPESQUISA LP ON "
                             "LP.CodPrograma = PPG.CodPrograma WHERE PPG.CodOrgao = :CodOrgao") +
              criterioDatas(QStringLiteral("LP"), o.linhaInicio, o.linhaFim, m_paramsLP) +
              QStringLiteral(" ORDER BY LP.NomeLinhaPesquisa");
    m_paramsPP.clear();
    QString projetos;
    // The two project bounds are independent, unlike in criterioDatas: a start alone says nothing
    // about the end. With only a start of 2015, a project of 2016 to 2018 is listed, while a
    // research line with those dates would be dropped once 2018 is past.
    if (o.projetoInicio) {
        projetos += QStringLiteral(" AND PP.DataInicio >= :PInicio");
        m_paramsPP.insert(QStringLiteral("PInicio"), *o.projetoInicio);
    }
    if (o.projetoFim) {
        projetos += QStringLiteral(" AND PP.DataFim <= :PFim AND PP.DataFim IS NOT NULL");
        m_paramsPP.insert(QStringLiteral("PFim"), *o.projetoFim);
    }
    // The date conditions belong to the ON clause of the left join to the projects. A line whose
    // projects all fall outside the window still gives its empty row; the same conditions in WHERE
    // would remove it, as nulls fail them.
    m_sqlPP = QStringLiteral("SELECT PP.TituloProjeto, PP.DataInicio, PP.DataFim, ") +
              situacao(QStringLiteral("PP.SitProjetoPesquisa"), 0, 1) +
              QStringLiteral(" AS SitProjetoPesquisa FROM PROGRAMAPG PPG JOIN LINHAPESQUISA LP ON "
                             "LP.CodPrograma = PPG.CodPrograma LEFT JOIN PROJETOPESQUISA PP ON "
                             "PP.CodLinha = LP.CodLinha") +
              projetos +
              // A line without projects gives an empty row, after the titles.
              QStringLiteral(" WHERE PPG.CodOrgao = :CodOrgao ORDER BY CASE WHEN PP.TituloProjeto "
                             "IS NULL THEN 1 ELSE 0 END, PP.TituloProjeto");
}

} // namespace relgeral
