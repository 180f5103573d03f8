/*
 * Lets the user list, add, edit and delete the teachers of one class offering, with the selected
 * row shown in boxes beside the grid. m_estado gates the actions: Novo, Altera and Exclui start
 * only from Navegando, while Salva, Cancela and the choice buttons act only during an edit. Salva
 * runs the date rules, then fazConsistencia, then grava, and goes back to browsing before the list
 * is read again. QueryDocenteTurma feeds the boxes and also keeps the values as read, against
 * which updates and deletes are matched. Free functions round hours and find the bond a teacher
 * has with the institution.
 */
#include "ensino/abadocentes.h"

#include "components/localiza/pesquisa.h"
#include "platform/db/dberror.h"
#include "platform/db/decimal.h"
#include "platform/db/dialect.h"
#include "platform/db/holdasread.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/leftchanged.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "platform/util/typednumber.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace ensino {

namespace {

// The literals passed here hold accented letters, hence the conversion from UTF-8.
void informa(const char* texto)
{
    ui::msg().information(QString::fromUtf8(texto), kTituloTrelmo);
}

// Hours as the office types them (',' the decimal mark, '.' grouping
// thousands); null when blank. "1.500" could be a thousand or one and a
// half in a box of three decimals, and is refused as any other text that is
// no number, naming the box.
QVariant horas(const QLineEdit* e, const QString& rotulo)
{
    // A number accepted here is still rounded to three significant digits: "12,345" is read as
    // 12.345 and becomes 12.3. fazConsistencia and grava both read the boxes through this
    // function, so the sum checked is the sum stored.
    const QString numero = util::typedNumberOrRefusal(e->text(), e->text(), 3, rotulo);
    return numero.isEmpty() ? QVariant() : QVariant(ArredondaCargaHoraria(numero.toDouble()));
}

// An empty QVariant has no type. Binding it as a null of the given type tells the database driver
// which kind of null goes to the number columns.
QVariant nuloSeInvalido(const QVariant& v, QMetaType tipo)
{
    return v.isNull() ? QVariant(tipo) : v;
}

QToolButton* botaoReticencias(QWidget* dono, const char* nome)
{
    auto* b = new QToolButton(dono);
    b->setObjectName(QLatin1String(nome));
    b->setText(QStringLiteral("..."));
    return b;
}

// Key columns of DOCENTETURMA. The list query fixes the last four for the offering shown, so
// within the list CodPessoa and NrSeqDocente are enough to find a row; a write to the table needs
// all six.
const QStringList kChaveDocente{
    QStringLiteral("CodPessoa"),          QStringLiteral("NrSeqDocente"),
    QStringLiteral("CodAtividadeEnsino"), QStringLiteral("CodTurma"),
    QStringLiteral("NrSeqTurma"),         QStringLiteral("PeriodoLetivoValidade")};

// The row of the teacher as the tab read it: its key and every column read,
// so that another desk's change or delete since refuses the write.
db::RowAsRead docenteComoLido(const db::QueryDataSet& docentes)
{
    return docentes.rowAsRead(QStringLiteral("DOCENTETURMA"), kChaveDocente);
}

// Hours as their box shows them: up to three decimals, no thousands mark
// (which the box would read back otherwise); blank for none.
QString textoHoras(const db::FieldDef& campo, const QVariant& horas)
{
    // The format is changed on a copy, so the field of the dataset keeps its own. With it 1500
    // shows as "1500"; a grouped "1.500" would be refused by horas when the box is read back.
    db::FieldDef formato = campo;
    formato.displayFormat = QStringLiteral("###.###");
    return horas.isNull() ? QString()
                          : db::fieldvalue::formatted(formato, horas, db::fieldvalue::textLocale());
}

QString textoHoras(const db::Field& campo)
{
    return textoHoras(campo.def(), campo.value());
}

// An hours box as the tab filled it from the field, for the save to tell the
// text it showed from one typed.
db::ShownText comoMostraHoras(const QLineEdit* caixa, const db::Field& campo)
{
    // The definition is captured by copy, so the function kept in the result does not depend on
    // the Field passed in. It formats through the same textoHoras that mostraLinha uses, which
    // makes an untouched box compare equal to the stored value.
    return ui::shownText(
        caixa, [def = campo.def()](const QVariant& horas) { return textoHoras(def, horas); });
}

// Only the exact text "S" counts as yes; a null, an "N" or any other text counts as no.
bool responsavelSim(const QVariant& valor)
{
    return valor.toString() == QLatin1String("S");
}

} // namespace

// Rounds to three significant digits, not to a fixed number of decimals. The scale brings the
// first three digits before the decimal point, rounds there and scales back.
double ArredondaCargaHoraria(double horas)
{
    // Zero has no logarithm, and neither infinity nor NaN gives an order that fits an int, so
    // these values go back as they came.
    if (horas == 0.0 || !std::isfinite(horas))
        return horas;
    // For 12.345 the order is 1 and the scale 10: 123.45 rounds to 123, giving 12.3. For 0.12345
    // the order is -1 and the scale 1000, giving 0.123. For 1234 the order is 3 and the scale 0.1,
    // giving 1230.
    const int ordem = int(std::floor(std::log10(std::fabs(horas))));
    const double escala = std::pow(10.0, 2 - ordem);
    return std::round(horas * escala) / escala;
}

// Finds the bond of a person: first as an employee in service on the given date, and only failing
// that as a collaborator. The result holds either MatriculaServidor with NrVinculo, or
// NrSeqColaborador, or nothing at all; grava stores whichever it gets and leaves the others null.
VinculoDocente PegaDadosServidorColaborador(const QSqlDatabase& db, qlonglong pessoa, QDate data)
{
    VinculoDocente v;
    // A missing dismissal or retirement date is replaced by the year 2300, so it passes as later
    // than the date asked. Both limits are inclusive: someone who leaves on the very day still
    // counts.
    const db::RowSet servidor = db::select(
        db,
        QStringLiteral("SELECT DF.MatriculaServidor, DF.NrVinculo, DF.DataEfetivoExercicioQorva "
                       "FROM ADMINI.SERVIDOR S JOIN ADMINI.DADOFUNCIONAL DF "
                       "ON S.MatriculaServidor = DF.MatriculaServidor "
                       "WHERE DF.DataEfetivoExercicioQorva <= :Data "
                       "AND COALESCE(DF.DataDesligamento, :Sempre) >= :Data "
                       "AND COALESCE(DF.DataAposentadoria, :Sempre) >= :Data "
                       "AND DF.CodCategoria IN (15, 16, 17, 18) AND S.CodPessoa = :Pessoa "
                       "ORDER BY DF.DataEfetivoExercicioQorva"),
        {{QStringLiteral("Data"), data},
         {QStringLiteral("Sempre"), QDate(2300, 1, 1)},
         {QStringLiteral("Pessoa"), pessoa}});
    // With several bonds valid on the date, the order by DataEfetivoExercicioQorva makes the
    // oldest one win. Returning here keeps the collaborator number empty for an employee.
    if (servidor.size()) {
        v.MatriculaServidor = servidor.value(0, 0);
        v.NrVinculo = servidor.value(0, 1);
        return v;
    }
    // The collaborator needs a credentialing request of the same person, joined by both person and
    // sequence number; among several, the order puts the earliest DataInicio first.
    const QVariant colaborador =
        db::selectValue(db,
                        QStringLiteral("SELECT S.NrSeqColaborador FROM SOLICITACAOCREDENCIAMENTO S "
                                       "JOIN COLABORADOR C ON C.CodPessoa = :Pessoa AND C.NrSeq = "
                                       "S.NrSeqColaborador WHERE C.CodPessoa = S.CodPessoa "
                                       "ORDER BY C.DataInicio"),
                        {{QStringLiteral("Pessoa"), pessoa}});
    if (!colaborador.isNull())
        v.NrSeqColaborador = colaborador;
    return v;
}

// Builds the query, the boxes, the grid and the two search dialogs once. The base class gets the
// key "CodPessoa;NrSeqDocente", and grava returns its values in that same order for reabreNaLinha.
TAbaDocentes::TAbaDocentes(const QSqlDatabase& database, QWidget* parent)
    : TAbaOferecimento(database, QueryDocenteTurma, QStringLiteral("CodPessoa;NrSeqDocente"),
                       parent),
      QueryDocenteTurma(database)
{
    setObjectName(QStringLiteral("AbaDocentes"));
    db::QueryDataSet& q = QueryDocenteTurma;
    // A row whose type is missing is not listed.
    q.setSql(QStringLiteral(
        "SELECT P.NomePessoa, T.TipoAtividadeDocente, D.CodPessoa, D.NrSeqDocente, "
        "D.DataInicio, D.DataFim, D.CargaHorSemTeorica, D.CargaHorSemPratica, "
        "D.CodTipoAtividadeDocente, D.IndicadorResponsavelConceitos, D.MatriculaServidor, "
        "D.NrVinculo, D.NrSeqColaborador, D.CodAtividadeEnsino, D.CodTurma, D.NrSeqTurma, "
        "D.PeriodoLetivoValidade FROM DOCENTETURMA D "
        "JOIN ADMINI.PESSOA P ON P.CodPessoa = D.CodPessoa "
        "JOIN TIPOATIVIDADEDOCENTE T ON T.CodTipoAtividadeDocente = D.CodTipoAtividadeDocente "
        "WHERE D.CodAtividadeEnsino = :Atividade AND D.PeriodoLetivoValidade = :Periodo "
        "AND D.CodTurma = :Turma AND D.NrSeqTurma = :Seq ORDER BY P.NomePessoa, D.NrSeqDocente"));
    q.addField(ColunaAba("NomePessoa", "Docentes Turma", 50, true));
    // These columns are read for more than display: mostraLinha fills the boxes from them, and
    // grava and Exclui compare them with the stored row. One taken out of this list or of the
    // SELECT would no longer be there for those methods.
    for (const char* c :
         {"TipoAtividadeDocente", "CodPessoa", "NrSeqDocente", "DataInicio", "DataFim",
          "CargaHorSemTeorica", "CargaHorSemPratica", "CodTipoAtividadeDocente",
          "IndicadorResponsavelConceitos", "MatriculaServidor", "NrVinculo", "NrSeqColaborador",
          "CodAtividadeEnsino", "CodTurma", "NrSeqTurma", "PeriodoLetivoValidade"})
        q.addField(ColunaAba(c));

    QVBoxLayout* v = montaCabecalho("LabelCabecalhoDocentes");
    auto* form = new QFormLayout;
    EditResponsavel = CaixaAba(this, "EditResponsavel");
    // The name can only come from the search, which sets m_codPessoa along with it. Typing in the
    // box would let the name shown differ from the code saved. The activity type box below is
    // read-only for the same reason, with m_codTipo.
    EditResponsavel->setReadOnly(true);
    BtResponsavel = botaoReticencias(this, "BtResponsavel");
    auto* linha = new QHBoxLayout;
    linha->addWidget(EditResponsavel);
    linha->addWidget(BtResponsavel);
    form->addRow(QStringLiteral("Professor:"), linha);
    EditTipoAtividadeDocente = CaixaAba(this, "EditTipoAtividadeDocente");
    EditTipoAtividadeDocente->setReadOnly(true);
    BtTipoAtividadeDocente = botaoReticencias(this, "BtTipoAtividadeDocente");
    linha = new QHBoxLayout;
    linha->addWidget(EditTipoAtividadeDocente);
    linha->addWidget(BtTipoAtividadeDocente);
    form->addRow(QStringLiteral("Tipo de Atividade:"), linha);
    v->addLayout(form);

    auto* grupos = new QHBoxLayout;
    GroupDatas = new QGroupBox(QStringLiteral("Datas"), this);
    GroupDatas->setObjectName(QStringLiteral("GroupDatas"));
    auto* datas = new QFormLayout(GroupDatas);
    EditDataInicioAtivDoc = CaixaData(GroupDatas, "EditDataInicioAtivDoc");
    EditDataFimAtivDoc = CaixaData(GroupDatas, "EditDataFimAtivDoc");
    datas->addRow(QStringLiteral("Início:"), EditDataInicioAtivDoc);
    datas->addRow(QStringLiteral("Fim:"), EditDataFimAtivDoc);
    grupos->addWidget(GroupDatas);
    GroupCargaHoraria = new QGroupBox(QStringLiteral("Carga Horária Total"), this);
    GroupCargaHoraria->setObjectName(QStringLiteral("GroupCargaHoraria"));
    auto* cargas = new QFormLayout(GroupCargaHoraria);
    CargaHorSemTeorica = CaixaAba(GroupCargaHoraria, "CargaHorSemTeorica");
    CargaHorSemPratica = CaixaAba(GroupCargaHoraria, "CargaHorSemPratica");
    cargas->addRow(QStringLiteral("Carga HoráriaTeórica:"), CargaHorSemTeorica);
    cargas->addRow(QStringLiteral("Carga Horária Prática:"), CargaHorSemPratica);
    grupos->addWidget(GroupCargaHoraria);
    IndicadorResponsavelConceitos = new QGroupBox(QStringLiteral("Responsável por Conceito"), this);
    IndicadorResponsavelConceitos->setObjectName(QStringLiteral("IndicadorResponsavelConceitos"));
    // The two radio buttons share this group box as parent, so Qt lets only one of them be checked
    // at a time.
    auto* sn = new QVBoxLayout(IndicadorResponsavelConceitos);
    RadioResponsavelSim = new QRadioButton(QStringLiteral("Sim"), IndicadorResponsavelConceitos);
    RadioResponsavelSim->setObjectName(QStringLiteral("RadioResponsavelSim"));
    RadioResponsavelNao = new QRadioButton(QStringLiteral("Não"), IndicadorResponsavelConceitos);
    RadioResponsavelNao->setObjectName(QStringLiteral("RadioResponsavelNao"));
    sn->addWidget(RadioResponsavelSim);
    sn->addWidget(RadioResponsavelNao);
    grupos->addWidget(IndicadorResponsavelConceitos);
    v->addLayout(grupos);
    GridDocentes = criaGrade("DataSourceDocenteTurma", "GridDocentes");
    v->addWidget(GridDocentes, 1);

    using localiza::Campo;
    // CodOrgao and CodAtividadeEnsino are left as parameters here; escolheResponsavel fills them
    // before each search. A person appears once for each differing credentialing, and the
    // DataInicio of the row picked becomes the reference date of the date rules.
    LocalizaResponsavel = localiza::CriaPesquisa(
        m_db, this, "LocalizaResponsavel", "Selecione o Professor",
        {QStringLiteral("SELECT DISTINCT C.CodPessoa, P.NomePessoa, P.NomeConsulta, C.DataInicio, "
                        "C.DataFim, E.DenominacaEscopoCredenc, O.NomeOrgao, "
                        "C.CodSolCredenciamento FROM ADMINI.PESSOA P"),
         QStringLiteral("JOIN v_CREDENCIAMENTO C ON C.CodPessoa = P.CodPessoa"),
         QStringLiteral("JOIN SOLICITACAOCREDENCIAMENTO SC ON SC.CodSolCredenciamento = "
                        "C.CodSolCredenciamento AND SC.CodOrgao = :CodOrgao"),
         QStringLiteral("JOIN ADMINI.ORGAO O ON O.CodOrgao = SC.CodOrgao"),
         QStringLiteral("JOIN ESCOPOCREDENCIAMENTO E ON SC.EscopoCredenciamento = "
                        "E.CodEscopoCredenc AND E.CodEscopoCredenc <> 7"),
         // Credentialings bound to another activity are left out.
         QStringLiteral("WHERE (C.CodAtividadeEnsino IS NULL OR C.CodAtividadeEnsino = "
                        ":CodAtividadeEnsino)"),
         QStringLiteral("ORDER BY P.NomePessoa")},
        {Campo("CodPessoa", "Cartão").tipo("INTEGER").largura(60).sql("C.CodPessoa").visivel(),
         Campo("NomePessoa", "Nome")
             .tipo("VARCHAR(72)")
             .largura(241)
             .sql("P.NomePessoa")
             .visivel()
             .consulta(),
         Campo("DataInicio", "Início").tipo("DATETIME").largura(80).sql("C.DataInicio").visivel(),
         Campo("DataFim", "Fim").tipo("DATETIME").largura(80).sql("C.DataFim").visivel(),
         Campo("DenominacaEscopoCredenc", "Escopo")
             .tipo("VARCHAR(72)")
             .largura(120)
             .sql("E.DenominacaEscopoCredenc")
             .visivel(),
         Campo("NomeOrgao", "Orgão").tipo("VARCHAR(72)").largura(150).sql("O.NomeOrgao").visivel(),
         Campo("NomeConsulta").tipo("VARCHAR(72)").sql("P.NomeConsulta"),
         Campo("CodSolCredenciamento").tipo("INTEGER").sql("C.CodSolCredenciamento")});
    // This search has no parameters, so escolheTipo can open it directly.
    LocalizaTipoAtividadeDocente = localiza::CriaPesquisa(
        m_db, this, "LocalizaTipoAtividadeDocente", "Selecione o Tipo de Atividade Docente",
        {QStringLiteral("SELECT CodTipoAtividadeDocente, TipoAtividadeDocente FROM "
                        "TIPOATIVIDADEDOCENTE"),
         QStringLiteral("ORDER BY TipoAtividadeDocente")},
        {Campo("TipoAtividadeDocente", "Tipo de Atividade Docente")
             .tipo("VARCHAR(72)")
             .largura(241)
             .visivel()
             .consulta(),
         Campo("CodTipoAtividadeDocente").tipo("VARCHAR(2)")});

    connect(BtResponsavel, &QToolButton::clicked, this,
            ui::reporting([this] { escolheResponsavel(); }));
    connect(BtTipoAtividadeDocente, &QToolButton::clicked, this,
            ui::reporting([this] { escolheTipo(); }));
    // The date rules run on a date the person typed, not on a box the focus
    // passes through.
    ui::onLeftChanged(EditDataInicioAtivDoc, [this] { return dataInicioMudou(); });
    ui::onLeftChanged(EditDataFimAtivDoc, [this] { return dataFimMudou(); });
    // Has to stay after the widgets are made: alteraEstado uses the buttons, the groups and the
    // grid through their pointers.
    alteraEstado(EstadoForm::Navegando);
}

TAbaDocentes::~TAbaDocentes() = default;

// Single place where the state and what the user can reach change together. It leaves the contents
// of the boxes alone, so callers fill or clear them themselves.
void TAbaDocentes::alteraEstado(EstadoForm estado)
{
    m_estado = estado;
    const bool edita = estado != EstadoForm::Navegando;
    // The person can be picked only for a new row: CodPessoa is part of the key, and the update in
    // grava does not write it.
    BtResponsavel->setEnabled(estado == EstadoForm::Inclusao);
    for (QWidget* w : std::initializer_list<QWidget*>{
             BtTipoAtividadeDocente, GroupDatas, GroupCargaHoraria, IndicadorResponsavelConceitos})
        w->setEnabled(edita);
    // The current row must not move during an edit, since grava takes the old dates, the bond and
    // the key from QueryDocenteTurma at its current position.
    GridDocentes->setEnabled(!edita);
    // Comes after the button is enabled, because a disabled widget does not take the focus.
    if (estado == EstadoForm::Inclusao)
        BtResponsavel->setFocus();
    AtualizaBotoes();
}

// Copies the current row to the boxes and to m_codPessoa and m_codTipo, which are what grava
// saves; the names shown beside them are display only. Without a row the texts and codes are
// emptied.
void TAbaDocentes::mostraLinha()
{
    // During an edit the boxes hold what the user typed, and a refill from the row would lose it.
    // Callers that want a refill must therefore be in Navegando already.
    if (m_estado != EstadoForm::Navegando)
        return;
    db::QueryDataSet& q = QueryDocenteTurma;
    const bool tem = temLinha();
    const auto campo = [&q](const char* nome) { return q.field(QLatin1String(nome)); };
    m_codPessoa = tem ? campo("CodPessoa").value() : QVariant();
    m_codTipo = tem ? campo("CodTipoAtividadeDocente").asString() : QString();
    EditResponsavel->setText(tem ? campo("NomePessoa").asString() : QString());
    EditTipoAtividadeDocente->setText(tem ? campo("TipoAtividadeDocente").asString() : QString());
    MostraData(EditDataInicioAtivDoc, tem ? campo("DataInicio").asDate() : QDate());
    MostraData(EditDataFimAtivDoc, tem ? campo("DataFim").asDate() : QDate());
    // The hours must be shown through textoHoras, because the save formats the stored value the
    // same way to tell whether the box was changed.
    for (auto [caixaHoras, nome] : {std::pair{CargaHorSemTeorica, "CargaHorSemTeorica"},
                                    std::pair{CargaHorSemPratica, "CargaHorSemPratica"}})
        caixaHoras->setText(tem ? textoHoras(campo(nome)) : QString());
    const bool responsavel = tem && responsavelSim(campo("IndicadorResponsavelConceitos").value());
    RadioResponsavelSim->setChecked(responsavel);
    RadioResponsavelNao->setChecked(tem && !responsavel);
}

// Starts a new row: false, with nothing touched, when an edit is under way or the offering does
// not exist yet. The boxes are filled before the state changes, and nothing goes to the database
// until Salva.
bool TAbaDocentes::Novo()
{
    if (m_estado != EstadoForm::Navegando || !m_oferecimento.Existe)
        return false;
    const ChaveOferecimento& c = m_oferecimento.Chave;
    // Responsible for the grades only while no teacher of the offering is.
    const bool haResponsavel =
        db::selectValue(m_db,
                        QStringLiteral("SELECT COUNT(*) FROM DOCENTETURMA WHERE "
                                       "CodAtividadeEnsino = :A AND CodTurma = :T AND "
                                       "NrSeqTurma = :S AND PeriodoLetivoValidade = :P AND "
                                       "IndicadorResponsavelConceitos = 'S'"),
                        {{QStringLiteral("A"), c.Turma.CodAtividadeEnsino},
                         {QStringLiteral("T"), c.Turma.CodTurma},
                         {QStringLiteral("S"), c.Turma.NrSeqTurma},
                         {QStringLiteral("P"), c.PeriodoLetivoValidade}})
            .toInt() > 0;
    // Type '3' is offered as the initial choice. If the table has no such row, code and name both
    // stay blank and fazConsistencia refuses the save until a type is chosen.
    const db::RowSet tipo = db::select(
        m_db, QStringLiteral("SELECT CodTipoAtividadeDocente, TipoAtividadeDocente FROM "
                             "TIPOATIVIDADEDOCENTE WHERE CodTipoAtividadeDocente = '3'"));
    // No person is chosen yet, so no reference date applies either; one left over from an earlier
    // search would correct the dates of this new row by another teacher's credentialing.
    m_codPessoa = QVariant();
    m_dataReferencia = QDate();
    m_codTipo = tipo.size() ? tipo.value(0, 0).toString() : QString();
    EditResponsavel->clear();
    EditTipoAtividadeDocente->setText(tipo.size() ? tipo.value(0, 1).toString() : QString());
    for (QLineEdit* e :
         {EditDataInicioAtivDoc, EditDataFimAtivDoc, CargaHorSemTeorica, CargaHorSemPratica})
        e->clear();
    RadioResponsavelSim->setChecked(!haResponsavel);
    RadioResponsavelNao->setChecked(haResponsavel);
    alteraEstado(EstadoForm::Inclusao);
    return true;
}

bool TAbaDocentes::Altera()
{
    if (m_estado != EstadoForm::Navegando || !temLinha())
        return false;
    // Fills the boxes from the current row first, which works only while still in Navegando; after
    // alteraEstado the call would do nothing.
    mostraLinha();
    // The reference date belongs to the person last searched, not this row's.
    m_dataReferencia = QDate();
    alteraEstado(EstadoForm::Edicao);
    return true;
}

void TAbaDocentes::Cancela()
{
    if (m_estado == EstadoForm::Navegando)
        return;
    // The state changes first because mostraLinha returns at once during an edit; in the other
    // order the abandoned text would stay in the boxes.
    alteraEstado(EstadoForm::Navegando);
    mostraLinha();
}

void TAbaDocentes::escolheResponsavel()
{
    if (m_estado != EstadoForm::Inclusao)
        return;
    // The organ comes from the activity of the offering and is read again at each click, so the
    // list follows the offering now shown.
    const QVariant orgao = db::selectValue(
        m_db, QStringLiteral("SELECT CodOrgao FROM ATIVIDADEENSINO WHERE CodAtividadeEnsino = :A"),
        {{QStringLiteral("A"), m_oferecimento.Chave.Turma.CodAtividadeEnsino}});
    localiza::ParametrosPesquisa(
        *LocalizaResponsavel,
        {{QStringLiteral("CodOrgao"), orgao},
         {QStringLiteral("CodAtividadeEnsino"), m_oferecimento.Chave.Turma.CodAtividadeEnsino}});
    // Code, name and reference date are replaced together, so all three belong to the same chosen
    // credentialing.
    LocalizaResponsavel->Escolhe([this](db::DataSet& escolha) {
        m_codPessoa = escolha.field(QStringLiteral("CodPessoa")).value();
        EditResponsavel->setText(escolha.field(QStringLiteral("NomePessoa")).asString());
        m_dataReferencia = escolha.field(QStringLiteral("DataInicio")).asDate();
    });
}

void TAbaDocentes::escolheTipo()
{
    // Unlike the person, the type may be changed on an existing row too: it is not part of the
    // key.
    if (m_estado == EstadoForm::Navegando)
        return;
    LocalizaTipoAtividadeDocente->Escolhe([this](db::DataSet& escolha) {
        m_codTipo = escolha.field(QStringLiteral("CodTipoAtividadeDocente")).asString();
        EditTipoAtividadeDocente->setText(
            escolha.field(QStringLiteral("TipoAtividadeDocente")).asString());
    });
}

// Each rule puts another date in a box and says so: true when one did.
bool TAbaDocentes::dataInicioMudou()
{
    if (m_estado == EstadoForm::Navegando)
        return false;
    // The first rule updates this local copy as well as the box, so the comparison with the end
    // date uses the corrected start.
    QDate inicio = DataDaCaixa(EditDataInicioAtivDoc);
    const QDate fim = DataDaCaixa(EditDataFimAtivDoc);
    bool corrigida = false;
    // Applies only after a person was picked in this edit: Altera clears the reference date, and
    // an invalid date skips the rule. With a reference of 1 March, a start typed as 10 February
    // becomes 1 March.
    if (inicio.isValid() && m_dataReferencia.isValid() && inicio < m_dataReferencia) {
        inicio = m_dataReferencia;
        MostraData(EditDataInicioAtivDoc, inicio);
        informa("A data de início deve ser mais recente que a data de cadastro do docente.");
        corrigida = true;
    }
    // It is the start that gives way here: a start of 10 August with an end of 30 June becomes 30
    // June. An empty start takes the end date too, while an empty end leaves the start as typed.
    if (inicio.isValid() && fim.isValid() && inicio > fim) {
        MostraData(EditDataInicioAtivDoc, fim);
        informa("A data de início não deve ser mais recente que a data de fim.");
        corrigida = true;
    } else if (!inicio.isValid() && fim.isValid()) {
        MostraData(EditDataInicioAtivDoc, fim);
        informa("A data de início deve ser definida pois há uma data de fim.");
        corrigida = true;
    }
    return corrigida;
}

// Counterpart of dataInicioMudou for the end box. Two corrections, each with its own message, can
// happen in one call; the result is true if there was at least one.
bool TAbaDocentes::dataFimMudou()
{
    if (m_estado == EstadoForm::Navegando)
        return false;
    QDate fim = DataDaCaixa(EditDataFimAtivDoc);
    // An empty end is not corrected here; fazConsistencia refuses it at the save.
    if (!fim.isValid())
        return false;
    const QDate inicio = DataDaCaixa(EditDataInicioAtivDoc);
    bool corrigida = false;
    if (m_dataReferencia.isValid() && fim < m_dataReferencia) {
        fim = m_dataReferencia;
        MostraData(EditDataFimAtivDoc, fim);
        informa("A data de fim deve ser mais recente que a data de cadastro do docente.");
        corrigida = true;
    }
    // An empty start takes the end date, giving a period of one day. With both filled it is the
    // end that moves: a start of 10 August and an end of 1 August leave both at 10 August.
    if (!inicio.isValid()) {
        MostraData(EditDataInicioAtivDoc, fim);
        informa("A data de início deve ser definida pois há uma data de fim.");
        corrigida = true;
    } else if (inicio > fim) {
        MostraData(EditDataFimAtivDoc, inicio);
        informa("A data de fim deve ser mais recente que a data de início.");
        corrigida = true;
    }
    return corrigida;
}

// Stops at the first rule broken, shows its message and returns false, without changing a box.
// grava relies on it for valid dates, a person and a type, so it has to run first.
bool TAbaDocentes::fazConsistencia()
{
    const auto recusa = [](const char* texto) {
        informa(texto);
        return false;
    };
    if (EditResponsavel->text().trimmed().isEmpty())
        return recusa("É necessário preencher o campo Docente Responsável.");
    if (EditTipoAtividadeDocente->text().trimmed().isEmpty())
        return recusa("É necessário preencher o campo Tipo de Atividade.");
    const QDate inicio = DataDaCaixa(EditDataInicioAtivDoc);
    if (!inicio.isValid())
        return recusa("É necessário informar a Data de Início.");
    if (!DataDaCaixa(EditDataFimAtivDoc).isValid())
        return recusa("É necessário informar a Data de Fim.");
    // Blank and zero differ: a blank box gives null, while a typed 0 is a value and counts as
    // filled for the rule below.
    const QVariant teorica = horas(CargaHorSemTeorica, QStringLiteral("Carga Horária Teórica"));
    const QVariant pratica = horas(CargaHorSemPratica, QStringLiteral("Carga Horária Prática"));
    if (teorica.isNull() && pratica.isNull()) {
        // Teaching proper needs its hours; other kinds of work may have none.
        const int tipo = m_codTipo.trimmed().toInt();
        if (tipo == 1 || tipo == 2 || tipo == 3 || tipo == 5)
            return recusa("Carga horária deve ser preenchida!");
    } else if (teorica.toDouble() + pratica.toDouble() > m_oferecimento.Creditos * 15 + 1e-9) {
        // Each credit allows 15 hours, theory and practice together, a blank box counting as 0.
        // With 4 credits the limit is 60: 45 + 15 passes and 45 + 15.1 is refused. The small
        // tolerance keeps a sum equal to the limit from failing through binary fractions.
        return recusa("Carga Horária maior que créditos da turma");
    }
    // A credentialing without an end is open.
    const db::Dialect d = db::Dialect::of(m_db);
    // The credentialing is tested against the start date typed, and both its first and its last
    // day count as active.
    const int credenciamentos =
        db::selectValue(m_db,
                        QStringLiteral("SELECT COUNT(*) FROM v_CREDENCIAMENTO WHERE CodPessoa = "
                                       ":Pessoa AND ") +
                            d.dateOf(QStringLiteral("DataInicio")) +
                            QStringLiteral(" <= :Data AND (DataFim IS NULL OR ") +
                            d.dateOf(QStringLiteral("DataFim")) + QStringLiteral(" >= :Data)"),
                        {{QStringLiteral("Pessoa"), m_codPessoa}, {QStringLiteral("Data"), inicio}})
            .toInt();
    if (credenciamentos == 0)
        return recusa("Credenciamento do Professor deve estar ativo no período selecionado");
    return true;
}

// Stores the boxes as a new row or over the current one and returns person and sequence number,
// the key by which Salva finds the row again. Refusals leave by exception, so a return means the
// write was done.
QVariantList TAbaDocentes::grava()
{
    const ChaveOferecimento& c = m_oferecimento.Chave;
    const bool inclusao = m_estado == EstadoForm::Inclusao;
    const QDate inicio = DataDaCaixa(EditDataInicioAtivDoc);
    const qlonglong pessoa = m_codPessoa.toLongLong();
    // The bond is derived again from dates other than those read: a date
    // changed and typed back keeps the stored one.
    const bool derivado =
        inclusao || inicio != QueryDocenteTurma.field(QStringLiteral("DataInicio")).asDate() ||
        DataDaCaixa(EditDataFimAtivDoc) !=
            QueryDocenteTurma.field(QStringLiteral("DataFim")).asDate();
    VinculoDocente vinculo;
    if (derivado) {
        vinculo = PegaDadosServidorColaborador(m_db, pessoa, inicio);
        // Only an edit is refused for lack of a bond; a new row goes in with the three bond
        // columns null. The exception is thrown before db::save, so nothing has been written by
        // then.
        if (!inclusao && vinculo.vazio()) {
            informa("Professor sem vínculo no período selecionado!");
            throw db::Abort();
        }
    } else {
        // Same dates as read: the stored bond is carried over and no search is made, so later
        // changes in the personnel tables do not alter it.
        vinculo = {QueryDocenteTurma.field(QStringLiteral("MatriculaServidor")).value(),
                   QueryDocenteTurma.field(QStringLiteral("NrVinculo")).value(),
                   QueryDocenteTurma.field(QStringLiteral("NrSeqColaborador")).value()};
    }
    const QMetaType inteiro = QMetaType::fromType<qlonglong>();
    const QMetaType real = QMetaType::fromType<double>();
    // The offering's own parameters, Periodo, Turma, Seq and Atividade in the INSERT, come from
    // here; the insert below adds those of the teacher. Dates are stored as midnight of the day
    // typed.
    db::Params p = ParametrosOferecimento(c);
    p.insert(
        {{QStringLiteral("CodPessoa"), pessoa},
         {QStringLiteral("DataInicio"), QDateTime(inicio, QTime(0, 0))},
         {QStringLiteral("DataFim"), QDateTime(DataDaCaixa(EditDataFimAtivDoc), QTime(0, 0))},
         {QStringLiteral("Teorica"),
          nuloSeInvalido(horas(CargaHorSemTeorica, QStringLiteral("Carga Horária Teórica")), real)},
         {QStringLiteral("Pratica"),
          nuloSeInvalido(horas(CargaHorSemPratica, QStringLiteral("Carga Horária Prática")), real)},
         {QStringLiteral("Tipo"), m_codTipo},
         {QStringLiteral("Responsavel"),
          RadioResponsavelSim->isChecked()   ? QVariant(QStringLiteral("S"))
          : RadioResponsavelNao->isChecked() ? QVariant(QStringLiteral("N"))
                                             : QVariant(QMetaType::fromType<QString>())},
         {QStringLiteral("Matricula"), nuloSeInvalido(vinculo.MatriculaServidor, inteiro)},
         {QStringLiteral("Vinculo"), nuloSeInvalido(vinculo.NrVinculo, inteiro)},
         {QStringLiteral("Colaborador"), nuloSeInvalido(vinculo.NrSeqColaborador, inteiro)}});
    db::save(m_db, [&] {
        if (inclusao) {
            // The number is taken inside the save, right before the INSERT that uses it. p is
            // captured by reference, so the number is still in it for the return value after the
            // save.
            p.insert(QStringLiteral("NrSeqDocente"), ProximoNrSeqDocente(m_db, c, pessoa));
            db::exec(m_db,
                     QStringLiteral(
                         "INSERT INTO DOCENTETURMA (CodPessoa, DataInicio, DataFim, "
                         "CargaHorSemTeorica, CargaHorSemPratica, NrSeqDocente, "
                         "PeriodoLetivoValidade, CodTurma, NrSeqTurma, CodAtividadeEnsino, "
                         "CodTipoAtividadeDocente, IndicadorResponsavelConceitos, "
                         "MatriculaServidor, NrVinculo, NrSeqColaborador) VALUES (:CodPessoa, "
                         ":DataInicio, :DataFim, :Teorica, :Pratica, :NrSeqDocente, :Periodo, "
                         ":Turma, :Seq, :Atividade, :Tipo, :Responsavel, :Matricula, :Vinculo, "
                         ":Colaborador)"),
                     p);
            return;
        }
        // Only what this save changes is written, over the row as the tab
        // read it: a value a box shows otherwise than stored (another
        // program's text or NaN in the hours, a start with its time) stays as
        // stored while the person leaves the box as shown. The bond derived
        // again after a change of dates is written as derived.
        db::QueryDataSet& q = QueryDocenteTurma;
        const QVariant responsavel = p.value(QStringLiteral("Responsavel"));
        // A flag in a form the two choices do not show stays while neither
        // is changed.
        const auto escolha = [](bool sim, bool nao) {
            return sim ? QStringLiteral("S") : nao ? QStringLiteral("N") : QString();
        };
        // Pairs the choice now checked with a function giving the choice a stored value would
        // show. A stored null shows as "N": while Não stays checked the two agree and the null is
        // kept instead of being turned into 'N'.
        const db::ShownText responsavelMostrado{
            escolha(RadioResponsavelSim->isChecked(), RadioResponsavelNao->isChecked()),
            [escolha](const QVariant& lido) {
                return escolha(responsavelSim(lido), !responsavelSim(lido));
            }};
        // For dates, hours and the flag, the last element lets the save compare the box with what
        // it showed for the stored value. The three bond columns have no box, so they pass
        // derivado instead: true after a change of dates, false when the stored bond was carried
        // over.
        db::writeOrHold(
            m_db, QStringLiteral("DOCENTETURMA"),
            q.writeAsRead(
                QStringLiteral("DOCENTETURMA"), kChaveDocente,
                {{QStringLiteral("DataInicio"), p.value(QStringLiteral("DataInicio")), false,
                  ui::shownDate(EditDataInicioAtivDoc)},
                 {QStringLiteral("DataFim"), p.value(QStringLiteral("DataFim")), false,
                  ui::shownDate(EditDataFimAtivDoc)},
                 {QStringLiteral("CargaHorSemTeorica"), p.value(QStringLiteral("Teorica")), false,
                  comoMostraHoras(CargaHorSemTeorica,
                                  q.field(QStringLiteral("CargaHorSemTeorica")))},
                 {QStringLiteral("CargaHorSemPratica"), p.value(QStringLiteral("Pratica")), false,
                  comoMostraHoras(CargaHorSemPratica,
                                  q.field(QStringLiteral("CargaHorSemPratica")))},
                 {QStringLiteral("CodTipoAtividadeDocente"), p.value(QStringLiteral("Tipo"))},
                 {QStringLiteral("IndicadorResponsavelConceitos"), responsavel, false,
                  responsavelMostrado},
                 {QStringLiteral("MatriculaServidor"), p.value(QStringLiteral("Matricula")),
                  derivado},
                 {QStringLiteral("NrVinculo"), p.value(QStringLiteral("Vinculo")), derivado},
                 {QStringLiteral("NrSeqColaborador"), p.value(QStringLiteral("Colaborador")),
                  derivado}}));
    });
    // For an edited row the sequence number comes from the dataset, still on that row because the
    // grid was disabled; p holds the number only for a new one.
    return {pessoa, inclusao ? p.value(QStringLiteral("NrSeqDocente"))
                             : QueryDocenteTurma.field(QStringLiteral("NrSeqDocente")).value()};
}

// Returns false only when no edit is under way. A refusal throws db::Abort with the state
// unchanged, so the form stays in edit with the typed text for the user to correct.
bool TAbaDocentes::Salva()
{
    if (m_estado == EstadoForm::Navegando)
        return false;
    // A date typed and saved at once by the toolbar, the focus still in its
    // box, goes through the date rules as one left; a date they put in the
    // box is seen before it is saved.
    if (ui::leaveIfChanged(EditDataInicioAtivDoc) || ui::leaveIfChanged(EditDataFimAtivDoc))
        throw db::Abort();
    if (!fazConsistencia())
        throw db::Abort();
    // A teacher may have several rows in one offering: the row saved stays
    // current by its whole key.
    const QVariantList salvo = grava();
    // Back to Navegando before the list is read again, since mostraLinha fills the boxes from a
    // row only in that state.
    alteraEstado(EstadoForm::Navegando);
    reabreNaLinha(salvo);
    return true;
}

bool TAbaDocentes::Exclui()
{
    // The confirmation is the last condition, so the user is asked only when there is a row to
    // delete and no edit is under way.
    if (m_estado != EstadoForm::Navegando || !temLinha() || !ConfirmaExclusao())
        return false;
    try {
        db::save(m_db, [&] {
            // The condition covers the key and the values read, so a row changed in the meantime
            // matches nothing and ends in the NoRowAffected case handled below.
            const db::RowAsRead lido = docenteComoLido(QueryDocenteTurma);
            db::execOneRow(m_db, QStringLiteral("DELETE FROM DOCENTETURMA WHERE ") + lido.asRead,
                           lido.params);
        });
    } catch (const db::Abort&) {
        // Passed on as it is, without the warning given to other failures.
        throw;
    } catch (const std::exception& e) {
        // Another desk's change or delete: the usual refusal, the list as
        // it now stands.
        if (const auto* d = dynamic_cast<const db::DbError*>(&e);
            d && d->kind() == db::DbError::Kind::NoRowAffected)
            throw;
        // Other failures end here with a general message, and the list is read again below to show
        // what is actually stored.
        ui::msg().warning(QStringLiteral("Não foi possível completar Exclusão!"), kTituloTrelmo);
    }
    alteraEstado(EstadoForm::Navegando);
    reabre();
    return true;
}

} // namespace ensino
