#pragma once

#include "alunos/abavinculoaluno.h"
#include "frame/formancestral.h"
#include "platform/db/querydataset.h"

#include <QPointer>
#include <memory>
#include <vector>

class QPlainTextEdit;
class QTabWidget;

namespace diplomalegal {
class TCompDipLegal;
}
namespace ui {
class DataSource;
}
namespace Ui {
class TFrameAcompanhaAtividadeEnsino;
}

namespace alunos {

class TProjetoTese;
class TOutrasAtividades;

// The activities of one course link of the student ("Atividades de Aluno"):
// thesis project, individual works, qualifying exams, teaching internships,
// publications and recitals, one tab and one list each. An activity is a row
// of ACOMPANHAATIVIDADEENSINOPG (title and dates), a row of its kind's table
// and a row of the link's course history; the lists' update-record steps
// write all three inside the student window's save or delete transaction.
// The student window declares the tabs as record parts (Parte, Partes,
// PartesProjeto) and drives them with its record toolbar.
class TFrameAcompanhaAtividadeEnsino : public TAbaVinculoAluno
{
    Q_OBJECT

public:
    TFrameAcompanhaAtividadeEnsino(const frame::Contexto& contexto, frame::TFormAncestral* dono,
                                   QWidget* parent = nullptr);
    ~TFrameAcompanhaAtividadeEnsino() override;

    void MostraVinculo(const VinculoAluno& vinculo, frame::EstadoForm estado,
                       const frame::Direitos& direitos) override;

    // The page holding the frame, its kinds' tabs and the project's sub-tabs.
    frame::ParteRegistro Parte(QWidget* pagina);
    std::vector<frame::ParteRegistro> Partes();
    std::vector<frame::ParteRegistro> PartesProjeto();
    QTabWidget* PageControlAtividade() const;
    QTabWidget* PageControlProjeto() const;

    // Reopens the header and every kind's list for the student key.
    void AbreAtividadesAluno();
    // The shown tab's code and list become the frame's current ones.
    void PageControlAtividadeChange();
    // The toolbar and the lists for the student window's state and rights.
    void AlteraEstadoFrame(frame::EstadoForm estado, bool permNovo, bool permAlterar,
                           bool permExcluir);
    // The shown kind's checks before a save; false refuses it.
    bool ConsisteAtividade(QWidget*& controle, QString& mensagem);
    // The shown kind's checks and questions before a delete.
    bool ConsisteExclusao(QString& mensagem, bool& pergunta);
    // After a save: the shown list read again, on the saved activity.
    void RecarregaAtividade();
    // Opens the long-text window on a field of one of the lists, shown in
    // the memo.
    void AbreTextoLongo(QPlainTextEdit* memo, const QString& titulo, db::DataSet* dataSet,
                        const QString& campo);

    qlonglong CodPessoaAluno = 0;
    qlonglong NrSeqAlunoCursoAluno = 0;
    qlonglong NrSeqProjetoAluno = 0;
    QString IdentificacaoAtividade;
    db::DataSet* DataSetAtividade = nullptr;

private:
    std::unique_ptr<Ui::TFrameAcompanhaAtividadeEnsino> ui;

public:
    db::QueryDataSet QueryProjeto;
    db::QueryDataSet QueryCabecalho;
    db::QueryDataSet QueryExame;
    db::QueryDataSet QueryTrabalho;
    db::QueryDataSet QueryEstagio;
    db::QueryDataSet QueryPublicacao;
    db::QueryDataSet QueryRecital;
    db::QueryDataSet QueryTipoRelacao;
    db::QueryDataSet QueryModalidade;
    db::QueryDataSet QueryEtapa;
    db::QueryDataSet QueryTipoRecital;
    db::QueryDataSet QueryInstrumento;

    // The instrument dialog of the thesis committee and the publications.
    diplomalegal::TCompDipLegal* DipLegal() const { return m_dipLegal.get(); }

    // Each kind: its tab, table, list and which common columns it fills.
    struct Tipo
    {
        QWidget* pagina = nullptr;
        QString tabela;
        db::QueryDataSet* lista = nullptr;
        bool inicio = false;
        bool fim = false;
        bool titulo = false;
        bool banca = false;              // examined by a committee
        bool projeto = false;            // the thesis project's longer cascade
        ui::DataSource* fonte = nullptr; // bound only while the tab is shown
    };

private:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void montaListas();
    void montaLista(db::QueryDataSet& q, const QString& sql, const QString& tabela,
                    const QStringList& chaves, const QStringList& colunas);
    void montaDipLegal();
    const Tipo* tipoDe(const db::DataSet& lista) const;
    void NovaAtividade(db::DataSet& lista);
    void AplicaAtividade(const Tipo& tipo, db::DataSet& lista, db::UpdateKind kind);
    void GravaComum(const Tipo& tipo, db::DataSet& lista, db::UpdateKind kind);
    void InsereHistorico(db::DataSet& lista);
    void ExcluiAtividade(const Tipo& tipo, db::DataSet& lista);
    void ProjetoMudou();
    void ProjetoDoSubTab();
    bool teseMostrada() const;

    frame::Contexto m_contexto;
    QPointer<frame::TFormAncestral> m_dono;
    std::unique_ptr<diplomalegal::TCompDipLegal> m_dipLegal;
    std::vector<Tipo> m_tipos;
    ui::DataSource* m_fonteTese = nullptr;
    TProjetoTese* m_tese = nullptr; // the thesis sub-tab's committee and registrations
    bool m_abrindo = false;         // the lists are being read again
    // The kinds besides the project.
    TOutrasAtividades* m_outras = nullptr;
};

} // namespace alunos
