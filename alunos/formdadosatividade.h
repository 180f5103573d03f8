#pragma once

#include "alunos/historicoaluno.h"

#include <QSqlDatabase>
#include <QWidget>
#include <memory>

namespace Ui {
class TFormDadosAtividade;
}

namespace alunos {

// "Dados Atividade": what is recorded of one item of the history editor that
// is not a class (a student activity, an external activity, a language test),
// with the unit, course and level of the link it comes from.
class TFormDadosAtividade : public QWidget
{
    Q_OBJECT

public:
    explicit TFormDadosAtividade(const QSqlDatabase& base, QWidget* parent = nullptr);
    ~TFormDadosAtividade() override;

    // Shows the item of the person's link (the origin link, or the chosen
    // one for items from outside).
    void Mostra(qlonglong codPessoa, qlonglong nrSeqAlunoCurso, const historico::Item& item);

private:
    void Dado(int linha, const QString& rotulo, const QString& valor);

    QSqlDatabase m_db;
    std::unique_ptr<Ui::TFormDadosAtividade> ui;
};

} // namespace alunos
