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

class TDadosPrograma;

// The program's identification in the program window: the unit of a new
// program (a unit of type 11 that is no program yet, with its address) and
// the program's knowledge area.
class TIdentificacaoPrograma : public QObject
{
    Q_OBJECT

public:
    TIdentificacaoPrograma(TDadosPrograma& dados, QWidget* janela);
    ~TIdentificacaoPrograma() override;

    void EscolheUnidadeNaLista();
    void EscolheUnidade(db::DataSet& orgao);
    void EscolheAreaNaLista();
    void EscolheArea(const QString& codigo, const QString& nome);

private:
    TDadosPrograma& m_dados;
    QWidget* m_janela;
    std::unique_ptr<localiza::TLocalizaBDDialog> m_localizaOrgao;
};

} // namespace cursos
