#pragma once

// The searches of the grade windows: a program, an academic period and a
// class of the program's stricto sensu activities.

#include "components/localiza/camposconsulta.h"
#include "components/localiza/localizabd.h"

#include <QSqlDatabase>
#include <memory>

class QLineEdit;
class QToolButton;
class QWidget;

namespace ensino {

// The programs (NomeOrgao, CodPrograma, SiglaOrgao, CodOrgao, NomeConsulta)
// by name; joined with the rights table unless escopoTotal, the application's
// code bound as :Aplicacao.
QStringList SqlProgramasConceitos(bool escopoTotal);

// The programs; a user without full scope sees only those the rights table
// gives under the application (or "gerencia").
std::unique_ptr<localiza::TLocalizaBDDialog> PesquisaProgramaConceitos(const QSqlDatabase& database,
                                                                       QObject* dono,
                                                                       bool escopoTotal,
                                                                       const QString& aplicacao);

// The classes of the program (:CodOrgao) offered in the period (:Periodo),
// with the version's name and code valid then; restricted by the rights
// table (the code bound as :Aplicacao) unless aplicacao is empty; by code or
// by name.
std::unique_ptr<localiza::TLocalizaBDDialog> PesquisaTurmaConceitos(const QSqlDatabase& database,
                                                                    QObject* dono,
                                                                    const QString& aplicacao,
                                                                    bool porSigla);

// The periods in which the program's (:CodOrgao) stricto sensu activities
// have classes, newest first.
std::unique_ptr<localiza::TLocalizaBDDialog> PesquisaPeriodoTurmas(const QSqlDatabase& database,
                                                                   QObject* dono);

// The period's text ("2024/1") as a select item named PeriodoLetivo of the
// periods PL, and the search column that shows and finds it.
QString ColunaPeriodoLetivo();
localiza::Campo CampoPeriodoLetivo();

// A report's choice of a program, one of its periods with classes and
// optionally one class, made through the three searches from a window's
// boxes and their buttons.
class EscolhaTurmaPrograma
{
public:
    struct Caixas
    {
        QLineEdit* programa;
        QToolButton* botaoPrograma;
        QLineEdit* periodo;
        QToolButton* botaoPeriodo;
        QLineEdit* atividade;
        QToolButton* botaoAtividade;
        QLineEdit* turma;
    };
    // Without full scope the searches keep to the rights under the application.
    EscolhaTurmaPrograma(const QSqlDatabase& database, QWidget* janela, bool escopoTotal,
                         const QString& aplicacao, bool turmaPorSigla, const Caixas& caixas);
    ~EscolhaTurmaPrograma();

    void Programa(qlonglong orgao, const QString& nome);
    qlonglong orgao() const { return m_orgao; }
    qlonglong periodo() const { return m_periodo; }
    // Zero unless a class is in the activity box.
    qlonglong atividade() const;
    QString turma() const { return m_turma; }
    qlonglong nrSeqTurma() const { return m_nrSeqTurma; }

    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaPrograma;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaPeriodo;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaTurma;

private:
    void EditProgramaButtonClick();
    void EditPeriodoButtonClick();
    void EditAtividadeButtonClick();

    Caixas m_caixas;
    QString m_aplicacao;
    qlonglong m_orgao = -1;
    qlonglong m_periodo = -1;
    qlonglong m_atividade = 0;
    QString m_turma;
    qlonglong m_nrSeqTurma = 0;
};

} // namespace ensino
