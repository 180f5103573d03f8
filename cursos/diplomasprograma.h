#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QLayout;
class QWidget;

namespace db {
class DataSet;
}
namespace diplomalegal {
class TDBDiplomaLegal;
}
namespace ui {
class DataSource;
}

namespace cursos {

class TDadosPrograma;

// The legal instruments of the program window: the program's act (kind 5)
// and the evaluation's (kind 20). An instrument is written in the save of
// the row that names it; one the row no longer names goes in the same
// transaction when nothing else refers to it.
class TDiplomasPrograma : public QObject
{
    Q_OBJECT

public:
    TDiplomasPrograma(TDadosPrograma& dados, QWidget* janela);

    // The editor of the row's instrument, placed in the layout.
    diplomalegal::TDBDiplomaLegal* Cria(QLayout* lugar, ui::DataSource* fonte, const char* nome,
                                        const char* tipo);
    // The issuing units offered: every one, or those the user manages.
    void DefineEscopo(bool escopoTotal);

    // Inside the save, before the row's post: the instrument of the editor
    // bound to the row is written and its key put into the row.
    void AntesDoPost(db::DataSet& linha);
    // After the row was applied: the instrument it named before goes.
    void DepoisDeAplicar(db::DataSet& linha);
    void Esquece() { m_anterior.clear(); }

    // A row's blank instrument key is stored as null.
    static void ChaveEmBrancoNula(db::DataSet& linha);

private:
    diplomalegal::TDBDiplomaLegal* editorDe(const db::DataSet& linha) const;

    TDadosPrograma& m_dados;
    QWidget* m_janela;
    QList<diplomalegal::TDBDiplomaLegal*> m_editores;
    // The instrument key the row named before its save.
    QString m_anterior;
};

} // namespace cursos
