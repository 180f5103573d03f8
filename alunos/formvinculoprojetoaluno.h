#pragma once

#include "frame/contexto.h"
#include "platform/db/querydataset.h"
#include "platform/db/sql.h"

#include <QDialog>
#include <QStringList>
#include <memory>
#include <vector>

namespace localiza {
class TCamposDeConsulta;
}
namespace ui {
class DataSource;
}
namespace Ui {
class TFormVinculoProjetoAluno;
}

namespace alunos {

// The links of a student's thesis project to the research structure:
// research projects, research lines and concentration areas. Each dialog
// lists one kind for one activity and writes straight to the database, each
// operation in a transaction of its own; it has no save button. Adding a
// kind also links the kinds it hangs on (a project its line and the line's
// area, a line its area); removing may take them along.
class TFormVinculoProjetoAluno : public QDialog
{
    Q_OBJECT

public:
    ~TFormVinculoProjetoAluno() override;

    // A kind of link: its table and the columns naming the linked thing.
    struct Tipo
    {
        QString tabela;
        QStringList campos;
    };

    // What sets one dialog apart from the others.
    struct Desenho
    {
        const char* nome;         // the object name
        QString titulo;           // the caption
        QString tituloColuna;     // the list's shown column
        QString colunaLista;      // its field
        QString caixaPrincipal;   // the principal box's text
        std::vector<Tipo> tipos;  // the dialog's own kind first, then those it brings
        QString listaSql;         // the activity's links with every kind's columns
        const char* nomePesquisa; // the search's remembered state
        QStringList pesquisaSql;  // the choices: select and from
        QStringList pesquisaCondicoes;
        QString colunaPrograma; // the choices' program column, for the rights filter
        QString perguntaInclusao;
        QString falhaInclusao;    // empty: the error in the program's words
        QString perguntaExclusao; // empty: none asked
        QString falhaExclusao;
        QString perguntaPrincipal;
        QString falhaPrincipal;
    };

private:
    std::unique_ptr<Ui::TFormVinculoProjetoAluno> ui;

public:
    db::QueryDataSet QueryLista;

protected:
    TFormVinculoProjetoAluno(const frame::Contexto& contexto, Desenho desenho,
                             const localiza::TCamposDeConsulta& campos, qlonglong codPessoa,
                             qlonglong nrSeqAlunoCursoPG, qlonglong nrSeqAcompanhaAtividade,
                             QWidget* parent);

private:
    void AbreLista();
    // The list read again on the link shown; a failure is thrown.
    void LeLista();
    void Incluir();
    void Excluir();
    void MarcaPrincipal();
    void MostraPrincipal();
    // The activity key with the kind's values taken from the row.
    db::Params chave(const Tipo& tipo, db::DataSet& linha) const;
    QString condicao(const Tipo& tipo, bool comCoisa) const;
    bool vinculado(const Tipo& tipo, const db::Params& valores) const;
    // Clears the principal flag of the activity's links of the kind, but the
    // chosen one's when given.
    void limpaPrincipal(const Tipo& tipo, const db::Params& escolhido = {}) const;
    // Runs one change in its own transaction; a failure rolls it back and is
    // told with the dialog's text, when it has one, another desk's change by
    // the person's act.
    void executa(db::UpdateKind ato, const QString& falha, const std::function<void()>& passo);

    frame::Contexto m_contexto;
    Desenho m_desenho;
    std::unique_ptr<localiza::TCamposDeConsulta> m_campos;
    ui::DataSource* m_fonte = nullptr;
    qlonglong m_codPessoa;
    qlonglong m_nrSeqAlunoCursoPG;
    qlonglong m_nrSeqAcompanhaAtividade;
};

// The research projects linked to the student's project.
class TFormProjetoPesquisaAlunoPG : public TFormVinculoProjetoAluno
{
    Q_OBJECT
public:
    TFormProjetoPesquisaAlunoPG(const frame::Contexto& contexto, qlonglong codPessoa,
                                qlonglong nrSeqAlunoCursoPG, qlonglong nrSeqAcompanhaAtividade,
                                QWidget* parent = nullptr);
};

// The research lines linked to the student's project.
class TFormLinhaProjetoAlunoPG : public TFormVinculoProjetoAluno
{
    Q_OBJECT
public:
    TFormLinhaProjetoAlunoPG(const frame::Contexto& contexto, qlonglong codPessoa,
                             qlonglong nrSeqAlunoCursoPG, qlonglong nrSeqAcompanhaAtividade,
                             QWidget* parent = nullptr);
};

// The concentration areas linked to the student's project.
class TFormAreaConcentracaoAlunoPG : public TFormVinculoProjetoAluno
{
    Q_OBJECT
public:
    TFormAreaConcentracaoAlunoPG(const frame::Contexto& contexto, qlonglong codPessoa,
                                 qlonglong nrSeqAlunoCursoPG, qlonglong nrSeqAcompanhaAtividade,
                                 QWidget* parent = nullptr);
};

} // namespace alunos
