/*
 * Sets the minimum and current versions of the system and, when an installer has been loaded,
 * stores that program with its signature. The constructor shows the stored values.
 * BitBtnCarregarArquivoClick only keeps the installer in memory; BitBtnOkClick checks the versions
 * and the signature, asks for confirmation and calls grava, which does the writing. m_carregado
 * tells these steps whether m_programa and m_assinatura hold an installer to publish.
 */
#include "seguranca/formsegversao.h"

#include "frame/sessao.h"
#include "frame/verificaerro.h"
#include "platform/db/clock.h"
#include "platform/db/sql.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "platform/util/product.h"
#include "platform/util/signature.h"
#include "ui_formsegversao.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace seguranca {

namespace {

using ui::msg;

QString sistema()
{
    return QLatin1String(util::kSystemCode);
}

} // namespace

TFormSegVersao::TFormSegVersao(const QSqlDatabase& database, QString chavePublica,
                               QString responsavel, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormSegVersao>()), m_db(database),
      m_chavePublica(std::move(chavePublica)), m_responsavel(std::move(responsavel))
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormSegVersao"));
    const db::Params p{{QStringLiteral("Sistema"), sistema()}};
    // The first row by application code stands for the whole system, since grava writes the same
    // two versions to each of its applications.
    const db::RowSet versoes =
        db::select(m_db,
                   QStringLiteral("SELECT nr_versao_minima, nr_versao_atual FROM ADMINI.aplicacao "
                                  "WHERE cd_sistema = :Sistema ORDER BY cd_aplicacao"),
                   p);
    // With no application registered there is no row to read, and the version edits keep their
    // initial content.
    if (!versoes.isEmpty()) {
        ui->MaskEditVersaoMinima->setText(frame::versaoComPonto(versoes.value(0, 0).toString()));
        ui->MaskEditVersaoAtual->setText(frame::versaoComPonto(versoes.value(0, 1).toString()));
    }
    // Kept as read, besides being shown, so that grava can tell an untouched reason from an edited
    // one.
    m_motivoLido = db::selectValue(m_db,
                                   QStringLiteral("SELECT MotivoAtualizacao FROM "
                                                  "ADMINI.sistemaversao WHERE cd_sistema = "
                                                  ":Sistema"),
                                   p);
    ui->DBMemoMotivo->setPlainText(m_motivoLido.toString());

    connect(ui->BitBtnCarregarArquivo, &QPushButton::clicked, this,
            [this] { ui::reportErrors([this] { BitBtnCarregarArquivoClick(); }); });
    connect(ui->BitBtnOk, &QPushButton::clicked, this,
            [this] { ui::reportErrors([this] { BitBtnOkClick(); }); });
    connect(ui->BitBtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TFormSegVersao::~TFormSegVersao()
{
    // Runs while ui still exists, because members are destroyed only after the destructor's body.
    ui::detachChildren(*this);
}

// Takes an installer into memory after checking that a key, a signature and a readable program
// exist. Whether the signature matches is left to BitBtnOkClick, because the version it covers may
// still be typed after loading.
void TFormSegVersao::BitBtnCarregarArquivoClick()
{
    const QString arquivo = ui::FileDialogProvider::instance().openFileName(
        QStringLiteral("Abrir"), QStringLiteral("SetupTrelmo.exe"),
        QStringLiteral("Programa de instalação (*.exe)"));
    // An empty name means that the user cancelled; an installer loaded earlier stays loaded.
    if (arquivo.isEmpty())
        return;
    // Every station runs what is published here: without the key that they
    // verify with, or without the publisher's signature, nothing is taken.
    if (util::readPublicKey(m_chavePublica).isEmpty()) {
        msg().error(QStringLiteral("Não há chave pública de atualização configurada "
                                   "([Atualizacao] ChavePublica).\nO instalador não pode ser "
                                   "publicado."));
        return;
    }
    // The signature is expected beside the installer with the suffix added to the full name:
    // SetupTrelmo.exe needs SetupTrelmo.exe.sig.
    const QString arquivoAssinatura = arquivo + QStringLiteral(".sig");
    const QByteArray assinatura = util::readSignature(arquivoAssinatura);
    if (assinatura.isEmpty()) {
        msg().error(
            QStringLiteral("A assinatura do instalador não foi encontrada ou é inválida:\n%1")
                .arg(arquivoAssinatura));
        return;
    }
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        msg().error(QStringLiteral("Não foi possível ler o arquivo:\n%1").arg(arquivo));
        return;
    }
    const QByteArray programa = f.readAll();
    // readAll can return part of the file when reading fails, so a non-empty result is not enough
    // and the error state is checked too.
    if (programa.isEmpty() || f.error() != QFileDevice::NoError) {
        msg().error(QStringLiteral("Não foi possível ler o arquivo:\n%1").arg(arquivo));
        return;
    }
    // The members change only after every check has passed, so a failed attempt leaves the
    // previous program and signature together as a pair.
    m_programa = programa;
    m_assinatura = assinatura;
    m_carregado = true;
    ui->LabelArquivo->setText(QFileInfo(arquivo).fileName());
}

// The result stays text so that leading zeros survive: "012.345" becomes "012345". A negative
// result from numeroDaVersao marks the input as unusable.
QString TFormSegVersao::versaoDigitada(QLineEdit* edit, const QString& nome)
{
    const QString digitos = edit->text().remove(QLatin1Char('.')).trimmed();
    if (frame::numeroDaVersao(digitos) >= 0)
        return digitos;
    msg().error(QStringLiteral("A versão %1 deve ter seis dígitos (000.000).").arg(nome));
    edit->setFocus();
    return {};
}

// The signed message joins the system, the version and the program bytes, so a signature made for
// 001.002 does not verify when the current version typed is 001.003. The key file is read again
// here, not kept from the time of loading.
bool TFormSegVersao::assinaturaConfere(const QString& versao) const
{
    return util::verifyDetached(util::installerMessage(sistema(), versao, m_programa), m_assinatura,
                                util::readPublicKey(m_chavePublica));
}

void TFormSegVersao::BitBtnOkClick()
{
    const QString minima = versaoDigitada(ui->MaskEditVersaoMinima, QStringLiteral("mínima"));
    // The message has already been shown and the edit focused, so the dialog just stays open for a
    // correction.
    if (minima.isEmpty())
        return;
    const QString atual = versaoDigitada(ui->MaskEditVersaoAtual, QStringLiteral("atual"));
    if (atual.isEmpty())
        return;
    // The signature covers the version the installer is published as.
    if (m_carregado && !assinaturaConfere(atual)) {
        msg().error(QStringLiteral("A assinatura do instalador não confere com a chave pública "
                                   "configurada para a versão %1.\nNada foi gravado.")
                        .arg(frame::versaoComPonto(atual)));
        return;
    }
    if (msg().question(QStringLiteral("Confirma alteração da Versão do Sistema?"),
                       QStringLiteral("Confirmação")))
        grava(minima, atual);
    accept();
}

// Writes the versions to every application of the system and, if an installer is loaded, its
// publication too. Both go through a single SalvaPeloAto call. The versions must already have
// passed versaoDigitada, as they are not checked again.
void TFormSegVersao::grava(const QString& minima, const QString& atual)
{
    const QString sis = sistema();
    frame::SalvaPeloAto(m_db, db::UpdateKind::Modify, [&] {
        // Written without the check: a setting, last writer wins: the
        // versions the administrator publishes for the system.
        db::exec(m_db,
                 QStringLiteral("UPDATE ADMINI.aplicacao SET nr_versao_minima = :Min, "
                                "nr_versao_atual = :Atual WHERE cd_sistema = :Sistema"),
                 {{QStringLiteral("Min"), minima},
                  {QStringLiteral("Atual"), atual},
                  {QStringLiteral("Sistema"), sis}});
        // Date, reason and responsible user belong to a publication, so the sistemaversao row is
        // touched only when there is a program to store.
        if (m_carregado) {
            // The UPDATE and the INSERT share these values, so whichever one makes the row stores
            // the same date, reason and program.
            const db::Params p{
                {QStringLiteral("Sistema"), sis},
                {QStringLiteral("Atual"), atual},
                {QStringLiteral("Data"), db::Clock::nowOn(m_db)},
                // A reason left as shown is written as read.
                {QStringLiteral("Motivo"), ui::showsValue(ui->DBMemoMotivo, m_motivoLido)
                                               ? m_motivoLido
                                               : QVariant(ui->DBMemoMotivo->toPlainText())},
                {QStringLiteral("Responsavel"), m_responsavel},
                {QStringLiteral("Programa"), m_programa},
                {QStringLiteral("Assinatura"), m_assinatura}};
            // Written without the check: a setting, last writer wins: the
            // system's latest publication and why it was made.
            const int gravadas = db::exec(
                m_db,
                QStringLiteral(
                    "UPDATE ADMINI.sistemaversao SET nr_versao_atual = :Atual, "
                    "DataLiberacao = :Data, MotivoAtualizacao = :Motivo, "
                    "ResponsavelAtualizacao = :Responsavel, ProgramaExecutavel = :Programa, "
                    "AssinaturaPrograma = :Assinatura WHERE cd_sistema = :Sistema"),
                p);
            // The first version published for the system makes its row.
            if (gravadas == 0)
                db::exec(
                    m_db,
                    QStringLiteral("INSERT INTO ADMINI.sistemaversao (cd_sistema, nr_versao_atual, "
                                   "DataLiberacao, MotivoAtualizacao, ResponsavelAtualizacao, "
                                   "ProgramaExecutavel, AssinaturaPrograma) VALUES (:Sistema, "
                                   ":Atual, :Data, :Motivo, :Responsavel, :Programa, :Assinatura)"),
                    p);
        }
    });
    // Reached only if no exception leaves the save. After a failure the installer therefore stays
    // loaded for another attempt.
    m_carregado = false;
}

} // namespace seguranca
