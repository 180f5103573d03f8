#pragma once

#include "platform/db/dataset.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <memory>

class QWidget;

namespace localiza {
class TLocalizaBDDialog;
}
namespace ui {
class DataSource;
}
namespace Ui {
class TFormCursoEspecializacao;
}

namespace cursos {

class TFormCursoEspecializacao;

// The course record of the lato-sensu course window: the course with its
// editions, the coordinators of each edition and the related areas, their
// checks and writes. A new course waits in the cache until its first edition
// is saved through the window's save, and both are written together, so that
// no course is stored without an edition.
class TRegistroCursoLato : public QObject
{
    Q_OBJECT

public:
    TRegistroCursoLato(TFormCursoEspecializacao& janela, Ui::TFormCursoEspecializacao& controles);
    ~TRegistroCursoLato() override;

    // The course and edition datasets' fields, keys and hooks.
    void Monta();
    ui::DataSource* FonteCurso() const { return m_fonteCurso; }
    ui::DataSource* FonteEdicao() const { return m_fonteEdicao; }
    // The controls' own rules and buttons, once they are bound.
    void LigaControles();

    qlonglong CodCurso() const { return m_codCurso; }
    void MudaCurso(qlonglong codCurso) { m_codCurso = codCurso; }

    bool ConsisteCurso(QWidget*& controle, QString& mensagem);
    bool ConsisteEdicao(QWidget*& controle, QString& mensagem);
    bool ConsisteCoordenador(QWidget*& controle, QString& mensagem);
    void AntesPostCurso();
    void AntesPostEdicao();

    // A new edition is named after the latest one, or after the course.
    void PreparaNovaEdicao();
    void IncluiArea();
    void ExcluiArea();

    // The new course is posted to the cache, not written: its first edition
    // is typed next.
    void GuardaCursoNovo();
    bool CursoPendente() const { return m_cursoPendente; }
    // Writes the pending course inside the first edition's transaction.
    void GravaCursoPendente();
    // The first edition was written with it.
    void ConfirmaCursoPendente();
    // Drops the new course waiting for its first edition.
    void DesfazCursoPendente();

private:
    void montaCurso();
    void montaEdicao();
    void QueryCursoNewRecord(db::DataSet& q);
    db::UpdateAction QueryCursoUpdateRecord(db::DataSet& q, db::UpdateKind tipo);
    void QueryEdicaoNewRecord(db::DataSet& q);
    db::UpdateAction QueryEdicaoUpdateRecord(db::DataSet& q, db::UpdateKind tipo);
    void CursoSegueUltimaEdicao(qlonglong codCurso);
    bool processoValido(const QString& numero) const;
    void RxDBComboEdit2ButtonClick();
    void BotaoCoordenadorClick();
    QSqlDatabase base() const;

    TFormCursoEspecializacao& m_janela;
    Ui::TFormCursoEspecializacao& m_ui;
    ui::DataSource* m_fonteCurso = nullptr;
    ui::DataSource* m_fonteEdicao = nullptr;
    std::unique_ptr<localiza::TLocalizaBDDialog> m_localizaCoordenador;
    qlonglong m_codCurso = 0;
    // A new course posted to the cache but not written: its first edition is
    // being typed.
    bool m_cursoPendente = false;
    QString m_nomeNovaEdicao;
};

} // namespace cursos
