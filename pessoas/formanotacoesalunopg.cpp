#include "pessoas/formanotacoesalunopg.h"

#include "frame/dados.h"
#include "frame/salvamento.h"
#include "frame/verificaerro.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/holdasread.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "platform/util/validationerror.h"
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
      ui(std::make_unique<Ui::TFormAnotacoesAlunoPG>()), m_contexto(contexto), m_notas(contexto.db)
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

TFormAnotacoesAlunoPG::~TFormAnotacoesAlunoPG()
{
    ui::detachChildren(*this);
}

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
    // The notes are kept as read: a save compares each with what is stored.
    m_notas.close();
    m_notas.setSql(QStringLiteral("SELECT A.NrSeqAnotacao, A.Anotacao, A.UsuarioUltimaAtu, "
                                  "A.DataHoraUltimaAtu, COALESCE(P.NomePessoa, "
                                  "E.NomePessoaExterna) AS NomePessoa FROM ANOTACAOPG A "
                                  "LEFT JOIN ADMINI.v_PESSOA P ON (A.CodPessoa = P.CodPessoa) "
                                  "LEFT JOIN PESSOAEXTERNAENSINO E ON (A.CodExaminadorExterno = "
                                  "E.CodPessoaExterna) WHERE ") +
                   dono + QStringLiteral(" ORDER BY A.NrSeqAnotacao"));
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        m_notas.setParam(it.key(), it.value());
    m_notas.open();
    m_existe = !m_notas.isEmpty();
    if (!m_existe) {
        // The memo fills the window.
        ui->LabelNome->hide();
        ui->MemoAnotacao->clear();
        return;
    }
    habilita(false, true, true, false, false);
    ui->LabelNome->setText(QStringLiteral("Aluno: ") +
                           m_notas.field(QStringLiteral("NomePessoa")).asString());
    ui->LabelNome->show();
    ui->MemoAnotacao->setPlainText(m_notas.field(QStringLiteral("Anotacao")).asString());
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
    // the window keeps what was typed. The notes are read again as part of
    // the save, so that a failure there is told as a note stored.
    ui::reportErrors([&] {
        frame::SalvaComoFeito([&] { Grava(texto, usuario); }, [&] { VoltaAposGravar(texto); },
                              frame::kJanelaNaoAtualizada, db::engineOf(m_contexto.db));
    });
}

void TFormAnotacoesAlunoPG::VoltaAposGravar(const QString& texto)
{
    try {
        AbreJanela();
    } catch (...) {
        // The note stored, the notes not read: shown as saved, "Cancelar"
        // reads them again where the connection is back.
        ui->LabelNome->hide();
        ui->MemoAnotacao->setPlainText(texto);
        ui->MemoAnotacao->setReadOnly(true);
        habilita(false, false, false, false, true);
        throw;
    }
}

void TFormAnotacoesAlunoPG::Grava(const QString& texto, const QVariant& usuario)
{
    db::Save gravacao(m_contexto.db);
    gravacao.retryOnDuplicateKey();
    gravacao.run([&] {
        const QDateTime agora = db::Clock::nowOn(m_contexto.db);
        if (m_existe) {
            // Every note read takes the text, each still as read: another
            // desk's text is not written over, nor a note it deleted
            // taken for saved. A memo still holding what it showed for
            // the first note leaves every text as stored, whatever the
            // memo could not show of it (other bytes, other line ends);
            // who saved it when is written.
            const QString anotacao = QStringLiteral("Anotacao");
            bool mudou = false;
            for (m_notas.first(); !m_notas.eof(); m_notas.next()) {
                QList<db::ColumnValue> valores{{QStringLiteral("UsuarioUltimaAtu"), usuario, true},
                                               {QStringLiteral("DataHoraUltimaAtu"), agora, true}};
                const bool primeira = m_notas.recNo() == 1;
                if (primeira)
                    valores.append({anotacao, texto, false, ui::shownText(ui->MemoAnotacao)});
                else if (mudou)
                    valores.append({anotacao, texto});
                const db::RowWrite lida = m_notas.writeAsRead(
                    QStringLiteral("ANOTACAOPG"), {QStringLiteral("NrSeqAnotacao")}, valores);
                if (primeira)
                    mudou = lida.params.contains(QStringLiteral("SET_") + anotacao);
                db::writeOrHold(m_contexto.db, QStringLiteral("ANOTACAOPG"), lida);
            }
            m_notas.first();
            return;
        }
        // The owner's row held until the end, so that two desks writing a
        // first note take turns; one another desk wrote since the read
        // would hide this one.
        QVariantMap valores;
        const QString dono = condicaoDono(valores);
        seguraDono();
        if (db::selectValue(m_contexto.db,
                            QStringLiteral("SELECT COUNT(*) FROM ANOTACAOPG A WHERE ") + dono,
                            valores)
                .toLongLong() > 0)
            throw util::ValidationError(
                QStringLiteral("Outro usuário incluiu uma anotação enquanto esta era "
                               "digitada; nada foi gravado. Cancele para ver a anotação "
                               "gravada."));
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
    AbreJanela();
}

void TFormAnotacoesAlunoPG::Excluir()
{
    const auto resposta = ui::msg().show(
        ui::MessageKind::Warning,
        QStringLiteral("Tem certeza que deseja EXCLUIR as anotações do(a) Aluno(a)?"),
        QMessageBox::Yes | QMessageBox::No, QStringLiteral("Avisos Importantes!"), QMessageBox::No);
    if (resposta != QMessageBox::Yes)
        return;
    // Each note read goes as read; a refusal shows the notes as now stored.
    // The notes are read again as part of the delete, so that a failure
    // there is told as a delete done.
    const bool excluidas = ui::reportErrors([&] {
        frame::ExcluiComoFeito(
            [&] {
                frame::SalvaPeloAto(m_contexto.db, db::UpdateKind::Delete, [&] {
                    for (m_notas.first(); !m_notas.eof(); m_notas.next()) {
                        const db::RowAsRead lida = m_notas.rowAsRead(
                            QStringLiteral("ANOTACAOPG"), {QStringLiteral("NrSeqAnotacao")});
                        db::execOneRow(m_contexto.db,
                                       QStringLiteral("DELETE FROM ANOTACAOPG WHERE ") +
                                           lida.asRead,
                                       lida.params);
                    }
                });
                AbreJanela();
            },
            [&] {
                try {
                    AbreJanela();
                } catch (...) {
                    // Deleted, the notes not read: the dialog as for an
                    // owner without notes, which is what is stored.
                    m_existe = false;
                    ui->LabelNome->hide();
                    ui->MemoAnotacao->clear();
                    ui->MemoAnotacao->setReadOnly(true);
                    habilita(true, false, false, false, false);
                    throw;
                }
            },
            db::engineOf(m_contexto.db));
    });
    if (!excluidas)
        ui::reportErrors([&] { AbreJanela(); });
}

// The owner's own row, held on PostgreSQL until the save ends.
void TFormAnotacoesAlunoPG::seguraDono()
{
    QVariantMap valores;
    QString sql;
    if (!CodExaminadorExterno.trimmed().isEmpty()) {
        valores.insert(QStringLiteral("Externo"), codigoOuNulo(CodExaminadorExterno));
        sql = QStringLiteral("SELECT CodPessoaExterna FROM PESSOAEXTERNAENSINO "
                             "WHERE CodPessoaExterna = :Externo");
    } else {
        valores.insert(QStringLiteral("Pessoa"), codigoOuNulo(CodPessoa));
        const bool curso = !NrSeqAlunoCursoPG.trimmed().isEmpty();
        valores.insert(QStringLiteral("Seq"),
                       codigoOuNulo(curso ? NrSeqAlunoCursoPG : NrSeqAlunoDisciplinaPG));
        sql = curso ? QStringLiteral("SELECT CodPessoa FROM ALUNOCURSOPG WHERE CodPessoa = "
                                     ":Pessoa AND NrSeqAlunoCursoPG = :Seq")
                    : QStringLiteral("SELECT CodPessoa FROM ALUNODISCIPLINAPG WHERE CodPessoa = "
                                     ":Pessoa AND NrSeqAlunoDisciplinaPG = :Seq");
    }
    db::select(m_contexto.db, sql + db::Dialect::of(m_contexto.db).forUpdate(), valores);
}

void TFormAnotacoesAlunoPG::Cancelar()
{
    AbreJanela();
}

} // namespace pessoas
