/*
 * Prints one class offering as a main row with a list of text lines under it. The constructor
 * fixes the SQL and the bands; DefineOferecimento stores the offering's key, and AbreDados, called
 * after it, opens QueryTurmas with that key. For the current class row montaLinhas runs the
 * timetable and teacher queries and flattens their results into Linhas, an in-memory set whose
 * Tipo field tells the kind of line. One sub-detail band prints Linhas, and its beforePrint hook
 * lays out the four cells again from Tipo.
 */
#include "ensino/relturma.h"

#include "platform/report/builders.h"

#include <QRegularExpression>

namespace ensino {

namespace {

// Kinds of line under a class: column heads are bold.
enum TipoLinha {
    // linha stores the kind in the Tipo field of Linhas and beforePrint reads it back, so the
    // numbers live no longer than the report. A new kind needs columns in colunasDe, and a new
    // heading must also join the cabecalho test or it prints in normal weight.
    CabecalhoHorario,
    Horario,
    CabecalhoDocenteHorario,
    DocenteHorario,
    // This kind and SemDocentes carry a notice in the first column alone; the other three cells
    // stay empty and are hidden at print time.
    SemHorario,
    CabecalhoDocentes,
    Docente,
    SemDocentes
};

// Where each kind's four columns start and how wide they are (mm); slot
// teachers stand indented.
struct Colunas
{
    // Index 0 to 3 stands for fields A to D of Linhas and for the band's four controls, in the
    // order they were added.
    double x[4];
    double largura[4];
};
Colunas colunasDe(int tipo)
{
    // Both teacher layouts end the name column at 98 mm (12 + 86 or 4 + 94), so the workload
    // columns line up at 100 and 140 in spite of the indent. The default serves the teachers
    // without a slot and the two notices, whose text gets the wide first column.
    switch (tipo) {
    case CabecalhoHorario:
    case Horario:
        return {{4, 50, 90, 120}, {44, 38, 28, 30}};
    case CabecalhoDocenteHorario:
    case DocenteHorario:
        return {{12, 100, 140, 180}, {86, 38, 38, 10}};
    default:
        return {{4, 100, 140, 180}, {94, 38, 38, 10}};
    }
}

// HHMM as HH:MM (730 gives 07:30).
QString horaFormatada(qlonglong hhmm)
{
    QString t = QString::number(hhmm);
    // The colon goes before the last two digits: 1330 becomes 13:30 and is complete, while 730
    // becomes 7:30, four characters, and takes the leading zero below.
    t.insert(qMax<qsizetype>(0, t.size() - 2), QLatin1Char(':'));
    return t.size() < 5 ? QLatin1Char('0') + t : t;
}

// A number with a decimal comma and no trailing zeros (3,5).
QString numeroDecimal(double n)
{
    // The three fixed decimals guarantee a point, which shields the zeros of the whole part: 60 is
    // written 60.000 and loses ".000", leaving 60, where a bare "60" would be cut to 6. 3.5 goes
    // from 3.500 to 3.5 and then to 3,5.
    QString t = QString::number(n, 'f', 3);
    t.remove(QRegularExpression(QStringLiteral("\\.?0+$")));
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

// Hours; "N.I." (not informed) for none.
QString textoHoras(double h)
{
    return h == 0.0 ? QStringLiteral("N.I.") : numeroDecimal(h);
}

// Days count from 1 for Sunday, so "2" picks nomes[1], Segunda-feira. Text that is no number
// converts to 0 and, like a day above 7, gives an empty string, which leaves the cell hidden.
QString nomeDia(const QString& dia)
{
    static const char* nomes[] = {"Domingo",      "Segunda-feira", "Terça-feira", "Quarta-feira",
                                  "Quinta-feira", "Sexta-feira",   "Sábado"};
    const int d = dia.toInt();
    return d >= 1 && d <= 7 ? QString::fromUtf8(nomes[d - 1]) : QString();
}

// Both halves of the timetable query end with this condition, so each must alias its table as H. A
// slot without a final period stays valid from its first period on.
const QString kValidoNoPeriodo =
    QStringLiteral("H.PeriodoLetivoInicio <= :Periodo AND (H.PeriodoLetivoFim >= :Periodo OR "
                   "H.PeriodoLetivoFim IS NULL)");

} // namespace

// The lambdas set up here capture this and look fields up when they are called, so they show the
// row current at printing time and not the state at construction.
TRelTurma::TRelTurma(QSqlDatabase database, QObject* parent)
    : TRelAncestralPort(parent), QueryTurmas(database), QueryHorarios(database),
      QueryDocentesHorario(database), QueryOutrosDocentes(database)
{
    setObjectName(QStringLiteral("RelTurma"));
    DefineTituloRelatorio(QStringLiteral("Dados de Turma"));
    // The class must have a HISTORICOTURMA row for exactly this period, while the discipline data
    // only has to cover it. Classes marked 'S' in IndicadorAgregacao are left out, and a NULL
    // there counts as 'N'. The weekly workload is the total over 15: 45 hours give 3.
    QueryTurmas.setSql(QStringLiteral(
        "SELECT AE.CodAtividadeEnsino, AE.NomeAtividadeEnsino, DT.CodSemanticoDisciplina, "
        "DT.CargaHorariaTotal, DT.CargaHorariaTotal / 15.0 AS CargaHorariaSemanal, T.CodTurma, "
        "T.NrSeqTurma, T.AgregadaCodAtividadeEnsino, T.AgregadaCodTurma, T.AgregadaNrSeqTurma, "
        "CAST(PL.AnoPeriodo AS VARCHAR(4)) || '/' || CAST(PL.OrdemPeriodo AS VARCHAR(4)) AS "
        "CalcPeriodoLetivo FROM ATIVIDADEENSINO AE JOIN DISCIPLINATEMPORAL DT ON "
        "DT.CodAtividadeEnsino = AE.CodAtividadeEnsino AND DT.PeriodoLetivoInicio <= :Periodo "
        "AND (DT.PeriodoLetivoFim >= :Periodo OR DT.PeriodoLetivoFim IS NULL) JOIN TURMA T ON "
        "T.CodAtividadeEnsino = AE.CodAtividadeEnsino JOIN HISTORICOTURMA HT ON "
        "HT.CodAtividadeEnsino = T.CodAtividadeEnsino AND HT.CodTurma = T.CodTurma AND "
        "HT.NrSeqTurma = T.NrSeqTurma AND HT.PeriodoLetivoValidade = :Periodo JOIN "
        "PERIODOLETIVO PL ON PL.CodPeriodoLetivo = HT.PeriodoLetivoValidade WHERE "
        "COALESCE(T.IndicadorAgregacao, 'N') <> 'S' AND HT.CodTurma = :CodTurma AND "
        "HT.NrSeqTurma = :NrSeqTurma AND HT.CodAtividadeEnsino = :CodAtividadeEnsino "
        "ORDER BY AE.NomeAtividadeEnsino, T.CodTurma"));
    // The class's own slots, then its aggregating class's.
    const QString horarios = QStringLiteral(
        "SELECT H.PeriodoLetivoInicio, H.CodAtividadeEnsino, H.CodTurma, H.NrSeqTurma, "
        "H.NrSlotTurma, H.SemanaInicial, H.SemanaFinal, H.HoraInicio, H.HoraFim, H.DiaSemana, "
        "H.NrPeriodos, '%1' AS IndHorarioDaAgregada FROM HORARIOTURMA H WHERE "
        "H.CodAtividadeEnsino = :%2CodAtividadeEnsino AND H.CodTurma = :%2CodTurma AND "
        "H.NrSeqTurma = :%2NrSeqTurma AND ");
    // The flag is 'S' for the class's own slots and 'N' for those of the aggregating class, whose
    // key goes in parameters prefixed with Agregada. The final ORDER BY covers the whole union, so
    // the two sets print mixed, by day and starting hour.
    QueryHorarios.setSql(horarios.arg(QStringLiteral("S"), QString()) + kValidoNoPeriodo +
                         QStringLiteral(" UNION ALL ") +
                         horarios.arg(QStringLiteral("N"), QStringLiteral("Agregada")) +
                         kValidoNoPeriodo + QStringLiteral(" ORDER BY DiaSemana, HoraInicio"));
    // The slot only decides who is listed; the sums cover the teacher's whole load in the class.
    // Someone with rows of 2 and 1 theory hours and two slots shows 3 under both. EXISTS is used
    // because a join with the slot rows could repeat a DOCENTETURMA row and inflate the sums.
    QueryDocentesHorario.setSql(QStringLiteral(
        "SELECT P.NomePessoa, D.CodPessoa, SUM(D.CargaHorSemTeorica) AS CargaHorSemTeorica, "
        "SUM(D.CargaHorSemPratica) AS CargaHorSemPratica FROM DOCENTETURMA D JOIN "
        "ADMINI.PESSOA P ON P.CodPessoa = D.CodPessoa WHERE D.CodAtividadeEnsino = "
        ":CodAtividadeEnsino AND D.CodTurma = :CodTurma AND D.NrSeqTurma = :NrSeqTurma AND "
        "D.PeriodoLetivoValidade = :Periodo AND EXISTS (SELECT 1 FROM DOCENTEHORARIOTURMA DH "
        "WHERE DH.CodPessoa = D.CodPessoa AND DH.CodAtividadeEnsino = D.CodAtividadeEnsino AND "
        "DH.CodTurma = D.CodTurma AND DH.NrSeqTurma = D.NrSeqTurma AND "
        "DH.PeriodoLetivoValidade = D.PeriodoLetivoValidade AND DH.NrSlotTurma = :NrSlotTurma) "
        "GROUP BY P.NomePessoa, D.CodPessoa ORDER BY P.NomePessoa, D.CodPessoa"));
    // NOT EXISTS compares with the class of the same DOCENTETURMA row. A teacher with a slot in
    // the class but none in its aggregating class is therefore still listed here, with the hours
    // of the latter.
    QueryOutrosDocentes.setSql(QStringLiteral(
        "SELECT P.NomePessoa, D.CodPessoa, SUM(D.CargaHorSemTeorica) AS CargaHorSemTeorica, "
        "SUM(D.CargaHorSemPratica) AS CargaHorSemPratica FROM DOCENTETURMA D JOIN "
        "ADMINI.PESSOA P ON P.CodPessoa = D.CodPessoa WHERE D.PeriodoLetivoValidade = :Periodo "
        "AND ((D.CodAtividadeEnsino = :CodAtividadeEnsino AND D.CodTurma = :CodTurma AND "
        "D.NrSeqTurma = :NrSeqTurma) OR (D.CodAtividadeEnsino = :AgregadaCodAtividadeEnsino AND "
        "D.CodTurma = :AgregadaCodTurma AND D.NrSeqTurma = :AgregadaNrSeqTurma)) AND NOT EXISTS "
        "(SELECT 1 FROM DOCENTEHORARIOTURMA DH WHERE DH.CodPessoa = D.CodPessoa AND "
        "DH.CodAtividadeEnsino = D.CodAtividadeEnsino AND DH.CodTurma = D.CodTurma AND "
        "DH.NrSeqTurma = D.NrSeqTurma AND DH.PeriodoLetivoValidade = D.PeriodoLetivoValidade) "
        "GROUP BY P.NomePessoa, D.CodPessoa ORDER BY P.NomePessoa, D.CodPessoa"));
    dataSet = &QueryTurmas;

    const double w = printableWidth();
    pageHeader->add(
        report::label(QStringLiteral("QRLabelPeriodo"), QStringLiteral("Período Letivo:"))
            .at(90, 6)
            .points(10));
    pageHeader->add(
        report::dataField(QStringLiteral("QRDBTextPeriodo"), QStringLiteral("CalcPeriodoLetivo"))
            .at(118, 6, 26) // up to the page number's caption
            .points(10));

    auto grupo = report::band(
        QStringLiteral("GroupHeaderAtividade"), report::BandKind::GroupHeader, 11,
        {report::dataField(QStringLiteral("QRDBTextCodigo"),
                           QStringLiteral("CodSemanticoDisciplina"))
             .at(0, 1, 25)
             .bold(),
         report::dataField(QStringLiteral("QRDBTextNome"), QStringLiteral("NomeAtividadeEnsino"))
             .at(27, 1, w - 27)
             .bold(),
         report::label(QStringLiteral("QRLabelCHTotal"), QStringLiteral("CH total:")).at(0, 6),
         report::expression(
             QStringLiteral("QRExprCHTotal"),
             [this] {
                 // An expression takes the place of a plain data field so that the number passes
                 // through numeroDecimal and gets its decimal comma.
                 return numeroDecimal(
                     QueryTurmas.field(QStringLiteral("CargaHorariaTotal")).asFloat());
             })
             .at(18, 6, 20),
         report::label(QStringLiteral("QRLabelCHSemanal"), QStringLiteral("CH semanal:")).at(45, 6),
         report::expression(QStringLiteral("QRExprCHSemanal"), [this] {
             return numeroDecimal(
                 QueryTurmas.field(QStringLiteral("CargaHorariaSemanal")).asFloat());
         }).at(67, 6, 20)});
    grupo->breakValue = [this] {
        return QueryTurmas.field(QStringLiteral("CodAtividadeEnsino")).value();
    };
    groups = {grupo};

    detail = report::band(
        QStringLiteral("DetailTurma"), report::BandKind::Detail, 6,
        {report::label(QStringLiteral("QRLabelTurma"), QStringLiteral("Turma:")).at(0, 0.5).bold(),
         report::dataField(QStringLiteral("QRDBTextTurma"), QStringLiteral("CodTurma"))
             .at(15, 0.5, 10)});

    // Tipo must stay field 0 and A to D fields 1 to 4: linha appends its values by position and
    // beforePrint reads field(i + 1).
    Linhas.addField(db::FieldDef{.name = QStringLiteral("Tipo"), .type = db::FieldType::Integer});
    for (const char* c : {"A", "B", "C", "D"})
        Linhas.addField(db::FieldDef{.name = QLatin1String(c), .type = db::FieldType::String});
    auto linhas = report::band(QStringLiteral("SubDetailLinhas"), report::BandKind::SubDetail, 5);
    // The position and the 60 mm width are provisional, as beforePrint replaces left edge and
    // width on each row. The order of the controls does matter, since they are addressed by index.
    for (const char* c : {"A", "B", "C", "D"})
        linhas->add(
            report::dataField(QStringLiteral("QRDBText") + QLatin1String(c), QLatin1String(c))
                .at(0, 0.5, 60));
    linhas->dataSet = &Linhas;
    // montaLinhas takes its keys from the current QueryTurmas row, so it has to run once that row
    // is in place and before its lines print.
    linhas->masterRow = [this] { montaLinhas(); };
    linhas->beforePrint = [this](report::Band& banda, bool& imprime) {
        const int tipo = int(Linhas.field(QStringLiteral("Tipo")).asInteger());
        imprime = !Linhas.isEmpty();
        const Colunas col = colunasDe(tipo);
        const bool cabecalho = tipo == CabecalhoHorario || tipo == CabecalhoDocenteHorario ||
                               tipo == CabecalhoDocentes;
        // The same four controls serve every kind of line, so position, weight and visibility are
        // all set again each time; otherwise the bold of a heading would carry over to the rows
        // after it.
        for (int i = 0; i < 4; ++i) {
            report::Control& c = banda.controls[size_t(i)];
            c.rect.moveLeft(col.x[i]);
            c.rect.setWidth(col.largura[i]);
            c.font.bold = cabecalho;
            c.visible = !Linhas.field(i + 1).asString().isEmpty();
        }
    };
    subDetails = {linhas};
}

TRelTurma::~TRelTurma()
{
    Linhas.close();
    QueryOutrosDocentes.close();
    QueryDocentesHorario.close();
    QueryHorarios.close();
    QueryTurmas.close();
}

// Only stores the key; it must come before AbreDados. montaLinhas reads m_periodo again while
// printing, so the period has to stay the same for as long as QueryTurmas is open.
void TRelTurma::DefineOferecimento(qlonglong atividade, const QString& codTurma,
                                   qlonglong nrSeqTurma, qlonglong periodo)
{
    m_atividade = atividade;
    m_codTurma = codTurma;
    m_nrSeqTurma = nrSeqTurma;
    m_periodo = periodo;
}

void TRelTurma::AbreDados()
{
    // With the query already open the call does nothing, so a new offering takes effect only after
    // QueryTurmas is closed.
    if (QueryTurmas.isActive())
        return;
    QueryTurmas.setParam(QStringLiteral("Periodo"), m_periodo);
    QueryTurmas.setParam(QStringLiteral("CodAtividadeEnsino"), m_atividade);
    QueryTurmas.setParam(QStringLiteral("CodTurma"), m_codTurma);
    QueryTurmas.setParam(QStringLiteral("NrSeqTurma"), m_nrSeqTurma);
    QueryTurmas.open();
}

void TRelTurma::linha(int tipo, const QString& a, const QString& b, const QString& c,
                      const QString& d)
{
    Linhas.appendRecord({tipo, a, b, c, d});
}

// Rebuilds Linhas for the current class: timetable slots, with each slot's teachers right below
// it, then the teachers without a slot. At least one line results, since an empty timetable yields
// its own notice.
void TRelTurma::montaLinhas()
{
    m_docenteHorario = false;
    Linhas.close();
    Linhas.open();
    Linhas.emptyDataSet();
    // Copies the class key and the period into a query. The Agregada parameters are set where the
    // SQL names them.
    const auto chave = [this](db::QueryDataSet& q) {
        for (const char* c : {"CodAtividadeEnsino", "CodTurma", "NrSeqTurma"}) {
            const QString nome = QLatin1String(c);
            q.setParam(nome, QueryTurmas.field(nome).value());
            if (q.paramNames().contains(QStringLiteral("Agregada") + nome))
                q.setParam(QStringLiteral("Agregada") + nome,
                           QueryTurmas.field(QStringLiteral("Agregada") + nome).value());
        }
        q.setParam(QStringLiteral("Periodo"), m_periodo);
    };
    const bool agregada =
        QueryTurmas.field(QStringLiteral("AgregadaCodAtividadeEnsino")).asInteger() != 0;

    QueryHorarios.close();
    chave(QueryHorarios);
    QueryHorarios.open();
    if (QueryHorarios.isEmpty()) {
        linha(SemHorario, QStringLiteral("Horário não definido"));
    } else {
        linha(CabecalhoHorario, QStringLiteral("Dia da Semana"), QStringLiteral("Horário"),
              QStringLiteral("Nº Períodos"));
        for (QueryHorarios.first(); !QueryHorarios.eof(); QueryHorarios.next()) {
            const qlonglong periodos =
                QueryHorarios.field(QStringLiteral("NrPeriodos")).asInteger();
            // Despite the field's name, 'S' marks a slot of the class itself. When the class also
            // has an aggregating class, such a slot is labelled "Prática"; the slots taken from
            // the aggregating class get no label.
            const bool propria =
                QueryHorarios.field(QStringLiteral("IndHorarioDaAgregada")).asString() ==
                QLatin1String("S");
            linha(Horario, nomeDia(QueryHorarios.field(QStringLiteral("DiaSemana")).asString()),
                  horaFormatada(QueryHorarios.field(QStringLiteral("HoraInicio")).asInteger()) +
                      QStringLiteral(" - ") +
                      horaFormatada(QueryHorarios.field(QStringLiteral("HoraFim")).asInteger()),
                  periodos == 0 ? QStringLiteral("N.I.") : QString::number(periodos),
                  propria && agregada ? QStringLiteral("Prática") : QString());
            // The slot's teachers are those of the slot's own class.
            QueryDocentesHorario.close();
            for (const char* c : {"CodAtividadeEnsino", "CodTurma", "NrSeqTurma", "NrSlotTurma"})
                QueryDocentesHorario.setParam(QLatin1String(c),
                                              QueryHorarios.field(QLatin1String(c)).value());
            QueryDocentesHorario.setParam(QStringLiteral("Periodo"), m_periodo);
            QueryDocentesHorario.open();
            if (!MostraDocentes || QueryDocentesHorario.isEmpty())
                continue;
            // Remembered so that the notice about missing teachers is left out when a slot, even
            // one of the aggregating class, has already shown one.
            m_docenteHorario = true;
            linha(CabecalhoDocenteHorario, QStringLiteral("Docente"),
                  QStringLiteral("CH Teórica Total"), QStringLiteral("CH Prática Total"));
            for (QueryDocentesHorario.first(); !QueryDocentesHorario.eof();
                 QueryDocentesHorario.next())
                linha(
                    DocenteHorario,
                    QueryDocentesHorario.field(QStringLiteral("NomePessoa")).asString(),
                    textoHoras(
                        QueryDocentesHorario.field(QStringLiteral("CargaHorSemTeorica")).asFloat()),
                    textoHoras(QueryDocentesHorario.field(QStringLiteral("CargaHorSemPratica"))
                                   .asFloat()));
        }
    }
    if (!MostraDocentes)
        return;
    QueryOutrosDocentes.close();
    chave(QueryOutrosDocentes);
    QueryOutrosDocentes.open();
    if (!QueryOutrosDocentes.isEmpty()) {
        linha(CabecalhoDocentes, QStringLiteral("Docente"), QStringLiteral("CH Teórica"),
              QStringLiteral("CH Prática"));
        for (QueryOutrosDocentes.first(); !QueryOutrosDocentes.eof(); QueryOutrosDocentes.next())
            linha(Docente, QueryOutrosDocentes.field(QStringLiteral("NomePessoa")).asString(),
                  textoHoras(
                      QueryOutrosDocentes.field(QStringLiteral("CargaHorSemTeorica")).asFloat()),
                  textoHoras(
                      QueryOutrosDocentes.field(QStringLiteral("CargaHorSemPratica")).asFloat()));
    } else if (!m_docenteHorario) {
        linha(SemDocentes, QStringLiteral("Docente(s) não definido(s)"));
    }
    Linhas.first();
}

} // namespace ensino
