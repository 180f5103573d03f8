#pragma once

#include "frame/contexto.h"

#include <QDialog>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>

class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace db {
class DbError;
}
namespace localiza {
class TLocalizaBDDialog;
}

namespace ensino {

// What the two history windows share: the list of an activity's period
// versions (oldest first), browse and edit states, "Corrigir", "Confirma",
// "Fechar", and "Exclusão" of the last version through the confirmation
// dialog. A window names its widgets and fills in the hooks.
class THistoricoVersoes : public QDialog
{
    Q_OBJECT

public:
    // The activity window's reload, run when the window closes.
    std::function<void()> aoFechar;

    // Lists every version of the activity and shows the last one.
    void CarregaHistorico(qlonglong codigo);
    bool emEdicao() const { return m_editando; }

protected:
    struct Linha
    {
        int inicio = 0;
        int fim = 0; // 0 open
        QString sigla;
        QStringList colunas; // what the grid shows
    };

    THistoricoVersoes(const frame::Contexto& contexto, QWidget* parent);
    ~THistoricoVersoes() override;

    // The widgets the window's layout gives.
    void Liga(QTableWidget* grade, QPushButton* corrigir, QPushButton* confirma,
              QPushButton* exclusao, QPushButton* fechar);
    // A text of the row: a double click opens it in the long-text window
    // under the title, a right click offers the clipboard; it is written
    // only while a row is corrected.
    void LigaTexto(QPlainTextEdit* memo, const QString& titulo);

    // The window's rows, oldest first (their data kept by the window).
    virtual QList<Linha> LeLinhas() = 0;
    // Shows the row in the fields.
    virtual void MostraLinha(int linha) = 0;
    // Enables the fields for editing, or disables them.
    virtual void HabilitaCampos(bool edicao) = 0;
    // Begins a correction of the row (the start picker only for the first
    // version).
    virtual void IniciaCorrecao(int linha, bool inicioEditavel) = 0;
    // Checks and writes the correction; false when refused or failed.
    virtual bool GravaCorrecao(int linha) = 0;
    // Deletes the last version through the confirmation dialog.
    virtual void ExcluiUltima(int linha) = 0;

    // Closing while a row is corrected asks first, as a record window does.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

    frame::Contexto m_contexto;
    QSqlDatabase m_db;
    qlonglong m_codigo = 0;
    QList<Linha> m_linhas;
    int m_ultimoInicio = 0;
    int m_ultimoFim = 0;

    int linhaAtual() const;
    // Reloads the list and keeps the rows of the same start selected.
    void Recarrega();
    // Reloads the list on the row of the start, the last one when it is no
    // longer there.
    void RecarregaNoInicio(int inicio);
    // The text of a period: year, "/", order, " - " and the type's name.
    static QString TextoPeriodo(const QVariant& ano, const QVariant& ordem, const QVariant& tipo);
    // A new start for the row: a period of its letter from the year on and
    // before the first end of the list; false when none was chosen.
    bool EscolheInicio(int linha, int desdeAno, int& codigo, QString& texto);
    // A correction the database refused: the window's own words (`falha`)
    // with the cause after them, in one box. Another desk's change and a
    // save whose outcome is not known pass on, said in their own words.
    [[noreturn]] static void RecusaCorrecao(const QString& falha, const db::DbError& erro);

private:
    void Corrigir();
    void Confirma();
    void Fechar();
    void Exclusao();
    void estado(bool edicao);

    QTableWidget* m_grade = nullptr;
    QList<QPlainTextEdit*> m_textos;
    QPushButton* m_corrigir = nullptr;
    QPushButton* m_confirma = nullptr;
    QPushButton* m_exclusao = nullptr;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaPeriodo;
    bool m_editando = false;
    // A correction refused for another desk's change: the rows read are out
    // of date, and Fechar reads them again.
    bool m_desatualizado = false;
};

} // namespace ensino
