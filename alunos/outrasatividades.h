#pragma once

#include "frame/contexto.h"
#include "platform/db/querydataset.h"

#include <QObject>
#include <QVariant>
#include <memory>

class QWidget;

namespace Ui {
class TFrameAcompanhaAtividadeEnsino;
class TOutrasAtividades;
} // namespace Ui

namespace alunos {

class TFrameAcompanhaAtividadeEnsino;

// The rules of the activities besides the thesis project: individual works,
// qualifying exams, teaching internships, publications and recitals. Their
// rows are written by the frame's update-record steps; this adds what each
// kind checks, picks and derives while a person edits it, and its committee.
class TOutrasAtividades : public QObject
{
    Q_OBJECT

public:
    TOutrasAtividades(const frame::Contexto& contexto, TFrameAcompanhaAtividadeEnsino& atividades,
                      Ui::TFrameAcompanhaAtividadeEnsino& aba);
    ~TOutrasAtividades() override;

    // The checks of the kind whose list is given, in order; false with the
    // message (and the control to show) refuses the save. Null for the
    // project, whose rules are elsewhere.
    bool Consiste(db::DataSet& lista, QWidget*& controle, QString& mensagem);
    // The kinds' own controls for the state of the student window.
    void AlteraEstado(frame::EstadoForm estado);

private:
    std::unique_ptr<Ui::TOutrasAtividades> ui;

public:
    // Every examiner of every committee of the current work or exam.
    db::QueryDataSet QueryExaminadorTrabalho;
    db::QueryDataSet QueryExaminadorExame;

private:
    void AbreExaminadores(db::QueryDataSet& examinadores, db::DataSet& lista);
    void Banca(db::QueryDataSet& lista, const char* vazia);
    void EscolhePeriodoMatricula();
    void EscolheOrientador();
    void EscolhePeriodoAtividade();
    bool EscolhePeriodo(const char* nome, const QString& de, const QString& onde,
                        const char* codigo, const char* texto);
    void EscolheAtividade();
    void EscolheSituacao();
    void EscolheConceitoEstagio();
    void EscolheConceitoPublicacao();
    void EscolheDiplomaLegal();
    bool duplicado(db::DataSet& estagio);
    bool podeEscolher(db::DataSet& lista) const;

    frame::Contexto m_contexto;
    TFrameAcompanhaAtividadeEnsino& m_atividades;
    Ui::TFrameAcompanhaAtividadeEnsino& aba; // the frame's tabs
    // The internship's situation and grade as last accepted, put back when a
    // choice is refused.
    QVariant m_situacao;
    QVariant m_conceito;
};

} // namespace alunos
