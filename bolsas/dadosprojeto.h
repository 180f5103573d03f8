#pragma once

#include "platform/db/querydataset.h"
#include "platform/db/sql.h"
#include "platform/util/validationerror.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QString>

namespace bolsas {

class TContadorCobertura;

// A refusal of the project's team rules; its text is shown as it is.
class EPartProjError : public util::ValidationError
{
public:
    explicit EPartProjError(const QString& mensagem) : util::ValidationError(mensagem) {}
};

// Category of COMISSAO under which ethics committees are recorded; 1 to 7
// name the other commission tables.
inline constexpr int kCategoriaComissaoEtica = 8;

// Adds a text field the dataset's calcFields hook fills.
void CampoCalculado(db::DataSet& q, const char* nomeCampo, int tamanho);

// The text of a form of participation ("C" is "Coordenador"); empty for any
// other code.
QString TextoParticipacao(const QString& forma);

// One research project with its team of the university, external team,
// supporting institutions, keywords, web addresses, evaluations and quota
// scholarships, and the rules that run when their rows are posted, deleted
// or saved. Questions go through the message service; refusals are a box and
// a silent stop (db::Abort), or EPartProjError for the team's limits.
class TDadosProjeto : public QObject
{
public:
    explicit TDadosProjeto(const QSqlDatabase& database, QObject* parent = nullptr);
    ~TDadosProjeto() override;

    db::QueryDataSet QueryProjetoPesq;
    db::QueryDataSet QueryAtivPesqProjeto;
    db::QueryDataSet QueryPesquisadorExternoProjeto;
    db::QueryDataSet QueryApoioExternoProjeto;
    db::QueryDataSet QueryPCProjeto;
    db::QueryDataSet QueryURL;
    db::QueryDataSet QueryBolsaProjeto;
    db::QueryDataSet QueryAvaliacoes;

    // Reads the project named by the CodProjeto parameter of
    // QueryProjetoPesq (set by the caller) with every detail.
    void AbreProjetoPesquisa();

    // Applies every pending change of the group in one transaction, master
    // first, then the team updates the project's date questions left; on
    // failure nothing is stored and the changes stay pending.
    void Salva();
    // Drops every pending change and the team updates waiting for the save.
    void Cancela();

    // Stamps the current project with the user and the server's date, inside
    // the caller's save; refused (NoRowAffected) when another desk changed or
    // deleted the project since it was read. The row shown then holds the
    // stamp no more: read it again once the save commits.
    void UPDATEProjetoPesquisa(qlonglong codPessoaUsuario);

    // The checks before a project is deleted: false after showing the first
    // reference found (scholarships, evaluations, students).
    bool PodeExcluirProjeto(qlonglong codProjeto) const;

    // The checks and team updates of a changed project, inside the save
    // (the project row is the active one of the dataset).
    void ConsisteAlteracao(db::DataSet& projeto);

    // The team updates the date questions left for the save, in order.
    const QList<db::Statement>& AtualizacoesPendentes() const { return m_pendentes; }

private:
    void configuraProjeto();
    void configuraEquipes();
    void configuraListas();
    void configuraAvaliacoes();

    // Rules (regrasprojeto.cpp).
    void projetoBeforePost(db::DataSet& q);
    void perguntaInicio(db::DataSet& q, qlonglong codigo);
    void perguntaFim(db::DataSet& q, qlonglong codigo);
    void equipeBeforePost(db::DataSet& q);
    void equipeBeforeDelete(db::DataSet& q);
    void regraCoordenador(db::DataSet& q, qlonglong codigo, bool inclusao);
    void regraFormaUnica(db::DataSet& q, qlonglong codigo, bool inclusao);
    db::UpdateAction aplicaProjeto(db::DataSet& q, db::UpdateKind kind);
    // The counted period of the current project: up to its end, or while
    // open up to today plus the given days.
    TContadorCobertura contador(int alemDeHoje);
    int dia(const QDate& data);
    void preenche(TContadorCobertura& c, const QString& sql, const db::Params& p, int minimo,
                  int maximo);
    QString nomesDaEquipe(const QString& condicao, const db::Params& p) const;
    [[noreturn]] void recusa(const QString& mensagem) const;

    QSqlDatabase m_db;
    QList<db::Statement> m_pendentes;
};

// The project part of the main data module: made on first use on the main
// data module's connection and gone with it; null before the module exists.
TDadosProjeto* DadosProjeto();

} // namespace bolsas
