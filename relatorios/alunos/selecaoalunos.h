#pragma once

// What the student report selection windows share: their radio groups,
// date ranges and sort group, and the program, course and student picks
// kept to the units the user may manage for the window's code.

#include "frame/selecaorelatorio.h"

#include <QList>
#include <QString>

class QBoxLayout;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace components {
class TPanelOrdenacao;
}

namespace relalunos {

class TFormSelecaoAlunos : public frame::TFormSelecaoRelatorio
{
    Q_OBJECT

protected:
    using TFormSelecaoRelatorio::TFormSelecaoRelatorio;

    static QRadioButton* Opcao(const QString& nome, const QString& texto);
    // A radio group: a box holding the items in that many columns.
    static QGroupBox* GrupoOpcoes(QWidget* pai, const QString& nome, const QString& titulo,
                                  const QList<QRadioButton*>& itens, int colunas);
    // A range "De:" ... "a" ... in a box, its edits in the box's first row.
    QGroupBox* GrupoDatas(const char* nome, const QString& titulo, QLineEdit*& de, QLineEdit*& ate,
                          const char* nomeDe, const char* nomeAte);
    // "Classificar por:" with the window's sort entries.
    components::TPanelOrdenacao* GrupoClassificacao(QBoxLayout* layout, const QStringList& lista,
                                                    int altura);

    // The picks: the chosen name into the edit and the codes into the fields.
    void EscolhePrograma(QLineEdit* edit, qlonglong* orgao, bool carregaAoAbrir);
    void EscolheCursoStricto(QLineEdit* edit, qlonglong* curso, qlonglong* orgao,
                             bool carregaAoAbrir);
    // The students of the level scope ('S' or 'L') that also meet the
    // conditions, their values bound with the rights code.
    void EscolheAluno(QLineEdit* edit, QChar ambito, const QString& condicoes,
                      const db::Params& valores, qlonglong* pessoa, qlonglong* curso,
                      qlonglong* nrSeq);
};

} // namespace relalunos
