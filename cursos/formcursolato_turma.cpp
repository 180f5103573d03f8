// The classes of the edition in view and the counts of their students.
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

const QString kCodCurso = QStringLiteral("CodCurso");
const QString kEdicao = QStringLiteral("EdicaoCurso");
// Key letter of a class within its edition, picked by proximaChaveTurma. It is not the label
// people type, which is SiglaTurmaEdicao, so the two may differ: a class can have key V and label
// B.
const QString kTurma = QStringLiteral("TurmaEdicaoCurso");
const QString kSigla = QStringLiteral("SiglaTurmaEdicao");
const QString kInicio = QStringLiteral("DataInicio");
const QString kFim = QStringLiteral("DataFim");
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

// The class dates live in DateTime fields, so a plain date is written with the time 00:00.
QDateTime meiaNoite(const QDate& d)
{
    return QDateTime(d, QTime(0, 0));
}

} // namespace

// Declares the fields, update statements and event handlers of QueryTurma but leaves it closed;
// AbreTurmas opens it. MDAlunos, in contrast, is opened here while still empty, so that
// RefazMDAlunos can clear and refill it at will.
void TFormCursoEspecializacao::montaTurma()
{
    db::QueryDataSet& q = QueryTurma;
    q.setCachedUpdates(true);
    q.setSql(QStringLiteral("select * from TURMAPGEDICAO where EdicaoCurso = :EdicaoCurso and "
                            "CodCurso = :CodCurso order by SiglaTurmaEdicao"));
    db::FieldDef sigla;
    sigla.name = kSigla;
    sigla.displayLabel = QStringLiteral("Turma");
    sigla.displayWidth = 8;
    q.addField(sigla);
    for (const QString& nome : {kInicio, kFim}) {
        db::FieldDef campoData;
        campoData.name = nome;
        campoData.type = db::FieldType::DateTime;
        campoData.visible = false;
        campoData.displayFormat = QStringLiteral("dd/mm/yyyy");
        // Whether the field is the start date is settled here, when the handler is built, and
        // picks the check to run. Both checks write dates themselves, so a change event raised by
        // such a correction must find m_corrigindoData set and return, or the two would call each
        // other. Outside edit mode nothing is checked, so loading a row raises no message.
        campoData.events.onChange = [this, inicio = nome == kInicio](const db::Field&) {
            if (m_corrigindoData || !emEdicao(&QueryTurma))
                return;
            m_corrigindoData = true;
            ui::reportErrors([this, inicio] { inicio ? DataInicioChange() : DataFimChange(); });
            m_corrigindoData = false;
        };
        q.addField(campoData);
    }
    for (const QString& nome :
         {kCodCurso, kEdicao, kTurma, kCidade, QStringLiteral("UF"), kVagas, kInscritos}) {
        db::FieldDef f;
        f.name = nome;
        f.visible = false;
        // The key letter, the city and the state are text; the other four columns in this list are
        // numbers.
        f.type = nome == kTurma || nome == kCidade || nome == QLatin1String("UF")
                     ? db::FieldType::String
                     : db::FieldType::Integer;
        q.addField(f);
    }
    // The first list names the key columns that identify the row in the table, the second the
    // columns that carry its data. A new stored field must be added here as well as declared
    // above, or its edits won't reach the table.
    q.setUpdateObject(db::UpdateSql::forTable(
        db::Dialect::of(base()), QStringLiteral("TURMAPGEDICAO"), {kCodCurso, kEdicao, kTurma},
        {kInicio, kFim, kCidade, QStringLiteral("UF"), kInscritos, kSigla, kVagas}));
    q.setKeyFields(QStringLiteral("CodCurso;EdicaoCurso;TurmaEdicaoCurso"));
    // These two names are also the parameters of the select above, so the rows follow the edition
    // current in QueryCursoPGEdicao.
    q.setMasterSource(&QueryCursoPGEdicao, {kCodCurso, kEdicao});
    q.events().newRecord = [this](db::DataSet& d) { QueryTurmaNewRecord(d); };
    // The spin box, the state list and the count labels are filled by hand in
    // QueryTurmaAfterScroll. Cancelling an edit stays on the same row yet must restore them, so
    // cancel needs the handler as much as scroll and open do.
    for (auto* gancho : {&q.events().afterScroll, &q.events().afterOpen, &q.events().afterCancel})
        *gancho = [this](db::DataSet&) { QueryTurmaAfterScroll(); };
    m_fonteTurma = new ui::DataSource(&q, this);
    m_fonteTurma->setObjectName(QStringLiteral("DataSourceTurma"));

    // MDAlunos holds one row of counts per class, found by the class key. Size 1 is enough because
    // proximaChaveTurma gives a single letter.
    db::FieldDef turma;
    turma.name = kTurma;
    turma.size = 1;
    MDAlunos.addField(turma);
    for (const char* nome : {"Alunos", "AlunosAtivos"}) {
        db::FieldDef f;
        f.name = QString::fromLatin1(nome);
        f.type = db::FieldType::Integer;
        MDAlunos.addField(f);
    }
    MDAlunos.open();

    // Qt emits textEdited for typing but not for setText, so writing the upper-case text back
    // doesn't run this handler again.
    connect(ui->DBEditTurma, &QLineEdit::textEdited, this, [this](const QString& texto) {
        if (texto != texto.toUpper())
            ui->DBEditTurma->setText(texto.toUpper());
    });
    for (QLineEdit* edit :
         {static_cast<QLineEdit*>(ui->DBEditCidade), static_cast<QLineEdit*>(ui->DBEditVagas)})
        connect(edit, &QLineEdit::editingFinished, this,
                [this] { ui::reportErrors([this] { CidadeExit(); }); });
}

// Brings the class tab in line with the edition in view. The order matters: QueryTurma must be
// open before RefazMDAlunos reads its rows, and the counts must be ready before the final
// QueryTurmaAfterScroll. That last call is explicit because opening the query may already have run
// the handler against the earlier counts, and locate may find the cursor already on the row.
void TFormCursoEspecializacao::AbreTurmas()
{
    if (!QueryTurma.isActive())
        QueryTurma.open();
    // Filled a single time, when the list is still empty. The blank first entry, with an empty
    // code, stands for no state; it must stay at index 0, the fallback used when a class's code
    // isn't in the list. Each entry shows the state's name and carries its UF code as data, which
    // findData and AntesPostTurma rely on.
    if (QueryUF.isActive() && ui->DBLookupComboBoxUF->count() == 0) {
        ui->DBLookupComboBoxUF->addItem(QString(), QString());
        QueryUF.first();
        for (; !QueryUF.eof(); QueryUF.next())
            ui->DBLookupComboBoxUF->addItem(QueryUF.field(QStringLiteral("NomeEstado")).asString(),
                                            QueryUF.field(QStringLiteral("UF")).asString());
        QueryUF.first();
    }
    const bool comEdicao = edicaoEmVista() != 0;
    ui->LabelNomeEdicaoTurma->setText(
        comEdicao ? QueryCursoPGEdicao.field(QStringLiteral("NomeCurso")).asString() : QString());
    ui->LabelEdicaoTurma->setText(comEdicao ? QStringLiteral("Edição: %1").arg(edicaoEmVista())
                                            : QString());
    ui->LabelAnoTurma->setText(
        comEdicao ? QStringLiteral("Ano: %1").arg(
                        QueryCursoPGEdicao.field(QStringLiteral("AnoInicio")).asString())
                  : QString());
    RefazMDAlunos();
    if (!TurmaSelecionada.isEmpty())
        QueryTurma.locate(kTurma, TurmaSelecionada);
    QueryTurmaAfterScroll();
}

// Rebuilds the student counts of the edition with three grouped queries. Totals and active
// students go to MDAlunos, those who left go to m_naoAtivos. Both are cleared first, so without a
// course, an edition or open classes they stay empty and the labels show zero.
void TFormCursoEspecializacao::RefazMDAlunos()
{
    m_naoAtivos.clear();
    MDAlunos.emptyDataSet();
    const qlonglong edicao = edicaoEmVista();
    if (m_codCurso == 0 || edicao == 0 || !QueryTurma.isActive())
        return;
    const QSqlDatabase b = base();
    const db::Params p{
        {kCodCurso, m_codCurso}, {kEdicao, edicao}, {QStringLiteral("Hoje"), hoje()}};
    const QString daEdicao =
        QStringLiteral("where TPGE.CodCurso = :CodCurso and TPGE.EdicaoCurso = :EdicaoCurso ");
    const QString porTurma = QStringLiteral("group by TPGE.TurmaEdicaoCurso");
    const QString turmas = QString::fromLatin1(kTurmasComAlunos);
    // The queries use inner joins, so a class without students gives no row and its key is absent
    // here. Reading an absent key from the hash yields 0. With 12 students in U, 9 of them active,
    // and none in V, MDAlunos ends with U, 12, 9 and V, 0, 0.
    QHash<QString, qlonglong> alunos;
    QHash<QString, qlonglong> ativos;
    const db::RowSet todos = db::select(
        b,
        QStringLiteral("select TPGE.TurmaEdicaoCurso, count(ACPG.CodPessoa) as Alunos ") + turmas +
            daEdicao + porTurma,
        p);
    for (int i = 0; i < todos.size(); ++i)
        alunos.insert(todos.text(i, kTurma), todos.integer(i, QStringLiteral("Alunos")));
    // A student is active with no DataSaida or with one still ahead of :Hoje; a leaving date set
    // for the future doesn't lower the count yet.
    const db::RowSet emCurso = db::select(
        b,
        QStringLiteral("select TPGE.TurmaEdicaoCurso, count(ACPG.CodPessoa) as AlunosAtivos ") +
            turmas + daEdicao +
            QStringLiteral("and (APG.DataSaida is NULL or APG.DataSaida > :Hoje) ") + porTurma,
        p);
    for (int i = 0; i < emCurso.size(); ++i)
        ativos.insert(emCurso.text(i, kTurma), emCurso.integer(i, QStringLiteral("AlunosAtivos")));
    // Splits the students who already left by the code of their latest registration. The
    // kUltimoRegistro filter is essential: without it a student would be added once per
    // registration. Four students whose latest codes are 30, 30, 27 and 5 give N30 = 2, N27 = 1
    // and Outros = 1. The three values are stored in that order, which QueryTurmaAfterScroll reads
    // by position.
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
    const int turmaCampo = QueryTurma.fieldIndex(kTurma);
    const int linhas = QueryTurma.recordCount();
    // Rows are read by index, so no first/next walk is needed that would move the user's current
    // class and set off afterScroll.
    for (int i = 0; i < linhas; ++i) {
        const QString t = QueryTurma.valueAt(i, turmaCampo).toString();
        MDAlunos.appendRecord({t, alunos.value(t), ativos.value(t)});
    }
}

// Shows what the bound controls can't: the spin box, the state and the counts of the current
// class. It must also work with the query closed or empty, when it shows zeros and the blank
// state.
void TFormCursoEspecializacao::QueryTurmaAfterScroll()
{
    db::DataSet& q = QueryTurma;
    const bool comTurma = q.isActive() && !q.isEmpty();
    const QString turma = comTurma ? q.field(kTurma).asString() : QString();
    {
        // Blocking the signals keeps loading a value from passing for a change made by the user.
        const QSignalBlocker bloqueio(ui->RxSpinEditNrInscritos);
        ui->RxSpinEditNrInscritos->setValue(comTurma ? int(q.field(kInscritos).asInteger()) : 0);
    }
    // An unknown or empty code gives -1 from findData and falls back to the blank entry at index
    // 0.
    const int uf = ui->DBLookupComboBoxUF->findData(
        comTurma ? q.field(QStringLiteral("UF")).asString() : QString());
    ui->DBLookupComboBoxUF->setCurrentIndex(uf < 0 ? 0 : uf);
    const bool achou = comTurma && MDAlunos.locate(kTurma, turma);
    ui->DBTextAlunosAtivos->setText(
        QString::number(achou ? MDAlunos.field(QStringLiteral("AlunosAtivos")).asInteger() : 0));
    const std::array<qlonglong, 3> saidas = m_naoAtivos.value(turma, {0, 0, 0});
    ui->LabelAlunosNaoAtivos30->setText(QString::number(saidas[0]));
    ui->LabelAlunosNaoAtivos27->setText(QString::number(saidas[1]));
    ui->LabelAlunosNaoAtivosOutro->setText(QString::number(saidas[2]));
}

// The grid and the input controls are enabled in turn, so the user can't move to another class
// while one is being edited.
void TFormCursoEspecializacao::AlteraEstadoTurma(EstadoForm estado)
{
    const bool navegando = estado == EstadoForm::Navegando;
    ui->DBGridTurma->setEnabled(navegando);
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui->DBEditTurma, ui->DBDateEditInicio, ui->DBDateEditFim, ui->DBEditCidade,
             ui->DBLookupComboBoxUF, ui->DBEditVagas, ui->RxSpinEditNrInscritos})
        w->setEnabled(!navegando);
    if (estado == EstadoForm::Edicao) {
        // Places change only while the class has not ended.
        const db::Field fim = QueryTurma.field(kFim);
        // A class without an end date may still change its places, and the last day counts as
        // open: ending on the 30th, the box is enabled on the 30th and disabled on the 31st. This
        // applies to altering a class; a new one keeps the box enabled.
        ui->DBEditVagas->setEnabled(fim.isNull() || hoje() <= fim.asDate());
    }
}

// Picks the key of a new class. The first choice is U; once U is taken, it is the letter after the
// highest key stored: U gives V, Y gives Z. After Z the next character passes the limit and the
// result is an empty string, which callers must treat as no key left.
QString TFormCursoEspecializacao::proximaChaveTurma()
{
    const db::Params edicao{{kCodCurso, m_codCurso}, {kEdicao, edicaoEmVista()}};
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
    if (seguinte > QLatin1Char('Z'))
        return {};
    return seguinte < QLatin1Char('A') ? QStringLiteral("A") : QString(seguinte);
}

QString TFormCursoEspecializacao::MensagemSemChaveTurma()
{
    return QStringLiteral("A edição já tem turmas de todas as letras até \"Z\": não há chave "
                          "livre para uma nova turma.");
}

// Fills the defaults of a new class. The key is provisional: it comes from m_chaveNovaTurma, which
// must be set before the record is inserted, and AntesPostTurma computes it again at saving time.
void TFormCursoEspecializacao::QueryTurmaNewRecord(db::DataSet& q)
{
    const qlonglong edicao = edicaoEmVista();
    q.field(kTurma).setValue(m_chaveNovaTurma);
    // The label U is suggested when no class of the edition has it. Otherwise the label starts
    // empty, since AntesPostTurma refuses a repeated one, and the user has to type another.
    const bool siglaLivre =
        db::selectValue(base(),
                        QStringLiteral("select count(*) from TURMAPGEDICAO where CodCurso = "
                                       ":CodCurso and EdicaoCurso = :EdicaoCurso and "
                                       "SiglaTurmaEdicao = 'U'"),
                        {{kCodCurso, m_codCurso}, {kEdicao, edicao}})
            .toLongLong() == 0;
    q.field(kSigla).setValue(siglaLivre ? QStringLiteral("U") : QString());
    q.field(kCodCurso).setValue(m_codCurso);
    q.field(kEdicao).setValue(edicao);
    // The institution's own city and state, from the settings.
    const frame::Instituicao& instituicao = Instituicao();
    q.field(kCidade).setValue(instituicao.cidade);
    q.field(QStringLiteral("UF")).setValue(instituicao.uf);
    // The list has to be set as well as the field, because AntesPostTurma takes the state from the
    // list. Left alone, it would save the state of the class shown before.
    const int uf = ui->DBLookupComboBoxUF->findData(instituicao.uf);
    ui->DBLookupComboBoxUF->setCurrentIndex(uf < 0 ? 0 : uf);
    const QSignalBlocker bloqueio(ui->RxSpinEditNrInscritos);
    ui->RxSpinEditNrInscritos->setValue(0);
    frame::FocaControle(this, ui->DBEditTurma);
}

// Corrects the start date after a change and tells the user why. Equal dates pass. With creation
// on day 10, start on day 1 and end on day 30, the start becomes day 10 and the other two checks
// find nothing to do. Clearing the start while there is an end sets it to the end.
void TFormCursoEspecializacao::DataInicioChange()
{
    db::DataSet& q = QueryTurma;
    const QDate criacao = QueryCurso.field(QStringLiteral("DataCriacao")).asDate();
    QDate inicio = q.field(kInicio).asDate();
    const QDate fim = q.field(kFim).asDate();
    const auto corrige = [&](const QDate& nova, const char* texto) {
        // The local copy is updated along with the field, so the next check compares the corrected
        // date and not the one typed.
        inicio = nova;
        q.field(kInicio).setValue(meiaNoite(nova));
        informa(QString::fromUtf8(texto));
    };
    if (criacao.isValid() && inicio.isValid() && criacao > inicio)
        corrige(criacao, "A data de início deve ser mais recente que a data de criação do curso.");
    if (fim.isValid() && inicio.isValid() && fim < inicio)
        corrige(fim, "A data de início não deve ser mais recente que a data de fim.");
    if (!inicio.isValid() && fim.isValid())
        corrige(fim, "A data de início deve ser definida pois há uma data de fim.");
}

// The counterpart for the end date, which may be left empty here. It moves the end rather than the
// start, except when the start is missing and takes the end's date.
void TFormCursoEspecializacao::DataFimChange()
{
    db::DataSet& q = QueryTurma;
    QDate fim = q.field(kFim).asDate();
    if (!fim.isValid())
        return;
    const QDate criacao = QueryCurso.field(QStringLiteral("DataCriacao")).asDate();
    const QDate inicio = q.field(kInicio).asDate();
    if (criacao.isValid() && criacao > fim) {
        // The raised date is the one compared with the start below. With creation on day 10, start
        // on day 20 and end on day 5, the end goes to day 10 and then to day 20, with a message
        // for each step.
        fim = criacao;
        q.field(kFim).setValue(meiaNoite(fim));
        informa(QStringLiteral("A data de fim deve ser mais recente que a data de criação do "
                               "curso."));
    }
    if (!inicio.isValid()) {
        q.field(kInicio).setValue(meiaNoite(fim));
        informa(QStringLiteral("A data de início deve ser definida pois há uma data de fim."));
    } else if (inicio > fim) {
        q.field(kFim).setValue(meiaNoite(inicio));
        informa(QStringLiteral("A data de fim deve ser mais recente que a data de início."));
    }
}

void TFormCursoEspecializacao::CidadeExit()
{
    // commitField must come first, so that the field read below holds the text just typed; if it
    // fails, there is nothing to correct. A blank city is left alone here and refused by
    // ConsisteTurma.
    if (!emEdicao(&QueryTurma) || !ui->DBEditCidade->commitField())
        return;
    const QString cidade = QueryTurma.field(kCidade).asString();
    if (cidade.trimmed().isEmpty())
        return;
    const QString acertada =
        util::AcertaTexto(cidade, QLatin1Char('A'), QLatin1Char('P'), 1, QStringLiteral("Cidade"));
    if (acertada != cidade)
        QueryTurma.field(kCidade).setValue(acertada);
}

// Checks the class before saving and returns the control to focus with its message. A later
// failure overwrites an earlier one, so with both the city and the places missing the user reads
// about the places. The caller must pass controle as null, since the result is simply whether it
// still is.
bool TFormCursoEspecializacao::ConsisteTurma(QWidget*& controle, QString& mensagem)
{
    db::DataSet& q = QueryTurma;
    const auto falha = [&](QWidget* c, const QString& texto) {
        controle = c;
        mensagem = texto;
    };
    if (q.field(kCidade).asString().trimmed().isEmpty())
        falha(ui->DBEditCidade, QStringLiteral("Campo Cidade deve ser preenchido! Verifique."));
    else if (q.field(kSigla).asString().trimmed().isEmpty())
        falha(ui->DBEditTurma, QStringLiteral("Campo Turma deve ser preenchido! Verifique."));
    if (q.field(kInicio).isNull())
        falha(ui->DBDateEditInicio,
              QStringLiteral("Campo Data de Início deve ser preenchido! Verifique."));
    else if (q.field(kFim).isNull())
        falha(ui->DBDateEditFim,
              QStringLiteral("Campo Data de Fim deve ser preenchido! Verifique."));
    if (q.field(kVagas).isNull()) {
        falha(ui->DBEditVagas,
              QStringLiteral("Campo Vagas Oferecidas deve ser preenchido! Verifique."));
    } else {
        // Counts students of the whole course, whatever their class or edition, whose latest
        // registration is not of a DESLIGADO type; one without registrations counts too. With 40
        // students and 5 of them DESLIGADO, 35 are counted: 35 places pass and 34 are refused.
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
                {{kCodCurso, m_codCurso}})
                .toLongLong();
        if (ocupadas > q.field(kVagas).asInteger())
            falha(ui->DBEditVagas,
                  QStringLiteral("O número de alunos ativos vinculados ao curso é: %1\n"
                                 "As vagas oferecidas não podem ser menos que os alunos ativos.")
                      .arg(ocupadas));
    }
    return controle == nullptr;
}

// Completes the row just before it is written and makes the checks that need the table as it
// stands at that moment. A refusal is an exception, which leaves the method at once, so the steps
// after it don't run.
void TFormCursoEspecializacao::AntesPostTurma(bool inclusao)
{
    db::DataSet& q = QueryTurma;
    // Neither the spin box nor the state list writes to its field, so their values are copied
    // here. The blank state is stored as null, not as an empty string.
    q.field(kInscritos).setValue(ui->RxSpinEditNrInscritos->value());
    const QString uf = ui->DBLookupComboBoxUF->currentData().toString();
    q.field(QStringLiteral("UF")).setValue(uf.isEmpty() ? QVariant() : QVariant(uf));
    const QString sigla = q.field(kSigla).asString().trimmed().toUpper();
    // Inside the saving transaction: refusals are thrown, shown once it ended.
    const auto recusa = [](const QString& texto) {
        throw util::ValidationError(texto, util::ValidationError::Severity::Warning);
    };
    if (sigla.isEmpty())
        recusa(QStringLiteral("Campo de sigla da turma deve ser preenchido!"));
    // The trimmed upper-case label is stored, and the same text is searched for below, so " b" and
    // "B" count as the same class.
    q.field(kSigla).setValue(sigla);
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
    // When altering, the class finds its own row in the result, and that one is skipped by its
    // key. When adding, the row isn't stored yet, so any match belongs to another class and is
    // refused.
    const QString propria = q.field(kTurma).asString();
    for (int i = 0; i < mesmas.size(); ++i)
        if (inclusao || mesmas.text(i, kTurma) != propria)
            recusa(QStringLiteral("Turma já cadastrada!"));
}

// Refuses to delete a class that has students, using the totals RefazMDAlunos last loaded rather
// than a new query. An empty result from the lookup converts to 0 and allows the deletion, as does
// having no current class.
bool TFormCursoEspecializacao::ExclusaoTurmaPermitida(QString& mensagem)
{
    if (QueryTurma.isEmpty())
        return true;
    const QVariant alunos =
        MDAlunos.lookup(kTurma, {QueryTurma.field(kTurma).value()}, QStringLiteral("Alunos"));
    if (alunos.toLongLong() < 1)
        return true;
    mensagem = MensagemTurmaComAlunos(alunos.toLongLong());
    return false;
}

} // namespace cursos
