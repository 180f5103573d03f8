#pragma once

#include "frame/formancestral.h"
#include "platform/db/querydataset.h"
#include "platform/ui/datasource.h"

#include <QDate>
#include <QDialog>
#include <QSet>
#include <memory>
#include <optional>

class QLineEdit;
class QPushButton;

namespace ui {
class DBGrid;
}

namespace credenciamento {

// "Selecione um intervalo de datas": the request dates of the lists; a box
// left blank sets no limit.
class TFormSelData : public QDialog
{
    Q_OBJECT

public:
    explicit TFormSelData(QWidget* parent = nullptr);

    // Valid dates only; empty when not typed or the dialog was cancelled.
    std::optional<QDate> Inicio() const;
    std::optional<QDate> Fim() const;

private:
    QLineEdit* m_inicio;
    QLineEdit* m_fim;
};

// "Impressão": the requests awaiting the Chamber with their reviewers'
// statements (or, for the programs' answers, the requests in diligence the
// program answered last), those whose latest statement is closed and tied to
// no diligence marked; a click unmarks or marks a row. The marked requests
// are printed one by one, or listed.
class TFormImprimeDiligencia : public frame::TFormAncestral
{
    Q_OBJECT

public:
    explicit TFormImprimeDiligencia(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormImprimeDiligencia() override;

    std::optional<QDate> PeriodoInicio;
    std::optional<QDate> PeriodoFim;
    bool ImprimeRespostas = false;

    void AbreQuery();
    bool Marcado(qlonglong codigo) const { return m_marcados.contains(codigo); }

    db::QueryDataSet Query1;
    ui::DataSource DSQuery1;

protected:
    void FormActivate() override;

private:
    void ImprimePareceres();
    void ImprimeLista();
    void Alterna();
    QList<qlonglong> MarcadosEmOrdem();
    // Refuses (util::PeerError) when a marked request is no longer in the
    // state or turn the list read it in.
    void ExigeMarcadosComoListados();

    ui::DBGrid* m_grade;
    QSet<qlonglong> m_marcados;
};

} // namespace credenciamento
