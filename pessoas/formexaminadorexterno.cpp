/*
 * Keeps one person row of PESSOAEXTERNAENSINO in a cached dataset, edited through bound controls
 * and written by the form's own update handler. The searches hand a code to AbreExaminador, which
 * reruns the query for it; Inclusao runs a search dialog first and starts a new row only when that
 * dialog neither picked an existing person nor ended the insertion. Before a save the form checks
 * the row; posting derives the search name, and applying generates the key and, on a delete,
 * removes the notes first. Buttons follow the form state, which FormActivate derives again from
 * the dataset.
 */
#include "pessoas/formexaminadorexterno.h"

#include "components/checkdoc/checkdoc.h"
#include "components/localiza/localizabd.h"
#include "frame/dados.h"
#include "pessoas/formanotacoesalunopg.h"
#include "pessoas/forminclusaopessoa.h"
#include "pessoas/localizaexaminador.h"
#include "pessoas/pesquisaslugares.h"
#include "pessoas/registropessoa.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/ui/binding.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "platform/util/validationerror.h"
#include "ui_formexaminadorexterno.h"

#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace pessoas {

namespace {

// Shared by the update object and the key generator, so the code is computed over the table the
// row goes to. The SELECT in the constructor spells the same names out and has to change with
// them.
const QString kTabela = QStringLiteral("PESSOAEXTERNAENSINO");
const QString kChave = QStringLiteral("CodPessoaExterna");

// Every column but the key, written back as read where no control edits it.
const QStringList& colunas()
{
    // One list feeds both the SELECT and the update statements, so a column added here is read and
    // written alike. NomeEstado is absent because it comes from the joined ADMINI.UF and is only
    // shown.
    static const QStringList c = {QStringLiteral("NomePessoaExterna"),
                                  QStringLiteral("Instituicao"),
                                  QStringLiteral("Departamento"),
                                  QStringLiteral("InstituicaoFormacao"),
                                  QStringLiteral("NivelFormacao"),
                                  QStringLiteral("AnoFormacao"),
                                  QStringLiteral("CPF"),
                                  QStringLiteral("NomeConsulta"),
                                  QStringLiteral("RegistroGeral"),
                                  QStringLiteral("DataNascimento"),
                                  QStringLiteral("Passaporte"),
                                  QStringLiteral("EMail"),
                                  QStringLiteral("Telefone"),
                                  QStringLiteral("Ramal"),
                                  QStringLiteral("Fax"),
                                  QStringLiteral("Sexo"),
                                  QStringLiteral("Nacionalidade"),
                                  QStringLiteral("Escolaridade"),
                                  QStringLiteral("CodAreaConhecimento"),
                                  QStringLiteral("Logradouro"),
                                  QStringLiteral("NrLogradouro"),
                                  QStringLiteral("ComplementoLogradouro"),
                                  QStringLiteral("CEP"),
                                  QStringLiteral("Bairro"),
                                  QStringLiteral("Cidade"),
                                  QStringLiteral("UF")};
    return c;
}

} // namespace

TFormExaminadorExterno::TFormExaminadorExterno(const frame::Contexto& contexto, QWidget* parent)
    : TFormAncestral(contexto, parent), ui(std::make_unique<Ui::TFormExaminadorExterno>()),
      QueryExaminador(contexto.db)
{
    setObjectName(QStringLiteral("FormExaminadorExterno"));
    setWindowTitle(QStringLiteral("Cadastro de Pessoa Externa"));
    auto* campos = new QWidget(this);
    ui->setupUi(campos);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(campos);

    db::QueryDataSet& q = QueryExaminador;
    // The literal carries the prefix of the first column and the separator that of the others,
    // giving "SELECT E.NomePessoaExterna, E.Instituicao, ...". The LEFT JOIN keeps a person whose
    // UF is null or unknown; an inner join would make that person impossible to open.
    q.setSql(QStringLiteral("SELECT E.") + colunas().join(QStringLiteral(", E.")) +
             QStringLiteral(", E.CodPessoaExterna, U.NomeEstado FROM PESSOAEXTERNAENSINO E "
                            "LEFT JOIN ADMINI.UF U ON (U.UF = E.UF) "
                            "WHERE E.CodPessoaExterna = :CodExaminadorExterno"));
    q.setCachedUpdates(true);
    q.setUpdateObject(
        db::UpdateSql::forTable(db::Dialect::of(q.database()), kTabela, {kChave}, colunas()));
    q.setKeyFields(kChave);
    // The largest code plus one, read in the saving transaction.
    q.addKeyGenerator({.field = kChave,
                       .table = kTabela,
                       .compute = [this](const QSqlDatabase& base, db::DataSet&) -> QVariant {
                           // With 41 as the largest code the new person gets 42. The value is also
                           // kept in the form, where UltimoCodigoGerado and AbreAnotacoes read it
                           // after the insert.
                           m_ultimoCodigo = frame::MaxCodigo(base, kChave, kTabela) + 1;
                           return m_ultimoCodigo;
                       }});
    // The searches find the name by its search form.
    q.events().beforePost = [](db::DataSet& d) {
        // Derived on each post, so the search name follows a corrected name.
        d.field(QStringLiteral("NomeConsulta"))
            .setValue(NomeConsultaDe(d.field(QStringLiteral("NomePessoaExterna")).asString()));
    };
    q.events().updateRecord = [this](db::DataSet& d, db::UpdateKind tipo) {
        return aplica(d, tipo);
    };
    // The parameter needs a value before the query opens; -1 stands for no person, and the real
    // code arrives through AbreExaminador.
    q.setParam(QStringLiteral("CodExaminadorExterno"), -1);
    q.open();
    // CPF and CEP are handled as numbers, which lose their leading zeros; the format puts them
    // back, so 1234567890 shows as 01234567890.
    q.field(QStringLiteral("CPF")).setDisplayFormat(QStringLiteral("00000000000"));
    q.field(QStringLiteral("CEP")).setDisplayFormat(QStringLiteral("00000000"));

    m_fonte = new ui::DataSource(&q, this);
    m_fonte->setObjectName(QStringLiteral("DataSourceExaminador"));
    // Typing alone does not start an edit: the row enters insertion or edition through the form's
    // actions, which also set the buttons.
    m_fonte->setAutoEdit(false);
    ui->RadioSexo->setItems({{QStringLiteral("Masculino"), QStringLiteral("M")},
                             {QStringLiteral("Feminino"), QStringLiteral("F")}},
                            2);
    ui::bindControls(*this);
    // The state's name is filled by EscolheEstado together with its UF; typing here would change
    // the name without the code that is stored.
    ui->EditEstado->setReadOnly(true);
    ui->EditCPF->setMaxLength(11);

    m_pesquisaUF = PesquisaUF(Conexao(), this, "LocalizaEstadoExaminador");
    connect(ui->BotaoEstado, &QToolButton::clicked, this,
            ui::reporting([this] { EscolheEstado(); }));
    connect(ui->EditCPF, &QLineEdit::editingFinished, this, [this] { validaCPF(); });
    connect(ui->BotaoAnotacoes, &QPushButton::clicked, this,
            ui::reporting([this] { AbreAnotacoes(); }));

    SetDataSetAtivo(&q);
    SetIDENTIFICACAO(QStringLiteral("pg0105"));
    LocalizaHabilitado = true;
    FormCreate();
}

// Defined here because the unique_ptr members hold types the header only declares; their deletion
// needs the complete types included above.
TFormExaminadorExterno::~TFormExaminadorExterno() = default;

// Points the form back at its own dataset and identification on each activation. The state is read
// from the dataset, so coming back in the middle of an insertion or edition keeps the matching
// buttons instead of falling back to browsing.
void TFormExaminadorExterno::FormActivate()
{
    TFormAncestral::FormActivate();
    SetDataSetAtivo(&QueryExaminador);
    SetIDENTIFICACAO(QStringLiteral("pg0105"));
    switch (QueryExaminador.state()) {
    case db::DataSetState::Insert:
        AlteraEstadoForm(EstadoForm::Inclusao);
        break;
    case db::DataSetState::Edit:
        AlteraEstadoForm(EstadoForm::Edicao);
        break;
    default:
        AlteraEstadoForm(EstadoForm::Navegando);
    }
}

// The parameter takes effect on reopening, hence close, set, open. A code with no row leaves the
// dataset empty, and the form is put in browsing either way.
void TFormExaminadorExterno::AbreExaminador(qlonglong codPessoaExterna)
{
    QueryExaminador.close();
    QueryExaminador.setParam(QStringLiteral("CodExaminadorExterno"), codPessoaExterna);
    QueryExaminador.open();
    AlteraEstadoForm(EstadoForm::Navegando);
}

// The base class goes first, then this form's buttons are set over its result. Notes open only
// while browsing and the state search only while editing; without a toolbar in the context that
// part is skipped.
void TFormExaminadorExterno::AlteraEstadoForm(EstadoForm estado)
{
    TFormAncestral::AlteraEstadoForm(estado);
    const bool navegando = estado == EstadoForm::Navegando;
    ui->BotaoAnotacoes->setEnabled(navegando);
    ui->BotaoEstado->setEnabled(!navegando);
    if (frame::BarraRegistro* barra = contexto().barra) {
        BotoesBarra botoes =
            navegando ? BotoesBarra::navegando(direitos()) : BotoesBarra::emEdicao();
        // Set over either preset, so the search is on while browsing and off during an edition,
        // when opening another person would close the dataset being edited.
        botoes.localizar = navegando ? Botao::Liga : Botao::Desliga;
        barra->Estado_dos_Botoes(botoes);
    }
}

void TFormExaminadorExterno::Inclusao()
{
    SetDataSetAtivo(&QueryExaminador);
    TFormInclusaoPessoaExterna pesquisa(Conexao(), this);
    ui::DialogRunner::instance().run(pesquisa);
    // The outcomes below read the dataset's rows or fields, so it has to be open by then.
    if (!QueryExaminador.isActive())
        QueryExaminador.open();
    // 1 opens the existing person chosen in the dialog instead of creating another; 2 ends without
    // inserting; any other result goes on to a new row.
    switch (pesquisa.ResultadoConsulta) {
    case 1:
        AbreExaminador(pesquisa.CodPessoaExternaEscolhida);
        return;
    case 2:
        // Nothing to show: the window was opened for this insertion.
        if (QueryExaminador.isEmpty())
            close();
        return;
    default:
        break;
    }
    // A row already being inserted or edited is kept as it is: no second insertion starts, the
    // dialog's values are not copied, and only the focus moves.
    if (!emEdicao(&QueryExaminador)) {
        TFormAncestral::Inclusao();
        QueryExaminador.field(QStringLiteral("NomePessoaExterna")).setValue(pesquisa.Nome());
        const QString cpf = pesquisa.CPF().trimmed();
        // An empty CPF is left unset, since converting it would store 0. A typed 01234567890 is
        // stored as 1234567890.
        if (!cpf.isEmpty())
            QueryExaminador.field(QStringLiteral("CPF")).setValue(cpf.toLongLong());
        const QString rg = pesquisa.RegistroGeral().trimmed();
        if (!rg.isEmpty())
            QueryExaminador.field(QStringLiteral("RegistroGeral")).setValue(rg);
        const QDate nascimento = pesquisa.DataNascimento();
        if (nascimento.isValid())
            QueryExaminador.field(QStringLiteral("DataNascimento")).setValue(nascimento);
    }
    ui->EditNome->setFocus();
}

void TFormExaminadorExterno::Localiza()
{
    LocalizaExaminador(
        Conexao(), this, [this] { Inclusao(); },
        [this](qlonglong codigo) { AbreExaminador(codigo); });
}

// Stops at the first failure and hands back the control and the message for it. Required fields
// come first, and blanks alone count as empty.
bool TFormExaminadorExterno::PassouConsistenciaAntesSalvamento(QWidget*& controle,
                                                               QString& mensagem)
{
    const struct
    {
        const char* campo;
        QWidget* controle;
        const char* texto;
    } obrigatorios[] = {
        {"NomePessoaExterna", ui->EditNome, "Campo 'Nome' deve ser preenchido! Verifique."},
        {"Instituicao", ui->EditInstituicao, "Campo 'Instituição' deve ser preenchido! Verifique."},
        {"Sexo", ui->RadioSexo, "Campo 'Sexo' deve ser preenchido! Verifique."},
    };
    for (const auto& o : obrigatorios) {
        if (QueryExaminador.field(QString::fromLatin1(o.campo)).asString().trimmed().isEmpty()) {
            controle = o.controle;
            mensagem = QString::fromUtf8(o.texto);
            return false;
        }
    }
    if (TemCaractereDeControle(
            QueryExaminador.field(QStringLiteral("NomePessoaExterna")).asString())) {
        controle = ui->EditNome;
        mensagem = MensagemCaractereDeControle(QStringLiteral("Nome"));
        return false;
    }
    const db::Field email = QueryExaminador.field(QStringLiteral("EMail"));
    if (!email.asString().trimmed().isEmpty()) {
        try {
            // What is stored is the address returned by the validation, not necessarily the text
            // as typed.
            email.setValue(frame::ValidaEmail(email.asString()));
        } catch (const util::ValidationError& e) {
            ui::msg().information(e.message());
            ui->EditEMail->setFocus();
            // The message was already shown and the focus set here, so both outputs are emptied,
            // leaving the caller only the refusal.
            controle = nullptr;
            mensagem.clear();
            return false;
        }
    }
    return true;
}

// Writes one cached row. The key comes from the old value, the one the row was read with, and
// Applied tells the dataset that the row has been written here.
db::UpdateAction TFormExaminadorExterno::aplica(db::DataSet& d, db::UpdateKind tipo)
{
    // Written without the check: details of a compared delete: the person's
    // notes go with the person, in the same transaction, whose own delete
    // below compares it as read and otherwise refuses the whole save.
    if (tipo == db::UpdateKind::Delete)
        db::exec(d.database(),
                 QStringLiteral("DELETE FROM ANOTACAOPG WHERE CodExaminadorExterno = :Codigo"),
                 {{QStringLiteral("Codigo"), d.field(kChave).oldValue()}});
    d.applyUpdateObject(tipo);
    return db::UpdateAction::Applied;
}

void TFormExaminadorExterno::EscolheEstado()
{
    if (!emEdicao(&QueryExaminador))
        return;
    m_pesquisaUF->Escolhe([this](db::DataSet& escolha) {
        // Both fields are set together so the name on screen matches the code at once, without a
        // new query; only UF is among the columns written.
        QueryExaminador.field(QStringLiteral("UF"))
            .setValue(escolha.field(QStringLiteral("UF")).asString());
        QueryExaminador.field(QStringLiteral("NomeEstado"))
            .setValue(escolha.field(QStringLiteral("NomeEstado")).asString());
    });
}

void TFormExaminadorExterno::validaCPF()
{
    // The message below takes the focus from the field, which can fire editingFinished again; the
    // flag keeps that second call from showing another message.
    if (m_validandoCPF || !emEdicao(&QueryExaminador))
        return;
    const QString texto = ui->EditCPF->text().trimmed();
    if (texto.isEmpty())
        return;
    // A CPF as stored is no change: the focus passing through it is never
    // refused for its shape.
    const QVariant lido = QueryExaminador.field(QStringLiteral("CPF")).oldValue();
    // Compared as numbers, so a stored 1234567890 equals the displayed 01234567890.
    if (!lido.isNull() && texto.toLongLong() == lido.toLongLong())
        return;
    components::TCheckDoc verificador;
    verificador.setMode(components::TCheckDocMode::moCPF);
    verificador.setInput(texto);
    if (verificador.Result())
        return;
    m_validandoCPF = true;
    ui::msg().information(QStringLiteral("CPF Inválido!"));
    ui->EditCPF->setFocus();
    m_validandoCPF = false;
}

TFormAnotacoesAlunoPG* TFormExaminadorExterno::AbreAnotacoes()
{
    // The person shown comes first; with no row, or no key on it yet, the code of the last insert
    // is used.
    const qlonglong atual =
        QueryExaminador.isEmpty() ? 0 : QueryExaminador.field(kChave).asInteger();
    const qlonglong codigo = atual ? atual : m_ultimoCodigo;
    auto* notas = new TFormAnotacoesAlunoPG(contexto(), this);
    // The other keys are cleared so that the notes window is opened for the external person alone.
    // They are set before AbreJanela, and this form is the window's parent.
    notas->CodPessoa.clear();
    notas->NrSeqAlunoCursoPG.clear();
    notas->NrSeqAlunoDisciplinaPG.clear();
    notas->CodExaminadorExterno = QString::number(codigo);
    notas->AbreJanela();
    return notas;
}

} // namespace pessoas
