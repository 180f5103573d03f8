/*
 * Builds the reports on language proficiency exams: registrations, exam results, students who lack
 * the requirement, and people apt for the exam. The first three share TQRListaProficiencia, whose
 * constructor lays out the header, the groups and the striped detail, while each subclass fills in
 * its columns by name and later assembles its SQL and opens Query1. The apt report has a layout of
 * its own and two modes, a list or a summary of counts and fees. A parameter is bound beside the
 * SQL text that names it, so the two must change together. One of the initialising methods has to
 * run before printing, because the constructors open no query.
 */
#include "relatorios/alunos/qrproficiencia.h"

#include "platform/db/clock.h"
#include "platform/db/sql.h"
#include "platform/report/builders.h"
#include "relatorios/alunos/cabecalhocurso.h"
#include "relatorios/alunos/criteriosrelatorio.h"

namespace relalunos {

namespace {

// The exams that count: those recorded in a course history.
const QString kProvasDoHistorico = QStringLiteral(
    "HISTORICOCURSOALUNOPG H join PROFICIENCIAIDIOMAPG PI on (PI.CodPessoa = H.CodPessoa and "
    "PI.NrSeqAlunoCursoPG = H.NrSeqAlunoCursoPG and PI.CodIdioma = H.CodIdioma and "
    "PI.NrSeqProficienciaPG = H.NrSeqProficienciaPG)");

const QString kMenorIngresso = QStringLiteral("select min(DataIngresso) from ALUNOCURSOPG");

// The admission range of ACP, its values in p.
QString FaixaIngresso(const OpcoesProficiencia& o, db::Params* p)
{
    // A date is bound only when it is valid. The names data1 and data2 must stay equal to those
    // handed to FaixaDatas below.
    if (o.ingressoDe.isValid())
        p->insert(QStringLiteral("data1"), o.ingressoDe);
    if (o.ingressoAte.isValid())
        p->insert(QStringLiteral("data2"), o.ingressoAte);
    // The condition refers to the alias ACP, so the calling query must have one with a
    // DataIngresso column. Callers must also be ready to bind :hoje, which is why one of them
    // looks for it in the finished text and the other binds it from the start.
    return FaixaDatas(QStringLiteral("ACP.DataIngresso"), kMenorIngresso, o.ingressoDe,
                      o.ingressoAte, QStringLiteral("data1"), QStringLiteral("data2"));
}

// The chosen language (I) and course (CPG), their values in p.
QString IdiomaECurso(const OpcoesProficiencia& o, db::Params* p)
{
    QString sql;
    if (o.idioma) {
        sql += QStringLiteral(" and I.CodIdioma = :CodIdioma ");
        p->insert(QStringLiteral("CodIdioma"), o.idioma);
    }
    if (o.curso) {
        sql += QStringLiteral(" and CPG.CodCurso = :CodCurso ");
        p->insert(QStringLiteral("CodCurso"), o.curso);
    }
    return sql;
}

// The name of a fee's label and its value label in the summary.
report::Control Rotulo(const char* nome, double y, double x = 10)
{
    return report::label(QLatin1String(nome)).at(x, y);
}

} // namespace

// Rounding happens here, for display; the fee sums are worked out on the unrounded values and
// rounded once when printed.
QString TextoValor(const db::Decimal& valor)
{
    return valor.rounded(2).toBrazilian(false);
}

// Takes the columns as data so that the headings made here and the fields that subclasses add
// through Campo and Texto share one horizontal position. The subclass's query must return
// NomeCurso and NomeNivelCursoPG, which the header prints and the group compares.
TQRListaProficiencia::TQRListaProficiencia(QSqlDatabase database, const QString& titulo,
                                           std::initializer_list<Coluna> colunas, QObject* parent)
    : TRelatorioPadraoQorva(database, parent), Query1(database), m_colunas(colunas)
{
    DefineTituloRelatorio(titulo);
    firstPageHeader = true;
    dataSet = &Query1;
    const double w = printableWidth();
    columnHeader = report::band(
        QStringLiteral("ColumnHeaderBand1"), report::BandKind::ColumnHeader, 20,
        {report::expression(QStringLiteral("QRLabelPrograma"), [this] { return m_programa; })
             .at(0, 1, w)
             .bold(),
         report::dataField(QStringLiteral("QRDBTextNomeCurso"), QStringLiteral("NomeCurso"))
             .at(0, 5.5, w)
             .bold(),
         report::dataField(QStringLiteral("QRDBTextNomeNivelCursoPG"),
                           QStringLiteral("NomeNivelCursoPG"))
             .at(0, 10, w)
             .bold(),
         report::line(QStringLiteral("QRShapeTitulos"), 0, 19.5, w)});
    // Headings are named QRLabel plus the column's name, and they sit at 15, above the closing
    // line at 19.5.
    for (const Coluna& c : m_colunas)
        columnHeader->add(report::label(QStringLiteral("QRLabel") + QLatin1String(c.nome),
                                        QString::fromUtf8(c.titulo))
                              .at(c.x, 15)
                              .bold());
    // A group changes when either field changes, so the queries must sort by course and level
    // first. Otherwise the same course would come up in several separate groups.
    groups = {
        PaginaPorCampos(Query1, {QStringLiteral("NomeCurso"), QStringLiteral("NomeNivelCursoPG")})};
    // The shade starts white on each course and level.
    groups.front()->beforePrint = [this](report::Band&, bool&) { m_cinza = true; };
    detail = report::band(QStringLiteral("DetailBand1"), report::BandKind::Detail, 5,
                          {FundoCinza(QStringLiteral("QRShapeLinha"), w, 5)});
    // The flag flips before it is used. After the group sets it to true, the first line turns it
    // to false and prints white, the second prints grey, the third white, and so on.
    detail->beforePrint = [this](report::Band& b, bool&) {
        m_cinza = !m_cinza;
        b.control(QStringLiteral("QRShapeLinha"))->visible = m_cinza;
    };
}

// Adds a data field under the heading of the column with this name, using that column's position
// and width. A name that matches no column adds nothing and gives no error, so the spelling must
// agree with the list passed to the constructor.
void TQRListaProficiencia::Campo(const char* nome, const char* campo)
{
    for (const Coluna& c : m_colunas)
        if (qstrcmp(c.nome, nome) == 0)
            detail->add(report::dataField(QStringLiteral("QRDBText") + QLatin1String(nome),
                                          QLatin1String(campo))
                            .at(c.x, 0.5, c.largura));
}

// Like Campo, but the text comes from a function instead of a field. Column names must be unique
// within a report, since the first match moves the function away and a second one would find it
// emptied.
void TQRListaProficiencia::Texto(const char* nome, std::function<QString()> texto)
{
    for (const Coluna& c : m_colunas)
        if (qstrcmp(c.nome, nome) == 0)
            detail->add(
                report::expression(QStringLiteral("QRExpr") + QLatin1String(nome), std::move(texto))
                    .at(c.x, 0.5, c.largura));
}

TQRInscritosProficiencia::TQRInscritosProficiencia(QSqlDatabase database, QObject* parent)
    : TQRListaProficiencia(database,
                           QStringLiteral("Relatório de Alunos Inscritos em Prova de Proficiência"),
                           {{"Nome", "Cartão   Nome", 0, 0},
                            {"Inscricao", "Nº Inscrição", 110, 25},
                            {"Idioma", "Idioma", 137, 26},
                            {"Situacao", "Situação", 165, 35}},
                           parent)
{
    // The heading "Cartão   Nome" covers two fields, so they are placed by hand at 0 and 20
    // instead of through Campo. That is also why the column's own width is 0.
    detail->add(report::dataField(QStringLiteral("QRDBTextCodPessoa"), QStringLiteral("CodPessoa"))
                    .at(0, 0.5, 18));
    detail->add(
        report::dataField(QStringLiteral("QRDBTextNomePessoa"), QStringLiteral("NomePessoa"))
            .at(20, 0.5, 88));
    Campo("Inscricao", "NrSeqInscricao_1");
    Campo("Idioma", "NomeIdioma");
    Campo("Situacao", "Situacao");
}

void TQRInscritosProficiencia::InicializaRelatorio(const OpcoesProficiencia& o)
{
    DefineTituloRelatorio(QStringLiteral("Relatório de Alunos Inscritos em Prova de Proficiência") +
                          QStringLiteral("  -  ") + o.periodoTexto);
    m_programa = o.programa;
    // PeriodoLetivo is bound once but named twice in the SQL, in the main condition and in the
    // subquery for exempt registrations.
    db::Params p{{QStringLiteral("PeriodoLetivo"), o.periodo},
                 {QStringLiteral("CodOrgao"), o.orgao}};
    // Returns one row per registered language, so a registration for two languages prints two
    // lines. Payment status is worked out in order: not exempt without a payment date is "Falta
    // pagamento", not exempt with one is "Paga", the rest "Isento". Paying registrations are all
    // kept, exempt ones only if latest: with exempt numbers 3 and 7 and paying number 5, a student
    // shows 5 and 7. The joins to course and program are outer, but the final condition on
    // O.CodOrgao drops rows without a program.
    QString sql = QStringLiteral(
        "select case when IPI.IsentoPagamento = 'N' and GE.DataPagamento is null then "
        "'Falta pagamento' when IPI.IsentoPagamento = 'N' then 'Paga' else 'Isento' end as "
        "Situacao, P.NomePessoa, IPI.CodPessoa, IPI.NrSeqInscricao, IPI.NrSeqInscricao as "
        "NrSeqInscricao_1, IPI.PeriodoLetivoValidade, O.NomeOrgao as NomePrograma, "
        "NC.NomeNivelCursoPG as Nivel, I.NomeIdioma, NC.NomeNivelCursoPG, CU.NomeCurso "
        "from INSCRICAOPROFICIENCIAIDIOMAPG IPI "
        "join IDIOMAINSCRICAOPROFICIENCIAPG IIP on (IIP.PeriodoLetivoValidade = "
        "IPI.PeriodoLetivoValidade and IIP.NrSeqInscricao = IPI.NrSeqInscricao) "
        "join IDIOMA I on (I.CodIdioma = IIP.CodIdioma) "
        "left join ADMINI.GUIAEMITIDAFUNDACAO GE on (GE.NrSeqGuia = IPI.NrSeqGuiaPagamento) "
        "left join ADMINI.v_PESSOA P on (P.CodPessoa = IPI.CodPessoa) "
        "left join ALUNOCURSOPG ACP on (ACP.CodPessoa = IPI.CodPessoa and "
        "ACP.NrSeqAlunoCursoPG = IPI.NrSeqAlunoCursoPG) "
        "left join CURSOPG CPG on (CPG.CodCurso = ACP.CodCurso) "
        "left join CURSOQORVA CU on (CU.CodCurso = CPG.CodCurso) "
        "left join ADMINI.ORGAO O on (O.CodOrgao = CPG.CodOrgao) "
        "left join NIVELCURSOPG NC on (NC.CodNivelCursoPG = CPG.CodNivelCursoPG) "
        "where IPI.NrSeqAlunoCursoPG is not null and IPI.PeriodoLetivoValidade = :PeriodoLetivo "
        // Of a student's exempt registrations of the period only the latest.
        "and (IPI.IsentoPagamento = 'N' or IPI.NrSeqInscricao = (select max(IPI2.NrSeqInscricao) "
        "from INSCRICAOPROFICIENCIAIDIOMAPG IPI2 where IPI2.PeriodoLetivoValidade = "
        ":PeriodoLetivo and IPI2.CodPessoa = IPI.CodPessoa and IPI2.NrSeqAlunoCursoPG = "
        "IPI.NrSeqAlunoCursoPG and IPI2.IsentoPagamento = 'S')) "
        "and O.CodOrgao = :CodOrgao ");
    sql += IdiomaECurso(o, &p);
    // Course and level lead the order because the page groups depend on them; the language comes
    // last so that one registration's lines stay together.
    sql += QStringLiteral(
        "order by CU.NomeCurso, NC.NomeNivelCursoPG, P.NomePessoa, IPI.NrSeqInscricao, "
        "I.NomeIdioma");
    AbreConsulta(Query1, sql, p);
}

TQRAlunosProficiencia::TQRAlunosProficiencia(QSqlDatabase database, QObject* parent)
    : TQRListaProficiencia(database, QStringLiteral("Relatório de Proficiência"),
                           {{"Cartao", "Cartão", 0, 18},
                            {"Nome", "Nome", 20, 88},
                            {"Idioma", "Idioma", 110, 28},
                            {"DataProva", "Data da Prova", 138, 24},
                            {"Proficiente", "Proficiente", 164, 26}},
                           parent)
{
    Campo("Cartao", "CodPessoa");
    Campo("Nome", "NomePessoa");
    Campo("Idioma", "NomeIdioma");
    Campo("DataProva", "DataProva");
    // The format goes to the control added last, so this line must directly follow the Campo call
    // for DataProva. With another call in between, a different field would receive the date
    // format.
    detail->controls.back().format = QStringLiteral("dd/MM/yyyy");
    // The order of the tests decides the text, as one exam can satisfy several. A release wins
    // over everything, and a pass is shown whatever the attendance says. With no release and no
    // pass, missing attendance gives "Ausente" even if Proficiente is N.
    Texto("Proficiente", [this] {
        const auto sim = [this](const char* campo) {
            return Query1.field(QLatin1String(campo)).asString() == QLatin1String("S");
        };
        if (sim("IndicadorLiberacao"))
            return QStringLiteral("Liberado");
        if (sim("Proficiente"))
            return QStringLiteral("Sim");
        if (!sim("IndicadorPresenca"))
            return QStringLiteral("Ausente");
        if (Query1.field(QStringLiteral("Proficiente")).asString() == QLatin1String("N"))
            return QStringLiteral("Não");
        // Reached when the student attended but Proficiente is neither S nor N, so the column
        // stays blank instead of claiming a result.
        return QString();
    });
}

void TQRAlunosProficiencia::InicializaRelatorio(const OpcoesProficiencia& o)
{
    m_programa = o.programa;
    db::Params p{{QStringLiteral("CodOrgao"), o.orgao}};
    // Starts from the course history, so an exam that no history refers to is not listed. The
    // distinct merges rows that agree in every selected column.
    QString sql =
        QStringLiteral("select distinct P.NomePessoa, PI.CodPessoa, PI.Proficiente, "
                       "ACP.DataIngresso, O.NomeOrgao as NomePrograma, CU.NomeCurso, "
                       "NC.NomeNivelCursoPG, I.NomeIdioma, PI.DataProva, PI.IndicadorLiberacao, "
                       "PI.IndicadorPresenca from ") +
        kProvasDoHistorico +
        QStringLiteral(
            " join IDIOMA I on (I.CodIdioma = PI.CodIdioma) "
            "join ADMINI.v_PESSOA P on (P.CodPessoa = PI.CodPessoa) "
            "join ALUNOCURSOPG ACP on (ACP.CodPessoa = PI.CodPessoa and ACP.NrSeqAlunoCursoPG = "
            "PI.NrSeqAlunoCursoPG) "
            "join CURSOPG CPG on (CPG.CodCurso = ACP.CodCurso) "
            "join CURSOQORVA CU on (CU.CodCurso = CPG.CodCurso) "
            "join ADMINI.ORGAO O on (O.CodOrgao = CPG.CodOrgao) "
            "join NIVELCURSOPG NC on (NC.CodNivelCursoPG = CPG.CodNivelCursoPG) "
            "where CPG.CodOrgao = :CodOrgao ");
    sql += IdiomaECurso(o, &p);
    sql += FaixaIngresso(o, &p);
    // An exam's end date alone is strict.
    if (o.provaDe.isValid()) {
        // With a start date the range is left to FaixaDatas, which here gets no subquery for a
        // lowest date.
        sql += FaixaDatas(QStringLiteral("PI.DataProva"), {}, o.provaDe, o.provaAte,
                          QStringLiteral("data3"), QStringLiteral("data4"));
        p.insert(QStringLiteral("data3"), o.provaDe);
    } else if (o.provaAte.isValid()) {
        // An end date of 10 March without a start date lists exams up to 9 March; the chosen day
        // itself is left out.
        sql += QStringLiteral(" and PI.DataProva < :data4 ");
    }
    // Bound outside the branches above because both of them can name :data4.
    if (o.provaAte.isValid())
        p.insert(QStringLiteral("data4"), o.provaAte);
    // The filter looks at the Proficiente column alone, not at the printed text. A row with N that
    // is also released passes the "Nao" filter and still prints "Liberado".
    if (o.proficiente == OpcoesProficiencia::Proficiente::Sim)
        sql += QStringLiteral(" and PI.Proficiente = 'S' ");
    else if (o.proficiente == OpcoesProficiencia::Proficiente::Nao)
        sql += QStringLiteral(" and PI.Proficiente = 'N' ");
    // Today's date is bound only if the assembled text asks for it, so this test must come after
    // the last condition has been added.
    if (sql.contains(QLatin1String(":hoje")))
        p.insert(QStringLiteral("hoje"), db::Clock::instance().today());
    // With select distinct, the sort columns must also be in the select list, so a new sort key
    // has to be added in both places.
    sql +=
        QStringLiteral(" order by CU.NomeCurso, NC.NomeNivelCursoPG, P.NomePessoa, I.NomeIdioma, "
                       "PI.DataProva");
    AbreConsulta(Query1, sql, p);
}

TQRAlunosSemProficiencia::TQRAlunosSemProficiencia(QSqlDatabase database, QObject* parent)
    : TQRListaProficiencia(
          database, QStringLiteral("Relatório de Alunos sem Requisito de Proficiência"),
          {{"Nome", "Cartão   Nome", 0, 0}, {"Ingresso", "Ingresso", 150, 30}}, parent)
{
    detail->add(report::dataField(QStringLiteral("QRDBTextCodPessoa"), QStringLiteral("CodPessoa"))
                    .at(0, 0.5, 18));
    detail->add(
        report::dataField(QStringLiteral("QRDBTextNomePessoa"), QStringLiteral("NomePessoa"))
            .at(20, 0.5, 128));
    Campo("Ingresso", "DataIngresso");
    detail->controls.back().format = QStringLiteral("dd/MM/yyyy");
}

// Lists students of levels 2 and 3 without a single exam that was passed or released. The subquery
// matches by person and not by course, so an exam recorded in another course of the same person
// also meets the requirement.
void TQRAlunosSemProficiencia::InicializaRelatorioMestrado(const OpcoesProficiencia& o)
{
    inicializa(o, QStringLiteral(" and not exists (select 1 from ") + kProvasDoHistorico +
                      QStringLiteral(" where PI.CodPessoa = ACP.CodPessoa and (PI.Proficiente = "
                                     "'S' or PI.IndicadorLiberacao = 'S')) and "
                                     "CPG.CodNivelCursoPG in (2,3) "));
}

// Level 1 needs at least two exams passed or released. The subquery yields a row only when the
// count exceeds 1, so a student with none or one is listed and a student with two is not. As for
// the other levels, exams are matched by person across courses.
void TQRAlunosSemProficiencia::InicializaRelatorioDoutorado(const OpcoesProficiencia& o)
{
    inicializa(o,
               QStringLiteral(" and not exists (select PI.CodPessoa from ") + kProvasDoHistorico +
                   QStringLiteral(" where PI.CodPessoa = ACP.CodPessoa and (PI.Proficiente = "
                                  "'S' or PI.IndicadorLiberacao = 'S') group by PI.CodPessoa "
                                  "having count(PI.CodPessoa) > 1) and CPG.CodNivelCursoPG = 1 "));
}

// Shared by both variants; `requisito` is SQL that begins with "and" and refers to ACP and CPG, so
// those aliases must remain.
void TQRAlunosSemProficiencia::inicializa(const OpcoesProficiencia& o, const QString& requisito)
{
    m_programa = o.programa;
    // The date is always bound here, since the where clause itself names :hoje. Students whose
    // leaving date is still ahead count as present, while one leaving today is no longer listed.
    db::Params p{{QStringLiteral("CodOrgao"), o.orgao},
                 {QStringLiteral("hoje"), db::Clock::instance().today()}};
    const QString sql =
        QStringLiteral("select P.NomePessoa, ACP.CodPessoa, ACP.DataIngresso, O.NomeOrgao as "
                       "NomePrograma, CU.NomeCurso, NC.NomeNivelCursoPG "
                       "from ALUNOPG ACP "
                       "join ADMINI.v_PESSOA P on (P.CodPessoa = ACP.CodPessoa) "
                       "join CURSOPG CPG on (CPG.CodCurso = ACP.CodCurso) "
                       "join ADMINI.ORGAO O on (O.CodOrgao = CPG.CodOrgao) "
                       "join CURSOQORVA CU on (CU.CodCurso = CPG.CodCurso) "
                       "join NIVELCURSOPG NC on (NC.CodNivelCursoPG = CPG.CodNivelCursoPG) "
                       "where CPG.CodOrgao = :CodOrgao and (ACP.DataSaida is null or "
                       "ACP.DataSaida > :hoje) ") +
        requisito + FaixaIngresso(o, &p) +
        QStringLiteral(" order by CU.NomeCurso, NC.NomeNivelCursoPG, P.NomePessoa, ACP.CodPessoa");
    AbreConsulta(Query1, sql, p);
}

TQRAlunosAptosProficiencia::TQRAlunosAptosProficiencia(QSqlDatabase database, QObject* parent)
    : TRelatorioPadraoQorva(database, parent), Query1(database)
{
    DefineTituloRelatorio(QStringLiteral("Relatório de Alunos aptos à prova de Proficiência"));
    firstPageHeader = true;
    dataSet = &Query1;
    const double w = printableWidth();
    columnHeader = report::band(
        QStringLiteral("ColumnHeaderBand1"), report::BandKind::ColumnHeader, 15,
        {report::dataField(QStringLiteral("QRDBTextNomePrograma"), QStringLiteral("NomePrograma"))
             .at(0, 1, w)
             .bold(),
         report::dataField(QStringLiteral("QRDBTextNivel"), QStringLiteral("Nivel"))
             .at(0, 5.5, w)
             .bold(),
         report::label(QStringLiteral("QRLabelNome"), QStringLiteral("Cartão  Nome"))
             .at(0, 10)
             .bold(),
         report::label(QStringLiteral("QRLabelIdioma"), QStringLiteral("Idioma"))
             .at(130, 10)
             .bold(),
         report::label(QStringLiteral("QRLabelIsento"), QStringLiteral("Isento"))
             .at(170, 10)
             .bold(),
         report::line(QStringLiteral("QRShapeTitulos"), 0, 14.5, w)});
    groups = {PaginaPorCampos(Query1, {QStringLiteral("NomePrograma"), QStringLiteral("Nivel")})};
    detail = report::band(
        QStringLiteral("DetailBand1"), report::BandKind::Detail, 5,
        {report::dataField(QStringLiteral("QRDBTextCodPessoa"), QStringLiteral("CodPessoa"))
             .at(0, 0.5, 18),
         report::dataField(QStringLiteral("QRDBTextNomePessoa"), QStringLiteral("NomePessoa"))
             .at(20, 0.5, 108),
         report::dataField(QStringLiteral("QRDBTextNomeIdioma"), QStringLiteral("NomeIdioma"))
             .at(130, 0.5, 38),
         report::dataField(QStringLiteral("QRDBTextIsentoPagamento"),
                           QStringLiteral("IsentoPagamento"))
             .at(170, 0.5, 20)});
    // The names go in pairs, QRLabelX for the count and QRLabelValorX for the amount, and
    // InicializaRelatorioTotal finds them by these names. Renaming one here means renaming it
    // there. The texts are empty until then.
    summary = report::band(QStringLiteral("SummaryBand1"), report::BandKind::Summary, 40,
                           {Rotulo("QRLabelIsentos", 2), Rotulo("QRLabelValorIsentos", 2, 120),
                            Rotulo("QRLabelPagantes", 8), Rotulo("QRLabelValorPagantes", 8, 120),
                            Rotulo("QRLabelAvulsos", 14), Rotulo("QRLabelValorAvulsos", 14, 120),
                            Rotulo("QRLabelSubtotal", 20, 90),
                            Rotulo("QRLabelValorSubtotal", 20, 120), Rotulo("QRLabelExternos", 26),
                            Rotulo("QRLabelValorExternos", 26, 120), Rotulo("QRLabelTotal", 32, 90),
                            Rotulo("QRLabelValorTotal", 32, 120), Rotulo("QRLabelAlunos", 38)});
    // Hidden for the list; InicializaRelatorioTotal turns it on.
    summary->visible = false;
    m_total.addField({.name = QStringLiteral("Alunos"), .type = db::FieldType::Integer});
}

// Shared by the list and the totals so that both cover the same units. The conditions use the
// alias A, which each query must give to the view. Without full scope, the rights condition is
// added even when a program is chosen, so both must hold.
QString TQRAlunosAptosProficiencia::Restricoes(const OpcoesProficiencia& o, db::Params* p)
{
    QString sql;
    if (!o.escopoTotal) {
        sql += QStringLiteral(" and") + ExisteDireito(QStringLiteral("A.CodOrgao"));
        p->insert(QStringLiteral("Aplicacao"), o.aplicacao);
    }
    if (o.orgao) {
        sql += QStringLiteral(" and A.CodOrgao = :CodOrgao ");
        p->insert(QStringLiteral("CodOrgao"), o.orgao);
    }
    return sql;
}

// Lists only people with a course enrolment, since NrSeqAlunoCursoPG must be filled; the other
// kinds appear only in the totals. It does not bring back the bands and groups that
// InicializaRelatorioTotal removes, so a list needs an object that has not been used for totals.
void TQRAlunosAptosProficiencia::InicializaRelatorio(const OpcoesProficiencia& o)
{
    DefineTituloRelatorio(QStringLiteral("Relatório de Alunos aptos à prova de Proficiência") +
                          QStringLiteral("  -  ") + o.periodoTexto);
    db::Params p{{QStringLiteral("Periodo"), o.periodo}};
    QString sql = QStringLiteral(
        "select A.CodPessoa, A.NomePessoa, A.NomeIdioma, A.IsentoPagamento, A.NomePrograma, "
        "A.Nivel, A.PeriodoLetivoValidade from v_APTOPROFICIENCIAPG A "
        "where A.PeriodoLetivoValidade = :Periodo and A.NrSeqAlunoCursoPG is not null ");
    sql += Restricoes(o, &p);
    if (o.alunos == OpcoesProficiencia::Alunos::Isentos)
        sql += QStringLiteral(" and A.IsentoPagamento = 'S' ");
    else if (o.alunos == OpcoesProficiencia::Alunos::Pagantes)
        sql += QStringLiteral(" and A.IsentoPagamento = 'N' ");
    // Program and level come first because the group set in the constructor compares these two
    // fields.
    sql += QStringLiteral(" order by NomePrograma, Nivel, NomePessoa, A.NomeIdioma");
    AbreConsulta(Query1, sql, p);
}

// Counts people by kind, multiplies each count by its fee and writes the results into the summary
// labels. The choice in o.alunos has no effect here, as every kind is counted.
void TQRAlunosAptosProficiencia::InicializaRelatorioTotal(const OpcoesProficiencia& o)
{
    DefineTituloRelatorio(QStringLiteral("Relatório de Alunos aptos à prova de Proficiência") +
                          QStringLiteral(" - TOTAL - ") + o.periodoTexto);
    // Query1 is not opened in this mode; it only lends its connection to the queries below.
    const QSqlDatabase c = Query1.database();
    // The fee of each payer type of the period; a missing one is 0.
    db::Decimal taxa[5];
    {
        db::QueryDataSet taxas(c);
        AbreConsulta(taxas,
                     QStringLiteral("select TipoPessoaPagador, ValorPagamento from "
                                    "ADMINI.VENCIMENTOPAGAMENTO where TipoFinalidadeGuiaPagamento "
                                    "= 1 and PeriodoLetivoValidade = :Periodo order by "
                                    "TipoPessoaPagador desc"),
                     {{QStringLiteral("Periodo"), o.periodo}});
        for (taxas.first(); !taxas.eof(); taxas.next()) {
            const qlonglong tipo = taxas.field(QStringLiteral("TipoPessoaPagador")).asInteger();
            // The check keeps an unexpected payer type from writing outside the array. Types serve
            // directly as indexes, so element 0 stays unused.
            if (tipo >= 1 && tipo <= 4)
                taxa[tipo] = taxas.field(QStringLiteral("ValorPagamento")).asDecimal();
        }
    }
    db::Params p{{QStringLiteral("Periodo"), o.periodo}};
    const QString base = QStringLiteral("select count(*) as Alunos from v_APTOPROFICIENCIAPG A "
                                        "where A.PeriodoLetivoValidade = :Periodo and "
                                        "A.IsentoPagamento = :simnao ") +
                         Restricoes(o, &p);
    // Each call works on a copy of the parameters and changes only :simnao. The extra condition is
    // appended to the where clause, so it must be empty or begin with " and".
    const auto conta = [&](const char* simnao, const char* condicao) {
        db::Params q = p;
        q.insert(QStringLiteral("simnao"), QLatin1String(simnao));
        return db::selectValue(c, base + QLatin1String(condicao), q).toLongLong();
    };
    // Exempt people are counted together, whether or not they have an enrolment; only payers are
    // split into kinds below. That split relies on a payer having at most one of the two enrolment
    // numbers, as one with both would be counted twice.
    const qlonglong isentos = conta("S", "");
    const qlonglong pagantes = conta("N", " and A.NrSeqAlunoCursoPG is not null");
    const qlonglong externos =
        conta("N", " and A.NrSeqAlunoCursoPG is null and A.NrSeqAlunoDisciplinaPG is null");
    const qlonglong avulsos = conta("N", " and A.NrSeqAlunoDisciplinaPG is not null");

    const auto vezes = [](qlonglong n, const db::Decimal& valor) {
        return db::Decimal::fromInteger(n) * valor;
    };
    // The fee index is the payer type: 1 enrolled, 2 external, 3 exempt, 4 special. With 10 exempt
    // at 0, 20 enrolled at 50 and 5 special at 60, the subtotal is 0 + 1000 + 300 = 1300; 3
    // externals at 80 then bring the total to 1540.
    const db::Decimal subtotal =
        vezes(isentos, taxa[3]) + vezes(pagantes, taxa[1]) + vezes(avulsos, taxa[4]);
    const db::Decimal total = subtotal + vezes(externos, taxa[2]);
    // Writes one pair of labels, for example "20 X R$" with the fee in the first and "= R$" with
    // the product in the second.
    const auto linha = [this, &vezes](const char* nome, const char* rotulo, qlonglong n,
                                      const db::Decimal& valor) {
        control(QStringLiteral("QRLabel") + QLatin1String(nome))->text =
            QString::fromUtf8(rotulo) + QString::number(n) + QStringLiteral(" X R$ ") +
            TextoValor(valor);
        control(QStringLiteral("QRLabelValor") + QLatin1String(nome))->text =
            QStringLiteral("= R$ ") + TextoValor(vezes(n, valor));
    };
    linha("Isentos", "Número de Alunos Isentos: ", isentos, taxa[3]);
    linha("Pagantes", "Número de Alunos Pagantes: ", pagantes, taxa[1]);
    linha("Avulsos", "Número de Alunos Especiais: ", avulsos, taxa[4]);
    linha("Externos", "Número de Pessoas Externas: ", externos, taxa[2]);
    control(QStringLiteral("QRLabelSubtotal"))->text = QStringLiteral("Subtotal:  R$");
    control(QStringLiteral("QRLabelValorSubtotal"))->text = TextoValor(subtotal);
    control(QStringLiteral("QRLabelTotal"))->text = QStringLiteral("Valor total:  R$");
    control(QStringLiteral("QRLabelValorTotal"))->text = TextoValor(total);
    // External people are left out of this number, although the total value above includes their
    // fees: in the example it shows 35, not 38.
    control(QStringLiteral("QRLabelAlunos"))->text =
        QStringLiteral("Número Total de Alunos: ") + QString::number(isentos + pagantes + avulsos);

    // The summary replaces the list.
    columnHeader->visible = false;
    // The groups must go along with the detail, because they compare fields of Query1, which has
    // no open result in this mode.
    detail->visible = false;
    groups.clear();
    summary->visible = true;
    // Closing and reopening comes before setting the single row, whose one value matches the
    // Alunos field defined in the constructor. The report then runs over this data set instead of
    // Query1.
    m_total.close();
    m_total.open();
    m_total.setRows({{isentos + pagantes + avulsos + externos}});
    dataSet = &m_total;
}

} // namespace relalunos
