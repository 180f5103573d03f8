/*
 * Prints scholarship holders grouped by responsible unit, as a master query of units and a detail
 * query of holders. InicializaRelatorio stores the options and today's date, writes the SQL of
 * both queries from the same joins and criteria, and opens only the units. During the print the
 * sub-detail band calls abreAlunos, which reopens the holders for the current unit with parameters
 * built again from the stored options. The row's month count is worked out by NrMeses from that
 * query's dates.
 */
#include "bolsas/qrrelbolsistas.h"

#include "bolsas/conversoes.h"
#include "frame/clausuladireitos.h"
#include "platform/db/clock.h"
#include "platform/report/builders.h"
#include "platform/util/product.h"

#include <QImage>
#include <QTime>

namespace bolsas {

const QStringList kClassificacaoBolsistas = {
    QStringLiteral("0Bolsista;P.NomePessoa;NomePessoa"),
    QStringLiteral("0Nr Bolsa;B.NrSeqBolsa;B.NrSeqBolsa"),
    QStringLiteral("0Data inicio da Bolsa;B.DataInicio;B.DataInicio"),
};

namespace {

// Both queries go from the unit through the system's funding programs to
// the holders of its scholarships.
const QString kJuncoes = QStringLiteral(
    " from ADMINI.ORGAO O "
    " join BOLSASNOVO.PROGRAMAFOMENTOSISTEMA PFS on (PFS.cd_sistema = :Sistema) "
    " join BOLSASNOVO.PROGRAMAFOMENTO PF on (PFS.CodProgramaFomento = PF.CodProgramaFomento) "
    " join BOLSASNOVO.PROGRAMABOLSA PB on (PB.CodProgramaFomento = PF.CodProgramaFomento) "
    " join BOLSASNOVO.BOLSA B on (B.CodProgramaBolsa = PB.CodProgramaBolsa and "
    "B.CodOrgaoResponsavel = O.CodOrgao) "
    " join BOLSASNOVO.OCUPACAOBOLSA OB on (B.NrSeqBolsa = OB.NrSeqBolsa) "
    " join ADMINI.v_PESSOA P on (P.CodPessoa = OB.CodPessoaBolsista) ");

// Country 23 is also the country of a holder without one.
constexpr qlonglong kBrasil = 23;

// The light grey of every other holder row.
QImage fundoCinza()
{
    QImage fundo(1, 1, QImage::Format_RGB32);
    fundo.fill(QColor(0xE9, 0xEB, 0xEB));
    return fundo;
}

} // namespace

TQRRelBolsistas::TQRRelBolsistas(QSqlDatabase database, QObject* parent)
    : TRelatorioPadraoQorva(database, parent), QueryOrgao(database), QueryAlunosAtivos(database)
{
    // Set ahead of printableWidth(), since the bands are sized from the width read below.
    page.orientation = QPageLayout::Landscape;
    CarregaLogotipoOrgao(-1);
    DefineTituloRelatorio(QStringLiteral("Relatório de Bolsistas"));
    firstPageHeader = true;
    dataSet = &QueryOrgao;
    const double w = printableWidth();
    // One entry yields both the heading and the data control, at the same x, so the two stay
    // aligned. The month column is added by hand after the loop because it is computed and has no
    // field.
    const struct
    {
        const char* nome;
        const char* titulo;
        const char* campo;
        double x, largura;
        const char* formato;
    } colunas[] = {
        {"Cartao", "Cartão", "CodPessoa", 0, 18, ""},
        {"Nome", "Nome", "NomePessoa", 20, 78, ""},
        {"Agencia", "Agencia", "Agencia", 100, 24, ""},
        {"Sigla", "Sigla Bolsa", "SiglaProgramaBolsa", 126, 22, ""},
        {"Inicio", "Início Bolsa", "DataInicio", 150, 22, "dd/MM/yyyy"},
        {"Fim", "Fim Bolsa", "DataFim", 174, 22, "dd/MM/yyyy"},
        {"Nivel", "Nível", "SiglaNivelCursoPG", 198, 12, ""},
        {"NrBolsa", "Nr Bolsa", "NrSeqBolsa", 212, 16, ""},
        {"Pais", "País", "NomePais", 230, 30, ""},
    };
    std::vector<report::Control> titulos, linha;
    linha.push_back(report::picture(QStringLiteral("QRShapeFundo"), fundoCinza()).at(0, 0, w, 4.5));
    for (const auto& c : colunas) {
        titulos.push_back(report::label(QStringLiteral("QRLabel") + QLatin1String(c.nome),
                                        QString::fromUtf8(c.titulo))
                              .at(c.x, 1)
                              .bold());
        linha.push_back(report::dataField(QStringLiteral("QRDBText") + QLatin1String(c.nome),
                                          QLatin1String(c.campo))
                            .at(c.x, 0.5, c.largura)
                            .format(QLatin1String(c.formato)));
    }
    titulos.push_back(report::label(QStringLiteral("QRLabelNrMeses"), QStringLiteral("Nr Meses"))
                          .at(262, 1)
                          .bold());
    titulos.push_back(report::line(QStringLiteral("QRShapeTitulos"), 0, 5.5, w));
    // A null end date is passed as an invalid QDate, which NrMeses takes as still running and
    // counts up to m_hoje.
    linha.push_back(
        report::expression(QStringLiteral("QRExprNrMeses"),
                           [this] {
                               const db::Field fim =
                                   QueryAlunosAtivos.field(QStringLiteral("DataFim"));
                               return QString::number(NrMeses(
                                   QueryAlunosAtivos.field(QStringLiteral("DataInicio")).asDate(),
                                   fim.isNull() ? QDate() : fim.asDate(), m_hoje));
                           })
            .at(262, 0.5, 14)
            .align(Qt::AlignRight | Qt::AlignTop));

    detail = report::band(
        QStringLiteral("DetailOrgao"), report::BandKind::Detail, 7,
        {report::dataField(QStringLiteral("QRDBTextNomeOrgao"), QStringLiteral("NomeOrgao"))
             .at(0, 1.5, w)
             .bold()});
    auto alunos = std::make_shared<report::Band>();
    alunos->name = QStringLiteral("SubDetailBolsistas");
    alunos->kind = report::BandKind::SubDetail;
    alunos->height = 4.5;
    alunos->controls = std::move(linha);
    alunos->dataSet = &QueryAlunosAtivos;
    // The holders depend on the unit being printed, so their query is reopened from here and not
    // in InicializaRelatorio.
    alunos->masterRow = [this] { abreAlunos(); };
    alunos->header = std::make_shared<report::Band>();
    alunos->header->name = QStringLiteral("ChildTitulos");
    alunos->header->kind = report::BandKind::Child;
    alunos->header->height = 6.5;
    alunos->header->controls = std::move(titulos);
    // Grey first, then white, alternating over the whole report.
    alunos->beforePrint = [this](report::Band& b, bool&) {
        b.control(QStringLiteral("QRShapeFundo"))->visible = m_linha % 2 == 0;
        ++m_linha;
    };
    subDetails = {alunos};
    // Starts the stripes again at grey for a new run of the same report object.
    beforeRun = [this] { m_linha = 0; };
}

// Whole months from inicio to the end date, both days included; 0 without a valid start. From 15
// January to 10 March the first estimate is 3 - 1 + 1 = 3; three months would end on 14 April and
// two on 14 March, both too late, so the result is 1. From 1 January to 31 March it stays 3.
int TQRRelBolsistas::NrMeses(const QDate& inicio, const QDate& fim, const QDate& hoje)
{
    if (!inicio.isValid())
        return 0;
    // A missing or future end is cut to today, so only months already elapsed are counted.
    const QDate ate = !fim.isValid() || fim > hoje ? hoje : fim;
    // A month is whole when its last day is within the period.
    int meses = (ate.year() - inicio.year()) * 12 + ate.month() - inicio.month() + 1;
    // The estimate counts each calendar month touched, so it can only be too high and is corrected
    // downwards.
    while (meses > 0 && inicio.addMonths(meses).addDays(-1) > ate)
        --meses;
    return meses;
}

// Added to both queries, so it may use only the aliases that kJuncoes defines. Each condition
// starts with "and" to follow an existing where.
QString TQRRelBolsistas::criterios() const
{
    const OpcoesBolsistas& o = m_opcoes;
    QString s;
    if (o.programaBolsa > 0)
        s += QStringLiteral(" and PB.CodProgramaBolsa = :CodProgramaBolsa");
    // Exclusive bounds.
    if (o.inicioApos)
        s += QStringLiteral(" and B.DataInicio > :data1");
    if (o.inicioAntes)
        s += QStringLiteral(" and B.DataInicio < :data2");
    // A null DataFim satisfies no comparison in SQL, so choosing either end bound leaves out
    // scholarships without an end date.
    if (o.fimApos)
        s += QStringLiteral(" and B.DataFim > :data3");
    if (o.fimAntes)
        s += QStringLiteral(" and B.DataFim < :data4");
    if (o.agencia > 0)
        s += QStringLiteral(" and PF.CodOrgaoFinanciador = :Agencia");
    if (o.bolsista > 0)
        s += QStringLiteral(" and OB.CodPessoaBolsista = :Bolsista");
    // Holders without a country are taken as Brazilian, in line with the detail query, which
    // prints 'Brasil' when no country name is found.
    if (o.pais == kBrasil)
        s += QStringLiteral(" and (P.CodPaisOrigem is null or P.CodPaisOrigem = :Pais)");
    else if (o.pais > 0)
        s += QStringLiteral(" and P.CodPaisOrigem = :Pais");
    // This tests the dates of the occupation, while the bounds above test those of the
    // scholarship. An occupation without an end is compared as if it ended at :Sempre.
    if (o.vigente)
        s += QStringLiteral(
            " and OB.DataInicio <= :date5 and COALESCE(OB.DataFim, :Sempre) >= :date5");
    return s;
}

// Holds values for more names than a given query uses; the callers pick them by paramNames().
// CodOrgao is not among them, as it changes with each unit.
db::Params TQRRelBolsistas::parametros() const
{
    const OpcoesBolsistas& o = m_opcoes;
    db::Params p{{QStringLiteral("Sistema"), QString::fromLatin1(util::kSystemCode)},
                 {QStringLiteral("CodProgramaBolsa"), o.programaBolsa},
                 {QStringLiteral("Agencia"), o.agencia},
                 {QStringLiteral("Bolsista"), o.bolsista},
                 {QStringLiteral("Pais"), o.pais},
                 {QStringLiteral("CodPrograma"), o.programa},
                 {QStringLiteral("CodCurso"), o.curso},
                 {QStringLiteral("Aplicacao"), o.aplicacao},
                 {QStringLiteral("Sempre"), meiaNoite(QDate(2100, 12, 31))}};
    const std::pair<const char*, const std::optional<QDate>*> datas[] = {{"data1", &o.inicioApos},
                                                                         {"data2", &o.inicioAntes},
                                                                         {"data3", &o.fimApos},
                                                                         {"data4", &o.fimAntes},
                                                                         {"date5", &o.vigente}};
    for (const auto& [nome, data] : datas)
        if (*data)
            p.insert(QLatin1String(nome), meiaNoite(**data));
    return p;
}

bool TQRRelBolsistas::InicializaRelatorio(const OpcoesBolsistas& opcoes)
{
    // criterios() and parametros() read m_opcoes, both here and later from abreAlunos, so it must
    // be stored first and stay unchanged until the print ends.
    m_opcoes = opcoes;
    m_hoje = db::Clock::instance().today();
    m_linha = 0;
    using Escopo = OpcoesBolsistas::Escopo;
    // An extra join that limits the units by the chosen scope. It can match a unit more than once,
    // as can the scholarships themselves, hence the select distinct below.
    QString escopo;
    switch (opcoes.escopo) {
    case Escopo::Programa:
        escopo = QStringLiteral(" join PROGRAMAPG PPG on ((PPG.CodOrgao = B.CodOrgaoResponsavel or "
                                "PPG.CodOrgao = PF.CodOrgaoGestor) and PPG.CodPrograma = "
                                ":CodPrograma) ");
        break;
    case Escopo::Curso:
        escopo = QStringLiteral(" join CURSOPG CPG on (CPG.CodOrgao = B.CodOrgaoResponsavel and "
                                "CPG.CodCurso = :CodCurso) ");
        break;
    case Escopo::Todos:
        // A full-scope user is not limited by the rights table, which may be empty.
        if (!opcoes.escopoTotal)
            escopo = QLatin1Char(' ') +
                     frame::juncaoDireitoNoOrgao(QStringLiteral("B.CodOrgaoResponsavel"),
                                                 QStringLiteral(":Aplicacao")) +
                     QLatin1Char(' ');
        break;
    }
    QueryOrgao.close();
    QueryOrgao.setSql(QStringLiteral("select distinct O.NomeOrgao, O.CodOrgao ") + kJuncoes +
                      escopo + QStringLiteral(" where 1=1 ") + criterios() +
                      QStringLiteral(" order by O.NomeOrgao, O.CodOrgao"));
    const db::Params p = parametros();
    for (const QString& nome : QueryOrgao.paramNames())
        QueryOrgao.setParam(nome, p.value(nome));

    // The inner joins through ALUNOCURSOPG keep only occupations tied to a course registration,
    // which supplies the level. The country is a left join, so that holders without one are not
    // lost.
    QString alunos =
        QStringLiteral("select distinct NCPG.SiglaNivelCursoPG, B.NrSeqBolsa, P.CodPessoa, "
                       "P.NomePessoa, OA.SiglaOrgao Agencia, PB.SiglaProgramaBolsa, B.DataInicio, "
                       "B.DataFim, COALESCE(PAIS.NomePais, 'Brasil') NomePais ") +
        kJuncoes +
        QStringLiteral(" left join ADMINI.PAIS PAIS on (PAIS.CodPais = P.CodPaisOrigem) "
                       " join ALUNOCURSOPG APG on (APG.CodPessoa = OB.CodPessoaBolsista and "
                       "APG.NrSeqAlunoCursoPG = OB.NrSeqAlunoCursoPG) "
                       " join CURSOPG CPG on (CPG.CodCurso = APG.CodCurso) "
                       " join NIVELCURSOPG NCPG on (NCPG.CodNivelCursoPG = CPG.CodNivelCursoPG) "
                       " join ADMINI.ORGAO OA on (OA.CodOrgao = PF.CodOrgaoFinanciador) ");
    if (opcoes.escopo == Escopo::Programa)
        alunos += QStringLiteral(" join PROGRAMAPG PPG on (PPG.CodOrgao = PF.CodOrgaoGestor and "
                                 "PPG.CodPrograma = :CodPrograma) ");
    alunos += QStringLiteral(" where O.CodOrgao = :CodOrgao ");
    // CPG is already joined through the holder's registration, so the course is a condition here
    // and not another join.
    if (opcoes.escopo == Escopo::Curso)
        alunos += QStringLiteral(" and CPG.CodOrgao = PF.CodOrgaoGestor and CPG.CodCurso = "
                                 ":CodCurso ");
    QueryAlunosAtivos.close();
    // The ordering comes last and must be a complete SQL clause. Under select distinct it can sort
    // only by columns in the select list. The query is not opened here, as no unit is current yet.
    QueryAlunosAtivos.setSql(alunos + criterios() + opcoes.ordem);
    QueryOrgao.open();
    return !QueryOrgao.isEmpty();
}

// Reopens the holders for the unit QueryOrgao stands on, closing the previous unit's rows first.
// The loop also visits CodOrgao, for which the parameters hold no value, so the unit's code must
// be set after it; set before, it would be overwritten.
void TQRRelBolsistas::abreAlunos()
{
    QueryAlunosAtivos.close();
    const db::Params p = parametros();
    for (const QString& nome : QueryAlunosAtivos.paramNames())
        QueryAlunosAtivos.setParam(nome, p.value(nome));
    QueryAlunosAtivos.setParam(QStringLiteral("CodOrgao"),
                               QueryOrgao.field(QStringLiteral("CodOrgao")).asInteger());
    QueryAlunosAtivos.open();
}

} // namespace bolsas
