/*
 * Builds the four security reports and two of the search dialogs that choose their subject.
 * TRelSeguranca sets up the page, the header and the column title for three of them; their
 * constructors then prepare the queries, open those that need no row from another query, and add
 * the bands that print them. TRelUsuariosTrelmo has a header of its own and counts its pages
 * before a preview or a print. The institution's texts are shared and are read in the
 * constructors, so DefineInstituicao has to run before a report is built.
 */
#include "seguranca/relseguranca.h"

#include "frame/dados.h"
#include "frame/formpreview.h"
#include "frame/previewpadrao.h"
#include "platform/db/clock.h"
#include "platform/db/dberror.h"
#include "platform/db/sql.h"
#include "platform/report/builders.h"
#include "platform/ui/messages.h"
#include "platform/util/product.h"
#include "platform/util/sqlutil.h"

#include <QLocale>
#include <QMdiSubWindow>
#include <QWidget>
#include <algorithm>

namespace seguranca {

using localiza::Campo;
using localiza::CampoNomeConsulta;

namespace {

const QString kParametroSistema = QStringLiteral("CD_SISTEMA");
// Height in millimetres of one line of text on the bands.
constexpr double kLinha = 4.5;

frame::Instituicao& instituicaoAtual()
{
    // Created on the first call and then shared, so it is ready however early DefineInstituicao
    // runs.
    static frame::Instituicao i;
    return i;
}

QString codigoSistema()
{
    return QLatin1String(util::kSystemCode);
}

// Reads the picture stored for organ 1. The image starts null, and if the stored bytes yield no
// picture, figura hides the control.
QImage brasao(const QSqlDatabase& database)
{
    QImage imagem;
    const QVariant logo = db::selectValue(
        database,
        QStringLiteral("SELECT Logotipo FROM ADMINI.LOGOTIPOORGAO WHERE CodOrgao = :CodOrgao"),
        {{QStringLiteral("CodOrgao"), 1}});
    frame::TDados::CarregaFoto(logo.toByteArray(), &imagem);
    return imagem;
}

// The coat of arms at the left of a header, height millimetres high; hidden without a picture.
report::Control figura(const QString& nome, const QImage& imagem, double altura)
{
    // The width keeps the proportion 119 to 223: a height of 20 gives about 10.7 and one of 26
    // about 13.9, which leaves the header texts, starting at 30 and 22, clear of the picture.
    return report::picture(nome, imagem)
        .at(0, 0.5, altura * 119 / 223, altura)
        .visible(!imagem.isNull());
}

// The titles of a right's columns and where its four flags go.
struct Coluna
{
    const char* titulo;
    // x and largura place the title and xFlag places the flag under it, all measured from the left
    // edge of the band.
    double x, largura, xFlag;
};
// This order, consult, insert, change, delete, is also the one colunasDireito expects of its
// flags. The first title is the long one: it runs from 106 to 143, and its flag at 136 stands
// under the last word. The other flags stand 4 to the right of where their titles start.
constexpr Coluna kColunasDireito[4] = {{"Direitos de: Consulta", 106, 37, 136},
                                       {"Inclusão", 147, 16, 151},
                                       {"Alteração", 164, 16, 168},
                                       {"Exclusão", 181, 16, 185}};

// y is the top of the titles inside the band, so a band can carry other text above them; the
// callers pass 6.5, which needs a band at least 11 high.
void titulosDireito(report::Band& b, double y)
{
    b.add(report::label(QStringLiteral("QRLabelAplicacao"), QStringLiteral("Aplicação"))
              .at(0, y, 30, kLinha)
              .bold());
    for (int i = 0; i < 4; ++i)
        b.add(report::label(QStringLiteral("QRLabelDireito%1").arg(i + 1),
                            QString::fromUtf8(kColunasDireito[i].titulo))
                  .at(kColunasDireito[i].x, y, kColunasDireito[i].largura, kLinha)
                  .bold());
}

// The application, its description and the four flags of one right.
void colunasDireito(report::Band& b, const QString& aplic, const QString& descricao,
                    const QStringList& flags)
{
    b.add(report::dataField(QStringLiteral("QRDBTextAplic"), aplic).at(0, 0.5, 18, kLinha));
    b.add(
        report::dataField(QStringLiteral("QRDBTextDescricao"), descricao).at(20, 0.5, 90, kLinha));
    // flags must hold four field names in the order of kColunasDireito; a shorter list would be
    // read past its end.
    for (int i = 0; i < 4; ++i)
        b.add(report::dataField(QStringLiteral("QRDBTextDireito%1").arg(i + 1), flags[i])
                  .at(kColunasDireito[i].xFlag, 0.5, 6, kLinha));
}

// "Nome - Hierarquia" or "Nome - Exclusivo" from a scope letter.
QString nomeComEscopo(const QString& escopo, const QString& orgao)
{
    // escopo and orgao are column expressions put into the SQL text, not values. 'H' with an organ
    // named Reitoria gives 'Reitoria - Hierarquia'; another letter, or none, gives null because
    // the CASE has no ELSE.
    return QStringLiteral("CASE WHEN %1 = 'H' THEN %2 || ' - Hierarquia' "
                          "WHEN %1 = 'E' THEN %2 || ' - Exclusivo' END")
        .arg(escopo, orgao);
}

// Prepares a query without opening it: the caller still binds the other parameters and calls open.
// The system code is bound just where the SQL names it, so QueryEscopo, which does not, is left
// alone.
void abre(db::QueryDataSet& q, const QSqlDatabase& database, const QString& sql)
{
    q.setDatabase(database);
    q.setSql(sql);
    if (q.paramNames().contains(kParametroSistema, Qt::CaseInsensitive))
        q.setParam(kParametroSistema, codigoSistema());
}

} // namespace

void DefineInstituicao(const frame::Instituicao& i)
{
    instituicaoAtual() = i;
}

const frame::Instituicao& instituicao()
{
    return instituicaoAtual();
}

localiza::DefinicaoLocaliza DefinicaoLocalizaGrupoSistema()
{
    localiza::DefinicaoLocaliza d;
    d.TxtTitulo = QStringLiteral("Selecione o Grupo de Usuários");
    d.SQL = {QStringLiteral("SELECT ds_grupo, cd_grupo"), QStringLiteral("FROM ADMINI.grupo"),
             QStringLiteral("WHERE cd_sistema={CD_SISTEMA}"), QStringLiteral("ORDER BY ds_grupo")};
    d.TamMinimoCampoPesquisa = 1;
    d.CamposDeConsulta = {
        Campo("ds_grupo", "Grupo").tipo("VARCHAR(35)").largura(300).visivel().consulta(),
        Campo("cd_grupo", "Código").tipo("INTEGER").largura(60),
    };
    return d;
}

localiza::DefinicaoLocaliza DefinicaoLocalizaUsuarioRelatorio()
{
    localiza::DefinicaoLocaliza d;
    d.TxtTitulo = QStringLiteral("Selecione o Usuário");
    // A person with profiles in several groups of the system is listed once.
    d.SQL = {QStringLiteral("SELECT P.NomePessoa, P.CodPessoa, P.NomeConsulta"),
             QStringLiteral("FROM ADMINI.v_PESSOA P"),
             QStringLiteral("WHERE P.CodPessoa IN (SELECT PP.CodPessoa FROM ADMINI.perfil_pessoa "
                            "PP WHERE PP.cd_grupo IN (SELECT cd_grupo FROM ADMINI.grupo WHERE "
                            "cd_sistema={CD_SISTEMA}))"),
             QStringLiteral("ORDER BY P.NomeConsulta")};
    d.TamMinimoCampoPesquisa = 1;
    d.CamposDeConsulta = {
        Campo("CodPessoa", "Cartão Qorva")
            .tipo("INTEGER")
            .largura(90)
            .sql("P.CodPessoa")
            .visivel()
            .consulta(),
        Campo("NomePessoa", "Nome").tipo("VARCHAR(72)").largura(400).sql("P.NomePessoa").visivel(),
        CampoNomeConsulta("Nome", "P.NomeConsulta").largura(400).atual(),
    };
    return d;
}

TRelSeguranca::TRelSeguranca(QSqlDatabase database, QPageLayout::Orientation orientacao,
                             const QString& tituloColunas, QObject* parent)
    : frame::TRelatorioPadrao(parent), m_db(std::move(database))
{
    // Paper and orientation come before printableWidth, which depends on them; w then sizes the
    // controls below.
    page.paper = QPageSize::Letter;
    page.orientation = orientacao;
    firstPageHeader = true;
    const double w = printableWidth();
    report::Band& cab = *pageHeader;
    cab.height = 22;
    // The report's name goes in the column header further down, so the standard title is hidden.
    // These controls are looked up by name and used unchecked, so the standard header must contain
    // them.
    control(QStringLiteral("LTitulo"))->visible = false;
    control(QStringLiteral("QRLabel998"))->text = QStringLiteral("Página:");
    control(QStringLiteral("LDtEmissao"))->text =
        QLocale().toString(db::Clock::instance().now().date(), QStringLiteral("dd/MM/yyyy"));
    posicionaCabecalho(w);
    cab.add(figura(QStringLiteral("QRImageLogo"), brasao(m_db), 20));
    const frame::Instituicao& inst = instituicao();
    const QString linhas[3] = {inst.ministerio, inst.universidade, inst.setor};
    // The lines stand at 2, 7.5 and 13, with the middle one, the university, in bold; the width w
    // - 80 ends them 50 before the right edge.
    for (int i = 0; i < 3; ++i) {
        cab.add(report::label(QStringLiteral("QRLabelInstituicao%1").arg(i + 1), linhas[i])
                    .at(30, 2 + i * 5.5, w - 80, 5)
                    .points(10)
                    .bold(i == 1));
    }
    cab.add(report::line(QStringLiteral("QRShapeCabecalho"), 0, 21.5, w));
    columnHeader =
        report::band(QStringLiteral("ColumnHeaderBand1"), report::BandKind::ColumnHeader, 8,
                     {report::label(QStringLiteral("QRLabelTituloColunas"), tituloColunas)
                          .at(0, 1.5, w, 5.5)
                          .points(11)
                          .bold()
                          .align(Qt::AlignHCenter | Qt::AlignTop)});
}

// Lists the rights of the groups, with one header per group and one line per application. The
// inner joins leave out a group without rights in this system; grupo narrows the list to one group
// and, when empty, takes them all.
TQRDireitoGrupo::TQRDireitoGrupo(QSqlDatabase database, std::optional<int> grupo, QObject* parent)
    : TRelSeguranca(database, QPageLayout::Portrait,
                    QStringLiteral("Direitos por Grupo do Sistema Trelmo"), parent)
{
    DefineTituloRelatorio(QStringLiteral("Relatório de Direitos por Grupo"));
    // The application is joined on its system too, so that a code another
    // system also uses is listed once.
    QString sql = QStringLiteral(
        "SELECT ga.cd_grupo AS Grupo, g.ds_grupo AS DescricaoGrupo, ga.cd_aplicacao AS Aplic, "
        "a.ds_aplicacao AS DescricaoAplicacao, ga.in_entrada AS CON, ga.in_novo AS INC, "
        "ga.in_salvar AS ALT, ga.in_excluir AS EXC "
        "FROM ADMINI.grupo_aplicacao ga, ADMINI.grupo g, ADMINI.aplicacao a "
        "WHERE ga.cd_sistema = :CD_SISTEMA AND g.cd_grupo = ga.cd_grupo "
        "AND a.cd_sistema = ga.cd_sistema AND a.cd_aplicacao = ga.cd_aplicacao");
    // The condition and its parameter are added under the same test, so the SQL does not name
    // CD_GRUPO without a value being bound below.
    if (grupo)
        sql += QStringLiteral(" AND g.cd_grupo = :CD_GRUPO");
    // The group comes first in the order because a new header starts when breakValue changes from
    // one row to the next; a group with scattered rows would get several headers.
    sql += QStringLiteral(" ORDER BY ga.cd_grupo, ga.cd_aplicacao");
    abre(Query, m_db, sql);
    if (grupo)
        Query.setParam(QStringLiteral("CD_GRUPO"), *grupo);
    Query.open();
    dataSet = &Query;

    auto cabGrupo =
        report::band(QStringLiteral("GroupHeaderBandGrupo"), report::BandKind::GroupHeader, 12);
    // Breaks on the code and not on the description, so two groups with equal names stay apart.
    cabGrupo->breakValue = [this] { return Query.field(QStringLiteral("Grupo")).value(); };
    cabGrupo->add(report::label(QStringLiteral("QRLabelGrupo"), QStringLiteral("Grupo:"))
                      .at(0, 1, 14, kLinha)
                      .bold());
    cabGrupo->add(
        report::dataField(QStringLiteral("QRDBTextGrupo"), QStringLiteral("DescricaoGrupo"))
            .at(15, 1, 120, kLinha)
            .bold());
    titulosDireito(*cabGrupo, 6.5);
    groups.push_back(cabGrupo);

    detail = report::band(QStringLiteral("DetailBand1"), report::BandKind::Detail, 5);
    colunasDireito(*detail, QStringLiteral("Aplic"), QStringLiteral("DescricaoAplicacao"),
                   {QStringLiteral("CON"), QStringLiteral("INC"), QStringLiteral("ALT"),
                    QStringLiteral("EXC")});
}

// Prints the person once per profile and, under each profile, its scopes, the group's name, the
// group's rights and the special rights, in the order the bands enter subDetails. QueryPerfis
// drives the report; the two queries that depend on the profile are run again for each of its
// rows.
TQRDireitosUsuario::TQRDireitosUsuario(QSqlDatabase database, qlonglong codPessoa, QObject* parent)
    : TRelSeguranca(database, QPageLayout::Portrait,
                    QStringLiteral("Direitos do Usuário no Sistema Trelmo"), parent)
{
    DefineTituloRelatorio(QStringLiteral("Relatório de Direitos do Usuário"));
    const double w = printableWidth();
    abre(QueryPerfis, m_db,
         QStringLiteral("SELECT p.NomePessoa, pp.CodPessoa, pp.cd_grupo, g.ds_grupo "
                        "FROM ADMINI.v_PESSOA p, ADMINI.perfil_pessoa pp, ADMINI.grupo g "
                        "WHERE pp.CodPessoa = :CodPessoa AND p.CodPessoa = pp.CodPessoa "
                        "AND g.cd_grupo = pp.cd_grupo AND g.cd_sistema = :CD_SISTEMA "
                        "ORDER BY pp.cd_grupo"));
    QueryPerfis.setParam(QStringLiteral("CodPessoa"), codPessoa);
    // Its person and group are bound later, in masterRow, since they come from the profile being
    // printed.
    abre(QueryEscopo, m_db,
         QStringLiteral("SELECT ") +
             nomeComEscopo(QStringLiteral("e.EscopoOrgao"), QStringLiteral("o.NomeOrgao")) +
             QStringLiteral(" AS NomeOrgao FROM ADMINI.escopo_usuario e, ADMINI.ORGAO o "
                            "WHERE e.CodPessoa = :CodPessoa AND e.cd_grupo = :cd_grupo "
                            "AND o.CodOrgao = e.CodOrgao ORDER BY o.NomeOrgao"));
    abre(QueryDireitosGrupo, m_db,
         QStringLiteral("SELECT ga.cd_aplicacao, a.ds_aplicacao, ga.in_entrada, ga.in_novo, "
                        "ga.in_salvar, ga.in_excluir FROM ADMINI.grupo_aplicacao ga "
                        "JOIN ADMINI.aplicacao a ON a.cd_sistema = ga.cd_sistema "
                        "AND a.cd_aplicacao = ga.cd_aplicacao "
                        "WHERE ga.cd_grupo = :cd_grupo ORDER BY ga.cd_aplicacao"));
    abre(QueryDireitosEspeciais, m_db,
         QStringLiteral("SELECT e.cd_aplicacao, a.ds_aplicacao, e.in_entrada, e.in_novo, "
                        "e.in_salvar, e.in_excluir, ") +
             nomeComEscopo(QStringLiteral("e.EscopoOrgao"), QStringLiteral("o.NomeOrgao")) +
             QStringLiteral(" AS NomeOrgao FROM ADMINI.escopo_usuario_especial e, "
                            "ADMINI.aplicacao a, ADMINI.ORGAO o "
                            "WHERE e.cd_sistema = :CD_SISTEMA AND e.CodPessoa = :CodPessoa "
                            "AND a.cd_sistema = e.cd_sistema AND a.cd_aplicacao = e.cd_aplicacao "
                            "AND o.CodOrgao = e.CodOrgao ORDER BY e.cd_aplicacao, o.NomeOrgao"));
    QueryDireitosEspeciais.setParam(QStringLiteral("CodPessoa"), codPessoa);
    // These two depend on the person and not on the profile, so they are opened once; the scopes
    // and the group's rights wait for a profile's row.
    QueryPerfis.open();
    QueryDireitosEspeciais.open();
    dataSet = &QueryPerfis;
    // A one-row table in memory: a subdetail band bound to it prints once per profile, whatever
    // the other queries return.
    db::FieldDef linha;
    linha.name = QStringLiteral("Linha");
    linha.type = db::FieldType::Integer;
    m_linhaUnica.addField(linha);
    m_linhaUnica.open();
    m_linhaUnica.appendRecord({1});

    detail = report::band(
        QStringLiteral("DetailBandUsuario"), report::BandKind::Detail, 8,
        {report::label(QStringLiteral("QRLabelUsuario"), QStringLiteral("Usuário:"))
             .at(0, 2, 18, kLinha)
             .bold(),
         report::dataField(QStringLiteral("QRDBTextUsuario"), QStringLiteral("NomePessoa"))
             .at(19, 2, w - 19, kLinha)
             .bold()});

    // The profile's scopes, under their title; nothing when there are none.
    auto escopos = report::band(QStringLiteral("SubDetailEscopo"), report::BandKind::SubDetail, 5);
    escopos->dataSet = &QueryEscopo;
    // Ties the scopes to the profile being printed: the earlier result is closed, the person and
    // group of the current QueryPerfis row are bound, and the query is opened again with them.
    escopos->masterRow = [this] {
        QueryEscopo.close();
        QueryEscopo.setParam(QStringLiteral("CodPessoa"),
                             QueryPerfis.field(QStringLiteral("CodPessoa")).value());
        QueryEscopo.setParam(QStringLiteral("cd_grupo"),
                             QueryPerfis.field(QStringLiteral("cd_grupo")).value());
        QueryEscopo.open();
    };
    escopos->add(report::dataField(QStringLiteral("QRDBTextEscopo"), QStringLiteral("NomeOrgao"))
                     .at(10, 0.5, w - 10, kLinha));
    escopos->header =
        report::band(QStringLiteral("ChildBandTituloEscopo"), report::BandKind::Child, 6);
    escopos->header->add(report::label(QStringLiteral("QRLabelEscopo"), QStringLiteral("Escopo"))
                             .at(5, 1, 30, kLinha)
                             .bold());
    subDetails.push_back(escopos);

    // The group's title prints also when the group has no rights.
    auto tituloGrupo =
        report::band(QStringLiteral("SubDetailTituloGrupo"), report::BandKind::SubDetail, 12);
    tituloGrupo->dataSet = &m_linhaUnica;
    tituloGrupo->add(report::label(QStringLiteral("QRLabelHerdados"),
                                   QStringLiteral("Direitos herdados do Grupo:"))
                         .at(5, 1, 50, kLinha)
                         .bold());
    // An expression, because the band's own data is m_linhaUnica, which has no ds_grupo; the name
    // is taken from the current row of QueryPerfis.
    tituloGrupo->add(
        report::expression(
            QStringLiteral("QRDBTextGrupo"),
            [this] { return QueryPerfis.field(QStringLiteral("ds_grupo")).asString(); })
            .at(56, 1, w - 56, kLinha)
            .bold());
    // The band's height of 12 holds both lines: the group's name ends at 5.5 and the column titles
    // run from 6.5 to 11.
    titulosDireito(*tituloGrupo, 6.5);
    subDetails.push_back(tituloGrupo);

    auto direitos =
        report::band(QStringLiteral("SubDetailDireitosGrupo"), report::BandKind::SubDetail, 5);
    direitos->dataSet = &QueryDireitosGrupo;
    direitos->masterRow = [this] {
        QueryDireitosGrupo.close();
        QueryDireitosGrupo.setParam(QStringLiteral("cd_grupo"),
                                    QueryPerfis.field(QStringLiteral("cd_grupo")).value());
        QueryDireitosGrupo.open();
    };
    // In the order of kColunasDireito; the special rights have the same field names, so the list
    // serves both bands.
    const QStringList flags{QStringLiteral("in_entrada"), QStringLiteral("in_novo"),
                            QStringLiteral("in_salvar"), QStringLiteral("in_excluir")};
    colunasDireito(*direitos, QStringLiteral("cd_aplicacao"), QStringLiteral("ds_aplicacao"),
                   flags);
    subDetails.push_back(direitos);

    // The person's special rights, the same under every profile.
    auto especiais =
        report::band(QStringLiteral("SubDetailDireitosEspeciais"), report::BandKind::SubDetail, 10);
    // Already open and not tied to the profile, so there is no masterRow. The band is 10 high to
    // hold two lines, the right at 0.5 and its scope at 5.
    especiais->dataSet = &QueryDireitosEspeciais;
    colunasDireito(*especiais, QStringLiteral("cd_aplicacao"), QStringLiteral("ds_aplicacao"),
                   flags);
    especiais->add(report::label(QStringLiteral("QRLabelEscopoEspecial"), QStringLiteral("Escopo:"))
                       .at(20, 5, 15, kLinha));
    especiais->add(
        report::dataField(QStringLiteral("QRDBTextOrgaoEspecial"), QStringLiteral("NomeOrgao"))
            .at(36, 5, w - 36, kLinha));
    especiais->header =
        report::band(QStringLiteral("ChildBandTituloEspeciais"), report::BandKind::Child, 12);
    especiais->header->add(
        report::label(QStringLiteral("QRLabelEspeciais"), QStringLiteral("Direitos Especiais"))
            .at(5, 1, 50, kLinha)
            .bold());
    titulosDireito(*especiais->header, 6.5);
    subDetails.push_back(especiais);
}

// Gives a row per person, group and scope. The left joins keep a profile without scopes, with
// Escopo and NomeOrgao null. The IN test keeps a group with twelve rights from repeating its users
// twelve times, as a join to grupo_aplicacao would.
QString TQREscopoUsuario::sqlProjeto()
{
    return QStringLiteral(
        "SELECT pp.cd_grupo AS Grupo, g.ds_grupo AS DescricaoGrupo, p.NomePessoa, "
        "e.EscopoOrgao AS Escopo, o.NomeOrgao "
        "FROM ADMINI.perfil_pessoa pp "
        "JOIN ADMINI.grupo g ON g.cd_grupo = pp.cd_grupo "
        "JOIN ADMINI.v_PESSOA p ON p.CodPessoa = pp.CodPessoa "
        "LEFT JOIN ADMINI.escopo_usuario e ON e.CodPessoa = pp.CodPessoa "
        "AND e.cd_grupo = pp.cd_grupo "
        "LEFT JOIN ADMINI.ORGAO o ON o.CodOrgao = e.CodOrgao "
        "WHERE pp.cd_grupo IN (SELECT cd_grupo FROM ADMINI.grupo_aplicacao "
        "WHERE cd_sistema = :CD_SISTEMA) "
        "ORDER BY pp.cd_grupo, p.NomePessoa, o.NomeOrgao");
}

TQREscopoUsuario::TQREscopoUsuario(QSqlDatabase database, std::optional<int> grupo, QObject* parent)
    : TRelSeguranca(database, QPageLayout::Landscape,
                    QStringLiteral("Escopo dos Usuários do Sistema Trelmo"), parent)
{
    DefineTituloRelatorio(QStringLiteral("Relatório de Escopo de Usuários"));
    const double w = printableWidth();
    QString sql = sqlProjeto();
    // The text ends in ORDER BY, so the condition cannot just be appended as in TQRDireitoGrupo;
    // it has to go among the criteria before that clause.
    if (grupo)
        sql = util::AdicionaCriterioSQL(sql, QStringLiteral("g.cd_grupo = :CD_GRUPO"));
    abre(Query, m_db, sql);
    if (grupo)
        Query.setParam(QStringLiteral("CD_GRUPO"), *grupo);
    Query.open();
    dataSet = &Query;

    // nome ends the name of the controls, titulo is null for a column without a title, and campo
    // is the field of Query that the column prints.
    struct
    {
        const char* nome;
        const char* titulo;
        const char* campo;
        double x, largura;
    } const colunas[] = {{"Grupo", "Grupo", "Grupo", 0, 12},
                         {"DescricaoGrupo", nullptr, "DescricaoGrupo", 13, 75},
                         {"Usuario", "Usuário", "NomePessoa", 90, 88},
                         {"Escopo", "Escopo", "Escopo", 180, 14},
                         {"Orgao", "Órgão", "NomeOrgao", 196, w - 196}};
    // Raised from 8 so that the column titles, from 8.5 to 13, fit under the report's title.
    columnHeader->height = 14;
    detail = report::band(QStringLiteral("DetailBand1"), report::BandKind::Detail, 5);
    for (const auto& c : colunas) {
        // DescricaoGrupo has no title of its own; the title Grupo, over the code beside it, speaks
        // for both.
        if (c.titulo)
            columnHeader->add(report::label(QStringLiteral("QRLabel") + QLatin1String(c.nome),
                                            QString::fromUtf8(c.titulo))
                                  .at(c.x, 8.5, c.largura, kLinha)
                                  .bold());
        detail->add(report::dataField(QStringLiteral("QRDBText") + QLatin1String(c.nome),
                                      QLatin1String(c.campo))
                        .at(c.x, 0.5, c.largura, kLinha));
    }
}

// Lists the users with their groups, ordered by group or by name. It derives straight from the
// standard report, so the page, the header and the column titles are all set here and not by
// TRelSeguranca.
TRelUsuariosTrelmo::TRelUsuariosTrelmo(QSqlDatabase database, Ordem ordem, QObject* parent)
    : frame::TRelatorioPadrao(parent)
{
    page.paper = QPageSize::Letter;
    firstPageHeader = true;
    DefineTituloRelatorio(QStringLiteral("Usuários do Sistema Trelmo"));
    const double w = printableWidth();
    // Its own header in place of the standard one.
    report::Band& cab = *pageHeader;
    // Hides what the standard header already holds; this must come before the new controls are
    // added, or they would be hidden too.
    for (report::Control& c : cab.controls)
        c.visible = false;
    cab.height = 36;
    cab.add(figura(QStringLiteral("QRImageLogo"), brasao(database), 26));
    const frame::Instituicao& inst = instituicao();
    const QString cabecalho =
        QStringList{inst.universidade, inst.centroProcessamento, inst.moduloSeguranca, QString(),
                    QStringLiteral("RELAÇÃO DOS USUÁRIOS AUTORIZADOS A ACESSAR O SISTEMA "
                                   "TRELMO")}
            .join(QLatin1Char('\n'));
    cab.add(
        report::memo(QStringLiteral("QRMemoCabecalho"), cabecalho).at(22, 1, w - 70, 26).points(9));
    // Day and month are written without a leading zero, so the fifth of March begins with "Data:
    // 5/3/".
    const QDate hoje = db::Clock::instance().now().date();
    cab.add(report::label(
                QStringLiteral("QRLabelData"),
                QStringLiteral("Data: %1/%2/%3").arg(hoje.day()).arg(hoje.month()).arg(hoje.year()))
                .at(w - 45, 1, 45, kLinha));
    cab.add(report::label(QStringLiteral("QRLabelPagina")).at(w - 45, 6, 45, kLinha));
    // A thin rectangle: the thick line under the header.
    cab.add(report::shape(QStringLiteral("QRShapeLinha"), report::ShapeKind::Rectangle)
                .at(0, 34, w, 0.8));
    // Counts a page as its header prints and writes the number into the label left empty above.
    // m_totalPaginas must be known by then, which is why Preview and Print count the pages first.
    cab.beforePrint = [this](report::Band& b, bool&) {
        ++m_pagina;
        b.control(QStringLiteral("QRLabelPagina"))->text =
            QStringLiteral("Página %1 de %2").arg(m_pagina).arg(m_totalPaginas);
    };
    // Sets the counter back before a run. Without it, a three-page report run a second time from
    // the same object would start at page 4.
    beforeRun = [this] { m_pagina = 0; };

    columnHeader =
        report::band(QStringLiteral("ColumnHeaderBand1"), report::BandKind::ColumnHeader, 7,
                     {report::label(QStringLiteral("QRLabelGrupo"), QStringLiteral("Grupo"))
                          .at(0, 1, 78, kLinha)
                          .bold(),
                      report::label(QStringLiteral("QRLabelUsuario"), QStringLiteral("Usuário"))
                          .at(80, 1, w - 80, kLinha)
                          .bold()});
    detail = report::band(
        QStringLiteral("DetailBand1"), report::BandKind::Detail, 5,
        {report::dataField(QStringLiteral("QRDBTextGrupo"), QStringLiteral("ds_grupo"))
             .at(0, 0.5, 78, kLinha),
         report::dataField(QStringLiteral("QRDBTextUsuario"), QStringLiteral("NomePessoa"))
             .at(80, 0.5, w - 80, kLinha)});

    // The IN test keeps a person to one row per group, however many rights the group has. ordem
    // decides which column leads the order, and the other one settles ties.
    abre(Query, database,
         QStringLiteral("SELECT g.ds_grupo, p.NomePessoa "
                        "FROM ADMINI.v_PESSOA p, ADMINI.perfil_pessoa pp, ADMINI.grupo g "
                        "WHERE p.CodPessoa = pp.CodPessoa AND g.cd_grupo = pp.cd_grupo "
                        "AND g.cd_grupo IN (SELECT cd_grupo FROM ADMINI.grupo_aplicacao "
                        "WHERE cd_sistema = :CD_SISTEMA) ") +
             (ordem == PorGrupo ? QStringLiteral("ORDER BY g.ds_grupo, p.NomePessoa")
                                : QStringLiteral("ORDER BY p.NomePessoa, g.ds_grupo")));
    // A failure to read the users is told here and does not leave the constructor: the dataset
    // stays unset and the detail band is hidden, so the report keeps its headers without rows.
    try {
        Query.open();
        dataSet = &Query;
    } catch (const std::exception& e) {
        ui::MessageService::instance().error(QStringLiteral("Não foi possível obter dados.\n\n") +
                                             QString::fromUtf8(e.what()));
        detail->visible = false;
    }
}

void TRelUsuariosTrelmo::Preview()
{
    // The count has to come before the base call, because the header prints the total while the
    // pages are being made.
    m_totalPaginas = report::countPages(*this);
    frame::TRelatorioPadrao::Preview();
}

void TRelUsuariosTrelmo::Print()
{
    m_totalPaginas = report::countPages(*this);
    frame::TRelatorioPadrao::Print();
}

} // namespace seguranca
