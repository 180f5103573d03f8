/*
 * Builds bands and controls that the student reports share. The lambdas attached here run later,
 * while the report prints, and several read a dataset, a text or a flag captured by reference, so
 * those objects must outlive the bands. In a student's block the heading flips the shade flag, and
 * the titles and detail bands just read it, which relies on the heading printing before them.
 */
#include "relatorios/alunos/cabecalhocurso.h"

#include "platform/db/dataset.h"
#include "platform/report/builders.h"

namespace relalunos {

std::shared_ptr<report::Band> CabecalhoDoCurso(db::DataSet& alunos, double largura, double altura)
{
    return report::band(
        QStringLiteral("ColumnHeaderCurso"), report::BandKind::ColumnHeader, altura,
        {report::dataField(QStringLiteral("QRDBTextNomeOrgao"), QStringLiteral("NomeOrgao"))
             .at(0, 1, largura)
             .bold(),
         report::expression(QStringLiteral("QRExprCurso"),
                            [&alunos] {
                                const QString nivel =
                                    alunos.field(QStringLiteral("NomeNivelCursoPG")).asString();
                                const QString curso =
                                    alunos.field(QStringLiteral("NomeCurso")).asString();
                                // A course without a level prints its name alone, with no dash
                                // after it.
                                return nivel.isEmpty() ? curso
                                                       : curso + QStringLiteral(" - ") + nivel;
                            })
             .at(0, 5, largura)
             .bold()});
}

report::Control FundoCinza(const QString& nome, double largura, double altura)
{
    report::Control fundo =
        report::shape(nome, report::ShapeKind::Rectangle).at(0, 0, largura, altura);
    fundo.fill = QColor(233, 235, 235);
    return fundo;
}

report::Control NomeDoPrograma(const QString& programa, double largura)
{
    // The text is read at print time through the reference, so a later change to the caller's
    // string shows; a temporary must not be passed.
    return report::expression(QStringLiteral("LabelPrograma"), [&programa] { return programa; })
        .at(0, 1.5, largura)
        .bold();
}

std::shared_ptr<report::Band> BlocoDoAluno(report::Band& aluno, double largura, db::DataSet& query,
                                           bool& cinza, std::initializer_list<ColunaAluno> colunas)
{
    // This takes the place of any child band the heading already had.
    aluno.child = report::band(QStringLiteral("ChildBand1"), report::BandKind::Child, 5,
                               {FundoCinza(QStringLiteral("QRShapeTitulos"), largura, 5)});
    auto linha = report::band(QStringLiteral("DetailBand1"), report::BandKind::Detail, 4.5,
                              {FundoCinza(QStringLiteral("QRShapeLinha"), largura, 4.5)});
    for (const ColunaAluno& c : colunas) {
        aluno.child->add(report::label(QStringLiteral("QRLabel") + QLatin1String(c.nome),
                                       QString::fromUtf8(c.titulo))
                             .at(c.x, 1)
                             .bold());
        // The column is recognized by its nome, and its campo is not used: the value is read from
        // the field Frequencia so that a null can print as "-x-".
        if (qstrcmp(c.nome, "Frequencia") == 0)
            linha->add(report::expression(QStringLiteral("QRExprFrequencia"), [&query] {
                           const db::Field f = query.field(QStringLiteral("Frequencia"));
                           return f.isNull() ? QStringLiteral("-x-") : f.asString();
                       }).at(c.x, 0.5, c.largura));
        else
            linha->add(report::dataField(QStringLiteral("QRDBText") + QLatin1String(c.nome),
                                         QLatin1String(c.campo))
                           .at(c.x, 0.5, c.largura));
    }
    // QRShapeGrupo must already be in the heading, since only the other two shapes are created
    // here. If cinza starts false, the first student is shaded, the second plain, the third
    // shaded.
    aluno.beforePrint = [&cinza](report::Band& b, bool&) {
        cinza = !cinza;
        b.control(QStringLiteral("QRShapeGrupo"))->visible = cinza;
    };
    aluno.child->beforePrint = [&cinza](report::Band& b, bool&) {
        b.control(QStringLiteral("QRShapeTitulos"))->visible = cinza;
    };
    linha->beforePrint = [&cinza](report::Band& b, bool&) {
        b.control(QStringLiteral("QRShapeLinha"))->visible = cinza;
    };
    return linha;
}

std::shared_ptr<report::Band> PaginaPorCampos(db::DataSet& alunos, const QStringList& campos)
{
    // The height is zero because the band is there to break the page and has nothing to print.
    auto quebra =
        report::band(QStringLiteral("GroupHeaderCurso"), report::BandKind::GroupHeader, 0);
    quebra->newPage = true;
    // The list of fields is copied into the lambda, while the dataset is held by reference. The
    // line feed between values keeps different rows apart: "1" and "23" would otherwise give the
    // same key as "12" and "3".
    quebra->breakValue = [&alunos, campos] {
        QStringList valores;
        for (const QString& c : campos)
            valores << alunos.field(c).asString();
        return QVariant(valores.join(QLatin1Char('\n')));
    };
    return quebra;
}

} // namespace relalunos
