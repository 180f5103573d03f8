// The program window's pickers: the unit of a new program, the knowledge
// area, the evaluating unit and years, the associated unit and the periods of
// the approval indices, and the program search.
#include "components/localiza/localizabd.h"
#include "cursos/formprogramapg.h"
#include "cursos/texto.h"
#include "frame/dadoslocaliza.h"
#include "frame/formlocareaconhec.h"
#include "frame/formprincipal.h"
#include "platform/db/dataset.h"
#include "platform/db/sql.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "ui_formprogramapg.h"

namespace cursos {

namespace {

using ui::msg;

localiza::DefinicaoLocaliza definicaoOrgaoNovo()
{
    localiza::DefinicaoLocaliza d;
    d.TxtTitulo = QStringLiteral("Selecione o Programa que deseja Incluir");
    // Units of type 11 (programs) not registered yet.
    d.SQL = {QStringLiteral("SELECT O.CodOrgao, O.NomeOrgao, O.SiglaOrgao, O.NomeConsulta, "
                            "O.Logradouro, O.NrLogradouro, O.ComplementoLogradouro, O.Bairro, "
                            "O.Cidade, O.CEP, O.Telefone, O.Fax, O.EMail, "
                            "O.CodOrgaoHierarquicamSuperior"),
             QStringLiteral("FROM ADMINI.ORGAO O JOIN ADMINI.ORGAOQORVA OU ON OU.CodOrgao = "
                            "O.CodOrgao"),
             QStringLiteral("WHERE OU.TipoOrgao = 11 AND O.CodOrgao NOT IN (SELECT "
                            "PP.CodOrgao FROM PROGRAMAPG PP WHERE PP.CodOrgao IS NOT NULL)"),
             QStringLiteral("ORDER BY O.NomeOrgao")};
    d.Opcoes = localiza::OpcoesPadrao() | localiza::olCarregarAoAbrir;
    d.TamInicialJanela = QSize(542, 395);
    d.CamposDeConsulta = {
        localiza::NovoCampo("SiglaOrgao", "Sigla", "VARCHAR(8)", 78, true, true, "O.SiglaOrgao"),
        localiza::NovoCampo("NomeOrgao", "Nome", "VARCHAR(72)", 517, true, false, "O.NomeOrgao"),
        localiza::NovoCampo("NomeConsulta", "Nome", "VARCHAR(72)", 100, false, true,
                            "O.NomeConsulta"),
        localiza::NovoCampo("CodOrgao", "CodOrgao", "INTEGER", 10, false, false, "O.CodOrgao"),
    };
    d.CamposDeConsulta[2].ConteudoMaiusculo = true;
    d.CamposDeConsulta[2].ConteudoSemAcento = true;
    d.CamposDeConsulta[2].CampoConsultaAtual = true;
    return d;
}

localiza::DefinicaoLocaliza definicaoOrgaoAssociado()
{
    localiza::DefinicaoLocaliza d;
    d.TxtTitulo = QStringLiteral("Selecione o Orgão Associado");
    d.SQL = {QStringLiteral("SELECT O.CodOrgao, O.NomeOrgao, O.SiglaOrgao, O.NomeConsulta"),
             QStringLiteral("FROM ADMINI.ORGAO O JOIN ADMINI.ORGAOQORVA OU ON OU.CodOrgao = "
                            "O.CodOrgao"),
             QStringLiteral("WHERE OU.StatusOrgao = 'A' AND OU.TipoOrgao IN (2, 4, 5, 17, 35)"),
             QStringLiteral("ORDER BY O.NomeOrgao")};
    d.TamInicialJanela = QSize(455, 409);
    d.CamposDeConsulta = {
        localiza::NovoCampo("SiglaOrgao", "Sigla", "VARCHAR(8)", 78, true, true, "O.SiglaOrgao"),
        localiza::NovoCampo("NomeOrgao", "NomeÓrgão", "VARCHAR(72)", 430, true, true,
                            "O.NomeOrgao"),
        localiza::NovoCampo("CodOrgao", "CodOrgao", "INTEGER", 10, false, false, "O.CodOrgao"),
    };
    d.CamposDeConsulta[1].CampoConsultaAtual = true;
    d.Filtros = {{.NomeFiltro = QStringLiteral("OrgaoAssociado"),
                  .SQLFiltro = QStringLiteral("O.CodOrgao NOT IN (SELECT OA.CodOrgao FROM "
                                              "ORGAOASSOCIADO OA WHERE OA.CodPrograma = "
                                              "{CodPrograma} AND OA.CodOrgao IS NOT NULL)")}};
    return d;
}

localiza::DefinicaoLocaliza definicaoAno()
{
    localiza::DefinicaoLocaliza d;
    d.SQL = {QStringLiteral("SELECT DISTINCT AnoPeriodo"), QStringLiteral("FROM PERIODOLETIVO"),
             QStringLiteral("ORDER BY AnoPeriodo DESC")};
    d.Opcoes = localiza::OpcoesPadrao() | localiza::olCarregarAoAbrir;
    d.TamMinimoCampoPesquisa = 1;
    d.CamposDeConsulta = {
        localiza::NovoCampo("AnoPeriodo", "Ano", "INTEGER", 80, true, true, "AnoPeriodo")};
    return d;
}

localiza::DefinicaoLocaliza definicaoPeriodo()
{
    const char* texto =
        "CAST(PL.AnoPeriodo AS VARCHAR(4)) || '/' || CAST(PL.OrdemPeriodo AS VARCHAR(2))";
    localiza::DefinicaoLocaliza d;
    d.SQL = {
        QStringLiteral("SELECT %1 AS PeriodoLetivo, PL.CodPeriodoLetivo").arg(QLatin1String(texto)),
        QStringLiteral("FROM PERIODOLETIVO PL"),
        QStringLiteral("ORDER BY PL.CodPeriodoLetivo DESC")};
    d.Opcoes = localiza::OpcoesPadrao() | localiza::olCarregarAoAbrir;
    d.TamMinimoCampoPesquisa = 1;
    d.TamInicialJanela = QSize(300, 300);
    d.CamposDeConsulta = {
        localiza::NovoCampo("PeriodoLetivo", "Período", "VARCHAR(8)", 120, true, true, texto),
        localiza::NovoCampo("CodPeriodoLetivo", "CodPeriodoLetivo", "INTEGER", 10, false, false,
                            "PL.CodPeriodoLetivo"),
    };
    return d;
}

} // namespace

localiza::DefinicaoLocaliza DefinicaoLocalizaPrograma(bool escopoTotal)
{
    localiza::DefinicaoLocaliza d;
    d.TxtTitulo = s("Selecione o Programa de Pós-Graduação");
    d.SQL = {QStringLiteral("SELECT DISTINCT O.NomeOrgao, PP.CodPrograma, O.SiglaOrgao, "
                            "O.NomeConsulta"),
             QStringLiteral("FROM PROGRAMAPG PP JOIN ADMINI.ORGAO O ON O.CodOrgao = PP.CodOrgao")};
    // Only the units the user manages, unless every unit is the user's.
    if (!escopoTotal)
        d.SQL << QStringLiteral("JOIN DIREITOSORGAOPG DPG ON DPG.CodOrgao = O.CodOrgao AND "
                                "(DPG.Aplicacao = 'pg0026' OR DPG.Aplicacao = 'gerencia')");
    d.SQL << QStringLiteral("ORDER BY O.NomeOrgao");
    d.Opcoes = localiza::OpcoesPadrao() | localiza::olCarregarAoAbrir;
    d.TamInicialJanela = QSize(455, 379);
    d.CamposDeConsulta = {
        localiza::NovoCampo("NomeOrgao", "Programa", "VARCHAR(72)", 330, true, false,
                            "O.NomeOrgao"),
        localiza::NovoCampo("CodPrograma", "CodPrograma", "INTEGER", 10, false, false,
                            "PP.CodPrograma"),
        localiza::NovoCampo("SiglaOrgao", "Sigla", "VARCHAR(8)", 78, true, true, "O.SiglaOrgao"),
        localiza::NovoCampo("NomeConsulta", "Programa", "VARCHAR(72)", 100, false, true,
                            "O.NomeConsulta"),
    };
    d.CamposDeConsulta[3].ConteudoMaiusculo = true;
    d.CamposDeConsulta[3].ConteudoSemAcento = true;
    d.CamposDeConsulta[3].CampoConsultaAtual = true;
    return d;
}

void TFormProgramaPG::criaLocalizadores()
{
    const QSqlDatabase base = m_dados->QueryPrograma.database();
    m_localizaOrgao = std::make_unique<localiza::TLocalizaBDDialog>(base, definicaoOrgaoNovo());
    m_localizaOrgaoAssociado =
        std::make_unique<localiza::TLocalizaBDDialog>(base, definicaoOrgaoAssociado());
    const frame::TFormPrincipal* p = frame::FormPrincipal();
    m_localizaPrograma = std::make_unique<localiza::TLocalizaBDDialog>(
        base, DefinicaoLocalizaPrograma(p && p->EscopoTotal));
    m_localizaAno = std::make_unique<localiza::TLocalizaBDDialog>(base, definicaoAno());
    m_localizaPeriodo = std::make_unique<localiza::TLocalizaBDDialog>(base, definicaoPeriodo());
}

// --- pickers

void TFormProgramaPG::botaoOrgao()
{
    localiza::TLocalizaBDDialog& l = *m_localizaOrgao;
    if (l.Execute())
        EscolheOrgao(*l.Query());
    l.TerminaUso();
}

void TFormProgramaPG::EscolheOrgao(db::DataSet& orgao)
{
    db::DataSet& q = m_dados->QueryPrograma;
    if (q.state() != db::DataSetState::Insert)
        return;
    for (const char* campo : {"CodOrgao", "CodOrgaoHierarquicamSuperior", "NomeOrgao", "SiglaOrgao",
                              "Logradouro", "NrLogradouro", "ComplementoLogradouro", "CEP",
                              "Bairro", "Cidade", "Telefone", "Fax", "EMail"}) {
        const QString nome = QLatin1String(campo);
        if (orgao.hasField(nome))
            q.field(nome).setValue(orgao.field(nome).value());
    }
    // The coordinator follows the unit through the calculated field.
}

void TFormProgramaPG::botaoArea()
{
    frame::TFormLocAreaConhec picker(this, m_dados->QueryPrograma.database());
    picker.Inicializa(2);
    if (ui::DialogRunner::instance().run(picker) == QDialog::Accepted)
        EscolheAreaConhecimento(picker.CodAreaEscolhida, picker.NomeAreaEscolhida);
}

void TFormProgramaPG::EscolheAreaConhecimento(const QString& codigo, const QString& nome)
{
    db::DataSet& q = m_dados->QueryPrograma;
    if (!emEdicao(&q))
        return;
    q.field(QStringLiteral("CodAreaConhecimento")).setValue(codigo);
    q.field(QStringLiteral("NomeAreaConhecimento")).setValue(nome);
}

void TFormProgramaPG::botaoOrgaoAvaliador()
{
    // The main data module's unit search.
    localiza::TLocalizaBDDialog dialogo(m_dados->QueryPrograma.database(),
                                        frame::DefinicaoLocalizaOrgao());
    if (dialogo.Execute())
        EscolheOrgaoAvaliador(dialogo.Query()->field(QStringLiteral("CodOrgao")).asInteger(),
                              dialogo.Query()->field(QStringLiteral("NomeOrgao")).asString());
    dialogo.TerminaUso();
}

void TFormProgramaPG::EscolheOrgaoAvaliador(qlonglong codigo, const QString& nome)
{
    db::DataSet& q = m_dados->QueryAvaliacaoProgramaPG;
    if (!emEdicao(&q))
        return;
    q.field(QStringLiteral("NomeOrgao")).setValue(nome);
    q.field(QStringLiteral("CodOrgao")).setValue(codigo);
    paineisPorOrgao();
}

void TFormProgramaPG::botaoAnoInicio()
{
    if (ui->EditOrgaoAvaliador->text().trimmed().isEmpty()) {
        msg().information(s("Deve selecionar um orgão antes!"));
        return;
    }
    localiza::TLocalizaBDDialog& l = *m_localizaAno;
    l.StrRestricaoParaClausulaWhere.clear();
    if (l.Execute())
        EscolheAnoInicio(
            static_cast<int>(l.Query()->field(QStringLiteral("AnoPeriodo")).asInteger()));
    l.TerminaUso();
}

void TFormProgramaPG::botaoAnoFim()
{
    const int inicio = ui->ComboAnoInicio->text().trimmed().toInt();
    if (inicio <= 0) {
        msg().information(s("Deve selecionar um Ano Início antes!"));
        return;
    }
    localiza::TLocalizaBDDialog& l = *m_localizaAno;
    // A number the window holds, not typed text.
    l.StrRestricaoParaClausulaWhere = QStringLiteral("AnoPeriodo >= %1").arg(inicio);
    if (l.Execute())
        EscolheAnoFim(static_cast<int>(l.Query()->field(QStringLiteral("AnoPeriodo")).asInteger()));
    l.TerminaUso();
}

void TFormProgramaPG::EscolheAnoInicio(int ano)
{
    db::DataSet& q = m_dados->QueryAvaliacaoProgramaPG;
    if (!emEdicao(&q))
        return;
    q.field(QStringLiteral("DataInicioConceito"))
        .setValue(QDateTime(QDate(ano, 1, 1), QTime(0, 0)));
    ui->ComboAnoInicio->setText(QString::number(ano));
}

void TFormProgramaPG::EscolheAnoFim(int ano)
{
    db::DataSet& q = m_dados->QueryAvaliacaoProgramaPG;
    if (!emEdicao(&q))
        return;
    q.field(QStringLiteral("DataFimConceito")).setValue(QDateTime(QDate(ano, 12, 31), QTime(0, 0)));
    ui->ComboAnoFim->setText(QString::number(ano));
}

void TFormProgramaPG::botaoUnidade()
{
    localiza::TLocalizaBDDialog& l = *m_localizaOrgaoAssociado;
    l.FiltroPorNome(QStringLiteral("OrgaoAssociado"))
        .Parametros.ParametroPorNome(QStringLiteral("CodPrograma"))
        .ValorNumero(m_dados->QueryPrograma.field(QStringLiteral("CodPrograma")).asInteger());
    if (l.Execute())
        EscolheOrgaoAssociado(l.Query()->field(QStringLiteral("CodOrgao")).asInteger(),
                              l.Query()->field(QStringLiteral("NomeOrgao")).asString());
    l.TerminaUso();
}

void TFormProgramaPG::EscolheOrgaoAssociado(qlonglong codigo, const QString& nome)
{
    db::DataSet& q = m_dados->QueryOrgaoAssociado;
    if (!emEdicao(&q))
        return;
    q.field(QStringLiteral("NomeOrgao")).setValue(nome);
    q.field(QStringLiteral("CodOrgao")).setValue(codigo);
    q.field(QStringLiteral("CodOrgao_1")).setValue(codigo);
    // Proposed: the lifetime of the program's own unit.
    const db::RowSet datas = db::select(
        q.database(),
        QStringLiteral("SELECT DataCriacaoOrgao, DataExtincaoOrgao FROM ADMINI.ORGAOQORVA "
                       "WHERE CodOrgao = :O"),
        {{QStringLiteral("O"), m_dados->QueryPrograma.field(QStringLiteral("CodOrgao")).value()}});
    if (datas.isEmpty())
        return;
    for (const auto& [coluna, campo] :
         {std::pair{"DataCriacaoOrgao", "DataInicio"}, std::pair{"DataExtincaoOrgao", "DataFim"}}) {
        const QDate dia = datas.date(0, QLatin1String(coluna));
        q.field(QLatin1String(campo))
            .setValue(dia.isValid() ? QVariant(QDateTime(dia, QTime(0, 0)))
                                    : QVariant(QMetaType(QMetaType::QDateTime)));
    }
}

void TFormProgramaPG::botaoPeriodo(int botao)
{
    TDadosPrograma& d = *m_dados;
    db::DataSet& q = botao <= 2 ? static_cast<db::DataSet&>(d.QueryAproveitamento)
                                : static_cast<db::DataSet&>(d.QueryMinimoAprov);
    const bool fim = botao % 2 == 0;
    const db::Field inicio = q.field(QStringLiteral("PeriodoLetivoInicio"));
    if (fim && inicio.isNull()) {
        msg().information(s("Seleciona um Período de Início antes!"));
        return;
    }
    // The periods of the program's period type from its academic period on;
    // numbers the program holds, not typed text.
    const QVariant periodoPrograma = db::selectValue(
        q.database(),
        QStringLiteral("SELECT PeriodoLetivoPrograma FROM PROGRAMAPG WHERE CodPrograma = :P"),
        {{QStringLiteral("P"), d.QueryPrograma.field(QStringLiteral("CodPrograma")).value()}});
    QStringList restricao;
    if (!periodoPrograma.isNull()) {
        const qlonglong base = periodoPrograma.toLongLong();
        restricao << QStringLiteral("PL.SiglaPeriodo = (SELECT P2.SiglaPeriodo FROM "
                                    "PERIODOLETIVO P2 WHERE P2.CodPeriodoLetivo = %1) AND "
                                    "PL.CodPeriodoLetivo >= %1")
                         .arg(base);
    }
    if (fim)
        restricao << QStringLiteral("PL.CodPeriodoLetivo > %1").arg(inicio.asInteger());
    localiza::TLocalizaBDDialog& l = *m_localizaPeriodo;
    l.StrRestricaoParaClausulaWhere = restricao.join(QStringLiteral(" AND "));
    if (l.Execute())
        EscolhePeriodo(botao, l.Query()->field(QStringLiteral("CodPeriodoLetivo")).asInteger(),
                       l.Query()->field(QStringLiteral("PeriodoLetivo")).asString());
    l.TerminaUso();
}

void TFormProgramaPG::EscolhePeriodo(int botao, qlonglong codigo, const QString& texto)
{
    TDadosPrograma& d = *m_dados;
    db::DataSet& q = botao <= 2 ? static_cast<db::DataSet&>(d.QueryAproveitamento)
                                : static_cast<db::DataSet&>(d.QueryMinimoAprov);
    if (!emEdicao(&q))
        return;
    const bool fim = botao % 2 == 0;
    q.field(fim ? QStringLiteral("PeriodoFim") : QStringLiteral("PeriodoInicio")).setValue(texto);
    q.field(fim ? QStringLiteral("PeriodoLetivoFim") : QStringLiteral("PeriodoLetivoInicio"))
        .setValue(codigo);
}

} // namespace cursos
