#include "components/localiza/localizabd.h"
#include "components/localiza/pesquisa.h"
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
    // The program is bound when the search opens (CodPrograma).
    LocalizaNomeAreaConcentracao = localiza::CriaPesquisa(
        base, this, "LocalizaNomeAreaConcentracao", "Selecione a Área de Concentração",
        {QStringLiteral("SELECT NomeAreaConcentracao, DataFim, DataInicio, "
                        "CodAreaConcentracao, CodPrograma, CodCAPES"),
         QStringLiteral("FROM AREACONCENTRACAO"),
         QStringLiteral("WHERE CodPrograma = :CodPrograma")},
        {Campo("NomeAreaConcentracao", "Área de Concentração")
             .tipo("VARCHAR(255)")
             .largura(330)
             .visivel()
             .consulta(),
         Campo("DataFim", "Data de Fim").tipo("DATE").largura(90).visivel(),
         Campo("DataInicio", "Data de Início").tipo("DATE").largura(90).visivel(),
         Campo("CodAreaConcentracao").tipo("INTEGER").largura(10),
         Campo("CodPrograma").tipo("INTEGER").largura(10),
         Campo("CodCAPES").tipo("VARCHAR(13)").largura(10)});
    // Every knowledge area but the program's own; the course is bound (CodCurso).
    LocalizaNomeAreaConhecimento = localiza::CriaPesquisa(
        base, this, "LocalizaNomeAreaConhecimento", "Selecione a Área de Conhecimento",
        {QStringLiteral("SELECT AC.NomeAreaConhecimento, AC.CodAreaConhecimento"),
         QStringLiteral("FROM AREACONHECIMENTO AC, PROGRAMAPG PPG, CURSOPG C"),
         QStringLiteral("WHERE C.CodCurso = :CodCurso AND C.CodPrograma = "
                        "PPG.CodPrograma AND (PPG.CodAreaConhecimento IS NULL OR "
                        "PPG.CodAreaConhecimento <> AC.CodAreaConhecimento)"),
         QStringLiteral("ORDER BY AC.NomeAreaConhecimento")},
        {Campo("NomeAreaConhecimento", "Área de Conhecimento")
             .tipo("VARCHAR(85)")
             .largura(400)
             .sql("AC.NomeAreaConhecimento")
             .visivel()
             .consulta(),
         Campo("CodAreaConhecimento")
             .tipo("VARCHAR(8)")
             .largura(90)
             .sql("AC.CodAreaConhecimento")
             .visivel()
             .consulta()});
    LocalizaOrgao = localiza::CriaPesquisa(
        base, this, "LocalizaOrgao", "Selecione o Órgão",
        {QStringLiteral("SELECT NomeOrgao, SiglaOrgao, CodOrgao, NomeConsulta"),
         QStringLiteral("FROM ADMINI.ORGAO"), QStringLiteral("ORDER BY SiglaOrgao")},
        {Campo("SiglaOrgao", "Sigla").tipo("VARCHAR(8)").largura(80).visivel().consulta(),
         Campo("NomeOrgao", "Nome").tipo("VARCHAR(72)").largura(400).visivel(),
         localiza::CampoNomeConsulta("Nome", "NomeConsulta").largura(300),
         Campo("CodOrgao").tipo("INTEGER").largura(10)});
    // The first year offered is bound (AnoMinimo).
    LocalizaAno = localiza::CriaPesquisa(
        base, this, "LocalizaAno", "Selecione o Ano",
        {QStringLiteral("SELECT DISTINCT AnoPeriodo FROM PERIODOLETIVO"),
         QStringLiteral("WHERE AnoPeriodo >= :AnoMinimo"),
         QStringLiteral("ORDER BY AnoPeriodo DESC")},
        {Campo("AnoPeriodo", "Ano").tipo("INTEGER").largura(80).visivel().consulta()});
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

bool TFormCursoPG::EscolheAreaConcentracao(qlonglong codPrograma, qlonglong codArea,
                                           const QString& nome)
{
    db::QueryDataSet& q = m_dados->QueryConcentracaoCurso;
    if (q.state() != db::DataSetState::Insert)
        return false;
    const bool existente =
        db::selectValue(m_dados->database(),
                        QStringLiteral("SELECT COUNT(*) FROM CONCENTRACAOCURSO WHERE CodPrograma "
                                       "= :P AND CodAreaConcentracao = :A AND CodCurso = :C"),
                        {{QStringLiteral("P"), codPrograma},
                         {QStringLiteral("A"), codArea},
                         {QStringLiteral("C"), m_codCursoAtual}})
            .toInt() > 0;
    if (existente) {
        q.field(QStringLiteral("NomeAreaConcentracao")).setValue(QVariant());
        m_codAreaEscolhida = 0;
        m_codProgramaArea = 0;
        msg().information(s("Área de Concentração já existente!"));
        return false;
    }
    q.field(QStringLiteral("NomeAreaConcentracao")).setValue(nome);
    // The program area's CAPES code, which the save writes back to it.
    q.field(QStringLiteral("CodCAPES"))
        .setValue(
            db::selectValue(m_dados->database(),
                            QStringLiteral("SELECT CodCAPES FROM AREACONCENTRACAO WHERE "
                                           "CodPrograma = :P AND CodAreaConcentracao = :A"),
                            {{QStringLiteral("P"), codPrograma}, {QStringLiteral("A"), codArea}}));
    m_codAreaEscolhida = codArea;
    m_codProgramaArea = codPrograma;
    return true;
}

void TFormCursoPG::EscolheAreaConhecimento(const QString& codigo, const QString& nome)
{
    m_codAreaConhecimento = codigo;
    m_nomeAreaConhecimento = nome;
}

void TFormCursoPG::EscolheOrgao(qlonglong codOrgao, const QString& sigla)
{
    db::QueryDataSet& q = m_dados->QueryHistoricoCurso;
    if (!emEdicao(&q))
        return;
    q.field(QStringLiteral("SiglaOrgao")).setValue(sigla);
    q.field(QStringLiteral("CodOrgao")).setValue(codOrgao);
    regraOrgao727(false);
}

void TFormCursoPG::EscolheAnoInicio(int ano)
{
    db::QueryDataSet& q = m_dados->QueryHistoricoCurso;
    if (!emEdicao(&q))
        return;
    q.field(QStringLiteral("DataInicioConceito"))
        .setValue(QDateTime(QDate(ano, 1, 1), QTime(0, 0)));
    ui->ComboAnoInicio->setText(QString::number(ano));
}

void TFormCursoPG::EscolheAnoFim(int ano)
{
    db::QueryDataSet& q = m_dados->QueryHistoricoCurso;
    if (!emEdicao(&q))
        return;
    q.field(QStringLiteral("DataFimConceito")).setValue(QDateTime(QDate(ano, 12, 31), QTime(0, 0)));
    ui->ComboAnoFim->setText(QString::number(ano));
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

void TFormCursoPG::BotaoAreaConcentracaoClick()
{
    if (m_dados->QueryConcentracaoCurso.state() != db::DataSetState::Insert)
        return;
    localiza::TLocalizaBDDialog& d = *LocalizaNomeAreaConcentracao;
    d.TxtInicialDePesquisa.clear();
    localiza::ParametrosPesquisa(d, {{QStringLiteral("CodPrograma"), CodProgramaCurso}});
    d.Escolhe([&](db::DataSet& q) {
        EscolheAreaConcentracao(q.field(QStringLiteral("CodPrograma")).asInteger(),
                                q.field(QStringLiteral("CodAreaConcentracao")).asInteger(),
                                q.field(QStringLiteral("NomeAreaConcentracao")).asString());
    });
}

void TFormCursoPG::BuscaAreaConhecimento()
{
    localiza::TLocalizaBDDialog& d = *LocalizaNomeAreaConhecimento;
    d.TxtInicialDePesquisa.clear();
    localiza::ParametrosPesquisa(d, {{QStringLiteral("CodCurso"), m_codCursoAtual}});
    // A cancelled search keeps the area chosen before.
    d.Escolhe([&](db::DataSet& q) {
        EscolheAreaConhecimento(q.field(QStringLiteral("CodAreaConhecimento")).asString(),
                                q.field(QStringLiteral("NomeAreaConhecimento")).asString());
    });
}

void TFormCursoPG::BotaoOrgaoClick()
{
    if (!emEdicao(&m_dados->QueryHistoricoCurso))
        return;
    localiza::TLocalizaBDDialog& d = *LocalizaOrgao;
    d.Escolhe([&](db::DataSet& q) {
        EscolheOrgao(q.field(QStringLiteral("CodOrgao")).asInteger(),
                     q.field(QStringLiteral("SiglaOrgao")).asString());
    });
}

void TFormCursoPG::BotaoAnoInicioClick()
{
    if (ui->ComboOrgao->text().trimmed().isEmpty()) {
        msg().plain(s("Deve selecionar um orgão antes!"));
        return;
    }
    localiza::TLocalizaBDDialog& d = *LocalizaAno;
    localiza::ParametrosPesquisa(d, {{QStringLiteral("AnoMinimo"), 0}});
    d.Escolhe([&](db::DataSet& q) {
        EscolheAnoInicio(int(q.field(QStringLiteral("AnoPeriodo")).asInteger()));
    });
}

void TFormCursoPG::BotaoAnoFimClick()
{
    const QString inicio = ui->ComboAnoInicio->text().trimmed();
    if (inicio.isEmpty()) {
        msg().plain(s("Deve selecionar um Ano Início antes!"));
        return;
    }
    localiza::TLocalizaBDDialog& d = *LocalizaAno;
    localiza::ParametrosPesquisa(d, {{QStringLiteral("AnoMinimo"), inicio.toInt()}});
    d.Escolhe([&](db::DataSet& q) {
        EscolheAnoFim(int(q.field(QStringLiteral("AnoPeriodo")).asInteger()));
    });
}

} // namespace cursos
