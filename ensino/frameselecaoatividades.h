#pragma once

// The two-list editor that enrols one student in the classes of one organ's
// activities for one academic period. The host window chooses the student,
// the organ and the period, sets the fields below, calls CarregaAluno, and
// on its Save calls SalvaMatricula; moves live only in the lists until then.

#include "frame/contexto.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <memory>

namespace frame {
class TFormAncestral;
}

namespace ensino {

// One row of either list.
struct TurmaDaLista
{
    QString SiglaAtividadeEnsino;
    QString NomeAtividadeEnsino;
    QString CodTurma;
    qlonglong CodAtividadeEnsino = 0;
    int NrSeqTurma = 0;
};

class TFrameSelecaoAtividades : public QWidget
{
    Q_OBJECT

public:
    explicit TFrameSelecaoAtividades(frame::TFormAncestral& janela, QWidget* parent = nullptr);
    ~TFrameSelecaoAtividades() override;

    // Set by the host before loading.
    QString CodPessoa;
    QString CodOrgao;         // the organ whose activities' classes are listed
    QString CodCurso;         // handed to the receipt
    qlonglong NrSeqAluno = 0; // course link, or the special link in special mode
    bool AlunoEspecial = false;

    // Kept per host window, not shared between windows.
    QString PeriodoSelecionado; // seven-digit period code
    bool ModoOutroPrograma = false;
    bool EmitirComprovante = false;

    // Loads both lists for the student.
    void CarregaAluno();
    void CarregaListas();
    // Empties both lists.
    void LimpaListas();
    // Writes the difference in one transaction, then the receipt
    // (0 preview, 1 print, 2 none). False when refused or failed (the
    // message was shown, nothing written, the lists keep their content).
    bool SalvaMatricula(int opcaoComprovante);
    // Before the host closes: false when the lists differ from the
    // database and the person answered No to the warning.
    bool VerificaAlteracoes();

    const QList<TurmaDaLista>& Disponiveis() const;
    const QList<TurmaDaLista>& Selecionadas() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace ensino
