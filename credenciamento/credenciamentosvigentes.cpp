/*
 * Shared flow of the windows that derive a new request from a credentialing in force, plus the
 * list they choose from and the inserts they use. Localiza opens the list and Escolhe copies the
 * chosen row into the members and the top panel, then hands over to the window through Escolhido.
 * During the save a window can call ExigeOrigem, ReservaCodigo, one of the two inserts and
 * GravaHistorico, which share m_origem, m_codigo and m_orgao. ProcedimentosAposSalvamento then
 * prints the request and opens the list again.
 */
#include "credenciamento/credenciamentosvigentes.h"

#include "credenciamento/campos.h"
#include "credenciamento/frameanexocredenciamento.h"
#include "credenciamento/listasparecer.h"
#include "credenciamento/qrcredenciamentodocente.h"
#include "credenciamento/regrascredenciamento.h"
#include "frame/clausuladireitos.h"
#include "frame/contexto.h"
#include "frame/diversasutils.h"
#include "frame/previewaberto.h"
#include "frame/selecaorelatorio.h"
#include "platform/db/clock.h"
#include "platform/db/sql.h"
#include "platform/ui/binding.h"
#include "platform/ui/messages.h"
#include "platform/util/dateutils.h"
#include "platform/util/peererror.h"

#include <QLineEdit>
#include <QPushButton>

namespace credenciamento {

using localiza::Campo;

namespace {

// The longest credentialing.
constexpr int kPrazoMaximoAnos = 5;

} // namespace

// `condicao` is pasted into the WHERE as SQL text, not bound, between the date test and the unit
// filter. A condition with an OR at its top level must therefore come in parentheses, or it would
// let rows past the other filters. It is filled in by a second arg() call, which scans the text
// already inserted, so the scope's SQL must hold no % marker of its own.
std::unique_ptr<localiza::TLocalizaBDDialog>
PesquisaCredenciamentosVigentes(const frame::Contexto& contexto, QObject* dono,
                                const QString& aplicacao, const QString& condicao)
{
    // Read afresh each time: a credentialing taken meanwhile is gone.
    QString interna =
        QStringLiteral(
            "SELECT VC.CodSolCredenciamento, COALESCE(VC.CodPessoa, VC.CodExaminadorExterno) AS "
            "CodPessoa, EC.DenominacaEscopoCredenc, VC.DataInicio, VC.DataFim, "
            "COALESCE(P.NomePessoa, E.NomePessoaExterna) AS NomePessoa, "
            "COALESCE(P.NomeConsulta, E.NomeConsulta, UPPER(E.NomePessoaExterna)) AS NomeConsulta, "
            "SUBSTR(O.NomeOrgao, 30, 75) AS NomeOrgao, V.DenominacaoVinculoCredenciado, "
            "VC.CodOrgao, "
            "CASE WHEN VC.CodPessoa IS NOT NULL THEN 'Servidor' ELSE 'Externo' END AS Vinculo, "
            "%1 AS Escopo "
            "FROM v_CREDENCIAMENTO VC "
            "JOIN SOLICITACAOCREDENCIAMENTO SC ON SC.CodSolCredenciamento = "
            "VC.CodSolCredenciamento "
            "JOIN ADMINI.ORGAO O ON O.CodOrgao = SC.CodOrgao "
            "LEFT JOIN ADMINI.PESSOA P ON P.CodPessoa = VC.CodPessoa "
            "LEFT JOIN PESSOAEXTERNAENSINO E ON E.CodPessoaExterna = VC.CodExaminadorExterno "
            "LEFT JOIN TIPOVINCULOCREDENCIADO V ON V.CodTipoVinculoCredenciado = "
            "SC.CodTipoVinculoCredenciado %2"
            "WHERE (P.CodPessoa IS NOT NULL OR (VC.CodPessoa IS NULL AND E.CodPessoaExterna IS NOT "
            "NULL)) AND VC.DataFim >= :Hoje AND %3")
            .arg(SqlEscopoTexto(QStringLiteral("SC")),
                 JuncoesEscopo(QStringLiteral("SC"), QStringLiteral("EscopoCredenciamento")))
            .arg(condicao);

    // Appended to the inner query because the alias O exists only there; the outer SELECT sees
    // nothing but X.
    if (!contexto.usuario->EscopoTotal)
        interna +=
            QStringLiteral(" AND ") + frame::existeDireitoNoOrgao(QStringLiteral("O.CodOrgao"),
                                                                  frame::aplicacaoSql(aplicacao));
    // Wrapping the query as X gives computed columns such as Escopo and NomeConsulta plain names
    // that the fields below can refer to. Newest start dates come first, then names. CodPessoa and
    // CodOrgao are not marked visible but must stay in the list of fields, since Escolhe reads
    // them from the chosen row.
    localiza::DefinicaoLocaliza definicao = localiza::DefinicaoPesquisa(
        "Selecione o Docente",
        {QStringLiteral("SELECT X.CodSolCredenciamento, X.CodPessoa, X.DenominacaEscopoCredenc, "
                        "X.DataInicio, X.DataFim, X.NomePessoa, X.NomeConsulta, X.NomeOrgao, "
                        "X.DenominacaoVinculoCredenciado, X.CodOrgao, X.Vinculo, X.Escopo"),
         QStringLiteral("FROM (") + interna + QStringLiteral(") X"),
         QStringLiteral("ORDER BY X.DataInicio DESC, X.NomeConsulta")},
        {Campo("CodSolCredenciamento", "Credenciamento")
             .tipo("INTEGER")
             .largura(90)
             .sql("X.CodSolCredenciamento")
             .visivel(),
         Campo("NomePessoa", "Nome").tipo("VARCHAR(75)").largura(220).sql("X.NomePessoa").visivel(),
         localiza::CampoNomeConsulta("Nome", "X.NomeConsulta").atual(),
         Campo("DataInicio", "DataInicio").tipo("DATE").largura(80).sql("X.DataInicio").visivel(),
         Campo("DataFim", "DataFim").tipo("DATE").largura(80).sql("X.DataFim").visivel(),
         Campo("NomeOrgao", "Programa de Pós")
             .tipo("VARCHAR(75)")
             .largura(220)
             .sql("X.NomeOrgao")
             .visivel(),
         Campo("DenominacaoVinculoCredenciado", "Vínculo")
             .tipo("VARCHAR(75)")
             .largura(110)
             .sql("X.DenominacaoVinculoCredenciado")
             .visivel(),
         Campo("Escopo", "Escopo do Credenciamento")
             .tipo("VARCHAR(255)")
             .largura(260)
             .sql("X.Escopo")
             .visivel(),
         Campo("Vinculo", "Vinculo Qorva")
             .tipo("VARCHAR(9)")
             .largura(80)
             .sql("X.Vinculo")
             .visivel(),
         Campo("CodPessoa").tipo("INTEGER").largura(10).sql("X.CodPessoa"),
         Campo("CodOrgao").tipo("INTEGER").largura(10).sql("X.CodOrgao"),
         Campo("DenominacaEscopoCredenc")
             .tipo("VARCHAR(75)")
             .largura(10)
             .sql("X.DenominacaEscopoCredenc")});
    auto d = localiza::CriaPesquisa(contexto.db, dono, "LocalizaCredenciamento", definicao);
    // Today goes in at midnight, so a credentialing whose DataFim is today's date at 00:00 still
    // passes the >= test and leaves the list only tomorrow.
    localiza::ParametrosPesquisa(
        *d, {{QStringLiteral("Hoje"), QDateTime(db::Clock::instance().today(), QTime(0, 0))}});
    return d;
}

// The two column lists match by position, so a column added to one must be added at the same place
// in the other. They differ on purpose in two places: SolCredenciamentoOrigem receives the
// origin's own code, and CodSolCredenciamento receives :Novo. Copying 120 to 121 gives a row 121
// whose origin is 120, whatever origin 120 itself had. An `origem` that matches no row makes the
// SELECT empty, and nothing is inserted.
void CopiaSolicitacao(const QSqlDatabase& database, qlonglong origem, qlonglong novo)
{
    db::exec(database,
             QStringLiteral(
                 "INSERT INTO SOLICITACAOCREDENCIAMENTO (CodPessoa, SolCredenciamentoOrigem, "
                 "CodExaminadorExterno, CodGrupoNivelCredenciado, CodOrgao, "
                 "CodTipoVinculoCredenciado, EscopoCredenciamento, CodCurso, CodPessoaAlunoPG, "
                 "CodAtividadeEnsino, DataUltimaAtu, NrSeqAlunoCursoPG, UsuarioUltimaAtu, "
                 "NrSeqColaborador, CodSolCredenciamento) SELECT CodPessoa, CodSolCredenciamento, "
                 "CodExaminadorExterno, CodGrupoNivelCredenciado, CodOrgao, "
                 "CodTipoVinculoCredenciado, EscopoCredenciamento, CodCurso, CodPessoaAlunoPG, "
                 "CodAtividadeEnsino, DataUltimaAtu, NrSeqAlunoCursoPG, UsuarioUltimaAtu, "
                 "NrSeqColaborador, :Novo FROM SOLICITACAOCREDENCIAMENTO WHERE "
                 "CodSolCredenciamento = :Origem"),
             {{QStringLiteral("Novo"), novo}, {QStringLiteral("Origem"), origem}});
}

// Column names, markers and bound values all come from ColunasSolicitacao, so they cannot drift
// apart: CodPessoa gives the marker :CodPessoa and a parameter of that name. The row must already
// carry the new CodSolCredenciamento, as no code is reserved here.
void InsereSolicitacao(const QSqlDatabase& database, db::DataSet& q)
{
    db::Params valores;
    QStringList marcadores;
    for (const QString& coluna : ColunasSolicitacao()) {
        valores.insert(coluna, q.field(coluna).value());
        marcadores << QLatin1Char(':') + coluna;
    }
    db::exec(database,
             QStringLiteral("INSERT INTO SOLICITACAOCREDENCIAMENTO (%1) VALUES (%2)")
                 .arg(ColunasSolicitacao().join(QStringLiteral(", ")),
                      marcadores.join(QStringLiteral(", "))),
             valores);
}

// The report has to be initialised with the request before Query1 is tested, since the emptiness
// of that query decides between the message and the preview.
void ImprimeSolicitacaoGravada(const QSqlDatabase& database, qlonglong orgao, qlonglong codigo,
                               int situacao, const QDateTime& data)
{
    TQRCredenciamentoDocente relatorio(database);
    relatorio.CarregaLogotipoOrgao(int(orgao));
    relatorio.InicializaRelatorio(codigo, situacao, data, false);
    if (relatorio.Query1.isEmpty())
        ui::msg().information(QStringLiteral("Erro ao imprimir o relatório."));
    else
        relatorio.Preview();
}

// Call it once per window: each call connects the two buttons again, and a second one would run
// their actions twice per click. The lambdas read m_vinculo and m_pessoa at the click, so they
// follow the latest choice without being connected again.
void TFormCredenciamentoVigente::LigaEscolha(const PainelEscolha& painel,
                                             TFrameAnexoCredenciamento* anexo, db::DataSet* dados)
{
    m_painel = painel;
    FrameAnexo = anexo;
    connect(painel.curriculo, &QPushButton::clicked, this, ui::reporting([] { AbreCurriculo(); }));
    connect(painel.vinculosQorva, &QPushButton::clicked, this, ui::reporting([this] {
                if (m_vinculo != QStringLiteral("Externo"))
                    AbreVinculosQorva(this->contexto(), m_pessoa);
            }));
    FrameAnexo->SetDataBase(Conexao(), usuario().CodPessoa);
    FrameAnexo->SetDataSet(dados);
    LocalizaHabilitado = true;
}

// Stops at the first refusal, so the user gets one message at a time. `controle` and `mensagem`
// are written only then; on true they keep whatever the caller had in them.
bool TFormCredenciamentoVigente::ConsistePeriodoEAta(db::DataSet& q, const ControlesHistorico& c,
                                                     QWidget*& controle, QString& mensagem) const
{
    const auto recusa = [&](QWidget* w, const QString& texto) {
        controle = w;
        mensagem = texto;
        return false;
    };
    const db::Field inicioCampo = q.field(QStringLiteral("DataInicio"));
    const db::Field fimCampo = q.field(QStringLiteral("DataFim"));
    if (inicioCampo.isNull())
        return recusa(c.inicio, falta("Início"));
    if (fimCampo.isNull())
        return recusa(c.fim, falta("Fim"));
    // Both fields are known to be filled from here on. Only the days are compared; a time of day
    // in either field has no effect.
    const QDate inicio = inicioCampo.asDateTime().date();
    const QDate fim = fimCampo.asDateTime().date();
    if (util::DiferencaEntreDatas(inicio, fim).anos > kPrazoMaximoAnos)
        return recusa(c.fim, QStringLiteral("Credenciamento não pode ter prazo maior que 5 anos!"));
    if (!AtaPreenchida(q.field(kAta).asString(), c.ata, m_ataCarregada))
        return recusa(c.ata, falta("Número da Ata da Comissão"));
    if (q.field(QStringLiteral("DataEmissao")).isNull())
        return recusa(c.dataAta, falta("Data da Ata"));
    // Text made only of blanks counts as empty here, though GravaHistorico stores the field's
    // value untrimmed.
    if (q.field(QStringLiteral("PropostaAtuacao")).asString().trimmed().isEmpty())
        return recusa(c.outras, falta("Outras Informações"));
    if (fim < inicio)
        return recusa(c.fim,
                      QStringLiteral("Data de Início deve ser anterior a Data de Fim! Verifique."));
    return true;
}

// Relies on m_codigo from ReservaCodigo, m_orgao from Escolhe and m_data, which the derived window
// must set because no method here does. The dates are expected to have passed ConsistePeriodoEAta,
// as null ones are not handled again. The instrument is registered first because its code goes
// into AtoLegalComissaoPG.
void TFormCredenciamentoVigente::GravaHistorico(db::DataSet& q, int situacao)
{
    const QSqlDatabase base = Conexao();
    // Minutes unchanged from the origin's give back its instrument.
    const QString ato = frame::RegistraDiplomaLegal(
        base, q.field(QStringLiteral("IdentificacaoDocumento")).asString(), kTipoAtaComissao,
        m_orgao, q.field(QStringLiteral("DataEmissao")).asDateTime().date(), false);
    // Without an instrument the save is abandoned by exception, before the history row is written.
    if (ato.isEmpty())
        throw db::Abort();
    // Drops the time of day so the period is stored as whole days: 15/03/2024 14:30 becomes
    // 15/03/2024 00:00.
    const auto dia = [&q](const char* campo) {
        return QDateTime(q.field(QString::fromLatin1(campo)).asDateTime().date(), QTime(0, 0));
    };
    db::exec(base,
             QStringLiteral("INSERT INTO HISTORICOSOLCREDENCIAMENTO (CodSolCredenciamento, "
                            "DataSolicitacao, SitCredenciamento, PropostaAtuacao, DataInicio, "
                            "DataFim, DataUltimaAtu, AtoLegalComissaoPG, UsuarioUltimaAtu) VALUES "
                            "(:Codigo, :Data, :Situacao, :Proposta, :Inicio, :Fim, :Agora, :Ato, "
                            ":Usuario)"),
             {{QStringLiteral("Codigo"), m_codigo},
              {QStringLiteral("Data"), m_data},
              {QStringLiteral("Situacao"), situacao},
              {QStringLiteral("Proposta"), q.field(QStringLiteral("PropostaAtuacao")).value()},
              {QStringLiteral("Inicio"), dia("DataInicio")},
              {QStringLiteral("Fim"), dia("DataFim")},
              {QStringLiteral("Agora"), q.field(QStringLiteral("DataUltimaAtu")).value()},
              {QStringLiteral("Ato"), ato},
              {QStringLiteral("Usuario"), q.field(QStringLiteral("UsuarioUltimaAtu")).value()}});
}

// The bond is tested when this runs, not when it changes, so it has to be called again after a
// choice alters m_vinculo. An empty m_vinculo counts as not external.
void TFormCredenciamentoVigente::HabilitaBotoesEscolha(bool escrevendo)
{
    m_painel.curriculo->setEnabled(escrevendo);
    m_painel.vinculosQorva->setEnabled(escrevendo && m_vinculo != QStringLiteral("Externo"));
}

void TFormCredenciamentoVigente::BarraDaEscolha(bool escrevendo)
{
    if (escrevendo)
        Estado_dos_Botoes(BotoesBarra::emEdicao());
    else
        Estado_dos_Botoes(
            BotoesBarra{.novo = frame::liga(direitos().novo), .localizar = Botao::Liga});
    HabilitaBotoesEscolha(escrevendo);
}

// The form state is worked out again from the data set on each activation, so a window coming back
// to the front in the middle of a request returns to Inclusao or Edicao instead of Navegando.
void TFormCredenciamentoVigente::FormActivate()
{
    TFormAncestral::FormActivate();
    db::DataSet* dados = DataSetAtivo();
    if (!emEdicao(dados))
        AlteraEstadoForm(EstadoForm::Navegando);
    else
        AlteraEstadoForm(dados->state() == db::DataSetState::Insert ? EstadoForm::Inclusao
                                                                    : EstadoForm::Edicao);
}

void TFormCredenciamentoVigente::Localiza()
{
    // A request still being written keeps its origin; a new choice would overwrite the members its
    // save depends on.
    if (emEdicao(DataSetAtivo()))
        return;
    auto d =
        PesquisaCredenciamentosVigentes(contexto(), this, AplicacaoDaLista(), CondicaoDaLista());
    d->TxtTitulo = TituloDaLista();
    const bool escolhido = d->Escolhe([this](db::DataSet& escolha) { Escolhe(escolha); });
    // The dialog was created with this window as its owner, so it is destroyed before the window
    // may be closed below.
    d.reset();
    if (!escolhido && !frame::PreviewAberto(contexto()))
        frame::FechaJanela(*this);
}

void TFormCredenciamentoVigente::Escolhe(db::DataSet& escolha)
{
    // Cleared before Escolhido runs, since that is where a window may fill it in; clearing it
    // later would lose the new number, and keeping it would carry over the previous choice's.
    m_ataCarregada.clear();
    m_origem = escolha.field(QStringLiteral("CodSolCredenciamento")).asInteger();
    // Taken at the moment of choice, as ExigeOrigem checks the origin against this reading during
    // the save.
    m_versaoOrigem = VersaoSolicitacao::Le(Conexao(), m_origem);
    m_orgao = escolha.field(QStringLiteral("CodOrgao")).asInteger();
    m_pessoa = escolha.field(QStringLiteral("CodPessoa")).asInteger();
    m_vinculo = escolha.field(QStringLiteral("Vinculo")).asString();
    m_inicio = escolha.field(QStringLiteral("DataInicio")).asDateTime().date();
    m_fim = escolha.field(QStringLiteral("DataFim")).asDateTime().date();
    m_painel.codigo->setText(QString::number(m_origem));
    m_painel.programa->setText(escolha.field(QStringLiteral("NomeOrgao")).asString());
    m_painel.nome->setText(escolha.field(QStringLiteral("NomePessoa")).asString());
    m_painel.vinculo->setText(
        escolha.field(QStringLiteral("DenominacaoVinculoCredenciado")).asString());
    m_painel.inicio->setText(m_inicio.toString(QStringLiteral("dd/MM/yyyy")));
    m_painel.fim->setText(m_fim.toString(QStringLiteral("dd/MM/yyyy")));
    m_painel.escopo->setText(escolha.field(QStringLiteral("Escopo")).asString());
    // Comes last so that the window finds the members and the panel already filled in.
    Escolhido(escolha);
}

// Leaves m_orgao, m_codigo and m_data alone, because ProcedimentosAposSalvamento prints with them
// after calling this. An override must spare them too.
void TFormCredenciamentoVigente::LimpaEscolha()
{
    m_ataCarregada.clear();
    for (QLineEdit* e : {m_painel.codigo, m_painel.programa, m_painel.nome, m_painel.vinculo,
                         m_painel.inicio, m_painel.fim, m_painel.escopo})
        e->clear();
    m_vinculo.clear();
}

// Takes the highest code in the table plus one: with 4120 as the highest, the new request is 4121.
// It must run before the inserts and GravaHistorico, which use the code.
void TFormCredenciamentoVigente::ReservaCodigo()
{
    m_codigo = frame::MaximoDaColuna(Conexao(), QStringLiteral("SOLICITACAOCREDENCIAMENTO"),
                                     QStringLiteral("CodSolCredenciamento")) +
               1;
}

// CondicaoDaLista is run a second time here against SC alone, so it may not use the other aliases
// of the list's query, such as P or O. Call this before inserting the new request: a condition
// that excludes origins already taken would otherwise find the request being saved.
void TFormCredenciamentoVigente::ExigeOrigem()
{
    const QSqlDatabase base = Conexao();
    m_versaoOrigem.Exige(base);
    // A request filed from it by another desk leaves its rows as they were.
    if (db::select(base,
                   QStringLiteral("SELECT SC.CodSolCredenciamento FROM SOLICITACAOCREDENCIAMENTO "
                                  "SC WHERE SC.CodSolCredenciamento = :Origem AND ") +
                       CondicaoDaLista(),
                   {{QStringLiteral("Origem"), m_origem}})
            .isEmpty())
        throw util::PeerError(util::PeerError::Source::OtherDesk,
                              MensagemSolicitacaoAlterada(m_origem));
}

void TFormCredenciamentoVigente::Cancelamento()
{
    TFormAncestral::Cancelamento();
    // Tested after the inherited cancel, which may leave the data set in edit; in that case the
    // attachments and the panel stay as they are.
    if (!emEdicao(DataSetAtivo())) {
        FrameAnexo->CancelaAnexos();
        LimpaEscolha();
        AlteraEstadoForm(EstadoForm::Navegando);
    }
}

void TFormCredenciamentoVigente::ProcedimentosAntesTransacao(bool)
{
    FrameAnexo->EnviaAnexos(0);
}

// The documents go out before the transaction begins, so undoing the transaction does not cover
// them and the frame has to be told separately.
void TFormCredenciamentoVigente::DesfazProcedimentosAntesTransacao(bool)
{
    FrameAnexo->SalvamentoDesfeito();
}

// Localiza has to come last: a new choice replaces m_orgao, which the printout needs, and
// declining one may close the window.
void TFormCredenciamentoVigente::ProcedimentosAposSalvamento(bool)
{
    FrameAnexo->SalvamentoConcluido();
    LimpaEscolha();
    AlteraEstadoForm(EstadoForm::Navegando);
    ImprimeSolicitacaoGravada(Conexao(), m_orgao, m_codigo, SituacaoGravada(), m_data);
    // Read again: the credentialing just taken is gone from it.
    Localiza();
}

// An open preview keeps the window from closing, and the inherited checks are not reached until it
// is gone.
bool TFormCredenciamentoVigente::FormCloseQuery()
{
    if (frame::PreviewAberto(contexto())) {
        ui::msg().information(
            QStringLiteral("Feche o relatório antes de fechar a janela de parâmetros!"));
        return false;
    }
    return TFormAncestral::FormCloseQuery();
}

} // namespace credenciamento
