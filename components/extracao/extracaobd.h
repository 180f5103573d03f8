#pragma once

#include "components/extracao/camposextracao.h"

#include <QFlags>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

namespace extracao {

enum TOpcaoExtracao : quint8 {
    oeLinhaTitulo = 1u << 0,                  // a title line first
    oePermitirEscolherTipoExtracao = 1u << 1, // the user may change the kind of file
    oePermitirEditarTitulo = 1u << 2          // the user may edit the titles
};
Q_DECLARE_FLAGS(TOpcoesExtracao, TOpcaoExtracao)

enum TTipoExtracao : quint8 { teDelimitado = 0, teTabular = 1, teEspacamentoFixo = 2 };

class TExtracaoBDDialog;

// A value of a delimited or tab-separated line: in double quotes, each inner
// double quote doubled.
QString ValorEntreAspas(const QString& valor);
// The value with every kind of line break (CR LF, CR, LF, vertical tab, form
// feed, NEL, the Unicode line and paragraph separators) made a space, so that
// the record it belongs to stays one line.
QString ValorNumaLinha(const QString& valor);
// A value of a fixed-width line: on one line, and padded on the right to the
// width.
QString ValorDeLarguraFixa(const QString& valor, int largura);
// Why the delimiter would make a delimited file unreadable (empty, the quote
// character or a line break); empty when it serves.
QString ProblemaDoDelimitador(const QString& delimitador);

// Called before the title line (corrente 0) and before each record; the two
// flags keep what the handler leaves in them from one call to the next.
using TEventoProgresso = std::function<void(TExtracaoBDDialog& dialogo, qlonglong total,
                                            qlonglong corrente, bool& imprimir, bool& parar)>;

// Runs a statement and writes its rows to a text file: delimited, tab
// separated or in fixed-width columns, with an optional title line. Execute
// lets the user choose the fields and the kind; ExtraiParaArquivo asks for the
// file and writes it.
class TExtracaoBDDialog : public QObject
{
    Q_OBJECT

public:
    explicit TExtracaoBDDialog(QObject* parent = nullptr);
    ~TExtracaoBDDialog() override;

    // The connection name of the statement's database (QSqlDatabase).
    QString DatabaseName;
    QSqlDatabase database() const;

    QStringList SQL() const { return m_sql; }
    // A different, non-blank text rebuilds the field list from the
    // statement's columns (a database error keeps the list as it was).
    void setSQL(const QStringList& sql);
    // Only the stored text: the field list stays as it is.
    void setTextoSQL(const QStringList& sql) { m_sql = sql; }
    QString TextoSQL() const { return m_sql.join(QLatin1Char('\n')); }

    QString Delimitador = QStringLiteral(";");
    TCamposDeExtracao CamposDeExtracao;
    TOpcoesExtracao Opcoes;
    TTipoExtracao TipoExtracao = teDelimitado;
    // The character set of the file (the settings' default).
    QString CodificacaoArquivo;

    // Save dialog.
    QString svd_FileName;
    QString svd_DefaultExt;
    QString svd_InicialDir;
    QString svd_Filter;

    TEventoProgresso OnProgress;

    // Shows the field-choice window; true when the user pressed OK (the
    // choices are then the dialog's). Writes nothing.
    bool Execute();
    // Asks for the file name and writes the file; false when cancelled or
    // nothing was written.
    bool ExtraiParaArquivo();
    // Runs the statement and writes the file, telling the user the outcome.
    // True when the file was written; a delimited file with an unusable
    // delimiter, and a FIFO, a device or a folder as the file, are refused
    // before the statement runs. Errors of the statement reach the caller as
    // db::DbError, and an existing file is then left as it was.
    bool GravaArquivoExtracao(const QString& arquivo);

private:
    QStringList m_sql;
};

} // namespace extracao

Q_DECLARE_OPERATORS_FOR_FLAGS(extracao::TOpcoesExtracao)
