/*
 * Keeps the settings of the legal instrument window, owns that window and offers its work to
 * callers. Most setters store a value and call AplicaConfiguracao, which has the window configure
 * itself again; label texts and defaults live in the window alone. Execute shows it modally, while
 * loading and saving work on the window's record without showing it, the writing being done by the
 * functions of dadosdiplomalegal. The two-character SiglaSistema must be set before Execute or
 * SalvaDiplomaLegal.
 */
#include "components/diplomalegal/compdiplomalegal.h"

#include "components/diplomalegal/formdiplomalegal.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "platform/util/validationerror.h"

#include <QLabel>

namespace diplomalegal {

// The window receives this object while the members declared after m_janela are not yet
// initialised, so its constructor cannot rely on the settings.
TCompDipLegal::TCompDipLegal(const QSqlDatabase& database, QObject* parent)
    : QObject(parent), m_db(database),
      m_janela(std::make_unique<TFCompDiplomaLegal>(*this, database))
{
}

// Defined here because the header only forward-declares the window class, and unique_ptr needs the
// complete type to delete it.
TCompDipLegal::~TCompDipLegal() = default;

// A failure in Configura is shown to the user and goes no further, so a setter keeps its new value
// and Execute goes on to open the window.
void TCompDipLegal::AplicaConfiguracao()
{
    try {
        m_janela->Configura();
    } catch (const std::exception& e) {
        const auto* v = dynamic_cast<const util::ValidationError*>(&e);
        ui::MessageService::instance().error(QStringLiteral("Erro: ") +
                                             (v ? v->message() : QString::fromUtf8(e.what())));
    }
}

void TCompDipLegal::setOpcoes(TOpcoesDipLegal opcoes)
{
    m_opcoes = opcoes;
    AplicaConfiguracao();
}

void TCompDipLegal::setTxtTitulo(const QString& titulo)
{
    m_titulo = titulo;
    AplicaConfiguracao();
}

namespace {
// Finds the label by its object name, which must match the one the window gives it, since the
// callers use the result directly.
QLabel* rotulo(const TFCompDiplomaLegal* janela, const char* nome)
{
    if (!janela)
        throw util::ValidationError(QStringLiteral("A FFormDipLegal por enquanto não existe!"));
    return janela->findChild<QLabel*>(QString::fromLatin1(nome));
}
} // namespace

QString TCompDipLegal::TxtLabelIdentificacaoDocumento() const
{
    return rotulo(m_janela.get(), "LIdentificacaoDocumento")->text();
}
void TCompDipLegal::setTxtLabelIdentificacaoDocumento(const QString& texto)
{
    rotulo(m_janela.get(), "LIdentificacaoDocumento")->setText(texto);
}
QString TCompDipLegal::TxtLabelDataEmissao() const
{
    return rotulo(m_janela.get(), "LDataEmissao")->text();
}
void TCompDipLegal::setTxtLabelDataEmissao(const QString& texto)
{
    rotulo(m_janela.get(), "LDataEmissao")->setText(texto);
}
QString TCompDipLegal::TxtLabelDataPublicacao() const
{
    return rotulo(m_janela.get(), "LDataPublicacao")->text();
}
void TCompDipLegal::setTxtLabelDataPublicacao(const QString& texto)
{
    rotulo(m_janela.get(), "LDataPublicacao")->setText(texto);
}

void TCompDipLegal::setDataBase(const QSqlDatabase& database)
{
    // Copies of a QSqlDatabase on one connection share its name, so an equal name means there is
    // nothing to change.
    if (database.connectionName() == m_db.connectionName())
        return;
    m_db = database;
    m_janela->setDataBase(database);
}

void TCompDipLegal::setSiglaSistema(const QString& sigla)
{
    if (sigla.size() != 2)
        throw util::ValidationError(
            QStringLiteral("A sigla do sistema deve ter exatamente 2 caracteres."));
    m_sigla = sigla;
}

QString TCompDipLegal::Default_AssuntoDipLegal() const
{
    return m_janela->Default_AssuntoDipLegal;
}
// Stored only in the window, so there is no copy here to pass on through AplicaConfiguracao.
void TCompDipLegal::setDefault_AssuntoDipLegal(const QString& assunto)
{
    m_janela->Default_AssuntoDipLegal = assunto;
}
qlonglong TCompDipLegal::Default_OrgaoEmissor() const
{
    return m_janela->Default_OrgaoEmissor;
}
void TCompDipLegal::setDefault_OrgaoEmissor(qlonglong orgao)
{
    m_janela->Default_OrgaoEmissor = orgao;
}

void TCompDipLegal::setSohConsultar(bool sohConsultar)
{
    m_sohConsultar = sohConsultar;
    AplicaConfiguracao();
}
void TCompDipLegal::setCamposReadOnly(TCamposDipLegal campos)
{
    m_camposReadOnly = campos;
    AplicaConfiguracao();
}
void TCompDipLegal::setTiposDiplomaLegal(const QString& tipos)
{
    m_tipos = tipos;
    AplicaConfiguracao();
}
void TCompDipLegal::setMascaraIdentificacaoDocumento(const QString& mascara)
{
    m_mascara = mascara;
    AplicaConfiguracao();
}
void TCompDipLegal::setIdentificacaoDocumentoPodeSerEmBranco(bool pode)
{
    m_identificacaoEmBranco = pode;
    AplicaConfiguracao();
}
void TCompDipLegal::setORGAOSQLRestricao(const QString& restricao)
{
    m_orgaoRestricao = restricao;
    AplicaConfiguracao();
}
void TCompDipLegal::setORGAODicaFixa(const QString& dica)
{
    m_orgaoDica = dica;
    AplicaConfiguracao();
}
void TCompDipLegal::setOnMsgUsuario(TEventoMsgUsuario evento)
{
    m_onMsgUsuario = std::move(evento);
    AplicaConfiguracao();
}
void TCompDipLegal::setOnClickBotaoIdentificacaoDocumento(
    TEventoOnClickBotaoIdentificacaoDocumento evento)
{
    m_onClickIdentificacao = std::move(evento);
    AplicaConfiguracao();
}
void TCompDipLegal::setOnConsisteSalvamento(TEventoConsistenciasSalvamento evento)
{
    m_onConsiste = std::move(evento);
    AplicaConfiguracao();
}

// Setting it true opens the window at once; when the window has run, Execute puts m_testar back to
// false.
void TCompDipLegal::setTESTAR(bool testar)
{
    m_testar = testar;
    if (testar)
        Execute();
}

// A cancelled or test run ends with FinalizaUso. After OK in a normal run OnTerminouUso is not
// fired here, and the caller can call FinalizaUso when done with the record.
bool TCompDipLegal::Execute()
{
    if (m_executando)
        return false;
    if (m_sigla.size() != 2)
        throw util::ValidationError(QStringLiteral("A Sigla do Sistema DEVE conter 2 caracteres."));
    m_executando = true;
    // Copied because m_testar is reset before the test that decides on FinalizaUso.
    const bool testando = m_testar;
    bool resultado = false;
    try {
        AplicaConfiguracao();
        // These are public members with no setter to pass a change on, so they are handed over on
        // each run.
        m_janela->TipoSistemaQorva = TipoSistemaQorva;
        m_janela->CodOrgaoEscopo = CodOrgaoEscopo;
        resultado = ui::DialogRunner::instance().run(*m_janela) == QDialog::Accepted;
    } catch (...) {
        // Without this reset an exception would make every later Execute return false at once.
        m_executando = false;
        m_testar = false;
        throw;
    }
    // Reset before FinalizaUso, so that an OnTerminouUso handler can call Execute again.
    m_executando = false;
    m_testar = false;
    if (!resultado || testando)
        FinalizaUso();
    return resultado;
}

bool TCompDipLegal::CarregaDiplomaLegal(const QString& chave)
{
    return CarregaDiplomaLegalComOpcoes(chave, false, true);
}

bool TCompDipLegal::CarregaDiplomaLegalComOpcoes(const QString& chave, bool mostraMensagem,
                                                 bool esvaziaSeNaoAchar)
{
    return m_janela->CarregaPorChave(chave, mostraMensagem, esvaziaSeNaoAchar);
}

bool TCompDipLegal::SalvaDiplomaLegal()
{
    if (m_sigla.size() != 2)
        throw util::ValidationError(QStringLiteral(
            "A Sigla do sistema deve ser informada e conter exatamente 2 caracteres!"));
    const TValoresDipLegalLicencaPremio valores = m_janela->Valores();
    // Looks at the key, type, identification, subject and organ only: a record with nothing but
    // dates counts as empty.
    if (RegistroVazio(valores))
        return false;
    std::shared_ptr<DiplomaLegalLido> comoGravado;
    // An exception here leaves the window with its old key and its old row as read, so the save
    // can be tried again.
    const QString chave = GravaDiplomaLegal(m_db, m_sigla, valores, &comoGravado);
    // A blank key was replaced by a new one: with AB00000041 the largest for AB, it is AB00000042.
    // The window needs it so that the next save updates that row instead of inserting another.
    if (chave != valores.DiplomaLegal)
        m_janela->DefineChave(chave);
    // The next save compares with what this one wrote.
    m_janela->DefineLido(comoGravado);
    return true;
}

// Database errors come back as false here, unlike in SalvaDiplomaLegal, which lets them through.
bool TCompDipLegal::ExcluiDiplomaLegal(const QString& chave)
{
    return diplomalegal::ExcluiDiplomaLegal(m_db, chave);
}

QString TCompDipLegal::DiplomaLegalAtual() const
{
    return m_janela->Valores().DiplomaLegal;
}

// Reserves nothing: another user can take the key before it is inserted. With somaUm false it
// gives the largest key in use, or the code followed by eight zeros when there is none.
QString TCompDipLegal::NovaChaveDiplomaLegal(const QString& codSistema, bool somaUm) const
{
    return diplomalegal::NovaChaveDiplomaLegal(m_db, codSistema, somaUm);
}

void TCompDipLegal::FinalizaUso()
{
    if (OnTerminouUso)
        OnTerminouUso(this);
}

} // namespace diplomalegal
