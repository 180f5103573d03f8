#pragma once

#include <QSqlDatabase>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

namespace db {
class DataSet;
}
namespace localiza {
class TLocalizaBDDialog;
class TCamposDeConsulta;
} // namespace localiza

namespace cursos {

// A page of the course window that keeps its own rows: the window hands it
// the record toolbar's actions while it is shown.
class TAbaRegistro : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    // Each returns whether it went through.
    virtual bool Novo() = 0;
    virtual bool Altera() = 0;
    virtual bool Salva() = 0;
    virtual bool Exclui() = 0;
    virtual void Cancela() = 0;
    // 0 browse, 1 insert, 2 edit.
    int Estado() const { return m_estado; }
    // The rights of the page's code: they enable the record actions in browse.
    void DefinePermissoes(int novo, int alterar, int excluir)
    {
        m_permNovo = novo;
        m_permAlterar = alterar;
        m_permExcluir = excluir;
    }
    virtual void AtualizaBotoes() const = 0;

protected:
    // A search dialog of the page, searching by its first field; `aoAbrir`
    // binds the statement's parameters each time it opens.
    std::unique_ptr<localiza::TLocalizaBDDialog>
    pesquisa(const QSqlDatabase& database, const char* nome, const char* titulo, QStringList sql,
             localiza::TCamposDeConsulta campos, std::function<void(db::DataSet&)> aoAbrir = {});

    // The record toolbar for the page's state: in browse, Novo needs what a
    // new row hangs on and Alterar and Excluir a current row, each within
    // the page's rights; `localizar` enables the search.
    void mostraBotoes(bool podeIncluir, bool temLinha, int localizar) const;

    int m_estado = 0;
    int m_permNovo = 0;
    int m_permAlterar = 0;
    int m_permExcluir = 0;
};

} // namespace cursos
