/*
 * Produces a certificate that lists the classes a student takes or has taken, with a sentence
 * above the list and the unit's address at the foot. The constructor lays out the bands for one
 * kind of student, leaving the sentence, closing text and address empty. InicializaRelatorio then
 * builds the query for that kind, opens Query1, fills sentence and address from the first row and
 * hides or moves columns that have nothing to show. The tipo value steers both the row filter and
 * the wording, so CondicaoTipo and frase must agree on what 0, 1 and 2 mean.
 */
#include "relatorios/geral/qratestadoaluno.h"

#include "platform/db/sql.h"
#include "platform/report/builders.h"
#include "relatorios/geral/relatestado.h"
#include "relatorios/geral/textos.h"

namespace relgeral {

namespace {

QString campo(db::DataSet& d, const char* nome)
{
    return d.field(QLatin1String(nome)).asString();
}

// A null date gives an empty text, so the column stays blank; 5 March 2024 gives "05/03/2024".
QString data(db::DataSet& d, const char* nome)
{
    const db::Field f = d.field(QLatin1String(nome));
    return f.isNull() ? QString() : f.asDateTime().toString(QStringLiteral("dd/MM/yyyy"));
}

// Where the columns sit; the list of non-degree students has the class calendar.
struct Coluna
{
    // x is the left edge and largura the width, in the units that the controls' at() takes.
    double x, largura;
};
// Neighbouring columns leave a gap of 1: kInicio ends at 19 + 18 = 37 and kFim starts at 38. A
// wider column has to push the ones to its right.
constexpr Coluna kPeriodo{0, 18}, kInicio{19, 18}, kFim{38, 18}, kConceito{143, 12},
    kCreditos{156, 12}, kHoras{169, 21};
// The activity column must end before kConceito at 143: 57 + 85 and 19 + 123 both give 142, and
// the third ends at 129. The first leaves 19 to 56 free for the two dates.
constexpr Coluna kAtividadeComDatas{57, 85}, kAtividadeSemDatas{19, 123},
    kAtividadeSanduiche{19, 110};

// What every pair reads of a class enrolment H of the activity AE.
const QString kColunasTurma = QStringLiteral(
    "P.NomePessoa, O.NomeOrgao, O.Logradouro, O.NrLogradouro, O.ComplementoLogradouro, "
    "O.Bairro, O.CEP, O.Cidade, O.UF, O.Telefone, O.Fax, O.EMail, "
    "COALESCE(DT.NomeDisciplina, AE.NomeAtividadeEnsino) || CASE WHEN HT.SubTitulo IS NOT NULL "
    "AND HT.SubTitulo <> '' THEN ' - ' || HT.SubTitulo ELSE '' END AS AtividadeEnsino, "
    "CASE WHEN PET.NrCreditos IS NOT NULL THEN PET.NrCreditos * 15 ELSE DT.CargaHorariaTotal END "
    "AS CargaHorariaTotal, "
    "COALESCE(CAST(COALESCE(PET.NrCreditos, DT.NrCreditos, AE.NrCreditosVigente) AS "
    "VARCHAR(10)), '-') AS NrCreditos, "
    "%1 AS PeriodoLetivo, H.PeriodoLetivoValidade, "
    "CASE WHEN PP.IndicadorMultidisciplinar = 'S' THEN '' ELSE OS.NomeOrgao END AS OrgaoSuperior");

// Expects H and O to be joined already, so it has to follow the FROM part of either query. The
// LEFT JOINs keep a class that has no subtitle, plan or discipline record, and kColunasTurma falls
// back from one source to the next. DT is the discipline version in force in the enrolment's
// period: for period 20 a version from 15 to 25 matches, as does one from 15 without an end, but
// not one from 21.
const QString kJuncoesTurma = QStringLiteral(
    "JOIN PERIODOLETIVO PL ON PL.CodPeriodoLetivo = H.PeriodoLetivoValidade "
    "LEFT JOIN ADMINI.ORGAO OS ON OS.CodOrgao = O.CodOrgaoHierarquicamSuperior "
    "LEFT JOIN PROGRAMAPG PP ON PP.CodOrgao = O.CodOrgao "
    "LEFT JOIN HISTORICOTURMA HT ON HT.CodAtividadeEnsino = H.CodAtividadeEnsino AND HT.CodTurma "
    "= H.CodTurma AND HT.NrSeqTurma = H.NrSeqTurma AND HT.PeriodoLetivoValidade = "
    "H.PeriodoLetivoValidade "
    "LEFT JOIN PLANOENSINOTURMA PET ON PET.CodAtividadeEnsino = H.CodAtividadeEnsino AND "
    "PET.CodTurma = H.CodTurma AND PET.NrSeqTurma = H.NrSeqTurma AND PET.PeriodoLetivoValidade = "
    "H.PeriodoLetivoValidade "
    "LEFT JOIN DISCIPLINATEMPORAL DT ON DT.CodAtividadeEnsino = H.CodAtividadeEnsino AND "
    "DT.PeriodoLetivoInicio <= H.PeriodoLetivoValidade AND (DT.PeriodoLetivoFim IS NULL OR "
    "DT.PeriodoLetivoFim >= H.PeriodoLetivoValidade) ");

} // namespace

// Gives the filter that is appended to a finished WHERE clause, hence the leading AND. tipo
// indexes the arrays directly and must be 0, 1 or 2. Kind 2 picks a subset of kind 1 in both
// arrays.
QString TQRAtestadoAluno::CondicaoTipo(Alunado alunado, int tipo)
{
    if (alunado == Alunado::OutroPrograma) {
        // Students of another program are told apart by relation code and not by grade. A null
        // TipoRelacao meets none of the three conditions, since NOT IN is not true for null
        // either.
        static const QString porRelacao[] = {
            QStringLiteral(" AND H.TipoRelacao = 6 "),
            QStringLiteral(" AND H.TipoRelacao NOT IN (4, 5, 6, 8, 9) "),
            QStringLiteral(" AND H.TipoRelacao IN (2, 10) ")};
        return porRelacao[tipo];
    }
    // These test the stored grade H.Conceito, not the selected column in which a missing grade has
    // become "-". Kind 1 also leaves out null grades, because comparing null with <> is not true.
    static const QString porConceito[] = {
        QStringLiteral(" AND (H.Conceito = '' OR H.Conceito IS NULL) "),
        QStringLiteral(" AND H.Conceito <> '' "),
        QStringLiteral(" AND H.Conceito IN ('A', 'B', 'C') ")};
    return porConceito[tipo];
}

// Joins the unit's address items that are not null into one text, reading the row on which the
// data set stands. An item's lead-in depends on whether anything precedes it: a district "Centro"
// opens the text as "Bairro Centro" but follows others as " - Bairro Centro".
QString TQRAtestadoAluno::MontaCampoEndereco(db::DataSet& d, Alunado alunado)
{
    QString s;
    bool primeiro = true;
    // The number belongs to the street and is looked at only when there is one.
    if (!d.field(QStringLiteral("Logradouro")).isNull()) {
        s = campo(d, "Logradouro");
        if (!d.field(QStringLiteral("NrLogradouro")).isNull())
            s += QStringLiteral(", ") +
                 QString::number(d.field(QStringLiteral("NrLogradouro")).asInteger());
        primeiro = false;
    }
    // Each item with its words when it opens the address and when it follows.
    const auto junta = [&](const char* nome, const QString& abre, const QString& segue) {
        // A null item returns before primeiro changes, so the next item present can still open the
        // address.
        const db::Field f = d.field(QLatin1String(nome));
        if (f.isNull())
            return;
        const QString valor = QLatin1String(nome) == QLatin1String("CEP")
                                  ? QString::number(f.asInteger())
                                  : f.asString();
        s += (primeiro ? abre : segue) + valor;
        primeiro = false;
    };
    junta("ComplementoLogradouro", {}, QStringLiteral(" - "));
    junta("Bairro", QStringLiteral("Bairro "), QStringLiteral(" - Bairro "));
    junta("CEP", QStringLiteral("CEP "), QStringLiteral(" - CEP "));
    junta("Cidade", {}, QStringLiteral(" - "));
    junta("Telefone", QStringLiteral("Telefone: "), QStringLiteral(" - Tel: "));
    junta("Fax", QStringLiteral("Fax: "), QStringLiteral(" - Fax: "));
    // The e-mail stays on the same line for students of another program and starts a new line for
    // the rest.
    if (alunado == Alunado::OutroPrograma)
        junta("EMail", QStringLiteral("E-mail: "), QStringLiteral("  E-mail: "));
    else
        junta("EMail", QStringLiteral("E-mail "), QStringLiteral("\n  E-mail "));
    // The cut takes from the end, so a very long address loses its last items first.
    return s.left(500);
}

TQRAtestadoAluno::TQRAtestadoAluno(Alunado alunado, QSqlDatabase database, QObject* parent)
    : TRelatorioPadraoQorva(database, parent), Query1(database), m_alunado(alunado)
{
    firstPageHeader = true;
    printIfEmpty = false;
    // The bands draw their rows from this member, which lives as long as the report itself.
    dataSet = &Query1;
    const double w = printableWidth();
    // The base's title, page number and date give way to the unit names.
    for (const char* nome :
         {"LTitulo", "QRLabel997", "LDtEmissao", "QRLabel998", "LNroPagina", "LTotPaginas"})
        control(QLatin1String(nome))->visible = false;
    // These expressions capture this and read Query1 when they are evaluated, so the query may be
    // opened after the layout is built. The names start at 46 and are w - 86 wide, which leaves 40
    // free on the right. OrgaoSuperior comes back empty for a multidisciplinary program.
    report::Band& cab = PageHeaderBandPadrao();
    cab.add(report::expression(QStringLiteral("QRDBTextOrgaoSuperior"),
                               [this] { return campo(Query1, "OrgaoSuperior"); })
                .at(46, 7, w - 86)
                .points(9));
    cab.add(report::expression(QStringLiteral("QRDBTextNomeOrgao"),
                               [this] { return campo(Query1, "NomeOrgao"); })
                .at(46, 12, w - 86)
                .points(9)
                .bold());
    titleBand = report::band(
        QStringLiteral("TitleBand1"), report::BandKind::Title, 12,
        {report::label(QStringLiteral("QRLabelTitulo"), QStringLiteral("A T E S T A D O"))
             .at(0, 3, w)
             .points(14)
             .bold()
             .align(Qt::AlignHCenter | Qt::AlignVCenter)});
    // The memo has no text yet; InicializaRelatorio finds it by this name and sets the sentence.
    // It stretches because the length varies with the names in it.
    titleBand->child = report::band(
        QStringLiteral("ChildBandFrase"), report::BandKind::Child, 14,
        {report::memo(QStringLiteral("QRExprFrase")).at(0, 2, w, 10).points(11).stretch()});

    const bool avulso = m_alunado == Alunado::Avulso;
    const bool sanduiche = m_alunado == Alunado::Sanduiche;
    const bool hifenizado = m_alunado != Alunado::OutroPrograma;
    // Heading and data below share this one choice, which keeps them aligned.
    const Coluna atividade =
        avulso ? kAtividadeComDatas : (sanduiche ? kAtividadeSanduiche : kAtividadeSemDatas);
    columnHeader =
        report::band(QStringLiteral("ColumnHeaderBand1"), report::BandKind::ColumnHeader, 9);
    const auto titulo = [this](const char* nome, const QString& texto, Coluna c) {
        columnHeader->add(report::memo(QLatin1String(nome), texto)
                              .at(c.x, 0.5, c.largura, 8)
                              .bold()
                              .align(Qt::AlignLeft | Qt::AlignTop));
    };
    titulo("QRLabelPeriodo", u8("Período Letivo"), kPeriodo);
    titulo("QRLabelAtividade", QStringLiteral("Atividade de Ensino"), atividade);
    // The space after the hyphen gives the memo a place to break the word in a column only 12
    // wide.
    titulo("QRLabelConceito",
           hifenizado ? QStringLiteral("Con- ceito") : QStringLiteral("Conceito"), kConceito);
    titulo("QRLabelCreditos", hifenizado ? u8("Cré- ditos") : u8("Créditos"), kCreditos);
    titulo("QRLabelHoras", u8("Carga Horária"), kHoras);

    // The data fields look up their columns by name, so both queries in InicializaRelatorio must
    // return PeriodoLetivo, AtividadeEnsino, Conceito and NrCreditos.
    detail = report::band(
        QStringLiteral("DetailBand1"), report::BandKind::Detail, 5,
        {report::dataField(QStringLiteral("QRDBTextPeriodo"), QStringLiteral("PeriodoLetivo"))
             .at(kPeriodo.x, 0.5, kPeriodo.largura),
         report::dataField(QStringLiteral("QRDBTextAtividade"), QStringLiteral("AtividadeEnsino"))
             .at(atividade.x, 0.5, atividade.largura),
         report::dataField(QStringLiteral("QRDBTextConceito"), QStringLiteral("Conceito"))
             .at(kConceito.x, 0.5, kConceito.largura),
         report::dataField(QStringLiteral("QRDBTextCreditos"), QStringLiteral("NrCreditos"))
             .at(kCreditos.x, 0.5, kCreditos.largura),
         // No plan credits and no discipline hours: "-x-".
         report::expression(QStringLiteral("QRExprHoras"), [this] {
             // The query works the hours out from the plan's credits first, 15 per credit, so 4
             // credits print as 60; only without them does it use the discipline's total.
             const db::Field f = Query1.field(QStringLiteral("CargaHorariaTotal"));
             return f.isNull() ? QStringLiteral("-x-") : f.asString();
         }).at(kHoras.x, 0.5, kHoras.largura)});
    // The date controls exist for this kind alone, so any later access to them by name needs the
    // same check.
    if (avulso) {
        detail->add(report::expression(QStringLiteral("QRExprInicio"), [this] {
                        return data(Query1, "DataInicio");
                    }).at(kInicio.x, 0.5, kInicio.largura));
        detail->add(report::expression(QStringLiteral("QRExprFim"), [this] {
                        return data(Query1, "DataFim");
                    }).at(kFim.x, 0.5, kFim.largura));
    }

    summary = report::band(
        QStringLiteral("SummaryBand1"), report::BandKind::Summary, 12,
        {report::memo(QStringLiteral("QRRichText1")).at(0, 4, w, 6).points(11).stretch()});
    // LinhaData is called here, so the date line is fixed when the report is constructed, not when
    // it is printed.
    summary->child = report::band(QStringLiteral("ChildBandData"), report::BandKind::Child, 12,
                                  {report::label(QStringLiteral("LabelData"), LinhaData())
                                       .at(0, 4, w)
                                       .points(11)
                                       .align(Qt::AlignRight | Qt::AlignVCenter)});
    pageFooter = report::band(QStringLiteral("PageFooterBand1"), report::BandKind::PageFooter, 12,
                              {report::memo(QStringLiteral("RTEndereco"))
                                   .at(0, 1, w, 10)
                                   .points(8)
                                   .align(Qt::AlignHCenter | Qt::AlignTop)});
}

// Sets the closing text below the list. InicializaRelatorio does not touch this memo, so the two
// may be called in either order.
void TQRAtestadoAluno::DefineTextoComplementar(const QString& texto)
{
    control(QStringLiteral("QRRichText1"))->text = texto;
}

// Words the opening sentence from the current row, so Query1 must be open and on a row. Kind 0
// says the student is enrolled, kind 1 that he attended ("cursou"), and kind 2 adds " e foi
// aprovado" to that.
QString TQRAtestadoAluno::frase(int tipo)
{
    const QString nome = campo(Query1, "NomePessoa");
    const QString aprovada = tipo == 2 ? QStringLiteral(" e foi aprovado") : QString();
    if (m_alunado == Alunado::OutroPrograma) {
        const QString inicio = QStringLiteral("        Atesto, para os devidos fins, que ") + nome;
        // Both queries return OrgaoOrigem and DenominacaoTipoVinculo, the one that does not apply
        // as an empty text, so either name can be read for each kind of student.
        const QString origem = campo(Query1, "OrgaoOrigem");
        if (tipo == 0)
            return inicio + QStringLiteral(" esta matriculado") + aprovada +
                   QStringLiteral(", neste Programa, como aluno do ") + origem +
                   QStringLiteral(", nas seguintes Atividades de Ensino:");
        return inicio + QStringLiteral(" cursou") + aprovada +
               QStringLiteral(", neste Programa, como aluno do ") + origem +
               QStringLiteral(", as seguintes Atividades de Ensino:");
    }
    const QString inicio = QStringLiteral("        ATESTO, para os devidos fins, que ") + nome;
    if (tipo == 0)
        return inicio +
               (m_alunado == Alunado::Avulso
                    ? u8(" está regularmente matriculado, como aluno especial, nas seguintes "
                         "Atividades de Ensino:")
                    : u8(" está regularmente matriculado, como Aluno Externo Sanduíche, nas "
                         "seguintes Atividades de Ensino:"));
    return inicio + QStringLiteral(" cursou") + aprovada +
           QStringLiteral(", neste Programa, como ") + campo(Query1, "DenominacaoTipoVinculo") +
           QStringLiteral(", as seguintes Atividades de Ensino:");
}

// Builds, binds and opens the query, then adapts the layout to what came back. A periodo of 0
// means all periods. Columns hidden or moved here are not put back, so each request needs its own
// report object.
void TQRAtestadoAluno::InicializaRelatorio(qlonglong codPrograma, qlonglong codAluno, int tipo,
                                           qlonglong periodo)
{
    QString sql;
    // In both branches codPrograma is compared with CodOrgao columns, so the caller must pass the
    // unit's code and not a PROGRAMAPG.CodPrograma.
    if (m_alunado == Alunado::OutroPrograma) {
        // Classes of the unit's activities taken by students of other units.
        sql = QStringLiteral("SELECT ") + kColunasTurma.arg(kPeriodoTexto) +
              QStringLiteral(
                  ", H.Conceito, NULL AS DataInicio, NULL AS DataFim, OO.NomeOrgao AS "
                  "OrgaoOrigem, '' AS DenominacaoTipoVinculo "
                  "FROM ALUNOPG A "
                  "JOIN ADMINI.v_PESSOA P ON P.CodPessoa = A.CodPessoa "
                  "JOIN HISTORICOMATRICULATURMAPG H ON H.CodPessoa = A.CodPessoa AND "
                  "H.NrSeqAlunoCursoPG = A.NrSeqAlunoCursoPG "
                  "JOIN ATIVIDADEENSINO AE ON AE.CodAtividadeEnsino = H.CodAtividadeEnsino AND "
                  "AE.CodOrgao = :CodPrograma "
                  "JOIN ADMINI.ORGAO O ON O.CodOrgao = :CodPrograma "
                  "LEFT JOIN ADMINI.ORGAO OO ON OO.CodOrgao = A.CodOrgaoEnsino ") +
              kJuncoesTurma +
              QStringLiteral("WHERE A.CodOrgaoEnsino <> :CodPrograma AND A.CodPessoa = :CodAluno ");
    } else {
        // The bond's classes, with the class calendar of the unit.
        sql = QStringLiteral("SELECT ") + kColunasTurma.arg(kPeriodoTexto) +
              QStringLiteral(
                  ", CASE WHEN H.Conceito IS NULL OR H.Conceito = '' THEN '-' ELSE H.Conceito "
                  "END AS Conceito, EV.DataHoraInicio AS DataInicio, EV.DataHoraFim AS DataFim, "
                  "'' AS OrgaoOrigem, TV.DenominacaoTipoVinculo "
                  "FROM ALUNODISCIPLINAPG A "
                  "JOIN ADMINI.v_PESSOA P ON P.CodPessoa = A.CodPessoa "
                  "JOIN ADMINI.ORGAO O ON O.CodOrgao = A.CodOrgao "
                  "LEFT JOIN TIPOVINCULO TV ON TV.CodTipoVinculo = A.CodTipoVinculo "
                  "JOIN HISTORICOMATRICULATURMAPG H ON H.CodPessoa = A.CodPessoa AND "
                  "H.NrSeqAlunoDisciplinaPG = A.NrSeqAlunoDisciplinaPG "
                  "JOIN ATIVIDADEENSINO AE ON AE.CodAtividadeEnsino = H.CodAtividadeEnsino "
                  "LEFT JOIN EVENTOACADEMICO EV ON EV.CodOrgao = A.CodOrgao AND EV.CodTipoEvento "
                  "= 1 AND EV.CodPeriodoLetivo = H.PeriodoLetivoValidade ") +
              kJuncoesTurma +
              QStringLiteral("WHERE A.CodTipoVinculo = :Vinculo AND A.CodOrgao = :CodPrograma "
                             "AND A.CodPessoa = :CodAluno ");
    }
    // Without a period the condition is left out, and with it the :Periodo parameter. The text so
    // far ends inside the WHERE clause, which is why this and the kind's filter can be appended
    // before ORDER BY.
    if (periodo)
        sql += QStringLiteral("AND H.PeriodoLetivoValidade = :Periodo ");
    sql += CondicaoTipo(m_alunado, tipo) +
           QStringLiteral(" ORDER BY AtividadeEnsino, H.PeriodoLetivoValidade");
    // Holds a value for every parameter that either query can contain. The loop below binds only
    // the names found in the final text: the other-program query has no :Vinculo, for example.
    const db::Params p{{QStringLiteral("CodPrograma"), codPrograma},
                       {QStringLiteral("CodAluno"), codAluno},
                       {QStringLiteral("Periodo"), periodo},
                       {QStringLiteral("Vinculo"), m_alunado == Alunado::Sanduiche
                                                       ? QStringLiteral("5")
                                                       : QStringLiteral("1")}};
    // The old result is closed before the text changes, and the parameter names are read after
    // setSql because they come from the new text.
    Query1.close();
    Query1.setSql(sql);
    for (const QString& nome : Query1.paramNames())
        Query1.setParam(nome, p.value(nome));
    Query1.open();
    // With no rows there is nothing to build the sentence or address from; both stay empty, and
    // printIfEmpty is false for this case.
    if (Query1.isEmpty())
        return;
    // Sentence and address are taken from the first row alone and are not renewed for later rows.
    Query1.first();
    control(QStringLiteral("QRExprFrase"))->text = frase(tipo);
    control(QStringLiteral("RTEndereco"))->text = MontaCampoEndereco(Query1, m_alunado);
    // Kind 0 of these pairs has no grade yet; the other program keeps its column.
    if (tipo == 0) {
        control(QStringLiteral("QRLabelConceito"))->visible = false;
        if (m_alunado != Alunado::OutroPrograma)
            control(QStringLiteral("QRDBTextConceito"))->visible = false;
    }
    // Without a calendar on the first row the activity takes the dates' place.
    if (m_alunado == Alunado::Avulso && Query1.field(QStringLiteral("DataInicio")).isNull() &&
        Query1.field(QStringLiteral("DataFim")).isNull()) {
        for (const char* nome : {"QRLabelAtividade", "QRDBTextAtividade"}) {
            report::Control* c = control(QLatin1String(nome));
            // moveLeft keeps the width, so the column first runs from 19 to 19 + 85 = 104;
            // setWidth then stretches it to 19 + 123 = 142, its former right edge. Heading and
            // data get the same move to stay aligned.
            c->rect.moveLeft(kAtividadeSemDatas.x);
            c->rect.setWidth(kAtividadeSemDatas.largura);
        }
        // The widened activity now covers 19 to 56, where the dates stood, so they must be hidden
        // or they would overlap it on later rows.
        for (const char* nome : {"QRExprInicio", "QRExprFim"})
            control(QLatin1String(nome))->visible = false;
    }
}

} // namespace relgeral
