#pragma once

#include "platform/db/querydataset.h"
#include "platform/db/sql.h"

#include <QDialog>
#include <QSqlDatabase>
#include <QString>
#include <memory>

namespace ui {
class DataSource;
}
namespace Ui {
class TFormLocaliza;
}

namespace bolsas {

// A pick-list over one select of the caller, searched by its first column
// with terms joined by E (and) and OU (or). The caller calls Prepara, runs the
// dialog and, when it was accepted, reads the name from the first column of
// Query()'s current row and the code from the second.
class TFormLocaliza : public QDialog
{
    Q_OBJECT

public:
    explicit TFormLocaliza(const QSqlDatabase& database, QWidget* parent = nullptr);
    ~TFormLocaliza() override;

    // `parametros` are the statement's own bound values (a caller's codes).
    void Prepara(const QString& titulo, const QString& sql, const db::Params& parametros = {});
    db::QueryDataSet& Query() { return m_query; }

    void Localiza();
    void ListarTodos();

protected:
    void done(int resultado) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    enum class Conectivo { Nenhum, E, OU };
    enum class TipoBusca { TermoInicial, QualquerTermo, Completa };

    struct Condicao
    {
        QStringList linhas;
        db::Params valores;
    };

    void conectivoClicado(Conectivo conectivo);
    void linhaClicada();
    void duploClique();
    // False when a term was refused (the message was shown).
    bool montagem(const QString& texto, Condicao& condicao);
    QString analise(const QString& termo, db::Params& valores) const;
    // The column compared with the value by the match option chosen.
    QString comparacao(const QString& coluna, const QString& valor, db::Params& valores) const;
    TipoBusca tipoBusca() const;
    bool colunaDePessoa() const;
    bool tipoRestrito() const;
    void abre(const QString& sql, const db::Params& valores = {});

    std::unique_ptr<Ui::TFormLocaliza> ui;
    db::QueryDataSet m_query;
    ui::DataSource* m_fonte;

    QString m_select, m_from, m_where, m_order;
    db::Params m_parametros;
    bool m_temWhere = false;
    bool m_temOrder = false;
    QString m_colunaBusca;
    QString m_textoLembrado;
    Conectivo m_pendente = Conectivo::Nenhum;
};

// Runs the search over the statement: on a choice, true with the name from
// the chosen row's first column and the code from its second.
bool EscolheNoLocaliza(QWidget* janela, const QSqlDatabase& database, const QString& titulo,
                       const QString& sql, const db::Params& parametros, QVariant& nome,
                       QVariant& codigo);

} // namespace bolsas
