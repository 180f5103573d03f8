// The program window's steps that change the database: the save of each tab,
// the new program with its details, the delete and the close questions.
#include "components/diplomalegal/dbdiplomalegal.h"
#include "cursos/abaaproveitamentoprograma.h"
#include "cursos/diplomasprograma.h"
#include "cursos/enderecoprograma.h"
#include "cursos/formprogramapg.h"
#include "cursos/pesquisaprograma.h"
#include "cursos/texto.h"
#include "cursos/unidadesprograma.h"
#include "frame/dados.h"
#include "frame/salvamento.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/ui/messages.h"
#include "platform/util/validationerror.h"
#include "ui_formprogramapg.h"

#include <QTabWidget>

namespace cursos {

namespace {

using ui::msg;

} // namespace

bool TFormProgramaPG::FazConsistenciaPrograma()
{
    TDadosPrograma& d = *m_dados;
    db::DataSet* ativo = DataSetAtivo();
    if (ativo == &d.QueryPrograma && emEdicao(ativo)) {
        if (!VerificaPreenchimento(QStringLiteral("EditOrgao")) ||
            !VerificaPreenchimento(QStringLiteral("EditArea")))
            return false;
        const QString email = ui->EditEmail->text().trimmed();
        if (!email.isEmpty()) {
            try {
                frame::ValidaEmail(email);
            } catch (const util::ValidationError& e) {
                msg().information(e.message());
                APageControl()->setCurrentWidget(ui->TabSheetEnd);
                ui->EditEmail->setFocus();
                return false;
            }
        }
    } else if (ativo == &d.QueryAreaConcentracao && emEdicao(ativo)) {
        if (!VerificaPreenchimento(QStringLiteral("EditConc")))
            return false;
        const db::Field inicio = ativo->field(QStringLiteral("DataInicio"));
        const db::Field fim = ativo->field(QStringLiteral("DataFim"));
        if (inicio.isNull()) {
            msg().information(u8("Data de Início é campo obrigatório!"));
            return false;
        }
        if (!fim.isNull() && fim.asDateTime() < inicio.asDateTime()) {
            msg().information(u8("Data de Fim deve ser maior que Data de Início! Verifique."));
            return false;
        }
    }
    return true;
}

void TFormProgramaPG::Salvamento()
{
    db::DataSet* ativo = DataSetAtivo();
    QWidget* aba = APageControl()->currentWidget();
    if (aba == ui->TabSheetEnd && ativo == &m_dados->QueryPrograma) {
        if (m_endereco->Salva())
            AlteraEstadoForm(EstadoForm::Navegando);
        return;
    }
    if (emEdicao(ativo))
        ConfirmaEdicaoCorrente();
    if (!FazConsistenciaPrograma())
        throw db::Abort();
    if (!IncluindoMestre()) {
        if ((aba == ui->pg0046 && !m_unidades->Consiste()) ||
            (aba == m_aproveitamento && !m_aproveitamento->Consiste(ativo)))
            throw db::Abort();
    }
    TFormCadastroMestreDetalhe::Salvamento();
}

void TFormProgramaPG::ProcedimentosAntesPostDatasetAtivo(bool /*inclusao*/)
{
    m_diplomas->Esquece();
    if (db::DataSet* ativo = DataSetAtivo())
        m_diplomas->AntesDoPost(*ativo);
}

void TFormProgramaPG::AfterDataSetAtivoApplyUpdates(QObject* /*sender*/, int tipo)
{
    // The instrument the row no longer names, in the save's transaction.
    if (tipo == 0 && DataSetAtivo())
        m_diplomas->DepoisDeAplicar(*DataSetAtivo());
}

void TFormProgramaPG::ProcedimentosAposSalvamento(bool /*eraInclusao*/)
{
    m_diplomas->Esquece();
    if (DataSetAtivo() == &m_dados->QueryAreaConcentracao)
        CriaArvoreAreaConcentracao();
}

void TFormProgramaPG::voltaAposSalvar()
{
    TFormCadastroMestreDetalhe::voltaAposSalvar();
    // The tree and its areas, which the reading that failed after the commit
    // may have left closed, are read again once the program could be.
    if (!m_dados->QueryPrograma.isActive())
        return;
    db::DataSet& areas = m_dados->QueryAreaConcentracao;
    if (!areas.isActive())
        areas.open();
    CriaArvoreAreaConcentracao();
}

void TFormProgramaPG::SalvarInclusaoMestre()
{
    TDadosPrograma& d = *m_dados;
    db::DataSet& q = d.QueryPrograma;
    if (emEdicao(&q))
        TDiplomasPrograma::ChaveEmBrancoNula(q);
    db::save(q.database(), [&] {
        if (emEdicao(&q)) {
            EditDiplomaLegal->SalvaEAtualizaCampo();
            q.post();
        }
        // Master first, then its details; an edited program's old instrument
        // goes only when no row refers to it any more.
        d.Salva();
    });
    TFormCadastroMestreDetalhe::SalvarInclusaoMestre();
    CriaArvoreAreaConcentracao();
}

void TFormProgramaPG::CancelarInclusaoMestre()
{
    // The new program lives only in the cache: nothing on the connection is
    // this window's to roll back.
    TFormCadastroMestreDetalhe::CancelarInclusaoMestre();
    CriaArvoreAreaConcentracao();
}

void TFormProgramaPG::ExclusaoMestre()
{
    TDadosPrograma& d = *m_dados;
    db::DataSet& q = d.QueryPrograma;
    if (!q.isActive() || q.isEmpty() || emEdicao(&q))
        return;
    if (!msg().question(QStringLiteral("Confirma Exclusão?"), QStringLiteral("Confirmação!")))
        return;
    const QSqlDatabase base = q.database();
    const qlonglong programa = q.field(QStringLiteral("CodPrograma")).asInteger();
    if (const QString recusa = m_pesquisa->RecusaExclusao(); !recusa.isEmpty()) {
        msg().information(recusa);
        return;
    }
    const QString diploma = q.field(QStringLiteral("DiplomaLegal")).asString();
    const db::Params codigo{{QStringLiteral("P"), programa}};
    // Stored, the person reads that it was deleted whatever failed after the
    // commit (the tree read again), and the window reads the program and its
    // tree as stored.
    frame::ExcluiComoFeito(
        [&] {
            try {
                db::save(base, [&] {
                    // Written without the check: details of a compared delete: the
                    // program's associated units go with it; the program's own delete
                    // below compares it as read.
                    db::exec(base,
                             QStringLiteral("DELETE FROM ORGAOASSOCIADO WHERE CodPrograma = :P"),
                             codigo);
                    // Written without the check: details of a compared delete: the
                    // areas of the program's research lines, as above.
                    db::exec(
                        base,
                        QStringLiteral("DELETE FROM AREALINHA WHERE CodLinha IN (SELECT CodLinha "
                                       "FROM LINHAPESQUISA WHERE CodPrograma = :P)"),
                        codigo);
                    q.deleteRecord();
                    q.applyUpdates();
                    // The program's act, unless another row still names it.
                    d.ExcluiDiplomaSubstituido(diploma, QString());
                });
            } catch (...) {
                q.cancelUpdates();
                throw;
            }
            q.commitUpdates();
            CriaArvoreAreaConcentracao();
            AlteraEstadoForm(EstadoForm::Navegando);
        },
        [this] { voltaAposSalvar(); }, db::engineOf(base));
}

void TFormProgramaPG::salvaOuCancela(db::DataSet& dataSet, bool salva)
{
    if (&dataSet == &m_dados->QueryPrograma && APageControl()->currentWidget() != ui->TabSheetEnd)
        SelecionaPagina(ui->TabSheetIdent);
    SetDataSetAtivo(&dataSet);
    if (salva)
        Salvar();
    else
        Cancelamento();
}

bool TFormProgramaPG::FormCloseQuery()
{
    TDadosPrograma& d = *m_dados;
    QList<db::DataSet*> pendentes;
    if (d.QueryPrograma.state() == db::DataSetState::Edit)
        pendentes << &d.QueryPrograma;
    if (emEdicao(&d.QueryAreaConcentracao))
        pendentes << &d.QueryAreaConcentracao;
    return ResolvePendentesAoFechar(
               d.QueryPrograma,
               u8("A inclusão do Programa de Pós-Graduação não foi salva. Deseja salvá-la?"),
               pendentes, [this](db::DataSet& ds, bool salva) { salvaOuCancela(ds, salva); }) &&
           TFormCadastroMestreDetalhe::FormCloseQuery();
}

} // namespace cursos
