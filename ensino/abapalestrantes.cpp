/*
 * Keeps the speakers of one offering: a grid lists them, and the boxes above it show the current
 * row or take the input for a new or changed one. Novo and Altera leave the browsing state, Salva
 * checks the boxes and writes them inside db::save, and Salva or Cancela returns to browsing. The
 * speaker is held as a code in either m_pessoa or m_externo, while the name box is for display.
 * Because mostraLinha does nothing outside browsing, the state has to be set back before a row is
 * shown again.
 */
#include "ensino/abapalestrantes.h"

#include "components/localiza/pesquisa.h"
#include "platform/db/holdasread.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace ensino {

namespace {

// Binds a missing code as a null typed as a 64-bit integer, not as an untyped QVariant. Salva
// needs this on ordinary saves, since choosing a speaker fills one of the two codes and empties
// the other.
QVariant nuloOu(const QVariant& v)
{
    return v.isNull() ? QVariant(QMetaType::fromType<qlonglong>()) : v;
}

// NrSeqPalestrante is drawn per offering, so it identifies a speaker only together with the four
// offering columns. Update and delete both build their condition from this list, and the query
// must go on selecting all five columns.
const QStringList kChavePalestrante{
    QStringLiteral("CodAtividadeEnsino"), QStringLiteral("CodTurma"), QStringLiteral("NrSeqTurma"),
    QStringLiteral("PeriodoLetivoValidade"), QStringLiteral("NrSeqPalestrante")};

// The speaker's row as the tab read it: its key and every column read, so
// that another desk's change or delete since refuses the write.
db::RowAsRead palestranteComoLido(const db::QueryDataSet& palestrantes)
{
    return palestrantes.rowAsRead(QStringLiteral("PALESTRANTETURMA"), kChavePalestrante);
}

} // namespace

// A base is built before the members, so TAbaOferecimento receives a reference to a
// QueryPalestrante that is not constructed yet; its constructor may keep the reference but not use
// the object.
TAbaPalestrantes::TAbaPalestrantes(const QSqlDatabase& database, QWidget* parent)
    : TAbaOferecimento(database, QueryPalestrante, QStringLiteral("NrSeqPalestrante"), parent),
      QueryPalestrante(database)
{
    setObjectName(QStringLiteral("AbaPalestrantes"));
    db::QueryDataSet& q = QueryPalestrante;
    // Both joins are outer joins because a speaker has a code in one of the two tables, not in
    // both; an inner join would drop the others. COALESCE takes the university name first and the
    // external one when that is null. The number at the end of ORDER BY gives speakers of the same
    // name a fixed order.
    q.setSql(QStringLiteral(
        "SELECT COALESCE(P.NomePessoa, E.NomePessoaExterna) AS NomePalestrante, PT.DataInicio, "
        "PT.DataFim, PT.NrSeqPalestrante, PT.CodPessoaPalestranteQorva, "
        "PT.CodPalestranteExterno, PT.CodAtividadeEnsino, PT.CodTurma, PT.NrSeqTurma, "
        "PT.PeriodoLetivoValidade FROM PALESTRANTETURMA PT "
        "LEFT JOIN ADMINI.PESSOA P ON P.CodPessoa = PT.CodPessoaPalestranteQorva "
        "LEFT JOIN PESSOAEXTERNAENSINO E ON E.CodPessoaExterna = PT.CodPalestranteExterno "
        "WHERE PT.CodAtividadeEnsino = :Atividade AND PT.CodTurma = :Turma AND "
        "PT.NrSeqTurma = :Seq AND PT.PeriodoLetivoValidade = :Periodo "
        "ORDER BY NomePalestrante, PT.NrSeqPalestrante"));
    q.addField(ColunaAba("NomePalestrante", "Palestrante", 50, true));
    db::FieldDef inicio = ColunaAba("DataInicio", "Data Início", 12, true);
    inicio.type = db::FieldType::DateTime;
    inicio.displayFormat = QStringLiteral("dd/mm/yyyy");
    q.addField(inicio);
    // DataFim gets no caption or width here, but mostraLinha fills the end date box from it.
    db::FieldDef fim = ColunaAba("DataFim");
    fim.type = db::FieldType::DateTime;
    q.addField(fim);
    // These columns serve the code: the two person codes feed m_pessoa and m_externo, and the rest
    // form the key that the writes look up by name.
    for (const char* c : {"NrSeqPalestrante", "CodPessoaPalestranteQorva", "CodPalestranteExterno",
                          "CodAtividadeEnsino", "CodTurma", "NrSeqTurma", "PeriodoLetivoValidade"})
        q.addField(ColunaAba(c));

    QVBoxLayout* v = montaCabecalho("LabelCabecalhoPalestrantes");
    auto* form = new QFormLayout;
    RxDBComboEdit2 = new QLineEdit(this);
    RxDBComboEdit2->setObjectName(QStringLiteral("RxDBComboEdit2"));
    // Typing is blocked so that the name changes only through the search, which sets the matching
    // code in the same step. A typed name would leave the old code behind it.
    RxDBComboEdit2->setReadOnly(true);
    BtPalestrante = new QToolButton(this);
    BtPalestrante->setObjectName(QStringLiteral("BtPalestrante"));
    BtPalestrante->setText(QStringLiteral("..."));
    auto* linha = new QHBoxLayout;
    linha->addWidget(RxDBComboEdit2);
    linha->addWidget(BtPalestrante);
    form->addRow(QStringLiteral("Palestrante:"), linha);
    v->addLayout(form);
    auto* datas = new QGroupBox(QStringLiteral("Datas"), this);
    datas->setObjectName(QStringLiteral("GroupDatasPalestrante"));
    auto* formDatas = new QFormLayout(datas);
    DBDateEdit1 = CaixaData(datas, "DBDateEdit1");
    DBDateEdit2 = CaixaData(datas, "DBDateEdit2");
    formDatas->addRow(QStringLiteral("Início:"), DBDateEdit1);
    formDatas->addRow(QStringLiteral("Fim:"), DBDateEdit2);
    v->addWidget(datas);
    GridPalestrantes = criaGrade("DataSourcePalestrante", "GridPalestrantes");
    v->addWidget(GridPalestrantes, 1);
    auto* dica = new QLabel(
        QStringLiteral("Se palestrante for pessoa externa, primeiro realize cadastro em pessoa "
                       "externa!"),
        this);
    dica->setObjectName(QStringLiteral("LabelDicaPalestrante"));
    v->addWidget(dica);

    using localiza::Campo;
    // Staff, collaborators and external persons, searched by one name.
    LocalizaPalestrante = localiza::CriaPesquisa(
        m_db, this, "LocalizaPalestrante", "Selecione o Palestrante",
        {QStringLiteral("SELECT X.CodPessoa, X.NomePessoa, X.NomeConsulta, X.Vinculo FROM ("),
         QStringLiteral("SELECT P.CodPessoa, P.NomePessoa, P.NomeConsulta, 'SERVIDOR' AS Vinculo "
                        "FROM ADMINI.PESSOA P WHERE EXISTS (SELECT 1 FROM ADMINI.SERVIDOR S "
                        "JOIN ADMINI.DADOFUNCIONAL DF ON DF.MatriculaServidor = "
                        "S.MatriculaServidor WHERE S.CodPessoa = P.CodPessoa)"),
         QStringLiteral("UNION SELECT P.CodPessoa, P.NomePessoa, P.NomeConsulta, 'COLABORADOR' "
                        "FROM ADMINI.v_PESSOA P WHERE EXISTS (SELECT 1 FROM COLABORADOR C "
                        "WHERE C.CodPessoa = P.CodPessoa)"),
         QStringLiteral("UNION SELECT CodPessoaExterna, NomePessoaExterna, NomeConsulta, "
                        "'EXTERNO' FROM PESSOAEXTERNAENSINO) X"),
         QStringLiteral("ORDER BY X.NomePessoa")},
        {Campo("CodPessoa", "Cartão Qorva")
             .tipo("INTEGER")
             .largura(70)
             .sql("X.CodPessoa")
             .visivel(),
         Campo("NomePessoa", "Nome").tipo("VARCHAR(72)").largura(220).sql("X.NomePessoa").visivel(),
         localiza::CampoNomeConsulta("Palestrante", "X.NomeConsulta"),
         Campo("Vinculo", "Vinculo").tipo("VARCHAR(11)").largura(80).sql("X.Vinculo").visivel()});

    connect(BtPalestrante, &QToolButton::clicked, this,
            ui::reporting([this] { escolhePalestrante(); }));
    // Stays last, because alteraEstado uses the boxes, the button and the grid created above.
    alteraEstado(EstadoForm::Navegando);
}

// The header only forward-declares the search dialog, and the unique_ptr needs its full type to
// delete it, so the destructor is defined here and not in the header.
TAbaPalestrantes::~TAbaPalestrantes() = default;

void TAbaPalestrantes::alteraEstado(EstadoForm estado)
{
    m_estado = estado;
    const bool edita = estado != EstadoForm::Navegando;
    for (QWidget* w :
         std::initializer_list<QWidget*>{RxDBComboEdit2, BtPalestrante, DBDateEdit1, DBDateEdit2})
        w->setEnabled(edita);
    // The grid is locked while editing so that the current row cannot be changed from it: Salva
    // takes the key and the values as read from that row.
    GridPalestrantes->setEnabled(!edita);
    AtualizaBotoes();
}

void TAbaPalestrantes::mostraLinha()
{
    // A row shown during an edit would overwrite what was typed, so the boxes are filled only
    // while browsing.
    if (m_estado != EstadoForm::Navegando)
        return;
    db::QueryDataSet& q = QueryPalestrante;
    const bool tem = temLinha();
    // The codes are loaded along with the name, so an edit that leaves the speaker alone saves the
    // same codes again. With no row, both become null and the boxes are emptied.
    m_pessoa = tem ? q.field(QStringLiteral("CodPessoaPalestranteQorva")).value() : QVariant();
    m_externo = tem ? q.field(QStringLiteral("CodPalestranteExterno")).value() : QVariant();
    RxDBComboEdit2->setText(tem ? q.field(QStringLiteral("NomePalestrante")).asString()
                                : QString());
    MostraData(DBDateEdit1, tem ? q.field(QStringLiteral("DataInicio")).asDate() : QDate());
    MostraData(DBDateEdit2, tem ? q.field(QStringLiteral("DataFim")).asDate() : QDate());
}

bool TAbaPalestrantes::Novo()
{
    if (m_estado != EstadoForm::Navegando || !m_oferecimento.Existe)
        return false;
    // The codes are cleared too, not just the boxes; otherwise the speaker of the row shown before
    // would remain behind an empty name.
    m_pessoa = m_externo = QVariant();
    for (QLineEdit* e : {RxDBComboEdit2, DBDateEdit1, DBDateEdit2})
        e->clear();
    alteraEstado(EstadoForm::Inclusao);
    return true;
}

bool TAbaPalestrantes::Altera()
{
    if (m_estado != EstadoForm::Navegando || !temLinha())
        return false;
    // Reloads the boxes from the current row, and must run before the state changes because
    // mostraLinha ignores calls made during an edit.
    mostraLinha();
    alteraEstado(EstadoForm::Edicao);
    return true;
}

void TAbaPalestrantes::Cancela()
{
    if (m_estado == EstadoForm::Navegando)
        return;
    // Browsing comes first; in the opposite order mostraLinha would return at once and the
    // discarded input would stay in the boxes.
    alteraEstado(EstadoForm::Navegando);
    mostraLinha();
}

void TAbaPalestrantes::escolhePalestrante()
{
    if (m_estado == EstadoForm::Navegando)
        return;
    // The boxes and codes change only inside this callback, when a choice is delivered.
    LocalizaPalestrante->Escolhe([this](db::DataSet& escolha) {
        RxDBComboEdit2->setText(escolha.field(QStringLiteral("NomePessoa")).asString());
        const QVariant codigo = escolha.field(QStringLiteral("CodPessoa")).value();
        // The search returns external codes under the same CodPessoa column as university ones, so
        // Vinculo alone tells which table a code belongs to. A person who is both staff and
        // collaborator is listed twice, and either line gives the same code.
        const bool externo =
            escolha.field(QStringLiteral("Vinculo")).asString() == QLatin1String("EXTERNO");
        // One code is set and the other emptied: choosing code 42 marked EXTERNO gives m_externo =
        // 42 and a null m_pessoa, even if the row held a university person before.
        m_externo = externo ? codigo : QVariant();
        m_pessoa = externo ? QVariant() : codigo;
    });
}

// Answers false only when nothing is being edited. Refused input shows a message and throws
// db::Abort before any write, so the state and the boxes stay as they are for correction.
bool TAbaPalestrantes::Salva()
{
    if (m_estado == EstadoForm::Navegando)
        return false;
    const auto recusa = [](const char* texto) {
        ui::msg().information(QString::fromUtf8(texto), kTituloTrelmo);
        throw db::Abort();
    };
    const QDate inicio = DataDaCaixa(DBDateEdit1);
    const QDate fim = DataDaCaixa(DBDateEdit2);
    if (RxDBComboEdit2->text().trimmed().isEmpty())
        recusa("Escolha um Palestrante!");
    if (!inicio.isValid())
        recusa("Escolha uma Data de Início!");
    if (!fim.isValid())
        recusa("Escolha uma Data de Fim!");
    // Equal dates pass, so a speaker for a single day is accepted: 10/03 to 10/03 is saved, 11/03
    // to 10/03 is refused.
    if (inicio > fim)
        recusa("Data de Fim não pode ser menor que Data de Início!");
    const ChaveOferecimento& c = m_oferecimento.Chave;
    // Read once here because it is needed again after the write, to find the saved row.
    const bool inclusao = m_estado == EstadoForm::Inclusao;
    db::Params p = ParametrosOferecimento(c);
    p.insert({{QStringLiteral("Pessoa"), nuloOu(m_pessoa)},
              {QStringLiteral("Externo"), nuloOu(m_externo)},
              {QStringLiteral("Inicio"), QDateTime(inicio, QTime(0, 0))},
              {QStringLiteral("Fim"), QDateTime(fim, QTime(0, 0))}});
    db::save(m_db, [&] {
        if (inclusao) {
            // The number is drawn inside the save, next to the insert that uses it. The lambda
            // captures p by reference, so the number is still there afterwards to locate the new
            // row.
            p.insert(QStringLiteral("Nr"), ProximoNrSeqPalestrante(m_db, c));
            db::exec(m_db,
                     QStringLiteral("INSERT INTO PALESTRANTETURMA (CodAtividadeEnsino, CodTurma, "
                                    "NrSeqTurma, PeriodoLetivoValidade, NrSeqPalestrante, "
                                    "CodPessoaPalestranteQorva, CodPalestranteExterno, "
                                    "DataInicio, DataFim) VALUES (:Atividade, :Turma, :Seq, "
                                    ":Periodo, :Nr, :Pessoa, :Externo, :Inicio, :Fim)"),
                     p);
            // Leaves the lambda only; the steps after db::save still run for an insert.
            return;
        }
        // Only what this save changes is written, over the row as the
        // tab read it: a date box left as shown keeps the stored instant
        // (its time of day too), and a speaker the box could not show
        // stays while no other is chosen.
        db::writeOrHold(
            m_db, QStringLiteral("PALESTRANTETURMA"),
            QueryPalestrante.writeAsRead(
                QStringLiteral("PALESTRANTETURMA"), kChavePalestrante,
                {{QStringLiteral("CodPessoaPalestranteQorva"), p.value(QStringLiteral("Pessoa"))},
                 {QStringLiteral("CodPalestranteExterno"), p.value(QStringLiteral("Externo"))},
                 {QStringLiteral("DataInicio"), p.value(QStringLiteral("Inicio")), false,
                  ui::shownDate(DBDateEdit1)},
                 {QStringLiteral("DataFim"), p.value(QStringLiteral("Fim")), false,
                  ui::shownDate(DBDateEdit2)}}));
    });
    // The row saved stays the current one.
    const QVariant salvo = inclusao
                               ? p.value(QStringLiteral("Nr"))
                               : QueryPalestrante.field(QStringLiteral("NrSeqPalestrante")).value();
    // Browsing is restored before the reload so that mostraLinha can show the row again. The
    // number in salvo was taken earlier, while the query still stood on the edited row.
    alteraEstado(EstadoForm::Navegando);
    reabreNaLinha({salvo});
    return true;
}

bool TAbaPalestrantes::Exclui()
{
    // The question comes last in the condition, so the user is asked only when there is a row to
    // delete.
    if (m_estado != EstadoForm::Navegando || !temLinha() || !ConfirmaExclusao())
        return false;
    db::save(m_db, [&] {
        const db::RowAsRead lido = palestranteComoLido(QueryPalestrante);
        db::execOneRow(m_db, QStringLiteral("DELETE FROM PALESTRANTETURMA WHERE ") + lido.asRead,
                       lido.params);
    });
    // The deleted row can no longer be returned to, so this is a plain reload, unlike the one in
    // Salva. If the save throws, it is skipped and the list stays as it was.
    reabre();
    return true;
}

} // namespace ensino
