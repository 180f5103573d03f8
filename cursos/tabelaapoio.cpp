/*
 * Builds a whole maintenance window for one reference table from its Membro entry. The constructor
 * turns the entry into the query with its fields, hooks and key generator, then lays out the bound
 * controls, and last runs FormCreate, which also orders the grid columns. AlteraEstadoForm then
 * locks or frees controls as the form state changes. A save is checked in two places:
 * PassouConsistenciaAntesSalvamento reads the name edit, and QueryBeforePost, run by the
 * beforePost hook, stops the post with db::Abort. The entry is held by reference, so it must
 * outlive the window.
 */
#include "cursos/tabelaapoio.h"

#include "frame/controles.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/dbwidgets.h"
#include "platform/ui/messages.h"
#include "platform/util/utf8.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <optional>

namespace cursos {

namespace {

using util::u8;

const QString kDenominacao = QStringLiteral("Denominação");
// In characters. A 200-character field is shown 72 wide, while one of 72 or fewer keeps the
// dataset's own display width.
constexpr int kLarguraNome = 72;

} // namespace

TFormTabelaApoio::TFormTabelaApoio(const frame::Contexto& contexto, const Membro& membro,
                                   QWidget* parent)
    : TFormCadastroAncestral(contexto, parent), m_membro(membro)
{
    // Drops the leading T: "TFormMes" becomes the object name "FormMes".
    setObjectName(u8(membro.janela).mid(1));
    setWindowTitle(u8(membro.titulo));
    montaQuery();
    montaControles();
    // Must come last, because ordenaColunas reads the field definitions made by montaQuery. Inside
    // a constructor the virtual call stops at this class, so an override in a subclass would not
    // run here.
    FormCreate();
}

TFormTabelaApoio::~TFormTabelaApoio() = default;

void TFormTabelaApoio::montaQuery()
{
    const Membro& m = m_membro;
    const QString chave = u8(m.chave);
    const QString nome = u8(m.nome);
    QStringList colunas{chave, nome};
    // The columns an insert or update writes besides the key, kept apart because the update object
    // takes the key separately.
    QStringList outras{nome};
    for (const Extra& e : m.extras) {
        colunas << u8(e.campo);
        outras << u8(e.campo);
    }
    // A statement of the member's own replaces the built one, but the fields declared below stay
    // the same, so it has to return the key, the name and every extra. The member's ordem is
    // appended to either form, so a statement with its own ORDER BY must leave ordem null.
    QString sql = m.sql ? u8(m.sql)
                        : QStringLiteral("SELECT %1 FROM %2")
                              .arg(colunas.join(QStringLiteral(", ")), u8(m.tabela));
    if (m.ordem)
        sql += QStringLiteral(" ORDER BY ") + u8(m.ordem);
    Query.setSql(sql);

    // Shown: the grid's columns, or every column under its own name.
    auto titulo = [&m](const QString& campo) -> std::optional<QString> {
        if (m.todasAsColunas)
            return campo; // as written here: PostgreSQL would give it in lower case
        // Without a grid list only the name column is shown. No value from this lambda means a
        // hidden field, not a missing one: the dataset still carries it.
        if (m.grade.empty())
            return campo == u8(m.nome) ? std::optional<QString>(kDenominacao) : std::nullopt;
        for (const Coluna& c : m.grade)
            if (campo.compare(u8(c.campo), Qt::CaseInsensitive) == 0)
                return u8(c.titulo);
        return std::nullopt;
    };
    auto declara = [&](const QString& campo, db::FieldType tipo, db::FieldKind tipoCampo,
                       int tamanho, const char* inicial) {
        db::FieldDef f;
        f.name = campo;
        f.type = tipo;
        f.kind = tipoCampo;
        f.size = tamanho;
        // A long text keeps the width of the usual name in the grid, so that
        // the columns after it stay near.
        if (tipo == db::FieldType::String && tamanho > kLarguraNome)
            f.displayWidth = kLarguraNome;
        const std::optional<QString> t = titulo(campo);
        f.visible = t.has_value();
        f.displayLabel = t.value_or(QString());
        if (inicial)
            f.defaultValue = u8(inicial);
        Query.addField(f);
    };
    // A text key is one character long. An integer key passes size 0, as no length applies to it.
    declara(chave, m.chaveTexto ? db::FieldType::String : db::FieldType::Integer,
            db::FieldKind::Data, m.chaveTexto ? 1 : 0, nullptr);
    declara(nome, db::FieldType::String, db::FieldKind::Data, m.tamanhoNome, nullptr);
    for (const Extra& e : m.extras)
        declara(u8(e.campo), e.inteiro ? db::FieldType::Integer : db::FieldType::String,
                db::FieldKind::Data, 0, e.valorInicial);
    // Calculated fields are in neither colunas nor outras, so they are not selected by the built
    // statement and not written back.
    for (const Calculado& c : m.calculados)
        declara(u8(c.campo), db::FieldType::String, db::FieldKind::Calculated, c.tamanho, nullptr);
    // The hook outlives this function. Since m is a reference, the lambda refers to the Membro
    // entry itself and not to a local object.
    if (!m.calculados.empty())
        Query.events().calcFields = [&m](db::DataSet& q) {
            for (const Calculado& c : m.calculados) {
                // The source value is trimmed so that padding does not spoil the match: "S " is
                // compared as "S". The text starts as outro and is replaced by a matching option;
                // if two options had the same value, the later one would win.
                const QString valor = q.field(u8(c.origem)).asString().trimmed();
                QString mostra = u8(c.outro);
                for (const Opcao& o : c.textos)
                    if (valor == u8(o.valor))
                        mostra = u8(o.texto);
                q.field(u8(c.campo)).setValue(mostra);
            }
        };

    Query.setUpdateObject(
        db::UpdateSql::forTable(db::Dialect::of(Query.database()), u8(m.tabela), {chave}, outras));
    // Typed codes get no generator, since the user supplies the key in DBEditCodigo.
    if (m.codigo == NovoCodigo::MaisUm)
        Query.addKeyGenerator({.field = chave, .table = u8(m.tabela)});
    else if (m.codigo == NovoCodigo::UmDigito)
        Query.addKeyGenerator({.field = chave,
                               .table = u8(m.tabela),
                               .compute = [this](const QSqlDatabase& base, db::DataSet&) {
                                   // QueryBeforePost makes the same test earlier and explains it
                                   // in a box. Here the largest code is read again on the
                                   // connection given to the generator, and having no code left
                                   // becomes a DbError instead of an invalid key.
                                   const QVariant codigo = proximoDigito(base);
                                   if (!codigo.isValid())
                                       throw db::DbError(
                                           db::DbError::Kind::Other, QString(),
                                           QStringLiteral("Não há código livre de um dígito."));
                                   return codigo;
                               }});
    // Goes through the virtual method, so a subclass that overrides QueryBeforePost has its own
    // checks run on each post.
    Query.events().beforePost = [this](db::DataSet& q) { QueryBeforePost(q); };
    Query.setKeyFields(chave);
}

void TFormTabelaApoio::montaControles()
{
    const Membro& m = m_membro;
    auto* grade = new QGridLayout(Campos());
    grade->setContentsMargins(0, 0, 0, 0);
    int linha = 0;
    QHBoxLayout* lado = nullptr; // the row a control beside the one before joins
    // Places one control and moves to the next grid row. With aoLado the control joins the
    // previous control's row instead, and its label and suffix are not used. Without a suffix the
    // control spans columns 1 and 2; with one it keeps column 1 and the text takes column 2.
    auto poe = [&](const char* rotulo, QWidget* controle, const char* sufixo = nullptr,
                   bool aoLado = false) {
        if (aoLado && lado) {
            lado->addWidget(controle);
            return;
        }
        if (rotulo) {
            auto* l = new QLabel(u8(rotulo), Campos());
            l->setBuddy(controle);
            grade->addWidget(l, linha, 0);
        }
        lado = new QHBoxLayout;
        lado->setContentsMargins(0, 0, 0, 0);
        lado->addWidget(controle);
        grade->addLayout(lado, linha, 1, 1, sufixo ? 1 : 2);
        if (sufixo)
            grade->addWidget(new QLabel(u8(sufixo), Campos()), linha, 2);
        ++linha;
    };
    // A size of 0 leaves the edit's maximum length as it is.
    auto edit = [&](const QString& nomeControle, const QString& campo, int tamanho) {
        auto* e = new ui::DBEdit(Campos());
        e->setObjectName(nomeControle);
        if (tamanho > 0)
            e->setMaxLength(tamanho);
        e->setDataSource(DataSource);
        e->setDataField(campo);
        return e;
    };
    // m_codigo stays null for the other ways of making a code, and AlteraEstadoForm relies on that
    // to tell them apart.
    if (m.codigo == NovoCodigo::Digitado) {
        m_codigo = edit(QStringLiteral("DBEditCodigo"), u8(m.chave), 1);
        poe("&Código:", m_codigo);
    }
    m_nome = edit(u8(m.nomeEdit), u8(m.nome), m.tamanhoNome);
    poe("&Denominação:", m_nome);
    for (const Extra& e : m.extras) {
        QWidget* w = nullptr;
        switch (e.controle) {
        case Controle::Edit: {
            auto* d = edit(u8(e.nomeControle), u8(e.campo), e.tamanho);
            if (e.inteiro)
                d->setValidator(new QIntValidator(0, 99, d));
            w = d;
            break;
        }
        case Controle::Radio: {
            auto* r = new ui::DBRadioGroup(Campos());
            r->setObjectName(u8(e.nomeControle));
            r->setTitle(u8(e.rotulo));
            QList<ui::DBRadioGroup::Item> itens;
            for (const Opcao& o : e.opcoes)
                itens.append({u8(o.texto), u8(o.valor)});
            r->setDataSource(DataSource);
            r->setDataField(u8(e.campo));
            r->setItems(itens, e.colunas);
            w = r;
            break;
        }
        // Only the option's texto reaches the combo, and QueryBeforePost likewise compares the
        // field with texto. The valor of a combo option is not read here.
        case Controle::Combo: {
            auto* c = new ui::DBComboBox(Campos());
            c->setObjectName(u8(e.nomeControle));
            for (const Opcao& o : e.opcoes)
                c->addItem(u8(o.texto));
            c->setDataSource(DataSource);
            c->setDataField(u8(e.campo));
            w = c;
            break;
        }
        case Controle::Memo: {
            auto* t = new ui::DBMemo(Campos());
            t->setObjectName(u8(e.nomeControle));
            t->setDataSource(DataSource);
            t->setDataField(u8(e.campo));
            t->setMaximumHeight(80);
            w = t;
            break;
        }
        }
        // A radio group already shows the label as its own title, so none is put in column 0.
        poe(e.controle == Controle::Radio ? nullptr : e.rotulo, w, e.sufixo, e.aoLado);
        m_extras.append(w);
    }
    // Every control shows without scrolling; the grid takes what is left.
    if (auto* caixa = findChild<QScrollArea*>(QStringLiteral("ScrollBox"))) {
        // Discards the cached size hint first, so that the height read next counts the controls
        // just added. The frame is added twice, for top and bottom: a hint of 200 with a frame of
        // 1 gives 202.
        Campos()->updateGeometry();
        caixa->setMinimumHeight(caixa->widget()->sizeHint().height() + 2 * caixa->frameWidth());
    }
}

void TFormTabelaApoio::FormCreate()
{
    TFormCadastroAncestral::FormCreate();
    SetIDENTIFICACAO(u8(m_membro.aplicacao));
    // Needs the grid's model, so it follows the base class's set-up, and it does nothing if there
    // is no model yet.
    ordenaColunas();
}

// The grid's columns in the member's order: a calculated field comes after
// the statement's columns, where the member may show it before one of them.
// The heading keeps the order over the query's reopenings.
void TFormTabelaApoio::ordenaColunas()
{
    const db::DataSetModel* modelo = Grid()->dataSetModel();
    if (!modelo)
        return;
    QHeaderView* cabecalho = Grid()->horizontalHeader();
    // After pass i, the first i + 1 matched headings are in place. Take a grid list A, B, C over
    // model columns A, C, B: pass 0 leaves A, pass 1 moves B from position 2 to 1 and pushes C to
    // 2, and pass 2 leaves C. The current position is asked for on each move because earlier moves
    // shift it, while the model column c stays the same.
    for (int i = 0; i < int(m_membro.grade.size()); ++i)
        for (int c = 0; c < modelo->columnCount(); ++c) {
            const int indice = modelo->fieldIndexOfColumn(c);
            if (indice >= 0 && Query.fieldDef(indice).name.compare(
                                   u8(m_membro.grade[size_t(i)].campo), Qt::CaseInsensitive) == 0)
                cabecalho->moveSection(cabecalho->visualIndex(c), i);
        }
}

void TFormTabelaApoio::FormActivate()
{
    TFormCadastroAncestral::FormActivate();
    if (m_membro.barraDeTitulo)
        Escreve_na_TitleBar(QStringLiteral(" - ") + windowTitle());
    if (m_membro.corObrigatoria)
        frame::CorDoControle(m_nome, frame::CorObrigatorio);
    for (QWidget* w : m_extras)
        if (qobject_cast<ui::DBComboBox*>(w))
            frame::CorDoControle(w, frame::CorNormal);
}

void TFormTabelaApoio::AlteraEstadoForm(EstadoForm estado)
{
    TFormCadastroAncestral::AlteraEstadoForm(estado);
    // Browsing frees the grid and the locator; any other state locks those named in travas, so
    // that the user cannot leave the row halfway through a change.
    const bool navegando = estado == EstadoForm::Navegando;
    const unsigned t = m_membro.travas;
    if (t & TravaGrade)
        Grid()->setEnabled(navegando);
    if (t & TravaLocalizador)
        EditLocalizador()->setEnabled(navegando);
    // Only windows with typed codes enable and disable their edits here; for the others this step
    // leaves the name edit alone.
    if (m_codigo) {
        // The code is the row's key: typed on a new row, never changed after.
        m_codigo->setEnabled(estado == EstadoForm::Inclusao);
        m_nome->setEnabled(!navegando);
    }
    // Comes after the enabling above, because a disabled widget cannot take the focus.
    if ((t & FocoAoEditar) && (estado == EstadoForm::Inclusao || estado == EstadoForm::Edicao))
        frame::FocaControle(this, m_nome);
}

void TFormTabelaApoio::Inclusao()
{
    TFormCadastroAncestral::Inclusao();
    // The state is tested again because the focus should move only if the base class really
    // entered insertion.
    if ((m_membro.travas & FocoNaInclusao) && Estado() == EstadoForm::Inclusao)
        frame::FocaControle(this, m_nome);
}

// Covers styles B and BA only, on the text in the edit, before anything is posted. The caller gets
// the control and the message back; the other styles pass here and are checked in QueryBeforePost.
bool TFormTabelaApoio::PassouConsistenciaAntesSalvamento(QWidget*& controle, QString& mensagem)
{
    const Validacao v = m_membro.validacao;
    if ((v == Validacao::B || v == Validacao::BA) && m_nome->text().trimmed().isEmpty()) {
        controle = m_nome;
        mensagem = u8(m_membro.mensagemB);
        return false;
    }
    return true;
}

// The focus goes to the name edit whichever check refused, and db::Abort then keeps the row from
// being posted.
void TFormTabelaApoio::recusa(const QString& mensagem)
{
    frame::FocaControle(this, m_nome);
    ui::MessageService::instance().information(mensagem);
    throw db::Abort();
}

void TFormTabelaApoio::QueryBeforePost(db::DataSet& query)
{
    const Membro& m = m_membro;
    // Style B is left out of both branches because its name was checked before the save; A and BA
    // test the dataset's value here. For typed codes the code is checked before the name, and a
    // result of zero or more from VerificaPreenchimento stops the save.
    if (m.validacao == Validacao::CodigoENome) {
        for (const auto& [controle, titulo] :
             {std::pair<QWidget*, QString>{m_codigo, QStringLiteral("Código")},
              std::pair<QWidget*, QString>{m_nome, kDenominacao}})
            if (frame::VerificaPreenchimento(controle, titulo, ui::MessageKind::Information,
                                             QMessageBox::Ok) >= 0)
                throw db::Abort();
    } else if (m.validacao != Validacao::B &&
               query.field(u8(m.nome)).asString().trimmed().isEmpty()) {
        recusa(QStringLiteral("É necessário preencher o campo Denominação"));
    }
    // A null obrigatorio marks an optional column, and a value of blanks only counts as empty. The
    // separator is the third option, opcoes[2], which is why the combo must have more than two
    // options before it is read.
    for (const Extra& e : m.extras) {
        if (e.obrigatorio && query.field(u8(e.campo)).asString().trimmed().isEmpty())
            recusa(u8(e.obrigatorio));
        // The combo's separator item records no situation.
        if (e.controle == Controle::Combo && e.opcoes.size() > 2 &&
            query.field(u8(e.campo)).asString() == u8(e.opcoes[2].texto))
            query.field(u8(e.campo)).clear();
    }
    // Only a new row needs a free code; an edited row keeps the one it has.
    if (m.codigo == NovoCodigo::UmDigito && query.state() == db::DataSetState::Insert &&
        !proximoDigito(query.database()).isValid())
        recusa(QStringLiteral("Não é possível incluir outro Tipo de Situação: os códigos vão de "
                              "1 a 9 e o código 9 já está em uso."));
}

// "1" to "9" after the largest code; invalid when "9" is taken.
QVariant TFormTabelaApoio::proximoDigito(const QSqlDatabase& base) const
{
    // MAX over an empty table gives null, which reads as an empty string and leads to code 1. A
    // largest code of "4" gives "5", and "9" gives 10, which is out of range. Gaps are not filled:
    // with 1, 2 and 9 in use there is no next code.
    const QString maior =
        db::selectValue(
            base,
            QStringLiteral("SELECT MAX(%1) FROM %2").arg(u8(m_membro.chave), u8(m_membro.tabela)))
            .toString()
            .trimmed();
    const int proximo = maior.isEmpty() || maior == QLatin1String("0") ? 1 : maior.toInt() + 1;
    if (proximo > 9)
        return {};
    return QString::asprintf("%.1d", proximo);
}

} // namespace cursos
