/*
 * Prints registration sheets for one student's links to a course, or for a course's links filtered
 * by activity and date ranges. The constructor lays out the bands; InicializaRelatorio must then
 * run before printing, to build and open the sheet query, load the course's heading row and ask
 * the library about each sheet. The answers wait in m_debitos under the record number, and
 * DetailBand1BeforePrint looks them up as it fills a sheet from the current row.
 */
#include "relatorios/alunos/fichacadastral.h"

#include "frame/biblioteca.h"
#include "platform/db/clock.h"
#include "platform/report/builders.h"
#include "relatorios/alunos/criteriosrelatorio.h"
#include "relatorios/alunos/texto.h"
#include "relatorios/geral/fichacartao.h"

#include <QThread>

namespace relalunos {

namespace {

// Used to measure captions, so it must match the bold they are drawn with, or the values would
// start at the wrong place.
const report::FontSpec kRotulo{.bold = true};
// Full height of the registration band, put back for each sheet that has a registration.
constexpr double kLinha = 5;
// The library's pause never grows past this.
constexpr int kPausaMaxima = 251;

// Distance from a caption's left edge to its value: the measured width plus a gap of 2.
double depoisDe(const QString& rotulo)
{
    return report::textWidth(kRotulo, rotulo) + 2;
}

// The columns of a sheet, the same whether one student's or a course's.
const char* const kColunas =
    "SELECT P.CodPessoa, P.NomePessoa, P.NrRegistroGeral, P.SiglaOrgaoEmissorRG, "
    "P.DataEmissaoRG, P.CPF, P.Sexo, P.Nacionalidade, P.CidadeNaturalidade, P.Logradouro, "
    "P.NrLogradouro, P.ComplementoLogradouro, P.Bairro, P.Cidade, P.UF, P.EMail, P.CEP, "
    "P.InstituicaoEnsino, P.DataNascimento, P.Telefone, AC.DataIngresso, APG.DataSaida, "
    "TP.NomeTipoAluno, CU.NomeCurso, NPG.NomeNivelCursoPG, CPG.CodNivelCursoPG, PA.NomePais, "
    "E.DenominacaoEscolaridade, RE.DataInicio, AC.MatriculaAluno, TRE.NomeRegistroAluno ";

// The link's latest registration; two on one day, the later numbered.
const char* const kUltimoRegistro =
    "LEFT JOIN REGISTROALUNOPG RE ON RE.CodPessoa = AC.CodPessoa AND RE.NrSeqAlunoCursoPG = "
    "AC.NrSeqAlunoCursoPG AND RE.NrSeqRegistroAlunoPG = (SELECT R1.NrSeqRegistroAlunoPG FROM "
    "REGISTROALUNOPG R1 WHERE R1.CodPessoa = AC.CodPessoa AND R1.NrSeqAlunoCursoPG = "
    "AC.NrSeqAlunoCursoPG ORDER BY R1.DataInicio DESC, R1.NrSeqRegistroAlunoPG DESC LIMIT 1) "
    "LEFT JOIN TIPOREGISTROALUNO TRE ON TRE.CodRegistroAluno = RE.CodRegistroAluno ";

// Needs the aliases P and AC to be joined before it. The two course joins are inner, so a link
// whose course has no CURSOPG row yields no sheet; the others are left joins, and a missing
// country or schooling just leaves its column null. CPG has to come before NPG, which joins on it.
const char* const kComum =
    "JOIN CURSOQORVA CU ON CU.CodCurso = AC.CodCurso "
    "JOIN CURSOPG CPG ON CPG.CodCurso = AC.CodCurso "
    "LEFT JOIN ADMINI.PAIS PA ON PA.CodPais = P.CodPais "
    "LEFT JOIN ADMINI.ESCOLARIDADE E ON E.Escolaridade = P.Escolaridade "
    "LEFT JOIN TIPOALUNO TP ON TP.CodTipoAluno = AC.CodTipoAluno "
    "LEFT JOIN NIVELCURSOPG NPG ON NPG.CodNivelCursoPG = CPG.CodNivelCursoPG ";

// Any other code, an empty one included, gives an empty text.
QString sexo(const QString& codigo)
{
    if (codigo == QLatin1String("F"))
        return u8("Feminino");
    if (codigo == QLatin1String("M"))
        return u8("Masculino");
    return {};
}

// Unlike sexo, an unknown code does not print empty: whatever is neither empty, "B" nor "E" reads
// as "Naturalizado".
QString nacionalidade(const QString& codigo)
{
    if (codigo.isEmpty())
        return {};
    if (codigo == QLatin1String("B"))
        return u8("Brasileira");
    if (codigo == QLatin1String("E"))
        return u8("Estrangeira");
    return u8("Naturalizado");
}

} // namespace

// The layout is made once and holds no student data: the handlers and expressions capture this and
// read the queries when a band prints. The wait between library questions is kept as a callable
// taking milliseconds, and the one set here blocks the calling thread.
TRelSCFichaCadastral::TRelSCFichaCadastral(QSqlDatabase database, QObject* parent)
    : report::Report(parent), QueryFicha(database), Query1(database),
      pausa([](int ms) { QThread::msleep(ms); }), m_porAluno(FichaPorAluno), m_ativos(FichaAtivos),
      m_ingressoInicio(FichaIngressoInicio), m_ingressoFim(FichaIngressoFim),
      m_afastamentoInicio(FichaAfastamentoInicio), m_afastamentoFim(FichaAfastamentoFim)
{
    setObjectName(QStringLiteral("RelSCFichaCadastral"));
    title = u8("Ficha Cadastral");
    dataSet = &QueryFicha;
    firstPageHeader = true;
    // OREF is the unit above the program's own. Its left join keeps the row when there is none,
    // with NomeOrgao null. The text never changes, so InicializaRelatorio just binds the course
    // and reopens the query.
    Query1.setSql(QStringLiteral(
        "SELECT O.NomeOrgao AS NomePrograma, OREF.NomeOrgao, "
        "PPG.IndicadorMultidisciplinar, O.CodOrgao FROM CURSOPG C "
        "JOIN PROGRAMAPG PPG ON PPG.CodPrograma = C.CodPrograma "
        "JOIN ADMINI.ORGAO O ON O.CodOrgao = PPG.CodOrgao "
        "LEFT JOIN ADMINI.ORGAO OREF ON OREF.CodOrgao = O.CodOrgaoHierarquicamSuperior "
        "WHERE C.CodCurso = :pCodCurso"));
    const double w = printableWidth();
    // The header expression for the course copies this lambda, because it runs after the
    // constructor has returned and its locals are gone.
    const auto campo = [this](const char* nome) {
        return QueryFicha.field(QLatin1String(nome)).asString();
    };
    // Without an open Query1, or for a course with no program row, this gives an empty text
    // instead of reading a field that has no row behind it.
    const auto cabecalho = [this](const char* nome) {
        return Query1.isActive() && !Query1.isEmpty()
                   ? Query1.field(QLatin1String(nome)).asString().toUpper()
                   : QString();
    };

    pageHeader = report::band(QStringLiteral("PageHeaderBand1"), report::BandKind::PageHeader, 30);
    // The width follows the height of 20 by the ratio 119/223, about 10.7, which keeps the picture
    // clear of the texts at x = 16. A null image hides the control.
    const QImage armas = relgeral::Brasao(database);
    pageHeader->add(report::picture(QStringLiteral("QRImage1"), armas)
                        .at(0, 1, 20 * 119 / 223.0, 20)
                        .visible(!armas.isNull()));
    // Starting at 16 with a width of w - 56, the text ends at w - 40, which is 2 short of the page
    // and date captions at w - 38.
    pageHeader->add(report::label(QStringLiteral("QRLabelUniversidade"), u8("UNIVERSIDADE QORVA"))
                        .at(16, 1, w - 56, 5)
                        .points(11)
                        .bold());
    pageHeader->add(report::expression(
                        QStringLiteral("QRExprOrgao"),
                        [this, cabecalho] {
                            // A multidisciplinary program stands under no unit.
                            return Query1.isActive() && !Query1.isEmpty() &&
                                           Query1.field(QStringLiteral("IndicadorMultidisciplinar"))
                                                   .asString() == QLatin1String("S")
                                       ? QString()
                                       : cabecalho("NomeOrgao");
                        })
                        .at(16, 7, w - 56, 4.5)
                        .points(9));
    pageHeader->add(report::expression(QStringLiteral("QRExprPrograma"),
                                       [cabecalho] { return cabecalho("NomePrograma"); })
                        .at(16, 12, w - 56, 4.5)
                        .points(9));
    // Course and level come from the sheet's own row in QueryFicha, unlike the unit and program
    // above, which come from Query1.
    pageHeader->add(report::expression(QStringLiteral("QRExprCurso"),
                                       [campo] {
                                           return campo("NomeCurso") + QStringLiteral(" - ") +
                                                  campo("NomeNivelCursoPG").toUpper();
                                       })
                        .at(16, 17, w - 56, 4.5)
                        .points(9));
    pageHeader->add(
        report::label(QStringLiteral("QRLabelPagina"), u8("Página:")).at(w - 38, 1).bold());
    pageHeader->add(
        report::systemData(QStringLiteral("QRSysDataPagina"), report::SystemDataKind::PageNumber)
            .at(w - 16, 1, 16));
    pageHeader->add(report::label(QStringLiteral("QRLabelData"), u8("Data:")).at(w - 38, 6).bold());
    pageHeader->add(
        report::systemData(QStringLiteral("QRSysDataData"), report::SystemDataKind::Date)
            .at(w - 28, 6, 28)
            .format(QStringLiteral("dd/MM/yyyy")));
    pageHeader->add(report::line(QStringLiteral("QRShapeCabecalho"), 0, 29, w));
    titleBand = report::band(QStringLiteral("TitleBand1"), report::BandKind::Title, 8,
                             {report::label(QStringLiteral("QRLabelTitulo"), u8("Ficha Cadastral"))
                                  .at(0, 1, w, 6)
                                  .points(12)
                                  .bold()
                                  .align(Qt::AlignHCenter | Qt::AlignTop)});

    // Two columns of captions and values; each caption's value follows it.
    struct Linha
    {
        // Suffix of a pair of controls: QRLabel plus nome is the caption, QRText plus nome the
        // value. DetailBand1BeforePrint finds the values by it, so a rename has to be made there
        // too.
        const char* nome;
        const char* rotulo;
        double x;
        double y;
        // Room for the caption and its value together, counted from x.
        double largura;
    };
    const double meio = w / 2;
    const Linha linhas[] = {
        {"Nome", "Nome:", 0, 1, w},
        {"Identidade", "Identidade:", 0, 6, meio},
        {"OrgaoEmissor", "Orgão Emissor:", meio, 6, meio},
        {"DataExpedicao", "Data de Expedição:", 0, 11, meio},
        {"CPF", "CPF:", meio, 11, meio},
        {"Sexo", "Sexo:", 0, 16, meio},
        {"Nacionalidade", "Nacionalidade:", meio, 16, meio},
        {"Naturalidade", "Naturalidade:", 0, 21, meio},
        {"DataNascimento", "Data de Nascimento:", meio, 21, meio},
        {"Logradouro", "Logradouro:", 0, 26, meio},
        {"Numero", "Número:", meio, 26, meio},
        {"Complemento", "Complemento:", 0, 31, meio},
        {"Bairro", "Bairro:", meio, 31, meio},
        {"Cidade", "Cidade:", 0, 36, meio},
        {"UF", "UF:", meio, 36, meio},
        {"Pais", "País:", 0, 41, meio},
        {"CEP", "CEP:", meio, 41, meio},
        {"EMail", "E-mail:", 0, 46, meio},
        {"Telefone", "Telefone:", meio, 46, meio},
        {"Escolaridade", "Escolaridade:", 0, 51, meio},
        {"Instituicao", "Instituição:", meio, 51, meio},
        {"Cartao", "Cartão:", 0, 56, meio},
    };
    // The last row of the table starts at 56 and the library notice at 62, so adding a row means
    // moving the notice down and raising this height.
    detail = report::band(QStringLiteral("DetailBand1"), report::BandKind::Detail, 68);
    for (const Linha& l : linhas) {
        const QString rotulo = u8(l.rotulo);
        detail->add(report::label(QStringLiteral("QRLabel") + QLatin1String(l.nome), rotulo)
                        .at(l.x, l.y)
                        .bold());
        // The value gets what its caption leaves. With a caption 20 wide in a column of 95, it
        // starts 22 from x and is 72 wide, ending 1 short of the next column.
        detail->add(report::label(QStringLiteral("QRText") + QLatin1String(l.nome))
                        .at(l.x + depoisDe(rotulo), l.y, l.largura - depoisDe(rotulo) - 1));
    }
    detail->add(report::label(QStringLiteral("QRLabelAviso"),
                              u8("Aviso importante: Aluno em débito no Sistema de Biblioteca da "
                                 "Qorva."))
                    .at(0, 62)
                    .bold());
    detail->beforePrint = [this](report::Band& b, bool&) { DetailBand1BeforePrint(b); };

    auto curso = report::band(
        QStringLiteral("ChildBandCurso"), report::BandKind::Child, 12,
        {report::label(QStringLiteral("QRLabelTipoAluno"), u8("Tipo Aluno:")).at(0, 1).bold(),
         report::dataField(QStringLiteral("QRDBTextTipoAluno"), QStringLiteral("NomeTipoAluno"))
             .at(depoisDe(u8("Tipo Aluno:")), 1, meio - 1 - depoisDe(u8("Tipo Aluno:"))),
         report::label(QStringLiteral("QRLabelIngresso"), u8("Data de Ingresso:"))
             .at(meio, 1)
             .bold(),
         report::dataField(QStringLiteral("QRDBTextIngresso"), QStringLiteral("DataIngresso"))
             .at(meio + depoisDe(u8("Data de Ingresso:")), 1, 30)
             .format(QStringLiteral("dd/MM/yyyy")),
         report::label(QStringLiteral("QRLabelSituacao"), u8("Situação Acadêmica"))
             .at(0, 7)
             .bold()});
    auto situacao = report::band(
        QStringLiteral("ChildBandSituacao"), report::BandKind::Child, kLinha,
        {report::dataField(QStringLiteral("QRDBTextRegistro"), QStringLiteral("NomeRegistroAluno"))
             .at(0, 0.5, meio),
         report::label(QStringLiteral("QRLabelTraco"), QStringLiteral("-")).at(meio + 2, 0.5),
         report::label(QStringLiteral("QRLabelDataRegistro"), u8("Data:")).at(meio + 6, 0.5).bold(),
         report::dataField(QStringLiteral("QRDBTextDataRegistro"), QStringLiteral("DataInicio"))
             .at(meio + 6 + depoisDe(u8("Data:")), 0.5, 30)
             .format(QStringLiteral("dd/MM/yyyy"))});
    // Printed only with a latest registration; a band left out would end the
    // chain, so without one it takes no room.
    situacao->beforePrint = [this](report::Band& b, bool&) {
        // DataInicio comes from the left join on the latest registration, so it is null for a link
        // that has none.
        const bool tem = !QueryFicha.field(QStringLiteral("DataInicio")).isNull();
        // The same band serves each sheet, so the height and visibility are set both ways;
        // otherwise one sheet without a registration would hide the line on the next ones.
        b.height = tem ? kLinha : 0;
        for (report::Control& c : b.controls)
            c.visible = tem;
    };
    auto fecho = report::band(QStringLiteral("ChildBandFecho"), report::BandKind::Child, 3,
                              {report::line(QStringLiteral("QRShapeFecho"), 0, 2.5, w)});
    // The bands follow one another as detail, curso, situacao, fecho, each held by the child of
    // the one before.
    situacao->child = fecho;
    curso->child = situacao;
    detail->child = curso;
}

TRelSCFichaCadastral::~TRelSCFichaCadastral() = default;

// Sets the query text for the chosen mode and, for a course, binds the dates. The person and
// course codes are bound by InicializaRelatorio, which has to call this first because the
// parameters belong to the text set here.
void TRelSCFichaCadastral::montaTexto()
{
    QString sql = QLatin1String(kColunas);
    if (m_porAluno) {
        // The activity and date filters play no part for a single student. Someone with two links
        // to the same course gets two sheets, one for each.
        sql += QStringLiteral("FROM ADMINI.v_PESSOA P "
                              "JOIN ALUNOCURSOPG AC ON AC.CodPessoa = P.CodPessoa "
                              "JOIN ALUNOPG APG ON APG.CodPessoa = AC.CodPessoa AND "
                              "APG.NrSeqAlunoCursoPG = AC.NrSeqAlunoCursoPG ") +
               QLatin1String(kComum) + QLatin1String(kUltimoRegistro) +
               QStringLiteral("WHERE AC.CodPessoa = :codpessoa AND AC.CodCurso = :codcurso");
        QueryFicha.setSql(sql);
        return;
    }
    // A course's links, as the view gives them with their leave dates; the
    // link's own row holds the student type.
    sql.replace(QStringLiteral("APG.DataSaida"), QStringLiteral("A.DataSaida"));
    // Both replacements run while sql holds just the column list, so they cannot alter the joins
    // added next. The alias APG does not exist in the FROM below, and the statement would fail
    // without the replacement above.
    sql.replace(QStringLiteral("AC.DataIngresso"), QStringLiteral("A.DataIngresso"));
    sql += QStringLiteral("FROM ALUNOPG A "
                          "JOIN ALUNOCURSOPG AC ON AC.CodPessoa = A.CodPessoa AND "
                          "AC.NrSeqAlunoCursoPG = A.NrSeqAlunoCursoPG "
                          "JOIN ADMINI.v_PESSOA P ON P.CodPessoa = A.CodPessoa ") +
           QLatin1String(kComum) + QLatin1String(kUltimoRegistro) +
           QStringLiteral("WHERE A.CodCurso = :codcurso");
    // A link that ends tomorrow counts as active, one that ends today does not. The other branch
    // takes any link with a leave date, even a future one.
    sql += m_ativos ? QStringLiteral(" AND (A.DataSaida IS NULL OR A.DataSaida > :hoje)")
                    : QStringLiteral(" AND A.DataSaida IS NOT NULL");
    // With a start alone this adds A.DataIngresso BETWEEN :data1 AND :hoje; with no dates it adds
    // nothing.
    sql += FaixaDatas(QStringLiteral("A.DataIngresso"),
                      QStringLiteral("SELECT MIN(X.DataIngresso) FROM ALUNOCURSOPG X"),
                      m_ingressoInicio, m_ingressoFim, QStringLiteral("data1"),
                      QStringLiteral("data2"));
    // A null never satisfies BETWEEN, so giving either bound here also leaves out the links that
    // have no leave date.
    sql += FaixaDatas(QStringLiteral("A.DataSaida"),
                      QStringLiteral("SELECT MIN(X.DataSaida) FROM ALUNOPG X"), m_afastamentoInicio,
                      m_afastamentoFim, QStringLiteral("data3"), QStringLiteral("data4"));
    // The person's code settles the order among equal names and keeps the sheets of one person
    // together.
    sql += QStringLiteral(" ORDER BY P.NomePessoa, P.CodPessoa");
    QueryFicha.setSql(sql);
    const QDate hoje = db::Clock::instance().now().date();
    // Which parameters exist depends on the conditions added above, so each is bound only if the
    // text names it. Active links with just an entry start, for instance, use data1 and hoje, and
    // data2 to data4 are skipped.
    for (const auto& [nome, data] :
         {std::pair{"data1", m_ingressoInicio}, std::pair{"data2", m_ingressoFim},
          std::pair{"data3", m_afastamentoInicio}, std::pair{"data4", m_afastamentoFim},
          std::pair{"hoje", hoje}})
        if (QueryFicha.paramNames().contains(QLatin1String(nome), Qt::CaseInsensitive))
            QueryFicha.setParam(QLatin1String(nome), data);
}

void TRelSCFichaCadastral::InicializaRelatorio(qlonglong codPessoa, int codCurso)
{
    // The pause grows during a run, so it goes back to its starting value here. The old answers
    // are cleared because their keys are record numbers, which would match other students in the
    // new result.
    PausaBiblioteca = 50;
    m_debitos.clear();
    QueryFicha.close();
    montaTexto();
    // The course text has no :codpessoa, so codPessoa is ignored in that mode.
    if (m_porAluno)
        QueryFicha.setParam(QStringLiteral("codpessoa"), codPessoa);
    QueryFicha.setParam(QStringLiteral("codcurso"), codCurso);
    QueryFicha.open();
    // With no rows the library is not asked and Query1 is left as it was. The flag is only lowered
    // here; a run that finds rows does not touch it.
    if (QueryFicha.isEmpty()) {
        FichaComResultado = false;
        return;
    }
    Query1.close();
    Query1.setParam(QStringLiteral("pCodCurso"), codCurso);
    Query1.open();
    // Comes last because it walks the rows of the open query.
    consultaBiblioteca();
}

// One question a sheet, each in a bound of its own; the first that fails
// ends the report.
void TRelSCFichaCadastral::consultaBiblioteca()
{
    for (QueryFicha.first(); !QueryFicha.eof(); QueryFicha.next()) {
        // The pause starts at 50, so the first sheet waits 51 ms before its question and again
        // after it, and the second 52 ms. It reaches 251 at the 201st sheet and stays there. Ten
        // sheets wait 1110 ms in all, besides the questions themselves.
        if (PausaBiblioteca < kPausaMaxima)
            ++PausaBiblioteca;
        pausa(PausaBiblioteca);
        // The key is the record number and not the person, so someone with two links is asked
        // about twice.
        m_debitos.insert(
            QueryFicha.recNo(),
            frame::LibraryDebtCheck(QueryFicha.field(QStringLiteral("CodPessoa")).asInteger(),
                                    frame::ModoConsulta::Desprotegido));
        pausa(PausaBiblioteca);
    }
    // The loop ends past the last row, and the header and detail read the current one, so the
    // cursor goes back to the start.
    QueryFicha.first();
}

// Fills the sheet from the current row of QueryFicha. The controls are reused from sheet to sheet,
// so each value is written even when empty, or the previous student's would remain.
void TRelSCFichaCadastral::DetailBand1BeforePrint(report::Band& b)
{
    const auto campo = [this](const char* nome) {
        return QueryFicha.field(QLatin1String(nome)).asString();
    };
    // The name must be one of those in the constructor's table, as the control is looked up by it.
    const auto texto = [&b](const char* nome, const QString& valor) {
        b.control(QStringLiteral("QRText") + QLatin1String(nome))->text = valor;
    };
    // An invalid QDate formats as an empty string, so such a date prints blank.
    const auto data = [this](const char* nome) {
        return QueryFicha.field(QLatin1String(nome))
            .asDate()
            .toString(QStringLiteral("dd/MM/yyyy"));
    };
    texto("Nome", campo("NomePessoa"));
    texto("Identidade", campo("NrRegistroGeral"));
    texto("OrgaoEmissor", campo("SiglaOrgaoEmissorRG"));
    texto("DataExpedicao", data("DataEmissaoRG"));
    texto("CPF", campo("CPF"));
    texto("Sexo", sexo(campo("Sexo")));
    texto("Nacionalidade", nacionalidade(campo("Nacionalidade")));
    texto("Naturalidade", campo("CidadeNaturalidade"));
    texto("DataNascimento", data("DataNascimento"));
    texto("Logradouro", campo("Logradouro"));
    texto("Numero", campo("NrLogradouro"));
    texto("Complemento", campo("ComplementoLogradouro"));
    texto("Bairro", campo("Bairro"));
    texto("Cidade", campo("Cidade"));
    texto("UF", campo("UF"));
    texto("Pais", campo("NomePais"));
    texto("CEP", campo("CEP"));
    texto("EMail", campo("EMail"));
    texto("Telefone", campo("Telefone"));
    texto("Escolaridade", campo("DenominacaoEscolaridade"));
    texto("Instituicao", campo("InstituicaoEnsino"));
    // MatriculaAluno only decides whether the card line is filled; the number printed there is
    // CodPessoa.
    const bool matricula = !QueryFicha.field(QStringLiteral("MatriculaAluno")).isNull();
    texto("Cartao", matricula ? campo("CodPessoa") : QString());
    // Captions without a value print empty.
    b.control(QStringLiteral("QRLabelCartao"))->text = matricula ? u8("Cartão:") : QString();
    // Card, complement and country are the captions that come and go; the others stay beside a
    // blank value. The wording is written back each time because an earlier sheet may have emptied
    // it, and it must match the constructor's table, where the value's position was measured from
    // it.
    b.control(QStringLiteral("QRLabelComplemento"))->text =
        campo("ComplementoLogradouro").isEmpty() ? QString() : u8("Complemento:");
    b.control(QStringLiteral("QRLabelPais"))->text =
        campo("NomePais").isEmpty() ? QString() : u8("País:");
    // A record number with no stored answer yields the default, false, and the notice stays
    // hidden.
    b.control(QStringLiteral("QRLabelAviso"))->visible = m_debitos.value(QueryFicha.recNo());
}

} // namespace relalunos
