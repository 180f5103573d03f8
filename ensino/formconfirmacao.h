#pragma once

#include <QDialog>
#include <QSqlDatabase>
#include <QString>
#include <memory>

namespace Ui {
class TFormConfirmacao;
}

namespace ensino {

// Asks for and deletes the last version of an activity's data or syllabus.
// After it ran, Excluiu says a version went, and ExcluiuAtividade that it was
// the activity's only version and the activity went with it.
class TFormConfirmacao : public QDialog
{
    Q_OBJECT

public:
    enum class Tabela { Atividade, Conteudo };

    TFormConfirmacao(QSqlDatabase database, qlonglong atividade, int inicioUltima, Tabela tabela,
                     QWidget* parent = nullptr);
    ~TFormConfirmacao() override;

    // The period the message names.
    void inicio(const QString& texto);

    bool Excluiu = false;
    bool ExcluiuAtividade = false;

private:
    void Sim();

    std::unique_ptr<Ui::TFormConfirmacao> ui;
    QSqlDatabase m_db;
    qlonglong m_atividade;
    int m_inicio;
    Tabela m_tabela;
};

} // namespace ensino
