#pragma once

#include "ensino/registroatividade.h"
#include "frame/abaregistro.h"

#include <QSqlDatabase>
#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace localiza {
class TLocalizaBDDialog;
}

namespace ensino {

class TFrameAtividade;

// The syllabus tab: the syllabus version the frame shows, a new one, its
// delete, and the first syllabus of a new activity.
class TAbaConteudo : public frame::TAbaRegistro
{
    Q_OBJECT

public:
    explicit TAbaConteudo(TFrameAtividade& frame);
    ~TAbaConteudo() override;

    bool Novo() override;
    bool Altera() override;
    bool Salva() override;
    bool Exclui() override;
    void Cancela() override;
    void AtualizaBotoes() const override;

    void Carrega();
    // A new activity's first syllabus, from its first version's start.
    void IniciaPrimeiro(int inicio);
    // The comparison of both pickers: from the bound while inserting, after
    // it while editing.
    QString FiltroPeriodoConteudo() const;

private:
    // The syllabus as stored.
    void Rele() override;
    void habilita();
    void escolhe(bool inicio);
    void historico();

    TFrameAtividade& m_frame;
    QSqlDatabase m_db;
    int m_inicio = 0;
    int m_fim = 0;
    bool m_tem = false;
    // The syllabus shown, as read.
    ConteudoProgramatico m_lido;

    QLineEdit* EditPeriodoInicio = nullptr;
    QLineEdit* EditPeriodoFim = nullptr;
    QToolButton* BtPeriodoInicio = nullptr;
    QToolButton* BtPeriodoFim = nullptr;
    QPlainTextEdit* MemoBibliografia = nullptr;
    QPlainTextEdit* MemoConteudo = nullptr;
    QPlainTextEdit* MemoAvaliacao = nullptr;
    QPlainTextEdit* MemoMetodoTrabalho = nullptr;
    QPushButton* BtHistorico = nullptr;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaPeriodo;
};

} // namespace ensino
