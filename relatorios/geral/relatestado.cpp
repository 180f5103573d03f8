/*
 * Prints two kinds of letter, an enrolment certificate and a post-doctoral one, with a page for
 * each row of the open query. The shared base class lays out a single detail band as tall as the
 * printable page and leaves its text memos empty. Each derived class puts its own statement on the
 * shared query and fills the memos from the current row in a beforePrint hook. The person and
 * period codes are bound when the query opens, so they must be set before that; the area, the
 * dates and the complementary text are read only as a page prints.
 */
#include "relatorios/geral/relatestado.h"

#include "frame/dados.h"
#include "platform/db/clock.h"
#include "platform/db/sql.h"
#include "platform/report/builders.h"
#include "platform/ui/messages.h"
#include "platform/util/dateutils.h"
#include "relatorios/geral/fichacartao.h"
#include "relatorios/geral/textos.h"

namespace relgeral {

namespace {

// Where the parts of the page sit (mm from the top of the printable page).
constexpr double kTitulo = 45;
// The sentence's memo is 45 mm high and so ends at 110, which leaves 5 mm before the complementary
// text.
constexpr double kFrase = 65;
// Only the enrolment letter prints here: 55 mm from 115 end at 170, short of the date line at 175.
constexpr double kComplemento = 115;
constexpr double kData = 175;
// With a height of 12 mm the address ends at 267, inside the 277 mm that an upright A4 page keeps
// between margins of 10 mm.
constexpr double kEndereco = 255;

QString texto(db::DataSet& d, const char* campo)
{
    return d.field(QLatin1String(campo)).asString();
}

bool nulo(db::DataSet& d, const char* campo)
{
    return d.field(QLatin1String(campo)).isNull();
}

// The unit, address and period columns both letters read.
const QString kColunasUnidade = QStringLiteral(
    "O.Logradouro, O.NrLogradouro, O.ComplementoLogradouro, O.Bairro, O.CEP, O.Cidade, O.UF, "
    "O.Telefone, O.Fax, O.EMail, PL.SiglaPeriodo, PL.AnoPeriodo, PL.OrdemPeriodo, P.Sexo");

} // namespace

// The table is built on the first call and kept. The match is exact, so a lower-case letter finds
// nothing and the sentence is then built without a period word.
QString PalavraPeriodo(const QString& sigla)
{
    static const QHash<QString, QString> palavras{
        {QStringLiteral("A"), QStringLiteral("ano")},
        {QStringLiteral("B"), QStringLiteral("bimestre")},
        {QStringLiteral("M"), u8("mês")},
        {QStringLiteral("Q"), QStringLiteral("quadrimestre")},
        {QStringLiteral("S"), QStringLiteral("semestre")},
        {QStringLiteral("T"), QStringLiteral("trimestre")}};
    return palavras.value(sigla);
}

// Reads the current row, so the query must be open. A street "Rua A" with number 10, a null
// complement, the district "Centro" and the telephone "1234" give "Rua A, 10 - Centro - Fone:
// 1234".
QString EnderecoCarta(db::DataSet& d, const QString& rotuloEmail)
{
    QString s;
    // Stays true until something has been written, so the first item present takes no separator
    // even when the street is null.
    bool primeiro = true;
    if (!nulo(d, "Logradouro")) {
        s = texto(d, "Logradouro");
        // A number alone, without its street, says nothing.
        if (!nulo(d, "NrLogradouro"))
            s += QStringLiteral(", ") + QString::number(d.field(u8("NrLogradouro")).asInteger());
        primeiro = false;
    }
    // A null column is left out together with its label and its separator, which keeps " - " from
    // doubling up. The calls below fix the order of the items.
    const auto junta = [&](const char* campo, const QString& rotulo) {
        if (nulo(d, campo))
            return;
        if (!primeiro)
            s += QStringLiteral(" - ");
        primeiro = false;
        const db::Field f = d.field(QLatin1String(campo));
        s += rotulo + (QLatin1String(campo) == QLatin1String("CEP") ? QString::number(f.asInteger())
                                                                    : f.asString());
    };
    junta("ComplementoLogradouro", {});
    junta("Bairro", {});
    junta("CEP", {});
    junta("Cidade", {});
    junta("Telefone", QStringLiteral("Fone: "));
    junta("Fax", QStringLiteral("Fax: "));
    junta("EMail", rotuloEmail);
    return s;
}

// The page's constructor calls this while it builds the label, so a letter bears the day on which
// its report object was made, even if it prints later.
QString LinhaData()
{
    return util::DataPorExtenso(InstituicaoDefinida().cidade, 2, db::Clock::instance().today());
}

// Lays out what both letters have in common. The constructor is protected, so a letter exists only
// through a derived class, which must set beforePrint or the two memos stay blank.
TRelAtestadoCarta::TRelAtestadoCarta(QSqlDatabase database, QObject* parent)
    : Report(parent), QueryAtestado(database), m_db(database)
{
    title = QStringLiteral("Atestado");
    page.paper = QPageSize::A4;
    page.margins = QMarginsF(15, 10, 15, 10);
    firstPageHeader = false;
    // A query without rows yields no page, so a person who fails the conditions gets no
    // half-filled letter.
    printIfEmpty = false;
    dataSet = &QueryAtestado;
    const double w = printableWidth();
    // Paper and margins have to be set before this, since both measures come from them: an upright
    // A4 sheet gives 297 - 10 - 10 = 277 mm. A band of that height fills the page, so the next row
    // starts a new one.
    const double altura = page.pageSize().height() - page.margins.top() - page.margins.bottom();
    const QImage brasao = Brasao(database);
    // The derived letters look up QRRichText1 and QRRichText2 by these names, so a renamed control
    // must be renamed in their hooks too. The NomeOrgao and NomePrograma fields oblige both
    // statements to return columns with those aliases.
    detail = report::band(
        QStringLiteral("DetailBand1"), report::BandKind::Detail, altura,
        {report::picture(QStringLiteral("QRImage1"), brasao).at(0, 0, 18, 24),
         report::label(QStringLiteral("QRLabel1"), QStringLiteral("UNIVERSIDADE QORVA"))
             .at(22, 2, w - 60)
             .points(12)
             .bold(),
         report::dataField(QStringLiteral("QRDBTextOrgao"), QStringLiteral("NomeOrgao"))
             .at(22, 9, w - 60),
         report::dataField(QStringLiteral("QRDBTextPrograma"), QStringLiteral("NomePrograma"))
             .at(22, 15, w - 60),
         report::label(QStringLiteral("QRLabel2"), QStringLiteral("Atestado"))
             .at(0, kTitulo, w)
             .points(16)
             .bold()
             .align(Qt::AlignHCenter | Qt::AlignVCenter),
         report::memo(QStringLiteral("QRRichText1")).at(0, kFrase, w, 45).points(12),
         report::label(QStringLiteral("QRLabel3"), LinhaData())
             .at(0, kData, w)
             .points(12)
             .align(Qt::AlignRight | Qt::AlignVCenter),
         report::memo(QStringLiteral("QRRichText2"))
             .at(0, kEndereco, w, 12)
             .points(8)
             .align(Qt::AlignHCenter | Qt::AlignTop)});
}

// Adds the logo and a third memo to the page that the base constructor has already built. The logo
// starts hidden, as none is loaded yet.
TRelAtestadoSimplificado::TRelAtestadoSimplificado(QSqlDatabase database, QObject* parent)
    : TRelAtestadoCarta(database, parent)
{
    const double w = printableWidth();
    Pagina().add(report::picture(QStringLiteral("LogoOrgao")).at(w - 30, 0, 30, 24).visible(false));
    Pagina().add(report::memo(QStringLiteral("QRRichText3")).at(0, kComplemento, w, 55).points(12));
    // Runs for each page with its row current, so the texts are composed anew per row, while the
    // logo and the complementary text are the same on every page.
    Pagina().beforePrint = [this](report::Band& b, bool&) {
        b.control(QStringLiteral("QRRichText1"))->text = MontaCampoAtestado();
        b.control(QStringLiteral("QRRichText2"))->text = MontaCampoEndereco();
        b.control(QStringLiteral("QRRichText3"))->text = m_texto;
        report::Control* logo = b.control(QStringLiteral("LogoOrgao"));
        logo->image = m_logo;
        // Set at each print and not just when a logo is loaded, so a report used again for a unit
        // without one hides the control.
        logo->visible = !m_logo.isNull();
    };
}

// The old image is dropped before the code is tested, so a call with 0 clears the logo of an
// earlier unit.
void TRelAtestadoSimplificado::CarregaLogotipoOrgao(int codOrgao)
{
    m_logo = QImage();
    if (codOrgao <= 0)
        return;
    const QVariant blob = db::selectValue(
        m_db, QStringLiteral("SELECT Logotipo FROM ADMINI.LOGOTIPOORGAO WHERE CodOrgao = :O"),
        {{QStringLiteral("O"), codOrgao}});
    frame::TDados::CarregaFoto(blob.toByteArray(), &m_logo);
}

// Replaces the earlier text as a whole; an empty list leaves the memo blank.
void TRelAtestadoSimplificado::DefineTextoComplementar(const QStringList& linhas)
{
    m_texto = linhas.join(QLatin1Char('\n'));
}

// On false the query is left as it was, not even closed. True means only that it was opened: a
// student without enrolment in the period gives an empty result and so no page.
bool TRelAtestadoSimplificado::AbreAtestado(qlonglong codCurso)
{
    if (db::select(m_db, QStringLiteral("SELECT CodPrograma FROM CURSOPG WHERE CodCurso = :C"),
                   {{QStringLiteral("C"), codCurso}})
            .isEmpty()) {
        ui::MessageService::instance().warning(
            u8("Você não definiu um período corrente para o curso selecionado! Verifique"),
            QStringLiteral("Sistema Trelmo"));
        return false;
    }
    // Enrolled in the period by a class (any link of the person), a
    // registration 21 of the link or a thesis row of the link.
    QueryAtestado.close();
    // The three EXISTS tests accept any proof of enrolment without multiplying rows, and DISTINCT
    // folds several links of the student to the course into one letter when their columns agree.
    // The period is joined on the parameter alone, so an unknown period empties the result.
    // kColunasUnidade relies on the aliases O, PL and P.
    QueryAtestado.setSql(
        QStringLiteral(
            "SELECT DISTINCT UPPER(P.NomePessoa) AS Nome, O.NomeOrgao AS NomePrograma, "
            "N.NomeNivelCursoPG, CASE WHEN PP.IndicadorMultidisciplinar = 'S' THEN '' ELSE "
            "OP.NomeOrgao END AS NomeOrgao, CQ.NomeCurso, ") +
        kColunasUnidade +
        QStringLiteral(
            " FROM ALUNOCURSOPG AC "
            "JOIN CURSOPG C ON C.CodCurso = AC.CodCurso "
            "JOIN CURSOQORVA CQ ON CQ.CodCurso = C.CodCurso "
            "JOIN PROGRAMAPG PP ON PP.CodPrograma = C.CodPrograma "
            "JOIN ADMINI.ORGAO O ON O.CodOrgao = PP.CodOrgao "
            "LEFT JOIN ADMINI.ORGAO OP ON OP.CodOrgao = O.CodOrgaoHierarquicamSuperior "
            "JOIN NIVELCURSOPG N ON N.CodNivelCursoPG = C.CodNivelCursoPG "
            "JOIN ADMINI.PESSOA P ON P.CodPessoa = AC.CodPessoa "
            "JOIN PERIODOLETIVO PL ON PL.CodPeriodoLetivo = :Periodo "
            "WHERE AC.CodPessoa = :CodPessoa AND AC.CodCurso = :CodCurso AND ("
            "EXISTS (SELECT 1 FROM HISTORICOMATRICULATURMAPG H WHERE H.CodPessoa = AC.CodPessoa "
            "AND H.PeriodoLetivoValidade = :Periodo) "
            "OR EXISTS (SELECT 1 FROM REGISTROALUNOPG R WHERE R.CodPessoa = AC.CodPessoa AND "
            "R.NrSeqAlunoCursoPG = AC.NrSeqAlunoCursoPG AND R.CodPeriodoLetivo = :Periodo AND "
            "R.CodRegistroAluno = 21) "
            "OR EXISTS (SELECT 1 FROM HISTORICOPROJETOALUNOPG T WHERE T.CodPessoa = AC.CodPessoa "
            "AND T.NrSeqAlunoCursoPG = AC.NrSeqAlunoCursoPG AND T.PeriodoLetivoValidade = "
            ":Periodo)) "
            "ORDER BY Nome"));
    // The member codes are read here, so a later change has no effect until the next opening.
    // Periodo is set once and serves the four places that name it.
    QueryAtestado.setParam(QStringLiteral("CodPessoa"), CodPessoa);
    QueryAtestado.setParam(QStringLiteral("Periodo"), CodPeriodoLetivo);
    QueryAtestado.setParam(QStringLiteral("CodCurso"), codCurso);
    QueryAtestado.open();
    return true;
}

// "quadrimestre", the longest word of the table, has exactly 12 letters, so the cut shortens none
// of them.
QString TRelAtestadoSimplificado::MontaCampoPeriodo()
{
    return PalavraPeriodo(texto(QueryAtestado, "SiglaPeriodo")).left(12);
}

// Whatever Sexo holds other than F, null included, takes the masculine wording. A period of type S
// with year 2024 and order 1 ends the sentence with "semestre 2024/1."; the whole is cut at 500
// characters, from the end.
QString TRelAtestadoSimplificado::MontaCampoAtestado()
{
    db::DataSet& d = QueryAtestado;
    const bool feminino = texto(d, "Sexo") == QLatin1String("F");
    // The area brings its own commas on both sides, so without one the course name runs straight
    // on to the university.
    const QString area = NomeArea.isEmpty()
                             ? QString()
                             : u8(", área de concentração ") + NomeArea + QStringLiteral(", ");
    const QString s =
        QStringLiteral("       Atesto que ") + texto(d, "Nome") +
        (feminino ? u8(" é aluna do curso de ") : u8(" é aluno do curso de ")) +
        texto(d, "NomeNivelCursoPG") + QStringLiteral(" em ") + texto(d, "NomeCurso") + area +
        QStringLiteral(" da Universidade Qorva, ") +
        (feminino ? QStringLiteral(" regularmente matriculada no ")
                  : QStringLiteral(" regularmente matriculado no ")) +
        MontaCampoPeriodo() + QLatin1Char(' ') +
        QString::number(d.field(QStringLiteral("AnoPeriodo")).asInteger()) + QLatin1Char('/') +
        QString::number(d.field(QStringLiteral("OrdemPeriodo")).asInteger()) + QLatin1Char('.');
    return s.left(500);
}

QString TRelAtestadoSimplificado::MontaCampoEndereco()
{
    return EnderecoCarta(QueryAtestado, QStringLiteral("E-Mail: ")).left(500);
}

// Fills just the two memos of the shared page, as this letter has neither logo nor complementary
// text.
TRelAtestadoPosDout::TRelAtestadoPosDout(QSqlDatabase database, QObject* parent)
    : TRelAtestadoCarta(database, parent)
{
    Pagina().beforePrint = [this](report::Band& b, bool&) {
        b.control(QStringLiteral("QRRichText1"))->text = MontaCampoAtestado();
        b.control(QStringLiteral("QRRichText2"))->text = MontaCampoEndereco();
    };
}

void TRelAtestadoPosDout::AbreAtestado(qlonglong codOrgao)
{
    QueryAtestado.close();
    // There is no DISTINCT, so a person with two such bonds in the unit gets a page for each, in
    // sequence order. The outer joins keep the letter when the unit has no programme, no superior
    // unit or the bond no starting period; without a programme the CASE falls to the superior
    // unit's name.
    QueryAtestado.setSql(
        QStringLiteral("SELECT UPPER(P.NomePessoa) AS Nome, O.NomeOrgao AS NomePrograma, CASE "
                       "WHEN PP.IndicadorMultidisciplinar = 'S' THEN '' ELSE OP.NomeOrgao END AS "
                       "NomeOrgao, ") +
        kColunasUnidade +
        QStringLiteral(" FROM ALUNODISCIPLINAPG A "
                       "JOIN ADMINI.ORGAO O ON O.CodOrgao = A.CodOrgao "
                       "LEFT JOIN PROGRAMAPG PP ON PP.CodOrgao = O.CodOrgao "
                       "LEFT JOIN ADMINI.ORGAO OP ON OP.CodOrgao = O.CodOrgaoHierarquicamSuperior "
                       "JOIN ADMINI.PESSOA P ON P.CodPessoa = A.CodPessoa "
                       "LEFT JOIN PERIODOLETIVO PL ON PL.CodPeriodoLetivo = A.PeriodoLetivoInicio "
                       "WHERE A.CodTipoVinculo = '4' AND A.CodPessoa = :CodPessoa AND A.CodOrgao "
                       "= :CodOrgao ORDER BY A.NrSeqAlunoDisciplinaPG"));
    QueryAtestado.setParam(QStringLiteral("CodPessoa"), CodPessoa);
    QueryAtestado.setParam(QStringLiteral("CodOrgao"), codOrgao);
    QueryAtestado.open();
}

// The dates are inserted as the caller wrote them, with no parsing or formatting, and come from
// the members, not from the bond's row. All pages of a run therefore show the same dates.
QString TRelAtestadoPosDout::MontaCampoAtestado()
{
    const bool feminino = texto(QueryAtestado, "Sexo") == QLatin1String("F");
    const QString s =
        QStringLiteral("       Atesto para os devidos fins, que ") + texto(QueryAtestado, "Nome") +
        (feminino
             ? u8(" é aluna de Pós-Doutorado, com a finalidade de realizar estágio em pesquisa")
             : u8(" é aluno de Pós-Doutorado, com a finalidade de realizar estágio em pesquisa")) +
        u8(" no período de ") + DataInicio + u8(" até ") + DataFim + QLatin1Char('.');
    return s.left(255);
}

QString TRelAtestadoPosDout::MontaCampoEndereco()
{
    return EnderecoCarta(QueryAtestado, QStringLiteral("Mail: ")).left(255);
}

} // namespace relgeral
