#pragma once

#include "platform/db/querydataset.h"
#include "platform/ui/datasource.h"

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QWidget>
#include <memory>

namespace Ui {
class TFrameNecessidadesEspeciais;
}
namespace localiza {
class TLocalizaBDDialog;
}

namespace pessoas {

// A person's special needs, and for each need the support resources used and
// the kinds of support received: three cached lists, written only when the
// host saves the needs tab (Salva, inside the host's transaction).
class TFrameNecessidadesEspeciais : public QWidget
{
    Q_OBJECT

public:
    explicit TFrameNecessidadesEspeciais(QWidget* parent = nullptr);
    ~TFrameNecessidadesEspeciais() override;

    // The host's connection: the lists and the type pickers use it.
    void SetDataBaseName(const QSqlDatabase& database);
    // Shows the person's needs; unsaved changes of the lists are dropped.
    void Carrega(qlonglong codPessoa);
    // The same, back on the need the person is on when the lists are this
    // person's and it is stored (frame/releitura.h).
    void Rele(qlonglong codPessoa);
    // Writes every pending change of the three lists under this person's
    // code, inside the caller's transaction, and reads the needs again on
    // the need the person was on (a new one by the number it was stored
    // under). An error propagates; the changes then stay pending.
    void Salva(qlonglong codPessoa);
    // A host with its own edit state allows the add and remove buttons only
    // while it edits; they then follow the frame's rules. Allowed by default.
    void PermiteAlteracao(bool permite);

private:
    std::unique_ptr<Ui::TFrameNecessidadesEspeciais> ui;

public:
    db::QueryDataSet QueryNecessidades;
    db::QueryDataSet QueryRecursos;
    db::QueryDataSet QueryApoios;

private:
    struct Detalhe;
    void AbreListas(qlonglong codPessoa);
    void FiltraDetalhes();
    void AtualizaBotoes();
    void AdicionaNecessidadeClick();
    void AdicionaDetalheClick(Detalhe& d);
    void RemoveNecessidadeClick();
    void RemoveDetalheClick(Detalhe& d);
    db::UpdateAction AplicaNecessidade(db::UpdateKind tipo);
    db::UpdateAction AplicaDetalhe(Detalhe& d, db::UpdateKind tipo);
    void InsereDetalhesDaNova(Detalhe& d, qlonglong provisorio, qlonglong numero);

    ui::DataSource dsNecessidades;
    ui::DataSource dsRecursos;
    ui::DataSource dsApoios;
    std::unique_ptr<Detalhe> m_recursos;
    std::unique_ptr<Detalhe> m_apoios;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaNecessidade;
    QSqlDatabase m_db;
    qlonglong m_codPessoa = -1;            // of the lists
    qlonglong m_pessoaSalva = -1;          // given to the running Salva
    QSet<qlonglong> m_excluidas;           // needs the running Salva deleted, rows and all
    QHash<qlonglong, qlonglong> m_numeros; // new needs' stored numbers, by temporary one
    int m_contador = 0;                    // temporary numbers of new needs: -1, -2, ...
    bool m_permite = true;
};

} // namespace pessoas
