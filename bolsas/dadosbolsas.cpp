/*
 * Defines the searches of the scholarship windows and hands out the next keys of their tables.
 * Each Localiza method takes a definition built by a local function and passes it to usa, which
 * creates the search, writes the system code into its text and installs the handler that binds the
 * query parameters at opening time. A caller may then replace that handler's values through
 * Parametros, or the text of two of the searches through the DefineSQL methods. The key functions
 * are separate from the searches and need a running transaction. The first TDadosBolsas built is
 * the one DadosBolsas() returns.
 */
#include "bolsas/dadosbolsas.h"

#include "components/localiza/pesquisa.h"
#include "frame/diversasutils.h"
#include "frame/sessao.h"
#include "platform/db/clock.h"
#include "platform/db/querydataset.h"
#include "platform/db/transaction.h"
#include "platform/util/product.h"

#include <stdexcept>

namespace bolsas {

using localiza::Campo;
using localiza::CampoNomeConsulta;
using localiza::DefinicaoLocaliza;
using localiza::TLocalizaBDDialog;

namespace {

// Set by the first TDadosBolsas built and cleared by that same object's destructor; it does not
// own the object.
TDadosBolsas* g_dadosBolsas = nullptr;

// These two names must match the list texts, where they work differently: {CD_SISTEMA} is filled
// into the text by ligaSistema, while :Agora is a query parameter bound by the handler that
// Parametros installs.
const QString kParametroSistema = QStringLiteral("CD_SISTEMA");
const QString kAgora = QStringLiteral("Agora");

// The registration of the funding program PF for this system.
const QString kJuntaSistema =
    QStringLiteral("JOIN BOLSASNOVO.PROGRAMAFOMENTOSISTEMA PFS ON PFS.CodProgramaFomento = "
                   "PF.CodProgramaFomento AND PFS.cd_sistema = {CD_SISTEMA}");

// The field marked current is searched first; without one, the first
// searchable field.
DefinicaoLocaliza pesquisa(const char* titulo, QStringList sql, localiza::TCamposDeConsulta campos,
                           bool carregaAoAbrir)
{
    // The marks are copied before campos is moved into DefinicaoPesquisa, since the moved list can
    // no longer be relied on.
    QList<bool> atuais;
    for (int i = 0; i < campos.Quantidade(); ++i)
        atuais << campos[i].CampoConsultaAtual;
    DefinicaoLocaliza d =
        localiza::DefinicaoPesquisa(titulo, std::move(sql), std::move(campos), carregaAoAbrir);
    // When the caller marked a field, its marks overwrite the whole set, so a field chosen by
    // DefinicaoPesquisa does not stay current beside it. Without a mark, that choice stands. The
    // copy goes by position and so needs the fields in the same number and order.
    if (atuais.contains(true))
        for (int i = 0; i < d.CamposDeConsulta.Quantidade(); ++i)
            d.CamposDeConsulta[i].CampoConsultaAtual = atuais[i];
    return d;
}

// A name shown and searched.
Campo nome(const char* campo, const char* titulo, const char* sql, int largura)
{
    return Campo(campo, titulo).tipo("VARCHAR(72)").largura(largura).sql(sql).visivel().consulta();
}

// The inner join of kJuntaSistema leaves only the funding programmes registered for this system.
// CodOrgao is just an alias in the result, so its field names the real column, PF.CodOrgaoGestor,
// for use in conditions.
DefinicaoLocaliza programaFomento()
{
    return pesquisa(
        "Selecione",
        {QStringLiteral("SELECT PF.CodProgramaFomento, PF.NomeProgramaFomento, PF.CodOrgaoGestor "
                        "CodOrgao"),
         QStringLiteral("FROM BOLSASNOVO.PROGRAMAFOMENTO PF"), kJuntaSistema,
         QStringLiteral("ORDER BY PF.NomeProgramaFomento")},
        {nome("NomeProgramaFomento", "Programa de Fomento", "PF.NomeProgramaFomento", 400),
         Campo("CodProgramaFomento").tipo("INTEGER").sql("PF.CodProgramaFomento"),
         Campo("CodOrgao").tipo("INTEGER").sql("PF.CodOrgaoGestor")},
        true);
}

// This table is not tied to a system, so the text has no {CD_SISTEMA} and lists every purpose. The
// empty sql argument leaves the field with its own name, which is enough with a single table.
DefinicaoLocaliza finalidadeBolsa()
{
    return pesquisa(
        "Selecione",
        {QStringLiteral("SELECT CodFinalidadeBolsa, DenominacaoFinalidadeBolsa FROM "
                        "BOLSASNOVO.FINALIDADEBOLSA ORDER BY DenominacaoFinalidadeBolsa")},
        {nome("DenominacaoFinalidadeBolsa", "Finalidade da Bolsa", "", 400),
         Campo("CodFinalidadeBolsa").tipo("INTEGER")},
        true);
}

// Both the name and the description can be searched; with no field marked current, the search
// starts on the name.
DefinicaoLocaliza modalidadeBolsa()
{
    return pesquisa(
        "Selecione",
        {QStringLiteral("SELECT CodModalidadeBolsa, DenominacaoModalidadeBolsa, Descricao FROM "
                        "BOLSASNOVO.MODALIDADEBOLSA ORDER BY DenominacaoModalidadeBolsa")},
        {nome("DenominacaoModalidadeBolsa", "Modalidade Bolsa", "", 250),
         Campo("Descricao").tipo("VARCHAR(255)").largura(300).visivel().consulta(),
         Campo("CodModalidadeBolsa").tipo("INTEGER")},
        true);
}

// Lists programmes that are open-ended or end at the present moment or later, within the funding
// programmes of this system. The left joins keep a programme that has no purpose or modality.
// NomeProgramaBolsa is marked current because the acronym, which comes first, would otherwise be
// the field searched.
DefinicaoLocaliza programaBolsa()
{
    DefinicaoLocaliza d = pesquisa(
        "Selecione",
        {QStringLiteral("SELECT PB.CodProgramaBolsa, PB.SiglaProgramaBolsa, O.CodOrgao, "
                        "PB.NomeProgramaBolsa, PF.NomeProgramaFomento, "
                        "PB.IndicadorGeraPagamento"),
         QStringLiteral("FROM BOLSASNOVO.PROGRAMAFOMENTO PF"), kJuntaSistema,
         QStringLiteral("JOIN ADMINI.ORGAO O ON O.CodOrgao = PF.CodOrgaoGestor"),
         QStringLiteral("JOIN BOLSASNOVO.PROGRAMABOLSA PB ON PB.CodProgramaFomento = "
                        "PF.CodProgramaFomento"),
         QStringLiteral("LEFT JOIN BOLSASNOVO.FINALIDADEBOLSA FB ON FB.CodFinalidadeBolsa = "
                        "PB.CodFinalidadeBolsa"),
         QStringLiteral("LEFT JOIN BOLSASNOVO.MODALIDADEBOLSA MB ON MB.CodModalidadeBolsa = "
                        "PB.CodModalidadeBolsa"),
         QStringLiteral("WHERE ((PB.DataFim >= :Agora) OR (PB.DataFim IS NULL))")},
        {Campo("SiglaProgramaBolsa", "Sigla Programa")
             .tipo("VARCHAR(10)")
             .largura(90)
             .sql("PB.SiglaProgramaBolsa")
             .visivel()
             .consulta(),
         nome("NomeProgramaBolsa", "Nome Programa Bolsa", "PB.NomeProgramaBolsa", 300).atual(),
         nome("NomeProgramaFomento", "Nome Programa Fomento", "PF.NomeProgramaFomento", 300),
         Campo("CodProgramaBolsa").tipo("INTEGER").sql("PB.CodProgramaBolsa"),
         Campo("CodOrgao").tipo("INTEGER").sql("O.CodOrgao"),
         Campo("IndicadorGeraPagamento").tipo("VARCHAR(1)").sql("PB.IndicadorGeraPagamento")},
        true);
    // The caller's rights criterion: fixed, so that no person can switch it
    // off, and hidden.
    d.Filtros = {{QStringLiteral("Direitos"), QString(), false, true, false}};
    return d;
}

// The union is wrapped as P so that one set of P. columns serves both halves in conditions and
// ordering. Collaborators get NULL for the two servant columns to keep the halves alike. UNION
// removes only equal rows, so a servant who is also a collaborator appears twice, once with a
// registration number and once without. NomePessoa is only shown; typed names are searched in
// NomeConsulta.
DefinicaoLocaliza responsavel()
{
    // Active servants and current collaborators.
    return pesquisa(
        "Selecione",
        {QStringLiteral("SELECT P.CodPessoa, P.NomePessoa, P.NomeConsulta, P.MatriculaServidor, "
                        "P.NrVinculo FROM ("),
         QStringLiteral("SELECT VP.CodPessoa, VP.NomePessoa, VP.NomeConsulta, "
                        "S.MatriculaServidor, D.NrVinculo FROM ADMINI.v_PESSOA VP"),
         QStringLiteral("JOIN ADMINI.SERVIDOR S ON S.CodPessoa = VP.CodPessoa"),
         QStringLiteral("JOIN ADMINI.DADOFUNCIONAL D ON D.MatriculaServidor = "
                        "S.MatriculaServidor"),
         QStringLiteral("WHERE (D.DataDesligamento IS NULL OR D.DataDesligamento > :Agora)"),
         QStringLiteral("AND (D.DataAposentadoria IS NULL OR D.DataAposentadoria > :Agora)"),
         QStringLiteral("UNION"),
         QStringLiteral("SELECT VP.CodPessoa, VP.NomePessoa, VP.NomeConsulta, NULL, NULL FROM "
                        "ADMINI.v_PESSOA VP"),
         QStringLiteral("WHERE EXISTS (SELECT 1 FROM COLABORADOR C WHERE C.CodPessoa = "
                        "VP.CodPessoa AND (C.DataFim IS NULL OR C.DataFim > :Agora))"),
         QStringLiteral(") P"), QStringLiteral("ORDER BY P.NomePessoa")},
        {Campo("CodPessoa", "Cartão")
             .tipo("INTEGER")
             .largura(90)
             .sql("P.CodPessoa")
             .visivel()
             .consulta(),
         Campo("NomePessoa", "Pessoa")
             .tipo("VARCHAR(72)")
             .largura(400)
             .sql("P.NomePessoa")
             .visivel(),
         CampoNomeConsulta("Pessoa", "P.NomeConsulta").atual(),
         Campo("MatriculaServidor").tipo("INTEGER").sql("P.MatriculaServidor"),
         Campo("NrVinculo").tipo("INTEGER").sql("P.NrVinculo")},
        false);
}

// The inner join with ORGAOQORVA keeps only the units present there, and its alias OU is also what
// the department filter below refers to.
DefinicaoLocaliza orgao()
{
    DefinicaoLocaliza d =
        pesquisa("Selecione",
                 {QStringLiteral("SELECT O.CodOrgao, O.SiglaOrgao, O.NomeOrgao"),
                  QStringLiteral("FROM ADMINI.ORGAO O"),
                  QStringLiteral("JOIN ADMINI.ORGAOQORVA OU ON OU.CodOrgao = O.CodOrgao"),
                  QStringLiteral("ORDER BY O.SiglaOrgao")},
                 {Campo("CodOrgao", "Código")
                      .tipo("INTEGER")
                      .largura(80)
                      .sql("O.CodOrgao")
                      .visivel()
                      .consulta(),
                  nome("NomeOrgao", "Nome", "O.NomeOrgao", 400).atual(),
                  Campo("SiglaOrgao", "Sigla")
                      .tipo("VARCHAR(8)")
                      .largura(90)
                      .sql("O.SiglaOrgao")
                      .visivel()
                      .consulta()},
                 false);
    // The bits are added to the options DefinicaoPesquisa has set, so those stay in force.
    d.Opcoes |= localiza::olFiltrosHabilitados | localiza::olFiltrosVisivel;
    // Kept for callers that list departments only; off and never shown.
    localiza::DefinicaoFiltro departamentos{QStringLiteral("FiltroDepartamentos"),
                                            QStringLiteral("ou.TipoOrgao=8"), false, false, false};
    // The filter's condition reads ou.TipoOrgao, so a text given through DefineSQLOrgao must keep
    // the alias OU if its caller turns this filter on.
    departamentos.NomeExibicao = QStringLiteral("Só Departamentos");
    d.Filtros = {departamentos};
    return d;
}

// One row per course enrolment without a leaving date, not per person: a student with two open
// enrolments appears twice, told apart by NrSeqAlunoCursoPG. The left join keeps an enrolment that
// has no teaching unit, with CodOrgao and NomeOrgao null.
DefinicaoLocaliza pessoaBolsista()
{
    DefinicaoLocaliza d = pesquisa(
        "Selecionar Pessoa",
        {QStringLiteral("SELECT P.CodPessoa, P.NomePessoa, ACPG.NrSeqAlunoCursoPG, "
                        "P.NomeConsulta, P.NrRegistroGeral, P.CPF, CU.NomeCurso, O.CodOrgao, "
                        "O.NomeOrgao"),
         QStringLiteral("FROM ADMINI.v_PESSOA P"),
         QStringLiteral("JOIN ALUNOPG ACPG ON ACPG.CodPessoa = P.CodPessoa"),
         QStringLiteral("JOIN CURSOQORVA CU ON CU.CodCurso = ACPG.CodCurso"),
         QStringLiteral("LEFT JOIN ADMINI.ORGAO O ON O.CodOrgao = ACPG.CodOrgaoEnsino"),
         QStringLiteral("WHERE ACPG.DataSaida IS NULL"), QStringLiteral("ORDER BY P.NomePessoa")},
        {Campo("CodPessoa", "Cartão")
             .tipo("INTEGER")
             .largura(90)
             .sql("P.CodPessoa")
             .visivel()
             .consulta(),
         Campo("NomePessoa", "Nome").tipo("VARCHAR(72)").largura(350).sql("P.NomePessoa").visivel(),
         CampoNomeConsulta("Nome", "P.NomeConsulta").atual(),
         Campo("NrRegistroGeral", "RG")
             .tipo("VARCHAR(14)")
             .largura(110)
             .sql("P.NrRegistroGeral")
             .visivel()
             .consulta(),
         Campo("CPF").tipo("BIGINT").largura(110).sql("P.CPF").visivel().consulta(),
         Campo("NomeCurso").tipo("VARCHAR(72)"), Campo("CodOrgao").tipo("INTEGER"),
         Campo("NomeOrgao").tipo("VARCHAR(72)"), Campo("NrSeqAlunoCursoPG").tipo("INTEGER")},
        false);
    // Index 3 is NrRegistroGeral, counting from zero: CodPessoa, NomePessoa, the NomeConsulta
    // field, then this one. A field inserted before it would move the button title to another
    // field.
    d.CamposDeConsulta[3].TituloBotao = QStringLiteral("Registro Geral");
    return d;
}

// The branches of one bank only. The caller has to supply CodBanco through Parametros before the
// list opens, because usa installs the handler with no values of its own.
DefinicaoLocaliza agencia()
{
    return pesquisa("Selecione a Agência",
                    {QStringLiteral("SELECT CodAgencia, NomeAgencia FROM ADMINI.AGENCIA"),
                     QStringLiteral("WHERE CodBanco = :CodBanco"),
                     QStringLiteral("ORDER BY CodAgencia")},
                    {Campo("CodAgencia", "Código da Agência")
                         .tipo("VARCHAR(5)")
                         .largura(120)
                         .visivel()
                         .consulta(),
                     nome("NomeAgencia", "Nome da Agência", "", 300).atual()},
                    true);
}

// No field is marked current, so the search starts on the first searchable one, the bank's code.
DefinicaoLocaliza bancos()
{
    return pesquisa("Selecione a Agência",
                    {QStringLiteral("SELECT CodBanco, NomeBanco FROM ADMINI.BANCO"),
                     QStringLiteral("ORDER BY CodBanco")},
                    {Campo("CodBanco", "Código").tipo("INTEGER").largura(80).visivel().consulta(),
                     nome("NomeBanco", "Nome", "", 300)},
                    true);
}

// Reasons are listed in the order of their codes, and the search starts on the code as well, since
// no field is marked.
DefinicaoLocaliza motivoFimOcupa()
{
    return pesquisa(
        "Selecione",
        {QStringLiteral("SELECT CodMotivoFimOcupacao, DenominacaoMotivoFimOcupacao "
                        "FROM BOLSASNOVO.MOTIVOFIMOCUPACAO ORDER BY "
                        "CodMotivoFimOcupacao")},
        {Campo("CodMotivoFimOcupacao").tipo("INTEGER").largura(150).visivel().consulta(),
         Campo("DenominacaoMotivoFimOcupacao")
             .tipo("VARCHAR(72)")
             .largura(300)
             .visivel()
             .consulta()},
        true);
}

// One row per scholarship of the programme given as :CodProgramaBolsa, which the caller supplies
// through Parametros. The subquery picks the occupation with the largest number: of occupations 1,
// 2 and 3, only 3 is joined. A scholarship never occupied still appears, because both joins from
// the occupation on are left joins.
DefinicaoLocaliza ocupacao()
{
    // The same expression serves as the selected column and as the field's search condition, so
    // the vacancy text can be searched like a name. The constant goes between the quotes as it
    // stands and must not contain an apostrophe. This local hides the function nome, which is why
    // the fields below are built with Campo.
    const QString nome =
        QStringLiteral("COALESCE(P.NomePessoa, '%1')").arg(QLatin1String(kVagaNuncaOcupada));
    return pesquisa(
        "Selecione",
        {QStringLiteral("SELECT B.NrSeqBolsa, %1 AS Nome, OB.DataInicio, OB.DataFim").arg(nome),
         QStringLiteral("FROM BOLSASNOVO.BOLSA B"),
         QStringLiteral("JOIN BOLSASNOVO.PROGRAMABOLSA PB ON PB.CodProgramaBolsa = "
                        "B.CodProgramaBolsa"),
         QStringLiteral("JOIN BOLSASNOVO.PROGRAMAFOMENTO PF ON PF.CodProgramaFomento = "
                        "PB.CodProgramaFomento"),
         kJuntaSistema,
         // The scholarship's latest occupation, if it ever had one.
         QStringLiteral("LEFT JOIN BOLSASNOVO.OCUPACAOBOLSA OB ON OB.NrSeqBolsa = B.NrSeqBolsa "
                        "AND OB.NrSeqOcupacaoBolsa = (SELECT MAX(O2.NrSeqOcupacaoBolsa) FROM "
                        "BOLSASNOVO.OCUPACAOBOLSA O2 WHERE O2.NrSeqBolsa = B.NrSeqBolsa)"),
         QStringLiteral("LEFT JOIN ADMINI.PESSOA P ON P.CodPessoa = OB.CodPessoaBolsista"),
         QStringLiteral("WHERE B.CodProgramaBolsa = :CodProgramaBolsa AND (B.DataFim IS NULL OR "
                        "B.DataFim >= :Agora)"),
         QStringLiteral("ORDER BY B.NrSeqBolsa")},
        {Campo("NrSeqBolsa", "Bolsa")
             .tipo("INTEGER")
             .largura(70)
             .sql("B.NrSeqBolsa")
             .visivel()
             .consulta(),
         Campo("Nome").tipo("VARCHAR(72)").largura(350).sql(nome).visivel().consulta().atual(),
         Campo("DataInicio", "Data Início")
             .tipo("DATE")
             .largura(90)
             .sql("OB.DataInicio")
             .visivel()
             .consulta(),
         Campo("DataFim", "Data Fim")
             .tipo("DATE")
             .largura(90)
             .sql("OB.DataFim")
             .visivel()
             .consulta()},
        true);
}

// One row per occupation, past or current, as no date is tested: a person who held three
// scholarships appears three times. NrSeqBolsa and NrSeqOcupacaoBolsa are returned together
// because occupation numbers are counted within a scholarship and do not identify a row alone. The
// responsible party may be a person or a unit, so both are left joined and either name can be
// null.
DefinicaoLocaliza todosBolsistas()
{
    return pesquisa(
        "Selecione",
        {QStringLiteral("SELECT P.NomePessoa, P.NomeConsulta, PR.NomePessoa Responsavel, "
                        "ORP.NomeOrgao OrgaoResp, OB.NrSeqBolsa, OB.NrSeqOcupacaoBolsa, "
                        "OB.CodPessoaBolsista"),
         QStringLiteral("FROM BOLSASNOVO.OCUPACAOBOLSA OB"),
         QStringLiteral("JOIN BOLSASNOVO.BOLSA B ON B.NrSeqBolsa = OB.NrSeqBolsa"),
         QStringLiteral("JOIN BOLSASNOVO.PROGRAMABOLSA PB ON PB.CodProgramaBolsa = "
                        "B.CodProgramaBolsa"),
         QStringLiteral("JOIN BOLSASNOVO.PROGRAMAFOMENTO PF ON PF.CodProgramaFomento = "
                        "PB.CodProgramaFomento"),
         kJuntaSistema,
         QStringLiteral("JOIN ADMINI.PESSOA P ON P.CodPessoa = OB.CodPessoaBolsista"),
         QStringLiteral("LEFT JOIN ADMINI.PESSOA PR ON PR.CodPessoa = B.CodPessoaResponsavel"),
         QStringLiteral("LEFT JOIN ADMINI.ORGAO ORP ON ORP.CodOrgao = B.CodOrgaoResponsavel"),
         QStringLiteral("ORDER BY P.NomePessoa")},
        {Campo("CodPessoaBolsista", "Cartão")
             .tipo("INTEGER")
             .largura(90)
             .sql("OB.CodPessoaBolsista")
             .visivel()
             .consulta(),
         Campo("NomePessoa", "Bolsista")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("P.NomePessoa")
             .visivel(),
         CampoNomeConsulta("Bolsista", "P.NomeConsulta").atual(),
         nome("Responsavel", "Responsável", "PR.NomePessoa", 250),
         nome("OrgaoResp", "Orgão Responsável", "ORP.NomeOrgao", 250),
         Campo("NrSeqBolsa").tipo("INTEGER").sql("OB.NrSeqBolsa"),
         Campo("NrSeqOcupacaoBolsa").tipo("INTEGER").sql("OB.NrSeqOcupacaoBolsa")},
        false);
}

// DISTINCT is needed because the join with BOLSA repeats a programme once per scholarship: forty
// scholarships would give forty equal rows. Selecting a column of B would bring the repeats back.
// A programme without any value row stays in the list with ValorBolsa null. A caller's condition
// on B also drops the programmes that have no scholarship.
DefinicaoLocaliza programaDados()
{
    DefinicaoLocaliza d = pesquisa(
        "Selecione",
        {QStringLiteral("SELECT DISTINCT PB.NomeProgramaBolsa, PB.CodProgramaBolsa, "
                        "PB.IndicadorVoluntario, VB.ValorBolsa, PB.CargaHorariaSemanal"),
         QStringLiteral("FROM BOLSASNOVO.PROGRAMABOLSA PB"),
         QStringLiteral("JOIN BOLSASNOVO.PROGRAMAFOMENTO PF ON PF.CodProgramaFomento = "
                        "PB.CodProgramaFomento"),
         kJuntaSistema,
         // The program's current value: its row of the largest code.
         QStringLiteral("LEFT JOIN BOLSASNOVO.VALORBOLSA VB ON VB.CodProgramaBolsa = "
                        "PB.CodProgramaBolsa AND VB.CodValorBolsa = (SELECT MAX(V2.CodValorBolsa) "
                        "FROM BOLSASNOVO.VALORBOLSA V2 WHERE V2.CodProgramaBolsa = "
                        "PB.CodProgramaBolsa)"),
         // For the callers' restrictions on the scholarships.
         QStringLiteral("LEFT JOIN BOLSASNOVO.BOLSA B ON B.CodProgramaBolsa = PB.CodProgramaBolsa"),
         QStringLiteral("WHERE (PB.DataFim IS NULL OR PB.DataFim >= :Agora)"),
         QStringLiteral("ORDER BY PB.NomeProgramaBolsa")},
        {nome("NomeProgramaBolsa", "Programa", "PB.NomeProgramaBolsa", 400),
         Campo("CodProgramaBolsa").tipo("INTEGER").sql("PB.CodProgramaBolsa"),
         Campo("IndicadorVoluntario").tipo("VARCHAR(1)").sql("PB.IndicadorVoluntario"),
         Campo("ValorBolsa").tipo("NUMERIC(13,2)").sql("VB.ValorBolsa"),
         Campo("CargaHorariaSemanal").tipo("INTEGER").sql("PB.CargaHorariaSemanal")},
        true);
    d.Opcoes |= localiza::olFecharSeUnicoRegistroOuVazio;
    return d;
}

// One row per funding programme, so a unit that finances two of them appears twice with different
// CodProgramaFomento. CodOrgao here is the financing unit, whereas programaFomento returns the
// managing one under the same name.
DefinicaoLocaliza orgaoFinanciador()
{
    DefinicaoLocaliza d =
        pesquisa("Selecione",
                 {QStringLiteral("SELECT PF.CodProgramaFomento, O.NomeOrgao, O.CodOrgao"),
                  QStringLiteral("FROM BOLSASNOVO.PROGRAMAFOMENTO PF"), kJuntaSistema,
                  QStringLiteral("JOIN ADMINI.ORGAO O ON O.CodOrgao = PF.CodOrgaoFinanciador"),
                  QStringLiteral("ORDER BY O.NomeOrgao")},
                 {nome("NomeOrgao", "Órgão Financiador", "O.NomeOrgao", 400),
                  Campo("CodProgramaFomento").tipo("INTEGER").sql("PF.CodProgramaFomento"),
                  Campo("CodOrgao").tipo("INTEGER").sql("O.CodOrgao")},
                 false);
    d.Opcoes = localiza::OpcoesPadrao(); // the component's own
    return d;
}

// The system code goes into the list text through the parameter's quoting
// setter, whatever text the use now holds.
void ligaSistema(TLocalizaBDDialog& uso)
{
    // The parameter list is rebuilt from the current text first, so that a text just replaced by
    // trocaSQL has its own parameters found.
    uso.Parametros.ReconstroiParametros(uso.SQL.join(QLatin1Char('\n')));
    // A text without {CD_SISTEMA}, such as that of bancos, has no such parameter and is left as it
    // is.
    if (localiza::TParametroFiltro* p = uso.Parametros.BuscaParametro(kParametroSistema))
        p->ValorTexto(QString::fromLatin1(util::kSystemCode), uso.TipoDoBancoDeDados);
}

// Only the text changes; the fields of the definition stay. The new statement must therefore still
// return those columns and keep the aliases their conditions use, such as P.NomeConsulta for the
// people. The name is checked before anything is altered, so a wrong search is left untouched, and
// the system code is bound again because the new text arrives without it.
void trocaSQL(TLocalizaBDDialog& uso, const char* nome, const QStringList& sql)
{
    if (uso.objectName() != QLatin1String(nome))
        throw std::logic_error(std::string("list text for another search than ") + nome);
    uso.SQL = sql;
    ligaSistema(uso);
}

// The number is not reserved: with 41 as the largest value, two calls before an insert both return
// 42. Reading it and writing the row therefore belong to one transaction, and a call outside one
// is refused with a logic_error.
qlonglong maiorMaisUm(const QSqlDatabase& database, const QString& tabela, const QString& coluna,
                      const QString& condicao = {}, const db::Params& params = {})
{
    if (!db::Transaction(database).isRunning())
        throw std::logic_error("a scholarship key is read inside the save's transaction");
    return frame::MaximoDaColuna(database, tabela, coluna, condicao, params) + 1;
}

} // namespace

// Null until a TDadosBolsas exists and again after the registered one is destroyed.
TDadosBolsas* DadosBolsas()
{
    return g_dadosBolsas;
}

TDadosBolsas::TDadosBolsas(const QSqlDatabase& database, QObject* parent)
    : QObject(parent), m_db(database)
{
    setObjectName(QStringLiteral("DadosBolsas"));
    // A second object built while the first lives does not take its place.
    if (!g_dadosBolsas)
        g_dadosBolsas = this;
}

TDadosBolsas::~TDadosBolsas()
{
    // Destroying an unregistered object leaves the pointer alone. When the registered one goes, no
    // other living object takes over.
    if (g_dadosBolsas == this)
        g_dadosBolsas = nullptr;
}

// An object built with an invalid connection falls back on the main one, looked up by name on each
// call, so it may be created before that connection exists.
QSqlDatabase TDadosBolsas::database() const
{
    return m_db.isValid() ? m_db : QSqlDatabase::database(QLatin1String(frame::kConexaoPrincipal));
}

namespace {

// The steps depend on their order: the search must exist before its text can receive the system
// code. The handler is installed even without values, so that :Agora is bound for callers that
// never call Parametros.
UsoPesquisa usa(const QSqlDatabase& database, QObject* dono, const char* nome,
                const DefinicaoLocaliza& definicao)
{
    UsoPesquisa uso = localiza::CriaPesquisa(database, dono, nome, definicao);
    ligaSistema(*uso);
    TDadosBolsas::Parametros(*uso, {});
    return uso;
}

} // namespace

UsoPesquisa TDadosBolsas::LocalizaBolsasProgramaFomento(QObject* dono) const
{
    return usa(database(), dono, "LocalizaBolsasProgramaFomento", programaFomento());
}

UsoPesquisa TDadosBolsas::LocalizaBolsasFinalidadeBolsa(QObject* dono) const
{
    return usa(database(), dono, "LocalizaBolsasFinalidadeBolsa", finalidadeBolsa());
}

UsoPesquisa TDadosBolsas::LocalizaBolsasModalidadeBolsa(QObject* dono) const
{
    return usa(database(), dono, "LocalizaBolsasModalidadeBolsa", modalidadeBolsa());
}

UsoPesquisa TDadosBolsas::LocalizaBolsasProgramaBolsa(QObject* dono) const
{
    return usa(database(), dono, "LocalizaBolsasProgramaBolsa", programaBolsa());
}

UsoPesquisa TDadosBolsas::LocalizaBolsasResponsavel(QObject* dono) const
{
    return usa(database(), dono, "LocalizaBolsasResponsavel", responsavel());
}

// DefineSQLOrgao recognises the search by this object name, so the two must change together.
UsoPesquisa TDadosBolsas::LocalizaBolsasOrgao(QObject* dono) const
{
    return usa(database(), dono, "LocalizaBolsasOrgao", orgao());
}

// DefineSQLPessoaBolsista compares against this same name.
UsoPesquisa TDadosBolsas::LocalizaBolsasPessoaBolsista(QObject* dono) const
{
    return usa(database(), dono, "LocalizaBolsasPessoaBolsista", pessoaBolsista());
}

UsoPesquisa TDadosBolsas::LocalizaAgencia(QObject* dono) const
{
    return usa(database(), dono, "LocalizaAgencia", agencia());
}

UsoPesquisa TDadosBolsas::LocalizaBancos(QObject* dono) const
{
    return usa(database(), dono, "LocalizaBancos", bancos());
}

UsoPesquisa TDadosBolsas::LocalizaBolsasMotivoFimOcupa(QObject* dono) const
{
    return usa(database(), dono, "LocalizaBolsasMotivoFimOcupa", motivoFimOcupa());
}

UsoPesquisa TDadosBolsas::LocalizaBolsasOcupacao(QObject* dono) const
{
    return usa(database(), dono, "LocalizaBolsasOcupacao", ocupacao());
}

UsoPesquisa TDadosBolsas::LocalizaBolsasTodosBolsistas(QObject* dono) const
{
    return usa(database(), dono, "LocalizaBolsasTodosBolsistas", todosBolsistas());
}

UsoPesquisa TDadosBolsas::LocalizaBolsasProgramaDados(QObject* dono) const
{
    return usa(database(), dono, "LocalizaBolsasProgramaDados", programaDados());
}

UsoPesquisa TDadosBolsas::LocalizaBolsasOrgaoFinanciador(QObject* dono) const
{
    return usa(database(), dono, "LocalizaBolsasOrgaoFinanciador", orgaoFinanciador());
}

// Assigning the handler replaces the previous one, so values do not add up over calls: a caller
// must pass all of its parameters each time.
void TDadosBolsas::Parametros(TLocalizaBDDialog& uso, db::Params valores)
{
    uso.OnBeforeOpenDataSet = [valores = std::move(valores)](db::DataSet& q) {
        auto* query = dynamic_cast<db::QueryDataSet*>(&q);
        if (!query)
            return;
        // The captured values stay unchanged and a copy is completed at each opening. Agora is
        // read from the clock then, not when the search was created, and it replaces a value the
        // caller gave under the same key.
        db::Params todos = valores;
        todos.insert(kAgora, db::Clock::instance().now());
        const QStringList usados = query->paramNames();
        // Only parameters the statement names are set, whatever their letter case. The text of
        // agencia, for instance, names CodBanco and not Agora, so Agora is skipped there. The
        // names are read at opening, which lets the same handler serve a text replaced in the
        // meantime.
        for (auto it = todos.cbegin(); it != todos.cend(); ++it)
            if (usados.contains(it.key(), Qt::CaseInsensitive))
                query->setParam(it.key(), it.value());
    };
}

void TDadosBolsas::DefineSQLPessoaBolsista(TLocalizaBDDialog& uso, const QStringList& sql)
{
    trocaSQL(uso, "LocalizaBolsasPessoaBolsista", sql);
}

void TDadosBolsas::DefineSQLOrgao(TLocalizaBDDialog& uso, const QStringList& sql)
{
    trocaSQL(uso, "LocalizaBolsasOrgao", sql);
}

// The new key is the table's largest plus one, so the call must come inside the transaction that
// inserts the row; maiorMaisUm throws otherwise.
qlonglong ProximaChave(const QSqlDatabase& database, ChaveBolsas chave)
{
    switch (chave) {
    case ChaveBolsas::ProgramaFomento:
        return maiorMaisUm(database, QStringLiteral("BOLSASNOVO.PROGRAMAFOMENTO"),
                           QStringLiteral("CodProgramaFomento"));
    case ChaveBolsas::ProgramaBolsa:
        return maiorMaisUm(database, QStringLiteral("BOLSASNOVO.PROGRAMABOLSA"),
                           QStringLiteral("CodProgramaBolsa"));
    case ChaveBolsas::ValorBolsa:
        return maiorMaisUm(database, QStringLiteral("BOLSASNOVO.VALORBOLSA"),
                           QStringLiteral("CodValorBolsa"));
    // Bolsa leaves the switch for the return below. An enumerator added without its own case would
    // end up there too and get a key from the BOLSA table.
    case ChaveBolsas::Bolsa:
        break;
    }
    return maiorMaisUm(database, QStringLiteral("BOLSASNOVO.BOLSA"), QStringLiteral("NrSeqBolsa"));
}

// Numbers are counted within each scholarship: one with occupations 1 to 3 gets 4, whatever the
// others hold. The ocupacao search relies on this growth, taking the largest number as the latest
// occupation.
qlonglong ProximaOcupacao(const QSqlDatabase& database, qlonglong nrSeqBolsa)
{
    return maiorMaisUm(database, QStringLiteral("BOLSASNOVO.OCUPACAOBOLSA"),
                       QStringLiteral("NrSeqOcupacaoBolsa"), QStringLiteral("NrSeqBolsa = :Bolsa"),
                       {{QStringLiteral("Bolsa"), nrSeqBolsa}});
}

// True when the unit managing the programme's funding programme is listed in PROGRAMAPG. Only the
// presence of a row counts, so several matches make no difference, and an unknown programme code
// gives false.
bool EhProgramaPos(const QSqlDatabase& database, qlonglong codProgramaBolsa)
{
    return !db::select(database,
                       QStringLiteral("SELECT PPG.CodOrgao FROM PROGRAMAPG PPG JOIN "
                                      "BOLSASNOVO.PROGRAMAFOMENTO PF ON PPG.CodOrgao = "
                                      "PF.CodOrgaoGestor JOIN BOLSASNOVO.PROGRAMABOLSA PB ON "
                                      "PB.CodProgramaFomento = PF.CodProgramaFomento AND "
                                      "PB.CodProgramaBolsa = :Programa"),
                       {{QStringLiteral("Programa"), codProgramaBolsa}})
                .isEmpty();
}

QString SQLResponsavel()
{
    return QStringLiteral("UPPER(COALESCE(PR.NomePessoa, ORP.NomeOrgao))");
}

} // namespace bolsas
