#pragma once

#include "frame/contexto.h"

#include <QWidget>
#include <memory>

class QLayout;

namespace localiza {
class TLocalizaBDDialog;
}
namespace ui {
class DataSource;
}
namespace Ui {
class TAbaAvaliacaoPrograma;
}

namespace cursos {

class TDadosPrograma;

// The program window's evaluations page: the history of the program's
// external evaluations, by dates or, for the evaluator that grades by years,
// by years. The window's record toolbar drives its dataset.
class TAbaAvaliacaoPrograma : public QWidget
{
    Q_OBJECT

public:
    using EstadoForm = frame::EstadoForm;

    TAbaAvaliacaoPrograma(TDadosPrograma& dados, ui::DataSource* fonte, QWidget* parent = nullptr);
    ~TAbaAvaliacaoPrograma() override;

    // Where the window puts the evaluation's instrument editor.
    QLayout* LugarDiploma() const;
    QWidget* Grade() const;
    QWidget* BotaoOrgaoAvaliador() const;

    // The page is shown: columns, panels and years of the current row.
    void Mostra();
    // The controls of the state that only this page has.
    void AlteraEstado(EstadoForm estado);
    // After the ancestor's insertion: a new evaluation is by years.
    void NovaAvaliacao();

    void EscolheOrgaoAvaliador(qlonglong codigo, const QString& nome);
    void EscolheAnoInicio(int ano);
    void EscolheAnoFim(int ano);
    QString AnoInicio() const;
    QString AnoFim() const;

private:
    void paineisPorOrgao();
    void mostraAnos();
    void botaoOrgaoAvaliador();
    void botaoAnoInicio();
    void botaoAnoFim();

    std::unique_ptr<Ui::TAbaAvaliacaoPrograma> ui;
    TDadosPrograma& m_dados;
    std::unique_ptr<localiza::TLocalizaBDDialog> m_localizaAno;
};

} // namespace cursos
