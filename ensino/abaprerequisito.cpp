/*
 * Shows the latest prerequisite set of the frame's activity and lets a person write a newer one or
 * delete the one shown. Carrega is the centre: it reads the set into m_tem, m_inicio, m_fim and
 * m_lido and puts the tab back to Navegando, and a save, a deletion and a cancel return through
 * it. A new set goes from Novo to escolhe, which fills m_inicio and m_fim, and then to Salva. The
 * period boxes only display; the codes in those members are what gets saved, 0 standing for no
 * period.
 */
#include "ensino/abaprerequisito.h"

#include "components/localiza/pesquisa.h"
#include "ensino/camposperiodo.h"
#include "ensino/componentesprereq.h"
#include "ensino/formhistprereq.h"
#include "ensino/frameatividade.h"
#include "ensino/registroprereq.h"
#include "frame/formancestral.h"
#include "frame/salvamento.h"
#include "platform/db/sql.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace ensino {

TAbaPreRequisito::TAbaPreRequisito(TFrameAtividade& frame)
    : TAbaRegistro(&frame), m_frame(frame), m_db(frame.Conexao())
{
    setObjectName(QStringLiteral("TabPreRequisito"));
    auto* v = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    v->addLayout(form);
    form->addRow(QStringLiteral("Período Início:"),
                 CampoComBotao(this, EditPeriodoInicio, BtPeriodoInicio, "EditPeriodoInicioPreReq",
                               "BtPeriodoInicioPreReq"));
    form->addRow(QStringLiteral("Período Fim:"),
                 CampoComBotao(this, EditPeriodoFim, BtPeriodoFim, "EditPeriodoFimPreReq",
                               "BtPeriodoFimPreReq"));
    m_componentes = new TComponentesPreReq(m_db, frame.variante(), true, this);
    v->addWidget(m_componentes, 1);
    BtHistorico = new QPushButton(QStringLiteral("Mostrar Histórico do Pré-Requisito"), this);
    BtHistorico->setObjectName(QStringLiteral("BtHistoricoPreReq"));
    auto* h = new QHBoxLayout;
    h->addStretch();
    h->addWidget(BtHistorico);
    v->addLayout(h);

    // escolhe sets the three parameters before it opens this search. Apos is exclusive and Desde
    // inclusive: with Apos 15 and Desde 8 the lowest code that can be offered is 16.
    LocalizaPeriodo = PesquisaPeriodo(
        m_db, this, "LocalizaPeriodoPreReq",
        QStringLiteral("WHERE PL.SiglaPeriodo = :Sigla AND PL.CodPeriodoLetivo > :Apos AND "
                       "PL.CodPeriodoLetivo >= :Desde"));
    connect(BtPeriodoInicio, &QToolButton::clicked, this, ui::reporting([this] { escolhe(true); }));
    connect(BtPeriodoFim, &QToolButton::clicked, this, ui::reporting([this] { escolhe(false); }));
    connect(BtHistorico, &QPushButton::clicked, this, ui::reporting([this] { historico(); }));
    habilita();
}

TAbaPreRequisito::~TAbaPreRequisito() = default;

// Period buttons and component list are on in opposite states: periods are picked while a set is
// written, components handled while browsing. It reads m_estado, so it has to run after each
// change of it.
void TAbaPreRequisito::habilita()
{
    const bool edita = m_estado != EstadoForm::Navegando;
    BtPeriodoInicio->setEnabled(edita);
    BtPeriodoFim->setEnabled(edita);
    m_componentes->Habilita(!edita);
    BtHistorico->setEnabled(!edita && m_frame.atividade().codigo != 0);
}

void TAbaPreRequisito::AtualizaBotoes() const
{
    if (!m_barra)
        return;
    if (m_estado != EstadoForm::Navegando) {
        m_barra->Estado_dos_Botoes(frame::BotoesBarra::emEdicao());
        return;
    }
    const bool tem = m_frame.atividade().codigo != 0;
    m_barra->Estado_dos_Botoes({.novo = frame::liga(m_direitos.novo && tem),
                                .excluir = frame::liga(m_direitos.excluir && m_tem),
                                .localizar = frame::Botao::Liga});
}

void TAbaPreRequisito::Carrega()
{
    const AtividadeMostrada& a = m_frame.atividade();
    // The latest set is the one with the highest start: of sets starting at 5 and 9 only 9 is
    // read. Columns are taken by position, so the two codes must stay ahead of ColunasPeriodos.
    const db::RowSet r = db::select(
        m_db,
        QStringLiteral("SELECT R.PeriodoLetivoInicio, R.PeriodoLetivoFim, ") + ColunasPeriodos() +
            QStringLiteral(" FROM PREREQPG R") + JuntaPeriodos(QStringLiteral("R")) +
            QStringLiteral("WHERE R.CodAtividadeEnsino = :A ORDER BY R.PeriodoLetivoInicio DESC "
                           "LIMIT 1"),
        {{QStringLiteral("A"), a.codigo}});
    // With no row everything falls to zero or empty. A null end also reads as 0, which Salva takes
    // as no end.
    m_tem = r.size() > 0;
    m_inicio = m_tem ? r.value(0, 0).toInt() : 0;
    m_fim = m_tem ? r.value(0, 1).toInt() : 0;
    m_lido = m_tem ? LeConjunto(m_db, a.codigo, m_inicio) : ConjuntoPreReq{};
    EditPeriodoInicio->setText(m_tem ? TextoDoPeriodo(r.value(0, 2), r.value(0, 3), r.value(0, 4))
                                     : QString());
    EditPeriodoFim->setText(m_tem ? TextoDoPeriodo(r.value(0, 5), r.value(0, 6), r.value(0, 7))
                                  : QString());
    m_componentes->Carrega(a.codigo, m_inicio, a.versao.orgao);
    m_estado = EstadoForm::Navegando;
    habilita();
}

bool TAbaPreRequisito::Novo()
{
    if (m_estado != EstadoForm::Navegando || m_frame.atividade().codigo == 0)
        return false;
    // Only the periods are emptied; m_lido keeps the set last read because Salva hands it to
    // NovoConjunto.
    m_inicio = m_fim = 0;
    EditPeriodoInicio->clear();
    EditPeriodoFim->clear();
    m_estado = EstadoForm::Inclusao;
    habilita();
    AtualizaBotoes();
    return true;
}

void TAbaPreRequisito::escolhe(bool inicio)
{
    const AtividadeMostrada& a = m_frame.atividade();
    // After every set's start and end; an end after the version's start.
    const db::RowSet r = db::select(
        m_db,
        QStringLiteral("SELECT MAX(PeriodoLetivoInicio), MAX(PeriodoLetivoFim) FROM PREREQPG "
                       "WHERE CodAtividadeEnsino = :A"),
        {{QStringLiteral("A"), a.codigo}});
    // MAX gives one row even without sets, its nulls read as 0. For sets 10 to 12 and 15 with no
    // end the maxima are 15 and 12, so a new start must be above 15. An end, with version start 8
    // and m_inicio 16, must be above 16; with no start picked yet, above 8.
    const int apos = inicio ? qMax(r.value(0, 0).toInt(), r.value(0, 1).toInt())
                            : qMax(a.versao.inicio, m_inicio);
    localiza::ParametrosPesquisa(*LocalizaPeriodo, {{QStringLiteral("Sigla"), a.sigla},
                                                    {QStringLiteral("Apos"), apos},
                                                    {QStringLiteral("Desde"), a.versao.inicio}});
    LocalizaPeriodo->Escolhe([&](db::DataSet& q) {
        const int codigo = int(q.field(QStringLiteral("CodPeriodoLetivo")).asInteger());
        (inicio ? m_inicio : m_fim) = codigo;
        (inicio ? EditPeriodoInicio : EditPeriodoFim)->setText(TextoPeriodo(m_db, codigo));
    });
}

bool TAbaPreRequisito::Salva()
{
    if (m_estado == EstadoForm::Navegando)
        return false;
    // Both refusals leave by db::Abort with m_estado untouched, so the insertion goes on with the
    // periods picked.
    if (m_inicio == 0) {
        ui::msg().warning(QStringLiteral("Período Início deve ser preenchido."));
        throw db::Abort();
    }
    // The search alone can't rule this out, as the end may be picked before the start: end 17 and
    // then start 20 is stopped here.
    if (m_fim != 0 && m_fim < m_inicio) {
        ui::msg().warning(QStringLiteral("Período Fim deve ser maior que Período Início"));
        throw db::Abort();
    }
    const qlonglong codigo = m_frame.atividade().codigo;
    SalvaPreReq(
        m_db, [&] { NovoConjunto(m_db, codigo, m_lido, m_inicio, m_fim); },
        [this] {
            Carrega();
            AtualizaBotoes();
        });
    return true;
}

bool TAbaPreRequisito::Exclui()
{
    if (m_estado != EstadoForm::Navegando)
        return false;
    if (!m_tem) {
        ui::msg().information(QStringLiteral("Não há itens para exclusão!"));
        return false;
    }
    if (ui::msg().show(ui::MessageKind::Question, QStringLiteral("Confirma Exclusão?"),
                       QMessageBox::Yes | QMessageBox::No, {}, QMessageBox::No) != QMessageBox::Yes)
        return false;
    // Deleted, the sets are read where the connection is back.
    const auto mostra = [this] {
        Carrega();
        AtualizaBotoes();
    };
    frame::ExcluiComoFeito(
        [&] {
            // m_lido is used before mostra, since Carrega overwrites it with the set that is now
            // the latest: with 5 and 9 stored, deleting 9 leaves 5 on show.
            ExcluiConjunto(m_db, m_frame.atividade().codigo, m_lido);
            mostra();
        },
        mostra, db::engineOf(m_db));
    return true;
}

void TAbaPreRequisito::Cancela()
{
    if (m_estado == EstadoForm::Navegando)
        return;
    Carrega();
    AtualizaBotoes();
}

void TAbaPreRequisito::Rele()
{
    Carrega();
    AtualizaBotoes();
}

// recusa stays empty even on false, the question having told the person already. Yes drops the
// unsaved set by rereading.
bool TAbaPreRequisito::PodeSair(QString& recusa)
{
    recusa.clear();
    if (m_estado == EstadoForm::Navegando)
        return true;
    if (ui::msg().show(
            ui::MessageKind::Question,
            QStringLiteral("Você perderá as alterações feitas! \r\n                  \r\n"
                           "           Deseja Continuar?"),
            QMessageBox::Yes | QMessageBox::No, {}, QMessageBox::No) != QMessageBox::Yes)
        return false;
    Carrega();
    return true;
}

void TAbaPreRequisito::historico()
{
    const AtividadeMostrada& a = m_frame.atividade();
    if (a.codigo == 0)
        return;
    // The reference points at the frame's own activity, so the code is copied for use after the
    // window, whatever a reload does to that object.
    const qlonglong codigo = a.codigo;
    TFormHistPreReq janela(m_frame.contexto(), this);
    janela.Abre(codigo, a.versao.inicio);
    ui::DialogRunner::instance().run(janela);
    m_frame.CarregaAtividade(codigo);
    AtualizaBotoes();
}

} // namespace ensino
