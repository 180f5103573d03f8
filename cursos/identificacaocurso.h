#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace localiza {
class TLocalizaBDDialog;
}

namespace cursos {

class TDadosCurso;

// The course's identification in the course window: its level, its program
// and, for an interinstitutional course, the person responsible.
class TIdentificacaoCurso : public QObject
{
    Q_OBJECT

public:
    // aoEscolherPrograma receives the program written into the course.
    TIdentificacaoCurso(TDadosCurso& dados, QWidget* janela,
                        std::function<void(qlonglong codPrograma)> aoEscolherPrograma);
    ~TIdentificacaoCurso() override;

    // The pickers' lists and their choices, into the course being edited.
    void NivelNaLista();
    void ProgramaNaLista();
    void ResponsavelNaLista();
    void EscolheNivel(qlonglong codigo, const QString& nome);
    void EscolhePrograma(qlonglong codPrograma, qlonglong codOrgao, const QString& nomeOrgao);
    void EscolheResponsavel(qlonglong codPessoa, const QString& nome);

private:
    TDadosCurso& m_dados;
    std::function<void(qlonglong)> m_aoEscolherPrograma;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaNivelCurso;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaPrograma;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaPessoa;
};

} // namespace cursos
