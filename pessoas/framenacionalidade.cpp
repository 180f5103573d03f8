/*
 * Edits the nationality block of a person record that belongs to the host: the frame reads and
 * writes the host's dataset through dsPessoa and keeps no copy of the person except the CPF as it
 * was read. Signals of dsPessoa drive the display: a change of record or dataset refreshes the
 * panels, the document choice and the remembered CPF, while a change of field refreshes just what
 * depends on it. The pickers write their choice back into the same dataset. SetDataSetPessoa has
 * to run before a picker is used, since it creates them, and the host calls
 * ConsistenciaNacionalidade before it saves.
 */
#include "pessoas/framenacionalidade.h"

#include "components/checkdoc/checkdoc.h"
#include "components/localiza/pesquisa.h"
#include "frame/dadoslocaliza.h"
#include "frame/numeroprocesso.h"
#include "pessoas/pesquisaslugares.h"
#include "platform/ui/binding.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "platform/util/acertatexto.h"
#include "ui_framenacionalidade.h"

#include <QComboBox>

namespace pessoas {

namespace {

// Builds the message for a missing field. The name goes through fromUtf8 because callers pass
// accented literals such as "Número do Registro Geral".
QString falta(const char* campo)
{
    return QStringLiteral("Campo '%1' deve ser preenchido! Verifique.")
        .arg(QString::fromUtf8(campo));
}

} // namespace

// The frame starts without a person: the closing AtualizaPaineis finds no dataset, reads an empty
// nationality and hides the three panels until SetDataSetPessoa supplies one.
TFrameNacionalidade::TFrameNacionalidade(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TFrameNacionalidade>())
{
    // The source is both a member and a QObject child. Members are destroyed before QWidget
    // deletes its children, and a destroyed QObject leaves its parent's list, so it is not deleted
    // twice.
    dsPessoa.setParent(this);
    dsPessoa.setObjectName(QStringLiteral("dsPessoa"));
    dsTipoVisto.setParent(this);
    dsTipoVisto.setObjectName(QStringLiteral("dsTipoVisto"));
    ui->setupUi(this);
    QueryTipoVisto.setSql(QStringLiteral("SELECT CodTipoVisto, DenominacaoTipoVisto "
                                         "FROM ADMINI.TIPOVISTOESTRANGEIRO "
                                         "ORDER BY DenominacaoTipoVisto"));
    dsTipoVisto.setDataSet(&QueryTipoVisto);
    ui->RadioGroupNacionalidade->setItems({{QStringLiteral("Brasileira"), QStringLiteral("B")},
                                           {QStringLiteral("Estrangeira"), QStringLiteral("E")},
                                           {QStringLiteral("Naturalizado"), QStringLiteral("N")}},
                                          3);
    ui->ComboInciso->addItems({QStringLiteral("I"), QStringLiteral("IV"), QStringLiteral("V")});
    ui::bindControls(*this);

    // A move to another record and a change of the dataset itself need the same refresh, so both
    // signals end in RegistroMudou.
    connect(&dsPessoa, &ui::DataSource::recordChanged, this, [this] { RegistroMudou(); });
    connect(&dsPessoa, &ui::DataSource::dataSetChanged, this, [this] { RegistroMudou(); });
    connect(&dsPessoa, &ui::DataSource::fieldChanged, this, [this](int c) { CampoMudou(c); });
    // Connected to clicked, which Qt emits for the user's action and not for setChecked;
    // MostraTipoDocumento can therefore set the buttons without being called back.
    connect(ui->RadioProtocolo, &QRadioButton::clicked, this,
            [this] { MostraTipoDocumento(false); });
    connect(ui->RadioIdentidadeEstrangeiro, &QRadioButton::clicked, this,
            [this] { MostraTipoDocumento(true); });
    ui::onClick(ui->BotaoPaisEstrangeiro, this, &TFrameNacionalidade::BotaoPaisClick);
    ui::onClick(ui->BotaoPaisNaturalizado, this, &TFrameNacionalidade::BotaoPaisClick);
    connect(ui->BotaoUFNaturalidade, &QToolButton::clicked, this,
            ui::reporting([this] { BotaoUFClick("UFNaturalidade"); }));
    connect(ui->BotaoUFOrgaoEmissorRG, &QToolButton::clicked, this,
            ui::reporting([this] { BotaoUFClick("UFOrgaoEmissorRG"); }));
    ui::onClick(ui->BotaoMunicipio, this, &TFrameNacionalidade::BotaoMunicipioClick);
    AtualizaPaineis();
}

TFrameNacionalidade::~TFrameNacionalidade()
{
    ui::detachChildren(*this);
    // The watchers go with the source; the host's dataset stays.
    dsPessoa.setDataSet(nullptr);
}

void TFrameNacionalidade::SetDataSetPessoa(db::DataSet* pessoa)
{
    // Metadata of the host's fields, kept across its reopening; declared
    // when the host has not opened its person yet.
    const auto ajusta = [pessoa](const QString& nome, const std::function<void(db::FieldDef&)>& f) {
        // An existing field gets back just the display format, the edit mask and the events. A
        // callback that changes something else in the definition would affect fields declared in
        // the other branch and not this one.
        if (pessoa->hasField(nome)) {
            db::FieldDef d = pessoa->field(nome).def();
            f(d);
            const db::Field campo = pessoa->field(nome);
            campo.setDisplayFormat(d.displayFormat);
            campo.setEditMask(d.editMask);
            campo.events() = d.events;
        } else {
            // The type stays Unknown because nothing has been read yet that could tell it; the
            // definition carries the name and what the callback adds.
            db::FieldDef d;
            d.name = nome;
            d.type = db::FieldType::Unknown;
            f(d);
            pessoa->addField(d);
        }
    };
    ajusta(QStringLiteral("CPF"),
           [](db::FieldDef& d) { d.displayFormat = QStringLiteral("00000000000"); });
    // The city of birth the user types is kept in capitals.
    ajusta(QStringLiteral("CidadeNaturalidade"), [this](db::FieldDef& d) {
        // Text is normalised while the person is being edited and is not blank; otherwise it is
        // stored as it came, so clearing the city does not go through AcertaTexto.
        d.events.onSetText = [this](const db::Field& campo, const QString& texto) {
            campo.setValue(editando() && !texto.trimmed().isEmpty()
                               ? util::AcertaTexto(texto, QLatin1Char('A'), QLatin1Char('A'), 0,
                                                   QStringLiteral("Naturalidade"))
                               : texto);
        };
    });
    // The protocol has the shape of a process number; only its digits are kept.
    ajusta(QStringLiteral("ProtocoloEstrangeiro"),
           [](db::FieldDef& d) { frame::MascaraProcesso(d, frame::kMascaraNrProcesso); });
    // The visa types are closed before the connection is changed and reopened on it. This also has
    // to precede criaPesquisas, which takes its connection from this query.
    QueryTipoVisto.close();
    QueryTipoVisto.setDatabase(pessoa->database());
    QueryTipoVisto.open();
    criaPesquisas();
    // Attached last, so that the field formats, the visa list and the pickers are already in place
    // when the controls start to show the person.
    dsPessoa.setDataSet(pessoa);
}

// Creates the three pickers on the connection of QueryTipoVisto. The click handlers dereference
// them without a null test, so this must have run before a button is used.
void TFrameNacionalidade::criaPesquisas()
{
    using localiza::Campo;
    const QSqlDatabase base = QueryTipoVisto.database();
    LocalizaPais = PesquisaPais(base, this, "LocalizaPais");
    LocalizaUF = PesquisaUF(base, this, "LocalizaUF");
    LocalizaMunicipio = localiza::PesquisaDaAba(
        base, this, "LocalizaMunicipio", "Selecione o Município",
        {QStringLiteral("SELECT CodMunicipio, NomeMunicipio, UFMunicipio FROM ADMINI.MUNICIPIO")},
        {Campo("NomeMunicipio", "Município").tipo("VARCHAR(72)").largura(250).visivel().consulta(),
         Campo("UFMunicipio", "UF").tipo("VARCHAR(2)").largura(40).visivel(),
         Campo("CodMunicipio").tipo("INTEGER").largura(10)});
}

bool TFrameNacionalidade::editando() const
{
    return dsPessoa.isEditing();
}

// Gives a column as trimmed text, so a value of blanks counts as missing in the checks. With no
// dataset, a closed one, or an empty one that is not being edited, the result is an empty string;
// a first record being inserted is still read.
QString TFrameNacionalidade::textoCampo(const char* nome) const
{
    db::DataSet* p = dsPessoa.dataSet();
    if (!p || !p->isActive() || (p->isEmpty() && !editando()))
        return {};
    return p->field(QString::fromUtf8(nome)).asString().trimmed();
}

// The codes B, E and N exclude each other, so at most one panel shows; an empty or different
// nationality hides them all. The clause follows because it depends on the visa type of the same
// record.
void TFrameNacionalidade::AtualizaPaineis()
{
    const QString n = textoCampo("Nacionalidade");
    ui->PanelBrasileiro->setVisible(n == QLatin1String("B"));
    ui->PanelEstrangeiro->setVisible(n == QLatin1String("E"));
    ui->PanelNaturalizado->setVisible(n == QLatin1String("N"));
    AtualizaInciso();
}

// The clause label and combo are shown for visa type 1 alone; an empty type, as when no person is
// loaded, hides them.
void TFrameNacionalidade::AtualizaInciso()
{
    const bool visto1 = textoCampo("CodTipoVisto") == QLatin1String("1");
    ui->LabelInciso->setVisible(visto1);
    ui->ComboInciso->setVisible(visto1);
}

// Switches between the foreigner's identity and the protocol: buttons and panels are set as
// opposites, so exactly one document is chosen. ConsistenciaNacionalidade later reads
// RadioProtocolo to decide which document to require.
void TFrameNacionalidade::MostraTipoDocumento(bool identidade)
{
    ui->RadioIdentidadeEstrangeiro->setChecked(identidade);
    ui->RadioProtocolo->setChecked(!identidade);
    ui->PanelRNE->setVisible(identidade);
    ui->PanelProtocolo->setVisible(!identidade);
    QWidget* foco = identidade ? static_cast<QWidget*>(ui->EditNrVistoPermanencia)
                               : ui->EditProtocoloEstrangeiro;
    // A control on a hidden page is not visible to Qt, so a refresh made while the frame is out of
    // sight does not take the focus.
    if (foco->isVisible() && foco->isEnabled())
        foco->setFocus();
}

// Runs for each record shown. The CPF is remembered and the document chosen only outside editing:
// during an edit the first would replace the stored CPF with the typed one, and the second would
// undo the user's choice of document.
void TFrameNacionalidade::RegistroMudou()
{
    AtualizaPaineis();
    if (!editando())
        m_cpfLido = dsPessoa.isActive() && !dsPessoa.dataSet()->isEmpty()
                        ? dsPessoa.dataSet()->field(QStringLiteral("CPF")).value()
                        : QVariant();
    if (!editando())
        MostraTipoDocumento(!textoCampo("NrVistoPermanencia").isEmpty());
}

// Reacts to one changed column, compared without regard to case since the dataset decides how its
// names are spelt. An entry date of 10/03/2015 typed while editing sets the year of arrival to
// 2015; clearing the date leaves the year as it was.
void TFrameNacionalidade::CampoMudou(int campo)
{
    db::DataSet* p = dsPessoa.dataSet();
    if (!p)
        return;
    const QString nome = p->fieldDef(campo).name;
    if (nome.compare(QLatin1String("Nacionalidade"), Qt::CaseInsensitive) == 0)
        AtualizaPaineis();
    else if (nome.compare(QLatin1String("CodTipoVisto"), Qt::CaseInsensitive) == 0)
        AtualizaInciso();
    else if (nome.compare(QLatin1String("NrVistoPermanencia"), Qt::CaseInsensitive) == 0) {
        // While editing, the buttons belong to the user: emptying the identity number must not
        // flip the panel to the protocol.
        if (!editando())
            MostraTipoDocumento(!textoCampo("NrVistoPermanencia").isEmpty());
    } else if (nome.compare(QLatin1String("DataEntradaEstrangeiro"), Qt::CaseInsensitive) == 0) {
        const db::Field entrada = p->field(campo);
        if (editando() && !entrada.isNull())
            p->field(QStringLiteral("AnoChegadaEstrangeiro")).setValue(entrada.asDate().year());
    }
}

void TFrameNacionalidade::BotaoPaisClick()
{
    // A country picked while browsing is ignored.
    if (!editando())
        return;
    LocalizaPais->Escolhe([this](db::DataSet& q) {
        db::DataSet* p = dsPessoa.dataSet();
        // Code and name are written together, so that the country shown is the one stored.
        p->field(QStringLiteral("CodPaisOrigem"))
            .setValue(q.field(QStringLiteral("CodPais")).value());
        p->field(QStringLiteral("NomePaisOrigem"))
            .setValue(q.field(QStringLiteral("NomePais")).value());
    });
}

// Serves both state buttons; campo names the column that receives the chosen state. The name is
// copied into the callback, and nothing opens unless the source accepts editing.
void TFrameNacionalidade::BotaoUFClick(const char* campo)
{
    if (!dsPessoa.edit())
        return;
    const QString nome = QString::fromUtf8(campo);
    LocalizaUF->Escolhe([this, nome](db::DataSet& q) {
        dsPessoa.dataSet()->field(nome).setValue(q.field(QStringLiteral("UF")).value());
    });
}

// The name picked here also fills CidadeNaturalidade, next to the municipality's code, so the two
// describe the same city.
void TFrameNacionalidade::BotaoMunicipioClick()
{
    if (!dsPessoa.edit())
        return;
    // With a state of birth only its cities are listed, at once; the state
    // is a bound value.
    localiza::TLocalizaBDDialog& d = *LocalizaMunicipio;
    frame::RestringeMunicipiosDaUF(d, textoCampo("UFNaturalidade"));
    d.Escolhe([this](db::DataSet& q) {
        db::DataSet* p = dsPessoa.dataSet();
        p->field(QStringLiteral("CodMunicipioNaturalidade"))
            .setValue(q.field(QStringLiteral("CodMunicipio")).value());
        p->field(QStringLiteral("CidadeNaturalidade"))
            .setValue(q.field(QStringLiteral("NomeMunicipio")).value());
    });
}

// Checks the required fields of the chosen nationality, then the dates of a foreigner, then the
// CPF. The output parameters are written on failure alone. Without a dataset the nationality reads
// as empty and fails in the last branch, so the code below it can use the dataset pointer.
bool TFrameNacionalidade::ConsistenciaNacionalidade(QWidget*& controle, QString& mensagem)
{
    const auto falha = [&](QWidget* c, const QString& m) {
        controle = c;
        mensagem = m;
        return false;
    };
    const QString nacionalidade = textoCampo("Nacionalidade");
    QWidget* editCPF = nullptr;
    if (nacionalidade == QLatin1String("B")) {
        editCPF = ui->EditCPFBrasileiro;
        if (textoCampo("CPF").isEmpty())
            return falha(editCPF, falta("CPF"));
        if (textoCampo("NrRegistroGeral").isEmpty())
            return falha(ui->EditNrRegistroGeral, falta("Número do Registro Geral"));
        // A city is demanded of a Brazilian once a state is given; both may be left empty.
        if (!textoCampo("UFNaturalidade").isEmpty() && textoCampo("CidadeNaturalidade").isEmpty())
            return falha(ui->EditCidadeNaturalidade, falta("Cidade Naturalidade"));
    } else if (nacionalidade == QLatin1String("E")) {
        editCPF = ui->EditCPFEstrangeiro;
        if (textoCampo("Passaporte").isEmpty())
            return falha(ui->EditPassaporteEstrangeiro, falta("Passaporte"));
        if (textoCampo("CodPaisOrigem").isEmpty())
            return falha(ui->EditPaisEstrangeiro, falta("Pais de Origem"));
        if (textoCampo("CidadeNaturalidade").isEmpty())
            return falha(ui->EditNaturalidadeEstrangeiro, falta("Naturalidade"));
        if (textoCampo("CodTipoVisto").isEmpty())
            return falha(ui->ComboTipoVisto, falta("Tipo do Visto"));
        // The button, not the stored data, decides which document is required. A protocol needs 14
        // characters with no blank inside, since a blank marks a position left unfilled; the
        // identity also needs the entry date.
        if (ui->RadioProtocolo->isChecked()) {
            const QString protocolo = textoCampo("ProtocoloEstrangeiro");
            if (protocolo.size() < 14 || protocolo.contains(QLatin1Char(' ')))
                return falha(ui->EditProtocoloEstrangeiro,
                             QStringLiteral("Campo 'Número do Protocolo' deve ser preenchido "
                                            "corretamente! Verifique."));
        } else {
            if (textoCampo("NrVistoPermanencia").isEmpty())
                return falha(ui->EditNrVistoPermanencia, falta("Identidade de Estrangeiro"));
            if (textoCampo("DataEntradaEstrangeiro").isEmpty())
                return falha(ui->EditDataEntradaEstrangeiro, falta("Data de Entrada"));
        }
        db::DataSet* p = dsPessoa.dataSet();
        const QDate validade = p->field(QStringLiteral("DataValidadeVistoEstrangeiro")).asDate();
        if (!validade.isValid())
            return falha(ui->EditDataValidadeVisto, falta("Data de Validade"));
        // The extension is optional and compared when present: with a validity of 31/12/2024, an
        // extension to 30/12/2024 is refused.
        const QDate prorrogacao = p->field(QStringLiteral("DataProrrogVistoEstrangeiro")).asDate();
        if (prorrogacao.isValid() && prorrogacao < validade)
            return falha(ui->EditDataProrrogVisto,
                         QStringLiteral("Data de Prorrogação deve ser maior que Data de "
                                        "Validade! Verifique."));
        // Tested for the protocol too, where the entry date may be missing: an entry on 01/01/2025
        // against a validity of 31/12/2024 is refused.
        const QDate entrada = p->field(QStringLiteral("DataEntradaEstrangeiro")).asDate();
        if (entrada.isValid() && entrada > validade)
            return falha(ui->EditDataEntradaEstrangeiro,
                         QStringLiteral("Data de Entrada deve ser menor que Data de Validade! "
                                        "Verifique."));
    } else if (nacionalidade == QLatin1String("N")) {
        editCPF = ui->EditCPFNaturalizado;
        if (textoCampo("CPF").isEmpty())
            return falha(editCPF, falta("CPF"));
        if (textoCampo("CodPaisOrigem").isEmpty())
            return falha(ui->EditPaisNaturalizado, falta("Pais de Origem"));
        if (textoCampo("CidadeNaturalidade").isEmpty())
            return falha(ui->EditCidadeNaturalizado, falta("Cidade de Naturalidade"));
    } else {
        return falha(ui->RadioGroupNacionalidade, falta("Nacionalidade"));
    }

    // A CPF read from the database and left alone is not checked again.
    db::DataSet* p = dsPessoa.dataSet();
    const db::Field cpf = p->field(QStringLiteral("CPF"));
    if (p->state() != db::DataSetState::Insert && cpf.value() == m_cpfLido)
        return true;
    // Reached without a CPF by foreigners, for whom it is optional; the other two nationalities
    // have already been refused without one.
    if (cpf.isNull())
        return true;
    // The number has lost its leading zeros, so they are put back: 1234567 becomes 00001234567.
    const QString digitos = QString::number(cpf.asInteger()).rightJustified(11, QLatin1Char('0'));
    // Eleven equal digits, such as 11111111111, are refused before the check of the document, as
    // is a CPF of zero.
    if (digitos.count(digitos.front()) == digitos.size())
        return falha(editCPF, QStringLiteral("CPF inválido. Verifique."));
    components::TCheckDoc check;
    check.setMode(components::TCheckDocMode::moCPF);
    check.setInput(digitos);
    if (!check.Result())
        return falha(editCPF, QStringLiteral("CPF Inválido! Verifique."));
    return true;
}

} // namespace pessoas
