#include "components/localiza/localizabd.h"
#include "cursos/formcursopg.h"
#include "cursos/pesquisacurso.h"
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

localiza::TRegCampoConsulta nomeConsulta(const char* titulo, const char* completo)
{
    localiza::TRegCampoConsulta c =
        localiza::NovoCampo("NomeConsulta", titulo, "VARCHAR(72)", 300, false, true, completo);
    c.ConteudoMaiusculo = true;
    c.ConteudoSemAcento = true;
    return c;
}

} // namespace

void TFormCursoPG::criaPesquisas()
{
    using localiza::NovoCampo;
    const QSqlDatabase base = m_dados->database();
    const auto cria = [&](std::unique_ptr<localiza::TLocalizaBDDialog>& d, const char* nome,
                          const localiza::DefinicaoLocaliza& def) {
        d = std::make_unique<localiza::TLocalizaBDDialog>(base, def, this);
        d->setObjectName(QLatin1String(nome));
    };
    cria(LocalizaNivelCurso, "LocalizaNivelCurso",
         DefinicaoPesquisa(
             "Selecione o Nível do Curso",
             {QStringLiteral("SELECT CodNivelCursoPG, NomeNivelCursoPG, AmbitoNivelCursoPG"),
              QStringLiteral("FROM NIVELCURSOPG")},
             {NovoCampo("NomeNivelCursoPG", "Nível do Curso", "VARCHAR(72)", 400, true, true),
              NovoCampo("CodNivelCursoPG", "CodNivelCursoPG", "INTEGER", 10, false, false),
              NovoCampo("AmbitoNivelCursoPG", "AmbitoNivelCursoPG", "VARCHAR(1)", 10, false,
                        false)}));
    cria(
        LocalizaPrograma, "LocalizaPrograma",
        DefinicaoPesquisa(
            "Selecione o Programa",
            {QStringLiteral("SELECT O.NomeOrgao, PG.CodPrograma, PG.CodOrgao, "
                            "O.NomeConsulta, O.SiglaOrgao"),
             QStringLiteral("FROM PROGRAMAPG PG, ADMINI.ORGAO O"),
             QStringLiteral("WHERE PG.CodOrgao = O.CodOrgao")},
            {NovoCampo("NomeOrgao", "Programa", "VARCHAR(72)", 400, true, false, "O.NomeOrgao"),
             nomeConsulta("Programa", "O.NomeConsulta"),
             NovoCampo("SiglaOrgao", "Sigla", "VARCHAR(8)", 80, true, true, "O.SiglaOrgao"),
             NovoCampo("CodPrograma", "CodPrograma", "INTEGER", 10, false, false, "PG.CodPrograma"),
             NovoCampo("CodOrgao", "CodOrgao", "INTEGER", 10, false, false, "PG.CodOrgao")}));
    cria(LocalizaPessoa, "LocalizaPessoa", frame::DefinicaoLocalizaPessoa());
    // The program is bound when the search opens (CodPrograma).
    cria(LocalizaNomeAreaConcentracao, "LocalizaNomeAreaConcentracao",
         DefinicaoPesquisa(
             "Selecione a Área de Concentração",
             {QStringLiteral("SELECT NomeAreaConcentracao, DataFim, DataInicio, "
                             "CodAreaConcentracao, CodPrograma, CodCAPES"),
              QStringLiteral("FROM AREACONCENTRACAO"),
              QStringLiteral("WHERE CodPrograma = :CodPrograma")},
             {NovoCampo("NomeAreaConcentracao", "Área de Concentração", "VARCHAR(255)", 330, true,
                        true),
              NovoCampo("DataFim", "Data de Fim", "DATE", 90, true, false),
              NovoCampo("DataInicio", "Data de Início", "DATE", 90, true, false),
              NovoCampo("CodAreaConcentracao", "CodAreaConcentracao", "INTEGER", 10, false, false),
              NovoCampo("CodPrograma", "CodPrograma", "INTEGER", 10, false, false),
              NovoCampo("CodCAPES", "CodCAPES", "VARCHAR(13)", 10, false, false)}));
    // Every knowledge area but the program's own; the course is bound (CodCurso).
    cria(
        LocalizaNomeAreaConhecimento, "LocalizaNomeAreaConhecimento",
        DefinicaoPesquisa("Selecione a Área de Conhecimento",
                          {QStringLiteral("SELECT AC.NomeAreaConhecimento, AC.CodAreaConhecimento"),
                           QStringLiteral("FROM AREACONHECIMENTO AC, PROGRAMAPG PPG, CURSOPG C"),
                           QStringLiteral("WHERE C.CodCurso = :CodCurso AND C.CodPrograma = "
                                          "PPG.CodPrograma AND (PPG.CodAreaConhecimento IS NULL OR "
                                          "PPG.CodAreaConhecimento <> AC.CodAreaConhecimento)"),
                           QStringLiteral("ORDER BY AC.NomeAreaConhecimento")},
                          {NovoCampo("NomeAreaConhecimento", "Área de Conhecimento", "VARCHAR(85)",
                                     400, true, true, "AC.NomeAreaConhecimento"),
                           NovoCampo("CodAreaConhecimento", "CodAreaConhecimento", "VARCHAR(8)", 90,
                                     true, true, "AC.CodAreaConhecimento")}));
    cria(LocalizaOrgao, "LocalizaOrgao",
         DefinicaoPesquisa("Selecione o Órgão",
                           {QStringLiteral("SELECT NomeOrgao, SiglaOrgao, CodOrgao, NomeConsulta"),
                            QStringLiteral("FROM ADMINI.ORGAO"),
                            QStringLiteral("ORDER BY SiglaOrgao")},
                           {NovoCampo("SiglaOrgao", "Sigla", "VARCHAR(8)", 80, true, true),
                            NovoCampo("NomeOrgao", "Nome", "VARCHAR(72)", 400, true, false),
                            nomeConsulta("Nome", "NomeConsulta"),
                            NovoCampo("CodOrgao", "CodOrgao", "INTEGER", 10, false, false)}));
    // The first year offered is bound (AnoMinimo).
    cria(LocalizaAno, "LocalizaAno",
         DefinicaoPesquisa("Selecione o Ano",
                           {QStringLiteral("SELECT DISTINCT AnoPeriodo FROM PERIODOLETIVO"),
                            QStringLiteral("WHERE AnoPeriodo >= :AnoMinimo"),
                            QStringLiteral("ORDER BY AnoPeriodo DESC")},
                           {NovoCampo("AnoPeriodo", "Ano", "INTEGER", 80, true, true)}));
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
    if (d.Execute())
        EscolheNivel(d.Query()->field(QStringLiteral("CodNivelCursoPG")).asInteger(),
                     d.Query()->field(QStringLiteral("NomeNivelCursoPG")).asString());
    d.TerminaUso();
}

void TFormCursoPG::BotaoProgramaClick()
{
    if (!emEdicao(DataSetAtivo()))
        return;
    localiza::TLocalizaBDDialog& d = *LocalizaPrograma;
    d.TxtInicialDePesquisa.clear();
    if (d.Execute())
        EscolhePrograma(d.Query()->field(QStringLiteral("CodPrograma")).asInteger(),
                        d.Query()->field(QStringLiteral("CodOrgao")).asInteger(),
                        d.Query()->field(QStringLiteral("NomeOrgao")).asString());
    d.TerminaUso();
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
    if (d.Execute())
        EscolheResponsavel(d.Query()->field(QStringLiteral("CodPessoa")).asInteger(),
                           d.Query()->field(QStringLiteral("NomePessoa")).asString());
    d.TerminaUso();
}

void TFormCursoPG::BotaoAreaConcentracaoClick()
{
    if (m_dados->QueryConcentracaoCurso.state() != db::DataSetState::Insert)
        return;
    localiza::TLocalizaBDDialog& d = *LocalizaNomeAreaConcentracao;
    d.TxtInicialDePesquisa.clear();
    ParametrosPesquisa(d, {{QStringLiteral("CodPrograma"), CodProgramaCurso}});
    if (d.Execute()) {
        db::DataSet& q = *d.Query();
        EscolheAreaConcentracao(q.field(QStringLiteral("CodPrograma")).asInteger(),
                                q.field(QStringLiteral("CodAreaConcentracao")).asInteger(),
                                q.field(QStringLiteral("NomeAreaConcentracao")).asString());
    }
    d.TerminaUso();
}

void TFormCursoPG::BuscaAreaConhecimento()
{
    localiza::TLocalizaBDDialog& d = *LocalizaNomeAreaConhecimento;
    d.TxtInicialDePesquisa.clear();
    ParametrosPesquisa(d, {{QStringLiteral("CodCurso"), m_codCursoAtual}});
    // A cancelled search keeps the area chosen before.
    if (d.Execute())
        EscolheAreaConhecimento(
            d.Query()->field(QStringLiteral("CodAreaConhecimento")).asString(),
            d.Query()->field(QStringLiteral("NomeAreaConhecimento")).asString());
    d.TerminaUso();
}

void TFormCursoPG::BotaoOrgaoClick()
{
    if (!emEdicao(&m_dados->QueryHistoricoCurso))
        return;
    localiza::TLocalizaBDDialog& d = *LocalizaOrgao;
    if (d.Execute())
        EscolheOrgao(d.Query()->field(QStringLiteral("CodOrgao")).asInteger(),
                     d.Query()->field(QStringLiteral("SiglaOrgao")).asString());
    d.TerminaUso();
}

void TFormCursoPG::BotaoAnoInicioClick()
{
    if (ui->ComboOrgao->text().trimmed().isEmpty()) {
        msg().plain(s("Deve selecionar um orgão antes!"));
        return;
    }
    localiza::TLocalizaBDDialog& d = *LocalizaAno;
    ParametrosPesquisa(d, {{QStringLiteral("AnoMinimo"), 0}});
    if (d.Execute())
        EscolheAnoInicio(int(d.Query()->field(QStringLiteral("AnoPeriodo")).asInteger()));
    d.TerminaUso();
}

void TFormCursoPG::BotaoAnoFimClick()
{
    const QString inicio = ui->ComboAnoInicio->text().trimmed();
    if (inicio.isEmpty()) {
        msg().plain(s("Deve selecionar um Ano Início antes!"));
        return;
    }
    localiza::TLocalizaBDDialog& d = *LocalizaAno;
    ParametrosPesquisa(d, {{QStringLiteral("AnoMinimo"), inicio.toInt()}});
    if (d.Execute())
        EscolheAnoFim(int(d.Query()->field(QStringLiteral("AnoPeriodo")).asInteger()));
    d.TerminaUso();
}

} // namespace cursos
