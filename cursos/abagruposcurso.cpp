/*
 * Edits one alternative group of a curriculum together with the activities that belong to it.
 * Carrega sets the course and curriculum, EscolheGrupo reads the group's row into m_grupoLido, and
 * carregaListas splits the activities between m_curriculo, those in no group, and m_grupo, those
 * in the chosen one. During an edit the arrow buttons only move entries between these two lists in
 * memory; Salva then writes the group's row and its activities together. Each entry keeps in
 * GrupoLido the group it was read with, which tells Salva and excluiGrupo what has to be freed.
 * Changes and deletes are checked against the two datasets as last read, so these must not be
 * reopened while an edit is under way.
 */
#include "cursos/abagruposcurso.h"

#include "components/localiza/localizabd.h"
#include "components/localiza/pesquisa.h"
#include "cursos/texto.h"
#include "frame/releitura.h"
#include "frame/salvamento.h"
#include "frame/verificaerro.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/field.h"
#include "platform/db/holdasread.h"
#include "platform/db/querydataset.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/updatesql.h"
#include "platform/ui/messages.h"
#include "platform/util/validationerror.h"
#include "ui_abagruposcurso.h"

#include <QCollator>
#include <QComboBox>
#include <QHeaderView>
#include <QIntValidator>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <algorithm>

namespace cursos {

using localiza::Campo;

namespace {

using ui::msg;

// The activities are alternative ones under this caracter.
constexpr int kCaraterAlternativo = 2;

const QString kTabelaGrupo = QStringLiteral("GRUPOALTERNATIVOPG");
// Group numbers start again in each curriculum of a course, so all three columns are needed to
// name a group.
const QStringList kChaveGrupo{QStringLiteral("CodCurso"), QStringLiteral("CodCurriculoPG"),
                              QStringLiteral("CodGrupoAlternativo")};
const QString kTabelaAtividade = QStringLiteral("ATIVIDADECURRICULARPG");
// The starting period is part of the key, so one activity can stand in a curriculum more than
// once; mudaGrupo looks rows up by activity and period for this reason.
const QStringList kChaveAtividade{QStringLiteral("CodCurso"), QStringLiteral("CodCurriculoPG"),
                                  QStringLiteral("CodAtividadeEnsino"),
                                  QStringLiteral("PeriodoLetivoInicio")};

} // namespace

// Sorts by the short name or the full name in descending order: A, B, C ends up as C, B, A. The
// Brazilian collation places accented letters with their base letter instead of after Z.
void OrdenaAtividades(QList<AtividadeAlternativa>& lista, OrdemLista ordem)
{
    QCollator colacao{QLocale(QLocale::Portuguese, QLocale::Brazil)};
    // Returns a reference so that the texts are not copied at each comparison.
    const auto chave = [ordem](const AtividadeAlternativa& a) -> const QString& {
        return ordem == OrdemLista::Sigla ? a.SiglaAtividadeEnsino : a.NomeAtividadeEnsino;
    };
    std::stable_sort(lista.begin(), lista.end(),
                     [&](const AtividadeAlternativa& a, const AtividadeAlternativa& b) {
                         // The comparison is strict, as the sort requires; entries with equal
                         // texts keep the order they had in the list.
                         return colacao.compare(chave(a), chave(b)) > 0;
                     });
}

// Both queries are only set up here. EscolheGrupo and carregaListas give them their parameters and
// open them.
TAbaGrupoAlternativo::TAbaGrupoAlternativo(const QSqlDatabase& database, QWidget* parent)
    : frame::TAbaRegistro(parent), ui(std::make_unique<Ui::TAbaGrupoAlternativo>()), m_db(database),
      m_grupoLido(std::make_unique<db::QueryDataSet>(
          database, QStringLiteral("SELECT CodCurso, CodCurriculoPG, CodGrupoAlternativo, "
                                   "NrAtividades, NrCreditos, CodCarater FROM GRUPOALTERNATIVOPG "
                                   "WHERE CodCurso = :C AND CodCurriculoPG = :K AND "
                                   "CodGrupoAlternativo = :G"))),
      // The left list: alternative activities in no group; the right one:
      // the group's, whatever their caracter.
      m_atividadesLidas(std::make_unique<db::QueryDataSet>(
          database,
          QStringLiteral("SELECT AC.CodCurso, AC.CodCurriculoPG, AC.CodAtividadeEnsino, "
                         "AC.PeriodoLetivoInicio, AC.CodGrupoAlternativo, AC.CodCarater, "
                         "AE.NomeAtividadeEnsino, AE.SiglaAtividadeEnsino, PL.AnoPeriodo, "
                         "PL.OrdemPeriodo "
                         "FROM ATIVIDADEENSINO AE "
                         "JOIN ATIVIDADECURRICULARPG AC ON AE.CodAtividadeEnsino = "
                         "AC.CodAtividadeEnsino "
                         "JOIN PERIODOLETIVO PL ON PL.CodPeriodoLetivo = AC.PeriodoLetivoInicio "
                         "WHERE AC.CodCurso = :C AND AC.CodCurriculoPG = :K AND "
                         "((AC.CodGrupoAlternativo IS NULL AND AC.CodCarater = :Carater) OR "
                         "AC.CodGrupoAlternativo = :G)")))
{
    ui->setupUi(this);
    LabelCurriculo = ui->LabelCurriculo;
    EditGrupo = ui->EditGrupo;
    BotaoGrupo = ui->BotaoGrupo;
    EditNrAtiv = ui->EditNrAtiv;
    EditNrCreditos = ui->EditNrCreditos;
    DBLookupComboBox2 = ui->DBLookupComboBox2;
    GridCurriculo = ui->GridCurriculo;
    GridGrupo = ui->GridGrupo;
    RadioGroup1 = ui->RadioGroup1;
    RadioGroup2 = ui->RadioGroup2;
    SiglaCurriculo = ui->RadioGroup1Sigla;
    SiglaGrupo = ui->RadioGroup2Sigla;
    BBVaiTudo = ui->BBVaiTudo;
    BBVai = ui->BBVai;
    BBVolta = ui->BBVolta;
    BBVoltaTudo = ui->BBVoltaTudo;
    // Limits typing to whole numbers from 0 to 999999. A box can still be left empty, which Salva
    // needs, since just one of the two may be filled.
    for (QLineEdit* e : {EditNrAtiv, EditNrCreditos})
        e->setValidator(new QIntValidator(0, 999999, e));
    // Column 1 holds the activity's name, as mostra fills it, and takes the width left over.
    for (QTableWidget* g : {GridCurriculo, GridGrupo})
        g->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // toggled is emitted when a button goes on and when it goes off, so watching this one button
    // in each pair covers both orders.
    for (QRadioButton* sigla : {SiglaCurriculo, SiglaGrupo})
        connect(sigla, &QRadioButton::toggled, this, [this] { ordena(); });
    connect(BBVaiTudo, &QToolButton::clicked, this, [this] { VaiParaGrupo(true); });
    connect(BBVai, &QToolButton::clicked, this, [this] { VaiParaGrupo(false); });
    connect(BBVolta, &QToolButton::clicked, this, [this] { VoltaDoGrupo(false); });
    connect(BBVoltaTudo, &QToolButton::clicked, this, [this] { VoltaDoGrupo(true); });
    // A double click does the same as the single arrow. The grids are disabled while browsing, so
    // it has an effect only in an edit.
    connect(GridCurriculo, &QAbstractItemView::doubleClicked, this,
            [this] { VaiParaGrupo(false); });
    connect(GridGrupo, &QAbstractItemView::doubleClicked, this, [this] { VoltaDoGrupo(false); });

    LocalizaGrupo = localiza::PesquisaDaAba(
        m_db, this, "LocalizaGrupo", "Selecione o Grupo",
        {QStringLiteral("SELECT CodGrupoAlternativo, NrAtividades, NrCreditos FROM "
                        "GRUPOALTERNATIVOPG"),
         QStringLiteral("WHERE CodCurriculoPG = :K AND CodCurso = :C")},
        {Campo("CodGrupoAlternativo", "Grupo").tipo("INTEGER").largura(60).visivel().consulta(),
         Campo("NrAtividades", "Nr. Atividades").tipo("INTEGER").largura(90).visivel(),
         Campo("NrCreditos", "Nr. Créditos").tipo("INTEGER").largura(90).visivel()},
        [this](db::DataSet& q) {
            // The cast is not checked at run time: the dialog has to hand over a QueryDataSet
            // here.
            auto& query = static_cast<db::QueryDataSet&>(q);
            // The numbers are taken from the members when the callback runs, so the search follows
            // the curriculum last given to Carrega.
            query.setParam(QStringLiteral("K"), m_codCurriculo);
            query.setParam(QStringLiteral("C"), m_codCurso);
        });
    LocalizaGrupo->setOpcoes(LocalizaGrupo->Opcoes() | localiza::olCarregarAoAbrir);
    connect(BotaoGrupo, &QToolButton::clicked, this,
            [this] { ui::reportErrors([this] { BotaoGrupoClick(); }); });
    alteraEstado(EstadoForm::Navegando);
}

TAbaGrupoAlternativo::~TAbaGrupoAlternativo() = default;

// alteraEstado disables this button during an edit, so choosing a group from here does not throw
// away unsaved changes.
void TAbaGrupoAlternativo::BotaoGrupoClick()
{
    localiza::TLocalizaBDDialog& d = *LocalizaGrupo;
    d.Escolhe([&](db::DataSet& q) {
        EscolheGrupo(q.field(QStringLiteral("CodGrupoAlternativo")).asInteger());
    });
}

void TAbaGrupoAlternativo::Carrega(qlonglong codCurso, qlonglong codCurriculo,
                                   const QString& nomeCurriculo)
{
    // The group shown stays while its curriculum does.
    const qlonglong grupo =
        codCurso == m_codCurso && codCurriculo == m_codCurriculo ? m_codGrupo : 0;
    // Only now may the members change, since the comparison above needs their old values to tell
    // whether the curriculum is the same.
    m_codCurso = codCurso;
    m_codCurriculo = codCurriculo;
    // Cleared even when the group is to be kept; EscolheGrupo sets it again only if the group's
    // row is still there.
    m_codGrupo = 0;
    // Cancela takes the name back out of this label by cutting at the first " - ", so the two must
    // change together. "Currículo: 12 - Mestrado" gives back "Mestrado".
    LabelCurriculo->setText(
        QStringLiteral("Currículo: %1 - %2").arg(codCurriculo).arg(nomeCurriculo));
    DBLookupComboBox2->clear();
    const db::RowSet carateres =
        db::select(m_db, QStringLiteral("SELECT DenominacaoCarater, CodCarater FROM CARATER "
                                        "ORDER BY DenominacaoCarater DESC"));
    // The code goes along as item data, which EscolheGrupo searches and Salva reads. Filling an
    // empty combo box makes its first item current, so one of the calls below has to set the index
    // afterwards.
    for (int i = 0; i < carateres.size(); ++i)
        DBLookupComboBox2->addItem(
            carateres.text(i, QStringLiteral("DenominacaoCarater")).trimmed(),
            carateres.integer(i, QStringLiteral("CodCarater")));
    if (grupo != 0) {
        EscolheGrupo(grupo);
        return;
    }
    limpaCampos();
    carregaListas();
    alteraEstado(EstadoForm::Navegando);
}

// Index -1 means that no caracter is chosen, which Salva refuses.
void TAbaGrupoAlternativo::limpaCampos()
{
    EditGrupo->clear();
    EditNrAtiv->clear();
    EditNrCreditos->clear();
    DBLookupComboBox2->setCurrentIndex(-1);
}

// Reads one group with its activities and returns the page to browsing. It serves the picker, the
// reload in Carrega, the end of a save and the cancelling of a change.
void TAbaGrupoAlternativo::EscolheGrupo(qlonglong codGrupo)
{
    db::QueryDataSet& g = *m_grupoLido;
    g.close();
    g.setParam(QStringLiteral("C"), m_codCurso);
    g.setParam(QStringLiteral("K"), m_codCurriculo);
    g.setParam(QStringLiteral("G"), codGrupo);
    g.open();
    limpaCampos();
    // Stays 0 when the query finds no row, so a group deleted meanwhile leaves the page without a
    // group. Rele recognises the loss by this.
    m_codGrupo = 0;
    if (!g.isEmpty()) {
        m_codGrupo = codGrupo;
        EditGrupo->setText(QString::number(codGrupo));
        // A null stays an empty box rather than becoming 0, because Salva distinguishes the two
        // numbers by which box is filled.
        const auto numero = [&](const char* coluna) {
            const db::Field f = g.field(QLatin1String(coluna));
            return f.isNull() ? QString() : QString::number(f.asInteger());
        };
        EditNrAtiv->setText(numero("NrAtividades"));
        EditNrCreditos->setText(numero("NrCreditos"));
        const db::Field carater = g.field(QStringLiteral("CodCarater"));
        // A null caracter, or a code that is not in the list, leaves the combo box without a
        // choice.
        DBLookupComboBox2->setCurrentIndex(
            carater.isNull() ? -1 : DBLookupComboBox2->findData(carater.asInteger()));
    }
    // Needs m_codGrupo already set, as it is the parameter that selects the activities for the
    // right list.
    carregaListas();
    alteraEstado(EstadoForm::Navegando);
}

void TAbaGrupoAlternativo::carregaListas()
{
    db::QueryDataSet& q = *m_atividadesLidas;
    q.close();
    q.setParam(QStringLiteral("C"), m_codCurso);
    q.setParam(QStringLiteral("K"), m_codCurriculo);
    q.setParam(QStringLiteral("Carater"), kCaraterAlternativo);
    // Without a group the right list is empty.
    q.setParam(QStringLiteral("G"),
               m_codGrupo != 0 ? QVariant(m_codGrupo) : QVariant(QMetaType::fromType<qlonglong>()));
    // In SQL a comparison with null is never true, so without a group only the first half of the
    // condition brings rows.
    q.open();
    m_curriculo.clear();
    m_grupo.clear();
    for (q.first(); !q.eof(); q.next()) {
        const auto campo = [&q](const char* nome) { return q.field(QLatin1String(nome)); };
        // The values are matched by position, so their order has to follow that of
        // AtividadeAlternativa. The last one, the group as stored, stays unchanged when the entry
        // is moved between the lists.
        AtividadeAlternativa a{campo("CodAtividadeEnsino").asInteger(),
                               campo("NomeAtividadeEnsino").asString().trimmed(),
                               campo("SiglaAtividadeEnsino").asString().trimmed(),
                               QStringLiteral("%1/%2")
                                   .arg(campo("AnoPeriodo").asInteger())
                                   .arg(campo("OrdemPeriodo").asInteger()),
                               campo("PeriodoLetivoInicio").asInteger(),
                               campo("CodGrupoAlternativo").value()};
        (a.GrupoLido.isNull() ? m_curriculo : m_grupo).append(a);
    }
    ordena();
}

OrdemLista TAbaGrupoAlternativo::ordem(const QRadioButton* sigla) const
{
    return sigla->isChecked() ? OrdemLista::Sigla : OrdemLista::Atividade;
}

// Sorts both lists and redraws both grids together, because moveLinhas takes grid row n to be
// element n of the list. The buttons follow last, since a list may have become empty or gained its
// first entry.
void TAbaGrupoAlternativo::ordena()
{
    OrdenaAtividades(m_curriculo, ordem(SiglaCurriculo));
    OrdenaAtividades(m_grupo, ordem(SiglaGrupo));
    mostra(GridCurriculo, m_curriculo);
    mostra(GridGrupo, m_grupo);
    ajustaBotoes();
}

void TAbaGrupoAlternativo::mostra(QTableWidget* grade, const QList<AtividadeAlternativa>& lista)
{
    // The selection goes by position, and after a move or a new sort the same positions hold other
    // activities.
    grade->clearSelection();
    grade->setRowCount(static_cast<int>(lista.size()));
    for (int i = 0; i < lista.size(); ++i) {
        const AtividadeAlternativa& a = lista.at(i);
        int coluna = 0;
        for (const QString& texto :
             {a.SiglaAtividadeEnsino, a.NomeAtividadeEnsino, a.PeriodoLetivoInicio})
            grade->setItem(i, coluna++, new QTableWidgetItem(texto));
    }
}

// Moves the selected rows, or the whole list, from one side to the other in memory only. The
// source grid and the source list must belong together, as VaiParaGrupo and VoltaDoGrupo pass
// them.
void TAbaGrupoAlternativo::moveLinhas(QTableWidget* origem, QList<AtividadeAlternativa>& de,
                                      QList<AtividadeAlternativa>& para, bool tudo)
{
    if (tudo)
        origem->selectAll();
    QList<int> linhas;
    for (const QModelIndex& i : origem->selectionModel()->selectedRows())
        linhas.append(i.row());
    // Going from the highest row down keeps the remaining positions valid. With rows 1 and 3
    // selected, removing 1 first would shift the old row 3 to position 2.
    std::sort(linhas.begin(), linhas.end(), std::greater<>());
    for (int linha : linhas) {
        // The entry is copied before it is removed, and its GrupoLido goes with it, so a later
        // save still knows where the activity was stored.
        para.append(de.at(linha));
        de.removeAt(linha);
    }
    ordena();
}

void TAbaGrupoAlternativo::VaiParaGrupo(bool tudo)
{
    moveLinhas(GridCurriculo, m_curriculo, m_grupo, tudo);
}

// An activity taken out here is freed in the database only by Salva, which recognises it in the
// left list by its GrupoLido.
void TAbaGrupoAlternativo::VoltaDoGrupo(bool tudo)
{
    moveLinhas(GridGrupo, m_grupo, m_curriculo, tudo);
}

// Moving needs an edit and something to move. The sort choice needs only a list with entries, so
// it also works while browsing.
void TAbaGrupoAlternativo::ajustaBotoes()
{
    const bool escrita = m_estado != EstadoForm::Navegando;
    const bool comCurriculo = !m_curriculo.isEmpty();
    const bool comGrupo = !m_grupo.isEmpty();
    BBVai->setEnabled(escrita && comCurriculo);
    BBVaiTudo->setEnabled(escrita && comCurriculo);
    RadioGroup1->setEnabled(comCurriculo);
    BBVolta->setEnabled(escrita && comGrupo);
    BBVoltaTudo->setEnabled(escrita && comGrupo);
    RadioGroup2->setEnabled(comGrupo);
}

void TAbaGrupoAlternativo::AtualizaBotoes() const
{
    // Without a curriculum there is nothing to hang a group on; without a
    // group there is nothing to change.
    mostraBotoes(m_codCurriculo != 0, m_codGrupo != 0, frame::Botao::Desliga);
}

void TAbaGrupoAlternativo::alteraEstado(EstadoForm estado)
{
    m_estado = estado;
    const bool escrita = estado != EstadoForm::Navegando;
    // The picker works the other way round from the fields below: it is open only while browsing,
    // and only with a curriculum loaded.
    BotaoGrupo->setEnabled(!escrita && m_codCurriculo != 0);
    for (QWidget* w : std::initializer_list<QWidget*>{EditNrAtiv, EditNrCreditos, DBLookupComboBox2,
                                                      GridCurriculo, GridGrupo})
        w->setEnabled(escrita);
    // Reads m_estado, so it has to come after the assignment above.
    ajustaBotoes();
    AtualizaBotoes();
}

bool TAbaGrupoAlternativo::Novo()
{
    if (m_estado != EstadoForm::Navegando || m_codCurriculo == 0 || !m_direitos.novo)
        return false;
    // Read before anything on the page changes, so an error here leaves the shown group as it was.
    // Without any group the maximum is null and converts to 0, which makes the first group number
    // 1.
    const qlonglong maximo =
        db::selectValue(m_db,
                        QStringLiteral("SELECT MAX(CodGrupoAlternativo) FROM GRUPOALTERNATIVOPG "
                                       "WHERE CodCurso = :C AND CodCurriculoPG = :K"),
                        {{QStringLiteral("C"), m_codCurso}, {QStringLiteral("K"), m_codCurriculo}})
            .toLongLong();
    // Has to be 0 before the lists are read, so that the right one starts empty. It also makes
    // Cancela and excluiGrupo treat the group as not saved.
    m_codGrupo = 0;
    limpaCampos();
    carregaListas();
    // The box carries the new number until Salva reads it from there.
    EditGrupo->setText(QString::number(maximo + 1));
    alteraEstado(EstadoForm::Inclusao);
    return true;
}

// Nothing is read again: the edit starts from the row and lists already loaded, and the save is
// checked against those same values.
bool TAbaGrupoAlternativo::Altera()
{
    if (m_estado != EstadoForm::Navegando || m_codGrupo == 0 || !m_direitos.alterar)
        return false;
    alteraEstado(EstadoForm::Edicao);
    return true;
}

// Drops the edit by reading everything again from the database. After Novo no group is current, so
// the curriculum is loaded again and the page ends without a group, not on the one shown earlier.
void TAbaGrupoAlternativo::Cancela()
{
    if (m_codGrupo != 0)
        EscolheGrupo(m_codGrupo);
    else
        Carrega(m_codCurso, m_codCurriculo,
                LabelCurriculo->text().section(QStringLiteral(" - "), 1));
}

void TAbaGrupoAlternativo::Rele()
{
    const qlonglong escolhido = m_codGrupo;
    Cancela();
    // A group was chosen before and none is now: the reread did not find its row, and the user is
    // told.
    if (escolhido != 0 && m_codGrupo == 0)
        frame::AvisaLinhaSumiu();
}

bool TAbaGrupoAlternativo::Salva()
{
    if (m_estado == EstadoForm::Navegando)
        return false;
    const QString nrAtiv = EditNrAtiv->text().trimmed();
    const QString nrCreditos = EditNrCreditos->text().trimmed();
    // Both empty and both filled give equal answers and are refused. Only one of the two may hold
    // a number: 5 activities and no credits pass, 5 activities and 12 credits do not.
    if (nrAtiv.isEmpty() == nrCreditos.isEmpty()) {
        msg().warning(u8("Os campos Nr. Atividades e Nr. Créditos devem ser \r\npreenchidos, mas "
                         "nunca simultaneamente!"));
        EditNrAtiv->setFocus();
        return false;
    }
    if (DBLookupComboBox2->currentIndex() < 0) {
        msg().plain(QStringLiteral("Campo carater deve ser preenchido!"));
        DBLookupComboBox2->setFocus();
        return false;
    }
    // Asking for 4 activities with 3 in the list is refused, 3 of 3 is accepted. With an empty
    // list a number above 0 stops here, so the deletion offered below is reached only with 0
    // activities or with credits filled in.
    if (!nrAtiv.isEmpty() && nrAtiv.toLongLong() > m_grupo.size()) {
        msg().plain(u8("Número de atividades deve ser menor ou igual ao número de atividades "
                       "selecionadas!"));
        EditNrAtiv->setFocus();
        return false;
    }
    if (m_grupo.isEmpty()) {
        if (!msg().question(u8("Não há atividades selecionadas e o grupo será excluído! Deseja "
                               "continuar?")))
            return false;
        return excluiGrupo();
    }

    // Taken from the box because m_codGrupo is still 0 for a new group.
    const qlonglong grupo = EditGrupo->text().toLongLong();
    // The number left empty is written as null, so a change from activities to credits also clears
    // the old value.
    const auto numero = [](const QString& t) {
        return t.isEmpty() ? QVariant() : QVariant(t.toLongLong());
    };
    db::Params linha{{QStringLiteral("C"), m_codCurso},
                     {QStringLiteral("K"), m_codCurriculo},
                     {QStringLiteral("G"), grupo},
                     {QStringLiteral("NrAtiv"), numero(nrAtiv)},
                     {QStringLiteral("NrCred"), numero(nrCreditos)},
                     {QStringLiteral("Carater"), DBLookupComboBox2->currentData()}};
    // The group's row and its activities are written together: on a failure
    // nothing is kept, the error is reported and the user's edit stays as it
    // was, to try again.
    const db::UpdateKind ato =
        m_estado == EstadoForm::Inclusao ? db::UpdateKind::Insert : db::UpdateKind::Modify;
    // Another desk's change met is told by the person's act: putting an
    // activity in the group is part of a new group.
    frame::SalvaPeloAto(m_db, ato, [&] {
        if (m_estado == EstadoForm::Inclusao) {
            db::exec(m_db,
                     QStringLiteral("INSERT INTO GRUPOALTERNATIVOPG (CodGrupoAlternativo, "
                                    "NrAtividades, CodCurso, CodCurriculoPG, CodCarater, "
                                    "NrCreditos) VALUES (:G, :NrAtiv, :C, :K, :Carater, :NrCred)"),
                     linha);
        } else {
            // The group as read; what the person left as shown stays as
            // stored.
            db::writeOrHold(
                m_db, kTabelaGrupo,
                grupoComoLido().writeAsRead(
                    kTabelaGrupo, kChaveGrupo,
                    {{QStringLiteral("NrAtividades"), linha.value(QStringLiteral("NrAtiv"))},
                     {QStringLiteral("NrCreditos"), linha.value(QStringLiteral("NrCred"))},
                     {QStringLiteral("CodCarater"), linha.value(QStringLiteral("Carater"))}}));
        }
        // Every activity of the group as read, and those taken out of it
        // freed; the others of the left list stay as they are.
        for (const AtividadeAlternativa& a : std::as_const(m_grupo))
            mudaGrupo(a, grupo);
        // An entry that was in no group when read has nothing to free, even if it was moved to the
        // right and back again during the edit.
        for (const AtividadeAlternativa& a : std::as_const(m_curriculo))
            if (!a.GrupoLido.isNull())
                mudaGrupo(a, QVariant());
        // Nor an activity another desk put in the group since.
        const QString membros =
            QStringLiteral("SELECT COUNT(*) FROM ATIVIDADECURRICULARPG WHERE CodCurso = :C AND "
                           "CodCurriculoPG = :K AND CodGrupoAlternativo = :G");
        // At this point the table should hold the same activities as the right list. If 4 rows are
        // counted for a list of 3, another one has joined the group, and the exception undoes the
        // whole save.
        const int noGrupo = db::selectValue(m_db, membros, linha).toInt();
        if (noGrupo != m_grupo.size())
            throw db::rowChangedByAnotherUser(ato, 0, membros);
    });
    // Leaves the edit and reads the group again, so that the datasets and each GrupoLido match
    // what is now stored before the next change.
    EscolheGrupo(grupo);
    return true;
}

// Gives out the group's row only if it is the one the page shows. Comparing the number as well as
// checking for a row keeps a write from being built on the values of a group read earlier.
db::QueryDataSet& TAbaGrupoAlternativo::grupoComoLido() const
{
    db::QueryDataSet& g = *m_grupoLido;
    if (m_codGrupo == 0 || !g.isActive() || g.isEmpty() ||
        g.field(QStringLiteral("CodGrupoAlternativo")).asInteger() != m_codGrupo)
        throw util::ValidationError(QStringLiteral("O grupo não foi lido."));
    return g;
}

// Puts one activity into a group, or frees it when the group is null. It throws when the row is
// not among those read, so it has to run inside SalvaPeloAto, where a failure undoes the writes
// made before it.
void TAbaGrupoAlternativo::mudaGrupo(const AtividadeAlternativa& a, const QVariant& grupo) const
{
    db::QueryDataSet& lidas = *m_atividadesLidas;
    // Both columns are needed, since the same activity may be listed with different starting
    // periods. The search moves the cursor of the shared dataset.
    if (!lidas.isActive() || !lidas.locate(QStringLiteral("CodAtividadeEnsino;PeriodoLetivoInicio"),
                                           {a.CodAtividadeEnsino, a.CodPeriodoLetivo}))
        throw util::ValidationError(QStringLiteral("A atividade não foi lida."));
    // An activity whose group stays is held as read all the same.
    db::writeOrHold(m_db, kTabelaAtividade,
                    lidas.writeAsRead(kTabelaAtividade, kChaveAtividade,
                                      {{QStringLiteral("CodGrupoAlternativo"), grupo}}));
}

bool TAbaGrupoAlternativo::Exclui()
{
    if (m_estado != EstadoForm::Navegando || m_codGrupo == 0 || !m_direitos.excluir)
        return false;
    // The question is asked here because excluiGrupo asks nothing itself; Salva puts its own
    // question before calling it.
    if (!msg().question(u8("Confirma exclusão?")))
        return false;
    return excluiGrupo();
}

bool TAbaGrupoAlternativo::excluiGrupo()
{
    // Leaves the page browsing without a group. The number is cleared first because carregaListas
    // uses it to decide what the right list holds.
    const auto semGrupo = [this] {
        m_codGrupo = 0;
        limpaCampos();
        carregaListas();
        alteraEstado(EstadoForm::Navegando);
    };
    // A group never saved leaves nothing to delete.
    if (m_codGrupo == 0) {
        semGrupo();
        return true;
    }
    // The group's activities as read are freed with it, or neither happens;
    // a group another desk changed, deleted or gave another activity since
    // is refused. Deleted, the page browses without it, its lists read where
    // the connection is back.
    frame::ExcluiComoFeito(
        [&] {
            frame::SalvaPeloAto(m_db, db::UpdateKind::Delete, [&] {
                // Called from Salva, the group's activities may already have been moved to the
                // left list, so both lists are searched. What counts is the group each was read
                // with: a null converts to 0 and never matches, as m_codGrupo is not 0 here.
                for (const QList<AtividadeAlternativa>* lista : {&m_grupo, &m_curriculo})
                    for (const AtividadeAlternativa& a : *lista)
                        if (a.GrupoLido.toLongLong() == m_codGrupo)
                            mudaGrupo(a, QVariant());
                const db::RowAsRead lido = grupoComoLido().rowAsRead(kTabelaGrupo, kChaveGrupo);
                // Works only after the activities above are freed, because the statement deletes
                // nothing while a row still points to the group. The :OLD_ parameters in the
                // subquery are filled from the same lido.params as the condition that follows.
                db::execOneRow(m_db,
                               QStringLiteral("DELETE FROM GRUPOALTERNATIVOPG WHERE NOT EXISTS "
                                              "(SELECT 1 FROM ATIVIDADECURRICULARPG A WHERE "
                                              "A.CodCurso = :OLD_CodCurso AND A.CodCurriculoPG = "
                                              ":OLD_CodCurriculoPG AND A.CodGrupoAlternativo = "
                                              ":OLD_CodGrupoAlternativo) AND ") +
                                   lido.asRead,
                               lido.params);
            });
            semGrupo();
        },
        [&] {
            // The page leaves the edit before the lists are read, so it is already browsing if
            // that reading fails.
            alteraEstado(EstadoForm::Navegando);
            semGrupo();
        },
        db::engineOf(m_db));
    return true;
}

} // namespace cursos
