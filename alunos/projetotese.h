#pragma once

#include "frame/contexto.h"
#include "platform/db/querydataset.h"
#include "platform/db/sql.h"

#include <QDate>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QBoxLayout;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;

namespace diplomalegal {
class TCompDipLegal;
}
namespace ui {
class DataSource;
}

namespace alunos {

// The thesis of the student's project ("Tese/Dissertação"): its final
// committee, homologation and library number, and the title registrations of
// the course link (15 defence, 16 homologation, 17 diploma) kept in step with
// them when the project is saved. The questions a save needs are asked
// before its transaction (Consiste) and checked again inside it (Grava), so
// no transaction waits for a person.
class TProjetoTese : public QObject
{
public:
    // grade: the thesis sub-tab's layout, whose first two rows hold the
    // title and the start; fonteTese shows the project there.
    TProjetoTese(const frame::Contexto& contexto, db::QueryDataSet& projeto,
                 ui::DataSource* fonteTese, QGridLayout* grade, QObject* parent = nullptr);
    ~TProjetoTese() override;

    // The final committee of the project, one line even when there is none.
    db::QueryDataSet QueryBancaTese;
    // The project's enrolment periods in the thesis, each with its project
    // committee, newest first.
    db::QueryDataSet QueryPeriodo;
    // The examiners of the thesis committee and of the selected period's
    // committee, and the thesis committee's instrument links: cached while
    // the project is edited, written by its save.
    db::QueryDataSet QueryExaminadorTese;
    db::QueryDataSet QueryDiplomaTese;
    db::QueryDataSet QueryExaminadorPeriodo;
    // Opens the long-text window on a field shown in the memo (the frame's).
    std::function<void(QPlainTextEdit*, const QString&, db::DataSet*, const QString&)> TextoLongo;
    // Controls the thesis sub-tab enables while the project is edited.
    QList<QWidget*> ControlesEdicao() const;
    // The project's deliveries, its two yes/no pairs and its committee, on
    // "Projeto": added to campos, the page's layout, below its fields.
    void MontaProjeto(QBoxLayout* campos, ui::DataSource* fonteProjeto);
    QList<QWidget*> ControlesProjeto() const { return m_edicaoProjeto; }
    QList<QWidget*> ListasProjeto() const { return m_navegandoProjeto; }

    void Abre(qlonglong codPessoa, qlonglong nrSeqAlunoCurso, qlonglong nrSeqProjeto);
    bool TemBanca();

    // The checks of the shown sub-tab and the save's questions, before the
    // transaction; false refuses the save (the reason was shown).
    bool Consiste(bool tese);
    // Inside the save's transaction, the project's modification: the
    // registrations, the common row (comum), the project row (projeto)
    // and, from the thesis sub-tab, the final committee.
    void Grava(bool tese, const std::function<void()>& comum, const std::function<void()>& projeto);
    // Inside the delete's transaction: only the thesis of the activity
    // (P, N, A) goes.
    void ExcluiTese(const db::Params& chave);
    // "WEB": the thesis in the library catalogue.
    void Web();

    // The buttons opening the project's dialogs: the links and the notes;
    // visualiza is the enrolments' button of the
    // "Projeto" sub-tab, whose fields are laid out by projeto.
    void MontaBotoes(QBoxLayout* projeto, QPushButton* visualiza, QWidget* dono);
    // The dialogs that write at once follow the tab's alter right, and
    // only while the project is not being edited.
    void HabilitaBotoes(bool navegando);

private:
    struct Registro
    {
        bool existe = false;
        qlonglong nr = 0;
        QDate data;
    };
    struct Registros
    {
        Registro defesa, homologacao, diploma; // 15, 16, 17
    };
    struct Dados
    {
        QDate homologacao, homologacaoAntes, defesa;
        QString conceito, aprovado;
    };

    void montaControles(ui::DataSource* fonteTese, QGridLayout* grade);
    void ligaPar(QCheckBox* sim, QCheckBox* nao, db::DataSet* alvo, const QString& campo);
    QGroupBox* par(QWidget* pagina, const char* titulo, const char* nome, const char* sim,
                   const char* nao, db::DataSet* alvo, const QString& campo);
    void mostraPares();
    Dados dados();
    Registros leRegistros() const;
    static QStringList perguntas(Registros r, const Dados& d, bool tese);
    bool consisteTese(const Dados& d);
    void acertaRegistro(Registro& r, int codigo, const QDate& data);
    void insereRegistro(int codigo, const QDate& data);
    void excluiRegistro(const Registro& r);
    void gravaBanca();
    void gravaBancaProjeto();
    bool valoresBanca(db::DataSet& b, db::Params& p);
    db::RowWrite escritaBanca(db::DataSet& b, const db::Params& p,
                              const QList<db::ColumnValue>& outros) const;
    void gravaLinhasBanca(db::DataSet& linhas, qlonglong banca);
    void montaListasBanca();
    // The examiner grid of a committee with its two buttons and its note.
    QWidget* examinadores(QWidget* pai, const char* sufixo, db::QueryDataSet& q, db::DataSet& banca,
                          const char* nota, QList<QWidget*>& edicao);
    QPushButton* botao(QWidget* pai, const char* nome, const char* texto,
                       const std::function<void()>& acao);
    void incluiExaminador(db::QueryDataSet& q, db::DataSet& banca);
    bool novaLinhaBanca(db::DataSet& q, db::DataSet& banca);
    void abreExaminador(db::DataSet& q);
    void incluiDiploma();
    void escolheDiploma();
    void excluiDiploma();
    // By value: the set given may be m_escritos itself.
    void descartaInstrumentos(QSet<QString> chaves);
    void descartaLinhasBanca();
    void abreListaBanca(db::QueryDataSet& q, const QVariant& banca);
    QWidget* listaSomenteLeitura(QWidget* pai, const char* nome, db::QueryDataSet& q);
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void textoLongo(QPlainTextEdit* memo, const char* titulo, db::DataSet* dataSet,
                    const char* campo);
    db::Params vinculo() const;
    db::Params atividade() const;

    frame::Contexto m_contexto;
    db::QueryDataSet& m_projeto;
    ui::DataSource* m_fonteBanca = nullptr;
    QList<QWidget*> m_edicao;
    QList<QWidget*> m_edicaoProjeto;
    QList<QWidget*> m_navegandoProjeto;
    // The double clicks the tab handles itself: viewport, action at the
    // point clicked.
    QList<QPair<QWidget*, std::function<void(const QPoint&)>>> m_duplosCliques;
    QPushButton* m_web = nullptr;
    QGridLayout* m_grade = nullptr;
    QList<QPushButton*> m_gravam; // dialogs that write at once
    std::unique_ptr<diplomalegal::TCompDipLegal> m_dipLegal;
    // Instruments this editing registered, and instruments of saved links
    // it replaced: removed when nothing names them any more.
    QSet<QString> m_escritos;
    QSet<QString> m_removidos;
    struct Par
    {
        QCheckBox* sim;
        QCheckBox* nao;
        db::DataSet* alvo;
        QString campo;
    };
    QList<Par> m_pares;
    qlonglong m_codPessoa = 0;
    qlonglong m_nrSeqAlunoCurso = 0;
    qlonglong m_nrSeqProjeto = 0;
    QStringList m_confirmadas; // the questions the person answered Yes
    QDate m_homologacaoLida;   // the project's, when its editing began
    // The thesis committee shown when the project's delete began, as read: a
    // deleted thesis takes it only while it is still so.
    std::optional<db::RowAsRead> m_bancaAoExcluir;
};

} // namespace alunos
