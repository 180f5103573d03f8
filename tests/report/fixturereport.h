#pragma once

// The fixture listing: students by program with a group break and a new page
// per program, their subjects as a sub-detail, a photo, and page n of total.
#include "platform/db/memorydataset.h"
#include "platform/report/report.h"

#include <QBuffer>
#include <QDate>
#include <QHash>
#include <QImage>

namespace testsupport {

inline QByteArray fotoBmp(QColor cor)
{
    QImage img(24, 32, QImage::Format_RGB32);
    img.fill(cor);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "BMP");
    return bytes;
}

struct FixtureData
{
    db::MemoryDataSet alunos;
    db::MemoryDataSet disciplinas;
    // The sub-detail's rows for the current student, read again per student
    // as a parameter query would; porAluno stands in for the server's index.
    db::MemoryDataSet disciplinasDoAluno;
    QHash<QString, QList<QVariantList>> porAluno;

    explicit FixtureData(int porPrograma = 14)
    {
        using db::FieldType;
        alunos.addField({.name = "Programa", .type = FieldType::String, .size = 60});
        alunos.addField({.name = "Nome", .type = FieldType::String, .size = 60});
        alunos.addField({.name = "Ingresso", .type = FieldType::Date});
        alunos.addField({.name = "Nota", .type = FieldType::Float});
        alunos.addField({.name = "Foto", .type = FieldType::Blob});
        alunos.open();
        disciplinas.addField({.name = "Aluno", .type = FieldType::String, .size = 60});
        disciplinas.addField({.name = "Disciplina", .type = FieldType::String, .size = 60});
        disciplinas.addField({.name = "Conceito", .type = FieldType::String, .size = 2});
        disciplinas.open();
        for (int i = 0; i < disciplinas.fieldCount(); ++i)
            disciplinasDoAluno.addField(disciplinas.fieldDef(i));
        disciplinasDoAluno.open();
        const QStringList programas{QStringLiteral("Física"), QStringLiteral("História")};
        int n = 0;
        for (const QString& programa : programas)
            for (int i = 1; i <= porPrograma; ++i, ++n) {
                const QString nome =
                    QStringLiteral("%1 Aluno %2").arg(programa).arg(i, 2, 10, QLatin1Char('0'));
                alunos.appendRecord(
                    {programa, nome, QDate(2020, 1 + n % 12, 1 + n % 28), 6.5 + (n % 7) * 0.5,
                     n % 5 == 0 ? fotoBmp(QColor(40 * (n % 6), 90, 160)) : QVariant()});
                for (int d = 1; d <= 1 + n % 3; ++d) {
                    const QVariantList linha{nome, QStringLiteral("Disciplina %1").arg(d),
                                             d % 2 ? QStringLiteral("A") : QStringLiteral("B")};
                    disciplinas.appendRecord(linha);
                    porAluno[nome].append(linha);
                }
            }
        alunos.first();
    }
};

inline report::Control texto(const QString& nome, double x, double y, double w,
                             const QString& t = {},
                             report::ControlKind kind = report::ControlKind::Label)
{
    report::Control c;
    c.name = nome;
    c.kind = kind;
    c.rect = QRectF(x, y, w, 4.5);
    c.text = t;
    c.autoSize = false;
    return c;
}

inline report::Control campo(const QString& nome, double x, double w, const QString& field,
                             const QString& format = {})
{
    report::Control c = texto(nome, x, 0.5, w, {}, report::ControlKind::DataField);
    c.field = field;
    c.format = format;
    return c;
}

// Adds the listing's bands to a report whose header and footer may come from a base class.
inline void montaListagem(report::Report& r, FixtureData& dados)
{
    using report::Band;
    using report::BandKind;
    using report::ControlKind;
    r.dataSet = &dados.alunos;
    const double w = r.printableWidth();

    auto grupo = std::make_shared<Band>();
    grupo->name = QStringLiteral("GrupoPrograma");
    grupo->kind = BandKind::GroupHeader;
    grupo->height = 7;
    grupo->newPage = true;
    grupo->breakValue = [&dados] { return dados.alunos.field(QStringLiteral("Programa")).value(); };
    report::Control programa = campo(QStringLiteral("Programa"), 0, w, QStringLiteral("Programa"));
    programa.font.bold = true;
    programa.font.pointSize = 10;
    grupo->add(programa);
    auto rodape = std::make_shared<Band>();
    rodape->name = QStringLiteral("RodapePrograma");
    rodape->kind = BandKind::GroupFooter;
    rodape->height = 6;
    auto contagem = std::make_shared<int>(0);
    report::Control total =
        texto(QStringLiteral("TotalPrograma"), 0, 0.5, 80, {}, ControlKind::Expression);
    total.expression = [contagem] {
        return QStringLiteral("Alunos no programa: %1").arg(*contagem);
    };
    rodape->add(total);
    rodape->afterPrint = [contagem](Band&) { *contagem = 0; };
    grupo->footer = rodape;
    r.groups.push_back(grupo);

    r.columnHeader = std::make_shared<Band>();
    r.columnHeader->name = QStringLiteral("Colunas");
    r.columnHeader->kind = BandKind::ColumnHeader;
    r.columnHeader->height = 6;
    r.columnHeader->add(texto(QStringLiteral("ColNome"), 12, 0.5, 80, QStringLiteral("Nome")));
    r.columnHeader->add(
        texto(QStringLiteral("ColIngresso"), 100, 0.5, 30, QStringLiteral("Ingresso")));
    r.columnHeader->add(texto(QStringLiteral("ColNota"), 140, 0.5, 20, QStringLiteral("Nota")));

    r.detail = std::make_shared<Band>();
    r.detail->name = QStringLiteral("Detalhe");
    r.detail->height = 9;
    report::Control foto;
    foto.name = QStringLiteral("Foto");
    foto.kind = ControlKind::Image;
    foto.field = QStringLiteral("Foto");
    foto.rect = QRectF(0, 0.5, 6, 8);
    r.detail->add(foto);
    r.detail->add(campo(QStringLiteral("Nome"), 12, 80, QStringLiteral("Nome")));
    r.detail->add(campo(QStringLiteral("Ingresso"), 100, 30, QStringLiteral("Ingresso"),
                        QStringLiteral("dd/MM/yyyy")));
    report::Control nota =
        campo(QStringLiteral("Nota"), 140, 20, QStringLiteral("Nota"), QStringLiteral("#,##0.00"));
    nota.alignment = Qt::AlignRight | Qt::AlignTop;
    r.detail->add(nota);
    r.detail->afterPrint = [contagem](Band&) { ++*contagem; };

    auto sub = std::make_shared<Band>();
    sub->name = QStringLiteral("Disciplinas");
    sub->kind = BandKind::SubDetail;
    sub->height = 5;
    sub->dataSet = &dados.disciplinasDoAluno;
    sub->masterRow = [&dados] {
        dados.disciplinasDoAluno.emptyDataSet();
        for (const QVariantList& linha :
             dados.porAluno.value(dados.alunos.field(QStringLiteral("Nome")).asString()))
            dados.disciplinasDoAluno.appendRecord(linha);
    };
    sub->add(campo(QStringLiteral("Disciplina"), 20, 60, QStringLiteral("Disciplina")));
    sub->add(campo(QStringLiteral("Conceito"), 100, 10, QStringLiteral("Conceito")));
    r.subDetails.push_back(sub);

    r.summary = std::make_shared<Band>();
    r.summary->name = QStringLiteral("Resumo");
    r.summary->kind = BandKind::Summary;
    r.summary->height = 40;
    report::Control memo = texto(QStringLiteral("Nota final"), 0, 1, 90);
    memo.name = QStringLiteral("MemoResumo");
    memo.kind = ControlKind::Memo;
    memo.stretch = true;
    memo.text = QStringLiteral("Listagem dos alunos matriculados por programa, com as disciplinas "
                               "cursadas e os conceitos obtidos em cada uma delas.");
    r.summary->add(memo);
    report::Control rico = texto(QStringLiteral("TextoRico"), 0, 14, 90);
    rico.kind = ControlKind::RichText;
    rico.stretch = true;
    rico.text = QStringLiteral("<p><b>Conceitos:</b> A e B são aprovações.</p>");
    r.summary->add(rico);
    report::Control grafico = texto(QStringLiteral("Grafico"), 100, 1, 80);
    grafico.kind = ControlKind::Chart;
    grafico.rect.setHeight(30);
    grafico.chart = [] {
        report::ChartData d;
        d.title = QStringLiteral("Alunos por programa");
        d.categories = QStringList{QStringLiteral("Física"), QStringLiteral("História")};
        d.values = {14, 14};
        return d;
    };
    r.summary->add(grafico);
    report::Control barras = texto(QStringLiteral("Barras"), 0, 24, 60);
    barras.kind = ControlKind::Barcode;
    barras.rect.setHeight(12);
    barras.text = QStringLiteral("TRELMO-2024");
    r.summary->add(barras);
    report::Control caixa = texto(QStringLiteral("Caixa"), 0, 38, w);
    caixa.kind = ControlKind::Shape;
    caixa.shape = report::ShapeKind::HorizontalLine;
    r.summary->add(caixa);
}

} // namespace testsupport
