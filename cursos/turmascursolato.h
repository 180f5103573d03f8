#pragma once

#include "frame/contexto.h"

#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <array>

class QWidget;

namespace db {
class DataSet;
}

namespace ui {
class DataSource;
}
namespace Ui {
class TFormCursoEspecializacao;
}

namespace cursos {

class TFormCursoEspecializacao;

// The classes of the lato-sensu course window: the classes of the edition in
// view with the counts of their students, the key of a new class, its checks
// and the refusals of a class that holds students.
class TTurmasCursoLato : public QObject
{
    Q_OBJECT

public:
    TTurmasCursoLato(TFormCursoEspecializacao& janela, Ui::TFormCursoEspecializacao& controles);

    // The class dataset's fields, key and hooks, the students' counts and the
    // controls' own events.
    void Monta();
    ui::DataSource* Fonte() const { return m_fonte; }

    // Opens the classes of the edition in view with their counts, on the
    // class the window was asked to show.
    void Abre();
    void RefazAlunos();
    // The counts and lists of the class in view.
    void MostraTurma();
    void AlteraEstado(frame::EstadoForm estado);

    // The key of a new class: false, after a warning, when none is free.
    bool PreparaInclusao();
    bool Consiste(QWidget*& controle, QString& mensagem);
    // Inside the saving transaction.
    void AntesPost(bool inclusao);
    bool ExclusaoPermitida(QString& mensagem);

    // The first class of the course (edition 0: every edition) holding
    // students: false with the refusal's text.
    bool SemAlunos(qlonglong edicao, QString& mensagem) const;
    static void ExcluiSemAlunos(const QSqlDatabase& base, qlonglong codCurso, qlonglong edicao);

private:
    void QueryTurmaNewRecord(db::DataSet& q);
    void DataInicioChange();
    void DataFimChange();
    void CidadeExit();
    QString proximaChaveTurma();
    QSqlDatabase base() const;
    static QString MensagemTurmaComAlunos(qlonglong alunos);
    static QString MensagemSemChaveTurma();

    TFormCursoEspecializacao& m_janela;
    Ui::TFormCursoEspecializacao& m_ui;
    ui::DataSource* m_fonte = nullptr;
    QString m_chaveNovaTurma;
    bool m_corrigindoData = false;
    // Students who left each class: by class end (30), with certificate (27), other.
    QHash<QString, std::array<qlonglong, 3>> m_naoAtivos;
};

} // namespace cursos
