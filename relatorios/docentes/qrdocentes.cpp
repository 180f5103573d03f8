/*
 * Produces the printed listings of credentialed teachers: the statement, its parameters and the
 * landscape Letter layout. The status and listing type of a request pick a rule from a table, and
 * monta turns that rule into SQL and parameters in one pass. Cria chooses the report class and
 * calls abre, which opens the queries and marks where programs end; while printing, the bands read
 * the current row of QueryDocente. The band handlers share the row counters and the page position,
 * so the order in which they run matters. A report built directly through its constructor has no
 * rows until abre has run.
 */
#include "relatorios/docentes/qrdocentes.h"

#include "frame/clausuladireitos.h"
#include "frame/relatoriopadrao.h"
#include "platform/db/rowset.h"
#include "platform/db/sql.h"
#include "platform/report/builders.h"
#include "relatorios/docentes/credenciadosui.h"

#include <QColor>
#include <QImage>

namespace reldocentes {

namespace {

// What the program listings add after their head.
enum class Linha { Programa, Ativo, NaoAtivo, Inicio, Fim, FimComoInicio };
// Nome and NomeMinusculo sort alike and differ only in how the clause is spelled.
enum class Ordem { Nome, NomeMinusculo, Inicio, Fim, NomeFim };

struct Regra
{
    int tipo;
    // The list does not own its items; it works here because the rules sit in static tables, whose
    // item arrays live as long as they do.
    std::initializer_list<Linha> linhas;
    Ordem ordem;
};

// Types 2, 3 and 5 name no program, so monta adds the rights clause to them for users without full
// scope. Row 0 is also what regra falls back to.
const Regra kAtivos[] = {
    {0, {Linha::Programa, Linha::Inicio}, Ordem::Nome},
    {1, {Linha::Programa, Linha::Ativo}, Ordem::NomeMinusculo},
    {2, {Linha::Inicio}, Ordem::Inicio},
    {3, {Linha::Fim}, Ordem::Fim},
    {4, {Linha::Programa, Linha::FimComoInicio}, Ordem::NomeFim},
    {5, {Linha::Fim, Linha::Inicio}, Ordem::NomeFim},
    {6, {Linha::Programa, Linha::Fim, Linha::Inicio}, Ordem::NomeFim},
};
// Here types 4, 5 and 6 name no program. Type 4 filters on the end date but under the parameter
// names of the start range.
const Regra kNaoAtivos[] = {
    {0, {Linha::Programa, Linha::NaoAtivo}, Ordem::Nome},
    {1, {Linha::Programa, Linha::Inicio}, Ordem::Inicio},
    {2, {Linha::Programa, Linha::Fim}, Ordem::Fim},
    {3, {Linha::Programa, Linha::Inicio, Linha::Fim}, Ordem::Fim},
    {4, {Linha::FimComoInicio}, Ordem::Fim},
    {5, {Linha::Inicio}, Ordem::Inicio},
    {6, {Linha::Fim, Linha::Inicio}, Ordem::NomeFim},
};
const Regra kTodos[] = {
    {0, {Linha::Programa}, Ordem::Nome},
    {1, {Linha::Programa, Linha::Inicio}, Ordem::Nome},
    {2, {Linha::Programa, Linha::Fim}, Ordem::Nome},
    {3, {Linha::Programa, Linha::Fim, Linha::Inicio}, Ordem::Nome},
    {4, {Linha::Fim}, Ordem::Nome},
    {5, {Linha::Inicio}, Ordem::Nome},
};

// Finds the rule for a status and type, and falls back to the first row for an unknown type:
// Ativos with 9 gives the rule of type 0. The reference points into a static table, so it stays
// valid.
const Regra& regra(SituacaoDocente situacao, int tipo)
{
    const auto acha = [tipo](const auto& tabela) -> const Regra& {
        for (const Regra& r : tabela)
            if (r.tipo == tipo)
                return r;
        return tabela[0];
    };
    switch (situacao) {
    case SituacaoDocente::Ativos:
        return acha(kAtivos);
    case SituacaoDocente::NaoAtivos:
        return acha(kNaoAtivos);
    case SituacaoDocente::Todos:
        break;
    }
    return acha(kTodos);
}

bool temPrograma(const Regra& r)
{
    for (Linha l : r.linhas)
        if (l == Linha::Programa)
            return true;
    return false;
}

// The bounds typed carry no time of day.
QVariant limite(const std::optional<QDate>& d)
{
    return QDateTime(*d, QTime(0, 0));
}

// Internal persons and external examiners share the columns NomePessoa and CodPessoa: COALESCE
// takes the external value when the internal one is null, as it is when the left join finds no
// person. The text ends before any where, which lets monta add the conditions.
const QString kCabeca = QStringLiteral(
    "select distinct COALESCE(P.NomePessoa, E.NomePessoaExterna) AS NomePessoa, "
    "COALESCE(P.CodPessoa, E.CodPessoaExterna) AS CodPessoa, C.DataInicio, C.DataFim, "
    "TVC.DenominacaoVinculoCredenciado, EC.DenominacaEscopoCredenc, "
    "C.CodGrupoNivelCredenciado, C.CodCurso, C.CodAtividadeEnsino, C.CodPessoaAlunoPG, "
    "C.NrSeqAlunoCursoPG from v_CREDENCIAMENTO C left join ADMINI.v_PESSOA P on (C.CodPessoa = "
    "P.CodPessoa) left join PESSOAEXTERNAENSINO E on (E.CodPessoaExterna = "
    "C.CodExaminadorExterno) join TIPOVINCULOCREDENCIADO TVC on (C.CodTipoVinculoCredenciado = "
    "TVC.CodTipoVinculoCredenciado) join ESCOPOCREDENCIAMENTO EC on (EC.CodEscopoCredenc = "
    "C.EscopoCredenciamento) ");

QString direitosNoOrgao(const QString& coluna)
{
    return frame::existeDireitoNoOrgao(coluna, QStringLiteral(":Aplicacao"));
}

// Statement of the listing over all programs. The inner join on persons leaves out credentialings
// without an internal person, unlike kCabeca. The markers :agora and :Aplicacao appear only under
// some conditions, and monta repeats those conditions when it binds them.
QString sqlGeral(const PedidoDocentes& p)
{
    QString sql = QStringLiteral(
        "select distinct P.NomePessoa, P.CodPessoa, C.DataInicio, C.DataFim, "
        "TVC.DenominacaoVinculoCredenciado, EC.DenominacaEscopoCredenc, "
        "C.CodGrupoNivelCredenciado, C.CodCurso, C.CodAtividadeEnsino, C.CodPessoaAlunoPG, "
        "C.NrSeqAlunoCursoPG, C.CodOrgao, OREF.CodOrgao AS CodOrgaoReferencia, O.CodOrgao AS "
        "CodPrograma, P.NomeConsulta, UPPER(O.NomeOrgao) AS NomePrograma, UPPER(OREF.NomeOrgao) "
        "AS NomeOrgao from v_CREDENCIAMENTO C inner join ADMINI.v_PESSOA P on (P.CodPessoa = "
        "C.CodPessoa) inner join TIPOVINCULOCREDENCIADO TVC on (TVC.CodTipoVinculoCredenciado = "
        "C.CodTipoVinculoCredenciado) inner join ESCOPOCREDENCIAMENTO EC on "
        "(EC.CodEscopoCredenc = C.EscopoCredenciamento) inner join ADMINI.ORGAO O on "
        "(O.CodOrgao = C.CodOrgao) inner join ADMINI.ORGAO OREF on (OREF.CodOrgao = "
        "O.CodOrgaoReferencia)");
    QStringList condicoes;
    if (p.situacao == SituacaoDocente::Ativos)
        condicoes << QStringLiteral("C.DataInicio <= :agora")
                  << QStringLiteral("C.DataFim > :agora");
    else if (p.situacao == SituacaoDocente::NaoAtivos)
        condicoes << QStringLiteral("C.DataFim < :agora");
    // The rights only restrict: a full-scope user sees every program.
    if (!p.escopoTotal)
        condicoes << direitosNoOrgao(QStringLiteral("O.CodOrgao"));
    if (!condicoes.isEmpty())
        sql += QStringLiteral(" where ") + condicoes.join(QStringLiteral(" and "));
    // Rows of one program must come together: the group break and the end-of-program marks both
    // depend on changes of CodOrgao from row to row.
    return sql + QStringLiteral(" order by CodOrgaoReferencia, CodPrograma, P.NomeConsulta");
}

} // namespace

bool ListagemGeral(SituacaoDocente situacao, int tipo)
{
    return tipo == (situacao == SituacaoDocente::Todos ? 6 : 7);
}

// The general type is ruled out first because regra would answer it with row 0, which does name a
// program.
bool ListagemDePrograma(SituacaoDocente situacao, int tipo)
{
    return !ListagemGeral(situacao, tipo) && temPrograma(regra(situacao, tipo));
}

namespace {

// The statement of a request with exactly the parameters it names.
QString monta(const PedidoDocentes& p, db::Params* params)
{
    // With null params the same walk yields only the text. This keeps Sql and Parametros in step,
    // since in the rule listings a marker and its value are written side by side.
    const auto poe = [params](const char* nome, const QVariant& valor) {
        if (params)
            params->insert(QLatin1String(nome), valor);
    };
    if (ListagemGeral(p.situacao, p.tipo)) {
        if (p.situacao != SituacaoDocente::Todos)
            poe("agora", p.agora);
        if (!p.escopoTotal)
            poe("Aplicacao", p.aplicacao);
        return sqlGeral(p);
    }
    const Regra& r = regra(p.situacao, p.tipo);
    QStringList linhas{kCabeca};
    // The head is the first line, so a list of size 1 means no condition yet and the text opens
    // with where; later conditions are joined with and.
    const auto condicao = [&linhas](const QString& texto) {
        linhas << (linhas.size() == 1 ? QStringLiteral("where ") : QStringLiteral("and ")) + texto;
    };
    // Adds a closed date range. For active type 2 with inicioDe at 1 March 2020 and no inicioAte,
    // the lines are "where C.DataInicio between :data1" and "and :agora", with data1 at midnight
    // of that day. A missing start binds a typed null, which no row can satisfy.
    const auto faixa = [&](const char* coluna, const char* de, const char* ate,
                           const std::optional<QDate>& inicio, const std::optional<QDate>& fim) {
        condicao(QStringLiteral("C.%1 between :%2").arg(QLatin1String(coluna), QLatin1String(de)));
        poe(de, inicio ? limite(inicio) : QVariant(QMetaType::fromType<QDateTime>()));
        if (fim) {
            linhas << QStringLiteral("and :%1").arg(QLatin1String(ate));
            poe(ate, limite(fim));
        } else {
            // Up to now, the clock's.
            linhas << QStringLiteral("and :agora");
            poe("agora", p.agora);
        }
    };
    for (Linha l : r.linhas)
        switch (l) {
        case Linha::Programa:
            condicao(QStringLiteral("C.CodOrgao = :pcodorgao "));
            poe("pcodorgao", p.orgao);
            break;
        case Linha::Ativo:
            condicao(QStringLiteral("C.DataInicio <= :agora and C.DataFim > :agora"));
            poe("agora", p.agora);
            break;
        case Linha::NaoAtivo:
            condicao(QStringLiteral("C.DataFim < :agora"));
            poe("agora", p.agora);
            break;
        case Linha::Inicio:
            faixa("DataInicio", "data1", "data2", p.inicioDe, p.inicioAte);
            break;
        // The end range has names of its own, data1af and data2af, so it can stand beside a start
        // range in one rule.
        case Linha::Fim:
            faixa("DataFim", "data1af", "data2af", p.fimDe, p.fimAte);
            break;
        // Reuses data1 and data2 for the end date, so this must not share a rule with Inicio.
        case Linha::FimComoInicio:
            faixa("DataFim", "data1", "data2", p.fimDe, p.fimAte);
            break;
        }
    // A range without a program covers every program the user may manage.
    if (!temPrograma(r) && !p.escopoTotal) {
        condicao(direitosNoOrgao(QStringLiteral("C.CodOrgao")));
        poe("Aplicacao", p.aplicacao);
    }
    switch (r.ordem) {
    case Ordem::Nome:
        linhas << QStringLiteral(" Order By NomePessoa");
        break;
    case Ordem::NomeMinusculo:
        linhas << QStringLiteral("order by NomePessoa");
        break;
    case Ordem::Inicio:
        linhas << QStringLiteral("order by C.DataInicio, NomePessoa");
        break;
    case Ordem::Fim:
        linhas << QStringLiteral("order by C.DataFim, NomePessoa");
        break;
    case Ordem::NomeFim:
        linhas << QStringLiteral("order by NomePessoa, C.DataFim");
        break;
    }
    return linhas.join(QLatin1Char('\n'));
}

} // namespace

QString TRelDocentes::Sql(const PedidoDocentes& p)
{
    return monta(p, nullptr);
}

db::Params TRelDocentes::Parametros(const PedidoDocentes& p)
{
    db::Params params;
    monta(p, &params);
    return params;
}

// Chooses the class by status, except that the general listing has one class for all three and
// differs by the suffix. The report comes back already opened by abre, and the caller owns it.
std::unique_ptr<TRelDocentes> TRelDocentes::Cria(QSqlDatabase database, const PedidoDocentes& p)
{
    std::unique_ptr<TRelDocentes> r;
    if (ListagemGeral(p.situacao, p.tipo)) {
        const char* sufixo = p.situacao == SituacaoDocente::Ativos      ? " Ativos"
                             : p.situacao == SituacaoDocente::NaoAtivos ? " Não Ativos"
                                                                        : " Ativos e Não Ativos";
        r = std::make_unique<TQRDocenteAtivoGeral>(database, QString::fromUtf8(sufixo));
    } else if (p.situacao == SituacaoDocente::Ativos) {
        r = std::make_unique<TQRDocenteAtivo>(database);
    } else if (p.situacao == SituacaoDocente::NaoAtivos) {
        r = std::make_unique<TQRDocenteNaoAtivo>(database);
    } else {
        r = std::make_unique<TDocenteTodos>(database);
    }
    r->abre(p);
    return r;
}

// Starts from scratch: both queries are closed and the marks rebuilt, so nothing of an earlier
// request remains.
void TRelDocentes::abre(const PedidoDocentes& p)
{
    QueryDocente.close();
    Query.close();
    QueryDocente.setSql(Sql(p));
    const db::Params params = Parametros(p);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        QueryDocente.setParam(it.key(), it.value());
    // Only listings of one program fill the header query; in the others it stays closed and has no
    // names to give the header.
    if (ListagemDePrograma(p.situacao, p.tipo)) {
        Query.setParam(QStringLiteral("pcodorgao"), p.orgao);
        Query.open();
    }
    QueryDocente.open();
    // An empty listing prints one empty row.
    dataSet = QueryDocente.isEmpty() ? nullptr : &QueryDocente;
    m_fimDePrograma.clear();
    // One mark per row, true on the last row of a program. With programs 5, 5, 8 the third row
    // differs, so the second is marked, and the last row is marked after the loop, giving false,
    // true, true. A non-null dataSet guarantees at least one row, so back() is valid after the
    // loop.
    if (m_modelo == Modelo::Geral && dataSet) {
        QVariant anterior;
        for (QueryDocente.first(); !QueryDocente.eof(); QueryDocente.next()) {
            const QVariant orgao = QueryDocente.field(QStringLiteral("CodOrgao")).value();
            if (!m_fimDePrograma.empty() && orgao != anterior)
                m_fimDePrograma.back() = true;
            m_fimDePrograma.push_back(false);
            anterior = orgao;
        }
        m_fimDePrograma.back() = true;
        QueryDocente.first();
    }
}

// Sets up the page, the header query and the bands, but loads no listing. The database must
// already be usable, because cabecalho reads the emblem at once.
TRelDocentes::TRelDocentes(QSqlDatabase database, Modelo modelo, const QString& titulo,
                           QObject* parent)
    : Report(parent), QueryDocente(database), Query(database), m_db(database), m_modelo(modelo)
{
    title = titulo;
    page.paper = QPageSize::Letter;
    page.orientation = QPageLayout::Landscape;
    page.margins = QMarginsF(10, 10, 10, 10);
    printIfEmpty = true;
    // The unit line of a multidisciplinary program is blank, except in the
    // listing of all credentialings.
    if (modelo == Modelo::Todos)
        Query.setSql(QStringLiteral(
            "select UPPER(O.NomeOrgao) AS NomePrograma, UPPER(OREF.NomeOrgao) AS NomeOrgao, "
            "O.CodOrgao from ADMINI.ORGAO O, ADMINI.ORGAO OREF where O.CodOrgao = :pcodorgao "
            "and OREF.CodOrgao = O.CodOrgaoReferencia"));
    else
        Query.setSql(QStringLiteral(
            "select UPPER(O.NomeOrgao) AS NomePrograma, CASE WHEN PPG.IndicadorMultidisciplinar "
            "= 'S' THEN '' ELSE UPPER(OREF.NomeOrgao) END AS NomeOrgao, O.CodOrgao from "
            "ADMINI.ORGAO O, ADMINI.ORGAO OREF, PROGRAMAPG PPG where O.CodOrgao = :pcodorgao and "
            "OREF.CodOrgao = O.CodOrgaoReferencia and PPG.CodOrgao = O.CodOrgao"));
    beforeRun = [this] {
        m_contador = 0;
        m_contagem = 0;
    };
    // cabecalho goes first: linhas may attach bands and handlers to the titleBand or pageHeader
    // created there.
    cabecalho(titulo);
    linhas();
}

// Gives a blank for the single empty row of an empty listing, and for a query that is not open,
// rather than reading a field that has no row.
QString TRelDocentes::campo(const char* nome)
{
    if (!QueryDocente.isActive() || QueryDocente.isEmpty() || dataSet == nullptr)
        return {};
    return QueryDocente.field(QLatin1String(nome)).asString();
}

QString TRelDocentes::data(const char* nome)
{
    if (!QueryDocente.isActive() || QueryDocente.isEmpty() || dataSet == nullptr)
        return {};
    return QueryDocente.field(QLatin1String(nome))
        .value()
        .toDate()
        .toString(QStringLiteral("dd/MM/yyyy"));
}

// Names what the credentialing is for, by the first code that is filled: level group, course,
// activity, then student. A call runs one lookup, or none when all four codes are empty, in which
// case the text is empty too. The result is cut to 72 characters.
QString TRelDocentes::Descricao()
{
    const auto primeira = [this](const QString& sql, const db::Params& params) {
        const db::RowSet r = db::select(m_db, sql, params);
        QStringList textos;
        for (int c = 0; c < r.columns().size(); ++c)
            textos << (r.isEmpty() ? QString() : r.value(0, c).toString());
        return textos;
    };
    const QString grupo = campo("CodGrupoNivelCredenciado");
    const QString curso = campo("CodCurso");
    const QString atividade = campo("CodAtividadeEnsino");
    const QString aluno = campo("CodPessoaAlunoPG");
    QString texto;
    if (!grupo.isEmpty()) {
        texto = primeira(QStringLiteral("select GNC.DenominacaoGrupoNivelCredencia from "
                                        "GRUPONIVELCREDENCIADO GNC where "
                                        "GNC.CodGrupoNivelCredenciado = :C"),
                         {{QStringLiteral("C"), grupo.toLongLong()}})
                    .value(0);
    } else if (!curso.isEmpty()) {
        const QStringList t =
            primeira(QStringLiteral("select CU.NomeCurso, NC.NomeNivelCursoPG from CURSOQORVA CU, "
                                    "NIVELCURSOPG NC, CURSOPG CUPG where CU.CodCurso = :C and "
                                    "CU.CodCurso = CUPG.CodCurso and CUPG.CodNivelCursoPG = "
                                    "NC.CodNivelCursoPG"),
                     {{QStringLiteral("C"), curso.toLongLong()}});
        texto = t.value(0) + QStringLiteral(" - ") + t.value(1);
    } else if (!atividade.isEmpty()) {
        texto = primeira(QStringLiteral("select AE.NomeAtividadeEnsino from ATIVIDADEENSINO AE "
                                        "where AE.CodAtividadeEnsino = :C"),
                         {{QStringLiteral("C"), atividade.toLongLong()}})
                    .value(0);
    } else if (!aluno.isEmpty()) {
        if (m_modelo == Modelo::Ativo) {
            // The student and the level of the course of that enrolment.
            const QString seq = campo("NrSeqAlunoCursoPG");
            // The enrolment number picks one course of the student; an empty one binds a typed
            // null, which matches nothing.
            const QStringList t = primeira(
                QStringLiteral("select P.NomePessoa, NC.NomeNivelCursoPG from ADMINI.v_PESSOA P "
                               "join ALUNOCURSOPG APG on (APG.CodPessoa = P.CodPessoa and "
                               "APG.NrSeqAlunoCursoPG = :S) join CURSOPG CPG on (CPG.CodCurso = "
                               "APG.CodCurso) join NIVELCURSOPG NC on (CPG.CodNivelCursoPG = "
                               "NC.CodNivelCursoPG) where P.CodPessoa = :C"),
                {{QStringLiteral("C"), aluno.toLongLong()},
                 {QStringLiteral("S"), seq.isEmpty() ? QVariant(QMetaType::fromType<qlonglong>())
                                                     : QVariant(seq.toLongLong())}});
            texto = t.value(0) + QStringLiteral(" - ") + t.value(1);
        } else {
            texto = primeira(QStringLiteral("select P.NomePessoa from ADMINI.v_PESSOA P where "
                                            "P.CodPessoa = :C"),
                             {{QStringLiteral("C"), aluno.toLongLong()}})
                        .value(0);
        }
    }
    return texto.left(72);
}

// Builds the page header and the title. Single-program layouts have the unit and program lines in
// the header and a title band; the general one hangs its title from the page header as a child
// band and leaves the program names to the group header.
void TRelDocentes::cabecalho(const QString& titulo)
{
    const double w = printableWidth();
    const bool geral = m_modelo == Modelo::Geral;
    QImage brasao;
    frame::TRelatorioPadraoQorva::CarregaFoto(
        db::selectValue(m_db, QStringLiteral("SELECT Logotipo FROM ADMINI.LOGOTIPOORGAO "
                                             "WHERE CodOrgao = 1"))
            .toByteArray(),
        brasao);
    // Returns a function, evaluated while printing, because the header query is not open yet when
    // the bands are built. It keeps only the pointer nome, so pass a string literal.
    const auto programa = [this](const char* nome) {
        return [this, nome] {
            return Query.isActive() && !Query.isEmpty()
                       ? Query.field(QLatin1String(nome)).asString()
                       : QString();
        };
    };
    pageHeader = report::band(
        QStringLiteral("PageHeaderBand1"), report::BandKind::PageHeader, geral ? 19 : 20,
        {report::picture(QStringLiteral("QRImage1"), brasao).at(0, 0, 14, 18),
         report::label(QStringLiteral("QRLabelUniversidade"), QStringLiteral("UNIVERSIDADE QORVA"))
             .at(17, 0)
             .points(10)
             .bold(),
         report::label(QStringLiteral("QRLabelPagina"), QStringLiteral("Página:")).at(w - 40, 0),
         report::systemData(QStringLiteral("QRSysPagina"), report::SystemDataKind::PageNumber)
             .at(w - 25, 0, 25),
         report::label(QStringLiteral("QRLabelData"), QStringLiteral("Data:")).at(w - 40, 5),
         report::systemData(QStringLiteral("QRSysData"), report::SystemDataKind::Date)
             .at(w - 25, 5, 25)
             .format(QStringLiteral("dd/MM/yyyy"))});
    if (!geral) {
        pageHeader->add(report::expression(QStringLiteral("QRExprNomeOrgao"), programa("NomeOrgao"))
                            .at(17, 6, w - 70));
        pageHeader->add(
            report::expression(QStringLiteral("QRExprNomePrograma"), programa("NomePrograma"))
                .at(17, 11, w - 70));
        titleBand = report::band(
            QStringLiteral("TitleBand1"), report::BandKind::Title, 9,
            {report::label(QStringLiteral("QRLabelTitulo"), titulo).at(0, 1).points(12).bold()});
    } else {
        pageHeader->child = report::band(
            QStringLiteral("ChildBand1"), report::BandKind::Child, 9,
            {report::label(QStringLiteral("QRLabelNomeRel"), titulo).at(0, 1).points(12).bold()});
    }
}

// Builds the rows, the headings, the summary and, for the general listing, the groups. One column
// table feeds both headings and detail, so a position changed there moves both.
void TRelDocentes::linhas()
{
    const double w = printableWidth();
    const bool ativo = m_modelo == Modelo::Ativo;
    // Ativo: the description joined to the scope; the others: a column of its own.
    struct Coluna
    {
        const char* nome;
        const char* titulo;
        double x, largura;
        std::function<QString()> valor;
        bool direita = false;
    };
    const bool fimDireita = m_modelo == Modelo::NaoAtivo || m_modelo == Modelo::Todos;
    // In either layout the last column ends at 259 (227 + 32 or 231 + 28), and the name stops 2
    // short of the end date: 24 + 90 = 114 before 116, or 24 + 80 = 104 before 106.
    std::vector<Coluna> colunas{
        {"DataInicio", "Início", 0, 22, [this] { return data("DataInicio"); }},
        {"NomePessoa", "Nome do Professor", 24, ativo ? 90.0 : 80.0,
         [this] { return campo("NomePessoa"); }},
        {"DataFim", "Fim", ativo ? 116.0 : 106.0, 22, [this] { return data("DataFim"); },
         fimDireita},
    };
    if (ativo) {
        colunas.push_back({"Escopo", "Escopo", 140, 85, [this] {
                               const QString d = Descricao();
                               return campo("DenominacaEscopoCredenc") +
                                      (d.isEmpty() ? QString() : QStringLiteral(" - ") + d);
                           }});
    } else {
        colunas.push_back(
            {"Escopo", "Escopo", 130, 35, [this] { return campo("DenominacaEscopoCredenc"); }});
        colunas.push_back({"Descricao", "", 167, 62, [this] { return Descricao(); }});
    }
    colunas.push_back({"Vinculo", "Vinculo", ativo ? 227.0 : 231.0, ativo ? 32.0 : 28.0,
                       [this] { return campo("DenominacaoVinculoCredenciado"); }});

    // y is the space kept above the headings: 0 gives a band 6 high with labels at 1, and 12 gives
    // 18 with labels at 13, leaving room for the unit and program lines.
    const auto titulos = [&](const QString& nome, report::BandKind tipo, double y) {
        auto b = report::band(nome, tipo, y + 6);
        for (const Coluna& c : colunas)
            if (*c.titulo)
                b->add(report::label(QStringLiteral("QRLabel") + QLatin1String(c.nome),
                                     QString::fromUtf8(c.titulo))
                           .at(c.x, y + 1)
                           .bold());
        return b;
    };

    detail = report::band(QStringLiteral("QRSubDetail1"), report::BandKind::Detail, 5);
    detail->add(
        report::shape(QStringLiteral("QRShapeFundo"), report::ShapeKind::Rectangle).at(0, 0, w, 5));
    for (const Coluna& c : colunas) {
        auto e = report::expression(QStringLiteral("QRDBText") + QLatin1String(c.nome), c.valor)
                     .at(c.x, 0.5, c.largura);
        if (c.direita)
            e.align(Qt::AlignRight | Qt::AlignVCenter);
        detail->add(e);
    }
    detail->beforePrint = [this](report::Band& b, bool&) {
        // Looked up by the name given to the shape above, so the two must agree. The first row is
        // white, the second grey, and so on.
        report::Control* fundo = b.control(QStringLiteral("QRShapeFundo"));
        fundo->fill = m_contador % 2 == 0 ? kLinhaBranca : kLinhaCinza;
    };
    detail->afterPrint = [this](report::Band& b) {
        // m_contador counts printed rows, the empty one included, and drives the colour and the
        // program marks; m_contagem counts data rows only, so an empty listing totals 0.
        ++m_contador;
        if (dataSet != nullptr)
            ++m_contagem;
        m_yPagina += b.height;
    };

    summary = report::band(
        QStringLiteral("SummaryBand1"), report::BandKind::Summary, 8,
        {report::label(QStringLiteral("QRLabelNumero"), QStringLiteral("Número de Professores:"))
             .at(w - 70, 2)
             .bold(),
         report::expression(QStringLiteral("QRLabelContador"),
                            [this] { return QString::number(m_contagem); })
             .at(w - 25, 2, 25)
             .align(Qt::AlignRight | Qt::AlignVCenter)});

    if (m_modelo == Modelo::Geral) {
        auto grupo = titulos(QStringLiteral("QRBand1"), report::BandKind::GroupHeader, 12);
        grupo->add(report::expression(QStringLiteral("QRDBTextNomeOrgao"),
                                      [this] { return campo("NomeOrgao"); })
                       .at(0, 0.5, w)
                       .bold());
        grupo->add(report::expression(QStringLiteral("QRDBTextNomePrograma"),
                                      [this] { return campo("NomePrograma"); })
                       .at(0, 5.5, w)
                       .bold());
        grupo->add(report::line(QStringLiteral("QRShapeLinha"), 0, 11, w));
        grupo->breakValue = [this] {
            return QueryDocente.field(QStringLiteral("CodOrgao")).value();
        };
        grupo->newPage = true;
        // The bands above the rows add their heights, so m_yPagina holds where the next row
        // begins. On a program's first page that is 10 + 19 + 9 + 18 = 56.
        grupo->afterPrint = [this](report::Band& b) { m_yPagina += b.height; };
        groups = {grupo};
        // The closing rule: two lines under the last row of each page; a
        // program ends its page.
        pageHeader->beforePrint = [this](report::Band&, bool&) { m_yPagina = page.margins.top(); };
        pageHeader->afterPrint = [this](report::Band& b) { m_yPagina += b.height; };
        pageHeader->child->afterPrint = [this](report::Band& b) { m_yPagina += b.height; };
        // Height 0: the rules are drawn at the foot of the row without taking space, so m_yPagina
        // needs no change.
        detail->child = report::band(QStringLiteral("QRChildFecho"), report::BandKind::Child, 0,
                                     {report::line(QStringLiteral("QRLinhaFim1"), 0, 0, w),
                                      report::line(QStringLiteral("QRLinhaFim2"), 0, 0.3, w)});
        // Decides after each row whether it closes the page. The row's afterPrint has already
        // raised m_contador, hence the minus 1. The rules print when the row ends its program or
        // when another row would not fit: with fundo at 205.9 and m_yPagina at 201, 201 + 5 = 206
        // goes past it. The 0.001 absorbs rounding in the summed heights.
        detail->child->beforePrint = [this](report::Band&, bool& imprime) {
            const double fundo = page.pageSize().height() - page.margins.bottom();
            const int linha = m_contador - 1;
            imprime = dataSet != nullptr && (linha < 0 || linha >= int(m_fimDePrograma.size()) ||
                                             m_fimDePrograma[std::size_t(linha)] ||
                                             m_yPagina + this->detail->height > fundo + 0.001);
        };
        return;
    }
    if (ativo) {
        // The headings on every page that still has rows to print.
        columnHeader =
            titulos(QStringLiteral("ColumnHeaderBand1"), report::BandKind::ColumnHeader, 0);
        // m_contagem is the number of rows printed before this page. With 40 rows, a page begun
        // after the fortieth finds 40 < 40 false and gets no headings, as only the summary
        // remains; an empty listing still shows them.
        columnHeader->beforePrint = [this](report::Band&, bool& imprime) {
            imprime =
                dataSet == nullptr || m_contagem < QueryDocente.recordCount() || m_contagem == 0;
        };
    } else {
        // Hung from the title band, so these headings go with the title and not with each page.
        titleBand->child = titulos(QStringLiteral("QRBand2"), report::BandKind::Child, 0);
    }
}

TQRDocenteAtivo::TQRDocenteAtivo(QSqlDatabase database, QObject* parent)
    : TRelDocentes(database, Modelo::Ativo, QStringLiteral("Relatório de Professores Ativos"),
                   parent)
{
}

TQRDocenteNaoAtivo::TQRDocenteNaoAtivo(QSqlDatabase database, QObject* parent)
    : TRelDocentes(database, Modelo::NaoAtivo,
                   QStringLiteral("Relatório de Professores Não Ativos"), parent)
{
}

TDocenteTodos::TDocenteTodos(QSqlDatabase database, QObject* parent)
    : TRelDocentes(database, Modelo::Todos,
                   QStringLiteral("Relatório de Professores Ativos e Não Ativos"), parent)
{
}

// One class serves all three statuses. The suffix brings its own leading space, so " Ativos" gives
// "Relatório de Professores Ativos".
TQRDocenteAtivoGeral::TQRDocenteAtivoGeral(QSqlDatabase database, const QString& sufixo,
                                           QObject* parent)
    : TRelDocentes(database, Modelo::Geral, QStringLiteral("Relatório de Professores") + sufixo,
                   parent)
{
}

} // namespace reldocentes
