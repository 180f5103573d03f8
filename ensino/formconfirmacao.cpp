/*
 * Confirms and carries out the deletion of the last version of an activity's data or of its
 * syllabus. The constructor used fixes which of the two it is, inicio fills in the question, and
 * the yes button runs Sim, which deletes through the matching function and records the outcome in
 * Excluiu and ExcluiuAtividade.
 */
#include "ensino/formconfirmacao.h"

#include "ensino/registroatividade.h"
#include "platform/db/sql.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_formconfirmacao.h"

#include <QPushButton>

namespace ensino {

TFormConfirmacao::TFormConfirmacao(QSqlDatabase database, const VersaoAtividade& ultima,
                                   QWidget* parent)
    : TFormConfirmacao(std::move(database), Tabela::Atividade, parent)
{
    m_versao = ultima;
}

TFormConfirmacao::TFormConfirmacao(QSqlDatabase database, const ConteudoProgramatico& ultimo,
                                   QWidget* parent)
    : TFormConfirmacao(std::move(database), Tabela::Conteudo, parent)
{
    m_conteudo = ultimo;
}

TFormConfirmacao::TFormConfirmacao(QSqlDatabase database, Tabela tabela, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormConfirmacao>()), m_db(std::move(database)),
      m_tabela(tabela)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormConfirmacao"));
    // Accepted only tells that the yes button was used: Sim also returns without deleting when its
    // second question is declined, so the outcome is read from Excluiu.
    connect(ui->BtSim, &QPushButton::clicked, this, [this] {
        ui::reportErrors([this] { Sim(); });
        done(QDialog::Accepted);
    });
    connect(ui->BtNao, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

TFormConfirmacao::~TFormConfirmacao()
{
    ui::detachChildren(*this);
}

void TFormConfirmacao::inicio(const QString& texto)
{
    ui->Label1->setText(QStringLiteral("Você está excluíndo as características da disciplina"));
    ui->Label2->setText(QStringLiteral("do periodo ") + texto + QStringLiteral("!"));
    ui->Label3->setText(QStringLiteral("Confirma?"));
}

void TFormConfirmacao::Sim()
{
    if (m_tabela == Tabela::Conteudo) {
        ExcluiUltimoConteudo(m_db, m_conteudo);
        Excluiu = true;
        return;
    }
    // The count only decides whether to ask again, when this is the activity's one version; what
    // really went is taken from the result of the deletion.
    const int versoes = db::selectValue(m_db,
                                        QStringLiteral("SELECT COUNT(*) FROM DISCIPLINATEMPORAL "
                                                       "WHERE CodAtividadeEnsino = :A"),
                                        {{QStringLiteral("A"), m_versao.atividade}})
                            .toInt();
    if (versoes == 1 && !ui::MessageService::instance().question(
                            QStringLiteral("A Atividade será excluida!\r\nDeseja continuar?")))
        return;
    // Both flags are set after the deletion returns, so an exception leaves them false.
    ExcluiuAtividade = ExcluiUltimaVersao(m_db, m_versao) == VersaoExcluida::Atividade;
    Excluiu = true;
}

} // namespace ensino
