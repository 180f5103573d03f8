#pragma once

#include "platform/db/memorydataset.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QWidget>

class QToolButton;
namespace ui {
class DBGrid;
class DataSource;
} // namespace ui

namespace components {

// What a two-list picker of registration types lists and how its parts are
// named; by default the leaving types of the leave-type picker.
struct ListasTiposRegistro
{
    // Name, then code.
    QString sql = QStringLiteral(
        "select NomeRegistroAluno, CodRegistroAluno from TIPOREGISTROALUNO where "
        "(SitAluDecorrenteRegistro = 'AFASTADO' or SitAluDecorrenteRegistro = 'DESLIGADO') "
        "order by NomeRegistroAluno");
    QString disponiveis = QStringLiteral("Tipos de Afastamento:");
    QString selecionados = QStringLiteral("Selecionado(s):");
    QString coluna = QStringLiteral("Tipo");
    int tamanhoNome = 72;
    const char* vaiTudo = "BBVaiTudo";
    const char* vai = "BBVai";
    const char* volta = "BBVolta";
    const char* voltaTudo = "BBVoltaTudo";
    bool setas = true; // the arrow keys move the current row
};

// The registration types that take a student out of the course, in two
// lists: those available and those a report or an extraction keeps to.
// Nothing chosen means no restriction by type. Reads once per load, writes
// nothing.
class TFrameSelecaoTipoDeAfastamento : public QWidget
{
    Q_OBJECT

public:
    explicit TFrameSelecaoTipoDeAfastamento(QWidget* parent = nullptr);
    explicit TFrameSelecaoTipoDeAfastamento(const ListasTiposRegistro& listas,
                                            QWidget* parent = nullptr);
    ~TFrameSelecaoTipoDeAfastamento() override;

    // Keeps the connection and fills the lists again: every type available,
    // the choice discarded.
    void CarregaTiposAfastamento(const QSqlDatabase& database);
    void PreencheTiposDisponiveis();

    // Move the marked rows (a press without marks marks the current row),
    // or every row, to the other list.
    void BBVaiClick();
    void BBVaiTudoClick();
    void BBVoltaClick();
    void BBVoltaTudoClick();
    void HabilitaBotoes();
    // The source's current row goes to the destination's current position.
    static void MoveTipo(db::MemoryDataSet& origem, db::MemoryDataSet& destino);

    // The codes of the chosen types, in list order.
    QList<qlonglong> CodigosSelecionados();

    db::MemoryDataSet MDTiposDisponiveis;
    db::MemoryDataSet MDTiposSelecionados;

private:
    void MoveMarcados(db::MemoryDataSet& origem, db::MemoryDataSet& destino);
    void LigaSetas();

    ListasTiposRegistro m_listas;
    QSqlDatabase m_db;
    ui::DBGrid* GridDisp;
    ui::DBGrid* GridSel;
    QToolButton* BBVaiTudo;
    QToolButton* BBVai;
    QToolButton* BBVolta;
    QToolButton* BBVoltaTudo;
};

} // namespace components
