#pragma once

#include "frame/contexto.h"
#include "platform/db/querydataset.h"

#include <QDate>
#include <QDialog>
#include <QWidget>
#include <memory>

namespace Ui {
class TFrameBancaProjeto;
}
namespace ui {
class DataSource;
}

namespace ensino {

// The enrolment row a project committee belongs to.
struct MatriculaProjeto
{
    qlonglong CodPessoa = 0;
    qlonglong NrSeqAlunoCursoPG = 0;
    qlonglong NrSeqAcompanhaAtividade = 0;
    qlonglong NrSeqHistoricoProjeto = 0;
    qlonglong PeriodoLetivoValidade = 0;
    // The enrolment window's row of it, which a new committee is linked
    // through: the link is written only while the row holds what the window
    // read.
    db::DataSet* Linha = nullptr;
};

// The examiners of the project committee ('P') linked to a thesis
// enrolment: added and removed in the cache, written with the committee
// (created when the enrolment has none) in one transaction.
class TFrameBancaProjeto : public QWidget
{
    Q_OBJECT

public:
    explicit TFrameBancaProjeto(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFrameBancaProjeto() override;

    // Lists the examiners of the enrolment's committee, with its date and
    // opinion; pending changes of another enrolment are dropped.
    void Carrega(const MatriculaProjeto& matricula);
    // The enrolment's project committee; 0 when it has none.
    qlonglong NrSeqBanca(const MatriculaProjeto& matricula) const;
    // Writes the committee (new: numbered after the student's largest of any
    // type, with the date and opinion typed), the enrolment's link and the
    // examiners. False, with the reason shown and nothing written, when the
    // date is missing, another desk made the committee since the dialog read
    // the enrolment or removed the one read, or the database refuses. True
    // once stored, also when the committee could not be read again after the
    // commit (told as saved: another OK would make a second one).
    bool Salva();
    // A save linked the enrolment to the committee it made.
    bool Ligou() const { return m_ligou; }

    void SpeedButton1Click();
    void SpeedButton2Click();

private:
    std::unique_ptr<Ui::TFrameBancaProjeto> ui;

public:
    db::QueryDataSet QueryExaminador;
    // The enrolment's committee as read; empty when it has none.
    db::QueryDataSet QueryBanca;

private:
    void leBanca();
    // Holds the committee read as read: its removal since is said as such,
    // any other change of it refused as another desk's.
    void exigeBancaLida();
    db::UpdateAction aplicaExaminador(db::DataSet& q, db::UpdateKind tipo);
    // The date typed; null when blank, invalid when not a date.
    QDate dataDefesa(bool& vazia) const;

    frame::Contexto m_contexto;
    ui::DataSource* m_fonte = nullptr;
    MatriculaProjeto m_matricula;
    // The committee the enrolment pointed to when read; 0 none.
    qlonglong m_bancaLida = 0;
    bool m_ligou = false;
    // During the save: the committee and the time the examiners are stamped with.
    qlonglong m_bancaSalvando = 0;
    QDateTime m_agora;
};

// "Banca Projeto": the committee frame of the thesis enrolment shown.
class TFormBancaProjeto2 : public QDialog
{
    Q_OBJECT

public:
    explicit TFormBancaProjeto2(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormBancaProjeto2() override;

    // Loads the enrolment's committee and runs the dialog.
    int Mostra(const MatriculaProjeto& matricula);

    TFrameBancaProjeto* FrameBancaProjeto1 = nullptr;

private:
    void BitBtn1Click();
};

} // namespace ensino
