#pragma once

#include <QObject>
#include <QString>
#include <memory>

namespace localiza {
class TLocalizaBDDialog;
}
namespace ui {
class DBGrid;
}

namespace cursos {

class TDadosPrograma;

// The program window's associated units: the active units of the kinds that
// may be associated, not yet associated with the program, the dates of each
// association and their checks.
class TUnidadesPrograma : public QObject
{
    Q_OBJECT

public:
    TUnidadesPrograma(TDadosPrograma& dados, ui::DBGrid* grade, QObject* janela);
    ~TUnidadesPrograma() override;

    // The list of the program's units, opened when first shown.
    void Mostra();
    // The unit search, and its choice into the association being entered.
    void EscolheNaLista();
    void Escolhe(qlonglong codigo, const QString& nome);
    // The checks before a save; false after its message.
    bool Consiste() const;

private:
    TDadosPrograma& m_dados;
    ui::DBGrid* m_grade;
    std::unique_ptr<localiza::TLocalizaBDDialog> m_localiza;
};

} // namespace cursos
