#include "cursos/registrocurso.h"

#include "components/diplomalegal/dbdiplomalegal.h"
#include "cursos/dadoscurso.h"
#include "cursos/emedicao.h"
#include "cursos/formcursopg.h"
#include "cursos/texto.h"
#include "frame/salvamento.h"
#include "frame/verificaerro.h"
#include "platform/db/querydataset.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/ui/messages.h"

#include <QLineEdit>

namespace cursos {

namespace {

using frame::Botao;
using frame::EstadoForm;
using ui::msg;

} // namespace

TRegistroCurso::TRegistroCurso(TFormCursoPG& janela, TDadosCurso& dados, const Controles& controles)
    : QObject(&janela), m_janela(janela), m_dados(dados), m_controles(controles)
{
}

QString TRegistroCurso::Titulo()
{
    return QStringLiteral("Curso de Pós Graduação");
}

void TRegistroCurso::Carrega(qlonglong codCurso)
{
    TDadosCurso& d = m_dados;
    if (codCurso != 0) {
        m_codCurso = codCurso;
        m_janela.CodProgramaCurso =
            db::selectValue(d.database(),
                            QStringLiteral("SELECT CodPrograma FROM CURSOPG WHERE CodCurso = :C"),
                            {{QStringLiteral("C"), codCurso}})
                .toLongLong();
    } else {
        m_codCurso = 0;
        m_janela.CodProgramaCurso = 0;
        m_codNivelCurso = 0;
        m_controles.nome->clear();
    }
    d.AbreCurso(m_codCurso);
    m_codNivelCurso = d.QueryCursoPG.isActive() && !d.QueryCursoPG.isEmpty()
                          ? d.QueryCursoPG.field(QStringLiteral("CodNivelCursoPG")).asInteger()
                          : 0;
}

void TRegistroCurso::EstadoCurso(EstadoForm estado)
{
    db::QueryDataSet& curso = m_dados.QueryCursoPG;
    db::QueryDataSet& qorva = m_dados.QueryCursoQorva;
    if (estado == EstadoForm::Navegando) {
        m_janela.Estado_dos_Botoes({.novo = frame::liga(m_janela.direitos().novo),
                                    .alterar = frame::liga(m_janela.direitos().alterar),
                                    .localizar = Botao::Liga});
        if (EmEdicao(qorva)) {
            // The course's own row of a cancelled insert or edit.
            qorva.cancel();
            qorva.cancelUpdates();
            m_controles.nivel->clear();
            if (!curso.updatesPending())
                m_janela.ReordenaDataSet(&curso);
        }
        if (curso.isActive() && !curso.isEmpty()) {
            m_codCurso = curso.field(QStringLiteral("CodCurso")).asInteger();
            m_codNivelCurso = curso.field(QStringLiteral("CodNivelCursoPG")).asInteger();
            m_janela.setWindowTitle(
                Titulo() +
                QStringLiteral(": %1 - %2 - %3")
                    .arg(m_codCurso)
                    .arg(curso.field(QStringLiteral("NomeCurso")).asString().trimmed(),
                         curso.field(QStringLiteral("NomeNivelCursoPG")).asString().trimmed()));
        } else {
            m_janela.setWindowTitle(Titulo());
        }
        return;
    }
    if (!m_dados.QueryTipoSituacao.isActive())
        m_dados.QueryTipoSituacao.open();
    if (estado == EstadoForm::Inclusao) {
        m_janela.setWindowTitle(Titulo());
        m_codCurso = 0;
        m_codNivelCurso = 0;
        if (!EmEdicao(qorva)) {
            qorva.append();
            m_janela.CursoNovo = true;
        }
    } else if (!EmEdicao(qorva)) {
        qorva.edit();
    }
}

void TRegistroCurso::EstadoTitulacao(EstadoForm estado)
{
    if (estado == EstadoForm::Navegando) {
        m_janela.Estado_dos_Botoes(
            {.alterar = frame::liga(m_janela.direitos().alterar), .localizar = Botao::Liga});
    } else if (estado == EstadoForm::Inclusao) {
        m_janela.Estado_dos_Botoes({});
    } else {
        m_janela.Estado_dos_Botoes(frame::BotoesBarra::emEdicao());
        if (!EmEdicao(m_dados.QueryCursoQorva))
            m_dados.QueryCursoQorva.edit();
    }
}

void TRegistroCurso::ValoresIniciais()
{
    db::QueryDataSet& qorva = m_dados.QueryCursoQorva;
    if (!EmEdicao(qorva))
        return;
    qorva.field(QStringLiteral("AmbitoCurso")).setValue(QStringLiteral("U"));
    qorva.field(QStringLiteral("ModalidadeEnsino")).setValue(1);
}

void TRegistroCurso::Salva()
{
    TDadosCurso& d = m_dados;
    db::QueryDataSet& curso = d.QueryCursoPG;
    if (!EmEdicao(curso))
        return;
    m_janela.ConfirmaEdicaoCorrente();
    const db::Field diploma = curso.field(QStringLiteral("DiplomaLegal"));
    if (!diploma.isNull() && diploma.asString().trimmed().isEmpty())
        diploma.setValue(QVariant());
    const db::Field orgao = curso.field(QStringLiteral("CodOrgao"));
    if (orgao.isNull()) {
        msg().plain(QStringLiteral("Escolha um Programa antes de prosseguir!"));
        throw db::Abort();
    }
    curso.field(QStringLiteral("CodPrograma"))
        .setValue(db::selectValue(
            d.database(), QStringLiteral("SELECT CodPrograma FROM PROGRAMAPG WHERE CodOrgao = :O"),
            {{QStringLiteral("O"), orgao.value()}}));

    // The instrument, the course's CURSOQORVA row and its CURSOPG row are
    // written in one transaction: a failure leaves none of them. Without an
    // instrument the module's save runs its own (and may retry a new code
    // another station took meanwhile).
    diplomalegal::TDBDiplomaLegal& instrumento = *m_controles.diploma;
    bool salvou = true;
    const auto grava = [&] {
        if (!instrumento.Vazio())
            instrumento.SalvaEAtualizaCampo();
        // A refused row stays in edit with what was typed.
        curso.post();
        try {
            d.Salva();
        } catch (...) {
            salvou = false;
            throw;
        }
    };
    // A failed write is said with its cause; the course typed stays in the
    // cache, not applied, for the next Alterar and Salvar to store.
    QString falha = u8("Não foi possível completar salvamento!");
    try {
        if (instrumento.Vazio())
            grava();
        else
            db::save(d.database(), grava);
    } catch (const db::Abort&) {
        if (salvou)
            throw;
    } catch (const std::exception& e) {
        if (salvou)
            throw;
        // A save whose outcome is not known is said so, with how to look,
        // never as not saved.
        if (frame::DesfechoDesconhecido(std::current_exception()))
            falha = frame::RedacaoDoErro(e).text;
        else
            falha += QLatin1Char('\n') + frame::RedacaoDoErro(e).text;
    }
    if (!salvou) {
        msg().error(falha);
        m_janela.AlteraEstadoForm(EstadoForm::Navegando);
        return;
    }
    MostraSalvo();
}

void TRegistroCurso::MostraSalvo()
{
    // The code of a new course is given by the save; a reading that failed
    // midway may have closed the row, whose code Carrega kept.
    db::QueryDataSet& curso = m_dados.QueryCursoPG;
    if (curso.isActive() && !curso.isEmpty())
        m_codCurso = curso.field(QStringLiteral("CodCurso")).asInteger();
    const qlonglong codigo = m_codCurso;
    m_janela.AlteraEstadoForm(EstadoForm::Navegando);
    m_janela.CursoNovo = false;
    m_janela.CarregaCurso(codigo);
}

} // namespace cursos
