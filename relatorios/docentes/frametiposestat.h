#pragma once

// The statistics frame a host window embeds: the catalogue of groupable
// fields, the host's base statement and up to 99 statistic panels.

#include "relatorios/docentes/estatistica.h"

#include <QFrame>
#include <QList>
#include <QSqlDatabase>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace db {
class MemoryDataSet;
}

namespace reldocentes {

// What the host's callback gives: the base statement (with a count column
// "num"), its WHERE criterion and FROM addition, the restriction lines and
// the title.
struct SQLBasicoEstat
{
    QString sql;
    QString where;
    QString from;
    QString restricoes;
    QString titulo;

    // The statement with its WHERE criterion and FROM addition.
    QString completo() const;
};

// The host's callback: the object asking (the frame or a report) and the
// lowest level the fields need. A refusal throws db::Abort after telling why.
using TEventoPegaSQLBasico = std::function<SQLBasicoEstat(QObject* sender, int nivel)>;

// One statistic: its two levels, how many items, which end, the chart kind
// and the label limit.
class TFrameTipoEstat : public QFrame
{
    Q_OBJECT

public:
    explicit TFrameTipoEstat(QWidget* parent = nullptr);

    void DefineCatalogo(const QStringList& nomes);
    DefinicaoEstat Definicao() const;
    bool Marcado() const;

    QCheckBox* CBMarcacao;
    QComboBox* EditCampo1;
    QCheckBox* CBUsarSegNivel;
    QWidget* PSegNivel;
    QComboBox* EditCampo2;
    QLineEdit* EditNum;
    QComboBox* EditOrdenacao;
    QComboBox* EditTipo;
    QCheckBox* CBLimitarLetras;
    QWidget* PQtdLetras;
    QLineEdit* EditQtdLetras;
    QPushButton* BBVer;

private:
    void CBUsarSegNivelClick();
    void CBLimitarLetrasClick();
};

class TFrameTiposEstat : public QFrame
{
    Q_OBJECT

public:
    static constexpr int kMaxEstatisticas = 99;

    explicit TFrameTiposEstat(QWidget* parent = nullptr);
    ~TFrameTiposEstat() override;

    // Registration, once by the host.
    void AdicionaCampo(const QString& nomeCampo, const QString& nomeDisplay,
                       const QString& criterioFrom, const QString& criterioWhere,
                       const QString& criterioGroupBy, const QString& areas, int nivelMinimo);
    void DefinePegaSQLBasico(TEventoPegaSQLBasico evento) { m_pegaSQLBasico = std::move(evento); }
    void DefineBancoDeDados(const QSqlDatabase& database) { m_db = database; }
    // How a chart window is shown (a child window of the main window).
    void DefineMostraJanela(std::function<void(QWidget*)> mostra) { m_mostra = std::move(mostra); }
    const CatalogoEstat& CamposEstatistica() const { return m_catalogo; }
    QSqlDatabase BancoDeDados() const { return m_db; }
    // The host's statement for a sender and level; throws db::Abort on a refusal.
    SQLBasicoEstat PegaSQLBasico(QObject* sender, int nivel) const;
    bool TemPegaSQLBasico() const { return bool(m_pegaSQLBasico); }

    // The panels, in creation order: a panel's position is its index.
    TFrameTipoEstat* AdicionaEstatistica();
    void RemoveEstatisticasMarcadas();
    void AtualizaBotoesLista();
    int Quantidade() const { return int(m_paineis.size()); }
    TFrameTipoEstat* Painel(int indice) const;
    int IndiceDe(const QObject* controle) const;
    DefinicaoEstat Definicao(int indice) const;

    bool ValidaEstatisticas(QString* mensagem, QWidget** controle) const;
    bool ValidaEstatistica(int indice, QString* mensagem, QWidget** controle) const;

    // The computation on statistic indice ("Idx fora dos limites" outside the list).
    QString MontaSQLEstatistica(int indice, const QString& sqlBasico, int niveis,
                                bool restringeTodos) const;
    std::unique_ptr<TListaDadosEstat> CalculaDadosEstatistica(int indice, const QString& sqlBasico,
                                                              const ArgumentosEstat& args) const;
    void PreencheDataSetEstatistica(db::MemoryDataSet& dataSet, int indice,
                                    const QString& sqlBasico, const ArgumentosEstat& args) const;

    // "Consultar..." of a panel: its chart in a new window.
    void VisualizaEstatistica(QObject* sender);

    QScrollArea* SBLista;
    QPushButton* BBMais;
    QPushButton* BBMenos;

private:
    void BBMaisMenosListaClick(QObject* botao);
    void verificaIndice(int indice) const;

    CatalogoEstat m_catalogo;
    TEventoPegaSQLBasico m_pegaSQLBasico;
    std::function<void(QWidget*)> m_mostra;
    QSqlDatabase m_db;
    QList<TFrameTipoEstat*> m_paineis;
    QVBoxLayout* m_lista;
};

} // namespace reldocentes
