#pragma once

#include <QDialog>
#include <QSqlDatabase>
#include <QVariant>
#include <memory>

namespace Ui {
class TFormExaminador;
}
namespace db {
class DataSet;
}

namespace alunos {

// One examiner row ("Examinador"): examiner, grade and approval, written back
// to the caller's row being edited or inserted on "Confirma"; any other close
// cancels that row's pending change.
class TFormExaminador : public QDialog
{
    Q_OBJECT

public:
    explicit TFormExaminador(const QSqlDatabase& base, QWidget* parent = nullptr);
    ~TFormExaminador() override;

    // Shows the row of the dataset (in edit or insert state) and keeps it as
    // the row to write back.
    void CarregaExaminador(db::DataSet& examinador);

protected:
    void done(int resultado) override;

private:
    void EscolheExaminador();
    void Confirma();

    QSqlDatabase m_db;
    std::unique_ptr<Ui::TFormExaminador> ui;
    db::DataSet* m_examinador = nullptr;
    // What the last pick chose; nothing before a pick.
    QVariant m_codQorva;
    QVariant m_codExterno;
    QVariant m_nrSeqColaborador;
    bool m_escolheu = false;
    bool m_confirmou = false;
};

} // namespace alunos
