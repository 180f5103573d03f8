/*
 * Prints a block for each co-tutelle with the student, the partner institution, the external
 * advisor and the process number. The constructor fixes the layout over QueryPrincipal.
 * InicializaRelatorio assembles the select in a set order: the joins with the scope condition,
 * then the where clause with rights and situation, and last the sort. It then binds the values,
 * opens the query and returns whether a row came back.
 */
#include "relatorios/alunos/qrcotutela.h"

#include "frame/clausuladireitos.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/report/builders.h"

namespace relalunos {

TQRCoTutela::TQRCoTutela(QSqlDatabase database, QObject* parent)
    : TRelatorioPadraoQorva(database, parent), QueryPrincipal(database)
{
    CarregaLogotipoOrgao(-1);
    DefineTituloRelatorio(QStringLiteral("Co-Tutela"));
    firstPageHeader = true;
    dataSet = &QueryPrincipal;
    const double w = printableWidth();
    auto rotulo = [](const char* nome, const char* texto, double x, double y) {
        return report::label(QStringLiteral("QRLabel") + QLatin1String(nome),
                             QString::fromUtf8(texto))
            .at(x, y)
            .bold();
    };
    // One name serves both as the control's suffix and as the column to read, so it has to match a
    // column of the select list.
    auto campo = [](const char* nome, double x, double y, double largura) {
        return report::dataField(QStringLiteral("QRDBText") + QLatin1String(nome),
                                 QLatin1String(nome))
            .at(x, y, largura);
    };
    detail = report::band(
        QStringLiteral("DetailBand1"), report::BandKind::Detail, 22,
        {rotulo("Cartao", "Cartão:", 0, 1), campo("CodPessoa", 14, 1, 25),
         rotulo("Nome", "Nome:", 42, 1), campo("NomePessoa", 54, 1, w - 54),
         rotulo("Instituicao", "Instituição:", 0, 6), campo("NomeOrgao", 22, 6, w - 22),
         rotulo("Orientador", "Orientador:", 0, 11), campo("NomePessoaExterna", 22, 11, w - 22),
         rotulo("Processo", "Número do Processo:", 0, 16), campo("NrProcesso", 36, 16, 60)});
}

bool TQRCoTutela::InicializaRelatorio(const OpcoesCoTutela& o)
{
    // Every join inner: a co-tutelle without its institution, advisor or
    // link is not listed.
    QString sql =
        QStringLiteral("select distinct P.NomePessoa, P.CodPessoa, O.NomeOrgao, C.NrProcesso, "
                       "PE.NomePessoaExterna from COTUTELA C "
                       "join ADMINI.v_PESSOA P on C.CodPessoa = P.CodPessoa "
                       "join ADMINI.ORGAO O on O.CodOrgao = C.CodOrgaoInstituicao "
                       "join PESSOAEXTERNAENSINO PE on PE.CodPessoaExterna = C.OrientadorExterno "
                       "join ALUNOPG A on A.CodPessoa = C.CodPessoa and A.NrSeqAlunoCursoPG = "
                       "C.NrSeqAlunoCursoPG "
                       "join CURSOPG CPG on CPG.CodCurso = A.CodCurso "
                       "join PROGRAMAPG PPG on PPG.CodOrgao = CPG.CodOrgao ");
    // These conditions come before the where and so extend the on clause of the last join; as that
    // join is inner, they filter rows just as a where would. A student is matched by person and
    // bond number together, so only the chosen bond is listed.
    if (o.escopo == EscopoAluno::Programa)
        sql += QStringLiteral("and PPG.CodPrograma = :CodPrograma ");
    else if (o.escopo == EscopoAluno::Aluno)
        sql += QStringLiteral("and A.CodPessoa = :CodPessoa and A.NrSeqAlunoCursoPG = :NrSeq ");
    // This holds for every row, so that each later condition can begin with "and", whichever of
    // them are added.
    sql += QStringLiteral("where 1=1 ");
    if (o.escopo == EscopoAluno::Todos && !o.escopoTotal)
        sql += QStringLiteral("and ") +
               frame::existeDireitoNoOrgao(QStringLiteral("CPG.CodOrgao"),
                                           QStringLiteral(":Aplicacao")) +
               QLatin1Char(' ');
    db::Params p{{QStringLiteral("CodPrograma"), o.escolha.programa},
                 {QStringLiteral("CodPessoa"), o.escolha.pessoa},
                 {QStringLiteral("NrSeq"), o.escolha.vinculo},
                 {QStringLiteral("Aplicacao"), o.aplicacao},
                 {QStringLiteral("Hoje"), db::Dialect::formatDate(db::Clock::instance().today())}};
    if (o.situacao == OpcoesCoTutela::Situacao::Ativos)
        sql += QStringLiteral("and (A.DataSaida is null or A.DataSaida > :Hoje) ");
    if (o.situacao == OpcoesCoTutela::Situacao::NaoAtivos) {
        sql += QStringLiteral("and A.DataSaida is not null ");
        // Each entry points at one of the optional dates in o. In the loop *data asks whether the
        // date was given and **data reads it, so a limit left open adds neither text nor
        // parameter. The limits are inclusive, and they count only for this situation.
        const std::tuple<const char*, const char*, const std::optional<QDate>*> datas[] = {
            {"Data1", "and A.DataIngresso >= :Data1 ", &o.ingressoDe},
            {"Data2", "and A.DataIngresso <= :Data2 ", &o.ingressoAte},
            {"Data3", "and A.DataSaida >= :Data3 ", &o.saidaDe},
            {"Data4", "and A.DataSaida <= :Data4 ", &o.saidaAte}};
        for (const auto& [nome, condicao, data] : datas)
            if (*data) {
                sql += QLatin1String(condicao);
                p.insert(QLatin1String(nome), db::Dialect::formatDate(**data));
            }
    }
    sql += QStringLiteral("order by P.NomePessoa, O.NomeOrgao");
    QueryPrincipal.close();
    QueryPrincipal.setSql(sql);
    // p may hold more values than the text uses, such as CodPrograma when the scope is one
    // student; only the placeholders present are bound.
    for (const QString& nome : QueryPrincipal.paramNames())
        QueryPrincipal.setParam(nome, p.value(nome));
    QueryPrincipal.open();
    return !QueryPrincipal.isEmpty();
}

} // namespace relalunos
