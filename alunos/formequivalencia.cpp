/*
 * Edits how one history item is validated: the kind of validation, its legal document and, for an
 * equivalence, the list of equivalent activities with their periods. The changes are made on the
 * dialog's own copy of the item and on m_lista, and no equivalence is written to the database
 * here. Query1 only mirrors m_lista for the grid, so a change to the list is followed by
 * MostraLista, which also refreshes the row's two edits. BitBtn1Click checks the whole and sets
 * m_confirmado, which Executa returns; other ways out go through done, which may ask first.
 */
#include "alunos/formequivalencia.h"

#include "alunos/comum.h"
#include "alunos/historicocurso.h"
#include "alunos/instrumentobanca.h"
#include "components/diplomalegal/compdiplomalegal.h"
#include "components/localiza/pesquisa.h"
#include "platform/db/sql.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "ui_formequivalencia.h"

#include <QCloseEvent>
#include <algorithm>

namespace alunos {

namespace {

using historico::TipoValidacao;

const QString kNaoSalvos = QString::fromUtf8("Os dados não foram salvos.\nDeseja continuar?");

} // namespace

TFormEquivalencia::TFormEquivalencia(const frame::Contexto& contexto, const Vinculo& vinculo,
                                     const historico::Item& item,
                                     const historico::Equivalencias& pendentes, bool novo,
                                     QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormEquivalencia>()), Query1(contexto.db),
      m_contexto(contexto), m_vinculo(vinculo), m_item(item), m_novo(novo),
      m_compDipLegal(std::make_unique<diplomalegal::TCompDipLegal>(contexto.db, this))
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormEquivalencia"));
    // The first letter tells the two names apart: the one with N gets the label Atividade and
    // width 40, the other Período and 20. The order of the fields must match the values
    // MostraLista puts in each row.
    for (const char* nome : {"NomeAtividadeEnsino", "Periodo"}) {
        db::FieldDef def;
        def.name = QString::fromLatin1(nome);
        def.type = db::FieldType::String;
        def.displayLabel = nome[0] == 'N' ? u8("Atividade") : u8("Período");
        def.displayWidth = nome[0] == 'N' ? 40 : 20;
        Query1.addField(def);
    }
    Query1.open();
    auto* fonte = new ui::DataSource(&Query1, this);
    fonte->setObjectName(QStringLiteral("DataSource1"));
    fonte->setAutoEdit(false);
    ui->DBGrid1->setDataSource(fonte);
    // The two edits of the current row are filled by hand, so they have to be rewritten whenever
    // the grid moves to another row.
    Query1.events().afterScroll = [this](db::DataSet&) { MostraLinha(); };

    // The minutes of the graduate commission, of every unit or the user's.
    ConfiguraAtaComissao(*m_compDipLegal, contexto);

    // The stored equivalences, then the pending ones not already among them.
    m_lista = historico::EquivalenciasGravadas(contexto.db, vinculo.CodPessoa,
                                               vinculo.NrSeqAlunoCursoPG, item.NrSeqHistoricoCurso);
    for (const historico::Equivalencia& e : pendentes) {
        // The pending list can hold equivalences of other items, so person, link and history
        // number must all match.
        if (e.CodPessoa != vinculo.CodPessoa || e.NrSeqAlunoCursoPG != vinculo.NrSeqAlunoCursoPG ||
            e.NrSeqHistoricoCurso != item.NrSeqHistoricoCurso)
            continue;
        // The same number, or the same activity in the same period, counts as already listed. The
        // entry in the list then stays and the pending one is left out.
        const bool listada = std::any_of(m_lista.begin(), m_lista.end(), [&](const auto& g) {
            return g.NrSeqEquivalencia == e.NrSeqEquivalencia ||
                   (g.CodAtividadeEnsino == e.CodAtividadeEnsino &&
                    g.PeriodoLetivoValidade == e.PeriodoLetivoValidade);
        });
        if (!listada)
            m_lista.push_back(e);
    }
    m_maiorPendente = 0;
    // Taken over all the pending ones, also those of other items skipped above, because their
    // numbers are in use too and SpeedButton1Click must not give them out again.
    for (const historico::Equivalencia& e : pendentes)
        m_maiorPendente = std::max(m_maiorPendente, e.NrSeqEquivalencia);

    auto liga = [this](QAbstractButton* b, auto passo) {
        connect(b, &QAbstractButton::clicked, this,
                ui::reporting([this, passo] { (this->*passo)(); }));
    };
    liga(ui->ComboEdit1Button, &TFormEquivalencia::EditNivelButtonClick);
    liga(ui->SpeedButton1, &TFormEquivalencia::SpeedButton1Click);
    liga(ui->SpeedButton2, &TFormEquivalencia::SpeedButton2Click);
    liga(ui->RxDBComboEdit5Button, &TFormEquivalencia::ComboEdit2ButtonClick);
    liga(ui->RxDBComboEdit1Button, &TFormEquivalencia::ComboEdit3ButtonClick);
    liga(ui->BitBtn1, &TFormEquivalencia::BitBtn1Click);
    // QDialog::reject calls done, so cancelling also passes the question about unsaved data.
    connect(ui->BitBtn2, &QAbstractButton::clicked, this, &QDialog::reject);
    // The position in this list is the option number, and the kind stored in the item is that
    // number plus one.
    const QList<QRadioButton*> opcoes{ui->RadioAproveitamento, ui->RadioEquivalencia,
                                      ui->RadioSemAta};
    // The signal is clicked and not toggled: AcertaRadio checks a button by code, which does not
    // emit clicked, so opening the dialog neither marks the item nor calls back into itself.
    for (int i = 0; i < opcoes.size(); ++i)
        connect(opcoes[i], &QAbstractButton::clicked, this, [this, i] { RadioGroup1Click(i); });
    // Comes last because it shows m_lista, which must be complete by now.
    AcertaRadio();
}

TFormEquivalencia::~TFormEquivalencia()
{
    ui::detachChildren(*this);
}

// The flag is reset first so that an earlier confirmation cannot count for this run. Only
// BitBtn1Click sets it.
bool TFormEquivalencia::Executa()
{
    m_confirmado = false;
    ui::DialogRunner::instance().run(*this);
    return m_confirmado;
}

// The option of the item's kind (an item without one is an equivalence).
void TFormEquivalencia::AcertaRadio()
{
    if (m_item.CodTipoValidacao < 1 || m_item.CodTipoValidacao > 3)
        m_item.CodTipoValidacao = static_cast<int>(TipoValidacao::Equivalencia);
    // Kinds 1 to 3 become options 0 to 2. Kind 3 gives option 2, which checks RadioSemAta and
    // hides both the legal document panel and the group box below.
    const int opcao = m_item.CodTipoValidacao - 1;
    (opcao == 0   ? ui->RadioAproveitamento
     : opcao == 1 ? ui->RadioEquivalencia
                  : ui->RadioSemAta)
        ->setChecked(true);
    // Changing the option only shows or hides these parts. The legal document and the list are
    // kept, so the user can switch back, until BitBtn1Click drops what the final kind does not
    // use.
    ui->PanelDiploma->setVisible(opcao != 2);
    ui->GroupBox1->setVisible(opcao == 1);
    ui->ComboEdit1->setText(m_item.DiplomaLegal);
    MostraLista(0);
    adjustSize();
}

void TFormEquivalencia::RadioGroup1Click(int opcao)
{
    // Must be set before AcertaRadio, which derives the checked button and the visible parts from
    // the item.
    m_item.CodTipoValidacao = opcao + 1;
    AcertaRadio();
    MarcaAlterado();
    m_pendente = false;
}

// An item that is new, or already marked Salvar, gets only that mark. Alterar is for the remaining
// ones.
void TFormEquivalencia::MarcaAlterado()
{
    if (m_novo || m_item.Salvar)
        m_item.Salvar = true;
    else
        m_item.Alterar = true;
}

// Rebuilds the grid's rows from m_lista and goes to the given row, counted from 0, or to the
// nearest one that exists.
void TFormEquivalencia::MostraLista(int linha)
{
    std::vector<QVariantList> linhas;
    for (const historico::Equivalencia& e : m_lista)
        linhas.push_back({e.NomeAtividadeEnsino, e.Periodo});
    Query1.setRows(std::move(linhas));
    // Record numbers start at 1, hence the added one. After removing the last of three rows, linha
    // is 2, the clamp gives 1 and the cursor goes to record 2. An empty list must be skipped, as
    // std::clamp is undefined with an upper bound of -1.
    if (!m_lista.empty())
        Query1.setRecNo(std::clamp(linha, 0, static_cast<int>(m_lista.size()) - 1) + 1);
    // Needed for the empty list too: no record is set then, and the edits would keep the text of
    // the removed row.
    MostraLinha();
}

// Gives the index in m_lista, or -1 when it is empty. It holds only while the grid's rows and the
// list are in step.
int TFormEquivalencia::LinhaAtual() const
{
    return m_lista.empty() ? -1 : Query1.recNo() - 1;
}

void TFormEquivalencia::MostraLinha()
{
    const int l = LinhaAtual();
    ui->RxDBComboEdit5->setText(l < 0 ? QString() : m_lista[l].NomeAtividadeEnsino);
    ui->RxDBComboEdit1->setText(l < 0 ? QString() : m_lista[l].Periodo);
}

void TFormEquivalencia::EditNivelButtonClick()
{
    diplomalegal::TCompDipLegal& d = *m_compDipLegal;
    if (!m_item.DiplomaLegal.isEmpty())
        d.CarregaDiplomaLegal(m_item.DiplomaLegal);
    else
        d.CarregaDiplomaLegalComOpcoes(QString(), false, true);
    // The dialog's use ends whatever happens below.
    struct Fim
    {
        diplomalegal::TCompDipLegal& d;
        ~Fim() { d.FinalizaUso(); }
    } fim{d};
    // The scope is set before Execute, and only for items that are not language tests.
    if (!m_item.proficiencia()) {
        d.TipoSistemaQorva = 5;
        d.CodOrgaoEscopo = m_vinculo.CodOrgao;
    }
    // SalvaDiplomaLegal is reached only after Execute returned true. If either returns false the
    // item stays as it was.
    if (!d.Execute() || !d.SalvaDiplomaLegal())
        return;
    // The document is read back by its key, so the item takes the stored key and emission date,
    // the latter as its validation date. If no row is found the item is left alone.
    const db::RowSet rs =
        db::select(m_contexto.db,
                   QStringLiteral("SELECT DiplomaLegal, DataEmissao FROM ADMINI.DIPLOMALEGAL WHERE "
                                  "DiplomaLegal = :K"),
                   {{QStringLiteral("K"), d.DiplomaLegalAtual()}});
    if (rs.isEmpty())
        return;
    m_item.DiplomaLegal = rs.text(0, QStringLiteral("DiplomaLegal"));
    m_item.DataValidacao = rs.dateTime(0, QStringLiteral("DataEmissao"));
    m_item.Situacao = u8("Validação");
    // BitBtn1Click tests the text of this edit, so it has to follow the item.
    ui->ComboEdit1->setText(m_item.DiplomaLegal);
    MarcaAlterado();
}

void TFormEquivalencia::SpeedButton1Click()
{
    // Copied before the new row is added: ComboEdit2ButtonClick excludes the activities in this
    // copy, and the new row's own later choice stays available.
    m_copia = m_lista;
    historico::Equivalencia e;
    e.CodPessoa = m_vinculo.CodPessoa;
    e.NrSeqAlunoCursoPG = m_vinculo.NrSeqAlunoCursoPG;
    e.NrSeqHistoricoCurso = m_item.NrSeqHistoricoCurso;
    // The number must be above those in the table, those pending and those on the list, since the
    // last two may not be stored yet. With 15 in the table, 12 pending and 16 on the list, the new
    // row gets 17.
    qlonglong maior =
        std::max(m_maiorPendente,
                 db::maxValue(m_contexto.db, QStringLiteral("EQUIVALENCIAATIVIDADEENSINOPG"),
                              QStringLiteral("NrSeqEquivalenciaAtivEnsinoPG")));
    for (const historico::Equivalencia& l : m_lista)
        maior = std::max(maior, l.NrSeqEquivalencia);
    e.NrSeqEquivalencia = maior + 1;
    m_lista.push_back(e);
    MostraLista(static_cast<int>(m_lista.size()) - 1);
    // Makes done ask before an unconfirmed close. The item itself is not marked until an activity
    // or period is chosen.
    m_pendente = true;
}

void TFormEquivalencia::SpeedButton2Click()
{
    const int l = LinhaAtual();
    if (l < 0)
        return;
    m_lista.erase(m_lista.begin() + l);
    // The same index now points to the row that followed the removed one, or past the end, where
    // MostraLista falls back to the last row.
    MostraLista(l);
    MarcaAlterado();
    m_pendente = true;
}

void TFormEquivalencia::ComboEdit2ButtonClick()
{
    // A row without an activity is one just added.
    const int l = LinhaAtual();
    if (l < 0) {
        msg().information(u8("Não há dados para alteração!\nClique em incluir para incluir!"));
        return;
    }
    using localiza::Campo;
    QStringList sql{
        QStringLiteral("SELECT DISTINCT AE.CodAtividadeEnsino, AE.NomeAtividadeEnsino, "
                       "COALESCE(AE.SiglaAtividadeEnsino, S.CodSemantico) AS Sigla, "
                       "T.DenominacaoTipoAtivEnsino"),
        QStringLiteral("FROM ATIVIDADEENSINO AE LEFT JOIN SEMINARIO S ON S.CodAtividadeEnsino = "
                       "AE.CodAtividadeEnsino LEFT JOIN TIPOATIVIDADEENSINO T ON "
                       "T.CodTipoAtivEnsino = AE.CodTipoAtivEnsino"),
        QStringLiteral("WHERE AE.CodNivelCurso = 2 AND AE.CodOrgao = :Orgao")};
    db::Params params{{QStringLiteral("Orgao"), m_vinculo.CodOrgao}};
    // The activities listed when "Incluir" was pressed are not offered.
    for (int i = 0; i < static_cast<int>(m_copia.size()); ++i) {
        const QString nome = QStringLiteral("X%1").arg(i);
        // Each excluded activity gets a parameter of its own: two of them add conditions on :X0
        // and :X1. The list is empty until a row has been added, and then nothing is excluded.
        sql << QStringLiteral("AND AE.CodAtividadeEnsino <> :%1").arg(nome);
        params.insert(nome, m_copia[i].CodAtividadeEnsino);
    }
    sql << QStringLiteral("ORDER BY AE.NomeAtividadeEnsino");
    auto d = localiza::CriaPesquisa(
        m_contexto.db, this, "LocalizaAtividadeEquivalente", "Selecione a Atividade", sql,
        {Campo("CodAtividadeEnsino", "Código").tipo("INTEGER").largura(60).visivel(),
         Campo("Sigla", "Sigla")
             .tipo("VARCHAR(8)")
             .largura(70)
             .visivel()
             .sql("COALESCE(AE.SiglaAtividadeEnsino, S.CodSemantico)"),
         Campo("NomeAtividadeEnsino", "Nome da Atividade")
             .tipo("VARCHAR(72)")
             .largura(300)
             .visivel()
             .consulta()
             .atual()
             .sql("AE.NomeAtividadeEnsino"),
         Campo("DenominacaoTipoAtivEnsino", "Tipo de Atividade")
             .tipo("VARCHAR(72)")
             .largura(120)
             .visivel()});
    localiza::ParametrosPesquisa(*d, params);
    // The row index is captured by value, so the choice goes to the row that was current at the
    // click.
    d->Escolhe([this, l](db::DataSet& escolha) {
        m_lista[l].CodAtividadeEnsino =
            escolha.field(QStringLiteral("CodAtividadeEnsino")).asInteger();
        m_lista[l].NomeAtividadeEnsino =
            escolha.field(QStringLiteral("NomeAtividadeEnsino")).asString();
        MostraLista(l);
        MarcaAlterado();
    });
}

void TFormEquivalencia::ComboEdit3ButtonClick()
{
    const int l = LinhaAtual();
    // The periods offered depend on the activity, so a row without one is refused.
    if (l < 0 || m_lista[l].CodAtividadeEnsino == 0) {
        msg().information(u8("É necessário incluir atividade antes!"));
        return;
    }
    // From the activity's first period on, of the same kind.
    const db::Params atividade{{QStringLiteral("A"), m_lista[l].CodAtividadeEnsino}};
    // The earliest DISCIPLINATEMPORAL start wins over the activity's own. Starts of 40 and 55
    // there with 30 on the activity give 40; with no such rows the MIN is null and the result is
    // 30.
    const qlonglong inicio =
        db::selectValue(m_contexto.db,
                        QStringLiteral("SELECT COALESCE((SELECT MIN(DT.PeriodoLetivoInicio) FROM "
                                       "DISCIPLINATEMPORAL DT WHERE DT.CodAtividadeEnsino = "
                                       "AE.CodAtividadeEnsino), AE.PeriodoLetivoInicio) FROM "
                                       "ATIVIDADEENSINO AE WHERE AE.CodAtividadeEnsino = :A"),
                        atividade)
            .toLongLong();
    using localiza::Campo;
    auto d = localiza::CriaPesquisa(
        m_contexto.db, this, "LocalizaPeriodoEquivalente", "Selecione o Período",
        {QStringLiteral("SELECT PL.CodPeriodoLetivo, PL.AnoPeriodo, PL.OrdemPeriodo, "
                        "TP.DenominacaoTipoPeriodo"),
         QStringLiteral("FROM PERIODOLETIVO PL LEFT JOIN TIPOPERIODO TP ON TP.CodTipoPeriodo = "
                        "PL.CodTipoPeriodo"),
         QStringLiteral("WHERE PL.CodPeriodoLetivo >= :Inicio AND PL.SiglaPeriodo = (SELECT "
                        "P0.SiglaPeriodo FROM PERIODOLETIVO P0 WHERE P0.CodPeriodoLetivo = "
                        ":Inicio)"),
         QStringLiteral("ORDER BY PL.CodPeriodoLetivo DESC")},
        {Campo("AnoPeriodo", "Ano").tipo("INTEGER").largura(60).visivel().consulta().atual(),
         Campo("OrdemPeriodo", "Ordem").tipo("INTEGER").largura(50).visivel(),
         Campo("DenominacaoTipoPeriodo", "Tipo").tipo("VARCHAR(81)").largura(200).visivel(),
         Campo("CodPeriodoLetivo").tipo("INTEGER").largura(10)});
    localiza::ParametrosPesquisa(*d, {{QStringLiteral("Inicio"), inicio}});
    d->Escolhe([this, l](db::DataSet& escolha) {
        historico::Equivalencia& e = m_lista[l];
        // Set before the text is built, because TextoPeriodo reads it on the next line.
        e.PeriodoLetivoValidade = escolha.field(QStringLiteral("CodPeriodoLetivo")).asInteger();
        e.Periodo = historico::TextoPeriodo(e.PeriodoLetivoValidade) + QStringLiteral(" - ") +
                    escolha.field(QStringLiteral("DenominacaoTipoPeriodo")).asString();
        MostraLista(l);
        MarcaAlterado();
    });
}

// The checks come first and the clearing after them, so a refused confirmation leaves the list and
// the item as they were.
void TFormEquivalencia::BitBtn1Click()
{
    const auto tipo = static_cast<TipoValidacao>(m_item.CodTipoValidacao);
    if (tipo != TipoValidacao::AproveitamentoSemAta && ui->ComboEdit1->text().isEmpty()) {
        msg().information(u8("Diploma Legal deve ser preenchido!"));
        return;
    }
    if (tipo == TipoValidacao::Equivalencia) {
        if (m_lista.empty()) {
            msg().information(u8("Deve ter no mínimo um atividade selecionada!"));
            return;
        }
        // A period can be picked only for a row with an activity, so for rows added here this one
        // test also catches a missing activity.
        for (const historico::Equivalencia& e : m_lista)
            if (e.PeriodoLetivoValidade == 0) {
                msg().information(u8("Periodo Letivo deve ser preenchido!"));
                return;
            }
    } else {
        // Only an equivalence carries a list. Rows kept while the user tried other options are
        // dropped here.
        m_lista.clear();
    }
    if (tipo == TipoValidacao::AproveitamentoSemAta)
        m_item.DiplomaLegal.clear();
    m_pendente = false;
    // Has to be set before accept, which calls done, where an unset flag could bring up the
    // question.
    m_confirmado = true;
    accept();
}

// Accepting, cancelling and closing the window all end here. Returning without calling the base
// method keeps the dialog open, which is what happens when the user declines to go on without
// saving.
void TFormEquivalencia::done(int resultado)
{
    if (!m_confirmado && m_pendente && !msg().question(kNaoSalvos))
        return;
    QDialog::done(resultado);
}

} // namespace alunos
