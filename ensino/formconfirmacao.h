#pragma once

#include "ensino/registroatividade.h"

#include <QDialog>
#include <QSqlDatabase>
#include <QString>
#include <memory>

namespace Ui {
class TFormConfirmacao;
}

namespace ensino {

// Asks for and deletes the last version of an activity's data or syllabus,
// as the window read it. After it ran, Excluiu says a version went, and
// ExcluiuAtividade that it was the activity's only version and the activity
// went with it.
class TFormConfirmacao : public QDialog
{
    Q_OBJECT

public:
    enum class Tabela { Atividade, Conteudo };

    TFormConfirmacao(QSqlDatabase database, const VersaoAtividade& ultima,
                     QWidget* parent = nullptr);
    TFormConfirmacao(QSqlDatabase database, const ConteudoProgramatico& ultimo,
                     QWidget* parent = nullptr);
    ~TFormConfirmacao() override;

    // The period the message names.
    void inicio(const QString& texto);

    bool Excluiu = false;
    bool ExcluiuAtividade = false;

private:
    void Sim();

    TFormConfirmacao(QSqlDatabase database, Tabela tabela, QWidget* parent);

    std::unique_ptr<Ui::TFormConfirmacao> ui;
    QSqlDatabase m_db;
    Tabela m_tabela;
    VersaoAtividade m_versao;
    ConteudoProgramatico m_conteudo;
};

} // namespace ensino
