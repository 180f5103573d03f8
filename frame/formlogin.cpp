/*
 * Identifies the person, checks the password and prepares the session before the main program
 * starts. BitBtnOkClick drives the whole sequence: normalise the identification, connect, bring
 * the chamber member's group up to date, find the person, check validity and password, choose the
 * group, read its application and compare versions. The steps pass results on through session
 * values such as GrupoEscolhido and PrimeiraAplicacao, so their order matters. A step that fails
 * goes to stop, which readies the dialog for another attempt unless the program is already ending.
 */
#include "frame/formlogin.h"

#include "frame/configuracao.h"
#include "frame/direitos.h"
#include "frame/diversasutils.h"
#include "frame/formescolhegrupo.h"
#include "frame/instalador.h"
#include "frame/sessao.h"
#include "platform/db/clock.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/routines.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "platform/ui/programend.h"
#include "platform/ui/widgets.h"
#include "platform/util/product.h"
#include "platform/util/validationerror.h"
#include "ui_formlogin.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPushButton>
#include <QSettings>
#include <QStyle>

namespace frame {

namespace {

using ui::msg;

// The workstation's address, or loopback when it has none.
QString enderecoIPConexao()
{
    const QString ip = EnderecoIPLocal();
    return ip.isEmpty() ? QStringLiteral("127.0.0.1") : ip;
}

QSqlDatabase conexao(const char* name)
{
    // The false argument returns the handle without trying to open it, so asking whether it is
    // open does not itself cause a connection.
    return QSqlDatabase::database(QLatin1String(name), false);
}

// The password routine's answer; a refusal shows the routine's message. The
// password reaches the database only as a bound value.
bool senhaAceita(const QSqlDatabase& c, qlonglong codPessoa, const QString& senha)
{
    // A non-zero status accepts. An empty answer counts as a refusal, shown with an empty message
    // because there is no row to take one from.
    const db::RowSet r = db::callRoutine(c, QStringLiteral("pr_valida_senha_pessoa"),
                                         {codPessoa, senha, QStringLiteral("N")});
    if (!r.isEmpty() && r.integer(0, QStringLiteral("status")) != 0)
        return true;
    msg().plain(r.isEmpty() ? QString() : r.text(0, QStringLiteral("mensagem")));
    return false;
}

// The typed identification as a whole number, written back without leading zeros.
QString identificacaoNormalizada(const QString& digitada)
{
    // "00123" becomes "123"; "12a", or a number too large for 64 bits, throws with the typed text
    // in the message.
    bool ok = false;
    const qlonglong numero = digitada.toLongLong(&ok);
    if (!ok)
        throw util::ValidationError(
            QStringLiteral("'%1' não é um valor inteiro válido.").arg(digitada));
    return QString::number(numero);
}

// The values given plus the chamber's commission (:Comissao).
db::Params camara(db::Params p)
{
    p.insert(QStringLiteral("Comissao"), util::kChamberCommission);
    return p;
}

} // namespace

TFormLogin::TFormLogin(LoginConfig config, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::TFormLogin>()), m_config(std::move(config))
{
    ui->setupUi(this);
    ui->LabelSistema->setText(QString::fromUtf8(util::kApplicationTitle));
    setFixedSize(sizeHint().expandedTo(QSize(420, 300)));
    ui->Image1->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(48, 48));
    ui->EditId->installEventFilter(this);
    ui->EditSenha->installEventFilter(this);
    // The label gets a filter because it has no click signal; eventFilter turns the mouse release
    // into Label7Click.
    ui->Label7->installEventFilter(this);
    // A flat button without caption: its glyph and hint are what a person finds.
    ui->SBAmbienteTeste->setIcon(style()->standardIcon(QStyle::SP_DriveNetIcon));
    ui->SBAmbienteTeste->setToolTip(
        QStringLiteral("Ambiente de Teste: entrar no servidor de teste em vez do de produção"));

    connect(ui->BitBtnOk, &QPushButton::clicked, this, &TFormLogin::BitBtnOkClick);
    connect(ui->SpeedButton2, &QPushButton::clicked, this, &TFormLogin::SpeedButton2Click);
    connect(ui->SBAmbienteTeste, &QToolButton::clicked, this, &TFormLogin::SBAmbienteTesteClick);

    // Production server, no failed attempt yet.
    m_tentativasFalhas = 0;
    m_servidorLogin = m_config.servidores.production().name;
    ui->SBAmbienteTeste->setChecked(false);
    // Changing the check state from code does not emit clicked, so the handler is called by hand
    // to set the server name and hide the test label.
    SBAmbienteTesteClick();
}

TFormLogin::~TFormLogin()
{
    ui::detachChildren(*this);
}

const db::ServerEntry& TFormLogin::servidor() const
{
    // A name that is not in the list falls back to the first entry instead of indexing with a
    // negative number.
    const int i = m_config.servidores.indexOf(m_servidorLogin);
    return m_config.servidores.entry(i < 0 ? 0 : i);
}

void TFormLogin::SBAmbienteTesteClick()
{
    const bool teste = ui->SBAmbienteTeste->isChecked();
    m_servidorLogin =
        teste ? m_config.servidores.test().name : m_config.servidores.production().name;
    ui->Label7->setVisible(teste);
}

void TFormLogin::Label7Click()
{
    // As in the constructor, setChecked emits no clicked signal; the handler has to follow or the
    // server name would stay on the old choice.
    ui->SBAmbienteTeste->setChecked(!ui->SBAmbienteTeste->isChecked());
    SBAmbienteTesteClick();
}

void TFormLogin::SpeedButton2Click()
{
    reject();
}

void TFormLogin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Once when shown; failed attempts run it again themselves. Running it on
    // every activation would repeat its boxes after each message box.
    if (!m_ativado) {
        // Set before the calls below, which may open message boxes, so another show event during
        // them does not start the same work again.
        m_ativado = true;
        propoeUltimoUsuario();
        FormActivate();
    }
}

void TFormLogin::FormActivate()
{
    ui->LabelVersao->setText(QStringLiteral("Versão ") + versaoComPonto());
    // Reached from stop as well: an attempt refused after conecta succeeded finds the main
    // connection open and shows this box.
    if (conexao(kConexaoPrincipal).isOpen())
        msg().information(QStringLiteral("DataBase da UnitPrincipal conectada."));
}

void TFormLogin::propoeUltimoUsuario()
{
    QString erro;
    const QString user = usuarioLembrado(m_config.arquivoIni, &erro);
    // A reading error is only reported; the person can still type the identification by hand.
    if (!erro.isEmpty())
        msg().error(QStringLiteral("Erro ao ler o arquivo trelmo.ini.\n\n") + erro);
    // With the identification filled in, only the password is left to type, so the focus goes
    // there.
    if (!user.isEmpty()) {
        ui->EditId->setText(user);
        ui->EditSenha->setFocus();
    }
}

bool TFormLogin::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && watched == ui->Label7) {
        Label7Click();
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == ui->EditId) {
        // Returning true consumes Enter, so it moves to the password and does not also press the
        // dialog's default button.
        if (enter) {
            ui->EditSenha->setFocus();
            return true;
        }
        // Keys without text, such as the arrows, and Ctrl combinations pass, or moving and pasting
        // would stop working. Pasted text can therefore hold other characters;
        // identificacaoNormalizada turns down what is not a number when OK is pressed.
        const QString text = key->text();
        const bool control = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Tab ||
                             key->key() == Qt::Key_Backtab || text.isEmpty() ||
                             key->modifiers().testFlag(Qt::ControlModifier);
        // The limit of 128 keeps out digits of other scripts, which isDigit also accepts.
        if (!control && !(text.size() == 1 && text[0].isDigit() && text[0].unicode() < 128)) {
            QApplication::beep();
            return true;
        }
    } else if (watched == ui->EditSenha && enter) {
        // Enter in the password field starts the login directly, and the event is consumed so that
        // it cannot run a second time through a default button.
        BitBtnOkClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFormLogin::stop()
{
    // A step may have asked for the program to end, as the third failed identification does; then
    // no more boxes are shown and no field is made ready.
    if (ui::ProgramEnd::instance().isTerminating())
        return;
    FormActivate();
    // The next Enter must not send this password with another identification.
    ui->EditSenha->clear();
    (ui->EditId->text().trimmed().isEmpty() ? ui->EditId : ui->EditSenha)->setFocus();
}

void TFormLogin::desconectaAdmini()
{
    db::closeConnection(QLatin1String(kConexaoAdmini));
}

bool TFormLogin::conecta()
{
    const db::ServerEntry& entry = servidor();
    // This ends the text given with both connections: identification 123 yields "123 PG" followed
    // by the address on the main one.
    const QString ip = QStringLiteral("PG") + enderecoIPConexao();
    // The attempt may take up to the entry's connect time: the person sees
    // that the program is working on it.
    const QString versao = ui->LabelVersao->text();
    ui->LabelVersao->setText(QStringLiteral("Conectando ao servidor %1…").arg(entry.displayName));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Repaints the label and cursor before the blocking calls. User input is left out, so a second
    // click on OK cannot start another attempt from inside this one.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The message is kept and shown only after the cursor and the version label are restored, so
    // its box does not appear under the wait cursor.
    QString falha;
    try {
        db::openConnection(entry, QLatin1String(kConexaoAdmini),
                           {db::CredentialSet::Admini, QStringLiteral("LOGIN_PG ") + ip});
        db::openConnection(
            entry, QLatin1String(kConexaoPrincipal),
            {db::CredentialSet::Ensino, IdentificacaoDigitada + QLatin1Char(' ') + ip});
    } catch (const db::DbError& e) {
        falha = e.text();
    }
    QApplication::restoreOverrideCursor();
    ui->LabelVersao->setText(versao);
    if (!falha.isEmpty()) {
        msg().error(falha);
        return false;
    }
    return true;
}

void TFormLogin::BitBtnOkClick()
{
    // Taken at each press of OK, since the person may switch between the production and test
    // servers between attempts.
    ServidorAtual() = m_servidorLogin;
    const QString id = ui->EditId->text().trimmed();
    // Unlike the identification, the password is not trimmed: blanks at its ends are part of it.
    const QString senha = ui->EditSenha->text();
    if (id.isEmpty()) {
        msg().information(QStringLiteral("Uma Identificação Única/Matrícula deve ser fornecida."));
        return stop();
    }
    if (senha.isEmpty()) {
        msg().information(QStringLiteral("Uma Senha deve ser fornecida."));
        return stop();
    }
    // The conversion throws on text that is not a number, and the attempt ends here before any
    // connection is tried.
    if (!ui::reportErrors([&] { DefineIdentificacao(identificacaoNormalizada(id)); }))
        return stop();

    if (!conecta())
        return stop();
    // Two results are needed: reportErrors tells whether the check threw, membroOk whether it
    // refused. This step comes before identifica because it may create the very profile row that
    // identifica then looks for.
    bool membroOk = false;
    if (!ui::reportErrors([&] { membroOk = VerificaUsuarioCamara(senha); }) || !membroOk)
        return stop();

    db::RowSet linha;
    if (!identifica(&linha))
        return stop();

    // A profile valid until today passes. Every user's password is checked,
    // on every server; it reaches the database only as a bound value and is
    // not kept after this handler.
    const qlonglong codPessoa = linha.integer(0, QStringLiteral("CodPessoa"));
    // The lambda can leave early without an error, as with an expired profile, so this starts as
    // false and only the password routine can make it true.
    bool aceito = false;
    const bool semErro = ui::reportErrors([&] {
        // Only the date counts: a validity of 10 May passes on the 10th and is refused on the
        // 11th. A missing date is refused too.
        const QDate validade = linha.date(0, QStringLiteral("dt_validade"));
        if (!validade.isValid() || db::Clock::instance().today() > validade) {
            msg().error(QStringLiteral("Usuário não habilitado a utilizar o Sistema!"));
            return;
        }
        aceito = senhaAceita(conexao(kConexaoAdmini), codPessoa, senha);
    });
    if (!semErro || !aceito) {
        desconectaAdmini();
        return stop();
    }

    if (!ui::reportErrors([&] { escolheGrupo(linha); }))
        return stop();
    // Set before leAplicacoes, which reads it together with GrupoEscolhido. It comes from the row
    // found, since a person identified by staff number may have a different CodPessoa from the
    // number typed.
    CodPessoaLogin = QString::number(codPessoa);
    NomePessoaLogin = linha.text(0, QStringLiteral("NomePessoa"));

    if (!leAplicacoes())
        return stop();
    // Has to follow leAplicacoes, because the versions are looked up for PrimeiraAplicacao.
    if (!verificaVersao())
        return stop();

    desconectaAdmini();
    accept();
}

// Brings the chamber group of a commission member into line with the mandate. The typed number is
// taken as CodPessoa; someone who is not in the commission passes untouched. It returns false only
// when the password is refused before a grant, while database errors go to the caller as
// exceptions.
bool TFormLogin::VerificaUsuarioCamara(const QString& senha)
{
    const QSqlDatabase c = conexao(kConexaoPrincipal);
    const qlonglong x = IdentificacaoDigitada.toLongLong();
    const db::Params px = camara({{QStringLiteral("Pessoa"), x}});
    if (db::select(c,
                   QStringLiteral("SELECT CodPessoa FROM MEMBROCOMISSAO WHERE CodComissao = "
                                  ":Comissao AND CodPessoa = :Pessoa"),
                   px)
            .isEmpty())
        return true;

    db::Params pAgora = px;
    pAgora.insert(QStringLiteral("Agora"), db::Clock::instance().now());
    // Both ends of the mandate are inclusive. If several are current, the one that started last
    // comes first, and row 0 is the one used below.
    const db::RowSet atual = db::select(
        c,
        QStringLiteral(
            "SELECT CodTipoAtuacao, DataFim FROM MEMBROCOMISSAO WHERE CodComissao = :Comissao "
            "AND CodPessoa = :Pessoa AND DataInicio <= :Agora AND DataFim >= :Agora ORDER BY "
            "DataInicio DESC"),
        pAgora);

    if (atual.isEmpty()) {
        // The mandate ended: the first of the member groups goes (this only takes rights away).
        const db::RowSet g =
            gruposAtivosEntre(c, x, {util::kChamberPresidentGroup, util::kChamberMemberGroup});
        if (!g.isEmpty()) {
            const db::Params p{{QStringLiteral("Pessoa"), x},
                               {QStringLiteral("Grupo"), g.integer(0, QStringLiteral("cd_grupo"))}};
            // Written without the check: a rule's effect inside the save: the
            // chamber group of a member whose mandate ended, found just above.
            db::runBatch(c, {{QStringLiteral("DELETE FROM ADMINI.escopo_usuario WHERE CodPessoa = "
                                             ":Pessoa AND cd_grupo = :Grupo"),
                              p},
                             // Written without the check: a rule's effect inside the save:
                             // the same group's profile row of that member.
                             {QStringLiteral("DELETE FROM ADMINI.perfil_pessoa WHERE CodPessoa = "
                                             ":Pessoa AND cd_grupo = :Grupo"),
                              p}});
        }
        return true;
    }

    // Type 5 leads to the president's group and any other type to the member's group.
    const int grupo = atual.integer(0, QStringLiteral("CodTipoAtuacao")) == 5
                          ? util::kChamberPresidentGroup
                          : util::kChamberMemberGroup;
    // The group is already held, so nothing is written and the password is left to the check in
    // BitBtnOkClick.
    if (!gruposAtivosEntre(c, x, {grupo}).isEmpty())
        return true;

    // Nothing is granted to an identification whose password was not checked.
    if (!senhaAceita(c, x, senha))
        return false;
    // The mandate's end becomes the profile's validity, which BitBtnOkClick compares with today: a
    // mandate ending on 30 June still lets the member in on that day.
    const db::Params p{{QStringLiteral("Pessoa"), x},
                       {QStringLiteral("Grupo"), grupo},
                       {QStringLiteral("Validade"), atual.dateTime(0, QStringLiteral("DataFim"))}};
    // The delete comes first because a profile row can exist without gruposAtivosEntre having
    // shown it, for instance when the group is inactive; inserting alone would then leave two rows
    // for the same person and group.
    db::save(c, [&] {
        // Written without the check: a rule's effect inside the save: the
        // member's chamber group, made again with the mandate's end read above.
        db::exec(
            c,
            QStringLiteral(
                "DELETE FROM ADMINI.perfil_pessoa WHERE CodPessoa = :Pessoa AND cd_grupo = :Grupo"),
            p);
        db::exec(
            c,
            QStringLiteral(
                "INSERT INTO ADMINI.perfil_pessoa (CodPessoa, cd_grupo, dt_validade, in_master) "
                "VALUES (:Pessoa, :Grupo, :Validade, 'U')"),
            p);
        // A scope row already there is kept as it is; the default one is added only when this
        // person and group have none.
        if (db::select(
                c,
                QStringLiteral("SELECT CodOrgao FROM ADMINI.escopo_usuario WHERE CodPessoa = "
                               ":Pessoa AND cd_grupo = :Grupo"),
                p)
                .isEmpty())
            db::exec(c,
                     QStringLiteral("INSERT INTO ADMINI.escopo_usuario (CodPessoa, cd_grupo, "
                                    "CodOrgao, EscopoOrgao) "
                                    "VALUES (:Pessoa, :Grupo, 1, 'H')"),
                     p);
    });
    return true;
}

// Fills linha with the person's profile rows, lowest group code first, so row 0 is the one the
// caller uses. On false the person has already been told why.
bool TFormLogin::identifica(db::RowSet* linha)
{
    const QSqlDatabase c = conexao(kConexaoAdmini);
    const db::Dialect d = db::Dialect::of(c);
    // Group 0 is no profile: a person who also holds another group is
    // identified by that one, a person with group 0 alone is not identified.
    const QString colunas =
        QStringLiteral(
            "SELECT PP.cd_grupo, PP.dt_validade, PP.in_master, PE.CodPessoa, PE.NomePessoa, "
            "PE.DataNascimento, ") +
        d.currentTimestamp() + QStringLiteral(" AS Agora");
    // Ends with ORDER BY, so it has to be the last piece of a search. The third search does not
    // use it: it names its two groups itself and carries its own order.
    const QString restricao = QStringLiteral(" AND PP.cd_grupo <> 0 AND ") + gruposDoSistema() +
                              QStringLiteral(" ORDER BY PP.cd_grupo");
    // One parameter set serves the three searches, although each names only some of the values;
    // Comissao, for example, appears only in the third.
    db::Params p = camara({{QStringLiteral("Id"), IdentificacaoDigitada.toLongLong()},
                           {QStringLiteral("Sistema"), codigoSistema()}});
    p.insert(QStringLiteral("Presidente"), util::kChamberPresidentGroup);
    p.insert(QStringLiteral("Membro"), util::kChamberMemberGroup);
    const struct
    {
        QString sql;
        QString falha;
        // True shows the fixed text alone in an error box; false shows an information box with the
        // database's message added.
        bool erro;
    } buscas[] = {
        {colunas +
             QStringLiteral(
                 " FROM ADMINI.SERVIDOR SE JOIN ADMINI.PESSOA PE ON PE.CodPessoa = SE.CodPessoa "
                 "JOIN ADMINI.perfil_pessoa PP ON PP.CodPessoa = PE.CodPessoa "
                 "WHERE SE.MatriculaServidor = :Id") +
             restricao,
         QStringLiteral("Não foi possível buscar dados na tabela SERVIDOR."), true},
        {colunas +
             QStringLiteral(", PE.Foto FROM ADMINI.PESSOA PE JOIN ADMINI.perfil_pessoa PP ON "
                            "PP.CodPessoa = PE.CodPessoa "
                            "WHERE PE.CodPessoa = :Id") +
             restricao,
         QStringLiteral("Não foi possível buscar dados na tabela PESSOA."), false},
        {colunas + QStringLiteral(", PE.Foto FROM MEMBROCOMISSAO M JOIN ADMINI.PESSOA PE ON "
                                  "PE.CodPessoa = M.CodPessoa "
                                  "JOIN ADMINI.perfil_pessoa PP ON PP.CodPessoa = PE.CodPessoa "
                                  "WHERE M.CodPessoa = :Id AND M.CodComissao = :Comissao AND "
                                  "PP.cd_grupo IN (:Presidente, :Membro) "
                                  "ORDER BY PP.cd_grupo"),
         QStringLiteral("Não foi possível buscar dados na tabela MEMBROCOMISSAO."), false},
    };
    // The first search with rows wins. A typed 123 that is someone's staff number identifies that
    // person, even if 123 is also the CodPessoa of another. A database error ends the search
    // instead of moving on to the next one.
    for (const auto& b : buscas) {
        try {
            const db::RowSet rs = db::select(c, b.sql, p);
            if (!rs.isEmpty()) {
                *linha = rs;
                return true;
            }
        } catch (const db::DbError& e) {
            if (b.erro)
                msg().error(b.falha);
            else
                msg().information(b.falha + QStringLiteral("\n\n") + e.text());
            return false;
        }
    }
    // Reached only when the three searches ran and found nobody, so a database error is not
    // counted as a failed attempt.
    falhaIdentificacao();
    return false;
}

void TFormLogin::falhaIdentificacao()
{
    msg().information(QStringLiteral("Usuário não cadastrado para este Sistema!"));
    ++m_tentativasFalhas;
    // The count goes 1, 2, 3, and the third failure ends the program. The terminate call comes
    // before the return to stop, which checks for it and then stays quiet.
    if (m_tentativasFalhas > 2) {
        msg().warning(QStringLiteral("O Sistema será Finalizado"));
        ui::ProgramEnd::instance().terminate(ui::ProgramEnd::kStartFailed);
        reject();
    }
}

void TFormLogin::escolheGrupo(const db::RowSet& identificacao)
{
    const qlonglong codPessoa = identificacao.integer(0, QStringLiteral("CodPessoa"));
    const db::RowSet grupos = gruposAtivos(conexao(kConexaoPrincipal), codPessoa, true);
    // With one group or none there is nothing to choose, and the group of the identification row
    // is taken, which is the lowest code found there.
    if (grupos.size() < 2) {
        GrupoEscolhido = int(identificacao.integer(0, QStringLiteral("cd_grupo")));
        return;
    }
    // The dialog writes to GrupoEscolhido only on a choice; closed in another way, it leaves the
    // value held before.
    TFormEscolheGrupo escolha(conexao(kConexaoPrincipal), codPessoa, &GrupoEscolhido, this);
    ui::DialogRunner::instance().run(escolha);
}

bool TFormLogin::leAplicacoes()
{
    const QSqlDatabase c = conexao(kConexaoAdmini);
    db::RowSet rs;
    try {
        // Joined through the chosen group, so the same person can get a different application with
        // another group. The order by code makes row 0 the same at each login.
        rs = db::select(
            c,
            QStringLiteral(
                "SELECT GA.cd_aplicacao FROM ADMINI.perfil_pessoa PP, ADMINI.grupo_aplicacao GA "
                "WHERE PP.CodPessoa = :Pessoa AND PP.cd_grupo = :Grupo AND GA.cd_grupo = "
                "PP.cd_grupo "
                "AND GA.cd_sistema = :Sistema ORDER BY GA.cd_aplicacao"),
            {{QStringLiteral("Pessoa"), CodPessoaLogin.toLongLong()},
             {QStringLiteral("Grupo"), GrupoEscolhido},
             {QStringLiteral("Sistema"), codigoSistema()}});
    } catch (const db::DbError& e) {
        msg().information(QStringLiteral("Não foi possível buscar o nome da aplicação.\n\n") +
                          e.text());
        return false;
    }
    if (rs.isEmpty()) {
        msg().information(QStringLiteral("Usuário não pode usar esse sistema."));
        // Adds to the same counter as falhaIdentificacao but does not test it here; the limit is
        // looked at on the next failed identification.
        ++m_tentativasFalhas;
        return false;
    }
    // Blanks around the code are cut, or the comparison with kGerencia on the next line could fail
    // on padding alone.
    PrimeiraAplicacao = rs.text(0, QStringLiteral("cd_aplicacao")).trimmed();
    GerenciaLogin = PrimeiraAplicacao == QLatin1String(kGerencia);
    return true;
}

// Compares the running version with two limits. With a minimum of 300 and a current version of
// 320, version 290 is told it cannot be used, 310 is offered the update, and 320 goes on without a
// question.
bool TFormLogin::verificaVersao()
{
    const QSqlDatabase c = conexao(kConexaoAdmini);
    db::RowSet rs;
    try {
        rs = db::select(
            c,
            QStringLiteral("SELECT nr_versao_minima, nr_versao_atual FROM ADMINI.aplicacao "
                           "WHERE cd_sistema = :Sistema AND cd_aplicacao = :Aplicacao"),
            {{QStringLiteral("Aplicacao"), PrimeiraAplicacao},
             {QStringLiteral("Sistema"), codigoSistema()}});
    } catch (const db::DbError&) {
        msg().error(QStringLiteral("Não foi possível obter versão mínima do sistema."));
        return false;
    }
    bool okMin = false;
    bool okAtual = false;
    // A missing row and a text that is not a whole number both leave the flag false, so the 0 put
    // in their place never reaches the comparisons below.
    const int minima =
        rs.isEmpty() ? 0 : rs.text(0, QStringLiteral("nr_versao_minima")).trimmed().toInt(&okMin);
    const int atual =
        rs.isEmpty() ? 0 : rs.text(0, QStringLiteral("nr_versao_atual")).trimmed().toInt(&okAtual);
    if (!okMin || !okAtual) {
        msg().information(
            QStringLiteral("Problemas com a versão do sistema.\n\nEntre em contato com os "
                           "desenvolvedores.\n\n") +
            (rs.isEmpty()
                 ? QStringLiteral("Aplicação %1 sem versão cadastrada.").arg(PrimeiraAplicacao)
                 : QStringLiteral("Versão inválida.")));
        ui::ProgramEnd::instance().terminate(ui::ProgramEnd::kStartFailed);
        reject();
        return false;
    }

    // Kept as a lambda so that the reason is read only when the version turns out to be old, and
    // each branch can treat a failure in its own way.
    auto motivo = [&] {
        return db::selectValue(c,
                               QStringLiteral("SELECT MotivoAtualizacao FROM ADMINI.sistemaversao "
                                              "WHERE cd_sistema = :Sistema"),
                               {{QStringLiteral("Sistema"), codigoSistema()}})
            .toString();
    };
    if (util::kVersionNumber < minima) {
        QString reason;
        // Failing to read the reason must not hide the warning that this version cannot be used:
        // the question is then asked with the reason left blank.
        try {
            reason = motivo();
        } catch (const db::DbError&) {
        }
        const bool sim = msg().question(
            QStringLiteral(
                "Esta versão do aplicativo está desatualizada e não pode ser usada! \r\n\r\n"
                "Motivo da atualização: ") +
                reason + QStringLiteral("\r\n\r\nGostaria de instalar a versão mais atual?"),
            QString::fromUtf8(util::kApplicationTitle));
        if (!sim) {
            desconectaAdmini();
            ui::ProgramEnd::instance().terminate(ui::ProgramEnd::kStartFailed);
            return true;
        }
        baixaEInstala();
        return true;
    }
    if (util::kVersionNumber < atual) {
        QString reason;
        // Here the version is still accepted, and an error reading the reason is reported and ends
        // this attempt instead of being passed over.
        if (!ui::reportErrors([&] { reason = motivo(); }))
            return false;
        const bool sim = msg().question(
            QStringLiteral("Esta versão do aplicativo está desatualizada! \r\n\r\n"
                           "Motivo da atualização: ") +
                reason + QStringLiteral("\r\n\r\nGostaria de instalar a versão mais atual?"),
            QStringLiteral("Sistema de Segurança"));
        // Declining is allowed in this branch, and the login goes on with the running version.
        if (sim)
            baixaEInstala();
    }
    return true;
}

void TFormLogin::baixaEInstala()
{
    // Uses the ADMINI connection, so that connection is closed only further down, once the
    // installer has been started.
    const ResultadoInstalacao r = instalaVersaoNova(conexao(kConexaoAdmini), m_config.chavePublica,
                                                    m_config.pastaAtualizacao);
    // Separated from the other failures so that the person sees both version numbers and
    // understands why nothing was started.
    if (r.situacao == ResultadoInstalacao::NaoMaisNova) {
        msg().error(QStringLiteral("O instalador guardado no banco (versão %1) não é mais novo que "
                                   "a versão em uso (%2): a atualização não foi iniciada.")
                        .arg(versaoComPonto(r.versao), versaoComPonto()));
        return;
    }
    if (r.situacao != ResultadoInstalacao::Iniciada) {
        msg().error(QStringLiteral("Não foi possível fazer o download da versão nova."));
        return;
    }
    // Reached only when the installer has started; the program then asks to end, without the
    // kStartFailed code used when the login fails.
    desconectaAdmini();
    ui::ProgramEnd::instance().terminate();
}

} // namespace frame
