#pragma once

#include "frame/contexto.h"
#include "platform/db/sql.h"

#include <QDate>
#include <QDialog>
#include <QVariant>
#include <memory>

namespace Ui {
class TFormBolsasLocalizaBolsas;
}

namespace bolsas {

// The criteria of the scholarship list, one new dialog per search: ticked
// criteria joined by 'e' or 'ou'. It closes with OK (the list to build),
// with Novo (a new scholarship) or with neither.
class TFormBolsasLocalizaBolsas : public QDialog
{
    Q_OBJECT

public:
    enum class Resultado { Nenhum, Ok, Novo };

    TFormBolsasLocalizaBolsas(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormBolsasLocalizaBolsas() override;

    Resultado resultado() const { return m_resultado; }

    // The list's statement: the base text with the ticked criteria added,
    // their values bound, and the words that describe the list.
    struct Lista
    {
        QString sql;
        db::Params params;
        QString descricao;
    };
    Lista MontaSQL(const QString& base) const;

    void EscolhePrograma();
    void EscolheOrgao();
    void EscolhePessoa();

private:
    void ok();
    // The first failing check focuses its control and is shown; false then.
    bool passouConsistencia();
    void todasMudou(bool marcada);
    QDate data(const QWidget* edit) const;

    std::unique_ptr<Ui::TFormBolsasLocalizaBolsas> ui;
    frame::Contexto m_contexto;
    Resultado m_resultado = Resultado::Nenhum;
    // The in-memory record of the criteria.
    QVariant m_codPrograma, m_codOrgao, m_codPessoa;
};

} // namespace bolsas
