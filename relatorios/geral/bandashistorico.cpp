/*
 * Builds the report bands of a transcript and formats the values in their cells. The builders
 * place the controls once; what varies by page or row is worked out by callbacks at print time.
 * Those callbacks hold pointers and references to the caller's datasets, flags, card number and
 * rule position, so these must live as long as the report. BandaTopo comes before BandaAtividades,
 * which hangs its continuation headings under the top band, and LinhasSobAtividade expects the
 * background rectangle that BandaAtividades puts in the row.
 */
#include "relatorios/geral/bandashistorico.h"

#include "platform/db/decimal.h"
#include "platform/db/dialect.h"
#include "platform/report/builders.h"

namespace relgeral {

QString DataHistorico(const QVariant& data)
{
    return db::Dialect::toDate(data).toString(QStringLiteral("dd/MM/yyyy"));
}

report::Band& BandaTopo(report::Report& relatorio, TopoHistorico t)
{
    using report::expression;
    using report::label;
    const double w = relatorio.printableWidth();
    const double linhaAviso = t.avisoAcima ? 8.5 : 12.5;
    const double linhaNome = t.avisoAcima ? 12.5 : 8.5;
    const auto aviso = [&] {
        return label(QStringLiteral("QRLabelAviso"),
                     QStringLiteral("Aviso importante: Você está em débito no Sistema de "
                                    "Biblioteca da Qorva. Regularize sua situação."))
            .at(0, linhaAviso)
            .bold();
    };
    auto topo = report::band(QStringLiteral("ChildBandCabecalho"), report::BandKind::Child, 17);
    topo->add(expression(QStringLiteral("QRLabelOrgao"), t.orgao).at(0, 0.5, w / 2).bold());
    topo->add(expression(QStringLiteral("QRLabelPrograma"), t.programa).at(0, 4.5, w / 2).bold());
    if (t.avisoAcima)
        topo->add(aviso());
    topo->add(
        label(QStringLiteral("QRLabelNome"), QStringLiteral("Nome:")).at(0, linhaNome).bold());
    topo->add(expression(QStringLiteral("QRDBTextNomePessoa"), t.nome).at(12, linhaNome, 120));
    topo->add(label(QStringLiteral("QRLabelCartao"), QStringLiteral("Cartão:"))
                  .at(140, linhaNome)
                  .bold());
    // t ends with this call, so the lambda takes the pointer itself and reads the number when the
    // cell prints.
    const qlonglong* cartao = t.cartao;
    topo->add(expression(QStringLiteral("QRDBTextCartao"), [cartao] {
                  return QString::number(*cartao);
              }).at(155, linhaNome, 25));
    for (report::Control& c : t.aoLadoDoCartao)
        topo->add(std::move(c));
    if (!t.avisoAcima)
        topo->add(aviso());
    const bool* debito = t.debito;
    const bool acima = t.avisoAcima;
    topo->beforePrint = [debito, acima](report::Band& b, bool&) {
        b.control(QStringLiteral("QRLabelAviso"))->visible = *debito;
        if (!acima)
            return;
        // Both positions are absolute, so the band can print again after either case: in debt the
        // name's line is at 12.5 and the band 17 high, otherwise at 8.5 and 13.
        const double y = *debito ? 12.5 : 8.5;
        for (const char* n :
             {"QRLabelNome", "QRDBTextNomePessoa", "QRLabelCartao", "QRDBTextCartao"})
            b.control(QLatin1String(n))->rect.moveTop(y);
        b.height = y + 4.5;
    };
    // The band goes in right after the page header, and whatever hung there before now follows it.
    topo->child = relatorio.pageHeader->child;
    relatorio.pageHeader->child = topo;
    return *topo;
}

std::shared_ptr<report::Band> BandaTitulos(const QString& banda, const QString& prefixo,
                                           const QList<TituloColuna>& titulos)
{
    auto h = report::band(banda, report::BandKind::Child, 9);
    for (const TituloColuna& t : titulos) {
        h->add(report::label(prefixo + QLatin1String(t.nome), QString::fromUtf8(t.titulo))
                   .at(t.x, 0.5)
                   .bold());
        // An empty string, not a null pointer, means no second line.
        if (*t.titulo2)
            h->add(report::label(prefixo + QStringLiteral("2") + QLatin1String(t.nome),
                                 QString::fromUtf8(t.titulo2))
                       .at(t.x, 4.5)
                       .bold());
    }
    return h;
}

void IdentidadeECPF(report::Band& d, db::DataSet& q)
{
    d.add(report::label(QStringLiteral("QRLabelIdentidade"), QStringLiteral("Identidade:"))
              .at(0, 1)
              .bold());
    d.add(report::dataField(QStringLiteral("QRDBTextIdentidade"), QStringLiteral("NrRegistroGeral"))
              .at(22, 1, 40));
    d.add(report::label(QStringLiteral("QRLabelCPF"), QStringLiteral("CPF:")).at(70, 1).bold());
    d.add(report::expression(QStringLiteral("QRDBTextCPF"), [&q] {
              // As a number the CPF has lost its leading zeros: 1234567890 is filled up to
              // 01234567890. Eleven digits can exceed 32 bits, hence toLongLong.
              const QVariant cpf = q.field(QStringLiteral("CPF")).value();
              return cpf.isNull()
                         ? QString()
                         : QStringLiteral("%1").arg(cpf.toLongLong(), 11, 10, QLatin1Char('0'));
          }).at(80, 1, 30));
}

std::shared_ptr<report::Band> BandaSituacoes(db::DataSet& s, double w)
{
    auto b = report::band(
        QStringLiteral("SubDetailSituacao"), report::BandKind::SubDetail, 4.5,
        {report::label(QStringLiteral("QRLabelData"), QStringLiteral("Data:")).at(4, 0.5).bold(),
         report::expression(QStringLiteral("QRDBTextRegistro"), [&s] {
             return DataHistorico(s.field(QStringLiteral("DataInicio")).value()) +
                    QStringLiteral(" - ") + s.field(QStringLiteral("NomeRegistroAluno")).asString();
         }).at(15, 0.5, w - 15)});
    b->dataSet = &s;
    return b;
}

std::shared_ptr<report::Band> BandaAssinaturas(double w)
{
    auto a = report::band(QStringLiteral("ChildAssinaturas"), report::BandKind::Child, 14);
    a->add(report::line(QStringLiteral("QRShapeSecretaria"), 20, 6, 70));
    a->add(report::label(QStringLiteral("QRLabelSecretaria"), QStringLiteral("Secretaria"))
               .at(45, 7.5));
    // The right side mirrors the left: 70 long and 20 from its edge, with the caption 25 in from
    // the line's start.
    a->add(report::line(QStringLiteral("QRShapeCoordenador"), w - 90, 6, 70));
    a->add(report::label(QStringLiteral("QRLabelCoordenador"), QStringLiteral("Coordenador"))
               .at(w - 65, 7.5));
    return a;
}

std::shared_ptr<report::Band> BandaAtividades(db::DataSet& linhas, double w, double altura,
                                              const QList<TituloColuna>& titulos,
                                              report::Band& topo, bool& emAtividades)
{
    // Works on a copy, since the same columns need two captions: one on the first heading, one on
    // continuation pages.
    const auto comAtividade = [&titulos](const char* atividade) {
        QList<TituloColuna> t = titulos;
        for (TituloColuna& c : t)
            if (qstrcmp(c.nome, "Atividade") == 0)
                c.titulo = atividade;
        return t;
    };
    auto continuacao =
        BandaTitulos(QStringLiteral("ChildTitulosPagina"), QStringLiteral("QRLabelPagina"),
                     comAtividade("Denominação/Professor"));
    continuacao->beforePrint = [&emAtividades](report::Band&, bool& print) {
        print = emAtividades;
    };
    // Placed ahead of the bands already under topo, so the headings follow the page top directly.
    continuacao->child = topo.child;
    topo.child = continuacao;
    auto a = std::make_shared<report::Band>();
    a->name = QStringLiteral("SubDetailAtividades");
    a->kind = report::BandKind::SubDetail;
    a->height = altura;
    a->dataSet = &linhas;
    report::Control fundo =
        report::shape(QStringLiteral("QRShapeFundo"), report::ShapeKind::Rectangle)
            .at(0, 0, w, altura);
    fundo.fill = QColor(233, 235, 235);
    a->add(fundo);
    a->header = BandaTitulos(QStringLiteral("ChildTitulos"), QStringLiteral("QRLabelTitulo"),
                             comAtividade("Atividade de Ensino/Professor"));
    // With rows the flag goes up as the first heading prints, and later pages repeat the headings
    // while it stays up; an empty dataset prints neither.
    a->header->beforePrint = [&linhas, &emAtividades](report::Band&, bool& print) {
        print = !linhas.isEmpty();
        emAtividades = print;
    };
    return a;
}

void ReguaAtividades(report::Report& r, report::Band& atividades, double& regua)
{
    // Each row overwrites the last, so at page end only the lowest row's bottom is left: 200 draws
    // lines at 200 and 200.3.
    atividades.afterPrint = [&r, &regua](report::Band&) { regua = r.bandBottom; };
    r.pageEnd = [&r, &regua](report::Page& pagina) {
        if (regua >= 0)
            for (const double y : {regua, regua + 0.3})
                pagina.items.push_back(
                    {.kind = report::ItemKind::Line,
                     .name = QStringLiteral("QRShapeRegua"),
                     .rect = QRectF(r.page.margins.left(), y, r.printableWidth(), 0)});
        // Cleared for the next page, which draws no rule unless a row prints on it.
        regua = -1;
    };
}

void LinhasSobAtividade(report::Band& b, const QString& memo, const QStringList& linhas,
                        double altura, int& cor)
{
    report::Control& m = *b.control(memo);
    m.text = linhas.join(QLatin1Char('\n'));
    m.visible = !linhas.isEmpty();
    // The memo keeps at least one line of height even when empty and hidden, while the band counts
    // only real lines: at 4.5, two lines make 13.5 and none 4.5.
    m.rect.setHeight(altura * std::max<qsizetype>(1, linhas.size()));
    b.height = altura * (1 + linhas.size());
    report::Control& fundo = *b.control(QStringLiteral("QRShapeFundo"));
    // A count of 0 leaves the row white, 1 makes it grey, 2 white again, so this has to run once
    // per printed row.
    fundo.visible = cor % 2 == 1;
    fundo.rect.setHeight(b.height);
    ++cor;
}

report::Control Celula(const char* nome, std::function<QString()> texto, double x, double fim)
{
    // The 1 taken off leaves a gap before the next column: from 100 to 120 the cell is 19 wide.
    return report::expression(QStringLiteral("QRDBText") + QLatin1String(nome), std::move(texto))
        .at(x, 0.5, fim - x - 1);
}

QString PeriodoDoCodigo(const QString& p)
{
    // A code shorter than six characters comes back as it is; in a longer one anything after the
    // sixth is dropped.
    return p.size() >= 6 ? p.left(4) + QLatin1Char('/') + p.mid(4, 2) : p;
}

QString NomeComSubtitulo(db::DataSet& a)
{
    const QString nome = a.field(QStringLiteral("NomeAtividadeEnsino")).asString();
    // Trimming first makes a subtitle of blanks count as none.
    const QString sub = a.field(QStringLiteral("SubTitulo")).asString().trimmed();
    return sub.isEmpty() ? nome : nome + QStringLiteral(" - ") + sub;
}

QString NumeroOuTraco(const db::Field& f)
{
    // Only null gives the dash, a zero prints as "0"; 7.5 rounds to 8.
    return f.isNull() ? QStringLiteral("-") : QString::number(qRound(f.asFloat()));
}

QString FrequenciaOuTraco(const db::Field& f)
{
    return f.isNull() ? QStringLiteral("-")
                      : db::Decimal::fromDouble(f.asFloat(), 2).toBrazilian(false);
}

} // namespace relgeral
