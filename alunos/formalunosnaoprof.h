#pragma once

#include <QSqlDatabase>
#include <QWidget>
#include <memory>

namespace Ui {
class TFormAlunosNaoProf;
}

namespace alunos {

// The students a proficiency batch skipped because they already have a
// result in the language on the test date; shown without blocking.
class TFormAlunosNaoProf : public QWidget
{
    Q_OBJECT

public:
    explicit TFormAlunosNaoProf(QSqlDatabase database, QWidget* parent = nullptr);
    ~TFormAlunosNaoProf() override;

    // Adds the person's name to the list.
    void IncluiAluno(qlonglong codPessoa);
    int Quantidade() const;
    QStringList Nomes() const;

private:
    QSqlDatabase m_db;
    std::unique_ptr<Ui::TFormAlunosNaoProf> ui;
};

} // namespace alunos
