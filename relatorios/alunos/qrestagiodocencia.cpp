/*
 * Prints the teaching internships of one period, a block for each, under headings by course level.
 * The constructor builds the bands, which read Query1 directly or through callbacks.
 * InicializaRelatorio sets the title and the unit's name, then extends kSqlEstagio with the scope,
 * the optional filters and the sort, and opens the query. Text and parameters grow side by side,
 * so a condition and its value are added in the same step. It has to be called before printing, as
 * the constructor leaves the heading label empty and the query unopened.
 */
#include "relatorios/alunos/qrestagiodocencia.h"

#include "platform/db/sql.h"
#include "platform/report/builders.h"
#include "relatorios/alunos/criteriosrelatorio.h"

#include <QLocale>

namespace relalunos {

namespace {

// The discipline's name valid in the class's period, else the activity's,
// then the class's subtitle when it has one.
const QString kSqlEstagio = QStringLiteral(
    "select ED.CodPessoa, AP.DataIngresso, AD.NomePessoa as NomeAluno, O.NomePessoa as "
    "NomeOrientador, COALESCE(DT.NomeDisciplina, AE.NomeAtividadeEnsino) || CASE WHEN "
    "COALESCE(HT.SubTitulo, '') <> '' THEN ' - ' || HT.SubTitulo ELSE '' END as NomeAtividade, "
    "ED.CodTurma, C.NomeCurso, ED.NrCreditos, ED.Conceito, ED.PeriodoLetivoValidade, "
    "TR.DenominacaoTipoRelacao, NCP.NomeNivelCursoPG, CAST(PL.AnoPeriodo AS VARCHAR(4)) || '/' || "
    "CAST(PL.OrdemPeriodo AS VARCHAR(4)) as PeriodoLetivoInicio "
    " from ESTAGIODOCENCIA ED "
    " join ADMINI.v_PESSOA AD on (AD.CodPessoa = ED.CodPessoa) "
    " join ADMINI.v_PESSOA O on (O.CodPessoa = ED.CodPessoaOrientador) "
    " join ATIVIDADEENSINO AE on (AE.CodAtividadeEnsino = ED.CodAtividadeEnsino) "
    " left join DISCIPLINATEMPORAL DT on (DT.CodAtividadeEnsino = ED.CodAtividadeEnsino and "
    "DT.PeriodoLetivoInicio <= ED.PeriodoLetivoValidadeTurma and (DT.PeriodoLetivoFim >= "
    "ED.PeriodoLetivoValidadeTurma or DT.PeriodoLetivoFim is null)) "
    " join ALUNOCURSOPG AP on (AP.CodPessoa = ED.CodPessoa and AP.NrSeqAlunoCursoPG = "
    "ED.NrSeqAlunoCursoPG) "
    " join CURSOPG CPG on (CPG.CodCurso = AP.CodCurso) "
    " join CURSOQORVA C on (C.CodCurso = CPG.CodCurso) "
    " join TIPORELACAO TR on (TR.TipoRelacao = ED.TipoRelacao) "
    " join NIVELCURSOPG NCP on (NCP.CodNivelCursoPG = CPG.CodNivelCursoPG) "
    " join PERIODOLETIVO PL on (PL.CodPeriodoLetivo = ED.PeriodoLetivoValidadeTurma) "
    " left join HISTORICOTURMA HT on (HT.CodAtividadeEnsino = ED.CodAtividadeEnsino and "
    "HT.PeriodoLetivoValidade = ED.PeriodoLetivoValidadeTurma and HT.CodTurma = ED.CodTurma and "
    "HT.NrSeqTurma = ED.NrSeqTurma) "
    " where ED.PeriodoLetivoValidade = :PeriodoLetivo ");

} // namespace

TQREstagioDocencia::TQREstagioDocencia(QSqlDatabase database, QObject* parent)
    : TRelatorioPadraoQorva(database, parent), Query1(database)
{
    dataSet = &Query1;
    firstPageHeader = true;
    const double w = printableWidth();
    // The callbacks hold a copy of this lambda, since they run during printing when this local no
    // longer exists; the query is reached through the report itself.
    const auto campo = [this](const char* nome) { return Query1.field(QLatin1String(nome)); };

    // A new page for every level, under the unit's name.
    auto nivel = report::band(
        QStringLiteral("GroupNivel"), report::BandKind::GroupHeader, 16,
        {report::label(QStringLiteral("QRLabel10")).at(0, 1, w).bold(),
         report::dataField(QStringLiteral("QRDBTextNomeCurso"), QStringLiteral("NomeCurso"))
             .at(0, 5.5, w),
         report::dataField(QStringLiteral("QRDBTextNomeNivel"), QStringLiteral("NomeNivelCursoPG"))
             .at(0, 10, w),
         report::line(QStringLiteral("QRShapeNivel"), 0, 15, w)});
    // Successive rows with the same level name share one heading; a different name starts the next
    // group, which newPage puts on a fresh page.
    nivel->breakValue = [campo] { return QVariant(campo("NomeNivelCursoPG").asString()); };
    nivel->newPage = true;
    groups.push_back(nivel);

    const auto rotulo = [](const char* nome, const char* texto, double x, double y) {
        return report::label(QStringLiteral("QRLabel") + QLatin1String(nome),
                             QString::fromUtf8(texto))
            .at(x, y)
            .bold();
    };
    // Unlike rotulo, this takes the column's name apart from the control's, because the two can
    // differ: the control QRDBTextTurma reads CodTurma.
    const auto valor = [](const char* nome, const char* campoNome, double x, double y,
                          double largura) {
        return report::dataField(QStringLiteral("QRDBText") + QLatin1String(nome),
                                 QLatin1String(campoNome))
            .at(x, y, largura);
    };
    // The credits go through an expression, where QLocale writes them in the application's default
    // locale: 2.5 reads 2,5 under Brazilian Portuguese.
    detail = report::band(
        QStringLiteral("DetailEstagio"), report::BandKind::Detail, 33,
        {report::expression(QStringLiteral("QRExprAluno"),
                            [campo] {
                                return campo("CodPessoa").asString() + QStringLiteral(" - ") +
                                       campo("NomeAluno").asString();
                            })
             .at(0, 1, w)
             .bold(),
         rotulo("Orientador", "Orientador:", 4, 5.5),
         valor("Orientador", "NomeOrientador", 44, 5.5, w - 44),
         rotulo("Atividade", "Atividade de Ensino:", 4, 10),
         valor("Atividade", "NomeAtividade", 44, 10, w - 44), rotulo("Turma", "Turma:", 4, 14.5),
         valor("Turma", "CodTurma", 44, 14.5, 20),
         rotulo("PeriodoTurma", "Período Letivo Turma:", 70, 14.5),
         valor("PeriodoTurma", "PeriodoLetivoInicio", 110, 14.5, 30),
         rotulo("Situacao", "Situação:", 4, 19),
         valor("Situacao", "DenominacaoTipoRelacao", 44, 19, w - 44),
         rotulo("Conceito", "Conceito:", 4, 23.5), valor("Conceito", "Conceito", 44, 23.5, 20),
         rotulo("Creditos", "Créditos:", 70, 23.5),
         report::expression(QStringLiteral("QRExprCreditos"),
                            [campo] { return QLocale().toString(campo("NrCreditos").asFloat()); })
             .at(110, 23.5, 30),
         rotulo("Ingresso", "Ingresso:", 4, 28),
         report::dataField(QStringLiteral("QRDBTextIngresso"), QStringLiteral("DataIngresso"))
             .at(44, 28, 30)
             .format(QStringLiteral("dd/MM/yyyy"))});
    // A blank grade shows nothing by itself, so only its caption needs hiding. Credits of zero
    // would print as 0, so there both the caption and the value go.
    detail->beforePrint = [campo](report::Band& b, bool&) {
        b.control(QStringLiteral("QRLabelConceito"))->visible =
            !campo("Conceito").asString().trimmed().isEmpty();
        const bool creditos = campo("NrCreditos").asInteger() > 0;
        b.control(QStringLiteral("QRLabelCreditos"))->visible = creditos;
        b.control(QStringLiteral("QRExprCreditos"))->visible = creditos;
    };
}

void TQREstagioDocencia::InicializaRelatorio(const OpcoesEstagio& o)
{
    using Escopo = OpcoesEstagio::Escopo;
    // The title names the period, which is known only once the options arrive, so it cannot be set
    // in the constructor.
    DefineTituloRelatorio(QStringLiteral(" Estágio de Docência em ") + o.periodoTexto);
    const QSqlDatabase database = Query1.database();
    // The unit's name is looked up for Curso and Aluno too, although o.orgao takes no part in
    // their filter, so the caller has to fill it for the heading in those cases as well. The list
    // over all units leaves this line empty.
    control(QStringLiteral("QRLabel10"))->text =
        o.escopo == Escopo::Todos
            ? QString()
            : db::selectValue(database,
                              QStringLiteral("select NomeOrgao from ADMINI.ORGAO where CodOrgao = "
                                             ":CodOrgao"),
                              {{QStringLiteral("CodOrgao"), o.orgao}})
                  .toString();
    // The where clause of this text already holds the period, so everything added below starts
    // with "and". That period is the internship's own; the class has another,
    // PeriodoLetivoValidadeTurma, which selects the discipline's name and gives the period printed
    // in the block.
    QString sql = kSqlEstagio;
    db::Params p{{QStringLiteral("PeriodoLetivo"), o.periodo}};
    switch (o.escopo) {
    case Escopo::Programa:
        sql += QStringLiteral(" and CPG.CodOrgao = :CodOrgao ");
        p.insert(QStringLiteral("CodOrgao"), o.orgao);
        break;
    case Escopo::Curso:
        sql += QStringLiteral(" and CPG.CodCurso = :CodCurso ");
        p.insert(QStringLiteral("CodCurso"), o.curso);
        break;
    case Escopo::Aluno:
        sql += QStringLiteral(" and ED.CodPessoa = :CodPessoa ");
        p.insert(QStringLiteral("CodPessoa"), o.pessoa);
        break;
    case Escopo::Todos:
        // The piece before ExisteDireito ends in "and" without a space, so the text that function
        // returns must not begin with a letter. Aplicacao enters p only on this path.
        if (!o.escopoTotal) {
            sql += QStringLiteral(" and") + ExisteDireito(QStringLiteral("CPG.CodOrgao"));
            p.insert(QStringLiteral("Aplicacao"), o.aplicacao);
        }
        break;
    }
    // QVariant lets texts and codes share one table. An empty text or a zero code means no filter:
    // with conceito "A" and the rest unset, only the condition on ED.Conceito is added.
    const struct
    {
        bool dado;
        const char* linha;
        const char* nome;
        QVariant valor;
    } filtros[] = {
        {!o.conceito.isEmpty(), " and ED.Conceito = :Conceito ", "Conceito", o.conceito},
        {o.situacao != 0, " and ED.TipoRelacao = :TipoRelacao ", "TipoRelacao", o.situacao},
        {o.orientador != 0, " and ED.CodPessoaOrientador = :Orientador ", "Orientador",
         o.orientador},
        {o.atividade != 0, " and ED.CodAtividadeEnsino = :Atividade ", "Atividade", o.atividade},
        {!o.turma.isEmpty(), " and ED.CodTurma = :Turma ", "Turma", o.turma},
    };
    for (const auto& f : filtros)
        if (f.dado) {
            sql += QLatin1String(f.linha);
            p.insert(QLatin1String(f.nome), f.valor);
        }
    // The student's code after the name keeps the internships of two students with the same name
    // from mixing.
    sql += QStringLiteral(" order by NomeCurso, NomeNivelCursoPG, NomeAluno, ED.CodPessoa");
    AbreConsulta(Query1, sql, p);
}

} // namespace relalunos
