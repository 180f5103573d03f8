/*
 * Prints graduate students unit by unit, either as a short block per student or as a full block
 * with the registration history of a course link. InicializaRelatorio keeps the options, Sql turns
 * them into one statement with named placeholders and Parametros supplies the values, so the two
 * must test the same conditions. The rows of Query1 then drive the bands: before the detail band
 * prints, ConfereNomeAnterior tells whether the row begins a block. In the full report the answer
 * stays in m_novo, which the bands below the detail read for the same row. That test compares a
 * row with the one before it, so the output depends on the row order, and beforeRun resets the
 * remembered state.
 */
#include "relatorios/alunos/relingressoafastamento.h"

#include "frame/clausuladireitos.h"
#include "platform/db/clock.h"
#include "platform/report/builders.h"

#include <QImage>
#include <functional>
#include <vector>

namespace relalunos {

// An entry has three parts split by semicolons: a caption led by a 0, the columns as the statement
// names them, and a result field. The columns must be selected by both kSimples and kCompleto,
// because a "select distinct" can be ordered only by what it selects.
const QStringList kClassificacaoIngressoAfastamento = {
    QStringLiteral("0Nome da Pessoa;P.NomePessoa, A.NrSeqAlunoCursoPG;NomePessoa"),
    QStringLiteral("0Curso;CU.NomeCurso;NomeCurso"),
    QStringLiteral("0Nível do Curso;N.NomeNivelCursoPG;NomeNivelCursoPG"),
    QStringLiteral("0Data de Ingresso;A.DataIngresso;DataIngresso"),
    QStringLiteral("0Data de Afastamento;A.DataSaida;DataSaida"),
    QStringLiteral("0Nacionalidade;P.Nacionalidade;Nacionalidade"),
    QStringLiteral("0Modalidade de Ingresso;TMI.NomeTipoModalidade;NomeTipoModalidade"),
};

namespace {

using EscopoIngresso = OpcoesIngressoAfastamento::Escopo;
using Situacao = OpcoesIngressoAfastamento::Situacao;

// A programme flagged 'S' gets an empty reference. A unit without a programme row has a null flag,
// which is not equal to 'S', so it takes the ELSE branch and shows its reference unit in capitals.
const QString kReferencia = QStringLiteral(
    "CASE WHEN PPG.IndicadorMultidisciplinar = 'S' THEN '' ELSE UPPER(ORE.NomeOrgao) END AS "
    "OrgaoReferencia");

// Shared by both statements, which must have introduced the alias AC before it. The inner joins
// drop a link without course, level or unit, while the left joins keep one without admission type,
// reference unit or programme. O has to come before ORE and PPG, which join on it.
const QString kJuncaoCurso = QStringLiteral(
    " join CURSOQORVA CU on (AC.CodCurso = CU.CodCurso)"
    " join CURSOPG CPG on (AC.CodCurso = CPG.CodCurso)"
    " join NIVELCURSOPG N on (CPG.CodNivelCursoPG = N.CodNivelCursoPG)"
    " join ADMINI.ORGAO O on (CPG.CodOrgao = O.CodOrgao)"
    " left join TIPOMODALINGRESSO TMI on (AC.CodTipoModalidade = TMI.CodTipoModalidade)"
    " left join ADMINI.ORGAO ORE on (O.CodOrgaoReferencia = ORE.CodOrgao)"
    " left join PROGRAMAPG PPG on (O.CodOrgao = PPG.CodOrgao)");

// Ends its column list with kReferencia, so the literal before it must close with a comma, and the
// literals after it must open with a space.
const QString kSimples =
    QStringLiteral("select distinct P.CodPessoa, P.NomePessoa, P.Nacionalidade, "
                   "A.NrSeqAlunoCursoPG, CU.NomeCurso, N.NomeNivelCursoPG, A.DataIngresso, "
                   "A.DataSaida, O.NomeOrgao, TMI.NomeTipoModalidade, ") +
    kReferencia +
    QStringLiteral(" from ALUNOPG A"
                   " join ADMINI.v_PESSOA P on (A.CodPessoa = P.CodPessoa)"
                   " join ALUNOCURSOPG AC on (A.CodPessoa = AC.CodPessoa and "
                   "A.NrSeqAlunoCursoPG = AC.NrSeqAlunoCursoPG)") +
    kJuncaoCurso;

// The nationality is selected as well as its text: the sort list may order
// by it under "distinct".
const QString kCompleto =
    QStringLiteral(
        "select distinct P.CodPessoa, P.NomePessoa, P.NrRegistroGeral, P.SiglaOrgaoEmissorRG, "
        "P.UFOrgaoEmissorRG, P.DataEmissaoRG, P.DataNascimento, P.CPF, "
        "CASE WHEN P.Nacionalidade = 'B' THEN 'Brasileira' WHEN P.Nacionalidade = 'N' THEN "
        "'Naturalizado' ELSE 'Estrangeira' END AS Nacionalidade, P.Nacionalidade AS "
        "CodNacionalidade, CASE WHEN P.Sexo = 'M' THEN 'Masculino' ELSE 'Feminino' END AS Sexo, "
        "P.CidadeNaturalidade, P.UFNaturalidade, P.NomePai, P.NomeMae, P.Logradouro, "
        "P.NrLogradouro, P.ComplementoLogradouro, P.Bairro, P.CEP, P.Cidade, P.UF, P.EMail, "
        "P.Telefone, E.DenominacaoEscolaridade, PA.NomePais, CU.NomeCurso, N.NomeNivelCursoPG, "
        "A.DataIngresso, A.DataSaida, ACO.NomeAreaConcentracao, LP.NomeLinhaPesquisa, "
        "TMI.NomeTipoModalidade, OO.NomeOrgao AS OrgaoOrigem, OS.NomeOrgao AS OrgaoSanduiche, "
        "TA.NomeTipoAluno, TAP.NomeTipoAtivPretendida, CASE AC.TipoDedicacao WHEN 'E' THEN "
        "'Exclusiva' WHEN 'P' THEN 'Parcial' WHEN 'I' THEN 'Integral' ELSE '' END AS Dedicacao, "
        "TVE.NomeTipoVinculoEmprego, R.NrSeqRegistroAlunoPG, R.DataInicio, R.DataFim, "
        "TR.NomeRegistroAluno, PL.AnoPeriodo, PL.OrdemPeriodo, R.NrMeses, OOR.NomeOrgao AS "
        "OrgaoRegistro, CUR.NomeCurso AS CursoRegistro, NR.NomeNivelCursoPG AS NivelRegistro, "
        "EE.NomePessoaExterna AS NomeExaminador, EE.Instituicao, R.NrProcesso, R.ObsRegistro, "
        "O.NomeOrgao, A.NrSeqAlunoCursoPG, ") +
    kReferencia +
    QStringLiteral(" from ALUNOPG A"
                   " join ADMINI.v_PESSOA P on (A.CodPessoa = P.CodPessoa)"
                   " left join ADMINI.PAIS PA on (P.CodPaisOrigem = PA.CodPais)"
                   " left join ADMINI.ESCOLARIDADE E on (P.Escolaridade = E.Escolaridade)"
                   " join ALUNOCURSOPG AC on (A.CodPessoa = AC.CodPessoa and A.NrSeqAlunoCursoPG = "
                   "AC.NrSeqAlunoCursoPG)"
                   " left join ADMINI.ORGAO OS on (AC.CodOrgaoSanduiche = OS.CodOrgao)"
                   " left join ADMINI.ORGAO OO on (AC.CodOrgaoOrigem = OO.CodOrgao)"
                   " left join TIPOVINCULOEMPREGO TVE on (AC.CodTipoVinculoEmprego = "
                   "TVE.CodTipoVinculoEmprego)"
                   " left join TIPOATIVPRETENDIDA TAP on (AC.CodTipoAtivPretendida = "
                   "TAP.CodTipoAtivPretendida)"
                   " left join TIPOALUNO TA on (AC.CodTipoAluno = TA.CodTipoAluno)") +
    kJuncaoCurso +
    QStringLiteral(
        " left join AREACONCENTRACAO ACO on (AC.CodAreaConcentracao = ACO.CodAreaConcentracao "
        "and AC.CodPrograma = ACO.CodPrograma)"
        " left join LINHAPESQUISA LP on (AC.CodLinha = LP.CodLinha)"
        " left join REGISTROALUNOPG R on (AC.CodPessoa = R.CodPessoa and AC.NrSeqAlunoCursoPG = "
        "R.NrSeqAlunoCursoPG)"
        " left join TIPOREGISTROALUNO TR on (R.CodRegistroAluno = TR.CodRegistroAluno)"
        " left join ADMINI.ORGAO OOR on (R.CodOrgao = OOR.CodOrgao)"
        " left join PERIODOLETIVO PL on (R.CodPeriodoLetivo = PL.CodPeriodoLetivo)"
        " left join CURSOQORVA CUR on (R.CodCursoDestino = CUR.CodCurso)"
        " left join CURSOPG CPGR on (R.CodCursoDestino = CPGR.CodCurso)"
        " left join NIVELCURSOPG NR on (CPGR.CodNivelCursoPG = NR.CodNivelCursoPG)"
        " left join PESSOAEXTERNAENSINO EE on (R.CodExaminadorExterno = EE.CodPessoaExterna)");

// The light grey of every other block or history line.
QImage fundoCinzaBloco()
{
    // QImage leaves new pixels uninitialised, so the fill has to follow. One pixel will do, since
    // the bands set the size of the picture with at().
    QImage fundo(1, 1, QImage::Format_RGB32);
    fundo.fill(QColor(233, 235, 235));
    return fundo;
}

} // namespace

// The current day is read once, here, and serves as the end of open date windows for the life of
// the report. The pure virtual ConfereNomeAnterior must not be called from this constructor,
// because the derived part does not exist yet; the derived classes only store handlers that call
// it later.
TRelIngressoAfastamento::TRelIngressoAfastamento(QSqlDatabase database, bool completo,
                                                 QObject* parent)
    : TRelatorioPadraoQorva(database, parent), Query1(database),
      m_hoje(db::Clock::instance().today()), m_completo(completo)
{
    DefineTituloRelatorio(QStringLiteral("Alunos do Strictu Sensu"));
    MostraTotalPaginas = true;
    firstPageHeader = true;
    dataSet = &Query1;
    montaGrupo();
}

// Makes the unit heading: the reference unit on the first line and the unit itself below it. Both
// fields come from the row of Query1 that is current when the heading prints.
void TRelIngressoAfastamento::montaGrupo()
{
    auto grupo = report::band(
        QStringLiteral("QRGroupOrgao"), report::BandKind::GroupHeader, 10,
        {report::dataField(QStringLiteral("QRDBTextOrgaoReferencia"),
                           QStringLiteral("OrgaoReferencia"))
             .at(0, 1, printableWidth())
             .bold(),
         report::dataField(QStringLiteral("QRDBTextNomeOrgao"), QStringLiteral("NomeOrgao"))
             .at(0, 5, printableWidth())
             .bold()});
    // A page per unit.
    grupo->newPage = true;
    // Both names go into the compared text, so units of the same name under different reference
    // units still form separate groups.
    grupo->breakValue = [this] {
        return QVariant(Query1.field(QStringLiteral("OrgaoReferencia")).asString() +
                        Query1.field(QStringLiteral("NomeOrgao")).asString());
    };
    groups = {grupo};
}

// Decides by the type of the value that was read, not by the field name. A date-time loses its
// time of day: 2024-03-05 14:30 gives 05/03/2024. presente is built on this result, so a null and
// a text of blanks both count as absent.
QString TRelIngressoAfastamento::texto(const char* campo)
{
    const db::Field f = Query1.field(QLatin1String(campo));
    // Tested before the value is looked at, so that a null gives an empty text whatever the type
    // of the field.
    if (f.isNull())
        return {};
    const QVariant v = f.value();
    if (v.metaType() == QMetaType::fromType<QDate>() ||
        v.metaType() == QMetaType::fromType<QDateTime>())
        return f.asDate().toString(QStringLiteral("dd/MM/yyyy"));
    return f.asString();
}

// Appends conditions to one of the two base statements. It writes placeholders and no option
// values, apart from the sort clause; a placeholder added here needs its value under the same
// condition in Parametros.
QString TRelIngressoAfastamento::Sql() const
{
    const OpcoesIngressoAfastamento& o = m_opcoes;
    QString s = m_completo ? kCompleto : kSimples;
    // Each case opens the where clause, which is why the criteria further down can simply start
    // with "and". A new scope has to do the same.
    switch (o.escopo) {
    case EscopoIngresso::Todos:
        // This repeats the join condition and so filters nothing; it is there to supply the where
        // for the criteria that follow.
        s += QStringLiteral(" where A.CodPessoa = AC.CodPessoa");
        // A restricted user's units; the link's unit is its course's.
        if (!o.escopoTotal)
            s += QStringLiteral(" and ") +
                 frame::existeDireitoNoOrgao(QStringLiteral("CPG.CodOrgao"),
                                             QStringLiteral(":Aplicacao"));
        break;
    case EscopoIngresso::Programa:
        s += QStringLiteral(" where CPG.CodOrgao = :CodOrgao");
        break;
    case EscopoIngresso::Curso:
        s += QStringLiteral(" where AC.CodCurso = :CodCurso");
        break;
    case EscopoIngresso::Aluno:
        s += QStringLiteral(" where A.CodPessoa = :CodPessoa and A.NrSeqAlunoCursoPG = :NrSeq");
        break;
    }
    if (o.situacao == Situacao::Ativos)
        s += QStringLiteral(" and A.DataSaida is null");
    else if (o.situacao == Situacao::NaoAtivos)
        s += QStringLiteral(" and A.DataSaida is not null");
    if (o.pais > 0)
        s += m_completo ? QStringLiteral(" and P.CodPaisOrigem = :CodPais")
                        : QStringLiteral(" and P.CodPais = :CodPais");
    // Pairs the test for a chosen option with its condition. Parametros uses the same tests, above
    // zero for codes and not empty for texts, so a placeholder and its value appear together.
    const std::pair<bool, const char*> criterios[] = {
        {o.modalidade > 0, " and AC.CodTipoModalidade = :Modalidade"},
        {!o.nacionalidade.isEmpty(), " and P.Nacionalidade = :Nacionalidade"},
        {o.sanduiche > 0, " and AC.CodOrgaoSanduiche = :Sanduiche"},
        {o.origem > 0, " and AC.CodOrgaoOrigem = :Origem"},
        {o.vinculo > 0, " and AC.CodTipoVinculoEmprego = :Vinculo"},
        {o.atividade > 0, " and AC.CodTipoAtivPretendida = :Atividade"},
        {!o.dedicacao.isEmpty(), " and AC.TipoDedicacao = :Dedicacao"},
        {o.tipoAluno > 0, " and AC.CodTipoAluno = :TipoAluno"}};
    for (const auto& [usado, texto] : criterios)
        if (usado)
            s += QLatin1String(texto);
    // An open start is the earliest date there is; an open end, today.
    if (o.ingressoDe || o.ingressoAte)
        s += o.ingressoDe
                 ? QStringLiteral(" and A.DataIngresso between :DataIngresso1 and :DataIngresso2")
                 : QStringLiteral(" and A.DataIngresso between (select min(DataIngresso) from "
                                  "ALUNOCURSOPG) and :DataIngresso2");
    // With only an end chosen, :DataSaida1 is not in the statement, and Parametros does not bind
    // it either. Rows without a leave date drop out whenever this window is used, since between is
    // not true for a null.
    if (o.saidaDe || o.saidaAte)
        s += o.saidaDe ? QStringLiteral(" and A.DataSaida between :DataSaida1 and :DataSaida2")
                       : QStringLiteral(" and A.DataSaida between (select min(DataSaida) from "
                                        "ALUNOPG) and :DataSaida2");
    // Writes one placeholder per type: for the list {4, 9} the text becomes "in (:Tipo0, :Tipo1)".
    // The guard matters because an empty "in ()" is not valid SQL. The subquery has its own alias
    // R2, so it selects links without cutting down the registrations that the full report joins as
    // R and prints as history.
    if (!o.tiposRegistro.isEmpty()) {
        QStringList marcas;
        for (int i = 0; i < o.tiposRegistro.size(); ++i)
            marcas << QStringLiteral(":Tipo%1").arg(i);
        s += QStringLiteral(" and exists (select 1 from REGISTROALUNOPG R2 where A.CodPessoa = "
                            "R2.CodPessoa and A.NrSeqAlunoCursoPG = R2.NrSeqAlunoCursoPG and "
                            "R2.CodRegistroAluno in (%1))")
                 .arg(marcas.join(QStringLiteral(", ")));
    }
    // The clause goes in as it stands, so it must bring its own leading space and the words ORDER
    // BY. It has to end in a way that lets the next step continue it with a comma.
    s += o.ordem;
    // Within the chosen order the newest registration comes first. A link's rows print as one
    // block only where the sort keeps them next to each other, because ConfereNomeAnterior looks
    // no further back than one row.
    if (m_completo)
        s += o.ordem.isEmpty() ? QStringLiteral(" ORDER BY R.DataInicio DESC")
                               : QStringLiteral(", R.DataInicio DESC");
    return s;
}

// Supplies a value for each placeholder that Sql writes for the same m_opcoes, and leaves out
// those it does not write.
db::Params TRelIngressoAfastamento::Parametros() const
{
    const OpcoesIngressoAfastamento& o = m_opcoes;
    db::Params p;
    // Names are given without the colon that marks them in the statement.
    const auto poe = [&p](const char* nome, const QVariant& valor) {
        p.insert(QLatin1String(nome), valor);
    };
    switch (o.escopo) {
    case EscopoIngresso::Todos:
        if (!o.escopoTotal)
            poe("Aplicacao", o.aplicacao);
        break;
    case EscopoIngresso::Programa:
        poe("CodOrgao", o.orgao);
        break;
    case EscopoIngresso::Curso:
        poe("CodCurso", o.curso);
        break;
    case EscopoIngresso::Aluno:
        poe("CodPessoa", o.pessoa);
        poe("NrSeq", o.nrSeq);
        break;
    }
    // Zero stands for "not chosen", so such a code is not bound, just as Sql leaves its condition
    // out.
    const std::pair<const char*, qlonglong> codigos[] = {
        {"CodPais", o.pais},       {"Modalidade", o.modalidade}, {"Sanduiche", o.sanduiche},
        {"Origem", o.origem},      {"Vinculo", o.vinculo},       {"Atividade", o.atividade},
        {"TipoAluno", o.tipoAluno}};
    for (const auto& [nome, codigo] : codigos)
        if (codigo > 0)
            poe(nome, codigo);
    if (!o.nacionalidade.isEmpty())
        poe("Nacionalidade", o.nacionalidade);
    if (!o.dedicacao.isEmpty())
        poe("Dedicacao", o.dedicacao);
    if (o.ingressoDe)
        poe("DataIngresso1", *o.ingressoDe);
    // The end is needed as soon as either side is chosen. With a start of 2020-03-01, no end and
    // m_hoje at 2024-05-10, the window runs from 2020-03-01 to 2024-05-10.
    if (o.ingressoDe || o.ingressoAte)
        poe("DataIngresso2", o.ingressoAte.value_or(m_hoje));
    if (o.saidaDe)
        poe("DataSaida1", *o.saidaDe);
    if (o.saidaDe || o.saidaAte)
        poe("DataSaida2", o.saidaAte.value_or(m_hoje));
    // The numbering must match the placeholders made in Sql, from Tipo0 upwards. For an empty list
    // the loop binds nothing.
    for (int i = 0; i < o.tiposRegistro.size(); ++i)
        p.insert(QStringLiteral("Tipo%1").arg(i), o.tiposRegistro[i]);
    return p;
}

// Has to run before printing, since it opens the rows that the bands read. It may be called again
// with other options, as it closes the earlier result first.
bool TRelIngressoAfastamento::InicializaRelatorio(const OpcoesIngressoAfastamento& opcoes)
{
    // Comes first because Sql and Parametros take no arguments and read m_opcoes.
    m_opcoes = opcoes;
    Query1.close();
    Query1.setSql(Sql());
    const db::Params p = Parametros();
    for (auto it = p.cbegin(); it != p.cend(); ++it)
        Query1.setParam(it.key(), it.value());
    Query1.open();
    return !Query1.isEmpty();
}

// Sets up the short report: one detail band per student and no bands below it. The handlers
// capture this and read the current row at print time, so nothing here needs Query1 to be open.
TQRAlunoAtivoInativoSimples::TQRAlunoAtivoInativoSimples(QSqlDatabase database, QObject* parent)
    : TRelIngressoAfastamento(database, false, parent)
{
    const double w = printableWidth();
    // The band is 13.5 high and its background 13, which leaves a strip of 0.5 between
    // neighbouring blocks.
    detail = report::band(
        QStringLiteral("QRBand1"), report::BandKind::Detail, 13.5,
        {report::picture(QStringLiteral("QRShapeFundo"), fundoCinzaBloco()).at(0, 0, w, 13),
         report::label(QStringLiteral("QRLabelNome"), QStringLiteral("Nome:")).at(1, 1).bold(),
         report::dataField(QStringLiteral("QRDBTextNome"), QStringLiteral("NomePessoa"))
             .at(13, 1, 120),
         report::label(QStringLiteral("QRLabelCartao"), QStringLiteral("Cartão:"))
             .at(145, 1)
             .bold(),
         report::dataField(QStringLiteral("QRDBTextCartao"), QStringLiteral("CodPessoa"))
             .at(160, 1, 28),
         report::label(QStringLiteral("QRLabelCurso"), QStringLiteral("Curso:")).at(1, 5).bold(),
         report::dataField(QStringLiteral("QRDBTextCurso"), QStringLiteral("NomeCurso"))
             .at(13, 5, 170),
         report::label(QStringLiteral("QRLabelNivel"), QStringLiteral("Nível do Curso:"))
             .at(1, 9)
             .bold(),
         report::dataField(QStringLiteral("QRDBTextNivel"), QStringLiteral("NomeNivelCursoPG"))
             .at(26, 9, 50),
         report::label(QStringLiteral("QRLabelIngresso"), QStringLiteral("Data de Ingresso:"))
             .at(80, 9)
             .bold(),
         report::dataField(QStringLiteral("QRDBTextIngresso"), QStringLiteral("DataIngresso"))
             .at(109, 9, 22)
             .format(QStringLiteral("dd/MM/yyyy")),
         report::label(QStringLiteral("QRLabelSaida"), QStringLiteral("Data de Saída:"))
             .at(135, 9)
             .bold(),
         report::dataField(QStringLiteral("QRDBTextSaida"), QStringLiteral("DataSaida"))
             .at(160, 9, 22)
             .format(QStringLiteral("dd/MM/yyyy"))});
    // A block per student, white first, then grey.
    detail->beforePrint = [this](report::Band& b, bool& imprime) {
        // Ask only once per row: the call also stores the row, so a second call would compare the
        // row with itself and answer false.
        imprime = ConfereNomeAnterior();
        if (!imprime)
            return;
        // The colour turns only after the early return above, so skipped rows do not disturb the
        // alternation.
        b.control(QStringLiteral("QRShapeFundo"))->visible = m_cinza;
        m_cinza = !m_cinza;
        b.control(QStringLiteral("QRLabelSaida"))->visible = presente("DataSaida");
    };
    // Puts the state back for a new run, which would otherwise start with the last student of the
    // previous one. No name is expected to equal a lone line break, so the first row begins a
    // block even if its name is empty.
    beforeRun = [this] {
        m_seqAnterior = 0;
        m_nomeAnterior = QStringLiteral("\n");
        m_cinza = false;
    };
}

// Compares the name alone. Neighbouring rows of one student with links 1 and 2 therefore give a
// single block, filled from the row of link 1 if that comes first. The sequence number is stored
// but plays no part in the answer.
bool TQRAlunoAtivoInativoSimples::ConfereNomeAnterior()
{
    const QString nome = Query1.field(QStringLiteral("NomePessoa")).asString();
    const bool novo = nome != m_nomeAnterior;
    m_nomeAnterior = nome;
    m_seqAnterior = Query1.field(QStringLiteral("NrSeqAlunoCursoPG")).asInteger();
    return novo;
}

// Compares the link's sequence number as well as the name. Three rows for Ana's link 1 followed by
// one for her link 2 answer true, false, false, true: two blocks, with the second and third rows
// adding only history.
bool TQRAlunoAtivoInativoCompleto::ConfereNomeAnterior()
{
    const qlonglong seq = Query1.field(QStringLiteral("NrSeqAlunoCursoPG")).asInteger();
    const QString nome = Query1.field(QStringLiteral("NomePessoa")).asString();
    // Must be worked out before the two members are overwritten below.
    const bool novo = seq != m_seqAnterior || nome != m_nomeAnterior;
    m_seqAnterior = seq;
    m_nomeAnterior = nome;
    return novo;
}

namespace {

// One caption and value pair in a line below the detail band: x places the caption, xValor and
// largura the value.
struct Item
{
    // Serves both as the key for the value and as the ending of the control names QRLabel and
    // QRDBText. It is usually a field of the query, but PeriodoLetivo is not one and is put
    // together in montaHistorico.
    const char* nome;
    const char* rotulo;
    double x, xValor, largura;
};

} // namespace

// Builds the personal and admission block from a table, then adds the history bands. Values are
// given as functions, because no row is current while the report is being put together.
TQRAlunoAtivoInativoCompleto::TQRAlunoAtivoInativoCompleto(QSqlDatabase database, QObject* parent)
    : TRelIngressoAfastamento(database, true, parent)
{
    const double w = printableWidth();
    // Caption and value of each personal line: y, then the items of the line.
    const auto campo = [this](const char* nome, std::function<QString()> valor, double x, double y,
                              double largura) {
        return report::expression(QStringLiteral("QRDBText") + QLatin1String(nome),
                                  std::move(valor))
            .at(x, y, largura)
            .build();
    };
    const auto rotulo = [](const char* nome, const char* texto, double x, double y) {
        return report::label(QStringLiteral("QRLabel") + QLatin1String(nome),
                             QString::fromUtf8(texto))
            .at(x, y)
            .bold()
            .build();
    };
    // Makes a function that reads the field at print time. It keeps the bare pointer f, so the
    // name passed in must be a literal or otherwise outlive the report.
    const auto de = [this](const char* f) { return [this, f] { return texto(f); }; };
    // The row order does not matter for the layout, which comes from x, xValor and y. The name
    // becomes part of the control names, and the detail handler looks up QRLabelPais and
    // QRLabelSaida by them, so renaming those rows means changing the handler too.
    const struct
    {
        const char* nome;
        const char* rotulo;
        double x, xValor, largura, y;
        std::function<QString()> valor;
    } pessoais[] = {
        {"Nome", "Nome:", 0, 12, 125, 1, de("NomePessoa")},
        {"Cartao", "Cartão:", 145, 158, 30, 1, de("CodPessoa")},
        {"Identidade", "Identidade:", 0, 20, 35, 5, de("NrRegistroGeral")},
        {"Emissor", "Órgão Emissor:", 60, 85, 25, 5,
         [this] { return texto("SiglaOrgaoEmissorRG") + u'/' + texto("UFOrgaoEmissorRG"); }},
        {"Expedicao", "Data de expedição:", 120, 151, 25, 5, de("DataEmissaoRG")},
        {"CPF", "CPF:", 0, 12, 40, 9, de("CPF")},
        {"Nascimento", "Data de Nascimento:", 60, 94, 25, 9, de("DataNascimento")},
        {"Sexo", "Sexo:", 130, 141, 30, 9, de("Sexo")},
        {"Nacionalidade", "Nacionalidade:", 0, 25, 30, 13, de("Nacionalidade")},
        {"Naturalidade", "Naturalidade:", 60, 83, 45, 13,
         [this] {
             return texto("CidadeNaturalidade") + QStringLiteral("   ") + texto("UFNaturalidade");
         }},
        {"Pais", "País de Origem:", 130, 157, 33, 13, de("NomePais")},
        {"Pai", "Pai:", 0, 12, 170, 17, de("NomePai")},
        {"Mae", "Mãe:", 0, 12, 170, 21, de("NomeMae")},
        {"Endereco", "Endereço:", 0, 17, 170, 25,
         [this] {
             // The complement and its dash are added only when there is one: "Rua A", "10" and "Ap
             // 2" give "Rua A ,  10  -  Ap 2".
             QString s = texto("Logradouro") + QStringLiteral(" ,  ") + texto("NrLogradouro");
             if (presente("ComplementoLogradouro"))
                 s += QStringLiteral("  -  ") + texto("ComplementoLogradouro");
             return s;
         }},
        {"Bairro", "Bairro:", 0, 13, 80, 29, de("Bairro")},
        {"CEP", "CEP:", 120, 129, 30, 29, de("CEP")},
        {"Cidade", "Cidade:", 0, 13, 80, 33, de("Cidade")},
        {"UF", "UF:", 120, 127, 10, 33, de("UF")},
        {"EMail", "E-mail:", 0, 13, 120, 37, de("EMail")},
        {"Escolaridade", "Escolaridade:", 0, 22, 120, 41, de("DenominacaoEscolaridade")},
        {"Curso", "Curso:", 0, 12, 170, 53, de("NomeCurso")},
        {"Nivel", "Nível do Curso:", 0, 25, 40, 57, de("NomeNivelCursoPG")},
        {"Ingresso", "Data de Ingresso:", 70, 99, 22, 57, de("DataIngresso")},
        {"Saida", "Data de Saída:", 125, 149, 22, 57, de("DataSaida")},
    };
    std::vector<report::Control> c;
    for (const auto& l : pessoais) {
        c.push_back(rotulo(l.nome, l.rotulo, l.x, l.y));
        c.push_back(campo(l.nome, l.valor, l.xValor, l.y, l.largura));
    }
    // The admission heading sits between the personal rows, which end with y 41, and the course
    // rows at 53 and 57. Moving rows in the table means moving these positions and the band height
    // of 62 as well.
    c.push_back(report::line(QStringLiteral("QRShapeIngresso1"), 0, 45.5, w));
    c.push_back(report::label(QStringLiteral("QRLabelIngressoTitulo"), QStringLiteral("Ingresso"))
                    .at(0, 46.5)
                    .bold());
    c.push_back(report::line(QStringLiteral("QRShapeIngresso2"), 0, 51, w));
    detail = report::band(QStringLiteral("QRBand1"), report::BandKind::Detail, 62, {});
    detail->controls = std::move(c);
    // The answer is kept in m_novo because the bands below need it for the same row and cannot ask
    // again. On a further row of the same link this band is left out, while the history bands
    // still decide for themselves.
    detail->beforePrint = [this](report::Band& b, bool& imprime) {
        m_novo = ConfereNomeAnterior();
        imprime = m_novo;
        if (!imprime)
            return;
        b.control(QStringLiteral("QRLabelPais"))->visible = presente("NomePais");
        b.control(QStringLiteral("QRLabelSaida"))->visible = presente("DataSaida");
    };
    montaHistorico();
    // Besides the remembered row, this clears the colours, so a new run does not inherit the last
    // history line's grey.
    beforeRun = [this] {
        m_seqAnterior = 0;
        m_nomeAnterior = QStringLiteral("\n");
        m_novo = false;
        m_proximaCinza = m_linhaCinza = false;
    };
}

// Builds the bands below the detail from a table: first the lines about the link, then a heading,
// then the lines about a registration. Each band gets a handler that decides from the current row
// of Query1 whether it prints.
void TQRAlunoAtivoInativoCompleto::montaHistorico()
{
    // No band reads this field; what counts is that there is exactly one record. With none the
    // bands would not print, and with two they would print twice for each row.
    db::FieldDef um;
    um.name = QStringLiteral("Um");
    um.type = db::FieldType::Integer;
    m_umaLinha.addField(um);
    m_umaLinha.open();
    m_umaLinha.appendRecord({1});
    const double w = printableWidth();
    // Describes one band: its name, its caption and value pairs, the test for printing it, and
    // whether it belongs to the coloured history.
    struct Linha
    {
        const char* nome;
        std::vector<Item> itens;
        std::function<bool()> imprime;
        bool colorida; // a line of the history, in its colour
    };
    // The data of the link are repeated on each of its registration rows. Testing m_novo prints
    // them only with the first row of the block.
    const auto novoCom = [this](const char* f) {
        return [this, f] { return m_novo && presente(f); };
    };
    // The table order is the print order, whatever the numbers in the names say. Coloured lines
    // concern the registration of the current row, so they may print on each row. QRSubDetail9 is
    // left out only when the first row of a block has no registration name, which is how the left
    // join returns a link without registrations. The lines after it then find their own fields
    // null and stay out too.
    const std::vector<Linha> linhas = {
        {"QRSubDetail1",
         {{"NomeAreaConcentracao", "Área de Concentração:", 0, 43, 145}},
         novoCom("NomeAreaConcentracao"),
         false},
        {"QRSubDetail2",
         {{"NomeLinhaPesquisa", "Linha de Pesquisa:", 0, 43, 145}},
         novoCom("NomeLinhaPesquisa"),
         false},
        {"QRSubDetail4",
         {{"NomeTipoModalidade", "Modalidade de Ingresso:", 0, 43, 145}},
         novoCom("NomeTipoModalidade"),
         false},
        {"QRSubDetail3",
         {{"OrgaoOrigem", "Instituição de Origem:", 0, 43, 145}},
         novoCom("OrgaoOrigem"),
         false},
        {"QRSubDetail5",
         {{"OrgaoSanduiche", "Instituição Sanduíche:", 0, 43, 145}},
         novoCom("OrgaoSanduiche"),
         false},
        {"QRSubDetail6",
         {{"NomeTipoAluno", "Tipo do Aluno:", 0, 43, 60},
          {"Dedicacao", "Dedicação:", 110, 130, 50}},
         [this] { return m_novo && (presente("NomeTipoAluno") || presente("Dedicacao")); },
         false},
        {"QRSubDetail7",
         {{"NomeTipoAtivPretendida", "Atividade Pretendida:", 0, 43, 145}},
         novoCom("NomeTipoAtivPretendida"),
         false},
        {"QRSubDetail8",
         {{"NomeTipoVinculoEmprego", "Vínculo Empregatício:", 0, 43, 145}},
         novoCom("NomeTipoVinculoEmprego"),
         false},
        {"QRSubDetail9",
         {{"DataInicio", "Data:", 0, 10, 120}, {"DataFim", "Data de Fim:", 135, 157, 25}},
         [this] { return !(m_novo && !presente("NomeRegistroAluno")); },
         true},
        {"QRSubDetail10",
         {{"PeriodoLetivo", "Período Letivo:", 0, 26, 30}, {"NrMeses", "Nº de Meses:", 70, 92, 20}},
         [this] { return presente("AnoPeriodo"); },
         true},
        {"QRSubDetail11",
         {{"OrgaoRegistro", "Instituição:", 0, 20, 160}},
         [this] { return presente("OrgaoRegistro"); },
         true},
        {"QRSubDetail12",
         {{"CursoRegistro", "Curso de Destino:", 0, 30, 150}},
         [this] { return presente("CursoRegistro"); },
         true},
        {"QRSubDetail13",
         {{"NomeExaminador", "Orientador Externo:", 0, 34, 70},
          {"Instituicao", "Instituição:", 110, 130, 60}},
         [this] { return presente("NomeExaminador"); },
         true},
        {"QRSubDetail14",
         {{"NrProcesso", "Nº do Processo:", 0, 26, 40}, {"ObsRegistro", "Obs.:", 75, 85, 105}},
         [this] { return presente("NrProcesso") || presente("ObsRegistro"); },
         true},
    };
    // The texts a line prints that are not a single field.
    const auto valor = [this](const QString& campo) -> QString {
        // Joins the start date and the kind of registration, so the history line opens with both,
        // as in "05/03/2024 - " followed by the name.
        if (campo == QLatin1String("DataInicio"))
            return texto("DataInicio") + QStringLiteral(" - ") + texto("NomeRegistroAluno");
        // Year 2024 and order 1 print as 2024/1.
        if (campo == QLatin1String("PeriodoLetivo"))
            return texto("AnoPeriodo") + u'/' + texto("OrdemPeriodo");
        if (campo == QLatin1String("CursoRegistro"))
            return texto("CursoRegistro") + QStringLiteral(" - ") + texto("NivelRegistro");
        // The temporary byte array lives until the end of this full expression, so the pointer
        // stays valid while texto runs.
        return texto(campo.toLatin1().constData());
    };
    // Ties a band to the one-record set and adds it at the end of subDetails. The order of the
    // calls is the order of the bands, which the colour logic below relies on.
    const auto sub = [this](std::shared_ptr<report::Band> b) {
        b->kind = report::BandKind::SubDetail;
        b->dataSet = &m_umaLinha;
        subDetails.push_back(std::move(b));
    };
    // The names are plain char pointers; wrapping them in QLatin1String compares the text and not
    // the addresses.
    for (const Linha& l : linhas) {
        if (QLatin1String(l.nome) == QLatin1String("QRSubDetail9")) {
            // The heading of the history, white first after it.
            auto titulo =
                report::band(QStringLiteral("ChildBand1"), report::BandKind::SubDetail, 8,
                             {report::line(QStringLiteral("QRShapeSituacao1"), 0, 0.5, w),
                              report::label(QStringLiteral("QRLabelSituacao"),
                                            QStringLiteral("Situação Acadêmica"))
                                  .at(0, 1.5)
                                  .bold(),
                              report::line(QStringLiteral("QRShapeSituacao2"), 0, 6.5, w)});
            // Prints once per block, and only if there is a history to head. Its band is added
            // just before QRSubDetail9, so the colour is reset before the first history line takes
            // it.
            titulo->beforePrint = [this](report::Band&, bool& imprime) {
                imprime = m_novo && presente("NomeRegistroAluno");
                if (imprime)
                    m_proximaCinza = false;
            };
            sub(titulo);
        }
        std::vector<report::Control> c;
        // The background is as high as the band, 4.5, so lines of one registration join into a
        // single grey area without gaps.
        if (l.colorida)
            c.push_back(report::picture(QStringLiteral("QRShapeFundo"), fundoCinzaBloco())
                            .at(0, 0, w, 4.5));
        // Collects names only for lines with several pairs. A line with a single pair needs no
        // such care, as its own test already leaves out the whole band.
        QStringList opcionais;
        for (const Item& i : l.itens) {
            const QString campo = QLatin1String(i.nome);
            c.push_back(
                report::label(QStringLiteral("QRLabel") + campo, QString::fromUtf8(i.rotulo))
                    .at(i.x, 0.5)
                    .bold());
            // Copies valor and campo into the function, since both are locals that are gone by the
            // time the report prints.
            c.push_back(report::expression(QStringLiteral("QRDBText") + campo, [valor, campo] {
                            return valor(campo);
                        }).at(i.xValor, 0.5, i.largura));
            if (l.itens.size() > 1)
                opcionais << campo;
        }
        auto b = report::band(QLatin1String(l.nome), report::BandKind::SubDetail, 4.5, {});
        b->controls = std::move(c);
        const bool colorida = l.colorida;
        const bool primeira = QLatin1String(l.nome) == QLatin1String("QRSubDetail9");
        // Captures copies for the same reason: linhas and its entries do not outlive this method.
        // Only this, reached through a pointer, stays shared between the bands.
        b->beforePrint = [this, imprime = l.imprime, colorida, primeira,
                          opcionais](report::Band& band, bool& vai) {
            vai = imprime();
            if (!vai)
                return;
            // A caption without its value is left out; a history line
            // takes the next colour, the lines under it the same.
            for (const QString& campo : opcionais) {
                // The date and the period are texts of their own: the period
                // line prints only with a period.
                const bool tem = campo == QLatin1String("DataInicio") ||
                                 campo == QLatin1String("PeriodoLetivo") ||
                                 presente(campo.toLatin1().constData());
                // Set in both directions each time: the same band object serves row after row, and
                // a control hidden for one row would otherwise stay hidden for the next.
                band.control(QStringLiteral("QRLabel") + campo)->visible = tem;
                band.control(QStringLiteral("QRDBText") + campo)->visible = tem;
            }
            // Only QRSubDetail9 moves the colour on. After the heading has set m_proximaCinza to
            // false, the first registration is white, the second grey and the third white again,
            // and the lines under each one reuse m_linhaCinza.
            if (primeira) {
                m_linhaCinza = m_proximaCinza;
                m_proximaCinza = !m_proximaCinza;
            }
            // The guard is needed because only coloured lines were given a QRShapeFundo control.
            if (colorida)
                band.control(QStringLiteral("QRShapeFundo"))->visible = m_linhaCinza;
        };
        sub(b);
    }
}

} // namespace relalunos
