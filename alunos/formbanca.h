#pragma once

#include "frame/contexto.h"
#include "platform/db/querydataset.h"

#include <QDialog>
#include <QSet>
#include <functional>
#include <memory>

namespace Ui {
class TFormBanca;
}
namespace diplomalegal {
class TCompDipLegal;
}
namespace ui {
class DataSource;
}

namespace alunos {

// The final committee of one student activity ("Banca"): the committee row,
// its examiners and the legal instruments that record it, all kept in the
// datasets' caches until "Confirmar dados de Banca" writes them in one
// transaction. Shown modally by its caller; Accepted exactly when saved.
class TFormBanca : public QDialog
{
    Q_OBJECT

public:
    // The activity's greatest final committee, or a new one numbered after
    // the activity's greatest of any type.
    TFormBanca(const frame::Contexto& contexto, QWidget* owner, qlonglong codPessoa,
               qlonglong nrSeqAlunoCursoPG, qlonglong nrSeqAcompanhaAtividade);
    ~TFormBanca() override;

    // Run after a save's commit, for the student window's advising list.
    std::function<void()> AbreOrientacoes;

    qlonglong NrSeqBanca() const { return m_nrSeqBanca; }

private:
    std::unique_ptr<Ui::TFormBanca> ui;

public:
    db::QueryDataSet QueryBanca;
    db::QueryDataSet QueryExaminador;
    db::QueryDataSet QueryDiploma;

protected:
    void done(int resultado) override;

private:
    void preparaDatasets();
    // The committee row made for a new committee, in insert.
    void novaBanca();
    // The committee, its examiners and links as stored now, on the rows
    // chosen, what was changed dropped; the committee row in edit again.
    void releBanca();
    void montaDipLegal();
    void EscolheConceito();
    void AjustaConceitoAprovacao();
    // A new row of the committee, then the focus on its pick button.
    void novaLinha(db::DataSet& q, QWidget* escolha);
    void IncluiExaminador();
    void ExcluiExaminador();
    void EscolheExaminador();
    void IncluiDiploma();
    void ExcluiDiploma();
    void EscolheDiploma();
    void Confirma();
    void Cancela();
    bool consistente();
    // By value: the set given may be m_escritos itself.
    void descartaInstrumentos(QSet<QString> chaves);
    void alterou() { m_alterado = true; }

    frame::Contexto m_contexto;
    std::unique_ptr<diplomalegal::TCompDipLegal> m_dipLegal;
    qlonglong m_codPessoa;
    qlonglong m_nrSeqAlunoCurso;
    qlonglong m_nrSeqAtividade;
    qlonglong m_nrSeqBanca = 1;
    bool m_alterado = false;
    bool m_salvo = false;
    bool m_perguntou = false;
    // Instruments this editing wrote, and instruments of saved links it
    // deleted or replaced: removed from the instrument table when nothing
    // names them any more.
    QSet<QString> m_escritos;
    QSet<QString> m_removidos;
};

} // namespace alunos
