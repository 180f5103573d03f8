#include "alunos/registroemlote.h"

#include "alunos/campos.h"
#include "alunos/comum.h"
#include "platform/db/clock.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <exception>

namespace alunos {

namespace {

const QString kPessoa = QStringLiteral("CodPessoa");
const QString kNome = QStringLiteral("NomePessoa");

} // namespace

const QString TFormRegistroEmLote::kSim = QStringLiteral("SIM");
const QString TFormRegistroEmLote::kNao = QString::fromUtf8("NÃO");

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
    campo(kIngresso, db::FieldType::Date, "Ingresso", comIngresso, 12);
    campo(kNome, db::FieldType::String, "Nome do Aluno", true, 50);
    campo(kNrSeq, db::FieldType::Integer, "Vínculo", false, 0);
    MDPessoa.open();
}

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
        atualiza->setCurrentIndex(
            ds.isEmpty() ? -1 : atualiza->findText(ds.field(kIngressar).asString()));
    };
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
    return QDate::fromString(m_controles.data->text(), QStringLiteral("dd/MM/yyyy"));
}

void TFormRegistroEmLote::AlteraEstadoForm(EstadoForm estado)
{
    TFormAncestral::AlteraEstadoForm(estado);
    // The window only adds registrations: browsing offers no record action.
    if (estado == EstadoForm::Navegando)
        Estado_dos_Botoes({});
    if (m_controles.marcaSim &&
        (estado == EstadoForm::Navegando || estado == EstadoForm::Inclusao)) {
        m_controles.marcaSim->setEnabled(estado == EstadoForm::Inclusao);
        m_controles.marcaNao->setEnabled(estado == EstadoForm::Inclusao);
    }
}

void TFormRegistroEmLote::Cancelamento()
{
    if (emEdicaoOuInclusao(Estado()))
        AlteraEstadoForm(EstadoForm::Navegando);
}

void TFormRegistroEmLote::LimpaLista()
{
    MDPessoa.emptyDataSet();
    m_controles.atualiza->setCurrentIndex(-1);
}

void TFormRegistroEmLote::RefazMDPessoa()
{
    const Populacao p = SqlPopulacao();
    std::vector<QVariantList> linhas;
    if (!p.sql.isEmpty()) {
        const db::RowSet r = db::select(Conexao(), p.sql, p.params);
        linhas.reserve(r.size());
        // Read by name descending, each row put before the one read before.
        for (int i = r.size() - 1; i >= 0; --i)
            linhas.push_back({kNao, r.value(i, kPessoa),
                              m_comIngresso ? r.value(i, kIngresso) : QVariant(), r.value(i, kNome),
                              r.value(i, kNrSeq)});
    }
    MDPessoa.setRows(std::move(linhas));
    MDPessoa.first();
}

void TFormRegistroEmLote::Marca(const QString& valor, const std::vector<bool>& quais)
{
    const int atual = MDPessoa.recNo();
    const int marca = MDPessoa.fieldIndex(kIngressar);
    std::vector<QVariantList> linhas;
    for (int r = 0; r < MDPessoa.recordCount(); ++r) {
        const bool muda = quais.empty() || quais.at(size_t(r));
        QVariantList linha;
        for (int c = 0; c < MDPessoa.fieldCount(); ++c)
            linha << (c == marca && muda ? QVariant(valor) : MDPessoa.valueAt(r, c));
        linhas.push_back(std::move(linha));
    }
    MDPessoa.setRows(std::move(linhas));
    if (atual > 0)
        MDPessoa.setRecNo(atual);
}

void TFormRegistroEmLote::Salvamento()
{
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
    int gravados = 0;
    QStringList falharam;
    std::vector<bool> gravadas(size_t(MDPessoa.recordCount()), false);
    for (const Marcado& m : marcados) {
        if (!GravaParaData(dia, m.ingresso))
            continue;
        if (GravaAluno(m.pessoa, m.vinculo, registro, dia, periodo)) {
            ++gravados;
            gravadas[size_t(m.linha)] = true;
        } else {
            falharam << m.nome;
        }
    }
    // The students written are no longer marked: saving again writes only
    // those that were not, never a registration twice.
    if (gravados > 0)
        Marca(kNao, gravadas);
    AlteraEstadoForm(EstadoForm::Navegando);
    if (falharam.isEmpty()) {
        msg().information(u8("Registros gravados: %1.").arg(gravados), kTituloSistema);
        return;
    }
    msg().warning(u8("Registros gravados: %1.\nNão foram gravados os registros de:\n%2")
                      .arg(gravados)
                      .arg(falharam.join(QLatin1Char('\n'))),
                  kTituloSistema);
}

// One student's registration in a transaction of its own; its number is read
// inside it, so that registrations added meanwhile are counted.
bool TFormRegistroEmLote::GravaAluno(qlonglong pessoa, qlonglong vinculo, int registro,
                                     const QDate& dia, const QVariant& periodo)
{
    db::Params valores{{QStringLiteral("P"), pessoa},
                       {QStringLiteral("N"), vinculo},
                       {QStringLiteral("R"), registro},
                       {QStringLiteral("D"), dia},
                       {QStringLiteral("Per"),
                        periodo.isValid() ? periodo : QVariant(QMetaType::fromType<qlonglong>())},
                       {QStringLiteral("U"), usuario().CodPessoa.toLongLong()}};
    try {
        db::Save(Conexao()).retryOnDuplicateKey().run([&] {
            valores.insert(QStringLiteral("T"), db::Clock::nowOn(Conexao()));
            valores.insert(
                QStringLiteral("S"),
                db::selectValue(Conexao(),
                                QStringLiteral("select coalesce(max(NrSeqRegistroAlunoPG), 0) + 1 "
                                               "from REGISTROALUNOPG where CodPessoa = :P and "
                                               "NrSeqAlunoCursoPG = :N"),
                                valores));
            db::exec(Conexao(),
                     QStringLiteral("insert into REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                    "NrSeqRegistroAlunoPG, CodRegistroAluno, DataInicio, "
                                    "CodPeriodoLetivo, UsuarioUltimaAtu, DataUltimaAtu) values "
                                    "(:P, :N, :S, :R, :D, :Per, :U, :T)"),
                     valores);
        });
        return true;
    } catch (const std::exception&) {
        // Rolled back whole; the summary names the student.
        return false;
    }
}

} // namespace alunos
