/*
 * Builds the period picker field and its search, and gives memos a long-text window and an editing
 * menu. Both AbreComDuploClique overloads create a DuploClique, an event filter owned by the memo,
 * and differ in the window they name as caller and in how they tell whether editing is on. The
 * filter asks that question at each double click, so the mode follows the state at that moment.
 */
#include "ensino/camposperiodo.h"

#include "components/localiza/pesquisa.h"
#include "ensino/frameatividade.h"
#include "ensino/historicoversoes.h"
#include "frame/abaregistro.h"
#include "frame/atividadeensinosumula.h"
#include "frame/formancestral.h"
#include "platform/ui/messages.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <functional>
#include <utility>

namespace ensino {

QWidget* CampoComBotao(QWidget* dono, QLineEdit*& edit, QToolButton*& botao, const char* nome,
                       const char* nomeBotao)
{
    auto* linha = new QWidget(dono);
    auto* h = new QHBoxLayout(linha);
    h->setContentsMargins(0, 0, 0, 0);
    // The caller may pass an edit of its own to be placed in the row; otherwise the pointer must
    // be null, because any other value is used as a widget.
    if (!edit)
        edit = new QLineEdit(linha);
    edit->setParent(linha);
    edit->setObjectName(QString::fromLatin1(nome));
    edit->setReadOnly(true);
    botao = new QToolButton(linha);
    botao->setObjectName(QString::fromLatin1(nomeBotao));
    botao->setText(QStringLiteral("..."));
    h->addWidget(edit);
    h->addWidget(botao);
    return linha;
}

std::unique_ptr<localiza::TLocalizaBDDialog> PesquisaPeriodo(const QSqlDatabase& database,
                                                             QObject* dono, const char* nome,
                                                             const QString& condicao)
{
    using localiza::Campo;
    // The condition goes between the join and the ordering, so it can refer to both PL and TP. The
    // letter and the code are fetched without being marked visible, which leaves them available to
    // whoever reads the chosen row.
    return localiza::CriaPesquisa(
        database, dono, nome, "Selecione o Período",
        {QStringLiteral("SELECT PL.CodPeriodoLetivo, PL.AnoPeriodo, PL.OrdemPeriodo, "
                        "PL.SiglaPeriodo, TP.DenominacaoTipoPeriodo FROM PERIODOLETIVO PL"),
         QStringLiteral("LEFT JOIN TIPOPERIODO TP ON TP.CodTipoPeriodo = PL.CodTipoPeriodo"),
         condicao, QStringLiteral("ORDER BY PL.CodPeriodoLetivo DESC")},
        {Campo("AnoPeriodo", "Ano")
             .tipo("INTEGER")
             .largura(60)
             .sql("PL.AnoPeriodo")
             .visivel()
             .consulta(),
         Campo("OrdemPeriodo", "Ordem")
             .tipo("INTEGER")
             .largura(50)
             .sql("PL.OrdemPeriodo")
             .visivel(),
         Campo("DenominacaoTipoPeriodo", "Tipo")
             .tipo("VARCHAR(81)")
             .largura(150)
             .sql("TP.DenominacaoTipoPeriodo")
             .visivel(),
         Campo("SiglaPeriodo").tipo("VARCHAR(1)").largura(5).sql("PL.SiglaPeriodo"),
         Campo("CodPeriodoLetivo").tipo("INTEGER").largura(10).sql("PL.CodPeriodoLetivo")});
}

} // namespace ensino

namespace ensino {

namespace {

// The window's long-text window for the memo: `chamador` the record
// window, or none and `dialogo` the dialog it is a window of. `editavel`
// answers whether the window or page the memo belongs to is editing: the
// memo itself cannot tell, its long-text window making it read-only.
class DuploClique : public QObject
{
public:
    // Being a child of the memo, the filter is destroyed with it and needs no other owner.
    DuploClique(const frame::Contexto& contexto, frame::TFormAncestral* chamador, QWidget* dialogo,
                QPlainTextEdit* memo, QString titulo, std::function<bool()> editavel)
        : QObject(memo), m_contexto(contexto), m_chamador(chamador), m_dialogo(dialogo),
          m_memo(memo), m_titulo(std::move(titulo)), m_editavel(std::move(editavel))
    {
        // Mouse events of a scroll area reach its viewport, so a filter on the memo itself would
        // miss the double click.
        memo->viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() != QEvent::MouseButtonDblClick)
            return QObject::eventFilter(objeto, evento);
        // An exception must not leave a Qt event handler, so the opening runs inside reportErrors.
        ui::reportErrors([this] {
            frame::TFAtividadeEnsinoSumula::Abre(
                m_contexto, m_chamador, m_dialogo,
                {.memo = m_memo,
                 .titulo = m_titulo,
                 .modo = m_editavel() ? frame::TFAtividadeEnsinoSumula::Editavel
                                      : frame::TFAtividadeEnsinoSumula::SoLeitura});
        });
        // The event is consumed, so the memo does not also select the word under the pointer.
        return true;
    }

private:
    // Held by value: one caller passes a local copy that is gone when its function returns.
    frame::Contexto m_contexto;
    frame::TFormAncestral* m_chamador;
    QWidget* m_dialogo;
    QPlainTextEdit* m_memo;
    QString m_titulo;
    std::function<bool()> m_editavel;
};

} // namespace

void AbreComDuploClique(TFrameAtividade& frame, const frame::TAbaRegistro& aba,
                        QPlainTextEdit* memo, const QString& titulo)
{
    // The page is captured by reference and must live as long as the memo. Any state other than
    // browsing counts as editing.
    new DuploClique(frame.contexto(), &frame.janela(), nullptr, memo, titulo,
                    [&aba] { return aba.Estado() != frame::EstadoForm::Navegando; });
}

void AbreComDuploClique(const frame::Contexto& contexto, THistoricoVersoes& dialogo,
                        QPlainTextEdit* memo, const QString& titulo)
{
    // A window of the dialog's own, outside the main window's area that the
    // dialog keeps from the person; the dialog keeps the toolbar off itself.
    frame::Contexto semBarra = contexto;
    // Only the copy loses the toolbar; the caller's context keeps its own.
    semBarra.barra = nullptr;
    new DuploClique(semBarra, nullptr, &dialogo, memo, titulo,
                    [&dialogo] { return dialogo.emEdicao(); });
}

// Call it once for a memo, since a second call would append the same four entries again.
void MenuDeTexto(QPlainTextEdit* memo)
{
    const std::pair<const char*, void (QPlainTextEdit::*)()> itens[] = {
        {"Recortar (Ctrl + X)", &QPlainTextEdit::cut},
        {"Copiar (Ctrl + C)", &QPlainTextEdit::copy},
        {"Colar (Ctrl + V)", &QPlainTextEdit::paste},
        {"Selecionar Tudo", &QPlainTextEdit::selectAll}};
    for (const auto& [texto, faz] : itens) {
        auto* acao = new QAction(QString::fromUtf8(texto), memo);
        // With the memo as receiver, the slot acts on it and the connection ends when it is
        // destroyed.
        QObject::connect(acao, &QAction::triggered, memo, faz);
        memo->addAction(acao);
    }
    // This policy shows the memo's own actions, in the order added, instead of the standard text
    // menu.
    memo->setContextMenuPolicy(Qt::ActionsContextMenu);
}

} // namespace ensino
