#include "cursos/qrrequisitospornivel.h"

namespace cursos {

namespace {

report::Control texto(const QString& nome, const QString& valor, double x, double y, double largura,
                      double pontos = 8, bool negrito = false)
{
    report::Control c;
    c.name = nome;
    c.text = valor;
    c.font.pointSize = pontos;
    c.font.bold = negrito;
    c.autoSize = false;
    c.rect = QRectF(x, y, largura, report::lineHeight(c.font));
    return c;
}

report::Control dado(const QString& nome, const QString& campo, double x, double largura,
                     const QString& formato = {})
{
    report::Control c = texto(nome, {}, x, 0.5, largura);
    c.kind = report::ControlKind::DataField;
    c.field = campo;
    c.format = formato;
    return c;
}

} // namespace

TQRRequisitosPorNivel::TQRRequisitosPorNivel(QSqlDatabase database, QObject* parent)
    : TRelatorioPadraoQorva(database, parent), Query(database)
{
    setObjectName(QStringLiteral("QRRequisitosPorNivel"));
    DefineTituloRelatorio(QStringLiteral("Requisitos por Nivel de Pós Graduação"));
    Query.setSql(QStringLiteral(
        "SELECT T.DenominacaoTipoRequisitoTitulo, R.DataInicio, R.DataFim, R.ValorRequisito, "
        "R.DescricaoRequisito FROM REQUISITONIVELCURSOPG R JOIN TIPOREQUISITOTITULO T ON "
        "(R.CodRequisitoTitulo = T.CodRequisitoTitulo) WHERE R.CodNivelCursoPG = :Codigo "
        "ORDER BY R.DataInicio DESC, T.DenominacaoTipoRequisitoTitulo"));
    dataSet = &Query;

    const double w = printableWidth();
    titleBand = std::make_shared<report::Band>();
    titleBand->name = QStringLiteral("TitleBand1");
    titleBand->kind = report::BandKind::Title;
    titleBand->height = 16;
    titleBand
        ->add(texto(QStringLiteral("QRLabelTitulo"),
                    QStringLiteral("Requisitos por Nivel de Pós Graduação"), 0, 2, w, 12, true))
        .alignment = Qt::AlignHCenter | Qt::AlignTop;
    titleBand->add(texto(QStringLiteral("QRLabelNivel"), {}, 0, 9, w, 10)).alignment =
        Qt::AlignHCenter | Qt::AlignTop;

    columnHeader = std::make_shared<report::Band>();
    columnHeader->name = QStringLiteral("ColumnHeaderBand1");
    columnHeader->kind = report::BandKind::ColumnHeader;
    columnHeader->height = 6;
    const struct
    {
        const char* nome;
        const char* titulo;
        double x, largura;
    } colunas[] = {{"QRLabelRequisito", "Requisto", 0, 95},
                   {"QRLabelValor", "Valor", 97, 18},
                   {"QRLabelInicio", "Data de início", 117, 35},
                   {"QRLabelFim", "Data de Fim", 154, 35}};
    for (const auto& c : colunas)
        columnHeader->add(texto(QString::fromLatin1(c.nome), QString::fromUtf8(c.titulo), c.x, 1,
                                c.largura, 8, true));

    detail = std::make_shared<report::Band>();
    detail->name = QStringLiteral("DetailBand1");
    detail->kind = report::BandKind::Detail;
    detail->height = 5;
    detail->add(dado(QStringLiteral("QRDBTextRequisito"),
                     QStringLiteral("DenominacaoTipoRequisitoTitulo"), 0, 95));
    detail->add(dado(QStringLiteral("QRDBTextValor"), QStringLiteral("ValorRequisito"), 97, 18));
    detail->add(dado(QStringLiteral("QRDBTextInicio"), QStringLiteral("DataInicio"), 117, 35,
                     QStringLiteral("dd/MM/yyyy")));
    detail->add(dado(QStringLiteral("QRDBTextFim"), QStringLiteral("DataFim"), 154, 35,
                     QStringLiteral("dd/MM/yyyy")));

    // The description, only when there is one.
    auto descricao = std::make_shared<report::Band>();
    descricao->name = QStringLiteral("ChildBandDescricao");
    descricao->kind = report::BandKind::Child;
    descricao->height = 5;
    descricao->add(
        texto(QStringLiteral("QRLabelDescricao"), QStringLiteral("Descrição:"), 4, 0.5, 20));
    descricao->add(dado(QStringLiteral("QRDBTextDescricao"), QStringLiteral("DescricaoRequisito"),
                        25, w - 25));
    descricao->beforePrint = [this](report::Band&, bool& imprime) {
        imprime = !Query.field(QStringLiteral("DescricaoRequisito")).asString().trimmed().isEmpty();
    };
    detail->child = descricao;
}

bool TQRRequisitosPorNivel::InicializaRelatorio(qlonglong codNivel, const QString& nomeNivel)
{
    if (report::Control* nivel = control(QStringLiteral("QRLabelNivel")))
        nivel->text = nomeNivel;
    Query.close();
    Query.setParam(QStringLiteral("Codigo"), codNivel);
    Query.open();
    return !Query.isEmpty();
}

} // namespace cursos
