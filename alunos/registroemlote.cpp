/*
 * Fills a list of students in memory, lets the person mark rows SIM or NÃO, and stores one
 * registration for each marked student that GravaParaData admits. MDPessoa is the state shared by
 * the steps: the constructor fixes its fields, RefazMDPessoa loads it from the query SqlPopulacao
 * gives, the combo and Marca change the marks, and Salvamento reads them back. Each row also
 * carries the registration number its student would take next, which GravaAluno uses as the key to
 * write and to recognise a registration already stored. LigaControles has to run before the list
 * is cleared or saved, since both use the controls it receives.
 */
#include "alunos/registroemlote.h"

#include "alunos/campos.h"
#include "alunos/comum.h"
#include "frame/salvamento.h"
#include "platform/db/clock.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QVBoxLayout>
#include <exception>
#include <functional>
#include <utility>

namespace alunos {

namespace {

// kPessoa and kNome name both a column the population query must return and a field of MDPessoa.
// kNumero is only a field here, filled with a computed number.
const QString kPessoa = QStringLiteral("CodPessoa");
const QString kNome = QStringLiteral("NomePessoa");
const QString kNumero = QStringLiteral("NrSeqRegistroAlunoPG");

// The rows again, each changed by `muda` (row number, values in field order).
void refazLinhas(db::MemoryDataSet& ds, const std::function<void(int, QVariantList&)>& muda)
{
    // Taken before setRows replaces the rows, so that the person stays on the same record. The
    // position still fits afterwards because muda changes values but cannot add or remove rows.
    const int atual = ds.recNo();
    std::vector<QVariantList> linhas;
    for (int r = 0; r < ds.recordCount(); ++r) {
        QVariantList linha;
        for (int c = 0; c < ds.fieldCount(); ++c)
            linha << ds.valueAt(r, c);
        muda(r, linha);
        linhas.push_back(std::move(linha));
    }
    // Reached only when muda has succeeded for every row; an exception before this leaves the
    // dataset as it was.
    ds.setRows(std::move(linhas));
    if (atual > 0)
        ds.setRecNo(atual);
}

} // namespace

// These texts are at once the stored mark, the combo's items and what Salvamento compares with, so
// the three stay equal only while they share the constants.
const QString TFormRegistroEmLote::kSim = QStringLiteral("SIM");
const QString TFormRegistroEmLote::kNao = QString::fromUtf8("NÃO");

// The order of the fields below is a contract: RefazMDPessoa builds its rows by position, so a
// field added or moved here must be moved there too.
TFormRegistroEmLote::TFormRegistroEmLote(const frame::Contexto& contexto, QWidget* parent,
                                         bool comIngresso)
    : TFormAncestral(contexto, parent), MDPessoa(contexto.db), m_comIngresso(comIngresso)
{
    auto campo = [this](const QString& nome, db::FieldType tipo, const char* rotulo, bool visivel,
                        int largura) {
        db::FieldDef def;
        def.name = nome;
        def.type = tipo;
        def.displayLabel = u8(rotulo);
        def.visible = visivel;
        def.displayWidth = largura;
        if (tipo == db::FieldType::Date)
            def.displayFormat = QStringLiteral("dd/mm/yyyy");
        MDPessoa.addField(def);
    };
    campo(kIngressar, db::FieldType::String, "Atualiza", true, 9);
    campo(kPessoa, db::FieldType::Integer, "Cartão", true, 10);
    // The field exists even without comIngresso and is merely hidden, which keeps the positions of
    // the fields after it the same in both cases.
    campo(kIngresso, db::FieldType::Date, "Ingresso", comIngresso, 12);
    campo(kNome, db::FieldType::String, "Nome do Aluno", true, 50);
    // The link and the number are hidden from the grid but complete, with CodPessoa, the key of
    // the registration to insert.
    campo(kNrSeq, db::FieldType::Integer, "Vínculo", false, 0);
    campo(kNumero, db::FieldType::Integer, "Registro", false, 0);
    MDPessoa.open();
}

// Installs a layout without margins on the form itself and returns the inner widget for the
// fields. Qt accepts one layout per widget, so this is meant for a single call.
QWidget* TFormRegistroEmLote::AreaDosCampos()
{
    auto* campos = new QWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(campos);
    return campos;
}

void TFormRegistroEmLote::LigaControles(const Controles& controles)
{
    m_controles = controles;
    m_fonte = new ui::DataSource(&MDPessoa, this);
    m_fonte->setObjectName(QStringLiteral("DataSourcePessoa"));
    m_fonte->setAutoEdit(false);
    m_controles.grade->setDataSource(m_fonte);
    QComboBox* atualiza = m_controles.atualiza;
    atualiza->addItems({kSim, kNao});
    atualiza->setCurrentIndex(-1);
    // The combo shows the current row's mark and changes it.
    MDPessoa.events().afterScroll = [atualiza](db::DataSet& ds) {
        // With no rows the index is -1 and the combo is blank; findText also gives -1 for a text
        // that is not among the items.
        atualiza->setCurrentIndex(
            ds.isEmpty() ? -1 : atualiza->findText(ds.field(kIngressar).asString()));
    };
    // activated is emitted for a choice made by the person, not for setCurrentIndex, so the combo
    // following the current row does not write the mark back.
    connect(atualiza, &QComboBox::activated, this, ui::reporting([this, atualiza] {
                if (MDPessoa.isEmpty())
                    return;
                MDPessoa.edit();
                MDPessoa.field(kIngressar).setValue(atualiza->currentText());
                MDPessoa.post();
            }));
    connect(m_controles.marcaSim, &QAbstractButton::clicked, this,
            ui::reporting([this] { Marca(kSim); }));
    connect(m_controles.marcaNao, &QAbstractButton::clicked, this,
            ui::reporting([this] { Marca(kNao); }));
}

QDate TFormRegistroEmLote::Data() const
{
    // In Qt's format MM is the month and mm the minutes, unlike the grid's display format.
    // Incomplete or impossible text such as 31/02/2024 gives an invalid date, which Salvamento
    // refuses.
    return QDate::fromString(m_controles.data->text(), QStringLiteral("dd/MM/yyyy"));
}

// The base class acts first and the window's own button and control states are applied over its
// result. marcaSim is tested because the state can change before LigaControles has supplied the
// controls. States other than browsing and inclusion leave the three marking controls as they are.
void TFormRegistroEmLote::AlteraEstadoForm(EstadoForm estado)
{
    TFormAncestral::AlteraEstadoForm(estado);
    // The window only adds registrations: browsing offers no record action.
    if (estado == EstadoForm::Navegando)
        Estado_dos_Botoes({});
    // A row's mark, like the mark-all buttons, only while a registration is
    // being added: a mark taken while browsing could not be saved.
    if (m_controles.marcaSim &&
        (estado == EstadoForm::Navegando || estado == EstadoForm::Inclusao)) {
        m_controles.marcaSim->setEnabled(estado == EstadoForm::Inclusao);
        m_controles.marcaNao->setEnabled(estado == EstadoForm::Inclusao);
        m_controles.atualiza->setEnabled(estado == EstadoForm::Inclusao);
    }
}

void TFormRegistroEmLote::Cancelamento()
{
    if (emEdicaoOuInclusao(Estado()))
        AlteraEstadoForm(EstadoForm::Navegando);
}

void TFormRegistroEmLote::LimpaLista()
{
    // Emptying the rows and blanking the combo go together, so that no mark is shown for a student
    // who is gone.
    MDPessoa.emptyDataSet();
    m_controles.atualiza->setCurrentIndex(-1);
}

void TFormRegistroEmLote::RefazMDPessoa()
{
    // An empty sql means nobody to list: no query runs, and the empty set still replaces the
    // previous rows. Otherwise the text runs twice, alone and as a derived table with the same
    // parameters, so it must be valid inside parentheses and return CodPessoa and
    // NrSeqAlunoCursoPG.
    const Populacao p = SqlPopulacao();
    std::vector<QVariantList> linhas;
    if (!p.sql.isEmpty()) {
        const db::RowSet r = db::select(Conexao(), p.sql, p.params);
        // Each link's next registration number, read with the list: the
        // number a save writes, so that a registration stored by a save whose
        // outcome was not known is met again by its key.
        const db::RowSet ultimos = db::select(
            Conexao(),
            QStringLiteral("select RA.CodPessoa, RA.NrSeqAlunoCursoPG, "
                           "max(RA.NrSeqRegistroAlunoPG) as Ultimo from REGISTROALUNOPG RA join "
                           "(%1) X on X.CodPessoa = RA.CodPessoa and X.NrSeqAlunoCursoPG = "
                           "RA.NrSeqAlunoCursoPG group by RA.CodPessoa, RA.NrSeqAlunoCursoPG")
                .arg(p.sql),
            p.params);
        // Keyed by person and link together, because one person may have several links. A link
        // without registrations is missing from the result and looks up as 0, so its next number
        // is 1; one whose highest number is 4 gets 5.
        QHash<QPair<qlonglong, qlonglong>, qlonglong> ultimo;
        for (int i = 0; i < ultimos.size(); ++i)
            ultimo.insert(
                {ultimos.value(i, kPessoa).toLongLong(), ultimos.value(i, kNrSeq).toLongLong()},
                ultimos.value(i, QStringLiteral("Ultimo")).toLongLong());
        // Each row starts as NÃO, so a reload drops earlier marks, and its values follow the
        // constructor's field order.
        linhas.reserve(r.size());
        // Read by name descending, each row put before the one read before.
        for (int i = r.size() - 1; i >= 0; --i)
            linhas.push_back(
                {kNao, r.value(i, kPessoa), m_comIngresso ? r.value(i, kIngresso) : QVariant(),
                 r.value(i, kNome), r.value(i, kNrSeq),
                 ultimo.value({r.value(i, kPessoa).toLongLong(), r.value(i, kNrSeq).toLongLong()}) +
                     1});
    }
    MDPessoa.setRows(std::move(linhas));
    MDPessoa.first();
}

// An empty quais marks every row. Otherwise it needs an entry for each row, in row order: with
// {true, false, true} the second row keeps its mark, and a shorter vector makes at() throw before
// any row is replaced.
void TFormRegistroEmLote::Marca(const QString& valor, const std::vector<bool>& quais)
{
    const int marca = MDPessoa.fieldIndex(kIngressar);
    refazLinhas(MDPessoa, [&](int r, QVariantList& linha) {
        if (quais.empty() || quais.at(size_t(r)))
            linha[marca] = valor;
    });
}

void TFormRegistroEmLote::Salvamento()
{
    // The checks that follow return through recusa without changing the state, so the person can
    // correct the control and save again with the marks intact.
    if (!emEdicaoOuInclusao(Estado()))
        return;
    auto recusa = [this](QWidget* controle, const char* texto) {
        DestacaControleInvalido(controle);
        MostraMensagem(u8(texto));
        trazParaFrente();
    };
    const int registro = CodRegistro();
    if (registro <= 0)
        return recusa(m_controles.registro, "Selecione a situação a ser registrada!");
    const QDate dia = Data();
    if (!dia.isValid())
        return recusa(m_controles.data, "Informe a data do registro!");

    // A copy of what the save needs from a marked row. linha is the zero-based row in MDPessoa,
    // and stays valid because the rows are not rebuilt until the loop over the students has ended.
    struct Marcado
    {
        int linha;
        qlonglong pessoa, vinculo;
        QString nome;
        QDate ingresso;
    };
    std::vector<Marcado> marcados;
    const int marca = MDPessoa.fieldIndex(kIngressar);
    for (int r = 0; r < MDPessoa.recordCount(); ++r)
        if (MDPessoa.valueAt(r, marca).toString() == kSim)
            marcados.push_back({r, MDPessoa.valueAt(r, MDPessoa.fieldIndex(kPessoa)).toLongLong(),
                                MDPessoa.valueAt(r, MDPessoa.fieldIndex(kNrSeq)).toLongLong(),
                                MDPessoa.valueAt(r, MDPessoa.fieldIndex(kNome)).toString(),
                                MDPessoa.valueAt(r, MDPessoa.fieldIndex(kIngresso)).toDate()});
    if (marcados.empty())
        return recusa(m_controles.grade, "Nenhum aluno está marcado com SIM para atualização!");

    const QVariant periodo = CodPeriodoLetivo();
    const int numero = MDPessoa.fieldIndex(kNumero);
    int gravados = 0;
    QStringList falharam, naoSabidos;
    // The rows written, with the number each wrote.
    QHash<int, qlonglong> gravadas;
    // Each student is saved separately, so one failure neither undoes those already written nor
    // stops the rest.
    for (const Marcado& m : marcados) {
        // A student turned down for this date is passed over: counted nowhere in the summary, and
        // the row keeps SIM and its number. Without comIngresso the date passed here is null.
        if (!GravaParaData(dia, m.ingresso))
            continue;
        // Passed by reference: after Gravado, n is the number the registration really has, which
        // may be higher than the one in the row.
        qlonglong n = MDPessoa.valueAt(m.linha, numero).toLongLong();
        switch (GravaAluno(m.pessoa, m.vinculo, n, registro, dia, periodo)) {
        case Gravacao::Gravado:
            ++gravados;
            gravadas.insert(m.linha, n);
            break;
        case Gravacao::NaoGravado:
            falharam << m.nome;
            break;
        case Gravacao::NaoSabido:
            naoSabidos << m.nome;
            break;
        }
    }
    // The students written are no longer marked and take the next number:
    // saving again writes only those that were not, never a registration
    // twice. The others keep the number read with the list.
    if (gravados > 0)
        refazLinhas(MDPessoa, [&](int r, QVariantList& linha) {
            if (!gravadas.contains(r))
                return;
            linha[marca] = kNao;
            // Continues from the number written, not the one read. If the row held 5, another desk
            // had taken it and 6 was written, the row now holds 7.
            linha[numero] = gravadas.value(r) + 1;
        });
    AlteraEstadoForm(EstadoForm::Navegando);
    QString resumo = u8("Registros gravados: %1.").arg(gravados);
    if (!falharam.isEmpty())
        resumo += u8("\nNão foram gravados os registros de:\n") + falharam.join(QLatin1Char('\n'));
    if (!naoSabidos.isEmpty())
        resumo += u8("\nA conexão com o servidor foi perdida enquanto a gravação era confirmada, e "
                     "não foi possível saber se foram gravados os registros de:\n") +
                  naoSabidos.join(QLatin1Char('\n')) +
                  u8("\nEsses alunos continuam marcados: escolha a situação e salve de novo. Um "
                     "registro que já foi gravado é encontrado pelo seu número e não é gravado "
                     "outra vez.");
    if (falharam.isEmpty() && naoSabidos.isEmpty())
        msg().information(resumo, kTituloSistema);
    else
        msg().warning(resumo, kTituloSistema);
}

// One student's registration in a transaction of its own, under the number
// read with the list. Should that number be taken, the registration it holds
// is looked at: this one, stored by a save whose outcome was not known, is
// not written again; another desk's sends this one to the next free number.
TFormRegistroEmLote::Gravacao TFormRegistroEmLote::GravaAluno(qlonglong pessoa, qlonglong vinculo,
                                                              qlonglong& numero, int registro,
                                                              const QDate& dia,
                                                              const QVariant& periodo)
{
    // The parameters common to every attempt; S and T are added inside the transaction. Without a
    // period a null typed as an integer is bound.
    db::Params valores{{QStringLiteral("P"), pessoa},
                       {QStringLiteral("N"), vinculo},
                       {QStringLiteral("R"), registro},
                       {QStringLiteral("D"), dia},
                       {QStringLiteral("Per"),
                        periodo.isValid() ? periodo : QVariant(QMetaType::fromType<qlonglong>())},
                       {QStringLiteral("U"), usuario().CodPessoa.toLongLong()}};
    const qlonglong lido = numero;
    // The block below may run again after a duplicate key. The first run inserts straight away,
    // without an extra query; std::exchange turns the flag off, so later runs look at the number
    // first.
    bool primeira = true;
    try {
        db::Save(Conexao()).retryOnDuplicateKey().run([&] {
            // Every attempt starts again from the number read with the list, so a number chosen by
            // a failed attempt does not carry over.
            numero = lido;
            valores.insert(QStringLiteral("S"), numero);
            if (!std::exchange(primeira, false)) {
                const db::RowSet tomado = db::select(
                    Conexao(),
                    QStringLiteral("select CodRegistroAluno, DataInicio from REGISTROALUNOPG "
                                   "where CodPessoa = :P and NrSeqAlunoCursoPG = :N and "
                                   "NrSeqRegistroAlunoPG = :S"),
                    valores);
                // The same situation and start date under this key count as this registration.
                // Returning without an insert still ends in Gravado with numero as read, so
                // Salvamento unmarks the row.
                if (tomado.size() == 1 &&
                    tomado.value(0, QStringLiteral("CodRegistroAluno")).toInt() == registro &&
                    tomado.date(0, QStringLiteral("DataInicio")) == dia)
                    return;
                // Taken from the table as it now stands: if number 5 belongs to another
                // registration and the highest is 7, this one becomes 8. Should another desk take
                // 8 first, the insert meets a duplicate key again.
                numero = db::selectValue(
                             Conexao(),
                             QStringLiteral("select coalesce(max(NrSeqRegistroAlunoPG), 0) + 1 "
                                            "from REGISTROALUNOPG where CodPessoa = :P and "
                                            "NrSeqAlunoCursoPG = :N"),
                             valores)
                             .toLongLong();
                valores.insert(QStringLiteral("S"), numero);
            }
            valores.insert(QStringLiteral("T"), db::Clock::nowOn(Conexao()));
            db::exec(Conexao(),
                     QStringLiteral("insert into REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                    "NrSeqRegistroAlunoPG, CodRegistroAluno, DataInicio, "
                                    "CodPeriodoLetivo, UsuarioUltimaAtu, DataUltimaAtu) values "
                                    "(:P, :N, :S, :R, :D, :Per, :U, :T)"),
                     valores);
        });
        return Gravacao::Gravado;
    } catch (const std::exception&) {
        // Undoes any number chosen by a retry, so that the caller gets back the one it passed.
        numero = lido;
        // The commit's answer lost and the server not to be asked again.
        if (frame::DesfechoDesconhecido(std::current_exception()))
            return Gravacao::NaoSabido;
        // Rolled back whole; the summary names the student.
        return Gravacao::NaoGravado;
    }
}

} // namespace alunos
