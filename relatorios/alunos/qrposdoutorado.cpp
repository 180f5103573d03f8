/*
 * Builds two reports on the bonds in ALUNODISCIPLINAPG, each picked by the type code it passes to
 * the shared filters. The base class supplies those filters, the student heading and the advisor
 * line; the derived constructors choose the groups and how missing values look, and
 * InicializaRelatorio stores the options and opens Query1. A bond may span several rows, one per
 * advisor entry, so the rows must come sorted by bond and then advisor. The heading clears
 * m_ultimoOrientador and the advisor line compares with it. The second report also loads the
 * bonds' activities in advance for the group footer.
 */
#include "relatorios/alunos/qrposdoutorado.h"

#include "platform/db/clock.h"
#include "platform/db/sql.h"
#include "platform/report/builders.h"
#include "relatorios/alunos/cabecalhocurso.h"
#include "relatorios/alunos/criteriosrelatorio.h"

namespace relalunos {

namespace {

// The student, the project and the advisors of the bonds A.
const QString kAlunoEOrientacao =
    QStringLiteral("join ADMINI.v_PESSOA P on (P.CodPessoa = A.CodPessoa) "
                   "left join PROJETOPESQUISA PP on (PP.CodProjeto = A.CodProjeto) "
                   "left join ORIENTACAOALUNODISCIPLINAPG OA on (OA.CodPessoa = A.CodPessoa and "
                   "OA.NrSeqAlunoDisciplinaPG = A.NrSeqAlunoDisciplinaPG) "
                   "left join SOLICITACAOCREDENCIAMENTO SC on (SC.CodSolCredenciamento = "
                   "OA.CodSolCredenciamento) "
                   "left join ADMINI.v_PESSOA PO on (PO.CodPessoa = SC.CodPessoa) ");

// There is no space at the end: one caller goes on with " from", the other with a comma and more
// columns. The advising dates get their own aliases because the bond has a DataInicio and a
// DataFim too.
const QString kCampos = QStringLiteral(
    "select distinct A.CodPessoa, P.NomePessoa, A.NrSeqAlunoDisciplinaPG, A.DataInicio, "
    "A.DataFim, PO.NomePessoa as Orientador, OA.DataInicio as DataInicioOr, OA.DataFim as "
    "DataFimOr, PP.TituloProjeto");

// A band whose lines print only when `mostra` says so, else of no height.
void Opcional(report::Band& banda, std::function<bool()> mostra)
{
    // Taken once, while the band still has its laid-out height, since the handler overwrites it.
    // Read inside the handler, a band hidden for one student would stay at 0 for the rest.
    const double altura = banda.height;
    // This replaces any beforePrint the band already had, so an optional band cannot also carry a
    // handler set earlier.
    banda.beforePrint = [altura, mostra = std::move(mostra)](report::Band& b, bool&) {
        const bool sim = mostra();
        // Asked anew at each print, when the options and the current row are known.
        b.height = sim ? altura : 0;
        for (report::Control& c : b.controls)
            c.visible = sim;
    };
}

report::ControlBuilder Data(const char* nome, const char* campo, double x, double y)
{
    return report::dataField(QLatin1String(nome), QLatin1String(campo))
        .at(x, y, 20)
        .format(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

TQRVinculoPrograma::TQRVinculoPrograma(QSqlDatabase database, const QString& titulo,
                                       QObject* parent)
    : TRelatorioPadraoQorva(database, parent), Query1(database)
{
    DefineTituloRelatorio(titulo);
    firstPageHeader = true;
    dataSet = &Query1;
}

// The text names the bond only by the alias A, so it fits any query that calls ALUNODISCIPLINAPG
// so; the second report puts it in two. It opens the WHERE itself, so callers append it after the
// last join.
QString TQRVinculoPrograma::Filtros(const OpcoesPosDoutorado& o, const char* tipo, db::Params* p)
{
    // The type is written into the text, not bound, so it has to be a fixed code like the callers'
    // "4" and "5".
    QString sql = QStringLiteral(" where A.CodTipoVinculo = '%1' ").arg(QLatin1String(tipo));
    // A chosen program decides alone; with none chosen, full scope adds no unit condition.
    if (o.orgao > 0) {
        sql += QStringLiteral(" and A.CodOrgao = :CodOrgao ");
        p->insert(QStringLiteral("CodOrgao"), o.orgao);
    } else if (!o.escopoTotal) {
        // Every program the user may see, not every program.
        sql += QStringLiteral(" and") + ExisteDireito(QStringLiteral("A.CodOrgao"));
        p->insert(QStringLiteral("Aplicacao"), o.aplicacao);
    }
    if (o.pessoa) {
        sql += QStringLiteral(" and A.CodPessoa = :CodPessoa ");
        p->insert(QStringLiteral("CodPessoa"), o.pessoa);
    }
    sql += FaixaDatas(QStringLiteral("A.DataInicio"),
                      QStringLiteral("select min(DataInicio) from ALUNODISCIPLINAPG"), o.inicioDe,
                      o.inicioAte, QStringLiteral("DataInicio1"), QStringLiteral("DataInicio2"));
    sql += FaixaDatas(QStringLiteral("A.DataFim"),
                      QStringLiteral("select min(DataFim) from ALUNODISCIPLINAPG"), o.fimDe,
                      o.fimAte, QStringLiteral("DataFim1"), QStringLiteral("DataFim2"));
    // Only chosen dates are bound, under the names given to FaixaDatas above.
    for (const auto& [nome, data] :
         {std::pair{"DataInicio1", o.inicioDe}, std::pair{"DataInicio2", o.inicioAte},
          std::pair{"DataFim1", o.fimDe}, std::pair{"DataFim2", o.fimAte}})
        if (data.isValid())
            p->insert(QLatin1String(nome), data);
    // Today's date goes in only if a range text mentions it.
    if (sql.contains(QLatin1String(":hoje")))
        p->insert(QStringLiteral("hoje"), db::Clock::instance().today());
    return sql;
}

std::shared_ptr<report::Band> TQRVinculoPrograma::BandaAluno(bool soQuandoHouver)
{
    const double w = printableWidth();
    // Built before the band because the position of the date is worked out from the finished
    // caption.
    const report::Control rotuloInicio =
        report::label(QStringLiteral("QRLabelInicio"), QStringLiteral("Data de Início:"))
            .at(104, 2)
            .bold();
    const report::Control rotuloFim =
        report::label(QStringLiteral("QRLabelFim"), QStringLiteral("Data de Fim:"))
            .at(150, 2)
            .bold();
    auto aluno = report::band(
        QStringLiteral("QRGroupAluno"), report::BandKind::GroupHeader, 7,
        {report::line(QStringLiteral("QRShapeAluno"), 0, 0.5, w),
         report::label(QStringLiteral("QRLabelNome"), QStringLiteral("Nome:")).at(0, 2).bold(),
         report::dataField(QStringLiteral("QRDBTextNomePessoa"), QStringLiteral("NomePessoa"))
             .at(12, 2, 90),
         rotuloInicio,
         Data("QRDBTextDataInicio", "DataInicio", report::afterCaption(rotuloInicio), 2), rotuloFim,
         Data("QRDBTextDataFim", "DataFim", report::afterCaption(rotuloFim), 2)});
    // A bond is a student; a new one has no advisor printed yet.
    aluno->breakValue = [this] {
        // The person alone is not enough, as the sequence tells apart the bonds of one person. The
        // bar keeps the parts apart: 1 and 23 give "1|23", 12 and 3 give "12|3".
        return QVariant(Query1.field(QStringLiteral("CodPessoa")).asString() + QLatin1Char('|') +
                        Query1.field(QStringLiteral("NrSeqAlunoDisciplinaPG")).asString());
    };
    aluno->beforePrint = [this, soQuandoHouver](report::Band& b, bool&) {
        // Forgets the previous bond's advisor; otherwise a student with the same advisor as the
        // one before would print no advisor line.
        m_ultimoOrientador.reset();
        // With soQuandoHouver false the caption of the end date prints even when there is no date;
        // with true a null date hides both.
        const bool fim = !soQuandoHouver || !Query1.field(QStringLiteral("DataFim")).isNull();
        b.control(QStringLiteral("QRLabelFim"))->visible = fim;
        b.control(QStringLiteral("QRDBTextDataFim"))->visible = fim;
    };
    aluno->child = report::band(
        QStringLiteral("ChildProjeto"), report::BandKind::Child, 5,
        {report::label(QStringLiteral("QRLabelProjeto"), QStringLiteral("Projeto de Pesquisa:"))
             .at(0, 0.5)
             .bold(),
         report::dataField(QStringLiteral("QRDBTextTituloProjeto"), QStringLiteral("TituloProjeto"))
             .at(36, 0.5, w - 36)});
    // Needs the option and, with soQuandoHouver, a title as well. TituloProjeto is null for a bond
    // without a project, since that table is left joined.
    Opcional(*aluno->child, [this, soQuandoHouver] {
        return m_opcoes.projeto &&
               (!soQuandoHouver || !Query1.field(QStringLiteral("TituloProjeto")).isNull());
    });
    return aluno;
}

void TQRVinculoPrograma::BandaOrientador(bool semOrientador, bool datasSoQuandoHouver)
{
    const report::Control rotuloInicio =
        report::label(QStringLiteral("QRLabelInicioOr"), QStringLiteral("Início da Orientação:"))
            .at(86, 0.5)
            .bold();
    const report::Control rotuloFim =
        report::label(QStringLiteral("QRLabelFimOr"), QStringLiteral("Fim da Orientação:"))
            .at(142, 0.5)
            .bold();
    detail = report::band(
        QStringLiteral("DetailOrientador"), report::BandKind::Detail, 5,
        {report::label(QStringLiteral("QRLabelOrientador"), QStringLiteral("Orientador:"))
             .at(4, 0.5)
             .bold(),
         report::dataField(QStringLiteral("QRDBTextOrientador"), QStringLiteral("Orientador"))
             .at(26, 0.5, 58),
         rotuloInicio,
         Data("QRDBTextDataInicioOr", "DataInicioOr", report::afterCaption(rotuloInicio), 0.5),
         rotuloFim, Data("QRDBTextDataFimOr", "DataFimOr", report::afterCaption(rotuloFim), 0.5)});
    // Once per advisor of the student, whoever printed before him.
    detail->beforePrint = [this, semOrientador, datasSoQuandoHouver](report::Band& b,
                                                                     bool& imprime) {
        const db::Field orientador = Query1.field(QStringLiteral("Orientador"));
        const QString nome = orientador.asString();
        // After the heading's reset the last advisor holds nothing, which differs from any name,
        // even an empty one, so the first row passes that test. Rows X, X, Y print X and Y; X, Y,
        // X would print three lines, which is why the queries sort by advisor within the bond.
        imprime = m_opcoes.orientacao && (semOrientador || !orientador.isNull()) &&
                  m_ultimoOrientador != nome;
        if (!imprime)
            return;
        // Noted only for a printed line. When an advisor has several rows, the dates shown are
        // those of the first in the query's order.
        m_ultimoOrientador = nome;
        // The field name also completes the control's name: DataInicioOr gives
        // QRDBTextDataInicioOr.
        for (const auto& [rotulo, campo] : {std::pair{"QRLabelInicioOr", "DataInicioOr"},
                                            std::pair{"QRLabelFimOr", "DataFimOr"}}) {
            const bool mostra =
                !datasSoQuandoHouver || !Query1.field(QLatin1String(campo)).isNull();
            b.control(QLatin1String(rotulo))->visible = mostra;
            b.control(QStringLiteral("QRDBText") + QLatin1String(campo))->visible = mostra;
        }
    };
}

TQRAlunoPosDoutorado::TQRAlunoPosDoutorado(QSqlDatabase database, QObject* parent)
    : TQRVinculoPrograma(database, QStringLiteral("Relatório de Aluno Pós Doutorado"), parent)
{
    columnHeader =
        report::band(QStringLiteral("ColumnHeaderBand1"), report::BandKind::ColumnHeader, 7,
                     {report::label(QStringLiteral("QRLabelPrograma"), QStringLiteral("Programa:"))
                          .at(0, 1.5)
                          .bold(),
                      report::expression(QStringLiteral("QRExprPrograma"), [this] {
                          // The name comes from the options, as this report's query does not
                          // select the unit.
                          return m_opcoes.programa;
                      }).at(20, 1.5, printableWidth() - 20)});
    // This report keeps its captions when a value is missing: the end date, the project title, the
    // advisor and the advising dates.
    groups = {BandaAluno(false)};
    BandaOrientador(true, false);
}

void TQRAlunoPosDoutorado::InicializaRelatorio(const OpcoesPosDoutorado& o)
{
    m_opcoes = o;
    db::Params p;
    // The order keeps a bond's rows together for the heading's break, then an advisor's rows for
    // the detail.
    AbreConsulta(Query1,
                 kCampos + QStringLiteral(" from ALUNODISCIPLINAPG A ") + kAlunoEOrientacao +
                     Filtros(o, "4", &p) +
                     QStringLiteral(" order by P.NomePessoa, A.CodPessoa, "
                                    "A.NrSeqAlunoDisciplinaPG, PO.NomePessoa, OA.DataInicio"),
                 p);
}

TQRAlunoSanduiche::TQRAlunoSanduiche(QSqlDatabase database, QObject* parent)
    : TQRVinculoPrograma(database, QStringLiteral("Relatório de Aluno Sanduíche"), parent)
{
    const double w = printableWidth();
    // The program comes from the row here, since the outer group goes through the programs one by
    // one.
    columnHeader = report::band(
        QStringLiteral("ColumnHeaderBand1"), report::BandKind::ColumnHeader, 7,
        {report::label(QStringLiteral("QRLabelPrograma"), QStringLiteral("Programa:"))
             .at(0, 1.5)
             .bold(),
         report::dataField(QStringLiteral("QRDBTextNomeOrgao"), QStringLiteral("NomeOrgao"))
             .at(20, 1.5, w - 20)});
    auto aluno = BandaAluno(true);
    // The origin, below the project.
    auto origem = report::band(QStringLiteral("ChildOrigem"), report::BandKind::Child, 10,
                               {report::label(QStringLiteral("QRLabelInstituicao"),
                                              QStringLiteral("Instituição de Origem:"))
                                    .at(0, 0.5)
                                    .bold(),
                                report::dataField(QStringLiteral("QRDBTextInstituicaoOrigem"),
                                                  QStringLiteral("InstituicaoOrigem"))
                                    .at(40, 0.5, w - 40),
                                report::label(QStringLiteral("QRLabelNivelOrigem"),
                                              QStringLiteral("Nivel do Curso de Origem:"))
                                    .at(0, 5)
                                    .bold(),
                                report::dataField(QStringLiteral("QRDBTextNomeNivelCursoPG"),
                                                  QStringLiteral("NomeNivelCursoPG"))
                                    .at(46, 5, w - 46)});
    // Depends on the option alone: the query requires the level, and a missing institution leaves
    // its caption without a value.
    Opcional(*origem, [this] { return m_opcoes.origem; });
    auto orientadorOrigem =
        report::band(QStringLiteral("ChildOrientadorOrigem"), report::BandKind::Child, 5,
                     {report::label(QStringLiteral("QRLabelOrientadorOrigem"),
                                    QStringLiteral("Orientador de Origem:"))
                          .at(0, 0.5)
                          .bold(),
                      report::dataField(QStringLiteral("QRDBTextNomeExaminador"),
                                        QStringLiteral("NomeExaminador"))
                          .at(40, 0.5, w - 40)});
    // A band apart from the origin's, so a missing advisor of origin takes no space.
    Opcional(*orientadorOrigem, [this] {
        return m_opcoes.origem && !Query1.field(QStringLiteral("NomeExaminador")).isNull();
    });
    origem->child = orientadorOrigem;
    // The chain runs heading, project, origin, advisor of origin. BandaAluno must have made the
    // project band first, or this would go through a null pointer.
    aluno->child->child = origem;

    // The bond's activities once, after its last row, whatever the advisor
    // lines printed.
    aluno->footer = report::band(
        QStringLiteral("FooterAtividades"), report::BandKind::GroupFooter, 10,
        {report::label(QStringLiteral("QRLabelAtividades"), QStringLiteral("Atividades de Ensino"))
             .at(4, 0.5)
             .bold(),
         report::memo(QStringLiteral("QRMemoAtividades")).at(4, 5, w - 4, 4.5).stretch()});
    aluno->footer->beforePrint = [this](report::Band& b, bool& imprime) {
        // Must be put together exactly as the map's key in InicializaRelatorio, or no activities
        // would be found.
        const QString chave = Query1.field(QStringLiteral("CodPessoa")).asString() +
                              QLatin1Char('|') +
                              Query1.field(QStringLiteral("NrSeqAlunoDisciplinaPG")).asString();
        // A bond without activities, or a run that loaded none, gives an empty list, and then the
        // footer is not printed.
        const QStringList linhas = m_atividades.value(chave);
        imprime = m_opcoes.atividades && !linhas.isEmpty();
        b.control(QStringLiteral("QRMemoAtividades"))->text = linhas.join(QLatin1Char('\n'));
    };
    // The program is the outer group, so it must also lead the query's order.
    groups = {PaginaPorCampos(Query1, {QStringLiteral("NomeOrgao")}), aluno};
    // A row without an advisor prints no detail line here, yet its bond still gets the heading and
    // the footer.
    BandaOrientador(false, true);
}

void TQRAlunoSanduiche::InicializaRelatorio(const OpcoesPosDoutorado& o)
{
    m_opcoes = o;
    db::Params p;
    // Kept in a variable because both queries below use the same text and parameters.
    const QString filtros = Filtros(o, "5", &p);
    // The level of origin is required: a bond without one is not listed.
    AbreConsulta(
        Query1,
        kCampos +
            QStringLiteral(", O.NomeOrgao, OO.NomeOrgao as InstituicaoOrigem, N.NomeNivelCursoPG, "
                           "E.NomePessoaExterna as NomeExaminador from ALUNODISCIPLINAPG A "
                           "join ADMINI.ORGAO O on (O.CodOrgao = A.CodOrgao) "
                           "join NIVELCURSOPG N on (N.CodNivelCursoPG = A.CodNivelCursoPGOrigem) "
                           "left join ADMINI.ORGAOEXTERNO OE on (OE.CodOrgao = "
                           "A.InstituicaoOrigem) "
                           "left join ADMINI.ORGAO OO on (OO.CodOrgao = OE.CodOrgao) "
                           "left join PESSOAEXTERNAENSINO E on (E.CodPessoaExterna = "
                           "A.OrientadorOrigem) ") +
            kAlunoEOrientacao + filtros +
            QStringLiteral(" order by O.NomeOrgao, P.NomePessoa, A.CodPessoa, "
                           "A.NrSeqAlunoDisciplinaPG, OO.NomeOrgao, PO.NomePessoa, OA.DataInicio"),
        p);

    // Cleared before the early return, so that a run without activities does not keep those of the
    // last one.
    m_atividades.clear();
    if (!o.atividades)
        return;
    // One statement reads the activities of all the bonds, instead of one per footer. The level of
    // origin is not required here, so a bond the report leaves out may come too; its entry is
    // simply not looked up. PeriodoLetivoValidade is selected only for the order, as select
    // distinct needs.
    const db::RowSet linhas = db::select(
        Query1.database(),
        QStringLiteral("select distinct A.CodPessoa, A.NrSeqAlunoDisciplinaPG, "
                       "AE.NomeAtividadeEnsino || CASE WHEN HT.SubTitulo IS NOT NULL AND "
                       "HT.SubTitulo <> '' THEN ' - ' || HT.SubTitulo ELSE '' END AS "
                       "NomeAtividadeEnsino, ") +
            kPeriodoTexto +
            QStringLiteral(" AS PeriodoLetivo, TR.DenominacaoTipoRelacao, COALESCE(H.Conceito, "
                           "'-x-') AS Conceito, H.PeriodoLetivoValidade "
                           "from ALUNODISCIPLINAPG A "
                           "join HISTORICOMATRICULATURMAPG H on (H.CodPessoa = A.CodPessoa and "
                           "H.NrSeqAlunoDisciplinaPG = A.NrSeqAlunoDisciplinaPG) "
                           "join ATIVIDADEENSINO AE on (AE.CodAtividadeEnsino = "
                           "H.CodAtividadeEnsino) "
                           "left join PERIODOLETIVO PL on (PL.CodPeriodoLetivo = "
                           "H.PeriodoLetivoValidade) "
                           "left join TIPORELACAO TR on (TR.TipoRelacao = H.TipoRelacao) "
                           "left join HISTORICOTURMA HT on (HT.CodAtividadeEnsino = "
                           "H.CodAtividadeEnsino and HT.CodTurma = H.CodTurma and HT.NrSeqTurma "
                           "= H.NrSeqTurma and HT.PeriodoLetivoValidade = "
                           "H.PeriodoLetivoValidade) ") +
            filtros +
            QStringLiteral(" order by A.CodPessoa, A.NrSeqAlunoDisciplinaPG, "
                           "NomeAtividadeEnsino, H.PeriodoLetivoValidade"),
        p);
    // Appending keeps the query's order, by activity and then period. Columns 0 and 1 make the key
    // and 2 to 5 the printed line, which ends in "Conceito: -x-" when the grade is null; the last
    // column is not used.
    for (const QVariantList& l : linhas.rows())
        m_atividades[l.at(0).toString() + QLatin1Char('|') + l.at(1).toString()].append(
            l.at(2).toString() + QStringLiteral("   Período Letivo: ") + l.at(3).toString() +
            QStringLiteral("   Situação: ") + l.at(4).toString() + QStringLiteral("   Conceito: ") +
            l.at(5).toString());
}

} // namespace relalunos
