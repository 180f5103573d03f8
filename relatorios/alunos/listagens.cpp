/*
 * Builds the printed lists of active and non-active students by course, program or special
 * enrolment, and the SQL behind them. A report's constructor lays out its bands through
 * MontaAgrupado, for one sorted query, or MontaMestreDetalhe, for a master query whose lines are
 * fetched per course or unit. The program reports then need their InicializaRelatorio method,
 * which binds unit and dates and opens the queries, before they print. The two single-course
 * reports start with a line query that has no text, which the texts from listas fit. Row colour,
 * CPF choice and last opened key are shared state of TRelListaAlunos.
 */
#include "relatorios/alunos/listagens.h"

#include "frame/diversasutils.h"
#include "platform/db/clock.h"
#include "platform/report/builders.h"
#include "relatorios/alunos/texto.h"

namespace relalunos {

namespace {

const QColor kBranco(255, 255, 255);
// 15461353: red 233, green 235, blue 235.
const QColor kCinza(233, 235, 235);
// Both the height of a listing line and the step between the lines of the heading.
constexpr double kLinhaListagem = 5;

// The courses of a program's unit, with the heading's names; extra narrows them.
QString cursosDoPrograma(const QString& parametro, const QString& extra)
{
    // parametro is the bare name, so pcodprog gives C.CodOrgao = :pcodprog, and extra is empty or
    // begins with AND. Program and reference unit come by LEFT JOIN, so a course lacking either
    // stays in the list, at worst without NomeOrgao; the course name and the level are inner joins
    // and would drop it.
    return QStringLiteral(
               "SELECT C.CodCurso, C.CodOrgao, CU.NomeCurso, NC.CodNivelCursoPG, "
               "Upper(NC.NomeNivelCursoPG) AS NomeNivelCursoPG, Upper(O.NomeOrgao) AS "
               "NomePrograma, CASE WHEN PPG.IndicadorMultidisciplinar = 'S' THEN '' ELSE "
               "Upper(OREF.NomeOrgao) END AS NomeOrgao "
               "FROM CURSOPG C "
               "JOIN CURSOQORVA CU ON CU.CodCurso = C.CodCurso "
               "JOIN NIVELCURSOPG NC ON NC.CodNivelCursoPG = C.CodNivelCursoPG "
               "JOIN ADMINI.ORGAO O ON O.CodOrgao = C.CodOrgao "
               "LEFT JOIN PROGRAMAPG PPG ON PPG.CodPrograma = C.CodPrograma "
               "LEFT JOIN ADMINI.ORGAO OREF ON OREF.CodOrgao = O.CodOrgaoReferencia "
               "WHERE C.CodOrgao = :%1 AND NC.AmbitoNivelCursoPG = 'S' %2 "
               "ORDER BY C.CodOrgao, C.CodCurso, NC.CodNivelCursoPG")
        .arg(parametro, extra);
}

// A course that has a link meeting the condition (on the view, alias APG).
QString comAluno(const QString& condicao)
{
    // EXISTS keeps a course to one row however many links match, where a join would repeat the
    // course for each student. The leading AND lets the result go straight in as the extra of
    // cursosDoPrograma.
    return QStringLiteral("AND EXISTS (SELECT 1 FROM ALUNOPG APG WHERE APG.CodCurso = "
                          "C.CodCurso AND %1)")
        .arg(condicao);
}

// The non-active links of :CodCurso meeting the condition (alias A), with
// their count.
QString naoAtivosDoCurso(const QString& condicao)
{
    // condicao is empty or begins with AND. The finished text fills both places of %1 below: the
    // inner SELECT declares its own A, which hides the outer one, so the count covers the whole
    // course and not the current student. Each line therefore carries the same QtdAlunos.
    const QString c =
        QStringLiteral("A.CodCurso = :CodCurso AND A.DataSaida IS NOT NULL ") + condicao;
    return QStringLiteral("SELECT DISTINCT P.NomePessoa, A.DataIngresso, A.DataSaida, "
                          "A.CodPessoa, (SELECT COUNT(*) FROM ALUNOPG A WHERE %1) AS QtdAlunos "
                          "FROM ALUNOPG A JOIN ADMINI.v_PESSOA P ON P.CodPessoa = A.CodPessoa "
                          "WHERE %1 ORDER BY P.NomePessoa")
        .arg(c);
}

// A unit with its program's name and the name of the unit above it; a
// multidisciplinary program stands under none.
QString unidade(const QString& parametro)
{
    // The name above comes from CodOrgaoHierarquicamSuperior here, whereas cursosDoPrograma
    // follows CodOrgaoReferencia. The LEFT JOINs keep the unit even with no program or no unit
    // above it, which matters because this is the master row: without it there is no key to fetch
    // the lines by.
    return QStringLiteral("SELECT Upper(O.NomeOrgao) AS NomePrograma, CASE WHEN "
                          "PPG.IndicadorMultidisciplinar = 'S' THEN '' ELSE OSUP.NomeOrgao END "
                          "AS NomeOrgao, O.CodOrgao FROM ADMINI.ORGAO O "
                          "LEFT JOIN PROGRAMAPG PPG ON PPG.CodOrgao = O.CodOrgao "
                          "LEFT JOIN ADMINI.ORGAO OSUP ON OSUP.CodOrgao = "
                          "O.CodOrgaoHierarquicamSuperior WHERE O.CodOrgao = :%1")
        .arg(parametro);
}

// The special enrolments of bond '1' of :CodOrgao under the condition.
QString especiais(const QString& colunas, const QString& condicao, const QString& contagem)
{
    // colunas are the fields to show, condicao picks the lines and contagem is the count's own
    // condition. The inner SELECT declares its own A and P, so contagem may use either alias. The
    // slots are joined by AND, so a condition with an OR needs its own brackets, and one that
    // restricts nothing is written 1 = 1.
    return QStringLiteral("SELECT DISTINCT P.NomePessoa, P.CodPessoa, %1, P.CPF, (SELECT "
                          "COUNT(*) FROM ALUNODISCIPLINAPG A JOIN ADMINI.v_PESSOA P ON "
                          "P.CodPessoa = A.CodPessoa WHERE A.CodOrgao = :CodOrgao AND %3) AS "
                          "QtdAluno FROM ALUNODISCIPLINAPG A JOIN ADMINI.v_PESSOA P ON "
                          "P.CodPessoa = A.CodPessoa WHERE %2 AND A.CodTipoVinculo = '1' AND "
                          "A.CodOrgao = :CodOrgao ORDER BY P.NomePessoa")
        .arg(colunas, condicao, contagem);
}

// The special enrolments of the unit :CodProg under the condition, one
// query with the heading's names and the count.
QString especiaisDaUnidade(const QString& colunas, const QString& condicao, const QString& contagem)
{
    // colunas sits right after A.DataInicio, so it is empty or begins with a comma, as in ",
    // A.DataFim". condicao follows an AND and needs brackets around an OR. contagem should keep to
    // the alias A, the one table its SELECT reads. When it is empty the query has no QtdAlunos,
    // and the heading has to count the lines with Linhas.
    return QStringLiteral(
               "SELECT DISTINCT P.NomePessoa, A.DataInicio%1, Upper(O.NomeOrgao) AS "
               "NomePrograma, CASE WHEN PPG.IndicadorMultidisciplinar = 'S' THEN '' ELSE "
               "Upper(OREF.NomeOrgao) END AS NomeOrgao, O.CodOrgao%3 "
               "FROM ALUNODISCIPLINAPG A JOIN ADMINI.v_PESSOA P ON P.CodPessoa = A.CodPessoa "
               "JOIN ADMINI.ORGAO O ON O.CodOrgao = A.CodOrgao "
               "LEFT JOIN PROGRAMAPG PPG ON PPG.CodOrgao = O.CodOrgao "
               "LEFT JOIN ADMINI.ORGAO OREF ON OREF.CodOrgao = O.CodOrgaoReferencia "
               "WHERE O.CodOrgao = :CodProg AND %2 ORDER BY P.NomePessoa")
        .arg(colunas, condicao,
             contagem.isEmpty()
                 ? QString()
                 : QStringLiteral(", (SELECT COUNT(*) FROM ALUNODISCIPLINAPG A WHERE A.CodOrgao "
                                  "= :CodProg AND %1) AS QtdAlunos")
                       .arg(contagem));
}

} // namespace

// Subclasses add their bands after this constructor has finished, so the shape and the CPF title
// are looked up by name at the start of a run, and either may be absent.
TRelListaAlunos::TRelListaAlunos(QSqlDatabase database, const char* titulo, QObject* parent)
    : TRelatorioPadraoQorva(database, parent)
{
    MostraTotalPaginas = true;
    firstPageHeader = true;
    printIfEmpty = true;
    DefineTituloRelatorio(u8(titulo));
    // Each preview starts again at white, with the CPF column as asked now.
    beforeRun = [this] {
        ContadorLinhas = 0;
        // Forgetting the last opened key makes the next run fetch the lines again. Otherwise a
        // second preview that starts at the same course with new dates would find its key
        // unchanged and print the old lines.
        m_chaveAberta = QVariant();
        if (report::Control* fundo = control(QStringLiteral("QRShapeFundo")))
            fundo->fill = kBranco;
        // This hides only the title; the expression built in linha empties the values by the same
        // flag.
        if (report::Control* cpf = control(QStringLiteral("QRLabelCPF")))
            cpf->text = ImprimeCPF ? QStringLiteral("CPF") : QString();
    };
}

// The program reports bind this as :hoje, so what counts as active follows the application's clock
// and not the date of the database server.
QDate TRelListaAlunos::Hoje() const
{
    return db::Clock::instance().today();
}

// Returns a reader, not a value: constructors call this while the queries are still closed, and
// the field is read when the heading prints. A closed or empty data set gives an empty text. ds is
// held by reference and campo as a bare pointer, so the first must be a member of the report and
// the second a literal.
std::function<QString()> TRelListaAlunos::Campo(db::DataSet& ds, const char* campo)
{
    return [&ds, campo] {
        return ds.isActive() && !ds.isEmpty() ? ds.field(QLatin1String(campo)).asString()
                                              : QString();
    };
}

// Counts the fetched rows for headings whose query has no count column; a closed data set gives 0
// and is not asked for its count.
std::function<QString()> TRelListaAlunos::Linhas(db::DataSet& ds)
{
    return [&ds] { return QString::number(ds.isActive() ? ds.recordCount() : 0); };
}

// The parity of the counter gives the colour: 0 is white, 1 grey, 2 white again. The counter runs
// on from one course to the next, so a course may begin in grey. The band must hold QRShapeFundo,
// as those made by linha do.
void TRelListaAlunos::pinta(report::Band& band)
{
    band.control(QStringLiteral("QRShapeFundo"))->fill = ContadorLinhas % 2 == 0 ? kBranco : kCinza;
    ++ContadorLinhas;
}

// A CPF column gets the fixed name QRLabelCPF whatever its nome says, because beforeRun finds the
// title by that name to show or empty it.
std::shared_ptr<report::Band> TRelListaAlunos::titulos(std::initializer_list<Coluna> colunas)
{
    auto b = report::band(QStringLiteral("ColumnHeaderAlunos"), report::BandKind::Child, 6);
    for (const Coluna& c : colunas) {
        const bool cpf = c.tipo == Tipo::Cpf || c.tipo == Tipo::CpfZeros;
        b->add(report::label(cpf ? QStringLiteral("QRLabelCPF")
                                 : QStringLiteral("QRLabel") + QLatin1String(c.nome),
                             u8(c.titulo))
                   .at(c.x, 1, c.largura)
                   .bold());
    }
    b->add(report::line(QStringLiteral("QRShapeTitulos"), 0, 5.5, printableWidth()));
    return b;
}

std::shared_ptr<report::Band> TRelListaAlunos::linha(db::DataSet& fonte,
                                                     std::initializer_list<Coluna> colunas,
                                                     const QString& nome, report::BandKind tipo)
{
    auto b = report::band(nome, tipo, kLinhaListagem);
    // The shape spans the whole line under a fixed name, by which beforeRun and pinta find it to
    // change its fill.
    report::Control fundo =
        report::shape(QStringLiteral("QRShapeFundo"), report::ShapeKind::Rectangle)
            .at(0, 0, printableWidth(), kLinhaListagem);
    fundo.fill = kBranco;
    b->add(fundo);
    for (const Coluna& c : colunas) {
        const QString n = QStringLiteral("QRDBText") + QLatin1String(c.nome);
        switch (c.tipo) {
        case Tipo::Texto:
            b->add(report::dataField(n, QLatin1String(c.campo)).at(c.x, 0.5, c.largura));
            break;
        case Tipo::Data:
            b->add(report::dataField(n, QLatin1String(c.campo))
                       .at(c.x, 0.5, c.largura)
                       .format(QStringLiteral("dd/MM/yyyy")));
            break;
        case Tipo::Cpf:
        case Tipo::CpfZeros: {
            const bool zeros = c.tipo == Tipo::CpfZeros;
            // The expression outlives colunas, whose array ends with the caller's statement, so
            // the field name and the padding choice are copied out here instead of capturing c.
            // ImprimeCPF and the field are read again for each line.
            const char* campo = c.campo;
            b->add(report::expression(QStringLiteral("QRExprCPF"), [this, &fonte, campo, zeros] {
                       if (!ImprimeCPF)
                           return QString();
                       const QString v = fonte.field(QLatin1String(campo)).asString();
                       return zeros ? frame::CompletaComZeros(v) : v;
                   }).at(c.x, 0.5, c.largura));
            break;
        }
        }
    }
    // Painting after the line sets the fill for the next one. The first line then keeps the white
    // from beforeRun, counter 0 picks white again for the second, and grey first shows on the
    // third; painting before the line makes the second one grey already. The choice is made as the
    // band is built, so a later change of m_corDepois has no effect on it.
    if (m_corDepois)
        b->afterPrint = [this](report::Band& band) { pinta(band); };
    else
        b->beforePrint = [this](report::Band& band, bool&) { pinta(band); };
    return b;
}

void TRelListaAlunos::montaCabecalho(db::DataSet& fonte, const QString& chave,
                                     const Cabecalho& cabecalho,
                                     std::initializer_list<Coluna> colunas, bool titulosNoGrupo)
{
    auto grupo = report::band(QStringLiteral("GroupHeaderCurso"), report::BandKind::GroupHeader, 0);
    double y = 1;
    // The table points into cabecalho and is used only during this call. A reader given as nullptr
    // is skipped and takes no height, which is how the special enrolment lists go without course
    // and level.
    const std::pair<const char*, const std::function<QString()>*> linhas[] = {
        {"Orgao", &cabecalho.orgao},
        {"Programa", &cabecalho.programa},
        {"Curso", &cabecalho.curso},
        {"Nivel", &cabecalho.nivel}};
    const double w = printableWidth();
    for (const auto& [nome, valor] : linhas) {
        if (!*valor)
            continue;
        grupo->add(report::expression(QStringLiteral("QRExpr") + QLatin1String(nome), *valor)
                       .at(0, y, w)
                       .bold());
        y += kLinhaListagem;
    }
    grupo->add(report::label(QStringLiteral("QRLabelNumero"), u8("Número de Alunos:")).at(0, y));
    // The count starts 2 past the measured end of its label, so a change of the label text has to
    // be made in both places.
    grupo->add(report::expression(QStringLiteral("QRExprNumero"), cabecalho.quantidade)
                   .at(report::textWidth({}, u8("Número de Alunos:")) + 2, y, 30));
    // With all four lines y goes 1, 6, 11, 16 and ends at 21, giving a height of 27; with only
    // unit and program it ends at 11, giving 17.
    grupo->height = y + kLinhaListagem + 1;
    grupo->newPage = true;
    // A change of this value starts a new heading on a new page, so rows with the same key must
    // come together. chave is copied because the function is called long after this method
    // returns.
    grupo->breakValue = [&fonte, chave] { return fonte.field(chave).value(); };
    // A grouped report carries its column titles under the heading; MontaMestreDetalhe passes
    // false and puts them on its sub-detail instead.
    if (titulosNoGrupo)
        grupo->child = titulos(colunas);
    groups.push_back(grupo);
}

// The names come from the master row but the count from the lines, where QtdAlunos is a column
// repeated on each row. It is right only once the lines of the current course are open, which
// MontaMestreDetalhe sees to before the heading prints.
TRelListaAlunos::Cabecalho TRelListaAlunos::CabecalhoCurso(db::DataSet& mestre, db::DataSet& alunos)
{
    return {Campo(mestre, "NomeOrgao"), Campo(mestre, "NomePrograma"), Campo(mestre, "NomeCurso"),
            Campo(mestre, "NomeNivelCursoPG"), [q = Campo(alunos, "QtdAlunos")] {
                // A course without lines counts none.
                const QString n = q();
                return n.isEmpty() ? QStringLiteral("0") : n;
            }};
}

// Shared layout of the three dated lists of special students who left. linhas must supply
// CodOrgao, DataFim and QtdAlunos, as the queries from naeDatas do. These are filtered to one
// unit, so the key does not change and there is one heading.
void TRelListaAlunos::MontaNaoAtivosEspeciais(db::QueryDataSet& linhas)
{
    MontaAgrupado(linhas, QStringLiteral("CodOrgao"),
                  {Campo(linhas, "NomeOrgao"), Campo(linhas, "NomePrograma"), nullptr, nullptr,
                   Campo(linhas, "QtdAlunos")},
                  {{"Ingresso", "Ingresso", "DataInicio", 0, 20, Tipo::Data},
                   {"Nome", "Nome do Aluno", "NomePessoa", 22, 110},
                   {"Saida", "Data de Saída", "DataFim", 134, 20, Tipo::Data}});
}

// One query feeds heading and lines alike, so it must be sorted by chave first; otherwise the same
// course would get several headings.
void TRelListaAlunos::MontaAgrupado(db::QueryDataSet& linhas, const QString& chave,
                                    Cabecalho cabecalho, std::initializer_list<Coluna> colunas)
{
    dataSet = &linhas;
    montaCabecalho(linhas, chave, cabecalho, colunas, true);
    detail = linha(linhas, colunas, QStringLiteral("DetailBand1"), report::BandKind::Detail);
}

void TRelListaAlunos::MontaMestreDetalhe(db::QueryDataSet& mestre, db::QueryDataSet& linhas,
                                         const QString& chave, const QString& parametro,
                                         Cabecalho cabecalho, std::initializer_list<Coluna> colunas)
{
    dataSet = &mestre;
    // Heading and sub-detail both call this for the same master row. The heading's call fetches
    // the lines, and the second finds the key unchanged and returns, which saves a query and keeps
    // the position in the lines. Only parametro is set here, so dates bound earlier by the
    // report's InicializaRelatorio method stay in force from course to course.
    m_abreDetalhe = [this, &mestre, &linhas, chave, parametro] {
        const QVariant k = mestre.field(chave).value();
        if (linhas.isActive() && k == m_chaveAberta)
            return;
        linhas.close();
        linhas.setParam(parametro, k);
        linhas.open();
        // Recorded after opening, so the key describes lines that are really open; while they are
        // closed the test above fetches them whatever the key says.
        m_chaveAberta = k;
    };
    montaCabecalho(mestre, chave, cabecalho, colunas, false);
    // The count of the heading comes from the course's lines.
    groups.back()->beforePrint = [this](report::Band&, bool&) { m_abreDetalhe(); };
    auto alunos =
        linha(linhas, colunas, QStringLiteral("SubDetailAlunos"), report::BandKind::SubDetail);
    alunos->dataSet = &linhas;
    // Needed besides the heading's call so that the lines match the master row even if no new
    // heading is printed for it.
    alunos->masterRow = [this] { m_abreDetalhe(); };
    alunos->header = titulos(colunas);
    subDetails.push_back(alunos);
}

// Course lists ---------------------------------------------------------------

namespace {

// %1 is the name of the level parameter, which differs between the two reports that use this. The
// unit above is an inner join, so a unit without one gives no row and leaves the heading names
// empty. Unit and level alone may match several courses; ComCurso can narrow the text to one.
const char* const kProgramaCurso =
    "SELECT Upper(O.NomeOrgao) AS NomePrograma, Upper(OREF.NomeOrgao) AS NomeOrgao, "
    "NC.NomeNivelCursoPG, NC.CodNivelCursoPG, C.CodOrgao, C.CodCurso, CU.NomeCurso "
    "FROM ADMINI.ORGAO O, ADMINI.ORGAO OREF, CURSOPG C, NIVELCURSOPG NC, CURSOQORVA CU "
    "WHERE C.CodOrgao = :pcodorgao AND C.CodNivelCursoPG = :%1 "
    "AND OREF.CodOrgao = O.CodOrgaoHierarquicamSuperior AND C.CodCurso = CU.CodCurso "
    "AND C.CodNivelCursoPG = NC.CodNivelCursoPG AND C.CodOrgao = O.CodOrgao "
    "AND NC.AmbitoNivelCursoPG = 'S'";

} // namespace

// QueryTudoAA starts without a text and must be given one that yields DataIngresso, CodPessoa,
// NomePessoa and CPF, as listas::AtivosCurso and listas::AtivosIngresso do. The heading reads
// QueryPrograma, a separate query that has to be opened as well or the names print empty.
TRelatorioAtivos::TRelatorioAtivos(QSqlDatabase database, QObject* parent)
    : TRelListaAlunos(database, "Alunos Ativos", parent), QueryTudoAA(database),
      QueryPrograma(database, QString::fromLatin1(kProgramaCurso).arg(QLatin1String("pnivelcurso")))
{
    setObjectName(QStringLiteral("RelatorioAtivos"));
    // The CodPessoa key does not last: breakValue is replaced below by a constant. Left in force,
    // it would give each student a heading and a page.
    MontaAgrupado(QueryTudoAA, QStringLiteral("CodPessoa"),
                  {Campo(QueryPrograma, "NomeOrgao"), Campo(QueryPrograma, "NomePrograma"),
                   Campo(QueryPrograma, "NomeCurso"), Campo(QueryPrograma, "NomeNivelCursoPG"),
                   Linhas(QueryTudoAA)},
                  {{"Ingresso", "Ingresso", "DataIngresso", 0, 20, Tipo::Data},
                   {"Cartao", "Cartão", "CodPessoa", 22, 18},
                   {"Nome", "Nome do Aluno", "NomePessoa", 42, 110},
                   {"CPF", "CPF", "CPF", 155, 30, Tipo::CpfZeros}});
    // One course: one heading.
    groups.front()->breakValue = [] { return QVariant(); };
}

// Three queries have to be open before printing: the lines, the unit's own name for the first
// heading line, and program, course and level. The line query needs DataSaida besides the active
// list's fields, and the texts of listas::NaoAtivos supply it.
TRelatorioNaoAtivos::TRelatorioNaoAtivos(QSqlDatabase database, QObject* parent)
    : TRelListaAlunos(database, "Alunos Não Ativos", parent), QueryTudoNA(database),
      QueryOrgaoNA(database, QStringLiteral("SELECT Upper(NomeOrgao) AS NomeOrgao, O.CodOrgao "
                                            "FROM ADMINI.ORGAO O WHERE O.CodOrgao = :pcodorgao")),
      QueryProgNA(database, QString::fromLatin1(kProgramaCurso).arg(QLatin1String("nivel")))
{
    setObjectName(QStringLiteral("RelatorioNaoAtivos"));
    MontaAgrupado(QueryTudoNA, QStringLiteral("CodPessoa"),
                  {Campo(QueryOrgaoNA, "NomeOrgao"), Campo(QueryProgNA, "NomePrograma"),
                   Campo(QueryProgNA, "NomeCurso"), Campo(QueryProgNA, "NomeNivelCursoPG"),
                   Linhas(QueryTudoNA)},
                  {{"Ingresso", "Ingresso", "DataIngresso", 0, 20, Tipo::Data},
                   {"Cartao", "Cartão", "CodPessoa", 22, 18},
                   {"Nome", "Nome do Aluno", "NomePessoa", 42, 90},
                   {"Saida", "Saída", "DataSaida", 134, 20, Tipo::Data},
                   {"CPF", "CPF", "CPF", 156, 30, Tipo::CpfZeros}});
    groups.front()->breakValue = [] { return QVariant(); };
}

namespace listas {

namespace {

// %1 stands before the first column and takes DISTINCT or nothing; %2 takes further conditions,
// each beginning with AND. Both are filled in a single call, since filling one at a time would put
// the first text given into %1.
const char* const kNaoAtivos =
    "SELECT %1P.NomePessoa, P.CodPessoa, A.DataIngresso, A.DataSaida, P.CPF "
    "FROM ADMINI.v_PESSOA P, ALUNOPG A WHERE P.CodPessoa = A.CodPessoa "
    "AND A.DataSaida IS NOT NULL AND A.CodCurso = :pcodcur %2 ORDER BY NomePessoa";

} // namespace

// Needs :hoje and :pcodcur. The comparison is strict: a student whose leave date is 10 May is
// still listed on 9 May but not on the 10th. The join to the level means that a course outside
// scope 'S' gives no lines.
QString AtivosCurso()
{
    return QStringLiteral(
        "SELECT P.NomePessoa, P.CodPessoa, A.DataIngresso, C.NomeCurso, "
        "Upper(NC.NomeNivelCursoPG) AS NomeNivelCursoPG, P.CPF "
        "FROM ADMINI.v_PESSOA P, ALUNOPG A, CURSOPG CPG, CURSOQORVA C, NIVELCURSOPG NC "
        "WHERE P.CodPessoa = A.CodPessoa AND (A.DataSaida IS NULL OR A.DataSaida > :hoje) "
        "AND A.CodCurso = :pcodcur AND A.CodCurso = CPG.CodCurso "
        "AND NC.CodNivelCursoPG = CPG.CodNivelCursoPG AND NC.AmbitoNivelCursoPG = 'S' "
        "AND CPG.CodCurso = C.CodCurso ORDER BY NomePessoa");
}

// In spite of its name, :dsaida is the end of the ingress range that begins at :ding. Both limits
// are included.
QString AtivosIngresso()
{
    return QStringLiteral(
        "SELECT P.NomePessoa, P.CodPessoa, A.DataIngresso, P.CPF "
        "FROM ADMINI.v_PESSOA P, ALUNOPG A WHERE P.CodPessoa = A.CodPessoa "
        "AND (A.DataSaida IS NULL OR A.DataSaida > :hoje) AND A.CodCurso = :pcodcur "
        "AND A.DataIngresso BETWEEN :ding AND :dsaida ORDER BY NomePessoa");
}

// The caller must bind what the chosen list uses, and the same names change meaning: :ding and
// :dsaida limit the leave date in lists 1 and 3 but the ingress date in 2 and 5. List 1 adds :dini
// and :dfim for the ingress. Another number, 4 included, gives the whole course with no dates to
// bind.
QString NaoAtivos(int lista)
{
    const QString n = QString::fromLatin1(kNaoAtivos);
    switch (lista) {
    case 1:
        return n.arg(QString(), QStringLiteral("AND A.DataSaida BETWEEN :ding AND :dsaida "
                                               "AND A.DataIngresso BETWEEN :dini AND :dfim"));
    case 2:
        return n.arg(QString(), QStringLiteral("AND A.DataIngresso BETWEEN :ding AND :dsaida"));
    case 3:
        return n.arg(QString(), QStringLiteral("AND A.DataSaida BETWEEN :ding AND :dsaida"));
    case 5:
        return n.arg(QStringLiteral("DISTINCT "),
                     QStringLiteral("AND A.DataIngresso BETWEEN :ding AND :dsaida"));
    default:
        return n.arg(QString(), QString());
    }
}

// Appends at the very end, so cabecalho must finish inside its WHERE clause, with no ORDER BY, and
// have a table under the alias C, as kProgramaCurso does.
QString ComCurso(const QString& cabecalho)
{
    return cabecalho + QStringLiteral(" AND C.CodCurso = :pcodcur");
}

// With pelosCursos the course must belong to the unit, or no row comes back. Without it the course
// is found by its code alone and is shown under the chosen unit even if it belongs to another.
QString CabecalhoPrograma(bool pelosCursos)
{
    // The chosen course and its level under the unit's program.
    return QStringLiteral("SELECT Upper(O.NomeOrgao) AS NomePrograma, CU.NomeCurso, "
                          "NC.NomeNivelCursoPG FROM ADMINI.ORGAO O, PROGRAMAPG P, "
                          "NIVELCURSOPG NC, CURSOPG C, CURSOQORVA CU WHERE P.CodOrgao = "
                          ":pcodorgao AND O.CodOrgao = P.CodOrgao AND C.CodCurso = :pcodcur "
                          "AND NC.CodNivelCursoPG = C.CodNivelCursoPG AND "
                          "NC.AmbitoNivelCursoPG = 'S'%1 AND C.CodCurso = CU.CodCurso")
        .arg(pelosCursos ? QStringLiteral(" AND C.CodOrgao = O.CodOrgao") : QString());
}

} // namespace listas

// Program lists --------------------------------------------------------------

namespace {

// Closing first makes a repeated call run the query again with the new values instead of keeping
// the rows of the last one. Each parameter the query needs must be in the list or already set.
void abre(db::QueryDataSet& q, std::initializer_list<std::pair<const char*, QVariant>> params)
{
    q.close();
    for (const auto& [nome, valor] : params)
        q.setParam(QLatin1String(nome), valor);
    q.open();
}

} // namespace

// One query gives headings, count and lines. The count has its own alias A2 and is tied to the
// outer C.CodCurso, so it is the total of the line's course. The inner join to ALUNOPG means that
// a course without active students gets no heading at all, unlike the master and detail reports,
// which can print one with 0.
TQRRelProgAtivos::TQRRelProgAtivos(QSqlDatabase database, QObject* parent)
    : TRelListaAlunos(database, "Alunos Ativos", parent),
      QueryProgAA(
          database,
          QStringLiteral(
              "SELECT Upper(O.NomeOrgao) AS NomePrograma, CASE WHEN "
              "PPG.IndicadorMultidisciplinar = 'S' THEN '' ELSE Upper(OREF.NomeOrgao) END AS "
              "NomeOrgao, Upper(NC.NomeNivelCursoPG) AS NomeNivelCursoPG, CU.NomeCurso, "
              "C.CodCurso, (SELECT COUNT(*) FROM ALUNOPG A2 WHERE (A2.DataSaida IS NULL OR "
              "A2.DataSaida > :hoje) AND A2.CodCurso = C.CodCurso) AS QtdAlunos, "
              "P.NomePessoa, A.DataIngresso, P.CodPessoa, P.CPF "
              "FROM CURSOPG C JOIN ADMINI.ORGAO O ON O.CodOrgao = C.CodOrgao "
              "LEFT JOIN ADMINI.ORGAO OREF ON OREF.CodOrgao = O.CodOrgaoReferencia "
              "LEFT JOIN PROGRAMAPG PPG ON PPG.CodPrograma = C.CodPrograma "
              "JOIN CURSOQORVA CU ON CU.CodCurso = C.CodCurso "
              "JOIN NIVELCURSOPG NC ON NC.CodNivelCursoPG = C.CodNivelCursoPG "
              "JOIN ALUNOPG A ON A.CodCurso = C.CodCurso "
              "JOIN ADMINI.v_PESSOA P ON P.CodPessoa = A.CodPessoa "
              "WHERE C.CodOrgao = :pcodprog AND (A.DataSaida IS NULL OR A.DataSaida > :hoje) "
              "AND NC.AmbitoNivelCursoPG = 'S' "
              "ORDER BY C.CodOrgao, C.CodCurso, NC.CodNivelCursoPG, P.NomePessoa"))
{
    setObjectName(QStringLiteral("QRRelProgAtivos"));
    // Works as a break key because the query sorts by unit and course before the student's name.
    MontaAgrupado(QueryProgAA, QStringLiteral("CodCurso"),
                  {Campo(QueryProgAA, "NomeOrgao"), Campo(QueryProgAA, "NomePrograma"),
                   Campo(QueryProgAA, "NomeCurso"), Campo(QueryProgAA, "NomeNivelCursoPG"),
                   Campo(QueryProgAA, "QtdAlunos")},
                  {{"Ingresso", "Ingresso", "DataIngresso", 0, 20, Tipo::Data},
                   {"Cartao", "Cartão", "CodPessoa", 22, 18},
                   {"Nome", "Nome do Aluno", "NomePessoa", 42, 110},
                   {"CPF", "CPF", "CPF", 155, 30, Tipo::Cpf}});
}

void TQRRelProgAtivos::InicializaRelatorio(int codOrgao)
{
    abre(QueryProgAA, {{"pcodprog", codOrgao}, {"hoje", Hoje()}});
}

// The master has no extra condition, so each 'S' course of the unit gets a heading, and one that
// nobody has left prints a count of 0.
TRelProgramaNA::TRelProgramaNA(QSqlDatabase database, QObject* parent)
    : TRelListaAlunos(database, "Alunos Não Ativos", parent),
      QueryProgNA(database, cursosDoPrograma(QStringLiteral("pcodprog"), {})),
      QueryAlunosNA(database, naoAtivosDoCurso({}))
{
    setObjectName(QStringLiteral("RelProgramaNA"));
    MontaMestreDetalhe(QueryProgNA, QueryAlunosNA, QStringLiteral("CodCurso"),
                       QStringLiteral("CodCurso"), CabecalhoCurso(QueryProgNA, QueryAlunosNA),
                       {{"Ingresso", "Ingresso", "DataIngresso", 0, 20, Tipo::Data},
                        {"Nome", "Nome do Aluno", "NomePessoa", 22, 110},
                        {"Saida", "Saida", "DataSaida", 134, 20, Tipo::Data},
                        {"Cartao", "Cartão", "CodPessoa", 156, 20}});
}

// Only the master is opened here; the lines are fetched course by course while the report prints.
void TRelProgramaNA::InicializaRelatorio(int codOrgao)
{
    abre(QueryProgNA, {{"pcodprog", codOrgao}});
}

// The master asks only for an ingress in the range, while the lines also require a leave date. A
// course whose entrants in the range have not left therefore still gets its heading, with a count
// of 0.
TRelProgramaDataNA::TRelProgramaDataNA(QSqlDatabase database, QObject* parent)
    : TRelListaAlunos(database, "Alunos Não Ativos", parent),
      QueryProgDataNA(
          database, cursosDoPrograma(
                        QStringLiteral("CodProg"),
                        comAluno(QStringLiteral("APG.DataIngresso BETWEEN :DtInicio AND :DtFim")))),
      QueryAlunosDataNA(
          database, naoAtivosDoCurso(QStringLiteral("AND A.DataIngresso BETWEEN :Dt1 AND :Dt2")))
{
    setObjectName(QStringLiteral("RelProgramaDataNA"));
    // Has to come before MontaMestreDetalhe, because linha decides while building the band whether
    // to paint before or after the line.
    CorDepoisDaLinha();
    MontaMestreDetalhe(QueryProgDataNA, QueryAlunosDataNA, QStringLiteral("CodCurso"),
                       QStringLiteral("CodCurso"),
                       CabecalhoCurso(QueryProgDataNA, QueryAlunosDataNA),
                       {{"Ingresso", "Ingresso", "DataIngresso", 0, 20, Tipo::Data},
                        {"Nome", "Nome do Aluno", "NomePessoa", 22, 110},
                        {"Saida", "Saida", "DataSaida", 134, 20, Tipo::Data}});
}

void TRelProgramaDataNA::InicializaRelatorioPeriodo(int codOrgao, const QDate& inicio,
                                                    const QDate& fim)
{
    // The lines keep these dates without being opened, and CodCurso joins them for each course.
    // Both queries must get the same range, or the headings would be chosen by one period and the
    // students by another.
    QueryAlunosDataNA.setParam(QStringLiteral("Dt1"), inicio);
    QueryAlunosDataNA.setParam(QStringLiteral("Dt2"), fim);
    abre(QueryProgDataNA, {{"CodProg", codOrgao}, {"DtInicio", inicio}, {"DtFim", fim}});
}

// Here the range is on the leave date in master and lines alike. A NULL DataSaida does not satisfy
// BETWEEN, so the master picks courses by students who have left.
TRelProgramaDataAfNA::TRelProgramaDataAfNA(QSqlDatabase database, QObject* parent)
    : TRelListaAlunos(database, "Alunos Não Ativos", parent),
      QueryProgDataAfNA(
          database,
          cursosDoPrograma(QStringLiteral("CodProg"),
                           comAluno(QStringLiteral("APG.DataSaida BETWEEN :DtInicio AND :DtFim")))),
      QueryAlunosDataAfNA(database,
                          naoAtivosDoCurso(QStringLiteral("AND A.DataSaida BETWEEN :Dt1 AND :Dt2")))
{
    setObjectName(QStringLiteral("RelProgramaDataAfNA"));
    MontaMestreDetalhe(QueryProgDataAfNA, QueryAlunosDataAfNA, QStringLiteral("CodCurso"),
                       QStringLiteral("CodCurso"),
                       CabecalhoCurso(QueryProgDataAfNA, QueryAlunosDataAfNA),
                       {{"Ingresso", "Ingresso", "DataIngresso", 0, 20, Tipo::Data},
                        {"Nome", "Nome do Aluno", "NomePessoa", 22, 110},
                        {"Saida", "Saida", "DataSaida", 134, 20, Tipo::Data}});
}

// inicio and fim are leave dates, though the signature is the same as that of TRelProgramaDataNA,
// which takes ingress dates.
void TRelProgramaDataAfNA::InicializaRelatorioPeriodo(int codOrgao, const QDate& inicio,
                                                      const QDate& fim)
{
    QueryAlunosDataAfNA.setParam(QStringLiteral("Dt1"), inicio);
    QueryAlunosDataAfNA.setParam(QStringLiteral("Dt2"), fim);
    abre(QueryProgDataAfNA, {{"CodProg", codOrgao}, {"DtInicio", inicio}, {"DtFim", fim}});
}

// Both ranges stand in a single EXISTS, so one and the same link must meet them; a course where
// one student matches the ingress and another the leave is not listed.
TRelProgramaIngAfNA::TRelProgramaIngAfNA(QSqlDatabase database, QObject* parent)
    : TRelListaAlunos(database, "Alunos Não Ativos", parent),
      QueryProgDataIngAfNA(
          database, cursosDoPrograma(
                        QStringLiteral("pcodprog"),
                        comAluno(QStringLiteral("APG.DataSaida BETWEEN :DtInicio AND :DtFim AND "
                                                "APG.DataIngresso BETWEEN :DtIng1 AND :DtIng2")))),
      QueryAlunosDataIngAfNA(database,
                             naoAtivosDoCurso(QStringLiteral(
                                 "AND A.DataIngresso BETWEEN :Dt1 AND :Dt2 AND A.DataSaida "
                                 "BETWEEN :Dts1 AND :Dts2")))
{
    setObjectName(QStringLiteral("RelProgramaIngAfNA"));
    MontaMestreDetalhe(QueryProgDataIngAfNA, QueryAlunosDataIngAfNA, QStringLiteral("CodCurso"),
                       QStringLiteral("CodCurso"),
                       CabecalhoCurso(QueryProgDataIngAfNA, QueryAlunosDataIngAfNA),
                       {{"Ingresso", "Ingresso", "DataIngresso", 0, 20, Tipo::Data},
                        {"Nome", "Nome do Aluno", "NomePessoa", 22, 110},
                        {"Saida", "Saida", "DataSaida", 134, 20, Tipo::Data}});
}

// The leave range comes first and the ingress range second, the reverse of TRelatorioProgNAEDt2.
// All four are QDate, so swapped arguments compile without complaint.
void TRelProgramaIngAfNA::InicializaRelatorioPeriodos(int codOrgao, const QDate& afastamentoInicio,
                                                      const QDate& afastamentoFim,
                                                      const QDate& ingressoInicio,
                                                      const QDate& ingressoFim)
{
    // The two queries name the ranges differently: in the lines Dt1 and Dt2 are the ingress and
    // Dts1 and Dts2 the leave, while in the master DtInicio and DtFim are the leave and DtIng1 and
    // DtIng2 the ingress.
    for (const auto& [nome, valor] :
         {std::pair{"Dt1", ingressoInicio}, std::pair{"Dt2", ingressoFim},
          std::pair{"Dts1", afastamentoInicio}, std::pair{"Dts2", afastamentoFim}})
        QueryAlunosDataIngAfNA.setParam(QLatin1String(nome), valor);
    abre(QueryProgDataIngAfNA, {{"pcodprog", codOrgao},
                                {"DtInicio", afastamentoInicio},
                                {"DtFim", afastamentoFim},
                                {"DtIng1", ingressoInicio},
                                {"DtIng2", ingressoFim}});
}

// The master looks at the ingress alone and the lines also at being active today, so a course
// whose entrants in the range have all left prints its heading with 0. The count repeats the
// conditions of the lines, and the two must be changed together.
TRelAtivosProgData::TRelAtivosProgData(QSqlDatabase database, QObject* parent)
    : TRelListaAlunos(database, "Relatório Ativos", parent),
      QueryProgDtAA(
          database,
          cursosDoPrograma(QStringLiteral("CodProg"),
                           comAluno(QStringLiteral("APG.DataIngresso BETWEEN :dt1 AND :dt2")))),
      QueryAlunosDtAA(
          database,
          QStringLiteral(
              "SELECT DISTINCT P.NomePessoa, A.CodPessoa, A.DataIngresso, P.CPF, (SELECT "
              "COUNT(*) FROM ALUNOPG A WHERE A.CodCurso = :CodCurso AND (A.DataSaida IS NULL "
              "OR A.DataSaida > :hoje) AND A.DataIngresso BETWEEN :dt1 AND :dt2) AS QtdAlunos "
              "FROM ALUNOPG A JOIN ADMINI.v_PESSOA P ON P.CodPessoa = A.CodPessoa "
              "WHERE A.CodCurso = :CodCurso AND (A.DataSaida IS NULL OR A.DataSaida > :hoje) "
              "AND A.DataIngresso BETWEEN :dt1 AND :dt2 ORDER BY P.NomePessoa"))
{
    setObjectName(QStringLiteral("RelAtivosProgData"));
    MontaMestreDetalhe(QueryProgDtAA, QueryAlunosDtAA, QStringLiteral("CodCurso"),
                       QStringLiteral("CodCurso"), CabecalhoCurso(QueryProgDtAA, QueryAlunosDtAA),
                       {{"Ingresso", "Ingresso", "DataIngresso", 0, 20, Tipo::Data},
                        {"Nome", "Nome do Aluno", "NomePessoa", 22, 110},
                        {"Cartao", "Cartão", "CodPessoa", 134, 18},
                        {"CPF", "CPF", "CPF", 155, 30, Tipo::Cpf}});
}

void TRelAtivosProgData::InicializaRelatorioPeriodo(int codOrgao, const QDate& inicio,
                                                    const QDate& fim)
{
    // :hoje goes to the lines only; the master text has no such parameter.
    for (const auto& [nome, valor] :
         {std::pair{"dt1", inicio}, std::pair{"dt2", fim}, std::pair{"hoje", Hoje()}})
        QueryAlunosDtAA.setParam(QLatin1String(nome), valor);
    abre(QueryProgDtAA, {{"CodProg", codOrgao}, {"dt1", inicio}, {"dt2", fim}});
}

// The master is the unit itself, found whether or not it has special students, so the heading
// names print even when there are no lines. There is no course or level to show, hence the two
// nullptr readers.
TRelatorioProgramaAtivosEspec::TRelatorioProgramaAtivosEspec(QSqlDatabase database, QObject* parent)
    : TRelListaAlunos(database, "Ativos Especiais", parent),
      QueryProgAEA(database, unidade(QStringLiteral("pcodprog"))),
      QueryAlunosAEA(database,
                     especiais(QStringLiteral("A.DataInicio"), QStringLiteral("A.DataFim > :hoje"),
                               QStringLiteral("(A.DataFim IS NULL OR A.DataFim > :hoje)")))
{
    setObjectName(QStringLiteral("RelatorioProgramaAtivosEspec"));
    MontaMestreDetalhe(
        QueryProgAEA, QueryAlunosAEA, QStringLiteral("CodOrgao"), QStringLiteral("CodOrgao"),
        {Campo(QueryProgAEA, "NomeOrgao"), Campo(QueryProgAEA, "NomePrograma"), nullptr, nullptr,
         [q = Campo(QueryAlunosAEA, "QtdAluno")] {
             // especiais calls its count QtdAluno, not QtdAlunos, so CabecalhoCurso cannot serve
             // here. With no lines the text is empty and 0 is shown instead.
             const QString n = q();
             return n.isEmpty() ? QStringLiteral("0") : n;
         }},
        {{"Nome", "Nome do Aluno", "NomePessoa", 0, 110},
         {"Cartao", "Cartão", "CodPessoa", 112, 18},
         {"Ingresso", "Ingresso", "DataInicio", 132, 20, Tipo::Data},
         {"CPF", "CPF", "CPF", 155, 30, Tipo::CpfZeros}});
}

void TRelatorioProgramaAtivosEspec::InicializaRelatorio(int codOrgao)
{
    // Bound before printing because the fetch for the unit sets only CodOrgao.
    QueryAlunosAEA.setParam(QStringLiteral("hoje"), Hoje());
    abre(QueryProgAEA, {{"pcodprog", codOrgao}});
}

// The brackets keep the OR from breaking out of the AND chain in especiaisDaUnidade; without them,
// open-ended enrolments of other units would be listed. No count is asked for, so the heading
// counts the rows with Linhas. The names come from the lines too, so they are empty when nothing
// matches.
TRelProgDtAE::TRelProgDtAE(QSqlDatabase database, QObject* parent)
    : TRelListaAlunos(database, "Ativos Especiais", parent),
      QueryAlunosDtAEA(database, especiaisDaUnidade(
                                     {},
                                     QStringLiteral("(A.DataFim IS NULL OR A.DataFim > :hoje) AND "
                                                    "A.DataInicio BETWEEN :DtIni AND :DtFim"),
                                     {}))
{
    setObjectName(QStringLiteral("RelProgDtAE"));
    MontaAgrupado(QueryAlunosDtAEA, QStringLiteral("CodOrgao"),
                  {Campo(QueryAlunosDtAEA, "NomeOrgao"), Campo(QueryAlunosDtAEA, "NomePrograma"),
                   nullptr, nullptr, Linhas(QueryAlunosDtAEA)},
                  {{"Ingresso", "Ingresso", "DataInicio", 0, 20, Tipo::Data},
                   {"Nome", "Nome do Aluno", "NomePessoa", 22, 150}});
}

void TRelProgDtAE::InicializaRelatorioPeriodo(int codOrgao, const QDate& inicio, const QDate& fim)
{
    abre(QueryAlunosDtAEA,
         {{"CodProg", codOrgao}, {"hoje", Hoje()}, {"DtIni", inicio}, {"DtFim", fim}});
}

// The heading takes its count from Query1, which depends on the unit alone, so it is not fetched
// with the lines. 1 = 1 fills the count condition of especiais, which stands after an AND and
// cannot be left empty.
TRelatorioProgNAE::TRelatorioProgNAE(QSqlDatabase database, QObject* parent)
    : TRelListaAlunos(database, "Alunos Não Ativos Especiais", parent),
      QueryProgNAE(database, unidade(QStringLiteral("pcodprog"))),
      QueryAlunosNAE(database,
                     especiais(QStringLiteral("A.DataInicio, A.DataFim"),
                               QStringLiteral("A.DataFim <= :hoje"), QStringLiteral("1 = 1"))),
      Query1(database, QStringLiteral("SELECT COUNT(*) AS Numero FROM ADMINI.v_PESSOA P, "
                                      "ALUNODISCIPLINAPG A WHERE P.CodPessoa = A.CodPessoa AND "
                                      "A.DataFim IS NOT NULL AND A.CodOrgao = :CodOrgao"))
{
    setObjectName(QStringLiteral("RelatorioProgNAE"));
    MontaMestreDetalhe(QueryProgNAE, QueryAlunosNAE, QStringLiteral("CodOrgao"),
                       QStringLiteral("CodOrgao"),
                       {Campo(QueryProgNAE, "NomeOrgao"), Campo(QueryProgNAE, "NomePrograma"),
                        nullptr, nullptr, Campo(Query1, "Numero")},
                       {{"Ingresso", "Ingresso", "DataInicio", 0, 20, Tipo::Data},
                        {"Cartao", "Cartão", "CodPessoa", 22, 18},
                        {"Nome", "Nome do Aluno", "NomePessoa", 42, 90},
                        {"Saida", "Data de Saída", "DataFim", 134, 20, Tipo::Data},
                        {"CPF", "CPF", "CPF", 156, 30, Tipo::CpfZeros}});
}

void TRelatorioProgNAE::InicializaRelatorio(int codOrgao)
{
    QueryAlunosNAE.setParam(QStringLiteral("hoje"), Hoje());
    // Nothing in the layout opens this query while printing, so it must be open by now or the
    // heading shows no number.
    abre(Query1, {{"CodOrgao", codOrgao}});
    abre(QueryProgNAE, {{"pcodprog", codOrgao}});
}

namespace {

// Ends in AND, so a date condition must always follow it.
const char* const kNaoAtivoEspecial = "A.DataFim IS NOT NULL AND ";

// The same condition goes to the lines and to the count, so both cover the same period. For
// example, "A.DataFim BETWEEN :dtsaida1 AND :dtsaida2" becomes "A.DataFim IS NOT NULL AND
// A.DataFim BETWEEN :dtsaida1 AND :dtsaida2". The ranges must use the alias A, which exists in
// both SELECTs.
QString naeDatas(const char* faixas)
{
    const QString c = QLatin1String(kNaoAtivoEspecial) + QLatin1String(faixas);
    return especiaisDaUnidade(QStringLiteral(", A.DataFim"), c, c);
}

} // namespace

// Filters by ingress only: whoever began in the range and has a leave date is listed, whenever
// that leave falls.
TRelatorioProgNAEDt::TRelatorioProgNAEDt(QSqlDatabase database, QObject* parent)
    : TRelListaAlunos(database, "Alunos Não Ativos Especiais", parent),
      QueryAlunosNAEdt1(database, naeDatas("A.DataInicio BETWEEN :dtini1 AND :dtini2"))
{
    setObjectName(QStringLiteral("RelatorioProgNAEDt"));
    MontaNaoAtivosEspeciais(QueryAlunosNAEdt1);
}

void TRelatorioProgNAEDt::InicializaRelatorioPeriodo(int codOrgao, const QDate& inicio,
                                                     const QDate& fim)
{
    // This one query gives names, count and lines, so nothing else has to be opened. BETWEEN
    // includes both limits.
    abre(QueryAlunosNAEdt1, {{"CodProg", codOrgao}, {"dtini1", inicio}, {"dtini2", fim}});
}

// An enrolment must meet both ranges at once, and the count is held to the same two.
TRelatorioProgNAEDt2::TRelatorioProgNAEDt2(QSqlDatabase database, QObject* parent)
    : TRelListaAlunos(database, "Alunos Não Ativos Especiais", parent),
      QueryAlunosNAEdt2(database, naeDatas("A.DataInicio BETWEEN :dtini1 AND :dtini2 AND "
                                           "A.DataFim BETWEEN :dtsaida1 AND :dtsaida2"))
{
    setObjectName(QStringLiteral("RelatorioProgNAEDt2"));
    MontaNaoAtivosEspeciais(QueryAlunosNAEdt2);
}

// The ingress range comes first here and the leave range second, the reverse of
// TRelProgramaIngAfNA; as all four are QDate, the compiler does not notice a swap.
void TRelatorioProgNAEDt2::InicializaRelatorioPeriodos(int codOrgao, const QDate& ingressoInicio,
                                                       const QDate& ingressoFim,
                                                       const QDate& afastamentoInicio,
                                                       const QDate& afastamentoFim)
{
    abre(QueryAlunosNAEdt2, {{"CodProg", codOrgao},
                             {"dtini1", ingressoInicio},
                             {"dtini2", ingressoFim},
                             {"dtsaida1", afastamentoInicio},
                             {"dtsaida2", afastamentoFim}});
}

TRelatorioProgNAEDtAf::TRelatorioProgNAEDtAf(QSqlDatabase database, QObject* parent)
    : TRelListaAlunos(database, "Alunos Não Ativos Especiais", parent),
      QueryAlunosNAEAf(database, naeDatas("A.DataFim BETWEEN :dtsaida1 AND :dtsaida2"))
{
    setObjectName(QStringLiteral("RelatorioProgNAEDtAf"));
    MontaNaoAtivosEspeciais(QueryAlunosNAEAf);
}

// inicio and fim limit the leave date, while TRelatorioProgNAEDt takes ingress dates through the
// same signature, so the caller has to pick the report that fits the kind of date.
void TRelatorioProgNAEDtAf::InicializaRelatorioPeriodo(int codOrgao, const QDate& inicio,
                                                       const QDate& fim)
{
    abre(QueryAlunosNAEAf, {{"CodProg", codOrgao}, {"dtsaida1", inicio}, {"dtsaida2", fim}});
}

} // namespace relalunos
