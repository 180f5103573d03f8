/*
 * Edits a person's special needs and, for the need selected, two lists of support rows, holding
 * the changes in memory until the host calls Salva. The three lists are read whole for the person,
 * and a filter on the need's number shows just the support rows of the current one. New needs
 * carry negative provisional numbers, which tie their support rows to them until the save gives a
 * real number. Salva applies the needs before the support lists, because the handlers of the
 * latter rely on m_excluidas and on the rows already written with new needs. SetDataBaseName comes
 * first, then Carrega, and PermiteAlteracao enables the buttons.
 */
#include "pessoas/framenecessidades.h"

#include "components/localiza/pesquisa.h"
#include "frame/releitura.h"
#include "pessoas/campos.h"
#include "platform/db/sql.h"
#include "platform/db/updatesql.h"
#include "platform/ui/binding.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_framenecessidades.h"

#include <QHeaderView>

namespace pessoas {

namespace {

// These names serve as field names in the three lists and as key columns on saving, while the SQL
// texts spell them out again: a renamed column has to change in both places.
const QString kNrSeq = QStringLiteral("NrSeqNecessidadeEspecial");
const QString kTipoNecessidade = QStringLiteral("TipoNecessidadeEspecial");
const QString kNomeNecessidade = QStringLiteral("DenominacaoTipoNecessidadeEsp");

// Declared before the list first opens, so that its grid never shows the
// keys and codes it reads, before a save or after it: one column, the type's
// name under its caption, as wide as the grid.
void soONome(db::DataSet& lista, ui::DBGrid& grade, const QStringList& ocultas, const QString& nome,
             const QString& titulo)
{
    // The hidden columns are declared along with the shown one, because a column the list reads
    // without a declaration would not carry visible = false.
    for (const QString& coluna : ocultas + QStringList{nome}) {
        db::FieldDef def;
        def.name = coluna;
        def.visible = coluna == nome;
        def.displayLabel = def.visible ? titulo : QString();
        lista.addField(def);
    }
    grade.horizontalHeader()->setStretchLastSection(true);
}

} // namespace

// A list of one need's support rows (resources used, or kinds of support):
// its table, type column and type list. Names come from this fixed set.
struct TFrameNecessidadesEspeciais::Detalhe
{
    // A reference to the frame's own query, as the widgets below are pointers to the form's: this
    // struct owns the picker and nothing else.
    db::QueryDataSet& lista;
    QString tabela;     // ADMINI.RECURSOAPOIOUTILIZADO
    QString tipo;       // TipoRecursoApoio
    QString nomeTipo;   // DenominacaoTipoRecursoApoio
    QString tabelaTipo; // ADMINI.TIPORECURSOAPOIO
    QPushButton* adiciona;
    QPushButton* remove;
    ui::DBGrid* grade;
    // Null until SetDataBaseName creates it, since a picker needs the connection.
    std::unique_ptr<localiza::TLocalizaBDDialog> pesquisa;
};

// Sets up the lists, their handlers and the grids without reading anything: the connection and the
// person come later. Both support lists are configured by the same loops, so a rule added there
// holds for resources and for kinds of support.
TFrameNecessidadesEspeciais::TFrameNecessidadesEspeciais(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TFrameNecessidadesEspeciais>())
{
    for (auto [fonte, nome] :
         {std::pair{&dsNecessidades, "dsNecessidades"}, std::pair{&dsRecursos, "dsRecursos"},
          std::pair{&dsApoios, "dsApoios"}}) {
        fonte->setParent(this);
        fonte->setObjectName(QLatin1String(nome));
    }
    ui->setupUi(this);
    // The values follow the order of the fields in Detalhe. Four of them are plain strings, so two
    // swapped ones would still compile and give wrong SQL.
    m_recursos.reset(new Detalhe{
        QueryRecursos, QStringLiteral("ADMINI.RECURSOAPOIOUTILIZADO"),
        QStringLiteral("TipoRecursoApoio"), QStringLiteral("DenominacaoTipoRecursoApoio"),
        QStringLiteral("ADMINI.TIPORECURSOAPOIO"), ui->BotaoAdicionaRecurso, ui->BotaoRemoveRecurso,
        ui->GridRecursos, nullptr});
    m_apoios.reset(new Detalhe{
        QueryApoios, QStringLiteral("ADMINI.APOIOPORTADORNECESSIDADEESP"),
        QStringLiteral("TipoApoioNecessidade"), QStringLiteral("DenominacaoTipoApoioNecessid"),
        QStringLiteral("ADMINI.TIPOAPOIONECESSIDADE"), ui->BotaoAdicionaApoio, ui->BotaoRemoveApoio,
        ui->GridApoios, nullptr});

    QueryNecessidades.setSql(QStringLiteral(
        "SELECT N.CodPessoa, N.NrSeqNecessidadeEspecial, N.TipoNecessidadeEspecial, N.Descricao, "
        "T.DenominacaoTipoNecessidadeEsp, P.NomePessoa "
        "FROM ADMINI.NECESSIDADEESPECIALPESSOA N "
        "JOIN ADMINI.v_PESSOA P ON P.CodPessoa = N.CodPessoa "
        "JOIN ADMINI.TIPONECESSIDADEESPECIAL T "
        "ON T.TipoNecessidadeEspecial = N.TipoNecessidadeEspecial "
        "WHERE N.CodPessoa = :CodPessoa ORDER BY N.NrSeqNecessidadeEspecial"));
    // With cached updates, post and delete change the list in memory; the database is written when
    // Salva calls applyUpdates, which hands each pending row to updateRecord.
    QueryNecessidades.setCachedUpdates(true);
    QueryNecessidades.events().updateRecord = [this](db::DataSet&, db::UpdateKind k) {
        return AplicaNecessidade(k);
    };
    // Moving, posting and deleting can each change which need is current or its number, so each
    // one renews the filter of the support lists.
    QueryNecessidades.events().afterScroll = [this](db::DataSet&) { FiltraDetalhes(); };
    QueryNecessidades.events().afterPost = [this](db::DataSet&) { FiltraDetalhes(); };
    QueryNecessidades.events().afterDelete = [this](db::DataSet&) { FiltraDetalhes(); };
    for (Detalhe* d : {m_recursos.get(), m_apoios.get()}) {
        // For the resources this gives SELECT ..., R.TipoRecursoApoio,
        // T.DenominacaoTipoRecursoApoio FROM ADMINI.RECURSOAPOIOUTILIZADO R JOIN
        // ADMINI.TIPORECURSOAPOIO T, joined on TipoRecursoApoio. It reads the rows of all the
        // person's needs, and the filter does the rest.
        d->lista.setSql(QStringLiteral("SELECT R.CodPessoa, R.NrSeqNecessidadeEspecial, R.%1, "
                                       "T.%2 FROM %3 R JOIN %4 T ON T.%1 = R.%1 "
                                       "WHERE R.CodPessoa = :CodPessoa")
                            .arg(d->tipo, d->nomeTipo, d->tabela, d->tabelaTipo));
        d->lista.setCachedUpdates(true);
        // The handlers keep the raw pointer d, so m_recursos and m_apoios must not be replaced
        // once the constructor has set them.
        d->lista.events().updateRecord = [this, d](db::DataSet&, db::UpdateKind k) {
            return AplicaDetalhe(*d, k);
        };
        d->lista.events().afterPost = [this](db::DataSet&) { AtualizaBotoes(); };
        d->lista.events().afterDelete = [this](db::DataSet&) { AtualizaBotoes(); };
        connect(d->adiciona, &QPushButton::clicked, this,
                ui::reporting([this, d] { AdicionaDetalheClick(*d); }));
        connect(d->remove, &QPushButton::clicked, this,
                ui::reporting([this, d] { RemoveDetalheClick(*d); }));
    }
    soONome(QueryNecessidades, *ui->GridNecessidades,
            {kCodPessoa, kNrSeq, kTipoNecessidade, QStringLiteral("Descricao"),
             QStringLiteral("NomePessoa")},
            kNomeNecessidade, QStringLiteral("Tipo Necessidade"));
    for (Detalhe* d : {m_recursos.get(), m_apoios.get()})
        soONome(d->lista, *d->grade, {kCodPessoa, kNrSeq, d->tipo}, d->nomeTipo,
                QStringLiteral("Recurso Apoio"));
    dsNecessidades.setDataSet(&QueryNecessidades);
    dsRecursos.setDataSet(&QueryRecursos);
    dsApoios.setDataSet(&QueryApoios);
    ui->GridNecessidades->setDataSource(&dsNecessidades);
    ui->GridRecursos->setDataSource(&dsRecursos);
    ui->GridApoios->setDataSource(&dsApoios);
    ui::bindControls(*this);

    connect(ui->BotaoAdicionaNecessidade, &QPushButton::clicked, this,
            ui::reporting([this] { AdicionaNecessidadeClick(); }));
    connect(ui->BotaoRemoveNecessidade, &QPushButton::clicked, this,
            ui::reporting([this] { RemoveNecessidadeClick(); }));
    AtualizaBotoes();
}

TFrameNecessidadesEspeciais::~TFrameNecessidadesEspeciais()
{
    ui::detachChildren(*this);
}

// Moves the lists to a connection and builds the pickers on it. Unsaved changes are dropped first,
// as they belong to rows read through the previous one, and the lists stay closed until a person
// is loaded.
void TFrameNecessidadesEspeciais::SetDataBaseName(const QSqlDatabase& database)
{
    m_db = database;
    for (db::QueryDataSet* q : {&QueryNecessidades, &QueryRecursos, &QueryApoios}) {
        q->cancelUpdates();
        q->close();
        q->setDatabase(database);
    }
    using localiza::Campo;
    LocalizaNecessidade = localiza::CriaPesquisa(
        database, this, "LocalizaNecessidade", "Selecione a Necessidade Especial",
        {QStringLiteral("SELECT TipoNecessidadeEspecial, DenominacaoTipoNecessidadeEsp "
                        "FROM ADMINI.TIPONECESSIDADEESPECIAL")},
        {Campo("TipoNecessidadeEspecial", "Número").tipo("INTEGER").largura(60).visivel(),
         Campo("DenominacaoTipoNecessidadeEsp", "Tipo Necessidade")
             .tipo("VARCHAR(72)")
             .largura(300)
             .visivel()
             .consulta()});
    // The support pickers differ in table and column names alone, which come from the Detalhe. The
    // result columns keep the names of the list's own fields, so AdicionaDetalheClick can copy
    // them by the same name.
    const auto pesquisa = [&](const char* nome, const Detalhe& d) {
        return localiza::CriaPesquisa(
            database, this, nome, "Selecione",
            {QStringLiteral("SELECT %1, %2 FROM %3").arg(d.tipo, d.nomeTipo, d.tabelaTipo)},
            {Campo(d.tipo.toUtf8().constData(), "Número").tipo("INTEGER").largura(60).visivel(),
             Campo(d.nomeTipo.toUtf8().constData(), "Recurso Apoio")
                 .tipo("VARCHAR(72)")
                 .largura(300)
                 .visivel()
                 .consulta()});
    };
    m_recursos->pesquisa = pesquisa("LocalizaRecursoApoio", *m_recursos);
    m_apoios->pesquisa = pesquisa("LocalizaApoioNecessidade", *m_apoios);
}

// Reopens the three lists for a person. Pending changes are the caller's concern: Carrega cancels
// them beforehand and Salva commits them.
void TFrameNecessidadesEspeciais::AbreListas(qlonglong codPessoa)
{
    m_codPessoa = codPessoa;
    // No provisional row is left after a fresh read, so the numbering of new needs starts again at
    // -1.
    m_contador = 0;
    for (db::QueryDataSet* q : {&QueryNecessidades, &QueryRecursos, &QueryApoios}) {
        q->close();
        q->setParam(kCodPessoa, codPessoa);
    }
    // The support lists open first, so that they are active when opening the needs sets the
    // current one; FiltraDetalhes skips a closed list.
    QueryRecursos.open();
    QueryApoios.open();
    QueryNecessidades.open();
    FiltraDetalhes();
}

// Loads a person and discards what was changed and not saved, for the same person too.
void TFrameNecessidadesEspeciais::Carrega(qlonglong codPessoa)
{
    for (db::QueryDataSet* q : {&QueryNecessidades, &QueryRecursos, &QueryApoios})
        q->cancelUpdates();
    AbreListas(codPessoa);
}

// Reads the lists again, returning to the current need where it can be found again: same person,
// list open and not empty, and a positive number. Otherwise it is a plain load.
void TFrameNecessidadesEspeciais::Rele(qlonglong codPessoa)
{
    // A need not yet stored has no row to come back to.
    const bool guardada = codPessoa == m_codPessoa && QueryNecessidades.isActive() &&
                          !QueryNecessidades.isEmpty() &&
                          QueryNecessidades.field(kNrSeq).asInteger() > 0;
    if (!guardada) {
        Carrega(codPessoa);
        return;
    }
    // The row is found again by person and need number, the two key columns joined by a semicolon;
    // the reload itself is still Carrega.
    frame::ReleNaLinha(
        QueryNecessidades, [this, codPessoa] { Carrega(codPessoa); }, kCodPessoa + u';' + kNrSeq);
}

// Narrows both support lists to the current need. With needs 1 and 2 and the second selected, rows
// numbered 2 pass; a new need numbered -1 works the same way.
void TFrameNecessidadesEspeciais::FiltraDetalhes()
{
    const bool tem = QueryNecessidades.isActive() && !QueryNecessidades.isEmpty();
    const QVariant atual = tem ? QueryNecessidades.field(kNrSeq).value() : QVariant();
    for (db::QueryDataSet* q : {&QueryRecursos, &QueryApoios}) {
        if (!q->isActive())
            continue;
        // The number is captured by value, so the filter does not follow the selection by itself
        // and has to be set anew at each move. With no current need the value is null and no row
        // passes.
        q->setFilter([atual](db::DataSet& r) {
            return !atual.isNull() && r.field(kNrSeq).value() == atual;
        });
        q->setFiltered(true);
    }
    AtualizaBotoes();
}

void TFrameNecessidadesEspeciais::PermiteAlteracao(bool permite)
{
    m_permite = permite;
    AtualizaBotoes();
}

// Adding a need takes just the permission; removing it or adding support also takes a current
// need, and removing support takes a row in that list. Called after each event that may change one
// of these.
void TFrameNecessidadesEspeciais::AtualizaBotoes()
{
    const bool tem = m_permite && QueryNecessidades.isActive() && !QueryNecessidades.isEmpty();
    ui->BotaoAdicionaNecessidade->setEnabled(m_permite);
    ui->BotaoRemoveNecessidade->setEnabled(tem);
    for (Detalhe* d : {m_recursos.get(), m_apoios.get()}) {
        d->adiciona->setEnabled(tem);
        d->remove->setEnabled(m_permite && d->lista.isActive() && !d->lista.isEmpty());
    }
}

// Adds the picked type as a new need, posted at once in memory. A type the person already has is
// refused with a warning: lookup returns a valid value when it finds the type in the list.
void TFrameNecessidadesEspeciais::AdicionaNecessidadeClick()
{
    LocalizaNecessidade->Escolhe([this](db::DataSet& escolha) {
        const QVariant tipo = escolha.field(kTipoNecessidade).value();
        if (QueryNecessidades.lookup(kTipoNecessidade, {tipo}, kTipoNecessidade).isValid()) {
            ui::msg().warning(QStringLiteral("Necessidade já inserida!"),
                              QStringLiteral("Necessidade Duplicada"));
            return;
        }
        QueryNecessidades.append();
        QueryNecessidades.field(kCodPessoa).setValue(m_codPessoa);
        // The first new need gets -1, the next -2. The sign is what tells an unsaved need from a
        // saved one in Rele and AplicaDetalhe, so real numbers must stay positive.
        QueryNecessidades.field(kNrSeq).setValue(--m_contador);
        QueryNecessidades.field(kTipoNecessidade).setValue(tipo);
        QueryNecessidades.field(kNomeNecessidade).setValue(escolha.field(kNomeNecessidade).value());
        QueryNecessidades.post();
    });
}

// Adds a support row to the current need; without a need there is nothing to attach it to.
void TFrameNecessidadesEspeciais::AdicionaDetalheClick(Detalhe& d)
{
    if (QueryNecessidades.isEmpty())
        return;
    QueryNecessidades.post(); // a description being typed
    d.pesquisa->Escolhe([this, &d](db::DataSet& escolha) {
        const QVariant tipo = escolha.field(d.tipo).value();
        // The same type may serve two needs, not one twice.
        const QVariant necessidade = QueryNecessidades.field(kNrSeq).value();
        // The key is the pair of need and type: if need 1 already has type 3, type 3 is refused
        // there and still accepted for need 2.
        if (d.lista.lookup(kNrSeq + QLatin1Char(';') + d.tipo, {necessidade, tipo}, d.tipo)
                .isValid()) {
            ui::msg().warning(QStringLiteral("Recurso apoio já inserido!"),
                              QStringLiteral("Recurso de Apoio Duplicado"));
            return;
        }
        d.lista.append();
        d.lista.field(kCodPessoa).setValue(QueryNecessidades.field(kCodPessoa).value());
        // For a new need this is its provisional number, by which InsereDetalhesDaNova finds the
        // row again during the save.
        d.lista.field(kNrSeq).setValue(QueryNecessidades.field(kNrSeq).value());
        d.lista.field(d.tipo).setValue(tipo);
        d.lista.field(d.nomeTipo).setValue(escolha.field(d.nomeTipo).value());
        d.lista.post();
    });
}

// Marks the need as deleted without touching its support rows in the lists. The filter hides them,
// AplicaNecessidade deletes the stored ones, and rows under a negative number are skipped by
// AplicaDetalhe.
void TFrameNecessidadesEspeciais::RemoveNecessidadeClick()
{
    if (QueryNecessidades.isEmpty())
        return;
    // Drops a description still being typed, so that the delete acts on the row as last posted.
    QueryNecessidades.cancel();
    QueryNecessidades.deleteRecord();
}

void TFrameNecessidadesEspeciais::RemoveDetalheClick(Detalhe& d)
{
    if (!d.lista.isEmpty())
        d.lista.deleteRecord();
}

// Writes the pending changes under the given person and reads the lists again. The number is
// passed in because the one in the rows dates from when they were added; new rows take
// m_pessoaSalva instead.
void TFrameNecessidadesEspeciais::Salva(qlonglong codPessoa)
{
    m_pessoaSalva = codPessoa;
    // Both hold results of one save: the needs deleted and the real numbers given to new ones.
    // Leftovers would make AplicaDetalhe skip deletes it has to do.
    m_excluidas.clear();
    m_numeros.clear();
    QueryNecessidades.post();
    // Taken before applying, as the reload below loses the current row.
    const QVariant atual =
        QueryNecessidades.isEmpty() ? QVariant() : QueryNecessidades.field(kNrSeq).value();
    // Needs first (a new one writes its own rows), then the rows added to or
    // removed from needs already saved, each list read whole.
    QueryNecessidades.applyUpdates();
    for (Detalhe* d : {m_recursos.get(), m_apoios.get()}) {
        d->lista.setFiltered(false);
        d->lista.applyUpdates();
    }
    // The pending marks are cleared after the three lists have been applied, not one by one, so an
    // exception halfway leaves them pending in all three.
    for (db::QueryDataSet* q : {&QueryNecessidades, &QueryRecursos, &QueryApoios})
        q->commitUpdates();
    AbreListas(codPessoa);
    // A need shown as -2 and saved as 5 is located as 5 through m_numeros; a saved need 3 is not
    // in the map, so the default, 3 itself, is used.
    if (!atual.isNull())
        QueryNecessidades.locate(kNrSeq, m_numeros.value(atual.toLongLong(), atual.toLongLong()));
}

// Writes one pending need, called by applyUpdates for each changed row. The order inside each case
// follows the reference from support rows to need: on insert the need goes first, on delete last.
db::UpdateAction TFrameNecessidadesEspeciais::AplicaNecessidade(db::UpdateKind tipo)
{
    db::DataSet& n = QueryNecessidades;
    const QString tabela = QStringLiteral("ADMINI.NECESSIDADEESPECIALPESSOA");
    const QStringList chave{kCodPessoa, kNrSeq};
    // A saved need is found as it was read, its texts by the bytes read:
    // another desk's change or delete is refused, not written over.
    switch (tipo) {
    case db::UpdateKind::Modify: {
        const db::RowAsRead lida = n.rowAsRead(tabela, chave);
        db::Params p = lida.params;
        // The description is the one column of a saved need that changes; its type is fixed once
        // added.
        p.insert(QStringLiteral("D"), n.field(QStringLiteral("Descricao")).asString());
        db::execOneRow(
            m_db,
            QStringLiteral("UPDATE ADMINI.NECESSIDADEESPECIALPESSOA SET Descricao = :D WHERE ") +
                lida.asRead,
            p);
        break;
    }
    case db::UpdateKind::Insert: {
        const qlonglong provisorio = n.field(kNrSeq).asInteger();
        // The next number within the person: with 1, 2 and 4 stored, the new need gets 5. It is
        // read again for each insert, so a second new need in the same save gets 6.
        const qlonglong numero =
            db::maxValue(m_db, tabela, kNrSeq, QStringLiteral("CodPessoa = :P"),
                         {{QStringLiteral("P"), m_pessoaSalva}}) +
            1;
        db::exec(m_db,
                 QStringLiteral("INSERT INTO ADMINI.NECESSIDADEESPECIALPESSOA (CodPessoa, "
                                "NrSeqNecessidadeEspecial, TipoNecessidadeEspecial, Descricao) "
                                "VALUES (:P, :S, :T, :D)"),
                 {{QStringLiteral("P"), m_pessoaSalva},
                  {QStringLiteral("S"), numero},
                  {QStringLiteral("T"), n.field(kTipoNecessidade).value()},
                  {QStringLiteral("D"), n.field(QStringLiteral("Descricao")).value()}});
        for (Detalhe* d : {m_recursos.get(), m_apoios.get()})
            InsereDetalhesDaNova(*d, provisorio, numero);
        // Kept for Salva, which uses it to return to the need the user was on.
        m_numeros.insert(provisorio, numero);
        break;
    }
    case db::UpdateKind::Delete: {
        const db::Params daNecessidade{{QStringLiteral("P"), m_pessoaSalva},
                                       {QStringLiteral("S"), n.field(kNrSeq).oldValue()}};
        // Its support rows go with it, also those not removed one by one;
        // the need itself last (they refer to it), compared.
        // Written without the check: details of a compared delete: the need's
        // support rows, only keys, go with the need, whose delete below
        // compares it as read and otherwise refuses the whole save.
        for (const QString& detalhe : {m_recursos->tabela, m_apoios->tabela})
            db::exec(m_db,
                     QStringLiteral("DELETE FROM %1 WHERE CodPessoa = :P "
                                    "AND NrSeqNecessidadeEspecial = :S")
                         .arg(detalhe),
                     daNecessidade);
        const db::RowAsRead lida = n.rowAsRead(tabela, chave);
        db::execOneRow(m_db,
                       QStringLiteral("DELETE FROM ADMINI.NECESSIDADEESPECIALPESSOA WHERE ") +
                           lida.asRead,
                       lida.params);
        // Tells AplicaDetalhe that the support rows are already gone; deleting one of them again
        // would find no row and be refused.
        m_excluidas.insert(n.field(kNrSeq).oldValue().toLongLong());
        break;
    }
    }
    return db::UpdateAction::Applied;
}

// Writes the support rows of a need just inserted, replacing the provisional number with the real
// one. They stay pending in the list, and AplicaDetalhe later accepts them without writing them
// twice.
void TFrameNecessidadesEspeciais::InsereDetalhesDaNova(Detalhe& d, qlonglong provisorio,
                                                       qlonglong numero)
{
    // The filter shows the rows of the current need, which need not be the one being saved, so it
    // comes off before the loop.
    d.lista.setFiltered(false);
    const QString sql = QStringLiteral("INSERT INTO %1 (CodPessoa, NrSeqNecessidadeEspecial, %2) "
                                       "VALUES (:P, :S, :T)")
                            .arg(d.tabela, d.tipo);
    for (d.lista.first(); !d.lista.eof(); d.lista.next())
        if (d.lista.field(kNrSeq).asInteger() == provisorio)
            db::exec(m_db, sql,
                     {{QStringLiteral("P"), m_pessoaSalva},
                      {QStringLiteral("S"), numero},
                      {QStringLiteral("T"), d.lista.field(d.tipo).value()}});
}

// Writes one pending support row. Rows are added or removed and not edited in this frame, so a
// Modify writes nothing and is reported as applied.
db::UpdateAction TFrameNecessidadesEspeciais::AplicaDetalhe(Detalhe& d, db::UpdateKind tipo)
{
    db::DataSet& r = d.lista;
    if (tipo == db::UpdateKind::Insert) {
        // Rows of new needs were written with their need; a row of a saved
        // need only while that need still exists and lacks the type.
        if (r.field(kNrSeq).asInteger() < 0)
            return db::UpdateAction::Applied;
        // The select yields one row when the need exists and has no such type, and none otherwise.
        // It runs through exec rather than execOneRow, so a need already gone or a type already
        // there inserts nothing and raises no refusal over the count.
        db::exec(
            m_db,
            QStringLiteral("INSERT INTO %1 (CodPessoa, NrSeqNecessidadeEspecial, %2) "
                           "SELECT N.CodPessoa, N.NrSeqNecessidadeEspecial, CAST(:T AS INTEGER) "
                           "FROM ADMINI.NECESSIDADEESPECIALPESSOA N "
                           "LEFT JOIN %1 R ON R.CodPessoa = N.CodPessoa "
                           "AND R.NrSeqNecessidadeEspecial = N.NrSeqNecessidadeEspecial "
                           "AND R.%2 = :T2 "
                           "WHERE N.CodPessoa = :P AND N.NrSeqNecessidadeEspecial = :S "
                           "AND R.CodPessoa IS NULL")
                .arg(d.tabela, d.tipo),
            {{QStringLiteral("P"), m_pessoaSalva},
             {QStringLiteral("S"), r.field(kNrSeq).value()},
             {QStringLiteral("T"), r.field(d.tipo).value()},
             {QStringLiteral("T2"), r.field(d.tipo).value()}});
    } else if (tipo == db::UpdateKind::Delete) {
        // Gone with its need in this save; else every column read is the
        // key, and a row another desk removed meanwhile is refused.
        if (m_excluidas.contains(r.field(kNrSeq).oldValue().toLongLong()))
            return db::UpdateAction::Applied;
        // The three key columns are the whole stored row read here, so finding it by them is also
        // the check that it is still there.
        const db::RowAsRead lida = r.rowAsRead(d.tabela, {kCodPessoa, kNrSeq, d.tipo});
        db::execOneRow(m_db, QStringLiteral("DELETE FROM %1 WHERE ").arg(d.tabela) + lida.asRead,
                       lida.params);
    }
    return db::UpdateAction::Applied;
}

} // namespace pessoas
