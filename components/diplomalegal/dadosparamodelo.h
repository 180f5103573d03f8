#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace diplomalegal {

class TDadosMesclagem;

// The merge data handed to a template: row 0 holds the column names (merge-field
// names), the rows after it the records. It starts with one unnamed column and
// no record.
class TDadosParaModelo
{
public:
    TDadosParaModelo();

    // The column of exactly that name gets the value in the last record; a
    // missing column (named by the first 38 characters) and a first record are
    // added as needed.
    void DefineValor(const QString& nome, const QString& valor);
    void CarregaDeMesclagem(const TDadosMesclagem& dados);

    // The merge data file: columns sorted by name, every cell in double quotes,
    // "." and " " as "_" in the header, CR LF line ends, Windows-1252.
    QByteArray ConteudoArquivo() const;
    // Writes ConteudoArquivo() over the file; throws util::ValidationError.
    void GravaArquivo(const QString& arquivo) const;

    const QList<QStringList>& Celulas() const { return m_celulas; }

private:
    void NovoRegistro();

    QList<QStringList> m_celulas;
};

} // namespace diplomalegal
