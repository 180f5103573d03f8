/*
 * Runs the teaching-activity window, which keeps one frame per kind of activity behind a tab, in
 * the order discipline, seminar, special topic. That order links the tabs, m_frames and kTipos, so
 * an index from one is used in the others. DefineTipoAtividade picks the visible tab and
 * AbreAtividade then loads into the frame m_tipo names, so a change of kind comes before the load.
 * Record commands go to the base class and the window's state is then copied from the shown tab,
 * also when the command throws.
 */
#include "ensino/formatividadeensino.h"

#include "components/localiza/localizabd.h"
#include "ensino/abadadosatividade.h"
#include "ensino/frameatividade.h"
#include "ensino/pesquisaatividade.h"
#include "platform/db/dataset.h"
#include "platform/ui/dialogs.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ensino {

namespace {

// Accepts the letter or the digit of a kind: '3' and kTopico both give 2. Anything else, '1'
// included, falls to 0, the discipline.
int indiceDoTipo(char tipo)
{
    switch (tipo) {
    case kSeminario:
    case '2':
        return 1;
    case kTopico:
    case '3':
        return 2;
    default:
        return 0;
    }
}

// The way back from index to letter; it must keep the order indiceDoTipo answers in.
const char kTipos[] = {kDisciplina, kSeminario, kTopico};

} // namespace

TFEscolhaAtividade::TFEscolhaAtividade(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FEscolhaAtividade"));
    setWindowTitle(QStringLiteral("Atividades de Ensino"));
    setFixedSize(450, 141);
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Escolha o Tipo da Atividade de Ensino"), this), 0,
                 Qt::AlignCenter);
    auto* h = new QHBoxLayout;
    const std::pair<const char*, const char*> botoes[] = {{"BtDisciplina", "Disciplina"},
                                                          {"BtSeminario", "Seminário"},
                                                          {"BtTopico", "Tópico Especial"}};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(botoes[i].second), this);
        b->setObjectName(QString::fromLatin1(botoes[i].first));
        // Copied into the lambda by value, because the loop is long over when a button is clicked.
        const QString tipo(QLatin1Char(kTipos[i]));
        connect(b, &QPushButton::clicked, this, [this, tipo] {
            // Set before accept(), so the caller finds it filled once the dialog returns; closed
            // in another way, it stays empty.
            TipoEscolhido = tipo;
            accept();
        });
        h->addWidget(b);
    }
    v->addLayout(h);
}

TFormAtividadeEnsino::TFormAtividadeEnsino(const frame::Contexto& contexto, QWidget* parent)
    : TFormAncestral(contexto, parent)
{
    setObjectName(QStringLiteral("FormAtividadeEnsino"));
    setWindowTitle(QStringLiteral("Atividade de Ensino - Disciplina"));
    // The same code PermNovo asks the user's rights for.
    SetIDENTIFICACAO(QStringLiteral("pg0029"));
    LocalizaHabilitado = true;
    auto* v = new QVBoxLayout(this);
    PageControlAtividade = new QTabWidget(this);
    PageControlAtividade->setObjectName(QStringLiteral("PageControlAtividade"));
    v->addWidget(PageControlAtividade);
    // These positions must match indiceDoTipo: 0 discipline, 1 seminar, 2 topic.
    m_frames[0] = new TFrameDisciplina(*this, PageControlAtividade);
    m_frames[1] = new TFrameSeminario(*this, PageControlAtividade);
    m_frames[2] = new TFrameTopico(*this, PageControlAtividade);
    const char* nomes[] = {"Disciplina", "Seminário", "Tópico Especial"};
    std::vector<frame::ParteRegistro> partes;
    for (int i = 0; i < 3; ++i) {
        PageControlAtividade->addTab(m_frames[i], QString::fromUtf8(nomes[i]));
        // Showing a page runs mudouDeAba, which is what keeps m_tipo in step with the tab.
        partes.push_back({.pagina = m_frames[i], .aoMostrar = [this] { mudouDeAba(); }});
    }
    DeclaraAbas(PageControlAtividade, std::move(partes),
                QStringLiteral("Você não pode mudar de Atividade de Ensino\r enquanto está "
                               "atualizando uma Atividade!"));
    for (TFrameAtividade* f : m_frames)
        DeclaraAbas(f->PageControl(), f->Partes(),
                    QStringLiteral("É necessário salvar antes de poder mudar de aba!"));
    resize(820, 600);
    MostraParte();
    FormCreate();
}

TFormAtividadeEnsino::~TFormAtividadeEnsino() = default;

bool TFormAtividadeEnsino::PermNovo() const
{
    return usuario().direitos(QStringLiteral("pg0029")).novo;
}

TFrameAtividade* TFormAtividadeEnsino::Frame(char tipo) const
{
    return m_frames[indiceDoTipo(tipo)];
}

TFrameAtividade* TFormAtividadeEnsino::FrameAtual() const
{
    // With no current tab Qt gives -1, which is raised to 0 so that the array is never read before
    // its start.
    return m_frames[qMax(0, PageControlAtividade->currentIndex())];
}

void TFormAtividadeEnsino::mudouDeAba()
{
    const int i = qMax(0, PageControlAtividade->currentIndex());
    m_tipo = kTipos[i];
    const char* legendas[] = {"Atividade de Ensino - Disciplina", "Atividade de Ensino - Seminário",
                              "Atividade de Ensino - Tópico Especial"};
    setWindowTitle(QString::fromUtf8(legendas[i]));
}

void TFormAtividadeEnsino::DefineTipoAtividade(const QString& tipo)
{
    // Just the first character counts, and an empty text means discipline.
    const int i = indiceDoTipo(tipo.isEmpty() ? 'D' : tipo.at(0).toLatin1());
    const char* sufixos[] = {" - Disciplina", " - Seminário", " - Tópico"};
    Escreve_na_TitleBar(QString::fromUtf8(sufixos[i]));
    for (int t = 0; t < 3; ++t)
        PageControlAtividade->setTabVisible(t, t == i);
    // m_tipo is not written here; it follows through mudouDeAba when the page is shown.
    MostraPagina(m_frames[i]);
}

void TFormAtividadeEnsino::AbreAtividade(qlonglong codigo)
{
    // The kind comes from m_tipo, not from the code, so opening another kind needs
    // DefineTipoAtividade first.
    const int i = indiceDoTipo(m_tipo);
    TFrameAtividade* f = m_frames[i];
    SelecionaPagina(f);
    f->CarregaAtividade(codigo);
    MostraParte();
    const char* legendas[] = {"Atividade de Ensino - Disciplina", "Atividade de Ensino - Seminário",
                              "Atividade de Ensino - Tópico"};
    setWindowTitle(QString::fromUtf8(legendas[i]));
    f->Dados()->AtualizaCarga();
}

void TFormAtividadeEnsino::RecarregaDisciplina(bool recarrega)
{
    // Works on the discipline frame whichever tab is shown.
    if (recarrega)
        m_frames[0]->CarregaAtividade(m_frames[0]->atividade().codigo);
}

void TFormAtividadeEnsino::sincroniza()
{
    frame::TAbaRegistro* aba = AbaPropria();
    if (!aba)
        return;
    if (aba->Estado() != Estado())
        AlteraEstadoForm(aba->Estado());
    // Done even when the states already agree.
    aba->AtualizaBotoes();
}

template <class Passo> void TFormAtividadeEnsino::eSincroniza(Passo passo)
{
    try {
        passo();
    } catch (...) {
        // A step that fails halfway may have moved the tab to another state, so the window is
        // aligned before the error goes on unchanged.
        sincroniza();
        throw;
    }
    sincroniza();
}

void TFormAtividadeEnsino::Salvamento()
{
    eSincroniza([this] { TFormAncestral::Salvamento(); });
}

void TFormAtividadeEnsino::Cancelamento()
{
    eSincroniza([this] { TFormAncestral::Cancelamento(); });
}

void TFormAtividadeEnsino::Inclusao()
{
    eSincroniza([this] { inclui(); });
}

void TFormAtividadeEnsino::inclui()
{
    if (FrameAtual()->emEdicao())
        return;
    if (PerguntaTipo) {
        // Cleared before asking, so the question comes once per request even if it is cancelled.
        PerguntaTipo = false;
        TFEscolhaAtividade escolha(this);
        if (ui::DialogRunner::instance().run(escolha) != QDialog::Accepted ||
            escolha.TipoEscolhido.isEmpty()) {
            // Any other close of the question closes the window.
            if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
                sub->close();
            else
                close();
            // Leaves before the base insertion; eSincroniza still aligns the window on the way
            // out.
            throw db::Abort();
        }
        DefineTipoAtividade(escolha.TipoEscolhido);
        AbreAtividade(0);
        // The new record starts on the data page, with no activity loaded (code 0).
        MostraPagina(FrameAtual()->PaginaDados());
    } else if (m_tipo != kDisciplina) {
        // Seminars and topics are read again before the base insertion; a discipline is not.
        FrameAtual()->CarregaAtividade(FrameAtual()->atividade().codigo);
    }
    TFormAncestral::Inclusao();
}

void TFormAtividadeEnsino::Alteracao()
{
    if (!FrameAtual()->emEdicao())
        eSincroniza([this] { TFormAncestral::Alteracao(); });
}

void TFormAtividadeEnsino::Exclusao()
{
    if (!FrameAtual()->emEdicao())
        eSincroniza([this] { TFormAncestral::Exclusao(); });
}

void TFormAtividadeEnsino::Localiza()
{
    std::optional<AtividadeEscolhida> escolhida =
        LocalizaAtividadeEnsino(Conexao(), usuario().EscopoTotal, {}, false);
    if (!escolhida || escolhida->novo)
        return;
    // Kind first, then load: the other order would read the code into the frame of the previous
    // kind.
    DefineTipoAtividade(escolhida->tipo);
    AbreAtividade(escolhida->codigo);
}

void TFormAtividadeEnsino::FormActivate()
{
    sincroniza();
    const char* sufixos[] = {" - Disciplina", " - Seminário", " - Tópico Especial"};
    Escreve_na_TitleBar(QString::fromUtf8(sufixos[indiceDoTipo(m_tipo)]));
}

void TFormAtividadeEnsino::FormClose()
{
    TFormAncestral::FormClose();
    // Takes away the suffix FormActivate wrote.
    Escreve_na_TitleBar({});
}

} // namespace ensino
