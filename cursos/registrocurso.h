#pragma once

#include "frame/contexto.h"

#include <QObject>
#include <QString>

class QLineEdit;

namespace diplomalegal {
class TDBDiplomaLegal;
}

namespace cursos {

class TDadosCurso;
class TFormCursoPG;

// The course record itself in the course window: its CURSOPG row with its
// CURSOQORVA row, edited on the tabs "Curso" and "Titulação", the course and
// level shown, the window's title, and the save that writes both rows with
// the course's legal instrument.
class TRegistroCurso : public QObject
{
    Q_OBJECT

public:
    struct Controles
    {
        QLineEdit* nivel;                       // the level's name
        QLineEdit* nome;                        // the course's name
        diplomalegal::TDBDiplomaLegal* diploma; // the course's act
    };

    TRegistroCurso(TFormCursoPG& janela, TDadosCurso& dados, const Controles& controles);

    // The window's plain title; the course shown follows it.
    static QString Titulo();

    qlonglong CodCurso() const { return m_codCurso; }
    qlonglong CodNivelCurso() const { return m_codNivelCurso; }

    // Opens the course (0: none, for a new one), and its program.
    void Carrega(qlonglong codCurso);
    // What each state means on the tabs "Curso" and "Titulação".
    void EstadoCurso(frame::EstadoForm estado);
    void EstadoTitulacao(frame::EstadoForm estado);
    // A new course is within the university and taught in person.
    void ValoresIniciais();
    // The save of both tabs: the instrument, the course and its CURSOQORVA
    // row in one transaction, then the course read again (MostraSalvo). A
    // write that fails is said with its cause and the window browses the
    // course typed, kept in the cache and not applied: the next Alterar and
    // Salvar store it.
    void Salva();
    // The course as its save stored it read again, browsing: after the save,
    // and once more when that failed after the commit (the next reading
    // opens a lost connection again).
    void MostraSalvo();

private:
    TFormCursoPG& m_janela;
    TDadosCurso& m_dados;
    Controles m_controles;
    qlonglong m_codCurso = 0;
    qlonglong m_codNivelCurso = 0;
};

} // namespace cursos
