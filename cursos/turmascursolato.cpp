/*
 * Runs the class page of the course window: it lists the classes of the edition in view, counts
 * their students, and checks, keys and saves a class. Monta sets up the datasets and their hooks,
 * so it has to come before Abre, which opens them. RefazAlunos fills two in-memory stores,
 * MDAlunos and m_naoAtivos, and MostraTurma reads them as the cursor moves. A new class passes
 * through PreparaInclusao, which picks a letter, then QueryTurmaNewRecord, Consiste and AntesPost,
 * where the letter is worked out again. The deletion checks refuse classes that hold students.
 */
#include "cursos/turmascursolato.h"

#include "cursos/camposcurso.h"
#include "cursos/emedicao.h"
#include "cursos/formcursolato.h"
#include "cursos/janelas.h"
#include "frame/configuracao.h"
#include "frame/controles.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/ui/datasource.h"
#include "platform/ui/messages.h"
#include "platform/util/acertatexto.h"
#include "platform/util/validationerror.h"
#include "ui_formcursolato.h"

#include <QComboBox>
#include <QHash>
#include <QSpinBox>

namespace cursos {

namespace {

// These names serve as dataset fields and as column names in query results, while the hand-written
// SQL below spells the same columns out as plain text. Renaming one means changing both places.
const QString kTurma = QStringLiteral("TurmaEdicaoCurso");
const QString kSiglaTurma = QStringLiteral("SiglaTurmaEdicao");
const QString kInicioTurma = QStringLiteral("DataInicio");
const QString kFimTurma = QStringLiteral("DataFim");
const QString kCidade = QStringLiteral("Cidade");
const QString kVagas = QStringLiteral("NrVagasOferecidas");
const QString kInscritos = QStringLiteral("NrInscritosSelecao");

// The latest registration of a student's course link (alias R): the highest
// number among those of the latest start date.
const char* const kUltimoRegistro =
    "R.NrSeqRegistroAlunoPG = (select max(R2.NrSeqRegistroAlunoPG) from REGISTROALUNOPG R2 "
    "where R2.CodPessoa = R.CodPessoa and R2.NrSeqAlunoCursoPG = R.NrSeqAlunoCursoPG and "
    "R2.DataInicio = (select max(R3.DataInicio) from REGISTROALUNOPG R3 where "
    "R3.CodPessoa = R.CodPessoa and R3.NrSeqAlunoCursoPG = R.NrSeqAlunoCursoPG))";

// The classes of the edition joined to their students' links.
const char* const kTurmasComAlunos =
    "from TURMAPGEDICAO TPGE join ALUNOCURSOPG ACPG on (ACPG.CodCurso = TPGE.CodCurso and "
    "ACPG.EdicaoCurso = TPGE.EdicaoCurso and ACPG.TurmaEdicaoCurso = TPGE.TurmaEdicaoCurso) "
    "join ALUNOPG APG on (APG.CodPessoa = ACPG.CodPessoa and "
    "APG.CodCurso = ACPG.CodCurso and APG.NrSeqAlunoCursoPG = ACPG.NrSeqAlunoCursoPG) ";

// The date fields are DateTime, so a plain day is stored as its midnight. DataInicioChange and
// DataFimChange pass dates they have already found valid.
QDateTime meiaNoite(const QDate& d)
{
    return QDateTime(d, QTime(0, 0));
}

// Written without the check: details of a compared delete: the classes
// without students of a course (or of one edition), deleted with it before
// its own compared delete; a class with a student stays.
const char* const kTurmasSemAlunos =
    "delete from TURMAPGEDICAO where CodCurso = :CodCurso and (CAST(:EdicaoCurso AS INTEGER) = 0 "
    "or "
    "EdicaoCurso = :EdicaoCurso) and not exists (select 1 from ALUNOCURSOPG A where "
    "A.CodCurso = TURMAPGEDICAO.CodCurso and A.EdicaoCurso = TURMAPGEDICAO.EdicaoCurso and "
    "A.TurmaEdicaoCurso = TURMAPGEDICAO.TurmaEdicaoCurso)";

} // namespace

// The window is the QObject parent and deletes this object. Window and controls are held by
// reference, so both must still exist whenever a method runs.
TTurmasCursoLato::TTurmasCursoLato(TFormCursoEspecializacao& janela,
                                   Ui::TFormCursoEspecializacao& controles)
    : QObject(&janela), m_janela(janela), m_ui(controles)
{
}

QSqlDatabase TTurmasCursoLato::base() const
{
    return m_janela.Conexao();
}

QString TTurmasCursoLato::MensagemTurmaComAlunos(qlonglong alunos)
{
    return alunos == 1
               ? QStringLiteral("Esta turma tem 1 aluno vinculado e não pode ser excluída.")
               : QStringLiteral("Esta turma tem %1 alunos vinculados e não pode ser excluída.")
                     .arg(alunos);
}

// Meant to run once: it adds fields and connects signals, and a second run would add them again.
void TTurmasCursoLato::Monta()
{
    db::QueryDataSet& q = m_janela.QueryTurma;
    // Edits wait in the dataset's cache until they are applied; the update object set further down
    // supplies the statements for that.
    q.setCachedUpdates(true);
    q.setSql(QStringLiteral("select * from TURMAPGEDICAO where EdicaoCurso = :EdicaoCurso and "
                            "CodCurso = :CodCurso order by SiglaTurmaEdicao"));
    db::FieldDef sigla;
    sigla.name = kSiglaTurma;
    sigla.displayLabel = QStringLiteral("Turma");
    sigla.displayWidth = 8;
    q.addField(sigla);
    for (const QString& nome : {kInicioTurma, kFimTurma}) {
        db::FieldDef campoData;
        campoData.name = nome;
        campoData.type = db::FieldType::DateTime;
        campoData.visible = false;
        campoData.displayFormat = QStringLiteral("dd/mm/yyyy");
        // The bool is captured by value because nome no longer exists once the loop has ended.
        campoData.events.onChange = [this, inicio = nome == kInicioTurma](const db::Field&) {
            // Values that arrive outside an edit must not raise date messages. A correction also
            // sets a date field again, which would land here a second time; the flag cuts that
            // loop.
            if (m_corrigindoData || !EmEdicao(m_janela.QueryTurma))
                return;
            m_corrigindoData = true;
            ui::reportErrors([this, inicio] { inicio ? DataInicioChange() : DataFimChange(); });
            // Has to be reached after each correction: if the flag stayed set, later date changes
            // would go unchecked.
            m_corrigindoData = false;
        };
        q.addField(campoData);
    }
    for (const QString& nome :
         {kCodCurso, kEdicao, kTurma, kCidade, QStringLiteral("UF"), kVagas, kInscritos}) {
        db::FieldDef f;
        f.name = nome;
        f.visible = false;
        f.type = nome == kTurma || nome == kCidade || nome == QLatin1String("UF")
                     ? db::FieldType::String
                     : db::FieldType::Integer;
        q.addField(f);
    }
    // The first list identifies the row, the second holds the columns to be written. A further
    // editable column needs an entry in the second list as well as a field definition above.
    q.setUpdateObject(db::UpdateSql::forTable(
        db::Dialect::of(base()), QStringLiteral("TURMAPGEDICAO"), {kCodCurso, kEdicao, kTurma},
        {kInicioTurma, kFimTurma, kCidade, QStringLiteral("UF"), kInscritos, kSiglaTurma, kVagas}));
    q.setKeyFields(QStringLiteral("CodCurso;EdicaoCurso;TurmaEdicaoCurso"));
    // The edition dataset supplies the two parameters of the SQL above, so the classes follow the
    // edition in view.
    q.setMasterSource(&m_janela.QueryCursoPGEdicao, {kCodCurso, kEdicao});
    q.events().newRecord = [this](db::DataSet& d) { QueryTurmaNewRecord(d); };
    // The spin box, the state combo and the counts are not bound to the dataset, so these events
    // redraw them. A cancelled edit is among them because it would otherwise leave discarded
    // values on the screen.
    for (auto* gancho : {&q.events().afterScroll, &q.events().afterOpen, &q.events().afterCancel})
        *gancho = [this](db::DataSet&) { MostraTurma(); };
    m_fonte = new ui::DataSource(&q, &m_janela);
    m_fonte->setObjectName(QStringLiteral("DataSourceTurma"));

    // The order of these fields matters: RefazAlunos appends its records by position, as class,
    // students, active students. Size 1 fits a key of a single letter.
    db::FieldDef turma;
    turma.name = kTurma;
    turma.size = 1;
    m_janela.MDAlunos.addField(turma);
    for (const char* nome : {"Alunos", "AlunosAtivos"}) {
        db::FieldDef f;
        f.name = QString::fromLatin1(nome);
        f.type = db::FieldType::Integer;
        m_janela.MDAlunos.addField(f);
    }
    m_janela.MDAlunos.open();

    connect(m_ui.DBEditTurma, &QLineEdit::textEdited, this, [this](const QString& texto) {
        // setText does not emit textEdited, so writing the upper-case text does not come back to
        // this handler.
        if (texto != texto.toUpper())
            m_ui.DBEditTurma->setText(texto.toUpper());
    });
    for (QLineEdit* edit :
         {static_cast<QLineEdit*>(m_ui.DBEditCidade), static_cast<QLineEdit*>(m_ui.DBEditVagas)})
        connect(edit, &QLineEdit::editingFinished, this,
                [this] { ui::reportErrors([this] { CidadeExit(); }); });
}

// Can be called again: the opening and the filling of the combo are guarded, while labels and
// counts are redone.
void TTurmasCursoLato::Abre()
{
    if (!m_janela.QueryTurma.isActive())
        m_janela.QueryTurma.open();
    // The first item is blank, for a class without a state, and its index 0 is what MostraTurma
    // falls back to. The other items show the state's name and carry its code. The count test
    // keeps a second call from adding them twice.
    if (m_janela.QueryUF.isActive() && m_ui.DBLookupComboBoxUF->count() == 0) {
        m_ui.DBLookupComboBoxUF->addItem(QString(), QString());
        m_janela.QueryUF.first();
        for (; !m_janela.QueryUF.eof(); m_janela.QueryUF.next())
            m_ui.DBLookupComboBoxUF->addItem(
                m_janela.QueryUF.field(QStringLiteral("NomeEstado")).asString(),
                m_janela.QueryUF.field(QStringLiteral("UF")).asString());
        m_janela.QueryUF.first();
    }
    const bool comEdicao = m_janela.edicaoEmVista() != 0;
    m_ui.LabelNomeEdicaoTurma->setText(
        comEdicao ? m_janela.QueryCursoPGEdicao.field(QStringLiteral("NomeCurso")).asString()
                  : QString());
    m_ui.LabelEdicaoTurma->setText(
        comEdicao ? QStringLiteral("Edição: %1").arg(m_janela.edicaoEmVista()) : QString());
    m_ui.LabelAnoTurma->setText(
        comEdicao ? QStringLiteral("Ano: %1").arg(
                        m_janela.QueryCursoPGEdicao.field(QStringLiteral("AnoInicio")).asString())
                  : QString());
    // The counts come before the class is located, because moving the cursor runs MostraTurma,
    // which reads them.
    RefazAlunos();
    if (!m_janela.TurmaSelecionada.isEmpty())
        m_janela.QueryTurma.locate(kTurma, m_janela.TurmaSelecionada);
    // Still needed after the locate: opening the dataset drew the page before the counts existed,
    // and without a cursor move those figures would remain.
    MostraTurma();
}

// Three grouped queries give the linked, active and departed students per class, and the results
// are matched in memory by class key. The figures are a snapshot that stays as it is until the
// next call.
void TTurmasCursoLato::RefazAlunos()
{
    // Both stores are emptied before the early return, so without a course, an edition or an open
    // dataset the page shows zeros instead of the previous edition's figures.
    m_naoAtivos.clear();
    m_janela.MDAlunos.emptyDataSet();
    const qlonglong edicao = m_janela.edicaoEmVista();
    if (m_janela.CodCurso() == 0 || edicao == 0 || !m_janela.QueryTurma.isActive())
        return;
    const QSqlDatabase b = base();
    const db::Params p{{kCodCurso, m_janela.CodCurso()},
                       {kEdicao, edicao},
                       {QStringLiteral("Hoje"), m_janela.hoje()}};
    const QString daEdicao =
        QStringLiteral("where TPGE.CodCurso = :CodCurso and TPGE.EdicaoCurso = :EdicaoCurso ");
    const QString porTurma = QStringLiteral("group by TPGE.TurmaEdicaoCurso");
    const QString turmas = QString::fromLatin1(kTurmasComAlunos);
    QHash<QString, qlonglong> alunos;
    QHash<QString, qlonglong> ativos;
    const db::RowSet todos = db::select(
        b,
        QStringLiteral("select TPGE.TurmaEdicaoCurso, count(ACPG.CodPessoa) as Alunos ") + turmas +
            daEdicao + porTurma,
        p);
    for (int i = 0; i < todos.size(); ++i)
        alunos.insert(todos.text(i, kTurma), todos.integer(i, QStringLiteral("Alunos")));
    // A student is active while the leaving date is empty or later than today: on 10 May, one who
    // leaves on 11 May still counts.
    const db::RowSet emCurso = db::select(
        b,
        QStringLiteral("select TPGE.TurmaEdicaoCurso, count(ACPG.CodPessoa) as AlunosAtivos ") +
            turmas + daEdicao +
            QStringLiteral("and (APG.DataSaida is NULL or APG.DataSaida > :Hoje) ") + porTurma,
        p);
    for (int i = 0; i < emCurso.size(); ++i)
        ativos.insert(emCurso.text(i, kTurma), emCurso.integer(i, QStringLiteral("AlunosAtivos")));
    // The join is narrowed to the latest registration, or a student with three registrations would
    // be counted three times. Its code decides the sum: latest codes 30, 30, 27 and 5 give N30 =
    // 2, N27 = 1 and Outros = 1.
    const db::RowSet sairam = db::select(
        b,
        QStringLiteral("select TPGE.TurmaEdicaoCurso, "
                       "sum(case when R.CodRegistroAluno = 30 then 1 else 0 end) as N30, "
                       "sum(case when R.CodRegistroAluno = 27 then 1 else 0 end) as N27, "
                       "sum(case when R.CodRegistroAluno in (27, 30) then 0 else 1 end) as "
                       "Outros ") +
            turmas +
            QStringLiteral("join REGISTROALUNOPG R on (R.CodPessoa = APG.CodPessoa and "
                           "R.NrSeqAlunoCursoPG = APG.NrSeqAlunoCursoPG) ") +
            daEdicao +
            QStringLiteral("and APG.DataSaida is not NULL and APG.DataSaida < :Hoje and ") +
            QString::fromLatin1(kUltimoRegistro) + QLatin1Char(' ') + porTurma,
        p);
    for (int i = 0; i < sairam.size(); ++i)
        m_naoAtivos.insert(sairam.text(i, kTurma), {sairam.integer(i, QStringLiteral("N30")),
                                                    sairam.integer(i, QStringLiteral("N27")),
                                                    sairam.integer(i, QStringLiteral("Outros"))});
    // Rows are read by index because stepping the cursor would fire afterScroll, and with it
    // MostraTurma, for each row.
    const int turmaCampo = m_janela.QueryTurma.fieldIndex(kTurma);
    const int linhas = m_janela.QueryTurma.recordCount();
    for (int i = 0; i < linhas; ++i) {
        const QString t = m_janela.QueryTurma.valueAt(i, turmaCampo).toString();
        // The inner joins leave out classes without students; value(t) turns such a gap into 0, so
        // each class still gets its record.
        m_janela.MDAlunos.appendRecord({t, alunos.value(t), ativos.value(t)});
    }
}

// Draws what is not bound to the dataset. It reads the in-memory stores and runs no query, so it
// can follow each cursor move. With no class in view the figures go to zero and the state to
// blank.
void TTurmasCursoLato::MostraTurma()
{
    db::DataSet& q = m_janela.QueryTurma;
    const bool comTurma = q.isActive() && !q.isEmpty();
    const QString turma = comTurma ? q.field(kTurma).asString() : QString();
    {
        // Blocked signals keep a value set by the program from passing for a change made by the
        // user.
        const QSignalBlocker bloqueio(m_ui.RxSpinEditNrInscritos);
        m_ui.RxSpinEditNrInscritos->setValue(comTurma ? int(q.field(kInscritos).asInteger()) : 0);
    }
    const int uf = m_ui.DBLookupComboBoxUF->findData(
        comTurma ? q.field(QStringLiteral("UF")).asString() : QString());
    // findData returns -1 for a code that is not in the list; the blank item is shown then.
    m_ui.DBLookupComboBoxUF->setCurrentIndex(uf < 0 ? 0 : uf);
    const bool achou = comTurma && m_janela.MDAlunos.locate(kTurma, turma);
    m_ui.DBTextAlunosAtivos->setText(QString::number(
        achou ? m_janela.MDAlunos.field(QStringLiteral("AlunosAtivos")).asInteger() : 0));
    // A class that nobody has left has no entry and takes the zeros. The positions are those
    // RefazAlunos fills: code 30, code 27, others.
    const std::array<qlonglong, 3> saidas = m_naoAtivos.value(turma, {0, 0, 0});
    m_ui.LabelAlunosNaoAtivos30->setText(QString::number(saidas[0]));
    m_ui.LabelAlunosNaoAtivos27->setText(QString::number(saidas[1]));
    m_ui.LabelAlunosNaoAtivosOutro->setText(QString::number(saidas[2]));
}

// Browsing enables the grid and locks the fields; other states do the reverse, so the user cannot
// move to another class in the grid halfway through an edit.
void TTurmasCursoLato::AlteraEstado(frame::EstadoForm estado)
{
    const bool navegando = estado == frame::EstadoForm::Navegando;
    m_ui.DBGridTurma->setEnabled(navegando);
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_ui.DBEditTurma, m_ui.DBDateEditInicio, m_ui.DBDateEditFim, m_ui.DBEditCidade,
             m_ui.DBLookupComboBoxUF, m_ui.DBEditVagas, m_ui.RxSpinEditNrInscritos})
        w->setEnabled(!navegando);
    if (estado == frame::EstadoForm::Edicao) {
        // Places change only while the class has not ended.
        const db::Field fim = m_janela.QueryTurma.field(kFimTurma);
        // Runs after the loop above, which has just enabled the field. The last day still counts:
        // with an end of 30 June the places can change on 30 June but not on 1 July. Without an
        // end date they stay open.
        m_ui.DBEditVagas->setEnabled(fim.isNull() || m_janela.hoje() <= fim.asDate());
    }
}

// Gives "U" while it is free in the edition, then the letter after the highest in use: with U and
// V taken the result is W. With V deleted from U, V and W it is X, as the gap is not filled. An
// empty string means that no key is left.
QString TTurmasCursoLato::proximaChaveTurma()
{
    const db::Params edicao{{kCodCurso, m_janela.CodCurso()}, {kEdicao, m_janela.edicaoEmVista()}};
    const QSqlDatabase b = base();
    if (db::selectValue(b,
                        QStringLiteral("select count(*) from TURMAPGEDICAO where CodCurso = "
                                       ":CodCurso and EdicaoCurso = :EdicaoCurso and "
                                       "TurmaEdicaoCurso = 'U'"),
                        edicao)
            .toLongLong() == 0)
        return QStringLiteral("U");
    const QString maior =
        db::selectValue(b,
                        QStringLiteral("select max(TurmaEdicaoCurso) from TURMAPGEDICAO where "
                                       "CodCurso = :CodCurso and EdicaoCurso = :EdicaoCurso"),
                        edicao)
            .toString();
    const QChar seguinte = maior.isEmpty() ? QLatin1Char('A') : QChar(maior.at(0).unicode() + 1);
    // After 'Z' comes '[' in character order, which is greater than 'Z' and so ends in the empty
    // result.
    if (seguinte > QLatin1Char('Z'))
        return {};
    return seguinte < QLatin1Char('A') ? QStringLiteral("A") : QString(seguinte);
}

QString TTurmasCursoLato::MensagemSemChaveTurma()
{
    return QStringLiteral("A edição já tem turmas de todas as letras até \"Z\": não há chave "
                          "livre para uma nova turma.");
}

// Has to run before the record is inserted, because QueryTurmaNewRecord takes the key from
// m_chaveNovaTurma. Testing here also warns the user before the form is filled in.
bool TTurmasCursoLato::PreparaInclusao()
{
    m_chaveNovaTurma = proximaChaveTurma();
    if (!m_chaveNovaTurma.isEmpty())
        return true;
    m_janela.avisa(MensagemSemChaveTurma());
    return false;
}

// Fills the defaults of a record just created. The key is provisional until AntesPost works it out
// on saving.
void TTurmasCursoLato::QueryTurmaNewRecord(db::DataSet& q)
{
    const qlonglong edicao = m_janela.edicaoEmVista();
    q.field(kTurma).setValue(m_chaveNovaTurma);
    // The label "U" is proposed while no class of the edition uses it; otherwise the field starts
    // empty and Consiste asks for one. Label and key are separate fields, so changing the label
    // leaves the key alone.
    const bool siglaLivre =
        db::selectValue(base(),
                        QStringLiteral("select count(*) from TURMAPGEDICAO where CodCurso = "
                                       ":CodCurso and EdicaoCurso = :EdicaoCurso and "
                                       "SiglaTurmaEdicao = 'U'"),
                        {{kCodCurso, m_janela.CodCurso()}, {kEdicao, edicao}})
            .toLongLong() == 0;
    q.field(kSiglaTurma).setValue(siglaLivre ? QStringLiteral("U") : QString());
    q.field(kCodCurso).setValue(m_janela.CodCurso());
    q.field(kEdicao).setValue(edicao);
    // The institution's own city and state, from the settings.
    const frame::Instituicao& instituicao = Instituicao();
    q.field(kCidade).setValue(instituicao.cidade);
    q.field(QStringLiteral("UF")).setValue(instituicao.uf);
    // AntesPost saves what the combo and the spin box show, so both are reset here; values left
    // from the previous class would otherwise go into the new one.
    const int uf = m_ui.DBLookupComboBoxUF->findData(instituicao.uf);
    m_ui.DBLookupComboBoxUF->setCurrentIndex(uf < 0 ? 0 : uf);
    const QSignalBlocker bloqueio(m_ui.RxSpinEditNrInscritos);
    m_ui.RxSpinEditNrInscritos->setValue(0);
    frame::FocaControle(&m_janela, m_ui.DBEditTurma);
}

// Moves a start date that breaks a rule to the nearest limit. With the course created on 10 March
// and the class ending on 30 April, a start of 1 March becomes 10 March and one of 5 May becomes
// 30 April.
void TTurmasCursoLato::DataInicioChange()
{
    db::DataSet& q = m_janela.QueryTurma;
    const QDate criacao = m_janela.QueryCurso.field(QStringLiteral("DataCriacao")).asDate();
    QDate inicio = q.field(kInicioTurma).asDate();
    const QDate fim = q.field(kFimTurma).asDate();
    // Updates the local copy along with the field, because the tests that follow must see the
    // corrected date.
    const auto corrige = [&](const QDate& nova, const char* texto) {
        inicio = nova;
        q.field(kInicioTurma).setValue(meiaNoite(nova));
        m_janela.informa(QString::fromUtf8(texto));
    };
    if (criacao.isValid() && inicio.isValid() && criacao > inicio)
        corrige(criacao, "A data de início deve ser mais recente que a data de criação do curso.");
    if (fim.isValid() && inicio.isValid() && fim < inicio)
        corrige(fim, "A data de início não deve ser mais recente que a data de fim.");
    if (!inicio.isValid() && fim.isValid())
        corrige(fim, "A data de início deve ser definida pois há uma data de fim.");
}

// An empty end is accepted. The tests build on one another: with creation on 10 March and start on
// 15 March, an end of 1 March first moves to 10 March and then, still before the start, to 15
// March, with two messages.
void TTurmasCursoLato::DataFimChange()
{
    db::DataSet& q = m_janela.QueryTurma;
    QDate fim = q.field(kFimTurma).asDate();
    if (!fim.isValid())
        return;
    const QDate criacao = m_janela.QueryCurso.field(QStringLiteral("DataCriacao")).asDate();
    const QDate inicio = q.field(kInicioTurma).asDate();
    if (criacao.isValid() && criacao > fim) {
        fim = criacao;
        q.field(kFimTurma).setValue(meiaNoite(fim));
        m_janela.informa(
            QStringLiteral("A data de fim deve ser mais recente que a data de criação do "
                           "curso."));
    }
    // An end without a start gives the start the same day, taken after the correction above.
    if (!inicio.isValid()) {
        q.field(kInicioTurma).setValue(meiaNoite(fim));
        m_janela.informa(
            QStringLiteral("A data de início deve ser definida pois há uma data de fim."));
    } else if (inicio > fim) {
        q.field(kFimTurma).setValue(meiaNoite(inicio));
        m_janela.informa(
            QStringLiteral("A data de fim deve ser mais recente que a data de início."));
    }
}

void TTurmasCursoLato::CidadeExit()
{
    // commitField moves the typed text into the record first, so the tidying below works on what
    // the user sees; if it fails, nothing is changed.
    if (!EmEdicao(m_janela.QueryTurma) || !m_ui.DBEditCidade->commitField())
        return;
    const QString cidade = m_janela.QueryTurma.field(kCidade).asString();
    if (cidade.trimmed().isEmpty())
        return;
    const QString acertada =
        util::AcertaTexto(cidade, QLatin1Char('A'), QLatin1Char('P'), 1, QStringLiteral("Cidade"));
    if (acertada != cidade)
        m_janela.QueryTurma.field(kCidade).setValue(acertada);
}

// controle must be null on entry, since the result is read from it. The groups of checks run in
// turn and a later failure replaces an earlier one: with city and end date both empty, the end
// date is reported.
bool TTurmasCursoLato::Consiste(QWidget*& controle, QString& mensagem)
{
    db::DataSet& q = m_janela.QueryTurma;
    const auto falha = [&](QWidget* c, const QString& texto) {
        controle = c;
        mensagem = texto;
    };
    if (q.field(kCidade).asString().trimmed().isEmpty())
        falha(m_ui.DBEditCidade, QStringLiteral("Campo Cidade deve ser preenchido! Verifique."));
    else if (q.field(kSiglaTurma).asString().trimmed().isEmpty())
        falha(m_ui.DBEditTurma, QStringLiteral("Campo Turma deve ser preenchido! Verifique."));
    if (q.field(kInicioTurma).isNull())
        falha(m_ui.DBDateEditInicio,
              QStringLiteral("Campo Data de Início deve ser preenchido! Verifique."));
    else if (q.field(kFimTurma).isNull())
        falha(m_ui.DBDateEditFim,
              QStringLiteral("Campo Data de Fim deve ser preenchido! Verifique."));
    if (q.field(kVagas).isNull()) {
        falha(m_ui.DBEditVagas,
              QStringLiteral("Campo Vagas Oferecidas deve ser preenchido! Verifique."));
    } else {
        // Counts students of the course as a whole, leaving out those whose latest registration is
        // of a kind marked DESLIGADO. A student with no registration counts too, as the subquery
        // then finds nothing.
        const qlonglong ocupadas =
            db::selectValue(
                base(),
                QStringLiteral("select count(*) as VagasOcupadas from ALUNOPG APG "
                               "where APG.CodCurso = :CodCurso and not exists (select 1 from "
                               "REGISTROALUNOPG R join TIPOREGISTROALUNO TR on "
                               "(TR.CodRegistroAluno = R.CodRegistroAluno) where "
                               "R.CodPessoa = APG.CodPessoa and R.NrSeqAlunoCursoPG = "
                               "APG.NrSeqAlunoCursoPG and TR.SitAluDecorrenteRegistro = "
                               "'DESLIGADO' and ") +
                    QString::fromLatin1(kUltimoRegistro) + QLatin1Char(')'),
                {{kCodCurso, m_janela.CodCurso()}})
                .toLongLong();
        // Equal numbers pass: 30 students accept 30 places and refuse 29.
        if (ocupadas > q.field(kVagas).asInteger())
            falha(m_ui.DBEditVagas,
                  QStringLiteral("O número de alunos ativos vinculados ao curso é: %1\n"
                                 "As vagas oferecidas não podem ser menos que os alunos ativos.")
                      .arg(ocupadas));
    }
    return controle == nullptr;
}

// Copies the unbound controls into the record, puts the label in its final form, sets the key of a
// new class and refuses duplicates. Since recusa throws, nothing after a refusal runs.
void TTurmasCursoLato::AntesPost(bool inclusao)
{
    db::DataSet& q = m_janela.QueryTurma;
    q.field(kInscritos).setValue(m_ui.RxSpinEditNrInscritos->value());
    const QString uf = m_ui.DBLookupComboBoxUF->currentData().toString();
    // No state chosen is stored as null, not as an empty string.
    q.field(QStringLiteral("UF")).setValue(uf.isEmpty() ? QVariant() : QVariant(uf));
    const QString sigla = q.field(kSiglaTurma).asString().trimmed().toUpper();
    // Inside the saving transaction: refusals are thrown, shown once it ended.
    const auto recusa = [](const QString& texto) {
        throw util::ValidationError(texto, util::ValidationError::Severity::Warning);
    };
    if (sigla.isEmpty())
        recusa(QStringLiteral("Campo de sigla da turma deve ser preenchido!"));
    // The trimmed upper-case form is both saved and compared below, so " a1 " is treated as "A1".
    q.field(kSiglaTurma).setValue(sigla);
    if (inclusao) {
        // Read again inside the saving transaction: a class another desk added
        // since Novo moves this one to the next free letter.
        const QString chave = proximaChaveTurma();
        if (chave.isEmpty())
            recusa(MensagemSemChaveTurma());
        q.field(kTurma).setValue(chave);
    }
    const db::RowSet mesmas = db::select(
        base(),
        QStringLiteral("select TurmaEdicaoCurso from TURMAPGEDICAO where SiglaTurmaEdicao = "
                       ":Sigla and EdicaoCurso = :EdicaoCurso and CodCurso = :CodCurso"),
        {{QStringLiteral("Sigla"), sigla},
         {kEdicao, q.field(kEdicao).value()},
         {kCodCurso, q.field(kCodCurso).value()}});
    // When editing, the class finds its own row under the same label, and its key lets that row
    // through. For a new class a match is a duplicate whatever its key.
    const QString propria = q.field(kTurma).asString();
    for (int i = 0; i < mesmas.size(); ++i)
        if (inclusao || mesmas.text(i, kTurma) != propria)
            recusa(QStringLiteral("Turma já cadastrada!"));
}

// Uses the counts in memory, so RefazAlunos must have run for the edition in view. With no class
// in view there is nothing to refuse.
bool TTurmasCursoLato::ExclusaoPermitida(QString& mensagem)
{
    if (m_janela.QueryTurma.isEmpty())
        return true;
    const QVariant alunos = m_janela.MDAlunos.lookup(
        kTurma, {m_janela.QueryTurma.field(kTurma).value()}, QStringLiteral("Alunos"));
    if (alunos.toLongLong() < 1)
        return true;
    mensagem = MensagemTurmaComAlunos(alunos.toLongLong());
    return false;
}

// Queries the database because it also covers editions out of view, which MDAlunos does not hold.
// The inner join drops classes without students, so an empty result lets the deletion go on;
// otherwise the text carries the count of the first class by edition and key.
bool TTurmasCursoLato::SemAlunos(qlonglong edicao, QString& mensagem) const
{
    const db::RowSet turmas = db::select(
        base(),
        QStringLiteral("select T.EdicaoCurso, T.TurmaEdicaoCurso, count(A.CodPessoa) as Alunos "
                       "from TURMAPGEDICAO T join ALUNOCURSOPG A on (A.CodCurso = T.CodCurso and "
                       "A.EdicaoCurso = T.EdicaoCurso and A.TurmaEdicaoCurso = "
                       "T.TurmaEdicaoCurso) where T.CodCurso = :CodCurso and "
                       "(CAST(:EdicaoCurso AS INTEGER) = 0 or T.EdicaoCurso = :EdicaoCurso) "
                       "group by T.EdicaoCurso, T.TurmaEdicaoCurso "
                       "order by T.EdicaoCurso, T.TurmaEdicaoCurso"),
        {{kCodCurso, m_janela.CodCurso()}, {kEdicao, edicao}});
    if (turmas.isEmpty())
        return true;
    mensagem = MensagemTurmaComAlunos(turmas.integer(0, QStringLiteral("Alunos")));
    return false;
}

// Connection and course come from the caller, so the delete can take part in a transaction already
// open on that connection. Edition 0 covers the whole course, edition 3 just that one.
void TTurmasCursoLato::ExcluiSemAlunos(const QSqlDatabase& base, qlonglong codCurso,
                                       qlonglong edicao)
{
    db::exec(base, QString::fromLatin1(kTurmasSemAlunos),
             {{kCodCurso, codCurso}, {kEdicao, edicao}});
}

} // namespace cursos
