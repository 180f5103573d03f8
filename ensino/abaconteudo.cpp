/*
 * Shows and edits the syllabus of the activity loaded in the frame: four texts and a start and end
 * period held as codes, with 0 for none. Carrega reads the row to show, keeps it in m_lido and
 * returns the tab to browsing. Novo and Altera only change m_estado and the fields, and habilita
 * turns that state into enabled controls. Salva checks the fields, passes them to NovoConteudo in
 * both cases and loads again. A new activity arrives through IniciaPrimeiro once the data tab has
 * saved it, and giving up that first syllabus deletes the activity too.
 */
#include "ensino/abaconteudo.h"

#include "components/localiza/pesquisa.h"
#include "ensino/abadadosatividade.h"
#include "ensino/camposperiodo.h"
#include "ensino/formhistoricoconteudo.h"
#include "ensino/frameatividade.h"
#include "ensino/registroatividade.h"
#include "frame/controles.h"
#include "frame/formancestral.h"
#include "platform/db/sql.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace ensino {

// The field and button members start as null and are filled here, so the connections and the
// closing habilita call have to come after the widgets are built.
TAbaConteudo::TAbaConteudo(TFrameAtividade& frame)
    : TAbaRegistro(&frame), m_frame(frame), m_db(frame.Conexao())
{
    setObjectName(QStringLiteral("TabConteudo"));
    auto* v = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    v->addLayout(form);
    form->addRow(QStringLiteral("Periodo Letivo Início:"),
                 CampoComBotao(this, EditPeriodoInicio, BtPeriodoInicio,
                               "EditPeriodoInicioConteudo", "BtPeriodoInicioConteudo"));
    form->addRow(QStringLiteral("Periodo Letivo Fim:"),
                 CampoComBotao(this, EditPeriodoFim, BtPeriodoFim, "EditPeriodoFimConteudo",
                               "BtPeriodoFimConteudo"));
    auto* textos = new QTabWidget(this);
    textos->setObjectName(QStringLiteral("PageControlConteudo"));
    // The table holds the addresses of the members, so the loop can create each editor and store
    // it in its own member.
    const std::pair<QPlainTextEdit**, std::pair<const char*, const char*>> memos[] = {
        {&MemoBibliografia, {"MemoBibliografia", "Bibliografia"}},
        {&MemoConteudo, {"MemoConteudo", "Conteúdo Programático"}},
        {&MemoAvaliacao, {"MemoAvaliacao", "Avaliação"}},
        {&MemoMetodoTrabalho, {"MemoMetodoTrabalho", "Método de Trabalho"}}};
    for (const auto& [memo, nomes] : memos) {
        *memo = new QPlainTextEdit(textos);
        (*memo)->setObjectName(QString::fromLatin1(nomes.first));
        textos->addTab(*memo, QString::fromUtf8(nomes.second));
        AbreComDuploClique(m_frame, *this, *memo, QString::fromUtf8(nomes.second));
        MenuDeTexto(*memo);
    }
    v->addWidget(textos, 1);
    BtHistorico =
        new QPushButton(QStringLiteral("Mostrar Histórico do Conteúdo Programático"), this);
    BtHistorico->setObjectName(QStringLiteral("BtHistoricoConteudo"));
    auto* h = new QHBoxLayout;
    h->addStretch();
    h->addWidget(BtHistorico);
    v->addLayout(h);

    // Sigla and Desde get their values in escolhe before each search. The query has a fixed >=, so
    // a strict bound has to come from the value of Desde.
    LocalizaPeriodo = PesquisaPeriodo(
        m_db, this, "LocalizaPeriodoConteudo",
        QStringLiteral("WHERE PL.SiglaPeriodo = :Sigla AND PL.CodPeriodoLetivo >= :Desde"));
    connect(BtPeriodoInicio, &QToolButton::clicked, this, ui::reporting([this] { escolhe(true); }));
    connect(BtPeriodoFim, &QToolButton::clicked, this, ui::reporting([this] { escolhe(false); }));
    connect(BtHistorico, &QPushButton::clicked, this, ui::reporting([this] { historico(); }));
    habilita();
}

// Defined here because the header only forward-declares TLocalizaBDDialog, and unique_ptr needs
// the complete type to delete it.
TAbaConteudo::~TAbaConteudo() = default;

QString TAbaConteudo::FiltroPeriodoConteudo() const
{
    return m_estado == EstadoForm::Inclusao ? QStringLiteral("and (PL.CodPeriodoLetivo>=")
                                            : QStringLiteral("and (PL.CodPeriodoLetivo>");
}

// Has to run after each change of m_estado or of the shown activity. The texts become read-only
// rather than disabled, so they can still be selected and copied while browsing.
void TAbaConteudo::habilita()
{
    const bool edita = m_estado != EstadoForm::Navegando;
    for (QPlainTextEdit* m : {MemoBibliografia, MemoConteudo, MemoAvaliacao, MemoMetodoTrabalho})
        m->setReadOnly(!edita);
    BtPeriodoInicio->setEnabled(edita);
    // A new version of a discipline's syllabus keeps its end open.
    BtPeriodoFim->setEnabled(m_estado == EstadoForm::Inclusao ||
                             (m_estado == EstadoForm::Edicao && !m_frame.variante().disciplina));
    BtHistorico->setEnabled(!edita && m_frame.atividade().codigo != 0);
}

void TAbaConteudo::AtualizaBotoes() const
{
    mostraBotoes(m_frame.atividade().codigo != 0, m_tem, frame::Botao::Liga);
}

// Columns are read by position: 0 and 1 are the period codes, 2 to 5 the texts in the order of
// memos, 6 to 8 the parts of the start period and 9 to 11 those of the end. A change to the SELECT
// list has to be followed in these reads. Without a row the codes become 0 and the fields are
// emptied.
void TAbaConteudo::Carrega()
{
    const AtividadeMostrada& a = m_frame.atividade();
    // A discipline shows its latest syllabus; a seminar the one that ends
    // where the activity ends.
    QString sql = QStringLiteral("SELECT C.PeriodoLetivoInicio, C.PeriodoLetivoFim, "
                                 "C.Bibliografia, C.Conteudo, C.Avaliacao, C.MetodoTrabalho, ") +
                  ColunasPeriodos() + QStringLiteral(" FROM CONTEUDOPROGRAMATICO C") +
                  JuntaPeriodos(QStringLiteral("C")) +
                  QStringLiteral("WHERE C.CodAtividadeEnsino = :A ");
    // An activity still open has end 0 here but NULL in the table, and = does not match NULL in
    // SQL, hence the separate IS NULL case.
    if (m_frame.variante().disciplina)
        sql += QStringLiteral("ORDER BY C.PeriodoLetivoInicio DESC LIMIT 1");
    else if (a.versao.fim == 0)
        sql += QStringLiteral("AND C.PeriodoLetivoFim IS NULL");
    else
        sql += QStringLiteral("AND C.PeriodoLetivoFim = :F");
    const db::RowSet r = db::select(
        m_db, sql, {{QStringLiteral("A"), a.codigo}, {QStringLiteral("F"), a.versao.fim}});
    m_tem = r.size() > 0;
    // Read again by its start period, so that m_lido is the stored syllabus Salva and Exclui work
    // from.
    m_lido = m_tem ? LeConteudo(m_db, a.codigo, r.value(0, 0).toInt()) : ConteudoProgramatico{};
    m_inicio = m_tem ? r.value(0, 0).toInt() : 0;
    m_fim = m_tem ? r.value(0, 1).toInt() : 0;
    ui::mostraTexto(EditPeriodoInicio,
                    m_tem ? TextoDoPeriodo(r.value(0, 6), r.value(0, 7), r.value(0, 8))
                          : QString());
    ui::mostraTexto(EditPeriodoFim,
                    m_tem ? TextoDoPeriodo(r.value(0, 9), r.value(0, 10), r.value(0, 11))
                          : QString());
    const QList<QPlainTextEdit*> memos{MemoBibliografia, MemoConteudo, MemoAvaliacao,
                                       MemoMetodoTrabalho};
    for (int i = 0; i < memos.size(); ++i)
        ui::mostraTexto(memos[i], m_tem ? r.value(0, 2 + i).toString() : QString());
    m_estado = EstadoForm::Navegando;
    habilita();
}

bool TAbaConteudo::Novo()
{
    if (m_estado != EstadoForm::Navegando || m_frame.atividade().codigo == 0)
        return false;
    // The texts shown are the new row's start.
    m_inicio = m_fim = 0;
    EditPeriodoInicio->clear();
    EditPeriodoFim->clear();
    m_estado = EstadoForm::Inclusao;
    habilita();
    AtualizaBotoes();
    BtPeriodoInicio->setFocus();
    return true;
}

void TAbaConteudo::IniciaPrimeiro(int inicio)
{
    auto* janela = &m_frame.janela();
    janela->MostraPagina(this);
    for (QPlainTextEdit* m : {MemoBibliografia, MemoConteudo, MemoAvaliacao, MemoMetodoTrabalho})
        m->clear();
    // Novo zeroes m_inicio and clears the start field, so the given start is set after it. The
    // texts are emptied before because Novo keeps those shown.
    Novo();
    m_inicio = inicio;
    EditPeriodoInicio->setText(TextoPeriodo(m_db, inicio));
}

// The texts and m_lido stay as shown, but both periods are cleared, so a start has to be chosen
// again before Salva accepts the change.
bool TAbaConteudo::Altera()
{
    const AtividadeMostrada& a = m_frame.atividade();
    if (m_estado != EstadoForm::Navegando || a.codigo == 0 || !m_tem)
        return false;
    if (a.versao.fim != 0) {
        ui::msg().information(
            QStringLiteral("Não é possivel alterar uma Atividade de Ensino com Data de Fim "
                           "preenchida!"));
        return false;
    }
    m_inicio = m_fim = 0;
    EditPeriodoInicio->clear();
    EditPeriodoFim->clear();
    m_estado = EstadoForm::Edicao;
    habilita();
    AtualizaBotoes();
    return true;
}

void TAbaConteudo::escolhe(bool inicio)
{
    const AtividadeMostrada& a = m_frame.atividade();
    const QString sigla =
        db::selectValue(m_db,
                        QStringLiteral("SELECT PL.SiglaPeriodo FROM PROGRAMAPG P JOIN "
                                       "PERIODOLETIVO PL ON PL.CodPeriodoLetivo = "
                                       "P.PeriodoLetivoPrograma WHERE P.CodOrgao = :O"),
                        {{QStringLiteral("O"), a.versao.orgao}})
            .toString();
    // The latest syllabus start, else the first version's start.
    int limite = db::selectValue(m_db,
                                 QStringLiteral("SELECT MAX(PeriodoLetivoInicio) FROM "
                                                "CONTEUDOPROGRAMATICO WHERE CodAtividadeEnsino = "
                                                ":A"),
                                 {{QStringLiteral("A"), a.codigo}})
                     .toInt();
    // MAX over no rows gives NULL, which reads as 0; the activity then has no syllabus yet.
    if (limite == 0)
        limite = db::selectValue(m_db,
                                 QStringLiteral("SELECT MIN(PeriodoLetivoInicio) FROM "
                                                "DISCIPLINATEMPORAL WHERE CodAtividadeEnsino = :A"),
                                 {{QStringLiteral("A"), a.codigo}})
                     .toInt();
    // Codes are integers, so a strict bound becomes limit + 1: with a latest start of 40,
    // inserting offers codes from 40 and editing from 41.
    const bool desdeOLimite = FiltroPeriodoConteudo().contains(QLatin1String(">="));
    localiza::ParametrosPesquisa(*LocalizaPeriodo,
                                 {{QStringLiteral("Sigla"), sigla},
                                  {QStringLiteral("Desde"), desdeOLimite ? limite : limite + 1}});
    // The callback holds locals by reference, so it may only run before Escolhe returns. The code
    // and its text are set together, which lets Salva test the text alone.
    LocalizaPeriodo->Escolhe([&](db::DataSet& q) {
        const int codigo = int(q.field(QStringLiteral("CodPeriodoLetivo")).asInteger());
        (inicio ? m_inicio : m_fim) = codigo;
        (inicio ? EditPeriodoInicio : EditPeriodoFim)->setText(TextoPeriodo(m_db, codigo));
    });
}

bool TAbaConteudo::Salva()
{
    if (m_estado == EstadoForm::Navegando)
        return false;
    // The first empty field ends the save with db::Abort before anything is written, and the tab
    // stays in its editing state.
    const std::pair<QWidget*, const char*> obrigatorios[] = {
        {MemoBibliografia, "Bibliografia"},
        {MemoConteudo, "Conteúdo Programático"},
        {MemoAvaliacao, "Avaliação"},
        {MemoMetodoTrabalho, "Método de Trabalho"},
        {EditPeriodoInicio, "Período Letivo Inicio"}};
    for (const auto& [controle, titulo] : obrigatorios)
        if (frame::VerificaPreenchimento(controle, QString::fromUtf8(titulo),
                                         ui::MessageKind::Warning, QMessageBox::Ok) != -1)
            throw db::Abort();
    // An end of 0 is open and is not compared. Otherwise the codes give the order: start 12 with
    // end 10 is refused.
    if (m_fim != 0 && m_inicio > m_fim) {
        ui::msg().warning(QStringLiteral("Periodo Letivo de Inicio deve ser menor do que Periodo "
                                         "Letivo de Fim! Verifique."));
        throw db::Abort();
    }
    AtividadeMostrada& a = m_frame.atividade();
    ConteudoProgramatico c;
    c.atividade = a.codigo;
    c.inicio = m_inicio;
    c.fim = m_fim;
    c.bibliografia = MemoBibliografia->toPlainText();
    c.conteudo = MemoConteudo->toPlainText();
    c.avaliacao = MemoAvaliacao->toPlainText();
    c.metodoTrabalho = MemoMetodoTrabalho->toPlainText();
    // The syllabus shown is the one the new one follows.
    c.lida = m_lido.lida;
    // Counted in the table because m_tem does not answer this: for a seminar it only tells whether
    // a syllabus with the activity's own end exists.
    const bool primeiro =
        db::selectValue(m_db,
                        QStringLiteral("SELECT COUNT(*) FROM CONTEUDOPROGRAMATICO WHERE "
                                       "CodAtividadeEnsino = :A"),
                        {{QStringLiteral("A"), a.codigo}})
            .toInt() == 0;
    NovoConteudo(m_db, c, primeiro);
    // With its first syllabus stored the activity is complete: a later Cancela no longer deletes
    // it, and Exclui in the data tab asks before deleting.
    a.primeiroConteudo = false;
    a.novaAtividade = false;
    Carrega();
    AtualizaBotoes();
    return true;
}

void TAbaConteudo::Cancela()
{
    if (m_estado == EstadoForm::Navegando)
        return;
    AtividadeMostrada& a = m_frame.atividade();
    // The data tab has already stored the activity, so giving up its first syllabus means deleting
    // it. Any answer but Yes leaves the entry as it was. The question is asked here, which is why
    // the delete that follows asks nothing.
    if (m_estado == EstadoForm::Inclusao && a.primeiroConteudo) {
        if (ui::msg().show(
                ui::MessageKind::Question,
                QStringLiteral("Os dados da disciplina antes inseridos serão perdidos!\r\n"
                               "Deseja continuar?"),
                QMessageBox::Yes | QMessageBox::No, {}, QMessageBox::No) != QMessageBox::Yes)
            return;
        m_estado = EstadoForm::Navegando;
        m_frame.janela().MostraPagina(m_frame.PaginaDados());
        m_frame.Dados()->ExcluiSemPergunta();
        return;
    }
    Carrega();
    AtualizaBotoes();
}

void TAbaConteudo::Rele()
{
    Carrega();
    AtualizaBotoes();
}

bool TAbaConteudo::Exclui()
{
    if (m_estado != EstadoForm::Navegando || !m_tem)
        return false;
    if (ui::msg().show(ui::MessageKind::Question, QStringLiteral("Confirma Exclusão?"),
                       QMessageBox::Yes | QMessageBox::No, {}, QMessageBox::No) != QMessageBox::Yes)
        return false;
    // Takes the row as read by Carrega, not the text in the editors.
    ExcluiConteudo(m_db, m_lido);
    Carrega();
    AtualizaBotoes();
    return true;
}

// The activity is loaded again by its code after the window closes, so the tab shows whatever is
// stored by then.
void TAbaConteudo::historico()
{
    const qlonglong codigo = m_frame.atividade().codigo;
    if (codigo == 0)
        return;
    TFormHistoricoConteudo janela(m_frame.contexto(), this);
    janela.CarregaHistorico(codigo);
    ui::DialogRunner::instance().run(janela);
    m_frame.CarregaAtividade(codigo);
    AtualizaBotoes();
}

} // namespace ensino
