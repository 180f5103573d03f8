#pragma once

// The pages of the class window that hang on the selected offering: what
// the window hands them each time one is shown, and what they share.

#include "ensino/registroturma.h"
#include "frame/abaregistro.h"
#include "platform/db/field.h"
#include "platform/db/sql.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <functional>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace db {
class QueryDataSet;
}
namespace ui {
class DataSource;
class DBGrid;
} // namespace ui

namespace ensino {

struct OferecimentoAba
{
    ChaveOferecimento Chave;
    // False while the class has no offering: the pages show nothing.
    bool Existe = false;
    int NrSemanas = 0;
    int Creditos = 0;
    // Activity, class, period and acronym, as the page's header shows them.
    QString Cabecalho;
};

inline const QString kTituloTrelmo = QStringLiteral("Sistema Trelmo");

// The offering's key as the pages' statements name it: :Atividade, :Turma,
// :Seq and :Periodo.
db::Params ParametrosOferecimento(const ChaveOferecimento& chave);

// A page's box, with a Qt input mask when given.
QLineEdit* CaixaAba(QWidget* dono, const char* nome, const QString& mascara = {});
// A date box (dd/mm/yyyy); an invalid date when it is blank.
QLineEdit* CaixaData(QWidget* dono, const char* nome);
QDate DataDaCaixa(const QLineEdit* caixa);
void MostraData(QLineEdit* caixa, const QDate& data);
// A grid column (or a hidden field) of a page's rows.
db::FieldDef ColunaAba(const char* nome, const char* rotulo = "", int largura = 0,
                       bool visivel = false);
// "Confirma Exclusão?", No by default.
bool ConfirmaExclusao();

// A page of the offering's rows: reads them each time it is shown, follows
// the current row in its boxes, and keeps the record toolbar in step.
class TAbaOferecimento : public frame::TAbaRegistro
{
    Q_OBJECT

public:
    // `chave` names the key fields of the rows ("A;B"), by which the row the
    // person chose is found again.
    TAbaOferecimento(const QSqlDatabase& database, db::QueryDataSet& linhas, const QString& chave,
                     QWidget* parent);

    // Entering the page: reads the offering's rows, browsing.
    void Carrega(const OferecimentoAba& oferecimento);
    void AtualizaBotoes() const override;

protected:
    // The header, the page's layout below it; the grid of the rows.
    QVBoxLayout* montaCabecalho(const char* nome);
    ui::DBGrid* criaGrade(const char* fonte, const char* grade);
    void reabre();
    // Reads the rows again, on the row of the given key values (the page's
    // key fields): the row a save just wrote.
    void reabreNaLinha(const QVariantList& chave);
    bool temLinha() const;
    // Right after the rows are read, before the boxes show the current one.
    virtual void aposAbrir() {}
    virtual void mostraLinha() = 0;
    virtual void alteraEstado(EstadoForm estado) = 0;

    QSqlDatabase m_db;
    OferecimentoAba m_oferecimento;

private:
    void Rele() override;

    db::QueryDataSet& m_linhas;
    QString m_chave;
    QLabel* m_cabecalho = nullptr;
};

// A page of the class window that keeps its own rows: it asks the window
// whether the offering is closed to changes and tells it the page's state.
class TAbaTurma : public frame::TAbaRegistro
{
public:
    using frame::TAbaRegistro::TAbaRegistro;

    // Says so and answers true when the offering is closed to changes.
    std::function<bool()> OferecimentoFechado;
    // Tells the window the page's state, which the window then shows.
    std::function<void(EstadoForm)> MudouEstado;

protected:
    bool fechado() const { return OferecimentoFechado && OferecimentoFechado(); }
    void defineEstado(EstadoForm estado)
    {
        m_estado = estado;
        if (MudouEstado)
            MudouEstado(estado);
    }
};

} // namespace ensino
