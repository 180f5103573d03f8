/*
 * Lists invited collaborators by program, each with a main line and, unless the simplified form is
 * chosen, up to four detail lines that shrink to those with a value. The constructor lays out the
 * bands and installs callbacks that read the query's current row at print time. MontaRelatorio
 * then builds the statement from the options and opens the query, so it must be called before
 * printing. Two flags carry the row shading: the main line sets the colour of the current
 * collaboration and its child band reuses it.
 */
#include "relatorios/docentes/relcolaborador.h"

#include "frame/clausuladireitos.h"
#include "platform/db/clock.h"
#include "platform/db/sql.h"
#include "platform/report/builders.h"
#include "relatorios/docentes/texto.h"

namespace reldocentes {

namespace {

// Row height, and also the step by which the detail lines move down.
const double kLinhaColaborador = 5;

// The closing "1 = 1" lets each filter be appended as " and ..." without checking whether it is
// the first. The left joins keep collaborations that lack a type or an employing institution,
// while the inner ones limit the list to programs of organ type 11 that have a parent unit.
// CodOrgaoRef carries a name rather than a code, and is blank for multidisciplinary programs.
const QString kSql = QStringLiteral(
    "select C.DataInicio, C.DataFim, C.NrProcesso, C.Parecer, C.Comentario as Observacao, "
    "C.CodPessoa, TC.DenominacaoTipoColaborador, VP.NomePessoa, O.CodOrgao, O.NomeOrgao, CASE "
    "WHEN PPG.IndicadorMultidisciplinar = 'S' THEN '' ELSE OREF.NomeOrgao END as CodOrgaoRef, "
    "OREF.NomeOrgao as NomeOrgaoRef, IVE.NomeOrgao as InstituicaoEmprego"
    " from COLABORADOR C"
    " left join TIPOCOLABORADOR TC on TC.CodTipoColaborador = C.CodTipoColaborador"
    " join ADMINI.v_PESSOA VP on VP.CodPessoa = C.CodPessoa"
    " join ADMINI.ORGAO O on O.CodOrgao = C.CodOrgao"
    " join PROGRAMAPG PPG on PPG.CodOrgao = O.CodOrgao"
    " join ADMINI.ORGAO OREF on OREF.CodOrgao = O.CodOrgaoHierarquicamSuperior"
    " join ADMINI.ORGAOQORVA OU on OU.CodOrgao = O.CodOrgao and OU.TipoOrgao = 11"
    " left join ADMINI.ORGAO IVE on IVE.CodOrgao = C.InstituicaoEmprego"
    " where 1 = 1");

// The detail lines of a collaboration: caption, field.
const struct
{
    // Suffix of the caption control's name, by which the child band finds it again when printing.
    const char* nome;
    const char* rotulo;
    // Serves both as the dataset field and as the name of the value's control, so it must match a
    // column alias of the statement and be unique within the band.
    const char* campo;
} kDetalhes[] = {{"Processo", "Processo:", "NrProcesso"},
                 {"Parecer", "Parecer:", "Parecer"},
                 {"Instituicao", "Instituição com vínculo empregatício:", "InstituicaoEmprego"},
                 {"Observacao", "Observação:", "Observacao"}};

} // namespace

// Each entry has three parts split by semicolons: the caption, the column under its alias in the
// statement above, and the name of the same column in the result. Renaming an alias or a column
// there requires the same change here.
const QStringList kClassificacaoColaborador = {
    QStringLiteral("0Nome da Pessoa;VP.NomePessoa;NomePessoa"),
    QString::fromUtf8("0Data Início;C.DataInicio;DataInicio"),
    QString::fromUtf8("0Tipo Colaboração;TC.DenominacaoTipoColaborador;DenominacaoTipoColaborador"),
    QStringLiteral("0Data Fim;C.DataFim;DataFim")};

TRelColaboradorConvidado::TRelColaboradorConvidado(QSqlDatabase database, QObject* parent)
    : TRelatorioPadraoQorva(database, parent), QueryColaboradores(database)
{
    setObjectName(QStringLiteral("RelColaboradorConvidado"));
    firstPageHeader = true;
    // An empty selection still produces a report, in keeping with MontaRelatorio, which returns
    // nothing to say whether rows were found.
    printIfEmpty = true;
    dataSet = &QueryColaboradores;
    DefineTituloRelatorio(QStringLiteral("Relatório de Colaboradores Convidados"));
    const double w = printableWidth();
    // Left edges of the columns. The name runs from 0 to 93 and the type from 95 to 148, each
    // stopping 2 short of the next column; the dates are 20 wide.
    const double xTipo = 95, xInicio = 150, xFim = 172;
    // Captured by value in the callbacks below, since they run after the constructor has ended; it
    // holds only the report's pointer, so the copies read the live row.
    const auto campo = [this](const char* nome) {
        return QueryColaboradores.field(QLatin1String(nome));
    };

    // Every page starts white.
    const auto cabecalho = pageHeader->beforePrint;
    // The handler already on the page header is copied first and called from the new one; a plain
    // assignment would lose whatever it does.
    pageHeader->beforePrint = [this, cabecalho](report::Band& b, bool& imprime) {
        if (cabecalho)
            cabecalho(b, imprime);
        // Only the next colour is reset. The current one stays, so a collaboration whose detail
        // lines fall after a page change keeps its shade.
        m_proximo = false;
    };

    // A page per program, under its parent unit's name and its own.
    auto programa = report::band(
        QStringLiteral("QRGroup1"), report::BandKind::GroupHeader, 2 * kLinhaColaborador + 2,
        {report::dataField(QStringLiteral("QRDBTextNomeOrgaoRef"), QStringLiteral("NomeOrgaoRef"))
             .at(0, 1, w)
             .bold(),
         report::dataField(QStringLiteral("QRDBTextNomeOrgao"), QStringLiteral("NomeOrgao"))
             .at(0, 1 + kLinhaColaborador, w)
             .bold()});
    programa->newPage = true;
    // Breaking on the code keeps two programs with the same name on separate pages, provided that
    // the rows arrive sorted by name and then code, as MontaRelatorio orders them.
    programa->breakValue = [campo] { return QVariant(campo("CodOrgao").asInteger()); };
    programa->child = report::band(
        QStringLiteral("ChildBand1"), report::BandKind::Child, kLinhaColaborador + 1,
        {report::label(QStringLiteral("QRLabelColaborador"), QStringLiteral("Colaborador"))
             .at(0, 1)
             .bold(),
         report::label(QStringLiteral("QRLabelDataInicio"), u8("Data Início"))
             .at(xInicio, 1)
             .bold(),
         report::label(QStringLiteral("QRLabelDataFim"), QStringLiteral("Data Fim"))
             .at(xFim, 1)
             .bold()});
    groups.push_back(programa);

    // Makes a separate rectangle for each band; the names differ because each callback looks up
    // its own.
    const auto fundo = [w](const QString& nome) {
        report::Control f =
            report::shape(nome, report::ShapeKind::Rectangle).at(0, 0, w, kLinhaColaborador);
        f.fill = QColor(0xE9, 0xEB, 0xEB);
        return f;
    };
    detail =
        report::band(QStringLiteral("QRBand1"), report::BandKind::Detail, kLinhaColaborador,
                     {fundo(QStringLiteral("Fundo")),
                      report::dataField(QStringLiteral("NomePessoa"), QStringLiteral("NomePessoa"))
                          .at(0, 0.5, xTipo - 2),
                      report::dataField(QStringLiteral("DenominacaoTipoColaborador"),
                                        QStringLiteral("DenominacaoTipoColaborador"))
                          .at(xTipo, 0.5, xInicio - xTipo - 2),
                      report::dataField(QStringLiteral("DataInicio"), QStringLiteral("DataInicio"))
                          .format(QStringLiteral("dd/MM/yyyy"))
                          .at(xInicio, 0.5, 20),
                      report::dataField(QStringLiteral("DataFim"), QStringLiteral("DataFim"))
                          .format(QStringLiteral("dd/MM/yyyy"))
                          .at(xFim, 0.5, 20)});
    // One background for all lines of a collaboration.
    detail->beforePrint = [this](report::Band& b, bool&) {
        // The colour is taken over before the next one is flipped, so the first line of a page is
        // white and the following one grey. The child band prints later and reads m_cinza, not
        // m_proximo.
        m_cinza = m_proximo;
        m_proximo = !m_proximo;
        b.control(QStringLiteral("Fundo"))->visible = m_cinza;
    };

    // The lines with a value, one under the other.
    auto detalhes = report::band(QStringLiteral("ChildBandDetalhes"), report::BandKind::Child,
                                 4 * kLinhaColaborador, {fundo(QStringLiteral("FundoDetalhes"))});
    // The vertical positions given here are provisional: the callback below moves every pair
    // before the band prints.
    for (const auto& d : kDetalhes) {
        detalhes->add(report::label(QStringLiteral("QRLabel") + QLatin1String(d.nome), u8(d.rotulo))
                          .at(4, 0.5)
                          .bold());
        detalhes->add(
            report::dataField(QLatin1String(d.campo), QLatin1String(d.campo)).at(66, 0.5, w - 66));
    }
    // Stacks the pairs that have a value. With only Parecer and Observacao filled, they go to 0.5
    // and 5.5 and the band becomes 10 high; the hidden pairs take no room because y does not
    // advance for them.
    detalhes->beforePrint = [this, campo](report::Band& b, bool& imprime) {
        double y = 0;
        for (const auto& d : kDetalhes) {
            // Text made only of blanks counts as empty, and the simplified form hides all four
            // pairs whatever they hold.
            const bool mostra = !m_simplificado && !campo(d.campo).asString().trimmed().isEmpty();
            for (const QString& nome : {QStringLiteral("QRLabel") + QLatin1String(d.nome),
                                        QString::fromLatin1(d.campo)}) {
                report::Control* c = b.control(nome);
                c->visible = mostra;
                c->rect.moveTop(y + 0.5);
            }
            if (mostra)
                y += kLinhaColaborador;
        }
        // With nothing to show the band is suppressed altogether, so a collaboration without
        // details takes just its main line.
        imprime = y > 0;
        b.height = y;
        report::Control* f = b.control(QStringLiteral("FundoDetalhes"));
        // The background follows the computed height; at its initial four rows it would extend
        // past a shortened band.
        f->rect.setHeight(y);
        f->visible = m_cinza;
    };
    detail->child = detalhes;
}

// Each condition is added together with its parameter, so the statement and the bound values
// always correspond. The finished text is set only after all the filters and the order have been
// added.
void TRelColaboradorConvidado::MontaRelatorio(const OpcoesColaborador& o)
{
    using Situacao = OpcoesColaborador::Situacao;
    // Kept in a member because the child band consults it while printing, when the options are no
    // longer at hand.
    m_simplificado = o.simplificado;
    m_cinza = m_proximo = false;
    QString sql = kSql;
    db::Params p;
    if (!o.escopoTotal) {
        sql += QStringLiteral(" and ") + frame::existeDireitoNoOrgao(QStringLiteral("O.CodOrgao"),
                                                                     QStringLiteral(":Aplicacao"));
        p.insert(QStringLiteral("Aplicacao"), o.aplicacao);
    }
    if (o.situacao != Situacao::Total) {
        // The moment is read once and bound. The two situations complement each other: an end
        // equal to it counts as not active, a later end or a null one as active.
        p.insert(QStringLiteral("Agora"), db::Clock::instance().now());
        sql += o.situacao == Situacao::Ativos
                   ? QStringLiteral(" and (C.DataFim is null or C.DataFim > :Agora)")
                   : QStringLiteral(" and C.DataFim <= :Agora");
        DefineObservacao(o.situacao == Situacao::Ativos ? QStringLiteral("- Somente Ativos")
                                                        : u8("- Somente Não Ativos"));
    }
    // A code of 0 means no restriction, and then neither the clause nor the parameter is added.
    const auto codigo = [&](qlonglong valor, const char* linha, const char* nome) {
        if (valor == 0)
            return;
        sql += QLatin1String(linha);
        p.insert(QLatin1String(nome), valor);
    };
    codigo(o.tipo, " and C.CodTipoColaborador = :Tipo", "Tipo");
    codigo(o.orgao, " and C.CodOrgao = :Orgao", "Orgao");
    codigo(o.pessoa, " and C.CodPessoa = :Pessoa", "Pessoa");
    // Either bound may be absent, and the ones given are inclusive. Since a comparison with null
    // is not true, a bound on DataFim also leaves out collaborations with no end date.
    const auto faixa = [&](const char* coluna, const std::optional<QDate>& de,
                           const std::optional<QDate>& ate, const char* nomeDe,
                           const char* nomeAte) {
        if (de) {
            sql += QStringLiteral(" and C.%1 >= :%2")
                       .arg(QLatin1String(coluna), QLatin1String(nomeDe));
            p.insert(QLatin1String(nomeDe), *de);
        }
        if (ate) {
            sql += QStringLiteral(" and C.%1 <= :%2")
                       .arg(QLatin1String(coluna), QLatin1String(nomeAte));
            p.insert(QLatin1String(nomeAte), *ate);
        }
    };
    faixa("DataInicio", o.inicio1, o.inicio2, "Inicio1", "Inicio2");
    faixa("DataFim", o.fim1, o.fim2, "Fim1", "Fim2");
    // This order must come before the user's, as the program group depends on it: sorting by
    // person first would scatter a program over several groups.
    sql += QStringLiteral(" order by O.NomeOrgao, O.CodOrgao");
    if (!o.ordem.isEmpty())
        sql += QStringLiteral(", ") + o.ordem;
    // Closed before the text changes, so the same report object can be set up again with other
    // options.
    QueryColaboradores.close();
    QueryColaboradores.setSql(sql);
    for (auto it = p.begin(); it != p.end(); ++it)
        QueryColaboradores.setParam(it.key(), it.value());
    QueryColaboradores.open();
}

} // namespace reldocentes
