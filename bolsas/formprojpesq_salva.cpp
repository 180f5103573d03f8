// The project window's steps that change the database: new rows, the save
// of each page, the new project with its coordinator, the deletes, the
// supporting institutions stored at once and the close questions.
#include "bolsas/comunsbolsas.h"
#include "bolsas/conversoes.h"
#include "bolsas/dadosprojeto.h"
#include "bolsas/formprojpesq.h"
#include "components/localiza/pesquisa.h"
#include "frame/controles.h"
#include "frame/dadoslocaliza.h"
#include "frame/salvamento.h"
#include "frame/verificaerro.h"
#include "platform/db/clock.h"
#include "platform/db/dataset.h"
#include "platform/db/sql.h"
#include "platform/ui/messages.h"
#include "ui_formprojpesq.h"

#include <QTabWidget>

namespace bolsas {

namespace {

using ui::msg;

QDate dataDe(const db::Field& campo)
{
    return campo.isNull() ? QDate() : campo.asDate();
}

// Refuses with the message in a plain box; the save stops.
[[noreturn]] void recusa(const char* mensagem)
{
    msg().plain(u8(mensagem));
    throw db::Abort();
}

} // namespace

// --- new rows and changes

void TFormProjPesq::Inclusao()
{
    TDadosProjeto& d = *m_dados;
    db::DataSet* ativo = DataSetAtivo();
    if (ativo == &d.QueryApoioExternoProjeto) {
        incluiApoio();
        return;
    }
    TFormCadastroMestreDetalhe::Inclusao();
    if (ativo == &d.QueryPesquisadorExternoProjeto && emEdicao(ativo)) {
        ativo->field(QStringLiteral("FormaParticipacao")).setValue(QStringLiteral("P"));
        const db::Field fim = d.QueryProjetoPesq.field(QStringLiteral("DataFim"));
        if (!fim.isNull())
            ativo->field(QStringLiteral("DataFim")).setValue(fim.value());
    } else if (ativo == &d.QueryProjetoPesq && emEdicao(ativo)) {
        // The program's unit, and the unit above it, are the project's origin.
        ativo->field(QStringLiteral("IndicadorVinculoProjeto")).setValue(QStringLiteral("L"));
        ativo->field(QStringLiteral("LocalOrigem")).setValue(m_codOrgao);
        ativo->field(QStringLiteral("UnidadeOrigem"))
            .setValue(db::selectValue(Conexao(),
                                      QStringLiteral("SELECT CodOrgaoHierarquicamSuperior FROM "
                                                     "ADMINI.ORGAO WHERE CodOrgao = :O"),
                                      {{QStringLiteral("O"), m_codOrgao}}));
        ui->EditCoordenador->clear();
        AlteraEstadoForm(EstadoForm::Inclusao);
    }
}

void TFormProjPesq::Alteracao()
{
    // A supporting institution is linked or unlinked, never changed.
    if (DataSetAtivo() == &m_dados->QueryApoioExternoProjeto)
        return;
    TFormCadastroMestreDetalhe::Alteracao();
    mostraProjetoPai();
}

// --- saving

void TFormProjPesq::consisteIdentificacao()
{
    db::DataSet& p = m_dados->QueryProjetoPesq;
    if (p.field(QStringLiteral("SitProjetoPesquisa")).isNull())
        p.field(QStringLiteral("SitProjetoPesquisa")).setValue(0);
    const int situacao =
        static_cast<int>(p.field(QStringLiteral("SitProjetoPesquisa")).asInteger());
    const QDate hoje = db::Clock::nowOn(Conexao()).date();
    const QDate inicio = dataDe(p.field(QStringLiteral("DataInicio")));
    const QDate previsao = dataDe(p.field(QStringLiteral("DataPrevisaoFim")));
    const QDate fim = dataDe(p.field(QStringLiteral("DataFim")));
    // Without a start (or an end where it is required) the project's own
    // rules refuse with their message when the row is posted.
    if (inicio.isValid()) {
        if (situacao == 3 && inicio <= hoje)
            recusa("A Data de Inicio deve ser maior que o dia de hoje!");
        if (situacao != 3 && inicio > hoje)
            recusa("A Data de Inicio deve ser menor ou igual que o dia de hoje!");
        if ((situacao == 0 || situacao == 3) && (!previsao.isValid() || previsao <= inicio))
            recusa("A Data de Previsão de Fim deve ser maior que a data de inicio!");
    }
    if ((situacao == 1 || situacao == 2) && fim.isValid() && fim <= hoje)
        recusa("A Data de Fim deve ser maior que o dia de hoje!");
    if (p.field(QStringLiteral("IndicadorVinculoProjeto")).asString().trimmed().isEmpty())
        recusa("O campo 'É projeto' deve ser preenchido!");
}

void TFormProjPesq::Salvamento()
{
    TDadosProjeto& d = *m_dados;
    db::DataSet* ativo = DataSetAtivo();
    if (emEdicao(ativo))
        ConfirmaEdicaoCorrente();
    if (ativo == &d.QueryProjetoPesq) {
        if (aba() == ui->pg0122 && emEdicao(ativo))
            consisteIdentificacao();
        if (IncluindoMestre()) {
            TFormCadastroMestreDetalhe::Salvamento();
            return;
        }
        if (emEdicao(ativo))
            salvaProjeto();
        return;
    }
    if (ativo == &d.QueryPCProjeto && emEdicao(ativo)) {
        salvaPalavra();
        return;
    }
    if (ativo == &d.QueryPesquisadorExternoProjeto && emEdicao(ativo))
        consisteExterno();
    TFormCadastroMestreDetalhe::Salvamento();
}

void TFormProjPesq::salvaProjeto()
{
    TDadosProjeto& d = *m_dados;
    db::DataSet& p = d.QueryProjetoPesq;
    // The date questions are asked here, before the transaction; the team
    // follows the new dates inside it.
    p.post();
    try {
        d.Salva();
    } catch (...) {
        // What was typed stays, in edit.
        p.edit();
        throw;
    }
    AlteraEstadoForm(EstadoForm::Navegando);
    reabre();
}

void TFormProjPesq::SalvarInclusaoMestre()
{
    TDadosProjeto& d = *m_dados;
    db::DataSet& p = d.QueryProjetoPesq;
    db::DataSet& equipe = d.QueryAtivPesqProjeto;
    try {
        if (emEdicao(&p))
            p.post();
        if (equipe.state() == db::DataSetState::Insert)
            equipe.post();
        if (equipe.isEmpty())
            recusa("Campo 'Coordenador' deve ter um valor.");
        // The project and its coordinator, together or not at all.
        d.Salva();
    } catch (...) {
        // The project waits in edit, with what was typed.
        if (!emEdicao(&p))
            p.edit();
        throw;
    }
    d.QueryProjetoPesq.setParam(QStringLiteral("CodProjeto"),
                                p.field(QStringLiteral("CodProjeto")).value());
    TFormCadastroMestreDetalhe::SalvarInclusaoMestre();
    reabre();
}

void TFormProjPesq::voltaAposSalvar()
{
    TFormCadastroMestreDetalhe::voltaAposSalvar();
    // Its pages are read again with the project, as a save of it ends: the
    // reading that failed after the commit left them closed.
    if (!TemPendencias(this))
        reabre();
}

void TFormProjPesq::consisteExterno()
{
    TDadosProjeto& d = *m_dados;
    db::DataSet& x = d.QueryPesquisadorExternoProjeto;
    db::DataSet& p = d.QueryProjetoPesq;
    const auto preenchido = [](QWidget* controle, const char* titulo) {
        if (frame::VerificaPreenchimento(controle, u8(titulo), ui::MessageKind::Information,
                                         QMessageBox::Ok) != -1)
            throw db::Abort();
    };
    const int situacao =
        static_cast<int>(p.field(QStringLiteral("SitProjetoPesquisa")).asInteger());
    preenchido(ui->EditPesquisador, "Nome do Participante");
    preenchido(ui->EditInstituicao, "Instituição");
    preenchido(ui->EditInicioExterno, "Início");
    if (situacao != 0)
        preenchido(ui->EditFimExterno, "Fim");
    const QString f = x.field(QStringLiteral("FormaParticipacao")).asString();
    if (f == QLatin1String("T") || f == QLatin1String("X"))
        preenchido(ui->EditAtividadeExterna, "Atividade");
    const QDate inicio = dataDe(x.field(QStringLiteral("DataInicio")));
    const QDate fim = dataDe(x.field(QStringLiteral("DataFim")));
    const QDate inicioProjeto = dataDe(p.field(QStringLiteral("DataInicio")));
    const QDate fimProjeto = dataDe(p.field(QStringLiteral("DataFim")));
    if (inicio < inicioProjeto)
        recusa("Início de Participação não pode ser anterior ao Início do projeto.");
    if (situacao != 0 && fimProjeto.isValid() && inicio >= fimProjeto)
        recusa("Início de Participação não pode ser posterior ao Fim do projeto");
    if (fim.isValid()) {
        if (fim <= inicioProjeto)
            recusa("Fim de Participação deve ser posterior ao Início do Projeto.");
        if (fimProjeto.isValid() && fim > fimProjeto)
            recusa("Fim de Participação não pode ser posterior ao Fim do Projeto.");
    }
}

void TFormProjPesq::salvaPalavra()
{
    TDadosProjeto& d = *m_dados;
    db::DataSet& k = d.QueryPCProjeto;
    db::Field campo = k.field(QStringLiteral("PalavraChave"));
    const QString palavra = campo.asString().trimmed().toUpper();
    if (palavra.isEmpty()) {
        msg().plain(QStringLiteral("Insira Palavra-Chave"));
        ui->EditPalavra->setFocus();
        throw db::Abort();
    }
    const bool mudou = k.state() == db::DataSetState::Insert ||
                       palavra != campo.oldValue().toString().trimmed().toUpper();
    if (!mudou) {
        k.cancel();
        AlteraEstadoForm(EstadoForm::Navegando);
        return;
    }
    const QVariant projeto = d.QueryProjetoPesq.field(QStringLiteral("CodProjeto")).value();
    if (db::selectValue(Conexao(),
                        QStringLiteral("SELECT COUNT(*) FROM PALAVRACHPROJETO WHERE "
                                       "PalavraChave = :K AND CodProjeto = :P"),
                        {{QStringLiteral("K"), palavra}, {QStringLiteral("P"), projeto}})
            .toLongLong() > 0) {
        msg().plain(u8("Palavra-Chave já existe"));
        throw db::Abort();
    }
    if (k.state() == db::DataSetState::Insert) {
        campo.setValue(palavra);
        TFormCadastroMestreDetalhe::Salvamento();
    } else {
        // A keyword is its row's key: the old one goes and the new one comes
        // in one transaction, a change of the keyword to the person.
        k.cancel();
        try {
            frame::SalvaPeloAto(Conexao(), db::UpdateKind::Modify, [&] {
                k.deleteRecord();
                k.append();
                k.field(QStringLiteral("PalavraChave")).setValue(palavra);
                k.post();
                k.applyUpdates();
            });
        } catch (...) {
            k.cancelUpdates();
            throw;
        }
        k.commitUpdates();
        AlteraEstadoForm(EstadoForm::Navegando);
    }
    ReordenaDataSet(&k);
    mostraColunas();
}

// --- cancel

void TFormProjPesq::Cancelamento()
{
    TDadosProjeto& d = *m_dados;
    db::DataSet* ativo = DataSetAtivo();
    TFormCadastroMestreDetalhe::Cancelamento();
    // A changed project whose save failed keeps nothing in the cache.
    if (ativo == &d.QueryProjetoPesq && d.QueryProjetoPesq.updatesPending() && !IncluindoMestre())
        d.Cancela();
    mostraProjetoPai();
}

void TFormProjPesq::CancelarInclusaoMestre()
{
    TFormCadastroMestreDetalhe::CancelarInclusaoMestre();
    ui->EditCoordenador->clear();
}

// --- deletes

void TFormProjPesq::Exclusao()
{
    TDadosProjeto& d = *m_dados;
    if (DataSetAtivo() == &d.QueryApoioExternoProjeto) {
        excluiApoio();
        return;
    }
    TFormCadastroMestreDetalhe::Exclusao();
}

void TFormProjPesq::ExclusaoMestre()
{
    TDadosProjeto& d = *m_dados;
    db::DataSet& p = d.QueryProjetoPesq;
    if (!p.isActive() || p.isEmpty() || emEdicao(&p))
        return;
    if (!d.PodeExcluirProjeto(p.field(QStringLiteral("CodProjeto")).asInteger()))
        return;
    if (!d.QueryBolsaProjeto.isEmpty()) {
        msg().plain(u8("O Projeto não pode ser excluído. Existe(m) Bolsa(s)vinculada(s) a ele."),
                    u8("Atenção!"));
        return;
    }
    if (!d.QueryURL.isEmpty()) {
        msg().plain(u8("O Projeto não pode ser excluído. Existem Referências Webvinculada a ele."));
        return;
    }
    if (!msg().question(u8("Confirma exclusão?"), u8("Confirmação!")))
        return;
    // The team, external team, institutions and keywords go with the
    // project; an attachment's reference refuses it and keeps every row.
    // Stored, the person reads that it was deleted whatever failed after the
    // commit, and the window reads its pages as stored.
    frame::ExcluiComoFeito(
        [&] {
            p.deleteRecord();
            try {
                d.Salva();
            } catch (...) {
                d.Cancela();
                throw;
            }
            AlteraEstadoForm(EstadoForm::Navegando);
        },
        [this] { voltaAposSalvar(); }, db::engineOf(Conexao()));
}

void TFormProjPesq::incluiApoio()
{
    TDadosProjeto& d = *m_dados;
    if (!direitos().novo)
        return;
    localiza::TLocalizaBDDialog& l = m_localiza->LocalizaOrgaoExterno;
    const QString anterior = l.StrRestricaoParaClausulaWhere;
    const QVariant projeto = d.QueryProjetoPesq.field(QStringLiteral("CodProjeto")).value();
    // Only the registered outside units the page lists, not yet supporting
    // the project: another would be stored and shown nowhere.
    l.StrRestricaoParaClausulaWhere =
        QStringLiteral("NOT EXISTS (SELECT 1 FROM APOIOEXTERNOPROJETO A WHERE A.CodProjeto = "
                       ":Projeto AND A.CodOrgao = ADMINI.ORGAO.CodOrgao) AND EXISTS (SELECT 1 "
                       "FROM ADMINI.ORGAOEXTERNO OE WHERE OE.CodOrgao = ADMINI.ORGAO.CodOrgao)");
    localiza::ParametrosPesquisa(l, {{QStringLiteral("Projeto"), projeto}});
    try {
        l.Escolhe([&](db::DataSet& orgao) {
            const QVariant codigo = orgao.field(QStringLiteral("CodOrgao")).value();
            frame::SalvaPeloAto(Conexao(), db::UpdateKind::Insert, [&] {
                db::exec(Conexao(),
                         QStringLiteral("INSERT INTO APOIOEXTERNOPROJETO (CodProjeto, CodOrgao) "
                                        "VALUES (:P, :O)"),
                         {{QStringLiteral("P"), projeto}, {QStringLiteral("O"), codigo}});
            });
        });
    } catch (...) {
        l.StrRestricaoParaClausulaWhere = anterior;
        l.OnBeforeOpenDataSet = nullptr;
        throw;
    }
    l.StrRestricaoParaClausulaWhere = anterior;
    l.OnBeforeOpenDataSet = nullptr;
    ReordenaDataSet(&d.QueryApoioExternoProjeto);
    mostraColunas();
}

void TFormProjPesq::excluiApoio()
{
    TDadosProjeto& d = *m_dados;
    db::DataSet& apoio = d.QueryApoioExternoProjeto;
    if (!direitos().excluir)
        return;
    if (!msg().question(u8("Confirma Exclusão de Instituição selecionada?")))
        return;
    if (apoio.isEmpty()) {
        msg().plain(u8("Nã há registros para serem excluídos."));
        return;
    }
    // The institution as the page read it: one another desk removed or moved
    // meanwhile refuses the removal, as does a change of the project its
    // stamp meets.
    const db::RowAsRead lido =
        apoio.rowAsRead(QStringLiteral("APOIOEXTERNOPROJETO"),
                        {QStringLiteral("CodProjeto"), QStringLiteral("CodOrgao")});
    frame::SalvaPeloAto(Conexao(), db::UpdateKind::Delete, [&] {
        d.UPDATEProjetoPesquisa(usuario().CodPessoa.toLongLong());
        db::execOneRow(Conexao(),
                       QStringLiteral("DELETE FROM APOIOEXTERNOPROJETO WHERE ") + lido.asRead,
                       lido.params);
    });
    // The project row now holds the stamp: read again, so that the window's
    // next save of the project compares what is stored, not refuses itself.
    d.QueryProjetoPesq.refresh();
    ReordenaDataSet(&apoio);
    mostraColunas();
}

// --- web addresses

void TFormProjPesq::BotaoURLClick()
{
    AbreEnderecoWeb(ui->EditURL->text());
}

// --- closing

void TFormProjPesq::salvaOuCancela(db::DataSet& dataSet, bool salva)
{
    if (&dataSet == &m_dados->QueryProjetoPesq)
        MostraPagina(ui->pg0122);
    else if (&dataSet == &m_dados->QueryAtivPesqProjeto)
        SelecionaPagina(ui->pg0124);
    SetDataSetAtivo(&dataSet);
    if (salva)
        Salvar();
    else
        Cancelamento();
}

bool TFormProjPesq::FormCloseQuery()
{
    TDadosProjeto& d = *m_dados;
    // The team before the project, as the original window saves them.
    QList<db::DataSet*> pendentes;
    if (emEdicao(&d.QueryAtivPesqProjeto))
        pendentes << &d.QueryAtivPesqProjeto;
    if (d.QueryProjetoPesq.state() == db::DataSetState::Edit)
        pendentes << &d.QueryProjetoPesq;
    return ResolvePendentesAoFechar(
               d.QueryProjetoPesq,
               u8("A inclusão do Projeto de Pesquisa não foi salva. Deseja salvá-la?"), pendentes,
               [this](db::DataSet& ds, bool salva) { salvaOuCancela(ds, salva); }) &&
           TFormCadastroMestreDetalhe::FormCloseQuery();
}

void TFormProjPesq::FormClose()
{
    TFormCadastroMestreDetalhe::FormClose();
    if (const auto aoFechar = std::exchange(m_aoFechar, nullptr))
        aoFechar();
}

} // namespace bolsas
