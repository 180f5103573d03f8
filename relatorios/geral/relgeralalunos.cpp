/*
 * Lists the students of one category of the yearly summary, from building the statement to
 * printing the last column. Sql picks a query per category, but each of them yields the same
 * column names, so one set of bands serves them all. InicializaRelatorio stores the choices, sets
 * the titles and opens Query1; the constructor's lambdas then read the current row, the stored
 * choices and the counters while the report prints. The queries sort by organ first, because a
 * group breaks when its value changes from one row to the next. Opcoes goes after
 * InicializaRelatorio, which sets the visibility of the same column titles.
 */
#include "relatorios/geral/relgeralalunos.h"

#include "platform/report/builders.h"

namespace relgeral {

namespace {

// Left edges of the columns, shared by titles and rows so that both line up. Each edge leaves a
// gap of 2: the card runs from 12 to 30 and the name starts at 32, the name ends at 112 and the
// admission starts at 114, which ends at 134 before the last column at 136.
constexpr double kCartao = 12;
constexpr double kAluno = 32;
constexpr double kIngresso = 114;
constexpr double kSituacao = 136;
// Room for three lines: the organ at 1, the level at 6 and the column titles at 12.
constexpr double kCabecalhoColunas = 17;

const QString kDataBr = QStringLiteral("dd/MM/yyyy");

// The admission frame of the lists; the organ's name, the last column's text
// and date are the category's.
QString quadro(const QString& nomeOrgao, const QString& texto, const QString& data)
{
    // DISTINCT merges rows that are equal in every column. The aliases are a contract: the bands
    // and Situacao fetch the fields by these names, and the special students' query, written
    // apart, has to repeat them.
    return QStringLiteral("SELECT DISTINCT ") + nomeOrgao +
           QStringLiteral(" AS NomeOrgao, NCPG.NomeNivelCursoPG, APG.CodPessoa, P.NomePessoa, "
                          "APG.DataIngresso, APG.DataSaida, O.CodOrgao, C.CodCurso, ") +
           texto + QStringLiteral(" AS NomeRegistroAluno, ") + data +
           QStringLiteral(" AS DataInicio, CU.AmbitoCurso, CU.NomeCurso FROM ADMINI.ORGAO O JOIN "
                          "CURSOPG C ON C.CodOrgao = O.CodOrgao JOIN CURSOQORVA CU ON "
                          "CU.CodCurso = C.CodCurso JOIN ALUNOPG APG ON APG.CodCurso = C.CodCurso "
                          "JOIN ADMINI.v_PESSOA P ON P.CodPessoa = APG.CodPessoa JOIN "
                          "NIVELCURSOPG NCPG ON NCPG.CodNivelCursoPG = APG.CodNivelCursoPG");
}

const QString kRegistro = QStringLiteral(
    " JOIN REGISTROALUNOPG R ON R.CodPessoa = APG.CodPessoa AND R.NrSeqAlunoCursoPG = "
    "APG.NrSeqAlunoCursoPG");
// A typed NULL keeps the column in the result for the categories whose last column shows no name.
const QString kSemTexto = QStringLiteral("CAST(NULL AS VARCHAR(72))");

// The level boxes left unchecked, the hidden ones included.
QString exclusoesNivel(const OpcoesResumo& o)
{
    // Works by exclusion, so a level that none of the boxes names stays in the list. With only the
    // doctorate box unchecked the result is the single condition AND NCPG.NomeNivelCursoPG <>
    // 'Doutorado'; with all boxes checked it is empty.
    QString s;
    const auto exclui = [&s](const char* nivel) {
        s += QStringLiteral(" AND NCPG.NomeNivelCursoPG <> '") + QString::fromUtf8(nivel) +
             QLatin1Char('\'');
    };
    if (!o.mestrado)
        exclui("Mestrado Acadêmico");
    if (!o.profissional)
        exclui("Mestrado Profissionalizante");
    if (!o.doutorado)
        exclui("Doutorado");
    // One box stands for two levels, so both go out together.
    if (!o.especializacao) {
        exclui("Especialização");
        exclui("Aperfeiçoamento");
    }
    return s;
}

} // namespace

// Appends the level exclusions, the scope and the order to the category's select, in that
// sequence. Each case has to end inside a WHERE, since the later conditions are added with AND.
// The sort columns are also in the select list, which databases commonly require with SELECT
// DISTINCT.
db::Statement TRelGeralAlunos::Sql(const OpcoesResumo& o)
{
    const QString doNome = QStringLiteral("O.NomeOrgao");
    QString sql;
    QString ordem =
        QStringLiteral(" ORDER BY O.NomeOrgao, CU.NomeCurso, NCPG.NomeNivelCursoPG, P.NomePessoa");
    bool porNivel = true;
    switch (o.categoria) {
    case Categoria::Ingressantes:
        sql = quadro(doNome, regras::UltimoRegistro(QStringLiteral("TRL.NomeRegistroAluno"), false),
                     regras::UltimoRegistro(QStringLiteral("RL.DataInicio"), false)) +
              QStringLiteral(" WHERE ") + regras::Ingressantes(o.duplicados);
        break;
    case Categoria::Matriculados:
        // The name found by UltimoRegistro comes first. Without one, the text depends on a thesis
        // enrolment from :PeriodoInicio up to, but not including, :PeriodoFim; an exclusion mark
        // that is NULL, empty or 'N' lets the enrolment count. The ELSE means the name is never
        // NULL, while the date beside it has no such fallback.
        sql = quadro(doNome,
                     QStringLiteral("COALESCE(") +
                         regras::UltimoRegistro(QStringLiteral("TRL.NomeRegistroAluno"), true) +
                         QStringLiteral(
                             ", CASE WHEN EXISTS (SELECT 1 "
                             "FROM HISTORICOPROJETOALUNOPG B WHERE B.CodPessoa = "
                             "APG.CodPessoa AND B.NrSeqAlunoCursoPG = APG.NrSeqAlunoCursoPG "
                             "AND COALESCE(B.IndicadorExclusaoMatriculado, 'N') IN ('', "
                             "'N') AND B.PeriodoLetivoValidade >= :PeriodoInicio AND "
                             "B.PeriodoLetivoValidade < :PeriodoFim) THEN 'Em elaboração "
                             "de Tese/Dissertação' ELSE 'Matriculado' END)"),
                     regras::UltimoRegistro(QStringLiteral("RL.DataInicio"), true)) +
              QStringLiteral(" WHERE ") + regras::Matriculados(o.duplicados);
        break;
    case Categoria::Titulados:
    case Categoria::Homologados:
        // The date is that of the joined record itself. The two categories differ only in the
        // constant given to RegistroNoAno.
        sql = quadro(doNome, kSemTexto, QStringLiteral("R.DataInicio")) + kRegistro +
              QStringLiteral(" WHERE ") +
              regras::RegistroNoAno(o.categoria == Categoria::Titulados ? regras::kDefesa
                                                                        : regras::kHomologacao);
        break;
    case Categoria::Evasoes:
        sql =
            quadro(doNome, QStringLiteral("TR.NomeRegistroAluno"), QStringLiteral("R.DataInicio")) +
            kRegistro +
            QStringLiteral(" JOIN TIPOREGISTROALUNO TR ON TR.CodRegistroAluno = "
                           "R.CodRegistroAluno WHERE ") +
            regras::Evasoes(o.duplicados) + QStringLiteral(" AND ") + regras::AindaForaNoFimDoAno();
        break;
    // No admission is read here, so level and course are empty strings and CodCurso repeats the
    // organ's code to keep the column set whole. The course condition sits inside EXISTS because
    // the alias C exists only there; the scope conditions added at the end could not name it.
    case Categoria::Especiais:
        // The organ's bonds; its courses only say it teaches.
        sql =
            QStringLiteral("SELECT DISTINCT O.NomeOrgao, '' AS NomeNivelCursoPG, P.CodPessoa, "
                           "P.NomePessoa, AD.DataInicio AS DataIngresso, AD.DataFim AS DataSaida, "
                           "O.CodOrgao, O.CodOrgao AS CodCurso, ") +
            kSemTexto +
            QStringLiteral(" AS NomeRegistroAluno, AD.DataInicio, '' AS AmbitoCurso, '' AS "
                           "NomeCurso FROM ADMINI.ORGAO O JOIN ALUNODISCIPLINAPG AD ON "
                           "AD.CodOrgao = O.CodOrgao JOIN ADMINI.v_PESSOA P ON P.CodPessoa = "
                           "AD.CodPessoa WHERE EXISTS (SELECT 1 FROM CURSOPG C WHERE C.CodOrgao "
                           "= O.CodOrgao") +
            (o.escopo == Escopo::Curso ? QStringLiteral(" AND C.CodCurso = :Curso") : QString()) +
            QStringLiteral(") AND ") + regras::Especiais(o.duplicados);
        ordem = QStringLiteral(" ORDER BY O.NomeOrgao, P.NomePessoa");
        // This query has no NCPG alias for the level exclusions to refer to.
        porNivel = false;
        break;
    // NomeOrgao is here the organ of :OrgaoAtividade, while the student's own organ travels in
    // NomeRegistroAluno, which Situacao prints as the last column. All levels are listed, whatever
    // the boxes say.
    case Categoria::OutroPrograma:
        // One group named after the chosen organ, whose classes they took.
        sql = quadro(QStringLiteral("OA.NomeOrgao"), QStringLiteral("O.NomeOrgao"),
                     QStringLiteral("APG.DataIngresso")) +
              QStringLiteral(" JOIN ADMINI.ORGAO OA ON OA.CodOrgao = :OrgaoAtividade WHERE ") +
              regras::CursouTurmaNoAno(true);
        ordem = QStringLiteral(" ORDER BY OA.NomeOrgao, O.NomeOrgao, P.NomePessoa");
        porNivel = false;
        break;
    case Categoria::DestePrograma:
    case Categoria::TotalGeral:
        sql = quadro(doNome, kSemTexto, QStringLiteral("APG.DataIngresso")) +
              QStringLiteral(" WHERE ") + regras::CursouTurmaNoAno(false);
        break;
    }
    if (porNivel)
        sql += exclusoesNivel(o);
    // For OutroPrograma the organ condition turns around: O is the student's own organ and must
    // differ from the chosen one, which is already fixed through OA. Special students have their
    // course condition inside EXISTS, so they are left out below.
    if (o.escopo == Escopo::Orgao)
        sql += o.categoria == Categoria::OutroPrograma ? QStringLiteral(" AND O.CodOrgao <> :Orgao")
                                                       : QStringLiteral(" AND O.CodOrgao = :Orgao");
    else if (o.escopo == Escopo::Curso && o.categoria != Categoria::Especiais)
        sql += QStringLiteral(" AND C.CodCurso = :Curso");
    // The map can hold names that the text lacks: :OrgaoAtividade, for one, occurs only for
    // OutroPrograma. InicializaRelatorio binds just the names it finds in the text.
    db::Params p = ParametrosAno(o.ano);
    p.insert(QStringLiteral("Orgao"), o.orgao);
    p.insert(QStringLiteral("OrgaoAtividade"), o.orgao);
    p.insert(QStringLiteral("Curso"), o.curso);
    return {sql + ordem, p};
}

// Builds the bands once and reads no data. The lambdas capture this and run at print time, so they
// see the choices and rows that InicializaRelatorio puts in place later.
TRelGeralAlunos::TRelGeralAlunos(QSqlDatabase database, QObject* parent)
    : TRelatorioPadraoQorva(database, parent), Query1(database)
{
    setObjectName(QStringLiteral("RelGeralAlunos"));
    firstPageHeader = true;
    dataSet = &Query1;
    const double w = printableWidth();
    // The group's heading and the column titles, on every page of the group.
    columnHeader = report::band(
        QStringLiteral("ColumnHeaderBand1"), report::BandKind::ColumnHeader, kCabecalhoColunas,
        {report::dataField(QStringLiteral("QRDBTextOrgao"), QStringLiteral("NomeOrgao"))
             .at(0, 1, w)
             .bold(),
         report::dataField(QStringLiteral("QRDBTextNivel"), QStringLiteral("NomeNivelCursoPG"))
             .at(0, 6, w),
         report::label(QStringLiteral("QRLabelSeq"), QStringLiteral("Seq")).at(0, 12, 10).bold(),
         report::label(QStringLiteral("QRLabelCartao"), QStringLiteral("Cartão"))
             .at(kCartao, 12, 18)
             .bold(),
         report::label(QStringLiteral("QRLabelAluno"), QStringLiteral("Aluno"))
             .at(kAluno, 12, 80)
             .bold(),
         report::label(QStringLiteral("QRLabelIngresso"), QStringLiteral("Ingresso"))
             .at(kIngresso, 12, 20)
             .bold(),
         report::label(QStringLiteral("QRLabelSituacao")).at(kSituacao, 12, w - kSituacao).bold()});
    detail = report::band(
        QStringLiteral("DetailBand1"), report::BandKind::Detail, 5,
        {report::shape(QStringLiteral("QRShapeFundo"), report::ShapeKind::Rectangle).at(0, 0, w, 5),
         report::expression(QStringLiteral("QRExprSeq"), [this] { return QString::number(m_seq); })
             .at(0, 0.5, 10),
         report::dataField(QStringLiteral("QRDBTextCartao"), QStringLiteral("CodPessoa"))
             .at(kCartao, 0.5, 18),
         report::dataField(QStringLiteral("QRDBTextAluno"), QStringLiteral("NomePessoa"))
             .at(kAluno, 0.5, 80),
         report::dataField(QStringLiteral("QRDBTextIngresso"), QStringLiteral("DataIngresso"))
             .at(kIngresso, 0.5, 20)
             .format(kDataBr),
         report::expression(QStringLiteral("QRExprSituacao"), [this] {
             return Situacao();
         }).at(kSituacao, 0.5, w - kSituacao)});
    // The shade is decided before the count goes up, so the first row is plain, the second shaded,
    // and so on. Unlike m_seq, m_impressas is not reset by the group footer: after a group of
    // three rows the next group starts shaded.
    detail->beforePrint = [this](report::Band& b, bool&) {
        report::Control& fundo = *b.control(QStringLiteral("QRShapeFundo"));
        fundo.visible = m_impressas % 2 == 1;
        fundo.fill = QColor(0xEB, 0xEB, 0xE9);
        ++m_impressas;
        ++m_seq;
    };
    // The header has no height because the column header already shows the organ and level. The
    // group is there for its break, its new page and its footer; the new page lets the column
    // header change along with the group.
    auto grupo = report::band(QStringLiteral("QRGroup1"), report::BandKind::GroupHeader, 0);
    grupo->newPage = true;
    // OutroPrograma leaves the level out, since its rows mix levels and would otherwise split the
    // single group. Special students have an empty level, so they break by organ alone.
    grupo->breakValue = [this] {
        QString valor = Query1.field(QStringLiteral("NomeOrgao")).asString();
        if (m_opcoes.categoria != Categoria::OutroPrograma)
            valor += Query1.field(QStringLiteral("NomeNivelCursoPG")).asString();
        return QVariant(valor);
    };
    // Made before the footer because the count is placed from the end of this caption.
    const report::Control total =
        report::label(QStringLiteral("QRLabelTotal"), QStringLiteral("Total de Alunos:"))
            .at(kAluno, 1.5)
            .bold();
    // After a group's last row m_seq equals its number of rows, so it doubles as the total. It may
    // return to 0 only once the footer has printed: a group of three shows 1, 2, 3 and a total of
    // 3, and the next starts again at 1.
    grupo->footer =
        report::band(QStringLiteral("QRBand2"), report::BandKind::GroupFooter, 7,
                     {total, report::expression(QStringLiteral("QRExprTotal"),
                                                [this] { return QString::number(m_seq); })
                                 .at(report::afterCaption(total), 1.5, 20)
                                 .bold()});
    // Every group numbers its rows from 1.
    grupo->footer->afterPrint = [this](report::Band&) { m_seq = 0; };
    groups.push_back(grupo);
}

bool TRelGeralAlunos::InicializaRelatorio(const OpcoesResumo& opcoes, bool mostraDetalhe)
{
    // The group break and Situacao look at the stored category while printing, so it has to match
    // the statement opened below.
    m_opcoes = opcoes;
    m_seq = 0;
    DefineTituloRelatorio(QStringLiteral("Alunos ") + NomeCategoria(opcoes.categoria) +
                          QStringLiteral(" em ") + QString::number(opcoes.ano));
    detail->visible = mostraDetalhe;
    // Only the column titles go with the rows; the organ and level lines keep heading each group.
    for (const char* n :
         {"QRLabelSeq", "QRLabelCartao", "QRLabelAluno", "QRLabelIngresso", "QRLabelSituacao"})
        columnHeader->control(QLatin1String(n))->visible = mostraDetalhe;
    // Stays empty for DestePrograma and TotalGeral, for which Situacao also returns nothing.
    QString titulo;
    switch (opcoes.categoria) {
    case Categoria::Ingressantes:
    case Categoria::Matriculados:
        titulo = QStringLiteral("Situação");
        break;
    case Categoria::Titulados:
        titulo = QStringLiteral("Data de Defesa");
        break;
    case Categoria::Homologados:
        titulo = QStringLiteral("Data de Homologação");
        break;
    case Categoria::Evasoes:
        titulo = QStringLiteral("Situação corrente em 31/12/") + QString::number(opcoes.ano);
        break;
    case Categoria::Especiais:
        titulo = QStringLiteral("Data de Saída");
        break;
    case Categoria::OutroPrograma:
        titulo = QStringLiteral("Programa");
        break;
    default:
        break;
    }
    columnHeader->control(QStringLiteral("QRLabelSituacao"))->text = titulo;
    if (opcoes.categoria == Categoria::OutroPrograma) {
        // One group: no level line.
        columnHeader->control(QStringLiteral("QRDBTextNivel"))->visible = false;
        // The titles move up from 12 to 7 and the band shrinks from 17 to 12. The test against 10
        // spares the organ's line and also keeps a second run from moving the titles again, as 7
        // no longer passes it.
        columnHeader->height = kCabecalhoColunas - 5;
        for (report::Control& c : columnHeader->controls)
            if (c.rect.top() > 10)
                c.rect.moveTop(c.rect.top() - 5);
    }
    const db::Statement s = Sql(opcoes);
    Query1.close();
    Query1.setSql(s.sql);
    // Walks the names in the text, not the map, so parameters the category does not use are never
    // set.
    for (const QString& nome : db::placeholderNames(s.sql))
        Query1.setParam(nome, s.params.value(nome));
    Query1.open();
    return !Query1.isEmpty();
}

// Switches each title together with its field, so that no heading is left over an empty column or
// the reverse.
void TRelGeralAlunos::Opcoes(bool cartao, bool nome, bool ingresso, bool situacao)
{
    const auto mostra = [this](const char* titulo, const char* campo, bool ligado) {
        columnHeader->control(QLatin1String(titulo))->visible = ligado;
        detail->control(QLatin1String(campo))->visible = ligado;
    };
    mostra("QRLabelCartao", "QRDBTextCartao", cartao);
    mostra("QRLabelAluno", "QRDBTextAluno", nome);
    mostra("QRLabelIngresso", "QRDBTextIngresso", ingresso);
    mostra("QRLabelSituacao", "QRExprSituacao", situacao);
    m_situacao = situacao;
    // moveLeft keeps the width of 80, so the name then runs from 12 to 92 and the admission column
    // stays at 114.
    if (!cartao) {
        // The name takes the card's place.
        columnHeader->control(QStringLiteral("QRLabelAluno"))->rect.moveLeft(kCartao);
        detail->control(QStringLiteral("QRDBTextAluno"))->rect.moveLeft(kCartao);
    }
}

// Composes the text from the current row of Query1, so it is only meaningful while the dataset
// stands on a row. The cases follow the columns that Sql fills for each category.
QString TRelGeralAlunos::Situacao()
{
    if (!m_situacao)
        return {};
    const QString nome = Query1.field(QStringLiteral("NomeRegistroAluno")).asString();
    const QDate data = Query1.field(QStringLiteral("DataInicio")).asDate();
    const QString dataBr = data.isValid() ? data.toString(kDataBr) : QString();
    switch (m_opcoes.categoria) {
    // Without a name the date is dropped too, so no lone dash is printed.
    case Categoria::Ingressantes:
        return nome.isEmpty() ? QString() : nome + QStringLiteral(" - ") + dataBr;
    // The name has a fallback in the statement but the date does not: a row may read "05/03/2004 -
    // Matriculado" or just "Matriculado".
    case Categoria::Matriculados:
        return dataBr.isEmpty() ? nome : dataBr + QStringLiteral(" - ") + nome;
    case Categoria::Titulados:
    case Categoria::Homologados:
        return Query1.field(QStringLiteral("AmbitoCurso")).asString() == QLatin1String("I")
                   ? dataBr + QStringLiteral(" - Aluno InterInstitucional")
                   : dataBr;
    case Categoria::Evasoes:
        return dataBr + QStringLiteral(" - ") + nome;
    // Shows the end of the bond, which Sql returns as DataSaida; a bond without an end date leaves
    // the column blank.
    case Categoria::Especiais: {
        const QDate fim = Query1.field(QStringLiteral("DataSaida")).asDate();
        return fim.isValid() ? fim.toString(kDataBr) : QString();
    }
    case Categoria::OutroPrograma:
        return nome;
    default:
        return {};
    }
}

} // namespace relgeral
