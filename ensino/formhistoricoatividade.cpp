/*
 * Keeps the stored versions of one teaching activity on screen, where any of them can be corrected
 * and the last one deleted. LeLinhas fills m_dados in the same order as the rows it returns, so a
 * row number passed to the other overrides is also the index into m_dados. MostraLinha puts a
 * version in the boxes and copies its start period and responsible person into m_inicio and
 * m_responsavel, which the two pickers then change. GravaCorrecao rebuilds a version from the
 * boxes and those members, checks it for duplicates and hands it to CorrigeVersao.
 */
#include "ensino/formhistoricoatividade.h"

#include "components/localiza/pesquisa.h"
#include "ensino/formconfirmacao.h"
#include "ensino/pesquisaatividade.h"
#include "platform/db/dberror.h"
#include "platform/db/sql.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "platform/util/acertatexto.h"
#include "platform/util/validationerror.h"
#include "ui_formhistoricoatividade.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace ensino {

namespace {

// The order gives each box its level number, position plus one: cbDoutorado is 1,
// cbMestradoAcademico 2 and cbMestradoProfissionalizante 3. MostraLinha and versaoDosCampos both
// count on it, so reordering the list would show and store the wrong levels.
QList<QCheckBox*> caixasDeNivel(Ui::TFormHistoricoAtividade& ui)
{
    return {ui.cbDoutorado, ui.cbMestradoAcademico, ui.cbMestradoProfissionalizante};
}

} // namespace

TFormHistoricoAtividade::TFormHistoricoAtividade(const frame::Contexto& contexto, QWidget* parent)
    : THistoricoVersoes(contexto, parent), ui(std::make_unique<Ui::TFormHistoricoAtividade>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormHistoricoAtividade"));
    // The widgets exist only once setupUi has run, so these bindings to the base class must follow
    // it.
    Liga(ui->GridHistorico, ui->BtCorrigir, ui->BtConfirma, ui->BtExclusao, ui->BtFechar);
    LigaTexto(ui->MemoSumula, QStringLiteral("Súmula"));
    LigaTexto(ui->MemoObjetivo, QStringLiteral("Objetivo"));

    LocalizaResponsavel =
        localiza::CriaPesquisa(m_db, this, "LocalizaResponsavel", DefinicaoLocalizaResponsavel());

    connect(ui->BtPeriodoInicio, &QToolButton::clicked, this,
            ui::reporting([this] { escolheInicio(); }));
    connect(ui->BtResponsavel, &QToolButton::clicked, this,
            ui::reporting([this] { escolheResponsavel(); }));
    // The id and the box are cleared together, because a save takes the person from m_responsavel
    // and not from the text.
    connect(ui->BtLimpaResponsavel, &QPushButton::clicked, this, [this] {
        m_responsavel = 0;
        ui->edResponsavel->clear();
    });
    // Qt emits textEdited for typing but not for setText, so rewriting a box from code, as the
    // tidying of the name below does, leaves these flags alone.
    connect(ui->edNome, &QLineEdit::textEdited, this, [this] { m_nomeAlterado = true; });
    connect(ui->edCodigo, &QLineEdit::textEdited, this, [this] { m_codigoAlterado = true; });
    connect(ui->edNome, &QLineEdit::editingFinished, this, ui::reporting([this] {
                ui->edNome->setText(util::AcertaTexto(ui->edNome->text(), QLatin1Char('A'),
                                                      QLatin1Char('N'), 0, QStringLiteral("Nome")));
            }));
    connect(ui->edCreditos, &QLineEdit::editingFinished, this, [this] { atualizaCarga(); });
}

TFormHistoricoAtividade::~TFormHistoricoAtividade() = default;

// This query supplies the period texts and the names, while LeVersao reads the version itself,
// once per row. The LEFT JOINs keep a version in the list when its end period, organ or
// responsible person is absent. Ordering by start period puts the latest version at the end, which
// is what ExcluiUltima takes with m_dados.last().
QList<THistoricoVersoes::Linha> TFormHistoricoAtividade::LeLinhas()
{
    const db::RowSet r = db::select(
        m_db,
        QStringLiteral(
            "SELECT V.PeriodoLetivoInicio, PI.AnoPeriodo AS AnoInicio, PI.OrdemPeriodo AS "
            "OrdemInicio, PI.SiglaPeriodo, TI.DenominacaoTipoPeriodo AS TipoInicio, "
            "PF.AnoPeriodo AS AnoFim, PF.OrdemPeriodo AS OrdemFim, TF.DenominacaoTipoPeriodo AS "
            "TipoFim, O.NomeOrgao, P.NomePessoa AS NomeResponsavel FROM DISCIPLINATEMPORAL V "
            "LEFT JOIN PERIODOLETIVO PI ON PI.CodPeriodoLetivo = V.PeriodoLetivoInicio "
            "LEFT JOIN TIPOPERIODO TI ON TI.CodTipoPeriodo = PI.CodTipoPeriodo "
            "LEFT JOIN PERIODOLETIVO PF ON PF.CodPeriodoLetivo = V.PeriodoLetivoFim "
            "LEFT JOIN TIPOPERIODO TF ON TF.CodTipoPeriodo = PF.CodTipoPeriodo "
            "LEFT JOIN ADMINI.ORGAO O ON O.CodOrgao = V.CodOrgao "
            "LEFT JOIN ADMINI.PESSOA P ON P.CodPessoa = V.CodPessoaResponsavel "
            "WHERE V.CodAtividadeEnsino = :A ORDER BY V.PeriodoLetivoInicio"),
        {{QStringLiteral("A"), m_codigo}});
    QList<Linha> linhas;
    m_dados.clear();
    for (int i = 0; i < r.size(); ++i) {
        Dados d;
        d.versao =
            LeVersao(m_db, m_codigo, int(r.integer(i, QStringLiteral("PeriodoLetivoInicio"))));
        d.inicio = TextoPeriodo(r.value(i, QStringLiteral("AnoInicio")),
                                r.value(i, QStringLiteral("OrdemInicio")),
                                r.value(i, QStringLiteral("TipoInicio")));
        d.fim = TextoPeriodo(r.value(i, QStringLiteral("AnoFim")),
                             r.value(i, QStringLiteral("OrdemFim")),
                             r.value(i, QStringLiteral("TipoFim")));
        d.orgao = r.text(i, QStringLiteral("NomeOrgao"));
        d.responsavel = r.text(i, QStringLiteral("NomeResponsavel"));
        linhas.append({d.versao.inicio,
                       d.versao.fim,
                       r.text(i, QStringLiteral("SiglaPeriodo")),
                       {d.inicio, d.versao.nome}});
        m_dados.append(d);
    }
    return linhas;
}

void TFormHistoricoAtividade::MostraLinha(int linha)
{
    const Dados& d = m_dados.at(linha);
    const VersaoAtividade& v = d.versao;
    ui::mostraGuardado(ui->edNome, v.nome);
    ui::mostraGuardado(ui->edCodigo, v.codigo);
    ui::mostraGuardado(ui->edCreditos, QString::number(v.creditos));
    // The workload is derived as fifteen times the credits, so 4 credits show 60. versaoDosCampos
    // does not read this box back.
    ui->edCargaHoraria->setText(QString::number(v.creditos * 15));
    ui->EditPeriodoInicio->setText(d.inicio);
    ui->EditPeriodoFim->setText(d.fim);
    ui->edOrgao->setText(d.orgao);
    ui->edResponsavel->setText(d.responsavel);
    ui->MemoSumula->setPlainText(v.sumula);
    ui->MemoObjetivo->setPlainText(v.objetivo);
    const QList<QCheckBox*> caixas = caixasDeNivel(*ui);
    for (int n = 0; n < caixas.size(); ++n)
        caixas[n]->setChecked(v.niveis.contains(n + 1));
    // From here on these two hold the values a save will use, so showing a row again drops a
    // period or person picked but not saved.
    m_inicio = v.inicio;
    m_responsavel = v.responsavel;
}

void TFormHistoricoAtividade::HabilitaCampos(bool edicao)
{
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui->edNome, ui->edCodigo, ui->edCreditos, ui->GroupNivel,
                                         ui->BtResponsavel, ui->BtLimpaResponsavel})
        w->setEnabled(edicao);
    // The start period needs both edit mode and the permission that IniciaCorrecao received.
    // IniciaCorrecao sets the button itself as well, so the result is right whichever of the two
    // runs last.
    ui->BtPeriodoInicio->setEnabled(edicao && m_inicioEditavel);
}

void TFormHistoricoAtividade::IniciaCorrecao(int linha, bool inicioEditavel)
{
    m_inicioEditavel = inicioEditavel;
    ui->BtPeriodoInicio->setEnabled(inicioEditavel);
    ui->edCargaHoraria->setText(QString::number(m_dados.at(linha).versao.creditos * 15));
    // Resetting the flags makes consiste look only at what is typed during this correction.
    m_nomeAlterado = false;
    m_codigoAlterado = false;
}

// An empty credits box empties the workload too, while text that is not a whole number converts to
// 0 and shows 0.
void TFormHistoricoAtividade::atualizaCarga()
{
    const QString creditos = ui->edCreditos->text().trimmed();
    ui->edCargaHoraria->setText(creditos.isEmpty() ? QString()
                                                   : QString::number(creditos.toInt() * 15));
}

VersaoAtividade TFormHistoricoAtividade::versaoDosCampos(int linha) const
{
    // Starting from a copy of the stored version keeps what has no editable box here, such as the
    // end period and the organ.
    VersaoAtividade v = m_dados.at(linha).versao;
    v.inicio = m_inicio;
    v.nome = ui->edNome->text().trimmed();
    v.codigo = ui->edCodigo->text().trimmed().toUpper();
    v.creditos = ui->edCreditos->text().toInt();
    v.responsavel = m_responsavel;
    v.sumula = ui->MemoSumula->toPlainText();
    v.objetivo = ui->MemoObjetivo->toPlainText();
    // A box still holding what MostraLinha put in it leaves its column as
    // stored: a code in lower case, a name with blanks.
    const auto comoLido = [](const QVariant& lido) { return lido.toString(); };
    v.caixas = {
        {QStringLiteral("NomeDisciplina"), ui::shownText(ui->edNome, comoLido)},
        {QStringLiteral("CodSemanticoDisciplina"), ui::shownText(ui->edCodigo, comoLido)},
        {QStringLiteral("NrCreditos"),
         ui::shownText(ui->edCreditos,
                       [](const QVariant& lido) { return QString::number(lido.toLongLong()); })},
        {QStringLiteral("Sumula"), ui::shownText(ui->MemoSumula)},
        {QStringLiteral("Objetivo"), ui::shownText(ui->MemoObjetivo)}};
    // The copy still carries the stored levels, so they are dropped before the ticked boxes are
    // collected; the first and third ticked give 1 and 3.
    v.niveis.clear();
    const QList<QCheckBox*> caixas = caixasDeNivel(*ui);
    for (int n = 0; n < caixas.size(); ++n)
        if (caixas[n]->isChecked())
            v.niveis.append(n + 1);
    return v;
}

// Each check runs only when its box was typed in, so a duplicate already stored does not block the
// correction of another field. The activity's own rows are left out of both counts, since its
// versions may share a title or code. The second check runs even if the first failed, so the user
// learns of both problems at once.
bool TFormHistoricoAtividade::consiste(const VersaoAtividade& v)
{
    bool passou = true;
    if (m_codigoAlterado &&
        db::selectValue(m_db,
                        QStringLiteral("SELECT COUNT(*) FROM DISCIPLINATEMPORAL WHERE "
                                       "CodSemanticoDisciplina = :C AND CodAtividadeEnsino <> :A"),
                        {{QStringLiteral("C"), v.codigo}, {QStringLiteral("A"), m_codigo}})
                .toInt() > 0) {
        ui::MessageService::instance().warning(
            QStringLiteral("Código não pode ser igual ao código de outra atividade da "
                           "\r\npós-graduação da Qorva!"));
        passou = false;
    }
    // The title is compared more narrowly than the code: only within the version's organ, and only
    // with activities whose CodNivelCurso is 2. The organ comes from the stored version, as it
    // cannot be edited here.
    if (m_nomeAlterado &&
        db::selectValue(m_db,
                        QStringLiteral("SELECT COUNT(*) FROM DISCIPLINATEMPORAL V JOIN "
                                       "ATIVIDADEENSINO A ON A.CodAtividadeEnsino = "
                                       "V.CodAtividadeEnsino WHERE A.CodNivelCurso = 2 AND "
                                       "V.CodOrgao = :O AND V.NomeDisciplina = :N AND "
                                       "V.CodAtividadeEnsino <> :A"),
                        {{QStringLiteral("O"), v.orgao},
                         {QStringLiteral("N"), v.nome},
                         {QStringLiteral("A"), m_codigo}})
                .toInt() > 0) {
        ui::MessageService::instance().warning(
            QStringLiteral("Título não pode ser igual ao título de uma outra \r\natividade da "
                           "pós-graduação da Qorva!"));
        passou = false;
    }
    return passou;
}

bool TFormHistoricoAtividade::GravaCorrecao(int linha)
{
    const VersaoAtividade v = versaoDosCampos(linha);
    // A duplicate has already been announced by consiste, so false is returned with nothing
    // written.
    if (!consiste(v))
        return false;
    try {
        // The start as stored is passed separately, because v.inicio may already hold a newly
        // picked period and the stored one is what LeVersao read this version by.
        CorrigeVersao(m_db, m_dados.at(linha).versao.inicio, v);
    } catch (const db::DbError& e) {
        RecusaCorrecao(QStringLiteral("Não foi possível realizar salvamento!"), e);
    }
    return true;
}

// The version to delete is the end of m_dados and the period text comes from row linha, so the two
// agree only when linha is the last row.
void TFormHistoricoAtividade::ExcluiUltima(int linha)
{
    TFormConfirmacao confirmacao(m_db, m_dados.last().versao, this);
    confirmacao.inicio(m_dados.at(linha).inicio);
    const int resposta = ui::DialogRunner::instance().run(confirmacao);
    // With the activity itself deleted there is no history left to read, so the window closes
    // instead of reloading.
    if (confirmacao.ExcluiuAtividade) {
        close();
        return;
    }
    // Answered Yes but refused (another desk's change since the read): the
    // rows as they now stand, so that the next try is made over them.
    if (resposta == QDialog::Accepted || confirmacao.Excluiu)
        Recarrega();
}

void TFormHistoricoAtividade::escolheInicio()
{
    const int linha = linhaAtual();
    QString texto;
    // Without a current row nothing is asked, and a false result leaves the box as it was.
    if (linha >= 0 && EscolheInicio(linha, 0, m_inicio, texto))
        ui->EditPeriodoInicio->setText(texto);
}

void TFormHistoricoAtividade::escolheResponsavel()
{
    // Id and name are taken from the same chosen record, which keeps the box in step with the
    // value that will be saved.
    LocalizaResponsavel->Escolhe([&](db::DataSet& q) {
        m_responsavel = q.field(QStringLiteral("CodPessoa")).asInteger();
        ui->edResponsavel->setText(q.field(QStringLiteral("NomePessoa")).asString());
    });
}

} // namespace ensino
