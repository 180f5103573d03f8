/*
 * Shows and stores the project committee of a student's enrolment, with its defence date, opinion
 * and examiners. Carrega reads it all; the two buttons then change the examiner list in memory,
 * and Salva writes the committee and the pending examiners in one save. m_bancaLida holds the
 * number of the committee read, 0 meaning none, and decides whether Salva creates one or just
 * updates examiners. During the save m_bancaSalvando and m_agora carry the committee number and
 * time stamp to aplicaExaminador, which runs for the pending rows. The dialog at the end wraps the
 * frame and closes once Salva succeeds.
 */
#include "ensino/formbancaprojeto.h"

#include "components/localiza/pesquisa.h"
#include "ensino/comum.h"
#include "frame/releitura.h"
#include "frame/salvamento.h"
#include "platform/db/clock.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/holdasread.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/updatesql.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "platform/util/validationerror.h"
#include "ui_formbancaprojeto.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace ensino {

namespace {

// Column names shared by the field list, the row keys and the values set on new examiners, so that
// they cannot drift apart.
const QString kPessoa = QStringLiteral("CodPessoa");
const QString kVinculo = QStringLiteral("NrSeqAlunoCursoPG");
const QString kAcompanhaAtividade = QStringLiteral("NrSeqAcompanhaAtividade");
const QString kBanca = QStringLiteral("NrSeqBancaCursoPG");
const QString kExaminador = QStringLiteral("NrSeqExaminadorBancaCursoPG");
const QString kQorva = QStringLiteral("CodPessoaExaminadorQorva");
const QString kExterno = QStringLiteral("CodExaminadorExterno");

// The student's activity: the scope of committee and examiner numbers.
db::Params atividade(const MatriculaProjeto& m)
{
    // The keys P, V and A are the placeholder names in the SQL below; renaming one here means
    // renaming it in the statements too.
    return {{QStringLiteral("P"), m.CodPessoa},
            {QStringLiteral("V"), m.NrSeqAlunoCursoPG},
            {QStringLiteral("A"), m.NrSeqAcompanhaAtividade}};
}

db::Params matriculaDoPeriodo(const MatriculaProjeto& m)
{
    // Adds the period, for the statements that go through the enrolment's history row rather than
    // straight to the committee.
    db::Params p = atividade(m);
    p.insert(QStringLiteral("L"), m.PeriodoLetivoValidade);
    return p;
}

} // namespace

TFrameBancaProjeto::TFrameBancaProjeto(const frame::Contexto& contexto, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TFrameBancaProjeto>()), QueryExaminador(contexto.db),
      QueryBanca(contexto.db), m_contexto(contexto)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FrameBancaProjeto1"));
    // The examiners of the project committee the period's enrolment points to.
    QueryExaminador.setSql(QStringLiteral(
        "SELECT E.CodPessoa, E.NrSeqAlunoCursoPG, E.NrSeqAcompanhaAtividade, "
        "E.NrSeqBancaCursoPG, E.NrSeqExaminadorBancaCursoPG, E.CodPessoaExaminadorQorva, "
        "E.CodExaminadorExterno, COALESCE(P.NomePessoa, X.NomePessoaExterna) AS NomeExaminador "
        "FROM HISTORICOPROJETOALUNOPG H "
        "JOIN BANCACURSOPG B ON B.CodPessoa = H.CodPessoa AND B.NrSeqAlunoCursoPG = "
        "H.NrSeqAlunoCursoPG AND B.NrSeqAcompanhaAtividade = H.NrSeqAcompanhaAtividade AND "
        "B.NrSeqBancaCursoPG = H.NrSeqBancaCursoPG AND B.TipoBanca = 'P' "
        "JOIN EXAMINADORBANCACURSOPG E ON E.CodPessoa = B.CodPessoa AND E.NrSeqAlunoCursoPG = "
        "B.NrSeqAlunoCursoPG AND E.NrSeqAcompanhaAtividade = B.NrSeqAcompanhaAtividade AND "
        "E.NrSeqBancaCursoPG = B.NrSeqBancaCursoPG "
        "LEFT JOIN ADMINI.PESSOA P ON P.CodPessoa = E.CodPessoaExaminadorQorva "
        "LEFT JOIN PESSOAEXTERNAENSINO X ON X.CodPessoaExterna = E.CodExaminadorExterno "
        "WHERE H.CodPessoa = :P AND H.NrSeqAlunoCursoPG = :V AND H.NrSeqAcompanhaAtividade = :A "
        "AND H.PeriodoLetivoValidade = :L ORDER BY E.NrSeqExaminadorBancaCursoPG"));
    // Examiners added or removed stay in memory until Salva applies them, so closing the dialog
    // without OK leaves the table as it was.
    QueryExaminador.setCachedUpdates(true);
    for (const QString& nome :
         {kPessoa, kVinculo, kAcompanhaAtividade, kBanca, kExaminador, kQorva, kExterno}) {
        db::FieldDef f;
        f.name = nome;
        f.type = db::FieldType::Integer;
        // The codes are needed to find and write the rows but are not shown; the grid shows the
        // name alone.
        f.visible = false;
        QueryExaminador.addField(f);
    }
    // The name is computed by the query from one of two person tables, so it is left out of the
    // columns the update object below writes.
    db::FieldDef nome;
    nome.name = QStringLiteral("NomeExaminador");
    nome.displayLabel = QStringLiteral("Nome Examinador");
    nome.displayWidth = 50;
    nome.size = 72;
    QueryExaminador.addField(nome);
    // An examiner removed or changed is found as it was read: another desk's
    // change or delete is refused, not written over.
    QueryExaminador.setUpdateObject(db::UpdateSql::forTable(
        db::Dialect::of(contexto.db), QStringLiteral("EXAMINADORBANCACURSOPG"),
        {kPessoa, kVinculo, kAcompanhaAtividade, kBanca, kExaminador}, {kQorva, kExterno}));
    // Hands the writing of pending rows to aplicaExaminador, since the update object alone knows
    // neither the next examiner number nor the user and time stamp.
    QueryExaminador.events().updateRecord = [this](db::DataSet& q, db::UpdateKind tipo) {
        return aplicaExaminador(q, tipo);
    };
    // The committee as read, every column: held and compared while its
    // examiners are written.
    QueryBanca.setSql(QStringLiteral(
        "SELECT * FROM BANCACURSOPG WHERE CodPessoa = :P AND NrSeqAlunoCursoPG = :V AND "
        "NrSeqAcompanhaAtividade = :A AND NrSeqBancaCursoPG = :B AND TipoBanca = 'P'"));
    // The last list, the columns to write, is empty: this query serves to compare the committee
    // with what was read, not to change it.
    QueryBanca.setUpdateObject(
        db::UpdateSql::forTable(db::Dialect::of(contexto.db), QStringLiteral("BANCACURSOPG"),
                                {kPessoa, kVinculo, kAcompanhaAtividade, kBanca}, {}));
    m_fonte = new ui::DataSource(&QueryExaminador, this);
    m_fonte->setObjectName(QStringLiteral("DataSourceExaminador"));
    ui->GridExaminador->setDataSource(m_fonte);
    ui->GridExaminador->setEditTriggers(QAbstractItemView::NoEditTriggers);

    connect(ui->SpeedButton1, &QAbstractButton::clicked, this,
            ui::reporting([this] { SpeedButton1Click(); }));
    // A double click does the same as the first button: it adds an examiner, it does not edit the
    // one clicked.
    connect(ui->GridExaminador, &QAbstractItemView::doubleClicked, this,
            ui::reporting([this] { SpeedButton1Click(); }));
    connect(ui->SpeedButton2, &QAbstractButton::clicked, this,
            ui::reporting([this] { SpeedButton2Click(); }));
}

TFrameBancaProjeto::~TFrameBancaProjeto()
{
    // C++ destroys the members, QueryExaminador among them, before the QWidget base deletes its
    // children, and m_fonte is a child that was given a pointer to that query. The children are
    // therefore detached while the query still exists.
    ui::detachChildren(*this);
}

void TFrameBancaProjeto::Carrega(const MatriculaProjeto& matricula)
{
    // Examiner changes not yet saved are dropped here, so a reload after a refused save starts
    // from the stored list.
    if (QueryExaminador.updatesPending())
        QueryExaminador.cancelUpdates();
    QueryExaminador.close();
    m_matricula = matricula;
    // Read before leBanca, which uses this number to find the committee.
    m_bancaLida = NrSeqBanca(matricula);
    m_ligou = false;
    for (const auto& [nome, valor] : matriculaDoPeriodo(matricula).asKeyValueRange())
        QueryExaminador.setParam(nome, valor);
    // Just the row the query stands on after opening is tested below, not the whole list. Its
    // removal is itself a pending update, so a save can have work to do although the user changed
    // nothing.
    QueryExaminador.open();
    // An examiner row without examiner only linked an empty committee once:
    // it goes at the next save.
    if (!QueryExaminador.isEmpty() &&
        QueryExaminador.field(QStringLiteral("NomeExaminador")).isNull())
        QueryExaminador.deleteRecord();
    // What the committee holds is shown; once created it is not rewritten here.
    leBanca();
    // No row means that the enrolment has no committee yet: both boxes are emptied and opened for
    // typing.
    const bool vazia = QueryBanca.isEmpty();
    ui->EditDataDefesa->setText(vazia ? QString()
                                      : QueryBanca.field(QStringLiteral("DataDefesa"))
                                            .asDate()
                                            .toString(QStringLiteral("dd/MM/yyyy")));
    ui->DBRichEdit1->setPlainText(
        vazia ? QString() : QueryBanca.field(QStringLiteral("ParecerBanca")).asString());
    const bool nova = vazia;
    // Matches Salva, which writes date and opinion on creation alone; a committee already stored
    // shows them locked.
    ui->EditDataDefesa->setReadOnly(!nova);
    ui->DBRichEdit1->setReadOnly(!nova);
}

qlonglong TFrameBancaProjeto::NrSeqBanca(const MatriculaProjeto& matricula) const
{
    // MAX over no rows gives NULL, which toLongLong turns into 0, the mark for "no committee". A
    // project committee counts only if the enrolment of this period points to it, so one left
    // unlinked is not found here.
    return db::selectValue(
               m_contexto.db,
               QStringLiteral("SELECT MAX(B.NrSeqBancaCursoPG) FROM BANCACURSOPG B JOIN "
                              "HISTORICOPROJETOALUNOPG H ON H.CodPessoa = B.CodPessoa AND "
                              "H.NrSeqAcompanhaAtividade = B.NrSeqAcompanhaAtividade AND "
                              "H.NrSeqAlunoCursoPG = B.NrSeqAlunoCursoPG AND H.NrSeqBancaCursoPG "
                              "= B.NrSeqBancaCursoPG AND H.PeriodoLetivoValidade = :L WHERE "
                              "B.CodPessoa = :P AND B.NrSeqAcompanhaAtividade = :A AND "
                              "B.NrSeqAlunoCursoPG = :V AND B.TipoBanca = 'P'"),
               matriculaDoPeriodo(matricula))
        .toLongLong();
}

void TFrameBancaProjeto::SpeedButton1Click()
{
    using localiza::Campo;
    // Searched by the start of the name, over both sources; nothing is listed
    // before a search (the people of the university are many).
    localiza::DefinicaoLocaliza definicao = localiza::DefinicaoPesquisa(
        "Selecione o Examinador",
        {QStringLiteral("SELECT X.Codigo, X.Nome, X.NomeConsulta, X.CPF, X.NrRegistroGeral, "
                        "X.Tipo"),
         QStringLiteral("FROM (SELECT P.CodPessoa AS Codigo, P.NomePessoa AS Nome, "
                        "P.NomeConsulta AS NomeConsulta, P.CPF AS CPF, P.NrRegistroGeral AS "
                        "NrRegistroGeral, 'P' AS Tipo FROM ADMINI.PESSOA P UNION ALL SELECT "
                        "E.CodPessoaExterna, E.NomePessoaExterna, E.NomeConsulta, E.CPF, "
                        "E.RegistroGeral, 'E' FROM PESSOAEXTERNAENSINO E) X"),
         QStringLiteral("ORDER BY X.Nome")},
        {Campo("Codigo", "Cartão Qorva").tipo("INTEGER").largura(80).sql("X.Codigo").visivel(),
         Campo("Nome", "Nome").tipo("VARCHAR(72)").largura(300).sql("X.Nome").visivel(),
         Campo("NrRegistroGeral", "RG")
             .tipo("VARCHAR(14)")
             .largura(90)
             .sql("X.NrRegistroGeral")
             .visivel(),
         Campo("CPF", "CPF").tipo("BIGINT").largura(90).sql("X.CPF").visivel(),
         Campo("Tipo").tipo("VARCHAR(1)").sql("X.Tipo"),
         localiza::CampoNomeConsulta("Nome", "X.NomeConsulta").atual()},
        false);
    // Replaces the default search for text columns with one on the start of the term.
    definicao.TiposDePesquisaPadrao.CamposAlfaNumericos = localiza::tpcTermoInicial;
    auto d = localiza::CriaPesquisa(m_contexto.db, this, "LocalizaExaminadorProjeto", definicao);
    d->Escolhe([this](db::DataSet& e) {
        // The committee and examiner numbers are left blank on purpose: aplicaExaminador supplies
        // both at the save, when a new committee has its number too.
        QueryExaminador.append();
        QueryExaminador.field(kPessoa).setValue(m_matricula.CodPessoa);
        QueryExaminador.field(kVinculo).setValue(m_matricula.NrSeqAlunoCursoPG);
        QueryExaminador.field(kAcompanhaAtividade).setValue(m_matricula.NrSeqAcompanhaAtividade);
        // Filled so that the grid can show the new row before it is saved; the insert does not
        // store it.
        QueryExaminador.field(QStringLiteral("NomeExaminador"))
            .setValue(e.field(QStringLiteral("Nome")).value());
        // Codes from the two sources may coincide, so the type column tells them apart: 'P' puts
        // the code in CodPessoaExaminadorQorva, 'E' in CodExaminadorExterno, and the other column
        // stays unset.
        const bool daUniversidade =
            e.field(QStringLiteral("Tipo")).asString() == QLatin1String("P");
        QueryExaminador.field(daUniversidade ? kQorva : kExterno)
            .setValue(e.field(QStringLiteral("Codigo")).value());
        // Ends the edit in memory; the database is not touched yet.
        QueryExaminador.post();
    });
}

void TFrameBancaProjeto::SpeedButton2Click()
{
    // Deleting needs a current row, so a closed or empty list gets a message instead.
    if (!QueryExaminador.isActive() || QueryExaminador.isEmpty()) {
        ui::msg().information(u8("Não há registros para exclusão!"));
        return;
    }
    // Marks the row as deleted in memory; the DELETE goes out when Salva applies the updates.
    QueryExaminador.deleteRecord();
}

QDate TFrameBancaProjeto::dataDefesa(bool& vazia) const
{
    // Works on a copy, because remove() changes the string in place and the date is parsed from
    // the full text below.
    QString texto = ui->EditDataDefesa->text();
    // A box with nothing but slashes and blanks counts as empty. "31/02/2020" is not empty but
    // gives an invalid QDate, which lets Salva tell a missing date from a wrong one.
    vazia = texto.remove(QLatin1Char('/')).trimmed().isEmpty();
    return QDate::fromString(ui->EditDataDefesa->text(), QStringLiteral("dd/MM/yyyy"));
}

bool TFrameBancaProjeto::Salva()
{
    // A committee is made only for an enrolment read without one; the date
    // and opinion of one already made are not written again.
    const bool nova = m_bancaLida == 0;
    bool vazia = true;
    const QDate defesa = dataDefesa(vazia);
    // Both checks apply to a new committee alone: the date of a stored one is locked and not
    // written, so it must not block a change of examiners.
    if (nova && vazia) {
        ui::msg().information(u8("Obrigatório preencher Data de Defesa!"));
        return false;
    }
    if (nova && !defesa.isValid()) {
        ui::msg().information(u8("Data inválida!"));
        return false;
    }
    // Taken from the box before the save starts; like the date, it is used just when a committee
    // is created.
    const QString parecer = ui->DBRichEdit1->toPlainText();
    const auto grava = [&] {
        db::save(m_contexto.db, [&] {
            // Read once per save, so the committee and its examiners carry the same time stamp.
            m_agora = db::Clock::nowOn(m_contexto.db);
            // For an existing committee this is the final number; for a new one it is 0 and is
            // replaced below, before the examiners are applied.
            m_bancaSalvando = m_bancaLida;
            if (nova) {
                // Another desk's committee is neither replaced nor doubled.
                if (NrSeqBanca(m_matricula) != 0)
                    throw util::ValidationError(
                        u8("A banca desta matrícula já foi cadastrada por outro usuário."),
                        util::ValidationError::Severity::Warning);
                const db::Params chave = atividade(m_matricula);
                // Numbered after the activity's committees of every type.
                m_bancaSalvando =
                    db::selectValue(m_contexto.db,
                                    QStringLiteral("SELECT MAX(NrSeqBancaCursoPG) FROM "
                                                   "BANCACURSOPG WHERE CodPessoa = :P AND "
                                                   "NrSeqAlunoCursoPG = :V AND "
                                                   "NrSeqAcompanhaAtividade = :A"),
                                    chave)
                        .toLongLong() +
                    1;
                db::Params p = chave;
                p.insert(QStringLiteral("B"), m_bancaSalvando);
                // The defence is a day without an hour, stored as midnight.
                p.insert(QStringLiteral("D"), QDateTime(defesa, QTime(0, 0)));
                p.insert(QStringLiteral("U"), m_contexto.usuario->CodPessoa.toLongLong());
                p.insert(QStringLiteral("T"), m_agora);
                // An empty opinion is stored as NULL, with the string type kept on the null value
                // so that the parameter is still typed.
                p.insert(QStringLiteral("R"), parecer.isEmpty()
                                                  ? QVariant(QMetaType::fromType<QString>())
                                                  : QVariant(parecer));
                // Goes before the examiners, which carry this committee's number in their key.
                // Grade and recommendation start as NULL, and 'P' is the type the other queries of
                // this frame filter by.
                db::exec(m_contexto.db,
                         QStringLiteral("INSERT INTO BANCACURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                        "NrSeqAcompanhaAtividade, NrSeqBancaCursoPG, DataDefesa, "
                                        "Conceito, IndicadorRecomendacao, "
                                        "UsuarioUltimaAtualizacao, DataUltimaAtualizacao, "
                                        "TipoBanca, ParecerBanca) VALUES (:P, :V, :A, :B, :D, "
                                        "NULL, NULL, :U, :T, 'P', :R)"),
                         p);
                // The enrolment points to its committee, with or without
                // examiners: written through the window's row, so that it
                // goes only while the enrolment holds what the window read
                // (no committee among it).
                if (!m_matricula.Linha)
                    throw util::ValidationError(u8("A matrícula da banca não foi lida."));
                // Yields the condition text and the parameters for the enrolment as the window
                // read it; the two belong together, so p is replaced by those parameters and then
                // gets the new number.
                const db::RowAsRead lida =
                    m_matricula.Linha->rowAsRead(QStringLiteral("HISTORICOPROJETOALUNOPG"),
                                                 {kPessoa, kVinculo, kAcompanhaAtividade,
                                                  QStringLiteral("NrSeqHistoricoProjeto")});
                p = lida.params;
                p.insert(QStringLiteral("B"), m_bancaSalvando);
                // Without this link NrSeqBanca would not find the new committee and the frame
                // would show the enrolment as having none.
                db::execOneRow(m_contexto.db,
                               QStringLiteral("UPDATE HISTORICOPROJETOALUNOPG SET "
                                              "NrSeqBancaCursoPG = :B WHERE ") +
                                   lida.asRead,
                               p);
            }
            // An existing committee is checked just when examiners are about to be written. With
            // nothing pending, the save writes nothing and still counts as done.
            if (!nova && QueryExaminador.updatesPending())
                exigeBancaLida();
            // Calls aplicaExaminador for the pending rows, so m_bancaSalvando and m_agora must be
            // set by now.
            if (QueryExaminador.updatesPending())
                QueryExaminador.applyUpdates();
        });
    };
    // Once stored, the dialog holds the committee as saved, whatever failed
    // after the commit: a second OK would make another one.
    bool salvo = false;
    // Moves the frame from "being saved" to "saved". Both functions given to SalvaComoFeito call
    // it, and the flag makes a second call do nothing.
    const auto guardado = [&] {
        if (salvo)
            return;
        salvo = true;
        // Clears the pending changes now stored, so that a later OK does not insert the same
        // examiners again.
        QueryExaminador.commitUpdates();
        if (nova) {
            // From here on the committee counts as existing, so a further save takes the path that
            // updates examiners.
            m_bancaLida = m_bancaSalvando;
            m_ligou = true;
        }
    };
    ui::reportErrors([&] {
        frame::SalvaComoFeito(
            [&] {
                if (nova) {
                    // A refused new committee is not read again: Carrega would overwrite the date
                    // and opinion just typed.
                    grava();
                } else {
                    // An examiner another desk changed or removed refuses the
                    // save: the examiners are read again at once, on the one
                    // chosen, so that a retry compares what is stored now.
                    frame::ReleAposRecusa(grava, [this] {
                        // Carrega drops the pending examiner changes, so after a refusal the user
                        // repeats them on the fresh list.
                        frame::ReleNaLinha(QueryExaminador, [this] { Carrega(m_matricula); });
                    });
                }
                guardado();
                // QueryBanca was empty when the committee was created. It is read now, as the next
                // save with examiner changes compares against this row and would be refused
                // without it.
                if (nova)
                    leBanca();
            },
            [&] {
                guardado();
                if (nova)
                    leBanca();
            },
            frame::kJanelaNaoAtualizada, db::engineOf(m_contexto.db));
    });
    // Stays false when a check or the write failed, which keeps the dialog open.
    return salvo;
}

void TFrameBancaProjeto::leBanca()
{
    // Closed first so that the new parameters take effect on opening. With m_bancaLida at 0 no row
    // matches, as numbers given here start at 1, and Carrega takes the empty result as "no
    // committee".
    QueryBanca.close();
    for (const auto& [nome, valor] : atividade(m_matricula).asKeyValueRange())
        QueryBanca.setParam(nome, valor);
    QueryBanca.setParam(QStringLiteral("B"), m_bancaLida);
    QueryBanca.open();
}

void TFrameBancaProjeto::exigeBancaLida()
{
    const QString tabela = QStringLiteral("BANCACURSOPG");
    try {
        // Thrown inside the try on purpose, so that a committee not found when read goes through
        // the same catch as one that changed later.
        if (QueryBanca.isEmpty())
            throw db::rowChangedByAnotherUser(db::UpdateKind::Modify, 0, tabela);
        db::holdAsRead(
            m_contexto.db, tabela,
            QueryBanca.rowAsRead(tabela, {kPessoa, kVinculo, kAcompanhaAtividade, kBanca}));
    } catch (const db::DbError& e) {
        // Other database errors pass through untouched; just the "no row affected" kind can mean
        // that another user got there first.
        if (e.kind() != db::DbError::Kind::NoRowAffected)
            throw;
        // Its removal is said as such; any other change as the usual refusal.
        db::Params b = atividade(m_matricula);
        b.insert(QStringLiteral("B"), m_bancaLida);
        // Asks by key alone, without comparing the other columns: a row found means that the
        // committee was changed, none that it was removed.
        if (db::select(m_contexto.db,
                       QStringLiteral("SELECT 1 FROM BANCACURSOPG WHERE CodPessoa = :P AND "
                                      "NrSeqAlunoCursoPG = :V AND NrSeqAcompanhaAtividade = :A "
                                      "AND NrSeqBancaCursoPG = :B AND TipoBanca = 'P'"),
                       b)
                .isEmpty())
            throw util::ValidationError(
                u8("A banca desta matrícula foi excluída por outro usuário."),
                util::ValidationError::Severity::Warning);
        // The committee still exists, so the original refusal goes on as it was.
        throw;
    }
}

// Writes one pending examiner row, called by the query while Salva applies its updates. It relies
// on m_bancaSalvando and m_agora from that save and answers Applied once the row is written.
db::UpdateAction TFrameBancaProjeto::aplicaExaminador(db::DataSet& q, db::UpdateKind tipo)
{
    if (tipo == db::UpdateKind::Delete) {
        // The update object finds the examiner by the values read, so a removal needs none of the
        // parameters built below.
        q.applyUpdateObject(tipo);
        return db::UpdateAction::Applied;
    }
    db::Params p = atividade(m_matricula);
    // Taken from the save rather than from the row, because an examiner added in the dialog has no
    // committee number of its own.
    p.insert(QStringLiteral("B"), m_bancaSalvando);
    // Normally one of the two codes is null, depending on whether the examiner came from the
    // university or from outside.
    p.insert(QStringLiteral("Q"), q.field(kQorva).value());
    p.insert(QStringLiteral("X"), q.field(kExterno).value());
    p.insert(QStringLiteral("U"), m_contexto.usuario->CodPessoa.toLongLong());
    p.insert(QStringLiteral("T"), m_agora);
    if (tipo == db::UpdateKind::Modify) {
        // The examiner as read, set only where it changed: the stamp of who
        // changed it is written too, which the update object does not know.
        const db::RowWrite escrita = q.writeAsRead(
            QStringLiteral("EXAMINADORBANCACURSOPG"),
            {kPessoa, kVinculo, kAcompanhaAtividade, kBanca, kExaminador},
            {{kQorva, p.value(QStringLiteral("Q"))},
             {kExterno, p.value(QStringLiteral("X"))},
             {QStringLiteral("UsuarioUltimaAtualizacao"), p.value(QStringLiteral("U")), true},
             {QStringLiteral("DataUltimaAtualizacao"), p.value(QStringLiteral("T")), true}});
        db::writeOrHold(m_contexto.db, QStringLiteral("EXAMINADORBANCACURSOPG"), escrita);
        return db::UpdateAction::Applied;
    }
    // Numbered after the committee's examiners, read in the save's transaction.
    p.insert(QStringLiteral("E"),
             db::selectValue(m_contexto.db,
                             QStringLiteral("SELECT MAX(NrSeqExaminadorBancaCursoPG) FROM "
                                            "EXAMINADORBANCACURSOPG WHERE CodPessoa = :P AND "
                                            "NrSeqAlunoCursoPG = :V AND NrSeqAcompanhaAtividade = "
                                            ":A AND NrSeqBancaCursoPG = :B"),
                             p)
                     .toLongLong() +
                 1);
    // The row is inserted before the next pending one asks for its MAX, so numbers do not repeat:
    // with examiners 1 and 2 stored, two new ones get 3 and then 4.
    db::exec(m_contexto.db,
             QStringLiteral("INSERT INTO EXAMINADORBANCACURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
                            "NrSeqAcompanhaAtividade, NrSeqBancaCursoPG, "
                            "NrSeqExaminadorBancaCursoPG, CodPessoaExaminadorQorva, "
                            "CodExaminadorExterno, UsuarioUltimaAtualizacao, "
                            "DataUltimaAtualizacao) VALUES (:P, :V, :A, :B, :E, :Q, :X, :U, :T)"),
             p);
    return db::UpdateAction::Applied;
}

TFormBancaProjeto2::TFormBancaProjeto2(const frame::Contexto& contexto, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormBancaProjeto2"));
    setWindowTitle(QStringLiteral("Banca Projeto"));
    auto* layout = new QVBoxLayout(this);
    FrameBancaProjeto1 = new TFrameBancaProjeto(contexto, this);
    layout->addWidget(FrameBancaProjeto1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    // In a QDialog, Enter would otherwise press this button and save while the user is still
    // filling in the boxes.
    ok->setAutoDefault(false);
    botoes->addWidget(ok);
    layout->addLayout(botoes);
    resize(520, 440);
    ui::onClick(ok, this, &TFormBancaProjeto2::BitBtn1Click);
}

TFormBancaProjeto2::~TFormBancaProjeto2() = default;

int TFormBancaProjeto2::Mostra(const MatriculaProjeto& matricula)
{
    // Loaded on each call before the dialog is shown, so changes left pending from an earlier use
    // are dropped.
    FrameBancaProjeto1->Carrega(matricula);
    // Gives Accepted after a successful save; closing the dialog in another way gives Rejected.
    return ui::DialogRunner::instance().run(*this);
}

void TFormBancaProjeto2::BitBtn1Click()
{
    // A refused save keeps the dialog with what was typed.
    if (FrameBancaProjeto1->Salva())
        accept();
}

} // namespace ensino
