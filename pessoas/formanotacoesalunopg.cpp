#include "pessoas/formanotacoesalunopg.h"

#include "frame/dados.h"
#include "platform/db/clock.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/ui/messages.h"
#include "ui_formanotacoesalunopg.h"

#include <QPushButton>

namespace pessoas {

namespace {

// An owner text as a bound value: empty is null.
QVariant codigoOuNulo(const QString& texto)
{
    const QString t = texto.trimmed();
    return t.isEmpty() ? QVariant(QMetaType::fromType<qlonglong>()) : QVariant(t.toLongLong());
}

} // namespace

TFormAnotacoesAlunoPG::TFormAnotacoesAlunoPG(const frame::Contexto& contexto, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::TFormAnotacoesAlunoPG>()), m_contexto(contexto)
{
    setObjectName(QStringLiteral("FormAnotacoesAlunoPG"));
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Anotações"));
    setAttribute(Qt::WA_DeleteOnClose);
    ui::onClick(ui->BotaoIncluir, this, &TFormAnotacoesAlunoPG::Incluir);
    ui::onClick(ui->BotaoAlterar, this, &TFormAnotacoesAlunoPG::Alterar);
    ui::onClick(ui->BotaoSalvar, this, &TFormAnotacoesAlunoPG::Salvar);
    ui::onClick(ui->BotaoExcluir, this, &TFormAnotacoesAlunoPG::Excluir);
    ui::onClick(ui->BotaoCancelar, this, &TFormAnotacoesAlunoPG::Cancelar);
    habilita(true, false, false, false, false);
    ui->MemoAnotacao->setReadOnly(true);
    ui->LabelNome->hide();
    show();
}

TFormAnotacoesAlunoPG::~TFormAnotacoesAlunoPG() = default;

QString TFormAnotacoesAlunoPG::condicaoDono(QVariantMap& valores) const
{
    if (!CodExaminadorExterno.trimmed().isEmpty()) {
        valores.insert(QStringLiteral("Externo"), codigoOuNulo(CodExaminadorExterno));
        return QStringLiteral("A.CodExaminadorExterno = :Externo");
    }
    valores.insert(QStringLiteral("Pessoa"), codigoOuNulo(CodPessoa));
    if (!NrSeqAlunoCursoPG.trimmed().isEmpty()) {
        valores.insert(QStringLiteral("Seq"), codigoOuNulo(NrSeqAlunoCursoPG));
        return QStringLiteral("A.CodPessoa = :Pessoa AND A.NrSeqAlunoCursoPG = :Seq");
    }
    valores.insert(QStringLiteral("Seq"), codigoOuNulo(NrSeqAlunoDisciplinaPG));
    return QStringLiteral("A.CodPessoa = :Pessoa AND A.NrSeqAlunoDisciplinaPG = :Seq");
}

void TFormAnotacoesAlunoPG::habilita(bool incluir, bool alterar, bool excluir, bool salvar,
                                     bool cancelar)
{
    ui->BotaoIncluir->setEnabled(incluir);
    ui->BotaoAlterar->setEnabled(alterar);
    ui->BotaoExcluir->setEnabled(excluir);
    ui->BotaoSalvar->setEnabled(salvar);
    ui->BotaoCancelar->setEnabled(cancelar);
}

void TFormAnotacoesAlunoPG::AbreJanela()
{
    habilita(true, false, false, false, false);
    ui->MemoAnotacao->setReadOnly(true);
    QVariantMap valores;
    const QString dono = condicaoDono(valores);
    const db::RowSet notas =
        db::select(m_contexto.db,
                   QStringLiteral("SELECT A.NrSeqAnotacao, A.Anotacao, COALESCE(P.NomePessoa, "
                                  "E.NomePessoaExterna) AS NomePessoa FROM ANOTACAOPG A "
                                  "LEFT JOIN ADMINI.v_PESSOA P ON (A.CodPessoa = P.CodPessoa) "
                                  "LEFT JOIN PESSOAEXTERNAENSINO E ON (A.CodExaminadorExterno = "
                                  "E.CodPessoaExterna) WHERE ") +
                       dono + QStringLiteral(" ORDER BY A.NrSeqAnotacao"),
                   valores);
    m_existe = !notas.isEmpty();
    if (!m_existe) {
        // The memo fills the window.
        ui->LabelNome->hide();
        ui->MemoAnotacao->clear();
        return;
    }
    habilita(false, true, true, false, false);
    ui->LabelNome->setText(QStringLiteral("Aluno: ") + notas.text(0, QStringLiteral("NomePessoa")));
    ui->LabelNome->show();
    ui->MemoAnotacao->setPlainText(notas.text(0, QStringLiteral("Anotacao")));
}

void TFormAnotacoesAlunoPG::editaMemo()
{
    ui->MemoAnotacao->setReadOnly(false);
    ui->MemoAnotacao->setFocus();
}

void TFormAnotacoesAlunoPG::Incluir()
{
    habilita(false, false, false, true, true);
    ui->MemoAnotacao->clear();
    editaMemo();
}

void TFormAnotacoesAlunoPG::Alterar()
{
    habilita(false, false, false, true, true);
    editaMemo();
}

void TFormAnotacoesAlunoPG::Salvar()
{
    const QString texto = ui->MemoAnotacao->toPlainText();
    const QVariant usuario =
        m_contexto.usuario ? codigoOuNulo(m_contexto.usuario->CodPessoa) : codigoOuNulo(QString());
    // A failed save is rolled back whole and said in the program's words;
    // the window then shows the note as stored.
    ui::reportErrors([&] {
        db::Save gravacao(m_contexto.db);
        gravacao.retryOnDuplicateKey();
        gravacao.run([&] {
            const QDateTime agora = db::Clock::nowOn(m_contexto.db);
            QVariantMap valores;
            const QString dono = condicaoDono(valores);
            if (m_existe) {
                valores.insert(QStringLiteral("Texto"), texto);
                valores.insert(QStringLiteral("Usuario"), usuario);
                valores.insert(QStringLiteral("Agora"), agora);
                // Every note of the owner takes the text.
                db::exec(m_contexto.db,
                         QStringLiteral("UPDATE ANOTACAOPG SET Anotacao = :Texto, "
                                        "UsuarioUltimaAtu = :Usuario, DataHoraUltimaAtu = :Agora "
                                        "WHERE NrSeqAnotacao IN (SELECT A.NrSeqAnotacao FROM "
                                        "ANOTACAOPG A WHERE ") +
                             dono + QLatin1Char(')'),
                         valores);
                return;
            }
            const qlonglong chave = frame::MaxCodigo(m_contexto.db, QStringLiteral("NrSeqAnotacao"),
                                                     QStringLiteral("ANOTACAOPG")) +
                                    1;
            db::exec(m_contexto.db,
                     QStringLiteral("INSERT INTO ANOTACAOPG (NrSeqAnotacao, CodPessoa, "
                                    "NrSeqAlunoCursoPG, NrSeqAlunoDisciplinaPG, "
                                    "CodExaminadorExterno, Anotacao, UsuarioUltimaAtu, "
                                    "DataHoraUltimaAtu) VALUES (:Chave, :Pessoa, :Curso, "
                                    ":Disciplina, :Externo, :Texto, :Usuario, :Agora)"),
                     {{QStringLiteral("Chave"), chave},
                      {QStringLiteral("Pessoa"), codigoOuNulo(CodPessoa)},
                      {QStringLiteral("Curso"), codigoOuNulo(NrSeqAlunoCursoPG)},
                      {QStringLiteral("Disciplina"), codigoOuNulo(NrSeqAlunoDisciplinaPG)},
                      {QStringLiteral("Externo"), codigoOuNulo(CodExaminadorExterno)},
                      {QStringLiteral("Texto"), texto},
                      {QStringLiteral("Usuario"), usuario},
                      {QStringLiteral("Agora"), agora}});
        });
    });
    AbreJanela();
}

void TFormAnotacoesAlunoPG::Excluir()
{
    const auto resposta = ui::msg().show(
        ui::MessageKind::Warning,
        QStringLiteral("Tem certeza que deseja EXCLUIR as anotações do(a) Aluno(a)?"),
        QMessageBox::Yes | QMessageBox::No, QStringLiteral("Avisos Importantes!"), QMessageBox::No);
    if (resposta == QMessageBox::Yes) {
        ui::reportErrors([&] {
            db::save(m_contexto.db, [&] {
                QVariantMap valores;
                const QString dono = condicaoDono(valores);
                db::exec(m_contexto.db,
                         QStringLiteral("DELETE FROM ANOTACAOPG WHERE NrSeqAnotacao IN (SELECT "
                                        "A.NrSeqAnotacao FROM ANOTACAOPG A WHERE ") +
                             dono + QLatin1Char(')'),
                         valores);
            });
        });
    }
    AbreJanela();
}

void TFormAnotacoesAlunoPG::Cancelar()
{
    AbreJanela();
}

} // namespace pessoas
