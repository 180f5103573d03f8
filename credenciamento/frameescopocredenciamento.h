#pragma once

#include "platform/db/querydataset.h"
#include "platform/ui/datasource.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>

class QLineEdit;

namespace Ui {
class TFrameEscopoCredenciamento;
}
namespace localiza {
class TLocalizaBDDialog;
}

namespace credenciamento {

// The scope of a credentialing and the one object it names (a teaching
// activity, a course, a level group or a student's course), edited on the
// host's request dataset. The dataset holds EscopoCredenciamento, the object
// columns with their display names (NomeAtividadeEnsino, NomeCurso,
// DenominacaoGrupoNivelCredencia, NomeAluno) and the display-only Escopo;
// display columns must take composed texts longer than the stored names.
// The frame never starts an edit: its searches act only while the host edits.
class TFrameEscopoCredenciamento : public QWidget
{
    Q_OBJECT

public:
    explicit TFrameEscopoCredenciamento(QWidget* parent = nullptr);
    ~TFrameEscopoCredenciamento() override;

    // Binds the frame to the host's dataset and opens the scope list on its
    // database.
    void SetDataSet(db::DataSet* dataSet);
    // The current scope's object is chosen; false gives its edit and the message.
    bool ConsisteEscopo(QWidget*& controle, QString& mensagem);
    // Applies the current scope: Escopo from the scope's name and object, the
    // other scopes' codes cleared (their display names stay).
    void AtualizaCamposEscopo();
    // A person of bond "Não-Docente" has scope 7 only: the scope is fixed to 7
    // and the list locked; false leaves no scope chosen and the list free.
    void FixaEscopoNaoDocente(bool naoDocente);
    // The scopes offered: 7 only, or 1, 4, 5 and 7.
    void RestringeEscopos(bool restringe);
    // The scopes a new request may take: 7 only, or 1, 4 and 7.
    void RestringeEscoposNovaSolicitacao(bool restringe);
    void LiberaTodosEscopos();

    // The program whose courses, students and activities are offered; 0 for all.
    qlonglong CodOrgaoFiltro = 0;

private:
    std::unique_ptr<Ui::TFrameEscopoCredenciamento> ui;

public:
    db::QueryDataSet QueryEscopos;
    ui::DataSource DSEscopo;
    ui::DataSource DSListaEscopos;

private:
    // What a scope names: its panel, the edit that shows the object and the
    // columns that keep it (none for scope 1).
    struct Objeto
    {
        QWidget* painel;
        QLineEdit* edit;
        QStringList codigos;
        const char* nome;
    };
    std::optional<Objeto> ObjetoDoEscopo(int escopo) const;
    void CarregaEscopos(const QString& codigos);
    void MostraPainel();
    void EstadoMudou();
    int Escopo() const;
    QString Texto(const QString& campo) const;
    bool Editando() const;
    QString OrgaoFiltrado(const char* coluna) const;
    void Filtra(localiza::TLocalizaBDDialog& pesquisa) const;

    void BotaoAtividadeClick();
    void BotaoCursoClick();
    void BotaoNivelClick();
    void BotaoAlunoClick();

    QString m_codigos;
    db::DataSetState m_estado = db::DataSetState::Inactive;
};

} // namespace credenciamento
