/*
 * Lays out, shrinks and fills a report section made of a caption and numbered rows of label and
 * count. The functions find the controls through the names nomeLinha builds, so the same nome must
 * be passed to each, and a list may not be longer than the rows the section was made with.
 * ContagemNiveis supplies the values in row order, with the total last.
 */
#include "relatorios/geral/secoescontagem.h"

#include "platform/report/builders.h"

namespace relgeral {

namespace {

constexpr double kLinhaContagem = 4.5;
constexpr double kPrimeiraContagem = 6;
constexpr double kValorContagem = 70;

QString nomeLinha(const char* tipo, const QString& nome, int i)
{
    return QLatin1String(tipo) + nome + QString::number(i);
}

} // namespace

std::shared_ptr<report::Band> secaoContagem(const QString& nome, const QString& titulo,
                                            const QStringList& linhas, bool totalEmNegrito)
{
    // Five rows give a height of 6 + 4.5 * 5 + 3 = 31.5, with the last row at 6 + 4.5 * 4 = 24.
    auto b =
        report::band(QStringLiteral("QRBand") + nome, report::BandKind::Child,
                     kPrimeiraContagem + kLinhaContagem * linhas.size() + 3,
                     {report::label(QStringLiteral("QRLabel") + nome, titulo).at(0, 1).bold()});
    for (int i = 0; i < linhas.size(); ++i) {
        const bool negrito = totalEmNegrito && i == linhas.size() - 1;
        b->add(report::label(nomeLinha("QRLabel", nome, i), linhas.at(i))
                   .at(8, kPrimeiraContagem + kLinhaContagem * i)
                   .bold(negrito));
        b->add(report::label(nomeLinha("QRValor", nome, i), QStringLiteral("0"))
                   .at(kValorContagem, kPrimeiraContagem + kLinhaContagem * i, 20)
                   .align(Qt::AlignRight | Qt::AlignTop)
                   .bold(negrito));
    }
    return b;
}

// With five rows and the flags false, true, false, true, true, row 1 goes from 10.5 to 6, row 3
// from 19.5 to 10.5 and row 4 from 24 to 15, while the height falls from 31.5 to 22.5.
void compactaSecao(report::Band& secao, const QString& nome, const QList<bool>& mostra)
{
    for (int i = 0; i < mostra.size(); ++i) {
        if (mostra.at(i))
            continue;
        secao.control(nomeLinha("QRLabel", nome, i))->visible = false;
        secao.control(nomeLinha("QRValor", nome, i))->visible = false;
        secao.height -= kLinhaContagem;
        for (int j = i + 1; j < mostra.size(); ++j)
            for (const char* tipo : {"QRLabel", "QRValor"}) {
                report::Control& c = *secao.control(nomeLinha(tipo, nome, j));
                c.rect.moveTop(c.rect.top() - kLinhaContagem);
            }
    }
}

void preencheSecao(report::Band& secao, const QString& nome, const QList<qlonglong>& valores)
{
    for (int i = 0; i < valores.size(); ++i)
        secao.control(nomeLinha("QRValor", nome, i))->text = QString::number(valores.at(i));
}

qlonglong ContagemNiveis::total(const QList<bool>& mostra) const
{
    const qlonglong n[] = {especializacao, mestrado, profissional, doutorado};
    qlonglong t = 0;
    // value() gives false past the end of a short list, so a missing flag leaves its level out of
    // the sum.
    for (int i = 0; i < 4; ++i)
        if (mostra.value(i))
            t += n[i];
    return t;
}

QList<qlonglong> ContagemNiveis::linhas(const QList<bool>& mostra) const
{
    // Hidden levels keep their own count here and only the total leaves them out: counts 3, 10, 2,
    // 5 with just the first flag false give 3, 10, 2, 5, 17.
    return {especializacao, mestrado, profissional, doutorado, total(mostra)};
}

} // namespace relgeral
