/*
 * Puts together the tabbed pages of one teaching activity and loads the activity they show. A
 * VarianteAtividade, one shared constant per kind, supplies the texts and decides whether the
 * content page exists. CarregaAtividade first reads the activity into m_atividade and then
 * refreshes the pages one after another; the connection and the context come from the window given
 * to the constructor. The free functions build period texts and the SQL pieces for start and end
 * periods, whose aliases and column order leAtividade depends on.
 */
#include "ensino/frameatividade.h"

#include "ensino/abaconteudo.h"
#include "ensino/abadadosatividade.h"
#include "ensino/abaprerequisito.h"
#include "frame/formancestral.h"
#include "platform/db/sql.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace ensino {

namespace {

// Describes the same logic as the connectives set in naoDisciplina, "ou" inside an expression and
// "e" between expressions; the two must change together.
const QString kAjudaExpressao = QStringLiteral(
    "Uma expressão é composta de uma ou mais atividades unidas \r\npelo conetivo 'ou'. Entre "
    "duas expressões o conetivo é 'e'.\r\nExemplo: Pré-requisitos para atividade 10.\r\n"
    "                Expressão 1: Atividade 1 ou Atividade 2.\r\n                Expressão 2: "
    "Atividade 4.\r\nSignificado: Para realizar a atividade 10, o aluno deve ter \r\n"
    "                   realizado as atividades 1 ou 2, e, também, a \r\n                   "
    "atividade 4.");

// The reverse logic, matching the connectives set in Disciplina: "e" inside a group and "ou"
// between groups.
const QString kAjudaGrupo = QStringLiteral(
    "Uma grupo é composta de uma ou mais atividades unidas \r\npor 'e'. Entre dois grupos é "
    "'ou'.\r\nExemplo: Pré-requisitos para atividade 10.\r\n                Grupo 1: Atividade 1 "
    "e Atividade 2.\r\n                Grupo 2: Atividade 4.\r\nSignificado: Para realizar a "
    "atividade 10, o aluno deve ter \r\n                   realizado as atividades 1 e 2, ou a "
    "\r\n                   atividade 4.");

// Common base of seminar and special topic. Their prerequisites read as "(1 OU 2) E 4", where a
// discipline's read as "(1 E 2) OU 4".
VarianteAtividade naoDisciplina(char tipo, const char* dados, const char* historico, bool conteudo,
                                bool responsavel)
{
    VarianteAtividade v;
    v.tipo = tipo;
    // The names arrive as plain char literals with accents, so they must be decoded as UTF-8 to
    // keep words such as "Seminário" intact.
    v.nomeDados = QString::fromUtf8(dados);
    v.nomeHistorico = QString::fromUtf8(historico);
    v.temConteudo = conteudo;
    v.temResponsavel = responsavel;
    v.disciplina = false;
    v.recusaCodigo = QStringLiteral(
        "Código não pode ser igual ao código de outra atividade da \r\npós-graduação da Qorva!");
    v.recusaTurma = QStringLiteral(
        "Esta atividade de ensino possui turma! Antes de continuar é necessário excluir turma!");
    v.conectivoInterno = QStringLiteral(" OU ");
    v.conectivoExterno = QStringLiteral(" E ");
    v.rotuloGrupo = QStringLiteral("Expressão:");
    v.rotuloNome = QStringLiteral("Visualiza Expressão com Nome");
    v.rotuloSigla = QStringLiteral("Visualiza Expressão com Sigla");
    v.ajuda = kAjudaExpressao;
    return v;
}

} // namespace

const VarianteAtividade& VarianteAtividade::Disciplina()
{
    // Built once, on the first call, and kept until the program ends, so callers may hold on to
    // the reference.
    static const VarianteAtividade v = [] {
        // temConteudo, temResponsavel and disciplina are not set here and keep the struct's
        // defaults; changing those defaults changes this variant, while naoDisciplina sets all
        // three itself.
        VarianteAtividade d;
        d.tipo = kDisciplina;
        d.nomeDados = QStringLiteral("Dados Disciplina");
        d.nomeHistorico = QStringLiteral("Mostrar Histórico da Disciplina");
        d.recusaCodigo =
            QStringLiteral("Código não pode ser igual ao código de outra atividade deste órgão!");
        d.recusaTurma = QStringLiteral("Esta atividade de ensino possui Turma! Antes de continuar "
                                       "é necessário excluir Turma!");
        d.conectivoInterno = QStringLiteral(" E ");
        d.conectivoExterno = QStringLiteral(" OU ");
        d.rotuloGrupo = QStringLiteral("Grupo:");
        d.rotuloNome = QStringLiteral("Visualiza Grupo com Nome");
        d.rotuloSigla = QStringLiteral("Visualiza Grupo com Sigla");
        d.ajuda = kAjudaGrupo;
        return d;
    }();
    return v;
}

const VarianteAtividade& VarianteAtividade::Seminario()
{
    static const VarianteAtividade v =
        naoDisciplina(kSeminario, "Dados Seminário", "Mostrar Histórico do Seminário", true, true);
    return v;
}

const VarianteAtividade& VarianteAtividade::Topico()
{
    static const VarianteAtividade v = naoDisciplina(
        kTopico, "Dados Tópico Especial", "Mostrar Histórico do Tópico Especial", false, false);
    return v;
}

// Accepts the kind's own constant or a digit, '2' for seminar and '3' for topic. Any other
// character gives the discipline.
const VarianteAtividade& VarianteAtividade::DoTipo(char tipo)
{
    switch (tipo) {
    case kSeminario:
    case '2':
        return Seminario();
    case kTopico:
    case '3':
        return Topico();
    default:
        return Disciplina();
    }
}

// Only the year decides whether there is a period; it is null when a LEFT JOIN found none. 2006, 1
// and "Semestre" give "2006/1 - Semestre".
QString TextoDoPeriodo(const QVariant& ano, const QVariant& ordem, const QVariant& tipo)
{
    if (ano.isNull())
        return {};
    return QStringLiteral("%1/%2 - %3").arg(ano.toString(), ordem.toString(), tipo.toString());
}

// Code 0 means no period and costs no query; a code that is not in the table also gives an empty
// text.
QString TextoPeriodo(const QSqlDatabase& database, int codigo)
{
    if (codigo == 0)
        return {};
    const db::RowSet r = db::select(
        database,
        QStringLiteral("SELECT PL.AnoPeriodo, PL.OrdemPeriodo, TP.DenominacaoTipoPeriodo FROM "
                       "PERIODOLETIVO PL LEFT JOIN TIPOPERIODO TP ON TP.CodTipoPeriodo = "
                       "PL.CodTipoPeriodo WHERE PL.CodPeriodoLetivo = :P"),
        {{QStringLiteral("P"), codigo}});
    return r.size() ? TextoDoPeriodo(r.value(0, 0), r.value(0, 1), r.value(0, 2)) : QString();
}

// The argument is the table name or alias that holds the two period columns. The surrounding query
// must not use PI, TI, PF or TF for anything else. The joins are LEFT so that a row without an end
// period is kept, and the spaces at both ends let the text be joined directly to its neighbours.
QString JuntaPeriodos(const QString& tabela)
{
    return QStringLiteral(
               " LEFT JOIN PERIODOLETIVO PI ON PI.CodPeriodoLetivo = %1.PeriodoLetivoInicio LEFT "
               "JOIN TIPOPERIODO TI ON TI.CodTipoPeriodo = PI.CodTipoPeriodo LEFT JOIN "
               "PERIODOLETIVO PF ON PF.CodPeriodoLetivo = %1.PeriodoLetivoFim LEFT JOIN "
               "TIPOPERIODO TF ON TF.CodTipoPeriodo = PF.CodTipoPeriodo ")
        .arg(tabela);
}

// Valid only in a query that also contains JuntaPeriodos, whose aliases it names. Year, order and
// type come in the order TextoDoPeriodo takes them, first for the start and then for the end.
QString ColunasPeriodos()
{
    return QStringLiteral(
        "PI.AnoPeriodo AS AnoInicio, PI.OrdemPeriodo AS OrdemInicio, TI.DenominacaoTipoPeriodo "
        "AS TipoInicio, PF.AnoPeriodo AS AnoFim, PF.OrdemPeriodo AS OrdemFim, "
        "TF.DenominacaoTipoPeriodo AS TipoFim");
}

TFrameAtividade::TFrameAtividade(const VarianteAtividade& variante, frame::TFormAncestral& janela,
                                 QWidget* parent)
    : QWidget(parent), m_variante(variante), m_janela(janela)
{
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    m_abas = new QTabWidget(this);
    m_abas->setObjectName(QStringLiteral("PageControl"));
    m_abas->setTabPosition(QTabWidget::South);
    v->addWidget(m_abas);
    // The pages receive this frame while it is still being built: the variant and the window are
    // already set, but pages created further down are not there yet.
    m_dados = new TAbaDadosAtividade(*this);
    m_abas->addTab(m_dados, m_variante.nomeDados);
    // Without this page m_conteudo is null, hence the tests in emEdicao, Partes and
    // CarregaAtividade.
    if (m_variante.temConteudo) {
        m_conteudo = new TAbaConteudo(*this);
        m_abas->addTab(m_conteudo, QStringLiteral("Conteúdo Programático"));
    }
    m_prereq = new TAbaPreRequisito(*this);
    m_abas->addTab(m_prereq, QStringLiteral("Pré-Requisito"));
}

TFrameAtividade::~TFrameAtividade() = default;

QSqlDatabase TFrameAtividade::Conexao() const
{
    return m_janela.Conexao();
}

const frame::Contexto& TFrameAtividade::contexto() const
{
    return m_janela.contexto();
}

QWidget* TFrameAtividade::PaginaDados() const
{
    return m_dados;
}

QWidget* TFrameAtividade::PaginaConteudo() const
{
    return m_conteudo;
}

bool TFrameAtividade::emEdicao() const
{
    // A braced list needs a single element type, so the pages are cast to their common base. A
    // null content page stays null through the cast and is skipped.
    for (const frame::TAbaRegistro* aba : {static_cast<const frame::TAbaRegistro*>(m_dados),
                                           static_cast<const frame::TAbaRegistro*>(m_conteudo),
                                           static_cast<const frame::TAbaRegistro*>(m_prereq)})
        if (aba && aba->Estado() != frame::EstadoForm::Navegando)
            return true;
    return false;
}

// Lists the pages in tab order. The prerequisite entry alone can refuse to be left; its lambda
// holds this frame's pointer, so the list must not outlive the frame.
std::vector<frame::ParteRegistro> TFrameAtividade::Partes()
{
    std::vector<frame::ParteRegistro> partes;
    partes.push_back({.pagina = m_dados, .propria = m_dados});
    if (m_conteudo)
        partes.push_back({.pagina = m_conteudo, .propria = m_conteudo});
    partes.push_back({.pagina = m_prereq, .propria = m_prereq, .podeSair = [this](QString& recusa) {
                          return m_prereq->PodeSair(recusa);
                      }});
    return partes;
}

// Does nothing while a page is in any state but Navegando, so choosing another activity cannot
// replace what is being edited.
void TFrameAtividade::CarregaAtividade(qlonglong codigo)
{
    if (emEdicao())
        return;
    // None of the page calls below takes the code, so m_atividade must hold the new activity
    // before they run.
    leAtividade(codigo);
    m_dados->Mostra();
    if (m_conteudo)
        m_conteudo->Carrega();
    m_prereq->Carrega();
}

// Picks one version: with versions ended in periods 10 and 20 and one still open, the open one
// comes first; without it, the one ended in 20.
void TFrameAtividade::leAtividade(qlonglong codigo)
{
    // Filled apart and assigned whole at the end: code 0 or an unknown code leaves an empty record
    // instead of the previous activity, and a query that throws leaves m_atividade as it was.
    AtividadeMostrada a;
    // The open version, else the one that ended last, with the names and
    // period texts shown beside it.
    const db::RowSet r = db::select(
        Conexao(),
        QStringLiteral("SELECT V.PeriodoLetivoInicio, A.CodCAPES, O.NomeOrgao, P.NomePessoa, "
                       "PI.SiglaPeriodo, ") +
            ColunasPeriodos() +
            QStringLiteral(" FROM ATIVIDADEENSINO A JOIN DISCIPLINATEMPORAL V ON "
                           "V.CodAtividadeEnsino = A.CodAtividadeEnsino LEFT JOIN ADMINI.ORGAO O "
                           "ON O.CodOrgao = V.CodOrgao LEFT JOIN ADMINI.PESSOA P ON P.CodPessoa = "
                           "V.CodPessoaResponsavel") +
            JuntaPeriodos(QStringLiteral("V")) +
            QStringLiteral("WHERE A.CodAtividadeEnsino = :A ORDER BY CASE WHEN "
                           "V.PeriodoLetivoFim IS NULL THEN 0 ELSE 1 END, V.PeriodoLetivoFim "
                           "DESC LIMIT 1"),
        {{QStringLiteral("A"), codigo}});
    if (codigo != 0 && r.size() > 0) {
        a.codigo = codigo;
        // Column 0 is the start period of the version chosen above; together with the activity
        // code it tells LeVersao which version to read.
        a.versao = LeVersao(Conexao(), codigo, r.value(0, 0).toInt());
        a.capes = r.value(0, 1).toLongLong();
        a.nomeOrgao = r.value(0, 2).toString();
        a.nomeResponsavel = r.value(0, 3).toString();
        a.sigla = r.value(0, 4).toString();
        // The select's own five columns take 0 to 4, so those of ColunasPeriodos are 5 to 7 for
        // the start and 8 to 10 for the end. A column added before them shifts both calls. An open
        // version has no end period and gets an empty textoFim.
        a.textoInicio = TextoDoPeriodo(r.value(0, 5), r.value(0, 6), r.value(0, 7));
        a.textoFim = TextoDoPeriodo(r.value(0, 8), r.value(0, 9), r.value(0, 10));
    }
    m_atividade = a;
}

} // namespace ensino
