#pragma once

#include "platform/db/querydataset.h"
#include "platform/db/updatesql.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>

namespace cursos {

// What the program data reads of the program window.
class IJanelaPrograma
{
public:
    virtual ~IJanelaPrograma() = default;
    // The window's required-field check on its control (message and focus
    // included); false when the control is empty.
    virtual bool VerificaPreenchimento(const QString& controle) = 0;
    // The texts of the evaluation's year boxes.
    virtual QString AnoInicio() const = 0;
    virtual QString AnoFim() const = 0;
    virtual void CriaArvoreAreaConcentracao() = 0;
};

// The address of a program's unit as its edits hold it: each edit's text and
// how the edit shows a value read (ui::shownText); an empty text is left
// unchanged.
struct EnderecoPrograma
{
    db::ShownText Logradouro;
    db::ShownText NrLogradouro;
    db::ShownText ComplementoLogradouro;
    db::ShownText Bairro;
    db::ShownText Cidade;
    db::ShownText CEP;
    db::ShownText Telefone;
    db::ShownText Fax;
    db::ShownText EMail;
};

// The unit whose evaluations are recorded by years.
inline constexpr qlonglong kOrgaoAvaliadorPorAno = 727;

// One graduate program with its concentration areas, lines, associated units,
// projects, evaluations and approval indices, and the rules that run when
// their rows are posted or saved. The window applies and commits the changes
// (Salva) inside one transaction.
class TDadosPrograma : public QObject
{
public:
    explicit TDadosPrograma(const QSqlDatabase& database, QObject* parent = nullptr);
    ~TDadosPrograma() override;

    void setJanela(IJanelaPrograma* janela) { m_janela = janela; }

    db::QueryDataSet QueryPrograma;
    db::QueryDataSet QueryAreaConcentracao;
    db::QueryDataSet QueryProgramaLinha;
    db::QueryDataSet QueryOrgaoAssociado;
    db::QueryDataSet QueryProgramaProjeto;
    db::QueryDataSet QueryAvaliacaoProgramaPG;
    db::QueryDataSet QueryAproveitamento;
    db::QueryDataSet QueryMinimoAprov;
    db::QueryDataSet QueryTipoAproveitamento;

    // Opens the program (parameter Codigo of QueryPrograma, set by the
    // caller) and its details; the index datasets open with their tab.
    void AbrePrograma();
    void AbreIndices();

    // Applies every pending change of the group in one transaction (master
    // first), with the instrument an edited program left behind; on failure
    // nothing is stored and the changes stay pending.
    void Salva();

    // Deletes the instrument a row no longer refers to: only when the key
    // changed and no row of the tables that keep instruments refers to it.
    // Runs inside the caller's transaction.
    void ExcluiDiplomaSubstituido(const QString& antigo, const QString& novo) const;

    // Writes the filled values of the address to the unit of the program's
    // row, while the unit holds what the row read of it; nothing when none is
    // filled. An edit left holding what it showed for the value read, blanks
    // and all, keeps the stored value; another text is written trimmed. Numbers that are not
    // numbers are refused.
    void SalvaEndereco(const EnderecoPrograma& endereco) const;

    // The servant holding the unit's director function; empty when none.
    QString Coordenador(qlonglong codOrgao);
    // The next CAPES code of a program's areas: the greatest numeric code,
    // in the table and in the rows not yet saved, plus one.
    QString ProximoCodCAPES(qlonglong codPrograma);

private:
    void configuraPrograma();
    void configuraDetalhes();
    void configuraIndices();
    db::UpdateAction aplicaPrograma(db::DataSet& q, db::UpdateKind kind);
    void insereComissao(db::DataSet& q);
    void areaBeforePost(db::DataSet& q);
    void linhaBeforePost(db::DataSet& q);
    void avaliacaoBeforePost(db::DataSet& q);
    void avaliacaoNewRecord(db::DataSet& q);
    [[noreturn]] void recusa(const QString& mensagem) const;

    QSqlDatabase m_db;
    IJanelaPrograma* m_janela = nullptr;
    // Its own query: the coordinator is read for every record shown, and a
    // shared one would lose other callers' results.
    db::QueryDataSet m_queryCoordenador;
};

// The program part of the main data module: made on first use on the main
// data module's connection and gone with it; null before the module exists.
TDadosPrograma* DadosPrograma();

} // namespace cursos
