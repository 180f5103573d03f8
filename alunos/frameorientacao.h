#pragma once

#include "alunos/abavinculoaluno.h"
#include "components/localiza/localizabd.h"
#include "frame/formancestral.h"
#include "platform/db/querydataset.h"

#include <QDate>
#include <memory>

namespace ui {
class DataSource;
}
namespace Ui {
class TFrameOrientacaoAluno;
}

namespace alunos {

// The advisor search: the credentialings that let a person advise on a day
// in a unit, persons of the university and external ones alike. The values
// are bound (:Dia, :DiaSeguinte, :Orgao); the dialog reads the statement
// itself, on the connection it is given.
localiza::DefinicaoLocaliza DefinicaoLocalizaBDOrientador();

// Who advises the student in the current course link ("Orientação"): one row
// per advising period naming the advisor's credentialing. The student window
// declares the page as a record part over QueryOrientacao and runs the save;
// the row's numbering and the defence rule happen in the post, inside the
// save's transaction.
class TFrameOrientacaoAluno : public TAbaVinculoAluno
{
    Q_OBJECT

public:
    TFrameOrientacaoAluno(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFrameOrientacaoAluno() override;

    void MostraVinculo(const VinculoAluno& vinculo, frame::EstadoForm estado,
                       const frame::Direitos& direitos) override;
    frame::ParteRegistro Parte(QWidget* pagina);

    // The advisings of that course link, read again (unless one is typed).
    void AbreOrientacoes(qlonglong codPessoa, qlonglong nrSeqAlunoCursoPG);
    void Recarrega() { AbreOrientacoes(Vinculo().CodPessoa, Vinculo().NrSeqAlunoCursoPG); }

    // The checks before a save; the first failure names its control and
    // message (empty when it has shown its own box).
    bool ConsisteOrientador(QWidget*& controle, QString& mensagem);
    // True when the credentialing lets its holder advise this course link;
    // otherwise its message has been shown.
    bool ConsisteOrientacaoPossivel(qlonglong codSolCredenciamento, qlonglong codPessoa,
                                    qlonglong nrSeqAlunoCursoPG);

private:
    std::unique_ptr<Ui::TFrameOrientacaoAluno> ui;

public:
    db::QueryDataSet QueryOrientacao;
    db::QueryDataSet QueryTipoOrientacao;

private:
    void MostraCabecalho();
    void EscolheOrientador();
    void BeforePost(db::DataSet& q);
    // The type is chosen only while typing, and never for an external advisor.
    void HabilitaTipo();
    // The start of the link's defence registration; invalid when none.
    QDate DataDefesa();

    frame::Contexto m_contexto;
    ui::DataSource* m_fonte = nullptr;
    ui::DataSource* m_fonteTipo = nullptr;
    qlonglong m_codOrgao = 0;
};

} // namespace alunos
