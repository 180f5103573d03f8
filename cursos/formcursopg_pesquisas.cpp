#include "components/localiza/localizabd.h"
#include "components/localiza/pesquisa.h"
#include "cursos/areascurso.h"
#include "cursos/avaliacaocurso.h"
#include "cursos/formcursopg.h"
#include "cursos/texto.h"
#include "frame/dadoslocaliza.h"
#include "platform/db/querydataset.h"
#include "platform/db/sql.h"
#include "platform/ui/messages.h"
#include "ui_formcursopg.h"

#include <QLineEdit>

// The course window's search dialogs and what their choices write.

namespace cursos {

namespace {

using ui::msg;

} // namespace

void TFormCursoPG::criaPesquisas()
{
    using localiza::Campo;
    const QSqlDatabase base = m_dados->database();
    LocalizaNivelCurso = localiza::CriaPesquisa(
        base, this, "LocalizaNivelCurso", "Selecione o Nível do Curso",
        {QStringLiteral("SELECT CodNivelCursoPG, NomeNivelCursoPG, AmbitoNivelCursoPG"),
         QStringLiteral("FROM NIVELCURSOPG")},
        {Campo("NomeNivelCursoPG", "Nível do Curso")
             .tipo("VARCHAR(72)")
             .largura(400)
             .visivel()
             .consulta(),
         Campo("CodNivelCursoPG").tipo("INTEGER").largura(10),
         Campo("AmbitoNivelCursoPG").tipo("VARCHAR(1)").largura(10)});
    LocalizaPrograma = localiza::CriaPesquisa(
        base, this, "LocalizaPrograma", "Selecione o Programa",
        {QStringLiteral("SELECT O.NomeOrgao, PG.CodPrograma, PG.CodOrgao, "
                        "O.NomeConsulta, O.SiglaOrgao"),
         QStringLiteral("FROM PROGRAMAPG PG, ADMINI.ORGAO O"),
         QStringLiteral("WHERE PG.CodOrgao = O.CodOrgao")},
        {Campo("NomeOrgao", "Programa")
             .tipo("VARCHAR(72)")
             .largura(400)
             .sql("O.NomeOrgao")
             .visivel(),
         localiza::CampoNomeConsulta("Programa", "O.NomeConsulta").largura(300),
         Campo("SiglaOrgao", "Sigla")
             .tipo("VARCHAR(8)")
             .largura(80)
             .sql("O.SiglaOrgao")
             .visivel()
             .consulta(),
         Campo("CodPrograma").tipo("INTEGER").largura(10).sql("PG.CodPrograma"),
         Campo("CodOrgao").tipo("INTEGER").largura(10).sql("PG.CodOrgao")});
    LocalizaPessoa =
        localiza::CriaPesquisa(base, this, "LocalizaPessoa", frame::DefinicaoLocalizaPessoa());
}

void TFormCursoPG::EscolheNivel(qlonglong codigo, const QString& nome)
{
    db::QueryDataSet& curso = m_dados->QueryCursoPG;
    if (!emEdicao(&curso))
        return;
    curso.field(QStringLiteral("NomeNivelCursoPG")).setValue(nome);
    curso.field(QStringLiteral("CodNivelCursoPG")).setValue(codigo);
}

void TFormCursoPG::EscolhePrograma(qlonglong codPrograma, qlonglong codOrgao,
                                   const QString& nomeOrgao)
{
    db::QueryDataSet& curso = m_dados->QueryCursoPG;
    if (!emEdicao(&curso))
        return;
    curso.field(QStringLiteral("NomeOrgao")).setValue(nomeOrgao);
    curso.field(QStringLiteral("CodOrgao")).setValue(codOrgao);
    CodProgramaCurso = codPrograma;
}

void TFormCursoPG::EscolheResponsavel(qlonglong codPessoa, const QString& nome)
{
    db::QueryDataSet& qorva = m_dados->QueryCursoQorva;
    if (!emEdicao(&qorva))
        return;
    qorva.field(QStringLiteral("CodPessoa")).setValue(codPessoa);
    qorva.field(QStringLiteral("NomePessoa")).setValue(nome);
}

void TFormCursoPG::EscolheOrgao(qlonglong codOrgao, const QString& sigla)
{
    m_avaliacao->EscolheOrgao(codOrgao, sigla);
}

void TFormCursoPG::EscolheAnoInicio(int ano)
{
    m_avaliacao->EscolheAnoInicio(ano);
}

void TFormCursoPG::EscolheAnoFim(int ano)
{
    m_avaliacao->EscolheAnoFim(ano);
}

void TFormCursoPG::BotaoNivelClick()
{
    if (!emEdicao(DataSetAtivo()))
        return;
    localiza::TLocalizaBDDialog& d = *LocalizaNivelCurso;
    d.TxtInicialDePesquisa.clear();
    d.Escolhe([&](db::DataSet& q) {
        EscolheNivel(q.field(QStringLiteral("CodNivelCursoPG")).asInteger(),
                     q.field(QStringLiteral("NomeNivelCursoPG")).asString());
    });
}

void TFormCursoPG::BotaoProgramaClick()
{
    if (!emEdicao(DataSetAtivo()))
        return;
    localiza::TLocalizaBDDialog& d = *LocalizaPrograma;
    d.TxtInicialDePesquisa.clear();
    d.Escolhe([&](db::DataSet& q) {
        EscolhePrograma(q.field(QStringLiteral("CodPrograma")).asInteger(),
                        q.field(QStringLiteral("CodOrgao")).asInteger(),
                        q.field(QStringLiteral("NomeOrgao")).asString());
    });
}

void TFormCursoPG::BotaoResponsavelClick()
{
    db::QueryDataSet& qorva = m_dados->QueryCursoQorva;
    const bool inter = qorva.isActive() && !qorva.isEmpty() &&
                       qorva.field(QStringLiteral("AmbitoCurso")).asString() == QLatin1String("I");
    if (!inter) {
        msg().information(
            s("Responsável pode ser selecionado para curso de ambito Interinstitucional."));
        return;
    }
    localiza::TLocalizaBDDialog& d = *LocalizaPessoa;
    d.Escolhe([&](db::DataSet& q) {
        EscolheResponsavel(q.field(QStringLiteral("CodPessoa")).asInteger(),
                           q.field(QStringLiteral("NomePessoa")).asString());
    });
}

// --- the areas the course data reads

qlonglong TFormCursoPG::CodProgramaArea() const
{
    return m_areas ? m_areas->CodProgramaArea() : 0;
}

qlonglong TFormCursoPG::CodAreaConcentracaoEscolhida() const
{
    return m_areas ? m_areas->CodAreaEscolhida() : 0;
}

QString TFormCursoPG::CodAreaConhecimentoEscolhida() const
{
    return m_areas ? m_areas->CodAreaConhecimento() : QString();
}

QString TFormCursoPG::NomeAreaConhecimentoEscolhida() const
{
    return m_areas ? m_areas->NomeAreaConhecimento() : QString();
}

} // namespace cursos
