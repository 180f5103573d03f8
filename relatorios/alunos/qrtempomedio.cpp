/*
 * Builds a printed list of how long students take to finish, grouped by course and level. The
 * constructor lays out the bands once and ties them to QueryAlunos, an in-memory table whose
 * fields hold both the printed values and the flags that tell a band whether to show. Each public
 * entry point adds one scope condition and hands over to inicializa, which runs the query, drops
 * unwanted and repeated rows, then walks the rest beside their neighbours to set flags, averages
 * and counts. The bands only read these results, so layout and calculation meet in the field list
 * alone.
 */
#include "relatorios/alunos/qrtempomedio.h"

#include "platform/db/clock.h"
#include "platform/db/sql.h"
#include "platform/report/builders.h"
#include "relatorios/alunos/criteriosrelatorio.h"

#include <QSet>

namespace relalunos {

namespace {

const QColor kFundoBranco(255, 255, 255);
const QColor kFundoCinza(233, 235, 235);

// Advising, defence and the earlier link come through left joins, so a student lacking one of them
// still gives a row, with nulls in its place. Several advising records give several rows, which
// inicializa filters later. The closing 1 = 1 lets conditions be appended as text that starts with
// "and"; they use the aliases AC, C, R and SC, so renaming one here breaks them.
const QString kSqlTempoMedio = QStringLiteral(
    "select PA.CodPessoa as CodAluno, PA.NomePessoa as NomeAluno, O.NomeOrgao as NomePrograma, "
    "CU.NomeCurso, N.NomeNivelCursoPG, C.CodCurso, C.CodNivelCursoPG, AC.DataIngresso, "
    "AAM.DataIngresso as IngressoAnterior, AC.DataSaida, PO.NomePessoa, "
    "T.DenominacaoOrientacao, R.DataInicio as DataDefesa, N.NrMesesMaximo, R.NrMeses, "
    "OP.DataInicio as InicioOrientacao, OP.DataFim as FimOrientacao "
    " from ALUNOPG AC "
    " join CURSOQORVA CU on (CU.CodCurso = AC.CodCurso) "
    " join CURSOPG C on (C.CodCurso = AC.CodCurso) "
    " join ADMINI.ORGAO O on (O.CodOrgao = C.CodOrgao) "
    " join NIVELCURSOPG N on (N.CodNivelCursoPG = C.CodNivelCursoPG) "
    " join ADMINI.v_PESSOA PA on (PA.CodPessoa = AC.CodPessoa) "
    " left join ORIENTACAOPG OP on (OP.CodPessoa = AC.CodPessoa and OP.NrSeqAlunoCursoPG = "
    "AC.NrSeqAlunoCursoPG) "
    " left join SOLICITACAOCREDENCIAMENTO SC on (SC.CodSolCredenciamento = "
    "OP.CodSolCredenciamento) "
    " left join ADMINI.v_PESSOA PO on (PO.CodPessoa = SC.CodPessoa) "
    " left join TIPOORIENTACAO T on (T.CodTipoOrientacao = OP.CodTipoOrientacao) "
    // The defence counts unless the link was left for another level.
    " left join REGISTROALUNOPG R on (R.CodPessoa = AC.CodPessoa and R.NrSeqAlunoCursoPG = "
    "AC.NrSeqAlunoCursoPG and R.CodRegistroAluno = 15 and not exists (select 1 from "
    "REGISTROALUNOPG RR where RR.CodPessoa = AC.CodPessoa and RR.NrSeqAlunoCursoPG = "
    "AC.NrSeqAlunoCursoPG and RR.CodRegistroAluno = 9)) "
    // Admitted by a level change: the admission to the link left that day.
    " left join ALUNOCURSOPG AM on (AM.CodPessoa = AC.CodPessoa and AM.NrSeqAlunoCursoPG = "
    "AC.NrSeqAlunoCursoPG and AM.CodTipoModalidade = 5) "
    " left join REGISTROALUNOPG RAM on (RAM.CodPessoa = AM.CodPessoa and "
    "RAM.NrSeqAlunoCursoPG <> AM.NrSeqAlunoCursoPG and RAM.DataInicio = AM.DataIngresso and "
    "RAM.CodRegistroAluno = 9) "
    " left join ALUNOCURSOPG AAM on (AAM.CodPessoa = RAM.CodPessoa and AAM.NrSeqAlunoCursoPG = "
    "RAM.NrSeqAlunoCursoPG) "
    " where 1 = 1 ");

// The rows of the report: what each line prints and when.
const std::pair<const char*, db::FieldType> kCamposTempoMedio[] = {
    {"CodAluno", db::FieldType::Integer},
    {"NomeAluno", db::FieldType::String},
    {"NomeCurso", db::FieldType::String},
    {"NomeNivelCursoPG", db::FieldType::String},
    {"NrMesesMaximo", db::FieldType::Integer},
    {"DataIngresso", db::FieldType::Date},
    {"DataDefesa", db::FieldType::Date},
    {"TempoDecorrido", db::FieldType::Integer},
    {"TempoRestante", db::FieldType::String},
    {"TempoExcedido", db::FieldType::String},
    {"Legenda", db::FieldType::String},
    {"DenominacaoOrientacao", db::FieldType::String},
    {"NomeOrientador", db::FieldType::String},
    {"NovoAluno", db::FieldType::Integer},
    {"ImprimeOrientador", db::FieldType::Integer},
    {"Fecha", db::FieldType::Integer},
    {"MediaDecorrido", db::FieldType::String},
    {"MediaRestante", db::FieldType::String},
    {"MediaExcedido", db::FieldType::String},
    {"NAlunos", db::FieldType::Integer},
    {"NRestante", db::FieldType::Integer},
    {"NExcedido", db::FieldType::Integer},
    {"Cinza", db::FieldType::Integer}};

// A band that keeps its place in the chain of children when it shows
// nothing.
void mostra(report::Band& band, bool sim, double altura)
{
    // Set in both directions, because the same band object serves row after row and must reappear
    // after a row that hid it.
    for (report::Control& c : band.controls)
        c.visible = sim;
    // Hiding the controls alone would leave a blank strip, so the height goes too. The built
    // height is lost once zeroed, which is why callers pass it again as altura.
    band.height = sim ? altura : 0;
}

// A query row that passed the filters, held until its neighbours are known. valores carries the
// printed values in field order; the other members keep, in typed form, what the second pass
// compares or adds up.
struct Linha
{
    QVariantList valores;
    QString aluno, grupo, orientador;
    int decorrido = 0, limite = 0;
};

} // namespace

// Puts each date on a single scale of months and subtracts: 31/01/2020 to 01/03/2021 is 24255 -
// 24241 = 14. The result is negative when b falls in an earlier month. Both dates must be valid,
// since an invalid QDate reads as year 0 and month 0.
int MesesEntre(const QDate& a, const QDate& b)
{
    return (b.year() * 12 + b.month()) - (a.year() * 12 + a.month());
}

// Trailing zeros do not appear: 24.0 gives "24", 23.5 gives "23,5" and 70 / 3 gives
// "23,3333333333333".
QString FormaGeral(double valor)
{
    return QString::number(valor, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

TQRTempoMedio::TQRTempoMedio(QSqlDatabase database, QObject* parent)
    : TRelatorioPadraoQorva(database, parent), m_db(database)
{
    // This order is also the column order of the rows given to setRows: thirteen values from
    // Linha, then ten worked out in the second pass. A field added here needs its value at the
    // same position there, or the columns after it shift.
    for (const auto& [nome, tipo] : kCamposTempoMedio)
        QueryAlunos.addField({.name = QLatin1String(nome), .type = tipo});
    QueryAlunos.open();
    dataSet = &QueryAlunos;
    firstPageHeader = true;
    DefineTituloRelatorio(QStringLiteral("Relatório de Tempo Médio"));
    const double w = printableWidth();
    // Looks the field up at each call, so the closures below see the row being printed. They
    // capture it by value because they run long after the constructor's locals are gone.
    const auto campo = [this](const char* nome) { return QueryAlunos.field(QLatin1String(nome)); };

    // Each course and level on its own pages, its heading on every one.
    auto grupo = report::band(QStringLiteral("GroupCurso"), report::BandKind::GroupHeader, 0);
    // inicializa builds its own group key from the same two names; change both together, or the
    // averages will close at a different row than the page break.
    grupo->breakValue = [campo] {
        return QVariant(campo("NomeCurso").asString() + campo("NomeNivelCursoPG").asString());
    };
    // The group band has height 0 and brings only the break and the new page. The visible heading
    // hangs on the page header instead, which repeats it when a group runs over several pages.
    grupo->newPage = true;
    groups.push_back(grupo);
    auto cabecalho = report::band(
        QStringLiteral("ChildBandCurso"), report::BandKind::Child, 23,
        {report::label(QStringLiteral("QRLabelPrograma")).at(0, 1, w).bold(),
         report::dataField(QStringLiteral("QRDBTextNomeCurso"), QStringLiteral("NomeCurso"))
             .at(0, 5.5, w - 60),
         report::dataField(QStringLiteral("QRDBTextNivel"), QStringLiteral("NomeNivelCursoPG"))
             .at(0, 10, w - 60),
         report::label(QStringLiteral("QRLabelTempoCurso"), QStringLiteral("Tempo de curso:"))
             .at(w - 58, 10)
             .bold(),
         report::expression(
             QStringLiteral("QRExprTempoCurso"),
             [campo] { return campo("NrMesesMaximo").asString() + QStringLiteral(" (em meses)"); })
             .at(w - 32, 10, 32),
         report::label(QStringLiteral("QRLabelNome"), QStringLiteral("Cartão   Nome"))
             .at(0, 17)
             .bold(),
         report::label(QStringLiteral("QRLabelIngresso"), QStringLiteral("Ingresso"))
             .at(70, 17)
             .bold(),
         report::label(QStringLiteral("QRLabelDefesa"), QStringLiteral("Data Defesa"))
             .at(89, 17)
             .bold(),
         report::label(QStringLiteral("QRLabelDecorrido"), QStringLiteral("Tempo Decorrido"))
             .at(109, 17)
             .bold(),
         report::label(QStringLiteral("QRLabelRestante"), QStringLiteral("Tempo Restante"))
             .at(137, 17)
             .bold(),
         report::label(QStringLiteral("QRLabelExcedido"), QStringLiteral("Tempo Excedido"))
             .at(164, 17)
             .bold(),
         report::line(QStringLiteral("QRShapeCurso"), 0, 22, w)});
    // The heading goes in front of the children the page header already has. The old child must be
    // saved in cabecalho first; in the other order cabecalho would become its own child and the
    // rest of the chain would be lost.
    cabecalho->child = pageHeader->child;
    pageHeader->child = cabecalho;

    // An empty band of height 0 that merely starts the chain. The visible parts are its three
    // children, so one row can print any mix of student line, advisor line and totals.
    detail = report::band(QStringLiteral("DetailBand1"), report::BandKind::Detail, 0);
    // Makes a separate rectangle for each band, under one shared name, so that both beforePrint
    // handlers find theirs by the same lookup.
    const auto fundo = [w](double altura) {
        return report::shape(QStringLiteral("QRShapeFundo"), report::ShapeKind::Rectangle)
            .at(0, 0, w, altura);
    };
    auto aluno = report::band(
        QStringLiteral("BandaAluno"), report::BandKind::Child, 5,
        {fundo(5),
         report::dataField(QStringLiteral("QRDBTextCodAluno"), QStringLiteral("CodAluno"))
             .at(0, 0.5, 16),
         report::dataField(QStringLiteral("QRDBTextNomeAluno"), QStringLiteral("NomeAluno"))
             .at(17, 0.5, 52),
         report::dataField(QStringLiteral("QRDBTextDataIngresso"), QStringLiteral("DataIngresso"))
             .at(70, 0.5, 18)
             .format(QStringLiteral("dd/MM/yyyy")),
         report::dataField(QStringLiteral("QRDBTextDataDefesa"), QStringLiteral("DataDefesa"))
             .at(89, 0.5, 18)
             .format(QStringLiteral("dd/MM/yyyy")),
         report::dataField(QStringLiteral("QRDBTextTempoDecorrido"),
                           QStringLiteral("TempoDecorrido"))
             .at(109, 0.5, 26),
         report::dataField(QStringLiteral("QRDBTextTempoRestante"), QStringLiteral("TempoRestante"))
             .at(137, 0.5, 26),
         report::dataField(QStringLiteral("QRDBTextTempoExcedido"), QStringLiteral("TempoExcedido"))
             .at(164, 0.5, 20),
         report::dataField(QStringLiteral("QRDBTextLegenda"), QStringLiteral("Legenda"))
             .at(186, 0.5, 4)});
    // NovoAluno is 1 on the first row of a student, so the rows for further advisors do not repeat
    // the name, dates and times.
    aluno->beforePrint = [campo](report::Band& b, bool&) {
        mostra(b, campo("NovoAluno").asInteger() != 0, 5);
        // Cinza changes per student and not per row, which gives a student's advisor lines the
        // same shade as the student line.
        b.control(QStringLiteral("QRShapeFundo"))->fill =
            campo("Cinza").asInteger() ? kFundoCinza : kFundoBranco;
    };
    auto orientador = report::band(
        QStringLiteral("BandaOrientador"), report::BandKind::Child, 5,
        {fundo(5),
         report::dataField(QStringLiteral("QRDBTextDenominacao"),
                           QStringLiteral("DenominacaoOrientacao"))
             .at(17, 0.5, 40)
             .bold(),
         report::label(QStringLiteral("QRLabelDoisPontos"), QStringLiteral(":")).at(58, 0.5),
         report::dataField(QStringLiteral("QRDBTextNomeOrientador"),
                           QStringLiteral("NomeOrientador"))
             .at(61, 0.5, w - 61)});
    // Decided apart from the student line: a row may open a student without printing an advisor,
    // when the next row names the same one.
    orientador->beforePrint = [campo](report::Band& b, bool&) {
        mostra(b, campo("ImprimeOrientador").asInteger() != 0, 5);
        b.control(QStringLiteral("QRShapeFundo"))->fill =
            campo("Cinza").asInteger() ? kFundoCinza : kFundoBranco;
    };
    auto totais = report::band(
        QStringLiteral("BandaTotais"), report::BandKind::Child, 12,
        {report::label(QStringLiteral("QRLabelMedia"), QStringLiteral("Média de Tempo:"))
             .at(70, 1.5)
             .bold(),
         report::dataField(QStringLiteral("QRDBTextMediaDecorrido"),
                           QStringLiteral("MediaDecorrido"))
             .at(109, 1.5, 27),
         report::dataField(QStringLiteral("QRDBTextMediaRestante"), QStringLiteral("MediaRestante"))
             .at(137, 1.5, 26),
         report::dataField(QStringLiteral("QRDBTextMediaExcedido"), QStringLiteral("MediaExcedido"))
             .at(164, 1.5, 26),
         report::label(QStringLiteral("QRLabelNumero"), QStringLiteral("Número de Alunos:"))
             .at(70, 6.5)
             .bold(),
         report::dataField(QStringLiteral("QRDBTextNAlunos"), QStringLiteral("NAlunos"))
             .at(109, 6.5, 27),
         report::dataField(QStringLiteral("QRDBTextNRestante"), QStringLiteral("NRestante"))
             .at(137, 6.5, 26),
         report::dataField(QStringLiteral("QRDBTextNExcedido"), QStringLiteral("NExcedido"))
             .at(164, 6.5, 26)});
    // Counts are filled in on every row as running values, so the totals must stay hidden until
    // the row where Fecha is 1.
    totais->beforePrint = [campo](report::Band& b, bool&) {
        mostra(b, campo("Fecha").asInteger() != 0, 12);
    };
    // The chain sets the printing order: student, then advisor, then the totals of the group.
    detail->child = aluno;
    aluno->child = orientador;
    orientador->child = totais;

    summary =
        report::band(QStringLiteral("SummaryBand1"), report::BandKind::Summary, 8,
                     {report::label(QStringLiteral("QRLabelLegenda"),
                                    QStringLiteral("* Alunos com Ingresso por Mudança de Nível"))
                          .at(0, 3)});
}

// The programme name is handed on as heading text, but inicializa uses it only when no course is
// set in the options.
bool TQRTempoMedio::InicializaRelatorioPrograma(const OpcoesTempoAluno& o)
{
    return inicializa(QStringLiteral(" and C.CodOrgao = :CodOrgao "),
                      {{QStringLiteral("CodOrgao"), o.orgao}}, o, o.programa);
}

bool TQRTempoMedio::InicializaRelatorioCurso(const OpcoesTempoAluno& o)
{
    return inicializa(QStringLiteral(" and AC.CodCurso = :CodCurso "),
                      {{QStringLiteral("CodCurso"), o.curso}}, o, {});
}

// Passes no heading text, so the unit name above the list depends on o.curso being filled in as
// well as o.pessoa.
bool TQRTempoMedio::InicializaRelatorioAluno(const OpcoesTempoAluno& o)
{
    return inicializa(QStringLiteral(" and AC.CodPessoa = :CodPessoa "),
                      {{QStringLiteral("CodPessoa"), o.pessoa}}, o, {});
}

// Shared by the three entry points. escopo must start with "and", and the names in params must
// match its placeholders. It works in two passes: the first filters and computes row by row, the
// second needs the surviving neighbours. It can be called again, as the rows of the previous run
// are replaced.
bool TQRTempoMedio::inicializa(const QString& escopo, const db::Params& params,
                               const OpcoesTempoAluno& o, const QString& rotulo)
{
    // The unit of the chosen course names the group when a course or a
    // student was chosen.
    control(QStringLiteral("QRLabelPrograma"))->text =
        o.curso == 0 ? rotulo
                     : db::selectValue(m_db,
                                       QStringLiteral("select O.NomeOrgao from ADMINI.ORGAO O "
                                                      "join CURSOPG C on (O.CodOrgao = "
                                                      "C.CodOrgao) where C.CodCurso = :C"),
                                       {{QStringLiteral("C"), o.curso}})
                           .toString();
    // Read once, so every student without a defence is measured against the same day.
    const QDate hoje = db::Clock::instance().today();
    db::Params p = params;
    p.insert(QStringLiteral("hoje"), hoje);
    QString sql = kSqlTempoMedio + escopo;
    sql += FaixaDatas(QStringLiteral("AC.DataIngresso"),
                      QStringLiteral("select min(DataIngresso) from ALUNOCURSOPG"), o.ingressoDe,
                      o.ingressoAte, QStringLiteral("datai1"), QStringLiteral("datai2"));
    sql += FaixaDatas(QStringLiteral("R.DataInicio"),
                      QStringLiteral("select min(DataDefesa) from ALUNOCURSOPG"), o.defesaDe,
                      o.defesaAte, QStringLiteral("datad1"), QStringLiteral("datad2"));
    const std::pair<const char*, QDate> datas[] = {{"datai1", o.ingressoDe},
                                                   {"datai2", o.ingressoAte},
                                                   {"datad1", o.defesaDe},
                                                   {"datad2", o.defesaAte}};
    // A date left invalid binds no parameter. The names must be the same as those passed to
    // FaixaDatas above.
    for (const auto& [nome, data] : datas)
        if (data.isValid())
            p.insert(QLatin1String(nome), data);
    // Zero means no advisor was chosen. SC comes from a left join, so this condition also drops
    // students without an advising record, whose SC.CodPessoa is null.
    if (o.orientador != 0) {
        sql += QStringLiteral(" and SC.CodPessoa = :Orientador ");
        p.insert(QStringLiteral("Orientador"), o.orientador);
    }
    if (o.alunos == OpcoesTempoAluno::Alunos::NaoAtivos)
        sql += QStringLiteral(" and AC.DataSaida is not null ");
    else if (o.alunos == OpcoesTempoAluno::Alunos::Ativos)
        sql += QStringLiteral(" and AC.DataSaida is null ");
    // Course and level come first because the second pass closes a group as soon as the next row
    // belongs to another. The caller's order is appended after them and so sorts only inside a
    // group; it should keep a student's rows together, as these are recognised by comparing
    // neighbours.
    sql += QStringLiteral(" order by C.CodCurso, C.CodNivelCursoPG");
    if (!o.ordem.isEmpty())
        sql += QStringLiteral(", ") + o.ordem;
    const db::RowSet rs = db::select(m_db, sql, p);

    std::vector<Linha> linhas;
    QSet<QString> vistas;
    for (int i = 0; i < rs.size(); ++i) {
        const QDate defesa = rs.date(i, QStringLiteral("DataDefesa"));
        // The clock stops at the defence; without one the student is still counting up to today.
        const QDate referencia = defesa.isValid() ? defesa : hoje;
        // The advising in force on the defence day, or today; compared as
        // dates, so one starting on the defence day covers it.
        const QDate inicio = rs.date(i, QStringLiteral("InicioOrientacao"));
        const QDate fim = rs.date(i, QStringLiteral("FimOrientacao"));
        // Both ends are inclusive: for a defence on 10/06/2020, advising that ended on 10/06 is
        // kept and advising that ended on 09/06 is dropped. A missing end means still in force. A
        // missing start is taken as today, so such a row passes only when the reference day is not
        // in the past.
        if (referencia < (inicio.isValid() ? inicio : hoje) || (fim.isValid() && referencia > fim))
            continue;
        // A level maximum of 24 months with 6 granted gives a limit of 30.
        const int limite = int(rs.integer(i, QStringLiteral("NrMesesMaximo")) +
                               rs.integer(i, QStringLiteral("NrMeses")));
        const QDate atual = rs.date(i, QStringLiteral("DataIngresso"));
        // "Restante" and "Excedido" measure from the link's own admission.
        if (o.tempo != OpcoesTempoAluno::Tempo::Todos) {
            // Reaching the limit is no longer remaining time: with a limit of 24, 23 months is
            // Restante and 24 is Excedido.
            const bool restante = MesesEntre(atual, referencia) < limite;
            // Keeps a row when its state and the requested one agree. At 20 months of 24, restante
            // is true, so asking for Restante keeps the row and asking for Excedido skips it.
            if (restante != (o.tempo == OpcoesTempoAluno::Tempo::Restante))
                continue;
        }
        const QDate anterior = rs.date(i, QStringLiteral("IngressoAnterior"));
        // After a level change the printed time runs from the earlier admission. Someone admitted
        // in 03/2018 who changed level in 03/2019 shows 36 months in 03/2021, while the filter
        // above measured 24.
        const QDate ingresso = anterior.isValid() ? anterior : atual;
        const int decorrido = MesesEntre(ingresso, referencia);
        // Null here means the left joins found no advisor. The placeholder text is not empty, so
        // the advisor line still prints for such a student.
        const QString nomeOrientador = rs.value(i, QStringLiteral("NomePessoa")).isNull()
                                           ? QStringLiteral("Não Definido")
                                           : rs.text(i, QStringLiteral("NomePessoa"));
        const QString denominacao = rs.value(i, QStringLiteral("DenominacaoOrientacao")).isNull()
                                        ? QStringLiteral("Orientador")
                                        : rs.text(i, QStringLiteral("DenominacaoOrientacao"));
        Linha l;
        l.aluno = rs.text(i, QStringLiteral("NomeAluno"));
        // The line break between the names keeps two different pairs from running together into
        // the same key.
        l.grupo = rs.text(i, QStringLiteral("NomeCurso")) + QLatin1Char('\n') +
                  rs.text(i, QStringLiteral("NomeNivelCursoPG"));
        l.orientador = nomeOrientador;
        l.decorrido = decorrido;
        l.limite = limite;
        // Must follow the first thirteen entries of kCamposTempoMedio. At most one of the two time
        // columns is filled: 20 months of 24 gives "4" and an empty text, 30 of 24 gives an empty
        // text and "6". A missing defence goes in as a null that still has the date type.
        l.valores = {rs.value(i, QStringLiteral("CodAluno")),
                     l.aluno,
                     rs.value(i, QStringLiteral("NomeCurso")),
                     rs.value(i, QStringLiteral("NomeNivelCursoPG")),
                     rs.value(i, QStringLiteral("NrMesesMaximo")),
                     ingresso,
                     defesa.isValid() ? QVariant(defesa) : QVariant(QMetaType::fromType<QDate>()),
                     decorrido,
                     decorrido > limite ? QString() : QString::number(limite - decorrido),
                     decorrido > limite ? QString::number(decorrido - limite) : QString(),
                     anterior.isValid() ? QStringLiteral("*") : QString(),
                     denominacao,
                     nomeOrientador};
        // The same line twice (two advising rows alike) prints once.
        QStringList chave;
        for (const QVariant& v : l.valores)
            chave << v.toString();
        // The key is made of all the printed values and the set spans the whole result, so repeats
        // need not be adjacent. The first one stays in its sorted place, and dropping the others
        // here keeps them out of the look-ahead below.
        if (vistas.contains(chave.join(QLatin1Char('\t'))))
            continue;
        vistas.insert(chave.join(QLatin1Char('\t')));
        linhas.push_back(std::move(l));
    }

    // One row ahead tells where a student's advisors and a group end.
    std::vector<QVariantList> registros;
    // Kept as double so that the averages do not fall into integer division.
    double somaDecorrido = 0, somaRestante = 0, somaExcedido = 0;
    int n = 0, nRestante = 0, nExcedido = 0;
    bool cinza = false;
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        const Linha& l = linhas[i];
        const Linha* proxima = i + 1 < linhas.size() ? &linhas[i + 1] : nullptr;
        // Compares with the row before, whereas the two flags further down compare with the row
        // after.
        const bool novo = i == 0 || linhas[i - 1].aluno != l.aluno;
        if (novo) {
            // Starts from false, so the first student is grey; the shade carries on across groups
            // without a reset.
            cinza = !cinza;
            ++n;
            somaDecorrido += l.decorrido;
            // Remaining and exceeded months have their own sums and counts. With a limit of 24,
            // students at 20, 22 and 30 months average 72 / 3 = 24 elapsed, 6 / 2 = 3 remaining
            // and 6 / 1 = 6 exceeded.
            if (l.limite > l.decorrido) {
                somaRestante += l.limite - l.decorrido;
                ++nRestante;
            } else {
                somaExcedido += l.decorrido - l.limite;
                ++nExcedido;
            }
        }
        // Prints an advisor on the last of a run of rows alike in student and advisor: for one
        // student with advisors A, A, B the flags are 0, 1, 1.
        const bool imprimeOrientador =
            !l.orientador.isEmpty() &&
            !(proxima && proxima->orientador == l.orientador && proxima->aluno == l.aluno);
        const bool fecha = !proxima || proxima->grupo != l.grupo;
        QVariantList r = l.valores;
        // A group may have nobody on one side of the limit; its average is then "0" instead of a
        // division by zero.
        const auto media = [](double soma, int quantos) {
            return quantos ? FormaGeral(soma / quantos) : QStringLiteral("0");
        };
        // These ten values continue valores in the order of kCamposTempoMedio. Averages stay empty
        // until the row that closes the group, because the sums are not complete before it.
        r << int(novo) << int(imprimeOrientador) << int(fecha)
          << (fecha ? media(somaDecorrido, n) : QString())
          << (fecha ? media(somaRestante, nRestante) : QString())
          << (fecha ? media(somaExcedido, nExcedido) : QString()) << n << nRestante << nExcedido
          << int(cinza);
        registros.push_back(std::move(r));
        // The reset has to wait until the closing row is stored, since that row carries the totals
        // of the group.
        if (fecha) {
            somaDecorrido = somaRestante = somaExcedido = 0;
            n = nRestante = nExcedido = 0;
        }
    }
    QueryAlunos.setRows(std::move(registros));
    // Back to the first row, so that printing starts at the top.
    QueryAlunos.first();
    return !QueryAlunos.isEmpty();
}

} // namespace relalunos
