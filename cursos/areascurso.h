#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QWidget;

namespace db {
class DataSet;
}
namespace localiza {
class TLocalizaBDDialog;
}

namespace cursos {

class TDadosCurso;

// The course window's areas: the concentration areas of the course's program
// that the course takes, and the related knowledge areas. Holds what the
// pickers chose until the row is saved.
class TAreasCurso : public QObject
{
    Q_OBJECT

public:
    struct Controles
    {
        QWidget* areaConcentracao; // the chosen area's box
        QWidget* dataInicio;
    };

    TAreasCurso(TDadosCurso& dados, const Controles& controles, QWidget* janela);
    ~TAreasCurso() override;

    qlonglong CodProgramaArea() const { return m_codProgramaArea; }
    qlonglong CodAreaEscolhida() const { return m_codAreaEscolhida; }
    QString CodAreaConhecimento() const { return m_codAreaConhecimento; }
    QString NomeAreaConhecimento() const { return m_nomeAreaConhecimento; }
    // A new course area starts without a chosen area.
    void NovaArea();

    // The concentration areas of the course's program (only while a new
    // course area is entered), and the knowledge areas but the program's own.
    void EscolheAreaConcentracaoNaLista(qlonglong codProgramaCurso, qlonglong codCurso);
    void EscolheAreaConhecimentoNaLista(qlonglong codCurso);
    // False when the course already has the area (refused with a message).
    bool EscolheAreaConcentracao(qlonglong codPrograma, qlonglong codArea, const QString& nome,
                                 qlonglong codCurso);
    void EscolheAreaConhecimento(const QString& codigo, const QString& nome);

    // The checks before saving a concentration area (or a related area);
    // false (after its message, with the control to focus) refuses it.
    bool ConsisteAreaConcentracao(db::DataSet& area, QWidget*& controle) const;
    bool ConsisteAreaAfim(db::DataSet& area) const;

private:
    TDadosCurso& m_dados;
    Controles m_controles;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaNomeAreaConcentracao;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaNomeAreaConhecimento;
    qlonglong m_codProgramaArea = 0;
    qlonglong m_codAreaEscolhida = 0;
    QString m_codAreaConhecimento;
    QString m_nomeAreaConhecimento;
};

} // namespace cursos
