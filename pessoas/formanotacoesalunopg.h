#pragma once

#include "frame/contexto.h"
#include "platform/db/querydataset.h"

#include <QString>
#include <QWidget>
#include <memory>

namespace Ui {
class TFormAnotacoesAlunoPG;
}

namespace pessoas {

// The one free-text note of an owner: a student's course link, a special
// enrolment or an external person. A small window on top of the others,
// freed when closed; several may be open at once.
class TFormAnotacoesAlunoPG : public QWidget
{
    Q_OBJECT

public:
    explicit TFormAnotacoesAlunoPG(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormAnotacoesAlunoPG() override;

    // The owner, set before AbreJanela; empty where it does not apply. An
    // external person is CodExaminadorExterno alone; a student CodPessoa with
    // NrSeqAlunoCursoPG, or with NrSeqAlunoDisciplinaPG.
    QString CodPessoa;
    QString NrSeqAlunoCursoPG;
    QString NrSeqAlunoDisciplinaPG;
    QString CodExaminadorExterno;

    // Loads the owner's note and shows it read-only.
    void AbreJanela();

    bool ExisteAnotacao() const { return m_existe; }

private:
    void Incluir();
    void Alterar();
    void Salvar();
    // Writes the note typed and reads the notes again, all inside the save.
    void Grava(const QString& texto, const QVariant& usuario);
    // After a stored note: the notes read again, or the note shown as saved.
    void VoltaAposGravar(const QString& texto);
    void Excluir();
    void Cancelar();
    void habilita(bool incluir, bool alterar, bool excluir, bool salvar, bool cancelar);
    void editaMemo();
    // The condition that names the owner's rows, with its bound values.
    QString condicaoDono(QVariantMap& valores) const;
    void seguraDono();

    std::unique_ptr<Ui::TFormAnotacoesAlunoPG> ui;
    frame::Contexto m_contexto;
    db::QueryDataSet m_notas; // the owner's notes as read, the first shown
    bool m_existe = false;
};

} // namespace pessoas
