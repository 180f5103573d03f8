#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QLineEdit;
class QToolButton;
class QWidget;

namespace localiza {
class TLocalizaBDDialog;
}
namespace ui {
class DBGrid;
}

namespace cursos {

class TDadosCurso;

// The course window's evaluation history: the evaluating unit, and either
// the years of a CAPES evaluation (unit 727, chosen in the year list) or the
// dates of another one; the grade is typed in capitals.
class TAvaliacaoCurso : public QObject
{
    Q_OBJECT

public:
    struct Controles
    {
        QLineEdit* orgao;
        QToolButton* botaoOrgao;
        QLineEdit* anoInicio;
        QToolButton* botaoAnoInicio;
        QLineEdit* anoFim;
        QToolButton* botaoAnoFim;
        QLineEdit* dataInicio;
        QLineEdit* dataFim;
        QLineEdit* conceito;
        QWidget* painelAnos;
        QWidget* painelDatas;
        ui::DBGrid* grade; // its data source's rows
    };

    TAvaliacaoCurso(TDadosCurso& dados, const Controles& controles, QWidget* janela);
    ~TAvaliacaoCurso() override;

    // The choices of the pickers, into the evaluation being edited.
    void EscolheOrgao(qlonglong codOrgao, const QString& sigla);
    void EscolheAnoInicio(int ano);
    void EscolheAnoFim(int ano);

    // The panel of the row's unit, with the years of its dates; shown as
    // the row changes, and again when the window returns to browse (a save,
    // Cancelar): years chosen and not saved are not kept.
    void MostraAnos();
    // A new evaluation starts without years.
    void LimpaAnos();
    // The checks before a save; false (after its message, with the control
    // to focus) refuses it.
    bool Consiste(QWidget*& controle) const;

private:
    void botaoOrgao();
    void botaoAnoInicio();
    void botaoAnoFim();
    // Unit 727 is evaluated by years, the others by dates.
    void paineis(bool preencheAnos);

    TDadosCurso& m_dados;
    Controles m_controles;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaOrgao;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaAno;
};

} // namespace cursos
