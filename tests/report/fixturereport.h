#pragma once

// The fixture listing: students by program with a group break and a new page
// per program, their subjects as a sub-detail, a photo, and page n of total.
#include "platform/db/memorydataset.h"
#include "platform/report/builders.h"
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

inline constexpr double kLinha = 4.5; // the listing's text height, in millimetres

// Adds the listing's bands to a report whose header and footer may come from a base class.
inline void montaListagem(report::Report& r, FixtureData& dados)
{
    using report::Band;
    using report::BandKind;
    r.dataSet = &dados.alunos;
    const double w = r.printableWidth();

    auto grupo =
        report::band(QStringLiteral("GrupoPrograma"), BandKind::GroupHeader, 7,
                     {report::dataField(QStringLiteral("Programa"), QStringLiteral("Programa"))
                          .at(0, 0.5, w, kLinha)
                          .points(10)
                          .bold()});
    grupo->newPage = true;
    grupo->breakValue = [&dados] { return dados.alunos.field(QStringLiteral("Programa")).value(); };
    auto contagem = std::make_shared<int>(0);
    grupo->footer =
        report::band(QStringLiteral("RodapePrograma"), BandKind::GroupFooter, 6,
                     {report::expression(QStringLiteral("TotalPrograma"), [contagem] {
                          return QStringLiteral("Alunos no programa: %1").arg(*contagem);
                      }).at(0, 0.5, 80, kLinha)});
    grupo->footer->afterPrint = [contagem](Band&) { *contagem = 0; };
    r.groups.push_back(grupo);

    r.columnHeader = report::band(
        QStringLiteral("Colunas"), BandKind::ColumnHeader, 6,
        {report::label(QStringLiteral("ColNome"), QStringLiteral("Nome")).at(12, 0.5, 80, kLinha),
         report::label(QStringLiteral("ColIngresso"), QStringLiteral("Ingresso"))
             .at(100, 0.5, 30, kLinha),
         report::label(QStringLiteral("ColNota"), QStringLiteral("Nota"))
             .at(140, 0.5, 20, kLinha)});

    r.detail = report::band(
        QStringLiteral("Detalhe"), BandKind::Detail, 9,
        {report::imageField(QStringLiteral("Foto"), QStringLiteral("Foto")).at(0, 0.5, 6, 8),
         report::dataField(QStringLiteral("Nome"), QStringLiteral("Nome")).at(12, 0.5, 80, kLinha),
         report::dataField(QStringLiteral("Ingresso"), QStringLiteral("Ingresso"))
             .at(100, 0.5, 30, kLinha)
             .format(QStringLiteral("dd/MM/yyyy")),
         report::dataField(QStringLiteral("Nota"), QStringLiteral("Nota"))
             .at(140, 0.5, 20, kLinha)
             .format(QStringLiteral("#,##0.00"))
             .align(Qt::AlignRight | Qt::AlignTop)});
    r.detail->afterPrint = [contagem](Band&) { ++*contagem; };

    auto sub =
        report::band(QStringLiteral("Disciplinas"), BandKind::SubDetail, 5,
                     {report::dataField(QStringLiteral("Disciplina"), QStringLiteral("Disciplina"))
                          .at(20, 0.5, 60, kLinha),
                      report::dataField(QStringLiteral("Conceito"), QStringLiteral("Conceito"))
                          .at(100, 0.5, 10, kLinha)});
    sub->dataSet = &dados.disciplinasDoAluno;
    sub->masterRow = [&dados] {
        dados.disciplinasDoAluno.emptyDataSet();
        for (const QVariantList& linha :
             dados.porAluno.value(dados.alunos.field(QStringLiteral("Nome")).asString()))
            dados.disciplinasDoAluno.appendRecord(linha);
    };
    r.subDetails.push_back(sub);

    r.summary = report::band(
        QStringLiteral("Resumo"), BandKind::Summary, 40,
        {report::memo(QStringLiteral("MemoResumo"),
                      QStringLiteral("Listagem dos alunos matriculados por programa, com as "
                                     "disciplinas cursadas e os conceitos obtidos em cada uma "
                                     "delas."))
             .at(0, 1, 90, kLinha)
             .stretch(),
         report::richText(QStringLiteral("TextoRico"),
                          QStringLiteral("<p><b>Conceitos:</b> A e B são aprovações.</p>"))
             .at(0, 14, 90, kLinha)
             .stretch(),
         report::chart(
             QStringLiteral("Grafico"),
             [] {
                 report::ChartData d;
                 d.title = QStringLiteral("Alunos por programa");
                 d.categories = QStringList{QStringLiteral("Física"), QStringLiteral("História")};
                 d.values = {14, 14};
                 return d;
             })
             .at(100, 1, 80, 30),
         report::barcode(QStringLiteral("Barras"), QStringLiteral("TRELMO-2024")).at(0, 24, 60, 12),
         report::shape(QStringLiteral("Caixa"), report::ShapeKind::HorizontalLine)
             .at(0, 38, w, kLinha)});
}

} // namespace testsupport
