#pragma once

#include "platform/db/querydataset.h"
#include "platform/db/sql.h"
#include "platform/ui/datasource.h"

#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <utility>

namespace Ui {
class TFrameAnexoCredenciamento;
}

namespace credenciamento {

// The documents of a request being written: files chosen on the workstation,
// sent to the document server when the window saves, recorded under the
// request's history row and, during a diligence turn, listed for that turn.
//
// The host window follows one course: ConsisteAnexo before its save;
// EnviaAnexos before the save's transaction; Salvar (or SalvarAlteracao)
// inside it; then SalvamentoConcluido once that transaction committed, or
// SalvamentoDesfeito once the save failed; CancelaAnexos when the person
// cancels. No transaction is open while a document travels: each is sent
// first under a name of its own, takes its stored name after the commit,
// and is taken back when the save fails. A file whose row was removed leaves
// the server only after the commit, and only when no attachment row still
// names it.
class TFrameAnexoCredenciamento : public QWidget
{
    Q_OBJECT

public:
    explicit TFrameAnexoCredenciamento(QWidget* parent = nullptr);
    ~TFrameAnexoCredenciamento() override;

    // The host's connection and the person code written into the rows.
    void SetDataBase(const QSqlDatabase& database, const QString& codPessoaUsuario);
    // The request (or history) dataset whose editing the frame follows: the
    // list is read again whenever it starts editing or inserting (unless it
    // holds changes not yet saved: a failed save going back to edit), and
    // the buttons work only while it is being written.
    void SetDataSet(db::DataSet* solicitacao);

    void AbreAnexos(qlonglong codSolCredenciamento, const QDateTime& dataSolicitacao);
    void FechaAnexos();
    // Every row describes its document; else the description's control and
    // the message, with the first row without one made current.
    bool ConsisteAnexo(QWidget*& controle, QString& mensagem);
    // Before the save's transaction: reads each document chosen here whose
    // name the request `codBusca` does not hold already (0: a new request,
    // which holds none) and sends those bytes, checked on the server by size
    // and digest. Throws util::ValidationError saying which document failed.
    void EnviaAnexos(qlonglong codBusca);
    // Inside the host's transaction: names the documents sent by EnviaAnexos
    // (or already stored for the request) and writes the list under the
    // request, its date and turn (0: no diligence turn). A row without a
    // document (one added by hand in the administrative view) is written as
    // it is.
    void Salvar(qlonglong codSolCredenciamento, int nrSeqDiligencia,
                const QDateTime& dataSolicitacao);
    // The same for a list read from an origin request and saved under a new
    // one: a file already stored for the origin is not sent again, and the
    // origin's rows stay as they are; every listed row becomes a row of the
    // new request naming the same stored file.
    void SalvarAlteracao(qlonglong solOrigem, qlonglong codSolCredenciamento,
                         const QDateTime& dataSolicitacao, int nrSeqDiligencia);
    void SalvamentoConcluido();
    void SalvamentoDesfeito();
    void CancelaAnexos();

    // "Inserir Anexo", "Excluir Anexo" and a double click on the list.
    void InserirAnexoClick();
    void ExcluirAnexoClick();
    void AbreAnexoClick();

    // The stored name of a document: "Anexo-" + request + "-" + date as
    // ddMMyyyy + "-" + number + "-" + turn + the chosen file's extension
    // (none when its name has no plain one).
    static QString MontaNomeAnexo(const QString& nomeOriginal, qlonglong codSolCredenciamento,
                                  const QDate& dataSolicitacao, int nrSeq, int nrSeqDiligencia);

private:
    std::unique_ptr<Ui::TFrameAnexoCredenciamento> ui;

public:
    db::QueryDataSet QueryAnexo;
    // The diligence turn of the documents being saved; 0 outside any turn.
    int NrSeqDiligenciaAtual = 0;

private:
    class Vigia;
    // A document the save writes: the name it was sent under, its stored
    // name, the chosen file's name and the bytes sent.
    struct Renomeacao
    {
        QString enviado, guardado, original;
        qint64 tamanho = 0;
    };
    void grava(qlonglong codBusca, qlonglong codSolCredenciamento, int nrSeqDiligencia,
               const QDateTime& dataSolicitacao, bool alteracao);
    db::UpdateAction aplica(db::DataSet& q, db::UpdateKind tipo);
    void gravaLinhas();
    QString nomeGuardado(qlonglong codBusca, const QString& nomeOriginal);
    void daNomesGuardados();
    // Where a document is after the renames: under its stored name, still
    // under its sent name, under neither, or unknown (the server not asked).
    enum class Onde { Guardado, Enviado, Nenhum, Desconhecido };
    Onde daNomeGuardado(const Renomeacao& r);
    QString nomeLivre(const QString& nomeOriginal, qlonglong codSolCredenciamento,
                      const QDate& dataSolicitacao, int nrSeq, int nrSeqDiligencia,
                      const QStringList& usados);
    void retiraEnviados();
    void solicitacaoMudouDeEstado();
    void abreVazia();
    void atualizaBotoes();
    bool escrevendo() const;

    ui::DataSource dsAnexo;
    std::unique_ptr<Vigia> m_vigia;
    db::DataSet* m_solicitacao = nullptr;
    QSqlDatabase m_db;
    QString m_usuario;
    // The file on the workstation of each row chosen here, by the row's bookmark.
    QHash<quint64, QString> m_locais;
    // Stored names of the rows removed since the list was read.
    QStringList m_aRemover;
    // Names under which the save under way sent the documents chosen here,
    // by the row's bookmark.
    QHash<quint64, QString> m_enviados;
    // Sent name and size of each document the save under way sent.
    QHash<QString, qint64> m_tamanhos;
    QList<Renomeacao> m_aRenomear;
    // The server's address as the documents were sent.
    QString m_ipServidor;
    // Rows to write once the old ones are gone: their numbers may swap.
    QList<db::Params> m_linhas;
    bool m_salvando = false;
    bool m_alteracao = false;
};

} // namespace credenciamento
