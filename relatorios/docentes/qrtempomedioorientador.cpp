/*
 * Reports how long each advisor's students take or took, against the months allowed, with averages
 * per course, per advisor and overall. The constructor defines the dataset and the bands;
 * Inicializa then runs the query, filters and deduplicates the rows, and works out in advance
 * which totals each row closes. Those results go into m_linhas and m_total, and the column Linha
 * ties each printed row to its entry there. While printing, the bands only look up that entry and
 * show or suppress their totals. Inicializa must therefore run before printing, and rows and
 * m_linhas must keep the same order.
 */
#include "relatorios/docentes/qrtempomedioorientador.h"

#include "frame/clausuladireitos.h"
#include "platform/db/clock.h"
#include "platform/db/sql.h"
#include "platform/report/builders.h"
#include "relatorios/docentes/texto.h"

#include <QSet>

namespace reldocentes {

namespace {

const double kLinhaTempoMedio = 4.5;

// "%9.2f" trimmed, with the decimal comma.
QString media(int soma, int n)
{
    // The cast avoids whole-number division: 50 months over 3 students give "16,67". n must not be
    // 0, which the caller tests. QString::number writes a point whatever the locale, so the
    // replacement finds it.
    return QString::number(double(soma) / n, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

const char* const kColunasTempoMedio[] = {
    "Linha", "CodOrientador", "NomeOrientador", "Denominacao",    "Legenda",       "NomeAluno",
    "Curso", "DataIngresso",  "DataDefesa",     "TempoDecorrido", "TempoRestante", "TempoExcedido"};

} // namespace

// Counts calendar months and ignores the day: 31 January to 1 February is 1. November 2020 to
// February 2022 gives 2 * 12 + 2 - 11 = 15. The result is negative if b lies in an earlier month
// than a.
int MesesDecorridos(const QDate& a, const QDate& b)
{
    return (b.year() - a.year()) * 12 + b.month() - a.month();
}

// Each student goes to exactly one side, so alunos equals nRestante plus nExcedido. With a limit
// of 24, 30 months add 6 to the exceeded side and 20 months add 4 to the remaining side; exactly
// 24 counts as remaining with 0.
void TQRTempoMedioOrientador::Soma::soma(int limite, int decorridoAluno)
{
    ++alunos;
    decorrido += decorridoAluno;
    if (limite < decorridoAluno) {
        ++nExcedido;
        excedido += decorridoAluno - limite;
    } else {
        ++nRestante;
        restante += limite - decorridoAluno;
    }
}

TQRTempoMedioOrientador::TQRTempoMedioOrientador(QSqlDatabase database, QObject* parent)
    : TRelatorioPadraoQorva(database, parent), Query1(database), m_db(database)
{
    firstPageHeader = true;
    DefineTituloRelatorio(u8("Relatório de Tempo Médio por Orientador"));
    for (const char* c : kColunasTempoMedio) {
        db::FieldDef f;
        f.name = QLatin1String(c);
        // TempoRestante and TempoExcedido fall through to text on purpose of their content: one of
        // the two is blank in each row, and a blank must not print as 0.
        if (QLatin1String(c) == QLatin1String("Linha") ||
            QLatin1String(c) == QLatin1String("CodOrientador") ||
            QLatin1String(c) == QLatin1String("TempoDecorrido"))
            f.type = db::FieldType::Integer;
        else if (QLatin1String(c).startsWith(QLatin1String("Data")))
            f.type = db::FieldType::Date;
        else
            f.size = 200;
        Query1.addField(f);
    }
    montaBandas();
    dataSet = &Query1;
    beforeRun = [this] { m_cinza = false; };
}

void TQRTempoMedioOrientador::montaBandas()
{
    const double w = printableWidth();
    pageHeader->child = report::band(
        QStringLiteral("ChildBand1"), report::BandKind::Child, 2 * kLinhaTempoMedio + 2,
        {report::label(QStringLiteral("LabelPrograma")).at(0, 1, w).autoSize(false).bold(),
         report::label(QStringLiteral("LabelCurso"))
             .at(0, 1 + kLinhaTempoMedio, w)
             .autoSize(false)});

    const double xIngresso = 76, xDefesa = 95, xDecorrido = 116, xRestante = 141, xExcedido = 165;
    auto grupo = report::band(
        QStringLiteral("QRGroup1"), report::BandKind::GroupHeader, 4 * kLinhaTempoMedio,
        {report::label(QStringLiteral("QRLabelOrientador"), QStringLiteral("Orientador:"))
             .at(0, 1)
             .bold(),
         report::dataField(QStringLiteral("NomeOrientador"), QStringLiteral("NomeOrientador"))
             .at(22, 1, w - 22)
             .bold(),
         report::label(QStringLiteral("QRLabelTipo"), u8("Tipo de orientação:"))
             .at(0, 1 + kLinhaTempoMedio),
         report::dataField(QStringLiteral("DenominacaoOrientacao"), QStringLiteral("Denominacao"))
             .at(36, 1 + kLinhaTempoMedio, w - 36),
         report::label(QStringLiteral("QRLabelOrientandos"), QStringLiteral("Orientandos"))
             .at(4, 1 + 2.5 * kLinhaTempoMedio)
             .bold(),
         report::label(QStringLiteral("QRLabelIngresso"), QStringLiteral("Ingresso"))
             .at(xIngresso, 1 + 2.5 * kLinhaTempoMedio)
             .bold(),
         report::label(QStringLiteral("QRLabelDefesa"), QStringLiteral("Data Defesa"))
             .at(xDefesa, 1 + 2.5 * kLinhaTempoMedio)
             .bold(),
         report::label(QStringLiteral("QRLabelDecorrido"), QStringLiteral("Tempo Decorrido"))
             .at(xDecorrido, 1 + 2.5 * kLinhaTempoMedio)
             .points(7)
             .bold(),
         report::label(QStringLiteral("QRLabelRestante"), QStringLiteral("Tempo Restante"))
             .at(xRestante, 1 + 2.5 * kLinhaTempoMedio)
             .points(7)
             .bold(),
         report::label(QStringLiteral("QRLabelExcedido"), QStringLiteral("Tempo Excedido"))
             .at(xExcedido, 1 + 2.5 * kLinhaTempoMedio)
             .points(7)
             .bold()});
    grupo->newPage = true;
    // An advisor starts a new page for each kind of advising, while the totals below follow
    // advisor and course. A page break is therefore not by itself the end of a total.
    grupo->breakValue = [this] {
        return QVariant(Query1.field(QStringLiteral("NomeOrientador")).asString() +
                        Query1.field(QStringLiteral("Denominacao")).asString());
    };
    // Cleared once the header is out, so the first student under each header is printed without
    // shading.
    grupo->afterPrint = [this](report::Band&) { m_cinza = false; };
    groups.push_back(grupo);

    report::Control fundo =
        report::shape(QStringLiteral("QRShapeFundo"), report::ShapeKind::Rectangle)
            .at(0, 0, w, 2 * kLinhaTempoMedio);
    fundo.fill = QColor(0xE9, 0xEB, 0xEB);
    const auto numero = [](const char* nome, double x) {
        return report::dataField(QLatin1String(nome), QLatin1String(nome))
            .at(x, 0.5, 16)
            .align(Qt::AlignRight | Qt::AlignTop);
    };
    detail = report::band(
        QStringLiteral("QRSubDetail2"), report::BandKind::Detail, 2 * kLinhaTempoMedio,
        {fundo,
         report::dataField(QStringLiteral("Legenda"), QStringLiteral("Legenda"))
             .at(0, 0, 4)
             .points(12),
         report::dataField(QStringLiteral("NomeAluno"), QStringLiteral("NomeAluno"))
             .at(4, 0.5, xIngresso - 6),
         report::dataField(QStringLiteral("Curso"), QStringLiteral("Curso"))
             .at(4, 0.5 + kLinhaTempoMedio, xIngresso - 6)
             .points(7),
         report::dataField(QStringLiteral("DataIngresso"), QStringLiteral("DataIngresso"))
             .format(QStringLiteral("dd/MM/yyyy"))
             .at(xIngresso, 0.5, 19),
         report::dataField(QStringLiteral("DataDefesa"), QStringLiteral("DataDefesa"))
             .format(QStringLiteral("dd/MM/yyyy"))
             .at(xDefesa, 0.5, 19),
         numero("TempoDecorrido", xDecorrido), numero("TempoRestante", xRestante),
         numero("TempoExcedido", xExcedido)});
    detail->beforePrint = [this](report::Band& b, bool&) {
        b.control(QStringLiteral("QRShapeFundo"))->visible = m_cinza;
        m_cinza = !m_cinza;
    };

    // The averages of a level: elapsed, remaining, exceeded, with their counts.
    const auto totais = [&](const char* nome, const char* titulo, const QString& sufixo) {
        // The suffix keeps the control names apart between the three bands. LM1 to LM3 hold the
        // averages and LA1 to LA3 the counts, in the order elapsed, remaining, exceeded; mostra
        // builds the same names to fill them.
        auto b = report::band(
            QLatin1String(nome), report::BandKind::Child, 2 * kLinhaTempoMedio + 1,
            {report::label(QStringLiteral("LabelMedia") + sufixo, u8(titulo)).at(4, 0.5).bold(),
             report::label(QStringLiteral("LabelNumero") + sufixo, u8("Número de Alunos:"))
                 .at(4, 0.5 + kLinhaTempoMedio)
                 .bold()});
        int i = 0;
        for (double x : {xDecorrido, xRestante, xExcedido}) {
            ++i;
            b->add(report::label(QStringLiteral("LM%1").arg(i) + sufixo)
                       .at(x, 0.5, 16)
                       .autoSize(false)
                       .align(Qt::AlignRight | Qt::AlignTop));
            b->add(report::label(QStringLiteral("LA%1").arg(i) + sufixo)
                       .at(x, 0.5 + kLinhaTempoMedio, 16)
                       .autoSize(false)
                       .align(Qt::AlignRight | Qt::AlignTop));
        }
        return b;
    };
    auto subtotal = totais("BandaTotal", "Média de Tempo (subtotal):", QStringLiteral("Grupo"));
    // Without a subtotal the band shrinks to nothing rather than hiding,
    // so that the advisor's total after it still prints.
    const double hTotal = subtotal->height;
    // The band object is reused for each row, so height and visibility are set both ways every
    // time. The full height is captured beforehand because the band's own height may already be 0
    // from the row before.
    subtotal->beforePrint = [this, hTotal](report::Band& b, bool&) {
        const Linha& l = m_linhas.at(Query1.field(QStringLiteral("Linha")).asInteger());
        b.height = l.subtotal ? hTotal : 0;
        for (report::Control& c : b.controls)
            c.visible = l.subtotal;
        if (l.subtotal)
            mostra(b, l.grupo, QStringLiteral("Grupo"));
    };
    auto orientador = totais("BandaTotalOrientador",
                             "Média de Tempo (total do orientador):", QStringLiteral("Orientador"));
    // Linha is the row's index in m_linhas. Most rows of a longer list close nothing, and the band
    // is then not printed.
    orientador->beforePrint = [this](report::Band& b, bool& imprime) {
        const Linha& l = m_linhas.at(Query1.field(QStringLiteral("Linha")).asInteger());
        imprime = l.totalOrientador;
        if (imprime)
            mostra(b, l.orientador, QStringLiteral("Orientador"));
    };
    // The chain runs detail, subtotal, advisor total, so both totals are considered after each
    // student and the subtotal comes before the total that includes it.
    subtotal->child = orientador;
    detail->child = subtotal;

    summary = totais("BandaSumario", "Média de Tempo Geral:", QStringLiteral("Total"));
    summary->height += kLinhaTempoMedio + 2;
    summary->add(report::label(QStringLiteral("LabelLegenda"),
                               u8("* Alunos com Ingresso por Mudança de Nível"))
                     .at(4, 2 + 2 * kLinhaTempoMedio)
                     .points(7));
    // Reads m_total when printing, so the band can be built in the constructor, before Inicializa
    // has any figures.
    summary->beforePrint = [this](report::Band& b, bool&) {
        mostra(b, m_total, QStringLiteral("Total"));
    };
}

void TQRTempoMedioOrientador::mostra(report::Band& b, const Soma& s, const QString& sufixo)
{
    const auto poe = [&](int i, const QString& m, int n) {
        b.control(QStringLiteral("LM%1").arg(i) + sufixo)->text = m;
        b.control(QStringLiteral("LA%1").arg(i) + sufixo)->text = QString::number(n);
    };
    // Each average is divided by its own count, not by all students: two students 4 and 6 months
    // under the limit show 5,00 even if a third exceeded it. With a count of 0 the average stays
    // blank and the 0 is shown.
    poe(1, s.alunos ? media(s.decorrido, s.alunos) : QString(), s.alunos);
    poe(2, s.nRestante ? media(s.restante, s.nRestante) : QString(), s.nRestante);
    poe(3, s.nExcedido ? media(s.excedido, s.nExcedido) : QString(), s.nExcedido);
}

bool TQRTempoMedioOrientador::Inicializa(const OpcoesTempoMedio& o)
{
    using Modo = OpcoesTempoMedio::Modo;
    db::Params p;
    // A row is one student link with one of its advisings, so a student with two advisors comes
    // twice. The left joins keep students without a defence or an earlier admission; their dates
    // then arrive as null and are tested with isValid below.
    QString sql = QStringLiteral(
        "select SC.CodPessoa as CodOrientador, PO.NomePessoa as NomeOrientador, PA.NomePessoa as "
        "NomeAluno, CU.NomeCurso, N.NomeNivelCursoPG, AC.DataIngresso, AAM.DataIngresso as "
        "IngressoAnterior, R.DataInicio as DataDefesa, T.DenominacaoOrientacao, N.NrMesesMaximo, "
        "R.NrMeses, OP.DataInicio as InicioOrientacao, OP.DataFim as FimOrientacao"
        " from ALUNOPG AC"
        " join CURSOQORVA CU on CU.CodCurso = AC.CodCurso"
        " join CURSOPG C on C.CodCurso = AC.CodCurso"
        " join NIVELCURSOPG N on N.CodNivelCursoPG = C.CodNivelCursoPG"
        " join ADMINI.v_PESSOA PA on PA.CodPessoa = AC.CodPessoa"
        " join ORIENTACAOPG OP on OP.CodPessoa = AC.CodPessoa and OP.NrSeqAlunoCursoPG = "
        "AC.NrSeqAlunoCursoPG"
        " join SOLICITACAOCREDENCIAMENTO SC on SC.CodSolCredenciamento = OP.CodSolCredenciamento"
        " join ADMINI.v_PESSOA PO on PO.CodPessoa = SC.CodPessoa"
        // The defence counts unless the link was left for another level.
        " left join REGISTROALUNOPG R on R.CodPessoa = AC.CodPessoa and R.NrSeqAlunoCursoPG = "
        "AC.NrSeqAlunoCursoPG and R.CodRegistroAluno = 15 and not exists (select 1 from "
        "REGISTROALUNOPG RR where RR.CodPessoa = AC.CodPessoa and RR.NrSeqAlunoCursoPG = "
        "AC.NrSeqAlunoCursoPG and RR.CodRegistroAluno = 9)"
        " left join TIPOORIENTACAO T on T.CodTipoOrientacao = OP.CodTipoOrientacao"
        // Admitted by a level change: the admission to the link left.
        " left join ALUNOCURSOPG AM on AM.CodPessoa = AC.CodPessoa and AM.NrSeqAlunoCursoPG = "
        "AC.NrSeqAlunoCursoPG and AM.CodTipoModalidade = 5"
        " left join REGISTROALUNOPG RAM on RAM.CodPessoa = AM.CodPessoa and RAM.CodRegistroAluno "
        "= 9 and RAM.NrSeqAlunoCursoPG <> AM.NrSeqAlunoCursoPG and RAM.DataInicio = "
        "AM.DataIngresso"
        " left join ALUNOCURSOPG AAM on AAM.CodPessoa = RAM.CodPessoa and AAM.NrSeqAlunoCursoPG "
        "= RAM.NrSeqAlunoCursoPG"
        " where 1 = 1");
    switch (o.modo) {
    case Modo::Programa:
        sql += QStringLiteral(" and SC.CodOrgao = :CodOrgao");
        p.insert(QStringLiteral("CodOrgao"), o.orgao);
        break;
    case Modo::Curso:
        sql += QStringLiteral(" and CU.CodCurso = :CodCurso");
        p.insert(QStringLiteral("CodCurso"), o.curso);
        break;
    case Modo::Orientador:
        sql += QStringLiteral(" and SC.CodPessoa = :CodOrientador");
        p.insert(QStringLiteral("CodOrientador"), o.orientador);
        // The clause names the parameter :Aplicacao, so its value must be bound along with it.
        if (!o.escopoTotal) {
            sql +=
                QStringLiteral(" and ") + frame::existeDireitoNoOrgao(QStringLiteral("SC.CodOrgao"),
                                                                      QStringLiteral(":Aplicacao"));
            p.insert(QStringLiteral("Aplicacao"), o.aplicacao);
        }
        break;
    }
    sql += CondicaoIntervalo(QStringLiteral("AC.DataIngresso"), o.ingresso,
                             QStringLiteral("datai1"), QStringLiteral("datai2"), false, p);
    sql += CondicaoIntervalo(QStringLiteral("R.DataInicio"), o.defesa, QStringLiteral("datad1"),
                             QStringLiteral("datad2"), false, p);
    // Only the course mode adds the advisor as a second filter; the advisor mode has already bound
    // :CodOrientador above.
    if (o.modo == Modo::Curso && o.orientador != 0) {
        sql += QStringLiteral(" and SC.CodPessoa = :CodOrientador");
        p.insert(QStringLiteral("CodOrientador"), o.orientador);
    }
    if (o.alunos == OpcoesTempoMedio::Alunos::Ativos)
        sql += QStringLiteral(" and AC.DataSaida is null");
    else if (o.alunos == OpcoesTempoMedio::Alunos::NaoAtivos)
        sql += QStringLiteral(" and AC.DataSaida is not null");
    // The totals are built from neighbouring rows, so rows of one advisor must stay together. The
    // program mode also sorts by course and level to keep those groups whole; the other two sort
    // by student within the kind of advising, and the advisor mode needs no name because it has
    // one advisor.
    sql += o.modo == Modo::Programa
               ? QStringLiteral(" order by PO.NomePessoa, T.DenominacaoOrientacao, CU.NomeCurso, "
                                "N.NomeNivelCursoPG, PA.NomePessoa")
           : o.modo == Modo::Curso
               ? QStringLiteral(" order by PO.NomePessoa, T.DenominacaoOrientacao, PA.NomePessoa")
               : QStringLiteral(" order by T.DenominacaoOrientacao, PA.NomePessoa");

    const QDate hoje = db::Clock::instance().today();
    const db::RowSet linhas = db::select(m_db, sql, p);
    std::vector<QVariantList> registros;
    QSet<QString> vistos;
    struct Chave
    {
        qlonglong orientador;
        QString grupo;
        int limite, decorrido;
    };
    std::vector<Chave> chaves;
    for (int i = 0; i < linhas.size(); ++i) {
        const QDate defesa = linhas.date(i, QStringLiteral("DataDefesa"));
        const QDate referencia = defesa.isValid() ? defesa : hoje;
        // The advising in force on the defence day, or today.
        const QDate inicio = linhas.date(i, QStringLiteral("InicioOrientacao"));
        const QDate fim = linhas.date(i, QStringLiteral("FimOrientacao"));
        // Both ends count as in force. A missing end means the advising still runs, while a
        // missing start drops the row.
        if (!(inicio.isValid() && inicio <= referencia && (!fim.isValid() || fim >= referencia)))
            continue;
        const QDate atual = linhas.date(i, QStringLiteral("DataIngresso"));
        const QDate anterior = linhas.date(i, QStringLiteral("IngressoAnterior"));
        // After a level change the time runs from the earlier admission. Earlier link March 2018,
        // current link March 2020 and defence March 2022 give 48 months here, but 24 in the time
        // filter below.
        const QDate ingresso = anterior.isValid() ? anterior : atual;
        // NrMeses comes from the same record as the defence date and adds to the level's maximum:
        // 24 and 6 give 30. A null counts as 0.
        const int limite = linhas.value(i, QStringLiteral("NrMesesMaximo")).toInt() +
                           linhas.value(i, QStringLiteral("NrMeses")).toInt();
        const int decorrido = ingresso.isValid() ? MesesDecorridos(ingresso, referencia) : 0;
        // The time filter measures from the current link's admission.
        if (o.tempo != OpcoesTempoMedio::Tempo::Todos) {
            const bool restante =
                atual.isValid() ? MesesDecorridos(atual, referencia) < limite : false;
            // Keeps the rows whose side matches the choice. Without a current admission date
            // restante is false, so such a row passes only when the choice is not Restante.
            if (restante != (o.tempo == OpcoesTempoMedio::Tempo::Restante))
                continue;
        }
        const QString curso = linhas.text(i, QStringLiteral("NomeCurso"));
        const QString nivel = linhas.text(i, QStringLiteral("NomeNivelCursoPG"));
        const qlonglong codOrientador = linhas.integer(i, QStringLiteral("CodOrientador"));
        // The values follow the order of kColunasTempoMedio. The first is the index this row will
        // get if it is kept; a skipped duplicate leaves the size unchanged, so the numbering has
        // no gaps.
        const QVariantList r = {
            qlonglong(registros.size()),
            codOrientador,
            linhas.value(i, QStringLiteral("NomeOrientador")),
            linhas.value(i, QStringLiteral("DenominacaoOrientacao")),
            anterior.isValid() ? QStringLiteral("*") : QString(),
            linhas.value(i, QStringLiteral("NomeAluno")),
            QStringLiteral(" Curso: ") + curso + QStringLiteral("  -  ") + nivel,
            ingresso,
            defesa.isValid() ? QVariant(defesa) : QVariant(QMetaType::fromType<QDate>()),
            decorrido,
            limite < decorrido ? QString() : QString::number(limite - decorrido),
            limite < decorrido ? QString::number(decorrido - limite) : QString()};
        // One row per distinct content.
        QStringList chave;
        // Starts at 1 because the index in position 0 could differ between rows that are otherwise
        // equal. The advisor's code is part of the key, so a student shared by two advisors stays
        // once under each, and counts twice in the overall average.
        for (qsizetype k = 1; k < r.size(); ++k)
            chave << r.at(k).toString();
        if (vistos.contains(chave.join(QChar(0x1F))))
            continue;
        vistos.insert(chave.join(QChar(0x1F)));
        registros.push_back(r);
        // Pushed together with the row, so chaves, registros and m_linhas share one index.
        chaves.push_back({codOrientador, curso + QLatin1Char('-') + nivel, limite, decorrido});
    }

    // The totals each row closes: its course group, its advisor.
    m_linhas.assign(registros.size(), {});
    m_total = {};
    Soma grupo, orientador;
    bool varios = false;
    // Looks ahead one row to see what ends. For advisor A with courses X, X, Y and then advisor B
    // with X: row 1 closes X with a subtotal and sets varios, row 2 closes Y and A's total, and
    // row 3, the last, closes only B's total.
    for (std::size_t i = 0; i < chaves.size(); ++i) {
        const Chave& c = chaves[i];
        grupo.soma(c.limite, c.decorrido);
        orientador.soma(c.limite, c.decorrido);
        m_total.soma(c.limite, c.decorrido);
        Linha& l = m_linhas[i];
        if (i + 1 == chaves.size()) {
            l = {varios, true, grupo, orientador};
            break;
        }
        const Chave& proxima = chaves[i + 1];
        if (proxima.grupo == c.grupo && proxima.orientador == c.orientador)
            continue;
        l.grupo = grupo;
        l.subtotal = true;
        // Restarted only after its value has been stored in the row; the sums for the advisor and
        // the whole report run on.
        grupo = {};
        if (proxima.orientador == c.orientador) {
            varios = true;
        } else {
            l.orientador = orientador;
            // An advisor with a single course group gets no subtotal, since it would repeat the
            // advisor's total.
            l.subtotal = varios;
            l.totalOrientador = true;
            orientador = {};
            varios = false;
        }
    }
    Query1.setRows(registros);
    Query1.open();

    // The header of the mode.
    const auto nomeOrgao = [&] {
        return db::selectValue(
                   m_db, QStringLiteral("select NomeOrgao from ADMINI.ORGAO where CodOrgao = :O"),
                   {{QStringLiteral("O"), o.orgao}})
            .toString();
    };
    report::Control& programa = *control(QStringLiteral("LabelPrograma"));
    report::Control& curso = *control(QStringLiteral("LabelCurso"));
    // These changes to labels, heights and the summary are not undone, so a report object should
    // be initialised for one mode only.
    switch (o.modo) {
    case Modo::Programa:
        programa.text = o.texto;
        curso.visible = false;
        band(QStringLiteral("ChildBand1"))->height = kLinhaTempoMedio + 2;
        break;
    case Modo::Curso:
        curso.text = o.texto;
        programa.text = nomeOrgao();
        // The course is the same for all students here and already stands in the header, so each
        // row loses its second line, and the shading is cut to the same height.
        detail->height = kLinhaTempoMedio;
        detail->control(QStringLiteral("Curso"))->visible = false;
        detail->control(QStringLiteral("QRShapeFundo"))->rect.setHeight(kLinhaTempoMedio);
        break;
    case Modo::Orientador:
        programa.text = nomeOrgao();
        // In this mode the course only labels the header; it is not among the query's conditions.
        // With 0 the line is blank.
        curso.text = o.curso ? db::selectValue(m_db,
                                               QStringLiteral("select NomeCurso from CURSOQORVA "
                                                              "where CodCurso = :C"),
                                               {{QStringLiteral("C"), o.curso}})
                                   .toString()
                             : QString();
        // With one advisor the overall average would equal the advisor's total, so the summary
        // band is dropped.
        summary.reset();
        break;
    }
    return !registros.empty();
}

} // namespace reldocentes
