#pragma once

#include "frame/direitos.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>

class QMdiArea;
class QWidget;

namespace ui {
class DataSource;
}

namespace frame {

// The three states of a record window, in the order the toolbar's rules use.
enum class EstadoForm { Navegando = 0, Inclusao = 1, Edicao = 2 };

inline bool emEdicaoOuInclusao(EstadoForm estado)
{
    return estado != EstadoForm::Navegando;
}

// What the user may do in one application.
struct Direitos
{
    bool entrada = false;
    bool novo = false;
    bool alterar = false;
    bool excluir = false;
    bool operator==(const Direitos&) const = default;
};

// A record-toolbar button: turned on, turned off or left as it is.
enum class Botao { Desliga, Liga, Mantem };

constexpr Botao liga(bool ligado)
{
    return ligado ? Botao::Liga : Botao::Desliga;
}

// The record toolbar's buttons; a button not named is turned off.
struct BotoesBarra
{
    Botao novo = Botao::Desliga;
    Botao alterar = Botao::Desliga;
    Botao excluir = Botao::Desliga;
    Botao salvar = Botao::Desliga;
    Botao cancelar = Botao::Desliga;
    Botao localizar = Botao::Desliga;

    // While inserting or editing: save or cancel, nothing else.
    static BotoesBarra emEdicao() { return {.salvar = Botao::Liga, .cancelar = Botao::Liga}; }
    // While browsing: Novo, Alterar and Excluir as the rights allow.
    static BotoesBarra navegando(const Direitos& d, Botao localizar = Botao::Desliga)
    {
        return {.novo = liga(d.novo),
                .alterar = liga(d.alterar),
                .excluir = liga(d.excluir),
                .localizar = localizar};
    }
    bool operator==(const BotoesBarra&) const = default;
};

// The logged-in user, one value per run.
struct Usuario
{
    QString CodPessoa;
    QString Identificacao;
    QString Nome;
    int Grupo = 0;
    bool Gerencia = false; // a "gerencia" group enters every application
    bool EscopoTotal = false;
    bool UnicoOrgao = false;
    qlonglong CodOrgaoTrabalho = 0;
    QList<Permissao> Permissoes;

    Direitos direitos(const QString& codigo) const;
};

// What record windows need of the main window's toolbar and status bar.
class BarraRegistro
{
public:
    virtual ~BarraRegistro() = default;
    virtual void Estado_dos_Botoes(const BotoesBarra& botoes) = 0;
    // The record actions Novo, Alterar and Excluir follow the rights.
    virtual void AplicaDireitos(const Direitos& direitos) = 0;
    // The navigator drives the data source; disabled outside browse.
    virtual void ConfiguraBarra(ui::DataSource* dataSource) = 0;
    virtual void HabilitaNavegador(bool habilitado) = 0;
    virtual void Escreve_na_TitleBar(const QString& texto) = 0;
    virtual void Escreve_na_StatusBar(const QString& texto) = 0;
    virtual void ResetStatusBar() = 0;
    virtual int BuscaMdiChildCount() const = 0;
    // The area of the child windows; none outside a main window.
    virtual QMdiArea* mdiArea() const = 0;
    // Runs an action of the main window by its name, as a click would.
    virtual void Aciona(const QString& nomeAcao) = 0;
    // Brings forward the child window opened under the key, or opens make()'s.
    virtual void MostraJanela(const QString& chave, const std::function<QWidget*()>& make) = 0;
};

// What a window is given at construction: the user, the main connection and
// the toolbar. The user and the toolbar outlive the window.
struct Contexto
{
    const Usuario* usuario = nullptr;
    QSqlDatabase db;
    BarraRegistro* barra = nullptr;
};

} // namespace frame
